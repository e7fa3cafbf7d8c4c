// Every command that puts a local folder into a panel showing an FTP site or the browser cache
// leaves that place first: the site's session ends (the server logs QUIT), and the panel's next
// double click opens a local folder, with nothing sent to the server. Driven through the main
// window's keys, menus, toolbar and the works editor, against pyftpdlib on loopback.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Internet/UrlCache.h"
#include "Platform/Internet/WinInet.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/ftp/tests/FtpPeers.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/webcache/CacheLists.h"
#include "Tovrel/works/frmWork.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Each command is run twice, once over the FTP site and once over the cache view, in the order
// enter, command, expectLeft on the same panel. SetUp lays out one loopback server, one project
// and one local folder, and every command in the table is arranged to end in that local folder, so
// a single check serves them all. That check reads two witnesses: the panel's state inside the
// window and the log the server writes. Source decides how enter gets in and whether a QUIT is
// awaited, as only the FTP case has a session.
enum class Source { Ftp, Cache };

QStringList rows(Forms::ListView *lv)
{
    QStringList out;
    for (Forms::ListItem *it : lv->ListItems())
        out << it->Text();
    return out;
}

// Members are public because the commands are lambdas taking a ShellLeaveSource &, and through
// that base reference protected members would be out of reach.
class ShellLeaveSource : public testing::Test {
public:
    void SetUp() override
    {
        // These come before anything is stored: the registry value and the cache entry set further
        // down go into the same stores.
        WinInet::resetForTests();
        Registry::reset();
        server = TestEnv::makeDir(QStringLiteral("srv"));
        TestEnv::writeFile(QStringLiteral("srv/pub/отчёт.txt"), "report");
        // Left empty, unlike the local папка, which holds один.txt. When один is listed after the
        // double click, the folder opened was the local one.
        TestEnv::makeDir(QStringLiteral("srv/pub/папка"));
        log = TestEnv::home() + QStringLiteral("/ftp.log");
        peer.logFile = log;
        ASSERT_TRUE(peer.startPyftpdlib(server));

        app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(app);
        cQuenta::instance().setAppPath(app);
        const QString projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        home = projects + QStringLiteral("\\Дом");
        TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
        // The local folder has a folder of the same name as the site's.
        local = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Приёмка")));
        TestEnv::writeFile(QStringLiteral("Приёмка/папка/один.txt"), "one");
        FtpWork::WorkProps props;
        props.user = peer.user;
        props.password = peer.password;
        props.passiveMode = true;
        // enter double-clicks сайт in panel 1 or panel 4, so the link lies both in the project
        // folder and in the Work folder. The address needs peer.port(), so the server is started
        // before this.
        for (const char *file : {"Проекты/Дом/сайт.url", "Приёмка/сайт.url"})
            ASSERT_TRUE(FtpWork::WriteFtpWorkProps(WinPath::fromNative(TestEnv::writeFile(QString::fromUtf8(file), "")),
                                                   QStringLiteral("ftp://127.0.0.1:%1/pub").arg(peer.port()), props));
        WorkEntry w;
        // This name is the last step of the menu path "Правая > Рабочие каталоги > Склад".
        w.Name = QStringLiteral("Склад");
        w.Paths = {local};
        w.Template = QStringLiteral("*.*");
        w.ShowSubFolders = true;
        Works::WorksAppend(home, {w});
        // Points the desktop at the local folder, so the two desktop commands end where expectLeft
        // looks for папка.
        Registry::setString(Registry::HKEY_CURRENT_USER,
                            QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                            QStringLiteral("Desktop"), local);
        // Its host, site.test, is the row by which enter recognises the cache view.
        ASSERT_TRUE(WinInet::StoreUrlCacheEntry(QStringLiteral("http://site.test/docs/a.htm"), QByteArray("<p>a</p>")));
        // The two Work keys differ: the first is the right panel's folder, the one under [View] is
        // the switch that shows it.
        ShellWindowFixture::writeIni(projects, home,
                                     QStringLiteral("Work=") + local +
                                         QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\nWork=1\r\n"));
        // Comes last, as the window starts on the settings, links and entries written above.
        form = ShellWindowFixture::start(app);
    }
    void TearDown() override
    {
        // The window goes first, while the server and the shared stores it works with still stand.
        form.reset();
        peer.stop();
        WebCache::CacheLists::shared().clear();
        QuentaSettings::setAppPath(QString());
        WinInet::resetForTests();
        Registry::reset();
    }

    QAbstractItemView *view(int n) const { return form->ListView1(n)->currentView(); }
    // Sets the form's own panel index as well as the Qt focus, so that both name panel n. Pending
    // events are run before returning, so the change is delivered before the next key or click.
    void focus(int n)
    {
        form->activateWindow();
        form->Ind_listview = n;
        view(n)->setFocus();
        QApplication::processEvents();
    }
    // text is the row as the panel shows it, without the extension: сайт for сайт.url.
    void activate(int n, const QString &text)
    {
        focus(n);
        UserInput::doubleClickRow(view(n), UserInput::rowWithText(view(n), text));
    }
    // Reads the whole file anew on each call, since the server keeps writing to it. A log that
    // can't be opened gives an empty array, so a wait simply polls again and a count is 0.
    QByteArray serverLog() const
    {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The panel shows the site (its .url activated) or the cache view (Ctrl+E over it).
    void enter(Source source, int n)
    {
        // A failed ASSERT only returns from enter itself. Callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE, or the command would run over a panel that never reached the
        // source.
        if (source == Source::Ftp) {
            activate(n, QStringLiteral("сайт"));
            ASSERT_TRUE(rows(form->ListView1(n)).contains(QStringLiteral("отчёт"))) << rows(form->ListView1(n)).join(u'|').toStdString();
            ASSERT_TRUE(form->panels().panel[n].ftpConnected);
        } else {
            focus(n);
            UserInput::key(Qt::Key_E, Qt::ControlModifier);
            ASSERT_TRUE(form->panels().panel[n].ieCache);
            ASSERT_TRUE(rows(form->ListView1(n)).contains(QStringLiteral("site.test"))) << rows(form->ListView1(n)).join(u'|').toStdString();
        }
    }
    // The source is left: the session has ended, and the panel lists the local folder, whose
    // folder opens locally on a double click.
    void expectLeft(Source source, int n)
    {
        // The log line can arrive after the window has already changed, so it is polled for.
        if (source == Source::Ftp)
            EXPECT_TRUE(UserInput::waitUntil([&] { return serverLog().contains("<- QUIT"); })) << serverLog().toStdString();
        const PanelState &ps = form->panels().panel[n];
        EXPECT_FALSE(ps.ftpConnected || ps.ftpShown || ps.ieCache);
        EXPECT_FALSE(form->windowTitle().contains(QStringLiteral("127.0.0.1"))) << form->windowTitle().toStdString();
        // Fatal, because the double click below needs this row. After FTP the name alone proves
        // little, as /pub has a папка too; opening it tells the two apart.
        ASSERT_TRUE(rows(form->ListView1(n)).contains(QStringLiteral("папка"))) << rows(form->ListView1(n)).join(u'|').toStdString();
        // Entering the site may have logged CWD lines already, so the count is compared with
        // itself, not with zero: 2 before must still be 2 after.
        const qsizetype cwdBefore = serverLog().count("<- CWD");
        activate(n, QStringLiteral("папка"));
        EXPECT_TRUE(rows(form->ListView1(n)).contains(QStringLiteral("один"))) << rows(form->ListView1(n)).join(u'|').toStdString();
        EXPECT_EQ(serverLog().count("<- CWD"), cwdBefore);
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
    }
    void chooseMenu(const QStringList &path) { ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), path), QString()); }
    // Call it before the command that opens the folder dialog, so the answer is waiting when
    // frmBrowse comes up.
    void answerBrowser(const QString &path)
    {
        TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true},
                                                                    {QStringLiteral("Path"), path},
                                                                    {QStringLiteral("CloseFold"), true},
                                                                    {QStringLiteral("File"), true}});
    }

    FtpPeer peer;
    QString server, log, app, home, local;
    std::unique_ptr<Form1> form;
};

// panel is both where the source is entered and where the local folder must appear; run has to
// prepare the answer to any dialog its command opens.
struct Command {
    const char *name;
    int panel;
    std::function<void(ShellLeaveSource &)> run;
};

class ShellLeaveSourceCommands : public ShellLeaveSource {
protected:
    void check(const Command &c)
    {
        for (Source source : {Source::Ftp, Source::Cache}) {
            // The assertions sit in shared helpers, so without this a failure wouldn't tell which
            // command and source it belongs to.
            SCOPED_TRACE(std::string(c.name) + (source == Source::Ftp ? " over an FTP site" : " over the cache view"));
            // gtest has already called SetUp once and calls TearDown once more at the end, so
            // tearing down first keeps the calls paired. Six commands over two sources make 12
            // rounds, and with gtest's own call 13 set-ups.
            TearDown();
            SetUp();
            ASSERT_NO_FATAL_FAILURE(enter(source, c.panel));
            c.run(*this);
            expectLeft(source, c.panel);
        }
    }
};

TEST_F(ShellLeaveSourceCommands, EachCommandThatShowsALocalFolderLeavesTheSiteOrTheCacheView)
{
    const Command commands[] = {
        {"Alt+F2", 4,
         [](ShellLeaveSource &t) {
             t.answerBrowser(t.local);
             t.focus(4);
             UserInput::key(Qt::Key_F2, Qt::AltModifier);
         }},
        {"Правая > Рабочий стол", 4, [](ShellLeaveSource &t) { t.chooseMenu({QStringLiteral("Правая"), QStringLiteral("Рабочий стол")}); }},
        {"Правая > Рабочие каталоги > Склад", 4,
         [](ShellLeaveSource &t) {
             t.chooseMenu({QStringLiteral("Правая"), QStringLiteral("Рабочие каталоги"), QStringLiteral("Склад")});
         }},
        {"the works editor's OK", 4,
         [](ShellLeaveSource &t) {
             // Must exist before the menu item is chosen, so that the callback is in place when
             // the editor opens. It presses OK with the list unchanged.
             const TestEnv::RealWindow editor(QStringLiteral("frmWork"), [](QWidget &w) {
                 auto *window = qobject_cast<frmWork *>(&w);
                 ASSERT_NE(window, nullptr);
                 UserInput::press(window->cmdOK);
             });
             t.chooseMenu({QStringLiteral("Правая"), QStringLiteral("Редактирование списка Рабочих каталогов")});
         }},
        {"Окно Просмотра > Открыть папку", 1,
         [](ShellLeaveSource &t) {
             t.answerBrowser(t.local);
             // The padding and the key name belong to the item's caption, so the path spells them
             // out.
             t.chooseMenu({QStringLiteral("Окно Просмотра"), QStringLiteral("Открыть папку                          Alt+F1")});
         }},
        {"Окно Просмотра > Показать Рабочий стол", 1,
         [](ShellLeaveSource &t) { t.chooseMenu({QStringLiteral("Окно Просмотра"), QStringLiteral("Показать Рабочий стол")}); }},
    };
    // A fatal failure inside check returns from check alone, so the remaining commands still get
    // their turn.
    for (const Command &c : commands)
        check(c);
}

// The toolbar's "Work" switches the right panel's folders off: its site's session ends and the
// window's caption no longer names the server.
TEST_F(ShellLeaveSource, TheWorkButtonClosesTheRightPanelsSite)
{
    ASSERT_NO_FATAL_FAILURE(enter(Source::Ftp, 4));
    // Shows that the caption did name the server, which gives its absence at the end a meaning.
    ASSERT_TRUE(form->windowTitle().contains(QStringLiteral("[ 127.0.0.1 ]"))) << form->windowTitle().toStdString();
    // The switch must be on beforehand, or the press would turn the folders on instead of off.
    ASSERT_TRUE(form->Menus(QStringLiteral("mnuViewWork"))->Checked());
    UserInput::press(form->Toolbar1()->Buttons().Item(QStringLiteral("Work"))->widget());
    EXPECT_TRUE(UserInput::waitUntil([&] { return serverLog().contains("<- QUIT"); })) << serverLog().toStdString();
    EXPECT_FALSE(form->Menus(QStringLiteral("mnuViewWork"))->Checked());
    // The checks are spelled out here because expectLeft needs a local list to open, and this
    // command hides the panel's folders.
    EXPECT_FALSE(form->panels().panel[4].ftpConnected || form->panels().panel[4].ftpShown);
    EXPECT_FALSE(form->windowTitle().contains(QStringLiteral("127.0.0.1"))) << form->windowTitle().toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

} // namespace
