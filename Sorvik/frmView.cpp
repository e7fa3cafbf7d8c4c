/*
 * Builds the five preview pages and routes their events. Clicks, keys and finished loads in the
 * HTML view end at the active panel, which is looked up through the main window each time; hover
 * texts go to the main window's status line. Recoding is left to CodePageMenus, with the text's
 * code page kept as a check mark in its menu and the HTML's kept in CP. The controls must exist
 * before any layout, tab change or connection refresh, since those use them without a null test.
 */
#include "Sorvik/frmView.h"
#include "Platform/Core/VbError.h"
#include "Sorvik/Form1.h"
#include "Sorvik/MDIForm1.h"
#include "Sorvik/SorvikPlaces.h"

#include "Glimra/MakeGlimra.h"
#include "Mirvane/Mirvane.h"
#include "Email/EmailLogic.h"
#include "Perivo/LetterCodePages.h"
#include "Perivo/windows/PerivoWindows.h"
#include "Perivo/Perivo.h"
#include "Perivo/windows/CodePageMenus.h"
#include "Perivo/windows/LetterProjects.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Html/HtmlView.h"
#include "Platform/Process/Process.h"
#include "Quenta/windows/HelpWindows.h"
#include "Quenta/IconExtract.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace Sorvik {

namespace {

namespace CodePageMenus = PerivoWindows::CodePageMenus;

// The order fixes the page numbers used throughout: 0 text, 1 HTML, 2 parts, 3 projects, 4 packs.
// Moving a caption means changing the m_pages indexes, SSTab1_Click and eventFilter with it.
constexpr const char *kTabCaptions[] = {"Текст", "HTML", "Files", "Проекты", "Пачки"};

Forms::Picture themePicture(const char *names, const QString &letter)
{
    return Forms::Picture(QPixmap::fromImage(IconExtract::themeIconOrLetter(QString::fromLatin1(names), letter, 16)));
}

// The keys the HTML view hands back to the panels.
bool panelKey(int keyCode)
{
    // Windows virtual-key codes: Tab, Page Up, Page Down, End, Home, Up, Down, Delete, F5, F6 and
    // F8.
    switch (keyCode) {
    case 9: case 33: case 34: case 35: case 36: case 38: case 40: case 46: case 116: case 117: case 119:
        return true;
    default:
        return false;
    }
}

} // namespace

frmView::frmView(MDIForm1 &main, QWidget *parent) : Forms::Form(QStringLiteral("frmView"), parent), m_main(main)
{
    // The form lives inside the main window as a plain child, not as a window of its own.
    setWindowFlags(Qt::Widget);
    setKeyPreview(true);
    // Comes before the Resize connection and the two calls below: layoutWindow touches every page,
    // and GetConnectionStatus needs both ImageList3 and cmdConnect.
    buildControls();
    connect(this, &Forms::Form::Resize, this, [this] { layoutWindow(); });
    // The argument is ignored; the call only brings the views' visibility in line with the tab now
    // in front.
    SSTab1_Click(1);
    GetConnectionStatus();
    if (m_main.themed) {
        MakeGlimra &g = MakeGlimra::instance();
        g.MakeXPSStab(SSTab1);
        g.MakeXPButton(cmdHelp);
        g.MakeXPButton(cmdConnect);
        g.MakeXPToolbar(Projects->tbPrj);
        g.MakeXPToolbar(Projects->tbPacks);
        Mirvane().AddListview(lvwAttach);
        // Unloading gives the parts list its own drawing back.
        connect(this, &Forms::Form::QueryUnload, this, [this](int &, int) {
            // The container handed back is the list's parent, the "Files" page, not the list
            // itself.
            Mirvane().UnSubClassContainer(lvwAttach->parentWidget());
        });
    }
}

frmView::~frmView() = default;

// Each view is a child of its tab page and the image lists are children of the form, so Qt deletes
// them with their parents and the destructor has nothing to free.
void frmView::buildControls()
{
    SSTab1 = AddControl<Forms::SSTab>(QStringLiteral("SSTab1"));
    // The five pages have to exist before the loop below sets their captions and takes their
    // pointers.
    SSTab1->setTabs(5);
    SSTab1->setTabPosition(QTabWidget::South);
    // Each tab as wide as its caption, leaving the row's right end to the buttons.
    SSTab1->setProperty("Style", 1);
    for (int i = 0; i < 5; ++i) {
        SSTab1->setTabCaption(i, QString::fromUtf8(kTabCaptions[i]));
        m_pages[i] = SSTab1->page(i);
    }
    connect(SSTab1, &Forms::SSTab::Click, this, [this](int previous) { SSTab1_Click(previous); });
    SSTab1->tabBar()->installEventFilter(this);

    Text1 = new QPlainTextEdit(m_pages[0]);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->installEventFilter(this);
    // Without tracking, Qt sends moves only while a button is held, and eventFilter would never
    // see the plain moves on which it clears the status line. Mouse events of a text edit arrive
    // at its viewport, hence the second filter.
    Text1->viewport()->setMouseTracking(true);
    Text1->viewport()->installEventFilter(this);

    DHTMLEdit1 = new Html::HtmlView(m_pages[1]);
    DHTMLEdit1->setObjectName(QStringLiteral("DHTMLEdit1"));
    // No part is served until a letter's parts are listed (ListAttachments).
    DHTMLEdit1->setPartFolder(WinPath::toNative(m_main.perivo().MailFilesFolder()), {});
    DHTMLEdit1->hide();
    connect(DHTMLEdit1, &Html::HtmlView::onclick, this, [this](const Html::ViewEvent &e) { DHTMLEdit1_onclick(e); });
    connect(DHTMLEdit1, &Html::HtmlView::mouseMove, this, [this](const Html::ViewEvent &e) {
        m_main.setStatus(PerivoWindows::DHTMLEdit_GetStatusText(m_main.perivo(), *DHTMLEdit1, DHTMLEdit1->Busy(), e));
    });
    connect(DHTMLEdit1, &Html::HtmlView::contextMenuRequested, this, [this](const QPoint &) { DHTMLEdit1_oncontextmenu(); });
    connect(DHTMLEdit1, &Html::HtmlView::keyDown, this, [this](int &c, int s) { DHTMLEdit1_onkeydown(c, s); });
    connect(DHTMLEdit1, &Html::HtmlView::keyUp, this, [this](int &c, int s) { DHTMLEdit1_onkeyup(c, s); });
    connect(DHTMLEdit1, &Html::HtmlView::documentComplete, this, [this] { DHTMLEdit1_DocumentComplete(); });

    ImageList2 = new Forms::ImageList(QStringLiteral("ImageList2"), this);
    ImageList2->Add(QStringLiteral("Any_File"), themePicture("unknown text-x-generic", QStringLiteral("F")));
    lvwAttach = new Forms::ListView(m_pages[2], QStringLiteral("lvwAttach"));
    lvwAttach->setIcons(ImageList2);
    lvwAttach->setSmallIcons(ImageList2);
    lvwAttach->setView(Forms::ListView::lvwReport);
    lvwAttach->ColumnHeaders().Add(0, {}, QStringLiteral("Имя"));
    lvwAttach->ColumnHeaders().Add(0, {}, QStringLiteral("Размер"));
    lvwAttach->setMouseTracking(true);
    connect(lvwAttach, &Forms::ListView::MouseMove, this, [this](int button, int shift, double x, double y) {
        if (button != 0 || shift != 0)
            return;
        // Column 1 is the size, so hovering a part shows its size, and empty space in the list
        // clears the status line.
        Forms::ListItem *item = lvwAttach->HitTest(x, y);
        m_main.setStatus(item ? item->SubItems(1) : QString());
    });

    // The letter's project rows are rewritten from the list after every project command.
    Projects = new PerivoWindows::LetterProjects(m_main.perivo(), m_pages[3], m_pages[4], this,
                                                 PerivoWindows::LetterProjects::RewriteRows);
    // The toolbars act on the letter selected in the panel whose item the preview shows: none
    // while a folder is selected, and none for a selected pack, whose number names no letter.
    Projects->setLetterSource([this]() -> qint32 {
        // Looked up at each call and not remembered, so the answer follows the panel's present
        // selection. CurFrm is null while a folder is selected.
        Form1 *panel = m_main.CurFrm;
        if (!panel || panel->ListView1->ListItems().Count() == 0)
            return 0;
        const Forms::ListItem *item = panel->ListView1->SelectedItem();
        return item && IsLetterKind(item->SmallIcon()) ? qint32(Vb::Val(item->Tag().toString())) : 0;
    });

    ImageList3 = new Forms::ImageList(QStringLiteral("ImageList3"), this);
    // The two keys must be the ones EmailLogic::connectionImage() returns, because
    // GetConnectionStatus finds the picture by that key.
    ImageList3->Add(QStringLiteral("Disconnect"), themePicture("network-offline network-error", QStringLiteral("D")));
    ImageList3->Add(QStringLiteral("Connect"), themePicture("network-wired network-transmit-receive", QStringLiteral("C")));
    auto *corner = new QWidget(SSTab1);
    auto *row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    cmdConnect = new Forms::CommandButton(corner, QStringLiteral("cmdConnect"));
    cmdConnect->setToolTip(QStringLiteral("Автономный/Подключённый"));
    cmdHelp = new Forms::CommandButton(corner, QStringLiteral("cmdHelp"));
    cmdHelp->setCaption(QStringLiteral("?"));
    cmdHelp->setToolTip(QStringLiteral("Помощь"));
    for (Forms::CommandButton *b : {cmdConnect, cmdHelp}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setFixedSize(26, 20);
        row->addWidget(b);
    }
    SSTab1->setCornerWidget(corner, Qt::BottomRightCorner);
    connect(cmdConnect, &QPushButton::clicked, this, [this] { cmdConnect_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    HelpPages::bindF1(this, [this] { cmdHelp_Click(); });

    // Two separate menus, so that a mark set for the text does not disturb the one for the HTML.
    mnuPopDHTML = CodePageMenus::create(this, SSTab1, {.checkWin = true});
    mnuPopText = CodePageMenus::create(this, SSTab1, {.checkWin = true});
    connect(mnuPopDHTML, &Forms::PopupMenu::Click, this, [this](int n) {
        // An empty key means that the click chose no code page, and the view stays as it is.
        if (const QString key = CodePageMenus::chosenCodePage(*mnuPopDHTML, n); !key.isEmpty())
            htmlCodePage(key);
    });
    connect(mnuPopText, &Forms::PopupMenu::Click, this, [this](int n) {
        if (const QString key = CodePageMenus::chosenCodePage(*mnuPopText, n); !key.isEmpty())
            textCodePage(key);
    });
}

// Runs on every resize and every tab change. The tab control is sized first, because the views
// then take the size of their pages and the project lists are placed against it.
void frmView::layoutWindow()
{
    if (WindowState() == Forms::vbMinimized)
        return;
    // The lower bound keeps a very narrow form from giving a negative width: a client width of 1
    // yields 0, not -1.
    SSTab1->setGeometry(0, 0, qMax(0, client()->width() - 2), client()->height());
    for (QWidget *w : std::initializer_list<QWidget *>{Text1, DHTMLEdit1, lvwAttach})
        w->setGeometry(w->parentWidget()->rect());
    Projects->placeBeside(*SSTab1);
}

void frmView::SSTab1_Click(int)
{
    const int tab = SSTab1->Tab();
    Text1->setVisible(tab == 0);
    DHTMLEdit1->setVisible(tab == 1);
    lvwAttach->setVisible(tab == 2);
    // Fits the page just brought in front, whose size may have changed since it was last laid out.
    layoutWindow();
    if (Form1 *panel = m_main.GetPanel(m_main.activeSide(), true))
        panel->ListView1->setFocus();
}

// Afterwards GetTextCP() returns 0, and the next textCodePage starts with no earlier choice to
// undo.
void frmView::UncheckTextCP()
{
    CodePageMenus::clearChecks(*mnuPopText);
}

int frmView::GetTextCP() const
{
    return CodePageMenus::checkedCode(*mnuPopText);
}

void frmView::htmlCodePage(const QString &key)
{
    CodePageMenus::recodeHtmlView(*DHTMLEdit1, CP, key);
}

// The checked item tells which recoding to undo before the new one is applied. Picking "koi" and
// then "win" therefore gives the first text back, and picking "utf-8" twice decodes only once.
void frmView::textCodePage(const QString &key)
{
    CodePageMenus::pickTextCodePage(*mnuPopText, *Text1, key);
}

void frmView::DHTMLEdit1_onclick(const Html::ViewEvent &event)
{
    Form1 *panel = m_main.GetPanel(m_main.activeSide(), true);
    // With no active panel the click is passed on with an empty project and as not archived.
    const QString project = panel ? panel->rProject : QString();
    const bool archive = panel && IsArcRoot(panel->tRoot);
    try {
        // A VbError raised by the click ends here, so it does not reach the failure box that
        // installStartup sets up for unhandled errors.
        m_main.perivo().DHTMLEdit_onclick(event, project, 0, archive);
    } catch (const Vb::VbError &) {
    }
}

void frmView::DHTMLEdit1_oncontextmenu()
{
    // No menu while a page is still loading. The tab bar's right click comes through here too.
    if (DHTMLEdit1->Busy())
        return;
    // The mark is set from CP each time just before the menu opens, so CP is what counts for the
    // HTML, not the menu.
    CodePageMenus::checkOnly(*mnuPopDHTML, LetterCodePages::htmlCodePageKey(CP));
    mnuPopDHTML->ShowPopupMenu();
}

void frmView::DHTMLEdit1_onkeydown(int &keyCode, int)
{
    DHTMLEdit1->waitIdle();
    if (panelKey(keyCode)) {
        const int key = keyCode;
        // Zeroed so that the view does not act on the key as well; the copy above keeps it for the
        // panel. This holds even when no panel is found.
        keyCode = 0;
        const int side = m_main.activeSide();
        Form1 *panel = m_main.GetPanel(side, key != 9);
        if (!panel)
            return;
        panel->ListView1->setFocus();
        if (key != 9) {
            // ListView1_KeyDown takes both by reference and may change them, so it gets its own
            // variables. Shift is passed as 0 whatever is held down.
            int k = key, shift = 0;
            panel->ListView1_KeyDown(k, shift);
        }
    } else if (keyCode == 112) {
        cmdHelp_Click();
    }
}

void frmView::DHTMLEdit1_onkeyup(int &keyCode, int)
{
    DHTMLEdit1->waitIdle();
    // 122 is F11; its release is withheld from the view.
    if (keyCode == 122)
        keyCode = 0;
}

// Loading a document can leave the focus in the view, so it goes back to the list and arrow keys
// keep moving through the letters.
void frmView::DHTMLEdit1_DocumentComplete()
{
    if (Form1 *panel = m_main.GetPanel(m_main.activeSide(), true))
        panel->ListView1->setFocus();
    else
        GetConnectionStatus();
}

void frmView::GetConnectionStatus()
{
    // The key is kept because cmdConnect_Click passes it on as the state to switch from.
    m_connection = EmailLogic::connectionImage();
    cmdConnect->setPicture(ImageList3->Item(m_connection)->Picture());
}

void frmView::cmdConnect_Click()
{
    EmailLogic::switchConnection(m_connection);
    // Asked again instead of assumed, so the picture shows the state EmailLogic reports after the
    // switch.
    GetConnectionStatus();
    setFocus();
}

// Reached from the button, from the bound F1, and from the HTML view through key code 112.
void frmView::cmdHelp_Click()
{
    setFocus();
    // A missing help is not reported here.
    const QString app = QCoreApplication::applicationDirPath();
    if (!HelpPages::topicAddress(app, QStringLiteral("Sorvik"), {}).isEmpty())
        HelpPages::Show(app, QStringLiteral("Sorvik"), {});
}

bool frmView::eventFilter(QObject *watched, QEvent *event)
{
    // The tab bar gets this filter before Text1 is created, so events arriving in between must not
    // reach the tests below.
    if (!Text1 || !SSTab1)
        return Forms::Form::eventFilter(watched, event);
    if (watched == Text1 && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_F11 && k->modifiers() == Qt::NoModifier) {
            m_main.toggleMaximized();
            // F11 stops here; every other event watched below still goes on to the base class.
            return true;
        }
    } else if (watched == Text1->viewport() && event->type() == QEvent::MouseMove) {
        auto *m = static_cast<QMouseEvent *>(event);
        // Clears a hover text left behind by the parts list or the HTML view.
        if (m->buttons() == Qt::NoButton && m->modifiers() == Qt::NoModifier)
            m_main.setStatus(QString());
    } else if (watched == SSTab1->tabBar() && event->type() == QEvent::MouseButtonRelease) {
        auto *m = static_cast<QMouseEvent *>(event);
        if (m->button() == Qt::RightButton && m->modifiers() == Qt::NoModifier) {
            // The menu belongs to the tab in front, not to the one under the pointer; tabs 2 to 4
            // have none.
            if (SSTab1->Tab() == 0)
                mnuPopText->ShowPopupMenu();
            else if (SSTab1->Tab() == 1)
                DHTMLEdit1_oncontextmenu();
        }
    }
    return Forms::Form::eventFilter(watched, event);
}

} // namespace Sorvik
