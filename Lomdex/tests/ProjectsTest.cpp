// Project links following folder moves, copies and deletes, and the links between the two roots.

#include "Lomdex/tests/AbFixture.h"

#include "Platform/Jet/DataControl.h"
#include "Platform/Jet/JetSql.h"

#include <QFileInfo>

using namespace Dao;
using namespace Lomdex;

namespace {

// Checks that rows of the Projects table follow the folders and objects they point to. Each link
// is written with plain SQL or through the person's project list, then a method of book or a
// command runs and the table is read back as one string, with ';' between rows and '|' between
// fields. A link joins an owner id and owner type to a path that starts with the name of its root
// folder, and a flag tells the archive root from the projects root, so path and flag have to
// change together. SetUp creates the database first, because link() needs the table. The
// DataControl members are lent to the methods as work controls.
class ProjectsTest : public AbFixture::Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        create();
    }
    void link(qint32 owner, int kind, const QString &project, bool arc = false)
    {
        // Path and flag go in with one arg() call, so a '%' followed by a digit inside a path is
        // not taken for a place marker. The path is quoted because a folder name may hold double
        // quotes.
        exec(QStringLiteral("INSERT INTO Projects ([Owner ID], OwnerType, Project, InsArcPrj) VALUES (%1, %2, %3, %4)")
                 .arg(owner).arg(kind).arg(JetSql::quote(project), BoolText(arc)));
    }
    // Sorted by path and not by insertion, so the expected strings below list the owners in a
    // different order from the link() calls.
    QString links() { return rows(QStringLiteral("SELECT [Owner ID], OwnerType, Project, InsArcPrj FROM Projects ORDER BY Project, [Owner ID], InsArcPrj")); }
    DataControl c1, c2, c3, c4;
};

TEST_F(ProjectsTest, MovedFolderTakesItsLinksAndLeavesASiblingThatBeginsAlike)
{
    // Five near matches for one folder: owner 2 differs in letter case, owner 3 repeats the
    // folder's path further inside, owner 4 merely begins with the same letters, and owner 5 has
    // the same text but belongs to the archive.
    link(1, oPersonal_ID, QStringLiteral("Проекты\\А"));
    link(2, oOrganization_ID, QStringLiteral("проекты\\а\\Х"));
    link(3, oRoom_ID, QStringLiteral("Проекты\\А\\Проекты\\А"));
    link(4, oPersonal_ID, QStringLiteral("Проекты\\АБ"));
    link(5, oPersonal_ID, QStringLiteral("Проекты\\А"), true);
    book.FolderMoved(c1, QStringLiteral("Проекты\\А"), false, QStringLiteral("Проекты\\Б"), false);
    // Just the leading part is replaced: owner 3 ends as Проекты\Б\Проекты\А, and owner 2 matches
    // despite its small letters and keeps its tail Х. Owners 4 and 5 are untouched.
    EXPECT_EQ(links(), QStringLiteral("5|0|Проекты\\А|True;4|0|Проекты\\АБ|False;1|0|Проекты\\Б|False;"
                                      "3|16|Проекты\\Б\\Проекты\\А|False;2|1|Проекты\\Б\\Х|False"));
    // The lent control has to come back with no database name left in it.
    EXPECT_TRUE(c1.DatabaseName().isEmpty());

    // To the archive: the archive row of the same text stays as it was.
    book.FolderMoved(c1, QStringLiteral("Проекты\\Б\\Х"), false, QStringLiteral("Архив\\Х"), true);
    // Owner 2 sits exactly on the moved folder, so its whole path is replaced, and the flag turns
    // True in the same step.
    EXPECT_EQ(rows(QStringLiteral("SELECT Project, InsArcPrj FROM Projects WHERE [Owner ID]=2")), QStringLiteral("Архив\\Х|True"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Project, InsArcPrj FROM Projects WHERE [Owner ID]=5")), QStringLiteral("Проекты\\А|True"));

    // A renamed projects root rewrites every row of that root and none of the archive.
    book.FolderMoved(c1, QStringLiteral("Проекты"), false, QStringLiteral("Работы"), false);
    // These are owners 1, 3 and 4. In the row of owner 3 the inner Проекты stays, since it is not
    // at the start of the path.
    EXPECT_EQ(rows(QStringLiteral("SELECT Project FROM Projects WHERE InsArcPrj=False ORDER BY [Owner ID]")),
              QStringLiteral("Работы\\Б;Работы\\Б\\Проекты\\А;Работы\\АБ"));
    // Owners 2 and 5. The path of owner 5 also begins with Проекты, so it is the flag that keeps
    // it out of the renaming.
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Projects WHERE InsArcPrj=True")), QStringLiteral("2"));
}

TEST_F(ProjectsTest, FolderPathsWithQuotesAndPatternCharactersAreTakenAsText)
{
    // A double quote would end an SQL string, and '*', '%' and '_' are wildcards in one form of
    // Like or another; here they are plain letters of a name.
    const QString odd = QStringLiteral("Проекты\\Заказ \"Альфа\" 50%_*");
    link(1, oPersonal_ID, odd + QStringLiteral("\\Итоги"));
    // This folder's name is the beginning of the odd one, so a match that broke off at the quote
    // could catch it.
    link(2, oPersonal_ID, QStringLiteral("Проекты\\Заказ"));
    book.FolderMoved(c1, odd, false, QStringLiteral("Проекты\\Б"), false);
    EXPECT_EQ(rows(QStringLiteral("SELECT Project FROM Projects ORDER BY [Owner ID]")),
              QStringLiteral("Проекты\\Б\\Итоги;Проекты\\Заказ"));
    // Pasted into a condition without quoting, this path would make the condition true for every
    // row.
    book.setRProject(QStringLiteral("Проекты\\x\" or \"1\"=\"1"));
    AbList list;
    book.setFlags(AddrFiltr::CurPrj);
    book.setFlags2(ShowPersons);
    // The person has no link to the current project. With somebody in the table, an empty list
    // means that the filter matched nothing, not that there was nobody to find.
    exec(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES (\"Кто\")"));
    book.Navigate(list, c1);
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ProjectsTest, CopiedFolderGetsEachLinkOnce)
{
    link(1, oPersonal_ID, QStringLiteral("Проекты\\А"));
    link(2, oJob_ID, QStringLiteral("Проекты\\А\\Х"));
    // Owner 1 is already linked to the target, so the copy must not add that link again.
    link(1, oPersonal_ID, QStringLiteral("Проекты\\Копия"));
    link(9, oPersonal_ID, QStringLiteral("Проекты\\АБ"));
    book.FolderCopy(c1, c2, QStringLiteral("Проекты\\А"), QStringLiteral("Проекты\\Копия"));
    // Owner 1 still has one row for the target, and the link of owner 2 arrives with its
    // subfolder: Проекты\А\Х gives Проекты\Копия\Х.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID], OwnerType, Project FROM Projects WHERE Project Like \"Проекты\\Копия*\" ORDER BY Project")),
              QStringLiteral("1|0|Проекты\\Копия;2|2|Проекты\\Копия\\Х"));
    EXPECT_TRUE(c1.DatabaseName().isEmpty());
    EXPECT_TRUE(c2.DatabaseName().isEmpty());

    // Into the archive, with the flag of the target.
    book.FolderCopy(c1, c2, QStringLiteral("Проекты\\А\\Х"), QStringLiteral("Архив\\Х"), false, true);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Owner ID], Project, InsArcPrj FROM Projects WHERE InsArcPrj=True")),
              QStringLiteral("2|Архив\\Х|True"));
    // A folder without links adds nothing.
    book.FolderCopy(c1, c2, QStringLiteral("Проекты\\Пусто"), QStringLiteral("Проекты\\Пусто2"));
    // Four rows at the start, one added by the first copy and one by the copy into the archive
    // make 6, so the source rows were kept too.
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Projects")), QStringLiteral("6"));
}

TEST_F(ProjectsTest, DeletedFolderLosesItsLinksOnlyWhenDeletedForGood)
{
    link(1, oPersonal_ID, QStringLiteral("Проекты\\А"));
    link(2, oOrganization_ID, QStringLiteral("Проекты\\А\\Х"));
    link(3, oAddress_ID, QStringLiteral("Проекты\\а\\Y"));
    link(4, oPersonal_ID, QStringLiteral("Проекты\\АБ"));
    link(5, oPersonal_ID, QStringLiteral("Проекты\\А"), true);
    // The last argument decides: with 0 all five links stay.
    book.FolderDeleted2(c1, c2, c3, c4, QStringLiteral("Проекты\\А"), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Projects")), QStringLiteral("5"));
    // FolderDeleted leaves the links alone even with 1; they go in FolderDeleted2.
    book.FolderDeleted(c1, c2, c3, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Projects")), QStringLiteral("5"));
    book.FolderDeleted2(c1, c2, c3, c4, QStringLiteral("Проекты\\А"), 1);
    // Owners 1, 2 and 3 are gone, the last in spite of its small letter. The sibling folder and
    // the archive row of the same text remain.
    EXPECT_EQ(links(), QStringLiteral("5|0|Проекты\\А|True;4|0|Проекты\\АБ|False"));
    EXPECT_TRUE(c1.DatabaseName().isEmpty());
}

TEST_F(ProjectsTest, LinksMoveBetweenTheRootsAndTheirFoldersAreMade)
{
    link(1, oPersonal_ID, QStringLiteral("Проекты\\А\\Б"));
    link(1, oPersonal_ID, QStringLiteral("Проекты\\В"));
    link(1, oPersonal_ID, QStringLiteral("Проекты"));
    bool arc = false;
    // arc goes in as false, the flag of the link before the move, and comes back as true, the flag
    // after it.
    book.PrjArcPrjSingleProject(1, oPersonal_ID, c1, QStringLiteral("Проекты\\А\\Б"), arc);
    EXPECT_TRUE(arc);
    // The folder is made in the archive together with its missing parent А.
    EXPECT_TRUE(QFileInfo(archiveNative + QStringLiteral("/А/Б")).isDir());
    EXPECT_EQ(rows(QStringLiteral("SELECT Project, InsArcPrj FROM Projects ORDER BY Project")),
              QStringLiteral("Архив\\А\\Б|True;Проекты|False;Проекты\\В|False"));
    // Not there: nothing changes, the flag stays.
    book.PrjArcPrjSingleProject(1, oPersonal_ID, c1, QStringLiteral("Проекты\\Нет"), arc);
    EXPECT_TRUE(arc);

    // The first person gets Personal ID 1, the owner of the three links.
    exec(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES (\"Иванов\")"));
    bool flag = false;
    exec(QStringLiteral("UPDATE Projects SET Project=\"Проекты\\А\\Б\", InsArcPrj=False"));
    book.PrjArcPrj(1, c1, c2, flag);
    EXPECT_TRUE(flag);
    // Without a path the call moves all links of the person. The three equal rows each change and
    // are not merged into one.
    EXPECT_EQ(rows(QStringLiteral("SELECT Project, InsArcPrj FROM Projects")),
              QStringLiteral("Архив\\А\\Б|True;Архив\\А\\Б|True;Архив\\А\\Б|True"));
    // The flag names the root the path is in now, so false turns the projects root into the
    // archive.
    EXPECT_EQ(ConvertPath(QStringLiteral("Проекты"), false), QStringLiteral("Архив"));
}

TEST_F(ProjectsTest, ObjectsMoveBetweenProjectsAndLeaveThem)
{
    link(7, oJob_ID, QStringLiteral("Проекты\\А"));
    book.MoveABObject2(7, oJob_ID, QStringLiteral("Проекты\\А"), false, QStringLiteral("Архив\\Б"), true, c1);
    EXPECT_EQ(links(), QStringLiteral("7|2|Архив\\Б|True"));
    // With an empty source there is nothing to take away: the link is added, even though an equal
    // one exists.
    book.MoveABObject2(7, oJob_ID, QString(), false, QStringLiteral("Архив\\Б"), true, c1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Projects")), QStringLiteral("2"));
    // The answer is queued before the call that shows the message.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Объект №7 не найден в проекте"));
    book.MoveABObject2(7, oJob_ID, QStringLiteral("Проекты\\Нет"), false, QStringLiteral("Проекты\\Б"), false, c1);

    // Of the two equal rows one call removes one. The next call has the right text but the wrong
    // flag, and finds nothing although a row is left.
    EXPECT_TRUE(book.DeleteObjfromPrj(c1, QStringLiteral("Архив\\Б"), true, 7, oJob_ID));
    EXPECT_FALSE(book.DeleteObjfromPrj(c1, QStringLiteral("Архив\\Б"), false, 7, oJob_ID));
    EXPECT_EQ(rows(QStringLiteral("SELECT Count(*) FROM Projects")), QStringLiteral("1"));

    book.setRProject(QStringLiteral("Архив\\Б"));
    // No source is passed here; the object leaves the project given to setRProject.
    book.MoveABObject(7, oJob_ID, QStringLiteral("Архив\\В"), c1);
    EXPECT_EQ(links(), QStringLiteral("7|2|Архив\\В|True"));
}

TEST_F(ProjectsTest, PersonProjectListAddsTheLinkInTheRootItWasPickedIn)
{
    exec(QStringLiteral("INSERT INTO PersonalData (FullName) VALUES (\"Иванов\")"));
    bind(c1, QStringLiteral("PersonalData"));
    bind(c2, QString());
    AbList list;
    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"),
                                  {{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), QStringLiteral("Архив\\Старый")}});
    FillPersonProjectsList(list, c2, 1);
    // True opens the folder dialog in the archive root, and the link is stored with that flag.
    PersonProjectsCommand(QStringLiteral("Add"), true, c1, c2, list);
    EXPECT_EQ(TestEnv::boxes().shown().back().arguments.value(QStringLiteral("Root")).toString(),
              AbFixture::winOf(archiveNative));
    EXPECT_EQ(links(), QStringLiteral("1|0|Архив\\Старый|True"));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(1).icon, QStringLiteral("ArcProjects"));
    EXPECT_EQ(AbFilterMode(), AddrFiltr::CurPrj);

    // "InsArcPrj" sends the chosen link to the other root; "Del" removes the selected ones.
    list.item(1).selected = true;
    PersonProjectsCommand(QStringLiteral("InsArcPrj"), true, c1, c2, list);
    EXPECT_EQ(links(), QStringLiteral("1|0|Проекты\\Старый|False"));
    EXPECT_TRUE(list.item(1).selected);
    // With a second link, "Del" takes only the selected one.
    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"),
                                  {{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), QStringLiteral("Проекты\\Новый")}});
    PersonProjectsCommand(QStringLiteral("Add"), false, c1, c2, list);
    ASSERT_EQ(list.count(), 2);
    // Items count from 1. The selection is set on both rows, so the result does not depend on what
    // "Add" left selected.
    for (int i = 1; i <= list.count(); ++i)
        list.item(i).selected = list.item(i).text.contains(QStringLiteral("Старый"));
    PersonProjectsCommand(QStringLiteral("Del"), false, c1, c2, list);
    EXPECT_EQ(links(), QStringLiteral("1|0|Проекты\\Новый|False"));
    ASSERT_EQ(list.count(), 1);
    list.item(1).selected = true;
    PersonProjectsCommand(QStringLiteral("Del"), false, c1, c2, list);
    EXPECT_EQ(links(), QString());
    EXPECT_EQ(list.count(), 0);
}

TEST_F(ProjectsTest, CurrentProjectIsStoredRelativeToItsRootsParent)
{
    AbCurrentProject() = AbFixture::winOf(projectsNative) + QStringLiteral("\\Клиент");
    EXPECT_EQ(AbCurrentProjectRelPath(), QStringLiteral("Проекты\\Клиент"));
    AbCurrentProject() = AbFixture::winOf(archiveNative) + QStringLiteral("\\Старый\\Х");
    EXPECT_EQ(AbCurrentProjectRelPath(), QStringLiteral("Архив\\Старый\\Х"));
    EXPECT_TRUE(IsInArchiveRoot(AbCurrentProject()));
    // A folder beside the archive whose name merely begins alike is not inside it.
    EXPECT_FALSE(IsInArchiveRoot(AbFixture::winOf(archiveNative) + QStringLiteral("2\\Х")));
    // This value lives outside the fixture, so it is emptied for the tests that follow.
    AbCurrentProject().clear();
}

} // namespace
