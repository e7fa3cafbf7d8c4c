/*
 * Exercises the lists of links between project folders, each kept in a Relatives.dat inside its
 * folder, with link paths relative to the projects root. The fixture prepares these files either
 * through Relatives::Save or as raw bytes, the tests run one operation, and the outcome is read
 * back from disk by a fresh Relatives object. Read has to come before Save, since it is the call
 * that names the folder. The folder operations work on both ends of a link: they start from the
 * list of one folder and change the lists of the folders it points to. Errors show up as message
 * boxes, whose answers must be queued before the call that raises them.
 */
#include "Quenta/Relatives.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Quenta/cQuenta.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Low byte first, with negative values in two's complement: 300 gives 2C 01 and -1 gives FF FF.
QByteArray le16(int v)
{
    return QByteArray(1, char(v & 0xFF)) + QByteArray(1, char((v >> 8) & 0xFF));
}

QByteArray header(int n)
{
    // Twelve bytes in all: the signature, four bytes and a 16-bit field that the reader ignores,
    // and the record count at offset 10. The first record therefore starts at offset 12.
    return QByteArray("RLTV") + QByteArray(4, '\0') + le16(12) + le16(n);
}

QByteArray rec(const QByteArray &name, const QByteArray &path)
{
    // Each length counts bytes of the 1251 text, which equals its number of characters, and there
    // is no terminator.
    return le16(name.size()) + name + le16(path.size()) + path;
}

class RelativesTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_root = cQuenta::instance().GetProjectsRoot();
        QDir().mkpath(WinPath::toNative(m_root));
    }

    // A project folder under the projects root (Windows path), created.
    QString project(const QString &rel)
    {
        // mkpath also creates parent folders and accepts a folder that already exists, so tests
        // may name the same project again.
        const QString p = m_root + u'\\' + rel;
        QDir().mkpath(WinPath::toNative(p));
        return p;
    }
    static QString datOf(const QString &folder) { return WinPath::toNative(folder + QStringLiteral("\\Relatives.dat")); }
    static bool hasFile(const QString &folder) { return QFileInfo::exists(datOf(folder)); }
    static void put(const QString &folder, const QByteArray &bytes) { TestEnv::writeFile(datOf(folder), bytes); }
    static QByteArray bytesOf(const QString &folder) { return TestEnv::readFile(datOf(folder)); }

    // Gives folder exactly these links (through Save).
    static void links(const QString &folder, const QList<Relative> &list)
    {
        // The old file goes first; otherwise Read would load its links and AddItem would append to
        // them. With an empty list Save leaves no file, so links(folder, {}) serves to clear a
        // folder.
        QFile::remove(datOf(folder));
        Relatives r;
        r.Read(folder);
        for (const Relative &x : list)
            r.AddItem(x);
        r.Save();
    }
    static QList<Relative> read(const QString &folder)
    {
        Relatives r;
        r.Read(folder);
        QList<Relative> out;
        // List positions run from 1 to ListCount, not from 0.
        for (int i = 1; i <= r.ListCount(); ++i)
            out.append(r.Listitems(i));
        return out;
    }

    QString m_root;
};

TEST_F(RelativesTest, FileLayoutByteForByte)
{
    const QString a = project(QStringLiteral("Alpha"));
    links(a, {{QStringLiteral("Бета"), QStringLiteral("Beta")}, {QStringLiteral("G"), QStringLiteral("Dir\\Гамма")}});
    // The Cyrillic texts are spelled as 1251 bytes, so "Бета" has the length 4 in the file.
    const QByteArray expected = header(2) + rec("\xC1\xE5\xF2\xE0", "Beta") + rec("G", "Dir\\\xC3\xE0\xEC\xEC\xE0");
    EXPECT_EQ(bytesOf(a), expected);
    EXPECT_EQ(Files::GetAttr(a + QStringLiteral("\\Relatives.dat")), int(Files::vbHidden));

    // A hand-made file reads back; the two ignored header fields may hold anything.
    QByteArray foreignHeader = expected;
    // Offset 4 lies in the ignored four bytes and offset 8 is the low byte of the 16-bit field;
    // the count at offset 10 stays 2.
    foreignHeader[4] = 'x';
    foreignHeader[8] = 99;
    put(a, foreignHeader);
    const auto list = read(a);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].Name, QStringLiteral("Бета"));
    EXPECT_EQ(list[1].Path, QStringLiteral("Dir\\Гамма"));
}

TEST_F(RelativesTest, LongTextsAndEmptyFiles)
{
    const QString a = project(QStringLiteral("A"));
    // 300 does not fit into one byte, so both bytes of the length field matter here.
    const QString longName(300, u'я');
    links(a, {{longName, QString(300, u'p')}});
    EXPECT_EQ(bytesOf(a).mid(12, 2), le16(300));
    ASSERT_EQ(read(a).size(), 1);
    EXPECT_EQ(read(a)[0].Name, longName);
    EXPECT_EQ(read(a)[0].Path.size(), 300);

    // Count 0: an empty list. Saving an empty list removes the file.
    put(a, header(0));
    EXPECT_TRUE(read(a).isEmpty());
    Relatives r;
    r.Read(a);
    r.Save();
    EXPECT_FALSE(hasFile(a));

    // A foreign file: empty list, no box, file untouched.
    put(a, "NOTRLTV-data");
    // The same object is read again and must drop its former state. A wrong signature counts as
    // "no links" and not as a failed read, unlike the damaged files of the next test.
    r.Read(a);
    EXPECT_EQ(r.ListCount(), 0);
    EXPECT_FALSE(r.ReadFailed());
    EXPECT_EQ(bytesOf(a), QByteArray("NOTRLTV-data"));
}

TEST_F(RelativesTest, DamagedFilesFailClearly)
{
    const QByteArray good = header(2) + rec("One", "P1") + rec("Two", "P2");
    struct Case {
        const char *what;
        QByteArray bytes;
        int keptLinks;
        int error;
    };
    // Error 62 stands for data that ends too early and 5 for a negative length. Records read
    // before the failure are kept: cutting 3 bytes off the good file ends it inside the second
    // record's path length, so "One" remains. A count of 32767 keeps nothing, although its first
    // record is whole.
    const Case cases[] = {
        {"header cut", QByteArray("RLTV\0\0", 6), 0, 62},
        {"count beyond the file", header(32767) + rec("One", "P1"), 0, 62},
        {"negative count", header(-3), 0, 62},
        {"second record cut", good.left(good.size() - 3), 1, 62},
        {"length beyond the file", header(1) + le16(30000) + "abc", 0, 62},
        {"negative length", header(1) + le16(-1) + "abc", 0, 5},
    };
    const QString a = project(QStringLiteral("Damaged"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        put(a, c.bytes);
        // The answer is queued ahead because the box appears inside Read.
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral(" В процедуре Relatives.Read "));
        Relatives r;
        r.Read(a);
        EXPECT_TRUE(r.ReadFailed());
        EXPECT_EQ(r.ListCount(), c.keptLinks);
        // back() on an empty list is undefined, hence the assertion before it.
        ASSERT_FALSE(TestEnv::boxes().shown().empty());
        EXPECT_TRUE(TestEnv::boxes().shown().back().prompt.startsWith(
            QStringLiteral("Ошибка № %1 В процедуре Relatives.Read \n").arg(c.error)));
        EXPECT_EQ(bytesOf(a), c.bytes);  // reading never writes
        // Decode throws on the same bytes, whereas Read turns the error into a box and the
        // ReadFailed flag.
        EXPECT_THROW(Relatives::Decode(c.bytes), Vb::VbError);
    }
}

TEST_F(RelativesTest, ListMembers)
{
    const QString a = project(QStringLiteral("A"));
    Relatives r;
    r.Read(a);
    r.AddItem({QStringLiteral("b"), QStringLiteral("X\\One")});
    r.AddItem({QStringLiteral("A"), QStringLiteral("x\\one")});
    r.AddItem({QStringLiteral("B"), QStringLiteral("Other")});
    EXPECT_FALSE(hasFile(a));  // nothing reaches the disk before Save
    // Items 1 and 2 both match without case, and the first one wins. A result of 0 means "not
    // found", which cannot be mistaken for an item because 0 is no valid position.
    EXPECT_EQ(r.FindRelativeByPath(QStringLiteral("X\\ONE")), 1);
    EXPECT_EQ(r.FindRelativeByPath(QStringLiteral("none")), 0);
    EXPECT_THROW(r.Listitems(0), Vb::VbError);
    EXPECT_THROW(r.Listitems(4), Vb::VbError);
    // The names are now b, A, a, so the sort has two equal names whose order can be checked.
    r.setListitems(3, {QStringLiteral("a"), QStringLiteral("Other")});

    // Case-insensitive by name; equal names keep their order.
    r.Sort();
    EXPECT_EQ(r.Listitems(1).Path, QStringLiteral("x\\one"));
    EXPECT_EQ(r.Listitems(2).Path, QStringLiteral("Other"));
    EXPECT_EQ(r.Listitems(3).Name, QStringLiteral("b"));

    // The numbers are padded to five digits so that text order equals number order. Sorted input
    // of this length would drive a plain quicksort into its worst case, with recursion about 20000
    // levels deep.
    Relatives big;
    for (int i = 0; i < 20000; ++i)
        big.AddItem({QStringLiteral("n%1").arg(i, 5, 10, QLatin1Char('0')), QString()});
    big.Sort();  // already sorted input
    EXPECT_EQ(big.Listitems(20000).Name, QStringLiteral("n19999"));
}

TEST_F(RelativesTest, RemoveItem)
{
    const QString a = project(QStringLiteral("A"));
    const QString b = project(QStringLiteral("B"));
    links(a, {{QStringLiteral("1"), QStringLiteral("B")}, {QStringLiteral("2"), QStringLiteral("C")},
              {QStringLiteral("3"), QStringLiteral("D")}});
    links(b, {{QStringLiteral("to A"), QStringLiteral("a")}, {QStringLiteral("keep"), QStringLiteral("C")}});

    Relatives r;
    r.Read(a);
    const QByteArray before = bytesOf(a);
    // Positions 0 and 4 lie outside 1 to 3 and are ignored here, while Listitems throws on such
    // positions.
    r.RemoveItem(0, true);
    r.RemoveItem(4, true);
    EXPECT_EQ(bytesOf(a), before);

    // The change reaches the disk without a call to Save, in both folders.
    r.RemoveItem(1, true);  // also removes B's back link to A (matched without case)
    ASSERT_EQ(read(a).size(), 2);
    EXPECT_EQ(read(a)[0].Path, QStringLiteral("C"));
    EXPECT_EQ(read(a)[1].Path, QStringLiteral("D"));
    ASSERT_EQ(read(b).size(), 1);
    EXPECT_EQ(read(b)[0].Name, QStringLiteral("keep"));

    // The only link: the file goes, and with dualFlag the back link first.
    links(b, {});
    const QString c = project(QStringLiteral("C"));
    links(c, {{QStringLiteral("back"), QStringLiteral("B")}});
    Relatives rb;
    rb.Read(b);
    rb.AddItem({QStringLiteral("to C"), QStringLiteral("C")});
    rb.Save();
    // B's only link points to C and C's only link points back, so both lists become empty and both
    // files disappear.
    rb.RemoveItem(1, true);
    EXPECT_FALSE(hasFile(b));
    EXPECT_FALSE(hasFile(c));
}

TEST_F(RelativesTest, BeforeDeleteFolderClearsTheTree)
{
    const QString a = project(QStringLiteral("A"));
    const QString sub = project(QStringLiteral("A\\Sub"));
    const QString p = project(QStringLiteral("P"));
    const QString q = project(QStringLiteral("Q"));
    // A and its sub-folder both link with P, and A also with Q. Only P has a link that does not
    // lead into the tree of A.
    links(a, {{QStringLiteral("P"), QStringLiteral("P")}, {QStringLiteral("Q"), QStringLiteral("Q")}});
    links(sub, {{QStringLiteral("P"), QStringLiteral("P")}});
    links(p, {{QStringLiteral("A"), QStringLiteral("A")}, {QStringLiteral("Sub"), QStringLiteral("A\\Sub")},
              {QStringLiteral("other"), QStringLiteral("Q")}});
    links(q, {{QStringLiteral("A"), QStringLiteral("A")}});

    Relatives r;
    r.Read(a);
    // Sub-folders are handled along with A itself. Q loses its only link and with it its file,
    // while P keeps the one that points to Q.
    r.BeforeDeleteFolder();
    EXPECT_FALSE(hasFile(a));
    EXPECT_FALSE(hasFile(sub));
    EXPECT_FALSE(hasFile(q));
    ASSERT_EQ(read(p).size(), 1);
    EXPECT_EQ(read(p)[0].Name, QStringLiteral("other"));
}

TEST_F(RelativesTest, BeforeMoveFolderRepointsBackLinksAndRewritesEachLinkedFile)
{
    const QString a = project(QStringLiteral("A"));
    const QString sub = project(QStringLiteral("A\\Sub"));
    const QString p = project(QStringLiteral("P"));
    const QString q = project(QStringLiteral("Q"));
    const QString f = project(QStringLiteral("F"));
    links(a, {{QStringLiteral("P"), QStringLiteral("P")}, {QStringLiteral("Q"), QStringLiteral("Q")},
              {QStringLiteral("F"), QStringLiteral("F")}});
    links(sub, {{QStringLiteral("P"), QStringLiteral("P")}});
    links(p, {{QStringLiteral("A"), QStringLiteral("a")}, {QStringLiteral("Sub"), QStringLiteral("A\\Sub")}});
    // Q links elsewhere only: its file is written again all the same (the trailing bytes go).
    put(q, header(1) + rec("x", "Elsewhere") + "tail");
    // F holds a file of that name that is no links file: it stays as it is.
    put(f, "not a links file");

    Relatives r;
    r.Read(a);
    // The argument is the full new path, but the links store it relative to the root. Only the
    // leading part is exchanged, so A\Sub becomes New\A2\Sub, and the back link written as "a" is
    // matched without case.
    r.BeforeMoveFolder(m_root + QStringLiteral("\\New\\A2"));
    ASSERT_EQ(read(p).size(), 2);
    EXPECT_EQ(read(p)[0].Path, QStringLiteral("New\\A2"));
    EXPECT_EQ(read(p)[1].Path, QStringLiteral("New\\A2\\Sub"));
    EXPECT_EQ(bytesOf(q), header(1) + rec("x", "Elsewhere"));
    EXPECT_EQ(bytesOf(f), QByteArray("not a links file"));

    // A folder without links stops at once, even when its sub-folders have links.
    links(a, {});
    links(p, {{QStringLiteral("Sub"), QStringLiteral("A\\Sub")}});
    r.Read(a);
    r.BeforeMoveFolder(m_root + QStringLiteral("\\Z"));
    EXPECT_EQ(read(p)[0].Path, QStringLiteral("A\\Sub"));
}

TEST_F(RelativesTest, FolderOperationsLeaveDamagedLinkedFilesAlone)
{
    const QString a = project(QStringLiteral("A"));
    const QString p = project(QStringLiteral("P"));
    links(a, {{QStringLiteral("P"), QStringLiteral("P")}});
    // The last byte is cut off below, so the second record ends inside its path length. Reading
    // would keep the link to A and then fail; writing that partial list back would lose the rest
    // of the file.
    const QByteArray damaged = header(3) + rec("A", "A") + rec("cut", "");
    put(p, damaged.left(damaged.size() - 1));

    Relatives r;
    r.Read(a);
    // Queued after A has been read, so it answers the box raised by P's file during the move.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Relatives.Read"));
    r.BeforeMoveFolder(m_root + QStringLiteral("\\B"));
    EXPECT_EQ(bytesOf(p), damaged.left(damaged.size() - 1));
}

TEST_F(RelativesTest, BeforeCopyFolderAddsBackLinks)
{
    const QString a = project(QStringLiteral("A"));
    const QString sub = project(QStringLiteral("A\\Sub"));
    const QString p = project(QStringLiteral("P"));
    links(a, {{QStringLiteral("P"), QStringLiteral("P")}});
    links(sub, {{QStringLiteral("P"), QStringLiteral("P")}});
    links(p, {{QStringLiteral("A1"), QStringLiteral("A")}, {QStringLiteral("A2"), QStringLiteral("a")},
              {QStringLiteral("S"), QStringLiteral("A\\Sub")}});

    Relatives r;
    r.Read(a);
    r.BeforeCopyFolder(m_root + QStringLiteral("\\Copy"));
    const auto list = read(p);
    // The three old links stay and each gets a twin for the copy, with "_" added to its name. Two
    // links to A that differ in case give two twins.
    ASSERT_EQ(list.size(), 6);
    EXPECT_EQ(list[3], (Relative{QStringLiteral("A1_"), QStringLiteral("Copy")}));
    EXPECT_EQ(list[4], (Relative{QStringLiteral("A2_"), QStringLiteral("Copy")}));
    EXPECT_EQ(list[5], (Relative{QStringLiteral("S_"), QStringLiteral("Copy\\Sub")}));
}

// A link that leaves the projects root, climbing out or absolute, is followed by no upkeep
// step: the Relatives.dat of a folder outside is never added to, repointed or emptied, while
// the links inside the root are kept up as before.
TEST_F(RelativesTest, LinksLeavingTheRootAreIgnoredByTheUpkeep)
{
    // absolutePath gives the parent of the root, so this folder is a neighbour of the root,
    // reached from it by "..\outside".
    const QString outside = WinPath::fromNative(QFileInfo(WinPath::toNative(m_root)).absolutePath()
                                                + QStringLiteral("/outside"));
    QDir().mkpath(WinPath::toNative(outside));
    struct Step {
        const char *name;
        std::function<void(Relatives &)> run;
    } steps[] = {
        {"delete", [](Relatives &r) { r.BeforeDeleteFolder(); }},
        {"move", [this](Relatives &r) { r.BeforeMoveFolder(m_root + QStringLiteral("\\Moved")); }},
        {"copy", [this](Relatives &r) { r.BeforeCopyFolder(m_root + QStringLiteral("\\Copy")); }},
    };
    // The same folder is named by climbing at once, by climbing after a step down, and by its full
    // path.
    for (const QString &away : {QStringLiteral("..\\outside"), QStringLiteral("Sub\\..\\..\\outside"), outside}) {
        for (const Step &step : steps) {
            SCOPED_TRACE(away.toStdString() + " " + step.name);
            const QString a = project(QStringLiteral("A"));
            const QString p = project(QStringLiteral("P"));
            // All three files are written anew in each of the nine rounds, because every step
            // changes P. The outside link comes first, so the upkeep must pass over it and still
            // reach P.
            links(a, {{QStringLiteral("away"), away}, {QStringLiteral("P"), QStringLiteral("P")}});
            links(p, {{QStringLiteral("A"), QStringLiteral("A")}});
            // This back link gives each step something to remove, repoint or copy if the outside
            // folder were followed.
            links(outside, {{QStringLiteral("A"), QStringLiteral("A")}});
            const QByteArray before = bytesOf(outside);

            Relatives r;
            r.Read(a);
            step.run(r);
            EXPECT_EQ(bytesOf(outside), before);
            // Each step leaves a different trace in P: the link is removed, leads to Moved, or
            // gains a twin for Copy.
            EXPECT_NE(read(p), (QList<Relative>{{QStringLiteral("A"), QStringLiteral("A")}})) << "the link inside is kept up";
        }
    }
}

// On a full disk a save says so and the old file stays as it was.
TEST_F(RelativesTest, AFullDiskKeepsTheOldFileAndSaysSo)
{
    const QString a = project(QStringLiteral("A"));
    SmallDisk disk(WinPath::toNative(a));
    if (!disk.available())
        GTEST_SKIP() << "no small disk (needs root)";
    // The first file has to be saved between setting up the small disk and filling it, so that an
    // old version exists there.
    links(a, {{QStringLiteral("P"), QStringLiteral("P")}});
    const QByteArray before = bytesOf(a);
    ASSERT_TRUE(disk.fill());

    Relatives r;
    r.Read(a);
    // The 200 records add about 3.4 KB to the file.
    for (int i = 0; i < 200; ++i)
        r.AddItem({QStringLiteral("связь %1").arg(i), QStringLiteral("Q\\%1").arg(i)});
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Relatives.Save \nNo space left on device"));
    r.Save();
    // No pending answer means that the box with the system's error text really was shown.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(bytesOf(a), before);
}

} // namespace
