/*
 * Reads and rewrites a folder's links file and keeps the two ends of a link in step when a folder
 * changes. A folder is known to its partners by its key, the path below the projects root; keyOf
 * makes it and resolve turns a link's path back into a folder. The public tree operations trim
 * their paths and hand over to private walkers, which handle one folder's links, open each linked
 * folder's file to change the mirror, and then go down. Reading and writing end in an error box
 * and a flag rather than an exception, and a mirror file that was read damaged is not rewritten.
 */
#include "Tovrel/navigator/RelFolders.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Quenta/Relatives.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString trimSlash(QString p)
{
    while (p.size() > 3 && (p.endsWith(u'\\') || p.endsWith(u'/')))
        p.chop(1);
    return p;
}

QString join(const QString &folder, const QString &name)
{
    return folder.endsWith(u'\\') ? folder + name : folder + u'\\' + name;
}

QString datOf(const QString &folder)
{
    return WinPath::toNative(join(trimSlash(folder), QString::fromLatin1(Relatives::FileName)));
}

// The empty check lets callers pass the result of resolve straight in: a refused link gives an
// empty string and so counts as no folder.
bool isDir(const QString &folder)
{
    return !folder.isEmpty() && QFileInfo(WinPath::toNative(folder)).isDir();
}

void report(const Vb::VbError &e, const char *procedure)
{
    Boxes::MsgBox(QStringLiteral("Ошибка № ") + QString::number(e.number()) + QStringLiteral(" В процедуре ")
                      + QLatin1String(procedure) + QStringLiteral(" \n") + e.description(),
                  Boxes::vbOKOnly);
}

// Selected has no place in the file, so links that were read start unselected.
RelLinks fromQuenta(const QList<Relative> &list)
{
    RelLinks out;
    out.reserve(list.size());
    for (const Relative &r : list)
        out.append({r.Name, r.Path, false});
    return out;
}

QList<Relative> toQuenta(const RelLinks &links)
{
    QList<Relative> out;
    out.reserve(links.size());
    for (const RelLink &l : links)
        out.append({l.Name, l.Path});
    return out;
}

bool samePath(const QString &a, const QString &b)
{
    return WinPath::samePath(a, b);
}

} // namespace

// Hidden and system folders have to be asked for, since QDir leaves them out by default. Directory
// links are skipped so that a walk cannot circle back or leave the tree. A folder that does not
// exist gives an empty list.
QStringList relSubFolders(const QString &folder)
{
    QStringList out;
    const QDir dir(WinPath::toNative(folder));
    const auto entries = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                           QDir::Unsorted);
    for (const QFileInfo &e : entries) {
        if (!e.isSymLink())
            out.append(WinPath::nameFromNative(e.fileName()));
    }
    return out;
}

// Both roots are trimmed here because keyOf cuts the key out by the length of m_root.
RelFolders::RelFolders(QString projectsRoot, QString archiveRoot)
    : m_root(trimSlash(std::move(projectsRoot))), m_archive(trimSlash(std::move(archiveRoot)))
{
}

// With the root D:\Prj, the folder D:\Prj\A\B gives mid(6 + 1), that is A\B. A root that still
// ends in a backslash, such as D:\, already counts its separator, so nothing is added. The root
// itself has no key, and callers take the empty result as a reason to stop.
QString RelFolders::keyOf(const QString &folder) const
{
    const QString f = trimSlash(folder);
    if (m_root.isEmpty() || !WinPath::isAtOrUnder(f, m_root) || samePath(f, m_root))
        return {};
    return f.mid(m_root.size() + (m_root.endsWith(u'\\') ? 0 : 1));
}

// The tests run on the text before the disk is touched: a leading slash or a colon means an
// absolute path, and a dot component could climb. Forward slashes and doubled separators are
// evened out first, so A//B resolves like A\B. The folder need not exist; callers test that with
// isDir.
QString RelFolders::resolve(const QString &linkPath) const
{
    if (m_root.isEmpty() || linkPath.isEmpty() || linkPath.startsWith(u'\\') || linkPath.startsWith(u'/')
        || linkPath.contains(u':'))
        return {};
    const QStringList parts = QString(linkPath).replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    for (const QString &p : parts) {
        if (p == QLatin1String("..") || p == QLatin1String("."))
            return {};
    }
    const QString full = join(m_root, parts.join(u'\\'));
    return WinPath::isAtOrUnder(full, m_root) ? full : QString();
}

// A missing file is a normal state, a folder without links, and leaves ok true. Callers that go on
// to write the same file need ok, because writing back a partial list would lose the records after
// the damage.
RelLinks RelFolders::Relatives_Read(const QString &folder, bool *ok) const
{
    if (ok)
        *ok = true;
    const QString native = datOf(folder);
    const QFileInfo fi(native);
    if (folder.isEmpty() || !fi.isFile())
        return {};
    QList<Relative> partial;
    try {
        // A count or a size beyond what a links file holds is damage, not a reason to read on.
        if (fi.size() > kMaxFileSize)
            Vb::raise(Vb::errInputPastEnd, QStringLiteral("Файл связей слишком велик"));
        QFile f(native);
        if (!f.open(QIODevice::ReadOnly))
            Vb::raise(Vb::errPermissionDenied);
        // Asking for one byte more than the limit bounds the read even if the file grew after its
        // size was checked.
        const QByteArray bytes = f.read(kMaxFileSize + 1);
        if (f.error() != QFileDevice::NoError)
            Vb::raise(Vb::errDeviceIO);
        return fromQuenta(Relatives::Decode(bytes, &partial));
    } catch (const Vb::VbError &e) {
        if (ok)
            *ok = false;
        report(e, "Relatives_Read");
        return fromQuenta(partial);
    }
}

// A folder without links has no file at all, so an empty list with no file on disk is already a
// success.
bool RelFolders::Relatives_write(const QString &folder, const RelLinks &links) const
{
    const QString native = datOf(folder);
    try {
        if (links.isEmpty()) {
            if (QFileInfo(native).isFile()) {
                // Attributes go back to normal first, so that those the file carries do not stand
                // in the way of its removal.
                Files::setNativeAttributes(native, Files::vbNormal);
                if (!QFile::remove(native))
                    Vb::raise(Vb::errPermissionDenied);
            }
            return true;
        }
        const QByteArray image = Relatives::Encode(toQuenta(links));
        AtomicFile::SaveFile f(native);
        // The same failed open is told apart for the message: a folder that exists refused the
        // write, otherwise the path is gone.
        if (!f.open(QIODevice::WriteOnly))
            Vb::raise(isDir(folder) ? Vb::errPermissionDenied : Vb::errPathNotFound);
        if (f.write(image) != image.size())
            Vb::raise(Vb::errDiskFull);
        if (!f.commit())
            Vb::raise(Vb::errDiskFull);
        // Set after the commit, because the file now in place is a new one and does not bring the
        // old one's attributes.
        Files::setNativeAttributes(native, Files::vbHidden);
        return true;
    } catch (const Vb::VbError &e) {
        report(e, "Relatives_write");
        return false;
    }
}

// The mirror is looked up by this folder's own key in the partner's file. The inner call passes
// withMirror as false, which ends the exchange after one step instead of bouncing between the two
// folders.
void RelFolders::DeleteRelative(const QString &folder, RelLinks &links, int index, bool withMirror) const
{
    if (index < 1 || index > links.size())
        return;
    if (withMirror) {
        const QString other = resolve(links[index - 1].Path);
        if (isDir(other)) {
            bool ok = true;
            RelLinks theirs = Relatives_Read(other, &ok);
            const int k = FindRelativeIndexByPath(theirs, keyOf(folder));
            // A damaged file over there is left as it is.
            if (k > 0 && ok)
                DeleteRelative(other, theirs, k, false);
        }
    }
    // Works on a copy so that the caller's list still matches the disk when the write fails.
    RelLinks rest = links;
    rest.removeAt(index - 1);
    if (Relatives_write(folder, rest))
        links = rest;
}

// An empty path matches nothing, so a folder outside the root, whose key is empty, finds no
// mirror. The 1-based result leaves 0 free for "none".
int RelFolders::FindRelativeIndexByPath(const RelLinks &links, const QString &path)
{
    if (path.isEmpty())
        return 0;
    for (int i = 0; i < links.size(); ++i) {
        if (samePath(links[i].Path, path))
            return i + 1;
    }
    return 0;
}

void RelFolders::DeleteRelativesUnder(const QString &folder) const
{
    deleteUnder(trimSlash(folder), 0);
}

// Depth 0 is the starting folder, so folders down to level 64 are still handled.
void RelFolders::deleteUnder(const QString &folder, int depth) const
{
    if (depth > kMaxDepth || !isDir(folder))
        return;
    bool ok = true;
    RelLinks links = Relatives_Read(folder, &ok);
    // Runs from the last link down, since each removal shortens the list: with three links,
    // positions 3, 2 and 1 stay valid whether or not a removal succeeded.
    for (int i = int(links.size()); i >= 1; --i)
        DeleteRelative(folder, links, i, true);
    for (const QString &name : relSubFolders(folder))
        deleteUnder(join(folder, name), depth + 1);
}

void RelFolders::RelativesDropAfterDelete(const QString &walk, const QString &folder) const
{
    dropAfterDelete(trimSlash(walk), trimSlash(folder), 0);
}

// Two paths go down side by side: walk is where the files can be read now, folder is where they
// stood, and the partners know the links by the latter.
void RelFolders::dropAfterDelete(const QString &walk, const QString &folder, int depth) const
{
    if (depth > kMaxDepth || !isDir(walk))
        return;
    const QString key = keyOf(folder);
    if (key.isEmpty())
        return;
    for (const RelLink &l : Relatives_Read(walk)) {
        const QString other = resolve(l.Path);
        // Partners inside the deleted tree are passed over, as their files went with it.
        if (!isDir(other) || WinPath::isAtOrUnder(other, folder))
            continue;
        bool ok = true;
        RelLinks theirs = Relatives_Read(other, &ok);
        const int k = FindRelativeIndexByPath(theirs, key);
        if (k > 0 && ok)
            DeleteRelative(other, theirs, k, false);
    }
    for (const QString &name : relSubFolders(walk))
        dropAfterDelete(join(walk, name), join(folder, name), depth + 1);
}

void RelFolders::RelativesFixAfterRename(const QString &folder, const QString &newFolder) const
{
    const QString from = trimSlash(folder);
    const QString to = trimSlash(newFolder);
    // Chosen once for the whole tree; the walkers below extend all three paths by the same folder
    // name.
    const QString walk = isDir(from) ? from : to;
    fixAfterRename(walk, from, to, 0);
}

void RelFolders::fixAfterRename(const QString &walk, const QString &folder, const QString &newFolder, int depth) const
{
    if (depth > kMaxDepth || !isDir(walk))
        return;
    const QString oldKey = keyOf(folder);
    const QString newKey = keyOf(newFolder);
    if (oldKey.isEmpty() || newKey.isEmpty())
        return;
    const RelLinks links = Relatives_Read(walk);
    for (int i = int(links.size()); i >= 1; --i) {
        // When A was renamed to B, the link from A to A\X resolves to a folder that is gone;
        // cutting off the old prefix and putting the new one in front finds it at B\X.
        QString other = resolve(links[i - 1].Path);
        // A link into the renamed tree itself: its project now stands under the new name.
        if (!isDir(other) && !other.isEmpty() && WinPath::isAtOrUnder(other, folder) && walk != folder)
            other = newFolder + other.mid(folder.size());
        if (!isDir(other))
            continue;
        bool ok = true;
        RelLinks theirs = Relatives_Read(other, &ok);
        bool changed = false;
        // Goes through the whole list, so several records with the same path are all repointed.
        for (RelLink &l : theirs) {
            if (samePath(l.Path, oldKey)) {
                l.Path = newKey;
                changed = true;
            }
        }
        if (changed && ok)
            Relatives_write(other, theirs);
    }
    for (const QString &name : relSubFolders(walk))
        fixAfterRename(join(walk, name), join(folder, name), join(newFolder, name), depth + 1);
}

// The caller's list decides what moves, by its Selected marks; fromFolder's file is not read again
// but replaced by the unmarked links. If toFolder's file is damaged, nothing is changed anywhere.
void RelFolders::RelativesMoveLinks(const RelLinks &links, const QString &fromFolder, const QString &toFolder) const
{
    if (!isDir(fromFolder) || !isDir(toFolder))
        return;
    bool okTo = true;
    RelLinks target = Relatives_Read(toFolder, &okTo);
    if (!okTo)
        return;
    RelLinks kept;
    const QString fromKey = keyOf(fromFolder);
    const QString toKey = keyOf(toFolder);
    // Counting down puts links out in reverse: of 1, 2, 3 with 2 selected, kept becomes 3, 1.
    for (int i = int(links.size()); i >= 1; --i) {
        const RelLink &l = links[i - 1];
        if (!l.Selected) {
            kept.append(l);
            continue;
        }
        const QString other = resolve(l.Path);
        if (isDir(other)) {
            bool ok = true;
            RelLinks theirs = Relatives_Read(other, &ok);
            bool changed = false;
            for (RelLink &m : theirs) {
                if (samePath(m.Path, fromKey)) {
                    m.Path = toKey;
                    changed = true;
                }
            }
            if (changed && ok)
                Relatives_write(other, theirs);
        }
        RelLink moved = l;
        moved.Selected = false;
        target.append(moved);
    }
    // The target first: a failed write there leaves the links where they were.
    if (Relatives_write(toFolder, target))
        Relatives_write(fromFolder, kept);
}

void RelFolders::RelativesCopyLinks(const QString &sourceFolder, const QString &copyFolder) const
{
    copyLinks(trimSlash(sourceFolder), trimSlash(copyFolder), 0);
}

// Only the partners' files change, and the copy need not exist yet. If A is copied to C and a
// partner holds "Alfa" pointing to A, it gains "Alfa_" pointing to C.
void RelFolders::copyLinks(const QString &sourceFolder, const QString &copyFolder, int depth) const
{
    if (depth > kMaxDepth || !isDir(sourceFolder))
        return;
    const QString srcKey = keyOf(sourceFolder);
    const QString copyKey = keyOf(copyFolder);
    if (srcKey.isEmpty() || copyKey.isEmpty())
        return;
    const RelLinks links = Relatives_Read(sourceFolder);
    for (int i = int(links.size()); i >= 1; --i) {
        const QString other = resolve(links[i - 1].Path);
        if (!isDir(other))
            continue;
        bool ok = true;
        RelLinks theirs = Relatives_Read(other, &ok);
        const int k = FindRelativeIndexByPath(theirs, srcKey);
        if (k > 0 && ok) {
            theirs.append({theirs[k - 1].Name + u'_', copyKey, false});
            Relatives_write(other, theirs);
        }
    }
    for (const QString &name : relSubFolders(sourceFolder))
        copyLinks(join(sourceFolder, name), join(copyFolder, name), depth + 1);
}

// Each pass puts the pivot in its final place p and leaves the two sides to be sorted. For B, C, A
// the pivot A lands first, giving A, C, B, and the next pass over positions 2 to 3 gives A, B, C.
// Out-of-range bounds are clamped, so an empty list does nothing.
void RelFolders::SortRelatives(int low, int high, RelLinks &links)
{
    // Quicksort on the name, case-insensitive; 1-based positions. The partition is the classic
    // one with the last record as pivot, so links whose names are equal come out in its order.
    const auto name = [&](int k) -> const QString & { return links[k - 1].Name; };
    low = std::max(low, 1);
    high = std::min(high, int(links.size()));
    while (low < high) {
        const RelLink pivot = links[high - 1];
        int i = low - 1, j = high;
        RelLink atI;
        do {
            do
                --j;
            while (j != i + 1 && j > low && Vb::TextCompare(name(j), pivot.Name) > 0);
            do
                ++i;
            while (i != j - 1 && i < high && Vb::TextCompare(name(i), pivot.Name) < 0);
            atI = links[i - 1];
            std::swap(links[i - 1], links[j - 1]);
        } while (i < j);
        // The last swap happened after i and j had met or crossed. These three assignments undo it
        // and put the pivot at i, with the record that stood there moving to the end.
        links[j - 1] = links[i - 1];
        links[i - 1] = links[high - 1];
        links[high - 1] = atI;
        const int p = i;
        // Recurse into the smaller side, loop on the larger: the depth stays logarithmic.
        if (p - low < high - p) {
            SortRelatives(low, p - 1, links);
            low = p + 1;
        } else {
            SortRelatives(p + 1, high, links);
            high = p - 1;
        }
    }
}
