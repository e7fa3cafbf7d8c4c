// ARJ and CAB directories, read from archives that arj and gcab make.

#include "ArchiveFixtures.h"

#include "Druve/ArcInput.h"
#include "tests/support/TestEnv.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

using namespace Fixtures;

namespace {

// Each Reader starts with its own table and a list prepared before the first read; the 5 declared
// images are the keys preparePanel adds.
struct Reader {
    ArcFileTable table;
    ArcListModel list;
    Reader() { preparePanel(list); table.setPreDefinedIconsCount(5); }
    bool read(const QString &native) { return table.ReadList(win(native), &list); }
};

const uchar *u(const QByteArray &b) { return reinterpret_cast<const uchar *>(b.constData()); }

// Overwrites two bytes in place, low byte first: 33 becomes 21 00 in hex, and 0x5ADE becomes DE
// 5A.
void put16(QByteArray &b, int at, quint32 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// Positions of the local file headers of an ARJ archive.
QList<int> arjHeaders(const QByteArray &arj)
{
    QList<int> out;
    // A header takes its basic size plus 10 bytes: 2 of id, 2 of size, 4 of checksum and 2 of
    // extended header size. With a basic size of 40 the main header ends at 50, where the first
    // member starts.
    int l = 10 + int(le16(u(arj) + 2));
    // A size of 0 marks the end of the archive. The length is compared first so that id and size
    // are read inside the array.
    while (l + 4 <= arj.size() && le16(u(arj) + l) == 0xEA60 && le16(u(arj) + l + 2) != 0) {
        out << l;
        // The packed data follows the member's header, so the packed size at offset 16 is part of
        // the step.
        l += int(le16(u(arj) + l + 2)) + 10 + int(le32(u(arj) + l + 16));
    }
    return out;
}

// Positions of the file records of a cabinet.
QList<int> cabRecords(const QByteArray &cab)
{
    QList<int> out;
    int q = int(le32(u(cab) + 16));
    for (quint32 i = 0; i < le16(u(cab) + 28); ++i) {
        out << q;
        // A record is 16 fixed bytes and a name with its zero byte. For a record at 60 with the
        // name "a", the zero is at 77 and the next record at 78.
        q = cab.indexOf('\0', q + 16) + 1;
    }
    return out;
}

QString makeArj(const QString &name, const QMap<QString, QByteArray> &files, const QStringList &extra = {})
{
    const QString src = tree(name + QStringLiteral("-src"), files);
    const QString archive = TestEnv::home() + u'/' + name;
    QStringList args{QStringLiteral("a"), archive};
    args << extra;
    // Folder keys are left out and the files go in key order, so a test knows which header belongs
    // to which file.
    for (auto it = files.begin(); it != files.end(); ++it)
        if (!it.key().endsWith(u'/'))
            args << it.key();
    args << QStringLiteral("-y");
    run(QStringLiteral("arj"), args, src);
    return archive;
}

QString makeCab(const QString &name, const QMap<QString, QByteArray> &files)
{
    const QString src = tree(name + QStringLiteral("-src"), files);
    const QString archive = TestEnv::home() + u'/' + name;
    QStringList args{QStringLiteral("-c"), archive};
    for (auto it = files.begin(); it != files.end(); ++it)
        args << it.key();
    run(QStringLiteral("gcab"), args, src);
    return archive;
}

} // namespace

TEST(ArjDirectory, MembersOfALinuxArchive)
{
    const QString archive = makeArj(QStringLiteral("t.arj"), {{"docs/a.txt", "hello"},
                                                             {QString::fromUtf8("Папка/файл.txt"), QByteArray(3000, 'f')},
                                                             {"readme.txt", "r"}});
    Reader r;
    ASSERT_TRUE(r.read(archive));
    EXPECT_EQ(r.table.aType(), Archive::arj);
    EXPECT_EQ(paths(r.table), QStringList({"docs", "docs/a.txt", "readme.txt", QString::fromUtf8("Папка"),
                                           QString::fromUtf8("Папка/файл.txt")}));
    const ArcEntry &f = r.table.entry(5);
    EXPECT_EQ(f.Size, 3000);
    EXPECT_EQ(f.IconKey, "document");
    EXPECT_EQ(f.Attributes, "    ");  // rw-r--r-- on Unix
    EXPECT_GT(f.FileDate, vbDate(2020, 1, 1));
    EXPECT_EQ(r.table.entry(1).IconKey, "CloseFold");  // made from the paths
}

TEST(ArjDirectory, DatesByTheHostThatMadeTheArchive)
{
    const QString src = tree(QStringLiteral("dates-src"), {{"unix.txt", "u"}, {"dos.txt", "d"}});
    const QDateTime stamp(QDate(2021, 3, 4), QTime(5, 6, 7));
    for (const char *name : {"unix.txt", "dos.txt"}) {
        QFile f(src + u'/' + QLatin1String(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    const QString archive = TestEnv::home() + QStringLiteral("/dates.arj");
    ASSERT_TRUE(run(QStringLiteral("arj"), {"a", archive, "unix.txt", "dos.txt", "-y"}, src));
    QByteArray bytes = readAll(archive);
    const QList<int> h = arjHeaders(bytes);
    ASSERT_EQ(h.size(), 2);
    ASSERT_EQ(bytes[h[0] + 7], 2) << "arj on Linux writes host 2";
    // The second member as a DOS arj writes it: host 0, a DOS date (30.06.2025 23:59:58).
    bytes[h[1] + 7] = 0;
    // A DOS date holds years since 1980, month and day in 7, 4 and 5 bits; a DOS time holds hours,
    // minutes and seconds divided by two in 5, 6 and 5. Here 45 is 2025 and 29 stands for 58
    // seconds, and the whole value is 0x5ADEBF7D.
    const quint32 dos = (quint32((45 << 9) | (6 << 5) | 30) << 16) | ((23 << 11) | (59 << 5) | 29);
    // The time is the low half and goes first. The header's checksum is not updated, so the test
    // also needs a reader that lists a member whose checksum does not match.
    put16(bytes, h[1] + 12, dos & 0xFFFF);
    put16(bytes, h[1] + 14, dos >> 16);
    writeAll(archive, bytes);

    Reader r;
    ASSERT_TRUE(r.read(archive));
    ASSERT_EQ(paths(r.table), QStringList({"dos.txt", "unix.txt"}));
    // Entries are in path order, so unix.txt, the member of h[0], is entry 2.
    EXPECT_EQ(r.table.entry(2).FileDate, vbDate(2021, 3, 4, 5, 6, 7));
    EXPECT_EQ(r.table.entry(1).FileDate, vbDate(2025, 6, 30, 23, 59, 58));
}

TEST(ArjDirectory, FileTypesModesAndComments)
{
    const QString archive = makeArj(QStringLiteral("types.arj"), {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}});
    QByteArray bytes = readAll(archive);
    const QList<int> h = arjHeaders(bytes);
    ASSERT_EQ(h.size(), 4);
    // a: a folder (type 3); b: a text file (type 1) from DOS with mode 33; c: type 2.
    bytes[h[0] + 10] = 3;
    bytes[h[1] + 10] = 1;
    bytes[h[1] + 7] = 0;
    // 33 is 32 + 1, the DOS bits for archive and read-only, expected below as the letters a and r.
    put16(bytes, h[1] + 30, 33);
    bytes[h[2] + 10] = 2;
    // d: a comment after its name (the basic header grows by the comment).
    const int nameAt = h[3] + 4 + quint8(bytes[h[3] + 4]);
    // The byte at offset 4 is the length of the first part of the header, itself included, and the
    // name follows that part. With 30 there, the name "d" is at offset 34, its zero at 35 and the
    // comment at 36.
    const int commentAt = bytes.indexOf('\0', nameAt) + 1;
    bytes.insert(commentAt, "a comment");
    // The size has to grow by the 9 characters put in, or the end of the header would be sought 9
    // bytes too early. The zero of the empty comment now ends the new text.
    put16(bytes, h[3] + 2, le16(u(bytes) + h[3] + 2) + 9);
    writeAll(archive, bytes);

    Reader r;
    ASSERT_TRUE(r.read(archive));
    ASSERT_EQ(paths(r.table), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(r.table.entry(1).IconKey, "CloseFold");
    EXPECT_EQ(r.table.entry(2).IconKey, "TextFile");
    EXPECT_EQ(r.table.entry(2).Attributes, "ar  ");
    EXPECT_EQ(r.table.entry(3).IconKey, "document");
    EXPECT_EQ(r.table.entry(4).FullPath, "d");
}

// A basic header is read by the size it gives, also beyond the 2600 bytes arj itself writes:
// the member of a long comment is listed and the walk goes on after it.
TEST(ArjDirectory, AHeaderOfAnySizeIsRead)
{
    const QString archive = makeArj(QStringLiteral("long.arj"), {{"a", "1"}, {"b", "2"}});
    QByteArray bytes = readAll(archive);
    const QList<int> h = arjHeaders(bytes);
    ASSERT_EQ(h.size(), 2);
    const int nameAt = h[0] + 4 + quint8(bytes[h[0] + 4]);
    const int commentAt = bytes.indexOf('\0', nameAt) + 1;
    // With the text in the first member, b is found only when the whole enlarged header is stepped
    // over. From here on h[1] no longer points at the second header.
    bytes.insert(commentAt, QByteArray(2700, 'c'));
    put16(bytes, h[0] + 2, le16(u(bytes) + h[0] + 2) + 2700);
    writeAll(archive, bytes);
    Reader r;
    ASSERT_TRUE(r.read(archive));
    EXPECT_EQ(paths(r.table), QStringList({"a", "b"}));
}

TEST(ArjDirectory, EmptyArchivesAndDamage)
{
    Reader r;
    // An id with size 0 is a complete archive without members: the read succeeds and gives no
    // entries.
    EXPECT_TRUE(r.read(TestEnv::writeFile(QStringLiteral("empty.arj"), QByteArray("\x60\xEA\x00\x00", 4))));
    EXPECT_EQ(r.table.EntryCount(), 0);

    TestEnv::boxes().answerMsg(Boxes::vbOK);
    EXPECT_FALSE(r.read(TestEnv::writeFile(QStringLiteral("bad.arj"), "not an arj archive")));
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].prompt, QStringLiteral("Формат архива не соответствует расширению файла! \r\n"));

    // A header whose size runs past the end of the file gives no entry of stale fields.
    const QString archive = makeArj(QStringLiteral("two.arj"), {{"one", "1"}, {"two", "2"}});
    QByteArray bytes = readAll(archive);
    const QList<int> h = arjHeaders(bytes);
    ASSERT_EQ(h.size(), 2);
    // Twenty bytes keep the id and size of the second header but not its name. The read still
    // succeeds with the one whole member, in the same Reader that has just refused a file.
    EXPECT_TRUE(r.read(TestEnv::writeFile(QStringLiteral("cut.arj"), bytes.left(h[1] + 20))));
    EXPECT_EQ(paths(r.table), QStringList({"one"}));
}

TEST(CabDirectory, MembersOfAGcabCabinet)
{
    const QString archive = makeCab(QStringLiteral("t.cab"), {{"docs/a.txt", "hello"},
                                                             {QString::fromUtf8("Папка/файл.txt"), QByteArray(1234, 'f')},
                                                             {"readme.txt", "r"}});
    const QByteArray bytes = readAll(archive);
    // Files go to gcab in key order, where the Cyrillic name is last, so record 2 is the one to
    // look at; its attributes are at offset 14.
    ASSERT_EQ(le16(u(bytes) + cabRecords(bytes)[2] + 14) & 0x80, 0x80u) << "gcab marks UTF-8 names";
    Reader r;
    ASSERT_TRUE(r.read(archive));
    EXPECT_EQ(r.table.aType(), Archive::cab);
    EXPECT_EQ(paths(r.table), QStringList({"docs", "docs\\a.txt", "readme.txt", QString::fromUtf8("Папка"),
                                           QString::fromUtf8("Папка\\файл.txt")}));
    const ArcEntry &f = r.table.entry(5);
    EXPECT_EQ(f.Size, 1234);
    EXPECT_EQ(f.Attributes, "a   ");
    EXPECT_EQ(f.IconKey, "document");
    EXPECT_EQ(r.table.entry(1).IconKey, "CloseFold");
}

// A name runs to its zero byte, however long.
TEST(CabDirectory, ALongNameIsReadWhole)
{
    const QString archive = makeCab(QStringLiteral("n.cab"), {{"a", "1"}, {"b", "2"}});
    QByteArray bytes = readAll(archive);
    const QList<int> rec = cabRecords(bytes);
    ASSERT_EQ(rec.size(), 2);
    const QByteArray longName = QByteArray(300, 'x');
    // The 300 letters go before the name "a", which makes 301 characters up to the zero byte.
    // Sizes and data offsets stored in the cabinet stay as they were, which is enough here because
    // nothing is extracted.
    bytes.insert(rec[0] + 16, longName);
    writeAll(archive, bytes);
    Reader r;
    ASSERT_TRUE(r.read(archive));
    EXPECT_EQ(paths(r.table), QStringList({"b", QString::fromLatin1(longName + "a")}));
}

TEST(CabDirectory, HeaderFieldsAndRecordsPastTheEnd)
{
    const QString archive = makeCab(QStringLiteral("f.cab"), {{"a", "1"}, {"b", "2"}, {"c", "3"}});
    QByteArray bytes = readAll(archive);
    const QList<int> rec = cabRecords(bytes);
    ASSERT_EQ(rec.size(), 3);
    put16(bytes, rec[0] + 14, 33);
    put16(bytes, rec[1] + 14, 1);
    put16(bytes, rec[2] + 10, (45 << 9) | (6 << 5) | 30);          // 30.06.2025
    put16(bytes, rec[2] + 12, (23 << 11) | (59 << 5) | 29);        // 23:59:58
    // No reserve bytes are put in, so the records are still where offset 16 points.
    put16(bytes, 30, 0x0004);                                       // reserve flag
    put16(bytes, 28, 40);                                           // 37 records past the end
    writeAll(archive, bytes);
    Reader r;
    ASSERT_TRUE(r.read(archive));
    ASSERT_EQ(paths(r.table), QStringList({"a", "b", "c"}));
    EXPECT_EQ(r.table.entry(1).Attributes, "ar  ");
    EXPECT_EQ(r.table.entry(2).Attributes, " r  ");
    EXPECT_EQ(r.table.entry(3).FileDate, vbDate(2025, 6, 30, 23, 59, 58));

    // The count of 0 decides, although the records are still in the file, and the new read drops
    // the three earlier entries.
    put16(bytes, 28, 0);
    writeAll(archive, bytes);
    EXPECT_TRUE(r.read(archive));
    EXPECT_EQ(r.table.EntryCount(), 0);

    TestEnv::boxes().answerMsg(Boxes::vbOK);
    // The fourth letter differs from the signature MSCF.
    EXPECT_FALSE(r.read(TestEnv::writeFile(QStringLiteral("bad.cab"), "MSCX and more")));
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].prompt, QStringLiteral("Формат архива не соответствует расширению файла! "));
}
