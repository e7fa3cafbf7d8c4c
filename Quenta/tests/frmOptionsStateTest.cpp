// The settings dialog without its window: fill from Tovrel.ini, the tab handlers, and what OK
// writes, moves and tells the databases.

#include "Quenta/QuentaHooks.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cOptions.h"
#include "Quenta/frmOptionsState.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Registry.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Holds the lines the recording handlers append, in call order. Tests compare the whole list or
// count its lines, so a handler that logs one more line breaks the expected size of 2 as well as
// the exact comparisons.
struct Calls {
    QStringList log;
};

// Gives a test fresh settings, an application folder and a separate disk folder for the roots, and
// records what the dialog state tells the mail and address databases. Settings, application path
// and handlers are shared by the whole process, so whatever SetUp installs TearDown has to take
// away again.
class OptionsState : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(app);
        base = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("disk")));
        RootMoveHandlers h;
        // The two names fill %1 and %2 in one call, then the flags fill %3 and %4 as 0 or 1. An
        // archive moved from one holder to another is logged as "mail Архив>Архив 11".
        h.mailFolderMoved = [this](const QString &o, const QString &n, bool oa, bool na) {
            calls.log << QStringLiteral("mail %1>%2 %3%4").arg(o, n).arg(oa).arg(na);
        };
        // This handler takes its arguments in another order, each name followed by its own flag.
        // The log line puts them back in the order used for mail, so the two kinds of entry can be
        // compared alike.
        h.addressFolderMoved = [this](const QString &o, bool oa, const QString &n, bool na) {
            calls.log << QStringLiteral("addr %1>%2 %3%4").arg(o, n).arg(oa).arg(na);
        };
        // Reads the projects root from the settings at the moment of the call and ignores the
        // argument. The logged path therefore proves that the new root was already stored when the
        // address database was checked.
        h.correctAddressBook = [this](const QString &) {
            calls.log << QStringLiteral("addrdb ") + cOptions().Path().ProjectsRoot();
        };
        h.correctMailDatabase = [this](const QString &) { calls.log << QStringLiteral("maildb"); };
        setRootMoveHandlers(h);
    }
    void TearDown() override
    {
        // The handlers capture this fixture, so they must be gone before it is destroyed; a later
        // call through them would reach a dead object.
        setRootMoveHandlers({});
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    QString win(const QString &rel) const { return base + u'\\' + rel; }
    // Creates the folder with any missing parents and returns its path in Windows form, ready to
    // be stored as a setting. Qt's file calls need the native form, hence the conversion on the
    // way to the disk.
    QString mkdir(const QString &rel) const
    {
        QDir().mkpath(WinPath::toNative(win(rel)));
        return win(rel);
    }
    static bool isDir(const QString &w) { return QFileInfo(WinPath::toNative(w)).isDir(); }
    // Returns the raw bytes, so a comparison covers the order of sections and keys as well as
    // their values.
    static QByteArray iniBytes() { return TestEnv::readFile(WinPath::toNative(QuentaSettings::IniFile())); }
    static void removeIni() { QFile::remove(WinPath::toNative(QuentaSettings::IniFile())); }
    // A state filled from the settings file, as the window's load and the dialog's fill leave it.
    frmOptionsState filled()
    {
        frmOptionsState s;
        // The load has to come before the fill. The browser test makes these two calls itself
        // because it changes fields between them.
        s.load();
        s.fill();
        return s;
    }
    // Stores the three roots in the order projects, archive, applications. Byte comparisons of the
    // settings file depend on this order, so it must match the order in which the dialog writes
    // them.
    void setRoots(const QString &projects, const QString &archive, const QString &apps)
    {
        cPath p;
        p.setProjectsRoot(projects);
        p.setArchiveProjectsRoot(archive);
        p.setApplications(apps);
    }

    QString app, base;
    Calls calls;
};

TEST_F(OptionsState, OkWritesEveryKeyInOrderAsTheSettingsModelDoes)
{
    const QString prj = mkdir(QStringLiteral("Проекты"));
    const QString arc = mkdir(QStringLiteral("Архив законченных проектов"));
    const QString apps = mkdir(QStringLiteral("Applications"));
    setRoots(prj, arc, apps);
    cUserCommand(1).setCaption(QStringLiteral("Old"));
    // Starting the file again drops the "Old" command, and storing the roots puts the path keys
    // first. The file built for comparison further down begins the same way.
    removeIni();
    setRoots(prj, arc, apps);

    frmOptionsState s = filled();
    EXPECT_EQ(s.txtPath[0], prj);
    EXPECT_EQ(s.FolderName(0), QStringLiteral("Проекты"));
    s.Check1 = false;
    s.Text1 = QStringLiteral("7 дней");
    s.tbFlat = true;
    s.OptATX = true;
    // A click has two halves here: the handler runs and the option's value changes. The test
    // performs both, since there is no real option button to do it.
    s.optWebClick(2);
    s.OptWeb = 2;
    s.setBrowserPath(QStringLiteral("C:\\bin\\browser"));
    s.add();
    s.txtNameCommand = QStringLiteral("Редактор");
    s.nameEnter();
    // The quotes around the program are dropped on the way in: the command expected in the
    // settings is C:\bin\edit.exe without them.
    s.setCommandText(QStringLiteral("\"C:\\bin\\edit.exe\""));
    s.accept();
    s.apply();
    // The bytes must be taken now, because the same file is removed and written a second time for
    // the comparison.
    const QByteArray written = iniBytes();

    // The same values through the settings model, key by key in the dialog's order.
    removeIni();
    // The setters run in the order in which the dialog stores its values; swapping two of them
    // could change the bytes though the values stay equal. The file is read while these objects
    // are still alive, so a setter has to write at once and not on destruction.
    cPath p;
    p.setProjectsRoot(prj);
    p.setArchiveProjectsRoot(arc);
    p.setApplications(apps);
    cMisc m;
    m.setAutoSave(true);
    m.setCalculateFolderSize(true);
    m.setExtractAllIcon(true);
    m.setFullScreen(false);
    // "7 дней" is stored as its leading number, 7.
    m.setHistoryLen(7);
    m.setPowerSupplyUnitType(PowerSupplyUnitTypes::ATX);
    m.setToolbarStyle(1);
    wOptions w;
    w.setBrowserType(BrowserTypes::brOther);
    w.setOtherBrowserName(QString());
    w.setOtherBrowserPath(QStringLiteral("C:\\bin\\browser"));
    w.setWebArcPath(QString());
    cUserCommand c(1);
    c.setCaption(QStringLiteral("Редактор"));
    c.setCommand(QStringLiteral("C:\\bin\\edit.exe"));
    EXPECT_EQ(written, iniBytes());
    // No root changed, so neither move handler is called. The two database checks still run, the
    // address book first.
    EXPECT_EQ(calls.log, (QStringList{QStringLiteral("addrdb ") + prj, QStringLiteral("maildb")}));
}

TEST_F(OptionsState, HistoryLengthReadsTheLeadingNumber)
{
    // The leading number is rounded with halves going to the even neighbour, so 2.5 gives 2 and
    // 3.5 gives 4. Leading blanks are skipped, text after the number is ignored, and a result
    // below 1, such as 0 or -4, is stored as 1.
    const struct { const char *text; int stored; } cases[] = {
        {"0", 1}, {"", 1}, {"abc", 1}, {"2.5", 2}, {"3.5", 4}, {"7 дней", 7}, {"-4", 1}, {" 12", 12}};
    setRoots(mkdir(QStringLiteral("P")), mkdir(QStringLiteral("A")), mkdir(QStringLiteral("Apps")));
    for (const auto &c : cases) {
        frmOptionsState s = filled();
        s.Text1 = QString::fromUtf8(c.text);
        s.apply();
        // Reads through a new cMisc, so the value comes from the settings and not from the dialog
        // state.
        EXPECT_EQ(cMisc().HistoryLen(), c.stored) << c.text;
    }
}

TEST_F(OptionsState, NameBoxLeadsThePathsLastComponent)
{
    frmOptionsState s;
    s.txtPath[0] = QStringLiteral("D:\\Work\\Проекты");
    // A name made up of blanks and the characters *:|/ leaves nothing usable, and the path stays
    // as it was.
    s.setFolderName(0, QStringLiteral(" *:|/ "));
    EXPECT_EQ(s.txtPath[0], QStringLiteral("D:\\Work\\Проекты"));
    s.setFolderName(0, QStringLiteral("??"));
    EXPECT_EQ(s.txtPath[0], QStringLiteral("D:\\Work\\&&"));
    // The colon turns into a space next to the space already there, which gives two in a row. The
    // component replaced is the "&&" left by the step before.
    s.setFolderName(0, QStringLiteral("Мои: проекты"));
    EXPECT_EQ(s.txtPath[0], QStringLiteral("D:\\Work\\Мои  проекты"));
    s.txtPath[1] = QStringLiteral("E:\\Old");
    s.setFolderName(1, QStringLiteral("Архив"));
    EXPECT_EQ(s.txtPath[1], QStringLiteral("E:\\Архив"));
}

TEST_F(OptionsState, BrowsingARootMakesTheChosenFolderItsHolderUnlessNamedAlike)
{
    frmOptionsState s;
    s.setFolderName(0, QStringLiteral("Проекты"));
    // The chosen folder bears the root's own name, so it becomes the root itself and no second
    // "Проекты" is added below it.
    s.browsedRoot(0, QStringLiteral("D:\\Data\\Проекты"), QStringLiteral("Проекты"));
    EXPECT_EQ(s.txtPath[0], QStringLiteral("D:\\Data\\Проекты"));
    // "Data" differs from the root's name, so the folder is taken as the holder and the name is
    // appended, which gives D:\Data\Проекты again.
    s.browsedRoot(0, QStringLiteral("D:\\Data"), QStringLiteral("Data"));
    EXPECT_EQ(s.txtPath[0], QStringLiteral("D:\\Data\\Проекты"));
    // Root 2 has the name Applications without any name being set. The comparison ignores case,
    // and the path keeps the case of the chosen folder.
    s.browsedRoot(2, QStringLiteral("D:\\APPLICATIONS"), QStringLiteral("APPLICATIONS"));
    EXPECT_EQ(s.txtPath[2], QStringLiteral("D:\\APPLICATIONS"));
    // A drive root already ends in a backslash, so the name must be appended without a second one.
    s.browsedRoot(2, QStringLiteral("D:\\"), QStringLiteral("D:"));
    EXPECT_EQ(s.txtPath[2], QStringLiteral("D:\\Applications"));
}

TEST_F(OptionsState, WebArchiveFolderGetsItsWEBArcFolder)
{
    const QString pages = mkdir(QStringLiteral("Pages"));
    const QString exact = mkdir(QStringLiteral("Pages\\WEBArc"));
    frmOptionsState s;
    // Choosing the holder appends WEBArc, while choosing the WEBArc folder itself keeps it as it
    // is. Without that check the second choice would give WEBArc\WEBArc.
    s.browsedWebArchive(pages);
    EXPECT_EQ(s.txtHTMLSavePath, pages + QStringLiteral("\\WEBArc"));
    s.browsedWebArchive(exact);
    EXPECT_EQ(s.txtHTMLSavePath, exact);
    s.browsedWebArchive(QString());
    EXPECT_EQ(s.txtHTMLSavePath, exact);
}

TEST_F(OptionsState, OtherBrowserKeepsTheCacheFlagAndDropsTheDefaultCaption)
{
    setRoots(mkdir(QStringLiteral("P")), mkdir(QStringLiteral("A")), mkdir(QStringLiteral("Apps")));
    wOptions().setWriteToIECacheForce(true);
    wOptions().setOtherBrowserName(QStringLiteral("Lynx"));
    // The state is built by hand here because filled() leaves no gap between load and fill, and
    // the browser fields have to be set in that gap.
    frmOptionsState s;
    s.load();
    s.OldIE = false;  // as with a current Internet Explorer
    s.OptWebEnabled[0] = true;
    s.fill();
    EXPECT_TRUE(s.chkSaveIECache);
    EXPECT_EQ(s.OptWeb2Caption, QStringLiteral("Lynx"));
    s.OptWeb = 2;
    s.optWebClick(2);
    // Choosing the other browser both clears the cache box and disables it.
    EXPECT_FALSE(s.chkSaveIECache);
    EXPECT_FALSE(s.chkSaveIECacheEnabled);
    s.OptWeb = 1;
    s.optWebClick(1);
    EXPECT_FALSE(s.chkSaveIECache);  // clearing it cleared the remembered state
    s.OptWeb = 2;
    s.optWebClick(2);
    TestEnv::boxes().answerInput(QString(), QStringLiteral("альтернативного"));
    s.renameBrowser();
    EXPECT_EQ(s.OptWeb2Caption, QStringLiteral("Lynx"));
    TestEnv::boxes().answerInput(QStringLiteral("Другое"), QStringLiteral("альтернативного"));
    s.renameBrowser();
    s.apply();
    // The box now reads false, yet the stored flag is still true: with the other browser chosen,
    // apply leaves this key alone and does not store the cleared box.
    EXPECT_TRUE(wOptions().WriteToIECacheForce());
    EXPECT_EQ(wOptions().OtherBrowserName(), QString());
    EXPECT_EQ(int(wOptions().BrowserType()), 2);
}

TEST_F(OptionsState, ShortenedCommandListEndsWithAnEmptySection)
{
    setRoots(mkdir(QStringLiteral("P")), mkdir(QStringLiteral("A")), mkdir(QStringLiteral("Apps")));
    for (int i = 1; i <= 5; ++i) {
        cUserCommand(i).setCaption(QStringLiteral("c%1").arg(i));
        cUserCommand(i).setCommand(QStringLiteral("p%1").arg(i));
    }
    frmOptionsState s = filled();
    ASSERT_EQ(s.Commands.size(), 5);
    s.itemClick(1);
    // Row 1 holds c2, and up swaps it with c1. The selection stays on row 1, which now holds c1,
    // so the name box follows the row and not the moved command. That is why a second up undoes
    // the first.
    s.up();
    EXPECT_EQ(s.Commands[0].Caption, QStringLiteral("c2"));
    EXPECT_EQ(s.Selected, 1);
    EXPECT_EQ(s.txtNameCommand, QStringLiteral("c1"));
    s.up();  // back to the starting order, the same row selected
    EXPECT_EQ(s.Commands[0].Caption, QStringLiteral("c1"));
    s.itemClick(0);
    s.up();  // on the first row: nothing
    EXPECT_EQ(s.Commands[0].Caption, QStringLiteral("c1"));
    s.itemClick(4);
    // Deleting the last of five rows moves the selection to the new last row, 3, so the next
    // delete removes c4 and leaves c1 to c3.
    s.del();
    EXPECT_EQ(s.Selected, 3);
    s.del();
    s.itemClick(1);
    // The new command goes in right after the selected row 1, at row 2, ahead of c3. Deleting it
    // must therefore leave c3 as the third command.
    s.add();
    EXPECT_EQ(s.Selected, 2);
    s.del();
    s.apply();
    EXPECT_EQ(cUserCommand(1).Caption(), QStringLiteral("c1"));
    EXPECT_EQ(cUserCommand(3).Caption(), QStringLiteral("c3"));
    EXPECT_EQ(cUserCommand(4).Caption(), QString());
    EXPECT_EQ(cUserCommand(4).Command(), QString());
    // With three commands left, section 4 is emptied as the end of the list and section 5 keeps
    // its old c5. The sections beyond the first empty one are not cleaned up.
    EXPECT_EQ(cUserCommand(5).Caption(), QStringLiteral("c5"));
}

TEST_F(OptionsState, EnterWithAnEmptyListShowsTheModuleBox)
{
    frmOptionsState s;
    // The answer has to be queued before the call that shows the box, as in the other tests with
    // boxes.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле txtCommand_KeyDown "));
    s.txtCommand = QStringLiteral("x");
    s.commandEnter();
    EXPECT_TRUE(s.Commands.isEmpty());
}

TEST_F(OptionsState, RenamedProjectsRootMovesWithTheDatabasesFollowing)
{
    const QString prj = mkdir(QStringLiteral("Data\\Проекты"));
    TestEnv::writeFile(QStringLiteral("disk/Data/Проекты/Email.mdb"), "mail");
    mkdir(QStringLiteral("Data\\Проекты\\Стройка"));
    const QString arc = mkdir(QStringLiteral("Архив"));
    setRoots(prj, arc, mkdir(QStringLiteral("Apps")));
    frmOptionsState s = filled();
    s.setFolderName(0, QStringLiteral("Мои проекты"));
    EXPECT_EQ(s.txtPath[0], win(QStringLiteral("Data\\Мои проекты")));
    s.chkMove[0] = true;
    s.apply();
    EXPECT_FALSE(isDir(prj));
    EXPECT_TRUE(isDir(win(QStringLiteral("Data\\Мои проекты\\Стройка"))));
    EXPECT_TRUE(QFileInfo::exists(WinPath::toNative(win(QStringLiteral("Data\\Мои проекты\\Email.mdb")))));
    EXPECT_EQ(cPath().ProjectsRoot(), win(QStringLiteral("Data\\Мои проекты")));
    // The handlers get folder names and not full paths, and 00 marks both ends as the projects
    // root. The moves are reported first; the address check then already sees the new root in the
    // settings.
    EXPECT_EQ(calls.log, (QStringList{QStringLiteral("mail Проекты>Мои проекты 00"),
                                      QStringLiteral("addr Проекты>Мои проекты 00"),
                                      QStringLiteral("addrdb ") + win(QStringLiteral("Data\\Мои проекты")),
                                      QStringLiteral("maildb")}));
}

TEST_F(OptionsState, ArchiveMovedToAnotherHolderKeepsItsNameForTheDatabases)
{
    const QString arc = mkdir(QStringLiteral("A\\Архив"));
    mkdir(QStringLiteral("A\\Архив\\Старый"));
    setRoots(mkdir(QStringLiteral("P")), arc, mkdir(QStringLiteral("Apps")));
    frmOptionsState s = filled();
    mkdir(QStringLiteral("B"));
    // One missing level above the root is created, because the folder holding it exists. Compare
    // the test with a missing parent, where two levels are absent and the root is refused.
    s.txtPath[1] = win(QStringLiteral("B\\New\\Архив"));  // New is missing, B exists
    s.chkMove[1] = true;
    s.apply();
    EXPECT_TRUE(isDir(win(QStringLiteral("B\\New\\Архив\\Старый"))));
    EXPECT_FALSE(isDir(arc));
    EXPECT_EQ(cPath().ArchiveProjectsRoot(), win(QStringLiteral("B\\New\\Архив")));
    EXPECT_TRUE(calls.log.contains(QStringLiteral("mail Архив>Архив 11")));
    EXPECT_TRUE(calls.log.contains(QStringLiteral("addr Архив>Архив 11")));
}

TEST_F(OptionsState, UncheckedMoveCreatesTheNewRootAndLeavesTheOld)
{
    const QString prj = mkdir(QStringLiteral("P"));
    setRoots(prj, mkdir(QStringLiteral("A")), mkdir(QStringLiteral("Apps")));
    frmOptionsState s = filled();
    // The move box stays unchecked, so apply creates Q and stores it, while P stays on the disk
    // and no move is reported.
    s.txtPath[0] = win(QStringLiteral("Q"));
    s.apply();
    EXPECT_TRUE(isDir(prj));
    EXPECT_TRUE(isDir(win(QStringLiteral("Q"))));
    EXPECT_EQ(cPath().ProjectsRoot(), win(QStringLiteral("Q")));
    EXPECT_EQ(calls.log.size(), 2);  // only the two database checks
}

TEST_F(OptionsState, MissingParentKeepsTheRootButTheOthersApply)
{
    const QString prj = mkdir(QStringLiteral("P"));
    setRoots(prj, mkdir(QStringLiteral("A")), mkdir(QStringLiteral("Apps")));
    frmOptionsState s = filled();
    // Neither "none" nor "none\deeper" exists, so this root is refused although its move box is
    // checked. The archive root, whose parent exists, is still applied.
    s.txtPath[0] = win(QStringLiteral("none\\deeper\\Проекты"));
    s.txtPath[1] = win(QStringLiteral("A2"));
    s.chkMove[0] = true;
    // The second argument is a part of the expected prompt; the full text, with the missing
    // folder's name, is compared below.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral(", которая должна содержать проектное дерево, не существует!"));
    s.apply();
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(TestEnv::boxes().shown().front().prompt,
              QStringLiteral("Папка ") + win(QStringLiteral("none\\deeper"))
                  + QStringLiteral(", которая должна содержать проектное дерево, не существует!"));
    EXPECT_EQ(cPath().ProjectsRoot(), prj);
    EXPECT_EQ(cPath().ArchiveProjectsRoot(), win(QStringLiteral("A2")));
    EXPECT_TRUE(isDir(win(QStringLiteral("A2"))));
}

TEST_F(OptionsState, ApplicationListMovesWithoutTellingTheDatabases)
{
    const QString apps = mkdir(QStringLiteral("Apps"));
    TestEnv::writeFile(QStringLiteral("disk/Apps/tool.lnk"), "x");
    setRoots(mkdir(QStringLiteral("P")), mkdir(QStringLiteral("A")), apps);
    frmOptionsState s = filled();
    s.txtPath[2] = win(QStringLiteral("Other\\Applications"));
    s.chkMove[2] = true;
    s.apply();
    EXPECT_TRUE(QFileInfo::exists(WinPath::toNative(win(QStringLiteral("Other\\Applications\\tool.lnk")))));
    EXPECT_EQ(cPath().Applications(), win(QStringLiteral("Other\\Applications")));
    // The two entries are the database checks; no mail or address move is reported for the
    // application list.
    EXPECT_EQ(calls.log.size(), 2);
}

TEST_F(OptionsState, MailSettingsNeedTheProjectsRoot)
{
    frmOptionsState s;
    int opened = 0;
    // Working on a copy keeps the fixture's recorders and adds one handler to them.
    RootMoveHandlers h = rootMoveHandlers();
    h.mailChangeOptions = [&](const QString &, int tab) { opened = tab; };
    setRootMoveHandlers(h);
    // The leading blanks must be trimmed before the folder is looked up, or an existing root would
    // count as missing.
    s.txtPath[0] = QStringLiteral("  ") + mkdir(QStringLiteral("P"));
    s.cmdEmailOpt();
    EXPECT_EQ(opened, 1);
    s.txtPath[0] = win(QStringLiteral("missing"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("ещё не создан!"));
    s.cmdEmailOpt();
}

TEST_F(OptionsState, MailChoiceFollowsTheSuitesProgram)
{
    setRoots(mkdir(QStringLiteral("P")), mkdir(QStringLiteral("A")), mkdir(QStringLiteral("Apps")));
    // A stored 2 gives the system client while the suite's mail program is absent and is written
    // back as 2. Once the program is there, the same 2 selects option 1. A user who then picks
    // option 2 gets 0 stored, which keeps that choice apart from the fallback.
    QuentaSettings::IniWrite(QStringLiteral("Mail"), QStringLiteral("UseInternal"), QStringLiteral("2"));
    {
        frmOptionsState s = filled();
        EXPECT_FALSE(s.OptMail1Enabled);
        EXPECT_EQ(s.OptMail, 2);
        s.apply();
        EXPECT_EQ(QuentaSettings::IniRead(QStringLiteral("Mail"), QStringLiteral("UseInternal"), {}),
                  QStringLiteral("2"));
    }
    // The program as the Windows suite names it, and as built and installed here.
    for (const char *program : {"app/Email.exe", "app/Email"}) {
        // The value is set again for each program name, because apply in the pass before left 0
        // there.
        QuentaSettings::IniWrite(QStringLiteral("Mail"), QStringLiteral("UseInternal"), QStringLiteral("2"));
        const QString file = TestEnv::writeFile(QString::fromLatin1(program), "MZ");
        frmOptionsState s = filled();
        EXPECT_TRUE(s.OptMail1Enabled) << program;
        EXPECT_EQ(s.OptMail, 1) << program;
        s.optMailClick(2);
        s.apply();
        EXPECT_EQ(QuentaSettings::IniRead(QStringLiteral("Mail"), QStringLiteral("UseInternal"), {}), QStringLiteral("0"));
        // Without the removal the second pass would find the first program and prove nothing about
        // the second name.
        QFile::remove(file);
    }
}

} // namespace

namespace {

TEST_F(OptionsState, AMoveThatFailsSaysSoAndKeepsTheRoot)
{
    const QString prj = win(QStringLiteral("gone"));  // stored, but no longer on disk
    setRoots(prj, mkdir(QStringLiteral("A")), mkdir(QStringLiteral("Apps")));
    frmOptionsState s = filled();
    s.txtPath[0] = win(QStringLiteral("new"));
    s.chkMove[0] = true;
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("gone"));
    s.apply();
    EXPECT_EQ(cPath().ProjectsRoot(), prj);
    EXPECT_FALSE(isDir(win(QStringLiteral("new"))));
    // The blank after "mail" matters: "maildb", the database check, would otherwise match as well.
    EXPECT_FALSE(calls.log.join(u' ').contains(QStringLiteral("mail ")));
}

} // namespace

#include "tests/support/SmallDisk.h"

namespace {

// The projects root moved to a disk too small for it: the move stops part way, and the root
// must stand whole in one place, the one the settings name.
TEST_F(OptionsState, AMoveStoppedByAFullDiskLeavesTheRootWholeWhereTheSettingSays)
{
    const QString prj = mkdir(QStringLiteral("Проекты"));
    mkdir(QStringLiteral("Проекты/Дом"));
    // The projects root holds two databases of 8 KB and a plan of 200 KB in a subfolder, so a move
    // can get some of it across before the disk is full.
    TestEnv::writeFile(QStringLiteral("disk/Проекты/Email.mdb"), QByteArray(8 * 1024, 'm'));
    TestEnv::writeFile(QStringLiteral("disk/Проекты/Дом/план.txt"), QByteArray(200 * 1024, 'p'));
    TestEnv::writeFile(QStringLiteral("disk/Проекты/AddressBook.mdb"), QByteArray(8 * 1024, 'a'));
    const SmallDisk small(WinPath::toNative(mkdir(QStringLiteral("small"))), 64);
    if (!small.available())
        GTEST_SKIP() << "no small disk (not root)";
    setRoots(prj, mkdir(QStringLiteral("A")), mkdir(QStringLiteral("Apps")));
    frmOptionsState s = filled();
    s.txtPath[0] = win(QStringLiteral("small\\Проекты"));
    s.chkMove[0] = true;
    TestEnv::boxes().answerMsg(Boxes::vbOK, QString());
    s.apply();
    // The queued answer has been used, so the failure box did appear.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);  // the failure is told
    const QString stored = cPath().ProjectsRoot();
    EXPECT_EQ(stored, prj);
    const QString other = win(QStringLiteral("small\\Проекты"));
    // Each file has to be at the stored root and absent from the target. The second check catches
    // copies left behind by the part of the move that had worked.
    for (const char *file : {"Email.mdb", "AddressBook.mdb", "Дом/план.txt"}) {
        const QString rel = QString::fromUtf8(file);
        EXPECT_TRUE(QFileInfo(WinPath::toNative(stored) + u'/' + rel).isFile()) << file << " at " << stored.toStdString();
        EXPECT_FALSE(QFileInfo(WinPath::toNative(other) + u'/' + rel).exists()) << file << " at " << other.toStdString();
    }
}

} // namespace
