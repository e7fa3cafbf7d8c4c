#pragma once
// How the shell opens package windows: a new package, running or editing a package item of the
// view window, and a plan task that names a package; and stopping them all when the shell
// closes. Each opening has a window of its own and waits, yielding, until it is hidden.

#include <QList>
#include <QString>
#include <QWidget>

namespace Pkg {

class frmPackage;

namespace PackageWindows {

// The main window's new-package command: asks for the name, shows the window modally.
void newPackage(const QString &folder, QWidget *owner);
// Double-click, Enter or "Открыть/Запустить" on a package item (tag = file name): runs it from
// step 1 minimised; an open window of the same package is only restored.
void runItem(const QString &folder, const QString &fileName, QWidget *owner);
// The properties command on a package item: opens it for editing.
void editItem(const QString &folder, const QString &fileName, QWidget *owner);
// A plan task that names a package: runs it as runItem does, without looking for an open window.
void runPlanTask(const QString &folder, const QString &fileName, QWidget *owner);
// The shell's close: every open package window is stopped and unloaded (which saves it).
void closeAll();
// The package windows open now.
QList<frmPackage *> openWindows();

} // namespace PackageWindows
} // namespace Pkg
