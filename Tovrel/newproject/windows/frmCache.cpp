#include "Tovrel/newproject/windows/frmCache.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/HelpPages.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <functional>

namespace NewProject {

namespace {

QTreeWidget *makeList(QWidget *parent, const QString &name)
{
    auto *list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setHeaderLabels({QStringLiteral("Имя"), QStringLiteral("Тип")});
    list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    return list;
}

QToolButton *tool(QWidget *parent, const QString &tip, const char *icon)
{
    auto *b = new QToolButton(parent);
    b->setToolTip(tip);
    const QImage img = IconExtract::themeIconOrLetter(QString::fromLatin1(icon), tip.left(1), 16);
    b->setIcon(QIcon(QPixmap::fromImage(img)));
    b->setAutoRaise(true);
    return b;
}

// A toolbar button: its command key, tool tip and theme icon.
struct Tool {
    const char *key, *tip, *icon;
};

template <size_t N>
void addTools(QWidget *parent, QHBoxLayout *bar, const Tool (&tools)[N], const std::function<void(const QString &)> &run)
{
    for (const Tool &t : tools) {
        QToolButton *button = tool(parent, QString::fromUtf8(t.tip), t.icon);
        const QString key = QString::fromLatin1(t.key);
        QObject::connect(button, &QToolButton::clicked, parent, [run, key] { run(key); });
        bar->addWidget(button);
    }
    bar->addStretch();
}

} // namespace

frmCache::frmCache(const QString &viewFolder, const QString &appList, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint), m_model(viewFolder, appList)
{
    setObjectName(QStringLiteral("frmCache"));
    setWindowTitle(QStringLiteral("Модификация Кэша Приложений"));
    setModal(true);

    auto *cacheFrame = new QGroupBox(QStringLiteral("Кэш"), this);
    m_cache = makeList(cacheFrame, QStringLiteral("ListView1"));
    auto *cacheBar = new QHBoxLayout;
    const Tool cacheButtons[] = {
        {"Other", "Добавить ярлык Приложения", "list-add"},
        {"Unselect", "Отменить выделение", "edit-select-none edit-clear"},
        {"Rename", "Переименовать выделенные", "edit-rename accessories-text-editor"},
        {"Delete", "Удалить выделенные", "edit-delete"},
    };
    addTools(cacheFrame, cacheBar, cacheButtons, [this](const QString &key) { cacheCommand(key); });
    auto *cacheLayout = new QVBoxLayout(cacheFrame);
    cacheLayout->addLayout(cacheBar);
    cacheLayout->addWidget(m_cache);

    auto *add = new QPushButton(QStringLiteral("<"), this);
    add->setObjectName(QStringLiteral("cmdAdd"));
    add->setToolTip(QStringLiteral("Добавить ярлык Приложения в Кэш"));
    auto *addApp = new QPushButton(QStringLiteral(">"), this);
    addApp->setObjectName(QStringLiteral("cmdAddApp"));
    addApp->setToolTip(QStringLiteral("Добавить ярлык Приложения в список Правого фрейма"));
    connect(add, &QPushButton::clicked, this, &frmCache::cmdAdd_Click);
    connect(addApp, &QPushButton::clicked, this, &frmCache::cmdAddApp_Click);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(add);
    middle->addWidget(addApp);
    middle->addStretch();

    m_appFrame = new QGroupBox(this);
    m_apps = makeList(m_appFrame, QStringLiteral("ListView2"));
    auto *appBar = new QHBoxLayout;
    const struct { int view; const char *tip, *icon; } views[] = {
        {AppCache::Applications, "Список Приложений", "applications-other"},
        {AppCache::StartMenu, "Меню Пуск", "start-here"},
        {AppCache::Desktop, "Рабочий стол", "user-desktop"},
        {AppCache::QuickLaunch, "Быстрый Запуск", "system-run"},
    };
    for (const auto &v : views) {
        QToolButton *button = tool(m_appFrame, QString::fromUtf8(v.tip), v.icon);
        const int view = v.view;
        connect(button, &QToolButton::clicked, this, [this, view] { showView(view); });
        appBar->addWidget(button);
    }
    appBar->addSpacing(12);
    const Tool appButtons[] = {
        {"Other", "Добавить ярлык Приложения", "list-add"},
        {"MkDir", "Создать папку", "folder-new"},
        {"Unselect", "Отменить выделение", "edit-select-none edit-clear"},
        {"Rename", "Переименовать выделенные", "edit-rename accessories-text-editor"},
        {"Delete", "Удалить выделенные", "edit-delete"},
        {"Help", "Помощь", "help-contents help-browser"},
    };
    addTools(m_appFrame, appBar, appButtons, [this](const QString &key) { appCommand(key); });
    auto *appLayout = new QVBoxLayout(m_appFrame);
    appLayout->addLayout(appBar);
    appLayout->addWidget(m_apps);

    auto *menu = new QMenuBar(this);
    QMenu *cacheMenu = menu->addMenu(QStringLiteral("Кэш"));
    cacheMenu->addAction(QStringLiteral("Добавить ярлык Приложения"), this, [this] { cacheCommand(QStringLiteral("Other")); });
    cacheMenu->addAction(QStringLiteral("Переименовать выделенные"), this, [this] { cacheCommand(QStringLiteral("Rename")); });
    cacheMenu->addAction(QStringLiteral("Удалить выделенные"), this, [this] { cacheCommand(QStringLiteral("Delete")); });
    cacheMenu->addAction(QStringLiteral("Отменить выделение"), this, [this] { cacheCommand(QStringLiteral("Unselect")); });
    cacheMenu->addSeparator();
    cacheMenu->addAction(QStringLiteral("Копировать выделенные в Правый Список"), this, &frmCache::cmdAddApp_Click);
    QMenu *appMenu = menu->addMenu(QStringLiteral("Приложения"));
    for (const auto &v : views)
        appMenu->addAction(AppCache::viewCaption(v.view), this, [this, view = v.view] { showView(view); });
    appMenu->addSeparator();
    appMenu->addAction(QStringLiteral("Добавить ярлык Приложения"), this, [this] { appCommand(QStringLiteral("Other")); });
    appMenu->addAction(QStringLiteral("Создать папку"), this, [this] { appCommand(QStringLiteral("MkDir")); });
    appMenu->addAction(QStringLiteral("Отменить выделение"), this, [this] { appCommand(QStringLiteral("Unselect")); });
    appMenu->addAction(QStringLiteral("Переименовать выделенные"), this, [this] { appCommand(QStringLiteral("Rename")); });
    appMenu->addAction(QStringLiteral("Удалить выделенные"), this, [this] { appCommand(QStringLiteral("Delete")); });
    appMenu->addSeparator();
    appMenu->addAction(QStringLiteral("Копировать выделенные в Кэш"), this, &frmCache::cmdAdd_Click);
    menu->addAction(QStringLiteral("Закрыть"), this, &QDialog::accept);

    m_status = new QLabel(this);
    auto *grid = new QGridLayout(this);
    grid->setMenuBar(menu);
    grid->addWidget(cacheFrame, 0, 0);
    grid->addLayout(middle, 0, 1);
    grid->addWidget(m_appFrame, 0, 2);
    grid->addWidget(m_status, 1, 0, 1, 3);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(2, 3);

    m_cache->installEventFilter(this);
    m_apps->installEventFilter(this);
    HelpPages::bindF1(this, [this] { appCommand(QStringLiteral("Help")); });
    connect(m_apps, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (m_model.open(m_apps->indexOfTopLevelItem(item)))
            fill();
    });
    connect(m_cache, &QTreeWidget::itemSelectionChanged, this, [this] { m_status->setText(statusText()); });
    connect(m_apps, &QTreeWidget::itemSelectionChanged, this, [this] { m_status->setText(statusText()); });
    resize(Forms::Twips::toPixelsX(9600), Forms::Twips::toPixelsY(5400));
    m_model.listCache();
    showView(AppCache::Applications);
}

void frmCache::fill()
{
    auto put = [](QTreeWidget *list, const QList<AppCache::Item> &items) {
        list->clear();
        for (const AppCache::Item &it : items) {
            auto *row = new QTreeWidgetItem(list, {it.text, it.extension});
            const char *icon = it.isFolder() ? "folder" : it.isNavigation() ? "go-up" : "application-x-executable";
            row->setIcon(0, QIcon(QPixmap::fromImage(IconExtract::themeIconOrLetter(QString::fromLatin1(icon), it.text.left(1), 16))));
        }
    };
    put(m_cache, m_model.cacheItems());
    put(m_apps, m_model.appItems());
    m_appFrame->setTitle(AppCache::viewCaption(m_model.view()));
    m_status->setText(statusText());
}

QString frmCache::statusText() const
{
    return QStringLiteral("Всего: %1   Выделено: %2        Всего: %3   Выделено: %4")
        .arg(m_cache->topLevelItemCount())
        .arg(m_cache->selectedItems().size())
        .arg(m_apps->topLevelItemCount())
        .arg(m_apps->selectedItems().size());
}

QList<int> frmCache::selectedRows(QTreeWidget *list)
{
    QList<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            rows << i;
    return rows;
}

int frmCache::currentRow(QTreeWidget *list)
{
    if (QTreeWidgetItem *item = list->currentItem(); item && item->isSelected())
        return list->indexOfTopLevelItem(item);
    const QList<int> rows = selectedRows(list);
    return rows.isEmpty() ? -1 : rows.first();
}

void frmCache::changedCache()
{
    fill();
    m_changed = true;
}

void frmCache::cmdAdd_Click()
{
    if (m_model.copyToCache(selectedRows(m_apps)) > 0)
        changedCache();
    else
        fill();
}

void frmCache::cmdAddApp_Click()
{
    m_model.copyToApps(selectedRows(m_cache));
    fill();
}

void frmCache::showView(int view)
{
    m_model.setView(view);
    m_model.listApps();
    fill();
}

void frmCache::cacheCommand(const QString &key)
{
    if (key == QLatin1String("Unselect")) {
        m_cache->clearSelection();
        return;
    }
    bool changed = false;
    if (key == QLatin1String("Other"))
        changed = m_model.addProgram(true);
    else if (key == QLatin1String("Rename"))
        changed = m_model.rename(true, currentRow(m_cache));
    else if (key == QLatin1String("Delete"))
        changed = m_model.remove(true, selectedRows(m_cache)) > 0;
    if (changed)
        changedCache();
    m_cache->setFocus();
}

void frmCache::appCommand(const QString &key)
{
    if (key == QLatin1String("Help")) {
        HelpPages::Show(cQuenta::instance().AppPath(), QStringLiteral("Tovrel"), QStringLiteral("Cache.htm"));
        return;
    }
    if (key == QLatin1String("Unselect"))
        m_apps->clearSelection();
    else if (key == QLatin1String("Other"))
        m_model.addProgram(false);
    else if (key == QLatin1String("MkDir"))
        m_model.makeFolder();
    else if (key == QLatin1String("Rename"))
        m_model.rename(false, currentRow(m_apps));
    else if (key == QLatin1String("Delete"))
        m_model.remove(false, selectedRows(m_apps));
    if (key != QLatin1String("Unselect"))
        fill();
    m_apps->setFocus();
}

bool frmCache::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
    const bool alone = mods == Qt::NoModifier;
    const bool cache = watched == m_cache;
    if (k->key() == Qt::Key_Delete) {
        cache ? cacheCommand(QStringLiteral("Delete")) : appCommand(QStringLiteral("Delete"));
    } else if (k->key() == Qt::Key_F5 && alone) {
        cache ? cmdAddApp_Click() : cmdAdd_Click();
    } else if (k->key() == Qt::Key_F6 && mods == Qt::ShiftModifier) {
        cache ? cacheCommand(QStringLiteral("Rename")) : appCommand(QStringLiteral("Rename"));
    } else if (k->key() == Qt::Key_Minus && (k->modifiers() & Qt::KeypadModifier) && alone) {
        cache ? cacheCommand(QStringLiteral("Unselect")) : appCommand(QStringLiteral("Unselect"));
    } else if (!cache && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
        if (m_model.open(currentRow(m_apps)))
            fill();
    } else if (!cache && k->key() == Qt::Key_Home && alone) {
        for (int i = 0; i < m_apps->topLevelItemCount(); ++i)
            if (m_apps->topLevelItem(i)->text(0) == QLatin1String("..")) {
                m_apps->clearSelection();
                m_apps->setCurrentItem(m_apps->topLevelItem(i));
            }
    } else {
        return QDialog::eventFilter(watched, event);
    }
    return true;
}

void frmCache::registerWindow()
{
    Boxes::registerDialog(QStringLiteral("frmCache"), [](const QVariantMap &a) {
        frmCache window(a.value(QStringLiteral("viewFolder")).toString(), a.value(QStringLiteral("appList")).toString(),
                        QApplication::activeWindow());
        window.exec();
        return QVariantMap{{QStringLiteral("cacheChanged"), window.cacheChanged()}};
    });
}

} // namespace NewProject
