#pragma once
// What the folder menus need of the main window: where they may stand, its status text, the
// view window's folder or work, the launch of a file, and the project roots.

#include "Tovrel/startmenu/MenuCommands.h"

#include <QRect>

namespace StartMenu {

class StartMenuHost {
public:
    virtual ~StartMenuHost() = default;
    // The main window's area on the screen (pixels) that the levels keep within.
    virtual QRect area() const = 0;
    virtual void showStatus(const QString &text) = 0;
    // Panel 1 shows the folder, or the work (number: 1-based in the work.lst of folder).
    virtual void showFolder(const QString &folder) = 0;
    virtual void showWork(const QString &folder, const WorkEntry &work, int number) = 0;
    // Starts a file by its kind through the shell's launchers.
    virtual void launch(const QString &file) = 0;
    virtual Roots roots() const = 0;
};

} // namespace StartMenu
