#pragma once
// The mail settings dialog "Настройка": the general tab (format of new letters, the reply
// format, the antivirus program and its switches, letters per page of the server list) and the
// accounts tab (the accounts of Email.mdb with the fields of the one on view). The state and
// the writes are MailAccounts'; the window shows them and forwards its events.

#include "Perivo/windows/AccountsLogic.h"
#include "Platform/Forms/MultiLineText.h"
#include "Platform/Forms/Form.h"

class QTabWidget;

namespace Forms {
class CheckBox;
class Frame;
class Label;
class CommandButton;
class ListView;
class OptionButton;
class TextBox;
class Toolbar;
class ImageList;
}

namespace Email {

class frmMailOptions : public Forms::Form {
    Q_OBJECT
public:
    frmMailOptions(const QString &databasePath, int tab, QWidget *owner = nullptr);

    // Opens the dialog modally on the tab (0 general, 1 accounts) and returns once it closed.
    static void ChangeOptions(const QString &databasePath, int tab, QWidget *owner = nullptr);
    // The same on the mail database of the program folder appPath (the settings window's
    // "Настроить Почтовый клиент", through its hooks).
    static void ChangeOptionsOf(const QString &appPath, int tab);
    // The named dialog "frmMailOptions" (in: TabIndex, DatabaseName; out: OK) the mail
    // library's windows open.
    static void registerWindow();

    void Form_Activate();
    void ListView1_ItemClick(int index);
    void Toolbar1_ButtonClick(const QString &key);
    // OK: false when a warning keeps the dialog open.
    bool cmdOK_Click();

    MailAccounts &accounts() { return m_accounts; }

    QTabWidget *SSTab1 = nullptr;
    Forms::ListView *ListView1 = nullptr;
    Forms::Toolbar *Toolbar1 = nullptr;
    Forms::MultiLineText *txtFirm = nullptr;  // several lines
    Forms::TextBox *txtboxName = nullptr, *txtPersonal = nullptr, *txtEmail = nullptr,
                   *txtPassword = nullptr, *txtPOP = nullptr, *txtPortPOP = nullptr, *txtSMTP = nullptr,
                   *txtPortSMTP = nullptr, *txtAVPpath = nullptr, *txtAVPkey = nullptr, *txtMessagePerList = nullptr;
    Forms::CheckBox *Check1 = nullptr, *chkReplFormat = nullptr, *chkCP = nullptr, *chkVirus = nullptr,
                    *chkTimeForReading = nullptr;
    Forms::OptionButton *optText = nullptr, *optHtml = nullptr;
    Forms::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdBrowse = nullptr;
    Forms::Frame *fraAVP = nullptr;    // "Антивирусная проверка"
    Forms::Label *picAVP = nullptr;    // the antivirus program's icon, 32 pixels; empty without a program
    Forms::Label *picInfo = nullptr;   // the information icon before the note on bold fields
    // The antivirus program's icon for the path in txtAVPpath (every change of the path).
    void ShowAntivirusIcon();

private:
    // The window's parts, built in this order by the constructor.
    void buildGeneralTab(QWidget *general);
    void buildAccountsTab(QWidget *accountsPage);
    void buildButtons();
    void wireControls();
    void showAccount();
    void keepFields();
    void closing();
    // The new account on view has nothing typed into its name and address; what it lacks to be
    // stored ("" when whole, or when the account on view is no new one).
    bool newAccountBlank() const;
    QString newAccountWarning() const;
    MailAccounts m_accounts;
    Forms::ImageList *m_images = nullptr;
    bool Ready = false;
    bool m_closedByOK = false;
};

} // namespace Email
