#pragma once
// The icon of one file in a panel's image list. Ordinary files share one image per extension
// (and hidden look), found in the panel's list, else in the extension cache the panels share,
// and read from the file only when neither holds it. Icons, programs, shortcuts, launchers and
// files without extension get an image of their own per file. Image keys carry a prefix that
// no kind key, number or other form has, and a per-file key holds the file's full path, so two
// files never share a key by accident (two folders with the same name, overlapping masks).

#include <QImage>
#include <QString>
#include <functional>

namespace PanelIcons {

// The generic file keys that a listing gives file rows.
inline const QString AnyFile = QStringLiteral("Any_File");
inline const QString AnyFileHidden = QStringLiteral("Any_File?h");
// The type column's text of a file without extension.
inline const QString NoExtension = QStringLiteral(" ?файл без расширения");

// True for the extensions whose files carry their own icon: ico, exe, pif, lnk, url, desktop
// and none (compared in lower case).
bool isPerFileKind(const QString &extension);
// The extension of a row's type column ("" for the no-extension text).
QString extensionOfType(const QString &typeColumn);
// Keys of the panel lists and the caches.
QString extensionKey(const QString &extension, bool hidden);
QString fileKey(const QString &fullPath, bool hidden);
// True for keys made by extensionKey or fileKey.
bool isFileImageKey(const QString &key);

// What the resolution needs of the image lists and of the disk.
struct Store {
    std::function<bool(const QString &key)> panelHas;
    std::function<QImage(const QString &key)> cacheImage;   // null image when the cache lacks the key
    std::function<void(const QString &key, const QImage &img)> addPanel;
    std::function<void(const QString &key, const QImage &img)> addCache;
    // The icon of the file itself; null when there is none (a missing file, no icon).
    std::function<QImage(const QString &fullPath, bool hidden)> extract;
};

// The key of an extension's image in the panel list, adding the image where it is missing: from
// the cache, else the one fetch gives (stored in the panel list and the cache). "" when fetch
// gives a null image. Errors of the image lists go to the caller.
QString extensionImage(const QString &key, const Store &store, const std::function<QImage()> &fetch);

// The key of the file's icon in the panel list, adding the image where it is missing: the
// extension's image from the cache, else the image read from the file (stored in the panel
// list and, for an extension, in the cache). The generic key (with "?h" when hidden) when no
// icon can be had; an empty fullPath reads nothing.
QString resolve(const QString &fullPath, const QString &extension, bool hidden, const Store &store);

} // namespace PanelIcons
