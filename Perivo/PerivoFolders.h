#pragma once
// Project folders on disk for the mail library: the folder of a stored project path, made when
// missing, and the counterpart of a folder in the other tree with its display name.

#include <QString>

namespace PerivoFolders {

// Absolute folder of a stored project path (projects root or archive root).
QString absolutePath(const QString &storedPath, bool InsArcPrj);
// Makes the folder of a stored project path with its missing parents; true when made now.
// err receives the folder creator's error text on failure.
bool createProjectFolder(const QString &storedPath, bool InsArcPrj, QString *err);
// The stored path of the same project in the other tree.
QString convertPath(const QString &storedPath, bool InsArcPrj);
// Root folder name of a tree.
QString rootFolderName(bool InsArcPrj);
// Root folder of a tree.
QString rootPath(bool InsArcPrj);
// Makes the folder in the other tree that mirrors the stored path when it is missing, giving
// it the display name of the folder it mirrors; createdWinName receives the on-disk name of a
// folder made now (empty otherwise). A failure to create is shown and the caller goes on.
void prepareCounterpart(const QString &storedPath, bool InsArcPrj, QString *createdWinName);

} // namespace PerivoFolders
