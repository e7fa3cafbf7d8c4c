#pragma once
// The start menu over the main window: the "Пуск" button opens it, its rows reach the view
// window, the status bar and the launchers; a fresh Start Menu gets the system's applications.

class Form1;

namespace ShellStartup {

void installStartMenu(Form1 &form);

} // namespace ShellStartup
