#pragma once
// The shell's network logon: the common library's LAN (Quenta/LAN.h), whose password request
// is the common library's window frmLogin (Quenta/windows/frmLogin.h).

#include <QPixmap>
#include <QString>

namespace modLAN {

int Connect(const QString &Path, const QString &Password = {});
int Disconnect(const QString &Path, bool Request);
QString requestText(const QString &Path);
// The password request's picture in the themed look: icon 22 of the program's icon library,
// 32 x 32; null when not themed or not found.
QPixmap themedLoginPicture();

} // namespace modLAN
