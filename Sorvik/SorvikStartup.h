#pragma once
// The letter manager's start-up: every host, link and named window that Sorvik's linked code
// asks for. main() calls it before the main window is made; tests that need the program's own
// wiring call it the same way.

#include <QString>

namespace Sorvik {

class mmDialogServer;

// appPath: the program folder the databases are found from; server: the program's own bus
// service, which also shows the packs the mail library makes here.
void installStartup(const QString &appPath, mmDialogServer &server);

} // namespace Sorvik
