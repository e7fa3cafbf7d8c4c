#pragma once
// The mail database's backup and compaction when the mail client closes. The backup
// Email~.mdb is a consistent copy made through the engine (also while other programs hold the
// database open), written beside it and renamed over the older backup. The compaction goes
// only through the engine's atomic in-place swap: a database another program holds open is
// left unchanged and nothing is said; a left-over Email_.mdb of an older run is removed.

#include <QString>

#include <functional>

class Perivo;

namespace EmailClose {

enum class Outcome {
    Compacted,  // backup made, the database compacted in place
    Unchanged,  // backup made, the compaction refused (in use, disk full, damaged): silent
    InUse,      // error 3356 before the compaction: nothing done, silent
    Failed,     // another error, shown in the suite's error box
};

// caption: the progress window's step captions; beforeError runs before the error box of a
// failure (the progress window goes first).
Outcome backupAndCompact(Perivo &perivo, const std::function<void(const QString &)> &caption = {},
                         const std::function<void()> &beforeError = {});

// A consistent copy of the database at dbPath (Windows paths) in backupPath, replacing it
// whole. Raises Vb::VbError (3356 when the database is held exclusively elsewhere).
void backupDatabase(const QString &dbPath, const QString &backupPath);

} // namespace EmailClose
