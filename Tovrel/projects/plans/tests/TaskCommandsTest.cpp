/*
 * Drives the plan's menu commands, keys and fields through PlanController and checks their effect
 * on the grid, the tags and the frame, without a real window. TaskCommands starts each test with a
 * loaded new plan; TaskLaunch adds a runner that records process starts instead of performing
 * them. Message boxes and input boxes are answered from a script queued before the command, and
 * calls to the surrounding program end up in the host's log. The clipboard and the task card are
 * shared between controllers, so tests that depend on them bring them into a known state first.
 */
#include "PlanTestSupport.h"

#include "Platform/Process/Process.h"
#include "Quenta/cShell.h"

// The plan is loaded here, so every test begins with a header row and one empty task; the base
// TearDown unloads it again.
class TaskCommands : public PlanFixture {
protected:
    void SetUp() override
    {
        PlanFixture::SetUp();
        ctl->Form_Load();
    }
};

// The new task goes below the current row, and the numbers in column 0 follow the position: the
// old row 4 becomes row 5. It waits, has priority 0 shown as picture 1, a start date but no last
// start, and the cursor moves to its name for typing.
TEST_F(TaskCommands, NewInsertsBelowAndOpensTheText)
{
    addTasks({"1", "2", "3", "4", "5"});
    ctl->grid().setRow(3);
    ctl->mnuSubprjEditNew_Click();
    EXPECT_EQ(names(), QStringList({"1", "2", "3", "", "4", "5"}));
    EXPECT_EQ(text(4, 0), "4");
    EXPECT_EQ(text(6, 0), "6");
    EXPECT_EQ(text(4, Plan::colState), Plan::kWaiting);
    EXPECT_EQ(ctl->plan().tag(Plan::colPriority, 4).toInt(), 0);
    EXPECT_EQ(ctl->grid().cell(4, Plan::colPriority).picture, 1);
    EXPECT_FALSE(text(4, Plan::colStart).isEmpty());
    EXPECT_TRUE(text(4, Plan::colLastStart).isEmpty());
    EXPECT_TRUE(ctl->frame().text1Visible);
    EXPECT_EQ(ctl->grid().Col(), Plan::colName);
    // The count leaves out the header row: 7 grid rows are 6 tasks.
    EXPECT_EQ(ctl->frame().Label8, QStringLiteral("Всего задач: 6"));
}

TEST_F(TaskCommands, DeleteMoveAndMark)
{
    addTasks({"1", "2", "3", "4", "5"});
    ctl->grid().setRow(2);
    // Row and RowSel span the selection, so rows 2 to 4 go and tasks 1 and 5 remain, renumbered.
    ctl->grid().setRowSel(4);
    ctl->mnuSubprjEditDel_Click();
    EXPECT_EQ(names(), QStringList({"1", "5"}));
    EXPECT_EQ(text(2, 0), "2");
    EXPECT_EQ(ctl->plan().tag(Plan::colName, 2).toString(), "5");

    ctl->grid().setRow(2);
    // The height and the tags must travel with a moved task, while the number in column 0 stays
    // with the position.
    ctl->grid().setRowHeight(2, 700);
    ctl->mnuSubprjEditUp_Click();
    EXPECT_EQ(names(), QStringList({"5", "1"}));
    EXPECT_EQ(text(1, 0), "1");
    EXPECT_EQ(ctl->grid().RowHeight(1), 700);
    EXPECT_EQ(ctl->plan().tag(Plan::colName, 1).toString(), "5");
    ctl->grid().setRow(1);
    ctl->mnuSubprjEditUp_Click();  // first row: nothing
    EXPECT_EQ(names(), QStringList({"5", "1"}));
    ctl->grid().setRow(2);
    ctl->mnuSubprjEditDown_Click();  // last row: nothing
    EXPECT_EQ(names(), QStringList({"5", "1"}));
    ctl->grid().setRow(1);
    // The return value tells whether the key was handled. The second argument holds the modifiers,
    // and they must match exactly: 4 is Alt, while 5 adds Shift and is ignored.
    EXPECT_TRUE(ctl->MSFlexGrid1_KeyUp(40, 4));  // Alt+Down
    EXPECT_EQ(names(), QStringList({"1", "5"}));
    // The cursor follows the moved task, which is why the next Alt+Up brings the same task back.
    EXPECT_EQ(ctl->grid().Row(), 2);
    EXPECT_TRUE(ctl->MSFlexGrid1_KeyUp(38, 4));  // Alt+Up
    EXPECT_EQ(names(), QStringList({"5", "1"}));
    EXPECT_FALSE(ctl->MSFlexGrid1_KeyUp(38, 5));  // Alt+Shift+Up: nothing
    EXPECT_EQ(names(), QStringList({"5", "1"}));

    ctl->grid().setRow(1);
    ctl->mnuSprjTaskStatReady_Click();
    EXPECT_EQ(text(1, Plan::colState), Plan::kDoneMark);
    // The command is a toggle; a second click returns the task to waiting.
    ctl->mnuSprjTaskStatReady_Click();
    EXPECT_EQ(text(1, Plan::colState), Plan::kWaiting);

    ctl->grid().setRow(1);
    ctl->grid().setRowSel(2);
    // Deleting every task leaves one empty row in the waiting state, so the grid does not shrink
    // to its header; the old tags must be gone with the tasks.
    ctl->mnuSubprjEditDel_Click();
    ASSERT_EQ(ctl->grid().Rows(), 2);
    EXPECT_EQ(text(1, Plan::colName), "");
    EXPECT_EQ(text(1, Plan::colState), Plan::kWaiting);
    EXPECT_EQ(ctl->plan().tag(Plan::colName, 1).toInt(), 0);
}

// Clearing sets the kind to 2 and empties the name both in the grid and in the field of the frame.
TEST_F(TaskCommands, ClearTargetMakesAFileTaskWithoutName)
{
    ctl->grid().setTextMatrix(1, Plan::colTarget, "Doc");
    ctl->plan().setTag(Plan::colTarget, 1, "Doc");
    ctl->mnuSubprjEditClearActivePrj_Click();
    EXPECT_EQ(ctl->plan().tag(Plan::colKind, 1).toInt(), 2);
    EXPECT_EQ(text(1, Plan::colTarget), "");
    EXPECT_EQ(ctl->frame().txtPrjName, "");
}

// Copied tasks are inserted below the current row and the cursor ends on the last of them: three
// tasks pasted at row 7 fill rows 8 to 10.
TEST_F(TaskCommands, CopyAndPasteKeepTheSelectionOrder)
{
    addTasks({"1", "2", "3", "4", "5", "6", "7"});
    ctl->grid().setRow(3);
    ctl->grid().setRowSel(5);
    ctl->mnuSprjEditCopy_Click();
    ctl->grid().setRow(7);
    ctl->mnuSprjEditPaste_Click();
    EXPECT_EQ(names(), QStringList({"1", "2", "3", "4", "5", "6", "7", "3", "4", "5"}));
    EXPECT_EQ(text(10, 0), "10");
    EXPECT_EQ(ctl->grid().Row(), 10);

    // A selection drawn upwards is copied in the order it was drawn, from row 5 to row 3, so
    // pasting below row 1 gives 5, 4, 3.
    ctl->grid().setRow(5);
    ctl->grid().setRowSel(3);
    ctl->mnuSprjEditCopy_Click();
    ctl->grid().setRow(1);
    ctl->mnuSprjEditPaste_Click();
    EXPECT_EQ(names().mid(0, 5), QStringList({"1", "5", "4", "3", "2"}));
}

// The clipboard outlives the plan it was filled from: tasks copied in one controller are pasted in
// another after the first is unloaded.
TEST_F(TaskCommands, PasteFillsAnEmptyPlanAndRefusesOtherLayouts)
{
    TaskClipboard::clear();
    ctl->mnuSprjEditPaste_Click();  // nothing copied
    EXPECT_EQ(ctl->grid().Rows(), 2);

    addTasks({"a", "b"});
    ctl->grid().setRow(1);
    ctl->mnuSprjTaskStatReady_Click();
    ctl->grid().setRowSel(2);
    ctl->mnuSprjEditCopy_Click();
    ctl->Form_QueryUnload();

    host.dir1 = WinPath::fromNative(TestEnv::makeDir("Projects/Other"));
    PlanController other(host);
    other.Form_Load();
    other.mnuSprjEditPaste_Click();
    // The empty task of the new plan is replaced, not kept: header plus two tasks are 3 rows,
    // where an insertion would have made 4.
    ASSERT_EQ(other.grid().Rows(), 3);
    EXPECT_EQ(other.grid().TextMatrix(1, Plan::colName), "a");
    EXPECT_EQ(other.grid().TextMatrix(1, Plan::colState), QStringLiteral("выполнена"));
    EXPECT_EQ(other.grid().TextMatrix(2, Plan::colName), "b");

    // A single differing heading is enough for the paste to be refused, and the row count stays at
    // 3.
    other.grid().setTextMatrix(0, 7, "other header");
    other.grid().setRow(1);
    other.mnuSprjEditPaste_Click();
    EXPECT_EQ(other.grid().Rows(), 3);
    other.Form_QueryUnload();
}

// A new plan that was given no content creates no file on unload; once a name has been typed, the
// next unload writes one.
TEST_F(TaskCommands, UntouchedNewPlanWritesNothing)
{
    ctl->grid().setRow(1);
    ctl->ImageCombo1_Click(3);  // a picture only
    ctl->Form_QueryUnload();
    EXPECT_FALSE(QFile::exists(nativeFile("SubPrj.dat")));
    ctl->Form_Load();
    ctl->Text1_Change("x");
    // After the typing ends, the task has a start date and the waiting state, as one made by the
    // New command would.
    ctl->Text1_Escape();
    EXPECT_FALSE(text(1, Plan::colStart).isEmpty());
    EXPECT_EQ(text(1, Plan::colState), Plan::kWaiting);
    ctl->Form_QueryUnload();
    EXPECT_TRUE(QFile::exists(nativeFile("SubPrj.dat")));
}

// Index 0 is the start date and index 1 the end date.
TEST_F(TaskCommands, DateFieldsAndDateButton)
{
    // While typing, the field accepts any text and the cell shows it; leaving the field reports a
    // wrong date and puts a valid one in its place.
    ctl->txtDate_Change(1, "слово");
    EXPECT_EQ(text(1, Plan::colEnd), QStringLiteral("слово"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("''Завершить'' введена неверная дата"));
    ctl->txtDate_Escape(1);
    double d = 0;
    EXPECT_TRUE(PlanDates::parse(text(1, Plan::colEnd), d));

    DatePick seen;
    ctl->setDatePicker([&](DatePick &p) {
        // Copied before the fields are changed, so it keeps what the dialog was offered.
        seen = p;
        p.day = 5; p.month = 3; p.year = 2025;
        p.hourText = "9"; p.minuteText = "7"; p.secondText = "0";
        return true;
    });
    ctl->cmdDate_Click(0);
    // The typed parts are put into the usual form: minute 7 becomes 07, second 0 becomes 00 and
    // the hour stays without a zero.
    EXPECT_EQ(text(1, Plan::colStart), "05.03.2025 9:07:00");
    EXPECT_EQ(ctl->plan().tag(Plan::colStart, 1).toString(), "05.03.2025 9:07:00");
    EXPECT_EQ(seen.caption, QStringLiteral("Ввод Даты начала Задачи Плана"));
    EXPECT_EQ(seen.day, QDate::currentDate().day());
    ctl->cmdDate_Click(0);
    // The second call is offered the stored date instead of today's.
    EXPECT_EQ(seen.year, 2025);
    EXPECT_EQ(seen.hour, 9);
}

// Replaces the process runner during each test, so launched programs are recorded and not started.
class TaskLaunch : public TaskCommands {
protected:
    void SetUp() override
    {
        TaskCommands::SetUp();
        auto owned = std::make_unique<Proc::RecordingRunner>();
        // The raw pointer is taken before ownership passes to Proc; it is valid until TearDown
        // puts the former runner back.
        runner = owned.get();
        previous = Proc::setRunner(std::move(owned));
    }
    void TearDown() override
    {
        Proc::setRunner(std::move(previous));
        TaskCommands::TearDown();
    }
    // Sets a task's target as if it had been chosen: name and extension go into the grid and the
    // tags, the kind into its tag.
    void target(int row, int kind, const QString &name, const QString &ext = {})
    {
        ctl->grid().setTextMatrix(row, Plan::colTarget, name);
        ctl->grid().setTextMatrix(row, Plan::colTargetExt, ext);
        ctl->plan().setTag(Plan::colTarget, row, name);
        ctl->plan().setTag(Plan::colTargetExt, row, ext);
        ctl->plan().setTag(Plan::colKind, row, kind);
    }
    Proc::RecordingRunner *runner = nullptr;
    std::unique_ptr<Proc::Runner> previous;
};

// A file target is looked up in the plan's folder as name plus extension, an application target as
// a link in its Cache folder.
TEST_F(TaskLaunch, FileAndShortcutStartThroughThePlatform)
{
    addTasks({"script", "link"});
    const QString script = TestEnv::writeFile("Projects/A/B/run.sh", "#!/bin/sh\nexit 0\n");
    // The script needs execute permission to be started as a program in its own right.
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    target(1, Plan::kindFile, "run", "sh");
    ctl->grid().setRow(1);
    ctl->mnuSprjTaskExecute_Click();
    ASSERT_EQ(runner->requests.size(), 1u);
    EXPECT_EQ(runner->requests[0].program, script);
    EXPECT_FALSE(text(1, Plan::colLastStart).isEmpty());
    // A launch also notes the time in the task and opens the card with the task's text.
    EXPECT_TRUE(TaskCard::instance().Visible());
    EXPECT_EQ(TaskCard::instance().text(), "script");

    cShell shell;
    TestEnv::makeDir("Projects/A/B/Cache");
    // The call reports success as -1, the numeric value of True in Visual Basic.
    ASSERT_EQ(shell.CreateShellLink(folder() + "\\Cache\\Tool.lnk", WinPath::fromNative(script), folder(), "-a \"b c\"",
                                    {}, 0, cShell::SHOWNORMAL), -1);
    target(2, Plan::kindApp, "Tool", "lnk");
    ctl->grid().setRow(2);
    // Shift+Enter launches as well.
    EXPECT_TRUE(ctl->MSFlexGrid1_KeyUp(13, 1));
    ASSERT_EQ(runner->requests.size(), 2u);
    EXPECT_EQ(runner->requests[1].program, script);
    // The link's argument string is split at spaces and quotes, so the quoted part stays one
    // argument and loses its quotes.
    EXPECT_EQ(runner->requests[1].arguments, QStringList({"-a", "b c"}));
}

// Enter without Shift, or with further modifiers, is not handled, and a finished task cannot be
// launched.
TEST_F(TaskLaunch, DoneTasksAndWrongKeysDoNothing)
{
    addTasks({"t"});
    target(1, Plan::kindFile, "x", "txt");
    ctl->grid().setRow(1);
    EXPECT_FALSE(ctl->MSFlexGrid1_KeyUp(13, 0));
    EXPECT_FALSE(ctl->MSFlexGrid1_KeyUp(13, 3));
    ctl->mnuSprjTaskStatReady_Click();
    // The card is shared by all tests, so it is closed first; if it is visible afterwards, the
    // launch has opened it.
    TaskCard::instance().Close();
    ctl->mnuSprjTaskExecute_Click();
    EXPECT_TRUE(runner->requests.empty());
    EXPECT_FALSE(TaskCard::instance().Visible());
    EXPECT_TRUE(text(1, Plan::colLastStart).isEmpty());
}

// Each kind of target goes a different way: a folder changes the host's folder and closes the
// plan, a work goes to the panel, a package and a web address are passed to the host.
TEST_F(TaskLaunch, FolderWorkPackageAndWebTargets)
{
    addTasks({"folder", "missing", "work", "pack", "web"});
    TestEnv::makeDir("Projects/A/B/Sub");
    target(1, Plan::kindFolder, "Sub");
    target(2, Plan::kindFolder, "Gone");
    target(3, Plan::kindWork, "W");
    target(4, Plan::kindPackage, "Пакет", "package1.dat");
    target(5, Plan::kindWeb, "http://example.org/");
    bool closed = false, minimized = false;
    QObject::connect(ctl.get(), &PlanController::closeRequested, [&] { closed = true; });
    QObject::connect(ctl.get(), &PlanController::minimizeRequested, [&] { minimized = true; });

    // A missing folder leaves no trace: no last start is noted and the plan stays open.
    ctl->grid().setRow(2);
    ctl->Launch();
    EXPECT_TRUE(text(2, Plan::colLastStart).isEmpty());
    EXPECT_FALSE(closed);

    // Both panel entries have the same text, so the key decides; the entries count from 1 and the
    // second is the work.
    host.panelTexts = {"W", "W"};
    host.panelKeys = {"Folder", "Work"};
    ctl->grid().setRow(3);
    ctl->Launch();
    EXPECT_EQ(host.selected, 2);
    EXPECT_TRUE(host.log.contains("DblClick:1:2"));
    EXPECT_FALSE(text(3, Plan::colLastStart).isEmpty());

    ctl->grid().setRow(4);
    ctl->Launch();
    // A package keeps its file name in the extension cell, while the target cell holds a name for
    // display.
    EXPECT_TRUE(host.log.contains("Package:" + folder() + "|package1.dat"));

    ctl->grid().setRow(5);
    ctl->Launch();
    EXPECT_TRUE(host.log.contains("Browser:http://example.org/"));
    EXPECT_TRUE(minimized);

    // The folder launch comes last because it changes the host's folder, from which folder()
    // reads; the old path has to be saved before it.
    const QString planFolder = folder();
    ctl->grid().setRow(1);
    ctl->Launch();
    EXPECT_TRUE(closed);
    EXPECT_EQ(host.dir1, planFolder + "\\Sub");
}

// The card steps among unfinished tasks with the same target: of rows 2, 4 and 6, row 4 is done,
// so forward leads from 2 to 6 and back from 6 to 2.
TEST_F(TaskLaunch, CardStepsThroughTasksOfOneTarget)
{
    addTasks({"1", "2", "3", "4", "5", "6"});
    for (int r : {2, 4, 6})
        target(r, Plan::kindFile, "same", "txt");
    ctl->grid().setRow(4);
    ctl->mnuSprjTaskStatReady_Click();
    ctl->grid().setRow(2);
    ctl->Launch();
    TaskCard &card = TaskCard::instance();
    EXPECT_EQ(card.taskNumber, 2);
    card.cmdForward_Click();
    EXPECT_EQ(card.taskNumber, 6);
    EXPECT_EQ(card.text(), "6");
    card.cmdBack_Click();
    EXPECT_EQ(card.taskNumber, 2);
    card.cmdBack_Click();  // first of its target
    EXPECT_EQ(card.taskNumber, 2);

    // Edits in the card go straight to the plan's row.
    card.txtTask_Change(QStringLiteral("новый текст"));
    EXPECT_EQ(text(2, Plan::colName), QStringLiteral("новый текст"));
    card.mnuPopReady_Click();
    EXPECT_EQ(text(2, Plan::colState), Plan::kDoneMark);

    // Once the host has moved to another folder, the card no longer writes to the plan.
    host.dir1 = folder() + "\\Elsewhere";
    card.txtTask_Change("ignored");
    EXPECT_EQ(text(2, Plan::colName), QStringLiteral("новый текст"));
    host.dir1 = folder();

    // A task number beyond the plan after deletions is neither read nor written.
    card.taskNumber = 40;
    card.txtTask_Change("past the end");
    card.mnuPopReady_Click();
    SUCCEED();
}

// Covers creating a second plan in the same folder, switching between the two, and the copy in the
// archive.
TEST_F(TaskCommands, PlanMenuNewPlanAndArchiveCopy)
{
    addTasks({"first"});
    ctl->mnuSprjSave_Click();
    TestEnv::boxes().answerInput(QStringLiteral("Второй"), QStringLiteral("Введите имя Плана"));
    ctl->mnuSprjNew_Click();
    // The first plan is stored as SubPrj.dat, so the name without a number counts as taken,
    // whatever its case.
    EXPECT_EQ(ctl->plan().sFileName, "subprj1.dat");
    EXPECT_EQ(ctl->grid().Rows(), 2);
    addTasks({"second"});
    ctl->mnuSprjSave_Click();
    ctl->MenuPlans();
    ASSERT_EQ(ctl->planItems().size(), 2);
    EXPECT_EQ(ctl->lblPlansCount(), QStringLiteral("Всего Планов: 2"));
    // The menu counts from 1 while the list counts from 0, and the test does not rely on the order
    // of the two plans.
    ctl->mnuSprjOpenPlan_Click(ctl->planItems()[0].file == "SubPrj.dat" ? 1 : 2);
    EXPECT_EQ(names(), QStringList({"first"}));

    ctl->mnuSprjSaveRez_Click();
    // The archive copy keeps the folder's path below the projects root, here A\B.
    EXPECT_EQ(SubPrj::ReadPlanTitle(host.arc + "\\A\\B\\Subprj.dat"), QStringLiteral("План работы"));

    // An empty answer cancels the new plan and leaves the open one in place.
    TestEnv::boxes().answerInput(QString(), QStringLiteral("Введите имя Плана"));
    ctl->mnuSprjNew_Click();
    EXPECT_EQ(names(), QStringList({"first"}));

    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Файл справки не найден!"));
    ctl->mnuSprjHelp_Click();
}

// Column 13 points into the display-name records of the plan's folder and its "Cache".
TEST_F(TaskCommands, TargetsFindTheirDisplayNames)
{
    TestEnv::makeDir("Projects/A/B/Cache");
    {
        // The folder's own records come first and those of Cache are numbered after them: 1 and 2
        // here, then 3 for the single record of the second table.
        NewNameTable t;
        const qint32 own = t.AddPath(folder(), true);
        t.AddItem("f1", "txt", QStringLiteral("Первый"), "txt", 0, own);
        // The display name contains a character that Windows does not allow in file names, so it
        // can come only from the record.
        t.AddItem("dir", "", QStringLiteral("Папка?"), "", 1, own);
        t.Save(own);
        NewNameTable c;
        const qint32 cache = c.AddPath(folder() + "\\Cache", true);
        c.AddItem("ftp", "url", QStringLiteral("Сервер"), "", 2, cache);
        c.Save(cache);
    }
    TestEnv::writeFile("Projects/A/B/Cache/ftp.url", "[InternetShortcut]\r\nURL=ftp://example.org/\r\n");
    // The plan was loaded in SetUp before the records existed, so it is closed and loaded again.
    ctl->Form_QueryUnload();
    host.dir1 = WinPath::fromNative(folderNative);
    ctl->Form_Load();
    addTasks({"dir", "file", "ftp", "package"});
    struct Row { int kind; const char *name; const char *ext; const char *index; };
    // Expected indexes: names and extensions are matched without regard to case, and the package
    // gets 0, meaning no record, although its name and extension equal those of the first file.
    const Row rows[] = {{0, "dir", "", "2"}, {2, "F1", "TXT", "1"}, {3, "ftp", "url", "3"}, {5, "f1", "txt", "0"}};
    for (int r = 1; r <= 4; ++r) {
        const Row &x = rows[r - 1];
        ctl->plan().setTag(Plan::colKind, r, x.kind);
        ctl->plan().setTag(Plan::colTarget, r, QString::fromLatin1(x.name));
        ctl->plan().setTag(Plan::colTargetExt, r, QString::fromLatin1(x.ext));
        ctl->grid().setTextMatrix(r, Plan::colTarget, QString::fromLatin1(x.name));
    }
    ctl->RefreshTargetNames();
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(text(r, Plan::colNameIndex), QString::fromLatin1(rows[r - 1].index)) << r;
    ctl->grid().setRow(1);
    ctl->MSFlexGrid1_EnterCell();
    EXPECT_EQ(ctl->frame().txtPrjName, QStringLiteral("Папка?"));
    EXPECT_EQ(ctl->frame().image2Key, "CloseFold");
    ctl->grid().setRow(3);
    ctl->MSFlexGrid1_EnterCell();
    EXPECT_EQ(ctl->frame().Label5, QStringLiteral("Запустить Приложение:"));
    ctl->grid().setRow(4);
    ctl->MSFlexGrid1_EnterCell();
    // With index 0 the frame falls back to the target's own name.
    EXPECT_EQ(ctl->frame().txtPrjName, "f1");
    EXPECT_EQ(ctl->frame().image2Key, "Package");
}

// The address button stores a web task's address only when it is one line with a plain
// scheme; a refused address says why and leaves the task as it was. The task's own address is
// offered again.
TEST_F(TaskCommands, TheAddressButtonStoresOnlyACheckedAddress)
{
    addTasks({"1"});
    const struct {
        QString typed;
        QString stored;  // "" when refused or empty
        bool refused;
    } cases[] = {
        {QStringLiteral(" http://example.org/a "), QStringLiteral("http://example.org/a"), false},
        {QStringLiteral("ftp://user@host/pub/"), QStringLiteral("ftp://user@host/pub/"), false},
        {QStringLiteral("http://a/\r\nb"), QString(), true},
        {QStringLiteral("ja va:alert(1)"), QString(), true},
        {QStringLiteral("сайт:x"), QString(), true},
        {QString(), QString(), false},
    };
    Boxes::ScriptedBoxes &boxes = TestEnv::boxes();
    // All cases work on the same task, so each refused or empty entry must leave the address
    // stored by an earlier case; the second address survives to the end.
    for (const auto &c : cases) {
        ctl->grid().setRow(1);
        const QString before = text(1, Plan::colTarget);
        host.nextUrl = c.typed;
        // An answer is queued just for the refused addresses; none left over afterwards shows that
        // the message did appear.
        if (c.refused)
            boxes.answerMsg(Boxes::vbOK);
        ctl->cmdInputUrl_Click();
        EXPECT_EQ(text(1, Plan::colTarget), c.stored.isEmpty() ? before : c.stored) << c.typed.toStdString();
        EXPECT_EQ(boxes.pendingAnswers(), 0) << c.typed.toStdString();
    }
    // The last dialog was offered the address still stored in the task, not the refused text typed
    // before it.
    EXPECT_EQ(host.log.filter(QStringLiteral("Url:")).last(), QStringLiteral("Url:ftp://user@host/pub/"));
    EXPECT_TRUE(boxes.unexpected().isEmpty());
}
