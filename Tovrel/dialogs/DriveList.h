#pragma once
// The drives the dialogs show, decided in one place: the drive letters of the path map
// (WinPath::mappings(), through Fso::Drives()), each with the type and the volume label of the
// file system mounted at its native folder (QStorageInfo). Other mounted file systems are
// reached as folders under the drive that holds their mount point (C: is "/"), and mounted
// network shares through the network (NetworkConnections).

#include <QList>
#include <QString>

namespace Dialogs {

struct DriveInfo {
    QString name;  // "C:"
    QString kind;  // "Floppy" removable, "CD" CD-ROM, "Disk" every other type
    int driveType = 0;
};

namespace DriveList {

QList<DriveInfo> drives();
// The volume label of a drive ("C:"); empty when it cannot be read.
QString volumeLabel(const QString &drive);
bool isReady(const QString &letter);
// The folders that take no delete: the system's own ("Windows" and its system folder stand for
// the root of the native system, /usr and /usr/bin).
bool isSystemFolder(const QString &windowsPath);

} // namespace DriveList

} // namespace Dialogs
