/*
 * Reads and switches two settings kept outside the program: the offline state, through cQuenta and
 * WinInet, and the picture display, through a registry value of the current user. Each setter ends
 * by calling its own getter, so true means that the state was read back as wanted.
 */
#include "Tovrel/tools/InternetOptions.h"

#include "Platform/Core/VbError.h"
#include "Platform/Internet/WinInet.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/cQuenta.h"

namespace InternetOptions {

namespace {
const QString kMain = QStringLiteral("Software\\Microsoft\\Internet Explorer\\Main");
const QString kInlineImages = QStringLiteral("Display Inline Images");
} // namespace

bool isOffline()
{
    return WinInet::InetIsOffline(0) != 0;
}

bool setOffline(bool offline)
{
    try {
        cQuenta &q = cQuenta::instance();
        if (!(offline ? q.SetGlobalOffline() : q.SetGlobalOnline()))
            return false;
    } catch (const Vb::VbError &) {
        return false;
    }
    return isOffline() == offline;
}

bool inlineImagesOn()
{
    return Registry::readString(Registry::HKEY_CURRENT_USER, kMain, kInlineImages).trimmed().toLower() ==
           QLatin1String("yes");
}

bool setInlineImages(bool on)
{
    // A key that cannot be created skips the write, but the read-back still decides.
    if (Registry::createKey(Registry::HKEY_CURRENT_USER, kMain))
        Registry::setString(Registry::HKEY_CURRENT_USER, kMain, kInlineImages,
                            on ? QStringLiteral("yes") : QStringLiteral("no"));
    return inlineImagesOn() == on;
}

} // namespace InternetOptions
