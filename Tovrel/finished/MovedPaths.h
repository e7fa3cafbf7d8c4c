#pragma once
// Plans and packages that name a moved folder: their targets and step values that are the old
// folder or lie under it are pointed at the new place. Each file changed is written whole
// through a temporary file renamed over it; a file that cannot be read as a plan or a
// package is left as it is.

#include <QString>

namespace Finished {

// The plans ("subprj*.dat") and packages ("package*.dat") of folder (Windows paths); the
// number of files rewritten.
int repointPlansAndPackages(const QString &folder, const QString &from, const QString &to);

} // namespace Finished
