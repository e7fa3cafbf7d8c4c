#include "Tovrel/commands/projects/NewRelative.h"

#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/ShellNames.h"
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
    if (QFileInfo(WinPath::toNative(thisProject)).isDir())
        a.insert(QStringLiteral("txtName2"), ShellNames::nnFolderDisplayName(thisProject));
    if (QFileInfo(WinPath::toNative(chosen)).isDir()) {
        a.insert(QStringLiteral("txtName"), ShellNames::nnFolderDisplayName(chosen));
        const QString comments = q.PathAndSlash(chosen) + QStringLiteral("dirinfo");
        if (QFileInfo(WinPath::toNative(comments)).isFile())
            a.insert(QStringLiteral("txtDirinfo"), q.ReadTextFile(comments));
    }
    return a;
}

bool link(const QString &thisProject, const QString &projectsRoot, const QString &archiveRoot, const QString &name,
          const QString &path, const QString &name2, const QString &path2)
{
    if (name.trimmed().isEmpty() || name2.trimmed().isEmpty())
        return false;
    const RelFolders rel(projectsRoot, archiveRoot);
    const QString other = rel.resolve(path);
    if (other.isEmpty() || !QFileInfo(WinPath::toNative(other)).isDir() || rel.resolve(path2).isEmpty())
        return false;
    bool ok = true;
    RelLinks own = rel.Relatives_Read(thisProject, &ok);
    if (!ok)
        return false;
    own << RelLink{name, path};
    if (!rel.Relatives_write(thisProject, own))
        return false;
    RelLinks theirs = rel.Relatives_Read(other, &ok);
    if (!ok)
        return false;
    theirs << RelLink{name2, path2};
    return rel.Relatives_write(other, theirs);
}

} // namespace NewRelative
