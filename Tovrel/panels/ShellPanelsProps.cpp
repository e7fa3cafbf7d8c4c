// Renaming of every kind of panel object, their properties, the context menu's states.

#include "Tovrel/panels/ShellPanels.h"

void ShellPanels::connectProps() {}

void ShellPanels::mnuPopProp_Click() {}
