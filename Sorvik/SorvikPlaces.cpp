/*
 * Converts between full folder paths and the project keys that name a place in a panel, and tests
 * whether such a key stays under its root. Both roots are asked of cQuenta on every call and
 * nothing is cached here. A key starts with the root folder's own name, so paths are joined to and
 * cut from the root's parent.
 */
#include "Sorvik/SorvikPlaces.h"

#include "Quenta/cQuenta.h"
#include "Platform/Core/WinPath.h"

#include <QDir>
#include <QStringList>

namespace Sorvik {

QString GetRootFolder(int tRoot)
{
    cQuenta &q = cQuenta::instance();
    if (tRoot == InsPrj)
        return q.GetProjectsRoot();
    if (tRoot == InsArc)
        return q.GetArchiveProjectsRoot();
    return {};
}

QString GetRootName(int tRoot)
{
    return cQuenta::instance().FileTitle(GetRootFolder(tRoot));
}

QString GetAbsPath(const QString &rProject, int tRoot)
{
    cQuenta &q = cQuenta::instance();
    QString root = GetRootFolder(tRoot);
    return q.PathAndSlash(q.Dir_parent(root)) + rProject;
}

QString GetRelPrjPath(const QString &path, int tRoot)
{
    if (tRoot == InsRoot)
        return {};
    cQuenta &q = cQuenta::instance();
    QString root = GetRootFolder(tRoot);
    return q.Rel_Path(path, q.Dir_parent(root));
}

void GetPrjKeyByPath(const QString &path, QString &rProject, int &tRoot)
{
    cQuenta &q = cQuenta::instance();
    const QString p = q.PathAndSlash(path);
    // Both sides end in a slash, so the root itself counts as under it, while Projects2 does not
    // match Projects.
    auto under = [&](const QString &root) {
        return !root.isEmpty() && p.startsWith(q.PathAndSlash(root), Qt::CaseInsensitive);
    };
    tRoot = under(q.GetArchiveProjectsRoot()) ? InsArc : under(q.GetProjectsRoot()) ? InsPrj : InsRoot;
    rProject = GetRelPrjPath(path, tRoot);
}

bool IsPlaceInsideRoots(const QString &rProject, int tRoot)
{
    if (tRoot == InsRoot)
        return true;
    if (tRoot != InsPrj && tRoot != InsArc)
        return false;
    const QString root = GetRootFolder(tRoot);
    if (root.trimmed().isEmpty() || rProject.trimmed().isEmpty())
        return false;
    // Cleaning resolves "..", so the key Projects\..\Other becomes a folder beside the root and
    // fails both comparisons.
    const QString rootNative = QDir::cleanPath(WinPath::toNative(root));
    const QString place = QDir::cleanPath(WinPath::toNative(GetAbsPath(rProject, tRoot)));
    return place.compare(rootNative, Qt::CaseInsensitive) == 0
           || place.startsWith(rootNative + u'/', Qt::CaseInsensitive);
}

bool IsLetterKind(const QString &kind)
{
    static const QStringList kinds = {"Inbox", "Outbox", "Sent", "Rough copies", "InboxDel", "OutboxDel", "SentDel",
                                      "Rough copiesDel"};
    return kinds.contains(kind);
}

} // namespace Sorvik
