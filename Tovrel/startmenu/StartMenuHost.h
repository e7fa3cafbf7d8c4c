#pragma once
// What the folder menus need of the main window: where they may stand, its status text, the
// view window's folder or work, the launch of a file, and the project roots.

#include "Tovrel/startmenu/MenuActivation.h"
#include "Tovrel/startmenu/MenuCommands.h"

#include <QRect>

namespace StartMenu {

class StartMenuHost {
public:
    virtual ~StartMenuHost() = default;
    // The main window's area on the screen (pixels) that the levels keep within.
    virtual QRect area() const = 0;
    // The height of the main window's status bar at the bottom of area(), which the levels keep clear.
    virtual int statusBarHeight() const { return 0; }
    virtual void showStatus(const QString &text) = 0;
    // Panel 1 shows the folder, belonging to no project, or the work (number: 1-based in the
    // work.lst of folder).
    virtual void showFolder(const QString &folder) = 0;
    virtual void showWork(const QString &folder, const WorkEntry &work, int number) = 0;
    // Panel 1 shows a folder of the menu while the view window stays in the menu's project
    // (Activation::project, folder, templ, altFolders, workNumber, rootDir).
    virtual void showInProject(const Activation &a) { showFolder(a.folder); }
    // Starts a file by its kind through the shell's launchers (a shortcut that cannot start is
    // opened by the desktop), then selects its row in panel 1.
    virtual void launch(const QString &file) = 0;
    virtual Roots roots() const = 0;
    // The view window's folder: the project a start menu is opened in ("" none).
    virtual QString viewFolder() const { return {}; }
    // The whole menu closed: the status bar and the keys go back to the active panel.
    virtual void menuClosed() {}
    // After a folder or work went to the archive or came back from it: the view window lists its
    // folder again (its template, no work, no further folders).
    virtual void relistView() {}
};

} // namespace StartMenu
