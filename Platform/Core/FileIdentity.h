#pragma once
// What tells a file's content apart without reading it: any write gives it another change time,
// a replacement another inode. Times in nanoseconds.

#include <QFile>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <sys/stat.h>
#include <time.h>

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    bool operator==(const FileIdentity &) const = default;

    static qint64 nanoseconds(const timespec &t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }
    static FileIdentity of(const struct stat &st)
    {
        return {st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim)};
    }
    // The identity of the file at a native path; nothing when it cannot be looked at.
    static std::optional<FileIdentity> of(const QString &native)
    {
        struct stat st {};
        if (::stat(QFile::encodeName(native).constData(), &st) != 0)
            return std::nullopt;
        return of(st);
    }
};
