#pragma once
// "Родственный проект": a two-way link between the view window's project and a chosen one, one
// link in the Relatives.dat of each. The paths a link carries are relative to the projects root;
// a path that leads out of the roots is never written. A project chosen itself gets both links in
// its own file; a link already there is not added again, and the two files change together or
// not at all.

#include <QString>
#include <QVariantMap>

namespace NewRelative {

// What the link dialog starts with: txtName/txtPath/txtDirinfo of the chosen project (its
// display name, its path under the root, its comments), txtName2/txtPath2 of this one.
QVariantMap dialogArguments(const QString &thisProject, const QString &chosen, const QString &projectsRoot);

enum class Outcome {
    Linked,        // both sides hold their link (one that was missing on one side is added)
    Invalid,       // an empty name or a path that leaves the roots: nothing written
    AlreadyLinked, // both sides already hold the link: told, nothing written
    Failed         // a file could not be read or written (its box was shown); nothing changed
};

// Appends {name, path} to this project's links and {name2, path2} to those of the project path
// leads to, each side only when it has no link to the other yet. When the other side's file
// cannot be written, this side's file gets its former links back.
Outcome link(const QString &thisProject, const QString &projectsRoot, const QString &archiveRoot, const QString &name,
          const QString &path, const QString &name2, const QString &path2);

} // namespace NewRelative
