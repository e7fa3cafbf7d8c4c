#pragma once
// What the letter list's commands do to the mail database, without windows: a letter's links
// to composite projects and its pack memberships, the root of a link, the virus state of the
// letter's HTML body, and the recycle bin's pack items.

#include <QList>
#include <QString>
#include <QtGlobal>

class Perivo;

namespace LetterList {

// The criterion that finds the link to project path under a root: the path as a Jet literal.
QString linkCriterion(Perivo &perivo, const QString &path, bool insArc);

// The letter leaves every pack and loses every project link; rows of other letters and of
// packs stay. The number of rows deleted.
int markUnsorted(Perivo &perivo, qint32 letterKey);

// Links the letter to newPath under the projects root: the link to currentProject (under the
// root insArc) is rewritten when the letter has one, else a new link is added. The link's root
// flag follows the new path (projects root).
void setCompositeProject(Perivo &perivo, qint32 letterKey, const QString &currentProject, bool insArc,
                         const QString &newPath);

// Sends the letter's link to currentProject (under the root insArc) to the other root. Nothing
// changes when the letter has no project links, or none to that project.
enum class LinkMove { Moved, NoLinks, NotFound };
LinkMove moveLinkToOtherRoot(Perivo &perivo, qint32 letterKey, const QString &currentProject, bool insArc);

// The virus state of the letter's HTML body (its first "html" part that is no attachment): 0 not
// checked (Null counts so), 1 clean, 2 infected; -1 when the letter has no HTML body.
int htmlPartVirusState(Perivo &perivo, qint32 letterKey);


} // namespace LetterList
