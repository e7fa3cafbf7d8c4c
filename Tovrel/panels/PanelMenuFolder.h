#pragma once
// The folder menu of a panel row without its window: what the first level lists for the row a
// Shift + right click hit (a folder, a work, a shortcut to a folder), and the entries of a level
// (sub-folders, then the files its masks take, of its folder and the folders merged into it).

#include "Tovrel/panels/Works.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace PanelMenuFolder {

// The row and the panel it stands in.
struct Source {
    int panel = 1;
    QString kind;
    QString text;
    QString typeText;
    int alt = 0;                 // alternative folder the row comes from (0: the panel's own)
    QString panelFolder;         // Get_Path of the panel
    QStringList altFolders;      // the panel's alternative folders, 1..m
    QString panelTemplate;       // Template / Template4
    QString parDir, rootDir;     // Par_dir and Root_dir of the view window
    QString dirPath;             // the view window's project folder (Dir1.Path)
    const WorkEntry *work = nullptr;  // the row's work
    int workNumber = 0;          // 1-based
    QString shortcutTarget;      // the target of a ".lnk" row, "" when it cannot be read
};

// The first level: its title, the folder it lists with its masks, the folders merged into it,
// whether it lists sub-folders, and what it hands on to the main window.
struct Level {
    QString title;
    QString path;
    QString masks = QStringLiteral("*.*");
    QStringList merged;
    bool subFolders = true;
    QString parPath;
    QString rootDir;
    int work = 0;
};

// The level for the row; nullopt when nothing opens (panels 2 to 4, a row that is no folder,
// work or shortcut to a folder, "." and "..").
std::optional<Level> firstLevel(const Source &source);

// One entry of a level: its label, its full Windows path, and whether it is a folder (which
// opens a deeper level).
struct Entry {
    QString text;
    QString path;
    bool folder = false;
    bool operator==(const Entry &) const = default;
};
// The entries of a level: the sub-folders (when it lists them), then the files its masks take,
// each group by name in any case; a name found in a merged folder as well shows once (the
// first folder's). Hidden objects and the shell's own files (Newname.dat, work.lst,
// desktop.ini) are left out.
QList<Entry> entries(const Level &level);

// The cascading folder-menu window that the program's start-up gives the panels.
class Window {
public:
    virtual ~Window() = default;
    // Opens the first level of the menu with its top-left corner at top (screen pixels), or
    // with its bottom edge there when below is false; its height kept above bottom (the
    // status bar's top). Returns the level's window, nullptr when none opened.
    virtual QObject *open(const Level &level, int left, int top, bool below, int bottom) = 0;
    // Closes the open first level with the levels below it.
    virtual void close() = 0;
};

} // namespace PanelMenuFolder
