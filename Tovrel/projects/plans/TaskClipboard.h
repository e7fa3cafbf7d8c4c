#pragma once
// TaskClipboard: the shell's own table of copied task rows (column types in row -1, headers in
// row 0, tags of the copied tasks in rows 1..n, the last column as text); it lives until the
// shell ends and is replaced by every copy.

#include <QVariant>
#include <QVector>

class PlanModel;

namespace TaskClipboard {

// Copies the rows from the current row towards RowSel.
void copy(const PlanModel &plan);
// Pastes after the current row; false when nothing was copied or the layout differs.
bool paste(PlanModel &plan);
bool isEmpty();
void clear();

} // namespace TaskClipboard
