#include "Tovrel/dialogs/modLAN.h"

#include "Quenta/LAN.h"

namespace modLAN {

QString requestText(const QString &Path)
{
    return LAN::requestText(Path);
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
