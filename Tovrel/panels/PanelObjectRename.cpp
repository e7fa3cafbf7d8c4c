/*
 * Holds the parts of renaming a panel object that need no window. The kind of a row selects a
 * branch, decide settles a clash with an existing file or folder from flags alone, and readPack
 * and writePack exchange a pack's texts with the database. followMovedFolder repairs relatives'
 * links once a folder has its new place: it walks the new tree and, wherever a links file lies,
 * corrects that file's own links and the links pointing back from the linked folders.
 */
#include "Tovrel/panels/PanelObjectRename.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/panels/PanelOpen.h"

#include "Platform/Jet/Dao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

namespace PanelObjectRename {

namespace {

bool is(const QString &kind, const char *name)
{
    return kind == QLatin1String(name);
}

bool anyOf(const QString &kind, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (is(kind, n))
            return true;
    return false;
}

QString slashed(const QString &folder)
{
    return folder.endsWith(u'\\') ? folder : folder + u'\\';
}


// A link path at or under `from` (whole components, case ignored) moved under `to`; nullopt
// when it lies elsewhere.
std::optional<QString> movedPath(const QString &path, const QString &from, const QString &to)
{
    if (Vb::TextEquals(path, from))
        return to;
    // With from "A\B" and to "A\C", "A\B\x" becomes "A\C\x", while "A\Bx" is left alone because no
    // separator follows the matched part.
    if (path.size() > from.size() && path.at(from.size()) == u'\\' && Vb::TextEquals(path.left(from.size()), from))
        return to + path.mid(from.size());
    return std::nullopt;
}

// Fixed for the whole walk. oldTop is empty when the folder was a root itself or lay outside both
// trees; links into the moved tree are then not rewritten.
struct Move {
    QString oldTop, newTop;  // the moved folder's link paths
    QString root, archive;
};

int followLinks(const QString &oldFolder, const QString &newFolder, const Move &m);

// One read of a folder: its sub-folders (not links to folders) and whether it holds the links
// file. The entries' types come with the directory read, so the files are never looked at one
// by one.
struct FolderRead {
    QStringList folders;  // native names
    bool hasLinks = false;
};

FolderRead readFolder(const QString &nativeFolder)
{
    FolderRead out;
    const QByteArray path = QFile::encodeName(nativeFolder);
    // A folder that cannot be opened counts as empty, so the walk passes over it and carries on
    // with its siblings.
    DIR *d = opendir(path.constData());
    if (!d)
        return out;
    while (const dirent *e = readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        unsigned char type = e->d_type;
        // Some file systems give no type with the entry. lstat does not follow links, so a link to
        // a folder is seen as a link and never walked. If lstat fails the entry is not walked
        // either, but its name is still compared.
        if (type == DT_UNKNOWN) {
            struct stat st;
            const QByteArray full = path + '/' + e->d_name;
            type = lstat(full.constData(), &st) != 0 ? DT_UNKNOWN : S_ISDIR(st.st_mode) ? DT_DIR : S_ISLNK(st.st_mode) ? DT_LNK : DT_REG;
        }
        if (type == DT_DIR)
            out.folders << QFile::decodeName(e->d_name);
        else if (strcasecmp(e->d_name, Relatives::FileName) == 0)
            out.hasLinks = true;
    }
    closedir(d);
    return out;
}

// Walks the old and the new path in step. Only the new one is read from disk; the old one is built
// as text, since the links still name it. The native path is passed along so that it need not be
// converted again at each level.
int follow(const QString &oldFolder, const QString &newFolder, const Move &m, const QString &nativeFolder)
{
    const FolderRead read = readFolder(nativeFolder);
    int rewritten = 0;
    if (read.hasLinks)
        rewritten += followLinks(oldFolder, newFolder, m);
    for (const QString &name : read.folders) {
        const QString child = slashed(newFolder) + WinPath::nameFromNative(name);
        // The last component of the new child is appended to the old folder: "P\New\x" is paired
        // with "P\Old\x".
        rewritten += follow(slashed(oldFolder) + child.section(u'\\', -1), child, m, nativeFolder + u'/' + name);
    }
    return rewritten;
}

// The links of one folder that holds a Relatives.dat.
int followLinks(const QString &oldFolder, const QString &newFolder, const Move &m)
{
    // The link paths of this very folder, not of the top of the move: mirrors elsewhere name the
    // folder itself, so each level of the walk has its own pair.
    const QString oldRel = linkPathOf(oldFolder, m.root, m.archive);
    const QString newRel = linkPathOf(newFolder, m.root, m.archive);
    int rewritten = 0;
    Relatives own;
    own.Read(newFolder);
    bool ownChanged = false;
    for (qint32 i = 1; i <= own.ListCount(); ++i) {
        Relative link = own.Listitems(i);
        // A link into the moved tree moves with it.
        if (!m.oldTop.isEmpty())
            if (const auto moved = movedPath(link.Path, m.oldTop, m.newTop); moved && *moved != link.Path) {
                link.Path = *moved;
                own.setListitems(i, link);
                ownChanged = true;
            }
        // Resolved after the rewrite above, so a link inside the moved tree leads to the folder's
        // new place and not to the one it has left.
        const std::optional<QString> target = PanelOpen::relativeTarget(m.root, m.archive, link.Path);
        // Without both link paths there is either no text to look for in the mirrors or none to
        // put there.
        if (!target || oldRel.isEmpty() || newRel.isEmpty())
            continue;
        if (!QFileInfo(WinPath::toNative(*target)).isDir())
            continue;
        Relatives other;
        other.Read(*target);
        bool changed = false;
        for (qint32 k = 1; k <= other.ListCount(); ++k) {
            Relative back = other.Listitems(k);
            // The old path is matched without regard to case, but the new one is compared exactly.
            // A rename that changes only the case is therefore still written, while a mirror
            // already correct causes no save.
            if (Vb::TextEquals(back.Path, oldRel) && back.Path != newRel) {
                back.Path = newRel;
                other.setListitems(k, back);
                changed = true;
            }
        }
        // Never written over a file that could not be read whole.
        if (changed && !other.ReadFailed()) {
            other.Save();
            // Counts saves and not distinct files: a linked folder reached from two folders of the
            // tree may count twice.
            ++rewritten;
        }
    }
    // The folder's own list is saved once, after all its links are done.
    if (ownChanged && !own.ReadFailed()) {
        own.Save();
        ++rewritten;
    }
    return rewritten;
}

} // namespace

// The stored form of a link to a folder: its path below the projects root; for a folder of the
// archive tree beside that root, its way there from the root through ".." (as
// PanelOpen::relativeTarget reads it back). "" for the root itself and outside both trees.
QString linkPathOf(const QString &folder, const QString &projectsRoot, const QString &archiveRoot)
{
    // Both sides get a trailing separator first, so the root is recognised with or without one.
    if (Vb::TextEquals(slashed(folder), slashed(projectsRoot)))
        return {};
    if (WinPath::isAtOrUnder(folder, projectsRoot))
        return cQuenta::instance().Rel_Path(folder, projectsRoot);
    if (archiveRoot.isEmpty() || !WinPath::isAtOrUnder(folder, archiveRoot))
        return {};
    const QStringList from = projectsRoot.split(u'\\', Qt::SkipEmptyParts);
    const QStringList to = folder.split(u'\\', Qt::SkipEmptyParts);
    qsizetype common = 0;
    while (common < from.size() && common < to.size() && Vb::TextEquals(from[common], to[common]))
        ++common;
    // Nothing in common means different drives, which no chain of ".." can connect.
    if (common == 0)
        return {};
    // One ".." for each root component beyond the common part. With root "D:\Work\Projects" and
    // folder "D:\Work\Archive\X" two components agree, one ".." remains, and the result is
    // "..\Archive\X".
    QStringList way(from.size() - common, QStringLiteral(".."));
    way << to.mid(common);
    return way.join(u'\\');
}

Branch branchOf(const QString &kind)
{
    if (is(kind, "Pack"))
        return Branch::Pack;
    if (anyOf(kind, {"Inbox", "Outbox", "Sent", "Rough copies"}))
        return Branch::Nothing;
    // addressBookType decides membership, so a kind added there takes this branch without a change
    // here.
    if (addressBookType(kind) >= 0)
        return Branch::AddressBook;
    if (is(kind, "Plans"))
        return Branch::Plan;
    if (is(kind, "Package"))
        return Branch::Package;
    if (is(kind, "Work"))
        return Branch::Work;
    if (is(kind, "Relative"))
        return Branch::Relative;
    if (is(kind, "FTP_CloseFold"))
        return Branch::FtpWork;
    // Any kind not named above is handled as a file or folder on disk, so a new kind without one
    // must be listed before this line. Kinds are compared with regard to case.
    return Branch::DiskObject;
}

// Organisations and their subdivisions share type 1, and no kind gives 3. -1 means the kind is not
// in the address book, so callers must test for it before using the number.
int addressBookType(const QString &kind)
{
    if (is(kind, "User"))
        return 0;
    if (is(kind, "Org") || is(kind, "SubDiv"))
        return 1;
    if (is(kind, "JobTitle"))
        return 2;
    if (is(kind, "Employee"))
        return 4;
    return -1;
}

QString workName(const QString &typed)
{
    // The helper gets a local copy, so the typed text stays unchanged whatever it does with its
    // argument.
    QString text = typed;
    return ShellHelpers::SeparatorsToBlanks(text);
}

// Chooses the outcome without touching the disk, so the flags must be gathered beforehand. With
// neither a file nor a folder in the way the other flags do not matter. A file is considered
// before a folder, and only a file can lead to AskReplace.
Outcome decide(const Clash &c)
{
    if (!c.fileExists && !c.folderExists)
        return Outcome::Rename;
    if (c.fileExists) {
        if (c.needsRecord)
            return c.otherShowsTyped ? Outcome::AskKeepFile : Outcome::KeepDiskName;
        if (c.ownRecordIsTarget)
            return Outcome::KeepDiskName;
        return Outcome::AskReplace;
    }
    if (c.needsRecord) {
        // If another record shows the typed name but not on the target, the result is NotRenamed;
        // on the target the user is asked, and with no such record the disk name is kept.
        if (c.otherShowsTyped)
            return c.otherShowsTypedOnTarget ? Outcome::AskKeepFolder : Outcome::NotRenamed;
        return Outcome::KeepDiskName;
    }
    if (c.targetIsOld || c.otherOnTarget)
        return Outcome::KeepDiskName;
    return Outcome::AskKeepFolder;
}

int followMovedFolder(const QString &oldFolder, const QString &newFolder, const QString &projectsRoot,
                      const QString &archiveRoot)
{
    // Must run after the move on disk: the tree is read at its new place, and if that is missing
    // nothing is done and 0 is returned.
    if (projectsRoot.isEmpty() || !QFileInfo(WinPath::toNative(newFolder)).isDir())
        return 0;
    Move m;
    m.root = projectsRoot;
    m.archive = archiveRoot;
    m.oldTop = linkPathOf(oldFolder, projectsRoot, archiveRoot);
    m.newTop = linkPathOf(newFolder, projectsRoot, archiveRoot);
    return follow(oldFolder, newFolder, m, WinPath::toNative(newFolder));
}


namespace {

QString textOf(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// The counterpart of textOf: an empty text is handed over as a null value instead of a zero-length
// string, and textOf turns null back into an empty text.
QVariant nullIfEmpty(const QString &s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

std::optional<PackNames> readPack(const QString &databaseFile, qint32 n)
{
    // Opened shared and read-only, since nothing is written here.
    Dao::Database db = Dao::DBEngine::OpenDatabase(databaseFile, false, true);
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Select [Name], [Comments] From Packs Where [N]=") + QString::number(n),
                                         Dao::dbOpenSnapshot);
    std::optional<PackNames> out;
    // No value means there is no such pack; a pack whose fields are null comes back with empty
    // texts instead.
    if (!rs.eof())
        out = PackNames{textOf(rs.value(QStringLiteral("Name"))), textOf(rs.value(QStringLiteral("Comments")))};
    rs.Close();
    db.Close();
    return out;
}

bool writePack(const QString &databaseFile, qint32 n, const PackNames &names)
{
    Dao::Database db = Dao::DBEngine::OpenDatabase(databaseFile);
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Packs"), Dao::dbOpenDynaset);
    bool found = false;
    // In DAO, MoveFirst on an empty recordset raises an error, so the search is made only when
    // there are records.
    if (!(rs.eof() && rs.bof())) {
        rs.MoveFirst();
        rs.FindFirst(QStringLiteral("[N]=") + QString::number(n));
        found = !rs.NoMatch();
    }
    if (found) {
        // The texts go in as values: quotes and wildcards are never read as SQL.
        rs.Edit();
        // DAO takes new values only between Edit and Update, and without Update they would be
        // lost.
        rs.setValue(QStringLiteral("Name"), nullIfEmpty(names.name));
        rs.setValue(QStringLiteral("Comments"), nullIfEmpty(names.comments));
        rs.Update();
    }
    // Reached with or without a match; false tells the caller that no pack had this number and
    // nothing was written.
    rs.Close();
    db.Close();
    return found;
}


} // namespace PanelObjectRename
