/*
 * Turns a web address into a file path below the save folder. mirrorRelativePath cuts the address
 * into host, path and query, decodes and checks each part and joins them again; mirrorFilePath
 * puts the result below the folder, checks with insideFolder that it stayed there and steps round
 * existing folders. An empty string means refusal throughout, so callers must test for it before
 * using the path.
 */
#include "Tovrel/websave/MirrorPath.h"

#include "Platform/Core/CleanText.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>

namespace WebSave {

namespace {

// Meant for text already percent-decoded: "a%2Fb" arrives as "a/b" and is refused, since its slash
// would add a folder level.
bool badSegment(const QString &s)
{
    for (QChar c : s)
        if (c < QChar(32) || c == u'/' || c == u'\\' || c == QChar(127))
            return true;
    return false;
}

} // namespace

QString cleanFileName(const QString &name)
{
    QString out;
    out.reserve(name.size());
    // For example "a:b?c" becomes "a_b&c".
    for (QChar c : CleanText::withoutHidden(name)) {
        if (c == u'?')
            out += u'&';
        else if (c < QChar(32) || QStringLiteral("\\/:*\"<>|").contains(c))
            out += u'_';
        else
            out += c;
    }
    return out;
}

QString mirrorRelativePath(const QString &url)
{
    QString u = url.trimmed();
    // The fragment goes first, so a "?" behind the "#" is not taken for a query.
    const int hash = u.indexOf(u'#');
    if (hash >= 0)
        u.truncate(hash);
    int skip = 0;
    if (u.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        skip = 7;
    else if (u.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        skip = 8;
    else
        return {};
    QString rest = u.mid(skip);
    QString query;
    // Cut before the path is split, so slashes inside a query make no folders.
    const int q = rest.indexOf(u'?');
    if (q >= 0) {
        query = rest.mid(q + 1);
        rest.truncate(q);
    }
    const int slash = rest.indexOf(u'/');
    QString authority = slash >= 0 ? rest.left(slash) : rest;
    const QString path = slash >= 0 ? rest.mid(slash) : QString();
    const int at = authority.lastIndexOf(u'@');
    if (at >= 0)
        authority = authority.mid(at + 1);
    authority = CleanText::withoutHidden(QUrl::fromPercentEncoding(authority.toUtf8())).toLower();
    // "Host:8080" ends as "host 8080"; the trim below drops the space that a bare trailing colon
    // leaves.
    authority.replace(u':', u' ');
    authority = authority.trimmed();
    if (authority.isEmpty() || authority == QLatin1String(".") || authority == QLatin1String("..")
        || badSegment(authority) || authority.startsWith(u'.'))
        return {};

    QStringList kept;
    // split gives at least one entry even for an empty path, so raw.last() below is valid.
    const QStringList raw = path.split(u'/');
    for (int i = 0; i < raw.size(); ++i) {
        const QString seg = QUrl::fromPercentEncoding(raw[i].toUtf8());
        if (badSegment(seg))
            return {};
        if (seg == QLatin1String(".."))  {
            if (kept.isEmpty())
                return {};  // would leave the host folder
            kept.removeLast();
            continue;
        }
        if (seg.isEmpty() || seg == QLatin1String("."))
            continue;
        kept << cleanFileName(seg).trimmed();
        // Checked again after cleaning and trimming: "..%20" passes the test for ".." above but is
        // trimmed to ".." here.
        if (kept.last().isEmpty() || kept.last() == QLatin1String("..") || kept.last() == QLatin1String("."))
            return {};
    }
    // Decoded, as the segments were: ".../%2e%2e" names a folder as ".../.." does.
    const QString last = QUrl::fromPercentEncoding(raw.last().toUtf8());
    // "/a/b/" is stored as "a/b/index.htm", while "/a/b" keeps "b" as the file.
    const bool folderAddress = kept.isEmpty() || path.isEmpty() || last.isEmpty() || last == QLatin1String(".")
                               || last == QLatin1String("..");
    // An address of a host alone, with no "/" after it, is a file named after the host.
    if (path.isEmpty() && query.isEmpty())
        return authority;
    QString file = folderAddress ? QStringLiteral("index.htm") : kept.takeLast();
    if (!query.isEmpty()) {
        const QString qs = QUrl::fromPercentEncoding(query.toUtf8());
        // Slashes are masked for this test only, so a query may hold them: "u=/x" is added as
        // "&u=_x". Control characters still refuse the address.
        if (badSegment(QString(qs).replace(u'/', u'_').replace(u'\\', u'_')))
            return {};
        file += u'&' + cleanFileName(qs);
    }
    if (file.size() > 200)
        file = file.left(200);
    kept.prepend(authority);
    kept << file;
    return kept.join(u'/');
}

bool insideFolder(const QString &folder, const QString &path)
{
    const QString f = QDir::cleanPath(QDir(folder).absolutePath());
    const QString p = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
    // The added "/" keeps "/save2/x" from counting as inside "/save"; the folder itself does not
    // count either.
    return p.startsWith(f + u'/') && p.size() > f.size() + 1;
}

QString mirrorFilePath(const QString &folder, const QString &url)
{
    const QString rel = mirrorRelativePath(url);
    if (rel.isEmpty())
        return {};
    QString p = QDir::cleanPath(folder + u'/' + rel);
    if (!insideFolder(folder, p))
        return {};
    // A folder where the file would go: the name gets "_" in front until it is free.
    while (QFileInfo(p).isDir()) {
        const int s = p.lastIndexOf(u'/');
        p = p.left(s + 1) + u'_' + p.mid(s + 1);
    }
    return p;
}

} // namespace WebSave
