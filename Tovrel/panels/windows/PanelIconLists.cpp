/*
 * Adapts two image lists and the icon extractor to a Store of callbacks, so code holding the Store
 * can look up, add and extract icons as QImage without touching the list types.
 */
#include "Tovrel/panels/windows/PanelIconLists.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/Picture.h"
#include "Quenta/cQuenta.h"

#include <QFileInfo>
#include <QPixmap>

namespace PanelIcons {

// The lambdas keep the raw pointers, so both lists must outlive the returned Store; cache may be
// null, own may not.
Store listStore(Forms::ImageList *own, Forms::ImageList *cache, bool large)
{
    const auto picture = [](const QImage &img) {
        return Forms::Picture(QPixmap::fromImage(img), Forms::Picture::vbPicTypeIcon);
    };
    Store store;
    store.panelHas = [own](const QString &key) { return own->Exists(key); };
    store.cacheImage = [cache](const QString &key) {
        // Positions count from 1, so 0 covers both a missing key and a null cache, and yields a
        // null image.
        const int i = cache ? cache->IndexOf(key) : 0;
        return i > 0 ? cache->Item(i)->Picture().pixmap().toImage() : QImage();
    };
    store.addPanel = [own, picture](const QString &key, const QImage &img) { own->Add(key, picture(img)); };
    store.addCache = [cache, picture](const QString &key, const QImage &img) {
        if (cache)
            cache->Add(key, picture(img));
    };
    store.extract = [large](const QString &file, bool hiddenLook) {
        QImage img;
        if (!QFileInfo::exists(WinPath::toNative(file)))
            return img;
        // Drops anything a failed extraction left in img, so callers can test isNull().
        if (!cQuenta::instance().Icon_Extract2(file, img, large ? IconSize::Icon32 : IconSize::Icon16, 0, hiddenLook, false))
            img = QImage();
        return img;
    };
    return store;
}

} // namespace PanelIcons
