#include "Sorvik/SorvikPlaces.h"

#include "Quenta/cQuenta.h"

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
    auto under = [&](const QString &root) {
        return !root.isEmpty() && p.startsWith(q.PathAndSlash(root), Qt::CaseInsensitive);
    };
    tRoot = under(q.GetArchiveProjectsRoot()) ? InsArc : under(q.GetProjectsRoot()) ? InsPrj : InsRoot;
    rProject = GetRelPrjPath(path, tRoot);
}

} // namespace Sorvik
