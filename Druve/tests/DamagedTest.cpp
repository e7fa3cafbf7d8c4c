// Damaged and truncated archives of every kind: a clear result, no crash, no endless walk,
// and no member that the archive does not hold.

#include "ArchiveFixtures.h"
#include "RarWriter.h"

#include "tests/support/TestEnv.h"

#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

using namespace Fixtures;

namespace {

// Four files in the folders docs, docs/img and Папка make 7 entries at most. A change here must
// also reach the names in archives() and the limit of 7 below.
const QMap<QString, QByteArray> kFiles = {
    {"docs/a.txt", "hello hello hello"},
    {"docs/img/b.png", QByteArray(700, '\x01')},
    {QString::fromUtf8("Папка/файл.txt"), "x"},
    {"readme.txt", QByteArray(300, 'r')},
};

// The archives of kFiles by each archiver, and the RAR of the generator.
QList<QPair<QString, QByteArray>> archives()
{
    const QString src = tree(QStringLiteral("src"), kFiles);
    const QString h = TestEnv::home();
    const QStringList names{QStringLiteral("docs/a.txt"), QStringLiteral("docs/img/b.png"), QString::fromUtf8("Папка/файл.txt"),
                            QStringLiteral("readme.txt")};
    run(QStringLiteral("zip"), QStringList{h + "/t.zip"} + names, src);
    run(QStringLiteral("arj"), QStringList{"a", h + "/t.arj"} + names + QStringList{"-y"}, src);
    run(QStringLiteral("gcab"), QStringList{"-c", h + "/t.cab"} + names, src);
    RarWriter w;
    for (const QString &n : names) {
        RarWriter::Member m;
        // The RAR gets its names with backslashes, so the tests meet both separators.
        m.name = n.toUtf8().replace('/', '\\');
        m.host = 3;
        m.data = kFiles.value(n);
        w.add(m);
    }
    w.addComment("comment");
    return {{"zip", readAll(h + "/t.zip")}, {"arj", readAll(h + "/t.arj")}, {"cab", readAll(h + "/t.cab")}, {"rar", w.build()}};
}

// Every path an archive of kFiles may list: the members and their folders, either separator.
QSet<QString> knownPaths()
{
    QSet<QString> out;
    for (auto it = kFiles.begin(); it != kFiles.end(); ++it) {
        // Both spellings are followed up to the top folder: docs/img/b.png gives itself, docs/img
        // and docs, and then the same with backslashes.
        for (QString p : {it.key(), QString(it.key()).replace(u'/', u'\\')}) {
            out.insert(p);
            // A spelling holds one kind of separator, so the search for the other gives -1. Once
            // no folder is left k is -1 as well, which ends the loop.
            for (int k = p.lastIndexOf(u'/') < 0 ? int(p.lastIndexOf(u'\\')) : int(p.lastIndexOf(u'/')); k > 0;) {
                p = p.left(k);
                out.insert(p);
                const int a = int(p.lastIndexOf(u'/')), b = int(p.lastIndexOf(u'\\'));
                k = std::max(a, b);
            }
        }
    }
    return out;
}

} // namespace

TEST(DamagedArchives, TruncatedAtEveryLength)
{
    const QSet<QString> known = knownPaths();
    for (const auto &[kind, bytes] : archives()) {
        ASSERT_GT(bytes.size(), 100) << kind.toStdString();
        const QString path = TestEnv::home() + QStringLiteral("/cut.") + kind;
        // The length grows by 1 up to 200 and then by 7: 199, 200, 207, 214.
        for (int len = 0; len <= bytes.size(); len += (len < 200 ? 1 : 7)) {
            writeAll(path, bytes.left(len));
            // A new table and list for each cut, so entries of the cut before cannot be counted.
            ArcFileTable table;
            ArcListModel list;
            preparePanel(list);
            table.setPreDefinedIconsCount(5);
            // Whether a box is shown depends on the cut, so answers are queued before the read,
            // and clear() follows it before the next round.
            TestEnv::boxes().answerMsg(Boxes::vbOK).answerMsg(Boxes::vbOK);
            const bool ok = table.ReadList(win(path), &list);
            TestEnv::boxes().clear();
            // A cut archive may be refused or listed in part; either way the flag has to agree
            // with the result.
            EXPECT_EQ(table.IsArchive(), ok);
            for (int i = 1; i <= table.EntryCount(); ++i)
                EXPECT_TRUE(known.contains(table.entry(i).FullPath))
                    << kind.toStdString() << " cut at " << len << ": " << table.entry(i).FullPath.toStdString();
            if (len == bytes.size()) {
                EXPECT_TRUE(ok) << kind.toStdString();
                EXPECT_EQ(table.EntryCount(), 7) << kind.toStdString() << paths(table).join(u'|').toStdString();
            }
        }
    }
}

TEST(DamagedArchives, RandomBytesAndCorruptedHeaders)
{
    // A fixed seed gives the same random numbers in each run, though the archives are made anew
    // and may differ in their bytes.
    QRandomGenerator rng(20261221);
    for (const auto &[kind, bytes] : archives()) {
        const QString path = TestEnv::home() + QStringLiteral("/bad.") + kind;
        for (int round = 0; round < 300; ++round) {
            QByteArray damaged = bytes;
            // One to six bytes are overwritten; a position can come up twice, and a new value can
            // equal the old one.
            const int flips = 1 + int(rng.bounded(6));
            for (int f = 0; f < flips; ++f)
                damaged[int(rng.bounded(damaged.size()))] = char(rng.bounded(256));
            // Rounds 0, 50, 100, 150, 200 and 250 replace the archive by at most 4999 bytes of a
            // single value, and the changes made above are lost.
            if (round % 50 == 0)
                damaged = QByteArray(int(rng.bounded(5000)), char(rng.bounded(256)));
            writeAll(path, damaged);
            ArcFileTable table;
            ArcListModel list;
            preparePanel(list);
            table.setPreDefinedIconsCount(5);
            TestEnv::boxes().answerMsg(Boxes::vbOK).answerMsg(Boxes::vbOK);
            // The result is not checked, because a changed byte may or may not leave a readable
            // archive.
            table.ReadList(win(path), &list);
            TestEnv::boxes().clear();
            // No more members than the archive's bytes could hold.
            EXPECT_LE(table.EntryCount(), 2 * damaged.size() / 16 + 8) << kind.toStdString();
        }
    }
    // The same bytes behind a self-extracting stub, with the archive cut short.
    for (const auto &[kind, bytes] : archives()) {
        const QString path = TestEnv::home() + QStringLiteral("/sfx.exe");
        QByteArray stub(26000, 'M');
        if (kind == "arj")
            stub.replace(200, 6, "aRJsfX");
        // The lengths run from no archive at all to one that lacks its last byte.
        for (int len : {0, 10, 40, int(bytes.size()) / 2, int(bytes.size()) - 1}) {
            writeAll(path, stub + bytes.left(len));
            ArcFileTable table;
            ArcListModel list;
            preparePanel(list);
            table.setPreDefinedIconsCount(5);
            TestEnv::boxes().answerMsg(Boxes::vbOK).answerMsg(Boxes::vbOK);
            table.ReadList(win(path), &list);
            TestEnv::boxes().clear();
            EXPECT_LE(table.EntryCount(), 7) << kind.toStdString() << " " << len;
        }
    }
}
