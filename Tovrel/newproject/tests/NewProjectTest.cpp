// New projects made headless on a real project folder: the chooser's kinds, shortcut projects
// of documents and programs, Internet and FTP links, and new documents started with an
// application of the cache.

#include "NewNameTable/DlgFO.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cShell.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/newproject/NewDocument.h"
#include "Tovrel/newproject/NewProjectChooser.h"
#include "Tovrel/newproject/ShortcutProject.h"
#include "Tovrel/newproject/UrlProject.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace NewProject;

namespace {

QString win(const QString &native)
{
    return WinPath::fromNative(native);
}

struct RecordingHost : Host {
    QString folder;
    QString project;
    QStringList relisted;  // "panel|icon|text"
    QList<Kind> ran;
    QString viewFolder() override { return folder; }
    QString currentProject() override { return project; }
    QString panelFolder(int) override { return folder; }
    void relist(int panel, const QString &, const QString &icon, const QString &text, Listing) override
    {
        relisted << QStringLiteral("%1|%2|%3").arg(panel).arg(icon, text);
    }
    bool runKind(Kind kind) override
    {
        ran << kind;
        return true;
    }
};

struct ProjectFixture : ::testing::Test {
    RecordingHost host;
    QString native;
    void SetUp() override
    {
        native = TestEnv::makeDir(QStringLiteral("Проекты/Отчёт"));
        TestEnv::writeFile(QStringLiteral("Проекты/Отчёт/work.lst"), "");
        host.folder = win(native);
        host.project = host.folder;
    }
    QStringList files() const
    {
        return QDir(native).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    static QString linkField(const QString &lnk, int which)
    {
        QString exe, dir, args, icon, description;
        qint32 index = 0, show = 0;
        cShell shell;
        if (!shell.GetShellLinkInfo(lnk, exe, dir, args, icon, index, show, false, &description))
            return QStringLiteral("<unreadable>");
        const QString fields[] = {exe, args, icon, QString::number(index), description};
        return fields[which];
    }
};

Boxes::FileDialogAnswer picked(const QString &file)
{
    Boxes::FileDialogAnswer a;
    a.cancelled = false;
    a.fileName = file;
    return a;
}

QVariantMap named(const QString &name, const QString &iconFile, const QString &application = {},
                  const QString &comments = {})
{
    return {{"result", 1}, {"name", name}, {"comments", comments}, {"iconFile", iconFile}, {"iconIndex", 0},
            {"application", application}};
}

} // namespace

TEST(NewProjectChooser, KindsWithoutAProjectAreTheMailAndAddressBookOnesAndTheWindowStartsOnOne)
{
    for (int k = LinkExDoc; k <= Relative; ++k) {
        const bool mailOrBook = k >= Mail && k <= Org;
        EXPECT_TRUE(kindEnabled(Kind(k), true)) << k;
        EXPECT_EQ(kindEnabled(Kind(k), false), mailOrBook) << k;
        EXPECT_FALSE(kindCaption(Kind(k)).isEmpty()) << k;
    }
    EXPECT_FALSE(kindEnabled(None, true));
    EXPECT_EQ(initialKind(true), LinkExDoc);
    EXPECT_EQ(initialKind(false), Mail);
}

TEST_F(ProjectFixture, TheChooserMakesNothingOnCancelAndRefusesProjectKindsWithoutAProject)
{
    TestEnv::boxes().answerDialog(QStringLiteral("frmTypPrj"), {{"kind", 0}});
    choose(host);
    TestEnv::boxes().answerDialog(QStringLiteral("frmTypPrj"), {{"kind", int(Package)}});
    choose(host);
    EXPECT_EQ(host.ran, QList<Kind>{Package});
    // Without a current project a project kind does nothing, a letter is still handed over.
    host.project.clear();
    make(Folder, host);
    make(LinkExDoc, host);
    make(Mail, host);
    EXPECT_EQ(host.ran, (QList<Kind>{Package, Mail}));
    EXPECT_EQ(files(), QStringList{"work.lst"});
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST(ShortcutFields, ADocumentOpensItselfOrWithTheChosenProgram)
{
    const QString doc = QStringLiteral("C:\\Мои документы\\план на год.odt");
    const QString app = QStringLiteral("C:\\Tools\\writer.exe");
    struct Case {
        QString application, icon;
        QString target, arguments, iconFile;
    } cases[] = {
        {{}, doc, doc, {}, doc},
        {{}, app, doc, {}, app},
        {app, doc.toUpper(), app, '"' + doc + '"', app},
        {app, QStringLiteral("C:\\icons.dll"), app, '"' + doc + '"', QStringLiteral("C:\\icons.dll")},
    };
    for (const Case &c : cases) {
        const ShortcutFields f = documentShortcut(doc, c.application, c.icon, 3, QStringLiteral("к"));
        EXPECT_EQ(f.target, c.target);
        EXPECT_EQ(f.arguments, c.arguments);
        EXPECT_EQ(f.iconFile, c.iconFile);
        EXPECT_EQ(f.iconIndex, c.iconFile == app && !c.application.isEmpty() ? 0 : 3);
        EXPECT_EQ(f.description, QStringLiteral("к"));
    }
}

TEST_F(ProjectFixture, ADocumentShortcutKeepsTheTypedNameAndAskesBeforeReplacing)
{
    const QString doc = win(TestEnv::writeFile(QStringLiteral("Документы/план на год.odt"), "x"));
    const QString app = win(TestEnv::writeFile(QStringLiteral("bin/writer"), "#!/bin/sh\n"));
    TestEnv::boxes().answerFile(picked(doc)).answerDialog(QStringLiteral("InputNameAndComments"),
                                                          named(QStringLiteral("Итог: 2024"), doc, app, "к"));
    const Made made = makeShortcutProject(LinkExDoc, host);
    ASSERT_TRUE(made.created);
    const QString lnk = host.folder + QStringLiteral("\\Итог  2024.lnk");
    EXPECT_EQ(made.file, lnk);
    EXPECT_EQ(linkField(lnk, 0), app);
    EXPECT_EQ(linkField(lnk, 1), '"' + doc + '"');
    EXPECT_EQ(linkField(lnk, 4), QStringLiteral("к"));
    QString shown, ext;
    qint32 kind = 0;
    ASSERT_TRUE(ShellNames::nnLookupInFolder(host.folder, QStringLiteral("Итог  2024"), QStringLiteral("lnk"), shown, ext, kind));
    EXPECT_EQ(shown, QStringLiteral("Итог: 2024"));
    EXPECT_EQ(host.relisted, QStringList{"1||Итог: 2024"});

    // The same name again: kept when the user says no, replaced (no second record) on yes.
    const QByteArray before = TestEnv::readFile(WinPath::toNative(lnk));
    TestEnv::boxes().answerFile(picked(doc)).answerDialog(QStringLiteral("InputNameAndComments"),
                                                          named(QStringLiteral("Итог: 2024"), doc));
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("уже существует"));
    EXPECT_FALSE(makeShortcutProject(LinkExDoc, host).created);
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(lnk)), before);
    TestEnv::boxes().answerFile(picked(doc)).answerDialog(QStringLiteral("InputNameAndComments"),
                                                          named(QStringLiteral("Итог: 2024"), doc));
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("уже существует"));
    EXPECT_TRUE(makeShortcutProject(LinkExDoc, host).created);
    EXPECT_EQ(linkField(lnk, 0), doc);
    EXPECT_EQ(linkField(lnk, 1), QString());
    NameTable table;
    ShellNames::nnReadTable(host.folder + QStringLiteral("\\Newname.dat"), table, 0);
    EXPECT_EQ(table.size(), 2);  // the record is appended as the folder's own writer does
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(ProjectFixture, AProgramShortcutProposesItsNameAndCancelLeavesTheFolderAlone)
{
    const QString desktop = win(TestEnv::writeFile(
        QStringLiteral("apps/editor.desktop"),
        "[Desktop Entry]\nType=Application\nName=Редактор: текст\nComment=Правка текстов\nExec=editor %f\n"));
    const ProgramName p = proposedProgramName(desktop);
    EXPECT_EQ(p.name, QStringLiteral("Редактор  текст"));
    EXPECT_EQ(p.comments, QStringLiteral("Правка текстов"));
    const QString plain = win(TestEnv::writeFile(QStringLiteral("apps/calc.exe"), "MZ"));
    EXPECT_EQ(proposedProgramName(plain).name, QStringLiteral("calc"));
    EXPECT_EQ(proposedProgramName(plain).comments, QString());

    // Cancelled file dialog, cancelled name dialog, an emptied name: nothing is written.
    TestEnv::boxes().answerFile(Boxes::FileDialogAnswer{});
    EXPECT_FALSE(makeShortcutProject(LinkApp, host).created);
    TestEnv::boxes().answerFile(picked(plain)).answerDialog(QStringLiteral("InputNameAndComments"), {{"result", -1}});
    EXPECT_FALSE(makeShortcutProject(LinkApp, host).created);
    TestEnv::boxes().answerFile(picked(plain)).answerDialog(QStringLiteral("InputNameAndComments"), named({}, plain));
    EXPECT_FALSE(makeShortcutProject(LinkApp, host).created);
    EXPECT_EQ(files(), QStringList{"work.lst"});

    TestEnv::boxes().answerFile(picked(plain)).answerDialog(QStringLiteral("InputNameAndComments"), named("calc", plain));
    EXPECT_TRUE(makeShortcutProject(LinkApp, host).created);
    EXPECT_EQ(linkField(host.folder + QStringLiteral("\\calc.lnk"), 0), plain);
    EXPECT_EQ(files(), (QStringList{"calc.lnk", "work.lst"}));  // no display-name record
}

TEST(UrlAddress, OneLineOfAPlainSchemeOrAPath)
{
    const struct {
        const char *address;
        bool ok;
    } cases[] = {
        {"http://example.org/a b", true}, {"ftp://u:p@host:21/pub", true}, {"C:\\Мои документы\\a.htm", true},
        {"mailto:a@b.c", true},           {"", false},                     {"http://a\r\nURL=file:///etc", false},
        {"http://a\tb", false},           {"ja va:x", false},               {"жж://x", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(addressProblem(QString::fromUtf8(c.address)).isEmpty(), c.ok) << c.address;
}

// With room on the disk for one small file, a new FTP link and a new FTP work are written whole,
// never a file that holds the account and lacks the address.
TEST(LinkFilesOnAFullDisk, ANewLinkIsWrittenWholeInTheRoomOfOneFile)
{
    const QString native = TestEnv::makeDir(QStringLiteral("Малый диск"));
    SmallDisk disk(native);
    if (!disk.available())
        GTEST_SKIP() << "mounting a small file system needs root";
    const QString folder = WinPath::fromNative(native);
    const auto key = [](const QString &file, const char *section, const char *k) {
        return Profile::GetPrivateProfileString(QString::fromLatin1(section), QString::fromLatin1(k), QString(), file);
    };
    const struct {
        const char *file;
        std::function<bool(const QString &)> write;
    } writers[] = {
        {"Сервер.url",
         [&](const QString &) {
             UrlFields f;
             f.name = QStringLiteral("Сервер");
             f.address = QStringLiteral("ftp://ivan:секрет@ftp.example.org/pub");
             return writeUrlProject(folder, f).result == UrlWrite::Written;
         }},
        {"Работа.url",
         [](const QString &file) {
             FtpWork::WorkProps props;
             props.user = QStringLiteral("ivan");
             props.comments = QStringLiteral("Отчёты за год");
             return FtpWork::WriteFtpWorkProps(file, QStringLiteral("ftp://ftp.example.org/pub"), props);
         }},
    };
    for (const auto &w : writers) {
        const QString file = folder + u'\\' + QString::fromUtf8(w.file);
        disk.release();
        ASSERT_TRUE(disk.leaveRoom(4096));
        EXPECT_TRUE(w.write(file)) << w.file;
        EXPECT_EQ(key(file, "InternetShortcut", "URL"), QStringLiteral("ftp://ftp.example.org/pub")) << w.file;
        EXPECT_EQ(key(file, "Tovrel", "User"), QStringLiteral("ivan")) << w.file;
    }
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(ProjectFixture, AnFtpLinkKeepsTheAccountOutOfTheAddressAndANameClashAsks)
{
    UrlFields f;
    f.name = QStringLiteral("Сервер: файлы");
    f.address = QStringLiteral("ftp://ivan:секрет@ftp.example.org:2121/pub");
    const UrlOutcome o = writeUrlProject(host.folder, f);
    ASSERT_EQ(o.result, UrlWrite::Written);
    EXPECT_EQ(o.iconKey, QStringLiteral("FTP_CloseFold"));
    const QString file = host.folder + QStringLiteral("\\Сервер  файлы.url");
    EXPECT_EQ(o.file, file);
    auto key = [&](const char *section, const char *k) {
        return Profile::GetPrivateProfileString(QString::fromLatin1(section), QString::fromLatin1(k), QString(), file);
    };
    EXPECT_EQ(key("InternetShortcut", "URL"), QStringLiteral("ftp://ftp.example.org:2121/pub"));
    EXPECT_EQ(key("Tovrel", "User"), QStringLiteral("ivan"));
    EXPECT_EQ(FtpWork::DecodeFtpPassword(key("Tovrel", "Password"), 1), QStringLiteral("секрет"));
    EXPECT_FALSE(QString::fromUtf8(TestEnv::readFile(WinPath::toNative(file))).contains(QStringLiteral("секрет")));
    QString shown, ext;
    qint32 kind = 0;
    ASSERT_TRUE(ShellNames::nnLookupInFolder(host.folder, QStringLiteral("Сервер  файлы"), QStringLiteral("url"), shown, ext, kind));
    EXPECT_EQ(shown, QStringLiteral("Сервер: файлы"));

    // A web link of the same name: Отменить writes nothing, Дублировать имя a new file.
    UrlFields web;
    web.name = f.name;
    web.address = QStringLiteral("http://example.org/");
    const QByteArray before = TestEnv::readFile(WinPath::toNative(file));
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(4));
    EXPECT_EQ(writeUrlProject(host.folder, web).result, UrlWrite::Cancelled);
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(file)), before);
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(3));
    const UrlOutcome dup = writeUrlProject(host.folder, web);
    ASSERT_EQ(dup.result, UrlWrite::Written);
    EXPECT_NE(dup.file, file);
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(file)), before);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(ProjectFixture, TheLinkWindowStaysOnAnEmptyOrForgedAddressAndTheListShowsTheNewLink)
{
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmNewURLPrj"), {{"CancelDlg", false},
                                                       {"name", "Сайт"},
                                                       {"address", ""},
                                                       {"iconFile", "C:\\i.ico"},
                                                       {"iconIndex", 3},
                                                       {"User", "ivan"}})
        .answerMsg(Boxes::vbOK, QStringLiteral("Введите адрес страницы!"))
        .answerDialog(QStringLiteral("frmNewURLPrj"),
                      {{"CancelDlg", false}, {"name", "Сайт"}, {"address", "http://a\nIconFile=/x"}})
        .answerMsg(Boxes::vbOK)
        .answerDialog(QStringLiteral("frmNewURLPrj"),
                      {{"CancelDlg", false}, {"name", "Сайт"}, {"address", "https://example.org/"}});
    const UrlMade made = makeUrlProject(host, 1);
    ASSERT_TRUE(made.created);
    EXPECT_EQ(host.relisted, QStringList{"1||Сайт"});
    // Shown again as it was left: the icon and the FTP account stay with the name.
    const auto &shown = TestEnv::boxes().shown();
    const auto isLinkWindow = [](const auto &s) { return s.prompt == QLatin1String("frmNewURLPrj"); };
    const auto first = std::find_if(shown.begin(), shown.end(), isLinkWindow);
    ASSERT_NE(first, shown.end());
    const auto again = std::find_if(first + 1, shown.end(), isLinkWindow);
    ASSERT_NE(again, shown.end());
    EXPECT_EQ(again->arguments.value("name").toString(), QStringLiteral("Сайт"));
    EXPECT_EQ(again->arguments.value("iconFile").toString(), QStringLiteral("C:\\i.ico"));
    EXPECT_EQ(again->arguments.value("iconIndex").toInt(), 3);
    EXPECT_EQ(again->arguments.value("User").toString(), QStringLiteral("ivan"));
    EXPECT_FALSE(again->arguments.contains("CancelDlg"));
    EXPECT_EQ(files(), (QStringList{"work.lst", "Сайт.url"}));
    TestEnv::boxes().answerDialog(QStringLiteral("frmNewURLPrj"), {{"CancelDlg", true}});
    EXPECT_FALSE(makeUrlProject(host, 1).created);
    EXPECT_EQ(host.relisted.size(), 1);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

TEST_F(ProjectFixture, ANewDocumentGoesToTheProgramAsOneArgument)
{
    const QString app = win(TestEnv::writeFile(QStringLiteral("bin/my editor"), "#!/bin/sh\n"));
    QFile(WinPath::toNative(app)).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    TestEnv::makeDir(QStringLiteral("Проекты/Отчёт/Cache"));
    cShell shell;
    ASSERT_TRUE(shell.CreateShellLink(host.folder + QStringLiteral("\\Cache\\edit.lnk"), app, QString(),
                                      QStringLiteral("--new \"a b\""), QString(), 0, cShell::SHOWNORMAL));
    ShellNames::nnAppendRecord(host.folder + QStringLiteral("\\Cache"), QStringLiteral("edit"), QStringLiteral("lnk"),
                               QStringLiteral("Редактор"), QStringLiteral("lnk"), 0);
    const QList<CacheApplication> apps = cacheApplications(host.folder);
    ASSERT_EQ(apps.size(), 1);
    EXPECT_EQ(apps[0].shown, QStringLiteral("Редактор"));

    const DocumentStart s = documentStart(host.folder, &apps[0], QStringLiteral("Итоги; rm -rf ?"), QStringLiteral("doc"));
    EXPECT_EQ(s.program, app);
    EXPECT_EQ(s.arguments,
              (QStringList{host.folder + QStringLiteral("\\Итоги; rm -rf &.doc"), QStringLiteral("--new"), QStringLiteral("a b")}));
    EXPECT_EQ(documentStart(host.folder, &apps[0], QStringLiteral("x"), QString()).arguments.first(),
              host.folder + QStringLiteral("\\x"));
    const DocumentStart open = documentStart(host.folder, nullptr, QStringLiteral("x"), QString());
    EXPECT_TRUE(open.openDocument);
    EXPECT_EQ(open.document, host.folder + QStringLiteral("\\x."));

    auto recording = std::make_unique<Proc::RecordingRunner>();
    Proc::RecordingRunner *runner = recording.get();
    auto previous = Proc::setRunner(std::move(recording));
    TestEnv::boxes().answerDialog(QStringLiteral("frmNewDoc"),
                                  {{"OKFlag", true}, {"name", "Итоги"}, {"extension", "odt"}, {"application", 0}});
    EXPECT_TRUE(newDocument(host));
    ASSERT_EQ(runner->requests.size(), 1u);
    EXPECT_EQ(runner->requests[0].program, WinPath::toNative(app));
    EXPECT_EQ(runner->requests[0].arguments.first(), native + QStringLiteral("/Итоги.odt"));
    TestEnv::boxes().answerDialog(QStringLiteral("frmNewDoc"), {{"OKFlag", false}});
    EXPECT_FALSE(newDocument(host));
    EXPECT_EQ(runner->requests.size(), 1u);
    Proc::setRunner(std::move(previous));
    EXPECT_FALSE(QFileInfo::exists(native + QStringLiteral("/Итоги.odt")));
}
