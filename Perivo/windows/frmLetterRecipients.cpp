// The composer's recipients: "Кому" through the address book's picker, the recipients' list
// with the photos beside the body, its show/hide menu and its view menu, the person card.

#include "Perivo/windows/frmLetter.h"

#include "Lomdex/cAddressbook.h"
#include "Perivo/formats/MailSettings.h"
#include "Perivo/windows/cSenderPhoto.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/Twips.h"


namespace PerivoWindows {

// The order matters here: the image lists are filled before lvwPhoto takes them, Recipients gets
// its controls before a signal can start a refresh, and both menus exist before their Click
// signals are connected.
void frmLetter::buildRecipients()
{
    ImlPhoto = new Forms::ImageList(QStringLiteral("ImlPhoto"), this);
    ImlPhotoSmall = new Forms::ImageList(QStringLiteral("ImlPhotoSmall"), this);
    cSenderPhoto::makeImageLists(*ImlPhoto, *ImlPhotoSmall);
    lvwPhoto->setIcons(ImlPhoto);
    lvwPhoto->setSmallIcons(ImlPhotoSmall);
    ScaledPhoto = AddControl<Forms::PictureBox>(QStringLiteral("ScaledPhoto"));
    ScaledPhoto->setBorderStyle(0);
    ScaledPhoto->hide();
    Recipients = std::make_unique<cSenderPhoto>(m_perivo);
    Recipients->makeHiddenControls(this);
    Recipients->ScaledPhoto = ScaledPhoto;
    Recipients->lvwPhoto = lvwPhoto;
    Recipients->ImlPhoto = ImlPhoto;

    // The list's visibility and view as the last letter window left them.
    bool showEML = true;
    // ShowSender plays no part in this list. It is read here and written back by
    // saveRecipientsView, which stores all three values together.
    MailSettings::ReadLetterViewSettings(showEML, ShowSender);
    lvwPhoto->setVisible(showEML);
    lvwPhoto->setView(cSenderPhoto::storedView());
    InitCmdToMenu();
    // InitCmdToMenu creates item 1 with a fixed "hide" caption, so the stored state is put on it
    // afterwards. The caption must agree with the list, because recipientsShown and mnCmdTo_Click
    // read the state from it.
    mnCmdTo->setCaption(1, showEML ? cSenderPhoto::hideListCaption() : cSenderPhoto::showListCaption());
    InitLvwPhotoMenu();

    connect(cmdTo, &QPushButton::clicked, this, [this] { cmdTo_Click(); });
    connect(cmdToButtonMenu, &QPushButton::clicked, this, [this] { cmdToButtonMenu_Click(); });
    connect(mnCmdTo, &Forms::PopupMenu::Click, this, [this](int i) { mnCmdTo_Click(i); });
    connect(mnLvwPhoto, &Forms::PopupMenu::Click, this, [this](int i) { mnLvwPhoto_Click(i); });
    connect(txtTO, &Forms::TextBox::LostFocus, this, [this] { txtTO_LostFocus(); });
    // Text put into txtTO by code causes no focus loss, so activating the window refreshes the
    // list too.
    connect(this, &Forms::Form::Activate, this, [this] { txtTO_LostFocus(); });
    connect(lvwPhoto, &Forms::ListView::MouseMove, this,
            [this](int b, int s, double x, double y) { lvwPhoto_MouseMove(b, s, x, y); });
    connect(lvwPhoto, &Forms::ListView::MouseUp, this,
            [this](int b, int s, double x, double y) { lvwPhoto_MouseUp(b, s, x, y); });
    connect(lvwPhoto, &Forms::ListView::DblClick, this, [this] { lvwPhoto_DblClick(); });
}

void frmLetter::InitCmdToMenu()
{
    mnCmdTo = new Forms::PopupMenu(this);
    mnCmdTo->setImageList(ImageList1);
    mnCmdTo->setOwner(cmdToButtonMenu);
    mnCmdTo->setStyleSwitch(true);
    mnCmdTo->AddItem(QStringLiteral("Скрыть фото Получателей"), {}, 0, 0, -1, false, true, QStringLiteral("Photo"));
}

void frmLetter::InitLvwPhotoMenu()
{
    mnLvwPhoto = cSenderPhoto::makeViewMenu(this, *lvwPhoto, *ImlPhotoSmall);
}

// The answer comes from the menu caption, not from the widget, whose isVisible() is also false
// while the window itself is not shown. Before the menu exists the answer is false.
bool frmLetter::recipientsShown() const
{
    return mnCmdTo && mnCmdTo->Caption(1) != cSenderPhoto::showListCaption();
}

void frmLetter::saveRecipientsView()
{
    // isHidden() tells only whether the list itself was hidden. With isVisible(), saving from a
    // window not on screen would record the list as hidden.
    MailSettings::toldWhenNotSaved(MailSettings::SaveLetterViewSettings(lvwPhoto->View(), !lvwPhoto->isHidden(), ShowSender));
}

void frmLetter::cmdTo_Click()
{
    cAddressbook book;
    // The selected project of the letter; a list that has items but no selection stands on its
    // first item, as the list of the system does.
    Forms::ListItemCollection &projects = LvwPrj->ListItems();
    Forms::ListItem *selected = projects.Count() > 0 ? LvwPrj->SelectedItem() : nullptr;
    if (!selected && projects.Count() > 0)
        selected = projects.Item(1);
    // With no projects in the letter the address book gets an empty project name.
    book.setRProject(selected ? selected->Text() : QString());
    book.setInsArcPrj(InsArcPrj);
    book.setAppPath(m_perivo.AppPath());
    const QString picked = book.GetEMails(true, true);
    // An empty answer leaves both the text and the changed mark alone.
    if (!picked.isEmpty()) {
        QString to = txtTO->Text();
        // Trim only decides about the comma: "Anna" plus "Boris" gives "Anna,Boris", while a blank
        // or empty field gets no leading comma.
        if (!Vb::Trim(to).isEmpty())
            to += u',';
        txtTO->setText(to + picked);
        m_changed = true;
        // setText moves no focus, so the refresh is called directly.
        txtTO_LostFocus();
    }
    DHTMLEdit1->setFocus();
}

void frmLetter::cmdToButtonMenu_Click()
{
    // Under the two buttons, from the left edge of "Кому" (the owner's point in the form).
    mnCmdTo->setOwner(this);
    mnCmdTo->ShowPopupMenu(cmdTo->Left(), cmdToButtonMenu->Top() + cmdToButtonMenu->Height());
    mnCmdTo->setOwner(cmdToButtonMenu);
}

void frmLetter::mnCmdTo_Click(int ItemIndex)
{
    if (ItemIndex != 1)
        return;
    if (mnCmdTo->Caption(1) == cSenderPhoto::showListCaption()) {
        // The caption changes before the refresh, because txtTO_LostFocus returns at once while
        // recipientsShown is false. In the other order the list would appear with its old
        // recipients.
        mnCmdTo->setCaption(1, cSenderPhoto::hideListCaption());
        lvwPhoto->show();
        txtTO_LostFocus();
    } else {
        mnCmdTo->setCaption(1, cSenderPhoto::showListCaption());
        lvwPhoto->hide();
    }
    // Saved after show() or hide(), since the stored value is taken from the list's own hidden
    // flag.
    saveRecipientsView();
    Form_Resize();
}

// Besides real focus loss, this serves window activation, the picker and the show command. A
// hidden list is skipped and catches up when shown again.
void frmLetter::txtTO_LostFocus()
{
    if (!recipientsShown())
        return;
    setMousePointer(11);
    try {
        Recipients->RefreshLvwPhoto(txtTO->Text());
    } catch (const Vb::VbError &e) {
        // An address book that cannot be read leaves the list as far as it got.
        setStatus(e.description(), QStringLiteral("No"));
    }
    // Reached after a caught VbError as well, so the pointer is reset on that path too.
    setMousePointer(0);
}

void frmLetter::lvwPhoto_MouseMove(int Button, int Shift, double x, double y)
{
    if (Button != 0 || Shift != 0)
        return;
    const Forms::ListItem *item = lvwPhoto->HitTest(x, y);
    // Over empty space HitTest gives null and the general tip replaces that of the last recipient.
    lvwPhoto->setToolTipText(item ? item->ToolTipText() : QStringLiteral("Получатели"));
}

void frmLetter::lvwPhoto_MouseUp(int Button, int, double x, double y)
{
    if (Button == 2)
        mnLvwPhoto->ShowPopupMenu(x, y);
}

void frmLetter::mnLvwPhoto_Click(int ItemIndex)
{
    // The view is stored only when chooseView returns true.
    if (cSenderPhoto::chooseView(*mnLvwPhoto, ItemIndex, *lvwPhoto))
        saveRecipientsView();
}

void frmLetter::lvwPhoto_DblClick()
{
    // A person number of zero or below opens no card.
    if (const qint64 person = cSenderPhoto::selectedPerson(*lvwPhoto); person > 0)
        cSenderPhoto::showPersonCard(*this, m_perivo.AppPath(), person);
}

} // namespace PerivoWindows
