#include "Tovrel/ftp/frmFTPprop.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Glimra/MakeGlimra.h"
#include "Platform/Forms/DataObject.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Quenta/IconExtract.h"
#include "Quenta/Lvwscroll.h"
#include "Tovrel/dialogs/ShellLink.h"
#include "Tovrel/panels/PanelPaintTemplates.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include <functional>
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
    auto *b = new Forms::CommandButton(parent, QLatin1String(name));
    b->setText(text);
    b->setToolTip(tip);
    return b;
}

QListWidget *list(QWidget *parent, const char *name)
{
    auto *l = new QListWidget(parent);
    l->setObjectName(QLatin1String(name));
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return l;
}

// The text a folder item had before an edit in place, to take it back.
constexpr int kAcceptedText = Qt::UserRole;

void addPath(QListWidget *l, const QString &path, int row)
{
    auto *it = new QListWidgetItem(QIcon(frmFTPprop::picture(QStringLiteral("CloseFold"))), path);
    it->setFlags(it->flags() | Qt::ItemIsEditable);
    it->setData(kAcceptedText, path);
    l->insertItem(row, it);
}

// The names on the emptied clipboard as a file list; false when the clipboard did not take them.
bool ClipboardPutFiles(const QStringList &names)
{
    Forms::FileClipboard::Clear();
    Forms::FileClipboard::SetFiles(names);
    return Forms::FileClipboard::HasFiles() && Forms::FileClipboard::GetFiles() == names;
}

// The picture of a flag's state: checked, unchecked.
struct FlagPictures {
    const char *checked, *unchecked;
};

} // namespace

frmFTPprop::frmFTPprop(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFTPprop"));
    setWindowTitle(QStringLiteral("Свойства FTP - соединения"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    auto *top = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Имя :"), this));
    txtPrjName = edit(this, "txtPrjName");
    QPalette tip = txtPrjName->palette();
    tip.setColor(QPalette::Base, QApplication::palette().color(QPalette::ToolTipBase));
    tip.setColor(QPalette::Text, QApplication::palette().color(QPalette::ToolTipText));
    txtPrjName->setPalette(tip);
    nameRow->addWidget(txtPrjName, 1);
    top->addLayout(nameRow);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    top->addWidget(SSTab1, 1);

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
        *pic = new Forms::PictureBox(box, QLatin1String(name));
        (*pic)->setBorderStyle(0);
        (*pic)->setFixedSize(16, 16);
        (*pic)->installEventFilter(this);
        box->installEventFilter(this);
        QCheckBox *flag = box;
        connect(box, &QCheckBox::stateChanged, this, [this, flag] { showFlagPicture(flag); });
    }
    SSTab1->addTab(local, QStringLiteral("Локальные каталоги"));

    auto *buttons = new QHBoxLayout;
    cmdOK = button(this, "cmdOK", QStringLiteral("OK"), QString());
    cmdCancel = button(this, "cmdCancel", QStringLiteral("Cancel"), QString());
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    top->addLayout(buttons);

    connect(txtServer, &QLineEdit::editingFinished, this, [this] {
        if (!txtServer->text().isEmpty() && txtPrjName->text().isEmpty())
            txtPrjName->setText(FtpWorkProps::diskName(txtServer->text()));
    });
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == 1)
            LvwPath->setFocus();
        else
            txtServer->setFocus();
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
    connect(LvwPath, &QListWidget::itemChanged, this, [this](QListWidgetItem *it) {
        // A folder's text holds no ","; an edit that leaves nothing is taken back.
        const QString cleaned = QString(it->text()).remove(u',');
        const QSignalBlocker quiet(LvwPath);
        it->setText(cleaned.isEmpty() ? it->data(kAcceptedText).toString() : cleaned);
        it->setData(kAcceptedText, it->text());
    });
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
    LvwPath->installEventFilter(this);
    setForm(FtpWorkProps::Form::design());
    for (QCheckBox *flag : {chkChild, chkInChild, chkTransp})
        showFlagPicture(flag);
    makeThemed();
    resize(sizeHint().expandedTo(QSize(480, 420)));
}

void frmFTPprop::makeThemed()
{
    m_themed = Dialogs::shell().themed();
    if (!m_themed)
        return;
    // Each step on its own: a failure leaves the rest to be done.
    MakeGlimra &g = MakeGlimra::instance();
    auto attempt = [](const std::function<void()> &step) {
        try {
            step();
        } catch (...) {
        }
    };
    for (QWidget *c : std::initializer_list<QWidget *>{cmdCopy, cmdPaste, cmdSys, cmdAdd, cmdDel, cmdUp, cmdDown, cmdAddTemplate,
                                                       cmdDeleteTemplate, chkPassive, chkShowFold, chkUseTemplSubFold})
        attempt([&g, c] { g.MakeXPButton(c); });
    attempt([&g, this] { g.MakeXPSStab(SSTab1); });
    // The flags draw their pictures themselves; the picture boxes go out of sight.
    for (auto [box, pic] : {std::pair{chkChild, Picture2}, std::pair{chkInChild, Picture3}, std::pair{chkTransp, Picture4}}) {
        QCheckBox *flag = box;
        Forms::PictureBox *picture = pic;
        attempt([&g, flag, picture] {
            picture->hide();
            g.MakeXPButtonEx(flag, MakeGlimra::MiddleLeft, MakeGlimra::MiddleLeft, picture);
        });
    }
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
        addPath(LvwPath, p, LvwPath->count());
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
    for (int i = 0; i < LvwPath->count(); ++i)
        f.paths << LvwPath->item(i)->text();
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
    if (LvwPath->count() == 0)
        return {};
    const QListWidgetItem *selected = LvwPath->currentItem();
    return (selected ? selected : LvwPath->item(0))->text();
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
    Boxes::FileDialogRequest r;
    r.kind = Boxes::FileDialogRequest::Folder;
    r.title = QStringLiteral("Выберите папку");
    const Boxes::FileDialogAnswer a = Boxes::FileDialog(r);
    if (!a.cancelled && !a.fileName.isEmpty()) {
        const QString folder = a.fileName;
        int row = 0;
        if (LvwPath->count() == 0) {
            const QFileInfo fi(WinPath::toNative(folder));
            if (fi.isDir() && !fi.fileName().isEmpty() && txtLocalName->text().trimmed().isEmpty())
                txtLocalName->setText(fi.fileName());
        } else {
            row = qMax(0, LvwPath->currentRow()) + 1;
            LvwPath->clearSelection();
        }
        addPath(LvwPath, folder, row);
        LvwPath->setCurrentRow(row);
    }
    LvwPath->setFocus();
}

void frmFTPprop::deleteFolders()
{
    for (int i = LvwPath->count() - 1; i >= 0; --i)
        if (LvwPath->item(i)->isSelected())
            delete LvwPath->takeItem(i);
    if (LvwPath->count() > 0 && LvwPath->currentItem())
        LvwPath->currentItem()->setSelected(true);
    LvwPath->setFocus();
}

void frmFTPprop::moveFolder(int step)
{
    const int row = LvwPath->count() > 0 ? qMax(0, LvwPath->currentRow()) : -1;
    const int to = row + step;
    if (row >= 0 && to >= 0 && to < LvwPath->count()) {
        const QString a = LvwPath->item(row)->text();
        LvwPath->item(row)->setText(LvwPath->item(to)->text());
        LvwPath->item(to)->setText(a);
        LvwPath->clearSelection();
        LvwPath->setCurrentRow(to);
    }
    LvwPath->setFocus();
}

QPixmap frmFTPprop::picture(const QString &key)
{
    // The theme's pictures, as the shell's other windows take theirs; a lettered square where
    // the theme has none.
    static const QHash<QString, std::pair<const char *, const char *>> kPictures = {
        {QStringLiteral("CloseFold"), {"folder", "F"}},
        {QStringLiteral("UseTemplateforSubFolders"), {"folder-saved-search edit-find", "T"}},
        {QStringLiteral("NoFolders"), {"action-unavailable dialog-cancel process-stop", "N"}},
        {QStringLiteral("NoTemplate"), {"edit-clear process-stop", "X"}},
        {QStringLiteral("TransparentFolder"), {"folder-open folder-visiting", "O"}},
        {QStringLiteral("MyDoc"), {"folder-documents folder", "D"}},
        {QStringLiteral("Any_File"), {"unknown text-x-generic", "F"}},
        {QStringLiteral("Properties"), {"document-properties preferences-other", "P"}},
        {QStringLiteral("Copy"), {"edit-copy", "C"}},
        {QStringLiteral("Paste"), {"edit-paste", "V"}},
    };
    static QHash<QString, QPixmap> made;
    if (const auto it = made.constFind(key); it != made.cend())
        return *it;
    const auto def = kPictures.value(key, {"", "?"});
    const QPixmap p = QPixmap::fromImage(
        IconExtract::themeIconOrLetter(QString::fromLatin1(def.first), QString::fromLatin1(def.second), 16));
    made.insert(key, p);
    return p;
}

void frmFTPprop::showFlagPicture(QCheckBox *box)
{
    static const FlagPictures kChild{"CloseFold", "NoFolders"}, kInChild{"UseTemplateforSubFolders", "NoTemplate"},
        kTransp{"TransparentFolder", "MyDoc"};
    const FlagPictures &p = box == chkChild ? kChild : box == chkInChild ? kInChild : kTransp;
    Forms::PictureBox *pic = box == chkChild ? Picture2 : box == chkInChild ? Picture3 : Picture4;
    const QString key = QString::fromLatin1(box->checkState() == Qt::Checked ? p.checked : p.unchecked);
    pic->Cls();
    pic->setPicture(Forms::Picture(picture(key)));
    pic->setProperty("pictureKey", key);
    // The themed flag shows the picture in place of its hidden box.
    if (m_themed)
        MakeGlimra::instance().SetButtonPicture(box, picture(key));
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
    for (Forms::PictureBox *pic : {Picture2, Picture3, Picture4}) {
        if (!pic)
            continue;
        auto *box = static_cast<QCheckBox *>(pic->parentWidget());
        if (watched == box && event->type() == QEvent::Resize) {
            const int indent = box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                               box->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) + 4;
            pic->move(indent, std::max(0, (box->height() - pic->height()) / 2));
        }
        if (watched != pic)
            continue;
        if (event->type() == QEvent::MouseButtonPress) {
            // Unchecked and checked change places; a grey flag stays grey.
            if (box->checkState() != Qt::PartiallyChecked)
                box->setChecked(box->checkState() != Qt::Checked);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void frmFTPprop::copyFolders()
{
    QStringList names;
    for (int i = 0; i < LvwPath->count(); ++i)
        if (LvwPath->item(i)->isSelected())
            names << LvwPath->item(i)->text();
    if (names.isEmpty()) {
        Forms::FileClipboard::Clear();
        return;
    }
    if (!ClipboardPutFiles(names))
        Boxes::MsgBox(QStringLiteral("При копировании в буфер произошла ошибка"), Boxes::vbOKOnly);
}

void frmFTPprop::pasteFolders()
{
    if (!Forms::FileClipboard::HasFiles())
        return;
    for (const QString &name : Forms::FileClipboard::GetFiles())
        if (QFileInfo(WinPath::toNative(name)).isDir())
            addPath(LvwPath, name, LvwPath->count());
}

void frmFTPprop::folderProperties()
{
    if (LvwPath->count() > 0) {
        const int row = std::max(0, LvwPath->currentRow());
        Boxes::Dialog(QStringLiteral("frmFileProp"), {{QStringLiteral("Path"), LvwPath->item(row)->text()}});
    }
    LvwPath->setFocus();
}

void frmFTPprop::registerWindow()
{
    Boxes::registerDialog(FtpWorkProps::kDialog, [](const QVariantMap &arguments) {
        frmFTPprop w(QApplication::activeWindow());
        w.setForm(FtpWorkProps::fromArguments(arguments));
        w.OKFlag = w.CancelFlag = false;
        w.exec();
        return FtpWorkProps::toArguments(w.form());
    });
}
