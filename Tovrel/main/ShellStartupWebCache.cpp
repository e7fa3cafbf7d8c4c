#include "Tovrel/main/ShellStartupWebCache.h"

#include "Platform/Forms/PopupMenu.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellLaunchers.h"
#include "Tovrel/panels/ShellPanels.h"
#include "Tovrel/webcache/windows/CachePanels.h"

#include <QPointer>
#include <memory>

namespace ShellStartup {

void installWebCache(Form1 &form)
{
    WebCache::registerCacheWindows();
    // The view lives as long as the main window's commands that hold it.
    auto view = std::make_shared<WebCache::CachePanels>(form);
    view->openAddress = [](const QString &url) { ShellLaunchers::OpenWebAddress(url); };
    ShellPanels &panels = form.panels();
    panels.cacheView = view.get();
    form.mnuLeftIECache_Click = [view] { view->show(1); };
    form.mnuRightIECache_Click = [view] { view->show(4); };
    if (Forms::PopupMenu *menu = panels.mnIECache) {
        QPointer<Forms::PopupMenu> m(menu);
        QObject::connect(menu, &Forms::PopupMenu::Click, menu, [view, m](int item) {
            if (m)
                view->menuCommand(m->ItemKey(item));
        });
    }
}

} // namespace ShellStartup
