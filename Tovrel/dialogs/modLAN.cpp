/*
 * Hands connecting and disconnecting to a LAN object made for that one call, and fetches the logon
 * window's themed picture.
 */
#include "Tovrel/dialogs/modLAN.h"

#include "Quenta/LAN.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/dialogs/ShellLink.h"

#include <QImage>

namespace modLAN {

QString requestText(const QString &Path)
{
    return LAN::requestText(Path);
}

QPixmap themedLoginPicture()
{
    QImage icon;
    // The themed test comes first, so the plain look never fetches the icon.
    if (!Dialogs::shell().themed() || !cQuenta::instance().Get32bitIcon(22, IconSize::Icon32, icon) || icon.isNull())
        return {};
    return QPixmap::fromImage(icon);
}

int Connect(const QString &Path, const QString &Password)
{
    return LAN().Connect(Path, Password);
}

int Disconnect(const QString &Path, bool Request)
{
    return LAN().Disconnect(Path, Request);
}

} // namespace modLAN
