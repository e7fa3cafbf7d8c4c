/*
 * Opens a window for a package, waits until it is hidden, then unloads it and schedules its
 * deletion. The open windows sit in one shared list of guarded pointers, filled by make() and
 * emptied by release(). Running or editing an item first searches that list, and a window found
 * there is at most restored from its minimised state. Otherwise openAndWait() gives the editor its
 * folder, file and flags before showing the window.
 */
#include "Tovrel/projects/windows/PackageWindows.h"

#include "Tovrel/projects/windows/frmPackage.h"

#include "Platform/Core/DoEvents.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"

#include <QPointer>

namespace Pkg::PackageWindows {

namespace {

// An entry turns null by itself when its window is destroyed, so whoever walks the list tests each
// entry before using it.
QList<QPointer<frmPackage>> &windows()
{
    static QList<QPointer<frmPackage>> list;
    return list;
}

frmPackage *make(QWidget *owner)
{
    auto *w = new frmPackage(owner);
    windows().append(w);
    return w;
}

// Unloads a hidden window and lets it go once no run of it is on the stack any more.
void release(frmPackage *w)
{
    if (!w)
        return;
    if (w->Loaded())
        Forms::Unload(w, Forms::vbFormCode);
    windows().removeAll(w);
    w->deleteLater();
}

// File names match without regard to case, so "A.x" finds a window opened for "a.X"; null means
// that no loaded window holds the package.
frmPackage *findOpen(const QString &folder, const QString &fileName)
{
    for (const QPointer<frmPackage> &w : windows())
        if (w && w->Loaded() && WinPath::samePath(w->editor().folderPath, folder)
            && w->editor().FName.compare(fileName, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

void setFlags(PackageEditor &e, bool automatic)
{
    e.HideFlag = automatic;
    e.rFlag = automatic;
    e.stNumber = 1;
    e.UnloadFlag = false;
    e.AutoCloseFlag = automatic;
    e.AutoStartFlag = automatic;
}

void openAndWait(const QString &folder, const QString &fileName, QWidget *owner, bool automatic)
{
    QPointer<frmPackage> w = make(owner);
    PackageEditor &e = w->editor();
    e.folderPath = folder;
    e.FName = fileName;
    setFlags(e, automatic);
    e.ReadPackage(cQuenta::instance().PathAndSlash(folder) + fileName);
    e.PackMenu();
    w->Show(Forms::vbModeless, owner);
    w->setWindowStateValue(automatic ? Forms::vbMinimized : Forms::vbNormal);
    e.Prepare();
    // Events run during this wait and may destroy the window, so w is tested before use and the
    // reference e must not be touched afterwards. release() accepts the null that is left then.
    Vb::WaitUntil([&] { return !w || !w->isVisible(); }, -1);
    release(w);
}

} // namespace

void newPackage(const QString &folder, QWidget *owner)
{
    QPointer<frmPackage> w = make(owner);
    PackageEditor &e = w->editor();
    e.folderPath = folder;
    setFlags(e, false);
    e.Comments.clear();
    e.PackMenu();
    e.mnuNew_Click();
    // Shown also when the name was not given: the editor's own "Новый" asks again.
    w->Show(Forms::vbModal, owner);
    release(w);
}

void runItem(const QString &folder, const QString &fileName, QWidget *owner)
{
    if (frmPackage *open = findOpen(folder, fileName)) {
        if (open->WindowState() == Forms::vbMinimized)
            open->setWindowStateValue(Forms::vbNormal);
        return;
    }
    openAndWait(folder, fileName, owner, true);
}

void editItem(const QString &folder, const QString &fileName, QWidget *owner)
{
    if (frmPackage *open = findOpen(folder, fileName)) {
        if (open->WindowState() == Forms::vbMinimized)
            open->setWindowStateValue(Forms::vbNormal);
        return;
    }
    openAndWait(folder, fileName, owner, false);
}

void runPlanTask(const QString &folder, const QString &fileName, QWidget *owner)
{
    openAndWait(folder, fileName, owner, true);
}

void closeAll()
{
    // Walks a copy, because the events handled below can let a waiting openAndWait() reach
    // release(), which removes entries from the shared list.
    const QList<QPointer<frmPackage>> list = windows();
    for (const QPointer<frmPackage> &w : list) {
        if (!w)
            continue;
        w->editor().cmdStop_Click();
        Vb::DoEvents();
        // The window may have been unloaded or destroyed during DoEvents, hence the second test.
        if (w && w->Loaded())
            Forms::Unload(w, Forms::vbAppWindows);
    }
}

QList<frmPackage *> openWindows()
{
    QList<frmPackage *> r;
    for (const QPointer<frmPackage> &w : windows())
        if (w)
            r << w;
    return r;
}

} // namespace Pkg::PackageWindows
