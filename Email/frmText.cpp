/*
 * Shows one letter: its header, the sender's photo, tabs for text, HTML, parts, projects and
 * packs, and the recipients' photos. Data1 belongs to the main window and must be set before the
 * view shows a letter. Data1_Reposition starts each change of letter: it fills the header and
 * text, then calls reloadParts, showSender and showRecipients. The HTML page is built later, when
 * its tab is opened and the check of the part allows it; HTMLUpdate records that this is done.
 * Rows of DataAttach are opened by attachRows and closed by releaseAttach around each use.
 */
#include "Email/frmText.h"

#include "Perivo/AntivirusLogic.h"
#include "Perivo/LetterAttachments.h"
#include "Perivo/windows/PartListMenu.h"
#include "Email/LetterView.h"
#include "Perivo/LetterCodePages.h"
#include "Perivo/windows/CodePageMenus.h"
#include "Email/MDIForm1.h"
#include "Email/frmList.h"
#include "Glimra/MakeGlimra.h"
#include "Mirvane/Mirvane.h"
#include "Perivo/windows/LetterProjects.h"
#include "Perivo/windows/PerivoWindows.h"
#include "Perivo/Perivo.h"
#include "Perivo/formats/DateTime.h"
#include "Perivo/formats/MailSettings.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/DataBar.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Html/HtmlView.h"
#include "Platform/Jet/DataControl.h"
#include "Lomdex/cAddressbook.h"
#include "Lomdex/dbPhoto.h"
#include "Platform/Process/Process.h"
#include "Quenta/IconExtract.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTabBar>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QTimer>

#include <cmath>
#include <functional>

namespace Email {

namespace {

namespace CodePageMenus = PerivoWindows::CodePageMenus;

// The order is fixed: the code below addresses the tabs by number, 0 for the text, 1 for HTML, 2
// for the parts, 3 for the projects and 4 for the packs.
const char *const kTabCaptions[] = {"Текст", "HTML", "Files", "Проекты", "Пачки"};

// A 32-pixel picture from the icon theme, or a drawn page with the key's first letters.
Forms::Picture partPicture(const char *names, const QString &label)
{
    if (const QImage img = IconExtract::firstThemeIcon(QString::fromLatin1(names), 32); !img.isNull())
        return Forms::Picture(QPixmap::fromImage(img));
    QPixmap pm(32, 32);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(4, 1, 23, 29);
    // Four letters of the key are drawn on the page, so "application" becomes "appl".
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, label.left(4));
    return Forms::Picture(pm);
}

} // namespace

frmText::frmText(MDIForm1 &main, QWidget *parent) : Forms::Form(QStringLiteral("frmText")), m_main(main)
{
    // A child of the main window's client area, as the tree and the list are.
    setParent(parent);
    setKeyPreview(true);
    DataAttach = std::make_unique<Dao::DataControl>();
    // The controls come first: the antivirus icon and the menus both work on ImageList1, which
    // buildControls creates.
    buildControls();
    useAntivirusIcon(*ImageList1);
    buildMenus();
    // Counts the seven designed icons before any letter adds its own. reloadParts trims the list
    // back to this number, so taking it later would keep one letter's file icons for good.
    pdAttIconsCount = ImageList2->Count();
    SSTab1_Click(0);
    connect(this, &Forms::Form::Load, this, [this] {
        // The bar is tied to Data1 at load and not in the constructor, where Data1 is still null.
        Data1Bar->setDataControl(Data1);
        applyLook();
    });
    // The part list's container is released from the list drawing, registered or not.
    connect(this, &Forms::Form::QueryUnload, this, [this](int &, int) { Mirvane().UnSubClassContainer(ListView1->parentWidget()); });
}

void frmText::applyLook()
{
    if (!MakeGlimra::themeActive())
        return;
    MakeGlimra &g = MakeGlimra::instance();
    g.MakeXPSStab(SSTab1);
    g.MakeXPButton(cmdDel[1]);
    g.MakeXPData(Data1Bar, Picture1);
    g.MakeXPListview(lvwTo);
    g.MakeXPListview(ListView1);
    // This registration for the list drawing has its counterpart in the QueryUnload handler of the
    // constructor, which releases the list's container.
    Mirvane().AddListview(ListView1);
    g.MakeXPListview(Projects->LvwPrj);
    g.MakeXPListview(Projects->LvwPacks);
    g.MakeXPToolbar(Projects->tbPacks);
}

// Defined here, where Dao::DataControl is a complete type, as deleting the objects held by
// DataAttach and DataPhoto requires.
frmText::~frmText() = default;

// The folder reloadParts writes a letter's parts to and from which they are opened or handed to
// the antivirus program. It is the native form of the path, ready for QDir and QFileInfo.
QString frmText::scratchFolder() const
{
    return WinPath::toNative(m_main.perivo().MailFilesFolder());
}

void frmText::buildControls()
{
    buildHeader();
    buildSenderCard();
    buildTabs();
    buildRecipients();
    buildBottomStrip();
    buildRemoteButton();
    // Wiring comes last: Form_Resize uses the tabs, the recipients' list, the bottom strip, the
    // picture button and Projects, and would meet null pointers if a resize arrived while they
    // were being built.
    wireControls();
}

// The letter's sender, recipients and subject at the top.
void frmText::buildHeader()
{
    Label1 = AddControl<Forms::Label>(QStringLiteral("Label1"));
    Label3 = AddControl<Forms::Label>(QStringLiteral("Label3"));
    Label2 = AddControl<Forms::Label>(QStringLiteral("Label2"));
    const struct { Forms::Label *label; const char *caption; int top; } captions[] = {
        {Label1, "От:", 60}, {Label3, "Кому:", 300}, {Label2, "Тема:", 540}};
    for (const auto &c : captions) {
        QFont f = c.label->font();
        f.setBold(true);
        c.label->setFont(f);
        c.label->setText(QString::fromUtf8(c.caption));
        c.label->Move(60, c.top, 700, 240);
    }
    lblFrom = AddControl<Forms::Label>(QStringLiteral("lblFrom"));
    lblTo = AddControl<Forms::Label>(QStringLiteral("lblTo"));
    lblSubject = AddControl<Forms::Label>(QStringLiteral("lblSubject"));
    lblFrom->Move(780, 60, 9000, 240);
    lblTo->Move(780, 300, 9000, 240);
    lblSubject->Move(780, 540, 9000, 240);
    // Header text comes from the letter. As plain text, an address in angle brackets is shown as
    // written and markup in a subject has no effect; automatic detection could treat either as
    // rich text.
    for (Forms::Label *l : {lblFrom, lblTo, lblSubject})
        l->setTextFormat(Qt::PlainText);
}

// The sender's photo and name left of the tabs.
void frmText::buildSenderCard()
{
    ScaledPhoto = AddControl<Forms::PictureBox>(QStringLiteral("ScaledPhoto"));
    ScaledPhoto->Move(60, 780, 1845, 2505);
    // The Tag holds the number of the person shown, as text; "0" means nobody, and a double click
    // then does nothing.
    ScaledPhoto->setTag(QStringLiteral("0"));
    lblSender = AddControl<Forms::Label>(QStringLiteral("lblSender"));
    lblSender->Move(60, 3300, 1845, 480);
    lblSender->setAlignment(2);  // centred
    lblSender->setWordWrap(true);
}

// The tabs: the text, the HTML view, the parts, the projects and the packs.
void frmText::buildTabs()
{
    SSTab1 = AddControl<Forms::SSTab>(QStringLiteral("SSTab1"));
    SSTab1->setTabs(5);
    SSTab1->setTabPosition(QTabWidget::South);
    for (int i = 0; i < 5; ++i) {
        SSTab1->setTabCaption(i, QString::fromUtf8(kTabCaptions[i]));
        m_pages[i] = SSTab1->page(i);
    }
    SSTab1->Move(1980, 780, 9000, 4000);

    Text1 = new QPlainTextEdit(m_pages[0]);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DHTMLEdit1 = new Html::HtmlView(m_pages[1]);
    DHTMLEdit1->setObjectName(QStringLiteral("DHTMLEdit1"));
    // The view starts hidden, and showPage never shows it. SSTab1_Click does so once the HTML part
    // has passed its check.
    DHTMLEdit1->hide();
    ImageList2 = new Forms::ImageList(QStringLiteral("ImageList2"), this);
    ImageList2->setImageWidth(32);
    ImageList2->setImageHeight(32);
    const struct { const char *key, *names; } designed[] = {
        {"bmp", "image-bmp image-x-generic"}, {"html", "text-html"}, {"gif", "image-gif image-x-generic"},
        {"jpeg", "image-jpeg image-x-generic"}, {"plain", "text-plain text-x-generic"},
        {"application", "application-x-executable application-octet-stream"}, {"other", "unknown text-x-generic"}};
    for (const auto &d : designed)
        ImageList2->Add(QString::fromLatin1(d.key), partPicture(d.names, QString::fromLatin1(d.key)));
    ListView1 = new Forms::ListView(m_pages[2], QStringLiteral("ListView1"));
    ListView1->setIcons(ImageList2);
    ListView1->setSmallIcons(ImageList2);
    ListView1->setView(Forms::ListView::lvwIcon);
    // The text, the HTML view and the part list fill their tab pages at any size.
    for (auto [page, content] : {std::pair<QWidget *, QWidget *>{m_pages[0], Text1}, {m_pages[1], DHTMLEdit1},
                                 {m_pages[2], ListView1}}) {
        auto *fill = new QVBoxLayout(page);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(content);
    }
    // Saving to a folder, deleting and virus checking work on all selected items, while the other
    // commands use the current one from SelectedItem.
    ListView1->setMultiSelect(true);

    // Tabs 3 and 4 belong to the letter's projects and packs.
    Projects = new PerivoWindows::LetterProjects(m_main.perivo(), m_pages[3], m_pages[4], this);
    // "Add" starts from the project the main window filters by.
    Projects->setProjectSource([this] { return m_main.txtPrj ? m_main.txtPrj->Text() : QString(); },
                               [this] { return m_main.IsInsArc(); });
}

// The recipients' photos, shown for the letters of the outgoing folders.
void frmText::buildRecipients()
{
    imlPhoto = new Forms::ImageList(QStringLiteral("imlPhoto"), this);
    imlPhoto->setImageWidth(48);
    imlPhoto->setImageHeight(64);
    {
        // The grey head and shoulders for a recipient without a photo. It has to be the first
        // picture, because showRecipients empties the list down to one entry. Qt counts arc angles
        // in sixteenths of a degree, so 180 * 16 is a half circle.
        QPixmap none(48, 64);
        none.fill(QColor(0xE8, 0xE8, 0xE8));
        QPainter painter(&none);
        painter.setPen(QColor(0x90, 0x90, 0x90));
        painter.drawEllipse(14, 8, 20, 24);
        painter.drawArc(6, 34, 36, 40, 0, 180 * 16);
        imlPhoto->Add(QStringLiteral("NoPhoto"), Forms::Picture(none));
    }
    lvwTo = new Forms::ListView(client(), QStringLiteral("lvwTo"));
    lvwTo->setIcons(imlPhoto);
    lvwTo->setSmallIcons(imlPhoto);
    lvwTo->setView(Forms::ListView::lvwIcon);
    lvwTo->hide();
    connect(lvwTo, &Forms::ListView::DblClick, this, [this] {
        Forms::ListItem *item = lvwTo->SelectedItem();
        // Recipients that were not found in the address book carry no Tag, which reads as 0, so a
        // double click on them opens nothing.
        if (lvwTo->ListItems().Count() == 0 || !item || item->Tag().toInt() <= 0)
            return;
        cAddressbook book;
        book.setAppPath(m_main.perivo().AppPath());
        setCursor(Qt::WaitCursor);
        book.ShowPersProp(item->Tag().toInt());
        unsetCursor();
    });
}

// The command pictures, and the strip under the tabs.
void frmText::buildBottomStrip()
{
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    const struct { const char *key, *names; } pictures[] = {
        {"DelRecycleBin", "user-trash"}, {"Restore", "edit-undo"}, {"Del", "edit-delete"},
        {"Save", "document-save"}, {"AVP", "security-high dialog-password"}, {"CP", "preferences-desktop-locale"}};
    for (const auto &p : pictures)
        ImageList1->Add(QString::fromLatin1(p.key), themePicture(p.names, QString::fromLatin1(p.key)));

    // The bottom strip: the navigator of Data1 and the delete buttons.
    Picture1 = AddControl<Forms::PictureBox>(QStringLiteral("Picture1"));
    Data1Bar = new Forms::DataBar(Picture1, QStringLiteral("Data1"));
    Data1Bar->setCaptionAlignment(Qt::AlignHCenter);
    Data1Bar->Move(0, 0, 4 * 285 + 900, 255);
    connect(Data1Bar, &Forms::DataBar::Click, this, [this] { Data1_Reposition(); });
    // Running left edge of the strip, in twips: the bar takes 2040, so the buttons stand at 2100,
    // 2445 and 2790, and after three steps of 345 left is 3075. The date starts at 3195 and ends
    // at 5395, which becomes the strip's width.
    double left = 4 * 285 + 900;
    const struct { const char *tip; const char *face; } del[] = {
        {"Удалить Сообщение в Корзину", nullptr}, {"Удалить Cообщение", "X"},
        {"Исключить Сообщение из Пачки", "\xE2\x87\xA6"}};
    // Slot 0 of cmdDel is not filled. The number i goes to cmdDel_Click and on into the delete
    // request, so it decides what a button does: 1 moves to the bin or restores, 2 deletes, 3
    // takes out of the pack.
    for (int i = 1; i <= 3; ++i) {
        cmdDel[i] = new Forms::CommandButton(Picture1, QStringLiteral("cmdDel"), i);
        cmdDel[i]->setToolTipText(QString::fromUtf8(del[i - 1].tip));
        if (del[i - 1].face) {
            QFont f = cmdDel[i]->font();
            f.setBold(true);
            cmdDel[i]->setFont(f);
            cmdDel[i]->setText(QString::fromUtf8(del[i - 1].face));
        } else {
            cmdDel[i]->setIcon(ImageList1->Item(QStringLiteral("DelRecycleBin"))->Picture().icon());
        }
        cmdDel[i]->Move(left + 60, 0, 285, 255);
        left += 345;
        connect(cmdDel[i], &QPushButton::clicked, this, [this, i] { cmdDel_Click(i); });
    }
    lblDataSent = new Forms::Label(Picture1, QStringLiteral("lblDataSent"));
    lblDataSent->setToolTipText(QStringLiteral("Дата отправки"));
    lblDataSent->Move(left + 120, 0, 2200, 255);
    left += 2320;
    Picture1->Move(0, 0, left, 270);
}

// Shown when the HTML view refused the letter's remote pictures.
void frmText::buildRemoteButton()
{
    cmdRemote = AddControl<Forms::CommandButton>(QStringLiteral("cmdRemote"));
    cmdRemote->setText(QStringLiteral("Показать картинки"));
    cmdRemote->setToolTipText(QStringLiteral("Загрузить картинки письма из Интернета"));
    cmdRemote->hide();
    connect(cmdRemote, &QPushButton::clicked, this, [this] {
        // The permission is asked for once per letter: the button goes away here, and reloadParts
        // hides it again when the next letter is loaded.
        cmdRemote->hide();
        DHTMLEdit1->allowRemoteImages(true);
    });
}

// The controls' events.
void frmText::wireControls()
{
    Data1 = nullptr;  // the main window gives the view its data control
    // m_switching is set while SSTab1_Click itself moves back to the text tab; without this test
    // that move would start the handler a second time from inside itself.
    connect(SSTab1, &Forms::SSTab::Click, this, [this](int previous) {
        if (!m_switching)
            SSTab1_Click(previous);
    });
    connect(ListView1, &Forms::ListView::DblClick, this, [this] { ListView1_DblClick(); });
    connect(ListView1, &Forms::ListView::KeyDown, this, [this](int &code, int shift) {
        // 13 is Enter, taken without Shift, Ctrl or Alt.
        if (code == 13 && shift == 0)
            ListView1_DblClick();
    });
    connect(ListView1, &Forms::ListView::KeyUp, this, [this](int &code, int) {
        // 122 is F11. The list, the HTML view and the form each have this test; zeroing the code
        // marks the key as used so that the window is not toggled twice.
        if (code == 122) {
            code = 0;
            m_main.MaximizeForm();
        }
    });
    connect(ListView1, &Forms::ListView::MouseUp, this,
            [this](int b, int s, double x, double y) { ListView1_MouseUp(b, s, x, y); });
    connect(DHTMLEdit1, &Html::HtmlView::onclick, this, [this](const Html::ViewEvent &e) { DHTMLEdit1_onclick(e); });
    connect(DHTMLEdit1, &Html::HtmlView::mouseMove, this, [this](const Html::ViewEvent &e) { DHTMLEdit1_onmousemove(e); });
    connect(DHTMLEdit1, &Html::HtmlView::contextMenuRequested, this,
            [this](const QPoint &p) { DHTMLEdit1_oncontextmenu(p.x(), p.y()); });
    connect(DHTMLEdit1, &Html::HtmlView::keyDown, this, [this](int &c, int s) { DHTMLEdit1_onkeydown(c, s); });
    connect(DHTMLEdit1, &Html::HtmlView::keyUp, this, [this](int &c, int s) { DHTMLEdit1_onkeyup(c, s); });
    connect(DHTMLEdit1, &Html::HtmlView::documentComplete, this, [this] { DHTMLEdit1_DocumentComplete(); });
    // The button takes its place from Form_Resize, so the layout runs again as soon as it is
    // shown.
    connect(DHTMLEdit1, &Html::HtmlView::remoteContentRefused, this, [this] { cmdRemote->show(); Form_Resize(); });
    Text1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Text1, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // SSTab1_MouseUp expects twips measured from the tab control, whereas Qt gives pixels
        // measured from the text box, hence the mapping and the conversion.
        const QPoint q = Text1->mapTo(SSTab1, p);
        SSTab1_MouseUp(Forms::vbRightButton, 0, Forms::Twips::fromPixelsX(q.x()), Forms::Twips::fromPixelsY(q.y()));
    });
    connect(this, &Forms::Form::Resize, this, [this] { Form_Resize(); });
    connect(ScaledPhoto, &Forms::PictureBox::DblClick, this, [this] { ScaledPhoto_DblClick(); });
    connect(this, &Forms::Form::KeyUp, this, [this](int &code, int) {
        if (code == 122) {
            code = 0;
            m_main.MaximizeForm();
        }
    });
}

void frmText::buildMenus()
{
    // Image lists count from 1 and the menus take pictures counted from 0, hence the minus one.
    auto picture = [this](const char *key) { return ImageList1->IndexOf(QString::fromLatin1(key)) - 1; };
    mnPopAtt = PerivoWindows::createPartMenu(this, ListView1, ImageList1);
    connect(mnPopAtt, &Forms::PopupMenu::Click, this, [this](int n) { mnPopAtt_Click(n); });

    mnPopHTML = CodePageMenus::create(this, SSTab1, {ImageList1, picture("CP"), true, true});
    mnPopText = CodePageMenus::create(this, SSTab1, {ImageList1, picture("CP"), false, true});
    connect(mnPopHTML, &Forms::PopupMenu::Click, this, [this](int n) { mnPopHTML_Click(n); });
    connect(mnPopText, &Forms::PopupMenu::Click, this, [this](int n) { mnPopText_Click(n); });
}

// --- show sequence ------------------------------------------------------------------------------

void frmText::Data1_Reposition()
{
    Perivo &p = m_main.perivo();
    // The state of the previous letter is dropped first, even when there is no data control yet:
    // no person behind the photo, and "win" as the one checked text code page. The checks are
    // cleared before the new one is set, or two would stay on.
    ScaledPhoto->setTag(QStringLiteral("0"));
    ClearTextCPChecks();
    mnPopText->setChecked(mnPopText->IndexForKey(QStringLiteral("win")), true);
    if (!Data1)
        return;
    Dao::Recordset &rs = Data1->recordset();
    // True when the recordset stands on a real record. An empty or closed set, or a position
    // before the first or after the last record, shows an empty view instead.
    const bool current = rs.isValid() && rs.isOpen() && !rs.eof() && !rs.bof();
    // An error in any of these steps skips the remaining ones and is reported below; it does not
    // reach the caller.
    try {
        // AbsolutePosition counts from 0, so the first letter is shown as 1, and 0 means that
        // there is no letter.
        Data1Bar->setCaption(QString::number(current ? rs.AbsolutePosition() + 1 : 0));
        qint32 key = 0;
        if (current) {
            key = p.NullConvLng(rs.value(QStringLiteral("key")));
            lblFrom->setText(p.NullConvStr(rs.value(QStringLiteral("From"))));
            lblTo->setText(p.NullConvStr(rs.value(QStringLiteral("To"))));
            lblSubject->setText(p.NullConvStr(rs.value(QStringLiteral("Subject"))));
            // The date is stored in GMT and shown in local time; a letter without one gets an
            // empty label.
            const QVariant wrote = rs.value(QStringLiteral("DateWrote"));
            lblDataSent->setText(wrote.isValid() && !wrote.isNull()
                                     ? Vb::FormatDate(DateTime::GMTtoLocalTZ(wrote.toDateTime()), QStringLiteral("General Date"))
                                     : QString());
            Text1->setPlainText(p.NullConvStr(rs.value(QStringLiteral("Message"))));
        } else {
            lblFrom->clear();
            lblTo->clear();
            lblSubject->clear();
            lblDataSent->clear();
            Text1->clear();
        }
        // Key 0 stands for no letter. The labels must be filled by now, since showSender takes the
        // address from lblFrom.
        Projects->showLetter(key);
        reloadParts();
        showSender();
        showRecipients();
        // In the recycle bin the first button restores instead of deleting. cmdDel_Click derives
        // the same state from the tree when it builds the request, so picture and action agree.
        const bool recycle = folderImage() == u"RecycleBin";
        cmdDel[1]->setIcon(ImageList1->Item(recycle ? QStringLiteral("Restore") : QStringLiteral("DelRecycleBin"))
                               ->Picture()
                               .icon());
        cmdDel[1]->setToolTipText(recycle ? QStringLiteral("Восстановить Сообщение")
                                          : QStringLiteral("Удалить Сообщение в Корзину"));
    } catch (const Vb::VbError &e) {
        p.msgError(e, QStringLiteral("frmTextData1_Peposition"));
    }
}

// Reads the letter's attachment rows, writes the parts to the scratch folder and lists them, then
// chooses the tab to open. Items and m_parts.items keep the same order, so list item i is
// m_parts.items[i - 1]. The Tag of an item is its row in the attachment recordset, counted from 0,
// whereas htmlMarker counts from 1 and uses 0 for no HTML part.
void frmText::reloadParts()
{
    Perivo &p = m_main.perivo();
    // The HTML page still holds the previous letter; clearing the flag makes SSTab1_Click build it
    // anew.
    HTMLUpdate = false;
    ListView1->ListItems().Clear();
    Dao::Recordset &rs = Data1->recordset();
    const bool current = rs.isValid() && rs.isOpen() && !rs.eof() && !rs.bof();
    const qint32 key = current ? p.NullConvLng(rs.value(QStringLiteral("key"))) : 0;
    DataAttach->setDatabaseName(p.GetDatabaseName());
    DataAttach->setRecordSource(p.GetAttachRecordSource(key));
    DataAttach->Refresh();
    SSTab1->setTabVisible(1, false);
    htmlMarker = QStringLiteral("0");
    // File type icons added for the previous letter are removed from the end, which leaves the
    // designed ones in their places.
    while (ImageList2->Count() > pdAttIconsCount)
        ImageList2->Remove(ImageList2->Count());
    const QString folder = scratchFolder();
    // The callback answers whether an icon exists for a file extension, and adds it to ImageList2
    // on first use. The path is made up, as the extension alone matters for the type icon. On
    // false, reload has to settle on another icon key.
    m_parts = LetterParts::reload(attachRows(), folder, [this](const QString &ext) {
        if (ImageList2->Exists(ext))
            return true;
        const QImage icon = IconExtract::fileTypeIcon(QStringLiteral("C:\\x.") + ext, 32, false);
        if (icon.isNull())
            return false;
        ImageList2->Add(ext, Forms::Picture(QPixmap::fromImage(icon)));
        return true;
    });
    // The rows have been read into m_parts by now, so the database can be closed before the list
    // is filled.
    releaseAttach();
    for (const LetterParts::Part &part : m_parts.items) {
        Forms::ListItem *item = ListView1->ListItems().Add(0, {}, part.display, part.iconKey, part.iconKey);
        item->setBold(part.bold);
        item->setTag(part.row);
    }
    // When a part could not be written, the parts read so far stay listed, the HTML tab stays
    // hidden and the HTML view is not pointed at the folder.
    if (!m_parts.complete) {
        p.msgError(75, QStringLiteral("Не удалось записать файл ") + m_parts.error, QStringLiteral("frmList.ReloadMsg"));
        return;
    }
    // The HTML view serves this letter's parts, by their names and Content-IDs, and no other file
    // of the shared folder.
    QHash<QString, QString> ids;
    QStringList names;
    for (const LetterParts::Part &part : m_parts.items) {
        names << part.fileName;
        // Parts without a Content-ID are left out, as they would all share one empty key; they can
        // still be reached by file name.
        if (!part.contentId.isEmpty())
            ids.insert(part.contentId, part.fileName);
    }
    DHTMLEdit1->setPartFolder(folder, names);
    DHTMLEdit1->setContentIds(ids);
    cmdRemote->hide();
    if (m_parts.htmlMarker > 0) {
        htmlMarker = QString::number(m_parts.htmlMarker);
        SSTab1->setTabVisible(1, true);
    }
    // The view opens on the HTML page just when the part's check says Show. With Ask or Refuse it
    // opens on the text, so the question or warning waits until the user chooses the HTML tab.
    const bool clean = m_parts.htmlMarker > 0 && LetterParts::htmlCheck(m_parts.htmlAvp) == LetterParts::HtmlCheck::Show;
    const int tab = clean ? 1 : 0;
    // Choosing the tab that is already open raises no Click, so the handler is called directly.
    // Going from one plain letter to the next, for example, stays on tab 0 and would otherwise not
    // refresh the page.
    if (SSTab1->Tab() == tab)
        SSTab1_Click(tab);
    else
        SSTab1->setTab(tab);
    Form_Resize();
}

// Looks an address up in the address book's photos and scales the photo to box. True means that
// the person was found, not that there is a picture: picture is then null if scaling failed, while
// name and number may still be set. False leaves fullName and person as the caller had them.
bool frmText::findPhoto(const QString &address, QSize box, QImage &picture, QString &fullName, qint32 &person)
{
    cAddressbook book;
    book.setAppPath(m_main.perivo().AppPath());
    const QString path = book.GetDatabasename();
    // Without an address, or without an address book on disk, there is nothing to search, and no
    // database is opened.
    if (address.isEmpty() || path.isEmpty() || !QFileInfo::exists(WinPath::toNative(path)))
        return false;
    if (!DataPhoto)
        DataPhoto = std::make_unique<Dao::DataControl>();
    dbPhoto &photo = dbPhoto::instance();
    photo.setAppPath(m_main.perivo().AppPath());
    if (!photo.FindPhotoByEmail(address, *DataPhoto)) {
        DataPhoto->close();
        return false;
    }
    QImage full;
    // The target has its final size and the window's colour before scaling, so what the photo does
    // not cover blends in with the view.
    picture = QImage(box, QImage::Format_RGB32);
    picture.fill(ScaledPhoto->palette().window().color());
    photo.setPicPhoto(&full);
    photo.setScaledPhoto(&picture);
    photo.loadCurrent(*DataPhoto);
    // A null picture tells the caller to show the person without a photo.
    if (!photo.ScalingPhoto())
        picture = QImage();
    // dbPhoto is a shared instance and has been given the addresses of a local image and of the
    // caller's; both are taken back before they go out of scope.
    photo.setPicPhoto(nullptr);
    photo.setScaledPhoto(nullptr);
    person = 0;
    fullName.clear();
    Dao::Recordset &rs = DataPhoto->recordset();
    if (rs.isValid() && rs.isOpen() && !rs.eof()) {
        // The query may return the column under its table-qualified name or the plain one, so both
        // are tried, and person stays 0 if neither is there.
        const int f = rs.fieldIndex(QStringLiteral("Photo.Personal ID")) >= 0 ? rs.fieldIndex(QStringLiteral("Photo.Personal ID"))
                                                                              : rs.fieldIndex(QStringLiteral("Personal ID"));
        if (f >= 0)
            person = rs.field(f).Value().toInt();
        if (rs.fieldIndex(QStringLiteral("FullName")) >= 0)
            fullName = rs.value(QStringLiteral("FullName")).toString();
    }
    DataPhoto->close();
    return true;
}

void frmText::showSender()
{
    // Everything is cleared before the search, so an unknown sender does not keep the previous
    // letter's photo, name or person number.
    ScaledPhoto->setPicture({});
    ScaledPhoto->setTag(QStringLiteral("0"));
    lblSender->clear();
    QImage picture;
    QString name;
    qint32 person = 0;
    if (!findPhoto(m_main.perivo().GetEmail(lblFrom->text()), ScaledPhoto->size(), picture, name, person))
        return;
    if (!picture.isNull())
        ScaledPhoto->setPicture(Forms::Picture(QPixmap::fromImage(picture)));
    lblSender->setText(name);
    ScaledPhoto->setTag(QString::number(person));
}

// The selected tree node's image key serves as the folder's identity. With nothing selected the
// result is empty and matches none of the folders it is compared with.
QString frmText::folderImage() const
{
    Forms::Node *n = m_main.TreeView1 ? m_main.TreeView1->SelectedItem() : nullptr;
    return n ? n->Image() : QString();
}

void frmText::showRecipients()
{
    Perivo &p = m_main.perivo();
    Dao::Recordset &rs = Data1->recordset();
    const bool current = rs.isValid() && rs.isOpen() && !rs.eof() && !rs.bof();
    const QString folder = folderImage();
    // The drafts folder is known by two names: the tree's image key is "Черновики", while the
    // OldMailFolder field tested below holds "Rough copies".
    bool shown = folder == u"Outbox" || folder == u"Sent" || folder == u"Черновики";
    if (folder == u"RecycleBin") {
        // A letter shows them as its former folder did; a pack chosen leaves them as they are.
        Forms::ListView *list = m_main.ListView1;
        const Forms::ListItem *sel = list && list->ListItems().Count() > 0 ? list->SelectedItem() : nullptr;
        if (sel && sel->Icon() == u"Pack") {
            // isHidden reports the list's own state; isVisible would also be false while the whole
            // view is hidden.
            shown = !lvwTo->isHidden();
        } else {
            const QString old = current ? p.NullConvStr(rs.value(QStringLiteral("OldMailFolder"))) : QString();
            shown = current && (old == u"Outbox" || old == u"Sent" || old == u"Rough copies");
        }
    }
    // Equal values mean that the list is in the wrong state: hidden (true) while it should be
    // shown (true), or the reverse. The layout runs just on such a change, because the tabs give
    // up or regain the list's width.
    if (lvwTo->isHidden() == shown) {
        lvwTo->setVisible(shown);
        Form_Resize();
    }
    if (!shown || !current)
        return;
    // Items go before their pictures, since they refer to them by key. The picture list then
    // shrinks to its first entry, "NoPhoto".
    lvwTo->ListItems().Clear();
    while (imlPhoto->Count() > 1)
        imlPhoto->Remove(imlPhoto->Count());
    const QString to = p.NullConvStr(rs.value(QStringLiteral("To")));
    // Splitting an empty string would yield one empty recipient, so an empty field is turned into
    // an empty list instead.
    const QStringList recipients = to.isEmpty() ? QStringList() : to.split(u',');
    for (const QString &r : recipients) {
        const QString address = p.GetEmail(r).trimmed();
        QImage picture;
        QString name;
        qint32 person = 0;
        if (!findPhoto(address, QSize(imlPhoto->ImageWidth(), imlPhoto->ImageHeight()), picture, name, person)) {
            // An unknown recipient is listed as written in the letter and gets no Tag, so a double
            // click has no person to open.
            lvwTo->ListItems().Add(0, {}, r, QStringLiteral("NoPhoto"), QStringLiteral("NoPhoto"));
            continue;
        }
        QString icon = QStringLiteral("NoPhoto");
        if (!picture.isNull()) {
            // The recipient's text is the picture's key, so one who is named twice in the field
            // shares a single picture.
            if (!imlPhoto->Exists(r))
                imlPhoto->Add(r, Forms::Picture(QPixmap::fromImage(picture)));
            icon = r;
        }
        Forms::ListItem *item = lvwTo->ListItems().Add(0, {}, name + QStringLiteral(" (") + address + u')', icon, icon);
        item->setTag(person);
    }
}

void frmText::ScaledPhoto_DblClick()
{
    const qint32 person = ScaledPhoto->Tag().toString().toInt();
    if (person == 0)
        return;
    cAddressbook book;
    book.setAppPath(m_main.perivo().AppPath());
    // The hourglass over the view while the person's card is open.
    setCursor(Qt::WaitCursor);
    book.ShowPersProp(person);
    unsetCursor();
}

// --- tabs ---------------------------------------------------------------------------------------

void frmText::showPage(int tab)
{
    // Pages 3 and 4 have no view here, as Projects fills them. The HTML view is always hidden by
    // this loop, even for tab 1, so that an old page is not seen before SSTab1_Click has settled
    // the check.
    QWidget *views[] = {Text1, DHTMLEdit1, ListView1, nullptr, nullptr};
    for (int i = 0; i < 3; ++i)
        if (views[i])
            views[i]->setVisible(i == tab && i != 1);
}

// Shows the page of the current tab, which it reads from the control; the argument is ignored, so
// other methods can call this directly. For the HTML tab it checks the part, asks if necessary,
// builds the document once per letter and falls back to the text tab when the page may not be
// shown.
void frmText::SSTab1_Click(int)
{
    const int tab = SSTab1->Tab();
    showPage(tab);
    if (tab == 1) {
        bool ok = false;
        const int pos = htmlMarker.toInt(&ok);
        // Once HTMLUpdate is set, coming back to this tab just shows the finished page, without a
        // second question or another read.
        if (ok && pos > 0 && !HTMLUpdate) {
            Dao::Recordset &rs = attachRows();
            rs.MoveFirst();
            // The marker counts from 1 and Move goes forward from the first row: marker 3 moves by
            // 2 to the third row.
            rs.Move(pos - 1);
            const QVariant avp = rs.value(QStringLiteral("AVPchecked"));
            // The stored check is read out and the rows closed before a message box can keep the
            // database open for as long as the user thinks.
            releaseAttach();
            bool yes = false;
            switch (LetterParts::htmlCheck(avp)) {
            case LetterParts::HtmlCheck::Ask:
                yes = Boxes::MsgBox(QStringLiteral("Письмо в формате HTML может содержать вирусы! Открыть Web-документ?"),
                                    Boxes::vbYesNo | Boxes::vbExclamation) == Boxes::vbYes;
                break;
            case LetterParts::HtmlCheck::Show:
                yes = true;
                break;
            case LetterParts::HtmlCheck::Refuse:
                // Value 2 gets the virus message; any other refused value goes back to the text
                // without a word.
                if (m_main.perivo().NullConvLng(avp) == 2)
                    Boxes::MsgBox(QStringLiteral("Данный файл содержит вирусы. Его открывать нельзя!"), Boxes::vbCritical);
                break;
            }
            if (!yes) {
                // The flag holds back the Click that setTab raises, so the page switch and layout
                // that the handler would have done are carried out by hand here.
                m_switching = true;
                SSTab1->setTab(0);
                m_switching = false;
                showPage(0);
                Form_Resize();
                return;
            }
            QString codePage;
            // The rows were closed for the question: back on the HTML part before it is read.
            Dao::Recordset &parts = attachRows();
            parts.MoveFirst();
            parts.Move(pos - 1);
            // CreateHTML reads the row DataAttach stands on, so nothing may move or close the rows
            // between Move and this call.
            const QString html = m_main.perivo().CreateHTML(*DataAttach, m_main.perivo().MailFilesFolder(), &codePage);
            releaseAttach();
            // A page that names no code page is taken as windows-1251. The value is kept, as
            // recoding the view and the check mark in its menu both start from it.
            HTMLCodePage = codePage.isEmpty() ? QStringLiteral("windows-1251") : codePage;
            DHTMLEdit1->setDocumentHTML(html);
            HTMLUpdate = true;
        }
        DHTMLEdit1->setVisible(true);
    } else if (tab == 3) {
        if (Projects && Projects->LvwPrj)
            Projects->LvwPrj->setFocus();
    }
    Form_Resize();
}

void frmText::SSTab1_MouseUp(int Button, int Shift, double x, double y)
{
    // Answers a plain right click. x and y arrive in twips; the text menu takes them as they are,
    // while the HTML view's menu wants pixels. Tabs other than text and HTML have no menu here.
    if (Button != Forms::vbRightButton || Shift != 0)
        return;
    if (SSTab1->Tab() == 0)
        mnPopText->ShowPopupMenu(std::round(x), std::round(y));
    else if (SSTab1->Tab() == 1)
        DHTMLEdit1_oncontextmenu(int(std::round(Forms::Twips::toPixelsX(x))),
                                 int(std::round(Forms::Twips::toPixelsY(y - SSTab1->Top()))));
}

// Hides or shows the navigator and the three delete buttons together; the date label and the strip
// itself stay.
void frmText::ShowDataMsg(bool Visible)
{
    for (QWidget *w : {static_cast<QWidget *>(Data1Bar), static_cast<QWidget *>(cmdDel[1]),
                       static_cast<QWidget *>(cmdDel[2]), static_cast<QWidget *>(cmdDel[3])})
        w->setVisible(Visible);
}

// Returns lines of the form "name x y" in global screen coordinates, for example "Files 412 655".
// A place that does not exist at the moment, such as the letter row of an empty list, simply has
// no line, so a reader must go by the names and not by line position.
QByteArray frmText::probeLines() const
{
    QByteArray out;
    auto line = [&out](const char *name, const QWidget *w, QPoint p) {
        if (!w)
            return;
        const QPoint g = w->mapToGlobal(p);
        out += QByteArray(name) + ' ' + QByteArray::number(g.x()) + ' ' + QByteArray::number(g.y()) + '\n';
    };
    if (m_main.TreeView1) {
        if (Forms::Node *inbox = m_main.TreeView1->Nodes().Item(QStringLiteral("Inbox")))
            line("Inbox", m_main.TreeView1->viewport(),
                 m_main.TreeView1->visualRect(m_main.TreeView1->treeModel()->indexOf(inbox)).center());
    }
    if (m_main.ListView1 && m_main.ListView1->ListItems().Count() > 0) {
        // The row shown at the top of the list.
        const QAbstractItemView *v = m_main.ListView1->currentView();
        // The hit test is made two pixels below the top edge, a quarter of the width in, to find
        // the first row in view after scrolling.
        const QModelIndex top = v->indexAt(QPoint(v->viewport()->width() / 4, 2));
        if (top.isValid())
            line("Letter", v->viewport(), v->visualRect(top).center());
    }
    // Where the tab is drawn (in a visual style the library draws the strip).
    line("Files", SSTab1, MakeGlimra::instance().drawnTabRect(SSTab1, 2).center());
    line("Parts", SSTab1->currentWidget(), QPoint(40, 30));
    return out;
}

// --- layout -------------------------------------------------------------------------------------

void frmText::Form_Resize()
{
    // All in twips. At 12000 by 8000 with the tabs at 1980, 780, their width is 9930, or 7870 with
    // the recipients' list, which then runs from 9850 to 11850. Their height is 8000 - 780 - 300 -
    // 35 = 6885, so the strip lands at 7680. The lower bound of 600 keeps a small window from
    // giving negative sizes.
    const double w = ScaleWidth(), h = ScaleHeight();
    const double strip = 300;
    const double tabsWidth = !lvwTo->isHidden() ? w - SSTab1->Left() - 2000 - 150 : w - SSTab1->Left() - 90;
    SSTab1->Move(SSTab1->Left(), SSTab1->Top(), qMax(600.0, tabsWidth), qMax(600.0, h - SSTab1->Top() - strip - 35));
    if (!lvwTo->isHidden())
        lvwTo->Move(SSTab1->Left() + SSTab1->Width(), SSTab1->Top(), 2000, SSTab1->Height());
    // The strip is kept to the right, 210 from the edge, but does not move off the left side of a
    // narrow window.
    Picture1->Move(qMax(0.0, w - Picture1->Width() - 210), SSTab1->Top() + SSTab1->Height() + 15);
    cmdRemote->Move(SSTab1->Left() + SSTab1->Width() - 2200, 540, 2200, 255);
    // The projects' and packs' toolbars at the right edge of their pages.
    Projects->placeBeside(*SSTab1);
}

// --- attachments --------------------------------------------------------------------------------

Dao::Recordset &frmText::attachRows()
{
    Dao::Recordset &rs = DataAttach->recordset();
    // Rows closed by releaseAttach are opened again with the record source reloadParts set last,
    // so the caller gets the current letter's parts. The position after opening is not to be
    // relied on: callers move to the row they want, and close the rows when done.
    if (!rs.isValid() || !rs.isOpen())
        DataAttach->Refresh();
    return DataAttach->recordset();
}

void frmText::releaseAttach()
{
    // The parts are read when needed; an open database would keep the close from compacting it.
    DataAttach->close();
}

// The row behind a list item, counted from 0, or -1 if there is no such item.
int frmText::rowOf(int itemIndex) const
{
    Forms::ListItem *item = ListView1->ListItems().Item(itemIndex);
    return item ? item->Tag().toInt() : -1;
}

void frmText::ListView1_DblClick()
{
    const int count = ListView1->ListItems().Count();
    Forms::ListItem *item = ListView1->SelectedItem();
    if (count == 0 || !item)
        return;
    const int index = item->Index();
    // List items count from 1 and the parts from 0. value returns an empty part for an index out
    // of range instead of failing, and the reference keeps that copy alive.
    const LetterParts::Part &part = m_parts.items.value(index - 1);
    // The first item named message.html is the letter's own body: it opens as a letter in the main
    // window, so its file does not need to exist in the scratch folder.
    const bool body = index == 1 && part.fileName.compare(u"message.html", Qt::CaseInsensitive) == 0;
    const QString path = QDir(scratchFolder()).filePath(part.fileName);
    if (!body && !QFileInfo::exists(path))
        return;
    Dao::Recordset &rs = attachRows();
    rs.MoveFirst();
    // The Tag already counts from 0, so unlike htmlMarker it is used without subtracting one.
    rs.Move(item->Tag().toInt());
    const QVariant avp = rs.value(QStringLiteral("AVPchecked"));
    // The rows are closed before mayOpen decides on the stored check, and before another window or
    // program is started.
    releaseAttach();
    if (!LetterAttachments::mayOpen(avp))
        return;
    if (body) {
        m_main.openLetter();
        return;
    }
    LetterAttachments::openFile(path, part.display);
}

void frmText::ListView1_MouseUp(int Button, int Shift, double x, double y)
{
    PerivoWindows::popUpPartMenu(*mnPopAtt, *ListView1, Button, Shift, x, y);
}

void frmText::mnPopAtt_Click(int ItemNumber)
{
    // Entries are told apart by key, so their order in the menu can change without touching this
    // method.
    const QString key = mnPopAtt->ItemKey(ItemNumber);
    if (key == u"Save")
        mnuPopAttSave_Click();
    else if (key == u"Delete")
        mnuPopAttDelete_Click();
    else if (key == u"AVP")
        mnuPopAttAVP_Click();
    else if (key == u"HTML")
        mnuPopAttHTMLcode_Click();
}

void frmText::mnuPopAttSave_Click()
{
    Forms::ListItem *item = ListView1->SelectedItem();
    if (!item)
        return;
    QString target;
    // saveAs gets the bytes through a callback, which opens the attachment rows when the data is
    // asked for and closes them again. It reports the chosen file in target, which the failure
    // message needs; other results leave the status line alone.
    const LetterAttachments::SaveResult r = LetterAttachments::saveAs(item->Text(), m_main.CurPrjPath, [&] {
        const QByteArray data = LetterParts::partData(attachRows(), item->Tag().toInt());
        releaseAttach();
        return data;
    }, &target);
    if (r == LetterAttachments::SaveResult::Failed)
        m_main.setStatus(QStringLiteral("Не удалось сохранить файл ") + target, QStringLiteral("Error"));
}

void frmText::mnuPopAttDelete_Click()
{
    const int count = ListView1->ListItems().Count();
    if (count == 0)
        return;
    // With the HTML tab showing, item 1 is the letter's HTML body, so the search starts at 2 and
    // the body cannot be deleted even when it is selected.
    const int first = SSTab1->TabVisible(1) ? 2 : 1;
    QList<int> rows;
    for (int i = first; i <= count; ++i)
        if (ListView1->ListItems().Item(i)->Selected())
            rows << rowOf(i);
    if (rows.isEmpty())
        return;
    Forms::ListItem *cur = ListView1->SelectedItem();
    QStringList names;
    for (int i = first; i <= count; ++i)
        if (ListView1->ListItems().Item(i)->Selected())
            names << (rows.size() == 1 && cur ? cur->Text() : ListView1->ListItems().Item(i)->Text());
    if (!LetterAttachments::confirmDelete(names))
        return;
    Perivo &p = m_main.perivo();
    try {
        // The delete runs on a database of its own; the attachment rows are already closed, as
        // their users close them after reading.
        Dao::Database db = Dao::DBEngine::OpenDatabase(p.GetDatabaseName());
        LetterParts::deleteRows(db, p.NullConvLng(Data1->recordset().value(QStringLiteral("key"))), rows);
        db.Close();
    } catch (const Vb::VbError &e) {
        p.msgError(e, QStringLiteral("frmText.mnuPopAttDelete_Click"));
    }
    // Row numbers in the Tags no longer fit once rows are gone, so the list is read again. This
    // also happens after an error, to show what is really stored.
    reloadParts();
}

// Writes the selected parts to a folder, creating it if needed. A file that already exists is left
// as it is and not written again. The rows are opened by the first part that needs them and closed
// once after the loop.
void frmText::SaveAttachFiles(const QString &Path)
{
    const QString folder = WinPath::toNative(Path);
    QDir().mkpath(folder);
    for (int i = 1; i <= ListView1->ListItems().Count(); ++i) {
        Forms::ListItem *item = ListView1->ListItems().Item(i);
        if (!item->Selected())
            continue;
        const QString file = QDir(folder).filePath(m_parts.items.value(i - 1).fileName);
        if (QFileInfo::exists(file))
            continue;
        LetterParts::writePart(file, LetterParts::partData(attachRows(), item->Tag().toInt()));
    }
    releaseAttach();
}

void frmText::mnuPopAttAVP_Click()
{
    Perivo &p = m_main.perivo();
    Dao::Recordset &rs = Data1->recordset();
    if (!rs.isValid() || !rs.isOpen() || rs.eof() || rs.bof())
        return;
    // The callback opens the options, where findProgram can send the user to name a program; if
    // the path is still empty, the command ends without doing anything.
    const Antivirus::Program program = Antivirus::findProgram([&] { p.ChangeOptions(0); });
    if (program.path.isEmpty())
        return;
    // The selected parts in the scratch folder, in list order.
    SaveAttachFiles(p.MailFilesFolder());
    Vb::DoEvents();
    const QDir folder(scratchFolder());
    QStringList files;
    QList<int> rows;
    // files and rows are filled in step, so the rows marked at the end are exactly the parts
    // handed to the program.
    for (int i = 1; i <= ListView1->ListItems().Count(); ++i) {
        Forms::ListItem *item = ListView1->ListItems().Item(i);
        if (!item->Selected())
            continue;
        files << folder.filePath(m_parts.items.value(i - 1).fileName);
        rows << item->Tag().toInt();
    }
    if (files.isEmpty())
        return;
    // The program shows its verdict in its own window; the user's answer is the check.
    Antivirus::start(program, files, Proc::SW_SHOWNORMAL);
    const bool found = Antivirus::askFound();
    // There is one answer for the whole batch, so each selected part gets the same state,
    // including those in which nothing was found.
    Antivirus::markRows(p, p.NullConvLng(rs.value(QStringLiteral("key"))), rows, Antivirus::stateOf(found));
}

void frmText::mnuPopAttHTMLcode_Click()
{
    Forms::ListItem *item = ListView1->SelectedItem();
    if (!item)
        return;
    // The bytes are copied out and the rows closed before the source window opens.
    const QByteArray data = LetterParts::partData(attachRows(), item->Tag().toInt());
    releaseAttach();
    LetterAttachments::showHtmlSource(m_main.perivo(), data, item->Text());
}

// --- code pages ---------------------------------------------------------------------------------

void frmText::mnPopHTML_Click(int ItemNumber)
{
    const QString key = mnPopHTML->ItemKey(ItemNumber);
    if (key == u"HTMLcode")
        mnuPopHTMLcode_Click();
    else if (LetterCodePages::codePageByKey(key))
        htmlCodePage(key);
}

void frmText::mnPopText_Click(int ItemNumber)
{
    const QString key = mnPopText->ItemKey(ItemNumber);
    if (LetterCodePages::codePageByKey(key))
        textCodePage(key);
}

void frmText::htmlCodePage(const QString &key)
{
    CodePageMenus::recodeHtmlView(*DHTMLEdit1, HTMLCodePage, key);
}

void frmText::textCodePage(const QString &key)
{
    CodePageMenus::pickTextCodePage(*mnPopText, *Text1, key);
}

void frmText::mnuPopHTMLcode_Click()
{
    CodePageMenus::showHtmlSource(m_main.perivo(), *DHTMLEdit1);
}

int frmText::GetTextCP() const
{
    // The check mark in the menu is itself the record of the text's code page; Data1_Reposition
    // puts it back to "win" for each letter.
    return CodePageMenus::checkedCode(*mnPopText);
}

void frmText::ClearTextCPChecks()
{
    CodePageMenus::clearChecks(*mnPopText);
}

// --- the HTML view's events ---------------------------------------------------------------------

void frmText::DHTMLEdit1_onclick(const Html::ViewEvent &event)
{
    // The project box may not exist yet; the click then goes on with an empty project path.
    m_main.perivo().DHTMLEdit_onclick(event, m_main.txtPrj ? m_main.txtPrj->Text() : QString(), 0, m_main.IsInsArc());
}

void frmText::DHTMLEdit1_onmousemove(const Html::ViewEvent &event)
{
    m_main.setStatus(PerivoWindows::DHTMLEdit_GetStatusText(m_main.perivo(), *DHTMLEdit1, DHTMLEdit1->Busy(), event));
}

void frmText::DHTMLEdit1_oncontextmenu(int x, int y)
{
    // No menu while the page is loading. The check mark is set afresh from HTMLCodePage before
    // each popup, so it also fits a letter loaded since the last one.
    if (DHTMLEdit1->Busy())
        return;
    CodePageMenus::checkOnly(*mnPopHTML, LetterCodePages::htmlCodePageKey(HTMLCodePage));
    CodePageMenus::popupOverView(*mnPopHTML, *DHTMLEdit1, QPoint(x, y));
}

void frmText::DHTMLEdit1_onkeydown(int &keyCode, int)
{
    DHTMLEdit1->waitIdle();
    // Page Up, Page Down, End, Home, Up and Down are swallowed on key down; Left (37) and Right
    // (39) go through. waitIdle comes first, so a page still loading is finished before the key is
    // judged.
    if (keyCode == 33 || keyCode == 34 || keyCode == 35 || keyCode == 36 || keyCode == 38 || keyCode == 40)
        keyCode = 0;
}

void frmText::DHTMLEdit1_onkeyup(int &keyCode, int)
{
    DHTMLEdit1->waitIdle();
    if (keyCode == 122) {
        keyCode = 0;
        m_main.MaximizeForm();
    }
}

void frmText::DHTMLEdit1_DocumentComplete()
{
    // A letter of a pack keeps the pack's name in the caption; the list gets the keyboard back.
    frmList *list = m_main.List;
    Forms::Node *node = m_main.TreeView1 ? m_main.TreeView1->SelectedItem() : nullptr;
    Dao::Recordset *packs = list ? &list->Data2->recordset() : nullptr;
    Forms::ListItem *sel = list ? list->ListView1->SelectedItem() : nullptr;
    // The pack's name is used when the tree stands on the packs, the pack recordset has a current
    // record and the selected row is a letter, not a pack. Otherwise the page's own title goes
    // into the brackets, or the caption is the bare "Почта".
    if (node && node->Image() == u"Пачки" && packs->isValid() && packs->isOpen() && packs->AbsolutePosition() >= 0 &&
        list->ListView1->ListItems().Count() > 0 && sel && sel->Icon() != u"Pack") {
        m_main.setCaption(QStringLiteral("Почта [пачка \"") + m_main.perivo().NullConvStr(packs->value(QStringLiteral("Name"))) +
                          QStringLiteral("\"]"));
    } else {
        const QString title = DHTMLEdit1->title();
        m_main.setCaption(title.isEmpty() ? QStringLiteral("Почта") : QStringLiteral("Почта [") + title + u']');
    }
    // Loading a page can take the focus; it goes back to the list just when the list is on screen
    // to receive it.
    if (list && list->ListView1->isVisible())
        list->ListView1->setFocus();
}

// --- delete buttons -----------------------------------------------------------------------------

void frmText::cmdDel_Click(int Index)
{
    // The request is filled before anything is deleted, because the selection, the folder and the
    // pack record can all change afterwards.
    LetterView::DeleteRequest r;
    r.index = Index;
    r.inRecycleBin = m_main.Folders && m_main.TreeView1 && m_main.TreeView1->SelectedItem()
                     && m_main.TreeView1->SelectedItem()->Image() == u"RecycleBin";
    r.insArc = m_main.IsInsArc();
    if (m_main.List && m_main.List->Data2) {
        Dao::Recordset &packs = m_main.List->Data2->recordset();
        // Without a current pack record the request keeps its default pack number and project.
        if (packs.isValid() && packs.isOpen() && !packs.eof() && !packs.bof()) {
            r.packNumber = m_main.perivo().NullConvLng(packs.value(QStringLiteral("N")));
            // Not every pack query has to return this column, so it is looked for before it is
            // read.
            if (packs.fieldIndex(QStringLiteral("Project")) >= 0)
                r.packProject = m_main.perivo().NullConvStr(packs.value(QStringLiteral("Project")));
        }
    }
    frmList *list = m_main.List;
    Forms::ListItem *sel = list ? list->ListView1->SelectedItem() : nullptr;
    const int remembered = sel ? sel->Index() : 0;
    const bool packRow = sel && sel->Icon() == u"Pack";
    // A pack is named in the request just for the recycle bin, where the selected row can be a
    // whole pack; its Tag is the pack number.
    if (packRow && r.inRecycleBin)
        r.selectedPack = sel->Tag().toInt();
    // False means that nothing was done, for instance after a refusal, so the view and the list
    // stay untouched.
    if (!LetterView::cmdDel(m_main.perivo(), *Data1, r))
        return;
    Data1_Reposition();
    if (!list || !m_main.TreeView1 || !m_main.TreeView1->SelectedItem())
        return;
    // Out of the pack: the list stays as it is (a pack's letters listed, without the one taken
    // out) and shows its selected item again.
    if (Index == 3) {
        if (list->PackNumber)
            list->relistPack(remembered);
        else if (Forms::ListItem *again = list->ListView1->SelectedItem())
            list->ListView1_ItemClick(again);
        return;
    }
    // Clicking the node again refills the list for the folder, which drops the old items; the
    // position was remembered as a number for that reason.
    m_main.NodeClick(m_main.TreeView1->SelectedItem());
    // A pack restored with its letter: the list keeps its place (or its last item).
    const int n = list->ListView1->ListItems().Count();
    if (Index == 1 && r.inRecycleBin && packRow && n > 0) {
        // If item 5 was the last one and 4 remain, qMin selects item 4.
        Forms::ListItem *it = list->ListView1->ListItems().Item(qMin(remembered, n));
        list->ListView1->setSelectedItem(it);
        list->ListView1_ItemClick(it);
        it->EnsureVisible();
    }
}

} // namespace Email
