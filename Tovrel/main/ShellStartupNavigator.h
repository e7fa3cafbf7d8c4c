#pragma once
// The project navigator over the main window: its window registered, and its "Новый" of the
// object task running the main window's new-project chooser or its "Добавить ярлык".

class Form1;

namespace ShellStartup {

void installNavigator(Form1 &form);

} // namespace ShellStartup
