#include "Tovrel/works/frmWorkProp.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Quenta/windows/HelpWindows.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/dialogs/ShellLink.h"
#include "Tovrel/dialogs/modLAN.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/panels/windows/PanelPaintTemplates.h"
#include "Tovrel/works/frmWork.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <tuple>

namespace {

const QString kAnyFile = QStringLiteral("Any_File");

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    QPushButton *b = WorkProp::Button(parent, name, text, tip);
    b->setAutoDefault(false);
    return b;
}

QCheckBox *flag(QWidget *parent, const char *name, const QString &caption)
{
    auto *c = new Forms::CheckBox(parent, QLatin1String(name));
    c->setText(caption);
    return c;
}

QString truth(bool v)
{
    return v ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

frmWorkProp::frmWorkProp(FolderChooser chooseFolder, QWidget *parent) : QDialog(parent), m_chooseFolder(std::move(chooseFolder))
{
    setObjectName(QStringLiteral("frmWorkProp"));
    setWindowTitle(QStringLiteral("Свойства Рабочего каталога"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto *top = new QVBoxLayout(this);
    buildNameRow(top);

    auto *middle = new QHBoxLayout;
    buildTabs();
    middle->addWidget(SSTab1, 1);
    buildSideButtons(middle);
    top->addLayout(middle, 1);

    buildFlags(top);
    buildButtons(top);
    buildMenu();
    wireButtons();

    for (QCheckBox *f : {chkChild, chkInChild, chkTransp})
        showFlagPicture(f);
    makeThemed();
    // A fixed dialog: the size it opens with holds.
    resize(sizeHint().expandedTo(QSize(480, 460)));
    setFixedSize(size());
}

// The work's name.
void frmWorkProp::buildNameRow(QVBoxLayout *top)
{
    auto *nameRow = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Имя (Псевдоним):"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    Label1->setBuddy(txtName);
    nameRow->addWidget(Label1);
    nameRow->addWidget(txtName, 1);
    top->addLayout(nameRow);
}

// A tab per panel: its folders and its file name masks.
void frmWorkProp::buildTabs()
{
    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setProperty("TabsPerRow", 2);
    const QString tabNames[2] = {QStringLiteral("Основная панель"), QStringLiteral("Дополнительная панель")};
    for (int k = 0; k < 2; ++k) {
        auto *page = new QWidget(SSTab1);
        auto *pl = new QVBoxLayout(page);
        auto *paths = new QLabel(QStringLiteral("Пути:"), page);
        auto *masks = new QLabel(QStringLiteral("Шаблон имён файлов:"), page);
        if (k == 0) {
            Label5 = paths;
            Label3 = masks;
            Label5->setObjectName(QStringLiteral("Label5"));
            Label3->setObjectName(QStringLiteral("Label3"));
        }
        LvwPath[k] = new QListWidget(page);
        LvwPath[k]->setObjectName(QStringLiteral("LvwPath%1").arg(k + 1));
        WorkProp::MakePathList(LvwPath[k]);
        LvwPath[k]->installEventFilter(this);
        ImageList2[k] = new Forms::ImageList(QStringLiteral("ImageList2%1").arg(k + 1), this);
        ImageList2[k]->Add(kAnyFile, Forms::Picture(WorkProp::Picture(kAnyFile), Forms::Picture::vbPicTypeIcon));
        Forms::ListView *t = LvwTemplates[k] = new Forms::ListView(page, QStringLiteral("LvwTemplates%1").arg(k + 1));
        t->setView(Forms::ListView::lvwReport);
        t->setHideColumnHeaders(true);
        t->setLabelEdit(Forms::ListView::lvwAutomatic);
        t->setSmallIcons(ImageList2[k]);
        t->ColumnHeaders().Add(0, {}, QStringLiteral("Шаблон"), 3000);
        t->setMaximumHeight(100);
        pl->addWidget(paths);
        pl->addWidget(LvwPath[k], 1);
        pl->addWidget(masks);
        pl->addWidget(t);
        SSTab1->addTab(page, tabNames[k]);
        // "," asks for masks; an edit in place is cleaned, and refused when nothing is left.
        connect(t, &Forms::ListView::KeyPress, this, [this](int &ascii) {
            if (ascii == ',') {
                ascii = 0;
                cmdAddTemplate_Click();
            }
        });
        connect(t, &Forms::ListView::AfterLabelEdit, this, [t](int &cancel, QString &text) {
            const QString cleaned = WorkProp::CleanTemplateText(text);
            if (cleaned.isEmpty()) {
                cancel = 1;
                return;
            }
            text = cleaned;
            Lvwscroll::instance().SetMaxColWidth(t);
        });
    }
}

// Beside the tabs: the folder list's and the mask list's buttons.
void frmWorkProp::buildSideButtons(QHBoxLayout *middle)
{
    auto *side = new QVBoxLayout;
    cmdSys = button(this, "cmdSys", QString(), QStringLiteral("Свойства папки"));
    cmdCopy = button(this, "cmdCopy", QString(), QStringLiteral("Копировать в буфер Ctrl+C"));
    cmdPaste = button(this, "cmdPaste", QString(), QStringLiteral("Вставить из буфера Ctrl+V"));
    cmdSys->setIcon(QIcon(WorkProp::Picture(QStringLiteral("Properties"))));
    cmdCopy->setIcon(QIcon(WorkProp::Picture(QStringLiteral("Copy"))));
    cmdPaste->setIcon(QIcon(WorkProp::Picture(QStringLiteral("Paste"))));
    cmdAdd = button(this, "cmdAdd", QStringLiteral("+"), QStringLiteral("Добавить каталог в список"));
    cmdDel = button(this, "cmdDel", QStringLiteral("X"), QStringLiteral("Удалить каталог из списка"));
    cmdUp = button(this, "cmdUp", QStringLiteral("↑"), QStringLiteral("Вверх по списку"));
    cmdDown = button(this, "cmdDown", QStringLiteral("↓"), QStringLiteral("Вниз по списку"));
    for (QPushButton *b : {cmdSys, cmdCopy, cmdPaste, cmdAdd, cmdDel, cmdUp, cmdDown})
        side->addWidget(b);
    side->addStretch();
    cmdAddTemplate = button(this, "cmdAddTemplate", QStringLiteral("+"), QStringLiteral("Добавить шаблон"));
    cmdDeleteTemplate = button(this, "cmdDeleteTemplate", QStringLiteral("X"), QStringLiteral("Удалить шаблон"));
    cmdAddFiles = button(this, "cmdAddFiles", QStringLiteral("..."), QStringLiteral("Добавить файлы"));
    for (QPushButton *b : {cmdAddTemplate, cmdDeleteTemplate, cmdAddFiles})
        side->addWidget(b);
    middle->addLayout(side);
}

// The sort (not offered) and the three flags of the work, each with its picture.
void frmWorkProp::buildFlags(QVBoxLayout *top)
{
    Label4 = new QLabel(QStringLiteral("Сортировка:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    cmbSort = new QComboBox(this);
    cmbSort->setObjectName(QStringLiteral("cmbSort"));
    for (QWidget *w : std::initializer_list<QWidget *>{Label4, cmbSort}) {
        w->setEnabled(false);
        w->hide();
    }
    const QString pad(8, u' ');
    chkChild = flag(this, "chkChild", pad + QStringLiteral("Показывать вложенные каталоги"));
    chkInChild = flag(this, "chkInChild", pad + QStringLiteral("Применить шаблон к файлам во вложенных каталогах") + QString(6, u' '));
    chkTransp = flag(this, "chkTransp", pad + QStringLiteral("\"Прозрачные\" вложенные каталоги"));
    for (auto [box, pic, name] : {std::tuple{chkChild, &Picture2, "Picture2"}, std::tuple{chkInChild, &Picture3, "Picture3"},
                                  std::tuple{chkTransp, &Picture4, "Picture4"}}) {
        top->addWidget(box);
        *pic = WorkProp::AddFlagPicture(box, QLatin1String(name));
        QCheckBox *f = box;
        connect(box, &QCheckBox::stateChanged, this, [this, f] { showFlagPicture(f); });
    }
}

void frmWorkProp::buildButtons(QVBoxLayout *top)
{
    auto *buttons = new QHBoxLayout;
    cmdHelp = button(this, "cmdHelp", QString(), QStringLiteral("Справка"));
    cmdHelp->setIcon(QIcon(WorkProp::Picture(QStringLiteral("Help"))));
    cmdOK = button(this, "cmdOK", QStringLiteral("OK"), QString());
    cmdOK->setDefault(true);
    cmdCancel = button(this, "cmdCancel", QStringLiteral("Отмена"), QString());
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    top->addLayout(buttons);
}

// The edit menu of the folder lists: copy and paste.
void frmWorkProp::buildMenu()
{
    mnuEdit = new QMenu(QStringLiteral("Правка"), this);
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    mnuPopCopy = mnuEdit->addAction(QStringLiteral("Копировать"));
    mnuPopCopy->setObjectName(QStringLiteral("mnuPopCopy"));
    mnuPopPaste = mnuEdit->addAction(QStringLiteral("Вставить"));
    mnuPopPaste->setObjectName(QStringLiteral("mnuPopPaste"));
    connect(mnuPopCopy, &QAction::triggered, this, [this] {
        if (WorkProp::CopySelectedPaths(currentPaths()))
            mnuPopPaste->setEnabled(true);
    });
    connect(mnuPopPaste, &QAction::triggered, this, [this] {
        WorkProp::PasteFolders(currentPaths());
    });
}

void frmWorkProp::wireButtons()
{
    connect(cmdOK, &QPushButton::clicked, this, &frmWorkProp::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmWorkProp::cmdCancel_Click);
    connect(cmdHelp, &QPushButton::clicked, this, &frmWorkProp::cmdHelp_Click);
    HelpPages::bindF1(this, [this] { cmdHelp_Click(); });
    connect(cmdSys, &QPushButton::clicked, this, &frmWorkProp::cmdSys_Click);
    connect(cmdCopy, &QPushButton::clicked, this, [this] {
        mnuPopCopy->trigger();
        currentPaths()->setFocus();
    });
    connect(cmdPaste, &QPushButton::clicked, this, [this] {
        mnuPopPaste->trigger();
        currentPaths()->setFocus();
    });
    connect(cmdAdd, &QPushButton::clicked, this, &frmWorkProp::cmdAdd_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmWorkProp::cmdDel_Click);
    connect(cmdUp, &QPushButton::clicked, this, [this] { moveFolder(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { moveFolder(1); });
    connect(cmdAddTemplate, &QPushButton::clicked, this, &frmWorkProp::cmdAddTemplate_Click);
    connect(cmdDeleteTemplate, &QPushButton::clicked, this, &frmWorkProp::cmdDeleteTemplate_Click);
    connect(cmdAddFiles, &QPushButton::clicked, this, &frmWorkProp::cmdAddFiles_Click);
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) { LvwPath[tab == 1 ? 1 : 0]->setFocus(); });
}

void frmWorkProp::makeThemed()
{
    m_themed = Dialogs::shell().themed();
    if (m_themed)
        WorkProp::MakeThemed({cmdHelp, cmdSys, cmdCopy, cmdPaste}, SSTab1,
                             {{chkChild, Picture2}, {chkInChild, Picture3}, {chkTransp, Picture4}});
}

void frmWorkProp::showFlagPicture(QCheckBox *f)
{
    WorkProp::ShowFlagPicture(f, f == chkChild ? Picture2 : f == chkInChild ? Picture3 : Picture4, m_themed);
}

QListWidget *frmWorkProp::currentPaths() const
{
    return LvwPath[SSTab1->currentIndex() == 1 ? 1 : 0];
}

Forms::ListView *frmWorkProp::currentTemplates() const
{
    return LvwTemplates[SSTab1->currentIndex() == 1 ? 1 : 0];
}

void frmWorkProp::fill(const QVariantMap &a)
{
    auto value = [&a](const char *key, const char *old = nullptr) {
        const QString k = QString::fromLatin1(key);
        return a.contains(k) || !old ? a.value(k) : a.value(QString::fromLatin1(old));
    };
    eFlag = a.value(QStringLiteral("eFlag"), true).toBool();
    cFlag = a.value(QStringLiteral("cFlag"), false).toBool();
    oFlag = false;
    txtName->setText(value("txtName").toString());
    const QStringList paths[2] = {value("LvwPath1", "LvwPath").toStringList(), value("LvwPath2").toStringList()};
    for (int k = 0; k < 2; ++k) {
        LvwPath[k]->clear();
        for (const QString &p : paths[k])
            WorkProp::AddPathItem(LvwPath[k], p, LvwPath[k]->count());
        if (LvwPath[k]->count() > 0)
            LvwPath[k]->setCurrentRow(0);
    }
    SSTab1->setCurrentIndex(0);
    // After the folders: the masks' icons come from the selected one.
    const QString mainMasks = value("LvwTemplates1", "Template").toString();
    LvwTemplates_Init(mainMasks, LvwTemplates[0]);
    // The right panel's masks: the main ones when not given; given as null, the list stays empty.
    const QVariant right = a.value(QStringLiteral("LvwTemplates2"), mainMasks);
    if (right.isNull())
        LvwTemplates[1]->ListItems().Clear();
    else
        LvwTemplates_Init(right.toString(), LvwTemplates[1]);
    chkChild->setChecked(value("chkChild").toBool());
    chkInChild->setChecked(value("chkInChild").toBool());
    chkTransp->setChecked(value("chkTransp").toBool());
    cmbSort->clear();
    cmbSort->addItem(a.value(QStringLiteral("cmbSort"), QStringLiteral("0")).toString());
    // "cancelDefault": Enter cancels (the folder menus' caller); else OK is the default.
    const bool cancelDefault = a.value(QStringLiteral("cancelDefault")).toBool();
    cmdOK->setDefault(!cancelDefault);
    cmdCancel->setDefault(cancelDefault);
}

QVariantMap frmWorkProp::answer() const
{
    const QStringList main = WorkProp::PathTexts(LvwPath[0]);
    const QString masks = WorkProp::JoinListItems(LvwTemplates[0]);
    return {{QStringLiteral("oFlag"), oFlag},
            {QStringLiteral("cFlag"), cFlag},
            {QStringLiteral("txtName"), txtName->text()},
            {QStringLiteral("LvwPath1"), main},
            {QStringLiteral("LvwPath"), main},
            {QStringLiteral("LvwPath2"), WorkProp::PathTexts(LvwPath[1])},
            {QStringLiteral("LvwTemplates1"), masks},
            {QStringLiteral("Template"), masks},
            {QStringLiteral("LvwTemplates2"), WorkProp::JoinListItems(LvwTemplates[1])},
            {QStringLiteral("chkChild"), chkChild->checkState() != Qt::Unchecked},
            {QStringLiteral("chkInChild"), chkInChild->checkState() != Qt::Unchecked},
            {QStringLiteral("chkTransp"), chkTransp->checkState() != Qt::Unchecked},
            {QStringLiteral("cmbSort"), cmbSort->currentText()}};
}

void frmWorkProp::LvwTemplates_Init(const QString &masks, Forms::ListView *list)
{
    WorkProp::FillTemplateList(masks, list);
    if (currentPaths()->count() > 0)
        WorkProp::RefreshTemplateIcons(WorkProp::SelectedPath(currentPaths()), list);
    Lvwscroll::instance().SetMaxColWidth(list);
}

void frmWorkProp::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // Each time the window becomes active (back from the folder chooser, the mask question or
    // the file picker too): the flag pictures show the values, the main folders have the focus.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        for (QCheckBox *f : {chkChild, chkInChild, chkTransp})
            showFlagPicture(f);
        LvwPath[0]->setFocus();
    }
}

void frmWorkProp::closeEvent(QCloseEvent *event)
{
    // The close box is Cancel.
    event->ignore();
    cmdCancel_Click();
}

void frmWorkProp::keyPressEvent(QKeyEvent *event)
{
    // Esc is not bound to Cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool frmWorkProp::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == LvwPath[0] || watched == LvwPath[1]) && event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = k->modifiers() & ~Qt::KeypadModifier;
        if (k->key() == Qt::Key_C || k->key() == Qt::Key_V) {
            // Ctrl alone: copy or paste; with other keys held the key does nothing.
            if (mods == Qt::ControlModifier)
                (k->key() == Qt::Key_C ? mnuPopCopy : mnuPopPaste)->trigger();
            if (mods & Qt::ControlModifier)
                return true;
        }
        if (k->text() == QLatin1String(",")) {
            cmdAdd_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmWorkProp::cmdOK_Click()
{
    cFlag = false;
    QString name = txtName->text();
    name.replace(u',', u' ').replace(u';', u' ').replace(QStringLiteral("\""), QStringLiteral("''"));
    txtName->setText(name);
    if (!eFlag)
        refreshEditorRow();
    oFlag = true;
    accept();
}

void frmWorkProp::cmdCancel_Click()
{
    cFlag = true;
    oFlag = false;
    reject();
}

void frmWorkProp::refreshEditorRow() const
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *editor = qobject_cast<frmWork *>(top);
        QTreeWidgetItem *row = editor ? editor->ListView1->currentItem() : nullptr;
        if (!row)
            continue;
        const QString columns[] = {txtName->text(),
                                   WorkProp::PathTexts(LvwPath[0]).join(QStringLiteral(" , ")),
                                   WorkProp::JoinListItems(LvwTemplates[0]),
                                   cmbSort->currentText(),
                                   truth(chkChild->checkState() != Qt::Unchecked),
                                   truth(chkInChild->checkState() != Qt::Unchecked),
                                   truth(chkTransp->checkState() != Qt::Unchecked)};
        // Shown only: the editor's rename in place stays out of it.
        const QSignalBlocker quiet(editor->ListView1);
        for (int c = 0; c < 7; ++c)
            row->setText(c, columns[c]);
    }
}

void frmWorkProp::cmdAdd_Click()
{
    QListWidget *list = currentPaths();
    const QString caption = QStringLiteral("Выберите папку");
    QString folder;
    if (m_chooseFolder) {
        folder = m_chooseFolder(caption);
    } else {
        Boxes::FileDialogRequest r;
        r.kind = Boxes::FileDialogRequest::Folder;
        r.title = caption;
        const Boxes::FileDialogAnswer a = Boxes::FileDialog(r);
        if (!a.cancelled)
            folder = a.fileName;
    }
    if (!folder.isEmpty())
        WorkProp::InsertPathAfterCurrent(list, folder);
    list->setFocus();
}

void frmWorkProp::cmdDel_Click()
{
    // The main panel keeps one folder; the additional one may be left without.
    WorkProp::DeleteSelectedPaths(currentPaths(), currentPaths() == LvwPath[0] ? 1 : 0);
}

void frmWorkProp::moveFolder(int step)
{
    WorkProp::MoveCurrentPath(currentPaths(), step);
}

void frmWorkProp::cmdSys_Click()
{
    QListWidget *list = currentPaths();
    if (list->count() > 0)
        Boxes::Dialog(QStringLiteral("frmFileProp"), {{QStringLiteral("Path"), WorkProp::SelectedPath(list)}});
    list->setFocus();
}

void frmWorkProp::cmdHelp_Click()
{
    ShellHelpers::Help(cQuenta::instance().AppPath(), QStringLiteral("Work.htm#Work_Prop"), QStringLiteral("frmWorkProp.cmdHelp_click"));
    currentPaths()->setFocus();
}

void frmWorkProp::cmdAddTemplate_Click()
{
    if (currentPaths()->count() == 0)
        return;
    WorkProp::AddTemplateItem(WorkProp::SelectedPath(currentPaths()), currentTemplates(), QString());
}

void frmWorkProp::cmdAddFiles_Click()
{
    if (currentPaths()->count() == 0)
        return;
    QString folder = WorkProp::SelectedPath(currentPaths());
    if (folder.startsWith(QLatin1String("\\\\")))
        modLAN::Connect(folder);
    if (!Fso::FolderExists(folder)) {
        Boxes::MsgBox(QStringLiteral("Папка \r\n") + folder + QStringLiteral("\r\nне существует!"), Boxes::vbCritical);
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (folder.size() > 3 && folder.endsWith(u'\\'))
        folder.chop(1);
    // The picker's lists show the first template list's pictures and add theirs to it.
    const QVariantMap picked = Boxes::Dialog(QStringLiteral("frmSelectWorkFiles"),
                                             {{QStringLiteral("Path"), folder},
                                              {QStringLiteral("images"), QVariant::fromValue<QObject *>(ImageList2[0])}});
    if (!picked.value(QStringLiteral("Cancel"), true).toBool())
        for (const QString &name : picked.value(QStringLiteral("chosen")).toStringList())
            WorkProp::AddTemplateItem(folder, currentTemplates(), name);
    QApplication::restoreOverrideCursor();
}

void frmWorkProp::cmdDeleteTemplate_Click()
{
    WorkProp::DeleteSelectedListItem(currentTemplates());
}

void frmWorkProp::registerWindow(const FolderChooser &chooseFolder)
{
    Boxes::registerDialog(QStringLiteral("frmWorkProp"), [chooseFolder](const QVariantMap &arguments) {
        frmWorkProp w(chooseFolder, QApplication::activeWindow());
        w.fill(arguments);
        w.exec();
        return w.answer();
    });
}
