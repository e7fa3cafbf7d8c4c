/*
 * Holds the name tables of several folders in memory, each entry pairing a Windows name with a new
 * name. AddPath reads a folder's file and appends its entries to one common list, the searches run
 * over that list, and Save writes the entries of one path back. Paths and items are numbered from
 * 1 by their place in their lists, with 0 for nothing found. Changes are marked by path, and bytes
 * that could not be read are kept by path until Save puts them back.
 */
#include "NewNameTable/NewNameTable.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The caller must have made sure that 4 bytes are there; nothing is checked here.
qint32 readInt32(const QByteArray &b, qsizetype at)
{
    return qFromLittleEndian<qint32>(b.constData() + at);
}

void appendInt32(QByteArray &out, qint32 v)
{
    char buf[4];
    qToLittleEndian<qint32>(v, buf);
    out.append(buf, 4);
}

// The error number comes in as a value because later calls may overwrite errno. Codes not listed
// are raised as errPathFileAccess.
[[noreturn]] void raiseErrno(int e, const QString &path)
{
    const int n = e == ENOENT ? Vb::errPathNotFound
                  : e == EACCES || e == EPERM || e == EROFS ? Vb::errPermissionDenied
                  : e == ENOSPC ? Vb::errDiskFull
                                : Vb::errPathFileAccess;
    Vb::raise(n, Vb::errorDescription(n) + QStringLiteral(": ") + path, QStringLiteral("NewNameTable"));
}

} // namespace

NewNameTable::NewNameTable() : NewNameTable(WelkServices::standard())
{
}

// A null pointer is replaced by the standard services, so the methods use m_services without
// testing it.
NewNameTable::NewNameTable(std::shared_ptr<WelkServices> services)
    : m_services(services ? std::move(services) : WelkServices::standard())
{
}

// Items run from 1 to the size of the list, so the 0 of a fruitless search raises here too.
void NewNameTable::checkItem(qint32 i) const
{
    if (i < 1 || i > m_list.size())
        Vb::raise(Vb::errSubscriptOutOfRange);
}

void NewNameTable::checkPath(qint32 i) const
{
    if (i < 1 || i > m_paths.size())
        Vb::raise(Vb::errSubscriptOutOfRange);
}

NewNames NewNameTable::Listitems(qint32 i) const
{
    checkItem(i);
    return m_list.at(i - 1);
}

void NewNameTable::SetListitem(qint32 i, const NewNames &ListItem)
{
    checkItem(i);
    // Both paths are marked: an entry moved from path 1 to path 2 changes the files of both.
    touch(m_list.at(i - 1).pathNumber);
    m_list[i - 1] = ListItem;
    touch(ListItem.pathNumber);
}

// Returns the new path's number, or 0 when the path was not taken. A path already present is not
// looked for and would get a second number with its entries loaded again.
qint32 NewNameTable::AddPath(const QString &Path, bool Force)
{
    const QString file = m_services->PathAndSlash(Path) + QLatin1String(FileName);
    QFile f(WinPath::toNative(file));
    if (!f.exists()) {
        // Force takes a folder that has no table yet, so entries can be added and Save can create
        // the file. It does not help with a file that cannot be opened or lacks the "WELK" mark.
        if (!Force)
            return 0;
        m_paths.append(Path);
        return qint32(m_paths.size());
    }
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray data = f.readAll();
    f.close();
    if (data.size() < 4 || data.left(4) != "WELK")
        return 0;
    // Appended only after the mark was found, so a refused file uses up no number.
    m_paths.append(Path);
    const qint32 k = qint32(m_paths.size());

    qsizetype pos = 8;
    if (data.size() < 8)
        pos = data.size();   // a header cut short holds no records
    while (pos < data.size()) {
        // pos moves on while the record is read; start lets damage found midway keep the record
        // from its first byte.
        const qsizetype start = pos;
        // A damaged record ends the load; its bytes and all after it are kept aside.
        auto damaged = [&] { m_damaged.insert(k, data.mid(start)); };
        if (data.size() - pos < 8) {
            damaged();
            break;
        }
        // L is one more than the block that follows, X the length of an extra block. The names
        // "A", "txt", "B", "txt" with their zeros take 12 bytes and the icon 2: a block of 14, so
        // L is 15.
        const qint32 L = readInt32(data, pos);
        const qint32 X = readInt32(data, pos + 4);
        pos += 8;
        // At least 2 bytes must be in the block for the icon read below. Negative lengths are
        // caught here as well.
        if (L < 3 || data.size() - pos < qsizetype(L) - 1) {
            damaged();
            break;
        }
        const QByteArray B = data.mid(pos, L - 1);
        pos += L - 1;
        if (!B.contains('\0'))
            continue;   // no entry; reading goes on right after the block
        const quint8 hi = quint8(B.at(B.size() - 1));
        const quint8 lo = quint8(B.at(B.size() - 2));
        // A high byte of 128 or more would be negative as a 16-bit Integer. The 1 added to X is
        // the closing byte.
        if (hi >= 128 || X < 0 || data.size() - pos < qsizetype(X) + 1) {
            damaged();
            break;
        }
        NewNames e;
        QString *fields[4] = {&e.WinName, &e.WinExtension, &e.NewName, &e.NewExtension};
        qsizetype from = 0;
        for (QString *field : fields) {
            const qsizetype zero = B.indexOf('\0', from);
            if (zero < 0)
                break;
            *field = CodePage::fromAnsi(B.mid(from, zero - from));
            from = zero + 1;
        }
        // Low byte first in the file: the bytes 2 and 1 give 1 * 256 + 2 = 258.
        e.IconType = qint32(hi) * 256 + lo;
        e.pathNumber = k;
        m_list.append(e);
        pos += X;   // the extra block
        pos += 1;   // the closing byte 12, not tested
    }
    return k;
}

// The inverse of the reading in AddPath, with the length of the extra block written as 0. IconType
// must already fit 16 bits; Save tests that before it calls.
QByteArray NewNameTable::encodeRecord(const NewNames &e)
{
    const QByteArray names = CodePage::toAnsi(e.WinName) + '\0' + CodePage::toAnsi(e.WinExtension) + '\0'
                             + CodePage::toAnsi(e.NewName) + '\0' + CodePage::toAnsi(e.NewExtension) + '\0';
    QByteArray out;
    appendInt32(out, qint32(names.size()) + 3);   // characters + 7
    appendInt32(out, 0);
    out += names;
    const quint16 icon = quint16(e.IconType);
    out.append(char(icon & 0xFF));
    out.append(char(icon >> 8));
    out.append(char(12));
    return out;
}

// Writes the entries of one path, leaving out those marked Skipped, which stay in the list. When
// nothing is left to write, the file is removed.
void NewNameTable::Save(qint32 pathNumber)
{
    checkPath(pathNumber);
    // A table whose load stopped on damage is rewritten only when it was changed.
    if (m_damaged.contains(pathNumber) && !m_dirty.contains(pathNumber))
        return;
    const QString target = WinPath::toNative(m_services->PathAndSlash(m_paths.at(pathNumber - 1))
                                             + QLatin1String(FileName));
    // lstat looks at the name itself and does not follow a link, so a link pointing nowhere counts
    // as existing too.
    struct stat st;
    const bool exists = ::lstat(QFile::encodeName(target).constData(), &st) == 0;
    // The old table is not forced: a read-only one stays as it is.
    if (exists && (Files::nativeAttributes(target) & Files::vbReadOnly))
        Vb::raise(Vb::errPathFileAccess, QStringLiteral("Файл только для чтения: ") + target);

    // The whole content is built in memory first, so an overflow raised in the loop leaves the old
    // file untouched. It stays empty until the first entry adds the header, and that is how the
    // removal below is recognised.
    QByteArray bytes;
    for (const NewNames &e : std::as_const(m_list)) {
        if (e.pathNumber != pathNumber || e.Skipped)
            continue;
        // The file keeps IconType in 16 bits that readers take as a non-negative Integer.
        if (e.IconType < 0 || e.IconType > 32767)
            Vb::raise(Vb::errOverflow);
        if (bytes.isEmpty())
            bytes = QByteArray("WELK\0\0\0\0", 8);
        bytes += encodeRecord(e);
    }
    // The unread bytes go back unchanged behind the entries. With them alone the file is still
    // written and not removed.
    const QByteArray tail = m_damaged.value(pathNumber);
    if (!tail.isEmpty()) {
        if (bytes.isEmpty())
            bytes = QByteArray("WELK\0\0\0\0", 8);
        bytes += tail;
    }

    Vb::DoEvents();
    if (bytes.isEmpty()) {
        if (exists && ::unlink(QFile::encodeName(target).constData()) != 0)
            raiseErrno(errno, target);
        m_dirty.remove(pathNumber);
        return;
    }
    // The new table is written whole beside the old one and then renamed over it.
    const QString tmp = target + QStringLiteral(".~") + QString::number(QRandomGenerator::global()->generate(), 16);
    const QByteArray tmpName = QFile::encodeName(tmp);
    const int fd = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0)
        raiseErrno(errno, target);
    qsizetype off = 0;
    // write may take fewer bytes than offered, so off moves by what was taken; an interrupted call
    // is repeated.
    while (off < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.constData() + off, size_t(bytes.size() - off));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            // Saved before close and unlink, which may set errno themselves.
            const int e = errno;
            ::close(fd);
            ::unlink(tmpName.constData());
            raiseErrno(e, target);
        }
        off += w;
    }
    // The content is forced to disk before the rename, so the table's name does not come to stand
    // for data not yet written.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        const int e = errno;
        ::unlink(tmpName.constData());
        raiseErrno(e, target);
    }
    Files::setNativeAttributes(tmp, Files::vbHidden);   // Hidden alone, before it takes the name
    if (!AtomicFile::renameOver(tmpName.constData(), QFile::encodeName(target).constData())) {
        const int e = errno;
        ::unlink(tmpName.constData());
        raiseErrno(e, target);
    }
    // Reached only after the rename succeeded; an error raised earlier leaves the change marked.
    m_dirty.remove(pathNumber);
}

// An error in one Save ends the loop: the paths before it are written, those after it are not.
void NewNameTable::SaveAll()
{
    for (qint32 i = 1; i <= PathCount(); ++i)
        Save(i);
}

// pathNumber is stored without a test. Save picks entries by it, so it should be a number AddPath
// returned. The result is the item's number, counted from 1.
qint32 NewNameTable::AddItem(const QString &WinName, const QString &WinExt, const QString &NewName,
                             const QString &NewExt, qint16 IconType, qint32 pathNumber)
{
    NewNames e;
    e.WinName = WinName;
    e.WinExtension = WinExt;
    e.NewName = NewName;
    e.NewExtension = NewExt;
    e.IconType = IconType;
    e.pathNumber = pathNumber;
    m_list.append(e);
    touch(pathNumber);
    return qint32(m_list.size());
}

// ItemNumber is the last hit on entry and the new one on return: with matches at 2 and 5, starting
// from 0 gives 2, then 5, then false. On false the output arguments keep their values. A
// pathNumber of -1 searches all paths, and entries marked Skipped are found too.
bool NewNameTable::FindNewName(const QString &WinName, const QString &WinExtension, qint16 pathNumber,
                               qint16 IconType, QString &NewName, QString &NewExtension, qint32 &ItemNumber) const
{
    const qint32 last = ListCount();
    for (qint32 i = std::max<qint32>(ItemNumber + 1, 1); i <= last; ++i) {
        const NewNames &e = m_list.at(i - 1);
        if (e.IconType != IconType || (pathNumber != -1 && e.pathNumber != pathNumber))
            continue;
        if (!Vb::TextEquals(e.WinName, WinName))
            continue;
        // Only for файл does the extension count; other kinds match by name alone.
        if (IconType == файл && !Vb::TextEquals(e.WinExtension, WinExtension))
            continue;
        NewName = e.NewName;
        NewExtension = e.NewExtension;
        ItemNumber = i;
        return true;
    }
    return false;
}

// The search the other way, continued through startItemNumber in the same manner. It passes over
// Skipped entries and compares the new names exactly, not through Vb::TextEquals.
bool NewNameTable::FindWinName(QString &WinName, QString &WinExtension, qint16 pathNumber, qint16 IconType,
                               const QString &NewName, const QString &NewExtension, qint32 &startItemNumber) const
{
    const qint32 last = ListCount();
    for (qint32 i = std::max<qint32>(startItemNumber + 1, 1); i <= last; ++i) {
        const NewNames &e = m_list.at(i - 1);
        if (e.Skipped || e.IconType != IconType || (pathNumber != -1 && e.pathNumber != pathNumber))
            continue;
        if (e.NewName != NewName)
            continue;
        if (IconType == файл && e.NewExtension != NewExtension)
            continue;
        WinName = e.WinName;
        WinExtension = e.WinExtension;
        startItemNumber = i;
        return true;
    }
    return false;
}

qint32 NewNameTable::FindItemNumber(const QString &NewName, const QString &NewExt, const QString &WinName,
                                    const QString &WinExt, qint16 pathNumber, qint16 IconType) const
{
    qint32 item = 0;
    QString w;
    QString x;
    // Each hit moves item forward, so the next call goes on behind it and the loop ends when no
    // entry is left.
    while (FindWinName(w, x, pathNumber, IconType, NewName, NewExt, item)) {
        if (Vb::TextEquals(w, WinName) && Vb::TextEquals(x, WinExt))
            return item;
    }
    return 0;
}

QString NewNameTable::Path(qint32 i) const
{
    checkPath(i);
    return m_paths.at(i - 1);
}

qint32 NewNameTable::FindNumberbyPath(const QString &Path) const
{
    // Both sides go through PathAndSlash, so a difference that it evens out does not prevent a
    // match. GetPathNumber compares the paths as they were given.
    const QString wanted = m_services->PathAndSlash(Path);
    for (qint32 i = 1; i <= PathCount(); ++i) {
        if (Vb::TextEquals(m_services->PathAndSlash(m_paths.at(i - 1)), wanted))
            return i;
    }
    return 0;
}

void NewNameTable::SetField(qint32 i, NewNameFields f, const QVariant &Value)
{
    checkItem(i);
    NewNames &e = m_list[i - 1];
    // Marked before and after the change, because pathNumber_ can move the entry to another path.
    // Selected_ marks the path as well, though encodeRecord does not write it.
    touch(e.pathNumber);
    switch (f) {
    case WinName_: e.WinName = Value.toString(); break;
    case WinExtension_: e.WinExtension = Value.toString(); break;
    case NewName_: e.NewName = Value.toString(); break;
    case NewExtension_: e.NewExtension = Value.toString(); break;
    case IconType_: e.IconType = Value.toInt(); break;
    case pathNumber_: e.pathNumber = Value.toInt(); break;
    case Skipped_: e.Skipped = Value.toBool(); break;
    case Selected_: e.Selected = Value.toBool(); break;
    default: break;
    }
    touch(e.pathNumber);
}

// All numbers handed out before become void, and changes not yet saved are lost.
void NewNameTable::Clear()
{
    m_list.clear();
    m_paths.clear();
    m_dirty.clear();
    m_damaged.clear();
}

// Gives the new name that the parent folder's table has for this folder, or else its own name.
// Path is also an output: it receives the text as Dir_parent leaves it.
QString NewNameTable::GetFolderName(QString &Path)
{
    const QString native = WinPath::toNative(Path);
    // What is not a folder, or is a link, is never looked up in a table; its name is cut from the
    // text.
    if (!QFileInfo(native).isDir() || QFileInfo(native).isSymLink()) {
        QString p = Path;
        const QString parent = m_services->Dir_parent(p);
        Path = p;
        if (parent.isEmpty() || parent.size() >= p.size())
            return p;   // no backslash, or a drive root: the text itself
        // Skips the parent and the backslash: for C:\Docs\Sub and the parent C:\Docs, 7 characters
        // long, the rest from 8 on is "Sub".
        return p.mid(parent.size() + 1);
    }
    QString p = Path;
    const QString parent = m_services->Dir_parent(p);
    Path = p;
    const QString onDisk = WinPath::nameFromNative(QFileInfo(WinPath::toNative(p)).fileName());
    if (parent.isEmpty() || parent.size() >= p.size())
        return onDisk;
    // A table of its own, so the lookup adds nothing to this object's lists. Without Force a
    // parent that has no file gives 0, and the name on disk is used.
    NewNameTable temp(m_services);
    const qint32 n = temp.AddPath(parent, false);
    if (n > 0) {
        QString name;
        QString ext;
        qint32 item = 0;
        // The empty extension does no harm, as FindNewName compares extensions only for файл. The
        // first matching entry decides.
        if (temp.FindNewName(onDisk, QString(), qint16(n), каталог, name, ext, item))
            return name;
    }
    return onDisk;
}

qint32 NewNameTable::GetPathNumber(const QString &Path) const
{
    for (qint32 i = 1; i <= PathCount(); ++i) {
        if (Vb::TextEquals(m_paths.at(i - 1), Path))
            return i;
    }
    return 0;
}
