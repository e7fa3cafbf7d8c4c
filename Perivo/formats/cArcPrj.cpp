/*
 * Turns stored project paths into folders, or into the stored path of the other tree. Everything
 * after the first backslash is kept, and the part before it is replaced without being compared
 * with the real root. The root is asked from the provider on every call, with the application
 * path; both are process-wide values without a lock.
 */
#include "Perivo/formats/cArcPrj.h"

namespace {

cArcPrj::RootProvider &provider()
{
    static cArcPrj::RootProvider p;
    return p;
}

QString &appPath()
{
    static QString p;
    return p;
}

QString pathAndSlash(const QString &path)
{
    if (path.isEmpty() || path.endsWith(u'\\'))
        return path;
    return path + u'\\';
}

} // namespace

void cArcPrj::setRootProvider(RootProvider p)
{
    provider() = std::move(p);
}

void cArcPrj::setAppPath(const QString &path)
{
    appPath() = path;
}

QString cArcPrj::AppPath()
{
    return appPath();
}

QString cArcPrj::GetPrjRelPath(const QString &dbPath)
{
    const qsizetype p = dbPath.indexOf(u'\\');
    return p < 0 ? QString() : dbPath.mid(p + 1);
}

QString cArcPrj::GetRootPath(bool InsArcPrj)
{
    return provider() ? provider()(appPath(), InsArcPrj) : QString();
}

QString cArcPrj::GetRootFolderName(bool InsArcPrj)
{
    QString root = pathAndSlash(GetRootPath(InsArcPrj));
    // The slash is added and cut again so that roots with and without one give the same name.
    // "D:\" becomes "D:", which has no backslash left, so its name is empty.
    root.chop(1);
    const qsizetype p = root.lastIndexOf(u'\\');
    return p < 0 ? QString() : root.mid(p + 1);
}

QString cArcPrj::GetAbsPrjPath(const QString &dbPath, bool InsArcPrj)
{
    return pathAndSlash(GetRootPath(InsArcPrj)) + GetPrjRelPath(dbPath);
}

QString cArcPrj::ConvertPath(const QString &rProject, bool InsArcPrj)
{
    if (rProject.isEmpty())
        return {};
    const QString rel = GetPrjRelPath(rProject);
    const QString other = GetRootFolderName(!InsArcPrj);
    if (rel.isEmpty())
        return other;
    return pathAndSlash(other) + rel;
}
