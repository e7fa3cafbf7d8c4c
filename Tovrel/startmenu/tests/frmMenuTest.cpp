// The level windows of the folder menus, headless: the cascade after the rest on a row (and
// never after its level closed), the keys through rows and levels, activation and launch, the
// context menu's states, scrolling of a tall level, and a fresh Start Menu's applications.

#include "Platform/Core/WinPath.h"
#include "Tovrel/startmenu/StartMenuFolders.h"
#include "Tovrel/startmenu/frmMenu.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace StartMenu;

namespace {

QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + u'/' + relative);
}

void files(std::initializer_list<const char *> paths)
{
    for (const char *p : paths) {
        const QString s = QString::fromUtf8(p);
        if (s.endsWith(u'/'))
            TestEnv::makeDir(s.chopped(1));
        else
            TestEnv::writeFile(s, "x");
    }
}

class RecordingHost : public StartMenuHost {
public:
    QRect area() const override { return {0, 0, 1200, 800}; }
    int statusBarHeight() const override { return bar; }
    void showStatus(const QString &text) override { status = text; }
    void showFolder(const QString &folder) override { calls << QStringLiteral("folder ") + folder; }
    void showWork(const QString &, const WorkEntry &w, int n) override
    {
        calls << QStringLiteral("work %1 %2").arg(w.Name).arg(n);
    }
    void launch(const QString &file) override { calls << QStringLiteral("launch ") + file; }
    Roots roots() const override { return {}; }
    QString status;
    QStringList calls;
    int bar = 0;
};

class frmMenuTest : public ::testing::Test {
protected:
    void SetUp() override { frmMenu::cascadeDelayMs() = 50; }
    void TearDown() override
    {
        if (menu)
            delete menu.data();
        frmMenu::cascadeDelayMs() = 500;
    }
    frmMenu *open(const LevelSpec &spec)
    {
        menu = new frmMenu(host, spec, nullptr, true);
        menu->placeAndShow(QRect(10, 700, 80, 30), false);
        return menu;
    }
    RecordingHost host;
    QPointer<frmMenu> menu;
};

} // namespace

TEST_F(frmMenuTest, RestingOnAFolderOpensItsLevelAndMovingOnCancelsIt)
{
    files({"m/A/a1.txt", "m/B/b1.txt", "m/f.txt"});
    frmMenu *level = open({win(QStringLiteral("m"))});
    QSignalSpy opened(level, &frmMenu::levelOpened);
    // A to B within the wait: A never opens, B opens after its wait.
    level->hover(0);
    level->hover(1);
    ASSERT_TRUE(opened.wait(2000));
    ASSERT_EQ(opened.size(), 1);
    ASSERT_NE(level->frm(), nullptr);
    EXPECT_EQ(level->frm()->level().path(), win(QStringLiteral("m/B")));
    EXPECT_EQ(level->frm()->level().rows().at(0).caption, QStringLiteral("b1"));
    // Back on the same row keeps it; a file row closes it.
    level->hover(1);
    EXPECT_NE(level->frm(), nullptr);
    level->hover(2);
    EXPECT_EQ(level->frm(), nullptr);
    EXPECT_EQ(host.status, win(QStringLiteral("m")) + QStringLiteral("\\f.txt"));
}

// A row that opens nothing, hovered while a folder's level is pending, does not cancel it; Right
// on a row whose level is still pending closes the level instead of opening it.
TEST_F(frmMenuTest, APendingLevelOpensPastARowThatOpensNothingAndRightClosesTheLevel)
{
    files({"m/A/a1.txt", "m/f.txt"});
    frmMenu *level = open({win(QStringLiteral("m"))});
    QSignalSpy opened(level, &frmMenu::levelOpened);
    QTest::mouseMove(level, level->rowRect(0).center());
    QTest::mouseMove(level, level->rowRect(1).center());
    ASSERT_TRUE(opened.wait(2000));
    ASSERT_NE(level->frm(), nullptr);
    EXPECT_EQ(level->frm()->level().path(), win(QStringLiteral("m/A")));

    delete menu.data();
    level = open({win(QStringLiteral("m"))});
    QPointer<frmMenu> first(level);
    level->key(Qt::Key_Down);
    ASSERT_EQ(level->Ind_tek(), 0);
    QTest::keyClick(level, Qt::Key_Right);
    EXPECT_TRUE(first.isNull() || !first->isVisible());
}

// The levels keep clear of the main window's status bar: a tall level ends 1.5 status bars above
// the bottom, its scroll buttons 1.25 by 1.5 icons at its right edge; a deeper level that cannot
// open downwards opens upwards with its bottom two rows below its row's top.
TEST_F(frmMenuTest, LevelsKeepClearOfTheStatusBarAndOpenUpwardsTwoRowsBelowTheirRow)
{
    host.bar = 40;
    TestEnv::makeDir(QStringLiteral("m"));
    for (int i = 0; i < 60; ++i)
        TestEnv::writeFile(QStringLiteral("m/f%1.txt").arg(i, 2, 10, QChar(u'0')), "x");
    for (const char *f : {"n/a.txt", "n/b.txt", "n/c.txt", "n/d.txt"})
        TestEnv::writeFile(QString::fromUtf8(f), "x");
    for (int i = 0; i < 30; ++i)
        TestEnv::writeFile(QStringLiteral("n/z/f%1.txt").arg(i, 2, 10, QChar(u'0')), "x");
    frmMenu *level = open({win(QStringLiteral("m"))});
    ASSERT_TRUE(level->scrolls());
    EXPECT_LE(level->geometry().bottom() + 1, 800 - 60);
    const auto *up = level->findChildren<QToolButton *>().value(0);
    ASSERT_TRUE(up);
    EXPECT_EQ(up->width(), 20);
    EXPECT_EQ(up->height(), 24);

    delete menu.data();
    menu = new frmMenu(host, {win(QStringLiteral("n"))}, nullptr, true);
    menu->placeAndShow(QRect(10, 700, 80, 30), false);
    QSignalSpy opened(menu.data(), &frmMenu::levelOpened);
    int z = -1;
    for (int i = 0; i < menu->level().rows().size(); ++i)
        if (menu->level().rows().at(i).caption == QLatin1String("z"))
            z = i;
    ASSERT_GE(z, 0);
    menu->hover(z);
    ASSERT_TRUE(opened.wait(2000));
    frmMenu *child = menu->frm();
    ASSERT_TRUE(child);
    const QRect row(menu->mapToGlobal(menu->rowRect(z).topLeft()), menu->rowRect(z).size());
    EXPECT_EQ(child->geometry().bottom() + 1, row.top() + 2 * menu->rowRect(z).height());
}

TEST_F(frmMenuTest, NoLevelOpensAfterItsParentClosed)
{
    files({"m/A/deep/x.txt"});
    frmMenu *first = open({win(QStringLiteral("m"))});
    QSignalSpy opened(first, &frmMenu::levelOpened);
    first->hover(0);
    ASSERT_TRUE(opened.wait(2000));
    QPointer<frmMenu> second = first->frm();
    QSignalSpy deeper(second.data(), &frmMenu::levelOpened);
    second->hover(0);
    // The first level closes while the second level's opening is pending.
    first->close();
    QTest::qWait(frmMenu::cascadeDelayMs() * 4);
    EXPECT_TRUE(deeper.isEmpty());
    EXPECT_TRUE(second.isNull());
    int levels = 0;
    for (QWidget *w : QApplication::topLevelWidgets())
        levels += w->objectName() == QLatin1String("frmMenu") && w->isVisible();
    EXPECT_EQ(levels, 0);
}

TEST_F(frmMenuTest, KeysWalkRowsAndLevelsAndEnterLaunches)
{
    files({"m/A/in.desktop", "m/f.txt"});
    frmMenu *first = open({win(QStringLiteral("m"))});
    first->level().addTitle(QStringLiteral("Главное меню"));
    EXPECT_EQ(first->Ind_tek(), -1);
    first->key(Qt::Key_Down);
    EXPECT_EQ(first->Ind_tek(), 0);
    first->key(Qt::Key_Up);
    EXPECT_EQ(first->Ind_tek(), 0) << "Up on the first row stays there";
    for (int i = 0; i < 5; ++i)
        first->key(Qt::Key_Down);
    EXPECT_EQ(first->Ind_tek(), 2) << "Down stops at the last row, the title";
    QSignalSpy opened(first, &frmMenu::levelOpened);
    first->key(Qt::Key_Up);
    first->key(Qt::Key_Up);
    // Right on a folder row enters its level once it is open.
    ASSERT_TRUE(first->frm() || opened.wait(2000));
    first->key(Qt::Key_Right);
    frmMenu *second = first->frm();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Ind_tek(), 0);
    // Escape closes only that level.
    QPointer<frmMenu> guard(second);
    second->key(Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(guard.isNull() || !guard->isVisible());
    EXPECT_TRUE(first->isVisible());
    // Enter on the file row shows its folder, launches it and closes the menu.
    first->key(Qt::Key_Down);
    first->key(Qt::Key_Return);
    EXPECT_EQ(host.calls, (QStringList{QStringLiteral("folder ") + win(QStringLiteral("m")),
                                       QStringLiteral("launch ") + win(QStringLiteral("m")) + QStringLiteral("\\f.txt")}));
    QCoreApplication::processEvents();
    EXPECT_TRUE(menu.isNull() || !menu->isVisible());
}

TEST_F(frmMenuTest, ContextMenuStatesFollowTheLevelAndTheClipboard)
{
    files({"m/A/", "m/f.txt"});
    Works::WorksAppend(win(QStringLiteral("m")), {WorkEntry{QStringLiteral("W"), {win(QStringLiteral("w"))}}});
    frmMenu *level = open({win(QStringLiteral("m"))});
    PanelClipboard::copied().clear();
    QApplication::clipboard()->clear();
    auto action = [level](const char *name) {
        for (QAction *a : level->mnuPop()->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return static_cast<QAction *>(nullptr);
    };
    level->press(2, Qt::RightButton);
    EXPECT_FALSE(action("mnuPopPaste")->isEnabled());
    EXPECT_FALSE(action("mnuPopCut")->isEnabled());
    EXPECT_TRUE(action("mnuPopArc")->isVisible());
    level->mnuPop()->hide();
    // Copying the work enables paste; a work row goes to the archive like any other row.
    level->copyRow(1);
    level->press(1, Qt::RightButton);
    EXPECT_TRUE(action("mnuPopPaste")->isEnabled());
    EXPECT_TRUE(action("mnuPopArc")->isEnabled());
    level->mnuPop()->hide();
    // A file copied to the clipboard enables it as well.
    PanelClipboard::copied().clear();
    level->copyRow(2);
    level->press(2, Qt::RightButton);
    EXPECT_TRUE(action("mnuPopPaste")->isEnabled());
    level->mnuPop()->hide();
    PanelClipboard::copied().clear();
    // In a level of the start menu the archive items are hidden.
    frmMenu start(host, {win(QStringLiteral("m"))}, nullptr, false);
    start.press(0, Qt::RightButton);
    for (QAction *a : start.mnuPop()->actions())
        if (a->objectName() == QLatin1String("mnuPopArc") || a->objectName() == QLatin1String("mnuPopArcRes"))
            EXPECT_FALSE(a->isVisible());
    start.mnuPop()->hide();
}

TEST_F(frmMenuTest, ADeeperLevelOpensOnTheSideWithRoomWithinTheMainWindow)
{
    files({"m/A/x.txt"});
    // A first level at the right edge of the main window opens its deeper level to its left.
    menu = new frmMenu(host, {win(QStringLiteral("m"))}, nullptr, false);
    menu->placeAndShow(QRect(host.area().right() - 150, 700, 80, 30), false);
    menu->setGeometry(host.area().right() - menu->width(), menu->y(), menu->width(), menu->height());
    QSignalSpy opened(menu.data(), &frmMenu::levelOpened);
    menu->hover(0);
    ASSERT_TRUE(opened.wait(2000));
    frmMenu *child = menu->frm();
    ASSERT_NE(child, nullptr);
    EXPECT_LE(child->x() + child->width(), menu->x());
    EXPECT_TRUE(host.area().contains(child->geometry())) << "the level stays inside the main window";
}

TEST_F(frmMenuTest, TallLevelScrollsByPagesAndKeysKeepTheRowInView)
{
    TestEnv::makeDir(QStringLiteral("m"));
    for (int i = 0; i < 300; ++i)
        TestEnv::writeFile(QStringLiteral("m/f%1.txt").arg(i, 3, 10, QChar(u'0')), "x");
    frmMenu *level = open({win(QStringLiteral("m"))});
    ASSERT_TRUE(level->scrolls());
    EXPECT_LE(level->height(), host.area().height());
    const int page = level->visibleRows();
    level->scrollPage(1);
    EXPECT_EQ(level->topRow(), page - 2);
    level->scrollPage(0);
    EXPECT_EQ(level->topRow(), 0);
    level->scrollPage(0);
    EXPECT_EQ(level->topRow(), 0) << "nothing above the first row";
    for (int i = 0; i < 400; ++i)
        level->scrollPage(1);
    EXPECT_EQ(level->topRow(), 300 - page) << "the last page ends with the last row";
    for (int i = 0; i < 300; ++i)
        level->key(Qt::Key_Up);
    EXPECT_EQ(level->topRow(), 0);
}

TEST(StartMenuFoldersTest, AFreshStartMenuGetsTheShownApplications)
{
    const QString apps = TestEnv::makeDir(QStringLiteral("share/applications"));
    const QString more = TestEnv::makeDir(QStringLiteral("share2/applications"));
    auto entry = [](const QString &folder, const char *file, const char *body) {
        QFile f(folder + u'/' + QString::fromUtf8(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(body);
    };
    entry(apps, "term.desktop", "[Desktop Entry]\nType=Application\nName=Терминал\nExec=xterm\n");
    entry(apps, "hidden.desktop", "[Desktop Entry]\nType=Application\nName=Hidden\nExec=x\nNoDisplay=true\n");
    entry(apps, "link.desktop", "[Desktop Entry]\nType=Link\nName=Site\nURL=http://localhost/\n");
    entry(apps, "slash.desktop", "[Desktop Entry]\nType=Application\nName=../A/B\nExec=ab\n");
    entry(more, "term.desktop", "[Desktop Entry]\nType=Application\nName=Other\nExec=other\n");
    const QString menu = win(QStringLiteral("Start Menu"));
    EXPECT_EQ(SeedStartMenu(menu, {apps, more}), 2);
    const QDir programs(WinPath::toNative(menu + u'\\' + kProgramsFolder));
    EXPECT_EQ(programs.entryList(QDir::Files, QDir::Name),
              (QStringList{WinPath::nameToNative(QStringLiteral("_A_B.desktop")), QStringLiteral("Терминал.desktop")}));
    EXPECT_EQ(SeedStartMenu(menu, {apps}), 0) << "only a fresh Start Menu is filled";
}
