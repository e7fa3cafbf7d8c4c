#include "Platform/Core/WinPath.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Vb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <atomic>
#include <optional>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

namespace WinPath {

namespace {

constexpr char16_t kPrivateBase = 0xF000;

bool notWindowsChar(char16_t c)
{
    return c < 32 || c == u'\\' || c == u':' || c == u'*' || c == u'?' || c == u'"' || c == u'<'
           || c == u'>' || c == u'|';
}

struct State {
    bool loaded = false;
    QList<Mapping> maps;  // longest Windows prefix first
};

std::atomic<quint64> g_mapGeneration{0};

State &state()
{
    static State s;
    return s;
}

QMutex &mutex()
{
    static QMutex m;
    return m;
}

QString envOr(const char *name, const QString &fallback)
{
    const QString v = qEnvironmentVariable(name);
    return v.isEmpty() ? fallback : v;
}

QString nativeHome()
{
    return QDir::cleanPath(envOr("HOME", QDir::homePath()));
}

// Native absolute path -> Windows form through drive C: only (no prefix maps).
QString plainFromNative(const QString &native)
{
    QString out = QStringLiteral("C:");
    const QStringList parts = native.split(u'/', Qt::SkipEmptyParts);
    for (const QString &p : parts)
        out += u'\\' + nameFromNative(p);
    if (parts.isEmpty())
        out += u'\\';
    return out;
}

QString mapFile()
{
    return platformFolder() + QStringLiteral("/drives.ini");
}

void sortMaps(QList<Mapping> &maps)
{
    std::stable_sort(maps.begin(), maps.end(), [](const Mapping &a, const Mapping &b) {
        return a.windowsPrefix.size() > b.windowsPrefix.size();
    });
}

void storeLocked(const State &s)
{
    QDir().mkpath(platformFolder());
    AtomicFile::SaveFile f(mapFile());
    if (!f.open(QIODevice::WriteOnly))
        return;
    QTextStream out(&f);
    out << "# Windows folder => native folder; drive letters as \"X:\".\n[Map]\n";
    for (const Mapping &m : s.maps)
        out << m.windowsPrefix << " => " << m.nativePrefix << "\n";
    out.flush();
    if (!f.commit())
        qWarning("drive map not saved: %s", qPrintable(mapFile()));
}

void loadLocked(State &s)
{
    if (s.loaded)
        return;
    s.loaded = true;
    s.maps.clear();
    QFile f(mapFile());
    if (f.open(QIODevice::ReadOnly)) {
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            const int sep = line.indexOf(QStringLiteral(" => "));
            if (line.startsWith(u'#') || line.startsWith(u'[') || sep <= 0)
                continue;
            s.maps.append({line.left(sep).trimmed(), line.mid(sep + 4).trimmed()});
        }
    }
    if (s.maps.isEmpty()) {
        const QString profile = plainFromNative(nativeHome());
        s.maps.append({QStringLiteral("C:"), QStringLiteral("/")});
        s.maps.append({profile + QStringLiteral("\\Application Data\\Tovrel"),
                       nativeConfigHome() + QStringLiteral("/Tovrel")});
        storeLocked(s);
    }
    sortMaps(s.maps);
}

// Splits a Windows path into its prefix mapping and the rest, or nothing when no map applies.
std::optional<std::pair<Mapping, QString>> findWindows(const QString &path)
{
    QMutexLocker lock(&mutex());
    loadLocked(state());
    for (const Mapping &m : state().maps) {
        const QString &p = m.windowsPrefix;
        if (path.size() < p.size() || !Vb::TextStartsWith(path, p))
            continue;
        if (path.size() == p.size() || path.at(p.size()) == u'\\' || path.at(p.size()) == u'/'
            || p.endsWith(u'\\'))
            return std::make_pair(m, path.mid(p.size()));
    }
    return std::nullopt;
}

// A hash of a folded name, over its UTF-16 units (FNV-1a).
constexpr quint64 kHashStart = 0xcbf29ce484222325ull;
constexpr quint64 kHashStep = 0x100000001b3ull;

quint64 foldedHash(const QString &folded)
{
    quint64 h = kHashStart;
    for (QChar c : folded)
        h = (h ^ c.unicode()) * kHashStep;
    return h;
}

// The folded hash of a native name. An ASCII name folds byte by byte and is hashed without
// being decoded; any other name is decoded and folded into *folded.
quint64 entryHash(const char *n, QString *folded, bool &ascii)
{
    quint64 h = kHashStart;
    ascii = true;
    for (const char *p = n; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c >= 0x80) {
            ascii = false;
            break;
        }
        h = (h ^ ((c >= 'A' && c <= 'Z') ? c + 32 : c)) * kHashStep;
    }
    if (ascii)
        return h;
    *folded = Vb::FoldCase(QFile::decodeName(n));
    return foldedHash(*folded);
}

bool asciiFoldedEquals(const char *n, const QString &folded)
{
    qsizetype i = 0;
    for (; n[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(n[i]);
        if (i >= folded.size() || folded.at(i).unicode() != ((c >= 'A' && c <= 'Z') ? c + 32 : c))
            return false;
    }
    return i == folded.size();
}

// Reads a folder for the entry whose folded name is folded (of names that differ in case only,
// the least one stands for them all); *hashes, when given, receives every entry's folded hash.
// Returns false when the folder cannot be read.
bool readCaseless(const QByteArray &native, const QString &folded, quint64 hash, QString &found,
                  std::vector<quint64> *hashes)
{
    DIR *d = ::opendir(native.constData());
    if (!d)
        return false;
    QString entryFolded;
    while (const dirent *e = ::readdir(d)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        bool ascii = true;
        const quint64 h = entryHash(n, &entryFolded, ascii);
        if (hashes)
            hashes->push_back(h);
        if (h != hash || !(ascii ? asciiFoldedEquals(n, folded) : entryFolded == folded))
            continue;
        const QString entry = QFile::decodeName(n);
        if (found.isEmpty() || entry < found)
            found = entry;
    }
    ::closedir(d);
    return true;
}

// The folded hashes of one large folder's names, read while the folder was as its inode and
// modification time say: a name whose hash is missing is not in the folder.
struct FoldedFolder {
    QString dir;
    dev_t dev = 0;
    ino_t ino = 0;
    timespec mtime{};
    std::vector<quint64> hashes;  // sorted
};

// Finds the entry of dir whose name equals name without regard to case. The names of a large
// folder are kept as hashes while it is unchanged, so looking up names a folder of many entries
// lacks does not read it again for every name; only a name found there reads it again.
QString findCaseless(const QString &dir, const QString &name)
{
    const QString folder = dir.isEmpty() ? QStringLiteral("/") : dir;
    const QByteArray native = QFile::encodeName(folder);
    struct stat st;
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return {};
    const QString folded = Vb::FoldCase(name);
    const quint64 hash = foldedHash(folded);
    static QMutex cacheMutex;
    static std::vector<FoldedFolder> cache;  // newest last
    constexpr size_t kCached = 4;
    constexpr size_t kLarge = 512;
    QString found;
    {
        QMutexLocker lock(&cacheMutex);
        for (const FoldedFolder &f : cache)
            if (f.dir == folder && f.dev == st.st_dev && f.ino == st.st_ino && f.mtime.tv_sec == st.st_mtim.tv_sec &&
                f.mtime.tv_nsec == st.st_mtim.tv_nsec) {
                if (!std::binary_search(f.hashes.begin(), f.hashes.end(), hash))
                    return {};
                lock.unlock();
                readCaseless(native, folded, hash, found, nullptr);
                return found;
            }
    }
    // File times tick coarsely: a folder changed within the last moments may change again
    // without a new time, so such a folder is read but not kept.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const double age = double(now.tv_sec - st.st_mtim.tv_sec) + double(now.tv_nsec - st.st_mtim.tv_nsec) / 1e9;
    const bool settled = age > 0.2;
    FoldedFolder read;
    if (!readCaseless(native, folded, hash, found, settled ? &read.hashes : nullptr))
        return {};
    if (read.hashes.size() >= kLarge) {
        std::sort(read.hashes.begin(), read.hashes.end());
        read.dir = folder;
        read.dev = st.st_dev;
        read.ino = st.st_ino;
        read.mtime = st.st_mtim;
        QMutexLocker lock(&cacheMutex);
        cache.erase(std::remove_if(cache.begin(), cache.end(), [&](const FoldedFolder &f) { return f.dir == folder; }),
                    cache.end());
        if (cache.size() >= kCached)
            cache.erase(cache.begin());
        cache.push_back(std::move(read));
    }
    return found;
}

} // namespace

QString nameToNative(const QString &windowsName)
{
    QString out = windowsName;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= kPrivateBase && u < kPrivateBase + 128 && notWindowsChar(u - kPrivateBase))
            c = QChar(char16_t(u - kPrivateBase));
    }
    return out;
}

QString nameFromNative(const QString &nativeName)
{
    QString out = nativeName;
    for (QChar &c : out) {
        if (notWindowsChar(c.unicode()))
            c = QChar(char16_t(kPrivateBase + c.unicode()));
    }
    return out;
}

QString nativeConfigHome()
{
    return QDir::cleanPath(envOr("XDG_CONFIG_HOME", nativeHome() + QStringLiteral("/.config")));
}

QString nativeDataHome()
{
    return QDir::cleanPath(envOr("XDG_DATA_HOME", nativeHome() + QStringLiteral("/.local/share")));
}

namespace {

QStringList folderList(const char *variable, const QString &fallback)
{
    QStringList out;
    for (const QString &d : envOr(variable, fallback).split(u':', Qt::SkipEmptyParts))
        out << QDir::cleanPath(d);
    return out;
}

} // namespace

QStringList nativeConfigDirs()
{
    return folderList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
}

QStringList nativeDataDirs()
{
    return folderList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
}

std::string platformFolderKey()
{
    const char *home = ::getenv("HOME");
    const char *config = ::getenv("XDG_CONFIG_HOME");
    return std::string(home ? home : "") + '\0' + (config ? config : "");
}

QString platformFolder()
{
    return nativeConfigHome() + QStringLiteral("/TovrelPlatform");
}

QString profileFolder()
{
    return fromNative(nativeHome());
}

QList<Mapping> mappings()
{
    QMutexLocker lock(&mutex());
    loadLocked(state());
    return state().maps;
}

void setMapping(const QString &windowsPrefix, const QString &nativePrefix)
{
    QMutexLocker lock(&mutex());
    State &s = state();
    loadLocked(s);
    s.maps.erase(std::remove_if(s.maps.begin(), s.maps.end(),
                                [&](const Mapping &m) { return Vb::TextEquals(m.windowsPrefix, windowsPrefix); }),
                 s.maps.end());
    s.maps.append({windowsPrefix, nativePrefix});
    sortMaps(s.maps);
    storeLocked(s);
    g_mapGeneration.fetch_add(1, std::memory_order_relaxed);
}

void reset()
{
    QMutexLocker lock(&mutex());
    state() = State{};
    g_mapGeneration.fetch_add(1, std::memory_order_relaxed);
}

quint64 mapGeneration()
{
    return g_mapGeneration.load(std::memory_order_relaxed);
}

namespace {

// Both separators of a Windows path, compiled once.
const QRegularExpression &separators()
{
    static const QRegularExpression re(QStringLiteral("[\\\\/]"));
    return re;
}

} // namespace

QString toNative(const QString &windowsPath)
{
    if (windowsPath.isEmpty())
        return {};
    const auto found = findWindows(windowsPath);
    QStringList parts;
    QString base;
    if (found) {
        base = found->first.nativePrefix;
        parts = found->second.split(separators(), Qt::SkipEmptyParts);
    } else {
        // A relative path (or an unmapped drive/UNC name): separators swapped, names mapped.
        QStringList raw = windowsPath.split(separators());
        QString out;
        for (int i = 0; i < raw.size(); ++i) {
            if (i)
                out += u'/';
            out += nameToNative(raw.at(i));
        }
        return out;
    }
    QString path = QDir::cleanPath(base);
    if (parts.isEmpty())
        return path;
    QString exact = path;
    for (const QString &p : parts)
        exact += (exact.endsWith(u'/') ? QString() : QStringLiteral("/")) + nameToNative(p);
    if (QFileInfo::exists(exact))
        return exact;
    // Most paths that are not there lack only their last name: when its folder is there as
    // written, only that name is looked for in another letter case.
    const bool plain = std::none_of(parts.cbegin(), parts.cend(), [](const QString &p) { return p == u"." || p == u".."; });
    if (plain) {
        const QString last = nameToNative(parts.last());
        const QString folder = parts.size() == 1 ? path : exact.left(exact.size() - last.size() - 1);
        if (QFileInfo::exists(folder)) {
            const QString other = findCaseless(folder, last);
            return folder + (folder.endsWith(u'/') ? QString() : QStringLiteral("/")) + (other.isEmpty() ? last : other);
        }
    }
    // Resolve component by component, finding names in another letter case.
    bool missing = false;
    for (const QString &p : parts) {
        const QString name = nameToNative(p);
        const QString sep = path.endsWith(u'/') ? QString() : QStringLiteral("/");
        if (!missing && name != u"." && name != u"..") {
            const QString direct = path + sep + name;
            if (QFileInfo::exists(direct)) {
                path = direct;
                continue;
            }
            const QString other = findCaseless(path, name);
            if (!other.isEmpty()) {
                path += sep + other;
                continue;
            }
            missing = true;
        }
        path += sep + name;
    }
    return path;
}

QString fromNative(const QString &nativePath)
{
    if (nativePath.isEmpty())
        return {};
    if (!nativePath.startsWith(u'/')) {
        QStringList parts = nativePath.split(u'/');
        for (QString &p : parts)
            p = nameFromNative(p);
        return parts.join(u'\\');
    }
    const QString clean = QDir::cleanPath(nativePath);
    QMutexLocker lock(&mutex());
    loadLocked(state());
    // The longest native prefix wins.
    const Mapping *best = nullptr;
    for (const Mapping &m : state().maps) {
        const QString np = QDir::cleanPath(m.nativePrefix);
        const bool under = clean == np || np == u"/" || clean.startsWith(np + u'/');
        if (under && (!best || np.size() > QDir::cleanPath(best->nativePrefix).size()))
            best = &m;
    }
    if (!best)
        return plainFromNative(clean);
    const QString np = QDir::cleanPath(best->nativePrefix);
    const QString rest = np == u"/" ? clean.mid(1) : clean.mid(np.size() + 1);
    QString out = best->windowsPrefix;
    const QStringList parts = rest.split(u'/', Qt::SkipEmptyParts);
    for (const QString &p : parts)
        out += (out.endsWith(u'\\') ? QString() : QStringLiteral("\\")) + nameFromNative(p);
    if (parts.isEmpty() && out.size() == 2 && out.at(1) == u':')
        out += u'\\';
    return out;
}

namespace {

QString normalised(QString p)
{
    p.replace(u'/', u'\\');
    if (p.endsWith(u'\\') && !(p.size() == 3 && p.at(1) == u':'))
        p.chop(1);
    return p;
}

} // namespace

bool samePath(const QString &a, const QString &b)
{
    return Vb::TextEquals(normalised(a), normalised(b));
}

bool isAtOrUnder(const QString &path, const QString &base)
{
    const QString p = normalised(path);
    QString b = normalised(base);
    if (b.isEmpty())
        return false;
    if (Vb::TextEquals(p, b))
        return true;
    if (!b.endsWith(u'\\'))
        b += u'\\';
    return Vb::TextStartsWith(p, b);
}

} // namespace WinPath
