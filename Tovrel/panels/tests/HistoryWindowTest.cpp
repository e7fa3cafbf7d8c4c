// The history, the activation of place rows, the drive menus, the project-bound commands and
// the web-site archive on a main window loaded over real project folders.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/panels/tests/HistoryFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "Tovrel/main/panels/ShellHistory.h"

#include <QFileInfo>
#include <QProcess>

namespace {

// Drives a main window loaded over real project folders the way a user would, by row activation,
// key presses, menu choices and history calls, and reads the outcome back. A test first calls
// load(), which lists panel 1, and then acts on panel 1 or on the right panel, number 4. What it
// checks is spread over three places that must agree: the rows from texts(), the paths and work
// marks in state(), and the steps in state().history. Folders and works that the first listing has
// to show are made before load(). Dialog answers are queued before the action that asks for them.
class HistoryWindowTest : public HistoryFixture {
protected:
    // Panel 1's history made anew with folder steps of these projects, standing on `current`.
    void folderSteps(const QStringList &projects, int current)
    {
        // A fresh history drops the steps that loading the window recorded, so the positions are
        // exactly those of the list passed in.
        state().history.Create(4);
        // Steps count from 1 and the list from 0. With {"Beta", "Alpha"} and current 2, Beta is
        // step 1, Alpha is step 2, and one Back leads to Beta.
        for (int s = 1; s <= projects.size(); ++s) {
            HistoryEntry e;
            e.Kind = HistoryEntry::Folder;
            e.Path = project(projects.at(s - 1));
            e.ViewRoot = m_projects;
            state().history.setEntry(1, s, e);
        }
        // Set after the entries, so a position from 1 to projects.size() points at a filled step.
        state().history.setHistoryStep(1, current);
    }
};

// Opens the projects root, Alpha and Alpha\Docs, then walks two steps back and two forward. The
// walk ends on the step it began from, and the checks of both ends and of the cut-off after a new
// folder build on that.
TEST_F(HistoryWindowTest, BackAndForwardWalkThreePlaces)
{
    load(project({}));
    ASSERT_TRUE(texts(1).contains(QStringLiteral("Alpha"))) << texts(1).join(u',').toStdString();
    ASSERT_TRUE(activate(1, QStringLiteral("Alpha")));
    ASSERT_TRUE(texts(1).contains(QStringLiteral("Docs")));
    // Enter activates the selected row as a double-click does.
    lv(1)->setSelectedItem(lv(1)->FindItem(QStringLiteral("Docs")));
    // Kept in a variable so that the check after the signal can see whether a handler changed the
    // key code.
    int enter = Forms::vbKeyReturn;
    emit lv(1)->KeyDown(enter, 0);
    EXPECT_EQ(enter, Forms::vbKeyReturn);
    ASSERT_TRUE(texts(1).contains(QStringLiteral("Old")));
    // Three places were opened, so the position is at least 3. It is also the last occupied step,
    // which is why the loop can compare Occupied() with it.
    const int top = state().history.HistoryStep(1);
    EXPECT_GE(top, 3);
    EXPECT_FALSE(panels().history().CanGoForward(1));

    // The key flag chooses between Alt with an arrow and a direct history call, so both ways are
    // held to the same results. The folder is relative to the projects root, and an empty one
    // means the root itself.
    struct Step { bool back; bool key; const char *shows; const char *folder; };
    // The rows depend on their order, since each starts where the one before ended: Docs back to
    // Alpha, Alpha back to the root, then forward to Alpha and to Docs.
    const Step walk[] = {
        {true, true, "Notes", "Alpha"},
        {true, false, "Beta", ""},
        {false, true, "Notes", "Alpha"},
        {false, false, "Old", "Alpha\\Docs"},
    };
    for (const Step &s : walk) {
        if (s.key) {
            int code = s.back ? Forms::vbKeyLeft : Forms::vbKeyRight;
            emit lv(1)->KeyDown(code, Forms::vbAltMask);
        } else {
            s.back ? panels().history().GoBack(1) : panels().history().GoForward(1);
        }
        EXPECT_TRUE(texts(1).contains(QString::fromUtf8(s.shows))) << s.shows << ": " << texts(1).join(u',').toStdString();
        // The rows and Path1 are checked separately, because a listing could change without the
        // recorded current folder following it, or the other way round.
        EXPECT_TRUE(WinPath::samePath(state().Path1, project(QString::fromUtf8(s.folder)))) << state().Path1.toStdString();
        // Re-opening a step records nothing.
        EXPECT_EQ(state().history.Occupied(1), top);
    }
    // Forward at the last step and Back at the first do nothing.
    panels().history().GoForward(1);
    EXPECT_EQ(state().history.HistoryStep(1), top);
    // The position is put on the first step by hand. Only the number matters for the Back that
    // follows, which must leave it at 1.
    state().history.setHistoryStep(1, 1);
    panels().history().GoBack(1);
    EXPECT_EQ(state().history.HistoryStep(1), 1);

    // A folder opened after going back replaces the later steps.
    panels().history().GoForward(1);
    // Forward from step 1 gives step 2, which is Alpha. Docs is still recorded ahead, so the next
    // activation starts from the middle of the history.
    ASSERT_TRUE(WinPath::samePath(state().Path1, project(QStringLiteral("Alpha"))));
    ASSERT_TRUE(activate(1, QStringLiteral("Notes")));
    EXPECT_TRUE(WinPath::samePath(state().Path1, project(QStringLiteral("Alpha\\Notes"))));
    // Docs was the step ahead until Notes was opened; with Notes as the last step nothing is left
    // to go forward to.
    EXPECT_FALSE(panels().history().CanGoForward(1));
    EXPECT_TRUE(WinPath::samePath(state().history.Entry(1, state().history.HistoryStep(1)).Path, project(QStringLiteral("Alpha\\Notes"))));
}

// Climbs from Alpha\Docs to Alpha and on to the projects root. After each climb the selected row
// must be the folder just left: first Docs, then Alpha.
TEST_F(HistoryWindowTest, DotDotGoesUpAndSelectsTheFolderLeft)
{
    load(project(QStringLiteral("Alpha\\Docs")));
    ASSERT_TRUE(texts(1).contains(QStringLiteral("Old"))) << texts(1).join(u',').toStdString();
    ASSERT_TRUE(activate(1, QStringLiteral("..")));
    EXPECT_TRUE(WinPath::samePath(state().DirPath, project(QStringLiteral("Alpha"))));
    // The assertion ends the test when nothing is selected, so the next line does not read the
    // text of a null row.
    ASSERT_NE(lv(1)->SelectedItem(), nullptr);
    EXPECT_EQ(lv(1)->SelectedItem()->Text(), QStringLiteral("Docs"));
    ASSERT_TRUE(activate(1, QStringLiteral("..")));
    EXPECT_TRUE(WinPath::samePath(state().DirPath, project({})));
    ASSERT_NE(lv(1)->SelectedItem(), nullptr);
    EXPECT_EQ(lv(1)->SelectedItem()->Text(), QStringLiteral("Alpha"));

    // ". .." asks for a composite project (nothing changes when the user cancels); the
    // unsorted-objects root above the projects root is a step of the history, and its project
    // row leads back.
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), false}});
    ASSERT_TRUE(activate(1, QStringLiteral(". ..")));
    // No pending answer means the dialog really came up and took the queued cancel. The unchanged
    // folder alone would also hold if the row had done nothing.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(WinPath::samePath(state().DirPath, project({})));
    // Path1 is emptied and Navigate gets an empty folder, and together they lead to the root above
    // the projects. The recorded step then has the kind Unsorted and not Folder.
    state().Path1.clear();
    panels().Navigate(QString(), QStringLiteral("*.*"), 1, 0, QString(), std::nullopt);
    EXPECT_TRUE(texts(1).contains(QStringLiteral("Projects"))) << texts(1).join(u',').toStdString();
    EXPECT_EQ(state().history.Entry(1, state().history.HistoryStep(1)).Kind, HistoryEntry::Unsorted);
    // Gamma is the marker here: it is a row of the projects root and not of the root above, so its
    // presence tells the two listings apart.
    ASSERT_TRUE(activate(1, QStringLiteral("Projects")));
    EXPECT_TRUE(texts(1).contains(QStringLiteral("Gamma")));
    panels().history().GoBack(1);
    EXPECT_FALSE(texts(1).contains(QStringLiteral("Gamma")));
    EXPECT_TRUE(texts(1).contains(QStringLiteral("Projects")));
}

// A work kept in Alpha shows the files of Beta. Opening it must remember Alpha as the project to
// return to, and ".." at the work's root must go there and not to the parent of Beta.
TEST_F(HistoryWindowTest, AWorkOpensFromItsRowAndDotDotAtItsRootLeavesIt)
{
    WorkEntry work;
    work.Name = QStringLiteral("Сметы");
    work.Paths = {project(QStringLiteral("Beta"))};
    work.Template = QStringLiteral("*.*");
    work.ShowSubFolders = true;
    // Appended before load(), so that the first listing of Alpha already has the work's row.
    Works::WorksAppend(project(QStringLiteral("Alpha")), {work});
    load(project(QStringLiteral("Alpha")));
    ASSERT_TRUE(activate(1, QStringLiteral("Сметы"))) << texts(1).join(u',').toStdString();
    EXPECT_TRUE(WinPath::samePath(state().Par_dir, project(QStringLiteral("Alpha"))));
    // WN is text: "0" while this work is open, and "-1" after the view has left it.
    EXPECT_EQ(state().WN, QStringLiteral("0"));
    EXPECT_TRUE(texts(1).contains(QStringLiteral("b"))) << texts(1).join(u',').toStdString();
    const HistoryEntry &step = state().history.Entry(1, state().history.HistoryStep(1));
    EXPECT_EQ(step.Kind, HistoryEntry::Work);
    EXPECT_EQ(step.WorkName, work.Name);

    ASSERT_TRUE(activate(1, QStringLiteral("..")));
    // Leaving the work undoes both marks, Par_dir and WN. If one of them stayed, the panel would
    // show Alpha while the state still told of an open work.
    EXPECT_TRUE(state().Par_dir.isEmpty());
    EXPECT_EQ(state().WN, QStringLiteral("-1"));
    EXPECT_TRUE(texts(1).contains(QStringLiteral("Docs")));
    ASSERT_NE(lv(1)->SelectedItem(), nullptr);
    // The row selected is found by the work's name. Alpha lists the work under that name, not
    // under the folder Beta that the work showed.
    EXPECT_EQ(lv(1)->SelectedItem()->Text(), work.Name);
}

// The filter button "CloseFold" shows at once what the work opened from its row lists: released
// for a work without sub-folders, pressed for one with them.
TEST_F(HistoryWindowTest, TheFolderFilterButtonFollowsTheWorkOpened)
{
    WorkEntry flat, deep;
    flat.Name = QStringLiteral("Без папок");
    flat.Paths = {project(QStringLiteral("Alpha"))};
    flat.Template = QStringLiteral("*.*");
    flat.ShowSubFolders = false;
    // Both works show the same folder with the same template and differ, apart from the name, in
    // ShowSubFolders alone. A difference in rows or in the button therefore comes from that flag.
    deep = flat;
    deep.Name = QStringLiteral("С папками");
    deep.ShowSubFolders = true;
    Works::WorksAppend(project(QStringLiteral("Beta")), {flat, deep});
    load(project(QStringLiteral("Beta")));
    Forms::Button *folders = m_form->Toolbar2()->Buttons().Item(QStringLiteral("CloseFold"));
    // The button has to start pressed, otherwise finding it released after the first work would
    // prove no change.
    ASSERT_EQ(folders->Value(), Forms::Button::tbrPressed);
    ASSERT_TRUE(activate(1, flat.Name)) << texts(1).join(u',').toStdString();
    EXPECT_EQ(state().WN, QStringLiteral("0"));
    // Docs is a sub-folder of Alpha, so it must be missing from the flat work and present in the
    // deep one.
    EXPECT_FALSE(texts(1).contains(QStringLiteral("Docs"))) << texts(1).join(u',').toStdString();
    EXPECT_EQ(folders->Value(), Forms::Button::tbrUnpressed);
    // The second work can be opened only from a listing that has its row, so the test first leaves
    // the flat work through the "." row.
    ASSERT_TRUE(activate(1, QStringLiteral(".")));
    ASSERT_TRUE(activate(1, deep.Name)) << texts(1).join(u',').toStdString();
    EXPECT_TRUE(texts(1).contains(QStringLiteral("Docs"))) << texts(1).join(u',').toStdString();
    EXPECT_EQ(folders->Value(), Forms::Button::tbrPressed);
}

// ".." at the root of the archive of finished projects goes up to the unsorted objects and
// leaves the steps ahead in the history: "Переход" > "Вперёд" stays open and leaves the top level
// again. (With no current project there the step is listed through the folder model, which
// still holds the archive root.)
TEST_F(HistoryWindowTest, DotDotAtARootKeepsTheStepsAhead)
{
    const QString archive = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Archive")));
    // Made before load(), since Old has to be in the archive's first listing and Inner is what
    // proves that Old was opened.
    TestEnv::makeDir(QStringLiteral("Archive/Old/Inner"));
    load(archive, QStringLiteral("ArcProjects=") + archive + QStringLiteral("\r\n"));
    ASSERT_TRUE(activate(1, QStringLiteral("Old"))) << texts(1).join(u',').toStdString();
    ASSERT_TRUE(texts(1).contains(QStringLiteral("Inner"))) << texts(1).join(u',').toStdString();
    // An empty string from chooseMenu counts as a choice that went through. The step back leaves
    // Archive\Old ahead in the history, which is the state the test needs.
    ASSERT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Переход"), QStringLiteral("Назад")}), QString());
    ASSERT_TRUE(WinPath::samePath(state().Path1, archive)) << state().Path1.toStdString();
    ASSERT_TRUE(activate(1, QStringLiteral(".."))) << texts(1).join(u',').toStdString();
    ASSERT_TRUE(texts(1).contains(QStringLiteral("Archive"))) << texts(1).join(u',').toStdString();
    ASSERT_TRUE(state().Path1.isEmpty()) << state().Path1.toStdString();
    // Taken after "..", so it is the position of the top level. The entry right after it must
    // still be Archive\Old: going up has neither dropped nor overwritten it.
    const int step = state().history.HistoryStep(1);
    EXPECT_TRUE(WinPath::samePath(state().history.Entry(1, step + 1).Path, archive + QStringLiteral("\\Old")));
    EXPECT_EQ(UserInput::chooseMenu(m_form->menuBar(), {QStringLiteral("Переход"), QStringLiteral("Вперёд")}), QString());
    EXPECT_GT(state().history.HistoryStep(1), step);
    EXPECT_TRUE(WinPath::samePath(state().DirRoot, archive)) << state().DirRoot.toStdString();
    EXPECT_FALSE(state().Path1.isEmpty());
    EXPECT_TRUE(texts(1).contains(QStringLiteral("Old"))) << texts(1).join(u',').toStdString();
}

// In a right panel made of alternative folders only, Path4 stays empty and the place is held by
// altFolders alone. Opening Docs turns the list {Alpha} into {Alpha\Docs}, and ".." turns it back.
TEST_F(HistoryWindowTest, ARightPanelOfAlternativeFoldersOnlyMovesThemAll)
{
    load(project({}));
    m_form->Frame2()->show();
    PanelState &ps = panels().panel[4];
    const QStringList roots{project(QStringLiteral("Alpha"))};
    ps.altFolders = roots;
    state().Path4.clear();
    // The root is the same folder as the only alternative one. It marks where ".." stops, which
    // the last part of the test relies on.
    state().Root_dir4 = roots.first();
    state().Template4 = QStringLiteral("*.*");
    panels().Navigate(QString(), state().Template4, 4, 0, QString(), ps.altFolders);
    ASSERT_TRUE(activate(4, QStringLiteral("Docs"))) << texts(4).join(u',').toStdString();
    EXPECT_TRUE(state().Path4.isEmpty());
    // An unset list reads as an empty one here, so a lost list fails the comparison and is not
    // read as if it had a value.
    EXPECT_EQ(ps.altFolders.value_or(QStringList()), QStringList{project(QStringLiteral("Alpha\\Docs"))});
    EXPECT_TRUE(texts(4).contains(QStringLiteral("Old"))) << texts(4).join(u',').toStdString();
    ASSERT_TRUE(activate(4, QStringLiteral("..")));
    EXPECT_EQ(ps.altFolders.value_or(QStringList()), roots);
    EXPECT_TRUE(texts(4).contains(QStringLiteral("Docs")));
    // At the view's root ".." only keeps the row.
    const int steps = state().history.Occupied(4);
    ASSERT_TRUE(activate(4, QStringLiteral("..")));
    EXPECT_EQ(ps.altFolders.value_or(QStringList()), roots);
    EXPECT_EQ(state().history.Occupied(4), steps);
}

// The "." row goes to the top of the current tree in one move, however deep the folder is:
// Archive\Done\Inner goes straight to Archive, and Alpha\Docs to the projects root and not to the
// archive.
TEST_F(HistoryWindowTest, DotReturnsToTheTopOfTheTreeItIsIn)
{
    TestEnv::makeDir(QStringLiteral("Archive/Done/Inner"));
    const QString archive = WinPath::fromNative(TestEnv::home() + QStringLiteral("/Archive"));
    struct Case { QString from, root, to, status; };
    const Case cases[] = {
        {project(QStringLiteral("Alpha\\Docs")), m_projects, m_projects, QStringLiteral("Проекты")},
        // The folder change names the archive root by the archive folder's own name.
        {archive + QStringLiteral("\\Done\\Inner"), archive, archive, QStringLiteral("Archive")},
    };
    for (const Case &c : cases) {
        load(c.from, QStringLiteral("ArcProjects=") + archive + QStringLiteral("\r\n"));
        // The load may settle under another root than the case needs. DirRoot is then set first
        // and the folder second, so that the change of folder already takes place under the right
        // root.
        if (!WinPath::samePath(state().DirRoot, c.root)) {
            state().DirRoot = c.root;
            m_form->setDir1Path(c.from);
        }
        // A case that did not start in its own folder would prove nothing about ".", so the start
        // is asserted before the row is activated.
        ASSERT_TRUE(WinPath::samePath(state().Path1, c.from)) << state().Path1.toStdString();
        ASSERT_TRUE(activate(1, QStringLiteral("."))) << texts(1).join(u',').toStdString();
        EXPECT_TRUE(WinPath::samePath(state().Path1, c.to)) << c.from.toStdString();
        EXPECT_EQ(panels().panel[1].statusText, c.status) << c.from.toStdString();
    }
}

TEST_F(HistoryWindowTest, AnArchiveFileOpensAsAFolderAndBackLeavesIt)
{
    TestEnv::writeFile(QStringLiteral("zipped/inside/member.txt"), "member");
    QProcess zip;
    // The archive is packed from inside "zipped", so its names are relative to that folder and
    // "inside" stands at the top level of the archive, where the test looks for it.
    zip.setWorkingDirectory(TestEnv::home() + QStringLiteral("/zipped"));
    zip.start(QStringLiteral("zip"), {QStringLiteral("-r"), QStringLiteral("-q"),
                                      TestEnv::home() + QStringLiteral("/Projects/Beta/bundle.zip"), QStringLiteral(".")});
    // This also ends the test when the zip program cannot be started, and keeps a hanging one from
    // blocking for longer than a minute.
    ASSERT_TRUE(zip.waitForFinished(60000));
    ASSERT_EQ(zip.exitCode(), 0);
    load(project({}));
    ASSERT_TRUE(activate(1, QStringLiteral("Beta")));
    // The row is named without the extension: bundle.zip is listed as "bundle".
    ASSERT_TRUE(activate(1, QStringLiteral("bundle"))) << texts(1).join(u',').toStdString();
    EXPECT_NE(panels().GetArcFlag(1), 0);
    EXPECT_TRUE(texts(1).contains(QStringLiteral("inside"))) << texts(1).join(u',').toStdString();
    panels().history().GoBack(1);
    EXPECT_EQ(panels().GetArcFlag(1), 0);
    // Alpha is a row of the projects root. A single Back thus leads from the archive opened inside
    // Beta to the place visited before Beta, and the archive flag is down again.
    EXPECT_TRUE(texts(1).contains(QStringLiteral("Alpha"))) << texts(1).join(u',').toStdString();
}

// Puts one hand-made step of each kind into an otherwise empty history and has it listed again.
// The number of steps must stay 1, because showing a recorded place is not a new visit.
TEST_F(HistoryWindowTest, ExecuteHistoryRelistsTheRecordedPlace)
{
    load(project({}));
    WorkEntry work;
    work.Name = QStringLiteral("Черновики");
    work.Paths = {project(QStringLiteral("Beta"))};
    work.Template = QStringLiteral("*.txt");
    work.Transparent = true;
    work.ShowSubFolders = true;
    work.AddPaths = {project(QStringLiteral("Gamma"))};
    // The file is for the right panel, which lists Gamma only when the work's step is executed, so
    // it can be written after load().
    TestEnv::writeFile(QStringLiteral("Projects/Gamma/g.txt"), "gamma");
    HistoryEntry folder;
    folder.Kind = HistoryEntry::Folder;
    folder.Path = project(QStringLiteral("Alpha"));
    folder.ViewRoot = m_projects;
    HistoryEntry unsorted;
    unsorted.Kind = HistoryEntry::Unsorted;
    unsorted.ViewRoot = m_projects;
    HistoryEntry onWork;
    onWork.Kind = HistoryEntry::Work;
    onWork.Path = project(QStringLiteral("Beta"));
    // A work's step holds two folders: ParDir is the project that owns the work, Alpha, and
    // RootDir is the folder the work shows, Beta.
    onWork.ParDir = project(QStringLiteral("Alpha"));
    onWork.RootDir = project(QStringLiteral("Beta"));
    onWork.Template = QStringLiteral("*.txt");
    onWork.WorkNumber = 0;
    onWork.WorkName = work.Name;
    onWork.ViewRoot = m_projects;
    struct Case { const char *name; HistoryEntry entry; const char *shows; };
    // The work comes last on purpose. The checks after the loop read the state that the last
    // executed step left behind.
    const Case cases[] = {
        {"folder", folder, "Docs"},
        {"unsorted root", unsorted, "Projects"},
        {"work", onWork, "b"},
    };
    for (const Case &c : cases) {
        // Set again in each pass, so that the step with WorkNumber 0 finds its work in the list
        // whatever the step before has left there.
        panels().Works = {work};
        state().history.Create(4);
        state().history.setEntry(1, 1, c.entry);
        state().history.setHistoryStep(1, 1);
        panels().history().ExecuteHistory(1);
        EXPECT_TRUE(texts(1).contains(QString::fromUtf8(c.shows))) << c.name << ": " << texts(1).join(u',').toStdString();
        EXPECT_EQ(state().history.Occupied(1), 1) << c.name;
    }
    // The work's step brings back the work's filter and its project folder.
    EXPECT_TRUE(WinPath::samePath(state().Par_dir, project(QStringLiteral("Alpha"))));
    EXPECT_EQ(state().WN, QStringLiteral("0"));
    EXPECT_EQ(state().Template, QStringLiteral("*.txt"));
    EXPECT_TRUE(panels().panel[1].filter.ShowFiles);
    // Folders stay hidden although the work has ShowSubFolders set; this work is also marked
    // Transparent.
    EXPECT_FALSE(panels().panel[1].filter.ShowFolders);
    // ... and its additional folders in the right panel.
    EXPECT_EQ(panels().panel[4].altFolders.value_or(QStringList()), work.AddPaths);
    EXPECT_EQ(state().Root_dir4, project(QStringLiteral("Gamma")));
    EXPECT_TRUE(texts(4).contains(QStringLiteral("g"))) << texts(4).join(u',').toStdString();

    // An empty step changes nothing and selects nothing.
    state().history.Create(4);
    // The new history has no entry yet, so position 1 points at an empty step.
    state().history.setHistoryStep(1, 1);
    const QStringList before = texts(1);
    // With the selection cleared beforehand, a row found selected afterwards could only come from
    // ExecuteHistory.
    lv(1)->setSelectedItem(nullptr);
    panels().history().ExecuteHistory(1);
    EXPECT_EQ(texts(1), before);
    EXPECT_EQ(lv(1)->SelectedItem(), nullptr);
}

// Leaves an archive view by Back while a file lies in the Temp folder of some other view. The
// flags of the panel must go down and that file must stay.
TEST_F(HistoryWindowTest, BackOutOfAnArchiveViewDeletesNothing)
{
    load(project({}));
    const QString kept = TestEnv::writeFile(QStringLiteral("app/Temp/other view/member.txt"), "kept");
    folderSteps({QStringLiteral("Beta"), QStringLiteral("Alpha")}, 2);
    // The archive state is set by hand through the flag and arcMode, without opening an archive.
    // GoBack has to reset both of them.
    panels().SetArcFlag(1, -1);
    panels().panel[1].arcMode = true;
    panels().history().GoBack(1);
    EXPECT_EQ(state().history.HistoryStep(1), 1);
    EXPECT_EQ(panels().GetArcFlag(1), 0);
    EXPECT_FALSE(panels().panel[1].arcMode);
    EXPECT_TRUE(QFileInfo::exists(kept));
    EXPECT_TRUE(WinPath::samePath(state().DirPath, project(QStringLiteral("Beta"))));
}

// Going back to a folder that does not exist shows a message, yet the position still moves to step
// 1 and both steps stay. That is why Forward can reach Beta afterwards.
TEST_F(HistoryWindowTest, AStepWhoseFolderIsGoneIsReported)
{
    load(project({}));
    folderSteps({QStringLiteral("Removed"), QStringLiteral("Beta")}, 2);
    // The answer is tied to a part of the message text, and the check for no pending answers
    // proves that this message was shown.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не существует!"));
    panels().history().GoBack(1);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_EQ(state().history.HistoryStep(1), 1);
    EXPECT_EQ(state().history.Occupied(1), 2);
    panels().history().GoForward(1);
    EXPECT_TRUE(WinPath::samePath(state().DirPath, project(QStringLiteral("Beta"))));
}

TEST_F(HistoryWindowTest, DriveMenusListTheDriveMapAndOpenADrive)
{
    const QString drive = TestEnv::makeDir(QStringLiteral("drive-d"));
    TestEnv::makeDir(QStringLiteral("drive-d/Data"));
    // D: has to be mapped before the load below, because the drive lists are built from the
    // mapping at that time.
    WinPath::setMapping(QStringLiteral("D:"), drive);
    load(project({}));  // the load makes the drive lists
    Forms::Toolbar *tb = m_form->Toolbar1();
    for (const char *key : {"Path1Visible", "Work"}) {
        Forms::ButtonMenuCollection &menus = tb->Buttons().Item(QString::fromLatin1(key))->ButtonMenus();
        const QString suffix = QString::fromLatin1(key) == QLatin1String("Work") ? QStringLiteral(" 2") : QStringLiteral(" 1");
        ASSERT_GE(menus.Count(), 2) << key;  // C: and D:; "..." only with a folder chooser behind it
        int choosers = 0;
        for (int i = 1; i <= menus.Count(); ++i)
            choosers += menus.Item(i)->Key() == QStringLiteral("...") + suffix ? 1 : 0;
        // The "..." entry must be there exactly when its command is registered: one entry with the
        // command, none without it.
        EXPECT_EQ(choosers, m_form->panels().MenuCommands.contains(QString::fromLatin1(
                                suffix == QStringLiteral(" 2") ? "mnuRightOpenFold" : "mnuLeftOpenFolder")) ? 1 : 0)
            << key;
        EXPECT_NE(menus.Item(QStringLiteral("D:\\") + suffix), nullptr) << key;
        for (int i = 1; i <= menus.Count(); ++i)
            EXPECT_FALSE(menus.Item(i)->Visible());
    }
    ASSERT_NE(panels().drvLst1(), nullptr);
    Forms::ButtonMenuCollection &view = tb->Buttons().Item(QStringLiteral("Path1Visible"))->ButtonMenus();
    // The click handler takes a position, and the test finds that position in the button's menu.
    // The two lists therefore have to be of the same length.
    EXPECT_EQ(panels().drvLst1()->Count(), view.Count());

    // The same number is used for the right list further down, so the test counts on D: having the
    // same position in both menus.
    const int d = view.Item(QStringLiteral("D:\\ 1"))->Index();
    // Read before the click, which moves the panel to the drive; Par_dir must then hold this
    // folder. The local name hides the fixture's project() for the rest of the test, so later
    // paths are written out.
    const QString project = state().DirPath;
    panels().DrvLst1_Click(d);
    // The forms differ by place: the left root is "D:" without a backslash, while the status text
    // and the right panel's root are "D:\".
    EXPECT_EQ(state().Root_dir, QStringLiteral("D:"));
    EXPECT_TRUE(WinPath::samePath(state().Par_dir, project));
    EXPECT_EQ(state().WN, QStringLiteral("-1"));
    EXPECT_EQ(panels().panel[1].statusText, QStringLiteral("D:\\"));
    EXPECT_TRUE(texts(1).contains(QStringLiteral("Data"))) << texts(1).join(u',').toStdString();

    panels().DrvLst2_Click(d);
    EXPECT_EQ(state().Root_dir4, QStringLiteral("D:\\"));
    EXPECT_TRUE(state().Path4 == QStringLiteral("D:") || state().Path4 == QStringLiteral("D:\\")) << state().Path4.toStdString();
    EXPECT_EQ(state().Template4, QStringLiteral("*.*"));
    EXPECT_TRUE(m_form->Chk_work);
    EXPECT_TRUE(texts(4).contains(QStringLiteral("Data"))) << texts(4).join(u',').toStdString();

    // The right panel walks below the drive and back.
    ASSERT_TRUE(activate(4, QStringLiteral("Data")));
    EXPECT_TRUE(WinPath::samePath(state().Path4, QStringLiteral("D:\\Data")));
    EXPECT_FALSE(texts(4).contains(QStringLiteral("Data")));
    panels().history().GoBack(4);
    EXPECT_TRUE(texts(4).contains(QStringLiteral("Data")));
    panels().history().GoForward(4);
    EXPECT_TRUE(WinPath::samePath(state().Path4, QStringLiteral("D:\\Data")));
    ASSERT_TRUE(activate(4, QStringLiteral("..")));
    EXPECT_TRUE(texts(4).contains(QStringLiteral("Data")));
    ASSERT_NE(lv(4)->SelectedItem(), nullptr);
    EXPECT_EQ(lv(4)->SelectedItem()->Text(), QStringLiteral("Data"));
}

// Checks the commands with a current project, without one and with another one. The third pass
// shows that disabling them is not final.
TEST_F(HistoryWindowTest, ProjectCommandsFollowTheCurrentProject)
{
    load(project(QStringLiteral("Alpha")));
    const char *items[] = {"mnuProjNewFolder", "mnuProjNewWork", "mnuProjNewFTPWork", "mnuProjNewRelative",
                           "mnuProjNewPackage", "mnuAppAddtoCash", "mnuSrvSubprj", "mnuAppAdd",
                           "mnuSrvDirinfo", "mnuWorksEdit", "mnuRighAddCurWork"};
    auto check = [&](bool on) {
        // The two calls bring menus and buttons up to date with the current project. Without them
        // the checks would read the state of the pass before.
        panels().CorrectMnNew();
        panels().EnableItems();
        // A menu that does not exist or is hidden is passed over, because its enabled state says
        // nothing about the project.
        for (const char *name : items)
            if (Forms::Menu *m = m_form->Menus(QString::fromLatin1(name)); m && m->Visible())
                EXPECT_EQ(m->Enabled(), on) << name;  // a hidden action reads disabled
        // The pop-up menu may be absent, and an index of 0 means that it has no such key; both are
        // skipped.
        if (Forms::PopupMenu *pop = panels().popMenu2())
            for (const char *key : {"mnuPopFoldView", "mnuPopPaste", "mnuPopOpenInWebBrowser"})
                if (const int i = pop->IndexForKey(QString::fromLatin1(key)))
                    EXPECT_EQ(pop->Enabled(i), on) << key;
        // The shortcut button also waits for its command.
        const bool addApp = panels().MenuCommands.contains(QStringLiteral("mnuAppAdd"));
        for (const auto &[key, shown] : {std::pair{"AddCurDirToWorkLst", on}, std::pair{"New_folder", on}, std::pair{"AddApp", on && addApp}})
            if (m_form->Toolbar1()->Buttons().Exists(QString::fromLatin1(key)))
                EXPECT_EQ(m_form->Toolbar1()->Buttons().Item(QString::fromLatin1(key))->Visible(), shown) << key;
    };
    check(true);
    // Only the setting is emptied and the window is not loaded again, so the commands must take
    // the current project from the setting when they are refreshed.
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"), QString());
    check(false);
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"), project(QStringLiteral("Beta")));
    check(true);
}

TEST_F(HistoryWindowTest, WebArchiveListsItsFolderAsThePanelsRoot)
{
    load(project({}));
    const QString archive = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("WebArchive/site")));
    // Cuts the last part of the path, so "...\WebArchive\site" gives "...\WebArchive" and site
    // becomes a row of the listing.
    const QString root = archive.left(archive.lastIndexOf(u'\\'));
    m_form->Frame2()->show();
    PanelState &ps = panels().panel[4];
    // The alternative folder, the hidden-files filter and the template get values that the archive
    // view must replace, so the checks below see a real change.
    ps.altFolders = QStringList{project(QStringLiteral("Beta"))};
    ps.filter.ShowHidden = true;
    state().Template4 = QStringLiteral("*.doc");
    const QString caption = m_form->Frame2()->Caption();

    // No archive folder: nothing changes.
    for (const QString &missing : {QString(), root + QStringLiteral("\\gone")}) {
        state().SaveHTMLPath = missing;
        panels().ShowWebArchive(4);
        EXPECT_EQ(state().Template4, QStringLiteral("*.doc"));
        EXPECT_EQ(m_form->Frame2()->Caption(), caption);
    }
    state().SaveHTMLPath = root;
    panels().ShowWebArchive(4);
    EXPECT_EQ(state().Root_dir4, root);
    EXPECT_EQ(state().Template4, QStringLiteral("*.*"));
    // The right panel keeps the project folder that was current when the archive was opened.
    EXPECT_TRUE(WinPath::samePath(state().Par_dir4, state().DirPath));
    EXPECT_EQ(ShellHelpers::CollectionCount(ps.altFolders), 0);
    EXPECT_FALSE(ps.filter.ShowHidden);
    EXPECT_EQ(m_form->Frame2()->Caption(), QStringLiteral("Архив Web-сайтов"));
    EXPECT_EQ(ps.statusText, QStringLiteral("WebArchive"));
    EXPECT_TRUE(ps.statusToolTip.isEmpty());
    EXPECT_TRUE(texts(4).contains(QStringLiteral("site"))) << texts(4).join(u',').toStdString();
}

TEST_F(HistoryWindowTest, OnlyAChangeBetweenTheIconViewAndAnotherNeedsANewListing)
{
    load(project({}));
    struct Case { int from, to; bool needed; };
    // Only a change between view 0 and one of 1 to 3 needs a new listing, in either direction.
    // Changes among 1 to 3, an unchanged view and the values -1 and 4 outside the range need none,
    // even when the other side is 0.
    const Case cases[] = {{3, 2, false}, {3, 0, true}, {0, 1, true}, {1, 3, false}, {0, 0, false},
                          {2, 2, false}, {-1, 0, false}, {0, 4, false}, {4, 1, false}};
    for (const Case &c : cases)
        EXPECT_EQ(panels().IsNavigateNeeded(c.from, c.to), c.needed) << c.from << "->" << c.to;
}

TEST_F(HistoryWindowTest, TheProfileFolderIsTheStartMenusParentUnlessThatIsTheWindowsFolder)
{
    load(project({}));
    const QString key = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");
    QString windows = Registry::windowsFolder();
    // Trailing backslashes are cut so that the path built below has a single separator and its
    // parent equals the Windows folder.
    while (windows.endsWith(u'\\'))
        windows.chop(1);
    struct Case { QString startMenu, expected; };
    // The parent of the Start menu is the result, except in the first case, where it is the
    // Windows folder and the program's folder is taken. An empty value gives an empty result.
    const Case cases[] = {
        {windows + QStringLiteral("\\Start Menu"), m_app},
        {QStringLiteral("C:\\Users\\ivan\\Start Menu"), QStringLiteral("C:\\Users\\ivan")},
        {QString(), QString()},
    };
    for (const Case &c : cases) {
        // Written anew for each case without another load, so GetPrivatePath has to read the value
        // at each call.
        Registry::setString(Registry::HKEY_CURRENT_USER, key, QStringLiteral("Start Menu"), c.startMenu);
        EXPECT_EQ(panels().GetPrivatePath(), c.expected) << c.startMenu.toStdString();
    }
}

TEST_F(HistoryWindowTest, ReListingTakesWhatThePanelKeeps)
{
    load(project(QStringLiteral("Alpha")));
    const QStringList shown = texts(1);
    ASSERT_TRUE(shown.contains(QStringLiteral("Docs")));
    const int steps = state().history.Occupied(1);
    // Made after the listing, so the row "Added" can appear only if SelectNavigate reads the disk
    // again.
    TestEnv::makeDir(QStringLiteral("Projects/Alpha/Added"));
    panels().SelectNavigate(1);
    EXPECT_TRUE(texts(1).contains(QStringLiteral("Added")));
    EXPECT_EQ(state().history.Occupied(1), steps);  // the same place: no new step
    // Panel 3 of a folder without Cache is listed empty.
    lv(3)->ListItems().Add(0, {}, QStringLiteral("stale"));
    panels().SelectNavigate(3);
    // The row added by hand must be gone too, which shows that the list is emptied even when there
    // is nothing to put in it.
    EXPECT_EQ(lv(3)->ListItems().Count(), 0);
}

} // namespace
