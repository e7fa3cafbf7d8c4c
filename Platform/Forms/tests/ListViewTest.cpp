// ListView: items by key and index with VB's errors, batched appends, sorting, find, hit
// tests, and the events a user's mouse and keys raise on an offscreen list.

#include "Platform/Core/VbError.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListView.h"
#include "tests/support/UserInput.h"
#include "Platform/Forms/ListViewModel.h"
#include "Platform/Forms/Twips.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTreeView>
#include <QUrl>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace Forms;

namespace {

// Gives the number of the Vb::VbError thrown by f, or 0 when none came. Tests can then compare a
// refused call with the number VB code would see.
int vbErrorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Vb::VbError &e) {
        return e.number();
    }
    return 0;
}

// One colour all over, so a single pixel read back tells which picture was drawn.
QPixmap swatch(Qt::GlobalColor c, int size = 16)
{
    QPixmap p(size, size);
    p.fill(c);
    return p;
}

// A list in report view with the panel columns, shown offscreen.
struct ReportList {
    // Adding at 0 appends. The four columns of 1500 twips are 100 pixels each at 96 dpi and fit
    // the width of 600 without scrolling. The constructor waits until the list is exposed, so
    // tests can read geometry and send input straight away.
    ReportList()
    {
        for (const char *h : {"Имя", "Тип", "Размер", "Дата"})
            lv.ColumnHeaders().Add(0, {}, QString::fromUtf8(h), 1500);
        lv.setView(ListView::lvwReport);
        lv.resize(600, 300);
        lv.show();
        // EXPECT and not ASSERT: the fatal form of gtest contains a return statement that a
        // constructor does not accept.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&lv));
    }
    // Appends a row and puts the type in the second column. The key may be empty for rows that are
    // not looked up by key.
    ListItem *add(const QString &key, const QString &text, const QString &type = {})
    {
        ListItem *i = lv.ListItems().Add(0, key, text);
        i->setSubItems(1, type);
        return i;
    }
    // ItemRect counts from the corner of the list, while mouse events are sent to the viewport of
    // the view inside it, so the point is mapped over.
    QPoint centreOf(ListItem *item)
    {
        const QRect r = lv.ItemRect(item, ListView::lvirLabel);
        return lv.reportView()->viewport()->mapFrom(&lv, r.center());
    }
    ListView lv;
};

} // namespace

TEST(ListViewTest, KeysFollowVbRules)
{
    ListView lv;
    auto &items = lv.ListItems();
    items.Add(0, QStringLiteral("a"), QStringLiteral("A"));
    // The numbers are VB's: 35602 for a key already used, 35603 for a key that looks like a number
    // and could be taken for an index, 35601 for a key that is not there, 35600 for an index
    // outside 1 to Count.
    EXPECT_EQ(vbErrorOf([&] { items.Add(0, QStringLiteral("a"), QStringLiteral("again")); }), 35602);
    EXPECT_EQ(vbErrorOf([&] { items.Add(0, QStringLiteral("12"), QStringLiteral("number")); }), 35603);
    EXPECT_EQ(vbErrorOf([&] { items.Item(QStringLiteral("missing")); }), 35601);
    EXPECT_EQ(vbErrorOf([&] { items.Item(0); }), 35600);
    EXPECT_EQ(vbErrorOf([&] { items.Item(2); }), 35600);
    // The list holds one item, so a place for a new one at 5 is out of bounds. The add is refused
    // and not moved to the end.
    EXPECT_EQ(vbErrorOf([&] { items.Add(5, QStringLiteral("far")); }), 35600);
    EXPECT_EQ(items.Count(), 1);  // refused adds leave nothing behind
    // Keys are exact: another letter case is another key.
    EXPECT_NO_THROW(items.Add(0, QStringLiteral("A"), QStringLiteral("upper")));
    // Items without keys may repeat their texts.
    items.Add(0, {}, QStringLiteral("A"));
    items.Add(0, {}, QStringLiteral("A"));
    EXPECT_EQ(items.Count(), 4);
}

TEST(ListViewTest, KeyLookupSurvivesInsertRemoveAndSort)
{
    ListView lv;
    auto &items = lv.ListItems();
    // The texts run against the keys: k0 gets "item 49", k49 "item 00". Two digits each make the
    // order as text the same as the order by number, so sorting turns the rows round.
    for (int i = 0; i < 50; ++i)
        items.Add(0, QStringLiteral("k%1").arg(i), QStringLiteral("item %1").arg(49 - i, 2, 10, QLatin1Char('0')));
    // Put in at 1, this moves every other item one place on: k0 from 1 to 2.
    items.Add(1, QStringLiteral("first"), QStringLiteral("zz first"));
    EXPECT_EQ(items.Item(QStringLiteral("k0"))->Index(), 2);
    items.Remove(QStringLiteral("k10"));
    EXPECT_FALSE(items.Exists(QStringLiteral("k10")));
    // k11 was added as the twelfth item, became the thirteenth by the insertion and is the twelfth
    // again since k10 before it is gone.
    EXPECT_EQ(items.Item(QStringLiteral("k11"))->Index(), 12);
    lv.setSorted(true);
    EXPECT_EQ(items.Item(1)->Text(), QStringLiteral("item 00"));
    EXPECT_EQ(items.Item(QStringLiteral("k49"))->Index(), 1);
    // "zz first" sorts behind every "item", so the item put in at the front is now the last one.
    EXPECT_EQ(items.Item(QStringLiteral("first"))->Index(), items.Count());
    // Whatever moved the rows, the index an item reports must be the place it is found at.
    for (int i = 1; i <= items.Count(); ++i)
        EXPECT_EQ(items.Item(i)->Index(), i);
}

// Adding items changes the collection at once, but the model tells its views only when the event
// loop runs. Count() and rowCount() differ in between, and code that needs the rows in the model
// earlier has to flush it.
TEST(ListViewTest, AppendsArePublishedInOneBatch)
{
    ListView lv;
    lv.ColumnHeaders().Add(0, {}, QStringLiteral("Имя"));
    QSignalSpy inserted(lv.model(), &QAbstractItemModel::rowsInserted);
    for (int i = 0; i < 5000; ++i)
        lv.ListItems().Add(0, QStringLiteral("k%1").arg(i), QStringLiteral("f%1").arg(i));
    EXPECT_EQ(lv.ListItems().Count(), 5000);
    EXPECT_EQ(lv.model()->rowCount(), 0);  // not yet shown: nothing was asked of the view
    QCoreApplication::processEvents();
    EXPECT_EQ(lv.model()->rowCount(), 5000);
    ASSERT_EQ(inserted.count(), 1);
    // The arguments of rowsInserted are the parent, the first and the last row, so one notice
    // covers rows 0 to 4999.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 4999);
}

TEST(ListViewTest, ModelPassesTheModelTesterThroughEveryChange)
{
    ListView lv;
    // The tester checks the model's rules as its signals come and, in Fatal mode, aborts on the
    // first one broken. Most steps below therefore need no expectation of their own.
    QAbstractItemModelTester tester(lv.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    auto &cols = lv.ColumnHeaders();
    cols.Add(0, QStringLiteral("name"), QStringLiteral("Имя"));
    cols.Add(0, QStringLiteral("type"), QStringLiteral("Тип"));
    for (int i = 0; i < 30; ++i) {
        // Thirty items share seven names, so sorting and looking up have to cope with equal texts.
        ListItem *item = lv.ListItems().Add(0, {}, QStringLiteral("f%1").arg(i % 7));
        item->setSubItems(1, QString::number(i));
    }
    // Publishes the appended rows, so that the changes below act on rows the model has already
    // reported.
    lv.model()->flush();
    lv.ListItems().Add(3, QStringLiteral("mid"), QStringLiteral("middle"));
    lv.ListItems().Item(5)->setSelected(true);
    lv.setSortKey(1);
    lv.setSorted(true);
    lv.ListItems().Remove(2);
    cols.Add(2, {}, QStringLiteral("Размер"));
    cols.Remove(1);
    lv.ListItems().Item(1)->setText(QStringLiteral("renamed"));
    // Sorts with an order of the caller's own, here by the length of the text, where equal lengths
    // are common.
    lv.SortItems([](const ListItem *a, const ListItem *b) { return a->Text().size() < b->Text().size(); });
    // ReorderItems takes the present indexes, counted from 1, in the order wanted, each of them
    // once.
    std::vector<int> reversed;
    for (int i = lv.ListItems().Count(); i >= 1; --i)
        reversed.push_back(i);
    lv.ReorderItems(reversed);
    // Items made outside the list are owned by this vector until ReplaceAll takes them over.
    std::vector<std::unique_ptr<ListItem>> made;
    for (int i = 0; i < 5; ++i)
        made.push_back(lv.ListItems().Make(QStringLiteral("m%1").arg(i)));
    made.back()->setSubItems(1, QStringLiteral("x"));
    ASSERT_TRUE(lv.ListItems().ReplaceAll(std::move(made)));
    lv.ListItems().Clear();
    cols.Clear();
    EXPECT_EQ(lv.model()->rowCount(), 0);
}

TEST(ListViewTest, MadeItemsStayOutOfTheListUntilTheyReplaceItsItems)
{
    ListView lv;
    lv.ColumnHeaders().Add(0, {}, QStringLiteral("Имя"));
    lv.ColumnHeaders().Add(0, {}, QStringLiteral("Тип"));
    for (const char *n : {"old1", "old2", "old3"})
        lv.ListItems().Add(0, QString::fromLatin1(n), QString::fromLatin1(n), QStringLiteral("Any_File"))->setSubItems(1, QStringLiteral("txt"));
    lv.model()->flush();
    // Selected so that the replacement has a selection to drop: SelectedItem must not point to an
    // item that is gone.
    lv.ListItems().Item(2)->setSelected(true);
    QSignalSpy changed(lv.model(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(lv.model(), &QAbstractItemModel::modelReset);
    // The tag is composed when the item is made. A later setText does not touch it, which is why
    // the item renamed from "в" to "б" still has the tag "в.txt" at the end.
    const auto make = [&lv](const QString &text, const QString &type) {
        std::unique_ptr<ListItem> it = lv.ListItems().Make(text, QStringLiteral("Any_File"), QStringLiteral("small"));
        it->setSubItems(1, type);
        it->setTag(text + u'.' + type);
        return it;
    };
    std::vector<std::unique_ptr<ListItem>> made;
    made.push_back(make(QStringLiteral("в"), QStringLiteral("txt")));
    made.push_back(make(QStringLiteral("имя, что длиннее короткого текста"), QStringLiteral("doc")));
    made.push_back(make(QStringLiteral("а"), QStringLiteral("txt")));
    made.front()->setText(QStringLiteral("б"));
    // Made, set and changed: the list and its views know nothing of them.
    EXPECT_EQ(lv.ListItems().Count(), 3);
    EXPECT_EQ(lv.model()->rowCount(), 3);
    EXPECT_EQ(changed.count(), 0);
    // The order in the vector becomes the order in the list. Swapping the pointers gives а, the
    // long name, б.
    std::swap(made[0], made[2]);
    // ReplaceAll takes over the item object itself, so this plain pointer stays good after the
    // vector has been given away.
    ListItem *first = made.front().get();
    ASSERT_TRUE(lv.ListItems().ReplaceAll(std::move(made)));
    // The exchange is one reset of the model, not a notice for each row removed and added.
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(lv.ListItems().Count(), 3);
    EXPECT_EQ(lv.model()->rowCount(), 3);
    QStringList got;
    for (ListItem *i : lv.ListItems())
        got << i->Text() + u'|' + i->SubItems(1) + u'|' + i->Tag().toString() + u'|' + i->Icon() + u'|' + i->SmallIcon()
                   + u'|' + QString::number(i->Index());
    EXPECT_EQ(got, (QStringList{QStringLiteral("а|txt|а.txt|Any_File|small|1"),
                                QStringLiteral("имя, что длиннее короткого текста|doc|имя, что длиннее короткого текста.doc|Any_File|small|2"),
                                QStringLiteral("б|txt|в.txt|Any_File|small|3")}));
    EXPECT_EQ(lv.model()->data(lv.model()->index(2, 1), Qt::DisplayRole).toString(), QStringLiteral("txt"));
    EXPECT_FALSE(lv.ListItems().Exists(QStringLiteral("old2")));
    EXPECT_EQ(lv.SelectedItem(), nullptr);
    // A placed item is the list's own: its changes are told.
    first->setText(QStringLiteral("а2"));
    // The count was still 0 after the replacement, which is told by the reset alone; this one
    // notice is from the setText just made.
    EXPECT_EQ(changed.count(), 1);
    // The rows replaced give their texts back to the list's pool.
    ASSERT_TRUE(lv.ListItems().ReplaceAll({}));
    EXPECT_EQ(lv.ListItems().Count(), 0);
    // An empty vector is a valid replacement and empties the list. The pool is then empty too, so
    // every text the rows used has been given back.
    EXPECT_EQ(lv.model()->texts().size(), 0);
}

TEST(ListViewTest, ReplaceAllRefusesItemsMadeBeforeAClearOrForAnotherList)
{
    ListView lv, other;
    lv.ColumnHeaders().Add(0, {}, QStringLiteral("Имя"));
    lv.ListItems().Add(0, {}, QStringLiteral("stays"));
    std::vector<std::unique_ptr<ListItem>> before;
    before.push_back(lv.ListItems().Make(QStringLiteral("before"), QStringLiteral("Any_File")));
    std::vector<std::unique_ptr<ListItem>> foreign;
    foreign.push_back(lv.ListItems().Make(QStringLiteral("ours")));
    // One item made by another list is enough for the whole vector to be refused.
    foreign.push_back(other.ListItems().Make(QStringLiteral("theirs")));
    // std::move is only a cast; a refused call leaves the items in the caller's vector, so it can
    // be corrected and offered again.
    EXPECT_FALSE(lv.ListItems().ReplaceAll(std::move(foreign)));
    // Refused, the items are as they were made: without the stranger they go in.
    foreign.pop_back();
    ASSERT_TRUE(lv.ListItems().ReplaceAll(std::move(foreign)));
    EXPECT_EQ(lv.ListItems().Item(1)->Text(), QStringLiteral("ours"));
    lv.ListItems().Clear();
    lv.ListItems().Add(0, {}, QStringLiteral("stays"), QStringLiteral("Root"));
    // These items were made by this very list, but before the Clear above, and that makes them
    // unfit. The refusal leaves the standing rows, with their texts and icon keys, as they are.
    EXPECT_FALSE(lv.ListItems().ReplaceAll(std::move(before)));
    ASSERT_EQ(lv.ListItems().Count(), 1);
    EXPECT_EQ(lv.ListItems().Item(1)->Text(), QStringLiteral("stays"));
    EXPECT_EQ(lv.ListItems().Item(1)->Icon(), QStringLiteral("Root"));
    // A placed item cannot be placed again.
    std::vector<std::unique_ptr<ListItem>> made;
    made.push_back(lv.ListItems().Make(QStringLiteral("new")));
    ASSERT_TRUE(lv.ListItems().ReplaceAll(std::move(made)));
}

// Sorting moves the item objects, it does not exchange their contents: the pointer jo stays the
// same item, still selected, wherever its row goes.
TEST(ListViewTest, SortsAsTextByKeyAndOrderAndKeepsTheSelection)
{
    ListView lv;
    lv.ColumnHeaders().Add(0, {}, QStringLiteral("Имя"));
    lv.ColumnHeaders().Add(0, {}, QStringLiteral("Тип"));
    const QStringList names = {QStringLiteral("ёж"), QStringLiteral("Еда"), QStringLiteral("жук"),
                               QStringLiteral("Б"), QStringLiteral("ель")};
    for (const QString &n : names)
        lv.ListItems().Add(0, {}, n)->setSubItems(1, n.toUpper());
    ListItem *jo = lv.ListItems().Item(1);
    jo->setSelected(true);
    lv.setSortKey(0);
    lv.setSorted(true);
    QStringList got;
    for (ListItem *i : lv.ListItems())
        got << i->Text();
    // Letter case is ignored, and ё counts as a letter of its own after е: ель comes before ёж,
    // and жук after both. By plain character codes ё (U+0451) would stand behind я (U+044F).
    EXPECT_EQ(got, (QStringList{QStringLiteral("Б"), QStringLiteral("Еда"), QStringLiteral("ель"), QStringLiteral("ёж"),
                                QStringLiteral("жук")}));
    EXPECT_TRUE(jo->Selected());
    EXPECT_EQ(lv.SelectedItem(), jo);
    // On a sorted list a change of the order sorts again at once; Sorted need not be set anew.
    lv.setSortOrder(ListView::lvwDescending);
    EXPECT_EQ(lv.ListItems().Item(1)->Text(), QStringLiteral("жук"));
    // Items added while sorted take their place.
    lv.ListItems().Add(0, {}, QStringLiteral("яблоко"))->setSubItems(1, QStringLiteral("Я"));
    // яблоко is the last name in ascending order and so the first in this descending one. The
    // pointer returned by Add is good for setting the sub-item, although the item went to the
    // front and not to the end.
    EXPECT_EQ(lv.ListItems().Item(1)->Text(), QStringLiteral("яблоко"));
    EXPECT_EQ(lv.SelectedItem(), jo);
}

TEST(ListViewTest, SubItemsOutsideTheColumnsRaise380)
{
    ListView lv;
    lv.ColumnHeaders().Add(0, {}, QStringLiteral("Имя"));
    lv.ColumnHeaders().Add(0, {}, QStringLiteral("Тип"));
    ListItem *item = lv.ListItems().Add(0, {}, QStringLiteral("a"));
    item->setSubItems(1, QStringLiteral("txt"));
    item->setSubItemTag(1, 42);
    EXPECT_EQ(item->SubItems(1), QStringLiteral("txt"));
    EXPECT_EQ(item->SubItemTag(1).toInt(), 42);
    // 380 is VB's invalid property value. Two columns leave 1 as the only sub-item: 0 would be the
    // item's own text, and 2 is past the last column.
    EXPECT_EQ(vbErrorOf([&] { item->SubItems(2); }), 380);
    EXPECT_EQ(vbErrorOf([&] { item->setSubItems(0, {}); }), 380);
}

// A sub-item given a type of its own keeps it whatever the row's becomes, in the first columns
// and past the sixty-fourth alike; the others follow the row; the font shows what is read.
TEST(ListViewTest, SubItemTypesOfTheirOwnOutlastTheRows)
{
    ListView lv;
    for (int c = 0; c < 70; ++c)
        lv.ColumnHeaders().Add(0, {}, QStringLiteral("c%1").arg(c));
    ListItem *item = lv.ListItems().Add(0, {}, QStringLiteral("a"));
    ListItem *other = lv.ListItems().Add(0, {}, QStringLiteral("b"));
    // Each case is a column with its own type, or none. Columns 63, 64 and 65 stand on both sides
    // of the sixty-fourth, 69 is the last one, and 7 and 8 are neighbours with opposite types.
    const struct {
        int column;
        int own;  // -1: none, 0: plain, 1: bold
    } cases[] = {{1, -1}, {7, 1}, {8, 0}, {63, 1}, {64, 0}, {65, 1}, {69, -1}};
    for (const auto &c : cases)
        if (c.own >= 0)
            item->setSubItemBold(c.column, c.own == 1);
    item->setSubItemBold(8, true);
    item->setSubItemBold(8, false);  // the type set last holds
    // Publishes the two rows, so that the model has an index for them when the font is read.
    QCoreApplication::processEvents();
    // The row goes from plain to bold and back, so a type of the sub-item's own must hold through
    // a change in either direction.
    for (bool row : {false, true, false}) {
        item->setBold(row);
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "column " << c.column << ", row bold " << row);
            // Without a type of its own the sub-item is as bold as its row; otherwise its own type
            // decides.
            const bool want = c.own < 0 ? row : c.own == 1;
            EXPECT_EQ(item->SubItemBold(c.column), want);
            EXPECT_FALSE(other->SubItemBold(c.column)) << "another row keeps its own";
            // The model may answer with no font at all for a plain cell, so an invalid value
            // counts as not bold.
            const QVariant font = lv.model()->data(lv.model()->index(0, c.column), Qt::FontRole);
            EXPECT_EQ(font.isValid() && font.value<QFont>().bold(), want);
        }
    }
    // The columns count from 0 to 69, so 70 is the first one outside.
    EXPECT_EQ(vbErrorOf([&] { item->setSubItemBold(70, true); }), 380);
}

TEST(ListViewTest, FindItemMatchesTheBeginningOfTheText)
{
    ListView lv;
    lv.ColumnHeaders().Add(0, {}, QStringLiteral("Имя"));
    lv.ColumnHeaders().Add(0, {}, QStringLiteral("Тип"));
    for (const char *t : {"Проект", "проекты 2004", "Проект старый", "Архив"})
        lv.ListItems().Add(0, {}, QString::fromUtf8(t));
    lv.ListItems().Item(4)->setSubItems(1, QStringLiteral("папка"));
    lv.ListItems().Item(4)->setTag(QStringLiteral("tag7"));
    // The search ignores case and begins with the item at start itself: from 2, lvwPartial finds
    // "проекты 2004" at 2, while lvwWholeWord passes over it and stops at "Проект старый", where a
    // blank ends the word. Only the place named by where is searched, so папка is found as a
    // sub-item and not as a text.
    struct Case {
        const char *text;
        int where, start, match, expected;
    } cases[] = {
        {"проект", ListView::lvwText, 1, ListView::lvwWholeWord, 1},
        {"проект", ListView::lvwText, 2, ListView::lvwWholeWord, 3},  // "проекты" is not the whole word
        {"проект", ListView::lvwText, 2, ListView::lvwPartial, 2},
        {"проект", ListView::lvwText, 4, ListView::lvwPartial, 0},     // no wrap
        {"ПАПКА", ListView::lvwText, 1, ListView::lvwWholeWord, 0},
        {"ПАПКА", ListView::lvwSubItem, 1, ListView::lvwWholeWord, 4},
        {"tag7", ListView::lvwTag, 1, ListView::lvwWholeWord, 4},
        {"Архив", ListView::lvwText, 1, ListView::lvwWholeWord, 4},  // an equal text always matches
    };
    for (const Case &c : cases) {
        ListItem *found = lv.FindItem(QString::fromUtf8(c.text), c.where, c.start, c.match);
        // No item found counts as 0, which cannot be mistaken for an item because indexes start at
        // 1.
        EXPECT_EQ(found ? found->Index() : 0, c.expected) << c.text << " from " << c.start;
    }
}

TEST(ListViewTest, PicturesComeFromTheListOfTheViewAndTheDisplayedImageKeepsTheKeys)
{
    // Each picture has its own colour: red only in the large list, green and blue only in the
    // small one. The colour read back thus tells both the list and the image used.
    ImageList large, small;
    large.Add(QStringLiteral("Any_File"), Picture(swatch(Qt::red, 32)));
    small.Add(QStringLiteral("Any_File"), Picture(swatch(Qt::green)));
    small.Add(QStringLiteral("txt"), Picture(swatch(Qt::blue)));
    ListView lv;
    lv.setIcons(&large);
    lv.setSmallIcons(&small);
    ListItem *item = lv.ListItems().Add(0, {}, QStringLiteral("a"), QStringLiteral("Any_File"), QStringLiteral("Any_File"));
    // A missing icon gives an invalid colour, which equals none of those expected.
    auto colourOf = [&](ListView &l) {
        const QIcon icon = l.imageOf(item);
        return icon.isNull() ? QColor() : icon.pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    EXPECT_EQ(colourOf(lv), QColor(Qt::red));
    lv.setView(ListView::lvwSmallIcon);
    EXPECT_EQ(colourOf(lv), QColor(Qt::green));
    EXPECT_EQ(lv.ShownImage(item), 1);
    // Shows image 2 of the small list in place of the item's own. The key the item was given is
    // not changed by this and still reads Any_File.
    item->setDisplayedImage(2);
    EXPECT_EQ(colourOf(lv), QColor(Qt::blue));
    EXPECT_EQ(lv.ShownImage(item), 2);
    EXPECT_EQ(item->SmallIcon(), QStringLiteral("Any_File"));
    // The views are numbered from 0 to 3; any other number is refused with VB's invalid property
    // value.
    EXPECT_EQ(vbErrorOf([&] { lv.setView(4); }), 380);

    // A picture added to a list in use shows at once, also after the list was set twice.
    lv.setSmallIcons(&small);
    // Notices still pending from setting the list are delivered before the spy starts counting.
    QApplication::processEvents();
    QSignalSpy changed(lv.model(), &QAbstractItemModel::dataChanged);
    small.Add(QStringLiteral("doc"), Picture(swatch(Qt::yellow)));
    // Exactly one: setting the same list twice must not leave two connections, which would give
    // two notices for one added picture.
    EXPECT_EQ(changed.count(), 1);
}

TEST(ListViewTest, MouseClickRaisesVbEventsInOrderAndSelects)
{
    ReportList r;
    ListItem *a = r.add(QStringLiteral("a"), QStringLiteral("alpha"));
    ListItem *b = r.add(QStringLiteral("b"), QStringLiteral("beta"));
    QStringList events;
    // Button 1 is the left and 2 the right one; in the shift argument 1 stands for Shift. The
    // click with Shift held therefore reads "MouseDown 1 1".
    QObject::connect(&r.lv, &ListView::MouseDown, [&](int button, int shift, double, double) {
        events << QStringLiteral("MouseDown %1 %2").arg(button).arg(shift);
    });
    QObject::connect(&r.lv, &ListView::ItemClick, [&](ListItem *i) { events << QStringLiteral("ItemClick ") + i->Key(); });
    QObject::connect(&r.lv, &ListView::Click, [&] { events << QStringLiteral("Click"); });
    QObject::connect(&r.lv, &ListView::MouseUp, [&](int button, int, double, double) {
        events << QStringLiteral("MouseUp %1").arg(button);
    });
    QObject::connect(&r.lv, &ListView::DblClick, [&] { events << QStringLiteral("DblClick"); });
    // With label editing left to the program, a click on a row starts no editor that would get in
    // the way of the events recorded.
    r.lv.setLabelEdit(ListView::lvwManual);
    QTest::mouseClick(r.lv.reportView()->viewport(), Qt::LeftButton, Qt::ShiftModifier, r.centreOf(b));
    // ItemClick and Click come before MouseUp. A handler of MouseUp can therefore rely on the new
    // selection, and on Click having been handled.
    EXPECT_EQ(events, (QStringList{QStringLiteral("MouseDown 1 1"), QStringLiteral("ItemClick b"), QStringLiteral("Click"),
                                   QStringLiteral("MouseUp 1")}));
    EXPECT_EQ(r.lv.SelectedItem(), b);
    EXPECT_TRUE(b->Selected());
    EXPECT_FALSE(a->Selected());
    events.clear();
    QTest::mouseClick(r.lv.reportView()->viewport(), Qt::RightButton, Qt::NoModifier, r.centreOf(a));
    // The right button raises neither ItemClick nor Click, so code that opens a menu has to use
    // the MouseDown or MouseUp event.
    EXPECT_EQ(events, (QStringList{QStringLiteral("MouseDown 2 0"), QStringLiteral("MouseUp 2")}));
    events.clear();
    QTest::mouseDClick(r.lv.reportView()->viewport(), Qt::LeftButton, Qt::NoModifier, r.centreOf(a));
    // Only the presence of DblClick is checked, because a double click also brings the events of
    // the presses and releases around it.
    EXPECT_TRUE(events.contains(QStringLiteral("DblClick")));
}

TEST(ListViewTest, HitTestAndItemGeometryInTwips)
{
    ReportList r;
    ListItem *a = r.add(QStringLiteral("a"), QStringLiteral("alpha"));
    ListItem *b = r.add(QStringLiteral("b"), QStringLiteral("beta"));
    const QRect ra = r.lv.ItemRect(a), rb = r.lv.ItemRect(b);
    // QRect::bottom() is the last row of pixels inside the rectangle, so a neighbour without a gap
    // starts one pixel further down.
    EXPECT_EQ(rb.top(), ra.bottom() + 1);
    // Four columns of 1500 twips make 400 pixels at 96 dpi; two pixels are allowed for rounding.
    EXPECT_GE(ra.width(), Twips::toPixelsX(4 * 1500) - 2);  // bounds cover every column
    const QPoint inB = r.lv.ItemRect(b, ListView::lvirLabel).center();
    EXPECT_EQ(r.lv.HitTest(Twips::fromPixelsX(inB.x()), Twips::fromPixelsY(inB.y())), b);
    // Two rows end far above 280 pixels in a list 300 high, so this point lies on no item and
    // gives null.
    EXPECT_EQ(r.lv.HitTest(Twips::fromPixelsX(inB.x()), Twips::fromPixelsY(280)), nullptr);
    // Top is taken from the same pixel rectangle and only converted, so the tolerance covers
    // nothing but floating-point error.
    EXPECT_NEAR(b->Top(), Twips::fromPixelsY(rb.top()), 1e-9);
    EXPECT_EQ(r.lv.GetFirstVisible(), a);
}

TEST(ListViewTest, KeysArriveAsVbCodesAndCanBeConsumed)
{
    ReportList r;
    r.add(QStringLiteral("a"), QStringLiteral("alpha"));
    r.add(QStringLiteral("b"), QStringLiteral("beta"));
    r.lv.setSelectedItem(r.lv.ListItems().Item(1));
    QWidget *view = r.lv.reportView();
    view->setFocus();
    QList<QPair<int, int>> downs;
    QList<int> presses;
    bool eatDown = false, eatChars = false;
    // Both handlers get the code by reference; setting it to 0 consumes the key or the character.
    // The two flags switch that on for parts of the test.
    QObject::connect(&r.lv, &ListView::KeyDown, [&](int &code, int shift) {
        downs << qMakePair(code, shift);
        if (eatDown)
            code = 0;
    });
    QObject::connect(&r.lv, &ListView::KeyPress, [&](int &ascii) {
        presses << ascii;
        if (eatChars)
            ascii = 0;
    });
    // The codes expected for these keys are 18 for Alt, 70 for F, 107 for the keypad's plus and
    // 116 for F5. Alt is 4 in the shift argument, while Qt's keypad modifier adds nothing to it.
    QTest::keyClick(view, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(view, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::keyClick(view, Qt::Key_F5);
    // Alt itself comes first (vbKeyMenu), as Windows reports it.
    EXPECT_EQ(downs, (QList<QPair<int, int>>{{18, 4}, {70, 4}, {107, 0}, {116, 0}}));
    // A consumed key leaves the list as it was.
    eatDown = true;
    // The same key is sent twice: consumed it leaves row 1 selected, and let through it moves to
    // row 2. That shows the key was stopped by the handler and not by the list.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(r.lv.SelectedItem()->Index(), 1);
    eatDown = false;
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(r.lv.SelectedItem()->Index(), 2);
    // Typed characters: their code; a consumed one never reaches the list's own search.
    presses.clear();
    eatChars = true;
    QTest::keyClick(view, Qt::Key_A, Qt::NoModifier);
    // 0x416 is the key, the capital Ж, while the text holds the small ж. KeyPress reports the
    // character typed, 0x436.
    QKeyEvent zhe(QEvent::KeyPress, 0x416, Qt::NoModifier, QStringLiteral("ж"));
    QApplication::sendEvent(view, &zhe);
    EXPECT_EQ(presses, (QList<int>{'a', 0x436}));
    EXPECT_EQ(downs.last().first, 186);  // the Cyrillic key reports the code of its place (";")
    // The "a" typed would have taken the list's search to alpha in row 1; the selection is still
    // on row 2, so the search did not get it.
    EXPECT_EQ(r.lv.SelectedItem()->Index(), 2);
    // Delete comes with the character DEL from the X server: a key, and no character typed.
    QKeyEvent del(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QStringLiteral("\x7f"));
    QApplication::sendEvent(view, &del);
    EXPECT_EQ(downs.last().first, 46);
    EXPECT_EQ(presses, (QList<int>{'a', 0x436}));
}

// A key that makes another row the selected one clicks that row, as a mouse click does; a key
// that leaves the selection where it was clicks nothing.
TEST(ListViewTest, KeysThatSelectAnotherRowRaiseItemClick)
{
    ReportList r;
    // The rows are named by a letter each, so the keys recorded read as a path through the list.
    // The last one is renamed and begins with d all the same.
    for (const char *k : {"a", "b", "c", "d"})
        r.add(QString::fromLatin1(k), QString::fromLatin1(k) + QStringLiteral("lpha"));
    r.lv.ListItems().Item(4)->setText(QStringLiteral("delta"));
    QStringList clicks;
    QObject::connect(&r.lv, &ListView::ItemClick, [&](ListItem *i) { clicks << i->Key(); });
    QApplication::processEvents();
    // Puts the selection on b, from which the steps below are counted.
    UserInput::clickRow(r.lv.reportView(), r.lv.reportView()->model()->index(1, 0));
    ASSERT_EQ(clicks, QStringList{QStringLiteral("b")});
    clicks.clear();
    // A null clicked means that the key leaves the selection where it is and no ItemClick may
    // come.
    struct Step { Qt::Key key; const char *clicked; };
    // The way through the rows is b, c, b, d, d, a, a, d. The second End and the Up on the first
    // row change nothing and raise nothing; PageDown goes from a straight to d, because the four
    // rows fit on one page.
    for (const Step &s : {Step{Qt::Key_Down, "c"}, Step{Qt::Key_Up, "b"}, Step{Qt::Key_End, "d"},
                          Step{Qt::Key_End, nullptr}, Step{Qt::Key_Home, "a"}, Step{Qt::Key_Up, nullptr},
                          Step{Qt::Key_PageDown, "d"}}) {
        UserInput::key(s.key);
        EXPECT_EQ(clicks, s.clicked ? QStringList{QString::fromLatin1(s.clicked)} : QStringList{}) << s.key;
        clicks.clear();
    }
    // Typing a row's first letter selects it, and clicks it.
    UserInput::key(Qt::Key_Home);
    // Home moved the selection from d to a and so raised a click of its own, which must not count
    // for the typing that follows.
    clicks.clear();
    UserInput::type(QStringLiteral("d"));
    EXPECT_EQ(clicks, QStringList{QStringLiteral("d")});
    // Selected by the program: no click.
    clicks.clear();
    r.lv.setSelectedItem(r.lv.ListItems().Item(2));
    EXPECT_TRUE(clicks.isEmpty());
}

namespace {

// An icon view of 32-pixel icons holding a short name and then the given one, shown.
struct IconViewOfTwo {
    // The first name is a single letter, so a view that took its cell size from the first item
    // would leave too little room for the second.
    explicit IconViewOfTwo(const QString &second)
    {
        icons.Add(QStringLiteral("f"), Picture(swatch(Qt::red, 32)));
        lv.setIcons(&icons);
        lv.setView(ListView::lvwIcon);
        lv.resize(400, 300);
        lv.ListItems().Add(0, {}, QStringLiteral("a"), QStringLiteral("f"));
        lv.ListItems().Add(0, {}, second, QStringLiteral("f"));
        lv.show();
    }
    // Declared before lv and so destroyed after it: the list is given a pointer to these pictures,
    // and they outlive it.
    ImageList icons;
    ListView lv;
};

} // namespace

// In the icon view the items stand in cells of the system's icon spacing and each label takes
// the room it needs there: a long label after a short one is not cut to the short one's size.
TEST(ListViewTest, IconViewLabelsAreNotCutToTheFirstItemsSize)
{
    const QString name = QStringLiteral("message.html.long.name");
    IconViewOfTwo two(name);
    ListView &lv = two.lv;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lv));
    QListView *view = lv.iconView();
    const QFontMetrics fm(view->font());
    const QRect longOne = view->visualRect(view->model()->index(1, 0));
    // 75 pixels at 96 dpi is the spacing expected, scaled with the screen's resolution; two pixels
    // are allowed for the margins of the cell.
    EXPECT_GE(longOne.width() + 2, 75 * lv.logicalDpiX() / 96) << "the system's spacing";
    // What the label needs in that width, wrapped anywhere, fits under the icon.
    const int lines = fm.boundingRect(QRect(0, 0, longOne.width() - 4, 10000), Qt::TextWrapAnywhere, name).height();
    // Despite its name, lines is a height in pixels: that of the label wrapped in the cell's
    // width. The cell must hold the 32-pixel icon and this height, of which no more than two lines
    // are demanded.
    EXPECT_GE(longOne.height(), 32 + std::min(lines, 2 * fm.lineSpacing())) << longOne.width() << "x" << longOne.height();
    EXPECT_EQ(longOne.size(), view->visualRect(view->model()->index(0, 0)).size()) << "one cell for every item";
}

// A name without blanks wider than its cell ("message.html" of a letter's parts) breaks within
// the word onto the second line: nothing of it is cut off at the cell's sides.
TEST(ListViewTest, IconViewBreaksANameWiderThanItsCellWithinTheWord)
{
    const QString name = QStringLiteral("attachmentfile.html");
    IconViewOfTwo two(name);
    ListView &lv = two.lv;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lv));
    QListView *view = lv.iconView();
    const QRect cell = view->visualRect(view->model()->index(1, 0));
    // The condition that gives the test its meaning: a name that fits its cell on one line would
    // show nothing about breaking.
    ASSERT_GT(QFontMetrics(view->font()).horizontalAdvance(name), cell.width()) << "a name wider than its cell";
    const QImage shot = view->viewport()->grab().toImage();
    // The label's ink below the icon: its columns and its rows.
    int left = cell.right(), right = cell.left(), top = cell.bottom(), bottom = cell.top();
    // Starts 34 pixels down, past the 32-pixel icon, so only the label is looked at. Every pixel
    // darker than middle grey widens the box of left, right, top and bottom, which starts inside
    // out.
    for (int y = cell.top() + 34; y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // With no dark pixel found, left is still the cell's right edge and right its left one, so
    // this also guards the checks below against an empty label.
    ASSERT_LE(left, right) << "a label is drawn";
    // Ink that reaches the outermost columns would mean a letter cut by the cell, so a blank
    // margin is demanded on both sides.
    EXPECT_GT(left, cell.left() + 1) << "cut at the left";
    EXPECT_LT(right, cell.right() - 1) << "cut at the right";
    // Dark pixels spread over more than the height of one line can only come from a second line.
    EXPECT_GT(bottom - top, QFontMetrics(view->font()).height()) << "on two lines";
}

// A column the program narrowed to nothing draws no header picture over its neighbour's header.
TEST(ListViewTest, AColumnTooNarrowForItsHeaderPictureShowsNone)
{
    ImageList icons;
    icons.Add(QStringLiteral("Folder"), Picture(swatch(Qt::red)));
    ReportList r;
    r.lv.setColumnHeaderIcons(&icons);
    // The headers count from 1 and the model's sections from 0, so Item(2) is section 1 below.
    r.lv.ColumnHeaders().Item(2)->setIcon(QStringLiteral("Folder"));
    QAbstractItemModel *model = r.lv.reportView()->model();
    EXPECT_TRUE(model->headerData(1, Qt::Horizontal, Qt::DecorationRole).isValid());
    r.lv.ColumnHeaders().Item(2)->setWidth(0);
    // The header still has its icon set; the model just gives no picture while the width is 0.
    // Widening the column brings it back without setting it again.
    EXPECT_FALSE(model->headerData(1, Qt::Horizontal, Qt::DecorationRole).isValid());
    r.lv.ColumnHeaders().Item(2)->setWidth(1500);
    EXPECT_TRUE(model->headerData(1, Qt::Horizontal, Qt::DecorationRole).isValid());
}

// The grid of the table view is drawn over rows their owner draws as over the others.
TEST(ListViewTest, GridLinesAreDrawnUnderOwnerDrawnRowsToo)
{
    for (const bool ownerDrawn : {false, true}) {
        ReportList r;
        ListItem *a = r.add(QStringLiteral("a"), QStringLiteral("alpha"));
        r.add(QStringLiteral("b"), QStringLiteral("beta"));
        if (ownerDrawn)
            r.lv.setItemPainter([](QPainter *p, const QStyleOptionViewItem &o, ListItem *, int) {
                // Fills the whole cell with white, so a grid line drawn before the row would be
                // painted over.
                p->fillRect(o.rect, Qt::white);
                return true;
            });
        r.lv.setGridLines(true);
        QApplication::processEvents();
        const QImage shot = r.lv.reportView()->viewport()->grab().toImage();
        const QPoint centre = r.centreOf(a);
        int y = centre.y();
        // Walks down from the middle of the first row to the first pixel of the grid's exact grey.
        // Reaching the bottom of the picture means that there is no line.
        while (y < shot.height() && shot.pixelColor(centre.x(), y) != QColor(192, 192, 192))
            ++y;
        EXPECT_LT(y, shot.height()) << "no grid line below the first row, owner drawn: " << ownerDrawn;
    }
}

// The OLE drag and drop modes hold in every view: the list and icon views' own settings would
// turn dragging and drops off.
TEST(ListViewTest, DragAndDropModesHoldInEveryView)
{
    ReportList r;
    // The modes are set once, before any change of view, and must outlast each setView below.
    r.lv.setOLEDragMode(1);
    r.lv.setOLEDropMode(1);
    for (const int view : {int(ListView::lvwList), int(ListView::lvwIcon), int(ListView::lvwSmallIcon), int(ListView::lvwReport)}) {
        r.lv.setView(view);
        // Both inner views are checked each time, the hidden one too, so neither loses the modes
        // while the other is in use.
        for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(r.lv.iconView()), static_cast<QAbstractItemView *>(r.lv.reportView())}) {
            EXPECT_TRUE(v->dragEnabled()) << view;
            EXPECT_TRUE(v->viewport()->acceptDrops()) << view;
        }
    }
    // The reverse direction: with dragging turned off, the change to another view must not turn it
    // on again.
    r.lv.setOLEDragMode(0);
    r.lv.setView(ListView::lvwList);
    EXPECT_FALSE(r.lv.iconView()->dragEnabled());
}

TEST(ListViewTest, LabelEditAsksBeforeAndCarriesTheNewTextAfter)
{
    ReportList r;
    ListItem *a = r.add(QStringLiteral("a"), QStringLiteral("alpha"));
    r.lv.setSelectedItem(a);
    // Any value but 0 written into cancel keeps the edit from starting; no line editor may then
    // exist in the view.
    int cancelBefore = 1;
    QObject::connect(&r.lv, &ListView::BeforeLabelEdit, [&](int &cancel) { cancel = cancelBefore; });
    r.lv.StartLabelEdit();
    EXPECT_EQ(r.lv.reportView()->findChild<QLineEdit *>(), nullptr);

    cancelBefore = 0;
    QString seen;
    int cancelAfter = 0;
    // The new text comes by reference. What the handler leaves in it is what the item gets: "
    // омега " is seen with its blanks, "омега" is stored.
    QObject::connect(&r.lv, &ListView::AfterLabelEdit, [&](int &cancel, QString &text) {
        seen = text;
        cancel = cancelAfter;
        text = text.trimmed();
    });
    // The keys typed into the editor are the editor's: the Enter that ends the edit is no
    // Enter of the list (which would open the row before the new name is taken).
    int listKeys = 0;
    QObject::connect(&r.lv, &ListView::KeyDown, [&](int &, int) { ++listKeys; });
    QObject::connect(&r.lv, &ListView::KeyPress, [&](int &) { ++listKeys; });
    r.lv.StartLabelEdit();
    auto *editor = r.lv.reportView()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("  омега "));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits when the event loop runs
    EXPECT_EQ(seen, QStringLiteral("  омега "));
    EXPECT_EQ(a->Text(), QStringLiteral("омега"));
    // Neither the Return sent to the editor nor anything else in the edit may have reached the
    // list's own key events.
    EXPECT_EQ(listKeys, 0);

    // This time the handler refuses the finished edit, and the item keeps the name from the edit
    // before.
    cancelAfter = 1;
    r.lv.StartLabelEdit();
    // The editor is looked up anew for each edit; the pointer from the last one is not used again.
    editor = r.lv.reportView()->findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("refused"));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();  // the editor commits when the event loop runs
    EXPECT_EQ(a->Text(), QStringLiteral("омега"));
}

TEST(ListViewTest, HeaderClickReportsTheColumnAndHeaderIconsComeFromTheirList)
{
    ReportList r;
    ImageList arrows;
    arrows.Add(QStringLiteral("SrtUp1"), Picture(swatch(Qt::black)));
    r.lv.setColumnHeaderIcons(&arrows);
    ColumnHeader *clicked = nullptr;
    QObject::connect(&r.lv, &ListView::ColumnClick, [&](ColumnHeader *h) { clicked = h; });
    QHeaderView *header = r.lv.reportView()->header();
    // The middle of the third section. A click near a border could start a change of the column's
    // width instead.
    const int x = header->sectionViewportPosition(2) + header->sectionSize(2) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
    ASSERT_NE(clicked, nullptr);
    // Section 2 of the view, counted from 0, is column header 3, counted from 1.
    EXPECT_EQ(clicked->Index(), 3);
    EXPECT_FALSE(clicked->HasIcon());
    clicked->setIcon(QStringLiteral("SrtUp1"));
    EXPECT_FALSE(r.lv.model()->headerData(2, Qt::Horizontal, Qt::DecorationRole).value<QIcon>().isNull());
    // 0 takes the icon away, since image indexes in a header start at 1.
    clicked->setIcon(0);
    EXPECT_FALSE(clicked->HasIcon());
}

TEST(ListViewTest, ReorderItemsPutsTheGivenOrderAndRefusesAListThatIsNoOrder)
{
    ListView lv;
    lv.ColumnHeaders().Add(0, {}, QStringLiteral("Имя"));
    for (const char *n : {"а", "б", "в", "г"})
        lv.ListItems().Add(0, QString::fromUtf8(n).prepend(u'k'), QString::fromUtf8(n));
    ListItem *b = lv.ListItems().Item(2);
    b->setSelected(true);
    // A persistent index follows its row through changes of the model. It starts on row 1, that of
    // б, and shows whether the model moves such indexes when it reorders.
    const QPersistentModelIndex held = lv.model()->index(1, 0);
    const auto texts = [&lv] {
        QStringList t;
        for (int i = 1; i <= lv.ListItems().Count(); ++i)
            t << lv.ListItems().Item(i)->Text();
        return t.join(u' ');
    };
    // Each number is the old index of the item that comes to that place: 3, 1, 4, 2 makes а б в г
    // into в а г б. So б goes from index 2 to 4, which is row 3 of the model.
    lv.ReorderItems({3, 1, 4, 2});
    EXPECT_EQ(texts(), QStringLiteral("в а г б"));
    EXPECT_EQ(b->Index(), 4);
    EXPECT_TRUE(b->Selected());
    EXPECT_EQ(held.row(), 3);
    EXPECT_EQ(lv.ListItems().Item(QStringLiteral("kг"))->Index(), 3);
    // Too short, a row twice, a row beyond the list: nothing moves.
    for (const std::vector<int> &bad : {std::vector<int>{1, 2, 3}, std::vector<int>{1, 1, 2, 3}, std::vector<int>{1, 2, 3, 5}}) {
        lv.ReorderItems(bad);
        EXPECT_EQ(texts(), QStringLiteral("в а г б"));
    }
}

TEST(ListViewTest, StringWidthsOfALongListAreThoseOfStringWidthInTheListsFont)
{
    ListView lv;
    // Bold and three points larger than the default, so widths measured in another font than the
    // list's own would not match.
    QFont bold = lv.font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 3);
    lv.setFont(bold);
    QStringList texts;
    // Three kinds of name in turn: Cyrillic with Latin, Latin with padded digits, and a mix with
    // ё, so the quick way for many texts meets changing alphabets.
    for (int i = 0; i < 20000; ++i)
        texts << (i % 3 == 0   ? QStringLiteral("Документ %1.docx").arg(i)
                  : i % 3 == 1 ? QStringLiteral("file%1.txt").arg(i, 7, 10, QLatin1Char('0'))
                               : QStringLiteral("AVAT Wo %1 ёЁ").arg(i * 7919));
    const std::vector<int> widths = lv.StringWidths(texts);
    ASSERT_EQ(widths.size(), size_t(texts.size()));
    // The widths for many texts must equal, pixel for pixel, those measured one at a time. ASSERT
    // stops at the first difference, where EXPECT could report thousands.
    for (qsizetype i = 0; i < texts.size(); ++i)
        ASSERT_EQ(widths[size_t(i)], lv.StringWidth(texts.at(i))) << texts.at(i).toStdString();
    EXPECT_TRUE(lv.StringWidths({}).empty());
}

TEST(ListViewTest, ColumnWidthsInPixelsAndTwips)
{
    ReportList r;
    // The pixel calls count columns from 0 and ColumnHeaders from 1: column 1 here is Item(2)
    // below. Both read the same width, one in pixels and one in twips.
    r.lv.SetColumnWidthPixels(1, 123);
    EXPECT_EQ(r.lv.ColumnWidthPixels(1), 123);
    EXPECT_EQ(r.lv.reportView()->header()->sectionSize(1), 123);
    EXPECT_NEAR(r.lv.ColumnHeaders().Item(2)->Width(), Twips::fromPixelsX(123), 1e-9);
    EXPECT_GT(r.lv.StringWidth(QStringLiteral("длинное имя файла")), r.lv.StringWidth(QStringLiteral("имя")));
    // In list view the first column is the width of the list's columns.
    r.lv.setView(ListView::lvwList);
    r.lv.SetColumnWidthPixels(0, 200);
    EXPECT_EQ(r.lv.ColumnWidthPixels(0), 200);
    // The list view sets its items in a grid, and the width of column 0 becomes the width of its
    // cells.
    EXPECT_EQ(r.lv.iconView()->gridSize().width(), 200);
}

TEST(ListViewTest, ScrollingIsReported)
{
    ReportList r;
    for (int i = 0; i < 200; ++i)
        r.add({}, QStringLiteral("f%1").arg(i));
    // The rows have to be published and laid out first; before that the scroll bar has no range in
    // which to move.
    r.lv.model()->flush();
    QCoreApplication::processEvents();
    QSignalSpy scrolls(&r.lv, &ListView::Scroll);
    // A scroll by nothing is reported all the same, once.
    r.lv.ScrollBy(0, 0);
    EXPECT_EQ(scrolls.count(), 1);
    r.lv.reportView()->verticalScrollBar()->setValue(20);
    // At least one more: moving the scroll bar may be reported in more than one step.
    EXPECT_GE(scrolls.count(), 2);
    ListItem *last = r.lv.ListItems().Item(200);
    // ItemRect also answers for an item that is not in sight, with a place below the list's edge.
    EXPECT_GT(r.lv.ItemRect(last).top(), r.lv.height());
    last->EnsureVisible();
    // After EnsureVisible the whole row, top and bottom, must lie within the list.
    const QRect lr = r.lv.ItemRect(last);
    EXPECT_LE(lr.bottom(), r.lv.height());
    EXPECT_GE(lr.top(), 0);
}

TEST(ListViewTest, DragCarriesTheFileListTheHandlerGives)
{
    ReportList r;
    r.add(QStringLiteral("a"), QStringLiteral("отчёт"), QStringLiteral("txt"));
    // The handler fills the data in and says which effects are allowed; the list hands both back
    // from prepareDrag.
    QObject::connect(&r.lv, &ListView::OLEStartDrag, [](DataObject *data, int &allowed) {
        data->Files() << QStringLiteral("C:\\tmp\\отчёт 1.txt");
        data->SetData({}, vbCFFiles);
        allowed = vbDropEffectCopy;
    });
    // Preparing and completing are called directly, so no real drag, which would wait for the
    // mouse, has to run.
    int allowed = 0;
    DataObject data = r.lv.prepareDrag(&allowed);
    EXPECT_EQ(allowed, vbDropEffectCopy);
    // toMimeData gives a new object that the caller has to delete, hence the unique_ptr.
    std::unique_ptr<QMimeData> mime(data.toMimeData());
    ASSERT_EQ(mime->urls().size(), 1);
    EXPECT_EQ(mime->urls().first().toLocalFile(), QStringLiteral("/tmp/отчёт 1.txt"));
    int completed = -1;
    QObject::connect(&r.lv, &ListView::OLECompleteDrag, [&](int &effect) { completed = effect; });
    r.lv.completeDrag(vbDropEffectMove);
    EXPECT_EQ(completed, vbDropEffectMove);
}

TEST(ListViewTest, DropsFromOtherProgramsArriveAsWindowsPathsWithTheKeysHeld)
{
    ReportList r;
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/home/user/a b.txt")), QUrl::fromLocalFile(QStringLiteral("/etc"))});
    // Qt delivers drag events to the viewport of an item view, so they are sent there and not to
    // the list.
    QWidget *viewport = r.lv.reportView()->viewport();
    const QPointF at(20, 20);

    // Without a drop mode the list refuses.
    QDragMoveEvent refused(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &refused);
    EXPECT_FALSE(refused.isAccepted());

    r.lv.setOLEDropMode(1);
    int overShift = -1, overState = -1;
    // What the handler writes into effect becomes the drop action of the event. With Shift held it
    // chooses to move, otherwise to copy.
    QObject::connect(&r.lv, &ListView::OLEDragOver, [&](DataObject *, int &effect, int, int shift, double, double, int state) {
        overShift = shift;
        overState = state;
        effect = shift == vbShiftMask ? vbDropEffectMove : vbDropEffectCopy;
    });
    QStringList dropped;
    QObject::connect(&r.lv, &ListView::OLEDragDrop, [&](DataObject *data, int &effect, int, int, double, double) {
        if (data->GetFormat(vbCFFiles))
            dropped = data->Files();
        effect = vbDropEffectMove;
    });
    // A drop is preceded by an enter, as in a real drag, and it is reported as OLEDragOver with
    // the state vbEnter.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction);
    EXPECT_EQ(overShift, vbShiftMask);
    EXPECT_EQ(overState, vbEnter);
    QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::MoveAction);
    ASSERT_EQ(dropped.size(), 2);
    EXPECT_EQ(dropped.at(0), QStringLiteral("C:\\home\\user\\a b.txt"));
    EXPECT_EQ(dropped.at(1), QStringLiteral("C:\\etc"));
}

TEST(ListViewTest, AHundredThousandItemsListWithOneInsertAndFindByKeyAtOnce)
{
    ReportList r;
    QSignalSpy inserted(r.lv.model(), &QAbstractItemModel::rowsInserted);
    for (int i = 0; i < 100000; ++i)
        r.lv.ListItems().Add(0, QStringLiteral("k%1").arg(i), QStringLiteral("file %1").arg(i));
    QCoreApplication::processEvents();
    // However many items were added, the views hear of them once; a notice for each would cost a
    // list of this size dearly.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(r.lv.model()->rowCount(), 100000);
    EXPECT_EQ(r.lv.ListItems().Item(QStringLiteral("k99999"))->Index(), 100000);
    // The item is reached by its key at the far end of the list, and selecting it makes it the
    // SelectedItem at once.
    r.lv.ListItems().Item(QStringLiteral("k99999"))->setSelected(true);
    EXPECT_EQ(r.lv.SelectedItem()->Key(), QStringLiteral("k99999"));
}

TEST(ListViewTest, TextsOfEveryLengthAndAlphabetReadBackAsSetAndAfterEachOther)
{
    ReportList r;
    ListViewModel *model = r.lv.model();
    // The texts below stand around limits: none, one, 24 and 25 characters, letters past ASCII but
    // within Latin-1, the first character beyond it (U+0100), the euro sign, and 24 characters of
    // which only the last is Cyrillic.
    const QString latin24 = QStringLiteral("abcdefghijklmnopqrstuvwx");
    const QStringList texts = {
        QString(), QStringLiteral("a"), latin24, latin24 + u'y', QStringLiteral("café ÿ"), QStringLiteral("отчёт"),
        QStringLiteral("x") + QChar(0x100), QStringLiteral("€"), latin24.left(23) + u'ё',
    };
    // Each text on a row of its own, then every row given every other text in turn.
    for (const QString &t : texts)
        r.lv.ListItems().Add(0, {}, t)->setToolTipText(QStringLiteral("C:\\d\\") + t + QStringLiteral(".txt"));
    QCoreApplication::processEvents();
    // Round 0 reads the texts as they were added. In round r, row k gets text (k + r) modulo 9, so
    // each row has short, long, Latin and Cyrillic texts after one another. Round 9 brings every
    // row back to its first text.
    for (int round = 0; round <= int(texts.size()); ++round) {
        for (int k = 0; k < int(texts.size()); ++k) {
            const QString &want = texts[(k + round) % texts.size()];
            ListItem *item = r.lv.ListItems().Item(k + 1);
            if (round > 0)
                item->setText(want);
            SCOPED_TRACE(want.toStdString());
            EXPECT_EQ(item->Text(), want);
            EXPECT_EQ(model->data(model->index(k, 0), Qt::DisplayRole).toString(), want);
            // The tooltips were built from the first texts, so they are compared before the rows
            // are given others.
            if (round == 0)
                EXPECT_EQ(item->ToolTipText(), QStringLiteral("C:\\d\\") + want + QStringLiteral(".txt"));
        }
    }
    // The list's own sort moves the texts with their rows: "a" before "abc…", "café ÿ" after.
    r.lv.setSortKey(0);
    r.lv.setSorted(true);
    QStringList shown;
    for (ListItem *i : r.lv.ListItems())
        shown << i->Text();
    // The sets are equal when no text was lost or altered by the move. The exact order is checked
    // for the first six only.
    EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()), QSet<QString>(texts.begin(), texts.end()));
    EXPECT_EQ(shown.mid(0, 6), (QStringList{QString(), QStringLiteral("a"), latin24, latin24 + u'y', latin24.left(23) + u'ё',
                                            QStringLiteral("café ÿ")}));
}

TEST(ListViewTest, TooltipsIconsAndSubItemsReadBackAsSetWhileRowsShareTheirTexts)
{
    ReportList r;
    ListViewModel *model = r.lv.model();
    const QString folder = QStringLiteral("C:\\Проекты\\file\\");
    // Text of the row, tooltip set.
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("file"), folder + QStringLiteral("file.txt")},      // text twice in it
        {QStringLiteral("file1"), folder + QStringLiteral("file1")},        // no tail
        {QStringLiteral("отчёт"), QStringLiteral("отчёт")},                 // the text alone
        {QStringLiteral("a"), QStringLiteral("Без текста строки")},         // text not in it
        {QString(), QStringLiteral("C:\\x")},                                // no text
        {QStringLiteral("пусто"), QString()},
    };
    // The items are held by pointer, since their rows move when one is removed further down.
    std::vector<ListItem *> items;
    for (const auto &c : cases) {
        ListItem *i = r.lv.ListItems().Add(0, {}, c.first, QStringLiteral("AnyFile"), QStringLiteral("AnyFile"));
        i->setToolTipText(c.second);
        items.push_back(i);
    }
    QCoreApplication::processEvents();
    for (size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].second.toStdString());
        EXPECT_EQ(items[k]->ToolTipText(), cases[k].second);
        // An empty tooltip comes from the model as an invalid value and not as an empty string.
        EXPECT_EQ(model->data(model->index(int(k), 0), Qt::ToolTipRole),
                  cases[k].second.isEmpty() ? QVariant() : QVariant(cases[k].second));
        EXPECT_EQ(items[k]->Icon(), QStringLiteral("AnyFile"));
    }
    // A new text keeps the tooltip as it was set.
    items[0]->setText(QStringLiteral("другой"));
    EXPECT_EQ(items[0]->ToolTipText(), cases[0].second);
    items[0]->setText(QStringLiteral("file"));
    EXPECT_EQ(items[0]->ToolTipText(), cases[0].second);

    // Sub-items: a change in one row leaves the row that shared the text alone; cleared and
    // unset ones read empty; texts nothing uses any more are freed.
    items[1]->setSubItems(1, QStringLiteral("txt"));
    items[2]->setSubItems(1, QStringLiteral("txt"));
    items[2]->setSubItems(3, QStringLiteral("01.01.2026"));
    // Row items[2] has the same text in this column. Changing one must not change the other, even
    // if the two share one stored text.
    items[1]->setSubItems(1, QStringLiteral("doc"));
    EXPECT_EQ(items[1]->SubItems(1), QStringLiteral("doc"));
    EXPECT_EQ(items[2]->SubItems(1), QStringLiteral("txt"));
    EXPECT_EQ(items[2]->SubItems(2), QString());
    EXPECT_EQ(items[3]->SubItems(3), QString());
    EXPECT_EQ(model->data(model->index(2, 3), Qt::DisplayRole).toString(), QStringLiteral("01.01.2026"));
    items[2]->setSubItems(3, QString());
    EXPECT_EQ(items[2]->SubItems(3), QString());
    // The number of texts in the pool before the run of changes, taken as the base for the two
    // counts below.
    const int inUse = model->texts().size();
    for (int n = 0; n < 1000; ++n)
        items[3]->setSubItems(2, QString::number(n));
    // A thousand numbers were set one after another in one cell. Each gave its predecessor back,
    // so the pool has grown by the last one alone.
    EXPECT_EQ(model->texts().size(), inUse + 1);
    r.lv.ListItems().Remove(4);  // its last number and its tooltip go
    // The fourth row is items[3]. Its number and its tooltip were used by no other row, so the
    // count falls by two, from inUse + 1 to inUse - 1. The pointer items[3] must not be used from
    // here on.
    EXPECT_EQ(model->texts().size(), inUse - 1);
    EXPECT_EQ(items[4]->ToolTipText(), cases[4].second);  // the row that moved up
    r.lv.ListItems().Clear();
    EXPECT_EQ(model->texts().size(), 0);
}

// Changes made in a batch reach the views when it ends: one notice over the changed rows that
// the report view shows (and the first row, which gives the height of every row), the whole
// changed range in the other views; nested batches give theirs at the outer end only.
TEST(ListViewTest, ChangesInABatchReachTheViewsAtItsEndOverTheRowsShown)
{
    ReportList r;
    ListViewModel *model = r.lv.model();
    for (int i = 0; i < 3000; ++i)
        r.add({}, QStringLiteral("file %1").arg(i), QStringLiteral("txt"));
    QCoreApplication::processEvents();
    // Scrolls to the middle, so the rows in sight are far from row 0 and the two parts of a notice
    // can be told apart.
    r.lv.ListItems().Item(1501)->EnsureVisible();
    QCoreApplication::processEvents();
    QTreeView *view = r.lv.reportView();
    // The rows at the top and the bottom edge of the viewport, found by position; both are asked
    // before anything changes.
    const int shownFirst = view->indexAt(QPoint(2, 0)).row();
    const int shownLast = view->indexAt(QPoint(2, view->viewport()->height() - 1)).row();
    ASSERT_GT(shownFirst, 1000);
    ASSERT_GE(shownLast, shownFirst);
    // Rows covered by the notices given.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    // A row counts as covered when one notice spans it from the first to the last column. A notice
    // for single cells would not do.
    const auto covered = [&](int row) {
        for (const QList<QVariant> &notice : changed) {
            const QModelIndex from = notice.at(0).toModelIndex(), to = notice.at(1).toModelIndex();
            if (from.row() <= row && row <= to.row() && from.column() == 0 && to.column() == model->columnCount() - 1)
                return true;
        }
        return false;
    };
    {
        // A batch lasts as long as its object. The inner one ends at its closing brace without a
        // notice, the outer one gives it when its own scope ends.
        ListView::ChangeBatch outer(&r.lv);
        {
            ListView::ChangeBatch inner(&r.lv);
            // Changes the items 1, 4, 7 and on to 2998, among them 1501, which is in sight, and
            // many far outside the view.
            for (int i = 1; i <= 3000; i += 3)
                r.lv.ListItems().Item(i)->setText(QStringLiteral("имя %1").arg(i));
            r.lv.ListItems().Item(2)->setSubItems(2, QStringLiteral("1 024"));
        }
        EXPECT_EQ(changed.count(), 0);
        // A row removed within the batch: the notice held back must still fit the rows that are
        // left.
        r.lv.ListItems().Remove(3000);
        EXPECT_EQ(changed.count(), 0);
    }
    // At most one notice for the first row and one for the rows in sight, although a thousand rows
    // changed.
    EXPECT_LE(changed.count(), 2);
    EXPECT_TRUE(covered(0));
    for (int row = shownFirst; row <= shownLast; ++row)
        EXPECT_TRUE(covered(row)) << row;
    // Every third row down there was changed too, but it is out of sight, and the report view
    // reads it when it is scrolled to.
    EXPECT_FALSE(covered(shownLast + 300));
    // Only the notices are held back or left out; the items and the model give the new texts in
    // any case.
    EXPECT_EQ(r.lv.ListItems().Item(1501)->Text(), QStringLiteral("имя 1501"));
    EXPECT_EQ(model->data(model->index(1500, 0), Qt::DisplayRole).toString(), QStringLiteral("имя 1501"));
    EXPECT_EQ(r.lv.ListItems().Item(2)->SubItems(2), QStringLiteral("1 024"));

    // A refresh in a batch is one notice at its end too; a row put in before the changed ones
    // moves them on.
    changed.clear();
    {
        ListView::ChangeBatch batch(&r.lv);
        r.lv.Refresh();
        // Put in at the front, this moves every row one down while the notice is still pending, so
        // the range remembered has to move with them.
        r.lv.ListItems().Add(1, {}, QStringLiteral("первый"));
        EXPECT_EQ(changed.count(), 0);
    }
    EXPECT_LE(changed.count(), 2);
    for (int row = shownFirst; row <= shownLast; ++row)
        EXPECT_TRUE(covered(row)) << row;

    // The list view is told of the whole changed range.
    r.lv.setView(ListView::lvwList);
    QCoreApplication::processEvents();
    changed.clear();
    {
        ListView::ChangeBatch batch(&r.lv);
        r.lv.ListItems().Item(10)->setText(QStringLiteral("десятый"));
        r.lv.ListItems().Item(2900)->setText(QStringLiteral("последний"));
    }
    ASSERT_EQ(changed.count(), 1);
    // Items 10 and 2900 are rows 9 and 2899. One notice spans both and all the unchanged rows
    // between them.
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 9);
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), 2899);
}

namespace {

// An event filter that counts the paints of the widget it is installed on. Returning false lets
// each event go on, so the watched view behaves as usual.
struct PaintCount : QObject {
    int paints = 0;
    bool eventFilter(QObject *, QEvent *e) override
    {
        paints += e->type() == QEvent::Paint;
        return false;
    }
};

// A list view in columns (lvwList) of a given column width, shown and laid out: its view has
// stopped painting (the scroll bar it gains lays it out once more).
struct ColumnList {
    ListView lv;
    PaintCount count;
    explicit ColumnList(int width)
    {
        lv.setView(ListView::lvwList);
        lv.resize(400, 120);
        for (int i = 0; i < 30; ++i)
            lv.ListItems().Add(0, {}, QStringLiteral("файл %1").arg(i));
        lv.SetColumnWidthPixels(0, width);
        // Installed before the list is shown, so the first paints are counted and the wait below
        // can see them end.
        lv.currentView()->viewport()->installEventFilter(&count);
        // Two such lists compare equal only without the focus frame of the active one.
        lv.currentView()->setFocusPolicy(Qt::NoFocus);
        lv.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&lv));
        // Waits in steps of 30 ms until a step passes without a paint. Starting at -1 makes at
        // least one step certain, and 100 steps, about three seconds, are the limit.
        int seen = -1;
        for (int i = 0; i < 100 && seen != count.paints; ++i) {
            seen = count.paints;
            QTest::qWait(30);
        }
        // From here on the count tells only of paints caused by the test itself.
        count.paints = 0;
    }
    // Taking the picture makes the view paint as well, so the count is put back: looking at the
    // list must not count as a repaint.
    QImage shown()
    {
        const int paints = count.paints;
        const QImage image = lv.currentView()->viewport()->grab().toImage();
        count.paints = paints;
        return image;
    }
};

} // namespace

TEST(ListViewTest, TheColumnsWidthSetAgainLaysNothingOutAndANewOneShowsItsColumns)
{
    ColumnList list(90);
    const QImage before = list.shown();
    // The width the column already has. The short wait gives a needless layout time to show itself
    // as a paint.
    list.lv.SetColumnWidthPixels(0, 90);
    QTest::qWait(50);
    EXPECT_EQ(list.count.paints, 0);
    EXPECT_EQ(list.shown(), before);

    list.lv.SetColumnWidthPixels(0, 130);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list.count.paints > 0; }));
    // A second list that had the new width from the start serves as the model: the changed one
    // must place its last item and look exactly the same.
    ColumnList wide(130);
    EXPECT_EQ(list.lv.ItemRect(list.lv.ListItems().Item(30)), wide.lv.ItemRect(wide.lv.ListItems().Item(30)));
    EXPECT_EQ(list.shown(), wide.shown());
    // Guards the comparison above: had the new width changed nothing to be seen, equal pictures
    // would prove little.
    EXPECT_NE(list.shown(), before);
}
