// The ZIP directory, read from archives that Info-ZIP zip and 7z make.

#include "ArchiveFixtures.h"

#include "tests/support/TestEnv.h"

#include "Druve/ArcInput.h"
#include "Druve/ArcNames.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace Fixtures;

namespace {

// Four files in three folders, so an archive that also stores its folders has seven entries. The
// sizes differ (5, 2500, 1 and 1000 bytes), which lets a test tell which member a size came from.
const QMap<QString, QByteArray> kFiles = {
    {"docs/a.txt", "hello"},
    {"docs/img/b.png", QByteArray(2500, '\0')},
    {QString::fromUtf8("Папка/файл.txt"), "x"},
    {"readme.txt", QByteArray(1000, 'r')},
};

// Makes an archive of kFiles with zip (arguments before the archive name) in its own folder.
QString makeZip(const QString &name, const QStringList &options = {QStringLiteral("-r")})
{
    // zip runs inside a source folder named after the archive, so the stored names are relative
    // ("docs/a.txt") and archives of one test do not share files. Options given by a caller
    // replace "-r", which is what brings in the folders and their contents.
    const QString src = tree(name + QStringLiteral("-src"), kFiles);
    const QString archive = TestEnv::home() + u'/' + name;
    run(QStringLiteral("zip"), QStringList(options) << archive << QStringLiteral("docs")
                                   << QString::fromUtf8("Папка") << QStringLiteral("readme.txt"),
        src);
    return archive;
}

// Offsets of every central directory header.
QList<int> centralHeaders(const QByteArray &zip)
{
    // Searches for the signature instead of following the end record, so it also works out offsets
    // in file order without parsing. The contents used here (repeated bytes and short texts) never
    // hold the signature themselves.
    QList<int> out;
    for (int i = zip.indexOf("PK\x01\x02"); i >= 0; i = zip.indexOf("PK\x01\x02", i + 4))
        out << i;
    return out;
}

// Overwrites two bytes in place, low byte first. The length of the archive does not change, so
// every offset recorded in it stays right.
void put16(QByteArray &b, int at, quint32 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

void put32(QByteArray &b, int at, quint32 v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

// A table with its list, prepared in the constructor before anything is read. read takes a native
// path and converts it with win. One Reader may read several archives in turn, and the tests
// expect each read to replace the entries of the last.
struct Reader {
    ArcFileTable table;
    ArcListModel list;
    Reader() { preparePanel(list); table.setPreDefinedIconsCount(5); }
    bool read(const QString &native) { return table.ReadList(win(native), &list); }
};

} // namespace

TEST(ZipDirectory, CentralDirectoryOfAnOrdinaryArchive)
{
    const QString archive = makeZip(QStringLiteral("plain.zip"));
    Reader r;
    ASSERT_TRUE(r.read(archive));
    EXPECT_EQ(r.table.aType(), Archive::zip);
    // Sorted by name with the Cyrillic names last; folders appear without the closing slash that
    // ZIP stores.
    EXPECT_EQ(paths(r.table), QStringList({"docs", "docs/a.txt", "docs/img", "docs/img/b.png", "readme.txt",
                                           QString::fromUtf8("Папка"), QString::fromUtf8("Папка/файл.txt")}));
    const ArcEntry &folder = r.table.entry(1);
    EXPECT_EQ(folder.IconKey, "CloseFold");
    EXPECT_EQ(folder.Attributes, "    ");
    const ArcEntry &png = r.table.entry(indexOf(r.table, "docs/img/b.png"));
    EXPECT_EQ(png.Size, 2500);
    EXPECT_EQ(png.IconKey, "document");
    // Counted from 1: "docs/img/" takes nine characters, so the name proper starts at the tenth.
    EXPECT_EQ(png.NameStart, 10);
    // The source files are made during the run, so only a lower bound can be checked.
    EXPECT_GT(png.FileDate, vbDate(2020, 1, 1));
}

TEST(ZipDirectory, StreamedArchivesWithDataDescriptors)
{
    const QString src = tree(QStringLiteral("stream-src"), kFiles);
    QByteArray streamed;
    {
        QProcess p;
        p.setWorkingDirectory(src);
        // Only files are named and "-r" is absent, so the entries docs and docs/img expected below
        // have to be derived from the members' paths. Writing to a pipe, zip cannot go back to
        // fill in sizes and puts them behind the data.
        p.start(QStringLiteral("zip"), {QStringLiteral("-"), QStringLiteral("docs/a.txt"), QStringLiteral("docs/img/b.png"),
                                        QStringLiteral("readme.txt")});
        ASSERT_TRUE(p.waitForFinished(60000));
        streamed = p.readAllStandardOutput();
    }
    ASSERT_TRUE(streamed.startsWith("PK\x03\x04"));
    // The general purpose flags are at offset 6 of the local header; bit 3 announces a data
    // descriptor. Without it the test would not reach the case it is about.
    ASSERT_TRUE(quint8(streamed.at(6)) & 0x08) << "zip - writes data descriptors";
    const QString archive = TestEnv::writeFile(QStringLiteral("stream.zip"), streamed);
    Reader r;
    ASSERT_TRUE(r.read(archive));
    EXPECT_EQ(paths(r.table), QStringList({"docs", "docs/a.txt", "docs/img", "docs/img/b.png", "readme.txt"}));
    EXPECT_EQ(r.table.entry(indexOf(r.table, "readme.txt")).Size, 1000);

    // Without its central directory the local headers still give every member and its size.
    const QString cut = TestEnv::writeFile(QStringLiteral("stream-cut.zip"), streamed.left(centralHeaders(streamed).first()));
    Reader c;
    ASSERT_TRUE(c.read(cut));
    EXPECT_EQ(paths(c.table), QStringList({"docs", "docs/a.txt", "docs/img", "docs/img/b.png", "readme.txt"}));
    // With the central directory gone, this size has to come from the descriptor behind the packed
    // data.
    EXPECT_EQ(c.table.entry(indexOf(c.table, "docs/img/b.png")).Size, 2500);
    // Local headers carry no external attributes, so the text is empty, not the four blanks that a
    // central header without attributes gives.
    EXPECT_EQ(c.table.entry(indexOf(c.table, "docs/a.txt")).Attributes, "");
}

TEST(ZipDirectory, LastCentralHeaderCutInsideItsExtraField)
{
    const QString archive = makeZip(QStringLiteral("cut-extra.zip"));
    const QByteArray bytes = readAll(archive);
    const QList<int> c = centralHeaders(bytes);
    // Four files and the folders docs, docs/img and Папка.
    ASSERT_EQ(c.size(), 7);
    const uchar *last = reinterpret_cast<const uchar *>(bytes.constData()) + c.last();
    // Offsets 28 and 30 of a central header hold the lengths of the name and the extra field. The
    // name starts after 46 fixed bytes and the extra field follows it.
    const int n = int(le16(last + 28)), e = int(le16(last + 30));
    // More than 4 bytes makes the cuts below distinct and keeps each inside the field.
    ASSERT_GT(e, 4) << "zip writes extra fields";
    // The name is whole, the extra field is cut.
    Reader r;
    // Keeps nothing of the extra field, then less than the 4 bytes of one record's id and length,
    // then all but the last byte. Each cut also removes the end record, so the members must be
    // found without it.
    for (int keep : {0, 3, e - 1}) {
        ASSERT_TRUE(r.read(TestEnv::writeFile(QStringLiteral("cut.zip"), bytes.left(c.last() + 46 + n + keep)))) << keep;
        EXPECT_EQ(paths(r.table), QStringList({"docs", "docs/a.txt", "docs/img", "docs/img/b.png", "readme.txt",
                                               QString::fromUtf8("Папка"), QString::fromUtf8("Папка/файл.txt")}))
            << keep << ": " << paths(r.table).join(u'|').toStdString();
    }
    // A name cut short gives no entry.
    ASSERT_TRUE(r.read(TestEnv::writeFile(QStringLiteral("cut.zip"), bytes.left(c.last() + 46 + n - 1))));
    // The six whole headers still count, and the read as such succeeds.
    EXPECT_EQ(r.table.EntryCount(), 6);
}

TEST(ZipDirectory, NamesMarkedAsUtf8)
{
    const QString src = tree(QStringLiteral("7z-src"), kFiles);
    const QString archive = TestEnv::home() + QStringLiteral("/seven.zip");
    ASSERT_TRUE(run(QStringLiteral("7z"), {QStringLiteral("a"), QStringLiteral("-tzip"), archive, QString::fromUtf8("Папка")}, src));
    const QByteArray bytes = readAll(archive);
    // Bit 11 (0x800) of the flags at offset 8 of a central header marks the name as UTF-8. Checked
    // first, so that a pass cannot come from guessing the encoding of an unmarked name.
    ASSERT_TRUE(le16(reinterpret_cast<const uchar *>(bytes.constData()) + centralHeaders(bytes).first() + 8) & 0x800);
    Reader r;
    ASSERT_TRUE(r.read(archive));
    EXPECT_TRUE(paths(r.table).contains(QString::fromUtf8("Папка/файл.txt"))) << paths(r.table).join(u'|').toStdString();
}

TEST(ZipDirectory, CodePageOfUnmarkedNames)
{
    // Names written by zip on Linux, their bytes then replaced by those of another code page.
    struct Case {
        // Must have as many bytes as its replacement and occur nowhere else in the archive: name
        // lengths and offsets are not adjusted. "Xa.txt" and 8E "a.txt" are both 6 bytes,
        // "ERIK.txt" and its F0 90 88 8A form both 8. Some literals are split after the escape
        // because a following "a" or "b" would be read as another hex digit.
        const char *placeholder;
        QByteArray bytes;
        const char *expected;
    } cases[] = {
        {"Xa.txt", "\x8E" "a.txt", "Оa.txt"},                 // 142 decides for 866 ("О")
        {"Yb.txt", "\xC8" "b.txt", "Иb.txt"},                 // 200 decides for 1251 ("И")
        {"Zc.txt", "Zc.txt", "Zc.txt"},
        {"rai.txt", "\xE0\xA0\xA9.txt", "рай.txt"},          // 866, also well-formed UTF-8 (U+0829)
        {"ERIK.txt", "\xF0\x90\x88\x8A.txt", "ЁРИК.txt"},    // 866, also UTF-8 of U+1020A
        {"Elka.txt", "\xA8\xEB\xEA\xE0.txt", "Ёлка.txt"},    // 1251 from Windows; 168 would say 866
        {"q.txt", "\xE0.txt", "р.txt"},                       // "р" in 866, "а" in 1251: the guess, 866
        {"Папка.txt", "Папка.txt", "Папка.txt"},               // UTF-8 of a name made on Unix
    };
    // The placeholders are plain file names that zip can find on disk; the code page bytes enter
    // only after the archive is made.
    QMap<QString, QByteArray> files;
    QStringList names;
    for (const Case &c : cases) {
        files.insert(QString::fromUtf8(c.placeholder), "x");
        names << QString::fromUtf8(c.placeholder);
    }
    const QString src = tree(QStringLiteral("cp-src"), files);
    const QString archive = TestEnv::home() + QStringLiteral("/cp.zip");
    ASSERT_TRUE(run(QStringLiteral("zip"), QStringList{archive} + names, src));
    QByteArray bytes = readAll(archive);
    for (const Case &c : cases)
        bytes.replace(QByteArray(c.placeholder), c.bytes);
    // The replacement has changed each name in both its local and its central header, so the two
    // agree when the table reads them.
    writeAll(archive, bytes);
    Reader r;
    ASSERT_TRUE(r.read(archive));
    QStringList expected;
    for (const Case &c : cases)
        expected << QString::fromUtf8(c.expected);
    QStringList got = paths(r.table);
    // Both lists are sorted the same way, so the comparison does not depend on the table's own
    // order.
    got.sort();
    expected.sort();
    EXPECT_EQ(got, expected) << got.join(u'|').toStdString();
}

TEST(ArchiveNames, ScoresOfReadings)
{
    // Russian letters read best; other scripts, symbols and impossible spellings worst.
    EXPECT_GT(ArcNames::score(QString::fromUtf8("Ёлка")), ArcNames::score(QString::fromUtf8("иыър")));
    // The second text is what Windows-1251 bytes look like when read as code page 866.
    EXPECT_GT(ArcNames::score(QString::fromUtf8("Отчёт за год")), ArcNames::score(QString::fromUtf8("╬ЄўхЄ чр уюф")));
    // Both texts come from the bytes E0 A0 A9: three letters in code page 866, the single
    // character U+0829 in UTF-8.
    EXPECT_GT(ArcNames::score(QString::fromUtf8("рай")), ArcNames::score(QString::fromUtf8("\u0829")));
    // "Гј" is C3 BC, the UTF-8 form of "ü", read as Windows-1251.
    EXPECT_GT(ArcNames::score(QString::fromUtf8("Müller")), ArcNames::score(QString::fromUtf8("MГјller")));
    // Plain ASCII reads alike in these encodings and scores zero, so an extension does not favour
    // one reading.
    EXPECT_EQ(ArcNames::score(QStringLiteral("readme.txt")), 0);
    // One letter is too little to decide by: E0 is a Russian letter in both code pages. The order
    // of the candidates then settles it, as the next line shows with the order reversed.
    EXPECT_EQ(ArcNames::decode("\xE0", {QuentaShim::Win, QuentaShim::Dos}), QString::fromUtf8("а"));
    EXPECT_EQ(ArcNames::decode("\xE0", {QuentaShim::Dos, QuentaShim::Win}), QString::fromUtf8("р"));
}

TEST(ZipDirectory, AttributeTextAndMarks)
{
    const QString src = tree(QStringLiteral("attr-src"), {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
    const QString archive = TestEnv::home() + QStringLiteral("/attr.zip");
    ASSERT_TRUE(run(QStringLiteral("zip"), {archive, "a", "b", "c", "d"}, src));
    QByteArray bytes = readAll(archive);
    const QList<int> c = centralHeaders(bytes);
    ASSERT_EQ(c.size(), 4);
    // Offset 38 of a central header is the external attributes field. All 32 bits are replaced, so
    // the Unix mode that zip keeps in the high half is gone and only the DOS bits are left to
    // read. The name has no closing slash; bit 0x10 alone makes the entry a folder.
    put32(bytes, c[0] + 38, 0x10);                    // a: folder
    put32(bytes, c[1] + 38, 0x11);                    // b: read-only folder
    // Bit 0 of the internal attributes at offset 36 marks a text file; it selects the TextFile
    // icon checked below.
    put16(bytes, c[2] + 36, 1);                       // c: text, archive bit
    put32(bytes, c[2] + 38, 0x20);
    put32(bytes, c[3] + 38, 96);                      // d: bits 5 and 6
    // The unpacked size at offset 24. As a signed 32-bit number it would be negative; the table
    // must give 3221225472.
    put32(bytes, c[3] + 24, 0xC0000000u);             // an unpacked size of 3 GiB
    writeAll(archive, bytes);
    Reader r;
    ASSERT_TRUE(r.read(archive));
    ASSERT_EQ(paths(r.table), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(r.table.entry(1).IconKey, "CloseFold");
    EXPECT_EQ(r.table.entry(1).Attributes, "    ");
    EXPECT_EQ(r.table.entry(2).IconKey, "CloseFold");
    EXPECT_EQ(r.table.entry(2).Attributes, " r  ");
    EXPECT_EQ(r.table.entry(3).IconKey, "TextFile");
    EXPECT_EQ(r.table.entry(3).Attributes, "a   ");
    // 96 = 64 + 32 shows the archive letter here, whereas the RAR test expects four blanks for the
    // same value.
    EXPECT_EQ(r.table.entry(4).Attributes, "a   ");
    EXPECT_EQ(r.table.entry(4).Size, 3221225472LL);
}

TEST(ZipDirectory, Zip64Records)
{
    const QString src = tree(QStringLiteral("z64-src"), {{"one.txt", "11"}, {"two.txt", "222"}});
    const QString archive = TestEnv::home() + QStringLiteral("/z64.zip");
    // "-fz" makes zip write ZIP64 records even for these tiny files.
    ASSERT_TRUE(run(QStringLiteral("zip"), {QStringLiteral("-fz"), archive, "one.txt", "two.txt"}, src));
    QByteArray bytes = readAll(archive);
    ASSERT_GE(bytes.indexOf("PK\x06\x06"), 0);
    // Offsets and sizes only in the ZIP64 record, as writers leave them above 4 GiB.
    const int end = bytes.lastIndexOf("PK\x05\x06");
    // In the end record, offsets 8 and 10 hold the member counts, 12 the size of the central
    // directory and 16 its offset. All bits set means that the real value is in the ZIP64 record,
    // so the directory can be found only through that.
    put16(bytes, end + 8, 0xFFFF);
    put16(bytes, end + 10, 0xFFFF);
    put32(bytes, end + 12, 0xFFFFFFFF);
    put32(bytes, end + 16, 0xFFFFFFFF);
    // An unpacked size beyond 4 GiB in the ZIP64 extra field of the second member.
    const QList<int> c = centralHeaders(bytes);
    // Looks for a ZIP64 extra record: id 1 and length 8, both low byte first, so it holds a single
    // 64-bit value. Starting behind the 46 fixed bytes of the second header keeps the first
    // member's record from matching.
    const int extra = bytes.indexOf(QByteArray("\x01\x00\x08\x00", 4), c[1] + 46);
    ASSERT_GT(extra, 0);
    // The value follows the 4 bytes of id and length, low half first: 1 * 4294967296 + 5 =
    // 4294967301. The first member is left alone and must keep its size of 2.
    put32(bytes, extra + 4, 5);
    put32(bytes, extra + 8, 1);
    writeAll(archive, bytes);
    Reader r;
    ASSERT_TRUE(r.read(archive));
    ASSERT_EQ(paths(r.table), QStringList({"one.txt", "two.txt"}));
    EXPECT_EQ(r.table.entry(1).Size, 2);
    EXPECT_EQ(r.table.entry(2).Size, 4294967301LL);
}

TEST(ZipDirectory, SignatureChecksAtTheStart)
{
    const QString archive = makeZip(QStringLiteral("base.zip"));
    const QByteArray bytes = readAll(archive);
    const QString mismatch = QStringLiteral("Формат архива не соответствует расширению файла! \r\nzip");

    // Five other bytes ahead of the first header: one message, then the archive.
    const QString five = TestEnv::writeFile(QStringLiteral("five.zip"), QByteArray("12345") + bytes);
    // The answer is set before the read, since the message comes up while ReadList runs.
    TestEnv::boxes().answerMsg(Boxes::vbOK, mismatch);
    Reader r;
    EXPECT_TRUE(r.read(five));
    EXPECT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(r.table.EntryCount(), 7);

    // A longer prefix: one message, then the archive found as in a self-extracting program.
    for (const QByteArray &prefix : {QByteArray(1000, 'j'), QByteArray(40000, '\0') + "PK\x03\x04\x14\x03"}) {
        // Removes the boxes of the pass before, so that the count below is for this read alone.
        TestEnv::boxes().clear();
        TestEnv::boxes().answerMsg(Boxes::vbOK, mismatch);
        Reader junk;
        // Attached before the read so that it records the progress values sent during it; these
        // must not pass 100 even with a long prefix to search.
        EventLog log(junk.table);
        EXPECT_TRUE(junk.read(TestEnv::writeFile(QStringLiteral("junk.zip"), prefix + bytes)));
        EXPECT_EQ(TestEnv::boxes().shown().size(), 1u);
        EXPECT_EQ(junk.table.EntryCount(), 7) << paths(junk.table).join(u'|').toStdString();
        for (int p : log.progress)
            EXPECT_LE(p, 100);
    }

    // An archive of no members (end record only): the message once, and the read fails.
    const QString src = tree(QStringLiteral("empty-src"), {{"x", "1"}});
    const QString empty = TestEnv::home() + QStringLiteral("/empty.zip");
    ASSERT_TRUE(run(QStringLiteral("zip"), {empty, "x"}, src));
    // Deleting the only member leaves an archive that consists of the end record, which the next
    // check confirms.
    ASSERT_TRUE(run(QStringLiteral("zip"), {QStringLiteral("-d"), empty, "x"}, src));
    ASSERT_TRUE(readAll(empty).startsWith("PK\x05\x06"));
    TestEnv::boxes().clear();
    TestEnv::boxes().answerMsg(Boxes::vbOK, mismatch);
    // r still holds the seven entries of five.zip, so the last two checks also show that a failed
    // read clears the table.
    EXPECT_FALSE(r.read(empty));
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].prompt, mismatch);
    EXPECT_EQ(TestEnv::boxes().shown()[0].style, Boxes::vbOKOnly);
    EXPECT_FALSE(r.table.IsArchive());
    EXPECT_EQ(r.table.EntryCount(), 0);
}
