/*
 * Renames one item of either list in two steps: question supplies the texts for the input box, and
 * rename takes the answer for the same list and index. The item's key decides what is rewritten: a
 * plan's title, a relative's or work's name, a package's header, or the object on disk. For disk
 * objects renameOnDisk moves the object first and then brings links, databases and the
 * display-name table into line. A successful rename is noted in changes and the folder is listed
 * again, which makes old indexes stale.
 */
#include "Tovrel/navigator/NavigatorRename.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Jet/DataControl.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/panels/PanelMail.h"
#include "Tovrel/panels/PanelAddressBookHost.h"
#include "Tovrel/panels/PanelMailHost.h"
#include "Tovrel/panels/PanelObjectRename.h"
#include "Tovrel/projects/PackageFile.h"
#include "Tovrel/projects/plans/SubPrj.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString join(const QString &folder, const QString &name)
{
    return folder.endsWith(u'\\') ? folder + name : folder + u'\\' + name;
}

// Splits at the last dot: "plan.v2.doc" gives "plan.v2" and "doc", and a name without a dot gets
// an empty extension. The dot itself is dropped, so "name." also ends with an empty extension.
void splitAtDot(const QString &text, QString &name, QString &ext)
{
    const qsizetype dot = text.lastIndexOf(u'.');
    name = dot < 0 ? text : text.left(dot);
    ext = dot < 0 ? QString() : text.mid(dot + 1);
}

// True only for an existing file; an empty path or a folder gives false.
bool fileAt(const QString &path)
{
    return !path.isEmpty() && QFileInfo(WinPath::toNative(path)).isFile();
}

} // namespace

// Moves what the mail and address book databases keep under the folder's old project key to the
// new key. It is called once the disk rename has succeeded, and an error here is reported without
// undoing that rename.
void NavigatorRename::followInDatabases(const QString &oldPath, const QString &newPath) const
{
    const Navigator::Shell &s = m_nav.shell();
    const QString oldKey = PanelMail::ProjectKey(oldPath, s.prj, s.arcPrj);
    const QString newKey = PanelMail::ProjectKey(newPath, s.prj, s.arcPrj);
    // One archive flag serves both sides, because a rename keeps the object in its parent folder.
    const bool arc = PanelMail::InArchive(oldPath, s.prj, s.arcPrj);
    // Without a key on both sides there is nothing to move in either database.
    if (oldKey.isEmpty() || newKey.isEmpty())
        return;
    // Each store that exists takes the new key; a failure is said and the next one goes on.
    try {
        PanelMail::MailHost &mail = PanelMail::mailHost();
        if (fileAt(mail.databaseFile(m_appPath)))
            mail.folderMoved(m_appPath, oldKey, newKey, arc, arc);
    } catch (const Vb::VbError &e) {
        Boxes::moduleError(QStringLiteral("frmSelectPrj.cmdRen_Click"), e.number(), e.description());
    }
    try {
        PanelMail::AddressBookHost &book = PanelMail::addressBookHost();
        // The argument order differs from the mail call above: here each key is followed by its
        // own archive flag.
        if (fileAt(book.databaseFile(m_appPath)))
            book.folderMoved(m_appPath, oldKey, arc, newKey, arc);
    } catch (const Vb::VbError &e) {
        Boxes::moduleError(QStringLiteral("frmSelectPrj.cmdRen_Click"), e.number(), e.description());
    }
}

// The three texts are meant for use only when the result is true; defaultText is already set when
// ".." or a missing object is refused.
bool NavigatorRename::question(int list, int index, QString &prompt, QString &title, QString &defaultText) const
{
    const std::vector<NavItem> &items = m_nav.items(list);
    if (index < 1 || index > int(items.size()))
        return false;
    const NavItem &it = items[size_t(index - 1)];
    defaultText = it.text;
    if (it.key == QLatin1String("DirUp") || it.key == QLatin1String("Root"))
        return false;
    if (it.key == QLatin1String("Plans")) {
        prompt = QStringLiteral("Введите новое имя для Плана");
        title = QStringLiteral("Ввод имени Плана");
    } else if (it.key == QLatin1String("Relative")) {
        prompt = QStringLiteral("Введите новое имя для Родственного проекта");
        title = QStringLiteral("Ввод имени Проекта");
    } else if (it.key == QLatin1String("Work")) {
        prompt = QStringLiteral("Введите новое имя для Рабочего каталога");
        title = QStringLiteral("Ввод имени Проекта");
    } else if (it.key == QLatin1String("Package")) {
        prompt = QStringLiteral("Введите новое имя для Пакета");
        title = QStringLiteral("Изменение имени Пакета");
    } else {
        // Files and folders are offered for renaming only while they exist on disk.
        if (!QFileInfo::exists(WinPath::toNative(diskPathOf(list, it))))
            return false;
        // The text of a file lacks its extension, so "report" with "doc" is offered as
        // "report.doc". The answer is later taken as the whole name, so leaving the extension out
        // would change it on disk.
        if (it.key.isEmpty() && !it.sub[1].isEmpty())
            defaultText += u'.' + it.sub[1];
        prompt = list == 2 ? QStringLiteral("Введите новое имя для файла") : QStringLiteral("Введите новое имя для проекта");
        title = list == 2 ? QStringLiteral("Ввод имени файла") : QStringLiteral("Ввод имени Проекта");
    }
    return true;
}

// Returns false and keeps the listing when the answer is empty, the index is out of range, the
// item cannot be renamed, or a step fails.
bool NavigatorRename::rename(int list, int index, const QString &answer)
{
    const std::vector<NavItem> &items = m_nav.items(list);
    if (answer.isEmpty() || index < 1 || index > int(items.size()))
        return false;
    // A copy, because items refers to the navigator's own vector, which is filled anew by relist.
    const NavItem item = items[size_t(index - 1)];
    const QString path = m_nav.Path;
    bool done = false;
    try {
        if (item.key == QLatin1String("DirUp") || item.key == QLatin1String("Root")) {
            return false;
        } else if (item.key == QLatin1String("Plans")) {
            QString title = answer, file = join(path, item.sub[1]), target;
            done = SubPrj::ChangeSprjTitle(title, file, target);
        } else if (item.key == QLatin1String("Relative")) {
            const int k = item.tag.toInt();
            if (k < 1 || k > m_nav.m_relatives.size())
                return false;
            // The new name goes into a copy that is written to disk; m_relatives keeps the old one
            // if the write fails.
            RelLinks links = m_nav.m_relatives;
            links[k - 1].Name = answer;
            done = m_nav.m_rel.Relatives_write(path, links);
        } else if (item.key == QLatin1String("Work")) {
            const int k = item.tag.toInt();
            if (k < 1 || k > m_nav.m_works.size())
                return false;
            // As with relatives, only the copy is changed, so an error raised by the write leaves
            // m_works intact.
            WorkList works = m_nav.m_works;
            works[k - 1].Name = PanelObjectRename::workName(answer);
            Works::WorksWrite(path, works);
            done = true;
        } else if (item.key == QLatin1String("Package")) {
            QString inPlace;
            // The tag holds the package's file name; the text in the list is not used to find the
            // file.
            done = Pkg::WritePackageHeader(answer, join(path, item.tag.toString()), false, inPlace, QString());
        } else {
            done = renameOnDisk(list, item, answer);
        }
    } catch (const Vb::VbError &e) {
        // An error is reported here and turned into false, so the caller needs no handler and no
        // new listing follows.
        Boxes::moduleError(QStringLiteral("frmSelectPrj.cmdRen_Click"), e.number(), e.description());
        done = false;
    }
    if (done) {
        m_nav.changes.touch(path);
        m_nav.relist();
    }
    return done;
}

// Builds the path from disk names, never from the shown text. A record with WinName "otchet" and
// WinExtension "doc" gives "otchet.doc" whatever the list displays. Without a record diskName is
// used, with sub[1] as the extension for files only. A folder's record may have an extension too:
// "v1.2" is stored as "v1" and "2" and joined again here.
QString NavigatorRename::diskPathOf(int list, const NavItem &item) const
{
    const QString folder = list == 2 ? join(m_nav.Path, QStringLiteral("Cache")) : m_nav.Path;
    const NameTable &table = list == 2 ? m_nav.m_cacheNames : m_nav.m_folderNames;
    const bool isFolder = item.key == QLatin1String("CloseFold") || item.key == QLatin1String("CloseFoldHidden");
    const bool hasRecord = item.nameIndex >= 1 && item.nameIndex <= table.size();
    const QString diskName = hasRecord ? table[item.nameIndex - 1].WinName : item.diskName;
    const QString diskExt = hasRecord ? table[item.nameIndex - 1].WinExtension : (isFolder ? QString() : item.sub[1]);
    return join(folder, diskExt.isEmpty() ? diskName : diskName + u'.' + diskExt);
}

// The order matters: the disk rename comes first and every refusal returns before the links,
// databases or name table are touched, so these never follow a rename that did not happen.
bool NavigatorRename::renameOnDisk(int list, const NavItem &item, const QString &answer)
{
    const QString folder = list == 2 ? join(m_nav.Path, QStringLiteral("Cache")) : m_nav.Path;
    NameTable &table = list == 2 ? m_nav.m_cacheNames : m_nav.m_folderNames;
    const bool isFolder = item.key == QLatin1String("CloseFold") || item.key == QLatin1String("CloseFoldHidden");
    const bool hasRecord = item.nameIndex >= 1 && item.nameIndex <= table.size();
    const QString diskExt = hasRecord ? table[item.nameIndex - 1].WinExtension : (isFolder ? QString() : item.sub[1]);
    const QString oldPath = diskPathOf(list, item);
    const QString oldNative = WinPath::toNative(oldPath);
    if (!QFileInfo::exists(oldNative))
        return false;
    // The cleaning works on a throwaway copy, so answer keeps the user's exact words for the
    // display name.
    QString typed = answer;
    const QString newDisk = cQuenta::instance().ReplNotAllowedSymb(typed);
    const QString newPath = join(folder, newDisk);
    const QString newNative = WinPath::toNative(newPath);
    // The cleaned name may lead back to the object itself; its existence is then no clash, and the
    // display name can change alone.
    const bool sameObject = WinPath::samePath(oldPath, newPath);
    if (newDisk.isEmpty() || (QFileInfo::exists(newNative) && !sameObject)) {
        Boxes::MsgBox(QStringLiteral("Объект с именем ") + newDisk + QStringLiteral(" уже существует"), Boxes::vbExclamation);
        return false;
    }
    // With an unchanged path the disk step is skipped and only the name table is dealt with below.
    if (oldPath != newPath && !QDir().rename(oldNative, newNative)) {
        Boxes::MsgBox(QStringLiteral("Не удалось переименовать ") + oldPath, Boxes::vbExclamation);
        return false;
    }
    if (!QFileInfo::exists(newNative))
        return false;
    // Only folders have links and project keys to bring along; a renamed file skips this.
    if (isFolder && oldPath != newPath) {
        // The disk step succeeded: the links follow the folder.
        m_nav.changes.move(oldPath, newPath);
        m_nav.m_rel.RelativesFixAfterRename(oldPath, newPath);
        followInDatabases(oldPath, newPath);
    }
    QString winName, winExt, newName, newExt;
    splitAtDot(newDisk, winName, winExt);
    splitAtDot(answer, newName, newExt);
    // A folder 1; an FTP work (a ".url" file holding an ftp:// address) 2; any other file 0.
    const bool ftpWork = !isFolder && diskExt.compare(QLatin1String("url"), Qt::CaseInsensitive) == 0 &&
                         PanelListing::ReadUrlFile(newPath).startsWith(QLatin1String("ftp://"), Qt::CaseInsensitive);
    // The address was read from newPath because the file already has its new name by now.
    const qint32 kind = isFolder ? 1 : ftpWork ? 2 : 0;
    // A record is needed only when the answer differs from the disk name. If "A:B" had to be
    // cleaned, the record pairs the cleaned name with "A:B"; the item gets a new record if it had
    // none.
    if (answer != newDisk && !hasRecord) {
        ShellNames::nnAddItemTo(table, winName, winExt, newName, newExt, kind, 0);
    } else if (answer != newDisk) {
        // Changed in place, so the record keeps its position and other items' nameIndex values
        // stay right.
        NameRecord &r = table[item.nameIndex - 1];
        r.WinName = winName;
        r.WinExtension = winExt;
        r.NewName = newName;
        r.NewExtension = newExt;
    } else if (hasRecord) {
        // The disk now carries the answer itself, so the old display name is retired by a mark and
        // the positions in the table are kept.
        table[item.nameIndex - 1].Skipped = true;
    }
    // With no record before and none needed now the table is unchanged, and nothing is written.
    if (answer != newDisk || hasRecord)
        ShellNames::nnSaveTable(table, 0, folder);
    // For the cache this notes the Cache folder; rename notes the project folder as well.
    m_nav.changes.touch(folder);
    return true;
}
