/*
 * Checks the bytes of Newname.dat and the lookups of NewNameTable. The helpers build table files
 * by hand, so reading and writing are tested against an independent encoding rather than against
 * each other. The format tests cover normal, foreign, damaged and read-only files, and the lookup
 * tests cover searches by disk name, by display name and by folder. Entries and folders are
 * numbered from 1 in the order they are added.
 */
#include "NewNameTable/NewNameTable.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

QString W(const QString &rel)
{
    return WinPath::fromNative(TestEnv::makeDir(rel));
}

QByteArray header()
{
    // The length is passed explicitly, because the four zero bytes after the magic would otherwise
    // end the string.
    return QByteArray("WELK\0\0\0\0", 8);
}

// One record: L, X, the names, two icon bytes, X extra bytes and a closing byte 12. L counts the
// names, the icon and the closing byte, but not the extra block or the two length fields.
QByteArray record(const QByteArray &names, quint16 icon, const QByteArray &extra = {})
{
    QByteArray r;
    const qint32 L = qint32(names.size()) + 3;
    // The number is copied in the machine's byte order, which matches the low-byte-first file on a
    // little-endian machine.
    r.append(reinterpret_cast<const char *>(&L), 4);
    const qint32 X = qint32(extra.size());
    r.append(reinterpret_cast<const char *>(&X), 4);
    r += names;
    // The icon is written low byte first: 0x8001 becomes 01 80.
    r.append(char(icon & 0xFF));
    r.append(char(icon >> 8));
    r += extra;
    r.append(char(12));
    return r;
}

QByteArray names4(const char *a, const char *b, const char *c, const char *d)
{
    // Each name ends with a zero byte, so an empty extension still takes one byte and the four
    // fields stay in place.
    return QByteArray(a) + '\0' + b + '\0' + c + '\0' + d + '\0';
}

QStringList folderNames(const QString &rel)
{
    // Hidden files are listed, so both the table file and a leftover temporary file would show up.
    return QDir(TestEnv::home() + u'/' + rel)
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Builds an expected entry for comparison as a whole; fields not set here keep their defaults.
NewNames entry(const QString &w, const QString &we, const QString &n, const QString &ne, qint32 icon, qint32 pn)
{
    NewNames e;
    e.WinName = w;
    e.WinExtension = we;
    e.NewName = n;
    e.NewExtension = ne;
    e.IconType = icon;
    e.pathNumber = pn;
    return e;
}

} // namespace

TEST(NewNameTableFormat, WorkedExampleByteForByte)
{
    const QString folder = W("docs");
    NewNameTable t;
    const qint32 k = t.AddPath(folder, true);
    ASSERT_EQ(k, 1);
    EXPECT_EQ(t.AddItem("a&", "txt", "a?", "txt", файл, k), 1);
    t.Save(k);
    // The names take 14 bytes, and 3 more for the icon and the closing byte make L 17, hex 11.
    const QByteArray expected = header()
                                + QByteArray::fromHex("11000000" "00000000" "61260074787400613F0074787400" "0000" "0C");
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "/docs/Newname.dat"), expected);
    // 8 bytes for the two lengths plus the 17 counted by L.
    EXPECT_EQ(NewNameTable::encodeRecord(t.Listitems(1)).size(), 25);
    EXPECT_EQ(folderNames("docs"), QStringList{"Newname.dat"});   // no temporary file left
    EXPECT_EQ(Files::GetAttr(folder + QStringLiteral("\\Newname.dat")), int(Files::vbHidden));

    NewNameTable back;
    // Another folder is registered first, so docs gets number 2. The record holds no folder
    // number; the entry takes it from the load.
    back.AddPath(W("other"), true);
    const qint32 k2 = back.AddPath(folder);
    ASSERT_EQ(k2, 2);
    ASSERT_EQ(back.ListCount(), 1);
    EXPECT_EQ(back.Listitems(1), entry("a&", "txt", "a?", "txt", файл, 2));
}

TEST(NewNameTableFormat, CyrillicTextIsCodePage1251)
{
    const QString folder = W("ru");
    NewNameTable t;
    const qint32 k = t.AddPath(folder, true);
    t.AddItem(QStringLiteral("Отчёт &"), QString(), QStringLiteral("Отчёт ?"), QString(), каталог, k);
    t.Save(k);
    const QByteArray bytes = TestEnv::readFile(TestEnv::home() + "/ru/Newname.dat");
    // Seven characters in seven bytes and then the closing zero; UTF-8 would use two bytes for
    // each Cyrillic letter.
    EXPECT_TRUE(bytes.contains(QByteArray::fromHex("CEF2F7B8F2202600")));   // "Отчёт &" in 1251
    NewNameTable back;
    back.AddPath(folder);
    EXPECT_EQ(back.Listitems(1).NewName, QStringLiteral("Отчёт ?"));
    EXPECT_EQ(back.Listitems(1).IconType, каталог);
}

TEST(NewNameTableFormat, ReaderRules)
{
    // A record with an extra block, a block without any 0 (no entry), then a normal record.
    const QByteArray noZero = [] {
        QByteArray r;
        // L - 1 gives the length of the block, here the four bytes of abcd. The next record must
        // start right behind them, or everything after it would be misread.
        const qint32 L = 5, X = 0;
        r.append(reinterpret_cast<const char *>(&L), 4);
        r.append(reinterpret_cast<const char *>(&X), 4);
        r += "abcd";
        return r;   // no X bytes and no closing byte are consumed after it
    }();
    TestEnv::writeFile("r/Newname.dat", header() + record(names4("x1", "", "x?", ""), 1, "XYZ") + noZero
                                            + record(names4("f", "doc", "f*", "doc"), 0));
    NewNameTable t;
    const qint32 k = t.AddPath(W("r"));
    ASSERT_EQ(k, 1);
    // Three blocks give two entries, since the one without a zero is passed over and does not
    // count as damage.
    ASSERT_EQ(t.ListCount(), 2);
    // The extra bytes XYZ are skipped and leave no trace in the entry.
    EXPECT_EQ(t.Listitems(1), entry("x1", "", "x?", "", каталог, 1));
    EXPECT_EQ(t.Listitems(2), entry("f", "doc", "f*", "doc", файл, 1));
    EXPECT_FALSE(t.LoadDamaged(k));

    // Header only: registered without entries. Foreign magic: 0 with and without Force.
    TestEnv::writeFile("h/Newname.dat", header());
    EXPECT_EQ(t.AddPath(W("h")), 2);
    EXPECT_EQ(t.ListCount(), 2);
    const QByteArray foreign = "KLEW\0\0\0\0" + record(names4("a", "", "b", ""), 1);
    const QString fp = TestEnv::writeFile("f/Newname.dat", foreign);
    EXPECT_EQ(t.AddPath(W("f"), true), 0);
    EXPECT_EQ(t.AddPath(W("f"), false), 0);
    // A refused file uses up no folder number.
    EXPECT_EQ(t.PathCount(), 2);
    // Even with Force a file with a foreign magic is left as it was.
    EXPECT_EQ(TestEnv::readFile(fp), foreign);

    // No file: 0 without Force, PathCount + 1 with it.
    EXPECT_EQ(t.AddPath(W("none")), 0);
    EXPECT_EQ(t.AddPath(W("none"), true), 3);

    // The same folder twice: two numbers, its entries loaded twice.
    EXPECT_EQ(t.AddPath(W("r")), 4);
    // The second load of r adds its two entries again under folder number 4, so the list grows
    // from 2 to 4.
    EXPECT_EQ(t.ListCount(), 4);
    EXPECT_EQ(t.Listitems(4).pathNumber, 4);
}

TEST(NewNameTableFormat, TwoFoldersSaveTheirOwnEntries)
{
    const QByteArray a = header() + record(names4("a1", "txt", "a?1", "txt"), 0) + record(names4("a2", "", "a:2", ""), 1);
    const QByteArray b = header() + record(names4("b1", "", "b|1", ""), 4);
    TestEnv::writeFile("A/Newname.dat", a);
    TestEnv::writeFile("B/Newname.dat", b);
    NewNameTable t;
    EXPECT_EQ(t.AddPath(W("A")), 1);
    EXPECT_EQ(t.AddPath(W("B")), 2);
    ASSERT_EQ(t.ListCount(), 3);
    // The entries of all folders share one list; pathNumber tells which file each belongs to when
    // saving.
    EXPECT_EQ(t.Listitems(3).pathNumber, 2);
    // With both files deleted, the bytes compared below can only come from SaveAll.
    QFile::remove(TestEnv::home() + "/A/Newname.dat");
    QFile::remove(TestEnv::home() + "/B/Newname.dat");
    t.SaveAll();
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "/A/Newname.dat"), a);
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "/B/Newname.dat"), b);

    // Every entry of a folder dropped: the file goes and none is made.
    t.SetField(3, Skipped_, true);
    // Entry 3 is the only one of folder 2, so nothing is left to write for it.
    t.Save(2);
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "/B/Newname.dat"));
    EXPECT_TRUE(folderNames("B").isEmpty());
}

TEST(NewNameTableFormat, DamagedTableKeepsWhatCouldNotBeRead)
{
    const QByteArray good = record(names4("g1", "", "g?1", ""), 1) + record(names4("g2", "txt", "g?2", "txt"), 0);
    QByteArray bad;
    const qint32 zero = 0;
    // A record has an L of at least 3, so 0 gives no way to find the next record and reading stops
    // here.
    bad.append(reinterpret_cast<const char *>(&zero), 4);   // L = 0
    bad.append(reinterpret_cast<const char *>(&zero), 4);
    bad += record(names4("lost", "", "lost?", ""), 1);   // unreachable after the damage
    const QByteArray file = header() + good + bad;
    const QString path = TestEnv::writeFile("d/Newname.dat", file);

    NewNameTable t;
    const qint32 k = t.AddPath(W("d"));
    ASSERT_EQ(k, 1);
    // The entries read before the damage are kept and usable.
    EXPECT_EQ(t.ListCount(), 2);
    EXPECT_TRUE(t.LoadDamaged(k));

    // Nothing changed: the file is not rewritten.
    t.Save(k);
    EXPECT_EQ(TestEnv::readFile(path), file);

    // A change rewrites it, the unread bytes kept after the entries.
    t.SetField(1, NewName_, QStringLiteral("g!1"));
    t.Save(k);
    const QByteArray now = TestEnv::readFile(path);
    // The entries are encoded anew and the unread bytes follow unchanged, so the lost record is
    // still in the file.
    EXPECT_EQ(now, header() + record(names4("g1", "", "g!1", ""), 1) + record(names4("g2", "txt", "g?2", "txt"), 0) + bad);

    // Cut short at the end of the file: also damage, also kept.
    const QByteArray cut = header() + good + record(names4("c", "", "c?", ""), 1).left(10);
    // Ten bytes hold both length fields and only the first two bytes of the names.
    const QString cp = TestEnv::writeFile("c/Newname.dat", cut);
    NewNameTable c;
    EXPECT_EQ(c.AddPath(W("c")), 1);
    EXPECT_EQ(c.ListCount(), 2);
    EXPECT_TRUE(c.LoadDamaged(1));
    c.AddItem("n", "", "n?", "", каталог, 1);
    c.Save(1);
    // The new entry goes in before the unread tail, which stays last in the file.
    EXPECT_TRUE(TestEnv::readFile(cp).endsWith(record(names4("c", "", "c?", ""), 1).left(10)));

    // A high icon byte of 128 or more is damage too.
    TestEnv::writeFile("i/Newname.dat", header() + good + record(names4("x", "", "y", ""), 0x8001));
    NewNameTable i;
    // The high icon byte is 128 here; the two good entries before it still load.
    EXPECT_EQ(i.AddPath(W("i")), 1);
    EXPECT_EQ(i.ListCount(), 2);
    EXPECT_TRUE(i.LoadDamaged(1));
}

TEST(NewNameTableFormat, ReadOnlyTableIsNotReplaced)
{
    const QByteArray file = header() + record(names4("a", "", "a?", ""), 1);
    const QString path = TestEnv::writeFile("ro/Newname.dat", file);
    NewNameTable t;
    t.AddPath(W("ro"));
    ::chmod(QFile::encodeName(path).constData(), 0444);
    // The table has to be changed first, because an unchanged one may be saved without writing at
    // all.
    t.SetField(1, NewName_, QStringLiteral("b?"));
    try {
        t.Save(1);
        // Reached only when Save returns without throwing.
        ADD_FAILURE() << "Save of a read-only table succeeded";
    } catch (const Vb::VbError &e) {
        EXPECT_EQ(e.number(), Vb::errPathFileAccess);
    }
    EXPECT_EQ(TestEnv::readFile(path), file);
    // The refused Save leaves no temporary file behind either.
    EXPECT_EQ(folderNames("ro"), QStringList{"Newname.dat"});

    // An IconType the file cannot carry is refused before anything is written.
    const QString other = TestEnv::writeFile("ov/Newname.dat", file);
    NewNameTable o;
    o.AddPath(W("ov"));
    // 70000 does not fit into the two icon bytes, whose largest value is 65535.
    o.SetField(1, IconType_, 70000);
    EXPECT_THROW(o.Save(1), Vb::VbError);
    // The value is checked before writing starts, so the old file is intact.
    EXPECT_EQ(TestEnv::readFile(other), file);
}

TEST(NewNameTableLookup, FindInBothDirections)
{
    NewNameTable t;
    const qint32 a = t.AddPath(W("a"), true);
    const qint32 b = t.AddPath(W("b"), true);
    t.AddItem("f", "TXT", "Abc", "txt", файл, a);       // 1
    t.AddItem("d", "", "abc", "", каталог, a);          // 2
    t.AddItem("g", "txt", "abc", "txt", файл, b);       // 3
    t.AddItem("s", "", "skip", "", каталог, a);         // 4
    t.SetField(4, Skipped_, true);

    QString n, e;
    qint32 item = 0;
    // Disk names and extensions are compared without letter case: F.txt finds f.TXT.
    EXPECT_TRUE(t.FindNewName("F", "txt", qint16(a), файл, n, e, item));
    EXPECT_EQ(item, 1);
    EXPECT_EQ(n, "Abc");
    item = 0;
    // For a file the extension must match too; after a miss item stays 0.
    EXPECT_FALSE(t.FindNewName("f", "doc", qint16(a), файл, n, e, item));
    EXPECT_EQ(item, 0);
    item = 0;
    EXPECT_TRUE(t.FindNewName("D", "whatever", qint16(a), каталог, n, e, item));   // folders: name only
    EXPECT_EQ(item, 2);
    item = 0;
    EXPECT_TRUE(t.FindNewName("s", "", qint16(a), каталог, n, e, item));           // Skipped found
    EXPECT_EQ(item, 4);

    QString w, x;
    qint32 start = 0;
    // Unlike FindNewName, this search passes over Skipped entries.
    EXPECT_FALSE(t.FindWinName(w, x, qint16(a), каталог, "skip", "", start));
    start = 0;
    // Folder number -1 searches all folders. Display names are compared with letter case, so entry
    // 1 (Abc) does not match, and entry 2 is a folder, which leaves entry 3.
    EXPECT_TRUE(t.FindWinName(w, x, qint16(-1), файл, "abc", "txt", start));       // abc, not Abc
    EXPECT_EQ(start, 3);
    EXPECT_EQ(w, "g");
    start = 0;
    EXPECT_TRUE(t.FindWinName(w, x, qint16(-1), файл, "Abc", "txt", start));
    EXPECT_EQ(start, 1);
    start = 1;
    // The search begins after the number in start, so entry 1 is not found a second time and start
    // keeps its value.
    EXPECT_FALSE(t.FindWinName(w, x, qint16(-1), файл, "Abc", "txt", start));
    EXPECT_EQ(start, 1);

    EXPECT_EQ(t.FindItemNumber("abc", "txt", "G", "TXT", -1, файл), 3);
    // Entry 1 has the disk name f.TXT but the display name Abc; both pairs must match, so the
    // result is 0.
    EXPECT_EQ(t.FindItemNumber("abc", "txt", "f", "TXT", -1, файл), 0);

    // There are four entries and two folders, so 5 and 3 are just past the end; a wrong number
    // throws instead of returning an empty value.
    EXPECT_THROW(t.Listitems(5), Vb::VbError);
    EXPECT_THROW(t.Path(3), Vb::VbError);
    t.SetField(1, NewNameFields(9), QStringLiteral("x"));   // another selector changes nothing
    EXPECT_EQ(t.Listitems(1).WinName, "f");
    t.Clear();
    EXPECT_EQ(t.ListCount(), 0);
    EXPECT_EQ(t.PathCount(), 0);
}

TEST(NewNameTableLookup, FolderNumbersAndFolderNames)
{
    NewNameTable t;
    t.AddPath(QStringLiteral("C:\\Docs"), true);
    EXPECT_EQ(t.FindNumberbyPath(QStringLiteral("c:\\docs\\")), 1);
    // GetPathNumber ignores letter case but not a closing backslash, while FindNumberbyPath
    // accepts both differences.
    EXPECT_EQ(t.GetPathNumber(QStringLiteral("c:\\docs\\")), 0);
    EXPECT_EQ(t.GetPathNumber(QStringLiteral("c:\\DOCS")), 1);
    EXPECT_EQ(t.Path(1), QStringLiteral("C:\\Docs"));

    // A folder shown through its parent's table.
    const QString parent = W("p");
    TestEnv::makeDir("p/q&r");
    NewNameTable s;
    const qint32 k = s.AddPath(parent, true);
    // The entry says Q&R and the disk q&r, so the lookup below also has to ignore letter case.
    s.AddItem("Q&R", "", "q?r", "", каталог, k);
    s.Save(k);
    NewNameTable u;
    QString path = parent + QStringLiteral("\\q&r\\");
    EXPECT_EQ(u.GetFolderName(path), QStringLiteral("q?r"));
    // The parent's table was read for the answer but does not stay registered in u.
    EXPECT_EQ(u.PathCount(), 0);
    QString plain = parent;
    // No table gives p another name, so the last part of the path is returned.
    EXPECT_EQ(u.GetFolderName(plain), QStringLiteral("p"));
    QString missing = QStringLiteral("C:\\nowhere\\gone\\");
    EXPECT_EQ(u.GetFolderName(missing), QStringLiteral("gone"));
    // The path is changed in place: the closing backslash is gone after the call, even for a
    // folder that does not exist.
    EXPECT_EQ(missing, QStringLiteral("C:\\nowhere\\gone"));
}
