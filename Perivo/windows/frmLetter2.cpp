/*
 * Builds and runs a single reusable window that shows stored mail letters one at a time. Outside
 * callers reach it through a registered dialog name; the request fills `viewer`, whose `show`
 * callback displays the current letter and brings the window forward. The navigation arrows move
 * through `viewer.list`, and a successful move redraws everything through `showCurrent`. That
 * method refills the header fields, part lists and tabs, while `layout` places the controls by
 * window size and by the folder of the letter. The part lists, the last part's name and
 * `viewer.settings` are shared state that must be refreshed before the tab logic and the layout
 * read them.
 */
#include "Perivo/windows/frmLetter2.h"

#include "Glimra/MakeGlimra.h"
#include "Mirvane/Mirvane.h"
#include "Perivo/formats/MailSettings.h"
#include "Perivo/windows/AttachmentImages.h"
#include "Perivo/windows/LetterProjects.h"
#include "Perivo/windows/PerivoWindows.h"
#include "Perivo/windows/PictureButton.h"
#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/DataBar.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Html/HtmlView.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cQuenta.h"
#include "Quenta/windows/HelpWindows.h"

#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace PerivoWindows {

namespace {

// Listed in tab order, which the rest of the code relies on by number: 0 is the text, 1 the HTML
// body, 2 the parts, 3 and 4 go to `LetterProjects`. The strings are UTF-8 and must be read with
// `fromUtf8`.
const char *const kTabCaptions[] = {"Текст", "HTML", "Files", "Проекты", "Пачки"};
constexpr double kDateWidth = 1800;       // "31.12.2026 23:59:59" with the box's margins
constexpr double kNavigatorWidth = 1800;  // four arrows round the position

// Draws a 32 by 32 page outline with up to four characters of the label across it. "AnyFile"
// therefore shows as "AnyF", and ".html" and ".htm" both show as ".htm"; the image list tells them
// apart by key, not by picture.
Forms::Picture fileImage(const QString &label)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.drawRect(4, 1, 23, 29);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, label.left(4));
    return Forms::Picture(pm);
}

// Holds the one window weakly: a QPointer turns null when the form is destroyed by whatever route,
// such as its owner's destruction, so `instance` then makes a new one instead of returning a
// dangling pointer.
QPointer<frmLetter2> &theViewer()
{
    static QPointer<frmLetter2> one;
    return one;
}

} // namespace

// Creates the controls in dependency order, then connects the handlers, and calls `layout` last
// because that dereferences `lvwPhoto`, `Projects` and the bars, which must all exist by then.
// Handlers of the same signal run in the order they were connected, so on Load the settings are
// read before `applyLook` runs.
frmLetter2::frmLetter2(QWidget *owner) : Forms::Form(QStringLiteral("frmLetter2"), owner)
{
    setCaption(QStringLiteral("Просмотр письма"));
    // Wide enough for the five tabs beside the sender panel and the date row.
    setClientSize(11100, 6600);
    setKeyPreview(true);
    HelpPages::bindF1(this, [this] {
        HelpPages::Show(m_perivo.AppPath(), QStringLiteral("Perivo"), QStringLiteral("ShowLetter.htm"));
    });
    // F11 released, in the window or its HTML view: maximised and back.
    connect(this, &Forms::Form::KeyUp, this, [this](int &KeyCode, int Shift) { toggleSizeOnF11(KeyCode, Shift); });
    // The header frame: sender and recipients on one row, the subject under them; the date row
    // stands at the bottom right, on the row of the tab strip.
    Frame1 = AddControl<Forms::Frame>(QStringLiteral("Frame1"));
    Frame1->Move(60, 30, 8775, 975);
    // `label` and `box` are references to the member pointers, so the loop below fills the members
    // themselves even through a const row. `Frame1` is copied into the rows here and must already
    // exist. The date row passes no frame, because it is placed beside the tab strip and not in
    // the header.
    const struct { Forms::Label *&label; Forms::TextBox *&box; const char *name, *box_name, *caption; QWidget *in; } rows[] = {
        {lblSender, txtSender, "lblSender", "txtSender", "Отправитель:", Frame1},
        {lblTO, txtTO, "lblTO", "txtTO", "Получатели:", Frame1},
        {lblSubject, txtSubject, "lblSubject", "txtSubject", "Тема:", Frame1},
        {lblDate, txtDate, "lblDate", "txtDate", "Дата:", nullptr},
    };
    for (const auto &r : rows) {
        r.label = AddControl<Forms::Label>(QLatin1String(r.name), r.in);
        r.label->setText(QString::fromUtf8(r.caption));
        r.box = AddControl<Forms::TextBox>(QLatin1String(r.box_name), r.in);
        r.box->setLocked(true);
    }
    txtTO->setToolTipText(QStringLiteral("Получатели через запятую"));
    cmdFromButtonMenu = AddControl<Forms::CommandButton>(QStringLiteral("cmdFromButtonMenu"), Frame1);
    cmdToButtonMenu = AddControl<Forms::CommandButton>(QStringLiteral("cmdToButtonMenu"), Frame1);
    // Positions are in twips inside `Frame1`. Each menu button stands 15 twips before its box:
    // 1380 + 255 + 15 = 1650 for the sender, 5310 + 255 + 15 = 5580 for the recipients.
    cmdFromButtonMenu->Move(1380, 180, 255, 315);
    txtSender->Move(1650, 180, 2415, 315);
    cmdToButtonMenu->Move(5310, 180, 255, 315);
    for (Forms::CommandButton *b : {cmdFromButtonMenu, cmdToButtonMenu})
        setButtonPicture(b, QStringLiteral("pan-down-symbolic go-down"), QStringLiteral("▾"));
    txtTO->Move(5580, 180, 3165, 315);
    txtSubject->Move(1410, 570, 7335, 315);
    // Each caption takes the room before its button or box, level with the box's text.
    lblSender->Move(15, 225, 1380 - 15 - 15, 255);
    // The sender box ends at 1650 + 2415 = 4065, so this caption starts at 4080. Its width is 5310
    // - 15 - 4080 = 1215, which ends it at 5295, 15 twips before the recipients' button. Moving
    // either neighbour means changing these numbers too.
    lblTO->Move(4065 + 15, 225, 5310 - 15 - 4080, 255);
    lblSubject->Move(15, 615, 1410 - 15 - 15, 255);
    txtDate->Move(0, 0, kDateWidth, 300);
    lblDate->Move(0, 0, 600, 255);

    picSender = AddControl<Forms::PictureBox>(QStringLiteral("picSender"));
    picSender->setTag(QStringLiteral("0"));
    lblNoPhoto = new Forms::Label(picSender, QStringLiteral("lblNoPhoto"));
    lblNoPhoto->setText(QStringLiteral("Нет фото"));
    lblNoPhoto->setAlignment(2);
    lblNoPhoto->Move(30, 720, 1365, 255);
    picSender->Move(60, 1050, 1425, 1900);
    lblName = AddControl<Forms::Label>(QStringLiteral("lblName"));
    lblName->Move(60, 3150, 1800, 795);
    lblName->setTextFormat(Qt::PlainText);
    lblName->setWordWrap(true);
    lblName->setAlignment(2);

    SSTab1 = AddControl<Forms::SSTab>(QStringLiteral("SSTab1"));
    SSTab1->setTabs(5);
    SSTab1->setTabPosition(QTabWidget::South);
    // Each tab as wide as its caption, leaving the row's right end to the date row.
    SSTab1->setProperty("Style", 1);
    SSTab1->Move(1920, 1050, 4545, 4695);
    for (int i = 0; i < 5; ++i) {
        SSTab1->setTabCaption(i, QString::fromUtf8(kTabCaptions[i]));
        m_pages[i] = SSTab1->page(i);
    }
    txtMsg = new QPlainTextEdit;
    txtMsg->setObjectName(QStringLiteral("txtMsg"));
    txtMsg->setReadOnly(true);
    txtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    DHTMLEdit1 = new Html::HtmlView;
    DHTMLEdit1->setObjectName(QStringLiteral("DHTMLEdit1"));
    connect(DHTMLEdit1, &Html::HtmlView::keyUp, this, [this](int &KeyCode, int Shift) { toggleSizeOnF11(KeyCode, Shift); });
    ImlAttach = new Forms::ImageList(QStringLiteral("ImlAttach"), this);
    ImlAttach->setImageWidth(32);
    ImlAttach->setImageHeight(32);
    // These keys are the pictures `attachmentImage` has to choose from when `showCurrent` adds the
    // parts, so they must be in the list before a letter is shown.
    for (const char *key : {"AnyFile", ".exe", ".html", ".htm"})
        ImlAttach->Add(QString::fromLatin1(key), fileImage(QString::fromLatin1(key)));
    LvwAttach = new Forms::ListView(nullptr, QStringLiteral("LvwAttach"));
    LvwAttach->setIcons(ImlAttach);
    LvwAttach->setSmallIcons(ImlAttach);
    LvwAttach->setView(Forms::ListView::lvwIcon);
    LvwAttach->setMultiSelect(true);
    // The three widgets were made without a parent; adding them to a page's layout makes the page
    // their parent, which then owns them and keeps them at its full size.
    const std::pair<int, QWidget *> fills[] = {{0, txtMsg}, {1, DHTMLEdit1}, {2, LvwAttach}};
    for (const auto &[tab, w] : fills) {
        auto *box = new QVBoxLayout(m_pages[tab]);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(w);
    }
    Projects = new LetterProjects(m_perivo, m_pages[3], m_pages[4], this, LetterProjects::RewriteRows);

    // The date label and box were created before `SSTab1`, so Qt would stack them beneath it where
    // they overlap. The raise below brings them and the bar above the tab strip.
    DataLetters = AddControl<Forms::DataBar>(QStringLiteral("DataLetters"));
    DataLetters->Move(0, 0, kNavigatorWidth, 330);
    // The date row lies over the right end of the tab strip.
    for (QWidget *w : {static_cast<QWidget *>(lblDate), static_cast<QWidget *>(txtDate), static_cast<QWidget *>(DataLetters)})
        w->raise();
    StatusBar1 = AddControl<Forms::StatusBar>(QStringLiteral("StatusBar1"));
    StatusBar1->setStyle(Forms::StatusBar::sbrSimple);
    // Links of the HTML body: the one under the mouse in the status bar, a click followed as in
    // every letter view, with the viewer's project.
    connect(DHTMLEdit1, &Html::HtmlView::mouseMove, this, [this](const Html::ViewEvent &e) {
        StatusBar1->setSimpleText(PerivoWindows::DHTMLEdit_GetStatusText(m_perivo, *DHTMLEdit1, DHTMLEdit1->Busy(), e));
    });
    // The project settings are read from `viewer` at the moment of the click, so a link follows
    // the settings of the letter now shown, not those present when the window was built.
    connect(DHTMLEdit1, &Html::HtmlView::onclick, this, [this](const Html::ViewEvent &e) {
        DHTMLEdit1->setFocus();
        m_perivo.DHTMLEdit_onclick(e, viewer.settings.rProject, 0, viewer.settings.InsArcPrj);
    });
    connect(SSTab1, &Forms::SSTab::Click, this, &frmLetter2::SSTab1_Click);
    connect(this, &Forms::Form::Resize, this, &frmLetter2::layout);
    mnCmdFrom = new Forms::PopupMenu(this);
    mnCmdFrom->setOwner(cmdFromButtonMenu);
    // The menu is cleared first, so loading the window again does not add a second item. The
    // caption names the action a click will take, hence the opposite of the present state.
    connect(this, &Forms::Form::Load, this, [this] {
        bool showEML = true;
        MailSettings::ReadLetterViewSettings(showEML, ShowSender);
        mnCmdFrom->Clear();
        mnCmdFrom->AddItem(ShowSender ? QStringLiteral("Скрыть Отправителя") : QStringLiteral("Показать Отправителя"), {},
                           0, 0, -1, false, true, QStringLiteral("Photo"));
    });
    connect(mnCmdFrom, &Forms::PopupMenu::Click, this, &frmLetter2::mnCmdFrom_Click);
    connect(cmdFromButtonMenu, &Forms::CommandButton::Click, this, [this] {
        // The menu hangs from the button's lower left corner.
        mnCmdFrom->ShowPopupMenu(0, cmdFromButtonMenu->Height());
    });
    setUpAttachments();
    setUpPhotos();
    connect(this, &Forms::Form::Load, this, &frmLetter2::applyLook);
    CreateHTMLMenu();
    CreateTextMenu();
    connectCodePageMenus();
    // The letter is filled in before the window is shown, so the previous one does not flash up.
    // The timer has the form as its context object, so its call is dropped if the form is
    // destroyed within the 300 ms.
    viewer.show = [this] {
        showCurrent();
        Show(Forms::vbModeless);
        raise();
        activateWindow();
        QTimer::singleShot(300, this, &frmLetter2::writeProbe);  // once the window stands on the screen
    };
    // Undoes what the load and the last letter left behind: the list drawing, the HTML document
    // and the list of letters. The drawing is given back by `m_themed`, the state recorded at
    // load, so a theme switched in the meantime does not change what is undone.
    connect(this, &Forms::Form::Unload, this, [this](int &) {
        // The lists drawn item by item get their own drawing back.
        if (m_themed) {
            Mirvane mirvane;
            mirvane.UnSubClassContainer(LvwAttach->parentWidget());
            mirvane.UnSubClassContainer(lvwPhoto->parentWidget());
        }
        DHTMLEdit1->setDocumentHTML({});
        viewer.list = {};
    });
    layout();
}

frmLetter2::~frmLetter2() = default;

// Runs at every load, so whatever it adds must bear repetition. Without an active theme it returns
// early, and the controls and the e-mail picture stay as they were.
void frmLetter2::applyLook()
{
    m_themed = MakeGlimra::themeActive();
    if (!m_themed)
        return;
    MakeGlimra &g = MakeGlimra::instance();
    g.MakeXPSStab(SSTab1);
    for (QWidget *list : {static_cast<QWidget *>(LvwAttach), static_cast<QWidget *>(lvwPhoto),
                          static_cast<QWidget *>(Projects->LvwPrj), static_cast<QWidget *>(Projects->LvwPacks)})
        g.MakeXPListview(list);
    g.MakeXPButton(cmdToButtonMenu);
    g.MakeXPButton(cmdFromButtonMenu);
    g.MakeXPStatusBar(StatusBar1);
    g.MakeXPData(DataLetters);
    g.MakeXPToolbar(Projects->tbPrj);
    g.MakeXPToolbar(Projects->tbPacks);
    Mirvane mirvane;
    mirvane.AddListview(LvwAttach);
    // In icon view the recipients' list is left to draw itself; it is handed over only in its
    // other views.
    if (lvwPhoto->View() != Forms::ListView::lvwIcon)
        mirvane.AddListview(lvwPhoto);
    QImage email;
    // The picture is replaced only when an icon was really obtained. The key may remain from an
    // earlier load, so it is removed before being added again.
    if (cQuenta::instance().Get32bitIcon(6, IconSize::Icon16, email) && !email.isNull()) {
        if (ImlPhotoSmall->Exists(QStringLiteral("Email")))
            ImlPhotoSmall->Remove(QStringLiteral("Email"));
        ImlPhotoSmall->Add(QStringLiteral("Email"), Forms::Picture(QPixmap::fromImage(email)));
    }
}

// An open window is unloaded first so that its Unload handlers run before the object goes. `one`
// is a reference to the shared pointer and is read again for the delete: had the unload already
// destroyed the form, it would be null and the delete would do nothing.
void frmLetter2::closeInstance()
{
    if (QPointer<frmLetter2> &one = theViewer(); one) {
        if (one->Loaded())
            one->runUnload(Forms::vbFormCode);
        delete one.data();
    }
}

// The owner counts only in the call that creates the window; later calls return the existing one
// and ignore the argument.
frmLetter2 &frmLetter2::instance(QWidget *owner)
{
    QPointer<frmLetter2> &one = theViewer();
    if (!one)
        one = new frmLetter2(owner);
    return *one;
}

void frmLetter2::registerWindow()
{
    // Arguments absent from the map become an empty string, false or 0. `folder` is a named
    // variable because it is passed to the call and then read back for the answer.
    Boxes::registerDialog(QStringLiteral("ShowLetter2"), [](const QVariantMap &a) {
        frmLetter2 &w = instance();
        QString folder = a.value(QStringLiteral("mFolder")).toString();
        LetterViewer::ShowLetter2(w.m_perivo, w.viewer, a.value(QStringLiteral("Message_key")).toString(),
                                  a.value(QStringLiteral("rProject")).toString(),
                                  a.value(QStringLiteral("InsArcPrj")).toBool(),
                                  a.value(QStringLiteral("PackNumber")).toInt(), a.value(QStringLiteral("Flags")).toInt(),
                                  folder);
        return QVariantMap{{QStringLiteral("mFolder"), folder}};
    });
}

// Acts on release of the left button and finds the arrow from the horizontal position alone. The
// event is still passed on to the base class, so the bar gets its normal handling as well.
bool frmLetter2::eventFilter(QObject *watched, QEvent *event)
{
    // The bar's arrows step through the viewer's own list of letters.
    // (Key preview has the form filter every event of the program, the bar's among them.)
    if (watched == DataLetters && event->type() == QEvent::MouseButtonRelease) {
        const auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::LeftButton)
            DataLetters_Click(DataLetters->buttonAt(int(me->position().x())));
    }
    return Forms::Form::eventFilter(watched, event);
}

// The menu has a single item, number 1. The flag is flipped, saved, and applied at once by
// `layout`.
void frmLetter2::mnCmdFrom_Click(int ItemNumber)
{
    if (ItemNumber != 1)
        return;
    ShowSender = !ShowSender;
    mnCmdFrom->setCaption(1, ShowSender ? QStringLiteral("Скрыть Отправителя") : QStringLiteral("Показать Отправителя"));
    // The recipients' list keeps its stored view and visibility.
    bool showEML = true, stored = true;
    // The save call takes all three settings together, so the two that are not changing are read
    // back first. `stored` only receives the old sender flag; passing `ShowSender` here would
    // overwrite the value just toggled.
    MailSettings::ReadLetterViewSettings(showEML, stored);
    const int emlView = int(Vb::Val(Profile::GetPrivateProfileString(QStringLiteral("Letter"), QStringLiteral("EMLView"),
                                                                     QStringLiteral("1"), 5, MailSettings::iniPath())));
    MailSettings::toldWhenNotSaved(MailSettings::SaveLetterViewSettings(emlView, showEML, ShowSender));
    layout();
}

// The probe holds screen coordinates, which go stale as soon as the window moves.
void frmLetter2::moveEvent(QMoveEvent *event)
{
    Forms::Form::moveEvent(event);
    writeProbe();
}

// Turns the button into a relative step. With 5 letters and position 2 (counted from 0), First
// gives -2, Previous -1, Next 1 and Last 5 - 1 - 2 = 2. First on the first letter and Last on the
// last give 0, as does a click on no arrow, and then nothing is reloaded. A move the list refuses
// leaves the letter as it is.
void frmLetter2::DataLetters_Click(int button)
{
    const int at = viewer.list.current();
    const int by = button == Forms::DataBar::First      ? -at
                   : button == Forms::DataBar::Previous ? -1
                   : button == Forms::DataBar::Next     ? 1
                   : button == Forms::DataBar::Last     ? viewer.list.count() - 1 - at
                                                        : 0;
    if (by != 0 && viewer.list.move(by))
        showCurrent();
}

// The order matters, as later steps read positions set by earlier ones: the photo panels first,
// since the tab control's left edge and width follow them, then the frame before the boxes inside
// it, then the tab height before the date row that hangs from its bottom.
void frmLetter2::layout()
{
    // Each placement stands alone: one that would give a negative size is left out.
    if (WindowState() == Forms::vbMinimized)
        return;
    const double w = ScaleWidth(), h = ScaleHeight();
    const auto ok = [](double v) { return v > 0; };
    layoutPhotos();
    if (const double fw = w - Frame1->Left() - 30; ok(fw))
        Frame1->setWidth(fw);
    for (Forms::TextBox *box : {txtSubject, txtTO})
        if (const double bw = Frame1->Width() - box->Left() - 30; ok(bw))
            box->setWidth(bw);
    if (const double th = h - SSTab1->Top() - Forms::Twips::fromPixelsY(StatusBar1->height()) - 30; ok(th))
        SSTab1->setHeight(th);
    lvwPhoto->setTop(SSTab1->Top());
    // The strip's height comes from Qt in pixels and is converted to twips. It is taken off so
    // that the recipients' list ends level with the page area and not with the tabs.
    const double tabStrip = Forms::Twips::fromPixelsY(SSTab1->tabBar()->sizeHint().height());
    if (const double lh = SSTab1->Height() - tabStrip - 60; ok(lh))
        lvwPhoto->setHeight(lh);
    // The date row: at the bottom right, on the row of the tab strip.
    if (const double dl = w - DataLetters->Width() - 60; ok(dl))
        DataLetters->setLeft(dl);
    // The row is built from right to left, each item placed from the one after it. At a client
    // width of 11100 the bar stands at 11100 - 1800 - 60 = 9240, the date box at 9240 - 1800 - 30
    // = 7410 and its label at 7410 - 600 - 30 = 6780.
    if (const double tl = DataLetters->Left() - txtDate->Width() - 30; ok(tl))
        txtDate->setLeft(tl);
    if (const double tt = SSTab1->Top() + SSTab1->Height() - txtDate->Height() - 30; ok(tt))
        txtDate->setTop(tt);
    lblDate->setTop(txtDate->Top() + 30);
    if (const double ll = txtDate->Left() - lblDate->Width() - 30; ok(ll))
        lblDate->setLeft(ll);
    // Centres the bar on the date box: at heights of 330 and 300 it starts 15 twips higher.
    if (const double dt = txtDate->Top() - (DataLetters->Height() - txtDate->Height()) / 2; ok(dt))
        DataLetters->setTop(dt);
    // Comes last because it reads the finished position and size of the tab control.
    Projects->placeBeside(*SSTab1);
}

// Everything belonging to the previous letter is cleared before the read, so a failed read cannot
// leave old parts beside an empty header. Key 0 means there is no current letter and takes the
// same blank path, with position "0".
void frmLetter2::showCurrent()
{
    LvwAttach->ListItems().Clear();
    FileNames.clear();
    IsAttachments.clear();
    AVPChk.clear();
    m_lastName.clear();
    resetTextCodePage();
    const qint32 key = viewer.list.currentKey();
    mailHeader h;
    if (key == 0 || !m_perivo.ReadLetter(key, h)) {
        for (Forms::TextBox *b : {txtSender, txtTO, txtSubject, txtDate})
            b->setText({});
        txtMsg->clear();
        DataLetters->setCaption(QStringLiteral("0"));
        Projects->showLetter(0);
        return;
    }
    txtSender->setText(h.from);
    txtTO->setText(h.to);
    txtSubject->setText(h.subject);
    txtDate->setText(h.strDate);
    txtMsg->setPlainText(h.Message);
    viewer.settings.msgKey = QString::number(key);
    DataLetters->setCaption(QString::number(viewer.list.current() + 1));
    // Must be set before the icon, the button states and `layout` below, which all go by
    // `MailFolder()`.
    viewer.settings.MailFolder = viewer.list.currentFolder();

    QString folder;
    // The three lists are filled in step: index i in each means the same part, so anything adding
    // or removing a part must change all of them.
    if (!h.attFiles.isEmpty())
        m_perivo.ExtractAttachments(key, FileNames, IsAttachments, AVPChk, folder);
    const int n = int(FileNames.size());
    for (int i = 0; i < n; ++i) {
        const QString image = attachmentImage(*ImlAttach, FileNames.at(i));
        Forms::ListItem *item = LvwAttach->ListItems().Add(0, {}, FileNames.at(i), image, image);
        item->setBold(IsAttachments.value(i));
        // The lists run from the last Files row to the first, so the tag turns an item back into
        // its 1-based row: with three parts the items get 3, 2 and 1.
        item->setTag(n - i);
    }
    // An empty name marks the last part as the HTML body. The name is also empty when there are no
    // parts, so the tests below check `n > 0` as well.
    if (n > 0)
        m_lastName = h.attFiles.constLast().fname;
    // This letter's parts and no other file of the shared folder.
    DHTMLEdit1->setPartFolder(WinPath::toNative(m_perivo.MailFilesFolder()), FileNames);

    const int folderNow = MailFolder();
    static const char *const kFolderIcons[] = {"Inbox", "Outbox", "Sent", "Rough copies"};
    // Folder numbers outside 0 to 3 have no picture here, and the window keeps the icon it had.
    if (folderNow >= 0 && folderNow <= 3)
        setWindowIcon(ImlPhotoSmall->iconOf(QString::fromLatin1(kFolderIcons[folderNow])));
    // Received letters (0) offer only the sender's menu and folders 1 to 3 only the recipients'
    // menu; with a number above 3 both are enabled.
    cmdFromButtonMenu->setEnabled(folderNow == 0 || folderNow > 3);
    cmdToButtonMenu->setEnabled(folderNow != 0);
    if (folderNow == 0)
        showSenderPanel(h.from);
    showRecipients(h.to);
    layout();

    // The HTML tab is there for an unnamed last part (the body); it opens by itself only when
    // that part was found clean.
    SSTab1->setTabVisible(2, n > 0);
    SSTab1->setTabVisible(1, n > 0 && m_lastName.isEmpty());
    // Index 0 is the last Files row, the body itself. A missing entry reads as 0, which counts as
    // unchecked, so the text tab opens instead.
    const bool html = n > 0 && m_lastName.isEmpty() && AVPChk.value(0) == 1;
    if (n < 1)
        DHTMLEdit1->setDocumentHTML({});
    // Keeps the tab change from running `SSTab1_Click` through its signal, so the handler runs
    // once, by the direct call below, after the projects have been given the new key. That call is
    // also needed when the tab number stays the same.
    const QSignalBlocker quiet(SSTab1);
    SSTab1->setTab(html ? 1 : 0);
    Projects->showLetter(key);
    SSTab1_Click(0);
    writeProbe();
}

void frmLetter2::writeProbe() const
{
    // TOVREL_TEST_PROBE with TOVREL_READY_FILE: the screen points of the list's arrows, the
    // position and the sender of the letter on view go into <ready file>.frmLetter2, for tests
    // that drive the window with the mouse.
    const QString ready = qEnvironmentVariable("TOVREL_READY_FILE");
    // Both variables are needed: the ready file must have a non-empty value, while for the other
    // it is enough to be set. In ordinary use the method ends here, so calling it on every move
    // costs little.
    if (ready.isEmpty() || !qEnvironmentVariableIsSet("TOVREL_TEST_PROBE"))
        return;
    QByteArray text;
    for (const auto &[name, button] : {std::pair{"Previous", int(Forms::DataBar::Previous)},
                                       std::pair{"Next", int(Forms::DataBar::Next)}}) {
        const QPoint p =
            DataLetters->mapToGlobal(Forms::DataBar::buttonRect(DataLetters->partsRect(), button).center());
        text += QByteArray(name) + ' ' + QByteArray::number(p.x()) + ' ' + QByteArray::number(p.y()) + '\n';
    }
    // The caption is the position counted from 1, or "0" when no letter could be shown.
    text += "Position " + DataLetters->Caption().toUtf8() + '\n';
    text += "Sender " + txtSender->Text().toUtf8() + '\n';
    text += "Name " + lblName->text().toUtf8() + '\n';
    text += codePageProbe();
    text += attachProbe();
    AtomicFile::writeFile(ready + QStringLiteral(".frmLetter2"), text);
}

// Decides whether the HTML body may be loaded. The previous tab is ignored and the current one is
// asked for, so a nested call after `setTab(0)` ends at the check for tab 1.
void frmLetter2::SSTab1_Click(int)
{
    if (FileNames.isEmpty()) {
        SSTab1->setTabVisible(1, false);
        DHTMLEdit1->setDocumentHTML({});
        return;
    }
    if (SSTab1->Tab() != 1)
        return;
    // A named last part is an ordinary attachment, not a body, so the view goes back to the text.
    if (!m_lastName.isEmpty()) {
        SSTab1->setTab(0);
        return;
    }
    // State 1 loads at once, 0 asks first with No as the default button, 2 refuses, and any other
    // value returns to the text. Since `showCurrent` picks the HTML tab only for state 1, the
    // question and the refusal do not appear while stepping through letters.
    switch (AVPChk.value(0)) {
    case 1: loadHtml(); break;
    case 0:
        if (Boxes::MsgBox(QStringLiteral("Файл может содержать вирусы. Хотите ли вы открыть его?"),
                          Boxes::vbYesNo | Boxes::vbDefaultButton2, QStringLiteral("Perivo")) == Boxes::vbYes)
            loadHtml();
        else
            SSTab1->setTab(0);
        break;
    case 2:
        Boxes::MsgBox(QStringLiteral("Данный файл содержит вирусы. Его открывать нельзя!"), Boxes::vbCritical, QStringLiteral("Perivo"));
        SSTab1->setTab(0);
        break;
    default: SSTab1->setTab(0); break;
    }
}

// The code page is reset first so that the previous letter's choice does not carry over. It is
// passed by address, so `CreateHTML` can replace it, and the menu is marked only afterwards, from
// the final value.
void frmLetter2::loadHtml()
{
    HTMLCodePage = QStringLiteral("Windows-1251");
    const qint32 key = viewer.list.currentKey();
    DHTMLEdit1->setDocumentHTML(m_perivo.CreateHTML(key, QString(), &HTMLCodePage));
    markHtmlCodePage();
}

void frmLetter2::toggleSizeOnF11(int &KeyCode, int Shift)
{
    // 122 is the F11 key. The code is taken by reference and zeroed, so the caller sees the key as
    // used, even when the window is in a state that is not switched.
    if (KeyCode != 122 || Shift != 0)
        return;
    KeyCode = 0;
    if (WindowState() == Forms::vbMaximized)
        setWindowStateValue(Forms::vbNormal);
    else if (WindowState() == Forms::vbNormal)
        setWindowStateValue(Forms::vbMaximized);
}

} // namespace PerivoWindows
