#pragma once
// Deleting the selected members of an archive a panel shows: the member paths the rows stand
// for, the archiver's delete command as a program and an argument list, and the rebuild of a
// cabinet whose archiver deletes no members (unpacked whole into a scratch folder of its own,
// pruned there, packed into a new file that replaces the archive only when the packer
// succeeded). A name that would leave the archive's folder refuses the whole command.

#include "Tovrel/archives/ArchiverTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ArcFileTable;

namespace PanelDeleteArc {

// A selected row of the archive view.
struct Member {
    QString kind;  // "CloseFold", "CloseFoldHidden" a folder; "DirUp", "Root" passed over
    QString text;
    QString type;  // the extension without the dot, or the no-extension text
};

// A name of one row: not empty, no separator, not "." or "..".
bool safeName(const QString &name);
// The member's name with its extension.
QString fileName(const Member &m);

// The stored paths of the members the rows name inside folder aPath of the archive: files by
// name, folders by every file below them (whole components). Vb::VbError(5) for a name that
// would leave the folder.
QStringList memberPaths(const QList<Member> &rows, const QString &aPath, ArcFileTable &reader);

struct Command {
    QString program;
    QStringList arguments;
    QString workingFolder;  // Windows path
    QList<int> successCodes{0};
};
// The archiver's delete command for the members of archive (kind 0 zip, 1 rar, 2 arj, 3 cab):
// DelKey, the archive, the members; zip takes the names literally (no wildcards). Vb::VbError(5)
// for a member the archiver would read as a switch or a pattern.
Command deleteCommand(const ArchiverRecord &r, int kind, const QString &archivePath, const QStringList &members);
// A cabinet whose DelKey is "" or " " is rebuilt.
bool rebuilds(const ArchiverRecord &r, int kind);

enum class Result { Done, Nothing, Refused, Failed };
// Runs the delete command; Failed when the archiver did not end with a success code.
Result deleteMembers(const ArchiverRecord &r, int kind, const QString &archivePath, const QStringList &members,
                     QString *error = nullptr);
// The cabinet rebuild: tempFolder (made when missing) holds the scratch folder of this one run.
// status gets the texts of the steps.
Result rebuildCab(const ArchiverRecord &r, const QString &archivePath, const QString &aPath,
                  const QList<Member> &rows, const QString &tempFolder,
                  const std::function<void(const QString &)> &status = {}, QString *error = nullptr);

} // namespace PanelDeleteArc
