#pragma once
// The user's special folders as roots of the right panel and the view window, without their
// windows: which folder and all-users twin each menu item shows, under which title, how the
// panel's template and filter are reset, and the checks of a folder chosen for the right panel
// (paths that climb with "." or ".." components are refused; an archive file in the path is
// split off). The folders come from the shell-folder table of the registry layer, which maps
// them onto the freedesktop places.

#include "Quenta/panelFiltr.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace PanelSpecial {

// One special-folder menu item.
struct Item {
    QString menu;          // the menu item's name
    QString caption;
    int panel = 0;         // 4 the right panel, 1 the view window
    QString userValue;     // value of the user's shell-folder table
    QString commonValue;   // value of the all-users table ("" none)
    QString suffix;        // appended to the user's folder as it stands
    QString title;
    bool quickLaunch = false;  // does nothing when its folder does not exist
};
const QList<Item> &items();
// The item of a menu name, nullptr for another name.
const Item *itemOf(const QString &menu);

// Reads a value of the shell-folder table: common false under the current user, true under
// the machine ("" for a missing value).
using Reader = std::function<QString(bool common, const QString &value)>;
// The registry layer's table.
QString registryValue(bool common, const QString &value);

// The folders an item shows.
struct Folders {
    QString folder;     // the panel's folder and root ("" none)
    QStringList alt;    // the panel's alternative folders (the all-users twin, at most one)
};
Folders foldersOf(const Item &item, const Reader &read);

// A Windows path with no "." or ".." component (such a path could lead out of any root), as
// given; "" for a path that has one.
QString plainPath(const QString &path);

// The panel's filter after a special folder was chosen: folders and files, no hidden ones, and
// the template "*.*" (the other flags keep their values).
void resetFilter(panelFiltr &filter);

// A folder chosen for the right panel, split where it runs through an archive file.
struct Chosen {
    QString folder;        // the panel's new root (the archive's folder for a path through one)
    QString archiveFile;   // "" when the path runs through no archive file
    QString inner;         // the folder inside the archive, without a leading "\"
};
// isArchive tells whether an existing file is an archive the panels open. A path with "." or
// ".." components gives an empty folder.
Chosen choose(const QString &path, const std::function<bool(const QString &file)> &isArchive);

// The title of an archive shown in the right panel: its display name in its folder's table
// (with "." and the display extension when there is one), else its own name.
QString archiveTitle(const QString &archiveFile);

} // namespace PanelSpecial
