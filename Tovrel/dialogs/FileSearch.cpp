/*
 * Walks a folder tree depth first and reports each file, folder, work, relative, plan and package
 * whose name fits one wildcard pattern. run() resets the state and calls Find(), which prepares
 * the mask and the native path for the recursive findIn(). That lists one folder in a single pass,
 * tests its entries, then descends into its subfolders. Hits and status texts leave through the
 * callbacks. Event handlers run inside the loop, so stop() can be called during a run;
 * m_stopSearch carries the request and m_searching tells whether a run is alive.
 */
#include "Tovrel/dialogs/FileSearch.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/Fso.h"
#include "Platform/Settings/CodePage.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/projects/PackageFile.h"

#include <QFile>
#include <QtEndian>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>
#include <vector>

namespace Dialogs {

namespace {

// goOn() leaves the folder without a question for an error with this number.
constexpr int errPermissionDenied = 70;

// Gives at most limit bytes from the start of the file, and an empty array when it cannot be
// opened, so callers need only check the content.
QByteArray readHead(const QString &windowsFile, qint64 limit)
{
    QFile f(WinPath::toNative(windowsFile));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(limit);
}

} // namespace

// Every reader and the options source get a default here, because findIn() calls them without
// testing. The default options search for all kinds. onHit and onStatus stay empty and are tested
// before each call.
FileSearch::FileSearch()
    : options([] { return FindOptions{}; }),
      readWorkNames(&FileSearch::worksOf),
      readRelativeNames(&FileSearch::relativesOf),
      readPlanTitle(&FileSearch::planTitle),
      readPackageName(&FileSearch::packageName)
{
}

QStringList FileSearch::worksOf(const QString &folder)
{
    // The works list's own reader: the names its lines give, in order.
    WorkList works;
    Works::Works_read(folder, works);
    QStringList out;
    for (const WorkEntry &w : works)
        out << w.Name;
    return out;
}

QStringList FileSearch::relativesOf(const QString &folder)
{
    QStringList out;
    // The read is capped at 16 MiB, so a huge file cannot fill memory.
    const QByteArray bytes =
        readHead(cQuenta::instance().PathAndSlash(folder) + QStringLiteral("Relatives.dat"), 16 * 1024 * 1024);
    if (!bytes.startsWith("RLTV"))
        return out;
    QList<Relative> partial;
    const QList<Relative> links = Relatives::Decode(bytes, &partial);
    // When the decoder returns no links, the ones it put into partial are used, so a file that
    // decodes only in part can still give names.
    for (const Relative &r : (links.isEmpty() ? partial : links))
        out << r.Name;
    return out;
}

QString FileSearch::planTitle(const QString &file)
{
    // "SPRJ", int32 version, int16 title field size, four int32 (the row count R last), R
    // bytes, two int32, then the title as int16 length and bytes; only those bytes are read.
    QFile f(WinPath::toNative(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray head = f.read(26);
    if (head.size() < 26 || !head.startsWith("SPRJ"))
        return {};
    const qint32 version = qFromLittleEndian<qint32>(head.constData() + 4);
    const qint16 titleField = qFromLittleEndian<qint16>(head.constData() + 8);
    const qint32 rows = qFromLittleEndian<qint32>(head.constData() + 22);
    // The fixed part is 4 + 4 + 2 + 4 * 4 = 26 bytes, with the row count at offset 22. With R =
    // 100 the title length stands at 26 + 100 + 8 = 134 and the text at 136. The sum is made in 64
    // bits because R comes from the file and could overflow an int.
    if (version <= 1 || titleField == 0 || rows < 0 || !f.seek(26 + qint64(rows) + 8))
        return {};
    const QByteArray length = f.read(2);
    // A short read becomes -1 and so takes the same way out as a negative length in the file.
    const qint16 L = length.size() == 2 ? qFromLittleEndian<qint16>(length.constData()) : qint16(-1);
    if (L < 0)
        return {};
    const QByteArray title = f.read(L);
    // A title cut off by the end of the file counts as no title; a partial one is not returned.
    return title.size() == L ? CodePage::fromAnsi(title) : QString();
}

QString FileSearch::packageName(const QString &file)
{
    QString name;
    QString comments;
    int headerLength = 0;
    Pkg::ReadPackageHeader(file, name, comments, headerLength);
    return name;
}

void FileSearch::status(int panel, const QString &text)
{
    if (onStatus)
        onStatus(panel, text);
}

// Turns a stop request into the end of the run: shows the count, clears the folder panel and marks
// the run as over. True tells the caller to return at once. m_stopSearch stays set until the next
// run(), so the outer levels of the recursion stop at their own next check too.
bool FileSearch::stopCheck(qint32 HitCount)
{
    if (!m_stopSearch)
        return false;
    status(2, QStringLiteral("Прервано. Найдено ") + QString::number(HitCount));
    status(1, {});
    m_searching = false;
    return true;
}

// The count is raised and copied to m_hitCount before onHit runs, so a handler that reads
// HitCount() sees a number that includes this hit.
void FileSearch::hit(const FindHit &h, qint32 &HitCount)
{
    ++HitCount;
    m_hitCount = HitCount;
    if (onHit)
        onHit(h);
    status(2, QStringLiteral("Идёт поиск. Найдено ") + QString::number(HitCount));
}

void FileSearch::run(const QString &Template, const QString &Path)
{
    m_stopSearch = false;
    m_hitCount = 0;
    m_start = Path;
    status(2, QStringLiteral("Идёт поиск"));
    // Must be set before Find(), which returns at once when no run is alive.
    m_searching = true;
    m_sinceYield.invalidate();   // the first check lets the event loop run
    m_entriesSinceClock = 0;
    qint32 count = 0;
    Find(Template, Path, count);
    m_hitCount = count;
    // After a stop, the closing text has already been written by stopCheck() and must not be
    // overwritten.
    if (!m_stopSearch) {
        status(2, QStringLiteral("Завершено. Найдено ") + QString::number(count));
        status(1, {});
    }
    m_searching = false;
}

// Called for each file and each subfolder, it keeps the window responsive at little cost: 15 of 16
// calls only count. Handlers run inside DoEvents() and may call stop() or change the options,
// which is why callers check for a stop right after it.
void FileSearch::yieldSometimes()
{
    // The clock is read every few entries; the event loop runs once a slice has passed.
    constexpr int kEntriesPerClock = 16;
    constexpr qint64 kSliceMs = 15;
    if (++m_entriesSinceClock < kEntriesPerClock)
        return;
    m_entriesSinceClock = 0;
    if (m_sinceYield.isValid() && !m_sinceYield.hasExpired(kSliceMs))
        return;
    Vb::DoEvents();
    // Started after the events have run, so the time they took does not count towards the next
    // slice.
    m_sinceYield.start();
}

// Asks the user whether to go on after an error; Yes gives true. Permission errors give false
// without a message, so a tree with many closed folders does not raise a box for each.
bool FileSearch::goOn(const Vb::VbError &e, const QString &Path)
{
    if (e.number() == errPermissionDenied)
        return false;
    const int answer = Boxes::MsgBox(QStringLiteral("Ошибка № ") + QString::number(e.number())
                                         + QStringLiteral(" в пп frmFind.find") + u'\n' + e.description() + u'\n'
                                         + QStringLiteral("Продолжить поиск в папке ") + u'\n' + Path + u'\n'
                                         + QStringLiteral(" ?"),
                                     Boxes::vbYesNo | Boxes::vbCritical);
    return answer == Boxes::vbYes;
}

void FileSearch::Find(const QString &Template, const QString &Path, qint32 &HitCount)
{
    if (!m_searching)
        return;
    QString folder = Path;
    // A bare drive such as "C:" becomes "C:\" before the conversion, so that it names the root of
    // the drive. Path itself goes on unchanged, since findIn() adds the separator where it needs
    // one.
    if (folder.size() == 2 && folder.at(1) == u':')
        folder += u'\\';
    // The mask is lowered once here; names are lowered when they are compared as strings.
    findIn(NameMask::Mask(Template.toLower()), Path, QFile::encodeName(WinPath::toNative(folder)), HitCount);
}

namespace {

// One folder's listing: names as native bytes, files (everything but folders and links to
// folders) and subfolders (links to folders left out) in the order the file system gives.
struct Listing {
    struct Entry {
        // An offset into names and not a pointer, because the buffer may move while the listing
        // grows.
        qsizetype at;
        qsizetype size;
        bool ascii;   // plain ASCII that is its own Windows name
    };
    QByteArray names;
    std::vector<Entry> files;
    std::vector<Entry> dirs;
    bool hasWorks = false;
    bool hasRelatives = false;

    const char *name(const Entry &e) const { return names.constData() + e.at; }
    QString windowsName(const Entry &e) const
    {
        // fromRawData() does not copy the bytes, so the temporary array must not outlive names;
        // decodeName() makes the string from it at once.
        const QString n = QFile::decodeName(QByteArray::fromRawData(name(e), e.size));
        return e.ascii ? n : WinPath::nameFromNative(n);
    }
};

// True when the bytes can serve unchanged as the Windows name. A name with a control character, a
// byte above 0x7E or a character Windows forbids in names, such as ':' or '?', has to pass through
// WinPath::nameFromNative().
bool plainAscii(const char *n, size_t len)
{
    for (size_t i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(n[i]);
        if (c < 0x20 || c > 0x7E || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' || c == '>'
            || c == '|')
            return false;
    }
    return true;
}

// Only A to Z of n are folded, so lower must already be in lower case: "Work.LST" equals
// "work.lst".
bool asciiEqualsFolded(const char *n, size_t len, const char *lower)
{
    const size_t want = std::strlen(lower);
    if (len != want)
        return false;
    for (size_t i = 0; i < len; ++i) {
        const char c = n[i] >= 'A' && n[i] <= 'Z' ? char(n[i] + ('a' - 'A')) : n[i];
        if (c != lower[i])
            return false;
    }
    return true;
}

// A name that is not plain ASCII but folds to the given ASCII name (as the drive map finds a name
// in another letter case: "\u212A" folds to "k").
bool foldsTo(const char *n, size_t len, const char *lower)
{
    const size_t want = std::strlen(lower);
    // A cheap test on the byte length before decoding. In UTF-8 a UTF-16 unit takes at most three
    // bytes, and a name with a non-ASCII letter is longer in bytes than in characters. For
    // "work.lst" (8) only 9 to 24 bytes can fit; with the Kelvin sign as its k the name has 10.
    if (len <= want || len > 3 * want)
        return false;
    const QString name = QFile::decodeName(QByteArray::fromRawData(n, qsizetype(len)));
    return name.size() == qsizetype(want) && Vb::FoldCase(name) == QLatin1StringView(lower);
}

// "prefix*.dat" as Vb::MaskMatch takes it, for a plain ASCII name.
bool asciiDataFile(const char *n, size_t len, const char *prefix)
{
    const size_t p = std::strlen(prefix);
    // Prefix and ".dat" may not overlap, while "*" may stand for nothing: "subprj.dat" has 6 + 4 =
    // 10 bytes and passes.
    if (len < p + 4)
        return false;
    for (size_t i = 0; i < p; ++i)
        if ((n[i] >= 'A' && n[i] <= 'Z' ? char(n[i] + ('a' - 'A')) : n[i]) != prefix[i])
            return false;
    return asciiEqualsFolded(n + len - 4, 4, ".dat");
}

// Lists a folder; errno is set when it cannot be opened.
bool listFolder(const QByteArray &native, Listing &out)
{
    // O_DIRECTORY makes a path that is no folder fail with ENOTDIR, which findIn() looks for.
    // After fdopendir() the descriptor belongs to the stream, so closedir() closes it as well.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *d = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!d) {
        // Kept over close(), which may change errno before the caller reads it.
        const int e = errno;
        if (fd >= 0)
            ::close(fd);
        errno = e;
        return false;
    }
    while (const dirent *e = ::readdir(d)) {
        const char *n = e->d_name;
        // "." and ".." would send the recursion round in circles.
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        unsigned char type = e->d_type;
        struct stat st;
        // Some file systems do not give the type in the listing. The entry itself is then
        // examined, without following a link; one that has vanished meanwhile is left out.
        if (type == DT_UNKNOWN) {
            if (::fstatat(fd, n, &st, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        // Leaving out links to folders also keeps the walk from looping through a link to a
        // parent. A link whose target is missing fails fstatat() and stays among the files.
        if (type == DT_LNK && ::fstatat(fd, n, &st, 0) == 0 && S_ISDIR(st.st_mode))
            continue;   // a link to a folder is neither a file nor a folder to search
        const size_t len = std::strlen(n);
        const Listing::Entry entry{out.names.size(), qsizetype(len), plainAscii(n, len)};
        out.names.append(n, qsizetype(len));
        if (type == DT_DIR) {
            out.dirs.push_back(entry);
        } else {
            out.files.push_back(entry);
            auto is = [&](const char *lower) {
                return entry.ascii ? asciiEqualsFolded(n, len, lower) : foldsTo(n, len, lower);
            };
            out.hasWorks = out.hasWorks || is("work.lst");
            out.hasRelatives = out.hasRelatives || is("relatives.dat");
        }
    }
    ::closedir(d);
    return true;
}

} // namespace

// Path and native name the same folder, one as shown and compared, the other as opened. Hits come
// in the order files, works, relatives, plans, packages, then each subfolder followed by its own
// content.
void FileSearch::findIn(const NameMask::Mask &mask, const QString &Path, const QByteArray &native, qint32 &HitCount)
{
    if (!m_searching)
        return;
    cQuenta &q = cQuenta::instance();
    Listing list;
    if (!listFolder(native, list)) {
        const int e = errno;
        if (e == ENOENT || e == ENOTDIR) {
            m_searching = false;   // a vanished folder ends the run
            return;
        }
        if (stopCheck(HitCount))
            return;
        // Folders closed to the user are passed over silently.
        if (e != EACCES && e != EPERM)
            goOn(Vb::VbError(Vb::errPathFileAccess, QString::fromLocal8Bit(std::strerror(e))), Path);
        return;
    }
    if (stopCheck(HitCount))
        return;
    status(1, q.Rel_Path(Path, m_start));
    const QString base = q.PathAndSlash(Path);

    FindOptions opt = options();
    // Files.
    if (opt.files) {
        for (const Listing::Entry &e : list.files) {
            yieldSometimes();
            if (stopCheck(HitCount))
                return;
            // Plain ASCII names are tested on their bytes, which avoids making a string for each
            // file that does not match.
            const bool match = e.ascii ? mask.matchesAscii(list.name(e), size_t(e.size))
                                       : mask.matches(list.windowsName(e).toLower());
            if (match) {
                try {
                    const QString name = list.windowsName(e);
                    FindHit h;
                    h.kind = QStringLiteral("File");
                    h.name = q.file_name(name);
                    h.type = q.Ext_file(name);
                    h.path = base + name;
                    hit(h, HitCount);
                } catch (const Vb::VbError &err) {
                    if (!goOn(err, Path))
                        return;
                }
            }
            if (!m_searching)
                return;
        }
    }
    // Works and relatives: the folder's own files, read when the folder has them.
    auto listed = [&](const QString &kind, const QStringList &names) {
        // The tag counts all names in the list, not just the matching ones: if only the third work
        // matches, its tag is "3".
        for (int i = 0; i < names.size(); ++i) {
            if (stopCheck(HitCount))
                return false;
            if (mask.matches(names.at(i).toLower()))
                hit({kind, names.at(i), {}, Path, QString::number(i + 1)}, HitCount);
        }
        return true;
    };
    // The readers go in by address, so the tuples do not copy the function objects.
    for (const auto &[on, present, kind, reader] :
         {std::tuple{opt.works, list.hasWorks, QStringLiteral("Work"), &readWorkNames},
          std::tuple{opt.relatives, list.hasRelatives, QStringLiteral("Relative"), &readRelativeNames}}) {
        if (!on || !present)
            continue;
        try {
            if (!listed(kind, (*reader)(Path)))
                return;
        } catch (const Vb::VbError &err) {
            if (!goOn(err, Path))
                return;
        }
    }
    // Plans and packages: their files among the folder's files.
    for (const auto &[on, kind, prefix, pattern, reader] :
         {std::tuple{opt.plans, QStringLiteral("Plans"), "subprj", QStringLiteral("subprj*.dat"), &readPlanTitle},
          std::tuple{opt.packages, QStringLiteral("Package"), "package", QStringLiteral("package*.dat"), &readPackageName}}) {
        if (!on)
            continue;
        // One try covers all files of the kind. After an error answered with Yes the search goes
        // on with the next kind, not with the next file.
        try {
            for (const Listing::Entry &e : list.files) {
                // Only letters of the prefix can fold from other characters: ".dat" ends the name as bytes.
                if (e.ascii ? !asciiDataFile(list.name(e), size_t(e.size), prefix)
                            : (e.size < 4 || !asciiEqualsFolded(list.name(e) + e.size - 4, 4, ".dat")
                               || !Vb::MaskMatch(list.windowsName(e), pattern)))
                    continue;
                if (stopCheck(HitCount))
                    return;
                const QString name = list.windowsName(e);
                const QString title = (*reader)(base + name);
                if (mask.matches(title.toLower()))
                    hit({kind, title, {}, Path, name}, HitCount);
            }
        } catch (const Vb::VbError &err) {
            if (!goOn(err, Path))
                return;
        }
    }
    // Subfolders, always.
    QByteArray sub = native;
    if (!sub.endsWith('/'))
        sub += '/';
    // One buffer serves all subfolders: it is cut back to this length before each name is added.
    // For "/data" that is 6, giving "/data/a", then "/data/b". Using the listed bytes also opens
    // names that the Windows form would spell differently.
    const qsizetype subAt = sub.size();
    for (const Listing::Entry &e : list.dirs) {
        yieldSometimes();
        if (stopCheck(HitCount))
            return;
        // Read again because handlers run by yieldSometimes() may have changed the choice.
        opt = options();
        const QString name = list.windowsName(e);
        const QString subPath = base + name;
        const bool match = e.ascii ? mask.matchesAscii(list.name(e), size_t(e.size)) : mask.matches(name.toLower());
        // A folder is reported before its content, and it is entered whether or not its name
        // matches.
        if (opt.folders && match) {
            try {
                hit({QStringLiteral("CloseFold"), name, {}, subPath, {}}, HitCount);
            } catch (const Vb::VbError &err) {
                if (!goOn(err, Path))
                    return;
            }
        }
        sub.truncate(subAt);
        sub.append(list.name(e), e.size);
        findIn(mask, subPath, sub, HitCount);
    }
}

} // namespace Dialogs
