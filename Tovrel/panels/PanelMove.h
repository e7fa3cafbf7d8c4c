#pragma once
// Moves and copies between panels without their windows: which of F6's three ways a pair of
// panels takes, the copy pairs of the panel-to-panel copy (display names, alternative folders,
// the multiplied copies of a folder set), what the engine reports as arrived, and the links
// that follow a project folder once it really lies at its new place.

#include "Platform/FileOperation/FileOperation.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelFileOp.h"

#include <QList>
#include <QString>
#include <QStringList>

class ArcFileTable;

namespace PanelMove {

using PanelFileOp::Names;
using PanelFileOp::Place;
using PanelFileOp::Row;

// A folder and a name joined with one "\\"; whether a Windows path is a real folder (no link).
QString joinPath(const QString &folder, const QString &name);
bool isFolder(const QString &winPath);

// ---- F6 ----------------------------------------------------------------------------------------

enum class MoveWay { Ordinary, OutOfArchive, IntoArchive, None };
// By the archive flags (-1 an archive view) of the active and the target panel.
MoveWay moveWay(int activeArcFlag, int targetArcFlag);

// The partner panel of the ordinary move (1 and 4, 2 and 3).
int movePartner(int panel);

// ---- panel-to-panel copy -------------------------------------------------------------------------

// Kinds the panel-to-panel copy leaves alone (they stay selected).
bool copyRefused(const QString &kind);

struct CopyItem {
    int position = 0;    // the row's place among the rows handed in (0-based)
    Names names;
    bool named = false;  // the row has a display-name record to carry along
};
struct CopyPair {
    QString source, target;  // Windows paths
    int pathNumber = 0;      // the target folder's number in the target panel's folder set
    int item = 0;            // index into CopyPlan::items
};
struct CopyPlan {
    QList<CopyItem> items;   // the rows that take part (to be deselected)
    QList<CopyPair> pairs;
    bool noDestination = false;  // neither the target folder nor any alternative folder exists
    QString missingFolder;       // the target folder named in the message then
};
// The pairs of copying rows (selected rows of the source panel, in list order) into the target
// panel (targetPanel 1..4): folders are not copied into panels 2 and 3; a folder of the panel's
// own folder is taken also from its same-named alternative folders; multiply adds each existing
// alternative folder of the target besides the one that receives the copy. Raises
// Vb::VbError(9) for a display-name record the table lacks.
CopyPlan planCopy(const QList<Row> &rows, const Place &source, const Place &target, int targetPanel, bool multiply,
                  const NameTable &table);

// Whether the engine reported target (or something below it, for a folder merged file by
// file) as done.
bool arrived(const FileOperation::Result &result, const QString &target);

// ---- moves out of and into an archive ---------------------------------------------------------

// A file as an archive lists it or as it lies below a folder: the path ("\\" separators; inside
// the archive, or relative to the folder) and its bytes.
struct Member {
    QString path;
    qint64 size = 0;
};
// The files of the archive table at or below an inner path (a member or a folder).
QList<Member> membersUnder(const QList<Member> &archive, const QString &inner);
// The files of an archive table.
QList<Member> membersOf(const ArcFileTable &table);
// The files of a disk object: a file as itself (path ""), a folder's files below it.
QList<Member> filesOf(const QString &winPath);

// What a file on disk was, to tell afterwards whether it was written anew.
struct FileStamp {
    bool present = false;
    qint64 size = -1;
    quint64 inode = 0;
    qint64 mtimeNs = 0;
};
FileStamp stamp(const QString &winPath);
// The file is there now, another file or written since before, and holds size bytes (size -1:
// any).
bool freshlyWritten(const FileStamp &before, const QString &winPath, qint64 size);

// ---- links that follow a moved project folder ----------------------------------------------------

// The back links of the relatives of the folder now at newPath (and of its sub-folders) that
// named oldPath (relative to the projects root) are pointed at newPath. Nothing when newPath
// is no folder or oldPath still is one (the folder did not move).
void followRelatives(const QString &oldPath, const QString &newPath, const QString &projectsRoot);

} // namespace PanelMove
