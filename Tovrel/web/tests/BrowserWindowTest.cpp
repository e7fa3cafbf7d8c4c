// The browser window against a local web server serving a small site built by the test (a page
// with a picture, a frame, a site icon and links, a second page, a frameset): navigation and the
// address list, the URL cache, pop-ups, the navigation filter, offline work and the picture
// option, the toolbar's menus and keys, web shortcuts and opening files.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Dialogs/Printing.h"
#include "Platform/Forms/ImageCombo.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Internet/UrlCache.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/ftp/tests/FtpPeers.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/web/BrowserShell.h"
#include "Tovrel/web/PageReader.h"
#include "Tovrel/web/WebCommands.h"
#include "Tovrel/web/WebOptions.h"
#include "Tovrel/web/WebRules.h"
#include "Tovrel/web/frmWebBrowser.h"
#include "tests/support/Peers.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProgressBar>
#include <QProcess>
#include <QStringEncoder>
#include <QTcpSocket>
#include <QTest>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 30000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

QByteArray png(Qt::GlobalColor color, const char *format = "PNG")
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes;
}

// What the windows asked of the shell.
struct RecordingShell : Web::BrowserShell {
    QStringList *calls;
    QString folder;
    explicit RecordingShell(QStringList *c, QString f) : calls(c), folder(std::move(f)) {}
    void savePage(Web::frmWebBrowser &, int kind) override { *calls << QStringLiteral("save %1").arg(kind); }
    QString viewFolder() const override { return folder; }
    void shortcutMade(const QString &f, const QString &name) override { *calls << QStringLiteral("made ") + f + u' ' + name; }
    void help(const QString &topic) override { *calls << QStringLiteral("help ") + topic; }
    void mailDesktop(const QString &url) override { *calls << QStringLiteral("mail ") + url; }
    void download(const QString &url) override { *calls << QStringLiteral("download ") + url; }
    bool composer = false;
    bool internalMail() const override { return composer; }
    bool force = false;
    bool forceCacheWrite() const override { return force; }
    void compose(const QString &address, const QString &subject) override
    {
        *calls << QStringLiteral("compose ") + address + QStringLiteral(" / ") + subject;
    }
};

// The folder server of Python with a handler of the test's own: its answers allowing reads from
// any origin, sent as no cache may keep them, or "/go" redirected to a local file.
const char kServerHead[] = R"(
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
)";
const char kServerTail[] = R"(
server = http.server.ThreadingHTTPServer(('127.0.0.1', int(sys.argv[1])), functools.partial(Handler, directory=sys.argv[2]))
server.serve_forever()
)";
const char kCorsHandler[] = R"(
    def end_headers(self):
        self.send_header('Access-Control-Allow-Origin', '*')
        super().end_headers()
)";
const char kNoStoreHandler[] = R"(
    def end_headers(self):
        self.send_header('Cache-Control', 'no-store')
        super().end_headers()
)";
const char kRedirectHandler[] = R"(
    def do_GET(self):
        if self.path == '/go':
            self.send_response(302)
            self.send_header('Location', 'file:///etc/hostname')
            self.end_headers()
            return
        super().do_GET()
)";
// Holds its answer for the seconds of the query's "wait".
const char kHeldHandler[] = R"(
    def do_GET(self):
        import time, urllib.parse
        wait = urllib.parse.parse_qs(urllib.parse.urlsplit(self.path).query).get('wait')
        if wait:
            time.sleep(float(wait[0]))
        super().do_GET()
)";

class BrowserWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestEnv::writeFile(QStringLiteral("site/index.html"),
                           "<html><head><meta charset=\"utf-8\"><title>Главная</title><link rel=\"Shortcut Icon\" href=\"/pics/site.png\"></head>"
                           "<body><img src=\"pics/a.png\"><a id=\"next\" href=\"page2.html\">дальше</a> "
                           "<a id=\"pop\" href=\"page2.html\" target=\"_blank\">окно</a> "
                           "<a id=\"local\" href=\"file:///etc/hostname\">файл</a> "
                           "<a id=\"mail\" href=\"mailto:a@example.org\">почта</a>"
                           "<iframe src=\"frame.html\"></iframe></body></html>");
        TestEnv::writeFile(QStringLiteral("site/page2.html"), "<html><head><meta charset=\"utf-8\"><title>Вторая</title></head><body>2</body></html>");
        TestEnv::writeFile(QStringLiteral("site/frame.html"),
                           "<html><head><meta charset=\"utf-8\"><title>Рамка</title></head><body><img src=\"pics/b.png\"></body></html>");
        TestEnv::writeFile(QStringLiteral("site/frames.html"),
                           "<html><head><meta charset=\"utf-8\"><title>Рамки</title></head><frameset cols=\"50%,50%\">"
                           "<frame src=\"frame.html\"><frame src=\"page2.html\"></frameset></html>");
        TestEnv::writeFile(QStringLiteral("site/pics/site.png"), png(Qt::red));
        TestEnv::writeFile(QStringLiteral("site/pics/a.png"), png(Qt::green));
        TestEnv::writeFile(QStringLiteral("site/pics/b.png"), png(Qt::blue));
        TestEnv::writeFile(QStringLiteral("site/favicon.ico"), png(Qt::yellow, "ICO"));
        m_port = startServer(m_server, QStringLiteral("site"), &m_requests);
        ASSERT_NE(m_port, 0);
        m_view = TestEnv::makeDir(QStringLiteral("view"));
        Web::setBrowserShell(std::make_unique<RecordingShell>(&m_calls, WinPath::fromNative(m_view)));
    }
    void TearDown() override
    {
        for (Web::frmWebBrowser *w : Web::frmWebBrowser::windows())
            delete w;
        Web::setBrowserShell(nullptr);
        m_server.kill();
        m_server.waitForFinished(5000);
    }

    QString url(const char *path) const { return QStringLiteral("http://127.0.0.1:%1/").arg(m_port) + QLatin1String(path); }

    // A web server on loopback for a folder of the test; the paths it was asked for are counted.
    static int startServer(QProcess &server, const QString &folder, QHash<QString, int> *requests,
                           const char *handler = nullptr)
    {
        const int port = Peers::freePort();
        server.setProcessChannelMode(QProcess::SeparateChannels);
        QObject::connect(&server, &QProcess::readyReadStandardError, &server, [&server, requests] {
            while (server.canReadLine()) {
                const QByteArray line = server.readLine();
                const int get = line.indexOf("\"GET ");
                if (get >= 0)
                    ++(*requests)[QString::fromLatin1(line.mid(get + 5, line.indexOf(' ', get + 5) - get - 5))];
            }
        });
        server.setReadChannel(QProcess::StandardError);
        if (handler)
            server.start(Peers::python(), {QStringLiteral("-c"), QLatin1String(kServerHead) + QLatin1String(handler) +
                                                                     QLatin1String(kServerTail),
                                           QString::number(port), TestEnv::makeDir(folder)});
        else
            server.start(Peers::python(), {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port),
                                           QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--directory"),
                                           TestEnv::makeDir(folder)});
        const bool up = waitUntil([port] {
            QTcpSocket s;
            s.connectToHost(QStringLiteral("127.0.0.1"), quint16(port));
            return s.waitForConnected(200);
        }, 20000);
        return up ? port : 0;
    }

    Web::frmWebBrowser *openOn(const char *path)
    {
        Web::frmWebBrowser *w = Web::frmWebBrowser::open(url(path));
        return w;
    }

    static bool titled(Web::frmWebBrowser *w, const QString &title)
    {
        return waitUntil([w, title] { return w->windowTitle() == title; });
    }

    static void run(Web::frmWebBrowser *w, const QString &script)
    {
        bool done = false;
        w->page()->query(script, [&done](const QVariant &) { done = true; });
        waitUntil([&done] { return done; });
    }

    // What a script gives in the page, as text.
    static QString evaluate(Web::frmWebBrowser *w, const QString &script)
    {
        QVariant value;
        bool done = false;
        w->page()->query(script, [&](const QVariant &v) {
            value = v;
            done = true;
        });
        waitUntil([&] { return done; });
        return value.toString();
    }

    // An address typed into the address box over what it shows, and Enter.
    static void typeAddress(Web::frmWebBrowser *w, const QString &typed)
    {
        QLineEdit *edit = w->cboAddress()->lineEdit();
        w->activateWindow();
        ASSERT_TRUE(waitUntil([&] { return w->isActiveWindow(); }));
        UserInput::click(edit, edit->rect().center());
        ASSERT_TRUE(waitUntil([&] { return edit->hasFocus(); }));
        // The whole address selected, as the user sees it, before the new one is typed over it.
        ASSERT_TRUE(waitUntil([&] {
            UserInput::key(Qt::Key_End);
            UserInput::key(Qt::Key_Home, Qt::ShiftModifier);
            return edit->selectedText() == edit->text();
        }));
        UserInput::type(typed);
        ASSERT_EQ(edit->text().toStdString(), typed.toStdString());
        UserInput::key(Qt::Key_Return);
    }

    // A click at a point of the shown page.
    static void clickInPage(Web::frmWebBrowser *w, QPoint at)
    {
        QWidget *target = w->page()->widget();
        for (QWidget *child : w->page()->widget()->findChildren<QWidget *>())
            if (child->isVisible() && child->focusPolicy() != Qt::NoFocus)
                target = child;
        UserInput::click(target, at);
    }

    static QStringList addresses(Web::frmWebBrowser *w)
    {
        QStringList out;
        for (const auto &i : w->addressList().items())
            out << i.text;
        return out;
    }

    int m_port = 0;
    QProcess m_server;
    QHash<QString, int> m_requests;  // path -> requests the server answered
    QString m_view;
    QStringList m_calls;
};

TEST_F(BrowserWindowTest, LinksBackAndTheAddressListWithTheSiteIcons)
{
    ASSERT_TRUE(Web::frmWebBrowser::engineError().isEmpty()) << Web::frmWebBrowser::engineError().toStdString();
    Web::frmWebBrowser *w = openOn("index.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Главная")));
    // The start address came first without a picture; the completed one is the same text.
    EXPECT_TRUE(waitUntil([&] { return addresses(w) == QStringList{url("index.html")}; }));
    // The first icon link gives the picture of the address, loaded once into the list's pictures.
    const QString icon = url("pics/site.png");
    ASSERT_TRUE(waitUntil([&] { return w->addressList().items().value(0).icon == icon; }));
    EXPECT_TRUE(w->ImlAddress()->Exists(icon));
    EXPECT_EQ(w->cboAddress()->ComboItems().Item(1)->Image(), icon);

    run(w, QStringLiteral("document.getElementById('next').click()"));
    ASSERT_TRUE(titled(w, QStringLiteral("Вторая")));
    EXPECT_TRUE(waitUntil([&] { return addresses(w) == QStringList{url("page2.html"), url("index.html")}; }));
    // Without an icon link the site's root favicon.ico.
    EXPECT_TRUE(waitUntil([&] { return w->addressList().items().value(0).icon == url("favicon.ico"); }));

    // The address typed into the field, Enter.
    w->cboAddress()->setEditText(url("frames.html"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w->cboAddress()->lineEdit(), &enter);
    ASSERT_TRUE(titled(w, QStringLiteral("Рамки")));

    // Back to a page already listed moves it to the top; each icon is loaded once.
    w->tbToolBar()->ClickButton(QStringLiteral("Back"));
    ASSERT_TRUE(titled(w, QStringLiteral("Вторая")));
    EXPECT_TRUE(waitUntil([&] {
        return addresses(w) == QStringList{url("page2.html"), url("frames.html"), url("index.html")};
    }));
    EXPECT_EQ(w->cboAddress()->currentText(), url("page2.html"));
    EXPECT_TRUE(waitUntil([&] { return w->addressList().items().value(0).icon == url("favicon.ico"); }));
    EXPECT_EQ(w->ImlAddress()->Count(), 3);  // "HTML" and the two icons
    w->tbToolBar()->ClickButton(QStringLiteral("Forward"));
    EXPECT_TRUE(titled(w, QStringLiteral("Рамки")));
}

// What the page showed is stored as the server sent it, and the server is asked once for each
// file: the cache takes what the engine received.
TEST_F(BrowserWindowTest, PagesFramesAndPicturesGoIntoTheUrlCache)
{
    Web::frmWebBrowser *w = openOn("index.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Главная")));
    for (const char *path : {"index.html", "pics/a.png", "frame.html", "pics/b.png", "pics/site.png"}) {
        ASSERT_TRUE(waitUntil([&] { return !WebRules::CachedFile(url(path)).isEmpty(); })) << path;
        QFile cached(WinPath::toNative(WebRules::CachedFile(url(path))));
        QFile served(QDir(TestEnv::makeDir(QStringLiteral("site"))).filePath(QLatin1String(path)));
        ASSERT_TRUE(cached.open(QIODevice::ReadOnly) && served.open(QIODevice::ReadOnly)) << path;
        EXPECT_EQ(cached.readAll(), served.readAll()) << path;
        EXPECT_EQ(m_requests.value(u'/' + QLatin1String(path)), 1) << path;
    }
    QByteArray type;
    WebRules::CachedFile(url("pics/a.png"), &type);
    EXPECT_EQ(type, QByteArray("image/png"));
    EXPECT_TRUE(waitUntil([&] { return w->addressList().items().value(0).icon == url("pics/site.png"); }));
    EXPECT_EQ(m_requests.value(QStringLiteral("/pics/site.png")), 1);

    // The save menu's cache item writes the shown page again from what the engine holds.
    ASSERT_TRUE(WinInet::DeleteUrlCacheEntry(url("index.html")));
    // The item of the Save button's drop-down menu, chosen as a user does.
    QWidget *save = w->tbToolBar()->Buttons().Item(QStringLiteral("Save"))->widget();
    const QString why = UserInput::chooseInPopupOpenedBy(
        [save] { UserInput::click(save, QPoint(save->width() - 3, save->height() / 2)); },
        {QStringLiteral("Сохранить в IE Кэш принудительно")});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    Forms::Panel *status = w->StatusBar1()->Panels().Item(QStringLiteral("Status"));
    EXPECT_EQ(status->Text(), QStringLiteral("Принудительная запись в Кэш ") + url("index.html"));
    EXPECT_TRUE(waitUntil([&] { return !WebRules::CachedFile(url("index.html")).isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] {
        return status->Text() == QStringLiteral("Запись в Кэш ") + url("index.html") + QStringLiteral(" завершена");
    })) << status->Text().toStdString();
    EXPECT_EQ(m_requests.value(QStringLiteral("/index.html")), 1);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(BrowserWindowTest, PopUpsOpenAWindowOfTheirOwnUnlessRefused)
{
    Web::frmWebBrowser *w = openOn("index.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Главная")));
    w->NoQ = 0;
    run(w, QStringLiteral("document.getElementById('pop').click()"));
    ASSERT_TRUE(waitUntil([] { return Web::frmWebBrowser::windows().size() == 2; }));
    Web::frmWebBrowser *pop = Web::frmWebBrowser::windows().at(1);
    EXPECT_TRUE(titled(pop, QStringLiteral("Вторая")));
    EXPECT_FALSE(pop->cPopW);
    // A script closes the window it opened.
    run(pop, QStringLiteral("window.close()"));
    EXPECT_TRUE(waitUntil([] { return Web::frmWebBrowser::windows().size() == 1; }));
    // One no script opened stays.
    run(w, QStringLiteral("window.close()"));
    QCoreApplication::processEvents();
    EXPECT_EQ(Web::frmWebBrowser::windows().size(), 1);

    // A pop-up that names its size keeps it (also past the moment a new window holds on to
    // being maximised).
    run(w, QStringLiteral("window.open('page2.html', 'sized', 'width=320,height=240')"));
    ASSERT_TRUE(waitUntil([] { return Web::frmWebBrowser::windows().size() == 2; }));
    Web::frmWebBrowser *sized = Web::frmWebBrowser::windows().at(1);
    EXPECT_TRUE(titled(sized, QStringLiteral("Вторая")));
    EXPECT_TRUE(waitUntil([&] { return !sized->isMaximized() && sized->width() < 600; }, 5000)) << sized->width();
    QElapsedTimer settled;
    settled.start();
    waitUntil([&] { return settled.elapsed() > 3000; });
    EXPECT_FALSE(sized->isMaximized());
    EXPECT_LT(sized->width(), 600);
    delete sized;

    // Blocked: no window, and the window goes silent.
    w->tbToolBar()->ClickButton(QStringLiteral("ClosePopup"));
    ASSERT_TRUE(w->cPopW);
    run(w, QStringLiteral("document.getElementById('pop').click()"));
    EXPECT_TRUE(waitUntil([w] { return w->NoQ == 1; }));
    EXPECT_EQ(w->tbToolBar()->Buttons().Item(QStringLiteral("NoQ"))->Value(), 1);
    EXPECT_EQ(Web::frmWebBrowser::windows().size(), 1);
}

TEST_F(BrowserWindowTest, TheFilterKeepsNetworkPagesFromLocalFilesAndHandsMailOn)
{
    Web::frmWebBrowser *w = openOn("index.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Главная")));
    // A page from the network leads to no local file.
    run(w, QStringLiteral("document.getElementById('local').click()"));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->page()->url().toString(), url("index.html"));
    // A mail address goes to the mail program, the page stays and the field shows the address.
    w->Navigate(QStringLiteral("mailto:a@example.org"));
    EXPECT_TRUE(waitUntil([this] { return m_calls.contains(QStringLiteral("mail mailto:a@example.org")); }));
    EXPECT_EQ(w->cboAddress()->currentText(), QStringLiteral("mailto:a@example.org"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Главная"));
    // A followed link to an archive goes to the shell's download window; the page stays.
    run(w, QStringLiteral("location.href = 'files/pack.zip'"));
    EXPECT_TRUE(waitUntil([this] { return m_calls.contains(QStringLiteral("download ") + url("files/pack.zip")); }));
    EXPECT_EQ(w->page()->url().toString(), url("index.html"));

    // A local folder, asked for or linked from a local page, opens its index page.
    TestEnv::writeFile(QStringLiteral("local/sub/index.htm"), "<html><head><title>Подпапка</title></head></html>");
    TestEnv::writeFile(QStringLiteral("local/start.htm"),
                       "<html><head><title>Локальная</title></head><body><a id=\"sub\" href=\"sub/\">sub</a></body></html>");
    w->Navigate(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("local"))) + QStringLiteral("\\start.htm"));
    ASSERT_TRUE(titled(w, QStringLiteral("Локальная")));
    run(w, QStringLiteral("document.getElementById('sub').click()"));
    EXPECT_TRUE(titled(w, QStringLiteral("Подпапка")));
    EXPECT_TRUE(w->page()->url().toString().endsWith(QLatin1String("/local/sub/index.htm")));
}

TEST_F(BrowserWindowTest, OfflineWorkAndThePictureOptionHoldBackRequests)
{
    ASSERT_TRUE(cQuenta::instance().SetGlobalOffline());
    Web::frmWebBrowser *w = Web::frmWebBrowser::open();
    bool finished = false, ok = true;
    QObject::connect(w, &Web::frmWebBrowser::documentComplete, w, [&](bool result) {
        finished = true;
        ok = result;
    });
    w->Navigate(url("page2.html"));
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_FALSE(ok);
    EXPECT_NE(w->windowTitle(), QStringLiteral("Вторая"));
    EXPECT_EQ(w->tbToolBar()->Buttons().Item(QStringLiteral("Offline"))->Image(), QStringLiteral("Disconnect"));
    // The toolbar's switch is the one setting.
    w->tbToolBar()->ClickButton(QStringLiteral("Offline"));
    EXPECT_FALSE(WebOptions::IsOffline());
    EXPECT_EQ(w->tbToolBar()->Buttons().Item(QStringLiteral("Offline"))->Image(), QStringLiteral("Connect"));

    // Pictures off: the page comes without them.
    w->tbToolBar()->ClickButton(QStringLiteral("PicMode"));
    ASSERT_FALSE(WebOptions::IsInlineImagesOn());
    EXPECT_EQ(w->tbToolBar()->Buttons().Item(QStringLiteral("PicMode"))->ToolTipText(), QStringLiteral("Не показывать рисунки"));
    const QString script = QStringLiteral("document.images[0].naturalWidth");
    auto width = [&] { return evaluate(w, script).toInt(); };
    w->Navigate(url("index.html"));
    ASSERT_TRUE(titled(w, QStringLiteral("Главная")));
    waitUntil([&] { return !w->busy(); });
    EXPECT_EQ(width(), 0);
    w->tbToolBar()->ClickButton(QStringLiteral("PicMode"));
    ASSERT_TRUE(WebOptions::IsInlineImagesOn());
    w->tbToolBar()->ClickButton(QStringLiteral("Refresh"));
    EXPECT_TRUE(waitUntil([&] { return width() == 16; }));
}

TEST_F(BrowserWindowTest, OfflineAVisitedPageComesFromTheUrlCacheWithItsPicturesAndFrames)
{
    Web::frmWebBrowser *w = openOn("index.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Главная")));
    for (const char *path : {"index.html", "pics/a.png", "frame.html", "pics/b.png"})
        ASSERT_TRUE(waitUntil([&] { return !WebRules::CachedFile(url(path)).isEmpty(); })) << path;
    m_server.kill();
    m_server.waitForFinished(5000);
    ASSERT_TRUE(cQuenta::instance().SetGlobalOffline());

    Web::frmWebBrowser *offline = Web::frmWebBrowser::open(url("index.html"));
    ASSERT_TRUE(titled(offline, QStringLiteral("Главная")));
    auto answer = [offline](const QString &script) { return evaluate(offline, script); };
    EXPECT_TRUE(waitUntil([&] { return answer(QStringLiteral("String(document.images[0].naturalWidth)")) == QLatin1String("16"); }));
    EXPECT_TRUE(waitUntil([&] {
        return answer(QStringLiteral("String(frames[0].document.images[0].naturalWidth)")) == QLatin1String("16");
    }));
    // The page keeps its own address in the field and the address list.
    EXPECT_EQ(offline->cboAddress()->currentText(), url("index.html"));
    EXPECT_TRUE(addresses(offline).contains(url("index.html")));

    // A page never visited gives the offline error.
    bool finished = false, ok = true;
    QObject::connect(offline, &Web::frmWebBrowser::documentComplete, offline, [&](bool result) {
        finished = true;
        ok = result;
    });
    offline->Navigate(url("page2.html"));
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_FALSE(ok);
    EXPECT_NE(offline->windowTitle(), QStringLiteral("Вторая"));
    cQuenta::instance().SetGlobalOnline();
}

// A page left for the next one before it had loaded is kept in the URL cache all the same.
TEST_F(BrowserWindowTest, APageLeftBeforeItHadLoadedIsCached)
{
    Web::frmWebBrowser *w = openOn("index.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Главная")));
    w->Navigate(url("page2.html"));
    ASSERT_TRUE(titled(w, QStringLiteral("Вторая")));
    for (const char *path : {"page2.html", "index.html"})
        EXPECT_TRUE(waitUntil([&] { return !WebRules::CachedFile(url(path)).isEmpty(); })) << path;
    EXPECT_EQ(m_requests.value(QStringLiteral("/index.html")), 1);
}

// The next page asked for while a page still loads: as the page's load event ends (its handler
// still runs), or while the server holds the page's picture. Either way the window tells the next
// page has loaded and both pages go into the URL cache, each asked for once. A next address where
// nobody listens is told as failed, its load ends and nothing of it goes into the cache.
TEST_F(BrowserWindowTest, APageLeftWhileLoadingAndTheNextAreCachedWhicheverEndsFirst)
{
    struct Case {
        const char *name;
        const char *pictureWait;  // seconds the server holds the picture
        QString navigateAt;  // the title the window shows when the next page is asked for
        bool fails;  // the next page is asked of a port nobody listens on
    };
    const Case cases[] = {
        {"at the load event", "0", QStringLiteral("Загружена"), false},
        {"while the picture is held", "3", QStringLiteral("Первая"), false},
        {"at the load event, the next failing", "0", QStringLiteral("Загружена"), true},
    };
    TestEnv::writeFile(QStringLiteral("held/late.png"), png(Qt::green));
    QProcess server;
    QHash<QString, int> requests;
    const int port = startServer(server, QStringLiteral("held"), &requests, kHeldHandler);
    ASSERT_NE(port, 0);
    const QString site = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        const QString first = QStringLiteral("first%1.html").arg(i), next = QStringLiteral("next%1.html").arg(i);
        const QString nextUrl = c.fails ? QStringLiteral("http://127.0.0.1:%1/").arg(Peers::freePort()) + next : site + next;
        TestEnv::writeFile(QStringLiteral("held/") + first,
                           QStringLiteral("<html><head><meta charset=\"utf-8\"><title>Первая</title></head>"
                                          "<body><img src=\"late.png?wait=%1&amp;page=%2\"><script>onload = function () {"
                                          " document.title = 'Загружена'; var t = Date.now(); while (Date.now() - t < 1000) {} };"
                                          "</script></body></html>").arg(QLatin1String(c.pictureWait)).arg(i).toUtf8());
        TestEnv::writeFile(QStringLiteral("held/") + next,
                           "<html><head><meta charset=\"utf-8\"><title>Следующая</title></head><body>2</body></html>");
        Web::frmWebBrowser *w = Web::frmWebBrowser::open(site + first);
        ASSERT_TRUE(titled(w, c.navigateAt));
        QList<bool> told;  // what the window told of the next page's load
        QObject::connect(w, &Web::frmWebBrowser::documentComplete, w, [&told, w, nextUrl](bool ok) {
            if (w->page()->url() == QUrl(nextUrl))
                told << ok;
        });
        w->Navigate(nextUrl);
        EXPECT_TRUE(waitUntil([&] { return !told.isEmpty() && !w->busy(); }));
        EXPECT_EQ(told, QList<bool>{!c.fails});
        EXPECT_TRUE(w->ProgressBar1()->isHidden());
        if (c.fails) {
            w->finishKeeping();
            EXPECT_EQ(WebRules::CachedFile(nextUrl), QString());
        } else {
            EXPECT_EQ(w->windowTitle().toStdString(), "Следующая");
            for (const QString &address : {nextUrl, site + first})
                EXPECT_TRUE(waitUntil([&] { return !WebRules::CachedFile(address).isEmpty(); })) << address.toStdString();
        }
        EXPECT_EQ(requests.value(u'/' + first), 1);
        EXPECT_EQ(requests.value(u'/' + next), c.fails ? 0 : 1);
        delete w;
    }
    server.kill();
    server.waitForFinished(5000);
}

// A picture of another site (another port) is kept as received, asked for once; offline the URL
// cache answers for every site it holds: pictures and a link of the other site come from it,
// and neither server is asked for anything.
TEST_F(BrowserWindowTest, OfflineAnotherSitesCachedPictureAndPageAreShown)
{
    QProcess far;
    QHash<QString, int> farRequests;
    TestEnv::writeFile(QStringLiteral("far/page.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Дальняя</title></head><body><img src=\"pic.png\"></body></html>");
    TestEnv::writeFile(QStringLiteral("far/pic.png"), png(Qt::cyan));
    TestEnv::writeFile(QStringLiteral("far/only.png"), png(Qt::magenta));
    const int farPort = startServer(far, QStringLiteral("far"), &farRequests);
    ASSERT_NE(farPort, 0);
    const QString farSite = QStringLiteral("http://127.0.0.1:%1/").arg(farPort);
    TestEnv::writeFile(QStringLiteral("site/cross.html"),
                       ("<html><head><meta charset=\"utf-8\"><title>Через сайты</title></head><body>"
                        "<img src=\"pics/a.png\"><img src=\"" + farSite + "pic.png\"><img src=\"" + farSite + "only.png\">"
                        "<a id=\"away\" href=\"" + farSite + "page.html\">туда</a></body></html>").toUtf8());

    Web::frmWebBrowser *w = Web::frmWebBrowser::open(farSite + QStringLiteral("page.html"));
    ASSERT_TRUE(titled(w, QStringLiteral("Дальняя")));
    ASSERT_TRUE(waitUntil([&] { return !WebRules::CachedFile(farSite + QStringLiteral("pic.png")).isEmpty(); }));
    w->Navigate(url("cross.html"));
    ASSERT_TRUE(titled(w, QStringLiteral("Через сайты")));
    ASSERT_TRUE(waitUntil([&] { return !WebRules::CachedFile(url("cross.html")).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return !WebRules::CachedFile(url("pics/a.png")).isEmpty(); }));
    const QString only = farSite + QStringLiteral("only.png");
    ASSERT_TRUE(waitUntil([&] { return !WebRules::CachedFile(only).isEmpty(); }));
    QFile kept(WinPath::toNative(WebRules::CachedFile(only)));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), png(Qt::magenta));
    EXPECT_EQ(farRequests.value(QStringLiteral("/only.png")), 1);
    ASSERT_TRUE(waitUntil([&] { return !w->busy(); }));

    ASSERT_TRUE(cQuenta::instance().SetGlobalOffline());
    const QHash<QString, int> before = m_requests, farBefore = farRequests;
    Web::frmWebBrowser *offline = Web::frmWebBrowser::open(url("cross.html"));
    ASSERT_TRUE(titled(offline, QStringLiteral("Через сайты")));
    auto answer = [offline](const QString &script) { return evaluate(offline, script); };
    EXPECT_TRUE(waitUntil([&] { return answer(QStringLiteral("String(document.images[1].naturalWidth)")) == QLatin1String("16"); }));
    EXPECT_EQ(answer(QStringLiteral("String(document.images[0].naturalWidth)")), QStringLiteral("16"));
    EXPECT_TRUE(waitUntil([&] { return answer(QStringLiteral("String(document.images[2].naturalWidth)")) == QLatin1String("16"); }));
    run(offline, QStringLiteral("document.getElementById('away').click()"));
    ASSERT_TRUE(titled(offline, QStringLiteral("Дальняя")));
    EXPECT_EQ(offline->cboAddress()->currentText(), farSite + QStringLiteral("page.html"));
    EXPECT_TRUE(waitUntil([&] { return answer(QStringLiteral("String(document.images[0].naturalWidth)")) == QLatin1String("16"); }));
    EXPECT_EQ(m_requests, before);
    EXPECT_EQ(farRequests, farBefore);
    cQuenta::instance().SetGlobalOnline();
    far.kill();
    far.waitForFinished(5000);
}

// A page whose style sheet with the sheet's font and picture, and a frame added once the page has
// loaded, live on another site (another port, answering cross-origin reads as fonts need): each
// file is asked for once and a font the page does not use never, what the engine's archive of
// the page holds is kept from it, the archive cuts none of the page's loads short (the font), and
// offline the page shows from the URL cache with its style while no server is asked.
TEST_F(BrowserWindowTest, AnotherSitesStyleSheetAndFrameAreKeptAndStyleThePageOffline)
{
    QProcess far;
    QHash<QString, int> farRequests;
    TestEnv::writeFile(QStringLiteral("far/style.css"), "body { color: rgb(1, 2, 3); font-family: Far, serif; }\n"
                                                        "@font-face { font-family: Far; src: url(fonts/far.ttf); }\n"
                                                        "@font-face { font-family: Unused; src: url(fonts/unused.ttf); }\n"
                                                        "#box { height: 16px; background-image: url(pics/back.png); }\n");
    TestEnv::writeFile(QStringLiteral("far/pics/back.png"), png(Qt::darkRed));
    QFile font(QStringLiteral("/usr/share/wine/fonts/tahoma.ttf"));  // of the windows' own face
    ASSERT_TRUE(font.open(QIODevice::ReadOnly));
    TestEnv::writeFile(QStringLiteral("far/fonts/far.ttf"), font.readAll());
    TestEnv::writeFile(QStringLiteral("far/inner.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Внутри</title></head><body>рамка</body></html>");
    const int farPort = startServer(far, QStringLiteral("far"), &farRequests, kCorsHandler);
    ASSERT_NE(farPort, 0);
    const QString farSite = QStringLiteral("http://127.0.0.1:%1/").arg(farPort);
    TestEnv::writeFile(QStringLiteral("site/styled.html"),
                       ("<html><head><meta charset=\"utf-8\"><title>Со стилем</title><link rel=\"stylesheet\" href=\"" +
                        farSite + "style.css\"></head><body>текст<div id=\"box\"></div></body></html>").toUtf8());

    Web::frmWebBrowser *w = openOn("styled.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Со стилем")));
    auto kept = [&](const char *path, QByteArray *type) {
        waitUntil([&] { return !WebRules::CachedFile(farSite + QLatin1String(path)).isEmpty(); });
        QFile file(WinPath::toNative(WebRules::CachedFile(farSite + QLatin1String(path), type)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    QByteArray type;
    EXPECT_EQ(kept("pics/back.png", &type), png(Qt::darkRed));
    EXPECT_EQ(type, QByteArray("image/png"));
    // Style sheets and frames are in the archive as the engine rebuilds them: the same rules and text.
    const QByteArray sheet = kept("style.css", &type);
    EXPECT_TRUE(sheet.contains("body { color: rgb(1, 2, 3);")) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("url(\"pics/back.png\")")) << sheet.toStdString();
    EXPECT_EQ(type, QByteArray("text/css"));
    EXPECT_EQ(evaluate(w, QStringLiteral("[...document.fonts].map(f => f.family + ' ' + f.status).join()")),
              QStringLiteral("Far loaded,Unused unloaded"));
    // A frame the page adds later is kept as well.
    run(w, QStringLiteral("var f = document.createElement('iframe'); f.src = '%1inner.html'; document.body.appendChild(f)").arg(farSite));
    EXPECT_TRUE(kept("inner.html", &type).contains("рамка"));
    EXPECT_EQ(type, QByteArray("text/html"));
    for (const char *path : {"style.css", "pics/back.png", "fonts/far.ttf", "inner.html"})
        EXPECT_EQ(farRequests.value(u'/' + QLatin1String(path)), 1) << path;
    EXPECT_EQ(farRequests.value(QStringLiteral("/fonts/unused.ttf")), 0);
    EXPECT_EQ(m_requests.value(QStringLiteral("/styled.html")), 1);

    ASSERT_TRUE(cQuenta::instance().SetGlobalOffline());
    const QHash<QString, int> before = m_requests, farBefore = farRequests;
    Web::frmWebBrowser *offline = Web::frmWebBrowser::open(url("styled.html"));
    ASSERT_TRUE(titled(offline, QStringLiteral("Со стилем")));
    EXPECT_TRUE(waitUntil([&] {
        return evaluate(offline, QStringLiteral("getComputedStyle(document.body).color")) == QLatin1String("rgb(1, 2, 3)");
    }));
    EXPECT_EQ(m_requests, before);
    EXPECT_EQ(farRequests, farBefore);
    cQuenta::instance().SetGlobalOnline();
    far.kill();
    far.waitForFinished(5000);
}

TEST_F(BrowserWindowTest, MenusKeysAndToggles)
{
    Web::frmWebBrowser *w = Web::frmWebBrowser::open();
    // The status bar's panels read whole: the status, the clock and the date.
    ASSERT_TRUE(waitUntil([&] { return w->isVisible(); }));
    QCoreApplication::processEvents();
    for (const char *key : {"Status", "Time", "Date"}) {
        const QLabel *label = w->StatusBar1()->Panels().Item(QLatin1String(key))->label();
        ASSERT_TRUE(label) << key;
        EXPECT_GE(label->height(), label->fontMetrics().height()) << key;
        EXPECT_GE(w->StatusBar1()->height(), label->fontMetrics().height()) << key;
    }
    // The search engines with their built-in pictures (an empty cache), the Save menu.
    ASSERT_EQ(w->mnFind()->Count(), 7);
    EXPECT_EQ(w->mnFind()->ItemKey(7), QStringLiteral("https://www.google.com/"));
    EXPECT_EQ(w->mnFind()->ItemIcon(5), w->imlIcons()->Item(QStringLiteral("Filesearch"))->Index() - 1);
    for (const char *key : {"Rambler", "Yandex", "Aport", "Yahoo", "Alltheweb", "Google"})
        EXPECT_TRUE(w->imlIcons()->Exists(QLatin1String(key))) << key;
    QStringList save;
    for (int i = 1; i <= w->mnSave()->Count(); ++i)
        save << w->mnSave()->Caption(i);
    EXPECT_EQ(save, (QStringList{"Сохранить как ... (1)", "Сохранить в архив WEB- сайтов", "Сохранить в IE Кэш принудительно",
                                 "-", "Настроить"}));
    w->mnSave()->Choose(2);
    // An engine opens its home page (kept off the network here).
    ASSERT_TRUE(cQuenta::instance().SetGlobalOffline());
    w->mnFind()->Choose(2);
    EXPECT_EQ(w->requestedAddress(), QStringLiteral("https://yandex.ru/"));
    cQuenta::instance().SetGlobalOnline();

    struct Key {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char *call;
    };
    // Ctrl+S is the page's own Save As; it opens in the home, not in the program's working folder.
    TestEnv::boxes().answerFile({}, QStringLiteral("Сохранить веб-страницу"));
    QKeyEvent ctrlS(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier);
    QApplication::sendEvent(w, &ctrlS);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(TestEnv::boxes().shown().back().arguments.value(QStringLiteral("initDir")).toString(),
              WinPath::fromNative(QDir::homePath()));
    for (const Key k : {Key{Qt::Key_F1, Qt::NoModifier, "help Web.htm"},
                        Key{Qt::Key_F1, Qt::ShiftModifier | Qt::ControlModifier, "help Web.htm"}}) {
        m_calls.clear();
        QKeyEvent e(QEvent::KeyPress, k.key, k.mods);
        QApplication::sendEvent(w, &e);
        EXPECT_EQ(m_calls, QStringList{QString::fromLatin1(k.call)}) << k.call;
    }
    EXPECT_EQ(m_calls.size(), 1);
    QKeyEvent ctrlN(QEvent::KeyPress, Qt::Key_N, Qt::ControlModifier);
    w->cPopW = true;
    QApplication::sendEvent(w, &ctrlN);
    ASSERT_EQ(Web::frmWebBrowser::windows().size(), 2);
    EXPECT_TRUE(Web::frmWebBrowser::windows().at(1)->cPopW);

    // ClosePopup twice: as before, the button matching.
    Forms::Button *close = w->tbToolBar()->Buttons().Item(QStringLiteral("ClosePopup"));
    for (int i = 0; i < 2; ++i)
        w->tbToolBar()->ClickButton(QStringLiteral("ClosePopup"));
    EXPECT_TRUE(w->cPopW);
    EXPECT_EQ(close->Value(), 1);
    w->tbToolBar()->ClickButton(QStringLiteral("NoQ"));
    EXPECT_EQ(w->NoQ, 1);
    w->tbToolBar()->ClickButton(QStringLiteral("NoQ"));
    EXPECT_EQ(w->NoQ, 0);
}

// The current project's web documents in the project button's menu: an Internet shortcut
// without a site icon shows the page picture, not its file type's icon.
TEST_F(BrowserWindowTest, TheProjectMenusShortcutShowsThePagePicture)
{
    const QString project = TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Сайт.url"), "[InternetShortcut]\r\nURL=http://127.0.0.1:9/\r\n");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.html"), "<html><body>план</body></html>");
    cQuenta &q = cQuenta::instance();
    QDir().mkpath(WinPath::toNative(q.GetIniPath()));
    ASSERT_TRUE(Profile::WritePrivateProfileString(QStringLiteral("Path"), QStringLiteral("CurrentProject"),
                                                   WinPath::fromNative(project),
                                                   q.PathAndSlash(q.GetIniPath()) + QStringLiteral("Tovrel.ini")));
    Web::frmWebBrowser *w = Web::frmWebBrowser::open();
    ASSERT_TRUE(waitUntil([&] { return w->isVisible(); }));
    Forms::PopupMenu *menu = w->mnCurPrj();
    int shortcut = 0;
    for (int i = 1; i <= menu->Count(); ++i)
        if (menu->ItemKey(i).endsWith(QStringLiteral("Сайт.url")))
            shortcut = i;
    ASSERT_GT(shortcut, 0);
    const Forms::ListImage *picture = w->imlIcons()->Item(menu->ItemIcon(shortcut) + 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Picture().pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
              IconExtract::resourceIcon(QStringLiteral("IEDOC16")).convertToFormat(QImage::Format_ARGB32));
}

// "Напечатать страницу" asks the box layer's printer dialog and prints the page on the printer
// it answers; "Предварительный просмотр" is the named preview window, given the page's title
// and a painter that prints the page on the printer the preview hands it.
TEST_F(BrowserWindowTest, PrintAndPreviewAskTheBoxLayer)
{
    Web::frmWebBrowser *w = openOn("page2.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Вторая")));
    Boxes::ScriptedBoxes &boxes = TestEnv::boxes();
    const QString printed = TestEnv::home() + QStringLiteral("/printed.pdf");
    boxes.answerFile(TestEnv::printToPdf(printed));
    w->tbToolBar()->ClickButton(QStringLiteral("Print"));
    EXPECT_TRUE(TestEnv::readFile(printed).startsWith("%PDF"));
    // A cancelled printer dialog prints nothing.
    QFile::remove(printed);
    boxes.answerFile({});
    w->tbToolBar()->ClickButton(QStringLiteral("Print"));
    EXPECT_FALSE(QFileInfo::exists(printed));

    boxes.answerDialog(QStringLiteral("frmPrintPreview"), {});
    w->tbToolBar()->ClickButton(QStringLiteral("Preview"));
    const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmPrintPreview"));
    EXPECT_EQ(asked.value(QLatin1String(Printing::kPreviewTitle)).toString(), QStringLiteral("Вторая"));
    const auto paint = asked.value(QLatin1String(Printing::kPreviewPainter)).value<Printing::PagePainter>();
    ASSERT_TRUE(paint);
    const QString previewed = TestEnv::home() + QStringLiteral("/preview.pdf");
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(previewed);
    paint(printer);
    EXPECT_TRUE(TestEnv::readFile(previewed).startsWith("%PDF"));
    EXPECT_EQ(boxes.pendingAnswers(), 0);
}

TEST_F(BrowserWindowTest, AWebShortcutOfTheShownPageAndOpeningOne)
{
    Web::frmWebBrowser *w = openOn("index.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Главная")));
    ASSERT_TRUE(waitUntil([&] { return w->addressList().items().value(0).icon == url("pics/site.png"); }));
    const QString folder = WinPath::fromNative(m_view);
    Boxes::ScriptedBoxes &boxes = TestEnv::boxes();
    // Cancelled: nothing is written.
    boxes.answerInput(QString(), QStringLiteral("Введите имя простого проекта"));
    w->HTMLShortcut();
    EXPECT_TRUE(QDir(m_view).entryList(QDir::Files).isEmpty());
    // A name the disk cannot carry stays as the display name.
    boxes.answerInput(QStringLiteral("Сайт: главная"), QStringLiteral("Введите имя простого проекта"));
    w->HTMLShortcut();
    const QString file = folder + QStringLiteral("\\Сайт  главная.url");
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), {}, file),
              url("index.html"));
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("IconFile"), {}, file),
              url("pics/site.png"));
    QString shown, shownExtension;
    qint32 icon = 0;
    ASSERT_TRUE(ShellNames::nnLookupInFolder(folder, QStringLiteral("Сайт  главная"), QStringLiteral("url"), shown,
                                             shownExtension, icon));
    EXPECT_EQ(shown, QStringLiteral("Сайт: главная"));
    EXPECT_EQ(m_calls, QStringList{QStringLiteral("made ") + folder + QStringLiteral(" Сайт: главная")});
    EXPECT_TRUE(boxes.unexpected().isEmpty()) << boxes.unexpected().join(u' ').toStdString();

    // "OpenFav": a shortcut (its extension in capitals) opens the address it holds.
    TestEnv::writeFile(QStringLiteral("fav/Вторая.URL"), ("[InternetShortcut]\r\nURL=" + url("page2.html") + "\r\n").toUtf8());
    Boxes::FileDialogAnswer chosen;
    chosen.cancelled = false;
    chosen.fileName = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("fav"))) + QStringLiteral("\\Вторая.URL");
    boxes.answerFile(chosen);
    w->OpenFile(1);
    EXPECT_EQ(w->requestedAddress(), url("page2.html"));
    EXPECT_TRUE(titled(w, QStringLiteral("Вторая")));
    const auto &last = boxes.shown().back();
    EXPECT_EQ(last.kind, Boxes::ScriptedBoxes::Kind::File);
}

TEST_F(BrowserWindowTest, TheShownPageIsSavedWithItsFilesAndFrames)
{
    Web::frmWebBrowser *w = openOn("index.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Главная")));
    waitUntil([&] { return !w->busy(); });
    // The document as the saver reads it: addresses made absolute, the frame's own document;
    // its markup the html element's content between plain tags.
    run(w, QStringLiteral("document.documentElement.setAttribute('lang', 'ru')"));
    const auto doc = Web::PageReader::read(*w->page());
    ASSERT_TRUE(doc);
    EXPECT_TRUE(doc->markup().startsWith(QLatin1String("<html><head>"))) << doc->markup().left(40).toStdString();
    EXPECT_TRUE(doc->markup().endsWith(QLatin1String("</body></html>"))) << doc->markup().right(40).toStdString();
    EXPECT_EQ(doc->url(), url("index.html"));
    EXPECT_EQ(doc->title(), QStringLiteral("Главная"));
    QStringList sources;
    for (const WebSave::PageElement &e : doc->elements())
        if (e.tag == QLatin1String("img"))
            sources << e.attributes.value(QStringLiteral("src"));
    EXPECT_EQ(sources, QStringList{url("pics/a.png")});
    ASSERT_EQ(doc->frames().size(), 1);
    EXPECT_EQ(doc->frames().at(0)->title(), QStringLiteral("Рамка"));

    // What the window loaded is in the URL cache, where the save takes it from.
    for (const char *path : {"index.html", "pics/a.png", "frame.html", "pics/b.png"})
        ASSERT_TRUE(waitUntil([&] { return !WebRules::CachedFile(url(path)).isEmpty(); })) << path;
    const QString target = TestEnv::makeDir(QStringLiteral("saved"));
    const WebSave::SaveOutcome out = WebCommands::SavePage(*w, WinPath::fromNative(target));
    ASSERT_FALSE(out.savedPath.isEmpty());
    QFile page(out.savedPath);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray saved = page.readAll();
    EXPECT_TRUE(saved.contains("Главная"));
    EXPECT_FALSE(saved.contains(url("pics/a.png").toUtf8())) << "the picture's link leads to the saved copy";
    EXPECT_TRUE(QFileInfo(QFileInfo(out.savedPath).dir().filePath(QStringLiteral("pics/a.png"))).isFile());
    EXPECT_TRUE(out.failed.isEmpty()) << out.failed.join(u' ').toStdString();
}


// Saved the moment the page has loaded, while the window is still reading its files back from
// the engine into the URL cache: the save waits for them, so every file is in the folder.
TEST_F(BrowserWindowTest, APageSavedAsSoonAsItHasLoadedHasAllItsFiles)
{
    Web::frmWebBrowser *w = openOn("page2.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Вторая")));
    ASSERT_TRUE(waitUntil([&] { return !w->busy(); }));
    bool loaded = false;
    QObject::connect(w, &Web::frmWebBrowser::documentComplete, w, [&loaded] { loaded = true; });
    w->Navigate(url("index.html"));
    ASSERT_TRUE(waitUntil([&] { return loaded && !w->busy(); }));
    const QString target = TestEnv::makeDir(QStringLiteral("saved"));
    const WebSave::SaveOutcome out = WebCommands::SavePage(*w, WinPath::fromNative(target));
    ASSERT_FALSE(out.savedPath.isEmpty());
    EXPECT_TRUE(out.failed.isEmpty()) << out.failed.join(u' ').toStdString();
    const QDir site = QFileInfo(out.savedPath).dir();
    for (const char *path : {"pics/a.png", "frame.html", "pics/b.png"})
        EXPECT_TRUE(QFileInfo(site.filePath(QLatin1String(path))).isFile()) << path;
}

// A page of many pictures of its own site, saved the moment it has loaded: its pictures come
// from the page's archive, its style sheet is read back; each saved file is what the server
// sent, and none is asked of the server a second time.
TEST_F(BrowserWindowTest, APageOfManyPicturesSavedAsSoonAsItHasLoadedKeepsTheBytesAsSent)
{
    constexpr int kPictures = 24;
    QByteArray body = "<html><head><meta charset=\"utf-8\"><title>Галерея</title>"
                      "<link rel=\"stylesheet\" href=\"gallery/look.css\"></head><body>";
    const QByteArray sheet = "/* as sent */\nbody   {  color : #123456 }\n";
    TestEnv::writeFile(QStringLiteral("site/gallery/look.css"), sheet);
    for (int i = 0; i < kPictures; ++i) {
        // Pictures of distinct bytes, in PNG and in JPEG.
        QImage img(8 + i, 8, QImage::Format_RGB32);
        img.fill(QColor(i * 10, 255 - i * 10, 128));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, i % 2 ? "JPG" : "PNG");
        const QString name = QStringLiteral("gallery/p%1.%2").arg(i).arg(i % 2 ? QStringLiteral("jpg") : QStringLiteral("png"));
        TestEnv::writeFile(QStringLiteral("site/") + name, bytes);
        body += "<img src=\"" + name.toUtf8() + "\">";
    }
    TestEnv::writeFile(QStringLiteral("site/gallery.html"), body + "</body></html>");
    Web::frmWebBrowser *w = openOn("page2.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Вторая")));
    ASSERT_TRUE(waitUntil([&] { return !w->busy(); }));
    bool loaded = false;
    QObject::connect(w, &Web::frmWebBrowser::documentComplete, w, [&loaded] { loaded = true; });
    w->Navigate(url("gallery.html"));
    ASSERT_TRUE(waitUntil([&] { return loaded && !w->busy(); }));
    const QString target = TestEnv::makeDir(QStringLiteral("gallery"));
    const WebSave::SaveOutcome out = WebCommands::SavePage(*w, WinPath::fromNative(target));
    ASSERT_FALSE(out.savedPath.isEmpty());
    EXPECT_TRUE(out.failed.isEmpty()) << out.failed.join(u' ').toStdString();
    EXPECT_EQ(out.filesSaved, 2 + kPictures);
    const QDir site = QFileInfo(out.savedPath).dir();
    const QDir served(TestEnv::home() + QStringLiteral("/site"));
    QStringList files{QStringLiteral("gallery/look.css")};
    for (int i = 0; i < kPictures; ++i)
        files << QStringLiteral("gallery/p%1.%2").arg(i).arg(i % 2 ? QStringLiteral("jpg") : QStringLiteral("png"));
    for (const QString &file : std::as_const(files)) {
        EXPECT_EQ(TestEnv::readFile(site.filePath(file)), TestEnv::readFile(served.filePath(file))) << file.toStdString();
        EXPECT_EQ(m_requests.value(u'/' + file), 1) << file.toStdString();
    }
}

// The Save button saves the page itself where the user says, with work offline meanwhile; the
// online state comes back afterwards, the toolbar's picture with it.
TEST_F(BrowserWindowTest, TheSaveButtonSavesThePageOfflineAndPutsTheStateBack)
{
    Web::frmWebBrowser *w = openOn("index.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Главная")));
    ASSERT_FALSE(WebOptions::IsOffline());
    const QString target = TestEnv::makeDir(QStringLiteral("saveas")) + QStringLiteral("/page.htm");
    Boxes::FileDialogAnswer chosen;
    chosen.cancelled = false;
    chosen.fileName = WinPath::fromNative(target);
    chosen.filterIndex = 1;
    auto &boxes = TestEnv::boxes();
    boxes.answerFile(chosen);
    UserInput::press(w->tbToolBar()->Buttons().Item(QStringLiteral("Save"))->widget());
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(target).isFile(); }));
    EXPECT_TRUE(waitUntil([&] { return TestEnv::readFile(target).contains("Главная"); }))
        << TestEnv::readFile(target).constData();
    EXPECT_TRUE(waitUntil([&] { return !WebOptions::IsOffline(); }));
    EXPECT_EQ(w->tbToolBar()->Buttons().Item(QStringLiteral("Offline"))->Image(), QStringLiteral("Connect"));
    ASSERT_FALSE(boxes.shown().empty());
    EXPECT_EQ(boxes.shown().back().kind, Boxes::ScriptedBoxes::Kind::File);

    // Offline before, offline after.
    ASSERT_TRUE(cQuenta::instance().SetGlobalOffline());
    boxes.answerFile({});
    UserInput::press(w->tbToolBar()->Buttons().Item(QStringLiteral("Save"))->widget());
    EXPECT_TRUE(WebOptions::IsOffline());
    ASSERT_TRUE(cQuenta::instance().SetGlobalOnline());
}

// With pictures off the page comes without them, and saving it asks the server for none: the
// picture keeps its address, the page and its frame are saved.
TEST_F(BrowserWindowTest, WithPicturesOffASaveFetchesNoPicture)
{
    Web::frmWebBrowser *w = openOn("page2.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Вторая")));
    UserInput::press(w->tbToolBar()->Buttons().Item(QStringLiteral("PicMode"))->widget());
    ASSERT_FALSE(WebOptions::IsInlineImagesOn());
    w->Navigate(url("index.html"));
    ASSERT_TRUE(titled(w, QStringLiteral("Главная")));
    waitUntil([&] { return !w->busy(); });
    ASSERT_EQ(m_requests.value(QStringLiteral("/pics/a.png")), 0);

    for (const char *path : {"index.html", "frame.html"})
        ASSERT_TRUE(waitUntil([&] { return !WebRules::CachedFile(url(path)).isEmpty(); })) << path;
    const QString target = TestEnv::makeDir(QStringLiteral("saved"));
    const WebSave::SaveOutcome out = WebCommands::SavePage(*w, WinPath::fromNative(target));
    ASSERT_FALSE(out.savedPath.isEmpty());
    EXPECT_EQ(m_requests.value(QStringLiteral("/pics/a.png")), 0);
    EXPECT_EQ(m_requests.value(QStringLiteral("/pics/b.png")), 0);
    const QDir site = QFileInfo(out.savedPath).dir();
    EXPECT_FALSE(QFileInfo::exists(site.filePath(QStringLiteral("pics/a.png"))));
    EXPECT_TRUE(QFileInfo(site.filePath(QStringLiteral("frame.html"))).isFile());
    EXPECT_TRUE(TestEnv::readFile(out.savedPath).contains("<img src=\"pics/a.png\">"));
    UserInput::press(w->tbToolBar()->Buttons().Item(QStringLiteral("PicMode"))->widget());
    EXPECT_TRUE(WebOptions::IsInlineImagesOn());
}

// Titles in 8-bit code pages read right in the caption: by the page's charset (windows-1251,
// KOI8-R), and a windows-1251 page that names none.
TEST_F(BrowserWindowTest, EightBitTitlesAreDecodedByThePagesCharset)
{
    struct Case {
        const char *file, *codec, *head;
    } cases[] = {
        {"cp.html", "windows-1251", "<meta charset=\"windows-1251\">"},
        {"koi.html", "KOI8-R", "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">"},
        {"bare.html", "windows-1251", ""},
    };
    const QString title = QStringLiteral("Новости дня");
    for (const Case &c : cases) {
        QStringEncoder enc(c.codec);
        const QByteArray bytes = "<html><head>" + QByteArray(c.head) + "<title>" + QByteArray(enc(title)) +
                                 "</title></head><body>" + QByteArray(enc(QStringLiteral("текст"))) + "</body></html>";
        TestEnv::writeFile(QStringLiteral("site/") + QLatin1String(c.file), bytes);
    }
    Web::frmWebBrowser *w = openOn("page2.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Вторая")));
    for (const Case &c : cases) {
        w->Navigate(url(c.file));
        EXPECT_TRUE(titled(w, title)) << c.file << ": " << w->windowTitle().toStdString();
    }
}

// A local path typed with "#anchor" after the page's name opens that page at the anchor, as a
// Windows path and as a path of this system.
TEST_F(BrowserWindowTest, ATypedLocalPathWithAnAnchorOpens)
{
    TestEnv::writeFile(QStringLiteral("local/anchor.htm"),
                       "<html><head><title>С якорем</title></head><body><p id=\"part\">часть</p></body></html>");
    const QString native = TestEnv::makeDir(QStringLiteral("local")) + QStringLiteral("/anchor.htm");
    Web::frmWebBrowser *w = openOn("page2.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Вторая")));
    for (const QString &typed : {WinPath::fromNative(native) + QStringLiteral("#part"), native + QStringLiteral("#part")}) {
        // The load has settled and the box shows its address before the user types.
        ASSERT_TRUE(waitUntil([&] {
            return !w->busy() && addresses(w).value(0) == url("page2.html") && w->cboAddress()->currentText() == url("page2.html");
        }));
        typeAddress(w, typed);
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(titled(w, QStringLiteral("С якорем"))) << typed.toStdString() << ": " << w->page()->url().toString().toStdString();
        EXPECT_EQ(w->page()->url().fragment(), QStringLiteral("part")) << typed.toStdString();
        w->Navigate(url("page2.html"));
        ASSERT_TRUE(titled(w, QStringLiteral("Вторая")));
    }
}

// A windows-1251 page that names no charset, opened from a folder of Russian names, reads as
// Russian, and the address box shows its folders by their names.
TEST_F(BrowserWindowTest, ALocalRussianPageInARussianFolderReadsRight)
{
    QStringEncoder cp1251("windows-1251");
    const struct {
        QString title, body;
    } cases[] = {{QStringLiteral("НОВОСТИ"), QString()}, {QStringLiteral("Мой дом"), QStringLiteral("Тут")}};
    Web::frmWebBrowser *w = openOn("page2.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Вторая")));
    int n = 0;
    for (const auto &c : cases) {
        const QString name = QStringLiteral("Проекты/Дом/страница%1.htm").arg(++n);
        TestEnv::writeFile(name, "<html><head><title>" + QByteArray(cp1251(c.title)) + "</title></head><body>" +
                                     QByteArray(cp1251(c.body)) + "</body></html>");
        ASSERT_TRUE(waitUntil([&] { return !w->busy(); }));
        typeAddress(w, TestEnv::home() + u'/' + name);
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(titled(w, c.title)) << c.title.toStdString() << ": " << w->windowTitle().toStdString();
        QString shown;
        waitUntil([&] { return (shown = evaluate(w, QStringLiteral("document.body.innerText")).trimmed()) == c.body; }, 5000);
        EXPECT_EQ(shown.toStdString(), c.body.toStdString());
        EXPECT_TRUE(waitUntil([&] { return w->cboAddress()->currentText().endsWith(u'/' + name); }, 5000))
            << w->cboAddress()->currentText().toStdString();
    }
}

// A typed "ftp:" address of an archive or a program goes to the shell's download window; the
// page stays.
TEST_F(BrowserWindowTest, ATypedFtpArchiveGoesToTheDownloadWindow)
{
    Web::frmWebBrowser *w = openOn("page2.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Вторая")));
    ASSERT_TRUE(waitUntil([&] {
        return !w->busy() && addresses(w).value(0) == url("page2.html") && w->cboAddress()->currentText() == url("page2.html");
    }));
    for (const char *typed : {"ftp://127.0.0.1:2121/pub/tool.zip"}) {
        m_calls.clear();
        typeAddress(w, QString::fromLatin1(typed));
        if (HasFatalFailure())
            return;
        EXPECT_TRUE(waitUntil([&] { return m_calls.contains(QStringLiteral("download ") + QLatin1String(typed)); }))
            << typed << ": " << m_calls.join(u' ').toStdString();
        EXPECT_EQ(w->page()->url().toString(), url("page2.html"));
    }
}

// A clicked "mailto:" link opens the composer on the link's own address and subject.
TEST_F(BrowserWindowTest, AClickedMailLinkOpensTheComposerOnItsAddress)
{
    TestEnv::writeFile(QStringLiteral("site/mail.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Почта</title></head><body style=\"margin:0\">"
                       "<a id=\"m\" style=\"display:block;width:300px;height:60px\" "
                       "href=\"mailto:b@example.org?subject=%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82\">письмо</a></body></html>");
    static_cast<RecordingShell &>(Web::browserShell()).composer = true;
    Web::frmWebBrowser *w = openOn("mail.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Почта")));
    waitUntil([&] { return !w->busy(); });
    m_calls.clear();
    clickInPage(w, QPoint(20, 20));
    EXPECT_TRUE(waitUntil([&] { return !m_calls.filter(QStringLiteral("compose")).isEmpty(); })) << m_calls.join(u' ').toStdString();
    EXPECT_EQ(m_calls.filter(QStringLiteral("compose")), QStringList{QStringLiteral("compose b@example.org / Привет")});
    EXPECT_EQ(w->page()->url().toString(), url("mail.html"));
}

// "Сохранить в IE Кэш принудительно" stores a page sent as "no-store" with its frame, which the
// engine keeps no copy of.
TEST_F(BrowserWindowTest, TheForcedCacheWriteStoresANoStorePageAndItsFrames)
{
    TestEnv::writeFile(QStringLiteral("nostore/page.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Без кэша</title></head><body><p>страница</p>"
                       "<iframe src=\"inner.html\"></iframe></body></html>");
    TestEnv::writeFile(QStringLiteral("nostore/inner.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Внутри</title></head><body>рамка</body></html>");
    QProcess server;
    QHash<QString, int> requests;
    const int port = startServer(server, QStringLiteral("nostore"), &requests, kNoStoreHandler);
    ASSERT_NE(port, 0);
    const QString page = QStringLiteral("http://127.0.0.1:%1/page.html").arg(port);
    const QString inner = QStringLiteral("http://127.0.0.1:%1/inner.html").arg(port);
    Web::frmWebBrowser *w = Web::frmWebBrowser::open(page);
    ASSERT_TRUE(titled(w, QStringLiteral("Без кэша")));
    waitUntil([&] { return !w->busy(); });
    EXPECT_TRUE(WebRules::CachedFile(page).isEmpty());

    QWidget *save = w->tbToolBar()->Buttons().Item(QStringLiteral("Save"))->widget();
    const QString why = UserInput::chooseInPopupOpenedBy(
        [save] { UserInput::click(save, QPoint(save->width() - 3, save->height() / 2)); },
        {QStringLiteral("Сохранить в IE Кэш принудительно")});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    ASSERT_TRUE(waitUntil([&] { return !WebRules::CachedFile(page).isEmpty(); }));
    EXPECT_TRUE(TestEnv::readFile(WinPath::toNative(WebRules::CachedFile(page))).contains("страница"));
    ASSERT_TRUE(waitUntil([&] { return !WebRules::CachedFile(inner).isEmpty(); }));
    EXPECT_TRUE(TestEnv::readFile(WinPath::toNative(WebRules::CachedFile(inner))).contains("рамка"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u' ').toStdString();
    server.kill();
    server.waitForFinished(5000);
}

// With the forced write on, a page sent as no cache may keep it goes into the URL cache after
// its load, and the status line says so.
TEST_F(BrowserWindowTest, TheForcedWriteAfterALoadSaysWhatItWrites)
{
    TestEnv::writeFile(QStringLiteral("nostore2/page.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Без кэша</title></head><body>страница</body></html>");
    QProcess server;
    QHash<QString, int> requests;
    const int port = startServer(server, QStringLiteral("nostore2"), &requests, kNoStoreHandler);
    ASSERT_NE(port, 0);
    static_cast<RecordingShell &>(Web::browserShell()).force = true;
    const QString page = QStringLiteral("http://127.0.0.1:%1/page.html").arg(port);
    Web::frmWebBrowser *w = Web::frmWebBrowser::open(page);
    ASSERT_TRUE(titled(w, QStringLiteral("Без кэша")));
    EXPECT_TRUE(waitUntil([&] { return !WebRules::CachedFile(page).isEmpty(); }));
    Forms::Panel *status = w->StatusBar1()->Panels().Item(QStringLiteral("Status"));
    EXPECT_TRUE(waitUntil([&] {
        return status->Text() == QStringLiteral("Запись в Кэш ") + page + QStringLiteral(" завершена");
    })) << status->Text().toStdString();
    static_cast<RecordingShell &>(Web::browserShell()).force = false;
    server.kill();
    server.waitForFinished(5000);
}

// With the forced write on, a picture the server does not have leaves no word of it in the
// status bar: the forced write names pages only.
TEST_F(BrowserWindowTest, TheForcedWriteNamesNoMissingPicture)
{
    TestEnv::writeFile(QStringLiteral("nostore3/page.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Без картинки</title></head>"
                       "<body>страница<img src=\"img/a.gif\"></body></html>");
    QProcess server;
    QHash<QString, int> requests;
    const int port = startServer(server, QStringLiteral("nostore3"), &requests, kNoStoreHandler);
    ASSERT_NE(port, 0);
    static_cast<RecordingShell &>(Web::browserShell()).force = true;
    const QString page = QStringLiteral("http://127.0.0.1:%1/page.html").arg(port);
    Web::frmWebBrowser *w = Web::frmWebBrowser::open(page);
    ASSERT_TRUE(titled(w, QStringLiteral("Без картинки")));
    Forms::Panel *status = w->StatusBar1()->Panels().Item(QStringLiteral("Status"));
    QStringList seen;
    EXPECT_TRUE(waitUntil([&] {
        if (seen.isEmpty() || seen.last() != status->Text())
            seen << status->Text();
        return status->Text() == QStringLiteral("Запись в Кэш ") + page + QStringLiteral(" завершена");
    })) << seen.join(u'|').toStdString();
    QTest::qWait(600);  // the files of the page that came later are settled by now
    seen << status->Text();
    for (const QString &text : seen)
        EXPECT_FALSE(text.contains(QLatin1String("a.gif"))) << text.toStdString();
    static_cast<RecordingShell &>(Web::browserShell()).force = false;
    server.kill();
    server.waitForFinished(5000);
}

// A saved page shows the pictures of its folder, but its scripts read no local file outside it.
TEST_F(BrowserWindowTest, ALocalPageReadsNoLocalFileOutsideItsFolder)
{
    TestEnv::writeFile(QStringLiteral("secret.txt"), "тайна");
    TestEnv::writeFile(QStringLiteral("saved/site/pic.png"), png(Qt::green));
    TestEnv::writeFile(QStringLiteral("saved/site/data.txt"), "своё");
    TestEnv::writeFile(QStringLiteral("saved/site/page.htm"),
                       "<html><head><title>Сохранённая</title></head><body><img src=\"pic.png\"></body></html>");
    Web::frmWebBrowser *w = Web::frmWebBrowser::open(TestEnv::makeDir(QStringLiteral("saved/site")) + QStringLiteral("/page.htm"));
    ASSERT_TRUE(titled(w, QStringLiteral("Сохранённая")));
    EXPECT_TRUE(waitUntil([&] { return evaluate(w, QStringLiteral("document.images[0].naturalWidth")).toInt() == 16; }));
    auto read = [&](const QString &file) {
        return evaluate(w, QStringLiteral("(function(){var x=new XMLHttpRequest();try{x.open('GET','%1',false);"
                                          "x.send();return 'read:'+x.responseText;}catch(e){return 'refused';}})()")
                               .arg(QUrl::fromLocalFile(file).toString()));
    };
    EXPECT_FALSE(read(TestEnv::home() + QStringLiteral("/secret.txt")).startsWith(QLatin1String("read:")));
    EXPECT_FALSE(read(TestEnv::home() + QStringLiteral("/saved/site/../../secret.txt")).startsWith(QLatin1String("read:")));
    EXPECT_EQ(read(TestEnv::home() + QStringLiteral("/saved/site/data.txt")), QStringLiteral("read:своё"));
}

// A link whose server redirects to a local file leaves the window on the page it was on.
TEST_F(BrowserWindowTest, ARedirectToALocalFileLeavesThePageShown)
{
    TestEnv::writeFile(QStringLiteral("redirect/start.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Начало</title></head><body style=\"margin:0\">"
                       "<a id=\"go\" style=\"display:block;width:300px;height:60px\" href=\"/go\">дальше</a></body></html>");
    QProcess server;
    QHash<QString, int> requests;
    const int port = startServer(server, QStringLiteral("redirect"), &requests, kRedirectHandler);
    ASSERT_NE(port, 0);
    const QString start = QStringLiteral("http://127.0.0.1:%1/start.html").arg(port);
    Web::frmWebBrowser *w = Web::frmWebBrowser::open(start);
    ASSERT_TRUE(titled(w, QStringLiteral("Начало")));
    waitUntil([&] { return !w->busy(); });
    bool finished = false;
    QObject::connect(w, &Web::frmWebBrowser::documentComplete, w, [&](bool) { finished = true; });
    clickInPage(w, QPoint(20, 20));
    ASSERT_TRUE(waitUntil([&] { return requests.value(QStringLiteral("/go")) > 0; }));
    ASSERT_TRUE(waitUntil([&] { return finished; }));
    EXPECT_TRUE(waitUntil([&] {
        return !w->busy() && w->page()->url().toString() == start && w->windowTitle() == QStringLiteral("Начало");
    })) << w->page()->url().toString().toStdString();
    EXPECT_EQ(evaluate(w, QStringLiteral("document.getElementById('go') ? 'here' : 'gone'")), QStringLiteral("here"));
    server.kill();
    server.waitForFinished(5000);
}

} // namespace

// Offline, a page of another site that the URL cache holds opens from it with its picture, both
// servers stopped first: a link followed from the first site's page, and Back to that page.
TEST_F(BrowserWindowTest, OfflineAPageOfAnotherSiteOpensFromTheCacheWithItsServerStopped)
{
    QProcess far;
    QHash<QString, int> farRequests;
    TestEnv::writeFile(QStringLiteral("far/page.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Дальняя</title></head><body><img src=\"pic.png\"></body></html>");
    TestEnv::writeFile(QStringLiteral("far/pic.png"), png(Qt::cyan));
    const int farPort = startServer(far, QStringLiteral("far"), &farRequests);
    ASSERT_NE(farPort, 0);
    const QString farPage = QStringLiteral("http://localhost:%1/page.html").arg(farPort);
    const QString farPicture = QStringLiteral("http://localhost:%1/pic.png").arg(farPort);
    TestEnv::writeFile(QStringLiteral("site/away.html"),
                       ("<html><head><meta charset=\"utf-8\"><title>Ссылка</title></head><body>"
                        "<a id=\"away\" style=\"display:block;height:100px\" href=\"" + farPage +
                        "\">туда</a></body></html>").toUtf8());

    Web::frmWebBrowser *w = openOn("away.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Ссылка")));
    ASSERT_TRUE(waitUntil([&] { return !WebRules::CachedFile(url("away.html")).isEmpty(); }));
    run(w, QStringLiteral("document.getElementById('away').click()"));
    ASSERT_TRUE(titled(w, QStringLiteral("Дальняя")));
    ASSERT_TRUE(waitUntil([&] { return !WebRules::CachedFile(farPage).isEmpty() && !WebRules::CachedFile(farPicture).isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return !w->busy(); }));
    far.kill();
    far.waitForFinished(5000);
    m_server.kill();
    m_server.waitForFinished(5000);

    UserInput::press(w->tbToolBar()->Buttons().Item(QStringLiteral("Offline"))->widget());
    ASSERT_TRUE(WebOptions::IsOffline());
    Web::frmWebBrowser *offline = Web::frmWebBrowser::open(url("away.html"));
    ASSERT_TRUE(titled(offline, QStringLiteral("Ссылка")));
    clickInPage(offline, QPoint(40, 40));  // the link, as a user clicks it: the step Back returns to
    EXPECT_TRUE(titled(offline, QStringLiteral("Дальняя")));
    EXPECT_EQ(offline->cboAddress()->currentText(), farPage);
    EXPECT_TRUE(waitUntil([&] {
        return evaluate(offline, QStringLiteral("String(document.images[0].naturalWidth)")) == QLatin1String("16");
    }));
    UserInput::press(offline->tbToolBar()->Buttons().Item(QStringLiteral("Back"))->widget());
    EXPECT_TRUE(titled(offline, QStringLiteral("Ссылка")));
    EXPECT_EQ(offline->cboAddress()->currentText(), url("away.html"));
    cQuenta::instance().SetGlobalOnline();
}

// What the user is typing into the address box stays when the page's address changes meanwhile;
// Enter then goes there, and the box shows the new page's address.
TEST_F(BrowserWindowTest, ATypedAddressStaysWhenThePagesAddressChangesMeanwhile)
{
    Web::frmWebBrowser *w = openOn("index.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Главная")));
    QLineEdit *edit = w->cboAddress()->lineEdit();
    w->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return w->isActiveWindow(); }));
    UserInput::click(edit, edit->rect().center());
    ASSERT_TRUE(waitUntil([&] {
        UserInput::key(Qt::Key_End);
        UserInput::key(Qt::Key_Home, Qt::ShiftModifier);
        return edit->hasFocus() && edit->selectedText() == edit->text();
    }));
    const QString typed = url("page2.html");
    UserInput::type(typed.left(10));
    run(w, QStringLiteral("history.pushState({}, '', 'moved.html')"));
    ASSERT_TRUE(waitUntil([&] { return addresses(w).value(0) == url("moved.html"); }));
    UserInput::type(typed.mid(10));
    EXPECT_EQ(edit->text(), typed);
    UserInput::key(Qt::Key_Return);
    ASSERT_TRUE(titled(w, QStringLiteral("Вторая")));
    EXPECT_EQ(edit->text(), typed);
}

// An ftp address opens in the window: the folder as a page of links (sub-folders first), a
// followed link shows the file, a folder named without its "/" lists too, a missing file gives a
// page that says so, and the address box never shows the login of the address.
TEST_F(BrowserWindowTest, AnFtpAddressShowsTheFolderAndItsFiles)
{
    TestEnv::writeFile(QStringLiteral("ftproot/pub/readme.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Файл с FTP</title></head><body>текст</body></html>");
    TestEnv::writeFile(QStringLiteral("ftproot/pub/data/x.txt"), "x");
    FtpPeer ftp;
    ASSERT_TRUE(ftp.startPyftpdlib(TestEnv::makeDir(QStringLiteral("ftproot"))));
    const int port = ftp.port();
    const QString site = QStringLiteral("ftp://127.0.0.1:%1").arg(port);
    Web::frmWebBrowser *w =
        Web::frmWebBrowser::open(QStringLiteral("ftp://%1:%2@127.0.0.1:%3/pub/").arg(ftp.user, ftp.password).arg(port));
    ASSERT_TRUE(titled(w, site + QStringLiteral("/pub/"))) << w->windowTitle().toStdString();
    EXPECT_EQ(evaluate(w, QStringLiteral("Array.from(document.links).map(a => a.textContent).join(' ')")),
              QStringLiteral("[Вверх] data/ readme.html"));
    EXPECT_EQ(w->cboAddress()->currentText(), site + QStringLiteral("/pub/"));
    run(w, QStringLiteral("document.links[2].click()"));
    ASSERT_TRUE(titled(w, QStringLiteral("Файл с FTP")));
    EXPECT_EQ(w->cboAddress()->currentText(), site + QStringLiteral("/pub/readme.html"));
    w->Navigate(site + QStringLiteral("/pub/data"));
    ASSERT_TRUE(titled(w, site + QStringLiteral("/pub/data/")));
    run(w, QStringLiteral("document.links[1].click()"));
    EXPECT_TRUE(waitUntil([&] { return w->cboAddress()->currentText() == site + QStringLiteral("/pub/data/x.txt"); }));
    EXPECT_TRUE(waitUntil([&] { return evaluate(w, QStringLiteral("document.body.innerText")) == QLatin1String("x"); }));
    // What is not there says so, with the server's answer.
    w->Navigate(site + QStringLiteral("/pub/none.txt"));
    ASSERT_TRUE(titled(w, QStringLiteral("Не удалось открыть ") + site + QStringLiteral("/pub/none.txt")));
    EXPECT_TRUE(evaluate(w, QStringLiteral("document.body.innerText")).contains(QLatin1String("550")));
}

// Offline, Back and Forward walk the pages visited online, shown from the URL cache with the
// server stopped: each cached page takes the place of the step it shows, so no step is lost.
TEST_F(BrowserWindowTest, OfflineBackAndForwardWalkTheStepsVisitedOnline)
{
    const QStringList titles{QStringLiteral("Первая"), QStringLiteral("Вторая шаг"), QStringLiteral("Третья")};
    for (int i = 0; i < titles.size(); ++i)
        TestEnv::writeFile(QStringLiteral("site/step%1.html").arg(i),
                           ("<html><head><meta charset=\"utf-8\"><title>" + titles[i] +
                            "</title></head><body style=\"margin:0\"><a id=\"next\" style=\"display:block;height:100px\" href=\"step" +
                            QString::number(i + 1) + ".html\">дальше</a></body></html>").toUtf8());
    auto step = [this](int i) { return url(qPrintable(QStringLiteral("step%1.html").arg(i))); };
    Web::frmWebBrowser *w = openOn("step0.html");
    for (int i = 0; i < titles.size(); ++i) {
        if (i > 0)
            clickInPage(w, QPoint(40, 40));  // the link, clicked as a user does
        ASSERT_TRUE(titled(w, titles[i]));
        ASSERT_TRUE(waitUntil([&] { return !w->busy() && !WebRules::CachedFile(step(i)).isEmpty(); })) << i;
    }
    m_server.kill();
    m_server.waitForFinished(5000);

    UserInput::press(w->tbToolBar()->Buttons().Item(QStringLiteral("Offline"))->widget());
    ASSERT_TRUE(WebOptions::IsOffline());
    QWidget *back = w->tbToolBar()->Buttons().Item(QStringLiteral("Back"))->widget();
    QWidget *forward = w->tbToolBar()->Buttons().Item(QStringLiteral("Forward"))->widget();
    // Back twice, Forward twice, and Back again.
    const std::vector<std::pair<QWidget *, int>> walk{{back, 1}, {back, 0}, {forward, 1}, {forward, 2}, {back, 1}};
    for (const auto &[button, shown] : walk) {
        UserInput::press(button);
        EXPECT_TRUE(titled(w, titles[shown])) << "expected " << titles[shown].toStdString() << ", shown "
                                               << w->windowTitle().toStdString();
        EXPECT_EQ(w->cboAddress()->currentText().toStdString(), step(shown).toStdString());
        ASSERT_TRUE(waitUntil([&] { return !w->busy(); }));
    }
    cQuenta::instance().SetGlobalOnline();
}

// A windows-1251 page that names no charset, visited online and then shown from the URL cache
// offline, reads as Russian, however little text it has.
TEST_F(BrowserWindowTest, OfflineACachedRussianPageWithoutACharsetReadsRight)
{
    QStringEncoder cp1251("windows-1251");
    const QString words = QStringLiteral("Мой дом");
    const struct {
        const char *file;
        QByteArray body;
    } pages[] = {
        {"ru-title.html", "1"},
        {"ru-text.html", "<p>" + QByteArray(cp1251(words)) + "</p>"},
    };
    for (const auto &p : pages)
        TestEnv::writeFile(QStringLiteral("site/") + QLatin1String(p.file),
                           "<html><head><title>" + QByteArray(cp1251(words)) + "</title></head><body>" + p.body + "</body></html>");
    Web::frmWebBrowser *w = openOn("page2.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Вторая")));
    // The address put into the address box, and Enter.
    auto go = [w](const QString &address) {
        w->cboAddress()->setEditText(address);
        w->activateWindow();
        UserInput::click(w->cboAddress()->lineEdit(), w->cboAddress()->lineEdit()->rect().center());
        UserInput::key(Qt::Key_Return);
    };
    for (const auto &p : pages) {
        go(url(p.file));
        ASSERT_TRUE(waitUntil([&] { return !w->busy() && !WebRules::CachedFile(url(p.file)).isEmpty(); })) << p.file;
    }
    m_server.kill();
    m_server.waitForFinished(5000);
    UserInput::press(w->tbToolBar()->Buttons().Item(QStringLiteral("Offline"))->widget());
    ASSERT_TRUE(WebOptions::IsOffline());
    for (const auto &p : pages) {
        go(url(p.file));
        ASSERT_TRUE(waitUntil([&] { return w->cboAddress()->currentText() == url(p.file) && !w->busy(); }));
        EXPECT_TRUE(titled(w, words)) << p.file << ": " << w->windowTitle().toStdString();
        const QString text = p.body == "1" ? QStringLiteral("1") : words;
        QString shown;
        waitUntil([&] { return (shown = evaluate(w, QStringLiteral("document.body.innerText")).trimmed()) == text; }, 5000);
        EXPECT_EQ(shown.toStdString(), text.toStdString()) << p.file;
    }
    cQuenta::instance().SetGlobalOnline();
}

// A windows-1251 page from the network that names no charset reads as Russian, a title alone
// too, and a KOI8-R or UTF-8 one as such; the page keeps its address and its step in the history, and its
// links work. A page of western text and one that names its charset are shown as they are.
TEST_F(BrowserWindowTest, ANetworkRussianPageWithoutACharsetReadsRight)
{
    QStringEncoder cp1251("windows-1251");
    const struct Case {
        const char *file, *codec, *head;
        QString title, body;
    } cases[] = {
        {"ru-title.html", "windows-1251", "", QStringLiteral("Мой дом"), QString()},
        {"ru-projects.html", "windows-1251", "", QStringLiteral("Проекты и письма"), QString()},
        {"ru-short.html", "windows-1251", "", QStringLiteral("Мой дом"), QStringLiteral("Да")},
        {"utf8.html", "UTF-8", "", QStringLiteral("Проекты"), QStringLiteral("Да")},
        {"west.html", "windows-1252", "", QStringLiteral("Café déjà vu"), QStringLiteral("Ça va très bien")},
        {"named.html", "windows-1252", "<meta charset=\"windows-1252\">", QStringLiteral("Ìîé äîì"), QStringLiteral("Äà")},
        {"koi.html", "KOI8-R", "", QStringLiteral("Мой дом"), QStringLiteral("Да")},
        {"ru-caps.html", "windows-1251", "", QStringLiteral("НОВОСТИ"), QString()},
    };
    for (const Case &c : cases) {
        QStringEncoder enc(c.codec);
        TestEnv::writeFile(QStringLiteral("site/") + QLatin1String(c.file),
                           "<html><head>" + QByteArray(c.head) + "<title>" + QByteArray(enc(c.title)) +
                               "</title></head><body style=\"margin:0\">" + QByteArray(enc(c.body)) +
                               "<a id=\"next\" style=\"display:block;height:100px\" href=\"page2.html\">2</a></body></html>");
    }
    Web::frmWebBrowser *w = openOn("page2.html");
    ASSERT_TRUE(titled(w, QStringLiteral("Вторая")));
    auto go = [w](const QString &address) {
        w->cboAddress()->setEditText(address);
        w->activateWindow();
        UserInput::click(w->cboAddress()->lineEdit(), w->cboAddress()->lineEdit()->rect().center());
        UserInput::key(Qt::Key_Return);
    };
    // The caption, the page's text and its address as the window shows them.
    auto shows = [&](const Case &c) {
        EXPECT_TRUE(titled(w, c.title)) << c.file << ": " << w->windowTitle().toStdString();
        const QString text = c.body + u'2';
        QString shown;
        waitUntil([&] { return (shown = evaluate(w, QStringLiteral("document.body.innerText")).remove(u'\n').trimmed()) == text; }, 5000);
        EXPECT_EQ(shown.toStdString(), text.toStdString()) << c.file;
        EXPECT_TRUE(waitUntil([&] { return w->cboAddress()->currentText() == url(c.file) && !w->busy(); }))
            << c.file << ": " << w->cboAddress()->currentText().toStdString();
        EXPECT_EQ(evaluate(w, QStringLiteral("location.href")).toStdString(), url(c.file).toStdString());
    };
    for (const Case &c : cases) {
        go(url(c.file));
        shows(c);
    }
    // One step for each page: Back from the last page walks them in turn.
    EXPECT_EQ(evaluate(w, QStringLiteral("String(history.length)")).toStdString(), std::to_string(std::size(cases) + 1));
    for (const int shown : {6, 5, 4, 3}) {
        UserInput::press(w->tbToolBar()->Buttons().Item(QStringLiteral("Back"))->widget());
        shows(cases[shown]);
    }
    // Its link, clicked as a user does, leads on from the page's own address.
    clickInPage(w, QPoint(40, 60));
    EXPECT_TRUE(titled(w, QStringLiteral("Вторая"))) << w->windowTitle().toStdString();

    // A form of such a page sends its Russian in the code page the page reads in.
    TestEnv::writeFile(QStringLiteral("site/ru-form.html"),
                       "<html><head><title>" + QByteArray(cp1251(QStringLiteral("Мой дом"))) +
                           "</title></head><body style=\"margin:0\"><form action=\"page2.html\" style=\"margin:0\">"
                           "<input type=\"submit\" name=\"q\" value=\"" + QByteArray(cp1251(QStringLiteral("Дом"))) +
                           "\" style=\"display:block;width:200px;height:100px\"></form></body></html>");
    go(url("ru-form.html"));
    ASSERT_TRUE(titled(w, QStringLiteral("Мой дом"))) << w->windowTitle().toStdString();
    ASSERT_TRUE(waitUntil([&] { return evaluate(w, QStringLiteral("document.forms[0].q.value")) == QStringLiteral("Дом"); }, 5000));
    clickInPage(w, QPoint(40, 40));
    EXPECT_TRUE(waitUntil([&] { return m_requests.contains(QStringLiteral("/page2.html?q=%C4%EE%EC")); }, 10000)) << [&] {
        return QStringList(m_requests.keys()).join(u' ').toStdString();
    }();
}
