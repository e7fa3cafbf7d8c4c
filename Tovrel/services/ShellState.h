#pragma once
// The main window's settings state: the shell's copies of the common settings and its own
// layout, as GetOptions fills them and Save_ini writes them back to Tovrel.ini.

#include "Tovrel/services/NavigationHistory.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// View settings of one panel (sections MainWindow, RightWindow, CacheWindow, QuickStWindow).
struct PanelView {
    int View = 2;            // 0 large icons, 1 small icons, 2 list, 3 report
    int LargeIconOnly = 1;   // LargeIconOnlyFlag
    int SortKey = 1;         // 0-based column
    bool SortKeyRead = true; // SortKey came from the settings (an empty key leaves the design)
    int SortOrder = 0;       // 0 ascending, 1 descending
    int TextBackground = 0;  // 0 transparent, 1 opaque
    std::array<double, 4> Widths{3000, 2000, 1440, 2000};  // columns 1..4, twips
};

struct UserCommandEntry {
    QString Caption;
    QString Command;
    bool operator==(const UserCommandEntry &) const = default;
};

struct ShellState {
    // Copies of the common settings (GetOptions).
    QString prj;
    QString ArcPrj;
    QString AppList;
    qint16 fullscr = 1;
    qint16 auto_s = 1;
    qint16 NumPrj = 10;
    bool foldersizeFlag = false;
    bool IconExtractFlag = true;
    int ToolbarStyle = 1;
    int webViewFlag = 0;
    QString extWebName;
    QString extWebPath;
    QString SaveHTMLPath;
    bool ForceIECacheFlag = false;
    bool ATXFlag = false;
    QList<UserCommandEntry> UserCommandList;  // 0-based here; UserCommand1 is entry 0
    QStringList UserCommandTargets;

    // The shell's own layout.
    QString DirPath;   // Dir1.Path, the view window's folder (CurrentProject)
    QString DirRoot;   // Dir1.Root
    QString Path1;
    QString Path4;
    QString WorkCaption = QStringLiteral("Список Приложений");
    QString Template;
    QString Template4;
    QString Root_dir;
    QString Root_dir4;
    QString Par_dir;
    QString Par_dir4;
    QString WN = QStringLiteral("-1");
    QString WN4 = QStringLiteral("-1");
    qint16 View_Srv = 0;
    qint16 View_App = 0;
    bool Instr = true;     // mnuViewInstr checked
    bool ViewWork = false; // mnuViewWork checked
    std::array<PanelView, 5> panels{};  // 1..4; 0 unused

    NavigationHistory history;

    // The previous roots of the latest GetOptions.
    QString prevPrj;
    QString prevArcPrj;
    QString prevAppList;

    // Writes the archiver table into section "Arc" (the main window's Save_Arc_ini); Save_ini
    // runs it after its other sections. Empty: the section is left as it stands.
    std::function<bool()> Save_Arc_ini;
    // Puts the built-in archivers into that table (InitArchivers); the start-up's settings loop
    // runs it before every default file it writes, so that file holds the defaults.
    std::function<void()> InitArchivers;
};
