#pragma once
// The letter manager's start-up: every host, link and named window that Sorvik's linked code
// asks for. main() calls it before the main window is made; tests that need the program's own
// wiring call it the same way.

namespace Sorvik {

void installStartup();

} // namespace Sorvik
