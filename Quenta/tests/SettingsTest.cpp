// The settings folder, Tovrel.ini access, the settings model, the archiver settings and the
// program helpers of the common library.

#include "Quenta/QuentaSettings.h"
#include "Quenta/cArcInfo.h"
#include "Quenta/cOptions.h"
#include "Quenta/cQuenta.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Settings/Registry.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

using namespace QuentaSettings;

// The profile folder is derived from the Start Menu value under this key: it is that path without
// its last part. Changing this one string is how the tests move the profile, and with it the
// settings file.
const QString kShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// The registry and the program folder are shared by the whole process, so both are reset on each
// side of a test. Neither hook touches the settings file; a test that needs known contents writes
// them itself.
class Settings : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        setAppPath(QString());
    }
    void TearDown() override
    {
        // gtest runs this after a failed ASSERT in the test body too, so a test that breaks off
        // halfway does not hand its program folder or Start Menu to the next one.
        setAppPath(QString());
        Registry::reset();
    }

    // The program folder of the test: a real folder under the home, in Windows form.
    QString makeAppFolder()
    {
        return WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
    }
    // ASSERT_TRUE needs a function returning void, and a failure leaves this helper alone: the
    // calling test is marked as failed but goes on with its next line.
    static void setStartMenu(const QString &path)
    {
        ASSERT_TRUE(Registry::setString(Registry::HKEY_CURRENT_USER, kShellFolders, QStringLiteral("Start Menu"), path));
    }
    // The raw bytes show code page, line ends and key order, which IniRead would hide. The place
    // is asked at the call, so the bytes come from wherever the file lies at that moment.
    static QByteArray iniBytes()
    {
        return TestEnv::readFile(WinPath::toNative(IniFile()));
    }
    // Plays another program: it writes through QFile and goes past IniWrite and the Profile
    // functions, so this process gets no notice that the contents changed.
    static void writeIni(const QByteArray &bytes)
    {
        const QString native = WinPath::toNative(IniFile());
        // The settings folder may not exist before a first write, and QFile does not create
        // missing folders.
        QDir().mkpath(QFileInfo(native).path());
        QFile f(native);
        // WriteOnly empties an existing file, so the bytes given here are the whole contents
        // afterwards. The data reaches the file when f is closed at the end of the helper, before
        // the test reads again.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// --- Where the settings live ---------------------------------------------------------------

TEST_F(Settings, SettingsFolderLiesUnderTheProfileAndLandsInTheConfigFolder)
{
    const QString app = makeAppFolder();
    setAppPath(app);
    const QString profile = WinPath::profileFolder();
    EXPECT_EQ(GetProfileFolder(), profile);
    EXPECT_EQ(GetPrivateFolder(), profile);
    EXPECT_EQ(GetIniFolder(), profile + QStringLiteral("\\Application Data\\Tovrel"));
    // The Windows form of the path keeps "Application Data\Tovrel", while on disk the same file
    // lands under .config in the home folder. The two forms must not be compared without toNative.
    EXPECT_EQ(WinPath::toNative(IniFile()), TestEnv::home() + QStringLiteral("/.config/Tovrel/Tovrel.ini"));
    EXPECT_EQ(ReadProjectsRoot(), profile + QStringLiteral("\\Проекты"));
    EXPECT_EQ(ReadArchiveRoot(), profile + QStringLiteral("\\Архив законченных проектов"));
    EXPECT_EQ(WinPath::toNative(ReadProjectsRoot()), TestEnv::home() + QStringLiteral("/Проекты"));

    // The first write makes the settings folder.
    IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), QStringLiteral("C:\\Проекты"));
    // The file is stored in the ANSI code page, one byte per Cyrillic letter: the seven letters of
    // the folder name become seven bytes, CF to FB. In the literal, two backslashes before \xcf
    // make the path separator.
    EXPECT_EQ(iniBytes(), QByteArray("[Path]\r\nProjects=C:\\\xcf\xf0\xee\xe5\xea\xf2\xfb\r\n"));

    // A second object with the same program folder finds the projects root written just above, so
    // the value travels through the file and not through an object.
    cQuenta qu;
    qu.setAppPath(app);
    EXPECT_EQ(qu.GetIniPath(), GetIniFolder());
    EXPECT_EQ(qu.GetPrivatePath(), profile);
    EXPECT_EQ(qu.GetProjectsRoot(), QStringLiteral("C:\\Проекты"));
}

TEST_F(Settings, ProfileInTheWindowsFolderMakesTheProgramFolderTheSettingsFolder)
{
    const QString app = makeAppFolder();
    setAppPath(app);
    // The parent of this path is c:\windows, which counts as the Windows folder although %windir%
    // expands to C:\Windows: letter case must not decide. A profile there is passed over in favour
    // of the program folder.
    setStartMenu(QStringLiteral("c:\\windows\\Start Menu"));
    EXPECT_EQ(GetPrivateFolder(), app);
    EXPECT_EQ(GetIniFolder(), app);
    EXPECT_EQ(ReadProjectsRoot(), app + QStringLiteral("\\Проекты"));
    // The default for applications hangs on the settings folder, so it moves along with it; with
    // an ordinary profile it lies under Application Data\Tovrel.
    EXPECT_EQ(cPath().Applications(), app + QStringLiteral("\\Applications"));
}

TEST_F(Settings, ProfileThatIsTheProgramFolderMakesItTheSettingsFolder)
{
    const QString app = makeAppFolder();
    setAppPath(app);
    // Taking off the last part leaves the program folder itself as the profile. The settings then
    // go straight into it, without the Application Data\Tovrel tail.
    setStartMenu(app + QStringLiteral("\\Start Menu"));
    EXPECT_EQ(GetPrivateFolder(), app);
    EXPECT_EQ(GetIniFolder(), app);
}

// The file's place is asked at every key: a change of what it is made of moves it at once, and
// another writer's bytes are read at once wherever it is.
TEST_F(Settings, TheSettingsFileMovesWithTheStartMenuAtOnceAndAnotherWritersBytesAreRead)
{
    const QString app = makeAppFolder();
    setAppPath(app);
    // The seeded value is kept so that the test can move the file away and later bring it back to
    // exactly the same place.
    const QString startMenu = Registry::readString(Registry::HKEY_CURRENT_USER, kShellFolders, QStringLiteral("Start Menu"));
    const QString inProfile = WinPath::toNative(IniFile());
    ASSERT_TRUE(IniWrite(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("1")));

    setStartMenu(QStringLiteral("c:\\windows\\Start Menu"));
    EXPECT_EQ(WinPath::toNative(IniFile()), WinPath::toNative(app + QStringLiteral("\\Tovrel.ini")));
    // Key A was written to the file in the profile. The file in the program folder does not hold
    // it, so the default comes back; values must not follow the move.
    EXPECT_EQ(IniRead(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("none")), QStringLiteral("none"));
    ASSERT_TRUE(IniWrite(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("2")));
    EXPECT_EQ(IniRead(QStringLiteral("S"), QStringLiteral("B"), QString()), QStringLiteral("2"));
    // Another writer, within the same clock tick, the same size.
    writeIni("[S]\r\nB=3\r\n");
    // The file with B=2 and the one with B=3 have the same length and possibly the same time
    // stamp. A cache that judged freshness by size and time would still answer 2 here.
    EXPECT_EQ(IniRead(QStringLiteral("S"), QStringLiteral("B"), QString()), QStringLiteral("3"));

    setStartMenu(startMenu);
    EXPECT_EQ(WinPath::toNative(IniFile()), inProfile);
    EXPECT_EQ(IniRead(QStringLiteral("S"), QStringLiteral("A"), QString()), QStringLiteral("1"));
    EXPECT_EQ(IniRead(QStringLiteral("S"), QStringLiteral("B"), QStringLiteral("none")), QStringLiteral("none"));
    // The same folder under another spelling: app\..\app resolves to app, so the file with B=3
    // must be found again.
    setAppPath(makeAppFolder() + QStringLiteral("\\..\\app"));
    setStartMenu(QStringLiteral("c:\\windows\\Start Menu"));
    EXPECT_EQ(IniRead(QStringLiteral("S"), QStringLiteral("B"), QString()), QStringLiteral("3"));
}

TEST_F(Settings, MissingStartMenuLeavesARelativeSettingsFolder)
{
    setAppPath(makeAppFolder());
    // Without the value the profile is empty, and what remains of the settings folder is its fixed
    // tail. It has no leading backslash, so it is a relative path and not one from a drive's root.
    ASSERT_TRUE(Registry::deleteValue(Registry::HKEY_CURRENT_USER, kShellFolders, QStringLiteral("Start Menu")));
    EXPECT_EQ(GetProfileFolder(), QString());
    EXPECT_EQ(GetPrivateFolder(), QString());
    EXPECT_EQ(GetIniFolder(), QStringLiteral("Application Data\\Tovrel"));
}

// The program folder looks like a property of each object but is one shared value. Setting it
// through cOptions shows in cArcInfo, and an object whose own value was never set overwrites it
// with an empty one.
TEST_F(Settings, AnUnsetProgramFolderOfOneObjectEmptiesItForAll)
{
    const QString app = makeAppFolder();
    cOptions options;
    options.setAppPath(app);
    EXPECT_EQ(cArcInfo().AppPath(), app);
    cQuenta qu;  // AppPath never set
    // Called for its side effect, hence the dropped result: asking for the path passes this
    // object's empty program folder on to the shared value.
    qu.GetIniPath();
    EXPECT_EQ(options.AppPath(), QString());
}

// --- Reading and writing keys --------------------------------------------------------------

TEST_F(Settings, ReadsCutLongValuesAndDefaultsLoseTrailingBlanks)
{
    writeIni("[Path]\r\nLong=" + QByteArray(1500, 'x') + "\r\n");
    // A read returns at most 1023 characters, the room a 1024-character buffer leaves beside its
    // terminating null, so 1500 are cut without an error. The lookup also shows that section and
    // key names ignore case.
    EXPECT_EQ(IniRead(QStringLiteral("path"), QStringLiteral("LONG"), QString()).size(), 1023);
    // The default goes through the same trimming as a value: "abc  " returns as "abc", and a
    // single blank becomes an empty string. A caller cannot use trailing blanks in a default as a
    // marker.
    EXPECT_EQ(IniRead(QStringLiteral("Path"), QStringLiteral("None"), QStringLiteral("abc  ")), QStringLiteral("abc"));
    EXPECT_EQ(IniRead(QStringLiteral("Path"), QStringLiteral("None"), QStringLiteral(" ")), QString());
}

// Inside a ReadOnce a key is read once; any profile write of this process (IniWrite, or a
// writer of its own over the same file) makes the next read go to the file again, and outside
// the scope every read does.
TEST_F(Settings, ReadOnceKeepsValuesUntilAWriteOrTheEndOfTheScope)
{
    const QString section = QStringLiteral("Path"), key = QStringLiteral("Projects");
    writeIni("[Path]\r\nProjects=C:\\A\r\n");
    {
        const ReadOnce once;
        EXPECT_EQ(IniRead(section, key, QString()), QStringLiteral("C:\\A"));
        writeIni("[Path]\r\nProjects=C:\\B\r\n");  // another program's edit
        // The edit to B went past the profile functions, so the value kept since the first read,
        // C:\A, still stands.
        EXPECT_EQ(IniRead(section, key, QString()), QStringLiteral("C:\\A"));
        EXPECT_EQ(IniRead(section, QStringLiteral("Other"), QStringLiteral("d")), QStringLiteral("d"));
        // A write drops what the scope has kept; otherwise the program would read back its own old
        // value, C:\A, after storing C:\C.
        IniWrite(section, key, QStringLiteral("C:\\C"));
        EXPECT_EQ(IniRead(section, key, QString()), QStringLiteral("C:\\C"));
        // Here the write does not pass through IniWrite, yet it must have the same effect, so the
        // kept values have to be tied to the profile layer and not to IniWrite alone.
        ASSERT_TRUE(Profile::WritePrivateProfileString(section, key, QStringLiteral("C:\\D"), IniFile()));
        {
            const ReadOnce inner;  // an inner scope shares the outer one's values
            EXPECT_EQ(IniRead(section, key, QString()), QStringLiteral("C:\\D"));
        }
        writeIni("[Path]\r\nProjects=C:\\E\r\n");
        // The inner scope has ended, but its end must not drop the values while the outer one
        // lives. D is still served although the file already says E.
        EXPECT_EQ(IniRead(section, key, QString()), QStringLiteral("C:\\D"));
    }
    EXPECT_EQ(IniRead(section, key, QString()), QStringLiteral("C:\\E"));
    writeIni("[Path]\r\nProjects=C:\\F\r\n");
    EXPECT_EQ(IniRead(section, key, QString()), QStringLiteral("C:\\F"));
}

TEST_F(Settings, WritesKeepTheRestOfTheFileByteForByte)
{
    // The byte C0, the comment and the blank line stand for content the program does not own. A
    // writer that parsed the file and wrote it out anew could lose or convert them.
    writeIni("; comment\r\n[View]\r\nFullScreen=1\r\nOther=\xc0\r\n\r\n[Path]\r\nWork=C:\\W\r\n");
    cMisc().setFullScreen(false);
    cPath().setApplications(QStringLiteral("C:\\Приложения"));
    // An existing key is replaced on its own line, while a new one goes to the end of its section:
    // Applications follows Work under [Path].
    EXPECT_EQ(iniBytes(), QByteArray("; comment\r\n[View]\r\nFullScreen=0\r\nOther=\xc0\r\n\r\n[Path]\r\nWork=C:\\W\r\n"
                                     "Applications=C:\\\xcf\xf0\xe8\xeb\xee\xe6\xe5\xed\xe8\xff\r\n"));
}

TEST_F(Settings, ARefusedWriteIsGivenUpAfterTheBoundedRetry)
{
    writeIni("[View]\r\nNum_prj=5\r\n");
    Files::SetAttr(IniFile(), Files::vbReadOnly);
    // The answer is queued before the write because the refusal opens a message box from inside
    // the setter.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не удалось сохранить настройки"));
    QElapsedTimer t;
    t.start();
    cMisc().setHistoryLen(20);
    // The retry on a refused write has to end by itself; five seconds is a generous upper bound
    // for a slow machine and not the expected time.
    EXPECT_LT(t.elapsed(), 5000);
    // The setter gives no result, so the refusal is visible in the file alone: history length is
    // still 5, not 20.
    EXPECT_EQ(cMisc().HistoryLen(), 5);
    Files::SetAttr(IniFile(), Files::vbNormal);
}

// A refused write answers false and says so once for a run of refusals; the file keeps what it
// held. On a real full disk where one can be made, and on a write-protected file.
TEST_F(Settings, RefusedWritesAreReportedOnceAndKeepTheFile)
{
    const QString folder = WinPath::toNative(GetIniFolder());
    // The small disk is placed over the settings folder before the loop, so both cases write their
    // file there when it could be made.
    SmallDisk disk(folder, 64);
    const struct {
        const char *what;
        bool full;  // the disk is full; else the file is write-protected
    } cases[] = {{"full disk", true}, {"write-protected file", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.full && !disk.available())
            continue;  // not root, or mounting refused: no small disk to fill
        writeIni("[View]\r\nNum_prj=5\r\n");
        // A successful write ends any earlier run of refusals. Without it, a refusal counted in an
        // earlier run could keep this case from showing its message.
        ASSERT_TRUE(IniWrite(QStringLiteral("View"), QStringLiteral("Num_prj"), QStringLiteral("5")));
        if (c.full)
            ASSERT_TRUE(disk.fill());
        else
            Files::SetAttr(IniFile(), Files::vbReadOnly);
        // The list of shown boxes is emptied for each case, so the count of one below belongs to
        // this case alone.
        TestEnv::boxes().clear();
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не удалось сохранить настройки"));
        EXPECT_FALSE(IniWrite(QStringLiteral("View"), QStringLiteral("Num_prj"), QStringLiteral("7")));
        // Another key but the same run of refusals: the write must again answer false, yet open no
        // second box. One queued answer therefore serves both writes.
        EXPECT_FALSE(IniWrite(QStringLiteral("View"), QStringLiteral("FullScreen"), QStringLiteral("1")));
        EXPECT_EQ(TestEnv::boxes().shown().size(), 1u);
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
        // A write that fails halfway must not leave a cut or empty file, which is the risk on a
        // full disk when a file is emptied before it is rewritten.
        EXPECT_EQ(iniBytes(), QByteArray("[View]\r\nNum_prj=5\r\n"));
        // Both obstacles are removed whichever case ran, so the write below shows that saving
        // recovers without a restart.
        disk.release();
        Files::SetAttr(IniFile(), Files::vbNormal);
        EXPECT_TRUE(IniWrite(QStringLiteral("View"), QStringLiteral("Num_prj"), QStringLiteral("7")));
        EXPECT_EQ(cMisc().HistoryLen(), 7);
    }
}

// --- The settings model --------------------------------------------------------------------

TEST_F(Settings, DefaultsWithoutASettingsFile)
{
    const cMisc misc;
    EXPECT_TRUE(misc.FullScreen());
    EXPECT_TRUE(misc.AutoSave());
    EXPECT_TRUE(misc.CalculateFolderSize());
    EXPECT_TRUE(misc.ExtractAllIcon());
    EXPECT_EQ(misc.HistoryLen(), 10);
    EXPECT_EQ(misc.ToolbarStyle(), 1);
    EXPECT_EQ(misc.PowerSupplyUnitType(), PowerSupplyUnitTypes::AT);
    const wOptions web;
    EXPECT_TRUE(web.WriteToIECacheForce());
    EXPECT_EQ(web.BrowserType(), BrowserTypes::brInternal);
    EXPECT_EQ(web.MailType(), MailTypes::mSystem);
    EXPECT_EQ(web.WebArcPath(), QString());
    const cPath path;
    // The numbered panels do not share one default: 1 and 4 start with *.*, whereas panel 3 has an
    // empty template.
    EXPECT_EQ(path.Templates(1), QStringLiteral("*.*"));
    EXPECT_EQ(path.Templates(4), QStringLiteral("*.*"));
    EXPECT_EQ(path.iPath(1), path.ProjectsRoot());
    EXPECT_EQ(path.iPath(4), QString());
    EXPECT_EQ(path.CurrentProject(), path.ProjectsRoot());
    EXPECT_EQ(path.Applications(),
              WinPath::profileFolder() + QStringLiteral("\\Application Data\\Tovrel\\Applications"));
    // Reading defaults must not create the settings file; the first write does that.
    EXPECT_FALSE(QFile::exists(WinPath::toNative(IniFile())));
}

TEST_F(Settings, PanelOneFallsBackToTheCurrentProject)
{
    writeIni("[Path]\r\nProjects=C:\\P\r\nCurrentProject=C:\\P\\X\r\n");
    // Panel one looks for Path1, then CurrentProject, then Projects. With the last two set it
    // gives C:\P\X, and with Projects alone C:\P.
    EXPECT_EQ(cPath().iPath(1), QStringLiteral("C:\\P\\X"));
    writeIni("[Path]\r\nProjects=C:\\P\r\n");
    EXPECT_EQ(cPath().iPath(1), QStringLiteral("C:\\P"));
    writeIni("[Path]\r\nPath1=C:\\Y\r\nRoot=C:\\R\r\nRoot4=C:\\R4\r\nTemplate4=*.txt\r\nWork=C:\\W\r\n");
    EXPECT_EQ(cPath().iPath(1), QStringLiteral("C:\\Y"));
    // Panel 4 takes its path from the key Work, not from a numbered one. Roots are irregular as
    // well: panel 1 reads Root without a number, panel 4 reads Root4.
    EXPECT_EQ(cPath().iPath(4), QStringLiteral("C:\\W"));
    EXPECT_EQ(cPath().Roots(1), QStringLiteral("C:\\R"));
    EXPECT_EQ(cPath().Roots(4), QStringLiteral("C:\\R4"));
    EXPECT_EQ(cPath().Templates(4), QStringLiteral("*.txt"));
    EXPECT_EQ(cPath().Roots(2), QString());
    EXPECT_EQ(cPath().Templates(3), QString());
    EXPECT_EQ(cPath().iPath(0), QString());
}

// One stored text and what two flags make of it. FullScreen compares the number as it stands with
// 1, while the other flag rounds first and asks for non-zero. So 0.6 is false for the first, but
// rounds to 1 and is true for the second; 0.4 rounds to 0 and is false for both.
struct FlagCase {
    const char *name;
    const char *value;
    bool flagOne;      // FullScreen
    bool flagNonZero;  // WritetoIECacheForce
};

// gtest finds this by the argument's namespace, so it has to stay beside FlagCase. Without it a
// failure would print the struct as raw bytes.
void PrintTo(const FlagCase &c, std::ostream *os)
{
    *os << c.name;
}

// Deriving from Settings keeps the resets around each value; the parameter interface adds nothing
// but GetParam.
class FlagConversions : public Settings, public testing::WithParamInterface<FlagCase> {};

TEST_P(FlagConversions, ReadAsTheKeyTableSays)
{
    const FlagCase &c = GetParam();
    writeIni(QByteArray("[View]\r\nFullScreen=") + c.value + "\r\n[Web]\r\nWritetoIECacheForce=" + c.value + "\r\n");
    EXPECT_EQ(cMisc().FullScreen(), c.flagOne);
    EXPECT_EQ(wOptions().WriteToIECacheForce(), c.flagNonZero);
}

// Test names may hold letters and digits, hence PointSix instead of 0.6. Text after a number is
// ignored, and text without a leading number counts as 0. An empty value also counts as 0: the key
// is present, so the default of true does not apply.
INSTANTIATE_TEST_SUITE_P(Values, FlagConversions,
                         testing::Values(FlagCase{"One", "1", true, true}, FlagCase{"Two", "2", false, true},
                                         FlagCase{"PointSix", "0.6", false, true},
                                         FlagCase{"PointFour", "0.4", false, false},
                                         FlagCase{"OnePointZero", "1.0", true, true},
                                         FlagCase{"OneWithText", " 1abc", true, true},
                                         FlagCase{"NotANumber", "x1", false, false},
                                         FlagCase{"Empty", "", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Settings, NumbersRoundHalfToEvenAndWriteAsDigits)
{
    writeIni("[View]\r\nNum_prj=2.5\r\nToolbarStyle=3.5\r\n[Service]\r\nATX=1\r\n[Web]\r\nbrowser=2\r\n");
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4. Ordinary rounding, as
    // qRound does it, would give 3 for the first.
    EXPECT_EQ(cMisc().HistoryLen(), 2);
    EXPECT_EQ(cMisc().ToolbarStyle(), 4);
    EXPECT_EQ(cMisc().PowerSupplyUnitType(), PowerSupplyUnitTypes::ATX);
    EXPECT_EQ(wOptions().BrowserType(), BrowserTypes::brOther);
    cMisc().setHistoryLen(-7);
    EXPECT_EQ(IniRead(QStringLiteral("View"), QStringLiteral("Num_prj"), QString()), QStringLiteral("-7"));
    wOptions().setBrowserType(BrowserTypes(9));  // stored without a range check
    EXPECT_EQ(IniRead(QStringLiteral("Web"), QStringLiteral("browser"), QString()), QStringLiteral("9"));
}

TEST_F(Settings, MailTypeIsInternalOnlyForOne)
{
    for (const char *v : {"2", "0", ""}) {
        writeIni(QByteArray("[Mail]\r\nUseInternal=") + v + "\r\n");
        EXPECT_EQ(wOptions().MailType(), MailTypes::mSystem) << v;
    }
    writeIni("[Mail]\r\nUseInternal=1\r\n");
    EXPECT_EQ(wOptions().MailType(), MailTypes::mInternal);
    // Unlike the browser type, which stores 9 as it is, the mail type is reduced to a yes or no on
    // writing: 5 is not mInternal, so 0 is stored.
    wOptions().setMailType(MailTypes(5));
    EXPECT_EQ(IniRead(QStringLiteral("Mail"), QStringLiteral("UseInternal"), QString()), QStringLiteral("0"));
    wOptions().setMailType(MailTypes::mInternal);
    EXPECT_EQ(IniRead(QStringLiteral("Mail"), QStringLiteral("UseInternal"), QString()), QStringLiteral("1"));
}

TEST_F(Settings, UserCommandsReadTheirNumberedSection)
{
    // The file is read in the ANSI code page, so the UTF-16 text has to be converted before its
    // bytes are written; UTF-8 bytes would come back as other letters.
    writeIni(CodePage::toAnsi(QStringLiteral("[UserCommand3]\r\nCaption=Третья\r\nCommand=C:\\t.exe\r\n"
                                             "[UserCommand0]\r\nCaption=Zero\r\n")));
    const cUserCommand third = cOptions().UserCommands(3);
    EXPECT_EQ(third.Index(), 3);
    EXPECT_EQ(third.Caption(), QStringLiteral("Третья"));
    EXPECT_EQ(third.Command(), QStringLiteral("C:\\t.exe"));
    // A command starts with index 0, so a fresh object already reads the section UserCommand0.
    EXPECT_EQ(cUserCommand().Caption(), QStringLiteral("Zero"));
    cUserCommand c;
    // The index has to be set before the caption, because it names the section the setter writes
    // to. In the other order the caption would replace that of UserCommand0.
    c.setIndex(7);
    c.setCaption(QStringLiteral("Семь"));
    EXPECT_EQ(cOptions().UserCommands(7).Caption(), QStringLiteral("Семь"));
}

// Each cOptions() is a new temporary, gone at the end of its statement. A value that the next one
// sees must have gone through the settings file.
TEST_F(Settings, AWriteIsSeenByAnotherObject)
{
    cOptions().WebOptions().setOtherBrowserPath(QStringLiteral("C:\\usr\\bin\\firefox"));
    EXPECT_EQ(cOptions().WebOptions().OtherBrowserPath(), QStringLiteral("C:\\usr\\bin\\firefox"));
    cOptions().Path().setArchiveProjectsRoot(QStringLiteral("C:\\Архив"));
    EXPECT_EQ(cOptions().Path().ArchiveProjectsRoot(), QStringLiteral("C:\\Архив"));
    cOptions().MiscOptions().setAutoSave(false);
    EXPECT_FALSE(cOptions().MiscOptions().AutoSave());
    EXPECT_EQ(IniRead(QStringLiteral("View"), QStringLiteral("Auto_s"), QString()), QStringLiteral("0"));
}

TEST_F(Settings, ChangeDlgAnswersWhatTheDialogSays)
{
    // Answers are used in the order queued. The first dialog returns Result 1; the second returns
    // no Result, which ChangeDlg reports as -1.
    TestEnv::boxes().answerDialog(QStringLiteral("frmOptions"), {{QStringLiteral("Result"), 1}});
    TestEnv::boxes().answerDialog(QStringLiteral("frmOptions"), {});
    EXPECT_EQ(cOptions().ChangeDlg(2, cOptions::vbModal), 1);
    EXPECT_EQ(cOptions().ChangeDlg(), -1);
    // ASSERT and not EXPECT, since the next line indexes the list and would read past its end if
    // no dialog had been shown.
    ASSERT_EQ(TestEnv::boxes().shown().size(), 2u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].arguments.value(QStringLiteral("Tab")).toInt(), 2);
}

// --- Archiver settings ---------------------------------------------------------------------

TEST_F(Settings, ArchiverDefaultsFollowTheKind)
{
    setAppPath(makeAppFolder());
    cArcInfo arc;
    EXPECT_EQ(arc.ArcType(), Archive::zip);
    EXPECT_EQ(arc.packKeys(), QStringLiteral("-u"));
    // The two sets of unpack keys differ by -j, which makes unzip drop the folders stored in the
    // archive; the full path set leaves it out.
    EXPECT_EQ(arc.UnpackKeys(), QStringLiteral("-u -j"));
    EXPECT_EQ(arc.UnpackKeysFullPath(), QStringLiteral("-u"));
    EXPECT_EQ(arc.sfxKey(), QStringLiteral("-A"));
    EXPECT_EQ(arc.delKey(), QStringLiteral("-d"));
    EXPECT_EQ(arc.ListDelimPack(), QString());
    EXPECT_EQ(arc.ListDelimUnPack(), QString());
    // The kind is changed on the same object: defaults are chosen at each read, so nothing from
    // zip may linger. An empty key string means that the kind has no such operation here.
    arc.setArcType(Archive::cab);
    EXPECT_EQ(arc.packKeys(), QStringLiteral("-c -z"));
    EXPECT_EQ(arc.UnpackKeysFullPath(), QStringLiteral("-x"));  // gcab extracts with folders
    EXPECT_EQ(arc.sfxKey(), QString());
    EXPECT_EQ(arc.delKey(), QString());
    arc.setArcType(Archive::arj);
    EXPECT_EQ(arc.UnpackKeys(), QStringLiteral("e -u -y"));
    EXPECT_EQ(arc.UnpackKeysFullPath(), QStringLiteral("x -u -y"));
    EXPECT_EQ(arc.sfxKey(), QString());
}

TEST_F(Settings, ArchiverProgramsComeFromTheProgramFolderOrTheSystem)
{
    const QString app = makeAppFolder();
    setAppPath(app);
    cArcInfo arc;
    // Shipped in the program folder: the program folder's copy.
    TestEnv::writeFile(QStringLiteral("app/zip"), "#!/bin/sh\n");
    EXPECT_EQ(arc.packPath(), app + QStringLiteral("\\zip"));
    // Not shipped: where the system keeps it, or the program folder's name when it has none.
    const QString unzip = QStandardPaths::findExecutable(QStringLiteral("unzip"));
    // The expected value depends on the machine, so the test makes the same search of the system
    // path itself. It holds whether or not unzip is installed.
    EXPECT_EQ(arc.UnpackPath(), unzip.isEmpty() ? app + QStringLiteral("\\unzip") : WinPath::fromNative(unzip));
    arc.setArcType(Archive::rar);
    const QString unrar = QStandardPaths::findExecutable(QStringLiteral("unrar-free"));
    EXPECT_EQ(arc.UnpackPath(), unrar.isEmpty() ? app + QStringLiteral("\\unrar-free") : WinPath::fromNative(unrar));
    // A stored path is read as it stands.
    writeIni("[Arc]\r\nRarUnPackPath=unrar.exe\r\n");
    // A stored name is neither joined to the program folder nor searched for, even when it has no
    // folder part.
    EXPECT_EQ(arc.UnpackPath(), QStringLiteral("unrar.exe"));
}

TEST_F(Settings, ArchiverKeysArePrefixedAndCaseInsensitive)
{
    writeIni("[Arc]\r\nRarUnpackKeysFullPath=x -o+\r\nZipPackKeys=-r\r\n");
    cArcInfo arc;
    arc.setArcType(Archive::rar);
    EXPECT_EQ(arc.UnpackKeysFullPath(), QStringLiteral("x -o+"));
    // The kind is the prefix of the key name: for rar this writes RarPackKeys and leaves
    // ZipPackKeys alone.
    arc.setpackKeys(QStringLiteral("a -m5"));
    EXPECT_EQ(iniBytes(), QByteArray("[Arc]\r\nRarUnpackKeysFullPath=x -o+\r\nZipPackKeys=-r\r\nRarPackKeys=a -m5\r\n"));
    // The kind belongs to the object and is not stored: a new cArcInfo starts with zip and reads
    // -r.
    EXPECT_EQ(cArcInfo().packKeys(), QStringLiteral("-r"));

    // A kind outside the known ones has no prefix. Reads give empty strings and the write below is
    // dropped, so no key without a prefix ends up in the file.
    arc.setArcType(Archive(7));
    EXPECT_EQ(arc.packKeys(), QString());
    EXPECT_EQ(arc.packPath(), QString());
    arc.setdelKey(QStringLiteral("zzz"));
    EXPECT_EQ(iniBytes(), QByteArray("[Arc]\r\nRarUnpackKeysFullPath=x -o+\r\nZipPackKeys=-r\r\nRarPackKeys=a -m5\r\n"));
}

// --- Program helpers -----------------------------------------------------------------------

TEST_F(Settings, SlashesDriveColonsAndProgramPaths)
{
    // An empty path stays empty; a slash added to it would turn "no folder" into the root of the
    // drive.
    EXPECT_EQ(AddSlash(QString()), QString());
    EXPECT_EQ(AddSlash(QStringLiteral("C:\\")), QStringLiteral("C:\\"));
    EXPECT_EQ(AddSlash(QStringLiteral("C:\\a")), QStringLiteral("C:\\a\\"));
    // Text shorter than two characters counts as having a drive colon. That is why AppRelativePath
    // below returns an empty name and "z" unchanged instead of joining them to the program folder.
    EXPECT_TRUE(HasDriveColon(QString()));
    EXPECT_TRUE(HasDriveColon(QStringLiteral("z")));
    EXPECT_TRUE(HasDriveColon(QStringLiteral("D:\\zip.exe")));
    EXPECT_FALSE(HasDriveColon(QStringLiteral("zip.exe")));

    const QString app = makeAppFolder();
    // The last argument picks the direction: -1 joins a bare name to the program folder, 0 takes
    // the folder off again, and 3, which is neither, gives an empty string.
    EXPECT_EQ(AppRelativePath(QStringLiteral("zip.exe"), app, -1), app + QStringLiteral("\\zip.exe"));
    EXPECT_EQ(AppRelativePath(QString(), app, -1), QString());
    EXPECT_EQ(AppRelativePath(QStringLiteral("z"), app, -1), QStringLiteral("z"));
    EXPECT_EQ(AppRelativePath(QStringLiteral("D:\\zip.exe"), app, -1), QStringLiteral("D:\\zip.exe"));

    TestEnv::writeFile(QStringLiteral("app/zip.exe"), "x");
    TestEnv::writeFile(QStringLiteral("app/sub/rar.exe"), "x");
    // The folder is taken off for an existing file directly in the program folder. A file in a
    // subfolder or a missing one keeps its full path, so the files above have to be created first.
    EXPECT_EQ(AppRelativePath(app + QStringLiteral("\\zip.exe"), app, 0), QStringLiteral("zip.exe"));
    EXPECT_EQ(AppRelativePath(app + QStringLiteral("\\sub\\rar.exe"), app, 0), app + QStringLiteral("\\sub\\rar.exe"));
    EXPECT_EQ(AppRelativePath(app + QStringLiteral("\\none.exe"), app, 0), app + QStringLiteral("\\none.exe"));
    EXPECT_EQ(AppRelativePath(app + QStringLiteral("\\zip.exe"), app, 3), QString());
}

TEST_F(Settings, RegistryStringsAreReadOnlyAsPlainStrings)
{
    const QString key = QStringLiteral("Software\\Test");
    Registry::setString(Registry::HKEY_CURRENT_USER, key, QStringLiteral("sz"), QStringLiteral("value"));
    Registry::setString(Registry::HKEY_CURRENT_USER, key, QStringLiteral("ex"), QStringLiteral("%TEMP%"),
                        Registry::REG_EXPAND_SZ);
    Registry::setDword(Registry::HKEY_CURRENT_USER, key, QStringLiteral("dw"), 5);
    EXPECT_EQ(RegReadString(Registry::HKEY_CURRENT_USER, key, QStringLiteral("sz")), QStringLiteral("value"));
    // An expandable string is refused and not expanded. It gives the same empty result as a
    // number, a missing value or a missing key, so a caller cannot tell these apart.
    EXPECT_EQ(RegReadString(Registry::HKEY_CURRENT_USER, key, QStringLiteral("ex")), QString());
    EXPECT_EQ(RegReadString(Registry::HKEY_CURRENT_USER, key, QStringLiteral("dw")), QString());
    EXPECT_EQ(RegReadString(Registry::HKEY_CURRENT_USER, key, QStringLiteral("none")), QString());
    EXPECT_EQ(RegReadString(Registry::HKEY_CURRENT_USER, QStringLiteral("Software\\None"), QStringLiteral("sz")), QString());
}

TEST_F(Settings, DefaultMailClient)
{
    const quint32 hkcr = Registry::HKEY_CLASSES_ROOT;
    const quint32 hklm = Registry::HKEY_LOCAL_MACHINE;
    QString command, iconFile, client;
    // A value no lookup here produces, so that a later check can tell "left alone" from "set to
    // 0".
    qint32 index = 77;

    // The seeded profile sets no mail client.
    command = QStringLiteral("kept");
    // On failure the output arguments stay as they were; the caller's command must not be emptied.
    EXPECT_FALSE(GetDefaultMailClient(command, iconFile, index, client));
    EXPECT_EQ(command, QStringLiteral("kept"));

    // An unquoted program with arguments, no icon key, no client.
    Registry::setString(hkcr, QStringLiteral("mailto\\shell\\open\\command"), QString(), QStringLiteral("xdg-email \"%1\""));
    ASSERT_TRUE(GetDefaultMailClient(command, iconFile, index, client));
    EXPECT_EQ(command, QStringLiteral("xdg-email \"%1\""));
    // With no icon key the program itself serves as the icon file: the first word of an unquoted
    // command. The index is then left alone, which is why 77 survives.
    EXPECT_EQ(iconFile, QStringLiteral("xdg-email"));
    EXPECT_EQ(index, 77);
    EXPECT_EQ(client, QString());

    Registry::setString(hkcr, QStringLiteral("mailto\\shell\\open\\command"), QString(),
                        QStringLiteral("\"C:\\Mail Dir\\mail.exe\" -compose %1"));
    // The untidy value is deliberate. Blanks and quotes are taken off, %windir% is expanded, and
    // the number after the comma becomes the index, -2.
    Registry::setString(hkcr, QStringLiteral("mailto\\DefaultIcon"), QString(), QStringLiteral(" \"%windir%\\m.exe\" ,-2"));
    ASSERT_TRUE(GetDefaultMailClient(command, iconFile, index, client));
    EXPECT_EQ(iconFile, QStringLiteral("C:\\Windows\\m.exe"));
    EXPECT_EQ(index, -2);
    EXPECT_EQ(command, QStringLiteral("\"C:\\Mail Dir\\mail.exe\" -compose %1"));

    Registry::setString(hkcr, QStringLiteral("mailto\\DefaultIcon"), QString(), QStringLiteral("%windir%\\m.ico"));
    ASSERT_TRUE(GetDefaultMailClient(command, iconFile, index, client));
    EXPECT_EQ(iconFile, QStringLiteral("C:\\Windows\\m.ico"));
    // An icon entry without a number sets the index to 0; the -2 of the call before must not
    // remain.
    EXPECT_EQ(index, 0);

    Registry::deleteKey(hkcr, QStringLiteral("mailto\\DefaultIcon"));
    ASSERT_TRUE(GetDefaultMailClient(command, iconFile, index, client));
    // With the icon key gone the program is used again. Its quotes mark where it ends, so the
    // blank in "Mail Dir" does not cut the path.
    EXPECT_EQ(iconFile, QStringLiteral("C:\\Mail Dir\\mail.exe"));

    Registry::setString(hklm, QStringLiteral("SOFTWARE\\Clients\\mail"), QString(), QStringLiteral("Почта"));
    Registry::setString(hklm, QStringLiteral("SOFTWARE\\Clients\\mail\\Почта\\shell\\open\\command"), QString(),
                        QStringLiteral("%windir%\\post.exe"));
    // The command registered for the named client takes precedence over the one for mailto, and it
    // is expanded as well.
    ASSERT_TRUE(GetDefaultMailClient(command, iconFile, index, client));
    EXPECT_EQ(client, QStringLiteral("Почта"));
    EXPECT_EQ(command, QStringLiteral("C:\\Windows\\post.exe"));

    Registry::deleteValue(hkcr, QStringLiteral("mailto\\shell\\open\\command"), QString());
    command = QStringLiteral("kept");
    // The mailto command decides whether there is a mail client at all. Once it is gone the answer
    // is false, although the client's own command is still registered.
    EXPECT_FALSE(GetDefaultMailClient(command, iconFile, index, client));
    EXPECT_EQ(command, QStringLiteral("kept"));
}

TEST_F(Settings, ProgramForAnExtension)
{
    const quint32 hkcr = Registry::HKEY_CLASSES_ROOT;
    Registry::setString(hkcr, QStringLiteral(".txt"), QString(), QStringLiteral("txtfile"));
    Registry::setString(hkcr, QStringLiteral("txtfile\\shell\\Open\\command"), QString(),
                        QStringLiteral("\"C:\\Program Files\\Ed\\ed.EXE\" \"%1\" /x"));
    // The extension is passed without its dot and in capitals, yet finds .txt. The result is the
    // program alone, without quotes and arguments and with its own letter case kept.
    EXPECT_EQ(GetProgramForExt(QStringLiteral("TXT")), QStringLiteral("C:\\Program Files\\Ed\\ed.EXE"));
    Registry::setString(hkcr, QStringLiteral(".sh"), QString(), QStringLiteral("shfile"));
    Registry::setString(hkcr, QStringLiteral("shfile\\shell\\Open\\command"), QString(), QStringLiteral("/bin/sh %1"));
    // The class and its command exist, but /bin/sh %1 yields no program; the result is the same
    // empty string as for an unknown extension.
    EXPECT_EQ(GetProgramForExt(QStringLiteral("sh")), QString());
    EXPECT_EQ(GetProgramForExt(QStringLiteral("none")), QString());
}

TEST_F(Settings, TheSystemsBrowserIsTheShellsOwnAndCurrent)
{
    EXPECT_EQ(GetIEPath(), QStringLiteral("C:\\Program files\\Internet Explorer\\iexplore.exe"));
    EXPECT_FALSE(IsOldIE());
}

} // namespace

namespace {

TEST_F(Settings, RunAndWaitWaitsForTheProgramAndAlwaysAnswersTrue)
{
    auto owned = std::make_unique<Proc::RecordingRunner>();
    // Ownership passes to setRunner below, so this plain pointer is the test's way to reach the
    // recorder. It stays valid while the recorder is installed.
    Proc::RecordingRunner *rec = owned.get();
    rec->onPath << QStringLiteral("unzip") << QStringLiteral("broken");
    // The program reports itself as running for some polls, so RunAndWait has to go through its
    // waiting loop instead of finding the program finished at once.
    rec->pollsUntilFinished = 3;
    rec->failing << QStringLiteral("broken");
    auto previous = Proc::setRunner(std::move(owned));
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("work")));

    EXPECT_TRUE(RunAndWait(QStringLiteral("unzip -o \"a b.zip\""), folder, Proc::SW_SHOWMINIMIZED));
    ASSERT_EQ(rec->requests.size(), 1u);
    // Quotes group an argument and are not part of it: "a b.zip" arrives as one entry without
    // them.
    EXPECT_EQ(rec->requests[0].arguments, (QStringList{QStringLiteral("-o"), QStringLiteral("a b.zip")}));
    EXPECT_EQ(rec->requests[0].workingFolder, TestEnv::home() + QStringLiteral("/work"));
    EXPECT_EQ(rec->requests[0].show, int(Proc::SW_SHOWMINIMIZED));
    // A detached process could not be waited for, so the request must not ask for one.
    EXPECT_FALSE(rec->requests[0].detached);

    // True does not mean success: a program that fails and one that cannot be found both give it.
    // A caller that needs the outcome has to check the program's results itself.
    EXPECT_TRUE(RunAndWait(QStringLiteral("broken"), folder, Proc::SW_SHOWNORMAL));
    EXPECT_TRUE(RunAndWait(QStringLiteral("no-such-program-anywhere"), folder, Proc::SW_SHOWNORMAL));
    // The earlier runner goes back for the tests that follow. The recorder handed back here is
    // destroyed with the unused result, so rec must not be used after this line.
    Proc::setRunner(std::move(previous));
}

} // namespace
