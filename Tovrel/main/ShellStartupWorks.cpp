#include "Tovrel/main/ShellStartupWorks.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/Menu.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/works/WorksMenuView.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/works/frmWorkProp.h"

#include <QPointer>

#include <memory>

namespace ShellStartup {

void installWorks()
{
    frmWorkProp::registerWindow([](const QString &caption) {
        QString title = caption;
        return BrowseForFolder(0, title, 0, QString(), 0, false);
    });
}

void installWorksMenu(Form1 &form)
{
    ShellPanels &panels = form.panels();
    Forms::Menu *menu = form.Menus(QStringLiteral("mnuWork0"));
    if (panels.worksMenu() || !menu)
        return;
    ShellPanels *p = &panels;
    auto *view = new WorksMenuView(menu->subMenu(), [p](int i) { p->mnuWorksList_Click(i); }, &panels);
    if (Forms::ImageList *images = panels.ImageList1())
        if (Forms::ListImage *picture = images->Item(QStringLiteral("CloseWorkFoldRed")))
            view->setIcon(picture->Picture().icon());
    panels.setWorksMenu(view);
    // Whatever writes the view window's work.lst (a paste, a rename, the start menu, the
    // editor), the submenu follows it once the command is done.
    QPointer<ShellPanels> guard(p);
    auto pending = std::make_shared<bool>(false);
    Works::setWrittenHook([guard, pending](const QString &folder) {
        if (!guard || *pending || !WinPath::samePath(folder, guard->state().DirPath))
            return;
        *pending = true;
        QMetaObject::invokeMethod(
            guard,
            [guard, pending] {
                *pending = false;
                if (guard)
                    guard->Works_mnu();
            },
            Qt::QueuedConnection);
    });
}

} // namespace ShellStartup
