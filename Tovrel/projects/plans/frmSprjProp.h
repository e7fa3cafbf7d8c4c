#pragma once
// frmSprjProp: the plan properties dialog: the title (editable), the project folder's name,
// the file name and the format version; OK gives the plan window the new title.

#include "Platform/Forms/Form.h"
#include "Platform/Forms/PlainControls.h"

class PlanController;

class frmSprjProp : public Forms::Form {
    Q_OBJECT
public:
    explicit frmSprjProp(PlanController &plan, QWidget *owner = nullptr);

    Forms::TextBox *txtTitle, *txtPrj, *txtFileName, *txtVer;
    Forms::CommandButton *cmdOK, *cmdCancel, *cmdHelp;

    void Form_Load();

private:
    PlanController &m_plan;
};
