// Jump references after inserting, deleting and moving steps; deleting structures; captions.

#include "Tovrel/projects/PackageList.h"

#include <gtest/gtest.h>

using namespace Pkg;

namespace {

// Fills the values from number 1 on and leaves the others empty. A step has seven values, so the
// list must not be longer than that.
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

// A kind that is none of the built-in ones, which makes the step an application step.
const QString kApp = QStringLiteral("app.exe");

// The names of the list, for comparing whole lists at once.
QStringList names(const PackageList &l)
{
    QStringList r;
    for (const PackageStep &s : l.steps())
        r << s.name;
    return r;
}

} // namespace

TEST(JumpReferences, DeletingTheStepBetweenOrTheTarget)
{
    // Both cases end in "2" for different reasons. Without step 2 the target B moves up from 3 to
    // 2; without step 3 the target itself is gone and the jump falls back to the step before it.
    for (int removed : {2, 3}) {
        PackageList l;
        l.append(step(kGoto, "G", {"3"}));
        l.append(step(kApp, "A"));
        l.append(step(kApp, "B"));
        l.select(removed);
        ASSERT_TRUE(l.deleteSelected());
        EXPECT_EQ(l.at(1).v(1), "2") << removed;
    }
    PackageList l;
    l.append(step(kApp, "A"));
    l.append(step(kGoto, "G", {"1"}));
    l.select(1);
    l.deleteSelected();
    // The same fallback from target 1 gives 0, which names no step.
    EXPECT_EQ(l.at(1).v(1), "0");
    // The selection stays at its position, where the jump has moved up.
    EXPECT_EQ(l.selected(), 1);
}

TEST(JumpReferences, InsertAndExchangeTable)
{
    PackageList l;
    l.append(step(kGoto, "G1", {"1"}));
    l.append(step(kGoto, "G2", {""}));         // an empty target does not stop the correction
    l.append(step(kMsgbox, "Q", {"2", "3", "x", "", "1"}));
    l.append(step(kSelector, "S", {"4", "3"}));
    l.append(step(kPause, "P", {"3"}));        // a time, never corrected
    l.append(step(kSelect, "C", {"4", "", "", "2"}));  // value 4 is an ordinal
    // insert() only puts the step in and changes no reference. CorrectRef() must follow exactly
    // once, or the targets are off by one.
    l.insert(2, step(kNop, "N", {"2"}));
    // Every reference of 2 or more in the other steps goes up by one: the question's "2" and "3"
    // become "3" and "4", while the "1" of G1 stays.
    l.CorrectRef(2, PackageList::Inserted);
    EXPECT_EQ(l.at(1).v(1), "1");
    EXPECT_EQ(l.at(2).v(1), "2");               // the new step itself is left alone
    EXPECT_EQ(l.at(3).v(1), "");
    EXPECT_EQ(l.at(4).v(1), "3");
    EXPECT_EQ(l.at(4).v(2), "4");
    EXPECT_EQ(l.at(4).v(3), "x");               // not a number: reads as 0, never changed
    EXPECT_EQ(l.at(5).v(1), "5");
    // Value 2 of a selector names the choice or question it belongs to, so it is corrected like a
    // jump target.
    EXPECT_EQ(l.at(5).v(2), "4");
    EXPECT_EQ(l.at(6).v(1), "3");
    EXPECT_EQ(l.at(7).v(1), "5");
    EXPECT_EQ(l.at(7).v(4), "2");

    // References to 4 and 5 change places and the steps themselves stay where they are. The
    // selector's "5" and "4" become "4" and "5"; moving the steps is left to the caller.
    l.CorrectRef(4, PackageList::Exchanged);
    EXPECT_EQ(l.at(5).v(1), "4");
    EXPECT_EQ(l.at(5).v(2), "5");
    EXPECT_EQ(l.at(4).v(2), "5");
}

TEST(JumpReferences, MovingAGotoPastItsTarget)
{
    PackageList l;
    l.append(step(kApp, "A"));
    l.append(step(kGoto, "G", {"3"}));
    l.append(step(kApp, "B"));
    l.select(2);
    ASSERT_TRUE(l.moveDown());
    EXPECT_EQ(names(l), QStringList({"A", "B", "G"}));
    // B has moved from 3 to 2 and the jump still names it, although it now points backwards.
    EXPECT_EQ(l.at(3).v(1), "2");
    EXPECT_EQ(l.selected(), 3);
    // At the end of the list, as at its start below, a move is refused and neither the order nor
    // the selection changes.
    EXPECT_FALSE(l.moveDown());
    l.select(1);
    EXPECT_FALSE(l.moveUp());
    EXPECT_EQ(names(l), QStringList({"A", "B", "G"}));
}

TEST(DeletingStructures, QuestionWithAnEmptyNoBranch)
{
    // 1 Q (Yes/No) -> 2, 4; 2 "Yes:" -> 4; 3 action; 4 "No:" -> 5; 5 End; 6 after
    PackageList l;
    l.append(step(kMsgbox, "Q", {"2", "4", "", "0", "4", "2"}));
    l.append(step(kSelector, "Yes:", {"4", "1"}));
    l.append(step(kApp, "act"));
    // The selector leads straight to the End step behind it, so its branch is empty and it goes
    // together with the question, even with a note in value 7.
    l.append(step(kSelector, "No:", {"5", "1", "", "", "", "", "note"}));
    l.append(step(kEnd, "End q"));
    l.append(step(kGoto, "after", {"3"}));
    l.select(1);
    ASSERT_TRUE(l.deleteSelected());
    EXPECT_EQ(names(l), QStringList({"Yes:", "act", "after"}));
    // The "Yes:" branch holds an action, so its selector stays as a plain step without a target
    // and still marks where the action begins.
    EXPECT_EQ(l.at(1).kind, kNop);
    EXPECT_EQ(l.at(1).v(1), "");
    EXPECT_EQ(l.at(3).v(1), "2");   // still names the action
    EXPECT_EQ(l.selected(), 1);
}

TEST(DeletingStructures, OneButtonQuestionLeavesItsEnd)
{
    PackageList l;
    // There are no targets, so no branches can be followed from this question, and the End step is
    // not taken along.
    l.append(step(kMsgbox, "Q", {"", "", "", "0", "0", "2"}));
    l.append(step(kEnd, "End q"));
    l.select(1);
    l.deleteSelected();
    EXPECT_EQ(names(l), QStringList({"End q"}));
}

TEST(DeletingStructures, ChoiceDialogDissolves)
{
    // 1 C -> 2; 2 S1 -> 3 (empty branch); 3 S2 -> 5; 4 action; 5 End; 6 tail -> 4
    PackageList l;
    l.append(step(kSelect, "C", {"2", "", "", "1"}));
    // S1 names the step right behind it, so its branch is empty and it is deleted. S2 has an
    // action before its target 5 and stays as a plain step.
    l.append(step(kSelector, "S1", {"3", "1"}));
    l.append(step(kSelector, "S2", {"5", "1", "", "", "", "", "keep"}));
    l.append(step(kApp, "act"));
    l.append(step(kEnd, "End s"));
    l.append(step(kGoto, "tail", {"4"}));
    l.select(1);
    l.deleteSelected();
    EXPECT_EQ(names(l), QStringList({"S2", "act", "tail"}));
    EXPECT_EQ(l.at(1).kind, kNop);
    EXPECT_EQ(l.at(1).v(7), "keep");
    // C, S1 and the End step are gone. The action has moved from 4 to 2 and the tail follows it.
    EXPECT_EQ(l.at(3).v(1), "2");
}

TEST(DeletingStructures, SelectorsOfChoiceAndQuestion)
{
    {   // the first selector of a choice: the choice then names the second
        PackageList l;
        l.append(step(kSelect, "C", {"2"}));
        l.append(step(kSelector, "S1", {"4", "1"}));
        l.append(step(kApp, "a"));
        l.append(step(kSelector, "S2", {"6", "1"}));
        l.append(step(kApp, "b"));
        l.append(step(kEnd, "End s"));
        l.select(2);
        l.deleteSelected();
        // S1 named S2 at 4 as the next selector. The choice takes over that link, and as one step
        // is gone the number is 3. The action of the deleted branch stays in the list.
        EXPECT_EQ(l.at(1).v(1), "3");
        EXPECT_EQ(l.at(3).name, "S2");
    }
    {   // the second of three selectors of a question
        PackageList l;
        l.append(step(kMsgbox, "Q", {"2", "3", "4", "0", "3"}));
        l.append(step(kSelector, "Yes:", {"3", "1"}));
        l.append(step(kSelector, "No:", {"4", "1"}));
        l.append(step(kSelector, "Cancel:", {"5", "1"}));
        l.append(step(kEnd, "End q"));
        l.select(3);
        l.deleteSelected();
        // The answer No has lost its branch, so its target is emptied and not passed on to
        // "Cancel:".
        EXPECT_EQ(l.at(1).v(2), "");
        EXPECT_EQ(l.at(1).v(3), "3");
        // The chain is closed around the gap: "Yes:" named "No:" at 3 and now names "Cancel:",
        // which has moved from 4 to 3.
        EXPECT_EQ(l.at(2).v(1), "3");
        EXPECT_EQ(l.at(3).name, "Cancel:");
    }
}

TEST(DeletingStructures, LoopingChainsEnd)
{
    // S1 and S2 name each other, so a walk along the chain comes to no End step. The test is that
    // deleting returns at all; how many selectors go with the choice is left open.
    PackageList l;
    l.append(step(kSelect, "C", {"2"}));
    l.append(step(kSelector, "S1", {"3", "1"}));
    l.append(step(kSelector, "S2", {"2", "1"}));
    l.select(1);
    l.deleteSelected();
    EXPECT_LE(l.count(), 2);
    PackageList m;
    m.append(step(kSelect, "C", {"2"}));
    m.append(step(kSelector, "S1", {"2", "1"}));
    // S1 names itself, so the walk from the choice does not reach this selector, and its value 2
    // names step 9 of a list of three. Only the selected step may go.
    m.append(step(kSelector, "S2", {"2", "9"}));
    m.select(3);
    m.deleteSelected();
    EXPECT_EQ(m.count(), 2);
}

TEST(DeletingStructures, SelectionAfterDeleting)
{
    PackageList l;
    l.append(step(kApp, "A"));
    l.append(step(kApp, "B"));
    l.select(2);
    l.deleteSelected();
    // When the last step is deleted the selection moves to the new last one; an emptied list has
    // the selection 0, and then there is nothing to delete.
    EXPECT_EQ(l.selected(), 1);
    l.deleteSelected();
    EXPECT_EQ(l.selected(), 0);
    EXPECT_FALSE(l.deleteSelected());
}

TEST(ColumnCaptions, FollowTheKind)
{
    PackageList l;
    l.append(step(kMsgbox, "Q", {"", "", "", "0", "2"}));
    l.append(step(kMsgbox, "Q", {"", "", "", "0", "6"}));
    // Value 2 names the choice in step 4, while the selector in step 5 names the question in step
    // 1. addSelectorEnabled() goes by this difference.
    l.append(step(kSelector, "S", {"", "4"}));
    l.append(step(kSelect, "C"));
    l.append(step(kSelector, "S", {"", "1"}));
    l.append(step(kMsgbox, "Q", {"", "", "", "0", "x"}));
    const QStringList app = PackageList::applicationCaptions();
    // The captions count from 0 and the values from 1, so q[0] heads value 1 and q[4] heads value
    // 5.
    const QStringList q = l.captionsFor(1, app);
    EXPECT_EQ(q[0], "Abort: Перейти к п.№");
    EXPECT_EQ(q[1], "Retry: Перейти к п.№");
    EXPECT_EQ(q[2], "Ignore:Перейти к п.№");
    EXPECT_EQ(q[4], "Видны кнопки");
    // 6 is no set of buttons with captions of its own, so the captions passed in are handed back
    // as they were.
    const QStringList kept = l.captionsFor(2, q);
    EXPECT_EQ(kept[0], q[0]);
    // The "x" in value 5 is read as 0, the single OK button, and the columns of the other answers
    // are blank.
    EXPECT_EQ(l.captionsFor(6, app)[0], "OK: Перейти к п.№");
    EXPECT_EQ(l.captionsFor(6, app)[1], "");
    EXPECT_EQ(l.captionsFor(3, app)[0], "Следующий селектор");
    EXPECT_EQ(l.captionsFor(3, app)[2], "");
    // Position 0 means no step is selected, and the captions go back to those of an application.
    EXPECT_EQ(l.captionsFor(0, q), app);
    EXPECT_TRUE(l.addSelectorEnabled(4));
    EXPECT_TRUE(l.addSelectorEnabled(3));
    EXPECT_FALSE(l.addSelectorEnabled(5));   // names a question, not a choice
    EXPECT_FALSE(l.addSelectorEnabled(1));
}

TEST(ColumnCaptions, FindSelectorByOrdinal)
{
    PackageList l;
    l.append(step(kSelect, "C", {"2"}));
    l.append(step(kSelector, "S1", {"4", "1"}));
    l.append(step(kApp, "a"));
    l.append(step(kSelector, "S2", {"5", "1"}));
    l.append(step(kEnd, "End s"));
    // Ordinals count from 1, so 0 finds nothing.
    EXPECT_EQ(l.FindSelectorbyNum(1, 0), 0);
    EXPECT_EQ(l.FindSelectorbyNum(1, 1), 2);
    // The search follows the links, from the choice to 2 and from there to 4, so the action
    // between them is not counted. The link after that leads to the End step, which is no
    // selector, so ordinal 3 gives 0.
    EXPECT_EQ(l.FindSelectorbyNum(1, 2), 4);
    EXPECT_EQ(l.FindSelectorbyNum(1, 3), 0);
}
