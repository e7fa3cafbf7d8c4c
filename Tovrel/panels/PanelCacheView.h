#pragma once
// The browser cache shown in panel 1 or 4 (the panel's ieCache flag): the panels hand the
// panel's own events to it while the flag is set.

#include <QString>

class PanelCacheView {
public:
    virtual ~PanelCacheView() = default;
    // A double-click, or Enter, on the selected item.
    virtual void dblClick(int panel) = 0;
    // The keys of a cache panel; true when the key was taken.
    virtual bool keyDown(int panel, int keyCode, int shift) = 0;
    // The item menu's command (its key) on the active panel.
    virtual void menuCommand(const QString &key) = 0;
    // The refresh commands of a panel that shows the cache.
    virtual void refresh() = 0;
    // The panel is listed with something else: its cache mode ends.
    virtual void left(int panel) = 0;
    // The panel's view changed: its folder is listed again with pictures of the size now in use.
    virtual void viewChanged(int panel) = 0;
};
