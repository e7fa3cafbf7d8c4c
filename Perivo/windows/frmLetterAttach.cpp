// The composer's attachment tab: adding files, removing them, opening one, and the antivirus
// check of one attachment, whose verdict the item carries until the letter is stored.

#include "Perivo/AntivirusLogic.h"
#include "Perivo/LetterAttachments.h"
#include "Perivo/windows/AttachmentImages.h"
#include "Perivo/windows/frmLetter.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Process/Process.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/StatusBar.h"
#include "Quenta/IconExtract.h"
#include "Quenta/windows/Lvwscroll.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>

#include <cmath>

namespace PerivoWindows {

namespace {

// The library's title on the boxes of its letter windows.
const QString kPerivo = QStringLiteral("Perivo");

Forms::Picture typePicture(const QString &windowsName)
{
    return Forms::Picture(QPixmap::fromImage(IconExtract::fileTypeIcon(windowsName, 32, false)));
}

} // namespace

void frmLetter::setUpAttachments()
{
    ImlAttach = new Forms::ImageList(QStringLiteral("ImlAttach"), this);
    ImlAttach->setImageWidth(32);
    ImlAttach->setImageHeight(32);
    // The path is made up only to carry an ending. This one has none and gives the general
    // picture; the loop below adds .exe, .htm and .html to it.
    ImlAttach->Add(QStringLiteral("AnyFile"), typePicture(QStringLiteral("C:\\file")));
    for (const char *key : {".exe", ".htm", ".html"})
        ImlAttach->Add(QString::fromLatin1(key), typePicture(QStringLiteral("C:\\file") + QString::fromLatin1(key)));
    LvwAttach->setIcons(ImlAttach);
    LvwAttach->setSmallIcons(ImlAttach);
    LvwAttach->setView(Forms::ListView::lvwList);
    // Creates mnLvwAttach, which the last connect below needs as its sender.
    CreateAttachMenu();
    connect(cmdAttach, &QPushButton::clicked, this, [this] { cmdAttach_Click(); });
    connect(cmdDelAttach, &QPushButton::clicked, this, [this] { cmdDelAttach_Click(); });
    connect(LvwAttach, &Forms::ListView::KeyDown, this, &frmLetter::LvwAttach_KeyDown);
    connect(LvwAttach, &Forms::ListView::DblClick, this, &frmLetter::LvwAttach_DblClick);
    connect(LvwAttach, &Forms::ListView::MouseUp, this, &frmLetter::LvwAttach_MouseUp);
    connect(mnLvwAttach, &Forms::PopupMenu::Click, this, &frmLetter::mnLvwAttach_Click);
}

void frmLetter::CreateAttachMenu()
{
    mnLvwAttach = new Forms::PopupMenu(this);
    mnLvwAttach->setOwner(LvwAttach);
    mnLvwAttach->setStyleSwitch(true);
    mnLvwAttach->AddItem(QStringLiteral("Открыть"), {}, 0, 0, -1, false, true, QStringLiteral("Open"));
    mnLvwAttach->AddItem(QStringLiteral("Проверить на вирусы"), {}, 0, 0, -1, false, true, QStringLiteral("AVP"));
}

QString frmLetter::attachImage(const QString &fileName)
{
    return attachmentImage(*ImlAttach, fileName);
}

// Has to be called after each change of the list, as addAttachment and removeAttachment do. Three
// items give "Вложения (3)"; an empty list gives the word alone.
void frmLetter::showAttachCount()
{
    const int n = LvwAttach->ListItems().Count();
    SSTab1->setTabCaption(1, n > 0 ? QStringLiteral("Вложения (%1)").arg(n) : QStringLiteral("Вложения"));
}

// Adds a file by reference: the item's Tag keeps the path, and the contents are not read here.
// Subitem 1 shows the size in bytes, and its tag carries the check state avp that openAttachment
// reads and checkAttachment changes.
void frmLetter::addAttachment(const QString &path, int avp)
{
    const QFileInfo fi(path);
    const QString image = attachImage(fi.fileName());
    Forms::ListItem *it = LvwAttach->ListItems().Add(0, {}, fi.fileName(), image, image);
    it->setTag(path);
    it->setSubItems(1, QString::number(fi.size()));
    it->setSubItemTag(1, avp);
    it->setBold(true);
    showAttachCount();
    m_changed = true;
}

void frmLetter::cmdAttach_Click()
{
    Boxes::FileDialogRequest r;
    r.title = QStringLiteral("Добавить файл");
    r.filter = QStringLiteral("Все файлы (*.*)|*.*");
    const Boxes::FileDialogAnswer a = Boxes::FileDialog(r);
    if (!a.cancelled && !a.fileName.isEmpty()) {
        // The path is made native before it is stored, because openAttachment later hands the Tag
        // straight to QFileInfo.
        addAttachment(WinPath::toNative(a.fileName));
        Lvwscroll::instance().SetMaxColWidth(LvwAttach);
        // The new attachment is the last item, so the count is its index.
        Forms::ListItem *it = LvwAttach->ListItems().Item(LvwAttach->ListItems().Count());
        LvwAttach->setSelectedItem(it);
        it->EnsureVisible();
    }
    // Outside the condition, so the cursor goes back to the letter's body after a cancelled dialog
    // too.
    DHTMLEdit1->setFocus();
}

// The one place that takes an item off the list, so that the count on the tab and m_changed stay
// right. index counts from 1, and a number outside the list is ignored. The file on disk is left
// alone.
void frmLetter::removeAttachment(int index)
{
    if (index < 1 || index > LvwAttach->ListItems().Count())
        return;
    LvwAttach->ListItems().Remove(index);
    showAttachCount();
    m_changed = true;
}

void frmLetter::cmdDelAttach_Click()
{
    if (LvwAttach->ListItems().Count() == 0)
        return;
    LvwAttach->setFocus();
    if (Forms::ListItem *it = LvwAttach->SelectedItem())
        removeAttachment(it->Index());
}

// Delete takes the selected item off the list and Return opens it, whatever modifier keys are
// held.
void frmLetter::LvwAttach_KeyDown(int &KeyCode, int)
{
    if (KeyCode == Forms::vbKeyDelete) {
        if (Forms::ListItem *it = LvwAttach->SelectedItem())
            removeAttachment(it->Index());
    } else if (KeyCode == Forms::vbKeyReturn) {
        openAttachment();
    }
}

void frmLetter::LvwAttach_DblClick()
{
    openAttachment();
}

void frmLetter::LvwAttach_MouseUp(int Button, int, double x, double y)
{
    // No menu on an empty list, since both of its commands need an item.
    if (Button == Forms::vbRightButton && LvwAttach->ListItems().Count() > 0)
        mnLvwAttach->ShowPopupMenu(std::round(x), std::round(y));
}

void frmLetter::mnLvwAttach_Click(int ItemNumber)
{
    const QString key = mnLvwAttach->ItemKey(ItemNumber);
    if (key == u"Open")
        openAttachment();
    else if (key == u"AVP" && LvwAttach->ListItems().Count() > 0)
        checkAttachment();
}

// Return, a double click and the menu all end here. The check state is asked about first and the
// file is looked for afterwards; a path that is no longer a file ends the call without a message.
void frmLetter::openAttachment()
{
    Forms::ListItem *it = LvwAttach->ListItems().Count() > 0 ? LvwAttach->SelectedItem() : nullptr;
    if (!it)
        return;
    // An item with no state in its tag is treated as state 0, so mayOpen gets a number in that
    // case too.
    const QVariant avp = it->SubItemTag(1).toString().isEmpty() ? QVariant(0) : it->SubItemTag(1);
    if (!LetterAttachments::mayOpen(avp, kPerivo))
        return;
    const QString path = it->Tag().toString();
    if (!QFileInfo(path).isFile())
        return;
    LetterAttachments::openFile(path, it->Text(), kPerivo);
}

// Ends in one of three ways: nothing found stores state 1, an infected file that is kept stores
// state 2, and an infected file the user gives up leaves the list. Without a program the state
// stays as it was.
void frmLetter::checkAttachment()
{
    Forms::ListItem *it = LvwAttach->SelectedItem();
    if (!it)
        return;
    const Antivirus::Program program = Antivirus::findProgram([this] { m_perivo.ChangeOptions(0); });
    if (program.path.isEmpty())
        return;
    // The program on the file, minimised; the user's answer is the file's check state.
    Antivirus::start(program, {it->Tag().toString()}, Proc::SW_SHOWMINIMIZED);
    if (!Antivirus::askFound(kPerivo)) {
        it->setSubItemTag(1, 1);
    } else if (Boxes::MsgBox(QStringLiteral("Удалить заражённый файл из списка вложений?"), Boxes::vbYesNo,
                             kPerivo) == Boxes::vbYes) {
        // removeAttachment takes the item away and sets m_changed itself. The return keeps the
        // code from touching it afterwards.
        removeAttachment(it->Index());
        return;
    } else {
        it->setSubItemTag(1, 2);
    }
    // A new check state counts as a change of the letter, just like an added or removed file.
    m_changed = true;
}

} // namespace PerivoWindows
