// FTP in the running main window, driven by its keys: an FTP work of the current project opens
// in the view window; F5 takes a folder of files down into the right panel's folder and a local
// folder back up; Shift+F6 renames and F8 deletes on the server; the work's properties and the
// site saved as a work go through the window frmFTPprop.

#include "Glimra/MakeGlimra.h"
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
#include "Tovrel/ftp/tests/FtpPeers.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/main/panels/ShellPanels.h"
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
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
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
        ASSERT_TRUE(peer.startPyftpdlib(server));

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

    // Up: a local folder into the site.
    select(right, {QStringLiteral("папка")});
    key(4, Qt::Key_F5);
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

    // The site saved as a work of the project, through its window.
    TestEnv::boxes().answerInput(QStringLiteral("копия"), QStringLiteral("Введите имя проекта"));
    FtpWorkProps::Form ok = FtpWorkProps::Form::design();
    ok.server = QStringLiteral("127.0.0.1");
    ok.port = QString::number(peer.port());
    ok.folder = QStringLiteral("pub");
    ok.okFlag = true;
    TestEnv::boxes().answerDialog(FtpWorkProps::kDialog, FtpWorkProps::toArguments(ok));
    form->Ind_listview = 1;
    form->panels().Toolbar1_ButtonClick(QStringLiteral("AddCurDirToWorkLst"));
    EXPECT_EQ(urlOf(home + QStringLiteral("/копия.url")), QStringLiteral("ftp://127.0.0.1:%1/pub").arg(peer.port()));
    const QVariantMap filled = TestEnv::boxes().shown().back().arguments;
    EXPECT_EQ(filled.value(QStringLiteral("paths")).toStringList(), QStringList{WinPath::fromNative(local) + u'\\'});
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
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
    Forms::ListView *view = form->ListView1(1);
    select(view, {QStringLiteral("сайт")});
    form->Ind_listview = 1;
    form->panels().mnuPopProp_Click();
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
    ASSERT_TRUE(form->panels().CanGoBack(1));
    select(view, {QStringLiteral("сайт")});
    key(1, Qt::Key_Return);
    ASSERT_EQ(rows(view), (QStringList{".", "..", "docs", "отчёт"})) << rows(view).join(u'|').toStdString();
    ASSERT_NE(FtpPanelSource::of(form->panels()).state(1).hOpen, 0u);
    form->panels().GoBack(1);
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
