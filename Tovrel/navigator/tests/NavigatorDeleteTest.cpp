/*
 * Deletes rows of the navigator's lists on real project folders, then checks the disk, the link
 * files, the lists and the recorded changes. Each test writes its plans, links or works first and
 * loads a Navigator after that, because the row numbers come from the loaded lists. Rows are
 * looked up by key and text and passed to remove() in the plan task or to removeObjects() in the
 * object task. NavigatorDelete works on the Navigator it is given, so the results are read from
 * that same object without another load.
 */
#include "Tovrel/navigator/NavigatorDelete.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/PlanModel.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Every test starts with three plans in P, titled "Первый", "Второй" and "Третий". Here m_native
// is the Projects folder itself, so paths below it begin with /P or /Other.
class NavigatorDeleteTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_native = TestEnv::makeDir(QStringLiteral("Projects"));
        m_root = WinPath::fromNative(m_native);
        // folder() builds on m_native and m_root, so both have to be set before this call.
        m_p = folder(QStringLiteral("P"));
        PlanModel m;
        PlanFile::write(m_p + QStringLiteral("\\subprj.dat"), m, QStringLiteral("Первый"));
        PlanFile::write(m_p + QStringLiteral("\\subprj1.dat"), m, QStringLiteral("Второй"));
        PlanFile::write(m_p + QStringLiteral("\\subprj2.dat"), m, QStringLiteral("Третий"));
    }
    // Takes a path below Projects with backslashes, makes the folder with its missing parents and
    // returns the Windows path. "P\Sub" makes Projects/P/Sub and gives m_root\P\Sub. The text is
    // copied first because replace() edits in place.
    QString folder(const QString &rel)
    {
        QDir().mkpath(m_native + u'/' + QString(rel).replace(u'\\', u'/'));
        return m_root + u'\\' + rel;
    }
    // Loads P in the plan task; the object test sets up its own navigator with another action.
    Navigator nav()
    {
        Navigator n({m_root, {}, m_p, m_root});
        n.action = Navigator::OpenPlan;
        n.Path = m_p;
        n.load();
        return n;
    }
    // Reads the links through a new RelFolders, not through the object the test wrote them with.
    RelLinks links(const QString &f) const { return RelFolders(m_root).Relatives_Read(f); }

    QString m_native, m_root, m_p;
};

// Several rows at once, ".." among them: no question, the objects go for good, ".." stays; the
// links of the deleted folder leave the linked projects (left there they would lead nowhere).
TEST_F(NavigatorDeleteTest, SeveralRowsGoForGoodWithoutAQuestion)
{
    const QString sub = folder(QStringLiteral("P\\Sub"));
    const QString other = folder(QStringLiteral("Other"));
    RelFolders r(m_root);
    ASSERT_TRUE(r.Relatives_write(sub, {{QStringLiteral("o"), QStringLiteral("Other")}}));
    // A link is a name and a folder relative to the projects root. "P\Subway" begins with "P\Sub"
    // but is another folder, so a plain prefix comparison would remove its link too. No such
    // folder is made; the link is enough.
    ASSERT_TRUE(r.Relatives_write(other, {{QStringLiteral("s"), QStringLiteral("P\\Sub")}, {QStringLiteral("x"), QStringLiteral("P\\Subway")}}));
    Navigator n = nav();
    NavigatorDelete del(n);
    // All row numbers are taken before anything is deleted, so the call gets them as they stood in
    // the loaded list.
    const QList<int> rows = {n.find(QStringLiteral("DirUp"), QStringLiteral("..")), n.find(QStringLiteral("Plans"), QStringLiteral("Первый")),
                             n.find(QStringLiteral("Plans"), QStringLiteral("Третий")), n.find(QStringLiteral("CloseFold"), QStringLiteral("Sub"))};

    // Four rows go in and three are counted: ".." is passed over.
    EXPECT_EQ(del.remove(rows), 3);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/P/subprj.dat")));
    EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/P/subprj2.dat")));
    // The plan between the two deleted ones was not selected and has to stay.
    EXPECT_TRUE(QFileInfo::exists(m_native + QStringLiteral("/P/subprj1.dat")));
    EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/P/Sub")));
    // Gone for good, not into the Trash.
    const QString trash = TestEnv::home() + QStringLiteral("/.local/share/Trash/files");
    EXPECT_FALSE(QFileInfo::exists(trash + QStringLiteral("/Sub"))) << trash.toStdString();
    EXPECT_FALSE(QFileInfo::exists(trash + QStringLiteral("/subprj.dat")));
    // The mirror of the deleted folder goes; the link to a folder whose name begins the same stays.
    EXPECT_EQ(links(other), (RelLinks{{QStringLiteral("x"), QStringLiteral("P\\Subway")}}));
    // find() gives 0 for a row that is gone, so these lines show that remove() renewed the list
    // itself.
    EXPECT_EQ(n.find(QStringLiteral("Plans"), QStringLiteral("Первый")), 0);
    EXPECT_GT(n.find(QStringLiteral("Plans"), QStringLiteral("Второй")), 0);
    EXPECT_GT(n.find(QStringLiteral("DirUp"), QStringLiteral("..")), 0);
}

TEST_F(NavigatorDeleteTest, RelativeLeavesBothSides)
{
    const QString other = folder(QStringLiteral("Other"));
    RelFolders r(m_root);
    // P and Other point at each other with one link each. Deleting the row in P has to take the
    // link back from Other as well.
    ASSERT_TRUE(r.Relatives_write(m_p, {{QStringLiteral("o"), QStringLiteral("Other")}}));
    ASSERT_TRUE(r.Relatives_write(other, {{QStringLiteral("p"), QStringLiteral("P")}}));
    Navigator n = nav();
    NavigatorDelete del(n);
    EXPECT_EQ(del.remove({n.find(QStringLiteral("Relative"), QStringLiteral("o"))}), 1);
    // Each side lost its only link, and a link file with nothing left in it is deleted, not kept
    // empty.
    EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/P/Relatives.dat")));
    EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/Other/Relatives.dat")));
    EXPECT_EQ(n.find(QStringLiteral("Relative"), QStringLiteral("o")), 0);
}

// The object task: several rows of every kind without a question; the folder, the file and the
// package go for good, the work leaves work.lst, the relative leaves both sides, and the
// mirrors of the deleted folder's tree and its display name go only once it is gone.
TEST_F(NavigatorDeleteTest, ObjectTaskDeletesEveryKindWithoutAQuestion)
{
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), m_root);
    const QString sub = folder(QStringLiteral("P\\Sub 1"));
    const QString other = folder(QStringLiteral("Other"));
    // Kept serves twice: as the path of both works and as the target of the one link in Other that
    // has to survive.
    const QString kept = folder(QStringLiteral("P\\Kept"));
    TestEnv::writeFile(QStringLiteral("Projects/P/notes.txt"), "n");
    TestEnv::writeFile(QStringLiteral("Projects/P/Cache/app.lnk"), "l");
    NameTable t;
    // The folder is listed as "Под-проект" but is "Sub 1" on disk and in the links, so the
    // deletion has to get from the shown name to the disk name.
    ShellNames::nnAddItemTo(t, QStringLiteral("Sub 1"), {}, QStringLiteral("Под-проект"), {}, 1, 0);
    ShellNames::nnSaveTable(t, 0, m_p);
    RelFolders r(m_root);
    ASSERT_TRUE(r.Relatives_write(sub, {{QStringLiteral("o"), QStringLiteral("Other")}}));
    ASSERT_TRUE(r.Relatives_write(m_p, {{QStringLiteral("к Other"), QStringLiteral("Other")}}));
    // Three links with three reasons: "s" goes with the deleted folder, "p" goes with the relative
    // row deleted in P, and "k" stays.
    ASSERT_TRUE(r.Relatives_write(other, {{QStringLiteral("s"), QStringLiteral("P\\Sub 1")},
                                          {QStringLiteral("p"), QStringLiteral("P")},
                                          {QStringLiteral("k"), QStringLiteral("P\\Kept")}}));
    WorkEntry w1, w2;
    w1.Name = QStringLiteral("Сборка");
    w1.Paths = QStringList{kept};
    w2.Name = QStringLiteral("Выпуск");
    w2.Paths = QStringList{kept};
    // Two works, so that work.lst still has one to keep after the other is deleted.
    Works::WorksAppend(m_p, {w1, w2});
    TestEnv::writeFile(QStringLiteral("Projects/P/package.dat"), QByteArray("SPKG\x01\0\0\0Pack A\0\x0c\0\x0c", 18));
    Navigator n({m_root, {}, m_p, m_root});
    n.action = Navigator::ChooseObject;
    n.Path = m_p;
    n.load();
    // The lambda holds n by reference, so the same call after the deletion searches the list as it
    // is then.
    auto at = [&n](const char *key, const QString &text) { return n.find(QString::fromLatin1(key), text); };
    const QList<int> rows = {at("CloseFold", QStringLiteral("Под-проект")), at("", QStringLiteral("notes")),
                             at("Work", QStringLiteral("Сборка")), at("Relative", QStringLiteral("к Other")),
                             at("Package", QStringLiteral("Pack A"))};
    // A 0 would mean that a row was not found and the count below would prove nothing, so the test
    // stops here.
    ASSERT_FALSE(rows.contains(0));
    NavigatorDelete del(n);

    EXPECT_EQ(del.removeObjects(1, rows), 5);
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    const QString trash = TestEnv::home() + QStringLiteral("/.local/share/Trash/files");
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(sub)));
    EXPECT_FALSE(QFileInfo::exists(trash + QStringLiteral("/Sub 1")));
    EXPECT_FALSE(QFileInfo::exists(trash + QStringLiteral("/notes.txt")));
    EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/P/notes.txt")));
    EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/P/package.dat")));
    WorkList left;
    Works::Works_read(m_p, left);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].Name, QStringLiteral("Выпуск"));
    // The deleted folder's mirror and P's own link leave Other; the link to a folder kept stays.
    EXPECT_EQ(links(other), (RelLinks{{QStringLiteral("k"), QStringLiteral("P\\Kept")}}));
    EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/P/Relatives.dat")));
    NameTable names;
    ShellNames::nnReadTable(m_p + QStringLiteral("\\Newname.dat"), names, 0);
    // Either the table is empty or its record is marked as skipped; both mean the name is gone.
    // Only one record was written, so the first is enough to look at.
    EXPECT_TRUE(names.isEmpty() || names[0].Skipped);
    // The list shows what is left; the main window learns what went.
    EXPECT_EQ(at("CloseFold", QStringLiteral("Под-проект")), 0);
    EXPECT_GT(at("CloseFold", QStringLiteral("Kept")), 0);
    EXPECT_GT(at("Work", QStringLiteral("Выпуск")), 0);
    // Five rows were deleted but only the folder is recorded as moved, with an empty new path
    // standing for deletion.
    ASSERT_EQ(n.changes.moved.size(), 1);
    EXPECT_EQ(n.changes.moved[0].first, sub);
    EXPECT_TRUE(n.changes.moved[0].second.isEmpty());
    EXPECT_TRUE(n.changes.affects(m_p));

    // The cache list: a shortcut; the cache folder is touched.
    ASSERT_EQ(n.items(2).size(), 1u);
    // The shortcut is the only item of list 2, and rows count from 1.
    EXPECT_EQ(del.removeObjects(2, {1}), 1);
    EXPECT_FALSE(QFileInfo::exists(m_native + QStringLiteral("/P/Cache/app.lnk")));
    EXPECT_TRUE(n.items(2).empty());
    EXPECT_TRUE(n.changes.affects(m_p + QStringLiteral("\\Cache")));
}

} // namespace
