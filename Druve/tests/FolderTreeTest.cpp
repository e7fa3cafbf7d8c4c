// The folder tree of the table: sorting, made folders, name starts, folder search and sizes.

#include "ArchiveFixtures.h"
#include "RarWriter.h"

#include "Platform/Core/Vb.h"
#include "tests/support/TestEnv.h"

#include "Druve/QuentaShim.h"

#include <QHash>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace Fixtures;

namespace {

// Bundles a table with the list view that ReadList fills. The list is prepared before any read,
// and read takes a native path, which win() turns into the form ReadList is given. A read replaces
// the entries of the one before, so loops over cases make a new Reader each time.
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
        // A member past the end of sizes gets one byte of data, so leaving sizes out makes every
        // member one byte long.
        m.data = QByteArray(int(sizes.value(i, 1)), 'x');
        // Each member gets its own stamp, and the index touches only the low 16 bits, the time
        // half. The longest list here has 20000 members and ends at 0x6000 + 19999 = 0xAE1F, so
        // the date half stays the same.
        m.dosTime = 0x5A8B6000 + quint32(i);
        w.add(m);
    }
    // ASSERT_TRUE returns from this helper only; after a failed read the caller still runs its own
    // checks.
    ASSERT_TRUE(r.read(TestEnv::writeFile(QStringLiteral("names.rar"), w.build())));
}

} // namespace

TEST(FolderTree, ZipListGainsItsFoldersAndNameStarts)
{
    const QString src = tree(QStringLiteral("src"), {{"docs/a.txt", "a"}, {"docs/img/b.png", "b"}, {"readme.txt", "r"}});
    const QString zip = TestEnv::home() + QStringLiteral("/t.zip");
    // Without -r, zip stores a record for docs/ but none for docs/img, so the second folder has to
    // be made by the reader.
    ASSERT_TRUE(run(QStringLiteral("zip"), {zip, "docs/", "docs/a.txt", "docs/img/b.png", "readme.txt"}, src));
    Reader r;
    ASSERT_TRUE(r.read(zip));
    ASSERT_EQ(paths(r.table), QStringList({"docs", "docs/a.txt", "docs/img", "docs/img/b.png", "readme.txt"}));
    // NameStart counts from 1 and points just past the last separator: in "docs/img/b.png" that
    // separator is character 9, so the name starts at 10. Without a separator it is 1.
    const int starts[] = {1, 6, 6, 10, 1};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(r.table.entry(i).NameStart, starts[i - 1]) << i;
    EXPECT_EQ(r.table.entry(1).IconKey, "CloseFold");
    // Entry 3 is docs/img, the made folder. It takes its date from the member right after it, and
    // has size 0 and no attributes.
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
        // A name that is only a separator becomes a folder with an empty path. "d\" and "d\\" both
        // lose their trailing separators and stay as two equal entries, and d\e then needs no
        // third. Where folders differ in letter case only, one is made, spelled as in the member
        // that sorts first: A.TXT comes before b.txt, so it is "Doc".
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
        // The numbers have a fixed width, starting at 1000 and 100000, so that text order equals
        // numeric order and the input really is sorted.
        for (int f = 0; f < 40; ++f)
            for (int i = 0; i < 500; ++i)
                names << QByteArray("f") + QByteArray::number(1000 + f) + "\\n" + QByteArray::number(100000 + i);
        if (reversed)
            std::reverse(names.begin(), names.end());
        Reader r;
        readNames(r, names);
        // Each of the 40 folders adds one made entry to its 500 members.
        ASSERT_EQ(r.table.EntryCount(), 40 * 501);
        // The comparison is strict, so it also fails if a folder was made twice.
        for (int i = 2; i <= r.table.EntryCount(); ++i)
            ASSERT_LT(Vb::TextCompare(r.table.entry(i - 1).FullPath, r.table.entry(i).FullPath), 0) << i;
        EXPECT_EQ(r.table.entry(1).FullPath, "f1000");
        // f1000 and its 500 members fill entries 1 to 501.
        EXPECT_EQ(r.table.entry(502).FullPath, "f1001");
    }
}

TEST(FolderTree, RandomPathsSortByTheKeyRules)
{
    // Paths of few components, so that many share long prefixes, in Latin and Cyrillic letters of
    // both cases, with both separators; read in a shuffled order.
    const QStringList parts = {"a", "A", "b", "doc", "Doc", "documents", "x1", "x10", "x2", "б", "Б", "е",
                               "ё", "Ё", "ж", "документ", "Документы", "ёлка", "елка", "я"};
    // The fixed seed gives the same paths on every run, so a failure can be repeated.
    QRandomGenerator rng(7);
    QStringList names;
    for (int i = 0; i < 3000; ++i) {
        QString path;
        const int depth = 1 + int(rng.bounded(4));
        for (int d = 0; d < depth; ++d) {
            if (d > 0)
                path += rng.bounded(2) ? u'/' : u'\\';
            path += parts[int(rng.bounded(parts.size()))];
        }
        // Repeated names are expected: a path of one component has only 20 * 20 = 400 forms. The
        // order check below has to cope with them.
        names << path + u'.' + parts[int(rng.bounded(parts.size()))];
    }
    RarWriter w;
    for (const QString &name : names) {
        RarWriter::Member m;
        m.name = name.toUtf8();
        m.utf8Name = true;
        m.host = 3;
        w.add(m);
    }
    Reader r;
    ASSERT_TRUE(r.read(TestEnv::writeFile(QStringLiteral("random.rar"), w.build())));

    // The rules: separators before everything, letter case folded, "ё" right after "е".
    auto weight = [](QChar c) -> quint32 {
        // Any other letter weighs its folded code times two, which is even and above 1, and that
        // leaves an odd slot for "ё": "е" is 0x86A, "ё" 0x86B and "ж" 0x86C.
        if (c == u'/' || c == u'\\')
            return 1;
        const char16_t f = c.toCaseFolded().unicode();
        return f == u'ё' ? (quint32(u'е') << 1) | 1 : quint32(f) << 1;
    };
    auto less = [&](const QString &a, const QString &b) {
        for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
            if (weight(a[i]) != weight(b[i]))
                return weight(a[i]) < weight(b[i]);
        // With an equal start the shorter path comes first, which puts a folder ahead of its
        // contents.
        return a.size() < b.size();
    };
    const ArcFileTable &t = r.table;
    QHash<QString, int> firstRead;
    for (int i = 0; i < names.size(); ++i)
        firstRead.insert(names[i], i);
    QMap<QString, int> lastOfKey;  // folded key -> reading position of the last member met
    for (int i = 1; i <= t.EntryCount(); ++i) {
        const ArcEntry e = t.entry(i);
        if (i > 1) {
            // Equal keys are allowed as neighbours, since members may differ only in letter case
            // or in the kind of separator.
            ASSERT_FALSE(less(e.FullPath, t.entry(i - 1).FullPath)) << i << " " << e.FullPath.toStdString();
        }
        if (e.IconKey == "CloseFold")
            continue;
        // Members of equal keys keep the order they were read in.
        QString key;
        // Both separators weigh 1 and case is folded, so "a/b.a" and "A\B.a" build the same key.
        for (QChar c : e.FullPath)
            key += QChar(char16_t(weight(c)));
        // The search for this exact spelling starts after the last member met with the same key,
        // or at 0 for a new key. If two such members had changed places, the one read earlier
        // would be looked for too late in the list.
        const int at = int(names.indexOf(e.FullPath, lastOfKey.value(key, -1) + 1));
        ASSERT_GE(at, 0) << e.FullPath.toStdString();
        lastOfKey.insert(key, at);
        // A member follows its folder with nothing but the folder's contents between them.
        const QString parent = QuentaShim::ParDir(e.FullPath);
        if (parent.isEmpty())
            continue;
        int j = i - 1;
        // Walks back to the nearest folder entry that equals the parent. Each entry passed on the
        // way must lie under that parent; the added separator keeps "documents\x" from counting as
        // part of "doc".
        while (j >= 1 && !(t.entry(j).IconKey == "CloseFold" && QuentaShim::ComparePath(t.entry(j).FullPath, parent) == 0)) {
            ASSERT_TRUE(QuentaShim::SlashReverse(t.entry(j).FullPath, false).startsWith(QuentaShim::SlashReverse(parent, false) + u'\\',
                                                                                       Qt::CaseInsensitive))
                << e.FullPath.toStdString() << " after " << t.entry(j).FullPath.toStdString();
            --j;
        }
        // j is 0 when the walk ran off the front of the table without meeting the folder.
        ASSERT_GE(j, 1) << "no folder for " << e.FullPath.toStdString();
    }
}

TEST(FolderTree, EntriesKeepEveryField)
{
    Reader r;
    RarWriter w;
    RarWriter::Member big;
    big.name = "big.bin";
    big.highUnpacked = 1u << 10;  // 2^42 bytes and one
    big.data = "x";
    w.add(big);
    ASSERT_TRUE(r.read(TestEnv::writeFile(QStringLiteral("big.rar"), w.build())));
    // A size cut to 32 bits would come back as 1 here.
    EXPECT_EQ(r.table.entry(1).Size, (qint64(1) << 42) + 1);

    // Values unlike those of a RAR member: a negative size, a date with a fraction (.75 is 18:00)
    // and attributes with trailing spaces. They must come back unchanged.
    ArcEntry e;
    e.FullPath = QStringLiteral("Ёлка\\новая.txt");
    e.Size = -5;
    e.FileDate = 45000.75;
    e.IconKey = e.SmallIconKey = QStringLiteral("TextFile");
    e.Attributes = QStringLiteral("ar  ");
    ArcFileTableProbe::InsertEntry(r.table, e, 1);
    const ArcEntry got = r.table.entry(1);
    EXPECT_EQ(got.FullPath, e.FullPath);
    EXPECT_EQ(got.Size, -5);
    EXPECT_EQ(got.FileDate, 45000.75);
    EXPECT_EQ(got.IconKey, "TextFile");
    EXPECT_EQ(got.SmallIconKey, "TextFile");
    EXPECT_EQ(got.Attributes, "ar  ");
    // NameStart was not set in e; it is worked out from the path, in characters. "Ёлка\" has 5, so
    // the name starts at 6, while in UTF-8 bytes it would be 10.
    EXPECT_EQ(got.NameStart, 6);
    EXPECT_EQ(r.table.entry(2).FullPath, "big.bin");
    EXPECT_EQ(r.table.entry(3).FullPath, "");  // past the end: an empty entry
}

TEST(FolderTree, FolderSearchSizesAndFileLists)
{
    Reader r;
    readNames(r, {"a\\b\\c.txt", "b\\x.txt", "b\\sub\\y.txt", "c.txt", "d\\x.txt", "d\\y.txt"},
              {7, 1000, 2500, 3, 1, 2});
    ArcFileTable &t = r.table;
    // The empty path stands for the root and gives 1, though entry 1 is the folder "a". In an
    // empty table it gives 0, as checked at the end.
    EXPECT_EQ(ArcFileTableProbe::FindPathIndex(t, QString()), 1);
    const int b = indexOf(t, "b");
    EXPECT_EQ(ArcFileTableProbe::FindPathIndex(t, QStringLiteral("B")), b);
    EXPECT_EQ(ArcFileTableProbe::FindPathIndex(t, QStringLiteral("b/sub")), indexOf(t, "b\\sub"));
    int next = 0;
    // The sum goes through subfolders: x.txt 1000 and sub\y.txt 2500. next comes back as the first
    // entry behind the folder, here c.txt.
    EXPECT_EQ(ArcFileTableProbe::FolderSize(t, QStringLiteral("b"), b, next), 3500);
    EXPECT_EQ(next, indexOf(t, "c.txt"));
    // d is the last folder, so here the sum ends with the table and not at a following entry.
    EXPECT_EQ(ArcFileTableProbe::FolderSize(t, QStringLiteral("d"), indexOf(t, "d"), next), 3);

    // Each name is quoted with a space before it. The flag chooses between bare names and full
    // paths, and a folder with no match gives an empty string.
    EXPECT_EQ(ArcFileTableProbe::InsFold(t, QStringLiteral("d"), false), " \"x.txt\" \"y.txt\"");
    EXPECT_EQ(ArcFileTableProbe::InsFold(t, QStringLiteral("d"), true), " \"d\\x.txt\" \"d\\y.txt\"");
    EXPECT_EQ(ArcFileTableProbe::InsFold(t, QStringLiteral("zz"), false), "");
    {
        Reader docs;  // a plain prefix: "do" collects the files of "docs"
        readNames(docs, {"docs\\a.txt", "docs\\b.txt"});
        EXPECT_EQ(ArcFileTableProbe::InsFold(docs.table, QStringLiteral("do"), false), " \"a.txt\" \"b.txt\"");
    }

    EXPECT_EQ(ArcFileTableProbe::NamePart(QStringLiteral("docs\\a.txt"), 6), "a.txt");
    // Start 0 means there is no name part, so the result is empty and not the whole path.
    EXPECT_EQ(ArcFileTableProbe::NamePart(QStringLiteral("docs\\a.txt"), 0), "");

    // Insertion: position 0 appends, another position moves the rest down.
    ArcEntry e;
    e.FullPath = QStringLiteral("zz");
    // Taken before the insertions, so n + 1 is the place of the appended entry and n + 2 the final
    // count.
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
