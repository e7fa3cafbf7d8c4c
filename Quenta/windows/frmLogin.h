#pragma once
// frmLogin: the password request of the network logon, "Получение доступа к ресурсу".
// registerLoginDialog() makes it the named dialog "frmLogin" of the box layer (LAN.h).

#include "Platform/Forms/Form.h"

#include <QPixmap>
#include <functional>

namespace Forms {
class CommandButton;
class Label;
class PictureBox;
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
    Forms::PictureBox *Picture1;
};

// Registers the window for Boxes::Dialog("frmLogin", {Comments, UserName}).
void registerLoginDialog();
// The program's own picture for the window (the shell's themed one); a null picture keeps the
// built-in one.
void setLoginPicture(std::function<QPixmap()> picture);

} // namespace Quenta
