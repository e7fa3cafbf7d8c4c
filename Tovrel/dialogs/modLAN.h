#pragma once
// The shell's network logon: the common library's LAN (Quenta/LAN.h), whose password request
// is the common library's window frmLogin (Quenta/frmLogin.h).

#include <QString>

namespace modLAN {

int Connect(const QString &Path, const QString &Password = {});
int Disconnect(const QString &Path, bool Request);
QString requestText(const QString &Path);

} // namespace modLAN
