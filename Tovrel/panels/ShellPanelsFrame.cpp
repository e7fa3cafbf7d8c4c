#include "Tovrel/panels/ShellPanels.h"

// The panels in the window layout, the caption and the panel menus.

void ShellPanels::mnuViewInstr_Click() {}
void ShellPanels::Toolbar1_hide(bool) {}
void ShellPanels::View() {}
void ShellPanels::Me_Caption() {}
void ShellPanels::ListView1_MouseDown(int, int, int, double, double) {}
void ShellPanels::InitExitMenu() {}
void ShellPanels::CreateItemMenu() {}
