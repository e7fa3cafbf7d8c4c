#include "Tovrel/webcache/CacheView.h"

#include "Platform/Core/CleanText.h"

#include <QUrl>

namespace WebCache {

namespace {

// One name of an address as a row shows it; one that would read as "." or ".." (or nothing)
// keeps its dots encoded, so it is never taken for the folder itself or its parent, and a "/"
// or "\" decoded inside it stays encoded, so it never reads as a path.
QString decoded(const QString &s)
{
    QString name = shownAddress(s);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        name = CleanText::withoutHidden(s).replace(u'.', QLatin1String("%2E"));
    return name.replace(u'/', QLatin1String("%2F")).replace(u'\\', QLatin1String("%5C"));
}

} // namespace

QString shownAddress(const QString &encoded)
{
    return CleanText::withoutHidden(QUrl::fromPercentEncoding(encoded.toUtf8()));
}

QList<CacheRow> folderRows(const CacheLists &lists, int folder, int *folders, int *files)
{
    QList<CacheRow> out;
    const QString parent = folder > 0 ? lists.folder(folder).Key : QString();
    const QList<int> subs = lists.subFolders(folder);
    const QList<int> own = folder > 0 ? lists.files(folder) : QList<int>();
    out.reserve(subs.size() + own.size());
    for (int n : subs) {
        const QString key = lists.folder(n).Key;
        QString name = key.mid(parent.size());
        if (name.startsWith(u'/'))
            name.remove(0, 1);
        CacheRow r;
        r.text = decoded(name);
        r.icon = QStringLiteral("CloseFold");
        r.tag = n;
        out.append(r);
    }
    for (int n : own) {
        const IECacheEntry &e = lists.entry(n);
        QString rest = e.Url.mid(UrlFolder(e.Url).size());
        CacheRow r;
        r.icon = QStringLiteral("Any_File");
        if (rest.size() > 1) {
            rest.remove(0, 1);
            const int dot = int(rest.lastIndexOf(u'.'));
            r.ext = dot >= 0 ? decoded(rest.mid(dot + 1)) : QString();
            r.text = decoded(dot >= 0 ? rest.left(dot) : rest);
        } else {
            r.text = QStringLiteral("/");
        }
        r.size = e.Size;
        r.lastAccess = e.LastAccess;
        r.tag = n;
        out.append(r);
    }
    if (folders)
        *folders = int(subs.size());
    if (files)
        *files = int(own.size());
    return out;
}

QString folderStatusText(const CacheLists &lists, int folder)
{
    if (folder <= 0)
        return QStringLiteral("http://");
    const IECacheFolder &f = lists.folder(folder);
    return (f.Scheme.isEmpty() ? QStringLiteral("http") : f.Scheme) + QStringLiteral("://") + shownAddress(f.Key);
}

} // namespace WebCache
