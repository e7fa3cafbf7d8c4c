#pragma once
// The start menu over the main window: the "Пуск" button opens it, its rows reach the view
// window, the status bar and the launchers; a fresh Start Menu gets the system's applications.

#include <memory>

class Form1;
namespace StartMenu {
class StartMenuHost;
}

namespace ShellStartup {

void installStartMenu(Form1 &form);
// The folder menus' view of the main window (its area, status bar, view window and launchers).
std::shared_ptr<StartMenu::StartMenuHost> startMenuHost(Form1 &form);

} // namespace ShellStartup
