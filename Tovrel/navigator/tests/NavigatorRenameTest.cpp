/*
 * Drives renaming from the navigator against a real folder tree. A test builds projects, link
 * files, packages or shortcuts, loads a Navigator and hands it to a NavigatorRename, which renames
 * by row number. Rows are looked up with find just before use, because a rename changes both the
 * texts and the listing they stand in. The outcome is then read back from the disk, from
 * Relatives.dat and Newname.dat, and from the same navigator's list. Answers to message boxes have
 * to be queued before the call that shows the box.
 */
#include "Tovrel/navigator/NavigatorRename.h"

#include "Platform/Core/WinPath.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/projects/PackageFile.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <algorithm>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

class NavigatorRenameTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_native = TestEnv::makeDir(QStringLiteral("Projects"));
        m_root = WinPath::fromNative(m_native);
    }
    // The slashes are replaced in a copy, so rel keeps its backslashes for the returned path:
    // "A\B" creates Projects/A/B on disk and comes back as m_root\A\B.
    QString folder(const QString &rel)
    {
        QDir().mkpath(m_native + u'/' + QString(rel).replace(u'\\', u'/'));
        return m_root + u'\\' + rel;
    }
    // Action and Path are set before load, which lists by them. The navigator comes back loaded,
    // so its rows can be searched at once.
    Navigator nav(const QString &path, int action = Navigator::ChooseObject)
    {
        Navigator n({m_root, {}, path, m_root});
        n.action = action;
        n.Path = path;
        n.load();
        return n;
    }
    // Reads the file through a new RelFolders, so a check sees what was written to disk and not a
    // list some test object still holds.
    RelLinks links(const QString &f) const { return RelFolders(m_root).Relatives_Read(f); }

    // One folder in two spellings: m_native for Qt's file calls, m_root in Windows form for the
    // classes under test.
    QString m_native, m_root;
};

// The path: two projects linked both ways, one renamed from the navigator; both sides'
// links stay right, and a project whose name begins the same is not touched.
TEST_F(NavigatorRenameTest, RenamedProjectKeepsItsRelatives)
{
    // "Project2" begins with "Proj" on purpose. Matching by prefix would turn its link into
    // "Новыйect2" when "Proj" becomes "Новый".
    const QString a = folder(QStringLiteral("Proj")), b = folder(QStringLiteral("Project2"));
    const QString c = folder(QStringLiteral("Other"));
    RelFolders r(m_root);
    ASSERT_TRUE(r.Relatives_write(a, {{QStringLiteral("Другой"), QStringLiteral("Other")}}));
    ASSERT_TRUE(r.Relatives_write(b, {{QStringLiteral("Другой"), QStringLiteral("Other")}}));
    // The shared neighbour holds both mirrors, so one file shows the link that must change beside
    // the one that must not.
    ASSERT_TRUE(r.Relatives_write(c, {{QStringLiteral("Проект"), QStringLiteral("Proj")}, {QStringLiteral("Второй"), QStringLiteral("Project2")}}));

    Navigator n = nav(m_root);
    NavigatorRename ren(n, {});
    // find takes a row's key and shown text and gives its position counted from 1, with 0 for no
    // such row.
    const int row = n.find(QStringLiteral("CloseFold"), QStringLiteral("Proj"));
    QString prompt, title, text;
    // question fills in the prompt and the suggested text but renames nothing. The new name goes
    // straight to rename below, so no input box needs an answer.
    ASSERT_TRUE(ren.question(1, row, prompt, title, text));
    EXPECT_EQ(prompt, QStringLiteral("Введите новое имя для проекта"));
    EXPECT_EQ(text, QStringLiteral("Proj"));
    ASSERT_TRUE(ren.rename(1, row, QStringLiteral("Новый")));
    EXPECT_TRUE(QFileInfo(m_native + QStringLiteral("/Новый")).isDir());
    EXPECT_EQ(links(c), (RelLinks{{QStringLiteral("Проект"), QStringLiteral("Новый")}, {QStringLiteral("Второй"), QStringLiteral("Project2")}}));
    // The project's own link file travelled inside the folder, so it is read under the new path
    // and still points at "Other".
    EXPECT_EQ(links(m_root + QStringLiteral("\\Новый")), (RelLinks{{QStringLiteral("Другой"), QStringLiteral("Other")}}));
    // The same navigator finds the new name without a load call here: rename has to bring the list
    // up to date itself.
    EXPECT_GT(n.find(QStringLiteral("CloseFold"), QStringLiteral("Новый")), 0);
}

// A move the disk refuses or a name taken: nothing changes, the links included.
TEST_F(NavigatorRenameTest, ClashChangesNothing)
{
    const QString a = folder(QStringLiteral("A")), b = folder(QStringLiteral("B"));
    folder(QStringLiteral("Taken"));
    RelFolders r(m_root);
    ASSERT_TRUE(r.Relatives_write(a, {{QStringLiteral("b"), QStringLiteral("B")}}));
    ASSERT_TRUE(r.Relatives_write(b, {{QStringLiteral("a"), QStringLiteral("A")}}));
    Navigator n = nav(m_root);
    NavigatorRename ren(n, {});
    // "taken" differs from the existing folder in case alone and still has to count as a clash,
    // even on a disk that would accept both. ".." must be refused with the same message.
    for (const QString &name : {QStringLiteral("Taken"), QStringLiteral(".."), QStringLiteral("taken")}) {
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("уже существует"));
        EXPECT_FALSE(ren.rename(1, n.find(QStringLiteral("CloseFold"), QStringLiteral("A")), name)) << name.toStdString();
    }
    EXPECT_EQ(links(b).value(0).Path, QStringLiteral("A"));
    EXPECT_TRUE(QFileInfo(m_native + QStringLiteral("/A")).isDir());
    // An empty name is refused too, and no box answer is queued for it.
    EXPECT_FALSE(ren.rename(1, n.find(QStringLiteral("CloseFold"), QStringLiteral("A")), QString()));
}

TEST_F(NavigatorRenameTest, DisplayNameForANameTheDiskCannotCarry)
{
    const QString p = folder(QStringLiteral("P"));
    TestEnv::writeFile(m_native + QStringLiteral("/P/report.txt"), "x");
    Navigator n = nav(p);
    NavigatorRename ren(n, {});
    // The colon becomes a space and the space after it stays, so "Итог: май.txt" lands on disk as
    // "Итог  май.txt" with two spaces, while the list goes on showing the colon.
    ASSERT_TRUE(ren.rename(1, n.find(QString(), QStringLiteral("report")), QStringLiteral("Итог: май.txt")));
    EXPECT_TRUE(QFileInfo::exists(m_native + QStringLiteral("/P/Итог  май.txt")));
    EXPECT_GT(n.find(QString(), QStringLiteral("Итог: май")), 0);
    NameTable t;
    ShellNames::nnReadTable(p + QStringLiteral("\\Newname.dat"), t, 0);
    ASSERT_EQ(t.size(), 1);
    // WinName is the name on disk without its extension. It ties the record to the file.
    EXPECT_EQ(t[0].WinName, QStringLiteral("Итог  май"));
    // Back to a name the disk carries: the record goes.
    ASSERT_TRUE(ren.rename(1, n.find(QString(), QStringLiteral("Итог: май")), QStringLiteral("final.txt")));
    // Emptied before the second reading, so the record read earlier cannot pass for one still in
    // the file.
    t.clear();
    ShellNames::nnReadTable(p + QStringLiteral("\\Newname.dat"), t, 0);
    EXPECT_TRUE(t.isEmpty());
    EXPECT_GT(n.find(QString(), QStringLiteral("final")), 0);
}

// An FTP work renamed to a name the disk cannot carry keeps its display name as an FTP work's
// (kind 2), so the main window shows the new name; a web link's record is a file's (kind 0).
TEST_F(NavigatorRenameTest, ARenamedFtpWorkGetsTheFtpWorksDisplayNameKind)
{
    const QString p = folder(QStringLiteral("P"));
    // The scheme is in capitals, so telling an FTP work from a web link must not depend on case.
    TestEnv::writeFile(m_native + QStringLiteral("/P/Сервер.url"), "[InternetShortcut]\r\nURL=FTP://host/pub/\r\n");
    TestEnv::writeFile(m_native + QStringLiteral("/P/Сайт.url"), "[InternetShortcut]\r\nURL=http://host/\r\n");
    // The typed name carries ".url", the expected disk name does not, since records are matched
    // without the extension.
    const struct {
        const char *from, *to, *disk;
        int kind;
    } cases[] = {{"Сервер", "Сервер: новый.url", "Сервер  новый", 2}, {"Сайт", "Сайт: новый.url", "Сайт  новый", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        Navigator n = nav(p);
        NavigatorRename ren(n, {});
        const int row = n.find(QString(), QString::fromUtf8(c.from));
        ASSERT_GT(row, 0);
        ASSERT_TRUE(ren.rename(1, row, QString::fromUtf8(c.to)));
        NameTable t;
        ShellNames::nnReadTable(p + QStringLiteral("\\Newname.dat"), t, 0);
        // On the second turn the table also holds the first turn's record, so the record is
        // searched by disk name and not taken by position.
        const auto record = std::find_if(t.cbegin(), t.cend(), [&](const NameRecord &r) { return r.WinName == QString::fromUtf8(c.disk); });
        ASSERT_NE(record, t.cend());
        EXPECT_EQ(record->IconType, c.kind);
    }
}

TEST_F(NavigatorRenameTest, AliasAndPackageName)
{
    const QString p = folder(QStringLiteral("P")), o = folder(QStringLiteral("O"));
    RelFolders r(m_root);
    ASSERT_TRUE(r.Relatives_write(p, {{QStringLiteral("o"), QStringLiteral("O")}}));
    ASSERT_TRUE(r.Relatives_write(o, {{QStringLiteral("p"), QStringLiteral("P")}}));
    ASSERT_TRUE(Pkg::PackageFile::write(m_native + QStringLiteral("/P/package.dat"),
                                        Pkg::PackageFile::build(QStringLiteral("Старый"), QStringLiteral("комм"), 0, {})));
    Navigator n = nav(p);
    NavigatorRename ren(n, {});
    // Renaming a relative changes the alias in this project's link file. The folder it points at
    // keeps its name.
    ASSERT_TRUE(ren.rename(1, n.find(QStringLiteral("Relative"), QStringLiteral("o")), QStringLiteral("Соседний")));
    EXPECT_EQ(links(p).value(0).Name, QStringLiteral("Соседний"));
    EXPECT_EQ(links(o).value(0).Name, QStringLiteral("p"));  // the mirror keeps its alias
    ASSERT_TRUE(ren.rename(1, n.find(QStringLiteral("Package"), QStringLiteral("Старый")), QStringLiteral("Новый")));
    QString name, comments;
    int length = 0;
    // The package title lives inside package.dat, so the header is read back: the new title must
    // be there and the comments must have survived the rewrite.
    Pkg::ReadPackageHeader(p + QStringLiteral("\\package.dat"), name, comments, length);
    EXPECT_EQ(name, QStringLiteral("Новый"));
    EXPECT_EQ(comments, QStringLiteral("комм"));
    QString prompt, title, text;
    // The plan listing is used here because it has a ".." row, for which question must decline.
    Navigator plans = nav(p, Navigator::OpenPlan);
    NavigatorRename none(plans, {});
    EXPECT_FALSE(none.question(1, plans.find(QStringLiteral("DirUp"), QStringLiteral("..")), prompt, title, text));
}

} // namespace
