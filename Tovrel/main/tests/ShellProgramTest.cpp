// The program itself under a virtual X server with a fresh home folder: the main window
// appears and the program ends cleanly, saving its layout, on the service's quit and on SIGTERM;
// SIGTERM while the first start's settings window is open ends it too, leaving the settings
// file as the start-up wrote it; the view window lists a projects root with display names and
// works, a double-click walks into a project and Back returns.

#include "Platform/Core/WinPath.h"
#include "NewNameTable/NewNameTable.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/main/ShellInstance.h"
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
#include <functional>
#include <unistd.h>

namespace {

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(50);
    }
    return true;
}

class ShellProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_bin = QStringLiteral(TOVREL_PROGRAM);
        if (m_bin.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            GTEST_SKIP() << "no program or no xvfb-run";
        const QString home = TestEnv::home();
        m_ini = home + QStringLiteral("/.config/Tovrel/Tovrel.ini");
        m_ready = home + QStringLiteral("/ready");
        m_display = home + QStringLiteral("/display");
    }

    void TearDown() override
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        const pid_t group = pid_t(m_process.processId());
        ::kill(-group, SIGTERM);
        if (!m_process.waitForFinished(10000)) {
            ::kill(-group, SIGKILL);
            m_process.waitForFinished(5000);
        }
    }

    void writeSettings()
    {
        TestEnv::makeDir(QStringLiteral("Проекты"));
        const QString projects = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Проекты"));
        TestEnv::writeFile(QStringLiteral(".config/Tovrel/Tovrel.ini"),
                           CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + projects +
                                            QStringLiteral("\r\n[View]\r\nAuto_s=1\r\n")));
    }

    // Starts the program under its own X server; the server's display goes to m_display.
    void launch()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (m_probe)
            env.insert(QStringLiteral("TOVREL_TEST_PROBE"), QStringLiteral("1"));
        env.insert(QStringLiteral("TOVREL_READY_FILE"), m_ready);
        env.insert(QStringLiteral("TOVREL_PROGRAM_FILE"), m_bin);
        env.insert(QStringLiteral("TOVREL_DISPLAY_FILE"), m_display);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // A group of its own: a test that fails midway ends the server and the program too.
        m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
        m_process.start(QStringLiteral("xvfb-run"),
                        {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x800x24"),
                         QStringLiteral("sh"), QStringLiteral("-c"),
                         QStringLiteral("printf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" > \"$TOVREL_DISPLAY_FILE\"; "
                                        "exec \"$TOVREL_PROGRAM_FILE\"")});
        ASSERT_TRUE(m_process.waitForStarted(10000));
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

    // Whether a window with this title is on the program's X server.
    bool windowShown(const QString &title)
    {
        const QStringList server = QString::fromLocal8Bit(TestEnv::readFile(m_display)).split(u'\n');
        if (server.size() < 2 || server.at(0).isEmpty())
            return false;
        const QString display = server.at(0);
        QProcess info;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XAUTHORITY"), server.at(1));
        info.setProcessEnvironment(env);
        info.start(QStringLiteral("xwininfo"), {QStringLiteral("-display"), display, QStringLiteral("-root"),
                                                QStringLiteral("-tree")});
        if (!info.waitForFinished(5000))
            return false;
        return QString::fromUtf8(info.readAllStandardOutput()).contains(u'"' + title + u'"');
    }

    void expectCleanEnd()
    {
        ASSERT_TRUE(m_process.waitForFinished(30000));
        EXPECT_EQ(m_process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAll().toStdString();
        const QString text = CodePage::fromAnsi(TestEnv::readFile(m_ini));
        EXPECT_TRUE(text.contains(QStringLiteral("[MainWindow]"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("[QuickStWindow]")));
    }

    // The program's process: xvfb-run's shell runs the server and the program, the one whose
    // file is ours (0 while there is none).
    qint64 programPid()
    {
        QProcess pgrep;
        pgrep.start(QStringLiteral("pgrep"), {QStringLiteral("-P"), QString::number(m_process.processId())});
        if (!pgrep.waitForFinished(5000))
            return 0;
        for (const QByteArray &line : pgrep.readAllStandardOutput().split('\n')) {
            const qint64 child = line.trimmed().toLongLong();
            if (child > 0 && QFileInfo(QStringLiteral("/proc/%1/exe").arg(child)).symLinkTarget() == QFileInfo(m_bin).canonicalFilePath())
                return child;
        }
        return 0;
    }
    // Runs a program on the program's X server; false when it fails.
    bool onDisplay(const QString &program, const QStringList &args, QByteArray *out = nullptr)
    {
        const QStringList server = QString::fromLocal8Bit(TestEnv::readFile(m_display)).split(u'\n');
        if (server.size() < 2 || server.at(0).isEmpty())
            return false;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), server.at(0));
        env.insert(QStringLiteral("XAUTHORITY"), server.at(1));
        p.setProcessEnvironment(env);
        p.start(program, args);
        if (!p.waitForFinished(10000))
            return false;
        if (out)
            *out = p.readAllStandardOutput();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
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
    QString m_display;
    qint64 m_pid = 0;
    QProcess m_process;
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
    QThread::msleep(700);
    QElapsedTimer t;
    t.start();
    ASSERT_EQ(::kill(pid_t(pid), SIGTERM), 0);
    ASSERT_TRUE(m_process.waitForFinished(20000)) << "the program did not end";
    // An ordered end: before the grace period would end the process with 143.
    EXPECT_LT(t.elapsed(), 3000);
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
