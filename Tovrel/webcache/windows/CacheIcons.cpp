#include "Tovrel/webcache/windows/CacheIcons.h"

#include "Platform/Core/VbError.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Tovrel/archives/windows/ExtensionIcons.h"
#include "Tovrel/panels/PanelCommandHost.h"
#include "Tovrel/panels/windows/PanelIconLists.h"
#include "Tovrel/webcache/CacheLists.h"

namespace WebCache {

void AssignExtensionIcons(PanelCommandHost &panels, int panel, const CacheLists &lists)
{
    Forms::ListView *lv = panels.list(panel);
    if (!lv)
        return;
    bool large = false, small = false;
    panels.iconSize(panel, large, small);
    Forms::ImageList *own = large ? panels.largeImages(panel) : panels.smallImages(panel);
    Forms::ImageList *cache = panels.extensionImages(large);
    if (!own || !cache)
        return;
    const bool iconView = lv->View() == Forms::ListView::lvwIcon;
    const PanelIcons::Store store = PanelIcons::listStore(own, cache, large);
    for (Forms::ListItem *item : lv->ListItems()) {
        try {
            if (ExtensionIcons::keepsItsIcon(iconView ? item->Icon() : item->SmallIcon()))
                continue;
            const int n = item->Tag().toInt();
            if (n < 1 || n > lists.entryCount())
                continue;
            const QString file = lists.entry(n).LocalFile;
            const QString key = PanelIcons::resolve(file, ExtensionIcons::extensionOfFile(file), false, store);
            if (!PanelIcons::isFileImageKey(key))
                continue;
            if (iconView)
                item->setIcon(key);
            else
                item->setSmallIcon(key);
        } catch (const Vb::VbError &) {
            // One failing row leaves the others their icons.
        }
    }
    lv->Refresh();
}

} // namespace WebCache
