#pragma once
// Where the programs find their modules and data files: beside the program folder in the layout
// the installation made (bin, lib/tovrel, share/tovrel under one prefix, as GNUInstallDirs names
// them), which the build tree repeats, so a program started from either finds its own files.

#include <QString>

namespace InstallLayout {

// The folder of the engine modules for programs in programFolder (native paths).
QString moduleFolder(const QString &programFolder);
// The folder of the data files (the help pages among them) for programs in programFolder.
QString dataFolder(const QString &programFolder);

} // namespace InstallLayout
