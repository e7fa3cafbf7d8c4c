// The browser's "save with files" in the running main window: the page lands in the folder
// picked, the shortcut under the typed name leads to the saved copy, saving again reuses it,
// and another page under the same name gets a free name on disk with its display name kept.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Internet/WinInet.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Settings/Registry.h"
#include "Glimra/MakeGlimra.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/StatusBar.h"
#include "Quenta/IconExtract.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/web/WebRules.h"
#include "Tovrel/web/frmWebBrowser.h"
#include "Tovrel/websave/tests/SiteSaveTest.h"
#include "Tovrel/websave/windows/PageSaveCommand.h"

#include "Platform/Forms/ImageCombo.h"
#include "Platform/Forms/Toolbar.h"
#include "tests/support/UserInput.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Stands in for the browser window so that a test can call SaveFile1 directly. Address and default
// name both follow doc, so assigning another document is how a test goes to another page. With no
// doc the address is about:blank, which SaveFile1 turns away before its dialog. iconFile keeps the
// base's empty answer, so no IconFile entry is written through this host.
struct FakeBrowser : WebSave::PageSaveHost {
    std::shared_ptr<WebSave::PageDocument> doc;
    QStringList statuses;
    QString address() const override { return doc ? doc->url() : QStringLiteral("about:blank"); }
    QString defaultName() const override { return doc ? doc->title() : QString(); }
    std::shared_ptr<WebSave::PageDocument> document() override { return doc; }
    // Null is allowed here: SaveFile1 then leaves the cursor alone and its progress window gets no
    // owner to centre on.
    QWidget *window() const override { return nullptr; }
    void statusText(const QString &t) override { statuses << t; }
};

// Runs the save against a real Form1 and a site served on this machine. SetUp lays out the folders
// and starts the site but leaves the main window to load(), so a test can first add files the
// shell needs at start, as the themed test does with its icon library. The path members are
// Windows paths; they go through WinPath::toNative before QFileInfo or QDir sees them.
class SaveInShell : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        WinPath::reset();
        WinInet::resetForTests();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "x");
        m_home = m_projects + QStringLiteral("\\Дом");
        ASSERT_TRUE(site.start());
    }
    void TearDown() override
    {
        qDeleteAll(Web::frmWebBrowser::windows());
        QuentaSettings::setAppPath(QString());
        Registry::reset();
        WinInet::resetForTests();
    }
    std::unique_ptr<Form1> load()
    {
        // The ini file is given the projects folder and the home folder, so it has to be written
        // before the shell starts. The caller owns the returned window and keeps it for the length
        // of the test.
        ShellWindowFixture::writeIni(m_projects, m_home);
        return ShellWindowFixture::start(m_app);
    }
    // Queues the reply to the next frmInputURL dialog under the keys SaveFile1 reads, so this has
    // to run before the command. A non-empty URL counts as OK, optSave 0 makes panel 1 the one to
    // refresh, and NoURL true suppresses the shortcut.
    void answerSave(const QString &name, bool noShortcut = false)
    {
        TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"), {{"URL", "ok"},
                                                                      {"LocalName", name},
                                                                      {"LocalPath", m_home},
                                                                      {"optSave", 0},
                                                                      {"NoURL", noShortcut}});
    }
    // "Сохранить как ... (1)" from the drop-down arrow of the browser's Save button.
    static QString chooseSaveAs(Web::frmWebBrowser *w)
    {
        QWidget *save = w->tbToolBar()->Buttons().Item(QStringLiteral("Save"))->widget();
        // Three pixels from the right edge is on the arrow, so the click opens the menu. The
        // returned text is empty when the item was chosen and otherwise tells why not.
        return UserInput::chooseInPopupOpenedBy(
            [save] { UserInput::click(save, QPoint(save->width() - 3, save->height() / 2)); },
            {QStringLiteral("Сохранить как ... (1)")});
    }
    SiteFixture::Site site;
    QString m_app, m_projects, m_home;
};

} // namespace

TEST_F(SaveInShell, ThePageAndItsShortcutLandInThePickedFolder)
{
    auto form = load();
    FakeBrowser browser;
    browser.doc = site.document(QStringLiteral("sub/main.html"));
    const QString host = QStringLiteral("127.0.0.1 %1").arg(site.server.port());
    ASSERT_TRUE(site.cacheAll());

    answerSave(QStringLiteral("Главная: сайт"));
    const WebSave::PageSaveResult first = WebSave::SaveFile1(form->commandHost(), browser, 0);
    const QString native = WinPath::toNative(m_home);
    // savedPath is a native path and shortcut a Windows one, so the first is compared with native
    // and the second goes straight to Profile. The picture checked next shows that the page's
    // files are saved too, in the site's own folder layout.
    EXPECT_EQ(first.savedPath, native + u'/' + host + QStringLiteral("/sub/main.html"));
    EXPECT_TRUE(QFileInfo(native + u'/' + host + QStringLiteral("/img/b.png")).isFile());
    ASSERT_FALSE(first.shortcut.isEmpty());
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(),
                                               first.shortcut),
              WinPath::fromNative(first.savedPath));
    EXPECT_TRUE(browser.statuses.contains(QStringLiteral("Cохранение страницы завершено")));
    // ListView1(1) is the panel that optSave 0 picks. Its item carries the typed name with the
    // colon, which the file name cannot hold, so the list shows the display name.
    Forms::ListItem *sel = form->ListView1(1)->SelectedItem();
    ASSERT_TRUE(sel);
    EXPECT_EQ(sel->Text(), QStringLiteral("Главная: сайт"));

    // The same page under the same name: the same shortcut, no new record.
    answerSave(QStringLiteral("Главная: сайт"));
    EXPECT_EQ(WebSave::SaveFile1(form->commandHost(), browser, 0).shortcut, first.shortcut);
    // Another page under that name: a free name on disk, the display name kept.
    browser.doc = site.document(QStringLiteral("left.html"));
    answerSave(QStringLiteral("Главная: сайт"));
    const WebSave::PageSaveResult other = WebSave::SaveFile1(form->commandHost(), browser, 0);
    EXPECT_NE(other.shortcut, first.shortcut);
    EXPECT_TRUE(QFileInfo(WinPath::toNative(other.shortcut)).fileName().startsWith(u'_'))
        << other.shortcut.toStdString();
    QStringList urlFiles = QDir(native).entryList({QStringLiteral("*.url")}, QDir::Files);
    EXPECT_EQ(urlFiles.size(), 2);
    // That page again: past the first shortcut of the name (another page's), the one found
    // through the display-name table leads to this copy and is written again.
    answerSave(QStringLiteral("Главная: сайт"));
    EXPECT_EQ(WebSave::SaveFile1(form->commandHost(), browser, 0).shortcut, other.shortcut);
    EXPECT_EQ(QDir(native).entryList({QStringLiteral("*.url")}, QDir::Files).size(), 2);

    // A page of no http address, and a cancelled dialog, save nothing.
    auto local = std::make_shared<WebSave::StaticDocument>();
    // This address is refused before the dialog opens, so no answer is queued for it; one left
    // over would show up in pendingAnswers below.
    local->pageUrl = QStringLiteral("file:///etc/passwd");
    browser.doc = local;
    EXPECT_TRUE(WebSave::SaveFile1(form->commandHost(), browser, 0).savedPath.isEmpty());
    browser.doc = site.document(QStringLiteral("left.html"));
    // An empty URL is how the dialog reports a cancel, and it wins over the name that is filled
    // in.
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"), {{"URL", ""}, {"LocalName", "x"}});
    EXPECT_TRUE(WebSave::SaveFile1(form->commandHost(), browser, 0).savedPath.isEmpty());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// From the browser window itself: the shortcut carries the site's icon, the saved page's links
// lead into the mirror; with "Не создавать ярлык" the page is saved and no shortcut is written.
TEST_F(SaveInShell, TheBrowsersSaveGivesTheShortcutTheSiteIconOrNoShortcut)
{
    // The page holds an icon, a picture, a link within the site and a link to the same server
    // under the name localhost, which the mirror treats as another host.
    TestEnv::writeFile(QStringLiteral("www/iconed.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Со значком</title>"
                       "<link rel=\"icon\" href=\"/img/a.png\"></head><body><img src=\"img/b.png\">"
                       "<a href=\"left.html\">site</a><a href=\"http://localhost:" + QByteArray::number(site.server.port()) +
                           "/far.html\">far</a></body></html>");
    auto form = load();
    Web::frmWebBrowser *w = Web::frmWebBrowser::open(site.url(QStringLiteral("iconed.html")));
    ASSERT_TRUE(w);
    const QString icon = site.url(QStringLiteral("img/a.png"));
    // The wait asks for the icon as well as for an idle window, because the shortcut can get the
    // site's icon only once the window knows it.
    ASSERT_TRUE(UserInput::waitUntil([&] { return w->addressList().items().value(0).icon == icon && !w->busy(); }, 30000));
    const QString native = WinPath::toNative(m_home);

    answerSave(QStringLiteral("Значок"));
    const QString why = chooseSaveAs(w);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString shortcut = native + QStringLiteral("/Значок.url");
    ASSERT_TRUE(QFileInfo(shortcut).isFile());
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("IconFile"), QString(),
                                               WinPath::fromNative(shortcut)),
              icon);

    // Page links of the site and of another host lead into their mirror folders.
    const QByteArray saved = SiteFixture::Site::read(native + QStringLiteral("/127.0.0.1 %1/iconed.html").arg(site.server.port()));
    EXPECT_TRUE(saved.contains("<img src=\"img/b.png\">")) << saved.constData();
    EXPECT_TRUE(saved.contains("<a href=\"left.html\">")) << saved.constData();
    // The link climbs out of this host's folder into the other host's. The space in the folder
    // name is written %20, so with port 8080 it reads ../localhost%208080/far.html.
    EXPECT_TRUE(saved.contains("<a href=\"../localhost%20" + QByteArray::number(site.server.port()) + "/far.html\">"))
        << saved.constData();

    // Both files of the first save are removed, so the page found afterwards must come from the
    // second save, and a shortcut found afterwards would be a new one.
    QFile::remove(shortcut);
    const QString page = native + QStringLiteral("/127.0.0.1 %1/iconed.html").arg(site.server.port());
    QFile::remove(page);
    answerSave(QStringLiteral("Без ярлыка"), true);
    ASSERT_TRUE(chooseSaveAs(w).isEmpty());
    EXPECT_TRUE(QFileInfo(page).isFile());
    EXPECT_TRUE(QDir(native).entryList({QStringLiteral("*.url")}, QDir::Files).isEmpty());
    // Without a shortcut SaveFile1 does not reach nnAppendRecord, and no Newname.dat may appear in
    // the folder either.
    EXPECT_TRUE(QDir(native).entryList({QStringLiteral("Newname.dat")}, QDir::Files).isEmpty());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

// A web shortcut made from the browser's toolbar is selected in the view window afterwards.
TEST_F(SaveInShell, ANewWebShortcutIsSelectedInTheViewWindow)
{
    auto form = load();
    Web::frmWebBrowser *w = Web::frmWebBrowser::open(site.url(QStringLiteral("sub/main.html")));
    ASSERT_TRUE(w);
    ASSERT_TRUE(UserInput::waitUntil([&] { return w->pageTitle() == QStringLiteral("Главная") && !w->busy(); }, 30000));
    ASSERT_TRUE(UserInput::waitUntil([&] { return w->cboAddress()->ComboItems().Count() > 0; }, 30000));
    TestEnv::boxes().answerInput(QStringLiteral("Сайт: главная"), QStringLiteral("Введите имя простого проекта"));
    UserInput::press(w->tbToolBar()->Buttons().Item(QStringLiteral("urlprj"))->widget());
    // The colon turns into a space and the typed space stays, which gives two spaces in the file
    // name. The list below still shows the name with its colon.
    ASSERT_TRUE(QFileInfo(WinPath::toNative(m_home) + QStringLiteral("/Сайт  главная.url")).isFile());
    Forms::ListItem *sel = form->ListView1(1)->SelectedItem();
    ASSERT_TRUE(sel);
    EXPECT_EQ(sel->Text(), QStringLiteral("Сайт: главная"));

    // While the view window shows the browser cache, the shortcut is written and the cache
    // stays shown.
    Forms::ListView *lv = form->ListView1(1);
    lv->setFocus();
    QTest::keyClick(lv, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(form->panels().panel[1].ieCache);
    // The texts are taken before the command and again after it: the flag alone would not reveal a
    // list that was filled anew with the folder's contents.
    QStringList shown;
    for (Forms::ListItem *it : lv->ListItems())
        shown << it->Text();
    TestEnv::boxes().answerInput(QStringLiteral("Второй"), QStringLiteral("Введите имя простого проекта"));
    UserInput::press(w->tbToolBar()->Buttons().Item(QStringLiteral("urlprj"))->widget());
    EXPECT_TRUE(QFileInfo(WinPath::toNative(m_home) + QStringLiteral("/Второй.url")).isFile());
    EXPECT_TRUE(form->panels().panel[1].ieCache);
    QStringList after;
    for (Forms::ListItem *it : lv->ListItems())
        after << it->Text();
    EXPECT_EQ(after, shown);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// "Сохранить в архив WEB- сайтов" with no archive folder set opens the settings on their web tab;
// the folder typed there is where the page is saved at once.
TEST_F(SaveInShell, SavingIntoTheWebArchiveWithNoFolderSetOpensTheWebSettings)
{
    auto form = load();
    // The empty path is the condition under which mode 1 opens the settings; with a folder set it
    // would go straight to the save dialog.
    ASSERT_TRUE(form->state().SaveHTMLPath.isEmpty());
    Web::frmWebBrowser *w = Web::frmWebBrowser::open(site.url(QStringLiteral("sub/main.html")));
    ASSERT_TRUE(w);
    ASSERT_TRUE(UserInput::waitUntil([&] { return w->pageTitle() == QStringLiteral("Главная") && !w->busy(); }, 30000));
    const QString archive = TestEnv::makeDir(QStringLiteral("Архив сайтов"));
    int tabShown = -1;
    // The handler works the real settings window while the command waits for it, so it is
    // registered before the menu is used and has to press cmdOk itself. A failed ASSERT inside
    // leaves the handler, not the test; the checks after the command then show what is missing.
    const TestEnv::RealWindow options(QStringLiteral("frmOptions"), [&](QWidget &window) {
        auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("SSTab1"));
        ASSERT_NE(tabs, nullptr);
        tabShown = tabs->currentIndex();
        auto *box = window.findChild<QLineEdit *>(QStringLiteral("txtHTMLSavePath"));
        ASSERT_NE(box, nullptr);
        UserInput::click(box, box->rect().center());
        UserInput::type(WinPath::fromNative(archive));
        UserInput::press(window.findChild<QAbstractButton *>(QStringLiteral("cmdOk")));
    });
    answerSave(QStringLiteral("В архиве"));
    QWidget *save = w->tbToolBar()->Buttons().Item(QStringLiteral("Save"))->widget();
    const QString why = UserInput::chooseInPopupOpenedBy(
        [save] { UserInput::click(save, QPoint(save->width() - 3, save->height() / 2)); },
        {QStringLiteral("Сохранить в архив WEB- сайтов")});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    EXPECT_EQ(options.shown(), 1);
    // The index equals the 3 that SaveFile1 passes to appProp.
    EXPECT_EQ(tabShown, 3);
    EXPECT_EQ(form->state().SaveHTMLPath, WinPath::fromNative(archive));
    // In mode 1 the two results part: the page goes into the archive folder, the shortcut into the
    // folder from the dialog.
    EXPECT_TRUE(QFileInfo(archive + QStringLiteral("/127.0.0.1 %1/sub/main.html").arg(site.server.port())).isFile());
    EXPECT_TRUE(QFileInfo(WinPath::toNative(m_home) + QStringLiteral("/В архиве.url")).isFile());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

// Offline, a page shown from the URL cache is saved and linked under its own address, not the
// one the window shows it under.
TEST_F(SaveInShell, APageShownOfflineFromTheCacheIsSavedAndLinkedUnderItsOwnAddress)
{
    auto form = load();
    const QString page = site.url(QStringLiteral("sub/main.html"));
    Web::frmWebBrowser *online = Web::frmWebBrowser::open(page);
    ASSERT_TRUE(UserInput::waitUntil([&] { return online->pageTitle() == QStringLiteral("Главная") && !online->busy(); }, 30000));
    online->finishKeeping();
    // Offline nothing can be fetched, so the page and the files listed here must be in the cache
    // first. Storing may end after the window is idle, hence the wait for each path.
    for (const char *path : {"sub/main.html", "img/a.png", "img/b.png", "css/site.css"})
        ASSERT_TRUE(UserInput::waitUntil([&] { return !WebRules::CachedFile(site.url(QLatin1String(path))).isEmpty(); }, 30000))
            << path;
    delete online;
    ASSERT_TRUE(cQuenta::instance().SetGlobalOffline());
    Web::frmWebBrowser *w = Web::frmWebBrowser::open(page);
    ASSERT_TRUE(UserInput::waitUntil([&] { return w->pageTitle() == QStringLiteral("Главная") && !w->busy(); }, 30000));
    // The window shows the cached copy under a scheme that begins with these 12 characters, so the
    // URL it displays is not the one a shortcut should carry.
    ASSERT_EQ(w->page()->url().scheme().left(12), QStringLiteral("tovrel-cache"));

    TestEnv::boxes().answerInput(QStringLiteral("Из кэша"), QStringLiteral("Введите имя простого проекта"));
    UserInput::press(w->tbToolBar()->Buttons().Item(QStringLiteral("urlprj"))->widget());
    const QString shortcut = m_home + QStringLiteral("\\Из кэша.url");
    // This button links to the page on the web, so the shortcut holds the http address. The save
    // further down links to the copy on disk and holds its path instead.
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(), shortcut),
              page);

    answerSave(QStringLiteral("Сохранённая"));
    ASSERT_TRUE(chooseSaveAs(w).isEmpty());
    const QString saved = WinPath::toNative(m_home) + QStringLiteral("/127.0.0.1 %1/sub/main.html").arg(site.server.port());
    EXPECT_TRUE(QFileInfo(saved).isFile());
    EXPECT_TRUE(QFileInfo(QFileInfo(saved).dir().filePath(QStringLiteral("../img/b.png"))).isFile());
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(),
                                               m_home + QStringLiteral("\\Сохранённая.url")),
              WinPath::fromNative(saved));
    // cQuenta is one instance for the process, so the offline mode would otherwise carry over into
    // the tests that follow.
    cQuenta::instance().SetGlobalOnline();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

// The browser window of a themed shell: its status bar, progress bar, "Перейти" button and
// toolbar in the themed look, and the product icon library's pictures for "Print", "Stop",
// "Search2" and the address list's "HTML"; each activation puts the focus in the address box.
TEST_F(SaveInShell, TheBrowserOfAThemedShellTakesTheThemedLookAndTheLibrarysPictures)
{
    QList<IconExtract::LibraryIcon> icons;
    // Hues lie 30 degrees apart, so the twelve icons run from 0 to 330 and no two share a colour.
    // One pixel is then enough to tell which icon of the library a picture came from.
    const auto colourOf = [](int n) { return QColor::fromHsv(n * 30, 255, 255).rgba(); };
    for (int n = 0; n < 12; ++n) {
        QImage small(16, 16, QImage::Format_ARGB32), large(32, 32, QImage::Format_ARGB32);
        small.fill(colourOf(n));
        large.fill(colourOf(n));
        // Icon n gets the number 100 + n; the colour 4 expected for "Print" below thus belongs to
        // icon 104.
        icons.append({100 + n, IconExtract::writeIco({small, large})});
    }
    TestEnv::writeFile(QStringLiteral("app/Tovrel.icl"), IconExtract::writeLibrary(icons));
    auto form = load();
    ASSERT_TRUE(form->themed);
    Web::frmWebBrowser *w = Web::frmWebBrowser::open(site.url(QStringLiteral("sub/main.html")));
    ASSERT_TRUE(UserInput::waitUntil([&] { return w->isVisible(); }));
    MakeGlimra &g = MakeGlimra::instance();
    EXPECT_EQ(g.kindOf(w->StatusBar1()), QStringLiteral("Status"));
    EXPECT_EQ(g.kindOf(w->ProgressBar1()), QStringLiteral("Progress"));
    EXPECT_EQ(g.kindOf(w->findChild<QWidget *>(QStringLiteral("cmdGo"))), QStringLiteral("Button"));
    EXPECT_EQ(g.kindOf(w->tbToolBar()), QStringLiteral("Toolbar"));
    // A missing key gives 0, a fully transparent pixel. The icons' colours are opaque, so a
    // missing picture fails the comparison instead of matching by chance.
    const auto pixelOf = [](Forms::ImageList *list, const char *key) {
        Forms::ListImage *image = list->Item(QString::fromLatin1(key));
        return image ? image->Picture().pixmap().toImage().pixel(8, 8) : 0u;
    };
    EXPECT_EQ(pixelOf(w->imlIcons(), "Print"), colourOf(4));
    EXPECT_EQ(pixelOf(w->imlIcons(), "Stop"), colourOf(10));
    EXPECT_EQ(pixelOf(w->imlIcons(), "Search2"), colourOf(11));
    EXPECT_EQ(pixelOf(w->ImlAddress(), "HTML"), colourOf(1));

    // Another window active, then this one again: the focus is in the address box.
    QWidget other;
    other.show();
    // The focus moves on activation, so the window must first stop being the active one;
    // activating it while it is active would change nothing.
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(UserInput::waitUntil([&] { return !w->isActiveWindow(); }));
    QWidget *inPage = w->page()->widget();
    // The last child that accepts focus is taken; when there is none, the page's widget itself
    // stays the target.
    for (QWidget *child : inPage->findChildren<QWidget *>())
        if (child->focusPolicy() != Qt::NoFocus)
            inPage = child;
    inPage->setFocus();
    // Without this check the last one could pass because the focus had been in the address box all
    // along.
    ASSERT_FALSE(w->cboAddress()->isAncestorOf(w->focusWidget()) || w->focusWidget() == w->cboAddress());
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(UserInput::waitUntil([&] { return w->isActiveWindow(); }));
    EXPECT_TRUE(w->cboAddress()->isAncestorOf(w->focusWidget()) || w->focusWidget() == w->cboAddress());
}
