// The package windows built headless and driven through their controls.

#include "Tovrel/projects/windows/frmPackItemProp.h"
#include "Tovrel/projects/windows/frmPackage.h"
#include "Tovrel/projects/windows/frmSelect.h"
#include "Tovrel/projects/windows/PackageWindows.h"

#include "Platform/Process/Process.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellStartup.h"

#include "Glimra/MakeGlimra.h"
#include "Mirvane/Mirvane.h"
#include "Quenta/IconExtract.h"
#include "Quenta/cQuenta.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/Twips.h"
#include "tests/support/UserInput.h"
#include "tests/support/TestEnv.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QTreeView>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace Pkg;

namespace {

// The first value goes to v(1), not v(0), so the literals below read in slot order. Missing
// trailing values leave their slots as a new step has them.
PackageStep step(const QString &kind, const QString &name, std::initializer_list<QString> values = {})
{
    PackageStep s;
    s.kind = kind;
    s.name = name;
    int k = 1;
    for (const QString &v : values)
        s.v(k++) = v;
    return s;
}

// Gives the tests a visible window on a package of three steps: a jump to step 3, a Yes/No/Cancel
// question and an empty step. The package takes the whole way through a file, so reading is
// exercised by each test built on this fixture.
class Window : public testing::Test {
protected:
    void SetUp() override
    {
        home = WinPath::fromNative(TestEnv::home());
        std::vector<PackageStep> steps = {step(kGoto, "Переход", {"3"}), step(kMsgbox, "Вопрос", {"", "", "", "0", "3", "2", "m"}),
                                          step(kNop, "Пусто")};
        // The 1 is the saved current step, which is why the window opens with its first row
        // selected.
        TestEnv::writeFile("package.dat", PackageFile::build("Мой пакет", "примечание", 1, steps));
        // The folder is set before the package is read, and PackMenu runs after it so that the
        // menu of packages can list this one.
        form.editor().folderPath = home;
        form.editor().ReadPackage(home + "\\package.dat");
        form.editor().PackMenu();
        form.Show();
        // Clicks, focus and row rectangles need a window that is really on the screen. ASSERT is
        // used because a test body would tell nothing after a failed start.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Rows count from 1 like the steps, so item(i) shows list().at(i). The pointer belongs to the
    // list view; rows are looked up anew after a change instead of being kept.
    Forms::ListItem *item(int i) { return form.ListView1->ListItems().Item(i); }

    QString home;
    frmPackage form;
};

} // namespace

TEST_F(Window, ShowsThePackage)
{
    EXPECT_EQ(form.Caption(), "Мой пакет");
    ASSERT_EQ(form.ListView1->ListItems().Count(), 3);
    EXPECT_EQ(item(1)->Text(), "Переход");
    EXPECT_EQ(item(1)->Icon(), kGoto);
    // A row's text is the step's name, SubItems(1) is v(1) and SubItems(8) holds the step's own
    // number, not a value.
    EXPECT_EQ(item(1)->SubItems(1), "3");
    EXPECT_EQ(item(3)->SubItems(8), "3");
    EXPECT_TRUE(item(1)->Selected());
    EXPECT_EQ(form.txtComments->Text(), "примечание");
    EXPECT_TRUE(form.menu("mnuOpen")->Visible());
    EXPECT_EQ(form.menu("mnuOpenPackage", 1)->Caption(), "Мой пакет ()");
    EXPECT_TRUE(form.menu("mnuOpenPackage", 1)->Checked());
    EXPECT_EQ(form.lblNumber->Caption(), "");
    // "О пакете:" fits on its line, left of the comments
    EXPECT_LE(form.lblAbout->fontMetrics().horizontalAdvance(form.lblAbout->Caption()), form.lblAbout->contentsRect().width());
    EXPECT_LE(form.lblAbout->geometry().right(), form.txtComments->geometry().left());
}

TEST_F(Window, CaptionsFollowTheClickedStep)
{
    // The click goes to the viewport because that is the widget inside the view that receives
    // mouse input, and ItemRect gives its place there.
    QTest::mouseClick(form.ListView1->currentView()->viewport(), Qt::LeftButton, {},
                      form.ListView1->ItemRect(item(2)).center());
    EXPECT_EQ(form.editor().list().selected(), 2);
    // The headers take the meaning the slots have for the selected kind. Header 2 stands over v(1)
    // and header 4 over v(3), so a question shows its "Yes" and "Cancel" targets there, while
    // header 1 keeps the name.
    EXPECT_EQ(form.ListView1->ColumnHeaders().Item(2)->Text(), "Yes: Перейти к п.№");
    EXPECT_EQ(form.ListView1->ColumnHeaders().Item(4)->Text(), "Cancel:Перейти к п.№");
    EXPECT_EQ(form.ListView1->ColumnHeaders().Item(1)->Text(), "Имя");
    EXPECT_FALSE(form.cmdAdd(7)->isEnabled());
}

TEST_F(Window, ArrowKeysMoveTheSelectedStep)
{
    form.ListView1->SetFocus();
    // The key is sent to the inner view currently in use, since the list control has a separate
    // view for the report.
    QTest::keyClick(form.ListView1->currentView(), Qt::Key_Down);
    EXPECT_EQ(form.editor().list().selected(), 2);
    EXPECT_EQ(form.ListView1->ColumnHeaders().Item(2)->Text(), "Yes: Перейти к п.№");
}

TEST_F(Window, ButtonsAddDeleteAndMove)
{
    // The answer must be scripted before the click: the add button asks for a name and comments,
    // and the step is created with what comes back.
    TestEnv::boxes().answerDialog("InputNameAndComments", {{"result", 1}, {"name", "Ничего"}, {"comments", "c"}});
    form.cmdAdd(5)->click();
    ASSERT_EQ(form.ListView1->ListItems().Count(), 4);
    // The new step goes in behind the selected step 1. "Пусто" moves from 3 to 4 and the jump's
    // target is corrected from "3" to "4" with it.
    EXPECT_EQ(item(2)->Text(), "Ничего");
    EXPECT_EQ(item(2)->Icon(), kNop);
    EXPECT_EQ(item(1)->SubItems(1), "4");
    EXPECT_TRUE(item(2)->Selected());
    // Moving up swaps steps 1 and 2. The jump now sits at 2, but its target is still step 4,
    // because the move did not touch "Пусто".
    form.cmdUp->click();
    EXPECT_EQ(item(1)->Text(), "Ничего");
    EXPECT_EQ(item(2)->SubItems(1), "4");
    // The moved step is still the selected one, so this deletes step 1. The targets and the row
    // numbers close up again: the jump is back at 1 and points at 3.
    form.cmdDel->click();
    EXPECT_EQ(form.ListView1->ListItems().Count(), 3);
    EXPECT_EQ(item(1)->Text(), "Переход");
    EXPECT_EQ(item(1)->SubItems(1), "3");
    EXPECT_EQ(item(1)->SubItems(8), "1");
}

TEST_F(Window, RunButtonAndEditLock)
{
    // The lock exists just while the run lasts and click() returns after it, so the state has to
    // be caught from inside the run. The caption change that names the running step serves as the
    // hook.
    bool lockedDuringRun = false;
    TestEnv::boxes().answerMsg(Boxes::vbNo, "m");
    // Button set 4 is Yes / No, so the scripted vbNo is an answer this question can give. The box
    // is recognised by the question's message, "m".
    form.editor().list().at(2).v(5) = "4";
    QObject::connect(&form.editor(), &PackageEditor::captionChanged, [&] {
        if (form.editor().caption() == "Пакет [Вопрос]")
            lockedDuringRun = !form.FrameAdd->isEnabled() && !form.cmdDel->isEnabled();
    });
    form.editor().list().select(2);
    form.cmdExe->click();
    EXPECT_TRUE(lockedDuringRun);
    // The lock must be lifted once the run is over, and the caption goes back to the plain word
    // without a step's name.
    EXPECT_TRUE(form.FrameAdd->isEnabled());
    EXPECT_EQ(form.Caption(), "Пакет");
}

TEST_F(Window, InPlaceEditing)
{
    // Opening the cell editor takes three things: a selected step, a click position in ClickX and
    // ClickY, and the list's request to edit a label. The test sets the position by hand and calls
    // the handler directly.
    form.editor().selectStep(3);
    const CellGeometry g = form.geometry();
    // One full column past the row's left edge lands at the start of column 2; the extra 30 keeps
    // the point clear of the border.
    form.ClickX = g.rowLeft + g.widths[0] + 30;   // column 2
    form.ClickY = item(3)->Top() + 10;
    int cancel = 0;
    form.ListView1_BeforeLabelEdit(cancel);
    // The handler sets its argument to 1 to refuse the list's own label editing, since the text
    // box laid over the cell does the editing.
    EXPECT_EQ(cancel, 1);
    ASSERT_TRUE(form.txtCorr->isVisible());
    // The box keeps the edited column in its Tag. Column 1 is the name and column c is slot c - 1,
    // so column 2 writes v(1).
    EXPECT_EQ(form.txtCorr->Tag().toInt(), 2);
    QTest::keyClicks(form.txtCorr, "12");
    // Typing reaches the step and the row at once. Enter closes the box on a value that is already
    // stored.
    EXPECT_EQ(form.editor().list().at(3).v(1), "12");
    EXPECT_EQ(item(3)->SubItems(1), "12");
    QTest::keyClick(form.txtCorr, Qt::Key_Return);
    EXPECT_FALSE(form.txtCorr->isVisible());
    EXPECT_EQ(form.editor().list().at(3).v(1), "12");

    // column 8 keeps the editor open on Enter and takes a line break
    double offset = 0;
    // Adding up the first seven widths gives the left edge of column 8, which edits v(7), the slot
    // that holds a message and may have several lines.
    for (int i = 0; i < 7; ++i)
        offset += g.widths[size_t(i)];
    form.ClickX = g.rowLeft + offset + 30;
    form.ListView1_BeforeLabelEdit(cancel);
    ASSERT_EQ(form.txtCorr->Tag().toInt(), 8);
    QTest::keyClicks(form.txtCorr, "a");
    const int lineTop = form.txtCorr->inputMethodQuery(Qt::ImCursorRectangle).toRect().top();
    QTest::keyClick(form.txtCorr, Qt::Key_Return);
    EXPECT_TRUE(form.txtCorr->isVisible());
    // The line break is stored as "\r\n", whatever the text box uses inside.
    EXPECT_EQ(form.editor().list().at(3).v(7), "a\r\n");
    // the typing goes on on a line of its own
    EXPECT_GT(form.txtCorr->inputMethodQuery(Qt::ImCursorRectangle).toRect().top(), lineTop);
    QTest::keyClicks(form.txtCorr, "b");
    EXPECT_EQ(form.editor().list().at(3).v(7), "a\r\nb");
    QTest::keyClick(form.txtCorr, Qt::Key_Escape);
    EXPECT_FALSE(form.txtCorr->isVisible());

    // left of the row (the number column) opens nothing
    form.ClickX = g.rowLeft - 30;
    form.ListView1_BeforeLabelEdit(cancel);
    EXPECT_FALSE(form.txtCorr->isVisible());
}

// Checks the pure arithmetic of the cell editor's place without a window. The column edges follow
// from the widths: column 1 runs from 100 to 1100, column 2 to 1600, column 3 is empty, column 4
// runs to 2000 and columns 5 to 8 end at 2400.
TEST(CellGeometryTest, ColumnsAndBoxes)
{
    CellGeometry g;
    g.rowLeft = 100;
    g.widths = {1000, 500, 0, 400, 100, 100, 100, 100, 300};
    g.listWidth = 1800;
    g.rowHeight = 240;
    g.firstTop = -60;
    g.imageWidthTwips = 240;
    EXPECT_EQ(g.columnAt(50), 0);
    EXPECT_EQ(g.columnAt(100), 1);
    EXPECT_EQ(g.columnAt(1099), 1);
    // A column owns its left edge but not its right one: 1099 is still column 1 and 1100 is
    // already column 2.
    EXPECT_EQ(g.columnAt(1100), 2);
    EXPECT_EQ(g.columnAt(1600), 4);   // a column of width 0 is never chosen
    EXPECT_EQ(g.columnAt(2399), 8);
    // The ninth width belongs to the number column, which cannot be edited, so a point past column
    // 8 gives 0, the same answer as a point left of the row.
    EXPECT_EQ(g.columnAt(2400), 0);
    double left = 0, width = 0, top = 0, height = 0;
    // cellBox returns its results through the last two arguments. The first column gives up 240
    // for the step's picture, and the 15 is a small inset from the column's edge.
    g.cellBox(1, left, width);
    EXPECT_DOUBLE_EQ(left, 100 + 15 + 240);
    EXPECT_DOUBLE_EQ(width, 1000 - 240);
    // Column 4 would end at 2000, but the list is 1800 wide, so 1800 - 1600 = 200 of it is left.
    g.cellBox(4, left, width);        // reaches past the list's right edge
    EXPECT_DOUBLE_EQ(left, 1600 + 15);
    EXPECT_DOUBLE_EQ(width, 200);
    // Column 1 now runs from -300 to 700. Its box starts from the list's edge at 0, and of the
    // visible 700 the picture takes 240, which leaves 460.
    g.rowLeft = -300;                 // scrolled to the right: cut at the left edge
    g.cellBox(1, left, width);
    EXPECT_DOUBLE_EQ(left, 15 + 240);
    EXPECT_DOUBLE_EQ(width, 700 - 240);
    // With the first row at -60 and rows of 240, the point 500 falls in the row of index 2: (500 +
    // 60) / 240 is 2.33. That row starts at 420 and the box 24 below it, at 444.
    g.rowBox(500, top, height);
    EXPECT_DOUBLE_EQ(top, 240 * 2 - 60 + 24);
    EXPECT_DOUBLE_EQ(height, 252);
}

// The step is changed in memory alone, so finding the new name in the file proves that closing
// wrote it. The form stays loaded: its close box hides it and does not unload it.
TEST_F(Window, CloseBoxSavesAndHides)
{
    form.editor().list().at(1).name = "Изменён";
    form.close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.Loaded());
    PackageData d;
    ASSERT_EQ(PackageFile::read(home + "\\package.dat", d), PackageFile::Ok);
    // The records read from a file count from 0, unlike the list in the editor, so records[0] is
    // step 1.
    EXPECT_EQ(d.records[0].step.name, "Изменён");
}

TEST_F(Window, ViewMenusSwitchTheList)
{
    // The view can be chosen from the window menu and from the pop-up menu, and a choice in one
    // has to move the check mark in the other too.
    form.menu("mnuViewReport")->Click();
    EXPECT_EQ(form.ListView1->View(), Forms::ListView::lvwReport);
    EXPECT_TRUE(form.menu("mnuPopReport")->Checked());
    EXPECT_FALSE(form.menu("mnuViewList")->Checked());
    // The shortcut is typed with the focus on the step list, to show that the list does not
    // swallow it.
    form.ListView1->SetFocus();
    QTest::keyClick(form.ListView1->currentView(), Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(form.ListView1->View(), Forms::ListView::lvwList);
}

// "Свойства" asks the box layer for "frmPackItemProp" on this window from the selected step; a
// scripted answer opens no window and leaves the list as it was.
TEST_F(Window, StepPropertiesAreAskedForByNameFromTheSelectedStep)
{
    form.editor().selectStep(2);
    // The empty answer stands for a dialog closed without a result, and scripting it keeps the
    // call from waiting for a window.
    TestEnv::boxes().answerDialog(QStringLiteral("frmPackItemProp"), {});
    form.editor().mnuEditProp_Click();
    const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmPackItemProp"));
    // The request carries the window as a QObject pointer, so it is compared by identity. The step
    // exists already, hence IsNew is false.
    EXPECT_EQ(asked.value(QStringLiteral("window")).value<QObject *>(), &form);
    EXPECT_EQ(asked.value(QStringLiteral("step")).toInt(), 2);
    EXPECT_FALSE(asked.value(QStringLiteral("IsNew")).toBool());
    EXPECT_EQ(form.editor().list().count(), 3);
    EXPECT_EQ(form.editor().list().at(2).name, "Вопрос");
}

TEST_F(Window, StepPropertiesDialogAppliesAQuestion)
{
    // The tests that use RealWindow install a shell first, with its application folder set before
    // that. The shell object has to outlive the dialogs, so it is held until the test ends.
    auto shell = std::make_unique<Form1>();
    shell->setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    ShellStartup::install(*shell);
    // insert() leaves the targets alone, so CorrectRef has to follow: "Пусто" moves from 3 to 4
    // and the jump's "3" becomes "4".
    form.editor().list().insert(3, step(kEnd, "End q"));
    form.editor().list().CorrectRef(3, PackageList::Inserted);
    form.editor().selectStep(2);
    // The function runs while the dialog is open and mnuEditProp_Click is waiting for it. A failed
    // ASSERT in it leaves just this function, not the test.
    const TestEnv::RealWindow real(QStringLiteral("frmPackItemProp"), [](QWidget &top) {
        auto *dlg = qobject_cast<frmPackItemProp *>(&top);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->txtName->Text(), "Вопрос");
        EXPECT_EQ(dlg->lblApp->Caption(), "Yes: Перейти к п.№");
        EXPECT_TRUE(dlg->cmbButtonsView->isVisible());
        // Both combos on the icon file's line, the button set's label above its combo.
        for (QWidget *combo : {static_cast<QWidget *>(dlg->cmbButtonDefault), static_cast<QWidget *>(dlg->cmbButtonsView)})
            EXPECT_NEAR(combo->y(), dlg->txtIconFile->y(), 1);
        EXPECT_LE(dlg->lblButtons->geometry().bottom(), dlg->cmbButtonsView->y());
        // Yes / No has no third button, so the box for the third target disappears at once, before
        // anything is applied.
        dlg->cmbButtonsView->setListIndex(4);      // Yes / No
        EXPECT_FALSE(dlg->txtWork->isVisible());
        // The themed look of its buttons and up-down; the comments in the tool-tip colours.
        ASSERT_TRUE(MakeGlimra::themeActive());
        MakeGlimra &g = MakeGlimra::instance();
        for (QWidget *b : std::initializer_list<QWidget *>{dlg->cmdHelp, dlg->cmdNext, dlg->cmdPrev})
            EXPECT_EQ(g.kindOf(b), QStringLiteral("Button")) << b->objectName().toStdString();
        EXPECT_EQ(g.kindOf(dlg->UpDown1), QStringLiteral("UpDown"));
        dlg->txtComments->setFocus();
        // Selecting the old message first makes the typing replace "m" instead of adding to it.
        dlg->txtComments->selectAll();
        QTest::keyClicks(dlg->txtComments, "Go on?");
        QTest::keyClick(dlg->txtComments, Qt::Key_Return);
        QTest::keyClicks(dlg->txtComments, "Yes or no");
        const QImage shown = dlg->txtComments->grab().toImage();
        // The sample lies 4 pixels in from the lower right corner, where these two short lines of
        // text do not reach, so it is the background's colour.
        EXPECT_EQ(shown.pixelColor(shown.width() - 4, shown.height() - 4).rgb(),
                  QApplication::palette().color(QPalette::ToolTipBase).rgb());
        // OK applies the step and keeps the dialog open. The first target's name therefore shows
        // the new "Yes:" selector, and Next moves on to that selector at step 3.
        dlg->cmdOK->click();
        EXPECT_EQ(dlg->Lbl(1)->Caption(), "Yes:");
        dlg->cmdNext->click();
        EXPECT_EQ(dlg->txtName->Text(), "Yes:");
        EXPECT_EQ(dlg->lblApp->Caption(), "Следующий селектор");
        // Closing the dialog is what lets mnuEditProp_Click return to the test.
        dlg->cmdClose->click();
    });
    form.editor().mnuEditProp_Click();
    EXPECT_EQ(real.shown(), 1);
    const PackageList &l = form.editor().list();
    // The two selectors went in at 3 and 4, so the end step is now 5 and "Пусто" 6. The jump's
    // target followed both insertions, from "3" to "4" and then to "6".
    ASSERT_EQ(l.count(), 6);
    EXPECT_EQ(l.at(2).v(7), "Go on?\r\nYes or no");  // a message of two lines
    EXPECT_EQ(l.at(3).name, "Yes:");
    EXPECT_EQ(l.at(4).name, "No:");
    EXPECT_EQ(l.at(4).v(1), "5");
    EXPECT_EQ(l.at(1).v(1), "6");                  // the Goto still names "Пусто"
    EXPECT_EQ(item(6)->Text(), "Пусто");
}

TEST(ChoiceDialog, BuildsOneOptionPerChoice)
{
    // The positions are noted before build() because the form is designed with room for one
    // option. Three options add two rows of 530 twips, so the buttons and the height move by 1060.
    frmSelect dlg;
    const double okTop = dlg.cmdOK->Top();
    const double height = dlg.Height();
    // Captions and picture names are matched by position. The last option has an empty picture
    // name, and the picture map has no entry for the second one; the options have to be built all
    // the same.
    dlg.build({{"caption", "Выбор"}, {"prompt", "Что?"}, {"options", QStringList({"A", "B", "C"})},
               {"pictures", QStringList({kNop, kGoto, ""})}, {"default", 2}},
              {{kNop, frmPackage::stepPicture(kNop)}});
    EXPECT_EQ(dlg.Caption(), "Выбор");
    EXPECT_EQ(dlg.lblTilte->Caption(), "Что?");
    EXPECT_EQ(dlg.opt(3)->Caption(), "C");
    EXPECT_TRUE(dlg.opt(2)->Value());
    EXPECT_EQ(dlg.optNumber, 2);
    // Placing a control rounds twips to whole pixels, so positions are compared within a pixel or
    // two.
    EXPECT_NEAR(dlg.cmdOK->Top(), okTop + 2 * 530, 2 * Forms::Twips::perPixelY());
    EXPECT_NEAR(dlg.cmdCancel->Top(), dlg.cmdOK->Top(), 1);
    EXPECT_NEAR(dlg.Height(), height + 2 * 530, 2 * Forms::Twips::perPixelY());
    EXPECT_NEAR(dlg.opt(3)->Top() - dlg.opt(2)->Top(), 530, Forms::Twips::perPixelY());
    dlg.Show();
    dlg.opt(1)->click();
    EXPECT_EQ(dlg.optNumber, 1);
    dlg.cmdOK->click();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.answer().value("Cancel").toBool(), false);
    EXPECT_EQ(dlg.answer().value("optNumber").toInt(), 1);
    // The same form is shown a second time after OK has hidden it, now to leave it through Cancel.
    dlg.Show();
    dlg.cmdCancel->click();
    EXPECT_TRUE(dlg.Cancel);
    EXPECT_FALSE(dlg.isVisible());
}

TEST(PackagePropertiesDialog, FillsAndAnswers)
{
    frmPackageProp dlg;
    // The fields are filled by control name. The folder is shown but locked, while the title can
    // be changed.
    dlg.fill({{"txtTitle", "T"}, {"txtFileName", "package.dat"}, {"txtFolder", "C:\\p"}, {"txtVersion", "0.0.0.1"},
              {"txtComments", "c"}});
    EXPECT_TRUE(dlg.txtFolder->Locked());
    dlg.Show();
    dlg.txtTitle->setText("Новое имя");
    dlg.cmdOk->click();
    // OK hides the form without destroying it, so the answer can still be read from its controls
    // afterwards.
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.answer().value("OKFlag").toBool(), true);
    EXPECT_EQ(dlg.answer().value("txtTitle").toString(), "Новое имя");
}

TEST(Openers, RunAnItemEditAnotherAndCloseAll)
{
    // The recording runner notes what would be started and starts nothing. Its ownership passes to
    // setRunner, so a plain pointer is kept to read the requests; it must not be used once the
    // previous runner is put back.
    auto r = std::make_unique<Proc::RecordingRunner>();
    Proc::RecordingRunner *rec = r.get();
    auto previous = Proc::setRunner(std::move(r));
    const QString home = WinPath::fromNative(TestEnv::home());
    PackageStep a = step("a.exe", "A", {"true", "", "", "", "0", "1"});
    PackageStep b = step("b.exe", "B", {"true", "", "", "", "0", "1"});
    // The saved current step is 2 on purpose: two recorded starts show that running an item begins
    // at step 1 and not at the saved step.
    TestEnv::writeFile("package.dat", PackageFile::build("P", {}, 2, {a, b}));

    PackageWindows::runItem(home, "package.dat", nullptr);
    EXPECT_EQ(rec->requests.size(), 2u);
    // A window that has finished may still be in the list until its deferred deletion, so a hidden
    // one is accepted as well.
    EXPECT_TRUE(PackageWindows::openWindows().isEmpty() || !PackageWindows::openWindows().first()->isVisible());
    PackageData d;
    ASSERT_EQ(PackageFile::read(home + "\\package.dat", d), PackageFile::Ok);
    EXPECT_EQ(d.selected, 1);   // saved with step 1 as its current step

    // While the package is open for editing, running the same item opens no second window.
    bool checked = false;
    // editItem does not return while its window is open, so the checks are queued beforehand and
    // run from the event loop inside that call.
    QTimer::singleShot(0, [&] {
        ASSERT_EQ(PackageWindows::openWindows().size(), 1);
        // The name differs in case from the one being edited and must still count as the same
        // package. The unchanged number of requests shows that nothing was run either.
        PackageWindows::runItem(home, "PACKAGE.DAT", nullptr);
        EXPECT_EQ(PackageWindows::openWindows().size(), 1);
        EXPECT_EQ(rec->requests.size(), 2u);
        checked = true;
        // Closing the windows ends the wait in editItem. The flag before it proves that the checks
        // were reached at all.
        PackageWindows::closeAll();
    });
    PackageWindows::editItem(home, "package.dat", nullptr);
    EXPECT_TRUE(checked);
    // Deferred deletions wait for an event loop, and none is running at this point, so they are
    // delivered by hand before the list is expected to be empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(PackageWindows::openWindows().isEmpty());
    // The runner is shared by the whole process, so later tests would record their starts instead
    // of making them.
    Proc::setRunner(std::move(previous));
}

TEST(Openers, NewPackageCancelledWritesNothingAndStillShowsTheEditor)
{
    const QString home = WinPath::fromNative(TestEnv::home());
    // An empty text is the answer of a cancelled input box. No package is created, yet the editor
    // window has to come up.
    TestEnv::boxes().answerInput("", "Введите имя Пакета");
    bool shown = false, closedByItself = false;
    QTimer::singleShot(0, [&] {
        shown = PackageWindows::openWindows().size() == 1 && PackageWindows::openWindows().first()->isVisible();
        // The window without a package ends itself the moment it is activated.
        QPointer<QWidget> w = PackageWindows::openWindows().value(0);
        if (w)
            w->activateWindow();
        closedByItself = QTest::qWaitFor([&] { return !w || !w->isVisible(); }, 2000);
        // If the window does not end by itself within two seconds, it is closed here, so that
        // newPackage returns and the test fails instead of hanging.
        if (!closedByItself)
            PackageWindows::closeAll();
    });
    PackageWindows::newPackage(home, nullptr);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(closedByItself);
    EXPECT_FALSE(QFile::exists(TestEnv::home() + "/package.dat"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(PackageWindows::openWindows().isEmpty());
}

TEST_F(Window, RenameEditsTheNameInPlace)
{
    form.menu("mnuViewReport")->Click();
    form.editor().selectStep(2);
    // mnuEditRename_Click waits until the name has been edited, so the typing is queued before the
    // call. Column 1 in the Tag is the name.
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(form.txtCorr->isVisible());
        EXPECT_EQ(form.txtCorr->Tag().toInt(), 1);
        form.txtCorr->setText("Спросить");
        QTest::keyClick(form.txtCorr, Qt::Key_Return);
    });
    form.mnuEditRename_Click();
    EXPECT_EQ(form.editor().list().at(2).name, "Спросить");
    EXPECT_EQ(item(2)->Text(), "Спросить");
    EXPECT_EQ(form.ListView1->View(), Forms::ListView::lvwReport);
    // The number column is the last one by its index but is displayed first. Code that works with
    // the header has to keep logical and visual positions apart.
    EXPECT_EQ(form.ListView1->reportView()->header()->visualIndex(8), 0);   // "№" shown first
}

TEST_F(Window, NeverSmallerThanItsLoadSize)
{
    const double w = form.Width(), h = form.Height();
    // Asking for 1500 twips less has no effect: once the resize has been handled, the width is
    // back at the size the window was loaded with.
    form.setWidth(w - 1500);
    QCoreApplication::processEvents();
    EXPECT_NEAR(form.Width(), w, 2 * Forms::Twips::perPixelX());
    form.setHeight(h + 1500);
    QCoreApplication::processEvents();
    // The added height goes to the step list, which grows from 3615 by the full 1500. The comments
    // keep their distance of 45 below it.
    EXPECT_NEAR(form.ListView1->Height(), 3615 + 1500, 2 * Forms::Twips::perPixelY());
    EXPECT_NEAR(form.txtComments->Top(), form.ListView1->Height() + 45, 2 * Forms::Twips::perPixelY());
}

TEST_F(Window, CommentsKeepTheirLineBreaks)
{
    // The package keeps "\r\n" while the box holds plain "\n". The text is converted in both
    // directions, so a comparison has to use the form that belongs to its side.
    form.txtComments->setText("first\r\nsecond");
    EXPECT_EQ(form.editor().Comments, "first\r\nsecond");
    form.editor().setComments("x\r\ny");
    EXPECT_EQ(form.txtComments->Text(), "x\ny");  // two lines in the box
}

// Every command of the menus shows its picture, the maximise item's following the window's state;
// the package list's own items are drawn with the others.
TEST_F(Window, MenuItemsShowTheirPictures)
{
    // An index of -1 stands for a menu item that is not part of an array; the eight items that add
    // a step share one name and are told apart by 0 to 7.
    const std::pair<const char *, int> items[] = {
        {"mnuExecute", -1},      {"mnuStop", -1},         {"mnuFolder", -1},       {"mnuProp", -1},
        {"mnuEditNewPoint", 0},  {"mnuEditNewPoint", 1},  {"mnuEditNewPoint", 2},  {"mnuEditNewPoint", 3},
        {"mnuEditNewPoint", 4},  {"mnuEditNewPoint", 5},  {"mnuEditNewPoint", 6},  {"mnuEditNewPoint", 7},
        {"mnuEditRename", -1},   {"mnuEditDel", -1},      {"mnuEditUp", -1},       {"mnuEditDown", -1},
        {"mnuEditProp", -1},     {"mnuEditNew", -1},      {"mnuViewMax", -1},      {"mnuViewList", -1},
        {"mnuViewReport", -1},   {"mnuPopList", -1},      {"mnuPopReport", -1}};
    for (const auto &[name, index] : items)
        EXPECT_FALSE(form.menu(QLatin1String(name), index)->action()->icon().isNull()) << name << index;
    const QImage restoredPicture = form.menu("mnuViewMax")->action()->icon().pixmap(16).toImage();
    // Menu items are found by their captions. Once the window is maximised the item is called
    // "Нормальный размер", so the way back has to use that name.
    EXPECT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Вид"), QStringLiteral("Развернуть")}), QString());
    EXPECT_EQ(form.menu("mnuViewMax")->Caption(), QStringLiteral("Нормальный размер"));
    // The pictures are compared as images, because a new icon object alone would not prove that
    // something different is drawn.
    EXPECT_NE(form.menu("mnuViewMax")->action()->icon().pixmap(16).toImage(), restoredPicture);
    EXPECT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Вид"), QStringLiteral("Нормальный размер")}), QString());
    EXPECT_EQ(form.menu("mnuViewMax")->Caption(), QStringLiteral("Развернуть"));
}

// The comments are a box of several lines in the tool-tip colours; typed line breaks reach the package.
TEST_F(Window, CommentsAreSeveralLinesTyped)
{
    form.txtComments->setFocus();
    form.txtComments->selectAll();
    QTest::keyClicks(form.txtComments, "one");
    QTest::keyClick(form.txtComments, Qt::Key_Return);
    QTest::keyClicks(form.txtComments, "two");
    // The Return key adds a line to the box, and the package receives it as "\r\n".
    EXPECT_EQ(form.editor().Comments, QStringLiteral("one\r\ntwo"));
    const QImage shown = form.txtComments->grab().toImage();
    EXPECT_EQ(shown.pixelColor(shown.width() - 4, shown.height() - 4).rgb(),
              QApplication::palette().color(QPalette::ToolTipBase).rgb());
}

// A themed window takes the pictures the product's icon library has for the question and message
// kinds, for the properties item and for the question's add button; its buttons and up-down are themed
// and its step list is drawn with 32-bit icons until the window closes.
TEST(ThemedWindow, TakesTheLibrarysPicturesAndLook)
{
    ASSERT_TRUE(MakeGlimra::themeActive());
    QList<IconExtract::LibraryIcon> icons;
    // The red part of the colour is ten times the icon's index, so a single pixel tells which icon
    // of the library was taken: red 140 is number 14.
    for (int n = 0; n < 20; ++n) {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(QColor(n * 10, 200, 40));
        icons.append(IconExtract::LibraryIcon{0, IconExtract::writeIco({image})});
    }
    TestEnv::writeFile(QStringLiteral("app/Tovrel.icl"), IconExtract::writeLibrary(icons));
    cQuenta &q = cQuenta::instance();
    const QString previous = q.AppPath();
    // The library has to be in place, and the path set, before the form is built and shown. The
    // object behind the path is shared, so the old path is put back as soon as the pictures are
    // loaded.
    q.setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    frmPackage form;
    form.Show();
    QApplication::processEvents();
    q.setAppPath(previous);
    // A missing key gives an invalid colour, which equals none of the expected ones, so the check
    // fails without touching a null picture.
    auto colourOf = [](Forms::ImageList *list, const QString &key) {
        Forms::ListImage *img = list->Item(key);
        return img ? img->Picture().pixmap().toImage().pixelColor(img->Picture().pixmap().width() / 2, 8) : QColor();
    };
    // The numbers are positions in the library, counted from 0. The same key can have different
    // pictures in the two lists: "Msgbox" is icon 14 in one and 12 in the other.
    const std::tuple<const char *, const char *, int> pictures[] = {
        {"ImageList2", "Info", 7},         {"ImageList2", "Msgbox", 14},     {"ImageList1", "Msgbox", 12},
        {"ImageList1", "Information", 7},  {"ImageList1", "Exclamation", 15}, {"ImageList1", "Critical", 16},
        {"ImageList1", "Question", 17}};
    for (const auto &[list, key, number] : pictures)
        EXPECT_EQ(colourOf(QLatin1String(list) == "ImageList1" ? form.ImageList1 : form.ImageList2, QLatin1String(key)),
                  QColor(number * 10, 200, 40))
            << list << " " << key;
    EXPECT_EQ(form.ImageList1->Count(), 13);
    // The add button for a question carries red 140, the same icon 14 as "Msgbox" in ImageList2.
    EXPECT_EQ(form.cmdAdd(1)->icon().pixmap(16).toImage().pixelColor(8, 8), QColor(140, 200, 40));
    MakeGlimra &g = MakeGlimra::instance();
    EXPECT_EQ(g.kindOf(form.UpDown1), QStringLiteral("UpDown"));
    for (QWidget *b : std::initializer_list<QWidget *>{form.cmdExe, form.cmdUp, form.cmdDown, form.cmdDel, form.cmdAdd(0)})
        EXPECT_EQ(g.kindOf(b), QStringLiteral("Button")) << b->objectName().toStdString();
    // Registration is checked before and after closing, because the list's drawing must be
    // released although the form itself is hidden and not destroyed.
    EXPECT_TRUE(Mirvane().isRegistered(form.ListView1));
    // The close box hides the window and gives the list its own drawing back.
    form.close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(Mirvane().isRegistered(form.ListView1));
}

// A second, slow click on the selected step opens the cell editor on the column under the pointer.
TEST_F(Window, ASecondClickOnTheSelectedStepEditsTheCellUnderThePointer)
{
    ASSERT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Вид"), QStringLiteral("Таблица    Alt+T")}), QString());
    QTreeView *view = form.ListView1->reportView();
    // The model counts rows from 0, so index 1 is step 2. The horizontal place comes from the
    // header by the column's logical index, which holds even though the number column is displayed
    // in front.
    const QRect row = view->visualRect(view->model()->index(1, 0));
    const int x = view->header()->sectionViewportPosition(1) + 20;   // "Приложение"
    const QPoint at(x, row.center().y());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    ASSERT_EQ(form.editor().list().selected(), 2);
    // Waiting longer than the double-click interval keeps the two clicks from being taken as one
    // double click, which would be a different command.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    // The editor does not open at the click itself, so the test waits up to three seconds for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.txtCorr->isVisible(); }, 3000));
    EXPECT_EQ(form.txtCorr->Tag().toInt(), 2);
    QTest::keyClicks(form.txtCorr, "7");
    // Column 2 is v(1), so the typed digit ends up as the question's "Yes" target.
    EXPECT_EQ(form.editor().list().at(2).v(1), "7");
    QTest::keyClick(form.txtCorr, Qt::Key_Escape);
    EXPECT_FALSE(form.txtCorr->isVisible());
}

// The step dialog shows the pictures of the package window's own steps: a jump to a program shows
// the program's icon beside its name, and a built-in kind the picture the window gives that kind.
TEST(StepDialogPictures, AreThePackageWindowsOwn)
{
    auto shell = std::make_unique<Form1>();
    shell->setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    ShellStartup::install(*shell);
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    TestEnv::writeFile("prog.ico", IconExtract::writeIco({red}));
    const QString home = WinPath::fromNative(TestEnv::home());
    TestEnv::writeFile("package.dat",
                       PackageFile::build("P", {}, 1,
                                          {step(kGoto, "Переход", {"3"}), step(kNop, "Пусто"),
                                           step("prog.exe", "Программа",
                                                {home + "\\prog", "", home, home + "\\prog.ico", "0", "1"})}));
    frmPackage form;
    form.editor().folderPath = home;
    form.editor().ReadPackage(home + "\\package.dat");
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The kind is read back from the list and not assumed to be "prog.exe", because it is the key
    // under which the window keeps the program's icon.
    const QString programKey = form.editor().list().at(3).kind;
    ASSERT_TRUE(form.ImageList1->Exists(programKey));
    // The window's own picture of the jump kind: drawn over so that it differs from any built-in one.
    QPixmap jump(32, 32);
    jump.fill(Qt::blue);
    // Blue for the jump and red for the program are colours that cannot be confused, so each
    // sample below shows which picture it came from. The old picture is removed first because its
    // key is used again.
    form.ImageList1->Remove(kGoto);
    form.ImageList1->Add(kGoto, Forms::Picture(jump));
    const TestEnv::RealWindow real(QStringLiteral("frmPackItemProp"), [](QWidget &top) {
        auto *dlg = qobject_cast<frmPackItemProp *>(&top);
        ASSERT_NE(dlg, nullptr);
        // The jump at step 1 leads to step 3, so its first target shows that step's name and the
        // red icon, while the dialog's own picture is the blue one of the jump.
        EXPECT_EQ(dlg->Lbl(1)->Caption(), "Программа");
        ASSERT_TRUE(dlg->Picture3(1)->isVisible());
        const QImage target = dlg->Picture3(1)->grab().toImage();
        EXPECT_EQ(target.pixelColor(target.width() / 2, target.height() / 2), QColor(Qt::red));
        const QImage own = dlg->Picture1->grab().toImage();
        EXPECT_EQ(own.pixelColor(own.width() / 2, own.height() / 2), QColor(Qt::blue));
        dlg->cmdClose->click();
    });
    EXPECT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Пункт"), QStringLiteral("Свойства")}), QString());
    EXPECT_EQ(real.shown(), 1);
}

// The runner's choice dialog stays on top and modeless while the run waits for it, and each
// option shows the picture of its action: a step kind's own, an application's icon.
TEST(ChoiceDialog, TheRunnersChoiceIsModelessOnTopWithThePicturesOfTheActions)
{
    auto shell = std::make_unique<Form1>();
    shell->setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    ShellStartup::install(*shell);
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(Qt::red);
    TestEnv::writeFile("prog.ico", IconExtract::writeIco({red}));
    const QString home = WinPath::fromNative(TestEnv::home());
    TestEnv::writeFile("package.dat",
                       PackageFile::build("P", {}, 1,
                                          {step(kSelect, "Выбор", {"2", "", "", "1", "", "", "Что?"}),
                                           step(kSelector, "Пусто", {"4", "1"}), step(kNop, "ничего"),
                                           step(kSelector, "Программа", {"6", "1"}),
                                           step("prog.exe", "prog", {home + "\\prog", "", home, home + "\\prog.ico", "0", "1"}),
                                           step(kEnd, "End s")}));
    frmPackage form;
    form.editor().folderPath = home;
    form.editor().ReadPackage(home + "\\package.dat");
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Both flags start with the value that fails, so the checks after the run also fail if the
    // dialog was never examined.
    bool modal = true, onTop = false;
    QColor nop, program;
    const TestEnv::RealWindow real(QStringLiteral("frmSelect"), [&](QWidget &top) {
        auto &dlg = static_cast<frmSelect &>(top);
        modal = dlg.isModal() || QApplication::activeModalWidget();
        onTop = dlg.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        const QImage first = dlg.picture(1)->grab().toImage(), second = dlg.picture(2)->grab().toImage();
        nop = first.pixelColor(first.width() / 2, first.height() / 4);
        program = second.pixelColor(second.width() / 2, second.height() / 2);
        // OK takes the default, option 1, whose action is the empty step and not the program.
        UserInput::press(dlg.cmdOK);
    });
    form.editor().list().select(1);
    UserInput::press(form.cmdExe);
    EXPECT_EQ(real.shown(), 1);
    EXPECT_FALSE(modal);
    EXPECT_TRUE(onTop);
    const QImage ownNop = frmPackage::stepPicture(kNop).toImage();
    // The built-in picture is sampled at the same relative point as the one in the dialog, so a
    // difference in size does not matter.
    EXPECT_EQ(nop, ownNop.pixelColor(ownNop.width() / 2, ownNop.height() / 4));
    EXPECT_EQ(program, QColor(Qt::red));
}

namespace {

// A fixed dialog of that outer size: no minimise, maximise or close button, and no resizing.
void expectFixedDialog(QWidget &w, double width, double height)
{
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.frameGeometry().size(), QSize(Forms::Twips::toPixelsX(width), Forms::Twips::toPixelsY(height)));
}

} // namespace

// "О Пакете" opens a fixed dialog with the package's picture and its comments on several lines in
// the tool-tip colours; lines typed there reach the package after OK.
TEST_F(Window, PackagePropertiesAreAFixedDialogWithThePackagePicture)
{
    auto shell = std::make_unique<Form1>();
    shell->setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    ShellStartup::install(*shell);
    const TestEnv::RealWindow real(QStringLiteral("frmPackageProp"), [](QWidget &top) {
        auto *dlg = qobject_cast<frmPackageProp *>(&top);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->Caption(), QStringLiteral("Свойства Пакета"));
        expectFixedDialog(*dlg, 6690, 3180);
        EXPECT_FALSE(dlg->Picture1->Picture().isNull());
        // The picture is compared with the window's own "Package" picture pixel by pixel, since
        // being non-null would not show that it is the right one.
        EXPECT_EQ(dlg->Picture1->Picture().pixmap().toImage(),
                  frmPackage::stepPicture(QStringLiteral("Package")).toImage());
        EXPECT_TRUE(dlg->Picture1->isVisible());
        dlg->txtComments->setFocus();
        dlg->txtComments->selectAll();
        QTest::keyClicks(dlg->txtComments, "one");
        QTest::keyClick(dlg->txtComments, Qt::Key_Return);
        QTest::keyClicks(dlg->txtComments, "two");
        const QImage comments = dlg->txtComments->grab().toImage();
        EXPECT_EQ(comments.pixelColor(comments.width() - 4, comments.height() - 4).rgb(),
                  QApplication::palette().color(QPalette::ToolTipBase).rgb());
        UserInput::press(dlg->cmdOk);
    });
    EXPECT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Пакет"), QStringLiteral("О Пакете")}), QString());
    EXPECT_EQ(real.shown(), 1);
    // The comments reach two places after OK: the package stores "\r\n" and the box on the package
    // window shows the same text with "\n".
    EXPECT_EQ(form.editor().Comments, QStringLiteral("one\r\ntwo"));
    EXPECT_EQ(form.txtComments->Text(), QStringLiteral("one\ntwo"));
}

// "Свойства" of a step opens a fixed dialog too.
TEST_F(Window, StepPropertiesAreAFixedDialog)
{
    auto shell = std::make_unique<Form1>();
    shell->setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    ShellStartup::install(*shell);
    const TestEnv::RealWindow real(QStringLiteral("frmPackItemProp"), [](QWidget &top) {
        expectFixedDialog(top, 6690, 4710);
        // Escape closes the dialog; without it the menu command would go on waiting.
        UserInput::key(Qt::Key_Escape);
    });
    EXPECT_EQ(UserInput::chooseMenu(form.menuBar(), {QStringLiteral("Пункт"), QStringLiteral("Свойства")}), QString());
    EXPECT_EQ(real.shown(), 1);
}

// A selector's prompt closed by its title bar's close box adds the selector with the offered name
// and asks for the next one; "Отмена" ends the row of selectors.
TEST_F(Window, ASelectorPromptClosedByItsCloseBoxAddsTheOfferedSelector)
{
    auto shell = std::make_unique<Form1>();
    shell->setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    ShellStartup::install(*shell);
    // Starting from the last step puts the new steps at the end, so the numbers of the first three
    // stay as they are.
    form.editor().selectStep(3);
    int prompt = 0;
    const TestEnv::RealWindow real(
        QStringLiteral("InputNameAndComments"),
        [&prompt](QWidget &top) {
            auto *dlg = qobject_cast<Forms::Form *>(&top);
            ASSERT_NE(dlg, nullptr);
            switch (++prompt) {
            case 1:  // the choice dialog itself
            case 2:  // "Действие 1"
                UserInput::press(dlg->Controls<Forms::CommandButton>(QStringLiteral("cmdOK")));
                break;
            case 3:  // "Действие 2", closed
                dlg->close();
                break;
            default:
                UserInput::press(dlg->Controls<Forms::CommandButton>(QStringLiteral("cmdCancel")));
            }
        },
        QStringLiteral("frmInputbox2"));
    UserInput::press(form.cmdAdd(6));
    // Four prompts: the choice, two selectors and the one that is cancelled. The cancelled prompt
    // adds no step.
    EXPECT_EQ(real.shown(), 4);
    QStringList names;
    for (int i = 1; i <= form.ListView1->ListItems().Count(); ++i)
        names << item(i)->Text();
    EXPECT_EQ(names, QStringList({"Переход", "Вопрос", "Пусто", "Выбор действия", "Действие 1", "Действие 2", "End s"}));
    // The choice is step 4 and its selectors are 5 and 6. The first links to the second, and the
    // second to the end step at 7.
    EXPECT_EQ(form.editor().list().at(5).v(1), "6");
    EXPECT_EQ(form.editor().list().at(6).v(1), "7");
}

// "Приложение/Документ" adds a step for a program of the system, which has no ".exe", and for a
// document the desktop opens with its default application.
TEST_F(Window, AnApplicationStepIsAddedForAProgramAndForADocument)
{
    auto shell = std::make_unique<Form1>();
    shell->setAppPath(WinPath::fromNative(TestEnv::makeDir(QStringLiteral("app"))));
    ShellStartup::install(*shell);
    const QString program = TestEnv::writeFile(QStringLiteral("bin/report"), "#!/bin/sh\nexit 0\n");
    // Without an extension, the owner's execute permission is what marks this file as a program.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString document = TestEnv::writeFile(QStringLiteral("docs/notes.txt"), "notes\n");
    // These two files make a test entry the default application for plain text, so the result does
    // not depend on what the desktop has installed.
    TestEnv::writeFile(QStringLiteral(".config/mimeapps.list"), "[Default Applications]\ntext/plain=tovrel-notes.desktop\n");
    TestEnv::writeFile(QStringLiteral(".local/share/applications/tovrel-notes.desktop"),
                       "[Desktop Entry]\nType=Application\nName=Notes\nExec=cat %f\n");
    form.editor().selectStep(3);
    const struct {
        QString file, name, program, arguments;
    } cases[] = {
        {program, QStringLiteral("report"), WinPath::fromNative(program), QString()},
        {document, QStringLiteral("notes"), WinPath::fromNative(Proc::resolveProgram(QStringLiteral("cat"))),
         u'"' + WinPath::fromNative(document) + u'"'},
    };
    // Both cases run on the same list, so the expected number of rows grows with each pass.
    int rows = form.ListView1->ListItems().Count();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        Boxes::FileDialogAnswer chosen;
        chosen.cancelled = false;
        chosen.fileName = WinPath::fromNative(c.file);
        TestEnv::boxes().answerFile(chosen, QStringLiteral("Выбор Приложения"));
        UserInput::press(form.cmdAdd(0));
        ASSERT_EQ(form.ListView1->ListItems().Count(), ++rows);
        // The added step becomes the selected one, which is how it is found here without working
        // out its position.
        const PackageStep &added = form.editor().list().at(form.editor().list().selected());
        EXPECT_EQ(added.name, c.name);
        EXPECT_EQ(added.v(1), c.program);
        EXPECT_EQ(added.v(2), c.arguments);
        // The working folder is that of the chosen file, also for a document, where the program
        // itself lies elsewhere.
        EXPECT_EQ(added.v(3), WinPath::fromNative(QFileInfo(c.file).absolutePath()));
    }
    // A box that nobody scripted would be noted here, so an empty list shows that both steps were
    // added without a further question or an error message.
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}
