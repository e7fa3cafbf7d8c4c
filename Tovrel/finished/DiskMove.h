#pragma once
// One object (folder, file or link) moved or copied to its place in the other tree so that it
// either arrives whole or is left as it was.
//
// To a place where nothing is, a folder is renamed, or across devices copied whole under a
// temporary name and renamed into place. Onto a folder that exists, the object is first staged
// on the target's device (across devices, or for a copy: a whole copy under a hidden name), then
// its entries are renamed into the target one by one; a file the target already holds goes to
// the Trash of its device before the new one takes its place. A file whose replacement the user
// declines (No) stays at the source and the merge goes on; its source folder stays. When a step
// fails, or the user cancels, every step done is taken back: the renamed entries return, the
// replaced files come back from the Trash, the staged copy goes. A source folder a merge has
// emptied goes to the Trash, unless it is hidden or a system folder (it stays, empty).

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace DiskMove {

enum class Mode { Move, Copy };
// A file of the same name at the target: the user is asked, or it is replaced (to the Trash).
enum class Clash { Ask, Replace };

struct Result {
    bool done = false;
    bool cancelled = false;    // the user cancelled at a question
    bool undoFailed = false;   // a step could not be taken back: both places hold parts
    bool renamed = false;      // moved by one rename to a free place: its tree is as it stood
    bool keptBack = false;     // done, but files the user kept from replacing stay at the source
    QString why;               // for the user, when not done
};

// The hidden name beside target (native) under which a merge from another device is staged.
QString stageOf(const QString &target);

// source and target are Windows paths; target is the object's own new path. keepGoing is asked
// between the files of a copy: false takes the object back whole (cancelled). logFile (native):
// where the steps of a merge are written down before each is taken, gone once the merge is
// placed or taken back.
Result transfer(const QString &source, const QString &target, Mode mode, Clash clash,
                const std::function<bool()> &keepGoing = {}, const QString &logFile = {});
// The same with the native paths of source and target, as WinPath::toNative gives them (a caller
// that looked them up once for a move).
Result transferNative(const QString &from, const QString &to, Mode mode, Clash clash,
                      const std::function<bool()> &keepGoing = {}, const QString &logFile = {});

// Whether a move of source to target (Windows paths) is one rename: nothing at target, and its
// folder on source's device.
bool oneRename(const QString &source, const QString &target);
// The same with native paths.
bool oneRenameNative(const QString &from, const QString &to);

// A merge of the journal (native paths): its source, its stage (stageOf(target), or the source
// itself on one device) and its target.
struct Merge {
    QString source, stage, target;
};

struct TakenBack {
    bool found = false;    // there was a log
    Merge placed;          // the merge the log shows placed whole (then nothing is taken back)
    QStringList dropped;   // lines of the log that fit none of the merges, left undone
    QStringList kept;      // files of the placed merge's source the user kept ("/a/b" below it)
};

// Removes the tree at root (native) but the files at the relative paths kept ("/a/b", "" the root
// itself), and the folders that hold them.
void removeTreeExcept(const QString &root, const QStringList &kept);

// Takes back the steps of a merge cut short, from its log (which then goes), unless the log shows
// it placed whole. Only the steps of the given merges are taken: an entry renamed from the stage
// to the same place below the target, a file of the target put into a Trash, a folder made below
// the target; any other line is dropped.
TakenBack takeBack(const QString &logFile, const QList<Merge> &merges);

} // namespace DiskMove
