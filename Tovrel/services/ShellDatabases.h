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

} // namespace ShellDatabases
