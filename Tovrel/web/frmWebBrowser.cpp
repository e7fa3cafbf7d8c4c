/*
 * Runs the browser window: toolbar, address box and status bar around a page that a separately
 * loaded engine module provides. An address from the box, the start address or a follow-up of the
 * filter ends in Navigate, which makes a URL of it and hands it to the page. The page calls back
 * through the host methods to have navigations filtered, requests allowed and its address, title
 * and progress shown. The controls exist from construction, but the toolbar, menus and start
 * address wait for the first show, in Form_Load, which also enters the window in a list shared by
 * the windows. Without the module there is no page, so code that uses m_page tests it first.
 */
#include "Tovrel/web/frmWebBrowser.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Html/HtmlEngine.h"
#include "Platform/Dialogs/Printing.h"
#include "Platform/Forms/ImageCombo.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Html/HtmlView.h"
#include "Platform/Internet/WinInet.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/web/BrowserShell.h"
#include "Tovrel/web/FtpPage.h"
#include "Tovrel/web/PageCharset.h"
#include "Tovrel/web/PageKeeper.h"
#include "Tovrel/web/PageRecorder.h"
#include "Tovrel/web/WebOptions.h"
#include "Tovrel/web/WebRules.h"
#include "Tovrel/works/NavigationFilter.h"

#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLibrary>
#include <QLocale>
#include <QPainter>
#include <QPair>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTime>
#include <QThread>
#include <QDeadlineTimer>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

namespace Web {

namespace {

// How long after its first show the window holds on to being maximised.
constexpr int kKeepMaximizedMs = 2000;
// How much of a cached page tells its code page.
constexpr qint64 kLabelHead = 64 * 1024;

// Outcome of the one attempt to load the module. A null factory means that no page can be made;
// error comes from the search for the module and is shown where the page would be.
struct EngineModule {
    BrowserEngineFactory factory = nullptr;
    QString error;
};

// The engine module, loaded once and never unloaded; the engine's start-up is the letters' view's
// own.
const EngineModule &engineModule()
{
    // The initialiser of a static local runs once, on the first call. A failed search is
    // remembered as well, so later windows neither repeat it nor log the warning again.
    static const EngineModule module = [] {
        EngineModule m;
        const QString path = Html::findEngineModule(QLatin1String(kBrowserEngineModule), kBrowserEngineFactory, &m.error);
        if (path.isEmpty()) {
            qWarning("Browser: the engine module cannot be loaded: %s", qPrintable(m.error));
            return m;
        }
        // Destroying a QLibrary does not unload the library, so the factory's address stays valid
        // after this local object is gone.
        QLibrary library(path);
        m.factory = reinterpret_cast<BrowserEngineFactory>(library.resolve(kBrowserEngineFactory));
        return m;
    }();
    return module;
}

// Returns null when there is no factory, and buildControls then puts a label in the page's place.
// The host is the window that receives the page's calls.
BrowserPage *makePage(BrowserHost *host, QWidget *parent)
{
    const EngineModule &m = engineModule();
    if (!m.factory)
        return nullptr;
    // The environment is prepared for the first page alone. Once started is true, later pages go
    // straight to the factory and leave the variable untouched.
    static bool started = false;
    bool switchSet = false;
    if (!started) {
        bool available = false;
        switchSet = Html::HtmlView::prepareEngine(&available);
        // Chromium does not start as root with its sandbox on, so the variable is set for that
        // case if prepareEngine leaves available false. A value already in the environment is
        // kept.
        if (!available && ::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX")) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
            switchSet = true;
        }
    }
    BrowserPage *page = m.factory(kBrowserEngineVersion, host, parent);
    if (!started && switchSet)
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");  // read by now; programs started from here decide for themselves
    started = true;
    return page;
}

// Windows in the order of their first show, as Form_Load appends them. The guarded pointers turn
// null when a window is destroyed, and windows() leaves those out.
QList<QPointer<frmWebBrowser>> &openWindows()
{
    static QList<QPointer<frmWebBrowser>> list;
    return list;
}

// The guarded pointer clears itself when the window is closed and deleted, which is how
// defaultWindow knows that it has to make a new one.
QPointer<frmWebBrowser> &defaultInstance()
{
    static QPointer<frmWebBrowser> w;
    return w;
}

// Pictures of imlIcons and the theme names tried for each.
struct PictureDef {
    // Name of the picture in the image list; its first letter is also what is drawn when the theme
    // has no such icon.
    const char *key;
    const char *theme;
};
// The rest of the window names pictures by these keys: showOfflineButton chooses between Connect
// and Disconnect, and Form_Load replaces Print, Stop, Search2 and mail. Renaming a key here means
// renaming it there too.
constexpr PictureDef kPictures[] = {
    {"Back", "go-previous"}, {"Forward", "go-next"}, {"Stop", "process-stop"}, {"Home", "go-home"},
    {"Search", "system-search"}, {"Connect", "network-transmit-receive"}, {"Disconnect", "network-offline"},
    {"Open", "document-open"}, {"Save", "document-save"}, {"Properties", "document-properties"},
    {"CurPath", "folder"}, {"Print", "document-print"}, {"Preview", "document-print-preview"},
    {"Fav", "bookmark-new"}, {"CurPrj", "folder-documents"}, {"NewWindow", "window-new"},
    {"Help", "help-contents"}, {"Dial-Up", "network-wired"}, {"Instruments", "preferences-system"},
    {"ClosePopup", "window-close"}, {"NoQ", "dialog-warning"}, {"url", "text-html"}, {"IEdoc", "text-html"},
    {"Refresh", "view-refresh"}, {"OpenFold", "folder-open"}, {"WebArc", "folder-documents"},
    {"Search2", "edit-find"}, {"mail", "mail-send"}, {"LoadPic", "image-x-generic"}, {"NoPic", "image-missing"},
};

QImage letterPicture(const QString &key)
{
    return IconExtract::themeIconOrLetter(QString(), key.left(1), 16);
}

// Tries the theme first and falls back to the letter picture, so "Print" is drawn as "P" when the
// theme has no document-print. A null theme goes straight to the letter.
Forms::Picture picture(const char *theme, const QString &key)
{
    QImage img = theme ? IconExtract::themeIcon(QString::fromLatin1(theme), 16) : QImage();
    if (img.isNull())
        img = letterPicture(key);
    return Forms::Picture(QPixmap::fromImage(img));
}

// The file address of a local path; a "#anchor" after the name of a file that is there is the
// address's fragment, not part of the name.
QUrl localFileUrl(const QString &native)
{
    // The whole name is tried first, so an existing file with '#' in its name keeps it. For
    // "page.htm#top", where just page.htm exists, hash is 8: the first 8 characters become the
    // file and "top" the fragment. A '#' at the very start is not taken as a separator.
    const qsizetype hash = native.lastIndexOf(u'#');
    if (hash > 0 && !QFileInfo::exists(native) && QFileInfo(native.left(hash)).isFile()) {
        QUrl url = QUrl::fromLocalFile(native.left(hash));
        url.setFragment(native.mid(hash + 1));
        return url;
    }
    return QUrl::fromLocalFile(native);
}

// An address as the engine takes it: a Windows path or a native one becomes a file address.
QUrl engineUrl(const QString &address)
{
    // An address already written with "file:" is a URL, not a path, so it skips this branch and is
    // parsed as a URL below.
    const QString local = NavigationFilter::localPath(address);
    if (!local.isEmpty() && !address.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return localFileUrl(WinPath::toNative(local));
    if (address.startsWith(u'/'))
        return localFileUrl(address);
    // fromUserInput supplies a scheme where there is none, so a bare host name becomes an http
    // address. Text it can make nothing of gives an empty URL.
    return QUrl::fromUserInput(address);
}

// Registering the handler, removing it and the test in Navigate have to agree on this one name.
const QString kMailScheme = QStringLiteral("mailto");

// The logins of the ftp addresses the windows were sent to (host:port -> user, password): the
// engine hands its loads over without them, to whichever window serves its scheme.
QHash<QString, QPair<QString, QString>> &ftpLogins()
{
    // Logins stay in memory as long as the process runs. A later login for the same host and port
    // replaces the earlier one, for every window.
    static QHash<QString, QPair<QString, QString>> logins;
    return logins;
}

// Navigate stores a login under this key and ftpRequested looks it up, so both must arrive at the
// same text. The host is lowered and an absent port counts as 21: "Files" without a port and
// "files" with port 21 both give "files:21".
QString ftpSite(const QUrl &url)
{
    return url.host().toLower() + u':' + QString::number(url.port(21));
}

// Allocated once and not deleted, so the object that QDesktopServices calls does not depend on the
// order in which statics are destroyed at exit.
MailLinks &mailLinks()
{
    static MailLinks *links = new MailLinks;
    return *links;
}

} // namespace

// QDesktopServices calls this by its name for mail links opened inside the program. The active
// window takes the link, otherwise the one that was first shown last; with no window the link is
// dropped. The result of acceptNavigation is not needed, since it starts the mail action itself.
void MailLinks::open(const QUrl &url)
{
    QList<frmWebBrowser *> open = frmWebBrowser::windows();
    if (open.isEmpty())
        return;
    frmWebBrowser *target = open.last();
    for (frmWebBrowser *w : std::as_const(open))
        if (w->isActiveWindow())
            target = w;
    target->acceptNavigation(url, false, true);
}

// Makes the window with its controls but does not list it or fill its toolbar; both happen when it
// is first shown.
frmWebBrowser::frmWebBrowser(QWidget *parent) : QWidget(parent, Qt::Window)
{
    // Each window registers the same shared object, so doing it again changes nothing. The
    // destructor takes the handler away once no listed window is left.
    QDesktopServices::setUrlHandler(kMailScheme, &mailLinks(), "open");
    setObjectName(QStringLiteral("frmWebBrowser"));
    // Closing deletes the window. Anything that may run later must therefore hold a guarded
    // pointer or use the window as its context object, as the timers and callbacks below do.
    setAttribute(Qt::WA_DeleteOnClose);
    buildControls();
    // The window opens maximised. Its normal size is the whole work area as well, so a window
    // manager that maps it before maximising it, or the user restoring it, shows no small window
    // in a corner; the place is the frame's, so its title bar stays on the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().topLeft());
        resize(screen->availableGeometry().size());
    }
    setWindowState(Qt::WindowMaximized);
}

// The window leaves the list first, so that the test at the end counts just the others. The keeper
// and the page charset object are told to forget the page before it is destroyed, because they are
// still there when it goes.
frmWebBrowser::~frmWebBrowser()
{
    openWindows().removeAll(QPointer<frmWebBrowser>(this));
    if (m_keeper)
        m_keeper->setPage(nullptr);
    if (m_charset)
        m_charset->setPage(nullptr);
    m_page.reset();
    if (windows().isEmpty())
        QDesktopServices::unsetUrlHandler(kMailScheme);
}

// Asking for the error also makes the one loading attempt if there has been none yet.
QString frmWebBrowser::engineError()
{
    return engineModule().error;
}

// The fields must be set before showMaximized, because showing runs Form_Load at once and that
// reads StartingAddress. An empty address opens the window without loading anything. The window
// deletes itself on close, so the caller does not own it.
frmWebBrowser *frmWebBrowser::open(const QString &startingAddress, bool popups, qint16 noQ)
{
    auto *w = new frmWebBrowser;
    w->StartingAddress = startingAddress;
    w->cPopW = popups;
    w->NoQ = noQ;
    w->showMaximized();
    return w;
}

// Gives plain pointers from a fresh list, in the order of first show. Do not keep them across a
// return to the event loop, where a window may be closed and deleted.
QList<frmWebBrowser *> frmWebBrowser::windows()
{
    QList<frmWebBrowser *> out;
    for (const auto &w : std::as_const(openWindows()))
        if (w)
            out << w;
    return out;
}

// Makes the window if there is none but does not show it, so a new one appears in windows() only
// after its first show.
frmWebBrowser *frmWebBrowser::defaultWindow()
{
    QPointer<frmWebBrowser> &w = defaultInstance();
    if (!w)
        w = new frmWebBrowser;
    return w;
}

// Stacks toolbar, address row, page and status bar from top to bottom; the page has the stretch
// and takes the height left over. The buttons of the toolbar come later, in Form_Load.
void frmWebBrowser::buildControls()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_icons = new Forms::ImageList(QStringLiteral("imlIcons"), this);
    for (const PictureDef &def : kPictures)
        m_icons->Add(QString::fromLatin1(def.key), picture(def.theme, QString::fromLatin1(def.key)));
    m_addressIcons = new Forms::ImageList(QStringLiteral("ImlAddress"), this);
    m_addressIcons->Add(QStringLiteral("HTML"), picture("text-html", QStringLiteral("HTML")));

    m_toolbar = new Forms::Toolbar(this, QStringLiteral("tbToolBar"));
    layout->addWidget(m_toolbar);

    m_picAddress = new QWidget(this);
    m_picAddress->setObjectName(QStringLiteral("picAddress"));
    auto *row = new QHBoxLayout(m_picAddress);
    row->setContentsMargins(4, 2, 4, 2);
    m_lblAddress = new QLabel(QStringLiteral("Адрес:"), m_picAddress);
    m_address = new Forms::ImageCombo(m_picAddress, QStringLiteral("cboAddress"));
    m_address->setEditable(true);
    // The list is filled by showAddressList from m_addresses alone. Without NoInsert the box would
    // add typed text of its own on Enter.
    m_address->setInsertPolicy(QComboBox::NoInsert);
    m_address->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_address->setImageList(m_addressIcons);
    m_lblAddress->setBuddy(m_address);
    m_cmdGo = new Forms::CommandButton(m_picAddress, QStringLiteral("cmdGo"));
    m_cmdGo->setIcon(QIcon(QPixmap::fromImage(IconExtract::themeIconOrLetter(QStringLiteral("go-jump go-next"),
                                                                              QStringLiteral(">"), 16))));
    m_cmdGo->setToolTip(QStringLiteral("Перейти к странице в поле адреса"));
    row->addWidget(m_lblAddress);
    row->addWidget(m_address, 1);
    row->addWidget(m_cmdGo);
    layout->addWidget(m_picAddress);

    // The page may be null. The keeper and the charset object are made and given it either way, so
    // the page's events can call them without a test.
    m_page.reset(makePage(this, this));
    m_keeper = new PageKeeper(this);
    m_keeper->setPage(m_page.get());
    m_charset = new PageCharset(this);
    m_charset->setPage(m_page.get());
    // The forced write after a load says what it writes, as the toolbar's item does.
    connect(m_keeper, &PageKeeper::forcedWrite, this, [this](const QString &address, bool done) {
        const QString u = cQuenta::instance().DecodeUrl(address);
        // The signal comes with done false when the forced cache write is announced and true when
        // it has finished; the status text tells the two apart.
        setStatus(done ? QStringLiteral("Запись в Кэш ") + u + QStringLiteral(" завершена")
                       : QStringLiteral("Принудительная запись в Кэш ") + u);
    });
    // Without an engine, a label with the reason stands in the layout under the same object name,
    // so m_pageWidget is set in both cases.
    if (m_page) {
        m_pageWidget = m_page->widget();
    } else {
        auto *label = new QLabel(QStringLiteral("Просмотр страниц недоступен: ") + engineError(), this);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignCenter);
        m_pageWidget = label;
    }
    m_pageWidget->setObjectName(QStringLiteral("brwWebBrowser"));
    layout->addWidget(m_pageWidget, 1);

    m_status = new Forms::StatusBar(this, QStringLiteral("StatusBar1"));
    // Widths are in twips, 1440 to the inch: at 96 dpi, 3000 twips are 200 pixels. "Status" has to
    // stay first, since Form_Resize gives the first panel whatever width the others leave.
    const QPair<const char *, double> panels[] = {{"Status", 3000}, {"Command", 1300}, {"Size", 700},
                                                  {"WeekDay", 350}, {"Date", 1000}, {"Time", 800}};
    for (const auto &p : panels)
        m_status->Panels().Add(0, QString::fromLatin1(p.first))->setWidth(p.second);
    // The bar places its panels itself: the layout gives it the height of a line of its text.
    m_status->setFixedHeight(qMax(Forms::Twips::toPixelsY(270), m_status->fontMetrics().height() + 8));
    layout->addWidget(m_status);
    // The progress bar is a child of the status bar but in no layout; Progressbar1_Resize lays it
    // over the "Command" panel by hand.
    m_progress = new QProgressBar(m_status);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setTextVisible(false);
    m_progress->setRange(0, 100);
    m_progress->hide();

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &frmWebBrowser::clock);
    m_clock->start();
    // Started with a navigation and stopped by its own first tick that finds the page not loading.
    // Without a page busy() is false, so it ends at once.
    m_busyPoll = new QTimer(this);
    m_busyPoll->setInterval(5);
    connect(m_busyPoll, &QTimer::timeout, this, [this] {
        if (!busy())
            m_busyPoll->stop();
    });

    // Picking from the list, the Go button and Enter all lead to cboAddress_Click, so its guard
    // against navigating during a refill covers the three.
    connect(m_address, &Forms::ImageCombo::Click, this, &frmWebBrowser::cboAddress_Click);
    // Enter reaches the box itself while it has the focus, the line edit when that has it.
    m_address->installEventFilter(this);
    m_address->lineEdit()->installEventFilter(this);
    // textEdited is emitted for the user's typing and not for setText, so addresses written by the
    // code do not set the flag.
    connect(m_address->lineEdit(), &QLineEdit::textEdited, this, [this] { m_addressTyped = true; });
    connect(m_cmdGo, &QPushButton::clicked, this, &frmWebBrowser::cboAddress_Click);
    connect(m_toolbar, &Forms::Toolbar::ButtonClick, this, &frmWebBrowser::tbToolBar_ButtonClick);
    connect(m_toolbar, &Forms::Toolbar::ButtonDropDown, this, &frmWebBrowser::ButtonDropDown);
    connect(m_toolbar, &Forms::Toolbar::ButtonMenuClick, this,
            [this](Forms::ButtonMenu *m) { tbToolBar_ButtonMenuClick(m->Key()); });
}

bool frmWebBrowser::busy() const
{
    return m_page && m_page->loading();
}

// Lets the keeper finish its pending reads for at most ms milliseconds. All kinds of events are
// handled meanwhile, so other handlers run inside this call. Nothing tells the caller whether the
// reads ended or the time ran out.
void frmWebBrowser::finishKeeping(int ms)
{
    // Each read that ends is an event: the loop sleeps until one comes, or the time is up.
    QDeadlineTimer deadline(ms);
    // The deadline by itself raises no event. Without this timer, a loop with nothing to do would
    // sleep on past the deadline.
    QTimer wake;
    wake.setSingleShot(true);
    wake.start(ms);
    while (m_keeper && m_keeper->pending() > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void frmWebBrowser::showEvent(QShowEvent *event)
{
    // Has to be read before Form_Load, which sets m_loaded.
    const bool first = !m_loaded;
    if (!m_loaded)
        Form_Load();
    QWidget::showEvent(event);
    // The page's view makes the window anew once it is shown, and a window manager may then take
    // it as a normal window of the whole screen's size: for a moment after the first show the
    // window keeps asking to be maximised.
    if (first && isMaximized()) {
        // changeEvent acts on this flag. It is cleared by its first use there, by a page that asks
        // for its own geometry, or after 2000 ms, whichever comes first.
        m_keepMaximized = true;
        QTimer::singleShot(kKeepMaximizedMs, this, [this] { m_keepMaximized = false; });
    }
    // Activation: the progress bar in place, shown only when full, the focus in the address.
    Progressbar1_Resize();
    m_address->setFocus();
}

// Runs once and finishes what the constructor left open. The order counts: pictures are replaced
// before the toolbar is set up, the mail button is looked up after it, and the start address comes
// last, when buttons, menus and panels are ready for the page's events.
void frmWebBrowser::Form_Load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    // Listing the window here and not in the constructor keeps one that was not shown out of
    // windows(), and so out of the choice for mail links.
    if (!openWindows().contains(QPointer<frmWebBrowser>(this)))
        openWindows().append(this);
    setWindowTitle(QStringLiteral("Web"));
    BrowserShell &shell = browserShell();
    // The themed look, and the pictures of the product's icon library in place of the theme's.
    if (shell.themed()) {
        MakeGlimra &g = MakeGlimra::instance();
        g.MakeXPStatusBar(m_status);
        g.MakeXPProgressbar(m_progress);
        g.MakeXPButton(m_cmdGo);
        g.MakeXPToolbar(m_toolbar);
        // Pairs a picture's number in the icon library with its key here. A number that yields no
        // picture leaves the theme's one in place.
        for (const auto &[number, key] : {std::pair{4, "Print"}, std::pair{10, "Stop"}, std::pair{11, "Search2"}}) {
            const QImage icon = shell.libraryIcon(number);
            if (icon.isNull())
                continue;
            m_icons->Remove(QString::fromLatin1(key));
            m_icons->Add(QString::fromLatin1(key), Forms::Picture(QPixmap::fromImage(icon)));
        }
        if (const QImage html = shell.libraryIcon(1); !html.isNull()) {
            // The box is detached while the "HTML" picture is exchanged, so it is not attached to
            // the list at the moment when that key is absent.
            m_address->setImageList(nullptr);
            m_addressIcons->Remove(QStringLiteral("HTML"));
            m_addressIcons->Add(QStringLiteral("HTML"), Forms::Picture(QPixmap::fromImage(html)));
            m_address->setImageList(m_addressIcons);
            m_address->update();
        }
    }
    // The mail button: the suite's client or the desktop's default, else hidden.
    if (const QImage picture = shell.mailIcon(); !picture.isNull() && m_icons->Exists(QStringLiteral("mail"))) {
        // The new mail picture goes back to the index the old one had.
        const int at = m_icons->IndexOf(QStringLiteral("mail"));
        m_icons->Remove(QStringLiteral("mail"));
        m_icons->Add(at, QStringLiteral("mail"), Forms::Picture(QPixmap::fromImage(picture)));
    }
    InitBrowserToolbar();
    // The command is kept in the button's tag. An empty command means there is no mail program to
    // start, and the button is hidden.
    if (Forms::Button *mail = m_toolbar->Buttons().Item(QStringLiteral("mail"))) {
        const QString command = shell.mailCommand();
        mail->setVisible(!command.isEmpty());
        mail->setTag(command);
        if (!command.isEmpty())
            mail->setToolTipText(shell.mailToolTip());
    }
    Form_Resize();
    auto dropDown = [this] {
        auto *m = new Forms::PopupMenu(this);
        m->setOwner(m_toolbar);
        m->setImageList(m_icons);
        m->setStyleSwitch(true);
        return m;
    };
    m_mnFind = dropDown();
    m_mnSave = dropDown();
    m_mnCurPrj = dropDown();
    // The menu reports only the position of the clicked item, which is looked up in the Save
    // button's own menu to get the key. The two must hold their items in the same order.
    connect(m_mnSave, &Forms::PopupMenu::Click, this, [this](int n) {
        if (Forms::ButtonMenu *m = m_toolbar->Buttons().Item(QStringLiteral("Save"))->ButtonMenus().Item(n))
            tbToolBar_ButtonMenuClick(m->Key());
    });
    connect(m_mnFind, &Forms::PopupMenu::Click, this, &frmWebBrowser::mnFind_Click);
    connect(m_mnFind, &Forms::PopupMenu::ItemHighlight, this, [this](int n, bool, bool) {
        setStatus(cQuenta::instance().DecodeUrl(m_mnFind->ItemKey(n)));
    });
    connect(m_mnCurPrj, &Forms::PopupMenu::Click, this, &frmWebBrowser::mnCurPrj_Click);
    // The keys of this menu are not shown as they are: DocumentTarget first turns one into the
    // address behind it, which is then decoded.
    connect(m_mnCurPrj, &Forms::PopupMenu::ItemHighlight, this, [this](int n, bool, bool) {
        setStatus(cQuenta::instance().DecodeUrl(WebRules::DocumentTarget(m_mnCurPrj->ItemKey(n))));
    });
    InitBrowserButtonMenus();
    InitSearchEngines();
    FillCurrentProjectMenu();
    refreshButtons();
    clock();
    if (!StartingAddress.isEmpty()) {
        m_address->setEditText(StartingAddress);
        m_addresses.append(StartingAddress);
        showAddressList();
        // showAddressList selects the first item of the list, which may change the text in the
        // box, so the start address is written once more.
        m_address->setEditText(StartingAddress);
        m_busyPoll->start();
        Navigate(StartingAddress);
    }
}

// The way to the page for the box, the start address and the filter's follow-ups. The filter is
// called with typed true, so it is told of no page that the navigation comes from.
void frmWebBrowser::Navigate(const QString &address)
{
    m_requested = address;
    if (!m_page)
        return;
    // The window's own addresses pass the filter here too: the engine does not ask about an
    // address it has no scheme for ("mailto:", "ftp:", whose archives and programs go to the
    // download window).
    const QUrl url = engineUrl(address);
    // A mail address is not loaded. The filter decides what becomes of it and acceptNavigation
    // carries that out, so its result is of no use here.
    if (url.scheme().compare(kMailScheme, Qt::CaseInsensitive) == 0) {
        acceptNavigation(url, true, true);
        return;
    }
    // An empty result means that the address is not ftp, and the steps below go by that. Other
    // addresses are not filtered here, since the engine asks about them itself.
    QUrl ftp = WebRules::EngineFtpUrl(url);
    if (!ftp.isEmpty() && !acceptNavigation(url, true, true))
        return;
    if (!ftp.isEmpty() && !url.userName().isEmpty()) {
        // The login must be stored before the load starts, because ftpRequested looks it up when
        // the engine asks for the data. The address handed to the engine then carries neither user
        // name nor password.
        ftpLogins().insert(ftpSite(url), {url.userName(), url.password()});
        ftp = ftp.adjusted(QUrl::RemoveUserInfo);
    }
    // Set before each load, so that a change of the option takes effect with the next page.
    m_page->setImagesShown(WebOptions::IsInlineImagesOn());
    m_page->load(ftp.isEmpty() ? url : ftp);
}

// The flag is up while the code refills the list or changes its first item. Without this test, the
// click raised by that would navigate to an address nobody picked.
void frmWebBrowser::cboAddress_Click()
{
    if (mbDontNavigateNow)
        return;
    m_busyPoll->start();
    Form_Resize();
    // Cleared before navigating, so that the address of the new page may replace the typed text
    // when showAddressList runs.
    m_addressTyped = false;
    Navigate(m_address->currentText());
}

// Takes Enter from the main keys and the keypad for both the box and its line edit. Returning true
// ends the event there, so the box does not handle the same key a second time.
bool frmWebBrowser::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_address || watched == m_address->lineEdit()) && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            cboAddress_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- Navigation filter and the page's events --------------------------------------------------

bool frmWebBrowser::acceptNavigation(const QUrl &asked, bool typed, bool mainFrame)
{
    // An ftp address the engine loads under its own scheme passes the filter as itself.
    const QUrl ftp = WebRules::FtpUrl(asked);
    // From here the filter, the comparison with its answer and the address box all work with this
    // form, not with the engine's own ftp scheme.
    const QUrl url = ftp.isEmpty() ? asked : ftp;
    const QString address = url.toString(QUrl::FullyEncoded);
    // The mail question is given as a function, so the shell is asked just when the filter calls
    // it.
    NavigationFilter::Environment env;
    env.internalMail = [] { return browserShell().internalMail(); };
    // The page the navigation starts from; none for an address the window asked for itself.
    if (!typed && m_page)
        env.fromPage = QUrl(LocationURL()).toString();
    const NavigationFilter::Decision d = NavigationFilter::Filter(address, env);
    // Writes the address into the box without touching the list and returns false, so that a
    // branch can refuse the navigation in one step.
    auto cancelled = [this](const QString &shown) {
        m_address->setEditText(cQuenta::instance().DecodeUrl(shown));
        return false;
    };
    // True lets the load under way go on. The other outcomes return false and do their work from a
    // zero timer, so that no new load, mail or download starts while the engine is still inside
    // this call.
    switch (d.action) {
    case NavigationFilter::Action::Go:
        // A changed address is followed: the first navigation stops and the new one starts.
        if (d.url != address && engineUrl(d.url) != url) {
            // Reached when both the text and the parsed URL differ. An answer that differs merely
            // in spelling lets the load go on; following it would bring the same page to the
            // filter again.
            const QString next = d.url;
            // The window is the timer's context, so the call is dropped if the window is deleted
            // first. The address is captured by copy because d ends with this method.
            QTimer::singleShot(0, this, [this, next] { Navigate(next); });
            return cancelled(d.url);
        }
        // Frames inside a page pass the filter too, but they do not become the window's last
        // requested address.
        if (mainFrame)
            m_lastRequested = address;
        return true;
    case NavigationFilter::Action::Cancel:
        return cancelled(address);
    case NavigationFilter::Action::Navigate: {
        const QString next = d.url;
        QTimer::singleShot(0, this, [this, next] { Navigate(next); });
        return cancelled(d.url);
    }
    // Compose passes on the recipient and subject that the filter took from the link, MailDesktop
    // below the link as a whole.
    case NavigationFilter::Action::Compose: {
        const QString to = d.address, subject = d.subject;
        QTimer::singleShot(0, this, [to, subject] { browserShell().compose(to, subject); });
        return cancelled(address);
    }
    case NavigationFilter::Action::MailDesktop: {
        const QString link = d.url;
        QTimer::singleShot(0, this, [link] { browserShell().mailDesktop(link); });
        return cancelled(address);
    }
    case NavigationFilter::Action::Download: {
        // The engine's download is not taken: the shell's download window fetches the file.
        const QString link = d.url;
        QTimer::singleShot(0, this, [link] { browserShell().download(link); });
        return cancelled(address);
    }
    }
    return true;
}

BrowserPage *frmWebBrowser::createWindow()
{
    // With the ClosePopup button pressed the page gets no new window. NoQ records the refusal, the
    // buttons are refreshed, and null tells the engine that there is nothing to load into.
    if (m_toolbar->Buttons().Item(QStringLiteral("ClosePopup"))->Value() == 1) {
        NoQ = 1;
        refreshButtons();
        return nullptr;
    }
    Form_Resize();
    // The address is empty because the engine loads the new page itself. The popup settings go
    // over to the new window, and m_openedByPage later allows the page to close it.
    frmWebBrowser *w = open(QString(), cPopW, NoQ);
    w->m_openedByPage = true;
    return w->page();
}

// False stops the request. If cached was then filled in, it holds the address under which the URL
// cache serves the same content.
bool frmWebBrowser::allowRequest(const QUrl &url, bool image, QUrl *cached)
{
    const QString scheme = url.scheme().toLower();
    const bool remote = scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                        scheme == QLatin1String("ftp") || scheme == QLatin1String(Html::kFtpScheme);
    // A "data:" picture carries its bytes in the address and fetches nothing, so it is shown even
    // with pictures switched off.
    if (image && !WebOptions::IsInlineImagesOn() && scheme != QLatin1String("data"))
        return false;
    if (remote && WinInet::InetIsOffline(0)) {
        // Offline nothing goes out; the URL cache answers for whatever site it holds.
        QByteArray type;
        // The lookup serves as the test of whether the cache holds the address. The fragment is
        // dropped, as offlineFile drops it for its own search; without a place for the answer the
        // lookup is skipped.
        if (cached && !offlineFile(url, &type).isEmpty())
            *cached = WebRules::OfflineUrl(url.adjusted(QUrl::RemoveFragment));
        return false;
    }
    return true;
}

// Gives the native path of the cached copy, or an empty string if there is none. The type may be
// null; the file is then not opened.
QString frmWebBrowser::offlineFile(const QUrl &url, QByteArray *contentType)
{
    // The type is filled in two steps: the cache's own first, then a version refined by the first
    // 65536 bytes of the file. If the file cannot be opened, the first one stands.
    const QString file = WebRules::CachedFile(url.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded), contentType);
    if (file.isEmpty())
        return {};
    const QString native = WinPath::toNative(file);
    // A page that names no charset is shown in the one its bytes are in: the engine's own guess
    // takes a short Russian text for a western or far-eastern code page.
    if (contentType) {
        QFile head(native);
        if (head.open(QIODevice::ReadOnly))
            *contentType = WebRules::LabelledContentType(*contentType, head.read(kLabelHead));
    }
    return native;
}

void frmWebBrowser::ftpRequested(const QUrl &url, FtpAnswer done)
{
    QUrl address = url;
    const auto login = ftpLogins().constFind(ftpSite(url));
    // A user name in the address itself goes before a stored login. Without either, the address is
    // fetched as it came.
    if (url.userName().isEmpty() && login != ftpLogins().constEnd()) {
        address.setUserName(login->first);
        address.setPassword(login->second);
    }
    // The transfer runs off the window's thread; the answer comes back to it.
    QPointer<frmWebBrowser> self(this);
    // The worker holds copies of the address and the callback and only carries the guarded pointer
    // along; it is tested back on the application's thread.
    QThread *worker = QThread::create([self, address, done] {
        const WebFtp::Answer answer = WebFtp::fetch(address, QLatin1String(Html::kFtpScheme));
        // Posting to the application object runs this on the thread where windows are deleted, so
        // the window cannot vanish between the test and the callback. If it is already gone, done
        // is not called.
        QMetaObject::invokeMethod(qApp, [self, answer, done] {
            if (self)
                done(answer.found, answer.bytes, answer.contentType);
        }, Qt::QueuedConnection);
    });
    // Connected before the start, so that even a very short transfer is followed by the deletion
    // of its thread object.
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void frmWebBrowser::resourceRequested(const QUrl &url)
{
    m_keeper->requested(url);
}

// Turns the engine's address back into the one the user knows: a page from the cache gives its
// online address, the engine's ftp scheme gives plain ftp, anything else stays as it is. Empty
// without a page.
QString frmWebBrowser::LocationURL() const
{
    if (!m_page)
        return {};
    const QUrl shown = m_page->url();
    const QUrl online = WebRules::OnlineUrl(shown);
    const QUrl ftp = WebRules::FtpUrl(shown);
    return (!online.isEmpty() ? online : !ftp.isEmpty() ? ftp : shown).toString(QUrl::FullyEncoded);
}

void frmWebBrowser::urlChanged(const QUrl &url)
{
    // A page shown from the URL cache keeps its own address.
    const QUrl online = WebRules::OnlineUrl(url);
    const QUrl ftp = WebRules::FtpUrl(url);
    // The keeper gets the address as the engine has it; the list, the box and the signal get the
    // one turned back.
    m_keeper->shown(url);
    NavigateComplete(!online.isEmpty() ? online : !ftp.isEmpty() ? ftp : url);
}

void frmWebBrowser::loadStarted()
{
    m_keeper->started();
    m_charset->started();
    // One percent marks the start before the engine has reported any progress.
    loadProgress(1);
}

void frmWebBrowser::loadProgress(int percent)
{
    // The "Command" panel may have moved since the last report, so the bar is laid over it anew
    // each time.
    Progressbar1_Resize();
    const WebRules::Progress p = WebRules::ProgressOf(percent, 100);
    m_progress->setValue(p.value);
    // The "Size" panel keeps its text unless the new value comes with another one.
    if (p.sizeChanged)
        m_status->Panels().Item(QStringLiteral("Size"))->setText(p.size);
    m_progress->setVisible(p.visible);
}

void frmWebBrowser::loadFinished(bool ok)
{
    // A failed load is taken to 100 as well, so the bar does not stay halfway.
    loadProgress(100);
    if (m_page) {
        const QUrl url = m_page->url();
        // The keeper hears of failed loads too, the charset object just of successful ones. Both
        // get the engine's address, not the one shown to the user.
        m_keeper->loaded(url, browserShell().forceCacheWrite());
        if (ok)
            m_charset->loaded(url);
        lookForIcon(cQuenta::instance().DecodeUrl(url.toString(QUrl::FullyEncoded)));
    }
    showOffline();
    // Sent last, so that a listener finds the progress and the offline button already up to date.
    emit documentComplete(ok);
}

void frmWebBrowser::titleChanged(const QString &title)
{
    // Kept as the page gave it, even when empty, for the properties box and the print preview;
    // only the window's caption falls back to "Web".
    m_title = title;
    setWindowTitle(title.isEmpty() ? QStringLiteral("Web") : title);
}

void frmWebBrowser::linkHovered(const QString &url)
{
    setStatus(WebRules::StatusText(url, browserShell().archiveFolder()));
}

// Obeyed just by a window that a page opened through createWindow. Closing waits for the event
// loop, so that it does not run inside the page's own call.
void frmWebBrowser::windowCloseRequested()
{
    if (m_openedByPage)
        QTimer::singleShot(0, this, &QWidget::close);
}

void frmWebBrowser::geometryChangeRequested(const QRect &geometry)
{
    // Must come before showNormal: that changes the window state, and with the flag still up
    // changeEvent would maximise the window again.
    m_keepMaximized = false;  // the page asks for a place of its own
    showNormal();
    // The page asks for a size of its own area, so the height of the bars is added. With a toolbar
    // of 30, an address row of 28 and a status bar of 22 pixels, extra is 102 and a request for
    // 300 becomes 402.
    const int extra = m_toolbar->height() + m_picAddress->height() + 2 * m_status->height();
    setGeometry(geometry.x(), geometry.y(), geometry.width(), geometry.height() + extra);
}

// A request for full screen is met by maximising, which keeps toolbar and address in view. Leaving
// full screen changes nothing.
void frmWebBrowser::fullScreenRequested(bool on)
{
    if (on)
        showMaximized();
}

void frmWebBrowser::NavigateComplete(const QUrl &url)
{
    // The password is cut off before the address reaches the list, the box or the signal; a user
    // name stays in it.
    const QString encoded = url.toString(QUrl::FullyEncoded | QUrl::RemovePassword);
    if (encoded == QLatin1String("http:///") || url.isEmpty())
        return;
    QString address;
    // Decoding can throw. The encoded address is then used as it is, so the page still gets its
    // entry.
    try {
        address = cQuenta::instance().DecodeUrl(encoded);
    } catch (const Vb::VbError &) {
        address = encoded;
    }
    m_addresses.completed(address);
    showAddressList();
    emit navigateComplete(address);
}

// Rebuilds the box from m_addresses. What the user is typing is saved before the list is cleared
// and put back after the first item has been selected.
void frmWebBrowser::showAddressList()
{
    // An address the user is typing stays as typed when the list changes under it (a page's
    // address that comes late).
    QLineEdit *edit = m_address->lineEdit();
    const bool typing = edit && edit->hasFocus() && m_addressTyped;
    const QString typed = typing ? edit->text() : QString();
    const int cursor = typing ? edit->cursorPosition() : 0;
    const int selStart = typing ? edit->selectionStart() : -1;
    const int selLength = typing ? int(edit->selectedText().size()) : 0;
    // Up during the whole refill, since selecting an item may raise the click that navigates.
    mbDontNavigateNow = true;
    m_address->ComboItems().Clear();
    // An icon key that is not in the image list is replaced by an empty one, so the item appears
    // without a picture.
    for (const WebRules::AddressItem &item : m_addresses.items())
        m_address->ComboItems().Add(0, QString(), item.text, m_addressIcons->Exists(item.icon) ? item.icon : QString());
    if (m_address->ComboItems().Count() > 0)
        m_address->setSelectedItem(m_address->ComboItems().Item(1));
    if (typing) {
        // With its selection (a completion offered) and the cursor at the same end.
        edit->setText(typed);
        // setSelection leaves the cursor at start plus length, so a negative length puts it on the
        // left. Four characters selected from position 3 with the cursor at 3 come back as
        // setSelection(7, -4), with the cursor at 7 as setSelection(3, 4). selectionStart is -1
        // when nothing was selected.
        if (selStart < 0)
            edit->setCursorPosition(cursor);
        else if (cursor == selStart)
            edit->setSelection(selStart + selLength, -selLength);
        else
            edit->setSelection(selStart, selLength);
    }
    mbDontNavigateNow = false;
}

// Finds the page's icon in steps that answer later: the page lists its link elements,
// IconCandidate picks an address, the recorder fetches it, and SetAddressFavicon shows it. The
// window may be closed between steps, so each callback tests the guarded pointer.
void frmWebBrowser::lookForIcon(const QString &address)
{
    if (!m_page)
        return;
    QPointer<frmWebBrowser> self(this);
    // Gives one pair of rel and href for each link element, with an empty string for an attribute
    // that is not there.
    const QString script = QStringLiteral(
        "(function(){var r=[];var l=document.getElementsByTagName('link');"
        "for(var i=0;i<l.length;i++){r.push([l[i].getAttribute('rel')||'',l[i].getAttribute('href')||'']);}return r;})()");
    m_page->query(script, [self, address](const QVariant &answer) {
        if (!self)
            return;
        QList<QPair<QString, QString>> links;
        // value() yields an empty entry when a pair is too short, so an unexpected answer from the
        // page gives empty strings and no failure.
        for (const QVariant &v : answer.toList()) {
            const QVariantList pair = v.toList();
            links.append({pair.value(0).toString(), pair.value(1).toString()});
        }
        const QString candidate = WebRules::IconCandidate(address, links).trimmed();
        if (candidate.isEmpty() || !WebRules::IconAddressAllowed(candidate))
            return;
        PageRecorder::instance().record(QUrl(candidate), [self, candidate](const QString &file) {
            if (self && !file.isEmpty())
                self->SetAddressFavicon(file, candidate);
        });
    });
}

// The icon's address is its key in the image list, so a file is read and scaled the first time and
// the stored picture serves later calls. A file that cannot be read as a picture leaves the item
// as it was.
void frmWebBrowser::SetAddressFavicon(const QString &localFile, const QString &iconAddress)
{
    if (!m_addressIcons->Exists(iconAddress)) {
        QImage img;
        switch (WebRules::IconFileKind(localFile)) {
        case WebRules::IconFile::None:
            break;
        case WebRules::IconFile::Icon:
        case WebRules::IconFile::Picture:
            img.load(WinPath::toNative(localFile));
            break;
        }
        if (img.isNull()) {
            // The cache names its files after the address; read it as a picture of any kind.
            if (WebRules::IconFileKind(iconAddress) == WebRules::IconFile::None)
                return;
            img.load(WinPath::toNative(localFile));
            if (img.isNull())
                return;
        }
        // Scaled to fit 16 by 16 with its proportions kept: a picture of 32 by 16 becomes 16 by 8.
        m_addressIcons->Add(iconAddress, Forms::Picture(QPixmap::fromImage(
                                             img.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
    }
    // The stored list is changed along with the box, so the icon is still there when
    // showAddressList next rebuilds the items.
    m_addresses.setFirstIcon(iconAddress);
    if (m_address->ComboItems().Count() > 0) {
        // What the user is typing in the box stays as it is.
        QLineEdit *edit = m_address->lineEdit();
        // Setting the picture of the first item can write that item's text into the box; text and
        // cursor are put back if it did. The flag below keeps such a change from navigating.
        const QString typed = edit ? edit->text() : QString();
        const int cursor = edit ? edit->cursorPosition() : 0;
        mbDontNavigateNow = true;
        m_address->ComboItems().Item(1)->setImage(iconAddress);
        if (edit && edit->text() != typed) {
            edit->setText(typed);
            edit->setCursorPosition(cursor);
        }
        mbDontNavigateNow = false;
    }
}

void frmWebBrowser::setStatus(const QString &text)
{
    m_status->Panels().Item(QStringLiteral("Status"))->setText(text);
}

void frmWebBrowser::clock()
{
    const QLocale ru(QLocale::Russian, QLocale::Russia);
    // The long Russian form puts the time zone after a space, and only the part before it is kept:
    // "14:05:09 MSK" becomes "14:05:09".
    m_status->Panels().Item(QStringLiteral("Time"))->setText(ru.toString(QTime::currentTime(), QLocale::LongFormat).section(u' ', 0, 0));
    const QString day = ru.dayName(QDate::currentDate().dayOfWeek(), QLocale::ShortFormat);
    Forms::Panel *weekDay = m_status->Panels().Item(QStringLiteral("WeekDay"));
    // Day and date are compared first, so their panels are written when they change and not at
    // every tick of the second.
    if (weekDay->Text() != day)
        weekDay->setText(day);
    const QString date = ru.toString(QDate::currentDate(), QLocale::ShortFormat);
    Forms::Panel *datePanel = m_status->Panels().Item(QStringLiteral("Date"));
    if (datePanel->Text() != date)
        datePanel->setText(date);
}

// Asks for the state anew, then updates this window's button and tells the shell.
// showOfflineButton does the drawing alone, so it can be used without telling the shell again.
void frmWebBrowser::showOffline()
{
    const bool offline = WinInet::InetIsOffline(0) != 0;
    showOfflineButton(offline);
    browserShell().offlineChanged(offline);
}

void frmWebBrowser::showOfflineButton(bool offline)
{
    m_toolbar->Buttons().Item(QStringLiteral("Offline"))->setImage(offline ? QStringLiteral("Disconnect")
                                                                           : QStringLiteral("Connect"));
}

void frmWebBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

void frmWebBrowser::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && m_keepMaximized && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
        // Cleared first, so the window asks to be maximised again only once. The request waits
        // until the present state change has been dealt with. A minimised window is left alone.
        m_keepMaximized = false;
        QTimer::singleShot(0, this, [this] { setWindowState(windowState() | Qt::WindowMaximized); });
    }
    // Each activation: the progress bar in place, shown only when full, the focus in the address.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        Progressbar1_Resize();
        // The bar runs from 0 to 100, so it shows here only at 100. One standing at 40 is hidden
        // until the next loadProgress decides anew.
        m_progress->setVisible(m_progress->value() == m_progress->maximum() && m_progress->value() > 0);
        m_cmdGo->update();
        m_address->setFocus();
    }
}

void frmWebBrowser::Form_Resize()
{
    // The layout places the address box, the page and the status bar; the first status panel
    // takes what the other five leave.
    double others = 0;
    for (int i = 2; i <= m_status->Panels().Count(); ++i)
        others += m_status->Panels().Item(i)->Width();
    // Counted in twips, with 80 left spare. At 96 dpi a window 1000 pixels wide has 15000, the
    // other panels take 4150 as set in buildControls, and the first gets 10770. Below 282 pixels
    // the result is negative and the panel keeps its width.
    const double first = Forms::Twips::fromPixelsX(width()) - others - 80;
    if (first >= 0)
        m_status->Panels().Item(1)->setWidth(first);
    Progressbar1_Resize();
}

void frmWebBrowser::Progressbar1_Resize()
{
    Forms::Panel *command = m_status->Panels().Item(QStringLiteral("Command"));
    // Without the panel or its label there is nothing to align with, and the bar stays where it
    // is.
    if (!command || !command->label())
        return;
    const QRect r = command->label()->geometry();
    const int h = m_status->height();
    // Leaves a small margin inside the panel. A label at 200 with a width of 90 in a bar 22 high
    // gives left 202, top 3, width 87 and height 15, as the fractions are cut off.
    m_progress->setGeometry(r.left() + int(0.025 * r.width()), int(0.14 * h), int(0.97 * r.width()), int(0.72 * h));
}

void frmWebBrowser::HTMLProperties()
{
    if (!m_page)
        return;
    // LocationURL is used and not the page's own address, so a page from the cache is listed under
    // its online address.
    Boxes::MsgBox(QStringLiteral("Заголовок: ") + m_title + QStringLiteral("\r\nАдрес: ") +
                      cQuenta::instance().DecodeUrl(LocationURL()),
                  Boxes::vbInformation, QStringLiteral("Свойства страницы"));
}

void frmWebBrowser::HTMLPreviewPrint()
{
    if (!m_page)
        return;
    // The preview prints the page anew for each page set-up; the window may be gone by then.
    QPointer<frmWebBrowser> self(this);
    const Printing::PagePainter paint = [self](QPrinter &printer) {
        if (self && self->m_page)
            self->m_page->print(printer);
    };
    // The painter goes to the dialog as one of its named parameters, next to the title, and prints
    // nothing once the window or its page is gone.
    Boxes::Dialog(Printing::kPreviewName, {{QLatin1String(Printing::kPreviewTitle), m_title},
                                           {QLatin1String(Printing::kPreviewPainter), QVariant::fromValue(paint)}});
}

void frmWebBrowser::HTMLPrint()
{
    if (!m_page)
        return;
    Boxes::FileDialogRequest request;
    request.kind = Boxes::FileDialogRequest::Print;
    // A null printer means that there is none to print on, and nothing happens. The page is tested
    // again because the dialog stood in between.
    const std::unique_ptr<QPrinter> printer = Printing::printerFor(Boxes::FileDialog(request));
    if (printer && m_page)
        m_page->print(*printer);
}

} // namespace Web
