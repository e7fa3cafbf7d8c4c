// The sorting-rule editor's state over a real Email.mdb: every change written to Rules at once.

#include "Email/core/RuleEditor.h"
#include "Perivo/tests/MailDbFixture.h"

// Drives a RuleEditor over a test database through its edit, click and delete methods, then
// compares the editor's public fields with the Rules rows read back by rule(). The first test
// starts from a table without rules. The second inserts three and carries the editor's state from
// one step to the next, so its steps depend on their order.
class RuleEditor_ : public MailDb {
protected:
    // Gives the table as one string: fields joined by "|", rows by ";", True as T and a null as ~.
    // The order by N makes section(u';', 0, 0) the rule with the lowest N.
    QString rule(const QStringList &fields) const { return rows(QStringLiteral("SELECT * FROM Rules ORDER BY N"), fields); }
};

TEST_F(RuleEditor_, EmptyTableGetsARuleFromTheFirstEditWithTheTableDefaults)
{
    RuleEditor e(p);
    e.Load();
    EXPECT_EQ(e.navigatorCaption, QStringLiteral("0"));
    EXPECT_EQ(e.actionIndex, -1);
    // With no rule there is no action to choose between the two groups, so both show.
    EXPECT_TRUE(e.packFieldsVisible && e.folderFieldsVisible);
    e.TextEdited(QStringLiteral("RuleName"), QStringLiteral("Счета"));
    EXPECT_EQ(e.navigatorCaption, QStringLiteral("1"));
    EXPECT_TRUE(e.chkAutoSearch);
    EXPECT_EQ(e.actionIndex, 0);
    EXPECT_TRUE(e.checks[RuleEditor::chkSubject] && e.checks[RuleEditor::chkSender1] && e.checks[RuleEditor::chkSender2]);
    EXPECT_FALSE(e.checks[RuleEditor::chkName1]);
    EXPECT_EQ(rule({"RuleName", "Flags", "Action", "Enable"}), QStringLiteral("Счета|15|1|T"));
}

TEST_F(RuleEditor_, FlagsActionsDatesAndDeletion)
{
    exec({R"(INSERT INTO Packs (N, Name) VALUES (3, "Счета"))",
          R"(INSERT INTO Rules (N, RuleName, Action, Folder) VALUES (1, "a", 2, "Проекты\X\Y"))",
          R"(INSERT INTO Rules (N, RuleName) VALUES (2, "b"))",
          R"(INSERT INTO Rules (N, RuleName) VALUES (3, "c"))"});
    RuleEditor e(p);
    e.Load();
    ASSERT_EQ(e.navigatorCaption, QStringLiteral("1"));
    // actionIndex counts from 0 and the stored Action from 1, so Action 2 gives index 1.
    EXPECT_EQ(e.actionIndex, 1);
    EXPECT_TRUE(e.folderFieldsVisible);
    EXPECT_FALSE(e.packFieldsVisible);

    // Bits left over from the default Flags would spoil the sum checked below.
    for (int c = 0; c < RuleEditor::CriterionCount; ++c)
        e.CriterionClicked(RuleEditor::Criterion(c), false);
    e.CriterionClicked(RuleEditor::chkSubject, true);
    e.CriterionClicked(RuleEditor::chkName1, true);
    // 2 for the subject and 16 for chkName1.
    EXPECT_EQ(rule({"Flags"}).section(u';', 0, 0), QStringLiteral("18"));

    // Index 2 has no Action value of its own: it is stored as Action 2 with InsArcPrj set.
    e.ActionChosen(2);
    const QString archived = rule({"Folder", "InsArcPrj", "Action"}).section(u';', 0, 0);
    EXPECT_TRUE(archived.endsWith(QStringLiteral("|T|2"))) << archived.toStdString();
    EXPECT_FALSE(archived.startsWith(QStringLiteral("Проекты\\"))) << "moved into the archive tree";
    e.ActionChosen(1);
    EXPECT_EQ(rule({"Folder", "InsArcPrj"}).section(u';', 0, 0), QStringLiteral("Проекты\\X\\Y|F"));

    e.PackChosen(3);
    e.ActionChosen(0);
    EXPECT_EQ(e.txtPack, QStringLiteral("Счета"));
    EXPECT_EQ(rule({"Action", "Pack_N"}).section(u';', 0, 0), QStringLiteral("1|3"));
    e.ActionChosen(1);
    EXPECT_EQ(rule({"Pack_N"}).section(u';', 0, 0), QStringLiteral("~"));

    e.DateChanged(2, QStringLiteral("15.03.2021 10:00"));
    e.DateLostFocus(2);
    // Text that is no date must leave the field null.
    e.DateChanged(0, QStringLiteral("не дата"));
    e.DateLostFocus(0);
    EXPECT_EQ(rule({"DateFrom1"}).section(u';', 0, 0), QStringLiteral("~"));
    e.ShowRule();
    EXPECT_FALSE(e.txtDateFrom2.isEmpty());
    EXPECT_EQ(rule({"DateFrom2"}).section(u';', 0, 0).isEmpty(), false);
    const QString shown = e.txtDateFrom2;
    e.DateChanged(2, shown);
    e.DateLostFocus(2);
    e.ShowRule();
    EXPECT_EQ(e.txtDateFrom2, shown) << "a stored date shows the same local value again";

    // Deleting the middle rule shows the one after it; deleting the last shows the new last.
    e.DataRulesSource.recordset().setAbsolutePosition(1);
    // The recordset was moved directly, and its positions count from 0, so ShowRule brings the
    // second rule into the editor.
    e.ShowRule();
    e.DelRule();
    EXPECT_EQ(e.navigatorCaption, QStringLiteral("2"));
    EXPECT_EQ(rule({"RuleName"}), QStringLiteral("a;c"));
    e.DelRule();
    EXPECT_EQ(e.navigatorCaption, QStringLiteral("1"));
    e.DelRule();
    EXPECT_EQ(e.navigatorCaption, QStringLiteral("0"));
    EXPECT_EQ(rule({"RuleName"}), QString());
}
