#pragma once
// The structure checks of the two databases at start: the mail database (when the projects
// root exists) and the address book. Each runs only when its library is part of the build.

#include <QString>
#include <functional>

namespace ShellDatabases {

// True when the libraries are built in.
bool HasMailLibrary();
bool HasAddressBookLibrary();
// "Корректировка структуры базы писем ..." and Perivo.CorrectDB, when the projects root exists.
// Returns true when the check ran.
bool CheckMailDatabase(const QString &appPath, const std::function<void(const QString &)> &caption);
// "Корректировка структуры Адресной книги" and cAddressbook.CorrectDB.
bool CheckAddressBook(const QString &appPath, const std::function<void(const QString &)> &caption);
// Hands the common library what its settings dialog and folder browser need of the databases
// and of the display-name tables (project links follow a moved or deleted root folder).
void InstallLibraryHooks(const QString &appPath);

} // namespace ShellDatabases
