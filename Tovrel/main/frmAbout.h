#pragma once
// The about window: title, version, description, the update address and the OK button.

#include "Platform/Forms/Form.h"

namespace Forms {
class Label;
class CommandButton;
}

class frmAbout : public Forms::Form {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *owner = nullptr);
    Forms::Label *lblTitle() const { return m_title; }
    Forms::Label *lblVersion() const { return m_version; }
    Forms::Label *lblDescription() const { return m_description; }
    Forms::CommandButton *cmdOK() const { return m_ok; }

private:
    Forms::Label *m_title;
    Forms::Label *m_version;
    Forms::Label *m_description;
    Forms::CommandButton *m_ok;
};

// "Товрель" and "Версия 1.0.0" as the about and splash windows show them.
QString ProgramTitle();
QString ProgramVersionLine();
