/*
 * Finds the image key for a file row and sees that the panel's list holds an image under it.
 * resolve splits the files in two: those with an icon of their own bypass the shared cache, the
 * others go through extensionImage, which tries the panel's list, the cache and then the fetch.
 * All images live behind the Store's callbacks.
 */
#include "Tovrel/panels/PanelIcons.h"

namespace PanelIcons {

namespace {

// Prefixes that neither a kind key nor a number can begin with.
const QString kExtPrefix = QStringLiteral("ext:");
const QString kFilePrefix = QStringLiteral("file:");
const QString kHidden = QStringLiteral("?h");

} // namespace

bool isPerFileKind(const QString &extension)
{
    const QString e = extension.toLower();
    return e.isEmpty() || e == u"ico" || e == u"exe" || e == u"pif" || e == u"lnk" || e == u"url"
           || e == u"desktop";
}

QString extensionOfType(const QString &typeColumn)
{
    // Matches by prefix, so text after the marker still counts as no extension.
    if (typeColumn.startsWith(NoExtension, Qt::CaseInsensitive))
        return {};
    return typeColumn;
}

QString extensionKey(const QString &extension, bool hidden)
{
    // The extension goes in as given, so its case is part of the key.
    return kExtPrefix + extension + (hidden ? kHidden : QString());
}

QString fileKey(const QString &fullPath, bool hidden)
{
    return kFilePrefix + fullPath + (hidden ? kHidden : QString());
}

bool isFileImageKey(const QString &key)
{
    return key.startsWith(kExtPrefix) || key.startsWith(kFilePrefix);
}

QString resolve(const QString &fullPath, const QString &extension, bool hidden, const Store &store)
{
    const QString generic = hidden ? AnyFileHidden : AnyFile;
    if (isPerFileKind(extension)) {
        if (fullPath.isEmpty())
            return generic;
        const QString key = fileKey(fullPath, hidden);
        if (store.panelHas(key))
            return key;
        // A null image is not stored, so the next call for this file tries the disk again.
        const QImage img = store.extract(fullPath, hidden);
        if (img.isNull())
            return generic;
        store.addPanel(key, img);
        return key;
    }
    // The lambda puts off the disk read until both look-ups have missed.
    const QString key = extensionImage(extensionKey(extension, hidden), store, [&] {
        return fullPath.isEmpty() ? QImage() : store.extract(fullPath, hidden);
    });
    return key.isEmpty() ? generic : key;
}

QString extensionImage(const QString &key, const Store &store, const std::function<QImage()> &fetch)
{
    if (store.panelHas(key))
        return key;
    const QImage cached = store.cacheImage(key);
    if (!cached.isNull()) {
        store.addPanel(key, cached);
        return key;
    }
    const QImage img = fetch();
    if (img.isNull())
        return {};
    store.addPanel(key, img);
    store.addCache(key, img);
    return key;
}

} // namespace PanelIcons
