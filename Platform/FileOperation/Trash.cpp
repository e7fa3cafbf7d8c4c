/*
 * Puts one object into the Trash with a rename on its own device, so its contents are not copied.
 * put() compares the object's device with that of the home trash's parent folder; on a match the
 * home trash takes it, otherwise mountTop() finds the top of its file system and topdirTrash()
 * picks or makes a folder there. Both ways end in putInto(), which writes the info file before it
 * moves the object. Failures come back as text in Entry::error with ok left false.
 */
#include "Platform/FileOperation/Trash.h"

#include "Platform/Core/WinPath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray enc(const QString &p)
{
    return QFile::encodeName(p);
}

// Reads errno, so it has to run right after the failed call, before a clean-up such as unlink can
// change the value.
QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool lstatOf(const QString &p, struct stat &st)
{
    return ::lstat(enc(p).constData(), &st) == 0;
}

// A folder we own and that is not a link, made (0700) when missing.
bool ensurePrivateDir(const QString &p)
{
    struct stat st;
    // EEXIST is accepted because another process may make the folder between lstat and mkdir; the
    // second lstat then judges what really lies there.
    if (!lstatOf(p, st)) {
        if (::mkdir(enc(p).constData(), 0700) != 0 && errno != EEXIST)
            return false;
        if (!lstatOf(p, st))
            return false;
    }
    return S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode) && st.st_uid == ::getuid();
}

QString parentOf(const QString &p)
{
    const int slash = p.lastIndexOf(u'/');
    // "/a" and a name without a slash both give "/"; "/a/b" gives "/a".
    if (slash <= 0)
        return QStringLiteral("/");
    return p.left(slash);
}

QString nameOf(const QString &p)
{
    QString s = p;
    // Trailing slashes go first, so "/a/b/" gives "b" and not an empty name.
    while (s.size() > 1 && s.endsWith(u'/'))
        s.chop(1);
    return s.mid(s.lastIndexOf(u'/') + 1);
}

QString canonical(const QString &p)
{
    char buf[PATH_MAX];
    // realpath fails when a part of the path is missing; the path is then cleaned by its text
    // alone, with links left unresolved.
    if (::realpath(enc(p).constData(), buf))
        return QFile::decodeName(buf);
    return QDir::cleanPath(QDir(p).absolutePath());
}

} // namespace

QString Trash::homeTrash()
{
    return WinPath::nativeDataHome() + QStringLiteral("/Trash");
}

QString Trash::mountTop(const QString &nativePath)
{
    struct stat st;
    if (!lstatOf(nativePath, st))
        return {};
    const dev_t dev = st.st_dev;
    // The object's own folder, links resolved; the object itself is not followed.
    QString cur = canonical(parentOf(QDir::cleanPath(QDir(nativePath).absolutePath())));
    struct stat cst;
    if (!lstatOf(cur, cst) || cst.st_dev != dev) {
        // The object is itself a mount point.
        return QDir::cleanPath(QDir(nativePath).absolutePath());
    }
    // With /mnt/usb on its own device, /mnt/usb/a/b.txt starts at /mnt/usb/a, climbs to /mnt/usb
    // and stops there, since /mnt has another device number.
    while (cur != u"/") {
        const QString up = parentOf(cur);
        struct stat ust;
        if (!lstatOf(up, ust) || ust.st_dev != dev)
            break;
        cur = up;
    }
    return cur;
}

QString Trash::topdirTrash(const QString &topdir)
{
    const QString uid = QString::number(::getuid());
    const QString base = topdir.endsWith(u'/') ? topdir : topdir + u'/';
    // $topdir/.Trash shared by the administrator: a real folder with the sticky bit.
    struct stat st;
    const QString shared = base + QStringLiteral(".Trash");
    // lstat does not follow a link, so a .Trash that is a link fails S_ISDIR. When this shared
    // folder or the user's folder in it does not qualify, the .Trash-uid folder below is tried.
    if (lstatOf(shared, st) && S_ISDIR(st.st_mode) && !S_ISLNK(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QString mine = shared + u'/' + uid;
        if (ensurePrivateDir(mine))
            return mine;
    }
    const QString own = base + QStringLiteral(".Trash-") + uid;
    if (ensurePrivateDir(own))
        return own;
    return {};
}

QByteArray Trash::infoText(const QString &pathValue, const QString &deletionDate)
{
    QByteArray out("[Trash Info]\nPath=");
    // The slash stays as it is and other special bytes are escaped: "a b/c" becomes "a%20b/c".
    out += QUrl::toPercentEncoding(pathValue, "/");
    out += "\nDeletionDate=";
    out += deletionDate.toUtf8();
    out += '\n';
    return out;
}

Trash::Entry Trash::putInto(const QString &nativePath, const QString &trashFolder, const QString &topdir)
{
    Entry e;
    e.trashFolder = trashFolder;
    const QString abs = QDir::cleanPath(QDir(nativePath).absolutePath());
    struct stat st;
    if (!lstatOf(abs, st)) {
        e.error = errnoText();
        return e;
    }
    if (!ensurePrivateDir(trashFolder) || !ensurePrivateDir(trashFolder + QStringLiteral("/files"))
        || !ensurePrivateDir(trashFolder + QStringLiteral("/info"))) {
        e.error = QStringLiteral("Корзина недоступна: ") + trashFolder;
        return e;
    }
    // Path= holds the object's place with its folder's links resolved.
    const QString place = canonical(parentOf(abs)) + u'/' + nameOf(abs);
    QString pathValue = place;
    if (!topdir.isEmpty()) {
        const QString top = topdir.endsWith(u'/') ? topdir : topdir + u'/';
        // With top "/mnt/usb/", "/mnt/usb/x/a.txt" is stored as "x/a.txt".
        if (place.startsWith(top))
            pathValue = place.mid(top.size());
    }
    const QByteArray info =
        infoText(pathValue, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));

    // Reserve a free name by creating its info file exclusively, then move the object.
    const QString name = nameOf(abs);
    QString stem = name;
    QString ext;
    const int dot = name.lastIndexOf(u'.');
    // A dot in first place starts no extension, so ".profile" stays whole. "a.tar.gz" splits into
    // "a.tar" and ".gz", and its second candidate is "a.tar.2.gz".
    if (dot > 0) {
        stem = name.left(dot);
        ext = name.mid(dot);
    }
    for (int n = 1; n < 100000; ++n) {
        const QString candidate = n == 1 ? name : stem + u'.' + QString::number(n) + ext;
        const QString infoPath = trashFolder + QStringLiteral("/info/") + candidate + QStringLiteral(".trashinfo");
        const QString filesPath = trashFolder + QStringLiteral("/files/") + candidate;
        struct stat fst;
        // rename would replace a file already lying under this name, so a name taken in files/ is
        // passed over even when it has no info file.
        if (lstatOf(filesPath, fst))
            continue;
        // O_EXCL lets one process alone create the name; a loser gets EEXIST and tries the next
        // number.
        const int fd = ::open(enc(infoPath).constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            e.error = errnoText();
            return e;
        }
        const bool written = ::write(fd, info.constData(), size_t(info.size())) == info.size();
        const bool closed = ::close(fd) == 0;
        if (!written || !closed) {
            e.error = errnoText();
            ::unlink(enc(infoPath).constData());
            return e;
        }
        // If the move fails, the info file is removed again so that no entry is listed without its
        // object.
        if (::rename(enc(abs).constData(), enc(filesPath).constData()) != 0) {
            e.error = errnoText();
            ::unlink(enc(infoPath).constData());
            return e;
        }
        e.ok = true;
        e.filesPath = filesPath;
        e.infoPath = infoPath;
        return e;
    }
    e.error = QStringLiteral("Нет свободного имени в корзине");
    return e;
}

Trash::Entry Trash::put(const QString &nativePath)
{
    const QString abs = QDir::cleanPath(QDir(nativePath).absolutePath());
    struct stat st;
    if (!lstatOf(abs, st)) {
        Entry e;
        e.error = errnoText();
        return e;
    }
    const QString home = homeTrash();
    // The parent folder must exist for its device to be read. The Trash folder itself may still be
    // missing here; putInto() makes it.
    QDir().mkpath(parentOf(home));
    struct stat hst;
    if (lstatOf(parentOf(home), hst) && hst.st_dev == st.st_dev)
        return putInto(abs, home, {});
    const QString top = mountTop(abs);
    const QString folder = top.isEmpty() ? QString() : topdirTrash(top);
    if (folder.isEmpty()) {
        Entry e;
        e.error = QStringLiteral("Корзина недоступна для ") + abs;
        return e;
    }
    return putInto(abs, folder, top);
}
