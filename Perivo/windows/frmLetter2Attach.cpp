// The viewer's part list: opening a stored part, saving it, deleting it from the stored letter,
// the HTML source of a part and the antivirus check of the selected parts. Every change of a
// part's check state goes into its Files row at once.

#include "Perivo/AntivirusLogic.h"
#include "Perivo/LetterAttachments.h"
#include "Perivo/LetterParts.h"
#include "Perivo/windows/PartListMenu.h"
#include "Perivo/windows/frmLetter2.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Html/HtmlView.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Process/Process.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace PerivoWindows {

namespace {
// The library's title on the boxes of its letter windows.
const QString kPerivo = QStringLiteral("Perivo");
} // namespace

void frmLetter2::setUpAttachments()
{
    // Creates mnPopAtt, which the last connect below takes as its sender, so this call has to stay
    // first.
    CreateAttachMenu();
    connect(LvwAttach, &Forms::ListView::KeyDown, this, &frmLetter2::LvwAttach_KeyDown);
    connect(LvwAttach, &Forms::ListView::DblClick, this, &frmLetter2::LvwAttach_DblClick);
    connect(LvwAttach, &Forms::ListView::MouseUp, this, &frmLetter2::LvwAttach_MouseUp);
    connect(mnPopAtt, &Forms::PopupMenu::Click, this, &frmLetter2::mnPopAtt_Click);
}

void frmLetter2::CreateAttachMenu()
{
    mnPopAtt = createPartMenu(this, LvwAttach);
}

// Reads one part from a database and a snapshot opened and closed for this call. row counts from 0
// in the stored letter, so callers pass an item's Tag less one. The letter is the one whose key is
// current in viewer.list at the moment of the call.
QByteArray frmLetter2::partBytes(int row)
{
    Dao::Database db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
    Dao::Recordset rs = db.OpenRecordset(m_perivo.GetAttachRecordSource(viewer.list.currentKey()), Dao::dbOpenSnapshot);
    const QByteArray data = LetterParts::partData(rs, row);
    rs.Close();
    db.Close();
    return data;
}

void frmLetter2::LvwAttach_KeyDown(int &KeyCode, int Shift)
{
    if (KeyCode == Forms::vbKeyReturn && Shift == 0)
        LvwAttach_DblClick();
}

// Opens the selected part from its file in the mail files folder. Nothing is read from the
// database here, so a part without a file there is passed over silently.
void frmLetter2::LvwAttach_DblClick()
{
    Forms::ListItem *item = LvwAttach->ListItems().Count() > 0 ? LvwAttach->SelectedItem() : nullptr;
    if (!item)
        return;
    // Items count from 1, while FileNames, IsAttachments and AVPChk count from 0: item 1 is
    // described by entry 0 of each list.
    const int i = item->Index() - 1;
    const QString name = FileNames.value(i);
    // The first entry counts as the letter's body when it is named message.html in any letter case
    // and m_lastName is empty. The body skips the file test below but is not opened either.
    const bool body = i == 0 && name.compare(u"message.html", Qt::CaseInsensitive) == 0 && m_lastName.isEmpty();
    const QString path = QDir(WinPath::toNative(m_perivo.MailFilesFolder())).filePath(name);
    if (!body && (name.isEmpty() || !QFileInfo(path).isFile()))
        return;
    // mayOpen stands first in the condition, so it is called for the body too; only after that
    // does body stop the opening.
    if (!LetterAttachments::mayOpen(AVPChk.value(i), kPerivo) || body)
        return;
    LetterAttachments::openFile(path, item->Text(), kPerivo);
}

void frmLetter2::LvwAttach_MouseUp(int Button, int Shift, double x, double y)
{
    popUpPartMenu(*mnPopAtt, *LvwAttach, Button, Shift, x, y);
}

// Chooses the action by the item's key, not its position, so the menu can be reordered freely. A
// VbError thrown by any of the four handlers, for example when the database cannot be opened, is
// reported here; the handlers don't catch it themselves.
void frmLetter2::mnPopAtt_Click(int ItemNumber)
{
    const QString key = mnPopAtt->ItemKey(ItemNumber);
    try {
        if (key == u"Save")
            mnuPopAttSave_Click();
        else if (key == u"Delete")
            mnuPopAttDelete_Click();
        else if (key == u"AVP")
            CheckAttachFiles();
        else if (key == u"HTML")
            mnuPopAttHTML_Click();
    } catch (const Vb::VbError &e) {
        m_perivo.msgError(e, QStringLiteral("frmLetter2.mnPopAtt_Click"));
    }
}

void frmLetter2::mnuPopAttSave_Click()
{
    Forms::ListItem *item = LvwAttach->SelectedItem();
    if (!item)
        return;
    // Tag is the part's row in the stored letter, counted from 1, and partBytes wants it from 0:
    // Tag 3 reads row 2. It is kept apart from the item's place in the list, which is what Index
    // gives.
    const int row = item->Tag().toInt() - 1;
    QString target;
    // The bytes are passed as a callback, so the database is read only when saveAs calls it.
    // target is filled through the pointer and names the file in the failure message.
    if (LetterAttachments::saveAs(item->Text(), {}, [&] { return partBytes(row); }, &target)
        == LetterAttachments::SaveResult::Failed)
        Boxes::MsgBox(QStringLiteral("Не удалось сохранить файл ") + target, Boxes::vbExclamation, QStringLiteral("Perivo"));
}

// Deletes in a fixed order: the stored row, the scratch file, the list item with its three
// parallel entries, and then the tags of the remaining items. If the database step throws, the
// window's lists are still untouched and go on matching the stored letter.
void frmLetter2::mnuPopAttDelete_Click()
{
    Forms::ListItem *item = LvwAttach->ListItems().Count() > 0 ? LvwAttach->SelectedItem() : nullptr;
    if (!item || !LetterAttachments::confirmDelete({item->Text()}, kPerivo))
        return;
    // Both numbers are copied now because the item is removed from the list further down, and the
    // steps after that still need them.
    const int index = item->Index(), tag = item->Tag().toInt();
    const qint32 key = viewer.list.currentKey();
    Dao::Database db = Dao::DBEngine::OpenDatabase(m_perivo.GetDatabaseName());
    LetterParts::deleteRows(db, key, {tag - 1});
    db.Close();
    // The rows after the deleted one move up by one; every item keeps its own row and state.
    const QString file = FileNames.value(index - 1);
    if (!file.isEmpty())
        QFile::remove(QDir(WinPath::toNative(m_perivo.MailFilesFolder())).filePath(file));
    // The list and the three parallel lists lose the same place, here by index and below by index
    // - 1. Leaving one out would make the remaining items show another part's name or check state.
    LvwAttach->ListItems().Remove(index);
    FileNames.removeAt(index - 1);
    IsAttachments.removeAt(index - 1);
    AVPChk.removeAt(index - 1);
    for (int i = 1; i <= LvwAttach->ListItems().Count(); ++i) {
        Forms::ListItem *it = LvwAttach->ListItems().Item(i);
        // Only tags above the deleted one shrink: with tags 1, 2, 3 and the second part deleted, 3
        // becomes 2 and 1 stays. Without this, saving or checking a later part would read the
        // wrong row.
        if (it->Tag().toInt() > tag)
            it->setTag(it->Tag().toInt() - 1);
    }
    if (index == 1) {
        // The last row changed: the HTML tab follows the new one.
        mailHeader h;
        // Cleared before the read, so it stays empty when the letter cannot be read or has no
        // parts left.
        m_lastName.clear();
        if (m_perivo.ReadLetter(key, h) && !h.attFiles.isEmpty())
            m_lastName = h.attFiles.constLast().fname;
        // The HTML tab stays only while a part is left and the last entry of attFiles has no name.
        const bool html = !FileNames.isEmpty() && m_lastName.isEmpty();
        // Leaves tab 1 before it is hidden, so that the hidden tab is not the current one.
        if (!html && SSTab1->Tab() == 1)
            SSTab1->setTab(0);
        SSTab1->setTabVisible(1, html);
        if (!html)
            DHTMLEdit1->setDocumentHTML({});
    }
}

void frmLetter2::mnuPopAttHTML_Click()
{
    Forms::ListItem *item = LvwAttach->SelectedItem();
    if (!item)
        return;
    LetterAttachments::showHtmlSource(m_perivo, partBytes(item->Tag().toInt() - 1), item->Text());
}

void frmLetter2::CheckAttachFiles()
{
    // The callback brings up the options, for findProgram to use when it needs them. An empty path
    // afterwards means there is no program to run, and nothing is marked.
    const Antivirus::Program program = Antivirus::findProgram([this] { m_perivo.ChangeOptions(0); });
    if (program.path.isEmpty())
        return;
    // The selected parts in the scratch folder (those missing written there), in list order.
    const QDir folder(WinPath::toNative(m_perivo.MailFilesFolder()));
    folder.mkpath(QStringLiteral("."));
    // Three lists filled in step: items holds list places from 1 for AVPChk, rows holds stored
    // rows from 0 for markRows, and files holds the paths for the program.
    QList<int> items, rows;
    QStringList files;
    for (int i = 1; i <= LvwAttach->ListItems().Count(); ++i) {
        Forms::ListItem *item = LvwAttach->ListItems().Item(i);
        const QString name = FileNames.value(i - 1);
        if (!item->Selected() || name.isEmpty())
            continue;
        const QString file = folder.filePath(name);
        if (!QFileInfo::exists(file))
            LetterParts::writePart(file, partBytes(item->Tag().toInt() - 1));
        items << i;
        rows << item->Tag().toInt() - 1;
        files << file;
    }
    // Lets waiting events, repaints among them, be handled before the program starts and the
    // question comes up.
    QCoreApplication::processEvents();
    if (files.isEmpty())
        return;
    Antivirus::start(program, files, Proc::SW_SHOWNORMAL);
    // One answer covers the whole selection: each file handed to the program gets the same state,
    // first in its stored row and then in AVPChk.
    const int state = Antivirus::stateOf(Antivirus::askFound(kPerivo));
    Antivirus::markRows(m_perivo, viewer.list.currentKey(), rows, state);
    for (int i : items)
        if (i - 1 < AVPChk.size())
            AVPChk[i - 1] = state;
}

// Gives one line for tab 2 with its caption and "shown" or "hidden", then a "Part" line for each
// item. With one item a.txt the second line is "Part a.txt".
QByteArray frmLetter2::attachProbe() const
{
    QByteArray text = "FilesTab " + SSTab1->TabCaption(2).toUtf8() + ' ' + (SSTab1->TabVisible(2) ? "shown" : "hidden")
                      + '\n';
    for (int i = 1; i <= LvwAttach->ListItems().Count(); ++i)
        text += "Part " + LvwAttach->ListItems().Item(i)->Text().toUtf8() + '\n';
    return text;
}

} // namespace PerivoWindows
