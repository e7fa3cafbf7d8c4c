// The decisions of moves and of the panel-to-panel copy on real folders, without a window.

#include "Platform/Core/WinPath.h"
#include "Quenta/Relatives.h"
#include "Tovrel/panels/PanelMove.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using PanelMove::CopyPlan;
using PanelMove::MoveWay;

// Expected paths are built through this, so they have the same Windows form the code under test
// uses. pairs() calls it with an empty string and adds a backslash itself, so its prefix works as
// long as the converted home comes back without one at the end.
QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + QLatin1Char('/') + relative);
}

// Both picture kinds get the same value. alt is the number of the folder in the source set the row
// comes from: 0 for the panel's own folder, 1 for the first alternative. table is a position in
// the NameTable counted from 1, and 0 means the row has no display name record.
PanelFileOp::Row row(const QString &text, const QString &kind, const QString &type = {}, int alt = 0, int table = 0)
{
    PanelFileOp::Row r;
    r.kind = r.smallKind = kind;
    r.text = text;
    r.type = type;
    r.altNumber = alt;
    r.tableIndex = table;
    return r;
}

// Each pair as "source > target #number", the paths relative to the home.
QStringList pairs(const CopyPlan &plan)
{
    // The trailing backslash belongs to the prefix, so a stripped path starts directly with the
    // folder name.
    const QString home = win(QString()) + QLatin1Char('\\');
    QStringList out;
    // remove() edits in place, so each path is copied first. A pair from S\b into the second
    // alternative folder T2 comes out as "S\b > T2\b #2", with the number of the target folder
    // last.
    for (const PanelMove::CopyPair &p : plan.pairs)
        out << QString(p.source).remove(home) + QStringLiteral(" > ") + QString(p.target).remove(home) +
                   QStringLiteral(" #") + QString::number(p.pathNumber);
    return out;
}

TEST(MoveCore, F6TakesItsWayByBothArchiveFlags)
{
    // The first flag belongs to the source and the second to the target, with -1 for an archive
    // and 0 for a plain folder. Two archives give None, so there is no way to move directly
    // between them.
    EXPECT_EQ(PanelMove::moveWay(0, 0), MoveWay::Ordinary);
    EXPECT_EQ(PanelMove::moveWay(-1, 0), MoveWay::OutOfArchive);
    EXPECT_EQ(PanelMove::moveWay(0, -1), MoveWay::IntoArchive);
    EXPECT_EQ(PanelMove::moveWay(-1, -1), MoveWay::None);
    // Partners face each other across the window: 3 goes with 2 and 4 with 1, so the two numbers
    // add up to 5.
    EXPECT_EQ(PanelMove::movePartner(3), 2);
    EXPECT_EQ(PanelMove::movePartner(4), 1);
}

TEST(MoveCore, CopyPairsFollowTheFolderSets)
{
    // T1 and Gone are left out on purpose, as later targets name them and need them missing. Sub
    // exists in both S and SA, so one row can stand for two folders.
    for (const char *dir : {"S/Sub", "SA/Sub", "T", "T2", "Other"})
        TestEnv::makeDir(QString::fromLatin1(dir));
    TestEnv::writeFile(QStringLiteral("S/a.txt"), "a");
    TestEnv::writeFile(QStringLiteral("S/b"), "b");
    // A Place is the panel's own folder followed by its alternatives. Here S is number 0 and SA
    // number 1.
    const PanelFileOp::Place source{win(QStringLiteral("S")), {win(QStringLiteral("SA"))}};
    const PanelFileOp::Place target{win(QStringLiteral("T")), {win(QStringLiteral("T1")), win(QStringLiteral("T2"))}};
    // The own folder and T1 are both missing, so the first usable folder is T2. Its pairs must
    // carry number 2, its place in the set, and not 1 for being the first that exists.
    const PanelFileOp::Place onlySecond{win(QStringLiteral("Gone")), {win(QStringLiteral("T1")), win(QStringLiteral("T2"))}};
    const PanelFileOp::Place nowhere{win(QStringLiteral("Gone")), {win(QStringLiteral("T1"))}};
    NameTable table;
    NameRecord shown;
    // Record 1 ties the disk name a.txt to a display name. A row pointing at it shows the display
    // name, while the planned paths must use the disk name.
    shown.WinName = QStringLiteral("a");
    shown.WinExtension = QStringLiteral("txt");
    shown.NewName = QStringLiteral("Отчёт");
    shown.NewExtension = QStringLiteral("txt");
    table << shown;

    // pairs and items count different things. An item is a row that was accepted, a pair is one
    // source and target to copy. A folder found in both S and SA gives one item with two pairs,
    // and so does one file multiplied into T and T2.
    struct Case {
        const char *what;
        QList<PanelFileOp::Row> rows;
        PanelFileOp::Place target;
        int targetPanel;
        bool multiply;
        QStringList pairs;
        int items;
    } cases[] = {
        {"refused kinds stay selected",
         {row(QStringLiteral(".."), QStringLiteral("DirUp")), row(QStringLiteral("W"), QStringLiteral("Work")),
          row(QStringLiteral("P"), QStringLiteral("Package"))},
         target, 4, false, {}, 0},
        {"a file without extension keeps its bare name",
         {row(QStringLiteral("b"), QStringLiteral("Any_File"), PanelFileOp::kNoExtension)},
         target, 4, false, {QStringLiteral("S\\b > T\\b #0")}, 1},
        {"a display name copies the file under its disk name",
         {row(QStringLiteral("Отчёт"), QStringLiteral("Any_File"), QStringLiteral("txt"), 0, 1)},
         target, 4, false, {QStringLiteral("S\\a.txt > T\\a.txt #0")}, 1},
        {"a folder is taken from every folder of the source set",
         {row(QStringLiteral("Sub"), QStringLiteral("CloseFold"))},
         target, 4, false, {QStringLiteral("S\\Sub > T\\Sub #0"), QStringLiteral("SA\\Sub > T\\Sub #0")}, 1},
        {"folders go neither into Quick Launch nor into the cache",
         {row(QStringLiteral("Sub"), QStringLiteral("CloseFold")), row(QStringLiteral("b"), QStringLiteral("Any_File"))},
         target, 3, false, {QStringLiteral("S\\b > T\\b #0")}, 1},
        {"a missing own folder gives way to the first existing alternative folder",
         {row(QStringLiteral("b"), QStringLiteral("Any_File"))},
         onlySecond, 4, false, {QStringLiteral("S\\b > T2\\b #2")}, 1},
        {"multiply adds the existing alternative folders only",
         {row(QStringLiteral("b"), QStringLiteral("Any_File"))},
         target, 4, true, {QStringLiteral("S\\b > T\\b #0"), QStringLiteral("S\\b > T2\\b #2")}, 1},
        {"multiply with the receiving folder in the set adds it once",
         {row(QStringLiteral("b"), QStringLiteral("Any_File"))},
         onlySecond, 4, true, {QStringLiteral("S\\b > T2\\b #2")}, 1},
        {"a row of an alternative folder comes from there",
         {row(QStringLiteral("Sub"), QStringLiteral("CloseFold"), {}, 1)},
         target, 1, false, {QStringLiteral("SA\\Sub > T\\Sub #0")}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const CopyPlan plan = PanelMove::planCopy(c.rows, source, c.target, c.targetPanel, c.multiply, table);
        // Rows that are all refused give an empty plan, but that is not a missing destination: the
        // target folder exists.
        EXPECT_FALSE(plan.noDestination);
        // The lists are compared in order, so the own folder must come before the alternatives,
        // both among the sources and among the targets.
        EXPECT_EQ(pairs(plan), c.pairs);
        EXPECT_EQ(plan.items.size(), c.items);
    }

    // Neither folder of this set exists, so the plan must stop with the flag and no pairs. The
    // folder it reports is the panel's own one, Gone, and not the last alternative tried.
    const CopyPlan none = PanelMove::planCopy({row(QStringLiteral("b"), QStringLiteral("Any_File"))}, source, nowhere, 4,
                                              false, table);
    EXPECT_TRUE(none.noDestination);
    EXPECT_TRUE(none.pairs.isEmpty());
    EXPECT_EQ(none.missingFolder, win(QStringLiteral("Gone")));
    // The display record carries no no-extension text.
    const CopyPlan bare = PanelMove::planCopy(
        {row(QStringLiteral("Имя"), QStringLiteral("Any_File"), PanelFileOp::kNoExtension, 0, 1)}, source, target, 4, false,
        table);
    // The size is asserted because at(0) needs an item to be there.
    ASSERT_EQ(bare.items.size(), 1);
    EXPECT_TRUE(bare.items.at(0).named);
    // Record 1 holds "txt" as its display extension, yet the result is empty: the row's
    // no-extension mark decides, and it is turned into an empty extension and not copied as text.
    EXPECT_EQ(bare.items.at(0).names.newExtension, QString());
}

TEST(MoveCore, ArrivalIsWhatTheEngineReportsDone)
{
    // The result is filled in by hand, so arrived() is judged on the reported outcomes alone. None
    // of these paths has to exist.
    FileOperation::Result r;
    r.items << FileOperation::ItemResult{QStringLiteral("C:\\S\\a"), QStringLiteral("C:\\T\\Sub\\a"),
                                         FileOperation::Outcome::Done, {}};
    r.items << FileOperation::ItemResult{QStringLiteral("C:\\S\\b"), QStringLiteral("C:\\T\\b"),
                                         FileOperation::Outcome::Skipped, {}};
    // No item names the folder itself. One finished file below it is enough for the folder to
    // count as arrived.
    EXPECT_TRUE(PanelMove::arrived(r, QStringLiteral("C:\\T\\Sub")));
    // The path matches an item exactly, but that item was skipped.
    EXPECT_FALSE(PanelMove::arrived(r, QStringLiteral("C:\\T\\b")));
    // "C:\T\Su" begins the text of "C:\T\Sub\a" without being a folder above it. The match has to
    // end at a path separator.
    EXPECT_FALSE(PanelMove::arrived(r, QStringLiteral("C:\\T\\Su")));
}

TEST(MoveCore, RelativesFollowAFolderOnlyOnceItMoved)
{
    const QString root = win(QStringLiteral("R"));
    for (const char *dir : {"R/P1/Inner", "R/P2", "R/P3", "R/New", "Outside"})
        TestEnv::makeDir(QString::fromLatin1(dir));
    // Save() takes no folder, so the Read() before it also settles where the list is written.
    auto link = [](const QString &folder, const QList<Relative> &links) {
        Relatives r;
        r.Read(folder);
        for (const Relative &l : links)
            r.AddItem(l);
        r.Save();
    };
    auto linksOf = [](const QString &folder) {
        Relatives r;
        r.Read(folder);
        QStringList out;
        // Listitems() counts from 1 up to and including ListCount().
        for (int i = 1; i <= r.ListCount(); ++i)
            out << r.Listitems(i).Path;
        return out;
    };
    // The links run both ways: P1 names P2 and P2 names P1, and the same holds for Inner and P3.
    // Paths are stored relative to the root, which is why Outside is written with "..".
    link(root + QStringLiteral("\\P1"), {{QStringLiteral("two"), QStringLiteral("P2")},
                                         {QStringLiteral("out"), QStringLiteral("..\\Outside")}});
    link(root + QStringLiteral("\\P1\\Inner"), {{QStringLiteral("three"), QStringLiteral("P3")}});
    link(root + QStringLiteral("\\P2"), {{QStringLiteral("one"), QStringLiteral("P1")}});
    link(root + QStringLiteral("\\P3"), {{QStringLiteral("inner"), QStringLiteral("P1\\Inner")}});
    link(win(QStringLiteral("Outside")), {{QStringLiteral("one"), QStringLiteral("P1")}});

    // Not moved yet: nothing changes.
    PanelMove::followRelatives(root + QStringLiteral("\\P1"), root + QStringLiteral("\\New\\P1"), root);
    // The same call is repeated after the rename with the same arguments, so the difference in
    // outcome can only come from what is on the disk.
    EXPECT_EQ(linksOf(root + QStringLiteral("\\P2")), QStringList{QStringLiteral("P1")});

    // Asserted, because the checks below mean nothing if the folder did not really move.
    ASSERT_TRUE(QDir().rename(TestEnv::home() + QStringLiteral("/R/P1"), TestEnv::home() + QStringLiteral("/R/New/P1")));
    PanelMove::followRelatives(root + QStringLiteral("\\P1"), root + QStringLiteral("\\New\\P1"), root);
    EXPECT_EQ(linksOf(root + QStringLiteral("\\P2")), QStringList{QStringLiteral("New\\P1")});
    // A link to a folder inside the moved one follows as well: the leading P1 of "P1\Inner"
    // becomes "New\P1" and the rest is kept.
    EXPECT_EQ(linksOf(root + QStringLiteral("\\P3")), QStringList{QStringLiteral("New\\P1\\Inner")});
    // A link out of the root is not followed.
    EXPECT_EQ(linksOf(win(QStringLiteral("Outside"))), QStringList{QStringLiteral("P1")});
}

} // namespace
