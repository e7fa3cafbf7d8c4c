/*
 * Gives the rows of a list the system's icons for their file extensions. AssignExtensionIcons
 * takes an extension from each row, asks ViewIcons for the key of its picture and sets that key on
 * the row. Both sources of an extension, the type column and a cache file's name, pass through
 * cutKey, so equal extensions share one picture. ViewIcons reads the list's view once, when built,
 * and so serves that view only.
 */
#include "Tovrel/archives/windows/ExtensionIcons.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/windows/PanelIconLists.h"

#include <QImage>
#include <QSet>

namespace ExtensionIcons {

namespace {

// Lower case, cut before the first "?" or, failing that, the first "&".
QString cutKey(QString ext)
{
    // "PHP?id=1" gives "php" and "gif&s=2" gives "gif". A "?" wins even when it comes later:
    // "a&b?c" gives "a&b".
    ext = ext.toLower();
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
    // A separator here means the dot stood in a folder's name, as in C:\v1.2\readme, so the file
    // itself has no extension.
    if (ext.contains(u'/') || ext.contains(u'\\'))
        return {};
    return cutKey(ext);
}

bool keepsItsIcon(const QString &key)
{
    static const QStringList keys = {QStringLiteral("CloseFold"), QStringLiteral("DirUp"), QStringLiteral("ComExe"),
                                     QStringLiteral("lnk"), QStringLiteral("pif"), QStringLiteral("Root")};
    return keys.contains(key);
}

ViewIcons::ViewIcons(Forms::ListView *list)
{
    // A null list, or a view without images, leaves m_images null; usable is then false and keyOf
    // gives "".
    if (!list)
        return;
    m_large = list->View() == 0;
    m_images = m_large ? list->Icons() : list->SmallIcons();
    if (!m_images)
        return;
    // Only a width of exactly 32 asks for the large picture; with other widths the 16 size is
    // taken.
    m_size32 = m_images->ImageWidth() == 32;
    // The view's own list, keyed by the bare extension; no cache beside it.
    m_store = PanelIcons::listStore(m_images, nullptr, m_large);
}

QString ViewIcons::keyOf(const QString &ext) const
{
    if (!m_images || ext.isEmpty())
        return {};
    // The function passed in supplies the system's picture. A result other than 1 yields a null
    // image, which stands for "no icon".
    return PanelIcons::extensionImage(ext, m_store, [&] {
        QImage picture;
        const IconSize size = m_size32 ? IconSize::Icon32 : IconSize::Icon16;
        return cQuenta::instance().ExtractIconbyFileExtension2(ext, &picture, size) == 1 ? picture : QImage();
    });
}

QString failureText(const Vb::VbError &e)
{
    return QString::number(e.number()) + u'\n' + e.description() + u'\n' + QStringLiteral("Иконка не добавилась!");
}

void AssignExtensionIcons(Forms::ListView *list, bool ieCache, const CacheFileLookup &lookup)
{
    const ViewIcons icons(list);
    // Also covers a null list, which must not be reached by the calls below.
    if (!icons.usable())
        return;
    const bool large = icons.large();
    // Extensions the system gave no icon for are not asked again for the next row of the kind.
    QSet<QString> without;
    const int count = list->ListItems().Count();
    for (int i = 1; i <= count; ++i) {
        try {
            Forms::ListItem *item = list->ListItems().Item(i);
            if (keepsItsIcon(large ? item->Icon() : item->SmallIcon()))
                continue;
            // Cache rows without a lookup get an empty extension and are skipped.
            const QString ext = ieCache ? (lookup ? extensionOfFile(lookup(item->Tag())) : QString())
                                        : extensionOfType(item->SubItems(1));
            if (ext.isEmpty() || without.contains(ext))
                continue;
            QString key;
            try {
                key = icons.keyOf(ext);
            } catch (const Vb::VbError &e) {
                Boxes::MsgBox(failureText(e), Boxes::vbOKOnly);
                continue;
            }
            if (key.isEmpty()) {
                without.insert(ext);
                continue;
            }
            // The key has to go to the property of the view whose image list holds the picture.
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
