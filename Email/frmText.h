#pragma once
// The letter view of the mail client: the header, the sender's photo, the text or HTML body,
// attachments, code pages, the projects and packs of the letter and its delete buttons; it shows
// the letter its data control Data1 stands on.

#include "Perivo/LetterParts.h"
#include "Platform/Forms/Form.h"

#include <QPointer>

#include <memory>

class QPlainTextEdit;

namespace Dao {
class DataControl;
class Recordset;
}

namespace Forms {
class CommandButton;
class DataBar;
class ImageList;
class Label;
class ListView;
class PictureBox;
class PopupMenu;
class SSTab;
}

namespace PerivoWindows {
class LetterProjects;
}
namespace Html {
class HtmlView;
struct ViewEvent;
}

namespace Email {

class MDIForm1;

class frmText : public Forms::Form {
    Q_OBJECT
public:
    explicit frmText(MDIForm1 &main, QWidget *parent = nullptr);
    ~frmText() override;

    // The letter on view: the letter list sets its record source and position, then calls
    // Data1_Reposition (also run by the record navigator). It lists and writes the letter's
    // parts and chooses the first tab.
    Dao::DataControl *Data1 = nullptr;
    void Data1_Reposition();

    // The parts of the letter on view (the Files rows).
    std::unique_ptr<Dao::DataControl> DataAttach;
    // The address book's photo of the sender.
    std::unique_ptr<Dao::DataControl> DataPhoto;
    // True once the HTML tab holds the current letter's body.
    bool HTMLUpdate = false;
    int pdAttIconsCount = 0;
    // The code page the HTML view's document was decoded from.
    QString HTMLCodePage = QStringLiteral("Windows-1251");
    // The 1-based Files row of the letter's HTML part, "0" for none (Data1's tag).
    QString htmlMarker = QStringLiteral("0");

    Forms::Label *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    Forms::Label *lblFrom = nullptr, *lblTo = nullptr, *lblSubject = nullptr, *lblDataSent = nullptr;
    Forms::Label *lblSender = nullptr;
    Forms::PictureBox *ScaledPhoto = nullptr;
    Forms::SSTab *SSTab1 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    Html::HtmlView *DHTMLEdit1 = nullptr;
    Forms::ListView *ListView1 = nullptr;
    Forms::ListView *lvwTo = nullptr;
    Forms::ImageList *ImageList1 = nullptr;
    Forms::ImageList *ImageList2 = nullptr;
    Forms::ImageList *imlPhoto = nullptr;
    Forms::PictureBox *Picture1 = nullptr;
    Forms::DataBar *Data1Bar = nullptr;  // Data1's navigator, its caption the letter's position
    Forms::CommandButton *cmdDel[4] = {};  // 1..3
    Forms::CommandButton *cmdRemote = nullptr;  // shows the remote pictures of the letter on view
    Forms::PopupMenu *mnPopHTML = nullptr, *mnPopText = nullptr, *mnPopAtt = nullptr;
    PerivoWindows::LetterProjects *Projects = nullptr;

    // Tabs.
    void SSTab1_Click(int PreviousTab);
    void SSTab1_MouseUp(int Button, int Shift, double x, double y);
    void ShowDataMsg(bool Visible);
    // Attachments.
    void ListView1_DblClick();
    void ListView1_MouseUp(int Button, int Shift, double x, double y);
    void mnPopAtt_Click(int ItemNumber);
    void mnuPopAttSave_Click();
    void mnuPopAttDelete_Click();
    void mnuPopAttAVP_Click();
    void mnuPopAttHTMLcode_Click();
    void SaveAttachFiles(const QString &Path);
    // Code pages.
    void mnPopHTML_Click(int ItemNumber);
    void mnPopText_Click(int ItemNumber);
    void htmlCodePage(const QString &key);
    void textCodePage(const QString &key);
    void mnuPopHTMLcode_Click();
    int GetTextCP() const;
    void ClearTextCPChecks();
    // The HTML view's events.
    void DHTMLEdit1_onclick(const Html::ViewEvent &event);
    void DHTMLEdit1_onmousemove(const Html::ViewEvent &event);
    void DHTMLEdit1_oncontextmenu(int x, int y);
    void DHTMLEdit1_onkeydown(int &keyCode, int shift);
    void DHTMLEdit1_onkeyup(int &keyCode, int shift);
    void DHTMLEdit1_DocumentComplete();
    // Delete buttons.
    void cmdDel_Click(int Index);

    void Form_Resize();
    // The sender's photo and full name from the address book (the photo's tag: the person).
    void showSender();
    // The recipients list of outgoing letters: a thumbnail and the full name of every recipient
    // the address book knows, the address as written for the others.
    void showRecipients();
    // Opens the address book's card of the sender shown.
    void ScaledPhoto_DblClick();

    // For tests that drive the program with the mouse: lines "<name> <x> <y>" with the screen
    // points of the inbox node of the folder tree, the letter list's top row, the tab
    // "Files" and the first place of the part list ("Inbox", "Letter", "Files", "Parts").
    QByteArray probeLines() const;

    // The scratch folder of the parts (native).
    QString scratchFolder() const;
    // The parts as listed for the letter on view.
    const LetterParts::Listing &parts() const { return m_parts; }

private:
    void buildControls();
    // The window's parts, built in this order by buildControls().
    void buildHeader();
    void buildSenderCard();
    void buildTabs();
    void buildRecipients();
    void buildBottomStrip();
    void buildRemoteButton();
    void wireControls();
    void buildMenus();
    // At load, in a visual style: the tabs, the first delete button, the navigator, the lists and
    // the packs' toolbar handed to the drawing libraries, each failure ignored.
    void applyLook();
    void reloadParts();
    // The Files rows of the letter on view, opened when needed; released after each command.
    Dao::Recordset &attachRows();
    void releaseAttach();
    // The Files row (0-based) a list item stands for.
    int rowOf(int itemIndex) const;
    void showPage(int tab);
    // The photo of the person an address belongs to, fitted into box; false when the address
    // book has none (or no address book is there).
    bool findPhoto(const QString &address, QSize box, QImage &picture, QString &fullName, qint32 &person);
    QString folderImage() const;
    MDIForm1 &m_main;
    LetterParts::Listing m_parts;
    QWidget *m_pages[5] = {};
    bool m_switching = false;
};

} // namespace Email
