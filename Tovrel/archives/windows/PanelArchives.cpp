/*
 * Connects the archive object of each panel to a list view and gives the items their extension
 * icons whenever a list has been filled.
 */
#include "Tovrel/archives/windows/PanelArchives.h"

#include "Tovrel/archives/windows/ExtensionIcons.h"
#include "Tovrel/archives/windows/FormsArcViews.h"

PanelArchives::PanelArchives(const ArchiverTable &table, ArcPanelHost &host, QObject *parent)
    : ArcPanelObjects(table, host, parent)
{
    for (int panel = 1; panel <= 4; ++panel)
        arcFO(panel).setListFilledHandler([](ArcListView *view) {
            // A view of another class has no list view to offer and is passed over.
            if (auto *v = dynamic_cast<FormsArcListView *>(view))
                ExtensionIcons::AssignExtensionIcons(v->list(), false);
        });
}

void PanelArchives::setPanelList(int panel, Forms::ListView *list)
{
    check(panel);
    auto view = std::make_unique<FormsArcListView>(list);
    // The handler holds this object's address, so the view must not outlive it.
    view->setPointerHandler([this](bool wait) { host().setWaitPointer(wait); });
    setPanelView(panel, std::move(view));
}
