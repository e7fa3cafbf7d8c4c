#pragma once
// The context commands of a folder-menu row without the window: copy, paste, delete, rename,
// send to or restore from the archive of finished projects, and backup. Files go through the
// shell's file operation (deletions to the Trash); the disk changes first and the project
// links of the mail and address-book databases follow only what the disk operation did.

#include "Tovrel/startmenu/MenuLevel.h"

#include "Tovrel/panels/PanelClipboard.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace StartMenu {

// Where the projects live, for the archive commands and the database links.
struct Roots {
    QString appPath;
    QString prj;     // projects root
    QString arcPrj;  // archive of finished projects
};

// "Копировать в буфер": a work row goes to the shell's copied works (the result is empty);
// other rows give the paths for the clipboard's file list (a folder with its same-named folders
// of the later further folders) and empty the copied works.
QStringList CopyRow(const MenuLevel &level, int row);

// "Вставить из буфера": the copied works are appended to the row's folder (a folder row) or
// the level's folder; then the files are copied there. Pasted project folders take their
// database links along once their copy is complete. Returns an error text, "" when none.
QString PasteOnRow(MenuLevel &level, int row, const QStringList &files, const Roots &roots);

// "Удалить": a work leaves the work.lst (the file goes with its last work); folders and files
// go to the Trash after the confirmation. False when nothing was done.
bool DeleteRow(MenuLevel &level, int row);

// "Переименовать": the row's object (or work) takes the new name in its own folder; a folder's
// same-named folders of the later further folders follow unless the name is taken there. A name
// that is empty or the same changes nothing; a name that is no plain name (a path separator,
// a drive, "." or "..") or already taken is refused. Returns the error text, "" on success or
// no change; the row's caption follows a done rename.
QString RenameRow(MenuLevel &level, int row, const QString &answer);
// Why a new name cannot be a name in a folder, "" when it can.
QString BadName(const QString &name);

// "Свойства" of a work row: the work dialog edits the work and OK rewrites the level's work.lst.
// Returns the error text, "" when done or cancelled.
QString WorkPropertiesOfRow(MenuLevel &level, int row);

// The two directions of the archive command.
enum class ArchiveWay { ToArchive, FromArchive };
// "Отправить в Архив" / "Восстановить из Архива" (move) and "Резервное копирование" (copy,
// always to the archive). The row must lie in the level's own folder under the from-root.
// Moved project folders take their database links along. Returns an error text, "" when done.
QString ArchiveRow(MenuLevel &level, int row, ArchiveWay way, const Roots &roots);
QString BackupRow(MenuLevel &level, int row, const Roots &roots);

// What tells the mail and address-book databases that a project folder was copied or moved
// (by default their own link updates); returns the previous one. nullptr: the default.
using LinkFollower = std::function<void(const QString &appPath, const PanelClipboard::LinkCopy &link, bool moved)>;
LinkFollower setLinkFollower(LinkFollower follower);

} // namespace StartMenu
