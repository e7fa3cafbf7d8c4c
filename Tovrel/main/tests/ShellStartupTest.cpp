// What the shell's start-up installs over its main window: the packages' host on the view
// panel, the dialogs' link on the main window's variables, the mail client behind Alt+E and
// the web pages of the address book opened by the desktop.

#include "Glimra/MakeGlimra.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/web/WebOptions.h"
#include "Tovrel/web/frmWebBrowser.h"

#include "Lomdex/LomdexDb.h"
#include "Lomdex/ShellService.h"
#include "Perivo/windows/frmMailOptions.h"
#include "Quenta/QuentaHooks.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include <QImage>
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Process/Process.h"
#include "Quenta/QuentaSettings.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/dialogs/ShellLink.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/frmAbout.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/navigator/RelFolders.h"
#include "Tovrel/navigator/frmSelectPrj.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/services/ShellState.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/projects/PackageHost.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/PlanModel.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QPointer>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QDialog>
#include <QTimer>
#include <QWindow>
#include <QDir>
#include <QFileInfo>

namespace {

class ShellStartupTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        auto r = std::make_unique<Proc::RecordingRunner>();
        m_runner = r.get();
        m_previous = Proc::setRunner(std::move(r));
        form = std::make_unique<Form1>();
        form->setAppPath(m_app);
        ShellStartup::install(*form, &instance);
    }
    void TearDown() override
    {
        form.reset();
        Proc::setRunner(std::move(m_previous));
        QuentaSettings::setAppPath(QString());
    }
    QStringList calls() const
    {
        QStringList out;
        for (const Proc::StartRequest &r : m_runner->requests)
            out << (QStringList{QFileInfo(r.program).fileName()} + r.arguments).join(u'|');
        return out;
    }
    Forms::ListItem *row(const QString &text) const
    {
        Forms::ListView *lv = form->ListView1(1);
        for (int i = 1; i <= lv->ListItems().Count(); ++i)
            if (lv->ListItems().Item(i)->Text() == text)
                return lv->ListItems().Item(i);
        return nullptr;
    }
    QString m_app;
    ShellInstance instance;
    std::unique_ptr<Form1> form;
    Proc::RecordingRunner *m_runner = nullptr;
    std::unique_ptr<Proc::Runner> m_previous;
};

TEST_F(ShellStartupTest, ThePackagesHostKeepsTheViewPanelsPackageItems)
{
    Pkg::PackageHost &host = Pkg::packageHost();
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Сад")));
    form->state().DirPath = folder;
    EXPECT_TRUE(WinPath::samePath(host.viewFolder(), folder));
    EXPECT_FALSE(host.viewPanelBusy());
    form->state().Par_dir = QStringLiteral("Работа");
    EXPECT_TRUE(host.viewPanelBusy());
    EXPECT_FALSE(host.mainWindowLoaded());

    Forms::ListView *lv = form->ListView1(1);
    lv->ListItems().Clear();
    // A row of another kind with the same tag is passed over.
    Forms::ListItem *plan = lv->ListItems().Add(0, {}, QStringLiteral("План"), QStringLiteral("Plans"));
    plan->setTag(QStringLiteral("Package1.pkg"));
    host.showPackageItem(QStringLiteral("Package1.pkg"), QStringLiteral("Утро"), QStringLiteral("по будням"));
    Forms::ListItem *item = row(QStringLiteral("Утро"));
    ASSERT_TRUE(item);
    EXPECT_EQ(item->Icon(), QStringLiteral("Package"));
    EXPECT_EQ(item->SubItems(1), QStringLiteral(" Список Приложений для последовательного запуска"));
    EXPECT_EQ(item->ToolTipText(), QStringLiteral("по будням"));
    EXPECT_EQ(lv->SelectedItem(), item);
    // Saved again under a new title: the same row, retitled.
    host.showPackageItem(QStringLiteral("Package1.pkg"), QStringLiteral("Вечер"), QStringLiteral("всегда"));
    EXPECT_EQ(lv->ListItems().Count(), 2);
    ASSERT_TRUE(row(QStringLiteral("Вечер")));
    EXPECT_EQ(row(QStringLiteral("Вечер"))->ToolTipText(), QStringLiteral("всегда"));
    host.removePackageItem(QStringLiteral("Package1.pkg"));
    EXPECT_FALSE(row(QStringLiteral("Вечер")));
    EXPECT_TRUE(row(QStringLiteral("План")));
    host.removePackageItem(QStringLiteral("Package1.pkg"));  // none left: nothing happens
    EXPECT_EQ(lv->ListItems().Count(), 1);
}

TEST_F(ShellStartupTest, TheDialogsReadAndChangeTheMainWindowsVariables)
{
    Dialogs::ShellLink &link = Dialogs::shell();
    form->state().prj = QStringLiteral("C:\\Проекты");
    form->state().Path4 = QStringLiteral("C:\\Проекты\\Сад");
    form->Ind_listview = 4;
    Dialogs::ShellVars &v = link.vars();
    EXPECT_EQ(v.prj, QStringLiteral("C:\\Проекты"));
    EXPECT_EQ(v.Path4, QStringLiteral("C:\\Проекты\\Сад"));
    EXPECT_EQ(v.Ind_listview, 4);
    EXPECT_EQ(link.panel(1), form->ListView1(1));
    EXPECT_EQ(link.mainWindow(), form.get());
    // The filter buttons' pictures are the main window's.
    EXPECT_TRUE(link.ImageListFiltr());
    // A change goes back to the main window before it acts on it.
    v.WN4 = QStringLiteral("3");
    v.Ind_listview = 1;
    link.ListView1_KeyDown(1, 0, 0);
    EXPECT_EQ(form->state().WN4, QStringLiteral("3"));
    EXPECT_EQ(form->Ind_listview, 1);
}

TEST_F(ShellStartupTest, AltEStartsTheMailClientAndUnwiredShortcutsKeepTheirKey)
{
    QFile::setPermissions(TestEnv::writeFile(QStringLiteral("app/Email"), "#!/bin/sh\n"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    struct Row {
        int key, shift, keyAfter;
    };
    // Alt+C (the application cache), Alt+H (the history) and Ctrl+E (the browser's cache view)
    // have their commands by now.
    for (const Row r : {Row{69, 4, 0}, Row{72, 4, 0}, Row{67, 4, 0}, Row{69, 2, 0}}) {
        int key = r.key;
        form->Form_KeyDown(key, r.shift);
        EXPECT_EQ(key, r.keyAfter) << r.key << " " << r.shift;
    }
    EXPECT_EQ(calls(), QStringList{QStringLiteral("Email")});
}

TEST_F(ShellStartupTest, WebPagesOfTheAddressBookAndTheServiceOpenInTheShellsBrowser)
{
    // From the address book in this program (a site's name is a web address), and from the other
    // programs through the service; nothing listens on the port, so no page comes.
    Lomdex::SendWebPageToShell(QStringLiteral("http://127.0.0.1:9/сад"));
    Lomdex::SendWebPageToShell(QStringLiteral("127.0.0.1:9"));
    emit instance.navigateRequested(QStringLiteral("http://127.0.0.1:9/b"));
    QCoreApplication::processEvents();
    // Anything but a web or FTP address is refused: local files, programs, options.
    Lomdex::SendWebPageToShell(QStringLiteral("file:///etc/passwd"));
    for (const char *refused : {"--version", "file:///etc/passwd", "/etc/passwd", "C:\\Windows\\calc.exe",
                                "mailto:a@example.org", "javascript:alert(1)"})
        emit instance.navigateRequested(QString::fromUtf8(refused));
    QCoreApplication::processEvents();
    QStringList opened;
    for (Web::frmWebBrowser *w : Web::frmWebBrowser::windows())
        opened << w->requestedAddress();
    EXPECT_EQ(opened, (QStringList{QStringLiteral("http://127.0.0.1:9/сад"), QStringLiteral("http://127.0.0.1:9"),
                                   QStringLiteral("http://127.0.0.1:9/b")}));
    EXPECT_EQ(calls(), QStringList());
    qDeleteAll(Web::frmWebBrowser::windows());
    // The other programs reach this program's service where it listens.
    EXPECT_EQ(Lomdex::ShellService::socketName(), ShellInstance::serviceName());
}

// A request of the service while a modal window of the shell is open opens the browser modal
// over it, already loading the address; the request goes on once that window is closed.
TEST_F(ShellStartupTest, ARequestWhileAModalWindowIsOpenShowsTheBrowserModal)
{
    QDialog dialog;
    Qt::WindowModality modality = Qt::NonModal;
    QString asked;
    bool closedFirst = false;
    QTimer::singleShot(0, &dialog, [&] {
        QTimer::singleShot(300, [&] {
            const QList<Web::frmWebBrowser *> open = Web::frmWebBrowser::windows();
            if (open.isEmpty())
                return;
            modality = open.first()->windowModality();
            asked = open.first()->requestedAddress();
            closedFirst = true;
            open.first()->close();
        });
        emit instance.navigateRequested(QStringLiteral("http://127.0.0.1:9/modal"));
        EXPECT_TRUE(closedFirst);
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(asked, QStringLiteral("http://127.0.0.1:9/modal"));
    QCoreApplication::processEvents();
    qDeleteAll(Web::frmWebBrowser::windows());
}

// A "mailto:" link in the browser opens the suite's composer on a new HTML letter to the link's
// address, filed under the project of the view window's folder, its lists on that project.
TEST_F(ShellStartupTest, AMailLinkOpensTheComposerOnTheViewWindowsProject)
{
    TestEnv::writeFile(QStringLiteral("app/email"), "#!/bin/sh\n");
    const QString root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    const QString archive = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Архив/Сад")));
    ShellState &st = form->state();
    st.prj = root;
    QString garden = archive;
    st.ArcPrj = cQuenta::instance().Dir_parent(garden);
    st.DirPath = archive;
    st.DirRoot = st.ArcPrj;
    auto &boxes = TestEnv::boxes();
    boxes.answerDialog(QStringLiteral("NewLetter2"), {});
    form->panels().MenuCommands.value(QStringLiteral("mnuLeftWeb"))();
    ASSERT_EQ(Web::frmWebBrowser::windows().size(), 1);
    Web::frmWebBrowser *w = Web::frmWebBrowser::windows().at(0);
    w->Navigate(QStringLiteral("mailto:a@example.org?subject=%CF%F0%E8%E2%E5%F2"));
    ASSERT_TRUE(UserInput::waitUntil([&] { return boxes.pendingAnswers() == 0; }, 20000));
    const QVariantMap a = boxes.shown().back().arguments;
    EXPECT_EQ(boxes.shown().back().prompt, QStringLiteral("NewLetter2"));
    EXPECT_EQ(a.value(QStringLiteral("txtTO")).toString(), QStringLiteral("a@example.org"));
    EXPECT_EQ(a.value(QStringLiteral("dType")).toInt(), 1);
    EXPECT_EQ(a.value(QStringLiteral("prjFiltr")).toInt(), 2);
    EXPECT_TRUE(a.value(QStringLiteral("InsArcPrj")).toBool());
    EXPECT_TRUE(a.value(QStringLiteral("Project")).toString().endsWith(QStringLiteral("Сад")))
        << a.value(QStringLiteral("Project")).toString().toStdString();
    EXPECT_EQ(a.value(QStringLiteral("isModal")).toInt(), 0);
    qDeleteAll(Web::frmWebBrowser::windows());
    QFile::remove(WinPath::toNative(m_app) + QStringLiteral("/email"));
}

// The browser's mail button: the suite's client while [Mail] UseInternal is 1 and it is there,
// else the system's default mail client with its name, else none.
TEST_F(ShellStartupTest, TheBrowsersMailButtonTakesTheSuitesOrTheDefaultClient)
{
    Registry::setString(Registry::HKEY_CLASSES_ROOT, QStringLiteral("mailto\\shell\\open\\command"), QString(),
                        QStringLiteral("/usr/bin/почтальон --compose \"%1\""));
    Registry::setString(Registry::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Clients\\mail"), QString(),
                        QStringLiteral("Почтальон"));
    // The client's icon file: a green picture.
    QImage green(16, 16, QImage::Format_ARGB32);
    green.fill(Qt::green);
    const QString iconFile = TestEnv::makeDir(QStringLiteral("client")) + QStringLiteral("/client.png");
    ASSERT_TRUE(green.save(iconFile, "PNG"));
    Registry::setString(Registry::HKEY_CLASSES_ROOT, QStringLiteral("mailto\\DefaultIcon"), QString(),
                        WinPath::fromNative(iconFile) + QStringLiteral(",0"));
    struct Case {
        const char *useInternal;
        bool suite;
        const char *tip;
    } cases[] = {
        {"0", true, "Почтальон [Почтовый клиент по умолчанию]"},
        {"1", false, "Почтальон [Почтовый клиент по умолчанию]"},
        {"1", true, "Email [Почтовый клиент Товрель]"},
    };
    for (const Case &c : cases) {
        QuentaSettings::IniWrite(QStringLiteral("Mail"), QStringLiteral("UseInternal"), QLatin1String(c.useInternal));
        if (c.suite)
            TestEnv::writeFile(QStringLiteral("app/email"), "#!/bin/sh\n");
        else
            QFile::remove(WinPath::toNative(m_app) + QStringLiteral("/email"));
        form->panels().MenuCommands.value(QStringLiteral("mnuLeftWeb"))();
        ASSERT_EQ(Web::frmWebBrowser::windows().size(), 1);
        Forms::Button *mail = Web::frmWebBrowser::windows().at(0)->tbToolBar()->Buttons().Item(QStringLiteral("mail"));
        EXPECT_TRUE(mail->Visible()) << c.tip;
        EXPECT_EQ(mail->ToolTipText(), QString::fromUtf8(c.tip));
        // The default client's button shows its icon.
        const QImage shown = Web::frmWebBrowser::windows().at(0)->imlIcons()->Item(QStringLiteral("mail"))->Picture()
                                 .pixmap().toImage();
        EXPECT_EQ(!shown.isNull() && shown.pixelColor(8, 8) == QColor(Qt::green), QString::fromUtf8(c.tip).startsWith(QStringLiteral("Почтальон")))
            << c.tip;
        EXPECT_EQ(mail->Tag().toString().contains(QStringLiteral("почтальон")), QString::fromUtf8(c.tip).startsWith(QStringLiteral("Почтальон")))
            << mail->Tag().toString().toStdString();
        qDeleteAll(Web::frmWebBrowser::windows());
    }
    Registry::reset();
}

// A link of the about window opens a new window of the shell's own browser on its address and
// closes the about window.
TEST_F(ShellStartupTest, TheAboutWindowsLinkOpensANewBrowserWindow)
{
    ASSERT_TRUE(frmAbout::openAddress());
    QPointer<frmAbout> about = new frmAbout();
    about->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    auto *link = about->findChild<QLabel *>(QStringLiteral("Label2"));
    ASSERT_TRUE(link);
    const QString address = link->text();
    UserInput::click(link, link->rect().center());
    ASSERT_TRUE(UserInput::waitUntil([] { return Web::frmWebBrowser::windows().size() == 1; }));
    EXPECT_EQ(Web::frmWebBrowser::windows().at(0)->StartingAddress, address);
    EXPECT_TRUE(!about || !about->Loaded());
    EXPECT_TRUE(calls().isEmpty()) << calls().join(u' ').toStdString();
    qDeleteAll(Web::frmWebBrowser::windows());
    delete about.data();
}

TEST_F(ShellStartupTest, TheViewWindowsWebCommands)
{
    auto run = [this](const char *name) { form->panels().MenuCommands.value(QLatin1String(name))(); };
    // The web window by the browser setting: the shell's own (one window, brought up again), the
    // desktop's browser, another program.
    run("mnuLeftWeb");
    run("mnuLeftWeb");
    ASSERT_EQ(Web::frmWebBrowser::windows().size(), 1);
    Web::frmWebBrowser *first = Web::frmWebBrowser::windows().at(0);
    EXPECT_EQ(first->requestedAddress(), QString());
    EXPECT_TRUE(first->isMaximized());
    // With a second window (the browser's own New Window button) the first is brought up, as it
    // stands: still maximised.
    UserInput::press(first->tbToolBar()->Buttons().Item(QStringLiteral("NewWindow"))->widget());
    ASSERT_EQ(Web::frmWebBrowser::windows().size(), 2);
    run("mnuLeftWeb");
    EXPECT_EQ(Web::frmWebBrowser::windows().size(), 2);
    EXPECT_TRUE(UserInput::waitUntil([&] { return first->isActiveWindow(); }, 10000));
    EXPECT_TRUE(first->isMaximized());
    qDeleteAll(Web::frmWebBrowser::windows());
    form->state().webViewFlag = 2;
    const QString other = TestEnv::writeFile(QStringLiteral("other browser/run"), "#!/bin/sh\n");
    QFile::setPermissions(other, QFile::permissions(other) | QFileDevice::ExeOwner);
    form->state().extWebPath = other;
    m_runner->onPath << QStringLiteral("x-www-browser");
    run("mnuLeftWeb");
    form->state().webViewFlag = 1;
    run("mnuLeftWeb");
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("run"), QStringLiteral("x-www-browser")}));

    // Offline and back: the one setting, the "Size" panel and the toolbar's picture follow.
    auto size = [this] { return form->StatusBar1()->Panels().Item(QStringLiteral("Size"))->Text(); };
    auto picture = [this] { return form->Toolbar1()->Buttons().Item(QStringLiteral("Offline"))->Image(); };
    run("mnuHTMLOffline");
    EXPECT_TRUE(WebOptions::IsOffline());
    EXPECT_EQ(size(), QStringLiteral("OffLine"));
    EXPECT_EQ(picture(), QStringLiteral("Disconnect"));
    run("mnuHTMLOffline");
    EXPECT_FALSE(WebOptions::IsOffline());
    EXPECT_EQ(size(), QStringLiteral("OnLine"));
    EXPECT_EQ(picture(), QStringLiteral("Connect"));

    // The folder list, then the current project: the two buttons show which, work and template reset.
    auto pressed = [this](const char *key) { return form->Toolbar1()->Buttons().Item(QLatin1String(key))->Value(); };
    run("mnuLeftPath1");
    EXPECT_EQ(pressed("Path1Visible"), 1);
    EXPECT_EQ(pressed("HTML_PRJ"), 0);
    form->state().WN = QStringLiteral("2");
    form->state().Template = QStringLiteral("*.txt");
    form->state().Par_dir = form->state().Path1;
    run("mnuHTMLPrj");
    EXPECT_EQ(pressed("Path1Visible"), 0);
    EXPECT_EQ(pressed("HTML_PRJ"), 1);
    EXPECT_EQ(form->state().WN, QStringLiteral("-1"));
    EXPECT_EQ(form->state().Template, QStringLiteral("*.*"));
    EXPECT_TRUE(form->state().Par_dir.isEmpty());
}

// A package step runs through the shell: an address opens as the shell opens addresses, a
// program starts with its arguments as a list.
TEST_F(ShellStartupTest, PackageStepsStartThroughTheShell)
{
    Pkg::PackageHost &host = Pkg::packageHost();
    // The browser of the settings: the shell's own, then the desktop's (the address one argument).
    EXPECT_TRUE(host.runStep(QStringLiteral("http://127.0.0.1:9/пакет"), {}, {}, 1, {}));
    ASSERT_EQ(Web::frmWebBrowser::windows().size(), 1);
    EXPECT_EQ(Web::frmWebBrowser::windows().at(0)->requestedAddress(), QStringLiteral("http://127.0.0.1:9/пакет"));
    qDeleteAll(Web::frmWebBrowser::windows());
    form->state().webViewFlag = 1;
    EXPECT_TRUE(host.runStep(QStringLiteral("https://example.org/пакет"), {}, {}, 1, {}));
    const QString tool = TestEnv::writeFile(QStringLiteral("bin/tool"), "#!/bin/sh\n");
    QFile::setPermissions(tool, QFile::permissions(tool) | QFileDevice::ExeOwner);
    EXPECT_TRUE(host.runStep(tool, {QStringLiteral("a b"), QStringLiteral(";x")}, {}, 1, {}));
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("xdg-open|https://example.org/пакет"), QStringLiteral("tool|a b|;x")}));
    // An archive on a web server goes to the shell's download window, the address filled in, as
    // from the shell's own browser; the desktop's browser is not started.
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputURL"), {{QStringLiteral("URL"), QString()}});
    host.runStep(QStringLiteral("http://127.0.0.1:9/setup.zip"), {}, {}, 1, {});
    EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmInputURL")).value(QStringLiteral("URL")).toString().toStdString(),
              "http://127.0.0.1:9/setup.zip");
    EXPECT_EQ(calls().size(), 2) << calls().join(u' ').toStdString();
}

// "План Работы" asks the plan chooser first only when the folder holds another plan.
TEST_F(ShellStartupTest, ServicePlanOpensTheChooserForASecondPlan)
{
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проект")));
    PlanModel plan;
    PlanFile::write(folder + QStringLiteral("\\subprj.dat"), plan, QStringLiteral("Главный"));
    form->panels().state().DirPath = folder;
    const auto command = form->panels().MenuCommands.value(QStringLiteral("mnuSrvSubprj"));
    ASSERT_TRUE(command);
    command();
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    PlanFile::write(folder + QStringLiteral("\\subprj1.dat"), plan, QStringLiteral("Второй"));
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectPrj"), {{QStringLiteral("ok"), false}});
    command();
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].arguments.value(QStringLiteral("Action")).toInt(), 1);
    EXPECT_EQ(TestEnv::boxes().shown()[0].arguments.value(QStringLiteral("Path")).toString(), folder);
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmSprj"))
            w->close();
}

// The plan window (Ctrl+P) is a window of its own, without an owner: it comes up centred over
// the main window and goes with it.
TEST_F(ShellStartupTest, ThePlanWindowOpensCentredOverTheMainWindow)
{
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проект")));
    PlanModel plan;
    PlanFile::write(folder + QStringLiteral("\\subprj.dat"), plan, QStringLiteral("Главный"));
    form->show();
    form->setGeometry(70, 90, 700, 480);
    QApplication::processEvents();
    form->panels().state().DirPath = folder;
    form->panels().MenuCommands.value(QStringLiteral("mnuSrvSubprj"))();
    QWidget *planWindow = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmSprj") && w->isVisible())
            planWindow = w;
    ASSERT_NE(planWindow, nullptr);
    QApplication::processEvents();
    ASSERT_NE(planWindow->windowHandle(), nullptr);
    EXPECT_EQ(planWindow->windowHandle()->transientParent(), nullptr);
    const QPoint centre = planWindow->frameGeometry().center(), owner = form->frameGeometry().center();
    EXPECT_LE((centre - owner).manhattanLength(), 4) << centre.x() << ',' << centre.y() << " over " << owner.x() << ','
                                                     << owner.y();
    const QPointer<QWidget> alive(planWindow);
    form.reset();
    EXPECT_TRUE(alive.isNull());
}

// A navigator that renames or deletes folder "from" on disk and is then cancelled.
class ChangingNavigator : public TestEnv::DialogBoxes {
public:
    QString from, to, parent;
    int shown = 0;
    QVariantMap dialog(const QString &name, const QVariantMap &) override
    {
        if (name != QLatin1String("frmSelectPrj"))
            return {};
        ++shown;
        if (to.isEmpty())
            QDir(WinPath::toNative(from)).removeRecursively();
        else
            QDir().rename(WinPath::toNative(from), WinPath::toNative(to));
        return {{QStringLiteral("ok"), false},
                {QStringLiteral("touched"), QStringList{parent}},
                {QStringLiteral("movedFrom"), QStringList{from}},
                {QStringLiteral("movedTo"), QStringList{to}}};
    }
};

// What the navigator renamed or deleted while it was open: the view window follows the folder
// to its new name, or leaves a deleted one for the nearest folder left, and lists it again.
TEST_F(ShellStartupTest, TheViewWindowFollowsWhatTheNavigatorRenamedOrDeleted)
{
    struct Case {
        const char *start;   // the view window's folder, holding two plans
        const char *to;      // the folder A became ("" deleted)
        const char *shown;   // where the view window is afterwards
    };
    const Case cases[] = {{"Проекты\\А\\Внутри", "Проекты\\Б", "Проекты\\Б\\Внутри"},
                          {"Проекты\\А\\Внутри", "", "Проекты"},
                          {"Проекты", "Проекты\\Б", "Проекты"}};
    const QString base = WinPath::fromNative(TestEnv::home());
    // The main window loaded over a projects root, so its view window lists folders.
    TestEnv::makeDir(QStringLiteral("Проекты"));
    const QString ini = WinPath::toNative(ShellSettings::IniPath());
    QDir().mkpath(QFileInfo(ini).path());
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + base + QStringLiteral("\\Проекты\r\nRoot=") + base +
                             QStringLiteral("\\Проекты\r\n")));
    f.close();
    form->unloadWaitMs = 300;
    form->quickLaunchNoticeMs = 0;
    form->runLoad();
    for (const Case &c : cases) {
        TestEnv::makeDir(QStringLiteral("Проекты/А/Внутри"));
        const QString start = base + u'\\' + QString::fromUtf8(c.start);
        PlanModel plan;
        PlanFile::write(start + QStringLiteral("\\subprj.dat"), plan, QStringLiteral("Главный"));
        PlanFile::write(start + QStringLiteral("\\subprj1.dat"), plan, QStringLiteral("Второй"));
        form->setDir1Path(start);
        auto navigator = std::make_unique<ChangingNavigator>();
        ChangingNavigator *n = navigator.get();
        n->parent = base + QStringLiteral("\\Проекты");
        n->from = base + QStringLiteral("\\Проекты\\А");
        n->to = *c.to ? base + u'\\' + QString::fromUtf8(c.to) : QString();
        auto previous = Boxes::setProvider(std::move(navigator));
        form->panels().MenuCommands.value(QStringLiteral("mnuSrvSubprj"))();
        EXPECT_EQ(n->shown, 1);
        // The scripted navigator stays alive for the checks below.
        const auto ours = Boxes::setProvider(std::move(previous));
        EXPECT_EQ(form->state().DirPath.toStdString(), (base + u'\\' + QString::fromUtf8(c.shown)).toStdString()) << c.to;
        // The view window lists what is there now.
        EXPECT_EQ(row(QStringLiteral("А")), nullptr) << c.start;
        if (WinPath::samePath(form->state().DirPath, n->parent))
            EXPECT_EQ(row(QStringLiteral("Б")) != nullptr, *c.to != 0) << c.start;
        QDir(WinPath::toNative(n->parent)).removeRecursively();
    }
}

// "Новый" of the navigator's object task runs the main window's new-project chooser, and the
// navigator lists the main window's folder as it is afterwards (not the one it had when the
// navigator opened).
TEST_F(ShellStartupTest, TheNavigatorsNewItemRunsTheNewProjectChooser)
{
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Сад")));
    const QString other = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Дом")));
    TestEnv::makeDir(QStringLiteral("Проекты/Сад/Грядки"));
    form->setDir1Path(folder);
    frmSelectPrj w({WinPath::fromNative(TestEnv::home() + QStringLiteral("/Проекты")), {}, other, {}, m_app});
    w.navigator().action = Navigator::ChooseObject;
    w.navigator().Path = other;
    w.Form_Load();
    TestEnv::boxes().answerDialog(QStringLiteral("frmTypPrj"), {{QStringLiteral("kind"), -1}});
    w.cmdNew_Click();
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].prompt, QStringLiteral("frmTypPrj"));
    EXPECT_EQ(w.navigator().Path, folder);
    EXPECT_GT(w.navigator().find(QStringLiteral("CloseFold"), QStringLiteral("Грядки")), 0);
}

// "Родственный проект" in the running shell: a project chosen in the folder browser, both
// aliases confirmed in the relative's window, and both Relatives.dat written; Cancel in the
// window writes nothing.
TEST_F(ShellStartupTest, ANewRelativeLinksBothProjects)
{
    if (!BrowserBuiltIn())
        GTEST_SKIP() << "the folder browser is not configured";
    TestEnv::makeDir(QStringLiteral("Проекты/Сад"));
    TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
    const QString root = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Проекты"));
    form->state().prj = root;
    form->setDir1Path(root + QStringLiteral("\\Сад"));
    const auto command = form->panels().MenuCommands.value(QStringLiteral("mnuProjNewRelative"));
    ASSERT_TRUE(command);
    const RelFolders rel(root);
    for (bool ok : {false, true}) {
        TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"),
                                      {{QStringLiteral("OKFlag"), true}, {QStringLiteral("Path"), QStringLiteral("Проекты\\Дом")}});
        TestEnv::boxes().answerDialog(QStringLiteral("frmRelativeProp"), {{QStringLiteral("OKFlag"), ok},
                                                                         {QStringLiteral("txtName"), QStringLiteral("Дом")},
                                                                         {QStringLiteral("txtName2"), QStringLiteral("Огород")}});
        command();
        ASSERT_EQ(TestEnv::boxes().shown().size(), 2u);
        // The browser over the projects root, no start path.
        EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmBrowse")).value(QStringLiteral("Root")).toString(), root);
        EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmBrowse")).value(QStringLiteral("Path")).toString(), QString());
        const QVariantMap shown = TestEnv::shownDialog(QStringLiteral("frmRelativeProp"));
        EXPECT_EQ(shown.value(QStringLiteral("txtPath")).toString(), QStringLiteral("Дом"));
        EXPECT_EQ(shown.value(QStringLiteral("txtPath2")).toString(), QStringLiteral("Сад"));
        EXPECT_EQ(rel.Relatives_Read(root + QStringLiteral("\\Сад")).size(), ok ? 1 : 0);
        EXPECT_EQ(rel.Relatives_Read(root + QStringLiteral("\\Дом")),
                  ok ? (RelLinks{{QStringLiteral("Огород"), QStringLiteral("Сад")}}) : RelLinks{});
        TestEnv::boxes().clear();
    }
}

TEST_F(ShellStartupTest, TheSettingsWindowOpensTheMailSettings)
{
    ASSERT_TRUE(rootMoveHandlers().mailChangeOptions);
    // The mail library's named window, on the mail database of the program folder.
    TestEnv::boxes().answerDialog(QStringLiteral("frmMailOptions"), {});
    rootMoveHandlers().mailChangeOptions(m_app, 1);
    const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmMailOptions"));
    EXPECT_EQ(asked.value(QStringLiteral("TabIndex")).toInt(), 1);
    EXPECT_FALSE(asked.value(QStringLiteral("DatabaseName")).toString().isEmpty());
    // The window itself opens on that tab.
    const TestEnv::RealWindow options(QStringLiteral("frmMailOptions"), [](QWidget &) {});
    int tab = -1;
    QTimer::singleShot(0, [&tab] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *w = qobject_cast<Email::frmMailOptions *>(top); w && w->isVisible()) {
                tab = w->SSTab1->currentIndex();
                w->close();
            }
    });
    rootMoveHandlers().mailChangeOptions(m_app, 1);
    EXPECT_EQ(tab, 1);
}

} // namespace

namespace {

// A settings file with the projects root "Проекты" of the test's home and its project "Дом"
// as the current one; the program folder's path.
QString writeShellSettings()
{
    const QString app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
    QuentaSettings::setAppPath(app);
    const QString project = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Дом")));
    const QString ini = WinPath::toNative(ShellSettings::IniPath());
    QDir().mkpath(QFileInfo(ini).path());
    QFile f(ini);
    f.open(QIODevice::WriteOnly);
    f.write(CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + WinPath::fromNative(TestEnv::home() + QStringLiteral("/Проекты")) +
                             QStringLiteral("\r\nCurrentProject=") + project + QStringLiteral("\r\n")));
    return app;
}

// The main window as the program starts it, shown and active.
void startShell(Form1 &form, ShellInstance &instance, const QString &app)
{
    form.setAppPath(app);
    form.quickLaunchNoticeMs = 0;
    form.unloadWaitMs = 300;
    ShellStartup::install(form, &instance);
    form.runLoad();
    form.show();
    form.activateWindow();
    QApplication::processEvents();
}

// Ctrl+P in a folder whose first further plan-named file is no plan: the plan window comes up
// on the folder's default plan, without the chooser.
TEST(ShellPlanKey, AFurtherFileThatIsNoPlanShowsThePlanWindowWithoutTheChooser)
{
    const QString app = writeShellSettings();
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/subprj2.dat"), "not a plan");
    {
        ShellInstance instance;
        Form1 form(&instance);
        startShell(form, instance, app);
        ASSERT_TRUE(UserInput::waitUntil([&] { return QApplication::activeWindow() == &form; }));
        ASSERT_TRUE(form.state().DirPath.endsWith(QStringLiteral("\\Дом"))) << form.state().DirPath.toStdString();
        TestEnv::boxes().clear();
        UserInput::key(Qt::Key_P, Qt::ControlModifier);
        QWidget *planWindow = nullptr;
        EXPECT_TRUE(UserInput::waitUntil([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("frmSprj") && w->isVisible())
                    planWindow = w;
            return planWindow != nullptr;
        }));
        EXPECT_TRUE(TestEnv::boxes().shown().empty());
        Forms::Unload(&form);
    }
    QuentaSettings::setAppPath(QString());
}

// The stored offline state shown at start on the toolbar button and the item's check mark (the
// "Size" panel left alone), and the menu item that switches it, chosen with the mouse: the button,
// the mark and the "Size" panel follow at every switch.
TEST(ShellOffline, TheStoredStateShowsAtStartAndTheMenuItemSwitchesItEverywhere)
{
    const QString app = writeShellSettings();
    ASSERT_TRUE(cQuenta::instance().SetGlobalOffline());
    {
        ShellInstance instance;
        Form1 form(&instance);
        startShell(form, instance, app);
        Forms::Menu *item = form.Menus(QStringLiteral("mnuHTMLOffline"));
        const auto size = [&] { return form.StatusBar1()->Panels().Item(QStringLiteral("Size"))->Text(); };
        auto marked = [&](bool offline) {
            return item->Checked() == offline &&
                   form.Toolbar1()->Buttons().Item(QStringLiteral("Offline"))->Image() ==
                       (offline ? QStringLiteral("Disconnect") : QStringLiteral("Connect"));
        };
        auto shows = [&](bool offline) {
            return marked(offline) && size() == (offline ? QStringLiteral("OffLine") : QStringLiteral("OnLine"));
        };
        EXPECT_TRUE(UserInput::waitUntil([&] { return marked(true); }));
        EXPECT_NE(size(), QStringLiteral("OffLine"));
        const QStringList path{QStringLiteral("Окно Просмотра"), QStringLiteral("Автономный/Подключённый режим")};
        EXPECT_EQ(UserInput::chooseMenu(form.menuBar(), path), QString());
        EXPECT_FALSE(WebOptions::IsOffline());
        EXPECT_TRUE(shows(false));
        EXPECT_EQ(UserInput::chooseMenu(form.menuBar(), path), QString());
        EXPECT_TRUE(WebOptions::IsOffline());
        EXPECT_TRUE(shows(true));
        Forms::Unload(&form);
    }
    cQuenta::instance().SetGlobalOnline();
    QuentaSettings::setAppPath(QString());
}

// "Помощь" > "Основные понятия" with a browser that cannot be started: the help's error box,
// not silence.
TEST(ShellHelp, ATopicNoBrowserCanShowIsReported)
{
    const QString app = writeShellSettings();
    QuentaSettings::IniWrite(QStringLiteral("Web"), QStringLiteral("browser"), QStringLiteral("1"));
    TestEnv::writeFile(QStringLiteral("share/tovrel/help/Tovrel/index.htm"), "<html></html>");
    TestEnv::writeFile(QStringLiteral("share/tovrel/help/Tovrel/Intro_1.htm"), "<html></html>");
    auto r = std::make_unique<Proc::RecordingRunner>();
    r->failing = {QStringLiteral("xdg-open")};
    Proc::RecordingRunner *runner = r.get();
    auto previous = Proc::setRunner(std::move(r));
    {
        ShellInstance instance;
        Form1 form(&instance);
        startShell(form, instance, app);
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле Help "));
        EXPECT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Помощь"), QStringLiteral("Основные понятия")}), QString());
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        ASSERT_FALSE(runner->requests.empty());
        EXPECT_TRUE(runner->requests.back().arguments.join(u' ').contains(QStringLiteral("Intro_1.htm")));
        ASSERT_FALSE(TestEnv::boxes().shown().empty());
        EXPECT_EQ(TestEnv::boxes().shown().back().style & Boxes::vbCritical, Boxes::vbCritical);
        Forms::Unload(&form);
    }
    Proc::setRunner(std::move(previous));
    QuentaSettings::setAppPath(QString());
}

// Right after start Back steps from the current project to the projects root it was opened
// from, and Forward returns: both are in the view window's history.
TEST(ShellStartHistory, BackRightAfterStartStepsToTheProjectsRoot)
{
    const QString app = writeShellSettings();
    ShellInstance instance;
    Form1 form(&instance);
    startShell(form, instance, app);
    const QString project = form.state().DirPath;
    ASSERT_TRUE(project.endsWith(QStringLiteral("\\Дом"))) << project.toStdString();
    form.ListView1(1)->setFocus();
    UserInput::key(Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(WinPath::samePath(form.panels().Get_Path(1), WinPath::fromNative(TestEnv::home() + QStringLiteral("/Проекты"))))
        << form.panels().Get_Path(1).toStdString();
    UserInput::key(Qt::Key_Right, Qt::AltModifier);
    EXPECT_TRUE(WinPath::samePath(form.panels().Get_Path(1), project)) << form.panels().Get_Path(1).toStdString();
    Forms::Unload(&form);
    QuentaSettings::setAppPath(QString());
}

} // namespace

namespace {

// "Объёмная" chosen in the settings dialog: the toolbar's buttons stand raised at once, and the
// close keeps the new style in the settings file.
TEST(ShellToolbarStyle, TheStyleChosenInTheSettingsIsShownAndKeptByTheClose)
{
    const QString app = writeShellSettings();
    const QString ini = ShellSettings::IniPath();
    Profile::WritePrivateProfileString(QStringLiteral("View"), QStringLiteral("ToolbarStyle"), QStringLiteral("1"), ini);
    Profile::WritePrivateProfileString(QStringLiteral("View"), QStringLiteral("Auto_s"), QStringLiteral("1"), ini);
    auto raised = [](Form1 &form) {
        auto *button = form.Toolbar1()->findChild<QToolButton *>(QStringLiteral("New"));
        EXPECT_NE(button, nullptr);
        return button && !button->autoRaise();
    };
    {
        ShellInstance instance;
        Form1 form(&instance);
        startShell(form, instance, app);
        ASSERT_EQ(form.Toolbar1()->Style(), 1);
        EXPECT_EQ(form.Toolbar1()->BorderStyle(), 1);
        EXPECT_FALSE(raised(form));
        const TestEnv::RealWindow options(QStringLiteral("frmOptions"), [](QWidget &window) {
            auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("SSTab1"));
            ASSERT_NE(tabs, nullptr);
            UserInput::click(tabs, MakeGlimra::instance().drawnTabRect(tabs, 2).center());
            auto *threeD = window.findChild<QAbstractButton *>(QStringLiteral("tb3D"));
            ASSERT_NE(threeD, nullptr);
            UserInput::click(threeD, QPoint(8, threeD->height() / 2));
            UserInput::press(window.findChild<QAbstractButton *>(QStringLiteral("cmdOk")));
        });
        EXPECT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Сервис"), QStringLiteral("Настройка")}), QString());
        EXPECT_EQ(options.shown(), 1);
        EXPECT_EQ(form.Toolbar1()->Style(), 0);
        EXPECT_EQ(form.Toolbar1()->BorderStyle(), 0);
        EXPECT_TRUE(raised(form));
        EXPECT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Выход")}), QString());
        EXPECT_TRUE(UserInput::waitUntil([&] { return !form.isVisible(); }));
    }
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("View"), QStringLiteral("ToolbarStyle"), QString(), ini),
              QStringLiteral("0"));
    QuentaSettings::setAppPath(QString());
}

} // namespace

namespace {

// "Панель инструментов" and "Сервисная" switched off from the menu are kept by the close and
// restored by the next start: the toolbar and the side frame hidden, their items unmarked.
TEST(ShellViewSwitches, TheToolbarAndTheSideFrameSwitchedOffStayOffAfterARestart)
{
    const QString app = writeShellSettings();
    const QString ini = ShellSettings::IniPath();
    Profile::WritePrivateProfileString(QStringLiteral("View"), QStringLiteral("Auto_s"), QStringLiteral("1"), ini);
    Profile::WritePrivateProfileString(QStringLiteral("View"), QStringLiteral("Srv"), QStringLiteral("1"), ini);
    double viewLeft = 0, frameWidth = 0;
    {
        ShellInstance instance;
        Form1 form(&instance);
        startShell(form, instance, app);
        ASSERT_TRUE(form.Toolbar1()->isVisibleTo(&form));
        ASSERT_TRUE(form.Frame1()->isVisibleTo(&form));
        viewLeft = form.ListView1(1)->Left();
        frameWidth = form.Frame1()->Width();
        for (const QStringList &item : {QStringList{QStringLiteral("Вид"), QStringLiteral("Панель инструментов")},
                                        QStringList{QStringLiteral("Вид"), QStringLiteral("Панели"), QStringLiteral("Сервисная")}})
            EXPECT_EQ(UserInput::chooseMenu(form.menuBar(), item), QString());
        EXPECT_FALSE(form.Toolbar1()->isVisibleTo(&form));
        EXPECT_FALSE(form.Frame1()->isVisibleTo(&form));
        EXPECT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Выход")}), QString());
        EXPECT_TRUE(UserInput::waitUntil([&] { return !form.isVisible(); }));
    }
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("View"), QStringLiteral("Instr"), QString(), ini), QStringLiteral("0"));
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("View"), QStringLiteral("Srv"), QString(), ini), QStringLiteral("0"));
    {
        ShellInstance instance;
        Form1 form(&instance);
        startShell(form, instance, app);
        EXPECT_FALSE(form.Toolbar1()->isVisibleTo(&form));
        EXPECT_FALSE(form.Frame1()->isVisibleTo(&form));
        EXPECT_FALSE(form.Menus(QStringLiteral("mnuViewInstr"))->Checked());
        EXPECT_FALSE(form.Menus(QStringLiteral("mnuViewSrv"))->Checked());
        // The view window takes the side frame's room.
        EXPECT_DOUBLE_EQ(form.ListView1(1)->Left(), viewLeft - frameWidth);
    }
    QuentaSettings::setAppPath(QString());
}

} // namespace

namespace {

// The menu F2 shows (its place on the screen), or an empty rectangle when none opens.
QRect menuShownByF2()
{
    QRect shown;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (QWidget *popup = QApplication::activePopupWidget()) {
            shown = popup->geometry();
            popup->close();
        }
    });
    probe.start(20);
    UserInput::key(Qt::Key_F2);
    UserInput::waitUntil([&] { return !shown.isEmpty(); }, 1000);
    return shown;
}

// F2 shows the user commands over the active panel's list, and nothing over the cache view.
TEST(ShellUserMenuKey, F2ShowsTheUserCommandsOverTheListAndNotOverTheCacheView)
{
    const QString app = writeShellSettings();
    const QString ini = ShellSettings::IniPath();
    Profile::WritePrivateProfileString(QStringLiteral("UserCommand1"), QStringLiteral("Caption"), QStringLiteral("Блокнот"), ini);
    Profile::WritePrivateProfileString(QStringLiteral("UserCommand1"), QStringLiteral("Command"), QStringLiteral("/bin/true"), ini);
    {
        ShellInstance instance;
        Form1 form(&instance);
        startShell(form, instance, app);
        ASSERT_TRUE(UserInput::waitUntil([&] { return QApplication::activeWindow() == &form; }));
        Forms::ListView *lv = form.ListView1(1);
        QWidget *rows = lv->currentView()->viewport();
        UserInput::click(rows, QPoint(rows->width() - 4, rows->height() - 4));
        QCursor::setPos(form.mapToGlobal(QPoint(2, 2)));
        const QRect menu = menuShownByF2();
        ASSERT_FALSE(menu.isEmpty());
        EXPECT_EQ(menu.topLeft(), lv->mapToGlobal(lv->rect().center()));
        UserInput::key(Qt::Key_E, Qt::ControlModifier);
        ASSERT_TRUE(form.panels().panel[1].ieCache);
        EXPECT_TRUE(menuShownByF2().isEmpty());
        Forms::Unload(&form);
    }
    QuentaSettings::setAppPath(QString());
}

} // namespace
