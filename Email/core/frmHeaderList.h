#pragma once
// The POP3 session window: the letters waiting on the server, one page at a time, with the
// marks "Получить" and "Удалить" per row, paging, "? x", "Выполнить" and "Отмена"/"Пропуск".
// The dialogue itself is Pop3Session; the window shows its state and forwards its events.

#include "Email/core/Pop3Session.h"
#include "Platform/Forms/Form.h"

#include <QMetaType>

#include <functional>
#include <memory>

enum class Code : int;

namespace Forms {
class CommandButton;
class ImageList;
class Label;
class ListItem;
class Menu;
class PictureBox;
class ListView;
class ProgressBar;
class StatusBar;
}

// What the opener lends the named window "frmHeaderList" in its argument "Session": the session
// it set up for the account, and the hooks of the main window the window uses (see frmHeaderList).
class QFrame;

struct Pop3WindowSession {
    Pop3Session *session = nullptr;
    std::function<void()> beforeStoring;
    std::function<void()> showTextTab;
    std::function<void()> clearMainStatusPicture;
    std::function<void()> showFirstFolder;
};
Q_DECLARE_METATYPE(Pop3WindowSession)

class frmHeaderList : public Forms::Form {
public:
    // The box-layer name. Arguments: "Account" (the account's address), "strBoxName" and
    // "Session" (a Pop3WindowSession); the window shows modally over the active window and the
    // call returns once it has closed, the session ended.
    static const QString kName;
    static void registerDialog();

    // A window with a session of its own.
    frmHeaderList(Perivo &perivo, Winsock &Winsock1, QWidget *owner = nullptr);
    // A window over its opener's session, which outlives it.
    explicit frmHeaderList(Pop3Session &session, QWidget *owner = nullptr);
    ~frmHeaderList() override;

    Pop3Session &session() { return m_session; }
    bool isActivated = false;

    // In a visual style: the list, the paging buttons and the status bar drawn themed.
    void Form_Load();
    // The first activation starts the session and lists the first page; every activation
    // clears the status picture.
    void Form_Activate();
    // Toggles a mark of row (1-based): column 4 "Получить", 5 "Удалить".
    void ToggleMark(int row, int column);
    // The sender card of a row (photo, name, organisation, job title, as the address book knows
    // the sender) and the row's unknown-sender mark: red, with a tooltip, its "№" tag -1. With no
    // address book nobody counts as unknown.
    void ListView1_ItemClick(Forms::ListItem *row);
    // The person of the photo shown (0 for none); a double click on the photo opens his card.
    qint32 photoPerson() const { return m_photoPerson; }
    // A left click on the marks' columns toggles the mark under it; the right button opens the
    // code-page menu. x and y in twips within the list.
    void ListView1_MouseUp(int Button, int Shift, double x, double y);
    // The selected row's subject and sender read again from their raw texts in another code page.
    void RecodeSelectedItem(Code code);
    // The list takes the window's room; the buttons stay right-aligned under it, the status
    // strip at the bottom, the progress bar above it.
    void Form_Resize();
    // F11 without Shift, Ctrl or Alt: a normal window becomes maximised, a maximised one normal.
    void Form_KeyDown(int &KeyCode, int Shift);

    // Run by "Выполнить" before each letter it stores: the letter view on its text tab, the main
    // window's filter on unsorted letters and its folder tree's first node clicked.
    std::function<void()> beforeStoring;
    // The letter view on its text tab (for each letter done with while executing).
    std::function<void()> showTextTab;
    // "Выполнить", "? x" and "Отмена"/"Пропуск" clear the picture of the main window's status panel.
    std::function<void()> clearMainStatusPicture;
    // Once the session ended with QUIT: the letter view's data read again, the folder tree
    // focused with its first node selected.
    std::function<void()> showFirstFolder;

    Forms::ListView *ListView1 = nullptr;
    Forms::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr, *cmdDelUnknown = nullptr;
    Forms::CommandButton *cmdFirst = nullptr, *cmdPrev = nullptr, *cmdNext = nullptr, *cmdLast = nullptr;
    Forms::ImageList *ImageList1 = nullptr;  // "Check", "UnCheck", "Error"
    Forms::PictureBox *Picture1 = nullptr;   // the status strip holding StatusBar1
    Forms::StatusBar *StatusBar1 = nullptr;
    Forms::ProgressBar *Progressbar1 = nullptr;
    Forms::PictureBox *Picture2 = nullptr, *ScaledPhoto = nullptr;
    Forms::Label *lblNoPhoto = nullptr, *lblName = nullptr, *lblOrg = nullptr, *lblJobTitle = nullptr;
    QFrame *LineOrg = nullptr;  // above the organisation
    Forms::Menu *mnuPop = nullptr, *mnuPopCP = nullptr;
    Forms::Menu *mnuPopCPWin = nullptr, *mnuPopCPKoi = nullptr, *mnuPopCPIso = nullptr, *mnuPopCPDos = nullptr;
    bool statusError = false;  // panel 1 shows the "Error" picture
    // The "Error" picture in panel 1, or none.
    void setStatusPicture(bool error);

private:
    void showJob(qint32 job);  // the card's job title and organisation
    void attachImages();       // ImageList1 as the list's icons
    frmHeaderList(std::unique_ptr<Pop3Session> own, Pop3Session *session, QWidget *owner);
    // The window's parts, built in this order by the constructor.
    void buildList();
    void buildButtons();
    void arrangeColumns();
    void buildSenderCard();
    void buildStatus();
    void wireSession();
    void wireButtons();
    void buildMenus();
    // The rows as the session holds them, each shown on the card (a failing card says so in
    // the box of context).
    void fillList(const char *context = "frmHeaderList.ReceiveList");
    // The row of a letter of the session's page, appended to the list.
    Forms::ListItem *addRow(const Pop3Item &item);
    // The rows' sizes and marks as the session holds them (a list of another length is filled anew).
    void refreshRows();
    void readMarks();
    void setButtons();
    std::unique_ptr<Pop3Session> m_ownSession;
    Pop3Session &m_session;
    struct AddressBook;
    std::unique_ptr<AddressBook> m_book;  // made on first use
    qint32 m_photoPerson = 0;
};
