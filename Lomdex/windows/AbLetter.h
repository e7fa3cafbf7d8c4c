// A new letter from the address book's windows: the mail library's shared composer.
#pragma once

#include <QString>

namespace LomdexWindows {

// Opens the composer on a new letter to `to` (no subject, no template), filed under rProject
// (InsArcPrj: under the archive of finished projects), offering the packs of that project.
// dType < 0 takes the mail settings' default format. Modal 1 waits for the composer.
void writeLetter(const QString &to, const QString &rProject, bool InsArcPrj, int dType, int Modal);

} // namespace LomdexWindows
