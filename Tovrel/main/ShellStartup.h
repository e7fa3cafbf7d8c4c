#pragma once
// The shell's start-up: every host, link and named window that the shell's linked code asks
// for, installed over its main window. main() calls it once the main window is made; tests
// that need the program's own wiring call it the same way.

class Form1;
class ShellInstance;

namespace ShellStartup {

// Installs the shell's wiring over form (its program folder already set); instance: the
// single-instance service whose requests the shell serves (nullptr: none). The links over
// form fall back to their defaults when form is destroyed.
void install(Form1 &form, ShellInstance *instance = nullptr);

} // namespace ShellStartup
