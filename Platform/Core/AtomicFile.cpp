/*
 * Replaces files whole by two routes over the same helpers: SaveFile handles one file through
 * QSaveFile, and Group handles several with a joint sync. On both, the content is synced before it
 * gets the target's name, and the folder is synced after that; in another order a crash could
 * leave the name on unfinished content. The low-level helpers report through errno, so those that
 * clean up after a failure save it first and put it back. In a Group, add() only writes, commit()
 * syncs and names, and the destructor drops what was not committed.
 */
#include "Platform/Core/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace AtomicFile {

namespace {

// Counts successful folder syncs from any thread. Relaxed order is enough, as no other data is
// published through it.
std::atomic<quint64> g_folderSyncs{0};

// The file QSaveFile replaces: the name itself, or the end of its chain of links.
QString finalFile(const QString &name)
{
    QFileInfo fi(name);
    // The limit ends a circle of links; if the name is still a link after 128 steps, the name
    // itself is returned.
    for (int depth = 0; depth < 128 && fi.isSymLink(); ++depth)
        fi.setFile(fi.symLinkTarget());
    return fi.isSymLink() ? name : fi.filePath();
}

// These errors say that syncing is not supported here, unlike EIO, which tells of data that did
// not reach the disk.
bool cannotSync(int error)
{
    return error == EINVAL || error == EROFS || error == ENOTSUP;
}

// fsync of a folder; file systems that cannot sync one count as success.
bool syncFolder(const char *folder)
{
    const int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || cannotSync(errno);
    // close() may change errno, and the callers read it as the reason of a failure.
    const int e = errno;
    ::close(fd);
    errno = e;
    if (ok)
        g_folderSyncs.fetch_add(1, std::memory_order_relaxed);
    return ok;
}

QByteArray folderOf(const QByteArray &path)
{
    // "a.txt" gives ".", "/a.txt" gives "/", and "/d/a.txt" gives "/d".
    const qsizetype slash = path.lastIndexOf('/');
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
}

// A temporary name beside path.
QByteArray besideName(const QByteArray &path)
{
    // The name stays in the target's folder because rename() works only within one file system.
    return path + ".tmp-" + QByteArray::number(QRandomGenerator::global()->generate(), 36);
}

// A name beside path that nothing has, made exclusively; its descriptor, -1 with errno set.
int createBeside(const QByteArray &path, QByteArray *name)
{
    for (int tries = 0; tries < 100; ++tries) {
        *name = besideName(path);
        // O_EXCL refuses a name that exists, a dangling link included. Only that refusal is worth
        // another random name; any other error ends the search at once.
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // write() may take less than it was given: if 4 of 10 bytes go out, the next round starts
        // at byte 4. A result of 0 sets no errno, so EIO is put in for the caller.
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += n;
    }
    return true;
}

// Links an unnamed file at path, over a file there through a name beside it.
bool linkUnnamed(int fd, const QByteArray &path)
{
    // An O_TMPFILE file has no name to link from, so its link under /proc is followed to the open
    // file itself. linkat() never replaces an existing name, so an existing target needs a second
    // name beside it and a rename over it.
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    for (int tries = 0; tries < 100; ++tries) {
        const QByteArray beside = besideName(path);
        if (::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, beside.constData(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (::rename(beside.constData(), path.constData()) == 0)
            return true;
        const int e = errno;
        ::unlink(beside.constData());
        errno = e;
        return false;
    }
    return false;
}

} // namespace

// The result has one entry for each descriptor, in the order given, which Group::commit() relies
// on.
QList<int> syncAll(const QList<int> &fds)
{
    const qsizetype n = fds.size();
    std::vector<int> errors(size_t(n), 0);
    // The writing-out of all of them under way first, so the syncs mostly wait on one journal commit.
    for (const int fd : fds)
        ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    std::atomic<qsizetype> next{0};
    auto work = [&] {
        // The shared counter hands each index to exactly one thread, so each slot of errors has a
        // single writer and needs no lock.
        for (qsizetype i = next++; i < n; i = next++)
            if (::fdatasync(fds[i]) != 0 && !cannotSync(errno))
                errors[size_t(i)] = errno;
    };
    std::vector<std::thread> helpers;
    // Counting starts at 1 because the calling thread works too: 3 files take 2 helpers, 20 files
    // take 7, and an empty list takes none.
    for (qsizetype t = 1; t < std::min<qsizetype>(n, 8); ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread &t : helpers)
        t.join();
    return QList<int>(errors.begin(), errors.end());
}

// An unnamed file vanishes when it is closed, while a named one has to be unlinked. Files that
// went through commit() have neither a descriptor nor a temporary name left.
Group::~Group()
{
    for (File &f : m_files) {
        if (f.fd >= 0)
            ::close(f.fd);
        if (!f.temp.isEmpty())
            ::unlink(f.temp.constData());
    }
}

int Group::add(const QString &nativePath, const QByteArray &bytes)
{
    File f;
    f.path = QFile::encodeName(nativePath);
    // Unnamed files get their name through /proc, so without it a named temporary file is made
    // from the start, as it is where O_TMPFILE is refused.
    static const bool procLinks = ::access("/proc/self/fd", X_OK) == 0;
    f.fd = procLinks ? ::open(folderOf(f.path).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666) : -1;
    if (f.fd < 0)
        f.fd = createBeside(f.path, &f.temp);
    if (f.fd < 0) {
        f.error = errno;
    } else {
        // A file replaced keeps its permissions, as SaveFile's do.
        struct stat st {};
        // lstat() looks at the name itself: a symbolic link is not a regular file, so the
        // permissions of its target are not taken over. fchmod() sets the mode regardless of the
        // umask.
        if (::lstat(f.path.constData(), &st) == 0 && S_ISREG(st.st_mode))
            ::fchmod(f.fd, st.st_mode & 07777);
        if (!writeAll(f.fd, bytes))
            f.error = errno;
    }
    if (f.error && f.fd >= 0) {
        ::close(f.fd);
        f.fd = -1;
        if (!f.temp.isEmpty())
            ::unlink(f.temp.constData());
        f.temp.clear();
    }
    // A failed file is kept too, with no descriptor, so the numbers already given out stay valid
    // indexes.
    m_files.push_back(std::move(f));
    return int(m_files.size()) - 1;
}

bool Group::commit()
{
    QList<int> fds;
    // Maps positions in the packed list back to m_files: if file 1 of 0, 1, 2 failed in add(), at
    // is {0, 2} and synced[1] belongs to file 2.
    std::vector<size_t> at;
    for (size_t i = 0; i < m_files.size(); ++i)
        if (m_files[i].fd >= 0) {
            fds << m_files[i].fd;
            at.push_back(i);
        }
    const QList<int> synced = syncAll(fds);
    QSet<QByteArray> folders;
    for (size_t k = 0; k < at.size(); ++k) {
        File &f = m_files[at[k]];
        bool named = false;
        // The sync's error goes into errno so that one line below records either kind of failure;
        // such a file is never given its name.
        if (synced[qsizetype(k)] != 0)
            errno = synced[qsizetype(k)];
        else
            named = f.temp.isEmpty() ? linkUnnamed(f.fd, f.path) : ::rename(f.temp.constData(), f.path.constData()) == 0;
        if (!named)
            f.error = errno;
        ::close(f.fd);
        f.fd = -1;
        if (!named && !f.temp.isEmpty())
            ::unlink(f.temp.constData());
        f.temp.clear();
        if (named)
            folders.insert(folderOf(f.path));
    }
    // A folder not synced: its files have their new content, but their names may not survive a crash.
    for (const QByteArray &folder : folders) {
        if (syncFolder(folder.constData()))
            continue;
        const int e = errno;
        for (File &f : m_files)
            if (!f.error && folderOf(f.path) == folder)
                f.error = e;
    }
    // Files that already failed in add() count here as well.
    return std::all_of(m_files.begin(), m_files.end(), [](const File &f) { return f.error == 0; });
}

QString Group::errorString(int i) const
{
    const int e = m_files[size_t(i)].error;
    return e ? QString::fromLocal8Bit(std::strerror(e)) : QString();
}

bool syncFolderOf(const char *nativePath)
{
    QByteArray path(nativePath);
    // "/a/b/" becomes "/a/b", whose folder is "/a"; with the slash kept, "/a/b" itself would be
    // synced. A lone "/" stays.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return syncFolder(folderOf(path).constData());
}

bool syncFolderOf(const QString &nativePath)
{
    return syncFolderOf(QFile::encodeName(nativePath).constData());
}

// Only the rename decides the answer; the result of the folder's sync is not passed on.
bool renameOver(const char *fromNative, const char *toNative)
{
    if (std::rename(fromNative, toNative) != 0)
        return false;
    syncFolderOf(toNative);
    return true;
}

bool renameOver(const QString &fromNative, const QString &toNative)
{
    return renameOver(QFile::encodeName(fromNative).constData(), QFile::encodeName(toNative).constData());
}

bool SaveFile::commit()
{
    // QSaveFile writes its last buffered bytes while closing and renames even when that write
    // failed: written out and synced here first, any write error keeps the old file.
    if (isOpen() && !writtenOut()) {
        // The reason is kept aside because the commit() of a cancelled file, called to discard the
        // temporary file, may set an error string of its own.
        const QString why = errorString();
        cancelWriting();
        QSaveFile::commit();
        setErrorString(why);
        return false;
    }
    if (!QSaveFile::commit())
        return false;
    if (syncFolderOf(finalFile(fileName())))
        return true;
    setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool SaveFile::writtenOut()
{
    if (!flush())
        return false;
    const int fd = handle();
    // Without a descriptor there is nothing to sync, and the decision is left to
    // QSaveFile::commit().
    if (fd < 0 || ::fsync(fd) == 0 || cannotSync(errno))
        return true;
    setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool writeFile(const QString &nativePath, const QByteArray &bytes, QString *error)
{
    SaveFile f(nativePath);
    // A failed open or a short write stops before commit(), and QSaveFile's destructor then
    // discards the temporary file.
    const bool ok = f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.commit();
    if (!ok && error)
        *error = f.errorString();
    return ok;
}

quint64 folderSyncCount()
{
    return g_folderSyncs.load(std::memory_order_relaxed);
}

} // namespace AtomicFile
