#pragma once
// Shortcuts to panel objects without the window: what a row becomes (a shell link, an Internet
// shortcut or nothing), where F11 puts them, the file name a typed name is stored under, the
// Internet shortcut file, and the shell link written only where no file of that name is in
// the way unless the caller was told to replace it.

#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/panels/Works.h"

#include <QString>
#include <QStringList>

namespace PanelShortcut {

enum class Make { Folder, WebDocument, File, Skip };
// By the row's kind and the extension on disk: works, plans, relatives, ".." and root rows get
// nothing; extensions matching "*htm*", "php" or "asp" (case ignored) get an Internet shortcut.
Make makeOf(const QString &kind, const QString &diskExtension);

// The folder that receives the shortcuts: the other panel's folder when it exists (number 0),
// else its first existing alternative folder and that folder's number; "" when none exists.
QString targetFolder(const QString &folder, const ShellHelpers::PathCollection &alt, int *number);

// The file name a typed name is stored under (the characters the disk refuses replaced,
// trimmed); "" when nothing is left or the name is "." or "..".
QString safeName(const QString &typed);

// The proposed name of a file's shortcut: its version information's description made safe,
// else the name shown.
QString proposedName(const QString &filePath, const QString &shownName);

// Writes an Internet shortcut holding the section "InternetShortcut" with the key "URL".
bool writeUrlFile(const QString &file, const QString &url);

enum class Written { Done, Failed, Exists };
// Writes a shell link (show command normal); an existing file of that name is left as it is
// and reported unless replace is set.
Written writeLink(const QString &lnkFile, const QString &target, const QString &workDir, const QString &iconFile,
                  int iconIndex, const QString &comment, bool replace, const QString &arguments = {});

// writeLink that asks before it replaces an existing file ("Создание ярлыка", Yes and No);
// Exists when the user kept the file that was there.
Written placeLink(const QString &lnkFile, const QString &target, const QString &workDir, const QString &iconFile,
                  int iconIndex, const QString &comment, const QString &arguments = {});

// The alternative folders whose same-named folders a work made of a folder row takes in besides
// the row's own: for a row of the panel's own folder (altNumber 0) every one; for a row of
// alternative folder n the ones after it, or none when the panel has one alternative path; a work
// made without its dialog takes in every one.
ShellHelpers::PathCollection workFolders(const ShellHelpers::PathCollection &altFolders, const QString &altPath,
                                         int altNumber, bool withoutDialog);

// The work F11 makes of a folder without a dialog: the folder and the same-named folders of
// the panel's alternative folders that exist, all files, sub-folders shown.
WorkEntry autoWork(const QString &shownName, const QString &itemFolder, const QString &diskName,
                   const ShellHelpers::PathCollection &altFolders);

} // namespace PanelShortcut
