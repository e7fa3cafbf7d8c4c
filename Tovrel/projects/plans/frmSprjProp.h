#pragma once
// frmSprjProp: the plan properties dialog: the title (editable), the project folder's name,
// the file name and the format version; OK gives the plan window the new title. The plan
// window asks the box layer for it by name.

#include "Platform/Forms/Form.h"
#include "Platform/Forms/PlainControls.h"

class frmSprjProp : public Forms::Form {
    Q_OBJECT
public:
    explicit frmSprjProp(QWidget *owner = nullptr);

    Forms::TextBox *txtTitle, *txtPrj, *txtFileName, *txtVer;
    Forms::CommandButton *cmdOK, *cmdCancel, *cmdHelp;
    bool OK = false;

    // The named dialog "frmSprjProp" over the active window: "Title", "Prj" (the project
    // folder's name), "FileName", "Ver" in; "OK" and the edited "Title" out.
    static void registerWindow();
};
