// The program itself under a virtual X server with a fresh home folder: the main window
// appears with no network library mapped, and the program ends cleanly, saving its layout, on
// the service's quit and on SIGTERM;
// SIGTERM while the first start's settings window is open ends it too, leaving the settings
// file as the start-up wrote it; closing or cancelling that window brings it back on a default
// file written again while the projects root is missing; the view window lists a projects root with display names and
// works, a double-click walks into a project and Back returns.

#include "Platform/Core/WinPath.h"
#include "NewNameTable/NewNameTable.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/services/ShellInstance.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

using ProgramRun::waitFor;

class ShellProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_bin = QStringLiteral(TOVREL_PROGRAM);
        if (m_bin.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            GTEST_SKIP() << "no program or no xvfb-run";
        const QString home = TestEnv::home();
        m_ini = home + QStringLiteral("/.config/Tovrel/Tovrel.ini");
    }

    void writeSettings()
    {
        TestEnv::makeDir(QStringLiteral("Проекты"));
        const QString projects = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Проекты"));
        TestEnv::writeFile(QStringLiteral(".config/Tovrel/Tovrel.ini"),
                           CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + projects +
                                            QStringLiteral("\r\n[View]\r\nAuto_s=1\r\n")));
    }

    // Starts the program under its own X server.
    void launch()
    {
        QProcessEnvironment extra;
        if (m_probe)
            extra.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
        ASSERT_TRUE(m_run.start(m_bin, {}, extra));
        m_ready = m_run.readyFile();
    }

    void start()
    {
        launch();
        waitFor([this] { return QFileInfo::exists(m_ready) || m_process.state() != QProcess::Running; }, 60000);
        QThread::msleep(200);
        ASSERT_TRUE(QFileInfo::exists(m_ready)) << m_process.readAll().toStdString();
        m_pid = readPid(m_ready);
        ASSERT_GT(m_pid, 0);
    }

    static qint64 readPid(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
    }

    bool windowShown(const QString &title) const { return m_run.windowShown(title); }

    void expectCleanEnd()
    {
        ASSERT_TRUE(m_process.waitForFinished(30000));
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAll().toStdString();
        const QString text = CodePage::fromAnsi(TestEnv::readFile(m_ini));
        EXPECT_TRUE(text.contains(QStringLiteral("[MainWindow]"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("[QuickStWindow]")));
    }

    qint64 programPid() const { return m_run.programPid(); }
    bool onDisplay(const QString &program, const QStringList &args, QByteArray *out = nullptr) const
    {
        return m_run.onDisplay(program, args, out);
    }
    // The row texts of a panel as the running program answers them.
    static QStringList panelRows(int n)
    {
        QString answer;
        if (!ShellInstance::ask(QStringLiteral("panel %1").arg(n), answer, 5000))
            return {QStringLiteral("<no answer>")};
        return answer.split(u'\t', Qt::SkipEmptyParts);
    }

    bool m_probe = false;
    QString m_bin;
    QString m_ini;
    QString m_ready;
    qint64 m_pid = 0;
    ProgramRun::Run m_run;
    QProcess &m_process = m_run.process();
};

TEST_F(ShellProgramTest, MainWindowAppearsAndTheServiceQuitClosesIt)
{
    writeSettings();
    start();
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    expectCleanEnd();
}

// A start to the main window goes on no network, so it maps neither libcurl nor the TLS,
// Kerberos and LDAP libraries libcurl brings: they are loaded at the first internet call.
TEST_F(ShellProgramTest, TheStartMapsNoNetworkLibrary)
{
    writeSettings();
    start();
    if (HasFatalFailure())
        return;
    QFile maps(QStringLiteral("/proc/%1/maps").arg(m_pid));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    const QByteArray mapped = maps.readAll();
    for (const char *library : {"/libcurl.so", "/libgnutls.so", "/libssl.so", "/libldap"})
        EXPECT_FALSE(mapped.contains(library)) << library;
    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    expectCleanEnd();
}

TEST_F(ShellProgramTest, SigtermClosesTheMainWindowAndSaves)
{
    writeSettings();
    start();
    if (HasFatalFailure())
        return;
    ASSERT_GT(m_pid, 0);
    ASSERT_EQ(::kill(pid_t(m_pid), SIGTERM), 0);
    expectCleanEnd();
}

TEST_F(ShellProgramTest, SigtermWhileTheFirstStartAsksForTheSettingsEndsTheProgram)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xwininfo")).isEmpty())
        GTEST_SKIP() << "no xwininfo";
    // A fresh home: the start-up writes a default settings file and opens the settings window.
    launch();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(waitFor([this] { return windowShown(QStringLiteral("Параметры")); }, 60000))
        << m_process.readAll().toStdString();
    const QByteArray written = TestEnv::readFile(m_ini);
    ASSERT_FALSE(written.isEmpty());
    const qint64 pid = programPid();
    ASSERT_GT(pid, 0);

    QElapsedTimer t;
    t.start();
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
    ASSERT_TRUE(m_process.waitForFinished(15000)) << "the program did not end";
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAll().toStdString();
    // Nothing of the abandoned start-up was saved: the file is as the start-up wrote it.
    EXPECT_EQ(TestEnv::readFile(m_ini), written);
    EXPECT_FALSE(QFileInfo::exists(m_ready));
}

TEST_F(ShellProgramTest, TheFirstStartsSettingsWindowClosedOrCancelledComesBackUntilAProjectsRootExists)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xprop")).isEmpty())
        GTEST_SKIP() << "no xdotool, openbox or xprop";
    // Alt+F4 is the window manager's close; Escape is the window's own "Отмена".
    for (const QString &key : {QStringLiteral("alt+F4"), QStringLiteral("Escape")}) {
        SCOPED_TRACE(key.toStdString());
        QFile::remove(m_ini);
        QFile::remove(TestEnv::home() + QStringLiteral("/display"));  // the last run's server
        ProgramRun::Run run;
        run.setWindowManager(QStringLiteral("openbox"));
        ASSERT_TRUE(run.start(m_bin));
        QString window;
        ASSERT_TRUE(waitFor([&] { return !(window = run.visibleWindow(QStringLiteral("Параметры"))).isEmpty(); }, 60000))
            << run.output().toStdString();
        const QByteArray written = TestEnv::readFile(m_ini);
        ASSERT_FALSE(written.isEmpty());
        ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window}));
        QThread::msleep(300);
        ASSERT_TRUE(run.onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), key}));
        // The default projects root does not exist: the window comes back, a new one, on a
        // default file written again whole, with no temporary file beside it.
        QString again;
        ASSERT_TRUE(waitFor([&] {
            again = run.visibleWindow(QStringLiteral("Параметры"));
            return !again.isEmpty() && again != window;
        }, 30000)) << run.windowTitles().toStdString() << run.output().toStdString();
        EXPECT_EQ(run.process().state(), QProcess::Running);
        EXPECT_EQ(TestEnv::readFile(m_ini), written);
        EXPECT_TRUE(QDir(QFileInfo(m_ini).path()).entryList({QStringLiteral(".Tovrel.ini*")}, QDir::Files | QDir::Hidden).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(run.readyFile()));
        // SIGTERM still ends it at once.
        const qint64 pid = run.programPid();
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
        ASSERT_TRUE(run.process().waitForFinished(15000)) << "still open: " << run.windowTitles().toStdString();
        EXPECT_EQ(run.process().exitCode(), 0) << run.output().toStdString();
    }
}

TEST_F(ShellProgramTest, ViewWindowWalksIntoAProjectAndBack)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "no xdotool";
    // A projects root with a project under a display name and one with a work, folders and files.
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    TestEnv::makeDir(QStringLiteral("Проекты/Sad"));
    TestEnv::makeDir(QStringLiteral("Проекты/Дом/Чертежи"));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "plan\n");
    TestEnv::writeFile(QStringLiteral("Проекты/Sad/яблони.txt"), "apples\n");
    NewNameTable names;
    const qint32 at = names.AddPath(root, true);
    names.AddItem(QStringLiteral("Sad"), QString(), QStringLiteral("Сад с яблонями"), QString(), 1, at);
    names.Save(at);
    WorkEntry work;
    work.Name = QStringLiteral("Смета");
    work.Paths = {root + QStringLiteral("\\Дом\\Чертежи")};
    work.Template = QStringLiteral("*.*");
    Works::WorksAppend(root + QStringLiteral("\\Дом"), {work});
    TestEnv::writeFile(QStringLiteral(".config/Tovrel/Tovrel.ini"),
                       CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") + root +
                                        QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\n[MainWindow]\r\nView=3\r\n")));
    m_probe = true;
    start();
    if (HasFatalFailure())
        return;
    auto shows = [](int n, const QStringList &wanted) {
        return waitFor([&] {
            const QStringList rows = panelRows(n);
            for (const QString &w : wanted)
                if (!rows.contains(w))
                    return false;
            return true;
        }, 15000);
    };
    ASSERT_TRUE(shows(1, {QStringLiteral("Дом"), QStringLiteral("Сад с яблонями")})) << panelRows(1).join(u'|').toStdString();
    EXPECT_FALSE(panelRows(1).contains(QStringLiteral("Sad")));

    // A double-click on the project's row, as the X server delivers it.
    QString point;
    ASSERT_TRUE(ShellInstance::ask(QStringLiteral("rect 1 Дом"), point, 5000));
    const QStringList xy = point.split(u' ');
    ASSERT_EQ(xy.size(), 2) << point.toStdString();
    ASSERT_TRUE(onDisplay(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), xy.at(0), xy.at(1)}));
    QThread::msleep(200);
    ASSERT_TRUE(onDisplay(QStringLiteral("xdotool"), {QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"),
                                                     QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("1")}));
    ASSERT_TRUE(shows(1, {QStringLiteral(".."), QStringLiteral("Чертежи"), QStringLiteral("план"), QStringLiteral("Смета")}))
        << panelRows(1).join(u'|').toStdString();
    EXPECT_FALSE(panelRows(1).contains(QStringLiteral("Дом")));
    QString caption;
    ASSERT_TRUE(ShellInstance::ask(QStringLiteral("caption"), caption, 5000));
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Товрель   [ Дом ]"))) << caption.toStdString();

    // Back (Alt+Left) to the projects root.
    QByteArray window;
    ASSERT_TRUE(onDisplay(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("Товрель")}, &window));
    const QString id = QString::fromLatin1(window.split('\n').value(0).trimmed());
    ASSERT_FALSE(id.isEmpty());
    onDisplay(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), id});
    ASSERT_TRUE(onDisplay(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+Left")}));
    ASSERT_TRUE(shows(1, {QStringLiteral("Дом"), QStringLiteral("Сад с яблонями")})) << panelRows(1).join(u'|').toStdString();
    EXPECT_FALSE(panelRows(1).contains(QStringLiteral("план")));

    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    ASSERT_TRUE(m_process.waitForFinished(30000));
    EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAll().toStdString();
}

TEST_F(ShellProgramTest, SigtermWhileTheViewWindowListsAHugeFolderEndsTheProgram)
{
    // The current project holds 100,000 files: the start-up is listing it when the end comes.
    const QString folder = TestEnv::makeDir(QStringLiteral("Проекты/Архив"));
    for (int i = 0; i < 100000; ++i) {
        QFile f(folder + QStringLiteral("/f%1.txt").arg(i, 6, 10, QLatin1Char('0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString root = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Проекты"));
    TestEnv::writeFile(QStringLiteral(".config/Tovrel/Tovrel.ini"),
                       CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + root + QStringLiteral("\r\nCurrentProject=") + root +
                                        QStringLiteral("\\Архив\r\n[View]\r\nAuto_s=1\r\n[MainWindow]\r\nView=3\r\n")));
    launch();
    if (HasFatalFailure())
        return;
    qint64 pid = 0;
    ASSERT_TRUE(waitFor([&] { return (pid = programPid()) > 0; }, 20000));
    // The signal goes once the program takes it and is reading the folder: before that it
    // would end by the signal's default action, not in order.
    ASSERT_TRUE(waitFor([&] { return ProgramRun::catchesSignal(pid, SIGTERM) || ProgramRun::processEnded(pid); }, 60000));
    const QString listed = QFileInfo(folder).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    auto readingFolder = [&] {
        for (const QFileInfo &fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (fd.symLinkTarget() == listed)
                return true;
        return false;
    };
    QElapsedTimer waited;
    waited.start();
    bool reading = false;
    while (!(reading = readingFolder()) && !ProgramRun::processEnded(pid) && waited.elapsed() < 60000)
        QThread::msleep(5);
    ASSERT_TRUE(reading) << "the program never read the folder";
    QElapsedTimer t;
    t.start();
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
    ASSERT_TRUE(waitFor([&] { return ProgramRun::processEnded(pid); }, 20000)) << "the program did not end";
    // An ordered end, counted from the signal to the program's own end: well before the grace
    // period would end the process with 143.
    EXPECT_LT(t.elapsed(), 3000);
    ASSERT_TRUE(m_process.waitForFinished(20000));
    EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAll().toStdString();
    EXPECT_FALSE(QFileInfo::exists(m_ready));
}

TEST_F(ShellProgramTest, PanelQuestionsAreRefusedWithoutTheProbe)
{
    writeSettings();
    start();
    if (HasFatalFailure())
        return;
    QString answer;
    EXPECT_FALSE(ShellInstance::ask(QStringLiteral("panel 1"), answer, 5000));
    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    expectCleanEnd();
}

} // namespace
