#pragma once
// Helpers shared by the file-system object and VB's file statements (not public).

#include <QString>
#include <QStringList>

namespace Fso::detail {

// Symbolic links are looked at, not through.
bool isLink(const QString &native);
bool isDir(const QString &native);    // a real folder, not a link to one
bool isFile(const QString &native);   // a file, or a link to one
bool existsAny(const QString &native);  // anything of that name, a dangling link included

// Windows path split into its folder part (as given, trailing separator kept off) and its
// last component; "C:\a\*.txt" -> "C:\a", "*.txt"; "C:x" -> "C:", "x".
void splitLast(const QString &path, QString &folder, QString &name);
bool hasWildcards(const QString &name);
// The native path of an item about to be made under a Windows path: the folder found as
// Windows finds it (letter case ignored), the last name spelt as given.
QString nativeForNew(const QString &windowsPath);
// The native names in the native folder whose Windows form matches the mask.
QStringList matching(const QString &nativeFolder, const QString &mask, bool files, bool folders);

// Raises the VB error for errno (EACCES -> 70, ENOENT -> 76, ENOSPC -> 61, EEXIST -> 58 ...).
[[noreturn]] void raiseErrno(int err, int fallback);

// Copies one file onto target (a new file renamed over the old one), keeping the
// modification time, the permissions and the extended attributes; raises on failure.
void copyOneFile(const QString &sourceNative, const QString &targetNative);
// Copies a tree: folders merge, links are copied as links.
void copyTree(const QString &sourceNative, const QString &targetNative, bool overwrite);
// Removes a tree without following links; ReadOnly files refused with 70 unless force.
void removeTree(const QString &native, bool force);
// rename(), or copy and remove across devices.
void moveNative(const QString &sourceNative, const QString &targetNative);

} // namespace Fso::detail
