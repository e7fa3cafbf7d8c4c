#pragma once
// The state of the sorting-rule editor frmRuleProp: the rules of Email.mdb edited in place (every
// change written at once), the eleven criterion boxes as the bits of Flags, the action list as
// Action and InsArcPrj, the four date boxes written through cRules in GMT, new and deleted rules.
// The window forwards its events here and shows what these members hold.

#include "Perivo/cRules.h"
#include "Platform/Jet/DataControl.h"

#include <array>
#include <QString>

class Perivo;

class RuleEditor : public RuleDatesForm {
public:
    // Criterion boxes in the order of their weights 2, 4, ... 2048.
    enum Criterion { chkSubject, chkSender1, chkSender2, chkName1, chkOrg1, chkName2, chkOrg2,
                     chkDateFrom1, chkDateTo1, chkDateFrom2, chkDateTo2, CriterionCount };
    static constexpr int weight(Criterion c) { return 2 << c; }

    explicit RuleEditor(Perivo &perivo);

    // Loading the window: both sources opened on the mail database, the first rule shown.
    void Load();
    // Shows the navigator's current rule in the members below.
    void ShowRule();
    // The action list's choice (0 pack, 1 folder, 2 archive folder).
    void ActionChosen(int index);
    // A criterion box clicked: its new state written with all others as Flags.
    void CriterionClicked(Criterion c, bool checked);
    void AutoSearchClicked(bool checked);
    // A bound text box edited (RuleName, Comments, Subject, Sender1, ..., Folder).
    void TextEdited(const QString &column, const QString &text);
    // A date box: changed by the user (box 0..3: From1, To1, From2, To2) and left.
    void DateChanged(int box, const QString &text);
    void DateLostFocus(int box);
    // A pack chosen by the pack selector (0: nothing chosen).
    void PackChosen(qint32 packN);
    void NewRule();
    void DelRule();
    // Adds a rule when the navigator has none.
    void AddNewRule();

    Dao::DataControl DataRulesSource;
    Dao::DataControl DataPacks;
    QString navigatorCaption = QStringLiteral("0");
    bool chkAutoSearch = false;
    std::array<bool, CriterionCount> checks{};
    int actionIndex = -1;
    bool packFieldsVisible = true;
    bool folderFieldsVisible = true;
    QString txtPack;  // the name of the rule's pack

private:
    bool hasRule();
    void arrangeAction();
    void refreshTo(int position);  // refresh the navigator and show position (1-based, clamped)
    Perivo &m_perivo;
    cRules m_rules;
};
