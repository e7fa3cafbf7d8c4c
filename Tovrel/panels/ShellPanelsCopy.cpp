// Copy between panels, out of and into archives, and in an object's own folder.

#include "Tovrel/panels/ShellPanels.h"

void ShellPanels::connectCopy() {}

void ShellPanels::KeyCopy(const KeyCommandContext &c)
{
    Q_UNUSED(c);
}

void ShellPanels::KeyCopyInFolder(const KeyCommandContext &c)
{
    Q_UNUSED(c);
}
