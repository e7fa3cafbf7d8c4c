/*
 * Carries out copy, move, delete and rename requests given as lists of Windows paths, and answers
 * with an outcome for the sources, an error code and an aborted flag. run makes one Impl for the
 * request, which holds the result, the progress and the remembered answers. Copies and moves pass
 * from copyOrMove, which pairs sources with targets, to transfer, which settles conflicts and
 * walks folders, and on to copyFile for the bytes. One cancelled flag, set by callbacks, the
 * progress window or an answer, is checked between steps and decides the final code before the
 * outcomes do.
 */
#include "Platform/FileOperation/FileOperation.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/FileOperation/Trash.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

#include <utility>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Windows error numbers that callers receive as the result's code. A code still 0 at the end means
// that nothing failed and nothing was cancelled.
constexpr int kErrorCancelled = 1223;
constexpr int kErrorFileNotFound = 2;
constexpr int kErrorFailed = 1627;
constexpr int kErrorInvalidParameter = 87;

// The bytes returned are a temporary: constData() of it may be passed straight to a system call,
// but the pointer is gone once that statement ends.
QByteArray enc(const QString &p)
{
    return QFile::encodeName(p);
}

QString errnoText(int e)
{
    return QString::fromLocal8Bit(std::strerror(e));
}

// Looks at the name itself and does not follow a link. The tests for existence and for folders
// below are built on this.
bool lst(const QString &p, struct stat &st)
{
    return ::lstat(enc(p).constData(), &st) == 0;
}

// True also for a link whose target is gone, so such a link can still be copied, deleted or found
// in the way of a new name.
bool existsNative(const QString &p)
{
    struct stat st;
    return lst(p, st);
}

// A link to a folder does not count as a folder here, so a target that is such a link is not
// treated as a place to put things into.
bool isDirNative(const QString &p)
{
    struct stat st;
    return lst(p, st) && S_ISDIR(st.st_mode);
}

// Last component of a Windows path ("\" or "/" separated).
QString winName(const QString &w)
{
    // Closing separators are dropped first, so "C:\Docs\" gives "Docs". Without a separator
    // lastIndexOf gives -1, and mid(0) returns the whole name.
    QString s = w;
    while (s.size() > 1 && (s.endsWith(u'\\') || s.endsWith(u'/')))
        s.chop(1);
    const int i = std::max(s.lastIndexOf(u'\\'), s.lastIndexOf(u'/'));
    return s.mid(i + 1);
}

// "C:\Docs\a.txt" gives "C:\Docs" and "C:\a.txt" gives "C:". A name without a separator has no
// parent and gives an empty string.
QString winParent(const QString &w)
{
    QString s = w;
    while (s.size() > 1 && (s.endsWith(u'\\') || s.endsWith(u'/')))
        s.chop(1);
    const int i = std::max(s.lastIndexOf(u'\\'), s.lastIndexOf(u'/'));
    return i < 0 ? QString() : s.left(i);
}

QString winJoin(const QString &folder, const QString &name)
{
    if (folder.endsWith(u'\\') || folder.endsWith(u'/'))
        return folder + name;
    return folder + u'\\' + name;
}

QString natJoin(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The slash of a name directly under the root is at 0, and the root itself must be returned then,
// not the empty string left(0) would give.
QString natParent(const QString &p)
{
    const int i = p.lastIndexOf(u'/');
    return i <= 0 ? QStringLiteral("/") : p.left(i);
}

// The native path of a target: its folder resolved, its own name kept as given unless an
// object of that name exists in another letter case (then that object is the target).
QString targetNative(const QString &win)
{
    return WinPath::toNative(win);
}

// Entries of a native folder, sorted by name, "." and ".." left out; links not followed.
QStringList entriesOf(const QString &dir)
{
    // The whole listing is taken before it is returned, so callers may create, move or delete
    // entries while they walk it. A folder that cannot be opened looks like an empty one.
    QStringList out;
    DIR *d = ::opendir(enc(dir).constData());
    if (!d)
        return out;
    while (dirent *e = ::readdir(d)) {
        const char *n = e->d_name;
        if (std::strcmp(n, ".") == 0 || std::strcmp(n, "..") == 0)
            continue;
        out << QFile::decodeName(n);
    }
    ::closedir(d);
    out.sort();
    return out;
}

// Bytes of the regular files of a tree; links are not followed.
qint64 treeSizeAt(int dirfd, const char *name)
{
    // Each level is looked up from its parent's open descriptor, so long paths are not resolved
    // again for each file. What cannot be read counts as 0, since the sum only feeds the progress.
    struct stat st;
    if (::fstatat(dirfd, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return 0;
    if (S_ISREG(st.st_mode))
        return st.st_size;
    if (!S_ISDIR(st.st_mode))
        return 0;
    const int fd = ::openat(dirfd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // fdopendir takes over the descriptor and closedir closes it later. Only when fdopendir fails
    // does it have to be closed here.
    DIR *d = fd < 0 ? nullptr : ::fdopendir(fd);
    if (!d) {
        if (fd >= 0)
            ::close(fd);
        return 0;
    }
    qint64 total = 0;
    while (dirent *e = ::readdir(d)) {
        const char *n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
            continue;
        // Some file systems do not tell the type in the listing; those entries are passed on and
        // the fstatat of the next call decides. Links and special files are left out without a
        // system call.
        if (e->d_type == DT_REG || e->d_type == DT_DIR || e->d_type == DT_UNKNOWN)
            total += treeSizeAt(fd, n);
    }
    ::closedir(d);
    return total;
}

qint64 treeSize(const QString &p)
{
    return treeSizeAt(AT_FDCWD, enc(p).constData());
}

// Bytes of the regular files of the trees at the native paths, as treeSize counts them. The
// folders inside the given folders are counted on several threads, each taking the next one left.
qint64 treesSize(const QStringList &paths)
{
    qint64 total = 0;
    std::vector<QByteArray> folders;
    // This pass counts the files lying directly in the given folders and only collects their
    // subfolders. One source with 200 subfolders thus becomes 200 pieces of work that the threads
    // can share.
    for (const QString &p : paths) {
        const QByteArray path = enc(p);
        struct stat st;
        if (::lstat(path.constData(), &st) != 0)
            continue;
        if (S_ISREG(st.st_mode)) {
            total += st.st_size;
            continue;
        }
        DIR *d = S_ISDIR(st.st_mode) ? ::opendir(path.constData()) : nullptr;
        if (!d)
            continue;
        const int fd = ::dirfd(d);
        while (dirent *e = ::readdir(d)) {
            const char *n = e->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                continue;
            if (e->d_type == DT_DIR)
                folders.push_back(path + '/' + n);
            else if (e->d_type == DT_REG || e->d_type == DT_UNKNOWN)
                total += treeSizeAt(fd, n);
        }
        ::closedir(d);
    }
    std::atomic<size_t> next{0};
    std::atomic<qint64> inFolders{0};
    const auto count = [&] {
        qint64 sum = 0;
        // next++ is atomic, so no two threads get the same index. The list of folders is complete
        // before the first thread starts and does not change afterwards, so it is read without a
        // lock.
        for (size_t i = next++; i < folders.size(); i = next++)
            sum += treeSizeAt(AT_FDCWD, folders[i].constData());
        inFolders += sum;
    };
    // Three folders on a machine with 16 cores use 3 threads, and 100 folders use 8. The calling
    // thread is one of them, so one helper fewer is started, and with no folders none is.
    const size_t threads = std::min<size_t>(folders.size(), size_t(std::clamp(QThread::idealThreadCount(), 1, 8)));
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t)
        helpers.emplace_back(count);
    count();
    // The helpers use this function's local variables, so they must have ended before it returns
    // and before inFolders is read.
    for (std::thread &t : helpers)
        t.join();
    return total + inFolders;
}

// Copies the user's extended attributes (the Windows attributes among them) of one open file
// onto another.
void copyUserXattrs(int from, int to)
{
    // Most lists of names fit the small buffer; ERANGE says this one does not, and its length is
    // then asked for and the memory allocated. Failures are not reported, so a copy can succeed
    // without its attributes.
    char small[1024];
    std::unique_ptr<char[]> large;
    char *names = small;
    ssize_t len = ::flistxattr(from, small, sizeof small);
    if (len < 0 && errno == ERANGE) {
        len = ::flistxattr(from, nullptr, 0);
        if (len <= 0)
            return;
        large.reset(new char[size_t(len)]);
        names = large.get();
        len = ::flistxattr(from, names, size_t(len));
    }
    // The names stand one after another, each closed by a NUL. In "user.a", "user.bc" the second
    // starts at 7 and the list ends at 15.
    for (ssize_t i = 0; i < len;) {
        const char *name = names + i;
        i += ssize_t(std::strlen(name)) + 1;
        // Names outside "user.", such as those of the security and system groups, are left out;
        // those belong to the system rather than to the file's user.
        if (std::strncmp(name, "user.", 5) != 0)
            continue;
        char value[256];
        ssize_t vlen = ::fgetxattr(from, name, value, sizeof value);
        if (vlen >= 0) {
            ::fsetxattr(to, name, value, size_t(vlen), 0);
            continue;
        }
        // Only a value longer than 256 bytes comes this far: its length is asked for first, then
        // it is read whole. An attribute that fails for another reason is passed over and the next
        // one is tried.
        if (errno != ERANGE || (vlen = ::fgetxattr(from, name, nullptr, 0)) < 0)
            continue;
        std::unique_ptr<char[]> big(new char[size_t(vlen)]);
        vlen = ::fgetxattr(from, name, big.get(), size_t(vlen));
        if (vlen >= 0)
            ::fsetxattr(to, name, big.get(), size_t(vlen), 0);
    }
}

// The process's file mode creation mask; -1 when it cannot be read.
int creationMask()
{
    // Read from /proc because the umask call can tell the mask only by setting a new one, which
    // would affect files other threads create meanwhile. The text is octal: "0022" gives 18, that
    // is 022.
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("Umask:")) {
            bool ok = false;
            const int mask = line.mid(6).trimmed().toInt(&ok, 8);
            return ok ? mask : -1;
        }
    return -1;
}

// A folder opened for the names in it; -1 when it cannot be (then paths are used).
int openFolder(int at, const char *name)
{
    return ::openat(at, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool hasMask(const QString &name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// "name (2).ext", "name (3).ext"... free in the native folder.
QString freeName(const QString &nativeFolder, const QString &name, bool copyOfSelf)
{
    QString stem = name;
    QString ext;
    // A dot in first place does not start an extension: ".profile" becomes ".profile (2)", while
    // "report.txt" becomes "report (2).txt".
    const int dot = name.lastIndexOf(u'.');
    if (dot > 0) {
        stem = name.left(dot);
        ext = name.mid(dot);
    }
    // A copy beside its own source tries "Копия a.txt" first and then "Копия (2) a.txt". The other
    // form has no unnumbered variant, so it passes over 1 and starts with "a (2).txt".
    for (int n = 1; n < 100000; ++n) {
        QString candidate;
        if (copyOfSelf)
            candidate = n == 1 ? QStringLiteral("Копия ") + name
                               : QStringLiteral("Копия (%1) ").arg(n) + name;
        else if (n == 1)
            continue;
        else
            candidate = stem + QStringLiteral(" (%1)").arg(n) + ext;
        if (!existsNative(targetNative(winJoin(WinPath::fromNative(nativeFolder), candidate))))
            return candidate;
    }
    return name;
}

// Box-layer questions used when the caller installed no handler.
FileOperation::Reply askConflictBox(const FileOperation::Conflict &c)
{
    FileOperation::Reply r;
    QString prompt;
    QString title;
    // Only a folder meeting a folder gets the question about merging. A file meeting a folder gets
    // the question about files, and transfer refuses that pair if the answer is to replace.
    if (c.sourceIsFolder && c.targetIsFolder) {
        title = QStringLiteral("Подтверждение замены папки");
        prompt = QStringLiteral("Эта папка уже содержит папку \"%1\".\n\nЕсли имена файлов в папках совпадут, "
                                "файлы будут заменены.\n\nПродолжить?")
                     .arg(winName(c.target));
    } else {
        title = QStringLiteral("Подтверждение замены файла");
        prompt = QStringLiteral("Эта папка уже содержит файл \"%1\".\n\nЗаменить имеющийся файл\n%2\nфайлом\n%3?")
                     .arg(winName(c.target), c.target, c.source);
    }
    const int a = Boxes::MsgBox(prompt, Boxes::vbYesNoCancel | Boxes::vbQuestion, title);
    // Anything but Yes and No counts as Cancel, so closing the box does not replace a file. This
    // box has no "for all", so it asks again at the next conflict.
    r.answer = a == Boxes::vbYes ? FileOperation::Answer::Replace
               : a == Boxes::vbNo ? FileOperation::Answer::Skip
                                  : FileOperation::Answer::Cancel;
    return r;
}

// A single object is named in the question and called a file or a folder after a look at the disk;
// several are only counted. The function only asks, and what a No leads to is up to the caller.
bool askConfirmBox(FileOperation::Question q, const QStringList &paths, bool toTrash)
{
    QString prompt;
    QString title;
    if (q == FileOperation::Question::MakeFolder) {
        title = QStringLiteral("Создание папки");
        prompt = QStringLiteral("Папка \"%1\" не существует.\n\nСоздать её?").arg(paths.value(0));
    } else if (paths.size() == 1) {
        bool folder = isDirNative(WinPath::toNative(paths.first()));
        const QString n = winName(paths.first());
        title = folder ? QStringLiteral("Подтверждение удаления папки") : QStringLiteral("Подтверждение удаления файла");
        if (toTrash)
            prompt = folder ? QStringLiteral("Вы действительно хотите удалить папку \"%1\" и переместить всё её содержимое в корзину?").arg(n)
                            : QStringLiteral("Вы действительно хотите отправить \"%1\" в корзину?").arg(n);
        else
            prompt = folder ? QStringLiteral("Вы действительно хотите удалить папку \"%1\" и всё её содержимое?").arg(n)
                            : QStringLiteral("Вы действительно хотите удалить \"%1\"?").arg(n);
    } else {
        title = QStringLiteral("Подтверждение удаления группы файлов");
        prompt = toTrash ? QStringLiteral("Вы действительно хотите отправить эти объекты (%1) в корзину?").arg(paths.size())
                         : QStringLiteral("Вы действительно хотите удалить эти объекты (%1)?").arg(paths.size());
    }
    return Boxes::MsgBox(prompt, Boxes::vbYesNo | Boxes::vbQuestion, title) == Boxes::vbYes;
}

} // namespace

// Lives for one run, so remembered answers and the cancelled state do not pass into the next one.
// It refers to the operation for the flags and callbacks.
struct FileOperation::Impl {
    FileOperation &op;
    Result result;
    Progress progress;
    bool cancelled = false;
    std::optional<Answer> fileAnswer;    // remembered "for all" answers
    std::optional<Answer> folderAnswer;
    // One Yes covers the later missing folders of the same run, so a copy of many files asks about
    // making folders once.
    bool makeFolderYes = false;
    const int umaskBits = creationMask();

    // A child of a folder this copy has just made: its source and target folders open, and its
    // name in both, so that each system call looks up one name instead of the whole path.
    struct Within {
        // The descriptors are borrowed: the transfer call that opened them closes them after its
        // last child. The name is already in native encoding.
        int src = -1;
        int dst = -1;
        QByteArray name;
    };

    explicit Impl(FileOperation &o) : op(o) {}

    bool flag(int f) const { return (op.m_flags & f) != 0; }

    // Takes a cancel request into the run's own flag. Nothing clears cancelled during a run, so
    // once set it stops the remaining steps too.
    bool stopped()
    {
        if (op.m_cancel)
            cancelled = true;
        return cancelled;
    }

    // Someone is told the progress (the totals are worth counting).
    bool reporting() const { return (op.m_progress || op.m_window) && !flag(FOF_SILENT); }

    // Either listener may ask to stop by returning false, and both are told even when the first
    // one does. A silent run tells no one but still notices a cancel request through stopped.
    void report(const QString &current)
    {
        progress.current = current;
        if (!flag(FOF_SILENT)) {
            if (op.m_window && !op.m_window->update(progress))
                cancelled = true;
            if (op.m_progress && !op.m_progress(progress))
                cancelled = true;
        }
        stopped();
    }

    Reply askConflict(const Conflict &c)
    {
        // The flags come before remembered answers and before a question. Renaming is tested
        // first, so a request with both flags keeps the existing object and gives the new one a
        // free name.
        if (flag(FOF_RENAMEONCOLLISION))
            return {Answer::Rename, true, {}};
        if (flag(FOF_NOCONFIRMATION))
            return {Answer::Replace, true, {}};
        // Merging folders and replacing files are remembered apart: "replace all" given for files
        // does not agree to merge folders. A file meeting a folder shares the answer for files.
        std::optional<Answer> &remembered = c.sourceIsFolder && c.targetIsFolder ? folderAnswer : fileAnswer;
        if (remembered)
            return {*remembered, true, {}};
        Reply r = op.m_conflict ? op.m_conflict(c) : askConflictBox(c);
        // Cancel is not remembered, as it ends the whole run by itself. A remembered Rename comes
        // back without a name, and transfer then picks a free one.
        if (r.forAll && r.answer != Answer::Cancel)
            remembered = r.answer;
        return r;
    }

    bool confirm(Question q, const QStringList &paths, bool toTrash)
    {
        if (flag(FOF_NOCONFIRMATION))
            return true;
        if (q == Question::MakeFolder && (flag(FOF_NOCONFIRMMKDIR) || makeFolderYes))
            return true;
        const bool yes = op.m_confirm ? op.m_confirm(q, paths, toTrash) : askConfirmBox(q, paths, toTrash);
        if (yes && q == Question::MakeFolder)
            makeFolderYes = true;
        return yes;
    }

    // Makes a native folder with its missing parents, asking once. False: refused or failed.
    bool makeFolders(const QString &win, QString &message)
    {
        const QString nat = targetNative(win);
        if (isDirNative(nat))
            return true;
        // A refusal stops the run, and the pairs still to come are reported as cancelled. A folder
        // that cannot be made fails only the current pair, so the caller reads cancelled to tell
        // the two apart.
        if (!confirm(Question::MakeFolder, {win}, false)) {
            cancelled = true;
            return false;
        }
        if (!QDir().mkpath(nat)) {
            message = QStringLiteral("Не удалось создать папку ") + win;
            return false;
        }
        return true;
    }

    // --- copying one file or link -------------------------------------------------------

    // A name beside dst for its copy in progress; created exclusively by the caller.
    QString tempBeside(const QString &dst)
    {
        // The temporary file lies in the target's own folder, so the closing rename stays within
        // one file system. Cutting the name to 180 bytes leaves room for the marks and about 12
        // hex digits, some 200 bytes in all, under the usual limit of 255.
        QByteArray name = enc(dst.mid(dst.lastIndexOf(u'/') + 1));
        if (name.size() > 180)
            name.truncate(180);
        return natJoin(natParent(dst), QStringLiteral(".~") + QFile::decodeName(name) + u'.'
                                           + QString::number(tempSeed + ++tempCount, 16) + QStringLiteral(".part"));
    }

    // The random start keeps programs working in the same folder apart, and the counter gives each
    // call in this run a new name. The shift leaves 48 bits, which is 12 hex digits.
    quint64 tempSeed = QRandomGenerator::global()->generate64() >> 16;
    quint64 tempCount = 0;
    std::unique_ptr<char[]> buffer;   // for file systems that copy only through user space
    // This is also the step of progress and cancelling: a file of 10 MiB reports at least ten
    // times, and a request to stop waits for one chunk at most.
    static constexpr size_t kChunk = 1 << 20;

    // Copies the bytes of in to out a chunk at a time with a progress report after each:
    // in the kernel (copy_file_range, else sendfile) where it can, else through the buffer.
    // False with errno set on a failure; cancelled is set when the report asked to stop.
    bool copyBytes(int in, int out, qint64 size, const QString &srcWin)
    {
        // A file of reported size 0 may still have contents, as those in /proc do. It goes
        // straight to plain reading, which finds them.
        enum { Range, Send, Buffer } way = size > 0 ? Range : Buffer;
        qint64 done = 0;
        for (;;) {
            ssize_t n = 0;
            if (way == Range) {
                n = ::copy_file_range(in, nullptr, out, nullptr, kChunk, 0);
                // An error of this kind before the first byte means that the call does not suit
                // these two files, so the next way is tried from the start. After the first byte
                // the same error is a real failure.
                if (n < 0 && done == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP
                                          || errno == EBADF || errno == EPERM)) {
                    way = Send;
                    continue;
                }
            } else if (way == Send) {
                n = ::sendfile(out, in, nullptr, kChunk);
                if (n < 0 && done == 0 && (errno == EINVAL || errno == ENOSYS)) {
                    way = Buffer;
                    continue;
                }
            } else {
                if (!buffer)
                    buffer.reset(new char[kChunk]);
                n = ::read(in, buffer.get(), kChunk);
                // write may take less than it is given, so the rest is offered again until the
                // chunk is out. An interrupted write adds 0 and is repeated from the same place.
                for (ssize_t off = 0; n > 0 && off < n;) {
                    const ssize_t w = ::write(out, buffer.get() + off, size_t(n - off));
                    if (w < 0 && errno != EINTR)
                        return false;
                    off += std::max<ssize_t>(w, 0);
                }
            }
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            // The end is where reading finds no more bytes, not where st_size said. A file that
            // grew meanwhile is copied to its new end.
            if (n == 0)
                return true;
            done += n;
            progress.bytesDone += n;
            report(srcWin);
            // True here does not mean a whole copy. The caller has to look at cancelled before it
            // gives the file its final name.
            if (cancelled)
                return true;
        }
    }

    // Copies src (st: its lstat) over dst through a temporary name; dst is replaced only when
    // the copy is whole, with the source's permissions, extended attributes and times. A
    // durable copy is synced with its folder before it counts as done. In a folder this
    // operation has just made (fresh) nothing can be replaced: a plain copy is written under its
    // own name there (a link still goes through a temporary one), and removed again when it fails.
    Outcome copyFile(const QString &srcWin, const QString &src, const struct stat &st, const QString &dst,
                     bool durable, QString &message, bool fresh = false, const Within *within = nullptr)
    {
        const bool direct = fresh && !durable && S_ISREG(st.st_mode);
        QString tmp = direct ? dst : tempBeside(dst);
        if (S_ISLNK(st.st_mode)) {
            // readlink does not close the text with a NUL; cutting the array to the length
            // returned does. The link's text is copied as it stands, so a relative link stays
            // relative.
            QByteArray target(4096, '\0');
            const ssize_t n = ::readlink(enc(src).constData(), target.data(), size_t(target.size()));
            if (n < 0) {
                message = errnoText(errno);
                return Outcome::Failed;
            }
            target.truncate(int(n));
            // symlink refuses a name already in use, so the new link is made under the temporary
            // name and the rename puts it in place of what was there.
            if (::symlink(target.constData(), enc(tmp).constData()) != 0
                || ::rename(enc(tmp).constData(), enc(dst).constData()) != 0) {
                message = errnoText(errno);
                ::unlink(enc(tmp).constData());
                return Outcome::Failed;
            }
            return Outcome::Done;
        }
        if (!S_ISREG(st.st_mode)) {
            message = QStringLiteral("Объект не является файлом: ") + srcWin;
            return Outcome::Failed;
        }
        // Not blocking: a special file put in the source's place meanwhile is never waited for.
        const int inFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        const int in = within ? ::openat(within->src, within->name.constData(), inFlags) : ::open(enc(src).constData(), inFlags);
        if (in < 0) {
            message = errnoText(errno);
            return Outcome::Failed;
        }
        QByteArray tmpName = enc(tmp);
        // Under its own name in a folder no one else may enter yet, a file is made with its final
        // permissions where the mask leaves them whole and they let its owner write (the
        // attributes are written after them).
        const mode_t mode = st.st_mode & 07777;
        // Mode 0644 with mask 022 qualifies, as no bit is lost. 0664 would lose 020, and 0444
        // would bar the owner from writing attributes; both are created as 0600 and get their mode
        // from fchmod later. An unread mask, -1, also takes that way.
        const bool finalMode = direct && umaskBits >= 0 && (mode & ~0777) == 0 && (mode & umaskBits) == 0 && (mode & 0200);
        const int outFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
        int out = direct && within ? ::openat(within->dst, within->name.constData(), outFlags, finalMode ? mode : 0600)
                                   : ::open(tmpName.constData(), outFlags, finalMode ? mode : 0600);
        // Says whether the open file has a temporary name and still needs the closing rename. It
        // is kept apart from direct because the block below can turn a direct copy into a renamed
        // one.
        bool renamed = !direct;
        if (out < 0 && direct && errno == EEXIST) {
            // Put there meanwhile by someone else: replaced only by a whole copy.
            renamed = true;
            tmp = tempBeside(dst);
            tmpName = enc(tmp);
            out = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        }
        // Each turn tries a new temporary name, at most 100 times. Any error other than an
        // existing name ends the loop at once and is reported below.
        for (int tries = 0; out < 0 && errno == EEXIST && renamed && tries < 100; ++tries) {
            tmp = tempBeside(dst);
            tmpName = enc(tmp);
            out = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        }
        if (out < 0) {
            message = errnoText(errno);
            ::close(in);
            return Outcome::Failed;
        }
        // The error number comes in as a value, since the closing calls may change errno. The file
        // removed is one this call created, as O_EXCL refuses an existing name.
        auto fail = [&](int e) {
            ::close(in);
            ::close(out);
            ::unlink(tmpName.constData());
            message = errnoText(e);
            return Outcome::Failed;
        };
        if (!copyBytes(in, out, st.st_size, srcWin))
            return fail(errno);
        if (cancelled) {
            ::close(in);
            ::close(out);
            ::unlink(tmpName.constData());
            return Outcome::Cancelled;
        }
        // The Windows attributes travel with the copy, written while its owner may still write
        // it: a read-only mode refuses them to anyone but root.
        copyUserXattrs(in, out);
        // The mode given when a file is created is cut by the mask; fchmod sets it whole. Renamed
        // files were created as 0600 and need it in any case.
        if (!finalMode || renamed)
            ::fchmod(out, mode);
        // Set after the last write, which would otherwise put the current time on the copy.
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
        // The data must reach the disk before the rename, or a crash could leave the final name on
        // a file without its contents.
        if (durable && ::fsync(out) != 0)
            return fail(errno);
        ::close(in);
        // close may be the first call to report a failed write, for example on a network drive.
        // The descriptor is gone even then, so fail, which would close it again, is not used.
        if (::close(out) != 0) {
            const int e = errno;
            ::unlink(tmpName.constData());
            message = errnoText(e);
            return Outcome::Failed;
        }
        if (!renamed)
            return Outcome::Done;
        const QByteArray dstName = enc(dst);
        if (durable ? !AtomicFile::renameOver(tmpName.constData(), dstName.constData())
                    : ::rename(tmpName.constData(), dstName.constData()) != 0) {
            const int e = errno;
            ::unlink(tmpName.constData());
            message = errnoText(e);
            return Outcome::Failed;
        }
        return Outcome::Done;
    }

    // Folds the outcomes of a folder's children into one. A skipped child already keeps the folder
    // from being Done, which in a move keeps the source folder in place.
    static Outcome worse(Outcome a, Outcome b)
    {
        auto rank = [](Outcome o) {
            switch (o) {
            case Outcome::Done: return 0;
            case Outcome::Skipped: return 1;
            case Outcome::Cancelled: return 2;
            case Outcome::SourceMissing: return 3;
            case Outcome::Failed: return 4;
            }
            return 4;
        };
        return rank(a) >= rank(b) ? a : b;
    }

    // --- one source onto one target ------------------------------------------------------

    // freshFolder: dst lies in a folder this operation has just made, so nothing is there yet;
    // within, when given, holds that folder and the source's open.
    Outcome transfer(const QString &srcWin, const QString &src, QString &dstWin, QString dst, bool move,
                     QString &message, bool freshFolder = false, const Within *within = nullptr)
    {
        if (stopped())
            return Outcome::Cancelled;
        struct stat sst;
        if (within ? ::fstatat(within->src, within->name.constData(), &sst, AT_SYMLINK_NOFOLLOW) != 0 : !lst(src, sst)) {
            message = QStringLiteral("Не удаётся найти ") + srcWin;
            return Outcome::SourceMissing;
        }
        const bool srcIsDir = S_ISDIR(sst.st_mode);
        struct stat dst0;
        bool dstExists = !freshFolder && lst(dst, dst0);
        // The same device and inode mean one object reached by two paths, whatever the names look
        // like. A copy then gets a "Копия" name beside the original instead of a question about
        // replacing.
        if (dstExists && dst0.st_dev == sst.st_dev && dst0.st_ino == sst.st_ino) {
            if (move) {
                // Onto itself: at most a change of letter case, made by a plain rename.
                const QString exact = natJoin(natParent(dst), WinPath::nameToNative(winName(dstWin)));
                if (exact != src && ::rename(enc(src).constData(), enc(exact).constData()) != 0) {
                    message = errnoText(errno);
                    return Outcome::Failed;
                }
                return Outcome::Done;
            }
            const QString name = freeName(natParent(dst), winName(dstWin), true);
            // The caller's dstWin is changed too, so the result item names the place where the
            // object really went.
            dstWin = winJoin(winParent(dstWin), name);
            dst = natJoin(natParent(dst), WinPath::nameToNative(name));
            dstExists = false;
        }
        // The slash makes it a test for whole names: "/a/bc" is not inside "/a/b", while "/a/b/c"
        // is. Without this test the walk would copy the folder into itself and meet its own
        // output.
        if (srcIsDir && (dst == src || dst.startsWith(src + u'/'))) {
            message = QStringLiteral("Конечная папка является вложенной папкой исходной: ") + dstWin;
            return Outcome::Failed;
        }
        bool merge = false;
        // Only Rename comes back to the top, with a name that may itself be taken. The other
        // answers leave the loop, and the target is looked at afresh on each turn.
        while (dstExists) {
            struct stat dst1;
            lst(dst, dst1);
            const bool dstIsDir = S_ISDIR(dst1.st_mode);
            const Reply r = askConflict({srcWin, dstWin, srcIsDir, dstIsDir});
            if (r.answer == Answer::Cancel) {
                cancelled = true;
                return Outcome::Cancelled;
            }
            if (r.answer == Answer::Skip) {
                // Skipped bytes count as done, because the total included them and the progress
                // would otherwise stop short of its end.
                if (reporting())
                    progress.bytesDone += treeSize(src);
                return Outcome::Skipped;
            }
            if (r.answer == Answer::Rename) {
                const QString name = r.newName.isEmpty() ? freeName(natParent(dst), winName(dstWin), false) : r.newName;
                dstWin = winJoin(winParent(dstWin), name);
                dst = targetNative(dstWin);
                dstExists = existsNative(dst);
                continue;
            }
            // Replace.
            if (srcIsDir != dstIsDir) {
                message = srcIsDir ? QStringLiteral("Нельзя заменить файл папкой: ") + dstWin
                                   : QStringLiteral("Нельзя заменить папку файлом: ") + dstWin;
                return Outcome::Failed;
            }
            // For two folders, replacing means merging: the existing folder stays, and its
            // children are checked for conflicts one by one.
            merge = srcIsDir;
            break;
        }

        if (!srcIsDir) {
            if (move) {
                // Within one file system the rename moves the file at once and replaces the
                // target, so its whole size is reported in one step. EXDEV means another file
                // system, and the move goes on as a copy.
                if (::rename(enc(src).constData(), enc(dst).constData()) == 0) {
                    progress.bytesDone += S_ISREG(sst.st_mode) ? sst.st_size : 0;
                    report(srcWin);
                    return Outcome::Done;
                }
                if (errno != EXDEV) {
                    message = errnoText(errno);
                    return Outcome::Failed;
                }
            }
            // A move passes itself as durable: the source is deleted right afterwards, so the copy
            // must be on the disk first. If that deletion fails, both files remain and the item is
            // reported as failed.
            const Outcome o = copyFile(srcWin, src, sst, dst, move, message, freshFolder, within);
            if (o != Outcome::Done)
                return o;
            if (move && ::unlink(enc(src).constData()) != 0) {
                message = errnoText(errno);
                return Outcome::Failed;
            }
            report(srcWin);
            return Outcome::Done;
        }

        // A folder.
        if (!merge) {
            if (move && ::rename(enc(src).constData(), enc(dst).constData()) == 0) {
                // Counted at the new place, since after the rename nothing is left at the old one.
                if (reporting())
                    progress.bytesDone += treeSize(dst);
                report(srcWin);
                return Outcome::Done;
            }
            // For a move this point is reached only after the rename above has failed, so errno is
            // still that of the rename. No other call may come between them.
            if (move && errno != EXDEV) {
                message = errnoText(errno);
                return Outcome::Failed;
            }
            // Made for the owner alone. The source's own mode is set after the children are in, as
            // a read-only one would keep them from being created.
            if ((within ? ::mkdirat(within->dst, within->name.constData(), 0700) : ::mkdir(enc(dst).constData(), 0700)) != 0) {
                message = errnoText(errno);
                return Outcome::Failed;
            }
        }
        // A copy into the folder it has just made reads and writes the children by their names
        // in the two open folders (by their paths when a folder cannot be opened).
        Within inside;
        if (!move && !merge) {
            inside.src = within ? openFolder(within->src, within->name.constData()) : openFolder(AT_FDCWD, enc(src).constData());
            inside.dst = within ? openFolder(within->dst, within->name.constData()) : openFolder(AT_FDCWD, enc(dst).constData());
        }
        const bool byName = inside.src >= 0 && inside.dst >= 0;
        Outcome all = Outcome::Done;
        for (const QString &child : entriesOf(src)) {
            QString childDstWin = winJoin(dstWin, WinPath::nameFromNative(child));
            QString childMessage;
            if (byName)
                inside.name = enc(child);
            // The children of a folder made here are told that nothing can be in their way and
            // skip the look for a conflict; those of a merged folder are checked. The recursion
            // uses this same function for files, links and subfolders.
            const Outcome o = transfer(winJoin(srcWin, WinPath::nameFromNative(child)), natJoin(src, child),
                                       childDstWin, natJoin(dst, child), move, childMessage, !merge,
                                       byName ? &inside : nullptr);
            // The folder has one result item, so the first child's message is kept for it. A
            // failed child does not stop its siblings, but a cancelled one ends the loop.
            if (o != Outcome::Done && o != Outcome::Skipped && message.isEmpty())
                message = childMessage;
            all = worse(all, o);
            if (o == Outcome::Cancelled)
                break;
        }
        for (const int fd : {inside.src, inside.dst})
            if (fd >= 0)
                ::close(fd);
        // A merged folder keeps its own attributes, mode and times; only a folder made here takes
        // them from the source. The times come last, as adding children changes them.
        if (!merge) {
            Files::copyNativeMetadata(src, dst);
            ::chmod(enc(dst).constData(), sst.st_mode & 07777);
            const struct timespec times[2] = {sst.st_atim, sst.st_mtim};
            ::utimensat(AT_FDCWD, enc(dst).constData(), times, AT_SYMLINK_NOFOLLOW);
        }
        // A moved folder goes only when everything in it reached the target.
        if (move && all == Outcome::Done && ::rmdir(enc(src).constData()) != 0) {
            message = errnoText(errno);
            return Outcome::Failed;
        }
        return all;
    }

    // --- the operations ------------------------------------------------------------------

    struct Source {
        QString win;
        bool fromMask = false;
        // Ties the files a mask found to the target given for that mask. With several targets, all
        // matches of the second path have group 1 and go to the second target.
        int group = 0;   // index of the request path it came from
    };

    std::vector<Source> expand()
    {
        std::vector<Source> out;
        for (int i = 0; i < op.m_from.size(); ++i) {
            const QString &w = op.m_from.at(i);
            const QString name = winName(w);
            // A path without a mask is passed on even if nothing is there, so that it is reported
            // as missing later. A mask that matches nothing adds no source and so no result item.
            if (!hasMask(name)) {
                out.push_back({w, false, i});
                continue;
            }
            const QString folderWin = winParent(w);
            const QString folder = WinPath::toNative(folderWin);
            for (const QString &e : entriesOf(folder)) {
                const QString ew = WinPath::nameFromNative(e);
                // The mask is compared with the name in its Windows form, the form in which the
                // request was written.
                if (!Vb::MaskMatch(ew, name))
                    continue;
                if (flag(FOF_FILESONLY) && isDirNative(natJoin(folder, e)))
                    continue;
                out.push_back({winJoin(folderWin, ew), true, i});
            }
        }
        return out;
    }

    void add(const QString &src, const QString &dst, Outcome o, const QString &message)
    {
        result.items.append({src, dst, o, message});
    }

    void finish()
    {
        // Cancelling outranks the outcomes: code 1223 is given even if some items failed before
        // it.
        if (cancelled) {
            result.code = kErrorCancelled;
            result.aborted = true;
            return;
        }
        // A failure wins over a missing source in either order: missing then failed gives 2 and
        // then 1627, failed then missing stays at 1627. A skipped item sets aborted and leaves the
        // code alone.
        for (const ItemResult &it : result.items) {
            if (it.outcome == Outcome::Skipped)
                result.aborted = true;
            else if (it.outcome == Outcome::SourceMissing && result.code == 0)
                result.code = kErrorFileNotFound;
            else if (it.outcome == Outcome::Failed)
                result.code = kErrorFailed;
            else if (it.outcome == Outcome::Cancelled)
                result.aborted = true;
        }
    }

    void copyOrMove(bool move)
    {
        const std::vector<Source> sources = expand();
        struct Pair {
            QString src;
            QString dst;
        };
        std::vector<Pair> pairs;
        if (flag(FOF_MULTIDESTFILES) && op.m_to.size() > 1) {
            // The targets are counted against the paths of the request, not against what the masks
            // expanded to. The nonzero code set below makes run leave out finish.
            if (op.m_to.size() != op.m_from.size()) {
                for (const Source &s : sources)
                    add(s.win, {}, Outcome::Failed, QStringLiteral("Число целей не равно числу источников"));
                result.code = kErrorInvalidParameter;
                return;
            }
            for (const Source &s : sources) {
                const QString to = op.m_to.at(s.group);
                // A target that is an existing folder, or one for a mask, receives the object
                // under its own name. Otherwise it is taken as the full new name.
                if (s.fromMask || isDirNative(targetNative(to)))
                    pairs.push_back({s.win, winJoin(to, winName(s.win))});
                else
                    pairs.push_back({s.win, to});
            }
        } else {
            const QString to = op.m_to.value(0);
            if (to.isEmpty()) {
                for (const Source &s : sources)
                    add(s.win, {}, Outcome::Failed, QStringLiteral("Не задано место назначения"));
                result.code = kErrorInvalidParameter;
                return;
            }
            bool anyMask = false;
            for (const Source &s : sources)
                anyMask = anyMask || s.fromMask;
            // One plain source and a target that is not a folder means a new name, as in
            // "C:\a.txt" to "C:\b.txt". A mask counts as several files even if it matched one, so
            // its target is a folder, to be made if missing.
            const bool into = isDirNative(targetNative(to)) || sources.size() != 1 || anyMask;
            for (const Source &s : sources)
                pairs.push_back({s.win, into ? winJoin(to, winName(s.win)) : to});
        }

        progress.itemsTotal = int(pairs.size());
        // Walking the trees takes time, so the bytes are counted only when someone will be shown
        // them.
        if (reporting()) {
            QStringList natives;
            for (const Pair &p : pairs)
                natives << WinPath::toNative(p.src);
            progress.bytesTotal = treesSize(natives);
        }
        // A first report before any work gives the listener the totals and a chance to stop before
        // a file is touched.
        report({});

        for (const Pair &p : pairs) {
            // After a stop the loop still runs on, so the pairs left over get their items and the
            // caller can see what was not done.
            if (stopped()) {
                add(p.src, p.dst, Outcome::Cancelled, {});
                continue;
            }
            QString message;
            const QString src = WinPath::toNative(p.src);
            // Looked at before the target's folder is made, so a missing source neither asks about
            // a folder nor leaves an empty one behind.
            if (!existsNative(src)) {
                add(p.src, p.dst, Outcome::SourceMissing, QStringLiteral("Не удаётся найти ") + p.src);
                ++progress.itemsDone;
                continue;
            }
            if (!makeFolders(winParent(p.dst), message)) {
                add(p.src, p.dst, cancelled ? Outcome::Cancelled : Outcome::Failed, message);
                continue;
            }
            progress.from = winParent(p.src);
            progress.to = winParent(p.dst);
            QString dstWin = p.dst;
            const Outcome o = transfer(p.src, src, dstWin, targetNative(p.dst), move, message);
            add(p.src, dstWin, o, message);
            ++progress.itemsDone;
            report(p.src);
        }
    }

    void remove()
    {
        const std::vector<Source> sources = expand();
        const bool toTrash = flag(FOF_ALLOWUNDO);
        QStringList present;
        for (const Source &s : sources) {
            if (existsNative(WinPath::toNative(s.win)))
                present << s.win;
        }
        // The question covers only what is really there. If nothing is, no one is asked and the
        // loop reports each source as missing.
        if (!present.isEmpty() && !confirm(Question::Delete, present, toTrash)) {
            // A No counts as cancelling the run, so finish answers 1223, and the sources are
            // listed as cancelled with nothing removed.
            cancelled = true;
            for (const Source &s : sources)
                add(s.win, {}, Outcome::Cancelled, {});
            return;
        }
        progress.itemsTotal = int(sources.size());
        for (const Source &s : sources) {
            if (stopped()) {
                add(s.win, {}, Outcome::Cancelled, {});
                continue;
            }
            const QString nat = WinPath::toNative(s.win);
            progress.from = winParent(s.win);
            if (!existsNative(nat)) {
                add(s.win, {}, Outcome::SourceMissing, QStringLiteral("Не удаётся найти ") + s.win);
                continue;
            }
            if (toTrash) {
                // The trash takes the object as a whole and gives its own error text, while a
                // plain delete walks the tree here and reports the first error it met.
                const Trash::Entry e = Trash::put(nat);
                add(s.win, {}, e.ok ? Outcome::Done : Outcome::Failed, e.error);
            } else {
                QString message;
                const bool ok = removeTree(nat, message);
                add(s.win, {}, ok ? Outcome::Done : Outcome::Failed, message);
            }
            ++progress.itemsDone;
            report(s.win);
        }
    }

    // Removes a file, a link (not what it points to) or a folder with everything in it.
    static bool removeTree(const QString &p, QString &message)
    {
        struct stat st;
        // Something already gone counts as removed, so a child that disappears during the walk
        // does not fail the folder.
        if (!lst(p, st))
            return true;
        if (S_ISDIR(st.st_mode)) {
            bool ok = true;
            // The call stands left of &&, so the siblings are still removed after one has failed.
            // The folder's rmdir then fails as well, but the message keeps the first cause.
            for (const QString &e : entriesOf(p))
                ok = removeTree(natJoin(p, e), message) && ok;
            if (::rmdir(enc(p).constData()) != 0) {
                if (message.isEmpty())
                    message = errnoText(errno);
                return false;
            }
            return ok;
        }
        if (::unlink(enc(p).constData()) != 0) {
            if (message.isEmpty())
                message = errnoText(errno);
            return false;
        }
        return true;
    }

    void rename()
    {
        if (op.m_to.size() != op.m_from.size()) {
            for (const QString &s : op.m_from)
                add(s, {}, Outcome::Failed, QStringLiteral("Число новых имён не равно числу объектов"));
            result.code = kErrorInvalidParameter;
            return;
        }
        for (int i = 0; i < op.m_from.size(); ++i) {
            const QString srcWin = op.m_from.at(i);
            QString dstWin = op.m_to.at(i);
            // A bare new name stays in the source's folder: "C:\Docs\a.txt" with "b.txt" becomes
            // "C:\Docs\b.txt".
            if (!dstWin.contains(u'\\') && !dstWin.contains(u'/'))
                dstWin = winJoin(winParent(srcWin), dstWin);
            const QString src = WinPath::toNative(srcWin);
            struct stat sst;
            if (!lst(src, sst)) {
                add(srcWin, dstWin, Outcome::SourceMissing, QStringLiteral("Не удаётся найти ") + srcWin);
                continue;
            }
            const QString resolved = targetNative(dstWin);
            struct stat dst;
            // A different object under the new name refuses the rename; nothing is replaced and no
            // question is asked. The same object under it is let through, which allows a change of
            // letter case alone.
            if (lst(resolved, dst) && !(dst.st_dev == sst.st_dev && dst.st_ino == sst.st_ino)) {
                add(srcWin, dstWin, Outcome::Failed,
                    QStringLiteral("Объект с именем \"%1\" уже существует").arg(winName(dstWin)));
                continue;
            }
            // Built from the name as given, because resolved may carry the spelling of the
            // existing object. When it equals the source path there is nothing to rename and the
            // item counts as done.
            const QString exact = natJoin(WinPath::toNative(winParent(dstWin)), WinPath::nameToNative(winName(dstWin)));
            if (exact != src && ::rename(enc(src).constData(), enc(exact).constData()) != 0) {
                add(srcWin, dstWin, Outcome::Failed, errnoText(errno));
                continue;
            }
            add(srcWin, dstWin, Outcome::Done, {});
        }
    }
};

FileOperation::FileOperation(Function function, QStringList from, QStringList to, int flags)
    : m_function(function), m_from(std::move(from)), m_to(std::move(to)), m_flags(flags)
{
}

namespace {
FileOperation::ProgressWindowFactory &windowFactory()
{
    // Created on first use, so a factory can be installed from any place without depending on the
    // order in which global objects are built.
    static FileOperation::ProgressWindowFactory factory;
    return factory;
}
} // namespace

FileOperation::ProgressWindowFactory FileOperation::setProgressWindowFactory(ProgressWindowFactory factory)
{
    // Hands back the factory that was installed before, so a caller can put it back when it is
    // done.
    return std::exchange(windowFactory(), std::move(factory));
}

FileOperation::Result FileOperation::run()
{
    // A cancel request from before this run is forgotten; only one made while it runs counts.
    m_cancel = false;
    if (!(m_flags & FOF_SILENT) && windowFactory())
        m_window = windowFactory()(m_function, m_title);
    // Destroys the progress window on each way out, the early return for an unknown function
    // included. It is declared before impl and so runs after impl is gone, which reports to that
    // window.
    struct Closing {
        std::unique_ptr<ProgressWindow> &window;
        ~Closing() { window.reset(); }
    } closing{m_window};
    Impl impl(*this);
    switch (m_function) {
    case FO_COPY:
        impl.copyOrMove(false);
        break;
    case FO_MOVE:
        impl.copyOrMove(true);
        break;
    case FO_DELETE:
        impl.remove();
        break;
    case FO_RENAME:
        impl.rename();
        break;
    default:
        impl.result.code = kErrorInvalidParameter;
        return impl.result;
    }
    // A code already set comes from a request refused for its parameters and is kept as it is. The
    // others get their code from the outcomes.
    if (impl.result.code == 0)
        impl.finish();
    return impl.result;
}

// "a", NUL, "b", NUL, NUL gives two paths. Reading stops at the first empty part, so anything
// after a double NUL is ignored.
QStringList FileOperation::splitList(const QString &nulList)
{
    QStringList out;
    for (const QString &p : nulList.split(QChar(0))) {
        if (p.isEmpty())
            break;   // the closing NUL (or a double NUL) ends the list
        out << p;
    }
    return out;
}

QString FileOperation::joinList(const QStringList &paths)
{
    // The counterpart of splitList: each path gets its NUL and one more closes the list. An empty
    // path among them would end the list early when it is split again.
    QString out;
    for (const QString &p : paths)
        out += p + QChar(0);
    return out + QChar(0);
}

int SHFileOperation(SHFILEOPSTRUCT &request)
{
    // The function number is cast unchecked, and run answers an unknown one with 87. The texts of
    // the single items do not reach this caller, only the code and the aborted flag do.
    FileOperation op(FileOperation::Function(request.wFunc), FileOperation::splitList(request.pFrom),
                     FileOperation::splitList(request.pTo), request.fFlags);
    op.setProgressTitle(request.lpszProgressTitle);
    const FileOperation::Result r = op.run();
    request.fAnyOperationsAborted = r.aborted;
    return r.code;
}
