// The display-name pass over a panel list: records go to the items of their own kind, path
// number and type; the progress and status texts of the main window.

#include "Platform/Forms/Form.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ListViewModel.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Tovrel/main/Form1Names.h"

#include "tests/support/UserInput.h"

#include <QProgressBar>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The list, the status bar and the progress bar are plain members here, so the pass runs without a
// main window. A test fills the list through add(), builds a NameTable with nnAddItemTo, hands
// both to nnReplaceListNames and then reads the items, the panels and the bar. gtest builds a new
// fixture object for each test, so no row or text carries over to the next one.
class Form1NamesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The name column has no sub-item number, so "Тип" is SubItems(1), "AltFlag" is
        // SubItems(5) and the last column SubItems(6). The 5 and 6 handed to nnReplaceListNames
        // are these two, so a change of this order has to change the calls too.
        for (const char *c : {"Имя", "Тип", "Размер", "Дата", "Атрибуты", "AltFlag", "NewNameList№"})
            list.ColumnHeaders().Add(0, {}, QString::fromUtf8(c));
        for (int i = 0; i < 3; ++i)
            status.Panels().Add();
    }
    // An empty path stands for the folder itself and matches records of path number 0; "2" matches
    // a record whose last argument is 2.
    Forms::ListItem *add(const QString &text, const QString &icon, const QString &type, const QString &path = {})
    {
        Forms::ListItem *item = list.ListItems().Add(0, {}, text, icon);
        item->setSubItems(1, type);
        item->setSubItems(5, path);
        return item;
    }
    Forms::ListView list;
    Forms::StatusBar status;
    Forms::ProgressBar bar;
};

TEST_F(Form1NamesTest, EachRecordGoesToTheItemOfItsKindTypeAndFolder)
{
    Forms::ListItem *folder = add(QStringLiteral("report"), QStringLiteral("CloseFold"), QString());
    Forms::ListItem *txt = add(QStringLiteral("report"), QStringLiteral("txt"), QStringLiteral("txt"));
    // The capital letter is deliberate: the record is written "report", so the match has to ignore
    // case.
    Forms::ListItem *doc = add(QStringLiteral("Report"), QStringLiteral("doc"), QStringLiteral("doc"));
    Forms::ListItem *bare = add(QStringLiteral("report"), QStringLiteral("file"), QStringLiteral(" ?файл без расширения"));
    Forms::ListItem *alt = add(QStringLiteral("report"), QStringLiteral("txt"), QStringLiteral("txt"), QStringLiteral("2"));
    NameTable t;
    // Being the first record added, it has number 1, which the pass leaves in SubItems(6) of the
    // item it renamed.
    ShellNames::nnAddItemTo(t, QStringLiteral("report"), QStringLiteral("doc"), QStringLiteral("Отчёт"), QStringLiteral("doc"), 0, 0);
    // The empty new type is turned into the "without extension" text in the type column, not left
    // blank.
    ShellNames::nnAddItemTo(t, QStringLiteral("report"), QStringLiteral("txt"), QStringLiteral("Текст"), QString(), 0, 0);
    ShellNames::nnAddItemTo(t, QStringLiteral("report"), QString(), QStringLiteral("Без"), QString(), 0, 0);
    ShellNames::nnAddItemTo(t, QStringLiteral("report"), QString(), QStringLiteral("Папка:"), QString(), 1, 0);
    ShellNames::nnAddItemTo(t, QStringLiteral("report"), QStringLiteral("txt"), QStringLiteral("Второй"), QStringLiteral("txt"), 0, 2);
    nnReplaceListNames(&list, t, false, 5, 6, {&bar, &status});
    EXPECT_EQ(doc->Text(), QStringLiteral("Отчёт"));
    EXPECT_EQ(doc->SubItems(6), QStringLiteral("1"));
    EXPECT_EQ(txt->Text(), QStringLiteral("Текст"));
    EXPECT_EQ(txt->SubItems(1), QStringLiteral(" ?файл без расширения"));
    EXPECT_EQ(bare->Text(), QStringLiteral("Без"));
    EXPECT_EQ(folder->Text(), QStringLiteral("Папка:"));
    EXPECT_EQ(alt->Text(), QStringLiteral("Второй"));
    EXPECT_EQ(status.Panels().Item(1)->Text(), QStringLiteral("Замена имён завершена"));
    EXPECT_EQ(status.Panels().Item(3)->Text(), QStringLiteral("100%"));
    EXPECT_FALSE(bar.isVisible());
}

// A long table moves the bar and the percentage once for each whole percent (the bar repaints
// itself at every new value), and the renamed rows reach the list's view in one notice.
TEST_F(Form1NamesTest, ALongTableDrawsItsProgressOncePerPercent)
{
    NameTable t;
    // With 3000 records one percent is 30 records, so a bar moved at each record would signal
    // about thirty times too often.
    for (int i = 0; i < 3000; ++i) {
        add(QStringLiteral("f%1").arg(i), QStringLiteral("txt"), QStringLiteral("txt"));
        ShellNames::nnAddItemTo(t, QStringLiteral("f%1").arg(i), QStringLiteral("txt"), QStringLiteral("Имя %1").arg(i),
                                QStringLiteral("txt"), 0, 0);
    }
    // Events still waiting from the filling are delivered before the spies exist, so they count
    // the pass alone.
    QCoreApplication::processEvents();
    QSignalSpy values(&bar, &QProgressBar::valueChanged);
    QSignalSpy changed(list.model(), &QAbstractItemModel::dataChanged);
    nnReplaceListNames(&list, t, false, 5, 6, {&bar, &status});
    EXPECT_EQ(list.ListItems().Item(3000)->Text(), QStringLiteral("Имя 2999"));
    EXPECT_EQ(status.Panels().Item(3)->Text(), QStringLiteral("100%"));
    EXPECT_GE(values.count(), 50);
    // The whole percentages 0 to 100 make 101 different values, the most that one signal for each
    // can give.
    EXPECT_LE(values.count(), 101);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(Form1NamesTest, AnEmptyListLeavesTheStatusAloneAndNoRecordsShowNoProgress)
{
    // The text is a marker: it survives only if the pass over an empty list returns before it
    // writes to the status bar.
    status.Panels().Item(1)->setText(QStringLiteral("как было"));
    NameTable t;
    ShellNames::nnAddItemTo(t, QStringLiteral("a"), QString(), QStringLiteral("b"), QString(), 1, 0);
    nnReplaceListNames(&list, t, false, 5, 6, {&bar, &status});
    EXPECT_EQ(status.Panels().Item(1)->Text(), QStringLiteral("как было"));
    add(QStringLiteral("a"), QStringLiteral("DirUp"), QString());
    nnReplaceListNames(&list, NameTable(), false, 5, 6, {&bar, &status});
    EXPECT_EQ(status.Panels().Item(1)->Text(), QStringLiteral("Замена имён завершена"));
    EXPECT_EQ(status.Panels().Item(3)->Text(), QString());
}

TEST_F(Form1NamesTest, EqualizeIconListsCopiesThePictureKeys)
{
    Forms::ListItem *item = list.ListItems().Add(0, {}, QStringLiteral("x"), QStringLiteral("Big"), QStringLiteral("Small"));
    EqualizeIconLists(&list, true);
    EXPECT_EQ(item->Icon(), QStringLiteral("Small"));
    // The first copy made both keys "Small"; they must differ again for the copy in the other
    // direction to show.
    item->setSmallIcon(QStringLiteral("Other"));
    item->setIcon(QStringLiteral("Big"));
    EqualizeIconLists(&list, false);
    EXPECT_EQ(item->SmallIcon(), QStringLiteral("Big"));
    Forms::Form f(QStringLiteral("frmProgress"));
    f.runLoad();
    EXPECT_TRUE(IsFormLoaded(QStringLiteral("frmProgress")));
    // The form name is compared with regard to case.
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmprogress")));
}

// The note of the finished pass stays in the status bar through the user's next key.
TEST_F(Form1NamesTest, TheFinishedNoteStaysAtTheNextKey)
{
    QWidget window;
    list.setParent(&window);
    // A QWidget deletes its children, and the list is a fixture member that must not be deleted
    // so. Declared after the window, the guard runs before the window's destructor, also when an
    // ASSERT leaves the test early.
    const auto back = qScopeGuard([this] { list.setParent(nullptr); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    add(QStringLiteral("a"), QStringLiteral("DirUp"), QString());
    nnReplaceListNames(&list, NameTable(), false, 5, 6, {&bar, &status});
    ASSERT_EQ(status.Panels().Item(1)->Text(), QStringLiteral("Замена имён завершена"));
    UserInput::key(Qt::Key_Down);
    UserInput::click(&window, QPoint(2, 2));
    EXPECT_EQ(status.Panels().Item(1)->Text(), QStringLiteral("Замена имён завершена"));
}

} // namespace
