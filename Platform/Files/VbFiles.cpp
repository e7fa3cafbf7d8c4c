/*
 * Carries out VB's file statements by turning Windows paths into native ones, testing the
 * preconditions that have a VB error number of their own, and then calling POSIX or the shared
 * copy helper. The tests come first because errno alone doesn't give VB's numbers; what the system
 * still refuses goes through raiseStatement. Dir alone keeps state: a call with a mask fills a
 * per-thread queue from DirList, and calls without arguments drain it.
 */
#include "Platform/Files/VbFiles.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Files/FsoInternal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace Vb {

using namespace Fso::detail;

namespace {

bool badNameChar(QChar c)
{
    return c == u'<' || c == u'>' || c == u'|' || c == u'"';
}

// An empty queue has two meanings, which started tells apart: a search that has run out gives "",
// no search at all raises 5.
struct DirState {
    QStringList pending;
    bool started = false;
};

DirState &dirState()
{
    thread_local DirState s;
    return s;
}

// Raises on errno with VB's statement numbers (75 where the object would say 70).
[[noreturn]] void raiseStatement(int err)
{
    switch (err) {
    case ENOENT:
    case ENOTDIR:
        raise(errPathNotFound);
    case ENOSPC:
    case EDQUOT:
        raise(errDiskFull);
    default:
        raise(errPathFileAccess);
    }
}

} // namespace

QStringList DirList(const QString &pathMask, int attributes)
{
    QString folder, mask;
    splitLast(pathMask, folder, mask);
    if (hasWildcards(folder))
        raise(errBadFileNameOrNumber);
    for (QChar c : pathMask) {
        if (badNameChar(c))
            raise(errBadFileNameOrNumber);
    }
    const QString nativeFolder = WinPath::toNative(folder.isEmpty() ? QStringLiteral(".") : folder);
    if (attributes == Files::vbVolume) {
        const QStorageInfo info(nativeFolder);
        return info.isValid() ? QStringList{info.name()} : QStringList{};
    }
    if (!QFileInfo(nativeFolder).isDir())
        return {};
    if (mask.isEmpty())
        mask = QStringLiteral("*.*");
    const int hiding = Files::vbHidden | Files::vbSystem | Files::vbDirectory;
    QStringList out;
    const bool isRoot = Fso::GetParentFolderName(folder).isEmpty() && !folder.isEmpty();
    if ((attributes & Files::vbDirectory) && !isRoot) {
        for (const QString &dots : {QStringLiteral("."), QStringLiteral("..")}) {
            if (mask == u"*" || mask == u"*.*" || mask == dots)
                out << dots;
        }
    }
    // Qt is asked for hidden and system entries too, since the attribute bits below decide what is
    // shown; the dot entries were added above.
    const QStringList entries = QDir(nativeFolder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &e : entries) {
        const QString win = WinPath::nameFromNative(e);
        if (!MaskMatch(win, mask))
            continue;
        const int a = Files::nativeAttributes(nativeFolder + u'/' + e);
        // An entry drops out when it has a hiding bit the caller didn't ask for: hidden plus
        // archive with attributes 0 leaves vbHidden, so it is skipped, while with vbHidden nothing
        // is left and it is listed. ReadOnly and archive never hide.
        if (a < 0 || (a & hiding & ~attributes) != 0)
            continue;
        out << win;
    }
    return out;
}

QString Dir(const QString &pathMask, int attributes)
{
    DirState &s = dirState();
    // If DirList raises, the assignment doesn't happen and the thread's former search can go on.
    s.pending = DirList(pathMask, attributes);
    s.started = true;
    return Dir();
}

QString Dir()
{
    DirState &s = dirState();
    if (!s.started)
        raise(errInvalidProcedureCall);
    if (s.pending.isEmpty())
        return QStringLiteral("");
    return s.pending.takeFirst();
}

qint64 FileLen(const QString &path)
{
    const QString n = WinPath::toNative(path);
    if (!isFile(n))
        raise(errFileNotFound);
    return QFileInfo(n).size();
}

QDateTime FileDateTime(const QString &path)
{
    const QString n = WinPath::toNative(path);
    if (!QFileInfo::exists(n))
        raise(errFileNotFound);
    return QFileInfo(n).lastModified();
}

void Kill(const QString &pathMask)
{
    QString folder, mask;
    splitLast(pathMask, folder, mask);
    const QString nf = WinPath::toNative(folder);
    QStringList names;
    if (hasWildcards(mask)) {
        names = matching(nf, mask, true, false);
    } else {
        const QString n = WinPath::toNative(pathMask);
        // The second test lets a dangling link be deleted; a link to a folder is not.
        if (isFile(n) || (isLink(n) && !QFileInfo(n).isDir()))
            names << QFileInfo(n).fileName();
    }
    if (names.isEmpty())
        raise(errFileNotFound);
    const QString base = nf.isEmpty() ? QStringLiteral(".") : nf;
    for (const QString &name : names) {
        const QString full = base + u'/' + name;
        // unlink asks for write permission on the folder, not on the file, so ReadOnly has to be
        // tested here.
        if (!isLink(full) && (Files::nativeAttributes(full) & Files::vbReadOnly))
            raise(errPathFileAccess);
        if (::unlink(QFile::encodeName(full).constData()) != 0)
            raiseStatement(errno);
    }
}

void MkDir(const QString &path)
{
    const QString n = WinPath::toNative(path);
    if (existsAny(n))
        raise(errPathFileAccess);
    if (!QFileInfo(n).dir().exists())
        raise(errPathNotFound);
    if (::mkdir(QFile::encodeName(n).constData(), 0777) != 0)
        raiseStatement(errno);
}

void RmDir(const QString &path)
{
    const QString n = WinPath::toNative(path);
    if (!isDir(n))
        raise(errPathNotFound);
    if (::rmdir(QFile::encodeName(n).constData()) != 0)
        raiseStatement(errno);
}

void Name(const QString &oldPath, const QString &newPath)
{
    const QString from = WinPath::toNative(oldPath);
    // found is the item that already answers to newPath, while to keeps the spelling given: for
    // g.bin renamed G.BIN, found is g.bin and to ends in G.BIN.
    const QString found = WinPath::toNative(newPath);
    const QString to = nativeForNew(newPath);
    if (!existsAny(from))
        raise(errFileNotFound);
    // The same item in another letter case is a rename, not a clash.
    const bool sameItem = QFileInfo(from).canonicalFilePath() == QFileInfo(found).canonicalFilePath();
    // rename() would replace an existing file without a word.
    if (existsAny(found) && !sameItem)
        raise(errFileAlreadyExists);
    if (!QFileInfo(to).dir().exists())
        raise(errPathNotFound);
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return;
    if (errno != EXDEV)
        raiseStatement(errno);
    if (isDir(from))
        raise(74);  // can't rename with a different drive
    // copyOneFile raises on failure, so the source is removed only after a complete copy.
    copyOneFile(from, to);
    ::unlink(QFile::encodeName(from).constData());
}

void FileCopy(const QString &source, const QString &destination)
{
    const QString from = WinPath::toNative(source);
    // An existing target is reused under its own spelling, so that a copy to A.TXT replaces a.txt
    // and doesn't make a second file.
    const QString to = existsAny(WinPath::toNative(destination)) ? WinPath::toNative(destination)
                                                                 : nativeForNew(destination);
    if (!isFile(from))
        raise(errFileNotFound);
    // The copy is renamed over the old file, which that file's own permissions wouldn't stop,
    // hence the test.
    if (isDir(to) || (existsAny(to) && (Files::nativeAttributes(to) & Files::vbReadOnly)))
        raise(errPathFileAccess);
    if (!QFileInfo(to).dir().exists())
        raise(errPathNotFound);
    copyOneFile(from, to);
}

} // namespace Vb
