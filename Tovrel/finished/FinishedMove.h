#pragma once
// The archive of finished projects without its windows: the projects tree and the archive tree
// mirror each other, an object keeping its path below its root. Sending to the archive and
// restoring move the selected objects into the other tree; a backup copies them there.
//
// Order of a move: a journal of the folder moves is written, each object moves whole or not at
// all (DiskMove), then the links of what arrived are written (mail database and address book,
// one transaction each, made ready while the journal is written when a lone folder moves by one
// rename and committed after it; Works, plans and packages naming the folder; relatives), then
// the journal goes. A run cut short is finished at the next start by repairPending(): a folder found only in
// its target gets its links there, one found in its source keeps them. What a move replaces goes
// to the Trash; a Work line the target already holds is not written again.

#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelFileOp.h"
#include "Tovrel/panels/Works.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>

namespace Finished {

enum class Direction { Send, Restore, Neither };

struct Roots {
    QString projects;  // Windows paths
    QString archive;
    // The root an object leaves and the one it goes to.
    QString from(Direction d) const { return d == Direction::Restore ? archive : projects; }
    QString to(Direction d) const { return d == Direction::Restore ? projects : archive; }
};

// The direction of the view window's place: the archive root's tree restores, any other
// project sends, no current project neither.
Direction directionOf(const QString &currentProject, const QString &viewRoot, const Roots &roots);

// The place of path in the other tree: the target root followed by the part of path below the
// root it leaves; empty when path is not that root or below it, or for Neither.
QString mirrorOf(const QString &path, const Roots &roots, Direction d);

// The project key of a folder (its path from the parent of its root) and whether it lies in
// the archive.
QString projectKey(const QString &folder, const Roots &roots);

struct Pair {
    QString source, target;  // Windows paths
    bool folder = false;
    bool named = false;       // a display-name record of the source folder goes along
    PanelFileOp::Names names;
};

struct Plan {
    QList<Pair> disk;       // folders and files, one system move or copy
    QList<int> works;       // numbers into the works list, from 1 (the rows' tags)
    QStringList plans;      // plan file names of the base folder
    QList<qint32> packs, letters;
    QList<std::pair<qint32, int>> book;  // address-book object and its owner kind
    QString targetFolder;   // the mirror of the base folder
    bool projectsTree = false;  // the whole projects tree (its "Prj" row)
};

// What the selected rows of a panel stand for. base: the folder the panel lists; the rows "Prj"
// and "ArcPrj" stand for the whole projects tree and the whole archive, whatever d says.
// Raises Vb::VbError(9) for a display-name record the table lacks.
Plan plan(const QList<PanelFileOp::Row> &rows, const QString &base, const Roots &roots, Direction d,
          const NameTable &table);

// An object that stayed where it was, and why.
struct Refusal {
    QString source;  // Windows path
    QString why;
};

// What a run did, for the caller's report.
struct Outcome {
    QStringList moved;      // sources that are now whole in their target
    QStringList keptBack;   // of those, the folders still holding files the user kept from replacing
    QStringList stayed;     // sources left whole in place (cancelled, declined, failed)
    QList<Refusal> refused; // why each stayed, plans included
    int worksWritten = 0;
    bool cancelled = false;
    // The folders above a moved folder's old and new place whose Works, plans or packages were
    // rewritten to name its new place.
    QStringList listsRewritten;
    // A moved tree held relatives, whose links (anywhere) followed it.
    bool relativesFollowed = false;
    // What the run left to finish beside its caller (Context::finishBeside): the journal removed,
    // the databases closed; waited for when the last copy of the outcome goes.
    std::shared_ptr<void> finishing;
};

// Everything a run needs beside the plan.
struct Context {
    Roots roots;
    QString base;                 // the folder the panel lists
    QString appPath;              // the program folder (databases)
    WorkList works;               // the works list of base (for plan.works)
    qint32 packNumber = 0;        // the pack the panel's letters are listed from
    // Told before each object (its source, how many are done, of how many); false stops the run
    // there: that object and the later ones stay where they are.
    std::function<bool(const QString &source, int done, int total)> progress;
    // Asked between the files of a copy; false takes that object back whole and stops the run.
    std::function<bool()> stillGoing;
    // Once the links of a folder moved by one rename have followed, the removal of the journal
    // and the closes of the databases may go on while the caller shows the outcome.
    bool finishBeside = false;
    // The connections of the mail database and the address book that a folder's links went
    // through stay open for the next move (each taken only while it still has its file open, the
    // write lock taken for each move) until closeKeptDatabases().
    bool keepDatabases = false;
};

// Sends or restores: disk first, links of what arrived after it.
Outcome move(const Plan &plan, const Context &c, Direction d);
// Copies into the archive tree, each object whole or not at all; only a whole copy gets links
// twinned from the original's and its own Works, plans and packages pointed at itself.
Outcome backup(const Plan &plan, const Context &c);

// The error box of the two menu commands ("mnuPopArc_click", "mnuPopRez_click"): "Ошибка в
// модуле <routine> ", a line break, the number, a blank and the description, OK alone.
void commandError(const QString &routine, int number, const QString &description);

// Closes the connections the moves kept (Context::keepDatabases); also done at the application's end.
void closeKeptDatabases();

// The journal of a move in progress (in the settings folder).
QString journalFile();
// Finishes the links of a move that was cut short; the number of folders whose links followed.
int repairPending(const QString &appPath);

// Links of a folder moved from one key to another: mail database, address book (each in one
// transaction) and the relatives of the moved tree; the Works of work.lst files, the plans and
// the packages anywhere in the moved tree and in the folders above its old and its new place
// that name the old place are pointed at the new one.
void followFolder(const QString &appPath, const QString &from, const QString &to, const Roots &roots);

// Appends the works to folder's work.lst (made when missing; lines already there are not
// compared); the number written.
int appendWorks(const QString &folder, const WorkList &works);

} // namespace Finished
