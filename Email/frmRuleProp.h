#pragma once
// The sorting-rule editor "Свойства Правила Сортировки": the rules of Email.mdb edited in place
// through RuleEditor (every change written at once, "OK" only closes), with the record navigator
// and, for the list of all rules, the new-rule and delete buttons.

#include "Email/core/RuleEditor.h"
#include "Platform/Forms/Form.h"

#include <array>
#include <functional>

class Perivo;
class QLabel;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace Forms {
class CheckBox;
class ComboBox;
class CommandButton;
class DataBar;
class MultiLineText;
class TextBox;
}

namespace Email {

class frmRuleProp : public Forms::Form {
    Q_OBJECT
public:
    explicit frmRuleProp(Perivo &perivo, QWidget *owner = nullptr);

    // The navigator and the new-rule and delete buttons shown (the list of all rules).
    void showAllRules();

    // Where the pack chooser's count goes ("Всего пачек: n"): the main window's status bar.
    std::function<void(const QString &)> statusText;

    RuleEditor editor;
    Forms::TextBox *txtRuleName = nullptr, *txtSubject = nullptr;
    Forms::MultiLineText *txtRuleComments = nullptr;
    Forms::TextBox *txtSender[2] = {}, *txtName[2] = {}, *txtOrg[2] = {};  // [0]: "Получатель" (1), [1]: "Отправитель" (2)
    Forms::TextBox *txtDate[4] = {};  // From1, To1, From2, To2
    Forms::TextBox *txtPack = nullptr, *txtFolder = nullptr;
    Forms::CheckBox *chkAutoSearch = nullptr;
    std::array<Forms::CheckBox *, RuleEditor::CriterionCount> chk{};
    Forms::ComboBox *cmbAction = nullptr;
    Forms::CommandButton *cmdSelectPack = nullptr, *cmdBrowsePrj = nullptr, *cmdOK = nullptr;
    Forms::CommandButton *cmdNewRule = nullptr, *cmdDelRule = nullptr;
    // The record navigator over the rules, its caption the rule's number.
    Forms::DataBar *DataRules = nullptr;
    QLabel *lblPack = nullptr, *lblFolder = nullptr;
    QTabWidget *SSTab1 = nullptr;

    // Puts what the editor shows into the controls.
    void showRule();

private:
    void build();
    // The window's groups, top to bottom.
    void buildHead(QVBoxLayout *top);
    void buildCriteria(QVBoxLayout *top);
    void buildAction(QVBoxLayout *top);
    void buildNavigator(QVBoxLayout *top);
    Forms::TextBox *ruleText(const char *name, const char *col);
    // In a visual style: the tabs, the buttons, the frames and the check boxes drawn themed.
    void applyLook();
    void selectPack();
    void browseProject();
    QString column(const char *name);
    Perivo &m_perivo;
    bool m_filling = false;
};

} // namespace Email
