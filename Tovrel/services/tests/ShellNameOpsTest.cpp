// Name clashes, free names, new folders and deletion under display names.

#include "NewNameTable/DlgFO.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Tovrel/services/ShellNames.h"
#include "NewNameTable/NewNameTable.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace ShellNames;

namespace {

// Exercises folder creation, clash handling, name search and deletion where a display name may
// differ from the name on disk. The tests work in one folder, whose Newname.dat pairs the two
// names; they prepare files, folders or records there, call the shell function, then compare the
// disk, the table and the boxes shown. Answers to boxes are queued before the call that will show
// them. The folder is held as a Windows path for the shell functions, while exists() looks at the
// same place by its native path.
class ShellNameOpsTest : public testing::Test {
protected:
    void SetUp() override { m_dir = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("d"))); }
    bool exists(const QString &name) const { return QFileInfo::exists(TestEnv::home() + QStringLiteral("/d/") + name); }
    // Reads the file anew at each call, so the checks see what was really saved and not a table
    // held in memory. The 0 becomes the path index of the records read.
    NameTable table() const
    {
        NameTable t;
        nnReadTable(m_dir + QStringLiteral("\\Newname.dat"), t, 0);
        return t;
    }
    QString m_dir;
};

TEST_F(ShellNameOpsTest, NewFolderUnderADisplayNameWindowsDoesNotAllow)
{
    // A variable and not a literal, because nnCreateFolder can write another display name back
    // into it when the user renames.
    QString display = QStringLiteral("a:b?");
    QString disk;
    ASSERT_TRUE(nnCreateFolder(m_dir, display, disk));
    EXPECT_TRUE(exists(disk));
    const NameTable t = table();
    ASSERT_EQ(t.size(), 1);
    // A folder's record has empty extensions and icon type 1; the 0 is the path index given by
    // table().
    EXPECT_EQ(t[0], (NameRecord{disk, QString(), QStringLiteral("a:b?"), QString(), 1, 0, false}));

    QString plain = QStringLiteral("Docs");
    ASSERT_TRUE(nnCreateFolder(m_dir, plain, disk));
    EXPECT_EQ(disk, QStringLiteral("Docs"));
    // "Docs" is allowed on disk as it stands, so no record is added and the count stays at 1.
    EXPECT_EQ(table().size(), 1);

    QString stars = QStringLiteral("**");
    EXPECT_FALSE(nnCreateFolder(m_dir, stars, disk));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

// The folder is made but its display name no longer fits into the folder's table: the user is
// told, and the new folder is handed back under its name on disk.
TEST_F(ShellNameOpsTest, ANewFolderWhoseRecordTheFullDiskRefusesIsReportedAndKept)
{
    const QString native = TestEnv::makeDir(QStringLiteral("full"));
    SmallDisk disk(native, 64);
    if (!disk.available())
        GTEST_SKIP() << "no small file system here";
    NewNames first;
    first.WinName = QStringLiteral("a");
    first.NewName = QStringLiteral("b");
    first.IconType = 1;
    // Pads the name so that the 8 header bytes and the record make 4090 bytes, six short of 4096.
    // With a record of n bytes that takes 4090 - (8 + n) letters, which works because an x adds
    // one byte.
    first.WinName += QString(4090 - int(8 + NewNameTable::encodeRecord(first).size()), u'x');
    // The length 8 is given because the header contains zero bytes; without it the array would end
    // after "WELK".
    const QByteArray before = QByteArray("WELK\0\0\0\0", 8) + NewNameTable::encodeRecord(first);
    TestEnv::writeFile(QStringLiteral("full/Newname.dat"), before);
    // The disk is filled after the table is written, as the table itself would find no room
    // otherwise.
    ASSERT_TRUE(disk.fill());
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral(" в пп nnCreateFolder "));
    QString display = QStringLiteral("a:b?");
    QString onDisk;
    bool made = false;
    EXPECT_NO_THROW(made = nnCreateFolder(WinPath::fromNative(native), display, onDisk));
    EXPECT_TRUE(made);
    // The colon became a blank and the question mark an ampersand.
    EXPECT_EQ(onDisk, QStringLiteral("a b&"));
    EXPECT_TRUE(QFileInfo(native + QStringLiteral("/a b&")).isDir());
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(TestEnv::readFile(native + QStringLiteral("/Newname.dat")), before);
}

TEST_F(ShellNameOpsTest, ATakenNameIsSettledWithTheUser)
{
    TestEnv::makeDir(QStringLiteral("d/Docs"));
    QString display = QStringLiteral("Docs");
    QString disk;
    // Duplicating keeps the display name "Docs" and puts an underscore before the name on disk, so
    // a record is needed to join the two.
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(3));  // Дублировать имя
    ASSERT_TRUE(nnCreateFolder(m_dir, display, disk));
    EXPECT_EQ(disk, QStringLiteral("_Docs"));
    const DlgFO::Setup shown = DlgFO::fromArguments(TestEnv::boxes().shown().at(0).arguments);
    EXPECT_TRUE(shown.label.startsWith(QStringLiteral("Папка\nDocs\n")));
    EXPECT_FALSE(shown.enabled[0]);
    EXPECT_EQ(shown.cmdDefault, 2);
    EXPECT_EQ(table().last().WinName, QStringLiteral("_Docs"));
    EXPECT_EQ(table().last().NewName, QStringLiteral("Docs"));

    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(4));  // Отменить
    EXPECT_FALSE(nnCreateFolder(m_dir, display, disk));
    // Renaming leads to a second box, the input for the new name, so two answers are queued for
    // one call.
    TestEnv::boxes().answerDialog(DlgFO::kName, DlgFO::answer(2));  // Переименовать
    TestEnv::boxes().answerInput(QStringLiteral("Письма"), QStringLiteral("Введите имя папки"));
    ASSERT_TRUE(nnCreateFolder(m_dir, display, disk));
    EXPECT_EQ(display, QStringLiteral("Письма"));
    EXPECT_TRUE(exists(QStringLiteral("Письма")));
}

// A file bearing the name does not take it for a folder: no question, and the folder that
// cannot be made under that name is reported.
TEST_F(ShellNameOpsTest, AFileOfTheNameLeavesItFreeAndTheFolderCannotBeMade)
{
    TestEnv::writeFile(QStringLiteral("d/Отчёт"), "file");
    QString display = QStringLiteral("Отчёт");
    QString disk;
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка №75 в пп nnCreateFolder "));
    EXPECT_FALSE(nnCreateFolder(m_dir, display, disk));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    // The mask keeps the icon bits of the message box style and drops the button bits.
    EXPECT_EQ(TestEnv::boxes().shown()[0].style & 0x70, int(Boxes::vbCritical));
    EXPECT_TRUE(QFileInfo(TestEnv::home() + QStringLiteral("/d/Отчёт")).isFile());
    EXPECT_TRUE(table().isEmpty());
}

TEST_F(ShellNameOpsTest, FreeNamesAndTakenNames)
{
    TestEnv::writeFile(QStringLiteral("d/a"), "1");
    TestEnv::makeDir(QStringLiteral("d/_a"));
    QString n, e;
    nnGenerateFSOName(m_dir, QStringLiteral("a"), QString(), n, e);
    // Files and folders both block a name: "a" is a file and "_a" a folder, so a second underscore
    // is added.
    EXPECT_EQ(n, QStringLiteral("__a"));

    TestEnv::writeFile(QStringLiteral("d/x.txt"), "1");
    qint32 index = 0;
    EXPECT_TRUE(nnNameTaken(m_dir, QStringLiteral("x"), QStringLiteral("txt"), n, e, index, false));
    EXPECT_EQ(n, QStringLiteral("x"));
    TestEnv::makeDir(QStringLiteral("d/y.txt"));
    // A folder is no clash for a file, hence false, but it still occupies the name on disk, so the
    // free name "_y" is returned.
    EXPECT_FALSE(nnNameTaken(m_dir, QStringLiteral("y"), QStringLiteral("txt"), n, e, index, false));
    EXPECT_EQ(n, QStringLiteral("_y"));
    nnAppendRecord(m_dir, QStringLiteral("z1"), QStringLiteral("txt"), QStringLiteral("z"), QStringLiteral("txt"), 0);
    // No z1.txt exists on disk; the record alone makes the display name taken. n receives the disk
    // name and index the record's position, counted from 1.
    EXPECT_TRUE(nnNameTaken(m_dir, QStringLiteral("z"), QStringLiteral("txt"), n, e, index, false));
    EXPECT_EQ(n, QStringLiteral("z1"));
    EXPECT_EQ(index, 1);
    // The search goes on after the position in index, so the record just found is not found again.
    EXPECT_FALSE(nnNameTaken(m_dir, QStringLiteral("z"), QStringLiteral("txt"), n, e, index, false));

    index = 0;
    TestEnv::writeFile(QStringLiteral("d/Docs"), "1");
    EXPECT_FALSE(nnFolderNameTaken(m_dir, QStringLiteral("Docs"), n, index, false));
    EXPECT_EQ(n, QStringLiteral("_Docs"));

    NameTable t;
    nnAddItemTo(t, QStringLiteral("Report1"), QString(), QStringLiteral("Report"), QString(), 0, 0);
    nnAddItemTo(t, QStringLiteral("Report2"), QString(), QStringLiteral("Report"), QString(), 0, 0);
    // Here the display name comes first and the disk name second, the reverse of nnAddItemTo. The
    // disk name is matched without regard to case, and 0 means no such pair.
    EXPECT_EQ(nnFindPairIn(t, QStringLiteral("Report"), QString(), QStringLiteral("report2"), QString(), 0, 0), 2);
    EXPECT_EQ(nnFindPairIn(t, QStringLiteral("Report"), QString(), QStringLiteral("Report3"), QString(), 0, 0), 0);
}

TEST_F(ShellNameOpsTest, DeletingByRecordDropsTheRecordFromTheFile)
{
    TestEnv::writeFile(QStringLiteral("d/r1.txt"), "1");
    nnAppendRecord(m_dir, QStringLiteral("r1"), QStringLiteral("txt"), QStringLiteral("Отчёт?"), QStringLiteral("txt"), 0);
    nnAppendRecord(m_dir, QStringLiteral("other"), QString(), QStringLiteral("Другое"), QString(), 1);
    NameTable t = table();
    // With empty names the position chooses the object: 1 stands for t[0], whose disk name is
    // r1.txt.
    EXPECT_TRUE(nnDeleteFSOI(m_dir, QString(), QString(), t, 1, FileOperation::FOF_NOCONFIRMATION));
    EXPECT_FALSE(exists(QStringLiteral("r1.txt")));
    EXPECT_TRUE(t[0].Skipped);
    // "other" has no object on disk either, yet its record stays: a deletion drops the record of
    // what it deleted and does not purge the rest.
    ASSERT_EQ(table().size(), 1);
    EXPECT_EQ(table()[0].NewName, QStringLiteral("Другое"));
    EXPECT_FALSE(nnDeleteFSOI(m_dir, QStringLiteral("gone"), QString(), t, 0, FileOperation::FOF_NOCONFIRMATION));
}

// The object is deleted but the folder's table cannot be written (here a folder stands where
// it belongs): the user is told, and the deletion still counts as done.
TEST_F(ShellNameOpsTest, ADeletionWhoseTableCannotBeWrittenIsReportedAndCounted)
{
    TestEnv::writeFile(QStringLiteral("d/r1.txt"), "1");
    NameTable t;
    nnAddItemTo(t, QStringLiteral("r1"), QStringLiteral("txt"), QStringLiteral("Отчёт?"), QStringLiteral("txt"), 0, 0);
    // The second record leaves something to save once the first is dropped; a table with no
    // records left would have its file removed instead of written.
    nnAddItemTo(t, QStringLiteral("r2"), QStringLiteral("txt"), QStringLiteral("Отчёт*"), QStringLiteral("txt"), 0, 0);
    // The inner folder keeps Newname.dat from being an empty folder that a simple removal could
    // clear away.
    TestEnv::makeDir(QStringLiteral("d/Newname.dat/inside"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral(" в пп nnDeleteFSOI "));
    bool done = false;
    EXPECT_NO_THROW(done = nnDeleteFSOI(m_dir, QString(), QString(), t, 1, FileOperation::FOF_NOCONFIRMATION));
    EXPECT_TRUE(done);
    EXPECT_FALSE(exists(QStringLiteral("r1.txt")));
    EXPECT_TRUE(t[0].Skipped);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

} // namespace
