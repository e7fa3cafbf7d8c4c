#include "Tovrel/archives/ArchiverCommand.h"
#include "Tovrel/archives/ArchiverTable.h"

#include "tests/support/TestEnv.h"

#include "Platform/Core/VbError.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cQuenta.h"

#include "Platform/Core/WinPath.h"

#include <QDir>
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

} // namespace

TEST(ArchiverTable, SavedSectionHoldsEveryKeyAndLeavesTheFileHiddenOnly)
{
    ArchiverTable t;
    t.InitArchivers(QStringLiteral("C:\\nowhere"));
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
    EXPECT_EQ(keys, 36);
    EXPECT_EQ(iniValue(QStringLiteral("ArjSFXKey")), QStringLiteral("-je"));
    EXPECT_EQ(Files::GetAttr(iniFile()) & Files::kStoredBits, int(Files::vbHidden));

    // What the library reads back (either spelling of the full-path key) is what was saved.
    ArchiverTable loaded;
    loaded.GetArcOptions();
    EXPECT_EQ(loaded.record(0).UnpackKeysFullPath, QStringLiteral("-o"));
    EXPECT_EQ(loaded.record(2).SFXKey, QStringLiteral("-je"));
    EXPECT_EQ(loaded.record(3).PackKeys, t.record(3).PackKeys);
}

TEST(ArchiverTable, SeparatorsKeepOneCharacterAndKindsAreChecked)
{
    const QString file = iniFile();
    QDir().mkpath(WinPath::toNative(cQuenta::instance().GetIniPath()));
    Profile::WritePrivateProfileString(QStringLiteral("Arc"), QStringLiteral("ZipListDelimPack"), QStringLiteral(";,"), file);
    Profile::WritePrivateProfileString(QStringLiteral("Arc"), QStringLiteral("ZipUnPackKeysFullPath"), QStringLiteral("-x"), file);
    ArchiverTable t;
    t.GetArcOptions();
    EXPECT_EQ(t.record(0).ListDelimPack(), QStringLiteral(";"));
    EXPECT_EQ(t.record(0).ListDelimUnPack(), QStringLiteral(" "));
    EXPECT_EQ(t.record(0).UnpackKeysFullPath, QStringLiteral("-x"));
    t.record(1).setListDelimUnPack(QString());
    EXPECT_EQ(t.record(1).ListDelimUnPack(), QStringLiteral(" "));
    EXPECT_THROW(t.record(4), Vb::VbError);
    EXPECT_EQ(ArchiverTable::kindOfExtension(QStringLiteral("CAB")), 3);
    EXPECT_EQ(ArchiverTable::kindOfExtension(QStringLiteral("7z")), -1);
}

TEST(ArchiverCommand, NamesAreSingleArgumentsAndSwitchesAreSplitOnce)
{
    ArchiverRecord r;
    r.PackPath = QStringLiteral("zip");
    r.PackKeys = QStringLiteral("-u -9");
    r.SFXKey = QStringLiteral(" ");
    const ArchiverCommand c = ArchiverCommand::pack(r, true, QStringLiteral("C:\\out\\a b.zip"),
                                                    {QStringLiteral("Отчёт за год.txt"), QStringLiteral("d\\x;rm -rf y")},
                                                    QStringLiteral("C:\\src"), 4);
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
    for (const Case &c : cases)
        EXPECT_EQ(ArchiverCommand::isSafeMemberPath(QString::fromUtf8(c.path)), c.safe) << c.path;
    ArchiverRecord r;
    r.UnPackPath = QStringLiteral("unzip");
    for (const char *m : {"..\\x", "-x.txt"})
        EXPECT_THROW(ArchiverCommand::extract(r, true, QStringLiteral("C:\\a.zip"), {QString::fromLatin1(m)}, {}, 4),
                     Vb::VbError)
            << m;
}
