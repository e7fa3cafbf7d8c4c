// The list-item routines of the panels' commands and the sub-folder collection of works.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Tovrel/panels/PanelNav.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

// CollectSubFolders() extends the list in place: each entry is followed by its sub-folders, and
// entries further down move back.
TEST(NavItemsTest, SubFoldersFollowTheirParentAtEveryDepth)
{
    for (const char *f : {"w/A/A1", "w/B", "w/.hidden", "v"})
        TestEnv::makeDir(QString::fromLatin1(f));
    const QString w = WinPath::fromNative(TestEnv::home() + QStringLiteral("/w"));
    const QString v = WinPath::fromNative(TestEnv::home() + QStringLiteral("/v"));
    // The missing folder has nothing to add but keeps its place between the two others.
    QStringList paths{w, QStringLiteral("C:\\gone"), v};
    PanelNav::CollectSubFolders(paths);
    // w brings A, A1, B and .hidden, which makes 5 entries with itself. The missing folder and v,
    // which has no sub-folders, make 7.
    ASSERT_EQ(paths.size(), 7) << paths.join(u'|').toStdString();
    EXPECT_EQ(paths.first(), w);
    EXPECT_EQ(paths.mid(5), (QStringList{QStringLiteral("C:\\gone"), v}));
    // A's own sub-folder comes right after it; every sub-folder of w is there, hidden too.
    const qsizetype a = paths.indexOf(w + QStringLiteral("\\A"));
    // The order of A, B and .hidden is left open, so A is searched for. This also catches -1, when
    // A is not in the list at all.
    ASSERT_GE(a, 1);
    EXPECT_EQ(paths.at(a + 1), w + QStringLiteral("\\A\\A1"));
    EXPECT_TRUE(paths.contains(w + QStringLiteral("\\B")));
    EXPECT_TRUE(paths.contains(w + QStringLiteral("\\.hidden")));

    // Only the entries asked for are extended.
    QStringList two{v, w};
    // The range counts from 1, so 1, 1 means v alone. w does have sub-folders, and the unchanged
    // list shows that it was passed over.
    PanelNav::CollectSubFolders(two, 1, 1);
    EXPECT_EQ(two, (QStringList{v, w}));
}

class NavItemsListTest : public testing::Test {
protected:
    void SetUp() override
    {
        lv.resize(400, 300);
        // Seven columns hold the text and sub-items 1 to 6, and add() fills the last of these.
        for (int i = 0; i < 7; ++i)
            lv.ColumnHeaders().Add(0, {}, QStringLiteral("c"), 1000);
    }
    // Sub-item 1 is the type and sub-item 6 the number of the display name record, left empty for
    // a row without one. The kind serves as both the large and the small picture.
    Forms::ListItem *add(const QString &text, const QString &type, const QString &index = {}, const QString &kind = QStringLiteral("Any_File"))
    {
        Forms::ListItem *it = lv.ListItems().Add(0, {}, text, kind, kind);
        it->setSubItems(1, type);
        it->setSubItems(6, index);
        return it;
    }
    Forms::ListView lv;
};

TEST_F(NavItemsListTest, AnItemIsSelectedByItsNameTypeAndDisplayNameRecord)
{
    add(QStringLiteral("readme"), QStringLiteral("txt"));
    // This type text marks a file without extension. A search with an empty type has to find this
    // row and not the "txt" one above it.
    add(QStringLiteral("README"), QStringLiteral(" ?файл без расширения"));
    add(QStringLiteral("Report"), QStringLiteral("doc"), QStringLiteral("2"));
    add(QStringLiteral("report"), QStringLiteral("DOC"), QStringLiteral("3"));
    struct Case { const char *name, *type; qint32 index; int row; };
    // Names and types match in any case, and -1 accepts any record. So "report" with "doc" gives
    // row 3, the first match, with record 3 it gives row 4, and with record 7 it gives 0 for not
    // found.
    for (const Case &c : {Case{"Readme", "", -1, 2}, Case{"readme", "TXT", -1, 1}, Case{"report", "doc", 3, 4},
                          Case{"report", "doc", -1, 3}, Case{"report", "doc", 7, 0}, Case{"missing", "txt", -1, 0}}) {
        // Clearing the selection first means that a row selected afterwards was selected by this
        // very call.
        for (Forms::ListItem *it : lv.ListItems())
            it->setSelected(false);
        const int row = ShellPanels::SelectItemByNameAndType(&lv, QString::fromUtf8(c.name), QString::fromUtf8(c.type), c.index);
        EXPECT_EQ(row, c.row) << c.name << " " << c.type << " " << c.index;
        if (row > 0)
            EXPECT_TRUE(lv.ListItems().Item(row)->Selected());
    }
}

TEST_F(NavItemsListTest, AnItemIsFoundByThePictureKeyOfTheView)
{
    Forms::ListItem *plain = add(QStringLiteral("a"), QStringLiteral("txt"));
    Forms::ListItem *work = add(QStringLiteral("w"), {}, {}, QStringLiteral("Work"));
    // Only the large picture changes; the small one stays "Work". The two views must therefore
    // give different answers for this item.
    work->setIcon(QStringLiteral("WorkLarge"));
    work->setSelected(true);
    Forms::ListItem *found = nullptr;
    bool selected = false;
    lv.setView(Forms::ListView::lvwReport);
    ASSERT_TRUE(ShellPanels::FindItemByIcon(&lv, QStringLiteral("Work"), found, selected));
    EXPECT_EQ(found, work);
    EXPECT_TRUE(selected);
    // Picture keys, unlike names, are compared with regard to case.
    EXPECT_FALSE(ShellPanels::FindItemByIcon(&lv, QStringLiteral("work"), found, selected));
    lv.setView(Forms::ListView::lvwIcon);
    // The icon view goes by the large picture, which is now "WorkLarge", so the old key finds
    // nothing.
    EXPECT_FALSE(ShellPanels::FindItemByIcon(&lv, QStringLiteral("Work"), found, selected));
    ASSERT_TRUE(ShellPanels::FindItemByIcon(&lv, QStringLiteral("Any_File"), found, selected));
    EXPECT_EQ(found, plain);
    // selected was true after the first search, so the search must write false as well and not
    // just leave the variable alone.
    EXPECT_FALSE(selected);
    EXPECT_EQ(ShellPanels::GetItemIcon(work, &lv), QStringLiteral("WorkLarge"));
}

TEST_F(NavItemsListTest, AColumnIsWidenedToItsTextButNeverNarrowed)
{
    lv.setView(Forms::ListView::lvwReport);
    // Narrower than the text, so the first call has to widen the column.
    lv.SetColumnWidthPixels(1, 10);
    const QString text = QStringLiteral("Довольно длинное имя файла");
    ShellPanels::FitColumnToText(text, 1, &lv);
    // The new width is exactly the text's width plus a margin of 48 pixels.
    EXPECT_EQ(lv.ColumnWidthPixels(1), lv.StringWidth(text) + 48);
    // Far wider than the text needs; the second call must leave it as it is.
    lv.SetColumnWidthPixels(1, 2000);
    ShellPanels::FitColumnToText(text, 1, &lv);
    EXPECT_EQ(lv.ColumnWidthPixels(1), 2000);
}

} // namespace
