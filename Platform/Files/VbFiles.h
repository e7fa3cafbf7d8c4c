#pragma once
// VB's file statements and functions on Windows paths, with VB's error numbers:
// Dir, FileLen, FileDateTime, Kill, MkDir, RmDir, Name ... As, FileCopy.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Vb {

// Dir(pathMask, attributes): the first name matching the mask (Vb::MaskMatch: "*.*" also
// matches names without a dot); Dir() gives the next one, "" when there are no more.
// attributes (Files::Attribute bits) widen the search: vbHidden adds hidden entries,
// vbSystem system ones, vbDirectory folders (with "." and ".." in a folder that is not a drive
// root, as Windows lists them); vbVolume alone gives the drive's volume label. A path ending
// with "\" searches "*.*". A missing folder gives ""; a folder part holding wildcards or one of
// < > | " raises 52. Dir() without a search before raises 5. Each thread has its own search.
QString Dir(const QString &pathMask, int attributes = 0);
QString Dir();
// Every name Dir would give for the mask, in the same order (no state kept).
QStringList DirList(const QString &pathMask, int attributes = 0);

// FileLen: the size in bytes; raises 53 for a missing file (a folder included).
qint64 FileLen(const QString &path);
// FileDateTime: the local time of the last change; raises 53 when nothing has that name.
QDateTime FileDateTime(const QString &path);
// Kill pathMask: deletes the matching files; 53 when none matches, 75 for a ReadOnly file.
void Kill(const QString &pathMask);
// MkDir: 75 when the name exists, 76 when the parent folder is missing.
void MkDir(const QString &path);
// RmDir: 76 when missing, 75 when the folder is not empty.
void RmDir(const QString &path);
// Name oldPath As newPath: renames or moves a file or folder. 53 when oldPath is missing, 58
// when newPath exists, 76 when newPath's folder is missing, 74 for a folder moving to another
// device (a file is copied there and removed).
void Name(const QString &oldPath, const QString &newPath);
// FileCopy source, destination: 53 when the source is missing, 75 when the target is ReadOnly
// or a folder, 76 when the target folder is missing.
void FileCopy(const QString &source, const QString &destination);

} // namespace Vb
