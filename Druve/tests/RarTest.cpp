// The RAR directory: archives written by the test generator, checked by the free RAR
// listers, then read by the table.

#include "ArchiveFixtures.h"
#include "RarWriter.h"

#include "tests/support/TestEnv.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace Fixtures;

namespace {

// Returns the native path of the file written; the tests pass it through win before handing it to
// ReadList.
QString writeRar(const QString &name, const QByteArray &bytes)
{
    return TestEnv::writeFile(name, bytes);
}

struct ReadOut {
    bool ok = false;
    QStringList paths;
};

} // namespace

TEST(RarDirectory, GeneratedArchivesAreValidForTheFreeListers)
{
    RarWriter w;
    w.addFolder("docs");
    RarWriter::Member m;
    m.name = "docs\\a.txt";
    m.data = "hello";
    w.add(m);
    w.addComment("a comment between two files");
    // A member behind the comment block: it is listed only if the reader steps over the comment's
    // header and its data, and the comment itself must give no entry.
    w.addFile("readme.txt", "r");
    const QString native = writeRar(QStringLiteral("gen.rar"), w.build());

    QByteArray listing;
    ASSERT_TRUE(run(QStringLiteral("bsdtar"), {QStringLiteral("-tf"), native}, TestEnv::home(), &listing));
    // bsdtar prints the stored backslash as a slash, so this list has docs/a.txt while the table
    // below keeps docs\a.txt.
    EXPECT_EQ(QString::fromUtf8(listing).split(u'\n', Qt::SkipEmptyParts),
              QStringList({"docs", "docs/a.txt", "readme.txt"}));
    ASSERT_TRUE(run(QStringLiteral("unrar-free"), {QStringLiteral("-t"), native}, TestEnv::home(), &listing));
    EXPECT_TRUE(listing.contains("docs/a.txt"));
    EXPECT_TRUE(listing.contains("readme.txt"));

    ArcFileTable table;
    ArcListModel list;
    preparePanel(list);
    table.setPreDefinedIconsCount(5);
    ASSERT_TRUE(table.ReadList(win(native), &list));
    EXPECT_EQ(table.aType(), Archive::rar);
    EXPECT_EQ(paths(table), QStringList({"docs", "docs\\a.txt", "readme.txt"}));
    // Entries count from 1 in the sorted order just checked: 1 is the folder, 2 is docs\a.txt.
    EXPECT_EQ(table.entry(1).IconKey, "CloseFold");
    EXPECT_EQ(table.entry(2).IconKey, "document");
    EXPECT_EQ(table.entry(2).SmallIconKey, "document");
    EXPECT_EQ(table.entry(2).Size, 5);
    // The default dosTime 0x5A8B6000, taken apart: the high half 0x5A8B holds year 45 after 1980,
    // month 4 and day 11; the low half 0x6000 holds hour 12, with minutes and seconds zero.
    EXPECT_EQ(table.entry(2).FileDate, vbDate(2025, 4, 11, 12, 0, 0));
}

TEST(RarDirectory, NamesInEveryStoredForm)
{
    RarWriter w;
    RarWriter::Member oem;
    oem.name = QByteArray("\x8F\xA0\xAF\xAA\xA0.txt");  // "Папка" in code page 866
    w.add(oem);
    RarWriter::Member uni;
    // The plain name that stands before the zero byte. It must not show up in the table, since the
    // encoded name behind the zero takes its place.
    uni.name = "????.txt";
    // Mixes all three cases of encodeUnicode: letters sharing the high byte 04, ASCII characters,
    // and U+2116, whose high byte is 21.
    uni.unicode = QString::fromUtf8("Отчёт №5.txt");
    w.add(uni);
    RarWriter::Member utf;
    utf.name = QString::fromUtf8("Юникод.txt").toUtf8();
    utf.utf8Name = true;
    w.add(utf);
    RarWriter::Member unixName;
    unixName.name = QString::fromUtf8("Линукс.txt").toUtf8();
    // These are UTF-8 bytes too, but without flag 0x200; apart from the bytes themselves, only the
    // host value tells this member from an OEM one.
    unixName.host = 3;
    unixName.attributes = 0100644;
    w.add(unixName);
    const QString native = writeRar(QStringLiteral("names.rar"), w.build());
    QByteArray listing;
    ASSERT_TRUE(run(QStringLiteral("bsdtar"), {QStringLiteral("-tf"), native}, TestEnv::home(), &listing));
    EXPECT_TRUE(QString::fromUtf8(listing).contains(QString::fromUtf8("Отчёт №5.txt")));

    ArcFileTable table;
    ArcListModel list;
    preparePanel(list);
    table.setPreDefinedIconsCount(5);
    ASSERT_TRUE(table.ReadList(win(native), &list));
    // The names are looked up one by one, so this test does not depend on how the table sorts
    // them.
    const QStringList got = paths(table);
    EXPECT_TRUE(got.contains(QString::fromUtf8("Папка.txt"))) << got.join(u'|').toStdString();
    EXPECT_TRUE(got.contains(QString::fromUtf8("Отчёт №5.txt"))) << got.join(u'|').toStdString();
    EXPECT_TRUE(got.contains(QString::fromUtf8("Юникод.txt")));
    EXPECT_TRUE(got.contains(QString::fromUtf8("Линукс.txt")));
}

TEST(RarDirectory, SixtyFourBitSizesAndSkippedBlocks)
{
    RarWriter w;
    // An authenticity block of the old kind ahead of the files does not end the directory.
    w.addRawBlock(0x76, QByteArray(8, 'v'), QByteArray(12, 's'));
    RarWriter::Member big;
    big.name = "big.bin";
    big.data = "b";
    // The high half of the unpacked size alone. The packed size stays 1, so a reader that moved on
    // by the unpacked size would miss the blocks behind this member.
    big.highUnpacked = 2;
    w.add(big);
    w.addComment("note");
    w.addFile("after.txt");
    const QString native = writeRar(QStringLiteral("big.rar"), w.build());

    ArcFileTable table;
    ArcListModel list;
    preparePanel(list);
    table.setPreDefinedIconsCount(5);
    ASSERT_TRUE(table.ReadList(win(native), &list));
    // The table sorts by name, so after.txt comes first although it is stored last. The size check
    // below relies on big.bin being entry 2.
    ASSERT_EQ(paths(table), QStringList({"after.txt", "big.bin"}));
    // High half 2 and low half 1 (one byte of data): 2 * 4294967296 + 1 = 8589934593.
    EXPECT_EQ(table.entry(2).Size, 2 * 4294967296LL + 1);
}

TEST(RarDirectory, AttributeTexts)
{
    // The text has four fixed columns, a, r, h and s, with a blank for an attribute not shown: 35
    // = 32 + 2 + 1 gives "arh ", 36 = 32 + 4 gives "a  s". Both 96 (64 + 32) and 32 | 8192 contain
    // bit 32 and still must give four blanks. With host 3 the value is an octal Unix mode, where
    // 0444, without a write bit, reads as "r" and 0644 does not.
    struct Case {
        quint32 attributes;
        quint8 host;
        const char *text;
    } cases[] = {
        {33, 0, "ar  "}, {35, 0, "arh "}, {96, 0, "    "}, {32, 0, "a   "}, {1, 0, " r  "},
        {16, 2, "    "},  {32 | 8192, 2, "    "}, {36, 2, "a  s"},
        {0100644, 3, "    "}, {0100444, 3, " r  "},
    };
    RarWriter w;
    int n = 0;
    for (const Case &c : cases) {
        RarWriter::Member m;
        // Members are named f0 to f9 after their place in cases, which lets the loop below find
        // each one again wherever the table puts it.
        m.name = QByteArray("f") + QByteArray::number(n++);
        m.attributes = c.attributes;
        m.host = c.host;
        w.add(m);
    }
    const QString native = writeRar(QStringLiteral("attr.rar"), w.build());
    ArcFileTable table;
    ArcListModel list;
    preparePanel(list);
    table.setPreDefinedIconsCount(5);
    ASSERT_TRUE(table.ReadList(win(native), &list));
    for (int i = 0; i < n; ++i) {
        const int k = indexOf(table, QStringLiteral("f%1").arg(i));
        // Valid entries start at 1; stopping here keeps a missing name from being used as an
        // index.
        ASSERT_GT(k, 0);
        EXPECT_EQ(table.entry(k).Attributes, QString::fromLatin1(cases[i].text)) << "attributes " << cases[i].attributes;
    }
}

TEST(RarDirectory, WrongMarkerEncryptedHeadersAndTruncation)
{
    // One table and one list serve all three reads, so each result must replace what the read
    // before it left behind.
    ArcFileTable table;
    ArcListModel list;
    preparePanel(list);
    table.setPreDefinedIconsCount(5);

    // A RAR 5 archive: its marker differs in the seventh byte.
    QByteArray rar5("Rar!\x1A\x07\x01\x00", 8);
    // The marker above is given with its length because it ends in a zero byte.
    rar5 += QByteArray(40, '\0');
    const QString five = writeRar(QStringLiteral("five.rar"), rar5);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Формат архива не соответствует расширению файла!"));
    EXPECT_FALSE(table.ReadList(win(five), &list));
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    // The prompt ends with the first seven bytes of the file, taken over one to one as Latin-1,
    // with 01 as the seventh.
    EXPECT_EQ(TestEnv::boxes().shown()[0].prompt,
              QStringLiteral("Формат архива не соответствует расширению файла! \r\n") + QString::fromLatin1("Rar!\x1A\x07\x01", 7));
    EXPECT_EQ(TestEnv::boxes().shown()[0].style, Boxes::vbOKOnly);
    EXPECT_EQ(table.aType(), Archive::rar);

    // Encrypted headers: the first block reads as no known type; an empty directory.
    QByteArray enc = RarWriter().build(0x80, false) + QByteArray::fromHex("9a3c11f0e07d88aa41b2c3d4e5f60718");
    // In the bytes after the archive header the third, 0x11, stands where a block type is read.
    // Unlike the wrong marker, this counts as a successful read with no entries and needs no
    // answer for a message box.
    EXPECT_TRUE(table.ReadList(win(writeRar(QStringLiteral("enc.rar"), enc)), &list));
    EXPECT_EQ(table.EntryCount(), 0);

    // Cut inside the second file header: the first member only, read successfully.
    RarWriter w;
    w.addFile("one.txt", "1111");
    w.addFile("two.txt", "2222");
    const QByteArray whole = w.build();
    // A name starts 32 bytes into its file header, so cutting 3 bytes ahead of it leaves 29: the
    // header ends within its attributes field. The data of one.txt is still whole.
    const QString cut = writeRar(QStringLiteral("cut.rar"), whole.left(whole.indexOf("two.txt") - 3));
    EXPECT_TRUE(table.ReadList(win(cut), &list));
    EXPECT_EQ(paths(table), QStringList({"one.txt"}));
}

TEST(RarDirectory, HeadersBeyondTwoGigabytes)
{
    // A member that claims 3 GiB of packed data, and the next header behind it (a sparse file).
    RarWriter first;
    RarWriter::Member m;
    m.name = "huge.bin";
    m.data.clear();
    first.add(m);
    // No end block, because the second archive's blocks are to follow.
    QByteArray head = first.build(0, false);
    const int h = 20;  // marker and archive header
    // Overwrites the packed size at offset 7 of the file header, low byte first, with 0xC0000000 =
    // 3221225472, which does not fit a signed 32-bit number. finish is not run again, so the
    // stored CRC is still that of the header before the change.
    head[h + 7] = 0;
    head[h + 8] = 0;
    head[h + 9] = 0;
    head[h + 10] = char(0xC0);
    RarWriter second;
    second.addFile("after.txt", "a");
    // Drops the marker (7 bytes) and archive header (13), so that the tail begins with the header
    // of after.txt and keeps the end block.
    const QByteArray tail = second.build().mid(20);
    const QString native = TestEnv::home() + QStringLiteral("/sparse.rar");
    QFile f(native);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(head);
    // head is 20 + 32 + 8 = 60 bytes long, so the next header lands at 60 + 3221225472 =
    // 3221225532, just where the claimed packed size leads. Seeking past the end leaves a gap that
    // is never written.
    ASSERT_TRUE(f.seek(head.size() + 0xC0000000LL));
    f.write(tail);
    // Closing flushes the tail to disk before the table opens the file by its path.
    f.close();

    ArcFileTable table;
    ArcListModel list;
    preparePanel(list);
    table.setPreDefinedIconsCount(5);
    ASSERT_TRUE(table.ReadList(win(native), &list));
    EXPECT_EQ(paths(table), QStringList({"after.txt", "huge.bin"}));
}
