/*
 * Turns the selected rows of a cache panel into addresses to delete or into files in a save
 * folder, and writes shown pages into the cache. Saving has two stages: savePlan only works out
 * targets and collects refused addresses, then runSavePlan creates the folders and writes the
 * files, so a plan can be inspected before anything reaches the disk. Row tags are numbers into
 * the CacheLists passed in, which must be the same lists the rows were made from. The forced write
 * walks a document and its frames recursively, and its asking variant first makes the same walk
 * without writing.
 */
#include "Platform/Core/AtomicFile.h"
#include "Tovrel/webcache/CacheOps.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Internet/UrlCache.h"
#include "Tovrel/websave/MirrorPath.h"
#include "Tovrel/websave/PageRebuild.h"
#include "Tovrel/websave/RefConv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QUrl>

#include <cmath>

namespace WebCache {

namespace {

// Suffixes are compared exactly and in lower case, so P.HTM is copied byte for byte instead of
// having its links converted.
const QStringList &pageKinds()
{
    static const QStringList k{QStringLiteral("htm"),  QStringLiteral("html"),  QStringLiteral("php"),
                               QStringLiteral("phtm"), QStringLiteral("phtml"), QStringLiteral("shtm"),
                               QStringLiteral("shtml"), QStringLiteral("asp"),  QStringLiteral("aspx")};
    return k;
}

// The path below a folder's address as safe names ("" refused): decoded segments, no way up
// out of it, the query kept in the last name.
QString relativeBelow(const QString &rest, bool *ok)
{
    *ok = true;
    QString path = rest;
    QString query;
    // The query is split off first, so a "/" in it makes no folder. "/a.htm?x=1#t" becomes path
    // "/a.htm" and query "x=1".
    const int q = int(path.indexOf(u'?'));
    if (q >= 0) {
        query = path.mid(q + 1);
        path.truncate(q);
    }
    const int hash = int(query.isEmpty() ? path.indexOf(u'#') : query.indexOf(u'#'));
    if (hash >= 0)
        (query.isEmpty() ? path : query).truncate(hash);
    QStringList kept;
    const QStringList raw = path.split(u'/');
    for (const QString &r : raw) {
        // Decoding comes after the split: an encoded "%2F" cannot add a level unnoticed, it shows
        // up inside one segment and the loop below refuses the address.
        const QString seg = QUrl::fromPercentEncoding(r.toUtf8());
        for (QChar c : seg)
            if (c < QChar(32) || c == u'/' || c == u'\\') {
                *ok = false;
                return {};
            }
        if (seg == QLatin1String("..")) {
            // With nothing kept, ".." would climb above the folder: "/%2e%2e/evil.htm" is refused,
            // while "/img/../a.htm" just drops img.
            if (kept.isEmpty()) {
                *ok = false;
                return {};
            }
            kept.removeLast();
            continue;
        }
        if (seg.isEmpty() || seg == QLatin1String("."))
            continue;
        kept << WebSave::cleanFileName(seg).trimmed();
        if (kept.last().isEmpty()) {
            *ok = false;
            return {};
        }
    }
    // The last raw segment tells a folder address from a file. "/img/" ends in an empty segment
    // and gives "img/index.htm"; "/img/p.gif" takes p.gif back off the kept names as the file.
    // Splitting yields at least one segment even for empty text, so last() has something to
    // return.
    const QString last = QUrl::fromPercentEncoding(raw.last().toUtf8());
    const bool folder = last.isEmpty() || last == QLatin1String(".") || last == QLatin1String("..");
    QString file = folder || kept.isEmpty() ? QStringLiteral("index.htm") : kept.takeLast();
    // The query keeps pages of one script apart: "page.php?id=1" becomes "page.php&id=1".
    if (!query.isEmpty())
        file += u'&' + WebSave::cleanFileName(QUrl::fromPercentEncoding(query.toUtf8()));
    kept << file.left(200);
    return kept.join(u'/');
}

QString kindOf(const QString &target)
{
    // Only the file name is searched, so a dot in a folder's name gives no suffix. "page.php&id=1"
    // yields "php&id=1", which is not a page kind.
    const QString name = QFileInfo(target).fileName();
    const int dot = int(name.lastIndexOf(u'.'));
    return dot >= 0 ? name.mid(dot + 1) : QString();
}

// The cached copy written whole over the target through the one save routine: a failure on
// the way leaves the old file as it was.
bool copyOver(const QString &from, const QString &to)
{
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    AtomicFile::SaveFile out(to);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    for (;;) {
        // An empty block means the end of the file or a read error alike; the error check before
        // commit() keeps a partly read source from replacing the target.
        const QByteArray block = in.read(1 << 20);
        if (block.isEmpty())
            break;
        if (out.write(block) != block.size())
            return false;
    }
    return in.error() == QFileDevice::NoError && out.commit();
}

} // namespace

QStringList addressesToDelete(const CacheLists &lists, const QList<CacheItem> &items)
{
    QStringList out;
    for (const CacheItem &i : items) {
        if (i.icon == QLatin1String("Root") || i.icon == QLatin1String("DirUp"))
            continue;
        if (i.icon == QLatin1String("CloseFold")) {
            // Tags count from 1, and a tag outside the lists is skipped without a report.
            if (i.tag >= 1 && i.tag <= lists.folderCount())
                for (int e : lists.entriesBelow(i.tag))
                    out << lists.entry(e).Url;
        } else if (i.tag >= 1 && i.tag <= lists.entryCount()) {
            out << lists.entry(i.tag).Url;
        }
    }
    // An entry can be selected both by itself and through a folder above it, or through two nested
    // folders.
    out.removeDuplicates();
    return out;
}

QStringList deleteAddresses(const QStringList &urls)
{
    return urls.isEmpty() ? QStringList() : WinInet::DeleteUrlCacheEntries(urls);
}

SavePlan savePlan(const CacheLists &lists, const QList<CacheItem> &items, const QString &base)
{
    SavePlan plan;
    // hostRoot: the depth below base of the folder that stands for the site's root (below 0
    // when that root lies above base).
    auto add = [&](const IECacheEntry &e, const QString &rel, bool ok, int hostRoot) {
        // The path is cleaned before the containment test, so the test sees the final place and
        // not one with ".." still in it.
        const QString target = ok ? QDir::cleanPath(base + u'/' + rel) : QString();
        if (!ok || rel.isEmpty() || !WebSave::insideFolder(base, target)) {
            plan.refused << e.Url;
            return;
        }
        const QString kind = kindOf(target);
        const WebSave::LinkPlace place{e.Url, int(rel.count(u'/')), hostRoot};
        plan.steps.append({WinPath::toNative(e.LocalFile), e.Url, target, pageKinds().contains(kind), place});
    };
    for (const CacheItem &i : items) {
        if (i.icon == QLatin1String("Root") || i.icon == QLatin1String("DirUp"))
            continue;
        if (i.icon == QLatin1String("CloseFold")) {
            if (i.tag < 1 || i.tag > lists.folderCount())
                continue;
            const IECacheFolder &f = lists.folder(i.tag);
            const QString key = f.Key;
            const int slash = int(key.lastIndexOf(u'/'));
            // A key without "/" is a bare host and gives its whole text as the name. The colon of
            // a host with a port becomes a space, and trimming follows because that can leave a
            // space at the end.
            QString name = WebSave::cleanFileName(QUrl::fromPercentEncoding(key.mid(slash + 1).toUtf8()));
            name.replace(u':', u' ');
            name = name.trimmed();
            // An unusable folder name does not end the loop: each entry below the folder then
            // lands in the refused list.
            const bool nameOk = !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
            for (int n : lists.entriesBelow(i.tag)) {
                const IECacheEntry &e = lists.entry(n);
                const int s = e.Url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ? 8 : 7;
                const QString rest = e.Url.mid(s + key.size());
                bool ok = false;
                const QString rel = relativeBelow(rest, &ok);
                // The folder of the key's name stands for the key's address: the site's root
                // lies as many levels above it as the key has folders below its host.
                add(e, name + u'/' + rel, ok && nameOk, 1 - int(key.count(u'/')));
            }
        } else if (i.tag >= 1 && i.tag <= lists.entryCount()) {
            const IECacheEntry &e = lists.entry(i.tag);
            const int s = e.Url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive) ? 8 : 7;
            QString rest = e.Url.mid(s);
            const int q = int(rest.indexOf(u'?'));
            // The search runs backwards from the "?", so a slash inside the query is not taken for
            // the start of the file name.
            const int slash = int(q < 0 ? rest.lastIndexOf(u'/') : rest.lastIndexOf(u'/', q));
            rest = slash >= 0 ? rest.mid(slash) : QString();
            bool ok = false;
            QString rel = relativeBelow(rest, &ok);
            if (rel.contains(u'/'))
                ok = false;  // a single file lands in the folder itself
            // The folder itself stands for the address's folder.
            const QString hostAndPath = e.Url.mid(s, int(q < 0 ? e.Url.size() : s + q) - s);
            // "h/page.php" has one slash and gives 0, base itself being the site's root;
            // "h/a/b.htm" gives -1, the root one level above base.
            add(e, rel, ok, 1 - int(hostAndPath.count(u'/')));
        }
    }
    return plan;
}

// A failed step is left out of the count and the rest still run; progress is called before each
// step is written, so it announces work, not success.
int runSavePlan(const SavePlan &plan, const std::function<void(int, int, const QString &)> &progress)
{
    int written = 0;
    const int n = int(plan.steps.size());
    for (int k = 0; k < n; ++k) {
        const SaveStep &s = plan.steps[k];
        if (progress)
            progress(k + 1, n, s.url);
        QDir().mkpath(QFileInfo(s.target).absolutePath());
        const bool ok = s.page ? WebSave::convertCachedPageFile(s.localFile, s.target, s.place,
                                                              WebSave::ConvertAttributes | WebSave::ConvertAbsolute)
                               : copyOver(s.localFile, s.target);
        written += ok ? 1 : 0;
    }
    return written;
}

QStringList ForceWriteToIECache(const WebSave::PageDocument &doc)
{
    QStringList out;
    const QString u = StripUrlFragment(doc.url());
    if (!u.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !u.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return out;
    // A copy the cache already holds is left as it is, but the frames below are still visited.
    if (GetCacheEntryLocalFile(u).isEmpty()) {
        const QByteArray html = WebSave::rebuiltHtmlFile(doc);
        if (!html.isEmpty() && WinInet::StoreUrlCacheEntry(u, html))
            out << u;
    }
    for (const std::shared_ptr<WebSave::PageDocument> &f : doc.frames())
        if (f && f->readable())
            out << ForceWriteToIECache(*f);
    return out;
}

namespace {

// Must follow the same scheme test and frame walk as ForceWriteToIECache, or the question would
// name other pages than the write touches.
void missingPages(const WebSave::PageDocument &doc, QStringList &out)
{
    const QString u = StripUrlFragment(doc.url());
    if (!u.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !u.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return;
    if (GetCacheEntryLocalFile(u).isEmpty())
        out << u;
    for (const std::shared_ptr<WebSave::PageDocument> &f : doc.frames())
        if (f && f->readable())
            missingPages(*f, out);
}

} // namespace

QStringList ForceWriteToIECacheAsked(const WebSave::PageDocument &doc)
{
    QStringList missing;
    missingPages(doc, missing);
    if (missing.isEmpty())
        return {};
    const QString question = QStringLiteral("В Кэше нет страниц:\n") + missing.join(u'\n')
                             + QStringLiteral("\nЗаписать их в Кэш такими, как они показаны сейчас?");
    if (Boxes::MsgBox(question, Boxes::vbYesNo | Boxes::vbQuestion) != Boxes::vbYes)
        return {};
    // The write checks the cache again, so a page stored while the question stood open is not
    // overwritten.
    return ForceWriteToIECache(doc);
}

int roundedPercent(int step, int count)
{
    if (count <= 0)
        return 0;
    // nearbyint follows the current rounding mode, by default ties to even: 3 of 8 is 37.5 and
    // gives 38, 1 of 8 is 12.5 and gives 12.
    return int(std::nearbyint(double(step) * 100.0 / double(count)));
}

} // namespace WebCache
