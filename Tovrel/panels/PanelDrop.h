#pragma once
// Drag and drop of the panels without their windows: what a drag out of a panel carries (the
// paths on disk behind the selected rows), which effects a drag offers and a panel shows, and
// what a drop onto a folder panel does (checks before anything changes, the target of each
// dropped path, the display names that go along, shortcut names). A drop from another program
// reads the same file list and copies unless Shift asks for a move.

#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelFileOp.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace PanelDrop {

using Row = PanelFileOp::Row;

// What a panel shows besides a folder: such panels neither give nor take a drag.
struct Mode {
    bool archive = false;  // the inside of an archive
    bool ieCache = false;  // the Internet cache
    bool ftp = false;      // an FTP site
    qint32 pack = 0;       // the letter pack listed (0 none)
};

// The effects a drag from panel n offers: copy and move (3), or none (0) from a panel that
// shows no folder (the view window without a folder, an archive, the cache, an FTP site, a
// letter pack).
int dragEffects(int panel, const QString &path1, const Mode &mode);

// The paths on disk a drag of the selected rows carries, in row order. folder is the panel's
// own folder, altPath and alt its alternative path and folders. "." and "..", works, plans,
// relatives, packages, project-tree rows, mail and address-book rows carry nothing; a folder
// row also carries its same-named folders of the later alternative folders.
QStringList dragPaths(const QList<Row> &selected, const QString &folder, const QString &altPath, const QStringList &alt,
                      const NameTable &table);

// What a drop onto a folder panel does for the keys held (compared as exact states: none copy,
// Shift move, Ctrl shortcuts; anything else nothing), and its effect value.
enum class Action { None, Copy, Move, Shortcuts };
Action dropAction(int shift);
int effectOf(Action action);
// The effect shown over panel n while dragging: none over a panel that takes no drop, copy
// over an FTP site when the data holds files, else by the keys. Any mouse button but the left
// one shows none (0: the button is not known, as for drags from other programs).
int dragOverEffect(int panel, const QString &path1, const Mode &mode, bool hasFiles, int button, int shift);

// Whether two Windows paths name the same object on disk, the way WinPath resolves them: the
// same file in another letter case is the same place; two real files whose names differ only
// in case are not.
bool samePlace(const QString &a, const QString &b);

// The checked drop onto a folder panel: every dropped path has a target in folder target, or
// the drop is refused as a whole before anything changes (message empty: refused silently).
struct Plan {
    QStringList sources;  // S(i), as dropped
    QStringList targets;  // D(i): target + the name the file system reports for S(i)
    bool refused = false;
    QString message;
    int style = 0;  // the box's icon
};
// panel 2 and 3 take no folders; a path already in target or in one of the panel's
// alternative folders (targetAlt) refuses the drop without a message.
Plan plan(int panel, const QStringList &dropped, const QString &target, const QStringList &targetAlt);

// The display name of an object in its folder's Newname.dat, read before the operation so a
// moved object takes its name along.
struct Carried {
    QString winName, winExtension;
    QString newName, newExtension;
    qint32 iconType = 0;
};
std::optional<Carried> displayNameOf(const QString &path);

// The shortcut a Ctrl drop makes in target for source: the file's name without its extension,
// or the folder's name, followed by ".lnk"; "" for a path that is neither.
QString shortcutFile(const QString &target, const QString &source);

} // namespace PanelDrop
