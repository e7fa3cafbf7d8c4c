/*
 * Carries out the commands on a folder-menu row: copy, paste, delete, rename, work properties,
 * archive and backup. A row is either a work, held in the level's list of works, or an object on
 * disk, and nearly every command branches on that first. Copying a work fills a store shared with
 * the panels, while other rows give back paths for the clipboard; pasting draws on both. Commands
 * that return text give "" when done or when there is nothing to do, otherwise a message for the
 * caller to show. The row number must be valid, as most commands use it unchecked.
 */
#include "Tovrel/startmenu/MenuCommands.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Platform/Files/FileAttributes.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/panels/PanelClipboard.h"
#include "Tovrel/panels/PanelMail.h"
#include "Tovrel/panels/PanelProps.h"
#include "Platform/Core/Boxes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace StartMenu {

namespace {

// Operations can be undone and missing folders are made without asking. Name clashes are still
// asked about, since FOF_NOCONFIRMATION is not among the flags.
constexpr int kIntoFlags = FileOperation::FOF_ALLOWUNDO | FileOperation::FOF_NOCONFIRMMKDIR;

// One hook for the whole process, made at first use. While it is empty, followLinks uses the
// built-in copyFolderLinks.
LinkFollower &follower()
{
    static LinkFollower f;
    return f;
}

bool isKind(const Row &r, const char *kind)
{
    return r.kind == QLatin1String(kind);
}

// The row's folder and its same-named folders of the further folders after the row's own.
QStringList sameNamedFolders(const MenuLevel &level, int row, bool withOwn)
{
    const Row &r = level.rows().at(row);
    QStringList paths;
    if (withOwn)
        paths << level.rowPath(row);
    // Folder number 0 is the level's own folder and k stands for altFolders().at(k - 1). A row
    // from folder 1 in a level with three further folders is thus looked up in numbers 2 and 3.
    for (int k = r.folder + 1; k <= level.altFolders().size(); ++k)
        if (const QString p = PathAndSlash(level.altFolders().at(k - 1)) + r.caption; FolderExists(p))
            paths << p;
    return paths;
}

// Whether the engine did every object at or under source, and did anything for it at all.
bool doneWhole(const QString &source, const FileOperation::Result &result)
{
    if (result.aborted || result.code == 1223)
        return false;
    // One result can cover several sources, so items outside this one are passed over. A single
    // item not done spoils the source, and a source without any item does not count as done
    // either, which is why any is needed.
    bool any = false;
    for (const FileOperation::ItemResult &item : result.items) {
        if (!WinPath::isAtOrUnder(item.source, source))
            continue;
        if (item.outcome != FileOperation::Outcome::Done)
            return false;
        any = true;
    }
    return any;
}

// The database links of copied or moved project folders, for the folders the engine took whole.
void followLinks(const QStringList &from, const QStringList &to, const FileOperation::Result &result,
                 const Roots &roots, bool moved)
{
    using namespace PanelClipboard;
    // The two lists run in parallel: to.at(i) is where from.at(i) went.
    for (int i = 0; i < from.size(); ++i) {
        const int fromRoot = rootCode(from.at(i), roots.prj, roots.arcPrj);
        const int toRoot = rootCode(to.at(i), roots.prj, roots.arcPrj);
        // Links follow only a folder that is there and was taken whole; after a partial run they
        // would point to a project whose files lie in two places. A root code of 2 on either side
        // also leaves the pair out.
        if (fromRoot == 2 || toRoot == 2 || !FolderExists(to.at(i)) || !doneWhole(from.at(i), result))
            continue;
        const LinkCopy link{from.at(i), to.at(i), PanelMail::ProjectKey(from.at(i), roots.prj, roots.arcPrj),
                            PanelMail::ProjectKey(to.at(i), roots.prj, roots.arcPrj), fromRoot != 0, toRoot != 0};
        if (follower())
            follower()(roots.appPath, link, moved);
        else
            copyFolderLinks(roots.appPath, link, moved);
    }
}

QString failureText(const FileOperation::Result &result)
{
    // Only failed and missing items give a line, so a run that ended early without such items
    // yields "".
    QStringList lines;
    for (const FileOperation::ItemResult &item : result.items)
        if (item.outcome == FileOperation::Outcome::Failed || item.outcome == FileOperation::Outcome::SourceMissing)
            lines << item.source + QStringLiteral(": ") + item.message;
    return lines.join(u'\n');
}

// Writes the work into the work.lst of folder (made when missing), kept hidden.
void appendWork(const QString &folder, const WorkEntry &work)
{
    // A folder that already exists is no error for mkpath. WorksAppend can raise a VbError, which
    // is left to the caller.
    QDir().mkpath(WinPath::toNative(folder));
    Works::WorksAppend(folder, WorkList{work});
}

} // namespace

LinkFollower setLinkFollower(LinkFollower f)
{
    // The former hook is handed back so that a caller can reinstate it later; passing an empty one
    // returns to the built-in way.
    LinkFollower old = std::move(follower());
    follower() = std::move(f);
    return old;
}

QStringList CopyRow(const MenuLevel &level, int row)
{
    PanelClipboard::CopiedObjects &copied = PanelClipboard::copied();
    if (const WorkEntry *w = level.workOf(row)) {
        // The work goes into the shared store, and the empty list tells the caller that there are
        // no paths for the clipboard.
        copied.CopiedWorks = WorkList{*w};
        return {};
    }
    // Without this, a work copied earlier would be pasted along with the files copied now.
    copied.CopiedWorks.clear();
    const Row &r = level.rows().at(row);
    // A folder row stands for the same-named folders merged under it, so all of them are copied
    // and not just the first.
    if (isKind(r, "dir"))
        return sameNamedFolders(level, row, true);
    return {level.objectPath(row)};
}

namespace {

// The copied works and the clipboard's existing objects onto the row.
QString pasteFiles(MenuLevel &level, int row, const QStringList &files, const Roots &roots)
{
    const Row &r = level.rows().at(row);
    const bool folderRow = isKind(r, "dir");
    const WorkList works = PanelClipboard::copied().CopiedWorks;
    if (!works.isEmpty()) {
        // Works go into the list of the folder clicked on, or of the level's own folder for any
        // other row.
        const QString target = folderRow ? level.rowPath(row) : level.path();
        try {
            Works::WorksAppend(target, works);
        } catch (const Vb::VbError &e) {
            // Works come first, so an error here ends the paste before any file is copied.
            return e.description();
        }
    }
    if (files.isEmpty())
        return {};
    QString target;
    if (folderRow || isKind(r, "Work"))
        target = level.rowPath(row);
    else if (FolderExists(level.path()))
        target = level.path();
    else
        for (const QString &a : level.altFolders())
            if (target.isEmpty() && FolderExists(a))
                target = a;
    // Also catches the empty target left when neither the level's folder nor a further one exists.
    if (!FolderExists(target))
        return QStringLiteral("Папка для вставки не найдена");
    const PanelClipboard::PastePlan plan = PanelClipboard::planPaste(files, target, {});
    if (plan.refused || plan.sources.isEmpty())
        return PanelClipboard::leftOutMessage(plan);
    // One target for all: the folder receives the objects and merges same-named folders.
    FileOperation op(FileOperation::FO_COPY, plan.sources, {plan.destination}, kIntoFlags);
    const FileOperation::Result result = op.run();
    // Only a paste onto a folder row follows the links; false marks the objects as copied, not
    // moved.
    if (folderRow)
        followLinks(plan.sources, plan.targets, result, roots, false);
    const QString left = PanelClipboard::leftOutMessage(plan);
    const QString failed = failureText(result);
    return left.isEmpty() ? failed : failed.isEmpty() ? left : left + u'\n' + failed;
}

} // namespace

QString PasteOnRow(MenuLevel &level, int row, const QStringList &clipboard, const Roots &roots)
{
    // A clipboard path that no longer exists ends the list there, and is named.
    QStringList files;
    QString gone;
    // With a, b and c on the clipboard and b gone, only a is pasted and b is named; c is not tried
    // even if it exists.
    for (const QString &f : clipboard) {
        if (!QFileInfo::exists(WinPath::toNative(f))) {
            gone = QStringLiteral("Объект не найден: %1").arg(f);
            break;
        }
        files << f;
    }
    // Called even when no file is left, because copied works may still be waiting in the shared
    // store.
    const QString pasted = pasteFiles(level, row, files, roots);
    return gone.isEmpty() ? pasted : pasted.isEmpty() ? gone : pasted + u'\n' + gone;
}

bool DeleteRow(MenuLevel &level, int row)
{
    const Row &r = level.rows().at(row);
    if (isKind(r, "Work")) {
        // Works count from 1 and the first sits one row below iw0: with iw0 at 3, row 4 is work 1,
        // held at index 0 of the list.
        const int w = row - level.iw0();
        if (w < 1 || w > level.works().size())
            return false;
        Works::WorksDeleteAt(level.path(), level.worksRef(), w);
        return true;
    }
    const QStringList paths = isKind(r, "dir") ? sameNamedFolders(level, row, true) : QStringList{level.objectPath(row)};
    // Objects that vanished since the menu was read are left out, so they don't fail the deletion
    // of the rest. If none is left, the answer is false.
    QStringList existing;
    for (const QString &p : paths)
        if (QFileInfo::exists(WinPath::toNative(p)))
            existing << p;
    if (existing.isEmpty())
        return false;
    // Deletion can be undone and the usual confirmation is not switched off.
    FileOperation op(FileOperation::FO_DELETE, existing, {}, FileOperation::FOF_ALLOWUNDO);
    return op.run().ok();
}

QString BadName(const QString &name)
{
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    // "." and ".." name the folder itself and its parent, so they can't serve as new names.
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QStringLiteral("Недопустимое имя: \"%1\"").arg(name);
    for (QChar c : name)
        if (forbidden.contains(c) || c.unicode() < 32)
            return QStringLiteral("Имя не может содержать символы \\ / : * ? \" < > |");
    return {};
}

QString RenameRow(MenuLevel &level, int row, const QString &answer)
{
    const Row r = level.rows().at(row);
    // An empty or unchanged answer changes nothing and is not reported as an error.
    if (answer.isEmpty() || answer == r.caption)
        return {};
    if (isKind(r, "Work")) {
        const int w = row - level.iw0();
        if (w < 1 || w > level.works().size())
            return {};
        // A work's name is an entry in a list and not a file name, so BadName is not applied; only
        // the comma is refused.
        if (answer.contains(u','))
            return QStringLiteral("Имя работы не может содержать запятую");
        // The change is made in a copy and written first. The level takes it over only after the
        // write succeeded, so an error leaves the menu showing the old name.
        WorkList works = level.works();
        works[w - 1].Name = answer;
        try {
            Works::WorksWrite(level.path(), works);
        } catch (const Vb::VbError &e) {
            return e.description();
        }
        level.worksRef() = works;
        level.setCaption(row, answer);
        return {};
    }
    if (const QString bad = BadName(answer); !bad.isEmpty())
        return bad;
    const QString base = level.folderOf(r.folder);
    // For a file the kind is the extension, and it survives the rename: caption "Plan" of kind
    // "doc" renamed to "Draft" turns Plan.doc into Draft.doc.
    const QString suffix = isKind(r, "dir") || r.kind.isEmpty() ? QString() : u'.' + r.kind;
    const QString from = PathAndSlash(base) + r.caption + suffix;
    const QString to = PathAndSlash(base) + answer + suffix;
    if (!QFileInfo::exists(WinPath::toNative(from)))
        return QStringLiteral("Объект не найден: %1").arg(from);
    // A name that differs only in case names the same object on a Windows disk.
    if (QFileInfo::exists(WinPath::toNative(to)) && !WinPath::samePath(from, to))
        return QStringLiteral("Объект с именем \"%1\" уже существует").arg(answer + suffix);
    if (!QFile::rename(WinPath::toNative(from), WinPath::toNative(to)))
        return QStringLiteral("Не удалось переименовать %1").arg(from);
    // The same-named folders in the further folders are renamed too, so the row still merges them
    // under its new name. One whose new name is already taken is left as it is, and a failure here
    // does not undo the first rename.
    if (isKind(r, "dir"))
        for (int k = r.folder + 1; k <= level.altFolders().size(); ++k) {
            const QString a = PathAndSlash(level.altFolders().at(k - 1));
            if (FolderExists(a + r.caption) && !QFileInfo::exists(WinPath::toNative(a + answer)))
                QFile::rename(WinPath::toNative(a + r.caption), WinPath::toNative(a + answer));
        }
    level.setCaption(row, answer);
    return {};
}

QString WorkPropertiesOfRow(MenuLevel &level, int row)
{
    const int w = row - level.iw0();
    if (!level.workOf(row) || w < 1 || w > level.works().size())
        return {};
    WorkEntry work = level.works().at(w - 1);
    QVariantMap args = PanelProps::workDialog(work);
    args.insert(QStringLiteral("cancelDefault"), true);  // Enter cancels here
    // Without an accepted answer nothing is written; work is a copy, so the level's list is
    // untouched as well.
    if (!PanelProps::applyWorkDialog(Boxes::Dialog(QStringLiteral("frmWorkProp"), args), work))
        return {};
    WorkList works = level.works();
    works[w - 1] = work;
    try {
        Works::WorksWrite(level.path(), works);
    } catch (const Vb::VbError &e) {
        return e.description();
    }
    // Set only after the write went through, as in RenameRow.
    level.worksRef() = works;
    return {};
}

namespace {

// The place of path under from-root in to-root; "" when path does not lie under from-root.
QString targetOf(const QString &path, const QString &fromRoot, const QString &toRoot)
{
    if (fromRoot.isEmpty() || toRoot.isEmpty() || !WinPath::isAtOrUnder(path, fromRoot))
        return {};
    // For C:\P\A\x with the roots C:\P and D:\Arc, the cut leaves \A\x, the loop drops the leading
    // backslash, and the result is D:\Arc\A\x. The root itself maps to toRoot.
    QString rel = path.mid(fromRoot.size());
    while (rel.startsWith(u'\\'))
        rel.remove(0, 1);
    return rel.isEmpty() ? toRoot : PathAndSlash(toRoot) + rel;
}

QString transfer(MenuLevel &level, int row, const QString &fromRoot, const QString &toRoot, bool move, const Roots &roots)
{
    const Row &r = level.rows().at(row);
    // Only rows of the level's own folder can be transferred; those merged in from further folders
    // are refused.
    if (r.folder != 0)
        return QStringLiteral("Объект лежит не в папке меню");
    if (isKind(r, "Work")) {
        const int w = row - level.iw0();
        if (w < 1 || w > level.works().size())
            return {};
        const QString targetFolder = targetOf(level.path(), fromRoot, toRoot);
        if (targetFolder.isEmpty())
            return QStringLiteral("Объект лежит вне папки %1").arg(fromRoot);
        const WorkEntry work = level.works().at(w - 1);
        try {
            // The work alone goes into the mirror's list (made with its folder when missing):
            // the works not chosen stay out of it.
            appendWork(targetFolder, work);
            // Removed only after the append succeeded: if that raises an error, the work stays in
            // its old list.
            if (move)
                Works::WorksDeleteAt(level.path(), level.worksRef(), w);
        } catch (const Vb::VbError &e) {
            return e.description();
        }
        return {};
    }
    const QString source = isKind(r, "dir") ? level.rowPath(row) : level.objectPath(row);
    const QString target = targetOf(source, fromRoot, toRoot);
    // The root itself is refused too, otherwise one command would carry off the whole tree.
    if (target.isEmpty() || WinPath::samePath(source, fromRoot))
        return QStringLiteral("Объект лежит вне папки %1").arg(fromRoot);
    if (!QFileInfo::exists(WinPath::toNative(source)))
        return QStringLiteral("Объект не найден: %1").arg(source);
    // A folder whose target exists is merged file by file, each clash asked on its own; anything
    // else goes as one pair.
    QStringList from{source}, to{target};
    if (isKind(r, "dir") && FolderExists(target)) {
        QString fromList, toList;
        ShellHelpers::Concat({QString(), source}, {QString(), target}, fromList, toList);
        // The lists are joined by NUL characters. Skipping empty parts keeps a trailing NUL from
        // adding a blank entry, which would upset the pairing of sources and targets.
        from = fromList.split(QChar(0), Qt::SkipEmptyParts);
        to = toList.split(QChar(0), Qt::SkipEmptyParts);
    }
    // FOF_MULTIDESTFILES pairs the nth source with the nth target, so both lists must be equally
    // long; a paste instead sends everything to one folder.
    FileOperation op(move ? FileOperation::FO_MOVE : FileOperation::FO_COPY, from, to,
                     kIntoFlags | FileOperation::FOF_MULTIDESTFILES);
    const FileOperation::Result result = op.run();
    if (move && isKind(r, "dir")) {
        // Given the folder as a whole and not the split lists: doneWhole then looks at every item
        // under it, so one file left behind keeps the links where they were.
        followLinks({source}, {target}, result, roots, true);
        // A merge leaves the emptied folders behind; what the user chose to keep stays.
        if (FolderExists(source) && QDir(WinPath::toNative(source)).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            (void)FileOperation(FileOperation::FO_DELETE, {source}, {}, FileOperation::FOF_NOCONFIRMATION).run();  // an empty folder
    }
    return result.ok() ? QString() : failureText(result);
}

} // namespace

QString ArchiveRow(MenuLevel &level, int row, ArchiveWay way, const Roots &roots)
{
    // Menus opened within a project have no archive command; the call does nothing and reports
    // nothing.
    if (!level.spec().parPath.isEmpty())
        return {};
    const bool to = way == ArchiveWay::ToArchive;
    // The direction only swaps the two roots; either way the object is moved.
    return transfer(level, row, to ? roots.prj : roots.arcPrj, to ? roots.arcPrj : roots.prj, true, roots);
}

QString BackupRow(MenuLevel &level, int row, const Roots &roots)
{
    if (!level.spec().parPath.isEmpty())
        return {};
    // A backup runs from the projects root to the archive root as a copy, so the source stays and
    // no links are followed.
    return transfer(level, row, roots.prj, roots.arcPrj, false, roots);
}

} // namespace StartMenu
