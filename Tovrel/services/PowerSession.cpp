/*
 * Turns each power or session request into one systemctl or loginctl command and waits for its
 * result. The requests share run, which folds the outcome into 1 or 0.
 */
#include "Tovrel/services/PowerSession.h"

#include "Platform/Process/Process.h"

#include <QString>
#include <QStringList>

#include <pwd.h>
#include <unistd.h>

namespace PowerSession {

namespace {
// A failed RunAndWait and a nonzero exit code both give 0, so the caller cannot tell them apart.
qint32 run(const QString &program, const QStringList &arguments)
{
    int exitCode = -1;
    if (!Proc::RunAndWait(program, arguments, {}, Proc::SW_HIDE, {}, 30000, &exitCode))
        return 0;
    return exitCode == 0 ? 1 : 0;
}
} // namespace

bool IsWinNT()
{
    return true;
}

void EnableShutdownPrivilege()
{
}

qint32 ShutDownPC(bool atx)
{
    EnableShutdownPrivilege();
    return run(QStringLiteral("systemctl"), {atx ? QStringLiteral("poweroff") : QStringLiteral("halt")});
}

qint32 RebootPC()
{
    EnableShutdownPrivilege();
    return run(QStringLiteral("systemctl"), {QStringLiteral("reboot")});
}

qint32 LogOffUser()
{
    const QString session = qEnvironmentVariable("XDG_SESSION_ID");
    // Ending the named session leaves the user's other sessions running, so it is preferred to
    // terminate-user.
    if (!session.trimmed().isEmpty())
        return run(QStringLiteral("loginctl"), {QStringLiteral("terminate-session"), session.trimmed()});
    // No session named: the user's own sessions end, the user named by the account database
    // (an environment may lack USER or name another user), else by number.
    QString user;
    // getpwuid gives null when the account has no entry; loginctl takes the number as well.
    if (const passwd *pw = ::getpwuid(::getuid()); pw && pw->pw_name && *pw->pw_name)
        user = QString::fromLocal8Bit(pw->pw_name);
    else
        user = QString::number(::getuid());
    return run(QStringLiteral("loginctl"), {QStringLiteral("terminate-user"), user});
}

qint32 SuspendPC()
{
    // Looked up beforehand because run can answer just 1 or 0, with no value for a missing
    // program.
    if (Proc::resolveProgram(QStringLiteral("systemctl")).isEmpty())
        return -1;
    return run(QStringLiteral("systemctl"), {QStringLiteral("suspend")});
}

} // namespace PowerSession
