#include "Perivo/windows/frmLetter.h"
#include "Perivo/windows/LetterProjects.h"
#include "Perivo/windows/PictureButton.h"

#include "Perivo/PerivoInternal.h"
#include "Perivo/formats/PerivoSmtp.h"
#include "Perivo/windows/FormsPackList.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/IconExtract.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Jet/Dao.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QScreen>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace PerivoWindows {

namespace {

QList<QPointer<frmLetter>> &composers()
{
    static QList<QPointer<frmLetter>> all;
    return all;
}

// Places a child widget of a tab page in twips.
void placeTw(QWidget *w, double left, double top, double width, double height)
{
    w->setGeometry(Forms::Twips::toPixelsX(left), Forms::Twips::toPixelsY(top), Forms::Twips::toPixelsX(width),
                   Forms::Twips::toPixelsY(height));
}

} // namespace

QList<frmLetter *> openComposers()
{
    QList<frmLetter *> out;
    for (const QPointer<frmLetter> &w : composers())
        if (w)
            out << w.data();
    return out;
}

frmLetter::frmLetter(QWidget *owner) : Forms::Form(QStringLiteral("frmLetter"), owner)
{
    setCaption(QStringLiteral("Редактирование письма"));
    setClientSize(8895, 6105);
    setKeyPreview(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildControls();
    wireSignals();
    initSaveMenu();
    m_perivo.smtp().wire(Winsock1);
    dType = m_perivo.GetDefaultDocType() ? 1 : 0;
    composers() << this;
}

frmLetter::~frmLetter()
{
    composers().removeAll(QPointer<frmLetter>(this));
    composers().removeAll(QPointer<frmLetter>());
}

void frmLetter::buildControls()
{
    Frame1 = AddControl<Forms::Frame>(QStringLiteral("Frame1"));
    Frame1->Move(0, 0, 8925, 795);
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    Toolbar1 = new Forms::Toolbar(Frame1, QStringLiteral("Toolbar1"));
    Toolbar1->setImageList(ImageList1);
    // Pictures only: the four commands share the band's left 2685 twips; the tooltips name them.
    const struct {
        const char *key, *icons, *letter, *tip;
    } buttons[] = {{"Send", "mail-send", "S", "Отправить сейчас"},
                   {"Stop", "process-stop", "X", "Остановить отправку"},
                   {"SendLater", "mail-queue mail-outbox document-send", "L", "Положить в Исходящие"},
                   {"Save", "document-save", "D", "Сохранить в Черновиках"}};
    for (const auto &b : buttons) {
        ImageList1->Add(QString::fromUtf8(b.key), Forms::Picture(QPixmap::fromImage(IconExtract::themeIconOrLetter(
                                                      QString::fromUtf8(b.icons), QString::fromUtf8(b.letter), 24))));
        Forms::Button *button =
            Toolbar1->Buttons().Add(0, QString::fromUtf8(b.key), {}, Forms::Button::tbrDefault, QString::fromUtf8(b.key));
        button->setToolTipText(QString::fromUtf8(b.tip));
    }
    Toolbar1->Move(45, 150, 2685, 570);
    buildEditBars();

    Label1 = AddControl<Forms::Label>(QStringLiteral("Label1"));
    Label1->setCaption(QStringLiteral("Отправитель:"));
    Label1->setAlignment(1);
    Label1->Move(60, 870, 1245, 255);
    txtSender = AddControl<Forms::TextBox>(QStringLiteral("txtSender"));
    txtSender->Move(1380, 840, 1305, 315);
    cmbFrom = AddControl<Forms::ComboBox>(QStringLiteral("cmbFrom"));
    cmbFrom->Move(2730, 840, 2085, 315);
    cmdTo = AddControl<Forms::CommandButton>(QStringLiteral("cmdTo"));
    cmdTo->setCaption(QStringLiteral("Кому"));
    cmdTo->Move(4830, 840, 795, 315);
    cmdToButtonMenu = AddControl<Forms::CommandButton>(QStringLiteral("cmdToButtonMenu"));
    cmdToButtonMenu->Move(5610, 840, 255, 315);
    setButtonPicture(cmdToButtonMenu, QStringLiteral("pan-down-symbolic go-down"), QStringLiteral("▾"));
    txtTO = AddControl<Forms::TextBox>(QStringLiteral("txtTO"));
    txtTO->setToolTipText(QStringLiteral("Получатели через запятую"));
    txtTO->Move(5940, 840, 2910, 315);
    Label3 = AddControl<Forms::Label>(QStringLiteral("Label3"));
    Label3->setCaption(QStringLiteral("Тема:"));
    Label3->setAlignment(1);
    Label3->Move(60, 1230, 1245, 255);
    txtSubject = AddControl<Forms::TextBox>(QStringLiteral("txtSubject"));
    txtSubject->Move(1380, 1230, 6705, 315);
    for (QWidget *w : {static_cast<QWidget *>(Label1), static_cast<QWidget *>(Label3), static_cast<QWidget *>(cmdTo)}) {
        QFont f = w->font();
        f.setBold(true);
        w->setFont(f);
    }

    SSTab1 = AddControl<Forms::SSTab>(QStringLiteral("SSTab1"));
    SSTab1->setTabs(4);
    const char *tabs[] = {"Письмо", "Вложения", "Проекты", "Пачки"};
    for (int i = 0; i < 4; ++i)
        SSTab1->setTabCaption(i, QString::fromUtf8(tabs[i]));
    SSTab1->setProperty("TabsPerRow", 4);
    SSTab1->Move(0, 1620, 6375, 4185);
    DHTMLEdit1 = new LetterEditor(SSTab1->page(0));
    placeTw(DHTMLEdit1, 30, 30, 6195, 3015);
    LvwAttach = new Forms::ListView(SSTab1->page(1), QStringLiteral("LvwAttach"));
    LvwAttach->Move(30, 30, 5805, 2985);
    LvwAttach->ColumnHeaders().Add(0, QStringLiteral("Name"), QStringLiteral("Имя файла"), 3500);
    LvwAttach->ColumnHeaders().Add(0, QStringLiteral("Size"), QStringLiteral("Размер"), 1500);
    cmdAttach = new Forms::CommandButton(SSTab1->page(1), QStringLiteral("cmdAttach"));
    cmdAttach->setToolTipText(QStringLiteral("Добавить файл"));
    cmdAttach->Move(5940, 60, 375, 375);
    setButtonPicture(cmdAttach, QStringLiteral("mail-attachment list-add"), QStringLiteral("+"));
    cmdDelAttach = new Forms::CommandButton(SSTab1->page(1), QStringLiteral("cmdDelAttach"));
    cmdDelAttach->setCaption(QStringLiteral("X"));
    cmdDelAttach->setToolTipText(QStringLiteral("Удалить вложение"));
    cmdDelAttach->Move(5940, 480, 375, 375);
    buildProjectTabs();
    lvwPhoto = AddControl<Forms::ListView>(QStringLiteral("lvwPhoto"));
    lvwPhoto->setToolTipText(QStringLiteral("Получатели"));
    lvwPhoto->Move(6450, 1620, 2355, 3435);
    buildRecipients();

    StatusBar1 = AddControl<Forms::StatusBar>(QStringLiteral("StatusBar1"));
    StatusBar1->Panels().Add(0, QStringLiteral("Status"));
    StatusBar1->Panels().Add(0, QStringLiteral("Progress"))->setWidth(1500);
    StatusBar1->Panels().Add(0, QStringLiteral("Extra"))->setWidth(900);
    StatusBar1->setHeight(300);
    Progressbar1 = AddControl<Forms::ProgressBar>(QStringLiteral("Progressbar1"));
    Progressbar1->setVisible(false);
}

void frmLetter::wireSignals()
{
    connect(Toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { Toolbar1_ButtonClick(b->Key()); });
    connect(cmbFrom, QOverload<int>::of(&QComboBox::activated), this, [this](int) { cmbFrom_Click(); });
    wireEditBars();
    setUpAttachments();
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int) { Form_Resize(); });
    connect(this, &Forms::Form::Resize, this, [this] { Form_Resize(); });
    connect(this, &Forms::Form::Activate, this, [this] { Form_Activate(); });
    connect(this, &Forms::Form::Load, this, [this] { applyLook(); });
    connect(this, &Forms::Form::KeyDown, this, [this](int &code, int shift) { helpKey(code, shift); });
    for (QLineEdit *e : {static_cast<QLineEdit *>(txtSender), static_cast<QLineEdit *>(txtTO),
                         static_cast<QLineEdit *>(txtSubject)})
        connect(e, &QLineEdit::textEdited, this, [this] { m_changed = true; });
    connect(DHTMLEdit1->document(), &QTextDocument::contentsChanged, this, [this] { m_changed = true; });
    connect(&Winsock1, &Winsock::SendProgress, this, [this](qint32 sent, qint32 remaining) {
        Progressbar1->setVisible(true);
        Progressbar1->setMax(double(sent + remaining));
        Progressbar1->setMin(0);
        Progressbar1->setValue(double(sent));
    });
}

void frmLetter::open(const QVariantMap &a)
{
    const auto text = [&a](const char *k) { return a.value(QString::fromUtf8(k)).toString(); };
    Message_key = text("Message_key");
    ReplyTo = a.value(QStringLiteral("ReplyTo")).toInt();
    if (!Message_key.isEmpty()) {
        rProject = text("rProject");
        InsArcPrj = a.value(QStringLiteral("InsArcPrj")).toBool();
        if (!loadStoredLetter()) {
            Message_key.clear();
        }
    } else {
        lastFrom = text("lastFrom");
        txtTO->setText(text("txtTO"));
        txtSubject->setText(text("txtSubject"));
        // Without a format, the mail settings' default one; without a body, a blank page.
        dType = a.contains(QStringLiteral("dType")) ? (a.value(QStringLiteral("dType")).toInt() ? 1 : 0)
                                                    : (m_perivo.GetDefaultDocType() ? 1 : 0);
        const QString body = a.contains(QStringLiteral("Body")) || !dType ? text("Body") : m_perivo.docBlanc();
        // A reply's body is text in either format: its line breaks stay lines.
        const bool isText = !dType || a.value(QStringLiteral("BodyIsText")).toBool();
        if (dType)
            DHTMLEdit1->setDocumentHTML(isText ? QString() : body);
        if (isText)
            DHTMLEdit1->setPlainText(QString(body).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        rProject = text("Project");
        InsArcPrj = a.value(QStringLiteral("InsArcPrj")).toBool();
        PackNumber = a.value(QStringLiteral("PackNumber")).toInt();
        FormsPackList prj(*LvwPrj);
        if (!Vb::Trim(rProject).isEmpty())
            prj.insert(prj.count() + 1, rProject, InsArcPrj ? QStringLiteral("ArcProjects") : QStringLiteral("Projects"));
    }
    // What the opener put in is not a change of the user's.
    m_changed = false;
}

// The screen fonts a letter can name: a family of Latin or Cyrillic letters whose name can stand
// in the body's font list; private families, symbol fonts and names the font system qualified
// with their foundry ("Name [Foundry]") are left out.
QStringList frmLetter::letterFonts()
{
    QStringList out;
    for (const QString &family : QFontDatabase::families()) {
        if (family.isEmpty() || QFontDatabase::isPrivateFamily(family))
            continue;
        if (family.contains(QRegularExpression(QStringLiteral("[\\[\\],;\"'<>]"))))
            continue;
        const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
        if (!systems.contains(QFontDatabase::Latin) && !systems.contains(QFontDatabase::Cyrillic))
            continue;
        if (systems.contains(QFontDatabase::Symbol))
            continue;
        out << family;
    }
    out.sort(Qt::CaseInsensitive);
    out.removeDuplicates();
    return out;
}

void frmLetter::Form_Activate()
{
    if (Activated)
        return;
    if (cmbFont->ListCount() == 0) {
        QStringList fonts = letterFonts();
        for (const QString &f : fonts)
            cmbFont->AddItem(f);
        // A new letter starts in the editor's own font, else in the system's ordinary text font
        // (the editor then takes it); the first of the list only when neither is listed.
        QString start = DHTMLEdit1->document()->defaultFont().family();
        if (!fonts.contains(start))
            start = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
        const qsizetype at = fonts.indexOf(start);
        if (at >= 0) {
            if (DHTMLEdit1->document()->defaultFont().family() != start) {
                QFont body = DHTMLEdit1->document()->defaultFont();
                body.setFamily(start);
                DHTMLEdit1->document()->setDefaultFont(body);
            }
            cmbFont->setCurrentIndex(int(at));
        } else if (cmbFont->ListCount()) {
            cmbFont->setCurrentIndex(0);
        }
        for (int i = 1; i <= 7; ++i)
            cmbFontSize->AddItem(QString::number(i));
        cmbFontSize->setCurrentIndex(0);
    }
    int chosen = -1;
    const bool html = dType != 0;
    try {
        Dao::Database db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Accounts"), Dao::dbOpenSnapshot);
        const QString wanted = m_perivo.GetEmail(lastFrom);
        cmbFrom->Clear();
        for (int i = 0; !rs.eof(); rs.MoveNext(), ++i) {
            const QString address = m_perivo.NullConvStr(rs.field(QStringLiteral("User")).Value()) + u'@'
                                    + m_perivo.NullConvStr(rs.field(QStringLiteral("@after")).Value());
            cmbFrom->AddItem(address);
            if (address == wanted)
                chosen = i;
        }
        if (PackNumber > 0 && cmbFrom->ListCount() > 0) {
            Dao::Recordset packs = db.OpenRecordset(
                QStringLiteral("SELECT N, Name FROM Packs WHERE N=") + QString::number(PackNumber), Dao::dbOpenSnapshot);
            if (packs.eof()) {
                PackNumber = 0;
            } else if (LvwPacks->ListItems().Count() == 0) {
                FormsPackList list(*LvwPacks);
                list.insert(1, m_perivo.NullConvStr(packs.field(QStringLiteral("Name")).Value()), QStringLiteral("Pack"));
                list.setTag(1, QString::number(PackNumber));
            }
        }
        db.Close();
    } catch (const Vb::VbError &e) {
        setStatus(e.description(), QStringLiteral("No"));
    }
    DHTMLEdit1->setAcceptRichText(html);
    if (cmbFrom->ListCount() == 0) {
        // No account (or none that can be read): the set-up ends here; the editor gets no focus,
        // the edit toolbars keep their state and the pack is not looked up.
        showCaretFont();
        Activated = true;
        m_changed = false;
        writeProbe();
        return;
    }
    cmbFrom->setCurrentIndex(chosen >= 0 ? chosen : 0);
    cmbFrom_Click();
    DHTMLEdit1->setFocus();
    for (int i = 7; i <= tbEdit1->Buttons().Count(); ++i)
        tbEdit1->Buttons().Item(i)->setEnabled(html);
    for (int i = 1; i <= tbEdit2->Buttons().Count(); ++i)
        tbEdit2->Buttons().Item(i)->setEnabled(html);
    // The font lists show the body's font and size where the caret stands.
    showCaretFont();
    Activated = true;
    m_changed = false;
    writeProbe();
}

void frmLetter::moveEvent(QMoveEvent *event)
{
    Forms::Form::moveEvent(event);
    if (Activated)
        writeProbe();
}

void frmLetter::writeProbe() const
{
    // TOVREL_TEST_PROBE with TOVREL_READY_FILE: the screen points of the fields and the Send and
    // Save buttons, the project list, the status text and the font lists go into
    // <ready file>.frmLetter, for tests that drive the window with the mouse.
    const QString ready = qEnvironmentVariable("TOVREL_READY_FILE");
    if (ready.isEmpty() || !qEnvironmentVariableIsSet("TOVREL_TEST_PROBE"))
        return;
    QByteArray text;
    const auto point = [&text](const char *name, const QWidget *w) {
        const QPoint p = w->mapToGlobal(w->rect().center());
        text += QByteArray(name) + ' ' + QByteArray::number(p.x()) + ' ' + QByteArray::number(p.y()) + '\n';
    };
    point("txtTO", txtTO);
    point("cmdTo", cmdTo);
    point("txtSubject", txtSubject);
    point("DHTMLEdit1", DHTMLEdit1);
    point("Send", Toolbar1->Buttons().Item(QStringLiteral("Send"))->widget());
    point("Bold", tbEdit2->Buttons().Item(QStringLiteral("Bold"))->widget());
    point("Save", Toolbar1->Buttons().Item(QStringLiteral("Save"))->widget());
    for (Forms::ListItem *item : LvwPrj->ListItems())
        text += "LvwPrj " + (item->Text() + u'|' + item->Icon()).toUtf8() + '\n';
    text += "Status " + StatusBar1->Panels().Item(1)->Text().toUtf8() + '\n';
    text += "Font " + (cmbFont->Text() + u'|' + cmbFontSize->Text()).toUtf8() + '\n';
    AtomicFile::writeFile(ready + QStringLiteral(".frmLetter"), text);
}

void frmLetter::cmbFrom_Click()
{
    const int at = cmbFrom->currentIndex();
    if (at < 0)
        return;
    try {
        Dao::Database db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Accounts"), Dao::dbOpenSnapshot);
        rs.Move(at);
        if (!rs.eof())
            txtSender->setText(m_perivo.NullConvStr(rs.field(QStringLiteral("Personal")).Value()));
        db.Close();
    } catch (const Vb::VbError &) {
        txtSender->clear();
    }
}

void frmLetter::Form_Resize()
{
    // Each step stands alone: one that would give a negative size is left out.
    const double sw = ScaleWidth(), sh = ScaleHeight();
    const auto ok = [](double v) { return v > 0; };
    // The status bar keeps to the bottom edge across the whole width.
    StatusBar1->Move(0, sh - StatusBar1->Height(), sw, StatusBar1->Height());
    if (const double h = sh - StatusBar1->Height() - SSTab1->Top(); ok(h))
        SSTab1->setHeight(h);
    if (!lvwPhoto->isHidden()) {
        if (const double w = sw - SSTab1->Left() - lvwPhoto->Width() - 60; ok(w)) {
            SSTab1->setWidth(w);
            lvwPhoto->setLeft(SSTab1->Left() + SSTab1->Width() + 30);
        }
    } else if (const double w = sw - SSTab1->Left() - 30; ok(w)) {
        SSTab1->setWidth(w);
    }
    lvwPhoto->setTop(SSTab1->Top());
    if (ok(SSTab1->Height() - 30))
        lvwPhoto->setHeight(SSTab1->Height() - 30);
    const double tabH = Forms::Twips::fromPixelsY(SSTab1->tabBar()->height());
    const double inner = SSTab1->Height() - 30 - tabH - 90;
    switch (SSTab1->Tab()) {
    case 0:
        if (const double w = SSTab1->Width() - 30 - 60; ok(w))
            DHTMLEdit1->resize(Forms::Twips::toPixelsX(w), DHTMLEdit1->height());
        if (ok(inner))
            DHTMLEdit1->resize(DHTMLEdit1->width(), Forms::Twips::toPixelsY(inner));
        break;
    case 1:
        if (const double w = SSTab1->Width() - LvwAttach->Left() - 30 - cmdAttach->Width() - 60; ok(w)) {
            LvwAttach->setWidth(w);
            cmdAttach->Move(LvwAttach->Left() + w + 30, LvwAttach->Top());
            cmdDelAttach->Move(cmdAttach->Left(), cmdAttach->Top() + cmdAttach->Height() + 60);
        }
        if (ok(inner))
            LvwAttach->setHeight(inner);
        break;
    case 2:
    case 3: {
        Forms::ListView *l = SSTab1->Tab() == 2 ? LvwPrj : LvwPacks;
        placeProjectToolbar(SSTab1->Tab());
        if (const double w = SSTab1->Width() - 375 - 60 - 30 - l->Left(); ok(w))
            l->setWidth(w);
        if (ok(inner))
            l->setHeight(inner);
        break;
    }
    default:
        break;
    }
    if (ok(sw - txtSubject->Left() - 30))
        txtSubject->setWidth(sw - txtSubject->Left() - 30);
    if (ok(sw - txtTO->Left() - 30))
        txtTO->setWidth(sw - txtTO->Left() - 30);
    Frame1->setWidth(sw);
    if (StatusBar1->Panels().Count() == 3) {
        Forms::Panel *p2 = StatusBar1->Panels().Item(2), *p3 = StatusBar1->Panels().Item(3);
        if (const double w = sw - p2->Width() - p3->Width(); ok(w))
            StatusBar1->Panels().Item(1)->setWidth(w);
        Progressbar1->Move(p2->Left() + 30, sh - StatusBar1->Height() + 50, p2->Width() - 60, StatusBar1->Height() - 75);
    }
}

bool frmLetter::isChanged() const
{
    return m_changed || DHTMLEdit1->document()->isModified();
}

void frmLetter::setStatus(const QString &text, const QString &picture)
{
    Forms::Panel *p = StatusBar1->Panels().Item(1);
    p->setText(text);
    p->setToolTipText(picture);
    writeProbe();
}

void frmLetter::insertPicture(const QString &path)
{
    const QString url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString();
    m_inserted.insert(QFileInfo(path).absoluteFilePath());
    DHTMLEdit1->textCursor().insertHtml(QStringLiteral("<img src=\"") + url.toHtmlEscaped() + QStringLiteral("\">"));
    m_changed = true;
}

void frmLetter::refreshFolderWindow()
{
    // The mail client's main window, when one runs in this process, re-reads its selected
    // folder, so that a letter just stored or sent shows up there.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == u"MDIForm1" && w->metaObject()->indexOfMethod("refreshList()") >= 0)
            QMetaObject::invokeMethod(w, "refreshList", Qt::QueuedConnection);
}

void frmLetter::placeOnOpener()
{
    m_centre = false;
    const QScreen *s = m_opener ? m_opener->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    const QSize size = frameGeometry().size();
    const QPoint mid = m_opener ? m_opener->frameGeometry().center() : area.center();
    QPoint at(mid.x() - size.width() / 2, mid.y() - size.height() / 2);
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    move(at);
}

void frmLetter::showEvent(QShowEvent *e)
{
    Forms::Form::showEvent(e);
    // Placed once its size is known.
    if (m_centre)
        placeOnOpener();
    // The set-up also runs where the window is shown but never activated (no window manager).
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void frmLetter::closeEvent(QCloseEvent *e)
{
    // The close is never cancelled; a changed letter is offered to "Rough copies" first, so that
    // nothing typed goes unasked (a store that fails says so in its own box).
    if (!m_closing && isChanged()
        && Boxes::MsgBox(QStringLiteral("Письмо изменено. Сохранить его в Черновиках?"), Boxes::vbYesNo | Boxes::vbQuestion,
                         QStringLiteral("Perivo"))
               == Boxes::vbYes)
        storeLetter(cmdSave);
    lastFrom.clear();
    lastTo.clear();
    lastSubject.clear();
    Message_key.clear();
    MailFolder.clear();
    PackNumber = 0;
    ReplyTo = 0;
    InsArcPrj = false;
    Activated = false;
    dType = 0;
    m_perivo.smtp().abortWait();
    Winsock1.Close();
    refreshFolderWindow();
    Forms::Form::closeEvent(e);
}

void frmLetter::registerWindow()
{
    registerOpeners();
    // The program's end asked from outside (a signal, the session's end) closes the windows
    // without asking: a letter being written goes into "Rough copies" first.
    ProgramEnd::addHook(&frmLetter::storeDraftsAtProgramEnd);
}

void frmLetter::storeDraftsAtProgramEnd()
{
    for (frmLetter *w : openComposers())
        if (w->isChanged())
            w->storeLetter(cmdSave);
}

} // namespace PerivoWindows
