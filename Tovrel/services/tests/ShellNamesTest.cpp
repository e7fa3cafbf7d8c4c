// The shell's display-name tables: the same Newname.dat bytes as Welk, appending, saving over
// a read-only file, purging vanished objects, the searches and the item kinds.

#include "NewNameTable/NewNameTable.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Tovrel/services/ShellNames.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace ShellNames;

namespace {

// Checks the shell's display-name tables against the bytes in Newname.dat and against the records
// read back from it. Records reach the file by nnAppendRecord or by nnSaveTable from a table in
// memory, where a Skipped record stays in place but is left out when saving. The searches report
// positions counted from 1, while t[0] is the first record. Several tests use a folder named "a"
// and rely on its table, so they need a test home that starts empty.
QString folder(const QString &relative)
{
    return WinPath::fromNative(TestEnv::makeDir(relative));
}

// Takes the Windows path that folder() returns and converts it back, since the test environment
// reads files by native path.
QByteArray tableBytes(const QString &winFolder)
{
    return TestEnv::readFile(WinPath::toNative(winFolder + QStringLiteral("\\Newname.dat")));
}

TEST(ShellNamesTest, AppendedAndSavedFilesHoldWelksBytes)
{
    const QString a = folder(QStringLiteral("a"));
    const QString b = folder(QStringLiteral("b"));
    nnAppendRecord(a, QStringLiteral("a b&"), QString(), QStringLiteral("a:b?"), QString(), 1);
    nnAppendRecord(a, QStringLiteral("Отчёт"), QStringLiteral("txt"), QStringLiteral("Отчёт*"), QStringLiteral("txt"), 0);

    NewNameTable welk;
    // AddPath returns the path's index, 1, and the AddItem and Save calls below have to use the
    // same one.
    ASSERT_EQ(welk.AddPath(b, true), 1);
    welk.AddItem(QStringLiteral("a b&"), QString(), QStringLiteral("a:b?"), QString(), 1, 1);
    welk.AddItem(QStringLiteral("Отчёт"), QStringLiteral("txt"), QStringLiteral("Отчёт*"), QStringLiteral("txt"), 0, 1);
    welk.Save(1);
    // Without this check two missing tables could compare as equal.
    ASSERT_FALSE(tableBytes(b).isEmpty());
    EXPECT_EQ(tableBytes(a), tableBytes(b));
    // The archive bit is left out of the comparison; beyond it the file must be hidden and nothing
    // else, neither read-only nor system.
    EXPECT_EQ(Files::GetAttr(a + QStringLiteral("\\Newname.dat")) & ~Files::vbArchive, Files::vbHidden);

    NameTable t;
    // The 3 is stored in the records as their path index. It does not reach the file: the table
    // saved under 3 below has the same bytes as the one made by appending, where no index is
    // given.
    nnReadTable(a + QStringLiteral("\\Newname.dat"), t, 3);
    ASSERT_EQ(t.size(), 2);
    EXPECT_EQ(t[1], (NameRecord{QStringLiteral("Отчёт"), QStringLiteral("txt"), QStringLiteral("Отчёт*"), QStringLiteral("txt"), 0, 3, false}));
    const QString c = folder(QStringLiteral("c"));
    nnSaveTable(t, 3, c);
    EXPECT_EQ(tableBytes(c), tableBytes(a));
}

TEST(ShellNamesTest, AppendTwiceKeepsBothAndTheLookupTakesTheLast)
{
    const QString a = folder(QStringLiteral("a"));
    nnAppendRecord(a, QStringLiteral("x"), QStringLiteral("txt"), QStringLiteral("первый"), QStringLiteral("txt"), 0);
    // The disk name differs from the first in case alone. Appending does not replace the earlier
    // record, so the lookup must ignore case and prefer the later one.
    nnAppendRecord(a, QStringLiteral("X"), QStringLiteral("TXT"), QStringLiteral("второй"), QStringLiteral("txt"), 0);
    QString n, e;
    // Starts at -1 so that the 0 expected below proves the lookup has set it.
    qint32 icon = -1;
    EXPECT_TRUE(nnLookupInFolder(a, QStringLiteral("x"), QStringLiteral("txt"), n, e, icon));
    EXPECT_EQ(n, QStringLiteral("второй"));
    EXPECT_EQ(icon, 0);
    EXPECT_FALSE(nnLookupInFolder(a, QStringLiteral("y"), QString(), n, e, icon));
}

// A record that no longer fits on the disk is refused as a whole: the caller hears of it and
// the file keeps its records, with no part of the new one after them.
TEST(ShellNamesTest, AnAppendTheFullDiskRefusesLeavesTheFileAsItWas)
{
    const QString native = TestEnv::makeDir(QStringLiteral("full"));
    SmallDisk disk(native, 64);
    if (!disk.available())
        GTEST_SKIP() << "no small file system here";
    // One record that ends the file a few bytes before its page is full.
    NewNames first;
    first.WinName = QStringLiteral("a");
    first.NewName = QStringLiteral("b");
    first.IconType = 1;
    const int length = int(8 + NewNameTable::encodeRecord(first).size());
    // The padding counts on one byte for an x, which the size check below confirms: 8 header
    // bytes, the record and the added letters come to 4090.
    first.WinName += QString(4090 - length, u'x');
    const QByteArray before = QByteArray("WELK\0\0\0\0", 8) + NewNameTable::encodeRecord(first);
    ASSERT_EQ(before.size(), 4090);
    TestEnv::writeFile(QStringLiteral("full/Newname.dat"), before);
    ASSERT_TRUE(disk.fill());
    const QString f = WinPath::fromNative(native);
    // The append itself throws; it is nnCreateFolder that turns such a failure into a message and
    // carries on.
    EXPECT_THROW(nnAppendRecord(f, QStringLiteral("новая папка"), QString(), QStringLiteral("Новая: папка"), QString(), 1),
                 Vb::VbError);
    EXPECT_EQ(tableBytes(f), before);
}

// A table whose end cannot be read keeps that end when its folder's records are saved: the
// records read come first, the new ones after them, the unread bytes last.
TEST(ShellNamesTest, ASaveKeepsTheBytesOfADamagedTableItCouldNotRead)
{
    const QString a = folder(QStringLiteral("damaged"));
    NewNames first;
    first.WinName = QStringLiteral("old");
    first.NewName = QStringLiteral("Старая: папка");
    first.IconType = 1;
    // The count 11 keeps the zero bytes in the array: one byte, seven zeros and the three letters.
    const QByteArray unread("\x50\0\0\0\0\0\0\0cut", 11);  // a record longer than the file
    TestEnv::writeFile(QStringLiteral("damaged/Newname.dat"),
                       QByteArray("WELK\0\0\0\0", 8) + NewNameTable::encodeRecord(first) + unread);
    NameTable t;
    nnReadTable(a + QStringLiteral("\\Newname.dat"), t, 0);
    // The intact record is read although the bytes after it cannot be, and reading raises no
    // error.
    ASSERT_EQ(t.size(), 1);
    // The path index must be the 0 used for reading and saving, so that both records belong to the
    // same folder.
    nnAddItemTo(t, QStringLiteral("new"), QString(), QStringLiteral("Новая: папка"), QString(), 1, 0);
    nnSaveTable(t, 0, a);
    EXPECT_TRUE(tableBytes(a).endsWith(unread));
    NameTable reread;
    nnReadTable(a + QStringLiteral("\\Newname.dat"), reread, 0);
    ASSERT_EQ(reread.size(), 2);
    EXPECT_EQ(reread[0].NewName, QStringLiteral("Старая: папка"));
    EXPECT_EQ(reread[1].NewName, QStringLiteral("Новая: папка"));
}

// A table entry without a folder (the view window's top level) names no place: its records are
// not tested, and no table is written or removed for it, not in the working folder either.
TEST(ShellNamesTest, APurgeLeavesTheRecordsOfAnEntryWithoutAFolderAlone)
{
    const QString work = TestEnv::makeDir(QStringLiteral("cwd"));
    const QByteArray kept = QByteArray("WELK\0\0\0\0", 8);
    TestEnv::writeFile(QStringLiteral("cwd/Newname.dat"), kept);
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(work));
    NameTable t;
    nnAddItemTo(t, QStringLiteral("far"), QString(), QStringLiteral("Далёкая: папка"), QString(), 1, 0);
    // A record's path index chooses its folder from this list; index 0 meets the empty entry here.
    nnPurgeMissing(t, {QString()});
    // The working folder belongs to the whole process, so it is put back before the checks.
    QDir::setCurrent(before);
    // No "far" exists in the working folder, so a test made there by mistake would have marked the
    // record.
    EXPECT_FALSE(t[0].Skipped);
    EXPECT_EQ(TestEnv::readFile(work + QStringLiteral("/Newname.dat")), kept);
}

TEST(ShellNamesTest, AForeignFileIsNeitherReadNorAppendedTo)
{
    // Twelve bytes are more than the 8-byte header, so the file is refused for its content and not
    // for being too short.
    TestEnv::writeFile(QStringLiteral("f/Newname.dat"), "JUNKJUNKJUNK");
    const QString f = WinPath::fromNative(TestEnv::home() + QStringLiteral("/f"));
    NameTable t;
    nnReadTable(f + QStringLiteral("\\Newname.dat"), t, 0);
    EXPECT_TRUE(t.isEmpty());
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Неправильный формат таблицы новых имён"));
    // The refusal reaches the user as a message and is not thrown, unlike a write that fails on a
    // full disk.
    nnAppendRecord(f, QStringLiteral("a"), QString(), QStringLiteral("b"), QString(), 1);
    EXPECT_EQ(tableBytes(f), QByteArray("JUNKJUNKJUNK"));
}

TEST(ShellNamesTest, SaveReplacesAReadOnlyFileAndPurgeDropsVanishedObjects)
{
    const QString a = folder(QStringLiteral("a"));
    TestEnv::makeDir(QStringLiteral("a/kept"));
    nnAppendRecord(a, QStringLiteral("kept"), QString(), QStringLiteral("Оставлен"), QString(), 1);
    nnAppendRecord(a, QStringLiteral("gone"), QString(), QStringLiteral("Удалён"), QString(), 1);
    // The purge below has to replace the table in spite of these attributes.
    Files::SetAttr(a + QStringLiteral("\\Newname.dat"), Files::vbReadOnly | Files::vbSystem);
    NameTable t;
    nnReadTable(a + QStringLiteral("\\Newname.dat"), t, 0);
    // Marks the vanished record in memory and also rewrites the file, which is why no save is
    // called before rereading.
    nnPurgeMissing(t, {a});
    EXPECT_FALSE(t[0].Skipped);
    EXPECT_TRUE(t[1].Skipped);
    NameTable reread;
    nnReadTable(a + QStringLiteral("\\Newname.dat"), reread, 0);
    ASSERT_EQ(reread.size(), 1);
    EXPECT_EQ(reread[0].NewName, QStringLiteral("Оставлен"));
    EXPECT_EQ(Files::GetAttr(a + QStringLiteral("\\Newname.dat")) & ~Files::vbArchive, Files::vbHidden);
    // The last record gone: no file remains.
    t[0].Skipped = true;
    nnSaveTable(t, 0, a);
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(a + QStringLiteral("\\Newname.dat"))));
}

TEST(ShellNamesTest, SearchesAndKinds)
{
    NameTable t;
    nnAddItemTo(t, QStringLiteral("abc"), QString(), QStringLiteral("ABC"), QString(), 1, 0);
    nnAddItemTo(t, QStringLiteral("r"), QStringLiteral("txt"), QStringLiteral("Report"), QStringLiteral("txt"), 0, 2);
    nnAddItemTo(t, QStringLiteral("r"), QStringLiteral("doc"), QStringLiteral("Report"), QStringLiteral("doc"), 0, 2);
    QString n, e, w, x;
    qint32 i = 0;
    // For icon type 1 the extension does not count, and the disk name "ABC" finds "abc" whatever
    // its case.
    EXPECT_TRUE(nnFindNewNameIn(t, QStringLiteral("ABC"), QStringLiteral("ignored"), 0, 1, n, e, i));
    EXPECT_EQ(i, 1);
    i = 0;
    // The search by display name does heed case: "abc" does not find "ABC", and i keeps its
    // starting value.
    EXPECT_FALSE(nnFindWinNameIn(t, w, x, 0, 1, QStringLiteral("abc"), QString(), i));
    EXPECT_EQ(i, 0);
    i = 0;
    // A path index of -1 matches records of other folders too, here those with index 2. Both have
    // the name "Report", so the extension decides and the third record is found.
    EXPECT_TRUE(nnFindWinNameIn(t, w, x, -1, 0, QStringLiteral("Report"), QStringLiteral("doc"), i));
    EXPECT_EQ(i, 3);
    EXPECT_EQ(x, QStringLiteral("doc"));
    // Starting from 2 skips r.txt, which is itself the second record; nothing after it fits, and i
    // is left at 2.
    i = 2;
    EXPECT_FALSE(nnFindNewNameIn(t, QStringLiteral("r"), QStringLiteral("txt"), -1, 0, n, e, i));
    EXPECT_EQ(i, 2);

    struct Row { const char *key; qint32 type; bool fits; };
    // Key and type are judged together: FTP_CloseFold fits type 2 but not 0, and txt fits 0 but
    // not 1.
    for (const Row &r : {Row{"DirUp", 1, false}, Row{"CloseFold", 1, true}, Row{"Prj", 0, false}, Row{"Work", 4, true},
                         Row{"FTP_CloseFold", 2, true}, Row{"FTP_CloseFold", 0, false}, Row{"txt", 0, true},
                         Row{"url", 2, true}, Row{"txt", 1, false}, Row{"Package", 0, false}})
        EXPECT_EQ(nnIconTypeMatches(QString::fromLatin1(r.key), r.type), r.fits) << r.key << r.type;
}

TEST(ShellNamesTest, SetNamesRevivesASkippedRecord)
{
    // A reference to a table that outlives the test, so it is cleared both here and at the end.
    NameTable &t = panelTable(2);
    t.clear();
    nnAddItemTo(t, QStringLiteral("d"), QString(), QStringLiteral("Старое"), QString(), 1, 0);
    t[0].Skipped = true;
    // "D" finds the skipped "d" without regard to case. The record is reused, so the count stays 1
    // and no second record for the same folder appears.
    EXPECT_EQ(nnSetNames(2, 0, QStringLiteral("D"), QString(), QStringLiteral("Новое"), QString(), 1), 1);
    EXPECT_EQ(nnCount(2), 1);
    EXPECT_FALSE(t[0].Skipped);
    EXPECT_EQ(t[0].NewName, QStringLiteral("Новое"));
    EXPECT_EQ(nnSetNames(7, 0, QStringLiteral("D"), QString(), QStringLiteral("x"), QString(), 1), 0);
    t.clear();
}

TEST(ShellNamesTest, FolderDisplayNameComesFromTheParentsTable)
{
    const QString parent = folder(QStringLiteral("p"));
    folder(QStringLiteral("p/a b&"));
    folder(QStringLiteral("p/plain"));
    nnAppendRecord(parent, QStringLiteral("a b&"), QString(), QStringLiteral("a:b?"), QString(), 1);
    // The name is looked up in the Newname.dat of the folder above. A folder with no record there
    // goes by its disk name, and one that does not exist gives an empty string.
    EXPECT_EQ(nnFolderDisplayName(parent + QStringLiteral("\\a b&")), QStringLiteral("a:b?"));
    EXPECT_EQ(nnFolderDisplayName(parent + QStringLiteral("\\plain")), QStringLiteral("plain"));
    EXPECT_EQ(nnFolderDisplayName(parent + QStringLiteral("\\missing")), QString());
}

} // namespace
