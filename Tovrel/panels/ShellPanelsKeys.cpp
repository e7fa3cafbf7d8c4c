// The panels' keyboard commands: the one key handler and the keys it runs itself.

#include "Tovrel/panels/ShellPanels.h"

void ShellPanels::connectKeys() {}

void ShellPanels::ListView1_KeyDown(int Index, int &KeyCode, int &Shift)
{
    Q_UNUSED(Index);
    Q_UNUSED(Shift);
    LastKeyCode = KeyCode;
}
