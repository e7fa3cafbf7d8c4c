#pragma once
// The side panels without their windows: the rows of the Quick Launch folder (panel 2) and of
// the application cache (panel 3), the choice of filter buttons for a panel's place, and the
// size, date and attribute columns of one row.

#include "Tovrel/panels/PanelState.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace PanelSide {

// " ?файл без расширения": the type column of a file without an extension.
QString noExtensionText();
// A size in bytes with no decimals and the digit grouping of the regional settings.
QString sizeText(qint64 bytes);
// A date and time as the system's default date-and-time text.
QString dateText(const QDateTime &dateTime);

// The files of a side panel's folder, each once, in the order the file system gives them.
// Panel 2 (QuickLaunchPanel) takes one mask and lists normal, read-only, archive and system
// files; panel 3 (CachePanel) takes a comma-separated mask list (matches of the first mask
// first) and leaves system files out. Hidden files and folders are never listed. An empty
// template is "*.*"; a drive root "C:\" is listed as "C:". A mask that is no valid name gives
// no files.
QStringList sideFileNames(int panel, const QString &folder, const QString &tmpl);

// The row of one of those files: text = the name without its extension, kind = the full name
// (its picture key), tag = the extension (panel 2 only), tool tip = the folder and the name,
// columns 1..4 = type, size, date and attributes.
PanelRow sideRow(int panel, const QString &folder, const QString &fileName);

// The whole percentage of a step: value of max rounded half to even (3 of 8 gives 38, 1 of 8
// gives 12) or, with truncate, cut to its whole part (2 of 3 gives 66); 0 when max is 0.
int percentOf(double value, double max, bool truncate);

// Which filter buttons a listing's place offers.
struct FilterLayout {
    enum Set { Unchanged, ProjectSet, FolderSet } set = Unchanged;
    QStringList visible;   // button keys to show
    QStringList hidden;    // button keys to hide ("ApplyFiltr" is in neither)
    bool templateVisible = true;
    double templateWidth = 795;  // twips
    double toolbarLeft = 805;    // twips
};
// panel: the panel listed or served; parDir: its composite-project text (empty while panel 1
// shows the current composite project itself); path: its folder; active: the active panel;
// buttonWidth: the toolbar's button width in twips.
FilterLayout filterLayout(int panel, const QString &parDir, const QString &path, int active, double buttonWidth);

// The size, date and attribute columns of one panel row, read from the disk; a column that is
// not set stays as it was.
struct InfoColumns {
    std::optional<QString> size, date, attributes;
};
// kind: the row's large-picture key; name and type: its name on disk and type column; folder:
// the folder the row comes from; folderSizes: folders get their tree's size.
InfoColumns infoColumns(const QString &kind, const QString &name, const QString &type, const QString &folder,
                        bool folderSizes);

} // namespace PanelSide
