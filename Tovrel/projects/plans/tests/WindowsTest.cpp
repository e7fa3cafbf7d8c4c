/*
 * Drives the plan window, its dialogs and its task card through their widgets and checks the
 * outcome in the grid, the plan's tags, the labels and the plan file. Many tests first write plan
 * files with a windowless PlanController, whose Form_QueryUnload saves them, and then open an
 * frmSprj on the same host, which reads them. Boxes and dialogs are answered from a script or by a
 * RealWindow callback, and both have to be set up before the action that opens the dialog. Grid
 * row 0 is the header, so a plan of n tasks has n + 1 rows and its first task stands in row 1.
 */
#include "PlanTestSupport.h"

#include "Tovrel/projects/plans/frmDate.h"
#include "Tovrel/projects/plans/frmSprj.h"
#include "Tovrel/projects/plans/frmSprjProp.h"
#include "Tovrel/projects/plans/frmTask.h"

#include "Platform/Process/Process.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellStartup.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/UserInput.h"

#include "Glimra/MakeGlimra.h"
#include "Quenta/IconExtract.h"

#include <QApplication>
#include <functional>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSet>
#include <QWheelEvent>
#include <QTimer>
#include <QTest>
#include <QToolButton>
#include <QFile>

namespace {

// A plan of two tasks written into the fixture's folder.
void writeTwoTasks(StandaloneHost &host)
{
    // A new plan starts with one empty task as the current one, so the first name goes straight
    // into it and only the second needs a new row. Form_QueryUnload writes the file; without it a
    // window opened later would not find the two tasks.
    PlanController c(host);
    c.Form_Load();
    c.Text1_Change(QStringLiteral("Первая"));
    c.mnuSubprjEditNew_Click();
    c.Text1_Change(QStringLiteral("Вторая"));
    c.Form_QueryUnload();
}

// The shell's main window with its start-up, which registers the plan window's dialogs.
struct StartedShell {
    // The folder is set before the start-up runs, so that install already works with the test's
    // own application folder. A test declares its StartedShell first, so it is destroyed last,
    // after the windows that used it.
    StartedShell()
    {
        // The default initialiser of form has run before this body starts, so form can be used
        // here.
        form->setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
        ShellStartup::install(*form);
    }
    std::unique_ptr<Form1> form = std::make_unique<Form1>();
};

} // namespace

// Adds nothing to PlanFixture; it only gives these tests a suite name of their own. Each test gets
// a fresh fixture object, and with it its own host.
class PlanWindows : public PlanFixture {};

// One long session in which the steps build on each other: row 2 gets a date, row 3 is added, row
// 1 gets a priority, and the file read back at the end has to hold the added name and the
// priority.
TEST_F(PlanWindows, PlanWindowShowsAndEditsThroughItsControls)
{
    writeTwoTasks(host);
    frmSprj w(host);
    w.Show();
    QApplication::processEvents();
    // Header plus two tasks. The steps below address rows by number, so a wrong count ends the
    // test here.
    ASSERT_EQ(w.MSFlexGrid1->Rows(), 3);
    EXPECT_EQ(w.Caption(), QStringLiteral("План работы   [A\\B]"));
    EXPECT_EQ(w.Label8->text(), QStringLiteral("Всего задач: 2"));
    EXPECT_EQ(w.lblPlansCount->text(), QStringLiteral("Всего Планов: 1"));
    ASSERT_EQ(w.mnuSprjOpenPlan.size(), 1);
    EXPECT_TRUE(w.mnuSprjOpenPlan[0]->Checked());
    EXPECT_TRUE(w.MSFlexGrid1->isColumnHidden(5));
    EXPECT_FALSE(w.MSFlexGrid1->isColumnHidden(4));

    // Entering row 2 fills the frame; typing a date reaches the grid.
    w.MSFlexGrid1->setCurrentIndex(w.MSFlexGrid1->model()->index(2, 4));
    // The controller keeps a current row of its own. It has to follow the view's current cell,
    // because the fields of the frame write into that row.
    EXPECT_EQ(w.controller().grid().Row(), 2);
    EXPECT_EQ(w.txtDataStart->text(), w.MSFlexGrid1->TextMatrix(2, Plan::colStart));
    w.txtDataEnd->clear();
    QTest::keyClicks(w.txtDataEnd, "01.02.2030");
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, Plan::colEnd), "01.02.2030");

    // A new task opens the text editor over its cell; typing names the task.
    w.mnuSubprjEditNew->action()->trigger();
    // The current row is 2, so the new task lands in row 3, which is where the typed name is
    // looked up.
    ASSERT_TRUE(w.Text1->isVisible());
    w.Text1->insertPlainText(QStringLiteral("Третья"));
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(3, Plan::colName), QStringLiteral("Третья"));
    QTest::keyClick(w.Text1, Qt::Key_Escape);
    EXPECT_FALSE(w.Text1->isVisible());

    // The priority picker sets the cell's picture.
    w.MSFlexGrid1->setCurrentIndex(w.MSFlexGrid1->model()->index(1, 1));
    // The handler is called directly, without a mouse position, and acts on the current cell set
    // just before, row 1 of the priority column.
    w.controller().MSFlexGrid1_DblClick();
    ASSERT_TRUE(w.ImageCombo1->isVisible());
    w.ImageCombo1->setCurrentIndex(4);
    // Qt emits activated only when the user picks an entry, not for setCurrentIndex, so the test
    // sends the signal itself. The chosen index 4 then has to appear as the cell's tag.
    emit w.ImageCombo1->activated(4);
    EXPECT_EQ(w.controller().plan().tag(Plan::colPriority, 1).toInt(), 4);
    EXPECT_FALSE(w.ImageCombo1->isVisible());
    EXPECT_EQ(w.MSFlexGrid1->model()->data(w.MSFlexGrid1->model()->index(1, 1), Qt::DecorationRole).typeId(),
              QMetaType::QPixmap);

    // Escape in a picture combo closes it; so does the focus moving to a field of the frame.
    const QModelIndex type = w.MSFlexGrid1->model()->index(2, Plan::colLaunchType);
    // visualRect answers in the coordinates of the viewport, so the double click has to go to the
    // viewport and not to the grid widget around it.
    UserInput::doubleClick(w.MSFlexGrid1->viewport(), w.MSFlexGrid1->visualRect(type).center());
    ASSERT_TRUE(w.ImageCombo2->isVisible());
    // Over the narrow launch-type cell the combo still shows its whole picture beside its arrow.
    EXPECT_GE(w.ImageCombo2->width(), w.ImageCombo2->minimumSizeHint().width());
    w.ImageCombo2->setFocus();
    QTest::keyClick(w.ImageCombo2, Qt::Key_Escape);
    EXPECT_FALSE(w.ImageCombo2->isVisible());
    // The tag is still 0: Escape closed the combo without storing a choice.
    EXPECT_EQ(w.controller().plan().tag(Plan::colLaunchType, 2).toInt(), 0);
    UserInput::doubleClick(w.MSFlexGrid1->viewport(), w.MSFlexGrid1->visualRect(type).center());
    ASSERT_TRUE(w.ImageCombo2->isVisible());
    // The combo must hold the focus before it can lose it. Moving the focus on to the date field
    // gives the focus-out that has to close the combo, and the events are processed before the
    // check.
    w.ImageCombo2->setFocus();
    w.txtDataEnd->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(w.ImageCombo2->isVisible());

    // F11 maximises and restores.
    QTest::keyClick(w.MSFlexGrid1, Qt::Key_F11);
    EXPECT_EQ(w.WindowState(), Forms::vbMaximized);
    // With Shift held the window is expected to stay maximised, so the state is the same after
    // both presses.
    QTest::keyClick(w.MSFlexGrid1, Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_EQ(w.WindowState(), Forms::vbMaximized);

    w.mnuSprjExit->action()->trigger();
    // A second model reads the file after the exit, so the checks see what was written and not
    // what the window still held. Four rows are the header, the two tasks written first and the
    // one added.
    PlanModel reread;
    PlanFile::read(folder() + "\\SubPrj.dat", reread);
    EXPECT_EQ(reread.grid().Rows(), 4);
    EXPECT_EQ(reread.grid().TextMatrix(3, Plan::colName), QStringLiteral("Третья"));
    EXPECT_EQ(reread.tag(Plan::colPriority, 1).toInt(), 4);
}

// The card is opened on task 1 and stepped forward to task 2; typing and marking done must then
// both land in row 2 of the plan.
TEST_F(PlanWindows, LaunchShowsTheCardAndItsButtonsStep)
{
    auto owned = std::make_unique<Proc::RecordingRunner>();
    // setRunner hands back the runner in force before. The last line of the test puts it back,
    // since tests that run later would otherwise start programs through the recording one.
    auto previous = Proc::setRunner(std::move(owned));
    writeTwoTasks(host);
    frmSprj w(host);
    w.Show();
    PlanController &c = w.controller();
    // Each task gets a target both as the text of its cell and as the cell's tag, because the plan
    // keeps the two side by side.
    for (int r = 1; r <= 2; ++r) {
        c.grid().setTextMatrix(r, Plan::colTarget, "doc");
        c.plan().setTag(Plan::colTarget, r, "doc");
        c.plan().setTag(Plan::colTargetExt, r, "");
        c.plan().setTag(Plan::colKind, r, 2);
    }
    // The launch acts on the controller's current row, so the card opens with the name of task 1.
    c.grid().setRow(1);
    w.mnuSprjTaskExecute->action()->trigger();
    QApplication::processEvents();
    frmTask *card = frmTask::current();
    // The card is dereferenced from here on, so a missing one has to end the test.
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->txtTask->Text(), QStringLiteral("Первая"));
    // A sizable card without a caption, its buttons in bold at their places.
    EXPECT_FALSE(card->windowFlags() & (Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint));
    // Equal minimum and maximum sizes would fix the card's size; their difference shows that it
    // can be resized.
    EXPECT_NE(card->minimumSize(), card->maximumSize());
    EXPECT_NEAR(card->cmdBack->Top(), 780, 15);
    for (Forms::CommandButton *b : {card->cmdClose, card->cmdForward, card->cmdBack}) {
        EXPECT_TRUE(b->font().bold()) << b->Caption().toStdString();
        // 8.25 is exact in binary, so it can be compared directly. pointSizeF is needed because
        // the whole-number pointSize would lose the fraction.
        EXPECT_DOUBLE_EQ(b->font().pointSizeF(), 8.25) << b->Caption().toStdString();
    }
    QTest::mouseClick(card->cmdForward, Qt::LeftButton);
    EXPECT_EQ(card->txtTask->Text(), QStringLiteral("Вторая"));
    // keyClicks inserts at the cursor. Without the move to the end the mark could land in front of
    // the name instead of giving "Вторая!".
    card->txtTask->moveCursor(QTextCursor::End);
    QTest::keyClicks(card->txtTask, "!");
    EXPECT_EQ(c.grid().TextMatrix(2, Plan::colName), QStringLiteral("Вторая!"));
    // The right button on the card's own surface offers to mark its task done.
    const QPoint surface(card->cmdClose->geometry().center().x(),
                         (card->cmdClose->geometry().bottom() + card->cmdForward->geometry().top()) / 2);
    // The point lies halfway between the bottom of the Close button and the top of the Forward
    // button. It has to hit the bare client area, or the right click would go to a child widget
    // and not to the card.
    ASSERT_EQ(card->childAt(surface), card->client());
    EXPECT_EQ(UserInput::chooseInPopupOpenedBy([&] { UserInput::click(card, surface, Qt::RightButton); },
                                               {QStringLiteral("Пометить как выполненное")}),
              QString());
    // After the step forward the card shows task 2, so the mark goes to row 2 and is kept as 2 in
    // its state tag.
    EXPECT_EQ(c.plan().tag(Plan::colState, 2).toInt(), 2);
    QTest::mouseClick(card->cmdClose, Qt::LeftButton);
    QApplication::processEvents();
    // Asked of the TaskCard, so that the card pointer is not used any more after the close.
    EXPECT_FALSE(TaskCard::instance().Visible());
    Proc::setRunner(std::move(previous));
}

// "Свойства" asks the box layer for "frmSprjProp" with the plan's title, folder, file and format;
// OK's title retitles the plan, Cancel leaves it.
TEST_F(PlanWindows, PropertiesAreAskedForByNameAndOkRetitlesThePlan)
{
    frmSprj w(host);
    w.Show();
    // Copied before the dialog, since the plan's own title is the very thing the dialog may
    // change.
    const QString title = w.controller().plan().sTitle;
    // The cancelled answer carries a title as well, which proves that the title is ignored unless
    // OK is true.
    TestEnv::boxes().answerDialog(QStringLiteral("frmSprjProp"),
                                  {{QStringLiteral("OK"), false}, {QStringLiteral("Title"), QStringLiteral("Не то")}});
    w.mnuSprjProp->action()->trigger();
    const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmSprjProp"));
    EXPECT_EQ(asked.value(QStringLiteral("Title")).toString(), title);
    // The folder is Projects/A/B, and only its last part is passed on, while the window's caption
    // shows both parts as [A\B].
    EXPECT_EQ(asked.value(QStringLiteral("Prj")).toString(), "B");
    EXPECT_EQ(asked.value(QStringLiteral("FileName")).toString(), "SubPrj.dat");
    EXPECT_EQ(asked.value(QStringLiteral("Ver")).toString(), "2");
    EXPECT_EQ(w.controller().plan().sTitle, title);

    TestEnv::boxes().answerDialog(QStringLiteral("frmSprjProp"),
                                  {{QStringLiteral("OK"), true}, {QStringLiteral("Title"), QStringLiteral("Новое имя")}});
    w.mnuSprjProp->action()->trigger();
    // After the retitling the caption is the bare new title, without the folder in brackets that
    // the window shows on opening a saved plan.
    EXPECT_EQ(w.Caption(), QStringLiteral("Новое имя"));
    EXPECT_EQ(w.controller().plan().sTitle, QStringLiteral("Новое имя"));
}

// The start-up's own properties window shows what it is given and answers the edited title.
TEST_F(PlanWindows, PropertiesWindowOfTheStartUpRetitlesThePlan)
{
    const StartedShell shell;
    frmSprj w(host);
    w.Show();
    // The callback is installed before the menu item is triggered, because trigger returns only
    // after the dialog has closed. The callback therefore has to close the dialog itself, here
    // with OK.
    TestEnv::RealWindow real(QStringLiteral("frmSprjProp"), [](QWidget &top) {
        auto *dlg = qobject_cast<frmSprjProp *>(&top);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->txtPrj->text(), "B");
        EXPECT_EQ(dlg->txtFileName->text(), "SubPrj.dat");
        EXPECT_EQ(dlg->txtVer->text(), "2");
        // Each caption is whole and ends before its box.
        const std::pair<const char *, QWidget *> rows[] = {{"Label1", dlg->txtTitle}, {"Label4", dlg->txtPrj},
                                                           {"Label2", dlg->txtFileName}, {"Label3", dlg->txtVer}};
        // need is the width of the caption in the label's own font. A narrower label would cut it
        // off, and a caption reaching box->x() would run under the field. Both x values count from
        // the parent widget, so the comparison relies on label and field sharing one.
        for (const auto &[name, box] : rows) {
            auto *l = dlg->findChild<QLabel *>(QString::fromLatin1(name));
            ASSERT_NE(l, nullptr) << name;
            const int need = l->fontMetrics().horizontalAdvance(l->text());
            EXPECT_GE(l->width(), need) << name;
            EXPECT_LT(l->x() + need, box->x()) << name;
        }
        dlg->txtTitle->setText(QStringLiteral("Новое имя"));
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    w.mnuSprjProp->action()->trigger();
    // The checks in the callback run only if the window really opens; the count proves that they
    // ran, and ran once.
    EXPECT_EQ(real.shown(), 1);
    EXPECT_EQ(w.Caption(), QStringLiteral("Новое имя"));
    EXPECT_EQ(w.controller().plan().sTitle, QStringLiteral("Новое имя"));
}

// The date pick asks "frmDate" with the date and time it starts from and reads a scripted answer.
TEST(DateDialog, IsAskedForByNameAndReadsTheAnswer)
{
    // No plan is involved, so this suite does without the plan fixture.
    DatePick p;
    p.caption = QStringLiteral("Дата начала");
    p.day = 31; p.month = 1; p.year = 2025; p.hour = 8; p.minute = 7; p.second = 0;
    // Only OK is scripted here: a cancelled dialog needs no date, and p has to keep the one it
    // came with.
    TestEnv::boxes().answerDialog(QStringLiteral("frmDate"), {{QStringLiteral("OK"), false}});
    EXPECT_FALSE(frmDate::pick(p));
    const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmDate"));
    EXPECT_EQ(asked.value(QStringLiteral("caption")).toString(), QStringLiteral("Дата начала"));
    // Comparing whole dates also catches a missing part: an absent key reads as 0, which makes the
    // QDate invalid and unequal to 31 January 2025.
    EXPECT_EQ(QDate(asked.value(QStringLiteral("year")).toInt(), asked.value(QStringLiteral("month")).toInt(),
                    asked.value(QStringLiteral("day")).toInt()),
              QDate(2025, 1, 31));
    EXPECT_EQ(asked.value(QStringLiteral("hour")).toInt(), 8);
    EXPECT_EQ(asked.value(QStringLiteral("minute")).toInt(), 7);
    EXPECT_EQ(QDate(p.year, p.month, p.day), QDate(2025, 1, 31));

    // The date comes back as numbers, the time as texts. The texts are handed on as they are, so
    // "05" keeps its leading zero and "0" does not gain one.
    TestEnv::boxes().answerDialog(QStringLiteral("frmDate"),
                                  {{QStringLiteral("OK"), true}, {QStringLiteral("year"), 2026}, {QStringLiteral("month"), 2},
                                   {QStringLiteral("day"), 3}, {QStringLiteral("hourText"), "10"},
                                   {QStringLiteral("minuteText"), "05"}, {QStringLiteral("secondText"), "0"}});
    ASSERT_TRUE(frmDate::pick(p));
    EXPECT_EQ(QDate(p.year, p.month, p.day), QDate(2026, 2, 3));
    EXPECT_EQ(p.hourText, "10");
    EXPECT_EQ(p.minuteText, "05");
    EXPECT_EQ(p.secondText, "0");
}

// The start-up's own date window keeps the day across months and answers the choice.
TEST(DateDialog, WindowOfTheStartUpKeepsTheDayAcrossMonthsAndAnswersTheChoice)
{
    // With the start-up installed, pick opens the real frmDate, which the callbacks below operate.
    const StartedShell shell;
    DatePick p;
    p.caption = "x";
    // The 31st is chosen because shorter months cannot hold it, which forces the day to change
    // when another month is shown.
    p.day = 31; p.month = 1; p.year = 2025; p.hour = 8; p.minute = 7; p.second = 0;
    {
        // The braces around this RealWindow end it before the second one is installed for the same
        // dialog name.
        TestEnv::RealWindow real(QStringLiteral("frmDate"), [](QWidget &top) {
            auto *d = qobject_cast<frmDate *>(&top);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(d->Calendar1->Day(), 31);
            // April has 30 days, so 31 becomes 30; February 2025 has 28, so the day becomes 28. A
            // clicked 5 fits every month and is still 5 in March. myDay has to follow the calendar
            // each time, because the day shown and the day kept must not drift apart.
            d->Calendar1->showMonth(2025, 4);
            EXPECT_EQ(d->Calendar1->Day(), 30);
            EXPECT_EQ(d->myDay, 30);
            d->Calendar1->showMonth(2025, 2);
            EXPECT_EQ(d->myDay, 28);
            d->Calendar1->clickDay(5);
            d->Calendar1->showMonth(2025, 3);
            EXPECT_EQ(d->Calendar1->Day(), 5);
            // The hour starts at 8, so one step up gives the "9" checked after the dialog. The
            // minute is not touched and comes back as "7", without a leading zero.
            d->UpDownHour->StepUp();
            QTest::mouseClick(d->cmdOK, Qt::LeftButton);
        });
        // The values in p count as an answer only if the dialog was confirmed, so a cancel ends
        // the test here.
        ASSERT_TRUE(frmDate::pick(p));
        EXPECT_EQ(real.shown(), 1);
    }
    EXPECT_EQ(QDate(p.year, p.month, p.day), QDate(2025, 3, 5));
    EXPECT_EQ(p.hourText, "9");
    EXPECT_EQ(p.minuteText, "7");

    // The calendar's fonts and the themed look of its buttons and up-downs.
    TestEnv::RealWindow real(QStringLiteral("frmDate"), [](QWidget &top) {
        // The cast goes unchecked, as the first window under this name has already been confirmed
        // to be an frmDate.
        auto &d = static_cast<frmDate &>(top);
        const QFont days = d.Calendar1->DayFont(), names = d.Calendar1->DayNameFont(), title = d.Calendar1->TitleFont();
        // family() answers the name that was asked for, even where the system substitutes another
        // font, so the check does not depend on installed fonts.
        EXPECT_EQ(days.family(), QStringLiteral("Arial Cyr"));
        EXPECT_EQ(days.pointSize(), 12);
        EXPECT_TRUE(days.italic());
        EXPECT_EQ(names.family(), QStringLiteral("Times New Roman Cyr"));
        EXPECT_EQ(names.pointSize(), 9);
        EXPECT_EQ(title.family(), QStringLiteral("Arial Cyr"));
        EXPECT_EQ(title.pointSize(), 9);
        // OK and "Отмена" are picture buttons named by their tool tips, over the dialog's picture.
        for (Forms::CommandButton *b : {d.cmdOK, d.cmdCancel}) {
            // The tool tip names the button in a failure message because its caption is empty.
            EXPECT_FALSE(b->icon().isNull()) << b->ToolTipText().toStdString();
            EXPECT_TRUE(b->Caption().isEmpty()) << b->ToolTipText().toStdString();
        }
        EXPECT_EQ(d.cmdOK->ToolTipText(), QStringLiteral("OK"));
        EXPECT_EQ(d.cmdCancel->ToolTipText(), QStringLiteral("Отмена"));
        // The picture is the texture of the window brush, and Qt paints that brush for a child
        // widget only with autoFillBackground on; both are needed for it to show. A brush without
        // a picture has a null texture.
        EXPECT_TRUE(d.autoFillBackground());
        EXPECT_FALSE(d.palette().brush(QPalette::Window).texture().isNull());
        // The kinds are checked only while the theme is active; without it the rest of the test
        // still holds.
        if (MakeGlimra::themeActive()) {
            MakeGlimra &g = MakeGlimra::instance();
            EXPECT_EQ(g.kindOf(d.cmdOK), QStringLiteral("Button"));
            EXPECT_EQ(g.kindOf(d.cmdCancel), QStringLiteral("Button"));
            for (QWidget *u : std::initializer_list<QWidget *>{d.UpDownHour, d.UpDownMin, d.UpDownSec})
                EXPECT_EQ(g.kindOf(u), QStringLiteral("UpDown"));
        }
        // Closes the dialog so that pick can return, this time with false.
        QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(frmDate::pick(p));
}

TEST_F(PlanWindows, LayoutFollowsTheWindowSize)
{
    frmSprj w(host);
    w.Show();
    // Far below the smallest width allowed: the resize handler has to bring the window back to at
    // least 250. The handler is called directly, so the layout is done without waiting for a
    // resize event.
    w.setWidth(120);
    w.Form_Resize();
    EXPECT_GE(w.Width(), 250);
    w.setWidth(12000);
    w.setHeight(8000);
    w.Form_Resize();
    // Columns 0 to 3 keep widths of their own and column 4 takes what is left of the grid, so its
    // width has to equal the grid's width less this sum.
    double s = 0;
    for (int c = 0; c <= 3; ++c)
        s += w.MSFlexGrid1->ColWidth(c);
    EXPECT_NEAR(w.MSFlexGrid1->ColWidth(4), w.MSFlexGrid1->Width() - s, 1);
    // The grid reaches down to the frame, with a small tolerance.
    EXPECT_NEAR(w.MSFlexGrid1->Height(), w.Frame1->Top() - w.MSFlexGrid1->Top(), 20);
    EXPECT_GT(w.Frame1->Top(), 4620);
    // The button follows the right edge of the name field at a distance of 60.
    EXPECT_NEAR(w.cmdPrjNav->Left(), w.txtPrjName->Left() + w.txtPrjName->Width() + 60, 20);
}

TEST_F(PlanWindows, OpeningThroughTheNavigatorWhileClosedWritesNothingBehind)
{
    const QString first = folder();
    const QString other = WinPath::fromNative(TestEnv::makeDir("Projects/C"));
    // The plan is written into the other folder by pointing dir1 there for a moment. dir1 is then
    // set back, so the window starts in the first folder, which holds no plan file.
    host.dir1 = other;
    writeTwoTasks(host);
    host.dir1 = first;
    frmSprj w(host);
    ProjectChoice c;
    c.Action = 1;
    c.Path = other;
    c.sFile = "SubPrj.dat";
    c.sTitle = QStringLiteral("План работы");
    // The window has not been shown yet. OpenPlan has to show it, switch dir1 to the chosen folder
    // and load the two tasks from there.
    w.OpenPlan(c);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(host.dir1, other);
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 3);
    // Leaving the first folder must not write the empty plan the window started with. The same is
    // checked after the exit, when a save aimed at the wrong folder would show up.
    EXPECT_FALSE(QFile::exists(nativeFile("SubPrj.dat")));
    w.mnuSprjExit->action()->trigger();
    EXPECT_FALSE(QFile::exists(nativeFile("SubPrj.dat")));
}

TEST_F(PlanWindows, MenuItemsCarryTheirPictures)
{
    frmSprj w(host);
    w.Show();
    EXPECT_FALSE(w.mnuSprjSave->action()->icon().isNull());
    EXPECT_FALSE(w.mnuSubprjEditDown->action()->icon().isNull());
    EXPECT_TRUE(w.mnuSprjSaveAs->action()->icon().isNull());
    // The shortcut is part of the caption's text, set apart from the name by 39 spaces.
    EXPECT_EQ(w.mnuSprjTaskExecute->Caption(), QStringLiteral("Запустить") + QString(39, u' ') + QStringLiteral("Shift+Enter"));
}

// A pasted task's launch type is named under "Тип запуска:", not the type of the task it was pasted after.
TEST_F(PlanWindows, APastedTaskNamesItsLaunchType)
{
    writeTwoTasks(host);
    frmSprj w(host);
    w.Show();
    QApplication::processEvents();
    PlanController &c = w.controller();
    // setLaunchType acts on the current row, so row 1 has to be current first.
    c.grid().setRow(1);
    c.plan().setLaunchType(2);
    UserInput::clickRow(w.MSFlexGrid1, w.MSFlexGrid1->model()->index(1, Plan::colName));
    // chooseMenu walks the menu by its captions and answers an empty string when the choice
    // succeeded, which is what the comparisons with QString() check here and below.
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Задача"), QStringLiteral("Копировать")}), QString());
    UserInput::clickRow(w.MSFlexGrid1, w.MSFlexGrid1->model()->index(2, Plan::colName));
    // Task 2 has launch type 0, and the label has to say so before the paste; otherwise the name
    // of type 2 afterwards could be a leftover from task 1.
    ASSERT_EQ(w.lblTypePrj->Caption(), Plan::launchTypeItems()[0]);
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Задача"), QStringLiteral("Вставить")}), QString());
    ASSERT_EQ(w.MSFlexGrid1->Rows(), 4);
    // Pasted after row 2, the copy stands in row 3 and brings type 2 along.
    EXPECT_EQ(c.plan().tag(Plan::colLaunchType, 3).toInt(), 2);
    EXPECT_EQ(w.lblTypePrj->Caption(), Plan::launchTypeItems()[2]);
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Закрыть")}), QString());
}

// A themed window: its date and target buttons and its up-down take the themed look, and the
// product's icon library gives the pictures of a task without a target and of two launch types.
TEST_F(PlanWindows, AThemedWindowTakesTheLibrarysPicturesAndLook)
{
    // The checks on the look below mean nothing without the theme, so this test demands it and
    // does not pass over them.
    ASSERT_TRUE(MakeGlimra::themeActive());
    QList<IconExtract::LibraryIcon> icons;
    // Each icon gets a colour that gives away its position: red is ten times the index, so red 180
    // is icon 18, 200 is icon 20 and 210 is icon 21, counted from 0. The largest value, 210, still
    // fits a colour channel.
    for (int n = 0; n < 22; ++n) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(QColor(n * 10, 200, 40));
        icons.append(IconExtract::LibraryIcon{0, IconExtract::writeIco({image})});
    }
    TestEnv::writeFile(QStringLiteral("app/Tovrel.icl"), IconExtract::writeLibrary(icons));
    // The library file and the path to it have to be in place before the window is made, so that
    // its picture lists can be filled from them.
    host.appPath = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app")));
    writeTwoTasks(host);
    frmSprj w(host);
    w.Show();
    QApplication::processEvents();
    // Reads the middle pixel of the 32 by 32 picture. A missing entry gives an invalid colour,
    // which fails the comparison without dereferencing null.
    auto colourOf = [](Forms::ListImage *img) {
        return img ? img->Picture().pixmap().toImage().pixelColor(16, 16) : QColor();
    };
    EXPECT_EQ(colourOf(w.ImageListExtPrj->Item(QStringLiteral("noprj"))), QColor(180, 200, 40));
    EXPECT_EQ(colourOf(w.ImageListTypeSprj->Item(1)), QColor(200, 200, 40));
    EXPECT_EQ(w.ImageListTypeSprj->Item(1)->Key(), QStringLiteral("Вручную"));
    EXPECT_EQ(colourOf(w.ImageListTypeSprj->Item(3)), QColor(210, 200, 40));
    MakeGlimra &g = MakeGlimra::instance();
    for (QWidget *b : std::initializer_list<QWidget *>{w.cmdDate0, w.cmdDate1, w.cmdInputUrl, w.cmdPrjNav})
        EXPECT_EQ(g.kindOf(b), QStringLiteral("Button")) << b->objectName().toStdString();
    EXPECT_EQ(g.kindOf(w.UpDown1), QStringLiteral("UpDown"));
    // The task's target picture is drawn transparent over the frame.
    ASSERT_FALSE(w.Image2->Picture().pixmap().isNull());
    EXPECT_EQ(w.Image2->Picture().type(), Forms::Picture::vbPicTypeIcon);
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Закрыть")}), QString());
}

// In a widened window a plan chosen under "Открыть" gives its name column the rest of the grid,
// and a new plan shares the grid's present width out among its columns.
TEST_F(PlanWindows, PlansLoadedIntoAWidenedWindowFillItsGrid)
{
    writeTwoTasks(host);
    {
        // File name and title are set before Form_Load, so the controller starts this second plan
        // under them and not under the default name.
        PlanController c(host);
        c.plan().sFileName = QStringLiteral("subprj1.dat");
        c.plan().sTitle = QStringLiteral("Второй план");
        c.Form_Load();
        c.Text1_Change(QStringLiteral("Одна"));
        c.Form_QueryUnload();
    }
    frmSprj w(host);
    w.Show();
    QApplication::processEvents();
    // resize counts in pixels, while Width() and ColWidth() use the form's own units, so the
    // widths below are compared only with each other.
    w.resize(w.width() + 300, w.height() + 100);
    QApplication::processEvents();
    const double gridWidth = w.MSFlexGrid1->Width();
    // The window must have grown well beyond the tolerances used below, or a column left at its
    // old width could pass as a fitted one.
    ASSERT_GT(gridWidth, 9735 + 1000);
    // Sum of the widths of columns 0 to last. It reads the grid at each call, so it follows the
    // plan that is loaded at the time.
    auto columns = [&w](int last) {
        double s = 0;
        for (int c = 0; c <= last; ++c)
            s += w.MSFlexGrid1->ColWidth(c);
        return s;
    };
    ASSERT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("План"), QStringLiteral("Открыть"),
                                                  QStringLiteral("Второй план")}),
              QString());
    QApplication::processEvents();
    ASSERT_EQ(w.controller().plan().sFileName, QStringLiteral("subprj1.dat"));
    EXPECT_NEAR(w.MSFlexGrid1->Width(), gridWidth, 1);
    // The second plan was saved without this window's width. Its name column must still take the
    // rest of the present grid, not a width belonging to the unwidened window.
    EXPECT_NEAR(w.MSFlexGrid1->ColWidth(4), gridWidth - columns(3), 16);

    // The first text is the reply, the second the prompt it belongs to. It is queued before the
    // menu choice, which asks for the new plan's name.
    TestEnv::boxes().answerInput(QStringLiteral("Третий план"), QStringLiteral("Введите имя Плана"));
    ASSERT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("План"), QStringLiteral("Создать новый")}), QString());
    QApplication::processEvents();
    // Header plus the one empty task a new plan starts with.
    ASSERT_EQ(w.MSFlexGrid1->Rows(), 2);
    // The shares are taken from the grid's present width: 12000 wide, it would give 600 to column
    // 0 and 9060 to column 4.
    EXPECT_NEAR(w.MSFlexGrid1->ColWidth(0), gridWidth * 0.05, 16);
    EXPECT_NEAR(w.MSFlexGrid1->ColWidth(4), gridWidth * 0.755, 16);

    // The first plan again, chosen in the project navigator.
    host.nextChoice.Path = folder();
    // The host answers for the navigator with nextChoice, and choiceConfirmed makes it a confirmed
    // choice. Both have to be set before "Открыть..." is chosen.
    host.nextChoice.sFile = QStringLiteral("SubPrj.dat");
    host.nextChoice.sTitle = QStringLiteral("План работы");
    host.choiceConfirmed = true;
    ASSERT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("План"), QStringLiteral("Открыть"),
                                                  QStringLiteral("Открыть...")}),
              QString());
    QApplication::processEvents();
    ASSERT_EQ(w.MSFlexGrid1->Rows(), 3);
    EXPECT_NEAR(w.MSFlexGrid1->ColWidth(4), gridWidth - columns(3), 16);
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Закрыть")}), QString());
    // No box may have come up that the test did not script.
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

// A task whose target had a display name shows none once the target is emptied or replaced by a
// web address: not in the target field, not after moving to another task and back.
TEST_F(PlanWindows, AReplacedTargetLeavesNoDisplayNameBehind)
{
    {
        // Gives the file f1.txt of the plan's folder the display name "Первый". The table is saved
        // before a plan refers to the file, so that the window finds the name there.
        NewNameTable t;
        const qint32 own = t.AddPath(folder(), true);
        t.AddItem("f1", "txt", QStringLiteral("Первый"), "txt", 0, own);
        t.Save(own);
    }
    // What the host answers when the target button asks for an address, as the second case does.
    host.nextUrl = QStringLiteral("http://example.org/");
    // Each case names itself for the failure trace, brings the action that replaces the target and
    // the text the target field must show from then on.
    const struct {
        const char *what;
        std::function<void(frmSprj &)> act;
        QString shown;
    } cases[] = {
        {"emptied",
         [](frmSprj &w) {
             ASSERT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Задача"),
                                                           QStringLiteral("Очистить поле Активизируемого проекта")}),
                       QString());
         },
         QString()},
        {"web address", [](frmSprj &w) { UserInput::click(w.cmdInputUrl, w.cmdInputUrl->rect().center()); },
         QStringLiteral("http://example.org/")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The second round finds the plan file left by the first, with its target already
            // emptied, so the target is set anew in each round.
            PlanController p(host);
            p.Form_Load();
            p.Text1_Change(QStringLiteral("Прочесть"));
            p.plan().setTag(Plan::colKind, 1, int(Plan::kindFile));
            for (const auto &[col, value] : {std::pair{Plan::colTarget, "f1"}, std::pair{Plan::colTargetExt, "txt"}}) {
                p.plan().setTag(col, 1, QString::fromLatin1(value));
                p.grid().setTextMatrix(1, col, QString::fromLatin1(value));
            }
            // In the first round the plan has just its one task, 2 rows, and needs another; in the
            // second round the file already holds both, 3 rows, and adding one more is skipped.
            if (p.grid().Rows() < 3)
                p.mnuSubprjEditNew_Click();
            p.grid().setRow(2);
            p.Text1_Change(QStringLiteral("Другая"));
            p.Form_QueryUnload();
        }
        frmSprj w(host);
        w.Show();
        QApplication::processEvents();
        UserInput::clickRow(w.MSFlexGrid1, w.MSFlexGrid1->model()->index(1, Plan::colName));
        // The display name must be showing before the action, or its absence afterwards would
        // prove nothing.
        ASSERT_EQ(w.txtPrjName->text(), QStringLiteral("Первый"));
        c.act(w);
        EXPECT_EQ(w.txtPrjName->text(), c.shown);
        // Going to the other task and back fills the field afresh from the plan, so a name index
        // left behind would bring the old display name back. The index column reading "0" shows
        // that none was.
        UserInput::clickRow(w.MSFlexGrid1, w.MSFlexGrid1->model()->index(2, Plan::colName));
        UserInput::clickRow(w.MSFlexGrid1, w.MSFlexGrid1->model()->index(1, Plan::colName));
        EXPECT_EQ(w.txtPrjName->text(), c.shown);
        EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, Plan::colNameIndex), QStringLiteral("0"));
        EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Закрыть")}), QString());
    }
}

// Rows selected with the mouse are the rows "Удалить" removes; "Новая" then inserts below the current one.
TEST_F(PlanWindows, TheRowsSelectedWithTheMouseAreDeleted)
{
    {
        // Twenty tasks, each named by its number, so a name tells where a row came from. They are
        // also more than the grid shows at once, which the scrolling below needs.
        PlanController c(host);
        c.Form_Load();
        c.Text1_Change(QStringLiteral("1"));
        for (int t = 2; t <= 20; ++t) {
            c.mnuSubprjEditNew_Click();
            c.Text1_Change(QString::number(t));
        }
        c.Form_QueryUnload();
    }
    frmSprj w(host);
    w.Show();
    QApplication::processEvents();
    ASSERT_EQ(w.MSFlexGrid1->Rows(), 21);
    UserInput::clickRow(w.MSFlexGrid1, w.MSFlexGrid1->model()->index(2, Plan::colName));
    // The click on row 2 and the Shift click on row 4 span the rows 2, 3 and 4.
    UserInput::clickRow(w.MSFlexGrid1, w.MSFlexGrid1->model()->index(4, Plan::colName), Qt::ShiftModifier);
    // Scrolling the grid keeps the selection shown as it was made.
    QWheelEvent wheel(QPointF(20, 20), w.MSFlexGrid1->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // One notch of the wheel downwards, -120, sent straight to the viewport. The check on the
    // scroll bar makes sure that the grid really moved.
    QApplication::sendEvent(w.MSFlexGrid1->viewport(), &wheel);
    QApplication::processEvents();
    ASSERT_GT(w.MSFlexGrid1->verticalScrollBar()->value(), 0);
    // The selection lists an index for each selected cell; collecting the row numbers in a set
    // leaves each row once.
    QSet<int> shown;
    for (const QModelIndex &i : w.MSFlexGrid1->selectionModel()->selectedIndexes())
        shown << i.row();
    EXPECT_EQ(shown, QSet<int>({2, 3, 4}));
    ASSERT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Задача"), QStringLiteral("Удалить")}), QString());
    // 21 rows less the 3 deleted. Task "5" moves up into row 2, and the number in column 0 is
    // counted anew to "2" and not carried along from its old row.
    ASSERT_EQ(w.MSFlexGrid1->Rows(), 18);
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, Plan::colName), QStringLiteral("1"));
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, Plan::colName), QStringLiteral("5"));
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, 0), QStringLiteral("2"));
    EXPECT_EQ(w.Label8->text(), QStringLiteral("Всего задач: 17"));

    UserInput::clickRow(w.MSFlexGrid1, w.MSFlexGrid1->model()->index(1, Plan::colName));
    ASSERT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Задача"), QStringLiteral("Новая")}), QString());
    ASSERT_EQ(w.MSFlexGrid1->Rows(), 19);
    // The editor is open at once, so the typed name goes into the new row 2 and pushes task "5" on
    // to row 3.
    EXPECT_TRUE(w.Text1->isVisible());
    UserInput::type(QStringLiteral("Вставлена"));
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, Plan::colName), QStringLiteral("Вставлена"));
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(3, Plan::colName), QStringLiteral("5"));
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Закрыть")}), QString());
}

// Deleting the last task empties its row in place: texts and tags cleared, state waiting; the
// grid stays on the cell the user stood on, and the pictures of its cells are left as they were.
TEST_F(PlanWindows, DeletingTheLastTaskEmptiesItsRowWhereTheUserStands)
{
    {
        PlanController c(host);
        c.Form_Load();
        c.Text1_Change(QStringLiteral("Единственная"));
        // setPriority works on the current row, so row 1 has to be current first. Priority 2 gives
        // the cell a picture to be recognised after the deletion.
        c.grid().setRow(1);
        c.plan().setPriority(2);
        c.Form_QueryUnload();
    }
    frmSprj w(host);
    w.Show();
    QApplication::processEvents();
    QAbstractItemModel *m = w.MSFlexGrid1->model();
    UserInput::clickRow(w.MSFlexGrid1, m->index(1, Plan::colName));
    // Kept before the deletion, as the comparison at the end needs the picture from before it.
    const QVariant picture = m->data(m->index(1, Plan::colPriority), Qt::DecorationRole);
    ASSERT_TRUE(picture.isValid());
    ASSERT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Задача"), QStringLiteral("Удалить")}), QString());
    // The row count stays at 2: the grid keeps one task row even when its task is deleted.
    ASSERT_EQ(w.MSFlexGrid1->Rows(), 2);
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, Plan::colName), QString());
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, Plan::colState), QStringLiteral("ожидание запуска"));
    EXPECT_EQ(w.controller().plan().tag(Plan::colPriority, 1).toInt(), 0);
    EXPECT_EQ(w.controller().grid().Col(), Plan::colName);
    // Compared as images, since QPixmap has no comparison by content. The tag is back at 0 while
    // the picture is still that of priority 2.
    EXPECT_EQ(m->data(m->index(1, Plan::colPriority), Qt::DecorationRole).value<QPixmap>().toImage(),
              picture.value<QPixmap>().toImage());
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Закрыть")}), QString());
}

// The target picture follows the task entered: after a task whose file gives its own icon, a
// work, a relative or a web link shows its own picture, not the file's icon.
TEST_F(PlanWindows, TheTargetPictureFollowsTheTaskEntered)
{
    // The task's target is a web shortcut file, written into the plan's folder before the window
    // looks for its icon.
    TestEnv::writeFile("Projects/A/B/site.url", "[InternetShortcut]\r\nURL=http://example.org/\r\n");
    struct Task { int kind; const char *name; const char *ext; const char *key; };
    // A file task stands before each task under test, so an icon that stays behind would be seen.
    // A null key marks the file tasks, whose picture comes from the file and not from the picture
    // list.
    const Task tasks[] = {{Plan::kindFile, "site", "url", nullptr},
                          {Plan::kindWork, "Чертежи", "", "Work"},
                          {Plan::kindFile, "site", "url", nullptr},
                          {Plan::kindRelative, "Соседний", "", "Relative"},
                          {Plan::kindFile, "site", "url", nullptr},
                          {Plan::kindWeb, "http://example.org/", "", "htm"},
                          {Plan::kindFile, "site", "url", nullptr},
                          {Plan::kindFolder, "", "", "noprj"}};
    {
        PlanController c(host);
        c.Form_Load();
        for (int r = 1; r <= int(std::size(tasks)); ++r) {
            if (r > 1)
                c.mnuSubprjEditNew_Click();
            c.Text1_Change(QStringLiteral("Задача %1").arg(r));
            // Kind, target and extension are set directly in the plan, the latter two as tag and
            // as cell text alike, so no dialog is needed to choose a target.
            c.plan().setTag(Plan::colKind, r, tasks[r - 1].kind);
            for (const auto &[col, value] : {std::pair{Plan::colTarget, tasks[r - 1].name}, std::pair{Plan::colTargetExt, tasks[r - 1].ext}}) {
                c.plan().setTag(col, r, QString::fromUtf8(value));
                c.grid().setTextMatrix(r, col, QString::fromUtf8(value));
            }
        }
        c.Form_QueryUnload();
    }
    frmSprj w(host);
    w.Show();
    QApplication::processEvents();
    auto shown = [&w] { return w.Image2->Picture().pixmap().toImage().convertToFormat(QImage::Format_ARGB32); };
    QImage fileIcon;
    for (int r = 1; r <= int(std::size(tasks)); ++r) {
        UserInput::clickRow(w.MSFlexGrid1, w.MSFlexGrid1->model()->index(r, Plan::colName));
        // For a file task it is enough that some picture is shown; the comparison by key applies
        // to the other kinds only.
        if (!tasks[r - 1].key) {
            fileIcon = shown();
            ASSERT_FALSE(fileIcon.isNull());
            continue;
        }
        const QString key = QString::fromLatin1(tasks[r - 1].key);
        // One pixel at the same place stands for the whole picture: row 2, for example, has to
        // show the colour of the "Work" entry there.
        EXPECT_EQ(shown().pixelColor(4, 16), w.ImageListExtPrj->Item(key)->Picture().pixmap().toImage().pixelColor(4, 16))
            << key.toStdString();
    }
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Закрыть")}), QString());
}

// A pasted task keeps the dates typed into the task's fields: a typed date as that date, a
// typed text that is no date as typed.
TEST_F(PlanWindows, APastedTaskKeepsItsTypedDates)
{
    writeTwoTasks(host);
    frmSprj w(host);
    w.Show();
    QApplication::processEvents();
    UserInput::clickRow(w.MSFlexGrid1, w.MSFlexGrid1->model()->index(1, Plan::colName));
    const struct { Forms::TextBox *field; int col; QString typed; } cases[] = {
        {w.txtDataEnd, Plan::colEnd, QStringLiteral("01.02.2030")},
        {w.txtDataStart, Plan::colStart, QStringLiteral("05.01.2030 10:20:30")},
    };
    for (const auto &c : cases) {
        UserInput::click(c.field, c.field->rect().center());
        // The field may already hold a date; with everything selected, the typing replaces it and
        // does not add to it.
        c.field->selectAll();
        UserInput::type(c.typed);
        ASSERT_EQ(w.MSFlexGrid1->TextMatrix(1, c.col), c.typed);
    }
    // Row 1 is still current, so the copy is pasted right below it as row 2 and the plan grows
    // from 3 to 4 rows.
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Задача"), QStringLiteral("Копировать")}), QString());
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Задача"), QStringLiteral("Вставить")}), QString());
    ASSERT_EQ(w.MSFlexGrid1->Rows(), 4);
    for (const auto &c : cases)
        EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, c.col), c.typed) << c.col;
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, Plan::colName), QStringLiteral("Первая"));

    // A text that is no date is pasted as it stands.
    UserInput::clickRow(w.MSFlexGrid1, w.MSFlexGrid1->model()->index(1, Plan::colName));
    UserInput::click(w.txtDataEnd, w.txtDataEnd->rect().center());
    w.txtDataEnd->selectAll();
    UserInput::type(QStringLiteral("в пятницу"));
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Задача"), QStringLiteral("Копировать")}), QString());
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Задача"), QStringLiteral("Вставить")}), QString());
    // The second paste goes below row 1 again and pushes the first copy down to row 3, so row 2 is
    // the one to look at.
    ASSERT_EQ(w.MSFlexGrid1->Rows(), 5);
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, Plan::colEnd), QStringLiteral("в пятницу"));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Закрыть")}), QString());
}

// On a full disk "Сохранить" and the close say that the plan was not written, and the plan file
// stays as it was.
TEST_F(PlanWindows, AFullDiskKeepsThePlanFileAndSaysSo)
{
    // The small disk is mounted over the plan's folder before the plan is written, so the plan
    // file itself lies on it.
    SmallDisk disk(folderNative, 64);
    if (!disk.available())
        GTEST_SKIP() << "no tmpfs mount here";
    writeTwoTasks(host);
    QFile file(nativeFile(QStringLiteral("SubPrj.dat")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The bytes of the file as last saved, to be compared after both failed attempts to write.
    const QByteArray before = file.readAll();
    file.close();
    frmSprj w(host);
    w.Show();
    QApplication::processEvents();
    UserInput::clickRow(w.MSFlexGrid1, w.MSFlexGrid1->model()->index(2, Plan::colName));
    ASSERT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Задача"), QStringLiteral("Новая")}), QString());
    // A long name makes the changed plan need more room than the file already has on the disk.
    UserInput::type(QString(200, u'ж'));
    // The disk is filled only now, after the first save has succeeded, so the failure meets the
    // save from the menu and the one on closing.
    ASSERT_TRUE(disk.fill());
    Boxes::ScriptedBoxes &boxes = TestEnv::boxes();
    // One answer for each of the two messages expected. The counts of 1 and then 2 tie the first
    // to "Сохранить" and the second to the close.
    boxes.answerMsg(Boxes::vbOK).answerMsg(Boxes::vbOK);
    ASSERT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("План"), QStringLiteral("Сохранить")}), QString());
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Закрыть")}), QString());
    EXPECT_EQ(boxes.shown().size(), 2u);
    // Opened anew, the file is read from its start again, as it is on the disk after the window
    // has gone.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_TRUE(boxes.unexpected().isEmpty());
}

// The plan browser counts the plans of the folder shown: after plan 3 of one folder a folder of
// one plan is opened through the navigator, and the browser's arrows stay within that folder.
TEST_F(PlanWindows, ThePlanBrowserFollowsAFolderWithFewerPlans)
{
    writeTwoTasks(host);
    // Together with SubPrj.dat from writeTwoTasks this makes three plans in the first folder,
    // while the second folder gets just one.
    for (const char *file : {"subprj1.dat", "subprj2.dat"}) {
        PlanController c(host);
        c.plan().sFileName = QString::fromLatin1(file);
        c.plan().sTitle = QString::fromLatin1(file);
        c.Form_Load();
        c.Text1_Change(QStringLiteral("Одна"));
        c.Form_QueryUnload();
    }
    const QString first = folder();
    const QString other = WinPath::fromNative(TestEnv::makeDir("Projects/C"));
    host.dir1 = other;
    writeTwoTasks(host);
    host.dir1 = first;

    frmSprj w(host);
    w.Show();
    QApplication::processEvents();
    ASSERT_EQ(w.mnuSprjOpenPlan.size(), 3);
    // The caption is taken from the menu item itself, so the test does not depend on the order in
    // which the plans are listed.
    const QString third = w.mnuSprjOpenPlan[2]->Caption();
    ASSERT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("План"), QStringLiteral("Открыть"), third}), QString());
    // The browser has to stand on 3 first, a position that the next folder does not have.
    ASSERT_EQ(w.lblPlNumber->Caption(), QStringLiteral("3"));

    host.nextChoice.Path = other;
    host.nextChoice.sFile = QStringLiteral("SubPrj.dat");
    host.nextChoice.sTitle = QStringLiteral("План работы");
    host.choiceConfirmed = true;
    ASSERT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("План"), QStringLiteral("Открыть"),
                                                  QStringLiteral("Открыть...")}),
              QString());
    QApplication::processEvents();
    EXPECT_EQ(w.controller().plan().Path, other);
    EXPECT_EQ(w.lblPlansCount->Caption(), QStringLiteral("Всего Планов: 1"));
    EXPECT_EQ(w.lblPlNumber->Caption(), QStringLiteral("1"));
    // With one plan left, a value still at 3 would lie beyond the range of the arrows.
    EXPECT_LE(w.UpDown1->Value(), w.UpDown1->Max());
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Закрыть")}), QString());
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

// A folder whose plan files are gone meanwhile loses its plan items on the next activation, but
// the plan browser keeps the plans it listed: its arrow opens the next of them.
TEST_F(PlanWindows, ThePlanBrowserKeepsItsPlansWhenTheFolderHoldsNoneAnyMore)
{
    writeTwoTasks(host);
    {
        PlanController c(host);
        c.plan().sFileName = QStringLiteral("subprj1.dat");
        c.Form_Load();
        c.Text1_Change(QStringLiteral("Одна"));
        c.Form_QueryUnload();
    }
    frmSprj w(host);
    w.Show();
    QApplication::setActiveWindow(&w);
    // The folder is looked at again when the window is activated, so the test waits until the
    // window is really active before it goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_EQ(w.mnuSprjOpenPlan.size(), 2);
    // A copy of the names, kept to compare with the controller's list after the files are gone.
    const QStringList listed = w.controller().planFiles();
    ASSERT_EQ(listed.size(), 2);
    const QString open = w.controller().plan().sFileName;
    for (const QString &f : listed)
        ASSERT_TRUE(QFile::remove(WinPath::toNative(folder() + u'\\' + f)));
    // Another window has to take the activation, so that the return to the plan window is a new
    // one and makes it look at the folder again.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The menu follows the emptied folder, while the controller's list and the count label stay at
    // the two plans.
    EXPECT_TRUE(w.mnuSprjOpenPlan.isEmpty());
    EXPECT_EQ(w.controller().planFiles(), listed);
    EXPECT_EQ(w.lblPlansCount->Caption(), QStringLiteral("Всего Планов: 2"));
    // The browser's upper arrow.
    QToolButton *up = nullptr;
    // The up-down's buttons are told apart by the arrow they show.
    for (QToolButton *b : w.UpDown1->findChildren<QToolButton *>())
        if (b->arrowType() == Qt::UpArrow)
            up = b;
    ASSERT_NE(up, nullptr);
    // The open plan is the first of the list, position 1 in the browser, so the upper arrow leads
    // to position 2, which is listed.at(1).
    ASSERT_EQ(listed.indexOf(open), 0);
    w.UpDown1->setValue(1);
    UserInput::press(up);
    // The browser goes on to the second name although its file has been removed.
    EXPECT_EQ(w.controller().plan().sFileName, listed.at(1));
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Закрыть")}), QString());
}

// In the date dialog Enter in a time field confirms and Escape cancels.
TEST(DateDialog, EnterConfirmsAndEscapeCancelsFromATimeField)
{
    const StartedShell shell;
    // Each key is paired with the answer that pick has to give for it.
    const struct { Qt::Key key; bool confirmed; } cases[] = {{Qt::Key_Return, true}, {Qt::Key_Escape, false}};
    for (const auto &c : cases) {
        DatePick p;
        p.caption = QStringLiteral("Ввод Даты начала Задачи Плана");
        p.day = 5; p.month = 3; p.year = 2025; p.hour = 9; p.minute = 7; p.second = 0;
        TestEnv::RealWindow real(QStringLiteral("frmDate"), [&c](QWidget &top) {
            auto &d = static_cast<frmDate &>(top);
            d.txtMin->setFocus();
            // The key goes to the minute field and not to a button, so the dialog has to handle it
            // from there.
            QTest::keyClick(d.txtMin, c.key);
            QApplication::processEvents();
            // A dialog that ignored the key is cancelled here so that pick returns; for Enter the
            // answer is then false, and the test fails without hanging.
            if (d.isVisible())
                QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        });
        EXPECT_EQ(frmDate::pick(p), c.confirmed) << int(c.key);
        EXPECT_EQ(real.shown(), 1);
        // Only a confirmed dialog has an answer to look at. The date is unchanged because nothing
        // but the key was given.
        if (c.confirmed) {
            EXPECT_EQ(QDate(p.year, p.month, p.day), QDate(2025, 3, 5));
            EXPECT_EQ(p.minuteText, QStringLiteral("7"));
        }
    }
}

// The captions of the task fields are whole, and "Тип запуска:" is followed by the whole name of the
// task's launch type, the longest included.
TEST_F(PlanWindows, TheFieldCaptionsAndTheLaunchTypeAreShownWhole)
{
    {
        PlanController c(host);
        c.Form_Load();
        c.Text1_Change(QStringLiteral("Первая"));
        c.grid().setRow(1);
        // Type 3 has the longest name, so if it fits, the shorter ones fit too.
        c.plan().setLaunchType(3);
        c.Form_QueryUnload();
    }
    frmSprj w(host);
    w.Show();
    QApplication::processEvents();
    UserInput::clickRow(w.MSFlexGrid1, w.MSFlexGrid1->model()->index(1, Plan::colName));
    ASSERT_EQ(w.lblTypePrj->Caption(), QStringLiteral("в заданное время"));
    // The label has to be at least as wide as its text in its own font, lie inside the frame and
    // start no further left than where the text of Label1 ends.
    EXPECT_GE(w.lblTypePrj->width(), w.lblTypePrj->fontMetrics().horizontalAdvance(w.lblTypePrj->Caption()));
    EXPECT_LE(w.lblTypePrj->geometry().right(), w.Frame1->width());
    EXPECT_GE(w.lblTypePrj->x(), w.Label1->x() + w.Label1->fontMetrics().horizontalAdvance(w.Label1->text()));
    EXPECT_GT(w.Label1->x(), w.txtDataLastStart->geometry().right());
    // The captions of the frame's fields are whole too, and none runs into the next.
    for (Forms::Label *l : {w.Label1, w.Label2, w.Label3, w.Label4, w.Label8, w.lblTypePrj}) {
        // The end of the text counts here, not the end of the label, since a label may be wider
        // than its text.
        const int need = l->fontMetrics().horizontalAdvance(l->text());
        EXPECT_GE(l->width(), need) << l->text().toStdString();
        EXPECT_LE(l->x() + need, w.Frame1->width()) << l->text().toStdString();
    }
    EXPECT_LT(w.Label2->x() + w.Label2->fontMetrics().horizontalAdvance(w.Label2->text()), w.Label3->x());
    EXPECT_LT(w.Label3->x() + w.Label3->fontMetrics().horizontalAdvance(w.Label3->text()), w.Label4->x());
    EXPECT_LT(w.Label4->x() + w.Label4->fontMetrics().horizontalAdvance(w.Label4->text()), w.Label1->x());
    EXPECT_EQ(UserInput::chooseMenu(w.menuBar(), {QStringLiteral("Закрыть")}), QString());
}

// The one task of a new plan takes the first task's defaults (waiting, priority "1", "вручную",
// start now) when its name editor is left by Escape; left by a click on another cell, it keeps
// only its name.
TEST_F(PlanWindows, TheFirstTaskTakesItsDefaultsWhenItsNameIsLeftByEscape)
{
    // No plan file is written beforehand, so the window opens with a new plan and its one empty
    // task.
    frmSprj w(host);
    w.Show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QAbstractItemModel *m = w.MSFlexGrid1->model();
    // In viewport coordinates, and used for both double clicks, since the cell does not move in
    // between.
    const QPoint name = w.MSFlexGrid1->visualRect(m->index(1, Plan::colName)).center();
    UserInput::doubleClick(w.MSFlexGrid1->viewport(), name);
    ASSERT_TRUE(w.Text1->isVisible());
    UserInput::type(QStringLiteral("Отчёт"));
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, Plan::colName), QStringLiteral("Отчёт"));
    // The click on another cell closes the editor too, but state and start stay empty: only the
    // way out by Escape fills in the defaults.
    UserInput::click(w.MSFlexGrid1->viewport(), w.MSFlexGrid1->visualRect(m->index(1, Plan::colState)).center());
    EXPECT_FALSE(w.Text1->isVisible());
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, Plan::colState), QString());
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, Plan::colStart), QString());

    UserInput::doubleClick(w.MSFlexGrid1->viewport(), name);
    ASSERT_TRUE(w.Text1->isVisible());
    UserInput::key(Qt::Key_Escape);
    EXPECT_FALSE(w.Text1->isVisible());
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(1, Plan::colState), QStringLiteral("ожидание запуска"));
    // The start is the moment of the test, so only its presence and its match with the field of
    // the frame can be checked.
    EXPECT_FALSE(w.MSFlexGrid1->TextMatrix(1, Plan::colStart).isEmpty());
    EXPECT_EQ(w.txtDataStart->text(), w.MSFlexGrid1->TextMatrix(1, Plan::colStart));
    for (int col : {Plan::colPriority, Plan::colLaunchType}) {
        // A tag that was never set reads as 0 as well, so the pictures in the two cells are what
        // shows that the defaults were applied.
        EXPECT_EQ(w.controller().plan().tag(col, 1).toInt(), 0) << col;
        EXPECT_EQ(m->data(m->index(1, col), Qt::DecorationRole).typeId(), QMetaType::QPixmap) << col;
    }
}
