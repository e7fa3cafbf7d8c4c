#pragma once
// The running mail client of this user as the other programs reach it: one line on the local
// socket "Email-mailto" of the user's runtime folder (Email's EmailInstance serves it).

#include <QString>

namespace EmailService {

// The socket of this user's running Email.
QString socketName();
// Tells the running Email that a folder moved (a project renamed in the shell), so that its
// windows follow what they show; both Windows paths. False when no Email took it.
bool folderMoved(const QString &oldPath, const QString &newPath, int timeoutMs = 2000);

} // namespace EmailService
