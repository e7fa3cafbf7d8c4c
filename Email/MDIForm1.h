#pragma once
// The mail client's main window "Почта": the main toolbar, the project filter (label, project
// box, project toolbar), its three child windows (the folder tree top left, the letter list to
// its right, the letter view below them), the status bar with its progress bar, the
// read-marking timer and the socket of the mail dialogues. The close backs the mail database
// up and compacts it.

#include "Email/EmailLogic.h"
#include "Platform/Forms/Form.h"
#include "Platform/Forms/Picture.h"

#include <QPointer>

#include <functional>
#include <map>
#include <memory>

class MailReceiveRun;
class MailSendRun;
class MailSocketEvents;
class Perivo;
class Winsock;

namespace Dao {
class DataControl;
}

namespace Forms {
class Animation;
class Button;
class ButtonMenu;
class CommandButton;
class ImageList;
class Label;
class ListItem;
class ListView;
class PictureBox;
class Node;
class PopupMenu;
class ProgressBar;
class StatusBar;
class TextBox;
class Timer;
class Toolbar;
class TreeView;
}

namespace Email {

class frmAbout;
class frmFolders;
class frmList;
class MDIForm1Split;
class frmText;

// A picture from the icon theme, the first of the names it has; a drawn letter when it has none.
Forms::Picture themePicture(const char *names, const QString &fallback);
// The "AVP" picture of an image list becomes the shell's 16-pixel icon of the antivirus program
// the mail settings name, in the same place of the list; without a program or its icon the
// picture stays.
void useAntivirusIcon(Forms::ImageList &images);

class MDIForm1 : public Forms::Form {
    Q_OBJECT
public:
    explicit MDIForm1(QWidget *owner = nullptr);
    ~MDIForm1() override;

    // State the commands share.
    bool isActivated = false;
    bool EnableTimer = false;
    int prjfiltr = NoPrj_;
    QString CurPrjPath;
    EmailLogic::ReadMarker marker;

    Perivo &perivo() { return *m_perivo; }
    Winsock &socket() { return *m_winsock; }
    MailSendRun &sendRun() { return *m_send; }
    MailReceiveRun &receiveRun() { return *m_receive; }
    // Milliseconds of silence before a wait for a server reply fails.
    void setReplyTimeout(int ms);
    bool themed = false;

    // The start-up's settings of the project toolbar.
    void setProjectButtons();
    // The main-window road: the project box from the view window's last folder.
    void prepareFilter();

    bool IsInsArc() const;
    int HidePackItemsFlag() const;
    void MaximizeForm();
    void Form_Activate();
    // The folder tree's click on node (the list and the view rebuilt for its folder).
    void NodeClick(Forms::Node *node);
    Q_INVOKABLE void refreshList();
    // A folder renamed (Windows paths): a current project in it or below it takes the new path,
    // the project box its new key, and the list is read again.
    void followMovedFolder(const QString &oldPath, const QString &newPath);
    // The same for a project renamed or moved by its keys and trees (the bus signal of the mail
    // library's folder-move listener).
    void followMovedProject(const QString &oldrProject, const QString &newrProject, bool oldArc, bool newArc);
    // Appends the letters of the view's data to the list, last record first.
    void RereadData();
    // The letter list's click.
    void ItemClick(Forms::ListItem *item);
    // Opens the selected letter in the stored-letter viewer (the list's double-click).
    void openLetter();
    // Shows a context menu of the list; empty: shown at the pointer and waited for.
    std::function<void(Forms::PopupMenu &menu)> showMenu;
    // Shows or hides a main toolbar button, or an item of a button's drop-down.
    void showButton(const char *key, bool on);
    void showButtonMenu(const char *button, const char *item, bool on);
    // Ends a sort review under way (its panel shown in the folder tree's place), unaccepted.
    void closeSortReview();
    void tbPrj_ButtonClick(const QString &key);
    void txtPrj_KeyDown(int keyCode);
    void Toolbar1_ButtonClick(const QString &key);
    void Toolbar1_ButtonMenuClick(const QString &buttonKey, const QString &itemKey, int itemIndex);
    // The per-account items of "Send" and "Get" from the Accounts table.
    void fillAccountMenus();
    // The drop-down menu with pictures of a toolbar button, made from its button menus.
    Forms::PopupMenu *dropDownMenu(const QString &buttonKey) const;
    void InitMenu(const QString &buttonKey);
    void Timer1_Tick();
    void setStatus(const QString &text, const QString &picture = {});
    QString statusText() const;

    Forms::Toolbar *Toolbar1 = nullptr;
    Forms::Toolbar *tbPrj = nullptr;
    Forms::Label *Label1 = nullptr;
    Forms::TextBox *txtPrj = nullptr;
    frmFolders *Folders = nullptr;
    frmList *List = nullptr;
    frmText *Text = nullptr;
    Forms::TreeView *TreeView1 = nullptr;  // the folder tree's
    Forms::ListView *ListView1 = nullptr;  // the letter list's
    Forms::StatusBar *StatusBar1 = nullptr;
    Forms::ProgressBar *Progressbar1 = nullptr;
    Forms::Timer *Timer1 = nullptr;
    Forms::ImageList *ImageList1 = nullptr;
    Forms::ImageList *ImageList2 = nullptr;
    Forms::ImageList *ImgLBrowse = nullptr;
    Dao::DataControl *Data1 = nullptr;  // the letter view's: letters of the folder on view

    // The outcome of the last close, for tests.
    int closeOutcome = -1;

private:
    static constexpr int NoPrj_ = 1;
    void buildControls();
    void loadWindow();
    void layout();
    void closeWindow();
    // The close's release of the children, the connections and the database, then the compaction.
    void tearDown();
    void showFilterMode();
    void deleteOrRestore(const QString &key);
    void redistributePack();
    void saveLetter();
    void printLetter();
    void checkViruses();
    void sortLetters();
    // "Save" of a pack: its HTML report through "Сохранение Пачки".
    void savePack(qint32 pack, const QString &name);
    bool reviewSort();
    QString selectedFolderImage() const;
    // The text of the letter on view.
    QString letterText();
    std::unique_ptr<Perivo> m_perivo;
    std::unique_ptr<Winsock> m_winsock;
    std::unique_ptr<Dao::DataControl> m_data1;
    std::unique_ptr<MailSocketEvents> m_events;
    std::unique_ptr<MailSendRun> m_send;
    std::unique_ptr<MailReceiveRun> m_receive;
    bool m_pop3Open = false;
    void wireTransfer();
    // Runs a command of the toolbar; a database error it passes on goes to the error box.
    void guarded(const std::function<void()> &command);
    // A send or receive run: a close while it waits ends its wait and tears down once it returns.
    void transfer(const std::function<void()> &run);
    int m_transfers = 0;
    bool m_tearDownPending = false;
    QPointer<frmAbout> m_about;
    MDIForm1Split *m_split = nullptr;  // the tree's width and the upper row's height the user set
    std::map<QString, Forms::PopupMenu *> m_menus;
};

// The about window: title, version, description; also the splash and the close's progress.
class frmAbout : public Forms::Form {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *owner = nullptr);
    Forms::PictureBox *picIcon = nullptr;  // the program's icon
    Forms::Label *lblTitle = nullptr, *lblVersion = nullptr, *lblDescription = nullptr;
    Forms::CommandButton *cmdOK = nullptr, *cmdSysInfo = nullptr;
    Forms::Animation *Animation1 = nullptr;  // hidden; the close's clip while it compacts
    // Splash or progress: the buttons hidden, the caption the step.
    void showProgress(const QString &caption);
};

} // namespace Email
