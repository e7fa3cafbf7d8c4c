#include "Tovrel/webcache/windows/CacheIcons.h"

#include "Platform/Core/VbError.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/PanelIcons.h"
#include "Tovrel/panels/ShellPanels.h"
#include "Tovrel/webcache/CacheLists.h"

namespace WebCache {

namespace {

bool untouched(const QString &key)
{
    static const QStringList keys = {QStringLiteral("CloseFold"), QStringLiteral("DirUp"), QStringLiteral("ComExe"),
                                     QStringLiteral("lnk"), QStringLiteral("pif"), QStringLiteral("Root")};
    return keys.contains(key);
}

// The extension as the panels key it: lower case, cut before a "?" or else an "&".
QString extensionOf(const QString &localFile)
{
    QString ext = cQuenta::instance().Ext_file(localFile).toLower();
    if (ext.contains(u'/') || ext.contains(u'\\'))
        return {};
    qsizetype cut = ext.indexOf(u'?');
    if (cut < 0)
        cut = ext.indexOf(u'&');
    return cut >= 0 ? ext.left(cut) : ext;
}

} // namespace

void AssignExtensionIcons(ShellPanels &panels, int panel, const CacheLists &lists)
{
    Forms::ListView *lv = panels.list(panel);
    if (!lv)
        return;
    bool large = false, small = false;
    panels.GetPanelIconSize(panel, large, small);
    Forms::ImageList *own = large ? panels.LargeImages(panel) : panels.SmallImages(panel);
    Forms::ImageList *cache = large ? panels.ImageList10() : panels.ImageList9();
    if (!own || !cache)
        return;
    const bool iconView = lv->View() == Forms::ListView::lvwIcon;
    const PanelIcons::Store store = PanelIcons::listStore(own, cache, large);
    for (Forms::ListItem *item : lv->ListItems()) {
        try {
            if (untouched(iconView ? item->Icon() : item->SmallIcon()))
                continue;
            const int n = item->Tag().toInt();
            if (n < 1 || n > lists.entryCount())
                continue;
            const QString file = lists.entry(n).LocalFile;
            const QString key = PanelIcons::resolve(file, extensionOf(file), false, store);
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
