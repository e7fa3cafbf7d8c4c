// The service tools in the running main window, each through its menu item (and its key where it
// has one): comparison of the view window with the right panel on the real disk, selection
// inversion with several rows selected, find, history, the address entry and the disk format
// with the recording runner, new shortcuts, a download from a loopback HTTP server, the exit.

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Internet/tests/PeerServer.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Platform/Forms/SSTab.h"
#include "Quenta/IconExtract.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/tests/FakeNetwork.h"
#include "Tovrel/dialogs/frmFind.h"
#include "Tovrel/ftp/FtpPanels.h"
#include "Tovrel/ftp/tests/FtpPeers.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/tools/DiskFormat.h"
#include "Tovrel/tools/frmHistory.h"
#include "Tovrel/tools/frmInputURL.h"
#include "Tovrel/projects/windows/frmSelect.h"
#include "Tovrel/web/BrowserShell.h"
#include "Tovrel/web/frmWebBrowser.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "Tovrel/ftp/FtpPanelSource.h"
#include "NewNameTable/DlgFO.h"

#include <QAction>
#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <utime.h>

namespace {

// The recording runner, with what lsblk would have answered.
class LsblkRunner : public Proc::RecordingRunner {
public:
    QByteArray lsblk;
    QList<QByteArray> later;  // answers of the next calls, before lsblk again
    QByteArray output(qint64) override { return later.isEmpty() ? lsblk : later.takeFirst(); }
    QString findExecutable(const QString &name) override { return QStringLiteral("/usr/bin/") + name; }
};

class ToolsInShell : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        auto r = std::make_unique<LsblkRunner>();
        m_runner = r.get();
        m_previous = Proc::setRunner(std::move(r));
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        m_home = m_projects + QStringLiteral("\\Дом");
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "x");
    }
    void TearDown() override
    {
        m_form.reset();
        Proc::setRunner(std::move(m_previous));
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    void load()
    {
        ShellWindowFixture::writeIni(m_projects, m_home);
        m_form = ShellWindowFixture::start(m_app);
        m_form->panels().UpdateMenuVisibility();
    }
    // Chooses a main-menu item as the user does.
    void choose(const char *name)
    {
        Forms::Menu *m = m_form->Menus(QString::fromLatin1(name));
        ASSERT_TRUE(m->Visible()) << name;
        m->action()->trigger();
        QApplication::processEvents();
    }
    ShellPanels &panels() { return m_form->panels(); }
    Forms::ListView *lv(int n) { return m_form->ListView1(n); }
    QStringList selected(int n)
    {
        QStringList out;
        for (Forms::ListItem *item : lv(n)->ListItems())
            if (item->Selected())
                out << item->Text();
        return out;
    }
    bool shownHistory()
    {
        for (frmHistory *h : m_form->findChildren<frmHistory *>())
            if (h->isVisible())
                return true;
        return false;
    }
    QString status(int i) { return m_form->StatusBar1()->Panels().Item(i)->Text(); }

    LsblkRunner *m_runner = nullptr;
    std::unique_ptr<Proc::Runner> m_previous;
    QString m_app, m_projects, m_home;
    std::unique_ptr<Form1> m_form;
};

void stamp(const QString &native, qint64 mtime)
{
    struct utimbuf t {};
    t.actime = t.modtime = time_t(mtime);
    ASSERT_EQ(::utime(QFile::encodeName(native).constData(), &t), 0);
}

} // namespace

TEST_F(ToolsInShell, EveryToolHasItsMenuItem)
{
    load();
    for (const char *name : {"mnuSrvFind", "mnuSrvFindLocal", "mnuSrvHistory", "mnuSrvFormat", "mnuSrvCompDir", "mnuSrvInvSel",
                             "mnuURL", "mnuSrvDownloadFile", "mnuAppAdd", "mnuExit", "mnuFoldView", "mnuUserProp"})
        EXPECT_TRUE(m_form->Menus(QString::fromLatin1(name))->Visible()) << name;
}

TEST_F(ToolsInShell, CompareLeavesTheDifferencesOfBothPanelsSelected)
{
    const QString other = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Другая")));
    auto file = [](const QString &relative, qint64 mtime) { stamp(TestEnv::writeFile(relative, "x"), mtime); };
    file(QStringLiteral("Проекты/Дом/план.txt"), 1000);
    file(QStringLiteral("Другая/план.txt"), 1000);
    file(QStringLiteral("Проекты/Дом/смета.txt"), 3000);
    file(QStringLiteral("Другая/смета.txt"), 1000);
    file(QStringLiteral("Проекты/Дом/старое.txt"), 1000);
    file(QStringLiteral("Другая/старое.txt"), 3000);
    file(QStringLiteral("Проекты/Дом/только здесь.txt"), 1000);
    file(QStringLiteral("Другая/только там.txt"), 1000);
    load();
    // The right panel shown on the other folder.
    m_form->Frame2()->setVisible(true);
    lv(4)->setVisible(true);
    panels().Navigate(other, QStringLiteral("*.*"), 4, 0, {}, {});
    panels().Navigate(m_home, QStringLiteral("*.*"), 1, 0, {}, {});
    ASSERT_TRUE(m_form->Frame2()->isVisibleTo(m_form.get()));

    // Shift+F2 in the view window, as the menu shows it.
    m_form->Ind_listview = 1;
    lv(1)->setFocus();
    QTest::keyClick(lv(1), Qt::Key_F2, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_EQ(selected(1), (QStringList{"смета", "только здесь"}));
    EXPECT_EQ(selected(4), (QStringList{"старое", "только там"}));
    bool shown = false;
    for (int i = 1; i <= m_form->StatusBar1()->Panels().Count(); ++i)
        shown = shown || m_form->StatusBar1()->Panels().Item(i)->Text() == QStringLiteral("Отл.:4");
    EXPECT_TRUE(shown);

    // The same folder on both sides: the message says so, and "Size" keeps the last percentage
    // of the run.
    panels().Navigate(m_home, QStringLiteral("*.*"), 4, 0, {}, {});
    m_form->StatusBar1()->Panels().Item(QStringLiteral("Size"))->setText(QString());
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("идентичны"));
    choose("mnuSrvCompDir");
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(m_form->StatusBar1()->Panels().Item(QStringLiteral("Size"))->Text(), QStringLiteral("100 %"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();

    // With the right panel hidden nothing happens.
    m_form->Frame2()->setVisible(false);
    const QStringList before = selected(1);
    choose("mnuSrvCompDir");
    EXPECT_EQ(selected(1), before);
}

TEST_F(ToolsInShell, FilesOfOneDateButOtherSizesAreDifferences)
{
    const QString other = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Другая")));
    stamp(TestEnv::writeFile(QStringLiteral("Проекты/Дом/план.txt"), "x"), 1000);
    stamp(TestEnv::writeFile(QStringLiteral("Другая/план.txt"), "x"), 1000);
    stamp(TestEnv::writeFile(QStringLiteral("Проекты/Дом/смета.txt"), "короткая"), 1000);
    stamp(TestEnv::writeFile(QStringLiteral("Другая/смета.txt"), "намного более длинная"), 1000);
    load();
    m_form->Frame2()->setVisible(true);
    lv(4)->setVisible(true);
    panels().Navigate(other, QStringLiteral("*.*"), 4, 0, {}, {});
    panels().Navigate(m_home, QStringLiteral("*.*"), 1, 0, {}, {});
    m_form->activateWindow();
    lv(1)->setFocus();
    UserInput::key(Qt::Key_F2, Qt::ShiftModifier);
    EXPECT_EQ(selected(1), (QStringList{"смета"}));
    EXPECT_EQ(selected(4), (QStringList{"смета"}));
    EXPECT_TRUE(TestEnv::boxes().shown().empty()) << "no box saying the folders are the same";
}

TEST_F(ToolsInShell, InvertSelectionFlipsEveryObjectRowAndLeavesTheUpRow)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/а.txt"), "x");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/б.txt"), "x");
    load();
    panels().Navigate(m_home, QStringLiteral("*.*"), 1, 0, {}, {});
    m_form->Ind_listview = 1;
    QStringList all, up;
    for (Forms::ListItem *item : lv(1)->ListItems()) {
        (QStringList{"DirUp", "Root", "PTree"}.contains(item->Icon()) ? up : all) << item->Text();
    }
    ASSERT_GE(all.size(), 3);
    // Two rows selected, none current.
    for (Forms::ListItem *item : lv(1)->ListItems())
        item->setSelected(item->Text() == all[0] || item->Text() == all[1]);
    choose("mnuSrvInvSel");
    EXPECT_EQ(selected(1), all.mid(2));
    choose("mnuSrvInvSel");
    EXPECT_EQ(selected(1), all.mid(0, 2));

    // No panel active yet: nothing.
    m_form->Ind_listview = 0;
    choose("mnuSrvInvSel");
    EXPECT_EQ(selected(1), all.mid(0, 2));
}

TEST_F(ToolsInShell, FindAndHistoryOpenTheirWindowsOnlyOutsideTheSpecialModes)
{
    load();
    panels().Navigate(m_home, QStringLiteral("*.*"), 1, 0, {}, {});
    panels().Navigate(m_projects, QStringLiteral("*.*"), 1, 0, {}, {});
    m_form->Ind_listview = 0;
    choose("mnuSrvFind");
    EXPECT_EQ(m_form->Ind_listview, 1);
    auto *find = m_form->findChild<Dialogs::frmFind *>();
    ASSERT_TRUE(find);
    EXPECT_TRUE(find->isVisible());
    // Ctrl+F while it is open: the open window again, no second one.
    m_form->Ind_listview = 4;
    lv(1)->setFocus();
    QTest::keyClick(lv(1), Qt::Key_F, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(m_form->findChildren<Dialogs::frmFind *>().size(), 1);
    find->close();

    // Quick search: the search bar bound to the active panel.
    m_form->Ind_listview = 1;
    choose("mnuSrvFindLocal");
    ASSERT_TRUE(panels().quickSearchBar());
    EXPECT_TRUE(panels().quickSearchBar()->isVisible());
    panels().quickSearchBar()->close();

    // Alt+H: the view window's history, the current step selected; going to the first step.
    lv(1)->setFocus();
    QTest::keyClick(lv(1), Qt::Key_H, Qt::AltModifier);
    QApplication::processEvents();
    frmHistory *history = m_form->findChild<frmHistory *>();
    ASSERT_TRUE(history);
    choose("mnuSrvHistory");  // the open window again
    EXPECT_EQ(m_form->findChildren<frmHistory *>().size(), 1);
    ASSERT_GE(history->ListView1->ListItems().Count(), 2);
    const int steps = history->ListView1->ListItems().Count();
    EXPECT_EQ(history->ListView1->SelectedItem()->Index(), steps);
    EXPECT_EQ(history->ListView1->ListItems().Item(steps)->SubItems(1), m_projects);
    int at = 0;
    for (int i = 1; i <= steps; ++i)
        if (history->ListView1->ListItems().Item(i)->SubItems(1) == m_home)
            at = i;
    ASSERT_GT(at, 0);
    history->ListView1->setSelectedItem(history->ListView1->ListItems().Item(at));
    history->cmdGo->click();
    QApplication::processEvents();
    EXPECT_EQ(m_form->state().Path1, m_home);
    EXPECT_FALSE(shownHistory());

    // The quick-launch list active: the view window's history.
    m_form->Ind_listview = 2;
    choose("mnuSrvHistory");
    ASSERT_TRUE(shownHistory());
    for (frmHistory *h : m_form->findChildren<frmHistory *>())
        if (h->isVisible()) {
            EXPECT_EQ(h->pIndex, 1);
            h->close();
        }

    // The cache in the view window: neither opens.
    panels().panel[1].ieCache = true;
    m_form->Ind_listview = 1;
    choose("mnuSrvHistory");
    choose("mnuSrvFind");
    EXPECT_FALSE(shownHistory());
    EXPECT_TRUE(m_form->findChildren<Dialogs::frmFind *>().isEmpty() ||
                !m_form->findChild<Dialogs::frmFind *>()->isVisible());
    panels().panel[1].ieCache = false;
}

TEST_F(ToolsInShell, AddressesOpenAsOneArgumentFoldersInThePanelAndMissingPathsSaySo)
{
    load();
    m_form->Ind_listview = 1;
    auto enter = [&](const QString &address) {
        TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"), {{"URL", address}});
        choose("mnuURL");
    };
    // A bare host name with a shell's separators: one argument of xdg-open (the desktop's
    // browser of the settings), nothing split.
    m_form->state().webViewFlag = 1;
    enter(QStringLiteral("example.org/a;rm&b=$(id)"));
    ASSERT_EQ(m_runner->requests.size(), 1u);
    EXPECT_TRUE(m_runner->requests[0].program.endsWith(QStringLiteral("xdg-open")));
    EXPECT_EQ(m_runner->requests[0].arguments, QStringList{"http://example.org/a;rm&b=$(id)"});

    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Данные")));
    TestEnv::writeFile(QStringLiteral("Данные/заметки.txt"), "x");
    enter(folder);
    EXPECT_EQ(m_form->state().Path1, folder);
    if (m_form->Toolbar1()->Buttons().Exists(QStringLiteral("Path1Visible")))
        EXPECT_EQ(m_form->Toolbar1()->Buttons().Item(QStringLiteral("Path1Visible"))->Value(), 1);
    EXPECT_EQ(m_form->state().WN, QStringLiteral("-1"));
    EXPECT_EQ(m_form->state().Template, QStringLiteral("*.*"));

    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не найден!"));
    enter(folder + QStringLiteral("\\нет такого"));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);

    // Отмена: nothing opens.
    const size_t started = m_runner->requests.size();
    enter(QString());
    EXPECT_EQ(m_runner->requests.size(), started);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// A local file typed as the address opens as a web address does: the "Command" field cleared,
// the view window's "HTML_PRJ" and "Path1Visible" released. A site that cannot be reached still
// has the target panel listed again.
TEST_F(ToolsInShell, AFileOpensAsAWebAddressAndAFailedFetchStillListsThePanel)
{
    load();
    m_form->Ind_listview = 1;
    m_form->state().webViewFlag = 1;
    auto enter = [&](const QString &address) {
        TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"), {{"URL", address}});
        EXPECT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Окно Просмотра"), QStringLiteral("Ввод Адреса")}),
                  QString());
    };
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Данные")));
    const QString note = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("Данные/заметки.txt"), "x"));
    enter(folder);
    Forms::Button *path1 = m_form->Toolbar1()->Buttons().Item(QStringLiteral("Path1Visible"));
    ASSERT_EQ(path1->Value(), 1);
    m_form->StatusBar1()->Panels().Item(QStringLiteral("Command"))->setText(QStringLiteral("Выделено: 1"));
    enter(note);
    ASSERT_FALSE(m_runner->requests.empty());
    EXPECT_EQ(m_runner->requests.back().arguments, QStringList{QUrl::fromLocalFile(WinPath::toNative(note)).toString()});
    EXPECT_EQ(path1->Value(), 0);
    EXPECT_EQ(m_form->Toolbar1()->Buttons().Item(QStringLiteral("HTML_PRJ"))->Value(), 0);
    EXPECT_EQ(m_form->StatusBar1()->Panels().Item(QStringLiteral("Command"))->Text(), QString());

    // Nothing listens on the site's port: the failure is told, and the panel shows the folder
    // as it is now.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    TestEnv::writeFile(QStringLiteral("Данные/новый.txt"), "x");
    ASSERT_EQ(lv(1)->FindItem(QStringLiteral("новый")), nullptr);
    TestEnv::boxes().answerMsg(Boxes::vbOK);
    enter(QStringLiteral("ftp://127.0.0.1:%1/pub/файл.txt").arg(port));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_NE(lv(1)->FindItem(QStringLiteral("новый")), nullptr);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// The address window closed with Escape gives the keys back to the panel: Ctrl+U opens it again.
TEST_F(ToolsInShell, CtrlUOpensTheAddressWindowAgainAfterEscapeClosedIt)
{
    load();
    m_form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_form.get()));
    QAbstractItemView *view = lv(1)->currentView();
    UserInput::clickRow(view, UserInput::rowWithText(view, QStringLiteral("план")));
    const TestEnv::RealWindow address(QStringLiteral("frmInputURL"), [](QWidget &) { UserInput::key(Qt::Key_Escape); });
    for (int time = 1; time <= 2; ++time) {
        UserInput::key(Qt::Key_U, Qt::ControlModifier);
        EXPECT_EQ(address.shown(), time);
        QApplication::processEvents();
    }
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(ToolsInShell, WithTheBuiltInBrowserEveryAddressOpensInTheShellsBrowserWindow)
{
    load();
    m_form->Ind_listview = 1;
    m_form->state().webViewFlag = 0;
    const QString page = TestEnv::writeFile(QStringLiteral("Данные/стр.html"), "<p>x</p>");
    auto enter = [&](const QString &address, const char *then = nullptr) {
        TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"), {{"URL", address}});
        if (then)
            TestEnv::boxes().answerDialog(QString::fromLatin1(then), {});
        EXPECT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Окно Просмотра"), QStringLiteral("Ввод Адреса")}),
                  QString());
        const QList<Web::frmWebBrowser *> open = Web::frmWebBrowser::windows();
        Web::frmWebBrowser *w = open.isEmpty() ? nullptr : open.last();
        return w && w->isVisible() ? w->requestedAddress() : QString();
    };
    const struct {
        QString typed, shown;
    } cases[] = {
        {QStringLiteral("localhost"), QStringLiteral("localhost")},
        {QStringLiteral("localhost:8080/a"), QStringLiteral("localhost:8080/a")},
        {QStringLiteral("about:blank"), QStringLiteral("about:blank")},
        {WinPath::fromNative(page), QUrl::fromLocalFile(page).toString()},
    };
    qsizetype windows = -1;
    for (const auto &c : cases) {
        EXPECT_EQ(enter(c.typed), c.shown) << c.typed.toStdString();
        // One shared window for them all.
        if (windows < 0)
            windows = Web::frmWebBrowser::windows().size();
        EXPECT_EQ(Web::frmWebBrowser::windows().size(), windows) << c.typed.toStdString();
    }
    // It takes the dialog's switches for questions and pop-ups.
    enter(QStringLiteral("localhost"));
    Web::frmWebBrowser *shared = Web::frmWebBrowser::defaultWindow();
    EXPECT_EQ(shared->NoQ, 0);
    EXPECT_FALSE(shared->cPopW);
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"), {{"URL", "localhost"}, {"NoQ", 1}, {"cPopW", true}});
    EXPECT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Окно Просмотра"), QStringLiteral("Ввод Адреса")}), QString());
    EXPECT_EQ(shared->NoQ, 1);
    EXPECT_TRUE(shared->cPopW);
    // A mail address goes through the browser's filter to the composer of the mail client,
    // nothing is started.
    TestEnv::writeFile(QStringLiteral("app/Email"), "#!/bin/sh\n");
    m_runner->requests.clear();
    enter(QStringLiteral("mailto:ivan@example.org"), "NewLetter2");
    EXPECT_TRUE(UserInput::waitUntil([] { return !TestEnv::shownDialog(QStringLiteral("NewLetter2")).isEmpty(); }, 5000));
    EXPECT_TRUE(m_runner->requests.empty());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(ToolsInShell, AnotherBrowserGetsTheAddressAsOneEncodedArgument)
{
    load();
    m_form->Ind_listview = 1;
    m_form->state().webViewFlag = 2;
    const QString browser = TestEnv::writeFile(QStringLiteral("bin/browser"), "#!/bin/sh\n");
    QFile::setPermissions(browser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_form->state().extWebPath = WinPath::fromNative(browser);
    for (const auto &[typed, argument] : {std::pair{"http://example.org/a b", "http://example.org/a%20b"},
                                          std::pair{"example.org/a", "example.org/a"},
                                          std::pair{"-new-window x", "%2Dnew-window%20x"}}) {
        m_runner->requests.clear();
        TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"), {{"URL", QString::fromUtf8(typed)}});
        EXPECT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Окно Просмотра"), QStringLiteral("Ввод Адреса")}),
                  QString());
        ASSERT_EQ(m_runner->requests.size(), 1u) << typed;
        EXPECT_EQ(m_runner->requests[0].arguments, QStringList{QString::fromUtf8(argument)});
    }
}

TEST_F(ToolsInShell, FormatOffersRemovableMediaOnlyAndFormatsOnlyAfterTheQuestion)
{
    load();
    m_runner->lsblk = R"({"blockdevices": [
      {"path":"/dev/sda","type":"disk","rm":false,"hotplug":false,"ro":false,"size":500107862016,"model":"SSD",
       "mountpoints":["/"]},
      {"path":"/dev/sdb","type":"disk","rm":true,"hotplug":true,"ro":false,"size":8004304896,"model":"Flash",
       "mountpoints":[null],"children":[{"path":"/dev/sdb1","type":"part","rm":true,"hotplug":true,"ro":false,
       "size":8003256320,"label":"ФЛЕШКА","mountpoints":["/media/u/ФЛЕШКА"]}]},
      {"path":"/dev/sdc","type":"disk","rm":true,"hotplug":true,"ro":false,"size":16000000000,"model":"Stick",
       "mountpoints":[null],"children":[{"path":"/dev/sdc1","type":"part","rm":true,"hotplug":true,"ro":false,
       "size":16000000000,"label":"ПРОЕКТЫ","mountpoints":["HOME"]}]}]})";
    // The second stick holds the projects root.
    m_runner->lsblk.replace("HOME", QFile::encodeName(TestEnv::home()));
    auto programs = [&] {
        QStringList out;
        for (const Proc::StartRequest &r : m_runner->requests)
            out << QFileInfo(r.program).fileName() + u' ' + r.arguments.join(u' ');
        return out;
    };
    // OK without a choice formats nothing; "Нет" to the question neither.
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelect"), {{"Cancel", false}, {"optNumber", 0}});
    choose("mnuSrvFormat");
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmSelect"), {{"Cancel", false}, {"optNumber", 1}})
        .answerMsg(Boxes::vbNo, QStringLiteral("/dev/sdb1"));
    choose("mnuSrvFormat");
    for (const QString &p : programs())
        EXPECT_TRUE(p.startsWith(QStringLiteral("lsblk"))) << p.toStdString();
    const Boxes::ScriptedBoxes::Shown *asked = nullptr;
    for (const auto &s : TestEnv::boxes().shown())
        if (s.prompt == QLatin1String("frmSelect"))
            asked = &s;
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->arguments.value("options").toStringList().size(), 2);
    EXPECT_EQ(asked->arguments.value("disabled").toList(), QVariantList{2});
    EXPECT_EQ(asked->arguments.value("default").toInt(), 1);
    // The real window lists both sticks with the first one on and takes no choice of the guarded one.
    {
        TestEnv::RealWindow real(QStringLiteral("frmSelect"), [](QWidget &top) {
            auto *dlg = qobject_cast<Pkg::frmSelect *>(&top);
            ASSERT_NE(dlg, nullptr);
            EXPECT_TRUE(dlg->opt(1)->isEnabled());
            EXPECT_TRUE(dlg->opt(1)->isChecked());
            EXPECT_TRUE(dlg->opt(2)->text().startsWith(QStringLiteral("/dev/sdc1")));
            EXPECT_FALSE(dlg->opt(2)->isEnabled());
            QTest::mouseClick(dlg->cmdCancel, Qt::LeftButton);
        });
        choose("mnuSrvFormat");
        EXPECT_EQ(real.shown(), 1);
    }
    // The guarded stick, chosen all the same: nothing is asked and nothing formatted.
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelect"), {{"Cancel", false}, {"optNumber", 2}});
    choose("mnuSrvFormat");
    for (const QString &p : programs())
        EXPECT_TRUE(p.startsWith(QStringLiteral("lsblk"))) << p.toStdString();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);

    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmSelect"), {{"Cancel", false}, {"optNumber", 1}})
        .answerMsg(Boxes::vbYes, QStringLiteral("/dev/sdb1"));
    choose("mnuSrvFormat");
    QStringList ran = programs();
    ASSERT_GE(ran.size(), 2);
    EXPECT_EQ(ran.mid(ran.size() - 2), (QStringList{"udisksctl unmount --block-device /dev/sdb1", "mkfs -t vfat /dev/sdb1"}));

    // Another stick under the same name by the time of the answer: nothing is formatted.
    QByteArray other = m_runner->lsblk;
    other.replace("ФЛЕШКА", "ДРУГАЯ");
    m_runner->later = {m_runner->lsblk, other};
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmSelect"), {{"Cancel", false}, {"optNumber", 1}})
        .answerMsg(Boxes::vbYes, QStringLiteral("/dev/sdb1"))
        .answerMsg(Boxes::vbOK, QStringLiteral("больше не подключено"));
    const int before = int(m_runner->requests.size());
    choose("mnuSrvFormat");
    ran = programs().mid(before);
    EXPECT_EQ(ran.size(), 2);
    for (const QString &p : ran)
        EXPECT_TRUE(p.startsWith(QStringLiteral("lsblk"))) << p.toStdString();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

TEST_F(ToolsInShell, AShortcutStaysInTheFolderOfTheActivePanel)
{
    load();
    panels().Navigate(m_home, QStringLiteral("*.*"), 1, 0, {}, {});
    m_form->Ind_listview = 1;
    const QString program = TestEnv::writeFile(QStringLiteral("bin/редактор.exe"), "#!/bin/sh\n");
    Boxes::FileDialogAnswer picked;
    picked.cancelled = false;
    picked.fileName = WinPath::fromNative(program);
    // A name that climbs out of the folder is refused and writes nothing anywhere.
    TestEnv::boxes().answerFile(picked).answerInput(QStringLiteral("..\\..\\вне")).answerMsg(Boxes::vbOK, QStringLiteral("ошибка"));
    choose("mnuAppAdd");
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + QStringLiteral("/вне.lnk")));
    EXPECT_TRUE(QDir(TestEnv::home()).entryList({QStringLiteral("*.lnk")}).isEmpty());
    // The proposed name is the program's file name without its extension; the typed name makes
    // the link in the view window's folder.
    TestEnv::boxes().answerFile(picked).answerInput(QStringLiteral("Редактор"));
    EXPECT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Сервис"), QStringLiteral("Добавить ярлык")}), QString());
    EXPECT_EQ(TestEnv::boxes().shown().back().arguments.value(QStringLiteral("default")).toString(), QStringLiteral("редактор"));
    EXPECT_TRUE(QFileInfo::exists(WinPath::toNative(m_home + QStringLiteral("\\Редактор.lnk"))));
    // With the application cache active the link goes into the project's Cache, made hidden.
    m_form->Ind_listview = 3;
    TestEnv::boxes().answerFile(picked).answerInput(QStringLiteral("Редактор"));
    choose("mnuAppAdd");
    const QString cache = m_home + QStringLiteral("\\Cache");
    EXPECT_TRUE(QFileInfo::exists(WinPath::toNative(cache + QStringLiteral("\\Редактор.lnk"))));
    EXPECT_TRUE(Files::GetAttr(cache) & Files::vbHidden);
    m_form->Ind_listview = 1;
    // Cancelling the file dialog changes nothing.
    TestEnv::boxes().answerFile(Boxes::FileDialogAnswer{});
    choose("mnuAppAdd");
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(ToolsInShell, ADownloadLandsInTheViewWindowUnderItsTypedName)
{
    const QString served = TestEnv::makeDir(QStringLiteral("served"));
    TestEnv::writeFile(QStringLiteral("served/report.txt"), "отчёт");
    PeerServer http;
    ASSERT_TRUE(http.startHttp(served));
    load();
    panels().Navigate(m_home, QStringLiteral("*.*"), 1, 0, {}, {});
    m_form->Ind_listview = 1;
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"),
                                  {{"URL", QStringLiteral("http://127.0.0.1:%1/report.txt").arg(http.port())},
                                   {"LocalName", QStringLiteral("итог:март.txt")},
                                   {"LocalPath", m_home},
                                   {"optSave", 0}});
    QTest::keyClick(lv(1), Qt::Key_D, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    const QString disk = WinPath::toNative(m_home + QStringLiteral("\\итог март.txt"));
    ASSERT_TRUE(QFileInfo::exists(disk));
    EXPECT_EQ(TestEnv::readFile(disk), QByteArray("отчёт"));
    ASSERT_TRUE(lv(1)->SelectedItem());
    EXPECT_EQ(lv(1)->SelectedItem()->Text(), QStringLiteral("итог:март"));
    EXPECT_EQ(status(1), QStringLiteral("Загрузка файла завершена"));

    // The same again: replacing asks in the transfers' conflict window (one file, no
    // "Докачать"), and the display name is recorded once.
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmInputURL"),
                      {{"URL", QStringLiteral("http://127.0.0.1:%1/report.txt").arg(http.port())},
                       {"LocalName", QStringLiteral("итог:март.txt")},
                       {"LocalPath", m_home},
                       {"optSave", 0}})
        .answerDialog(DlgFO::kName, DlgFO::answer(2));
    choose("mnuSrvDownloadFile");
    const DlgFO::Setup asked = DlgFO::fromArguments(TestEnv::boxes().shown().back().arguments);
    ASSERT_FALSE(asked.visible.isEmpty());
    EXPECT_FALSE(asked.visible[0]);
    EXPECT_EQ(asked.captions[2], QStringLiteral("Отменить"));
    NameTable table;
    ShellNames::nnReadTable(m_home + QStringLiteral("\\Newname.dat"), table, 0);
    EXPECT_EQ(table.size(), 1);

    // The same, the transfer cancelled at the conflict: the view window is listed again all the
    // same, with no word of a finished download.
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/позже.txt"), "x");
    ASSERT_EQ(lv(1)->FindItem(QStringLiteral("позже")), nullptr);
    m_form->StatusBar1()->Panels().Item(1)->setText(QString());
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmInputURL"),
                      {{"URL", QStringLiteral("http://127.0.0.1:%1/report.txt").arg(http.port())},
                       {"LocalName", QStringLiteral("итог:март.txt")},
                       {"LocalPath", m_home},
                       {"optSave", 0}})
        .answerDialog(DlgFO::kName, DlgFO::answer(3));
    choose("mnuSrvDownloadFile");
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_NE(lv(1)->FindItem(QStringLiteral("позже")), nullptr);
    EXPECT_NE(status(1), QStringLiteral("Загрузка файла завершена"));

    // Into another folder: saved there, no panel listed again.
    const QString elsewhere = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Загрузки")));
    m_form->StatusBar1()->Panels().Item(1)->setText(QString());
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"),
                                  {{"URL", QStringLiteral("http://127.0.0.1:%1/report.txt").arg(http.port())},
                                   {"LocalName", QStringLiteral("report.txt")},
                                   {"LocalPath", elsewhere},
                                   {"optSave", 2}});
    choose("mnuSrvDownloadFile");
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(elsewhere + QStringLiteral("\\report.txt"))), QByteArray("отчёт"));
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(elsewhere + QStringLiteral("\\Newname.dat"))));
    EXPECT_NE(status(1), QStringLiteral("Загрузка файла завершена"));

    // A missing page is a failure of "DownloadFile", not a file.
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmInputURL"),
                      {{"URL", QStringLiteral("http://127.0.0.1:%1/missing.txt").arg(http.port())},
                       {"LocalName", QStringLiteral("missing.txt")},
                       {"LocalPath", elsewhere},
                       {"optSave", 2}})
        .answerMsg(Boxes::vbOK, QStringLiteral("DownloadFile"));
    choose("mnuSrvDownloadFile");
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(elsewhere + QStringLiteral("\\missing.txt"))));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);

    // A site that cannot be reached into the view window: told, and the view window listed again.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/новый.txt"), "x");
    ASSERT_EQ(lv(1)->FindItem(QStringLiteral("новый")), nullptr);
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmInputURL"), {{"URL", QStringLiteral("ftp://127.0.0.1:%1/report.txt").arg(port)},
                                                      {"LocalName", QStringLiteral("report.txt")},
                                                      {"LocalPath", m_home},
                                                      {"optSave", 0}})
        .answerMsg(Boxes::vbOK);
    choose("mnuSrvDownloadFile");
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_NE(lv(1)->FindItem(QStringLiteral("новый")), nullptr);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(ToolsInShell, AnArchiveLinkOfTheBrowserOpensTheDownloadWindowOnItsAddress)
{
    const QString served = TestEnv::makeDir(QStringLiteral("served"));
    TestEnv::writeFile(QStringLiteral("served/pack.zip"), "PK archive");
    PeerServer http;
    ASSERT_TRUE(http.startHttp(served));
    load();
    const QString link = QStringLiteral("http://127.0.0.1:%1/pack.zip").arg(http.port());
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Загрузки")));
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"), {{"URL", link},
                                                                  {"LocalName", QStringLiteral("pack.zip")},
                                                                  {"LocalPath", folder},
                                                                  {"optSave", 2}});
    Web::browserShell().download(link);
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    const Boxes::ScriptedBoxes::Shown &shown = TestEnv::boxes().shown().back();
    EXPECT_EQ(shown.arguments.value(QStringLiteral("mode")).toString(), QStringLiteral("download"));
    EXPECT_EQ(shown.arguments.value(QStringLiteral("URL")).toString(), link);
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(folder + QStringLiteral("\\pack.zip"))), QByteArray("PK archive"));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(ToolsInShell, ExitClosesTheMainWindow)
{
    load();
    QPointer<Form1> window(m_form.get());
    choose("mnuExit");
    EXPECT_FALSE(m_form->isVisible());
}

TEST_F(ToolsInShell, ANetworkPathLogsOnThroughThePasswordWindowAndOpensAsAFolder)
{
    auto fake = std::make_unique<QuentaTestSupport::FakeNetwork>();
    QuentaTestSupport::FakeNetwork *net = fake.get();
    auto previous = Quenta::setNetwork(std::move(fake));
    TestEnv::writeFile(QStringLiteral("share/docs/договор.txt"), "x");
    load();
    m_form->Ind_listview = 3;  // the application cache active: the view window opens it
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmInputURL"), {{"URL", QStringLiteral("\\\\SERVER\\docs")}})
        .answerDialog(QStringLiteral("frmLogin"), {{"LoginSucceeded", true}, {"Password", QStringLiteral("secret")}});
    QTest::keyClick(lv(1), Qt::Key_U, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(net->attempts, (QStringList{QString(), QStringLiteral("secret")}));
    EXPECT_EQ(m_form->state().Path1, QStringLiteral("\\\\SERVER\\docs"));
    QStringList rows;
    for (Forms::ListItem *item : lv(1)->ListItems())
        rows << item->Text();
    EXPECT_TRUE(rows.contains(QStringLiteral("договор"))) << rows.join(u',').toStdString();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    m_form.reset();
    Quenta::setNetwork(std::move(previous));
}

TEST_F(ToolsInShell, AnFtpFileIsFetchedIntoTheTargetPanelAndAnFtpFolderOpensAsASite)
{
    const QString root = TestEnv::makeDir(QStringLiteral("ftproot"));
    TestEnv::writeFile(QStringLiteral("ftproot/pub/прайс.txt"), "цены");
    PeerServer ftp;
    ASSERT_TRUE(ftp.startFtp(root));
    load();
    panels().Navigate(m_home, QStringLiteral("*.*"), 1, 0, {}, {});
    m_form->Ind_listview = 1;
    const QString site = QStringLiteral("ftp://user:pass@127.0.0.1:%1/pub/").arg(ftp.port());
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"), {{"URL", site + QStringLiteral("%D0%BF%D1%80%D0%B0%D0%B9%D1%81.txt")}});
    choose("mnuURL");
    const QString fetched = WinPath::toNative(m_home + QStringLiteral("\\прайс.txt"));
    EXPECT_EQ(TestEnv::readFile(fetched), QByteArray("цены"));
    // Again over the file fetched: the transfers' conflict window asks; "Отменить" keeps it.
    TestEnv::writeFile(QStringLiteral("ftproot/pub/прайс.txt"), "новые цены");
    TestEnv::boxes()
        .answerDialog(QStringLiteral("frmInputURL"), {{"URL", site + QStringLiteral("%D0%BF%D1%80%D0%B0%D0%B9%D1%81.txt")}})
        .answerDialog(DlgFO::kName, DlgFO::answer(3));
    choose("mnuURL");
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(TestEnv::readFile(fetched), QByteArray("цены"));
    // An escaped separator in the address's name stays part of one name in the folder.
    TestEnv::writeFile(QStringLiteral("ftproot/pub/..%2F..%2Fвне.txt"), "x");
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"), {{"URL", site + QStringLiteral("..%252F..%252F%D0%B2%D0%BD%D0%B5.txt")}});
    choose("mnuURL");
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + QStringLiteral("/вне.txt")));
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(m_projects) + QStringLiteral("/вне.txt")));

    TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"), {{"URL", site}});
    choose("mnuURL");
    EXPECT_TRUE(panels().panel[1].ftpShown);
    QStringList rows;
    for (Forms::ListItem *item : lv(1)->ListItems())
        rows << item->Text();
    EXPECT_TRUE(rows.contains(QStringLiteral("прайс.txt")) || rows.contains(QStringLiteral("прайс"))) << rows.join(u',').toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

TEST_F(ToolsInShell, TheUserMenusSettingsItemOpensTheSettingsOnTheUserCommandPage)
{
    load();
    TestEnv::boxes().answerDialog(QStringLiteral("frmOptions"), {{"Result", 0}});
    choose("mnuUserProp");
    ASSERT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    const Boxes::ScriptedBoxes::Shown &shown = TestEnv::boxes().shown().back();
    EXPECT_EQ(shown.prompt, QStringLiteral("frmOptions"));
    EXPECT_EQ(shown.arguments.value("Tab").toInt(), 1);
}

// "Ввод Адреса" in the themed look: its buttons, options, tabs, frame and toolbar go to the themed
// drawing, and the address tab shows icon 1 of the program's icon library.
TEST_F(ToolsInShell, TheAddressWindowTakesTheThemedLookAndTheLibrarysPicture)
{
    auto square = [](const QColor &colour) {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(colour);
        return IconExtract::LibraryIcon{0, IconExtract::writeIco({image})};
    };
    TestEnv::writeFile(QStringLiteral("app/Tovrel.icl"), IconExtract::writeLibrary({square(Qt::blue), square(Qt::red)}));
    load();
    ASSERT_TRUE(m_form->themed);
    QStringList kinds;
    QColor tab;
    TestEnv::RealWindow real(frmInputURL::kName, [&](QWidget &window) {
        auto &d = static_cast<frmInputURL &>(window);
        MakeGlimra &g = MakeGlimra::instance();
        for (QWidget *c : std::initializer_list<QWidget *>{d.Command1[0], d.Command1[1], d.Command1[2], d.cmdBrowseLocalPath,
                                                           d.chkNoURL, d.optSave[0], d.optSave[1], d.optSave[2], d.SSTab1,
                                                           d.Frame1, d.Toolbar1})
            kinds << g.kindOf(c);
        tab = d.SSTab1->tabIcon(0).pixmap(16).toImage().pixelColor(8, 8);
        d.cmdCancel->click();
    });
    choose("mnuURL");
    ASSERT_EQ(real.shown(), 1);
    EXPECT_EQ(kinds, (QStringList{"Button", "Button", "Button", "Button", "Button", "Button", "Button", "Button", "SStab",
                                  "Frame", "Toolbar"}));
    EXPECT_EQ(tab, QColor(Qt::red));
    EXPECT_TRUE(m_runner->requests.empty());
}

// The history window of Alt+H: its help button under the refresh button and F1 with it (no help
// file: the message), F11 maximising and back, the least size, the rows' pictures, the themed look.
TEST_F(ToolsInShell, TheHistoryWindowHasItsHelpKeysAndLeastSize)
{
    load();
    panels().Navigate(m_home, QStringLiteral("*.*"), 1, 0, {}, {});
    panels().Navigate(m_projects, QStringLiteral("*.*"), 1, 0, {}, {});
    lv(1)->setFocus();
    QTest::keyClick(lv(1), Qt::Key_H, Qt::AltModifier);
    QApplication::processEvents();
    frmHistory *h = m_form->findChild<frmHistory *>();
    ASSERT_TRUE(h);
    ASSERT_TRUE(h->cmdHelp);
    EXPECT_EQ(h->cmdHelp->toolTip(), QStringLiteral("Справка"));
    EXPECT_EQ(h->cmdHelp->Left(), h->cmdGo->Left());
    EXPECT_EQ(h->cmdHelp->Top(), 720);
    EXPECT_FALSE(h->cmdHelp->icon().isNull());
    EXPECT_EQ(h->Width(), 7380);
    EXPECT_EQ(h->Height(), 4320);
    ASSERT_GE(h->ListView1->ListItems().Count(), 2);
    EXPECT_EQ(h->ListView1->ListItems().Item(1)->SmallIcon(), QStringLiteral("CloseFold"));
    EXPECT_TRUE(h->ListView1->SmallIcons()->Exists(QStringLiteral("Work")));
    MakeGlimra &g = MakeGlimra::instance();
    EXPECT_EQ(g.kindOf(h->cmdHelp), QStringLiteral("Button"));
    EXPECT_EQ(g.kindOf(h->ListView1), QStringLiteral("Listview"));

    auto key = [h](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(h->ListView1, k, m);
        QApplication::processEvents();
    };
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл справки не найден!"));
    h->cmdHelp->click();
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл справки не найден!"));
    key(Qt::Key_F1);
    key(Qt::Key_F1, Qt::ShiftModifier);  // nothing
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
    key(Qt::Key_F11);
    EXPECT_EQ(h->WindowState(), Forms::vbMaximized);
    key(Qt::Key_F11, Qt::ControlModifier);  // nothing
    EXPECT_EQ(h->WindowState(), Forms::vbMaximized);
    key(Qt::Key_F11);
    EXPECT_EQ(h->WindowState(), Forms::vbNormal);
    h->setWidth(5000);
    h->setHeight(2000);
    QApplication::processEvents();
    EXPECT_EQ(h->Width(), 7380);
    EXPECT_EQ(h->Height(), 4320);
    h->close();
}

// The download command (Ctrl+D) and the address entry (Ctrl+U) on the address of a site's folder
// without its closing "/": the folder is shown in the panel, and no local file is written.
TEST_F(ToolsInShell, DownloadOfAnFtpFolderAddressShowsTheFolder)
{
    const QString served = TestEnv::makeDir(QStringLiteral("ftpsrv"));
    TestEnv::writeFile(QStringLiteral("ftpsrv/pub/отчёт.txt"), "report");
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlib(served));
    for (const Qt::Key key : {Qt::Key_D, Qt::Key_U}) {
        SCOPED_TRACE(key == Qt::Key_D ? "download" : "address");
        load();
        TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"),
                                      {{"URL", QStringLiteral("ftp://user:pass@127.0.0.1:%1/pub").arg(peer.port())},
                                       {"LocalName", QStringLiteral("pub")},
                                       {"LocalPath", m_home},
                                       {"optSave", 0}});
        QTest::keyClick(lv(1), key, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_TRUE(FtpPanelSource::of(m_form->panels()).isFtpPanel(1));
        QStringList rows;
        for (Forms::ListItem *it : lv(1)->ListItems())
            rows << it->Text();
        EXPECT_EQ(rows, (QStringList{".", "..", "отчёт"}));
        EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(m_home + QStringLiteral("\\pub"))));
        m_form.reset();
    }
}

// The download command on the address of a site's folder without its closing "/": the folder
// is shown in the panel over the one session that found it (active mode, one login, no QUIT),
// every file listed, and no local file is written.
TEST_F(ToolsInShell, DownloadOfAnFtpFolderAddressUsesTheSessionThatFoundIt)
{
    const QString served = TestEnv::makeDir(QStringLiteral("ftpsrv"));
    TestEnv::writeFile(QStringLiteral("ftpsrv/pub/отчёт.txt"), "report");
    TestEnv::writeFile(QStringLiteral("ftpsrv/pub/README"), "readme");
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlibLogged(served, TestEnv::home() + QStringLiteral("/ftp-commands.log")));
    load();
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"),
                                  {{"URL", QStringLiteral("ftp://user:pass@127.0.0.1:%1/pub").arg(peer.port())},
                                   {"LocalName", QStringLiteral("pub")},
                                   {"LocalPath", m_home},
                                   {"optSave", 0}});
    QTest::keyClick(lv(1), Qt::Key_D, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(FtpPanelSource::of(m_form->panels()).isFtpPanel(1));
    QStringList rows;
    for (Forms::ListItem *it : lv(1)->ListItems())
        rows << it->Text();
    EXPECT_EQ(rows, (QStringList{".", "..", "README", "отчёт"}));
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(m_home + QStringLiteral("\\pub"))));
    QStringList verbs;
    for (const QString &c : peer.commands())
        verbs << c.section(u' ', 0, 0);
    EXPECT_EQ(verbs.count(QStringLiteral("USER")), 1) << verbs.join(u' ').toStdString();
    // The code page probe before the login ends its own connection with QUIT; the session none.
    EXPECT_EQ(verbs.mid(verbs.indexOf(QStringLiteral("USER"))).count(QStringLiteral("QUIT")), 0) << verbs.join(u' ').toStdString();
    EXPECT_FALSE(verbs.contains(QStringLiteral("EPSV")) || verbs.contains(QStringLiteral("PASV"))) << verbs.join(u' ').toStdString();
    EXPECT_EQ(FtpPanelSource::of(m_form->panels()).state(1).StartDir, QStringLiteral("/pub"));
}

// The download command on the address of a site's file over a local file of that name: the
// transfer of the panels asks with its conflict window (one file: no "Докачать", "Отменить"
// in place of "Пропустить"), in active mode, and "Заменить" takes the server's file whole; the
// address's "%" escapes name the file.
TEST_F(ToolsInShell, DownloadOfAnFtpFileAsksAsTheTransfersDo)
{
    const QString served = TestEnv::makeDir(QStringLiteral("ftpsrv"));
    TestEnv::writeFile(QStringLiteral("ftpsrv/pub/отчёт.txt"), "remote report");
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlibLogged(served, TestEnv::home() + QStringLiteral("/ftp-commands.log")));
    load();
    TestEnv::writeFile(QStringLiteral("приём/отчёт.txt"), "local");
    const QString into = WinPath::fromNative(TestEnv::home() + QStringLiteral("/приём"));
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"),
                                  {{"URL", QStringLiteral("ftp://user:pass@127.0.0.1:%1/pub/%D0%BE%D1%82%D1%87%D1%91%D1%82.txt").arg(peer.port())},
                                   {"LocalName", QStringLiteral("отчёт.txt")},
                                   {"LocalPath", into},
                                   {"optSave", 2}});
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(2));
    QTest::keyClick(lv(1), Qt::Key_D, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/приём/отчёт.txt")), QByteArray("remote report"));
    DlgFO::Setup asked;
    for (const auto &b : TestEnv::boxes().shown())
        if (b.prompt == DlgFO::kName)
            asked = DlgFO::fromArguments(b.arguments);
    ASSERT_FALSE(asked.visible.isEmpty());
    EXPECT_FALSE(asked.visible[0]);
    EXPECT_EQ(asked.captions[2], QStringLiteral("Отменить"));
    QStringList verbs;
    for (const QString &c : peer.commands())
        verbs << c.section(u' ', 0, 0);
    EXPECT_FALSE(verbs.contains(QStringLiteral("EPSV")) || verbs.contains(QStringLiteral("PASV"))) << verbs.join(u' ').toStdString();
    EXPECT_TRUE(verbs.contains(QStringLiteral("RETR"))) << verbs.join(u' ').toStdString();
}

// "Переименовать" at the conflict of that download: the name and the extension typed are
// cleaned into the file's name, and the folder keeps what was typed as its display name.
TEST_F(ToolsInShell, DownloadOfAnFtpFileRenamedAtItsConflictKeepsTheTypedName)
{
    const QString served = TestEnv::makeDir(QStringLiteral("ftpsrv"));
    TestEnv::writeFile(QStringLiteral("ftpsrv/pub/отчёт.txt"), "remote report");
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlib(served));
    load();
    TestEnv::writeFile(QStringLiteral("приём/отчёт.txt"), "local");
    const QString into = WinPath::fromNative(TestEnv::home() + QStringLiteral("/приём"));
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"),
                                  {{"URL", QStringLiteral("ftp://user:pass@127.0.0.1:%1/pub/отчёт.txt").arg(peer.port())},
                                   {"LocalName", QStringLiteral("отчёт.txt")},
                                   {"LocalPath", into},
                                   {"optSave", 2}});
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(4));
    TestEnv::boxes().answerDialog(QStringLiteral("frmNewDoc"), {{"OKFlag", true}, {"FileName", QStringLiteral("итог: май")}, {"FileExtension", QStringLiteral("txt")}});
    QTest::keyClick(lv(1), Qt::Key_D, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/приём/отчёт.txt")), QByteArray("local"));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/приём/итог  май.txt")), QByteArray("remote report"));
    EXPECT_GT(ShellNames::nnFindPairInFolder(into, QStringLiteral("итог: май"), QStringLiteral("txt"), QStringLiteral("итог  май"),
                                             QStringLiteral("txt"), 0),
              0);
}
