/*
 * Keeps the links of one folder to other folders in a small binary file inside that folder, and
 * keeps the opposite links in step. Read loads the list for a folder and notes whether the file
 * was damaged or of another format; Save writes the list back, or removes the file when the list
 * is empty. Paths are stored relative to the projects root, so an operation that touches the other
 * side builds that folder with linkedFolder, loads it through child, changes its list and saves
 * it. The Before... methods read the folder at its old place, so they have to run while it is
 * still there.
 */
#include "Quenta/Relatives.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Quenta/ByteText.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

constexpr char kMagic[4] = {'R', 'L', 'T', 'V'};
// Four magic bytes, four zero bytes, this size as 16 bits and the record count as 16 bits: 4 + 4 +
// 2 + 2 = 12.
constexpr int kHeaderSize = 12;

// Little-endian reader over a file image that refuses to read past its end.
class Reader {
public:
    // Keeps a reference only, so the byte array has to outlive the reader.
    explicit Reader(const QByteArray &bytes) : m_bytes(bytes) {}

    // Low byte first, through unsigned char so that a byte above 127 does not spread its sign: 34
    // 12 gives 0x1234, and FF FF gives -1.
    qint16 int16()
    {
        need(2);
        const auto lo = static_cast<unsigned char>(m_bytes[m_pos]);
        const auto hi = static_cast<unsigned char>(m_bytes[m_pos + 1]);
        m_pos += 2;
        return qint16(quint16(lo | (hi << 8)));
    }

    QString text(qint16 length)
    {
        // A negative length would pass need(), which only compares with what is left, and would
        // move the position backwards.
        if (length < 0)
            Vb::raise(Vb::errInvalidProcedureCall, QStringLiteral("Неверная длина текста в файле связей"));
        need(length);
        const QString s = ByteText::fromBytes(m_bytes.mid(m_pos, length));
        m_pos += length;
        return s;
    }

    void skip(qsizetype n) { need(n); m_pos += n; }
    qsizetype left() const { return m_bytes.size() - m_pos; }

private:
    void need(qsizetype n) const
    {
        // Checked before the position moves, so a refused read leaves the reader where it was.
        if (n > left())
            Vb::raise(Vb::errInputPastEnd);
    }

    const QByteArray &m_bytes;
    qsizetype m_pos = 0;
};

void putInt16(QByteArray &out, qsizetype value)
{
    // Lengths and counts are signed 16-bit in the file. A longer text or list raises overflow here
    // instead of being stored with a wrapped length.
    if (value > 32767)
        Vb::raise(Vb::errOverflow);
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// The length counts the converted bytes, not the characters of the QString, because the reader
// cuts the file by bytes.
void putText(QByteArray &out, const QString &text)
{
    const QByteArray bytes = ByteText::toBytes(text);
    putInt16(out, bytes.size());
    out.append(bytes);
}

QString errorText(const Vb::VbError &e, const char *procedure)
{
    return QStringLiteral("Ошибка № ") + QString::number(e.number()) + QStringLiteral(" В процедуре ")
           + QLatin1String(procedure) + u' ' + u'\n' + e.description();
}

} // namespace

QByteArray Relatives::Encode(const QList<Relative> &list)
{
    QByteArray out(kMagic, 4);
    out.append(4, '\0');
    putInt16(out, kHeaderSize);
    putInt16(out, list.size());
    for (const Relative &r : list) {
        putText(out, r.Name);
        putText(out, r.Path);
    }
    return out;
}

// Returns an empty list without an error when the magic is absent. Damage after the magic raises
// instead, and the records read whole up to that point are handed over in partial, if given.
QList<Relative> Relatives::Decode(const QByteArray &bytes, QList<Relative> *partial)
{
    QList<Relative> list;
    if (bytes.size() < 4 || !bytes.startsWith(QByteArray(kMagic, 4)))
        return list;
    Reader in(bytes);
    auto keep = [&] {
        if (partial)
            *partial = list;
    };
    try {
        in.skip(4);
        in.skip(4);
        // The stored header size is read past but not used; the records are taken to start right
        // after the count.
        in.int16();
        const qint16 n = in.int16();
        // Each record takes at least its two lengths: a count beyond what the file can hold
        // is damage, not a reason to make a long list.
        if (n < 0 || qsizetype(n) * 4 > in.left())
            Vb::raise(Vb::errInputPastEnd, QStringLiteral("Неверное число связей в файле"));
        list.reserve(n);
        for (int i = 0; i < n; ++i) {
            Relative r;
            r.Name = in.text(in.int16());
            r.Path = in.text(in.int16());
            list.append(r);
        }
    } catch (const Vb::VbError &) {
        keep();
        throw;
    }
    return list;
}

// Defined here, where cQuenta is a complete type, as destroying the owned object requires.
Relatives::Relatives() = default;
Relatives::~Relatives() = default;
Relatives::Relatives(Relatives &&) noexcept = default;
Relatives &Relatives::operator=(Relatives &&) noexcept = default;

// Made on first use, so a list that is merely held costs no cQuenta.
cQuenta &Relatives::quenta() const
{
    if (!m_Quenta)
        m_Quenta = std::make_unique<cQuenta>();
    return *m_Quenta;
}

QString Relatives::filePath() const
{
    return quenta().PathAndSlash(m_Path) + QLatin1String(FileName);
}

// Hands over the program folder each time before asking, since the root is looked up with it.
QString Relatives::projectsRoot()
{
    cQuenta &q = quenta();
    q.setAppPath(m_AppPath);
    return q.GetProjectsRoot();
}

// Loads another folder's list with the same program folder, so both sides work from the same
// projects root.
Relatives Relatives::child(const QString &Folder) const
{
    Relatives r;
    r.m_AppPath = m_AppPath;
    r.Read(Folder);
    return r;
}

// A missing file is a normal empty list with both flags false. A file without the magic, even an
// empty one, sets m_ReadForeign and shows no message.
void Relatives::Read(const QString &Folder)
{
    m_List.clear();
    m_ReadFailed = false;
    m_ReadForeign = false;
    m_Path = Folder;
    const QString native = WinPath::toNative(filePath());
    QFileInfo fi(native);
    if (!fi.exists() || fi.isDir())
        return;
    try {
        QFile f(native);
        if (!f.open(QIODevice::ReadOnly))
            Vb::raise(Vb::errPermissionDenied);
        const QByteArray bytes = f.readAll();
        if (f.error() != QFileDevice::NoError)
            Vb::raise(Vb::errDeviceIO);
        m_ReadForeign = !bytes.startsWith(QByteArray(kMagic, 4));
        // The assignment does not happen when Decode raises; the list then holds the records
        // Decode put there through the pointer.
        m_List = Decode(bytes, &m_List);
    } catch (const Vb::VbError &e) {
        m_ReadFailed = true;
        Boxes::MsgBox(errorText(e, "Relatives.Read"), Boxes::vbOKOnly);
    }
}

// Stable, so links with equal names keep their order. Only the list in memory changes until Save.
void Relatives::Sort()
{
    std::stable_sort(m_List.begin(), m_List.end(), [](const Relative &a, const Relative &b) {
        return Vb::TextCompare(a.Name, b.Name) < 0;
    });
}

void Relatives::removeFile(const QString &native)
{
    // Save leaves the file hidden, so its attributes are reset before the removal.
    Files::setNativeAttributes(native, Files::vbNormal);
    if (!QFile::remove(native))
        Vb::raise(QFileInfo::exists(native) ? Vb::errPermissionDenied : Vb::errFileNotFound);
}

void Relatives::Save()
{
    const QString native = WinPath::toNative(filePath());
    try {
        if (m_List.isEmpty()) {
            if (QFileInfo(native).isFile()) {
                removeFile(native);
                Vb::DoEvents();
            }
            return;
        }
        // Encoded before the file is opened, so a text too long for the format leaves the old file
        // untouched.
        const QByteArray image = Encode(m_List);
        // The new file replaces the old one only once it is complete.
        AtomicFile::SaveFile f(native);
        f.setDirectWriteFallback(false);
        if (!f.open(QIODevice::WriteOnly))
            Vb::raise(QFileInfo(QFileInfo(native).path()).isDir() ? Vb::errPermissionDenied : Vb::errPathNotFound);
        if (f.write(image) != image.size())
            Vb::raise(Vb::errDiskFull, f.errorString());
        // A write refused at the end (a full disk) fails here too, with the system's reason.
        if (!f.commit())
            Vb::raise(f.error() == QFileDevice::RenameError ? Vb::errPermissionDenied : Vb::errDiskFull, f.errorString());
        // Hidden, and no other attribute; a file system that keeps no attributes still has the file.
        Files::setNativeAttributes(native, Files::vbHidden);
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(errorText(e, "Relatives.Save"), Boxes::vbOKOnly);
    }
}

// For lists of other folders. After a failed read the list may be partial, and for a foreign file
// it is empty, so Save would cut the first short and delete the second.
void Relatives::saveLinked()
{
    if (!m_ReadFailed && !m_ReadForeign)
        Save();
}

// Gives the 1-based number of the first match, or 0 for none, to suit Listitems and RemoveItem.
qint32 Relatives::FindRelativeByPath(const QString &RelPath) const
{
    for (qsizetype i = 0; i < m_List.size(); ++i) {
        if (Vb::TextEquals(m_List[i].Path, RelPath))
            return qint32(i + 1);
    }
    return 0;
}

Relative Relatives::Listitems(qint32 ItemNumber) const
{
    if (ItemNumber < 1 || ItemNumber > ListCount())
        Vb::raise(Vb::errSubscriptOutOfRange);
    return m_List[ItemNumber - 1];
}

void Relatives::setListitems(qint32 ItemNumber, const Relative &Item)
{
    if (ItemNumber < 1 || ItemNumber > ListCount())
        Vb::raise(Vb::errSubscriptOutOfRange);
    m_List[ItemNumber - 1] = Item;
}

void Relatives::AddItem(const Relative &Item)
{
    m_List.append(Item);
}

// With dualFlag the opposite link goes first, and that inner call passes false, so it does not
// come back to this folder. A number out of range is ignored, unlike in Listitems.
void Relatives::RemoveItem(qint32 ItemNumber, bool dualFlag)
{
    if (ItemNumber < 1 || ItemNumber > ListCount())
        return;
    const QString root = projectsRoot();
    cQuenta &q = quenta();
    const QString linked = dualFlag ? linkedFolder(root, m_List[ItemNumber - 1].Path) : QString();
    if (!linked.isEmpty()) {
        Relatives other = child(linked);
        const qint32 back = other.FindRelativeByPath(q.Rel_Path(m_Path, root));
        // A linked file that could not be read whole is left as it is.
        if (back > 0 && !other.ReadFailed())
            other.RemoveItem(back, false);
    }
    // The last link takes the file with it. An error from this removal reaches the caller, while
    // Save shows its own in a message box.
    if (m_List.size() == 1) {
        m_List.clear();
        removeFile(WinPath::toNative(filePath()));
        return;
    }
    m_List.removeAt(ItemNumber - 1);
    Save();
}

// Gives the full path of a linked folder, or an empty text when the stored path is absolute or
// climbs above the root. For "a\..\b" the depth runs 1, 0, 1 and the path is accepted; for
// "a\..\..\b" it reaches -1 and is refused.
QString Relatives::linkedFolder(const QString &root, const QString &relPath) const
{
    if (relPath.startsWith(u'\\') || relPath.startsWith(u'/') || (relPath.size() >= 2 && relPath.at(1) == u':'))
        return {};
    int depth = 0;
    for (const QString &part : QString(relPath).replace(u'/', u'\\').split(u'\\')) {
        if (part == u"..") {
            if (--depth < 0)
                return {};
        } else if (!part.isEmpty() && part != u".") {
            ++depth;
        }
    }
    return quenta().PathAndSlash(root) + relPath;
}

QStringList Relatives::subFolderNames() const
{
    const QString native = WinPath::toNative(m_Path);
    QDir dir(native);
    if (!dir.exists())
        Vb::raise(Vb::errPathNotFound);
    QStringList out;
    // A directory link is not part of the tree: the walk never follows one.
    const auto entries = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                           QDir::Unsorted);
    for (const QFileInfo &e : entries) {
        if (!e.isSymLink())
            out.append(WinPath::nameFromNative(e.fileName()));
    }
    return out;
}

void Relatives::BeforeDeleteFolder()
{
    if (!QFileInfo(WinPath::toNative(m_Path)).isDir())
        return;
    // Counts down because each removal shifts the items after it.
    for (qint32 i = ListCount(); i >= 1; --i)
        RemoveItem(i, true);
    for (const QString &name : subFolderNames())
        child(quenta().PathAndSlash(m_Path) + name).BeforeDeleteFolder();
}

// Rewrites the links that point here, in the folders this one links to; its own list stays as it
// is. With oldRel "A" and newRel "B", a link to "A" in a linked folder becomes a link to "B" under
// the same name.
void Relatives::BeforeMoveFolder(const QString &NewPath)
{
    if (!QFileInfo(WinPath::toNative(m_Path)).isDir() || m_List.isEmpty())
        return;
    const QString root = projectsRoot();
    cQuenta &q = quenta();
    const QString oldRel = q.Rel_Path(m_Path, root);
    const QString newRel = q.Rel_Path(NewPath, root);
    for (qint32 i = ListCount(); i >= 1; --i) {
        const QString linked = linkedFolder(root, m_List[i - 1].Path);
        if (linked.isEmpty())
            continue;
        Relatives other = child(linked);
        for (qint32 k = other.ListCount(); k >= 1; --k) {
            // A reference, so the change lands in the list that saveLinked writes.
            Relative &link = other.m_List[k - 1];
            if (Vb::TextEquals(link.Path, oldRel))
                link.Path = newRel;
        }
        other.saveLinked();
    }
    for (const QString &name : subFolderNames())
        child(q.PathAndSlash(m_Path) + name).BeforeMoveFolder(q.PathAndSlash(NewPath) + name);
}

// Keeps the links to the original and adds one to the copy: with oldRel "A" and newRel "B", a link
// "X" to "A" gains a companion "X_" to "B".
void Relatives::BeforeCopyFolder(const QString &NewPath)
{
    if (!QFileInfo(WinPath::toNative(m_Path)).isDir() || m_List.isEmpty())
        return;
    const QString root = projectsRoot();
    cQuenta &q = quenta();
    const QString oldRel = q.Rel_Path(m_Path, root);
    const QString newRel = q.Rel_Path(NewPath, root);
    for (qint32 i = ListCount(); i >= 1; --i) {
        const QString linked = linkedFolder(root, m_List[i - 1].Path);
        if (linked.isEmpty())
            continue;
        Relatives other = child(linked);
        // Taken before the loop, so the links appended in it are not visited themselves.
        const qint32 last = other.ListCount();
        for (qint32 k = 1; k <= last; ++k) {
            // A copy, because AddItem may move the list's storage.
            const Relative link = other.m_List[k - 1];
            if (Vb::TextEquals(link.Path, oldRel))
                other.AddItem({link.Name + u'_', newRel});
        }
        other.saveLinked();
    }
    for (const QString &name : subFolderNames())
        child(q.PathAndSlash(m_Path) + name).BeforeCopyFolder(q.PathAndSlash(NewPath) + name);
}
