/*
 * Shows the letters of a POP3 mailbox with a receive and a delete mark each, and drives a
 * Pop3Session from that window. The first activation starts the session, whose hooks add the rows
 * as headers arrive; every new row is also looked up in the address book, which fills the sender
 * card and flags unknown senders. The marks live in the rows' icons and reach the session only
 * through readMarks, so a command that relies on them calls it first. After a command the rows are
 * drawn again from the session's items, where item i belongs to row i + 1. Unloading the window
 * cancels an unfinished session and closes it.
 */
#include "Email/core/frmHeaderList.h"

#include <QFrame>

#include "Glimra/MakeGlimra.h"
#include "Lomdex/cAddressbook.h"
#include "Lomdex/LomdexDb.h"
#include "Lomdex/dbPhoto.h"
#include "Perivo/Perivo.h"
#include "Perivo/formats/PerivoHtml.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/DataControl.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/PictureBox.h"

#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/Twips.h"
#include "Quenta/IconExtract.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QTreeView>

#include <algorithm>
#include <functional>

// The address book the card reads, with the data controls of its look-ups.
struct frmHeaderList::AddressBook {
    // The data controls are kept together with the book because each look-up uses them again.
    cAddressbook book;
    Dao::DataControl DataPhoto, DataPersonal, DataEmployee, DataResOwners, DataOrg, DataJobTitle;
    // Decided once, when the first card is shown. A book file that appears later is not noticed by
    // a window already open.
    bool present = false;
};

namespace {
// These are the image keys in ImageList1 and at the same time the stored state of a mark:
// readMarks and ToggleMark compare the key of the icon with kCheck.
const QString kCheck = QStringLiteral("Check"), kUnCheck = QStringLiteral("UnCheck"), kError = QStringLiteral("Error");

// A mark of the list: a box, ticked for "Check".
Forms::Picture markPicture(bool checked)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    p.setBrush(Qt::white);
    // The half-pixel corners put the one-pixel pen on pixel centres, which keeps the edges sharp
    // under antialiasing.
    p.drawRect(QRectF(2.5, 2.5, 11, 11));
    if (checked) {
        p.setPen(QPen(QColor(0x10, 0x80, 0x10), 2));
        p.drawPolyline(QPolygonF({QPointF(4.5, 8), QPointF(7, 11), QPointF(12, 4.5)}));
    }
    return Forms::Picture(pm);
}

// The picture of a paging button: an arrow to the left or right, with a bar before it for the
// first and the last page.
Forms::Picture pagingPicture(bool right, bool bar)
{
    QPixmap pm(12, 12);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x20, 0x20));
    // Tip and back swap sides with the direction: the right arrow runs from 3.5 to 9.5, the left
    // one from 8.5 to 2.5. The bar then touches the tip, at 9.5 to 11 on the right and at 1 to 2.5
    // on the left.
    const double tip = right ? 9.5 : 2.5, back = right ? 3.5 : 8.5;
    p.drawPolygon(QPolygonF({QPointF(back, 1.5), QPointF(tip, 6), QPointF(back, 10.5)}));
    if (bar)
        p.drawRect(QRectF(right ? 9.5 : 1, 1.5, 1.5, 9));
    return Forms::Picture(pm);
}
}

const QString frmHeaderList::kName = QStringLiteral("frmHeaderList");

// Makes the window available under kName, so that an opener needs only the dialog's name and a
// "Session" argument holding a Pop3WindowSession. The answer is an empty map in every case;
// results stay in the session.
void frmHeaderList::registerDialog()
{
    Boxes::registerDialog(kName, [](const QVariantMap &arguments) {
        const auto live = arguments.value(QStringLiteral("Session")).value<Pop3WindowSession>();
        // Without a session there is nothing to list, and the reference taken below would have no
        // object behind it.
        if (!live.session)
            return QVariantMap();
        QWidget *owner = QApplication::activeWindow();
        frmHeaderList window(*live.session, owner);
        // Form_Activate starts the session only while this is false.
        window.isActivated = false;
        window.beforeStoring = live.beforeStoring;
        window.showTextTab = live.showTextTab;
        window.clearMainStatusPicture = live.clearMainStatusPicture;
        window.showFirstFolder = live.showFirstFolder;
        window.Show(Forms::vbModal, owner);
        // Hidden without an unload: the session still ends.
        if (window.Loaded())
            window.runUnload(Forms::vbFormCode);
        return QVariantMap();
    });
}

// Builds a session of its own, which lives as long as the window.
frmHeaderList::frmHeaderList(Perivo &perivo, Winsock &Winsock1, QWidget *owner)
    : frmHeaderList(std::make_unique<Pop3Session>(perivo, Winsock1), nullptr, owner)
{
}

// Works on the opener's session, which has to outlive the window.
frmHeaderList::frmHeaderList(Pop3Session &session, QWidget *owner) : frmHeaderList(nullptr, &session, owner) {}

// Both public constructors end here, with exactly one of own and session set. The initialiser of
// m_session reads m_ownSession, so m_ownSession must come first in the class declaration.
frmHeaderList::frmHeaderList(std::unique_ptr<Pop3Session> own, Pop3Session *session, QWidget *owner)
    : Forms::Form(QStringLiteral("frmHeaderList"), owner), m_ownSession(std::move(own)),
      m_session(session ? *session : *m_ownSession)
{
    setCaption(QStringLiteral("Список писем на сервере"));
    setWidth(10245);
    setHeight(4875);
    buildList();
    buildButtons();
    setKeyPreview(true);
    // Needs the columns from buildList, as it finds three of them by their keys.
    arrangeColumns();
    buildSenderCard();
    buildStatus();
    // The callbacks write to the list, the progress bar and the first status panel, so all of
    // these have to exist by now.
    wireSession();
    wireButtons();
    buildMenus();
    connect(ListView1, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *row) {
        Pop3Session::guarded("frmHeaderList.ListView1_ItemClick", [&] { ListView1_ItemClick(row); });
    });
    connect(ListView1, &Forms::ListView::MouseUp, this,
            [this](int button, int shift, double x, double y) { ListView1_MouseUp(button, shift, x, y); });
    connect(this, &Forms::Form::Load, this, [this] { Form_Load(); });
    connect(this, &Forms::Form::Resize, this, [this] { Form_Resize(); });
    connect(this, &Forms::Form::Activate, this, [this] { Form_Activate(); });
    connect(this, &Forms::Form::KeyDown, this, [this](int &KeyCode, int Shift) { Form_KeyDown(KeyCode, Shift); });
    // Closing the window ends the session with QUIT; nothing marked is deleted without it.
    connect(this, &Forms::Form::QueryUnload, this, [this](int &, int) {
        // Execute or the Cancel button may have finished the session already; then only Close is
        // left to do.
        if (!m_session.finished())
            m_session.Cancel();
        m_session.Close();
    });
}

// The image list and the list of letters with its columns.
void frmHeaderList::buildList()
{
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    // The pictures must be in the list before a row names one by its key.
    ImageList1->Add(kCheck, markPicture(true));
    ImageList1->Add(kUnCheck, markPicture(false));
    ImageList1->Add(kError, Forms::Picture(QPixmap::fromImage(IconExtract::themeIconOrLetter(
                                QStringLiteral("dialog-error"), QStringLiteral("!"), 16))));
    ListView1 = AddControl<Forms::ListView>(QStringLiteral("ListView1"));
    ListView1->Move(1890, 30, 8265, 3975);
    ListView1->setView(Forms::ListView::lvwReport);
    attachImages();
    // The order here fixes the numbers used throughout: sub-item 0 is the subject, 1 the sender, 2
    // the size, 3 the receive mark, 4 the delete mark, 5 the number and 6 the date. A column's own
    // number is one higher. Adding or moving a column means changing addRow, refreshRows,
    // readMarks, ToggleMark and the card as well.
    const struct { const char *text, *key; double width; } cols[] = {
        {"Тема", "", 2000}, {"От", "", 1440}, {"Размер", "", 1440}, {"Получить", "Получить", 800},
        {"Удалить", "Удалить", 800}, {"№", "№", 500}, {"Oтправлено", "", 1700}};
    for (const auto &c : cols)
        ListView1->ColumnHeaders().Add(0, QString::fromUtf8(c.key), QString::fromUtf8(c.text), c.width);
}

// The paging buttons and the command buttons under the list.
void frmHeaderList::buildButtons()
{
    // The places given here hold until Form_Resize puts the buttons into the strip at the right.
    auto button = [this](const char *name, const char *caption, double left, double width) {
        auto *b = AddControl<Forms::CommandButton>(QLatin1String(name));
        b->Move(left, 4050, width, 375);
        b->setCaption(QString::fromUtf8(caption));
        return b;
    };
    cmdFirst = button("cmdFirst", "", 6720, 255);
    cmdPrev = button("cmdPrev", "", 6960, 255);
    cmdNext = button("cmdNext", "", 7200, 255);
    cmdLast = button("cmdLast", "", 7440, 255);
    cmdFirst->setPicture(pagingPicture(false, true));
    cmdPrev->setPicture(pagingPicture(false, false));
    cmdNext->setPicture(pagingPicture(true, false));
    cmdLast->setPicture(pagingPicture(true, true));
    const char *tips[] = {"Первая страница", "Предыдущая страница", "Следующая страница", "Последняя страница"};
    int tip = 0;
    // The tips follow the order of this list. The four buttons stay hidden until Form_Activate
    // finds more letters than fit on one page.
    for (auto *b : {cmdFirst, cmdPrev, cmdNext, cmdLast}) {
        b->setToolTip(QString::fromUtf8(tips[tip++]));
        b->hide();
    }
    cmdDelUnknown = button("cmdDelUnknown", "? x", 7770, 405);
    cmdDelUnknown->setToolTip(QStringLiteral("Подготовить всех  неизвестных Отправителей к удалению"));
    cmdDelUnknown->setCancel(true);  // Esc marks the unknown senders' letters, as "? x" does
    cmdOK = button("cmdOK", "Выполнить", 8190, 1095);
    cmdOK->setDefaultButton(true);
    cmdOK->setToolTip(QStringLiteral("Выполнить отмеченные операции"));
    cmdCancel = button("cmdCancel", "Отмена", 9390, 795);
}

// A row reads: number, receive mark, delete mark, subject, sender, size, date.
void frmHeaderList::arrangeColumns()
{
    if (QHeaderView *header = ListView1->reportView()->header()) {
        // No header cut: a column is at least as wide as its header needs.
        for (int i = 1; i <= ListView1->ColumnHeaders().Count(); ++i) {
            Forms::ColumnHeader *column = ListView1->ColumnHeaders().Item(i);
            // The header counts sections from 0 and in pixels, the columns count from 1 and in
            // twips, hence i - 1 and the conversion.
            const double need = Forms::Twips::fromPixelsX(header->sectionSizeHint(i - 1));
            if (column->Width() < need)
                column->setWidth(need);
        }
        // Only the places on screen change; logical and sub-item numbers stay as buildList made
        // them. The visual index is asked for anew at each step because earlier moves shift the
        // rest: "Удалить" starts at place 4 but stands at 5 when its turn comes.
        for (const auto &[key, position] : {std::pair{"№", 0}, {"Получить", 1}, {"Удалить", 2}})
            header->moveSection(header->visualIndex(ListView1->ColumnHeaders().Item(QString::fromUtf8(key))->Index() - 1),
                                position);
    }
}

// The card of the selected letter's sender, left of the list.
void frmHeaderList::buildSenderCard()
{
    Picture2 = AddControl<Forms::PictureBox>(QStringLiteral("Picture2"));
    Picture2->Move(30, 30, 1815, 4785);
    Picture2->setBorderStyle(0);
    ScaledPhoto = AddControl<Forms::PictureBox>(QStringLiteral("ScaledPhoto"), Picture2);
    ScaledPhoto->Move(30, 30, 1680, 2240);
    ScaledPhoto->setBorderStyle(0);
    // A child of the photo box, so it appears inside the empty frame.
    lblNoPhoto = AddControl<Forms::Label>(QStringLiteral("lblNoPhoto"), ScaledPhoto);
    lblNoPhoto->Move(0, 1000, 1680, 255);
    lblNoPhoto->setAlignment(2);
    lblNoPhoto->setCaption(QStringLiteral("Нет фото"));
    lblNoPhoto->hide();
    auto cardLabel = [this](const char *name, double top, double width, double height) {
        auto *l = AddControl<Forms::Label>(QLatin1String(name), Picture2);
        l->Move(30, top, width, height);
        l->setAlignment(2);
        return l;
    };
    lblName = cardLabel("lblName", 2580, 1745, 555);
    lblOrg = cardLabel("lblOrg", 3300, 1700, 375);
    QFont bold = lblOrg->font();
    bold.setBold(true);
    lblOrg->setFont(bold);
    lblJobTitle = cardLabel("lblJobTitle", 3840, 1745, 435);
    LineOrg = new QFrame(Picture2);
    LineOrg->setObjectName(QStringLiteral("LineOrg"));
    LineOrg->setFrameShape(QFrame::HLine);
    // The line is a plain QFrame, which takes pixels, while the form's controls take twips. At
    // 3180 it lies between the name, which ends at 3135, and the organisation, which starts at
    // 3300.
    LineOrg->setGeometry(int(Forms::Twips::toPixelsX(60)), int(Forms::Twips::toPixelsY(3180)),
                         int(Forms::Twips::toPixelsX(1720 - 60)), 2);
    LineOrg->hide();
    connect(ScaledPhoto, &Forms::PictureBox::DblClick, this, [this] {
        // m_photoPerson is set only when the photo look-up found a record, so a double click does
        // nothing for other senders.
        if (m_photoPerson == 0 || !m_book)
            return;
        // The hourglass over the window while the person's card is open.
        setCursor(Qt::WaitCursor);
        m_book->book.ShowPersProp(m_photoPerson);
        unsetCursor();
    });
}

// The progress bar and the status strip beside the sender card.
void frmHeaderList::buildStatus()
{
    Progressbar1 = AddControl<Forms::ProgressBar>(QStringLiteral("Progressbar1"));
    Progressbar1->Move(1890, 4140, 4755, 285);
    // The status strip beside the sender card; its one panel carries every text.
    Picture1 = AddControl<Forms::PictureBox>(QStringLiteral("Picture1"));
    Picture1->setBorderStyle(0);
    Picture1->Move(1860, 4500, 8265, 315);
    StatusBar1 = AddControl<Forms::StatusBar>(QStringLiteral("StatusBar1"), Picture1);
    // The panel has to be added before anything addresses Item(1), as the status callback and
    // setStatusPicture do.
    StatusBar1->Panels().Add();
    StatusBar1->Panels().Item(1)->setWidth(StatusBar1->Width());
}

// The session reports its status, its progress and its rows into the window.
void frmHeaderList::wireSession()
{
    // A failed step shows the "Error" picture beside its text; it stays until cleared.
    m_session.setStatusPanel([this](const QString &text, bool error) {
        // Only ever sets the picture; a later message without an error leaves it. Form_Activate
        // and the Cancel button clear it.
        if (error)
            setStatusPicture(true);
        StatusBar1->Panels().Item(1)->setText(text);
    });
    m_session.setProgress([this](qint64 value, qint64 maximum) {
        // An unknown or empty total gives no usable range, so the bar stays as it was.
        if (maximum <= 0)
            return;
        Progressbar1->setMin(0);
        Progressbar1->setMax(double(maximum));
        // Held at the maximum: a value of 1200 out of 1000 shows as a full bar.
        Progressbar1->setValue(double(qMin(value, maximum)));
        Progressbar1->show();
    });
    // Rows come as their headers do, each shown on the card; executing goes from row to row.
    Pop3Session::ListHooks rows;
    rows.cleared = [this] { ListView1->ListItems().Clear(); };
    rows.listed = [this](int index) {
        // The row goes to the end of the list. That keeps index and row in step as long as the
        // session reports its items in order after "cleared".
        Forms::ListItem *row = addRow(m_session.items.at(index));
        ListView1->setSelectedItem(row);
        // Also sets the item's unknownSender flag, so unknown senders are flagged while the
        // headers still come in.
        ListView1_ItemClick(row);
    };
    rows.current = [this](int index) {
        // The session counts from 0 and the list from 1. An index without a row is passed over.
        if (Forms::ListItem *row = index < ListView1->ListItems().Count() ? ListView1->ListItems().Item(index + 1) : nullptr) {
            ListView1->setSelectedItem(row);
            row->EnsureVisible();
        }
    };
    // The member is read at the moment of the call, so an opener may set beforeStoring after the
    // window is built, as registerDialog does. The same goes for showTextTab and the other
    // callbacks.
    rows.beforeStore = [this] {
        if (beforeStoring)
            beforeStoring();
    };
    rows.processed = [this](int index) {
        Forms::ListItem *row = index < ListView1->ListItems().Count() ? ListView1->ListItems().Item(index + 1) : nullptr;
        if (!row)
            return;
        ListView1->setSelectedItem(row);
        if (showTextTab)
            showTextTab();
        ListView1_ItemClick(row);
    };
    m_session.setListHooks(std::move(rows));
}

// The buttons: execute, cancel, mark the unknown senders, the pages.
void frmHeaderList::wireButtons()
{
    connect(cmdOK, &Forms::CommandButton::Click, this, [this] {
        if (clearMainStatusPicture)
            clearMainStatusPicture();
        // Until now the user's ticks exist only as icons; without this step Execute would work
        // with the marks the items had before.
        readMarks();
        // Stays off while Execute runs; setButtons turns it on again if the window remains open.
        cmdOK->setEnabled(false);
        // Noted before Execute, which may change the items.
        const bool listed = !m_session.items.isEmpty();
        const bool done = m_session.Execute();
        // A finished session has nothing more to list, so the window goes. The first folder is
        // shown only if the work was also done.
        if (m_session.finished()) {
            if (done && showFirstFolder)
                showFirstFolder();
            runUnload(Forms::vbFormCode);
            return;
        }
        // After a listed page the rows are built anew with their cards. If nothing was listed
        // before, Execute may have brought the rows in through the hooks, and refreshRows rebuilds
        // them only if the counts differ.
        if (listed)
            fillList("frmHeaderList.cmdOK_click");
        else
            refreshRows();
        // A page done that does not hold message 1: the progress starts again from nothing.
        if (listed && done)
            Progressbar1->setValue(0);
        setButtons();
    });
    connect(cmdCancel, &Forms::CommandButton::Click, this, [this] {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setStatusPicture(false);
        if (clearMainStatusPicture)
            clearMainStatusPicture();
        // Asked before Cancel, since the connection may be gone afterwards.
        const bool connected = m_session.connected();
        try {
            // An error here is reported but does not keep the window open: the unload below runs
            // either way.
            m_session.Cancel();
            if (connected && showFirstFolder)
                showFirstFolder();
        } catch (const std::exception &e) {
            Pop3Session::reportError(e, "frmHeaderList.cmdCancel_Click");
        }
        cmdCancel->setCaption(QStringLiteral("Отмена"));
        QApplication::restoreOverrideCursor();
        runUnload(Forms::vbFormCode);
    });
    connect(cmdDelUnknown, &Forms::CommandButton::Click, this, [this] {
        if (clearMainStatusPicture)
            clearMainStatusPicture();
        // Takes over the ticks made so far, because fillList draws every mark from the items and
        // would otherwise lose them.
        readMarks();
        // Relies on the unknownSender flags that ListView1_ItemClick set when the rows were shown.
        m_session.MarkUnknownForDeletion();
        fillList("frmHeaderList.cmdDelUnknown_Click");
    });
    const std::pair<Forms::CommandButton *, Pop3Session::PageButton> pages[] = {
        {cmdFirst, Pop3Session::cmdFirst}, {cmdPrev, Pop3Session::cmdPrev}, {cmdNext, Pop3Session::cmdNext},
        {cmdLast, Pop3Session::cmdLast}};
    for (const auto &entry : pages) {
        // Copied so that the handler can hold it by value; the table is gone once this method
        // returns.
        const Pop3Session::PageButton page = entry.second;
        connect(entry.first, &Forms::CommandButton::Click, this, [this, page] {
            cmdOK->setEnabled(false);
            // If the page could not be changed the rows stay. The buttons are set in both cases,
            // which also brings cmdOK back.
            if (m_session.Page(page))
                refreshRows();
            setButtons();
        });
    }
}

// The context menu of the rows: their code page.
void frmHeaderList::buildMenus()
{
    mnuPop = AddMenu(QStringLiteral("mnuPop"), QStringLiteral("Контекстное меню"));
    // Hidden as a menu of the window; it opens only through PopupMenu.
    mnuPop->setVisible(false);
    mnuPopCP = AddMenu(QStringLiteral("mnuPopCP"), QStringLiteral("Кодировка"), mnuPop);
    // The first member is a reference to the class's own pointer, so assigning c.menu in the loop
    // fills mnuPopCPWin and the others.
    const struct {
        Forms::Menu *&menu;
        const char *name, *caption;
        Code code;
    } codes[] = {{mnuPopCPWin, "mnuPopCPWin", "Windows 1251", Code::Win},
                 {mnuPopCPKoi, "mnuPopCPKoi", "КОИ-8r", Code::Koi},
                 {mnuPopCPIso, "mnuPopCPISo", "ISO-8859-5", Code::Iso},
                 {mnuPopCPDos, "mnuPopCPDos", "DOS-861", Code::Dos}};
    for (const auto &c : codes) {
        c.menu = AddMenu(QLatin1String(c.name), QString::fromUtf8(c.caption), mnuPopCP);
        const Code code = c.code;
        connect(c.menu, &Forms::Menu::Click, this, [this, code] { RecodeSelectedItem(code); });
    }
}

// Button 2 opens the code page menu; button 1 on a mark turns it over. A click elsewhere in a row
// changes no mark.
void frmHeaderList::ListView1_MouseUp(int Button, int, double x, double y)
{
    if (Button == 2) {
        PopupMenu(mnuPop);
        return;
    }
    if (Button != 1 || ListView1->ListItems().Count() == 0)
        return;
    QTreeView *view = ListView1->reportView();
    // The point comes in twips relative to the control, while the header needs pixels relative to
    // the viewport.
    const QPoint inView = view->viewport()->mapFrom(ListView1, QPoint(Forms::Twips::toPixelsX(x), Forms::Twips::toPixelsY(y)));
    // The logical number does not depend on the moved sections. A click on the receive mark,
    // second from the left, gives 3, and ToggleMark gets column 4.
    const int logical = view->header()->logicalIndexAt(inView.x());
    Forms::ListItem *row = ListView1->HitTest(x, y);
    if (logical < 0 || !row)
        return;  // right of the last column or below the last row
    ToggleMark(row->Index(), logical + 1);
    ListView1->setSelectedItem(ListView1->SelectedItem());
}

// Shows the subject and sender of the selected row as if they had been written in the given code
// page. Only the row changes; the item keeps its text, so the next fillList shows the old text
// again.
void frmHeaderList::RecodeSelectedItem(Code code)
{
    Forms::ListItem *row = ListView1->SelectedItem();
    if (ListView1->ListItems().Count() == 0 || !row)
        return;
    cQuenta q;
    // Starts from the text kept in the tag, not from the one on screen, so trying several code
    // pages in turn does not recode an already recoded text.
    row->setText(q.Recode(row->Tag().toString(), code, Code::Win));
    row->setSubItems(1, q.Recode(row->SubItemTag(1).toString(), code, Code::Win));
}

// Lays out everything in twips, from the list outwards. With an inner width of 10200 the list is
// 10200 - 1890 - 60 = 8250 wide, the strip starts at 1890 + 8250 - 3465 = 6675, and cmdCancel ends
// at 6675 + 2670 + 795 = 10140, the right edge of the list.
void frmHeaderList::Form_Resize()
{
    const double inner = ScaleWidth(), innerHeight = ScaleHeight();
    // The 700 + 90 kept free below the list hold the buttons, the progress bar and the status
    // strip.
    const double listW = inner - ListView1->Left() - 60, listH = innerHeight - ListView1->Top() - 700 - 90;
    if (listW <= 0 || listH <= 0)
        return;  // too small: everything stays where it was
    ListView1->Move(ListView1->Left(), ListView1->Top(), listW, listH);
    const double statusH = Forms::Twips::fromPixelsY(20);
    const double statusTop = innerHeight - statusH - 30;
    Picture1->Move(Picture1->Left(), statusTop, qMax(0.0, inner - Picture1->Left()), statusH);
    StatusBar1->Move(0, 0, qMax(0.0, Picture1->Width() - 100), statusH);
    StatusBar1->Panels().Item(1)->setWidth(StatusBar1->Width());
    // The button strip (3465 wide) right-aligned under the list; the buttons at their places in it.
    const double stripLeft = ListView1->Left() + listW - 3465, stripTop = ListView1->Top() + listH + 30;
    const struct {
        Forms::CommandButton *button;
        double left, top;
    } strip[] = {{cmdFirst, 0, 60},     {cmdPrev, 240, 60}, {cmdNext, 480, 60}, {cmdLast, 720, 60},
                 {cmdDelUnknown, 1050, 30}, {cmdOK, 1470, 30}, {cmdCancel, 2670, 30}};
    for (const auto &b : strip)
        b.button->Move(stripLeft + b.left, stripTop + b.top);
    // Ends 60 before the buttons but never grows beyond 4755. In the example above it gets 6675 -
    // 1890 - 60 = 4725.
    Progressbar1->Move(Progressbar1->Left(), statusTop - 60 - Progressbar1->Height(),
                       qMax(0.0, qMin(4755.0, stripLeft - Progressbar1->Left() - 60)));
    Picture2->Move(Picture2->Left(), ListView1->Top(), Picture2->Width(), qMax(0.0, innerHeight - ListView1->Top() - 60));
}

// Switches between maximized and normal size on key code 122 without Shift, Ctrl or Alt.
// KeyPreview, set in the constructor, lets the form see the key before the focused control does.
void frmHeaderList::Form_KeyDown(int &KeyCode, int Shift)
{
    if (KeyCode != 122 || Shift != 0)
        return;
    // KeyCode is a reference; 0 tells the caller that the key has been used up.
    KeyCode = 0;
    setWindowStateValue(WindowState() == Forms::vbMaximized ? Forms::vbNormal : Forms::vbMaximized);
}

frmHeaderList::~frmHeaderList()
{
    // An opener's session outlives the window: it reports to nobody any more.
    m_session.setStatusPanel({});
    m_session.setProgress({});
}

// Fills the sender card for a row and decides whether its sender is known. It runs for every row
// that is listed, processed or refilled, not only on a click. The photo look-up comes first, then
// the look-up by address; if both fail, the row is flagged as unknown.
void frmHeaderList::ListView1_ItemClick(Forms::ListItem *row)
{
    if (!row)
        return;
    ScaledPhoto->setBorderStyle(0);
    ScaledPhoto->setPicture({});
    lblNoPhoto->hide();
    lblName->setCaption({});
    lblOrg->setCaption({});
    lblJobTitle->setCaption({});
    LineOrg->hide();
    // The signs of an unknown sender are taken back before the look-up, in the row and in the
    // item. An early return, for example when there is no address book, therefore leaves the
    // sender unflagged.
    row->setToolTipText({});
    row->setForeColor(-1);
    row->setSubItemTag(5, 0);
    m_photoPerson = 0;
    // Rows count from 1, items from 0. The range is checked at each use because the list may hold
    // more rows than the session has items.
    const int index = row->Index() - 1;
    if (index >= 0 && index < m_session.items.size())
        m_session.items[index].unknownSender = false;

    if (!m_book) {
        m_book = std::make_unique<AddressBook>();
        const QString path = m_book->book.GetDatabasename();
        m_book->present = !path.isEmpty() && QFileInfo::exists(WinPath::toNative(path));
    }
    if (!m_book->present)
        return;
    // The text on screen, so after RecodeSelectedItem the address is taken from the recoded
    // sender.
    const QString sender = row->SubItems(1);
    const QString address = PerivoHtml::GetEmail(sender);
    dbPhoto &photo = dbPhoto::instance();
    // As large as the photo box in pixels, so the scaled picture fills it without a second
    // scaling.
    QImage full, scaled(ScaledPhoto->width(), ScaledPhoto->height(), QImage::Format_RGB32);
    // dbPhoto is a shared instance and now points at local images, which end with this call. That
    // is why both branches below set the pointers back to null.
    photo.setPicPhoto(&full);
    photo.setScaledPhoto(&scaled);
    if (photo.FindPhotoByEmail(address, m_book->DataPhoto)) {
        photo.loadCurrent(m_book->DataPhoto);
        if (photo.ScalingPhoto())
            ScaledPhoto->setPicture(Forms::Picture(QPixmap::fromImage(scaled)));
        Dao::Recordset &rs = m_book->DataPhoto.recordset();
        if (!rs.eof()) {
            // The field may carry its table's name or not, so both spellings are tried; a negative
            // index means that the record has no such field.
            const int person = rs.fieldIndex(QStringLiteral("Photo.Personal ID")) >= 0
                                   ? rs.fieldIndex(QStringLiteral("Photo.Personal ID"))
                                   : rs.fieldIndex(QStringLiteral("Personal ID"));
            if (person >= 0)
                m_photoPerson = rs.field(person).Value().toInt();
            if (rs.fieldIndex(QStringLiteral("FullName")) >= 0)
                lblName->setCaption(rs.value(QStringLiteral("FullName")).toString());
            // Found through an employee: the job title and the organisation it belongs to.
            const int jobField = rs.fieldIndex(QStringLiteral("Job ID")) >= 0 ? rs.fieldIndex(QStringLiteral("Job ID"))
                                                                               : rs.fieldIndex(QStringLiteral("Employees.Job ID"));
            if (jobField >= 0) {
                LineOrg->show();
                // Adds the job title and the organisation, which the photo record does not give
                // directly.
                showJob(rs.field(jobField).Value().toInt());
            }
        }
        photo.setPicPhoto(nullptr);
        photo.setScaledPhoto(nullptr);
        return;
    }
    photo.setPicPhoto(nullptr);
    photo.setScaledPhoto(nullptr);
    QString name, org, job;
    int kind = -1;
    AddressBook &b = *m_book;
    // Reached only when no photo was found. It fills the texts and the kind that chooses the
    // labels below; false means that the address is not in the book.
    if (!b.book.FindInfoByStrEmail(address, b.DataResOwners, b.DataPersonal, b.DataOrg, b.DataJobTitle,
                                   b.DataEmployee, &name, &org, &job, nullptr, &kind)) {
        row->setToolTipText(QStringLiteral("Отправитель не найден в Адресной книге"));
        // The same state is kept twice: in the row for its look, and below in the item, from which
        // addRow restores it when the list is rebuilt.
        row->setSubItemTag(5, -1);
        row->setForeColor(255);
        if (index >= 0 && index < m_session.items.size())
            m_session.items[index].unknownSender = true;
        return;
    }
    // The frame with "Нет фото" appears only for a person or an employee; an organisation or a
    // position shows its name alone. Any other kind leaves the card empty.
    switch (kind) {
    case 0:  // a person
        lblName->setCaption(name);
        ScaledPhoto->setBorderStyle(1);
        lblNoPhoto->show();
        break;
    case 1:  // an organisation
    case 2:  // a position
        lblOrg->setCaption(org);
        break;
    case 4:  // an employee
        lblJobTitle->setCaption(job);
        lblOrg->setCaption(org);
        lblName->setCaption(name);
        LineOrg->show();
        ScaledPhoto->setBorderStyle(1);
        lblNoPhoto->show();
        break;
    default:
        break;
    }
}

// Fills the job title and organisation for a job number. It needs m_book to exist, and it leaves
// both labels empty if the job is not found.
void frmHeaderList::showJob(qint32 job)
{
    AddressBook &b = *m_book;
    try {
        Dao::DataControl &jobs = b.DataJobTitle;
        jobs.setDatabaseName(b.book.GetDatabasename());
        jobs.setConnect(QStringLiteral("Access"));
        // The number is an integer and needs no quoting in the query.
        jobs.setRecordSource(QStringLiteral("Select JobTitles.JobTitle, JobTitles.[Organization ID] from JobTitles where [Job ID]=")
                             + QString::number(job) + u';');
        jobs.Refresh();
        Dao::Recordset &rs = jobs.recordset();
        if (!rs.isValid() || !rs.isOpen() || rs.eof())
            return;
        lblJobTitle->setCaption(rs.value(QStringLiteral("JobTitle")).toString());
        QString org;
        // The job holds only the id from which the book finds its organisation; if that fails, the
        // title stands alone.
        if (b.book.FindOrgBySubDiv(b.DataOrg, rs.value(QStringLiteral("Organization ID")).toInt(), &org))
            lblOrg->setCaption(org);
    } catch (const Vb::VbError &) {
        // The card stays as far as it got.
    }
}

void frmHeaderList::Form_Load()
{
    // In a visual style the list, the paging buttons and the status bar are drawn themed, and
    // the "Error" picture is the shell's icon 16; any failure leaves the standard look.
    if (!MakeGlimra::themeActive())
        return;
    MakeGlimra &g = MakeGlimra::instance();
    // Each step is tried on its own, so a failure in one still lets the others take effect.
    const auto attempt = [](const std::function<void()> &f) {
        try {
            f();
        } catch (const Vb::VbError &) {
        }
    };
    attempt([&] { g.MakeXPListview(ListView1); });
    for (Forms::CommandButton *b : {cmdPrev, cmdNext, cmdFirst, cmdLast})
        attempt([&] { g.MakeXPButton(b); });
    attempt([&] { g.MakeXPStatusBar(StatusBar1); });
    attempt([&] {
        QImage icon;
        if (!cQuenta::instance().Get32bitIcon(16, IconSize::Icon16, icon) || icon.isNull())
            return;
        // The list lets go of the image list while a picture is exchanged, and attachImages
        // connects it again afterwards.
        ListView1->setSmallIcons(nullptr);
        ListView1->setIcons(nullptr);
        ListView1->setColumnHeaderIcons(nullptr);
        const int at = ImageList1->IndexOf(kError);
        ImageList1->Remove(at);
        // Put back at the same place under the same key, so the check marks keep their positions
        // and setStatusPicture still finds "Error".
        ImageList1->Add(at, kError, Forms::Picture(QPixmap::fromImage(icon)));
        attachImages();
    });
}

// One image list serves all three roles. It is called at the start and again after Form_Load has
// exchanged the error picture.
void frmHeaderList::attachImages()
{
    ListView1->setSmallIcons(ImageList1);
    ListView1->setIcons(ImageList1);
    ListView1->setColumnHeaderIcons(ImageList1);
}

void frmHeaderList::setStatusPicture(bool error)
{
    statusError = error;
    StatusBar1->Panels().Item(1)->setPicture(error ? ImageList1->Item(kError)->Picture() : Forms::Picture());
}

// Each activation clears the error picture; the rest runs only once in the life of the window.
void frmHeaderList::Form_Activate()
{
    setStatusPicture(false);
    if (isActivated)
        return;
    // Set before Start, so another activation while the headers are being read does not start the
    // session a second time.
    isActivated = true;
    setCaption(QStringLiteral("Список писем в ящике ") + m_session.strBoxName);
    for (auto *b : {cmdOK, cmdPrev, cmdNext, cmdFirst, cmdLast})
        b->setEnabled(false);
    // After a failed start the buttons stay disabled and only cmdCancel can be used.
    if (!m_session.Start())
        return;
    refreshRows();
    // With 1000 letters on the server and a page of 50 the paging buttons appear; with a page of
    // 1000 they stay hidden.
    const bool paging = m_session.MsgListCount < m_session.ServerMsgCount;
    for (auto *b : {cmdFirst, cmdPrev, cmdNext, cmdLast})
        b->setVisible(paging);
    setButtons();
}

// Brings the buttons back after a start, an execute or a change of page. An empty mailbox keeps
// them off.
void frmHeaderList::setButtons()
{
    const bool any = m_session.ServerMsgCount > 0;
    for (auto *b : {cmdOK, cmdPrev, cmdNext, cmdFirst, cmdLast})
        b->setEnabled(any);
    // From here on the button offers to skip; its Click handler puts "Отмена" back before it
    // unloads.
    cmdCancel->setCaption(QStringLiteral("Пропуск"));
}

// Appends one item as a row. The tags keep the subject and sender as they came, which
// RecodeSelectedItem needs as its source.
Forms::ListItem *frmHeaderList::addRow(const Pop3Item &it)
{
    Forms::ListItem *row = ListView1->ListItems().Add(0, {}, it.subject);
    row->setTag(it.subject);
    row->setSubItems(1, it.from);
    row->setSubItemTag(1, it.from);
    // A size the server did not give leaves the cell empty instead of showing 0.
    row->setSubItems(2, it.sizeKnown ? QLocale().toString(it.size) : QString());
    row->setSubItemReportIcon(3, it.receive ? kCheck : kUnCheck);
    row->setSubItemReportIcon(4, it.remove ? kCheck : kUnCheck);
    row->setSubItems(5, QString::number(it.n));
    row->setSubItemTag(5, it.unknownSender ? -1 : 0);
    row->setSubItems(6, it.date);
    if (it.unknownSender)
        row->setForeColor(255);
    return row;
}

void frmHeaderList::refreshRows()
{
    // Equal counts are taken to mean that rows and items still match; then only sizes and marks
    // are rewritten and no sender is looked up again. Otherwise the list is built anew.
    if (ListView1->ListItems().Count() != m_session.items.size()) {
        fillList();
        return;
    }
    for (int i = 1; i <= ListView1->ListItems().Count(); ++i) {
        const Pop3Item &it = m_session.items.at(i - 1);
        Forms::ListItem *row = ListView1->ListItems().Item(i);
        row->setSubItems(2, it.sizeKnown ? QLocale().toString(it.size) : QString());
        row->setSubItemReportIcon(3, it.receive ? kCheck : kUnCheck);
        row->setSubItemReportIcon(4, it.remove ? kCheck : kUnCheck);
    }
    Lvwscroll::instance().SetMaxColWidth(ListView1);
}

// Builds all rows first and then runs the card look-up for each, so the card ends up showing the
// last row. The name in context goes to guarded as the place of the call.
void frmHeaderList::fillList(const char *context)
{
    ListView1->ListItems().Clear();
    for (const Pop3Item &it : m_session.items)
        addRow(it);
    // Every row's card: the address book's place and layout are read once for the whole list.
    const Lomdex::LookupBatch batch;
    // Like the batch above, it works for as long as it is in scope, so both must stay alive
    // through the loop.
    const QuentaSettings::ReadOnce settings;
    for (int i = 1; i <= ListView1->ListItems().Count(); ++i)
        Pop3Session::guarded(context, [&] { ListView1_ItemClick(ListView1->ListItems().Item(i)); });
    // The subjects' column as wide as its widest text.
    Lvwscroll::instance().SetMaxColWidth(ListView1);
}

// The way back from addRow: it copies the icons of sub-items 3 and 4 into the items. Stopping at
// the shorter of the two lists covers rows and items that differ in number.
void frmHeaderList::readMarks()
{
    for (int i = 1; i <= ListView1->ListItems().Count() && i <= m_session.items.size(); ++i) {
        Forms::ListItem *row = ListView1->ListItems().Item(i);
        m_session.items[i - 1].receive = row->SubItemReportIcon(3) == kCheck;
        m_session.items[i - 1].remove = row->SubItemReportIcon(4) == kCheck;
    }
}

// Row and column count from 1; only column 4, receive, and column 5, delete, can be turned over.
// The change stays in the icon until readMarks takes it into the session.
void frmHeaderList::ToggleMark(int row, int column)
{
    if (row < 1 || row > ListView1->ListItems().Count() || (column != 4 && column != 5))
        return;
    Forms::ListItem *item = ListView1->ListItems().Item(row);
    const int sub = column - 1;
    // Any icon other than "Check" becomes "Check", so a cell without a mark is ticked by the first
    // click.
    item->setSubItemReportIcon(sub, item->SubItemReportIcon(sub) == kCheck ? kUnCheck : kCheck);
}
