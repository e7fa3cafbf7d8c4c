#pragma once
// "Форматировать диск ...": which devices may be formatted and how. Only removable media are
// offered (lsblk's removable or hot-plug devices that can be written), never one that holds
// the system, the program folder or the projects root, and never a fixed disk; the format
// itself is an unmount through udisksctl and mkfs, as argument lists.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace DiskFormat {

struct Device {
    QString path;         // "/dev/sdb1"
    QString label;
    qint64 size = 0;      // bytes
    QString model;
    QStringList mountpoints;
    // Its disk holds a protected folder: listed, never formatted.
    bool guarded = false;
};

// The arguments of the lsblk call whose JSON output removableDevices reads.
QStringList lsblkArguments();
// The devices of lsblk's output that are listed: partitions of removable disks (a disk without
// partitions stands for itself), writable; those of a disk any of whose partitions holds one of
// the protected native folders (is mounted at or above one of them) are guarded.
QList<Device> removableDevices(const QByteArray &lsblkJson, const QStringList &protectedFolders);
// The text of a device's option: its path, label and size ("/dev/sdb1 «ФЛЕШКА» 7,5 ГБ").
QString caption(const Device &device);
// The question before formatting, naming the device.
QString confirmation(const Device &device);

struct Step {
    QString program;
    QStringList arguments;
};
// Unmounting each mount point, then making a FAT file system on the device.
QList<Step> formatSteps(const Device &device);

} // namespace DiskFormat
