#include "Tovrel/archives/ExtensionIcons.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Picture.h"
#include "Quenta/cQuenta.h"

#include <QImage>
#include <QPixmap>

namespace {

constexpr int errElementNotFound = 35601;
const QString kNoExtension = QStringLiteral(" ?файл без расширения");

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
    QString ext = typeColumn.toLower();
    if (ext == kNoExtension)
        return {};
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
    cQuenta &q = cQuenta::instance();
    const int count = list->ListItems().Count();
    for (int i = 1; i <= count; ++i) {
        try {
            Forms::ListItem *item = list->ListItems().Item(i);
            const QString key = large ? item->Icon() : item->SmallIcon();
            if (untouched(key))
                continue;
            QString ext;
            if (ieCache)
                ext = lookup ? q.Ext_file(lookup(item->Tag())).toLower() : QString();
            else
                ext = extensionOfType(item->SubItems(1));
            if (ieCache)
                ext = extensionOfType(ext);
            if (ext.isEmpty())
                continue;
            auto setKey = [&](const QString &k) {
                if (large)
                    item->setIcon(k);
                else
                    item->setSmallIcon(k);
            };
            try {
                images->Item(ext);
                setKey(ext);
                continue;
            } catch (const Vb::VbError &e) {
                if (e.number() != errElementNotFound)
                    continue;
            }
            QImage picture;
            if (q.ExtractIconbyFileExtension2(ext, &picture, size) != 1)
                continue;
            try {
                images->Add(ext, Forms::Picture(QPixmap::fromImage(picture)));
                setKey(ext);
            } catch (const Vb::VbError &e) {
                Boxes::MsgBox(QString::number(e.number()) + u'\n' + e.description() + u'\n'
                                  + QStringLiteral("Иконка не добавилась!"),
                              Boxes::vbOKOnly);
            }
        } catch (const Vb::VbError &) {
            // One failing item leaves the others their icons.
        }
    }
    list->Refresh();
}

} // namespace ExtensionIcons
