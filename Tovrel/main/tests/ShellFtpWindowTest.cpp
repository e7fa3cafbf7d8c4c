// FTP in the running main window, driven by its keys: an FTP work of the current project opens
// in the view window; F5 takes a folder of files down into the right panel's folder and a local
// folder back up; Shift+F6 renames and F8 deletes on the server; the work's properties and the
// site saved as a work go through the window frmFTPprop.

#include "Glimra/MakeGlimra.h"
#include "NewNameTable/DlgFO.h"
#include "Platform/Forms/Toolbar.h"
#include "Tovrel/panels/FileNameInput.h"
#include "Tovrel/panels/Works.h"
#include "Quenta/IconExtract.h"
#include "Platform/Settings/Registry.h"
#include <QImage>
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Internet/UrlCache.h"
#include "Platform/Internet/WinInet.h"
#include "Platform/Forms/DataObject.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/ftp/FtpPanels.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/ftp/FtpWorkProps.h"
#include "Tovrel/ftp/frmFTPprop.h"
#include "Tovrel/ftp/frmProgress.h"
#include "Tovrel/ftp/tests/FtpPeers.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/main/panels/ShellHistory.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "Tovrel/webcache/CacheLists.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"
#include "Tovrel/ftp/FtpPanelSource.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QProgressBar>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

QStringList rows(Forms::ListView *lv)
{
    QStringList out;
    for (Forms::ListItem *it : lv->ListItems())
        out << it->Text();
    return out;
}

// Selects the rows as a user does with Ctrl+click: the last one is the current row.
void select(Forms::ListView *lv, const QStringList &texts)
{
    Forms::ListItem *last = nullptr;
    for (Forms::ListItem *it : lv->ListItems()) {
        it->setSelected(texts.contains(it->Text()));
        if (it->Selected())
            last = it;
    }
    ASSERT_TRUE(last) << texts.join(u' ').toStdString();
    lv->setSelectedItem(last);
    for (Forms::ListItem *it : lv->ListItems())
        it->setSelected(texts.contains(it->Text()));
}

QString urlOf(const QString &native)
{
    return Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), QString(), 2048,
                                            WinPath::fromNative(native));
}

class ShellFtpWindow : public testing::Test {
protected:
    // "Обновить" from the panel's context menu, opened with the right button on its first row.
    static void refresh(Forms::ListView *view)
    {
        QAbstractItemView *v = view->currentView();
        const QModelIndex first = v->model()->index(0, 0, v->rootIndex());
        const QString why = UserInput::chooseInPopupOpenedBy(
            [v, first] { UserInput::clickRow(v, first, Qt::NoModifier, Qt::RightButton); }, {QStringLiteral("Обновить")});
        ASSERT_EQ(why.toStdString(), std::string());
    }
    void SetUp() override
    {
        WinInet::resetForTests();
        server = TestEnv::makeDir(QStringLiteral("srv"));
        TestEnv::writeFile(QStringLiteral("srv/pub/отчёт.txt"), "report");
        TestEnv::writeFile(QStringLiteral("srv/pub/docs/a.txt"), "aaa");
        TestEnv::writeFile(QStringLiteral("srv/pub/docs/sub/b.txt"), "bbb");
        ASSERT_TRUE(peer.startPyftpdlibLogged(server, TestEnv::home() + QStringLiteral("/ftp-commands.log")));

        const QString app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(app);
        cQuenta::instance().setAppPath(app);
        const QString projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        home = TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
        local = TestEnv::makeDir(QStringLiteral("Приёмка"));
        TestEnv::writeFile(QStringLiteral("Приёмка/папка/один.txt"), "one");
        TestEnv::writeFile(QStringLiteral("Приёмка/папка/вложенная/два.txt"), "two");
        work = TestEnv::writeFile(QStringLiteral("Проекты/Дом/сайт.url"), "");
        FtpWork::WorkProps props;
        props.user = peer.user;
        props.password = peer.password;
        props.passiveMode = true;
        ASSERT_TRUE(FtpWork::WriteFtpWorkProps(WinPath::fromNative(work), QStringLiteral("ftp://127.0.0.1:%1/pub").arg(peer.port()),
                                               props));
        ShellWindowFixture::writeIni(projects, projects + QStringLiteral("\\Дом"),
                                     QStringLiteral("Work=") + WinPath::fromNative(local) +
                                         QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\nWork=1\r\n"));
        form = ShellWindowFixture::start(app);
    }
    void TearDown() override
    {
        form.reset();
        QuentaSettings::setAppPath(QString());
        WinInet::resetForTests();
    }
    void key(int n, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        form->Ind_listview = n;
        form->ListView1(n)->setFocus();
        QTest::keyClick(static_cast<QWidget *>(form->ListView1(n)->currentView()), k, m);
        QApplication::processEvents();
    }

    FtpPeer peer;
    QString server, home, local, work;
    std::unique_ptr<Form1> form;
};

} // namespace

TEST_F(ShellFtpWindow, WorkOpensCopiesFoldersBothWaysRenamesAndDeletes)
{
    Forms::ListView *view = form->ListView1(1);
    Forms::ListView *right = form->ListView1(4);
    ASSERT_TRUE(rows(view).contains(QStringLiteral("сайт"))) << rows(view).join(u'|').toStdString();
    ASSERT_TRUE(rows(right).contains(QStringLiteral("папка"))) << rows(right).join(u'|').toStdString();
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_EQ(rows(view), (QStringList{".", "..", "docs", "отчёт"})) << rows(view).join(u'|').toStdString();

    // Down: a folder of files and a file, several rows selected.
    select(view, {QStringLiteral("docs"), QStringLiteral("отчёт")});
    key(1, Qt::Key_F5);
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/docs/a.txt")), QByteArray("aaa"));
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/docs/sub/b.txt")), QByteArray("bbb"));
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/отчёт.txt")), QByteArray("report"));
    EXPECT_TRUE(rows(right).contains(QStringLiteral("docs"))) << rows(right).join(u'|').toStdString();

    // Up: a local folder into the site, whose listing takes the focus.
    select(right, {QStringLiteral("папка")});
    key(4, Qt::Key_F5);
    EXPECT_TRUE(view->isAncestorOf(form->focusWidget()));
    EXPECT_EQ(TestEnv::readFile(server + QStringLiteral("/pub/папка/один.txt")), QByteArray("one"));
    EXPECT_EQ(TestEnv::readFile(server + QStringLiteral("/pub/папка/вложенная/два.txt")), QByteArray("two"));
    EXPECT_TRUE(rows(view).contains(QStringLiteral("папка"))) << rows(view).join(u'|').toStdString();

    // A folder made on the server (Shift+F7, also the menu's shortcut for a composite project).
    TestEnv::boxes().answerInput(QStringLiteral("новая"), QStringLiteral("Имя папки:"));
    key(1, Qt::Key_F7, Qt::ShiftModifier);
    EXPECT_TRUE(QFileInfo(server + QStringLiteral("/pub/новая")).isDir());
    EXPECT_TRUE(rows(view).contains(QStringLiteral("новая")));

    // Rename on the server (Shift+F6, also the menu's shortcut for a project's rename).
    select(view, {QStringLiteral("отчёт")});
    TestEnv::boxes().answerInput(QStringLiteral("итог.txt"), QStringLiteral("новое имя"));
    key(1, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(QFileInfo::exists(server + QStringLiteral("/pub/итог.txt")));
    EXPECT_FALSE(QFileInfo::exists(server + QStringLiteral("/pub/отчёт.txt")));
    EXPECT_TRUE(rows(view).contains(QStringLiteral("итог")));

    // Delete on the server: the folder with its contents, after the question.
    select(view, {QStringLiteral("папка")});
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("вместе со всем содержимым"));
    key(1, Qt::Key_F8);
    EXPECT_FALSE(QFileInfo::exists(server + QStringLiteral("/pub/папка")));
    EXPECT_FALSE(rows(view).contains(QStringLiteral("папка")));

    // The site saved as a work of the project, through its window, over a work of that name
    // with no question: its keys are written over, its icon stays.
    ASSERT_TRUE(Profile::WritePrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("IconFile"),
                                                   QStringLiteral("site.ico"), WinPath::fromNative(home) + QStringLiteral("\\копия.url")));
    TestEnv::boxes().answerInput(QStringLiteral("копия"), QStringLiteral("Введите имя проекта"));
    FtpWorkProps::Form ok = FtpWorkProps::Form::design();
    ok.server = QStringLiteral("127.0.0.1");
    ok.port = QString::number(peer.port());
    ok.folder = QStringLiteral("pub");
    ok.okFlag = true;
    TestEnv::boxes().answerDialog(FtpWorkProps::kDialog, FtpWorkProps::toArguments(ok));
    form->Ind_listview = 1;
    QWidget *keep = form->Toolbar1()->Buttons().Item(QStringLiteral("AddCurDirToWorkLst"))->widget();
    ASSERT_TRUE(keep && keep->isVisible());
    UserInput::press(keep);
    EXPECT_EQ(urlOf(home + QStringLiteral("/копия.url")), QStringLiteral("ftp://127.0.0.1:%1/pub").arg(peer.port()));
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("IconFile"), QString(),
                                               WinPath::fromNative(home) + QStringLiteral("\\копия.url")),
              QStringLiteral("site.ico"));
    const QVariantMap filled = TestEnv::boxes().shown().back().arguments;
    EXPECT_EQ(filled.value(QStringLiteral("paths")).toStringList(), QStringList{WinPath::fromNative(local) + u'\\'});
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

// The FTP work's window: "+" of its local folders asks the shell's folder browser, and its
// buttons read "OK" and "Cancel".
TEST_F(ShellFtpWindow, ThePlusOfTheLocalFoldersAsksTheShellsFolderBrowser)
{
    const QString chosen = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Выбранная")));
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true}, {QStringLiteral("Path"), chosen}});
    QStringList folders;
    QString cancel;
    TestEnv::RealWindow real(FtpWorkProps::kDialog, [&](QWidget &window) {
        auto &d = static_cast<frmFTPprop &>(window);
        cancel = d.cmdCancel->text();
        d.SSTab1->setCurrentIndex(1);
        UserInput::press(d.cmdAdd);
        for (int i = 0; i < d.LvwPath->count(); ++i)
            folders << d.LvwPath->item(i)->text();
        UserInput::press(d.cmdCancel);
    });
    QAbstractItemView *rows = form->ListView1(1)->currentView();
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy(
                  [&] { UserInput::clickRow(rows, UserInput::rowWithText(rows, QStringLiteral("сайт")), {}, Qt::RightButton); },
                  {QStringLiteral("Свойства")}),
              QString());
    ASSERT_EQ(real.shown(), 1);
    EXPECT_EQ(cancel, QStringLiteral("Cancel"));
    EXPECT_TRUE(folders.contains(chosen)) << folders.join(u'|').toStdString();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

// The transfer's progress window of a themed shell has its two bars drawn in the themed look.
TEST_F(ShellFtpWindow, TheProgressWindowsBarsAreThemed)
{
    frmProgress window(form.get());
    MakeGlimra &g = MakeGlimra::instance();
    EXPECT_EQ(g.kindOf(window.ProgressBar1), QStringLiteral("Progress"));
    EXPECT_EQ(g.kindOf(window.ProgressBar2), QStringLiteral("Progress"));
}

// The properties of an FTP work's row: the window filled from its file, the edit written back.
TEST_F(ShellFtpWindow, PropertiesOfAnFtpWorkRow)
{
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    form->Ind_listview = 1;
    FtpWorkProps::Form edited = FtpWorkProps::readWork(WinPath::fromNative(work), QStringLiteral("сайт"));
    edited.folder = QStringLiteral("pub/docs");
    edited.okFlag = true;
    TestEnv::boxes().answerDialog(FtpWorkProps::kDialog, FtpWorkProps::toArguments(edited));
    form->panels().mnuPopProp_Click();
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    const QVariantMap filled = TestEnv::boxes().shown().back().arguments;
    EXPECT_EQ(filled.value(QStringLiteral("name")).toString(), QStringLiteral("сайт"));
    EXPECT_EQ(filled.value(QStringLiteral("folder")).toString(), QStringLiteral("/pub"));
    EXPECT_EQ(filled.value(QStringLiteral("login")).toString(), peer.user);
    EXPECT_EQ(urlOf(work), QStringLiteral("ftp://127.0.0.1:%1/pub/docs").arg(peer.port()));

    // A name no file may carry: the file keeps its name and the panel shows the typed one, also
    // when it lists the folder again.
    select(view, {QStringLiteral("сайт")});
    edited.name = QStringLiteral("сайт: зеркало");
    TestEnv::boxes().answerDialog(FtpWorkProps::kDialog, FtpWorkProps::toArguments(edited));
    form->panels().mnuPopProp_Click();
    EXPECT_TRUE(QFileInfo::exists(work));
    ShellPanels &panels = form->panels();
    panels.Navigate(panels.Get_Path(1), panels.Get_Template(1), 1, 0, QString(), std::nullopt);
    EXPECT_TRUE(rows(form->ListView1(1)).contains(QStringLiteral("сайт: зеркало")));
    EXPECT_FALSE(rows(form->ListView1(1)).contains(QStringLiteral("сайт")));
}

namespace {

QStringList folders(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}

} // namespace

// The work's window from the properties command: Ctrl+V in the folder list takes the folders of
// a clipboard file list, Ctrl+C and the copy button put the selected folders there, Ctrl+Shift+C
// does nothing, the flags' pictures follow them in the themed look; OK writes the pasted folders
// into the work.
TEST_F(ShellFtpWindow, TheWorksWindowCopiesAndPastesLocalFolders)
{
    const QString a = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Зеркало/первая")));
    const QString b = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Зеркало/вторая")));
    const QString file = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("Зеркало/файл.txt"), "x"));
    const QString gone = a + QStringLiteral("\\нет");
    Forms::FileClipboard::SetFiles({a, file, gone, b});

    QStringList pasted, afterShiftC, afterCtrlC, afterButton, pastedAgain;
    QStringList pictures, themed;
    bool focusBack = false;
    TestEnv::RealWindow real(FtpWorkProps::kDialog, [&](QWidget &window) {
        auto &d = static_cast<frmFTPprop &>(window);
        d.SSTab1->setCurrentIndex(1);
        QListWidget *list = d.LvwPath;
        list->setFocus();
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        pasted = folders(list);
        list->selectAll();
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        afterShiftC = Forms::FileClipboard::GetFiles();
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        afterCtrlC = Forms::FileClipboard::GetFiles();
        list->clearSelection();
        list->item(1)->setSelected(true);
        d.cmdCopy->setFocus();
        d.cmdCopy->click();
        afterButton = Forms::FileClipboard::GetFiles();
        focusBack = d.focusWidget() == list;
        d.cmdPaste->click();
        pastedAgain = folders(list);
        for (QPushButton *button : {d.cmdSys, d.cmdCopy, d.cmdPaste})
            pictures << button->toolTip() + (button->icon().isNull() ? QStringLiteral(" без рисунка") : QString());
        pictures << d.Picture4->property("pictureKey").toString();
        // The main window is themed: so are the buttons, the flags (their pictures drawn by
        // themselves, the boxes hidden) and the tabs.
        MakeGlimra &g = MakeGlimra::instance();
        themed << g.kindOf(d.cmdCopy) << g.kindOf(d.chkTransp) << g.kindOf(d.chkPassive) << g.kindOf(d.SSTab1)
               << (d.Picture4->isHidden() ? QStringLiteral("hidden") : QStringLiteral("shown"));
        d.chkTransp->click();
        pictures << d.Picture4->property("pictureKey").toString() + (d.chkTransp->isChecked() ? "+" : "-");
        d.chkChild->click();
        pictures << d.Picture2->property("pictureKey").toString();
        d.cmdOK->click();
    });
    QAbstractItemView *rows = form->ListView1(1)->currentView();
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy(
                  [&] { UserInput::clickRow(rows, UserInput::rowWithText(rows, QStringLiteral("сайт")), {}, Qt::RightButton); },
                  {QStringLiteral("Свойства")}),
              QString());
    ASSERT_EQ(real.shown(), 1);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();

    EXPECT_EQ(pasted, (QStringList{a, b}));  // the file and the missing folder are passed over
    EXPECT_EQ(afterShiftC, (QStringList{a, file, gone, b}));
    EXPECT_EQ(afterCtrlC, (QStringList{a, b}));
    EXPECT_EQ(afterButton, QStringList{b});
    EXPECT_TRUE(focusBack);
    EXPECT_EQ(pastedAgain, (QStringList{a, b, b}));  // a folder already listed comes again
    EXPECT_EQ(pictures, (QStringList{QStringLiteral("Свойства папки"), QStringLiteral("Копировать в буфер Ctrl+C"),
                                     QStringLiteral("Вставить в буфер Ctrrl+V"), QStringLiteral("MyDoc"),
                                     QStringLiteral("TransparentFolder+"), QStringLiteral("NoFolders")}));
    EXPECT_EQ(themed, (QStringList{"Button", "Button", "Button", "SStab", "hidden"}));
    const QString line = Profile::GetPrivateProfileString(QStringLiteral("Tovrel"), QStringLiteral("LocalPath"), QString(), 4096,
                                                          WinPath::fromNative(work));
    EXPECT_TRUE(line.contains(a + u'*' + b + u'*' + b)) << line.toStdString();
}

// Ctrl+E over a panel that shows the site: the panel leaves the site for the cache, so a
// double-click on a cache folder opens it there and nothing goes to the server.
TEST_F(ShellFtpWindow, TheCacheViewOverTheSiteLeavesIt)
{
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(QStringLiteral("http://site.test/docs/a.htm"), QByteArray("<p>a</p>")));
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_TRUE(form->panels().panel[1].ftpConnected);
    form->activateWindow();
    view->currentView()->setFocus();
    UserInput::key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(form->panels().panel[1].ieCache);
    EXPECT_FALSE(form->panels().panel[1].ftpConnected);
    QAbstractItemView *v = view->currentView();
    UserInput::doubleClickRow(v, UserInput::rowWithText(v, QStringLiteral("site.test")));
    EXPECT_EQ(rows(view), (QStringList{".", "..", "docs"})) << rows(view).join(u'|').toStdString();
    EXPECT_TRUE(TestEnv::boxes().shown().empty()) << TestEnv::boxes().shown().front().prompt.toStdString();
    WebCache::CacheLists::shared().clear();
}

// Back in the view window's history from an FTP site ends the site's session, as every
// command that shows something else in the panel does.
TEST_F(ShellFtpWindow, HistoryBackFromASiteEndsItsSession)
{
    Forms::ListView *view = form->ListView1(1);
    TestEnv::makeDir(QStringLiteral("Проекты/Дом/под"));
    refresh(view);
    // A step into a folder and back up, so the history has a step to go back to.
    select(view, {QStringLiteral("под")});
    key(1, Qt::Key_Return);
    select(view, {QStringLiteral("..")});
    key(1, Qt::Key_Return);
    ASSERT_TRUE(form->panels().history().CanGoBack(1));
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_EQ(rows(view), (QStringList{".", "..", "docs", "отчёт"})) << rows(view).join(u'|').toStdString();
    ASSERT_NE(FtpPanelSource::of(form->panels()).state(1).hOpen, 0u);
    form->panels().history().GoBack(1);
    EXPECT_EQ(FtpPanelSource::of(form->panels()).state(1).hOpen, 0u);
    EXPECT_FALSE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
    EXPECT_FALSE(rows(view).contains(QStringLiteral("отчёт"))) << rows(view).join(u'|').toStdString();
}

// "Обновить" on an FTP panel connects the site anew and lists its folder again.
TEST_F(ShellFtpWindow, RefreshListsTheSiteAgain)
{
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_EQ(rows(view), (QStringList{".", "..", "docs", "отчёт"})) << rows(view).join(u'|').toStdString();
    TestEnv::writeFile(QStringLiteral("srv/pub/новый.txt"), "new");
    refresh(view);
    EXPECT_EQ(rows(view), (QStringList{".", "..", "docs", "новый", "отчёт"})) << rows(view).join(u'|').toStdString();
    EXPECT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
}

// Shift+F6 to a name the local disk would clean: the server's file is renamed, and nothing
// local is written or renamed.
TEST_F(ShellFtpWindow, RenameOnTheServerTouchesNothingLocal)
{
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    const QStringList homeBefore = QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QStringList localBefore = QDir(local).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    select(view, {QStringLiteral("отчёт")});
    TestEnv::boxes().answerInput(QStringLiteral(" ** "), QStringLiteral("новое имя"));
    key(1, Qt::Key_F6, Qt::ShiftModifier);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(server + QStringLiteral("/pub/отчёт.txt")));
    EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), homeBefore);
    EXPECT_EQ(QDir(local).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), localBefore);
    EXPECT_TRUE(QFileInfo::exists(server + QStringLiteral("/pub/**")));
}

namespace {

Forms::ListItem *rowOf(Forms::ListView *lv, const QString &text)
{
    for (Forms::ListItem *it : lv->ListItems())
        if (it->Text() == text)
            return it;
    return nullptr;
}

QStringList selectedRows(Forms::ListView *lv)
{
    QStringList out;
    for (Forms::ListItem *it : lv->ListItems())
        if (it->Selected())
            out << it->Text();
    return out;
}

// The arguments of the last window of that name the box layer showed.
QVariantMap lastDialog(const QString &name)
{
    const auto &shown = TestEnv::boxes().shown();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (it->kind == Boxes::ScriptedBoxes::Kind::Dialog && it->prompt == name)
            return it->arguments;
    return {};
}

// The commands of the server's log that begin with one of the verbs, in order.
QStringList commandsOf(const FtpPeer &peer, const QStringList &verbs)
{
    QStringList out;
    for (const QString &c : peer.commands())
        if (verbs.contains(c.section(u' ', 0, 0)))
            out << c;
    return out;
}

} // namespace

// F5 onto a local file of the same name that holds something else: the question offers no
// "Докачать" (appending the remote file's tail would make a file that is neither), "Заменить"
// takes the server's file whole, and the row that had the focus, "..", is selected again.
TEST_F(ShellFtpWindow, DownloadOverAnotherFileOffersNoResume)
{
    TestEnv::writeFile(QStringLiteral("srv/pub/заметка.txt"), "remote note");
    TestEnv::writeFile(QStringLiteral("Приёмка/заметка.txt"), "local note");
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_TRUE(rowOf(view, QStringLiteral("заметка"))) << rows(view).join(u'|').toStdString();
    // The file clicked, then ".." with Ctrl: both selected, ".." the current row.
    QAbstractItemView *v = view->currentView();
    UserInput::clickRow(v, UserInput::rowWithText(v, QStringLiteral("заметка")));
    UserInput::clickRow(v, UserInput::rowWithText(v, QStringLiteral("..")), Qt::ControlModifier);
    ASSERT_EQ(selectedRows(view), (QStringList{"..", "заметка"}));
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(2));
    key(1, Qt::Key_F5);
    const DlgFO::Setup asked = DlgFO::fromArguments(lastDialog(DlgFO::kName));
    ASSERT_FALSE(asked.visible.isEmpty());
    EXPECT_FALSE(asked.visible[0]);
    EXPECT_EQ(asked.cmdDefault, 2);
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/заметка.txt")), QByteArray("remote note"));
    EXPECT_EQ(selectedRows(view), QStringList{QStringLiteral("..")});
    ASSERT_TRUE(view->SelectedItem());
    EXPECT_EQ(view->SelectedItem()->Text(), QStringLiteral(".."));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

// "Переименовать" at a download's conflict asks for the name and the extension apart and
// cleans them as a file name: "a:b" and "txt" write "a b.txt"; " ** " leaves nothing to name a
// file by, so nothing is written.
TEST_F(ShellFtpWindow, RenameAtADownloadConflictCleansTheName)
{
    struct Row {
        const char *name;
        const char *ext;
        const char *written;  // nullptr: nothing new in the folder
    } table[] = {{"a:b", "txt", "a b.txt"}, {" ** ", "", nullptr}};
    TestEnv::writeFile(QStringLiteral("Приёмка/отчёт.txt"), "old");
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    for (const Row &row : table) {
        const QStringList before = QDir(local).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        select(view, {QStringLiteral("отчёт")});
        TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(4));
        TestEnv::boxes().answerDialog(FileNameInput::kWindow, {{QStringLiteral("OKFlag"), true},
                                                               {QStringLiteral("FileName"), QString::fromUtf8(row.name)},
                                                               {QStringLiteral("FileExtension"), QString::fromUtf8(row.ext)}});
        key(1, Qt::Key_F5);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0) << row.name;
        EXPECT_EQ(lastDialog(FileNameInput::kWindow).value(QStringLiteral("FileName")).toString(), QStringLiteral("отчёт"));
        QStringList after = QDir(local).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        if (row.written) {
            EXPECT_EQ(TestEnv::readFile(local + u'/' + QString::fromUtf8(row.written)), QByteArray("report")) << row.name;
            after.removeAll(QString::fromUtf8(row.written));
        }
        EXPECT_EQ(after, before) << row.name;
        EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/отчёт.txt")), QByteArray("old"));
    }
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

// F8 on a folder and a file below it in the panel: the selected file goes first, then the
// folder's files, then its folders, each after the folders below it.
TEST_F(ShellFtpWindow, DeleteTakesTheSelectedFilesBeforeAFolderTree)
{
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    select(view, {QStringLiteral("docs"), QStringLiteral("отчёт")});
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("вместе со всем содержимым"));
    key(1, Qt::Key_F8);
    EXPECT_EQ(commandsOf(peer, {"DELE", "RMD"}),
              (QStringList{"DELE /pub/отчёт.txt", "DELE /pub/docs/a.txt", "DELE /pub/docs/sub/b.txt", "RMD /pub/docs/sub",
                           "RMD /pub/docs"}));
    EXPECT_EQ(rows(view), (QStringList{".", ".."})) << rows(view).join(u'|').toStdString();
}

// F5 of a local folder into the site: a folder's own files go first, by name, then those of its
// sub-folders.
TEST_F(ShellFtpWindow, UploadSendsAFoldersFilesByNameBeforeItsSubFolders)
{
    TestEnv::writeFile(QStringLiteral("Приёмка/папка/в.txt"), "v");
    TestEnv::writeFile(QStringLiteral("Приёмка/папка/а.txt"), "a");
    TestEnv::writeFile(QStringLiteral("Приёмка/папка/вложенная/б.txt"), "b");
    Forms::ListView *view = form->ListView1(1);
    Forms::ListView *right = form->ListView1(4);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    refresh(right);
    select(right, {QStringLiteral("папка")});
    key(4, Qt::Key_F5);
    EXPECT_EQ(commandsOf(peer, {"STOR"}),
              (QStringList{"STOR а.txt", "STOR в.txt", "STOR один.txt", "STOR б.txt", "STOR два.txt"}));
    EXPECT_EQ(TestEnv::readFile(server + QStringLiteral("/pub/папка/вложенная/б.txt")), QByteArray("b"));
}

// The close ends the session of a panel on a site before the window goes (QUIT reaches the
// server while the window still stands).
TEST_F(ShellFtpWindow, TheCloseEndsTheSessionOfAPanelOnASite)
{
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_TRUE(rows(view).contains(QStringLiteral("отчёт"))) << rows(view).join(u'|').toStdString();
    ASSERT_NE(FtpPanelSource::of(form->panels()).state(1).hOpen, 0u);
    const qsizetype quits = commandsOf(peer, {"QUIT"}).size();
    EXPECT_TRUE(Forms::Unload(form.get()));
    EXPECT_EQ(FtpPanelSource::of(form->panels()).state(1).hOpen, 0u);
    EXPECT_TRUE(QTest::qWaitFor([&] { return commandsOf(peer, {"QUIT"}).size() > quits; }, 5000));
}

// The filter bar's "ApplyFiltr" on a site: the panel's filter becomes the site's (folders
// released, so "docs" goes) and the folder is listed again over the open session; "Обновить"
// in the view window logs in anew and keeps that filter.
TEST_F(ShellFtpWindow, FilterAndRefreshListTheSiteWithThePanelsFilter)
{
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_TRUE(rows(view).contains(QStringLiteral("docs")));
    form->Ind_listview = 1;
    Forms::Toolbar *bar = form->Toolbar2();
    ASSERT_TRUE(bar->Buttons().Item(QStringLiteral("CloseFold")));
    form->panels().panel[1].filter.ShowFolders = true;
    QWidget *folders = bar->Buttons().Item(QStringLiteral("CloseFold"))->widget();
    QWidget *apply = bar->Buttons().Item(QStringLiteral("ApplyFiltr"))->widget();
    ASSERT_TRUE(folders && apply && folders->isVisible() && apply->isVisible());
    UserInput::press(folders);
    ASSERT_FALSE(form->panels().panel[1].filter.ShowFolders);
    // In the Work mode the view window has half the small test screen: the strip's last button
    // lies under the right frame there, and Enter in the template box applies the filter as it does.
    if (QApplication::widgetAt(apply->mapToGlobal(apply->rect().center())) == apply) {
        UserInput::press(apply);
    } else {
        UserInput::press(form->txtTemplate());
        UserInput::key(Qt::Key_Return);
    }
    EXPECT_EQ(rows(view), (QStringList{".", "..", "отчёт"})) << rows(view).join(u'|').toStdString();
    ASSERT_TRUE(view->SelectedItem());
    EXPECT_EQ(view->SelectedItem()->Text(), QStringLiteral(".."));
    const QStringList said = commandsOf(peer, {"USER", "QUIT"});
    EXPECT_EQ(said.mid(said.indexOf(QStringLiteral("USER user"))), QStringList{QStringLiteral("USER user")}) << said.join(u' ').toStdString();
    refresh(view);
    EXPECT_EQ(rows(view), (QStringList{".", "..", "отчёт"})) << rows(view).join(u'|').toStdString();
    EXPECT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
}

// A site in the right panel: "Обновить" lists it again over the session it has, with no QUIT
// and no new login.
TEST_F(ShellFtpWindow, RefreshInTheRightPanelKeepsItsSession)
{
    QFile::copy(work, local + QStringLiteral("/справа.url"));
    Forms::ListView *right = form->ListView1(4);
    refresh(right);
    select(right, {QStringLiteral("справа")});
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Подключиться к FTP-серверу"));
    key(4, Qt::Key_Return);
    ASSERT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(4)) << rows(right).join(u'|').toStdString();
    ASSERT_EQ(rows(right), (QStringList{".", "..", "docs", "отчёт"})) << rows(right).join(u'|').toStdString();
    TestEnv::writeFile(QStringLiteral("srv/pub/новый.txt"), "new");
    refresh(right);
    EXPECT_EQ(rows(right), (QStringList{".", "..", "docs", "новый", "отчёт"})) << rows(right).join(u'|').toStdString();
    // One login, and no QUIT after it (the code page probe before it ends its own connection).
    const QStringList said = commandsOf(peer, {"USER", "QUIT"});
    EXPECT_EQ(said.mid(said.indexOf(QStringLiteral("USER user"))), QStringList{QStringLiteral("USER user")}) << said.join(u' ').toStdString();
}

// A site in the right panel: "Проекты" > "Обновить" connects it anew (a second login) and lists
// its folder again.
TEST_F(ShellFtpWindow, TheProjectsMenusRefreshConnectsTheRightPanelsSiteAnew)
{
    QFile::copy(work, local + QStringLiteral("/справа.url"));
    Forms::ListView *right = form->ListView1(4);
    refresh(right);
    select(right, {QStringLiteral("справа")});
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Подключиться к FTP-серверу"));
    key(4, Qt::Key_Return);
    ASSERT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(4)) << rows(right).join(u'|').toStdString();
    TestEnv::writeFile(QStringLiteral("srv/pub/новый.txt"), "new");
    const qsizetype logins = commandsOf(peer, {"USER"}).size();
    ASSERT_EQ(UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Обновить")}), QString());
    EXPECT_EQ(commandsOf(peer, {"USER"}).size(), logins + 1);
    EXPECT_EQ(rows(right), (QStringList{".", "..", "docs", "новый", "отчёт"})) << rows(right).join(u'|').toStdString();
    EXPECT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(4));
}

// The listing of a site gives files the icon of their extension; the main toolbar shows the
// view window's folder view and its status bar the connection's state; F9 in the site presses
// the toolbar's "Work".
TEST_F(ShellFtpWindow, SiteRowsHaveExtensionIconsAndTheSitesKeys)
{
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(0xFF305070);
    const QString ico = TestEnv::writeFile(QStringLiteral("icons/tvl.ico"), IconExtract::writeIco({picture, picture.scaled(32, 32)}));
    Registry::setString(Registry::HKEY_CLASSES_ROOT, QStringLiteral(".tvl"), QString(), QStringLiteral("tvl.File"));
    Registry::setString(Registry::HKEY_CLASSES_ROOT, QStringLiteral("tvl.File\\DefaultIcon"), QString(),
                        WinPath::fromNative(ico) + QStringLiteral(",0"));
    TestEnv::writeFile(QStringLiteral("srv/pub/план.tvl"), "plan");
    Forms::Toolbar *tools = form->Toolbar1();
    Forms::Button *web = tools->Buttons().Item(QStringLiteral("WebVisible"));
    ASSERT_TRUE(web);
    web->setValue(Forms::Button::tbrPressed);
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_TRUE(rowOf(view, QStringLiteral("план"))) << rows(view).join(u'|').toStdString();
    EXPECT_EQ(rowOf(view, QStringLiteral("план"))->SmallIcon(), QStringLiteral("tvl"));
    EXPECT_EQ(rowOf(view, QStringLiteral("docs"))->SmallIcon(), QStringLiteral("CloseFold"));
    EXPECT_EQ(web->Value(), Forms::Button::tbrUnpressed);
    // The status bar's second panel follows the connection: the listing's last reply came.
    EXPECT_EQ(form->StatusBar1()->Panels().Item(QStringLiteral("Command"))->Text(), QStringLiteral("Приём завершён"));
    // F9 is the main toolbar's "Work": the right panel's work view goes off.
    Forms::Menu *workView = form->Menus(QStringLiteral("mnuViewWork"));
    ASSERT_TRUE(workView && workView->Checked());
    key(1, Qt::Key_F9);
    EXPECT_FALSE(workView->Checked());
    EXPECT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
}

// An FTP work with local folders: opened in the view window, its folders fill the right panel
// as a work's do (a work that shows no sub-folders lists none); the site saved as a work takes
// those folders, the right panel's masks and its folders flag as its local side.
TEST_F(ShellFtpWindow, AWorksLocalFoldersFillTheRightPanel)
{
    const QString mirror = TestEnv::makeDir(QStringLiteral("Зеркало"));
    const QString second = TestEnv::makeDir(QStringLiteral("Второе"));
    TestEnv::writeFile(QStringLiteral("Зеркало/копия.txt"), "x");
    TestEnv::makeDir(QStringLiteral("Зеркало/Старое"));
    WorkEntry local;
    local.Name = QStringLiteral("Зеркало сайта");
    local.Paths = {WinPath::fromNative(mirror), WinPath::fromNative(second)};
    local.Template = QStringLiteral("*.txt,*.doc");
    FtpWork::WorkProps props;
    props.user = peer.user;
    props.password = peer.password;
    props.passiveMode = true;
    props.localPath = Works::BuildWorkLine(local);
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(WinPath::fromNative(work), QStringLiteral("ftp://127.0.0.1:%1/pub").arg(peer.port()), props));
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_EQ(rows(view), (QStringList{".", "..", "docs", "отчёт"})) << rows(view).join(u'|').toStdString();
    EXPECT_EQ(form->panels().state().Path4, WinPath::fromNative(mirror));
    EXPECT_TRUE(rows(form->ListView1(4)).contains(QStringLiteral("копия"))) << rows(form->ListView1(4)).join(u'|').toStdString();
    EXPECT_FALSE(form->panels().panel[4].filter.ShowFolders);
    EXPECT_FALSE(rows(form->ListView1(4)).contains(QStringLiteral("Старое"))) << rows(form->ListView1(4)).join(u'|').toStdString();
    EXPECT_EQ(form->Frame2()->Caption(), QStringLiteral("Зеркало сайта"));

    TestEnv::boxes().answerInput(QStringLiteral("копия"), QStringLiteral("Введите имя проекта"));
    FtpWorkProps::Form cancel = FtpWorkProps::Form::design();
    cancel.cancelFlag = true;
    TestEnv::boxes().answerDialog(FtpWorkProps::kDialog, FtpWorkProps::toArguments(cancel));
    QWidget *keep = form->Toolbar1()->Buttons().Item(QStringLiteral("AddCurDirToWorkLst"))->widget();
    ASSERT_TRUE(keep && keep->isVisible());
    UserInput::press(keep);
    const FtpWorkProps::Form filled = FtpWorkProps::fromArguments(lastDialog(FtpWorkProps::kDialog));
    EXPECT_EQ(filled.paths, (QStringList{WinPath::fromNative(mirror) + u'\\', WinPath::fromNative(second)}));
    EXPECT_EQ(filled.masks, (QStringList{"*.txt", "*.doc"}));
    EXPECT_EQ(filled.child, form->panels().panel[4].filter.ShowFolders);
    EXPECT_EQ(filled.localName, QStringLiteral("Зеркало"));

    // ".." at the start folder leaves the site, and the right panel's work view goes with it.
    Forms::Menu *workView = form->Menus(QStringLiteral("mnuViewWork"));
    ASSERT_TRUE(workView && workView->Checked());
    select(view, {QStringLiteral("..")});
    key(1, Qt::Key_Return);
    EXPECT_FALSE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
    EXPECT_FALSE(workView->Checked());
}

// Opening a site while the shell works offline leaves offline mode first, where the toolbar
// shows it; a work without a server name says so in a plain box.
TEST_F(ShellFtpWindow, OpeningASiteLeavesOfflineModeAndNeedsAServer)
{
    ASSERT_TRUE(cQuenta::instance().SetGlobalOffline());
    ASSERT_NE(WinInet::InetIsOffline(0), 0);
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    EXPECT_EQ(rows(view), (QStringList{".", "..", "docs", "отчёт"})) << rows(view).join(u'|').toStdString();
    EXPECT_EQ(WinInet::InetIsOffline(0), 0);
    EXPECT_EQ(form->Toolbar1()->Buttons().Item(QStringLiteral("Offline"))->Image(), QStringLiteral("Connect"));
    EXPECT_TRUE(TestEnv::boxes().shown().empty()) << TestEnv::boxes().shown().front().prompt.toStdString();

    select(view, {QStringLiteral("..")});
    key(1, Qt::Key_Return);  // ".." at the start folder leaves the site
    FtpWork::WorkProps props;
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(WinPath::fromNative(work), QStringLiteral("ftp:///pub"), props));
    refresh(view);
    select(view, {QStringLiteral("сайт")});
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("server name"));
    key(1, Qt::Key_Return);
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown().back().prompt, QStringLiteral("Please enter a server name!"));
    EXPECT_EQ(TestEnv::boxes().shown().back().style, Boxes::vbOKOnly);
}

// "." of a site in the right panel lists its local folder without the panel's other folders,
// which stay the panel's: its refresh shows them again.
TEST_F(ShellFtpWindow, TheDotListsTheLocalFolderAloneAndKeepsTheOtherFolders)
{
    const QString first = TestEnv::makeDir(QStringLiteral("Первая"));
    const QString second = TestEnv::makeDir(QStringLiteral("Вторая"));
    TestEnv::writeFile(QStringLiteral("Первая/один.txt"), "1");
    TestEnv::writeFile(QStringLiteral("Вторая/два.txt"), "2");
    WorkEntry local;
    local.Name = QStringLiteral("Два места");
    local.Paths = {WinPath::fromNative(first), WinPath::fromNative(second)};
    local.Template = QStringLiteral("*.*");
    FtpWork::WorkProps props;
    props.user = peer.user;
    props.password = peer.password;
    props.passiveMode = true;
    props.localPath = Works::BuildWorkLine(local);
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(WinPath::fromNative(work), QStringLiteral("ftp://127.0.0.1:%1/pub").arg(peer.port()), props));
    FtpWork::WorkProps other = props;
    other.localPath.clear();
    const QString inRight = TestEnv::writeFile(QStringLiteral("Первая/зеркало.url"), "");
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(WinPath::fromNative(inRight), QStringLiteral("ftp://127.0.0.1:%1/pub/docs").arg(peer.port()), other));
    Forms::ListView *view = form->ListView1(1);
    Forms::ListView *right = form->ListView1(4);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_TRUE(rows(right).contains(QStringLiteral("два"))) << rows(right).join(u'|').toStdString();
    select(right, {QStringLiteral("зеркало")});
    key(4, Qt::Key_Return);
    ASSERT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(4));
    select(right, {QStringLiteral(".")});
    key(4, Qt::Key_Return);
    ASSERT_FALSE(FtpPanelSource::of(form->panels()).isFtpPanel(4));
    EXPECT_TRUE(rows(right).contains(QStringLiteral("один"))) << rows(right).join(u'|').toStdString();
    EXPECT_FALSE(rows(right).contains(QStringLiteral("два"))) << rows(right).join(u'|').toStdString();
    form->Ind_listview = 4;
    refresh(right);
    EXPECT_TRUE(rows(right).contains(QStringLiteral("два"))) << rows(right).join(u'|').toStdString();
}

// F5 from the site while the right panel's own folder is gone: the files go to the first of its
// work's other folders that exists.
TEST_F(ShellFtpWindow, DownloadFallsBackToTheRightPanelsOtherFolders)
{
    const QString gone = TestEnv::makeDir(QStringLiteral("Пропавшая"));
    const QString second = TestEnv::makeDir(QStringLiteral("Вторая"));
    WorkEntry local;
    local.Name = QStringLiteral("Два места");
    local.Paths = {WinPath::fromNative(gone), WinPath::fromNative(second)};
    local.Template = QStringLiteral("*.*");
    FtpWork::WorkProps props;
    props.user = peer.user;
    props.password = peer.password;
    props.passiveMode = true;
    props.localPath = Works::BuildWorkLine(local);
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(WinPath::fromNative(work), QStringLiteral("ftp://127.0.0.1:%1/pub").arg(peer.port()), props));
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_EQ(form->panels().state().Path4, WinPath::fromNative(gone));
    ASSERT_TRUE(QDir(gone).removeRecursively());
    select(view, {QStringLiteral("отчёт")});
    key(1, Qt::Key_F5);
    EXPECT_EQ(TestEnv::readFile(second + QStringLiteral("/отчёт.txt")), QByteArray("report"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

// Saving the site as a work while the right panel shows the browser cache: the cache gives the
// work no local side.
TEST_F(ShellFtpWindow, SavingTheSiteBesideTheCacheViewTakesNoLocalFolder)
{
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(QStringLiteral("http://site.test/a.htm"), QByteArray("<p>a</p>")));
    Forms::ListView *view = form->ListView1(1);
    Forms::ListView *right = form->ListView1(4);
    form->activateWindow();
    form->Ind_listview = 4;
    right->currentView()->setFocus();
    UserInput::key(Qt::Key_E, Qt::ControlModifier);
    ASSERT_TRUE(form->panels().panel[4].ieCache);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
    TestEnv::boxes().answerInput(QStringLiteral("копия"), QStringLiteral("Введите имя проекта"));
    FtpWorkProps::Form cancel = FtpWorkProps::Form::design();
    cancel.cancelFlag = true;
    TestEnv::boxes().answerDialog(FtpWorkProps::kDialog, FtpWorkProps::toArguments(cancel));
    QWidget *keep = form->Toolbar1()->Buttons().Item(QStringLiteral("AddCurDirToWorkLst"))->widget();
    ASSERT_TRUE(keep && keep->isVisible());
    UserInput::press(keep);
    EXPECT_EQ(FtpWorkProps::fromArguments(lastDialog(FtpWorkProps::kDialog)).paths, QStringList());
    WebCache::CacheLists::shared().clear();
}

// F5 on a remote folder the server will not enter: the folder brings no files, its local folder
// is made all the same, and the download goes on without a question.
TEST_F(ShellFtpWindow, DownloadOfAFolderThatCannotBeListedGoesOn)
{
    FtpPeer hostile;
    ASSERT_TRUE(hostile.startHostile(QStringLiteral("refusedcwd")));
    FtpWork::WorkProps props;
    props.user = hostile.user;
    props.password = hostile.password;
    props.passiveMode = true;
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(WinPath::fromNative(work), QStringLiteral("ftp://127.0.0.1:%1/").arg(hostile.port()), props));
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_TRUE(rowOf(view, QStringLiteral("refused"))) << rows(view).join(u'|').toStdString();
    select(view, {QStringLiteral("refused")});
    key(1, Qt::Key_F5);
    EXPECT_TRUE(TestEnv::boxes().shown().empty()) << TestEnv::boxes().shown().front().prompt.toStdString();
    EXPECT_TRUE(QFileInfo(local + QStringLiteral("/refused")).isDir());
    EXPECT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
}

// F5 of three local files while the server goes away during the first: the failure is told as it
// comes, with the question whether to go back; "Да" leaves the site and ends the upload, so the
// rest are not tried.
TEST_F(ShellFtpWindow, UploadEndsWhenTheServerIsGone)
{
    FtpPeer slow;
    ASSERT_TRUE(slow.startSlow(server, 1 << 20));
    FtpWork::WorkProps props;
    props.user = slow.user;
    props.password = slow.password;
    props.passiveMode = true;
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(WinPath::fromNative(work), QStringLiteral("ftp://127.0.0.1:%1/pub").arg(slow.port()), props));
    for (const char *f : {"а.bin", "б.bin", "в.bin"})
        TestEnv::writeFile(QStringLiteral("Приёмка/") + QString::fromUtf8(f), QByteArray(8 << 20, 'x'));
    Forms::ListView *view = form->ListView1(1);
    Forms::ListView *right = form->ListView1(4);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
    refresh(right);
    select(right, {QStringLiteral("а"), QStringLiteral("б"), QStringLiteral("в")});
    QTimer::singleShot(700, [&slow] { slow.stop(); });
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Вернуться в локальный каталог?"));
    key(4, Qt::Key_F5);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_FALSE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
    EXPECT_FALSE(QFileInfo::exists(server + QStringLiteral("/pub/б.bin")));
    EXPECT_FALSE(QFileInfo::exists(server + QStringLiteral("/pub/в.bin")));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

// A site's rows stand in the order of the type column, as a local folder's do when sorted by
// it: folders, then files by extension, by name within one (the work's "*.*" lists no file
// without an extension).
TEST_F(ShellFtpWindow, SiteRowsStandInTheOrderOfTheirType)
{
    for (const char *f : {"srv/pub/b.doc", "srv/pub/a.txt", "srv/pub/README", "srv/pub/c.DOC"})
        TestEnv::writeFile(QString::fromUtf8(f), "x");
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    EXPECT_EQ(rows(view), (QStringList{".", "..", "docs", "b", "c", "a", "отчёт"})) << rows(view).join(u'|').toStdString();
}

// F5 of a file whose name the local folder shows for another file (its Newname.dat): the
// question is about the file shown under that name, and "Заменить" replaces that file rather
// than putting a second one of the same shown name beside it.
TEST_F(ShellFtpWindow, DownloadOverAFileShownUnderTheNameAsksAboutIt)
{
    TestEnv::writeFile(QStringLiteral("Приёмка/x1.txt"), "old");
    ShellNames::nnAppendRecord(WinPath::fromNative(local), QStringLiteral("x1"), QStringLiteral("txt"), QStringLiteral("отчёт"),
                               QStringLiteral("txt"), 0);
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    select(view, {QStringLiteral("отчёт")});
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(2));
    key(1, Qt::Key_F5);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(DlgFO::fromArguments(lastDialog(DlgFO::kName)).label.contains(QStringLiteral("отчёт.txt")));
    EXPECT_EQ(TestEnv::readFile(local + QStringLiteral("/x1.txt")), QByteArray("report"));
    EXPECT_FALSE(QFileInfo::exists(local + QStringLiteral("/отчёт.txt")));
}

// Shift+F1 on a site shows the current composite project in the view window (the site is left),
// not the main menu's "О Проекте" of that key elsewhere.
TEST_F(ShellFtpWindow, ShiftF1OnASiteShowsTheCurrentProject)
{
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
    key(1, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_FALSE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
    EXPECT_FALSE(rows(view).contains(QStringLiteral("отчёт"))) << rows(view).join(u'|').toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

// Alt+F2 on a site chooses a folder for the right panel, the site staying; Alt+F1 chooses one
// for the view window, which leaves the site with QUIT.
TEST_F(ShellFtpWindow, AltF1AndAltF2OnASiteChooseAFolderForEitherPanel)
{
    TestEnv::writeFile(QStringLiteral("Выбранная/выбран.txt"), "x");
    const QString chosen = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Выбранная"));
    auto chooseInBrowser = [&] {
        TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true},
                                                                    {QStringLiteral("Path"), chosen},
                                                                    {QStringLiteral("CloseFold"), true},
                                                                    {QStringLiteral("File"), true}});
    };
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
    const qsizetype quits = commandsOf(peer, {"QUIT"}).size();

    chooseInBrowser();
    key(1, Qt::Key_F2, Qt::AltModifier);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(rows(form->ListView1(4)).contains(QStringLiteral("выбран"))) << rows(form->ListView1(4)).join(u'|').toStdString();
    EXPECT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
    EXPECT_TRUE(rows(view).contains(QStringLiteral("отчёт"))) << rows(view).join(u'|').toStdString();
    EXPECT_EQ(commandsOf(peer, {"QUIT"}).size(), quits);

    chooseInBrowser();
    key(1, Qt::Key_F1, Qt::AltModifier);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_FALSE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
    EXPECT_TRUE(rows(view).contains(QStringLiteral("выбран"))) << rows(view).join(u'|').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return commandsOf(peer, {"QUIT"}).size() > quits; }, 5000));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

// A work of two local folders that both hold a folder of one name shows it once; F5 of that
// row sends the files of both folders' copies up into one folder of the site.
TEST_F(ShellFtpWindow, AFolderOfBothLocalFoldersOfAWorkGoesUpWhole)
{
    const QString mirror = TestEnv::makeDir(QStringLiteral("Зеркало"));
    const QString second = TestEnv::makeDir(QStringLiteral("Второе"));
    TestEnv::writeFile(QStringLiteral("Зеркало/общая/первый.txt"), "first");
    TestEnv::writeFile(QStringLiteral("Второе/общая/второй.txt"), "second");
    TestEnv::writeFile(QStringLiteral("Второе/своя/третий.txt"), "third");
    WorkEntry local;
    local.Name = QStringLiteral("Зеркало сайта");
    local.Paths = {WinPath::fromNative(mirror), WinPath::fromNative(second)};
    local.Template = QStringLiteral("*.*");
    local.ShowSubFolders = true;
    FtpWork::WorkProps props;
    props.user = peer.user;
    props.password = peer.password;
    props.passiveMode = true;
    props.localPath = Works::BuildWorkLine(local);
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(WinPath::fromNative(work), QStringLiteral("ftp://127.0.0.1:%1/pub").arg(peer.port()), props));
    Forms::ListView *view = form->ListView1(1);
    Forms::ListView *right = form->ListView1(4);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
    ASSERT_EQ(rows(right).count(QStringLiteral("общая")), 1) << rows(right).join(u'|').toStdString();
    ASSERT_TRUE(rows(right).contains(QStringLiteral("своя"))) << rows(right).join(u'|').toStdString();

    select(right, {QStringLiteral("общая"), QStringLiteral("своя")});
    key(4, Qt::Key_F5);
    EXPECT_EQ(TestEnv::readFile(server + QStringLiteral("/pub/общая/первый.txt")), QByteArray("first"));
    EXPECT_EQ(TestEnv::readFile(server + QStringLiteral("/pub/общая/второй.txt")), QByteArray("second"));
    EXPECT_EQ(TestEnv::readFile(server + QStringLiteral("/pub/своя/третий.txt")), QByteArray("third"));
    EXPECT_TRUE(rows(view).contains(QStringLiteral("общая"))) << rows(view).join(u'|').toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

// F5 of a folder row that a work's second other folder shows: its files go up with those of the
// panel's own folder of that name (made since the listing), not with the first other folder's;
// the panel keeps only the row that had the focus selected.
TEST_F(ShellFtpWindow, AFolderOfAnotherLocalFolderGoesUpWithThePanelsOwn)
{
    const QString own = TestEnv::makeDir(QStringLiteral("Своя"));
    const QString first = TestEnv::makeDir(QStringLiteral("Первая"));
    const QString second = TestEnv::makeDir(QStringLiteral("Вторая"));
    TestEnv::writeFile(QStringLiteral("Вторая/общая/второй.txt"), "second");
    TestEnv::writeFile(QStringLiteral("Своя/файл.txt"), "file");
    WorkEntry local;
    local.Name = QStringLiteral("Три места");
    local.Paths = {WinPath::fromNative(own), WinPath::fromNative(first), WinPath::fromNative(second)};
    local.Template = QStringLiteral("*.*");
    local.ShowSubFolders = true;
    FtpWork::WorkProps props;
    props.user = peer.user;
    props.password = peer.password;
    props.passiveMode = true;
    props.localPath = Works::BuildWorkLine(local);
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(WinPath::fromNative(work), QStringLiteral("ftp://127.0.0.1:%1/pub").arg(peer.port()), props));
    Forms::ListView *view = form->ListView1(1);
    Forms::ListView *right = form->ListView1(4);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
    ASSERT_TRUE(rows(right).contains(QStringLiteral("общая"))) << rows(right).join(u'|').toStdString();
    TestEnv::writeFile(QStringLiteral("Своя/общая/свой.txt"), "own");
    TestEnv::writeFile(QStringLiteral("Первая/общая/первый.txt"), "first");

    select(right, {QStringLiteral("файл"), QStringLiteral("общая")});
    key(4, Qt::Key_F5);
    EXPECT_EQ(TestEnv::readFile(server + QStringLiteral("/pub/общая/второй.txt")), QByteArray("second"));
    EXPECT_EQ(TestEnv::readFile(server + QStringLiteral("/pub/общая/свой.txt")), QByteArray("own"));
    EXPECT_FALSE(QFileInfo::exists(server + QStringLiteral("/pub/общая/первый.txt")));
    EXPECT_EQ(TestEnv::readFile(server + QStringLiteral("/pub/файл.txt")), QByteArray("file"));
    QStringList selected;
    for (Forms::ListItem *it : right->ListItems())
        if (it->Selected())
            selected << it->Text();
    EXPECT_EQ(selected, QStringList{QStringLiteral("файл")});  // the current row (the last selected)
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

// A paste onto a site of a list whose first file is gone: that file's transfer fails and is
// told, the others go.
TEST_F(ShellFtpWindow, APasteWhoseFirstFileIsGoneTellsItAndUploadsTheRest)
{
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
    const QString gone = WinPath::fromNative(TestEnv::home() + QStringLiteral("/нет.txt"));
    const QString kept = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("есть.txt"), "x"));
    Forms::FileClipboard::SetFiles({gone, kept});
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("Вернуться в локальный каталог?"));
    QAbstractItemView *v = view->currentView();
    const QModelIndex first = v->model()->index(0, 0, v->rootIndex());
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy([v, first] { UserInput::clickRow(v, first, Qt::NoModifier, Qt::RightButton); },
                                               {QStringLiteral("Вставить из буфера      Ctrl+V")}),
              QString());
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_TRUE(TestEnv::boxes().shown().back().prompt.contains(gone)) << TestEnv::boxes().shown().back().prompt.toStdString();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(TestEnv::readFile(server + QStringLiteral("/pub/есть.txt")), QByteArray("x"));
    EXPECT_TRUE(rows(view).contains(QStringLiteral("есть")));
}

// "Обновить" when the server has gone: the failed connection is reported, and the panel keeps its
// listing and stays on the site.
TEST_F(ShellFtpWindow, RefreshWithTheServerGoneKeepsTheListingOnTheSite)
{
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    const QStringList listed{".", "..", "docs", "отчёт"};
    ASSERT_EQ(rows(view), listed) << rows(view).join(u'|').toStdString();
    peer.stop();
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не удаётся установить соединение с сервером"));
    refresh(view);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
    EXPECT_EQ(rows(view), listed) << rows(view).join(u'|').toStdString();
    EXPECT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(1));
    EXPECT_TRUE(form->panels().panel[1].ftpShown);
}

namespace {

// A site in the right panel opened from a work whose template is "*.txt": "Обновить" lists it
// again with the site's own template, not with the panel's filter.
TEST_F(ShellFtpWindow, RefreshInTheRightPanelKeepsTheSitesOwnTemplate)
{
    TestEnv::writeFile(QStringLiteral("srv/pub/рисунок.png"), "png");
    const QString right = TestEnv::writeFile(QStringLiteral("Приёмка/справа.url"), "");
    FtpWork::WorkProps props;
    props.user = peer.user;
    props.password = peer.password;
    props.passiveMode = true;
    props.templ = QStringLiteral("*.txt");
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(WinPath::fromNative(right), QStringLiteral("ftp://127.0.0.1:%1/pub").arg(peer.port()),
                                           props));
    Forms::ListView *view = form->ListView1(4);
    refresh(view);
    select(view, {QStringLiteral("справа")});
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Подключиться к FTP-серверу"));
    key(4, Qt::Key_Return);
    ASSERT_TRUE(FtpPanelSource::of(form->panels()).isFtpPanel(4)) << rows(view).join(u'|').toStdString();
    ASSERT_EQ(rows(view), (QStringList{".", "..", "docs", "отчёт"})) << rows(view).join(u'|').toStdString();
    refresh(view);
    EXPECT_EQ(rows(view), (QStringList{".", "..", "docs", "отчёт"})) << rows(view).join(u'|').toStdString();
}

} // namespace
