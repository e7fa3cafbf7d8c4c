#pragma once
// Works in the shell: the work properties window frmWorkProp, its folder chooser the shell's
// folder browser.

namespace ShellStartup {

void installWorks();

} // namespace ShellStartup
