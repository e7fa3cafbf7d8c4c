// Moving between panels and into another project, shortcuts, the panel-to-panel copy.

#include "Tovrel/panels/ShellPanels.h"

void ShellPanels::connectMove() {}

void ShellPanels::KeyMove(const KeyCommandContext &c)
{
    Q_UNUSED(c);
}

void ShellPanels::KeyChooseProject() {}

void ShellPanels::KeyShortcuts(const KeyCommandContext &c)
{
    Q_UNUSED(c);
}

void ShellPanels::Copy(int source, int target, bool multiply)
{
    Q_UNUSED(source);
    Q_UNUSED(target);
    Q_UNUSED(multiply);
}
