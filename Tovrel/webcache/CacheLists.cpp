/*
 * Turns the cached http and https addresses into a sorted entry list, a sorted folder list and a
 * tree joining them. A load filters the system's cache entries and hands them to build, which
 * sorts them, collects the folders of their paths and then links folders and files. Entries and
 * folders are numbered from 1 in list order, so a number holds only until the next clear or build,
 * and 0 stands for the root or for no folder. Sorting and lookup share one collator and the same
 * lower-casing, which keeps their orders alike.
 */
#include "Tovrel/webcache/CacheLists.h"

#include "Platform/Internet/FtpListing.h"
#include "Platform/Internet/UrlCache.h"

#include <QCollator>
#include <QCollatorSortKey>

#include <algorithm>
#include <numeric>
#include <vector>

namespace WebCache {

namespace {

QCollator &collator()
{
    // Built on the first call with the default locale of that moment; a later change of the
    // default does not reach it.
    static QCollator c = [] {
        QCollator k{QLocale()};
        k.setCaseSensitivity(Qt::CaseInsensitive);
        return k;
    }();
    return c;
}

// The result is also a test: 0 means not a web address, and build takes 8 to mean https.
int schemeLength(const QString &url)
{
    if (url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return 7;
    if (url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return 8;
    return 0;
}

} // namespace

int compareText(const QString &a, const QString &b)
{
    return collator().compare(a.toLower(), b.toLower());
}

QString UrlFolder(const QString &text)
{
    if (text.isEmpty())
        return {};
    const int q = int(text.indexOf(u'?'));
    // Without this exit the search below would start at -1, which Qt takes as the last character,
    // and find a slash behind the question mark.
    if (q == 0)
        return {};
    const int slash = q < 0 ? int(text.lastIndexOf(u'/')) : int(text.lastIndexOf(u'/', q - 1));
    return slash > 0 ? text.left(slash) : QString();
}

QString StripUrlFragment(const QString &url)
{
    const int p = int(url.lastIndexOf(u'#'));
    return p >= 0 ? url.left(p) : url;
}

QString GetCacheEntryLocalFile(const QString &url)
{
    WinInet::INTERNET_CACHE_ENTRY_INFO info;
    WinInet::DWORD size = 0;
    // The first call passes no buffer and only asks for the size. Failing with a size set means
    // the entry exists; failing with zero means it is not cached.
    if (!WinInet::GetUrlCacheEntryInfo(url, nullptr, &size) && size == 0)
        return {};
    if (!WinInet::GetUrlCacheEntryInfo(url, &info, &size))
        return {};
    return info.lpszLocalFileName;
}

QString folderKeyOfUrl(const QString &url)
{
    const int s = schemeLength(url);
    if (!s)
        return {};
    return UrlFolder(url.mid(s));
}

CacheLists &CacheLists::shared()
{
    static CacheLists lists;
    return lists;
}

void CacheLists::clear()
{
    m_entries.clear();
    m_folders.clear();
    m_folderByKey.clear();
    m_sub.clear();
    m_files.clear();
    m_loaded = false;
}

void CacheLists::LoadIECache(const std::function<void(int, const QString &)> &status)
{
    auto say = [&](int panel, const QString &text) {
        if (status)
            status(panel, text);
    };
    say(1, QStringLiteral("Очистка списков файлов и папок Кэша IE"));
    clear();
    say(1, QStringLiteral("Чтение Кэша IE"));
    QList<IECacheEntry> read;
    for (const WinInet::INTERNET_CACHE_ENTRY_INFO &i : WinInet::urlCacheEntries()) {
        // Other kinds of cache entry and other schemes are dropped here, since build does not
        // filter.
        if (!(i.CacheEntryType & WinInet::NORMAL_CACHE_ENTRY) || !schemeLength(i.lpszSourceUrlName))
            continue;
        IECacheEntry e;
        e.Url = i.lpszSourceUrlName;
        e.LocalFile = i.lpszLocalFileName;
        // The high half is widened before the shift: high 1 and low 5 give 4294967301.
        e.Size = qint64(i.dwSizeLow) | (qint64(i.dwSizeHigh) << 32);
        e.LastAccess = FtpListing::fromFileTime(i.LastAccessTime);
        read.append(e);
    }
    say(2, QStringLiteral("Найдено"));
    // The count is reported before the list is moved into build.
    say(3, QString::number(read.size()));
    say(1, QStringLiteral("Сортировка файлов Кэша IE"));
    build(std::move(read));
    say(1, QStringLiteral("Поиск папок в Кэше IE"));
}

void CacheLists::build(QList<IECacheEntry> entries)
{
    clear();
    // A stable sort on collation keys: no recursion, equal addresses keep their order. The
    // scheme is left out of the key, so the http and https addresses of a host sort together.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(entries.size()));
    for (const IECacheEntry &e : entries)
        keys.push_back(collator().sortKey(e.Url.mid(schemeLength(e.Url)).toLower()));
    std::vector<int> order(size_t(entries.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[size_t(a)].compare(keys[size_t(b)]) < 0; });
    m_entries.reserve(entries.size());
    // Each index occurs once in the order, so no entry is moved twice.
    for (int i : order)
        m_entries.append(std::move(entries[i]));

    // Every folder of every address, each once whatever its letter case; a folder is https
    // when an address below it is.
    struct Found {
        QString key;
        int first;
        bool https;
    };
    std::vector<Found> found;
    QHash<QString, int> seen;
    for (int n = 1; n <= int(m_entries.size()); ++n) {
        const QString &url = m_entries[n - 1].Url;
        const int s = schemeLength(url);
        const bool https = s == 8;
        const QString u = url.mid(s);
        int q = int(u.indexOf(u'?'));
        if (q < 0)
            q = int(u.size());
        // "a.test/x/y.htm?u=/z" yields "a.test" and "a.test/x"; the slash in the query lies beyond
        // q and ends the loop.
        for (int p = int(u.indexOf(u'/')); p >= 0 && p <= q; p = int(u.indexOf(u'/', p + 1))) {
            const QString key = u.left(p);
            if (key.isEmpty())
                break;
            const QString lower = key.toLower();
            if (const auto it = seen.constFind(lower); it != seen.constEnd()) {
                found[size_t(*it)].https = found[size_t(*it)].https || https;
                continue;
            }
            // The size before the append is the index the new folder will get.
            seen.insert(lower, int(found.size()));
            found.push_back({key, n, https});
        }
    }
    // The folders were found in the order of whole addresses, which need not be the collation
    // order of their keys, so they are sorted anew.
    std::vector<QCollatorSortKey> folderKeys;
    folderKeys.reserve(found.size());
    for (const Found &f : found)
        folderKeys.push_back(collator().sortKey(f.key.toLower()));
    std::vector<int> forder(found.size());
    std::iota(forder.begin(), forder.end(), 0);
    std::stable_sort(forder.begin(), forder.end(),
                     [&](int a, int b) { return folderKeys[size_t(a)].compare(folderKeys[size_t(b)]) < 0; });
    m_folders.reserve(qsizetype(found.size()));
    for (int i : forder) {
        const Found &f = found[size_t(i)];
        m_folders.append({f.key, f.first, f.https ? QStringLiteral("https") : QStringLiteral("http")});
        m_folderByKey.insert(f.key.toLower(), int(m_folders.size()));
    }
    // The tree: a folder under its nearest folder above it.
    auto owner = [this](QString key) {
        // The key is shortened before the first lookup, so a folder never becomes its own owner. A
        // host shortens to nothing and goes under 0.
        for (key = UrlFolder(key); !key.isEmpty(); key = UrlFolder(key))
            if (const int f = m_folderByKey.value(key.toLower(), 0))
                return f;
        return 0;
    };
    for (int n = 1; n <= int(m_folders.size()); ++n)
        m_sub[owner(m_folders[n - 1].Key)].append(n);
    // An entry is filed only under its direct folder, and in rising order, so the lists need no
    // sorting.
    for (int n = 1; n <= int(m_entries.size()); ++n) {
        const QString key = folderKeyOfUrl(m_entries[n - 1].Url);
        if (const int f = m_folderByKey.value(key.toLower(), 0))
            m_files[f].append(n);
    }
    m_loaded = true;
}

int CacheLists::findFolder(const QString &key) const
{
    return m_folderByKey.value(key.toLower(), 0);
}

int CacheLists::FindIECacheFolder(const QString &key, int first, int last) const
{
    // A missing folder gives 0, which fails the range check when first is at least 1. The scan
    // then returns a neighbour, so the result need not have the key asked for.
    if (const int f = findFolder(key); f >= first && f <= last)
        return f;
    for (int n = first; n <= last && n <= folderCount(); ++n)
        if (compareText(m_folders[n - 1].Key, key) > 0)
            return n;
    return last;
}

QList<int> CacheLists::entriesBelow(int folder) const
{
    QList<int> out;
    QList<int> stack{folder};
    while (!stack.isEmpty()) {
        const int f = stack.takeLast();
        out << m_files.value(f);
        stack << m_sub.value(f);
    }
    // The stack visits the folders out of list order; sorting the numbers restores it.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace WebCache
