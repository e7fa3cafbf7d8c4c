// The icon members of cQuenta: icons by number, by file type, of Internet shortcuts and of
// registered file extensions, with the shortcut overlay of the image lists.

#include "Quenta/cQuenta.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/IconErrors.h"
#include "Quenta/IconExtract.h"
#include "Quenta/ImageList.h"
#include "Quenta/QuentaSettings.h"

#include <QFileInfo>
#include <QImage>

namespace {

// The local file of the cached icon of an Internet shortcut, or "" (an http or https site's).
QString UrlIconFromCache(const QString &path)
{
    // A shortcut without IconFile yields the empty default, fails both tests and gives "", as does
    // one naming a local icon file.
    const QString value = QuentaSettings::profileString(QStringLiteral("InternetShortcut"), QStringLiteral("IconFile"),
                                                        QString(), path);
    if (!value.contains(QLatin1String("http://"), Qt::CaseInsensitive)
        && !value.contains(QLatin1String("https://"), Qt::CaseInsensitive))
        return {};
    return IconExtract::cacheEntryLocalFile(value);
}

// A registry default value as a 255-character buffer gives it: nothing when it is missing
// or does not fit with its terminator.
bool defaultValue(const QString &key, QString &out)
{
    // The limit leaves room for the terminator: 254 characters pass, 255 are refused. Values of
    // other registry types count as missing.
    const auto v = Registry::queryValue(Registry::HKEY_CLASSES_ROOT, key, QString());
    if (!v || (v->type != Registry::REG_SZ && v->type != Registry::REG_EXPAND_SZ) || v->text.size() >= 255)
        return false;
    out = v->text;
    return true;
}

} // namespace

namespace QuentaIcons {

// Errors for which Icon_Extract2 returns false without showing a message.
bool silentError(int number)
{
    return number == 340 || number == 364 || number == 480;
}

void iconError(const char *member, int number, const QString &description)
{
    Boxes::MsgBox(QStringLiteral("ошибка в модуле ") + QLatin1String(member) + u' ' + u'\n' + QString::number(number)
                      + u' ' + description,
                  Boxes::vbOKOnly);
}

} // namespace QuentaIcons

using QuentaIcons::iconError;
using QuentaIcons::silentError;

// Gets the icon in one of three ways: by number, from the cached site icon of a ".url" file, or by
// file type. Errors raised as VbError end here as false, so callers need no catch for them.
bool cQuenta::Icon_Extract2(const QString &Path_F, QImage &Pic, IconSize Size_icon, qint32 IconNUmber, bool blended,
                            bool extrbyNum)
{
    try {
        QString path = Registry::ExpandEnvironmentStrings(Path_F).left(1023);
        // IconMenu has no size of its own here and is extracted at 16 pixels.
        const int px = Size_icon == IconSize::Icon32 ? 32 : 16;
        QImage icon;
        bool fromCache = false;
        // extrbyNum is what makes number 0 reachable: 0 alone asks for the file type's icon, 0
        // with the flag for icon 0 of the file.
        if (IconNUmber != 0 || extrbyNum) {
            icon = IconExtract::byNumber(path, IconNUmber, px);
        } else {
            // With a cached icon, path is switched to the cache file. Without one, the result
            // depends on m_AddShortcutTo: off gives the fixed IEDOC16 picture whatever the size
            // asked, on falls through to the type icon of the ".url" file itself.
            if (Ext_file(path).toLower() == QLatin1String("url")) {
                const QString q = UrlIconFromCache(path);
                if (!q.isEmpty()) {
                    path = q;
                    fromCache = true;
                } else if (!m_AddShortcutTo) {
                    Pic = IconExtract::resourceIcon(QStringLiteral("IEDOC16"));
                    return true;
                }
            }
            icon = IconExtract::fileTypeIcon(path, px, blended);
        }
        if (icon.isNull())
            return false;
        Pic = icon;
        // Only the 16 and 32 pixel sizes have a list, so a menu-sized icon gets no overlay.
        ImageList *list = Size_icon == IconSize::Icon32 ? m_Iml32 : Size_icon == IconSize::Icon16 ? m_Iml16 : nullptr;
        // Image 1 must already be in the list, so the count is tested before Add, after which
        // "tmp" itself would be counted. The picture is in the list only while it is combined with
        // the overlay; removing it frees the key for the next call.
        if (fromCache && m_AddShortcutTo && list && list->ListImagesCount() > 0) {
            list->Add(Pic, QStringLiteral("tmp"));
            Pic = list->Overlay(QStringLiteral("tmp"), 1);
            list->Remove(QStringLiteral("tmp"));
        }
        return true;
    } catch (const Vb::VbError &e) {
        if (!silentError(e.number()))
            iconError("Icon_Extract2", e.number(), e.description());
        return false;
    }
}

// Follows the registry from extension to class to icon: "txt" opens ".txt", whose default value
// names a class, and that class's DefaultIcon value names the file and icon number. FileExtension
// comes without its dot.
qint16 cQuenta::ExtractIconbyFileExtension2(const QString &FileExtension, QImage *iPic, IconSize SizeIcon,
                                            QString *IconLocation, qint32 *IconIndex)
{
    try {
        const QString extKey = u'.' + FileExtension;
        if (!Registry::keyExists(Registry::HKEY_CLASSES_ROOT, extKey))
            return -1;
        QString className;
        if (!defaultValue(extKey, className))
            return -1;
        const QString iconKey = className + QStringLiteral("\\DefaultIcon");
        if (!Registry::keyExists(Registry::HKEY_CLASSES_ROOT, iconKey))
            return 0;
        QString location;
        if (!defaultValue(iconKey, location))
            return -1;
        QString file;
        // Without a comma the number stays 1. "a.dll,-3" gives file "a.dll" and index -3; "a.ico"
        // gives "a.ico" and 1.
        qint32 index = 1;
        const qsizetype comma = location.indexOf(u',');
        if (comma >= 0) {
            file = Vb::Trim(location.left(comma));
            index = Vb::CInt(Vb::Val(location.mid(comma + 1)));
        } else {
            file = location;
        }
        // Location and index are handed out before extraction, so they are filled even when the
        // icon then cannot be had and the result is -1.
        if (IconLocation)
            *IconLocation = file;
        if (IconIndex)
            *IconIndex = index;
        QImage pic;
        // The last argument forces extraction by number, so an index of 0 is not taken as a
        // request for the type icon.
        const bool ok = Icon_Extract2(file, pic, SizeIcon, index, false, true);
        if (ok && iPic)
            *iPic = pic;
        return ok ? 1 : -1;
    } catch (const Vb::VbError &) {
        return -1;
    }
}

// AppPath must be set first: PathAndSlash leaves an empty text empty, and only the bare name
// Tovrel.icl would remain. The file test makes a missing library a quiet false.
bool cQuenta::Get32bitIcon(qint32 IconNUmber, IconSize IconSz, QImage &iPic)
{
    const QString library = PathAndSlash(m_AppPath) + QStringLiteral("Tovrel.icl");
    if (!QFileInfo(WinPath::toNative(library)).isFile())
        return false;
    return Icon_Extract2(library, iPic, IconSz, IconNUmber, false, true);
}
