/*
 * Shows a Navigator's two item lists in a modal window and turns clicks and keys into calls on it.
 * Control starts in run, which prepares the window's Navigator, loads the lists, runs the dialog
 * and packs the result into a map. Rows and items are tied by position alone: row i of list n is
 * item i + 1 of that list, so after the Navigator's lists change the rows must be filled again
 * before an index is used. m_active holds the list the commands act on, 1 or 2, and 0 until one
 * was used. Renaming, deleting and creating are done by helper classes working on the same
 * Navigator.
 */
#include "Tovrel/navigator/frmSelectPrj.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Seams.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/PlainControls.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/navigator/NavigatorCommands.h"
#include "Tovrel/navigator/NavigatorDelete.h"
#include "Tovrel/navigator/NavigatorRename.h"

#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>

#include <memory>

namespace {

// Twips per pixel at 96 dots per inch: 1440 / 96.
constexpr int kTwips = 15;

// Held in a function so that it exists at first use, whatever order static objects are set up in.
// It is shared by every window of the class.
frmSelectPrj::NewItemCommand &newItemCommand()
{
    static frmSelectPrj::NewItemCommand c;
    return c;
}

// Runs at program start, before a command can have been set; the lambda looks at the command when
// it is called, so one set later counts.
const bool declared =
    Seams::declare(QStringLiteral("frmSelectPrj::setNewItemCommand"), [] { return bool(newItemCommand()); });

// Division drops any remainder: 1920, 60, 4695, 3975 becomes 128, 4, 313, 265.
QRect twips(int left, int top, int width, int height)
{
    return QRect(left / kTwips, top / kTwips, width / kTwips, height / kTwips);
}

// Keys not listed here, the empty one included, get the plain file icon.
QIcon iconOf(const QString &key)
{
    QStyle *s = QApplication::style();
    if (key == QLatin1String("CloseFold"))
        return s->standardIcon(QStyle::SP_DirClosedIcon);
    if (key == QLatin1String("DirUp"))
        return s->standardIcon(QStyle::SP_FileDialogToParent);
    if (key == QLatin1String("Work"))
        return s->standardIcon(QStyle::SP_DirLinkIcon);
    if (key == QLatin1String("Relative"))
        return s->standardIcon(QStyle::SP_FileLinkIcon);
    if (key == QLatin1String("Package"))
        return s->standardIcon(QStyle::SP_DriveFDIcon);
    if (key == QLatin1String("Plans"))
        return s->standardIcon(QStyle::SP_FileDialogDetailedView);
    return s->standardIcon(QStyle::SP_FileIcon);
}

// A file shows its own icon (a shortcut its program's), the other kinds their pictures.
QIcon iconOfItem(const NavItem &it)
{
    // An empty key with a path marks an item whose own icon is worth extracting; when that fails,
    // the general picture below is used.
    if (it.key.isEmpty() && !it.fullPath.isEmpty()) {
        QImage image;
        if (cQuenta::instance().Icon_Extract2(it.fullPath, image, IconSize::Icon16) && !image.isNull())
            return QIcon(QPixmap::fromImage(image));
    }
    return iconOf(it.key);
}

// The parent owns the button. Auto-default is turned off because a dialog's push buttons otherwise
// take over the Enter key when focused; this way Enter stays with OK.
QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &tip, QRect where)
{
    auto *b = new Forms::CommandButton(parent, QString::fromLatin1(name));
    b->setText(text);
    b->setToolTip(tip);
    b->setGeometry(where);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// Builds the controls but loads nothing: the listing waits for Form_Load, which needs the task and
// path that run sets afterwards. The window flags leave a title bar without a close button.
frmSelectPrj::frmSelectPrj(const Navigator::Shell &shell, QWidget *owner) : QDialog(owner), m_nav(shell)
{
    setObjectName(QString::fromLatin1(kName));
    setWindowTitle(QStringLiteral("Выбор Проекта"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    setFixedSize(7710 / kTwips, 4485 / kTwips + 4);
    m_list1 = new QTreeWidget(this);
    m_list1->setGeometry(twips(1920, 60, 4695, 3975));
    m_list1->setObjectName(QStringLiteral("ListView1_1"));
    m_list2 = new QTreeWidget(this);
    m_list2->setObjectName(QStringLiteral("ListView1_2"));
    m_list2->setGeometry(twips(0, 300, 1935, 3735));
    for (QTreeWidget *l : {m_list1, m_list2}) {
        l->setRootIsDecorated(false);
        l->setUniformRowHeights(true);
        // Several objects can be deleted at once.
        l->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // The list is told apart by its pointer, as both share one handler.
        connect(l, &QTreeWidget::itemClicked, this, [this, l](QTreeWidgetItem *it) { itemClick(l == m_list2 ? 2 : 1, it); });
        // Keyboard focus moves without a click, so the filter is what keeps m_active right then.
        l->installEventFilter(this);
        // The active list and the current row are set first because Command1_Click takes its item
        // from them.
        connect(l, &QTreeWidget::itemDoubleClicked, this, [this, l](QTreeWidgetItem *it) {
            m_active = l == m_list2 ? 2 : 1;
            if (it)
                l->setCurrentItem(it);
            Command1_Click();
        });
    }
    m_cacheLabel = new QLabel(QStringLiteral("Кэш:"), this);
    m_cacheLabel->setGeometry(twips(60, 120, 1815, 195));
    m_labelName = new QLineEdit(this);
    m_labelName->setGeometry(twips(360, 4080, 6255, 315));
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Picture1"));
    m_picture->setGeometry(twips(60, 4080, 285, 270));
    m_picture->hide();
    m_ok = button(this, "Command1", QStringLiteral("OK"), {}, twips(6660, 4020, 1035, 375));
    m_ok->setDefault(true);
    m_cancel = button(this, "Command2", QStringLiteral("Отмена"), {}, twips(6660, 3540, 1035, 375));
    m_cmdList = button(this, "cmdList", {}, QStringLiteral("Таблица"), twips(6660, 60, 495, 375));
    m_cmdList->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    m_cmdRefresh = button(this, "cmdRefresh", {}, QStringLiteral("Обновить"), twips(6660, 2580, 495, 375));
    m_cmdRefresh->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    m_cmdRen = button(this, "cmdRen", QStringLiteral("ReN"), QStringLiteral("Переименовать"), twips(6660, 2160, 495, 375));
    QFont bold = m_cmdRen->font();
    bold.setBold(true);
    m_cmdRen->setFont(bold);
    connect(m_cmdRen, &QPushButton::clicked, this, &frmSelectPrj::cmdRen_Click);
    m_cmdDel = button(this, "cmdDel", QStringLiteral("X"), QStringLiteral("Удалить"), twips(6660, 1740, 495, 375));
    connect(m_cmdDel, &QPushButton::clicked, this, &frmSelectPrj::cmdDel_Click);
    m_cmdProp = button(this, "cmdProp", {}, QStringLiteral("Свойства"), twips(6660, 480, 495, 375));
    m_cmdProp->setIcon(style()->standardIcon(QStyle::SP_FileDialogInfoView));
    connect(m_cmdProp, &QPushButton::clicked, this, &frmSelectPrj::cmdProp_Click);
    m_cmdNew = button(this, "cmdNew", {}, QStringLiteral("Новый"), twips(6660, 1320, 495, 375));
    m_cmdNew->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    connect(m_cmdNew, &QPushButton::clicked, this, &frmSelectPrj::cmdNew_Click);
    m_cmdNewFolder = button(this, "cmdNewFolder", {}, QStringLiteral("Новый Составной Проект"), twips(7200, 1320, 495, 375));
    m_cmdNewFolder->setIcon(style()->standardIcon(QStyle::SP_FileDialogNewFolder));
    connect(m_cmdNewFolder, &QPushButton::clicked, this, &frmSelectPrj::cmdNewFolder_Click);
    auto *help = button(this, "cmdHelp", {}, {}, twips(6660, 3000, 495, 435));
    help->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    connect(m_ok, &QPushButton::clicked, this, &frmSelectPrj::Command1_Click);
    connect(m_cancel, &QPushButton::clicked, this, &frmSelectPrj::Command2_Click);
    connect(m_cmdList, &QPushButton::clicked, this, [this] {
        // Before any list was used the toggle acts on the main one.
        if (m_active == 0)
            m_active = 1;
        setTableView(!m_table[m_active]);
        list(m_active)->setFocus();
    });
    // Repeats the steps of a first showing. The null event tells showEvent to do its own part
    // without passing anything to QDialog.
    connect(m_cmdRefresh, &QPushButton::clicked, this, [this] {
        Form_Load();
        showEvent(nullptr);
    });
    // The themed look of the command buttons.
    if (MakeGlimra::themeActive())
        for (QPushButton *b : {m_cmdDel, help, m_cmdList, m_cmdNew, m_cmdNewFolder, m_cmdProp, m_cmdRefresh, m_cmdRen}) {
            MakeGlimra::instance().MakeXPButton(b);
        }
}

// Lists the current task afresh and can be run again on the same window. The Navigator's action
// and path must be set before, since the layout, the columns and the name field all follow the
// action. It ends by clicking the first row of list 1, which also makes that list active.
void frmSelectPrj::Form_Load()
{
    m_labelName->clear();
    m_nav.load();
    setWindowTitle(m_nav.caption());
    const bool objects = m_nav.action == Navigator::ChooseObject;
    // The name can be typed only when saving a plan, where Command1_Click hands it to the
    // Navigator.
    m_labelName->setReadOnly(m_nav.action != Navigator::SavePlanAs);
    if (objects) {
        // Both lists in their places, also on a window a plan task used before.
        m_list1->setGeometry(twips(1920, 60, 4695, 3975));
        m_list2->show();
        m_cacheLabel->show();
        const QStringList heads = {QStringLiteral("Имя"), QStringLiteral("Тип"), QStringLiteral("Размер"),
                                   QStringLiteral("Дата"), QStringLiteral("Атрибуты")};
        for (QTreeWidget *l : {m_list1, m_list2}) {
            l->setColumnCount(5);
            l->setHeaderLabels(heads);
            l->setColumnWidth(0, 200);
        }
    } else {
        m_list1->setColumnCount(2);
        m_list1->setHeaderLabels({QStringLiteral("Наименование"), QStringLiteral("Имя файла")});
        m_list1->setColumnWidth(0, int(m_list1->width() * 0.55));
        // Plans and packages: one list, over the place of the cache list too.
        m_list2->hide();
        m_cacheLabel->hide();
        // On the first run list 1 spans pixels 128 to 440 and list 2 starts at 0, so the width
        // becomes 440 - 0 + 1 = 441. A repeated run starts from that result and arrives at the
        // same 441.
        const QRect g = m_list1->geometry();
        m_list1->setGeometry(m_list2->geometry().left(), g.top(), g.right() - m_list2->geometry().left() + 1, g.height());
    }
    fill(1);
    fill(2);
    // Each list keeps the view it was last switched to.
    for (int n : {1, 2}) {
        list(n)->setHeaderHidden(!m_table[n]);
        for (int c = 1; c < list(n)->columnCount(); ++c)
            list(n)->setColumnHidden(c, !m_table[n]);
    }
    // The tip names the view that the next click switches to, not the one shown.
    m_cmdList->setToolTip(m_table[m_active == 2 ? 2 : 1] ? QStringLiteral("Список") : QStringLiteral("Таблица"));
    if (m_list1->topLevelItemCount() > 0)
        itemClick(1, m_list1->topLevelItem(0));
}

// Adds one row per item in the Navigator's order, the order every index relies on. Clearing
// deletes the old rows, so no row pointer may be kept across this call; the selection is lost too
// and callers set it again.
void frmSelectPrj::fill(int n)
{
    QTreeWidget *l = list(n);
    l->clear();
    const bool objects = m_nav.action == Navigator::ChooseObject;
    QList<QTreeWidgetItem *> rows;
    for (const NavItem &it : m_nav.items(n)) {
        auto *row = new QTreeWidgetItem;
        row->setText(0, it.text);
        row->setIcon(0, iconOfItem(it));
        row->setToolTip(0, it.toolTip);
        // Objects fill the four detail columns, with the size aligned right; plans and packages
        // have one, the file name.
        if (objects) {
            for (int c = 1; c <= 4; ++c)
                row->setText(c, it.sub[c]);
            row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        } else {
            row->setText(1, it.sub[1]);
        }
        rows.append(row);
    }
    l->addTopLevelItems(rows);
}

// Acts on the active list, and each list remembers its own setting in m_table. Column 0 stays
// visible in both views.
void frmSelectPrj::setTableView(bool table)
{
    const int n = m_active == 2 ? 2 : 1;
    m_table[n] = table;
    QTreeWidget *l = list(n);
    l->setHeaderHidden(!table);
    for (int c = 1; c < l->columnCount(); ++c)
        l->setColumnHidden(c, !table);
    m_cmdList->setToolTip(table ? QStringLiteral("Список") : QStringLiteral("Таблица"));
}

// A selected row wins over the current one, which may have lost its selection. The result is
// 1-based, the first row giving 1, and 0 means there is no row.
int frmSelectPrj::selectedIndex(int n) const
{
    QTreeWidget *l = list(n);
    QTreeWidgetItem *it = l->currentItem();
    const QList<QTreeWidgetItem *> sel = l->selectedItems();
    if (!sel.isEmpty())
        it = sel.first();
    return it ? l->indexOfTopLevelItem(it) + 1 : 0;
}

// An index outside the rows, 0 included, leaves the selection as it is, so callers can pass a
// search result without testing it.
void frmSelectPrj::selectIndex(int n, int index)
{
    QTreeWidget *l = list(n);
    if (index < 1 || index > l->topLevelItemCount())
        return;
    QTreeWidgetItem *it = l->topLevelItem(index - 1);
    l->setCurrentItem(it);
    it->setSelected(true);
    l->scrollToItem(it);
}

// The list becomes active even when there is no item. The item is fetched by position without a
// range check, so the rows must match the Navigator's list at this moment.
void frmSelectPrj::itemClick(int n, QTreeWidgetItem *item)
{
    m_active = n;
    if (!item)
        return;
    const int index = list(n)->indexOfTopLevelItem(item) + 1;
    const NavItem &it = m_nav.items(n)[size_t(index - 1)];
    if (m_nav.action == Navigator::ChooseObject) {
        // The entries for the current and parent folder are not objects that can be named, so they
        // clear the field and hide the picture.
        const bool named = it.text != QLatin1String("..") && it.text != QLatin1String(".");
        m_labelName->setText(named ? it.text : QString());
        m_picture->setPixmap(named ? iconOfItem(it).pixmap(16, 16) : QPixmap());
        m_picture->setVisible(named);
    } else {
        // Only a plan offers its text as a name; clicking any other row empties the field.
        m_labelName->setText(it.key == QLatin1String("Plans") ? it.text : QString());
        m_picture->setPixmap(iconOf(QStringLiteral("Plans")).pixmap(16, 16));
        m_picture->show();
    }
}

// When a list gains focus it becomes active and the name field follows its selection, preferring
// the current row if that is selected. The event is then passed on, so the list still handles its
// focus as usual.
bool frmSelectPrj::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn && (watched == m_list1 || watched == m_list2)) {
        const int n = watched == m_list2 ? 2 : 1;
        m_active = n;
        const QList<QTreeWidgetItem *> selected = list(n)->selectedItems();
        if (!selected.isEmpty())
            itemClick(n, list(n)->currentItem() && list(n)->currentItem()->isSelected() ? list(n)->currentItem() : selected.first());
    }
    return QDialog::eventFilter(watched, event);
}

// Also called directly with a null event after a refresh or a new item, to repeat the work below
// on freshly filled rows.
void frmSelectPrj::showEvent(QShowEvent *e)
{
    if (e)
        QDialog::showEvent(e);
    if (m_nav.action == Navigator::ChooseObject) {
        // Names may change here, after the rows were made, so column 0 is written again. The loop
        // is bounded by both the rows and the items.
        m_nav.applyNames();
        for (int n : {1, 2}) {
            QTreeWidget *l = list(n);
            for (int i = 0; i < l->topLevelItemCount() && i < int(m_nav.items(n).size()); ++i)
                l->topLevelItem(i)->setText(0, m_nav.items(n)[size_t(i)].text);
        }
    } else {
        selectIndex(1, m_nav.find(QStringLiteral("DirUp"), QStringLiteral("..")));
    }
    m_list1->setFocus();
    // Giving focus normally sets this through the event filter, but no focus event comes if the
    // list already had it or the window is not active.
    if (m_active == 0)
        m_active = 1;
}

// The typed name has to reach the Navigator before ok, which decides whether the window closes or
// stays. m_confirmed, not the dialog's return value, is what run reports.
void frmSelectPrj::Command1_Click()
{
    const int n = m_active == 2 ? 2 : 1;
    if (m_nav.action == Navigator::SavePlanAs)
        m_nav.typedName = m_labelName->text();
    if (m_nav.ok(n, selectedIndex(n)) == Navigator::Outcome::Hide) {
        m_confirmed = true;
        accept();
        return;
    }
    // A folder opened: the new listing, with ".." or the folder left selected.
    fill(1);
    setWindowTitle(m_nav.caption());
    selectIndex(1, m_nav.takeSelectAfter());
}

void frmSelectPrj::Command2_Click()
{
    m_nav.cancel();
    m_labelName->clear();
    m_confirmed = false;
    reject();
}

// The question and the renaming use the same index, taken once before the input box. An empty
// answer needs no test here, because rename treats it as no change. Both lists are filled again
// after a success, as either may show the renamed item.
void frmSelectPrj::cmdRen_Click()
{
    const int n = m_active == 2 ? 2 : 1;
    const int index = selectedIndex(n);
    NavigatorRename ren(m_nav, m_nav.shell().appPath);
    QString prompt, title, text;
    if (ren.question(n, index, prompt, title, text)) {
        const QString answer = Boxes::InputBox(prompt, title, text);
        if (ren.rename(n, index, answer)) {
            fill(1);
            fill(2);
            setTableView(m_table[n]);
        }
    }
    list(n)->setFocus();
}

// Does nothing until a list has been used, so no deletion rests on a guessed list.
void frmSelectPrj::cmdDel_Click()
{
    if (m_active == 0)
        return;
    const int n = m_active;
    QList<int> rows;
    // Positions are gathered before anything is deleted, because the rows they come from do not
    // survive the refill.
    for (QTreeWidgetItem *it : list(n)->selectedItems())
        rows << list(n)->indexOfTopLevelItem(it) + 1;
    NavigatorDelete del(m_nav);
    const bool plans = m_nav.action == Navigator::OpenPlan || m_nav.action == Navigator::SavePlanAs;
    // Plan tasks and object tasks delete by different calls, yet both give a count; with nothing
    // deleted the rows and the selection stay untouched.
    if (plans ? del.remove(rows) > 0 : del.removeObjects(n, rows) > 0) {
        fill(1);
        fill(2);
        // Plan lists go back to the parent entry. Object lists click their first row, so that the
        // name field stops showing the deleted object.
        if (plans)
            selectIndex(1, m_nav.find(QStringLiteral("DirUp"), QStringLiteral("..")));
        else if (list(n)->topLevelItemCount() > 0)
            itemClick(n, list(n)->topLevelItem(0));
    }
    list(n)->setFocus();
}

// The kind found for the row picks the dialog, and other kinds open none. A work's answer is
// applied by the helper, and the list is refilled only if that changed something; an error raised
// while applying is shown in a box and leaves the window open.
void frmSelectPrj::cmdProp_Click()
{
    if (m_active == 0)
        m_active = 1;
    const int n = m_active;
    NavigatorCommands cmd(m_nav);
    const NavigatorCommands::Properties p = cmd.properties(n, selectedIndex(n));
    if (p.kind == NavigatorCommands::Properties::Object) {
        Boxes::Dialog(QStringLiteral("frmFileProp"), {{QStringLiteral("Path"), p.path}});
    } else if (p.kind == NavigatorCommands::Properties::Work) {
        const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmWorkProp"), cmd.workDialog(p.work));
        try {
            if (cmd.applyWorkDialog(p.work, answer)) {
                fill(1);
                setTableView(m_table[1]);
            }
        } catch (const Vb::VbError &e) {
            Boxes::moduleError(QStringLiteral("frmSelectPrj.cmdProp_Click"), e.number(), e.description());
        }
    }
    list(n)->setFocus();
}

// What is created depends on the task. When opening a plan, a new one counts as the choice and
// closes the window as confirmed; when choosing objects, the command installed from outside does
// the work and the window stays. In other tasks, or with no command set, nothing happens.
void frmSelectPrj::cmdNew_Click()
{
    if (m_nav.action == Navigator::OpenPlan) {
        const QString title = Boxes::InputBox(QStringLiteral("Введите имя Плана"), QStringLiteral("Ввод имени Плана"),
                                              QStringLiteral("План Работы"));
        if (NavigatorCommands(m_nav).newPlan(title)) {
            m_confirmed = true;
            accept();
        }
        return;
    }
    if (m_nav.action != Navigator::ChooseObject || !newItemCommand())
        return;
    const int n = m_active == 2 ? 2 : 1;
    // The main window's command worked in the main window's folder, which it may have changed
    // (a new compound project opens in the view window): that folder, as it is now, is listed.
    QString folder;
    try {
        folder = newItemCommand()(n);
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка № ") + QString::number(e.number()) +
                      QStringLiteral(" в модуле frmSelectprj.cmdNew_click \r\n") + e.description());
        return;
    }
    // The path is replaced before the lists are read again; an empty result keeps the present
    // folder.
    if (!folder.isEmpty())
        m_nav.Path = folder;
    m_nav.relist();
    fill(1);
    fill(2);
    showEvent(nullptr);
}

// Needs both the dialog's result 1 and a name. If the project exists already, its message is shown
// and the lists stay as they are. After an error the lists are still read again, so they show what
// is on disk by then.
void frmSelectPrj::cmdNewFolder_Click()
{
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("InputNameAndComments"),
                                             {{QStringLiteral("caption"), QStringLiteral("Создание Составного Проекта")},
                                              {QStringLiteral("nameLabel"), QStringLiteral("Введите имя составного проекта")},
                                              {QStringLiteral("commentsLabel"), QStringLiteral("Комментарии")},
                                              {QStringLiteral("picture"), QStringLiteral("CloseFold")}});
    const QString typed = answer.value(QStringLiteral("name")).toString();
    if (answer.value(QStringLiteral("result")).toInt() != 1 || typed.isEmpty())
        return;
    QString message;
    try {
        if (NavigatorCommands(m_nav).newCompoundProject(typed, answer.value(QStringLiteral("comments")).toString(), &message)
            == NavigatorCommands::NewProject::Exists) {
            Boxes::MsgBox(message, Boxes::vbCritical);
            return;
        }
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка № ") + QString::number(e.number())
                          + QStringLiteral(" в модуле frmSelectPrj.cmdNewFolder_Click \r\n") + e.description());
    }
    // The lists of the current task afresh, as at load.
    const int active = m_active;
    Form_Load();
    showEvent(nullptr);
    m_active = active;
}

// Replaces the command for all windows; an empty one switches cmdNew_Click off for object tasks.
void frmSelectPrj::setNewItemCommand(NewItemCommand command)
{
    newItemCommand() = std::move(command);
}

// The modifiers must match exactly, so Ctrl+Shift+T is not taken for Ctrl+T. Keys that the focused
// control handles itself do not get this far.
void frmSelectPrj::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::ShiftModifier && e->key() == Qt::Key_Delete) {
        cmdDel_Click();
        return;
    }
    if (e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_T) {
        setTableView(true);
        return;
    }
    if (e->modifiers() == Qt::ControlModifier && e->key() == Qt::Key_L) {
        setTableView(false);
        return;
    }
    QDialog::keyPressEvent(e);
}

// The whole life of one showing: values missing from the map become empty strings or 0, and the
// answer is a map of plain values, so nothing in it depends on the window once it is gone.
QVariantMap frmSelectPrj::run(const QVariantMap &a)
{
    Navigator::Shell shell{a.value(QStringLiteral("prj")).toString(), a.value(QStringLiteral("ArcPrj")).toString(),
                           a.value(QStringLiteral("Dir1Path")).toString(), a.value(QStringLiteral("Dir1Root")).toString(),
                           a.value(QStringLiteral("AppPath")).toString()};
    QWidget *owner = QApplication::activeWindow();
    // One window: the one a title was saved through waits hidden for the next showing, its view
    // as the user left it, and lists afresh for the new task.
    static QPointer<frmSelectPrj> kept;
    frmSelectPrj *w = kept.data();
    kept.clear();
    // The flags are passed along because setting a parent alone would reset them and turn the
    // dialog into a child widget.
    if (w && w->parentWidget() != owner)
        w->setParent(owner, w->windowFlags());
    if (!w)
        w = new frmSelectPrj(shell, owner);
    // Deletes the window on every way out, an exception included; deleting a child also takes it
    // off its owner, so it is not deleted twice.
    std::unique_ptr<frmSelectPrj> unload(w);
    Navigator &n = w->navigator();
    {
        // A kept window must not carry the last task's lists or changes into this one, so its
        // Navigator starts anew apart from the four result values copied here. Assigning into the
        // existing object keeps the reference n valid.
        Navigator fresh(shell);
        fresh.FName = n.FName;
        fresh.ExtFile = n.ExtFile;
        fresh.prjType = n.prjType;
        fresh.sTitle = n.sTitle;
        n = std::move(fresh);
    }
    // Set before Form_Load, which lists by them.
    n.action = a.value(QStringLiteral("Action")).toInt();
    n.Path = a.value(QStringLiteral("Path")).toString();
    n.sFile = a.value(QStringLiteral("sFile")).toString();
    w->m_confirmed = false;
    w->Form_Load();
    w->exec();
    // Must be built while the window lives, as n is part of it.
    QVariantMap answer{{QStringLiteral("ok"), w->confirmed()}, {QStringLiteral("Path"), n.Path}, {QStringLiteral("FName"), n.FName},
                       {QStringLiteral("ExtFile"), n.ExtFile}, {QStringLiteral("prjType"), int(n.prjType)},
                       {QStringLiteral("sTitle"), n.sTitle}, {QStringLiteral("sFile"), n.sFile}};
    // What the commands changed on disk, after OK and after Cancel alike.
    n.changes.addTo(answer);
    // Saving under a new title leaves the window loaded (it dies with its owner); the other
    // tasks unload it once their answer is read.
    if (n.action == Navigator::SavePlanAs && owner)
        kept = unload.release();
    return answer;
}

// Lets callers open the window through Boxes by its name, with maps in and out, without knowing
// this class.
void frmSelectPrj::registerWindow()
{
    Boxes::registerDialog(QString::fromLatin1(kName), &frmSelectPrj::run);
}
