#include "Tovrel/archives/ExtensionIcons.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/PanelIcons.h"

#include <QImage>

namespace {

bool untouched(const QString &key)
{
    static const QStringList keys = {QStringLiteral("CloseFold"), QStringLiteral("DirUp"), QStringLiteral("ComExe"),
                                     QStringLiteral("lnk"), QStringLiteral("pif"), QStringLiteral("Root")};
    return keys.contains(key);
}

} // namespace

namespace ExtensionIcons {

QString extensionOfType(const QString &typeColumn)
{
    QString ext = PanelIcons::extensionOfType(typeColumn).toLower();
    qsizetype cut = ext.indexOf(u'?');
    if (cut < 0)
        cut = ext.indexOf(u'&');
    if (cut >= 0)
        ext = ext.left(cut);
    return ext;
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
    const int count = list->ListItems().Count();
    for (int i = 1; i <= count; ++i) {
        try {
            Forms::ListItem *item = list->ListItems().Item(i);
            if (untouched(large ? item->Icon() : item->SmallIcon()))
                continue;
            const QString ext = extensionOfType(ieCache ? (lookup ? q.Ext_file(lookup(item->Tag())) : QString())
                                                        : item->SubItems(1));
            if (ext.isEmpty())
                continue;
            QString key;
            try {
                key = PanelIcons::extensionImage(ext, store, [&] {
                    QImage picture;
                    return q.ExtractIconbyFileExtension2(ext, &picture, size) == 1 ? picture : QImage();
                });
            } catch (const Vb::VbError &e) {
                Boxes::MsgBox(QString::number(e.number()) + u'\n' + e.description() + u'\n'
                                  + QStringLiteral("Иконка не добавилась!"),
                              Boxes::vbOKOnly);
                continue;
            }
            if (key.isEmpty())
                continue;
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
