#pragma once
// The folders of the start menu: the user's Start Menu and the common one, from the registry's
// Shell Folders, and the shortcuts a fresh Start Menu gets to the system's applications.

#include <QString>
#include <QStringList>

namespace StartMenu {

// The user's Start Menu folder (Windows path): the registry's value, else <profile>\Start Menu.
QString UserStartMenu();
// The common Start Menu folder, "" when the registry names none.
QString CommonStartMenu();
// The folders of the system's application entries: $XDG_DATA_HOME/applications and
// <each of $XDG_DATA_DIRS>/applications (native paths).
QStringList ApplicationFolders();

// The sub-folder of a fresh Start Menu that receives the applications.
inline const QString kProgramsFolder = QStringLiteral("Программы");
// When startMenu does not exist yet: makes it with the folder "Программы" holding a desktop
// entry for every application the folders list (shown ones only; a name given once, the first
// folder's). Returns the number of shortcuts made; 0 when the folder existed.
int SeedStartMenu(const QString &startMenu, const QStringList &applicationFolders);

} // namespace StartMenu
