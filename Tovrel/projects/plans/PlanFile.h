#pragma once
// The plan file "subprj*.dat" (hidden; little-endian; ANSI texts), version 2 written, 1 read:
//   "SPRJ", int32 version, int16 title field size T, int32 total width W, int32 total height H,
//   int32 stored columns C, int32 rows R, R bytes row height in percent of H, int32 current
//   column, int32 current row, the title field (v2: int16 L + L bytes; v1: bytes + NUL),
//   C column blocks ("CLMN", title, flag byte, width in percent of W, type code, int16 0),
//   then the cells of rows 1..R-1, columns 0..C-1, each by its column's type code.
//
// Reading refuses a damaged file (ends early, impossible sizes, a priority or launch type
// outside its list) with Vb::VbError and leaves the plan as it was. Writing builds the whole
// file in memory and replaces the old one in one rename.

#include "Tovrel/projects/plans/PlanModel.h"

#include <QByteArray>
#include <QString>

namespace PlanFile {

// Error number of a damaged plan file.
constexpr int errDamagedPlan = 321;  // Invalid file format

// The file of a plan that was read: its version and title (title empty for version <= 0).
struct ReadResult {
    qint32 version = 0;
    QString title;
    bool hasTitle = false;
};

// Decodes a plan into the model (grid, tags, types); the model is changed only on success.
ReadResult decode(const QByteArray &bytes, PlanModel &model);
// Encodes the model as a version-2 file with the given title. Number and date cells are stored
// from their tags while the cells still show them (else from their texts); sizes as the file
// gave them while the grid keeps them. Values that do not fit their cell are stored clamped
// and counted in overflows.
QByteArray encode(const PlanModel &model, const QString &title, int *overflows = nullptr);

// Reads the file (Windows path) into the model; raises Vb::VbError (53, 62, 321...).
ReadResult read(const QString &path, PlanModel &model);
// Writes the file (Windows path) atomically and marks it hidden; creates the folder when
// missing. Raises Vb::VbError when it cannot be written; true when the file was new.
bool write(const QString &path, const PlanModel &model, const QString &title, int *overflows = nullptr);

// Writes bytes to a Windows path through a temporary file renamed over the old one; hidden.
void writeAtomically(const QString &path, const QByteArray &bytes);

} // namespace PlanFile
