// The panels' context menu: its items, which of them a right click shows for what it hit, and
// the release of the buttons in a real main window.

#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Quenta/cShell.h"
#include "Tovrel/panels/PanelMenu.h"
#include "Tovrel/panels/tests/MenuFixture.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QMenu>

namespace {

// Which of the click's items a right click shows: panel, empty space, kind and text hit,
// selected kind, shortcut to a folder -> the items shown (all others of clickKeys hidden) and the
// caption of the cache item.
struct ClickCase {
    // Printed with a failing check to say which row of the table it was; nothing compares it.
    const char *name;
    PanelMenu::Click click;
    // Keys the click must show. A key of clickKeys() that is absent here must be hidden, so an
    // empty list means the click shows none of them.
    QStringList shownKeys;
    // Empty where the click must yield no caption for the cache item, which is also the case for
    // rows of panel 1.
    QString cacheCaption;
};

// Expected for every row hit, whichever panel it is in. The order does not matter, as the lists
// are only searched with contains().
QStringList objectItems()
{
    return {QStringLiteral("mnuPopCopy"), QStringLiteral("mnuPopDel"), QStringLiteral("mnuPopOpen"),
            QStringLiteral("mnuPopRename"), QStringLiteral("line_vk1")};
}
// Expected only in panel 1, and there only for rows that lead into a folder by name, not for ".."
// or ".".
QStringList navigation()
{
    return {QStringLiteral("mnuPopNavigate"), QStringLiteral("mnuPopNavigate2"), QStringLiteral("lineNav2")};
}
// Expected for rows of panels 1 and 3, and hidden in panels 2 and 4.
QStringList archive()
{
    return {QStringLiteral("mnuPopArc"), QStringLiteral("mnuPopRez")};
}
// Builds one input of the table. The text goes through fromUtf8 because the names are Cyrillic;
// kind and selected are ASCII keys, so Latin-1 is enough for them.
PanelMenu::Click click(int panel, const char *kind, const char *text, bool empty = false, const char *selected = "",
                       bool folderShortcut = false)
{
    PanelMenu::Click c;
    c.panel = panel;
    c.emptySpace = empty;
    c.kind = QString::fromLatin1(kind);
    c.text = QString::fromUtf8(text);
    c.selectedKind = QString::fromLatin1(selected);
    c.folderShortcut = folderShortcut;
    return c;
}

} // namespace

TEST(MenuContext, TheItemsARightClickShowsFollowThePanelAndTheRowHit)
{
    const QString cache = QStringLiteral("Добавить в Кэш");
    const QString rightList = QStringLiteral("Добавить в Список Правой панели");
    // Neighbouring rows differ in as little as possible. The two shortcuts share panel 1 and the
    // kind "lnk_icon"; folderShortcut alone adds the three navigation keys. For a file in panel 4
    // the expected set is the five object items plus mnuPopCopyCacheApp, with archive and
    // navigation hidden.
    const std::vector<ClickCase> cases = {
        {"empty space of the view window", click(1, "", "", true), {}, {}},
        {"folder in the view window", click(1, "CloseFold", "Чертежи", false, "CloseFold"),
         objectItems() + archive() + navigation(), {}},
        {"hidden folder", click(1, "CloseFoldHidden", "Скрытая"), objectItems() + archive() + navigation(), {}},
        {"work", click(1, "Work", "Сметы"), objectItems() + archive() + navigation(), {}},
        {"shortcut to a folder", click(1, "lnk_icon", "Ярлык", false, "", true), objectItems() + archive() + navigation(), {}},
        {"shortcut to a file", click(1, "lnk_icon", "Ярлык"), objectItems() + archive(), {}},
        {"file", click(1, "txt", "план"), objectItems() + archive(), {}},
        {"the way back", click(1, "DirUp", ".."), objectItems() + archive(), {}},
        {"a folder called \".\"", click(1, "CloseFold", "."), objectItems() + archive(), {}},
        {"folder in the right panel", click(4, "CloseFold", "Чертежи", false, "CloseFold"), objectItems(), {}},
        {"file in the right panel", click(4, "txt", "план", false, "txt"), objectItems() + QStringList{"mnuPopCopyCacheApp"}, cache},
        {"file in Quick Launch", click(2, "desktop", "терминал", false, "desktop"),
         objectItems() + QStringList{"mnuPopCopyCacheApp"}, cache},
        {"folder in Quick Launch", click(2, "CloseFold", "Папка", false, "CloseFold"), objectItems(), {}},
        {"file in the application cache", click(3, "desktop", "редактор", false, "desktop"),
         objectItems() + archive() + QStringList{"mnuPopCopyCacheApp"}, rightList},
        {"folder in the application cache", click(3, "CloseFold", "Папка", false, "CloseFold"),
         objectItems() + archive() + QStringList{"mnuPopCopyCacheApp"}, rightList},
        {"empty application cache", click(3, "", "", true), {}, {}},
    };
    for (const ClickCase &c : cases) {
        // The states are worked out from the click alone, so the whole table runs without a
        // window.
        const PanelMenu::States s = PanelMenu::contextStates(c.click);
        for (const QString &key : PanelMenu::clickKeys()) {
            // value() yields false for a key that is not there, so a forgotten item would pass as
            // a hidden one without this check.
            ASSERT_TRUE(s.visible.contains(key)) << c.name << " " << key.toStdString();
            EXPECT_EQ(s.visible.value(key), c.shownKeys.contains(key)) << c.name << ": " << key.toStdString();
        }
        EXPECT_EQ(s.cacheCaption, c.cacheCaption) << c.name;
    }
}

TEST(MenuContext, TheMenuHoldsItsThirtySevenItemsInOrderWithTheirPictures)
{
    const auto items = PanelMenu::contextItems();
    // Must stop the test on a mismatch, because fixed positions up to 36 are read below.
    ASSERT_EQ(items.size(), 37u);
    EXPECT_STREQ(items[0].key, "mnuPopNavigate");
    EXPECT_STREQ(items[2].caption, "Открыть в окне WEB     ALT+Enter");
    EXPECT_STREQ(items[6].caption, "Вставить из буфера      Ctrl+V");
    EXPECT_STREQ(items[8].picture, "Trush_full");
    EXPECT_STREQ(items[19].key, "mnuPopView");
    // The fourteen items from 20 to 33 hang under mnuPopView, which stands just before them at 19.
    // Item 34 is back at the top level with an empty parent, so adding an item earlier in the list
    // shifts all these positions.
    for (size_t i = 20; i <= 33; ++i)
        EXPECT_STREQ(items[i].parent, "mnuPopView") << i;
    EXPECT_STREQ(items[34].parent, "");
    EXPECT_STREQ(items[35].key, "lineNav2");
    EXPECT_STREQ(items[36].picture, "Next");
    for (const PanelMenu::Item &item : items)
        if (*item.picture)
            EXPECT_TRUE(PanelMenu::pictureKeys().contains(QString::fromLatin1(item.picture))) << item.key;
}

// Adds nothing to the fixture; it gives the window tests a suite name of their own.
class MenuContextWindow : public MenuFixture {};

TEST_F(MenuContextWindow, ARightClickOnEachKindOfRowPreparesItsItems)
{
    ShellPanels &p = panels();
    place(1, QStringLiteral("Дом"));
    TestEnv::makeDir(QStringLiteral("Дом/Чертежи"));
    cShell shell;
    // Both links get rows of the same kind "lnk", so the real targets on disk, a directory here
    // and a text file below, are what sets them apart. A link that was not created would make the
    // navigation checks meaningless, hence the ASSERT.
    ASSERT_EQ(shell.CreateShellLink(win(QStringLiteral("Дом/К чертежам.lnk")), win(QStringLiteral("Дом/Чертежи")), {}, {}, {},
                                    0, cShell::SHOWNORMAL),
              -1);
    TestEnv::writeFile(QStringLiteral("Дом/план.txt"), "plan");
    ASSERT_EQ(shell.CreateShellLink(win(QStringLiteral("Дом/К плану.lnk")), win(QStringLiteral("Дом/план.txt")), {}, {}, {}, 0,
                                    cShell::SHOWNORMAL),
              -1);
    Forms::ListItem *up = row(1, QStringLiteral(".."), QStringLiteral("DirUp"));
    Forms::ListItem *folder = row(1, QStringLiteral("Чертежи"), QStringLiteral("CloseFold"));
    Forms::ListItem *file = row(1, QStringLiteral("план"), QStringLiteral("txt"), QStringLiteral("txt"));
    Forms::ListItem *toFolder = row(1, QStringLiteral("К чертежам"), QStringLiteral("lnk"), QStringLiteral("lnk"));
    Forms::ListItem *toFile = row(1, QStringLiteral("К плану"), QStringLiteral("lnk"), QStringLiteral("lnk"));

    struct Case {
        Forms::ListItem *item;
        bool navigation;
    };
    // The rows with navigation come first, so the click on the file has to hide again what the
    // click before it showed.
    for (const Case &c : {Case{folder, true}, Case{toFolder, true}, Case{file, false}, Case{toFile, false}, Case{up, false}}) {
        double x = 0, y = 0;
        pointOn(1, c.item, x, y);
        ASSERT_TRUE(rightClick(1, x, y)) << c.item->Text().toStdString();
        // The loop never calls setSelectedItem; the row has to become the selected one through the
        // click.
        EXPECT_EQ(lv(1)->SelectedItem(), c.item);
        EXPECT_EQ(shown("mnuPopNavigate"), c.navigation) << c.item->Text().toStdString();
        EXPECT_EQ(shown("mnuPopNavigate2"), c.navigation) << c.item->Text().toStdString();
        for (const char *key : {"mnuPopCopy", "mnuPopDel", "mnuPopOpen", "mnuPopRename", "mnuPopArc", "mnuPopRez"})
            EXPECT_TRUE(shown(key)) << key;
        EXPECT_FALSE(shown("mnuPopCopyCacheApp"));
    }
    // Empty space of the view window: no object items and no navigation.
    double x = 0, y = 0;
    // The last click of the loop left the object items shown, so the checks below also prove that
    // a miss hides them again.
    pointBelowRows(1, x, y);
    ASSERT_TRUE(rightClick(1, x, y));
    EXPECT_TRUE(p.pressMissed());
    for (const char *key : {"mnuPopCopy", "mnuPopDel", "mnuPopOpen", "mnuPopRename", "mnuPopArc", "mnuPopRez",
                            "mnuPopNavigate", "mnuPopNavigate2"})
        EXPECT_FALSE(shown(key)) << key;

    // The right panel: a folder shows neither navigation nor the cache item, a file the cache
    // item as "Добавить в Кэш"; the point is in the main window, past the frame.
    place(4, QStringLiteral("Правая"));
    Forms::ListItem *rightFolder = row(4, QStringLiteral("Папка"), QStringLiteral("CloseFold"));
    Forms::ListItem *rightFile = row(4, QStringLiteral("отчёт"), QStringLiteral("txt"), QStringLiteral("txt"));
    pointOn(4, rightFolder, x, y);
    ASSERT_TRUE(rightClick(4, x, y));
    EXPECT_EQ(m_form->Ind_listview, 4);
    // The press is kept in the coordinates of the main window: with the frame at 100, the list at
    // 10 inside it and x at 5, pressX() must be 115.
    EXPECT_DOUBLE_EQ(p.pressX(), m_form->Frame2()->Left() + lv(4)->Left() + x);
    EXPECT_DOUBLE_EQ(p.pressY(), m_form->Frame2()->Top() + lv(4)->Top() + y);
    EXPECT_FALSE(shown("mnuPopNavigate"));
    EXPECT_FALSE(shown("mnuPopCopyCacheApp"));
    EXPECT_FALSE(shown("mnuPopArc"));
    pointOn(4, rightFile, x, y);
    ASSERT_TRUE(rightClick(4, x, y));
    EXPECT_TRUE(shown("mnuPopCopyCacheApp"));
    // The same menu object is read again after later clicks, so its caption shows what each of
    // them left behind.
    Forms::PopupMenu *menu = p.popMenu2();
    EXPECT_EQ(menu->Caption(menu->IndexForKey(QStringLiteral("mnuPopCopyCacheApp"))), QStringLiteral("Добавить в Кэш"));

    // Ctrl or Alt with the right button open nothing; an empty right panel opens nothing, an
    // empty application cache does.
    EXPECT_FALSE(rightClick(4, x, y, 2));
    // The fourth argument is the mask of held keys, 2 for Ctrl above and 4 for Alt here. The point
    // is still on rightFile, where a plain right click has just opened the menu, so the key alone
    // makes the difference.
    EXPECT_FALSE(rightClick(4, x, y, 4));
    // rightFolder and rightFile are rows of this list, so neither pointer may be used after the
    // Clear.
    lv(4)->ListItems().Clear();
    EXPECT_FALSE(rightClick(4, 100, 100));
    lv(3)->ListItems().Clear();
    EXPECT_TRUE(rightClick(3, 100, 100));
    // The caption is the one left by the click on rightFile in panel 4. A row of panel 3 would
    // have changed it to "Добавить в Список Правой панели".
    EXPECT_EQ(menu->Caption(menu->IndexForKey(QStringLiteral("mnuPopCopyCacheApp"))), QStringLiteral("Добавить в Кэш"))
        << "an empty cache sets no caption";
}

TEST_F(MenuContextWindow, ArchiveAndCacheViewsOpenNoContextMenu)
{
    place(1, QStringLiteral("Дом"));
    Forms::ListItem *file = row(1, QStringLiteral("план"), QStringLiteral("txt"), QStringLiteral("txt"));
    double x = 0, y = 0;
    pointOn(1, file, x, y);
    // Row, point and button stay those of an ordinary click, so the refusal can only come from
    // this flag. It is cleared again before the browser cache is tried.
    panels().panel[1].arcMode = true;
    EXPECT_FALSE(rightClick(1, x, y));
    panels().panel[1].arcMode = false;
    // The browser cache's own item menu, but not on its way back.
    panels().CreateItemMenu();
    panels().panel[1].ieCache = true;
    lv(1)->setSelectedItem(file);
    // The mask 1 is Shift, which does not keep this menu from opening.
    EXPECT_TRUE(rightClick(1, x, y, 1));
    Forms::ListItem *up = row(1, QStringLiteral(".."), QStringLiteral("DirUp"));
    lv(1)->setSelectedItem(up);
    // The signal is sent directly, with button 2 as the right one and no keys held. x and y are
    // still those worked out for the file, so it is the selected row that makes this the way back.
    emit lv(1)->MouseUp(2, 0, x, y);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// "Открыть/Запустить" in the application cache panel starts the row as a double-click does.
TEST_F(MenuContextWindow, OpenFromTheMenuStartsARowOfTheApplicationCache)
{
    place(1, QStringLiteral("Дом"));
    // The started path is expected under this folder: the row holds only "смета" and "txt", and
    // the file lies in its Cache subfolder.
    m_form->state().DirPath = win(QStringLiteral("Дом"));
    TestEnv::writeFile(QStringLiteral("Дом/Cache/смета.txt"), "1");
    Forms::ListItem *file = row(3, QStringLiteral("смета"), QStringLiteral("txt"), QStringLiteral("txt"));
    double x = 0, y = 0;
    pointOn(3, file, x, y);
    ASSERT_TRUE(rightClick(3, x, y));
    // The command called below takes no arguments, so the panel and the row have to be in place
    // beforehand: the click sets the panel number, and the selection is set by hand.
    ASSERT_EQ(m_form->Ind_listview, 3);
    ASSERT_TRUE(shown("mnuPopOpen"));
    lv(3)->setSelectedItem(file);
    // Calls the command stored under the item's key directly, without choosing the item in an open
    // popup.
    panels().PopMenu2Commands.value(QStringLiteral("mnuPopOpen"))();
    // Exactly one start is expected, and the check guards the access to requests[0] below.
    ASSERT_EQ(m_runner->requests.size(), 1u);
    // Only the end of the joined arguments is compared, so whatever precedes the file and the
    // location of the test directory do not matter.
    EXPECT_TRUE(m_runner->requests[0].arguments.join(u' ').endsWith(QStringLiteral("Дом/Cache/смета.txt")))
        << m_runner->requests[0].arguments.join(u' ').toStdString();
}
