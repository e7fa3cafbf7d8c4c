#include "Tovrel/main/ShellStartupWebCache.h"

#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/DesktopIni.h"
#include "Tovrel/services/ShellLaunchers.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/webcache/CacheLists.h"
#include "Tovrel/webcache/windows/CachePanels.h"

#include <QPointer>
#include <memory>

namespace ShellStartup {

void installWebCache(Form1 &form)
{
    WebCache::registerCacheWindows();
    // The view lives as long as the main window's commands that hold it.
    auto view = std::make_shared<WebCache::CachePanels>(form.commandHost());
    view->openAddress = [](const QString &url) { ShellLaunchers::OpenWebAddress(url); };
    ShellPanels &panels = form.panels();
    panels.setCacheView(view.get());
    // What the pointer over a row of the cache view names.
    panels.setCacheAddress([](bool folder, int n) -> QString {
        const WebCache::CacheLists &lists = WebCache::CacheLists::shared();
        if (folder)
            return n >= 1 && n <= lists.folderCount() ? lists.folder(n).Scheme + QStringLiteral("://") + lists.folder(n).Key
                                                      : QString();
        return n >= 1 && n <= lists.entryCount() ? lists.entry(n).Url : QString();
    });
    form.mnuLeftIECache_Click = [view] { view->show(1); };
    // The items of the menus "Окно Просмотра" and "Правая" (Ctrl+E is the main window's key).
    panels.MenuCommands.insert(QStringLiteral("mnuLeftIECache"), [view] { view->show(1); });
    QPointer<Form1> window(&form);
    panels.MenuCommands.insert(QStringLiteral("mnuRightIECache"), [view, window] {
        if (!window)
            return;
        ShellPanels &p = window->panels();
        // The right panel gets the cache; a hidden one is shown then, with no folder listed.
        view->show(4);
        p.setWorksCloseEnabled(true);
        window->Chk_work = true;
        window->wFlag = true;
        window->Frame2()->setCaption(QStringLiteral("Кэш Internet Explorer"));
        p.untickWorksMenu();
        if (!window->Menus(QStringLiteral("mnuViewWork"))->Checked())
            p.mnuViewWork_Click();
        window->wFlag = false;
        window->Form_Resize();
        // The active panel takes the status bar and the menus again; the cache's names fit.
        p.ListView1_Click(window->Ind_listview);
        Lvwscroll::instance().SetMaxColWidth(p.list(4));
    });
    // Ctrl+E in the right panel is its menu item.
    form.mnuRightIECache_Click = panels.MenuCommands.value(QStringLiteral("mnuRightIECache"));
    // The item menu is made by the main window's load, after the start-up.
    auto hookItemMenu = [view, window] {
        Forms::PopupMenu *menu = window ? window->panels().cacheMenu() : nullptr;
        if (!menu)
            return;
        QPointer<Forms::PopupMenu> m(menu);
        QObject::connect(menu, &Forms::PopupMenu::Click, menu, [view, m](int item) {
            if (m)
                view->menuCommand(m->ItemKey(item));
        });
    };
    if (panels.cacheMenu())
        hookItemMenu();
    else
        QObject::connect(&form, &Forms::Form::Load, &form, hookItemMenu, Qt::SingleShotConnection);
}

} // namespace ShellStartup
