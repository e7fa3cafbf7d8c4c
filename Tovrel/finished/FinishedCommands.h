#pragma once
// The main window's commands of the archive of finished projects: "Отправить в архив" of the
// menu "Проекты" and "Отправить в Архив"/"Восстановить из Архива" of the panels' context menu
// (the active panel's selection goes to the other tree), and "Резервное копирование" of both
// (a copy into the archive tree). Installed by the shell's start-up.

class Form1;

namespace FinishedCommands {

// Puts the commands behind their menu items.
void install(Form1 &form);

// The two procedures on the active panel (form.Ind_listview).
void mnuPopArc_click(Form1 &form);
void mnuPopRez_click(Form1 &form);

} // namespace FinishedCommands
