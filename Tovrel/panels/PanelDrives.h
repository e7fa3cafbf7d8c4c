#pragma once
// The drive lists of the toolbar buttons "Path1Visible" (panel 1) and "Work" (panel 4): the
// letters of the drive map and the removable media mounted elsewhere, each with the texts of
// the button's own drop-down entry and of the menu with icons, and the closing "..." entry.

#include <QList>
#include <QString>

namespace PanelDrives {

// What is known of one drive before the entries are made.
struct Probe {
    QString root;   // "C:\" or the Windows folder of a mounted medium, with a trailing "\"
    int type = 0;   // GetDriveType numbering: 0 unknown, 1 no root, 2 removable, 3 fixed,
                    // 4 remote, 5 CD-ROM, 6 RAM disk
    QString label;  // the volume label (read only for the types shown with it)
};

// One mounted file system as the system reports it.
struct Mount {
    QString nativeRoot;  // "/media/user/USB"
    QString fsType;      // "vfat", "iso9660", ...
};

// One entry of both lists.
struct Entry {
    QString root;        // the drive root with its "\"; empty for the "..." entry
    QString icon;        // key in the toolbar's image list
    QString buttonText;  // the toolbar button's drop-down entry
    QString menuText;    // the caption in the menu with icons
    bool more = false;   // the "..." entry (opens the panel's folder chooser)
    // The entry's key in the drop-down of panel 1's or panel 4's button.
    QString key(int panel) const;
};

// The entries for probed drives (types 0 and 1 left out), in the order given, then "...".
QList<Entry> entries(const QList<Probe> &probes);
// The drives of the drive map, A to Z (the label read only for the "Disk" kinds), then the
// removable media and CD-ROMs among the mounts whose folder no drive letter maps.
QList<Probe> probes(const QList<Mount> &mounts);
// The mounted file systems of the machine.
QList<Mount> mounts();
// The root an entry key names (the key without its panel suffix), empty for "... n".
QString rootOfKey(const QString &key);

} // namespace PanelDrives
