#pragma once
// The shell's own browser over the main window: the "webNavigate" service and the address book's
// web pages open in it, the main window's web commands, and what the browser windows ask of the
// main window.

class Form1;
class ShellInstance;

namespace ShellStartup {

void installBrowser(Form1 &form, ShellInstance *instance);

} // namespace ShellStartup
