#include "Tovrel/finished/FinishedMove.h"
#include "Tovrel/finished/MovedPaths.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Platform/FileOperation/Trash.h"
#include "Platform/Files/FileAttributes.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/finished/DiskMove.h"
#include "Tovrel/finished/TreeCopy.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/panels/PanelCopy.h"
#include "Tovrel/panels/PanelMail.h"
#include "Tovrel/panels/PanelOpen.h"
#include "Tovrel/panels/PanelObjectRename.h"
#include "Tovrel/panels/Works.h"
#include "Platform/Jet/Dao.h"
#include "Tovrel/panels/PanelAddressBookHost.h"
#include "Tovrel/panels/PanelMailHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QMap>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include <cerrno>
#include <optional>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <stdio.h>

namespace Finished {

namespace {

// The threads that do a move's jobs beside the main thread (the journal's write, the databases'
// links, the trees' reads, the finish), kept waiting between moves so that a job starts without a
// thread made for it. A job never waits for another to end: when every thread is busy, one more
// is started. They end with the program; a child forked by it starts a pool of its own (the
// threads did not come along).
class Workers {
public:
    // Runs job on a thread of the pool; its result (or what it raised) in the future.
    template <typename Job>
    static std::future<std::invoke_result_t<Job>> run(Job job)
    {
        auto task = std::make_shared<std::packaged_task<std::invoke_result_t<Job>()>>(std::move(job));
        auto done = task->get_future();
        instance().post([task] { (*task)(); });
        return done;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    size_t m_waiting = 0;

    static Workers *&current()
    {
        static Workers *pool = nullptr;
        return pool;
    }
    static Workers &instance()
    {
        static std::once_flag made;
        std::call_once(made, [] {
            current() = new Workers;
            ::pthread_atfork(nullptr, nullptr, [] { current() = new Workers; });
        });
        return *current();
    }
    void post(std::function<void()> job)
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        // Each job queued has a thread waiting for it.
        if (m_jobs.size() > m_waiting)
            std::thread([this] { serve(); }).detach();
        else
            m_wake.notify_one();
    }
    void serve()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            ++m_waiting;
            m_wake.wait(lock, [this] { return !m_jobs.empty(); });
            --m_waiting;
            std::function<void()> job = std::move(m_jobs.front());
            m_jobs.pop_front();
            lock.unlock();
            job();
            job = nullptr;
            lock.lock();
        }
    }
};

// A job of the pool waited for when it goes out of scope (it reaches what the scope holds).
struct Awaited {
    std::future<void> job;
    Awaited() = default;
    explicit Awaited(std::future<void> f) : job(std::move(f)) {}
    Awaited(Awaited &&) = default;
    Awaited &operator=(Awaited &&other)
    {
        wait();
        job = std::move(other.job);
        return *this;
    }
    ~Awaited() { wait(); }
    void wait()
    {
        if (job.valid())
            job.wait();
    }
};

// Whether anything stands at the native path (a link to nowhere too).
bool presentNative(const QString &native)
{
    struct stat st;
    return ::lstat(QFile::encodeName(native).constData(), &st) == 0;
}

bool existsAny(const QString &winPath)
{
    return presentNative(WinPath::toNative(winPath));
}

bool isDir(const QString &winPath)
{
    const QFileInfo info(WinPath::toNative(winPath));
    return info.isDir() && !info.isSymLink();
}

QString joined(const QString &folder, const QString &name)
{
    return cQuenta::instance().PathAndSlash(folder) + name;
}

// The databases stay in the projects root with their side files (an open database's log and
// shared memory): a database is never moved while it may be open.
bool isDatabaseFile(const QString &name)
{
    static const QStringList kept{QStringLiteral("email.mdb"), QStringLiteral("email~.mdb"),
                                  QStringLiteral("addressbook.mdb"), QStringLiteral("~addressbook.mdb")};
    static const QStringList sides{QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")};
    QString lower = name.toLower();
    for (const QString &side : sides)
        if (lower.endsWith(side))
            lower.chop(side.size());
    return kept.contains(lower);
}

// Every object of a root (its databases stay), each to the same name under target. A folder
// that holds the other root (set inside this one) stays: it cannot go into itself.
void wholeTree(const QString &root, const QString &target, QList<Pair> &out)
{
    const QDir dir(WinPath::toNative(root));
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &e : entries) {
        const QString name = WinPath::nameFromNative(e.fileName());
        if (!e.isDir() && isDatabaseFile(name))
            continue;
        if (e.isDir() && WinPath::isAtOrUnder(target, joined(root, name)))
            continue;
        out << Pair{joined(root, name), joined(target, name), e.isDir() && !e.isSymLink()};
    }
}

// The works of the list that the plan names (numbered from 1, as the panel's rows are).
WorkList chosenWorks(const QList<int> &numbers, const WorkList &works)
{
    WorkList out;
    for (int i : numbers)
        if (i >= 1 && i <= works.size())
            out << works.at(i - 1);
    return out;
}

// The journal: one folder move a line, "source<TAB>target<TAB>mode"; mode "whole" for a folder
// whose target did not exist (it is renamed, or copied whole and renamed into place, so a target
// that exists is complete), "merge" for one merged into an existing folder; empty when no folder
// moves. Writing it tells why it could not be written, empty when it was. nativeTargets: the
// folders' targets, native.
QByteArray journalText(const QList<Pair> &pairs, const QStringList &nativeTargets)
{
    QByteArray text;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const Pair &p = pairs.at(i);
        if (p.folder)
            text += (p.source + u'\t' + p.target + u'\t' +
                     (presentNative(nativeTargets.at(i)) ? QStringLiteral("merge") : QStringLiteral("whole")) + u'\n')
                        .toUtf8();
    }
    return text;
}

// Writes the journal's text to its file (native), on any thread: its bytes synced once, then its
// name given and the folder synced, so that the journal is on the disk whole before any folder
// moves (a power cut after a move finds it there).
QString writeJournalText(const QString &file, const QByteArray &text)
{
    if (text.isEmpty())
        return {};
    QDir().mkpath(QFileInfo(file).absolutePath());
    AtomicFile::Group journal;
    const int i = journal.add(file, text);
    if (journal.commit())
        return {};
    return QStringLiteral("не удалось записать журнал перемещения %1: %2").arg(file, journal.errorString(i));
}

// How long the journal of a lone folder moved by one rename may keep it waiting before the folder
// is shown on its way.
constexpr std::chrono::milliseconds kGlance{50};

// The folders of a run whose trees are read before they move (each holds a descriptor meanwhile).
constexpr qsizetype kEarlyReads = 16;

// The steps of the merge under way, beside the journal (native).
QString stepsFile(const QString &journal = journalFile())
{
    return journal + QStringLiteral(".steps");
}

// Whether a file (or link) lies anywhere below the folder; links are not followed.
bool holdsFile(const QString &winFolder)
{
    QDirIterator it(WinPath::toNative(winFolder), QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    return it.hasNext();
}

void dropJournal(const QString &journal = journalFile())
{
    QFile::remove(journal);
}

void closeQuietly(Dao::Database &db)
{
    try {
        if (db.isOpen())
            db.Close();
    } catch (const Vb::VbError &) {
    }
}

// The connections the moves of the menu gave back (Context::keepDatabases), one a file, each in no
// transaction: the next move takes its file's instead of opening the file again.
struct KeptConnection {
    QString file;
    Dao::Database db;
};

std::mutex &keptMutex()
{
    static std::mutex m;
    return m;
}

// Lives to the process's end: the post routine of the application closes what it holds.
std::vector<KeptConnection> &keptConnections()
{
    static auto *kept = new std::vector<KeptConnection>;
    return *kept;
}

// The kept connection to file, or a closed one.
Dao::Database takeKept(const QString &file)
{
    std::lock_guard lock(keptMutex());
    std::vector<KeptConnection> &kept = keptConnections();
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->file == file) {
            Dao::Database db = std::move(it->db);
            kept.erase(it);
            return db;
        }
    return {};
}

// Keeps db, open on file and in no transaction, for the next move.
void giveBack(const QString &file, Dao::Database db)
{
    static std::once_flag routine;
    if (QCoreApplication::instance())
        std::call_once(routine, [] { qAddPostRoutine(closeKeptDatabases); });
    Dao::Database older = takeKept(file);
    std::lock_guard lock(keptMutex());
    keptConnections().push_back({file, std::move(db)});
    // A second connection to the file (two moves at once) is not kept.
    closeQuietly(older);
}

// The address book's links of sql (at or under from) pointed at to, inside db's transaction.
void pointAddressLinks(Dao::Database &db, const QString &sql, const QString &from, const QString &to, bool toArc)
{
    Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenDynaset);
    while (!rs.EOF_()) {
        rs.Edit();
        const QString path = rs.value(QStringLiteral("Project")).toString();
        rs.setValue(QStringLiteral("Project"), PanelMail::addressBookHost().replaceLeadingFolder(path, from, to));
        rs.setValue(QStringLiteral("InsArcPrj"), toArc);
        rs.Update();
        rs.MoveNext();
    }
    rs.Close();
}

// The address book (file) opened into db (or its connection in db kept from an earlier move
// taken), its write lock taken without waiting and its links at or under from pointed at to in a
// transaction left open; false, db closed, while another connection holds the lock. wrote: whether
// the transaction changed a row. What raises leaves db closed.
bool addressLinksReady(Dao::Database &db, const QString &file, const QString &from, bool fromArc, const QString &to,
                       bool toArc, bool &wrote)
{
    wrote = false;
    // A kept connection (db open) serves while the file is still the one it has open.
    if (db.isOpen() && !db.holdsFile(file))
        db.Close();
    if (!db.isOpen())
        db = Dao::DBEngine::OpenDatabase(file);
    try {
        if (!db.TryBeginTrans()) {
            db.Close();
            return false;
        }
        const QString sql = PanelMail::addressBookHost().linksUnderSql(from, fromArc);
        if (db.FindsRows(sql)) {
            wrote = true;
            pointAddressLinks(db, sql, from, to, toArc);
        }
    } catch (const Vb::VbError &) {
        db.Close();
        throw;
    }
    return true;
}

// The address book's file for the program folder, empty when there is none.
QString addressBookFile(const QString &appPath)
{
    const QString file = PanelMail::addressBookHost().databaseFile(appPath);
    return !file.isEmpty() && QFileInfo::exists(WinPath::toNative(file)) ? file : QString();
}

// The address book's links at or under from follow to `to`, in one transaction.
void addressFolderMoved(const QString &appPath, const QString &from, bool fromArc, const QString &to, bool toArc)
{
    const QString file = addressBookFile(appPath);
    if (file.isEmpty())
        return;
    Dao::Database db = Dao::DBEngine::OpenDatabase(file);
    const QString sql = PanelMail::addressBookHost().linksUnderSql(from, fromArc);
    try {
        // A folder no contact links to costs this read alone.
        if (!db.FindsRows(sql)) {
            db.Close();
            return;
        }
    } catch (const Vb::VbError &) {
        db.Close();
        throw;
    }
    try {
        Dao::Transaction transaction(db);
        pointAddressLinks(db, sql, from, to, toArc);
        transaction.commit();
    } catch (const Vb::VbError &) {
        db.Close();
        throw;
    }
    db.Close();
}

// A Work path at or under from, pointed at to.
bool repoint(QString &path, const QString &from, const QString &to)
{
    if (!WinPath::isAtOrUnder(path, from))
        return false;
    path = to + path.mid(from.size());
    return true;
}

// Whether the list was rewritten.
bool repointWorks(const QString &folder, const QString &from, const QString &to)
{
    if (!QFileInfo::exists(WinPath::toNative(Works::fileOf(folder))))
        return false;
    WorkList works;
    if (!Works::Works_read(folder, works))
        return false;
    bool changed = false;
    for (WorkEntry &w : works) {
        for (QString &p : w.Paths)
            changed |= repoint(p, from, to);
        for (QString &p : w.AddPaths)
            changed |= repoint(p, from, to);
    }
    if (changed)
        Works::WorksWrite(folder, works);
    return changed;
}

// The Works, plans and packages of one folder that name places at or under from; whether any of
// them was (or may have been) rewritten.
bool repointFolder(const QString &folder, const QString &from, const QString &to)
{
    bool changed = false;
    try {
        changed = repointWorks(folder, from, to);
    } catch (const Vb::VbError &e) {
        changed = true;
        Boxes::msgError(e.number(), QStringLiteral("WorksWrite"), e.description());
    }
    try {
        changed |= repointPlansAndPackages(folder, from, to) > 0;
    } catch (const Vb::VbError &e) {
        changed = true;
        Boxes::msgError(e.number(), QStringLiteral("PlanFile.write"), e.description());
    }
    return changed;
}

// A Works list, a plan or a package, by its name on disk.
bool isListName(const char *name)
{
    const size_t n = std::strlen(name);
    const auto endsDat = [&] { return n >= 4 && strcasecmp(name + n - 4, ".dat") == 0; };
    return strcasecmp(name, "work.lst") == 0 || (strncasecmp(name, "subprj", 6) == 0 && endsDat()) ||
           (strncasecmp(name, "package", 7) == 0 && endsDat());
}

// The folders of the tree at folder (native) that hold a Works list, a plan or a package, and
// whether one holds relatives. Only the directories are read: the entries' types come with
// them, no file is looked at by itself.
struct TreeLists {
    QList<QByteArray> folders;
    bool relatives = false;
    QList<QByteArray> relativeFolders;  // the folders that hold a Relatives.dat
};

// The workers that read the folders below a tree's top.
constexpr qsizetype kTreeReaders = 4;

// The tree of the open folder fd (the walk closes it); the folders are named by their path
// below it ("" the folder itself, "/a/b" below). A folder renamed while it is read keeps its tree
// under its descriptor.
void foldersWithListsAt(int fd, const QByteArray &below, TreeLists &out, int depth = 0)
{
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return;
    }
    bool holds = false;
    QList<QByteArray> subs;
    while (const dirent *e = ::readdir(dir)) {
        const char *name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        unsigned char type = e->d_type;
        // Most entries are ordinary files whose name cannot be a list's: they cost one look at
        // their first letter.
        const char first = char(name[0] | 0x20);
        if (type == DT_REG && first != 'w' && first != 's' && first != 'p' && first != 'r')
            continue;
        if (type == DT_UNKNOWN) {
            struct stat st;
            type = ::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0 ? DT_UNKNOWN
                   : S_ISDIR(st.st_mode)                                        ? DT_DIR
                   : S_ISREG(st.st_mode)                                        ? DT_REG
                                                                                : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            subs << QByteArray(name);
        } else if (type == DT_REG) {
            if (!holds)
                holds = isListName(name);
            if (strcasecmp(name, "Relatives.dat") == 0) {
                out.relatives = true;
                out.relativeFolders << below;
            }
        }
    }
    if (holds)
        out.folders << below;
    const auto readSub = [&](qsizetype i, TreeLists &into) {
        const int child = depth >= 256 ? -1 : ::openat(::dirfd(dir), subs.at(i).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child >= 0)
            foldersWithListsAt(child, below + '/' + subs.at(i), into, depth + 1);
    };
    if (depth == 0 && subs.size() >= 2) {
        // The folders below the top are read by a few workers at once (the time goes into the
        // file system's reading of directories); what they find is kept in the folders' order.
        std::vector<TreeLists> found(size_t(subs.size()));
        std::atomic<qsizetype> next{0};
        {
            std::vector<Awaited> workers;
            const qsizetype n = std::min<qsizetype>(kTreeReaders, subs.size());
            for (qsizetype w = 0; w < n; ++w)
                workers.emplace_back(Workers::run([&] {
                    for (qsizetype i; (i = next++) < subs.size();)
                        readSub(i, found[size_t(i)]);
                }));
        }
        for (const TreeLists &f : found) {
            out.folders << f.folders;
            out.relativeFolders << f.relativeFolders;
            out.relatives |= f.relatives;
        }
    } else {
        for (qsizetype i = 0; i < subs.size(); ++i)
            readSub(i, out);
    }
    ::closedir(dir);
}

// Whether the folder (native) may hold a Works list, a plan or a package: one read of its
// directory, by the names alone. A folder that cannot be read is looked at as before.
bool holdsLists(const QByteArray &native)
{
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        return true;
    bool holds = false;
    while (const dirent *e = ::readdir(dir))
        if (e->d_type != DT_DIR && isListName(e->d_name)) {
            holds = true;
            break;
        }
    ::closedir(dir);
    return holds;
}

int openFolder(const QByteArray &native)
{
    return ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The folders found below a folder, named under top (native).
TreeLists placedUnder(TreeLists lists, const QByteArray &top)
{
    for (QByteArray &f : lists.folders)
        f.prepend(top);
    for (QByteArray &f : lists.relativeFolders)
        f.prepend(top);
    return lists;
}

// The tree at folder (native), its folders named by their whole paths.
void foldersWithLists(const QByteArray &folder, TreeLists &out)
{
    if (const int fd = openFolder(folder); fd >= 0) {
        TreeLists below;
        foldersWithListsAt(fd, {}, below);
        out = placedUnder(std::move(below), folder);
    }
}


// The Works, plans and packages of the folders found that name places at or under from are
// pointed at to.
void repointLists(const TreeLists &lists, const QString &from, const QString &to)
{
    for (const QByteArray &f : lists.folders)
        repointFolder(WinPath::fromNative(QFile::decodeName(f)), from, to);
}

} // namespace

Direction directionOf(const QString &currentProject, const QString &viewRoot, const Roots &roots)
{
    if (currentProject.isEmpty())
        return Direction::Neither;
    return WinPath::samePath(viewRoot, roots.archive) ? Direction::Restore : Direction::Send;
}

QString mirrorOf(const QString &path, const Roots &roots, Direction d)
{
    if (d == Direction::Neither)
        return {};
    QString from = roots.from(d);
    while (from.endsWith(u'\\'))
        from.chop(1);
    if (from.isEmpty() || !WinPath::isAtOrUnder(path, from))
        return {};
    const QString rest = path.mid(from.size() + 1);
    QString to = roots.to(d);
    while (to.endsWith(u'\\'))
        to.chop(1);
    return rest.isEmpty() ? to : to + u'\\' + rest;
}

QString projectKey(const QString &folder, const Roots &roots)
{
    return PanelMail::ProjectKey(folder, roots.projects, roots.archive);
}

Plan plan(const QList<PanelFileOp::Row> &rows, const QString &base, const Roots &roots, Direction d,
          const NameTable &table)
{
    Plan p;
    p.targetFolder = mirrorOf(base, roots, d);
    for (const PanelFileOp::Row &r : rows) {
        const QString &k = r.kind;
        if (k == QLatin1String("Prj")) {
            p.projectsTree = true;
            wholeTree(roots.projects, roots.archive, p.disk);
            continue;
        }
        if (k == QLatin1String("ArcPrj")) {
            wholeTree(roots.archive, roots.projects, p.disk);
            continue;
        }
        if (k == QLatin1String("DirUp") || k == QLatin1String("Root") || k == QLatin1String("ReturnFolder") ||
            k == QLatin1String("Relative"))
            continue;
        if (k == QLatin1String("Work")) {
            p.works << r.tag.toInt();
            continue;
        }
        if (k == QLatin1String("Plans")) {
            p.plans << r.tag.toString();
            continue;
        }
        if (k == QLatin1String("Pack")) {
            p.packs << r.tag.toInt();
            continue;
        }
        if (k == QLatin1String("Inbox") || k == QLatin1String("Outbox") || k == QLatin1String("Sent") ||
            k == QLatin1String("Rough copies")) {
            p.letters << r.tag.toInt();
            continue;
        }
        if (const int owner = PanelObjectRename::addressBookType(k); owner >= 0) {
            p.book << std::pair{qint32(r.tag.toInt()), owner};
            continue;
        }
        if (d == Direction::Neither || p.targetFolder.isEmpty())
            continue;
        QString name;
        bool folder = false;
        PanelFileOp::Names n;
        if (k == QLatin1String("Package")) {
            name = r.tag.toString();
        } else {
            n = PanelFileOp::namesOf(r, table);
            folder = PanelFileOp::isFolderKind(k);
            name = folder ? n.winName : n.fileName();
        }
        if (name.isEmpty())
            continue;
        p.disk << Pair{joined(base, name), joined(p.targetFolder, name), folder,
                       k != QLatin1String("Package") && r.tableIndex >= 1, n};
    }
    return p;
}

void commandError(const QString &routine, int number, const QString &description)
{
    Boxes::MsgBox(QStringLiteral("Ошибка в модуле ") + routine + QStringLiteral(" \r\n") + QString::number(number) + u' ' +
                      description,
                  Boxes::vbOKOnly);
}

void closeKeptDatabases()
{
    std::vector<KeptConnection> kept;
    {
        std::lock_guard lock(keptMutex());
        kept.swap(keptConnections());
    }
    for (KeptConnection &k : kept)
        closeQuietly(k.db);
}

QString journalFile()
{
    return WinPath::toNative(joined(cQuenta::instance().GetIniPath(), QStringLiteral("finished.journal")));
}

namespace {

// Links between the folders moved in one run: a link of a moved tree that leads at or under the
// old place of another moved folder now leads to its new place. (Following one folder finds
// only the links whose far end stayed where it was.)
void followEachOther(const QList<Pair> &moved, const QList<TreeLists> &found, const Roots &roots)
{
    for (qsizetype k = 0; k < moved.size(); ++k) {
        for (const QByteArray &folder : found.at(k).relativeFolders) {
            Relatives links;
            links.Read(WinPath::fromNative(QFile::decodeName(folder)));
            bool changed = false;
            for (qint32 i = 1; i <= links.ListCount(); ++i) {
                Relative link = links.Listitems(i);
                const std::optional<QString> target = PanelOpen::relativeTarget(roots.projects, roots.archive, link.Path);
                if (!target || existsAny(*target))
                    continue;
                for (const Pair &q : moved) {
                    if (!WinPath::isAtOrUnder(*target, q.source))
                        continue;
                    const QString key =
                        PanelObjectRename::linkPathOf(q.target + target->mid(q.source.size()), roots.projects, roots.archive);
                    if (!key.isEmpty() && key != link.Path) {
                        link.Path = key;
                        links.setListitems(i, link);
                        changed = true;
                    }
                    break;
                }
            }
            if (changed && !links.ReadFailed())
                links.Save();
        }
    }
}

// The links of the mail database and the address book to a folder about to move by one rename,
// made ready by two workers while the journal goes to disk: each database opened, its write lock
// taken and the links at or under the old key pointed at the new one in a transaction left open,
// so that no other program links to the old place between the read and the move. Committed once
// the folder is in its new place; rolled back when it stayed (or with the object). A database
// whose lock another connection held, or that raised, is written after the move as before, its
// error shown then.
class HeldLinks {
public:
    // keep: the connections are taken from those earlier moves kept, and given back once their
    // links are committed.
    HeldLinks(const QString &appPath, const QString &from, const QString &to, const Roots &roots, bool keep)
        : m_oldKey(projectKey(from, roots)), m_newKey(projectKey(to, roots)),
          m_oldArc(PanelMail::InArchive(from, roots.archive)), m_newArc(PanelMail::InArchive(to, roots.archive)),
          m_keep(keep)
    {
        if (m_oldKey.isEmpty() || m_newKey.isEmpty())
            return;
        // The files are named here: the settings are read on this thread only.
        try {
            const QString name = PanelMail::mailHost().databaseFile(appPath);
            if (QFileInfo::exists(WinPath::toNative(name)))
                m_mail = PanelMail::mailHost().holdMove(appPath, name);
            if (m_mail) {
                m_mailFile = name;
                m_mailWorker = Workers::run([this, kept = m_keep ? takeKept(name) : Dao::Database()]() mutable {
                    try {
                        m_mailReady = m_mail->prepare(m_oldKey, m_newKey, m_oldArc, m_newArc, std::move(kept));
                    } catch (const Vb::VbError &) {
                        m_mailReady = false;
                    }
                });
            }
        } catch (const Vb::VbError &) {
        }
        try {
            m_bookFile = addressBookFile(appPath);
        } catch (const Vb::VbError &) {
        }
        if (!m_bookFile.isEmpty() && m_keep)
            m_book = takeKept(m_bookFile);
        if (!m_bookFile.isEmpty())
            m_bookWorker = Workers::run([this] {
                try {
                    m_bookReady = addressLinksReady(m_book, m_bookFile, m_oldKey, m_oldArc, m_newKey, m_newArc, m_bookWrites);
                } catch (const Vb::VbError &) {
                    m_bookReady = false;
                }
            });
    }
    HeldLinks(const HeldLinks &) = delete;
    HeldLinks &operator=(const HeldLinks &) = delete;
    ~HeldLinks()
    {
        ready();
        // A journal not handed over stays (the folder stayed, or a step of the move failed).
        if (!m_dropHanded)
            m_drop.set_value({});
        if (m_finisher.valid())
            m_finisher.wait();
        if (m_mail)
            m_mail->abandon();
        close();
    }
    // Closes the databases whose links were committed, or keeps them for the next move (on any
    // thread, one at a time); a transaction still open is rolled back.
    void close()
    {
        if (m_keep && m_mailDone.isOpen())
            giveBack(m_mailFile, std::exchange(m_mailDone, Dao::Database()));
        closeQuietly(m_mailDone);
        if (m_keep && m_bookCommitted && m_book.isOpen())
            giveBack(m_bookFile, std::exchange(m_book, Dao::Database()));
        closeQuietly(m_book);
    }
    // Once the links are committed: the logs that hold them are flushed by a worker (each
    // database's by a worker of its own, at once) while the caller rewrites the lists; the
    // worker then waits for dropJournal() and removes the journal once both logs are on disk
    // (a commit reaches the disk only with its log; a journal kept by a failed flush makes the
    // links follow again at the next start), and closes the databases or keeps them.
    void committed()
    {
        if (m_finisher.valid())
            return;
        m_finisher = Workers::run([this, drop = m_drop.get_future()]() mutable {
            const bool synced = syncCommitted();
            const QByteArray journal = drop.get();
            if (synced && !journal.isEmpty())
                ::unlink(journal.constData());
            close();
        });
    }
    // The journal (native) goes once the committed links are on disk; waited for with this.
    void dropJournal(const QString &journal)
    {
        m_dropHanded = true;
        m_drop.set_value(QFile::encodeName(journal));
        committed();
    }
    // Waits for the workers.
    void ready()
    {
        if (m_mailWorker.valid())
            m_mailWorker.get();
        if (m_bookWorker.valid())
            m_bookWorker.get();
    }
    // Whether it stands for the folder moved from oldKey to newKey.
    bool holds(const QString &oldKey, const QString &newKey) const { return oldKey == m_oldKey && newKey == m_newKey; }
    // Whether the mail database's links are held ready.
    bool mailHeld()
    {
        ready();
        return m_mailReady;
    }
    // The mail database's links, held or written now; false when they were to be written as before.
    bool followMail()
    {
        ready();
        if (!m_mailReady)
            return false;
        m_mailReady = false;
        m_mailDone = m_mail->commit(&m_mailWrites);
        return true;
    }
    // The address book's, likewise.
    bool followBook()
    {
        ready();
        if (!m_bookReady)
            return false;
        m_bookReady = false;
        try {
            m_book.CommitTrans();
            m_bookCommitted = true;
        } catch (const Vb::VbError &) {
            m_book.Close();
            throw;
        }
        return true;
    }

private:
    const QString m_oldKey, m_newKey;
    const bool m_oldArc, m_newArc;
    const bool m_keep;
    std::unique_ptr<PanelMail::MailHost::HeldMove> m_mail;
    QString m_mailFile;
    bool m_mailReady = false;
    Dao::Database m_mailDone;
    QString m_bookFile;
    Dao::Database m_book;
    bool m_bookReady = false;
    bool m_bookCommitted = false;
    bool m_mailWrites = false, m_bookWrites = false;
    std::promise<QByteArray> m_drop;
    bool m_dropHanded = false;
    std::future<void> m_mailWorker, m_bookWorker;
    std::future<void> m_finisher;

    // The logs of the links committed flushed, the two at once; false when a flush failed. A
    // transaction that changed nothing left nothing in its log to flush.
    bool syncCommitted()
    {
        bool synced = true;
        std::future<bool> book;
        if (m_bookCommitted && m_bookWrites) {
            if (m_mailWrites)
                book = Workers::run([this] { return m_book.SyncLog(); });
            else
                synced = m_book.SyncLog();
        }
        if (m_mailWrites)
            synced = m_mailDone.SyncLog() && synced;
        return (!book.valid() || book.get()) && synced;
    }
};

// The project links of the mail database and the address book at or under the old key follow
// to the new one (through held, when it stands for this move).
void followDatabases(const QString &appPath, const QString &oldKey, bool oldArc, const QString &newKey, bool newArc,
                     HeldLinks *held = nullptr)
{
    if (!oldKey.isEmpty() && !newKey.isEmpty()) {
        if (held && !held->holds(oldKey, newKey))
            held = nullptr;
        // The address book's held lock is not kept while the mail database is waited for; its
        // error is still shown after the mail database's.
        std::optional<Vb::VbError> bookError;
        bool bookFollowed = false;
        if (held && !held->mailHeld()) {
            try {
                bookFollowed = held->followBook();
            } catch (const Vb::VbError &e) {
                bookError = e;
                bookFollowed = true;
            }
        }
        try {
            if (!held || !held->followMail()) {
                PanelMail::MailHost &mail = PanelMail::mailHost();
                if (QFileInfo::exists(WinPath::toNative(mail.databaseFile(appPath))))
                    mail.folderMoved(appPath, oldKey, newKey, oldArc, newArc);
            }
        } catch (const Vb::VbError &e) {
            Boxes::msgError(e.number(), QStringLiteral("FolderMoved"), e.description());
        }
        try {
            if (bookError)
                throw *bookError;
            if (!bookFollowed && (!held || !held->followBook()))
                addressFolderMoved(appPath, oldKey, oldArc, newKey, newArc);
        } catch (const Vb::VbError &e) {
            Boxes::msgError(e.number(), QStringLiteral("cAddressbook.FolderMoved"), e.description());
        }
        if (held)
            held->committed();
    }
}

// A folder's tree read from its descriptor by a worker of the run, before and while it moves.
struct EarlyRead {
    int fd = -1;
    TreeLists lists;  // below the folder
    std::promise<void> read;
    std::shared_future<void> done = read.get_future().share();
};

// followFolder, giving what the read of the moved tree found. early: the tree read before the
// folder moved by one rename (its tree as it stood), or nullptr. rewritten: gains the folders above
// the old and the new place whose lists were rewritten (when given). held: the database links
// made ready before the move, or nullptr.
TreeLists followFolderFound(const QString &appPath, const QString &from, const QString &to, const Roots &roots,
                            EarlyRead *early = nullptr, QStringList *rewritten = nullptr, HeldLinks *held = nullptr)
{
    const QString oldKey = projectKey(from, roots);
    const QString newKey = projectKey(to, roots);
    const bool oldArc = PanelMail::InArchive(from, roots.archive);
    const bool newArc = PanelMail::InArchive(to, roots.archive);
    // The moved tree's directories are read while the databases are written: the lists it
    // holds are rewritten once both are done.
    TreeLists lists;
    const QByteArray tree = QFile::encodeName(WinPath::toNative(to));
    {
        Awaited reader;
        if (!early)
            reader = Awaited(Workers::run([&lists, &tree] { foldersWithLists(tree, lists); }));
        followDatabases(appPath, oldKey, oldArc, newKey, newArc, held);
    }
    // The folders above its old and its new place (while the tree read before the move may still
    // be going on).
    QStringList above;
    for (QString folder : {from, to}) {
        folder = cQuenta::instance().Dir_parent(folder);
        bool known = folder.isEmpty();
        for (const QString &l : above)
            known |= WinPath::samePath(l, folder);
        if (!known)
            above << folder;
    }
    for (const QString &folder : above)
        if (holdsLists(QFile::encodeName(WinPath::toNative(folder))) && repointFolder(folder, from, to) && rewritten)
            *rewritten << folder;
    if (early) {
        early->done.wait();
        lists = placedUnder(early->lists, tree);
    }
    repointLists(lists, from, to);
    // The relatives of the moved tree follow only where it holds some.
    if (lists.relatives)
        PanelObjectRename::followMovedFolder(from, to, roots.projects, roots.archive);
    return lists;
}

} // namespace

void followFolder(const QString &appPath, const QString &from, const QString &to, const Roots &roots)
{
    followFolderFound(appPath, from, to, roots);
}

int appendWorks(const QString &folder, const WorkList &works)
{
    if (works.isEmpty())
        return 0;
    QDir().mkpath(WinPath::toNative(folder));
    Works::WorksAppend(folder, works);
    return int(works.size());
}

namespace {

QString folderOf(const QString &path)
{
    return path.left(path.lastIndexOf(u'\\'));
}

// Display names go with the objects that moved: the target folder's table gains their records,
// the source folder's table drops them.
void carryNames(const QList<Pair> &pairs, const QStringList &arrived)
{
    QMap<QString, QList<Pair>> left;
    for (const Pair &p : pairs) {
        if (!p.named || !arrived.contains(p.source))
            continue;
        const PanelFileOp::Names &n = p.names;
        const QString shownExtension = n.newExtension == PanelFileOp::kNoExtension ? QString() : n.newExtension;
        try {
            ShellNames::nnAppendRecord(folderOf(p.target), n.winName, n.winExtension, n.newName, shownExtension, n.iconType);
        } catch (const Vb::VbError &e) {
            Boxes::msgError(e.number(), QStringLiteral("nnAppendRecord"), e.description());
            continue;
        }
        left[folderOf(p.source)] << p;
    }
    for (auto it = left.cbegin(); it != left.cend(); ++it) {
        NameTable table;
        ShellNames::nnReadTable(joined(it.key(), QStringLiteral("Newname.dat")), table, 0);
        for (NameRecord &r : table)
            for (const Pair &p : it.value())
                r.Skipped |= r.IconType == p.names.iconType && Vb::TextEquals(r.WinName, p.names.winName) &&
                             Vb::TextEquals(r.WinExtension, p.names.winExtension);
        try {
            ShellNames::nnSaveTable(table, 0, it.key());
        } catch (const Vb::VbError &e) {
            Boxes::msgError(e.number(), QStringLiteral("nnSaveTable"), e.description());
        }
    }
}

// Moves or copies the pairs one by one, each whole or not at all; a cancel leaves the rest.
// renamed: the sources moved by one rename each (when given).
// asked: how many of the first objects the progress was told of already.
// firstNative: the native source and target of the first pair, looked up by the caller when nothing
// had moved since (or empty); steps: the log of a merge (native), stepsFile() when empty.
void transferAll(const QList<Pair> &pairs, const Context &c, DiskMove::Mode mode, Outcome &out, bool *undoFailed,
                 QStringList *renamed = nullptr, int asked = 0, const std::pair<QString, QString> &firstNative = {},
                 const QString &steps = {})
{
    int done = asked;
    const QString log = mode != DiskMove::Mode::Move ? QString() : steps.isEmpty() ? stepsFile() : steps;
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        const Pair &p = pairs.at(i);
        if (i >= asked && !out.cancelled && c.progress && !c.progress(p.source, done++, int(pairs.size())))
            out.cancelled = true;
        if (out.cancelled) {
            out.stayed << p.source;
            out.refused << Refusal{p.source, QStringLiteral("отменено")};
            continue;
        }
        const DiskMove::Result r =
            i == 0 && !firstNative.first.isEmpty()
                ? DiskMove::transferNative(firstNative.first, firstNative.second, mode, DiskMove::Clash::Ask, c.stillGoing, log)
                : DiskMove::transfer(p.source, p.target, mode, DiskMove::Clash::Ask, c.stillGoing, log);
        if (r.done) {
            out.moved << p.source;
            if (r.keptBack)
                out.keptBack << p.source;
            if (r.renamed && renamed)
                *renamed << p.source;
            continue;
        }
        out.stayed << p.source;
        out.refused << Refusal{p.source, r.why};
        out.cancelled |= r.cancelled;
        *undoFailed |= r.undoFailed;
    }
}

// Plans go under their own names; one of the same name there goes to the Trash.
void transferPlans(const QStringList &names, const Context &c, const QString &target, DiskMove::Mode mode, Outcome &out)
{
    for (const QString &name : names) {
        const QString source = joined(c.base, name);
        if (!existsAny(source))
            continue;
        const DiskMove::Result r = DiskMove::transfer(source, joined(target, name), mode, DiskMove::Clash::Replace);
        if (!r.done)
            out.refused << Refusal{source, r.why};
    }
}

} // namespace

Outcome move(const Plan &plan, const Context &c, Direction d)
{
    Outcome out;
    if (d == Direction::Neither && plan.disk.isEmpty())
        return out;
    // The disk, with the journal beside it until every object is in one of its two places and
    // the links of what arrived have followed.
    if (!plan.disk.isEmpty()) {
        // A lone folder that moves by one rename has its database links made ready while its
        // journal is written.
        std::unique_ptr<HeldLinks> held;
        const Pair &first = plan.disk.first();
        // Each place is looked up once (a name in another letter case found) before anything moves.
        QStringList nativeTargets;
        for (const Pair &p : plan.disk)
            nativeTargets << (p.folder || nativeTargets.isEmpty() ? WinPath::toNative(p.target) : QString());
        // The journal goes to disk first, the longest of what comes before the move, while the
        // links are made ready, the trees read and the first object shown on its way; a move
        // whose journal cannot be written does not start.
        const QString journal = journalFile();
        const QByteArray text = journalText(plan.disk, nativeTargets);
        std::future<QString> written;
        if (!text.isEmpty())
            written = Workers::run([journal, text] { return writeJournalText(journal, text); });
        const std::pair<QString, QString> firstNative{WinPath::toNative(first.source), nativeTargets.first()};
        const bool lone = plan.disk.size() == 1 && first.folder && DiskMove::oneRenameNative(firstNative.first, firstNative.second);
        if (lone)
            held = std::make_unique<HeldLinks>(c.appPath, first.source, first.target, c.roots, c.keepDatabases);
        // The trees of the first folders are read from their descriptors while the journal is
        // written and the folders move: one renamed keeps its tree, and its lists are known
        // without reading it again in its new place.
        std::vector<EarlyRead> early(size_t(std::min<qsizetype>(plan.disk.size(), kEarlyReads)));
        for (size_t i = 0; i < early.size(); ++i)
            if (plan.disk.at(qsizetype(i)).folder)
                early[i].fd = openFolder(QFile::encodeName(i == 0 ? firstNative.first : WinPath::toNative(plan.disk.at(qsizetype(i)).source)));
        std::atomic<bool> needed{true};
        Awaited reader;
        if (std::any_of(early.cbegin(), early.cend(), [](const EarlyRead &e) { return e.fd >= 0; }))
            reader = Awaited(Workers::run([&early, &needed] {
                for (EarlyRead &e : early) {
                    if (e.fd >= 0 && needed)
                        foldersWithListsAt(e.fd, {}, e.lists);
                    else if (e.fd >= 0)
                        ::close(e.fd);
                    e.read.set_value();
                }
            }));
        // A lone folder moved by one rename is in its place before a frame could show it: the
        // window meanwhile only has its events (the menu drawn closing, Escape heard), and the
        // folder is shown on its way when its journal keeps it waiting longer than a glance.
        if (held && c.stillGoing) {
            if (!c.stillGoing())
                out.cancelled = true;
            else if (written.valid() && written.wait_for(kGlance) != std::future_status::ready && c.progress &&
                     !c.progress(first.source, 0, int(plan.disk.size())))
                out.cancelled = true;
        } else if (c.progress && !c.progress(first.source, 0, int(plan.disk.size()))) {
            out.cancelled = true;
        }
        if (held)
            held->ready();
        const QString why = written.valid() ? written.get() : QString();
        if (!why.isEmpty() || out.cancelled)
            held.reset();
        if (!why.isEmpty()) {
            needed = false;
            out.cancelled = false;
            for (const Pair &p : plan.disk) {
                out.stayed << p.source;
                out.refused << Refusal{p.source, why};
            }
            return out;
        }
        bool undoFailed = false;
        QStringList renamed;
        transferAll(plan.disk, c, DiskMove::Mode::Move, out, &undoFailed, &renamed, 1, firstNative, stepsFile(journal));
        // What stayed, or went otherwise than by its rename, keeps its links as they were (or has
        // them written as before).
        if (held && !renamed.contains(plan.disk.first().source))
            held.reset();
        carryNames(plan.disk, out.moved);
        QList<Pair> movedFolders;
        QList<TreeLists> found;
        for (qsizetype i = 0; i < plan.disk.size(); ++i) {
            const Pair &p = plan.disk.at(i);
            if (p.folder && out.moved.contains(p.source)) {
                EarlyRead *read = size_t(i) < early.size() && early[size_t(i)].fd >= 0 && renamed.contains(p.source) ? &early[size_t(i)] : nullptr;
                found << followFolderFound(c.appPath, p.source, p.target, c.roots, read, &out.listsRewritten, held.get());
                out.relativesFollowed |= found.last().relatives;
                movedFolders << p;
            }
        }
        needed = false;
        if (movedFolders.size() > 1)
            followEachOther(movedFolders, found, c.roots);
        if (held && !undoFailed) {
            held->dropJournal(journal);
            // What is left to its worker (the journal's removal, the databases' closes) is waited
            // for when the outcome's last copy goes.
            if (c.finishBeside)
                out.finishing = std::shared_ptr<HeldLinks>(std::move(held));
        } else if (!undoFailed) {
            dropJournal(journal);
        }
        held.reset();
    }
    if (d == Direction::Neither)
        return out;
    const QString target = plan.targetFolder;
    // Works: into the mirror's list first, out of the source list only then.
    if (!plan.works.isEmpty() && !target.isEmpty()) {
        const WorkList works = chosenWorks(plan.works, c.works);
        try {
            // The list is written hidden; the folder that holds it stays as it is.
            out.worksWritten = appendWorks(target, works);
            for (const WorkEntry &w : works)
                PanelFileOp::deleteWork(c.base, w.Name, w.Path());
        } catch (const Vb::VbError &e) {
            commandError(QStringLiteral("mnuPopArc_click"), e.number(), e.description());
        }
    }
    if (!plan.plans.isEmpty() && !target.isEmpty())
        transferPlans(plan.plans, c, target, DiskMove::Mode::Move, out);
    // Letters, packs and address-book objects of the current project go to its mirror.
    const QString key = projectKey(c.base, c.roots);
    const bool arc = PanelMail::InArchive(c.base, c.roots.archive);
    if (!key.isEmpty()) {
        PanelMail::MailHost &mail = PanelMail::mailHost();
        try {
            for (qint32 n : plan.packs)
                mail.sendToTwin(c.appPath, n, 1, key, arc, 0);
            for (qint32 n : plan.letters)
                mail.sendToTwin(c.appPath, n, 0, key, arc, c.packNumber);
        } catch (const Vb::VbError &e) {
            Boxes::msgError(e.number(), QStringLiteral("ArcPrjOp2"), e.description());
        }
        for (const auto &[id, owner] : plan.book)
            PanelMail::addressBookHost().sendToTwin(c.appPath, id, owner, key, arc);
    }
    return out;
}

Outcome backup(const Plan &plan, const Context &c)
{
    Outcome out;
    const Roots &roots = c.roots;
    const QString target = plan.targetFolder;
    if (!plan.disk.isEmpty()) {
        // Each object is copied whole or not at all; only a complete copy gets links.
        bool undoFailed = false;
        transferAll(plan.disk, c, DiskMove::Mode::Copy, out, &undoFailed);
        for (const Pair &p : plan.disk) {
            if (!p.folder || !out.moved.contains(p.source))
                continue;
            PanelCopy::copyProjectLinks(c.appPath, p.source, p.target, projectKey(p.source, roots),
                                        projectKey(p.target, roots), false, true);
        }
        // The whole tree arrived: every database link at or below the projects root (the root's
        // own too) gets its twin below the archive root; the relatives followed with each folder.
        if (plan.projectsTree && out.refused.isEmpty())
            PanelCopy::copyDatabaseLinks(c.appPath, projectKey(roots.projects, roots), projectKey(roots.archive, roots),
                                         false, true);
    }
    if (!plan.works.isEmpty() && !target.isEmpty()) {
        const WorkList works = chosenWorks(plan.works, c.works);
        try {
            out.worksWritten = appendWorks(target, works);
        } catch (const Vb::VbError &e) {
            commandError(QStringLiteral("mnuPopRez_click"), e.number(), e.description());
        }
    }
    if (!plan.plans.isEmpty() && !target.isEmpty())
        transferPlans(plan.plans, c, target, DiskMove::Mode::Copy, out);
    const QString archiveKey = projectKey(target, roots);
    if (!archiveKey.isEmpty()) {
        PanelMail::MailHost &mail = PanelMail::mailHost();
        try {
            for (qint32 n : plan.packs)
                mail.copyPackToArchive(c.appPath, n, archiveKey);
            for (qint32 n : plan.letters)
                mail.copyLetterToArchive(c.appPath, n, archiveKey);
        } catch (const Vb::VbError &e) {
            commandError(QStringLiteral("mnuPopRez_click"), e.number(), e.description());
        }
        if (!plan.book.isEmpty()) {
            const QString file = addressBookFile(c.appPath);
            if (!file.isEmpty()) {
                Dao::Database db = Dao::DBEngine::OpenDatabase(file);
                Dao::Transaction transaction(db);
                Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Projects"), Dao::dbOpenDynaset);
                for (const auto &[id, owner] : plan.book) {
                    if (PanelMail::addressBookHost().linkExists(id, owner, archiveKey, true, rs))
                        continue;
                    rs.AddNew();
                    rs.setValue(QStringLiteral("Owner ID"), id);
                    rs.setValue(QStringLiteral("OwnerType"), owner);
                    rs.setValue(QStringLiteral("Project"), archiveKey);
                    rs.setValue(QStringLiteral("InsArcPrj"), true);
                    rs.Update();
                }
                rs.Close();
                transaction.commit();
                db.Close();
            }
        }
    }
    return out;
}

namespace {

// A line of the journal the repair acts on: a move of a folder strictly below one root to its
// mirror in the other, with no "." or ".." part, in a mode the move writes ("whole", "merge", or
// none from an older journal).
struct JournalLine {
    QString source, target, mode;
};

bool plainWinPath(const QString &path)
{
    const QStringList parts = path.split(u'\\');
    if (parts.size() < 2 || path.contains(u'/') || path.contains(QChar(0)))
        return false;
    // A network path begins with two empty parts.
    for (qsizetype i = path.startsWith(QLatin1String("\\\\")) ? 2 : 1; i < parts.size(); ++i)
        if (parts[i].isEmpty() || parts[i] == QLatin1String(".") || parts[i] == QLatin1String(".."))
            return false;
    return true;
}

std::optional<JournalLine> journalLine(const QString &line, const Roots &roots)
{
    const QStringList parts = line.split(u'\t');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    JournalLine j{parts[0], parts[1], parts.value(2)};
    if (!j.mode.isEmpty() && j.mode != QLatin1String("whole") && j.mode != QLatin1String("merge"))
        return std::nullopt;
    if (!plainWinPath(j.source) || !plainWinPath(j.target) || isDatabaseFile(QFileInfo(WinPath::toNative(j.source)).fileName()))
        return std::nullopt;
    for (const Direction d : {Direction::Send, Direction::Restore}) {
        QString root = roots.from(d);
        while (root.endsWith(u'\\'))
            root.chop(1);
        if (root.isEmpty() || WinPath::samePath(j.source, root) || !WinPath::isAtOrUnder(j.source, root))
            continue;
        const QString mirror = mirrorOf(j.source, roots, d);
        if (!mirror.isEmpty() && WinPath::samePath(mirror, j.target) && !WinPath::isAtOrUnder(j.target, j.source) &&
            !WinPath::isAtOrUnder(j.source, j.target))
            return j;
    }
    return std::nullopt;
}

// Whether the folder took its name after the journal was written: a tree that stood there
// before (a backup, the user's own) is never taken for the move's own copy.
bool madeSince(const QString &winFolder, const QDateTime &journalWritten)
{
    const QFileInfo info(WinPath::toNative(winFolder));
    return info.isDir() && !info.isSymLink() && info.metadataChangeTime() >= journalWritten;
}

} // namespace

int repairPending(const QString &appPath)
{
    QFile f(journalFile());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QDateTime written = QFileInfo(f).lastModified();
    const QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    cQuenta &q = cQuenta::instance();
    const Roots roots{q.GetProjectsRoot(), q.GetArchiveProjectsRoot()};
    QStringList dropped;
    QList<JournalLine> moves;
    for (const QByteArray &line : lines) {
        if (line.isEmpty())
            continue;
        if (const std::optional<JournalLine> j = journalLine(QString::fromUtf8(line), roots))
            moves << *j;
        else
            dropped << QString::fromUtf8(line);
    }
    // A merge cut short while its entries were being placed goes back to its source first,
    // unless its steps show it placed whole.
    QList<DiskMove::Merge> merges;
    for (const JournalLine &j : moves) {
        if (j.mode != QLatin1String("merge"))
            continue;
        const QString from = WinPath::toNative(j.source), to = WinPath::toNative(j.target);
        merges << DiskMove::Merge{from, from, to} << DiskMove::Merge{from, DiskMove::stageOf(to), to};
    }
    const DiskMove::TakenBack back = DiskMove::takeBack(stepsFile(), merges);
    dropped << back.dropped;
    int followed = 0;
    for (const JournalLine &j : moves) {
        const QString from = WinPath::toNative(j.source), to = WinPath::toNative(j.target);
        if (j.mode == QLatin1String("merge")) {
            const QString stage = DiskMove::stageOf(to);
            // Placed whole from another device, cut short while its source went: the source goes.
            if (back.placed.source == from && back.placed.target == to && back.placed.stage == stage && isDir(j.target))
                DiskMove::removeTreeExcept(from, back.kept);
            // A merge cut short leaves its staged copy, or the part of it copied so far; the
            // source still holds what it held.
            TreeCopy::removeTree(TreeCopy::partOf(stage));
            TreeCopy::removeTree(stage);
        }
        if (j.mode == QLatin1String("whole")) {
            // A copy cut short goes; a complete copy that took its name after the journal means
            // the source was going.
            TreeCopy::removeTree(TreeCopy::partOf(to));
            if (existsAny(j.source) && madeSince(j.target, written))
                TreeCopy::removeTree(from);
        }
        // A merge placed whole but cut short before its emptied source went.
        const bool emptied = j.mode == QLatin1String("merge") && isDir(j.source) && !holdsFile(j.source) &&
                             !(Files::GetAttr(j.source) & (Files::vbHidden | Files::vbSystem));
        if (emptied && isDir(j.target))
            Trash::put(from);
        // Only a folder that left its source has its links in the target.
        if (!existsAny(j.source) && isDir(j.target)) {
            followFolder(appPath, j.source, j.target, roots);
            ++followed;
        }
    }
    dropJournal();
    if (!dropped.isEmpty()) {
        QStringList shown = dropped.mid(0, 10);
        if (dropped.size() > shown.size())
            shown << QStringLiteral("…");
        Boxes::MsgBox(QStringLiteral("Строки журнала перемещения, которые не относятся к перемещению между деревом "
                                     "проектов и архивом, пропущены:\n") +
                          shown.join(u'\n'),
                      Boxes::vbExclamation, QStringLiteral("Архив законченных проектов"));
    }
    return followed;
}

} // namespace Finished
