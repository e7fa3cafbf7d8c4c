/*
 * Gives list items the system icon of their extension. For each row the extension is derived from
 * the type column or from a cached local file, turned into a lower-case key, and handed to the
 * panel icon store, which works on the list's own image list; the returned key is then set on the
 * item. The current view decides whether the large or the small icons are handled, so the other
 * set stays untouched.
 */
#include "Tovrel/archives/ExtensionIcons.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/PanelIcons.h"

#include <QImage>
#include <QSet>

namespace ExtensionIcons {

namespace {

// Lower case, cut before the first "?" or, failing that, the first "&".
QString cutKey(QString ext)
{
    ext = ext.toLower();
    // The question mark wins even when an ampersand stands before it: "php?id=1&x=2" gives "php",
    // "htm&a" gives "htm", but "a&b?c" gives "a&b".
    qsizetype cut = ext.indexOf(u'?');
    if (cut < 0)
        cut = ext.indexOf(u'&');
    return cut >= 0 ? ext.left(cut) : ext;
}

} // namespace

QString extensionOfType(const QString &typeColumn)
{
    return cutKey(PanelIcons::extensionOfType(typeColumn));
}

QString extensionOfFile(const QString &localFile)
{
    const QString ext = cQuenta::instance().Ext_file(localFile);
    // A separator in the result means the dot belonged to a folder name, so the file itself has no
    // extension.
    if (ext.contains(u'/') || ext.contains(u'\\'))
        return {};
    return cutKey(ext);
}

bool keepsItsIcon(const QString &key)
{
    static const QStringList keys = {QStringLiteral("CloseFold"), QStringLiteral("DirUp"), QStringLiteral("ComExe"),
                                     QStringLiteral("lnk"), QStringLiteral("pif"), QStringLiteral("Root")};
    // The comparison is case-sensitive: "lnk" keeps its icon, "LNK" would not.
    return keys.contains(key);
}

void AssignExtensionIcons(Forms::ListView *list, bool ieCache, const CacheFileLookup &lookup)
{
    if (!list)
        return;
    const bool large = list->View() == 0;
    Forms::ImageList *images = large ? list->Icons() : list->SmallIcons();
    if (!images)
        return;
    const IconSize size = images->ImageWidth() == 32 ? IconSize::Icon32 : IconSize::Icon16;
    // The view's own list, keyed by the bare extension; no cache beside it.
    const PanelIcons::Store store = PanelIcons::listStore(images, nullptr, large);
    cQuenta &q = cQuenta::instance();
    // Extensions the system gave no icon for are not asked again for the next row of the kind.
    QSet<QString> without;
    const int count = list->ListItems().Count();
    for (int i = 1; i <= count; ++i) {
        try {
            Forms::ListItem *item = list->ListItems().Item(i);
            if (keepsItsIcon(large ? item->Icon() : item->SmallIcon()))
                continue;
            // Cache rows without a lookup get an empty extension and are passed over.
            const QString ext = ieCache ? (lookup ? extensionOfFile(lookup(item->Tag())) : QString())
                                        : extensionOfType(item->SubItems(1));
            if (ext.isEmpty() || without.contains(ext))
                continue;
            QString key;
            try {
                key = PanelIcons::extensionImage(ext, store, [&] {
                    QImage picture;
                    // Any result but 1 yields a null image, which keeps a half-filled picture out
                    // of the list.
                    return q.ExtractIconbyFileExtension2(ext, &picture, size) == 1 ? picture : QImage();
                });
            } catch (const Vb::VbError &e) {
                Boxes::MsgBox(QString::number(e.number()) + u'\n' + e.description() + u'\n'
                                  + QStringLiteral("Иконка не добавилась!"),
                              Boxes::vbOKOnly);
                // The extension is not noted in without here, so the next row of the same kind
                // tries again.
                continue;
            }
            if (key.isEmpty()) {
                without.insert(ext);
                continue;
            }
            if (large)
                item->setIcon(key);
            else
                item->setSmallIcon(key);
        } catch (const Vb::VbError &) {
            // One failing item leaves the others their icons.
        }
    }
    list->Refresh();
}

} // namespace ExtensionIcons
