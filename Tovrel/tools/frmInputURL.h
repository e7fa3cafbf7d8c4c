#pragma once
// "Ввод Адреса": the shell's dialog for an address and, where the caller needs it, a name and a
// folder to save under. Two tabs, the address ("  Адрес": the address, a page file, a page of
// the Favorites or an FTP address built in the FTP window) and the save tab ("  Сохранить
// как": the name and the view window's, the right panel's or another folder), and a toolbar
// for the internet options while the save tab is hidden. Shown through the box layer as the
// named dialog "frmInputURL"; it writes no file, its callers read the answer.
//
// The dialog keeps, for the run of the program, the last confirmed address (without an FTP
// password: that is used for the one answer only), the other folder chosen last and the states
// of the buttons "ClosePopup" and "NoQ".

#include "Platform/Forms/Form.h"

#include <QStringList>
#include <QVariantMap>

namespace Forms {
class CheckBox;
class CommandButton;
class Frame;
class ImageCombo;
class ImageList;
class Label;
class OptionButton;
class PictureBox;
class SSTab;
class TextBox;
class Toolbar;
} // namespace Forms

class frmInputURL : public Forms::Form {
    Q_OBJECT
public:
    static const QString kName;
    explicit frmInputURL(QWidget *owner = nullptr);

    // "mode": "address", "download" or "savePage".
    // "URL": the address shown (absent: the last confirmed one); "caption", "label".
    // Download and page: "optSave" (0, 1, 2), "rightEnabled", "viewFolder", "rightFolder",
    // "viewAltFolders", "rightAltFolders"; a page also "LocalName", "ArcWebSave", "address".
    void build(const QVariantMap &args);
    // "URL" ("" after Cancel), "OKFlag", "CancelFlag", "ftpFlag", "RemotePath", "LocalName",
    // "LocalPath", "LocalTemplate", "LocalFlags", "optSave" (GetActiveOptSave), "folderNumber",
    // "NoURL" (the box "Не создавать ярлык" ticked), "cPopW", "NoQ".
    QVariantMap answer() const;
    static QVariantMap ask(const QVariantMap &args);
    static void registerDialog();
    // An address for the next showing only (a link the browser hands to the download); taken,
    // it is gone, and without one the last confirmed address is offered.
    static void offerAddress(const QString &address);
    static QString takeOfferedAddress();

    // 1: "в Правой панели", 2: "в другой папке:", 0 otherwise.
    int GetActiveOptSave() const;

    QString URL;
    bool ftpFlag = false;
    QString RemotePath, LocalPath, LocalTemplate, LocalName;
    int LocalFlags = 0;
    bool OKFlag = false;
    bool CancelFlag = false;
    bool ArcWebSave = false;

    Forms::SSTab *SSTab1;
    Forms::Label *Label2;
    Forms::TextBox *Text2;
    Forms::CommandButton *Command1[3];
    Forms::CheckBox *chkNoURL;
    Forms::TextBox *txtLocalName;
    Forms::PictureBox *picUrl;  // the Internet link beside the name
    Forms::Frame *Frame1;
    Forms::PictureBox *picSave; // shown with Frame1
    Forms::OptionButton *optSave[3];
    Forms::ImageCombo *ImgCmbPath;
    Forms::CommandButton *cmdBrowseLocalPath;
    Forms::Toolbar *Toolbar1;
    Forms::ImageList *imlIcons;
    Forms::CommandButton *cmdOK;
    Forms::CommandButton *cmdCancel;

    // Handlers, public so that tests run them as the buttons do.
    void optSave_Click(int n);
    void cmdBrowseLocalPath_Click();
    void Command1_Click(int index);
    void chkNoURL_Click();
    void Toolbar1_ButtonClick(const QString &key);
    void OKButton_Click();
    void CancelButton_Click();

private:
    void tabChanged();
    void fillFolders(const QString &folder, const QStringList &alternatives);
    void setToolbarImages();
    // The themed drawing of the buttons, the tabs, the frame and the toolbar.
    void makeThemed();

    bool m_addressTab = true, m_saveTab = false;
    bool m_browsing = false;
    bool m_activated = false;
    QString m_viewFolder, m_rightFolder;
    QStringList m_viewAlt, m_rightAlt;
};
