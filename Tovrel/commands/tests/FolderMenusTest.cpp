// The folder menus of the running window as a user works them: the side buttons open the first
// level with its title row at the top, rows are clicked where they are drawn, keys go to the
// level, context menus are chosen from; what panel 1 then shows and what was started.

#include "CommandsFixture.h"
#include "Tovrel/works/frmWorkProp.h"

#include "Platform/Forms/DataObject.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Quenta/ShellLink.h"
#include "Quenta/tests/FakeNetwork.h"
#include "Tovrel/panels/PanelWorksMenu.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/startmenu/frmMenu.h"
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include "Platform/Forms/PictureBox.h"
#include "Quenta/cQuenta.h"
#include <QTest>
#include <QToolButton>

namespace {

// The same key path is used under both hives: the user's own folders are set under
// HKEY_CURRENT_USER and the common ones under HKEY_LOCAL_MACHINE, each by its value name.
const QString kShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

// Gives each test a user's and a common Start Menu folder of its own and the helpers to work the
// menus by mouse and keys. A test usually lays out its folders, works and registry values, then
// calls load(), then opens a menu. The helpers find rows by caption and take their place from the
// level itself, so the tests hold no pixel positions.
class FolderMenusTest : public CommandsFixture {
protected:
    // The base comes first because it resets the registry: values written before it would be lost,
    // and the two Start Menu folders below would not be found.
    void SetUp() override
    {
        CommandsFixture::SetUp();
        // cascadeDelayMs() hands out a reference to a setting that outlives the test. 50 ms keeps
        // the waits for deeper levels short, and TearDown has to put the usual value back or later
        // tests in the same process would run with this one.
        StartMenu::frmMenu::cascadeDelayMs() = 50;
        m_user = dir(QStringLiteral("menu/user"));
        m_common = dir(QStringLiteral("menu/common"));
        Registry::setString(Registry::HKEY_CURRENT_USER, kShellFolders, QStringLiteral("Start Menu"), m_user);
        Registry::setString(Registry::HKEY_LOCAL_MACHINE, kShellFolders, QStringLiteral("Common Start Menu"), m_common);
    }
    // The menu and the popups go while the main window still exists; the base then destroys the
    // window. The pending events are handled in between, so nothing queued by the closing arrives
    // after the window is gone.
    void TearDown() override
    {
        if (StartMenu::frmMenu *level = StartMenu::StartMenuWindow::current())
            level->close();
        UserInput::closePopups();
        QApplication::processEvents();
        StartMenu::frmMenu::cascadeDelayMs() = 500;
        CommandsFixture::TearDown();
    }
    // Asks for the current first level on each call instead of keeping a pointer, since a click on
    // a row usually ends the menu and the next button press opens another. It may be nullptr, and
    // a level that is returned may be hidden.
    static StartMenu::frmMenu *first() { return StartMenu::StartMenuWindow::current(); }
    // Presses a side button of the main window; the menu's first level, nullptr when none.
    StartMenu::frmMenu *openSide(const char *button)
    {
        QWidget *b = form->button(QLatin1String(button));
        // The side frame first, from its toolbar button.
        if (!b->isVisible())
            UserInput::press(form->Toolbar1()->Buttons().Item(QStringLiteral("Service"))->widget());
        UserInput::press(b);
        // The result of the wait is dropped on purpose of the return value below: after 3 seconds
        // without a menu the caller gets whatever first() gives, so the callers assert the pointer
        // before they use it.
        UserInput::waitUntil([] { return first() && first()->isVisible(); }, 3000);
        return first();
    }
    // The index of the first row with exactly this caption, or -1. It is an index into the level's
    // rows and not a place on the screen: the title is drawn at the top whatever its index is, so
    // positions have to come from rowRect().
    static int rowOf(StartMenu::frmMenu *level, const QString &caption)
    {
        for (int i = 0; i < level->level().rows().size(); ++i)
            if (level->level().rows().at(i).caption == caption)
                return i;
        return -1;
    }
    // Clicks the row with the caption where the level draws it.
    static void clickRow(StartMenu::frmMenu *level, const QString &caption, Qt::MouseButton button = Qt::LeftButton)
    {
        const int row = rowOf(level, caption);
        // A failed assertion leaves this helper alone and the calling test runs on without the
        // click. The tests therefore check the effect of the click afterwards, such as menuGone()
        // or the state of the panel.
        ASSERT_GE(row, 0) << caption.toStdString();
        // The centre of the row's rectangle is clicked as it stands; nothing is scrolled first, so
        // the row has to be in view.
        UserInput::click(level, level->rowRect(row).center(), button);
    }
    // The texts of a panel's rows in list order, with ".." among them where the panel has it. The
    // tests look for file names without their extension: "план.txt" is expected as "план".
    QStringList panelRows(int n = 1) const
    {
        QStringList out;
        for (Forms::ListItem *item : form->ListView1(n)->ListItems())
            out << item->Text();
        return out;
    }
    QString selectedRow() const
    {
        // With nothing selected the result is an empty string, so a comparison with a caption
        // fails cleanly instead of reading through a null item.
        Forms::ListItem *item = form->ListView1(1)->SelectedItem();
        return item ? item->Text() : QString();
    }
    QString status() const { return form->StatusBar1()->Panels().Item(1)->Text(); }
    // Takes the place of the link as a native path, for QFile, and the target in the program's own
    // form. The target is passed on as text, so it may name a missing folder or hold an
    // environment string. An existing link of that name is overwritten, because WriteOnly
    // truncates.
    static void writeLink(const QString &native, const QString &target)
    {
        QFile f(native);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ShellLink::forTarget(target, WinPath::fromNative(native)).build());
    }
    // True both when there is no first level and when there is one that is hidden, so a test need
    // not know whether closing destroys the level or merely hides it.
    static bool menuGone() { return !first() || !first()->isVisible(); }
    // Down to the first row of the level, its folder's level open after the wait, and Right into
    // it: the deeper level, or nullptr.
    static StartMenu::frmMenu *intoFirstFolder(StartMenu::frmMenu *level)
    {
        UserInput::key(Qt::Key_Down);
        // The key has to reach the level that has just opened, with no row chosen yet, so that one
        // Down lands on its first row. The deeper level comes by itself after the cascade delay.
        // The caller must have arranged the folders so that the one it wants is the first row.
        if (!UserInput::waitUntil([&] { return level->frm() != nullptr; }, 3000))
            return nullptr;
        // Right is sent once the deeper level exists, so it steps into that level. The later keys
        // and clicks of the test then go to the deeper level.
        UserInput::key(Qt::Key_Right);
        return level->frm();
    }
    // Appends one work with a single folder to the list of the project in the given folder. A work
    // with several folders or with its subfolders shown is built by hand in the test that needs
    // it.
    static void addWork(const QString &folder, const QString &name, const QString &path, const QString &templ)
    {
        WorkEntry w;
        w.Name = name;
        w.Paths = {path};
        w.Template = templ;
        Works::WorksAppend(folder, {w});
    }

    QString m_user;
    QString m_common;
};

// Checks the title by its index, by its drawn place and by a click, and then that the level below
// starts directly with its first folder.
TEST_F(FolderMenusTest, TheTitleRowStandsAtTheTopOfTheFirstLevelOnly)
{
    dir(QStringLiteral("Проекты/Сад/Грядки"));
    load();
    StartMenu::frmMenu *level = openSide("Command2");
    ASSERT_TRUE(level);
    const int title = rowOf(level, QStringLiteral("Проекты"));
    ASSERT_GE(title, 0);
    // Half a row height is the middle of the topmost drawn row. rowAt() goes from the screen to an
    // index and rowRect() back again, so the two checks together hold both directions to the same
    // place.
    EXPECT_EQ(level->rowAt(level->rowHeight() / 2), title);
    EXPECT_EQ(level->rowRect(title).top(), 0);
    // Bold and underlined; the other rows plain.
    EXPECT_TRUE(level->rowFont(title).bold());
    EXPECT_TRUE(level->rowFont(title).underline());
    EXPECT_FALSE(level->rowFont(rowOf(level, QStringLiteral("Сад"))).underline());
    EXPECT_GT(level->rowRect(rowOf(level, QStringLiteral("Сад"))).top(), 0);
    // A single fixed border all round, no title bar.
    const QImage drawn = level->grab().toImage();
    // One pixel in the middle of each of the four edges is compared with the text colour, so a
    // border missing on one side or drawn with a shaded edge is noticed.
    const QRgb line = level->palette().color(QPalette::WindowText).rgb();
    for (const QPoint at : {QPoint(0, drawn.height() / 2), QPoint(drawn.width() - 1, drawn.height() / 2),
                            QPoint(drawn.width() / 2, 0), QPoint(drawn.width() / 2, drawn.height() - 1)})
        EXPECT_EQ(drawn.pixel(at), line) << at.x() << ',' << at.y();
    // A click at the top is a click on the title: the projects root in panel 1.
    UserInput::click(level, QPoint(level->width() / 2, level->rowHeight() / 2));
    EXPECT_TRUE(menuGone());
    EXPECT_TRUE(WinPath::samePath(form->state().DirPath, m_projects));
    // A deeper level has no title.
    level = openSide("Command2");
    // The click on the title ended the first menu, so the level is opened anew before the cascade
    // into "Сад" is tried.
    ASSERT_TRUE(level);
    ASSERT_TRUE(intoFirstFolder(level));
    EXPECT_EQ(rowOf(level->frm(), QStringLiteral("Грядки")), 0);
    EXPECT_EQ(level->frm()->rowRect(0).top(), 0);
}

// The picture a level draws beside row i, as it is on the screen.
QImage drawnIcon(StartMenu::frmMenu *level, int row)
{
    // The icon column starts 4 pixels from the left and the 16 by 16 picture is centred in the
    // height of the row: in a row 20 pixels high it starts (20 - 16) / 2 = 2 pixels below the
    // row's top. A change of the level's drawing has to be followed here.
    const QRect band = level->rowRect(row);
    const int size = 16;
    return level->grab(QRect(4, band.top() + (band.height() - size) / 2, size, size)).toImage().convertToFormat(QImage::Format_RGB32);
}
// A picture as the level draws it over its icon column.
QImage asDrawn(StartMenu::frmMenu *level, const QIcon &icon)
{
    // Builds the expected picture on the level's own button colour, so transparent parts of an
    // icon come out as they do in the menu. The format is the one drawnIcon() converts to, since
    // QImage finds pictures of different formats unequal.
    QImage out(16, 16, QImage::Format_RGB32);
    out.fill(level->palette().color(QPalette::Button));
    QPainter p(&out);
    icon.paint(&p, QRect(0, 0, 16, 16));
    return out;
}

// The title row of each side button's menu shows that button's picture; each file row its own
// file's icon.
TEST_F(FolderMenusTest, TheTitleRowShowsItsButtonsPictureAndEachFileItsOwnIcon)
{
    TestEnv::writeFile(QStringLiteral("Проекты/смета.zip"), "PK");
    TestEnv::writeFile(QStringLiteral("Проекты/записка.txt"), "x");
    load();
    form->show();
    // Waits until the window is on the screen before the menus are opened and their pictures are
    // compared.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    // Each entry ties a side button to the picture box that holds its picture and to the caption
    // of the title row in its menu. The order matters below, where the pictures are compared by
    // index.
    const struct {
        const char *button, *picture, *title;
    } sides[] = {
        {"cmdStart", "piccmdStart", "Главное меню"},
        {"Command2", "piccmdPrj", "Проекты"},
        {"Command3", "piccmdArch", "Архив законченных проектов"},
    };
    QList<QImage> titles;
    for (const auto &side : sides) {
        StartMenu::frmMenu *level = openSide(side.button);
        ASSERT_TRUE(level) << side.button;
        const QIcon picture = form->Controls<Forms::PictureBox>(QString::fromLatin1(side.picture))->Picture().icon();
        // A missing picture would leave asDrawn() with the bare background, and a title row
        // without any picture would then pass as equal.
        ASSERT_FALSE(picture.isNull()) << side.picture;
        const QImage shown = drawnIcon(level, rowOf(level, QString::fromUtf8(side.title)));
        EXPECT_EQ(shown, asDrawn(level, picture)) << side.button;
        titles << shown;
        // The two files lie in the projects root, so their rows exist in this menu alone.
        if (QLatin1String(side.button) == QLatin1String("Command2")) {
            for (const char *file : {"смета.zip", "записка.txt"}) {
                QImage own;
                ASSERT_TRUE(cQuenta::instance().Icon_Extract2(m_projects + u'\\' + QString::fromUtf8(file), own));
                // The caption is the part of the name before the first dot: "смета.zip" gives
                // "смета".
                const QString caption = QString::fromUtf8(file).section(u'.', 0, 0);
                EXPECT_EQ(drawnIcon(level, rowOf(level, caption)), asDrawn(level, QIcon(QPixmap::fromImage(own)))) << file;
            }
            // Without this check the comparison above could also hold if every file got one common
            // icon.
            EXPECT_NE(drawnIcon(level, rowOf(level, QStringLiteral("смета"))), drawnIcon(level, rowOf(level, QStringLiteral("записка"))));
        }
        // The level is closed before the next button is pressed. Otherwise first() would still
        // give this one, and openSide() could stop waiting at once and return the wrong menu.
        level->close();
    }
    // Index 1 is the projects menu and index 2 the archive. They must differ, so that each
    // comparison above really tells one button's picture from the other's.
    EXPECT_NE(titles[1], titles[2]);
}

// "Игры" exists in both Start Menu folders with a different file in each, and "Только общая" in
// the common one alone, so the test covers both a merged folder and one with nothing to merge.
TEST_F(FolderMenusTest, AStartMenuFolderOpensMergedWithTheCommonFolderInTheCurrentProject)
{
    const QString project = dir(QStringLiteral("Проекты/Сад"));
    TestEnv::writeFile(QStringLiteral("menu/user/Игры/свой.txt"), "x");
    TestEnv::writeFile(QStringLiteral("menu/common/Игры/общий.txt"), "x");
    TestEnv::writeFile(QStringLiteral("menu/common/Только общая/один.txt"), "x");
    load();
    form->setDir1Path(project);
    StartMenu::frmMenu *level = openSide("cmdStart");
    ASSERT_TRUE(level);
    // In the rows of this menu the title stands last, although it is drawn at the top. Code that
    // walks the rows by index must not take row 0 for the title.
    EXPECT_EQ(rowOf(level, QStringLiteral("Главное меню")), int(level->level().rows().size()) - 1);
    clickRow(level, QStringLiteral("Игры"));
    EXPECT_TRUE(menuGone());
    // One listing has to hold the file of the user's folder and that of the common folder, while
    // Path1 below names the user's folder alone.
    const QStringList rows = panelRows();
    EXPECT_TRUE(rows.contains(QStringLiteral("свой"))) << rows.join(u',').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("общий"))) << rows.join(u',').toStdString();
    // The view window stays in the project it was in.
    EXPECT_TRUE(WinPath::samePath(form->state().DirPath, project));
    EXPECT_TRUE(WinPath::samePath(form->state().Par_dir, project));
    EXPECT_TRUE(WinPath::samePath(form->state().Path1, m_user + QStringLiteral("\\Игры")));
    // "-1" stands in WN when a folder is shown instead of a work; the test of a work row expects
    // the number \"0\" there.
    EXPECT_EQ(form->state().WN, QStringLiteral("-1"));
    // A folder found only in the common Start Menu.
    level = openSide("cmdStart");
    ASSERT_TRUE(level);
    clickRow(level, QStringLiteral("Только общая"));
    // The file must be listed exactly once. If the common folder were taken both as the folder
    // itself and as the one to merge with it, the row would appear twice.
    EXPECT_EQ(panelRows().count(QStringLiteral("один")), 1) << panelRows().join(u',').toStdString();
}

// A folder of a common Start Menu on a share whose connection went: activated, the share is
// connected first (the password asked for) and the folder opens.
TEST_F(FolderMenusTest, AFolderOnANetworkShareIsConnectedBeforeItOpens)
{
    // Puts a fake network in place for the length of the test and keeps the list of connection
    // attempts that is checked at the end.
    QuentaTestSupport::NetworkScope network;
    const QString project = dir(QStringLiteral("Проекты/Сад"));
    TestEnv::writeFile(QStringLiteral("share/docs/Сетевая/один.txt"), "x");
    // The share is a local folder reached through a path mapping, so the menu can list it without
    // a server. Registry value and mapping both have to stand before the menu is opened.
    WinPath::setMapping(QStringLiteral("\\\\SERVER\\docs"), TestEnv::makeDir(QStringLiteral("share/docs")));
    Registry::setString(Registry::HKEY_LOCAL_MACHINE, kShellFolders, QStringLiteral("Common Start Menu"),
                        QStringLiteral("\\\\SERVER\\docs"));
    load();
    form->setDir1Path(project);
    StartMenu::frmMenu *level = openSide("cmdStart");
    ASSERT_TRUE(level);
    // The row must be listed while the share can still be reached; the connection is taken away
    // afterwards, so the failure is met by the click and not by the building of the menu.
    ASSERT_GE(rowOf(level, QStringLiteral("Сетевая")), 0);
    // The connection gone.
    WinPath::setMapping(QStringLiteral("\\\\SERVER\\docs"), TestEnv::home() + QStringLiteral("/нет"));
    // The answer to the login window is prepared before the click, because the window is asked for
    // while the click is being handled.
    TestEnv::boxes().answerDialog(QStringLiteral("frmLogin"), {{"LoginSucceeded", true}, {"Password", QStringLiteral("secret")}});
    clickRow(level, QStringLiteral("Сетевая"));
    // Two attempts in this order: the first is made before the login window is answered, the
    // second with the password from it. A third entry, or a login window asked for at once, would
    // fail here.
    EXPECT_EQ(network.fake->attempts, (QStringList{QString(), QStringLiteral("secret")}));
    EXPECT_TRUE(menuGone());
    EXPECT_TRUE(panelRows().contains(QStringLiteral("один"))) << panelRows().join(u',').toStdString();
}

// The missing folder is the project the window is in, not the folder clicked in the menu: "Игры"
// itself still exists.
TEST_F(FolderMenusTest, AProjectFolderThatIsGoneStopsWithTheMessageAndTheMenuStays)
{
    const QString project = dir(QStringLiteral("Проекты/Сад"));
    dir(QStringLiteral("menu/user/Игры"));
    load();
    form->setDir1Path(project);
    StartMenu::frmMenu *level = openSide("cmdStart");
    ASSERT_TRUE(level);
    // The project is removed after the menu is open and before the click, so it is the click that
    // finds the folder gone.
    QDir(WinPath::toNative(project)).removeRecursively();
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Указанный Рабочий каталог не найден"));
    clickRow(level, QStringLiteral("Игры"));
    // Exactly one box: the refusal is told once, and no further message follows from an attempt to
    // open the folder all the same.
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_TRUE(level->isVisible());
}

// Follows one shortcut through three settings: in the Start Menu, where it must not cascade, then
// in the projects menu with a plain target, and there again with a target written with an
// environment string.
TEST_F(FolderMenusTest, AFolderShortcutOfTheStartMenuOpensNoDeeperLevel)
{
    const QString target = dir(QStringLiteral("Проекты/Цель"));
    TestEnv::writeFile(QStringLiteral("Проекты/Цель/внутри.txt"), "x");
    writeLink(TestEnv::home() + QStringLiteral("/menu/user/Ярлык.lnk"), target);
    load();
    StartMenu::frmMenu *level = openSide("cmdStart");
    ASSERT_TRUE(level);
    // Down on the shortcut (the only row before the title), then Right: no level opens.
    UserInput::key(Qt::Key_Down);
    // Makes sure that the shortcut is the row chosen. Without it the missing deeper level would
    // prove nothing, as the key might have landed on another row.
    ASSERT_EQ(level->Ind_tek(), rowOf(level, QStringLiteral("Ярлык")));
    // That something does not happen can't be waited for, so the test lets four cascade delays
    // pass, 4 * 50 = 200 ms here, before it looks for a deeper level.
    QTest::qWait(StartMenu::frmMenu::cascadeDelayMs() * 4);
    EXPECT_EQ(level->frm(), nullptr);
    UserInput::key(Qt::Key_Right);
    // Where no level opens, Right on the shortcut ends the menu.
    EXPECT_TRUE(menuGone());
    // In the projects menu, a level of no project, the same shortcut cascades.
    QFile::rename(TestEnv::home() + QStringLiteral("/menu/user/Ярлык.lnk"), TestEnv::home() + QStringLiteral("/Проекты/Ярлык.lnk"));
    level = openSide("Command2");
    ASSERT_TRUE(level);
    // The target folder "Цель" is a row of this menu too, so the place of the shortcut is looked
    // up and reached with Down instead of being assumed.
    while (level->Ind_tek() != rowOf(level, QStringLiteral("Ярлык")) && level->Ind_tek() < 5)
        UserInput::key(Qt::Key_Down);
    ASSERT_TRUE(UserInput::waitUntil([&] { return level->frm() != nullptr; }, 3000));
    EXPECT_GE(rowOf(level->frm(), QStringLiteral("внутри")), 0);
    // A shortcut whose target names the user's profile by its environment string is read as the
    // shell reads every shortcut: it cascades as well.
    for (int i = 0; i < 4 && !menuGone(); ++i)
        UserInput::key(Qt::Key_Escape);
    // The menu has to be gone before the link is rewritten, so that the next one reads the new
    // link. Escape may have to be pressed once per open level, which is why the loop above repeats
    // it.
    ASSERT_TRUE(menuGone());
    writeLink(TestEnv::home() + QStringLiteral("/Проекты/Ярлык.lnk"), QStringLiteral("%USERPROFILE%\\Проекты\\Цель"));
    level = openSide("Command2");
    ASSERT_TRUE(level);
    while (level->Ind_tek() != rowOf(level, QStringLiteral("Ярлык")) && level->Ind_tek() < 5)
        UserInput::key(Qt::Key_Down);
    ASSERT_TRUE(UserInput::waitUntil([&] { return level->frm() != nullptr; }, 3000));
    EXPECT_GE(rowOf(level->frm(), QStringLiteral("внутри")), 0);
    // Clicked, the shortcut lists its folder in the view window, which stays at the menu's
    // folder: the shortcut's folder is the root of the listing.
    clickRow(level, QStringLiteral("Ярлык"));
    EXPECT_TRUE(menuGone());
    // Four paths are told apart here: DirPath and Par_dir keep the projects root, from which the
    // menu came, while Root_dir and Path1 both become the shortcut's target.
    const ShellState &s = form->state();
    EXPECT_TRUE(WinPath::samePath(s.DirPath, m_projects)) << s.DirPath.toStdString();
    EXPECT_TRUE(WinPath::samePath(s.Par_dir, m_projects)) << s.Par_dir.toStdString();
    EXPECT_TRUE(WinPath::samePath(s.Root_dir, target)) << s.Root_dir.toStdString();
    EXPECT_TRUE(WinPath::samePath(s.Path1, target)) << s.Path1.toStdString();
    EXPECT_EQ(s.WN, QStringLiteral("-1"));
    EXPECT_EQ(s.Template, QStringLiteral("*.*"));
    EXPECT_TRUE(panelRows().contains(QStringLiteral("внутри")));
}

// Clicks three kinds of file in one project folder: a document, which is shown in panel 1 and
// started, a file without an extension, and an archive.
TEST_F(FolderMenusTest, AFileRowShowsItsFolderWithTheFileSelectedAndStartsIt)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/план.txt"), "x");
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/другое.txt"), "x");
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/README"), "x");
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/семена.zip"), "PK");
    load();
    StartMenu::frmMenu *level = openSide("Command2");
    ASSERT_TRUE(level);
    // Panel 1 is first put into the folder by a click on the folder's own row, so the file's click
    // below meets a panel that already shows that folder and has a row selected.
    clickRow(level, QStringLiteral("Сад"));
    ASSERT_TRUE(menuGone());
    level = openSide("Command2");
    ASSERT_TRUE(intoFirstFolder(level));
    StartMenu::frmMenu *deeper = level->frm();
    // The record is emptied right before the click, so the count afterwards belongs to this click
    // alone.
    m_runner->requests.clear();
    clickRow(deeper, QStringLiteral("план"));
    EXPECT_TRUE(menuGone());
    EXPECT_TRUE(WinPath::samePath(form->state().DirPath, m_projects + QStringLiteral("\\Сад")));
    EXPECT_EQ(selectedRow(), QStringLiteral("план"));
    // SelectedItem() gives a single row even when several are selected, so the selected rows are
    // counted as well.
    int selected = 0;
    for (Forms::ListItem *item : form->ListView1(1)->ListItems())
        selected += item->Selected() ? 1 : 0;
    EXPECT_EQ(selected, 1) << "\"..\" stays selected beside the file";
    EXPECT_EQ(calls().size(), 1) << calls().join(u',').toStdString();
    // A file without an extension only closes the menu.
    level = openSide("Command2");
    ASSERT_TRUE(intoFirstFolder(level));
    m_runner->requests.clear();
    clickRow(level->frm(), QStringLiteral("README"));
    EXPECT_TRUE(menuGone());
    EXPECT_TRUE(calls().isEmpty()) << calls().join(u',').toStdString();
    // An archive goes to the system's open verb; panel 1 stays out of it.
    level = openSide("Command2");
    ASSERT_TRUE(intoFirstFolder(level));
    m_runner->requests.clear();
    clickRow(level->frm(), QStringLiteral("семена"));
    EXPECT_TRUE(menuGone());
    // The flag stays 0, which shows that the archive was not opened inside the panel; the recorded
    // start is the one thing the click did with it.
    EXPECT_EQ(form->panels().GetArcFlag(1), 0);
    // Asserted rather than expected, because first() on the next line needs a list that is not
    // empty.
    ASSERT_EQ(calls().size(), 1) << calls().join(u',').toStdString();
    EXPECT_TRUE(calls().first().contains(QStringLiteral("семена.zip"))) << calls().join(u',').toStdString();
}

// The shortcut points to a program that does not exist, so starting the target fails and the link
// file itself is handed over instead.
TEST_F(FolderMenusTest, AShortcutThatCannotStartIsOpenedByTheDesktop)
{
    const QString link = TestEnv::home() + QStringLiteral("/Проекты/Пропавшая.lnk");
    writeLink(link, WinPath::fromNative(TestEnv::home() + QStringLiteral("/нет/программы")));
    load();
    StartMenu::frmMenu *level = openSide("Command2");
    ASSERT_TRUE(level);
    m_runner->requests.clear();
    // The missing target is named first.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не найден"));
    clickRow(level, QStringLiteral("Пропавшая"));
    EXPECT_TRUE(menuGone());
    // The prepared answer has been used up, which proves that the message with its text did
    // appear.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    ASSERT_EQ(calls().size(), 1) << calls().join(u',').toStdString();
    // The start has to carry the path of the link, not that of its missing target.
    EXPECT_TRUE(m_runner->requests.at(0).arguments.join(u' ').contains(QStringLiteral("Пропавшая.lnk")))
        << calls().join(u',').toStdString();
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
}

// The work's template is "*.doc" while its folder also holds a "jpg" file, so the listing shows
// whether the template was applied.
TEST_F(FolderMenusTest, AWorkRowShowsTheWorkWithItsNameInTheStatusBar)
{
    const QString docs = dir(QStringLiteral("Проекты/Сад/Документы"));
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/Документы/отчёт.doc"), "x");
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/Документы/фото.jpg"), "x");
    addWork(m_projects + QStringLiteral("\\Сад"), QStringLiteral("Отчёты"), docs, QStringLiteral("*.doc"));
    load();
    StartMenu::frmMenu *level = openSide("Command2");
    ASSERT_TRUE(level);
    ASSERT_TRUE(intoFirstFolder(level));
    clickRow(level->frm(), QStringLiteral("Отчёты"));
    EXPECT_TRUE(menuGone());
    const ShellState &s = form->state();
    EXPECT_TRUE(WinPath::samePath(s.Path1, docs));
    // Par_dir is the project that owns the work, while Path1 is the work's folder, which here lies
    // one level below it.
    EXPECT_TRUE(WinPath::samePath(s.Par_dir, m_projects + QStringLiteral("\\Сад")));
    EXPECT_EQ(s.Template, QStringLiteral("*.doc"));
    // The project has a single work, and WN holds its number, counted from 0.
    EXPECT_EQ(s.WN, QStringLiteral("0"));
    EXPECT_EQ(status(), QStringLiteral("Отчёты"));
    EXPECT_TRUE(panelRows().contains(QStringLiteral("отчёт")));
    EXPECT_FALSE(panelRows().contains(QStringLiteral("фото")));
}

// A folder in a work's level: the view window stays in the project, and the status text names the
// work and the folder under it.
TEST_F(FolderMenusTest, AFolderInAWorksLevelNamesTheWorkAndTheFolderInTheStatusBar)
{
    const QString docs = dir(QStringLiteral("Проекты/Сад/Документы"));
    dir(QStringLiteral("Проекты/Сад/Документы/Сметы"));
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/Документы/Сметы/смета.doc"), "x");
    // Built by hand because addWork() does not set ShowSubFolders, and here the subfolder "Сметы"
    // has to be a row in the work's level.
    WorkEntry w;
    w.Name = QStringLiteral("Отчёты");
    w.Paths = {docs};
    w.Template = QStringLiteral("*.*");
    w.ShowSubFolders = true;
    Works::WorksAppend(m_projects + QStringLiteral("\\Сад"), {w});
    load();
    StartMenu::frmMenu *level = openSide("Command2");
    ASSERT_TRUE(level);
    ASSERT_TRUE(intoFirstFolder(level));
    StartMenu::frmMenu *garden = level->frm();
    const int work = rowOf(garden, QStringLiteral("Отчёты"));
    ASSERT_GE(work, 0);
    // Down is pressed until the work's row is the chosen one, for at most five presses. Passing
    // over the folder "Документы" can open that folder's level for a moment.
    for (int i = 0; i < 5 && garden->Ind_tek() < work; ++i)
        UserInput::key(Qt::Key_Down);
    // The work's level (the folder "Документы" has a level of its own over the same folder).
    ASSERT_TRUE(UserInput::waitUntil([&] { return garden->frm() && garden->frm()->level().spec().indParW > 0; }, 3000));
    clickRow(garden->frm(), QStringLiteral("Сметы"));
    EXPECT_TRUE(menuGone());
    EXPECT_TRUE(WinPath::samePath(form->state().Par_dir, m_projects + QStringLiteral("\\Сад")));
    EXPECT_TRUE(WinPath::samePath(form->state().Path1, docs + QStringLiteral("\\Сметы")));
    EXPECT_EQ(status(), QStringLiteral("Отчёты\\Сметы"));
    EXPECT_TRUE(panelRows().contains(QStringLiteral("смета"))) << panelRows().join(u',').toStdString();
}

// The first seven entries are common to the three menus; what follows depends on the menu.
// Projects offer sending and backup, the archive offers restoring, and the Start Menu has neither.
TEST_F(FolderMenusTest, ContextMenusShowTheArchiveItemsAndSeparatorsOfTheirMenu)
{
    dir(QStringLiteral("Проекты/Сад"));
    dir(QStringLiteral("Архив/Старый"));
    dir(QStringLiteral("menu/user/Игры"));
    load();
    const QStringList head = {QStringLiteral("Открыть"), QStringLiteral("-"), QStringLiteral("Копировать в буфер"),
                              QStringLiteral("Вставить из буфера"), QStringLiteral("Удалить"),
                              QStringLiteral("Вырезать (удалить и поместить в буфер)"), QStringLiteral("Переименовать")};
    const struct Case {
        const char *button;
        const char *row;
        QStringList tail;
    } cases[] = {
        {"Command2", "Сад", {"-", "Отправить в Архив", "Резервное копирование", "-", "Свойства"}},
        {"Command3", "Старый", {"-", "Восстановить из Архива", "-", "Свойства"}},
        {"cmdStart", "Игры", {"Свойства"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        StartMenu::frmMenu *level = openSide(c.button);
        ASSERT_TRUE(level);
        clickRow(level, QString::fromUtf8(c.row), Qt::RightButton);
        ASSERT_TRUE(UserInput::waitUntil([] { return !UserInput::popupCaptions().isEmpty(); }, 3000));
        // The captions are compared as one joined text, so their order and the separators, written
        // "-", count as well as the items.
        EXPECT_EQ(UserInput::popupCaptions().join(u'|').toStdString(), (head + c.tail).join(u'|').toStdString());
        // The popup goes before its level, and the level before the next menu, so the captions
        // read in the next pass can't be those of this one.
        UserInput::closePopups();
        level->close();
    }
}

// Sends a work twice: first to a project folder that the archive already has, then from a project
// the archive does not know yet.
TEST_F(FolderMenusTest, AWorkRowGoesToTheArchiveFromItsContextMenu)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    dir(QStringLiteral("Архив/Сад"));
    addWork(garden, QStringLiteral("Поливка"), garden, QStringLiteral("*.*"));
    load();
    StartMenu::frmMenu *level = openSide("Command2");
    ASSERT_TRUE(level);
    ASSERT_TRUE(intoFirstFolder(level));
    StartMenu::frmMenu *deeper = level->frm();
    // The helper takes the action that opens the popup together with the captions to choose. An
    // empty result means that the item was found and chosen; anything else is shown by the failed
    // check.
    EXPECT_TRUE(UserInput::chooseInPopupOpenedBy([&] { clickRow(deeper, QStringLiteral("Поливка"), Qt::RightButton); },
                                                 {QStringLiteral("Отправить в Архив")})
                    .isEmpty());
    WorkList moved;
    ASSERT_TRUE(UserInput::waitUntil([&] {
        // The comma drops the result of Works_read(), which may fail as long as the list is not
        // written; the wait ends when the list that was read holds a work.
        return Works::Works_read(m_archive + QStringLiteral("\\Сад"), moved), !moved.isEmpty();
    }, 3000));
    ASSERT_EQ(moved.size(), 1);
    EXPECT_EQ(moved.at(0).Name, QStringLiteral("Поливка"));
    // The work sent was the project's last one, and then the file with its list goes as well,
    // instead of staying behind with no works in it.
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(Works::fileOf(garden))));

    // A project not in the archive yet: the archive's list gets the work sent alone, and the
    // project keeps its other work.
    const QString orchard = dir(QStringLiteral("Проекты/Сад2"));
    addWork(orchard, QStringLiteral("Обрезка"), orchard, QStringLiteral("*.*"));
    addWork(orchard, QStringLiteral("Сбор"), orchard, QStringLiteral("*.*"));
    QDir(WinPath::toNative(m_archive + QStringLiteral("\\Сад"))).removeRecursively();
    // "Сад" is removed from the projects so that "Сад2" becomes the first row, which is the one
    // intoFirstFolder() enters.
    QDir(WinPath::toNative(garden)).removeRecursively();
    level = openSide("Command2");
    ASSERT_TRUE(level);
    ASSERT_TRUE(intoFirstFolder(level));
    deeper = level->frm();
    ASSERT_EQ(rowOf(deeper, QStringLiteral("Обрезка")) >= 0, true);
    EXPECT_TRUE(UserInput::chooseInPopupOpenedBy([&] { clickRow(deeper, QStringLiteral("Обрезка"), Qt::RightButton); },
                                                 {QStringLiteral("Отправить в Архив")})
                    .isEmpty());
    WorkList sent, kept;
    ASSERT_TRUE(UserInput::waitUntil([&] {
        return Works::Works_read(m_archive + QStringLiteral("\\Сад2"), sent), !sent.isEmpty();
    }, 3000));
    // Exactly one work may arrive. If the project's whole list were copied to the archive because
    // it had none there, both works would be found.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.at(0).Name, QStringLiteral("Обрезка"));
    ASSERT_TRUE(Works::Works_read(orchard, kept));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.at(0).Name, QStringLiteral("Сбор"));
}

// A work row deleted, a work pasted and a work sent to the archive from a folder menu: the main
// window's works menu of the project is built again each time.
TEST_F(FolderMenusTest, WorkRowsChangedFromAFolderMenuRebuildTheWorksMenu)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    dir(QStringLiteral("Архив/Сад"));
    addWork(garden, QStringLiteral("Поливка"), garden, QStringLiteral("*.*"));
    addWork(garden, QStringLiteral("Сбор"), garden, QStringLiteral("*.*"));
    addWork(garden, QStringLiteral("Обрезка"), garden, QStringLiteral("*.*"));
    load();
    form->setDir1Path(garden);
    // The pointer is taken once and its count read after each change, so the menu must be refilled
    // in place.
    PanelWorksMenu *menu = form->panels().worksMenu();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->count(), 3);
    // Opens the menu afresh for each choice, since the rows change from one choice to the next. An
    // assertion that fails in here ends this call and not the test; the counts after the calls
    // show that a choice was missed.
    auto onRow = [&](const QString &caption, const QString &item) {
        StartMenu::frmMenu *level = openSide("Command2");
        ASSERT_TRUE(level);
        StartMenu::frmMenu *deeper = intoFirstFolder(level);
        ASSERT_TRUE(deeper);
        EXPECT_TRUE(UserInput::chooseInPopupOpenedBy([&] { clickRow(deeper, caption, Qt::RightButton); }, {item}).isEmpty());
        // The menu may stay open after some of the items, so whatever is left is closed before the
        // next call.
        if (StartMenu::frmMenu *still = first())
            still->close();
        QApplication::processEvents();
    };
    onRow(QStringLiteral("Поливка"), QStringLiteral("Удалить"));
    EXPECT_EQ(menu->count(), 2);
    onRow(QStringLiteral("Сбор"), QStringLiteral("Копировать в буфер"));
    // Copying changes no list, so the count is read after the paste: 3 works, less the deleted
    // one, plus the pasted one, are 3 again, and sending one to the archive leaves 2.
    onRow(QStringLiteral("Сбор"), QStringLiteral("Вставить из буфера"));
    EXPECT_EQ(menu->count(), 3);
    onRow(QStringLiteral("Обрезка"), QStringLiteral("Отправить в Архив"));
    EXPECT_EQ(menu->count(), 2);
}

// A work's "Свойства" from a folder menu: Enter cancels, nothing is written. A folder sent to the
// archive from a folder menu leaves the view window's listing.
TEST_F(FolderMenusTest, EnterCancelsAWorksPropertiesAndAFolderSentToTheArchiveLeavesTheViewWindow)
{
    const QString garden = dir(QStringLiteral("Проекты/Сад"));
    dir(QStringLiteral("Проекты/Сад/Грядки"));
    dir(QStringLiteral("Архив/Сад"));
    addWork(garden, QStringLiteral("Поливка"), garden, QStringLiteral("*.*"));
    load();
    form->setDir1Path(garden);
    ASSERT_TRUE(panelRows().contains(QStringLiteral("Грядки"))) << panelRows().join(u',').toStdString();

    bool shown = false, cancelDefault = false;
    // Lets the real properties window open and works it from this callback. The callback runs
    // while the choice from the context menu is being carried out, so it has to be in place before
    // the menu is opened.
    const TestEnv::RealWindow properties(QStringLiteral("frmWorkProp"), [&](QWidget &window) {
        auto *w = qobject_cast<frmWorkProp *>(&window);
        ASSERT_NE(w, nullptr);
        shown = true;
        // Both buttons are looked at, since Enter cancels only when Cancel is the default and OK
        // is not.
        cancelDefault = w->cmdCancel->isDefault() && !w->cmdOK->isDefault();
        w->txtName->setFocus();
        w->txtName->selectAll();
        // The name is changed before Enter is pressed: if Enter saved the window, the list read
        // below would hold "Другое" instead of "Поливка".
        UserInput::type(QStringLiteral("Другое"));
        UserInput::key(Qt::Key_Return);
        UserInput::waitUntil([&] { return !window.isVisible(); }, 3000);
        // If Enter did not end the window, it is closed here so that it does not stand in the way
        // of the rest of the test.
        if (window.isVisible())
            window.close();
    });
    StartMenu::frmMenu *level = openSide("Command2");
    ASSERT_TRUE(level);
    ASSERT_TRUE(intoFirstFolder(level));
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy([&] { clickRow(level->frm(), QStringLiteral("Поливка"), Qt::RightButton); },
                                               {QStringLiteral("Свойства")}),
              QString());
    // The flag tells a window that was really worked from one that never came, in which case the
    // unchanged name would prove nothing.
    ASSERT_TRUE(UserInput::waitUntil([&] { return shown; }, 3000));
    EXPECT_TRUE(cancelDefault);
    WorkList works;
    ASSERT_TRUE(Works::Works_read(garden, works));
    EXPECT_EQ(works.value(0).Name, QStringLiteral("Поливка"));
    if (first())
        first()->close();

    level = openSide("Command2");
    ASSERT_TRUE(level);
    ASSERT_TRUE(intoFirstFolder(level));
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy([&] { clickRow(level->frm(), QStringLiteral("Грядки"), Qt::RightButton); },
                                               {QStringLiteral("Отправить в Архив")}),
              QString());
    // The folder keeps its project above it in the archive: "Сад\\Грядки" under the projects root
    // becomes "Сад\\Грядки" under the archive root.
    ASSERT_TRUE(UserInput::waitUntil([&] { return QFileInfo(WinPath::toNative(m_archive + QStringLiteral("\\Сад\\Грядки"))).isDir(); }, 5000));
    // The test does not refresh the panel itself; the listing has to drop the row on its own
    // within the wait.
    EXPECT_TRUE(UserInput::waitUntil([&] { return !panelRows().contains(QStringLiteral("Грядки")); }, 3000))
        << panelRows().join(u',').toStdString();
}

TEST_F(FolderMenusTest, AFolderOfTheArchiveMenuIsRestoredToTheProjects)
{
    TestEnv::writeFile(QStringLiteral("Архив/Старый/отчёт.txt"), "x");
    load();
    StartMenu::frmMenu *level = openSide("Command3");
    ASSERT_TRUE(level);
    EXPECT_TRUE(UserInput::chooseInPopupOpenedBy([&] { clickRow(level, QStringLiteral("Старый"), Qt::RightButton); },
                                                 {QStringLiteral("Восстановить из Архива")})
                    .isEmpty());
    EXPECT_TRUE(UserInput::waitUntil([&] {
        return QFileInfo::exists(TestEnv::home() + QStringLiteral("/Проекты/Старый/отчёт.txt"));
    }, 3000));
    // Restoring moves the folder: it must be gone from the archive, not merely copied to the
    // projects.
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + QStringLiteral("/Архив/Старый")));
}

// Three files for three cases: "a.txt" is in both places and refused, "b.txt" is in both and
// accepted, "c.txt" is new to the archive and raises no question.
TEST_F(FolderMenusTest, AFolderSentToAnArchiveThatHasItIsMergedWithAQuestionPerFile)
{
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/a.txt"), "new-a");
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/b.txt"), "new-b");
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/c.txt"), "c");
    TestEnv::writeFile(QStringLiteral("Архив/Сад/a.txt"), "old-a");
    TestEnv::writeFile(QStringLiteral("Архив/Сад/b.txt"), "old-b");
    load();
    // The answers are tied to the file named in the question and are prepared before the menu is
    // worked, because the questions come while the folder is being moved.
    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("a.txt")).answerMsg(Boxes::vbYes, QStringLiteral("b.txt"));
    StartMenu::frmMenu *level = openSide("Command2");
    ASSERT_TRUE(level);
    EXPECT_TRUE(UserInput::chooseInPopupOpenedBy([&] { clickRow(level, QStringLiteral("Сад"), Qt::RightButton); },
                                                 {QStringLiteral("Отправить в Архив")})
                    .isEmpty());
    const QString home = TestEnv::home();
    // "c.txt" is the file to wait for, since the archive does not have it at the start; the other
    // two exist there already and would tell nothing about progress.
    ASSERT_TRUE(UserInput::waitUntil([&] { return QFileInfo::exists(home + QStringLiteral("/Архив/Сад/c.txt")); }, 3000));
    EXPECT_EQ(TestEnv::readFile(home + QStringLiteral("/Архив/Сад/a.txt")), "old-a");
    EXPECT_EQ(TestEnv::readFile(home + QStringLiteral("/Архив/Сад/b.txt")), "new-b");
    // What the user kept stays in the project.
    EXPECT_EQ(TestEnv::readFile(home + QStringLiteral("/Проекты/Сад/a.txt")), "new-a");
    // The replaced file is moved, so it leaves the project, unlike the refused one, which stays on
    // both sides with its own contents.
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/Проекты/Сад/b.txt")));
}

// Three files with the missing one in the middle: the first is pasted, the second is named in a
// message, and the third must not be reached.
TEST_F(FolderMenusTest, PastingStopsAtAClipboardFileThatIsGone)
{
    dir(QStringLiteral("Проекты/Сад"));
    const QString first = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("вне/первый.txt"), "1"));
    const QString gone = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("вне/пропал.txt"), "2"));
    const QString last = WinPath::fromNative(TestEnv::writeFile(QStringLiteral("вне/последний.txt"), "3"));
    load();
    // The clipboard is filled while all three files exist and one is removed afterwards, so the
    // clipboard still names it when the paste begins.
    Forms::FileClipboard::SetFiles({first, gone, last});
    QFile::remove(WinPath::toNative(gone));
    StartMenu::frmMenu *level = openSide("Command2");
    ASSERT_TRUE(level);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("пропал.txt"));
    EXPECT_TRUE(UserInput::chooseInPopupOpenedBy([&] { clickRow(level, QStringLiteral("Сад"), Qt::RightButton); },
                                                 {QStringLiteral("Вставить из буфера")})
                    .isEmpty());
    // The answer being used up shows that the message has appeared; the folder is looked at after
    // that, when the paste has met the missing file.
    EXPECT_TRUE(UserInput::waitUntil([] { return TestEnv::boxes().pendingAnswers() == 0; }, 3000)) << "the gone file is named";
    const QString garden = TestEnv::home() + QStringLiteral("/Проекты/Сад/");
    ASSERT_TRUE(UserInput::waitUntil([&] { return QFileInfo::exists(garden + QStringLiteral("первый.txt")); }, 3000));
    EXPECT_FALSE(QFileInfo::exists(garden + QStringLiteral("последний.txt")));
}

TEST_F(FolderMenusTest, TheDatabasesSideFilesAreNoRowsOfTheProjectsMenu)
{
    for (const char *name : {"Email.mdb", "Email.mdb-wal", "Email.mdb-shm", "Email~.mdb"})
        TestEnv::writeFile(QStringLiteral("Проекты/") + QLatin1String(name), "x");
    load();
    StartMenu::frmMenu *level = openSide("Command2");
    ASSERT_TRUE(level);
    // The rows are checked by their kind: "mdb" for a database and "Root" for the title. The side
    // files would show up with the kinds "mdb-wal" and "mdb-shm".
    for (const StartMenu::Row &r : level->level().rows())
        EXPECT_TRUE(r.kind == QLatin1String("mdb") || r.kind == QLatin1String("Root")) << r.caption.toStdString() << '.' << r.kind.toStdString();
}

TEST_F(FolderMenusTest, EscapeGivesTheKeysAndTheStatusBarBackToThePanel)
{
    dir(QStringLiteral("menu/user/Игры"));
    load();
    const QString before = status();
    StartMenu::frmMenu *level = openSide("cmdStart");
    ASSERT_TRUE(level);
    UserInput::key(Qt::Key_Down);
    // Choosing a row changes the status text. Without this the check after Escape could pass
    // although the menu had never touched the status bar.
    EXPECT_NE(status(), before);
    UserInput::key(Qt::Key_Escape);
    ASSERT_TRUE(menuGone());
    EXPECT_EQ(status(), form->panels().panel[1].statusText);
    // The focus may lie in the list's own widget or in a view inside it, so both are accepted.
    QWidget *list = form->ListView1(1)->widget();
    ASSERT_TRUE(UserInput::waitUntil([&] {
        QWidget *f = QApplication::focusWidget();
        return f && (f == list || list->isAncestorOf(f));
    }, 3000)) << (QApplication::focusWidget() ? qPrintable(QApplication::focusWidget()->objectName() + u' ' + QString::fromLatin1(QApplication::focusWidget()->metaObject()->className())) : "no focus");
    // So a stray Enter reaches the panel, never a power button of the side frame.
    for (const char *power : {"Command1", "Command5"})
        EXPECT_FALSE(form->button(QLatin1String(power))->hasFocus()) << power;
}

// A level taller than its room: above a side button it starts at the main window's top and
// still ends at its button, under a toolbar button it opens there; either way it begins with
// its title and first rows, keeps clear of the status bar and scrolls to the rest.
TEST_F(FolderMenusTest, ATallLevelKeepsToItsButtonAndScrolls)
{
    // The names run from "Проект 00" to "Проект 89", padded to two digits so that they sort by
    // number and "Проект 00" is the first project row.
    for (int i = 0; i < 90; ++i)
        dir(QStringLiteral("Проекты/Проект %1").arg(i, 2, 10, QChar(u'0')));
    load();
    QWidget *side = form->button(QStringLiteral("Command2"));
    QWidget *tool = form->Toolbar1()->Buttons().Item(QStringLiteral("Projects_Navigate"))->widget();
    // The window's client area in screen coordinates, because the level's geometry is in screen
    // coordinates too.
    const QRect window(form->mapToGlobal(QPoint(0, 0)), form->size());
    // A hidden status bar takes no room, so its height counts as 0.
    const int bar = form->StatusBar1()->isVisible() ? form->StatusBar1()->height() : 0;
    for (const bool fromSide : {true, false}) {
        SCOPED_TRACE(fromSide ? "side button" : "toolbar button");
        StartMenu::frmMenu *level = nullptr;
        if (fromSide) {
            level = openSide("Command2");
        } else {
            UserInput::press(tool);
            UserInput::waitUntil([] { return first() && first()->isVisible(); }, 3000);
            level = first();
        }
        ASSERT_TRUE(level);
        const QRect at = level->geometry();
        if (fromSide) {
            EXPECT_EQ(at.top(), window.top());
            EXPECT_LE(at.bottom(), side->mapToGlobal(QPoint(0, 0)).y()) << "the level leaves its button free";
        } else {
            EXPECT_GE(at.top(), tool->mapToGlobal(QPoint(0, tool->height())).y() - 1) << "under the toolbar";
        }
        // QRect::bottom() is the last row of pixels inside, hence the + 1 on both sides. With a
        // window from 0 to 599 and a bar of 20 pixels, the level must end at 580 or higher.
        EXPECT_LE(at.bottom() + 1, window.bottom() + 1 - bar) << "clear of the status bar";
        EXPECT_TRUE(level->scrolls());
        EXPECT_EQ(level->rowRect(rowOf(level, QStringLiteral("Проекты"))).top(), 0);
        // The title takes the top row and the first project the one directly below, so the tall
        // level opens unscrolled.
        EXPECT_EQ(level->rowRect(rowOf(level, QStringLiteral("Проект 00"))).top(), level->rowHeight());
        // The down button brings later rows into view.
        const auto buttons = level->findChildren<QToolButton *>();
        // The scroll buttons are told apart by their place: of the visible tool buttons the lowest
        // one is the one that scrolls down.
        QToolButton *down = nullptr;
        for (QToolButton *b : buttons)
            if (b->isVisible() && (!down || b->y() > down->y()))
                down = b;
        ASSERT_TRUE(down);
        UserInput::press(down);
        EXPECT_GT(level->topRow(), 0);
        level->close();
        QApplication::processEvents();
    }
}

// After a work was shown, a folder or a file of the projects menu leaves the project: panel 1
// belongs to no project and the status bar names the folder under the projects root.
TEST_F(FolderMenusTest, AFolderOrFileOfTheProjectsMenuLeavesTheWorksProject)
{
    const QString docs = dir(QStringLiteral("Проекты/Сад/Документы"));
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/Документы/отчёт.doc"), "x");
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/план.txt"), "x");
    addWork(m_projects + QStringLiteral("\\Сад"), QStringLiteral("Отчёты"), docs, QStringLiteral("*.doc"));
    load();
    // One pass for a folder and one for a file of the same project. Each shows the work first, so
    // there is a project to leave every time.
    for (const char *row : {"Документы", "план"}) {
        SCOPED_TRACE(row);
        StartMenu::frmMenu *level = openSide("Command2");
        ASSERT_TRUE(level);
        ASSERT_TRUE(intoFirstFolder(level));
        clickRow(level->frm(), QStringLiteral("Отчёты"));
        ASSERT_TRUE(menuGone());
        // The work must have set Par_dir; otherwise its being empty after the second click would
        // prove nothing.
        ASSERT_FALSE(form->state().Par_dir.isEmpty());
        level = openSide("Command2");
        ASSERT_TRUE(intoFirstFolder(level));
        m_runner->requests.clear();
        clickRow(level->frm(), QString::fromUtf8(row));
        EXPECT_TRUE(menuGone());
        EXPECT_TRUE(form->state().Par_dir.isEmpty()) << form->state().Par_dir.toStdString();
        const bool file = QString::fromUtf8(row) == QStringLiteral("план");
        // The status text names the folder shown, relative to the projects root: for the file that
        // is the folder it lies in, "Сад", and for the folder row it is "Сад\\Документы".
        EXPECT_EQ(status(), file ? QStringLiteral("Сад") : QStringLiteral("Сад\\Документы"));
        EXPECT_EQ(panelRows().contains(QStringLiteral("отчёт")), !file);
        // A file is selected in its folder's listing, while a folder is opened with the selection
        // on "..".
        EXPECT_EQ(selectedRow(), file ? QStringLiteral("план") : QStringLiteral(".."));
    }
}

// A backup copies into the archive and leaves the view window as it is: a work shown there
// keeps its further folder's files.
TEST_F(FolderMenusTest, ABackupLeavesTheViewWindowsWorkAsItIs)
{
    const QString docs = dir(QStringLiteral("Проекты/Сад/Документы"));
    const QString more = dir(QStringLiteral("Проекты/Сад/Сметы"));
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/Документы/отчёт.doc"), "x");
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/Сметы/смета.doc"), "x");
    TestEnv::writeFile(QStringLiteral("Проекты/Сад/план.txt"), "x");
    WorkEntry w;
    w.Name = QStringLiteral("Отчёты");
    // "смета" comes from the work's second folder. A listing of one folder alone would lose it,
    // which makes it the row to watch after the backup.
    w.Paths = {docs, more};
    w.Template = QStringLiteral("*.*");
    Works::WorksAppend(m_projects + QStringLiteral("\\Сад"), {w});
    load();
    StartMenu::frmMenu *level = openSide("Command2");
    ASSERT_TRUE(level);
    ASSERT_TRUE(intoFirstFolder(level));
    clickRow(level->frm(), QStringLiteral("Отчёты"));
    ASSERT_TRUE(menuGone());
    ASSERT_TRUE(panelRows().contains(QStringLiteral("смета"))) << panelRows().join(u',').toStdString();

    level = openSide("Command2");
    ASSERT_TRUE(intoFirstFolder(level));
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy([&] { clickRow(level->frm(), QStringLiteral("план"), Qt::RightButton); },
                                               {QStringLiteral("Резервное копирование")}),
              QString());
    ASSERT_TRUE(UserInput::waitUntil([&] { return QFileInfo::exists(TestEnv::home() + QStringLiteral("/Архив/Сад/план.txt")); }, 5000));
    EXPECT_TRUE(QFileInfo::exists(TestEnv::home() + QStringLiteral("/Проекты/Сад/план.txt")));
    // Gives a listing refresh that the backup might have queued the chance to run before the panel
    // is read.
    QApplication::processEvents();
    EXPECT_TRUE(panelRows().contains(QStringLiteral("смета"))) << panelRows().join(u',').toStdString();
    EXPECT_TRUE(panelRows().contains(QStringLiteral("отчёт"))) << panelRows().join(u',').toStdString();
}

// A work opened from the projects menu, then "Проекты" > "Новый" > "Составной": panel 1 ends in
// the new project itself, no longer in the work's project.
TEST_F(FolderMenusTest, ANewCompositeProjectMadeWhileAWorkIsShownLeavesTheWork)
{
    const QString docs = dir(QStringLiteral("Проекты/Сад/Документы"));
    addWork(m_projects + QStringLiteral("\\Сад"), QStringLiteral("Отчёты"), docs, QStringLiteral("*.doc"));
    load();
    StartMenu::frmMenu *level = openSide("Command2");
    ASSERT_TRUE(level);
    ASSERT_TRUE(intoFirstFolder(level));
    clickRow(level->frm(), QStringLiteral("Отчёты"));
    ASSERT_TRUE(menuGone());
    ASSERT_FALSE(form->state().Par_dir.isEmpty());
    // The dialog's answer is prepared before the menu is chosen, because the dialog is asked for
    // during that choice.
    TestEnv::boxes().answerDialog(QStringLiteral("InputNameAndComments"), {{QStringLiteral("result"), 1}, {QStringLiteral("name"), QStringLiteral("Новый")}});
    UserInput::chooseMenu(form->menuBar(), {QStringLiteral("Проекты"), QStringLiteral("Новый"), QStringLiteral("Составной")});
    // The new project is made inside "Сад", the project of the work that was shown, not directly
    // under the projects root.
    EXPECT_TRUE(QFileInfo(TestEnv::home() + QStringLiteral("/Проекты/Сад/Новый")).isDir());
    EXPECT_TRUE(form->state().Par_dir.isEmpty()) << form->state().Par_dir.toStdString();
    EXPECT_TRUE(WinPath::samePath(form->state().Path1, m_projects + QStringLiteral("\\Сад\\Новый"))) << form->state().Path1.toStdString();
}

// A folder of the Start Menu or the desktop opened in the current project, whichever button
// opened its menu: ".." climbs no higher than the menu's own folder, and one more ".." leaves
// the folder for the project.
TEST_F(FolderMenusTest, UpFromAMenusFolderStopsAtTheMenusFolderAndThenLeavesForTheProject)
{
    const QString project = dir(QStringLiteral("Проекты/Сад"));
    const QString desk = dir(QStringLiteral("desk/own"));
    // These values have to be written before load(); SetUp sets the Start Menu folders but not
    // those of the desktop.
    Registry::setString(Registry::HKEY_CURRENT_USER, kShellFolders, QStringLiteral("Desktop"), desk);
    Registry::setString(Registry::HKEY_LOCAL_MACHINE, kShellFolders, QStringLiteral("Common Desktop"),
                        dir(QStringLiteral("desk/common")));
    TestEnv::writeFile(QStringLiteral("menu/user/Игры/свой.txt"), "x");
    TestEnv::writeFile(QStringLiteral("desk/own/Игры/свой.txt"), "x");
    load();
    struct Case {
        const char *button;
        bool side;
        QString folder;
    };
    // "cmdStart" and the toolbar's "Start" lead to the same folder by different buttons; "Desktop"
    // checks the same rule with a folder that is not the Start Menu.
    const Case cases[] = {
        {"cmdStart", true, m_user},
        {"Start", false, m_user},
        {"Desktop", false, desk},
    };
    // Goes up as a user does, with a double click on the ".." row of panel 1. A listing without
    // that row fails here with the rows that were found instead.
    auto up = [this] {
        QAbstractItemView *view = form->ListView1(1)->currentView();
        const QModelIndex row = UserInput::rowWithText(view, QStringLiteral(".."));
        ASSERT_TRUE(row.isValid()) << panelRows().join(u',').toStdString();
        UserInput::doubleClickRow(view, row);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        // Each pass ends with the panel outside the menu's folder and with no Par_dir, so the
        // project is set again before the next menu is opened.
        form->setDir1Path(project);
        StartMenu::frmMenu *level = nullptr;
        if (c.side) {
            level = openSide(c.button);
        } else {
            UserInput::press(form->Toolbar1()->Buttons().Item(QLatin1String(c.button))->widget());
            UserInput::waitUntil([] { return first() && first()->isVisible(); }, 3000);
            level = first();
        }
        ASSERT_TRUE(level);
        clickRow(level, QStringLiteral("Игры"));
        ASSERT_TRUE(menuGone());
        ASSERT_TRUE(WinPath::samePath(form->state().Path1, c.folder + QStringLiteral("\\Игры")));
        ASSERT_TRUE(WinPath::samePath(form->state().Par_dir, project));
        up();
        // The first step goes from "Игры" to the menu's own folder and is still within the
        // project's view; Par_dir is unchanged.
        EXPECT_TRUE(WinPath::samePath(form->state().Path1, c.folder)) << form->state().Path1.toStdString();
        EXPECT_TRUE(WinPath::samePath(form->state().Par_dir, project));
        up();
        // The second step does not go to the parent of the menu's folder on the disk: Par_dir is
        // dropped and DirPath is the project.
        EXPECT_TRUE(form->state().Par_dir.isEmpty()) << form->state().Path1.toStdString();
        EXPECT_TRUE(WinPath::samePath(form->state().DirPath, project));
    }
}

} // namespace
