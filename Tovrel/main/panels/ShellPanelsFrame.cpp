/*
 * Builds the main window's menus from constant tables and runs the commands that switch its
 * frames, toolbar and caption. CreateMenus makes the picture list first and then the menus that
 * look pictures up in it; a click finds its command by name in MenuCommands or PopMenu2Commands,
 * and entries without a command are hidden before a menu shows. Whether the right frame is seen is
 * settled by View from Chk_work, the Work tick, m_worksCloseOn and View_App, so a command sets
 * these before it calls View. Panel 4 is shared by the application list, the works and the web
 * archive. Picture list indexes and menu positions count from 1, the popups' picture numbers from
 * 0.
 */
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellHistory.h"
#include "Tovrel/panels/PanelSource.h"

// The panels in the window layout, the caption, the main menu, the panel menus, the toolbar's
// pictures and drop-downs, and the panels' part of the shut-down.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopMenu.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Forms/ProgressBar.h"
#include "Quenta/windows/FolderBrowser.h"
#include "Quenta/IconExtract.h"
#include "Quenta/LAN.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Names.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/services/ShellLaunchers.h"
#include "Tovrel/panels/PanelSource.h"
#include "Tovrel/panels/PanelMenu.h"
#include "Tovrel/panels/WorksMenu.h"
#include "Tovrel/panels/PanelWorksMenu.h"
#ifdef TOVREL_HAS_LOMDEX_WINDOWS
#include "Lomdex/cAddressbook.h"
#endif

#include <QAction>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QPainter>

#include <array>

namespace {

// The main menu: name, caption, parent name (empty: the menu bar), shortcut. "-" separates.
struct MenuDef {
    const char *name;
    // May hold a tab and a key text, as in "Выбрать ...\tCtrl+N". Such a key is shown but not set
    // up by buildMenuBar, which reads the shortcut field alone.
    const char *caption;
    const char *parent;
    const char *shortcut;
};
// Rows are made from top to bottom, so a parent has to stand above its children: buildMenuBar
// finds no menu for a name not yet made, and a null parent puts the item on the menu bar.
// mnuSrvAddrBook, for example, comes before mnuSrvAddrBookPersons. The name is also the key of the
// command in MenuCommands, so a renamed row loses its command.
constexpr MenuDef kMenus[] = {
    {"mnuProj", "Проекты", "", ""},
    {"Up", "Перейти в родительский проект", "mnuProj", ""},
    {"Projects", "В корневой проект", "mnuProj", ""},
    {"mnuViewFold", "Открыть Составной проект...", "mnuProj", "Ctrl+F6"},
    {"line1", "-", "mnuProj", ""},
    {"mnuProjNew", "Новый", "mnuProj", ""},
    {"mnuProjNewSample", "Выбрать ...\tCtrl+N", "mnuProjNew", ""},
    {"mnuProjNewFolder", "Составной", "mnuProjNew", "Shift+F7"},
    {"mnuProjNewWork", "Рабочий каталог", "mnuProjNew", "Shift+F9"},
    {"mnuProjNewFTPWork", "Удалённый Рабочий каталог", "mnuProjNew", "Ctrl+F9"},
    {"mnuProjNewRelative", "Родственный проект", "mnuProjNew", "Shift+F11"},
    {"mnuProjNewPackage", "Пакет", "mnuProjNew", ""},
    {"mnuProjRename", "Переименовать", "mnuProj", "Shift+F6"},
    // Del shown beside the caption: the key itself is the panels' own (Shift and Alt with it too).
    {"mnuProjDel", "Отправить в Корзину\tDel", "mnuProj", ""},
    {"mnuProjSendRepostry", "Отправить в архив", "mnuProj", ""},
    {"mnuProjRez", "Резервное копирование", "mnuProj", ""},
    {"line14", "-", "mnuProj", ""},
    {"mnuProjRefresh", "Обновить", "mnuProj", ""},
    {"lineC1", "-", "mnuProj", ""},
    {"mnuAppAddtoCash", "Добавить в кэш/ Удалить из кэша Alt+C", "mnuProj", ""},
    {"mnuSrv", "Сервис", "", ""},
    {"mnuSrvRun", "Выполнить...", "mnuSrv", ""},
    {"mnuAppAdd", "Добавить ярлык", "mnuSrv", ""},
    {"mnuSrvSubprj", "План Работы", "mnuSrv", "Ctrl+P"},
    {"mnuSrvDirinfo", "О Проекте", "mnuSrv", "Shift+F1"},
    {"mnuSrvMail", "Почта                                Alt+E", "mnuSrv", ""},
    {"mnuSrvSorvik", "Сорвик", "mnuSrv", ""},
    {"mnuSrvAddrBook", "Адресная книга", "mnuSrv", ""},
    {"mnuSrvAddrBookPersons", "Люди", "mnuSrvAddrBook", ""},
    {"mnuSrvAddrBookOrg", "Организации", "mnuSrvAddrBook", ""},
    {"mnuSrvAddrBookAddr", "Адреса", "mnuSrvAddrBook", ""},
    {"mnuSrvDownloadFile", "Загрузить файл из Интернета", "mnuSrv", "Ctrl+D"},
    {"lineSrv0", "-", "mnuSrv", ""},
    {"mnuSrvFind", "Найти...", "mnuSrv", "Ctrl+F"},
    {"mnuSrvFindLocal", "Быстрый поиск                Alt+F", "mnuSrv", ""},
    {"lineSrv1", "-", "mnuSrv", ""},
    {"mnuSrvHistory", "История                            Alt+H", "mnuSrv", ""},
    {"lineSrv2", "-", "mnuSrv", ""},
    {"mnuSrvFormat", "Форматировать диск ...", "mnuSrv", ""},
    {"lineSrv3", "-", "mnuSrv", ""},
    {"mnuSrvCompDir", "Сравнить папки", "mnuSrv", "Shift+F2"},
    {"mnuSrvInvSel", "Инвертировать выделение", "mnuSrv", ""},
    {"mnuSrvRecycle", "Корзина", "mnuSrv", ""},
    {"lineSrv9", "-", "mnuSrv", ""},
    {"mnuProperties", "Настройка", "mnuSrv", ""},
    {"mnuLeft", "Окно Просмотра", "", ""},
    {"mnuViewDeskTop", "Показать Рабочий стол", "mnuLeft", ""},
    {"mnuViewStart", "Показать Главное меню", "mnuLeft", ""},
    {"mnuViewMyDoc", "Показать \"Мои документы\"", "mnuLeft", ""},
    {"mnuHTMLPrj", "Показать текущий составной проект", "mnuLeft", "Ctrl+F1"},
    {"mnuLeftPath1", "Показать текущую папку", "mnuLeft", "Ctrl+F2"},
    {"mnuLeftWeb", "Показать Окно Web", "mnuLeft", "Ctrl+F3"},
    {"mnuLeftWebArc", "Показать архив Web - сайтов Ctrl+W", "mnuLeft", ""},
    {"mnuLeftIECache", "Показать Кэш Internet Explorer Ctrl+E", "mnuLeft", ""},
    {"mnuURL", "Ввод Адреса", "mnuLeft", "Ctrl+U"},
    {"mnuHTMLShortcut", "Запомнить адрес FTP каталога", "mnuLeft", ""},
    {"mnuHTMLBack", "Назад", "mnuLeft", ""},
    {"mnuHTMLForward", "Вперёд", "mnuLeft", ""},
    {"mnuHTMLOffline", "Автономный/Подключённый режим", "mnuLeft", ""},
    {"mnuHTMLFile", "Открыть файл", "mnuLeft", ""},
    {"mnuLeftOpenFolder", "Открыть папку                          Alt+F1", "mnuLeft", ""},
    {"mnuLeftAddCurWork", "Добавить текущий каталог в список Рабочих", "mnuLeft", ""},
    {"mnuLeftCopyToRight", "Копировать в  Правую панель", "mnuLeft", ""},
    {"mnuLeftCopyToRight2", "Копировать с размножением в  Правую панель F12", "mnuLeft", ""},
    {"mnuLeftMoveToRight", "Переместить в Правую панель", "mnuLeft", ""},
    {"mnuLeftMkDir", "Создать каталог", "mnuLeft", ""},
    {"mnuLeftDelRecycled", "Отправить в Корзину", "mnuLeft", ""},
    {"mnuLeftDel", "Удалить", "mnuLeft", ""},
    {"mnuLeftCreateLinkInRight", "Создать ярлык в Правой Панели       F11", "mnuLeft", ""},
    {"mnuLeftRename", "Переименовать", "mnuLeft", ""},
    {"mnuLeftArc", "Создать файл - архив", "mnuLeft", ""},
    {"mnuLeftArcInLeft", "В Окне Просмотра", "mnuLeftArc", ""},
    {"mnuLeftArcRarInLeft", "*.rar", "mnuLeftArcInLeft", ""},
    {"mnuLeftArcZipInLeft", "*.zip", "mnuLeftArcInLeft", ""},
    {"mnuLeftArcArjInLeft", "*.arj", "mnuLeftArcInLeft", ""},
    {"mnuLeftArcCabInLeft", "*.cab", "mnuLeftArcInLeft", ""},
    {"mnuLeftArcInRight", "В Правой панели", "mnuLeftArc", ""},
    {"mnuLeftArcRarInRight", "*.rar", "mnuLeftArcInRight", ""},
    {"mnuLeftArcZipInRight", "*.zip", "mnuLeftArcInRight", ""},
    {"mnuLeftArcArjInRight", "*.arj", "mnuLeftArcInRight", ""},
    {"mnuLeftArcCabInRight", "*.cab", "mnuLeftArcInRight", ""},
    {"mnuWorks", "Правая", "", ""},
    {"mnuViewAppList", "Список приложений", "mnuWorks", "Ctrl+A"},
    {"mnuWork0", "Рабочие каталоги", "mnuWorks", ""},
    {"line5", "-", "mnuWorks", ""},
    {"mnuWorksClose", "Скрыть Правую панель", "mnuWorks", ""},
    {"mnuWorksEdit", "Редактирование списка Рабочих каталогов", "mnuWorks", ""},
    {"mnuRighAddCurWork", "Добавить текущий каталог в список Рабочих", "mnuWorks", ""},
    {"mnuRightOpenFold", "Открыть папку                           Alt+F2", "mnuWorks", ""},
    {"mnuRightStart", "Главное меню", "mnuWorks", ""},
    {"mnuRightDesktop", "Рабочий стол", "mnuWorks", ""},
    {"mnuRightQuickLaunch", "Быстрый Запуск", "mnuWorks", ""},
    {"mnuRightMyDoc", "Мои документы", "mnuWorks", ""},
    {"mnuRightIECache", "Показать Кэш Internet Explorer Ctrl+E", "mnuWorks", ""},
    {"mnuRightWebArc", "Показать архив Web - сайтов Ctrl+W", "mnuWorks", ""},
    {"mnuRightCopytoLeft", "Копировать в Окно Просмотра", "mnuWorks", ""},
    {"mnuRightCopytoLeft2", "Копировать с размножением в Окно Просмотра F12", "mnuWorks", ""},
    {"mnuRightToCache", "Копировать в Кэш Приложений", "mnuWorks", ""},
    {"mnuRightMoveToLeft", "Переместить в Окно Просмотра", "mnuWorks", ""},
    {"mnuRightMkDir", "Создать каталог", "mnuWorks", ""},
    {"mnuRightDelRecycled", "Отправить в Корзину", "mnuWorks", ""},
    {"mnuRightDelete", "Удалить", "mnuWorks", ""},
    {"mnuRightCreateLinkInLeft", "Создать ярлык в Окне Просмотра      F11", "mnuWorks", ""},
    {"mnuRightRename", "Переименовать", "mnuWorks", ""},
    {"mnuRirhtArc", "Создать файл - архив", "mnuWorks", ""},
    {"mnuRightArcInLeft", "В Окне Просмотра", "mnuRirhtArc", ""},
    {"mnuRightArcRarInLeft", "*.rar", "mnuRightArcInLeft", ""},
    {"mnuRightArcZipInLeft", "*.zip", "mnuRightArcInLeft", ""},
    {"mnuRightArcArjInLeft", "*.arj", "mnuRightArcInLeft", ""},
    {"mnuRightArcCabInLeft", "*.cab", "mnuRightArcInLeft", ""},
    {"mnuRightArcInRight", "В Правой панели", "mnuRirhtArc", ""},
    {"mnuRightArcRarInRight", "*.rar", "mnuRightArcInRight", ""},
    {"mnuRightArcZipInRight", "*.zip", "mnuRightArcInRight", ""},
    {"mnuRightArcArjInRight", "*.arj", "mnuRightArcInRight", ""},
    {"mnuRightArcCabInRight", "*.cab", "mnuRightArcInRight", ""},
    {"mnuUser", "Меню Пользователя", "", ""},
    {"lineu", "-", "mnuUser", ""},
    {"mnuUserProp", "Настройка", "mnuUser", ""},
    {"mnuView", "Вид", "", ""},
    {"mnuViewInstr", "Панель инструментов", "mnuView", ""},
    {"mnuViewPanels", "Панели", "mnuView", ""},
    {"mnuViewSrv", "Сервисная", "mnuViewPanels", "Ctrl+F5"},
    {"mnuViewRight", "Правая", "mnuViewPanels", ""},
    {"mnuViewWork", "Рабочий Каталог", "mnuViewRight", "Ctrl+F4"},
    {"lineView0", "-", "mnuView", ""},
    {"mnuViewLarge", "Большие значки", "mnuView", "Ctrl+G"},
    {"mnuViewSmall", "Малые значки", "mnuView", "Ctrl+M"},
    {"mnuViewList", "Список", "mnuView", "Ctrl+L"},
    {"mnuViewList2", "Список 2               ALT+L", "mnuView", ""},
    {"mnuViewTable", "Таблица", "mnuView", "Ctrl+T"},
    {"mnuViewTable2", "Таблица 2             ALT+T", "mnuView", ""},
    {"lineView1", "-", "mnuView", ""},
    {"mnuViewArrLeft", "Выравнивание по левому краю", "mnuView", ""},
    {"mnuViewArrTop", "Выравнивание по верхнему краю", "mnuView", ""},
    {"lineView2", "-", "mnuView", ""},
    {"mnuViewTransp", "Прозрачные подписи под значками", "mnuView", ""},
    {"mnuViewOpague", "Непрозрачные подписи под значками", "mnuView", ""},
    {"lineView3", "-", "mnuView", ""},
    {"mnuViewGridlines", "Сетка в режиме таблицы", "mnuView", ""},
    {"mnuFoldView", "Настроить вид папки...", "mnuView", ""},
    {"mnuGo", "Переход", "", ""},
    {"mnuGoBack", "Назад", "mnuGo", "Alt+Left"},
    {"mnuGoForward", "Вперёд", "mnuGo", "Alt+Right"},
    {"mnuHelp", "Помощь", "", ""},
    {"mnuHelpTopics", "Основные понятия", "mnuHelp", "F1"},
    {"mnuHelpShortcut", "Клавиатура", "mnuHelp", ""},
    {"lineHelp1", "-", "mnuHelp", ""},
    {"mnuHelpAbout", "О Программе", "mnuHelp", ""},
    {"lineHelp2", "-", "mnuHelp", ""},
    {"mnuHelpHomepage", "Посетить страницу автора", "mnuHelp", ""},
    {"mnuHelpLetter", "Написать письмо автору", "mnuHelp", ""},
    {"mnuExit", "Выход", "", ""},
};

// The freedesktop theme names tried, in order, for each picture of ImageList1 (the keys and
// their order are PanelMenu::pictureKeys()).
struct PictureDef {
    const char *key;
    // A null entry is skipped, so a row may give one, two or three names.
    const char *theme[3];
};
// Menus and buttons find these pictures by key. ToolbarImageIndex raises an error for a key it
// cannot find, so a key dropped here stops the building of a menu that still names it.
constexpr PictureDef kPictures[] = {
    {"Trush_full", {"user-trash-full", "user-trash", nullptr}},
    {"Kill", {"edit-delete", "process-stop", nullptr}},
    {"OpenFile", {"document-open", "text-x-generic", nullptr}},
    {"Properties", {"document-properties", "preferences-other", nullptr}},
    {"Up", {"go-up", "go-top", nullptr}},
    {"NewFolder", {"folder-new", "folder", nullptr}},
    {"Help", {"help-contents", "help-browser", nullptr}},
    {"Help2", {"help-browser", "help-contents", nullptr}},
    {"Exit1", {"application-exit", "system-log-out", nullptr}},
    {"Home", {"go-home", "user-home", nullptr}},
    {"New2", {"document-new", "folder-new", nullptr}},
    {"AppList", {"applications-other", "application-x-executable", nullptr}},
    {"Srv", {"preferences-system", "applications-system", nullptr}},
    {"Instr", {"preferences-other", "preferences-desktop", nullptr}},
    {"Archive", {"package-x-generic", "application-x-archive", nullptr}},
    {"ArchiveNav", {"folder-documents", "package-x-generic", nullptr}},
    {"PrjNav", {"folder-saved-search", "folder", nullptr}},
    {"Desktop", {"user-desktop", "preferences-desktop", nullptr}},
    {"Start", {"start-here", "applications-other", nullptr}},
    {"Kill2", {"edit-delete", "process-stop", nullptr}},
    {"Back", {"go-previous", nullptr, nullptr}},
    {"Forward", {"go-next", nullptr, nullptr}},
    {"Connect", {"network-transmit-receive", "network-wired", nullptr}},
    {"Disconnect", {"network-offline", "network-wired", nullptr}},
    {"Prj", {"folder-documents", "folder", nullptr}},
    {"GoUp", {"go-up", nullptr, nullptr}},
    {"GoDown", {"go-down", nullptr, nullptr}},
    {"Rename", {"edit-rename", "document-edit", "accessories-text-editor"}},
    {"Browse", {"document-open", "folder-open", nullptr}},
    {"SrtUp", {"view-sort-ascending", "go-up", nullptr}},
    {"SrtDown", {"view-sort-descending", "go-down", nullptr}},
    {"CloseWorkFoldRed", {"folder-documents", "folder", nullptr}},
    {"OpenWorkFoldRed", {"folder-open", "document-open", nullptr}},
    {"AddWork", {"list-add", "folder-new", nullptr}},
    {"Refresh", {"view-refresh", "system-reboot", nullptr}},
    {"CloseWorkGreen", {"folder-open", "document-open", nullptr}},
    {"lnk", {"emblem-symbolic-link", "insert-link", nullptr}},
    {"Relative", {"emblem-shared", "folder-remote", nullptr}},
    {"Plan", {"x-office-calendar", "office-calendar", nullptr}},
    {"Package", {"package-x-generic", "application-x-archive", nullptr}},
    {"Find", {"edit-find", "system-search", nullptr}},
    {"FindLocal", {"system-search", "edit-find", nullptr}},
    {"Compare", {"edit-copy", "document-properties", nullptr}},
    {"Dial-Up", {"network-wired", "modem", nullptr}},
    {"WebArc", {"folder-html", "text-html", "web-browser"}},
    {"keyboard", {"input-keyboard", "preferences-desktop-keyboard", nullptr}},
    {"InputURL", {"text-html", "web-browser", nullptr}},
    {"IE", {"web-browser", "text-html", nullptr}},
    {"MyDoc", {"folder-documents", "folder", nullptr}},
    {"FTP_CloseFold", {"folder-remote", "network-server", nullptr}},
    {"PTree", {"folder", "inode-directory", nullptr}},
    {"QuickLaunch", {"system-run", "application-x-executable", nullptr}},
    {"Lomdex", {"x-office-address-book", "contact-new", nullptr}},
    {"Run", {"system-run", "application-x-executable", nullptr}},
    {"Info", {"dialog-information", "help-about", nullptr}},
    {"Info2", {"help-about", "dialog-information", nullptr}},
    {"cab", {"package-x-generic", "application-x-archive", nullptr}},
    {"zip", {"application-zip", "package-x-generic", nullptr}},
    {"rar", {"application-x-rar", "package-x-generic", nullptr}},
    {"arj", {"application-x-arj", "package-x-generic", nullptr}},
    {"Next", {"go-next", "go-jump", nullptr}},
    {"Toolbar", {"preferences-desktop", "preferences-system", nullptr}},
    {"User", {"avatar-default", "system-users", nullptr}},
    {"Org", {"system-users", "avatar-default", nullptr}},
    {"Addr", {"x-office-address-book", "mail-message-new", nullptr}},
    {"Outbox", {"mail-send", "mail-outbox", nullptr}},
    {"Disk", {"drive-harddisk", "drive-harddisk-system", nullptr}},
    {"CDROMDRV", {"media-optical", "drive-optical", nullptr}},
    {"FloppyDRV", {"media-floppy", "drive-removable-media", nullptr}},
    {"OpenFold", {"folder-open", "document-open", nullptr}},
    {"Shutdown", {"system-shutdown", "application-exit", nullptr}},
    {"ChangeUser", {"system-users", "system-switch-user", "avatar-default"}},
    {"Sleep", {"system-suspend", "preferences-desktop-screensaver", "media-playback-pause"}},
    {"Email", {"internet-mail", "mail-unread", "mail-message-new"}},
    {"Copy", {"edit-copy", nullptr, nullptr}},
    {"Paste", {"edit-paste", nullptr, nullptr}},
    {"Recycle", {"user-trash", "user-trash-full", nullptr}},
};

// The Exit drop-down: text, button-menu key, picture key (empty: none).
constexpr std::array<std::array<const char *, 3>, 6> kExitItems{{
    {"Выход из программы", "Exit", "Exit1"},
    {"-", "", ""},
    {"Выключение компьютера", "Shutdown", "Shutdown"},
    {"Перезагрузка", "Reboot", "Refresh"},
    {"Смена Пользователя", "User", "ChangeUser"},
    {"Усыпить", "Sleep", "Sleep"},
}};

// A picture of 16 pixels for a theme without the names: a plain square in a colour of the key.
QImage plainPicture(const QString &key)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before anything is drawn.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setPen(Qt::darkGray);
    // The hash is reduced to a hue from 0 to 359; a hash of 725, for example, gives hue 5.
    // Different keys mostly get different colours while saturation and brightness stay the same.
    p.setBrush(QColor::fromHsv(int(qHash(key) % 360), 120, 220));
    // With the one-pixel pen the square covers pixels 2 to 13, which leaves two clear pixels on
    // each side of the 16.
    p.drawRect(2, 2, 11, 11);
    return img;
}

// The tables hold Russian captions as UTF-8 bytes; fromLatin1 would turn each Cyrillic letter into
// two wrong characters.
QString text(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

// ---- Layout and caption ----

void ShellPanels::mnuViewInstr_Click()
{
    // Checked() gives the state before the click, so its negation is the new one. The bar, the
    // tick and state().Instr are changed together, because View reads the tick to place the panels
    // and must agree with the bar on screen.
    Forms::Menu *item = m_form.Menus(QStringLiteral("mnuViewInstr"));
    const bool checked = item->Checked();
    m_form.Toolbar1()->setVisible(!checked);
    item->setChecked(!checked);
    state().Instr = !checked;
    Toolbar1_hide(!checked);
}

// Moves the controls below the toolbar up or down by the bar's height. The argument is the bar's
// new visibility: true means it has just been shown. The shift is relative to the present
// positions, so it has to run exactly once for each switch of the bar; a second call with the same
// value would move everything again.
void ShellPanels::Toolbar1_hide(bool tbVisible)
{
    const double h = m_form.Toolbar1()->Height();
    // A positive d moves up. Hiding a bar of height 400 gives d = 400: a panel with top 1000 and
    // height 3000 goes to top 600 and height 3400, and its lower edge stays at 4000. Showing the
    // bar gives d = -400 and reverses this.
    const double d = tbVisible ? -h : h;
    for (const char *name : {"cmdAddApp", "cmdAdd1_4", "cmdAdd", "cmdAddMainW"}) {
        Forms::CommandButton *b = m_form.button(QString::fromLatin1(name));
        b->setTop(b->Top() - d);
    }
    if (Forms::Label *label = m_form.Label4())
        label->setTop(label->Top() - d);
    for (int n : {3, 1}) {
        Forms::ListView *lv = list(n);
        lv->setTop(lv->Top() - d);
        // The height is held at 0 or above: a panel 300 high that should lose 400 ends at 0, not
        // at -100.
        lv->setHeight(std::max(0.0, lv->Height() + d));
    }
    m_form.Picture2()->setTop(m_form.Picture2()->Top() - d);
    m_form.ImgArr()->setTop(m_form.ImgArr()->Top() - d);
    Forms::Frame *frame2 = m_form.Frame2();
    frame2->setTop(frame2->Top() - d);
    frame2->setHeight(std::max(0.0, frame2->Height() + d));
    // Panel 4 takes the change in height alone; its Top is left as it is, while Frame2 has been
    // moved above.
    list(4)->setHeight(std::max(0.0, list(4)->Height() + d));
    // Starts an icon pass at the panel's iconStart, for large icons when the view is 0 or the
    // panel is marked largeIconOnly, otherwise for small ones. It runs after the new sizes are
    // set.
    auto iconPass = [this](int n) {
        const bool large = list(n)->View() == 0 || panel[n].largeIconOnly != 0;
        UpdateIcons2(n, !large, large, panel[n].iconStart);
    };
    iconPass(1);
    // isVisibleTo asks whether the frame would show once the window itself does, so the answer
    // also holds before the window is on screen. Panel 4 gets no icon pass while its frame is
    // hidden.
    if (frame2->isVisibleTo(&m_form))
        iconPass(4);
}

// Lays the window out again from the stored switches, for callers that have changed none of them.
void ShellPanels::View()
{
    View(state().View_App, state().View_Srv, 0);
}

// Decides whether the right frame is shown, then places panels 1 and 3 and their buttons from the
// window's base positions. Since lefts and tops are set from those bases and not from the current
// places, calling it repeatedly does not add up shifts.
void ShellPanels::View(const QVariant &App, const QVariant &Srv, const QVariant &Fld, const QVariant &Wrk)
{
    Q_UNUSED(Wrk);
    const int app = App.toInt();
    Forms::Frame *frame2 = m_form.Frame2();
    // The tests from here on run in order and a later one overrules an earlier one. With App 1 the
    // frame is shown and stays shown. With App 0 it is first shown or hidden by Chk_work, then
    // shown if the Work item is ticked.
    if (m_form.Chk_work || app == 1)
        frame2->setVisible(true);
    if (!m_form.Chk_work && app == 0)
        frame2->setVisible(false);
    Forms::Menu *work = m_form.Menus(QStringLiteral("mnuViewWork"));
    if (work->Checked())
        frame2->setVisible(true);
    // The last word with App 0: even with Chk_work set and the Work item ticked, the frame is
    // hidden while m_worksCloseOn is false. A command that wants a work shown must therefore call
    // setWorksCloseEnabled(true) before View.
    if (app == 0 && !m_worksCloseOn)
        frame2->setVisible(false);

    // The flag scales the side frame's width. With 1 and a width of 1500, a base left of 1800
    // becomes 300 and the panels take the side frame's place; with 0 they stay at their base.
    const double off = ShellHelpers::IsOffFlag(Srv);
    const double w = m_form.Frame1()->Width();
    Forms::ListView *view = list(1);
    view->setLeft(m_form.ViewLeft0() - off * w);
    list(3)->setLeft(m_form.Cache0() - off * w);
    if (Forms::Label *label = m_form.Label4())
        label->setLeft(m_form.Cache0() - off * w);
    // Fld 1 starts the panel at ViewTop0, other values at 780. An unticked toolbar item takes the
    // bar's height off, so 780 with a bar of 400 gives 380; this is the same shift Toolbar1_hide
    // makes.
    double top = Fld.toInt() == 1 ? m_form.ViewTop0() : 780;
    if (!m_form.Menus(QStringLiteral("mnuViewInstr"))->Checked())
        top -= m_form.Toolbar1()->Height();
    view->setTop(top);
    // Panel 1 ends where the right frame begins, or at that frame's right edge when the frame is
    // hidden. With the panel at 300 and the frame at 6000 with width 3000, the widths are 5700 and
    // 8700.
    if (frame2->isVisibleTo(&m_form)) {
        view->setWidth(std::max(0.0, frame2->Left() - view->Left()));
    } else {
        view->setWidth(std::max(0.0, frame2->Left() + frame2->Width() - view->Left()));
        // A panel that has just been widened and whose icon pass has not finished is given a new
        // one from iconStart.
        if (!panel[1].iconDone) {
            const bool large = view->View() == 0 || panel[1].largeIconOnly != 0;
            UpdateIcons2(1, !large, large, panel[1].iconStart);
        }
    }
    // These two buttons sit on panel 1's right and left edges, so they are placed after its left
    // and width are final.
    Forms::CommandButton *add = m_form.button(QStringLiteral("cmdAdd"));
    Forms::CommandButton *addApp = m_form.button(QStringLiteral("cmdAddApp"));
    add->setLeft(view->Left() + view->Width());
    addApp->setLeft(view->Left() - addApp->Width());
    // Comes last so that the window's own resize step works from the new places and widths.
    m_form.Form_Resize();
}

void ShellPanels::Me_Caption()
{
    Me_Caption(state().DirPath);
}

// Shows the work's name in the title when WN names one, or the last part of the path when WN is
// "-1". A failure is reported in a message box and leaves the old caption standing.
void ShellPanels::Me_Caption(const QString &Path)
{
    try {
        QString shown;
        if (state().WN.trimmed() == QLatin1String("-1")) {
            QString p = Path;
            // Dir_parent is handed a copy, so p stays as it came whatever the call does with its
            // argument.
            QString copy = p;
            // A folder that is its own parent, or a path without a backslash, has no shorter name
            // and is shown whole.
            if (cQuenta::instance().Dir_parent(copy) == p || !p.contains(QLatin1Char('\\'))) {
                shown = p;
            } else {
                // The trailing backslash goes first, as the text after the last one would
                // otherwise be empty: "C:\Work\Demo\" becomes "C:\Work\Demo" and the caption shows
                // "Demo".
                if (p.endsWith(QLatin1Char('\\')))
                    p.chop(1);
                shown = p.mid(p.lastIndexOf(QLatin1Char('\\')) + 1);
            }
        } else {
            bool ok = false;
            // An empty or non-numeric WN fails the conversion and takes the same error as a number
            // out of range. With five works "0" to "4" are accepted and "5" is not. The error is
            // caught at the end of this method.
            const int n = state().WN.trimmed().toInt(&ok);
            // WN counts the works from 0.
            if (!ok || n < 0 || n >= Works.size())
                throw Vb::VbError(9, QStringLiteral("Subscript out of range"));
            shown = Works.at(n).Name;
        }
        m_form.setCaption(QStringLiteral("Товрель   [ ") + shown + QStringLiteral(" ]"));
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка в модуле form1.Me_Caption ") + QStringLiteral("\r\n") + QString::number(e.number()) +
                          QStringLiteral("  ") + e.description(),
                      Boxes::vbCritical);
    }
}

// ---- Panel menus ----

Forms::ListView *ShellPanels::pressPoint(int index, double x, double y)
{
    // Makes the pressed panel the active one and remembers the point for the menu. A panel number
    // without a list changes nothing, so the earlier active panel stays.
    Forms::ListView *lv = list(index);
    if (!lv)
        return nullptr;
    m_form.Ind_listview = index;
    // The point comes relative to the list; adding the list's corner makes it relative to the
    // list's parent. With the list at 300, a press at 50 gives 350. ShowPanelMenu opens the menu
    // here.
    pX = lv->Left() + x;
    pY = lv->Top() + y;
    return lv;
}

// Prepares the context menu for the place that was pressed and notes whether a row was hit.
// ShowPanelMenu later hides further items for the time the menu is open and then returns to the
// states set here.
void ShellPanels::ListView1_MouseDown(int index, int Button, int Shift, double x, double y)
{
    Forms::ListView *lv = pressPoint(index, x, y);
    if (!lv)
        return;
    // A panel showing the browser cache becomes active, but neither the menu states nor the
    // selection are touched.
    if (panel[index].ieCache)
        return;
    if (PopMenu2) {
        // A key the menu does not have gives index 0 and is passed over without an error.
        auto show = [this](const char *key, bool on) {
            if (const int i = PopMenu2->IndexForKey(QString::fromLatin1(key)))
                PopMenu2->setVisible(i, on);
        };
        // Creating a link is left out for panel 1 when Par_dir is empty.
        show("mnuPopCreateLink", !(index == 1 && state().Par_dir.isEmpty()));
        const bool rows = lv->ListItems().Count() > 0;
        for (const char *key : {"mnuPopRefresh", "mnuPopPaste", "mnuPopProp", "mnuPopFoldView"})
            show(key, true);
        // These three need something in the list; an empty panel keeps refresh, paste, properties
        // and the folder look.
        for (const char *key : {"mnuPopView", "mnuPopNavigate", "mnuPopNavigate2"})
            show(key, rows);
        show("lineNav2", false);
    }
    Forms::ListItem *hit = nullptr;
    // When the hit test fails, bFlag and the selection keep their values from the press before,
    // since the method ends here.
    try {
        hit = lv->HitTest(x, y);
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QString::number(e.number()) + QLatin1Char(' ') + e.description(), Boxes::vbCritical);
        return;
    }
    // True means the press fell beside the rows. The menu's open command reads it and does nothing
    // then, although a row may still be selected.
    bFlag = hit == nullptr;
    // A right press, plain or with Shift, moves the selection to the row under the pointer, so
    // that the menu acts on that row. With Ctrl or Alt the selection stays.
    if (hit && Button == 2 && (Shift == 0 || Shift == 1))
        lv->setSelectedItem(hit);
    Chk_mnuView(m_form.Ind_listview);
}

// Fills the Exit drop-down from the entries buildExitMenu gave the toolbar button, which must
// therefore have run first. The captions come from the button, the pictures from kExitItems at the
// same position.
void ShellPanels::InitExitMenu()
{
    Forms::Button *exit = m_form.Toolbar1()->Buttons().Item(QStringLiteral("Exit"));
    Forms::ButtonMenuCollection &menus = exit->ButtonMenus();
    mnExit->Clear();
    // Both limits count: the table is indexed with k - 1, so a button with more entries than the
    // table has rows must not be followed past row 6.
    for (int k = 1; k <= menus.Count() && k <= int(kExitItems.size()); ++k) {
        const QString pic = text(kExitItems[k - 1][2]);
        // IndexOf counts from 1 and the popup from 0. A key that is not found gives 0 and so -1,
        // the value for no picture, as does the separator's empty key.
        const int picture = pic.isEmpty() ? -1 : m_imageList1->IndexOf(pic) - 1;
        mnExit->AddItem(menus.Item(k)->Text(), {}, 0, 0, picture);
    }
    // The button's own entries have served as the source of the captions; they are hidden because
    // mnExit shows the menu in their place.
    for (int k = 1; k <= menus.Count(); ++k)
        menus.Item(k)->setVisible(false);
}

// Makes the menu for an item of the browser cache. It reads m_imageList1 at once, so
// loadMenuPictures has to come before it. The last argument of an item is the key by which it can
// be found.
void ShellPanels::CreateItemMenu()
{
    mnIECache = new Forms::PopupMenu(this);
    mnIECache->setOwner(&m_form);
    mnIECache->setImageList(m_imageList1);
    mnIECache->setStyleSwitch(true);
    mnIECache->AddItem(QStringLiteral("Свойства"), {}, 0, 0, m_imageList1->IndexOf(QStringLiteral("Properties")) - 1, false,
                       true, QStringLiteral("Properties"));
    mnIECache->AddItem(QStringLiteral("Открыть"), {}, 0, 0, -1, false, true, QStringLiteral("Open"));
    mnIECache->AddItem(QStringLiteral("Просмотр HTML кода"), {}, 0, 0, -1, false, true, QStringLiteral("HTML"));
}

void ShellPanels::TakeLibraryPictures()
{
    // Each picture of the table that the icon library holds takes the place of the theme's: the
    // old one removed from each list and the library's added at the end under the same key.
    if (!m_form.themed)
        return;
    // One picture to fetch: its number and size in the icon library, the lists that receive it and
    // the key it gets there. A list may still be null, as m_filterImages is until
    // buildFilterToolbar has made it.
    struct Row {
        int number;
        int size;
        std::vector<Forms::ImageList *> lists;
        const char *key;
    };
    // A key that is needed in two sizes has two rows, 32 pixels for the m_large lists and 16 for
    // the others, because each list holds one size.
    const Row rows[] = {
        {0, 32, {m_large[1], m_large[4]}, "User"},
        {0, 16, {m_small[1], m_small[4], m_imageList1, m_filterImages}, "User"},
        {1, 16, {m_imageList1}, "IE"},
        {5, 32, {m_large[1]}, "Employee"},
        {5, 16, {m_small[1]}, "Employee"},
        {8, 32, {m_large[1]}, "JobTitle"},
        {8, 16, {m_small[1]}, "JobTitle"},
        {7, 16, {m_imageList1}, "Info"},
        {19, 32, {m_large[1]}, "Plans"},
    };
    for (const Row &row : rows) {
        // Fetched once for the row and shared by its lists. An icon the library cannot give leaves
        // the theme's picture in place, since nothing has been removed yet.
        QImage img;
        if (!IconFromLibrary(m_form.appPath(), row.number, row.size, img) || img.isNull())
            continue;
        const QString key = QString::fromLatin1(row.key);
        for (Forms::ImageList *list : row.lists) {
            if (!list)
                continue;
            // Removing and adding moves the key to the end and shifts those after it: of A, B, C
            // with B replaced, the order becomes A, C, B and C goes from 3 to 2. An index taken
            // earlier no longer fits, so look the key up again afterwards.
            list->Remove(key);
            list->Add(key, Forms::Picture(QPixmap::fromImage(img)));
        }
    }
    // The filter buttons take their pictures again from their list.
    if (Forms::Toolbar *bar = m_form.Toolbar2())
        for (const Quenta::FilterButton &b : Quenta::filterButtons())
            if (bar->Buttons().Exists(QString::fromLatin1(b.key)))
                bar->Buttons().Item(QString::fromLatin1(b.key))->setImage(QString::fromLatin1(b.picture));
}

// Gives the toolbar's buttons their pictures and then sizes bar and buttons to fit. The pictures
// are set before anything is measured, because the size hints read below depend on them.
void ShellPanels::SetToolbarImages()
{
    Forms::Toolbar *tb = m_form.Toolbar1();
    tb->setImageList(m_imageList1);
    // The captions beside the pictures, and no padding around the buttons, keep them within the
    // bar's height.
    tb->setTextAlignment(1);
    tb->setStyleSheet(QStringLiteral("QToolBar { padding: 0px; margin: 0px; border: 0px; spacing: 1px; }"));
    tb->setContentsMargins(0, 0, 0, 0);
    if (QLayout *layout = tb->layout())
        layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 1; i <= tb->Buttons().Count(); ++i) {
        Forms::Button *b = tb->Buttons().Item(i);
        // A button without a picture in PanelMenu gives an empty name and is left as it is.
        const QString picture = PanelMenu::buttonPicture(b->Key());
        if (!picture.isEmpty())
            b->setImage(picture);
    }
    // The bar grows to its buttons' height as a toolbar with pictures does: the label's line
    // and padding inside the button's frame, and the bar's own frame around the buttons.
    int need = std::max(16, tb->fontMetrics().height()) + 8;
    for (int i = 1; i <= tb->Buttons().Count(); ++i)
        if (QWidget *w = tb->Buttons().Item(i)->widget())
            need = std::max(need, w->sizeHint().height());
    // With a font 20 high the start value is 28; a button asking for 30 raises it to 30, and this
    // margin makes it 32. The bar must then be at least 34 pixels high. A bar that is already
    // higher keeps its height.
    need += 2;
    if (Forms::Twips::toPixelsY(tb->Height()) < need + 2)
        tb->setHeight(Forms::Twips::fromPixelsY(need + 2));
    tb->setButtonHeight(Forms::Twips::fromPixelsY(need));
    // Each button as wide as its picture and caption beside it; a picture alone keeps the
    // picture's square, so that the thirty buttons fit the window's width.
    for (int i = 1; i <= tb->Buttons().Count(); ++i)
        if (QWidget *w = tb->Buttons().Item(i)->widget()) {
            // The style sheet set above takes effect on a widget when it is polished; without this
            // the size hint could still be that of the unstyled button.
            w->ensurePolished();
            // A button with no caption is fixed at 22 pixels, 16 for the picture and 6 around it.
            // A drop-down button is excepted, as it also needs room for its arrow.
            if (tb->Buttons().Item(i)->Caption().isEmpty() && tb->Buttons().Item(i)->Style() != Forms::Button::tbrDropdown)
                w->setFixedWidth(16 + 6);
            else
                w->setMinimumWidth(w->sizeHint().width() + 4);
        }
    tb->update();
}

// The order matters. The picture list comes first because the later steps look indexes up in it;
// the menu bar comes before the user command menu, which attaches to the window's menus;
// visibility comes last, when both popups and the command tables exist.
void ShellPanels::CreateMenus()
{
    loadMenuPictures();
    buildExitMenu();
    buildMenuBar();
    buildUserCommandMenu();
    buildPanelContextMenu();
    UpdateMenuVisibility();
}

void ShellPanels::loadMenuPictures()
{
    // Pictures: the freedesktop theme, the icon library's where the look is themed.
    m_imageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    m_imageList1->setImageWidth(16);
    m_imageList1->setImageHeight(16);
    // Each decoded when first drawn: a start shows few of them, and some themes have a
    // picture only in a large size.
    for (const PictureDef &def : kPictures)
        m_imageList1->AddMade(QString::fromLatin1(def.key), [&def] {
            // This runs when the picture is first drawn, long after the loop has ended. It may
            // hold a reference to the row because kPictures is a constant that lasts as long as
            // the program.
            QImage img;
            // The first name that yields a picture wins and the rest are not loaded. "Kill" tries
            // edit-delete, then process-stop, and falls back to the coloured square when the theme
            // has neither.
            for (const char *name : def.theme)
                if (name && img.isNull())
                    img = IconExtract::themeIcon(QString::fromLatin1(name), 16);
            if (img.isNull())
                img = plainPicture(QString::fromLatin1(def.key));
            return Forms::Picture(QPixmap::fromImage(img));
        });
    // Counts the table's pictures alone, since it is taken before SetMailMenuItem can add a mail
    // program's icon.
    pdIml1Count = m_imageList1->Count();
}

// Makes the Exit popup, still empty, and stores the entries on the toolbar button. InitExitMenu
// copies them over later.
void ShellPanels::buildExitMenu()
{
    // The toolbar drop-downs.
    auto dropDown = [this] {
        auto *m = new Forms::PopupMenu(this);
        m->setOwner(m_form.Toolbar1());
        m->setImageList(m_imageList1);
        m->setStyleSwitch(true);
        return m;
    };
    mnExit = dropDown();
    Forms::Button *exit = m_form.Toolbar1()->Buttons().Item(QStringLiteral("Exit"));
    // The positions must match kExitItems row by row, so whatever the button held before is
    // dropped.
    exit->ButtonMenus().Clear();
    // The table has the text first and the key second; Add takes the key before the text.
    for (const auto &item : kExitItems)
        exit->ButtonMenus().Add(0, text(item[1]), text(item[0]));
    connect(mnExit, &Forms::PopupMenu::Click, this, &ShellPanels::mnExit_Click);
}

// Makes a menu for each row of kMenus and ties its click to the command table. Ticks start cleared
// and the commands are added at the end.
void ShellPanels::buildMenuBar()
{
    // The menu bar.
    QHash<QString, Forms::Menu *> made;
    for (const MenuDef &def : kMenus) {
        // An empty parent name is in no entry of the map, so the lookup gives null and the menu
        // goes on the menu bar.
        Forms::Menu *parent = made.value(text(def.parent));
        Forms::Menu *m = m_form.AddMenu(text(def.name), text(def.caption), parent);
        made.insert(m->Name(), m);
        // Tests the first character: an empty string begins with its closing zero and sets no
        // shortcut.
        if (*def.shortcut)
            m->setShortcut(text(def.shortcut));
        const QString name = m->Name();
        // An error a command leaves untrapped is reported, not thrown through the event loop.
        connect(m, &Forms::Menu::Click, this, [this, name] {
            // The command is looked up at the click, so one inserted or replaced after the menus
            // were built works without a new connection, and an item without one does nothing. The
            // copy keeps the function alive even if the command changes the table while it runs.
            if (const auto command = MenuCommands.value(name)) {
                try {
                    command();
                } catch (const Vb::VbError &e) {
                    Boxes::moduleError(QStringLiteral("Form1.") + name + QStringLiteral("_Click"), e.number(), e.description());
                }
            }
        });
        // "Выход" is an item of the menu bar itself.
        if (!parent && name != QLatin1String("mnuExit"))
            connect(m->subMenu(), &QMenu::aboutToShow, this, &ShellPanels::UpdateMenuVisibility);
    }
    // These four show a state and begin unticked; addMenuCommands ticks the toolbar's item again
    // before this method ends.
    for (const char *name : {"mnuViewInstr", "mnuViewSrv", "mnuViewAppList", "mnuViewWork"})
        made.value(text(name))->setChecked(false);
    connect(m_form.Toolbar1(), &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { Toolbar1_ButtonClick(b->Key()); });
    addMenuCommands(made);
}

// Fills the command table for the items handled here. Other code may add more under the same names
// later, as UpdateMenuVisibility does for the mail entry.
void ShellPanels::addMenuCommands(const QHash<QString, Forms::Menu *> &made)
{
    MenuCommands.insert(QStringLiteral("mnuProjNewWork"), [this] {
        // Without a current project the click passes without effect; the item itself stays shown
        // because it has a command.
        if (!cQuenta::instance().GetCurrentProjectFolder().isEmpty())
            NewWork();
    });
    MenuCommands.insert(QStringLiteral("mnuWorksEdit"), [this] { mnuWorksEdit_Click(); });
    MenuCommands.insert(QStringLiteral("mnuProjNewFolder"), [this] {
        // Its Shift+F7 in a panel that shows an FTP site makes a folder on the server.
        if (PanelSource *site = showsFtpSite(m_form.Ind_listview) ? sourceOf(m_form.Ind_listview) : nullptr)
            site->makeFolder(m_form.Ind_listview);
        else
            mnuProjNewFolder_Click();
    });
    MenuCommands.insert(QStringLiteral("mnuLeftAddCurWork"), [this] {
        if (!cQuenta::instance().GetCurrentProjectFolder().isEmpty())
            AddCurrentViewAsWork(1);
    });
    MenuCommands.insert(QStringLiteral("mnuRighAddCurWork"), [this] {
        // Besides a current project this needs the right panel to be shown, because the folder
        // added is the one panel 4 is on.
        if (!cQuenta::instance().GetCurrentProjectFolder().isEmpty() && list(4)->isVisibleTo(&m_form))
            AddCurrentViewAsWork(4);
    });
    // The toolbar starts shown, and mnuViewInstr_Click negates this tick; left clear, the first
    // click would try to show a bar that is already there.
    made.value(QStringLiteral("mnuViewInstr"))->setChecked(true);
    MenuCommands.insert(QStringLiteral("mnuViewInstr"), [this] { mnuViewInstr_Click(); });
    MenuCommands.insert(QStringLiteral("mnuViewSrv"), [this] { mnuViewSrv_Click(); });
    MenuCommands.insert(QStringLiteral("mnuViewAppList"), [this] { mnuViewAppList_Click(); });
    MenuCommands.insert(QStringLiteral("mnuViewWork"), [this] { mnuViewWork_Click(); });
    MenuCommands.insert(QStringLiteral("mnuViewGridlines"), [this] { mnuViewGridlines_Click(); });
    // The active panel is read at the click and not when the command is made, so each panel goes
    // through its own history.
    MenuCommands.insert(QStringLiteral("mnuGoBack"), [this] { history().GoBack(m_form.Ind_listview); });
    MenuCommands.insert(QStringLiteral("mnuGoForward"), [this] { history().GoForward(m_form.Ind_listview); });
    MenuCommands.insert(QStringLiteral("mnuLeftWebArc"), [this] { mnuLeftWebArc_Click(); });
#ifdef TOVREL_HAS_LOMDEX_WINDOWS
    // The address book window for the view window's project, with its tree's archive flag.
    MenuCommands.insert(QStringLiteral("mnuSrvAddrBookPersons"), [this] {
        cAddressbook book;
        book.setAppPath(m_form.appPath());
        // With no Path1 the book is given an empty project instead of one looked up from DirPath.
        book.setRProject(state().Path1.isEmpty() ? QString() : GetrProject(state().DirPath));
        book.setInsArcPrj(IsInsArcPrj());
        book.ShowAddressBook();
    });
    // The postal address window of the address book, for editing; its answer is not used.
    MenuCommands.insert(QStringLiteral("mnuSrvAddrBookAddr"), [this] {
        cAddressbook book;
        book.setAppPath(m_form.appPath());
        qint32 address = 0;
        book.SelectAddress(&address, 0);
    });
#endif
    MenuCommands.insert(QStringLiteral("mnuRightWebArc"), [this] { mnuRightWebArc_Click(); });
    MenuCommands.insert(QStringLiteral("mnuWorksClose"), [this] { mnuWorksClose_Click(); });
    MenuCommands.insert(QStringLiteral("mnuUserProp"), [this] {
        // The user menu is made again after AppProp returns, so that it follows commands changed
        // there.
        m_form.AppProp(0);
        CreateUserMenu();
    });
}

// Attaches a popup layer to the window's menus, which have to exist already, and sends its clicks
// on a user command to RunUserCommand.
void ShellPanels::buildUserCommandMenu()
{
    PopMenu1 = new Forms::PopMenu(this);
    PopMenu1->setImageList(m_imageList1);
    PopMenu1->Attach(&m_form);
    connect(PopMenu1, &Forms::PopMenu::Click, this, [this](const QString &key) {
        // The number is 0 for keys that are not user commands, and these clicks are ignored here.
        if (const int n = PanelMenu::userCommandNumber(key))
            RunUserCommand(n);
    });
    AssignMenuIcons();
}

// Fills the panels' menu from PanelMenu's list and registers the commands known here. Items are
// added in full whether they have a command or not; ShowPanelMenu leaves out those without one
// each time it opens the menu.
void ShellPanels::buildPanelContextMenu()
{
    // The panels' context menu: every item it can show, with its picture.
    PopMenu2 = new Forms::PopupMenu(this);
    PopMenu2->setOwner(&m_form);
    PopMenu2->setImageList(m_imageList1);
    PopMenu2->setStyleSwitch(true);
    for (const PanelMenu::Item &def : PanelMenu::contextItems()) {
        // The parent is found by key among the items added so far, so a submenu's head must come
        // before its entries in contextItems(). Index 0 stands for the top level.
        const int parent = *def.parent ? PopMenu2->IndexForKey(text(def.parent)) : 0;
        // An item without a picture gets -1. A picture key that is not in the list raises an error
        // here instead of giving a blank item.
        const int picture = *def.picture ? ToolbarImageIndex(text(def.picture)) - 1 : -1;
        PopMenu2->AddItem(text(def.caption), {}, 0, parent, picture, false, true, text(def.key));
    }
    PopMenu2Commands.insert(QStringLiteral("mnuPopViewGridlines"), [this] { mnuViewGridlines_Click(); });
    PopMenu2Commands.insert(QStringLiteral("mnuPopRefresh"), [this] { mnuPopRefresh_Click(); });
    PopMenu2Commands.insert(QStringLiteral("mnuPopNavigate"), [this] { mnuPopNavigate_Click(); });
    PopMenu2Commands.insert(QStringLiteral("mnuPopNavigate2"), [this] { mnuPopNavigate_Click(); });
    PopMenu2Commands.insert(QStringLiteral("mnuPopOpen"), [this] {
        // As a double-click on the focused row of whichever panel is active.
        const int n = m_form.Ind_listview;
        // bFlag comes from the last mouse press; when it was beside the rows, opening would act on
        // a row the user did not point at.
        if (n >= 1 && n <= 4 && !bFlag)
            ListView1_DblClick(n);
    });
}

void ShellPanels::mnuRightWebArc_Click()
{
    // The web-site archive in the right panel; nothing when it has no folder.
    ShellState &st = state();
    // The stored path is in Windows form and is converted before the file system is asked. A
    // missing folder ends the command before any state of panel 4 has changed.
    if (st.SaveHTMLPath.isEmpty() || !QFileInfo(WinPath::toNative(st.SaveHTMLPath)).isDir())
        return;
    // This and Chk_work must be set before View runs inside mnuViewWork_Click, or its last test
    // would hide the frame again.
    setWorksCloseEnabled(true);
    m_form.Chk_work = true;
    // Tells mnuViewWork_Click that the panel's content is already chosen, so it does not open the
    // work list editor. It is cleared near the end of this method, so that the user's next click
    // on the Work switch gets the editor again.
    m_form.wFlag = true;
    st.Path4 = st.Root_dir4 = st.SaveHTMLPath;
    PanelState &ps = panel[4];
    ps.filter.ShowFiles = ps.filter.ShowFolders = true;
    ps.filter.ShowHidden = false;
    ps.altFolders = ShellHelpers::PathCollection();
    // "-1" means that no work is shown. mnuViewWork_Click then takes path and template from the
    // state and not from an entry of Works.
    st.WN4 = QStringLiteral("-1");
    m_form.Frame2()->setCaption(QStringLiteral("Архив Web-сайтов"));
    // In Work mode the panel is just filled anew. Calling the switch here would turn the mode off.
    if (m_form.Menus(QStringLiteral("mnuViewWork"))->Checked()) {
        // The active right panel's filter strip shows files and folders, no hidden ones.
        if (m_form.Ind_listview == Panels::RightPanel) {
            if (!m_filterImages)
                buildFilterToolbar();
            Quenta::showFilter(m_form.Toolbar2(), ps.filter);
            m_form.Toolbar2()->update();
        }
        ShowWebArchive(4);
    } else {
        // The hidden right panel opens on the archive folder just set.
        mnuViewWork_Click();
        // Set after the call because mnuViewWork_Click writes the bare path into both status texts
        // when there is no work.
        ps.statusText = ps.rootStatusText = QStringLiteral("WebArchive");
    }
    untickWorksMenu();
    m_form.wFlag = false;
    m_form.Form_Resize();
    ListView1_Click(m_form.Ind_listview);
    Forms::ListView *lv = list(4);
    // Done when the panel has been filled: the widths are measured from its rows, and the ".." row
    // can be found only once it is there.
    Lvwscroll::instance().SetMaxColWidth(lv);
    Lvwscroll::instance().FindListitem(lv, QStringLiteral("DirUp"), QStringLiteral(".."));
}

void ShellPanels::mnuWorksClose_Click()
{
    // With the right frame hidden there is nothing to close, and the switch below would change
    // ticks and paths for no reason.
    if (!m_form.Frame2()->isVisibleTo(&m_form))
        return;
    // The Work mode's own switch leaves it.
    m_form.Menus(QStringLiteral("mnuViewWork"))->setChecked(true);
    // mnuViewWork_Click flips the tick. Because it was set just before, whatever it was, the call
    // goes through the branch that leaves the mode.
    mnuViewWork_Click();
    setWorksCloseEnabled(false);
    // No entry has number -1, so this clears the tick of the work shown until now.
    if (mnuWorksList)
        mnuWorksList->checkOnly(-1);
    m_form.Chk_work = false;
}

// Gives a position counted from 1, and callers subtract 1 for a popup. A missing list is treated
// like a missing key: both raise error 35601, so the result is 1 or more whenever the method
// returns.
int ShellPanels::ToolbarImageIndex(const QString &key) const
{
    const int i = m_imageList1 ? m_imageList1->IndexOf(key) : 0;
    if (i < 1)
        Vb::raise(35601, QStringLiteral("Element not found"));
    return i;
}

// Sets the pictures of the entries that exist in the attached menu and skips the rest, so the list
// in PanelMenu may name menus this window lacks.
void ShellPanels::AssignMenuIcons()
{
    if (!PopMenu1)
        return;
    for (const QString &entry : PanelMenu::picturedMenus())
        if (PopMenu1->ItemExists(entry))
            PopMenu1->setItemIcon(entry, ToolbarImageIndex(PanelMenu::menuPicture(entry, false)) - 1);
    // Comes after the loop because it may replace the mail entry's picture with that of the user's
    // mail program.
    SetMailMenuItem();
}

// Settles the mail entry in one of three ways: the program's own mail window, the system's default
// mail client under its name and icon, or a disabled entry when there is neither.
void ShellPanels::SetMailMenuItem()
{
    const QString key = QStringLiteral("mnuSrvMail");
    if (!PopMenu1)
        return;
    PopMenu1->ReadMenus();
    if (!PopMenu1->ItemExists(key))
        return;
    const QString blanks(32, QLatin1Char(' '));
    // The same program file as the command starts ("email.exe", or the program as built).
    const bool present = !ShellLaunchers::MailProgram(m_form.appPath()).isEmpty();
    // A missing setting reads as "1" and so means the internal program. Other numbers, and text
    // without a leading number, choose the external client.
    const bool internal = Vb::Val(QuentaSettings::IniRead(QStringLiteral("Mail"), QStringLiteral("UseInternal"),
                                                          QStringLiteral("1"))) == 1;
    const int mail = ToolbarImageIndex(QStringLiteral("Email")) - 1;
    if (internal && present) {
        PopMenu1->setEnabled(key, true);
        PopMenu1->setItemIcon(key, mail);
        PopMenu1->setCaption(key, QStringLiteral("Почта") + blanks + QStringLiteral("Alt+E"));
        return;
    }
    QString command, iconFile, name;
    qint32 iconIndex = 0;
    // A client without a name counts as none, since the name is what the caption would show. The
    // entry is disabled and gets the standard picture.
    if (!QuentaSettings::GetDefaultMailClient(command, iconFile, iconIndex, name) || name.isEmpty()) {
        PopMenu1->setEnabled(key, false);
        PopMenu1->setItemIcon(key, mail);
        return;
    }
    PopMenu1->setEnabled(key, true);
    // With no icon file the entry is enabled but keeps the picture and caption it has.
    if (iconFile.isEmpty())
        return;
    QImage img;
    try {
        cQuenta &q = cQuenta::instance();
        // The client's own icon is tried at 16 pixels first, then icon 0 of the same file in the
        // menu size. An error from either attempt counts as no picture.
        if (!q.Icon_Extract2(iconFile, img, IconSize::Icon16, iconIndex, false, true) || img.isNull())
            if (!q.Icon_Extract2(iconFile, img, IconSize::IconMenu, 0, false, true))
                img = QImage();
    } catch (const Vb::VbError &) {
        img = QImage();
    }
    // Without a picture the method ends before the caption is changed, so name and icon of the
    // client appear together or not at all.
    if (img.isNull())
        return;
    // The file path serves as the key, so repeated calls find the picture again and the list does
    // not grow.
    if (!m_imageList1->Exists(iconFile))
        m_imageList1->Add(iconFile, Forms::Picture(QPixmap::fromImage(img)));
    PopMenu1->setItemIcon(key, m_imageList1->IndexOf(iconFile) - 1);
    PopMenu1->setCaption(key, name + blanks + QStringLiteral("Alt+E"));
}

// Brings the menu bar in line with the commands that exist now. It runs when a menu of the bar is
// about to open, before the panel menu shows, and once at the end of CreateMenus, so it has to
// stay cheap when nothing has changed.
void ShellPanels::UpdateMenuVisibility()
{
    // The mail entry while the window has a command behind it.
    if (m_form.mnuSrvMail_Click && !MenuCommands.contains(QStringLiteral("mnuSrvMail")))
        MenuCommands.insert(QStringLiteral("mnuSrvMail"), [this] {
            // Tested again at the click, because the window's command may have been taken away
            // since the entry was made; calling an empty function would throw.
            if (m_form.mnuSrvMail_Click)
                m_form.mnuSrvMail_Click();
        });
    // The new-project chooser and the cache window while the window has commands behind them
    // (Ctrl+N and Alt+C are the window's own keys).
    for (const auto &[name, command] : {std::pair{"mnuProjNewSample", &Form1::mnuProjNewSample_Click},
                                        std::pair{"mnuAppAddtoCash", &Form1::mnuAppAddtoCash_Click}})
        if (m_form.*command && !MenuCommands.contains(QLatin1String(name)))
            MenuCommands.insert(QLatin1String(name), [this, hook = command] {
                if (m_form.*hook)
                    (m_form.*hook)();
            });
    // The user commands as the settings read last have them.
    if (PopMenu1 && PopMenu2) {
        // One text for each command, with the separator character between caption and command:
        // without it "ab" with "c" and "a" with "bc" would look the same and a change could be
        // missed.
        QStringList now;
        for (const UserCommandEntry &c : state().UserCommandList)
            now << c.Caption + QChar(0x1f) + c.Command;
        // The user menu is rebuilt when it has not been made yet or when a caption, a command or
        // their order differs from the last build.
        if (!m_userMenuMade || now != m_userMenuBuilt)
            CreateUserMenu();
    }
    // Leaves first: an item is shown when a command stands behind it; a drop-down when one of
    // its entries is shown; separators only between shown entries.
    const QList<Forms::Menu *> menus = m_form.MenuList();
    // The web-site archive's items only while its folder exists.
    const QString webArc = state().SaveHTMLPath;
    // The folder is looked up once for the pass and not for each item.
    const bool webArcShown = !webArc.isEmpty() && QFileInfo(WinPath::toNative(webArc)).isDir();
    // Groups the menus by parent and keeps their order. The null key holds the menus of the bar,
    // where the walk starts.
    QHash<Forms::Menu *, QList<Forms::Menu *>> children;
    for (Forms::Menu *m : menus)
        children[m->ParentMenu()].append(m);
    // Sets the visibility of a menu and everything under it and tells whether it is shown, which
    // is what its parent needs to know. It is a std::function because the lambda calls itself.
    std::function<bool(Forms::Menu *)> settle = [&](Forms::Menu *m) {
        const QList<Forms::Menu *> kids = children.value(m);
        if (kids.isEmpty()) {
            // The Works submenu and "Скрыть Правую панель" while the view window's folder has
            // Works (the item keeps its enabled state, which the right frame's layout reads).
            const bool works = m->Name() == QLatin1String("mnuWork0") || m->Name() == QLatin1String("mnuWorksClose");
            // The two works items depend on the number of works and not on a command. Any other
            // item needs a command, and one whose name ends in "WebArc" needs the archive folder
            // as well.
            const bool on = works ? mnuWorksList && mnuWorksList->count() > 0
                                  : MenuCommands.contains(m->Name()) &&
                                        (webArcShown || !m->Name().endsWith(QLatin1String("WebArc")));
            m->setVisible(on);
            return on;
        }
        bool any = false;
        // Holds the last separator that has a shown entry above it, until a shown entry follows.
        // Of "A, -, -, B" the second line replaces the first and just one appears; in "A, -"
        // nothing follows and the line stays hidden.
        Forms::Menu *pendingLine = nullptr;
        bool shownBefore = false;
        for (Forms::Menu *k : kids) {
            if (k->Caption() == QLatin1String("-")) {
                // The user menu's line stands above its first entry too.
                const bool userLine = k->Name() == QLatin1String("lineu");
                // Lines are hidden first and shown again below when an entry calls for them, which
                // also clears what an earlier pass left.
                k->setVisible(userLine);
                if (userLine)
                    continue;
                // The line after the Works submenu comes and goes with it.
                const bool worksLine = k->Name() == QLatin1String("line5");
                if (shownBefore && (!worksLine || (mnuWorksList && mnuWorksList->count() > 0)))
                    pendingLine = k;
                continue;
            }
            // Called for every entry that is not a line, even after one has been found shown,
            // because the call also sets the entry's own visibility.
            if (settle(k)) {
                if (pendingLine)
                    pendingLine->setVisible(true);
                pendingLine = nullptr;
                shownBefore = true;
                any = true;
            }
        }
        // One hidden for good stays so; its items keep their keys.
        if (m_menusHiddenForGood.contains(m->Name()))
            any = false;
        m->setVisible(any);
        return any;
    };
    for (Forms::Menu *top : children.value(nullptr))
        settle(top);
    const int n = m_form.Ind_listview;
    // Both follow the history of the active panel, so they can change when another panel is
    // pressed.
    m_form.Menus(QStringLiteral("mnuGoBack"))->setEnabled(history().CanGoBack(n));
    m_form.Menus(QStringLiteral("mnuGoForward"))->setEnabled(history().CanGoForward(n));
}

// Shows the context menu at the point pressPoint kept and runs the chosen command. Entries that
// make no sense now are hidden for the time it is open and shown again afterwards.
void ShellPanels::ShowPanelMenu()
{
    if (!PopMenu2)
        return;
    UpdateMenuVisibility();
    // Items without a command are left out while the menu shows; the prepared states stay.
    QList<int> hidden;
    // Notes just the items that were visible. One that the mouse press had hidden is not in the
    // list and so stays hidden after the menu closes.
    const auto hide = [&](int i) {
        if (PopMenu2->Visible(i)) {
            PopMenu2->setVisible(i, false);
            hidden << i;
        }
    };
    for (int i = 1; i <= PopMenu2->Count(); ++i) {
        const QString key = PopMenu2->ItemKey(i);
        const bool line = PopMenu2->Caption(i) == QLatin1String("-");
        bool parent = false;
        for (int j = 1; j <= PopMenu2->Count(); ++j)
            if (PopMenu2->ParentIndex(j) == i)
                parent = true;
        // Submenu heads and lines have no command of their own; they are judged in the next two
        // passes by what remains around them.
        if (!line && !parent && !PopMenu2Commands.contains(key))
            hide(i);
    }
    // A submenu without a shown entry, and separators at an edge or doubled, go as well.
    for (int i = 1; i <= PopMenu2->Count(); ++i) {
        bool parent = false, shownKid = false;
        for (int j = 1; j <= PopMenu2->Count(); ++j)
            if (PopMenu2->ParentIndex(j) == i) {
                parent = true;
                // A line does not count as an entry: a submenu whose only visible child is a
                // separator is treated as empty.
                shownKid = shownKid || (PopMenu2->Visible(j) && PopMenu2->Caption(j) != QLatin1String("-"));
            }
        if (parent && !shownKid)
            hide(i);
    }
    for (int level : {0, 1}) {
        Q_UNUSED(level);
        int lastShown = 0;
        for (int i = 1; i <= PopMenu2->Count(); ++i) {
            if (!PopMenu2->Visible(i))
                continue;
            const bool line = PopMenu2->Caption(i) == QLatin1String("-");
            const bool lastWasLine = lastShown && PopMenu2->Caption(lastShown) == QLatin1String("-") &&
                                     PopMenu2->ParentIndex(lastShown) == PopMenu2->ParentIndex(i);
            // A line goes when nothing shown precedes it, when the item before it is a line of the
            // same menu, or when that item belongs to another menu. Of "Open, -, -, Paste" the
            // second line is hidden and lastShown stays on the first.
            if (line && (!lastShown || lastWasLine || PopMenu2->ParentIndex(lastShown) != PopMenu2->ParentIndex(i)))
                hide(i);
            else
                lastShown = i;
        }
        // A line left at the end has nothing below it to separate.
        if (lastShown && PopMenu2->Caption(lastShown) == QLatin1String("-"))
            hide(lastShown);
    }
    const int chosen = PopMenu2->ShowPopupMenu(pX, pY);
    // The states return before the command runs, so a command that reads or changes the menu finds
    // it as the mouse press prepared it.
    for (int i : hidden)
        PopMenu2->setVisible(i, true);
    // Hidden items keep their index, so the number chosen still leads to the right key. Closing
    // the menu without a choice gives no positive number and nothing runs.
    if (chosen > 0)
        if (const auto command = PopMenu2Commands.value(PopMenu2->ItemKey(chosen)))
            command();
}

// ---- The frames' commands ----

namespace {

// A switch of the right or side frame is kept in the settings file at once.
void storeViewKey(const char *key, bool on)
{
    QuentaSettings::IniWrite(QStringLiteral("View"), QString::fromLatin1(key), on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool isNetworkPath(const QString &path)
{
    // The literal is two backslashes, the start of a UNC path: "\\server\share" is a network path,
    // while "C:\Work" and an empty path are not.
    return path.startsWith(QStringLiteral("\\\\"));
}

} // namespace

// Keeps the state in m_worksCloseOn, apart from the menu, because View decides by it whether the
// right frame may stay without the application list. Call this before View when the value has to
// count.
void ShellPanels::setWorksCloseEnabled(bool on)
{
    m_worksCloseOn = on;
    // Once the attached popup layer has the item, that layer is asked to enable it; before that
    // the plain menu is.
    if (PopMenu1 && PopMenu1->ItemExists(QStringLiteral("mnuWorksClose")))
        PopMenu1->setEnabled(QStringLiteral("mnuWorksClose"), on);
    else if (Forms::Menu *close = m_form.Menus(QStringLiteral("mnuWorksClose")))
        close->setEnabled(on);
}

void ShellPanels::mnuViewSrv_Click()
{
    Forms::Menu *item = m_form.Menus(QStringLiteral("mnuViewSrv"));
    Forms::Frame *frame2 = m_form.Frame2();
    // A right frame that is hidden or pushed off the window keeps no mode.
    if (!frame2->isVisibleTo(&m_form) || frame2->Left() >= m_form.ScaleWidth()) {
        m_form.Menus(QStringLiteral("mnuViewAppList"))->setChecked(false);
        m_form.Chk_work = false;
        m_form.Menus(QStringLiteral("mnuViewWork"))->setChecked(false);
        state().ViewWork = false;
    }
    // Read after the block above, which changes the other two items but not this one. The side
    // frame, the toolbar button, the state and the settings file all take this one value.
    const bool on = !item->Checked();
    item->setChecked(on);
    m_form.Frame1()->setVisible(on);
    m_form.setToolbarValue(QStringLiteral("Service"), on);
    state().View_Srv = on ? 1 : 0;
    // Panels 1 and 3 move into or out of the side frame's place, so the new View_Srv must be
    // stored first.
    View(state().View_App, state().View_Srv, 0);
    storeViewKey("Srv", on);
}

void ShellPanels::mnuViewAppList_Click()
{
    ShellState &st = state();
    Forms::Menu *item = m_form.Menus(QStringLiteral("mnuViewAppList"));
    Forms::Menu *work = m_form.Menus(QStringLiteral("mnuViewWork"));
    Forms::Frame *frame2 = m_form.Frame2();
    // A step that fails is reported and the next one runs.
    const auto step = [](const std::function<void()> &run) {
        // A Vb error ends the step it occurs in and no other, so the remaining steps may find the
        // work of an earlier one half done. Other exceptions pass through.
        try {
            run();
        } catch (const Vb::VbError &e) {
            Boxes::MsgBox(QStringLiteral("Ошибка в модуле mnuViewAppList \r\n") + QString::number(e.number()) + QLatin1Char(' ') +
                          e.description());
        }
    };
    step([&] { frame2->setToolTipText(QString()); });
    // The Work mode is left first.
    step([&] {
        if (work->Checked()) {
            // mnuWorksClose_Click returns early when the right frame is hidden, so the tick and
            // ViewWork are cleared below in either case.
            if (const auto close = MenuCommands.value(QStringLiteral("mnuWorksClose")))
                close();
            m_form.frame2StandardWidth();
        }
        work->setChecked(false);
        st.ViewWork = false;
    });
    // Read after the Work mode is left, because mnuViewWork_Click can change this tick on its way
    // out.
    const bool wasOn = item->Checked();
    st.Root_dir4 = st.AppList;
    const bool listExists = !st.AppList.isEmpty() && QFileInfo(WinPath::toNative(st.AppList)).isDir();
    step([&] {
        if (listExists && !wasOn) {
            st.WN4 = QStringLiteral("-1");
            st.Par_dir4 = st.DirPath;
            frame2->setCaption(QStringLiteral("Список Приложений"));
            PanelState &ps = panel[4];
            // Worked out while Path4 still has the old folder. A panel already on the list's
            // folder with rows in it is shown again without being read anew.
            const bool relist = st.Path4 != st.AppList || list(4)->ListItems().Count() == 0;
            // The filter and the other folders belong to the previous content, so they are reset
            // when the folder changes and kept when the same folder is merely listed again.
            if (st.Path4 != st.AppList) {
                ps.altPath.clear();
                ShellHelpers::ClearCollection(ps.altFolders);
                ps.filter.ShowFiles = true;
                ps.filter.ShowFolders = true;
                ps.filter.ShowHidden = false;
                ps.filter.Template = QStringLiteral("*.*");
                if (m_form.Ind_listview == 4)
                    Toolbar2_init(4);
            }
            if (relist) {
                st.Template4 = QStringLiteral("*.*");
                st.Path4 = st.AppList;
                leaveSource(4);
                Navigate(st.AppList, QStringLiteral("*.*"), 4, 0, QString(), std::nullopt);
            }
            // The application list has its own switch, so the command that closes a work is turned
            // off. View then shows the frame because App is 1.
            setWorksCloseEnabled(false);
        } else if (list(1)->isVisibleTo(&m_form)) {
            // The focus goes to panel 1 before the right frame is hidden, so that it does not stay
            // in a list that disappears.
            list(1)->setFocus();
        }
    });
    const bool on = !wasOn;
    step([&] {
        item->setChecked(on);
        m_form.setToolbarValue(QStringLiteral("App"), on);
        if (on) {
            m_form.setToolbarValue(QStringLiteral("Work"), false);
            frame2->setVisible(true);
            // Cleared so that from here on App alone decides in View whether the frame is shown.
            m_form.Chk_work = false;
        } else {
            frame2->setVisible(false);
        }
    });
    step([&] {
        st.View_App = on ? 1 : 0;
        View(st.View_App, st.View_Srv, 0);
        panel[4].statusText = panel[4].rootStatusText = QStringLiteral("Список Приложений");
        ListView1_Click(m_form.Ind_listview);
        Lvwscroll::instance().SetMaxColWidth(list(4));
        Lvwscroll::instance().FindListitem(list(4), QStringLiteral("DirUp"), QStringLiteral(".."));
    });
    // A step of its own, so the switch is written to the settings even when the layout before it
    // failed.
    step([&] { storeViewKey("App", on); });
}

// Switches the Work mode of panel 4. Leaving it clears the work's paths and either brings the
// application list back or hides the frame. Entering it with wFlag set shows the content the
// caller has put into the state; with wFlag clear the user first chooses a work in the editor.
void ShellPanels::mnuViewWork_Click()
{
    // A running icon extraction of the right panel ends first.
    panel[4].iconStop = true;
    if (m_form.ProgressBar1())
        m_form.ProgressBar1()->setVisible(false);
    panel[4].iconDone = true;
    // Gives the running extraction a turn to see the stop flag. Other events run here too, so the
    // ticks are read after it and not before.
    Vb::DoEvents();
    ShellState &st = state();
    Forms::Frame *frame2 = m_form.Frame2();
    frame2->setToolTipText(QString());
    SetStatusText(QStringLiteral("Status"), QString());
    Forms::Menu *item = m_form.Menus(QStringLiteral("mnuViewWork"));
    Forms::Menu *appList = m_form.Menus(QStringLiteral("mnuViewAppList"));
    const bool on = !item->Checked();
    item->setChecked(on);
    st.ViewWork = on;
    PanelState &ps = panel[4];
    if (!on) {
        m_form.setToolbarValue(QStringLiteral("Work"), false);
        setWorksCloseEnabled(false);
        // The filter strip goes back to panel 1, as the work it served is being left.
        Toolbar2_init(1);
        // Needs Root_dir4, which is cleared just below, so the share is disconnected first.
        if (!st.Par_dir4.isEmpty() && isNetworkPath(st.Root_dir4))
            LAN().Disconnect(st.Root_dir4, false);
        st.Par_dir4.clear();
        st.Root_dir4.clear();
        if (mnuWorksList)
            mnuWorksList->checkOnly(-1);
        m_form.Chk_work = false;
        if (!st.AppList.isEmpty() && QFileInfo(WinPath::toNative(st.AppList)).isDir()) {
            frame2->setCaption(QStringLiteral("Список Приложений"));
            m_form.frame2StandardWidth();
            // Set when the mode was entered and the application list was on screen, so that
            // leaving returns to what was there before.
            if (AppListWasShown) {
                // The application list comes back in the right frame.
                appList->setChecked(true);
                m_form.setToolbarValue(QStringLiteral("App"), true);
                st.Template4 = QStringLiteral("*.*");
                st.WN4 = QStringLiteral("-1");
                ps.altPath.clear();
                ShellHelpers::ClearCollection(ps.altFolders);
                st.Path4 = st.AppList;
                // The panel lets go of the source that filled it before it is listed from the
                // folder again.
                leaveSource(4);
                Navigate(st.AppList, QStringLiteral("*.*"), 4, 0, QString(), std::nullopt);
                ps.statusText = ps.rootStatusText = QStringLiteral("Список Приложений");
                st.View_App = 1;
                View(1, st.View_Srv, 0);
            } else {
                m_form.setToolbarValue(QStringLiteral("App"), false);
                appList->setChecked(false);
                AppListWasShown = true;
                st.View_App = 0;
                View(0, st.View_Srv, 0);
                frame2->setVisible(false);
                leaveSource(4);
            }
            storeViewKey("App", st.View_App == 1);
        }
        storeViewKey("Work", item->Checked());
        return;
    }
    // Both are needed: the item may be ticked while the frame is hidden, and then there was no
    // list on screen to come back to. It must be taken before the tick is cleared two steps below.
    AppListWasShown = appList->Checked() && frame2->isVisibleTo(&m_form);
    m_form.setToolbarValue(QStringLiteral("App"), false);
    appList->setChecked(false);
    st.View_App = 0;
    storeViewKey("App", false);
    // Switched on by the user, the right panel has no work of its own yet: the list editor
    // chooses one (its OK switches the mode on again for the chosen work).
    if (!m_form.wFlag) {
        // Cleared before the editor opens, so that a set flag afterwards shows that the editor has
        // opened a work.
        m_form.Chk_work = false;
        // The editor of the view window's folder, with or without a current project.
        try {
            Boxes::Dialog(QStringLiteral("frmWork"), {{QStringLiteral("Path"), st.DirPath}});
        } catch (const Vb::VbError &e) {
            // Error 400 is Visual Basic's "Form already displayed; can't show modally". With the
            // editor already open there is nothing to report.
            if (e.number() != 400)
                Boxes::MsgBox(QStringLiteral("Ошибка в модуле mnuViewWork_Click ") + QString::number(e.number()) + QStringLiteral("  ") +
                              e.description());
        }
        // A work the editor opened came on with the list already unchecked.
        if (item->Checked() && m_form.Chk_work)
            AppListWasShown = false;
    }
    // With no path, no other folders and no browser cache there is nothing to navigate to. A
    // missing folder list counts as an empty one.
    if (st.Path4.isEmpty() && ps.altFolders.value_or(QStringList()).isEmpty() && !ps.ieCache) {
        // Nothing chosen and nothing to list.
        storeViewKey("Work", item->Checked());
        return;
    }
    bool ok = false;
    const int wn = st.WN4.trimmed().toInt(&ok);
    // WN4 counts from 0: with five works "2" gives the third, while "-1", "5" or a text gives
    // null. The result points into Works, so Works must not be resized before its last use below.
    const WorkEntry *w = ok && wn >= 0 && wn < Works.size() ? &Works[wn] : nullptr;
    if (w) {
        ps.filter.ShowFolders = w->ShowSubFolders;
        ps.filter.UseTemplateForSubfolders = w->TemplateInSubFolders;
        ps.filter.Template = w->Template;
        st.Template4 = w->Template;
    } else {
        // Without a work the template in the state holds, as the command that chose the folder
        // left it.
        ps.filter.Template = st.Template4;
    }
    // The share has to be connected before Navigate reads the folder.
    if (isNetworkPath(st.Path4))
        LAN().Connect(st.Path4);
    if (!ps.ieCache) {
        if (w) {
            // The work's folders are worked out anew, and the ShowFolders value taken from the
            // entry above gives way to the one WorksMenu derives.
            ps.altFolders = WorksMenu::BuildWorkPathList(*w, false);
            ps.filter.ShowFolders = WorksMenu::showFolders(*w);
        }
        const QString tmpl = st.Template4.isEmpty() ? QStringLiteral("*.*") : st.Template4;
        // The work is passed counted from 1, so that 0 can stand for no work: the first work,
        // number 0 in WN4, goes in as 1.
        Navigate(st.Path4, tmpl, 4, w ? wn + 1 : 0, ps.altPath, ps.altFolders);
    }
    ps.statusText = ps.rootStatusText = w ? w->Name : st.Path4;
    m_form.Chk_work = true;
    frame2->setVisible(true);
    m_form.setToolbarValue(QStringLiteral("Work"), true);
    // Must come before View, which hides the frame when App is 0 and this flag is off, and App was
    // set to 0 above.
    setWorksCloseEnabled(true);
    // The caption stays: the command that filled the panel gives it.
    View(st.View_App, st.View_Srv, 0);
    // Follows View, which has just given panel 1 the space up to the right frame; the two then
    // share the width.
    m_form.shareWidthWithFrame2();
    storeViewKey("Work", item->Checked());
    FindTwoDots(4);
    Lvwscroll::instance().SetMaxColWidth(list(4));
}

void ShellPanels::mnExit_Click(int ItemNumber)
{
    // The numbers are the positions of kExitItems as InitExitMenu added them. Position 2 is the
    // separator and falls to the default, so a row moved in the table needs its case moved here.
    switch (ItemNumber) {
    case 1:
        m_form.close();
        break;
    case 3:
        m_form.Command1_Click();
        break;
    case 4:
        m_form.Command4_Click();
        break;
    case 5:
        // The numbers cross here: item 5, the change of user, calls Command6, and item 6, sleep,
        // calls Command5.
        m_form.Command6_Click();
        break;
    case 6:
        m_form.Command5_Click();
        break;
    default:
        break;
    }
}

// Ends what the four panels still have running. For each panel the connection is left first, then
// the icon pass is told to stop and gets a turn to do so, and the archive mode is cleared last.
void ShellPanels::StopPanelWork()
{
    // May be null when no source is registered for FTP; the loop then goes straight to the icon
    // passes.
    PanelSource *ftp = sourceFor(QStringLiteral("ftp://"));
    for (int i = 1; i <= 4; ++i) {
        // A panel on an FTP site closes its connection first.
        if (ftp && ftp->holds(i))
            ftp->leave(i);
        panel[i].iconStop = true;
        // Without this turn of the event loop a running pass would not get to see the flag before
        // the next panel is handled.
        Vb::DoEvents();
        if (panel[i].arcMode)
            SetArcFlag(i, 0);
    }
}
