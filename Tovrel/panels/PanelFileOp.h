#pragma once
// The file operation between two panels without their windows: which paths the selected rows
// stand for (on-disk names behind display names, rows of alternative folders, same-named
// folders of later alternative folders), which leftover source folders a move may remove, the
// work a deleted work row names, what the disk says after the operation, and new folders
// under names the disk does not allow.

#include "Platform/FileOperation/FileOperation.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/services/ShellNames.h"

#include <QList>
#include <QString>
#include "Tovrel/panels/PanelState.h"

#include <QStringList>
#include <QVariant>

namespace PanelFileOp {

using Panels::kNoExtension;

// A panel row as the operation reads it.
struct Row {
    QString kind;        // the icon key
    QString smallKind;   // the small-icon key
    QString text;
    QString type;        // SubItems(1)
    int altNumber = 0;   // SubItems(5): 0 the panel's folder, k its k-th alternative folder
    int tableIndex = 0;  // SubItems(6): the record of the panel's display-name table, < 1 none
    QString toolTip;
    QVariant tag;
};

// The folders of a panel: its own folder and its alternative folders (number k is alt[k - 1]).
struct Place {
    QString folder;
    QStringList alt;

    // The folder of alternative-folder number k ("" for a number it does not have).
    QString folderOf(int number) const;
    // Where objects arrive: the own folder when it exists (number 0), else the first existing
    // alternative folder and its number; "" when none exists.
    QString arrival(int *number = nullptr) const;
    // The folders by path number (0 the own folder), as the display-name tables number them.
    QStringList byPathNumber() const;
};

// Kinds that are no object on disk of the panel's folders and take no part in the operation.
bool refusedKind(const QString &kind);
bool isFolderKind(const QString &kind);
bool isFtpWork(const QString &kind);

// The object's names on disk and as shown.
struct Names {
    QString winName, winExtension;   // on disk
    QString newName, newExtension;   // shown (newExtension keeps the no-extension text)
    int iconType = 0;                // 0 file, 1 folder, 2 FTP work
    // winName, with "." and the extension when there is one.
    QString fileName() const;
};
// The names of a row: the record of the table when the row has one, else the row's text and
// type; an FTP work is its ".url" file. Raises Vb::VbError(9) for a record the table lacks.
Names namesOf(const Row &row, const NameTable &table);

// What one operation hands to the engine: parallel source and target paths, and the work rows
// a delete removes from the source folder's work.lst.
struct Request {
    QStringList sources;
    QStringList targets;
    QList<Row> works;
    bool noDestination = false;  // move or copy with neither target folder existing
};
Request build(int op, const QList<Row> &selected, const Place &source, const Place &target, const NameTable &table);

// Source folders of the request that a move left behind and that may go now: a folder stays
// when the operation was cancelled, when the engine did not report every object taken from it
// as done, or when anything but empty folders is left in it.
QStringList leftoverFolders(const QStringList &sources, const FileOperation::Result &result);

// Removes the work with that name and first folder from the folder's work.lst as it is now;
// false when the file holds no such work.
bool deleteWork(const QString &folder, const QString &name, const QString &path);

// After a move: whether the object of a row is still in the source panel's folders (a folder
// in its own folder or a later alternative folder, a file in its own folder only).
bool stillInSource(const Names &names, int altNumber, const Place &source);

// The parent folder of a new folder: the panel's folder, its alternative path, or the first
// existing alternative folder; "" when none exists.
QString newFolderParent(const QString &folder, const QString &altPath, const ShellHelpers::PathCollection &alt);
enum class NewFolder { Made, NoName, Exists };
// Makes the folder typed under parent: the typed name cleaned of what the disk does not allow;
// a cleaned name that differs from the typed one records the typed one as its display name.
// shown receives the name the panel shows. Raises Vb::VbError when the folder cannot be made.
NewFolder makeNewFolder(const QString &parent, const QString &typed, QString *shown = nullptr);
// A compound project typed under parent: the folder as makeNewFolder makes it, its hidden Cache
// folder and, for comments that are not empty, its hidden dirinfo (the text and CR LF).
// project receives the new folder's path. Raises Vb::VbError when the disk refuses a step.
NewFolder makeCompoundProject(const QString &parent, const QString &typed, const QString &comments,
                              QString *shown = nullptr, QString *project = nullptr);

} // namespace PanelFileOp
