#include "Tovrel/panels/ShellPanels.h"

// File operations between panels, the refresh after them, new folders and archives in panels.

void ShellPanels::File_op(int, int, int) {}
void ShellPanels::RefreshAfterRemovig(int, int) {}
void ShellPanels::NewFolderInPanel(int) {}
qint16 ShellPanels::GetArcFlag(int) const { return 0; }
void ShellPanels::SetArcFlag(int, qint16) {}
bool ShellPanels::OpenArchive(int, const QString &) { return false; }
