/*
 * Offers the scripting file-system object over POSIX calls and Qt. Callers pass Windows paths,
 * which are turned into native ones before the helpers in detail work on the disk, while the name
 * helpers work on text alone. Copies, moves and deletes share one path: expand lists the matches
 * of a mask, the public call checks the source and the target, then copyTree, copyOneFile,
 * moveNative or removeTree acts on one item at a time. Failures surface as errors from Vb::raise,
 * with errno mapped by raiseErrno, except in MoveFileEx, which answers false. File and Folder hold
 * just a path, so they see the disk as it is at the time of asking.
 */
#include "Platform/Files/Fso.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/FsoInternal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace Fso {

namespace detail {

// Uses lstat, which looks at the entry itself, so a link whose target is gone still counts as a
// link.
bool isLink(const QString &native)
{
    struct stat st;
    return ::lstat(QFile::encodeName(native).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

// A link to a folder is not a folder here, because lstat does not follow it. The tree walks rely
// on this to stay out of linked folders; callers that want such links as well add isLink with
// QFileInfo::isDir, which follows them.
bool isDir(const QString &native)
{
    struct stat st;
    return ::lstat(QFile::encodeName(native).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Uses stat, so a link to a file counts as a file and a dangling link does not. Anything that
// exists and is not a folder passes, devices and pipes included.
bool isFile(const QString &native)
{
    struct stat st;
    return ::stat(QFile::encodeName(native).constData(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// A dangling link counts as existing: its name is taken, so mkdir or symlink on it would fail.
bool existsAny(const QString &native)
{
    struct stat st;
    return ::lstat(QFile::encodeName(native).constData(), &st) == 0;
}

// Cuts at the last separator of either kind. "C:\a\b.txt" gives "C:\a" and "b.txt"; a path ending
// in a separator gives an empty name.
void splitLast(const QString &path, QString &folder, QString &name)
{
    int cut = -1;
    for (int i = int(path.size()) - 1; i >= 0; --i) {
        if (path.at(i) == u'\\' || path.at(i) == u'/') {
            cut = i;
            break;
        }
    }
    // A drive-relative path has no separator to cut at: "C:b" gives "C:" and "b".
    if (cut < 0 && path.size() >= 2 && path.at(1) == u':') {
        folder = path.left(2);
        name = path.mid(2);
        return;
    }
    if (cut < 0) {
        folder.clear();
        name = path;
        return;
    }
    // For "C:\b" the cut is at 2, so the folder is first "C:"; the root test then widens it to
    // "C:\", since "C:" alone is a drive-relative path and not the root.
    folder = path.left(cut);
    // Keep the separator of a root: "C:\" or "\".
    if (folder.isEmpty() || (folder.size() == 2 && folder.at(1) == u':'))
        folder = path.left(cut + 1);
    name = path.mid(cut + 1);
}

// The native path for an entry about to be made. The folder goes through toNative like any path,
// but the last component is converted on its own by nameToNative. A path without a name, such as a
// root, is converted whole.
QString nativeForNew(const QString &windowsPath)
{
    QString folder, name;
    splitLast(windowsPath, folder, name);
    if (name.isEmpty())
        return WinPath::toNative(windowsPath);
    if (folder.isEmpty())
        return WinPath::nameToNative(name);
    const QString nf = WinPath::toNative(folder);
    return (nf.endsWith(u'/') ? nf : nf + u'/') + WinPath::nameToNative(name);
}

bool hasWildcards(const QString &name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// Returns native entry names, not full paths, in the order the folder lists them. The mask is
// compared with the Windows form of each name, so callers must convert a name with nameFromNative
// before putting it into a Windows path.
QStringList matching(const QString &nativeFolder, const QString &mask, bool files, bool folders)
{
    QStringList out;
    QDir dir(nativeFolder.isEmpty() ? QStringLiteral(".") : nativeFolder);
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &e : entries) {
        const QString full = dir.filePath(e);
        // A link to a folder is offered as a folder; a dangling link falls on the file side.
        const bool d = isDir(full) || (isLink(full) && QFileInfo(full).isDir());
        if ((d && !folders) || (!d && !files))
            continue;
        if (Vb::MaskMatch(WinPath::nameFromNative(e), mask))
            out << e;
    }
    return out;
}

// Turns errno into the error numbers of the object; fallback covers values not listed. The case
// groups have no break, so they depend on Vb::raise not returning. Pass errno straight after the
// failing call, before another call can change it.
void raiseErrno(int err, int fallback)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
    case EBUSY:
        Vb::raise(Vb::errPermissionDenied);
    case ENOENT:
    case ENOTDIR:
        Vb::raise(Vb::errPathNotFound);
    case ENOSPC:
    case EDQUOT:
        Vb::raise(Vb::errDiskFull);
    case EEXIST:
    case ENOTEMPTY:
        Vb::raise(Vb::errFileAlreadyExists);
    default:
        Vb::raise(fallback);
    }
}

// Writes the content to a temporary file beside the target and renames it over the target at the
// end, so a reader sees the old file or the complete new one. A link as source is followed: its
// content is copied. Callers decide beforehand whether an existing target may be replaced.
void copyOneFile(const QString &sourceNative, const QString &targetNative)
{
    QFile src(sourceNative);
    if (!src.open(QIODevice::ReadOnly))
        raiseErrno(errno, Vb::errPermissionDenied);
    const QFileInfo target(targetNative);
    if (!target.dir().exists())
        Vb::raise(Vb::errPathNotFound);
    // The temporary file must be in the target's own folder, because a rename cannot cross file
    // systems. Until setAutoRemove(false) below, a raised error makes the destructor delete it.
    QTemporaryFile tmp(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        raiseErrno(errno, Vb::errPermissionDenied);
    char buf[65536];
    for (;;) {
        const qint64 n = src.read(buf, sizeof buf);
        if (n < 0)
            Vb::raise(Vb::errDeviceIO);
        if (n == 0)
            break;
        // A short write that leaves errno at 0 is taken as ENOSPC and so raises errDiskFull.
        if (tmp.write(buf, n) != n)
            raiseErrno(errno ? errno : ENOSPC, Vb::errDeviceIO);
    }
    // Flushed before the time is set, since buffered data written later would move the
    // modification time to now.
    if (!tmp.flush())
        raiseErrno(errno, Vb::errDeviceIO);
    Files::copyNativeMetadata(sourceNative, tmp.fileName());
    tmp.setFileTime(QFileInfo(sourceNative).lastModified(), QFileDevice::FileModificationTime);
    tmp.close();
    if (!AtomicFile::renameOver(tmp.fileName(), targetNative))
        raiseErrno(errno, Vb::errPermissionDenied);
    // Reached once the rename has succeeded: the data now belongs to the target, so the destructor
    // has nothing left to delete.
    tmp.setAutoRemove(false);
}

namespace {

// Recreates the link with the text stored in it, so a relative link stays relative. An existing
// file or link at the target is removed first; callers check for permission to overwrite.
void copyLink(const QString &sourceNative, const QString &targetNative)
{
    // The fallback when readlink gives nothing; symLinkTarget returns an absolute path, so it is
    // second choice.
    const QByteArray to = QFile::encodeName(QFile::symLinkTarget(sourceNative));
    const QByteArray raw = [&] {
        QByteArray b(4096, 0);
        const ssize_t n = ::readlink(QFile::encodeName(sourceNative).constData(), b.data(), size_t(b.size()));
        return n > 0 ? b.left(int(n)) : to;
    }();
    ::unlink(QFile::encodeName(targetNative).constData());
    // The result of unlink is not needed: a missing target is the usual case, and if a folder
    // holds the name, symlink fails with EEXIST and raises errFileAlreadyExists.
    if (::symlink(raw.constData(), QFile::encodeName(targetNative).constData()) != 0)
        raiseErrno(errno, Vb::errPermissionDenied);
}

// Hidden entries are included, and System brings in dangling links and special files. Without them
// removeTree would leave entries behind and rmdir would fail.
QStringList entries(const QString &native)
{
    return QDir(native).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Unsorted);
}

} // namespace

// Copies depth first and merges into a target folder that already exists. With overwrite false
// such a folder is still entered, and the first file or link already there raises
// errFileAlreadyExists. Nothing is rolled back: items copied before an error stay.
void copyTree(const QString &sourceNative, const QString &targetNative, bool overwrite)
{
    const QStringList names = entries(sourceNative);  // listed before the target is made
    if (!isDir(targetNative)) {
        // The name is taken by something other than a real folder; a link to a folder counts too,
        // so the copy is never written through a link.
        if (existsAny(targetNative))
            Vb::raise(Vb::errFileAlreadyExists);
        if (::mkdir(QFile::encodeName(targetNative).constData(), 0777) != 0)
            raiseErrno(errno, Vb::errPermissionDenied);
        Files::copyNativeMetadata(sourceNative, targetNative);
    }
    for (const QString &n : names) {
        const QString s = sourceNative + u'/' + n;
        const QString t = targetNative + u'/' + n;
        // Links are tested first and copied as links, which keeps the walk inside the source and
        // ends it even when a link points back to a parent folder.
        if (isLink(s)) {
            if (existsAny(t) && !overwrite)
                Vb::raise(Vb::errFileAlreadyExists);
            copyLink(s, t);
        } else if (isDir(s)) {
            copyTree(s, t, overwrite);
        } else {
            if (existsAny(t)) {
                if (!overwrite || isDir(t))
                    Vb::raise(Vb::errFileAlreadyExists);
                // The final rename depends on the rights of the folder, not of the file replaced,
                // so a ReadOnly target has to be refused here.
                if (Files::nativeAttributes(t) & Files::vbReadOnly)
                    Vb::raise(Vb::errPermissionDenied);
            }
            copyOneFile(s, t);
        }
    }
}

// Deletes one file, link or whole folder. Without force a ReadOnly item raises
// errPermissionDenied, but items deleted before it was reached stay deleted.
void removeTree(const QString &native, bool force)
{
    const QByteArray p = QFile::encodeName(native);
    // A link is unlinked itself and its target is left alone. Its attributes are not checked
    // either.
    if (isLink(native) || !isDir(native)) {
        if (!force && !isLink(native) && (Files::nativeAttributes(native) & Files::vbReadOnly))
            Vb::raise(Vb::errPermissionDenied);
        if (::unlink(p.constData()) != 0)
            raiseErrno(errno, Vb::errPermissionDenied);
        return;
    }
    if (!force && (Files::nativeAttributes(native) & Files::vbReadOnly))
        Vb::raise(Vb::errPermissionDenied);
    // Children go first, since rmdir removes an empty folder and nothing else.
    for (const QString &n : entries(native))
        removeTree(native + u'/' + n, force);
    if (::rmdir(p.constData()) != 0)
        raiseErrno(errno, Vb::errPermissionDenied);
}

// Tries a rename, which is one step, and falls back to copy and delete when the target is on
// another file system. A rename replaces an existing file without asking, so callers must test the
// target first.
void moveNative(const QString &sourceNative, const QString &targetNative)
{
    if (std::rename(QFile::encodeName(sourceNative).constData(), QFile::encodeName(targetNative).constData()) == 0)
        return;
    if (errno != EXDEV)
        raiseErrno(errno, Vb::errPermissionDenied);
    if (isLink(sourceNative))
        copyLink(sourceNative, targetNative);
    else if (isDir(sourceNative))
        copyTree(sourceNative, targetNative, false);
    else
        copyOneFile(sourceNative, targetNative);
    // Runs after the copy is complete; an error during the copy leaves the source whole. Force is
    // set because a ReadOnly attribute does not stop a move.
    removeTree(sourceNative, true);
}

} // namespace detail

using namespace detail;

namespace {

QString native(const QString &windowsPath)
{
    return WinPath::toNative(windowsPath);
}

QDateTime created(const QFileInfo &info)
{
    const QDateTime b = info.birthTime();
    return b.isValid() ? b : info.metadataChangeTime();
}

// The sources a spec names: the one path, or the matches of a mask in its last component.
QStringList expand(const QString &spec, bool files, bool folders, QString &folderOut)
{
    QString folder, name;
    splitLast(spec, folder, name);
    folderOut = folder;
    // An empty list means either a plain path or a mask without matches. Callers tell the two
    // apart with hasWildcards.
    if (!hasWildcards(name))
        return {};
    return matching(native(folder), name, files, folders);
}

// "C:\a\" becomes "C:\a", while "C:\" and a lone "\" keep their separator, without which they
// would no longer name a root.
QString stripTrailing(QString p)
{
    while (p.size() > 1 && (p.endsWith(u'\\') || p.endsWith(u'/')) && !(p.size() == 3 && p.at(1) == u':'))
        p.chop(1);
    return p;
}

bool endsWithSeparator(const QString &p)
{
    return p.endsWith(u'\\') || p.endsWith(u'/');
}

} // namespace

// --- File ----------------------------------------------------------------------------------

File::File(const QString &windowsPath) : m_path(stripTrailing(windowsPath)) {}

QString File::nativePath() const { return native(m_path); }
QString File::Name() const { return GetFileName(m_path); }
QString File::ParentFolder() const { return GetParentFolderName(m_path); }
qint64 File::Size() const { return QFileInfo(nativePath()).size(); }
QDateTime File::DateCreated() const { return created(QFileInfo(nativePath())); }
QDateTime File::DateLastModified() const { return QFileInfo(nativePath()).lastModified(); }
QDateTime File::DateLastAccessed() const { return QFileInfo(nativePath()).lastRead(); }
// A negative answer from nativeAttributes would read as a set of attribute bits, so it becomes 0.
int File::Attributes() const { return qMax(0, Files::nativeAttributes(nativePath())); }
void File::setAttributes(int attributes) const { Files::SetAttr(m_path, attributes); }

// --- Folder --------------------------------------------------------------------------------

Folder::Folder(const QString &windowsPath) : m_path(stripTrailing(windowsPath))
{
    // A root is held as "C:\" even when given as "C:", so paths built on it are absolute.
    if (m_path.size() == 2 && m_path.at(1) == u':')
        m_path += u'\\';
}

QString Folder::nativePath() const { return native(m_path); }
QString Folder::Name() const { return GetFileName(m_path); }
QString Folder::ParentFolder() const { return GetParentFolderName(m_path); }
bool Folder::IsRootFolder() const { return GetParentFolderName(m_path).isEmpty(); }
bool Folder::IsSymLink() const { return isLink(nativePath()); }
QDateTime Folder::DateCreated() const { return created(QFileInfo(nativePath())); }
QDateTime Folder::DateLastModified() const { return QFileInfo(nativePath()).lastModified(); }
QDateTime Folder::DateLastAccessed() const { return QFileInfo(nativePath()).lastRead(); }
int Folder::Attributes() const { return qMax(0, Files::nativeAttributes(nativePath())); }
void Folder::setAttributes(int attributes) const { Files::SetAttr(m_path, attributes); }

namespace {

// Skipping links keeps files outside the folder out of the sum and prevents endless recursion
// through a link to a parent.
qint64 treeSize(const QString &nativeDir)
{
    qint64 total = 0;
    for (const QString &n : entries(nativeDir)) {
        const QString p = nativeDir + u'/' + n;
        if (isLink(p))
            continue;
        if (isDir(p))
            total += treeSize(p);
        else
            total += QFileInfo(p).size();
    }
    return total;
}

} // namespace

qint64 Folder::Size() const
{
    return treeSize(nativePath());
}

QList<File> Folder::Files() const
{
    QList<File> out;
    const QString n = nativePath();
    for (const QString &e : entries(n)) {
        // isFile follows links, so a link to a file is listed here and a link to a folder appears
        // in SubFolders. A dangling link is in neither list.
        if (isFile(n + u'/' + e))
            out << File(BuildPath(m_path, WinPath::nameFromNative(e)));
    }
    return out;
}

QList<Folder> Folder::SubFolders() const
{
    QList<Folder> out;
    const QString n = nativePath();
    for (const QString &e : entries(n)) {
        const QString p = n + u'/' + e;
        if (isDir(p) || (isLink(p) && QFileInfo(p).isDir()))
            out << Folder(BuildPath(m_path, WinPath::nameFromNative(e)));
    }
    return out;
}

// --- Tests and objects ---------------------------------------------------------------------

bool FileExists(const QString &path)
{
    // Linux allows "*" and "?" in file names, so a mask is refused outright and not looked up as a
    // literal name.
    return !path.isEmpty() && !hasWildcards(path) && isFile(native(path));
}

bool FolderExists(const QString &path)
{
    // Follows links, unlike isDir: a link to a folder exists as a folder.
    return !path.isEmpty() && !hasWildcards(path) && QFileInfo(native(path)).isDir();
}

File GetFile(const QString &path)
{
    if (!FileExists(path))
        Vb::raise(Vb::errFileNotFound);
    return File(path);
}

Folder GetFolder(const QString &path)
{
    if (!FolderExists(path))
        Vb::raise(Vb::errPathNotFound);
    return Folder(path);
}

namespace {

// Returns the DriveType numbers of Drive. The file system is tested before the mount point, so an
// iso9660 disc under /media/ is 4 (CD-ROM) and not 1 (removable). Whatever matches no test counts
// as 2, fixed.
int driveTypeOf(const QStorageInfo &info, const QString &nativeRoot)
{
    const QByteArray fs = info.fileSystemType().toLower();
    if (fs == "iso9660" || fs == "udf")
        return 4;
    if (fs == "tmpfs" || fs == "ramfs")
        return 5;
    if (fs.startsWith("nfs") || fs == "cifs" || fs == "smb3" || fs == "smbfs" || fs.startsWith("fuse.sshfs"))
        return 3;
    if (nativeRoot.startsWith(QStringLiteral("/media/")) || nativeRoot.startsWith(QStringLiteral("/run/media/")))
        return 1;
    return 2;
}

// Builds the drive from its mapping at the moment of the call. A drive that is not ready still
// gets its letter, paths and type, but its sizes stay 0 and its names empty.
Drive makeDrive(const WinPath::Mapping &m)
{
    Drive d;
    d.DriveLetter = m.windowsPrefix.left(1).toUpper();
    d.Path = d.DriveLetter + u':';
    d.RootFolder = d.Path + u'\\';
    const QStorageInfo info(m.nativePrefix);
    d.IsReady = info.isValid() && info.isReady() && QFileInfo(m.nativePrefix).isDir();
    d.DriveType = driveTypeOf(info, m.nativePrefix);
    if (d.IsReady) {
        d.TotalSize = info.bytesTotal();
        d.FreeSpace = info.bytesFree();
        // Available can be lower than free: it leaves out space the file system reserves for the
        // superuser.
        d.AvailableSpace = info.bytesAvailable();
        d.VolumeName = info.name();
        d.FileSystem = QString::fromLatin1(info.fileSystemType());
    }
    return d;
}

// Accepts a bare letter and colon, such as "C:"; mappings with a longer or different prefix are
// not drives.
bool isDriveMapping(const WinPath::Mapping &m)
{
    return m.windowsPrefix.size() == 2 && m.windowsPrefix.at(1) == u':' && m.windowsPrefix.at(0).isLetter();
}

} // namespace

QList<Drive> Drives()
{
    QList<Drive> out;
    for (const WinPath::Mapping &m : WinPath::mappings()) {
        if (isDriveMapping(m))
            out << makeDrive(m);
    }
    std::sort(out.begin(), out.end(), [](const Drive &a, const Drive &b) { return a.DriveLetter < b.DriveLetter; });
    return out;
}

// Looks at the first character alone, in either case, so "c", "C:" and "C:\a" all ask for drive C.
// An empty spec matches nothing.
bool DriveExists(const QString &driveSpec)
{
    const QString letter = driveSpec.left(1).toUpper();
    for (const WinPath::Mapping &m : WinPath::mappings()) {
        if (isDriveMapping(m) && m.windowsPrefix.left(1).toUpper() == letter)
            return true;
    }
    return false;
}

Drive GetDrive(const QString &driveSpec)
{
    const QString letter = driveSpec.left(1).toUpper();
    for (const WinPath::Mapping &m : WinPath::mappings()) {
        if (isDriveMapping(m) && m.windowsPrefix.left(1).toUpper() == letter)
            return makeDrive(m);
    }
    // The function has no return after this, so it relies on Vb::raise not coming back.
    Vb::raise(68);  // device unavailable
}

int GetDriveType(const QString &root)
{
    if (root.size() < 2 || root.at(1) != u':' || !DriveExists(root))
        return 1;
    const int fsoType = GetDrive(root).DriveType;
    // The Windows numbers are one above the object's, as 1 there means no such root: fixed is 2 in
    // Drive and 3 here. Unknown is 0 in both.
    return fsoType == 0 ? 0 : fsoType + 1;
}

QString GetShortPathName(const QString &path)
{
    return existsAny(native(path)) ? path : QString();
}

// --- Name helpers --------------------------------------------------------------------------

namespace {

bool isSep(QChar c)
{
    return c == u'\\' || c == u'/';
}

} // namespace

QString GetDriveName(const QString &path)
{
    if (path.size() >= 2 && path.at(1) == u':' && path.at(0).isLetter())
        return path.left(2);
    if (path.size() >= 2 && isSep(path.at(0)) && isSep(path.at(1))) {
        // For "\\srv\share\a" the scan starts after the leading pair, meets separators at 5 and
        // 11, and returns the first 11 characters, "\\srv\share". With fewer than two separators
        // the whole path is the drive name.
        int seps = 0;
        for (int i = 2; i < path.size(); ++i) {
            if (isSep(path.at(i)) && ++seps == 2)
                return path.left(i);
        }
        return path;
    }
    return {};
}

// The drive part is set aside first, so a cut can never fall inside "\\srv\share". For
// "C:\a\b.txt" the rest is "\a\b.txt", cut at 2, giving "C:\a". A bare drive or share has no
// parent and gives "".
QString GetParentFolderName(const QString &path)
{
    const QString drive = GetDriveName(path);
    QString rest = path.mid(drive.size());
    while (!rest.isEmpty() && isSep(rest.back()))
        rest.chop(1);
    if (rest.isEmpty())
        return {};
    int cut = int(rest.size()) - 1;
    while (cut >= 0 && !isSep(rest.at(cut)))
        --cut;
    // No separator after the drive: "C:a" gives "C:", and a plain name gives "".
    if (cut < 0)
        return drive;
    QString parent = rest.left(cut);
    while (!parent.isEmpty() && isSep(parent.back()))
        parent.chop(1);
    // The only separator was that of the root, so it is put back: "C:\a" gives "C:\" and not "C:".
    if (parent.isEmpty())
        return drive + u'\\';
    return drive + parent;
}

// The drive is removed before the search, so "C:a" gives "a" and a drive root or share gives "".
// With no separator left, cut is -1 and the whole rest is the name.
QString GetFileName(const QString &path)
{
    const QString drive = GetDriveName(path);
    QString rest = path.mid(drive.size());
    while (!rest.isEmpty() && isSep(rest.back()))
        rest.chop(1);
    int cut = int(rest.size()) - 1;
    while (cut >= 0 && !isSep(rest.at(cut)))
        --cut;
    return rest.mid(cut + 1);
}

// The last dot decides, even in first place: "a.tar.gz" gives "gz" and ".profile" gives "profile",
// for which GetBaseName gives "". A name ending in a dot has an empty extension.
QString GetExtensionName(const QString &path)
{
    const QString name = GetFileName(path);
    const int dot = int(name.lastIndexOf(u'.'));
    return dot < 0 ? QString() : name.mid(dot + 1);
}

QString GetBaseName(const QString &path)
{
    const QString name = GetFileName(path);
    const int dot = int(name.lastIndexOf(u'.'));
    return dot < 0 ? name : name.left(dot);
}

QString BuildPath(const QString &path, const QString &name)
{
    if (path.isEmpty())
        return name;
    if (name.isEmpty())
        return path;
    const bool a = isSep(path.back());
    const bool b = isSep(name.front());
    // Both sides bring a separator and one is dropped: "C:\a\" and "\b" give "C:\a\b".
    if (a && b)
        return path + name.mid(1);
    // After a bare drive no separator is added, so "C:" and "a" give the drive-relative "C:a".
    if (a || b || (path.size() == 2 && path.at(1) == u':'))
        return path + name;
    return path + u'\\' + name;
}

// --- Copies, moves, deletes ----------------------------------------------------------------

namespace {

// The native target of one item: into the folder when destination ends with a separator.
QString targetFor(const QString &destination, const QString &itemName)
{
    const QString win = endsWithSeparator(destination) ? BuildPath(destination, itemName) : destination;
    const QString found = native(win);
    // An entry already on the disk is addressed by the native name toNative finds for it; a name
    // not yet there is formed by nativeForNew.
    return existsAny(found) ? found : nativeForNew(win);
}

// Checks that must precede copyOneFile, which replaces its target without asking. A folder or a
// ReadOnly file in the way raises errPermissionDenied even when overwrite is true.
void copyFileTo(const QString &sourceNative, const QString &targetNative, bool overwrite)
{
    if (isDir(targetNative))
        Vb::raise(Vb::errPermissionDenied);
    if (existsAny(targetNative)) {
        if (!overwrite)
            Vb::raise(Vb::errFileAlreadyExists);
        if (Files::nativeAttributes(targetNative) & Files::vbReadOnly)
            Vb::raise(Vb::errPermissionDenied);
    }
    copyOneFile(sourceNative, targetNative);
}

// A trailing separator promises an existing folder; without one the destination may be a new name,
// so nothing is checked.
void checkTargetFolder(const QString &destination)
{
    if (endsWithSeparator(destination) && !FolderExists(destination))
        Vb::raise(Vb::errPathNotFound);
}

} // namespace

void CopyFile(const QString &source, const QString &destination, bool overwrite)
{
    QString folder;
    const QStringList many = expand(source, true, false, folder);
    checkTargetFolder(destination);
    if (many.isEmpty()) {
        // Reached for a plain path or for a mask that matched nothing; the mask raises
        // errFileNotFound as well.
        if (hasWildcards(GetFileName(source)) || !FileExists(source))
            Vb::raise(Vb::errFileNotFound);
        copyFileTo(native(source), targetFor(destination, GetFileName(source)), overwrite);
        return;
    }
    const QString nf = native(folder);
    for (const QString &n : many) {
        const QString win = WinPath::nameFromNative(n);
        // With a mask, an existing folder receives the files even without a trailing separator. A
        // plain source has no such rule: copying to "D:\b" when that is a folder raises
        // errPermissionDenied in copyFileTo.
        const QString target = targetFor(endsWithSeparator(destination) || FolderExists(destination)
                                             ? BuildPath(destination, win)
                                             : destination,
                                         QString());
        copyFileTo(nf + u'/' + n, target, overwrite);
    }
}

void CopyFolder(const QString &source, const QString &destination, bool overwrite)
{
    QString folder;
    QStringList many = expand(source, false, true, folder);
    const bool masked = hasWildcards(GetFileName(source));
    if (!masked) {
        if (!FolderExists(source))
            Vb::raise(Vb::errPathNotFound);
        // A plain source becomes a list of one, so both cases share the loop below. The name is
        // taken from the native path because it is joined to a native folder there.
        many = {QFileInfo(native(source)).fileName()};
        folder = GetParentFolderName(source);
    } else if (many.isEmpty()) {
        Vb::raise(Vb::errPathNotFound);
    }
    checkTargetFolder(destination);
    const QString nf = native(folder);
    for (const QString &n : many) {
        const QString src = nf + u'/' + n;
        // Copying "C:\a" to "D:\b" makes "D:\b" itself the copy, while "D:\b\" gives "D:\b\a". A
        // mask puts its matches below the destination in either case.
        const QString target = targetFor(masked || endsWithSeparator(destination)
                                             ? BuildPath(destination, WinPath::nameFromNative(n))
                                             : destination,
                                         QString());
        // Refused here because copyTree would merge into the existing folder.
        if (isDir(target) && !overwrite)
            Vb::raise(Vb::errFileAlreadyExists);
        // The added "/" limits the prefix test to whole components: with source "/x/a", a target
        // "/x/a/b" is refused but "/x/ab" is allowed.
        const QString cleanSrc = QDir::cleanPath(src);
        if (QDir::cleanPath(target) == cleanSrc || QDir::cleanPath(target).startsWith(cleanSrc + u'/'))
            Vb::raise(Vb::errPermissionDenied);  // a folder into itself
        copyTree(src, target, overwrite);
    }
}

namespace {

// Serves MoveFile and MoveFolder; files selects which kind is accepted and missingError is raised
// when the source is absent. A mask moves its matches one by one, so an error leaves earlier ones
// moved.
void moveItems(const QString &source, const QString &destination, bool files, int missingError)
{
    QString folder;
    QStringList many = expand(source, files, !files, folder);
    const bool masked = hasWildcards(GetFileName(source));
    if (!masked) {
        const QString n = native(source);
        // isFile fails for a dangling link, so isLink is asked too and such a link can still be
        // moved.
        if (files ? !isFile(n) && !isLink(n) : !isDir(n) && !(isLink(n) && QFileInfo(n).isDir()))
            Vb::raise(missingError);
        many = {QFileInfo(n).fileName()};
        folder = GetParentFolderName(source);
    } else if (many.isEmpty()) {
        Vb::raise(missingError);
    }
    checkTargetFolder(destination);
    const QString nf = native(folder);
    for (const QString &n : many) {
        const QString target = nativeForNew(masked || endsWithSeparator(destination)
                                                ? BuildPath(destination, WinPath::nameFromNative(n))
                                                : destination);
        // The existing entry is sought through native, as in targetFor, while target holds the
        // name to create. The test has to come before moveNative, whose rename would silently
        // replace a file.
        if (existsAny(native(masked || endsWithSeparator(destination)
                                 ? BuildPath(destination, WinPath::nameFromNative(n))
                                 : destination)))
            Vb::raise(Vb::errFileAlreadyExists);
        if (!QFileInfo(target).dir().exists())
            Vb::raise(Vb::errPathNotFound);
        moveNative(nf + u'/' + n, target);
    }
}

} // namespace

void MoveFile(const QString &source, const QString &destination)
{
    moveItems(source, destination, true, Vb::errFileNotFound);
}

void MoveFolder(const QString &source, const QString &destination)
{
    moveItems(source, destination, false, Vb::errPathNotFound);
}

void DeleteFile(const QString &fileSpec, bool force)
{
    QString folder;
    QStringList many = expand(fileSpec, true, false, folder);
    if (!hasWildcards(GetFileName(fileSpec))) {
        const QString n = native(fileSpec);
        // A dangling link can be deleted as a file; a link to a folder is left to DeleteFolder.
        if (!(isFile(n) || (isLink(n) && !QFileInfo(n).isDir())))
            Vb::raise(Vb::errFileNotFound);
        many = {QFileInfo(n).fileName()};
        folder = GetParentFolderName(fileSpec);
    } else if (many.isEmpty()) {
        Vb::raise(Vb::errFileNotFound);
    }
    const QString nf = native(folder);
    for (const QString &n : many)
        removeTree(nf + u'/' + n, force);
}

void DeleteFolder(const QString &folderSpec, bool force)
{
    // A drive root is never deleted, as Windows refuses it.
    if (!hasWildcards(GetFileName(folderSpec)) && GetParentFolderName(folderSpec).isEmpty())
        Vb::raise(Vb::errPermissionDenied);
    QString folder;
    QStringList many = expand(folderSpec, false, true, folder);
    if (!hasWildcards(GetFileName(folderSpec))) {
        const QString n = native(folderSpec);
        // A link to a folder is accepted, and removeTree then deletes the link and not the folder
        // behind it.
        if (!isDir(n) && !(isLink(n) && QFileInfo(n).isDir()))
            Vb::raise(Vb::errPathNotFound);
        many = {QFileInfo(n).fileName()};
        folder = GetParentFolderName(folderSpec);
    } else if (many.isEmpty()) {
        Vb::raise(Vb::errPathNotFound);
    }
    const QString nf = native(folder);
    for (const QString &n : many)
        removeTree(nf + u'/' + n, force);
}

Folder CreateFolder(const QString &path)
{
    const QString n = native(path);
    if (existsAny(n))
        Vb::raise(Vb::errFileAlreadyExists);
    // Makes one level and no more: the parent must already exist.
    if (!QFileInfo(n).dir().exists())
        Vb::raise(Vb::errPathNotFound);
    if (::mkdir(QFile::encodeName(n).constData(), 0777) != 0)
        raiseErrno(errno, Vb::errPermissionDenied);
    return Folder(path);
}

bool MoveFileEx(const QString &source, const QString &destination, int flags)
{
    const QString s = native(source);
    const QString t = native(destination);
    if (!existsAny(s))
        return false;
    if (existsAny(t)) {
        // Replacing works for files alone; an existing target is refused when either side is a
        // folder, whatever the flags.
        if (!(flags & MOVEFILE_REPLACE_EXISTING) || isDir(t) || isDir(s))
            return false;
        if (Files::nativeAttributes(t) & Files::vbReadOnly)
            return false;
    }
    if (std::rename(QFile::encodeName(s).constData(), QFile::encodeName(t).constData()) == 0)
        return true;
    // errno still belongs to the rename above. Only a move between file systems goes on to the
    // copy, and then only if the caller allowed it.
    if (errno != EXDEV || !(flags & MOVEFILE_COPY_ALLOWED))
        return false;
    // moveNative raises on failure, and this call reports by its result, so the error ends here as
    // false.
    try {
        moveNative(s, t);
        return true;
    } catch (const Vb::VbError &) {
        return false;
    }
}

QByteArray ReadAllBytes(const QString &path)
{
    // Tested before opening, so that a missing file raises errFileNotFound and a failed open can
    // be reported as errPermissionDenied.
    if (!FileExists(path))
        Vb::raise(Vb::errFileNotFound);
    QFile f(native(path));
    if (!f.open(QIODevice::ReadOnly))
        Vb::raise(Vb::errPermissionDenied);
    return f.readAll();
}

} // namespace Fso
