// The project and pack lists of a letter: filled from the letter's rows, and every toolbar
// button's rows in the database afterwards.

#include "Perivo/windows/tests/PackListFixture.h"

#include "Perivo/PerivoFolders.h"
#include "Quenta/QuentaSettings.h"

#include <QDir>

// Follows a letter's project and pack links from the database into list views and back again. The
// library fills a FormsPackList, which wraps a list view, from the rows of Projects and PackItems;
// its toolbar handlers then change that list and store it for the letter's key. The tests compare
// both ends as text, the view through items() and the tables through the helpers here. Dialogs are
// not opened for real: each answer has to be queued before the button that needs it is pressed.
// The test of the archive button needs no database.
class PackListLetter : public PackListDb {
protected:
    // Gives "project|flag" for each link, joined by ";", with T for an archive link. The rows are
    // sorted by project, so expected strings follow the path and not the order in the list.
    QString links(qint32 key) const
    {
        return rows(QStringLiteral("SELECT * FROM Projects WHERE ObjType=0 AND [Obj ID]=%1 ORDER BY Project").arg(key),
                    {"Project", "InsArcPrj"});
    }
    // Equal pack numbers are kept, so a letter put twice into pack 5 gives "5;5".
    QString packItems(qint32 key) const
    {
        return rows(QStringLiteral("SELECT * FROM PackItems WHERE Msg_N=%1 ORDER BY Pack_N").arg(key), {"Pack_N"});
    }
    // Carries only a path: whether the folder belongs to the archive is left for the library to
    // work out.
    static QVariantMap chosenFolder(const QString &path)
    {
        return {{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), path}};
    }
};

TEST_F(PackListLetter, ListsShowTheLettersRowsInTheirOrder)
{
    const qint32 a = addPack(QStringLiteral("Альфа"));
    const qint32 b = addPack(QStringLiteral("Бета"));
    // The letter enters Бета first and Альфа afterwards, although Альфа has the lower number and
    // the earlier name. The expected list can therefore only come from the order of linking.
    const qint32 key = addLetter(QStringLiteral("письмо"), b, prj(QStringLiteral("Клиент")));
    p.pCopyLetter(key, {}, false, a);
    p.pCopyLetter(key, arc(QStringLiteral("Старый")), true);
    // Written by hand to have a row whose project is empty beside the two real links.
    exec({QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (%1, 0, \"\", False)").arg(key)});

    auto packs = listView({""});
    // The wrapper works on the view it is given, so items() below reads the result from the view
    // itself.
    PerivoWindows::FormsPackList packList(*packs);
    p.NavigatePacksByLetter(key, packList);
    // Each item reads text, icon, tag; for a pack the tag is its number. Project items further
    // down have an empty tag.
    EXPECT_EQ(items(*packs), QStringLiteral("Бета|Pack|%1;Альфа|Pack|%2").arg(b).arg(a));

    auto projects = listView({""});
    PerivoWindows::FormsPackList prjList(*projects);
    p.NavigateProjectsByLetters(key, prjList);
    // The row with an empty project is not listed.
    EXPECT_EQ(items(*projects), prj("Клиент") + "|Projects|;" + arc("Старый") + "|ArcProjects|");
}

TEST_F(PackListLetter, ProjectToolbarWritesTheListBackAfterEveryButton)
{
    const qint32 key = addLetter(QStringLiteral("письмо"));
    // This row never reaches the list, so it shows later whether the table was rewritten from the
    // list.
    exec({QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (%1, 0, \"\", False)").arg(key)});
    QDir(m_projects).mkpath(QStringLiteral("Клиент/Договор"));
    // The current project decides where the folder browser starts: its root is the projects folder
    // and its path is this subfolder.
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"),
                             WinPath::fromNative(m_projects + QStringLiteral("/Клиент/Договор")));
    auto list = listView({""});
    PerivoWindows::FormsPackList prj1(*list);
    p.NavigateProjectsByLetters(key, prj1);
    // The table holds one row here, but its project is empty and it is left out.
    ASSERT_EQ(prj1.count(), 0);

    // A cancelled browser changes the list not at all; the rows are rewritten all the same.
    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"), {{QStringLiteral("Cancel"), true}});
    p.tbPrj_ButtonClick(QStringLiteral("Add"), prj1, key);
    // The list was empty, so writing it back has removed the row without a project, even though
    // the browser was cancelled.
    EXPECT_EQ(links(key), QString());
    const auto &shown = TestEnv::boxes().shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].arguments.value("Root").toString(), WinPath::fromNative(m_projects));
    EXPECT_EQ(shown[0].arguments.value("Path").toString(), prj("Клиент\\Договор"));
    EXPECT_EQ(shown[0].arguments.value("Title").toString(), QStringLiteral("Выбор Составного проекта"));

    // Added twice, listed and stored twice; a double quote in the path is just a character.
    const QString quoted = prj("Дом \"Ромашка\"");
    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"), chosenFolder(prj("Клиент\\Договор")));
    p.tbPrj_ButtonClick(QStringLiteral("Add"), prj1, key);
    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"), chosenFolder(quoted));
    p.tbPrj_ButtonClick(QStringLiteral("Add"), prj1, key);
    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"), chosenFolder(quoted));
    p.tbPrj_ButtonClick(QStringLiteral("Add"), prj1, key);
    // Sorted by path, so "Дом" comes before "Клиент". In the list itself "Клиент\Договор" was
    // added first and is item 1, which the selections below rely on.
    EXPECT_EQ(links(key), quoted + "|F;" + quoted + "|F;" + prj("Клиент\\Договор") + "|F");

    // The move to the archive is stored, and its folder made there; the second move restores.
    prj1.select(1);
    // The button works on the selected link and changes both its path and its flag; the other two
    // links must come through the rewrite unchanged.
    p.tbPrj_ButtonClick(QStringLiteral("InsArcPrj"), prj1, key);
    EXPECT_EQ(links(key), arc("Клиент\\Договор") + "|T;" + quoted + "|F;" + quoted + "|F");
    EXPECT_TRUE(QDir(m_archive + QStringLiteral("/Клиент/Договор")).exists());
    // Only the first item is cut out of the joined text. Its icon must change with the link, since
    // the archive button's state is chosen by that icon.
    EXPECT_EQ(items(*list).section(u';', 0, 0), arc("Клиент\\Договор") + "|ArcProjects|");
    // The same button reverses itself: item 1 is now an archive link, so this press takes it back
    // to the projects folder.
    p.tbPrj_ButtonClick(QStringLiteral("InsArcPrj"), prj1, key);
    EXPECT_EQ(links(key), quoted + "|F;" + quoted + "|F;" + prj("Клиент\\Договор") + "|F");

    // Items 2 and 3 are equal. Deleting by position takes out one of them, while deleting by path
    // would lose both.
    prj1.select(2);
    p.tbPrj_ButtonClick(QStringLiteral("Del"), prj1, key);
    EXPECT_EQ(links(key), quoted + "|F;" + prj("Клиент\\Договор") + "|F");

    // Another letter's links are not touched.
    const qint32 other = addLetter(QStringLiteral("другое"), 0, prj(QStringLiteral("Чужой")));
    // The list is written back under this letter's key, so the rows of the letter just added must
    // stay as they are.
    p.tbPrj_ButtonClick(QStringLiteral("Del"), prj1, key);
    EXPECT_EQ(links(other), prj("Чужой") + "|F");
}

TEST_F(PackListLetter, ArchiveFolderChosenInTheBrowserGivesAnArchiveLink)
{
    const qint32 key = addLetter(QStringLiteral("письмо"));
    // With the current project inside the archive, the browser is expected to open on the
    // archive's root instead of the projects folder.
    QDir(m_archive).mkpath(QStringLiteral("Старый"));
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"),
                             WinPath::fromNative(m_archive + QStringLiteral("/Старый")));
    auto list = listView({""});
    PerivoWindows::FormsPackList prj1(*list);
    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"), chosenFolder(arc("Старый")));
    p.tbPrj_ButtonClick(QStringLiteral("Add"), prj1, key);
    EXPECT_EQ(TestEnv::boxes().shown().at(0).arguments.value("Root").toString(), WinPath::fromNative(m_archive));
    // The answer had no archive flag, so the T was derived by the library from the folders.
    EXPECT_EQ(links(key), arc("Старый") + "|T");
}

TEST_F(PackListLetter, PackToolbarAddsFromTheChooserAndTakesOneRowOut)
{
    const qint32 a = addPack(QStringLiteral("Альфа"));
    const qint32 key = addLetter(QStringLiteral("письмо"), a);
    auto list = listView({""});
    PerivoWindows::FormsPackList packs(*list);
    // The list has to be filled before a button is pressed, because Add extends what is in it and
    // the result is stored as the letter's rows.
    p.NavigatePacksByLetter(key, packs);

    // Del and Prop on an empty list do nothing; a cancelled chooser neither.
    auto empty = listView({""});
    PerivoWindows::FormsPackList none(*empty);
    p.tbPacks_ButtonClick(QStringLiteral("Del"), none, key);
    p.tbPacks_ButtonClick(QStringLiteral("Prop"), none, key);
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectPack"), {{QStringLiteral("Request"), false}});
    p.tbPacks_ButtonClick(QStringLiteral("Add"), packs, key);
    // One row is left as it was: the empty list's buttons wrote nothing for this key, and the
    // refused chooser added nothing.
    EXPECT_EQ(packItems(key), QString::number(a));

    // The chooser offers every pack with its cancel button; the letter goes in a second time.
    TestEnv::boxes().answerDialog(QStringLiteral("frmSelectPack"),
                                  {{QStringLiteral("Request"), true}, {QStringLiteral("PackNumber"), a},
                                   {QStringLiteral("PackName"), QStringLiteral("Альфа")}});
    p.tbPacks_ButtonClick(QStringLiteral("Add"), packs, key);
    // The cancelled chooser was recorded too, so the latest request is the one to look at.
    const QVariantMap asked = TestEnv::boxes().shown().back().arguments;
    // Zero asks for no particular pack, although the letter is already in one.
    EXPECT_EQ(asked.value("PackNumber").toInt(), 0);
    EXPECT_EQ(asked.value("rProject").toString(), QString());
    EXPECT_EQ(asked.value("prjFiltr").toInt(), int(Allmsg));
    EXPECT_TRUE(asked.value("ShowCancelButton").toBool());
    // Both places are filled by the one number: nothing stops a letter from being in the same pack
    // twice.
    EXPECT_EQ(packItems(key), QStringLiteral("%1;%1").arg(a));
    EXPECT_EQ(items(*list), QStringLiteral("Альфа|Pack|%1;Альфа|Pack|%1").arg(a));

    // The two items differ only by position, so one row must remain after the deletion.
    packs.select(2);
    p.tbPacks_ButtonClick(QStringLiteral("Del"), packs, key);
    EXPECT_EQ(packItems(key), QString::number(a));
    EXPECT_EQ(items(*list), QStringLiteral("Альфа|Pack|%1").arg(a));

    // Properties open on the selected pack and are stored.
    packs.select(1);
    // The answer gives a new name only; the check below finds the pack by its number, which stays
    // the same.
    TestEnv::boxes().answerDialog(QStringLiteral("frmPackProp"),
                                  {{QStringLiteral("txtName"), QStringLiteral("Альфа 2")}, {QStringLiteral("Request"), true}});
    p.tbPacks_ButtonClick(QStringLiteral("Prop"), packs, key);
    EXPECT_EQ(TestEnv::boxes().shown().back().arguments.value("PackNumber").toInt(), a);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Packs WHERE N=%1").arg(a), {"Name"}), QStringLiteral("Альфа 2"));
}

TEST_F(PackListLetter, SavedListsReplaceTheRowsTheyWereGiven)
{
    const qint32 a = addPack(QStringLiteral("Альфа"));
    const qint32 key = addLetter(QStringLiteral("письмо"), a, prj(QStringLiteral("Клиент")));
    Dao::Database db = open();
    auto list = listView({""});
    PerivoWindows::FormsPackList packs(*list);
    // The list is built by hand and does not contain the letter's real pack, so saving has to
    // remove one row and add another.
    packs.insert(1, QStringLiteral("двенадцать"), QStringLiteral("Pack"));
    // The tag is what gets stored as the pack number; the text is only a caption. Here "12" ends
    // up as Pack_N 12.
    packs.setTag(1, QStringLiteral("12"));
    // The recordset is limited to this letter's rows, and it is through it that the old ones are
    // replaced.
    Dao::Recordset items = db.OpenRecordset(p.GetPackItemsRSbyLetter(key), Dao::dbOpenDynaset);
    p.SavePackList(items, packs, key);
    items.Close();
    // An empty list removes every row of the object.
    auto emptyList = listView({""});
    PerivoWindows::FormsPackList none(*emptyList);
    // Projects holds links of letters and of packs alike, so the object type is passed along with
    // the key.
    Dao::Recordset links = db.OpenRecordset(p.GetDataPrjRS(key, objLetter), Dao::dbOpenDynaset);
    p.SaveProjectList(links, none, key, objLetter);
    links.Close();
    // Everything opened here is closed before the helpers read the tables for the checks.
    db.Close();
    EXPECT_EQ(packItems(key), QStringLiteral("12"));
    // The whole table can be counted because the letter's link was its only row: the pack was made
    // without a project.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects")), 0);
}

// The button offers the opposite of the selected link's state: an archived link gets the projects
// picture and the restore tip. A pack's icon changes nothing and returns false.
TEST(PackListButton, ArchiveButtonFollowsTheSelectedLink)
{
    struct Case {
        const char *icon;
        bool changes;
        const char *image;
        const char *tip;
    } cases[] = {{"ArcProjects", true, "Projects", "Восстановить из Архива"},
                 {"Projects", true, "ArcProjects", "Отправить в Архив"},
                 {"Pack", false, "было", "было"}};
    for (const Case &c : cases) {
        // Filled with a marker beforehand, so that values left alone can be told from values set
        // to empty.
        QString image = QStringLiteral("было"), tip = QStringLiteral("было");
        EXPECT_EQ(Perivo::ProjectListItemClick(QString::fromUtf8(c.icon), image, tip), c.changes) << c.icon;
        EXPECT_EQ(image, QString::fromUtf8(c.image));
        EXPECT_EQ(tip, QString::fromUtf8(c.tip));
    }
}

TEST_F(PackListLetter, SettingsOpenOnTheAccountsTabUnlessAskedOtherwise)
{
    TestEnv::boxes().answerDialog(QStringLiteral("frmMailOptions"), {{QStringLiteral("OK"), true}});
    p.ChangeOptions();
    TestEnv::boxes().answerDialog(QStringLiteral("frmMailOptions"), {{QStringLiteral("OK"), true}});
    // An explicit 0 has to reach the window as tab 0 and not be taken for a missing argument,
    // which gives tab 1.
    p.ChangeOptions(0);
    const auto &shown = TestEnv::boxes().shown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].arguments.value("TabIndex").toInt(), 1);
    EXPECT_EQ(shown[1].arguments.value("TabIndex").toInt(), 0);
    // The settings window is also told which database it works on: the fixture's own.
    EXPECT_EQ(shown[0].arguments.value("DatabaseName").toString(), m_path);
}
