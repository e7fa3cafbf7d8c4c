#pragma once
// SubPrj: plan file operations without the plan window: is a file a plan, its title, a free
// plan file name in a folder, retitling a plan in place or as a copy, and the search of the
// task card for the tasks of one launch target. Paths are Windows paths.

#include <QString>

class PlanModel;

namespace SubPrj {

// True when the file exists, is at least 4 bytes long and begins with "SPRJ".
bool IsPlanFile(const QString &path);
// The title of a plan of version 2 or later; "" otherwise (also for a damaged header).
QString ReadPlanTitle(const QString &path);
// A plan file name free in the folder; startIndex moves on for the next call.
QString FreePlanFileName(const QString &folder, qint32 &startIndex);
// Writes the plan file with Title as its title to target (the plan file itself when empty);
// true when written. An empty Title becomes "План работы"; an empty target the plan file.
bool ChangeSprjTitle(QString &Title, QString &planFile, QString &target);
// The first row from startRow (backwards or forwards) whose kind, target name and extension
// tags are those given (done tasks skipped on request); -1 when there is none.
qint16 FindProjectTask(const PlanModel &plan, qint16 startRow, const QString &name, const QString &ext, qint16 kind,
                       bool backwards, bool skipDone);

} // namespace SubPrj
