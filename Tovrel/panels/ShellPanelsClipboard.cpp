// The clipboard's objects and file lists, special folders in the panels.

#include "Tovrel/panels/ShellPanels.h"

void ShellPanels::connectClipboard() {}

void ShellPanels::mnuPopCopy_click() {}

void ShellPanels::mnuPopPaste() {}
