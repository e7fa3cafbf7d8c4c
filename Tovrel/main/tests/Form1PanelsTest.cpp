// The panels as the loaded main window gives them to a user: several rows taken by Ctrl and
// Shift clicks and worked on by the commands, keys in a panel without a current row, the status
// line after the start, the view commands, the header sort, the folder rows' columns, the
// background picture, the objects of the projects root, the quick search and the "Вид" menu.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/DataObject.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cShell.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/archives/ArchiverTable.h"
#include "Tovrel/startmenu/frmMenu.h"
#include "Quenta/cQuenta.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/PlainControls.h"
#include "Tovrel/services/DesktopIni.h"
#include "tests/support/BusyWatch.h"
#include "tests/support/UserInput.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/ftp/tests/FtpPeers.h"
#include "Platform/Internet/WinInet.h"
#include "Tovrel/webcache/CacheLists.h"
#include "Tovrel/panels/PanelViews.h"
#include "tests/support/TestEnv.h"
#include "Tovrel/main/tests/ShellWindowFixture.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QHelpEvent>
#include <QStandardPaths>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QTreeView>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test lays out files under the test home, writes the settings with writeIni(), starts the
// main window with load(), and then acts through clicks, keys and menus. Results are read from the
// rows, the named status panels and the files on disk. Panel 1 is the view window and panel 4 the
// right panel. Files and settings have to stand before load(), since the window reads them as it
// starts; answers to boxes are queued before the action that opens the box.
class Form1PanelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        Registry::reset();
        m_app = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
        QuentaSettings::setAppPath(m_app);
        m_projects = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        m_right = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Правая")));
    }
    // The window goes first, while its application path and registry still stand. The registry is
    // emptied last, so that nothing the window may have stored while closing reaches the next
    // test.
    void TearDown() override
    {
        m_form.reset();
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    // The settings of a user whose right panel shows the folder "Правая".
    void writeIni(const QString &path, const QString &view = {})
    {
        // The path text lands inside [Path] and has to end with a line break, or Par_dir4 would
        // run on in its last line. The view text follows the [View] keys: "ExtractAllIcon=1" at
        // its start still belongs to [View], while a "[MainWindow]" line in it opens a section of
        // its own.
        ShellWindowFixture::writeIniText(QStringLiteral("[Path]\r\nProjects=") + m_projects + QStringLiteral("\r\nRoot=") + m_projects +
                                         QStringLiteral("\r\n") + path + QStringLiteral("Par_dir4=C:\\elsewhere\r\nWork=") + m_right +
                                         QStringLiteral("\r\n[View]\r\nWork=1\r\nApp=1\r\nSrv=1\r\n") + view);
    }
    void load()
    {
        m_form = ShellWindowFixture::start(m_app);
        // Width and height are in twips, not pixels. The fixed size, the events processed after it
        // and the direct call of the resize handler settle the layout before a test computes a
        // point to click.
        m_form->setWidth(12000);
        m_form->setHeight(8000);
        QApplication::processEvents();
        m_form->Form_Resize();
    }
    Forms::ListView *lv(int n) { return m_form->ListView1(n); }
    // The panels are asked for by key here, such as "Status", "Command" or "Size", and not by
    // position.
    QString status(const char *key) { return m_form->StatusBar1()->Panels().Item(QString::fromLatin1(key))->Text(); }
    // The first row with exactly this text is returned, or null. Rows show file names without the
    // extension, so a.txt is found as "a".
    Forms::ListItem *find(int n, const QString &text)
    {
        for (Forms::ListItem *item : lv(n)->ListItems())
            if (item->Text() == text)
                return item;
        return nullptr;
    }
    QStringList texts(int n)
    {
        QStringList out;
        for (Forms::ListItem *item : lv(n)->ListItems())
            out << item->Text();
        return out;
    }
    // The names come in the order of the rows, not of the clicks: c clicked before a still gives
    // a, c.
    QStringList selected(int n)
    {
        QStringList out;
        for (Forms::ListItem *item : lv(n)->ListItems())
            if (item->Selected())
                out << item->Text();
        return out;
    }
    // A click on a row as the user makes it, with the modifiers held.
    void click(int n, const QString &text, Qt::KeyboardModifiers mods = {})
    {
        Forms::ListItem *item = find(n, text);
        // An ASSERT in a helper leaves the helper alone; the calling test goes on and fails at its
        // own next check.
        ASSERT_NE(item, nullptr) << text.toStdString();
        QAbstractItemView *view = lv(n)->currentView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, lv(n)->ItemRect(item).center());
    }
    // The view takes the focus first, because key commands go to the active panel; the events
    // processed afterwards let work posted by the command finish before the test looks.
    void key(int n, Qt::Key k, Qt::KeyboardModifiers mods = {})
    {
        lv(n)->currentView()->setFocus();
        QTest::keyClick(lv(n)->currentView(), k, mods);
        QApplication::processEvents();
    }
    // The path is relative to the test home and written with forward slashes, unlike the backslash
    // paths of the settings.
    static bool isFile(const QString &relative) { return QFileInfo(TestEnv::home() + u'/' + relative).isFile(); }

    std::unique_ptr<Form1> m_form;
    QString m_app;
    QString m_projects;
    QString m_right;
};

TEST_F(Form1PanelsTest, CtrlAndShiftClicksTakeSeveralRowsAndF5CopiesEveryOne)
{
    for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt"})
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/") + QString::fromLatin1(name), name);
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(lv(n)->MultiSelect()) << n;
    // A plain click starts a new selection, and each Ctrl click adds one row to it.
    click(1, QStringLiteral("a"));
    click(1, QStringLiteral("c"), Qt::ControlModifier);
    click(1, QStringLiteral("e"), Qt::ControlModifier);
    EXPECT_EQ(selected(1), (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("e")}));
    // The plain click on b drops a, c and e and becomes the anchor; Shift on d then takes the
    // range b, c, d.
    click(1, QStringLiteral("b"));
    click(1, QStringLiteral("d"), Qt::ShiftModifier);
    EXPECT_EQ(selected(1), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    // No current row among the selected ones: the command still takes all three.
    key(1, Qt::Key_F5);
    for (const char *name : {"b.txt", "c.txt", "d.txt"})
        EXPECT_TRUE(isFile(QStringLiteral("Правая/") + QString::fromLatin1(name))) << name;
    // Both rows belonged to the earlier selection, so their absence shows that the command works
    // on the present one.
    for (const char *name : {"a.txt", "e.txt"})
        EXPECT_FALSE(isFile(QStringLiteral("Правая/") + QString::fromLatin1(name))) << name;
    // The target panel has to show the copies by itself; nothing here asks it to list its folder
    // again.
    for (const char *name : {"b", "c", "d"})
        EXPECT_NE(find(4, QString::fromLatin1(name)), nullptr) << name;
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

TEST_F(Form1PanelsTest, KeysOfThePanelItselfRunInARootWithoutACurrentRow)
{
    TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
    TestEnv::makeDir(QStringLiteral("Проекты/Сад"));
    // The current project is the projects root itself, which is the case where the panel starts
    // with rows but with no current one. The two ASSERTs below hold that state fast, as the test
    // would prove nothing with a selected row.
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\r\n"));
    load();
    ASSERT_FALSE(lv(1)->ListItems().Count() == 0);
    ASSERT_EQ(lv(1)->SelectedItem(), nullptr);
    // The answer is queued before the key, because the input box opens and closes while the key is
    // still being handled.
    TestEnv::boxes().answerInput(QStringLiteral("Новый"), QStringLiteral("Введите имя новой папки"));
    key(1, Qt::Key_F7);
    EXPECT_TRUE(QFileInfo(TestEnv::home() + QStringLiteral("/Проекты/Новый")).isDir());
    key(1, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(lv(1)->View(), Forms::ListView::lvwReport);
    // An error caught in the key handler would show a box naming that handler; the misspelled name
    // is the text searched for and has to stay as it is.
    for (const auto &s : TestEnv::boxes().shown())
        EXPECT_FALSE(s.prompt.contains(QStringLiteral("Listviw1_KeyDown"))) << s.prompt.toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

// The folder shown gone meanwhile: "Обновить" says so, keeps the navigation rows, and the status
// stays at the step the listing had reached ("Папки").
TEST_F(Form1PanelsTest, AShownFolderGoneMeanwhileIsReportedWithTheStatusAtItsFolders)
{
    TestEnv::makeDir(QStringLiteral("Проекты/Дом/Сад"));
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    click(1, QStringLiteral("Сад"));
    key(1, Qt::Key_Return);
    ASSERT_TRUE(find(1, QStringLiteral("..")));
    // The folder is removed directly on disk, after the panel has entered it, so the program
    // learns of the loss only when it lists again.
    ASSERT_TRUE(QDir(TestEnv::home() + QStringLiteral("/Проекты/Дом/Сад")).removeRecursively());
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не найдена"));
    QAbstractItemView *v = lv(1)->currentView();
    // The row index is taken below the view's root index, since the view may show a branch of its
    // model and not the top.
    const QModelIndex first = v->model()->index(0, 0, v->rootIndex());
    const QString why = UserInput::chooseInPopupOpenedBy(
        [v, first] { UserInput::clickRow(v, first, Qt::NoModifier, Qt::RightButton); }, {QStringLiteral("Обновить")});
    ASSERT_EQ(why.toStdString(), std::string());
    // No answer left over means that the message really appeared; without this check a silent
    // refresh would pass.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(status("Status"), QStringLiteral("Папки"));
    EXPECT_TRUE(texts(1).contains(QStringLiteral(".."))) << texts(1).join(u'|').toStdString();
}

// The listing lets the window have its turn once its file rows stand, before it ends.
TEST_F(Form1PanelsTest, TheListingYieldsOnceItsFileRowsStand)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Сад/a.txt"), "a");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Сад/b.txt"), "b");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    click(1, QStringLiteral("Сад"));
    // What the window shows at each turn it gets while the command runs.
    bool filesStood = false;
    // A timer of zero interval fires whenever the event loop gets a turn. It can therefore look
    // into the middle of the listing only if the listing itself processes events.
    QTimer turns;
    QObject::connect(&turns, &QTimer::timeout, [&] {
        const QStringList rows = texts(1);
        // Both conditions have to hold in the same turn: the status still at the files step and
        // both rows present. The events processed by key() after the command cannot set the flag,
        // as the status has moved on by then, which the last check confirms.
        if (status("Status").startsWith(QStringLiteral("Файлы")) && rows.contains(QStringLiteral("a")) && rows.contains(QStringLiteral("b")))
            filesStood = true;
    });
    turns.start(0);
    key(1, Qt::Key_Return);
    turns.stop();
    EXPECT_TRUE(filesStood);
    EXPECT_FALSE(status("Status").startsWith(QStringLiteral("Файлы")));
}

TEST_F(Form1PanelsTest, TheStatusShowsTheViewWindowsFolderAfterTheStart)
{
    TestEnv::makeDir(QStringLiteral("Проекты/Дом/Крыша/Чердак"));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Крыша/Чердак/x.txt"), "x");
    // Path1 is the folder the view window opens, three levels below the projects root. The status
    // drops the root in front: root\Дом\Крыша\Чердак is shown as \Дом\Крыша\Чердак.
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\nPath1=") + m_projects +
             QStringLiteral("\\Дом\\Крыша\\Чердак\r\nPar_dir=\r\n"));
    load();
    EXPECT_EQ(status("Status"), QStringLiteral("\\Дом\\Крыша\\Чердак"));
    // The view window is the active panel after the start, and its first navigation row is already
    // current.
    EXPECT_EQ(m_form->Ind_listview, 1);
    ASSERT_NE(lv(1)->SelectedItem(), nullptr);
    EXPECT_EQ(lv(1)->SelectedItem()->Text(), QStringLiteral(".."));
}

TEST_F(Form1PanelsTest, AViewCommandSelectsDotDotAfterTheReListingAndItsIconPassEmptiesCommand)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/a.txt"), "a");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    struct Case { const char *menu; const char *text; };
    // The panel starts in List 2; each of these ends the large icons or starts them and so lists
    // the folder again; the icon pass that ends the command leaves "Command" empty.
    const Case cases[] = {{"mnuViewList", "Список"},      {"mnuViewList2", "Список 2"}, {"mnuViewSmall", "SmallIcon"},
                          {"mnuViewTable2", "Таблица 2"}, {"mnuViewTable", "Таблица"}};
    for (const Case &c : cases) {
        // Row a is made current before each command, so finding ".." selected afterwards proves
        // that the selection was set anew and not merely kept.
        click(1, QStringLiteral("a"));
        // The action is triggered directly, without opening the menu; the case is about the
        // command, not about the way to it.
        m_form->Menus(QString::fromLatin1(c.menu))->action()->trigger();
        QApplication::processEvents();
        EXPECT_EQ(status("Command"), QString()) << c.menu;
        EXPECT_TRUE(m_form->Menus(QString::fromLatin1(c.menu))->Checked()) << c.menu;
        EXPECT_EQ(selected(1), QStringList{QStringLiteral("..")}) << c.menu;
    }
}

// "Вид ▸ Большие значки" on a folder of more files than the screen shows: the visible rows get
// their icons at once, the others follow while the user goes on, with no word in the status bar,
// until every row has its own; then "Size" reads the pass's end.
TEST_F(Form1PanelsTest, TheLargeIconsViewGivesEveryRowItsIconTheVisibleOnesFirst)
{
    // Numbers are padded to three digits, f000 to f399, so that the order by name is also the
    // order by number and f000 stands among the first rows.
    for (int i = 0; i < 400; ++i)
        TestEnv::writeFile(QStringLiteral("Проекты/Много/f%1.txt").arg(i, 3, 10, QLatin1Char('0')), "x");
    // ExtractAllIcon comes before the [MainWindow] line and so falls into the [View] section that
    // writeIni() has left open. The panel starts in view 2, not in large icons, so the menu
    // command really changes the mode.
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Много\r\n"),
             QStringLiteral("ExtractAllIcon=1\r\n[MainWindow]\r\nView=2\r\nLargeIconOnly=0\r\n"));
    load();
    click(1, QStringLiteral("f000"));
    // chooseMenu returns an empty string when the item was chosen and otherwise the reason it
    // could not be, which the failed check then prints.
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Вид"), QStringLiteral("Большие значки")}), QString());
    Forms::ListView *list = lv(1);
    ASSERT_EQ(list->View(), Forms::ListView::lvwIcon);
    EXPECT_EQ(status("Command"), QString());
    const QString statusAfter = status("Status");
    // A row counts as having its own icon when its picture number is above 2; a missing row counts
    // as having none.
    auto own = [&](const QString &text) { return find(1, text) && list->ShownImage(find(1, text)) > 2; };
    // This is checked directly after the command, before any wait, because a visible row must not
    // depend on the later part of the pass.
    EXPECT_TRUE(own(QStringLiteral("f000")));
    // The rest of the icons come while events are processed, so the test waits for the panel's own
    // end flag, for 20 seconds at most.
    EXPECT_TRUE(UserInput::waitUntil([&] { return m_form->panels().panel[1].iconDone; }, 20000));
    // Steps of 57 give the eight rows 0, 57, 114 and so on up to 399, a sample over the whole
    // length that includes the last row.
    for (int i = 0; i < 400; i += 57)
        EXPECT_TRUE(own(QStringLiteral("f%1").arg(i, 3, 10, QLatin1Char('0')))) << i;
    EXPECT_TRUE(own(QStringLiteral("f399")));
    EXPECT_EQ(status("Command"), QString());
    EXPECT_EQ(status("Status"), statusAfter);
    // The pass through, as its last row leaves the status bar and the pointer.
    EXPECT_EQ(status("Size"), QStringLiteral("100 %"));
    EXPECT_EQ(m_form->MousePointer(), 0);
    EXPECT_FALSE(m_form->ProgressBar1()->isVisible());
}

// "Вид ▸ Таблица" chosen again where every row has its icon: the pass has no row to treat and
// leaves the status bar as it was, "Command" empty.
TEST_F(Form1PanelsTest, AViewCommandWithNoIconLeftToFindLeavesSizeAsItWas)
{
    for (const char *name : {"a.txt", "b.doc", "c.png"})
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/") + QLatin1String(name), "x");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"),
             QStringLiteral("ExtractAllIcon=1\r\n[MainWindow]\r\nView=3\r\nLargeIconOnly=0\r\n"));
    load();
    ASSERT_EQ(lv(1)->View(), Forms::ListView::lvwReport);
    // The pass of the start has to be over already; otherwise the command would find rows to treat
    // and the case would be another one.
    ASSERT_TRUE(m_form->panels().panel[1].iconDone);
    click(1, QStringLiteral("a"));
    const QString size = status("Size");
    // A pass that begins writes its percentage from the start, so a "Size" already at "0 %" could
    // hide one. Any other text makes such a write visible in the comparison below.
    ASSERT_NE(size, QStringLiteral("0 %"));
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Вид"), QStringLiteral("Таблица")}), QString());
    EXPECT_EQ(status("Size"), size);
    EXPECT_EQ(status("Command"), QString());
    EXPECT_FALSE(m_form->ProgressBar1()->isVisible());
}

TEST_F(Form1PanelsTest, TheFirstClickOnTheRestoredSortColumnSortsDescending)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/small.txt"), "1");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/big.txt"), QByteArray(3000, 'b'));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/mid.txt"), QByteArray(200, 'm'));
    // Sort key 2 is the size column and order 0 is ascending, so the panel starts already sorted
    // and the first click has a direction to turn round.
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"),
             QStringLiteral("[MainWindow]\r\nView=3\r\nLargeIconOnly=0\r\nSortKey=2\r\nSortOrder=0\r\n"));
    load();
    Forms::ListView *list = lv(1);
    ASSERT_EQ(list->View(), Forms::ListView::lvwReport);
    // Headers are counted from 1 and sort keys from 0: key 2 is Item(3). The arrow belongs on that
    // header and not on its neighbour.
    EXPECT_TRUE(list->ColumnHeaders().Item(3)->HasIcon());
    EXPECT_FALSE(list->ColumnHeaders().Item(2)->HasIcon());
    // Rows are picked by their picture key, which leaves navigation rows such as ".." out of the
    // compared order.
    const auto files = [&] {
        QStringList out;
        for (Forms::ListItem *item : list->ListItems())
            if (item->SmallIcon() == QLatin1String("Any_File"))
                out << item->Text();
        return out;
    };
    EXPECT_EQ(files(), (QStringList{QStringLiteral("small"), QStringLiteral("mid"), QStringLiteral("big")}));
    QHeaderView *header = list->reportView()->header();
    // Header sections count from 0, so section 2 is the same size column. Five pixels inside its
    // left edge keeps the click off the border, where it would start a resize.
    const QPoint size(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, size);
    QApplication::processEvents();
    // Had the restored order been forgotten, the first click would have sorted ascending again and
    // the files would not have moved.
    EXPECT_EQ(list->SortOrder(), Forms::ListView::lvwDescending);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("big"), QStringLiteral("mid"), QStringLiteral("small")}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, size);
    QApplication::processEvents();
    EXPECT_EQ(list->SortOrder(), Forms::ListView::lvwAscending);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("small"), QStringLiteral("mid"), QStringLiteral("big")}));
}

// A click on "Тип" sorts by the type text as the list itself does, the rows of one type in the
// direction the names' column last had, and leaves the list sorted.
TEST_F(Form1PanelsTest, TheTypeColumnAscendingKeepsTheNamesDirectionWithinAType)
{
    for (const char *name : {"a.txt", "c.txt", "b.doc", "d.doc"})
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/") + QLatin1String(name), "x");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"),
             QStringLiteral("[MainWindow]\r\nView=3\r\nLargeIconOnly=0\r\nSortKey=0\r\nSortOrder=0\r\n"));
    load();
    Forms::ListView *list = lv(1);
    ASSERT_EQ(list->View(), Forms::ListView::lvwReport);
    const auto files = [&] {
        QStringList out;
        for (Forms::ListItem *item : list->ListItems())
            if (item->SmallIcon() == QLatin1String("Any_File"))
                out << item->Text();
        return out;
    };
    QHeaderView *header = list->reportView()->header();
    // The position is computed at each click, since sorting or a changed column width may have
    // moved the sections.
    auto clickHeader = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
        QApplication::processEvents();
    };
    clickHeader(0);  // the names descending
    ASSERT_EQ(files(), (QStringList{"d", "c", "b", "a"}));
    clickHeader(1);  // the types, ascending
    // The doc rows come before the txt rows, and inside each type the names still run downwards:
    // d, b and then c, a. With the names ascending before, the same click would give b, d, a, c.
    EXPECT_EQ(files(), (QStringList{"d", "b", "c", "a"}));
    EXPECT_TRUE(list->Sorted());
    EXPECT_EQ(list->SortKey(), 1);
}

// A click on a panel writes its nine view keys again, also those the panel has not changed: what
// another program wrote there meanwhile gives way to the panel as it is.
TEST_F(Form1PanelsTest, AClickOnAPanelWritesAllItsViewKeysAgain)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/a.txt"), "a");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"),
             QStringLiteral("[MainWindow]\r\nView=2\r\nLargeIconOnly=1\r\nSortKey=0\r\nSortOrder=0\r\ntextBackground=0\r\n"));
    load();
    click(1, QStringLiteral("a"));
    // The value 7 is written straight into the settings after the first click has stored the
    // panel's own values, playing the other program. Three keys stand for the set.
    for (const char *key : {"View", "SortKey", "Width2"})
        QuentaSettings::IniWrite(QStringLiteral("MainWindow"), QLatin1String(key), QStringLiteral("7"));
    // The same row is clicked again, so nothing about the view has changed; a write made only on a
    // change would leave the 7 in place.
    click(1, QStringLiteral("a"));
    // The value is read from the settings file itself, not from the panel, because the file is
    // what the click has to restore.
    const auto value = [](const char *key) {
        return Profile::GetPrivateProfileString(QStringLiteral("MainWindow"), QLatin1String(key), QString(), ShellSettings::IniPath());
    };
    EXPECT_EQ(value("View"), QString::number(lv(1)->View()));
    EXPECT_EQ(value("SortKey"), QString::number(lv(1)->SortKey()));
    EXPECT_EQ(value("Width2"), PanelViews::widthText(lv(1)->ColumnHeaders().Item(2)->Width()));
}

TEST_F(Form1PanelsTest, TheProjectsRootListsItsFoldersAndFilesButNoDatabaseSideFiles)
{
    TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
    // The first three are the side files SQLite keeps beside a database: the write-ahead log, its
    // shared memory and the rollback journal. The last name is an ordinary file that has to remain
    // visible.
    for (const char *name : {"Email.mdb-wal", "Email.mdb-shm", "Email.mdb-journal", "Email~.mdb", "AddressBook~.mdb",
                             "заметки.txt"})
        TestEnv::writeFile(QStringLiteral("Проекты/") + QString::fromUtf8(name), "x");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\r\n"));
    load();
    const QStringList shown = texts(1);
    // Rows lose their extension, so Email.mdb and each of its side files would all read "Email".
    // One such row is allowed for the database itself, more would be side files.
    EXPECT_LE(shown.count(QStringLiteral("Email")), 1) << shown.join(u'|').toStdString();
    for (const char *name : {"Email~", "AddressBook~", "Email.mdb"})
        EXPECT_FALSE(shown.contains(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(shown.contains(QStringLiteral("заметки")));
    // The own folder's sub-folder leaves the folder-number column empty.
    Forms::ListItem *home = find(1, QStringLiteral("Дом"));
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->SubItems(5), QString());
}

TEST_F(Form1PanelsTest, TheBackgroundPictureOfAFolderStaysThroughAResize)
{
    // The picture is only 40 by 30 pixels, far narrower than the panel, so a width near the list's
    // can come from stretching alone.
    QImage sea(40, 30, QImage::Format_RGB32);
    sea.fill(Qt::blue);
    TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
    ASSERT_TRUE(sea.save(TestEnv::home() + QStringLiteral("/Проекты/Дом/sea.png")));
    // The picture is named relative to the folder, and Method lies in the program's own section of
    // the same file.
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/desktop.ini"),
                       "[{BE098140-A513-11D0-A3A4-00C04FD706EC}]\r\nIconArea_Image=sea.png\r\n[Tovrel]\r\nMethod=65537\r\n");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    ASSERT_FALSE(lv(1)->Picture().isNull());
    // The window was loaded at a width of 12000, so the two steps make it once narrower and then
    // wider; the picture has to follow in both directions.
    for (double width : {10000.0, 12500.0}) {
        m_form->setWidth(width);
        QApplication::processEvents();
        m_form->Form_Resize();
        EXPECT_FALSE(lv(1)->Picture().isNull()) << width;
        // Stretched to the panel: as wide as the list.
        EXPECT_NEAR(lv(1)->Picture().size().width(), Forms::Twips::toPixelsX(lv(1)->Width()), 2) << width;
    }
}

TEST_F(Form1PanelsTest, TheQuickSearchBarIsAWindowOverTheTopRightAndEscapeEmptiesIt)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/letter.txt"), "a");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    lv(1)->currentView()->setFocus();
    // Letters typed in the list itself open the bar. "ett" stands in the middle of "letter", so
    // the search finds a part of a name and not just its beginning.
    QTest::keyClicks(lv(1)->currentView(), QStringLiteral("ett"));
    QApplication::processEvents();
    Forms::Form *bar = m_form->panels().quickSearchBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    // A window of its own, with no owner and no title bar, on top of the others.
    EXPECT_TRUE(bar->isWindow());
    EXPECT_EQ(bar->parentWidget(), nullptr);
    EXPECT_TRUE(bar->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(bar->windowFlags() & Qt::FramelessWindowHint);
    // The bar's right edge has to meet the right edge of the main window's client area within two
    // pixels. Its top lies between the top of the window frame and the top of the client area, so
    // it covers no row of the panels. Positions are global because the bar has no parent.
    const auto rightEdges = [&] {
        const int clientRight = m_form->client()->mapToGlobal(QPoint(m_form->client()->width(), 0)).x();
        EXPECT_NEAR(bar->frameGeometry().x() + bar->client()->width(), clientRight, 2);
        EXPECT_GE(bar->frameGeometry().y(), m_form->frameGeometry().y());
        EXPECT_LT(bar->frameGeometry().y(), m_form->client()->mapToGlobal(QPoint(0, 0)).y());
    };
    rightEdges();
    // A narrower main window keeps the bar at its corner.
    m_form->setWidth(9000);
    QApplication::processEvents();
    rightEdges();
    ASSERT_NE(lv(1)->SelectedItem(), nullptr);
    EXPECT_EQ(lv(1)->SelectedItem()->Text(), QStringLiteral("letter"));
    // Esc in the box empties it, and the bar stays.
    auto *box = bar->Controls<Forms::TextBox>(QStringLiteral("txtFind"));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(box->Text(), QString());
    EXPECT_EQ(m_form->panels().quickSearchBar(), bar);
    EXPECT_TRUE(bar->isVisible());
    // The main window closed: the bar goes with it.
    m_form->hide();
    QApplication::processEvents();
    // The bar is asked for again and not read through the earlier pointer, which would dangle if
    // the bar had been deleted. Both a missing bar and a hidden one are accepted.
    bar = m_form->panels().quickSearchBar();
    EXPECT_TRUE(!bar || !bar->isVisible());
}

TEST_F(Form1PanelsTest, TheViewMenusMarkTheModeAndDrawTheirSeparators)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/a.txt"), "a");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    // The view window opens in List 2: that mode alone carries the mark, in both menus.
    const QStringList modes{QStringLiteral("Large"), QStringLiteral("Small"), QStringLiteral("List"),
                            QStringLiteral("List2"), QStringLiteral("Table"), QStringLiteral("Table2")};
    // Each of the six modes is checked, so a second mark left on another mode fails as well as a
    // missing one.
    for (const QString &mode : modes)
        EXPECT_EQ(m_form->Menus(QStringLiteral("mnuView") + mode)->Checked(), mode == QLatin1String("List2")) << mode.toStdString();
    // A separator is a line alone: no "-" item, and no text a style would draw beside the line.
    const auto noDashItems = [](QMenu *menu) {
        for (QAction *a : menu->actions())
            EXPECT_FALSE(a->text() == QLatin1String("-") || (a->isSeparator() && !a->text().isEmpty()))
                << menu->title().toStdString();
    };
    QMenu *main = m_form->Menus(QStringLiteral("mnuView"))->subMenu();
    noDashItems(main);
    int separators = 0;
    for (QAction *a : main->actions())
        separators += a->isSeparator();
    EXPECT_EQ(separators, 4);

    std::vector<std::pair<QAction *, int>> actions;
    Forms::PopupMenu *pop = m_form->panels().popMenu2();
    ASSERT_NE(pop, nullptr);
    // The unique_ptr owns the context menu, and the "Вид" submenu found in it is used only while
    // that owner lives. The menu is built but never shown.
    const std::unique_ptr<QMenu> context = pop->buildMenu(&actions);
    QMenu *view = nullptr;
    for (QAction *a : context->actions())
        if (a->menu() && a->text() == QStringLiteral("Вид"))
            view = a->menu();
    ASSERT_NE(view, nullptr);
    noDashItems(view);
    QStringList marked;
    for (QAction *a : view->actions())
        if (a->isChecked())
            marked << a->text();
    // One mode is marked; the second mark is the switch for transparent icon captions, which is
    // independent of the mode.
    EXPECT_EQ(marked, (QStringList{QStringLiteral("Список 2"), QStringLiteral("Прозрачные подписи под значками")}));
}

TEST_F(Form1PanelsTest, MoveAndDeleteTakeEveryRowTakenByClicksAndNothingWithoutOne)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool toRight;  // the rows arrive in the right panel's folder
    };
    // F6 moves the rows to the right panel's folder and Shift+F8 deletes them. In both cases they
    // leave the source, so toRight alone tells the two results apart.
    const Case cases[] = {{Qt::Key_F6, {}, true}, {Qt::Key_F8, Qt::ShiftModifier, false}};
    for (const Case &c : cases) {
        for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            TestEnv::writeFile(QStringLiteral("Проекты/Дом/") + QString::fromLatin1(name), name);
        // The right folder is emptied for each case. Otherwise the files moved by F6 would still
        // lie there and the deletion would seem to have moved them.
        QDir(TestEnv::home() + QStringLiteral("/Правая")).removeRecursively();
        TestEnv::makeDir(QStringLiteral("Правая"));
        writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
        load();
        click(1, QStringLiteral("a"));
        click(1, QStringLiteral("c"), Qt::ShiftModifier);
        ASSERT_EQ(selected(1), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})) << c.key;
        // One "yes" is queued for each of the three rows. Answers that were not asked for are
        // dropped by clear() further down, so the number of questions is not part of this test.
        for (int i = 0; i < 3; ++i)
            TestEnv::boxes().answerMsg(Boxes::vbYes);
        key(1, c.key, c.mods);
        for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
            EXPECT_FALSE(isFile(QStringLiteral("Проекты/Дом/") + QString::fromLatin1(name))) << c.key << name;
            EXPECT_EQ(isFile(QStringLiteral("Правая/") + QString::fromLatin1(name)), c.toRight) << c.key << name;
        }
        // File d was never selected and has to survive, which shows that the command stops at the
        // end of the range.
        EXPECT_TRUE(isFile(QStringLiteral("Проекты/Дом/d.txt"))) << c.key;
        EXPECT_EQ(texts(1).contains(QStringLiteral("b")), false) << c.key;
        TestEnv::boxes().clear();

        // With every row let go, the key copies nothing and shows nothing.
        for (Forms::ListItem *item : lv(1)->ListItems())
            if (item->Selected())
                click(1, item->Text(), Qt::ControlModifier);
        // Ctrl clicks take rows out one at a time without choosing another, so the panel ends with
        // no selection at all. The current row may still exist, and F5 must not fall back on it.
        ASSERT_TRUE(selected(1).isEmpty()) << c.key;
        key(1, Qt::Key_F5);
        EXPECT_TRUE(TestEnv::boxes().shown().empty()) << c.key;
        EXPECT_FALSE(isFile(QStringLiteral("Правая/d.txt"))) << c.key;
        TestEnv::boxes().clear();
        // The window is destroyed before the next round rewrites the files and settings. Assigning
        // in load() alone would start the new window while the old one still lived.
        m_form.reset();
    }
}

// An FTP work moved into the right panel's table arrives with the size, date and attributes of
// its file, as a file does.
TEST_F(Form1PanelsTest, AMovedFtpWorkShowsItsFilesColumnsInTheRightPanel)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/сайт.url"), "[InternetShortcut]\r\nURL=ftp://127.0.0.1/pub\r\n");
    // View 3 is the table, set for the right panel in its own section, because the row's columns
    // are the subject here.
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"),
             QStringLiteral("[RightWindow]\r\nView=3\r\nLargeIconOnly=0\r\n"));
    load();
    ASSERT_EQ(lv(4)->View(), Forms::ListView::lvwReport);
    click(1, QStringLiteral("сайт"));
    ASSERT_EQ(find(1, QStringLiteral("сайт"))->SmallIcon(), QStringLiteral("FTP_CloseFold"));
    key(1, Qt::Key_F6);
    ASSERT_TRUE(isFile(QStringLiteral("Правая/сайт.url")));
    Forms::ListItem *arrived = find(4, QStringLiteral("сайт"));
    ASSERT_NE(arrived, nullptr) << texts(4).join(u'|').toStdString();
    // The leading space is part of the type text and has to match.
    EXPECT_EQ(arrived->SubItems(1), QStringLiteral(" Рабочий каталог удалённый"));
    EXPECT_FALSE(arrived->SubItems(2).isEmpty());
    EXPECT_FALSE(arrived->SubItems(3).isEmpty());
    // Attributes are trimmed before the check, since a column of blanks alone would not show any
    // attribute.
    EXPECT_FALSE(arrived->SubItems(4).trimmed().isEmpty());
}

// The refresh after a move that fails on the way is reported and ends there: the arrived row
// stays where it was added, the target not sorted again.
TEST_F(Form1PanelsTest, AFailingRefreshAfterAMoveEndsWhereItFailed)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/a.txt"), "a");
    TestEnv::writeFile(QStringLiteral("Правая/b.txt"), "b");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    ASSERT_TRUE(find(4, QStringLiteral("b")));
    // The right folder's table cannot be written: a folder stands where its file would be.
    TestEnv::makeDir(QStringLiteral("Правая/Newname.dat"));
    click(1, QStringLiteral("a"));
    // The queued answer fits only a box whose text contains this part, so the report has to come
    // from that very routine; the pending count below shows that it did.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("в пп RefreshAfterRemovig"));
    key(1, Qt::Key_F6);
    ASSERT_TRUE(isFile(QStringLiteral("Правая/a.txt")));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    const QStringList right = texts(4);
    // The row for a was added behind b. A sort would have put a first, so its place after b shows
    // that the refresh ended before sorting.
    EXPECT_GT(right.indexOf(QStringLiteral("a")), right.indexOf(QStringLiteral("b"))) << right.join(u'|').toStdString();
}

TEST_F(Form1PanelsTest, APressOnTheSelectionKeepsItAndTheDragCarriesEveryRow)
{
    for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"})
        TestEnv::writeFile(QStringLiteral("Проекты/Дом/") + QString::fromLatin1(name), name);
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    click(1, QStringLiteral("a"));
    click(1, QStringLiteral("b"), Qt::ControlModifier);
    click(1, QStringLiteral("d"), Qt::ControlModifier);
    // The press that starts a drag does not take the selection apart.
    QAbstractItemView *view = lv(1)->currentView();
    // The press is sent without a release, as at the beginning of a drag. On a plain click the
    // other rows may be let go, but that has to wait for the release.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, lv(1)->ItemRect(find(1, QStringLiteral("b"))).center());
    EXPECT_EQ(selected(1), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    int allowed = 0;
    // prepareDrag gathers the data of a drag without running one, so the test needs no drop target
    // and no nested drag loop.
    const Forms::DataObject data = lv(1)->prepareDrag(&allowed);
    // The release follows so that the view is not left with a button held down.
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, lv(1)->ItemRect(find(1, QStringLiteral("b"))).center());
    EXPECT_NE(allowed, 0);
    QStringList names;
    for (const QString &f : data.Files())
        names << f.section(u'\\', -1);
    // The order of the carried files is not fixed by this test, so they are sorted before the
    // comparison.
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("d.txt")}));
}

// "Правая ▸ Показать Кэш Internet Explorer" on a right panel already shown with a coloured
// folder: the folder's look goes, "Скрыть Правую панель" is offered. The view window's command
// drops its folder's look too.
TEST_F(Form1PanelsTest, TheRightCacheCommandDropsTheFoldersLookAndOffersToHideThePanel)
{
    // The colours reach the panel as plain numbers: 0x0000FF becomes a ForeColor of 0xFF, and the
    // background 0x00FFFF a BackColor of 0xFFFF.
    TestEnv::writeFile(QStringLiteral("Правая/desktop.ini"),
                       "[{BE098140-A513-11D0-A3A4-00C04FD706EC}]\r\nIconArea_Text=0x0000FF\r\nIconArea_TextBackground=0x00FFFF\r\n");
    TestEnv::writeFile(QStringLiteral("Правая/a.txt"), "a");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/b.txt"), "b");
    load();
    ShellPanels &p = m_form->panels();
    ASSERT_TRUE(m_form->Frame2()->isVisibleTo(m_form.get()));
    ASSERT_EQ(lv(4)->ForeColor(), 0xFF);
    // The command is switched off by hand first, so that finding it enabled at the end can only be
    // the work of the cache command.
    p.setWorksCloseEnabled(false);
    // A click in the view window makes panel 1 the active one, so the command has to change the
    // right panel without taking the activity over.
    click(1, QStringLiteral("b"));
    ASSERT_EQ(m_form->Ind_listview, 1);
    m_form->activateWindow();
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Правая"),
                                                        QStringLiteral("Показать Кэш Internet Explorer Ctrl+E")}),
              QString());
    ASSERT_TRUE(p.panel[4].ieCache);
    // The cache's rows in the system's window text on white.
    EXPECT_EQ(lv(4)->ForeColor(), qint32(0x80000008));
    EXPECT_EQ(lv(4)->BackColor(), 0xFFFFFF);
    EXPECT_TRUE(m_form->PanelBackground[4].picture.isEmpty());
    EXPECT_TRUE(p.worksCloseEnabled());
    EXPECT_EQ(m_form->Frame2()->Caption(), QStringLiteral("Кэш Internet Explorer"));
    // The view window, still the active panel, has its status line back.
    EXPECT_EQ(status("Status"), p.panel[1].statusText);
    // The view window's folder gets its colours only now, after the start, and the refresh below
    // is what reads them. They differ from the right folder's, so the two looks cannot be
    // confused.
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/desktop.ini"),
                       "[{BE098140-A513-11D0-A3A4-00C04FD706EC}]\r\nIconArea_Text=0x00FF00\r\nIconArea_TextBackground=0x0000FF\r\n");
    m_form->panels().mnuPopRefresh_Click();
    ASSERT_EQ(lv(1)->ForeColor(), 0xFF00);
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Окно Просмотра"),
                                                        QStringLiteral("Показать Кэш Internet Explorer Ctrl+E")}),
              QString());
    ASSERT_TRUE(p.panel[1].ieCache);
    EXPECT_EQ(lv(1)->ForeColor(), qint32(0x80000008));
    EXPECT_EQ(lv(1)->BackColor(), 0xFFFFFF);
    EXPECT_TRUE(m_form->PanelBackground[1].picture.isEmpty());
    // The cache lists are shared by the whole process and would be seen by later tests. The window
    // goes before they are cleared, so no panel is left showing rows from them.
    m_form.reset();
    WebCache::CacheLists::shared().clear();
}

// "Правая ▸ Показать архив Web - сайтов": the active panel is activated again (its status text
// back in the status bar); with the right panel active, its filter strip shows files and folders.
TEST_F(Form1PanelsTest, TheRightWebArchiveCommandReactivatesTheActivePanelAndShowsItsFilter)
{
    TestEnv::writeFile(QStringLiteral("web/сайт.mht"), "MIME-Version: 1.0\r\n");
    TestEnv::writeFile(QStringLiteral("Правая/Папка/a.txt"), "a");
    const QString web = WinPath::fromNative(TestEnv::home() + QStringLiteral("/web"));
    // The archive folder is given through the view text, which opens a [Web] section after the
    // [View] keys.
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"),
             QStringLiteral("[Web]\r\nWEBArchive=") + web + QStringLiteral("\r\n"));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/b.txt"), "b");
    load();
    ShellPanels &p = m_form->panels();
    ASSERT_TRUE(m_form->Frame2()->isVisibleTo(m_form.get()));
    // The command is chosen twice, once with each panel active. An ASSERT in the lambda leaves the
    // lambda alone, so the checks after each call show whether the command took effect.
    const auto choose = [&] {
        m_form->activateWindow();
        ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Правая"),
                                                            QStringLiteral("Показать архив Web - сайтов Ctrl+W")}),
                  QString());
    };
    click(1, QStringLiteral("b"));
    ASSERT_EQ(m_form->Ind_listview, 1);
    choose();
    ASSERT_NE(find(4, QStringLiteral("сайт")), nullptr) << texts(4).join(u',').toStdString();
    EXPECT_EQ(p.panel[4].statusText, QStringLiteral("WebArchive"));
    // The right panel has its own status text now, yet the bar shows that of panel 1, which was
    // active before the command and still is.
    EXPECT_EQ(status("Status"), p.panel[1].statusText);
    ASSERT_NE(lv(4)->SelectedItem(), nullptr);
    EXPECT_EQ(lv(4)->SelectedItem()->Text(), QStringLiteral(".."));

    // The right panel active with its folders hidden by the strip's own button.
    click(4, QStringLiteral("сайт"));
    ASSERT_EQ(m_form->Ind_listview, 4);
    Forms::Toolbar *bar = m_form->Toolbar2();
    bar->ClickButton(QStringLiteral("CloseFold"));
    // The folders must really be hidden and the button up before the command runs; otherwise the
    // switch back to showing them could not be seen.
    ASSERT_FALSE(p.panel[4].filter.ShowFolders);
    ASSERT_EQ(bar->Buttons().Item(QStringLiteral("CloseFold"))->Value(), 0);
    choose();
    EXPECT_TRUE(p.panel[4].filter.ShowFolders);
    // The filter and its buttons are separate states, so the button values are checked as well:
    // folders and files pressed, hidden files not.
    EXPECT_EQ(bar->Buttons().Item(QStringLiteral("CloseFold"))->Value(), 1);
    EXPECT_EQ(bar->Buttons().Item(QStringLiteral("File"))->Value(), 1);
    EXPECT_EQ(bar->Buttons().Item(QStringLiteral("ShowHidden"))->Value(), 0);
}

// The copy buttons between the panels tell where their copy goes when the pointer rests on them.
TEST_F(Form1PanelsTest, TheCopyButtonsBetweenThePanelsNameTheirTargetsInTheirTips)
{
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/b.txt"), "b");
    load();
    const std::pair<const char *, const char *> tips[] = {
        {"cmdAdd1_4", "Скопировать файлы в список Правой Панели"},
        {"cmdAddMainW", "Скопировать файлы в Окно просмотра"},
        {"cmdAdd", "Добавить ярлык Приложения в Кэш"},
        {"cmdAddApp", "Добавить ярлык Приложения в список Правого фрейма"},
        {"cmdAdd2_3", "Скопировать файл в Кэш"},
    };
    for (const auto &[name, tip] : tips) {
        auto *button = m_form->Controls<Forms::CommandButton>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        const QPoint at = button->rect().center();
        // The tooltip event is built and sent by hand at the middle of the button, so the test
        // does not have to wait for the pointer to rest there.
        QHelpEvent rest(QEvent::ToolTip, at, button->mapToGlobal(at));
        QApplication::sendEvent(button, &rest);
        EXPECT_EQ(QToolTip::text(), QString::fromUtf8(tip)) << name;
        // The tip is taken down before the next button, so that a button without one cannot pass
        // on the text left by its neighbour.
        QToolTip::hideText();
    }
}

// A first start without a settings file: the new file holds the built-in archivers in section
// "Arc", so an ARJ archive can be made self-extracting ("-je").
TEST_F(Form1PanelsTest, AFirstStartWritesTheBuiltInArchiversIntoTheNewSettingsFile)
{
    cQuenta &q = cQuenta::instance();
    // The projects folder is made beforehand under the private path, because this test writes no
    // settings that would name another one.
    QDir().mkpath(WinPath::toNative(q.PathAndSlash(q.GetPrivatePath()) + QStringLiteral("Проекты")));
    // The first start asks for the options, and Result 1 answers that dialog.
    TestEnv::boxes().answerDialog(QStringLiteral("frmOptions"), {{QStringLiteral("Result"), 1}});
    // The case depends on the settings file being absent, so this is checked before the window
    // starts and creates it.
    ASSERT_FALSE(QFileInfo::exists(WinPath::toNative(ShellSettings::IniPath())));
    load();
    const QString ini = ShellSettings::IniPath();
    const auto key = [&](const char *name) {
        return Profile::GetPrivateProfileString(QStringLiteral("Arc"), QString::fromLatin1(name), QStringLiteral("<none>"), ini);
    };
    const std::pair<const char *, const char *> keys[] = {
        {"ArjSFXKey", "-je"}, {"ZipPackKeys", "-u"}, {"RarDelKey", "d"},
        {"ArjUnPackKeys", "e -u -y"}, {"ZipUnpackKeysFullPath", "-u"},
    };
    for (const auto &[name, value] : keys)
        EXPECT_EQ(key(name), QString::fromLatin1(value)) << name;
    EXPECT_EQ(Profile::GetPrivateProfileKeys(QStringLiteral("Arc"), ini).size(), 36);
    // The table in memory has to agree with the file: record 2 carries the same ARJ key that was
    // read above as ArjSFXKey.
    EXPECT_EQ(m_form->panels().archiverTable().record(2).SFXKey, QStringLiteral("-je"));
}

// Alt+Z packs the view window's selection into the right panel's folder; the row the user was
// on is selected again afterwards.
TEST_F(Form1PanelsTest, PackingIntoTheRightPanelSelectsTheSourceRowAgain)
{
    // Packing runs the external zip program, so the test is skipped on a machine that has none.
    if (QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty())
        GTEST_SKIP() << "no zip";
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/a.txt"), "a");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/b.txt"), "b");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    click(1, QStringLiteral("b"));
    ASSERT_EQ(selected(1), QStringList{QStringLiteral("b")});
    // The name is given without an extension; the archive then appears on disk as пакет.zip and in
    // the panel as "пакет".
    TestEnv::boxes().answerDialog(QStringLiteral("frmInputNameAndFlags"),
                                  {{QStringLiteral("OKFlag"), true}, {QStringLiteral("name"), QStringLiteral("пакет")}});
    key(1, Qt::Key_Z, Qt::AltModifier);
    ASSERT_TRUE(QFileInfo::exists(TestEnv::home() + QStringLiteral("/Правая/пакет.zip")));
    ASSERT_NE(find(4, QStringLiteral("пакет")), nullptr) << texts(4).join(u',').toStdString();
    EXPECT_EQ(selected(4), QStringList{QStringLiteral("пакет")});
    // The selection is kept apart in each panel: the new archive is selected in the right one
    // while b is selected again in the source.
    EXPECT_EQ(selected(1), QStringList{QStringLiteral("b")});

    // The archive opened in the right panel: its reading leaves no percentage behind.
    click(4, QStringLiteral("пакет"));
    // Enter on the archive lists its contents in the same panel, where b, the one file packed, has
    // to appear.
    key(4, Qt::Key_Return);
    ASSERT_NE(find(4, QStringLiteral("b")), nullptr) << texts(4).join(u',').toStdString();
    EXPECT_EQ(status("Size"), QString());
}

// Shift and the right button on a folder of the view window open the folder-menu window at the
// panel's Top + Y + 2.5 status-bar heights, below the point from the upper half of the panel;
// a left click in the panel closes it.
TEST_F(Form1PanelsTest, ShiftRightClickOpensTheFolderMenuWindowBelowThePoint)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Папка/смета.txt"), "1");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/b.txt"), "b");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    Forms::ListItem *folder = find(1, QStringLiteral("Папка"));
    ASSERT_NE(folder, nullptr) << texts(1).join(u',').toStdString();
    QAbstractItemView *view = lv(1)->currentView();
    // The point is taken once and used for both clicks of the right and left button, so the second
    // certainly falls in the panel at the same place.
    const QPoint at = lv(1)->ItemRect(folder).center();
    // The folder is selected by a plain click first, so the Shift held with the right button has
    // no range to extend from another row.
    click(1, QStringLiteral("Папка"));
    QTest::mouseClick(view->viewport(), Qt::RightButton, Qt::ShiftModifier, at);
    QApplication::processEvents();
    StartMenu::frmMenu *menu = StartMenu::StartMenuWindow::current();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    QStringList rows;
    for (const StartMenu::Row &r : menu->level().rows())
        rows << r.caption;
    EXPECT_TRUE(rows.contains(QStringLiteral("Папка"))) << rows.join(u',').toStdString();
    // The file may be shown with or without its extension, and either form is accepted.
    EXPECT_TRUE(rows.contains(QStringLiteral("смета.txt")) || rows.contains(QStringLiteral("смета"))) << rows.join(u',').toStdString();
    // The click point is relative to the viewport; it is mapped to the list itself, because the
    // expected place is counted from the list's Top and Left.
    const QPoint inList = view->viewport()->mapTo(lv(1), at);
    // The sum is made in twips and converted to pixels once at the end, which avoids adding up
    // rounding errors: window top, list top, Y of the click and two and a half heights of the
    // status bar.
    const int top = Forms::Twips::toPixelsY(m_form->Top() + lv(1)->Top() + Forms::Twips::fromPixelsY(inList.y()) +
                                            2.5 * m_form->StatusBar1()->Height());
    const int left = Forms::Twips::toPixelsX(m_form->Left() + lv(1)->Left() + Forms::Twips::fromPixelsX(inList.x()));
    EXPECT_NEAR(menu->y(), top, 2);
    EXPECT_NEAR(menu->x(), left, 2);
    // The lower end of the menu must not reach below the top of the status bar.
    EXPECT_LE(menu->geometry().bottom(), m_form->StatusBar1()->mapToGlobal(QPoint(0, 0)).y());

    // The QPointer turns null if closing deletes the menu, so the check after the click never
    // reads a destroyed window.
    QPointer<StartMenu::frmMenu> open(menu);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_TRUE(!open || !open->isVisible());
}

// Alt+Space on a folder row opens its folder menu under the hourglass, which goes once the menu is
// up; inside an archive it opens none.
TEST_F(Form1PanelsTest, AltSpaceOpensTheFolderMenuUnderTheHourglassButNoneInsideAnArchive)
{
    if (QStandardPaths::findExecutable(QStringLiteral("zip")).isEmpty())
        GTEST_SKIP() << "no zip";
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Папка/смета.txt"), "1");
    TestEnv::writeFile(QStringLiteral("Z/Внутри/x.txt"), "x");
    QProcess zip;
    // zip runs inside the folder Z, so the archive's entries are relative and "Внутри" appears at
    // the archive's top level.
    zip.setWorkingDirectory(TestEnv::home() + QStringLiteral("/Z"));
    zip.start(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"),
                                      TestEnv::home() + QStringLiteral("/Проекты/Дом/arc.zip"), QStringLiteral(".")});
    ASSERT_TRUE(zip.waitForFinished(60000));
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    QAbstractItemView *view = lv(1)->currentView();
    // The row is looked up at each call, since entering the archive replaces the rows. The ASSERT
    // ends the lambda alone, which is why the calls are wrapped in ASSERT_NO_FATAL_FAILURE.
    auto pressOn = [&](const QString &text, Qt::Key k, Qt::KeyboardModifiers mods) {
        const QModelIndex row = UserInput::rowWithText(view, text);
        ASSERT_TRUE(row.isValid()) << text.toStdString() << ": " << texts(1).join(u',').toStdString();
        UserInput::clickRow(view, row);
        UserInput::key(k, mods);
        QApplication::processEvents();
    };
    {
        const BusyWatch watch(m_form.get());
        ASSERT_NO_FATAL_FAILURE(pressOn(QStringLiteral("Папка"), Qt::Key_Space, Qt::AltModifier));
        StartMenu::frmMenu *menu = StartMenu::StartMenuWindow::current();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(menu->isVisible());
        // The watch is asked for the state at the moment the menu window appeared, and right after
        // that for the present one: busy at the first, no longer busy at the second.
        EXPECT_TRUE(watch.busyAt(menu->objectName())) << watch.seen.join(u',').toStdString();
        EXPECT_FALSE(watch.busy());
        menu->close();
    }
    ASSERT_NO_FATAL_FAILURE(pressOn(QStringLiteral("arc"), Qt::Key_Return, {}));
    // A flag other than 0 means that the panel is inside an archive; without this check the
    // missing menu could have a simpler cause.
    ASSERT_NE(m_form->panels().GetArcFlag(1), 0);
    ASSERT_NO_FATAL_FAILURE(pressOn(QStringLiteral("Внутри"), Qt::Key_Space, Qt::AltModifier));
    StartMenu::frmMenu *menu = StartMenu::StartMenuWindow::current();
    EXPECT_TRUE(!menu || !menu->isVisible());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// "Навигация" opens the folder menu where the pointer is when the item is chosen, not where the
// right button was pressed.
TEST_F(Form1PanelsTest, NavigationOpensTheFolderMenuAtThePointer)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Папка/смета.txt"), "1");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    m_form->activateWindow();
    // The keys and clicks that follow are aimed at the active window, so the test waits until the
    // main window has become it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    QAbstractItemView *view = lv(1)->currentView();
    const QModelIndex row = UserInput::rowWithText(view, QStringLiteral("Папка"));
    ASSERT_TRUE(row.isValid()) << texts(1).join(u',').toStdString();
    UserInput::clickRow(view, row);
    // The place of the right click is remembered in global coordinates, to show at the end that
    // the menu did not open there.
    const QPoint pressed = view->viewport()->mapToGlobal(view->visualRect(row).center());
    QPoint pointer;
    // The menu is open: the pointer goes elsewhere beside it, and its first item is chosen by the
    // keys.
    QTimer chooser;
    QObject::connect(&chooser, &QTimer::timeout, [&] {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            return;
        chooser.stop();
        // The target lies 60 pixels to the left of the popup, outside its items, and is held at 0
        // when the popup stands close to the screen's edge.
        pointer = QPoint(std::max(0, popup->geometry().left() - 60), popup->geometry().top() + 30);
        // Down marks the first item before the pointer moves, and Enter then chooses it; a click
        // would have had to bring the pointer back onto the menu.
        UserInput::key(Qt::Key_Down);
        QCursor::setPos(pointer);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    chooser.start(10);
    UserInput::clickRow(view, row, {}, Qt::RightButton);
    // If no popup appeared, the timer is still running and would act on some later one, so it is
    // stopped here too.
    chooser.stop();
    QApplication::processEvents();
    StartMenu::frmMenu *menu = StartMenu::StartMenuWindow::current();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->isVisible());
    // The expected edge is the window's left in pixels plus the pointer's x counted from the
    // client area.
    const int left = Forms::Twips::toPixelsX(m_form->Left()) + m_form->client()->mapFromGlobal(pointer).x();
    EXPECT_NEAR(menu->x(), left, 3) << "pressed at " << pressed.x() << ", pointer at " << pointer.x();
    // The two places have to be more than 20 pixels apart, or the tolerance of the check above
    // could accept the wrong one.
    EXPECT_GT(std::abs(pointer.x() - pressed.x()), 20);
    menu->close();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// A shortcut of the name already in the target is replaced without a question: F11 into the right
// panel's folder, "Создать проект-ссылку" into the current project, "Добавить в Кэш" into its
// application cache.
TEST_F(Form1PanelsTest, ShortcutsReplaceTheirNamesakesWithoutAQuestion)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/tool.bin"), "bin");
    // The old shortcuts are mere texts: "mine" marks what has to be replaced, and "new" is what
    // the cache copy has to hold afterwards.
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Cache/app.lnk"), "mine");
    TestEnv::writeFile(QStringLiteral("Правая/tool.lnk"), "mine");
    TestEnv::writeFile(QStringLiteral("Правая/app.lnk"), "new");
    TestEnv::makeDir(QStringLiteral("Правая/Папка"));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Папка.lnk"), "mine");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    m_form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
    const QString home = m_projects + QStringLiteral("\\Дом");
    // The executable stored in the shortcut is returned; the other values are read because the
    // call hands them back together.
    auto target = [](const QString &lnk) {
        QString exe, dir, args, icon;
        qint32 index = 0, show = 0;
        cShell().GetShellLinkInfo(lnk, exe, dir, args, icon, index, show);
        return exe;
    };
    auto rowOf = [&](int n, const QString &text) {
        const QModelIndex row = UserInput::rowWithText(lv(n)->currentView(), text);
        // A lambda that returns a value cannot use ASSERT, so a missing row is reported with
        // EXPECT and an invalid index is returned.
        EXPECT_TRUE(row.isValid()) << text.toStdString() << ": " << texts(n).join(u',').toStdString();
        return row;
    };

    UserInput::clickRow(lv(1)->currentView(), rowOf(1, QStringLiteral("tool")));
    // The dialog only sets the shortcut's name, tool, which the target folder already has. No
    // answer is queued for a question about replacing it, so such a question would show up among
    // the unexpected boxes.
    TestEnv::boxes().answerDialog(QStringLiteral("frmCreateLnkMode"), {{QStringLiteral("CancelFlag"), false},
                                                                     {QStringLiteral("Text1"), QStringLiteral("tool")},
                                                                     {QStringLiteral("OptAuto"), false}});
    UserInput::key(Qt::Key_F11);
    // The shortcut in the right folder has to point to the file in the project, compared as paths
    // and not as plain texts.
    EXPECT_TRUE(WinPath::samePath(target(m_right + QStringLiteral("\\tool.lnk")), home + QStringLiteral("\\tool.bin")));

    QAbstractItemView *right = lv(4)->currentView();
    TestEnv::boxes().answerInput(QStringLiteral("Папка"), QStringLiteral("Ведите имя проекта"));
    // The row is looked up inside the opening function, at the moment of the right click, after
    // the earlier commands may have listed the panel again.
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy(
                  [&] { UserInput::clickRow(right, rowOf(4, QStringLiteral("Папка")), {}, Qt::RightButton); },
                  {QStringLiteral("Создать проект-ссылку")}),
              QString());
    EXPECT_TRUE(WinPath::samePath(target(home + QStringLiteral("\\Папка.lnk")), m_right + QStringLiteral("\\Папка")));

    EXPECT_EQ(UserInput::chooseInPopupOpenedBy(
                  [&] { UserInput::clickRow(right, rowOf(4, QStringLiteral("app")), {}, Qt::RightButton); },
                  {QStringLiteral("Добавить в Кэш")}),
              QString());
    // The contents are compared, since the name existed before and would not show whether the file
    // was replaced.
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/Проекты/Дом/Cache/app.lnk")), QByteArray("new"));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// "Свойства" on a row the right panel lists from its alternative path shows the file that lies
// there.
TEST_F(Form1PanelsTest, PropertiesOfARowFromTheAlternativePathShowTheFileThere)
{
    TestEnv::writeFile(QStringLiteral("Другая/отчёт.txt"), "x");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    const QString other = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Другая"));
    ShellPanels &p = m_form->panels();
    // The alternative path is put into the panel's state and also handed to Navigate, so that the
    // listing and the later commands on its rows agree on where the files lie.
    p.panel[4].altPath = other;
    p.panel[4].altFolders = QStringList();
    p.Navigate(m_form->state().Path4, QStringLiteral("*.*"), 4, 0, other, QStringList());
    QApplication::processEvents();
    QAbstractItemView *right = lv(4)->currentView();
    const QModelIndex row = UserInput::rowWithText(right, QStringLiteral("отчёт"));
    ASSERT_TRUE(row.isValid()) << texts(4).join(u',').toStdString();
    // The dialog is answered without setting any value, as only what it was opened with matters
    // here.
    TestEnv::boxes().answerDialog(QStringLiteral("frmFileProp"), {});
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy([&] { UserInput::clickRow(right, row, {}, Qt::RightButton); },
                                               {QStringLiteral("Свойства")}),
              QString());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // The path has to begin with the alternative folder. Joined to the panel's own folder it would
    // name a file that does not exist.
    EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmFileProp")).value(QStringLiteral("Path")).toString(),
              other + QStringLiteral("\\отчёт.txt"));
}

// "Переместить в проект ..." ends with the panel's refresh: the address book's lock file in the
// projects root hidden, the ".." row selected.
TEST_F(Form1PanelsTest, AMoveIntoAnotherProjectEndsWithThePanelsRefresh)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/a.txt"), "a");
    TestEnv::makeDir(QStringLiteral("Проекты/Сад"));
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    const QString lock = m_projects + QStringLiteral("\\Addressbook.ldb");
    // The lock file is written after the start, so the listing of the start cannot have hidden it;
    // the check below confirms that it is visible before the move.
    TestEnv::writeFile(QStringLiteral("Проекты/Addressbook.ldb"), "");
    ASSERT_FALSE(Files::GetAttr(lock) & Files::vbHidden);
    QAbstractItemView *view = lv(1)->currentView();
    const QModelIndex row = UserInput::rowWithText(view, QStringLiteral("a"));
    ASSERT_TRUE(row.isValid()) << texts(1).join(u',').toStdString();
    UserInput::clickRow(view, row);
    // The chosen folder is given as the dialog returns it, relative and beginning with the
    // projects folder's own name.
    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"),
                                  {{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), QStringLiteral("Проекты\\Сад")}});
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy([&] { UserInput::clickRow(view, row, {}, Qt::RightButton); },
                                               {QStringLiteral("Переместить в проект ...")}),
              QString());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    ASSERT_TRUE(isFile(QStringLiteral("Проекты/Сад/a.txt")));
    // The hidden attribute is set by the refresh and by nothing the test does, which makes it a
    // sign that the refresh ran.
    EXPECT_TRUE(Files::GetAttr(lock) & Files::vbHidden);
    ASSERT_NE(lv(1)->SelectedItem(), nullptr);
    EXPECT_EQ(lv(1)->SelectedItem()->Text(), QStringLiteral(".."));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u',').toStdString();
}

// The rename of a file from the context menu works under the hourglass once its name is given:
// the question about the name another file has comes with it, and it goes when the rename ends.
TEST_F(Form1PanelsTest, ARenameWorksUnderTheHourglassOnceTheNameIsGiven)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/a.txt"), "a");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/b.txt"), "b");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    QAbstractItemView *view = lv(1)->currentView();
    const QModelIndex row = UserInput::rowWithText(view, QStringLiteral("a"));
    ASSERT_TRUE(row.isValid()) << texts(1).join(u',').toStdString();
    UserInput::clickRow(view, row);
    // The name given is that of b.txt, which already exists, so the rename cannot go on without
    // the question answered next.
    TestEnv::boxes().answerDialog(QStringLiteral("frmNewDoc"), {{QStringLiteral("OKFlag"), true},
                                                              {QStringLiteral("FileName"), QStringLiteral("b")},
                                                              {QStringLiteral("FileExtension"), QStringLiteral("txt")}});
    // Answer 4 leaves a.txt under its old name, as the last check shows, so the end of the
    // hourglass is tested on a rename that was given up.
    TestEnv::boxes().answerDialog(QStringLiteral("frmDlgFO"), {{QStringLiteral("cmdNumber"), 4}});
    const BusyWatch watch(m_form.get());
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy([&] { UserInput::clickRow(view, row, {}, Qt::RightButton); },
                                               {QStringLiteral("Переименовать")}),
              QString());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // The state is taken as the question appears, which is after the name dialog. The check below
    // then shows that the pointer was given back although nothing was renamed.
    EXPECT_TRUE(watch.busyAt(QStringLiteral("frmDlgFO"))) << watch.seen.join(u',').toStdString();
    EXPECT_FALSE(watch.busy());
    EXPECT_TRUE(isFile(QStringLiteral("Проекты/Дом/a.txt")));
}

// An FTP work opened from a coloured folder of the view window or of the right panel shows the
// site in the system's colours, without the folder's look; one whose site cannot be reached
// leaves the folder as it looks.
TEST_F(Form1PanelsTest, AnFtpWorkOpensWithoutTheLookOfTheFolderItLiesIn)
{
    // The internet layer keeps state for the whole process, so it is reset before this test and
    // again at its end.
    WinInet::resetForTests();
    const QString server = TestEnv::makeDir(QStringLiteral("srv"));
    TestEnv::writeFile(QStringLiteral("srv/pub/отчёт.txt"), "report");
    FtpPeer peer;
    ASSERT_TRUE(peer.startPyftpdlib(server));
    FtpWork::WorkProps props;
    props.user = peer.user;
    props.password = peer.password;
    props.passiveMode = true;
    // Both folders get the same colours and a work of the same name, so one loop can check the
    // view window and the right panel alike.
    for (const char *folder : {"Проекты/Дом", "Правая"}) {
        TestEnv::writeFile(QString::fromUtf8(folder) + QStringLiteral("/desktop.ini"),
                           "[{BE098140-A513-11D0-A3A4-00C04FD706EC}]\r\nIconArea_Text=0x0000FF\r\nIconArea_TextBackground=0x00FFFF\r\n");
        const QString work = TestEnv::writeFile(QString::fromUtf8(folder) + QStringLiteral("/сайт.url"), "");
        // The server's port is known only once it has started, so the address is written into the
        // work file at run time.
        ASSERT_TRUE(FtpWork::WriteFtpWorkProps(WinPath::fromNative(work),
                                               QStringLiteral("ftp://127.0.0.1:%1/pub").arg(peer.port()), props));
    }
    const QString away = TestEnv::writeFile(QStringLiteral("Проекты/Дом/далёкий.url"), "");
    {
        // A second server is started merely to obtain a port. It ends with this block, so the
        // address kept in the work leads to a port where it no longer listens.
        FtpPeer gone;
        ASSERT_TRUE(gone.startPyftpdlib(server));
        ASSERT_TRUE(FtpWork::WriteFtpWorkProps(WinPath::fromNative(away),
                                               QStringLiteral("ftp://127.0.0.1:%1/pub").arg(gone.port()), props));
    }
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    ASSERT_EQ(lv(1)->ForeColor(), 0xFF);
    click(1, QStringLiteral("далёкий"));
    // The failed connection is reported in one box, and the pending count after the key shows that
    // it came.
    TestEnv::boxes().answerMsg(Boxes::vbOK);
    key(1, Qt::Key_Return);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // The folder's colours have to survive the failure: they may be dropped only once the site is
    // really shown.
    EXPECT_EQ(lv(1)->ForeColor(), 0xFF);
    EXPECT_EQ(lv(1)->BackColor(), 0xFFFF);
    for (int n : {1, 4}) {
        // The folder's look is checked again for each panel just before opening, so that the
        // system colours found afterwards are the result of this opening.
        ASSERT_EQ(lv(n)->ForeColor(), 0xFF) << n;
        click(n, QStringLiteral("сайт"));
        key(n, Qt::Key_Return);
        // The file from the server's folder proves that the site is listed, and that the colours
        // below belong to it and not to an empty panel.
        ASSERT_NE(find(n, QStringLiteral("отчёт")), nullptr) << n << ": " << texts(n).join(u',').toStdString();
        EXPECT_EQ(lv(n)->ForeColor(), DesktopIni::DefaultTextColor()) << n;
        EXPECT_EQ(lv(n)->BackColor(), DesktopIni::DefaultTextBackground()) << n;
    }
    WinInet::resetForTests();
}

} // namespace
