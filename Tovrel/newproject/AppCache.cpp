#include "Tovrel/newproject/AppCache.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/Trash.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/panels/PanelShortcut.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace NewProject {

namespace {

const QString kShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
const QString kQuickLaunch = QStringLiteral("\\Microsoft\\Internet Explorer\\Quick Launch");

QString native(const QString &w)
{
    return WinPath::toNative(w);
}

bool isDir(const QString &w)
{
    return !w.isEmpty() && QFileInfo(native(w)).isDir();
}

bool present(const QString &w)
{
    const QFileInfo fi(native(w));
    return fi.exists() || fi.isSymLink();
}

// Copies a file, or a folder with its content (links copied as links, never followed).
bool copyObject(const QString &from, const QString &to)
{
    const QFileInfo fi(from);
    if (fi.isSymLink())
        return QFile::link(fi.symLinkTarget(), to);
    if (!fi.isDir())
        return QFile::copy(from, to);
    if (!QDir().mkpath(to))
        return false;
    bool ok = true;
    const QFileInfoList entries =
        QDir(from).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &e : entries)
        ok = copyObject(e.filePath(), to + QLatin1Char('/') + e.fileName()) && ok;
    return ok;
}

// Places a copy at target; an object of that name is replaced only after a yes.
bool placeCopy(const QString &source, const QString &target)
{
    const QString from = native(source), to = native(target);
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) {
        const int answer = Boxes::MsgBox(QStringLiteral("Файл ") + target + QStringLiteral(" уже существует.\r\nЗаменить его?"),
                                         Boxes::vbYesNo | Boxes::vbQuestion);
        if (answer != Boxes::vbYes)
            return false;
        if (!Trash::put(to).ok)
            return false;
    }
    return copyObject(from, to);
}

// A folder marked Hidden, or a file marked Hidden or System (a name beginning with "." reads as
// Hidden): the lists leave it out.
bool leftOut(const QFileInfo &entry)
{
    const int bits = entry.isDir() ? Files::vbHidden : Files::vbHidden | Files::vbSystem;
    const int attributes = Files::nativeAttributes(entry.filePath());
    return entry.isHidden() || (attributes > 0 && (attributes & bits) != 0);
}

QString lastComponent(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

} // namespace

AppCache::AppCache(const QString &viewFolder, const QString &appList)
    : m_viewFolder(viewFolder), m_appList(appList),
      m_cache(cQuenta::instance().PathAndSlash(viewFolder) + QStringLiteral("Cache"))
{
    setView(Applications);
}

QString AppCache::viewCaption(int view)
{
    switch (view) {
    case StartMenu: return QStringLiteral("Меню Пуск");
    case Desktop: return QStringLiteral("Рабочий стол");
    case QuickLaunch: return QStringLiteral("Быстрый Запуск");
    default: return QStringLiteral("Приложения");
    }
}

bool AppCache::setView(int view)
{
    QString root, alt;
    view = rootsOf(view, m_appList, root, alt);
    if (view == Applications) {
        if (!root.isEmpty())
            QDir().mkpath(native(root));
    } else if (!isDir(root)) {
        Boxes::MsgBox(QStringLiteral("Папка \r\n") + root + QStringLiteral("\r\nне найдена!"), Boxes::vbExclamation);
        return false;
    }
    m_view = view;
    m_cur = m_root = root;
    m_alt = m_twinRoot = alt;
    return true;
}

int AppCache::rootsOf(int view, const QString &appList, QString &root, QString &alt)
{
    using namespace Registry;
    auto user = [](const char *v) { return readString(HKEY_CURRENT_USER, kShellFolders, QString::fromLatin1(v)); };
    auto common = [](const char *v) { return readString(HKEY_LOCAL_MACHINE, kShellFolders, QString::fromLatin1(v)); };
    switch (view) {
    case StartMenu:
        root = user("Start Menu");
        alt = common("Common Start Menu");
        return view;
    case Desktop:
        root = user("Desktop");
        alt = common("Common Desktop");
        return view;
    case QuickLaunch: {
        root = user("AppData") + kQuickLaunch;
        const QString c = common("Common AppData");
        alt = c.isEmpty() ? QString() : c + kQuickLaunch;
        return view;
    }
    default:
        root = appList;
        alt.clear();
        return Applications;
    }
}

QList<AppCache::Item> AppCache::listFolder(const QString &path, const QString &alt, bool appList, NameTable &table)
{
    cQuenta &q = cQuenta::instance();
    QList<Item> folders, files;
    table.clear();
    ShellNames::nnReadTable(q.PathAndSlash(path) + QStringLiteral("Newname.dat"), table, 0);
    if (!alt.isEmpty())
        ShellNames::nnReadTable(q.PathAndSlash(alt) + QStringLiteral("Newname.dat"), table, 1);
    auto add = [&](const QString &folder, bool twin) {
        if (!isDir(folder))
            return;
        const QFileInfoList entries =
            QDir(native(folder)).entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
        for (const QFileInfo &e : entries) {
            const QString name = WinPath::nameFromNative(e.fileName());
            if (leftOut(e) || name.compare(QStringLiteral("Newname.dat"), Qt::CaseInsensitive) == 0)
                continue;
            Item it;
            it.twin = twin;
            it.diskName = name;
            const qint32 pathNumber = twin ? 1 : 0;
            QString shown, shownExt;
            qint32 index = 0;
            if (e.isDir()) {
                // A folder of both sides shows once, as the first side's.
                if (twin && isDir(q.PathAndSlash(path) + name))
                    continue;
                it.icon = QStringLiteral("CloseFold");
                it.text = name;
                if (ShellNames::nnFindNewNameIn(table, name, QString(), pathNumber, 1, shown, shownExt, index)) {
                    it.text = shown;
                    it.record = index;
                }
                folders << it;
            } else {
                it.text = q.file_name(name);
                it.extension = q.Ext_file(name);
                if (ShellNames::nnFindNewNameIn(table, it.text, it.extension, pathNumber, 0, shown, shownExt, index)) {
                    it.text = shown;
                    it.extension = shownExt.isEmpty() ? QStringLiteral(" ?файл без расширения") : shownExt;
                    it.record = index;
                }
                files << it;
            }
        }
    };
    add(path, false);
    if (!alt.isEmpty())
        add(alt, true);
    // By the names on disk, before the display names: by name; the application list then keeps
    // that order within each extension, the items without one (folders among them) first.
    QList<Item> listed = folders + files;
    const auto diskTitle = [&q](const Item &it) { return it.isFolder() ? it.diskName : q.file_name(it.diskName); };
    const auto diskExtension = [&q](const Item &it) { return it.isFolder() ? QString() : q.Ext_file(it.diskName); };
    std::stable_sort(listed.begin(), listed.end(), [&](const Item &a, const Item &b) {
        return diskTitle(a).compare(diskTitle(b), Qt::CaseInsensitive) < 0;
    });
    if (appList)
        std::stable_sort(listed.begin(), listed.end(), [&](const Item &a, const Item &b) {
            return diskExtension(a).compare(diskExtension(b), Qt::CaseInsensitive) < 0;
        });
    QList<Item> out;
    if (appList && path.compare(m_root, Qt::CaseInsensitive) != 0) {
        Item root, up;
        root.text = QStringLiteral(".");
        root.icon = QStringLiteral("Root");
        up.text = QStringLiteral("..");
        up.icon = QStringLiteral("DirUp");
        out << root << up;
    }
    return out + listed;
}

void AppCache::listCache()
{
    m_cacheItems = listFolder(m_cache, QString(), false, m_cacheNames);
}

void AppCache::listApps()
{
    m_appItems = listFolder(m_cur, m_alt, true, m_appNames);
}

bool AppCache::open(int index)
{
    if (index < 0 || index >= m_appItems.size())
        return false;
    cQuenta &q = cQuenta::instance();
    const Item it = m_appItems[index];
    if (it.icon == QLatin1String("Root")) {
        openRoot();
    } else if (it.icon == QLatin1String("DirUp")) {
        openUp();
    } else if (it.isFolder()) {
        // Both sides go down by the same name, whether or not the folder is on both.
        m_cur = q.PathAndSlash(m_cur) + it.diskName;
        if (!m_alt.isEmpty())
            m_alt = q.PathAndSlash(m_alt) + it.diskName;
        listApps();
        m_pick = {QStringLiteral("DirUp"), QStringLiteral("..")};
    } else {
        return false;
    }
    return true;
}

namespace {

QString parentOf(const QString &path)
{
    const int slash = path.lastIndexOf(QLatin1Char('\\'));
    return slash > 0 ? path.left(slash) : path;
}

// The other side cut back to the folder of that name: up to the end of its last occurrence,
// or to its parent when the name is not in it.
QString cutBack(const QString &other, const QString &name)
{
    const int at = other.lastIndexOf(name, -1, Qt::CaseInsensitive);
    return at < 0 || name.isEmpty() ? parentOf(other) : other.left(at + name.size());
}

} // namespace

void AppCache::openUp()
{
    // The side that exists goes to its parent; the other follows. Back at the top both sides
    // are the view's own folders again (their names need not match).
    QString left;
    qint32 pathNumber = 0;
    auto atTop = [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
    if (isDir(m_cur) || m_alt.isEmpty()) {
        left = lastComponent(m_cur);
        m_cur = atTop(m_cur, m_root) ? m_root : parentOf(m_cur);
        if (!m_alt.isEmpty())
            m_alt = atTop(m_cur, m_root) ? m_twinRoot : cutBack(m_alt, lastComponent(m_cur));
    } else {
        left = lastComponent(m_alt);
        pathNumber = 1;
        m_alt = atTop(m_alt, m_twinRoot) ? m_twinRoot : parentOf(m_alt);
        m_cur = atTop(m_alt, m_twinRoot) ? m_root : cutBack(m_cur, lastComponent(m_alt));
    }
    listApps();
    QString shown = left, shownExt;
    qint32 record = 0;
    ShellNames::nnFindNewNameIn(m_appNames, left, QString(), pathNumber, 1, shown, shownExt, record);
    m_pick = {QStringLiteral("CloseFold"), shown};
}

void AppCache::openRoot()
{
    // The first folder below the top on the way down is selected again.
    const QString root = cQuenta::instance().PathAndSlash(m_root);
    const QString cur = cQuenta::instance().PathAndSlash(m_cur);
    QString first;
    if (cur.startsWith(root, Qt::CaseInsensitive) && cur.size() > root.size())
        first = cur.mid(root.size()).section(QLatin1Char('\\'), 0, 0);
    m_cur = m_root;
    if (!m_alt.isEmpty())
        m_alt = m_twinRoot;
    listApps();
    QString shown = first, shownExt;
    qint32 record = 0;
    if (!first.isEmpty())
        ShellNames::nnFindNewNameIn(m_appNames, first, QString(), 0, 1, shown, shownExt, record);
    m_pick = {QStringLiteral("CloseFold"), shown};
}

QString AppCache::workingFolder(int *pathNumber) const
{
    // The list's own folder, or its twin when the own folder is missing.
    const bool own = isDir(m_cur) || m_alt.isEmpty() || !isDir(m_alt);
    if (pathNumber)
        *pathNumber = own ? 0 : 1;
    return own ? m_cur : m_alt;
}

QString AppCache::itemFolder(const Item &item, bool inCache) const
{
    if (inCache)
        return m_cache;
    return item.twin ? m_alt : m_cur;
}

void AppCache::ensureCache()
{
    if (m_cache.isEmpty() || present(m_cache))
        return;
    QDir().mkpath(native(m_cache));
    Files::setNativeAttributes(native(m_cache), Files::vbHidden);
}

int AppCache::copyToCache(const QList<int> &selected)
{
    cQuenta &q = cQuenta::instance();
    int copied = 0;
    for (int i : selected) {
        if (i < 0 || i >= m_appItems.size())
            continue;
        const Item &it = m_appItems[i];
        if (it.isFolder() || it.isNavigation())
            continue;
        ensureCache();
        const QString source = q.PathAndSlash(itemFolder(it, false)) + it.diskName;
        if (!placeCopy(source, q.PathAndSlash(m_cache) + it.diskName))
            continue;
        ++copied;
        if (it.record > 0) {
            const NameRecord &r = m_appNames[it.record - 1];
            QString shown, shownExt;
            qint32 index = 0;
            if (ShellNames::nnFindNewNameIn(m_cacheNames, r.WinName, r.WinExtension, 0, r.IconType, shown, shownExt, index)) {
                m_cacheNames[index - 1].NewName = r.NewName;
                m_cacheNames[index - 1].NewExtension = r.NewExtension;
            } else {
                ShellNames::nnAddItemTo(m_cacheNames, r.WinName, r.WinExtension, r.NewName, r.NewExtension, r.IconType, 0);
            }
        }
    }
    if (present(m_cache))
        ShellNames::nnSaveTable(m_cacheNames, 0, m_cache);
    listCache();
    return copied;
}

int AppCache::copyToApps(const QList<int> &selected)
{
    cQuenta &q = cQuenta::instance();
    int pathNumber = 0;
    const QString target = workingFolder(&pathNumber);
    int copied = 0;
    for (int i : selected) {
        if (i < 0 || i >= m_cacheItems.size())
            continue;
        const Item &it = m_cacheItems[i];
        if (!placeCopy(q.PathAndSlash(m_cache) + it.diskName, q.PathAndSlash(target) + it.diskName))
            continue;
        ++copied;
        if (it.record > 0) {
            const NameRecord &r = m_cacheNames[it.record - 1];
            QString shown, shownExt;
            qint32 index = 0;
            if (ShellNames::nnFindNewNameIn(m_appNames, r.WinName, r.WinExtension, pathNumber, r.IconType, shown, shownExt, index)) {
                m_appNames[index - 1].NewName = r.NewName;
                m_appNames[index - 1].NewExtension = r.NewExtension;
            } else {
                ShellNames::nnAddItemTo(m_appNames, r.WinName, r.WinExtension, r.NewName, r.NewExtension, r.IconType, pathNumber);
            }
        }
    }
    ShellNames::nnSaveTable(m_appNames, pathNumber, target);
    listApps();
    return copied;
}

bool AppCache::addProgram(bool toCache)
{
    cQuenta &q = cQuenta::instance();
    Boxes::FileDialogRequest r;
    r.initDir = Registry::readString(Registry::HKEY_CURRENT_USER, kShellFolders, QStringLiteral("Programs"));
    r.filter = QStringLiteral("Программы (*.exe;*.com ;*.bat;*.desktop)|*.exe;*.com;*.bat;*.desktop");
    r.title = QStringLiteral("Выбор Приложения");
    const Boxes::FileDialogAnswer a = Boxes::FileDialog(r);
    if (a.cancelled || a.fileName.isEmpty())
        return false;
    const QString name = q.file_name(lastComponent(a.fileName));
    if (toCache)
        ensureCache();
    const QString folder = toCache ? m_cache : m_cur;
    // A shortcut of that name is replaced.
    const PanelShortcut::Written w = PanelShortcut::writeLink(q.PathAndSlash(folder) + name + QStringLiteral(".lnk"),
                                                              a.fileName, QString(), a.fileName, 0, name, true);
    if (w == PanelShortcut::Written::Failed)
        Boxes::MsgBox(QStringLiteral("При создании ярлыка произошла ошибка"), Boxes::vbCritical);
    if (toCache)
        listCache();
    else
        listApps();
    if (w == PanelShortcut::Written::Done)
        m_pick = {QString(), name};
    return w == PanelShortcut::Written::Done;
}

bool AppCache::rename(bool inCache, int index)
{
    cQuenta &q = cQuenta::instance();
    QList<Item> &items = inCache ? m_cacheItems : m_appItems;
    NameTable &table = inCache ? m_cacheNames : m_appNames;
    if (index < 0 || index >= items.size() || items[index].isNavigation())
        return false;
    const Item it = items[index];
    int pathNumber = 0;
    const QString folder = inCache ? m_cache : workingFolder(&pathNumber);
    const QString answer = Boxes::InputBox(QStringLiteral("Введите новое имя ярлыка"),
                                           QStringLiteral("Корректировка имени ярлыка "), it.text);
    const QString disk = PanelShortcut::safeName(answer);
    if (disk.isEmpty())
        return false;
    const QString ext = it.isFolder() ? QString() : q.Ext_file(it.diskName);
    const QString newDisk = disk + (ext.isEmpty() ? QString() : QLatin1Char('.') + ext);
    const QString from = q.PathAndSlash(folder) + it.diskName, to = q.PathAndSlash(folder) + newDisk;
    if (newDisk.compare(it.diskName, Qt::CaseInsensitive) != 0 && present(to)) {
        Boxes::MsgBox(QStringLiteral("Папка или файл с таким именем уже существует!"), Boxes::vbExclamation);
        return false;
    }
    if (newDisk != it.diskName && !QFile::rename(native(from), native(to))) {
        Boxes::MsgBox(QStringLiteral("Не удалось переименовать ") + from, Boxes::vbExclamation);
        return false;
    }
    const qint32 kind = it.isFolder() ? 1 : 0;
    const QString stem = it.isFolder() ? newDisk : disk;
    if (disk != answer) {
        if (it.record > 0) {
            table[it.record - 1].WinName = stem;
            table[it.record - 1].NewName = answer;
        } else {
            ShellNames::nnAddItemTo(table, stem, ext, answer, ext, kind, pathNumber);
        }
    } else if (it.record > 0) {
        table[it.record - 1].Skipped = true;
    }
    ShellNames::nnSaveTable(table, pathNumber, folder);
    if (inCache)
        listCache();
    else
        listApps();
    m_pick = {it.isFolder() ? QStringLiteral("CloseFold") : QString(), answer};
    return true;
}

bool AppCache::makeFolder()
{
    cQuenta &q = cQuenta::instance();
    const QString answer = Boxes::InputBox(QStringLiteral("Введите имя новой папки"), QStringLiteral("Создание папки"));
    const QString disk = PanelShortcut::safeName(answer);
    if (disk.isEmpty())
        return false;
    int pathNumber = 0;
    const QString folder = workingFolder(&pathNumber);
    const QString path = q.PathAndSlash(folder) + disk;
    if (present(path)) {
        Boxes::MsgBox(QStringLiteral("Папка или файл с таким именем уже существует!"), Boxes::vbExclamation);
        return false;
    }
    if (!QDir().mkpath(native(path)))
        return false;
    if (disk != answer) {
        ShellNames::nnAddItemTo(m_appNames, disk, QString(), answer, QString(), 1, pathNumber);
        ShellNames::nnSaveTable(m_appNames, pathNumber, folder);
    }
    listApps();
    m_pick = {QStringLiteral("CloseFold"), answer};
    return true;
}

int AppCache::remove(bool inCache, const QList<int> &selected)
{
    cQuenta &q = cQuenta::instance();
    QList<Item> &items = inCache ? m_cacheItems : m_appItems;
    NameTable &table = inCache ? m_cacheNames : m_appNames;
    int removed = 0;
    bool ownTouched = false, twinTouched = false;
    for (int i : selected) {
        if (i < 0 || i >= items.size() || items[i].isNavigation())
            continue;
        const Item &it = items[i];
        const QString path = q.PathAndSlash(itemFolder(it, inCache)) + it.diskName;
        const QString file = native(path);
        // For good: a folder with its whole content, a file by its name on disk.
        if (inCache && !it.isFolder())
            Files::setNativeAttributes(file, Files::vbNormal);
        const QFileInfo fi(file);
        const bool removedNow = fi.isDir() && !fi.isSymLink() ? QDir(file).removeRecursively() : QFile::remove(file);
        const bool gone = removedNow || !present(path);
        if (!gone) {
            Boxes::MsgBox(QStringLiteral("Не удалось удалить ") + path, Boxes::vbExclamation);
            continue;
        }
        ++removed;
        (it.twin ? twinTouched : ownTouched) = true;
        if (it.record > 0)
            table[it.record - 1].Skipped = true;
    }
    if (inCache) {
        if (removed > 0)
            ShellNames::nnSaveTable(table, 0, m_cache);
        listCache();
    } else {
        if (ownTouched)
            ShellNames::nnSaveTable(table, 0, m_cur);
        if (twinTouched)
            ShellNames::nnSaveTable(table, 1, m_alt);
        listApps();
    }
    return removed;
}

} // namespace NewProject
