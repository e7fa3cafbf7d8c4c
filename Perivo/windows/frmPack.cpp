/*
 * Shows a pack of letters as one HTML report, with a second tab for the pack's projects, and can
 * print the report without showing the window. The named dialog frmPack calls open to take the
 * arguments, then Form_Activate loads the packs into Data3 and moves to the one asked for.
 * packChange then points Data1 at the pack's letters, has m_perivo build the HTML from Data1 and
 * Data2, and fills the project list. Moving Data3 with its bar leads back to packChange, unless
 * m_quiet holds it off while Form_Activate is searching.
 */
#include "Perivo/windows/frmPack.h"

#include "Glimra/MakeGlimra.h"
#include "Perivo/LetterCodePages.h"
#include "Perivo/PerivoInternal.h"
#include "Perivo/windows/PerivoWindows.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Dialogs/Printing.h"
#include "Platform/Forms/DataBar.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Html/HtmlView.h"
#include "Quenta/cQuenta.h"
#include "Quenta/windows/HelpWindows.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QTabBar>

namespace PerivoWindows {

namespace {

// The window's own menu items over the letter windows' code pages (LetterCodePages keys).
struct CodePageItem {
    const char *name;     // menu item name
    const char *caption;  // its caption
    const char *key;      // the code page's key
    const char *charset;  // ViewCharset afterwards
};

// The menu is built from this table and codePageChosen finds a row by its caption, so captions
// must differ. The key goes to recodeHtml and decides which item is ticked, so LetterCodePages has
// to know it; charset is what m_viewCharset becomes.
const CodePageItem kCodePages[] = {
    {"mnuPopDHTMLcpWin", "Windows-1251", "win", "WINDOWS-1251"},
    {"mnuPopDHTMLcpKOI", "КОИ-8", "koi", "KOI8-r"},
    {"mnuPopDHTMLcpISO", "ISO-8859-5", "iso", "ISO-8859-5"},
    {"mnuPopDHTMLcpDOS", "DOS-861", "dos", "DOS-866"},
    {"mnuPopDHTMLcpUTF8", "UTF-8", "utf-8", "UTF-8"},
};

// Holds the wait cursor for a scope. Qt stacks override cursors, so each one set needs its own
// restore, and the destructor gives it on every way out, such as the early return in packChange.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

frmPack::frmPack(QWidget *owner)
    : Forms::Form(QStringLiteral("frmPack"), owner)
{
    setCaption(QStringLiteral("Просмотр Пачки"));
    setClientSize(8415, 4980);
    HelpPages::bindF1(this, [this] {
        HelpPages::Show(m_perivo.AppPath(), QStringLiteral("Perivo"), QStringLiteral("WhilePack.HTM"));
    });
    setKeyPreview(true);

    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    addPictures(*ImageList1, {{QStringLiteral("Prop"), QStringLiteral("document-properties")},
                              {QStringLiteral("Print"), QStringLiteral("document-print")},
                              {QStringLiteral("Exit"), QStringLiteral("application-exit window-close")},
                              {QStringLiteral("Re"), QStringLiteral("mail-reply-sender")},
                              {QStringLiteral("Save"), QStringLiteral("document-save-as document-save")},
                              {QStringLiteral("Connect"), QStringLiteral("network-wired network-connect")},
                              {QStringLiteral("Disconnect"), QStringLiteral("network-offline network-error")}});
    Picture1 = AddControl<Forms::PictureBox>(QStringLiteral("Picture1"));
    Picture1->Move(30, 30, 7485, 405);
    Toolbar1 = new Forms::Toolbar(Picture1, QStringLiteral("Toolbar1"));
    Toolbar1->setImageList(ImageList1);
    const struct {
        const char *key, *tip;
    } buttons[] = {{"Re", "Ответить на последнее письмо"}, {"", nullptr}, {"Save", "Сохранить как документ"},
                   {"Print", "Напечатать"}, {"Prop", "Свойства пачки"}, {"", nullptr},
                   {"Connection", "Автономный/Подключённый"}, {"Exit", "Выход"}};
    for (const auto &b : buttons) {
        // An entry without a tip is a separator, and its empty key is not used.
        if (!b.tip) {
            Toolbar1->Buttons().Add(0, {}, {}, Forms::Button::tbrSeparator);
            continue;
        }
        const QString key = QString::fromUtf8(b.key);
        // For the other buttons the key names the picture as well. Connection shows the current
        // status, so GetConnectionStatus has to return a picture key that ImageList1 holds.
        Toolbar1->Buttons()
            .Add(0, key, {}, Forms::Button::tbrDefault, key == u"Connection" ? Perivo::GetConnectionStatus() : key)
            ->setToolTipText(QString::fromUtf8(b.tip));
    }
    Toolbar1->Move(30, 30, 7400, 345);
    connect(Toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { Toolbar1_ButtonClick(b->Key()); });

    SSTab1 = AddControl<Forms::SSTab>(QStringLiteral("SSTab1"));
    SSTab1->setTabs(2);
    SSTab1->setTabCaption(0, QStringLiteral("Пачка"));
    SSTab1->setTabCaption(1, QStringLiteral("Проекты"));
    SSTab1->setProperty("TabsPerRow", 2);
    SSTab1->Move(30, 480, 7695, 3435);
    DHTMLEdit1 = new Html::HtmlView(SSTab1->page(0));
    DHTMLEdit1->setObjectName(QStringLiteral("DHTMLEdit1"));
    DHTMLEdit1->setGeometry(Forms::Twips::toPixelsX(30), Forms::Twips::toPixelsY(30), Forms::Twips::toPixelsX(7485),
                            Forms::Twips::toPixelsY(3015));

    // PackProjectList makes the list and its toolbar on the second page; LvwPrj and tbPrj point to
    // those same objects.
    m_prj = new PackProjectList(SSTab1->page(1), this);
    LvwPrj = m_prj->LvwPrj;
    tbPrj = m_prj->tbPrj;
    LvwPrj->Move(60, 60, 6900, 2900);
    tbPrj->Move(7050, 60, 450, 1200);
    connect(tbPrj, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { tbPrj_ButtonClick(b->Key()); });
    connect(LvwPrj, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *) { m_prj->selectedClicked(); });

    StatusBar1 = AddControl<Forms::StatusBar>(QStringLiteral("StatusBar1"));
    StatusBar1->Panels().Add(0, QStringLiteral("Text"));
    // The bar moves Data3, and each move to another pack fires reposition and so reaches
    // packChange.
    Data3Bar = new Forms::DataBar(client(), QStringLiteral("Data3"));
    Data3Bar->setDataControl(&Data3);

    mnuPopDHTML = AddMenu(QStringLiteral("mnuPopDHTML"), QStringLiteral("Контекстное меню"));
    // Kept off the window itself; PopupMenu brings it up on a right click in the report.
    mnuPopDHTML->setVisible(false);
    Forms::Menu *cp = AddMenu(QStringLiteral("mnuPopDHTMLcp"), QStringLiteral("Кодировка"), mnuPopDHTML);
    for (const CodePageItem &item : kCodePages) {
        Forms::Menu *m = AddMenu(QString::fromLatin1(item.name), QString::fromUtf8(item.caption), cp);
        // Captured by value, as the handler runs long after this loop variable is gone.
        const QString caption = QString::fromUtf8(item.caption);
        connect(m, &Forms::Menu::Click, this, [this, caption] { codePageChosen(caption); });
    }
    AddMenu(QStringLiteral("mnuPopDHTMLsep"), QStringLiteral("-"), mnuPopDHTML);
    connect(AddMenu(QStringLiteral("mnuPopHTMLcode"), QStringLiteral("Просмотр HTML кода"), mnuPopDHTML),
            &Forms::Menu::Click, this, [this] { showHtmlSource(); });

    connect(&Data3, &Dao::DataControl::reposition, this, [this] {
        if (!m_quiet)
            packChange();
    });
    connect(&Data1, &Dao::DataControl::reposition, this, [this] {
        // cQuenta is one shared instance, so it is given this program's folder before use,
        // whatever was set in it earlier.
        cQuenta::instance().setAppPath(m_perivo.AppPath());
        m_perivo.PackLetterChange(Data1, Data2);
    });
    // Print mode waits for this flag before it sends the report to the printer.
    connect(DHTMLEdit1, &Html::HtmlView::documentComplete, this, [this] { DC = true; });
    connect(DHTMLEdit1, &Html::HtmlView::mouseMove, this, [this](const Html::ViewEvent &e) {
        StatusBar1->Panels().Item(1)->setText(PerivoWindows::DHTMLEdit_GetStatusText(m_perivo, *DHTMLEdit1, DHTMLEdit1->Busy(), e));
    });
    connect(DHTMLEdit1, &Html::HtmlView::onclick, this, [this](const Html::ViewEvent &e) {
        DHTMLEdit1->setFocus();
        m_perivo.DHTMLEdit_onclick(e, rProject, 1, InsArcPrj);
    });
    connect(DHTMLEdit1, &Html::HtmlView::contextMenuRequested, this, [this](const QPoint &) {
        // No menu while the report is loading, as its items read and replace the document.
        if (DHTMLEdit1->Busy())
            return;
        const QString shown = LetterCodePages::htmlCodePageKey(m_viewCharset);
        for (const CodePageItem &item : kCodePages)
            if (Forms::Menu *m = Menus(QString::fromLatin1(item.name)))
                m->setChecked(shown == QLatin1String(item.key));
        PopupMenu(mnuPopDHTML);
    });
    connect(DHTMLEdit1, &Html::HtmlView::keyUp, this, [this](int &keyCode, int shift) {
        // 122 is F11, which switches between maximized and normal; 13 and 27, Enter and Escape,
        // close the window. Setting keyCode to 0 marks the key as used.
        if (keyCode == 122) {
            keyCode = 0;
            setWindowStateValue(windowState() & Qt::WindowMaximized ? Forms::vbNormal : Forms::vbMaximized);
        } else if (keyCode == 13 || keyCode == 27) {
            keyCode = 0;
            close();
        }
        Q_UNUSED(shift);
    });
    connect(SSTab1, &Forms::SSTab::Click, this, [this](int) { SSTab1_Click(); });
    connect(this, &Forms::Form::Activate, this, [this] { Form_Activate(); });
    connect(this, &Forms::Form::Resize, this, [this] { layoutControls(); });
    connect(this, &Forms::Form::Load, this, [this] {
        // Loading puts the window back to its first state, so the next Form_Activate reads the
        // data again. The code page starts as Windows-1251, and codePageChosen recodes from there.
        DC = false;
        isActivated = false;
        Toolbar1->Buttons().Item(QStringLiteral("Connection"))->setImage(Perivo::GetConnectionStatus());
        m_viewCharset = QStringLiteral("Windows-1251");
        MakeGlimra &g = MakeGlimra::instance();
        g.MakeXPStatusBar(StatusBar1);
        g.MakeXPToolbar(Toolbar1);
        g.MakeXPData(Data3Bar, this);
        g.MakeXPSStab(SSTab1);
        g.MakeXPListview(LvwPrj);
        g.MakeXPToolbar(tbPrj);
        tabLayout();
    });
    connect(this, &Forms::Form::Unload, this, [this](int &) {
        isActivated = false;
        InsArcPrj = false;
        ShowDeleted = false;
    });
}

frmPack::~frmPack() = default;

void frmPack::open(const QVariantMap &arguments)
{
    // The window is loaded first and the arguments stored after, but they must be in place before
    // Form_Activate builds its query from them. Left out, UseInternalData is true, prjFiltr is
    // CurPrj and PackNumber is 0.
    if (!Loaded())
        runLoad();
    UseInternalData = arguments.value(QStringLiteral("UseInternalData"), true).toBool();
    PackNumber = arguments.value(QStringLiteral("PackNumber")).toInt();
    rProject = arguments.value(QStringLiteral("rProject")).toString();
    prjFiltr = arguments.value(QStringLiteral("prjFiltr"), int(CurPrj)).toInt();
    InsArcPrj = arguments.value(QStringLiteral("InsArcPrj")).toBool();
    ShowDeleted = arguments.value(QStringLiteral("ShowDeleted")).toBool();
}

void frmPack::Form_Activate()
{
    // Activate can come many times while the window is open; once the data has been read, later
    // ones do nothing.
    if (isActivated)
        return;
    update();
    if (UseInternalData) {
        Data3Bar->setVisible(!ShowDeleted);
        const QString db = m_perivo.GetDatabaseName();
        // All three get the database before Data3 is refreshed, because the pack change that
        // follows goes on to use Data1 and Data2.
        for (Dao::DataControl *d : {&Data3, &Data1, &Data2}) {
            d->setConnect(QStringLiteral("Access"));
            d->setDatabaseName(db);
        }
        Data3.setRecordSource(m_perivo.GetPacksRecordSource(rProject, prjFiltr, ShowDeleted, InsArcPrj));
        // One pack change, for the pack asked for, once the selection stands on it.
        m_quiet = true;
        Data3.Refresh();
        Dao::Recordset &rs = Data3.recordset();
        // With no packs, m_quiet is released and packChange only empties the bar's caption.
        // isActivated stays false, which also ends the wait of print mode at once.
        if (rs.eof() && rs.bof()) {
            m_quiet = false;
            packChange();
            return;
        }
        rs.MoveFirst();
        // For PackNumber 12 the search is [N]=12; a pack that is not in the list gives way to the
        // first one.
        rs.FindFirst(QStringLiteral("[N]=") + QString::number(PackNumber));
        if (rs.NoMatch())
            rs.MoveFirst();
        m_quiet = false;
        packChange();
    }
    isActivated = true;
    layoutControls();
}

void frmPack::packChange()
{
    WaitCursor wait;
    // Comes before the report is built, since the report takes its parts from the mail files
    // folder and clearing it later could remove them.
    m_perivo.ClearMailFiles();
    Dao::Recordset &rs = Data3.recordset();
    const bool has = rs.isValid() && !rs.eof() && !rs.bof();
    // AbsolutePosition counts from 0, so the third pack shows 3; with no pack the caption is
    // empty.
    Data3Bar->setCaption(has ? QString::number(rs.AbsolutePosition() + 1) : QString());
    if (!has)
        return;
    const qint32 N = m_perivo.NullConvLng(rs.value(QStringLiteral("N")));
    m_packName = m_perivo.NullConvStr(rs.value(QStringLiteral("Name")));
    setCaption(m_packName.isEmpty() ? QStringLiteral("Просмотр пачки")
                                    : QStringLiteral("Просмотр пачки \"") + m_packName + u'"');
    // Put back to 0 before Refresh, which can run the reposition handler. replyToLastLetter later
    // reads Tag as a row of Data2, with 0 for none.
    Data1.setProperty("Tag", QStringLiteral("0"));
    Data1.setDatabaseName(m_perivo.GetDatabaseName());
    Data1.setRecordSource(m_perivo.GetPacksItemRecordSource(N, ShowDeleted, InsArcPrj));
    Data1.Refresh();
    setReport(m_perivo.GetHTMLPack2(Data1, Data2, Perivo::senderPhotoLookup(), m_packName));
    m_perivo.FillProjectList(N, objPack, m_prj->items());
    if (m_prj->items().count() > 0) {
        // Rows count from 1, so a value below 1 means nothing is selected and the first project is
        // taken.
        if (m_prj->items().selected() < 1)
            m_prj->items().select(1);
        m_prj->selectedClicked();
    }
}

void frmPack::setReport(const QString &html)
{
    // The folder is set before the HTML, so that the parts the report names can be found while it
    // loads.
    DHTMLEdit1->setPartFolder(WinPath::toNative(m_perivo.MailFilesFolder()));
    DHTMLEdit1->setDocumentHTML(html);
}

void frmPack::codePageChosen(const QString &item)
{
    if (DHTMLEdit1->Busy())
        return;
    const CodePageItem *chosen = nullptr;
    for (const CodePageItem &c : kCodePages)
        if (QString::fromUtf8(c.caption) == item)
            chosen = &c;
    if (!chosen)
        return;
    // Recoding starts from m_viewCharset, which therefore has to name the page the text is in now.
    // Choosing КОИ-8 on a fresh window goes from Windows-1251 to the key koi; m_viewCharset then
    // becomes KOI8-r, the start for the next choice.
    DHTMLEdit1->setDocumentHTML(
        LetterCodePages::recodeHtml(DHTMLEdit1->DocumentHTML(), m_viewCharset, QString::fromLatin1(chosen->key), nullptr));
    DHTMLEdit1->waitIdle();
    m_viewCharset = QString::fromLatin1(chosen->charset);
}

void frmPack::showHtmlSource()
{
    QString text = DHTMLEdit1->DocumentHTML();
    m_perivo.msgbox1(text, true, QStringLiteral("Просмотр HTML кода"));
    // The document is loaded again from text once the box has returned.
    DHTMLEdit1->setDocumentHTML(text);
}

void frmPack::SSTab1_Click()
{
    tabLayout();
    // The panel's text comes from mouse moves over the report, so it is cleared when the tab
    // changes.
    StatusBar1->Panels().Item(1)->setText({});
}

void frmPack::Toolbar1_ButtonClick(const QString &key)
{
    cQuenta::instance().setAppPath(m_perivo.AppPath());
    if (key == u"Re") {
        replyToLastLetter();
    } else if (key == u"Save") {
        // Takes the HTML now in the view, so a code page chosen from the menu is part of what is
        // saved.
        m_perivo.SaveHTMLPack(DHTMLEdit1->DocumentHTML(), m_packName);
    } else if (key == u"Print") {
        printReport();
    } else if (key == u"Prop") {
        bool changed = false;
        m_perivo.ChangePackProperty(Data3, &Data1, &changed);
    } else if (key == u"Connection") {
        Forms::Button *b = Toolbar1->Buttons().Item(key);
        // The button's picture key carries the state: the current one goes in, and the one to show
        // next comes back.
        b->setImage(Perivo::SetConnectionStatus(b->Image()));
    } else if (key == u"Exit") {
        close();
    }
}

void frmPack::printReport()
{
    Boxes::FileDialogRequest req;
    req.kind = Boxes::FileDialogRequest::Print;
    const std::unique_ptr<QPrinter> printer = Printing::printerFor(Boxes::FileDialog(req));
    if (printer)
        DHTMLEdit1->print(*printer);
}

void frmPack::replyToLastLetter()
{
    Dao::Recordset &rs = Data1.recordset();
    if (!rs.isValid() || (rs.eof() && rs.bof()))
        return;
    // The last letter of the pack is the one answered, and only when its MailFolder is Inbox. Tag
    // is read after this move, since moving can run PackLetterChange.
    rs.MoveLast();
    if (m_perivo.NullConvStr(rs.value(QStringLiteral("MailFolder"))) != QStringLiteral("Inbox"))
        return;
    const qint32 tag = qint32(Vb::Val(Data1.property("Tag").toString()));
    QString html;
    if (tag > 0) {
        // Tag counts from 1 and AbsolutePosition from 0, so Tag 3 goes to position 2. With Tag 0
        // the reply is given an empty html.
        Data2.recordset().setAbsolutePosition(tag - 1);
        html = m_perivo.CreateHTML(Data2, m_perivo.MailFilesFolder());
    }
    m_perivo.ReplyLetter(Data1, tag, html, 1, PackNumber, InsArcPrj);
}

void frmPack::tbPrj_ButtonClick(const QString &key)
{
    Dao::Recordset &pack = Data3.recordset();
    if (!pack.isValid() || pack.eof() || pack.bof())
        return;
    // The button first changes the list on the screen; the rest of the function stores that list
    // for the current pack.
    m_perivo.ProjectListButtonClick(key, m_prj->items());
    const qint32 N = m_perivo.NullConvLng(pack.value(QStringLiteral("N")));
    Dao::Database db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
    // Locals are destroyed in reverse order, so the transaction ends before closer does its work,
    // also when an exception leaves the function before commit.
    PerivoDb::DbCloser closer(db);
    PerivoDb::Transaction t(db);
    Dao::Recordset rs = db.OpenRecordset(m_perivo.GetDataPrjRS(N, objPack), Dao::dbOpenDynaset);
    m_perivo.SaveProjectList(rs, m_prj->items(), N, objPack);
    rs.Close();
    t.commit();
    m_prj->selectedClicked();
}

void frmPack::tabLayout()
{
    const int tab = SSTab1->Tab();
    const int w = SSTab1->width(), h = SSTab1->height() - SSTab1->tabBar()->height();
    const int pad = Forms::Twips::toPixelsX(60);
    // Only the tab on view is laid out, so a switch of tabs needs a new layout, which SSTab1_Click
    // asks for.
    DHTMLEdit1->setVisible(tab == 0);
    if (tab == 0) {
        DHTMLEdit1->setGeometry(DHTMLEdit1->x(), DHTMLEdit1->y(), qMax(0, w - DHTMLEdit1->x() - pad),
                                qMax(0, h - DHTMLEdit1->y() - Forms::Twips::toPixelsY(90)));
    } else {
        m_prj->layout(w, h);
    }
}

void frmPack::layoutControls()
{
    if (windowState() & Qt::WindowMinimized)
        return;
    QWidget *area = client();
    const int W = area->width(), H = area->height();
    const int bar = StatusBar1->height();
    // The tabs get their size before tabLayout, which works from it.
    SSTab1->setGeometry(SSTab1->x(), SSTab1->y(), qMax(0, W - SSTab1->x()), qMax(0, H - SSTab1->y() - bar));
    tabLayout();
    const int navWidth = Forms::Twips::toPixelsX(2400);
    // With the pack bar showing, the text panel ends just before it: at 96 dpi a width of 800
    // gives 800 - 160 - 2 = 638 pixels, turned back into twips for setWidth. With the bar hidden
    // the panel takes the whole width.
    StatusBar1->Panels().Item(1)->setWidth(
        Forms::Twips::fromPixelsX(Data3Bar->isVisible() ? qMax(0, W - navWidth - Forms::Twips::toPixelsX(30)) : W));
    Data3Bar->setGeometry(W - navWidth, H - bar + Forms::Twips::toPixelsY(15), navWidth,
                          qMax(0, bar - Forms::Twips::toPixelsY(30)));
    // The bar lies over the right end of the status bar, so it has to be on top to be seen and
    // clicked.
    Data3Bar->raise();
    Picture1->setGeometry(Picture1->x(), Picture1->y(), qMax(0, W - Picture1->x()), Picture1->height());
    Toolbar1->setGeometry(Toolbar1->x(), Toolbar1->y(), qMax(0, Picture1->width() - Toolbar1->x() - 30),
                          Toolbar1->height());
}

void frmPack::registerWindow()
{
    Boxes::registerDialog(QStringLiteral("frmPack"), [](const QVariantMap &arguments) {
        // A ParentForm that is missing or is no widget gives a null owner, the case in which the
        // window is centred on the screen.
        frmPack w(qobject_cast<QWidget *>(arguments.value(QStringLiteral("ParentForm")).value<QObject *>()));
        w.open(arguments);
        if (arguments.value(QStringLiteral("Mode")).toInt() == PrintMode) {
            // Print mode does not show the window, so Form_Activate is called directly. The wait
            // that follows ends when DC is set, or at once when no pack was found and isActivated
            // stayed false.
            w.Form_Activate();
            // A report that never completes ends the wait after a while.
            Vb::WaitUntil([&w] { return w.DC || !w.isActivated; }, 20000);
            w.Toolbar1_ButtonClick(QStringLiteral("Print"));
            Vb::DoEvents();
        } else {
            // Centred on the opener's window; with none, on the screen.
            if (!w.parentWidget())
                if (const QScreen *s = QGuiApplication::primaryScreen())
                    w.move(s->availableGeometry().center() - w.rect().center());
            w.Show(Forms::vbModal);
        }
        if (w.Loaded())
            w.runUnload(Forms::vbFormCode);
        return QVariantMap{};
    });
}

} // namespace PerivoWindows
