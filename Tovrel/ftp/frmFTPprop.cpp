#include "Tovrel/ftp/frmFTPprop.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Tovrel/dialogs/ShellLink.h"
#include "Tovrel/panels/windows/PanelPaintTemplates.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace {

QLineEdit *edit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// Buttons and check boxes of the window's controls, so that the themed drawing takes them.
QCheckBox *check(QWidget *parent, const char *name, const QString &text)
{
    auto *c = new Forms::CheckBox(parent, QLatin1String(name));
    c->setText(text);
    return c;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    return WorkProp::Button(parent, name, text, tip);
}

QListWidget *list(QWidget *parent, const char *name)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    WorkProp::MakePathList(l);
    return l;
}

} // namespace

frmFTPprop::frmFTPprop(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFTPprop"));
    setWindowTitle(QStringLiteral("Свойства FTP - соединения"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto *top = new QVBoxLayout(this);
    const QPalette tip = buildNameRow(top);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setProperty("TabsPerRow", 2);
    top->addWidget(SSTab1, 1);
    buildServerTab(tip);
    buildLocalTab();
    buildButtons(top);

    connectControls();
    buildContextMenu();
    LvwPath->installEventFilter(this);
    for (QPushButton *b : findChildren<QPushButton *>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    setForm(FtpWorkProps::Form::design());
    for (QCheckBox *flag : {chkChild, chkInChild, chkTransp})
        showFlagPicture(flag);
    makeThemed();
    resize(sizeHint().expandedTo(QSize(480, 420)));
}

QPalette frmFTPprop::buildNameRow(QVBoxLayout *top)
{
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Имя :"), this));
    txtPrjName = edit(this, "txtPrjName");
    QPalette tip = txtPrjName->palette();
    tip.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, QApplication::palette().color(QPalette::ToolTipText));
    txtPrjName->setPalette(tip);
    nameRow->addWidget(txtPrjName, 1);
    top->addLayout(nameRow);
    return tip;
}

void frmFTPprop::buildServerTab(const QPalette &tip)
{
    auto *server = new QWidget(SSTab1);
    auto *sf = new QFormLayout(server);
    txtServer = edit(server, "txtServer");
    txtPathRemote = edit(server, "txtPathRemote");
    txtTemplate = edit(server, "txtTemplate");
    txtPort = edit(server, "txtPort");
    txtLogin = edit(server, "txtLogin");
    txtPassword = edit(server, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    sf->addRow(QStringLiteral("Сервер:"), txtServer);
    sf->addRow(QStringLiteral("Каталог:"), txtPathRemote);
    sf->addRow(QStringLiteral("Шаблон имён файлов:"), txtTemplate);
    sf->addRow(QStringLiteral("Порт:"), txtPort);
    sf->addRow(QStringLiteral("Учётная запись:"), txtLogin);
    sf->addRow(QStringLiteral("Пароль:"), txtPassword);
    chkPassive = check(server, "chkPassive", QStringLiteral("Пассивный режим"));
    chkShowFold = check(server, "chkShowFold", QStringLiteral("Показывать каталоги"));
    chkUseTemplSubFold = check(server, "chkUseTemplSubFold", QStringLiteral("Использовать шаблон для вложенных каталогов"));
    sf->addRow(chkPassive);
    sf->addRow(chkShowFold);
    sf->addRow(chkUseTemplSubFold);
    txtComments = new QPlainTextEdit(server);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->setPalette(tip);
    txtComments->setMinimumHeight(60);
    sf->addRow(QStringLiteral("Комментарии:"), txtComments);
    SSTab1->addTab(server, QStringLiteral("Каталог сервера"));
}

void frmFTPprop::buildLocalTab()
{
    auto *local = new QWidget(SSTab1);
    auto *lg = new QGridLayout(local);
    lg->addWidget(new QLabel(QStringLiteral("Имя (псевдоним):"), local), 0, 0);
    txtLocalName = edit(local, "txtLocalName");
    lg->addWidget(txtLocalName, 0, 1, 1, 2);
    lg->addWidget(new QLabel(QStringLiteral("Пути:"), local), 1, 0, 1, 3);
    LvwPath = list(local, "LvwPath");
    lg->addWidget(LvwPath, 2, 0, 1, 2);
    auto *pathButtons = new QVBoxLayout;
    cmdSys = button(local, "cmdSys", QString(), QStringLiteral("Свойства папки"));
    cmdCopy = button(local, "cmdCopy", QString(), QStringLiteral("Копировать в буфер Ctrl+C"));
    cmdPaste = button(local, "cmdPaste", QString(), QStringLiteral("Вставить в буфер Ctrrl+V"));
    cmdSys->setIcon(QIcon(picture(QStringLiteral("Properties"))));
    cmdCopy->setIcon(QIcon(picture(QStringLiteral("Copy"))));
    cmdPaste->setIcon(QIcon(picture(QStringLiteral("Paste"))));
    for (QPushButton *b : {cmdSys, cmdCopy, cmdPaste})
        pathButtons->addWidget(b);
    cmdAdd = button(local, "cmdAdd", QStringLiteral("+"), QStringLiteral("Добавить"));
    cmdDel = button(local, "cmdDel", QStringLiteral("X"), QStringLiteral("Удалить"));
    cmdUp = button(local, "cmdUp", QStringLiteral("↑"), QStringLiteral("Вверх по списку"));
    cmdDown = button(local, "cmdDown", QStringLiteral("↓"), QStringLiteral("Вниз по списку"));
    for (QPushButton *b : {cmdAdd, cmdDel, cmdUp, cmdDown})
        pathButtons->addWidget(b);
    pathButtons->addStretch();
    lg->addLayout(pathButtons, 2, 2);
    lg->addWidget(new QLabel(QStringLiteral("Шаблон имён файлов:"), local), 3, 0, 1, 3);
    ImageList2 = new Forms::ImageList(QStringLiteral("ImageList2"), this);
    ImageList2->Add(QStringLiteral("Any_File"), Forms::Picture(picture(QStringLiteral("Any_File")), Forms::Picture::vbPicTypeIcon));
    LvwTemplates = new Forms::ListView(local, QStringLiteral("LvwTemplates"));
    LvwTemplates->setView(Forms::ListView::lvwReport);
    LvwTemplates->setHideColumnHeaders(true);
    LvwTemplates->setSmallIcons(ImageList2);
    LvwTemplates->ColumnHeaders().Add(0, {}, QStringLiteral("Шаблон"), 3000);
    LvwTemplates->setMaximumHeight(80);
    lg->addWidget(LvwTemplates, 4, 0, 1, 2);
    auto *maskButtons = new QVBoxLayout;
    cmdAddTemplate = button(local, "cmdAddTemplate", QStringLiteral("+"), QString());
    cmdDeleteTemplate = button(local, "cmdDeleteTemplate", QStringLiteral("X"), QStringLiteral("Удалить шаблон"));
    maskButtons->addWidget(cmdAddTemplate);
    maskButtons->addWidget(cmdDeleteTemplate);
    maskButtons->addStretch();
    lg->addLayout(maskButtons, 4, 2);
    Label4 = new QLabel(QStringLiteral("Сортировка:"), local);
    Label4->setObjectName(QStringLiteral("Label4"));
    cmbSort = new QComboBox(local);
    cmbSort->setObjectName(QStringLiteral("cmbSort"));
    for (QWidget *w : std::initializer_list<QWidget *>{Label4, cmbSort}) {
        w->setEnabled(false);
        w->hide();
    }
    const QString pad(8, u' ');
    chkChild = check(local, "chkChild", pad + QStringLiteral("Показывать вложенные каталоги"));
    chkInChild = check(local, "chkInChild", pad + QStringLiteral("Применить шаблон к файлам во вложенных каталогах"));
    chkTransp = check(local, "chkTransp", pad + QStringLiteral("\"Прозрачные\" вложенные каталоги"));
    // Each picture stands over the blanks that open its flag's caption; a click on it toggles
    // the flag.
    int row = 5;
    for (auto [box, pic, name] : {std::tuple{chkChild, &Picture2, "Picture2"}, std::tuple{chkInChild, &Picture3, "Picture3"},
                                  std::tuple{chkTransp, &Picture4, "Picture4"}}) {
        lg->addWidget(box, row++, 0, 1, 3);
        *pic = WorkProp::AddFlagPicture(box, QLatin1String(name));
        QCheckBox *flag = box;
        connect(box, &QCheckBox::stateChanged, this, [this, flag] { showFlagPicture(flag); });
    }
    SSTab1->addTab(local, QStringLiteral("Локальные каталоги"));
}

void frmFTPprop::buildButtons(QVBoxLayout *top)
{
    auto *buttons = new QHBoxLayout;
    cmdOK = button(this, "cmdOK", QStringLiteral("OK"), QString());
    cmdCancel = button(this, "cmdCancel", QStringLiteral("Cancel"), QString());
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    top->addLayout(buttons);
}

void frmFTPprop::connectControls()
{
    connect(txtServer, &QLineEdit::editingFinished, this, [this] {
        if (!txtServer->text().isEmpty() && txtPrjName->text().isEmpty())
            txtPrjName->setText(FtpWorkProps::diskName(txtServer->text()));
    });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1)
            LvwPath->setFocus();
        else {
            txtServer->setFocus();
            txtServer->deselect();
        }
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        txtComments->setPlainText(FtpWorkProps::oneLine(txtComments->toPlainText()));
        OKFlag = true;
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        CancelFlag = true;
        reject();
    });
    connect(cmdAdd, &QPushButton::clicked, this, &frmFTPprop::addFolder);
    connect(cmdDel, &QPushButton::clicked, this, &frmFTPprop::deleteFolders);
    connect(cmdUp, &QPushButton::clicked, this, [this] { moveFolder(-1); });
    connect(cmdDown, &QPushButton::clicked, this, [this] { moveFolder(1); });
    connect(cmdAddTemplate, &QPushButton::clicked, this,
            [this] { WorkProp::AddTemplateItem(maskFolder(), LvwTemplates, QString()); });
    connect(cmdDeleteTemplate, &QPushButton::clicked, this, [this] { WorkProp::DeleteSelectedListItem(LvwTemplates); });
}

// "Контекстное меню" and the copy and paste buttons that run its items.
void frmFTPprop::buildContextMenu()
{
    mnuPop = new QMenu(QStringLiteral("Контекстное меню"), this);
    mnuPop->setObjectName(QStringLiteral("mnuPop"));
    mnuPopCopy = mnuPop->addAction(QStringLiteral("Копировать"));
    mnuPopCopy->setObjectName(QStringLiteral("mnuPopCopy"));
    mnuPopPaste = mnuPop->addAction(QStringLiteral("Вставить"));
    mnuPopPaste->setObjectName(QStringLiteral("mnuPopPaste"));
    connect(mnuPopCopy, &QAction::triggered, this, &frmFTPprop::copyFolders);
    connect(mnuPopPaste, &QAction::triggered, this, &frmFTPprop::pasteFolders);
    connect(cmdCopy, &QPushButton::clicked, this, [this] {
        mnuPopCopy->trigger();
        LvwPath->setFocus();
    });
    connect(cmdPaste, &QPushButton::clicked, this, [this] {
        mnuPopPaste->trigger();
        LvwPath->setFocus();
    });
    connect(cmdSys, &QPushButton::clicked, this, &frmFTPprop::folderProperties);
}

void frmFTPprop::makeThemed()
{
    m_themed = Dialogs::shell().themed();
    if (m_themed)
        WorkProp::MakeThemed({cmdCopy, cmdPaste, cmdSys, cmdAdd, cmdDel, cmdUp, cmdDown, cmdAddTemplate, cmdDeleteTemplate, chkPassive,
                              chkShowFold, chkUseTemplSubFold},
                             SSTab1, {{chkChild, Picture2}, {chkInChild, Picture3}, {chkTransp, Picture4}});
}

void frmFTPprop::setForm(const FtpWorkProps::Form &f)
{
    txtPrjName->setText(f.name);
    txtServer->setText(f.server);
    txtPathRemote->setText(f.folder);
    txtTemplate->setText(f.templ);
    txtPort->setText(f.port);
    txtLogin->setText(f.login);
    txtPassword->setText(f.password);
    chkPassive->setChecked(f.passive);
    chkShowFold->setChecked(f.showFolders);
    chkUseTemplSubFold->setChecked(f.useTemplSubFolders);
    txtComments->setPlainText(f.comments);
    txtLocalName->setText(f.localName);
    LvwPath->clear();
    for (const QString &p : f.paths)
        WorkProp::AddPathItem(LvwPath, p, LvwPath->count());
    if (LvwPath->count() > 0)
        LvwPath->setCurrentRow(0);
    // After the folders: the masks' icons come from the selected one.
    LvwTemplates_Init(f.masks.join(u','), LvwTemplates);
    cmbSort->clear();
    cmbSort->addItem(QString::number(f.sort));
    chkChild->setChecked(f.child);
    chkInChild->setChecked(f.inChild);
    chkTransp->setChecked(f.transp);
    OKFlag = f.okFlag;
    CancelFlag = f.cancelFlag;
}

FtpWorkProps::Form frmFTPprop::form() const
{
    FtpWorkProps::Form f;
    f.name = txtPrjName->text();
    f.server = txtServer->text();
    f.folder = txtPathRemote->text();
    f.templ = txtTemplate->text();
    f.port = txtPort->text();
    f.login = txtLogin->text();
    f.password = txtPassword->text();
    f.passive = chkPassive->isChecked();
    f.showFolders = chkShowFold->isChecked();
    f.useTemplSubFolders = chkUseTemplSubFold->isChecked();
    f.comments = txtComments->toPlainText();
    f.localName = txtLocalName->text();
    f.paths = WorkProp::PathTexts(LvwPath);
    for (const Forms::ListItem *item : LvwTemplates->ListItems())
        f.masks << item->Text();
    f.sort = qint16(cmbSort->currentText().trimmed().toInt());
    f.child = chkChild->isChecked();
    f.inChild = chkInChild->isChecked();
    f.transp = chkTransp->isChecked();
    f.okFlag = OKFlag;
    f.cancelFlag = CancelFlag;
    return f;
}

void frmFTPprop::LvwTemplates_Init(const QString &masks, Forms::ListView *list)
{
    WorkProp::FillTemplateList(masks, list);
    if (LvwPath->count() == 0)
        return;
    WorkProp::RefreshTemplateIcons(maskFolder(), list);
    Lvwscroll::instance().SetMaxColWidth(list);
}

QString frmFTPprop::maskFolder() const
{
    return WorkProp::SelectedPath(LvwPath);
}

void frmFTPprop::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The tab not shown is laid out too, so both tabs take the size of the larger one.
    layout()->activate();
    const QRect shown = SSTab1->currentWidget()->geometry();
    for (int i = 0; i < SSTab1->count(); ++i)
        if (QWidget *page = SSTab1->widget(i); page && page != SSTab1->currentWidget()) {
            page->setGeometry(shown);
            if (page->layout())
                page->layout()->setGeometry(QRect(QPoint(), shown.size()));
        }
    txtServer->setFocus();
}

void frmFTPprop::addFolder()
{
    const QString title = QStringLiteral("Выберите папку");
    QString folder;
    if (chooseFolder) {
        folder = chooseFolder(title);
    } else {
        Boxes::FileDialogRequest r;
        r.kind = Boxes::FileDialogRequest::Folder;
        r.title = title;
        const Boxes::FileDialogAnswer a = Boxes::FileDialog(r);
        if (!a.cancelled)
            folder = a.fileName;
    }
    if (!folder.isEmpty()) {
        if (LvwPath->count() == 0) {
            const QFileInfo fi(WinPath::toNative(folder));
            if (fi.isDir() && !fi.fileName().isEmpty() && txtLocalName->text().trimmed().isEmpty())
                txtLocalName->setText(fi.fileName());
        }
        WorkProp::InsertPathAfterCurrent(LvwPath, folder);
    }
    LvwPath->setFocus();
}

void frmFTPprop::deleteFolders()
{
    WorkProp::DeleteSelectedPaths(LvwPath, 0);
}

void frmFTPprop::moveFolder(int step)
{
    WorkProp::MoveCurrentPath(LvwPath, step);
}

QPixmap frmFTPprop::picture(const QString &key)
{
    return WorkProp::Picture(key);
}

void frmFTPprop::showFlagPicture(QCheckBox *box)
{
    WorkProp::ShowFlagPicture(box, box == chkChild ? Picture2 : box == chkInChild ? Picture3 : Picture4, m_themed);
}

bool frmFTPprop::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == LvwPath && event->type() == QEvent::KeyPress) {
        // Ctrl alone held: C copies the selected folders, V pastes folders.
        const auto *k = static_cast<QKeyEvent *>(event);
        if ((k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier && (k->key() == Qt::Key_C || k->key() == Qt::Key_V)) {
            (k->key() == Qt::Key_C ? mnuPopCopy : mnuPopPaste)->trigger();
            return true;
        }
        if ((k->modifiers() & Qt::ControlModifier) && (k->key() == Qt::Key_C || k->key() == Qt::Key_V))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmFTPprop::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void frmFTPprop::copyFolders()
{
    WorkProp::CopySelectedPaths(LvwPath);
}

void frmFTPprop::pasteFolders()
{
    WorkProp::PasteFolders(LvwPath);
}

void frmFTPprop::folderProperties()
{
    if (LvwPath->count() > 0) {
        const int row = std::max(0, LvwPath->currentRow());
        Boxes::Dialog(QStringLiteral("frmFileProp"), {{QStringLiteral("Path"), LvwPath->item(row)->text()}});
    }
    LvwPath->setFocus();
}

void frmFTPprop::registerWindow(const FolderChooser &chooser)
{
    Boxes::registerDialog(FtpWorkProps::kDialog, [chooser](const QVariantMap &arguments) {
        frmFTPprop w(QApplication::activeWindow());
        w.chooseFolder = chooser;
        w.setForm(FtpWorkProps::fromArguments(arguments));
        w.OKFlag = w.CancelFlag = false;
        w.exec();
        return FtpWorkProps::toArguments(w.form());
    });
}
