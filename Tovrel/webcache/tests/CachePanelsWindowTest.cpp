// The cache view in the running main window: Ctrl+E lists the hosts of the cache, folders open
// and close, the delete asks first, F5 saves into the right panel's folder, and the item menu's
// properties show the entry.

#include "NewNameTable/DlgFO.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Internet/UrlCache.h"
#include "Platform/Internet/WinInet.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/panels/PanelSource.h"
#include "Tovrel/panels/PanelIcons.h"
#include "Tovrel/panels/PanelViews.h"
#include "Platform/Forms/ImageCombo.h"
#include "Platform/Forms/ImageList.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/webcache/CacheLists.h"
#include "Tovrel/web/WebRules.h"
#include "Tovrel/web/frmWebBrowser.h"
#include "tests/support/Peers.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "Platform/Forms/Toolbar.h"
#include "Tovrel/panels/PanelDrives.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QComboBox>
#include <QTest>

#include <tuple>

#include <gtest/gtest.h>

namespace {

class CacheInShell : public testing::Test {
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
        for (const char *u : {"http://site.test/", "http://site.test/docs/a.htm", "http://site.test/docs/img/p.gif",
                              "http://site.test/docs%20old/b.htm", "http://other.test/x.css"})
            ASSERT_TRUE(WinInet::StoreUrlCacheEntry(QString::fromLatin1(u), QByteArray("<p>") + u + "</p>"));
    }
    void TearDown() override
    {
        // A browser window a test opened (a cached file shown) would be the one the next test's
        // "Показать Окно Web" brings up, with that page in it: the windows go with their test.
        QCoreApplication::processEvents();
        for (Web::frmWebBrowser *w : Web::frmWebBrowser::windows())
            delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QuentaSettings::setAppPath(QString());
        Registry::reset();
        WinInet::resetForTests();
        WebCache::CacheLists::shared().clear();
    }
    std::unique_ptr<Form1> load()
    {
        ShellWindowFixture::writeIni(m_projects, m_home, m_moreSettings);
        return ShellWindowFixture::start(m_app);
    }
    static QStringList texts(Forms::ListView *lv)
    {
        QStringList out;
        for (Forms::ListItem *it : lv->ListItems())
            out << it->Text();
        return out;
    }
    static Forms::ListItem *row(Forms::ListView *lv, const QString &text)
    {
        for (Forms::ListItem *it : lv->ListItems())
            if (it->Text() == text)
                return it;
        return nullptr;
    }
    static void select(Forms::ListView *lv, const QStringList &rows)
    {
        for (Forms::ListItem *it : lv->ListItems())
            it->setSelected(rows.contains(it->Text()));
        if (Forms::ListItem *first = row(lv, rows.value(0)))
            lv->setSelectedItem(first);
    }
    QString m_app, m_projects, m_home;
    QString m_moreSettings;  // more lines of the settings file
};

} // namespace

TEST_F(CacheInShell, CtrlEListsTheCacheAndItsFoldersOpenAndClose)
{
    auto form = load();
    Forms::ListView *lv = form->ListView1(1);
    // The view window showed the current project; the cache view releases that button.
    Forms::Button *project = form->Toolbar1()->Buttons().Item(QStringLiteral("HTML_PRJ"));
    project->setValue(1);
    lv->setFocus();
    QTest::keyClick(lv, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(form->panels().panel[1].ieCache);
    EXPECT_EQ(project->Value(), 0);
    EXPECT_EQ(texts(lv), (QStringList{".", "..", "other.test", "site.test"}));
    EXPECT_EQ(form->panels().panel[1].statusToolTip, QStringLiteral("Папок: 2   Файлов: 0"));

    select(lv, {QStringLiteral("site.test")});
    form->panels().ListView1_DblClick(1);
    EXPECT_EQ(texts(lv), (QStringList{".", "..", "docs", "docs old", "/"}));
    EXPECT_EQ(form->panels().panel[1].statusText, QStringLiteral("http://site.test"));
    select(lv, {QStringLiteral("docs")});
    form->panels().ListView1_DblClick(1);
    EXPECT_EQ(texts(lv), (QStringList{".", "..", "img", "a"}));
    EXPECT_EQ(row(lv, QStringLiteral("a"))->SubItems(1), QStringLiteral("htm"));

    // ".." goes up and selects the folder just left; at the root it leaves the cache view.
    select(lv, {QStringLiteral("..")});
    form->panels().ListView1_DblClick(1);
    ASSERT_TRUE(lv->SelectedItem());
    EXPECT_EQ(lv->SelectedItem()->Text(), QStringLiteral("docs"));
    select(lv, {QStringLiteral(".")});
    form->panels().ListView1_DblClick(1);
    select(lv, {QStringLiteral("..")});
    form->panels().ListView1_DblClick(1);
    EXPECT_FALSE(form->panels().panel[1].ieCache);
    EXPECT_FALSE(WebCache::CacheLists::shared().loaded());
    EXPECT_TRUE(row(lv, QStringLiteral("план")) || row(lv, QStringLiteral("план.txt"))) << texts(lv).join(u' ').toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// A view command over the cache view lists it in the new view, the progress bar hidden as after
// any view command, and its status names the view.
TEST_F(CacheInShell, AViewCommandOverTheCacheHidesTheProgressBar)
{
    auto form = load();
    Forms::ListView *lv = form->ListView1(1);
    lv->setFocus();
    QTest::keyClick(lv, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(form->panels().panel[1].ieCache);
    // A bar a long step of another command left up.
    form->ProgressBar1()->show();
    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Вид"), QStringLiteral("Большие значки")}), QString());
    EXPECT_EQ(lv->View(), Forms::ListView::lvwIcon);
    EXPECT_FALSE(form->ProgressBar1()->isVisible());
    EXPECT_EQ(form->StatusBar1()->Panels().Item(QStringLiteral("Command"))->Text(), QStringLiteral("LargeIcon"));
    EXPECT_TRUE(form->panels().panel[1].ieCache);
}

// Delete takes the selected folders with all below them at once, with no question, and the
// panel is listed again without them.
TEST_F(CacheInShell, DeleteTakesTheSelectedFoldersAtOnce)
{
    auto form = load();
    form->activateWindow();
    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Окно Просмотра"),
                                                      QStringLiteral("Показать Кэш Internet Explorer Ctrl+E")}),
              QString());
    Forms::ListView *lv = form->ListView1(1);
    select(lv, {QStringLiteral("site.test")});
    form->panels().ListView1_DblClick(1);
    select(lv, {QStringLiteral("docs"), QStringLiteral("docs old")});

    // Delete removes them at once, with no question; with only "." and ".." selected nothing
    // goes and nothing is said.
    select(lv, {QStringLiteral("."), QStringLiteral("..")});
    int key = Qt::Key_Delete, shift = 0;
    form->panels().ListView1_KeyDown(1, key = 46, shift);
    EXPECT_EQ(WinInet::urlCacheEntries().size(), 5);
    select(lv, {QStringLiteral("docs"), QStringLiteral("docs old")});
    form->panels().ListView1_KeyDown(1, key = 46, shift);
    EXPECT_EQ(WinInet::urlCacheEntries().size(), 2);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(texts(lv), (QStringList{".", "..", "/"}));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(CacheInShell, F5SavesIntoTheRightPanelAndPropertiesShowTheEntry)
{
    auto form = load();
    const QString target = TestEnv::makeDir(QStringLiteral("Проекты/Сохранено"));
    form->state().Path4 = WinPath::fromNative(target);
    form->panels().SelectNavigate(4);
    form->mnuLeftIECache_Click();
    Forms::ListView *lv = form->ListView1(1);
    select(lv, {QStringLiteral("site.test")});
    form->panels().ListView1_DblClick(1);
    select(lv, {QStringLiteral("docs"), QStringLiteral("/")});
    // A file of the folder saved into that only shares a name's beginning is left alone.
    TestEnv::writeFile(QStringLiteral("Проекты/Сохранено/docs/img/p.gif.part"), "mine");
    int key = 116, shift = 0;
    form->panels().ListView1_KeyDown(1, key, shift);
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/docs/a.htm")).isFile());
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/docs/img/p.gif")).isFile());
    EXPECT_EQ(TestEnv::readFile(target + QStringLiteral("/docs/img/p.gif.part")), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/index.htm")).isFile());

    select(lv, {QStringLiteral("docs")});
    form->panels().ListView1_DblClick(1);
    select(lv, {QStringLiteral("a")});
    TestEnv::boxes().answerDialog(QStringLiteral("frmCacheFileProp"), {});
    form->panels().cacheSource()->menuCommand(QStringLiteral("Properties"));
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    const auto shown = TestEnv::boxes().shown().back();
    EXPECT_EQ(shown.arguments.value(QStringLiteral("URL")).toString(), QStringLiteral("http://site.test/docs/a.htm"));
    EXPECT_EQ(shown.arguments.value(QStringLiteral("Size")).toString(), QStringLiteral("34"));
    // The shell is themed: the window puts the icon on its ground.
    EXPECT_TRUE(form->themed);
    EXPECT_TRUE(shown.arguments.value(QStringLiteral("Themed")).toBool());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// F5 of a folder of the cache saves it as a folder of its name: the pages' links to the same
// site lead to the copies saved beside them, and none leads above the folder saved into.
TEST_F(CacheInShell, F5KeepsThePagesLinksInsideTheFolderSavedInto)
{
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(QStringLiteral("http://site.test/docs/c.htm"),
                                            "<a href=\"http://site.test/docs/a.htm\">a</a><img src=\"/docs/img/p.gif\">"
                                            "<a href=\"http://other.test/x.css\">x</a><a href=\"../../../../etc/passwd\">p</a>"));
    auto form = load();
    const QString target = TestEnv::makeDir(QStringLiteral("Проекты/Сохранено"));
    form->state().Path4 = WinPath::fromNative(target);
    form->panels().SelectNavigate(4);
    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Окно Просмотра"), QStringLiteral("Показать Кэш Internet Explorer Ctrl+E")}),
              QString());
    Forms::ListView *lv = form->ListView1(1);
    select(lv, {QStringLiteral("site.test")});
    form->panels().ListView1_DblClick(1);
    select(lv, {QStringLiteral("docs")});
    form->Ind_listview = 1;
    lv->currentView()->setFocus();
    QTest::keyClick(static_cast<QWidget *>(lv->currentView()), Qt::Key_F5);
    const QString page = target + QStringLiteral("/docs/c.htm");
    const QByteArray saved = TestEnv::readFile(page);
    EXPECT_TRUE(saved.contains("href=\"../docs/a.htm\"")) << saved.constData();
    EXPECT_TRUE(saved.contains("src=\"../docs/img/p.gif\"")) << saved.constData();
    EXPECT_TRUE(saved.contains("href=\"http://other.test/x.css\"")) << saved.constData();
    const QRegularExpression ref(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    for (auto it = ref.globalMatch(QString::fromLatin1(saved)); it.hasNext();) {
        const QString value = it.next().captured(1);
        if (value.contains(QLatin1String("://")))
            continue;
        const QString at = QDir::cleanPath(QFileInfo(page).absolutePath() + u'/' + value);
        EXPECT_TRUE(at.startsWith(target + u'/')) << value.toStdString();
    }
    EXPECT_TRUE(QFileInfo(target + QStringLiteral("/docs/a.htm")).isFile());
}

// F11 makes a link project in the right panel's folder for each selected item; the item menu
// shows a cached file's text and opens a folder as a double-click does.
TEST_F(CacheInShell, LinkProjectsAndTheItemMenu)
{
    auto form = load();
    const QString target = TestEnv::makeDir(QStringLiteral("Проекты/Ссылки"));
    form->state().Path4 = WinPath::fromNative(target);
    form->panels().SelectNavigate(4);
    if (form->Frame2())
        form->Frame2()->setVisible(true);
    form->mnuLeftIECache_Click();
    Forms::ListView *lv = form->ListView1(1);
    select(lv, {QStringLiteral("site.test")});
    form->panels().cacheSource()->menuCommand(QStringLiteral("Open"));
    EXPECT_EQ(texts(lv), (QStringList{".", "..", "docs", "docs old", "/"}));

    select(lv, {QStringLiteral("docs"), QStringLiteral("/")});
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmNewURLPrj"), {{"CancelDlg", false}, {"name", "Документы"}, {"address", "http://site.test/docs/"}})
        .answerDialog(QStringLiteral("frmNewURLPrj"), {{"CancelDlg", true}});
    int key = 122, shift = 0;
    form->panels().ListView1_KeyDown(1, key, shift);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    const QStringList links = QDir(target).entryList({QStringLiteral("*.url")}, QDir::Files);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(),
                                               WinPath::fromNative(target + u'/' + links.first())),
              QStringLiteral("http://site.test/docs/"));

    select(lv, {QStringLiteral("/")});
    TestEnv::boxes().answerDialog(QStringLiteral("frmMsg"), {});
    form->panels().cacheSource()->menuCommand(QStringLiteral("HTML"));
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(TestEnv::boxes().shown().back().arguments.value(QStringLiteral("Msg")).toString(),
              QStringLiteral("<p>http://site.test/</p>"));
    // A folder has no text to show.
    const size_t shown = TestEnv::boxes().shown().size();
    select(lv, {QStringLiteral("docs")});
    form->panels().cacheSource()->menuCommand(QStringLiteral("HTML"));
    EXPECT_EQ(TestEnv::boxes().shown().size(), shown);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// With several rows selected: a cancelled window makes nothing and the next row asks again;
// "Создавать ярлыки автоматически" makes the remaining links without the window, named after
// their addresses, and the right panel is listed with the last one selected.
TEST_F(CacheInShell, F11AutomaticChoiceMakesTheRemainingLinksWithoutTheWindow)
{
    auto form = load();
    const QString target = TestEnv::makeDir(QStringLiteral("Проекты/Ссылки"));
    form->state().Path4 = WinPath::fromNative(target);
    form->panels().SelectNavigate(4);
    if (form->Frame2())
        form->Frame2()->setVisible(true);
    form->mnuLeftIECache_Click();
    Forms::ListView *lv = form->ListView1(1);
    select(lv, {QStringLiteral("site.test")});
    form->panels().ListView1_DblClick(1);
    select(lv, {QStringLiteral("docs"), QStringLiteral("docs old"), QStringLiteral("/")});
    const size_t before = TestEnv::boxes().shown().size();
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmNewURLPrj"), {{"CancelDlg", true}, {"optAuto", true}})
        .answerDialog(QStringLiteral("frmNewURLPrj"),
                      {{"CancelDlg", false}, {"name", "Старые"}, {"address", "http://site.test/docs%20old/"}, {"optAuto", true}});
    int key = 122, shift = 0;
    form->panels().ListView1_KeyDown(1, key, shift);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    ASSERT_EQ(TestEnv::boxes().shown().size(), before + 2);
    const auto &first = TestEnv::boxes().shown()[before];
    EXPECT_EQ(first.arguments.value(QStringLiteral("address")).toString(), QStringLiteral("http://site.test/docs/"));
    EXPECT_TRUE(first.arguments.value(QStringLiteral("Frame1")).toBool());
    EXPECT_EQ(TestEnv::boxes().shown()[before + 1].arguments.value(QStringLiteral("address")).toString(),
              QStringLiteral("http://site.test/docs%20old/"));

    QStringList urls;
    for (const QString &f : QDir(target).entryList({QStringLiteral("*.url")}, QDir::Files))
        urls << Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(),
                                                 WinPath::fromNative(target + u'/' + f));
    urls.sort();
    EXPECT_EQ(urls, (QStringList{"http://site.test/", "http://site.test/docs%20old/"}));
    Forms::ListView *right = form->ListView1(4);
    ASSERT_TRUE(right->SelectedItem());
    EXPECT_EQ(right->SelectedItem()->Text(), QStringLiteral("http://site.test/"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// The link window opened from the cache view: "Переименовать" on a taken name shows it again,
// and the link takes the icon and the FTP settings chosen in it; the automatic links after it
// keep the FTP settings.
TEST_F(CacheInShell, LinksFromTheCacheKeepTheWindowsIconAndFtpSettingsAndRenameKeepsItOpen)
{
    auto form = load();
    const QString target = TestEnv::makeDir(QStringLiteral("Проекты/Ссылки"));
    TestEnv::writeFile(QStringLiteral("Проекты/Ссылки/Сервер.url"), "[InternetShortcut]\r\nURL=http://old/\r\n");
    form->state().Path4 = WinPath::fromNative(target);
    form->panels().SelectNavigate(4);
    if (form->Frame2())
        form->Frame2()->setVisible(true);
    form->mnuLeftIECache_Click();
    Forms::ListView *lv = form->ListView1(1);
    select(lv, {QStringLiteral("site.test")});
    form->panels().ListView1_DblClick(1);
    select(lv, {QStringLiteral("docs"), QStringLiteral("/")});
    const QVariantMap chosen{{"CancelDlg", false}, {"name", "Сервер"}, {"address", "ftp://site.test/pub/"},
                             {"iconFile", "C:\\icons\\ftp.ico"}, {"iconIndex", 3}, {"User", "ivan"},
                             {"PassiveMode", true}, {"Template", "*.txt"}, {"optAuto", true}};
    QVariantMap renamed = chosen;
    renamed.insert(QStringLiteral("name"), QStringLiteral("Сервер 2"));
    const size_t before = TestEnv::boxes().shown().size();
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmNewURLPrj"), chosen)
        .answerDialog(DlgFO::kName, DlgFO::answer(2))
        .answerDialog(QStringLiteral("frmNewURLPrj"), renamed);
    int key = 122, shift = 0;
    form->panels().ListView1_KeyDown(1, key, shift);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // Shown again as the user left it.
    ASSERT_EQ(TestEnv::boxes().shown().size(), before + 3);
    EXPECT_EQ(TestEnv::boxes().shown()[before + 2].arguments.value(QStringLiteral("iconFile")).toString(),
              QStringLiteral("C:\\icons\\ftp.ico"));

    const auto key_ = [&](const char *file, const char *section, const char *name) {
        return Profile::GetPrivateProfileString(QString::fromUtf8(section), QString::fromUtf8(name), QString(),
                                                WinPath::fromNative(target + u'/' + QString::fromUtf8(file)));
    };
    EXPECT_EQ(key_("Сервер 2.url", "InternetShortcut", "URL"), QStringLiteral("ftp://site.test/pub/"));
    EXPECT_EQ(key_("Сервер 2.url", "InternetShortcut", "IconFile"), QStringLiteral("C:\\icons\\ftp.ico"));
    EXPECT_EQ(key_("Сервер 2.url", "InternetShortcut", "IconIndex"), QStringLiteral("3"));
    EXPECT_EQ(key_("Сервер 2.url", "Tovrel", "User"), QStringLiteral("ivan"));
    EXPECT_EQ(key_("Сервер 2.url", "Tovrel", "PassiveMode"), QStringLiteral("1"));
    EXPECT_EQ(key_("Сервер 2.url", "Tovrel", "Template"), QStringLiteral("*.txt"));
    EXPECT_EQ(key_("Сервер.url", "InternetShortcut", "URL"), QStringLiteral("http://old/"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// "Проекты" > "Обновить" while the view window shows the cache: a page visited meanwhile is listed.
TEST_F(CacheInShell, RefreshListsThePagesVisitedMeanwhileInTheCacheView)
{
    auto form = load();
    Forms::ListView *lv = form->ListView1(1);
    lv->setFocus();
    UserInput::key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(form->panels().panel[1].ieCache);
    ASSERT_TRUE(texts(lv).contains(QStringLiteral("site.test"))) << texts(lv).join(u' ').toStdString();
    EXPECT_FALSE(texts(lv).contains(QStringLiteral("new.test")));
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(QStringLiteral("http://new.test/"), QByteArray("<p>new</p>")));
    EXPECT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Обновить")}), QString());
    EXPECT_TRUE(form->panels().panel[1].ieCache);
    EXPECT_TRUE(texts(lv).contains(QStringLiteral("new.test"))) << texts(lv).join(u' ').toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// File rows take the picture of their cached copy's extension, one image per extension shared
// with the file panels; folders keep theirs; another listing drops the images of the last one,
// and large icons list the folder again with 32-pixel pictures.
TEST_F(CacheInShell, FileRowsShowTheIconsOfTheirExtensions)
{
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(QStringLiteral("http://site.test/docs/c.htm"), "<p>c</p>"));
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(QStringLiteral("http://site.test/docs/d.css"), "p{}"));
    auto form = load();
    ShellPanels &p = form->panels();
    form->mnuLeftIECache_Click();
    Forms::ListView *lv = form->ListView1(1);
    lv->setView(Forms::ListView::lvwReport);
    select(lv, {QStringLiteral("site.test")});
    p.ListView1_DblClick(1);
    select(lv, {QStringLiteral("docs")});
    p.ListView1_DblClick(1);
    ASSERT_EQ(texts(lv), (QStringList{".", "..", "img", "a", "c", "d"}));
    const QString htm = row(lv, QStringLiteral("a"))->SmallIcon();
    EXPECT_TRUE(PanelIcons::isFileImageKey(htm)) << htm.toStdString();
    EXPECT_EQ(row(lv, QStringLiteral("c"))->SmallIcon(), htm);
    const QString css = row(lv, QStringLiteral("d"))->SmallIcon();
    EXPECT_TRUE(PanelIcons::isFileImageKey(css)) << css.toStdString();
    EXPECT_NE(css, htm);
    EXPECT_EQ(row(lv, QStringLiteral("img"))->SmallIcon(), QStringLiteral("CloseFold"));
    EXPECT_EQ(row(lv, QStringLiteral(".."))->SmallIcon(), QStringLiteral("DirUp"));
    // The list the view draws from, and the extension cache of its size.
    bool large = false, small = false;
    p.GetPanelIconSize(1, large, small);
    Forms::ImageList *serving = lv->SmallIcons();
    EXPECT_EQ(serving->Count(), p.KindImageCount(1) + 2);
    EXPECT_TRUE((large ? p.ImageList10() : p.ImageList9())->Exists(htm));

    // The folder below: only its own extension's image is left.
    select(lv, {QStringLiteral("img")});
    p.ListView1_DblClick(1);
    ASSERT_TRUE(row(lv, QStringLiteral("p")));
    EXPECT_TRUE(PanelIcons::isFileImageKey(row(lv, QStringLiteral("p"))->SmallIcon()));
    EXPECT_EQ(serving->Count(), p.KindImageCount(1) + 1);

    // Large icons: the rows come again with pictures of the large list.
    form->Ind_listview = 1;
    p.ViewMode(PanelViews::Mode::LargeIcons);
    ASSERT_EQ(lv->View(), int(Forms::ListView::lvwIcon));
    Forms::ListItem *picture = row(lv, QStringLiteral("p"));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(p.LargeImages(1)->Exists(picture->Icon())) << picture->Icon().toStdString();
    EXPECT_EQ(p.LargeImages(1)->Item(picture->Icon())->Picture().size(), QSize(32, 32));
    EXPECT_TRUE(p.panel[1].ieCache);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// The menus show the cache as Ctrl+E does; the home button and the drive menu leave it for a
// folder, as ".." at its root does.
TEST_F(CacheInShell, TheMenusShowTheCacheTheHomeButtonKeepsItAndTheDriveMenuLeavesIt)
{
    auto form = load();
    Forms::ListView *lv = form->ListView1(1);
    form->activateWindow();
    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Окно Просмотра"),
                                                      QStringLiteral("Показать Кэш Internet Explorer Ctrl+E")}),
              QString());
    ASSERT_TRUE(form->panels().panel[1].ieCache);
    EXPECT_EQ(texts(lv), (QStringList{".", "..", "other.test", "site.test"}));

    // "Корневой проект" on the main toolbar is refused in the cache view.
    Forms::Button *home = form->Toolbar1()->Buttons().Item(QStringLiteral("Projects"));
    ASSERT_TRUE(home && home->widget());
    UserInput::press(home->widget());
    EXPECT_TRUE(form->panels().panel[1].ieCache);
    EXPECT_EQ(texts(lv), (QStringList{".", "..", "other.test", "site.test"}));

    // The drive menu of "Показать текущую папку".
    const QList<PanelDrives::Entry> drives = PanelDrives::entries(PanelDrives::probes(PanelDrives::mounts()));
    ASSERT_FALSE(drives.isEmpty());
    Forms::Button *path = form->Toolbar1()->Buttons().Item(QStringLiteral("Path1Visible"));
    ASSERT_TRUE(path && path->widget());
    QWidget *button = path->widget();
    const QString why = UserInput::chooseInPopupOpenedBy(
        [button] { UserInput::click(button, QPoint(button->width() - 3, button->height() / 2)); },
        {drives.first().menuText});
    ASSERT_EQ(why, QString());
    EXPECT_FALSE(form->panels().panel[1].ieCache);
    EXPECT_FALSE(texts(lv).contains(QStringLiteral("site.test"))) << texts(lv).join(u' ').toStdString();
    EXPECT_FALSE(WebCache::CacheLists::shared().loaded()) << "the cache mode ends with the view";
    EXPECT_NE(form->panels().panel[1].statusText, QStringLiteral("http://"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// The right panel's menu item shows the cache in the right panel, shown for it when hidden.
TEST_F(CacheInShell, TheRightPanelsMenuItemShowsTheCacheThere)
{
    auto form = load();
    form->activateWindow();
    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Правая"),
                                                      QStringLiteral("Показать Кэш Internet Explorer Ctrl+E")}),
              QString());
    EXPECT_TRUE(form->Frame2()->isVisibleTo(form.get()));
    ASSERT_TRUE(form->panels().panel[4].ieCache);
    EXPECT_FALSE(form->panels().panel[1].ieCache);
    EXPECT_EQ(texts(form->ListView1(4)), (QStringList{".", "..", "other.test", "site.test"}));
    EXPECT_EQ(form->Frame2()->Caption(), QStringLiteral("Кэш Internet Explorer"));
}

// Ctrl+E in the right panel does what its menu item does: the frame takes the cache's caption.
TEST_F(CacheInShell, CtrlEInTheRightPanelCaptionsItsFrame)
{
    auto form = load();
    form->activateWindow();
    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Правая"), QStringLiteral("Список приложений")}), QString());
    ASSERT_TRUE(form->Frame2()->isVisibleTo(form.get()));
    Forms::ListView *right = form->ListView1(4);
    UserInput::click(right->widget(), right->widget()->rect().center());
    ASSERT_EQ(form->Ind_listview, 4);
    UserInput::key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(form->panels().panel[4].ieCache);
    EXPECT_EQ(form->Frame2()->Caption(), QStringLiteral("Кэш Internet Explorer"));
}

// The root lists every host once: an https host, and one written in capitals in one address and
// in small letters in another; their folders too are one whatever their case.
TEST_F(CacheInShell, TheRootListsEveryHostOnce)
{
    for (const char *u : {"https://secure.test/s.htm", "http://Caps.Test/A/b.htm", "http://caps.test/a/c.htm",
                          "HTTPS://site.test/z.htm"})
        ASSERT_TRUE(WinInet::StoreUrlCacheEntry(QString::fromLatin1(u), "x"));
    auto form = load();
    Forms::ListView *lv = form->ListView1(1);
    lv->setFocus();
    QTest::keyClick(lv, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(form->panels().panel[1].ieCache);
    // A host is named as it was first visited.
    EXPECT_EQ(texts(lv), (QStringList{".", "..", "Caps.Test", "other.test", "secure.test", "site.test"}));
    QAbstractItemView *v = lv->currentView();
    UserInput::doubleClickRow(v, UserInput::rowWithText(v, QStringLiteral("Caps.Test")));
    EXPECT_EQ(texts(lv), (QStringList{".", "..", "A"}));
}

// A cached file opened from the view (a double click, Enter, the item menu's "Открыть") is shown
// as the cache holds it: work goes offline first.
TEST_F(CacheInShell, OpeningACachedFileSwitchesToOfflineWork)
{
    auto form = load();
    Forms::ListView *lv = form->ListView1(1);
    lv->setFocus();
    QTest::keyClick(lv, Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(form->panels().panel[1].ieCache);
    QAbstractItemView *v = lv->currentView();
    UserInput::doubleClickRow(v, UserInput::rowWithText(v, QStringLiteral("other.test")));
    ASSERT_EQ(texts(lv), (QStringList{".", "..", "x"}));
    ASSERT_FALSE(WinInet::InetIsOffline(0));
    UserInput::doubleClickRow(v, UserInput::rowWithText(v, QStringLiteral("x")));
    EXPECT_TRUE(WinInet::InetIsOffline(0));
    EXPECT_EQ(form->StatusBar1()->Panels().Item(QStringLiteral("Size"))->Text(), QStringLiteral("OffLine"));
}

// The item menu of a row, chosen with the right button: "Свойства" shows the address, the cached
// file, the size and the icon of a file, an index page with the pages' icon, and a folder with its
// own scheme and the folder picture, every caption whole; "Просмотр HTML кода" shows the file's
// text; "Открыть" opens a folder. The "." and ".." rows have no menu.
TEST_F(CacheInShell, TheItemMenuShowsThePropertiesAndTheTextOfARow)
{
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(QStringLiteral("https://secure.test/s.htm"), "<p>s</p>"));
    auto form = load();
    Forms::ListView *lv = form->ListView1(1);
    lv->setFocus();
    UserInput::key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(form->panels().panel[1].ieCache);
    QAbstractItemView *v = lv->currentView();
    auto choose = [&](const QString &text, const QString &item) {
        UserInput::clickRow(v, UserInput::rowWithText(v, text));
        return UserInput::chooseInPopupOpenedBy(
            [&] { UserInput::clickRow(v, UserInput::rowWithText(v, text), Qt::NoModifier, Qt::RightButton); }, {item});
    };
    EXPECT_NE(choose(QStringLiteral(".."), QStringLiteral("Свойства")), QString());

    struct Seen {
        QString url, local, size;
        bool picture = false;
        QStringList cut;
    } seen;
    const TestEnv::RealWindow props(QStringLiteral("frmCacheFileProp"), [&](QWidget &w) {
        seen = {};
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Свойства объекта Кэша IE"));
        seen.url = w.findChild<QPlainTextEdit *>(QStringLiteral("txtURL"))->toPlainText();
        seen.local = w.findChild<QPlainTextEdit *>(QStringLiteral("txtLocal"))->toPlainText();
        seen.size = w.findChild<QLineEdit *>(QStringLiteral("txtSize"))->text();
        seen.picture = !w.findChild<Forms::PictureBox *>(QStringLiteral("picIc"))->Picture().isNull();
        QStringList captions;
        for (QLabel *l : w.findChildren<QLabel *>()) {
            captions << l->text();
            if (l->heightForWidth(l->width()) > l->height() || l->geometry().right() > l->parentWidget()->width())
                seen.cut << l->text();
        }
        EXPECT_EQ(captions, (QStringList{"Адрес в Интернет:", "Путь к локальному файлу Кэша:", "Размер файла:"}));
        auto *ok = w.findChild<QPushButton *>(QStringLiteral("cmdOK"));
        EXPECT_EQ(ok->text(), QStringLiteral("OK"));
        if (ok->sizeHint().width() > ok->width() || ok->geometry().bottom() > ok->parentWidget()->height())
            seen.cut << ok->text();
        UserInput::press(ok);
    });
    struct Case {
        QStringList walk;  // rows opened from the root
        const char *row, *url;
        bool file, picture;
    };
    const Case cases[] = {
        {{"site.test", "docs"}, "a", "http://site.test/docs/a.htm", true, true},
        {{"site.test"}, "/", "http://site.test/", true, true},
        {{"site.test"}, "docs old", "http://site.test/docs old/", false, true},
        {{}, "secure.test", "https://secure.test/", false, true},
    };
    for (const Case &c : cases) {
        for (const QString &folder : c.walk)
            UserInput::doubleClickRow(v, UserInput::rowWithText(v, folder));
        const QString row = QString::fromUtf8(c.row);
        ASSERT_EQ(choose(row, QStringLiteral("Свойства")), QString()) << c.row;
        ASSERT_TRUE(UserInput::waitUntil([&] { return !seen.url.isEmpty(); })) << c.row;
        EXPECT_EQ(seen.url, QString::fromUtf8(c.url));
        EXPECT_EQ(!seen.local.isEmpty(), c.file) << c.row;
        EXPECT_EQ(seen.size.isEmpty(), !c.file) << c.row;
        if (c.file)
            EXPECT_TRUE(QFileInfo::exists(WinPath::toNative(seen.local))) << seen.local.toStdString();
        EXPECT_EQ(seen.picture, c.picture) << c.row;
        EXPECT_TRUE(seen.cut.isEmpty()) << seen.cut.join(u'|').toStdString();
        seen = {};
        if (!c.walk.isEmpty())
            UserInput::doubleClickRow(v, UserInput::rowWithText(v, QStringLiteral(".")));
    }
    EXPECT_EQ(props.shown(), int(std::size(cases)));

    // The text of the index page, shown only (what is typed into it changes nothing), and a
    // folder, which has none.
    UserInput::doubleClickRow(v, UserInput::rowWithText(v, QStringLiteral("site.test")));
    QString text, title;
    const TestEnv::RealWindow msg(QStringLiteral("frmMsg"), [&](QWidget &w) {
        title = w.windowTitle();
        auto *box = w.findChild<QPlainTextEdit *>(QStringLiteral("txtMsg"));
        UserInput::click(box->viewport(), box->viewport()->rect().center());
        UserInput::key(Qt::Key_End, Qt::ControlModifier);
        UserInput::type(QStringLiteral("правка"));
        UserInput::key(Qt::Key_Backspace);
        text = box->toPlainText();
        UserInput::press(w.findChild<QPushButton *>(QStringLiteral("cmdOK")));
    });
    ASSERT_EQ(choose(QStringLiteral("/"), QStringLiteral("Просмотр HTML кода")), QString());
    ASSERT_TRUE(UserInput::waitUntil([&] { return !text.isEmpty(); }));
    EXPECT_EQ(title, QStringLiteral("Просмотр HTML кода"));
    EXPECT_EQ(text, QStringLiteral("<p>http://site.test/</p>"));
    ASSERT_EQ(choose(QStringLiteral("docs"), QStringLiteral("Просмотр HTML кода")), QString());
    EXPECT_EQ(msg.shown(), 1);

    ASSERT_EQ(choose(QStringLiteral("docs"), QStringLiteral("Открыть")), QString());
    EXPECT_EQ(texts(lv), (QStringList{".", "..", "img", "a"}));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// The status line names the shown folder with its host's own scheme.
TEST_F(CacheInShell, TheStatusLineWritesTheSchemeOfTheHost)
{
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(QStringLiteral("https://secure.test/in/s.htm"), "x"));
    auto form = load();
    Forms::ListView *lv = form->ListView1(1);
    lv->setFocus();
    UserInput::key(Qt::Key_E, Qt::ControlModifier);
    QAbstractItemView *v = lv->currentView();
    Forms::Panel *status = form->StatusBar1()->Panels().Item(QStringLiteral("Status"));
    EXPECT_EQ(status->Text(), QStringLiteral("http://"));
    for (const auto &[host, folder, shown] :
         {std::tuple{"secure.test", "in", "https://secure.test/in"}, std::tuple{"site.test", "docs", "http://site.test/docs"}}) {
        UserInput::doubleClickRow(v, UserInput::rowWithText(v, QString::fromLatin1(host)));
        UserInput::doubleClickRow(v, UserInput::rowWithText(v, QString::fromLatin1(folder)));
        EXPECT_EQ(status->Text(), QString::fromLatin1(shown));
        UserInput::doubleClickRow(v, UserInput::rowWithText(v, QStringLiteral(".")));
    }
}

// With WritetoIECacheForce=1 in the settings, a page the browser loads goes into the URL cache
// with its frame even when its server sends them as no cache may keep them.
TEST_F(CacheInShell, TheForcedWriteSettingKeepsNoStorePagesAndTheirFrames)
{
    TestEnv::writeFile(QStringLiteral("nostore/page.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Без кэша</title></head><body><p>страница</p>"
                       "<iframe src=\"inner.html\"></iframe></body></html>");
    TestEnv::writeFile(QStringLiteral("nostore/inner.html"),
                       "<html><head><meta charset=\"utf-8\"><title>Внутри</title></head><body>рамка</body></html>");
    TestEnv::writeFile(QStringLiteral("nostore.py"), R"(
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    def end_headers(self):
        self.send_header('Cache-Control', 'no-store')
        super().end_headers()
server = http.server.ThreadingHTTPServer(('127.0.0.1', int(sys.argv[1])), functools.partial(Handler, directory=sys.argv[2]))
print('READY', flush=True)
server.serve_forever()
)");
    QProcess server;
    const int port = Peers::freePort();
    ASSERT_TRUE(Peers::startPythonServer(server, TestEnv::home() + QStringLiteral("/nostore.py"),
                                         {QString::number(port), TestEnv::makeDir(QStringLiteral("nostore"))}));
    const QString page = QStringLiteral("http://127.0.0.1:%1/page.html").arg(port);
    const QString inner = QStringLiteral("http://127.0.0.1:%1/inner.html").arg(port);
    m_moreSettings = QStringLiteral("[Web]\r\nWritetoIECacheForce=1\r\n");
    auto form = load();
    form->activateWindow();
    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Окно Просмотра"), QStringLiteral("Показать Окно Web")}),
              QString());
    ASSERT_EQ(Web::frmWebBrowser::windows().size(), 1);
    Web::frmWebBrowser *w = Web::frmWebBrowser::windows().first();
    QLineEdit *edit = w->cboAddress()->lineEdit();
    ASSERT_TRUE(UserInput::waitUntil([&] { return w->isActiveWindow(); }, 30000));
    UserInput::click(edit, edit->rect().center());
    UserInput::type(page);
    UserInput::key(Qt::Key_Return);
    ASSERT_TRUE(UserInput::waitUntil([&] { return w->windowTitle() == QStringLiteral("Без кэша"); }, 30000));
    EXPECT_TRUE(UserInput::waitUntil([&] { return !WebRules::CachedFile(page).isEmpty(); }, 30000));
    EXPECT_TRUE(TestEnv::readFile(WinPath::toNative(WebRules::CachedFile(page))).contains("страница"));
    EXPECT_TRUE(UserInput::waitUntil([&] { return !WebRules::CachedFile(inner).isEmpty(); }, 30000));
    EXPECT_TRUE(TestEnv::readFile(WinPath::toNative(WebRules::CachedFile(inner))).contains("рамка"));
    for (Web::frmWebBrowser *b : Web::frmWebBrowser::windows())
        delete b;
    server.kill();
    server.waitForFinished(5000);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}
