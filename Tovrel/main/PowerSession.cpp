/*
 * Turns power and session requests into systemctl and loginctl commands, run through one helper
 * that waits for the command and gives 1 when it ran and exited with code 0, else 0.
 */
#include "Tovrel/main/PowerSession.h"

#include "Platform/Process/Process.h"

#include <QString>
#include <QStringList>

namespace PowerSession {

namespace {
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
    // With a session id only that session is ended; without one the fallback ends the whole user,
    // and so all sessions of that user.
    const QString session = qEnvironmentVariable("XDG_SESSION_ID");
    if (session.isEmpty())
        return run(QStringLiteral("loginctl"), {QStringLiteral("terminate-user"), qEnvironmentVariable("USER")});
    return run(QStringLiteral("loginctl"), {QStringLiteral("terminate-session"), session});
}

qint32 SuspendPC()
{
    return run(QStringLiteral("systemctl"), {QStringLiteral("suspend")});
}

} // namespace PowerSession
