/*
 * Copies a file, link or folder tree by building it under a temporary sibling name and renaming it
 * to the target as the last visible step. Folders are filled recursively, and each entry's mode
 * and times are set once its content is complete. A failure on the way makes copyTree remove the
 * partial tree, so removeTree serves both as cleanup and as a public call. For a durable copy the
 * order is data flush, rename, then flush of the parent folder.
 */
#include "Tovrel/finished/TreeCopy.h"

#include "Platform/Files/FileAttributes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TreeCopy {

namespace {

QByteArray enc(const QString &s)
{
    return QFile::encodeName(s);
}

// Must run after the content is written, since filling a file or folder changes its modification
// time. The mask drops the file type bits: 0100644 gives 0644. Not for links, because chmod would
// follow them to their target.
void setTimesAndMode(const QString &from, const QString &to, const struct stat &st)
{
    Files::copyNativeMetadata(from, to);
    ::chmod(enc(to).constData(), st.st_mode & 07777);
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, enc(to).constData(), times, AT_SYMLINK_NOFOLLOW);
}

bool copyFile(const QByteArray &from, const QByteArray &to, const struct stat &st)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return false;
    // O_EXCL refuses a name that already exists. The file stays private to its owner until
    // setTimesAndMode gives it the real mode.
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        ::close(in);
        return false;
    }
    off_t left = st.st_size;
    bool ok = true;
    while (left > 0) {
        // Either call may copy less than asked, hence the loop. With null offsets both advance the
        // descriptors' own positions, so sendfile can take over where copy_file_range stopped.
        ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t(left), 0);
        if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            n = ::sendfile(out, in, nullptr, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        // The source ended before the size taken by lstat: of 10 expected bytes with 6 present,
        // left is 4 and the copy fails. Bytes added beyond that size are not copied.
        if (n <= 0) {
            ok = n == 0 && left == 0;
            break;
        }
        left -= n;
    }
    ::close(in);
    // Some file systems report a failed write only at close, so its result counts too.
    if (::close(out) != 0)
        ok = false;
    return ok && left == 0;
}

// Copies below an existing folder pair; depth bounds a runaway tree. keepGoing is asked
// before each entry.
bool copyBelow(const QString &from, const QString &to, int depth, QString *message, const KeepGoing &keepGoing)
{
    // The top folder has depth 0, so level 256 is still copied and 257 is refused.
    if (depth > 256) {
        if (message)
            *message = QStringLiteral("слишком глубокое дерево папок");
        return false;
    }
    DIR *dir = ::opendir(enc(from).constData());
    if (!dir)
        return false;
    bool ok = true;
    while (struct dirent *e = ::readdir(dir)) {
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, ".."))
            continue;
        // The message is set here so that the errno text below does not replace it.
        if (keepGoing && !keepGoing()) {
            if (message)
                *message = kStopped;
            ok = false;
            break;
        }
        const QString name = QFile::decodeName(e->d_name);
        const QString src = from + u'/' + name, dst = to + u'/' + name;
        const QByteArray s = enc(src), d = enc(dst);
        struct stat st;
        if (::lstat(s.constData(), &st) != 0) {
            ok = false;
            break;
        }
        if (S_ISLNK(st.st_mode)) {
            // readlink adds no terminator and returns the length, so the text is trimmed to n
            // before use.
            QByteArray link(st.st_size + 1, '\0');
            const ssize_t n = ::readlink(s.constData(), link.data(), size_t(link.size()));
            ok = n >= 0 && ::symlink(link.left(n).constData(), d.constData()) == 0;
        } else if (S_ISDIR(st.st_mode)) {
            // Mode 0700 lets the copy fill a folder whose original is read-only; the real mode
            // follows after its children.
            ok = ::mkdir(d.constData(), 0700) == 0 && copyBelow(src, dst, depth + 1, message, keepGoing);
        } else if (S_ISREG(st.st_mode)) {
            ok = copyFile(s, d, st);
        } else {
            continue;  // devices, sockets, pipes are no project objects
        }
        if (!ok)
            break;
        if (!S_ISLNK(st.st_mode))
            setTimesAndMode(src, dst, st);
    }
    // A message set deeper in the recursion is kept, as it names the first cause.
    if (!ok && message && message->isEmpty())
        *message = reason(errno);
    ::closedir(dir);
    return ok;
}

} // namespace

QString reason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT: return QStringLiteral("недостаточно места на диске");
    case EACCES:
    case EPERM: return QStringLiteral("нет доступа");
    case EROFS: return QStringLiteral("диск только для чтения");
    case ENAMETOOLONG: return QStringLiteral("слишком длинное имя");
    default: return QString::fromLocal8Bit(std::strerror(error));
    }
}

// For /a/Big this gives /a/.Big.part~. Sharing the target's parent folder lets the final rename
// work without copying data.
QString partOf(const QString &target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".part~");
}

bool copyTree(const QString &source, const QString &target, bool durable, QString *message, const KeepGoing &keepGoing)
{
    const QString part = partOf(target);
    // A leftover of an interrupted copy would make the exclusive creation below fail.
    removeTree(part);
    QDir().mkpath(QFileInfo(target).absolutePath());
    struct stat st;
    const auto refused = [message](int error) {
        if (message && message->isEmpty())
            *message = reason(error);
        return false;
    };
    if (::lstat(enc(source).constData(), &st) != 0)
        return refused(errno);
    bool ok = false;
    if (S_ISREG(st.st_mode)) {
        ok = copyFile(enc(source), enc(part), st);
        // Only the message is wanted here; the flow goes on to the common cleanup, which removes
        // the partly written file.
        if (!ok)
            refused(errno);
    } else if (S_ISLNK(st.st_mode)) {
        QByteArray link(st.st_size + 1, '\0');
        const ssize_t n = ::readlink(enc(source).constData(), link.data(), size_t(link.size()));
        ok = n >= 0 && ::symlink(link.left(n).constData(), enc(part).constData()) == 0;
        if (!ok)
            return refused(errno);
    } else if (S_ISDIR(st.st_mode)) {
        if (::mkdir(enc(part).constData(), 0700) != 0)
            return refused(errno);
        ok = copyBelow(source, part, 0, message, keepGoing);
    } else {
        return refused(EINVAL);
    }
    if (ok && !S_ISLNK(st.st_mode)) {
        setTimesAndMode(source, part, st);
        // Everything on the target's device reaches the disk before the copy takes its name.
        if (durable) {
            // One syncfs flushes the whole file system holding the copy, instead of an fsync for
            // each file.
            const int fd = ::open(enc(part).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
            ok = fd >= 0 && ::syncfs(fd) == 0;
            if (fd >= 0)
                ::close(fd);
        }
    }
    // RENAME_NOREPLACE makes the rename fail if something has taken the target name meanwhile, so
    // nothing there is overwritten.
    if (ok && ::renameat2(AT_FDCWD, enc(part).constData(), AT_FDCWD, enc(target).constData(), RENAME_NOREPLACE) != 0)
        ok = refused(errno);
    if (!ok) {
        removeTree(part);
        return false;
    }
    if (!durable)
        return true;
    // The new name itself is made durable.
    const int parent = ::open(enc(QFileInfo(target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here does not undo the copy, which already stands complete under its name.
    if (parent >= 0) {
        ::fsync(parent);
        ::close(parent);
    }
    return true;
}

bool removeTree(const QString &path)
{
    const QByteArray p = enc(path);
    struct stat st;
    // A path that does not exist counts as removed.
    if (::lstat(p.constData(), &st) != 0)
        return errno == ENOENT;
    if (!S_ISDIR(st.st_mode))
        return ::unlink(p.constData()) == 0;
    DIR *dir = ::opendir(p.constData());
    bool ok = dir != nullptr;
    while (dir) {
        struct dirent *e = ::readdir(dir);
        if (!e)
            break;
        if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, ".."))
            continue;
        // Removal goes on after a failed entry, so as much as possible goes, while the failure is
        // still reported.
        ok &= removeTree(path + u'/' + QFile::decodeName(e->d_name));
    }
    if (dir)
        ::closedir(dir);
    return ::rmdir(p.constData()) == 0 && ok;
}

} // namespace TreeCopy
