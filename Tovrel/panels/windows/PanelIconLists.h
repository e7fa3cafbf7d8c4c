#pragma once
// The icon store of a panel's list view: the resolution of PanelIcons over the view's image
// lists.

#include "Tovrel/panels/PanelIcons.h"

namespace Forms {
class ImageList;
}

namespace PanelIcons {

// The store of a panel: its own list of the size in use (large: 32 pixels) and the extension
// cache of that size the panels share (nullptr: none); icons are read from the files themselves.
Store listStore(Forms::ImageList *own, Forms::ImageList *cache, bool large);

} // namespace PanelIcons
