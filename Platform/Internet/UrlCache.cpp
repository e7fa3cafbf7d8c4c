#include "Platform/Internet/UrlCache.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/FileIdentity.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Internet/FtpListing.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <map>
#include <optional>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WinInet {

namespace {

// One line of the index: url, file name, size, modified, accessed, use count, headers.
struct IndexEntry {
    QString url;
    QString file;  // name inside the cache folder
    quint64 size = 0;
    qint64 modified = 0;  // ms since the epoch, UTC
    qint64 accessed = 0;
    quint32 useCount = 0;
    QString headers;
};

QString escape(const QString &s)
{
    QString out;
    for (QChar c : s) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString unescape(const QString &s)
{
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar n = s[++i];
            out += n == u't' ? QChar(u'\t') : n == u'n' ? QChar(u'\n') : n == u'r' ? QChar(u'\r') : n;
        } else {
            out += s[i];
        }
    }
    return out;
}

QString nativeFolder()
{
    return WinPath::toNative(UrlCacheFolder());
}

QString indexPath()
{
    return nativeFolder() + QStringLiteral("/index.txt");
}

// What the index holds, and whether its next change may be appended: an entry written again
// is a later line for the same address (the last one holds), and a damaged line or too many
// superseded ones make the next change write the index anew.
struct IndexState {
    QList<IndexEntry> entries;
    int superseded = 0;
    bool damaged = false;
    bool open = false;  // the index was there
    bool endsWithNewline = true;
    qint64 size = 0;  // bytes of the index
};

// The index as this process read or wrote it last, known by its path and its file's identity:
// a change by anyone gives another, so it is read again.
struct IndexStamp {
    QByteArray path;
    FileIdentity file;
    bool operator==(const IndexStamp &) const = default;
};

IndexStamp stampOf(const QByteArray &path, const struct stat &st)
{
    return {path, FileIdentity::of(st)};
}

QMutex g_lastMutex;
std::optional<std::pair<IndexStamp, IndexState>> g_last;

void remember(const IndexStamp &stamp, const IndexState &state)
{
    QMutexLocker lock(&g_lastMutex);
    g_last.emplace(stamp, state);
}

IndexState parseIndex(const QByteArray &all);

IndexState readIndexState()
{
    const QByteArray path = QFile::encodeName(indexPath());
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return {};
    }
    const IndexStamp stamp = stampOf(path, st);
    {
        QMutexLocker lock(&g_lastMutex);
        if (g_last && g_last->first == stamp) {
            ::close(fd);
            return g_last->second;
        }
    }
    QFile f;
    QByteArray all;
    if (f.open(fd, QIODevice::ReadOnly))
        all = f.readAll();
    f.close();
    ::close(fd);
    IndexState state = parseIndex(all);
    if (all.size() == st.st_size)
        remember(stamp, state);
    return state;
}

IndexState parseIndex(const QByteArray &all)
{
    IndexState state;
    state.open = true;
    state.size = all.size();
    state.endsWithNewline = all.isEmpty() || all.endsWith('\n');
    QHash<QString, qsizetype> at;  // url -> its entry
    for (const QByteArray &raw : all.split('\n')) {
        if (raw.isEmpty())
            continue;
        const QStringList cols = QString::fromUtf8(raw).split(u'\t');
        if (cols.size() < 7) {
            state.damaged = true;
            continue;
        }
        IndexEntry e;
        e.url = unescape(cols[0]);
        e.file = unescape(cols[1]);
        bool ok1 = false, ok2 = false, ok3 = false, ok4 = false;
        e.size = cols[2].toULongLong(&ok1);
        e.modified = cols[3].toLongLong(&ok2);
        e.accessed = cols[4].toLongLong(&ok3);
        e.useCount = cols[5].toUInt(&ok4);
        e.headers = unescape(cols[6]);
        if (!ok1 || !ok2 || !ok3 || !ok4 || e.url.isEmpty() || e.file.isEmpty() || e.file.contains(u'/')
            || e.file.startsWith(u'.')) {
            state.damaged = true;
            continue;
        }
        const auto seen = at.constFind(e.url);
        if (seen != at.constEnd()) {
            state.entries[*seen].url.clear();  // superseded: the later line holds, in its place
            ++state.superseded;
        }
        at.insert(e.url, state.entries.size());
        state.entries.append(e);
    }
    if (state.superseded)
        state.entries.removeIf([](const IndexEntry &e) { return e.url.isEmpty(); });
    return state;
}

QList<IndexEntry> readIndex()
{
    return readIndexState().entries;
}

QByteArray indexLine(const IndexEntry &e)
{
    return (escape(e.url) + u'\t' + escape(e.file) + u'\t' + QString::number(e.size) + u'\t'
            + QString::number(e.modified) + u'\t' + QString::number(e.accessed) + u'\t'
            + QString::number(e.useCount) + u'\t' + escape(e.headers) + u'\n')
        .toUtf8();
}

bool writeIndex(const QList<IndexEntry> &entries)
{
    QDir().mkpath(nativeFolder());
    AtomicFile::SaveFile f(indexPath());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray all;
    for (const IndexEntry &e : entries)
        all += indexLine(e);
    f.write(all);
    return f.commit();
}

// Lines added at the end of the index in one write (the first on a line of its own when the last
// one was cut short), synced once; a new index's name synced with its folder. How many bytes of
// lines are in the index and synced: all, fewer when the write stopped short (a full disk), 0
// when a sync failed.
qsizetype appendIndex(const QByteArray &lines, const IndexState &state)
{
    const QByteArray path = QFile::encodeName(indexPath());
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return 0;
    const qsizetype cut = state.endsWithNewline ? 0 : 1;
    const QByteArray line = (cut ? QByteArray("\n") : QByteArray()) + lines;
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    bool ok = done > cut && ::fdatasync(fd) == 0;
    struct stat st {};
    // What this process wrote is the index it knows, as long as nobody wrote in between.
    if (ok && done == line.size() && ::fstat(fd, &st) == 0 && st.st_size == state.size + line.size()) {
        IndexState after = state;
        after.open = true;
        after.endsWithNewline = true;
        after.size = st.st_size;
        remember(stampOf(path, st), after);
    }
    ::close(fd);
    ok = ok && (state.open || AtomicFile::syncFolderOf(path.constData()));
    return ok ? done - cut : 0;
}

// Serialises index changes between threads and between programs of the user: a lock on a file
// that stays, so taking it creates no file.
class IndexLock {
public:
    IndexLock()
    {
        m_mutex.lock();
        QDir().mkpath(nativeFolder());
        m_fd = ::open(QFile::encodeName(nativeFolder() + QStringLiteral("/.index-lock")).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0)
            return;
        // Another program's change is short; one that holds the lock longer is not waited for.
        QDeadlineTimer deadline(10000);
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0 && (errno == EWOULDBLOCK || errno == EINTR)
               && !deadline.hasExpired())
            QThread::msleep(2);
    }
    ~IndexLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // the lock goes with it
        m_mutex.unlock();
    }
    IndexLock(const IndexLock &) = delete;
    IndexLock &operator=(const IndexLock &) = delete;

private:
    static inline QMutex m_mutex;
    int m_fd = -1;
};

// The index's file names, case folded, for makeFileName.
QSet<QString> takenNames(const QList<IndexEntry> &entries)
{
    QSet<QString> names;
    names.reserve(entries.size());
    for (const IndexEntry &e : entries)
        names.insert(e.file.toCaseFolded());
    return names;
}

// A cache file name from the address: its last segment, made a valid file name, with "[n]";
// neither taken (case folded) nor a file of the folder.
QString makeFileName(const QString &url, const QSet<QString> &taken, const QString &folder, const QString &forcedExt = {})
{
    const QUrl u(url);
    QString leaf = QUrl::fromPercentEncoding(u.path(QUrl::FullyEncoded).section(u'/', -1).toUtf8());
    QString clean;
    for (QChar c : leaf)
        clean += (c < QChar(32) || QStringLiteral("\\/:*?\"<>|").contains(c)) ? QChar(u'_') : c;
    clean = clean.trimmed();
    while (clean.startsWith(u'.'))
        clean.remove(0, 1);
    if (clean.isEmpty())
        clean = QStringLiteral("index.htm");
    clean = clean.left(100);
    const int dot = clean.lastIndexOf(u'.');
    const QString base = dot > 0 ? clean.left(dot) : clean;
    QString ext = dot > 0 ? clean.mid(dot) : QString();
    if (!forcedExt.isEmpty()) {
        QString e = forcedExt;
        e.remove(u'.');
        for (QChar &c : e)
            if (c < QChar(32) || QStringLiteral("\\/:*?\"<>|").contains(c))
                c = u'_';
        ext = u'.' + e.left(20);
    }
    for (int n = 1;; ++n) {
        const QString name = base + u'[' + QString::number(n) + u']' + ext;
        if (!taken.contains(name.toCaseFolded()) && !QFileInfo::exists(folder + u'/' + name))
            return name;
    }
}

FILETIME fileTimeOfMs(qint64 ms)
{
    return ms ? FtpListing::toFileTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC)) : FILETIME();
}

INTERNET_CACHE_ENTRY_INFO infoOf(const IndexEntry &e, const QString &windowsFolder = UrlCacheFolder())
{
    INTERNET_CACHE_ENTRY_INFO info;
    info.lpszSourceUrlName = e.url;
    info.lpszLocalFileName = windowsFolder + u'\\' + WinPath::nameFromNative(e.file);
    info.CacheEntryType = NORMAL_CACHE_ENTRY;
    info.dwUseCount = e.useCount;
    info.dwSizeLow = DWORD(e.size & 0xffffffffu);
    info.dwSizeHigh = DWORD(e.size >> 32);
    info.LastModifiedTime = fileTimeOfMs(e.modified);
    info.LastAccessTime = fileTimeOfMs(e.accessed);
    info.LastSyncTime = fileTimeOfMs(e.modified);
    info.lpHeaderInfo = e.headers;
    const int dot = e.file.lastIndexOf(u'.');
    info.lpszFileExtension = dot > 0 ? e.file.mid(dot + 1) : QString();
    info.dwStructSize = DWORD(sizeof(INTERNET_CACHE_ENTRY_INFO));
    return info;
}

// The size a caller's buffer must have for an entry.
DWORD sizeNeeded(const INTERNET_CACHE_ENTRY_INFO &i)
{
    return DWORD(sizeof(INTERNET_CACHE_ENTRY_INFO))
           + DWORD((i.lpszSourceUrlName.size() + i.lpszLocalFileName.size() + i.lpHeaderInfo.size()
                    + i.lpszFileExtension.size() + 4) * 2);
}

bool giveEntry(const INTERNET_CACHE_ENTRY_INFO &i, INTERNET_CACHE_ENTRY_INFO *info, DWORD *size)
{
    const DWORD need = sizeNeeded(i);
    if (!info || !size || *size < need) {
        if (size)
            *size = need;
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return false;
    }
    *info = i;
    info->dwStructSize = need;
    *size = need;
    SetLastError(0);
    return true;
}

bool fileExists(const IndexEntry &e)
{
    return QFileInfo(nativeFolder() + u'/' + e.file).isFile();
}

// Where the scheme and the authority of an address end ("http://Host:80" of
// "http://Host:80/a?b"); 0 when it names none.
qsizetype authorityEnd(const QString &url)
{
    const qsizetype at = url.indexOf(QLatin1String("://"));
    if (at <= 0)
        return 0;
    qsizetype e = at + 3;
    while (e < url.size() && url[e] != u'/' && url[e] != u'?' && url[e] != u'#')
        ++e;
    return e;
}

// The form an address is kept in: fully encoded, the fragment left out, its scheme and host
// written as visited.
QString key(const QString &url)
{
    const QString asked = url.trimmed();
    QUrl u(asked);
    u.setFragment(QString());
    QString k = u.toString(QUrl::FullyEncoded);
    const qsizetype kept = authorityEnd(k), given = authorityEnd(asked);
    if (kept > 0 && given > 0 && QStringView(k).left(kept).compare(QStringView(asked).left(given), Qt::CaseInsensitive) == 0)
        k = asked.left(given) + k.mid(kept);
    return k;
}

// The form two kept addresses are compared in: the scheme and host without regard to case.
QString matchOf(const QString &kept)
{
    const qsizetype e = authorityEnd(kept);
    return e > 0 ? kept.left(e).toLower() + kept.mid(e) : kept;
}

// Whether two kept addresses are one (as matchOf compares them), without making either form.
bool sameAddress(const QString &a, const QString &b)
{
    const qsizetype e = authorityEnd(a);
    if (a.size() != b.size() || authorityEnd(b) != e)
        return false;
    return QStringView(a).left(e).compare(QStringView(b).left(e), Qt::CaseInsensitive) == 0
           && QStringView(a).mid(e) == QStringView(b).mid(e);
}

struct CacheFind {
    QList<INTERNET_CACHE_ENTRY_INFO> entries;
    int next = 0;
};
QMutex g_findMutex;
std::map<HINTERNET, CacheFind> g_finds;
HINTERNET g_nextFind = 0xCA000004;

} // namespace

QString UrlCacheFolder()
{
    return WinPath::profileFolder() + QStringLiteral("\\Application Data\\Tovrel\\Internet Cache");
}

QList<INTERNET_CACHE_ENTRY_INFO> urlCacheEntries()
{
    QList<INTERNET_CACHE_ENTRY_INFO> out;
    const QString folder = nativeFolder() + u'/';
    const QString windowsFolder = UrlCacheFolder();
    const QList<IndexEntry> entries = readIndex();
    out.reserve(entries.size());
    for (const IndexEntry &e : entries)
        if (QFileInfo(folder + e.file).isFile())
            out.append(infoOf(e, windowsFolder));
    return out;
}

QHash<QString, QString> urlCacheFiles()
{
    const QString folder = nativeFolder() + u'/';
    const QList<IndexEntry> entries = readIndex();
    QHash<QString, QString> out;
    out.reserve(entries.size());
    for (const IndexEntry &e : entries)
        out.insert(matchOf(e.url), folder + e.file);
    return out;
}

namespace {

// Whether the next change may be appended to the index, rather than the index written anew.
bool appendable(const IndexState &state, qsizetype kept)
{
    return !state.damaged && state.superseded <= std::max<qsizetype>(64, kept / 2);
}

// Registers `file` (a name of the cache folder, already written) as the entry of `k`: appended
// to the index, or the index written anew when it holds damaged or many superseded lines.
bool registerEntry(IndexLock &, const QString &k, const QString &file, quint64 size, qint64 modified,
                   const QString &headers, IndexState state)
{
    QList<IndexEntry> &entries = state.entries;
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        if (sameAddress(entries[i].url, k)) {
            if (entries[i].file.compare(file, Qt::CaseInsensitive) != 0)
                QFile::remove(nativeFolder() + u'/' + entries[i].file);
            entries.removeAt(i);
            ++state.superseded;
        }
    }
    IndexEntry e;
    e.url = k;
    e.file = file;
    e.size = size;
    e.modified = modified ? modified : QDateTime::currentMSecsSinceEpoch();
    e.accessed = QDateTime::currentMSecsSinceEpoch();
    e.useCount = 1;
    e.headers = headers;
    const bool append = appendable(state, entries.size());
    entries.append(e);
    const QByteArray line = indexLine(e);
    if (!(append ? appendIndex(line, state) == line.size() : writeIndex(entries))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    SetLastError(0);
    return true;
}

} // namespace

bool StoreUrlCacheEntry(const QString &url, const QByteArray &bytes, const QString &headers)
{
    return !StoreUrlCacheEntries({{url, bytes, headers}}).value(0).isEmpty();
}

QStringList StoreUrlCacheEntries(const QList<UrlCacheWrite> &writes)
{
    QStringList stored(writes.size());
    QStringList keys;
    QHash<QString, qsizetype> holds;  // key -> the write of it that holds (the last)
    DWORD error = 0;
    for (qsizetype i = 0; i < writes.size(); ++i) {
        keys << key(writes[i].url);
        if (keys[i].isEmpty())
            error = ERROR_INVALID_PARAMETER;
        else
            holds.insert(matchOf(keys[i]), i);
    }
    if (holds.isEmpty()) {
        SetLastError(error);
        return stored;
    }
    IndexLock lock;
    const QString folder = nativeFolder();
    IndexState state = readIndexState();
    QHash<QString, QString> fileOf;  // key -> the file of its entry; written again in place
    fileOf.reserve(state.entries.size());
    for (const IndexEntry &e : state.entries)
        fileOf.insert(matchOf(e.url), e.file);
    QSet<QString> taken = takenNames(state.entries);

    // The files first, written and synced together; nothing names them yet.
    struct Entry {
        IndexEntry line;
        qsizetype write = 0;
        bool replaces = false;  // the file of an entry already listed
        int inGroup = 0;
    };
    std::vector<Entry> entries;
    AtomicFile::Group group;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (qsizetype i = 0; i < writes.size(); ++i) {
        if (keys[i].isEmpty() || holds.value(matchOf(keys[i])) != i)
            continue;
        Entry e;
        e.write = i;
        e.line.url = keys[i];
        e.line.file = fileOf.value(matchOf(keys[i]));
        e.replaces = !e.line.file.isEmpty();
        if (!e.replaces) {
            e.line.file = makeFileName(keys[i], taken, folder);
            taken.insert(e.line.file.toCaseFolded());
        }
        e.line.size = quint64(writes[i].bytes.size());
        e.line.modified = e.line.accessed = now;
        e.line.useCount = 1;
        e.line.headers = writes[i].headers;
        e.inGroup = group.add(folder + u'/' + e.line.file, writes[i].bytes);
        entries.push_back(std::move(e));
    }
    (void)group.commit();  // each file's own outcome is read below (inGroup, group.ok)

    // Then the lines of the whole files, in one write.
    QByteArray lines;
    std::vector<std::pair<const Entry *, qsizetype>> listed;  // entry, where its line ends
    QSet<QString> replaced;
    for (const Entry &e : entries) {
        if (!group.ok(e.inGroup)) {
            error = 112;  // ERROR_DISK_FULL, as a refused write is taken
            continue;
        }
        lines += indexLine(e.line);
        listed.emplace_back(&e, lines.size());
        if (e.replaces) {
            replaced.insert(matchOf(e.line.url));
            ++state.superseded;
        }
    }
    qsizetype durable = 0;
    if (!listed.empty()) {
        const bool append = appendable(state, state.entries.size() - replaced.size());
        // The index as it is after the change, which appendIndex remembers.
        if (!replaced.isEmpty())
            state.entries.removeIf([&](const IndexEntry &e) { return replaced.contains(matchOf(e.url)); });
        for (const auto &[e, end] : listed)
            state.entries.append(e->line);
        durable = append ? appendIndex(lines, state) : writeIndex(state.entries) ? lines.size() : 0;
    }
    const QString windowsFolder = UrlCacheFolder();
    for (const auto &[e, end] : listed) {
        if (end <= durable) {
            stored[e->write] = windowsFolder + u'\\' + WinPath::nameFromNative(e->line.file);
            continue;
        }
        error = ERROR_ACCESS_DENIED;
        // A new file the index does not name goes; one of a listed entry has whole new content.
        if (!e->replaces)
            QFile::remove(folder + u'/' + e->line.file);
    }
    for (qsizetype i = 0; i < writes.size(); ++i)
        if (!keys[i].isEmpty())
            stored[i] = stored[holds.value(matchOf(keys[i]))];
    SetLastError(error);
    return stored;
}

bool CreateUrlCacheEntry(const QString &url, DWORD, const QString &extension, QString *fileName, DWORD)
{
    const QString k = key(url);
    if (k.isEmpty() || !fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    IndexLock lock;
    const QString name = makeFileName(k, takenNames(readIndex()), nativeFolder(), extension);
    QFile f(nativeFolder() + u'/' + name);
    if (!f.open(QIODevice::WriteOnly)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    *fileName = UrlCacheFolder() + u'\\' + WinPath::nameFromNative(name);
    SetLastError(0);
    return true;
}

bool CommitUrlCacheEntry(const QString &url, const QString &localFile, FILETIME, FILETIME lastModifiedTime,
                         DWORD, const QString &headers, const QString &, const QString &)
{
    const QString k = key(url);
    const QString native = WinPath::toNative(localFile);
    const QFileInfo fi(native);
    if (k.isEmpty() || !fi.isFile()) {
        SetLastError(k.isEmpty() ? ERROR_INVALID_PARAMETER : ERROR_FILE_NOT_FOUND);
        return false;
    }
    const qint64 modified = lastModifiedTime.dwHighDateTime || lastModifiedTime.dwLowDateTime
                                ? FtpListing::fromFileTime(lastModifiedTime).toMSecsSinceEpoch()
                                : 0;
    if (WinPath::samePath(WinPath::fromNative(fi.absolutePath()), UrlCacheFolder())) {
        IndexLock lock;
        return registerEntry(lock, k, fi.fileName(), quint64(fi.size()), modified, headers, readIndexState());
    }
    QFile in(native);
    if (!in.open(QIODevice::ReadOnly)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    return StoreUrlCacheEntry(url, in.readAll(), headers);
}

bool GetUrlCacheEntryInfo(const QString &url, INTERNET_CACHE_ENTRY_INFO *info, DWORD *size)
{
    const QString k = key(url);
    for (const IndexEntry &e : readIndex()) {
        if (sameAddress(e.url, k) && fileExists(e))
            return giveEntry(infoOf(e), info, size);
    }
    if (size)
        *size = 0;
    SetLastError(ERROR_FILE_NOT_FOUND);
    return false;
}

bool DeleteUrlCacheEntry(const QString &url)
{
    const QString k = key(url);
    IndexLock lock;
    QList<IndexEntry> entries = readIndex();
    bool found = false;
    for (int i = entries.size() - 1; i >= 0; --i) {
        if (sameAddress(entries[i].url, k)) {
            QFile::remove(nativeFolder() + u'/' + entries[i].file);
            entries.removeAt(i);
            found = true;
        }
    }
    if (!found) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    if (!writeIndex(entries)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    SetLastError(0);
    return true;
}

QStringList DeleteUrlCacheEntries(const QStringList &urls)
{
    QHash<QString, QString> wanted;  // key -> address as asked
    for (const QString &u : urls)
        wanted.insert(matchOf(key(u)), u);
    IndexLock lock;
    QList<IndexEntry> entries = readIndex();
    QStringList files;
    QSet<QString> found;
    for (int i = entries.size() - 1; i >= 0; --i) {
        const QString match = matchOf(entries[i].url);
        if (wanted.contains(match)) {
            found.insert(match);
            files << entries[i].file;
            entries.removeAt(i);
        }
    }
    QStringList failed;
    for (auto it = wanted.begin(); it != wanted.end(); ++it)
        if (!found.contains(it.key()))
            failed << it.value();
    if (!files.isEmpty() && !writeIndex(entries)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return urls;
    }
    // The index no longer names them: the files go after it.
    for (const QString &f : files)
        QFile::remove(nativeFolder() + u'/' + f);
    SetLastError(failed.isEmpty() ? 0 : ERROR_FILE_NOT_FOUND);
    return failed;
}

HINTERNET FindFirstUrlCacheEntry(const QString &, INTERNET_CACHE_ENTRY_INFO *info, DWORD *size)
{
    CacheFind find;
    find.entries = urlCacheEntries();
    if (find.entries.isEmpty()) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return 0;
    }
    if (!giveEntry(find.entries.first(), info, size))
        return 0;
    find.next = 1;
    QMutexLocker lock(&g_findMutex);
    const HINTERNET h = g_nextFind;
    g_nextFind += 4;
    g_finds.emplace(h, std::move(find));
    return h;
}

bool FindNextUrlCacheEntry(HINTERNET find, INTERNET_CACHE_ENTRY_INFO *info, DWORD *size)
{
    QMutexLocker lock(&g_findMutex);
    auto it = g_finds.find(find);
    if (it == g_finds.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    CacheFind &f = it->second;
    if (f.next >= f.entries.size()) {
        SetLastError(ERROR_NO_MORE_ITEMS);
        return false;
    }
    if (!giveEntry(f.entries[f.next], info, size))
        return false;
    ++f.next;
    return true;
}

bool FindCloseUrlCache(HINTERNET find)
{
    QMutexLocker lock(&g_findMutex);
    if (g_finds.erase(find) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return false;
    }
    SetLastError(0);
    return true;
}

qint32 URLDownloadToCacheFile(void *, const QString &url, QString *fileName, DWORD, void *)
{
    if (!fileName || url.trimmed().isEmpty())
        return E_INVALIDARG;
    INTERNET_CACHE_ENTRY_INFO info;
    DWORD size = 1u << 30;
    if (InetIsOffline(0)) {
        if (!GetUrlCacheEntryInfo(url, &info, &size))
            return INET_E_RESOURCE_NOT_FOUND;
        *fileName = info.lpszLocalFileName;
        return S_OK;
    }
    const HINTERNET session = InternetOpen(QStringLiteral("Tovrel"), INTERNET_OPEN_TYPE_PRECONFIG);
    if (!session)
        return E_FAIL;
    const HINTERNET file = InternetOpenUrl(session, url, {}, INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE);
    if (!file) {
        InternetCloseHandle(session);
        return INET_E_RESOURCE_NOT_FOUND;
    }
    bool ok = false;
    const QString status = HttpQueryInfo(file, HTTP_QUERY_STATUS_CODE, &ok);
    QByteArray body;
    bool readOk = true;
    for (;;) {
        char buf[65536];
        DWORD got = 0;
        if (!InternetReadFile(file, buf, sizeof buf, &got)) {
            readOk = false;
            break;
        }
        if (got == 0)
            break;
        body.append(buf, qsizetype(got));
    }
    const QString headers = HttpQueryInfo(file, HTTP_QUERY_RAW_HEADERS_CRLF);
    InternetCloseHandle(session);
    // An HTTP error answer is not the resource; an FTP address has no status.
    if (!readOk || (ok && !status.startsWith(u'2')))
        return INET_E_DOWNLOAD_FAILURE;
    if (!StoreUrlCacheEntry(url, body, headers))
        return E_FAIL;
    size = 1u << 30;
    if (!GetUrlCacheEntryInfo(url, &info, &size))
        return E_FAIL;
    *fileName = info.lpszLocalFileName;
    return S_OK;
}

} // namespace WinInet
