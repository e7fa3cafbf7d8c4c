#pragma once
// The long-text window "Msgbox": an editable, scrolling text box and "OK". The mail library
// asks for it by name ("frmMsg": in "Msg", "Title" and, for a text that is only shown,
// "ReadOnly"; out "OK", "Msg").

#include "Platform/Forms/Form.h"

class QPlainTextEdit;

namespace Forms {
class CommandButton;
}

namespace PerivoWindows {

class frmMsg : public Forms::Form {
    Q_OBJECT
public:
    explicit frmMsg(QWidget *owner = nullptr);
    QPlainTextEdit *txtMsg = nullptr;
    Forms::CommandButton *cmdOK = nullptr;
    bool accepted = false;

    // The text box fills the window above the button, which stays 30 twips below it.
    void layoutControls();

    // Registers the named dialog "frmMsg" of the box layer.
    static void registerWindow();
};

} // namespace PerivoWindows
