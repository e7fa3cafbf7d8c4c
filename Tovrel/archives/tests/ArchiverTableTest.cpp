/*
 * Checks the archiver settings and the argument lists built from them. The table tests write
 * Tovrel.ini and read it back, partly through iniValue, which goes around the table. The rar tests
 * change the search path and the program folder, state that outlives a single object, and put it
 * back through SearchPathWithoutRar. The command tests compare arguments or expect an error, and
 * start no archiver.
 */
#include "Tovrel/archives/ArchiverCommand.h"
#include "Tovrel/archives/ArchiverTable.h"

#include "tests/support/TestEnv.h"

#include "Platform/Core/VbError.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cArcInfo.h"
#include "Quenta/windows/frmArcProp.h"
#include "Quenta/frmArcPropState.h"
#include "Quenta/cQuenta.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/PlainControls.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

QString iniFile()
{
    return cQuenta::instance().PathAndSlash(cQuenta::instance().GetIniPath()) + QStringLiteral("Tovrel.ini");
}

QString iniValue(const QString &key)
{
    return Profile::GetPrivateProfileString(QStringLiteral("Arc"), key, QStringLiteral("<none>"), iniFile());
}

// A search path of one empty folder (no rar on it) and an empty program folder, for the test's
// life.
struct SearchPathWithoutRar {
    // These initialisers run before the constructor body, so path and previousApp hold the old
    // values by the time the body replaces them.
    QByteArray path = qgetenv("PATH");
    QString previousApp = cArcInfo().AppPath();
    QString bin = TestEnv::makeDir(QStringLiteral("bin"));
    QString app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
    SearchPathWithoutRar()
    {
        qputenv("PATH", bin.toLocal8Bit());
        cArcInfo().setAppPath(app);
    }
    // Runs however the test ends, so later tests in the same process find the old search path and
    // program folder.
    ~SearchPathWithoutRar()
    {
        qputenv("PATH", path);
        cArcInfo().setAppPath(previousApp);
    }
};

} // namespace

TEST(ArchiverTable, SavedSectionHoldsEveryKeyAndLeavesTheFileHiddenOnly)
{
    ArchiverTable t;
    t.InitArchivers(QStringLiteral("C:\\nowhere"));
    // A value set by hand, to be followed through the file into the second table below.
    t.record(0).UnpackKeysFullPath = QStringLiteral("-o");
    ASSERT_TRUE(t.Save_Arc_ini());
    const QStringList fields = {"PackPath", "PackKeys", "UnPackKeys", "UnpackKeysFullPath", "SFXKey",
                                "DelKey", "ListDelimPack", "UnPackPath", "ListDelimUnPack"};
    int keys = 0;
    for (const char *prefix : {"Zip", "Rar", "Arj", "Cab"})
        for (const QString &f : fields) {
            EXPECT_NE(iniValue(QString::fromLatin1(prefix) + f), QStringLiteral("<none>")) << prefix << f.toStdString();
            ++keys;
        }
    // Four prefixes times nine fields make 36; the count fails if either list above loses an
    // entry.
    EXPECT_EQ(keys, 36);
    EXPECT_EQ(iniValue(QStringLiteral("ArjSFXKey")), QStringLiteral("-je"));
    // The mask limits the comparison to the stored attribute bits; within them, hidden must be set
    // and nothing else, so a file also marked read-only would fail.
    EXPECT_EQ(Files::GetAttr(iniFile()) & Files::kStoredBits, int(Files::vbHidden));

    // What the library reads back (either spelling of the full-path key) is what was saved.
    ArchiverTable loaded;
    // This table never had InitArchivers called, so the values compared below come from
    // GetArcOptions.
    loaded.GetArcOptions();
    EXPECT_EQ(loaded.record(0).UnpackKeysFullPath, QStringLiteral("-o"));
    EXPECT_EQ(loaded.record(2).SFXKey, QStringLiteral("-je"));
    EXPECT_EQ(loaded.record(3).PackKeys, t.record(3).PackKeys);
}

TEST(ArchiverTable, RarPackerIsEmptyWhenTheSystemHasNone)
{
    const SearchPathWithoutRar system;
    const QString &bin = system.bin;
    const QString &app = system.app;
    cArcInfo info;
    info.setArcType(Archive::rar);
    ArchiverTable t;
    t.InitArchivers(app);
    // The same question is put three ways: to the table filled by InitArchivers, to an object set
    // to rar, and to the static defaults. Each must answer with an empty path, not with a place
    // where no rar exists.
    EXPECT_EQ(t.record(1).PackPath, QString());
    EXPECT_EQ(info.packPath(), QString());
    EXPECT_EQ(cArcInfo::defaultsOf(Archive::rar).packPath, QString());
    // The other packers keep their place in the program folder.
    EXPECT_EQ(t.record(0).PackPath, app + QStringLiteral("\\zip"));
    info.setArcType(Archive::zip);
    EXPECT_EQ(info.packPath(), app + QStringLiteral("\\zip"));

    // A rar on the search path, or in the program folder, is taken.
    TestEnv::writeFile(QStringLiteral("bin/rar"), "#!/bin/sh\n");
    // A program on the search path has to be executable, so the owner gets that right explicitly.
    QFile::setPermissions(bin + QStringLiteral("/rar"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    info.setArcType(Archive::rar);
    EXPECT_EQ(info.packPath(), WinPath::fromNative(bin + QStringLiteral("/rar")));
    // The table keeps the path it found at InitArchivers, so it is filled again after the file
    // appeared.
    t.InitArchivers(app);
    EXPECT_EQ(t.record(1).PackPath, WinPath::fromNative(bin + QStringLiteral("/rar")));
    TestEnv::writeFile(QStringLiteral("app/rar"), "#!/bin/sh\n");
    // Neither setArcType nor setAppPath is called between writing this file and asking, so
    // packPath looks at the disk when asked. With both files present the program folder wins over
    // the search path.
    EXPECT_EQ(info.packPath(), app + QStringLiteral("\\rar"));
}

TEST(ArchiverSettings, RarTabSaysItHasNoPacker)
{
    const SearchPathWithoutRar system;
    frmArcPropState state;
    state.fill();
    EXPECT_EQ(state.Tabs[1].txtPackPath, QString());
    EXPECT_EQ(state.packerNote(1), QStringLiteral("Упаковщик RAR не установлен: архивы RAR можно только просматривать и распаковывать"));
    EXPECT_EQ(state.packerNote(0), QString());
    // Defaults must not bring back a packer path that the system cannot serve.
    state.setDefaults(1);
    EXPECT_EQ(state.Tabs[1].txtPackPath, QString());

    Quenta::frmArcProp window;
    window.state() = state;
    window.refresh();
    // The window is never shown, so isVisible would be false for both notes; isHidden tells
    // whether the note itself was hidden.
    EXPECT_FALSE(window.tab(1).lblNoPacker->isHidden());
    EXPECT_EQ(window.tab(1).lblNoPacker->Caption(), state.packerNote(1));
    EXPECT_TRUE(window.tab(0).lblNoPacker->isHidden());
    // A packer typed into the box takes the note away.
    window.tab(1).txtPackPath->setText(QStringLiteral("/opt/rar/rar"));
    EXPECT_TRUE(window.tab(1).lblNoPacker->isHidden());
}

TEST(ArchiverTable, SeparatorsKeepOneCharacterAndKindsAreChecked)
{
    const QString file = iniFile();
    // The folder of the ini file may not exist yet, and the two writes below need it.
    QDir().mkpath(WinPath::toNative(cQuenta::instance().GetIniPath()));
    Profile::WritePrivateProfileString(QStringLiteral("Arc"), QStringLiteral("ZipListDelimPack"), QStringLiteral(";,"), file);
    // This spelling has a capital P in "UnPack", unlike the key checked after Save_Arc_ini;
    // GetArcOptions must accept it too.
    Profile::WritePrivateProfileString(QStringLiteral("Arc"), QStringLiteral("ZipUnPackKeysFullPath"), QStringLiteral("-x"), file);
    ArchiverTable t;
    t.GetArcOptions();
    // Of ";," the first character is kept. The unpack separator was not written at all and comes
    // out as a space, as does the empty string set on record 1 below.
    EXPECT_EQ(t.record(0).ListDelimPack(), QStringLiteral(";"));
    EXPECT_EQ(t.record(0).ListDelimUnPack(), QStringLiteral(" "));
    EXPECT_EQ(t.record(0).UnpackKeysFullPath, QStringLiteral("-x"));
    t.record(1).setListDelimUnPack(QString());
    EXPECT_EQ(t.record(1).ListDelimUnPack(), QStringLiteral(" "));
    // Kinds run from 0 to 3, so 4 is the first index out of range.
    EXPECT_THROW(t.record(4), Vb::VbError);
    // The extension is matched without regard to case; an unknown one gives -1 instead of an
    // error.
    EXPECT_EQ(ArchiverTable::kindOfExtension(QStringLiteral("CAB")), 3);
    EXPECT_EQ(ArchiverTable::kindOfExtension(QStringLiteral("7z")), -1);
}

TEST(ArchiverCommand, NamesAreSingleArgumentsAndSwitchesAreSplitOnce)
{
    ArchiverRecord r;
    r.PackPath = QStringLiteral("zip");
    r.PackKeys = QStringLiteral("-u -9");
    // A blank key must add no argument: the list expected below has no entry for it.
    r.SFXKey = QStringLiteral(" ");
    const ArchiverCommand c = ArchiverCommand::pack(r, true, QStringLiteral("C:\\out\\a b.zip"),
                                                    {QStringLiteral("Отчёт за год.txt"), QStringLiteral("d\\x;rm -rf y")},
                                                    QStringLiteral("C:\\src"), 4);
    // "-u -9" becomes two arguments, while each name stays one, with its spaces and semicolon.
    // Windows paths turn native on the way: "C:\out\a b.zip" gives "/out/a b.zip" and the
    // backslash after "d" becomes a slash. No "--" appears, because no name here begins with a
    // dash.
    EXPECT_EQ(c.arguments, (QStringList{"-u", "-9", "/out/a b.zip", "Отчёт за год.txt", "d/x;rm -rf y"}));
    // A name that looks like a switch comes after "--".
    const ArchiverCommand dash = ArchiverCommand::pack(r, false, QStringLiteral("C:\\a.zip"), {QStringLiteral("-x.txt")}, {}, 4);
    EXPECT_EQ(dash.arguments, (QStringList{"-u", "-9", "/a.zip", "--", "-x.txt"}));
}

TEST(ArchiverCommand, MemberPathsThatLeaveTheFolderAreRefused)
{
    struct Case {
        const char *path;
        bool safe;
    } cases[] = {{"a.txt", true},       {"d\\e\\f.txt", true}, {"d/e/f.txt", true},   {"a..b.txt", true},
                 {"", false},           {"..\\x", false},      {"d/../../x", false},  {"/etc/passwd", false},
                 {"\\x", false},        {"C:x", false},        {"d\\..", false},      {"./x", false}};
    // Whole components count, not substrings: "a..b.txt" passes, while "d\.." is refused although
    // it would only lead back to the start. Both separators are recognised, and a drive prefix
    // such as "C:x" is refused like a leading slash.
    for (const Case &c : cases)
        EXPECT_EQ(ArchiverCommand::isSafeMemberPath(QString::fromUtf8(c.path)), c.safe) << c.path;
    ArchiverRecord r;
    r.UnPackPath = QStringLiteral("unzip");
    // Packing puts "-x.txt" behind "--", but extraction refuses it outright.
    for (const char *m : {"..\\x", "-x.txt"})
        EXPECT_THROW(ArchiverCommand::extract(r, true, QStringLiteral("C:\\a.zip"), {QString::fromLatin1(m)}, {}, 4),
                     Vb::VbError)
            << m;
}
