/*
 * Deletes the chosen items in one of two ways. In the plan tasks remove deals with plans, folders
 * and relatives itself, one row at a time; removeObjects packs the rows of either list into a
 * request and leaves the work to PanelDelete::run. Both use the navigator's own name tables and
 * end by noting what changed and listing the folder again. Indexes belong to the listing before
 * the call and are stale after it.
 */
#include "Tovrel/navigator/NavigatorDelete.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelDelete.h"
#include "Tovrel/panels/PanelMail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

QString join(const QString &folder, const QString &name)
{
    return folder.endsWith(u'\\') ? folder + name : folder + u'\\' + name;
}

// Deletes a file, or a folder with its whole content, for good; false when something stayed.
bool deleteForGood(const QString &path)
{
    const QString native = WinPath::toNative(path);
    const QFileInfo fi(native);
    // Only a real folder is emptied recursively; a link to a folder is not entered, so the content
    // of its target stays.
    if (fi.isDir() && !fi.isSymLink())
        return QDir(native).removeRecursively();
    return QFile::remove(native);
}

} // namespace

// Outside the two plan tasks this returns 0 before anything is touched. Rows that are out of range
// or of another kind, such as "..", are passed over silently.
int NavigatorDelete::remove(const QList<int> &indexes)
{
    if (m_nav.action != Navigator::OpenPlan && m_nav.action != Navigator::SavePlanAs)
        return 0;
    QList<int> rows;
    for (int i : indexes) {
        const std::vector<NavItem> &items = m_nav.items(1);
        if (i < 1 || i > int(items.size()))
            continue;
        const QString &key = items[size_t(i - 1)].key;
        if (key == QLatin1String("Plans") || key == QLatin1String("CloseFold") || key == QLatin1String("Relative"))
            rows << i;
    }
    // No question: the user asked for the delete, and it is for good.
    if (rows.isEmpty())
        return 0;
    // From the last to the first, so the link indexes of the relatives stay valid.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    const QString path = m_nav.Path;
    QStringList failed;
    int done = 0;
    bool namesChanged = false;
    for (int i : rows) {
        // The list is read again only after the loop, so row numbers keep matching their items
        // while objects disappear from disk.
        const NavItem item = m_nav.items(1)[size_t(i - 1)];
        if (item.key == QLatin1String("Plans")) {
            // For a plan sub[1] holds the file name, not an extension. A file that is already
            // missing counts as done, since there is nothing left to delete.
            const QString file = join(path, item.sub[1]);
            if (QFileInfo::exists(WinPath::toNative(file)) && !deleteForGood(file))
                failed << item.text;
            else
                ++done;
        } else if (item.key == QLatin1String("CloseFold")) {
            const bool named = item.nameIndex >= 1 && item.nameIndex <= m_nav.m_folderNames.size();
            const QString folder = join(path, named ? m_nav.m_folderNames[item.nameIndex - 1].WinName : item.text);
            // A row whose folder is no longer on disk counts as done, without touching links or
            // names.
            if (!QFileInfo(WinPath::toNative(folder)).isDir()) {
                ++done;
                continue;
            }
            // The links of the folder and of every folder below leave the linked projects first,
            // while its links can still be read: a link left there would lead nowhere.
            m_nav.m_rel.DeleteRelativesUnder(folder);
            if (!deleteForGood(folder))
                failed << item.text;
            ++done;
            m_nav.changes.move(folder, QString());
            if (named) {
                // The record is marked, not erased: the nameIndex of other items is a position in
                // this table, and erasing would shift them.
                m_nav.m_folderNames[item.nameIndex - 1].Skipped = true;
                namesChanged = true;
            }
        } else {
            const int k = item.tag.toInt();
            // Works on a copy and reads success from its length: with three links, a drop to two
            // counts as done and the copy is kept; an unchanged length is a failure. With links 1
            // and 3 chosen, 3 goes first and 1 keeps its number.
            RelLinks links = m_nav.m_relatives;
            const qsizetype before = links.size();
            m_nav.m_rel.DeleteRelative(path, links, k, true);
            if (links.size() < before) {
                m_nav.m_relatives = links;
                ++done;
            } else {
                failed << item.text;
            }
        }
    }
    // One save covers all the records marked in the loop.
    if (namesChanged)
        ShellNames::nnSaveTable(m_nav.m_folderNames, 0, path);
    if (done > 0)
        m_nav.changes.touch(path);
    // The listing is refreshed even when nothing could be deleted, and before the message appears.
    m_nav.relist();
    if (!failed.isEmpty())
        Boxes::MsgBox(QStringLiteral("Не удалось удалить: ") + failed.join(QStringLiteral(", ")), Boxes::vbExclamation);
    return done;
}

int NavigatorDelete::removeObjects(int list, const QList<int> &indexes)
{
    if (list != 2)
        list = 1;
    const Navigator::Shell &sh = m_nav.shell();
    const QString folder = list == 2 ? join(m_nav.Path, QStringLiteral("Cache")) : m_nav.Path;
    NameTable &table = list == 2 ? m_nav.m_cacheNames : m_nav.m_folderNames;
    const std::vector<NavItem> &items = m_nav.items(list);
    PanelDelete::Request r;
    // Runs parallel to r.rows: a folder puts its disk path here and anything else an empty string,
    // so the same k fits both lists.
    QStringList folders;
    for (int i : indexes) {
        if (i < 1 || i > int(items.size()))
            continue;
        const NavItem &it = items[size_t(i - 1)];
        PanelFileOp::Row row;
        row.kind = row.smallKind = it.key;
        row.text = it.text;
        row.type = it.sub[1];
        row.tableIndex = it.nameIndex;
        row.toolTip = it.toolTip;
        row.tag = it.tag;
        // The list index travels with the row as its number; out.gone names the deleted rows by
        // it.
        r.rows << PanelDelete::Selected{i, row};
        if (it.key == QLatin1String("CloseFold")) {
            const bool named = it.nameIndex >= 1 && it.nameIndex <= table.size();
            folders << join(folder, named ? table[it.nameIndex - 1].WinName : it.diskName);
        } else {
            folders << QString();
        }
    }
    if (r.rows.isEmpty())
        return 0;
    // A local copy in the form the request takes; unlike the name table and the works, the
    // navigator's own m_relatives is not handed over.
    QList<Relative> relatives;
    for (const RelLink &l : m_nav.m_relatives)
        relatives << Relative{l.Name, l.Path};
    // For good and without a question.
    r.shift = 1;
    // Works and relatives are objects of the project folder, never of its cache.
    r.inProjectTree = list == 1;
    r.place = {folder, {}};
    // The request holds plain pointers, so the table, the works and the local relatives must
    // outlive the run call.
    r.table = &table;
    r.works = &m_nav.m_works;
    r.relatives = &relatives;
    r.projectsRoot = sh.prj;
    r.archiveRoot = sh.arcPrj;
    r.viewRoot = sh.dir1Root;
    r.inArchive = PanelMail::InArchive(folder, sh.prj, sh.arcPrj);
    r.appPath = sh.appPath;
    PanelDelete::Outcome out;
    try {
        const std::unique_ptr<PanelDelete::Databases> db = PanelDelete::libraryDatabases(sh.appPath);
        // The deletion itself is done by this callback. The shell asks nothing, and only toTrash
        // adds the undo flag that sends objects to the recycle bin.
        out = PanelDelete::run(r, *db, [](const QStringList &paths, bool toTrash) {
            FileOperation fo(FileOperation::FO_DELETE, paths, {},
                             FileOperation::FOF_NOCONFIRMATION | (toTrash ? FileOperation::FOF_ALLOWUNDO : 0));
            return fo.run();
        });
    } catch (const Vb::VbError &e) {
        // After an error out stays as constructed, and control goes on to the steps below.
        Boxes::moduleError(QStringLiteral("frmSelectPrj.cmdDel_Click"), e.number(), e.description());
    }
    // A declined run leaves the lists as they are, without a new listing.
    if (out.declined)
        return 0;
    // Matches by number, not position: if rows 5 and 2 were chosen and gone holds 2, k is 1 and
    // folders[1] is noted. The empty new path marks the folder as gone, not moved.
    for (int n : out.gone)
        for (qsizetype k = 0; k < r.rows.size(); ++k)
            if (r.rows[k].number == n && !folders[k].isEmpty())
                m_nav.changes.move(folders[k], QString());
    // For list 2 the folder noted is Cache, not the project folder.
    if (!out.gone.isEmpty())
        m_nav.changes.touch(folder);
    m_nav.relist();
    return int(out.gone.size());
}
