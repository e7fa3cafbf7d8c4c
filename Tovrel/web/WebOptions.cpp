#include "Tovrel/web/WebOptions.h"

#include "Platform/Internet/WinInet.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/cQuenta.h"

namespace WebOptions {

namespace {

const QString kMain = QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main");
const QString kImages = QStringLiteral("Display Inline Images");

} // namespace

bool IsInlineImagesOn()
{
    return Registry::readString(Registry::HKEY_CURRENT_USER, kMain, kImages).trimmed().toLower() == QLatin1String("yes");
}

bool TogglePictureMode()
{
    const bool on = !IsInlineImagesOn();
    Registry::setString(Registry::HKEY_CURRENT_USER, kMain, kImages, on ? QStringLiteral("yes") : QStringLiteral("no"));
    return IsInlineImagesOn();
}

bool IsOffline()
{
    return WinInet::InetIsOffline(0) != 0;
}

bool ToggleOfflineMode()
{
    return IsOffline() ? cQuenta::instance().SetGlobalOnline() : cQuenta::instance().SetGlobalOffline();
}

} // namespace WebOptions
