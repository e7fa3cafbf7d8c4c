#pragma once
// Extension icons of list items: after a listing of things that are not local files (FTP
// folders, the browser cache, archive members), every file item gets the icon the system has
// for its extension. Each extension's icon is fetched once and kept in the list's image list
// under the extension (lower case) as key, until the list is filled again.

#include "Tovrel/panels/PanelIcons.h"

#include <QString>
#include <QVariant>
#include <functional>

namespace Forms {
class ImageList;
class ListView;
}
namespace Vb {
class VbError;
}

namespace ExtensionIcons {

// The extension (without dot) of an item from its type column text: lower case, the
// no-extension text gives "", cut before the first "?" or, failing that, the first "&".
QString extensionOfType(const QString &typeColumn);
// The same key from a local file's name ("" when the name has no extension).
QString extensionOfFile(const QString &localFile);
// Whether an item with this icon key keeps it (folders, "..", programs, links, roots).
bool keepsItsIcon(const QString &key);

// The extension pictures of the view a list shows, in that view's image list.
class ViewIcons {
public:
    explicit ViewIcons(Forms::ListView *list);
    // Whether the view has an image list to take them.
    bool usable() const { return m_images != nullptr; }
    // The large icons' view (Icon), not the small ones' (SmallIcon).
    bool large() const { return m_large; }
    // The key of ext's picture, added from the system's picture of the extension when missing;
    // "" when the system has none. A failure of the image list raises.
    QString keyOf(const QString &ext) const;

private:
    bool m_large = false;
    Forms::ImageList *m_images = nullptr;
    PanelIcons::Store m_store;
    bool m_size32 = false;
};

// The text of the box that tells an extension's picture was not added.
QString failureText(const Vb::VbError &e);

// The local file of a browser-cache entry by the number an item keeps in its tag.
using CacheFileLookup = std::function<QString(const QVariant &tag)>;

// Gives every file item of the list its extension icon. ieCache: the items are browser-cache
// entries; their extension is that of the entry's local file (lookup).
void AssignExtensionIcons(Forms::ListView *list, bool ieCache, const CacheFileLookup &lookup = {});

} // namespace ExtensionIcons
