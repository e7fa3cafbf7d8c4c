#pragma once
// The pack properties window "Свойства пачки": a pack's name and comment, the projects that
// hold it, and its sorting rules, which are written while the window is open (a rule is made by
// "Новое правило", by the first click on a criterion box when the opener allows it, or by typing
// into a rule box while there is none). Answers the named dialog "frmPackProp" that Perivo's
// pack property members open (in PackNumber, DatabaseName, txtName, txtPackComments, LvwPrj,
// ClicksMakeRules, Defaults; out Request, txtName, txtPackComments, LvwPrj).

#include "Perivo/Perivo.h"
#include "Perivo/cRules.h"
#include "Perivo/windows/frmPackProjects.h"
#include "Platform/Forms/Form.h"
#include "Platform/Jet/DataControl.h"

#include <QFont>
#include <QMap>
#include <QVariantMap>

namespace Forms {
class CheckBox;
class DataBar;
class CommandButton;
class Frame;
class ImageList;
class Label;
class ListView;
class SSTab;
class TextBox;
class Toolbar;
} // namespace Forms

namespace PerivoWindows {

class frmPackProp : public Forms::Form {
    Q_OBJECT
public:
    explicit frmPackProp(QWidget *owner = nullptr);
    ~frmPackProp() override;

    qint32 PackNumber = 0;
    bool Request = false;
    // While set, criterion clicks and date edits are not stored (a rule is being shown, or
    // there is none).
    bool CancelAction = false;
    bool txtDateFrom1Change = false, txtDateTo1Change = false, txtDateFrom2Change = false, txtDateTo2Change = false;

    Forms::TextBox *txtName = nullptr, *txtPackComments = nullptr;
    Forms::SSTab *SSTab2 = nullptr, *SSTab1 = nullptr;
    Forms::DataBar *navRules = nullptr;
    Forms::CommandButton *cmdNewRule = nullptr, *cmdDelRule = nullptr, *cmdOK = nullptr, *cmdCancel = nullptr;
    Forms::TextBox *txtRuleName = nullptr, *txtRuleComments = nullptr, *txtSubject = nullptr;
    Forms::TextBox *txtSender1 = nullptr, *txtName1 = nullptr, *txtOrg1 = nullptr;
    Forms::TextBox *txtSender2 = nullptr, *txtName2 = nullptr, *txtOrg2 = nullptr;
    Forms::TextBox *txtDateFrom1 = nullptr, *txtDateTo1 = nullptr, *txtDateFrom2 = nullptr, *txtDateTo2 = nullptr;
    Forms::CheckBox *chkAutoSearch = nullptr;
    Forms::ListView *LvwPrj = nullptr;
    Forms::Toolbar *tbPrj = nullptr;
    Dao::DataControl DataRules;
    Dao::DataControl DataPrj;

    // A criterion box by its name ("chkSubject" ... "chkDateTo2").
    Forms::CheckBox *criterion(const QString &name) const { return m_checks.value(name); }

    // Fills the window for an opening (the named dialog's arguments). Database errors raise.
    void open(const QVariantMap &arguments);
    // What the opener stores: Request, txtName, txtPackComments, LvwPrj.
    QVariantMap answer() const;

    // The rule on DataRules shown in the boxes.
    void showRule();
    void cmdNewRule_Click();
    void cmdDelRule_Click();
    void cmdOK_Click();
    void tbPrj_ButtonClick(const QString &key);

    // Registers the named dialog "frmPackProp".
    static void registerWindow();

private:
    // The window's parts, built in this order by the constructor.
    QFont buildHead();
    void buildTabs();
    void buildRulesPage(QWidget *rulesPage, const QFont &bold);
    void buildProjectsPage(QWidget *projectsPage);
    void buildButtons();
    void wireControls();
    void applyLook();
    bool hasRule();
    void newRule();
    void criterionClicked(const QString &name);
    void autoSearchClicked();
    void ruleBoxChanged(Forms::TextBox *box);
    void dateChanged(Forms::TextBox *box);
    void dateLeft(Forms::TextBox *box);
    bool &dateFlag(Forms::TextBox *box);
    void applyDefaults(const QVariantMap &defaults);
    void setChecked(Forms::CheckBox *box, bool on);

    Perivo m_perivo;
    cRules m_rules;
    PackProjectList *m_prj = nullptr;
    QMap<QString, Forms::CheckBox *> m_checks;
    QMap<Forms::TextBox *, QString> m_bound;  // box -> Rules field
    bool m_loading = false;
};

} // namespace PerivoWindows
