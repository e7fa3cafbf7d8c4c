#pragma once
// The main window's commands of the archive of finished projects: "Отправить в архив" of the
// menu "Проекты" and "Отправить в Архив"/"Восстановить из Архива" of the panels' context menu
// (the active panel's selection goes to the other tree), and "Резервное копирование" of both
// (a copy into the archive tree). Installed by the shell's start-up with the main window's
// host.

class PanelCommandHost;

namespace FinishedCommands {

// Puts the commands behind their menu items.
void install(PanelCommandHost &host);

// The two procedures on the active panel.
void mnuPopArc_click(PanelCommandHost &host);
void mnuPopRez_click(PanelCommandHost &host);

} // namespace FinishedCommands
