// The program itself under a virtual X server with a fresh home folder: the main window
// appears and the program ends cleanly, saving its layout, on the service's quit and on SIGTERM.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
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

namespace {

class ShellProgramTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_bin = QStringLiteral(TOVREL_PROGRAM);
        if (m_bin.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            GTEST_SKIP() << "no program or no xvfb-run";
        const QString home = TestEnv::home();
        m_run = TestEnv::makeDir(QStringLiteral("run"));
        QFile::setPermissions(m_run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        TestEnv::makeDir(QStringLiteral("Проекты"));
        const QString projects = WinPath::fromNative(home + QStringLiteral("/Проекты"));
        m_ini = home + QStringLiteral("/.config/Tovrel/Tovrel.ini");
        TestEnv::writeFile(QStringLiteral(".config/Tovrel/Tovrel.ini"),
                           CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + projects +
                                            QStringLiteral("\r\n[View]\r\nAuto_s=1\r\n")));
        m_ready = home + QStringLiteral("/ready");
    }

    void start()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_run);
        env.insert(QStringLiteral("TOVREL_READY_FILE"), m_ready);
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QStringLiteral("xvfb-run"), {QStringLiteral("-a"), QStringLiteral("-s"),
                                                     QStringLiteral("-screen 0 1280x800x24"), m_bin});
        ASSERT_TRUE(m_process.waitForStarted(10000));
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(m_ready) && t.elapsed() < 60000 && m_process.state() == QProcess::Running)
            QThread::msleep(100);
        QThread::msleep(200);
        ASSERT_TRUE(QFileInfo::exists(m_ready)) << m_process.readAll().toStdString();
        QFile f(m_ready);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        m_pid = f.readAll().trimmed().toLongLong();
        ASSERT_GT(m_pid, 0);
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

    QString m_bin;
    QString m_run;
    QString m_ini;
    QString m_ready;
    qint64 m_pid = 0;
    QProcess m_process;
};

TEST_F(ShellProgramTest, MainWindowAppearsAndTheServiceQuitClosesIt)
{
    start();
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_run));
    EXPECT_TRUE(ShellInstance::send(QStringLiteral("quit"), 10000));
    qunsetenv("XDG_RUNTIME_DIR");
    expectCleanEnd();
}

TEST_F(ShellProgramTest, SigtermClosesTheMainWindowAndSaves)
{
    start();
    ASSERT_EQ(::kill(pid_t(m_pid), SIGTERM), 0);
    expectCleanEnd();
}

} // namespace
