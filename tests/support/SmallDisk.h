#pragma once
// A file system of a few KB (tmpfs) mounted over a test's folder, for the tests of a full disk.
// Only root may mount; elsewhere, or where mounting is refused, available() is false. The mount
// goes when the object does.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QString>

#include <sys/mount.h>
#include <unistd.h>

class SmallDisk {
public:
    // inodes: how many files and folders it holds (0: tmpfs's own default).
    explicit SmallDisk(const QString &folder, int kilobytes = 64, int inodes = 0) : m_folder(folder)
    {
        QDir().mkpath(folder);
        if (geteuid() != 0)
            return;
        QByteArray options = "size=" + QByteArray::number(kilobytes) + "k";
        if (inodes > 0)
            options += ",nr_inodes=" + QByteArray::number(inodes);
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                            options.constData()) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool available() const { return m_mounted; }
    // Fills what room is left with one file; true once a write has been refused.
    bool fill() const
    {
        QFile f(m_folder + QStringLiteral("/.filler"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray block(4096, 'x');
        for (int i = 0; i < 1 << 16; ++i)
            if (f.write(block) != block.size())
                return true;
        return false;
    }
    // Fills the disk up to `room` bytes left (one file); true when the filler was written.
    bool leaveRoom(qint64 room) const
    {
        QFile f(m_folder + QStringLiteral("/.filler"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        const qint64 fill = qint64(QStorageInfo(m_folder).bytesAvailable()) - room;
        return fill <= 0 || f.write(QByteArray(fill, 'x')) == fill;
    }
    // Makes empty files until no inode is left; true once a new file has been refused.
    bool fillInodes() const
    {
        for (int i = 0; i < 1 << 16; ++i) {
            QFile f(m_folder + QStringLiteral("/.inode%1").arg(i));
            if (!f.open(QIODevice::WriteOnly))
                return true;
        }
        return false;
    }
    // Gives the room back.
    void release() const { QFile::remove(m_folder + QStringLiteral("/.filler")); }

private:
    QString m_folder;
    bool m_mounted = false;
};
