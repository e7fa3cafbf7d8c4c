#pragma once
// The running shell's local request service as the other programs reach it: a web page handed
// over as the line "webNavigate <address>" on the socket "Tovrel.exe-webNavigate" of the user's
// runtime folder (the shell's ShellInstance serves it).

#include <QByteArray>
#include <QString>

namespace Lomdex::ShellService {

// A request in the form of setShellRequest (the data: the address in the ANSI code page with
// its closing zero byte); false when no shell answers or the topic is not "webNavigate".
bool request(const QString &service, const QString &topic, const QByteArray &data);
// A web address for the shell's own browser: asked of the running shell when the settings name
// the built-in browser; false when they name another or no shell took it.
bool openInShellBrowser(const QString &address);
// The socket of the shell's service in the user's runtime folder.
QString socketName();

} // namespace Lomdex::ShellService
