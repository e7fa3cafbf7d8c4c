/*
 * Fills the folder tree and, when a folder is clicked, reloads the letter list and the letter view
 * to match it. A click passes through TreeView1_NodeClick to nodeClick, which resets the shared
 * list, view and pack data, then hands over to packsClick for "Пачки" or to mailFolderClick for
 * the other folders. The picture key ties it together: the same string is the node's key, its
 * image and the lookup value in kFolders. The handlers keep almost no state here and work on the
 * controls reached through m_main.
 */
#include "Email/frmFolders.h"
#include "Email/frmSortOk.h"

#include "Email/EmailLogic.h"
#include "Email/LetterList.h"
#include "Email/MDIForm1.h"
#include "Email/frmList.h"
#include "Email/frmText.h"
#include "Perivo/Perivo.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/windows/Lvwscroll.h"

namespace Email {

namespace {

// What differs between mail folders in the list and the view. image is compared with the clicked
// node's picture key, so both spellings must stay equal.
struct FolderSettings {
    const char16_t *image;
    const char16_t *dateTitle;  // column 5
    const char16_t *sortField;
    const char16_t *dateTip;    // the letter view's date label
};

// "Пачки" has no row because nodeClick sends it to packsClick. A new mail folder needs a row here,
// or mailFolderClick returns before loading anything.
constexpr FolderSettings kFolders[] = {
    {u"Inbox", u"Отправлено", u"DateReceived", u"Дата отправки"},
    {u"Outbox", u"Написано", u"DateWrote", u"Дата отправки"},
    {u"Sent", u"Отправлено", u"DateWrote", u"Дата отправки"},
    {u"RecycleBin", u"Написано", u"DateWrote", u"Дата отправки или написания"},
    {u"Черновики", u"Написано", u"DateWrote", u"Дата написания"},
};

} // namespace

frmFolders::frmFolders(MDIForm1 &main, QWidget *parent) : Forms::Form(QStringLiteral("frmFolders")), m_main(main)
{
    setParent(parent);
    // Lets the form see keys while the tree has the focus; the F11 handler below depends on it.
    setKeyPreview(true);
    // These keys must cover the image names that folderNodes() returns, since the nodes below
    // refer to their pictures by key.
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    for (const auto &[key, names] : std::initializer_list<std::pair<const char *, const char *>>{
             {"CloseFold", "folder"}, {"OpenFold", "folder-open"}, {"Inbox", "mail-folder-inbox folder"},
             {"Outbox", "mail-folder-outbox folder"}, {"Sent", "mail-folder-sent mail-send folder"},
             {"RecycleBin", "user-trash folder"}, {"Черновики", "accessories-text-editor text-x-generic"},
             {"Пачки", "folder-documents folder"}})
        ImageList1->Add(QString::fromUtf8(key), themePicture(names, QString::fromUtf8(key)));
    TreeView1 = AddControl<Forms::TreeView>(QStringLiteral("TreeView1"));
    TreeView1->setImageList(ImageList1);
    // Keyed by their pictures, so that callers find a folder by its kind.
    for (const EmailLogic::MailFolderNode &n : EmailLogic::folderNodes())
        TreeView1->Nodes().Add(nullptr, Forms::NodeCollection::tvwLast, n.image, n.text, n.image, n.image);
    // Connected after the nodes are added, so filling the tree cannot start a reload.
    connect(TreeView1, &Forms::TreeView::NodeClick, this, [this](Forms::Node *n) { TreeView1_NodeClick(n); });
    connect(this, &Forms::Form::Resize, this, [this] {
        TreeView1->setGeometry(client()->rect());
        placeSortReview();
    });
    connect(this, &Forms::Form::KeyUp, this, [this](int &KeyCode, int) {
        // 122 is F11. KeyCode is a reference, and zeroing it marks the key as consumed.
        if (KeyCode == 122) {
            KeyCode = 0;
            m_main.MaximizeForm();
        }
    });
}

// Returns the picture key, such as "Inbox", not the visible text; empty when nothing is selected.
QString frmFolders::folderKind() const
{
    Forms::Node *n = TreeView1->SelectedItem();
    return n ? n->Image() : QString();
}

// Lays the frmSortOk panel exactly over this form. The panel is looked up on each call, so nothing
// happens until it exists. mapTo needs an ancestor as its target, hence the isAncestorOf check: a
// form at (0, 60) in the host, 200 by 400, gives the panel the rectangle (0, 60, 200, 400).
void frmFolders::placeSortReview()
{
    auto *panel = m_main.findChild<frmSortOk *>(QStringLiteral("frmSortOk"));
    QWidget *host = panel ? panel->parentWidget() : nullptr;
    if (host && host->isAncestorOf(this))
        panel->setGeometry(QRect(mapTo(host, QPoint(0, 0)), size()));
}

void frmFolders::TreeView1_NodeClick(Forms::Node *node)
{
    if (!node)
        return;
    // A VbError from any step of the reload ends in a message here; the steps already done are not
    // undone.
    try {
        nodeClick(node);
    } catch (const Vb::VbError &e) {
        m_main.perivo().msgError(e, QStringLiteral("frmFolders.TreeView1_NodeClick"));
    }
}

void frmFolders::nodeClick(Forms::Node *node)
{
    MDIForm1 &m = m_main;
    frmList &list = *m.List;
    Perivo &p = m.perivo();
    m.setStatus(m.statusText());
    p.ClearMailFiles();
    list.PackNumber = 0;
    // The 1-based row of the current pack, 0 for none: AbsolutePosition 4 gives 5. It has to be
    // read before Data2 is refreshed below, which replaces the position.
    int remembered = 0;
    Dao::Recordset &packs = list.Data2->recordset();
    if (packs.isValid() && packs.isOpen() && packs.AbsolutePosition() >= 0)
        remembered = packs.AbsolutePosition() + 1;
    m.Text->ScaledPhoto->setPicture({});
    m.Text->lblSender->clear();
    list.clearList();
    // Shown again by the list when a pack is chosen.
    m.showButtonMenu("NewPack", "MailList", false);
    // Headings for a list of letters. They are set on every click because packsClick overwrites
    // columns 1 and 8 afterwards.
    Forms::ColumnHeaderCollection &cols = list.ListView1->ColumnHeaders();
    cols.Item(8)->setText({});
    cols.Item(8)->setIcon(QStringLiteral("Attach"));
    cols.Item(1)->setText(QStringLiteral("Тема"));
    list.Data2->setRecordSource(p.GetPacksRecordSource(m.txtPrj->Text(), m.prjfiltr, false, m.IsInsArc()));
    list.Data2->Refresh();
    m.Text->lvwTo->ListItems().Clear();
    m.Text->lvwTo->hide();
    m.Text->Form_Resize();
    const QString image = node->Image();
    if (image == u"Пачки")
        packsClick(remembered);
    else
        mailFolderClick(image);
    // The project column shows only while every letter is listed.
    cols.Item(2)->setWidth(!m.txtPrj->Text().isEmpty() || m.prjfiltr == NoPrj ? 0 : list.ColPrjDefwidth);
}

// Shows one mail folder, relying on the reset nodeClick has just done. The recycle bin also reads
// packs before its letters.
void frmFolders::mailFolderClick(const QString &image)
{
    MDIForm1 &m = m_main;
    frmList &list = *m.List;
    Perivo &p = m.perivo();
    const FolderSettings *f = nullptr;
    for (const FolderSettings &s : kFolders)
        if (image == s.image)
            f = &s;
    if (!f)
        return;
    const bool recycle = image == u"RecycleBin";
    // Visibility changes first, then Form_Resize lays the view out for it.
    m.Text->lvwTo->setVisible(image == u"Outbox" || image == u"Sent" || image == u"Черновики");
    m.Text->Form_Resize();
    m.tbPrj->Buttons().Item(QStringLiteral("HidePackItems"))->setVisible(image != u"Черновики");
    QString stored;
    for (const EmailLogic::MailFolderNode &n : EmailLogic::folderNodes())
        if (n.image == image)
            stored = n.stored;
    m.showButton("Del", !recycle);
    m.showButton("Restore", recycle);
    m.showButton("ReDistrPack", false);
    m.showButtonMenu("NewPack", "PackProp", false);
    list.ListView1->ColumnHeaders().Item(5)->setText(QString::fromUtf16(f->dateTitle));
    // Letters are shown one by one: the view's navigator and delete buttons go.
    m.Text->ShowDataMsg(false);
    m.Text->lblDataSent->setToolTipText(QString::fromUtf16(f->dateTip));
    const QString project = m.txtPrj->Text();
    // nodeClick loaded Data2 with false as the third argument; the recycle bin queries again with
    // true before readPacks. The first row is then clicked in code, so the view follows it as it
    // would a user's click.
    if (recycle) {
        list.Data2->setRecordSource(p.GetPacksRecordSource(project, m.prjfiltr, true, m.IsInsArc()));
        list.Data2->Refresh();
        list.ListView1->setTag(QString::number(list.readPacks(true)));
        m.Text->ShowDataMsg(true);
        if (list.ListView1->ListItems().Count() > 0) {
            Forms::ListItem *first = list.ListView1->ListItems().Item(1);
            list.ListView1->setSelectedItem(first);
            first->EnsureVisible();
            list.ListView1_ItemClick(first);
        }
    }
    Dao::DataControl &letters = *m.Data1;
    letters.setDatabaseName(p.GetDatabaseName());
    letters.setConnect(QStringLiteral("Access"));
    letters.setRecordSource(p.GetRecordSource(stored, project, m.prjfiltr | m.HidePackItemsFlag(),
                                              QString::fromUtf16(f->sortField), m.IsInsArc()));
    // Refresh runs the query set above, so it must come before RereadData fills the list from it.
    letters.Refresh();
    list.RereadData();
    Lvwscroll::instance().SetMaxColWidth(list.ListView1);
    // An empty folder shows no letter: the view follows its data, which holds none.
    if (list.ListView1->ListItems().Count() == 0)
        m.Text->Data1_Reposition();
}

// remembered is the 1-based pack row from before the reload, or 0. Data2 already holds the packs
// query from nodeClick.
void frmFolders::packsClick(int remembered)
{
    MDIForm1 &m = m_main;
    frmList &list = *m.List;
    Perivo &p = m.perivo();
    m.tbPrj->Buttons().Item(QStringLiteral("HidePackItems"))->setVisible(false);
    m.showButton("Del", true);
    m.showButton("Restore", false);
    m.showButton("ReDistrPack", true);
    list.ListView1->setTag(QString::number(list.readPacks(false)));
    m.Text->ShowDataMsg(true);
    m.Text->lblDataSent->setToolTipText(QStringLiteral("Дата отправки или написания"));
    const int n = list.ListView1->ListItems().Count();
    m.showButtonMenu("NewPack", "PackProp", n > 0);
    if (n == 0) {
        // No pack: the view's data holds no letter.
        Dao::DataControl &letters = *m.Data1;
        letters.setDatabaseName(p.GetDatabaseName());
        letters.setConnect(QStringLiteral("Access"));
        letters.setRecordSource(p.GetRecordSource(QStringLiteral("ggg"), QStringLiteral("kkk"), CurPrj,
                                                  QStringLiteral("DateReceived"), false));
        letters.Refresh();
        m.Text->Data1_Reposition();
    } else {
        // The list may have shrunk: with 3 packs, remembered 2 selects row 2, while 5 or 0 falls
        // back to row 1.
        Forms::ListItem *it = list.ListView1->ListItems().Item(remembered >= 1 && remembered <= n ? remembered : 1);
        list.ListView1->setSelectedItem(it);
        if (remembered >= 1 && remembered <= n)
            it->EnsureVisible();
        list.ListView1_ItemClick(it);
    }
    // Replaces the letter headings from nodeClick. Numbering and column widths come last, once the
    // rows and headings are in place.
    Forms::ColumnHeaderCollection &cols = list.ListView1->ColumnHeaders();
    cols.Item(8)->setIcon(QString());
    cols.Item(8)->setText(QStringLiteral("№"));
    cols.Item(1)->setText(QStringLiteral("Имя пачки"));
    frmList::RenumLvwItems(*list.ListView1, 8);
    Lvwscroll::instance().SetMaxColWidth(list.ListView1);
}

} // namespace Email
