// The build installed into a temporary prefix (the build tree left as it is) and each program
// started from that prefix on a fresh home: the shell loads its HTML engine (a pack window) and
// its browser module (the help pages) from the prefix and nothing from the build tree; F1 in its
// main window, works editor and new-project chooser shows their help pages in its browser;
// Email's F1 gives its page to the desktop's browser; Sorvik shows its window; an ordinary user
// runs the shell the same way, its settings in the home; without the help folder F1 says the help
// is missing. The desktop entries validate, their icons and programs are installed, the bus's
// service file names the installed Sorvik, and scripts/dev.sh uninstall removes what was installed.

#include "Perivo/Perivo.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/main/tests/ShellProgramFixture.h"
#include "Tovrel/panels/Works.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QMap>
#include <QThread>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

using ProgramRun::waitFor;
using ShellProgramFixture::listsAll;
using ShellProgramFixture::mapsOf;
using ShellProgramFixture::rowsOf;

// One installation for every case, outside the cases' own homes.
class Installed : public testing::Test {
protected:
    // Runs once before the first case. The output of a failed install is kept in s_failure, and
    // SetUp turns it into a failure of each case, so no case goes on to start programs from a
    // half-made prefix.
    static void SetUpTestSuite()
    {
        // The X's are replaced by random letters, so two test runs at once do not share a prefix.
        // The folder lives as long as this object.
        s_folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tovrel-install-XXXXXX"));
        s_prefix = s_folder->path() + QStringLiteral("/usr");
        QProcess p;
        // cmake writes its errors to the error channel; merged, they come out of the one readAll
        // below.
        p.setProcessChannelMode(QProcess::MergedChannels);
        // --prefix overrides the prefix the build was configured with, for this install only.
        p.start(QStringLiteral(TOVREL_CMAKE), {QStringLiteral("--install"), QStringLiteral(TOVREL_BINARY_DIR),
                                               QStringLiteral("--prefix"), s_prefix, QStringLiteral("--strip")});
        // The limit is four minutes. The exit code means something only after a normal exit, so
        // the exit status is asked first.
        if (!p.waitForFinished(240000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            s_failure = QString::fromUtf8(p.readAll());
    }
    static void TearDownTestSuite()
    {
        // Deleting the object removes the folder with the whole installation in it; no path made
        // from s_prefix is good after this.
        delete s_folder;
        s_folder = nullptr;
    }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the case's body.
        ASSERT_TRUE(s_failure.isEmpty()) << s_failure.toStdString();
        m_prefix = s_prefix;
    }

    // Joins a prefix-relative install folder and a path: with "bin" and "Tovrel" under /tmp/x/usr
    // it gives /tmp/x/usr/bin/Tovrel.
    QString under(const char *dir, const QString &path) const
    {
        return m_prefix + u'/' + QLatin1String(dir) + u'/' + path;
    }
    QString program(const QString &name) const { return under(TOVREL_INSTALL_BINDIR, name); }

    // Whether a process runs the installed program and maps nothing of the build tree.
    testing::AssertionResult fromThePrefix(qint64 pid) const
    {
        // The kernel's link to the running executable, already absolute. The slash added to the
        // prefix below keeps a neighbour such as /tmp/x/usr2 from passing as the prefix.
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (!exe.startsWith(m_prefix + u'/'))
            return testing::AssertionFailure() << "runs " << exe.toStdString();
        // Only what is mapped at this moment counts, so a case calls this after the modules it
        // cares about are loaded. The slash after the build folder keeps a sibling folder with a
        // longer name from matching.
        const QByteArray maps = mapsOf(pid);
        if (maps.contains(QByteArray(TOVREL_BINARY_DIR) + '/'))
            return testing::AssertionFailure() << "maps a file of the build tree";
        return testing::AssertionSuccess();
    }

    QString m_prefix;
    static inline QTemporaryDir *s_folder = nullptr;
    static inline QString s_prefix, s_failure;
};

// Sends a key to the window with the given title: it waits for the window, gives it the focus and
// then types. The focus is set on each call, since a browser window opened by an earlier step may
// have taken it.
testing::AssertionResult key(const ProgramRun::Run &run, const QString &window, const QString &keys)
{
    // A window just made may be listed a moment before it is mapped.
    QString id;
    // The lambda assigns id as it polls, so id holds the last answer afterwards and is still empty
    // when ten seconds pass without a window.
    waitFor([&] { return !(id = run.visibleWindow(window)).isEmpty(); }, 10000);
    if (id.isEmpty())
        return testing::AssertionFailure() << "not on the screen: " << window.toStdString() << " in "
                                           << run.windowTitles().toStdString();
    run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    // --sync waits for the X server's focus change; the pause leaves the program time to handle
    // the event before the key arrives.
    QThread::msleep(200);
    if (!run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("150"), keys}))
        return testing::AssertionFailure() << "xdotool key " << keys.toStdString();
    return testing::AssertionSuccess();
}

// Clicks an item of the running shell. The shell itself is asked where the item is, so the cases
// hold no coordinates that would change with fonts or layout.
testing::AssertionResult clickAt(const ProgramRun::Run &run, const QString &question, int clicks = 1)
{
    QString point;
    // An answer counts only when it has a space, as in "412 96"; until then the question is
    // repeated. This also guarantees that the split below gives both an x and a y.
    if (!waitFor([&] { return ShellInstance::ask(question, point, 2000) && point.contains(u' '); }, 30000))
        return testing::AssertionFailure() << "no point for " << question.toStdString();
    const QStringList xy = point.split(u' ');
    run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), xy.at(0), xy.at(1)});
    QThread::msleep(200);
    // The last argument is the left mouse button. With clicks = 2 the presses come 80 ms apart,
    // close enough to be taken as a double click.
    if (!run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(clicks),
                                                    QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}))
        return testing::AssertionFailure() << "xdotool failed at " << point.toStdString();
    return testing::AssertionSuccess();
}

testing::AssertionResult opens(const ProgramRun::Run &run, const QString &caption)
{
    if (!waitFor([&] { return !run.visibleWindow(caption).isEmpty(); }, 30000))
        return testing::AssertionFailure() << "no window " << caption.toStdString() << " in " << run.windowTitles().toStdString();
    return testing::AssertionSuccess();
}

// Waits twice as long as opens does, because the first help page of a run also needs the browser
// module loaded.
testing::AssertionResult showsPage(const ProgramRun::Run &run, const QString &title)
{
    if (!waitFor([&] { return run.windowShown(title); }, 60000))
        return testing::AssertionFailure() << "no page " << title.toStdString() << " in " << run.windowTitles().toStdString();
    return testing::AssertionSuccess();
}

// The projects' root with the current project Дом: a file, a work and a pack of letters in it.
void writeHome()
{
    // The shell's settings and work lists hold paths in Windows form, so the native folder is
    // converted once here and the project path is built from it with a backslash.
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan\n");
    const QString project = root + QStringLiteral("\\Дом");
    WorkEntry work;
    work.Name = QStringLiteral("Тексты");
    work.Paths = {project + QStringLiteral("\\Тексты")};
    work.Template = QStringLiteral("*.*");
    Works::WorksAppend(project, {work});
    // The paths hold Cyrillic letters, so the whole text is converted to the ANSI code page before
    // it is written. The file must be in place before a program starts, and so each case calls
    // writeHome first.
    TestEnv::writeFile(QStringLiteral(".config/Tovrel/Tovrel.ini"),
                       CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") +
                                        project + QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n"
                                                                 "[MainWindow]\r\nView=3\r\n")));
    const QByteArray msg = "From: Ivan <ivan@example.ru>\r\nTo: me@example.ru\r\nSubject: plan\r\n"
                           "Content-Type: text/html; charset=utf-8\r\n\r\n<p>План дома</p>\r\n";
    // ASSERT_TRUE needs a function returning void and leaves only writeHome: the calling case goes
    // on with the failure recorded.
    ASSERT_TRUE(ShellProgramFixture::packOfProject(QStringLiteral("Договоры"), QStringLiteral("Дом"), msg));
}

// One shell process goes through all the steps, so their order matters: each dialog is closed
// before the next step needs the main window, and the mapping check comes last, when both modules
// are loaded.
TEST_F(Installed, TheShellRunsFromThePrefixWithItsModulesAndItsHelpPages)
{
    if (const QString tool = ProgramRun::missingXTool(); !tool.isEmpty())
        GTEST_SKIP() << "no " << tool.toStdString();
    writeHome();
    ProgramRun::Run run;
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, program(QStringLiteral("Tovrel"))));
    const qint64 pid = run.programPid();
    ASSERT_GT(pid, 0);
    // Panel 1 must list the current project before any key is sent; the pack found here is the one
    // double-clicked at the end.
    ASSERT_TRUE(listsAll(1, {QStringLiteral("Договоры"), QStringLiteral("план")})) << rowsOf(1).join(u'|').toStdString();
    QString caption;
    ASSERT_TRUE(ShellInstance::ask(QStringLiteral("caption"), caption, 5000));
    // The answer's fields are separated by tabs and the first is the window's title, by which the
    // key and raise steps find the main window.
    const QString main = caption.section(u'\t', 0, 0);

    // F1 in the main window: the browser module of the prefix shows the first help page.
    ASSERT_TRUE(key(run, main, QStringLiteral("F1")));
    EXPECT_TRUE(showsPage(run, QStringLiteral("Основные понятия — Справка Tovrel")));
    // Looked for after the page is shown, when the module must already be loaded. The maps give
    // full paths, so a copy of the module loaded from elsewhere would not match.
    const QByteArray browser = (under(TOVREL_INSTALL_LIBDIR, QStringLiteral("tovrel/libTovrelBrowserEngine.so"))).toUtf8();
    EXPECT_TRUE(mapsOf(pid).contains(browser));

    // F1 in the new-project chooser (Ctrl+N) and in the works editor (menu "Рабочие каталоги").
    ASSERT_TRUE(key(run, main, QStringLiteral("ctrl+n")));
    ASSERT_TRUE(opens(run, QStringLiteral("Выбор типа проекта")));
    ASSERT_TRUE(key(run, QStringLiteral("Выбор типа проекта"), QStringLiteral("F1")));
    // A title other than the first page's: it shows that F1 follows the window that has the focus.
    EXPECT_TRUE(showsPage(run, QStringLiteral("Новый проект — Справка Tovrel")));
    ASSERT_TRUE(key(run, QStringLiteral("Выбор типа проекта"), QStringLiteral("Escape")));
    // The chooser has to be gone before the main window's menu is clicked.
    ASSERT_TRUE(waitFor([&] { return run.visibleWindow(QStringLiteral("Выбор типа проекта")).isEmpty(); }, 30000));

    // The help pages' maximised browser window lies over the main window: it comes up first.
    run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowraise"), run.visibleWindow(main)});
    // The first click opens the menu, the second picks its item. clickAt repeats its question
    // until it gets a point, so a menu still opening is waited for.
    ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem mnuWorks")));
    ASSERT_TRUE(clickAt(run, QStringLiteral("menuitem mnuWorksEdit")));
    ASSERT_TRUE(opens(run, QStringLiteral("Рабочие каталоги")));
    ASSERT_TRUE(key(run, QStringLiteral("Рабочие каталоги"), QStringLiteral("F1")));
    EXPECT_TRUE(showsPage(run, QStringLiteral("Рабочие каталоги — Справка Tovrel")));
    ASSERT_TRUE(key(run, QStringLiteral("Рабочие каталоги"), QStringLiteral("Escape")));
    ASSERT_TRUE(waitFor([&] { return run.visibleWindow(QStringLiteral("Рабочие каталоги")).isEmpty(); }, 30000));

    // A double-clicked pack opens its window, whose report loads the HTML engine of the prefix.
    ASSERT_TRUE(clickAt(run, QStringLiteral("rect 1 Договоры"), 2));
    const QByteArray engine = (under(TOVREL_INSTALL_LIBDIR, QStringLiteral("tovrel/libTovrelHtmlEngine.so"))).toUtf8();
    // The maps are read anew on each poll, since the engine is loaded some time after the double
    // click.
    EXPECT_TRUE(waitFor([&] { return mapsOf(pid).contains(engine); }, 30000)) << run.windowTitles().toStdString();
    EXPECT_TRUE(fromThePrefix(pid));
    EXPECT_EQ(run.process().state(), QProcess::Running) << run.output().toStdString();

    // The shell is asked to quit, not stopped from outside, so its own way of closing is tried
    // too.
    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    EXPECT_TRUE(run.process().waitForFinished(30000));
}

TEST_F(Installed, EmailGivesItsHelpPageToTheDesktopsBrowserAndSorvikShowsItsWindow)
{
    if (const QString tool = ProgramRun::missingXTool(); !tool.isEmpty())
        GTEST_SKIP() << "no " << tool.toStdString();
    writeHome();
    // The desktop's browser writes down what it was given.
    const QString opened = TestEnv::home() + QStringLiteral("/opened.txt");
    const QString opener = TestEnv::writeFile(QStringLiteral("desktop/xdg-open"),
                                              "#!/bin/sh\nprintf '%s\\n' \"$1\" >>\"$HOME/opened.txt\"\n");
    // Without the execute right a search of PATH would pass over the script.
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
    // The script's folder goes before the rest of PATH, so its xdg-open is found before the
    // system's.
    extra.insert(QStringLiteral("PATH"), QFileInfo(opener).path() + u':' + qEnvironmentVariable("PATH"));

    ProgramRun::Run email;
    ASSERT_TRUE(email.start(program(QStringLiteral("Email")), {}, extra));
    // Ends as soon as the program ends too, so a crash at start does not cost the full 90 seconds;
    // the next line tells the two outcomes apart.
    ASSERT_TRUE(waitFor([&] { return email.readyLines().size() >= 2 || email.process().state() != QProcess::Running; }, 90000));
    ASSERT_GE(email.readyLines().size(), 2) << email.output().toStdString();
    const qint64 pid = email.readyLines().at(0).toLongLong();
    EXPECT_TRUE(fromThePrefix(pid));
    ASSERT_TRUE(key(email, QStringLiteral("Почта"), QStringLiteral("F1")));
    // A file not yet made has size 0, so this waits both for the file and for its content.
    ASSERT_TRUE(waitFor([&] { return QFile(opened).size() > 0; }, 30000)) << email.output().toStdString();
    const QString address = QString::fromUtf8(TestEnv::readFile(opened)).section(u'\n', 0, 0);
    // Gives an empty path for an address that is not a file URL, and then the comparison below
    // fails.
    const QString page = QUrl(address).toLocalFile();
    EXPECT_EQ(page, under(TOVREL_INSTALL_DATADIR, QStringLiteral("tovrel/help/Perivo/index.htm"))) << address.toStdString();
    const QString html = QString::fromUtf8(TestEnv::readFile(page));
    EXPECT_EQ(QRegularExpression(QStringLiteral("<title>(.*)</title>")).match(html).captured(1),
              QStringLiteral("Почта — Справка почты"));
    email.stop();
    // Sorvik writes its own ready and display files.
    QFile::remove(email.readyFile());
    // Left in place, Email's two lines would satisfy the wait below at once, with Email's process
    // and title.
    QFile::remove(email.displayFile());

    ProgramRun::Run sorvik;
    // Without a command line: any content of it starts Sorvik without a window.
    ASSERT_TRUE(sorvik.start(program(QStringLiteral("Sorvik")), {}));
    ASSERT_TRUE(waitFor([&] { return sorvik.readyLines().size() >= 2 || sorvik.process().state() != QProcess::Running; }, 60000))
        << sorvik.output().toStdString();
    ASSERT_GE(sorvik.readyLines().size(), 2) << sorvik.output().toStdString();
    // The second ready line is the title of the window that has to be on the screen.
    EXPECT_TRUE(sorvik.windowShown(sorvik.readyLines().at(1)));
    EXPECT_TRUE(fromThePrefix(sorvik.programPid()));
    sorvik.stop();
}

TEST_F(Installed, AnOrdinaryUserRunsTheShellFromThePrefixWithTheSettingsInTheHome)
{
    // Only root can start a program under another user's ids.
    if (::geteuid() != 0)
        GTEST_SKIP() << "the other cases run as an ordinary user already";
    // The entry lies in storage owned by the C library, which a later lookup may overwrite; the
    // case reads it down to the owner check.
    const passwd *user = ::getpwnam("nobody");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (!user || setpriv.isEmpty() || !ProgramRun::missingXTool().isEmpty())
        GTEST_SKIP() << "no user nobody, setpriv or X tools";
    writeHome();
    // The home becomes the user's; the installation is readable by all, as under /usr/local.
    ASSERT_EQ(QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("%1:%2").arg(user->pw_uid).arg(user->pw_gid),
                                                           TestEnv::home()}),
              0);
    // QTemporaryDir makes its folder for the owner alone, so another user could not reach the
    // prefix inside it. The folder takes over the rights of the prefix itself.
    QFile::setPermissions(QFileInfo(m_prefix).path(), QFile::permissions(m_prefix));
    const auto before = QDir(m_prefix).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The program under the user's ids, with a copy of the X server's cookie it may read.
    const QString wrapper = TestEnv::writeFile(
        QStringLiteral("as-user"),
        QStringLiteral("#!/bin/sh\ncp \"$XAUTHORITY\" \"$HOME/.Xauthority\" && chown %1 \"$HOME/.Xauthority\" || exit 1\n"
                       "exec %2 --reuid=%1 --regid=%3 --clear-groups -- env XAUTHORITY=\"$HOME/.Xauthority\" \"$INSTALLED_PROGRAM\"\n")
            .arg(user->pw_uid)
            .arg(setpriv)
            .arg(user->pw_gid)
            .toUtf8());
    QFile::setPermissions(wrapper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment extra;
    // The program's path reaches the wrapper through the environment, so it needs no quoting
    // inside the script.
    extra.insert(QStringLiteral("INSTALLED_PROGRAM"), program(QStringLiteral("Tovrel")));

    ProgramRun::Run run;
    // The wrapper ends in exec, and setpriv and env replace themselves in turn, so the process
    // started here becomes the shell itself.
    ASSERT_TRUE(run.start(wrapper, {}, extra));
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(run.readyFile()) || run.process().state() != QProcess::Running; }, 60000));
    ASSERT_TRUE(QFileInfo::exists(run.readyFile())) << run.output().toStdString();
    const qint64 pid = run.readyLines().value(0).toLongLong();
    // The owner of a process's folder in /proc is the user it runs as. A missing ready line gives
    // pid 0, which has no such folder, and the check fails.
    EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1").arg(pid)).ownerId(), user->pw_uid);
    EXPECT_TRUE(fromThePrefix(pid));
    QString main;
    ASSERT_TRUE(waitFor([&] {
        // The shell is started without the probe here, so its title is looked for among the window
        // titles, which come joined by " | ".
        for (const QString &title : run.windowTitles().split(QStringLiteral(" | ")))
            if (title.startsWith(QStringLiteral("Товрель")))
                main = title;
        return !main.isEmpty();
    }, 30000)) << run.windowTitles().toStdString();
    ASSERT_TRUE(key(run, main, QStringLiteral("F1")));
    EXPECT_TRUE(showsPage(run, QStringLiteral("Основные понятия — Справка Tovrel")));
    run.stop();
    // What it wrote stayed in the home.
    EXPECT_TRUE(QFileInfo(TestEnv::home() + QStringLiteral("/.config/Tovrel/Tovrel.ini")).isFile());
    EXPECT_EQ(QDir(m_prefix).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

// An installation whose help folder was removed: F1 in the main window says so in a box and opens
// no page.
TEST_F(Installed, WithoutItsHelpFolderF1InTheMainWindowSaysTheHelpIsMissing)
{
    if (const QString tool = ProgramRun::missingXTool(); !tool.isEmpty())
        GTEST_SKIP() << "no " << tool.toStdString();
    const QString copy = TestEnv::home() + QStringLiteral("/copy");
    // The help is removed from a copy, because the other cases share the installation. execute
    // gives a negative number when cp cannot start or crashes, so comparing with 0 covers that
    // too.
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), m_prefix, copy}), 0);
    ASSERT_TRUE(QDir(copy + QStringLiteral("/" TOVREL_INSTALL_DATADIR "/tovrel/help")).removeRecursively());
    writeHome();
    ProgramRun::Run run;
    // The original prefix still has its help, so a shell that looked there and not beside its own
    // program would open the page and fail the case.
    ASSERT_TRUE(ShellProgramFixture::startWithProbe(run, copy + QStringLiteral("/" TOVREL_INSTALL_BINDIR "/Tovrel")));
    QString caption;
    ASSERT_TRUE(ShellInstance::ask(QStringLiteral("caption"), caption, 5000));
    ASSERT_TRUE(key(run, caption.section(u'\t', 0, 0), QStringLiteral("F1")));
    QString modal;
    EXPECT_TRUE(waitFor([&] { return ShellInstance::ask(QStringLiteral("modal"), modal, 2000) && !modal.isEmpty(); }, 30000));
    // The answer's first two tab-separated fields are the box's class and title; the rest is seen
    // only in the failure text.
    EXPECT_EQ(modal.section(u'\t', 0, 1), QStringLiteral("QMessageBox\tТоврель")) << modal.toStdString();
    EXPECT_FALSE(run.windowShown(QStringLiteral("Основные понятия — Справка Tovrel")));
    run.stop();
}

// scripts/dev.sh uninstall removes what the installation's list names, and the program's own
// folders with it, and leaves what others put there.
// The list as install writes it: the files (its last line without a newline, as CMake's
// manifest ends), the folders the installation made and the desktop caches it made.
TEST_F(Installed, UninstallRemovesTheListedFilesFoldersAndCachesAndKeepsTheOthers)
{
    const QString copy = TestEnv::home() + QStringLiteral("/copy");
    ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), m_prefix, copy}), 0);
    // Both caches are written before the folder is walked, so they enter the list as the
    // installation's own.
    const QString mimeCache = TestEnv::writeFile(QStringLiteral("copy/share/applications/mimeinfo.cache"),
                                                 "[MIME Cache]\nx-scheme-handler/mailto=tovrel-email.desktop;\n");
    const QString iconCache = TestEnv::writeFile(QStringLiteral("copy/share/icons/hicolor/icon-theme.cache"), "cache");
    QStringList listed, folders;
    QDirIterator it(copy, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        listed << it.next();
    // A folder is written with a slash at its end, which tells it from a file in the list.
    QDirIterator dirs(copy, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (dirs.hasNext())
        folders << dirs.next() + u'/';
    // With an empty list the loop over the files below would pass without checking anything.
    ASSERT_FALSE(listed.isEmpty());
    // Written after the walk, so neither this file nor the man folder is listed. The file keeps a
    // listed folder from being empty; the man folder is empty, so removing every empty folder
    // would take it too.
    const QString other = TestEnv::writeFile(QStringLiteral("copy/share/applications/other.desktop"), "[Desktop Entry]\n");
    const QString before = TestEnv::makeDir(QStringLiteral("copy/share/man"));
    TestEnv::writeFile(QStringLiteral("copy/share/tovrel/installed-files.txt"), (folders + listed).join(u'\n').toUtf8());

    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("bash"), {QStringLiteral(TOVREL_SOURCE_DIR "/scripts/dev.sh"), QStringLiteral("uninstall"), copy});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    // The MIME cache alone may stay, since it can hold other programs' entries; the next check
    // wants only the lines naming this program gone from it.
    for (const QString &file : listed)
        EXPECT_FALSE(QFileInfo::exists(file) && file != mimeCache) << file.toStdString();
    EXPECT_FALSE(TestEnv::readFile(mimeCache).contains("tovrel"));
    EXPECT_FALSE(QFileInfo::exists(iconCache));
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("/share/tovrel")));
    // under gives the path in the shared installation; swapping its front gives the same folder in
    // the copy, so /tmp/x/usr/lib/tovrel becomes lib/tovrel below the copy.
    EXPECT_FALSE(QFileInfo::exists(under(TOVREL_INSTALL_LIBDIR, QStringLiteral("tovrel")).replace(m_prefix, copy)));
    // This folder can go only when the icon cache inside it has gone as well.
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("/share/icons"))) << "a folder the installation made is left";
    EXPECT_FALSE(QFileInfo::exists(copy + QStringLiteral("/bin")));
    EXPECT_TRUE(QFileInfo::exists(other));
    EXPECT_TRUE(QFileInfo(before).isDir()) << "a folder that was there before is gone";
}

TEST_F(Installed, DesktopEntriesValidateAndNameWhatWasInstalled)
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        GTEST_SKIP() << "no desktop-file-validate";
    const QString applications = under(TOVREL_INSTALL_DATADIR, QStringLiteral("applications"));
    const QStringList entries = QDir(applications).entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name);
    // The whole list is compared, so an entry too many fails as well. Sorted by name, the hyphen
    // comes before the dot, which puts tovrel.desktop last.
    EXPECT_EQ(entries, QStringList({QStringLiteral("tovrel-email.desktop"), QStringLiteral("tovrel-sorvik.desktop"),
                                    QStringLiteral("tovrel.desktop")}));
    for (const QString &name : entries) {
        SCOPED_TRACE(name.toStdString());
        const QString file = applications + u'/' + name;
        QProcess v;
        v.setProcessChannelMode(QProcess::MergedChannels);
        v.start(validator, {file});
        ASSERT_TRUE(v.waitForFinished(10000));
        EXPECT_EQ(v.exitCode(), 0) << v.readAll().toStdString();
        // Each line is cut at its first equals sign, so later ones stay in the value; group
        // headings and blank lines have none and are dropped. A key met twice keeps its last
        // value.
        QMap<QString, QString> entry;
        for (const QString &line : QString::fromUtf8(TestEnv::readFile(file)).split(u'\n'))
            if (const qsizetype eq = line.indexOf(u'='); eq > 0)
                entry.insert(line.left(eq), line.mid(eq + 1));
        // The first word of Exec is the program's name, looked up in the prefix: "Email %u" would
        // give the installed Email.
        EXPECT_TRUE(QFileInfo(program(entry.value(QStringLiteral("Exec")).section(u' ', 0, 0))).isExecutable());
        for (const char *size : {"16x16", "32x32", "48x48", "128x128"})
            EXPECT_TRUE(QFileInfo::exists(under(TOVREL_INSTALL_DATADIR, QStringLiteral("icons/hicolor/%1/apps/%2.png")
                                                                        .arg(QLatin1String(size), entry.value(QStringLiteral("Icon"))))))
                << size;
        // The language in brackets is part of the key as stored, so these look up the Russian
        // texts.
        EXPECT_FALSE(entry.value(QStringLiteral("Name[ru]")).isEmpty());
        EXPECT_FALSE(entry.value(QStringLiteral("Comment[ru]")).isEmpty());
    }
    const QString service = QString::fromUtf8(
        TestEnv::readFile(under(TOVREL_INSTALL_DATADIR, QStringLiteral("dbus-1/services/org.tovrel.Sorvik.service"))));
    // The line breaks on both sides make this match the whole line. The path is that of the prefix
    // chosen at install time, not the one the build was configured with.
    EXPECT_TRUE(service.contains(QStringLiteral("\nExec=") + program(QStringLiteral("Sorvik")) + QStringLiteral(" --server\n")))
        << service.toStdString();
    for (const char *book : {"Tovrel", "Perivo", "Lomdex", "Sorvik"})
        EXPECT_TRUE(QFileInfo::exists(under(TOVREL_INSTALL_DATADIR, QStringLiteral("tovrel/help/%1/index.htm").arg(QLatin1String(book)))))
            << book;
}

} // namespace
