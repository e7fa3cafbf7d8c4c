// The context commands of a folder-menu row on the real disk: copy and paste (files and
// works), delete to the Trash, rename, archive, restore and backup, and the project links that
// follow only what the disk operation did.

#include "Platform/Core/WinPath.h"
#include "Tovrel/startmenu/MenuCommands.h"
#include "Tovrel/panels/PanelProps.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace StartMenu;

namespace {

// Takes a path relative to the test home, written with forward slashes, and returns it in the
// Windows form that the menu code and the work lists expect.
QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + u'/' + relative);
}

// Asks the disk through the native path, without WinPath, so an expectation here does not depend
// on the path conversion.
bool exists(const QString &relative)
{
    return QFileInfo::exists(TestEnv::home() + u'/' + relative);
}

// A trailing slash makes an empty folder. Any other entry becomes a file holding its own relative
// path, so a test can tell by the content whether a file was overwritten.
void files(std::initializer_list<const char *> paths)
{
    for (const char *p : paths) {
        const QString s = QString::fromUtf8(p);
        if (s.endsWith(u'/'))
            TestEnv::makeDir(s.chopped(1));
        else
            TestEnv::writeFile(s, s.toUtf8());
    }
}

// Captions carry no extension, so Doc.txt is found as "Doc". The folder number picks the source: 0
// is the level's own folder, 1 and up are the further folders. Gives -1 when no row matches.
int rowNamed(const MenuLevel &level, const QString &caption, int folder = 0)
{
    for (int i = 0; i < level.rows().size(); ++i)
        if (level.rows().at(i).caption == caption && level.rows().at(i).folder == folder)
            return i;
    return -1;
}

WorkEntry work(const QString &name, const QString &path)
{
    WorkEntry w;
    w.Name = name;
    w.Paths = {path};
    w.Template = QStringLiteral("*.*");
    return w;
}

// Reads the list from the disk again, so the checks see what a command wrote and not what the
// level still holds in memory.
WorkList worksOf(const QString &relative)
{
    WorkList works;
    Works::Works_read(win(relative), works);
    return works;
}

// The copied works and the link follower are shared by the whole process, so they are reset on
// both sides of a test. Otherwise a work copied in one test could be pasted in the next.
class MenuCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        PanelClipboard::copied().clear();
        // Records the call instead of touching project links. A move of Projects\A\B to the
        // archive becomes "move Projects\A\B>Archive\A\B".
        setLinkFollower([this](const QString &, const PanelClipboard::LinkCopy &l, bool moved) {
            links << QStringLiteral("%1 %2>%3").arg(moved ? QStringLiteral("move") : QStringLiteral("copy"), l.fromKey, l.toKey);
        });
        roots = {win(QStringLiteral("app")), win(QStringLiteral("Projects")), win(QStringLiteral("Archive"))};
        files({"Projects/", "Archive/"});
    }
    void TearDown() override
    {
        // The follower captures this fixture, so it must be taken off before the fixture is
        // destroyed.
        setLinkFollower(nullptr);
        PanelClipboard::copied().clear();
    }
    // Filled in SetUp. As the tests use it, archiving goes from the second path to the third and
    // restoring goes the other way.
    Roots roots;
    // One entry for each call of the follower, in order. Comparing the whole list therefore also
    // proves that there were no further calls.
    QStringList links;
};

} // namespace

TEST_F(MenuCommands, RenameTakesOnlyPlainNamesInTheRowsOwnFolder)
{
    files({"m/Doc.txt", "m/Dir/", "c/Dir/", "c/Taken/", "m/Other.txt"});
    // The second string joins the folders with an asterisk and repeats the level's own folder
    // first, so c gets folder number 1.
    MenuLevel level({win(QStringLiteral("m")), win(QStringLiteral("m")) + u'*' + win(QStringLiteral("c"))});
    const int file = rowNamed(level, QStringLiteral("Doc"));
    // Names that would reach outside the folder or name no object are refused, nothing moves.
    for (const char *bad : {"..\\Doc", "sub\\Doc", "../Doc", "C:Doc", "..", "a*b"}) {
        // RenameRow returns the text of the refusal. An empty string means that it was done or
        // that there was nothing to do.
        EXPECT_FALSE(RenameRow(level, file, QString::fromUtf8(bad)).isEmpty()) << bad;
        EXPECT_TRUE(exists(QStringLiteral("m/Doc.txt"))) << bad;
    }
    EXPECT_FALSE(RenameRow(level, file, QStringLiteral("Other")).isEmpty()) << "the name is taken";
    // The file was written with its own path as content, so this shows that the refused rename did
    // not replace it.
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/m/Other.txt")), QByteArray("m/Other.txt"));
    // An empty name and the unchanged name are no errors: the result is empty and the file stays
    // as it was.
    EXPECT_TRUE(RenameRow(level, file, QString()).isEmpty());
    EXPECT_TRUE(RenameRow(level, file, QStringLiteral("Doc")).isEmpty());
    EXPECT_TRUE(exists(QStringLiteral("m/Doc.txt")));

    EXPECT_EQ(RenameRow(level, file, QStringLiteral("Отчёт")), QString());
    EXPECT_TRUE(exists(QStringLiteral("m/Отчёт.txt"))) << "the extension stays";
    // The row keeps its index after the rename and only its caption changes, so the same number
    // still finds it.
    EXPECT_EQ(level.rows().at(file).caption, QStringLiteral("Отчёт"));

    // A folder's same-named folders of the later further folders follow unless the name is taken.
    EXPECT_EQ(RenameRow(level, rowNamed(level, QStringLiteral("Dir")), QStringLiteral("New")), QString());
    EXPECT_TRUE(exists(QStringLiteral("m/New")));
    EXPECT_TRUE(exists(QStringLiteral("c/New")));
    files({"m/Two/", "c/Two/", "c/Busy/"});
    // The first level was built before these folders existed, so a new one is needed to get a row
    // for Two.
    MenuLevel again({win(QStringLiteral("m")), win(QStringLiteral("m")) + u'*' + win(QStringLiteral("c"))});
    // m/Two becomes m/Busy. In c the name Busy is taken, so c/Two is passed over, and that does
    // not turn the result into an error.
    EXPECT_EQ(RenameRow(again, rowNamed(again, QStringLiteral("Two")), QStringLiteral("Busy")), QString());
    EXPECT_TRUE(exists(QStringLiteral("m/Busy")));
    EXPECT_TRUE(exists(QStringLiteral("c/Two")));
}

TEST_F(MenuCommands, RenameAndDeleteOfWorks)
{
    files({"m/"});
    Works::WorksAppend(win(QStringLiteral("m")), {work(QStringLiteral("A"), win(QStringLiteral("a"))),
                                                  work(QStringLiteral("B"), win(QStringLiteral("b")))});
    MenuLevel level({win(QStringLiteral("m"))});
    // The folder has no sub-folders, so the works are the first rows and row 1 is the second work
    // of the list.
    EXPECT_EQ(RenameRow(level, 1, QStringLiteral("Б")), QString());
    EXPECT_EQ(worksOf(QStringLiteral("m")).at(1).Name, QStringLiteral("Б"));
    EXPECT_FALSE(RenameRow(level, 0, QStringLiteral("x,y")).isEmpty()) << "a comma would split the line";
    EXPECT_TRUE(DeleteRow(level, 0));
    MenuLevel one({win(QStringLiteral("m"))});
    // Stops the test here unless exactly one work is left, because the next deletion must be that
    // of the last one.
    ASSERT_EQ(one.works().size(), 1);
    EXPECT_TRUE(DeleteRow(one, 0));
    EXPECT_FALSE(exists(QStringLiteral("m/work.lst"))) << "the last work takes its list along";
}

TEST_F(MenuCommands, WorkPropertiesRewriteTheListOnlyAfterOK)
{
    files({"m/"});
    Works::WorksAppend(win(QStringLiteral("m")), {work(QStringLiteral("A"), win(QStringLiteral("a")))});
    MenuLevel level({win(QStringLiteral("m"))});
    // Starting from the map the dialog itself would get keeps the values that are not edited here.
    QVariantMap answer = PanelProps::workDialog(level.works().at(0));
    answer[QStringLiteral("txtName")] = QStringLiteral("Новое");
    answer[QStringLiteral("LvwTemplates1")] = QStringLiteral("*.doc");
    // A false oFlag stands for Cancel. The name and the masks are already changed in the answer,
    // so a write would show in the list.
    answer[QStringLiteral("oFlag")] = false;
    TestEnv::boxes().answerDialog(QStringLiteral("frmWorkProp"), answer);
    // Cancel gives the same empty result as OK, so only rereading the list tells the two apart.
    EXPECT_EQ(WorkPropertiesOfRow(level, 0), QString());
    EXPECT_EQ(worksOf(QStringLiteral("m")).at(0).Name, QStringLiteral("A")) << "Cancel changes nothing";
    answer[QStringLiteral("oFlag")] = true;
    TestEnv::boxes().answerDialog(QStringLiteral("frmWorkProp"), answer);
    EXPECT_EQ(WorkPropertiesOfRow(level, 0), QString());
    EXPECT_EQ(worksOf(QStringLiteral("m")).at(0).Name, QStringLiteral("Новое"));
    EXPECT_EQ(worksOf(QStringLiteral("m")).at(0).Template, QStringLiteral("*.doc"));
}

// The two Dir folders share one row, so a single deletion has to take both of them from the disk.
TEST_F(MenuCommands, DeleteSendsTheFolderAndItsSameNamedFoldersToTheTrash)
{
    files({"m/Dir/x", "c/Dir/y", "m/f.txt"});
    MenuLevel level({win(QStringLiteral("m")), win(QStringLiteral("m")) + u'*' + win(QStringLiteral("c"))});
    TestEnv::boxes().answerMsg(Boxes::vbYes);
    EXPECT_TRUE(DeleteRow(level, rowNamed(level, QStringLiteral("Dir"))));
    EXPECT_FALSE(exists(QStringLiteral("m/Dir")));
    EXPECT_FALSE(exists(QStringLiteral("c/Dir")));
    // This checks only that the Trash exists below the test home, not what lies in it.
    EXPECT_TRUE(QDir(TestEnv::home() + QStringLiteral("/.local/share/Trash/files")).exists());
    // Refusing the confirmation keeps the file.
    TestEnv::boxes().answerMsg(Boxes::vbNo);
    // The row is looked up by caption again, so the check does not rely on the indexes from before
    // the folder was deleted.
    DeleteRow(level, rowNamed(level, QStringLiteral("f")));
    EXPECT_TRUE(exists(QStringLiteral("m/f.txt")));
}

TEST_F(MenuCommands, CopyAndPasteOfFilesAndWorks)
{
    files({"m/Dir/", "c/Dir/", "m/f.txt", "src/a.txt", "src/Sub/b.txt"});
    Works::WorksAppend(win(QStringLiteral("m")), {work(QStringLiteral("W"), win(QStringLiteral("w")))});
    MenuLevel level({win(QStringLiteral("m")), win(QStringLiteral("m")) + u'*' + win(QStringLiteral("c"))});
    const int dir = rowNamed(level, QStringLiteral("Dir"));
    const int file = rowNamed(level, QStringLiteral("f"));
    const int w = rowNamed(level, QStringLiteral("W"));
    // A folder row yields the folder of that name from each source, the level's own first. A file
    // row yields just its one file.
    EXPECT_EQ(CopyRow(level, dir), (QStringList{win(QStringLiteral("m/Dir")), win(QStringLiteral("c/Dir"))}));
    EXPECT_EQ(CopyRow(level, file), QStringList{win(QStringLiteral("m/f.txt"))});

    // A work copied leaves the file list alone; two pastes append it twice.
    EXPECT_TRUE(CopyRow(level, w).isEmpty());
    EXPECT_EQ(PasteOnRow(level, dir, {}, roots), QString());
    EXPECT_EQ(PasteOnRow(level, dir, {}, roots), QString());
    // Works of the same name are not merged: both entries are called W.
    EXPECT_EQ(worksOf(QStringLiteral("m/Dir")).size(), 2);
    CopyRow(level, file);
    EXPECT_TRUE(PanelClipboard::copied().CopiedWorks.isEmpty()) << "copying files empties the works";

    // On a file row into the level's folder, on a folder row into that folder.
    const QStringList clip{win(QStringLiteral("src/a.txt")), win(QStringLiteral("src/Sub")), win(QStringLiteral("src/gone"))};
    // The entry src/gone was never created. Its error is reported, yet the two objects before it
    // are still pasted, as the next checks show.
    EXPECT_FALSE(PasteOnRow(level, file, clip, roots).isEmpty()) << "the missing object is named";
    EXPECT_TRUE(exists(QStringLiteral("m/a.txt")));
    EXPECT_TRUE(exists(QStringLiteral("m/Sub/b.txt")));
    EXPECT_EQ(PasteOnRow(level, dir, {win(QStringLiteral("src/a.txt"))}, roots), QString());
    EXPECT_TRUE(exists(QStringLiteral("m/Dir/a.txt")));
    EXPECT_TRUE(exists(QStringLiteral("src/a.txt"))) << "a paste copies";
    // Neither src nor m lies under one of the roots, so the follower is not called for these
    // pastes.
    EXPECT_TRUE(links.isEmpty()) << "nothing under the roots";
}

TEST_F(MenuCommands, PastedProjectFolderTakesItsLinksOnlyOnceCopied)
{
    // T already holds a P with the same file, so the first paste meets an existing a.txt and has
    // to ask.
    files({"Projects/P/a.txt", "Projects/T/", "Projects/T/P/a.txt"});
    MenuLevel level({win(QStringLiteral("Projects"))});
    const int target = rowNamed(level, QStringLiteral("T"));
    // The user refuses to overwrite: the copy is incomplete and no links are written.
    TestEnv::boxes().answerMsg(Boxes::vbCancel);
    PasteOnRow(level, target, {win(QStringLiteral("Projects/P"))}, roots);
    EXPECT_TRUE(links.isEmpty());
    // Drops the prepared Cancel so that it cannot answer anything in the second paste.
    TestEnv::boxes().clear();
    // With T/P gone nothing is in the way, so this time the copy completes and its link call is
    // expected.
    QDir(TestEnv::home() + QStringLiteral("/Projects/T/P")).removeRecursively();
    EXPECT_EQ(PasteOnRow(level, target, {win(QStringLiteral("Projects/P"))}, roots), QString());
    // The keys start with the root folder's own name and use backslashes, without the path of the
    // test home.
    EXPECT_EQ(links, QStringList{QStringLiteral("copy Projects\\P>Projects\\T\\P")});
}

TEST_F(MenuCommands, ArchiveRestoreAndBackup)
{
    files({"Projects/A/B/x.txt", "Projects/A/f.txt", "Archive/A/"});
    MenuLevel level({win(QStringLiteral("Projects/A"))});
    // Backup copies; the links stay where they are.
    EXPECT_EQ(BackupRow(level, rowNamed(level, QStringLiteral("f")), roots), QString());
    EXPECT_TRUE(exists(QStringLiteral("Projects/A/f.txt")));
    // The target keeps the place below the root: Projects/A/f.txt gives Archive/A/f.txt.
    EXPECT_TRUE(exists(QStringLiteral("Archive/A/f.txt")));
    // Sending a project folder moves it to the same place and its links follow.
    EXPECT_EQ(ArchiveRow(level, rowNamed(level, QStringLiteral("B")), ArchiveWay::ToArchive, roots), QString());
    EXPECT_FALSE(exists(QStringLiteral("Projects/A/B")));
    EXPECT_TRUE(exists(QStringLiteral("Archive/A/B/x.txt")));
    // The one entry comes from the move, so the backup before it reported no link.
    EXPECT_EQ(links, QStringList{QStringLiteral("move Projects\\A\\B>Archive\\A\\B")});
    // Restoring measures from the archive root.
    MenuLevel archived({win(QStringLiteral("Archive/A"))});
    EXPECT_EQ(ArchiveRow(archived, rowNamed(archived, QStringLiteral("B")), ArchiveWay::FromArchive, roots), QString());
    EXPECT_TRUE(exists(QStringLiteral("Projects/A/B/x.txt")));
    // Onto a folder already there the contents merge and the emptied folder goes.
    files({"Archive/A/B/old.txt"});
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("Продолжить"));
    EXPECT_EQ(ArchiveRow(level, rowNamed(level, QStringLiteral("B")), ArchiveWay::ToArchive, roots), QString());
    EXPECT_TRUE(exists(QStringLiteral("Archive/A/B/old.txt")));
    EXPECT_TRUE(exists(QStringLiteral("Archive/A/B/x.txt")));
    // A folder moved into its namesake instead of being merged with it would end up here as B/B.
    EXPECT_FALSE(exists(QStringLiteral("Archive/A/B/B")));
    EXPECT_FALSE(exists(QStringLiteral("Projects/A/B")));
    // Outside the from-root, or in a project's context, nothing moves.
    files({"else/g.txt"});
    MenuLevel outside({win(QStringLiteral("else"))});
    // The level has one row, g.txt. It lies outside Projects, so a message comes back and the file
    // stays.
    EXPECT_FALSE(ArchiveRow(outside, 0, ArchiveWay::ToArchive, roots).isEmpty());
    EXPECT_TRUE(exists(QStringLiteral("else/g.txt")));
    // The last value puts the level in the context of a project, as a level opened from a work
    // would be.
    MenuLevel inProject({win(QStringLiteral("Projects/A")), {}, {}, false, win(QStringLiteral("Projects"))});
    // Unlike the row outside the roots, this one gives no message, so the file on disk is what
    // shows that nothing moved.
    EXPECT_EQ(ArchiveRow(inProject, rowNamed(inProject, QStringLiteral("f")), ArchiveWay::ToArchive, roots), QString());
    EXPECT_TRUE(exists(QStringLiteral("Projects/A/f.txt")));
}

TEST_F(MenuCommands, WorksGoBetweenTheRoots)
{
    files({"Projects/A/", "Archive/A/", "Projects/N/"});
    Works::WorksAppend(win(QStringLiteral("Projects/A")), {work(QStringLiteral("W"), win(QStringLiteral("w")))});
    Works::WorksAppend(win(QStringLiteral("Projects/N")), {work(QStringLiteral("X"), win(QStringLiteral("x"))),
                                                           work(QStringLiteral("Y"), win(QStringLiteral("y")))});
    MenuLevel a({win(QStringLiteral("Projects/A"))});
    EXPECT_EQ(ArchiveRow(a, rowNamed(a, QStringLiteral("W")), ArchiveWay::ToArchive, roots), QString());
    EXPECT_EQ(worksOf(QStringLiteral("Archive/A")).size(), 1);
    // W was the only work of the project, so its list file goes with it.
    EXPECT_FALSE(exists(QStringLiteral("Projects/A/work.lst")));
    // A project not yet in the archive receives the work sent alone; the source keeps the other.
    MenuLevel n({win(QStringLiteral("Projects/N"))});
    // Archive/N does not exist yet and comes into being with this command. Only Y goes there and X
    // stays in the project.
    EXPECT_EQ(ArchiveRow(n, rowNamed(n, QStringLiteral("Y")), ArchiveWay::ToArchive, roots), QString());
    EXPECT_EQ(worksOf(QStringLiteral("Archive/N")).size(), 1);
    EXPECT_EQ(worksOf(QStringLiteral("Projects/N")).size(), 1);
    // Backup of a work into an existing folder appends it and keeps the source.
    EXPECT_EQ(BackupRow(n, rowNamed(n, QStringLiteral("X")), roots), QString());
    // Y came with the archiving and X with the backup, which makes two, while the project still
    // has its X.
    EXPECT_EQ(worksOf(QStringLiteral("Archive/N")).size(), 2);
    EXPECT_EQ(worksOf(QStringLiteral("Projects/N")).size(), 1);
}
