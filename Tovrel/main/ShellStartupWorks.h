#pragma once
// Works in the shell: the work properties window frmWorkProp, its folder chooser the shell's
// folder browser, and the Works submenu of "Правая" over the main window.

class Form1;

namespace ShellStartup {

void installWorks();
// The submenu "Рабочие каталоги" ("mnuWork0") gets its items' view; a later call for the same
// window makes nothing new.
void installWorksMenu(Form1 &form);

} // namespace ShellStartup
