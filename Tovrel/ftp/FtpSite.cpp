#include "Tovrel/ftp/FtpSite.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/ftp/FtpNames.h"
#include "Tovrel/ftp/FtpWorkFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryFile>

#include <optional>
#include <vector>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace WinInet;

// A download written whole into a file opened unnamed, to be linked under `native`. Its last
// buffered bytes may still be in `file`, written out (and checked) before the link.
struct UnlinkedDownload {
    int fd = -1;
    QFile file;
    QString native, localPath;
    UnlinkedDownload() = default;
    UnlinkedDownload(const UnlinkedDownload &) = delete;
    UnlinkedDownload &operator=(const UnlinkedDownload &) = delete;
    ~UnlinkedDownload()
    {
        file.close();
        if (fd >= 0)
            ::close(fd);
    }
};

namespace FtpSite {

namespace {

constexpr DWORD kBlock = 256 * 1024;
// A folder's listing ends with an error past this many entries, long before its rows would
// fill the memory.
constexpr qsizetype kMaxListedEntries = 100000;

void setError(FtpError *error, const QString &operation, DWORD number = 0, const QString &text = {})
{
    if (!error)
        return;
    *error = lastError(operation);
    if (number)
        error->number = number;
    if (!text.isEmpty())
        error->text = text;
}

bool isFolder(const WIN32_FIND_DATA &d)
{
    return (d.dwFileAttributes & ~FILE_ATTRIBUTE_DIRECTORY) == 0;
}

quint64 sizeOf(const WIN32_FIND_DATA &d)
{
    return (quint64(d.nFileSizeHigh) << 32) | d.nFileSizeLow;
}

// All entries of the connection's current folder; false on a failure other than "no entries".
bool findAll(HINTERNET connection, QList<WIN32_FIND_DATA> &out, FtpError *error)
{
    WIN32_FIND_DATA d;
    const HINTERNET find = FtpFindFirstFile(connection, QStringLiteral("*"), &d);
    if (!find) {
        if (GetLastError() == ERROR_NO_MORE_FILES)
            return true;
        setError(error, QStringLiteral("FtpFindFirstFile"));
        return false;
    }
    do
        out.append(d);
    while (InternetFindNextFile(find, &d));
    const DWORD e = GetLastError();
    InternetCloseHandle(find);
    if (e != ERROR_NO_MORE_FILES) {
        SetLastError(e);
        setError(error, QStringLiteral("InternetFindNextFile"));
        return false;
    }
    return true;
}

// What a newly made file gets (0666 less the process's umask), where a temporary file has 0600.
QFileDevice::Permissions newFilePermissions()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const mode_t mode = 0666 & ~mask;
    QFileDevice::Permissions p;
    const std::pair<mode_t, QFileDevice::Permissions> bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser}, {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {S_IRGRP, QFileDevice::ReadGroup}, {S_IWGRP, QFileDevice::WriteGroup},
        {S_IROTH, QFileDevice::ReadOther}, {S_IWOTH, QFileDevice::WriteOther}};
    for (const auto &[bit, perm] : bits)
        if (mode & bit)
            p |= perm;
    return p;
}

QString shownName(const QString &localPath)
{
    return FtpNames::LastPathSegment(localPath);
}

// Settles a conflict; Replace/Resume go on, the others end the call with their result.
ConflictReply settle(const ConflictAsk &ask, TransferBatch &batch, const TransferHooks &hooks)
{
    if (batch.answer >= 2)
        return {Conflict(batch.answer - 1), {}};
    ConflictReply r = hooks.conflict ? hooks.conflict(ask) : ConflictReply{Conflict::Cancel, {}};
    if (r.answer == Conflict::ReplaceAll)
        batch.answer = 7;
    else if (r.answer == Conflict::SkipAll)
        batch.answer = 8;
    return r;
}

// The file name a rename answer gives: the name, "." and the extension when there is one, with
// the characters no file name may hold replaced and the blanks trimmed; "" when nothing fit
// remains (" ** ", "..").
QString renamedTo(const ConflictReply &r)
{
    QString name = r.newExt.isEmpty() ? r.newName : r.newName + u'.' + r.newExt;
    cQuenta::instance().ReplNotAllowedSymb(name);
    return FtpNames::isSafeName(name) ? name : QString();
}

// The file a display name of the folder stands for, when its Newname.dat gives that name to
// a file of another name that exists; "" otherwise. The folder's table is read once a batch.
QString fileShownAs(const QString &localPath, TransferBatch &batch)
{
    const qsizetype cut = qMax(localPath.lastIndexOf(u'\\'), localPath.lastIndexOf(u'/'));
    if (cut <= 0)
        return {};
    const QString folder = localPath.left(cut);
    if (folder != batch.namesFolder) {
        batch.namesFolder = folder;
        batch.names.clear();
        ShellNames::nnReadTable(cQuenta::instance().PathAndSlash(folder) + QStringLiteral("Newname.dat"), batch.names, 0);
    }
    if (batch.names.isEmpty())
        return {};
    cQuenta &q = cQuenta::instance();
    const QString shown = localPath.mid(cut + 1);
    QString diskName, diskExt;
    qint32 index = 0;
    if (!ShellNames::nnFindWinNameIn(batch.names, diskName, diskExt, 0, 0, q.file_name(shown), q.Ext_file(shown), index))
        return {};
    const QString disk = diskExt.isEmpty() ? diskName : diskName + u'.' + diskExt;
    if (disk.isEmpty() || disk == shown || !FtpNames::isSafeName(disk))
        return {};
    const QString path = folder + u'\\' + disk;
    return QFileInfo(WinPath::toNative(path)).isFile() ? path : QString();
}

// Whether a file opened unnamed can be linked under a name through its /proc entry.
bool procFdLinks()
{
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

// Links a file opened unnamed under `native`; a file of that name that came meanwhile is
// replaced, through a temporary name beside it, as a rename replaces it. The failure, or "".
QString linkUnnamed(int fd, const QString &native)
{
    const QByteArray from = "/proc/self/fd/" + QByteArray::number(fd);
    const QByteArray to = QFile::encodeName(native);
    if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), AT_SYMLINK_FOLLOW) == 0)
        return {};
    if (errno == EEXIST) {
        const QByteArray step = QFile::encodeName(QFileInfo(native).path()) + "/.tovrel-" +
                                QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        if (::linkat(AT_FDCWD, from.constData(), AT_FDCWD, step.constData(), AT_SYMLINK_FOLLOW) == 0) {
            if (::rename(step.constData(), to.constData()) == 0)
                return {};
            const int e = errno;
            ::unlink(step.constData());
            errno = e;
        }
    }
    return QString::fromLocal8Bit(strerror(errno));
}

// Links the batch's download that waits for its name; false, with its failure, when it cannot.
bool linkWaiting(TransferBatch &batch, FtpError *error)
{
    const std::shared_ptr<UnlinkedDownload> u = std::move(batch.unlinked);
    batch.unlinked.reset();
    if (!u)
        return true;
    QString failure;
    if (u->file.isOpen() && !u->file.flush())
        failure = u->file.errorString().isEmpty() ? QString::fromLocal8Bit(strerror(errno)) : u->file.errorString();
    u->file.close();
    if (failure.isEmpty())
        failure = linkUnnamed(u->fd, u->native);
    if (failure.isEmpty())
        return true;
    setError(error, QStringLiteral("Downloading"), ERROR_ACCESS_DENIED,
             QStringLiteral("Не удаётся записать файл ") + u->localPath + QStringLiteral("\r\n") + failure);
    return false;
}

// The batch's folder holds the name from now on.
void addName(TransferBatch &batch, const QString &native)
{
    const QFileInfo f(native);
    if (f.path() == batch.nativeFolder)
        batch.foldedNames.insert(Vb::FoldCase(f.fileName()));
}

// How long a name found absent stays taken for absent: a file that takes longer to come has
// its successor looked up again.
constexpr auto kLookedUpFor = std::chrono::milliseconds(10);

// The native path of a name (as Windows has it) in the batch's folder when the folder holds it
// in no letter case and, with `look`, nothing on disk has it either; "" otherwise.
QString newNameIn(const TransferBatch &batch, const QString &winName, bool look)
{
    const QString name = WinPath::nameToNative(winName);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        batch.foldedNames.contains(Vb::FoldCase(name)))
        return {};
    const QString direct = batch.nativeFolder + u'/' + name;
    struct stat st;
    return look && ::lstat(QFile::encodeName(direct).constData(), &st) == 0 ? QString() : direct;
}

// The native path of a download's target. From the second file a batch puts into one folder
// on, a name the folder holds in no letter case (and that has not appeared since under its
// own) is placed in it at once; any other is resolved as every Windows path is, to the entry
// it names. `absent` tells that the path placed at once names nothing yet.
QString targetPath(const QString &localPath, TransferBatch &batch, bool *absent = nullptr)
{
    if (absent)
        *absent = false;
    // A name looked up a moment ago, while the last file waited on the server, is not asked again.
    const bool lookedUp = !batch.lookedUp.isEmpty() && batch.lookedUp == localPath &&
                          std::chrono::steady_clock::now() - batch.lookedUpAt < kLookedUpFor;
    batch.lookedUp.clear();
    const qsizetype cut = qMax(localPath.lastIndexOf(u'\\'), localPath.lastIndexOf(u'/'));
    if (cut <= 0)
        return WinPath::toNative(localPath);
    const QString folder = localPath.left(cut);
    if (folder != batch.folder) {
        batch.folder = folder;
        batch.nativeFolder.clear();
        batch.foldedNames.clear();
        return WinPath::toNative(localPath);
    }
    if (batch.nativeFolder.isEmpty()) {
        const QString native = WinPath::toNative(folder);
        DIR *d = ::opendir(QFile::encodeName(native).constData());
        if (!d)
            return WinPath::toNative(localPath);
        while (const dirent *e = ::readdir(d)) {
            const char *n = e->d_name;
            if (!(n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))))
                batch.foldedNames.insert(Vb::FoldCase(QFile::decodeName(n)));
        }
        ::closedir(d);
        batch.nativeFolder = native;
    }
    const QString direct = newNameIn(batch, localPath.mid(cut + 1), !lookedUp);
    if (direct.isEmpty())
        return WinPath::toNative(localPath);
    if (absent)
        *absent = true;
    return direct;
}

// Looks the batch's next file up in the folder the last download went into, while this one
// waits on the server.
void lookUpNext(TransferBatch &batch)
{
    batch.lookedUp.clear();
    const QString &next = batch.next;
    const qsizetype cut = qMax(next.lastIndexOf(u'\\'), next.lastIndexOf(u'/'));
    if (cut > 0 && !batch.nativeFolder.isEmpty() && QStringView(next).left(cut) == batch.folder &&
        !newNameIn(batch, next.mid(cut + 1), true).isEmpty()) {
        batch.lookedUp = next;
        batch.lookedUpAt = std::chrono::steady_clock::now();
    }
}

} // namespace

QString errorText(quint32 n, const QString &operation)
{
    if (n == ERROR_INTERNET_EXTENDED_ERROR)
        return InternetGetLastResponseInfo();  // the reply as the server sent it
    if (n >= 12000 && n <= 12200)
        return InternetErrorText(n);
    QString t = QStringLiteral("Ошибка №") + QString::number(n) + QStringLiteral(" в пп ") + operation;
    if (n >= 1 && n <= 6200) {
        QString s = SystemErrorText(n);
        if (s.size() > 1)
            s.chop(2);
        else
            s.clear();
        t += QStringLiteral("\r\n") + s;
    }
    return t;
}

FtpError lastError(const QString &operation)
{
    const DWORD n = GetLastError();
    return {n, operation, errorText(n, operation)};
}

bool Connect1(PanelFtpState &s, const QString &agent, FtpError *error, INTERNET_STATUS_CALLBACK status)
{
    DisConnect1(s);
    bool portOk = false;
    const int port = s.Port.trimmed().toInt(&portOk);
    if (!portOk || port < 0 || port > 65535) {
        setError(error, QStringLiteral("InternetConnect"), ERROR_INVALID_PARAMETER,
                 QStringLiteral("Неверный номер порта: ") + s.Port);
        return false;
    }
    s.hOpen = InternetOpen(agent, INTERNET_OPEN_TYPE_PRECONFIG);
    if (!s.hOpen) {
        setError(error, QStringLiteral("InternetOpen"));
        return false;
    }
    // Installed before the login, so its exchanges are told too.
    if (status)
        InternetSetStatusCallback(s.hOpen, std::move(status));
    if (s.Server.isEmpty()) {
        setError(error, QStringLiteral("InternetConnect"), ERROR_INVALID_PARAMETER,
                 QStringLiteral("Please enter a server name!"));
        return false;
    }
    if (s.User.isEmpty())
        s.User = QStringLiteral("anonymous");
    if (s.Password.isEmpty())
        s.Password = FtpWork::anonymousPassword();
    s.hConnect = InternetConnect(s.hOpen, s.Server, port, s.User, s.Password, INTERNET_SERVICE_FTP,
                                 s.PassiveMode ? INTERNET_FLAG_PASSIVE : 0, 0);
    s.Connected = s.hConnect != 0;
    if (!s.Connected)
        setError(error, QStringLiteral("InternetConnect"));
    return s.Connected;
}

void DisConnect1(PanelFtpState &s)
{
    if (s.hConnect)
        InternetCloseHandle(s.hConnect);
    if (s.hOpen)
        InternetCloseHandle(s.hOpen);
    s.hConnect = 0;
    s.hOpen = 0;
    s.Connected = false;
    s.IsFtpPanel = false;
}

bool FtpChangeDir(HINTERNET connection, const QString &folder, FtpError *error)
{
    QString f = folder.isEmpty() ? QStringLiteral("/") : folder;
    if (!f.startsWith(u'/'))
        f.prepend(u'/');
    if (!connection) {
        setError(error, QStringLiteral("rcd"), ERROR_INVALID_HANDLE,
                 QStringLiteral("Произошёл разрыв соединения. Смена директории невозможна "));
        return false;
    }
    if (FtpSetCurrentDirectory(connection, f))
        return true;
    setError(error, QStringLiteral("rcd"));
    return false;
}

bool listFolder(const PanelFtpState &s, const QString &folder, QList<FtpEntry> *entries, FtpError *error, int *refused,
                const std::function<bool(const QList<FtpEntry> &fresh)> &rows)
{
    if (!FtpChangeDir(s.hConnect, folder, error))
        return false;
    QString templ = s.Template.isEmpty() ? QStringLiteral("*") : s.Template;
    if (FtpNames::StripLeadingSlash(s.CurrentDir) != FtpNames::StripLeadingSlash(s.StartDir) && !s.UseTemplforSubFolders)
        templ = QStringLiteral("*");
    const FtpNames::NameTemplate names(templ);
    int bad = 0;
    entries->clear();
    QList<FtpEntry> fresh;
    bool tooMany = false;
    const auto take = [&](const QList<WIN32_FIND_DATA> &part) {
        if (entries->size() + part.size() > kMaxListedEntries) {
            tooMany = true;
            return false;
        }
        fresh.clear();
        for (const WIN32_FIND_DATA &d : part) {
            const QString name = d.cFileName.left(d.cFileName.indexOf(QChar(0)));
            if (name == QLatin1String(".") || name == QLatin1String(".."))
                continue;
            if (!FtpNames::isSafeName(name)) {
                ++bad;
                continue;
            }
            const bool folderEntry = d.dwFileAttributes == FILE_ATTRIBUTE_DIRECTORY;
            if (folderEntry ? !s.ShowFolders : !names.matches(name))
                continue;
            fresh.append({name, folderEntry, folderEntry ? 0 : sizeOf(d), d.ftLastWriteTime});
        }
        entries->append(fresh);
        return fresh.isEmpty() || !rows || rows(fresh);
    };
    const bool ok = FtpListFolder(s.hConnect, QString(), take);
    if (refused)
        *refused = bad;
    if (tooMany) {
        setError(error, QStringLiteral("FtpListFolder"), ERROR_INSUFFICIENT_BUFFER,
                 QStringLiteral("Слишком много файлов в папке ") + (folder.isEmpty() ? QStringLiteral("/") : folder) +
                     QStringLiteral(" (больше ") + QLocale(QLocale::Russian).toString(kMaxListedEntries) + u')');
        return false;
    }
    if (!ok && GetLastError() != ERROR_NO_MORE_FILES) {
        setError(error, QStringLiteral("FtpListFolder"));
        return false;
    }
    return true;
}

namespace {

// One folder of FilesRemoteCollection, then each of its sub-folders in the order met, once
// its own listing has been read.
bool collectFolder(HINTERNET connection, const QString &base, const QString &rel, RemoteTree &tree, FtpError *error,
                   int maxEntries, int &seen, const std::function<void(const QString &)> &status)
{
    // A folder that cannot be entered or listed brings nothing; the walk goes on past it.
    const auto unreadable = [&] {
        tree.unreadable.append(rel);
        if (status)
            status(QStringLiteral("Не найдено ни одного файла внктри папки ") + rel);
        return true;
    };
    if (!FtpChangeDir(connection, FtpNames::joinRemote(base, rel), error))
        return unreadable();
    if (status)
        status(QStringLiteral("Ищем первый файл внутри папки ") + rel);
    QList<WIN32_FIND_DATA> all;
    if (!findAll(connection, all, error))
        return unreadable();
    if (all.isEmpty()) {
        if (status)
            status(QStringLiteral("Не найдено ни одного файла внктри папки ") + rel);
        return true;
    }
    if (status && all.size() > 1)
        status(QStringLiteral("Ищем другие файлы внутри папки ") + rel);
    QStringList below;
    for (const WIN32_FIND_DATA &d : all) {
        const QString name = d.cFileName.left(d.cFileName.indexOf(QChar(0)));
        if (name == QLatin1String(".") || name == QLatin1String(".."))
            continue;
        if (!FtpNames::isSafeName(name)) {
            ++tree.refused;
            continue;
        }
        if (++seen > maxEntries) {
            setError(error, QStringLiteral("FilesRemoteCollection"), ERROR_INSUFFICIENT_BUFFER,
                     QStringLiteral("Слишком много файлов в папке ") + rel);
            return false;
        }
        const QString path = rel + u'/' + name;
        if (isFolder(d)) {
            tree.folders.append(path);
            below.append(path);
        } else {
            tree.files.append(path);
            tree.sizes.append(sizeOf(d));
        }
    }
    for (const QString &sub : below)
        if (!collectFolder(connection, base, sub, tree, error, maxEntries, seen, status))
            return false;
    return true;
}

} // namespace

bool FilesRemoteCollection(HINTERNET connection, const QString &base, const QString &folder, RemoteTree &tree,
                           FtpError *error, int maxEntries, const std::function<void(const QString &)> &status)
{
    int seen = 0;
    return collectFolder(connection, base, folder, tree, error, maxEntries, seen, status);
}

qint64 remoteFileSize(HINTERNET connection, const QString &remotePath)
{
    WIN32_FIND_DATA d;
    const HINTERNET find = FtpFindFirstFile(connection, remotePath, &d);
    if (!find)
        return -1;
    InternetCloseHandle(find);
    return isFolder(d) ? -1 : qint64(sizeOf(d));
}

namespace {

// Closes a handle the call was given and did not come to read.
struct CloseUnread {
    HINTERNET handle = 0;
    ~CloseUnread()
    {
        if (handle)
            InternetCloseHandle(handle);
    }
};

// A resumed transfer: the restart offset (REST, given as `restType`), then `verb` and the path
// for its data handle. A server that refuses either ends the session (the next call logs in
// again), the batch offers no resume after it, and 0 comes back.
HINTERNET resumedTransfer(HINTERNET connection, DWORD restType, qint64 offset, const QString &verb,
                          const QString &remotePath, TransferBatch &batch)
{
    HINTERNET data = 0;
    if (FtpCommand(connection, false, restType, QStringLiteral("REST ") + QString::number(offset)) &&
        FtpCommand(connection, true, FTP_TRANSFER_TYPE_BINARY, verb + remotePath, 0, &data) && data)
        return data;
    if (data)
        InternetCloseHandle(data);
    FtpCommand(connection, false, FTP_TRANSFER_TYPE_BINARY, QStringLiteral("QUIT"));
    batch.resumeOK = false;
    return 0;
}

// One download through its steps: the target settled (a conflict there asked about), the data
// channel opened, the blocks received, and the file put under its name. From the connection
// (the file at remotePath), or from an address already opened (`opened`, then no connection).
class Download {
public:
    Download(HINTERNET connection, HINTERNET opened, const QString &remotePath, const QString &localPath,
             qint64 remoteSize, TransferBatch &batch, const TransferHooks &hooks, FtpError *error)
        : m_connection(connection), m_opened(opened), m_remotePath(remotePath), m_localPath(localPath),
          m_remoteSize(remoteSize), m_batch(batch), m_hooks(hooks), m_error(error)
    {
    }

    TransferResult run()
    {
        CloseUnread unread{m_opened};
        m_batch.newName.clear();
        m_batch.newExt.clear();
        if (const std::optional<TransferResult> ended = settleTarget())
            return *ended;
        m_batch.placed = m_localPath;

        // A download shows under its name only whole: it is written under a temporary name beside
        // it and renamed into place. Over an existing file it is made durable first; a file of a
        // new name has nothing to lose and skips that wait, and where the file system can it is
        // written unnamed and linked under its name when whole, in one step. A resumed one is
        // appended to. Every write is checked, the last flush included (a buffered write meets a
        // full disk only then).
        m_hadFile = !m_absent && (QFileInfo::exists(m_native) || QFileInfo(m_native).isSymLink());
        m_held = std::make_shared<UnlinkedDownload>();

        unread.handle = 0;
        const HINTERNET data = openDataChannel();
        workWhileWaiting();
        if (!m_waitingLinked) {
            // The last download's failure ends the batch: this one is left as if never begun.
            if (data)
                InternetCloseHandle(data);
            if (m_error)
                *m_error = m_waitingError;
            return TransferResult::Failed;
        }
        if (!data) {
            setError(m_error, QStringLiteral("Downloading"));
            return TransferResult::Failed;
        }
        return receive(data);
    }

private:
    // The conflict test, run again after every rename: the name the file goes under, or the end
    // of the call (skipped, cancelled, failed).
    std::optional<TransferResult> settleTarget()
    {
        for (;;) {
            m_native = targetPath(m_localPath, m_batch, &m_absent);
            // Only a new name placed at once may go before the last download has its own.
            if (m_batch.unlinked && !(m_connection && m_absent && fileShownAs(m_localPath, m_batch).isEmpty())) {
                if (!linkWaiting(m_batch, m_error))
                    return TransferResult::Failed;
                m_native = targetPath(m_localPath, m_batch, &m_absent);
            }
            const QFileInfo target(m_native);
            if (!m_absent && target.isDir()) {
                // A folder holds the name: the file goes under a free name with "_" in front.
                QString name = target.fileName();
                while (QFileInfo::exists(target.dir().filePath(name)))
                    name.prepend(u'_');
                m_localPath = WinPath::fromNative(target.dir().filePath(name));
                continue;
            }
            QString shown = shownName(m_localPath);
            if (m_absent || !target.exists()) {
                // A name the folder shows for another file: the question is about that file, and
                // "Заменить" replaces it.
                const QString other = fileShownAs(m_localPath, m_batch);
                if (other.isEmpty())
                    return std::nullopt;
                m_localPath = other;
                m_native = targetPath(m_localPath, m_batch, &m_absent);
            }
            const QFileInfo existing(m_native);
            ConflictAsk ask{shown, existing.size(), m_remoteSize,
                            m_batch.resumeOK && existing.size() < m_remoteSize, m_batch.answer != 0, m_localPath};
            const ConflictReply r = settle(ask, m_batch, m_hooks);
            switch (r.answer) {
            case Conflict::Resume:
                if (!ask.canResume)
                    return TransferResult::Failed;
                m_offset = existing.size();
                break;
            case Conflict::Replace:
            case Conflict::ReplaceAll:
                break;
            case Conflict::Rename: {
                const QString name = renamedTo(r);
                if (name.isEmpty())
                    return TransferResult::Cancelled;
                m_localPath = WinPath::fromNative(existing.dir().filePath(name));
                m_batch.newName = r.newName.trimmed();
                m_batch.newExt = r.newExt.trimmed();
                continue;
            }
            case Conflict::Skip:
            case Conflict::SkipAll:
                return TransferResult::Skipped;
            default:
                return TransferResult::Cancelled;
            }
            return std::nullopt;
        }
    }

    // The file of a new name written unnamed, where the file system can.
    void openUnnamed()
    {
        if (m_offset != 0 || m_hadFile || !procFdLinks() || m_held->fd >= 0)
            return;
        // The system applies the umask to the mode, as to any new file.
        m_held->fd = ::open(QFile::encodeName(QFileInfo(m_native).path()).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (m_held->fd >= 0 && !m_held->file.open(m_held->fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle)) {
            ::close(m_held->fd);
            m_held->fd = -1;
        }
    }

    // The last download's link and this one's file, made while the server answers the first
    // command (or at once when there was no wait); once.
    void workWhileWaiting()
    {
        if (m_waitWorked)
            return;
        m_waitWorked = true;
        m_waitingLinked = linkWaiting(m_batch, &m_waitingError);
        if (m_waitingLinked)
            openUnnamed();
        if (m_connection && !m_batch.next.isEmpty())
            lookUpNext(m_batch);
    }

    // The data handle: the address opened, else the raw restart and RETR of a resumed download,
    // else the file opened; 0 when none came.
    HINTERNET openDataChannel()
    {
        HINTERNET data = m_opened;
        if (!data && m_offset > 0) {
            data = resumedTransfer(m_connection, FTP_TRANSFER_TYPE_BINARY, m_offset, QStringLiteral("RETR "), m_remotePath, m_batch);
            // The server takes no offset: the file comes again from its start.
            if (!data)
                m_offset = 0;
        }
        if (!data && !m_opened) {
            // The listing's size stands for the server's SIZE unless what comes differs from it.
            if (m_remoteSize >= 0)
                FtpExpectFileSize(m_connection, m_remoteSize);
            if (m_batch.overlap)
                FtpWhileWaiting(m_connection, [this] { workWhileWaiting(); });
            data = FtpOpenFile(m_connection, m_remotePath, GENERIC_READ, FTP_TRANSFER_TYPE_BINARY);
            FtpWhileWaiting(m_connection, {});
        }
        return data;
    }

    void writeError(const QString &why)
    {
        setError(m_error, QStringLiteral("Downloading"), ERROR_ACCESS_DENIED,
                 QStringLiteral("Не удаётся записать файл ") + m_localPath + QStringLiteral("\r\n") + why);
    }

    // The data into its local file, which then goes under its name; the handle is closed.
    TransferResult receive(HINTERNET data)
    {
        QTemporaryFile direct(QFileInfo(m_native).dir().filePath(QStringLiteral(".tovrel-XXXXXX")));
        direct.setAutoRemove(true);
        QFile tail(m_native);
        QFile &unnamed = m_held->file;
        QFileDevice *out = m_offset > 0 ? static_cast<QFileDevice *>(&tail) : unnamed.isOpen() ? &unnamed : &direct;
        const bool outOpen = m_offset > 0 ? tail.open(QIODevice::WriteOnly | QIODevice::Append) : unnamed.isOpen() || direct.open();
        if (!outOpen) {
            InternetCloseHandle(data);
            writeError(out->errorString());
            return TransferResult::Failed;
        }
        if (m_hooks.begin)
            m_hooks.begin(m_offset);
        TransferResult result = receiveBlocks(data, *out);
        const bool closed = InternetCloseHandle(data);
        if (result == TransferResult::Done && !closed) {
            setError(m_error, QStringLiteral("Downloading"));
            result = TransferResult::Failed;
        }
        return putInPlace(*out, direct, result);
    }

    // The blocks of the data handle appended to `out` until its end, a failure or a cancel.
    TransferResult receiveBlocks(HINTERNET data, QFileDevice &out)
    {
        // One block buffer a thread, not filled anew for every file of a batch.
        static thread_local std::vector<char> buffer(kBlock);
        m_done = m_offset;
        for (;;) {
            DWORD read = 0;
            if (!InternetReadFile(data, buffer.data(), kBlock, &read)) {
                const TransferResult result =
                    GetLastError() == ERROR_INTERNET_OPERATION_CANCELLED ? TransferResult::Cancelled : TransferResult::Failed;
                setError(m_error, QStringLiteral("Downloading"));
                return result;
            }
            if (read == 0)
                return TransferResult::Done;
            if (out.write(buffer.data(), read) != qint64(read)) {
                writeError(out.errorString());
                m_writeFailed = true;
                return TransferResult::Failed;
            }
            m_done += read;
            if (m_hooks.progress && !m_hooks.progress(m_done))
                return TransferResult::Cancelled;
        }
    }

    // What came written out and put under its name (linked, renamed, or left to the batch to
    // link), or nothing kept where nothing may be.
    TransferResult putInPlace(QFileDevice &out, QTemporaryFile &direct, TransferResult result)
    {
        QFile &unnamed = m_held->file;
        // A whole file of a new name in an overlapping batch is written out with its link, while the
        // next file's first command waits on the server.
        const bool linkedLater = &out == &unnamed && m_offset == 0 && result == TransferResult::Done && m_batch.overlap && m_connection;
        if (!m_writeFailed && !linkedLater &&
            (!out.flush() || (m_hadFile && result == TransferResult::Done && ::fsync(out.handle()) != 0))) {
            writeError(out.errorString().isEmpty() ? QString::fromLocal8Bit(strerror(errno)) : out.errorString());
            m_writeFailed = true;
            result = TransferResult::Failed;
        }
        // A broken-off or cancelled download of a new name keeps what came, for a later "Докачать";
        // a failed write, nothing received, or any failure over an existing file leaves no new file.
        const bool keep = m_offset == 0 && !(result != TransferResult::Done && (m_writeFailed || m_hadFile || m_done == 0));
        if (unnamed.isOpen()) {
            if (linkedLater) {
                m_held->native = m_native;
                m_held->localPath = m_localPath;
                m_batch.unlinked = m_held;
                addName(m_batch, m_native);
                return result;
            }
            unnamed.close();
            const QString failure = keep ? linkUnnamed(m_held->fd, m_native) : QString();
            if (!failure.isEmpty()) {
                writeError(failure);
                return TransferResult::Failed;
            }
            if (keep)
                addName(m_batch, m_native);
            return result;
        }
        out.close();
        if (!keep)
            return result;
        direct.setPermissions(m_hadFile ? QFileInfo(m_native).permissions() : newFilePermissions());
        if (::rename(QFile::encodeName(direct.fileName()).constData(), QFile::encodeName(m_native).constData()) != 0) {
            writeError(QString::fromLocal8Bit(strerror(errno)));
            return TransferResult::Failed;
        }
        direct.setAutoRemove(false);
        addName(m_batch, m_native);
        return result;
    }

    const HINTERNET m_connection, m_opened;
    const QString m_remotePath;
    QString m_localPath;
    const qint64 m_remoteSize;
    TransferBatch &m_batch;
    const TransferHooks &m_hooks;
    FtpError *m_error;

    QString m_native;     // the target's native path
    bool m_absent = false;  // a name placed at once stands for no file or folder yet: not looked up again
    qint64 m_offset = 0;  // the bytes at the target a resumed download appends to
    bool m_hadFile = false;
    std::shared_ptr<UnlinkedDownload> m_held;
    // The work done while the server answers the first command.
    bool m_waitWorked = false, m_waitingLinked = true;
    FtpError m_waitingError;
    qint64 m_done = 0;
    bool m_writeFailed = false;
};

} // namespace

TransferResult download(HINTERNET connection, const QString &remotePath, const QString &localPath, qint64 remoteSize,
                        TransferBatch &batch, const TransferHooks &hooks, FtpError *error)
{
    return Download(connection, 0, remotePath, localPath, remoteSize, batch, hooks, error).run();
}

TransferResult downloadOpened(HINTERNET data, const QString &localPath, qint64 size, TransferBatch &batch,
                              const TransferHooks &hooks, FtpError *error)
{
    return Download(0, data, QString(), localPath, size, batch, hooks, error).run();
}

bool finishDownloads(TransferBatch &batch, FtpError *error)
{
    return linkWaiting(batch, error);
}

TransferResult upload(HINTERNET connection, const QString &localPath, const QString &remotePathIn, qint64 remoteSize,
                      TransferBatch &batch, const TransferHooks &hooks, FtpError *error)
{
    QString remotePath = remotePathIn;
    QFile in(WinPath::toNative(localPath));
    const qint64 localSize = QFileInfo(in).size();
    qint64 offset = 0;
    while (remoteSize >= 0) {
        ConflictAsk ask{FtpNames::LastPathSegment(remotePath), localSize, remoteSize,
                        batch.resumeOK && localSize > remoteSize, batch.answer != 0, localPath};
        const ConflictReply r = settle(ask, batch, hooks);
        if (r.answer == Conflict::Resume && ask.canResume) {
            offset = remoteSize;
        } else if (r.answer == Conflict::Replace || r.answer == Conflict::ReplaceAll) {
        } else if (r.answer == Conflict::Rename) {
            const QString name = renamedTo(r);
            if (name.isEmpty())
                return TransferResult::Cancelled;
            remotePath = FtpNames::joinRemote(FtpNames::FtpParentPath(remotePath), name);
            remoteSize = remoteFileSize(connection, remotePath);
            continue;
        } else if (r.answer == Conflict::Skip || r.answer == Conflict::SkipAll) {
            return TransferResult::Skipped;
        } else {
            return TransferResult::Cancelled;
        }
        break;
    }
    if (!in.open(QIODevice::ReadOnly) || (offset > 0 && !in.seek(offset))) {
        setError(error, QStringLiteral("Downloading"), ERROR_ACCESS_DENIED,
                 QStringLiteral("Не удаётся прочитать файл ") + localPath + QStringLiteral("\r\n") + in.errorString());
        return TransferResult::Failed;
    }
    HINTERNET data = 0;
    // A resumed upload names its offset (REST) and appends from there (APPE).
    if (offset > 0) {
        data = resumedTransfer(connection, FTP_TRANSFER_TYPE_ASCII, offset, QStringLiteral("APPE "), remotePath, batch);
        // A refused command: the file goes whole from its start.
        if (!data) {
            offset = 0;
            in.seek(0);
        }
    }
    if (!data)
        data = FtpOpenFile(connection, remotePath, GENERIC_WRITE, FTP_TRANSFER_TYPE_BINARY);
    if (!data) {
        setError(error, QStringLiteral("Downloading"));
        return TransferResult::Failed;
    }
    if (hooks.begin)
        hooks.begin(offset);
    // One block buffer a thread, not filled anew for every file of a batch.
    static thread_local std::vector<char> buffer(kBlock);
    qint64 done = offset;
    TransferResult result = TransferResult::Done;
    for (;;) {
        const qint64 n = in.read(buffer.data(), kBlock);
        if (n < 0) {
            setError(error, QStringLiteral("Downloading"), ERROR_ACCESS_DENIED,
                     QStringLiteral("Не удаётся прочитать файл ") + localPath + QStringLiteral("\r\n") + in.errorString());
            result = TransferResult::Failed;
            break;
        }
        if (n == 0)
            break;
        DWORD written = 0;
        if (!InternetWriteFile(data, buffer.data(), DWORD(n), &written) || written != DWORD(n)) {
            result = GetLastError() == ERROR_INTERNET_OPERATION_CANCELLED ? TransferResult::Cancelled : TransferResult::Failed;
            setError(error, QStringLiteral("Downloading"));
            break;
        }
        done += n;
        if (hooks.progress && !hooks.progress(done)) {
            result = TransferResult::Cancelled;
            break;
        }
    }
    // A cancelled upload ends at once, not after the bytes in transit; the part that reached
    // the server stays for a resume.
    if (result == TransferResult::Cancelled)
        FtpCommand(connection, false, FTP_TRANSFER_TYPE_BINARY, QStringLiteral("ABOR"));
    if (!InternetCloseHandle(data) && result == TransferResult::Done) {
        setError(error, QStringLiteral("Downloading"));
        result = TransferResult::Failed;
    }
    return result;
}

bool ServerSupportsResume(HINTERNET connection)
{
    if (!FtpCommand(connection, false, FTP_TRANSFER_TYPE_ASCII, QStringLiteral("REST 1")))
        return false;
    FtpCommand(connection, false, FTP_TRANSFER_TYPE_ASCII, QStringLiteral("REST 0"));
    return true;
}

bool makeFolder(HINTERNET connection, const QString &path, FtpError *error)
{
    if (FtpCreateDirectory(connection, path))
        return true;
    setError(error, QStringLiteral("FtpCreateDirectory"));
    return false;
}

bool rename(HINTERNET connection, const QString &from, const QString &to, FtpError *error)
{
    if (FtpRenameFile(connection, from, to))
        return true;
    setError(error, QStringLiteral("FtpRenameFile"));
    return false;
}

bool deleteFile(HINTERNET connection, const QString &path, FtpError *error)
{
    if (FtpDeleteFile(connection, path))
        return true;
    setError(error, QStringLiteral("FtpDeleteFile"));
    return false;
}

bool deleteTree(HINTERNET connection, const QString &base, const QString &folder, FtpError *error, QStringList *failed,
                const std::function<void(const QString &)> &each)
{
    RemoteTree tree;
    if (!FilesRemoteCollection(connection, base, folder, tree, error)) {
        if (failed)
            failed->append(folder);
        return false;
    }
    if (tree.refused > 0) {
        // Entries it cannot name safely would stay and keep the folder: nothing is deleted.
        setError(error, QStringLiteral("FtpRemoveDirectory"), ERROR_ACCESS_DENIED,
                 QStringLiteral("Папка ") + folder + QStringLiteral(" содержит файлы с недопустимыми именами"));
        if (failed)
            failed->append(folder);
        return false;
    }
    FtpChangeDir(connection, base, nullptr);
    // A refusal leaves that object (and the folders above it) and the rest goes on.
    bool all = true;
    const auto refused = [&](const QString &rel) {
        all = false;
        if (failed)
            failed->append(rel);
    };
    for (const QString &f : tree.files) {
        if (each)
            each(f);
        if (!deleteFile(connection, FtpNames::joinRemote(base, f), all ? error : nullptr))
            refused(f);
    }
    tree.folders.prepend(folder);
    for (qsizetype i = tree.folders.size() - 1; i >= 0; --i) {
        const QString &d = tree.folders.at(i);
        if (each)
            each(d);
        if (!FtpRemoveDirectory(connection, FtpNames::joinRemote(base, d))) {
            if (all)
                setError(error, QStringLiteral("FtpRemoveDirectory"));
            refused(d);
        }
    }
    return all;
}

} // namespace FtpSite
