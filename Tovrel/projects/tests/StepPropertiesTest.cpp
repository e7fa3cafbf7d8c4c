// The step properties dialog's state: showing each kind, the previews, and Apply with the
// branch upkeep of a question.

#include "Tovrel/projects/StepProperties.h"

#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using namespace Pkg;

namespace {

// Value slots count from 1, so {"6", "4"} sets v(1) and v(2). Slots past the end of a short list
// keep what a new PackageStep holds.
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

// Slot 0 stands for the name here, so one comparison checks names, order and count together.
QStringList column(const PackageList &l, int k)
{
    QStringList r;
    for (const PackageStep &s : l.steps())
        r << (k == 0 ? s.name : s.v(k));
    return r;
}

class Props : public testing::Test {
protected:
    // The editor comes before the dialog because the dialog takes its address: members are built
    // in this order and destroyed in reverse.
    PackageEditor ed;
    StepProperties dlg{&ed};
    // Positions count from 1. Both fields must be set before Init, which fills the dialog from the
    // step they point at.
    void open(int position, bool isNew = false)
    {
        dlg.CurrentItemNumber = position;
        dlg.IsNew = isNew;
        dlg.Init();
    }
};

} // namespace

TEST_F(Props, WorkedExampleOfTheBranches)
{
    for (int i = 1; i <= 3; ++i)
        ed.list().append(step(kNop, QString::number(i)));
    // In a question v(1) to v(3) are the buttons' target steps, v(4) the default button from 0,
    // v(5) the button set and v(6) the picture.
    ed.list().append(step(kMsgbox, "Q", {"", "", "", "0", "0", "2"}));
    ed.list().append(step(kEnd, "End q"));
    open(4, true);
    EXPECT_FALSE(dlg.rows[0].enabled);
    dlg.setCmbButtonsView(3);   // Yes / No / Cancel
    EXPECT_EQ(dlg.cmbButtonDefaultItems, QStringList({"Yes", "No", "Cancel"}));
    dlg.cmdOK_Click();
    const PackageList &l = ed.list();
    // Three selectors go in behind question 4, so "End q" moves from 5 to 8. Slot 1 of a selector
    // leads to the next one, the last to the end step (5 to 6, 6 to 7, 7 to 8), and slot 2 leads
    // back to 4.
    EXPECT_EQ(column(l, 0), QStringList({"1", "2", "3", "Q", "Yes:", "No:", "Cancel:", "End q"}));
    EXPECT_EQ(l.at(4).v(1), "5");
    EXPECT_EQ(l.at(4).v(2), "6");
    EXPECT_EQ(l.at(4).v(3), "7");
    EXPECT_EQ(l.at(4).v(5), "3");
    EXPECT_EQ(l.at(5).v(1), "6");
    EXPECT_EQ(l.at(6).v(1), "7");
    EXPECT_EQ(l.at(7).v(1), "8");
    EXPECT_EQ(l.at(5).v(2), "4");
    EXPECT_EQ(l.at(7).v(2), "4");
    EXPECT_TRUE(dlg.rows[0].enabled);
    EXPECT_EQ(dlg.rows[1].targetName, "No:");

    // Dropping a button deletes no step: "Cancel:" stays at 7 as an empty step without links, so
    // nothing is renumbered, and "No:" now skips it and points at 8.
    dlg.setCmbButtonsView(4);   // Yes / No
    dlg.cmdOK_Click();
    EXPECT_EQ(l.at(7).kind, kNop);
    EXPECT_EQ(l.at(7).v(1), "");
    EXPECT_EQ(l.at(7).v(2), "");
    EXPECT_EQ(l.at(6).v(1), "8");
    EXPECT_EQ(l.at(4).v(3), "");

    // The released step 7 is not taken up again. A second "Cancel:" is inserted at 8, which pushes
    // the end step to 9.
    dlg.setCmbButtonsView(3);
    dlg.cmdOK_Click();
    EXPECT_EQ(column(l, 0), QStringList({"1", "2", "3", "Q", "Yes:", "No:", "Cancel:", "Cancel:", "End q"}));
    EXPECT_EQ(l.at(7).kind, kNop);
    EXPECT_EQ(l.at(8).kind, kSelector);
    EXPECT_EQ(l.at(6).v(1), "8");
    EXPECT_EQ(l.at(8).v(1), "9");
    EXPECT_EQ(l.at(4).v(3), "8");
}

TEST_F(Props, FirstTargetEmptySecondGiven)
{
    for (int i = 1; i <= 3; ++i)
        ed.list().append(step(kNop, QString::number(i)));
    // The "Yes" target is empty while "No" names step 5. The new "Yes:" takes place 5, so the old
    // selector moves to 6 and the question's second target has to follow it.
    ed.list().append(step(kMsgbox, "Q", {"", "5", "", "0", "4", "2"}));
    ed.list().append(step(kSelector, "No:", {"6", "4"}));
    ed.list().append(step(kEnd, "End q"));
    open(4);
    dlg.cmdOK_Click();
    const PackageList &l = ed.list();
    EXPECT_EQ(column(l, 0), QStringList({"1", "2", "3", "Q", "Yes:", "No:", "End q"}));
    EXPECT_EQ(l.at(4).v(1), "5");
    EXPECT_EQ(l.at(4).v(2), "6");
    EXPECT_EQ(l.at(5).v(1), "6");
    EXPECT_EQ(l.at(5).v(2), "4");
    EXPECT_EQ(l.at(6).v(1), "7");
}

TEST_F(Props, OneButtonReleasesItsSelectors)
{
    // Button set 0 has a lone OK, so the second selector is released: step 3 becomes empty and
    // step 2 links straight to 4.
    ed.list().append(step(kMsgbox, "Q", {"2", "3", "", "0", "0", "1"}));
    ed.list().append(step(kSelector, "OK:", {"3", "1"}));
    ed.list().append(step(kSelector, "Cancel:", {"4", "1"}));
    ed.list().append(step(kEnd, "End q"));
    open(1);
    dlg.cmdOK_Click();
    EXPECT_EQ(ed.list().count(), 4);
    EXPECT_EQ(ed.list().at(3).kind, kNop);
    EXPECT_EQ(ed.list().at(2).v(1), "4");
    EXPECT_EQ(ed.list().at(1).v(2), "");
}

TEST_F(Props, ATargetBeforeTheQuestionInsertsNothingInFrontOfIt)
{
    ed.list().append(step(kSelector, "moved", {"3", "2"}));
    // The second target is step 1, ahead of the question at 2. Apply reports error 9 and leaves
    // the list unchanged instead of inserting a "Yes:" there.
    ed.list().append(step(kMsgbox, "Q", {"", "1", "", "0", "4", "2"}));
    ed.list().append(step(kEnd, "End q"));
    open(2);
    TestEnv::boxes().answerMsg(Boxes::vbOK, "frmPackItemProp.cmdOK_click");
    dlg.cmdOK_Click();
    EXPECT_EQ(column(ed.list(), 0), QStringList({"moved", "Q", "End q"}));
    EXPECT_EQ(ed.list().at(2).v(1), "");
    EXPECT_TRUE(TestEnv::boxes().shown().back().prompt.startsWith("Ошибка №9 в пп frmPackItemProp.cmdOK_click\r\n"));
}

TEST_F(Props, ApplyByKind)
{
    ed.list().append(step(kNop, "N", {"1", "2", "3", "4", "5", "6", "7"}));
    ed.list().append(step(kGoto, "G", {"1", "2", "3", "4", "5", "6", "7"}));
    ed.list().append(step(kSelect, "C", {"1", "2", "3", "4", "5", "6", "7"}));
    ed.list().append(step(kPause, "P", {"15", "", "", "", "", "", ""}));
    // One row per step, in list order. Slots a kind does not use are cleared by Apply; the pause
    // also gets "0" in slots 5 and 6.
    const std::array<QString, 7> expected[] = {
        {"", "", "", "", "", "", "7"},
        {"1", "2", "3", "", "", "", "7"},
        {"1", "", "", "4", "", "", "7"},
        {"15", "", "", "", "0", "0", ""},
    };
    for (int i = 1; i <= 4; ++i) {
        open(i);
        dlg.cmdOK_Click();
        EXPECT_EQ(ed.list().at(i).values, expected[i - 1]) << i;
    }
}

TEST_F(Props, ShowingKindsAndTargets)
{
    // The default action in v(4) counts selectors, not steps: "2" means the second selector in the
    // chain, S2, which is step 4.
    ed.list().append(step(kSelect, "C", {"2", "", "", "2"}));
    ed.list().append(step(kSelector, "S1", {"4", "1"}));
    ed.list().append(step(kNop, "a"));
    ed.list().append(step(kSelector, "S2", {"5", "1"}));
    ed.list().append(step(kEnd, "End s"));
    ed.list().append(step(kGoto, "G", {"9"}));
    ed.list().append(step(kMsgbox, "Q", {"6", "", "", "2", "3", "1", "msg"}));
    open(1);
    EXPECT_EQ(dlg.rows[0].label, "Первый селектор");
    EXPECT_EQ(dlg.rows[1].label, "Действие по умолч.");
    EXPECT_EQ(dlg.text(StepProperties::Arg), "2");
    EXPECT_EQ(dlg.rows[1].targetName, "S2");
    EXPECT_FALSE(dlg.rows[2].boxVisible);
    EXPECT_FALSE(dlg.windowVisible);
    EXPECT_EQ(dlg.cmbWindowItems.size(), 3);
    // The chain has two selectors, so a third has no target to preview.
    dlg.setText(StepProperties::Arg, "3");
    EXPECT_FALSE(dlg.rows[1].targetVisible);

    open(6);
    EXPECT_FALSE(dlg.rows[0].targetVisible);   // 9 is beyond the list
    EXPECT_TRUE(dlg.cmbWindowItems.isEmpty());
    dlg.setText(StepProperties::App, "3");
    EXPECT_EQ(dlg.rows[0].targetName, "a");

    open(7);
    EXPECT_EQ(dlg.rows[0].label, "Yes: Перейти к п.№");
    EXPECT_EQ(dlg.rows[1].label, "No:  Перейти к п.№");
    EXPECT_EQ(dlg.rows[2].label, "Cancel:Перейти к п.№");
    EXPECT_TRUE(dlg.rows[2].bold);
    EXPECT_FALSE(dlg.rows[0].bold);
    EXPECT_EQ(dlg.picture2Key, "Critical");
    EXPECT_EQ(dlg.rows[0].targetName, "G");
    // The stored default is 2, the third button, which a set of two lacks.
    dlg.setCmbButtonsView(4);                  // Yes / No: the default goes to the first button
    EXPECT_EQ(dlg.cmbButtonDefault, 0);
    EXPECT_FALSE(dlg.rows[2].boxVisible);
    dlg.setCmbButtonsView(2);
    dlg.setCmbButtonDefault(2);
    dlg.setCmbButtonsView(3);
    EXPECT_EQ(dlg.cmbButtonDefault, 2);
    dlg.setCmbButtonsView(0);
    EXPECT_FALSE(dlg.rows[0].bold);            // a lone OK is never bold

    // Cancel shows the stored values again; Next on the last step stays
    dlg.setText(StepProperties::Name, "typed");
    dlg.cmdCancel_Click();
    EXPECT_EQ(dlg.text(StepProperties::Name), "Q");
    EXPECT_TRUE(dlg.CancelFlag);
    dlg.cmdNext_Click();
    EXPECT_EQ(dlg.CurrentItemNumber, 7);
    dlg.CurrentItemNumber = 1;
    dlg.cmdPrev_Click();
    EXPECT_EQ(dlg.CurrentItemNumber, 1);
}

TEST_F(Props, ApplicationStepShowsItsFields)
{
    // The window state is stored from 1 and the combo counts from 0, so "3" shows as index 2. The
    // icon file yields no picture, which leaves the up-down's maximum at 0.
    ed.list().append(step("tool.exe", "tool", {"C:\\bin\\tool", "-x", "C:\\bin", "C:\\none.ico", "0", "3", "c"}));
    open(1);
    EXPECT_EQ(dlg.rows[0].label, "Приложение");
    EXPECT_TRUE(dlg.rows[0].wide);
    EXPECT_TRUE(dlg.iconFileVisible);
    EXPECT_TRUE(dlg.browseVisible);
    EXPECT_EQ(dlg.cmbWindow, 2);
    EXPECT_EQ(dlg.upDownMax, 0);
    EXPECT_TRUE(dlg.picture1.isNull());
    // changing only the arguments does not save
    dlg.setText(StepProperties::Arg, "-y");
    dlg.cmdOK_Click();
    EXPECT_EQ(ed.list().at(1).v(2), "-y");
    // An FName that is still empty shows that Apply changed the list without writing a package
    // file.
    EXPECT_TRUE(ed.FName.isEmpty());
}
