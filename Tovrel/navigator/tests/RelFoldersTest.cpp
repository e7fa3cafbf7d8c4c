/*
 * Covers RelFolders, which keeps the links between projects in a hidden Relatives.dat inside each
 * project folder. A link is a name plus the target's path below the projects root, and a linked
 * pair has two entries, one in each folder, so most operations must change the far side's file as
 * well. The tests create folders, link them in pairs, run one operation, and read both sides back
 * from disk. Links are numbered from 1 in the calls under test, while the lists themselves are
 * indexed from 0.
 */
#include "Tovrel/navigator/RelFolders.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Quenta/Relatives.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class RelFoldersTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_native = TestEnv::makeDir(QStringLiteral("Projects"));
        m_root = WinPath::fromNative(m_native);
    }
    // Creates the folder and returns its Windows path: "Proj\Sub" is made with forward slashes on
    // disk and returned with the backslash.
    QString project(const QString &rel)
    {
        QDir().mkpath(m_native + u'/' + QString(rel).replace(u'\\', u'/'));
        return m_root + u'\\' + rel;
    }
    static QString dat(const QString &folder) { return WinPath::toNative(folder + QStringLiteral("\\Relatives.dat")); }
    RelLinks read(const QString &folder) const { return rel().Relatives_Read(folder); }
    // A new object for each call. What one call leaves for the next is therefore in the files, not
    // in memory.
    RelFolders rel() const { return RelFolders(m_root); }
    // Two projects linked both ways.
    void link(const QString &a, const QString &nameA, const QString &b, const QString &nameB)
    {
        // Both lists are read before being extended, so repeated calls add links instead of
        // replacing them. Each side stores the name of the other: a's file gets nameB and b's file
        // gets nameA. keyOf turns the full path into the one below the root.
        RelLinks la = read(a), lb = read(b);
        la.append({nameB, rel().keyOf(b)});
        lb.append({nameA, rel().keyOf(a)});
        ASSERT_TRUE(rel().Relatives_write(a, la));
        ASSERT_TRUE(rel().Relatives_write(b, lb));
    }

    QString m_native, m_root;
};

TEST_F(RelFoldersTest, WriteReadRemoveAndTheFileIsHidden)
{
    const QString a = project(QStringLiteral("Альфа"));
    const RelLinks links = {{QStringLiteral("Бета"), QStringLiteral("Beta")}, {QStringLiteral("G"), QStringLiteral("Dir\\Гамма")}};
    ASSERT_TRUE(rel().Relatives_write(a, links));
    EXPECT_EQ(read(a), links);
    // Compared for equality, so hidden must be the sole attribute set.
    EXPECT_EQ(Files::GetAttr(a + QStringLiteral("\\Relatives.dat")), int(Files::vbHidden));
    // The file is the common library's layout.
    EXPECT_EQ(TestEnv::readFile(dat(a)), Relatives::Encode({{QStringLiteral("Бета"), QStringLiteral("Beta")},
                                                            {QStringLiteral("G"), QStringLiteral("Dir\\Гамма")}}));
    // Writing an empty list removes the file instead of leaving an empty one behind.
    ASSERT_TRUE(rel().Relatives_write(a, {}));
    EXPECT_FALSE(QFileInfo::exists(dat(a)));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

// A damaged or lying file: the error box names the procedure, whole links are kept, nothing else.
TEST_F(RelFoldersTest, DamagedFilesReadWhatIsWhole)
{
    const QString a = project(QStringLiteral("A"));
    const QByteArray good = Relatives::Encode({{QStringLiteral("x"), QStringLiteral("X")}, {QStringLiteral("y"), QStringLiteral("Y")}});
    struct Case {
        const char *what;
        QByteArray bytes;
        int links;
        bool box;
    };
    // QByteArray detaches on the first write, so changing these bytes leaves good intact for the
    // other cases.
    QByteArray hugeCount = good;
    hugeCount[10] = char(0xFF);
    hugeCount[11] = char(0x7F);
    // Damage is told apart from absence. A foreign signature or an empty file simply means no
    // links, with no box and ok still true. A file cut by one byte loses its second link but keeps
    // the first, and an impossible count yields nothing; both show the box and set ok to false.
    const Case cases[] = {
        {"foreign", QByteArray("XXXX") + good.mid(4), 0, false},
        {"cut in the second link", good.left(good.size() - 1), 1, true},
        {"count beyond the file", hugeCount, 0, true},
        {"empty", QByteArray(), 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The record of boxes is emptied for each case, because the count checked below must be
        // this case's own.
        TestEnv::boxes().clear();
        if (c.box)
            TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("В процедуре Relatives_Read"));
        TestEnv::writeFile(dat(a), c.bytes);
        bool ok = true;
        EXPECT_EQ(rel().Relatives_Read(a, &ok).size(), c.links);
        // A false ok warns the caller that the list may be incomplete although some links were
        // returned.
        EXPECT_EQ(ok, !c.box);
        ASSERT_EQ(TestEnv::boxes().shown().size(), c.box ? 1 : 0);
        if (c.box)
            EXPECT_TRUE(TestEnv::boxes().shown().front().prompt.contains(QStringLiteral("В процедуре Relatives_Read")));
        // Shows that the queued answer was used and none is left to serve a later box.
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    }
}

TEST_F(RelFoldersTest, LinksNeverResolveOutsideTheRoot)
{
    const RelFolders r = rel();
    EXPECT_EQ(r.resolve(QStringLiteral("A\\B")), m_root + QStringLiteral("\\A\\B"));
    // Refused are climbing out, a drive, a leading backslash, an empty path and any "." part.
    // "A\..\..\x" goes back to the root and then one step above it. "A\.\B" would stay inside and
    // is refused all the same.
    for (const char *bad : {"..\\Outside", "A\\..\\..\\x", "C:\\Windows", "\\abs", "", ".", "A\\.\\B"})
        EXPECT_EQ(r.resolve(QString::fromUtf8(bad)), QString()) << bad;
    // A link file that points out of the tree: deleting with its mirror touches nothing there.
    const QString a = project(QStringLiteral("A"));
    const QString outside = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Outside")));
    // The outside folder holds a link back to A, exactly the entry a careless mirror deletion
    // would remove.
    ASSERT_TRUE(r.Relatives_write(outside, {{QStringLiteral("back"), QStringLiteral("A")}}));
    RelLinks la = {{QStringLiteral("out"), QStringLiteral("..\\Outside")}};
    ASSERT_TRUE(r.Relatives_write(a, la));
    // Deletes the first link and asks for its mirror too. The link leaves the list passed in,
    // while the mirror side cannot be resolved and stays as it was.
    r.DeleteRelative(a, la, 1, true);
    EXPECT_TRUE(la.isEmpty());
    EXPECT_EQ(read(outside).size(), 1);
}

// Mirrors are found on whole components: "Proj" is not "Project2".
TEST_F(RelFoldersTest, RenameRepointsMirrorsOnWholeNamesAfterTheMove)
{
    const QString a = project(QStringLiteral("Proj"));
    const QString b = project(QStringLiteral("Other"));
    const QString twin = project(QStringLiteral("Project2"));
    project(QStringLiteral("Proj\\Sub"));
    const QString sub = a + QStringLiteral("\\Sub");
    // After these three calls Other's file lists "Proj", "Project2" and "Proj\Sub" in that order,
    // which the indexes below rely on.
    link(a, QStringLiteral("A"), b, QStringLiteral("B"));
    link(twin, QStringLiteral("T"), b, QStringLiteral("B"));
    link(sub, QStringLiteral("S"), b, QStringLiteral("B"));
    // Case differs in the mirror: still found.
    RelLinks lb = read(b);
    lb[0].Path = QStringLiteral("PROJ");
    ASSERT_TRUE(rel().Relatives_write(b, lb));

    const QString renamed = m_root + QStringLiteral("\\Renamed");
    // The folder is moved on disk first. The fix then gets the old and the new path and works with
    // the files at their new place.
    ASSERT_TRUE(QDir().rename(WinPath::toNative(a), WinPath::toNative(renamed)));
    rel().RelativesFixAfterRename(a, renamed);
    const RelLinks after = read(b);
    ASSERT_EQ(after.size(), 3);
    // The leading part is swapped as a whole: "PROJ" becomes "Renamed" and "Proj\Sub" becomes
    // "Renamed\Sub", while "Project2" stays.
    EXPECT_EQ(after[0].Path, QStringLiteral("Renamed"));
    EXPECT_EQ(after[1].Path, QStringLiteral("Project2"));
    EXPECT_EQ(after[2].Path, QStringLiteral("Renamed\\Sub"));
    // The renamed folder's own file moved with it, unchanged.
    EXPECT_EQ(read(renamed).value(0).Path, QStringLiteral("Other"));
}

TEST_F(RelFoldersTest, DeleteUnderRemovesBothSidesAndStopsAtLinks)
{
    const QString a = project(QStringLiteral("A"));
    const QString b = project(QStringLiteral("B"));
    const QString c = project(QStringLiteral("C"));
    project(QStringLiteral("A\\Inner"));
    // Three pairs: A with B, A\Inner with C, and B with C. Deleting under A must take the first
    // two from both ends and leave the third alone.
    link(a, QStringLiteral("a"), b, QStringLiteral("b"));
    link(a + QStringLiteral("\\Inner"), QStringLiteral("i"), c, QStringLiteral("c"));
    link(b, QStringLiteral("b"), c, QStringLiteral("c"));
    // A directory link back up the tree is not walked.
    ASSERT_TRUE(QFile::link(m_native + QStringLiteral("/A"), m_native + QStringLiteral("/A/Inner/loop")));
    rel().DeleteRelativesUnder(a);
    EXPECT_FALSE(QFileInfo::exists(dat(a)));
    EXPECT_FALSE(QFileInfo::exists(dat(a + QStringLiteral("\\Inner"))));
    // B had two entries. The one for A is gone, and the one for C remains.
    ASSERT_EQ(read(b).size(), 1);
    EXPECT_EQ(read(b)[0].Path, QStringLiteral("C"));
    ASSERT_EQ(read(c).size(), 1);
    EXPECT_EQ(read(c)[0].Path, QStringLiteral("B"));

    RelLinks lb = read(b);
    // With one link the sole valid number is 1. Anything outside the range must leave the list as
    // it is.
    for (int bad : {0, 2, -1})
        rel().DeleteRelative(b, lb, bad, true);
    EXPECT_EQ(lb.size(), 1);
}

TEST_F(RelFoldersTest, MoveAndCopyLinks)
{
    const QString from = project(QStringLiteral("From"));
    const QString to = project(QStringLiteral("To"));
    const QString x = project(QStringLiteral("X")), y = project(QStringLiteral("Y")), z = project(QStringLiteral("Z"));
    link(to, QStringLiteral("to"), z, QStringLiteral("z"));
    link(from, QStringLiteral("f"), x, QStringLiteral("A"));
    link(from, QStringLiteral("f"), y, QStringLiteral("B"));
    link(from, QStringLiteral("f"), z, QStringLiteral("C"));
    RelLinks links = read(from);
    // Marks "B" for the move. From's list is "A", "B", "C", and the two unmarked links have to
    // stay.
    links[1].Selected = true;
    rel().RelativesMoveLinks(links, from, to);
    const RelLinks kept = read(from);
    ASSERT_EQ(kept.size(), 2);
    // The links that stay come back in reverse order, "C" before "A", and the test holds the code
    // to that.
    EXPECT_EQ(kept[0].Name, QStringLiteral("C"));
    EXPECT_EQ(kept[1].Name, QStringLiteral("A"));
    const RelLinks target = read(to);
    ASSERT_EQ(target.size(), 2);
    // The moved link is added behind the one the target already had.
    EXPECT_EQ(target[1].Name, QStringLiteral("B"));
    // The far side follows the move: Y now points at "To" instead of "From".
    EXPECT_EQ(read(y)[0].Path, QStringLiteral("To"));

    const QString copy = project(QStringLiteral("Copy"));
    rel().RelativesCopyLinks(from, copy);
    const RelLinks lx = read(x);
    ASSERT_EQ(lx.size(), 2);
    // X already knows "From" as "f", so the mirror for the copy gets an underscore to keep the
    // names distinct.
    EXPECT_EQ(lx[1].Name, QStringLiteral("f_"));
    EXPECT_EQ(lx[1].Path, QStringLiteral("Copy"));
    // Copying adds mirrors on the far sides but writes no link file into the copy itself.
    EXPECT_FALSE(QFileInfo::exists(dat(copy)));
}

TEST_F(RelFoldersTest, SortByNameIgnoringCase)
{
    RelLinks links;
    for (const char *n : {"delta", "Alpha", "charlie", "Bravo", "alpha", "echo", "Charlie"})
        links.append({QString::fromUtf8(n), QString::fromUtf8(n)});
    // The bounds are the first and last position, counted from 1 and both included.
    RelFolders::SortRelatives(1, int(links.size()), links);
    for (int i = 1; i < links.size(); ++i)
        EXPECT_LE(links[i - 1].Name.compare(links[i].Name, Qt::CaseInsensitive), 0) << i;
    EXPECT_EQ(links.size(), 7);
    // Names equal but for case come out in the order the partition gives (the paths tell them apart).
    const struct {
        std::vector<std::pair<const char *, const char *>> in;
        QStringList paths;
    } equal[] = {
        {{{"b", "1"}, {"A", "2"}, {"a", "3"}, {"B", "4"}, {"a", "5"}}, {"3", "5", "2", "1", "4"}},
        {{{"x", "1"}, {"X", "2"}, {"x", "3"}}, {"2", "3", "1"}},
        {{{"b", "1"}, {"a", "2"}, {"B", "3"}, {"A", "4"}}, {"2", "4", "1", "3"}},
    };
    for (const auto &c : equal) {
        RelLinks l;
        for (const auto &[name, path] : c.in)
            l.append({QString::fromUtf8(name), QString::fromUtf8(path)});
        RelFolders::SortRelatives(1, int(l.size()), l);
        QStringList paths;
        for (const RelLink &r : l)
            paths << r.Path;
        EXPECT_EQ(paths, c.paths) << c.paths.join(u',').toStdString();
    }
    RelLinks one = {{QStringLiteral("z"), {}}};
    // A range of one element, where there is nothing to partition, must return unchanged.
    RelFolders::SortRelatives(1, 1, one);
    EXPECT_EQ(one.size(), 1);
}

} // namespace
