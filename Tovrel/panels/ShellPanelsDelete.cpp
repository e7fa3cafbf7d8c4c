// Deleting the panels' selected objects, and the links kept in step afterwards.

#include "Tovrel/panels/ShellPanels.h"

void ShellPanels::connectDelete() {}

void ShellPanels::KeyDelete(const KeyCommandContext &c, int &Shift)
{
    Q_UNUSED(c);
    Q_UNUSED(Shift);
}

void ShellPanels::Del_fso(int &Shift)
{
    Q_UNUSED(Shift);
}
