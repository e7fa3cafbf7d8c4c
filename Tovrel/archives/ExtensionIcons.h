#pragma once
// Extension icons of list items: after a listing of things that are not local files (FTP
// folders, the browser cache, archive members), every file item gets the icon the system has
// for its extension. Each extension's icon is fetched once and kept in the list's image list
// under the extension (lower case) as key, until the list is filled again.

#include <QString>
#include <QVariant>
#include <functional>

namespace Forms {
class ListView;
}

namespace ExtensionIcons {

// The extension (without dot) of an item from its type column text: lower case, the
// no-extension text gives "", cut before the first "?" or, failing that, the first "&".
QString extensionOfType(const QString &typeColumn);
// The same key from a local file's name ("" when the name has no extension).
QString extensionOfFile(const QString &localFile);
// Whether an item with this icon key keeps it (folders, "..", programs, links, roots).
bool keepsItsIcon(const QString &key);

// The local file of a browser-cache entry by the number an item keeps in its tag.
using CacheFileLookup = std::function<QString(const QVariant &tag)>;

// Gives every file item of the list its extension icon. ieCache: the items are browser-cache
// entries; their extension is that of the entry's local file (lookup).
void AssignExtensionIcons(Forms::ListView *list, bool ieCache, const CacheFileLookup &lookup = {});

} // namespace ExtensionIcons
