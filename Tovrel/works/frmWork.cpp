/*
 * Shows a folder's works in a modal window and lets the user open, rename, reorder, add and delete
 * them. prepare() loads and fills the list before exec() runs the window. An edit goes to
 * m_editor, which writes it to disk; the rows are then brought into line with the editor and the
 * host is told through its optional callbacks. Rows count from 1, with 0 for no row, and row k of
 * ListView1 must stay work k of the editor. m_filling marks changes made by the code itself, so
 * that they are not taken for a rename by the user.
 */
#include "Tovrel/works/frmWork.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/windows/HelpWindows.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/dialogs/ShellLink.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/panels/windows/PanelPaintTemplates.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The indicator's buttons: key, tooltip, the picture when the flag is set and when it is not.
struct FlagButton {
    // The key finds the button in Toolbar1, while on and off are picture keys that must also be in
    // ImageList1. The member pointer lets one loop in showFlags() read a different flag of the
    // work for each button.
    const char *key, *tip, *on, *off;
    bool WorkEntry::*flag;
};
constexpr FlagButton kFlagButtons[] = {
    {"ShowFolders", "Показывать вложенные каталоги", "CloseFold", "NoFolders", &WorkEntry::ShowSubFolders},
    {"UseTemplateforSubFolders", "Использовать шаблон для вложенных каталогов", "UseTemplateforSubFolders", "NoTemplate",
     &WorkEntry::TemplateInSubFolders},
    {"TransparentFolder", "\"Прозрачные\" вложенные каталоги", "TransparentFolder", "MyDoc", &WorkEntry::Transparent},
};

} // namespace

frmWork::frmWork(const QString &folder, Host host, QWidget *owner)
    : QDialog(owner)
    , m_editor(folder)
    , m_host(std::move(host))
{
    setObjectName(QStringLiteral("frmWork"));
    setWindowTitle(QStringLiteral("Рабочие каталоги"));
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    // A host without these numbers gets spare ones, so the move and sort handlers can dereference
    // both pointers without a test.
    if (!m_host.wn)
        m_host.wn = &m_spareWn;
    if (!m_host.wn4)
        m_host.wn4 = &m_spareWn4;
    ListView1 = new QTreeWidget(this);
    ListView1->setRootIsDecorated(false);
    ListView1->setHeaderLabels({QStringLiteral("Имя"), QStringLiteral("Пути в Активной панели"), QStringLiteral("Шаблон"),
                                QStringLiteral("Сортировка"), QStringLiteral("Каталоги"), QStringLiteral("Шаблон для вложенных"),
                                QStringLiteral("\"Прозрачные\" папки"), QStringLiteral("Пути в Дополнительной панели")});
    // Editing starts with the edit key or a click on a row already selected. Double click is left
    // out because it opens the work.
    ListView1->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Both need the filter: key presses arrive at the view itself, mouse events at its viewport.
    ListView1->installEventFilter(this);
    ListView1->viewport()->installEventFilter(this);
    ListView2 = new QListWidget(this);
    ListView2->setObjectName(QStringLiteral("ListView2"));
    ListView2->setSelectionMode(QAbstractItemView::NoSelection);
    ListView2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    for (const char *key : {"GoUp", "GoDown", "Work", "CloseFold", "UseTemplateforSubFolders", "NoFolders", "NoTemplate",
                            "TransparentFolder", "MyDoc", "lt"})
        ImageList1->Add(QLatin1String(key), Forms::Picture(WorkProp::Picture(QLatin1String(key)), Forms::Picture::vbPicTypeIcon));
    Picture1 = new Forms::PictureBox(this, QStringLiteral("Picture1"));
    Picture1->setBorderStyle(0);
    Toolbar1 = new Forms::Toolbar(Picture1, QStringLiteral("Toolbar1"));
    Toolbar1->setOrientation(Qt::Vertical);
    Toolbar1->setImageList(ImageList1);
    // The buttons start with the pictures for a flag not set; showFlags() changes them once a work
    // is shown.
    for (const FlagButton &f : kFlagButtons)
        Toolbar1->Buttons()
            .Add(0, QLatin1String(f.key), {}, Forms::Button::tbrDefault, QLatin1String(f.off))
            ->setToolTipText(QString::fromUtf8(f.tip));
    auto *indicator = new QVBoxLayout(Picture1);
    indicator->setContentsMargins(0, 0, 0, 0);
    indicator->addWidget(Toolbar1);
    auto button = [this](const char *name, const char *text, const char *tip, const char *pictureKey = nullptr) {
        QPushButton *b = WorkProp::Button(this, name, QString::fromUtf8(text), QString::fromUtf8(tip));
        if (pictureKey)
            b->setIcon(QIcon(WorkProp::Picture(QLatin1String(pictureKey))));
        return b;
    };
    cmdOK = button("cmdOK", "", "Открыть выделенный каталог", "Open");
    cmdOK->setDefault(true);
    cmdProp = button("cmdProp", "", "Свойства выбранного рабочего каталога", "Properties");
    cmdList = button("cmdList", "", "Таблица", "lt");
    cmdAdd = button("cmdAdd", "", "Новый Рабочий каталог", "New");
    cmdDel = button("cmdDel", "X", "Удалить выделенный Рабочий каталог");
    cmdUp = button("cmdUp", "↑", "Вверх по списку");
    cmdDown = button("cmdDown", "↓", "Вниз по списку");
    cmdSort = button("cmdSort", "Авто", "Упорядочить по алфавиту");
    cmdClose = button("cmdClose", "", "Закрыть", "Close");
    cmdHelp = button("cmdHelp", "", "Справка", "Help");
    // Push buttons in a dialog are auto-default, so Enter would press whichever has the focus.
    // With that off for the others, Enter goes to cmdOK.
    for (QPushButton *b : {cmdOK, cmdProp, cmdList, cmdAdd, cmdDel, cmdUp, cmdDown, cmdSort, cmdClose, cmdHelp})
        if (b != cmdOK)
            b->setAutoDefault(false);
    auto *buttons = new QVBoxLayout;
    for (QPushButton *b : {cmdOK, cmdProp, cmdList, cmdAdd, cmdDel})
        buttons->addWidget(b);
    auto *arrows = new QHBoxLayout;
    arrows->setSpacing(1);
    arrows->addWidget(cmdUp);
    arrows->addWidget(cmdDown);
    buttons->addLayout(arrows);
    buttons->addWidget(cmdSort);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    buttons->addWidget(cmdHelp);
    // The works list beside the button column; under both the paths and the indicator.
    auto *top = new QGridLayout(this);
    top->addWidget(ListView1, 0, 0);
    top->addLayout(buttons, 0, 1);
    top->addWidget(ListView2, 1, 0);
    top->addWidget(Picture1, 1, 1, Qt::AlignRight);
    top->setRowStretch(0, 1);
    top->setColumnStretch(0, 1);
    // The toolbar's size hint depends on its buttons, so this comes after they are added. It gives
    // the paths list and the indicator the same height.
    ListView2->setFixedHeight(Toolbar1->sizeHint().height());
    Picture1->setFixedSize(Toolbar1->sizeHint());
    // 6945 twips of inner width at the least.
    setMinimumWidth(463);
    resize(640, 420);

    mnuPop = new QMenu(QStringLiteral("Контекстное меню"), this);
    mnuPop->setObjectName(QStringLiteral("mnuPop"));
    mnuPopView = mnuPop->addMenu(QStringLiteral("Вид"));
    mnuPopView->setObjectName(QStringLiteral("mnuPopView"));
    mnuPopViewList = mnuPopView->addAction(QStringLiteral("Список    Alt+L"));
    mnuPopViewList->setObjectName(QStringLiteral("mnuPopViewList"));
    mnuPopViewTable = mnuPopView->addAction(QStringLiteral("Таблица  Alt+T"));
    mnuPopViewTable->setObjectName(QStringLiteral("mnuPopViewTable"));
    for (QAction *a : {mnuPopViewList, mnuPopViewTable})
        a->setCheckable(true);
    mnuPop->addSeparator();
    mnuPopWindowState = mnuPop->addAction(QString());
    mnuPopWindowState->setObjectName(QStringLiteral("mnuPopWindowState"));
    mnuPopWindowState->setShortcut(QKeySequence(Qt::Key_F11));
    // The menu shows the key, but the limited context keeps this action from competing with the
    // window-wide F11 shortcut below. Two shortcuts active for one key would be ambiguous, and
    // neither would emit activated.
    mnuPopWindowState->setShortcutContext(Qt::WidgetShortcut);
    showWindowState();
    connect(mnuPopViewList, &QAction::triggered, this, &frmWork::mnuPopViewList_Click);
    connect(mnuPopViewTable, &QAction::triggered, this, &frmWork::mnuPopViewTable_Click);
    connect(mnuPopWindowState, &QAction::triggered, this, &frmWork::mnuPopWindowState_Click);
    connect(mnuPop, &QMenu::aboutToShow, this, &frmWork::showWindowState);
    // F11 anywhere in the window.
    auto *f11 = new QShortcut(QKeySequence(Qt::Key_F11), this);
    f11->setContext(Qt::WindowShortcut);
    connect(f11, &QShortcut::activated, this, &frmWork::mnuPopWindowState_Click);
    connect(cmdList, &QPushButton::clicked, this, &frmWork::cmdList_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmWork::cmdHelp_Click);
    HelpPages::bindF1(this, [this] { cmdHelp_Click(); });
    // The list starts with names only.
    setTableView(false);
    makeThemed();

    connect(cmdOK, &QPushButton::clicked, this, &frmWork::cmdOK_Click);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, [this] { cmdOK_Click(); });
    // With no current row selectedRow() gives 0, and showWork() ignores that.
    connect(ListView1, &QTreeWidget::currentItemChanged, this, [this] { showWork(selectedRow()); });
    connect(ListView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item) { itemRenamed(item); });
    connect(cmdDel, &QPushButton::clicked, this, &frmWork::cmdDel_Click);
    connect(cmdAdd, &QPushButton::clicked, this, &frmWork::cmdAdd_Click);
    connect(cmdProp, &QPushButton::clicked, this, &frmWork::cmdProp_Click);
    connect(cmdUp, &QPushButton::clicked, this, [this] {
        guarded([this] {
            const int k = selectedRow();
            // moveUp() returns k itself when the row is already at the top; then there is nothing
            // to refill and the host is not told.
            if (k >= 1 && m_editor.moveUp(k, *m_host.wn, *m_host.wn4) != k)
                moveTo(k - 1, 0);
        });
    });
    connect(cmdDown, &QPushButton::clicked, this, [this] {
        guarded([this] {
            const int k = selectedRow();
            if (k >= 1 && m_editor.moveDown(k, *m_host.wn, *m_host.wn4) != k)
                moveTo(k + 1, 0);
        });
    });
    connect(cmdSort, &QPushButton::clicked, this, [this] {
        guarded([this] {
            m_editor.sortByName(*m_host.wn, *m_host.wn4);
            moveTo(m_editor.count() > 0 ? 1 : 0, 1);
        });
    });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        if (m_host.closed)
            m_host.closed();
        reject();
    });
}

// The result says whether the window is to be shown. It is false when the folder has no work list,
// after the host was offered to add a work, and when loading failed because the window is gone.
// Any other VbError is reported and the window still opens with what there is.
bool frmWork::prepare()
{
    // A failure stops the loading with what was filled so far; one that says the window is
    // gone already lets it go on.
    const auto report = [](const Vb::VbError &e) {
        const bool unloaded = e.number() == Vb::errObjectUnloaded;
        Boxes::MsgBox((unloaded ? QStringLiteral("Дурацкая ошибка в модуле frmWork.load ") : QStringLiteral("Ошибка в модуле frmWork.load ")) +
                      QStringLiteral("\r\n") + QString::number(e.number()) + QStringLiteral("  ") + e.description());
        return unloaded;
    };
    try {
        if (!m_editor.load()) {
            if (m_host.add)
                m_host.add();
            return false;
        }
    } catch (const Vb::VbError &e) {
        // Gone already, the window closes as the next step would; stopped, it shows what it has.
        return !report(e);
    }
    try {
        fill();
        selectRow(m_editor.count() > 0 ? 1 : 0);
    } catch (const Vb::VbError &e) {
        report(e);
    }
    return true;
}

// The loop tells a window that was only hidden from one that was finished. cmdAdd_Click() hides
// and shows it again within one handler, so when QDialog::exec() returns, m_done is still false
// and the window is visible, and a new round starts. After done(), or when the window stays
// hidden, the last result is returned.
int frmWork::exec()
{
    // Hiding a modal dialog ends its loop; shown again, it goes on.
    int result = Rejected;
    do {
        m_done = false;
        result = QDialog::exec();
    } while (!m_done && isVisible());
    return result;
}

// accept(), reject() and closing by the title bar all end here, which makes it the one place to
// mark a real end. The mark lets exec() leave its loop.
void frmWork::done(int result)
{
    m_done = true;
    QDialog::done(result);
}

// Runs a step and turns a VbError into a message box; other exceptions pass through. The caller
// carries on after a failure, so results set inside the step need a starting value outside it, as
// renamed and last have.
void frmWork::guarded(const std::function<void()> &step)
{
    try {
        step();
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка в модуле frmWork \r\n") + QString::number(e.number()) + QStringLiteral("  ") +
                          e.description(),
                      Boxes::vbCritical);
    }
}

// Rebuilds the rows from the editor and loses the current row, so callers follow it with
// selectRow(). Setting the icon and flags of an item already in the tree emits itemChanged, which
// m_filling keeps away from itemRenamed().
void frmWork::fill()
{
    m_filling = true;
    ListView1->clear();
    for (int k = 1; k <= m_editor.count(); ++k) {
        auto *item = new QTreeWidgetItem(ListView1, m_editor.columns(k));
        item->setIcon(0, QIcon(WorkProp::Picture(QStringLiteral("Work"))));
        // Tree items are not editable by default; without this flag the edit triggers do nothing.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    }
    m_filling = false;
}

int frmWork::selectedRow() const
{
    QTreeWidgetItem *item = ListView1->currentItem();
    return item ? ListView1->indexOfTopLevelItem(item) + 1 : 0;
}

// A k of 0 clears the current row. showWork() is called directly as well, because
// currentItemChanged is not emitted when the row was current already.
void frmWork::selectRow(int k)
{
    ListView1->setCurrentItem(k >= 1 ? ListView1->topLevelItem(k - 1) : nullptr);
    showWork(k);
}

// A row out of range returns before the clearing, so the paths and flags shown last stay in place.
void frmWork::showWork(int k)
{
    if (k < 1 || k > m_editor.count())
        return;
    ListView2->clear();
    for (const QString &row : m_editor.pathRows(k))
        new QListWidgetItem(QIcon(WorkProp::Picture(QStringLiteral("CloseFold"))), row, ListView2);
    showFlags(k);
}

void frmWork::showFlags(int k)
{
    // Stands in for a row out of range, so the buttons then show the flags of a default WorkEntry.
    const WorkEntry none;
    const WorkEntry &w = k >= 1 && k <= m_editor.count() ? m_editor.works().at(k - 1) : none;
    for (const FlagButton &f : kFlagButtons) {
        Forms::Button *b = Toolbar1->Buttons().Item(QLatin1String(f.key));
        const QString image = QLatin1String(w.*f.flag ? f.on : f.off);
        if (b->Image() != image)
            b->setImage(image);
    }
}

// The header's visibility is the only record of the view in use, so setTableView() must be the one
// place that changes it.
bool frmWork::tableView() const
{
    return !ListView1->isHeaderHidden();
}

// The list view is the same tree with its header and all columns but the name hidden. The two menu
// actions are in no group, so their marks are kept opposite here. The tooltip of cmdList names the
// view a click would bring, not the current one.
void frmWork::setTableView(bool table)
{
    ListView1->setHeaderHidden(!table);
    for (int c = 1; c < ListView1->columnCount(); ++c)
        ListView1->setColumnHidden(c, !table);
    mnuPopViewList->setChecked(!table);
    mnuPopViewTable->setChecked(table);
    cmdList->setToolTip(table ? QStringLiteral("Список") : QStringLiteral("Таблица"));
}

void frmWork::mnuPopViewList_Click()
{
    setTableView(false);
}

void frmWork::mnuPopViewTable_Click()
{
    setTableView(true);
}

void frmWork::cmdList_Click()
{
    setTableView(!tableView());
    ListView1->setFocus();
}

void frmWork::mnuPopWindowState_Click()
{
    if (isMinimized())
        return;
    if (isMaximized())
        showNormal();
    else
        showMaximized();
    showWindowState();
}

void frmWork::showWindowState()
{
    mnuPopWindowState->setText(isMaximized() ? QStringLiteral("Восстановить размер") : QStringLiteral("Развернуть"));
}

// The state may also change from the title bar, so the menu text follows the event and not just
// the command. ActivationChange comes on losing activation too, hence the test of
// isActiveWindow().
void frmWork::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        showWindowState();
    // Active again (back from the other dialogs too): the works list has the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && ListView1->topLevelItemCount() > 0) {
        ListView1->setFocus();
        showWork(selectedRow());
    }
}

bool frmWork::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ListView1 && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Masking drops other bits, such as the keypad's, so that the comparison asks for Alt
        // alone or Ctrl alone. Alt+T switches to the table and Ctrl+L to the list, while
        // Ctrl+Shift+L passes on to the view.
        const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier);
        if ((mods == Qt::AltModifier || mods == Qt::ControlModifier) && (key->key() == Qt::Key_L || key->key() == Qt::Key_T)) {
            setTableView(key->key() == Qt::Key_T);
            return true;
        }
    }
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        mnuPop->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Restyles the buttons that carry pictures, the works list and the toolbar, when the shell is
// themed. Those with a text caption (cmdDel, cmdUp, cmdDown, cmdSort) keep their look. It needs
// all these widgets made already.
void frmWork::makeThemed()
{
    if (!Dialogs::shell().themed())
        return;
    MakeGlimra &g = MakeGlimra::instance();
    for (QPushButton *b : {cmdOK, cmdProp, cmdList, cmdAdd, cmdClose, cmdHelp})
        g.MakeXPButton(b);
    g.MakeXPListview(ListView1);
    g.MakeXPToolbar(Toolbar1);
}

void frmWork::cmdHelp_Click()
{
    ShellHelpers::Help(cQuenta::instance().AppPath(), QStringLiteral("Work.htm#Work_Edit"), QStringLiteral("frmWork.cmdHelp_click"));
}

// Common end of a move or a sort: the rows are rebuilt and the selection set before the host hears
// of it. The host gets what as 0 for a move by one row and 1 for a sort; cmdDel_Click() passes -1
// itself.
void frmWork::moveTo(int row, int what)
{
    fill();
    selectRow(row);
    ListView1->setFocus();
    if (m_host.changed)
        m_host.changed();
    if (m_host.moved)
        m_host.moved(what);
}

// Runs when the user has edited a cell. The editor decides on the name, and the cell is then set
// to what the editor holds: "Docs, old" shows as "Docs old", and a refused or failed name gives
// way to the old one.
void frmWork::itemRenamed(QTreeWidgetItem *item)
{
    if (m_filling)
        return;
    const int k = ListView1->indexOfTopLevelItem(item) + 1;
    // Taken before the rename, since the host is told both names.
    const QString old = m_editor.works().value(k - 1).Name;
    bool renamed = false;
    const QString typed = item->text(0);
    guarded([&] { renamed = m_editor.rename(k, typed); });
    // setText() emits itemChanged again; without the mark this method would call itself.
    m_filling = true;
    item->setText(0, m_editor.works().value(k - 1).Name);
    m_filling = false;
    // The name column takes the text as it was entered, when it is narrower.
    const int needed = ListView1->fontMetrics().horizontalAdvance(typed) + 48;
    // The column only grows. A typed text 152 pixels wide needs 200, so a column of 180 is widened
    // and one of 250 is left alone.
    if (ListView1->columnWidth(0) < needed)
        ListView1->setColumnWidth(0, needed);
    if (renamed && m_host.changed)
        m_host.changed();
    if (renamed && m_host.renamed)
        m_host.renamed(k, old, m_editor.works().value(k - 1).Name);
}

// Opens the selected work, or the first when none is selected; an empty list does nothing. The
// window is hidden while the host opens the work, and accept() then sets m_done, so exec() does
// not start another round.
void frmWork::cmdOK_Click()
{
    if (m_editor.count() == 0)
        return;
    int k = selectedRow();
    if (k == 0)
        selectRow(k = 1);
    hide();
    if (m_host.open)
        m_host.open(k);
    accept();
}

void frmWork::cmdDel_Click()
{
    const int k = selectedRow();
    if (k == 0)
        return;
    // Receives the row to select after the removal, already numbered for the shortened list.
    int next = 0;
    bool last = false;
    guarded([&] { last = m_editor.remove(k, next); });
    if (last && m_host.emptied)
        m_host.emptied();
    if (m_host.changed)
        m_host.changed();
    if (m_host.moved)
        m_host.moved(-1);
    // With its only work gone the list has nothing to show, so the window closes after the host's
    // callbacks have run.
    if (last) {
        reject();
        return;
    }
    fill();
    selectRow(next);
    ListView1->setFocus();
}

// The window is out of sight while the host adds a work. If the host reports success, the list is
// read again from disk and its last row selected. show() comes before the handler returns, which
// is what keeps exec() going.
void frmWork::cmdAdd_Click()
{
    hide();
    if (m_host.add && m_host.add() && m_editor.load()) {
        fill();
        selectRow(m_editor.count());
    }
    show();
}

void frmWork::cmdProp_Click()
{
    const int k = selectedRow();
    if (k == 0 || !m_host.properties)
        return;
    // A copy, so changes the host makes before returning false are simply dropped. The old name is
    // kept beside it, because the host may change the name in w.
    WorkEntry w = m_editor.works().at(k - 1);
    const QString old = w.Name;
    if (!m_host.properties(w))
        return;
    guarded([&] { m_editor.replace(k, w); });
    fill();
    selectRow(k);
    // The view window's row of the work is selected, and takes the new name.
    if (m_host.renamed)
        m_host.renamed(0, old, w.Name);
    if (m_host.changed)
        m_host.changed();
}
