#include "PlanTestSupport.h"

#include "Tovrel/projects/plans/frmDate.h"
#include "Tovrel/projects/plans/frmSprj.h"
#include "Tovrel/projects/plans/frmSprjProp.h"
#include "Tovrel/projects/plans/frmTask.h"

#include "Platform/Process/Process.h"

#include <QApplication>
#include <QMenu>
#include <QTimer>
#include <QTest>

namespace {

// A plan of two tasks written into the fixture's folder.
void writeTwoTasks(StandaloneHost &host)
{
    PlanController c(host);
    c.Form_Load();
    c.Text1_Change(QStringLiteral("Первая"));
    c.mnuSubprjEditNew_Click();
    c.Text1_Change(QStringLiteral("Вторая"));
    c.Form_QueryUnload();
}

} // namespace

class PlanWindows : public PlanFixture {};

TEST_F(PlanWindows, PlanWindowShowsAndEditsThroughItsControls)
{
    writeTwoTasks(host);
    frmSprj w(host);
    w.Show();
    QApplication::processEvents();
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
    EXPECT_EQ(w.controller().grid().Row(), 2);
    EXPECT_EQ(w.txtDataStart->text(), w.MSFlexGrid1->TextMatrix(2, Plan::colStart));
    w.txtDataEnd->clear();
    QTest::keyClicks(w.txtDataEnd, "01.02.2030");
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(2, Plan::colEnd), "01.02.2030");

    // A new task opens the text editor over its cell; typing names the task.
    w.mnuSubprjEditNew->action()->trigger();
    ASSERT_TRUE(w.Text1->isVisible());
    w.Text1->insertPlainText(QStringLiteral("Третья"));
    EXPECT_EQ(w.MSFlexGrid1->TextMatrix(3, Plan::colName), QStringLiteral("Третья"));
    QTest::keyClick(w.Text1, Qt::Key_Escape);
    EXPECT_FALSE(w.Text1->isVisible());

    // The priority picker sets the cell's picture.
    w.MSFlexGrid1->setCurrentIndex(w.MSFlexGrid1->model()->index(1, 1));
    w.controller().MSFlexGrid1_DblClick();
    ASSERT_TRUE(w.ImageCombo1->isVisible());
    w.ImageCombo1->setCurrentIndex(4);
    emit w.ImageCombo1->activated(4);
    EXPECT_EQ(w.controller().plan().tag(Plan::colPriority, 1).toInt(), 4);
    EXPECT_FALSE(w.ImageCombo1->isVisible());
    EXPECT_EQ(w.MSFlexGrid1->model()->data(w.MSFlexGrid1->model()->index(1, 1), Qt::DecorationRole).typeId(),
              QMetaType::QPixmap);

    // F11 maximises and restores.
    QTest::keyClick(w.MSFlexGrid1, Qt::Key_F11);
    EXPECT_EQ(w.WindowState(), Forms::vbMaximized);
    QTest::keyClick(w.MSFlexGrid1, Qt::Key_F11, Qt::ShiftModifier);
    EXPECT_EQ(w.WindowState(), Forms::vbMaximized);

    w.mnuSprjExit->action()->trigger();
    PlanModel reread;
    PlanFile::read(folder() + "\\SubPrj.dat", reread);
    EXPECT_EQ(reread.grid().Rows(), 4);
    EXPECT_EQ(reread.grid().TextMatrix(3, Plan::colName), QStringLiteral("Третья"));
    EXPECT_EQ(reread.tag(Plan::colPriority, 1).toInt(), 4);
}

TEST_F(PlanWindows, LaunchShowsTheCardAndItsButtonsStep)
{
    auto owned = std::make_unique<Proc::RecordingRunner>();
    auto previous = Proc::setRunner(std::move(owned));
    writeTwoTasks(host);
    frmSprj w(host);
    w.Show();
    PlanController &c = w.controller();
    for (int r = 1; r <= 2; ++r) {
        c.grid().setTextMatrix(r, Plan::colTarget, "doc");
        c.plan().setTag(Plan::colTarget, r, "doc");
        c.plan().setTag(Plan::colTargetExt, r, "");
        c.plan().setTag(Plan::colKind, r, 2);
    }
    c.grid().setRow(1);
    w.mnuSprjTaskExecute->action()->trigger();
    QApplication::processEvents();
    frmTask *card = frmTask::current();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(card->txtTask->Text(), QStringLiteral("Первая"));
    QTest::mouseClick(card->cmdForward, Qt::LeftButton);
    EXPECT_EQ(card->txtTask->Text(), QStringLiteral("Вторая"));
    card->txtTask->moveCursor(QTextCursor::End);
    QTest::keyClicks(card->txtTask, "!");
    EXPECT_EQ(c.grid().TextMatrix(2, Plan::colName), QStringLiteral("Вторая!"));
    QTest::mouseClick(card->cmdClose, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(TaskCard::instance().Visible());
    Proc::setRunner(std::move(previous));
}

TEST_F(PlanWindows, PropertiesDialogRetitlesThePlan)
{
    frmSprj w(host);
    w.Show();
    QTimer::singleShot(0, [] {
        auto *dlg = qobject_cast<frmSprjProp *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->txtPrj->text(), "B");
        EXPECT_EQ(dlg->txtFileName->text(), "SubPrj.dat");
        EXPECT_EQ(dlg->txtVer->text(), "2");
        dlg->txtTitle->setText(QStringLiteral("Новое имя"));
        QTest::mouseClick(dlg->cmdOK, Qt::LeftButton);
    });
    w.mnuSprjProp->action()->trigger();
    EXPECT_EQ(w.Caption(), QStringLiteral("Новое имя"));
    EXPECT_EQ(w.controller().plan().sTitle, QStringLiteral("Новое имя"));
}

TEST(DateDialog, KeepsTheDayAcrossMonthsAndAnswersTheChoice)
{
    frmDate::modalHook() = [](frmDate &d) {
        EXPECT_EQ(d.Calendar1->Day(), 31);
        d.Calendar1->showMonth(2025, 4);
        EXPECT_EQ(d.Calendar1->Day(), 30);
        EXPECT_EQ(d.myDay, 30);
        d.Calendar1->showMonth(2025, 2);
        EXPECT_EQ(d.myDay, 28);
        d.Calendar1->clickDay(5);
        d.Calendar1->showMonth(2025, 3);
        EXPECT_EQ(d.Calendar1->Day(), 5);
        d.UpDownHour->StepUp();
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    };
    DatePick p;
    p.caption = "x";
    p.day = 31; p.month = 1; p.year = 2025; p.hour = 8; p.minute = 7; p.second = 0;
    ASSERT_TRUE(frmDate::pick(p, nullptr));
    EXPECT_EQ(QDate(p.year, p.month, p.day), QDate(2025, 3, 5));
    EXPECT_EQ(p.hourText, "9");
    EXPECT_EQ(p.minuteText, "7");

    frmDate::modalHook() = [](frmDate &d) { QTest::mouseClick(d.cmdCancel, Qt::LeftButton); };
    EXPECT_FALSE(frmDate::pick(p, nullptr));
    frmDate::modalHook() = nullptr;
}

TEST_F(PlanWindows, LayoutFollowsTheWindowSize)
{
    frmSprj w(host);
    w.Show();
    w.setWidth(120);
    w.Form_Resize();
    EXPECT_GE(w.Width(), 250);
    w.setWidth(12000);
    w.setHeight(8000);
    w.Form_Resize();
    double s = 0;
    for (int c = 0; c <= 3; ++c)
        s += w.MSFlexGrid1->ColWidth(c);
    EXPECT_NEAR(w.MSFlexGrid1->ColWidth(4), w.MSFlexGrid1->Width() - s, 1);
    EXPECT_NEAR(w.MSFlexGrid1->Height(), w.Frame1->Top() - w.MSFlexGrid1->Top(), 20);
    EXPECT_GT(w.Frame1->Top(), 4620);
    EXPECT_NEAR(w.cmdPrjNav->Left(), w.txtPrjName->Left() + w.txtPrjName->Width() + 60, 20);
}

TEST_F(PlanWindows, OpeningThroughTheNavigatorWhileClosedWritesNothingBehind)
{
    const QString first = folder();
    const QString other = WinPath::fromNative(TestEnv::makeDir("Projects/C"));
    host.dir1 = other;
    writeTwoTasks(host);
    host.dir1 = first;
    frmSprj w(host);
    ProjectChoice c;
    c.Action = 1;
    c.Path = other;
    c.sFile = "SubPrj.dat";
    c.sTitle = QStringLiteral("План работы");
    w.OpenPlan(c);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(host.dir1, other);
    EXPECT_EQ(w.MSFlexGrid1->Rows(), 3);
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
    EXPECT_EQ(w.mnuSprjTaskExecute->Caption(), QStringLiteral("Запустить") + QString(39, u' ') + QStringLiteral("Shift+Enter"));
}
