#pragma once
// File attributes as Windows keeps them: ReadOnly, Hidden, System and Archive live in the
// extended attribute "user.tovrel.attrib" (decimal bits) where the file system has one.
// A name beginning with "." also reads as Hidden; ReadOnly also follows the write permission,
// and setting or clearing it changes the write permission too. A file without stored bits
// reads as Archive (a folder as Directory alone), as a file fresh on a Windows disk would.

#include <QString>

namespace Files {

// VB's attribute bits (GetAttr, SetAttr, Dir).
enum Attribute : int {
    vbNormal = 0,
    vbReadOnly = 1,
    vbHidden = 2,
    vbSystem = 4,
    vbVolume = 8,
    vbDirectory = 16,
    vbArchive = 32,
};

// The bits kept in the extended attribute.
constexpr int kStoredBits = vbReadOnly | vbHidden | vbSystem | vbArchive;

// GetAttr(path) of a Windows path: the bits above, vbDirectory for a folder.
// Raises 53 when nothing of that name exists.
int GetAttr(const QString &windowsPath);
// SetAttr(path, bits) of a Windows path: only ReadOnly, Hidden, System and Archive count.
// Raises 53 when nothing of that name exists, 70 when the bits cannot be stored.
void SetAttr(const QString &windowsPath, int attributes);

// The same on native paths, without errors: -1 for a missing file; false when not stored.
int nativeAttributes(const QString &nativePath);
bool setNativeAttributes(const QString &nativePath, int attributes);
// The bits stored on a native path, -1 when none are (no other look at the file: a listing
// that knows an entry's kind from its directory reads no more than this).
int storedAttributes(const QString &nativePath);

// Copies the extended attributes and the permission bits of one native file onto another
// (used when a file is replaced by a new one, so its attributes stay).
void copyNativeMetadata(const QString &fromNative, const QString &toNative);

} // namespace Files
