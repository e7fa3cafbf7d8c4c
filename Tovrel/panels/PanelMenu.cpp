/*
 * Decides what the panels' context menu shows and enables, which picture goes with a menu entry or
 * button, and which paths a user command receives. The entries and pictures come from constant
 * tables; the states are worked out from the click or focus handed in, so no call depends on an
 * earlier one. contextStates answers visibility and enabledStates answers enabling, each as a map
 * from entry key to flag that is to be applied to the entries of contextItems. userCommandNumber
 * turns a menu key into a command number, and userCommandObjects turns the selected rows into that
 * command's arguments.
 */
#include "Tovrel/panels/PanelMenu.h"

#include "Quenta/QuentaSettings.h"

#include <array>
#include <utility>

namespace PanelMenu {

namespace {

// In menu order. The third text is the key of the entry a row hangs under (here the view submenu),
// empty for the top level; the fourth is a picture key or empty. A caption of "-" is a separator.
// Only line_vk1 and lineNav2 among the separators have a key, because contextStates shows and
// hides them by it; the others cannot be addressed.
constexpr Item kItems[] = {
    {"mnuPopNavigate", "Навигация", "", "Next"},
    {"mnuPopOpen", "Открыть/Запустить", "", ""},
    {"mnuPopOpenInWebBrowser", "Открыть в окне WEB     ALT+Enter", "", ""},
    {"mnuPopRefresh", "Обновить", "", "Refresh"},
    {"", "-", "", ""},
    {"mnuPopCopy", "Копировать в буфер     Ctrl+C", "", "Copy"},
    {"mnuPopPaste", "Вставить из буфера      Ctrl+V", "", "Paste"},
    {"mnuPopRemove", "Переместить в проект ...", "", ""},
    {"mnuPopDel", "Отправить в Корзину", "", "Trush_full"},
    {"mnuPopRename", "Переименовать", "", ""},
    {"", "-", "", ""},
    {"mnuPopProp", "Свойства", "", "Properties"},
    {"mnuPopAboutSelPrj", "О Проекте", "", "Info2"},
    {"", "-", "", ""},
    {"mnuPopArc", "Отправить в Архив", "", "Archive"},
    {"mnuPopRez", "Резервное копирование", "", ""},
    {"mnuPopCopyCacheApp", "Добавить в Список Правой панели", "", ""},
    {"mnuPopCreateLink", "Создать проект-ссылку", "", ""},
    {"line_vk1", "-", "", ""},
    {"mnuPopView", "Вид", "", ""},
    {"mnuPopViewLarge", "Большие значки", "mnuPopView", ""},
    {"mnuPopViewSmall", "Малые значки", "mnuPopView", ""},
    {"mnuPopViewList", "Список", "mnuPopView", ""},
    {"mnuPopViewList2", "Список 2", "mnuPopView", ""},
    {"mnuPopViewTable", "Таблица", "mnuPopView", ""},
    {"mnuPopViewTable2", "Таблица 2", "mnuPopView", ""},
    {"", "-", "mnuPopView", ""},
    {"mnuPopViewArrLeft", "Выравнивание по левому краю", "mnuPopView", ""},
    {"mnuPopViewArrTop", "Выравнивание по верхнему краю", "mnuPopView", ""},
    {"", "-", "mnuPopView", ""},
    {"mnuPopViewTransp", "Прозрачные подписи под значками", "mnuPopView", ""},
    {"mnuPopViewOpague", "Непрозрачные подписи под значками", "mnuPopView", ""},
    {"", "-", "mnuPopView", ""},
    {"mnuPopViewGridlines", "Сетка в режиме таблицы", "mnuPopView", ""},
    {"mnuPopFoldView", "Настроить вид папки...", "", ""},
    {"lineNav2", "-", "", ""},
    {"mnuPopNavigate2", "Навигация", "", "Next"},
};

using Pair = std::pair<const char *, const char *>;

// Menu entry to picture key. Several entries may share a picture, but an entry should stand here
// once, since lookUp stops at the first match. The row of mnuHTMLOffline serves picturedMenus,
// which lists the keys; menuPicture answers for that entry before it reads the table.
constexpr Pair kMenuPictures[] = {
    {"Up", "Up"},
    {"Projects", "Home"},
    {"mnuViewFold", "PTree"},
    {"mnuProjDel", "Trush_full"},
    {"mnuProjSendRepostry", "Archive"},
    {"mnuProjRefresh", "Refresh"},
    {"mnuProjNewSample", "New2"},
    {"mnuProjNewFolder", "NewFolder"},
    {"mnuProjNewWork", "CloseWorkFoldRed"},
    {"mnuProjNewFTPWork", "FTP_CloseFold"},
    {"mnuProjNewRelative", "Relative"},
    {"mnuProjNewPackage", "Package"},
    {"mnuViewSrv", "Srv"},
    {"mnuHTMLPrj", "Prj"},
    {"mnuLeftPath1", "CloseWorkGreen"},
    {"mnuLeftWeb", "IE"},
    {"mnuLeftWebArc", "WebArc"},
    {"mnuURL", "InputURL"},
    {"mnuHTMLBack", "Back"},
    {"mnuHTMLForward", "Forward"},
    {"mnuHTMLOffline", "Connect"},
    {"mnuLeftMkDir", "NewFolder"},
    {"mnuLeftDelRecycled", "Trush_full"},
    {"mnuLeftDel", "Kill"},
    {"mnuLeftCreateLinkInRight", "lnk"},
    {"mnuLeftAddCurWork", "AddWork"},
    {"mnuViewDeskTop", "Desktop"},
    {"mnuViewStart", "Start"},
    {"mnuViewMyDoc", "MyDoc"},
    {"mnuViewInstr", "Toolbar"},
    {"mnuLeftArcRarInRight", "rar"},
    {"mnuLeftArcRarInLeft", "rar"},
    {"mnuRightArcRarInRight", "rar"},
    {"mnuRightArcRarInLeft", "rar"},
    {"mnuLeftArcZipInRight", "zip"},
    {"mnuLeftArcZipInLeft", "zip"},
    {"mnuRightArcZipInRight", "zip"},
    {"mnuRightArcZipInLeft", "zip"},
    {"mnuLeftArcArjInRight", "arj"},
    {"mnuLeftArcArjInLeft", "arj"},
    {"mnuRightArcArjInRight", "arj"},
    {"mnuRightArcArjInLeft", "arj"},
    {"mnuLeftArcCabInRight", "cab"},
    {"mnuLeftArcCabInLeft", "cab"},
    {"mnuRightArcCabInRight", "cab"},
    {"mnuRightArcCabInLeft", "cab"},
    {"mnuViewAppList", "AppList"},
    {"mnuRightStart", "Start"},
    {"mnuRightDesktop", "Desktop"},
    {"mnuRightQuickLaunch", "QuickLaunch"},
    {"mnuRightMyDoc", "MyDoc"},
    {"mnuRightWebArc", "WebArc"},
    {"mnuRightMkDir", "NewFolder"},
    {"mnuRightDelRecycled", "Trush_full"},
    {"mnuRightDelete", "Kill"},
    {"mnuRightCreateLinkInLeft", "lnk"},
    {"mnuRighAddCurWork", "AddWork"},
    {"mnuAppAdd", "lnk"},
    {"mnuSrvRun", "Run"},
    {"mnuSrvFind", "Find"},
    {"mnuSrvFindLocal", "FindLocal"},
    {"mnuSrvCompDir", "Compare"},
    {"mnuSrvAddrBook", "Lomdex"},
    {"mnuSrvAddrBookPersons", "User"},
    {"mnuSrvAddrBookOrg", "Org"},
    {"mnuSrvAddrBookAddr", "Addr"},
    {"mnuSrvRecycle", "Recycle"},
    {"mnuSrvSubprj", "Plan"},
    {"mnuSrvDirinfo", "Info2"},
    {"mnuProperties", "Instr"},
    {"mnuUserProp", "Instr"},
    {"mnuHelpTopics", "Help"},
    {"mnuHelpShortcut", "keyboard"},
    {"mnuHelpAbout", "Info"},
    {"mnuHelpHomepage", "IE"},
    {"mnuHelpLetter", "Outbox"},
};

// Button key to picture key. Two keys are Cyrillic, which is why lookUp and keysOf decode the
// table as UTF-8.
constexpr Pair kButtonPictures[] = {
    {"New", "New2"},
    {"AddCurDirToWorkLst", "AddWork"},
    {"New_folder", "NewFolder"},
    {"AddApp", "Browse"},
    {"Delete", "Kill"},
    {"Rename", "Rename"},
    {"Up", "Up"},
    {"Projects", "Home"},
    {"Archives", "Archive"},
    {"Desktop", "Desktop"},
    {"Start", "Start"},
    {"Projects_Navigate", "PrjNav"},
    {"Archives_Navigate", "ArchiveNav"},
    {"HTML_PRJ", "Prj"},
    {"Path1Visible", "CloseWorkGreen"},
    {"WebVisible", "IE"},
    {"Work", "CloseWorkFoldRed"},
    {"File", "OpenFile"},
    {"URL", "InputURL"},
    {"Offline", "Connect"},
    {"Dial-Up", "Dial-Up"},
    {"Назад", "Back"},
    {"Вперёд", "Forward"},
    {"Refresh", "Refresh"},
    {"Service", "Srv"},
    {"Folders", "PTree"},
    {"App", "AppList"},
    {"Properties", "Instr"},
    {"Help", "Help"},
    {"Exit", "Exit1"},
};

// Linear search, exact and case-sensitive; an unknown key gives an empty text, which callers must
// take as "no picture". The table's length is deduced from the array, so rows can be added without
// touching a count.
template <size_t N>
QString lookUp(const Pair (&table)[N], const QString &key)
{
    for (const Pair &p : table)
        if (key == QString::fromUtf8(p.first))
            return QString::fromUtf8(p.second);
    return {};
}

template <size_t N>
QStringList keysOf(const Pair (&table)[N])
{
    QStringList out;
    for (const Pair &p : table)
        out << QString::fromUtf8(p.first);
    return out;
}

// Reads the literal as Latin-1, so it suits the ASCII kinds and keys used below; a Cyrillic
// literal would never match and has to be compared through UTF-8 as in lookUp.
bool is(const QString &s, const char *what)
{
    return s == QLatin1String(what);
}

} // namespace

std::span<const Item> contextItems()
{
    return kItems;
}

// The eleven keys contextStates decides on. Every path through it sets all eleven, so a state left
// by the previous click cannot linger; a key added to one place belongs in the other, and in each
// branch.
const QStringList &clickKeys()
{
    static const QStringList keys{
        QStringLiteral("mnuPopArc"),      QStringLiteral("mnuPopCopy"),      QStringLiteral("mnuPopCopyCacheApp"),
        QStringLiteral("mnuPopDel"),      QStringLiteral("mnuPopOpen"),      QStringLiteral("mnuPopRez"),
        QStringLiteral("mnuPopRename"),   QStringLiteral("line_vk1"),        QStringLiteral("mnuPopNavigate"),
        QStringLiteral("mnuPopNavigate2"), QStringLiteral("lineNav2")};
    return keys;
}

// Two independent decisions: the object entries follow emptySpace and the panel, the navigation
// entries follow the clicked item alone. cacheCaption is filled only where mnuPopCopyCacheApp is
// shown and otherwise keeps its default.
States contextStates(const Click &click)
{
    States s;
    auto set = [&s](std::initializer_list<const char *> keys, bool on) {
        for (const char *k : keys)
            s.visible.insert(QString::fromLatin1(k), on);
    };
    const bool objects = !click.emptySpace;
    if (!objects) {
        set({"mnuPopArc", "mnuPopCopy", "mnuPopCopyCacheApp", "mnuPopDel", "mnuPopOpen", "mnuPopRez", "mnuPopRename",
             "line_vk1"},
            false);
    } else {
        if (click.panel == 3) {
            set({"mnuPopCopyCacheApp", "mnuPopArc", "mnuPopRez"}, true);
            s.cacheCaption = QStringLiteral("Добавить в Список Правой панели");
        } else if (click.panel == 2 || click.panel == 4) {
            // Panels 2 and 4 offer the cache entry for anything but a plain folder. The test reads
            // selectedKind, not the kind used for navigation below, and CloseFoldHidden does not
            // count as a folder here.
            const bool folder = is(click.selectedKind, "CloseFold");
            set({"mnuPopCopyCacheApp"}, !folder);
            if (!folder)
                s.cacheCaption = QStringLiteral("Добавить в Кэш");
            set({"mnuPopArc", "mnuPopRez"}, false);
        } else {
            set({"mnuPopCopyCacheApp"}, false);
            set({"mnuPopArc", "mnuPopRez"}, true);
        }
        set({"mnuPopCopy", "mnuPopDel", "mnuPopOpen", "mnuPopRename", "line_vk1"}, true);
    }
    // Navigation needs something one can enter: a folder, hidden or not, a work folder, or a
    // shortcut to a folder. For the first three the kind is non-empty anyway, so the emptiness
    // test below matters only for folderShortcut.
    const bool place = is(click.kind, "CloseFold") || is(click.kind, "CloseFoldHidden") || is(click.kind, "Work") ||
                       click.folderShortcut;
    // The "." and ".." rows may carry a folder kind but are ruled out by their text. Example: a
    // CloseFold row named "Docs" in panel 1 shows the three navigation keys; the same row in panel
    // 3, or one named ".." in panel 1, hides them.
    const bool dots = is(click.text, ".") || is(click.text, "..");
    set({"mnuPopNavigate2", "mnuPopNavigate", "lineNav2"}, !click.kind.isEmpty() && place && !dots && click.panel == 1);
    return s;
}

// The map holds only the keys a rule has touched: with no focused row and no click on empty space
// it comes back empty, and a missing key means that no decision was made, not that the entry is
// disabled. The archive caption and the backup flag are set in every case.
Enabled enabledStates(const Focus &f)
{
    Enabled e;
    auto set = [&e](std::initializer_list<const char *> keys, bool on) {
        for (const char *k : keys)
            e.enabled.insert(QString::fromLatin1(k), on);
    };
    if (f.hasRows && !f.focusedKind.isEmpty()) {
        // These rows lead to another place and are not objects of the folder, so copying,
        // archiving, properties, renaming and moving are switched off for them. For other rows
        // archiving still depends on the panel: on in 1 and 3, off elsewhere.
        if (is(f.focusedKind, "DirUp") || is(f.focusedKind, "Root") || is(f.focusedKind, "PTree")) {
            set({"mnuPopCopy", "mnuPopArc", "mnuPopProp", "mnuPopRename", "mnuPopRemove"}, false);
        } else {
            set({"mnuPopCopy", "mnuPopDel", "mnuPopProp", "mnuPopRename", "mnuPopRemove"}, true);
            set({"mnuPopArc"}, f.panel == 1 || f.panel == 3);
        }
    }
    // Has to come after the row rules, as insert replaces the earlier value: with the focus on a
    // Root row and a click on empty space, mnuPopProp is first set to false and ends as true.
    if (f.emptySpace)
        set({"mnuPopProp"}, true);
    // Without a current project the direction is unknown, so the caption names both. With one, the
    // root decides between sending to the archive and restoring from it.
    if (!f.currentProject)
        e.archiveCaption = QStringLiteral("Отправить в Архив/Восстановить из Архива");
    else
        e.archiveCaption = f.rootIsArchive ? QStringLiteral("Восстановить из Архива") : QStringLiteral("Отправить в Архив");
    // Off only for a current project that already lies in the archive; without a current project
    // it stays on whatever rootIsArchive says.
    e.backup = !(f.currentProject && f.rootIsArchive);
    return e;
}

const QStringList &pictureKeys()
{
    // One text split at single spaces. Each piece of the literal but the last must end in a space,
    // or the names on either side of the break fuse into one; a doubled space would yield an empty
    // key.
    static const QStringList keys = QStringLiteral(
                                        "Trush_full Kill OpenFile Properties Up NewFolder Help Help2 Exit1 Home New2 AppList "
                                        "Srv Instr Archive ArchiveNav PrjNav Desktop Start Kill2 Back Forward Connect "
                                        "Disconnect Prj GoUp GoDown Rename Browse SrtUp SrtDown CloseWorkFoldRed "
                                        "OpenWorkFoldRed AddWork Refresh CloseWorkGreen lnk Relative Plan Package Find "
                                        "FindLocal Compare Dial-Up WebArc keyboard InputURL IE MyDoc FTP_CloseFold PTree "
                                        "QuickLaunch Lomdex Run Info Info2 cab zip rar arj Next Toolbar User Org Addr "
                                        "Outbox Disk CDROMDRV FloppyDRV OpenFold Shutdown ChangeUser Sleep Email Copy "
                                        "Paste Recycle")
                                        .split(QLatin1Char(' '));
    return keys;
}

// The offline entry is the one whose picture depends on state, so it is answered before the table,
// whose fixed row would give "Connect" even when offline.
QString menuPicture(const QString &entry, bool offline)
{
    if (is(entry, "mnuHTMLOffline"))
        return offline ? QStringLiteral("Disconnect") : QStringLiteral("Connect");
    return lookUp(kMenuPictures, entry);
}

QStringList picturedMenus()
{
    return keysOf(kMenuPictures);
}

QString buttonPicture(const QString &button)
{
    return lookUp(kButtonPictures, button);
}

QStringList picturedButtons()
{
    return keysOf(kButtonPictures);
}

// A filter button's own key serves as its picture key, with ShowHidden as the single exception, so
// unlike buttonPicture an unknown key comes back unchanged rather than empty.
QString filterButtonPicture(const QString &button)
{
    return is(button, "ShowHidden") ? QStringLiteral("hidden") : button;
}

// For "mnuPopUserCommand(3)" the prefix takes the opening bracket with it and iniNumber gets "3)",
// so the parser has to cope with the closing bracket. A key with neither prefix gives 0.
int userCommandNumber(const QString &key)
{
    for (const QLatin1String prefix : {QLatin1String("mnuPopUserCommand("), QLatin1String("mnuUserCom(")})
        if (key.startsWith(prefix))
            return QuentaSettings::iniNumber(key.mid(prefix.size()));
    return 0;
}

// No value and an empty list differ: nullopt means that a selected row lies inside an archive and
// the whole request is refused, dropping paths already gathered, while an empty list means that no
// row had a path to give. Paths keep the order of the rows.
std::optional<QStringList> userCommandObjects(const QList<Selected> &rows, const QString &folder,
                                              const QStringList &altFolders, bool archive,
                                              const QString &projectsRoot, const QString &archiveRoot)
{
    auto join = [](const QString &base, const QString &name) {
        if (base.isEmpty())
            return name;
        return base.endsWith(QLatin1Char('\\')) ? base + name : base + QLatin1Char('\\') + name;
    };
    QStringList out;
    for (const Selected &r : rows) {
        // alt counts from 1: with three altFolders, alt 2 takes index 1. Zero, a negative number
        // or one beyond the list falls back to folder, so at() stays in range.
        const QString base = r.alt > 0 && r.alt <= altFolders.size() ? altFolders.at(r.alt - 1) : folder;
        const QString &k = r.kind;
        if (is(k, "CloseFold") || is(k, "CloseFoldHidden")) {
            // Only rows whose path would be built from base are refused in an archive; the two
            // roots and work folders have paths of their own and are still passed.
            if (archive)
                return std::nullopt;
            out << join(base, r.diskName);
        } else if (is(k, "Prj")) {
            out << projectsRoot;
        } else if (is(k, "ArcPrj")) {
            out << archiveRoot;
        } else if (is(k, "Work")) {
            if (!r.workPath.isEmpty())
                out << r.workPath;
        } else if (is(k, "DirUp") || is(k, "Root") || is(k, "Relative") || is(k, "Package") || is(k, "Pack") ||
                   is(k, "Inbox") || is(k, "Outbox") || is(k, "Sent") || is(k, "Rough copies") || is(k, "Plans")) {
            // Navigation rows, mail rows and the other kinds named here give no path and are
            // passed over without refusing the rest, even in an archive.
            continue;
        } else {
            // Members of an archive would first have to be extracted; none is passed.
            if (archive)
                return std::nullopt;
            // An FTP folder row always takes the extension url, whatever diskExtension holds:
            // diskName "Site" becomes Site.url. For other files an empty extension adds no dot, so
            // "README" stays as it is.
            const QString ext = is(k, "FTP_CloseFold") ? QStringLiteral("url") : r.diskExtension;
            out << join(base, ext.isEmpty() ? r.diskName : r.diskName + QLatin1Char('.') + ext);
        }
    }
    return out;
}

} // namespace PanelMenu
