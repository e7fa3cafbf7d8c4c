#pragma once
// An archiver's extraction kept inside its target folder. The archiver writes into a fresh
// private folder inside the target; the files and folders it made there are moved into the
// target, whose folders on the way are real folders (a link in the way is removed, never
// followed). Symbolic links, devices, pipes and files with further hard links are not kept: a
// link member can neither point outside nor carry a later member out of the target.

#include "Tovrel/archives/ArchiverCommand.h"

#include <QStringList>
#include <functional>

namespace SafeExtraction {

// Runs the extraction command (its working folder is replaced) into targetFolder (a Windows
// path, made when missing). True when the archiver ran with success; refused receives the paths,
// relative to the target, of the members that were not kept.
bool run(ArchiverCommand command, const QString &targetFolder, const std::function<bool()> &stop = {},
         QStringList *refused = nullptr);

} // namespace SafeExtraction
