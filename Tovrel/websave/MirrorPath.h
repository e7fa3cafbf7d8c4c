#pragma once
// Where a saved address lands: below the save folder one folder per host ("host port" when the
// address names a port), then the folders of the address's path, then the file; an address
// that names a folder is stored as "index.htm". Only http and https addresses have a place;
// an address whose decoded path would climb out of its host folder, or names a separator or
// a control character in one of its segments, has none.

#include <QString>

namespace WebSave {

// The path of the address relative to the save folder ("host/dir/file", "/" separated), or ""
// when the address is refused.
QString mirrorRelativePath(const QString &url);

// The native path below `folder` (a native folder), or "" when refused. A folder that stands
// where the file would go is stepped round by putting "_" in front of the name.
QString mirrorFilePath(const QString &folder, const QString &url);

// True when `path` (native) lies inside `folder` (native) after both are made clean.
bool insideFolder(const QString &folder, const QString &path);

// A name the file system takes: characters that show nothing or turn the text round (controls,
// direction overrides) dropped, characters it refuses become "_", "?" becomes "&".
QString cleanFileName(const QString &name);

} // namespace WebSave
