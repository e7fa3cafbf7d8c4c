/*
 * Prepares the dialog that links two projects and then enters the link in the lists of both.
 * link() first checks its input and reads both lists, then writes this project's list and after it
 * the other's, so a failure at the second write can be answered by restoring the first. Projects
 * are named by keys relative to the root, which RelFolders makes from folders and resolves back.
 */
#include "Tovrel/commands/projects/NewRelative.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/navigator/RelFolders.h"

#include <QFileInfo>

namespace NewRelative {

QVariantMap dialogArguments(const QString &thisProject, const QString &chosen, const QString &projectsRoot)
{
    cQuenta &q = cQuenta::instance();
    const RelFolders rel(projectsRoot);
    QVariantMap a{{QStringLiteral("txtPath2"), rel.keyOf(thisProject)},
                  {QStringLiteral("txtPath"), rel.keyOf(chosen)},
                  {QStringLiteral("PathEnabled"), true}};
    // The names go into the map only for folders that exist; otherwise their keys are absent, not
    // empty.
    if (QFileInfo(WinPath::toNative(thisProject)).isDir())
        a.insert(QStringLiteral("txtName2"), ShellNames::nnFolderDisplayName(thisProject));
    if (QFileInfo(WinPath::toNative(chosen)).isDir()) {
        a.insert(QStringLiteral("txtName"), ShellNames::nnFolderDisplayName(chosen));
        const QString comments = q.PathAndSlash(chosen) + QStringLiteral("dirinfo");
        // The comments file is optional, and without it txtDirinfo is left out.
        if (QFileInfo(WinPath::toNative(comments)).isFile())
            a.insert(QStringLiteral("txtDirinfo"), q.ReadTextFile(comments));
    }
    return a;
}

Outcome link(const QString &thisProject, const QString &projectsRoot, const QString &archiveRoot, const QString &name,
             const QString &path, const QString &name2, const QString &path2)
{
    // Trimming serves only this test; the names are written with their spaces as given.
    if (name.trimmed().isEmpty() || name2.trimmed().isEmpty())
        return Outcome::Invalid;
    const RelFolders rel(projectsRoot, archiveRoot);
    const QString other = rel.resolve(path);
    // path has to lead to an existing folder, because its list is read and written below. path2
    // only has to resolve, since it is just stored in the other project's list.
    if (other.isEmpty() || !QFileInfo(WinPath::toNative(other)).isDir() || rel.resolve(path2).isEmpty())
        return Outcome::Invalid;
    // Both lists are read before either file changes: a damaged file stops the command here.
    bool ok = true;
    const RelLinks ownBefore = rel.Relatives_Read(thisProject, &ok);
    if (!ok)
        return Outcome::Failed;
    // One folder can be spelled in different ways, hence two tests. Taken for two projects, it
    // would have its file written twice, the second time from a list read before the first write,
    // and the first link would be lost.
    if (WinPath::samePath(other, thisProject) || QFileInfo(WinPath::toNative(other)) == QFileInfo(WinPath::toNative(thisProject))) {
        // The project chosen itself: its one file takes both links.
        if (RelFolders::FindRelativeIndexByPath(ownBefore, path) > 0) {
            Boxes::MsgBox(QStringLiteral("Проекты уже связаны: ссылка на ") + path + QStringLiteral(" есть в текущем проекте."),
                          Boxes::vbInformation);
            return Outcome::AlreadyLinked;
        }
        RelLinks own = ownBefore;
        own << RelLink{name, path} << RelLink{name2, path2};
        return rel.Relatives_write(thisProject, own) ? Outcome::Linked : Outcome::Failed;
    }
    RelLinks theirs = rel.Relatives_Read(other, &ok);
    if (!ok)
        return Outcome::Failed;
    // An index above 0 means found. The sides are judged apart: if only this project has its link,
    // only the other file is written.
    const bool ownHas = RelFolders::FindRelativeIndexByPath(ownBefore, path) > 0;
    const bool theirsHas = RelFolders::FindRelativeIndexByPath(theirs, path2) > 0;
    if (ownHas && theirsHas) {
        Boxes::MsgBox(QStringLiteral("Проекты уже связаны: ссылка на ") + path + QStringLiteral(" есть в текущем проекте."),
                      Boxes::vbInformation);
        return Outcome::AlreadyLinked;
    }
    if (!ownHas) {
        // The link is added to a copy, because ownBefore must stay as read to be written back if
        // the other side fails.
        RelLinks own = ownBefore;
        own << RelLink{name, path};
        // Nothing has been written to the other project yet, so a failure here needs no restoring.
        if (!rel.Relatives_write(thisProject, own))
            return Outcome::Failed;
    }
    if (!theirsHas) {
        theirs << RelLink{name2, path2};
        if (!rel.Relatives_write(other, theirs)) {
            // No one-sided link: this side gets its former links back.
            if (!ownHas)
                rel.Relatives_write(thisProject, ownBefore);
            return Outcome::Failed;
        }
    }
    return Outcome::Linked;
}

} // namespace NewRelative
