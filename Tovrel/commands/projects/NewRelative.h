#pragma once
// "Родственный проект": a two-way link between the view window's project and a chosen one, one
// link in the Relatives.dat of each. The paths a link carries are relative to the projects root;
// a path that leads out of the roots is never written.

#include <QString>
#include <QVariantMap>

namespace NewRelative {

// What the link dialog starts with: txtName/txtPath/txtDirinfo of the chosen project (its
// display name, its path under the root, its comments), txtName2/txtPath2 of this one.
QVariantMap dialogArguments(const QString &thisProject, const QString &chosen, const QString &projectsRoot);

// Appends {name, path} to this project's links and {name2, path2} to those of the project path
// leads to (the same project when it is this one). False, writing nothing, for an empty name or
// a path that leaves the roots.
bool link(const QString &thisProject, const QString &projectsRoot, const QString &archiveRoot, const QString &name,
          const QString &path, const QString &name2, const QString &path2);

} // namespace NewRelative
