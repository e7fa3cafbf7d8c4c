// The shell's settings file: a first file byte for byte, saves that keep what other programs
// wrote, the start-up's settings loop, and the navigation history's resizing.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/ShellSettings.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Each test starts from a reset registry and an application path of its own, the folder "app" made
// by TestEnv. Both are set through static calls and would outlive the test object, so TearDown
// puts them back and no test sees what the one before it left.
class ShellSettingsTest : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        QuentaSettings::setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    }
    void TearDown() override
    {
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    static QString iniNative() { return WinPath::toNative(ShellSettings::IniPath()); }
    // Decodes the bytes with the ANSI code page that writeIni encodes with, so Cyrillic text
    // compares as text.
    static QString iniText() { return CodePage::fromAnsi(TestEnv::readFile(iniNative())); }
    // The folder is made first because QFile::open creates a file but not its folder. WriteOnly
    // drops any earlier content, and the file is closed when f goes out of scope, so the text is
    // on disk before the shell reads it. A failed ASSERT_TRUE leaves only this helper, not the
    // test that called it.
    static void writeIni(const QString &text)
    {
        QDir().mkpath(QFileInfo(iniNative()).path());
        QFile f(iniNative());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(CodePage::toAnsi(text));
    }
    static QString key(const QString &section, const QString &k)
    {
        return Profile::GetPrivateProfileString(section, k, QStringLiteral("<none>"), ShellSettings::IniPath());
    }
    static QString privateFolder() { return cQuenta::instance().PathAndSlash(cQuenta::instance().GetPrivatePath()); }
};

TEST_F(ShellSettingsTest, NewFileHoldsTheDefaultsByteForByte)
{
    ShellState state;
    QStringList notices;
    ShellSettings::New_ini(state, [&](const QString &t) { notices << t; });
    EXPECT_EQ(notices, QStringList{QStringLiteral("Создаётся новый файл инициализации")});

    const QString p = privateFolder();
    // The panel block goes into all four window sections; the widths below go only into MainWindow
    // and RightWindow.
    const QString panel = QStringLiteral("View=2\r\nLargeIconOnly=1\r\nSortKey=1\r\nSortOrder=0\r\ntextBackground=0\r\n");
    const QString widths = QStringLiteral("Width1=3000\r\nWidth2=2000\r\nWidth3=1440\r\nWidth4=2000\r\n");
    const QString expected =
        QStringLiteral("[Path]\r\nProjects=") + p + QStringLiteral("Проекты\r\n") +
        QStringLiteral("ArcProjects=") + p + QStringLiteral("Архив законченных проектов\r\n") +
        QStringLiteral("Applications=") + p + QStringLiteral("Application Data\\Tovrel\\Applications\r\n") +
        QStringLiteral("CurrentProject=\r\nWork=\r\nWorkCaption=Список Приложений\r\nPath1=") + p +
        QStringLiteral("Проекты\r\nTemplate=\r\nTemplate4=\r\nRoot=\r\nRoot4=\r\nPar_dir=\r\nPar_dir4=\r\n"
                       "[View]\r\nFullScreen=1\r\nAuto_s=1\r\nNum_prj=5\r\nSrv=0\r\nInstr=1\r\nApp=0\r\nWork=0\r\n"
                       "CalculateFolderSize=0\r\nExtractAllIcon=1\r\nWorkNumber=-1\r\nWorkNumber4=-1\r\nToolbarStyle=1\r\n") +
        QStringLiteral("[MainWindow]\r\n") + panel + widths + QStringLiteral("[RightWindow]\r\n") + panel + widths +
        QStringLiteral("[CacheWindow]\r\n") + panel + QStringLiteral("[QuickStWindow]\r\n") + panel +
        QStringLiteral("[Web]\r\nbrowser=0\r\nbrowserName=\r\nbrowserPath=\r\nWEBArchive=\r\nWritetoIECacheForce=0\r\n"
                       "[Service]\r\nATX=0\r\n[UserCommand1]\r\nCaption=\r\nCommand=\r\n");
    // Bytes are compared, not parsed keys, so the order of sections and keys, the CRLF line ends
    // and the ANSI encoding all count. A new default key has to be added to the expected text at
    // its exact place.
    EXPECT_EQ(TestEnv::readFile(iniNative()), CodePage::toAnsi(expected));
    // The archive bit is masked out, as the file system may set it on any written file. What is
    // left must be the hidden bit alone; a read-only bit, for instance, would fail here.
    EXPECT_EQ(Files::GetAttr(ShellSettings::IniPath()) & ~Files::vbArchive, Files::vbHidden);
    // New_ini makes the applications folder, unlike the two roots checked below.
    EXPECT_TRUE(QFileInfo(WinPath::toNative(state.AppList)).isDir());
    // The history gets the same number of steps as the default Num_prj=5 in the file.
    EXPECT_EQ(state.history.Steps(), 5);
    // Neither root is made by the new file.
    EXPECT_FALSE(QFileInfo(WinPath::toNative(state.prj)).exists());
}

// Each save writes the shell's copies of every key it owns or mirrors: what another program wrote
// meanwhile is replaced; the user commands are written whole, an empty caption as its menu item
// names it, with the end marker after them.
TEST_F(ShellSettingsTest, SaveRewritesEveryKeyWithTheShellsCopies)
{
    const QString projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("P")));
    // Three command sections cover the cases: a full pair, a command without a caption, which
    // still counts, and a pair with both values empty, which ends the list. Hence two commands are
    // expected below, not three.
    writeIni(QStringLiteral("[Path]\r\nProjects=") + projects +
             QStringLiteral("\r\n[Web]\r\nbrowserPath=C:\\old\\browser\r\n[View]\r\nNum_prj=7\r\n"
                            "[UserCommand1]\r\nCaption=Блокнот\r\nCommand=C:\\bin\\np\r\n[UserCommand2]\r\nCaption=\r\nCommand=C:\\bin\\x\r\n"
                            "[UserCommand3]\r\nCaption=\r\nCommand=\r\n"));
    ShellState state;
    ShellSettings::GetOptions(state, false);
    EXPECT_EQ(state.NumPrj, 7);
    ASSERT_EQ(state.UserCommandList.size(), 2);

    // Another program (the settings dialog of the mail client) writes meanwhile.
    QuentaSettings::IniWrite(QStringLiteral("Web"), QStringLiteral("browserPath"), QStringLiteral("C:\\new\\browser"));
    // Auto_s was not in the file when GetOptions ran, so the state holds its default of 1. The
    // save must put that 1 over this 0, which shows that keys never read from the file are
    // rewritten too.
    QuentaSettings::IniWrite(QStringLiteral("View"), QStringLiteral("Auto_s"), QStringLiteral("0"));
    QuentaSettings::IniWrite(QStringLiteral("UserCommand1"), QStringLiteral("Caption"), QStringLiteral("Другая"));

    state.ToolbarStyle = 0;
    state.DirPath = projects;
    state.panels[1].View = 3;
    // Starts above zero so that the 0 checked after the save can only have come from Save_ini.
    int busy = 5;
    ShellSettings::Save_ini(state, busy);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(key(QStringLiteral("Web"), QStringLiteral("browserPath")), QStringLiteral("C:\\old\\browser"));
    EXPECT_EQ(key(QStringLiteral("View"), QStringLiteral("Auto_s")), QStringLiteral("1"));
    EXPECT_EQ(key(QStringLiteral("UserCommand1"), QStringLiteral("Caption")), QStringLiteral("Блокнот"));
    EXPECT_EQ(key(QStringLiteral("UserCommand2"), QStringLiteral("Caption")), QStringLiteral("Команда без названия"));
    EXPECT_EQ(key(QStringLiteral("UserCommand2"), QStringLiteral("Command")), QStringLiteral("C:\\bin\\x"));
    EXPECT_EQ(key(QStringLiteral("View"), QStringLiteral("ToolbarStyle")), QStringLiteral("0"));
    EXPECT_EQ(key(QStringLiteral("Path"), QStringLiteral("CurrentProject")), projects);
    // panels[1] belongs to the section [MainWindow], so the View set to 3 above comes out there.
    EXPECT_EQ(key(QStringLiteral("MainWindow"), QStringLiteral("View")), QStringLiteral("3"));
    EXPECT_EQ(key(QStringLiteral("View"), QStringLiteral("Num_prj")), QStringLiteral("7"));

    // All commands removed: only the end marker is written; the sections after it stay unread.
    state.UserCommandList.clear();
    // Captions and targets are held in two lists with one entry per command, so both are emptied
    // together.
    state.UserCommandTargets.clear();
    ShellSettings::Save_ini(state, busy);
    EXPECT_EQ(key(QStringLiteral("UserCommand1"), QStringLiteral("Caption")), QString());
    EXPECT_EQ(key(QStringLiteral("UserCommand1"), QStringLiteral("Command")), QString());
    // The old second section stays in the file, but a later read stops at the empty first pair and
    // never gets to it.
    EXPECT_EQ(key(QStringLiteral("UserCommand2"), QStringLiteral("Command")), QStringLiteral("C:\\bin\\x"));
}

// An archiver section that cannot be written is reported, and the keys before it are written
// and the file marked hidden all the same.
TEST_F(ShellSettingsTest, AFailingArchiverSectionIsReportedAndTheSaveGoesOn)
{
    const QString projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("P")));
    writeIni(QStringLiteral("[Path]\r\nProjects=") + projects + QStringLiteral("\r\n"));
    ShellState state;
    ShellSettings::GetOptions(state, false);
    state.DirPath = projects;
    // The hook raises an error instead of returning, so Save_ini has to catch it itself; otherwise
    // the exception would end the test before any check.
    state.Save_Arc_ini = []() -> bool { Vb::raise(70, QStringLiteral("Permission denied")); };
    // Queued before the save because the message box comes up inside it. With no answer pending
    // afterwards, the error box with this text was really shown.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле Save_ini"));
    int busy = 5;
    ShellSettings::Save_ini(state, busy);
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(key(QStringLiteral("Path"), QStringLiteral("CurrentProject")), projects);
    // The file began without any user command, yet the empty end marker is there after the failed
    // archiver step.
    EXPECT_EQ(key(QStringLiteral("UserCommand1"), QStringLiteral("Caption")), QString());
    EXPECT_TRUE(Files::GetAttr(ShellSettings::IniPath()) & Files::vbHidden);
}

// A column width read from the file is written so that the next start reads the same one.
TEST_F(ShellSettingsTest, ColumnWidthsReadBackAsTheyWereAfterASave)
{
    // The widths are chosen to strain the number format: a plain integer, a half, a value of 20
    // integer digits, and one with more decimals than a double holds. A save that rounds to a few
    // digits would bring back other numbers for the last two.
    writeIni(QStringLiteral("[MainWindow]\r\nWidth1=3000\r\nWidth2=1440.5\r\nWidth3=24666666666666666600.5\r\n"
                            "Width4=0.1000000000000000055511\r\n"));
    ShellState state;
    ShellSettings::GetOptions(state, true);
    ShellSettings::ReadLayout(state);
    // Widths counts from 0, so index 2 is Width3. Doubles of this size lie 4096 apart, so the .5
    // is lost on both sides; the check holds because file text and literal round to the same
    // nearest double.
    EXPECT_EQ(state.panels[1].Widths[2], 24666666666666666600.5);
    int busy = 0;
    ShellSettings::Save_ini(state, busy, true);
    ShellState again;
    ShellSettings::GetOptions(again, true);
    ShellSettings::ReadLayout(again);
    // All widths must be exactly equal, without a tolerance. On failure the file's text is
    // printed, to show which number was written badly.
    EXPECT_EQ(again.panels[1].Widths, state.panels[1].Widths) << iniText().toStdString();
    // The written form is checked as well: a decimal point whatever the locale, and no padding
    // zeros.
    EXPECT_TRUE(iniText().contains(QStringLiteral("Width2=1440.5\r\n")));
}

// The second section has no Caption key at all and still counts, since its Command is filled. The
// third has both values empty and ends the list, so the filled fourth section is not read.
TEST_F(ShellSettingsTest, GetOptionsReadsUserCommandsUpToTheFirstEmptyPair)
{
    writeIni(QStringLiteral("[UserCommand1]\r\nCaption=Один\r\nCommand=a\r\n[UserCommand2]\r\nCommand=b\r\n"
                            "[UserCommand3]\r\nCaption=\r\nCommand=\r\n[UserCommand4]\r\nCaption=Четыре\r\nCommand=d\r\n"
                            "[View]\r\nNum_prj=abc\r\n"));
    ShellState state;
    ShellSettings::GetOptions(state, false);
    ASSERT_EQ(state.UserCommandList.size(), 2);
    EXPECT_EQ(state.UserCommandList[1].Caption, QStringLiteral("Команда без названия"));
    // The targets keep the order of the captions, so one index serves both lists.
    EXPECT_EQ(state.UserCommandTargets, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    // A Num_prj that is no number gives 1, not the 5 of a new file, and the history is made with
    // that same count.
    EXPECT_EQ(state.NumPrj, 1);
    EXPECT_EQ(state.history.Steps(), 1);
}

// One state goes through all three reads, and the order matters: the flag must still be at its
// initial false when the last read turns it on. Browser 2 leaves it alone, and so does browser 0
// with true as second argument; only browser 0 with false takes the 1 from the file.
TEST_F(ShellSettingsTest, ForceCacheFlagKeepsItsValueForAnotherBrowserOrAnOldOne)
{
    writeIni(QStringLiteral("[Web]\r\nbrowser=2\r\nWritetoIECacheForce=1\r\n"));
    ShellState state;
    ShellSettings::GetOptions(state, false);
    EXPECT_FALSE(state.ForceIECacheFlag);
    writeIni(QStringLiteral("[Web]\r\nbrowser=0\r\nWritetoIECacheForce=1\r\n"));
    ShellSettings::GetOptions(state, true);
    EXPECT_FALSE(state.ForceIECacheFlag);
    ShellSettings::GetOptions(state, false);
    EXPECT_TRUE(state.ForceIECacheFlag);
}

TEST_F(ShellSettingsTest, FirstStartWritesTheFileAndOpensTheSettingsDialog)
{
    // The newcomer confirms the default roots in the dialog.
    QDir().mkpath(WinPath::toNative(privateFolder() + QStringLiteral("Проекты")));
    // Queued ahead because the dialog opens inside EnsureSettings. Result 1 confirms, where the
    // cancelled dialog further down answers -1.
    TestEnv::boxes().answerDialog(QStringLiteral("frmOptions"), {{QStringLiteral("Result"), 1}});
    ShellState state;
    QStringList captions;
    ShellSettings::StartupHooks hooks;
    hooks.caption = [&](const QString &t) { captions << t; };
    const int passes = ShellSettings::EnsureSettings(state, QuentaSettings::appPath(), true, hooks);
    // The first pass writes the file and shows the dialog; the second finds the existing projects
    // folder and ends the loop.
    EXPECT_EQ(passes, 2);
    // Only the first two captions are fixed; the test leaves open what follows them.
    EXPECT_EQ(captions.mid(0, 2), (QStringList{QStringLiteral("Инициализация ..."),
                                               QStringLiteral("Создаётся новый файл инициализации")}));
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].arguments.value(QStringLiteral("Tab")).toInt(), 0);
    EXPECT_TRUE(WinPath::samePath(state.prj, privateFolder() + QStringLiteral("Проекты")));
    EXPECT_TRUE(WinPath::samePath(state.DirRoot, state.prj));
}

// The file lies in the program folder, not at IniPath. As its projects folder exists, one pass is
// enough and the dialog stays closed. The empty hooks show that a caller need not supply a
// caption.
TEST_F(ShellSettingsTest, ProgramFolderFileIsCopiedHiddenAndUsedWithoutTheDialog)
{
    const QString projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Work/Проекты")));
    TestEnv::writeFile(QStringLiteral("app/Tovrel.ini"),
                       CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + projects + QStringLiteral("\r\n")));
    ShellState state;
    EXPECT_EQ(ShellSettings::EnsureSettings(state, QuentaSettings::appPath(), true, {}), 1);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    EXPECT_TRUE(QFileInfo::exists(iniNative()));
    EXPECT_TRUE(Files::GetAttr(ShellSettings::IniPath()) & Files::vbHidden);
    EXPECT_EQ(state.prj, projects);
}

// --- the navigation history ---------------------------------------------------------------

NavigationHistory historyOf(int steps, const std::array<int, 5> &positions)
{
    // Positions are indexed by panel number, so element 0 is a filler: {0, 10, 8, 2, 0} puts panel
    // 1 at step 10 and panel 4 at 0. Each path names its origin, such as "p2s6" for step 6 of
    // panel 2, so a check after resizing sees which step landed where.
    NavigationHistory h;
    h.Create(steps);
    for (int p = 1; p <= 4; ++p) {
        for (int s = 1; s <= steps; ++s) {
            HistoryEntry e;
            e.Path = QStringLiteral("p%1s%2").arg(p).arg(s);
            e.Kind = HistoryEntry::Folder;
            h.setEntry(p, s, e);
        }
        h.setHistoryStep(p, positions[p]);
    }
    return h;
}

TEST(NavigationHistoryTest, ShrinkingKeepsTheNewestStepsAroundEachPosition)
{
    NavigationHistory h = historyOf(10, {0, 10, 8, 2, 0});
    h.Resize(5);
    EXPECT_EQ(h.Steps(), 5);
    struct Row { int panel; int pos; int firstKept; };
    // Going from 10 steps to 5, the newest five start at step 6, and a position before that pulls
    // the start back to itself. Position 10 keeps 6 to 10 and becomes 5; position 8 keeps the same
    // steps and becomes 3; position 2 keeps 2 to 6 and becomes 1, so the current step is never
    // dropped.
    for (const Row &r : {Row{1, 5, 6}, Row{2, 3, 6}, Row{3, 1, 2}}) {
        EXPECT_EQ(h.HistoryStep(r.panel), r.pos) << r.panel;
        for (int s = 1; s <= 5; ++s)
            EXPECT_EQ(h.Entry(r.panel, s).Path, QStringLiteral("p%1s%2").arg(r.panel).arg(r.firstKept + s - 1));
    }
    // A position of 0 stays 0 and is not shifted below zero.
    EXPECT_EQ(h.HistoryStep(4), 0);
}

TEST(NavigationHistoryTest, GrowingKeepsEverything)
{
    NavigationHistory h = historyOf(3, {0, 3, 1, 2, 0});
    h.Resize(6);
    EXPECT_EQ(h.Steps(), 6);
    EXPECT_EQ(h.HistoryStep(1), 3);
    EXPECT_EQ(h.Entry(1, 3).Path, QStringLiteral("p1s3"));
    // The added steps are empty; nothing is copied into them.
    EXPECT_FALSE(h.Entry(1, 6).occupied());
}

TEST(NavigationHistoryTest, AHistoryMadeAnewWithOneStepLeavesNoPositionBeyondIt)
{
    NavigationHistory h = historyOf(10, {0, 9, 4, 1, 0});
    // A size of 0 is raised to one step, and the old entries are dropped instead of moved.
    h.Resize(0);
    EXPECT_EQ(h.Steps(), 1);
    for (int p = 1; p <= 4; ++p) {
        EXPECT_LE(h.HistoryStep(p), h.Steps());
        EXPECT_FALSE(h.Entry(p, 1).occupied());
    }
    // A position past the end is cut to the last step, here 7 to 1, and reading an entry past the
    // end gives an unoccupied one.
    h.setHistoryStep(1, 7);
    EXPECT_EQ(h.HistoryStep(1), 1);
    EXPECT_FALSE(h.Entry(1, 7).occupied());
}

} // namespace

namespace {

// The settings dialog of a start without a projects root, cancelled each time; at its second
// showing the user made the projects root (and set it) before cancelling.
class CancelledSettings : public TestEnv::DialogBoxes {
public:
    // Has to be set before the dialog is first shown; the second showing creates this folder.
    QString root;
    int shown = 0;
    QStringList filesSeen;  // the settings file as each showing found it
    QVariantMap dialog(const QString &, const QVariantMap &) override
    {
        // Read before this showing writes anything, so each item is the file as EnsureSettings
        // prepared it.
        filesSeen << CodePage::fromAnsi(TestEnv::readFile(WinPath::toNative(ShellSettings::IniPath())));
        // Bounded: a loop that never sees the root is a fault, not a hang.
        if (++shown == 1) {
            // What the user typed before cancelling is not kept.
            QuentaSettings::IniWrite(QStringLiteral("View"), QStringLiteral("Num_prj"), QStringLiteral("9"));
        } else {
            QDir().mkpath(WinPath::toNative(root));
            QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), root);
        }
        return {{QStringLiteral("Result"), -1}};
    }
};

TEST_F(ShellSettingsTest, ACancelledSettingsDialogComesBackOnAFreshDefaultFileUntilAProjectsRootExists)
{
    // No file at all, and a file whose projects root is missing: both get the built-in
    // archivers and a default file before every showing of the dialog.
    for (const bool fileExists : {false, true}) {
        SCOPED_TRACE(fileExists ? "a file without its root" : "no file");
        // Removes what the round before left, so the first case really has no file and the second
        // only the one written next.
        QFile::remove(iniNative());
        if (fileExists)
            writeIni(QStringLiteral("[Path]\r\nProjects=C:\\nowhere\\Проекты\r\n"));
        auto provider = std::make_unique<CancelledSettings>();
        provider->root = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Мои проекты"));
        // Boxes takes ownership of the provider, so this plain pointer is the only way to its
        // counters, and it holds only while the provider stays installed.
        CancelledSettings *p = provider.get();
        auto previous = Boxes::setProvider(std::move(provider));
        ShellState state;
        int archivers = 0;
        state.InitArchivers = [&] { ++archivers; };
        const int passes = ShellSettings::EnsureSettings(state, QuentaSettings::appPath(), true, {});
        // The results are copied out before the previous provider goes back, since p must not be
        // used after that. The checks come later still, so a failing ASSERT cannot leave this
        // dialog installed for other tests.
        const int shown = p->shown;
        const QString root = p->root;
        const QStringList seen = p->filesSeen;
        Boxes::setProvider(std::move(previous));
        EXPECT_EQ(shown, 2);
        EXPECT_EQ(archivers, 2);
        EXPECT_EQ(passes, 3);  // two with the dialog, and the one that finds the root
        EXPECT_EQ(state.prj, root);
        // Each showing found a default file written whole, the cancelled change undone.
        ASSERT_EQ(seen.size(), 2);
        for (const QString &text : seen) {
            EXPECT_TRUE(text.contains(QStringLiteral("[MainWindow]")));
            EXPECT_TRUE(text.contains(QStringLiteral("Num_prj=5\r\n")));
        }
    }
}

} // namespace
