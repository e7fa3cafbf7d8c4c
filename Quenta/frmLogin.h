#pragma once
// frmLogin: the password request of the network logon, "Получение доступа к ресурсу".
// registerLoginDialog() makes it the named dialog "frmLogin" of the box layer (LAN.h).

#include "Platform/Forms/Form.h"

namespace Forms {
class CommandButton;
class Label;
class TextBox;
} // namespace Forms

namespace Quenta {

class frmLogin : public Forms::Form {
    Q_OBJECT
public:
    explicit frmLogin(QWidget *owner = nullptr);
    bool LoginSucceeded = false;
    Forms::Label *lblComments;
    Forms::TextBox *txtUserName;
    Forms::TextBox *txtPassword;
    Forms::CommandButton *cmdOK;
    Forms::CommandButton *cmdCancel;
};

// Registers the window for Boxes::Dialog("frmLogin", {Comments, UserName}).
void registerLoginDialog();

} // namespace Quenta
