#pragma once
// What the common library's settings dialog and folder browsers need of the libraries above
// it, handed over by every program at start: the mail database and the address book follow a
// moved or deleted root folder, their structure checks, the mail settings window, the
// display-name tables (Newname.dat) with their name-clash window, and the archive reader that
// opens archives as folders.

#include <QString>

namespace PerivoWindows {

// appPath: the program folder the databases are found from.
void installLibraryHooks(const QString &appPath);

} // namespace PerivoWindows
