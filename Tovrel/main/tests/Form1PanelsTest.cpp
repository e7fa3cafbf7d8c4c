// The panels as the loaded main window gives them to a user: several rows taken by Ctrl and
// Shift clicks and worked on by the commands, keys in a panel without a current row, the status
// line after the start, the view commands, the header sort, the folder rows' columns, the
// background picture, the objects of the projects root, the quick search and the "Вид" menu.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/DataObject.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/panels/ShellPanels.h"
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
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace {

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
    void TearDown() override
    {
        m_form.reset();
        QuentaSettings::setAppPath(QString());
        Registry::reset();
    }
    // The settings of a user whose right panel shows the folder "Правая".
    void writeIni(const QString &path, const QString &view = {})
    {
        ShellWindowFixture::writeIniText(QStringLiteral("[Path]\r\nProjects=") + m_projects + QStringLiteral("\r\nRoot=") + m_projects +
                                         QStringLiteral("\r\n") + path + QStringLiteral("Par_dir4=C:\\elsewhere\r\nWork=") + m_right +
                                         QStringLiteral("\r\n[View]\r\nWork=1\r\nApp=1\r\nSrv=1\r\n") + view);
    }
    void load()
    {
        m_form = ShellWindowFixture::start(m_app);
        m_form->setWidth(12000);
        m_form->setHeight(8000);
        QApplication::processEvents();
        m_form->Form_Resize();
    }
    Forms::ListView *lv(int n) { return m_form->ListView1(n); }
    QString status(const char *key) { return m_form->StatusBar1()->Panels().Item(QString::fromLatin1(key))->Text(); }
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
        ASSERT_NE(item, nullptr) << text.toStdString();
        QAbstractItemView *view = lv(n)->currentView();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, lv(n)->ItemRect(item).center());
    }
    void key(int n, Qt::Key k, Qt::KeyboardModifiers mods = {})
    {
        lv(n)->currentView()->setFocus();
        QTest::keyClick(lv(n)->currentView(), k, mods);
        QApplication::processEvents();
    }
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
    click(1, QStringLiteral("a"));
    click(1, QStringLiteral("c"), Qt::ControlModifier);
    click(1, QStringLiteral("e"), Qt::ControlModifier);
    EXPECT_EQ(selected(1), (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("e")}));
    click(1, QStringLiteral("b"));
    click(1, QStringLiteral("d"), Qt::ShiftModifier);
    EXPECT_EQ(selected(1), (QStringList{QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    // No current row among the selected ones: the command still takes all three.
    key(1, Qt::Key_F5);
    for (const char *name : {"b.txt", "c.txt", "d.txt"})
        EXPECT_TRUE(isFile(QStringLiteral("Правая/") + QString::fromLatin1(name))) << name;
    for (const char *name : {"a.txt", "e.txt"})
        EXPECT_FALSE(isFile(QStringLiteral("Правая/") + QString::fromLatin1(name))) << name;
    for (const char *name : {"b", "c", "d"})
        EXPECT_NE(find(4, QString::fromLatin1(name)), nullptr) << name;
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

TEST_F(Form1PanelsTest, KeysOfThePanelItselfRunInARootWithoutACurrentRow)
{
    TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
    TestEnv::makeDir(QStringLiteral("Проекты/Сад"));
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\r\n"));
    load();
    ASSERT_FALSE(lv(1)->ListItems().Count() == 0);
    ASSERT_EQ(lv(1)->SelectedItem(), nullptr);
    TestEnv::boxes().answerInput(QStringLiteral("Новый"), QStringLiteral("Введите имя новой папки"));
    key(1, Qt::Key_F7);
    EXPECT_TRUE(QFileInfo(TestEnv::home() + QStringLiteral("/Проекты/Новый")).isDir());
    key(1, Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(lv(1)->View(), Forms::ListView::lvwReport);
    for (const auto &s : TestEnv::boxes().shown())
        EXPECT_FALSE(s.prompt.contains(QStringLiteral("Listviw1_KeyDown"))) << s.prompt.toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

TEST_F(Form1PanelsTest, TheStatusShowsTheViewWindowsFolderAfterTheStart)
{
    TestEnv::makeDir(QStringLiteral("Проекты/Дом/Крыша/Чердак"));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/Крыша/Чердак/x.txt"), "x");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\nPath1=") + m_projects +
             QStringLiteral("\\Дом\\Крыша\\Чердак\r\nPar_dir=\r\n"));
    load();
    EXPECT_EQ(status("Status"), QStringLiteral("\\Дом\\Крыша\\Чердак"));
    EXPECT_EQ(m_form->Ind_listview, 1);
    ASSERT_NE(lv(1)->SelectedItem(), nullptr);
    EXPECT_EQ(lv(1)->SelectedItem()->Text(), QStringLiteral(".."));
}

TEST_F(Form1PanelsTest, AViewCommandNamesItselfAndSelectsDotDotAfterTheReListing)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/a.txt"), "a");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    struct Case { const char *menu; const char *text; };
    // The panel starts in List 2; each of these ends the large icons or starts them and so lists
    // the folder again.
    const Case cases[] = {{"mnuViewList", "Список"},      {"mnuViewList2", "Список 2"}, {"mnuViewSmall", "SmallIcon"},
                          {"mnuViewTable2", "Таблица 2"}, {"mnuViewTable", "Таблица"}};
    for (const Case &c : cases) {
        click(1, QStringLiteral("a"));
        m_form->Menus(QString::fromLatin1(c.menu))->action()->trigger();
        QApplication::processEvents();
        EXPECT_EQ(status("Command"), QString::fromUtf8(c.text)) << c.menu;
        EXPECT_TRUE(m_form->Menus(QString::fromLatin1(c.menu))->Checked()) << c.menu;
        EXPECT_EQ(selected(1), QStringList{QStringLiteral("..")}) << c.menu;
    }
}

TEST_F(Form1PanelsTest, TheFirstClickOnTheRestoredSortColumnSortsDescending)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/small.txt"), "1");
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/big.txt"), QByteArray(3000, 'b'));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/mid.txt"), QByteArray(200, 'm'));
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"),
             QStringLiteral("[MainWindow]\r\nView=3\r\nLargeIconOnly=0\r\nSortKey=2\r\nSortOrder=0\r\n"));
    load();
    Forms::ListView *list = lv(1);
    ASSERT_EQ(list->View(), Forms::ListView::lvwReport);
    EXPECT_TRUE(list->ColumnHeaders().Item(3)->HasIcon());
    EXPECT_FALSE(list->ColumnHeaders().Item(2)->HasIcon());
    const auto files = [&] {
        QStringList out;
        for (Forms::ListItem *item : list->ListItems())
            if (item->SmallIcon() == QLatin1String("Any_File"))
                out << item->Text();
        return out;
    };
    EXPECT_EQ(files(), (QStringList{QStringLiteral("small"), QStringLiteral("mid"), QStringLiteral("big")}));
    QHeaderView *header = list->reportView()->header();
    const QPoint size(header->sectionViewportPosition(2) + 5, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, size);
    QApplication::processEvents();
    EXPECT_EQ(list->SortOrder(), Forms::ListView::lvwDescending);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("big"), QStringLiteral("mid"), QStringLiteral("small")}));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, size);
    QApplication::processEvents();
    EXPECT_EQ(list->SortOrder(), Forms::ListView::lvwAscending);
    EXPECT_EQ(files(), (QStringList{QStringLiteral("small"), QStringLiteral("mid"), QStringLiteral("big")}));
}

TEST_F(Form1PanelsTest, TheProjectsRootListsItsFoldersAndFilesButNoDatabaseSideFiles)
{
    TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
    for (const char *name : {"Email.mdb-wal", "Email.mdb-shm", "Email.mdb-journal", "Email~.mdb", "AddressBook~.mdb",
                             "заметки.txt"})
        TestEnv::writeFile(QStringLiteral("Проекты/") + QString::fromUtf8(name), "x");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\r\n"));
    load();
    const QStringList shown = texts(1);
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
    QImage sea(40, 30, QImage::Format_RGB32);
    sea.fill(Qt::blue);
    TestEnv::makeDir(QStringLiteral("Проекты/Дом"));
    ASSERT_TRUE(sea.save(TestEnv::home() + QStringLiteral("/Проекты/Дом/sea.png")));
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/desktop.ini"),
                       "[{BE098140-A513-11D0-A3A4-00C04FD706EC}]\r\nIconArea_Image=sea.png\r\n[Tovrel]\r\nMethod=65537\r\n");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    ASSERT_FALSE(lv(1)->Picture().isNull());
    for (double width : {10000.0, 12500.0}) {
        m_form->setWidth(width);
        QApplication::processEvents();
        m_form->Form_Resize();
        EXPECT_FALSE(lv(1)->Picture().isNull()) << width;
        // Stretched to the panel: as wide as the list.
        EXPECT_NEAR(lv(1)->Picture().size().width(), Forms::Twips::toPixelsX(lv(1)->Width()), 2) << width;
    }
}

TEST_F(Form1PanelsTest, TheQuickSearchBarIsAChildAtTheTopRightAndEscapeClosesIt)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Дом/letter.txt"), "a");
    writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
    load();
    lv(1)->currentView()->setFocus();
    QTest::keyClicks(lv(1)->currentView(), QStringLiteral("ett"));
    QApplication::processEvents();
    Forms::Form *bar = m_form->panels().quickSearchBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->parentWidget(), m_form.get());
    EXPECT_FALSE(bar->isWindow());
    EXPECT_TRUE(m_form->rect().contains(bar->geometry())) << bar->geometry().x() << "," << bar->geometry().y();
    EXPECT_NEAR(bar->geometry().right(), m_form->rect().right(), 2);
    // A narrower main window keeps the bar at its corner.
    m_form->setWidth(9000);
    QApplication::processEvents();
    EXPECT_NEAR(bar->geometry().right(), m_form->rect().right(), 2);
    ASSERT_NE(lv(1)->SelectedItem(), nullptr);
    EXPECT_EQ(lv(1)->SelectedItem()->Text(), QStringLiteral("letter"));
    key(1, Qt::Key_Escape);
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
    Forms::PopupMenu *pop = m_form->panels().PopMenu2;
    ASSERT_NE(pop, nullptr);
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
    EXPECT_EQ(marked, (QStringList{QStringLiteral("Список 2"), QStringLiteral("Прозрачные подписи под значками")}));
}

TEST_F(Form1PanelsTest, MoveAndDeleteTakeEveryRowTakenByClicksAndNothingWithoutOne)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool toRight;  // the rows arrive in the right panel's folder
    };
    const Case cases[] = {{Qt::Key_F6, {}, true}, {Qt::Key_F8, Qt::ShiftModifier, false}};
    for (const Case &c : cases) {
        for (const char *name : {"a.txt", "b.txt", "c.txt", "d.txt"})
            TestEnv::writeFile(QStringLiteral("Проекты/Дом/") + QString::fromLatin1(name), name);
        QDir(TestEnv::home() + QStringLiteral("/Правая")).removeRecursively();
        TestEnv::makeDir(QStringLiteral("Правая"));
        writeIni(QStringLiteral("CurrentProject=") + m_projects + QStringLiteral("\\Дом\r\n"));
        load();
        click(1, QStringLiteral("a"));
        click(1, QStringLiteral("c"), Qt::ShiftModifier);
        ASSERT_EQ(selected(1), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})) << c.key;
        for (int i = 0; i < 3; ++i)
            TestEnv::boxes().answerMsg(Boxes::vbYes);
        key(1, c.key, c.mods);
        for (const char *name : {"a.txt", "b.txt", "c.txt"}) {
            EXPECT_FALSE(isFile(QStringLiteral("Проекты/Дом/") + QString::fromLatin1(name))) << c.key << name;
            EXPECT_EQ(isFile(QStringLiteral("Правая/") + QString::fromLatin1(name)), c.toRight) << c.key << name;
        }
        EXPECT_TRUE(isFile(QStringLiteral("Проекты/Дом/d.txt"))) << c.key;
        EXPECT_EQ(texts(1).contains(QStringLiteral("b")), false) << c.key;
        TestEnv::boxes().clear();

        // With every row let go, the key copies nothing and shows nothing.
        for (Forms::ListItem *item : lv(1)->ListItems())
            if (item->Selected())
                click(1, item->Text(), Qt::ControlModifier);
        ASSERT_TRUE(selected(1).isEmpty()) << c.key;
        key(1, Qt::Key_F5);
        EXPECT_TRUE(TestEnv::boxes().shown().empty()) << c.key;
        EXPECT_FALSE(isFile(QStringLiteral("Правая/d.txt"))) << c.key;
        TestEnv::boxes().clear();
        m_form.reset();
    }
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
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, lv(1)->ItemRect(find(1, QStringLiteral("b"))).center());
    EXPECT_EQ(selected(1), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")}));
    int allowed = 0;
    const Forms::DataObject data = lv(1)->prepareDrag(&allowed);
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, lv(1)->ItemRect(find(1, QStringLiteral("b"))).center());
    EXPECT_NE(allowed, 0);
    QStringList names;
    for (const QString &f : data.Files())
        names << f.section(u'\\', -1);
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt"), QStringLiteral("d.txt")}));
}

} // namespace
