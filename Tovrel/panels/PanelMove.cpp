/*
 * Plans copies between panels as source and target paths, and tells afterwards what reached the
 * disk; the file operations themselves are run elsewhere. planCopy turns rows into pairs, and
 * arrived holds the engine's results against a pair's target. membersOf and filesOf describe
 * archive and disk contents with the same kind of path, so the two lists can be compared. A stamp
 * has to be taken before the write that freshlyWritten judges. followRelatives comes after the
 * move, because it acts only when the folder is at its new path and gone from the old one.
 */
#include "Tovrel/panels/PanelMove.h"

#include "Druve/ArcFileTable.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace PanelMove {

namespace {

bool atOrUnder(const QString &path, const QString &folder)
{
    return WinPath::samePath(path, folder) || WinPath::isAtOrUnder(path, folder);
}

} // namespace

QString joinPath(const QString &folder, const QString &name)
{
    return cQuenta::instance().PathAndSlash(folder) + name;
}

bool isFolder(const QString &winPath)
{
    if (winPath.isEmpty())
        return false;
    const QFileInfo info(WinPath::toNative(winPath));
    // isDir follows links, so without the second test a link to a folder would pass as a folder.
    return info.isDir() && !info.isSymLink();
}

MoveWay moveWay(int activeArcFlag, int targetArcFlag)
{
    // Only -1 marks an archive view, but leaving or entering one also needs exactly 0 on the other
    // side. So (-1, 0) is OutOfArchive, (2, 0) is Ordinary, and (-1, 2) is None, as are two
    // archive views.
    const bool a = activeArcFlag == -1;
    const bool t = targetArcFlag == -1;
    if (!a && !t)
        return MoveWay::Ordinary;
    if (a && targetArcFlag == 0)
        return MoveWay::OutOfArchive;
    if (activeArcFlag == 0 && t)
        return MoveWay::IntoArchive;
    return MoveWay::None;
}

int movePartner(int panel)
{
    // Slot 0 is padding so that the panel number is the index: 1 gives 4 and 2 gives 3. A number
    // outside 1 to 4 gives 0.
    static constexpr int partner[5] = {0, 4, 3, 2, 1};
    return panel >= 1 && panel <= 4 ? partner[panel] : 0;
}

bool copyRefused(const QString &kind)
{
    static const QStringList kinds{
        QStringLiteral("Work"),   QStringLiteral("Plans"),   QStringLiteral("Relative"), QStringLiteral("Pack"),
        QStringLiteral("Inbox"),  QStringLiteral("Outbox"),  QStringLiteral("Sent"),     QStringLiteral("Rough copies"),
        QStringLiteral("User"),   QStringLiteral("Org"),     QStringLiteral("SubDiv"),   QStringLiteral("JobTitle"),
        QStringLiteral("Employee"), QStringLiteral("Package"), QStringLiteral("DirUp"),  QStringLiteral("Root"),
        QStringLiteral("PTree")};
    return kinds.contains(kind);
}

CopyPlan planCopy(const QList<Row> &rows, const Place &source, const Place &target, int targetPanel, bool multiply,
                  const NameTable &table)
{
    CopyPlan plan;
    for (int position = 0; position < rows.size(); ++position) {
        const Row &row = rows.at(position);
        if (copyRefused(row.kind))
            continue;
        const bool folder = PanelFileOp::isFolderKind(row.kind);
        // Folders go neither into Quick Launch nor into the application cache.
        if (folder && (targetPanel == 2 || targetPanel == 3))
            continue;
        CopyItem item;
        item.position = position;
        item.names = PanelFileOp::namesOf(row, table);
        // A file without extension keeps the no-extension text out of its display record.
        if (item.names.newExtension == PanelFileOp::kNoExtension)
            item.names.newExtension.clear();
        item.named = row.tableIndex >= 1;
        // Taken before the append, so it is the index of this item. It differs from position once
        // a row is skipped: for a refused row followed by a file, the file has position 1 and
        // index 0.
        const int index = int(plan.items.size());
        plan.items << item;

        int number = 0;
        const QString destination = target.arrival(&number);
        // No destination ends the whole plan: the pairs are dropped, but the items gathered so far
        // remain, so noDestination has to be looked at before items. Refused rows never get here,
        // so a selection made only of them leaves the flag false.
        if (destination.isEmpty()) {
            plan.noDestination = true;
            plan.missingFolder = target.folder;
            plan.pairs.clear();
            return plan;
        }
        const QString name = item.names.fileName();
        const QString to = joinPath(destination, name);
        QString from;
        // A row from an alternative folder is copied from that folder alone. A folder row of the
        // panel's own folder also brings its twins: with "Docs" in two alternative folders there
        // are three pairs, all with the same target, so their contents meet there.
        if (row.altNumber >= 1) {
            from = joinPath(source.folderOf(row.altNumber), name);
            plan.pairs << CopyPair{from, to, number, index};
        } else {
            from = joinPath(source.folder, name);
            plan.pairs << CopyPair{from, to, number, index};
            if (folder)
                for (const QString &alt : source.alt)
                    if (isFolder(joinPath(alt, name))) {
                        from = joinPath(alt, name);
                        plan.pairs << CopyPair{from, to, number, index};
                    }
        }
        if (multiply)
            for (int t = 1; t <= target.alt.size(); ++t) {
                const QString other = joinPath(target.alt.at(t - 1), name);
                if (isFolder(target.alt.at(t - 1)) && other != to)
                    plan.pairs << CopyPair{from, other, t, index};
            }
    }
    return plan;
}

bool arrived(const FileOperation::Result &result, const QString &target)
{
    // One finished item at or below the target is enough, so true for a folder does not mean that
    // all its files arrived.
    for (const FileOperation::ItemResult &item : result.items)
        if (item.outcome == FileOperation::Outcome::Done && !item.target.isEmpty() && atOrUnder(item.target, target))
            return true;
    return false;
}

QList<Member> membersUnder(const QList<Member> &archive, const QString &inner)
{
    QList<Member> out;
    // The closing backslash keeps neighbours out: inner "docs" takes "docs\a.txt" but not
    // "docs2\a.txt".
    const QString folder = inner + u'\\';
    for (const Member &m : archive)
        if (Vb::TextEquals(m.path, inner) || m.path.startsWith(folder, Qt::CaseInsensitive))
            out << m;
    return out;
}

QList<Member> membersOf(const ArcFileTable &table)
{
    QList<Member> out;
    for (int i = 1; i <= table.EntryCount(); ++i) {
        const ArcEntry e = table.entry(i);
        QString path = e.FullPath;
        // Separators are unified before trimming, so "docs/sub/" becomes "docs\sub" and can be
        // matched by membersUnder.
        path.replace(u'/', u'\\');
        while (path.endsWith(u'\\'))
            path.chop(1);
        if (e.IconKey != QLatin1String("CloseFold") && !path.isEmpty())
            out << Member{path, e.Size};
    }
    return out;
}

QList<Member> filesOf(const QString &winPath)
{
    const QString native = WinPath::toNative(winPath);
    const QFileInfo info(native);
    // A link counts as a single file even when it leads to a folder. A dangling link gives an
    // empty list, as a missing object does, because exists() follows the link.
    if (!info.isDir() || info.isSymLink())
        return info.exists() ? QList<Member>{Member{QString(), info.size()}} : QList<Member>{};
    QList<Member> out;
    // Hidden files have to be counted too. Linked folders are not entered, since FollowSymlinks is
    // not set, and an empty folder gives an empty list.
    QDirIterator it(native, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(native);
    while (it.hasNext()) {
        it.next();
        QString rel = WinPath::fromNative(base.relativeFilePath(it.filePath()));
        out << Member{rel, it.fileInfo().size()};
    }
    return out;
}

FileStamp stamp(const QString &winPath)
{
    FileStamp s;
    struct stat st {};
    // lstat describes a link itself, not what it points to. On failure the stamp keeps present
    // false and size -1.
    if (::lstat(QFile::encodeName(WinPath::toNative(winPath)).constData(), &st) != 0)
        return s;
    s.present = true;
    s.size = st.st_size;
    s.inode = st.st_ino;
    s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

bool freshlyWritten(const FileStamp &before, const QString &winPath, qint64 size)
{
    const FileStamp now = stamp(winPath);
    if (!now.present || (size >= 0 && now.size != size))
        return false;
    // A new inode shows a replaced file and a new mtime one rewritten in place. If inode 7 with an
    // unchanged time is found again, the answer is false even when the size fits; if nothing was
    // there before, presence and size decide.
    return !before.present || now.inode != before.inode || now.mtimeNs != before.mtimeNs;
}

void followRelatives(const QString &oldPath, const QString &newPath, const QString &projectsRoot)
{
    if (!isFolder(newPath) || isFolder(oldPath) || projectsRoot.isEmpty())
        return;
    cQuenta &q = cQuenta::instance();
    const QString oldRel = q.Rel_Path(oldPath, projectsRoot);
    const QString newRel = q.Rel_Path(newPath, projectsRoot);
    Relatives own;
    // The moved folder's own list tells which projects may link back to it, so only those lists
    // are opened.
    own.Read(newPath);
    for (qint32 i = 1; i <= own.ListCount(); ++i) {
        // A link that climbs out of the projects root names no project of ours.
        const QString linked = own.Listitems(i).Path;
        if (linked.split(u'\\').contains(QStringLiteral("..")))
            continue;
        Relatives other;
        other.Read(joinPath(projectsRoot, linked));
        if (other.ReadFailed())
            continue;
        bool changed = false;
        for (qint32 k = 1; k <= other.ListCount(); ++k) {
            Relative link = other.Listitems(k);
            // The old path matches in any letter case, while the comparison with the new one is
            // exact. A change from "Docs" to "docs" is therefore still written, and a link that is
            // already right causes no save.
            if (Vb::TextEquals(link.Path, oldRel) && link.Path != newRel) {
                link.Path = newRel;
                other.setListitems(k, link);
                changed = true;
            }
        }
        if (changed)
            other.Save();
    }
    // Sub-folders may have relatives of their own, so each is followed with its matching old path.
    // Linked folders are listed here too, but isFolder turns them away at the start of the call,
    // which also stops a cycle of links from recursing endlessly.
    const QStringList subs = QDir(WinPath::toNative(newPath)).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &sub : subs) {
        const QString name = WinPath::nameFromNative(sub);
        followRelatives(joinPath(oldPath, name), joinPath(newPath, name), projectsRoot);
    }
}

} // namespace PanelMove
