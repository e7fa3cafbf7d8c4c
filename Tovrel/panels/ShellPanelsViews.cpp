#include "Tovrel/panels/ShellPanels.h"

// Icons of the rows, sorting and view modes.

void ShellPanels::UpdateIcons2(int, bool, bool, int) {}
void ShellPanels::srt_listview(int) {}
void ShellPanels::Chk_mnuView(int) {}
void ShellPanels::mnuViewGridlines_Click() {}
void ShellPanels::RemoveFileImages(int) {}
