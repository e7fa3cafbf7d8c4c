/*
 * Supplies connectMenus, whose body is empty, so calling it connects nothing.
 */
#include "Tovrel/panels/ShellPanels.h"

void ShellPanels::connectMenus()
{
}
