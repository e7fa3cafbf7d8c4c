#include "Platform/Core/AtomicFile.h"

#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace AtomicFile {

namespace {

std::atomic<quint64> g_folderSyncs{0};

// The file QSaveFile replaces: the name itself, or the end of its chain of links.
QString finalFile(const QString &name)
{
    QFileInfo fi(name);
    for (int depth = 0; depth < 128 && fi.isSymLink(); ++depth)
        fi.setFile(fi.symLinkTarget());
    return fi.isSymLink() ? name : fi.filePath();
}

} // namespace

bool syncFolderOf(const char *nativePath)
{
    std::string folder(nativePath);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        folder = ".";
    else
        folder.resize(slash == 0 ? 1 : slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP;
    const int e = errno;
    ::close(fd);
    errno = e;
    if (ok)
        g_folderSyncs.fetch_add(1, std::memory_order_relaxed);
    return ok;
}

bool syncFolderOf(const QString &nativePath)
{
    return syncFolderOf(QFile::encodeName(nativePath).constData());
}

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
    if (fd < 0 || ::fsync(fd) == 0 || errno == EINVAL || errno == EROFS || errno == ENOTSUP)
        return true;
    setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
    return false;
}

bool writeFile(const QString &nativePath, const QByteArray &bytes, QString *error)
{
    SaveFile f(nativePath);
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
