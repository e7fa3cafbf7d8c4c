/*
 * Deletes the selected rows of a panel, whether they are files, folders or entries kept in data
 * files and databases. The run asks, turns rows into steps, makes one deletion for all paths on
 * disk, and then looks at the disk again to see what has really gone. Links, database objects and
 * display names are corrected only after that, step by step. Links and project keys are gathered
 * while the folders still exist, because they cannot be read afterwards. The disk operation and
 * the databases are passed in, with ready implementations here for both.
 */
#include "Tovrel/panels/PanelDelete.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Quenta/cQuenta.h"
#include "Quenta/cShell.h"
#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/panels/PanelAddressBookHost.h"
#include "Tovrel/panels/PanelMail.h"
#include "Tovrel/panels/PanelMailHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace PanelDelete {

namespace {

QString join(const QString &folder, const QString &name)
{
    return cQuenta::instance().PathAndSlash(folder) + name;
}

// A link to a folder does not count as a folder, so walks through the tree do not leave it through
// links.
bool isDir(const QString &win)
{
    if (win.isEmpty())
        return false;
    const QFileInfo info(WinPath::toNative(win));
    return info.isDir() && !info.isSymLink();
}

bool existsAny(const QString &win)
{
    if (win.isEmpty())
        return false;
    const QFileInfo info(WinPath::toNative(win));
    return info.exists() || info.isSymLink();
}

// The counterpart of isDir: a link counts here whatever it points to, even when the target is
// missing.
bool isFileOrLink(const QString &win)
{
    if (win.isEmpty())
        return false;
    const QFileInfo info(WinPath::toNative(win));
    return info.isSymLink() || (info.exists() && !info.isDir());
}

bool noExtension(const QString &type)
{
    return type.isEmpty() || type.startsWith(PanelFileOp::kNoExtension, Qt::CaseInsensitive);
}

// One selected row on its way through the run.
struct Step {
    // The row as selected; its number is what Outcome::gone reports.
    Selected s;
    Kind kind = Kind::Never;
    PanelFileOp::Names names;
    QString path;              // the object
    // The object comes first. A folder may add its namesakes from later alternative folders, and a
    // shortcut may add the file it points to.
    QStringList diskPaths;     // what goes to the file operation for it
    QList<FolderLinks> links;  // a project folder's relatives, read before it goes
    // Stays empty for a folder outside the project tree, and settleStep then leaves links and
    // databases alone.
    QString key;               // its project key
    bool keyInArchive = false;
    // Set from the state of the disk for files and folders, and from the work done for entries
    // that live in data. It decides whether the row is reported and its display name dropped.
    bool gone = false;
};

// Shown in two places: before the run when a plan file is read-only, and later when removing such
// a file fails.
const QString kProtected = QStringLiteral("Снимите защиту с удаляемого файла или каталога!");

// An error of one step: the box, and the run goes on with the next.
void stepError(const Vb::VbError &e)
{
    Boxes::MsgBox(QStringLiteral("Ошибка в модуле DelSelectedItems \r\n") + QString::number(e.number()) + u' ' +
                      e.description(),
                  Boxes::vbCritical);
}

} // namespace

// The comparison is case-sensitive, and a kind not listed here falls through to File. A new kind
// of row that is no file has to be added here, otherwise its text is taken for the name of a file
// to delete.
Kind kindOf(const QString &k)
{
    auto is = [&](const char *s) { return k == QLatin1String(s); };
    if (is("DirUp") || is("Root") || is("PTree") || is("Prj"))
        return Kind::Never;
    if (is("CloseFold") || is("CloseFoldHidden"))
        return Kind::Folder;
    if (is("ArcPrj"))
        return Kind::ArchiveRoot;
    if (is("Work"))
        return Kind::Work;
    if (is("Plans") || is("Package"))
        return Kind::PlanFile;
    if (is("Relative"))
        return Kind::Relative;
    if (is("FTP_CloseFold"))
        return Kind::FtpWork;
    if (is("Pack"))
        return Kind::Pack;
    if (is("Inbox") || is("Outbox") || is("Sent") || is("Rough copies"))
        return Kind::Letter;
    if (is("User"))
        return Kind::Person;
    if (is("Org") || is("SubDiv") || is("JobTitle") || is("Employee"))
        return Kind::Office;
    return Kind::File;
}

// Gives the Windows path of a row that stands for something on disk, and "" for the other kinds.
// Plan files are looked for in the main folder whatever their altNumber, while the rest follow it.
QString objectPath(const Row &row, const PanelFileOp::Place &place, const NameTable &table)
{
    const QString folder = place.folderOf(row.altNumber);
    switch (kindOf(row.kind)) {
    case Kind::Folder: {
        const PanelFileOp::Names n = PanelFileOp::namesOf(row, table);
        return join(folder, n.winName);
    }
    case Kind::FtpWork:
        return join(folder, row.tag.toString());
    case Kind::PlanFile:
        return join(place.folder, row.tag.toString());
    case Kind::File: {
        QString name = row.text, ext = row.type;
        // tableIndex counts from 1, and a smaller value means the row has no record, so its text
        // is the name on disk. With a record the shown text may differ, and the WinName fields
        // must be used or the wrong file would be named.
        if (row.tableIndex >= 1) {
            // The error is caught in prepareStep, which then leaves the row out of the run.
            if (row.tableIndex > table.size())
                Vb::raise(Vb::errSubscriptOutOfRange);
            name = table.at(row.tableIndex - 1).WinName;
            ext = table.at(row.tableIndex - 1).WinExtension;
        }
        return join(folder, noExtension(ext) ? name : name + u'.' + ext);
    }
    default:
        return {};
    }
}

// Returns the file a .url or .lnk shortcut points to. Other extensions, web addresses, folders,
// missing files and a shortcut to itself all give "".
QString shortcutTarget(const QString &path)
{
    const QString ext = cQuenta::instance().Ext_file(path).toLower();
    QString target;
    if (ext == QLatin1String("url")) {
        const QString address = cQuenta::instance().DecodeUrl(PanelListing::ReadUrlFile(path));
        if (!address.startsWith(QLatin1String("file:///"), Qt::CaseInsensitive))
            return {};
        target = address.mid(8);
        // "file:///C:/x" names a drive; "file:///home/x" a native path.
        target = target.size() >= 2 && target.at(1) == u':' ? cQuenta::instance().SlashReverse(target, false)
                                                             : WinPath::fromNative(u'/' + target);
    } else if (ext == QLatin1String("lnk")) {
        QString exe, dir, args, icon;
        qint32 iconIndex = 0, show = 0;
        cShell shell;
        if (shell.GetShellLinkInfo(path, exe, dir, args, icon, iconIndex, show) == 0)
            return {};
        target = exe;
    } else {
        return {};
    }
    if (target.isEmpty() || WinPath::samePath(target, path) || !isFileOrLink(target) || isDir(target))
        return {};
    return target;
}

bool targetMayGo(const QString &target, const QStringList &roots)
{
    const QString ext = cQuenta::instance().Ext_file(target).toLower();
    if (ext == QLatin1String("exe") || ext == QLatin1String("com"))
        return false;
    // Whole components, names as the disk resolves them: "..\" cannot lead out of a root.
    const QString real = QFileInfo(WinPath::toNative(target)).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, and such a target is refused.
    if (real.isEmpty())
        return false;
    for (const QString &root : roots) {
        if (root.isEmpty())
            continue;
        const QString realRoot = QFileInfo(WinPath::toNative(root)).canonicalFilePath();
        // The added "/" keeps a root "/data/proj" from covering "/data/projects/x". The empty test
        // matters as well: a root that cannot be resolved would leave just "/" as the prefix,
        // which fits any absolute path on systems with "/" roots.
        if (!realRoot.isEmpty() && real.startsWith(realRoot + u'/'))
            return true;
    }
    return false;
}

// Collects the relatives of a folder and of the folders below it, level by level through a queue.
// It has to run before the deletion. Folders without relatives give no entry, and an empty or
// missing folder gives an empty list.
QList<FolderLinks> relativesUnder(const QString &folder, const QString &appPath)
{
    QList<FolderLinks> out;
    if (!isDir(folder))
        return out;
    QStringList pending{folder};
    while (!pending.isEmpty()) {
        const QString f = pending.takeFirst();
        Relatives r;
        r.setAppPath(appPath);
        r.Read(f);
        QList<Relative> links;
        for (qint32 i = 1; i <= r.ListCount(); ++i)
            links << r.Listitems(i);
        if (!links.isEmpty())
            out << FolderLinks{f, links};
        const QDir dir(WinPath::toNative(f));
        // Hidden and system folders are included, as projects in them may have links too. Symbolic
        // links are skipped below, which also keeps the walk from running in circles.
        const auto subs = dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                            QDir::Unsorted);
        for (const QFileInfo &e : subs)
            if (!e.isSymLink())
                pending << join(f, WinPath::nameFromNative(e.fileName()));
    }
    return out;
}

// For each link of the deleted folders it opens the project at the other end and removes the
// entries there that point back. Paths are compared relative to projectsRoot, the form in which
// link.Path is joined to it here.
void dropBackLinks(const QList<FolderLinks> &tree, const QString &projectsRoot, const QString &appPath)
{
    cQuenta &q = cQuenta::instance();
    for (const FolderLinks &f : tree) {
        const QString rel = q.Rel_Path(f.folder, projectsRoot);
        for (const Relative &link : f.links) {
            const QString other = q.PathAndSlash(projectsRoot) + link.Path;
            // The other project may have been deleted in the same run, and then there is no list
            // left to correct.
            if (!isDir(other))
                continue;
            Relatives o;
            o.setAppPath(appPath);
            o.Read(other);
            // A file that could not be read whole is left as it is.
            if (o.ReadFailed())
                continue;
            // Runs from the last item to the first, because removing one shifts those after it.
            for (qint32 back = o.ListCount(); back >= 1; --back)
                if (Vb::TextEquals(o.Listitems(back).Path, rel))
                    o.RemoveItem(back, false);
        }
    }
}

namespace {
DiskDelete &installedDisk()
{
    // Created empty on first use and kept for the life of the program. While it is empty,
    // deletions go to engineDelete.
    static DiskDelete d;
    return d;
}
} // namespace

// Replaces the deletion for later runs that pass no function of their own. An empty function
// brings engineDelete back.
void setDiskDelete(DiskDelete disk)
{
    installedDisk() = std::move(disk);
}

// toTrash adds the undo flag, which in shell file operations means the recycle bin where one is
// available. Without it the deletion is final.
FileOperation::Result engineDelete(const QStringList &paths, bool toTrash)
{
    // The user has answered the shell's own question (or asked for no question): the file
    // operation asks nothing more.
    FileOperation fo(FileOperation::FO_DELETE, paths, {},
                     FileOperation::FOF_NOCONFIRMATION | (toTrash ? FileOperation::FOF_ALLOWUNDO : 0));
    return fo.run();
}

// ---- the run ----------------------------------------------------------------------------------

namespace {

void showStatus(const Request &r, const QString &text)
{
    if (r.status)
        r.status(text);
}

// Shift 0 asks first; False when the user said No.
bool confirmed(const Request &r, Outcome &out)
{
    // Any shift other than 0 skips the question. The same test later chooses the recycle bin, so a
    // deletion without this question is also one without undo.
    if (r.shift != 0)
        return true;
    out.asked = true;
    if (Boxes::MsgBox(QStringLiteral("Удалить выделенные объекты?"), Boxes::vbYesNo | Boxes::vbCritical) == Boxes::vbYes)
        return true;
    out.declined = true;
    return false;
}

// The object of one row and what goes to the disk for it; False for a row that names none.
bool prepareStep(const Request &r, const NameTable &table, const QStringList &roots, Step &st)
{
    const Selected &s = st.s;
    try {
        // namesOf is called again for a folder because its name on disk is needed below to find
        // the namesakes in other alternative folders.
        st.path = objectPath(s.row, r.place, table);
        if (st.kind == Kind::Folder)
            st.names = PanelFileOp::namesOf(s.row, table);
    } catch (const Vb::VbError &) {
        return false;  // a row whose record the table lacks names no object
    }
    switch (st.kind) {
    case Kind::Folder:
        st.diskPaths << st.path;
        // The same folder in every later alternative folder goes with it.
        for (int k = s.row.altNumber + 1; k <= r.place.alt.size(); ++k) {
            const QString also = join(r.place.alt.at(k - 1), st.names.winName);
            if (isDir(also))
                st.diskPaths << also;
        }
        // These must be read now: after the deletion the folder and its list of relatives are
        // gone, and settleStep could not tell whose links to drop.
        if (r.inProjectTree) {
            st.links = relativesUnder(st.path, r.appPath);
            st.key = PanelMail::ProjectKey(st.path, r.projectsRoot, r.archiveRoot);
            st.keyInArchive = PanelMail::InArchive(st.path, r.archiveRoot);
        }
        break;
    case Kind::ArchiveRoot:
        // objectPath gives "" for this kind, so the path comes from the request. Without an
        // archive root the row is left out.
        st.path = r.archiveRoot;
        if (st.path.isEmpty())
            return false;
        st.diskPaths << st.path;
        st.links = relativesUnder(st.path, r.appPath);
        st.key = PanelMail::ProjectKey(st.path, r.projectsRoot, r.archiveRoot);
        st.keyInArchive = true;
        break;
    case Kind::FtpWork:
        st.diskPaths << st.path;
        break;
    case Kind::File:
        st.diskPaths << st.path;
        // The conditions are tested from left to right, so the question appears only for a target
        // that exists and lies inside a root. A No keeps the target, and the shortcut itself is
        // still deleted.
        if (r.shift == 4) {
            // A shortcut's document goes with it only when the user asks for that, and
            // only inside the roots; a program never.
            const QString target = shortcutTarget(st.path);
            if (!target.isEmpty() && targetMayGo(target, roots) &&
                Boxes::MsgBox(QStringLiteral("Удалить также файл, на который указывает ярлык?\r\n") + target,
                              Boxes::vbYesNo | Boxes::vbQuestion) == Boxes::vbYes)
                st.diskPaths << target;
        }
        break;
    // The other kinds put nothing on the list for the disk. Plan files are removed one at a time
    // in settleStep, and the rest are entries in data files or databases.
    default:
        break;
    }
    return true;
}

// The rows from the last to the first, each found on disk.
QList<Step> prepareSteps(const Request &r, const NameTable &table)
{
    const QStringList roots{r.projectsRoot, r.archiveRoot};
    QList<Selected> rows = r.rows;
    // The descending order carries over to Outcome::gone: with rows 3 and 7 gone it lists 7 first,
    // so taking them out in that order leaves 3 valid.
    std::sort(rows.begin(), rows.end(), [](const Selected &a, const Selected &b) { return a.number > b.number; });
    QList<Step> steps;
    for (const Selected &s : rows) {
        Step st;
        st.s = s;
        st.kind = kindOf(s.row.kind);
        // Works and relatives are objects of the project tree only; elsewhere the rows stay.
        if (st.kind == Kind::Never || ((st.kind == Kind::Work || st.kind == Kind::Relative) && !r.inProjectTree))
            continue;
        if (prepareStep(r, table, roots, st))
            steps << st;
    }
    return steps;
}

// A protected plan or package stops the run before anything is deleted.
bool protectedPlanFile(const QList<Step> &steps)
{
    // Runs over all steps before the first deletion, so one read-only plan file leaves the other
    // selected objects in place as well.
    for (const Step &st : steps) {
        if (st.kind != Kind::PlanFile || !isFileOrLink(st.path))
            continue;
        const int attr = Files::nativeAttributes(WinPath::toNative(st.path));
        // A negative value means the attributes could not be read, and the file is then not
        // treated as protected.
        if (attr >= 0 && (attr & Files::vbReadOnly))
            return true;
    }
    return false;
}

// One deletion for everything on disk; True when the user cancelled it before anything went.
bool deleteFromDisk(const Request &r, const QList<Step> &steps, const DiskDelete &disk)
{
    QStringList paths;
    // A path can arrive twice, for example when a shortcut and the file it points to are both
    // selected. Paths that differ only in case count as one, and those that no longer exist are
    // left out.
    QSet<QString> seen;
    for (const Step &st : steps)
        for (const QString &p : st.diskPaths)
            if (existsAny(p) && !seen.contains(p.toLower())) {
                seen.insert(p.toLower());
                paths << p;
            }
    // A selection of database rows alone has no paths. The result is then "not cancelled", so that
    // those rows are still processed.
    if (paths.isEmpty())
        return false;
    showStatus(r, QStringLiteral("Удаление файлов и папок ..."));
    // A function passed to run comes first, then the one installed with setDiskDelete, then
    // engineDelete.
    const DiskDelete &d = disk ? disk : installedDisk();
    const FileOperation::Result res = d ? d(paths, r.shift == 0) : engineDelete(paths, r.shift == 0);
    // Code 1223 alone is not enough: if some items were already done before the user cancelled,
    // the run goes on, so that the links and names of what has gone are still corrected.
    return res.code == 1223 && std::none_of(res.items.begin(), res.items.end(), [](const auto &i) {
               return i.outcome == FileOperation::Outcome::Done;
           });
}

// The marked relatives leave Relatives.dat of the folder and their mirror links.
void removeRelatives(const Request &r, QList<Step> &steps, Outcome &out)
{
    QList<int> relativesToGo;
    for (Step &st : steps)
        if (st.kind == Kind::Relative) {
            relativesToGo << int(Vb::Val(st.s.row.tag.toString()));
            st.gone = true;
        }
    if (relativesToGo.isEmpty() || !r.relatives)
        return;
    showStatus(r, QStringLiteral("Удаление Родственных проектов ..."));
    // The numbers are positions in r.relatives counted from 1. Going from the highest down,
    // removing 5 does not shift 2.
    std::sort(relativesToGo.begin(), relativesToGo.end(), std::greater<int>());
    Relatives file;
    file.setAppPath(r.appPath);
    file.Read(r.place.folder);
    for (int n : relativesToGo) {
        if (n < 1 || n > r.relatives->size())
            continue;
        const Relative link = r.relatives->at(n - 1);
        // n is a position in the panel's list and not in the file just read, so the link is looked
        // up by value. The break removes one entry for each selected row even if the file holds
        // equal ones.
        for (qint32 i = file.ListCount(); i >= 1; --i)
            if (file.Listitems(i) == link) {
                file.RemoveItem(i, true);
                break;
            }
        r.relatives->removeAt(n - 1);
        out.relativesChanged = true;
    }
}

// Whether the row's object is gone, and the links and database objects that go with it.
void settleStep(const Request &r, Databases &db, bool cancelled, Step &st, Outcome &out)
{
    // Kinds on disk are judged by what the disk shows, not by the result of the deletion, so they
    // need no test of cancelled. The other kinds act here and must leave everything alone after a
    // cancel.
    switch (st.kind) {
    case Kind::Folder:
    case Kind::ArchiveRoot:
        st.gone = !isDir(st.path) && !isFileOrLink(st.path);
        // Only when the folder has really gone are back links and database rows dropped. Otherwise
        // other projects would lose their links to a project that still exists.
        if (st.gone && !st.key.isEmpty()) {
            dropBackLinks(st.links, r.projectsRoot, r.appPath);
            db.folderDeleted(st.key, st.keyInArchive, r.shift);
        }
        break;
    case Kind::File:
    case Kind::FtpWork:
        st.gone = !existsAny(st.path);
        break;
    case Kind::PlanFile:
        if (cancelled)
            break;
        // The first deletion of this file happens here, since prepareStep kept it off the common
        // list. On failure the code becomes 70 and the row stays, because the file is still found
        // below.
        if (isFileOrLink(st.path) && !QFile::remove(WinPath::toNative(st.path))) {
            Boxes::MsgBox(kProtected, Boxes::vbCritical);
            out.code = 70;
        }
        st.gone = !existsAny(st.path);
        break;
    case Kind::Work:
        if (cancelled || !r.works)
            break;
        // The tag is a position in r.works counted from 1. An entry out of range or without a name
        // deletes nothing.
        if (const qint32 w = qint32(Vb::Val(st.s.row.tag.toString()));
            w >= 1 && w <= r.works->size() && !r.works->at(w - 1).Name.isEmpty()) {
            Works::WorksDeleteAt(r.place.folder, *r.works, w);
            out.worksChanged = true;
        }
        st.gone = true;
        break;
    case Kind::Relative:
        break;  // taken out of Relatives.dat before
    case Kind::Pack:
        if (!cancelled) {
            db.deletePack(qint32(Vb::Val(st.s.row.tag.toString())), r.currentKey, r.inArchive, r.shift);
            st.gone = true;
        }
        break;
    case Kind::Letter:
        if (!cancelled) {
            db.deleteLetter(qint32(Vb::Val(st.s.row.tag.toString())), r.currentKey, r.inArchive, r.packNumber,
                            r.shift);
            st.gone = true;
        }
        break;
    case Kind::Person:
        if (!cancelled) {
            db.deletePerson(qint32(Vb::Val(st.s.row.tag.toString())));
            st.gone = true;
        }
        break;
    case Kind::Office:
        // Here the database decides: the row is reported as gone only when unlinkOffice returns
        // true.
        if (!cancelled)
            st.gone = db.unlinkOffice(qint32(Vb::Val(st.s.row.tag.toString())), st.s.row.kind, r.currentKey,
                                      r.inArchive);
        break;
    case Kind::Never:
        break;
    }
}

// What the disk says now, and the links of what is gone. Gives, per path number, whether its
// display-name table lost a record.
QList<bool> checkSteps(const Request &r, Databases &db, bool cancelled, QList<Step> &steps, Outcome &out)
{
    showStatus(r, QStringLiteral("Проверка успешности удаления, корректировка данных ..."));
    // Index 0 stands for the main folder and 1 upwards for the alternatives, so two alternatives
    // give three flags.
    QList<bool> changed(r.place.alt.size() + 1, false);
    NameTable *names = r.table;
    auto dropRecord = [&](const Step &st) {
        const int t = st.s.row.tableIndex;
        if (!names || t < 1 || t > names->size())
            return;
        NameRecord &rec = (*names)[t - 1];
        // The record is marked, not removed, because the tableIndex values of the remaining steps
        // count positions in this same table.
        rec.Skipped = true;
        const int k = int(rec.pathNumber);
        if (k >= 0 && k < changed.size())
            changed[k] = true;
    };
    for (Step &st : steps) {
        // A step that fails shows its error; the next goes on.
        try {
            settleStep(r, db, cancelled, st, out);
        } catch (const Vb::VbError &e) {
            stepError(e);
        }
        if (st.gone) {
            out.gone << st.s.number;
            // Only kinds with an object on disk lose a display-name record. The others are
            // reported as gone and nothing more.
            if (st.kind == Kind::Folder || st.kind == Kind::ArchiveRoot || st.kind == Kind::File || st.kind == Kind::FtpWork)
                dropRecord(st);
        }
    }
    return changed;
}

// The display-name tables lose the records of what is gone (a folder of no place has no
// Newname.dat to write).
void saveNameTables(const Request &r, const QList<Step> &steps, const QList<bool> &changed, Outcome &out)
{
    NameTable *names = r.table;
    if (!names)
        return;
    showStatus(r, QStringLiteral("Корректировка таблицы Новых имён ..."));
    QStringList folders = r.place.byPathNumber();
    // The top of the project tree lists the roots; the archive root's name is kept beside it.
    const bool archiveRoot = std::any_of(steps.begin(), steps.end(), [](const Step &st) { return st.kind == Kind::ArchiveRoot; });
    if (folders.value(0).isEmpty() && archiveRoot) {
        QString root = r.archiveRoot;
        folders[0] = cQuenta::instance().Dir_parent(root);
    }
    // Each folder's table is written once, however many of its records were dropped, and folders
    // without a change are not written at all.
    for (int k = 0; k < changed.size(); ++k)
        if (changed.at(k) && !folders.value(k).isEmpty()) {
            ShellNames::nnSaveTable(*names, k, folders.at(k));
            out.namesChanged = true;
        }
}

} // namespace

// Returns early when the user says No (declined is set) or when a plan file is protected (code
// 75). Both happen before anything is deleted, and gone is then empty.
Outcome run(const Request &r, Databases &db, const DiskDelete &disk)
{
    Outcome out;
    if (!confirmed(r, out))
        return out;
    showStatus(r, QStringLiteral("Подготовка списка удаляемых файлов, удаление объектов из баз писем и адресной книги ..."));
    // Stands in when the request has no table. A File row with a tableIndex then raises in
    // objectPath and is left out, while rows without one go by their own text.
    const NameTable emptyTable;
    QList<Step> steps = prepareSteps(r, r.table ? *r.table : emptyTable);
    if (protectedPlanFile(steps)) {
        Boxes::MsgBox(kProtected, Boxes::vbCritical);
        out.code = 75;
        return out;
    }
    const bool cancelled = deleteFromDisk(r, steps, disk);
    // Must come before checkSteps, which does nothing for relatives itself and relies on the gone
    // flag set here.
    if (!cancelled && r.inProjectTree)
        removeRelatives(r, steps, out);
    const QList<bool> changed = checkSteps(r, db, cancelled, steps, out);
    saveNameTables(r, steps, changed, out);
    return out;
}

// ---- the libraries ------------------------------------------------------------------------------

namespace {

// A mail database that was never made holds no link to follow.
bool mailThere(const QString &appPath)
{
    return QFileInfo::exists(WinPath::toNative(PanelMail::mailHost().databaseFile(appPath)));
}

// Passes the calls on to the mail and address book hosts and turns a VbError into a message box,
// so that an error in one object does not end the run. The mail calls are made only when the
// database file exists.
class LibraryDatabases : public Databases {
public:
    explicit LibraryDatabases(QString appPath) : m_app(std::move(appPath)) {}

    void folderDeleted(const QString &key, bool inArchive, int shift) override
    {
        try {
            if (mailThere(m_app))
                PanelMail::mailHost().folderDeleted(m_app, key, inArchive, shift);
        } catch (const Vb::VbError &e) {
            stepError(e);
        }
        // A separate try block, so the address book is corrected even when the mail database has
        // just failed.
        try {
            PanelMail::addressBookHost().folderDeleted(m_app, key, inArchive, shift);
        } catch (const Vb::VbError &e) {
            stepError(e);
        }
    }
    void deletePack(qint32 pack, const QString &key, bool inArchive, int shift) override
    {
        try {
            if (mailThere(m_app))
                PanelMail::mailHost().deletePack(m_app, pack, key, inArchive, shift);
        } catch (const Vb::VbError &e) {
            stepError(e);
        }
    }
    void deleteLetter(qint32 letter, const QString &key, bool inArchive, qint32 pack, int shift) override
    {
        try {
            if (mailThere(m_app))
                PanelMail::mailHost().deleteLetter(m_app, letter, key, inArchive, pack, shift);
        } catch (const Vb::VbError &e) {
            stepError(e);
        }
    }
    void deletePerson(qint32 person) override
    {
        try {
            PanelMail::addressBookHost().deletePerson(m_app, person);
        } catch (const Vb::VbError &e) {
            stepError(e);
        }
    }
    bool unlinkOffice(qint32 object, const QString &kind, const QString &key, bool inArchive) override
    {
        try {
            return PanelMail::addressBookHost().unlinkOffice(m_app, object, kind, key, inArchive);
        } catch (const Vb::VbError &e) {
            stepError(e);
        }
        // Reached only after an error, and false keeps the row in the panel.
        return false;
    }

private:
    QString m_app;
};

} // namespace

// The caller owns the result and passes it to run. The path is copied, so appPath need not outlive
// the call.
std::unique_ptr<Databases> libraryDatabases(const QString &appPath)
{
    return std::make_unique<LibraryDatabases>(appPath);
}

} // namespace PanelDelete
