#pragma once
// The main window's own commands over the running window: the toolbar's buttons and their
// pressed states, the side frame's projects and archive menus, the projects, service and help
// menus' items, and the session-end refusal.

#include <QString>

class Form1;

namespace ShellStartup {

void installCommands(Form1 &form);

// The toolbar's click after its own handlers: the button's command by its key, then every
// button's pressed state put back from the window's record (tests press buttons through it).
void ToolbarClick(Form1 &form, const QString &key);

} // namespace ShellStartup
