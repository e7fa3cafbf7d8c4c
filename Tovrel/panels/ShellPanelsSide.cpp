#include "Tovrel/panels/ShellPanels.h"

// Quick Launch, the application cache, the filter toolbar, the progress bar, information columns.

int ShellPanels::Navigate2(const QString &, const QString &) { return 0; }
int ShellPanels::Navigate3(const QString &, const QString &) { return 0; }
void ShellPanels::Refresh_Cache() {}
void ShellPanels::Toolbar2_init(int) {}
void ShellPanels::SetFilterButtons(int, const QString &, const QString &) {}
qint32 ShellPanels::Toolbar2_v_width() const { return 0; }
void ShellPanels::Progressbar_Resize() {}
void ShellPanels::FileInfoColumns(int) {}
