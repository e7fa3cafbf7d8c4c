// The letter view's tabs "Проекты" and "Пачки": the links of the letter on view, and each
// toolbar button's rows in the database.

#include "Perivo/windows/LetterProjects.h"
#include "Perivo/windows/tests/PackListFixture.h"

#include "Platform/Forms/Toolbar.h"
#include "Quenta/QuentaSettings.h"

#include <QDir>
#include <QWidget>

// Drives the letter view's link lists by calling its selection and toolbar handlers directly, then
// compares the lists on screen with the rows left in the database. A test stores a letter, calls
// showLetter, picks a link and presses a button by its key. Dialog and message answers have to be
// queued before the press that asks for them. The view reads the main window's project and tree
// from two fixture members through callbacks.
class PackListView : public PackListDb {
protected:
    void SetUp() override
    {
        PackListDb::SetUp();
        view = std::make_unique<PerivoWindows::LetterProjects>(p, &prjPage, &packPage);
        // The callbacks capture the fixture and not the values, so a test can change mainProject
        // and mainArchive after SetUp and the view sees the change.
        view->setProjectSource([this] { return mainProject; }, [this] { return mainArchive; });
    }
    void TearDown() override
    {
        // The view was built on p, so it goes before the base fixture takes the database down.
        view.reset();
        PackListDb::TearDown();
    }
    QString links(qint32 key) const
    {
        // ObjType 0 keeps the links of letters; packs have their links in the same table under 1.
        // Sorting by path makes the result independent of the order in which links were added.
        return rows(QStringLiteral("SELECT * FROM Projects WHERE ObjType=0 AND [Obj ID]=%1 ORDER BY Project").arg(key),
                    {"Project", "InsArcPrj"});
    }
    void selectLink(int index)
    {
        view->LvwPrj->setSelectedItem(view->LvwPrj->ListItems().Item(index));
        // The click handler is called by hand, since it is what brings the archive button in line
        // with the selected link.
        view->LvwPrj_ItemClick();
    }
    void selectLink(const QString &text)
    {
        // The first exact match wins, so of two links with the same text only the upper one can be
        // picked this way.
        for (Forms::ListItem *item : view->LvwPrj->ListItems())
            if (item->Text() == text)
                return selectLink(item->Index());
        // Reached only without a match. The failure does not stop the test, which goes on with the
        // former selection.
        ADD_FAILURE() << "no link " << text.toStdString();
    }
    Forms::Button *archiveButton() const { return view->tbPrj->Buttons().Item(QStringLiteral("InsArcPrj")); }

    // The pages stand before the view: members are destroyed in reverse order, so the view never
    // outlives its pages.
    QWidget prjPage, packPage;
    std::unique_ptr<PerivoWindows::LetterProjects> view;
    QString mainProject;
    bool mainArchive = false;
};

TEST_F(PackListView, ListsFollowTheLetterOnViewAndTheButtonFollowsTheLink)
{
    const qint32 a = addPack(QStringLiteral("Альфа"));
    const qint32 key = addLetter(QStringLiteral("письмо"), a, prj(QStringLiteral("Клиент")));
    // Gives the letter a second link, this one in the archive tree; links() shows it with T.
    p.pCopyLetter(key, arc(QStringLiteral("Старый")), true);
    view->showLetter(key);
    EXPECT_EQ(items(*view->LvwPrj), prj("Клиент") + "|Projects|;" + arc("Старый") + "|ArcProjects|");
    EXPECT_EQ(items(*view->LvwPacks), QStringLiteral("Альфа|Pack|%1").arg(a));
    // A letter on view holds no connection to the database.
    EXPECT_FALSE(view->DataPrj.database().isOpen());

    // The button shows where the link would go: an archive link offers the projects tree, a
    // project link the archive.
    selectLink(2);
    EXPECT_EQ(archiveButton()->Image(), QStringLiteral("Projects"));
    EXPECT_EQ(archiveButton()->ToolTipText(), QStringLiteral("Восстановить из Архива"));
    selectLink(1);
    EXPECT_EQ(archiveButton()->ToolTipText(), QStringLiteral("Отправить в Архив"));

    // A letter without links lists nothing and shows the archive picture.
    const qint32 bare = addLetter(QStringLiteral("без связей"));
    // Leaves the button on the Projects picture first, so the ArcProjects picture expected below
    // must come from showLetter and not from the former state.
    selectLink(2);
    view->showLetter(bare);
    EXPECT_EQ(view->LvwPrj->ListItems().Count(), 0);
    EXPECT_EQ(view->LvwPacks->ListItems().Count(), 0);
    EXPECT_EQ(archiveButton()->Image(), QStringLiteral("ArcProjects"));

    // No letter on view: every button does nothing.
    view->showLetter(0);
    for (const char *b : {"Add", "Del", "InsArcPrj"})
        view->tbPrj_ButtonClick(QString::fromLatin1(b));
    for (const char *b : {"Add", "Del", "Prop"})
        view->tbPacks_ButtonClick(QString::fromLatin1(b));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    // links() sorts by path, so the archive link comes first here although the list above had it
    // second.
    EXPECT_EQ(links(key), arc("Старый") + "|T;" + prj("Клиент") + "|F");
}

TEST_F(PackListView, ProjectButtonsFindTheLinkByItsOwnPathAndTree)
{
    const QString quoted = prj(QStringLiteral("Дом \"Ромашка\""));
    const qint32 key = addLetter(QStringLiteral("письмо"), 0, quoted);
    p.pCopyLetter(key, arc(QStringLiteral("Старый")), true);
    // The test makes this folder in the archive tree only; the one checked under the projects tree
    // later comes from the restore.
    QDir(m_archive).mkpath(QStringLiteral("Старый"));
    // The main window has the archive chosen; the links go by their own trees.
    mainArchive = true;
    mainProject = arc(QStringLiteral("Старый"));
    view->showLetter(key);

    // A path with a double quote in it is found and deleted.
    selectLink(quoted);
    view->tbPrj_ButtonClick(QStringLiteral("Del"));
    EXPECT_EQ(links(key), arc("Старый") + "|T");

    // The archive link is restored, stored so, and its folder made in the projects tree.
    selectLink(arc("Старый"));
    view->tbPrj_ButtonClick(QStringLiteral("InsArcPrj"));
    // Both halves of the row change together: the path moves to the projects tree and the flag
    // goes from T to F.
    EXPECT_EQ(links(key), prj("Старый") + "|F");
    EXPECT_TRUE(QDir(m_projects + QStringLiteral("/Старый")).exists());
    EXPECT_EQ(items(*view->LvwPrj), prj("Старый") + "|Projects|");

    // A link without a path is listed empty and cannot be found by its text: reported, kept.
    exec({QStringLiteral("INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (%1, 0, Null, False)").arg(key)});
    // The row was written past the view, so the letter is shown again to load it.
    view->showLetter(key);
    selectLink(QString());
    // The expected text ends with a blank because the path that would follow is empty.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка! Не найден путь "));
    view->tbPrj_ButtonClick(QStringLiteral("Del"));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(TestEnv::boxes().shown().back().style, int(Boxes::vbOKOnly));
    // The restored link and the one without a path are both still there.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Projects WHERE [Obj ID]=%1").arg(key)), 2);
}

TEST_F(PackListView, AddTakesTheMainWindowsRootAndPathAndListsDuplicates)
{
    const qint32 key = addLetter(QStringLiteral("письмо"));
    mainArchive = true;
    mainProject = arc(QStringLiteral("Старый"));
    view->showLetter(key);
    // A cancelled folder dialog must leave the letter without links, yet its arguments stay
    // recorded for the checks below.
    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"), {{QStringLiteral("Cancel"), true}});
    view->tbPrj_ButtonClick(QStringLiteral("Add"));
    EXPECT_EQ(links(key), QString());
    const QVariantMap asked = TestEnv::boxes().shown().back().arguments;
    EXPECT_EQ(asked.value("Root").toString(), WinPath::fromNative(m_archive));
    EXPECT_EQ(asked.value("Path").toString(), arc("Старый"));
    for (int i = 0; i < 2; ++i) {
        TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"),
                                      {{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), arc("Старый")}});
        view->tbPrj_ButtonClick(QStringLiteral("Add"));
    }
    // Adding does not look for an existing link, so the same path chosen twice gives two rows.
    EXPECT_EQ(links(key), arc("Старый") + "|T;" + arc("Старый") + "|T");
    EXPECT_EQ(view->LvwPrj->ListItems().Count(), 2);

    // The pack toolbar: a pack chosen twice is listed twice.
    const qint32 a = addPack(QStringLiteral("Альфа"));
    for (int i = 0; i < 2; ++i) {
        TestEnv::boxes().answerDialog(QStringLiteral("frmSelectPack"),
                                      {{QStringLiteral("Request"), true}, {QStringLiteral("PackNumber"), a}});
        view->tbPacks_ButtonClick(QStringLiteral("Add"));
    }
    EXPECT_EQ(items(*view->LvwPacks), QStringLiteral("Альфа|Pack|%1;Альфа|Pack|%1").arg(a));
    view->LvwPacks->setSelectedItem(view->LvwPacks->ListItems().Item(1));
    view->tbPacks_ButtonClick(QStringLiteral("Del"));
    // Of the two equal rows one is left: deletion takes the selected entry, not the pack number
    // with all its rows.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM PackItems WHERE Msg_N=%1").arg(key)), 1);
}

TEST_F(PackListView, WithoutAMainWindowAddStartsFromTheShellsCurrentProject)
{
    const qint32 key = addLetter(QStringLiteral("письмо"));
    QDir(m_archive).mkpath(QStringLiteral("Старый/Этап"));
    // The setting holds a full native path. Add has to split it into the archive root and the path
    // below it, as the two checks on the arguments show.
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"),
                             WinPath::fromNative(m_archive + QStringLiteral("/Старый/Этап")));
    QWidget prj, packs;
    // No setProjectSource call here, so the view has no main window to ask.
    PerivoWindows::LetterProjects alone(p, &prj, &packs);
    alone.showLetter(key);
    TestEnv::boxes().answerDialog(QStringLiteral("OpenFolderDlg"),
                                  {{QStringLiteral("Cancel"), false}, {QStringLiteral("Path"), arc("Старый")}});
    alone.tbPrj_ButtonClick(QStringLiteral("Add"));
    const QVariantMap asked = TestEnv::boxes().shown().back().arguments;
    EXPECT_EQ(asked.value("Root").toString(), WinPath::fromNative(m_archive));
    EXPECT_EQ(asked.value("Path").toString(), arc("Старый\\Этап"));
    // The dialog answered with a path only, so the archive flag T was derived without a main
    // window. The chosen folder is stored, not the deeper one that was suggested.
    EXPECT_EQ(links(key), arc("Старый") + "|T");
}

TEST_F(PackListView, AddProjectLinkWritesOneRow)
{
    const qint32 key = addLetter(QStringLiteral("письмо"));
    Dao::Database db = open();
    Dao::Recordset rs = db.OpenRecordset(p.GetDataPrjRS(key, objLetter), Dao::dbOpenDynaset);
    // The function is static and works on the caller's recordset, so no view is needed; opening
    // and closing stay with the caller.
    PerivoWindows::LetterProjects::AddProjectLink(prj(QStringLiteral("Клиент")), false, key, objLetter, rs);
    rs.Close();
    db.Close();
    EXPECT_EQ(links(key), prj("Клиент") + "|F");
}
