#pragma once
// Places of the letter manager's panels: a project is named by its path relative to the parent
// folder of the root it lies under (so the key begins with the root folder's own name), with
// the root: 0 none (the list of roots), 1 the projects root, 2 the archive of finished projects.

#include <QString>

namespace Sorvik {

enum RootType : int { InsRoot = 0, InsPrj = 1, InsArc = 2 };

// The projects root for 1, the archive root for 2, empty otherwise.
QString GetRootFolder(int tRoot);
// The root folder's own name.
QString GetRootName(int tRoot);
// The full path of a place.
QString GetAbsPath(const QString &rProject, int tRoot);
// The project key of a full path under the root; empty for root 0.
QString GetRelPrjPath(const QString &path, int tRoot);
// The root and key of a full path: the archive root is tested first (it may lie under the
// projects root); a path outside both gives 0 and an empty key.
void GetPrjKeyByPath(const QString &path, QString &rProject, int &tRoot);
// Whether a place given from outside (another program on the bus) is one of the panels' own: a
// known root, and for a root other than 0 a key that stays at or under that root's folder (no
// "..", absolute or native path leading elsewhere).
bool IsPlaceInsideRoots(const QString &rProject, int tRoot);
// The mail library's flag for a root.
inline bool IsArcRoot(int tRoot) { return tRoot == InsArc; }
// Whether a panel item's icon key names a letter (in its mail folder, recycled or not).
bool IsLetterKind(const QString &kind);

} // namespace Sorvik
