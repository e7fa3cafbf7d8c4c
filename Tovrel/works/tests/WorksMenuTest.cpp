// The Works submenu of "Правая": its items from a real work.lst, the folders a work merges
// (transparent trees, a link back into its own tree), the right panel's state for a chosen
// work, and the submenu's actions.

#include "Platform/Core/WinPath.h"
#include "Tovrel/panels/WorksMenu.h"
#include "Tovrel/works/WorksMenuView.h"
#include "tests/support/TestEnv.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// Follows a work from the list to the right panel. WorksMenu::items turns the works into captions
// and keys, WorksMenuView puts them into a QMenu and reports the chosen index, openInRightPanel
// turns an index into the panel's state, and BuildWorkPathList gives the folders a work merges.
// The zero-based position in the list ties these together: it is the number in the key
// "mnuWorksList(n)" and the work number in WN4. This helper sets ShowSubFolders in every work, so
// what showFolders answers below depends on Transparent.
WorkEntry work(const QString &name, QStringList paths, bool transparent = false, QStringList add = {})
{
    WorkEntry w;
    w.Name = name;
    w.Paths = paths;
    w.Template = QStringLiteral("*.txt");
    w.AddPaths = add;
    w.ShowSubFolders = true;
    w.Transparent = transparent;
    return w;
}

TEST(WorksMenuTest, ItemsFollowTheFileInOrderWithBarsShownAsBangs)
{
    const QString folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("prj")));
    // The work without a name still gets its item. Leaving it out would shift the indexes of those
    // after it, and a key would then open the wrong work.
    Works::WorksAppend(folder, {work("Отчёты", {"C:\\a"}), work("A|B", {"C:\\b"}), work("", {"C:\\c"})});
    WorkList works;
    ASSERT_TRUE(Works::Works_read(folder, works));
    const QList<WorksMenu::Item> items = WorksMenu::items(works);
    ASSERT_EQ(items.size(), 3);
    const char *captions[] = {"Отчёты", "A!B", ""};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(items[i].caption, QString::fromUtf8(captions[i]));
        EXPECT_EQ(items[i].key, QStringLiteral("mnuWorksList(%1)").arg(i));
        EXPECT_EQ(WorksMenu::indexOfKey(items[i].key), i);
    }
    // Keys with no number, a negative one or a word in the brackets, and keys of other menu items,
    // all give -1, so a caller can tell them from work 0.
    for (const char *other : {"mnuWorksList()", "mnuWorksList(-1)", "mnuWorksList(x)", "mnuWorksClose"})
        EXPECT_EQ(WorksMenu::indexOfKey(QString::fromLatin1(other)), -1) << other;
}

TEST(WorksMenuTest, TransparentWorksMergeTheirTreesAndALinkBackEndsTheWalk)
{
    const QString root = TestEnv::makeDir(QStringLiteral("t"));
    for (const char *d : {"a/x/deep", "a/y", "b/z", "add"})
        QDir().mkpath(root + QLatin1Char('/') + QLatin1String(d));
    // A folder link inside a's tree that leads back to a.
    ASSERT_EQ(::symlink((root + QStringLiteral("/a")).toLocal8Bit().constData(),
                        (root + QStringLiteral("/a/x/loop")).toLocal8Bit().constData()), 0);
    const QString a = WinPath::fromNative(root + QStringLiteral("/a"));
    const QString b = WinPath::fromNative(root + QStringLiteral("/b"));
    const QString add = WinPath::fromNative(root + QStringLiteral("/add"));
    const QString missing = WinPath::fromNative(root + QStringLiteral("/gone"));

    // A plain work: its further folders as they stand, missing ones too.
    EXPECT_EQ(WorksMenu::BuildWorkPathList(work("W", {a, b, missing}), false), (QStringList{b, missing}));
    // For the right panel of a plain work only its AddPaths count; the main folder a is not
    // listed.
    EXPECT_EQ(WorksMenu::BuildWorkPathList(work("W", {a}, false, {add}), true), (QStringList{add}));

    // The same three main folders as in the plain case, now transparent, so the trees below a and
    // b must come in as well; the missing folder has none and is listed alone.
    const WorkEntry t = work("T", {a, b, missing}, true, {add});
    const QStringList main = WorksMenu::BuildWorkPathList(t, false);
    // Gives -1 for a folder that is not in the list, so the checks can test presence and order
    // with the same call.
    auto pos = [&](const QStringList &l, const QString &rel) {
        return l.indexOf(WinPath::fromNative(root + QLatin1Char('/') + rel));
    };
    // a's tree first (each folder followed by its own tree), then b and its tree, then the missing one.
    for (const char *rel : {"a/x", "a/x/deep", "a/y", "b", "b/z", "gone"})
        EXPECT_GE(pos(main, QString::fromLatin1(rel)), 0) << rel;
    // The first folder itself is left out and only its subfolders are listed, whereas b, a further
    // folder, stands in the list before its own tree.
    EXPECT_EQ(pos(main, QStringLiteral("a")), -1);
    EXPECT_EQ(pos(main, QStringLiteral("a/x/deep")), pos(main, QStringLiteral("a/x")) + 1);
    EXPECT_LT(pos(main, QStringLiteral("a/y")), pos(main, QStringLiteral("b")));
    EXPECT_EQ(pos(main, QStringLiteral("b/z")), pos(main, QStringLiteral("b")) + 1);
    // Exactly the six folders checked above: a/x, a/x/deep, a/y, b, b/z and gone. The link
    // a/x/loop would be a seventh entry, so this count also proves that it was not listed.
    EXPECT_EQ(main.size(), 6);
    // The right panel of a transparent work: the first folder's tree, then its own folders.
    const QStringList right = WorksMenu::BuildWorkPathList(t, true);
    // Three folders from a's tree and then the added one; b, its tree and the missing folder
    // belong to the main list only.
    EXPECT_EQ(right.size(), 4);
    EXPECT_EQ(right.last(), add);
    // False although ShowSubFolders is set: a transparent work already merges the contents of its
    // subfolders.
    EXPECT_FALSE(WorksMenu::showFolders(t));
    EXPECT_TRUE(WorksMenu::showFolders(work("W", {a})));
}

TEST(WorksMenuTest, OpeningAWorkInTheRightPanelSetsItsStateAndItsShares)
{
    const WorkList works{work("Local", {"C:\\data\\one", "C:\\data\\two"}), work("Net", {"\\\\srv\\share\\w"})};
    // A share is disconnected only if the old root is a network path and a work was open, which a
    // non-empty oldParDir4 tells. In the third row "\\old\s" is given up; in the last one the same
    // root is kept because oldParDir4 is empty. connect depends on the new work alone and is
    // filled when its folder is on a share.
    struct Case {
        const char *what;
        int index;
        const char *oldParDir4, *oldRoot;
        const char *disconnect, *connect;
    } cases[] = {
        {"local over nothing", 0, "", "", "", ""},
        {"network over a local work", 1, "C:\\prj", "C:\\data\\one", "", "\\\\srv\\share\\w"},
        {"local over a network work", 0, "C:\\prj", "\\\\old\\s", "\\\\old\\s", ""},
        {"a network root with no work open", 1, "", "\\\\old\\s", "", "\\\\srv\\share\\w"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const WorksMenu::RightPanelWork r = WorksMenu::openInRightPanel(
            works, c.index, QStringLiteral("C:\\prj"), QString::fromLatin1(c.oldParDir4), QString::fromLatin1(c.oldRoot));
        const WorkEntry &w = works.at(c.index);
        EXPECT_EQ(r.Path4, w.Path());
        EXPECT_EQ(r.Dir2_path, w.Path());
        EXPECT_EQ(r.Root_dir4, w.Path());
        EXPECT_EQ(r.Par_dir4, QStringLiteral("C:\\prj"));
        EXPECT_EQ(r.WN4, QString::number(c.index));
        EXPECT_EQ(r.caption, w.Name);
        EXPECT_EQ(r.Template4, QStringLiteral("*.txt"));
        EXPECT_EQ(r.altFolders, w.MorePaths());
        EXPECT_EQ(r.disconnect, QString::fromLatin1(c.disconnect));
        EXPECT_EQ(r.connect, QString::fromLatin1(c.connect));
    }
    // The list has two works, so index 2 is just past the end; the result then carries no work
    // number.
    EXPECT_TRUE(WorksMenu::openInRightPanel(works, 2, QStringLiteral("C:\\prj"), {}, {}).WN4.isEmpty());
}

TEST(WorksMenuTest, TheSubmenuHoldsOneCheckableActionPerWork)
{
    QMenu menu;
    QAction *other = menu.addAction(QStringLiteral("Скрыть Правую панель"));
    QList<int> chosen;
    // The callback writes to chosen by reference, so chosen is declared before the view and
    // outlives it, as the menu does.
    WorksMenuView view(&menu, [&](int i) { chosen << i; });
    view.fill(WorksMenu::items({work("A & B", {"C:\\a"}), work("B", {"C:\\b"}), work("C", {"C:\\c"})}));
    ASSERT_EQ(view.count(), 3);
    EXPECT_EQ(menu.actions().size(), 4);
    // Qt reads a single & in a menu text as the mark of a shortcut letter; doubled, it is shown as
    // a plain &.
    EXPECT_EQ(view.action(0)->text(), QStringLiteral("A && B"));
    EXPECT_EQ(view.action(2)->objectName(), QStringLiteral("mnuWorksList(2)"));
    view.action(1)->trigger();
    EXPECT_EQ(chosen, QList<int>{1});
    view.checkOnly(1);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(view.action(i)->isChecked(), i == 1);
    // Filling again replaces the works; clearing leaves the menu's own items.
    view.fill(WorksMenu::items({work("D", {"C:\\d"})}));
    // The menu's own item and "D": the three earlier works have to be gone, or there would be
    // five.
    EXPECT_EQ(menu.actions().size(), 2);
    view.clear();
    // Compares pointers, so the menu's own action must be the same object as before and not a new
    // one with equal text.
    EXPECT_EQ(menu.actions(), QList<QAction *>{other});
}

} // namespace
