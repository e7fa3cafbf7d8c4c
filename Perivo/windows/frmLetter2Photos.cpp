// The viewer's people: the sender panel of a received letter (photo, name, job title and
// organisation from the address book), the recipients' list of the user's own letters with its
// show/hide and view menus, and the person card on a double click.

#include "Perivo/windows/frmLetter2.h"

#include "Perivo/formats/MailSettings.h"
#include "Perivo/windows/FormsPackList.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Jet/DataControl.h"

#include <QFrame>
#include <QTabBar>

#include <cmath>

namespace PerivoWindows {

// Builds the controls, then the image lists, then the helper object, then the menus, and connects
// the signals last. Each stage uses pointers set by the one before, so the order has to be kept.
void frmLetter2::setUpPhotos()
{
    lblOrg = AddControl<Forms::Label>(QStringLiteral("lblOrg"));
    lblJobTitle = AddControl<Forms::Label>(QStringLiteral("lblJobTitle"));
    for (Forms::Label *l : {lblOrg, lblJobTitle}) {
        // Plain text keeps a name or title that contains markup characters from being read as
        // formatting.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setAlignment(2);
    }
    QFont bold = lblOrg->font();
    bold.setBold(true);
    lblOrg->setFont(bold);
    // A child of lblOrg, so it moves and hides with the label. Its width is set in layoutPhotos;
    // the label's top margin of 4 pixels leaves room for it.
    auto *line = new QFrame(lblOrg);
    line->setObjectName(QStringLiteral("LineOrg"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->hide();
    LineOrg = line;
    lblOrg->setContentsMargins(0, 4, 0, 0);
    lblOrg->Move(60, 4080, 1785, 825);
    lblJobTitle->Move(60, 4980, 1800, 735);

    ImlPhoto = new Forms::ImageList(QStringLiteral("ImlPhoto"), this);
    ImlPhotoSmall = new Forms::ImageList(QStringLiteral("ImlPhotoSmall"), this);
    // Has to run before the loop below, which falls back on the picture "Email" of the small list.
    cSenderPhoto::makeImageLists(*ImlPhoto, *ImlPhotoSmall);
    // The window's icon by the letter's folder; the envelope where the theme has no picture.
    for (const auto &[key, names] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Inbox", "mail-folder-inbox folder"}, {"Outbox", "mail-folder-outbox folder"},
             {"Sent", "mail-folder-sent mail-send folder"}, {"Rough copies", "accessories-text-editor text-x-generic"}}) {
        const Forms::Picture themed = themePicture(QString::fromLatin1(names));
        ImlPhotoSmall->Add(QString::fromLatin1(key), themed.isNull() ? ImlPhotoSmall->Item(QStringLiteral("Email"))->Picture() : themed);
    }
    lvwPhoto = AddControl<Forms::ListView>(QStringLiteral("lvwPhoto"));
    lvwPhoto->setToolTipText(QStringLiteral("Получатели"));
    lvwPhoto->setIcons(ImlPhoto);
    lvwPhoto->setSmallIcons(ImlPhotoSmall);
    lvwPhoto->Move(6480, 1080, 2355, 4365);
    lvwPhoto->hide();
    picSender->setBorderStyle(0);

    // The helper works directly on this window's controls through the pointers set below. They
    // have to be in place before showSenderPanel or showRecipients calls it.
    SenderPhoto = std::make_unique<cSenderPhoto>(m_perivo);
    cSenderPhoto &s = *SenderPhoto;
    s.makeHiddenControls(this);
    s.ScaledPhoto = picSender;
    s.lblNoPhoto = lblNoPhoto;
    s.lblName = lblName;
    s.lblJobTitle = lblJobTitle;
    s.lblOrg = lblOrg;
    s.LineOrg = LineOrg;
    s.lvwPhoto = lvwPhoto;
    s.ImlPhoto = ImlPhoto;

    CreateToMenu();
    CreatePhotoListMenu();
    // DataPhoto, mnCmdTo and mnLvwPhoto are senders of these connects, so all three must exist by
    // now. The lambda looks up SenderPhoto when the signal comes, not when it is connected.
    connect(s.DataPhoto, &Dao::DataControl::reposition, this, [this] { SenderPhoto->DataPhoto_Reposition(); });
    connect(cmdToButtonMenu, &Forms::CommandButton::Click, this, [this] { cmdToButtonMenu_Click(); });
    connect(mnCmdTo, &Forms::PopupMenu::Click, this, &frmLetter2::mnCmdTo_Click);
    connect(mnLvwPhoto, &Forms::PopupMenu::Click, this, &frmLetter2::mnLvwPhoto_Click);
    connect(lvwPhoto, &Forms::ListView::MouseUp, this, &frmLetter2::lvwPhoto_MouseUp);
    connect(lvwPhoto, &Forms::ListView::DblClick, this, &frmLetter2::lvwPhoto_DblClick);
    connect(picSender, &Forms::PictureBox::DblClick, this, &frmLetter2::picSender_DblClick);
}

void frmLetter2::CreateToMenu()
{
    mnCmdTo = new Forms::PopupMenu(this);
    mnCmdTo->setOwner(cmdToButtonMenu);
    mnCmdTo->setStyleSwitch(true);
    // The caption given here is only a start; showRecipients sets the one that fits the letter.
    mnCmdTo->AddItem(cSenderPhoto::hideListCaption(), {}, 0, 0, -1, false, true, QStringLiteral("Photo"));
}

void frmLetter2::CreatePhotoListMenu()
{
    mnLvwPhoto = cSenderPhoto::makeViewMenu(this, *lvwPhoto, *ImlPhotoSmall);
}

void frmLetter2::cmdToButtonMenu_Click()
{
    // The menu hangs from the button's lower left corner.
    mnCmdTo->ShowPopupMenu(0, cmdToButtonMenu->Height());
}

void frmLetter2::mnCmdTo_Click(int ItemNumber)
{
    if (ItemNumber != 1)
        return;
    // The caption is the switch's memory: it names what the next click will do. While it reads as
    // showListCaption the list is hidden, so the click shows it and the caption turns to
    // hideListCaption. Code that changes the list's visibility has to set the caption too.
    const bool show = mnCmdTo->Caption(1) == cSenderPhoto::showListCaption();
    mnCmdTo->setCaption(1, show ? cSenderPhoto::hideListCaption() : cSenderPhoto::showListCaption());
    lvwPhoto->setVisible(show);
    // The three settings are saved in one call, so the view and ShowSender go along unchanged.
    MailSettings::toldWhenNotSaved(MailSettings::SaveLetterViewSettings(lvwPhoto->View(), show, ShowSender));
    // Runs after the visibility change, because layoutPhotos gives the tabs their width by whether
    // the list is hidden.
    layout();
}

void frmLetter2::mnLvwPhoto_Click(int ItemNumber)
{
    // isHidden reflects only the list's own setting, whereas isVisible would also be false while a
    // parent is not shown, and would then store the wrong choice.
    if (cSenderPhoto::chooseView(*mnLvwPhoto, ItemNumber, *lvwPhoto))
        MailSettings::toldWhenNotSaved(MailSettings::SaveLetterViewSettings(lvwPhoto->View(), !lvwPhoto->isHidden(), ShowSender));
}

void frmLetter2::lvwPhoto_MouseUp(int Button, int, double x, double y)
{
    if (Button == 2)
        mnLvwPhoto->ShowPopupMenu(x, y);
}

void frmLetter2::picSender_DblClick()
{
    // Tag holds the person's number as text. Val gives 0 for an empty tag, which here means that
    // nobody is shown and no card opens.
    const qint64 person = std::llround(Vb::Val(picSender->Tag().toString()));
    if (person != 0)
        cSenderPhoto::showPersonCard(*this, m_perivo.AppPath(), person);
}

void frmLetter2::lvwPhoto_DblClick()
{
    if (const qint64 person = cSenderPhoto::selectedPerson(*lvwPhoto); person > 0)
        cSenderPhoto::showPersonCard(*this, m_perivo.AppPath(), person);
}

void frmLetter2::showSenderPanel(const QString &from)
{
    try {
        SenderPhoto->CreateSenderPhoto(from);
    } catch (const Vb::VbError &) {
        // An address book that cannot be read leaves the panel empty.
    }
}

// For folders 1 to 3 it restores the stored view and visibility and fills the list; for other
// folders the list is hidden. The list is filled even when it stays hidden, so mnCmdTo_Click can
// show it without reading anything.
void frmLetter2::showRecipients(const QString &to)
{
    const int folder = MailFolder();
    bool show = false;
    if (folder >= 1 && folder <= 3) {
        // Both values are set before the read call gets them. sender is there only because the
        // call takes two arguments; ShowSender is not changed here.
        bool showEML = true, sender = true;
        MailSettings::ReadLetterViewSettings(showEML, sender);
        show = showEML;
        // Comes before markView below, which marks the menu item by the list's present view.
        lvwPhoto->setView(cSenderPhoto::storedView());
        mnCmdTo->setCaption(1, show ? cSenderPhoto::hideListCaption() : cSenderPhoto::showListCaption());
        cSenderPhoto::markView(*mnLvwPhoto, lvwPhoto->View());
        try {
            SenderPhoto->RefreshLvwPhoto(to);
        } catch (const Vb::VbError &) {
            // An address book that cannot be read leaves the list as far as it got.
        }
    } else {
        mnCmdTo->setCaption(1, cSenderPhoto::showListCaption());
    }
    // layoutPhotos reads this visibility, so it has to be set before the layout runs.
    lvwPhoto->setVisible(show);
}

// Places the tabs beside the people: in folder 0 to the right of the sender panel, in folders 1 to
// 3 to the left of the recipients' list. For higher folder numbers the tabs stay where they are.
void frmLetter2::layoutPhotos()
{
    const double w = ScaleWidth();
    // Guards the sizes and positions below: in a very narrow window the last usable value stays
    // instead of a zero or negative one.
    const auto ok = [](double v) { return v > 0; };
    const int folder = MailFolder();
    const bool panel = ShowSender && folder == 0;
    for (QWidget *l : {static_cast<QWidget *>(picSender), static_cast<QWidget *>(lblName),
                       static_cast<QWidget *>(lblOrg), static_cast<QWidget *>(lblJobTitle)})
        l->setVisible(panel);
    if (folder == 0) {
        lvwPhoto->hide();
        // The panel is as wide as the photo. Image sizes are in pixels and the controls in twips:
        // 100 pixels at 15 twips each make 1500.
        const double pw = ImlPhoto->ImageWidth() * Forms::Twips::perPixelX();
        const double ph = ImlPhoto->ImageHeight() * Forms::Twips::perPixelY();
        const double left = picSender->Left();
        picSender->setWidth(pw);
        picSender->setHeight(ph);
        for (Forms::Label *l : {lblNoPhoto, lblName, lblOrg, lblJobTitle})
            l->setWidth(pw);
        // The line is a plain Qt frame, so it is placed in pixels within lblOrg, with 60 twips
        // free on either side. At 15 twips to the pixel that is 4 pixels from the left and 8 off
        // the width, never below 0.
        LineOrg->setGeometry(Forms::Twips::toPixelsX(60), 0, std::max(0, lblOrg->width() - Forms::Twips::toPixelsX(120)), 2);
        // With the panel shown the tabs start 30 twips after it, otherwise in its place. With left
        // 60, pw 1800 and w 9000 they start at 1890 and are 9000 - 1890 - 30 = 7080 wide.
        const double tabLeft = panel ? left + pw + 30 : left;
        SSTab1->setLeft(tabLeft);
        if (ok(w - tabLeft - 30))
            SSTab1->setWidth(w - tabLeft - 30);
    } else if (folder <= 3) {
        // The tabs first take the whole width less 30 on each side; they are narrowed below only
        // if the list is shown.
        SSTab1->setLeft(30);
        if (ok(w - 30 - 30))
            SSTab1->setWidth(w - 30 - 30);
        if (!lvwPhoto->isHidden()) {
            if (ok(w - lvwPhoto->Width() - 60))
                lvwPhoto->setLeft(w - lvwPhoto->Width() - 60);
            // Measured from the list's new place, so the list has to move first. With w 9000 and a
            // list 2355 wide, its left is 6585 and the tabs become 6585 - 30 - 30 = 6525 wide.
            if (ok(lvwPhoto->Left() - SSTab1->Left() - 30))
                SSTab1->setWidth(lvwPhoto->Left() - SSTab1->Left() - 30);
        }
    }
}

} // namespace PerivoWindows
