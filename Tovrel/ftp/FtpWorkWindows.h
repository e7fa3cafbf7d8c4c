#pragma once
// The commands that edit and make FTP works through the window frmFTPprop: the properties of a
// work's row, a new work in a folder, and the site a panel shows saved as a work.

#include "Tovrel/ftp/FtpSite.h"
#include "Tovrel/ftp/FtpWorkProps.h"
#include "Tovrel/services/ShellNames.h"

#include <QString>

namespace Forms {
class ListItem;
}

namespace FtpWorkWindows {

// Shows the window and gives its fields back; false unless it was closed with OK.
bool showForm(FtpWorkProps::Form &form);

// The properties of the work in `urlFile`, shown by `item` (its text, and its tag the file's
// name): the window filled from the file, then the edit stored. `urlFile` follows a rename.
bool editWork(QString &urlFile, Forms::ListItem *item, NameTable *names = nullptr);
// The properties of an Internet shortcut to an FTP address listed as a file: the FTP window
// named by the file (without ".url"), its local work fields as the window loads them; OK stores
// the site's fields, and the file's own local work stays. True when stored.
bool editUrlFile(const QString &urlFile);
// Stores an edit closed with OK: the address and keys, and for an existing work's row (`item`)
// a new name, asking before it takes the name of another work; "Нет" shows the window again.
// A name no file may carry stays a display name: with the panel's table `names`, the item's
// record (its column 6; column 5 its folder number) is set, added or dropped and the folder's
// table file rewritten once the work is written.
bool WriteFTPProp(QString &urlFile, Forms::ListItem *item, FtpWorkProps::Form &form, NameTable *names = nullptr);
// A new FTP work in `folder` (Windows path) from the window; its file, or "" when none was made.
// A name taken by a work of the folder is asked again; a name no file may carry gets a display
// name in the folder's table. `shownName`: the name its row shows.
QString newWork(const QString &folder, QString *shownName = nullptr);
// What the other panel offers a work's local side: its folder ("" for none: no local side),
// its alternative folders, the masks of its template and its show-sub-folders flag.
struct LocalSide {
    QString folder;
    QStringList altFolders;
    QString templ;
    bool showSubFolders = true;
};
// The site of a panel saved as a work in `folder`, the other panel's local places (those that
// exist) becoming the work's local side. Its file, or "" when none was made. A work of that
// name is replaced only when the user says so, and only once the new one is whole.
QString SaveFtpPanelAsWork(const PanelFtpState &site, const QString &folder, const LocalSide &other);

} // namespace FtpWorkWindows
