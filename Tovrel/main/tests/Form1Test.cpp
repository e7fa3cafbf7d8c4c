// The main window built headless: load from a settings file, layout on resize, the clock,
// the folder change, the close with and without saving, the bounded wait for other windows,
// the side buttons, the second copy, and the least settings dialog driven through its controls.

#include "Platform/Core/ProgramEnd.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Timer.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/IconExtract.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/tests/FakeNetwork.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/services/ShellDatabases.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/frmAbout.h"
#include "Tovrel/main/frmOptions.h"
#include "Tovrel/main/frmSplash.h"
#include "Platform/Files/FileAttributes.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "Platform/Process/Process.h"
#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include <QApplication>
#include <QTimer>
#include <QMouseEvent>
#include <QPointer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

class Form1Test : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
    }
    void TearDown() override
    {
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    void writeIni(const QString &extra)
    {
        const QString native = WinPath::toNative(ShellSettings::IniPath());
        QDir().mkpath(QFileInfo(native).path());
        QFile f(native);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + m_projects + QStringLiteral("\r\n") + extra));
    }
    std::unique_ptr<Form1> load()
    {
        auto form = std::make_unique<Form1>();
        form->setAppPath(m_app);
        form->unloadWaitMs = 300;
        form->quickLaunchNoticeMs = 0;
        form->runLoad();
        form->show();
        QApplication::processEvents();
        form->setWidth(12000);
        form->setHeight(8000);
        QApplication::processEvents();
        form->Form_Resize();
        return form;
    }
    static QString key(const QString &section, const QString &k)
    {
        return Profile::GetPrivateProfileString(section, k, QStringLiteral("<none>"), ShellSettings::IniPath());
    }

    QString m_app;
    QString m_projects;
};

// Twips that stand for the same pixel.
constexpr double kPixel = 16;

TEST_F(Form1Test, LayoutFillsTheWindowWithTheRightFrameHidden)
{
    writeIni(QStringLiteral("[View]\r\nSrv=1\r\nApp=0\r\n"));
    auto form = load();
    Forms::ListView *view = form->ListView1(1);
    EXPECT_TRUE(form->Frame1()->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Frame2()->isVisibleTo(form.get()));
    EXPECT_NEAR(view->Left() + view->Width(), form->ScaleWidth(), kPixel);
    const double statusH = form->StatusBar1()->Height();
    EXPECT_NEAR(view->Top() + view->Height() + statusH, form->ScaleHeight(), kPixel);
    EXPECT_NEAR(form->StatusBar1()->Top() + statusH, form->ScaleHeight(), kPixel);
    // The cache column starts with the view window and is as high.
    EXPECT_NEAR(form->ListView1(3)->Top(), view->Top(), kPixel);
    EXPECT_NEAR(form->ListView1(3)->Height(), view->Height(), kPixel);
    // The lower side group keeps to the side frame's bottom; the copy buttons end at the view's edge.
    EXPECT_NEAR(form->Picture4()->Top() + form->Picture4()->Height(), form->Frame1()->Height(), kPixel);
    EXPECT_NEAR(form->button(QStringLiteral("cmdAddMainW"))->Left() + form->button(QStringLiteral("cmdAddMainW"))->Width(),
                view->Left() + view->Width(), kPixel);
    EXPECT_NEAR(form->button(QStringLiteral("cmdAddApp"))->Left() + form->button(QStringLiteral("cmdAddApp"))->Width(),
                view->Left(), kPixel);
    // The status text panel takes what the five others leave.
    double others = 0;
    for (int i = 2; i <= 6; ++i)
        others += form->StatusBar1()->Panels().Item(i)->Width();
    EXPECT_NEAR(form->StatusBar1()->Panels().Item(1)->Width(), form->Width() - others - 200, kPixel);
}

TEST_F(Form1Test, LayoutWithTheRightFrameAndWithoutTheSideFrame)
{
    writeIni(QStringLiteral("[View]\r\nSrv=0\r\nApp=1\r\n"));
    auto form = load();
    EXPECT_FALSE(form->Frame1()->isVisibleTo(form.get()));
    ASSERT_TRUE(form->Frame2()->isVisibleTo(form.get()));
    Forms::ListView *view = form->ListView1(1);
    EXPECT_NEAR(view->Left() + view->Width(), form->Frame2()->Left(), kPixel);
    EXPECT_NEAR(form->Frame2()->Left() + form->Frame2()->Width(), form->Width() - 150, kPixel);
    EXPECT_NEAR(form->ListView1(4)->Height(), form->ListView1(3)->Height(), kPixel);
    // A narrower window than the right frame's left edge leaves the frame's width alone.
    const double width = form->Frame2()->Width();
    form->setWidth(form->Frame2()->Left() + 100);
    QApplication::processEvents();
    form->Form_Resize();
    EXPECT_NEAR(form->Frame2()->Width(), width, kPixel);
}

TEST_F(Form1Test, RightPanelInWorkModeOfAnotherProjectOpensTheFolder)
{
    const QString web = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Web")));
    TestEnv::makeDir(QStringLiteral("Web/a/b"));
    writeIni(QStringLiteral("Par_dir4=C:\\elsewhere\r\nRoot4=") + web + QStringLiteral("\r\nWork=") + web +
             QStringLiteral("\\a\\b\r\nWorkCaption=Сайты\r\n[View]\r\nWork=1\r\nApp=1\r\nWorkNumber4=2\r\n[Web]\r\nWEBArchive=") + web +
             QStringLiteral("\r\n"));
    auto form = load();
    EXPECT_EQ(form->state().WN4, QStringLiteral("-1"));
    EXPECT_TRUE(form->Chk_work);
    EXPECT_EQ(form->Frame2()->Caption(), QStringLiteral("Сайты"));
    EXPECT_EQ(form->panels().panel[4].rootStatusText, QStringLiteral("WebArchive"));
    // A click into the right panel shows where it stands in the archive.
    UserInput::click(form->ListView1(4)->currentView()->viewport(), QPoint(5, 5));
    EXPECT_EQ(form->Ind_listview, 4);
    EXPECT_EQ(form->StatusBar1()->Panels().Item(QStringLiteral("Status"))->Text(), QStringLiteral("WebArchive\\a\\b"));
}

// The view window's saved folder on a network share: the share is connected, its password
// asked, before the folder is listed.
TEST_F(Form1Test, ASavedViewFolderOnANetworkShareIsConnectedBeforeItIsListed)
{
    QuentaTestSupport::NetworkScope net;
    TestEnv::writeFile(QStringLiteral("share/docs/отчёт.txt"), "x");
    TestEnv::boxes().answerDialog(QStringLiteral("frmLogin"), {{QStringLiteral("LoginSucceeded"), true},
                                                               {QStringLiteral("Password"), QStringLiteral("secret")}});
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\r\nPath1=\\\\SERVER\\docs\r\n"));
    auto form = load();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(net.fake->attempts, QStringList({QString(), QStringLiteral("secret")}));
    QStringList rows;
    for (Forms::ListItem *item : form->ListView1(1)->ListItems())
        rows << item->Text();
    EXPECT_FALSE(rows.filter(QStringLiteral("отчёт")).isEmpty()) << rows.join(u',').toStdString();
}

TEST_F(Form1Test, ARestoredWorkOfTheProjectIsListedWithItsOwnFilter)
{
    const QString project = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Дом")));
    const QString drawings = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Дом/Чертежи")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Чертежи/план.dwg"), "d");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Чертежи/заметка.txt"), "t");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/work.lst"),
                       CodePage::toAnsi(QStringLiteral("Чертежи,") + drawings + QStringLiteral(",*.dwg,0,False,False\r\n")));
    writeIni(QStringLiteral("CurrentProject=") + project + QStringLiteral("\r\nPar_dir4=") + project +
             QStringLiteral("\r\nRoot4=") + drawings + QStringLiteral("\r\nWork=") + drawings + QStringLiteral("\r\nTemplate4=*.*\r\nWorkCaption=Работа\r\n"
                                                          "[View]\r\nWork=1\r\nApp=0\r\nWorkNumber4=0\r\n"));
    auto form = load();
    QStringList rows;
    for (Forms::ListItem *item : form->ListView1(4)->ListItems())
        rows << item->Text();
    EXPECT_TRUE(rows.filter(QStringLiteral("план")).size() == 1) << rows.join(u',').toStdString();
    EXPECT_TRUE(rows.filter(QStringLiteral("заметка")).isEmpty()) << rows.join(u',').toStdString();
    EXPECT_EQ(form->Toolbar1()->Buttons().Item(QStringLiteral("Work"))->Value(), Forms::Button::tbrPressed);
    EXPECT_TRUE(form->Menus(QStringLiteral("mnuViewWork"))->Checked());
    EXPECT_EQ(form->panels().panel[4].statusText, QStringLiteral("Чертежи"));
    EXPECT_EQ(form->Frame2()->Caption(), QStringLiteral("Работа"));
}

TEST_F(Form1Test, TheRowsALargerWindowShowsGetTheirIconsAtOnce)
{
    const QString many = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Много")));
    for (int i = 0; i < 300; ++i)
        TestEnv::writeFile(QStringLiteral("Проекты/Много/f%1.txt").arg(i, 3, 10, QLatin1Char('0')), "x");
    writeIni(QStringLiteral("CurrentProject=") + many + QStringLiteral("\r\n[View]\r\nExtractAllIcon=1\r\n"));
    auto form = load();
    Forms::ListView *lv = form->ListView1(1);
    const int stop = form->panels().panel[1].iconStart;
    ASSERT_GT(stop, 2);
    ASSERT_LT(stop, lv->ListItems().Count());
    ASSERT_EQ(lv->ListItems().Item(stop)->DisplayedImage(), 0);
    form->resize(form->width(), form->height() * 2);
    QApplication::processEvents();
    EXPECT_NE(lv->ListItems().Item(stop)->DisplayedImage(), 0);
    EXPECT_GT(form->panels().panel[1].iconStart, stop);
}

TEST_F(Form1Test, LoadShowsTheProjectAndStartsTheClock)
{
    const QString sub = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Дом/Крыша")));
    writeIni(QStringLiteral("CurrentProject=") + sub + QStringLiteral("\r\n"));
    auto form = load();
    EXPECT_EQ(form->StatusBar1()->Panels().Item(QStringLiteral("Status"))->Text(), QStringLiteral("Дом\\Крыша"));
    EXPECT_TRUE(WinPath::samePath(form->state().DirRoot, m_projects));
    EXPECT_TRUE(form->Timer1()->Enabled());
    EXPECT_EQ(form->Timer1()->Interval(), 1000);
    for (const char *panel : {"Time", "WeekDay", "Data"})
        EXPECT_FALSE(form->StatusBar1()->Panels().Item(QString::fromLatin1(panel))->Text().isEmpty()) << panel;
    form->setDir1Root(m_projects);
    EXPECT_EQ(form->StatusBar1()->Panels().Item(QStringLiteral("Status"))->Text(), QStringLiteral("Проекты"));
    EXPECT_EQ(key(QStringLiteral("Path"), QStringLiteral("CurrentProject")), m_projects);
    EXPECT_EQ(form->fold_old, sub);
}

// Without a current project the start reopens the objects of no project, and the close keeps
// the current project empty, so that the next start reopens them again.
TEST_F(Form1Test, WithoutACurrentProjectTheStartReopensTheObjectsOfNoProject)
{
    writeIni(QStringLiteral("CurrentProject=\r\nPath1=\r\n[View]\r\nAuto_s=1\r\n"));
    for (int start = 1; start <= 2; ++start) {
        auto form = load();
        Forms::ListView *view = form->ListView1(1);
        ASSERT_GE(view->ListItems().Count(), 2) << start;
        EXPECT_EQ(view->ListItems().Item(1)->Text(), QStringLiteral(". ..")) << start;
        EXPECT_EQ(view->ListItems().Item(1)->SmallIcon(), QStringLiteral("PTree")) << start;
        EXPECT_EQ(form->StatusBar1()->Panels().Item(QStringLiteral("Status"))->Text(), QString()) << start;
        EXPECT_EQ(key(QStringLiteral("Path"), QStringLiteral("CurrentProject")), QString()) << start;
        EXPECT_TRUE(Forms::Unload(form.get()));
        EXPECT_EQ(key(QStringLiteral("Path"), QStringLiteral("CurrentProject")), QString()) << start;
        EXPECT_EQ(key(QStringLiteral("Path"), QStringLiteral("Path1")), QString()) << start;
    }
}

// At the projects root itself the start leaves "Status" with the folder relative to the root:
// nothing.
TEST_F(Form1Test, AtTheProjectsRootTheStartShowsNoStatusText)
{
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\r\n"));
    auto form = load();
    EXPECT_EQ(form->StatusBar1()->Panels().Item(QStringLiteral("Status"))->Text(), QString());
    EXPECT_EQ(form->panels().panel[1].statusText, QString());
}

// A step of the start that fails is reported in the load's box, and the steps after it still
// run: an application folder that cannot be made, and the exit drop-down built after it.
TEST_F(Form1Test, AFailingStepOfTheStartIsReportedAndTheNextStepsRun)
{
    const QString apps = m_projects + QStringLiteral("\\нет\\Приложения");
    writeIni(QStringLiteral("Applications=") + apps + QStringLiteral("\r\n"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле Form1.Form_load"));
    auto form = load();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    bool reported = false;
    for (const auto &b : TestEnv::boxes().shown())
        if (b.prompt.startsWith(QStringLiteral("Ошибка в модуле Form1.Form_load ")) && b.prompt.contains(QStringLiteral("76")))
            reported = true;
    EXPECT_TRUE(reported);
    EXPECT_GT(form->panels().exitMenu()->Count(), 0);
    EXPECT_EQ(form->Ind_listview, 1);
}

// The icon library's pictures replace the theme's in every list of the table while a visual
// style is active, and the side buttons draw their pictures themed; in the classic look no
// library picture is taken and the side buttons' picture boxes show.
TEST_F(Form1Test, TheIconLibraryAndTheSideButtonsFollowTheVisualStyle)
{
    writeIni({});
    QList<IconExtract::LibraryIcon> icons;
    for (int n = 0; n < 20; ++n) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(QColor(n * 10, 200, 40));
        icons.append(IconExtract::LibraryIcon{0, IconExtract::writeIco({image})});
    }
    TestEnv::writeFile(QStringLiteral("app/Tovrel.icl"), IconExtract::writeLibrary(icons));
    auto colourOf = [](Forms::ImageList *list, const char *key) {
        Forms::ListImage *img = list ? list->Item(QString::fromLatin1(key)) : nullptr;
        if (!img)
            return QColor();
        const QImage i = img->Picture().pixmap().toImage();
        return i.pixelColor(i.width() / 2, i.height() / 2);
    };
    for (const bool themed : {true, false}) {
        if (!themed)
            qputenv("TOVREL_VISUAL_STYLE", "classic");
        auto form = load();
        qunsetenv("TOVREL_VISUAL_STYLE");
        EXPECT_EQ(form->themed, themed);
        ShellPanels &p = form->panels();
        const std::tuple<Forms::ImageList *, const char *, int> pictures[] = {
            {p.LargeImages(1), "User", 0}, {p.LargeImages(4), "User", 0},    {p.SmallImages(1), "User", 0},
            {p.SmallImages(4), "User", 0}, {p.ImageList1(), "User", 0},      {p.ImageListFiltr(), "User", 0},
            {p.ImageList1(), "IE", 1},     {p.LargeImages(1), "Employee", 5}, {p.SmallImages(1), "Employee", 5},
            {p.LargeImages(1), "JobTitle", 8}, {p.SmallImages(1), "JobTitle", 8}, {p.ImageList1(), "Info", 7},
            {p.LargeImages(1), "Plans", 19}};
        for (const auto &[list, key, number] : pictures) {
            if (themed)
                EXPECT_EQ(colourOf(list, key), QColor(number * 10, 200, 40)) << key;
            else
                EXPECT_NE(colourOf(list, key), QColor(number * 10, 200, 40)) << key;
        }
        // The side buttons draw their pictures themselves only in the style; else their boxes show them.
        for (const char *box : {"piccmdPower", "piccmdReload", "piccmdUser", "piccmdSleep", "piccmdStart", "piccmdArch", "piccmdPrj"})
            EXPECT_EQ(form->Controls<Forms::PictureBox>(QString::fromLatin1(box))->isHidden(), themed) << box;
        // The panels' own lists keep their other pictures, and the filter strip shows the library's user.
        EXPECT_NE(colourOf(p.LargeImages(4), "Plans"), QColor(190, 200, 40));
        if (themed) {
            const QImage shown = form->Toolbar2()->Buttons().Item(QStringLiteral("User"))->widget()->grab().toImage();
            bool found = false;
            for (int x = 0; x < shown.width() && !found; ++x)
                for (int y = 0; y < shown.height() && !found; ++y)
                    found = shown.pixelColor(x, y) == QColor(0, 200, 40);
            EXPECT_TRUE(found);
        }
        Forms::Unload(form.get());
    }
}

// The first activation shows the stored offline state on the toolbar and the menu item; the
// status bar's "Size" gets it only when the state is switched.
TEST_F(Form1Test, TheFirstActivationShowsTheOfflineStateOutsideTheStatusBar)
{
    writeIni({});
    ASSERT_TRUE(cQuenta::instance().SetGlobalOffline());
    auto form = ShellWindowFixture::start(m_app);
    form->activateWindow();
    ASSERT_TRUE(UserInput::waitUntil([&] { return form->Menus(QStringLiteral("mnuHTMLOffline"))->Checked(); }));
    Forms::Button *offline = form->Toolbar1()->Buttons().Item(QStringLiteral("Offline"));
    EXPECT_EQ(offline->Image(), QStringLiteral("Disconnect"));
    EXPECT_EQ(form->ToolbarButtonValues[size_t(offline->Index())], offline->Value());
    // "Size" keeps what the start's listing left there (its last percentage).
    const QString size = form->StatusBar1()->Panels().Item(QStringLiteral("Size"))->Text();
    EXPECT_TRUE(size.isEmpty() || size.endsWith(QStringLiteral(" %"))) << size.toStdString();
    ASSERT_TRUE(cQuenta::instance().SetGlobalOnline());
}

TEST_F(Form1Test, CloseSavesTheLayoutOnlyWithAutoSave)
{
    writeIni(QStringLiteral("[View]\r\nAuto_s=1\r\n"));
    auto form = load();
    form->ListView1(1)->setView(Forms::ListView::lvwReport);
    form->ListView1(1)->ColumnHeaders().Item(2)->setWidth(2400);
    EXPECT_TRUE(Forms::Unload(form.get()));
    EXPECT_EQ(key(QStringLiteral("MainWindow"), QStringLiteral("View")), QStringLiteral("3"));
    EXPECT_EQ(key(QStringLiteral("MainWindow"), QStringLiteral("Width2")), QStringLiteral("2400"));
    EXPECT_EQ(key(QStringLiteral("QuickStWindow"), QStringLiteral("View")), QStringLiteral("2"));

    writeIni(QStringLiteral("[View]\r\nAuto_s=0\r\n"));
    auto second = load();
    second->ListView1(1)->setView(Forms::ListView::lvwReport);
    EXPECT_TRUE(Forms::Unload(second.get()));
    // The start's click on the view window wrote the view it opened with; the close adds nothing.
    EXPECT_EQ(key(QStringLiteral("MainWindow"), QStringLiteral("View")), QStringLiteral("2"));
}

TEST_F(Form1Test, CloseUnloadsOtherWindowsAndDoesNotWaitForeverForOneThatRefuses)
{
    writeIni(QStringLiteral("[View]\r\nAuto_s=1\r\n"));
    auto form = load();
    Forms::Form polite(QStringLiteral("frmPackage"));
    polite.runLoad();
    polite.show();
    Forms::Form stubborn(QStringLiteral("frmStubborn"));
    QObject::connect(&stubborn, &Forms::Form::QueryUnload, [](int &cancel, int) { cancel = 1; });
    stubborn.runLoad();
    stubborn.show();
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(Forms::Unload(form.get()));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_FALSE(polite.Loaded());
    EXPECT_TRUE(stubborn.Loaded());
    EXPECT_EQ(key(QStringLiteral("MainWindow"), QStringLiteral("View")), QStringLiteral("2"));
    stubborn.hide();
}

// A refused shut-down leaves a working shell: the message has no icon, and the later close
// runs in full again, so what changed meanwhile is saved.
TEST_F(Form1Test, ShutDownButtonAsksLogindWithThePowerSupplyTypeAndARefusalKeepsTheShellWhole)
{
    writeIni(QStringLiteral("[View]\r\nAuto_s=1\r\n[Service]\r\nATX=1\r\n"));
    auto form = load();
    QList<bool> requests;
    form->shutDown = [&](bool atx) {
        requests << atx;
        // Another program writes after the shell's save.
        QuentaSettings::IniWrite(QStringLiteral("MainWindow"), QStringLiteral("View"), QStringLiteral("9"));
        return 0;
    };
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Выключение компьютера не возможно"));
    form->Command1_Click();
    EXPECT_EQ(requests, QList<bool>{true});
    EXPECT_FALSE(form->pbFlag);
    EXPECT_TRUE(form->Loaded());
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].style, Boxes::vbOKOnly);
    // The later close saves again over what another program wrote meanwhile.
    EXPECT_TRUE(Forms::Unload(form.get()));
    EXPECT_NE(key(QStringLiteral("MainWindow"), QStringLiteral("View")), QStringLiteral("9"));
}

TEST_F(Form1Test, AcceptedRestartUnloadsTheWindow)
{
    writeIni(QString());
    auto form = load();
    int reboots = 0;
    form->reboot = [&] { return ++reboots; };
    form->Command4_Click();
    EXPECT_EQ(reboots, 1);
    EXPECT_FALSE(form->Loaded());
}

TEST_F(Form1Test, ASecondCopyLoadsNothingAndClosesOnActivation)
{
    ShellInstance first;
    ASSERT_TRUE(first.acquire());
    ShellInstance second;
    ASSERT_FALSE(second.acquire());
    Form1 form(&second);
    form.setAppPath(m_app);
    form.runLoad();
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(ShellSettings::IniPath())));
    form.show();
    form.Form_Activate();
    QApplication::processEvents();
    EXPECT_FALSE(form.Loaded());
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(ShellSettings::IniPath())));
}

TEST_F(Form1Test, SettingsDialogMakesAndWritesTheChosenRoots)
{
    writeIni(QString());
    frmOptions dialog;
    dialog.runLoad();
    EXPECT_EQ(dialog.txtProjects()->Text(), m_projects);
    const QString projects = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Новые/Проекты"));
    const QString archive = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Новые/Архив"));
    dialog.txtProjects()->setText(projects);
    dialog.txtArchive()->setText(QString());
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("архива"));
    dialog.cmdOK()->click();
    EXPECT_EQ(dialog.Result, -1);
    TestEnv::boxes().answerFile([&] {
        Boxes::FileDialogAnswer a;
        a.cancelled = false;
        a.fileName = archive;
        return a;
    }());
    dialog.cmdBrowseArchive()->click();
    EXPECT_EQ(dialog.txtArchive()->Text(), archive);
    dialog.cmdOK()->click();
    EXPECT_EQ(dialog.Result, 1);
    EXPECT_TRUE(QFileInfo(WinPath::toNative(projects)).isDir());
    EXPECT_TRUE(QFileInfo(WinPath::toNative(archive)).isDir());
    EXPECT_EQ(key(QStringLiteral("Path"), QStringLiteral("Projects")), projects);
    EXPECT_EQ(key(QStringLiteral("Path"), QStringLiteral("ArcProjects")), archive);
}

} // namespace

namespace {

TEST_F(Form1Test, FirstStartOnAFreshHomeAsksForTheRootsAndGoesOn)
{
    // No settings file: the dialog confirms roots that the user made exist.
    const QString projects = cQuenta::instance().PathAndSlash(cQuenta::instance().GetPrivatePath()) + QStringLiteral("Проекты");
    QDir().mkpath(WinPath::toNative(projects));
    TestEnv::boxes().answerDialog(QStringLiteral("frmOptions"), {{QStringLiteral("Result"), 1}});
    auto form = load();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(QFileInfo::exists(WinPath::toNative(ShellSettings::IniPath())));
    EXPECT_TRUE(WinPath::samePath(form->state().DirRoot, projects));
    EXPECT_EQ(key(QStringLiteral("View"), QStringLiteral("Num_prj")), QStringLiteral("5"));
    EXPECT_TRUE(Forms::Unload(form.get()));
    EXPECT_EQ(key(QStringLiteral("Path"), QStringLiteral("CurrentProject")), projects);
}

// The splash closed by a click on its frame before the new settings file is written: the
// notice of the new file comes in a box of its own.
TEST_F(Form1Test, TheNewFileNoticeComesInABoxOnceTheSplashIsClosed)
{
    const QString projects = cQuenta::instance().PathAndSlash(cQuenta::instance().GetPrivatePath()) + QStringLiteral("Проекты");
    QDir().mkpath(WinPath::toNative(projects));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Создаётся новый файл инициализации"));
    TestEnv::boxes().answerDialog(QStringLiteral("frmOptions"), {{QStringLiteral("Result"), 1}});
    bool clicked = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (clicked)
            return;
        QPointer<QWidget> frame;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *splash = qobject_cast<frmSplash *>(w); splash && splash->isVisible())
                frame = splash->findChild<QWidget *>(QStringLiteral("Frame1"));
        if (frame) {
            clicked = true;
            UserInput::click(frame, QPoint(20, 20));
        }
    });
    watch.start(0);
    auto form = load();
    watch.stop();
    ASSERT_TRUE(clicked);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(TestEnv::boxes().shown()[0].prompt, QStringLiteral("Создаётся новый файл инициализации"));
    EXPECT_EQ(TestEnv::boxes().shown()[0].style, Boxes::vbInformation);
}

// A fresh home has its Quick Launch folder: panel 2 lists it and no notice holds the start.
TEST_F(Form1Test, AFreshHomeListsItsQuickLaunchFolderWithoutTheNotice)
{
    writeIni({});
    const QString appData = Registry::readString(Registry::HKEY_CURRENT_USER,
                                                 QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                                                 QStringLiteral("AppData"));
    const QString quick = WinPath::toNative(appData + QStringLiteral("\\Microsoft\\Internet Explorer\\Quick Launch"));
    ASSERT_TRUE(QFileInfo(quick).isDir()) << quick.toStdString();
    QFile note(quick + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();
    Form1 form;
    form.setAppPath(m_app);
    form.quickLaunchNoticeMs = 60000;
    QElapsedTimer t;
    t.start();
    form.runLoad();
    EXPECT_LT(t.elapsed(), 30000);
    ASSERT_EQ(form.ListView1(2)->ListItems().Count(), 1);
    EXPECT_EQ(form.ListView1(2)->ListItems().Item(1)->Text(), QStringLiteral("notes"));
}

// Without the Quick Launch folder the notice stands on the splash and the start waits for its
// time; the splash is gone when the load ends.
TEST_F(Form1Test, TheQuickLaunchNoticeHoldsTheStartForItsTime)
{
    writeIni({});
    const QString appData = Registry::readString(Registry::HKEY_CURRENT_USER,
                                                 QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                                                 QStringLiteral("AppData"));
    ASSERT_TRUE(QDir(WinPath::toNative(appData + QStringLiteral("\\Microsoft"))).removeRecursively());
    auto splash = [] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *s = qobject_cast<frmSplash *>(w); s && s->isVisible())
                return s;
        return static_cast<frmSplash *>(nullptr);
    };
    Form1 form;
    form.setAppPath(m_app);
    form.quickLaunchNoticeMs = 1500;
    QString seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (frmSplash *s = splash(); s && seen.isEmpty() && s->Label2()->Caption().startsWith(QStringLiteral("В реестре")))
            seen = s->Label2()->Caption();
    });
    watch.start(50);
    QElapsedTimer t;
    t.start();
    form.runLoad();
    watch.stop();
    EXPECT_GE(t.elapsed(), form.quickLaunchNoticeMs);
    EXPECT_TRUE(seen.startsWith(QStringLiteral("В реестре отсутствуют сведения о Панели быстрого запуска"))) << seen.toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(splash());
    EXPECT_EQ(form.ListView1(2)->ListItems().Count(), 0);
}

// The splash shows the program's picture in a fixed border without a title; a click on its frame
// closes it, a click beside the frame does not.
TEST_F(Form1Test, AClickOnTheSplashFrameClosesTheSplash)
{
    QPointer<frmSplash> splash = new frmSplash();
    splash->Show(Forms::vbModeless);
    auto *image = splash->findChild<Forms::Image *>(QStringLiteral("Image1"));
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->Picture().pixmap().isNull());
    // A fixed border without a title or a control box.
    const Qt::WindowFlags flags = splash->windowFlags();
    EXPECT_FALSE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_FALSE(flags & (Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    auto click = [](QWidget *w, QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(w, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(w, &release);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    click(splash, QPoint(2, 2));
    ASSERT_TRUE(splash);
    EXPECT_TRUE(splash->isVisible());
    click(splash->findChild<QWidget *>(QStringLiteral("Frame1")), QPoint(40, 40));
    // Closed: unloaded and out of sight; whoever showed it deletes it.
    ASSERT_TRUE(splash);
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(splash->Loaded());
    delete splash;
}

// The main window opens maximised, whatever the full-screen setting, with a title and no
// control box.
TEST_F(Form1Test, TheMainWindowOpensMaximisedWithoutAControlBox)
{
    for (const char *setting : {"1", "0"}) {
        writeIni(QStringLiteral("[View]\r\nFullScreen=") + QLatin1String(setting) + QStringLiteral("\r\n"));
        Form1 form;
        form.setAppPath(m_app);
        form.quickLaunchNoticeMs = 0;
        form.runLoad();
        form.showMainWindow();
        QApplication::processEvents();
        EXPECT_TRUE(form.isVisible()) << setting;
        EXPECT_EQ(form.WindowState(), Forms::vbMaximized) << setting;
        const Qt::WindowFlags flags = form.windowFlags();
        EXPECT_TRUE(flags & Qt::WindowTitleHint) << setting;
        EXPECT_FALSE(flags & (Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowMaximizeButtonHint))
            << setting;
        form.hide();
    }
}

// A normal window is put back at the screen's top left corner by its next layout.
TEST_F(Form1Test, ANormalWindowIsMovedToTheTopLeftCornerAtItsLayout)
{
    writeIni(QStringLiteral("[View]\r\nFullScreen=0\r\n"));
    Form1 form;
    form.setAppPath(m_app);
    form.quickLaunchNoticeMs = 0;
    form.runLoad();
    form.showMainWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The window manager gives the window back its normal size.
    form.showNormal();
    QApplication::processEvents();
    ASSERT_EQ(form.WindowState(), Forms::vbNormal);
    form.move(120, 80);
    ASSERT_TRUE(UserInput::waitUntil([&] { return form.pos() == QPoint(120, 80); }));
    form.resize(form.width() - 40, form.height() - 30);
    EXPECT_TRUE(UserInput::waitUntil([&] { return form.pos() == QPoint(0, 0); })) << form.pos().x() << "," << form.pos().y();
    form.hide();
}

// The first start's settings dialog during which the program is asked to end: it ends as
// cancelled, as the window layer ends it.
class EndingDialog : public TestEnv::DialogBoxes {
public:
    int shown = 0;
    QVariantMap dialog(const QString &, const QVariantMap &) override
    {
        // Bounded: a start-up that asks again is a fault, not a hang.
        if (++shown == 1)
            ProgramEnd::request(ProgramEnd::Reason::Signal);
        return {{QStringLiteral("Result"), shown < 3 ? -1 : 1}};
    }
};

TEST_F(Form1Test, AnEndAskedDuringTheFirstStartSettingsDialogStopsTheLoadAndSavesNothing)
{
    auto provider = std::make_unique<EndingDialog>();
    EndingDialog *dialog = provider.get();
    auto previous = Boxes::setProvider(std::move(provider));
    Form1 form;
    form.setAppPath(m_app);
    form.quickLaunchNoticeMs = 0;
    form.runLoad();
    EXPECT_EQ(dialog->shown, 1);
    const QByteArray written = TestEnv::readFile(WinPath::toNative(ShellSettings::IniPath()));
    EXPECT_FALSE(written.isEmpty());
    EXPECT_FALSE(form.Timer1()->Enabled());
    EXPECT_TRUE(Forms::Unload(&form));
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(ShellSettings::IniPath())), written);
    Boxes::setProvider(std::move(previous));
    ProgramEnd::reset();
}

} // namespace

namespace {

// A settings dialog that moves the projects root, as the user would on OK.
class MovingRootDialog : public TestEnv::DialogBoxes {
public:
    QString newRoot;
    int shown = 0;
    QVariantMap dialog(const QString &name, const QVariantMap &) override
    {
        ++shown;
        if (name != QLatin1String("frmOptions"))
            return {};
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), newRoot);
        return {{QStringLiteral("Result"), 1}};
    }
};

TEST_F(Form1Test, ANewProjectsRootInTheDialogReRootsTheViewWindowAtTheSameFolder)
{
    const QString sub = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Дом")));
    writeIni(QStringLiteral("CurrentProject=") + sub + QStringLiteral("\r\n"));
    auto form = load();
    ASSERT_TRUE(WinPath::samePath(form->state().DirPath, sub));
    const QString moved = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Новые/Проекты/Дом")));
    auto dialog = std::make_unique<MovingRootDialog>();
    const QString newRoot = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Новые/Проекты"));
    dialog->newRoot = newRoot;
    MovingRootDialog *d = dialog.get();
    auto previous = Boxes::setProvider(std::move(dialog));
    form->AppProp(0);
    EXPECT_EQ(d->shown, 1);
    Boxes::setProvider(std::move(previous));
    EXPECT_TRUE(WinPath::samePath(form->state().prj, newRoot));
    EXPECT_TRUE(WinPath::samePath(form->state().DirRoot, newRoot));
    EXPECT_TRUE(WinPath::samePath(form->state().DirPath, moved));
    EXPECT_EQ(form->StatusBar1()->Panels().Item(QStringLiteral("Status"))->Text(), QStringLiteral("Дом"));
    EXPECT_EQ(form->MousePointer(), 0);
}

// A settings dialog that moves the application list, as the user would on OK.
class MovingApplicationsDialog : public TestEnv::DialogBoxes {
public:
    QString folder;
    QVariantMap dialog(const QString &name, const QVariantMap &) override
    {
        if (name != QLatin1String("frmOptions"))
            return {};
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Applications"), folder);
        return {{QStringLiteral("Result"), 1}};
    }
};

TEST_F(Form1Test, ANewApplicationFolderInTheDialogIsListedInTheRightPanel)
{
    // The application list in its default place, the settings folder.
    const QString settings = QFileInfo(WinPath::toNative(ShellSettings::IniPath())).path();
    QDir().mkpath(settings + QStringLiteral("/Applications"));
    QFile old(settings + QStringLiteral("/Applications/старая.desktop"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();
    writeIni(QStringLiteral("[View]\r\nApp=1\r\n"));
    auto form = load();
    auto rows = [&] {
        QStringList out;
        for (Forms::ListItem *item : form->ListView1(4)->ListItems())
            out << item->Text();
        return out;
    };
    ASSERT_TRUE(rows().contains(QStringLiteral("старая"))) << rows().join(u',').toStdString();
    const QString moved = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Другие программы")));
    TestEnv::writeFile(QStringLiteral("Другие программы/новая.desktop"), "[Desktop Entry]\n");
    auto dialog = std::make_unique<MovingApplicationsDialog>();
    dialog->folder = moved;
    auto previous = Boxes::setProvider(std::move(dialog));
    form->AppProp(0);
    Boxes::setProvider(std::move(previous));
    EXPECT_TRUE(WinPath::samePath(form->state().Path4, moved));
    EXPECT_TRUE(rows().contains(QStringLiteral("новая"))) << rows().join(u',').toStdString();
    EXPECT_FALSE(rows().contains(QStringLiteral("старая")));
}

// OK in the settings with no current project refreshes the view window as "Обновить" does: the
// address book's lock file is hidden again.
TEST_F(Form1Test, OkInTheSettingsWithoutACurrentProjectRefreshesTheViewWindow)
{
    writeIni(QStringLiteral("CurrentProject=\r\nPath1=\r\n"));
    auto form = ShellWindowFixture::start(m_app);
    const QString lock = m_projects + QStringLiteral("\\Addressbook.ldb");
    TestEnv::writeFile(QStringLiteral("Проекты/Addressbook.ldb"), "lock");
    ASSERT_FALSE(Files::GetAttr(lock) & Files::vbHidden);
    TestEnv::boxes().answerDialog(QStringLiteral("frmOptions"), {{QStringLiteral("Result"), 1}});
    EXPECT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Сервис"), QStringLiteral("Настройка")}), QString());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(form->Ind_listview, 1);
    EXPECT_TRUE(Files::GetAttr(lock) & Files::vbHidden);
}

TEST_F(Form1Test, CancelInTheDialogChangesNothing)
{
    writeIni(QString());
    auto form = load();
    const QString before = form->state().DirPath;
    TestEnv::boxes().answerDialog(QStringLiteral("frmOptions"), {{QStringLiteral("Result"), -1}});
    form->AppProp(0);
    EXPECT_EQ(form->state().DirPath, before);
    EXPECT_EQ(form->MousePointer(), 0);
}

} // namespace

namespace {

TEST_F(Form1Test, ShortcutsOfTheMainWindow)
{
    writeIni(QString());
    auto form = load();
    QStringList ran;
    form->mnuSrvHistory_Click = [&] { ran << QStringLiteral("history"); };
    form->mnuLeftIECache_Click = [&] { ran << QStringLiteral("left cache"); };
    form->mnuRightIECache_Click = [&] { ran << QStringLiteral("right cache"); };
    form->popupUserMenu = [&] { ran << QStringLiteral("user menu"); };
    struct Row { int key; int shift; int panel; int keyAfter; };
    for (const Row &r : {Row{72, 4, 1, 0}, Row{72, 5, 1, 72}, Row{69, 2, 4, 0}, Row{69, 2, 1, 0}, Row{69, 6, 1, 69},
                         Row{113, 0, 1, 113}}) {
        int key = r.key;
        form->Ind_listview = r.panel;
        form->Form_KeyDown(key, r.shift);
        EXPECT_EQ(key, r.keyAfter) << r.key << " " << r.shift;
    }
    // F2 without user commands does nothing.
    EXPECT_EQ(ran, (QStringList{QStringLiteral("history"), QStringLiteral("right cache"), QStringLiteral("left cache")}));
    form->state().UserCommandList.append({QStringLiteral("Блокнот"), QStringLiteral("np")});
    int f2 = 113;
    form->Form_KeyDown(f2, 0);
    EXPECT_EQ(f2, 113);
    EXPECT_EQ(ran.last(), QStringLiteral("user menu"));
}

TEST_F(Form1Test, ComponentListOfTheAboutWindow)
{
    const QString text = ComponentVersions(m_app);
    const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], QStringLiteral("tovrel.exe\t: v.0.0.0.0"));
    // The system's own libraries are registered and carry the program's version.
    EXPECT_EQ(lines[2], QStringLiteral("perivo.dll\t: v.") + QStringLiteral(TOVREL_VERSION_TEXT) + QStringLiteral(".0"));
    EXPECT_EQ(lines[7], QStringLiteral("tamsil.ocx\t: v.0.0.0.0"));
    EXPECT_EQ(lines[8], QStringLiteral("vcard.dll\t\t: v.0.0.0.0"));
}

// Enter and Esc close the about window, as its OK button does.
TEST_F(Form1Test, EnterAndEscCloseTheAboutWindow)
{
    for (const Qt::Key pressed : {Qt::Key_Return, Qt::Key_Escape}) {
        frmAbout about;
        about.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        about.activateWindow();
        ASSERT_TRUE(UserInput::waitUntil([&] { return QApplication::activeWindow() == &about; }));
        UserInput::key(pressed);
        EXPECT_TRUE(UserInput::waitUntil([&] { return !about.isVisible(); })) << int(pressed);
        EXPECT_FALSE(about.Loaded()) << int(pressed);
    }
}

TEST_F(Form1Test, TheAboutWindowIsAFixedDialogNamingThisSystemAndItsButtonOpensTheSystemMonitor)
{
    auto recording = std::make_unique<Proc::RecordingRunner>();
    Proc::RecordingRunner *runner = recording.get();
    auto saved = Proc::setRunner(std::move(recording));
    runner->onPath << QStringLiteral("gnome-system-monitor");
    {
        frmAbout about;
        about.Show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
        QStringList texts;
        for (const QLabel *l : about.findChildren<QLabel *>())
            texts << l->text();
        for (const QAbstractButton *b : about.findChildren<QAbstractButton *>())
            texts << b->text();
        const QString all = texts.join(u'|');
        EXPECT_TRUE(all.contains(QStringLiteral("Linux"))) << all.toStdString();
        EXPECT_FALSE(all.contains(QLatin1String("Windows 98")));
        // A fixed dialog with its picture and the two separators.
        const Qt::WindowFlags flags = about.windowFlags();
        EXPECT_FALSE(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
        auto *picture = about.findChild<Forms::Image *>(QStringLiteral("picIcon"));
        ASSERT_TRUE(picture);
        EXPECT_FALSE(picture->Picture().pixmap().isNull());
        for (const char *line : {"Line1", "Line2"}) {
            auto *separator = about.findChild<QFrame *>(QLatin1String(line));
            ASSERT_TRUE(separator) << line;
            EXPECT_EQ(separator->frameShape(), QFrame::HLine) << line;
            EXPECT_TRUE(separator->isVisible()) << line;
        }
        auto *recl = about.findChild<QLabel *>(QStringLiteral("lblRecl"));
        ASSERT_TRUE(recl);
        EXPECT_EQ(recl->parentWidget()->objectName(), QStringLiteral("Frame1"));
        auto *sysInfo = about.findChild<QPushButton *>(QStringLiteral("cmdSysInfo"));
        ASSERT_TRUE(sysInfo);
        EXPECT_EQ(sysInfo->text(), QStringLiteral("&System Info..."));
        UserInput::press(sysInfo);
        ASSERT_EQ(runner->requests.size(), 1u);
        EXPECT_TRUE(runner->requests.front().program.endsWith(QStringLiteral("gnome-system-monitor")));
        // Without a system monitor the user is told so.
        runner->failing << QStringLiteral("gnome-system-monitor");
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("System Information Is Unavailable At This Time"));
        UserInput::press(sysInfo);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    }
    Proc::setRunner(std::move(saved));
}

} // namespace

namespace {

TEST_F(Form1Test, StartUpChecksBothDatabasesInTheProjectsRoot)
{
    if (!ShellDatabases::HasMailLibrary() || !ShellDatabases::HasAddressBookLibrary())
        GTEST_SKIP() << "the database libraries are not configured";
    writeIni(QString());
    auto form = load();
    const QString root = TestEnv::home() + QStringLiteral("/Проекты/");
    QStringList files = QDir(root).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(files.contains(QStringLiteral("Email.mdb"), Qt::CaseInsensitive)) << files.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(files.contains(QStringLiteral("AddressBook.mdb"), Qt::CaseInsensitive)) << files.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

} // namespace

namespace {

TEST_F(Form1Test, AHiddenSideFrameGivesItsWidthToTheViewWindow)
{
    writeIni(QStringLiteral("[View]\r\nSrv=1\r\nApp=1\r\n"));
    auto shown = load();
    const double left = shown->ListView1(1)->Left();
    const double cacheLeft = shown->ListView1(3)->Left();
    const double labelLeft = shown->Label4()->Left();
    const double frameWidth = shown->Frame1()->Width();
    writeIni(QStringLiteral("[View]\r\nSrv=0\r\nApp=1\r\nInstr=0\r\n"));
    auto hidden = load();
    EXPECT_NEAR(hidden->ListView1(1)->Left(), left - frameWidth, kPixel);
    EXPECT_NEAR(hidden->ListView1(3)->Left(), cacheLeft - frameWidth, kPixel);
    EXPECT_NEAR(hidden->Label4()->Left(), labelLeft - frameWidth, kPixel);
    // Without the toolbar the controls below it move up by its height.
    EXPECT_FALSE(hidden->Toolbar1()->isVisibleTo(hidden.get()));
    EXPECT_NEAR(hidden->ListView1(1)->Top(), shown->ListView1(1)->Top() - shown->Toolbar1()->Height(), kPixel);
}

} // namespace
