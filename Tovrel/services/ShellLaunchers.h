#pragma once
// The programs the main window's service commands start: each works out what to start from the
// settings and the program folder, starts it through the process layer (an argument list, never
// a command shell) and returns without waiting for it.

#include <QString>

#include <functional>

namespace ShellLaunchers {

// The mail client's program file in the program folder ("email.exe", or the program as built,
// "email" or "Email"), "" when none is there.
QString MailProgram(const QString &appPath);
// "Почта": the mail client of the program folder when [Mail] UseInternal is 1 and it exists,
// else the system's default mail client (without a link: its "%1" is left out); the process
// id, 0 when nothing was started.
qint64 StartMail(const QString &appPath);

// An address handed to the shell for its browser: only http, https, ftp and mailto addresses
// are opened: web and FTP addresses by the browser the start-up installs (the desktop's handler
// until then), mail addresses with the desktop's handler. False when refused or not opened.
bool OpenWebAddress(const QString &address);
// A web page (a local page's path or an address) in the shell's own browser's main window;
// false when the start-up installed none.
bool OpenInShellBrowser(const QString &page);
void setShellBrowser(std::function<bool(const QString &page)> browser);
// The same in a new window of the shell's own browser; false when the start-up installed none.
bool OpenInNewShellBrowser(const QString &page);
void setNewShellBrowser(std::function<bool(const QString &page)> browser);
// The browser behind OpenWebAddress (nullptr: the desktop's handler again).
void setWebBrowser(std::function<bool(const QString &address)> browser);
// Whether an address is one the shell opens (its scheme and the address's shape).
bool IsOpenableAddress(const QString &address);

} // namespace ShellLaunchers
