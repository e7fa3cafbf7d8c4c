/*
 * Fills the lists of a dialog for choosing a project object, a plan or a package, and turns the
 * picked row into the answer. load lists by action: navigate builds the object and cache lists,
 * navigatePlansPackages the single list of the other actions. ok returns Hide when the dialog is
 * done, or Stay, in some cases after moving Path and listing again. Rows refer to the relatives
 * and name tables by one-based numbers, so those tables must come from the same listing as the
 * rows. New names go over the rows last, after sorting.
 */
#include "Tovrel/navigator/Navigator.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/TextSortKey.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/projects/PackageFile.h"
#include "Tovrel/projects/plans/SubPrj.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <optional>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A drive root already ends with a backslash and gets no second one: "C:\" and "a" give "C:\a", as
// "C:" and "a" do.
QString join(const QString &folder, const QString &name)
{
    return folder.endsWith(u'\\') ? folder + name : folder + u'\\' + name;
}

// "C:\a\b" gives "C:\a", and "C:\a" gives the bare drive "C:". A path with no backslash, or with
// its only one in front, has no parent and gives an empty string, which ok takes as the end of the
// way up.
QString parentOf(const QString &path)
{
    const qsizetype k = path.lastIndexOf(u'\\');
    return k <= 0 ? QString() : (k == 2 && path.at(1) == u':' ? path.left(2) : path.left(k));
}

// Visible sub-folders (hidden ones left out), as the file system lists them: the kind from the
// directory entry, the stored attributes, and the times only where the list shows them (one
// look at each folder, by its name in the folder read). Links to folders are listed as folders.
// The names of the other entries (dot names left out) go to *others when it is given.
struct FolderEntry {
    QString name;
    // Set only when times were asked for; it holds the last modification where the file system
    // reports no birth time.
    QDateTime born;
    int attributes = 0;
};

// A folder that cannot be opened gives the same empty list as one without sub-folders, so callers
// test for existence themselves. Names are added to *others without clearing it first.
std::vector<FolderEntry> visibleFolders(const QString &folder, bool withTimes, QStringList *others = nullptr)
{
    std::vector<FolderEntry> out;
    QString native = WinPath::toNative(folder);
    if (!native.endsWith(u'/'))
        native += u'/';
    const QByteArray base = QFile::encodeName(native);
    DIR *dir = ::opendir(base.constData());
    if (!dir)
        return out;
    // The descriptor belongs to dir and is closed with it, so it must not be closed on its own.
    // Looking entries up through it keeps them tied to the folder being read.
    const int dfd = ::dirfd(dir);
    PanelListing::LocalTimes times;
    QByteArray path = base;
    while (const dirent *e = ::readdir(dir)) {
        const char *n = e->d_name;
        // "." and ".." and every dot name: hidden.
        if (n[0] == '.')
            continue;
        struct statx st {};
        bool haveStat = false;
        bool isDir = e->d_type == DT_DIR;
        // Some file systems leave the type unknown, and a link's own type says nothing about its
        // target, so both need statx; its zero flags make it follow links. A plain folder is
        // looked at only for its times, which makes a listing without times cheaper.
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK || (isDir && withTimes)) {
            haveStat = ::statx(dfd, n, 0, STATX_TYPE | STATX_BTIME | STATX_MTIME, &st) == 0;
            // A dangling link is neither a folder nor a file.
            if (!haveStat)
                continue;
            isDir = S_ISDIR(st.stx_mode);
        }
        if (!isDir) {
            if (others)
                others->append(WinPath::nameFromNative(QFile::decodeName(n)));
            continue;
        }
        // One buffer serves all entries: it is cut back to the folder's path, slash included,
        // before the next name is added.
        path.truncate(base.size());
        path.append(n);
        // A negative result counts as no stored attributes: the folder stays visible and carries
        // the directory bit alone.
        const int stored = Files::storedAttributes(QString::fromUtf8(path));
        if (stored >= 0 && (stored & Files::vbHidden))
            continue;
        FolderEntry f;
        f.name = WinPath::nameFromNative(QFile::decodeName(n));
        f.attributes = (stored < 0 ? 0 : stored) | Files::vbDirectory;
        if (withTimes && haveStat) {
            // The mask tells whether the file system really filled in the birth time; without this
            // test an unset field would be shown as a date. Nanoseconds become milliseconds:
            // 250000000 adds 250.
            const bool born = (st.stx_mask & STATX_BTIME) != 0;
            const statx_timestamp &t = born ? st.stx_btime : st.stx_mtime;
            f.born = times.at(qint64(t.tv_sec)).addMSecs(t.tv_nsec / 1000000);
        }
        out.push_back(std::move(f));
    }
    ::closedir(dir);
    return out;
}

// The files of folder that match masks, hidden and system ones left out, mask by mask in the
// order the folder lists them, as ShellHelpers::List_Files gives them (without its leading
// empty name); names are the entries other than folders visibleFolders gave. Nothing when a
// mask names a sub-folder: the caller lists those itself.
std::optional<QStringList> matchingFiles(const QString &folder, const QStringList &names, const QString &masks)
{
    QStringList list;
    QString m = masks.isEmpty() ? QStringLiteral("*.*") : masks;
    ShellHelpers::SplitCommaList(m, list);
    QStringList out;
    // The empty list returned here is a final answer, unlike nullopt, so the caller does not go on
    // to read the folder another way.
    for (QChar c : folder)
        if (c == u'*' || c == u'?' || c == u'<' || c == u'>' || c == u'|' || c == u'"')
            return out;  // a name no folder listing takes
    const QString native = WinPath::toNative(folder);
    const int hiding = Files::vbHidden | Files::vbSystem | Files::vbDirectory;
    for (QString mask : list) {
        // Names found for earlier masks are dropped here, because the caller then lists all the
        // masks anew.
        if (mask.contains(u'\\') || mask.contains(u'/'))
            return std::nullopt;
        if (mask.contains(u'<') || mask.contains(u'>') || mask.contains(u'|') || mask.contains(u'"'))
            continue;  // no file can match it
        if (mask.isEmpty())
            mask = QStringLiteral("*.*");
        // Nothing removes duplicates: with the masks "*.txt" and "plan.*" the file plan.txt is
        // listed twice.
        for (const QString &name : names) {
            if (!Vb::MaskMatch(name, mask))
                continue;
            // Dot names never reach this list, but files hidden by attribute do, so they are left
            // out here, as are files whose attributes cannot be read (a negative result).
            const int a = Files::nativeAttributes(native + u'/' + WinPath::nameToNative(name));
            if (a >= 0 && (a & hiding) == 0)
                out.append(name);
        }
    }
    return out;
}

// Names of the files matching a mask, hidden ones included.
QStringList filesLike(const QString &folder, const QString &mask)
{
    QStringList out;
    // QDir matches the mask without regard to case unless told otherwise, so PACKAGE1.DAT fits
    // "package*.dat". The order is left open because both callers sort their rows later.
    const QDir dir(WinPath::toNative(folder), mask, QDir::Unsorted,
                   QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &n : dir.entryList())
        out.append(WinPath::nameFromNative(n));
    return out;
}

QString general(const QDateTime &t)
{
    return Vb::FormatDate(t, QStringLiteral("General Date"));
}

// Sorts by keys made once an item, in the order of Vb::TextCompare (stable).
template <typename KeyOf>
void sortByKeys(std::vector<NavItem> &items, KeyOf keyOf)
{
    using Key = decltype(keyOf(items.front()));
    // Each key carries its row's old position, so only light pairs are moved while sorting. The
    // comparison looks at the key alone; equal keys keep their order through the stable sort.
    std::vector<std::pair<Key, size_t>> keys;
    keys.reserve(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        keys.emplace_back(keyOf(items[i]), i);
    std::stable_sort(keys.begin(), keys.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<NavItem> sorted;
    sorted.reserve(items.size());
    for (const auto &k : keys)
        sorted.push_back(std::move(items[k.second]));
    items.swap(sorted);
}

// The text alone decides, so folders, works, relatives, packages and files end up mixed in one
// alphabetical list.
void sortByText(std::vector<NavItem> &items)
{
    sortByKeys(items, [](const NavItem &it) { return Vb::TextSortKey(it.text); });
}

// Trailing backslashes are dropped, so "C:\a\" becomes "C:\a" and the drive root "C:\" becomes
// "C:". A lone backslash stays as it is.
QString trimmed(QString p)
{
    if (p.size() == 3 && p.endsWith(u'\\') && p.at(1) == u':')
        return p.left(2);
    while (p.size() > 1 && p.endsWith(u'\\') && !(p.size() == 3 && p.at(1) == u':'))
        p.chop(1);
    return p;
}

} // namespace

// shell has been moved from by the time m_rel is built, so m_rel takes its folders from m_shell.
// Members are initialised in the order the class declares them, which means m_shell has to be
// declared before m_rel.
Navigator::Navigator(Shell shell) : m_shell(std::move(shell)), m_rel(m_shell.prj, m_shell.arcPrj) {}

void Navigator::load()
{
    typedName.clear();
    m_folder.clear();
    m_cache.clear();
    switch (action) {
    case ChooseObject: {
        m_caption = QStringLiteral("Выбор Проекта или Приложения");
        // navigate takes its path by reference and writes it back trimmed, so the cache folder
        // needs a variable of its own and Path is left to the second call.
        QString cache = join(trimmed(Path), QStringLiteral("Cache"));
        navigate(cache, QStringLiteral("*.*"), 2);
        navigate(Path, QStringLiteral("*.*"), 1);
        applyNames();
        break;
    }
    case OpenPlan:
    case SavePlanAs:
        // The view window's folder is listed (the caller's when there is none); Path follows
        // it, so that the plan or folder OK answers lies in the folder shown.
        if (!m_shell.dir1Path.isEmpty())
            Path = m_shell.dir1Path;
        navigatePlansPackages(Path, false);
        break;
    case ChoosePackage:
    case ChoosePackage2:
        navigatePlansPackages(Path, true);
        break;
    default:
        break;
    }
}

// The relatives read here replace those of the previous listing, and tag is the one-based number
// in them. The tag travels with the row through sorting, so ok still finds the right relative.
void Navigator::addRelatives(std::vector<NavItem> &items, const QString &path)
{
    m_relatives = m_rel.Relatives_Read(path);
    for (int i = 0; i < m_relatives.size(); ++i) {
        NavItem it;
        it.key = QStringLiteral("Relative");
        it.text = it.diskName = m_relatives[i].Name;
        it.toolTip = m_relatives[i].Path;
        it.tag = i + 1;
        it.sub[1] = QString::fromUtf8(NavKinds::Relative);
        items.push_back(std::move(it));
    }
}

// The last dot splits the name: "a.b.txt" gives the text "a.b" and the extension "txt", and a name
// without a dot has an empty extension. The key stays empty, which is how putNames knows a file
// row. If the file has gone by now, its size and date stay blank.
void Navigator::addFile(std::vector<NavItem> &items, const QString &folder, const QString &name)
{
    NavItem it;
    const qsizetype dot = name.lastIndexOf(u'.');
    it.text = dot < 0 ? name : name.left(dot);
    const QString ext = dot < 0 ? QString() : name.mid(dot + 1);
    it.fullPath = join(folder, name);
    it.toolTip = it.fullPath;
    it.tag = ext;
    it.sub[1] = ext;
    const QFileInfo fi(WinPath::toNative(it.fullPath));
    if (fi.exists()) {
        it.sub[2] = Vb::FormatNumber(double(fi.size()), QStringLiteral("#,##0"));
        it.sub[3] = general(fi.lastModified());
    }
    it.sub[4] = ShellHelpers::AttrString(it.fullPath);
    it.diskName = it.text;
    items.push_back(std::move(it));
}

void Navigator::navigate(QString &path, const QString &templ, int list)
{
    if (list != 2)
        list = 1;
    path = trimmed(path);
    std::vector<NavItem> &items = itemsOf(list);
    items.clear();
    QString masks = templ.isEmpty() ? QStringLiteral("*.*") : templ;
    // A bare drive gets its backslash back so that its root is listed; path itself keeps the short
    // form.
    const QString folder = path.size() == 2 && path.at(1) == u':' ? path + u'\\' : path;
    // The rows were cleared above, so a missing folder leaves an empty list instead of the
    // previous folder's rows.
    if (!QFileInfo(WinPath::toNative(folder)).isDir()) {
        // A project without a Cache folder has an empty cache list.
        if (list == 1)
            Boxes::MsgBox(QStringLiteral("Папка ") + path + QStringLiteral(" Не найдена"), Boxes::vbCritical);
        return;
    }
    QStringList otherNames;
    const bool wholeFolder = list == 1;
    if (list == 1) {
        // The same read also collects the names of the other entries, which matchingFiles uses
        // further down.
        for (const FolderEntry &e : visibleFolders(folder, true, &otherNames)) {
            NavItem it;
            it.key = QStringLiteral("CloseFold");
            it.text = it.diskName = e.name;
            it.fullPath = join(folder, e.name);
            it.toolTip = it.fullPath;
            if (e.born.isValid())
                it.sub[3] = general(e.born);
            it.sub[4] = ShellHelpers::AttrLetters(e.attributes);
            items.push_back(std::move(it));
        }
        // Works are looked for only where the folder has their file; tag is the work's one-based
        // number in m_works.
        if (QFileInfo::exists(WinPath::toNative(Works::fileOf(folder)))) {
            m_works.clear();
            Works::Works_read(folder, m_works);
            for (int i = 0; i < m_works.size(); ++i) {
                NavItem it;
                it.key = QStringLiteral("Work");
                it.text = it.diskName = m_works[i].Name;
                it.toolTip = m_works[i].Path();
                it.tag = i + 1;
                it.sub[1] = QString::fromUtf8(NavKinds::Work);
                items.push_back(std::move(it));
            }
        }
        addRelatives(items, path);
        for (const QString &name : filesLike(folder, QStringLiteral("package*.dat"))) {
            QString title, comments;
            int length = 0;
            Pkg::ReadPackageHeader(join(folder, name), title, comments, length);
            NavItem it;
            it.key = QStringLiteral("Package");
            it.text = it.diskName = title.isEmpty() ? QStringLiteral("Пакет") : title;
            it.tag = name;
            it.sub[1] = name;
            it.fullPath = join(folder, name);
            items.push_back(std::move(it));
        }
    }
    // The object list's files come from the one read of the folder above.
    std::optional<QStringList> files;
    if (wholeFolder)
        files = matchingFiles(folder, otherNames, masks);
    // Reached for the cache list, and for an object list with a mask that names a sub-folder.
    // List_Files puts an empty name first, which must not become a row.
    if (!files) {
        files.emplace();
        ShellHelpers::List_Files(*files, folder, masks, false);
        if (!files->isEmpty())
            files->removeFirst();
    }
    for (const QString &name : *files)
        if (PanelListing::isProjectObjectFile(folder, name, m_shell.prj))
            addFile(items, folder, name);
    sortByText(items);
}

// A missing folder brings no message here, unlike in navigate: the list still gets the relatives
// and the ".." row, so the user can find a way out.
void Navigator::navigatePlansPackages(QString &path, bool packages)
{
    m_caption = (packages ? QStringLiteral("Выбор Пакета  [") : QStringLiteral("Выбор Плана  ["))
                + captionPath(path) + u']';
    m_folder.clear();
    if (!path.isEmpty() && path.endsWith(u'\\') && path.size() > 1)
        path.chop(1);
    const bool exists = QFileInfo(WinPath::toNative(path)).isDir();
    if (exists) {
        // No times are shown in this list, so the look at each plain folder is saved.
        const std::vector<FolderEntry> folders = visibleFolders(path, false);
        m_folder.reserve(folders.size() + 1);
        for (const FolderEntry &e : folders) {
            NavItem it;
            it.key = QStringLiteral("CloseFold");
            it.text = it.diskName = e.name;
            it.fullPath = join(path, e.name);
            m_folder.push_back(std::move(it));
        }
    }
    addRelatives(m_folder, path);
    if (exists) {
        for (const QString &name : filesLike(path, packages ? QStringLiteral("package*.dat") : QStringLiteral("subprj*.dat"))) {
            NavItem it;
            it.fullPath = join(path, name);
            if (packages) {
                QString title, comments;
                int length = 0;
                Pkg::ReadPackageHeader(it.fullPath, title, comments, length);
                it.key = QStringLiteral("Package");
                it.text = title.isEmpty() ? QStringLiteral("Пакет") : title;
            } else {
                const QString title = SubPrj::ReadPlanTitle(it.fullPath);
                it.key = QStringLiteral("Plans");
                it.text = title.isEmpty() ? QStringLiteral("План работы") : title;
            }
            it.diskName = it.text;
            // The file name is kept beside the title because titles may repeat or be replaced by
            // the default one; ok hands it back as sFile.
            it.sub[1] = name;
            m_folder.push_back(std::move(it));
        }
    }
    // By file name (folders and relatives have none), then by text.
    sortByKeys(m_folder, [](const NavItem &it) { return std::pair{Vb::TextSortKey(it.sub[1]), Vb::TextSortKey(it.text)}; });
    // Added after sorting so that it stays the first row. The projects root has no such row, which
    // keeps the user inside the tree.
    if (!WinPath::samePath(path, m_shell.prj)) {
        NavItem up;
        up.key = QStringLiteral("DirUp");
        up.text = up.diskName = QStringLiteral("..");
        m_folder.insert(m_folder.begin(), std::move(up));
    }
    // Names are put on after sorting, so a renamed row keeps the place its disk name gave it.
    m_folderNames.clear();
    ShellNames::nnReadTable(join(path, QStringLiteral("Newname.dat")), m_folderNames, 0);
    putNames(m_folder, m_folderNames);
}

// An empty key can mean the projects root or a path without a key. The root keeps the empty text
// and the caption ends in "[]"; the other case shows the full path.
QString Navigator::captionPath(const QString &path) const
{
    const QString key = m_rel.keyOf(path);
    return key.isEmpty() && !WinPath::samePath(path, m_shell.prj) ? path : key;
}

// Each list has its own table, and nameIndex counts within it, so ok must pick the table by the
// list. Both lists have to be filled before this runs.
void Navigator::applyNames()
{
    const QString folder = trimmed(Path);
    m_folderNames.clear();
    ShellNames::nnReadTable(join(folder, QStringLiteral("Newname.dat")), m_folderNames, 0);
    m_cacheNames.clear();
    ShellNames::nnReadTable(join(join(folder, QStringLiteral("Cache")), QStringLiteral("Newname.dat")), m_cacheNames, 0);
    putNames(m_folder, m_folderNames);
    putNames(m_cache, m_cacheNames);
}

// Each row first goes back to its disk name, so names can be put on again without traces of an old
// table. For plan.txt, a first record with WinName "plan" and WinExtension "txt" gives the row its
// NewName and nameIndex 1. The first matching record wins; 0 means no new name.
void Navigator::putNames(std::vector<NavItem> &items, const NameTable &table)
{
    for (NavItem &it : items) {
        it.text = it.diskName;
        it.nameIndex = 0;
        // These rows show titles or fixed text, not the name of a disk entry, so the table does
        // not apply.
        if (it.key == QLatin1String("DirUp") || it.key == QLatin1String("Relative") || it.key == QLatin1String("Package")
            || it.key == QLatin1String("Plans"))
            continue;
        const QString ext = it.key.isEmpty() ? it.sub[1] : QString();
        for (int i = 0; i < table.size(); ++i) {
            const NameRecord &r = table[i];
            if (r.Skipped || !Vb::TextEquals(r.WinName, it.diskName) || !ShellNames::nnIconTypeMatches(it.key, r.IconType))
                continue;
            if (it.key.isEmpty() && !Vb::TextEquals(r.WinExtension, ext))
                continue;
            it.text = r.NewName;
            it.nameIndex = i + 1;
            break;
        }
    }
}

// Compares the text as shown, new names included, and gives a one-based row number, or 0 when
// there is none.
int Navigator::find(const QString &key, const QString &text) const
{
    for (size_t i = 0; i < m_folder.size(); ++i) {
        if (m_folder[i].key == key && m_folder[i].text == text)
            return int(i + 1);
    }
    return 0;
}

Navigator::Outcome Navigator::ok(int list, int index)
{
    const std::vector<NavItem> &items = itemsOf(list == 2 ? 2 : 1);
    // index is one-based; any number outside the list counts as no selection.
    const NavItem *it = index >= 1 && index <= int(items.size()) ? &items[index - 1] : nullptr;
    if (action == ChooseObject) {
        if (!it)
            return Outcome::Stay;
        const NameTable &table = list == 2 ? m_cacheNames : m_folderNames;
        // A renamed row shows NewName, so the name on disk is taken from the record that renamed
        // it.
        if (it->nameIndex >= 1 && it->nameIndex <= table.size()) {
            const NameRecord &r = table[it->nameIndex - 1];
            FName = r.WinName;
            ExtFile = r.IconType == 2 ? QStringLiteral("url") : r.WinExtension;
        } else {
            FName = it->text;
            ExtFile = it->sub[1];
        }
        if (it->key == QLatin1String("CloseFold"))
            prjType = 0;
        else if (it->key == QLatin1String("Work"))
            prjType = 1;
        else if (it->key == QLatin1String("Relative"))
            prjType = 4;
        else if (it->key == QLatin1String("Package"))
            prjType = 5;
        else
            prjType = list == 2 ? 3 : 2;
        return Outcome::Hide;
    }
    if (action != OpenPlan && action != SavePlanAs)
        return Outcome::Hide;
    // A typed name wins over the selected row and needs no selection at all.
    if (action == SavePlanAs && !typedName.isEmpty()) {
        sTitle = typedName;
        return Outcome::Hide;
    }
    if (!it)
        return Outcome::Stay;
    // A copy, because navigatePlansPackages clears m_folder and would leave it pointing at a
    // destroyed row.
    const NavItem item = *it;
    if (item.key == QLatin1String("Plans")) {
        if (action == OpenPlan) {
            sTitle = item.text;
            sFile = item.sub[1];
        }
        return Outcome::Hide;
    }
    if (item.key == QLatin1String("CloseFold")) {
        sFile.clear();
        sTitle.clear();
        // Path needs the folder's name on disk, while the row may show a new name.
        const QString name = item.nameIndex >= 1 && item.nameIndex <= m_folderNames.size()
                                 ? m_folderNames[item.nameIndex - 1].WinName : item.text;
        Path = join(Path, name);
        navigatePlansPackages(Path, false);
        return Outcome::Stay;
    }
    if (item.key == QLatin1String("DirUp")) {
        sFile.clear();
        sTitle.clear();
        const QString parent = parentOf(Path);
        if (WinPath::samePath(Path, m_shell.dir1Root) || parent.isEmpty())
            return Outcome::Stay;
        // Taken before Path changes: after going up from "C:\P\Alpha" to "C:\P", the row with this
        // text is looked up so that the folder just left is selected.
        const QString shown = ShellNames::nnFolderDisplayName(Path);
        Path = parent;
        navigatePlansPackages(Path, false);
        m_selectAfter = find(QStringLiteral("CloseFold"), shown);
        return Outcome::Stay;
    }
    if (item.key == QLatin1String("Relative")) {
        sFile.clear();
        sTitle.clear();
        // A tag that is not a number becomes 0 and fails the range check, so it opens nothing.
        const int k = item.tag.toInt();
        // A link whose path leaves the projects tree opens nothing.
        const QString target = k >= 1 && k <= m_relatives.size() ? m_rel.resolve(m_relatives[k - 1].Path) : QString();
        if (target.isEmpty())
            return Outcome::Stay;
        Path = target;
        navigatePlansPackages(Path, false);
        return Outcome::Stay;
    }
    return Outcome::Hide;
}

// The stored row serves once and is then forgotten. Without one the ".." row is chosen, and the
// result is 0 when the list has no such row either.
int Navigator::takeSelectAfter()
{
    const int s = m_selectAfter ? m_selectAfter : find(QStringLiteral("DirUp"), QStringLiteral(".."));
    m_selectAfter = 0;
    return s;
}

// Lists Path again as it stands: unlike load, it keeps the typed name and does not go back to the
// view window's folder.
void Navigator::relist()
{
    if (action == ChooseObject) {
        QString cache = join(trimmed(Path), QStringLiteral("Cache"));
        navigate(cache, QStringLiteral("*.*"), 2);
        navigate(Path, QStringLiteral("*.*"), 1);
        applyNames();
    } else if (action == OpenPlan || action == SavePlanAs || action == ChoosePackage || action == ChoosePackage2) {
        navigatePlansPackages(Path, action == ChoosePackage || action == ChoosePackage2);
    }
}

// Empties the names and titles a caller could take for an answer; Path stays where the user went.
void Navigator::cancel()
{
    typedName.clear();
    FName.clear();
    sTitle.clear();
    sFile.clear();
}

