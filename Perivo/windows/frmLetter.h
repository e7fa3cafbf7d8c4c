#pragma once
// The letter composer "Редактирование письма": sender account, recipients, subject, the body
// in a rich-text editor (HTML or plain), attachments, the projects and packs of the letter.
// Stores the letter in "Outbox" or "Rough copies" of Email.mdb and sends it over SMTP from the
// chosen account. Answers the named dialogs "NewLetter2" (a new letter on the shared composer:
// txtTO, txtSubject, Body, dType, lastFrom, Project, PackNumber, InsArcPrj, isModal) and
// "EditLetter2" (a stored letter: Message_key, rProject, InsArcPrj). Closing a letter changed
// since it was last stored asks whether to store it; a new letter asked for while one is being
// written opens its own window.

#include "Perivo/Perivo.h"
#include "Perivo/windows/cSenderPhoto.h"  // Recipients and photos
#include "Platform/Forms/PopupMenu.h"           // Recipients and photos
#include "Perivo/windows/LetterEditor.h"  // HTML editing of the body
#include "Platform/Forms/Form.h"
#include "Platform/Socket/Winsock.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTextEdit>
#include <QVariantMap>

namespace Forms {
class ComboBox;
class CommandButton;
class Frame;
class ImageList;
class Label;
class ListView;
class PopupMenu;
class ProgressBar;
class SSTab;
class StatusBar;
class TextBox;
class Toolbar;
} // namespace Forms

namespace PerivoWindows {

class LetterProjects;

class frmLetter : public Forms::Form {
    Q_OBJECT
public:
    explicit frmLetter(QWidget *owner = nullptr);
    ~frmLetter() override;

    enum Command { cmdSend, cmdSendLater, cmdSave };

    // The opener's values.
    QString lastFrom, lastTo, lastSubject;
    QString Message_key;  // the key of the letter's Letters row; empty until it is stored
    QString MailFolder;
    qint32 dType = 0;     // 0 plain, 1 HTML
    qint32 PackNumber = 0;
    qint32 ReplyTo = 0;  // the key of the letter a reply answers, 0 for another letter
    bool InsArcPrj = false;
    QString rProject;     // the project a new letter is filed under
    bool Activated = false;

    Forms::Frame *Frame1 = nullptr;
    Forms::Toolbar *Toolbar1 = nullptr;
    Forms::ImageList *ImageList1 = nullptr;
    Forms::Toolbar *tbEdit1 = nullptr;
    Forms::Toolbar *tbEdit2 = nullptr;
    Forms::ComboBox *cmbFont = nullptr;
    Forms::ComboBox *cmbFontSize = nullptr;
    Forms::Label *Label1 = nullptr;
    Forms::TextBox *txtSender = nullptr;
    Forms::ComboBox *cmbFrom = nullptr;
    Forms::CommandButton *cmdTo = nullptr;
    Forms::CommandButton *cmdToButtonMenu = nullptr;
    Forms::TextBox *txtTO = nullptr;
    Forms::Label *Label3 = nullptr;
    Forms::TextBox *txtSubject = nullptr;
    Forms::SSTab *SSTab1 = nullptr;
    LetterEditor *DHTMLEdit1 = nullptr;
    Forms::ListView *LvwAttach = nullptr;
    Forms::CommandButton *cmdAttach = nullptr;
    Forms::CommandButton *cmdDelAttach = nullptr;
    Forms::ListView *LvwPrj = nullptr;
    Forms::ListView *LvwPacks = nullptr;
    Forms::ListView *lvwPhoto = nullptr;
    Forms::StatusBar *StatusBar1 = nullptr;
    Forms::ProgressBar *Progressbar1 = nullptr;
    Winsock Winsock1;

    // Sets the public values and the fields for an opening (the named dialogs' arguments).
    void open(const QVariantMap &arguments);
    // Fills the window from the stored letter Message_key: header, body, attachments, links.
    bool loadStoredLetter();
    // The first activation: fonts, sender accounts, the sender preselected by lastFrom, the
    // edit buttons by dType, the pack checked.
    void Form_Activate();
    // The screen fonts the font box offers: those a letter can name, sorted, each once.
    static QStringList letterFonts();
    void cmbFrom_Click();
    void Form_Resize();
    void Toolbar1_ButtonClick(const QString &key);

    // Whether anything was changed since the letter was opened or last stored.
    bool isChanged() const;
    void setChanged(bool on) { m_changed = on; }

    // Attaches a file (avp: the attachment's check state).
    void addAttachment(const QString &path, int avp = 0);
    void cmdDelAttach_Click();
    // Puts a picture into the body at the cursor; only pictures put in this way (or parts of
    // the stored letter) go out with the letter.
    void insertPicture(const QString &path);
    // The local files the body's pictures go out from, in document order.
    QStringList bodyPictures() const;

    // Stores the letter (Send and SendLater into "Outbox", Save into "Rough copies"); returns
    // its key, 0 when storing failed (the user was told).
    qint32 storeLetter(Command command);
    // Sends the stored letter; True when the server took it. The window stays open: after a
    // send it says so, and Message_key is empty, so the next command stores a new letter.
    bool sendLetter();
    // The project and pack lists filled again from the stored rows of the letter.
    void relistLetter(qint32 key);
    // The message record a send hands to the SMTP client: the structure, the body (an HTML
    // body as multipart/alternative with its plain text), inline pictures and attachments.
    mailHeader outgoingRecord();
    // The letter's estimated size in bytes.
    qint64 letterSize() const;
    // Parts of the stored letter that could not be found when it was last stored (kept).
    QStringList missingParts() const { return m_missing; }

    // Recipients and photos
    Forms::PictureBox *ScaledPhoto = nullptr;  // hidden: each recipient's photo is scaled on it
    Forms::ImageList *ImlPhoto = nullptr, *ImlPhotoSmall = nullptr;
    Forms::PopupMenu *mnCmdTo = nullptr, *mnLvwPhoto = nullptr;
    bool ShowSender = true;  // the viewer's sender-panel setting, written back as read
    std::unique_ptr<cSenderPhoto> Recipients;  // fills lvwPhoto over the controls above
    void buildRecipients();
    void InitCmdToMenu();
    void InitLvwPhotoMenu();
    // "Кому": the address book's picker; its recipients are appended to txtTO.
    void cmdTo_Click();
    void cmdToButtonMenu_Click();
    // "Скрыть Список Получателей" / "Показать Список Получателей".
    void mnCmdTo_Click(int ItemIndex);
    // Rebuilds the recipients' list from txtTO while the list is shown.
    void txtTO_LostFocus();
    void lvwPhoto_MouseMove(int Button, int Shift, double x, double y);
    void lvwPhoto_MouseUp(int Button, int Shift, double x, double y);
    // "Фото" (large photos) / "Список".
    void mnLvwPhoto_Click(int ItemIndex);
    // The person card of the selected recipient.
    void lvwPhoto_DblClick();
    bool recipientsShown() const;
    void saveRecipientsView();

    Perivo &perivo() { return m_perivo; }

    static void registerWindow();
    // Stores every composer's changed letter into "Rough copies" (the program's end).
    static void storeDraftsAtProgramEnd();

    // HTML editing of the body
    Forms::ImageList *ImlEdit = nullptr;
    Forms::PopupMenu *mnTable = nullptr;  // the Table button's drop-down
    Forms::PopupMenu *mnBG = nullptr;     // the BackGround button's drop-down
    // The edit and character toolbars, the font lists and their menus; their handlers (called
    // once each by the constructor).
    void buildEditBars();
    void wireEditBars();
    void InitTableMenu();
    void InitBackGroundMenu();
    // tbEdit(index): a button, the arrow of a drop-down button, an entry of a button's menu.
    void tbEdit_ButtonClick(int index, const QString &key);
    void tbEdit_ButtonDropDown(int index, const QString &key);
    void tbEdit_ButtonMenuClick(const QString &buttonKey, const QString &entryKey);
    void mnTable_Click(int ItemNumber);
    void mnBG_Click(int ItemNumber);
    void cmbFont_Click();
    void cmbFontSize_Click();
    // The buttons, menu items and font lists follow the selection.
    void DHTMLEdit1_DisplayChanged();
    // The font lists show the font name and HTML size where the caret stands.
    void showCaretFont();
    // F1 goes to the window's key handler whatever the modifiers; F11 maximises or restores.
    void DHTMLEdit1_onkeydown(int &keyCode);
    void DHTMLEdit1_onkeyup(int &keyCode);
    void DHTMLEdit1_onclick();
    // A colour value (red in the low byte) as HTML writes it: "#RRGGBB".
    static QString GetHTMLColor(qint32 color);
    // The body's background picture; it goes out with the letter as an inserted picture.
    void setBackgroundPicture(const QString &path);

    // Attachments
    Forms::ImageList *ImlAttach = nullptr;
    Forms::PopupMenu *mnLvwAttach = nullptr;  // "Открыть", "Проверить на вирусы"
    // Pictures, menu and handlers of the attachment tab (called once by the constructor).
    void setUpAttachments();
    void CreateAttachMenu();
    // "Добавить файл": the file chosen in the open dialog is appended (cancel: the editor gets
    // the focus).
    void cmdAttach_Click();
    // Delete removes the selected item, Enter opens it.
    void LvwAttach_KeyDown(int &KeyCode, int Shift);
    void LvwAttach_DblClick();
    void LvwAttach_MouseUp(int Button, int Shift, double x, double y);
    void mnLvwAttach_Click(int ItemNumber);
    // Opens the selected attachment as its check state allows; a missing file opens nothing.
    void openAttachment();
    // The antivirus program of the settings checks the selected attachment; its verdict becomes
    // the item's check state (an infected file may be taken out of the list).
    void checkAttachment();
    // The picture key of a file by its extension ("AnyFile" when there is none).
    QString attachImage(const QString &fileName);
    void removeAttachment(int index);
    // Tab 1: "Вложения (<count>)", "Вложения" while the list is empty.
    void showAttachCount();

    // Projects and packs, help key, themed look
    LetterProjects *Projects = nullptr;  // LvwPrj, LvwPacks and their toolbars tbPrj, tbPacks
    Forms::Toolbar *tbPrj = nullptr;
    Forms::Toolbar *tbPacks = nullptr;
    void buildProjectTabs();
    // Keeps the toolbar of the project or pack tab at the tab's right edge.
    void placeProjectToolbar(int tab);
    // F1 without Shift, Ctrl or Alt opens the composer's help page (the status bar says when the
    // pages are missing); the key is consumed.
    void helpKey(int &KeyCode, int Shift);
    // Themed drawing of the controls and the antivirus program's picture (at load).
    void applyLook();

    // Openers and templates
    // The Save button's drop-down (menu "mnSave"): "CreateTemplate" saves the letter as a
    // template; other items do nothing.
    void initSaveMenu();
    void Toolbar1_ButtonMenuClick(const QString &buttonKey, const QString &itemKey);
    // A new letter or a reply (the named dialog "NewLetter2"): the arguments of open(), plus
    // Pictures, the template's own pictures (Windows paths), which
    // go out with the letter as if inserted here; the project and pack lists start empty.
    void openNewLetter(const QVariantMap &arguments);
    // The letter's pictures among the body's references pointed at their files and taken as
    // inserted; other references stay as they are and never go out.
    void adoptPictures(const QStringList &pictures);
    // Whether the window holds a letter of the user's: changed, stored, or with attachments.
    bool holdsLetter() const;
    // The shared composer of new letters and replies while it is open, else nullptr.
    static frmLetter *sharedComposer();
    // Registers the named dialogs "NewLetter2" and "EditLetter2".
    static void registerOpeners();
    // The window shows centred on the window it is opened from (the active one, when it is not
    // this), inside that window's screen; with none, on the screen.
    void centreOnOpener();

protected:
    void closeEvent(QCloseEvent *e) override;
    // The probe's points follow the window (a window manager places it after it is shown).
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *e) override;

private:
    struct StoredPart {
        QByteArray bookmark;   // the row of Files
        QString path;          // the file it was extracted to
        QString name;          // its file name
        bool inlinePart = false;
    };
    void buildControls();
    void wireSignals();
    QString fromText(bool quoted) const;
    void storeParts(Dao::Database &db, qint32 key, const QString &html);
    QString rewrittenHtml(QString html, QList<AttachFile> *pictures = nullptr) const;
    void setStatus(const QString &text, const QString &picture = {});
    void refreshFolderWindow();
    void writeProbe() const;
    void placeOnOpener();
    // A part's bytes: its file, or, when that is gone, the copy its stored row keeps.
    QByteArray partData(const QString &path, bool &ok) const;

    Perivo m_perivo;  // its SMTP dialogue runs over Winsock1
    bool m_changed = false;
    bool m_closing = false;
    QSet<QString> m_inserted;            // pictures put into the body in this window
    QList<StoredPart> m_stored;          // parts of the stored letter, by the file they became
    QStringList m_missing;
    qint32 m_sentKey = 0;  // the key the last Send stored its letter under
    bool m_centre = false;  // centred when it next shows, on m_opener
    QPointer<QWidget> m_opener;
};

// The composers open in this process (the one for new letters and one per stored letter).
QList<frmLetter *> openComposers();

} // namespace PerivoWindows
