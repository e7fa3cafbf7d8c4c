#include "Tovrel/panels/PanelListing.h"

#include "Platform/Core/ProgramEnd.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cQuenta.h"

#include <QDirIterator>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

namespace PanelListing {

namespace {

constexpr const char *kAttrName = "user.tovrel.attrib";

QString slash(const QString &folder)
{
    return cQuenta::instance().PathAndSlash(folder);
}

bool isFolder(const QString &winPath)
{
    return !winPath.isEmpty() && QFileInfo(WinPath::toNative(winPath)).isDir();
}

// The stored attribute bits of an entry, -1 when it carries none.
int storedBits(const char *path)
{
    char buf[16];
    const ssize_t n = ::getxattr(path, kAttrName, buf, sizeof buf - 1);
    if (n <= 0)
        return -1;
    int v = 0;
    bool digit = false;
    for (ssize_t i = 0; i < n; ++i) {
        if (buf[i] >= '0' && buf[i] <= '9') {
            v = v * 10 + (buf[i] - '0');
            digit = true;
        } else if (buf[i] != ' ' && buf[i] != '\n') {
            return -1;
        }
    }
    return digit ? (v & Files::kStoredBits) : -1;
}

// The attribute bits of an entry: the stored ones, else those of a plain folder or file, with
// Hidden for a name that starts with a dot.
int entryBits(const char *path, bool folder)
{
    int bits = storedBits(path);
    if (bits < 0)
        bits = folder ? 0 : Files::vbArchive;
    const char *name = std::strrchr(path, '/');
    if ((name ? name[1] : path[0]) == '.')
        bits |= Files::vbHidden;
    return bits;
}

struct LaterBits {
    size_t entry;
    qsizetype name;
};

// The bits of the entries of a folder (path: the folder with its "/") named in names; a large
// folder is read on several threads, each reading the attributes of its own share of entries.
void readStoredBits(const QByteArray &folder, const QByteArray &names, const std::vector<LaterBits> &later,
                    std::vector<DirEntry> &entries)
{
    constexpr size_t kPerThread = 8192;
    const auto read = [&](size_t from, size_t to) {
        QByteArray path = folder;
        for (size_t i = from; i < to; ++i) {
            path.truncate(folder.size());
            path.append(names.constData() + later[i].name);
            DirEntry &e = entries[later[i].entry];
            e.attributes = entryBits(path.constData(), e.folder);
        }
    };
    const size_t threads = std::clamp<size_t>(later.size() / kPerThread, 1, size_t(std::clamp(QThread::idealThreadCount(), 1, 8)));
    const size_t step = (later.size() + threads - 1) / threads;
    std::vector<std::thread> workers;
    for (size_t from = step; from < later.size(); from += step)
        workers.emplace_back(read, from, std::min(later.size(), from + step));
    read(0, std::min(later.size(), step));
    for (std::thread &w : workers)
        w.join();
}

PanelRow simpleRow(const QString &kind, const QString &text)
{
    PanelRow r;
    r.kind = kind;
    r.text = text;
    return r;
}

// The system's default date-and-time text of a file time to the second: the date alone at
// midnight.
QString dateText(const QDateTime &t)
{
    const QTime time = t.time();
    return Vb::FormatDate(t.date(), QTime(time.hour(), time.minute(), time.second()), QStringLiteral("General Date"));
}

// Texts that many rows have alike share one string (a copied or unpacked tree has few distinct
// times and sizes); the first kKept distinct values are kept, later ones are made per row.
template <typename Key>
class SharedTexts {
public:
    template <typename Make>
    QString at(Key key, Make make)
    {
        const auto known = m_texts.constFind(key);
        if (known != m_texts.constEnd())
            return *known;
        QString text = make();
        if (m_texts.size() < kKept)
            m_texts.insert(key, text);
        return text;
    }

private:
    static constexpr qsizetype kKept = 4096;
    QHash<Key, QString> m_texts;
};

// file_name and Ext_file of the common library: the text before and after the last ".".
void splitName(QString name, QString &text, QString &extension)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        extension.clear();
    } else {
        extension = name.mid(dot + 1);
        name.truncate(dot);
    }
    text = std::move(name);
}

bool validMask(const QString &mask)
{
    for (QChar c : mask)
        if (c == u'<' || c == u'>' || c == u'|' || c == u'"')
            return false;
    return true;
}

qint64 folderBytes(const QString &native)
{
    qint64 total = 0;
    QDirIterator it(native, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        total += it.fileInfo().size();
    }
    return total;
}

} // namespace

QDateTime LocalTimes::at(qint64 secs)
{
    const qint64 hour = secs >= 0 ? secs / 3600 : -((-secs + 3599) / 3600);
    auto it = m_offsets.constFind(hour);
    if (it == m_offsets.constEnd()) {
        const int first = QDateTime::fromSecsSinceEpoch(hour * 3600).offsetFromUtc();
        const int last = QDateTime::fromSecsSinceEpoch(hour * 3600 + 3599).offsetFromUtc();
        it = m_offsets.insert(hour, first == last ? first : kChanging);
    }
    if (*it == kChanging)
        return QDateTime::fromSecsSinceEpoch(secs);
    return QDateTime::fromSecsSinceEpoch(secs, Qt::OffsetFromUTC, *it);
}

FolderScan ScanFolder(const QString &winFolder, const std::function<void(const FolderScan &)> &prefix,
                      size_t prefixCount)
{
    FolderScan scan;
    scan.folder = winFolder;
    if (winFolder.isEmpty())
        return scan;
    QString native = WinPath::toNative(winFolder);
    QByteArray path = QFile::encodeName(native);
    DIR *d = ::opendir(path.constData());
    if (!d) {
        scan.error = errno;
        return scan;
    }
    scan.exists = true;
    if (!path.endsWith('/'))
        path += '/';
    const qsizetype base = path.size();
    const int dfd = ::dirfd(d);
    QByteArray names;                  // the names whose bits come later, each with its 0
    std::vector<LaterBits> later;      // their entries and places in names
    while (const dirent *e = ::readdir(d)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        bool folder = e->d_type == DT_DIR;
        if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
            struct stat st;
            if (::fstatat(dfd, n, &st, 0) != 0)
                continue;  // a dangling link is no entry the panels can show
            folder = S_ISDIR(st.st_mode);
        }
        // The entries before the first rows get their stored bits at once; the later ones
        // after the read, together.
        const bool now = prefix && scan.entries.size() < prefixCount;
        int bits = 0;
        if (now) {
            path.truncate(base);
            path.append(n);
            bits = entryBits(path.constData(), folder);
        } else {
            later.push_back({scan.entries.size(), names.size()});
            names.append(n, qsizetype(std::strlen(n)) + 1);
        }
        // Names are decoded here, not on the attributes' threads: strings made there would
        // come from those threads' heaps, and a large folder would peak higher.
        scan.entries.push_back({WinPath::nameFromNative(QFile::decodeName(n)), bits, folder});
        if (prefix && scan.entries.size() == prefixCount)
            prefix(scan);
        // The program's end stops a long read; the panel shows what was read.
        if ((scan.entries.size() & 1023) == 0 && ProgramEnd::stopping())
            break;
    }
    ::closedir(d);
    path.truncate(base);
    readStoredBits(path, names, later, scan.entries);
    // The entries stay while the rows are made: without the room the vector grew by.
    scan.entries.shrink_to_fit();
    return scan;
}

std::vector<const DirEntry *> MatchFiles(const FolderScan &scan, const QString &masks, bool withHidden)
{
    QStringList list;
    QString m = masks.isEmpty() ? QStringLiteral("*.*") : masks;
    ShellHelpers::SplitCommaList(m, list);
    std::vector<const DirEntry *> out;
    if (list.size() == 1)
        out.reserve(scan.entries.size());
    const int hiding = Files::vbHidden | Files::vbSystem;
    for (const QString &mask : list) {
        if (!validMask(mask))
            continue;
        const bool all = mask.isEmpty() || mask == u"*" || mask == u"*.*";
        for (const DirEntry &e : scan.entries) {
            if (e.folder || (!withHidden && (e.attributes & hiding)))
                continue;
            if (all || Vb::MaskMatch(e.name, mask))
                out.push_back(&e);
        }
    }
    return out;
}

void NavigationRows(const Request &request, const QString &path, std::vector<PanelRow> &rows)
{
    const bool topOfProjects = request.panel == 1 && request.Par_dir.isEmpty() && Vb::TextEquals(path, request.prj);
    if (!topOfProjects) {
        rows.push_back(simpleRow(Kind::Root, QStringLiteral(".")));
        rows.push_back(simpleRow(Kind::DirUp, QStringLiteral("..")));
    }
}

int FolderRows(const FolderScan &scan, bool showHidden, int altNumber, bool folderSize, bool tableView,
               const QSet<QString> *skipNames, std::vector<PanelRow> &rows,
               const std::function<void(int done, int max)> &progress)
{
    const QString base = slash(scan.folder);
    const QString native = WinPath::toNative(scan.folder);
    int added = 0;
    int max = 0;
    if (progress)
        for (const DirEntry &e : scan.entries)
            max += e.folder ? 1 : 0;
    qint64 shownPercent = -1;
    const auto advance = [&] {
        if (!progress)
            return;
        const qint64 percent = qint64(added) * 100 / max;
        if (percent != shownPercent) {
            shownPercent = percent;
            progress(added, max);
        }
    };
    for (const DirEntry &e : scan.entries) {
        if (!e.folder)
            continue;
        const bool hidden = e.attributes & Files::vbHidden;
        if (hidden && !showHidden) {
            advance();
            continue;
        }
        if (skipNames && skipNames->contains(e.name.toCaseFolded()))
            continue;
        PanelRow r;
        r.kind = hidden ? Kind::CloseFoldHidden : Kind::CloseFold;
        r.text = e.name;
        r.toolTip = base + e.name;
        r.isFolder = true;
        const QFileInfo info(native + QLatin1Char('/') + WinPath::nameToNative(e.name));
        QDateTime created = info.birthTime();
        if (!created.isValid())
            created = info.lastModified();
        r.date = created;
        r.sub[Panels::ColDate] = dateText(created);
        QString attr;
        attr += (e.attributes & Files::vbArchive) ? u'a' : u' ';
        attr += (e.attributes & Files::vbReadOnly) ? u'r' : u' ';
        attr += hidden ? u'h' : u' ';
        attr += (e.attributes & Files::vbSystem) ? u's' : u' ';
        r.sub[Panels::ColAttr] = attr;
        if (folderSize && tableView) {
            r.size = folderBytes(info.filePath());
            r.sub[Panels::ColSize] = SizeText(r.size);
        }
        // Only an alternative folder's rows carry its number; the own folder's stay empty.
        if (altNumber > 0)
            r.sub[Panels::ColAlt] = QString::number(altNumber);
        rows.push_back(std::move(r));
        ++added;
        advance();
    }
    return added;
}

void ReportFolderError(int error)
{
    // A missing folder has no sub-folders to report.
    if (error == 0 || error == EACCES || error == EPERM || error == ENOENT || error == ENOTDIR)
        return;
    constexpr int errTooManyFiles = 67;
    const int number = error == EMFILE || error == ENFILE ? errTooManyFiles
                       : error == ENOMEM                  ? int(Vb::errOutOfMemory)
                       : error == EIO                     ? int(Vb::errDeviceIO)
                                                          : int(Vb::errPathFileAccess);
    Boxes::MsgBox(QStringLiteral("Ошибка №") + QString::number(number) + QStringLiteral(" в пп AddFolders \n") +
                  Vb::errorDescription(number));
}

bool isDatabaseSideFile(const QString &name)
{
    for (const char *tail : {".mdb-wal", ".mdb-shm", ".mdb-journal", "~.mdb"})
        if (name.endsWith(QLatin1String(tail), Qt::CaseInsensitive) && name.size() > qsizetype(qstrlen(tail)))
            return true;
    return false;
}

bool isProjectObjectFile(const QString &folder, const QString &name, const QString &projectsRoot)
{
    return !isDatabaseSideFile(name) || projectsRoot.isEmpty() || !Vb::TextEquals(slash(folder), slash(projectsRoot));
}

namespace {

// What the table view shows of a file beside its stored bits.
struct FileFacts {
    qint64 size = 0;
    qint64 mtime = 0;
    bool known = false;     // the file could be asked
    bool readOnly = false;  // it cannot be written
};

// The facts of names[from, to) (their folder open as dfd) into facts[0, to - from); a long
// run is asked on several threads, each asking its own share of names.
void askFiles(int dfd, const std::vector<const DirEntry *> &names, size_t from, size_t to, std::vector<FileFacts> &facts)
{
    constexpr size_t kPerThread = 2048;
    facts.assign(to - from, FileFacts());
    const auto ask = [&](size_t a, size_t b) {
        for (size_t i = a; i < b; ++i) {
            const QByteArray p = QFile::encodeName(WinPath::nameToNative(names[from + i]->name));
            struct stat st;
            if (::fstatat(dfd, p.constData(), &st, 0) != 0)
                continue;
            FileFacts &f = facts[i];
            f.known = true;
            f.size = qint64(st.st_size);
            f.mtime = qint64(st.st_mtim.tv_sec);
            f.readOnly = !(st.st_mode & S_IWUSR) || ::faccessat(dfd, p.constData(), W_OK, 0) != 0;
        }
    };
    const size_t count = to - from;
    const size_t threads = std::clamp<size_t>(count / kPerThread, 1, size_t(std::clamp(QThread::idealThreadCount(), 1, 8)));
    const size_t step = (count + threads - 1) / threads;
    std::vector<std::thread> workers;
    for (size_t a = step; a < count; a += step)
        workers.emplace_back(ask, a, std::min(count, a + step));
    ask(0, std::min(count, step));
    for (std::thread &w : workers)
        w.join();
}

} // namespace

namespace {

// The file rows of names; with owner (the entries the names point into, read for no other
// use), each name is moved into its row's text, so that a large folder does not hold every
// name twice while its rows are made.
int fileRows(const QString &folder, const std::vector<const DirEntry *> &names, std::vector<DirEntry> *owner,
             const Request &request, int altNumber, std::vector<PanelRow> &rows)
{
    const QString base = slash(folder);
    // In the projects root the database's side files are no rows.
    const bool projectsRoot = !request.prj.isEmpty() && Vb::TextEquals(slash(folder), slash(request.prj));
    const QString alt = QString::number(altNumber);
    const bool table = request.view == 3;
    const bool plainOther = !(request.showLarge && request.showSmall && request.largeIconOnly == 0);
    // The table view's stat and write test of each name start at the folder itself, not at
    // the root of its path.
    const int dfd = table ? ::open(QFile::encodeName(WinPath::toNative(folder)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC)
                          : -1;
    const auto closeFolder = qScopeGuard([dfd] {
        if (dfd >= 0)
            ::close(dfd);
    });
    const bool taken = bool(request.takeRows);
    rows.reserve(rows.size() + (taken ? std::min(names.size(), Request::kRowsTaken) : names.size()));
    // Texts that rows have alike are shared through caches, one set for each thread that makes rows.
    struct Made {
        LocalTimes times;
        QSet<QString> extensions;
        QHash<int, QString> attrTexts;
        SharedTexts<qint64> dateTexts, sizeTexts;
        std::vector<size_t> shortcuts;  // rows of ".url" files
    };
    const auto make = [&](size_t k, const FileFacts *f, Made &m, PanelRow &r) {
        const DirEntry *e = names[k];
        QString extension;
        if (owner) {
            QString name = std::move((*owner)[size_t(e - owner->data())].name);
            r.toolTip = base + name;
            splitName(std::move(name), r.text, extension);
        } else {
            splitName(e->name, r.text, extension);
            r.toolTip = base + e->name;
        }
        r.isFile = true;
        r.sub[Panels::ColAlt] = alt;
        // A shortcut is read afterwards, on the calling thread: one to an FTP place is a work.
        if (extension.compare(QLatin1String("url"), Qt::CaseInsensitive) == 0)
            m.shortcuts.push_back(size_t(&r - rows.data()));
        r.kind = (e->attributes & Files::vbHidden) ? Kind::AnyFileHidden : Kind::AnyFile;
        // The list the panel does not display carries the plain kind.
        if (plainOther)
            r.otherKind = Kind::AnyFile;
        // Rows of one extension share its text (a large folder holds few extensions).
        if (extension.isEmpty()) {
            r.sub[Panels::ColType] = kNoExtension;
        } else {
            auto known = m.extensions.constFind(extension);
            if (known == m.extensions.constEnd())
                known = m.extensions.insert(extension);
            r.sub[Panels::ColType] = *known;
        }
        if (f && f->known) {
            r.size = f->size;
            r.sub[Panels::ColSize] = m.sizeTexts.at(r.size, [&] { return SizeText(r.size); });
            r.date = m.times.at(f->mtime);
            r.sub[Panels::ColDate] = m.dateTexts.at(f->mtime, [&] { return dateText(r.date); });
            // The stored bits came with the folder's read; ReadOnly is the file's write access.
            int bits = e->attributes;
            if (f->readOnly)
                bits |= Files::vbReadOnly;
            auto letters = m.attrTexts.constFind(bits);
            if (letters == m.attrTexts.constEnd())
                letters = m.attrTexts.insert(bits, ShellHelpers::AttrLetters(bits));
            r.sub[Panels::ColAttr] = *letters;
        }
    };
    // The names go a block at a time: the table view asks the block's files, then the block's
    // rows are made a part at a time on several threads, each its own share of the part, into
    // rows (made here, on the calling thread: the rows outlive the threads). A part ends where
    // the rows are taken, so no more rows than are taken at once wait.
    constexpr size_t kBlock = 16384;
    constexpr size_t kPart = 16384;
    constexpr size_t kPerThread = 512;
    const size_t most = size_t(std::clamp(QThread::idealThreadCount(), 1, 8));
    std::vector<Made> made(std::min(most, std::max<size_t>(1, std::min(names.size(), kPart) / kPerThread)));
    std::vector<FileFacts> facts;
    int listed = 0;
    for (size_t block = 0; block < names.size(); block += kBlock) {
        const size_t blockEnd = std::min(names.size(), block + kBlock);
        if (dfd >= 0)
            askFiles(dfd, names, block, blockEnd, facts);
        for (size_t from = block, to; from < blockEnd; from = to) {
            // The program's end stops a long listing; the panel shows what was listed.
            if (ProgramEnd::stopping())
                return listed;
            to = std::min(blockEnd, from + (taken ? Request::kRowsTaken - std::min(rows.size(), Request::kRowsTaken - 1) : kPart));
            const size_t first = rows.size();
            rows.resize(first + (to - from));
            const size_t threads = std::clamp<size_t>((to - from) / kPerThread, 1, made.size());
            const size_t step = (to - from + threads - 1) / threads;
            bool skipped = false;
            const auto work = [&](size_t t) {
                Made &m = made[t];
                for (size_t k = from + t * step; k < std::min(to, from + (t + 1) * step); ++k) {
                    if (projectsRoot && isDatabaseSideFile(names[k]->name)) {
                        skipped = true;
                        continue;
                    }
                    make(k, dfd >= 0 ? &facts[k - block] : nullptr, m, rows[first + (k - from)]);
                }
            };
            std::vector<std::thread> workers;
            for (size_t t = 1; t < threads; ++t)
                workers.emplace_back(work, t);
            work(0);
            for (std::thread &w : workers)
                w.join();
            for (size_t t = 0; t < threads; ++t) {
                Made &m = made[t];
                for (const size_t i : m.shortcuts) {
                    PanelRow &r = rows[i];
                    if (!ReadUrlFile(r.toolTip).toLower().startsWith(QLatin1String("ftp://")))
                        continue;
                    r.kind = Kind::FtpFolder;
                    r.otherKind.clear();
                    r.tag = r.toolTip.mid(base.size());
                    r.sub[Panels::ColType] = QStringLiteral(" Рабочий каталог удалённый");
                }
                m.shortcuts.clear();
            }
            // The side files' places are no rows.
            if (skipped)
                rows.erase(std::remove_if(rows.begin() + qsizetype(first), rows.end(), [](const PanelRow &r) { return !r.isFile; }),
                           rows.end());
            listed += int(rows.size() - first);
            if (taken && rows.size() >= Request::kRowsTaken) {
                request.takeRows(rows, names.size() - to);
                rows.clear();
            }
        }
    }
    return listed;
}

} // namespace

int FileRows(const QString &folder, const std::vector<const DirEntry *> &names, const Request &request, int altNumber,
             std::vector<PanelRow> &rows)
{
    return fileRows(folder, names, nullptr, request, altNumber, rows);
}

int WorkRows(const WorkList &works, std::vector<PanelRow> &rows)
{
    int i = 0;
    for (const WorkEntry &w : works) {
        PanelRow r = simpleRow(Kind::Work, w.Name);
        r.toolTip = w.Path();
        r.tag = ++i;
        r.sub[Panels::ColType] = QStringLiteral(" Рабочий каталог");
        rows.push_back(std::move(r));
    }
    return i;
}

int RelativeRows(const QList<Relative> &relatives, std::vector<PanelRow> &rows)
{
    int i = 0;
    for (const Relative &rel : relatives) {
        PanelRow r = simpleRow(Kind::Relative, rel.Name);
        r.tag = ++i;
        r.sub[Panels::ColType] = QStringLiteral(" Родственный Проект");
        rows.push_back(std::move(r));
    }
    return i;
}

int PackageRows(const FolderScan &scan, std::vector<PanelRow> &rows)
{
    const QString base = slash(scan.folder);
    int added = 0;
    for (const DirEntry &e : scan.entries) {
        if (e.folder || !Vb::MaskMatch(e.name, QStringLiteral("package*.dat")))
            continue;
        QString title, comments;
        ReadPackageTitle(base + e.name, title, comments);
        if (title.isEmpty())
            continue;
        PanelRow r = simpleRow(Kind::Package, title);
        r.sub[Panels::ColType] = QStringLiteral(" Список Приложений для последовательного запуска");
        r.toolTip = comments;
        r.tag = e.name;
        rows.push_back(std::move(r));
        ++added;
    }
    return added;
}

int PlanRows(const FolderScan &scan, std::vector<PanelRow> &rows)
{
    const QString base = slash(scan.folder);
    int added = 0;
    for (const DirEntry &e : scan.entries) {
        if (e.folder || (e.attributes & Files::vbSystem) || !Vb::MaskMatch(e.name, QStringLiteral("subprj*.dat")))
            continue;
        QString title = ReadPlanTitle(base + e.name);
        if (title.isEmpty())
            title = QStringLiteral("План работы");
        PanelRow r = simpleRow(Kind::Plans, title);
        r.sub[Panels::ColType] = QStringLiteral(" Список задач");
        r.toolTip = e.name;
        r.tag = e.name;
        rows.push_back(std::move(r));
        ++added;
    }
    return added;
}

FileChoice ChooseFileTemplate(const Request &request, const QString &path, const QString &tmpl)
{
    if (request.ParDir.isEmpty())
        return {QStringLiteral("*.*"), false, tmpl};
    QString listed = path;
    if (listed.isEmpty())
        listed = ShellHelpers::FirstExistingFolder(request.altpathCol);
    const bool atRoot = slash(listed) == slash(request.RootDir);
    if (atRoot || request.filter.UseTemplateForSubfolders)
        return {tmpl, request.filter.ShowHidden, tmpl};
    return {QStringLiteral("*.*"), request.filter.ShowHidden, QStringLiteral("*.*")};
}

namespace {

// Where a listing starts: the place's content, the root of the view window (its mail rows
// follow) or a work that hides its folders (its files follow).
enum class Entry { Content, Mail, Files };

// The folders read for a listing, each once: the panel's own, then altPath (when given) and the
// collection, with their alternative-folder numbers.
struct Scans {
    FolderScan own;
    std::vector<FolderScan> alts;
    std::vector<int> altNumbers;
};

// The navigation rows of a place whose content is not shown.
void MissingForm(const Request &request, const QString &path, int panel, std::vector<PanelRow> &rows)
{
    NavigationRows(request, path, rows);
    if (panel == 1 && request.Par_dir.isEmpty())
        rows.push_back(simpleRow(Kind::PTree, QStringLiteral(". ..")));
}

// The kind of place listed. True when the listing ends there (a folder that is not there; a
// medium in the drive lists its root into L instead).
bool EnterPlace(const Request &request, int panel, int altCount, Listing &L, Entry &entry)
{
    const QString &path = L.path;
    std::vector<PanelRow> &rows = L.rows;
    if (path.isEmpty() && panel == 1) {
        L.place = Place::Root;
        PanelRow tree = simpleRow(Kind::PTree, QStringLiteral(". .."));
        tree.key = QStringLiteral("PTree");
        rows.push_back(tree);
        rows.push_back(simpleRow(Kind::Prj, RootFolderName(request.prj)));
        if (isFolder(request.arcPrj))
            rows.push_back(simpleRow(Kind::ArcPrj, RootFolderName(request.arcPrj)));
        entry = Entry::Mail;
        return false;
    }
    if (!request.ParDir.isEmpty() && !request.filter.ShowFolders) {
        L.place = Place::HiddenWork;
        MissingForm(request, path, panel, rows);
        entry = Entry::Files;
        return false;
    }
    if (isFolder(path) || !request.altPath.isEmpty() || altCount != 0)
        return false;
    const QString drive = path.left(2);
    const int type = path.size() < 2 ? 0 : request.driveType ? request.driveType(drive + u'\\')
                                                            : Fso::GetDriveType(drive + u'\\');
    if (type == 2 && isFolder(drive + u'\\') && !Vb::TextEquals(drive, path)) {
        // A medium in the drive: its root instead.
        Request atRoot = request;
        atRoot.path = drive;
        L = List(atRoot);
        L.driveRoot = true;
        return true;
    }
    L.place = Place::Missing;
    if (type == 2) {
        MissingForm(request, path, panel, rows);
        if (request.notReady)
            request.notReady(rows);
        Boxes::MsgBox(QStringLiteral("Устройство ") + drive +
                      QStringLiteral(" не готово. Вставьте сменный диск и повторите операцию"));
        return true;
    }
    Boxes::MsgBox(QStringLiteral("Папка ") + path + QStringLiteral(" Не найдена"), Boxes::vbCritical);
    if (path.size() >= 2)
        MissingForm(request, path, panel, rows);
    return true;
}

// Every folder of the listing read; the first files go out through firstFiles while the own
// folder is read on, when given.
Scans ScanAll(const Request &request, const QString &path, const QStringList &altFolders,
              const std::function<void(const FolderScan &)> &firstFiles)
{
    Scans s;
    if (firstFiles)
        s.own = ScanFolder(path, firstFiles, size_t(std::max(1, request.firstRowsCount)));
    else
        s.own = ScanFolder(path);
    if (!request.altPath.isEmpty()) {
        s.alts.push_back(ScanFolder(request.altPath));
        s.altNumbers.push_back(1);
    }
    for (int i = 0; i < altFolders.size(); ++i) {
        s.alts.push_back(ScanFolder(altFolders.at(i)));
        s.altNumbers.push_back(i + 1);
    }
    return s;
}

// Sub-folders; a folder of an alternative folder only when the own one lacks it, and only when no
// alternative folder listed before it has it.
void SubFolderRows(const Request &request, const Scans &scans, Listing &L)
{
    const auto folderProgress = [&](int done, int max) {
        if (request.progress)
            request.progress(QString(), done, max);
    };
    const bool showHidden = request.filter.ShowHidden;
    ReportFolderError(scans.own.error);
    L.folderCount += FolderRows(scans.own, showHidden, 0, request.folderSize, request.view == 3, nullptr, L.rows,
                                folderProgress);
    QSet<QString> ownNames;
    for (const DirEntry &e : scans.own.entries)
        if (e.folder)
            ownNames.insert(e.name.toCaseFolded());
    for (size_t i = 0; i < scans.alts.size(); ++i) {
        ReportFolderError(scans.alts[i].error);
        L.folderCount += FolderRows(scans.alts[i], showHidden, scans.altNumbers[i], request.folderSize,
                                    request.view == 3, &ownNames, L.rows, folderProgress);
        for (const DirEntry &e : scans.alts[i].entries)
            if (e.folder)
                ownNames.insert(e.name.toCaseFolded());
    }
}

// The works of the folder's works list, with their progress.
void WorksOfFolder(const Request &request, const FolderScan &own, const QString &path, Listing &L)
{
    L.Iw0 = int(L.rows.size());
    L.worksListed = true;
    // The folder's read tells whether it has its works list, in any letter case.
    bool worksFile = !own.exists && QFileInfo::exists(WinPath::toNative(Works::fileOf(path)));
    for (const DirEntry &e : own.entries)
        if (e.name.size() == Works::kFileName.size() && Vb::FoldCase(e.name) == Works::kFileName) {
            worksFile = true;
            break;
        }
    if (!worksFile)
        return;
    Works::Works_read(path, L.works);
    L.workCount = WorkRows(L.works, L.rows);
    const int n = int(L.works.size());
    if (request.progress && n > 0) {
        request.progress(QStringLiteral("Рабочие каталоги"), 0, n);
        qint64 shownPercent = 0;
        for (int i = 1; i <= n; ++i)
            if (qint64(i) * 100 / n != shownPercent || i == n) {
                shownPercent = qint64(i) * 100 / n;
                request.progress(QString(), i, n);
            }
    }
    if (request.progressEnd)
        request.progressEnd();
}

// The relatives of the folder's links file.
void RelativesOfFolder(const FolderScan &own, const QString &path, Listing &L)
{
    Relatives r;
    // The folder's read tells whether it has its links file, in any letter case.
    bool linksFile = !own.exists;
    static const QString linksName = Vb::FoldCase(QString::fromLatin1(Relatives::FileName));
    for (size_t i = 0; i < own.entries.size() && !linksFile; ++i) {
        const QString &name = own.entries[i].name;
        linksFile = name.size() == linksName.size() && Vb::FoldCase(name) == linksName;
    }
    if (linksFile)
        r.Read(path);
    for (qint32 i = 1; i <= r.ListCount(); ++i)
        L.relatives.append(r.Listitems(i));
    L.relativesListed = true;
    RelativeRows(L.relatives, L.rows);
}

// The place's own content before its files: navigation rows, sub-folders, works, relatives,
// packages and plans. True when the rows skip on to the files.
bool ContentRows(const Request &request, int panel, const Scans &scans, Listing &L)
{
    const panelFiltr &f = request.filter;
    const QString &path = L.path;
    // 1. Navigation rows.
    if (panel == 1 && request.Par_dir.isEmpty())
        L.rows.push_back(simpleRow(Kind::PTree, QStringLiteral(". ..")));
    NavigationRows(request, path, L.rows);
    // 2. Sub-folders.
    if (f.ShowFolders)
        SubFolderRows(request, scans, L);
    if (request.progressEnd)
        request.progressEnd();
    // 3. Works.
    if (f.ShowWorks) {
        if (!request.ParDir.isEmpty() || panel != 1)
            return true;
        WorksOfFolder(request, scans.own, path, L);
    }
    const bool projectPlace = panel == 1 && request.ParDir.isEmpty();
    // 4. Relatives.
    if (f.ShowRelatives && projectPlace)
        RelativesOfFolder(scans.own, path, L);
    // 5. Packages, 6. plans.
    if (f.ShowPackages && projectPlace)
        PackageRows(scans.own, L.rows);
    if (f.ShowPlans && panel == 1 && request.Par_dir.isEmpty())
        PlanRows(scans.own, L.rows);
    return false;
}

// The files of every folder read that match the template.
void FileRowsOfAll(const Request &request, Scans &scans, Listing &L)
{
    L.startIndex = int(L.rows.size());
    const FileChoice choice = ChooseFileTemplate(request, L.path, L.tmpl);
    L.templateUsed = choice.templateUsed;
    // The scans serve nothing after their files: their names go into the rows, unless two
    // masks may name a file twice.
    const bool oneMask = !choice.masks.contains(QLatin1Char(','));
    L.fileCount += fileRows(L.path, MatchFiles(scans.own, choice.masks, choice.withHidden),
                            oneMask ? &scans.own.entries : nullptr, request, 0, L.rows);
    for (size_t i = 0; i < scans.alts.size(); ++i)
        L.fileCount += fileRows(scans.alts[i].folder, MatchFiles(scans.alts[i], choice.masks, choice.withHidden),
                                oneMask ? &scans.alts[i].entries : nullptr, request, scans.altNumbers[i], L.rows);
}

} // namespace

Listing List(const Request &request)
{
    // The mail and address-book rows open each database once for the layout of their tables.
    const Dao::SchemaWatch watch;
    Listing L;
    L.path = request.path;
    if (L.path.endsWith(QLatin1Char('\\')))
        L.path.chop(1);
    L.tmpl = request.tmpl.isEmpty() ? QStringLiteral("*.*") : request.tmpl;
    const QString &path = L.path;
    const int panel = request.panel == 0 ? 1 : request.panel;
    const int altCount = ShellHelpers::CollectionCount(request.altpathCol);
    const QStringList altFolders = request.altpathCol.value_or(QStringList{});
    const panelFiltr &f = request.filter;
    std::vector<PanelRow> &rows = L.rows;

    Entry entry = Entry::Content;
    if (EnterPlace(request, panel, altCount, L, entry))
        return L;

    Scans scans;
    // The first rows to show: the files of the first entries read, while the folder is read on.
    bool firstSent = false;
    const bool filesShown = f.ShowFiles && (!path.isEmpty() || panel != 1);
    auto firstFiles = [&](const FolderScan &part) {
        Request plain = request;
        plain.firstRows = nullptr;
        plain.takeRows = nullptr;
        const FileChoice choice = ChooseFileTemplate(request, path, L.tmpl);
        std::vector<PanelRow> first;
        FileRows(path, MatchFiles(part, choice.masks, choice.withHidden), plain, 0, first);
        firstSent = true;
        request.firstRows(first, true);
    };
    if (entry != Entry::Mail)
        scans = ScanAll(request, path, altFolders,
                        request.firstRows && filesShown ? std::function<void(const FolderScan &)>(firstFiles)
                                                        : std::function<void(const FolderScan &)>());
    for (const DirEntry &e : scans.own.entries)
        if (!e.folder && e.name.size() == 11 && Vb::FoldCase(e.name) == u"desktop.ini"
            && (L.desktopIni.isEmpty() || e.name < L.desktopIni))
            L.desktopIni = e.name;
    // Asked to end while reading: what was read is all there is.
    if (ProgramEnd::stopping())
        return L;

    bool skipToFiles = entry == Entry::Files;
    if (entry == Entry::Content)
        skipToFiles = ContentRows(request, panel, scans, L);
    if (!skipToFiles) {
        // 7.-10. Mail packs, letters, address-book objects.
        if (f.ShowMailPacks && request.mailPacks)
            request.mailPacks(path, rows);
        if (f.ShowMailFolders && request.mailLetters)
            request.mailLetters(path, rows);
        if ((f.ShowUsers || f.ShowOrgs) && request.addressBook)
            request.addressBook(path, rows);
    }
    // 11. Files.
    if (filesShown)
        FileRowsOfAll(request, scans, L);
    if (request.firstRows && !firstSent)
        request.firstRows(rows, false);
    return L;
}

void ReadPackageTitle(const QString &file, QString &title, QString &comments)
{
    title.clear();
    comments.clear();
    QFile f(WinPath::toNative(file));
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray b = f.read(1 << 16);
    if (b.size() < 8 || !b.startsWith("SPKG") || b[4] != 1 || b[5] != 0 || b[6] != 0 || b[7] != 0)
        return;
    qsizetype pos = 8;
    auto text = [&](QString &out) {
        const qsizetype end = b.indexOf('\0', pos);
        if (end < 0)
            return false;
        out = CodePage::fromAnsi(b.mid(pos, end - pos));
        pos = end + 1;
        return true;
    };
    auto twelve = [&] { return pos < b.size() && b[pos++] == 12; };
    QString t;
    if (!text(t))
        return;
    title = t;
    if (twelve() && text(t))
        comments = t;
}

QString ReadPlanTitle(const QString &file)
{
    QFile f(WinPath::toNative(file));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.read(1 << 20);
    if (b.size() < 26 || !b.startsWith("SPRJ"))
        return {};
    qsizetype pos = 4;
    auto i32 = [&](qint32 &v) {
        if (pos + 4 > b.size())
            return false;
        v = qFromLittleEndian<qint32>(b.constData() + pos);
        pos += 4;
        return true;
    };
    qint32 version = 0, w = 0, h = 0, c = 0, skip = 0, col = 0, row = 0;
    if (!i32(version) || pos + 2 > b.size())
        return {};
    const qint16 titleField = qFromLittleEndian<qint16>(b.constData() + pos);
    pos += 2;
    if (version <= 1 || titleField == 0)
        return {};
    if (!i32(w) || !i32(h) || !i32(c) || !i32(skip) || skip < 0 || skip > b.size() - pos)
        return {};
    pos += skip;
    if (!i32(col) || !i32(row) || pos + 2 > b.size())
        return {};
    const qint16 length = qFromLittleEndian<qint16>(b.constData() + pos);
    pos += 2;
    if (length < 0 || length > b.size() - pos)
        return {};
    return CodePage::fromAnsi(b.mid(pos, length));
}

QString ReadUrlFile(const QString &file)
{
    return Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), kUrlReadError, file);
}

QString SizeText(qint64 bytes)
{
    return Vb::FormatNumber(double(bytes), QStringLiteral("#,##0"));
}

QString RootFolderName(const QString &root)
{
    QString r = root;
    while (r.endsWith(QLatin1Char('\\')))
        r.chop(1);
    return r.mid(r.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace PanelListing
