#pragma once
// The state the shell keeps for each of its four file panels, without their windows: the panel
// numbers and their settings sections, the row a listing gives (kind key, text, tag, columns),
// and the per-panel record (filter, alternative folders, pack, status texts, background picture,
// FTP and cache flags, busy and icon-pass flags).

#include "Quenta/panelFiltr.h"
#include "Tovrel/services/ShellHelpers.h"

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <array>

namespace Panels {

// 1 the view window, 2 Quick Launch, 3 the application cache, 4 the right panel.
enum Number : int { ViewPanel = 1, QuickLaunchPanel = 2, CachePanel = 3, RightPanel = 4 };

// The settings section of a panel's view keys ("" for another number).
QString sectionOf(int panel);

// Columns of a panel's list: 0 name, 1 type, 2 size, 3 date, 4 attributes, 5 alternative-folder
// number, 6 display-name table index.
enum Column : int { ColName = 0, ColType = 1, ColSize = 2, ColDate = 3, ColAttr = 4, ColAlt = 5, ColNewName = 6 };
constexpr int ColumnCount = 7;

// The type column of a file without extension.
inline const QString kNoExtension = QStringLiteral(" ?файл без расширения");

} // namespace Panels

// One row of a panel as a listing gives it. The kind is the icon key the commands branch on;
// a file row shows `kind` in the list that the panel displays and `otherKind` in the other one.
struct PanelRow {
    QString kind;
    QString otherKind;      // empty: the same as kind
    QString key;            // "PTree" for the first row of the unsorted-objects root, else empty
    QString text;
    QVariant tag;
    QString toolTip;
    std::array<QString, Panels::ColumnCount> sub{};  // sub[1..6]; sub[0] unused
    qint64 size = -1;       // bytes of a file (64-bit), -1 when not a file
    QDateTime date;         // the date column's value, for sorting
    bool isFile = false;
    bool isFolder = false;
    bool bold = false;      // shown in bold (an unread letter)
};

// The per-panel record (panels 1..4).
struct PanelState {
    panelFiltr filter;
    ShellHelpers::PathCollection altFolders;  // PanelAltFolders
    QString altPath;                           // PanelAltPath
    qint32 packNumber = 0;                     // PanelPackNumber
    QString statusText, statusToolTip, rootStatusText;  // PanelStatus
    // The last listing's counts, which its status tip shows (countsTip()).
    qint64 folderCount = 0, workCount = 0, fileCount = 0;
    QString countsTip() const;
    qint32 pictureMethod = 327680;             // PanelPicture
    QString pictureFile;
    bool ieCache = false;                      // PanelIECacheState: the panel shows the cache
    qint32 ieCacheFolder = 0;
    bool ftpConnected = false;                 // PanelFtpState
    bool ftpShown = false;
    bool ftpMode = false;                      // PanelFtpMode
    bool busy = false;                         // PanelBusy
    bool iconStop = false;                     // PanelIconStop
    qint32 iconStart = 1;                      // PanelIconStart
    bool iconDone = false;                     // PanelIconDone
    qint32 largeIconOnly = 1;                  // PanelLargeIconOnly
    bool arcMode = false;                      // PanelArcMode
    QString templateUsed = QStringLiteral("*.*");  // PanelTemplate
};
