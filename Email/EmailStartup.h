#pragma once
// The mail client's start-up: every host, link and named window that Email's linked code asks
// for. main() calls it before the main window is made; tests that need the program's own
// wiring call it the same way.

#include <QString>

namespace Email {

// appPath: the program folder the databases are found from.
void installStartup(const QString &appPath);

} // namespace Email
