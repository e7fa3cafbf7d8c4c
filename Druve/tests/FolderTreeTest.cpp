// The folder tree of the table: sorting, made folders, name starts, folder search and sizes.

#include "ArchiveFixtures.h"
#include "RarWriter.h"

#include "Platform/Core/Vb.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using namespace Fixtures;

namespace {

struct Reader {
    ArcFileTable table;
    ArcListModel list;
    Reader() { preparePanel(list); table.setPreDefinedIconsCount(5); }
    bool read(const QString &native) { return table.ReadList(win(native), &list); }
};

// Reads a RAR archive of the named members (names ending in a separator are plain records).
void readNames(Reader &r, const QList<QByteArray> &names, const QList<quint32> &sizes = {})
{
    RarWriter w;
    for (int i = 0; i < names.size(); ++i) {
        RarWriter::Member m;
        m.name = names[i];
        m.data = QByteArray(int(sizes.value(i, 1)), 'x');
        m.dosTime = 0x5A8B6000 + quint32(i);
        w.add(m);
    }
    ASSERT_TRUE(r.read(TestEnv::writeFile(QStringLiteral("names.rar"), w.build())));
}

} // namespace

TEST(FolderTree, ZipListGainsItsFoldersAndNameStarts)
{
    const QString src = tree(QStringLiteral("src"), {{"docs/a.txt", "a"}, {"docs/img/b.png", "b"}, {"readme.txt", "r"}});
    const QString zip = TestEnv::home() + QStringLiteral("/t.zip");
    ASSERT_TRUE(run(QStringLiteral("zip"), {zip, "docs/", "docs/a.txt", "docs/img/b.png", "readme.txt"}, src));
    Reader r;
    ASSERT_TRUE(r.read(zip));
    ASSERT_EQ(paths(r.table), QStringList({"docs", "docs/a.txt", "docs/img", "docs/img/b.png", "readme.txt"}));
    const int starts[] = {1, 6, 6, 10, 1};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(r.table.entry(i).NameStart, starts[i - 1]) << i;
    EXPECT_EQ(r.table.entry(1).IconKey, "CloseFold");
    const ArcEntry &made = r.table.entry(3);
    EXPECT_EQ(made.IconKey, "CloseFold");
    EXPECT_EQ(made.SmallIconKey, "CloseFold");
    EXPECT_EQ(made.Size, 0);
    EXPECT_EQ(made.FileDate, r.table.entry(4).FileDate);
    EXPECT_EQ(made.Attributes, "");
}

TEST(FolderTree, MadeFoldersForPathsWithoutFolderRecords)
{
    // Expected entries in table order; "+" marks a folder entry.
    struct Case {
        QList<QByteArray> names;
        QStringList expected;
    } cases[] = {
        {{"x\\y\\z.txt"}, {"+x", "+x\\y", "x\\y\\z.txt"}},
        {{"b\\f2", "a\\f1"}, {"+a", "a\\f1", "+b", "b\\f2"}},
        {{"doc\\b.txt", "Doc\\A.TXT"}, {"+Doc", "Doc\\A.TXT", "doc\\b.txt"}},
        {{"\\"}, {"+"}},
        {{"d\\", "d\\\\", "d\\e"}, {"+d", "+d", "d\\e"}},
        // Separators sort first, so a folder is followed by its members whatever its siblings.
        {{"dir/sub/x.txt", "dir0.txt", "dir1\\y"}, {"+dir", "+dir/sub", "dir/sub/x.txt", "dir0.txt", "+dir1", "dir1\\y"}},
        {{"photos2\\x", "zzz", "photos\\a.jpg"}, {"+photos", "photos\\a.jpg", "+photos2", "photos2\\x", "zzz"}},
    };
    for (const Case &c : cases) {
        Reader r;
        readNames(r, c.names);
        QStringList got;
        for (int i = 1; i <= r.table.EntryCount(); ++i)
            got << (r.table.entry(i).IconKey == "CloseFold" ? QStringLiteral("+") : QString()) + r.table.entry(i).FullPath;
        EXPECT_EQ(got, c.expected);
    }
}

TEST(FolderTree, SortedInputOfManyMembers)
{
    // Already sorted and reversed inputs of many members come out sorted with every folder.
    for (bool reversed : {false, true}) {
        QList<QByteArray> names;
        for (int f = 0; f < 40; ++f)
            for (int i = 0; i < 500; ++i)
                names << QByteArray("f") + QByteArray::number(1000 + f) + "\\n" + QByteArray::number(100000 + i);
        if (reversed)
            std::reverse(names.begin(), names.end());
        Reader r;
        readNames(r, names);
        ASSERT_EQ(r.table.EntryCount(), 40 * 501);
        for (int i = 2; i <= r.table.EntryCount(); ++i)
            ASSERT_LT(Vb::TextCompare(r.table.entry(i - 1).FullPath, r.table.entry(i).FullPath), 0) << i;
        EXPECT_EQ(r.table.entry(1).FullPath, "f1000");
        EXPECT_EQ(r.table.entry(502).FullPath, "f1001");
    }
}

TEST(FolderTree, FolderSearchSizesAndFileLists)
{
    Reader r;
    readNames(r, {"a\\b\\c.txt", "b\\x.txt", "b\\sub\\y.txt", "c.txt", "d\\x.txt", "d\\y.txt"},
              {7, 1000, 2500, 3, 1, 2});
    ArcFileTable &t = r.table;
    EXPECT_EQ(ArcFileTableProbe::FindPathIndex(t, QString()), 1);
    const int b = indexOf(t, "b");
    EXPECT_EQ(ArcFileTableProbe::FindPathIndex(t, QStringLiteral("B")), b);
    EXPECT_EQ(ArcFileTableProbe::FindPathIndex(t, QStringLiteral("b/sub")), indexOf(t, "b\\sub"));
    int next = 0;
    EXPECT_EQ(ArcFileTableProbe::FolderSize(t, QStringLiteral("b"), b, next), 3500);
    EXPECT_EQ(next, indexOf(t, "c.txt"));
    EXPECT_EQ(ArcFileTableProbe::FolderSize(t, QStringLiteral("d"), indexOf(t, "d"), next), 3);

    EXPECT_EQ(ArcFileTableProbe::InsFold(t, QStringLiteral("d"), false), " \"x.txt\" \"y.txt\"");
    EXPECT_EQ(ArcFileTableProbe::InsFold(t, QStringLiteral("d"), true), " \"d\\x.txt\" \"d\\y.txt\"");
    EXPECT_EQ(ArcFileTableProbe::InsFold(t, QStringLiteral("zz"), false), "");
    {
        Reader docs;  // a plain prefix: "do" collects the files of "docs"
        readNames(docs, {"docs\\a.txt", "docs\\b.txt"});
        EXPECT_EQ(ArcFileTableProbe::InsFold(docs.table, QStringLiteral("do"), false), " \"a.txt\" \"b.txt\"");
    }

    EXPECT_EQ(ArcFileTableProbe::NamePart(QStringLiteral("docs\\a.txt"), 6), "a.txt");
    EXPECT_EQ(ArcFileTableProbe::NamePart(QStringLiteral("docs\\a.txt"), 0), "");

    // Insertion: position 0 appends, another position moves the rest down.
    ArcEntry e;
    e.FullPath = QStringLiteral("zz");
    const int n = t.EntryCount();
    ArcFileTableProbe::InsertEntry(t, e, 0);
    EXPECT_EQ(t.entry(n + 1).FullPath, "zz");
    e.FullPath = QStringLiteral("first");
    ArcFileTableProbe::InsertEntry(t, e, 1);
    EXPECT_EQ(t.entry(1).FullPath, "first");
    EXPECT_EQ(t.entry(2).FullPath, "a");
    EXPECT_EQ(t.EntryCount(), n + 2);

    t.Clear();
    EXPECT_EQ(t.EntryCount(), 0);
    EXPECT_EQ(ArcFileTableProbe::FindPathIndex(t, QString()), 0);
}
