// The main toolbar of the running window: its buttons and pictures, the pressed states put back
// after every click, the folder menus under the buttons and above the side buttons, the archive
// root, the connections and the exit.

#include "CommandsFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"

#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Tovrel/commands/MainToolbarLayout.h"
#include "Tovrel/ftp/FtpPanels.h"
#include "Tovrel/main/ShellStartupCommands.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/startmenu/MenuLevel.h"
#include "Tovrel/startmenu/frmMenu.h"

#include <QAbstractItemView>
#include <QDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

#include "Platform/Forms/Menu.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/ftp/FtpPanelSource.h"

namespace {

class MainToolbarTest : public CommandsFixture {
protected:
    void TearDown() override
    {
        if (StartMenu::frmMenu *level = StartMenu::StartMenuWindow::current())
            level->close();
        QApplication::processEvents();
        CommandsFixture::TearDown();
    }
    Forms::Button *button(const char *key) const { return form->Toolbar1()->Buttons().Item(QString::fromUtf8(key)); }
    void click(const char *key) { emit form->Toolbar1()->ButtonClick(button(key)); }
    // The captions of the open first level's rows, the title row first.
    static QStringList menuRows()
    {
        QStringList out;
        if (StartMenu::frmMenu *level = StartMenu::StartMenuWindow::current())
            for (const StartMenu::Row &r : level->level().rows())
                out << (r.kind == QLatin1String("Root") ? QStringLiteral("# ") + r.caption : r.caption);
        return out;
    }
};

TEST_F(MainToolbarTest, ThirtyButtonsBetweenNineSeparatorsEachWithItsPictureAndTip)
{
    load();
    Forms::ButtonCollection &b = form->Toolbar1()->Buttons();
    ASSERT_EQ(b.Count(), 39);
    QList<int> separators;
    for (int i = 1; i <= b.Count(); ++i) {
        if (b.Item(i)->Style() == Forms::Button::tbrSeparator) {
            separators << i;
            continue;
        }
        EXPECT_FALSE(b.Item(i)->Image().isEmpty()) << b.Item(i)->Key().toStdString();
        if (b.Item(i)->Key() != QLatin1String("Work"))
            EXPECT_FALSE(b.Item(i)->ToolTipText().isEmpty()) << b.Item(i)->Key().toStdString();
    }
    // Before the buttons 7, 10, 14, 17, 18, 20, 22, 25 and 28.
    EXPECT_EQ(separators, (QList<int>{7, 11, 16, 20, 22, 25, 28, 32, 36}));
    EXPECT_EQ(button("Service")->Style(), Forms::Button::tbrCheck);
    EXPECT_EQ(button("Exit")->Style(), Forms::Button::tbrDropdown);
    EXPECT_EQ(button("Offline")->ToolTipText(), QStringLiteral("Автономный /Подключённый режим"));
}

TEST_F(MainToolbarTest, AClickPutsEveryPressedStateBackFromTheRecord)
{
    load();
    // A plain button no command recorded as pressed shows released after any click; a check
    // button keeps the state its click recorded.
    button("Up")->setValue(Forms::Button::tbrPressed);
    const bool serviceBefore = button("Service")->Value() == Forms::Button::tbrPressed;
    button("Service")->setValue(serviceBefore ? Forms::Button::tbrUnpressed : Forms::Button::tbrPressed);
    click("Service");
    EXPECT_EQ(button("Up")->Value(), Forms::Button::tbrUnpressed);
    EXPECT_EQ(button("Service")->Value() == Forms::Button::tbrPressed, !serviceBefore);
    EXPECT_EQ(form->Frame1()->isVisibleTo(form.get()), !serviceBefore);
    // A key the table does not know changes nothing but the states.
    button("Refresh")->setValue(Forms::Button::tbrPressed);
    ShellStartup::ToolbarClick(*form, QStringLiteral("Нет такой"));
    EXPECT_EQ(button("Refresh")->Value(), Forms::Button::tbrUnpressed);
    EXPECT_EQ(button("Service")->Value() == Forms::Button::tbrPressed, !serviceBefore);
    // No active panel recorded: the click makes the view window active first.
    form->Ind_listview = 0;
    click("Refresh");
    EXPECT_EQ(form->Ind_listview, 1);
}

TEST_F(MainToolbarTest, WithoutAnArchiveFolderTheArchiveButtonsSayItIsEmptyAndChangeNothing)
{
    load();
    QDir(WinPath::toNative(m_archive)).removeRecursively();
    dir(QStringLiteral("Проекты/Сад"));
    click("Projects_Navigate");
    ASSERT_TRUE(StartMenu::StartMenuWindow::current());
    StartMenu::frmMenu *open = StartMenu::StartMenuWindow::current();
    button("App")->setValue(Forms::Button::tbrPressed);
    for (const char *key : {"Archives", "Archives_Navigate"}) {
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Архив пуст!"));
        click(key);
    }
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Архив пуст!"));
    form->button(QStringLiteral("Command3"))->click();
    EXPECT_EQ(TestEnv::boxes().shown().size(), 3u);
    for (const auto &box : TestEnv::boxes().shown())
        EXPECT_EQ(box.style, Boxes::vbInformation);
    // The open menu stays, the pressed states are not put back.
    EXPECT_EQ(StartMenu::StartMenuWindow::current(), open);
    EXPECT_EQ(button("App")->Value(), Forms::Button::tbrPressed);
}

TEST_F(MainToolbarTest, ArchivesRootsTheViewWindowAtTheArchive)
{
    dir(QStringLiteral("Архив/Старый"));
    load();
    click("Archives");
    EXPECT_EQ(form->state().DirRoot, m_archive);
    EXPECT_TRUE(WinPath::samePath(form->state().DirPath, m_archive));
    QStringList listed;
    for (int i = 1; i <= form->ListView1(1)->ListItems().Count(); ++i)
        listed << form->ListView1(1)->ListItems().Item(i)->Text();
    EXPECT_TRUE(listed.contains(QStringLiteral("Старый"))) << listed.join(u',').toStdString();
}

// Each folder-menu opener: the level lists its folder's sub-folders under its title, and a
// second opener closes the first menu.
TEST_F(MainToolbarTest, FolderMenusOpenUnderTheButtonsAndAboveTheSideButtons)
{
    dir(QStringLiteral("Проекты/Сад"));
    dir(QStringLiteral("Архив/Старый"));
    const QString desktop = dir(QStringLiteral("Desktop"));
    dir(QStringLiteral("Desktop/Папка на столе"));
    Registry::setString(Registry::HKEY_CURRENT_USER,
                        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                        QStringLiteral("Desktop"), desktop);
    load();
    struct Case {
        const char *opener;
        bool side;
        QStringList rows;
    };
    const Case cases[] = {
        {"Projects_Navigate", false, {QStringLiteral("# Проекты"), QStringLiteral("Сад")}},
        {"Archives_Navigate", false, {QStringLiteral("# Архив законченных проектов"), QStringLiteral("Старый")}},
        {"Desktop", false, {QStringLiteral("# Рабочий стол"), QStringLiteral("Папка на столе")}},
        {"Command2", true, {QStringLiteral("# Проекты"), QStringLiteral("Сад")}},
        {"Command3", true, {QStringLiteral("# Архив законченных проектов"), QStringLiteral("Старый")}},
    };
    QPointer<StartMenu::frmMenu> previous;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.opener);
        if (c.side)
            form->button(QString::fromLatin1(c.opener))->click();
        else
            click(c.opener);
        QApplication::processEvents();
        StartMenu::frmMenu *level = StartMenu::StartMenuWindow::current();
        ASSERT_TRUE(level);
        const QStringList rows = menuRows();
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.last(), c.rows.first());
        EXPECT_TRUE(rows.contains(c.rows.last())) << rows.join(u',').toStdString();
        EXPECT_TRUE(level->isVisible());
        // Under the toolbar's button, or above the side button.
        QWidget *anchor = c.side ? static_cast<QWidget *>(form->button(QString::fromLatin1(c.opener))) : button(c.opener)->widget();
        const QPoint at = anchor->mapToGlobal(QPoint(0, 0));
        if (c.side)
            EXPECT_LE(level->geometry().bottom(), at.y());
        else
            EXPECT_GE(level->y(), at.y() + anchor->height() - 1);
        QApplication::processEvents();
        EXPECT_TRUE(!previous || !previous->isVisible());
        previous = level;
    }
}

// "Work": the works editor while the right panel shows no works, else the works leave it.
TEST_F(MainToolbarTest, WorkOpensTheWorksEditorOrLeavesTheRightPanelsWorks)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    load(QStringLiteral("CurrentProject=") + garden + QStringLiteral("\r\n"));
    form->setDir1Path(garden);
    QStringList modal;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            modal << w->objectName();
            w->close();
        }
    });
    watch.start(20);
    ASSERT_FALSE(form->Menus(QStringLiteral("mnuViewWork"))->Checked());
    const TestEnv::RealWindow editor(QStringLiteral("frmWork"), [](QWidget &) {});
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), false}});
    click("Work");
    // The editor of the folder's works asks the folder browser for a first work, as there is none.
    EXPECT_TRUE(modal.isEmpty()) << modal.join(u',').toStdString();
    EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmBrowse")).value(QStringLiteral("title")).toString(),
              QStringLiteral("Выбор Рабочего каталога"));
    // The right panel showing works: the button switches them off without a window.
    form->Menus(QStringLiteral("mnuViewWork"))->setChecked(true);
    form->state().ViewWork = true;
    form->Chk_work = true;
    modal.clear();
    click("Work");
    watch.stop();
    EXPECT_TRUE(modal.isEmpty()) << modal.join(u',').toStdString();
    EXPECT_FALSE(form->Menus(QStringLiteral("mnuViewWork"))->Checked());
}

// "Work" opening the works editor lets go of the drive the right panel's drop-down gave it before:
// the next "Рабочий Каталог" asks for a work again.
TEST_F(MainToolbarTest, WorkLetsGoOfTheDriveChoiceSoTheNextWorkModeAsksForAWork)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    load(QStringLiteral("CurrentProject=") + garden + QStringLiteral("\r\n"));
    form->setDir1Path(garden);
    ASSERT_FALSE(form->Menus(QStringLiteral("mnuViewWork"))->Checked());
    // As a drive chosen in the drop-down of "Work" leaves it, the right panel shown no more.
    form->wFlag = true;
    auto editors = [] {
        int n = 0;
        for (const auto &s : TestEnv::boxes().shown())
            n += s.prompt == QLatin1String("frmWork");
        return n;
    };
    TestEnv::boxes().answerDialog(QStringLiteral("frmWork"), {}).answerDialog(QStringLiteral("frmWork"), {});
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    UserInput::press(button("Work")->widget());
    EXPECT_EQ(editors(), 1);
    // "Рабочий Каталог" by its key (its menu is hidden).
    form->activateWindow();
    UserInput::key(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(editors(), 2);
}

// Without a current project "Work" still opens the works editor, on the view window's folder.
TEST_F(MainToolbarTest, WorkWithoutACurrentProjectOpensTheWorksEditorOfTheViewWindowsFolder)
{
    dir(QStringLiteral("Архив/Старый"));
    load();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // The archive, then up from it: the two roots, no current project.
    click("Archives");
    ASSERT_TRUE(WinPath::samePath(form->state().DirPath, m_archive));
    QAbstractItemView *view = form->ListView1(1)->currentView();
    UserInput::doubleClickRow(view, UserInput::rowWithText(view, QStringLiteral("..")));
    ASSERT_TRUE(UserInput::waitUntil([] { return cQuenta::instance().GetCurrentProjectFolder().isEmpty(); }));
    ASSERT_FALSE(form->Menus(QStringLiteral("mnuViewWork"))->Checked());
    TestEnv::boxes().answerDialog(QStringLiteral("frmWork"), {});
    UserInput::press(button("Work")->widget());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmWork")).value(QStringLiteral("Path")).toString(), form->state().DirPath);
}

// "AddCurDirToWorkLst" stores an FTP site as an FTP work (it asks for the work's name), not a
// folder: the active panel's site, else the other big panel's; with no panel active yet the view
// window is the active one.
TEST_F(MainToolbarTest, AddCurrentFolderTakesTheOtherPanelsFtpSite)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    load(QStringLiteral("CurrentProject=") + garden + QStringLiteral("\r\n"));
    struct Case {
        int active;
        int site;
    };
    const Case cases[] = {{1, 4}, {4, 1}, {0, 1}, {1, 1}, {4, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "active " << c.active << ", site in " << c.site);
        form->setDir1Path(garden);
        form->Ind_listview = c.active;
        form->panels().panel[size_t(c.site)].ftpConnected = true;
        FtpPanelSource::of(form->panels()).state(c.site).CurrentDir = QStringLiteral("/pub/docs");
        TestEnv::boxes().clear();
        TestEnv::boxes().answerInput(QString(), QStringLiteral("Введите имя проекта:"));
        UserInput::press(button("AddCurDirToWorkLst")->widget());
        form->panels().panel[size_t(c.site)].ftpConnected = false;
        ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
        EXPECT_EQ(TestEnv::boxes().shown()[0].title, QStringLiteral("Создание ссылки на ресурс в Интернете"));
        EXPECT_EQ(form->Ind_listview, c.active ? c.active : 1);
    }
}

TEST_F(MainToolbarTest, DialUpStartsTheConnectionsEditorAndExitClosesTheWindow)
{
    load();
    m_runner->onPath << QStringLiteral("nm-connection-editor");
    click("Dial-Up");
    EXPECT_EQ(calls(), QStringList{QStringLiteral("nm-connection-editor")});
    click("Exit");
    EXPECT_FALSE(form->Loaded());
}

// The help pages name each button by its Russian name, never by its key.
TEST(MainToolbarHelp, HelpPagesNameTheButtonsByTheirRussianNames)
{
    const QDir pages(TestEnv::sourcePath(QStringLiteral("data/help/Tovrel")));
    const QStringList files = pages.entryList({QStringLiteral("*.htm")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files) {
        const QString html = QString::fromUtf8(TestEnv::readFile(pages.filePath(file)));
        for (const MainToolbar::Entry &e : MainToolbar::entries()) {
            // The keys in Latin letters are the program's own names.
            const QString key = QString::fromUtf8(e.key);
            if (key.isEmpty() || std::any_of(key.begin(), key.end(), [](QChar c) { return c.unicode() > 127; }))
                continue;
            const QString byKey = QStringLiteral("«") + key + QStringLiteral("»");
            EXPECT_FALSE(html.contains(byKey)) << file.toStdString() << " names the button " << e.key << " by its key, not \""
                                               << e.description << '"';
        }
    }
}

} // namespace
