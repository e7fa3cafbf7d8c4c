/*
 * Gives files on a POSIX system the attribute bits VB programs expect, by merging a number stored
 * in an extended attribute with the file's type, write permission and name. The functions on
 * native paths do the work and report failure by their return value. GetAttr and SetAttr translate
 * a Windows path, call them and turn failure into VB errors. Writing has to coordinate the stored
 * number with the permission bits, because one can block the other.
 */
#include "Platform/Files/FileAttributes.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Files {

namespace {

constexpr const char *kAttrName = "user.tovrel.attrib";

// The stored bits, or -1 when the file carries none.
int storedBits(const QByteArray &path)
{
    char buf[32];
    // One byte is held back for the terminator. A value longer than 31 bytes makes the call fail
    // and so counts as not stored.
    const ssize_t n = ::getxattr(path.constData(), kAttrName, buf, sizeof buf - 1);
    if (n <= 0)
        return -1;
    buf[n] = 0;
    bool ok = false;
    const int v = QByteArray(buf, int(n)).trimmed().toInt(&ok);
    // Bits outside the mask are dropped: a stored "48" (16 + 32) yields 32. Text that is no number
    // counts as nothing stored.
    return ok ? (v & kStoredBits) : -1;
}

bool writable(const QByteArray &path, const struct stat &st)
{
    // The mode is tested first because access() grants root writing even without write bits. The
    // access() call then covers other cases, such as another owner's file or a read-only mount.
    if (!(st.st_mode & S_IWUSR))
        return false;
    return ::access(path.constData(), W_OK) == 0;
}

} // namespace

int nativeAttributes(const QString &nativePath)
{
    const QByteArray p = QFile::encodeName(nativePath);
    struct stat st;
    if (nativePath.isEmpty() || ::stat(p.constData(), &st) != 0)
        return -1;
    const bool dir = S_ISDIR(st.st_mode);
    int bits = storedBits(p);
    // Only -1 brings in the default; a stored 0 stays 0, so a cleared Archive bit does not come
    // back.
    if (bits < 0)
        bits = dir ? 0 : vbArchive;
    if (dir) {
        bits |= vbDirectory;
        // A folder's write permission says nothing about ReadOnly on Windows.
    } else if (!writable(p, st)) {
        // Permission can only add the bit: an unwritable file with nothing stored gives 32 + 1 =
        // 33, while a stored ReadOnly stays set on a writable file.
        bits |= vbReadOnly;
    }
    const QString name = QFileInfo(nativePath).fileName();
    if (name.startsWith(u'.') && name != u"." && name != u"..")
        bits |= vbHidden;
    return bits;
}

int storedAttributes(const QString &nativePath)
{
    return nativePath.isEmpty() ? -1 : storedBits(QFile::encodeName(nativePath));
}

bool setNativeAttributes(const QString &nativePath, int attributes)
{
    const QByteArray p = QFile::encodeName(nativePath);
    struct stat st;
    if (::stat(p.constData(), &st) != 0)
        return false;
    // The mask lets a GetAttr result be passed straight back: 18 (Directory + Hidden) is stored as
    // 2.
    const int bits = attributes & kStoredBits;
    const mode_t mode = st.st_mode & 07777;
    // Setting ReadOnly turns 0664 into 0444; clearing it then gives 0644, since only the owner's
    // write bit is restored. A folder keeps its mode.
    mode_t wanted = mode;
    if (!S_ISDIR(st.st_mode)) {
        if (bits & vbReadOnly)
            wanted &= ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH);
        else if (!(mode & S_IWUSR))
            wanted |= S_IWUSR;
    }
    // The user's extended attributes are refused to anyone but root on a file or folder its owner
    // may not write: it is writable while they are written, and gets its final mode afterwards.
    bool permsOk = true;
    if (!(mode & S_IWUSR) && ::geteuid() != 0)
        permsOk = ::chmod(p.constData(), mode | S_IWUSR) == 0;
    const QByteArray text = QByteArray::number(bits);
    const bool stored = ::setxattr(p.constData(), kAttrName, text.constData(), size_t(text.size()), 0) == 0;
    // Saved now because the stat and chmod calls below may overwrite errno.
    const int storeError = errno;
    struct stat now;
    // The mode is read afresh since it may have been widened above, and it is put right even if
    // storing failed. chmod stands left of && so that it runs even when permsOk is already false.
    if (::stat(p.constData(), &now) == 0 && (now.st_mode & 07777) != wanted)
        permsOk = ::chmod(p.constData(), wanted) == 0 && permsOk;
    // Without extended attributes only ReadOnly (the permission) can be kept.
    if (!stored && (storeError == ENOTSUP || storeError == EOPNOTSUPP))
        return permsOk && (bits & ~vbReadOnly) == 0;
    return stored && permsOk;
}

void copyNativeMetadata(const QString &fromNative, const QString &toNative)
{
    const QByteArray from = QFile::encodeName(fromNative);
    const QByteArray to = QFile::encodeName(toNative);
    // The attributes first: a mode without the owner's write refuses them to anyone but root.
    const ssize_t len = ::listxattr(from.constData(), nullptr, 0);
    // The names come as one block, each ended by a zero byte, so the split leaves an empty last
    // piece that the "user." test drops. If the list grows between the two calls, the second fails
    // and no attributes are copied.
    QByteArray names(int(len > 0 ? len : 0), 0);
    const ssize_t got = len > 0 ? ::listxattr(from.constData(), names.data(), size_t(names.size())) : 0;
    for (const QByteArray &name : names.left(int(got > 0 ? got : 0)).split('\0')) {
        if (!name.startsWith("user."))
            continue;
        const ssize_t vlen = ::getxattr(from.constData(), name.constData(), nullptr, 0);
        if (vlen < 0)
            continue;
        QByteArray value(int(vlen), 0);
        if (::getxattr(from.constData(), name.constData(), value.data(), size_t(value.size())) >= 0)
            ::setxattr(to.constData(), name.constData(), value.constData(), size_t(value.size()), 0);
    }
    struct stat st;
    // Copying is best effort: failures are not reported, and attributes that only the target has
    // are left alone.
    if (::stat(from.constData(), &st) == 0)
        ::chmod(to.constData(), st.st_mode & 07777);
}

int GetAttr(const QString &windowsPath)
{
    const int bits = nativeAttributes(WinPath::toNative(windowsPath));
    if (bits < 0)
        Vb::raise(Vb::errFileNotFound);
    return bits;
}

void SetAttr(const QString &windowsPath, int attributes)
{
    const QString native = WinPath::toNative(windowsPath);
    // Checked separately because setNativeAttributes returns false both for a missing file and for
    // a refused write, which need different errors.
    if (nativeAttributes(native) < 0)
        Vb::raise(Vb::errFileNotFound);
    if (!setNativeAttributes(native, attributes))
        Vb::raise(Vb::errPermissionDenied);
}

} // namespace Files
