#pragma once
// Network logon: connects a network resource before a window reads it, asking for a password
// while the resource refuses the logged-on user, and cancels the connection afterwards.
// The password request is the named dialog "frmLogin" of the box layer (registerQuentaDialogs
// registers its window, frmLogin.h): arguments "Comments" and "UserName"; answer "LoginSucceeded" and "Password".

#include <QString>

class LAN {
public:
    // The result of the last attempt: 0 connected; 86 when the user cancelled the password
    // request; any other Windows code as it came.
    int Connect(const QString &Path, const QString &Password = {});
    // Cancels the connection (never forced); with Request the user is asked first (-1 after No).
    int Disconnect(const QString &Path, bool Request);

    // The request text of the password dialog.
    static QString requestText(const QString &Path);
};
