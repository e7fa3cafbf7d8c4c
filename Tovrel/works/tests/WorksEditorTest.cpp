// The Works list editor's edits on a real work.lst: renaming in place, deleting, moving with the
// panels' work numbers following, sorting by name; each edit is in the file at once.

#include "Platform/Core/WinPath.h"
#include "Tovrel/works/WorksEditor.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Runs WorksEditor on a list of four works that SetUp writes to disk, and reads the names back
// with namesOnDisk after edits, so a change kept only in memory fails. Rows handed to the editor
// and returned by it count from 1, while the panels' work numbers are strings that count from 0:
// row 2 is work "1".
WorkEntry work(const char *name, const char *path)
{
    WorkEntry w;
    w.Name = QString::fromUtf8(name);
    w.Paths = {QString::fromUtf8(path), QStringLiteral("D:\\more")};
    w.Template = QStringLiteral("*.txt");
    return w;
}

QStringList namesOnDisk(const QString &folder)
{
    WorkList works;
    Works::Works_read(folder, works);
    QStringList out;
    for (const WorkEntry &w : works)
        out << w.Name;
    return out;
}

class WorksEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("prj")));
        // The list must be on disk before load() is called. The order is unsorted and holds "Б"
        // and "б", which the sort has to treat as equal.
        Works::WorksAppend(folder, {work("в", "C:\\v"), work("Б", "C:\\b"), work("а", "C:\\a"), work("б", "C:\\b2")});
        ASSERT_TRUE(editor.load());
    }
    QString folder;
    // Built before SetUp runs, when folder is still empty, so the path is put together from home()
    // here.
    WorksEditor editor{WinPath::fromNative(TestEnv::home() + QStringLiteral("/prj"))};
};

TEST_F(WorksEditorTest, RowsShowTheWorksAndRenamingDropsCommas)
{
    EXPECT_EQ(editor.columns(1), (QStringList{"в", "C:\\v , D:\\more", "*.txt", "0", "False", "False", "False"}));
    EXPECT_EQ(editor.pathRows(1), (QStringList{"C:\\v\\*.txt", "D:\\more\\*.txt"}));
    // The rows build on each other: a refused name leaves what the first row stored. " , , " is
    // refused because nothing but blanks remains once its commas are dropped.
    struct Case {
        const char *typed;
        bool taken;
        const char *stored;
    } cases[] = {{"Сметы, старые", true, "Сметы старые"}, {" , , ", false, "Сметы старые"}, {"", false, "Сметы старые"},
                 {"  Б  ", true, "Б"}};
    for (const Case &c : cases) {
        EXPECT_EQ(editor.rename(2, QString::fromUtf8(c.typed)), c.taken) << c.typed;
        EXPECT_EQ(namesOnDisk(folder).value(1), QString::fromUtf8(c.stored)) << c.typed;
    }
    EXPECT_FALSE(editor.rename(9, QStringLiteral("x")));
}

TEST_F(WorksEditorTest, MovesAndTheSortCarryTheShownWorksAlong)
{
    QString wn = QStringLiteral("1"), wn4 = QStringLiteral("0");  // panel 1 shows "Б", panel 4 "в"
    EXPECT_EQ(editor.moveUp(2, wn, wn4), 1);
    EXPECT_EQ(namesOnDisk(folder), (QStringList{"Б", "в", "а", "б"}));
    EXPECT_EQ(wn, QStringLiteral("0"));
    EXPECT_EQ(wn4, QStringLiteral("1"));
    EXPECT_EQ(editor.moveUp(1, wn, wn4), 1);  // the top stays
    EXPECT_EQ(editor.moveDown(4, wn, wn4), 4);  // the bottom stays
    // "в" goes from row 2 to row 3, so panel 4's number follows from "1" to "2".
    EXPECT_EQ(editor.moveDown(2, wn, wn4), 3);
    EXPECT_EQ(namesOnDisk(folder), (QStringList{"Б", "а", "в", "б"}));
    EXPECT_EQ(wn4, QStringLiteral("2"));
    QString none = QStringLiteral("-1");
    editor.sortByName(wn, none);
    // Case ignored, equal names ("Б", "б") keep their order.
    EXPECT_EQ(namesOnDisk(folder), (QStringList{"а", "Б", "б", "в"}));
    // "Б" was at 0 and lands behind "а", so panel 1's number becomes "1"; "-1" points at no work
    // and is left alone.
    EXPECT_EQ(wn, QStringLiteral("1"));
    EXPECT_EQ(none, QStringLiteral("-1"));
}

TEST_F(WorksEditorTest, DeletingSelectsTheFollowerOrThePreviousAndTheLastDeletesTheFile)
{
    // next receives the row to select. Removing row 2 of four leaves 2, the follower; removing row
    // 3 of three gives 2, the previous one. The return value is true only when the list has become
    // empty, and next is then 0.
    int next = 0;
    EXPECT_FALSE(editor.remove(2, next));
    EXPECT_EQ(next, 2);
    EXPECT_EQ(namesOnDisk(folder), (QStringList{"в", "а", "б"}));
    EXPECT_FALSE(editor.remove(3, next));
    EXPECT_EQ(next, 2);
    EXPECT_FALSE(editor.remove(1, next));
    EXPECT_EQ(next, 1);
    EXPECT_EQ(editor.columns(1).value(0), QStringLiteral("а"));
    EXPECT_TRUE(editor.remove(1, next));
    EXPECT_EQ(next, 0);
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(Works::fileOf(folder))));
    EXPECT_FALSE(editor.load());
}

} // namespace
