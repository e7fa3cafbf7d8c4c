#pragma once
// Power and session end through logind: power off, halt, restart, suspend and log off run
// systemctl or loginctl through the process layer (tests install its recording runner, so
// nothing is ever switched off by a test).

#include <QtGlobal>

namespace PowerSession {

// Whether the system is of the NT kind (always true here: per-user sessions and privileges).
bool IsWinNT();
// The shutdown privilege belongs to logind's policy; nothing to enable here.
void EnableShutdownPrivilege();
// Nonzero when the request was accepted, 0 when it was refused. atx: the power supply switches
// off by program (poweroff); otherwise the system halts and the user switches off.
qint32 ShutDownPC(bool atx);
qint32 RebootPC();
qint32 LogOffUser();
// As above; -1 when the program that suspends (systemctl) is not there, and nothing was started.
qint32 SuspendPC();

} // namespace PowerSession
