#include "Tovrel/finished/FinishedMove.h"
#include "Tovrel/finished/MovedPaths.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Platform/Files/FileAttributes.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/finished/TreeCopy.h"
#include "Tovrel/main/ShellHelpers.h"
#include "Tovrel/panels/PanelCopy.h"
#include "Tovrel/panels/PanelMail.h"
#include "Tovrel/panels/PanelObjectRename.h"
#include "Tovrel/panels/Works.h"

#if defined(TOVREL_PANELS_MAIL)
#include "Perivo/Perivo.h"
#endif
#if defined(TOVREL_PANELS_ADDRESSBOOK)
#include "Lomdex/LomdexDb.h"
#include "Lomdex/cAddressbook.h"
#include "Platform/Jet/Dao.h"
#endif

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>

namespace Finished {

namespace {

bool existsAny(const QString &winPath)
{
    const QFileInfo info(WinPath::toNative(winPath));
    return info.exists() || info.isSymLink();
}

bool isDir(const QString &winPath)
{
    const QFileInfo info(WinPath::toNative(winPath));
    return info.isDir() && !info.isSymLink();
}

QString joined(const QString &folder, const QString &name)
{
    return cQuenta::instance().PathAndSlash(folder) + name;
}

bool isDatabaseFile(const QString &name)
{
    static const QStringList kept{QStringLiteral("email.mdb"), QStringLiteral("email~.mdb"),
                                  QStringLiteral("addressbook.mdb"), QStringLiteral("~addressbook.mdb")};
    return kept.contains(name.toLower());
}

// Every object of a root (its databases stay), each to the same name under target.
void wholeTree(const QString &root, const QString &target, QList<Pair> &out)
{
    const QDir dir(WinPath::toNative(root));
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &e : entries) {
        const QString name = WinPath::nameFromNative(e.fileName());
        if (!e.isDir() && isDatabaseFile(name))
            continue;
        out << Pair{joined(root, name), joined(target, name), e.isDir() && !e.isSymLink()};
    }
}

// The works of the list that the plan names.
WorkList chosenWorks(const QList<int> &numbers, const WorkList &works)
{
    WorkList out;
    for (int i : numbers)
        if (i >= 0 && i < works.size())
            out << works.at(i);
    return out;
}

// The journal: one folder move a line, "source<TAB>target<TAB>mode"; mode "whole" for a folder
// whose target did not exist (it is renamed, or copied whole and renamed into place, so a target
// that exists is complete), "merge" for one merged into an existing folder.
void writeJournal(const QList<Pair> &pairs)
{
    QByteArray text;
    for (const Pair &p : pairs)
        if (p.folder)
            text += (p.source + u'\t' + p.target + u'\t' +
                     (existsAny(p.target) ? QStringLiteral("merge") : QStringLiteral("whole")) + u'\n')
                        .toUtf8();
    if (text.isEmpty())
        return;
    QDir().mkpath(QFileInfo(journalFile()).absolutePath());
    QSaveFile f(journalFile());
    if (f.open(QIODevice::WriteOnly)) {
        f.write(text);
        f.commit();
    }
}

void dropJournal()
{
    QFile::remove(journalFile());
}

void hide(const QString &winPath)
{
    try {
        if (existsAny(winPath))
            Files::SetAttr(winPath, Files::GetAttr(winPath) | Files::vbHidden);
    } catch (const Vb::VbError &) {
    }
}

// Whether a file (or link) lies anywhere below the folder; links are not followed.
bool holdsFile(const QString &winFolder)
{
    QDirIterator it(WinPath::toNative(winFolder), QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    return it.hasNext();
}

// Removes a folder tree that holds nothing but empty folders.
void removeEmptyTree(const QString &native)
{
    QDir dir(native);
    for (const QString &sub : dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
        removeEmptyTree(dir.filePath(sub));
    QDir().rmdir(native);
}

// A folder to a place where nothing is: renamed, or across devices copied whole and renamed
// into place before the source goes. False when it was not done this way (the pair is left to
// the file operation).
bool moveWhole(const Pair &p)
{
    if (!p.folder || existsAny(p.target) || !isDir(p.source))
        return false;
    const QString from = WinPath::toNative(p.source), to = WinPath::toNative(p.target);
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD, QFile::encodeName(to).constData(),
                    RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EXDEV || !TreeCopy::copyTree(from, to))
        return false;
    TreeCopy::removeTree(from);
    return true;
}

// One system move or copy of the pairs; a folder onto an existing folder merges file by file.
FileOperation::Result runDisk(FileOperation::Function f, const QList<Pair> &pairs)
{
    QStringList sources{QString()}, targets{QString()};
    for (const Pair &p : pairs) {
        sources << p.source;
        targets << p.target;
    }
    QString fromList, toList;
    ShellHelpers::Concat(sources, targets, fromList, toList);
    const QStringList from = FileOperation::splitList(fromList);
    const QStringList to = FileOperation::splitList(toList);
    if (from.isEmpty())
        return {};
    FileOperation op(f, from, to, FileOperation::FOF_MULTIDESTFILES | FileOperation::FOF_NOCONFIRMMKDIR);
    return op.run();
}

// After a move: the object left its source and is in its target.
bool arrived(const Pair &p)
{
    if (!existsAny(p.target))
        return false;
    if (!existsAny(p.source))
        return true;
    return p.folder && isDir(p.source) && !holdsFile(p.source);
}

// The address book's links at or under from follow to `to`, in one transaction.
void addressFolderMoved(const QString &appPath, const QString &from, bool fromArc, const QString &to, bool toArc)
{
#if defined(TOVREL_PANELS_ADDRESSBOOK)
    Lomdex::LibraryAppPath() = appPath;
    const QString file = cAddressbook::instance().GetDatabasename();
    if (!QFileInfo::exists(WinPath::toNative(file)))
        return;
    Dao::Database db = Dao::DBEngine::OpenDatabase(file);
    db.BeginTrans();
    try {
        Dao::Recordset rs = db.OpenRecordset(Lomdex::ProjectRowsUnderPathSql(from, fromArc, 4), Dao::dbOpenDynaset);
        while (!rs.EOF_()) {
            rs.Edit();
            const QString path = rs.value(QStringLiteral("Project")).toString();
            rs.setValue(QStringLiteral("Project"), Lomdex::ReplaceLeadingFolder(path, from, to));
            rs.setValue(QStringLiteral("InsArcPrj"), toArc);
            rs.Update();
            rs.MoveNext();
        }
        rs.Close();
        db.CommitTrans();
    } catch (...) {
        db.Rollback();
        db.Close();
        throw;
    }
    db.Close();
#else
    Q_UNUSED(appPath);
    Q_UNUSED(from);
    Q_UNUSED(fromArc);
    Q_UNUSED(to);
    Q_UNUSED(toArc);
#endif
}

// A Work path at or under from, pointed at to.
bool repoint(QString &path, const QString &from, const QString &to)
{
    if (!WinPath::isAtOrUnder(path, from))
        return false;
    path = to + path.mid(from.size());
    return true;
}

void repointWorks(const QString &folder, const QString &from, const QString &to)
{
    if (!QFileInfo::exists(WinPath::toNative(Works::fileOf(folder))))
        return;
    WorkList works;
    if (!Works::Works_read(folder, works))
        return;
    bool changed = false;
    for (WorkEntry &w : works) {
        for (QString &p : w.Paths)
            changed |= repoint(p, from, to);
        for (QString &p : w.AddPaths)
            changed |= repoint(p, from, to);
    }
    if (changed)
        Works::WorksWrite(folder, works);
}

} // namespace

Direction directionOf(const QString &currentProject, const QString &viewRoot, const Roots &roots)
{
    if (currentProject.isEmpty())
        return Direction::Neither;
    return WinPath::samePath(viewRoot, roots.archive) ? Direction::Restore : Direction::Send;
}

QString mirrorOf(const QString &path, const Roots &roots, Direction d)
{
    if (d == Direction::Neither)
        return {};
    QString from = roots.from(d);
    while (from.endsWith(u'\\'))
        from.chop(1);
    if (from.isEmpty() || !WinPath::isAtOrUnder(path, from))
        return {};
    const QString rest = path.mid(from.size() + 1);
    QString to = roots.to(d);
    while (to.endsWith(u'\\'))
        to.chop(1);
    return rest.isEmpty() ? to : to + u'\\' + rest;
}

QString projectKey(const QString &folder, const Roots &roots)
{
    return PanelMail::ProjectKey(folder, roots.projects, roots.archive);
}

Plan plan(const QList<PanelFileOp::Row> &rows, const QString &base, const Roots &roots, Direction d,
          const NameTable &table)
{
    Plan p;
    p.targetFolder = mirrorOf(base, roots, d);
    for (const PanelFileOp::Row &r : rows) {
        const QString &k = r.kind;
        if (k == QLatin1String("Prj")) {
            wholeTree(roots.projects, roots.archive, p.disk);
            continue;
        }
        if (k == QLatin1String("ArcPrj")) {
            wholeTree(roots.archive, roots.projects, p.disk);
            continue;
        }
        if (k == QLatin1String("DirUp") || k == QLatin1String("Root") || k == QLatin1String("ReturnFolder") ||
            k == QLatin1String("Relative"))
            continue;
        if (k == QLatin1String("Work")) {
            p.works << r.tag.toInt();
            continue;
        }
        if (k == QLatin1String("Plans")) {
            p.plans << r.tag.toString();
            continue;
        }
        if (k == QLatin1String("Pack")) {
            p.packs << r.tag.toInt();
            continue;
        }
        if (k == QLatin1String("Inbox") || k == QLatin1String("Outbox") || k == QLatin1String("Sent") ||
            k == QLatin1String("Rough copies")) {
            p.letters << r.tag.toInt();
            continue;
        }
        if (const int owner = PanelObjectRename::addressBookType(k); owner >= 0) {
            p.book << std::pair{qint32(r.tag.toInt()), owner};
            continue;
        }
        if (d == Direction::Neither || p.targetFolder.isEmpty())
            continue;
        QString name;
        bool folder = false;
        if (k == QLatin1String("Package")) {
            name = r.tag.toString();
        } else {
            const PanelFileOp::Names n = PanelFileOp::namesOf(r, table);
            folder = PanelFileOp::isFolderKind(k);
            name = folder ? n.winName : n.fileName();
        }
        if (name.isEmpty())
            continue;
        p.disk << Pair{joined(base, name), joined(p.targetFolder, name), folder};
    }
    return p;
}

QString journalFile()
{
    return WinPath::toNative(joined(cQuenta::instance().GetIniPath(), QStringLiteral("finished.journal")));
}

void followFolder(const QString &appPath, const QString &from, const QString &to, const Roots &roots)
{
    const QString oldKey = projectKey(from, roots);
    const QString newKey = projectKey(to, roots);
    const bool oldArc = PanelMail::InArchive(from, roots.archive);
    const bool newArc = PanelMail::InArchive(to, roots.archive);
    PanelObjectRename::followMovedFolder(from, to, roots.projects, roots.archive);
    if (!oldKey.isEmpty() && !newKey.isEmpty()) {
#if defined(TOVREL_PANELS_MAIL)
        try {
            Perivo mail;
            mail.setAppPath(appPath);
            if (QFileInfo::exists(WinPath::toNative(mail.GetDatabaseName())))
                mail.FolderMoved(oldKey, newKey, oldArc, newArc);
        } catch (const Vb::VbError &e) {
            Boxes::msgError(e.number(), QStringLiteral("FolderMoved"), e.description());
        }
#endif
        try {
            addressFolderMoved(appPath, oldKey, oldArc, newKey, newArc);
        } catch (const Vb::VbError &e) {
            Boxes::msgError(e.number(), QStringLiteral("cAddressbook.FolderMoved"), e.description());
        }
    }
    // The moved folder itself and the folders above its old and its new place.
    QStringList lists{to};
    for (QString above : {from, to}) {
        above = cQuenta::instance().Dir_parent(above);
        bool known = above.isEmpty();
        for (const QString &l : lists)
            known |= WinPath::samePath(l, above);
        if (!known)
            lists << above;
    }
    for (const QString &folder : lists) {
        try {
            repointWorks(folder, from, to);
        } catch (const Vb::VbError &e) {
            Boxes::msgError(e.number(), QStringLiteral("WorksWrite"), e.description());
        }
        try {
            repointPlansAndPackages(folder, from, to);
        } catch (const Vb::VbError &e) {
            Boxes::msgError(e.number(), QStringLiteral("PlanFile.write"), e.description());
        }
    }
}

int appendWorksOnce(const QString &folder, const WorkList &works)
{
    WorkList there;
    if (QFileInfo::exists(WinPath::toNative(Works::fileOf(folder))))
        Works::Works_read(folder, there);
    WorkList fresh;
    for (const WorkEntry &w : works) {
        const QString line = Works::BuildWorkLine(w);
        bool held = false;
        for (const WorkEntry &t : there)
            held |= Works::BuildWorkLine(t) == line;
        for (const WorkEntry &t : fresh)
            held |= Works::BuildWorkLine(t) == line;
        if (!held)
            fresh << w;
    }
    if (!fresh.isEmpty()) {
        QDir().mkpath(WinPath::toNative(folder));
        Works::WorksAppend(folder, fresh);
    }
    return int(fresh.size());
}

Outcome move(const Plan &plan, const Context &c, Direction d)
{
    Outcome out;
    if (d == Direction::Neither && plan.disk.isEmpty())
        return out;
    // The disk, with the journal beside it until the links have followed.
    if (!plan.disk.isEmpty()) {
        writeJournal(plan.disk);
        QList<Pair> rest;
        for (const Pair &p : plan.disk)
            if (!moveWhole(p))
                rest << p;
        const FileOperation::Result r = runDisk(FileOperation::FO_MOVE, rest);
        out.cancelled = r.aborted;
        for (const Pair &p : plan.disk) {
            if (!arrived(p)) {
                out.stayed << p.source;
                continue;
            }
            out.moved << p.source;
            // A merged folder the move emptied goes, unless it is hidden or a system folder.
            if (p.folder && isDir(p.source) && !(Files::GetAttr(p.source) & (Files::vbHidden | Files::vbSystem)))
                removeEmptyTree(WinPath::toNative(p.source));
        }
        for (const Pair &p : plan.disk)
            if (p.folder && out.moved.contains(p.source))
                followFolder(c.appPath, p.source, p.target, c.roots);
        dropJournal();
    }
    if (d == Direction::Neither)
        return out;
    const QString target = plan.targetFolder;
    // Works: into the mirror's list first, out of the source list only then.
    if (!plan.works.isEmpty() && !target.isEmpty()) {
        const WorkList works = chosenWorks(plan.works, c.works);
        try {
            out.worksWritten = appendWorksOnce(target, works);
            hide(target);
            for (const WorkEntry &w : works)
                PanelFileOp::deleteWork(c.base, w.Name, w.Path());
        } catch (const Vb::VbError &e) {
            Boxes::msgError(e.number(), QStringLiteral("mnuPopArc_click"), e.description());
        }
    }
    // Plans move under their own names; one of the same name there is replaced.
    if (!plan.plans.isEmpty() && !target.isEmpty()) {
        QList<Pair> files;
        for (const QString &name : plan.plans)
            files << Pair{joined(c.base, name), joined(target, name), false};
        QDir().mkpath(WinPath::toNative(target));
        QStringList from, to;
        for (const Pair &p : files)
            if (existsAny(p.source)) {
                from << p.source;
                to << p.target;
            }
        if (!from.isEmpty()) {
            FileOperation op(FileOperation::FO_MOVE, from, to,
                             FileOperation::FOF_MULTIDESTFILES | FileOperation::FOF_NOCONFIRMATION |
                                 FileOperation::FOF_NOCONFIRMMKDIR);
            op.run();
        }
    }
    // Letters, packs and address-book objects of the current project go to its mirror.
    const QString key = projectKey(c.base, c.roots);
    const bool arc = PanelMail::InArchive(c.base, c.roots.archive);
    if (!key.isEmpty()) {
#if defined(TOVREL_PANELS_MAIL)
        if (!plan.packs.isEmpty() || !plan.letters.isEmpty()) {
            Perivo mail;
            mail.setAppPath(c.appPath);
            try {
                for (qint32 n : plan.packs)
                    mail.ArcPrjOp2(n, 1, key, arc, 0);
                for (qint32 n : plan.letters)
                    mail.ArcPrjOp2(n, 0, key, arc, c.packNumber);
            } catch (const Vb::VbError &e) {
                Boxes::msgError(e.number(), QStringLiteral("ArcPrjOp2"), e.description());
            }
        }
#endif
#if defined(TOVREL_PANELS_ADDRESSBOOK)
        cAddressbook &book = cAddressbook::instance();
        book.setAppPath(c.appPath);
        for (const auto &[id, owner] : plan.book) {
            Dao::DataControl projects;
            bool flag = arc;
            book.PrjArcPrjSingleProject(id, PhoneOwnerType(owner), projects, key, flag);
        }
#endif
    }
    return out;
}

Outcome backup(const Plan &plan, const Context &c)
{
    Outcome out;
    const Roots &roots = c.roots;
    if (!plan.disk.isEmpty()) {
        // A folder not yet in the archive is copied whole; one there merges file by file, asking
        // before it replaces a file of an earlier backup.
        QList<Pair> rest;
        for (const Pair &p : plan.disk)
            if (!p.folder || existsAny(p.target) || !isDir(p.source) ||
                !TreeCopy::copyTree(WinPath::toNative(p.source), WinPath::toNative(p.target), false))
                rest << p;
        const FileOperation::Result r = runDisk(FileOperation::FO_COPY, rest);
        out.cancelled = r.aborted;
        for (const Pair &p : plan.disk) {
            if (!existsAny(p.target)) {
                out.stayed << p.source;
                continue;
            }
            out.moved << p.source;
            if (p.folder)
                PanelCopy::copyProjectLinks(c.appPath, p.source, p.target, projectKey(p.source, roots),
                                            projectKey(p.target, roots), false, true);
        }
    }
    const QString target = plan.targetFolder;
    if (!plan.works.isEmpty() && !target.isEmpty()) {
        const WorkList works = chosenWorks(plan.works, c.works);
        try {
            out.worksWritten = appendWorksOnce(target, works);
        } catch (const Vb::VbError &e) {
            Boxes::msgError(e.number(), QStringLiteral("mnuPopRez_click"), e.description());
        }
    }
    if (!plan.plans.isEmpty() && !target.isEmpty()) {
        QDir().mkpath(WinPath::toNative(target));
        QStringList from, to;
        for (const QString &name : plan.plans)
            if (existsAny(joined(c.base, name))) {
                from << joined(c.base, name);
                to << joined(target, name);
            }
        if (!from.isEmpty()) {
            FileOperation op(FileOperation::FO_COPY, from, to,
                             FileOperation::FOF_MULTIDESTFILES | FileOperation::FOF_NOCONFIRMATION |
                                 FileOperation::FOF_NOCONFIRMMKDIR);
            op.run();
        }
    }
    const QString archiveKey = projectKey(target, roots);
    if (!archiveKey.isEmpty()) {
#if defined(TOVREL_PANELS_MAIL)
        if (!plan.packs.isEmpty() || !plan.letters.isEmpty()) {
            Perivo mail;
            mail.setAppPath(c.appPath);
            try {
                for (qint32 n : plan.packs)
                    mail.pCopyPack(n, archiveKey, true);
                for (qint32 n : plan.letters)
                    mail.pCopyLetter(n, archiveKey, true, 0);
            } catch (const Vb::VbError &e) {
                Boxes::msgError(e.number(), QStringLiteral("mnuPopRez_click"), e.description());
            }
        }
#endif
#if defined(TOVREL_PANELS_ADDRESSBOOK)
        if (!plan.book.isEmpty()) {
            Lomdex::LibraryAppPath() = c.appPath;
            const QString file = cAddressbook::instance().GetDatabasename();
            if (QFileInfo::exists(WinPath::toNative(file))) {
                Dao::Database db = Dao::DBEngine::OpenDatabase(file);
                db.BeginTrans();
                Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Projects"), Dao::dbOpenDynaset);
                for (const auto &[id, owner] : plan.book) {
                    if (Lomdex::ProjectRowExists(id, owner, archiveKey, true, rs))
                        continue;
                    rs.AddNew();
                    rs.setValue(QStringLiteral("Owner ID"), id);
                    rs.setValue(QStringLiteral("OwnerType"), owner);
                    rs.setValue(QStringLiteral("Project"), archiveKey);
                    rs.setValue(QStringLiteral("InsArcPrj"), true);
                    rs.Update();
                }
                rs.Close();
                db.CommitTrans();
                db.Close();
            }
        }
#endif
    }
    return out;
}

int repairPending(const QString &appPath)
{
    QFile f(journalFile());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> lines = f.readAll().split('\n');
    f.close();
    cQuenta &q = cQuenta::instance();
    const Roots roots{q.GetProjectsRoot(), q.GetArchiveProjectsRoot()};
    int followed = 0;
    for (const QByteArray &line : lines) {
        const QStringList parts = QString::fromUtf8(line).split(u'\t');
        if (parts.size() < 2)
            continue;
        if (parts.value(2) == QLatin1String("whole")) {
            // A copy cut short goes; a complete copy in place means the source was going.
            TreeCopy::removeTree(TreeCopy::partOf(WinPath::toNative(parts[1])));
            if (isDir(parts[1]) && existsAny(parts[0]))
                TreeCopy::removeTree(WinPath::toNative(parts[0]));
        }
        // Only a folder that left its source has its links in the target.
        if (!existsAny(parts[0]) && isDir(parts[1])) {
            followFolder(appPath, parts[0], parts[1], roots);
            ++followed;
        }
    }
    dropJournal();
    return followed;
}

} // namespace Finished
