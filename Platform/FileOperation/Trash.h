#pragma once
// The freedesktop Trash: objects are moved into files/ of a trash folder on their own device,
// with a .trashinfo file in info/ that names where they came from and when, so any file
// manager can list and restore them. The home trash ($XDG_DATA_HOME/Trash) takes objects on
// the home device; others go to $topdir/.Trash/$uid (a sticky, non-link .Trash) or else to
// $topdir/.Trash-$uid of their mount point. All paths here are native.

#include <QString>

class Trash {
public:
    struct Entry {
        bool ok = false;
        QString trashFolder;     // the trash folder used
        QString filesPath;       // where the object now lies (files/<name>)
        QString infoPath;        // its info/<name>.trashinfo
        QString error;
    };

    // Moves the object (file, folder or link, never followed) into the trash of its device.
    static Entry put(const QString &nativePath);

    // $XDG_DATA_HOME/Trash (~/.local/share/Trash).
    static QString homeTrash();
    // The trash folder for a mount point, made when missing; empty when none may be used.
    static QString topdirTrash(const QString &topdir);
    // The mount point that holds the object (walking up while the device stays the same).
    static QString mountTop(const QString &nativePath);
    // Moves the object into trashFolder; Path= is written relative to topdir when topdir is
    // not empty, absolute otherwise.
    static Entry putInto(const QString &nativePath, const QString &trashFolder, const QString &topdir);
    // The .trashinfo text for an object.
    static QByteArray infoText(const QString &pathValue, const QString &deletionDate);
};
