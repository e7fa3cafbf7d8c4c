#pragma once
// A test that must run as an ordinary user: run as root (this machine and CI), it runs itself
// again in a child process under the ids of the user nobody (setpriv), whose result is the test's.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace OrdinaryUser {

enum class Run { Here, RanInChild, Impossible };

// Here: not root, the test goes on. RanInChild: the child ran the test and its failures are
// reported. Impossible: no user nobody or setpriv, or nobody may not run the program (why says
// why, for the skip).
inline Run asNobody(QString *why)
{
    if (::geteuid() != 0)
        return Run::Here;
    const passwd *user = ::getpwnam("nobody");
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (!user || setpriv.isEmpty()) {
        *why = QStringLiteral("no user nobody or setpriv");
        return Run::Impossible;
    }
    const testing::TestInfo *self = testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    child.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // This run's folders are root's; the child makes its own in the shared one.
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    child.setProcessEnvironment(env);
    child.start(setpriv, {QStringLiteral("--reuid=%1").arg(user->pw_uid), QStringLiteral("--regid=%1").arg(user->pw_gid),
                          QStringLiteral("--clear-groups"), QStringLiteral("--"), QCoreApplication::applicationFilePath(),
                          QStringLiteral("--gtest_filter=%1.%2").arg(QString::fromLatin1(self->test_suite_name()),
                                                                     QString::fromLatin1(self->name()))});
    if (!child.waitForFinished(120000)) {
        ADD_FAILURE() << "the child under the user nobody did not end";
        return Run::RanInChild;
    }
    const QByteArray out = child.readAll();
    if (child.exitStatus() == QProcess::NormalExit && (child.exitCode() == 126 || child.exitCode() == 127)) {
        *why = QStringLiteral("the user nobody may not run this program: ") + QString::fromLocal8Bit(out);
        return Run::Impossible;
    }
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_FALSE(out.contains("[  SKIPPED ]")) << out.toStdString();
    return Run::RanInChild;
}

} // namespace OrdinaryUser
