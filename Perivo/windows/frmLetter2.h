#pragma once
// The stored-letter viewer "Просмотр письма": one instance for the program, showing the letter
// on view of its list (sender, recipients, subject, date; text, HTML body, parts, projects and
// packs on five tabs; the sender's photo, name and address beside them) with the list's
// navigation arrows at the bottom. It writes nothing of the letter (a letter stays unread).

#include "Perivo/Perivo.h"
#include "Perivo/windows/cSenderPhoto.h"  // Recipients and photos
#include "Perivo/windows/LetterViewerLogic.h"
#include "Platform/Forms/Form.h"

#include <QList>
#include <QStringList>

class QPlainTextEdit;

namespace Forms {
class StatusBar;
class CommandButton;
class DataBar;
class Frame;
class ImageList;
class Label;
class ListView;
class PictureBox;
class PopupMenu;
class SSTab;
class TextBox;
} // namespace Forms

namespace Html {
class HtmlView;
}

namespace PerivoWindows {

class LetterProjects;

class frmLetter2 : public Forms::Form {
    Q_OBJECT
public:
    explicit frmLetter2(QWidget *owner = nullptr);
    ~frmLetter2() override;
    // The program's one viewer, made on first use.
    static frmLetter2 &instance(QWidget *owner = nullptr);
    // Closes the viewer when it is open (the main window's close, before its database goes).
    static void closeInstance();
    // "ShowLetter2" (Message_key, rProject, InsArcPrj, PackNumber, Flags, mFolder): shows the
    // letter in the program's viewer; answers mFolder, the folder of the letter on view.
    static void registerWindow();

    Perivo &perivo() { return m_perivo; }
    LetterViewer::Viewer viewer;
    // Shows the list's current letter (every move of the list runs it).
    void showCurrent();
    void SSTab1_Click(int PreviousTab);
    // An arrow of the navigation bar (Forms::DataBar::First..Last): the list moves and shows.
    void DataLetters_Click(int button);
    // "Скрыть Отправителя" / "Показать Отправителя": the sender panel's flag, kept in the settings.
    void mnCmdFrom_Click(int ItemNumber);
    // The folder of the letter on view (0 received, 1..3 the user's own).
    int MailFolder() const { return viewer.settings.MailFolder; }

    Forms::Frame *Frame1 = nullptr;  // the header: sender, recipients, subject
    Forms::Label *lblSender = nullptr, *lblTO = nullptr, *lblSubject = nullptr, *lblDate = nullptr;
    Forms::TextBox *txtSender = nullptr, *txtTO = nullptr, *txtSubject = nullptr, *txtDate = nullptr;
    Forms::CommandButton *cmdFromButtonMenu = nullptr, *cmdToButtonMenu = nullptr;
    Forms::PictureBox *picSender = nullptr;
    Forms::Label *lblNoPhoto = nullptr, *lblName = nullptr;
    Forms::SSTab *SSTab1 = nullptr;
    QPlainTextEdit *txtMsg = nullptr;
    Html::HtmlView *DHTMLEdit1 = nullptr;
    Forms::ImageList *ImlAttach = nullptr;
    Forms::ListView *LvwAttach = nullptr;
    LetterProjects *Projects = nullptr;
    Forms::DataBar *DataLetters = nullptr;
    Forms::StatusBar *StatusBar1 = nullptr;  // its simple text: the link under the mouse
    Forms::PopupMenu *mnCmdFrom = nullptr;

    bool ShowSender = true;
    QString HTMLCodePage;

    // Recipients and photos
    Forms::Label *lblOrg = nullptr, *lblJobTitle = nullptr;
    QWidget *LineOrg = nullptr;                // the rule over the organisation (inside lblOrg)
    Forms::ListView *lvwPhoto = nullptr;       // the recipients of the user's own letters
    Forms::ImageList *ImlPhoto = nullptr, *ImlPhotoSmall = nullptr;
    Forms::PopupMenu *mnCmdTo = nullptr, *mnLvwPhoto = nullptr;
    std::unique_ptr<cSenderPhoto> SenderPhoto;  // fills the sender panel and lvwPhoto
    void setUpPhotos();
    void CreateToMenu();
    void CreatePhotoListMenu();
    void cmdToButtonMenu_Click();
    // "Скрыть Список Получателей" / "Показать Список Получателей", by the item's caption.
    void mnCmdTo_Click(int ItemNumber);
    // "Фото" / "Список".
    void mnLvwPhoto_Click(int ItemNumber);
    void lvwPhoto_MouseUp(int Button, int Shift, double x, double y);
    // The person card of the sender or of the selected recipient.
    void picSender_DblClick();
    void lvwPhoto_DblClick();
    // The recipients' list of a letter of the user's own (folders 1 to 3), hidden otherwise.
    void showRecipients(const QString &to);
    // The panels by the folder of the letter on view: the photo box and its labels, or the
    // recipients' list; the tab control's left edge and width follow them.
    void layoutPhotos();

    // Code pages and HTML source
    Forms::PopupMenu *mnPopHTML = nullptr, *mnPopText = nullptr;
    QString TextCodePage = QStringLiteral("Windows-1251");
    void CreateHTMLMenu();
    void CreateTextMenu();
    // The tab control's right click (no Shift, Ctrl or Alt; x, y twips of SSTab1): the text
    // menu on "Текст", the HTML menu on "HTML".
    void SSTab1_MouseUp(int Button, int Shift, double x, double y);
    void DHTMLEdit1_ShowContextMenu(const QPoint &pos);
    void mnPopText_Click(int ItemNumber);
    void mnPopHTML_Click(int ItemNumber);
    // The view shown again under a code of cQuenta::Recode; the HTML view's false: it was loading.
    void RedecodeTextView(int code);
    bool RedecodeHTMLView(int code);
    void ClearTextCodePageChecks();
    void ClearHTMLCodePageChecks();
    void CheckHTMLCodePage(int code);

    // Attachments
    Forms::PopupMenu *mnPopAtt = nullptr;  // Save, Delete, AVP, HTML
    // The menu and the handlers of the part list (called once by the constructor).
    void setUpAttachments();
    void CreateAttachMenu();
    void LvwAttach_KeyDown(int &KeyCode, int Shift);
    // F11 without Shift, Ctrl or Alt: consumed; normal and maximised swap, minimised stays.
    void toggleSizeOnF11(int &KeyCode, int Shift);
    // Opens the selected part with the desktop as its check state allows (the letter's own HTML
    // body only answers the question: the HTML tab shows it).
    void LvwAttach_DblClick();
    void LvwAttach_MouseUp(int Button, int Shift, double x, double y);
    void mnPopAtt_Click(int ItemNumber);
    // The antivirus program checks the selected parts; its verdict goes into their Files rows.
    void CheckAttachFiles();
    void mnuPopAttSave_Click();
    // Deletes the selected part from the stored letter after the question; the other items keep
    // their rows and check states.
    void mnuPopAttDelete_Click();
    void mnuPopAttHTML_Click();
    // The check state of the part list's item (1-based), as the window keeps it.
    int attachCheckState(int index) const { return AVPChk.value(index - 1); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // Themed drawing of the controls and the lists drawn item by item, at every load.
    void applyLook();
    void layout();
    void showSenderPanel(const QString &from);
    void loadHtml();
    void writeProbe() const;
    // Code pages and HTML source
    void connectCodePageMenus();
    void resetTextCodePage();
    void markHtmlCodePage();
    QByteArray codePageProbe() const;
    // Attachments
    QByteArray attachProbe() const;
    QByteArray partBytes(int row);  // the stored content of the letter's Files row (0-based)

    Perivo m_perivo;
    QWidget *m_pages[5] = {};
    // The parts of the letter on view, the last Files row first.
    QStringList FileNames;
    QList<bool> IsAttachments;
    QList<qint32> AVPChk;
    QString m_lastName;  // the file name of the last Files row
    bool m_themed = false;  // a visual style was active when the window loaded
};

} // namespace PerivoWindows
