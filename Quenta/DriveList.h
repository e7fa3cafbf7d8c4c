#pragma once
// The drives the folder browsers show, decided in one place: the drive letters of the path map
// (WinPath::mappings(), through Fso::Drives()), each with the type and the volume label of the
// file system mounted at its native folder (QStorageInfo). Other mounted file systems are
// reached as folders under the drive that holds their mount point (C: is "/"), and network
// shares through the network (NetworkConnections).

#include <QList>
#include <QString>

namespace Quenta {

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
// The drive type (1 removable, 2 fixed, 3 network, 4 CD-ROM); 0 when the drive is unknown.
int driveType(const QString &letter);

} // namespace DriveList

} // namespace Quenta
