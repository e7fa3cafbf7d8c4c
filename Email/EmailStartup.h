#pragma once
// The mail client's start-up: every host, link and named window that Email's linked code asks
// for. main() calls it before the main window is made; tests that need the program's own
// wiring call it the same way.

namespace Email {

void installStartup();

} // namespace Email
