// The drop-down commands of the main toolbar: a letter from a template, the import of a letter
// file, the address book, the pack commands, the sorting rules, the sort report and the about
// window.

#include "Email/MDIForm1.h"
#include "Email/MDIForm1Menus.h"

#include <QFileInfo>
#include <QPointer>

#include "Email/core/LetterImport.h"
#include "Email/core/MailReceiveRun.h"
#include "Email/core/MailSendRun.h"
#include "Email/core/SortRun.h"
#include "Email/frmFolders.h"
#include "Email/frmList.h"
#include "Email/frmRuleProp.h"
#include "Email/frmText.h"
#include "Lomdex/cAddressbook.h"
#include "Perivo/Perivo.h"
#include "Perivo/mmDialog/mmDialog.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Jet/DataControl.h"

#include <memory>

namespace Email {

namespace ToolbarMenus {

namespace {

// Repeats the folder tree's click on its current node, so the list and the view are rebuilt from
// the database after a command has changed the packs. List items held from before this call must
// not be used after it.
void refill(MDIForm1 &main)
{
    main.NodeClick(main.TreeView1->SelectedItem());
}

} // namespace

// The selected letter's subject, sender and recipient prefill the new pack only when the Inbox is
// on view and the row has a positive letter key. In other cases useDefaults is false and any
// defaults passed are blank.
void newPack(MDIForm1 &main)
{
    Perivo &p = main.perivo();
    Forms::ListItem *sel = main.ListView1->ListItems().Count() > 0 ? main.ListView1->SelectedItem() : nullptr;
    Perivo::PackLetterDefaults defaults;
    const bool useDefaults = sel && main.Folders->folderKind() == u"Inbox" && main.List->letterKey(sel) > 0;
    if (useDefaults) {
        Dao::Database db = Dao::DBEngine::OpenDatabase(p.GetDatabaseName(), false, true);
        Dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Subject, [From], [To] FROM Letters WHERE [key]=%1").arg(main.List->letterKey(sel)),
            Dao::dbOpenSnapshot);
        // If the letter's record is gone, the three fields stay empty, while useDefaults remains
        // true.
        if (!rs.eof()) {
            defaults.Subject = p.NullConvStr(rs.value(QStringLiteral("Subject")));
            defaults.From = p.NullConvStr(rs.value(QStringLiteral("From")));
            defaults.To = p.NullConvStr(rs.value(QStringLiteral("To")));
        }
        rs.Close();
        db.Close();
    }
    p.NewPack(main.List->Data2, main.txtPrj->Text(), main.IsInsArc(), useDefaults, sel ? &defaults : nullptr);
    refill(main);
}

// Ties the selected row to its pack record by position, lets the user edit that record, then
// brings the list back to the same place. A refused or cancelled change, reported as false, leaves
// the list untouched.
void packProperties(MDIForm1 &main)
{
    if (main.Folders->folderKind() != u"Пачки" || !main.List->Data2)
        return;
    Dao::DataControl &packs = *main.List->Data2;
    Forms::ListView *list = main.ListView1;
    Forms::ListItem *sel = list->SelectedItem();
    // Rows count from 1 and record positions from 0: the third row has Index 3 and gives p = 2.
    // Without a selection p is 0, the first record.
    const int p = sel ? sel->Index() - 1 : 0;
    try {
        Dao::Recordset &rs = packs.recordset();
        // A DAO recordset knows its full extent only once the last record has been visited, so
        // this comes before the positioning. An error in either step, as on an empty set, is
        // dropped and the command goes on.
        rs.MoveLast();
        rs.setAbsolutePosition(p);
    } catch (const Vb::VbError &) {
    }
    bool left = false;
    if (!main.perivo().ChangePackProperty(packs, main.Data1, &left))
        return;
    sel = list->SelectedItem();
    // A pack that left this list loses its row; one that stayed only has its name refreshed from
    // the edited record.
    if (left && sel) {
        list->ListItems().Remove(sel->Index());
        if (list->ListItems().Count() > 0 && list->SelectedItem())
            list->SelectedItem()->setSelected(true);
    } else if (sel) {
        sel->setText(main.perivo().NullConvStr(packs.recordset().value(QStringLiteral("Name"))));
    }
    refill(main);
    // The rebuild has replaced the rows, so the place is found by number. If row 3 of 5 left, the
    // row now third is selected; if it was row 3 of 3, p + 1 = 3 exceeds the count of 2 and
    // nothing is reselected.
    if (Forms::ListItem *again = p + 1 <= list->ListItems().Count() ? list->ListItems().Item(p + 1) : nullptr) {
        list->setSelectedItem(again);
        again->setSelected(true);
        again->EnsureVisible();
        // The click handler is called directly so that the view follows the row selected here.
        main.List->ListView1_ItemClick(again);
    }
}

void packList(MDIForm1 &main)
{
    qint32 pack = 0;
    main.perivo().SelectPack(pack, main.txtPrj->Text(), main.IsInsArc(), main.prjfiltr, false,
                             [&main](const QString &text) { main.setStatus(text); });
    // Runs whatever was chosen, since the pack number is not read back.
    refill(main);
}

void letterManager(MDIForm1 &main)
{
    // One letter manager object for the whole run.
    static std::unique_ptr<mmDialog> dialog;
    if (!dialog)
        dialog = std::make_unique<mmDialog>();
    // Set on each call, because the kept object would otherwise still hold the project of the
    // previous one.
    const QString project = main.txtPrj->Text();
    dialog->Right_rProject = project;
    // An empty project means the root even when the archive is on; only a named project is divided
    // into archive and current.
    dialog->Right_tRoot = project.isEmpty() ? mmDialog::InsRoot : main.IsInsArc() ? mmDialog::InsArc : mmDialog::InsPrj;
    dialog->Show();  // the letter manager says itself when it cannot be reached
}

// Acts only on a row whose icon is "Pack", by handing the list's own key handler Enter with Shift.
void packLetters(MDIForm1 &main)
{
    Forms::ListView *list = main.ListView1;
    Forms::ListItem *sel = list->ListItems().Count() > 0 ? list->SelectedItem() : nullptr;
    if (!sel || sel->Icon() != u"Pack")
        return;
    int key = 13;
    main.List->ListView1_KeyDown(key, 1);
}

void addressBook(MDIForm1 &main)
{
    cAddressbook book;
    book.setAppPath(main.perivo().AppPath());
    book.setRProject(main.txtPrj->Text());
    book.setInsArcPrj(main.IsInsArc());
    book.ShowAddressBook();
}

// Opens the rule list by its registered name, so registerRuleList must have run first.
void allRules(MDIForm1 &)
{
    Boxes::Dialog(QStringLiteral("frmRuleProp"));
}

void registerRuleList(MDIForm1 &main)
{
    static QPointer<MDIForm1> owner;
    // Set before the early return: the handler is registered once, but a main window created later
    // still becomes the one it uses.
    owner = &main;
    if (Boxes::registeredDialog(QStringLiteral("frmRuleProp")))
        return;
    Boxes::registerDialog(QStringLiteral("frmRuleProp"), [](const QVariantMap &) {
        // QPointer turns null when the main window is destroyed, and the request then returns an
        // empty answer.
        if (!owner)
            return QVariantMap();
        frmRuleProp rules(owner->perivo(), owner);
        rules.statusText = [](const QString &text) {
            if (owner)
                owner->StatusBar1->Panels().Item(1)->setText(text);
        };
        rules.showAllRules();
        rules.Show(Forms::vbModal, owner);
        // The modal Show has returned by now; the unload runs while the form, a local object,
        // still exists.
        rules.runUnload(Forms::vbFormCode);
        return QVariantMap();
    });
}

} // namespace ToolbarMenus

// "Send" and "Get" are recognised by their button, as their items stand for accounts and are told
// apart by index. The other commands go by item key alone, and an unknown key does nothing.
void MDIForm1::Toolbar1_ButtonMenuClick(const QString &buttonKey, const QString &itemKey, int itemIndex)
{
    if (buttonKey == u"Send") {
        // Goes through transfer, so that closing the window during the wait postpones the teardown
        // until the run returns.
        transfer([this, itemIndex] { m_send->SendAccountLetters(itemIndex); });
    } else if (buttonKey == u"Get") {
        transfer([this, itemIndex] { m_receive->OpenAccountMailbox(itemIndex); });
    } else if (itemKey == u"SelectTemplate") {
        guarded([this] {
            const QString path = m_perivo->SelectFile(Perivo::ActionOpen);
            if (!path.isEmpty())
                m_perivo->NewLetter(Perivo::html, txtPrj->Text(), prjfiltr, IsInsArc(), path, this);
        });
    } else if (itemKey == u"ImportLetterFromFile") {
        Boxes::FileDialogRequest req;
        req.kind = Boxes::FileDialogRequest::Open;
        req.filter = QStringLiteral("Web-архив (*.mht,*.eml)|*.mht;*.eml");
        req.title = QStringLiteral("Импорт письма из файла");
        const Boxes::FileDialogAnswer a = Boxes::FileDialog(req);
        if (a.cancelled)
            return;
        try {
            // The hourglass on the main window while the letter is read.
            LetterImport::ImportLetter(*m_perivo, a.fileName, IsInsArc(), [this](bool busy) {
                if (busy)
                    setCursor(Qt::WaitCursor);
                else
                    unsetCursor();
            });
        } catch (const Vb::VbError &) {
        }
        // Reached after a failed import too, as its error is dropped above; only a cancelled file
        // dialog skips it.
        refreshList();
    } else if (itemKey == u"AddrBook") {
        ToolbarMenus::addressBook(*this);
    } else if (itemKey == u"PackProp") {
        guarded([this] { ToolbarMenus::packProperties(*this); });
    } else if (itemKey == u"PacksList") {
        guarded([this] { ToolbarMenus::packList(*this); });
    } else if (itemKey == u"Sorvik") {
        ToolbarMenus::letterManager(*this);
    } else if (itemKey == u"MailList") {
        ToolbarMenus::packLetters(*this);
    } else if (itemKey == u"AllRules") {
        guarded([this] { ToolbarMenus::allRules(*this); });
    } else if (itemKey == u"SortReport") {
        // Before any sort run there is no report, and nothing to show.
        if (!QFileInfo::exists(WinPath::toNative(SortRun::ReportPath())))
            return;
        Boxes::Dialog(QStringLiteral("frmHTMLReport"),
                      {{QStringLiteral("FileName"), SortRun::ReportPath()},
                       {QStringLiteral("isSortReport"), true},
                       {QStringLiteral("Owner"), QVariant::fromValue<QWidget *>(this)}});
    } else if (itemKey == u"About") {
        Boxes::Dialog(QStringLiteral("frmAbout"));
    }
}

} // namespace Email
