#pragma once
// Moving panel objects into another project without the window: which moves are refused,
// what each selected row stands for (a disk move, a work, a relative's link, a letter, a pack,
// an address-book object), and moving relatives' links with their mirrors.

#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelFileOp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace PanelMoveProject {

using PanelFileOp::Place;
using PanelFileOp::Row;

enum class Refusal { None, SameProject, IntoItself };
// The target is a folder the objects are in (the project, the panel's folder), or lies at or
// below a folder being moved.
Refusal refusal(const QString &targetFolder, const QStringList &ownFolders, const QStringList &movedFolders);

struct DiskMove {
    QString source, target;  // Windows paths
    int row = 0;             // index into the rows handed in
    bool folder = false;
    int tableIndex = 0;      // the row's display-name record (< 1 none)
};
struct Plan {
    QList<DiskMove> disk;
    QList<int> works;                     // work numbers (1-based) of the works list
    QList<int> relatives;                 // link numbers (1-based) of the relatives list
    QList<qint32> packs, letters;
    QList<std::pair<qint32, int>> persons;  // address-book object and its owner kind
    QStringList movedFolders;             // the source paths of the folders moved on disk
};
// The plan of moving the rows into targetFolder. freeName gives the next free file name in the
// target for "Package" and "Plans" rows. Raises Vb::VbError(9) for a display-name record the
// table lacks.
Plan plan(const QList<Row> &rows, const Place &source, const QString &targetFolder, const NameTable &table,
          const std::function<QString(const QString &kind)> &freeName);

// Moves links numbers (1-based) of the folder's relatives into the target project's list and
// points the mirrors in the linked projects at the target; root is the projects root. The
// target's list is saved before the source loses them. Links climbing out of the root are left.
void moveRelatives(const QString &sourceFolder, const QString &targetFolder, const QList<int> &numbers,
                   const QString &root);

// Re-links the plan's letters, packs and address-book objects from the project fromKey to
// toKey (fromPack: the pack the letters are listed from, 0 none); one text for each object
// that failed.
QStringList relinkDatabaseObjects(const QString &appPath, const Plan &plan, const QString &fromKey, bool fromArc,
                                  qint32 fromPack, const QString &toKey, bool toArc);

} // namespace PanelMoveProject
