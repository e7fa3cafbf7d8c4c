#pragma once
// The panels' archive objects over the main window's list views: each panel's list view is the
// list its archive object fills, with the extension icons of its items.

#include "Tovrel/archives/ArcPanelObjects.h"

namespace Forms {
class ListView;
}

class PanelArchives : public ArcPanelObjects {
public:
    PanelArchives(const ArchiverTable &table, ArcPanelHost &host, QObject *parent = nullptr);

    // The list view of a panel; its archive object lists into it.
    void setPanelList(int panel, Forms::ListView *list);
};
