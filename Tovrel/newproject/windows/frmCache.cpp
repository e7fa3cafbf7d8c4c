/*
 * Runs the window that edits the application cache, with a second list beside it for the general
 * application list, the Start Menu, the desktop or Quick Launch. Toolbar buttons and menu items
 * lead to the same few methods, which hand row numbers to m_model, let it do the work and refill
 * the lists from it; rows and model items must therefore stay in the same order. A change to the
 * cache made here goes through changedCache(), which marks the answer and calls a refresh function
 * shared by all instances of the window.
 */
#include "Tovrel/newproject/windows/frmCache.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/windows/HelpWindows.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/services/ShellHelpers.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace NewProject {

namespace {

// The pictures of the toolbars and menus (ImageList0): key, theme icons, letter without one.
struct PictureKey {
    // One string may hold several theme names parted by a blank, as for "Rename". The letter is
    // read as UTF-8, the other two as Latin-1.
    const char *key, *theme, *letter;
};
constexpr PictureKey kPictures[] = {
    {"Applications", "applications-other", "П"}, {"Start", "start-here", "М"},
    {"Desktop", "user-desktop", "Р"},            {"Delete", "edit-delete", "У"},
    {"Rename", "edit-rename accessories-text-editor", "И"}, {"QL", "system-run", "Б"},
    {"Open", "document-open", "Д"},              {"Help", "help-contents help-browser", "?"},
    {"MkDir", "folder-new", "Н"},                {"UnSelect", "edit-select-none edit-clear", "О"},
};

// A toolbar button: its key, picture key and tool tip.
struct Tool {
    // The key is what the command methods compare, the picture is a key of kPictures, and the two
    // may differ: the button "Other" shows "Open", and "Unselect" shows "UnSelect" with a capital
    // S.
    const char *key, *picture, *tip;
};
// View v has entry v - 1 here and in the two menu tables below, so all three must keep the order
// of the AppCache views.
constexpr Tool kViewTools[] = {
    {"App", "Applications", "Список Приложений"},
    {"Start", "Start", "Меню Пуск"},
    {"Desktop", "Desktop", "Рабочий стол"},
    {"QuickLaunch", "QL", "Быстрый Запуск"},
};
// These keys go to cacheCommand(), those of kAppTools to appCommand(); the same key on both bars
// thus acts on different lists.
constexpr Tool kCacheTools[] = {
    {"Other", "Open", "Добавить ярлык Приложения"},
    {"Unselect", "UnSelect", "Отменить выделение"},
    {"Rename", "Rename", "Переименовать выделенные"},
    {"Delete", "Delete", "Удалить выделенные"},
};
constexpr Tool kAppTools[] = {
    {"Other", "Open", "Добавить ярлык Приложения"},
    {"MkDir", "MkDir", "Создать папку"},
    {"Unselect", "UnSelect", "Отменить выделение"},
    {"Rename", "Rename", "Переименовать выделенные"},
    {"Delete", "Delete", "Удалить выделенные"},
    {"Help", "Help", "Справка"},
};

const char *const kViewMenus[] = {"mnuViewAppAll", "mnuViewAppStart", "mnuViewAppDesktop", "mnuViewAppQuickLaunch"};
const char *const kViewMenuCaptions[] = {"Общий список Приложений", "Меню Пуск", "Рабочий стол", "Быстрый Запуск"};

QIcon themed(const char *names, const QString &letter)
{
    return QIcon(QPixmap::fromImage(IconExtract::themeIconOrLetter(QString::fromLatin1(names), letter, 16)));
}

// Several rows can be selected at once, for copying and deleting. Editing in place is off, because
// renaming has to go through the model.
QTreeWidget *makeList(QWidget *parent, const QString &name)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels({QStringLiteral("Имя"), QStringLiteral("Тип")});
    list->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    return list;
}

// Gives one style to a whole table, which is why the view buttons, forming a group, and the plain
// commands are added by separate calls. The count is passed because the array arrives as a bare
// pointer.
void addTools(Forms::Toolbar *bar, const Tool *tools, size_t count, int style)
{
    for (size_t i = 0; i < count; ++i)
        bar->Buttons()
            .Add(0, QLatin1String(tools[i].key), {}, style, QLatin1String(tools[i].picture))
            ->setToolTipText(QString::fromUtf8(tools[i].tip));
}

// One function for all instances, so it can be set before a window exists. It may be empty, and
// calling an empty one throws; changedCache() tests it first.
std::function<void()> &cacheRefresh()
{
    static std::function<void()> refresh;
    return refresh;
}

std::function<void(const QString &)> &namesStatus()
{
    static std::function<void(const QString &)> status;
    return status;
}

int twipsX(double t) { return Forms::Twips::toPixelsX(t); }
int twipsY(double t) { return Forms::Twips::toPixelsY(t); }

} // namespace

// Builds and connects the controls only; both lists stay empty until activate() runs at the first
// showing.
frmCache::frmCache(const QString &viewFolder, const QString &appList, bool oldBrowser, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint),
      m_model(viewFolder, appList)
{
    setObjectName(QStringLiteral("frmCache"));
    setWindowTitle(QStringLiteral("Модификация Кэша Приложений"));
    setModal(true);

    // Filled first, because the menu items below take their icons from it by key.
    m_pictures = new Forms::ImageList(QStringLiteral("ImageList0"), this);
    for (const PictureKey &p : kPictures) {
        const QIcon icon = themed(p.theme, QString::fromUtf8(p.letter));
        m_pictures->Add(QLatin1String(p.key), Forms::Picture(icon.pixmap(16, 16), Forms::Picture::vbPicTypeIcon));
    }
    auto picture = [this](const char *key) { return m_pictures->iconOf(QLatin1String(key)); };

    m_cacheFrame = new QGroupBox(QStringLiteral("Кэш"), this);
    m_cacheFrame->setObjectName(QStringLiteral("Frame1"));
    m_cache = makeList(m_cacheFrame, QStringLiteral("ListView1"));
    (new QVBoxLayout(m_cacheFrame))->addWidget(m_cache);
    m_appFrame = new QGroupBox(this);
    m_appFrame->setObjectName(QStringLiteral("Frame2"));
    m_apps = makeList(m_appFrame, QStringLiteral("ListView2"));
    (new QVBoxLayout(m_appFrame))->addWidget(m_apps);

    m_cacheBar = new Forms::Toolbar(this, QStringLiteral("Toolbar2"));
    m_cacheBar->setImageList(m_pictures);
    addTools(m_cacheBar, kCacheTools, std::size(kCacheTools), Forms::Button::tbrDefault);
    m_appBar = new Forms::Toolbar(this, QStringLiteral("Toolbar1"));
    m_appBar->setImageList(m_pictures);
    addTools(m_appBar, kViewTools, std::size(kViewTools), Forms::Button::tbrButtonGroup);
    m_appBar->Buttons().Add(0, QStringLiteral("sep"), {}, Forms::Button::tbrSeparator);
    addTools(m_appBar, kAppTools, std::size(kAppTools), Forms::Button::tbrDefault);
    // Hidden and not left out, so pressView() still finds the button by its key.
    m_appBar->Buttons().Item(QStringLiteral("QuickLaunch"))->setVisible(!oldBrowser);
    // Both toolbars drawn as the main window's are: flat buttons, the current view's shown down.
    MakeGlimra &g = MakeGlimra::instance();
    g.MakeXPToolbar(m_cacheBar);
    g.MakeXPToolbar(m_appBar);
    connect(m_cacheBar, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { cacheCommand(b->Key()); });
    connect(m_appBar, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) {
        // The view buttons are looked for first and any other key goes on to appCommand(). The
        // cast to void drops the result of showView(), as this handler returns nothing.
        for (int v = AppCache::Applications; v <= AppCache::QuickLaunch; ++v)
            if (b->Key() == QLatin1String(kViewTools[v - 1].key))
                return void(showView(v));
        appCommand(b->Key());
    });

    m_add = new QPushButton(QStringLiteral("<"), this);
    m_add->setObjectName(QStringLiteral("cmdAdd"));
    m_add->setToolTip(QStringLiteral("Добавить ярлык Приложения в Кэш"));
    m_addApp = new QPushButton(QStringLiteral(">"), this);
    m_addApp->setObjectName(QStringLiteral("cmdAddApp"));
    m_addApp->setToolTip(QStringLiteral("Добавить ярлык Приложения в список Правого фрейма"));
    // In a QDialog Enter can press an auto-default button; with that left on, the key could copy
    // rows by accident.
    for (QPushButton *b : {m_add, m_addApp}) {
        b->setAutoDefault(false);
        b->setFixedSize(twipsX(375), twipsY(375));
    }
    connect(m_add, &QPushButton::clicked, this, &frmCache::cmdAdd_Click);
    connect(m_addApp, &QPushButton::clicked, this, &frmCache::cmdAddApp_Click);

    m_menu = new QMenuBar(this);
    // "run" is a generic parameter, so each lambda is passed on with its own type. With the window
    // as context, the connection ends when the window goes.
    auto item = [this](QMenu *menu, const char *name, const char *caption, const QIcon &icon, auto run) {
        QAction *a = menu->addAction(icon, QString::fromUtf8(caption), this, run);
        a->setObjectName(QLatin1String(name));
        return a;
    };
    QMenu *cacheMenu = m_menu->addMenu(QStringLiteral("Кэш"));
    cacheMenu->setObjectName(QStringLiteral("mnuCache"));
    item(cacheMenu, "mnuCacheAddLnk", "Добавить ярлык Приложения", picture("Open"), [this] { cacheCommand(QStringLiteral("Other")); });
    item(cacheMenu, "mnuCacheRen", "Переименовать выделенные", picture("Rename"), [this] { cacheCommand(QStringLiteral("Rename")); });
    item(cacheMenu, "mnuCacheDel", "Удалить выделенные", picture("Delete"), [this] { cacheCommand(QStringLiteral("Delete")); });
    item(cacheMenu, "mnuCacheUnSel", "Отменить выделение", picture("UnSelect"), [this] { cacheCommand(QStringLiteral("Unselect")); });
    cacheMenu->addSeparator();
    item(cacheMenu, "mnuCacheCopyApp", "Копировать выделенные в Правый Список", QIcon(), [this] { cmdAddApp_Click(); });
    QMenu *appMenu = m_menu->addMenu(QStringLiteral("Приложения"));
    appMenu->setObjectName(QStringLiteral("mnuApp"));
    for (int v = AppCache::Applications; v <= AppCache::QuickLaunch; ++v) {
        // A click on a checkable item flips its mark, even on the view that is already shown.
        // pressView(), called at the end of showView(), sets the marks right again.
        QAction *a = item(appMenu, kViewMenus[v - 1], kViewMenuCaptions[v - 1], picture(kViewTools[v - 1].picture),
                          [this, v] { showView(v); });
        a->setCheckable(true);
        m_viewItems.insert(v, a);
    }
    appMenu->addSeparator();
    item(appMenu, "mnuAppAddLnk", "Добавить ярлык Приложения", picture("Open"), [this] { appCommand(QStringLiteral("Other")); });
    item(appMenu, "mnuAppkDir", "Создать папку", picture("MkDir"), [this] { appCommand(QStringLiteral("MkDir")); });
    item(appMenu, "mnuAppUnSel", "Отменить выделение", picture("UnSelect"), [this] { appCommand(QStringLiteral("Unselect")); });
    item(appMenu, "mnuAppRen", "Переименовать выделенные", picture("Rename"), [this] { appCommand(QStringLiteral("Rename")); });
    item(appMenu, "mnuAppDel", "Удалить выделенные", picture("Delete"), [this] { appCommand(QStringLiteral("Delete")); });
    appMenu->addSeparator();
    item(appMenu, "mnuAppCopyCache", "Копировать выделенные в Кэш", QIcon(), [this] { cmdAdd_Click(); });
    m_menu->addAction(QStringLiteral("Закрыть"), this, &QDialog::accept)->setObjectName(QStringLiteral("mnuUnload"));

    // Panels 2 and 3 count the cache list, 5 and 6 the application list; 1 and 4 stay empty.
    m_status = new Forms::StatusBar(this, QStringLiteral("StatusBar1"));
    m_status->Panels().Clear();
    for (int i = 1; i <= 6; ++i)
        m_status->Panels().Add()->setWidth(i == 1 || i == 4 ? 150 : 1500);

    // The filter sees the keys before the lists do, so eventFilter() can take them ahead of the
    // tree's own key handling.
    m_cache->installEventFilter(this);
    m_apps->installEventFilter(this);
    HelpPages::bindF1(this, [this] { appCommand(QStringLiteral("Help")); });
    connect(m_apps, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *row) {
        // The row number is taken before fillApps() deletes the row object, and the pointer is not
        // used after that.
        if (m_model.open(m_apps->indexOfTopLevelItem(row)))
            fillApps();
        Status();
    });
    connect(m_cache, &QTreeWidget::itemSelectionChanged, this, &frmCache::Status);
    connect(m_apps, &QTreeWidget::itemSelectionChanged, this, &frmCache::Status);

    // resizeEvent() adds the 120 back to the width: at the least width of 7590 twips it works with
    // 7710 and has nothing extra to share out.
    setMinimumSize(twipsX(7710 - 120), twipsY(6135 - 420));
    resize(twipsX(9600), twipsY(6600));
}

void frmCache::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance when a minimised window is
    // restored; lists, view and selection are then kept.
    if (!event->spontaneous())
        activate();
}

void frmCache::activate()
{
    // Every showing: the Cache folder made when missing, listed afresh, the Start Menu shown.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Has to come before listCache(), which then has a folder to list.
    m_model.ensureCache();
    m_model.listCache();
    fillCache();
    // Override cursors stack, so this one is taken off before showView() sets and restores its
    // own.
    QApplication::restoreOverrideCursor();
    // showView() returns false when the model refuses the view. The fallback runs only for an
    // empty list, so rows from an earlier showing stay.
    if (!showView(AppCache::StartMenu) && m_apps->topLevelItemCount() == 0) {
        // No Start Menu at the first showing: the list shows the view the window is on.
        m_model.listApps();
        fillApps();
        m_appFrame->setTitle(AppCache::viewCaption(m_model.view()));
    }
    Status();
}

void frmCache::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The extra width above the least is shared equally by the two frames.
    const double w = Forms::Twips::fromPixelsX(width()) + 120;
    // At 9600 twips w is 9720, which leaves 2010 to share: the cache frame gets 1005 + 3075 = 4080
    // and the application frame 1005 + 3675 = 4680.
    const int cacheWidth = twipsX((w - 7710) / 2 + 3075), appWidth = twipsX((w - 7710) / 2 + 3675);
    const int margin = twipsX(60);
    const int menuHeight = m_menu->sizeHint().height();
    m_menu->setGeometry(0, 0, width(), menuHeight);
    // Both bars get the height of the taller one, so the two frames start on the same line.
    const int barHeight = std::max(m_cacheBar->sizeHint().height(), m_appBar->sizeHint().height());
    const int top = menuHeight + barHeight + margin;
    // Never below zero, even when the bars and margins need more than the window's height.
    const int frameHeight = std::max(0, height() - top - m_status->height() - margin);
    m_cacheFrame->setGeometry(margin, top, cacheWidth, frameHeight);
    const int appLeft = margin + cacheWidth + twipsX(645);
    // The smaller value keeps a margin free at the right edge, should rounding or a narrow window
    // leave less than appWidth.
    m_appFrame->setGeometry(appLeft, top, std::min(appWidth, width() - appLeft - margin), frameHeight);
    m_cacheBar->setGeometry(margin, menuHeight, cacheWidth, barHeight);
    m_appBar->setGeometry(appLeft, menuHeight, width() - appLeft, barHeight);
    // The gap between the frames is 645 twips wide; a button of 375 that starts 165 into it leaves
    // 105 on its right.
    const int buttonsLeft = margin + cacheWidth + twipsX(165);
    const int middle = top + frameHeight / 2;
    m_add->move(buttonsLeft, middle - m_add->height() - twipsY(60));
    m_addApp->move(buttonsLeft, middle + twipsY(60));
    // Back in twips, the measure the panels were first given. Each list has two panels sharing its
    // width: with 4080 and 4680 that makes 2040 and 2340 apiece, apart from rounding.
    const double half1 = Forms::Twips::fromPixelsX(cacheWidth) / 2, half2 = Forms::Twips::fromPixelsX(appWidth) / 2;
    m_status->Panels().Item(2)->setWidth(half1);
    m_status->Panels().Item(3)->setWidth(half1);
    m_status->Panels().Item(5)->setWidth(half2);
    m_status->Panels().Item(6)->setWidth(half2);
}

// Adds one row for each item in the given order; selectedRows(), currentRow() and select() rely on
// row i being item i. Items marked as twins have their file in the folder "twin", the others in
// "folder".
void frmCache::fill(QTreeWidget *list, const QList<AppCache::Item> &items, const QString &folder, const QString &twin)
{
    cQuenta &q = cQuenta::instance();
    // A file shows its own icon; a second file of the same name shows the first one's.
    QHash<QString, QIcon> icons;
    static const QIcon folderIcon = themed("folder", QStringLiteral("П"));
    static const QIcon upIcon = themed("go-up", QStringLiteral(".."));
    static const QIcon rootIcon = themed("go-top go-home", QStringLiteral("."));
    // The display names go in with the rows: the main window's status bar says so.
    const bool named = std::any_of(items.cbegin(), items.cend(), [](const AppCache::Item &it) { return it.record > 0; });
    if (named && namesStatus())
        namesStatus()(QStringLiteral("Замена имён"));
    // Deletes the row objects, so no pointer to a row may be kept across a refill. The selection
    // goes with them.
    list->clear();
    for (const AppCache::Item &it : items) {
        auto *row = new QTreeWidgetItem(list, {it.text, it.extension});
        if (it.isFolder()) {
            row->setIcon(0, folderIcon);
        } else if (it.icon == QLatin1String("DirUp")) {
            // The rows for going up and to the root have fixed pictures; no icon is extracted for
            // them.
            row->setIcon(0, upIcon);
        } else if (it.icon == QLatin1String("Root")) {
            row->setIcon(0, rootIcon);
        } else {
            // The icon map lives for this one fill, so the next listing reads the icons again.
            const QString key = q.file_name(it.diskName);
            if (!icons.contains(key)) {
                QImage image;
                if (q.Icon_Extract2(q.PathAndSlash(it.twin ? twin : folder) + it.diskName, image))
                    icons.insert(key, QIcon(QPixmap::fromImage(image)));
            }
            // A failed extraction puts nothing into the map: the row gets an empty icon, and the
            // next file of that name is tried afresh.
            row->setIcon(0, icons.value(key));
        }
    }
    if (named && namesStatus())
        namesStatus()(QStringLiteral("Замена имён завершена"));
}

void frmCache::fillCache()
{
    fill(m_cache, m_model.cacheItems(), m_model.cacheFolder(), QString());
    // Set here as well as in Status(), so the total is already right when changedCache() calls the
    // refresh function.
    m_status->Panels().Item(2)->setText(QStringLiteral("Всего: ") + QString::number(m_cache->topLevelItemCount()));
}

void frmCache::fillApps()
{
    fill(m_apps, m_model.appItems(), m_model.CurPath(), m_model.AltPath());
    // Must follow the refill, since the row to select exists only then.
    select(m_apps, m_model.takePick());
}

// Selects the first row that matches the pick in both text and icon key. A pick without an icon
// key passes over an item of the same text that has one, so the two are not mixed up. An empty
// text, or no match at all, leaves the selection as it is.
void frmCache::select(QTreeWidget *list, const AppCache::Pick &pick)
{
    if (pick.text.isEmpty())
        return;
    const QList<AppCache::Item> &items = list == m_cache ? m_model.cacheItems() : m_model.appItems();
    // Bounded by both counts, so a list holding fewer rows than the model has items is not read
    // past its end.
    for (int i = 0; i < items.size() && i < list->topLevelItemCount(); ++i) {
        const AppCache::Item &it = items[i];
        const bool kind = pick.icon.isEmpty() ? it.icon.isEmpty() : it.icon == pick.icon;
        if (!kind || it.text != pick.text)
            continue;
        QTreeWidgetItem *row = list->topLevelItem(i);
        list->clearSelection();
        list->setCurrentItem(row);
        row->setSelected(true);
        list->scrollToItem(row);
        return;
    }
}

// Counts what the lists hold and not what the model holds, so it has to run after a refill. The
// selection signals call it too, which keeps panels 3 and 6 up to date.
void frmCache::Status()
{
    auto panel = [this](int i, const QString &text) { m_status->Panels().Item(i)->setText(text); };
    panel(2, QStringLiteral("Всего: ") + QString::number(m_cache->topLevelItemCount()));
    panel(3, QStringLiteral("Выделено: ") + QString::number(m_cache->selectedItems().size()));
    panel(5, QStringLiteral("Всего: ") + QString::number(m_apps->topLevelItemCount()));
    panel(6, QStringLiteral("Выделено: ") + QString::number(m_apps->selectedItems().size()));
}

// Joins the four counting panels with blanks, for example "Всего: 4 Выделено: 1 Всего: 12
// Выделено: 0", cache list first.
QString frmCache::statusText() const
{
    QStringList texts;
    for (int i : {2, 3, 5, 6})
        texts << m_status->Panels().Item(i)->Text();
    return texts.join(QLatin1Char(' '));
}

// Walks from top to bottom, so the numbers come in ascending order whatever the order of the
// clicks. They serve as item numbers for the model.
QList<int> frmCache::selectedRows(QTreeWidget *list)
{
    QList<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            rows << i;
    return rows;
}

// The current row counts only while it is selected, because clearing the selection leaves it
// current. Otherwise the topmost selected row is taken: with rows 2 and 5 selected and row 7
// merely current, the result is 2. With nothing selected it is -1, which callers pass on to the
// model.
int frmCache::currentRow(QTreeWidget *list)
{
    if (QTreeWidgetItem *row = list->currentItem(); row && row->isSelected())
        return list->indexOfTopLevelItem(row);
    const QList<int> rows = selectedRows(list);
    return rows.isEmpty() ? -1 : rows.first();
}

// The list is refilled before the refresh function is called. m_changed is not reset in this code,
// so one change is enough for the final answer.
void frmCache::changedCache()
{
    fillCache();
    m_changed = true;
    if (cacheRefresh())
        cacheRefresh()();
}

// Replaces the function for all instances; an empty one turns the call off.
void frmCache::setCacheRefresh(std::function<void()> refresh)
{
    cacheRefresh() = std::move(refresh);
}

void frmCache::setNamesStatus(std::function<void(const QString &)> status)
{
    namesStatus() = std::move(status);
}

void frmCache::cmdAdd_Click()
{
    if (m_apps->topLevelItemCount() == 0)
        return;
    // Only a count above zero marks the cache as changed and calls the refresh function; otherwise
    // the list is just filled again.
    if (m_model.copyToCache(selectedRows(m_apps)) > 0)
        changedCache();
    else
        fillCache();
    m_apps->clearSelection();
    Status();
}

void frmCache::cmdAddApp_Click()
{
    if (m_cache->topLevelItemCount() == 0)
        return;
    // Copies out of the cache and leaves it as it was, so changedCache() is not called here.
    m_model.copyToApps(selectedRows(m_cache));
    // Each row copied is deselected; the cache list is not listed again.
    m_cache->clearSelection();
    fillApps();
    Status();
}

// Sets each button and mark, so that exactly the given view is on. setChecked() does not emit
// triggered(), which the menu items are connected to, so this does not lead back into showView().
void frmCache::pressView(int view)
{
    for (int v = AppCache::Applications; v <= AppCache::QuickLaunch; ++v) {
        m_appBar->Buttons().Item(QLatin1String(kViewTools[v - 1].key))->setValue(v == view ? 1 : 0);
        m_viewItems.value(v)->setChecked(v == view);
    }
}

bool frmCache::showView(int view)
{
    // A missing folder is said by the model; the buttons and marks then show the view still on.
    const bool shown = m_model.setView(view);
    // After a refusal the list, the title and the focus stay as they were; only the buttons, marks
    // and counts are set again.
    if (shown) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_model.listApps();
        fillApps();
        QApplication::restoreOverrideCursor();
        m_appFrame->setTitle(AppCache::viewCaption(m_model.view()));
        m_apps->setFocus();
    }
    pressView(m_model.view());
    Status();
    return shown;
}

// Unselect needs no refill. The other commands end in one, after changedCache() or by themselves,
// and then select the row the model names. An unknown key, or Rename and Delete on an empty list,
// falls through to the plain return and leaves even the focus alone.
void frmCache::cacheCommand(const QString &key)
{
    if (key == QLatin1String("Unselect")) {
        m_cache->clearSelection();
    } else {
        bool changed = false;
        if (key == QLatin1String("Other"))
            changed = m_model.addProgram(true);
        else if (key == QLatin1String("Rename") && m_cache->topLevelItemCount() > 0)
            changed = m_model.rename(true, currentRow(m_cache));
        else if (key == QLatin1String("Delete") && m_cache->topLevelItemCount() > 0)
            changed = removeWithHourglass(true) > 0;
        else
            return;
        if (changed)
            changedCache();
        else
            fillCache();
        select(m_cache, m_model.takePick());
    }
    m_cache->setFocus();
    Status();
}

// The rows are read from the list before any refill, while they still match the model's items. The
// count returned tells cacheCommand() whether the cache changed.
int frmCache::removeWithHourglass(bool inCache)
{
    setCursor(Qt::WaitCursor);
    const int removed = m_model.remove(inCache, selectedRows(inCache ? m_cache : m_apps));
    unsetCursor();
    return removed;
}

// Unlike cacheCommand(), this ignores what the model returns: after a command the list is refilled
// in any case, and neither m_changed nor the refresh function is touched. Help also ends by giving
// the focus to the application list.
void frmCache::appCommand(const QString &key)
{
    if (key == QLatin1String("Help")) {
        ShellHelpers::Help(cQuenta::instance().AppPath(), QStringLiteral("Cache.htm"));
    } else if (key == QLatin1String("Unselect")) {
        m_apps->clearSelection();
    } else {
        if (key == QLatin1String("Other"))
            m_model.addProgram(false);
        else if (key == QLatin1String("MkDir"))
            m_model.makeFolder();
        else if (key == QLatin1String("Rename") && m_apps->topLevelItemCount() > 0)
            m_model.rename(false, currentRow(m_apps));
        else if (key == QLatin1String("Delete") && m_apps->topLevelItemCount() > 0)
            removeWithHourglass(false);
        else
            return Status();
        fillApps();
    }
    m_apps->setFocus();
    Status();
}

void frmCache::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is masked out, so it does not count as a modifier; F11 with Shift, Ctrl or
    // Alt goes on to QDialog.
    if (event->key() == Qt::Key_F11 && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (isMaximized())
            showNormal();
        else if (!isMinimized())
            showMaximized();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Installed on both lists: "cache" tells which of them has the key, and the same key then acts on
// that list. Returning true keeps the key from the list; keys not named here go on as usual.
bool frmCache::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    // Without the keypad flag, Home on the keypad counts as pressed alone. The test for minus
    // reads the unmasked modifiers again, because only the keypad's minus is meant.
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    const bool alone = mods == Qt::NoModifier;
    const bool cache = watched == m_cache;
    if (k->key() == Qt::Key_Delete) {
        cache ? cacheCommand(QStringLiteral("Delete")) : appCommand(QStringLiteral("Delete"));
    } else if (k->key() == Qt::Key_F5 && alone) {
        // Copies from the list with the focus to the other one.
        cache ? cmdAddApp_Click() : cmdAdd_Click();
    } else if (k->key() == Qt::Key_F6 && mods == Qt::ShiftModifier) {
        cache ? cacheCommand(QStringLiteral("Rename")) : appCommand(QStringLiteral("Rename"));
    } else if (k->key() == Qt::Key_Minus && (k->modifiers() & Qt::KeypadModifier) && alone) {
        cache ? cacheCommand(QStringLiteral("Unselect")) : appCommand(QStringLiteral("Unselect"));
    } else if (!cache && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        // Enter opens only in the application list; in the cache list it takes its normal course.
        if (m_model.open(currentRow(m_apps)))
            fillApps();
        Status();
    } else if (!cache && k->key() == Qt::Key_Home && alone) {
        // Goes to the row that leads up a folder. Where there is none the selection stays, but the
        // key is still taken.
        select(m_apps, {QStringLiteral("DirUp"), QStringLiteral("..")});
    } else {
        return QDialog::eventFilter(watched, event);
    }
    return true;
}

void frmCache::registerWindow()
{
    // The commands take effect at once and there is nothing to cancel, so the answer says only
    // whether the cache was changed.
    Boxes::registerDialog(QStringLiteral("frmCache"), [](const QVariantMap &a) {
        frmCache window(a.value(QStringLiteral("viewFolder")).toString(), a.value(QStringLiteral("appList")).toString(),
                        a.value(QStringLiteral("isIE3")).toBool(), QApplication::activeWindow());
        window.exec();
        return QVariantMap{{QStringLiteral("cacheChanged"), window.cacheChanged()}};
    });
}

} // namespace NewProject
