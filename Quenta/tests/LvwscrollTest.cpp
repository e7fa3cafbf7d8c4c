// Column widths fitted to the texts of a list view, and the item search by text, icon key and tag.

#include "Platform/Core/VbError.h"
#include "Platform/Forms/ListView.h"
#include "Quenta/windows/Lvwscroll.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Forms::ListView;

// Each test gets a new list view with two headed columns and no rows, while the Lvwscroll object
// is one instance shared by all of them. Anything that object counts or remembers carries over
// from test to test, so a test has to compare differences, not totals.
class LvwscrollTest : public testing::Test {
protected:
    void SetUp() override
    {
        lv.ColumnHeaders().Add(0, {}, QStringLiteral("Имя"));
        lv.ColumnHeaders().Add(0, {}, QStringLiteral("Очень длинный заголовок столбца"));
    }
    ListView lv;
    Lvwscroll &s = Lvwscroll::instance();
};

TEST_F(LvwscrollTest, WidthsAreTheWidestTextPlus48)
{
    lv.setView(ListView::lvwReport);
    lv.ListItems().Add(0, {}, QStringLiteral("коротко"))->setSubItems(1, QStringLiteral("x"));
    lv.ListItems().Add(0, {}, QStringLiteral("гораздо более длинное имя"))->setSubItems(1, QStringLiteral("y"));
    // The second row has the longest text, so it alone sets the expected width; 48 pixels are
    // added to the bare text width.
    EXPECT_EQ(s.MaxItemWidth(&lv), lv.StringWidth(QStringLiteral("гораздо более длинное имя")) + 48);
    // The header is wider than every text of the second column.
    EXPECT_EQ(s.MaxSubItemWidth(&lv, 1), lv.StringWidth(QStringLiteral("Очень длинный заголовок столбца")) + 48);
    s.SetMaxColWidthAll(&lv);
    EXPECT_EQ(lv.ColumnWidthPixels(1), s.MaxSubItemWidth(&lv, 1));
    EXPECT_EQ(lv.ColumnWidthPixels(0), s.MaxItemWidth(&lv));
    // A sub-item beyond the columns reaches the caller.
    EXPECT_THROW(s.MaxSubItemWidth(&lv, 5), Vb::VbError);
}

TEST_F(LvwscrollTest, EmptyListGetsTheHeaderWidthAndIconViewsAreLeftAlone)
{
    lv.setView(ListView::lvwList);
    EXPECT_EQ(s.MaxItemWidth(&lv), lv.StringWidth(QStringLiteral("Имя")) + 48);
    lv.setView(ListView::lvwIcon);
    // 77 is an arbitrary width that neither call may change while the view is lvwIcon.
    lv.SetColumnWidthPixels(0, 77);
    s.SetMaxColWidth(&lv);
    s.SetMaxColWidthAll(&lv);
    EXPECT_EQ(lv.ColumnWidthPixels(0), 77);
}

TEST_F(LvwscrollTest, ALongListShapesOnlyItsWidestPlainNamesAndTheOthers)
{
    lv.setView(ListView::lvwReport);
    // Long enough to be summed on several threads.
    QStringList texts;
    // Odd rows get Cyrillic names and even ones Latin names with digits and brackets: i = 1 gives
    // "Документ 1", i = 2 gives "file14 (copy)".
    for (int i = 0; i < 70000; ++i)
        texts << (i % 2 ? QStringLiteral("Документ %1").arg(i) : QStringLiteral("file%1 (copy)").arg(i * 7));
    // Names that are not plain: marks, another script, a tab.
    const QStringList others{QStringLiteral("Cafe\u0301 menu"), QStringLiteral("表格"), QStringLiteral("a\tb")};
    texts << others;
    for (const QString &t : texts)
        lv.ListItems().Add(0, {}, t);
    // Pending events run before the counter is read below, so work they cause stays out of the
    // difference.
    QCoreApplication::processEvents();
    std::vector<int> widths;
    for (const QString &t : texts)
        widths.push_back(lv.StringWidth(t));
    // Captures widths by reference, so each call reflects the rows changed since. The header takes
    // part too, as it can be the widest text.
    const auto widest = [&] {
        return std::max(lv.StringWidth(QStringLiteral("Имя")), *std::max_element(widths.begin(), widths.end())) + 48;
    };
    const qint64 before = Lvwscroll::textsMeasured();
    s.SetMaxColWidth(&lv);
    EXPECT_EQ(lv.ColumnWidthPixels(0), widest());
    // Of 70003 texts at most 11 may be measured: the three that are not plain and eight more.
    EXPECT_LE(Lvwscroll::textsMeasured() - before, others.size() + 8);
    // The widest becomes a name that is not plain, then a plain one in the second half, then
    // the widest goes.
    const std::pair<int, QString> changes[] = {
        {10, QStringLiteral("Очень длинное имя с ударе\u0301нием, шире всех прочих")},
        {50000, QStringLiteral("Ещё более длинное имя без знаков, шире всех прочих имён")},
        {50000, QStringLiteral("x")},
    };
    // Rows count from 1 and widths from 0, so row 10 is widths[9]. The changes add up: when row
    // 50000 shrinks to "x", row 10 still has its long name, and the expected width falls back no
    // further than that.
    for (const auto &[row, text] : changes) {
        lv.ListItems().Item(row)->setText(text);
        widths[size_t(row - 1)] = lv.StringWidth(text);
        QCoreApplication::processEvents();
        s.SetMaxColWidth(&lv);
        EXPECT_EQ(lv.ColumnWidthPixels(0), widest()) << text.toStdString();
    }
}

TEST_F(LvwscrollTest, FindListitemMatchesTextIconAndTag)
{
    lv.ListItems().Add(0, {}, QStringLiteral(".."), QStringLiteral("Root"));
    Forms::ListItem *up = lv.ListItems().Add(0, {}, QStringLiteral(".."), QStringLiteral("DirUp"));
    Forms::ListItem *doc = lv.ListItems().Add(0, {}, QStringLiteral("Документ"), QStringLiteral("File"));
    doc->setTag(QStringLiteral("a"));
    // Two rows read "..", so only the icon key can pick the second one. A hit also selects the
    // row.
    EXPECT_EQ(s.FindListitem(&lv, QStringLiteral("DirUp"), QStringLiteral("..")), up->Index());
    EXPECT_TRUE(up->Selected());
    const QVariant other(QStringLiteral("b"));
    // The text and icon fit but the tag does not: the result is 0 and the earlier selection stays.
    EXPECT_EQ(s.FindListitem(&lv, QStringLiteral("File"), QStringLiteral("Документ"), &other), 0);
    EXPECT_TRUE(up->Selected());
    const QVariant tag(QStringLiteral("a"));
    // The lower-case text still finds the row, and the selection moves off the previous hit.
    EXPECT_EQ(s.FindListitem(&lv, QStringLiteral("File"), QStringLiteral("документ"), &tag), doc->Index());
    EXPECT_FALSE(up->Selected());
    EXPECT_TRUE(doc->Selected());
}

} // namespace
