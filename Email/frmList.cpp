/*
 * Shows one mail folder as rows, packs on top and letters below, and keeps the letter view on the
 * selected row. RereadData appends the letter rows and notes their keys in the same order, while
 * the list's Tag holds the number of pack rows; together they turn a row number into a letter key
 * or a record position. A click on a row moves the letter view's data to the matching record, and
 * the menu commands then work on that row. Commands that change what is stored mostly end in
 * LvwRefresh, which clicks the folder node again and so replaces the rows: item pointers taken
 * before it are dead afterwards.
 */
#include "Email/frmList.h"

#include "Lomdex/cAddressbook.h"
#include "Email/EmailLogic.h"
#include "Email/LetterList.h"
#include "Email/MDIForm1.h"
#include "Email/frmFolders.h"
#include "Email/frmText.h"
#include "Glimra/MakeGlimra.h"
#include "Perivo/Perivo.h"
#include "Perivo/windows/FormsPackList.h"
#include "Perivo/windows/frmLetter2.h"
#include "Perivo/formats/DateTime.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Timer.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/TreeView.h"
#include "Platform/Jet/DataControl.h"
#include "Platform/Html/HtmlView.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/OpenFolderDlg.h"
#include "Quenta/cQuenta.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QHeaderView>
#include <QTreeView>

namespace Email {

namespace {

// key is what the click handlers compare, and picture is a key of imlMenu.
struct MenuItem {
    const char *key;
    const char *caption;
    const char *picture;  // "" for none
    bool sub = false;     // under "cp"
};

// "cp" must stand before its sub rows, because BuildLetterMenu learns the parent's number when it
// adds that row. The separators have keys of their own so that ListView1_MouseUp can hide some of
// them.
const MenuItem kLetterMenu[] = {
    {"AVP", "Проверить на вирусы", "AVP"},
    {"l1", "-", ""},
    {"cp", "Кодировка", "CP"},
    {"cpWIN", "Windows 1251", "", true},
    {"cpKOI", "КОИ-8r", "", true},
    {"cpISO", "ISO-8859-5", "", true},
    {"cpDOS", "DOS-861", "", true},
    {"cpUTF8", "UTF-8", "", true},
    {"l2", "-", ""},
    {"SelectFolder", "Составной проект ...", "Folder"},
    {"l3", "-", ""},
    {"SelectPack", "Пачка...", "Pack"},
    {"l4", "-", ""},
    {"AddAddrBook", "Добавить отправителя в Адресную книгу", "AddrBook"},
    {"l5", "-", ""},
    {"NoSort", "Пометить как неотсортированое", "NoSort"},
    {"NoPack", "Исключить из Пачки", "NoPack"},
    {"l6", "-", ""},
    {"Arc", "Отправить в Архив", "Arc"},
};

// "Arc" has the same key as in the letter menu, since ListView1_MouseUp rewrites its caption and
// picture in both menus in one loop.
const MenuItem kPackMenu[] = {
    {"Prop", "Свойства пачки", "Prop"},
    {"lpA", "-", ""},
    {"Arc", "Отправить в Архив", "Arc"},
    {"Remove", "Переместить в проект ...", "Folder"},
};

const QString kRecycle = QStringLiteral("RecycleBin");

} // namespace

frmList::frmList(MDIForm1 &main, frmFolders &folders, frmText &text, QWidget *parent)
    : Forms::Form(QStringLiteral("frmList")), m_main(main), m_folders(folders), m_text(text)
{
    setParent(parent);
    setKeyPreview(true);
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    // These keys are more than pictures: a row's Icon() equal to "Pack" is what tells a pack from
    // a letter throughout this class, and mnuPopNoSort_Click accepts rows by four of the folder
    // keys. Renaming one changes behaviour.
    for (const auto &[key, names] : std::initializer_list<std::pair<const char *, const char *>>{
             {"Letter", "mail-message mail-unread"}, {"CloseFold", "folder"}, {"Attach", "mail-attachment"},
             {"Check", "emblem-ok emblem-default"}, {"UnCheck", "dialog-cancel window-close"}, {"Read", "mail-read"},
             {"Pack", "package-x-generic folder"}, {"ReturnFolder", "go-up"}, {"Inbox", "mail-folder-inbox folder"},
             {"Outbox", "mail-folder-outbox folder"}, {"Sent", "mail-folder-sent mail-send folder"},
             {"Rough copies", "accessories-text-editor text-x-generic"}})
        ImageList1->Add(QString::fromUtf8(key), themePicture(names, QString::fromUtf8(key)));
    imlMenu = new Forms::ImageList(QStringLiteral("imlMenu"), this);
    for (const auto &[key, names] : std::initializer_list<std::pair<const char *, const char *>>{
             {"AVP", "security-high dialog-password"}, {"Folder", "folder"}, {"Pack", "package-x-generic"},
             {"AddrBook", "x-office-address-book contact-new"}, {"Prop", "document-properties"},
             {"Arc", "package-x-generic folder-saved-search"}, {"Prj", "folder-documents folder"},
             {"CP", "preferences-desktop-locale format-text-bold"}, {"NoSort", "edit-clear"},
             {"NoPack", "list-remove edit-cut"}})
        imlMenu->Add(QString::fromLatin1(key), themePicture(names, QString::fromLatin1(key)));

    ListView1 = AddControl<Forms::ListView>(QStringLiteral("ListView1"));
    ListView1->setView(Forms::ListView::lvwReport);
    // Subjects and pack names are not edited in place: nothing would store them.
    ListView1->setLabelEdit(Forms::ListView::lvwManual);
    ListView1->setSmallIcons(ImageList1);
    ListView1->setIcons(ImageList1);
    ListView1->setColumnHeaderIcons(ImageList1);
    // The Tag holds the number of pack rows at the top of the list, as text; packItems reads it
    // back.
    ListView1->setTag(QStringLiteral("0"));
    // Column numbers count from 1 and sub-items run one behind: the project is column 2 and
    // SubItems(1), the pack name is column 9 and SubItems(8). The code addresses cells by these
    // numbers, so a column put in the middle shifts them all.
    static const struct { const char *key, *text; double width; const char *icon; int align; } cols[] = {
        {"", "Тема", 2500, "", 0},        {"Folder", "Проект", 2500, "CloseFold", 0},
        {"", "От", 3500, "", 0},          {"", "Получено", 2000, "", 0},
        {"", "Написано", 2000, "", 0},    {"", "Размер", 1440, "", 0},
        {"", "Кому", 2000, "", 0},        {"", "", 400, "Attach", Forms::ColumnHeader::lvwColumnCenter},
        {"", "Пачка", 2500, "", 0}};
    for (const auto &c : cols)
        ListView1->ColumnHeaders().Add(0, QString::fromLatin1(c.key), QString::fromUtf8(c.text), c.width, c.align,
                                       QString::fromLatin1(c.icon));
    // The attachment mark stands leftmost and keeps its column number.
    ListView1->reportView()->header()->moveSection(7, 0);
    connect(ListView1, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *i) { ListView1_ItemClick(i); });
    connect(ListView1, &Forms::ListView::DblClick, this, [this] { ListView1_DblClick(); });
    connect(ListView1, &Forms::ListView::KeyDown, this, [this](int &k, int s) { ListView1_KeyDown(k, s); });
    connect(ListView1, &Forms::ListView::MouseUp, this,
            [this](int b, int s, double x, double y) { ListView1_MouseUp(b, s, x, y); });
    connect(this, &Forms::Form::Resize, this, [this] { ListView1->setGeometry(client()->rect()); });
    connect(this, &Forms::Form::KeyUp, this, [this](int &KeyCode, int) {
        if (KeyCode == 122) {
            KeyCode = 0;
            m_main.MaximizeForm();
        }
    });

    // The controls get their database only in Form_Load; until then they have at most a record
    // source.
    Data1 = new Dao::DataControl(this);
    Data2 = new Dao::DataControl(this);
    DataRules = new Dao::DataControl(this);
    Data1->setRecordSource(QStringLiteral("Accounts"));
    DataRules->setRecordSource(QStringLiteral("Rules"));
    connect(this, &Forms::Form::Unload, this, [this](int &) {
        for (Dao::DataControl *d : {Data1, Data2, DataRules})
            d->close();
    });
    // RereadData hides the pack column by setting its width to 0, so the width to bring it back
    // with has to be noted while it is still the original one.
    ColPrjDefwidth = ListView1->ColumnHeaders().Item(2)->Width();
    ColPackDefwidth = ListView1->ColumnHeaders().Item(9)->Width();
    useAntivirusIcon(*imlMenu);
    BuildLetterMenu();
    BuildPackMenu();
}

frmList::~frmList() = default;

void frmList::Form_Load()
{
    const QString db = m_main.perivo().GetDatabaseName();
    for (Dao::DataControl *d : {Data1, Data2, DataRules}) {
        d->setDatabaseName(db);
        d->setConnect(QStringLiteral("Access"));
    }
    // In a visual style the list is drawn themed and "NoSort" takes the shell's icon 14; any
    // failure leaves the standard look.
    if (!MakeGlimra::themeActive())
        return;
    try {
        MakeGlimra::instance().MakeXPListview(ListView1);
        QImage icon;
        // The new picture goes back in at the position the old one had. The menus were built in
        // the constructor and refer to pictures by position, so a shift would give other items the
        // wrong picture.
        const int at = imlMenu->IndexOf(QStringLiteral("NoSort"));
        if (at > 0 && cQuenta::instance().Get32bitIcon(14, IconSize::Icon16, icon) && !icon.isNull()) {
            imlMenu->Remove(at);
            imlMenu->Add(at, QStringLiteral("NoSort"), Forms::Picture(QPixmap::fromImage(icon)));
        }
    } catch (const Vb::VbError &) {
    }
}

void frmList::Form_Activate()
{
    m_main.fillAccountMenus();
}

// Image list positions count from 1 and menu pictures from 0, with -1 for none: a picture at
// position 1 is passed as 0, and an empty key gives -1 without a lookup.
int frmList::menuPicture(const char *key) const
{
    return *key ? imlMenu->IndexOf(QLatin1String(key)) - 1 : -1;
}

void frmList::BuildLetterMenu()
{
    mnPop = new Forms::PopupMenu(this);
    mnPop->setImageList(imlMenu);
    mnPop->setStyleSwitch(true);
    mnPop->setOwner(ListView1);
    // 0 puts an item at the top level. Once the "cp" row is added, its number becomes the parent
    // of the rows marked sub.
    int cp = 0;
    for (const MenuItem &m : kLetterMenu) {
        const int n = mnPop->AddItem(QString::fromUtf8(m.caption), {}, 0, m.sub ? cp : 0, menuPicture(m.picture), false,
                                     true, QLatin1String(m.key));
        if (QLatin1String(m.key) == u"cp")
            cp = n;
    }
    connect(mnPop, &Forms::PopupMenu::Click, this, [this](int n) { mnPop_Click(n); });
}

void frmList::BuildPackMenu()
{
    mnPopPack = new Forms::PopupMenu(this);
    mnPopPack->setImageList(imlMenu);
    mnPopPack->setStyleSwitch(true);
    mnPopPack->setOwner(ListView1);
    for (const MenuItem &m : kPackMenu)
        mnPopPack->AddItem(QString::fromUtf8(m.caption), {}, 0, 0, menuPicture(m.picture), false, true,
                           QLatin1String(m.key));
    connect(mnPopPack, &Forms::PopupMenu::Click, this, [this](int n) { mnPopPack_Click(n); });
}

// A Tag that is not a number counts as no packs, so every row is then taken for a letter.
int frmList::packItems() const
{
    bool ok = false;
    const int n = ListView1->Tag().toString().toInt(&ok);
    return ok ? n : 0;
}

// Rows, pack count and keys describe one another and are reset together; a leftover count or key
// would make letterKey answer for the wrong letter. PackNumber and PackProject are left alone,
// which lets a pack be opened by setting them before the call.
void frmList::clearList()
{
    ListView1->ListItems().Clear();
    ListView1->setTag(QStringLiteral("0"));
    m_rowKeys.clear();
}

// The library sees ListView1 through a small adapter and reads the packs with Data2.
// ListView1_ItemClick later looks up the clicked pack in that same recordset.
qint32 frmList::readPacks(bool deletedOnly)
{
    PerivoWindows::FormsPackList items(*ListView1);
    return m_main.perivo().RereadPacksData(*Data2, items, deletedOnly,
                                           [this](const QString &text) { m_main.setStatus(text); });
}

// Returns 0 for no item, for a pack row and for a row without a noted key; callers take 0 as "not
// a letter".
qint32 frmList::letterKey(const Forms::ListItem *item) const
{
    if (!item || item->Icon() == u"Pack")
        return 0;
    // Item numbers count from 1 and start with the packs: with 3 packs, item 5 gives 5 - 3 - 1 =
    // 1, the second noted key.
    const int at = item->Index() - packItems() - 1;
    return at >= 0 && at < m_rowKeys.size() ? m_rowKeys.at(at) : 0;
}

// Counts from 1; 0 means nothing is selected.
int frmList::selectedIndex() const
{
    Forms::ListItem *sel = ListView1->SelectedItem();
    return sel ? sel->Index() : 0;
}

// ColNumber counts from 1, hence the step back: ColNumber 2 writes the row numbers into
// SubItems(1).
void frmList::RenumLvwItems(Forms::ListView &list, int ColNumber)
{
    for (int i = 1; i <= list.ListItems().Count(); ++i)
        list.ListItems().Item(i)->setSubItems(ColNumber - 1, QString::number(i));
}

void frmList::SetListItemBold(Forms::ListItem &item, bool bold)
{
    // A row's sub-items run to its pack name when it has one, else to its attachment mark.
    const int count = item.SubItems(8).isEmpty() ? 7 : 8;
    item.setBold(bold);
    for (int j = 1; j < count; ++j)
        item.setSubItemBold(j, bold);
}

// Appends to the list and to m_rowKeys without clearing either, so the caller clears first, and
// pack rows must already be in place with their count in the Tag.
void frmList::RereadData()
{
    Perivo &p = m_main.perivo();
    const QString folder = m_folders.folderKind();
    // The pack names are shown when the toolbar button carries the "ShowPackItems" picture, and in
    // the Outbox regardless of it.
    const bool packNames = m_main.tbPrj->Buttons().Item(QStringLiteral("HidePackItems"))->Image() == u"ShowPackItems" ||
                           folder == u"Outbox";
    ListView1->ColumnHeaders().Item(9)->setWidth(packNames ? ColPackDefwidth : 0);
    // The reader gets the project only while a pack is open; a null pointer says that no pack is.
    const QString packProject = PackProject;
    EmailLogic::RowsResult r =
        EmailLogic::readLetterRows(p, m_main.Data1->recordset(), packNames, PackNumber ? &packProject : nullptr);
    for (const EmailLogic::LetterRow &row : r.rows) {
        // Key and row are added in the same pass; letterKey depends on the two orders being equal.
        m_rowKeys << row.key;
        Forms::ListItem *it = ListView1->ListItems().Add(0, {}, row.subject, row.icon, row.icon);
        it->setSubItems(1, row.project);
        it->setSubItems(2, row.from);
        it->setSubItems(3, row.received);
        it->setSubItems(4, row.wrote);
        it->setSubItems(5, row.size);
        it->setSubItems(6, row.to);
        it->setSubItems(7, row.attachment ? QStringLiteral("+") : QString());
        it->setSubItems(8, row.packName);
        // On a letter row the tag is packN, on a pack row it is the pack's own number, so check
        // the icon before reading a tag as a pack to act on.
        it->setTag(row.packN);
        // Unread rows are bold; the attachment mark always is, the pack name never.
        it->setBold(row.unread);
        it->setSubItemBold(7, true);
        it->setSubItemBold(8, false);
    }
    // A failed read keeps the rows it made: no record gives the count alone, any other error its
    // box, and neither sizes the list nor shows a letter.
    if (r.error) {
        m_text.lblTo->setCaption({});
        if (r.error == 3021)
            m_main.setStatus(EmailLogic::countText(ListView1->ListItems().Count(), m_main.prjfiltr));
        else
            Boxes::MsgBox(QStringLiteral("Ошибка ") + QString::number(r.error) + QStringLiteral(" в пп RereadData\n") +
                              r.description,
                          Boxes::vbOKOnly);
        return;
    }
    // The subject column as wide as its widest text.
    Lvwscroll::instance().SetMaxColWidth(ListView1);
    m_main.setStatus(EmailLogic::countText(ListView1->ListItems().Count(), m_main.prjfiltr));
    if (ListView1->ListItems().Count() > 0) {
        // A selection that is already there is kept, otherwise the first row is taken. Going
        // through the click handler is what brings the letter into the view.
        Forms::ListItem *sel = ListView1->SelectedItem();
        if (!sel) {
            sel = ListView1->ListItems().Item(1);
            ListView1->setSelectedItem(sel);
        }
        ListView1_ItemClick(sel);
    }
}

// Called once the letter view's data stands on the wanted record: the view is brought up to date
// first, then the read marker is told about the letter.
void frmList::ReloadMsg()
{
    Perivo &p = m_main.perivo();
    m_text.Data1_Reposition();
    Dao::Recordset &rs = m_text.Data1->recordset();
    // A negative position means there is no current record, so there are no fields to read for the
    // marker.
    if (!rs.isValid() || !rs.isOpen() || rs.AbsolutePosition() < 0)
        return;
    const bool read = p.NullConvBool(rs.value(QStringLiteral("Read")));
    m_main.marker.shown(p.NullConvLng(rs.value(QStringLiteral("key"))), read, m_main.EnableTimer, DateTime::NowGMT());
    // Set from the marker's answer each time, so showing a letter can stop the timer as well as
    // start it.
    m_main.Timer1->setEnabled(m_main.marker.waiting());
}

// Window caption, pack button menu and first column header are settled first; after that a pack
// row loads the pack's letters into the view, and a letter row moves the view's data to its
// record. Errors of that second half end in a box, with the captions already changed.
void frmList::ListView1_ItemClick(Forms::ListItem *item)
{
    MDIForm1 &m = m_main;
    Perivo &p = m.perivo();
    m.setCaption(QStringLiteral("Почта"));
    m.showButtonMenu("NewPack", "MailList", false);
    // Placed after the caption reset, so with no folders or no item the window still loses the
    // name of a pack shown before.
    if (m_folders.TreeView1->Nodes().Count() == 0 || !item)
        return;
    const QString folder = m_folders.folderKind();
    const bool pack = item->Icon() == u"Pack";
    Dao::Recordset &packs = Data2->recordset();
    Forms::ColumnHeader *col1 = ListView1->ColumnHeaders().Item(1);
    // A letter listed inside the packs folder: the pack's name comes from the current record of
    // Data2, so moving that recordset elsewhere would put another pack's name in the caption.
    if (!pack && folder == u"Пачки" && packs.isValid() && packs.isOpen() && packs.AbsolutePosition() >= 0) {
        m.setCaption(m.Caption() + QStringLiteral(" [пачка \"") + p.NullConvStr(packs.value(QStringLiteral("Name"))) +
                     QStringLiteral("\"]"));
        col1->setText(QStringLiteral("Имя пачки"));
    } else if (pack) {
        m.showButtonMenu("NewPack", "MailList", true);
        col1->setText(QStringLiteral("Имя пачки"));
    } else {
        col1->setText(QStringLiteral("Тема"));
    }
    try {
        if (ListView1->ListItems().Count() == 0)
            return;
        Dao::DataControl &letters = *m_text.Data1;
        if (pack) {
            p.ClearMailFiles();
            const qint32 n = item->Tag().toInt();
            // Leaves Data2 on the clicked pack, where a later click on one of its letters finds
            // the name.
            EmailLogic::FindRecordByN(n, packs);
            letters.setDatabaseName(p.GetDatabaseName());
            letters.setConnect(QStringLiteral("Access"));
            // This replaces the record source of the letter view, which until now belonged to the
            // folder's letters.
            letters.setRecordSource(p.GetPacksItemRecordSource(n, folder == kRecycle, m.IsInsArc()));
            letters.Refresh();
            // The pack's letters are stepped through with the view's navigator.
            m_text.ShowDataMsg(true);
            ReloadMsg();
        } else {
            // From here packs is the number of pack rows and hides the recordset of the same name
            // above.
            const int packs = packItems();
            if (folder == kRecycle && PackNumber == 0) {
                // A click on a deleted pack left its letters in the view's data.
                const QString source = p.GetRecordSource(QStringLiteral("Recycle"), m.txtPrj->Text(),
                                                         m.prjfiltr | m.HidePackItemsFlag(),
                                                         QStringLiteral("DateWrote"), m.IsInsArc());
                // An equal source, whatever its letter case, is left as it is, which saves a query
                // on each click in the bin.
                if (source.compare(letters.RecordSource(), Qt::CaseInsensitive) != 0) {
                    letters.setRecordSource(source);
                    letters.Refresh();
                }
            }
            Dao::Recordset &rs = letters.recordset();
            if (!rs.isValid() || !rs.isOpen() || rs.eof())
                return;
            // RecordCount is the full count only after the last record has been visited; without
            // this step the position below would be computed from too small a number.
            rs.MoveLast();
            // Item i of n letters is record n - i.
            rs.setAbsolutePosition(int(rs.RecordCount()) - (item->Index() - packs));
            ReloadMsg();
            m_text.ShowDataMsg(false);
        }
        item->EnsureVisible();
    } catch (const Vb::VbError &e) {
        Boxes::MsgBox(QStringLiteral("Ошибка № ") + QString::number(e.number()) +
                          QStringLiteral(" в пп frmList.Listview1_ItemClick\r\n") + e.description(),
                      Boxes::vbOKOnly);
    }
}

// One of three windows opens: the pack window for a pack, a composer for a letter in the drafts or
// the Outbox, and the letter viewer for other letters. Only the composer is followed by a refresh
// of the list.
void frmList::ListView1_DblClick()
{
    MDIForm1 &m = m_main;
    Perivo &p = m.perivo();
    Forms::ListItem *sel = ListView1->SelectedItem();
    if (ListView1->ListItems().Count() == 0 || !sel)
        return;
    const QString folder = m_folders.folderKind();
    const bool recycle = folder == kRecycle;
    try {
        // A pack opens in the mail library's pack window.
        if (sel->Icon() == u"Pack") {
            const qint32 n = sel->Tag().toInt();
            EmailLogic::FindRecordByN(n, Data2->recordset());
            p.LoadPack(n, m.txtPrj->Text(), m.prjfiltr, m.IsInsArc(), true, recycle, ShowMode, &m);
            return;
        }
        const qint32 key = letterKey(sel);
        if (!key)
            return;
        // The fields below are read from the letter view's current record, not from the row, so
        // the view must stand on the selected letter; the click that selects a row sees to that.
        Dao::Recordset &rs = m_text.Data1->recordset();
        // A letter being written opens in a composer of its own; the list is read again after.
        if (folder == u"Черновики" || folder == u"Outbox") {
            // The body as shown: the HTML page once the view has it, else the plain text.
            QString body = m_text.Text1->toPlainText();
            int docType = Perivo::plain;
            if (m_text.SSTab1->TabVisible(1)) {
                QElapsedTimer waited;
                waited.start();
                // Events are run in slices of up to 50 ms so that the view can go on loading.
                // After 20 seconds the loop gives up, and if the page is still empty the plain
                // text collected above is used.
                while (m_text.DHTMLEdit1->Busy() && waited.elapsed() < 20000)
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
                if (!m_text.DHTMLEdit1->DocumentHTML().isEmpty()) {
                    body = m_text.DHTMLEdit1->DocumentHTML();
                    docType = Perivo::html;
                }
            }
            // Not every record source has this field; where it is absent, the main window's own
            // setting stands in.
            const bool insArc = rs.fieldIndex(QStringLiteral("InsArcPrj")) >= 0
                                    ? p.NullConvBool(rs.value(QStringLiteral("InsArcPrj")))
                                    : m.IsInsArc();
            p.EditLetter2(QString::number(key), body, docType, sel->SubItems(6), sel->Text(), sel->SubItems(2),
                          m_text.DataAttach.get(), sel->SubItems(1), insArc);
            // Index 0 is raised to 1 by LvwRefresh, so the first row is selected afterwards.
            LvwRefresh(0);
            return;
        }
        // A letter in the bin has "Recycle" as its folder; the one it was deleted from is kept in
        // OldMailFolder, and that is what the viewer gets.
        QString stored = p.NullConvStr(rs.value(QStringLiteral("MailFolder")));
        if (stored == u"Recycle")
            stored = p.NullConvStr(rs.value(QStringLiteral("OldMailFolder")));
        // In the bin the NotDeleted flag is left out, as it would exclude the very letters listed
        // there.
        int flags = recycle ? 0 : NotDeleted;
        qint32 pack = 0;
        // Inside a pack the viewer is bound to that pack and the current project; outside, it
        // takes over the main window's project filter and its hidden pack items flag.
        if (PackNumber != 0) {
            flags |= AllmFolders | CurPrj;
            pack = PackNumber;
        } else {
            flags |= AllmFolders | m.prjfiltr | m.HidePackItemsFlag();
        }
        p.setAppPath(p.AppPath());
        PerivoWindows::frmLetter2 &viewer = PerivoWindows::frmLetter2::instance(&m);
        LetterViewer::ShowLetter2(viewer.perivo(), viewer.viewer, QString::number(key), m.txtPrj->Text(), m.IsInsArc(),
                                  pack, flags, stored);
    } catch (const Vb::VbError &e) {
        p.msgError(e, QStringLiteral("frmList.ListView1_DblClick"));
    }
}

// Key 13 alone acts like a double click. With Shift, on a pack row, it lists the pack's letters in
// this window, where the double click opens the separate pack window.
void frmList::ListView1_KeyDown(int &KeyCode, int Shift)
{
    // Delete does what the toolbar's delete button of the folder does: into the recycle bin,
    // and in the bin, where that button is hidden, for good.
    if (KeyCode == 46 && Shift == 0 && ListView1->SelectedItem()) {
        const bool toBin = m_main.Toolbar1->Buttons().Item(QStringLiteral("Del"))->Visible();
        m_main.Toolbar1_ButtonClick(toBin ? QStringLiteral("Del") : QStringLiteral("Del1"));
        return;
    }
    if (KeyCode != 13)
        return;
    if (Shift == 0) {
        ListView1_DblClick();
        return;
    }
    Forms::ListItem *sel = ListView1->SelectedItem();
    if (Shift != 1 || ListView1->ListItems().Count() == 0 || !sel || sel->Icon() != u"Pack")
        return;
    // Number and project are read before clearList, which destroys the row sel points to.
    // RereadData then finds both in the members.
    PackNumber = sel->Tag().toInt();
    PackProject = sel->SubItems(1);
    clearList();
    RereadData();
}

// Index is the row to select, counting from 1, and is held within the new list: after the last of
// 12 rows is deleted, 12 becomes 11. An empty list ends here with nothing selected.
void frmList::LvwRefresh(int Index)
{
    m_folders.TreeView1_NodeClick(m_folders.TreeView1->SelectedItem());
    const int n = ListView1->ListItems().Count();
    if (n == 0)
        return;
    Forms::ListItem *it = ListView1->ListItems().Item(qBound(1, Index, n));
    ListView1->setSelectedItem(it);
    ListView1_ItemClick(it);
    it->EnsureVisible();
}

// The loop runs on each release of a button, before the test for the menu button, so both menus
// name the right direction: to the archive while projects are on show, back from it otherwise.
void frmList::ListView1_MouseUp(int Button, int Shift, double x, double y)
{
    const bool projects = m_main.tbPrj->Buttons().Item(QStringLiteral("Projects"))->Image() == u"Projects";
    for (Forms::PopupMenu *menu : {mnPop, mnPopPack}) {
        const int arc = menu->IndexForKey(QStringLiteral("Arc"));
        menu->setCaption(arc, projects ? QStringLiteral("Отправить в Архив") : QStringLiteral("Восстановить из Архива"));
        menu->setItemIcon(arc, menuPicture(projects ? "Arc" : "Prj"));
    }
    if (Button != 2 || Shift != 0)
        return;
    // A release below the last row hits no item and opens no menu, even though a row may still be
    // selected.
    if (ListView1->ListItems().Count() == 0 || !ListView1->HitTest(x, y))
        return;
    Forms::ListItem *sel = ListView1->SelectedItem();
    if (!sel)
        return;
    Forms::PopupMenu *menu = mnPop;
    if (sel->Icon() == u"Pack") {
        menu = mnPopPack;
    } else if (m_folders.folderKind() == kRecycle) {
        // The menu object is kept between openings, so what the bin hides here has to be shown
        // again in the other branch.
        mnPop->setVisible(mnPop->IndexForKey(QStringLiteral("SelectPack")), false);
        mnPop->setVisible(mnPop->IndexForKey(QStringLiteral("l3")), false);
    } else {
        for (const char *k : {"SelectPack", "l3", "l4"})
            mnPop->setVisible(mnPop->IndexForKey(QLatin1String(k)), true);
        // A letter counts as linked when the query for its project links returns at least one
        // record; right after opening, eof means there is none. The database is opened read-only
        // for this look and closed again before the menu appears.
        bool linked = false;
        if (const qint32 key = letterKey(sel)) {
            Dao::Database db = Dao::DBEngine::OpenDatabase(m_main.perivo().GetDatabaseName(), false, true);
            Dao::Recordset rs = db.OpenRecordset(m_main.perivo().GetDataPrjRS(key, objLetter), Dao::dbOpenSnapshot);
            linked = !rs.eof();
            rs.Close();
            db.Close();
        }
        // There must be something to undo: a project link or an open pack for "NoSort", an open
        // pack for "NoPack".
        mnPop->setEnabled(mnPop->IndexForKey(QStringLiteral("NoSort")), linked || PackNumber > 0);
        mnPop->setEnabled(mnPop->IndexForKey(QStringLiteral("NoPack")), PackNumber > 0);
    }
    // When showMenu is set, it gets the prepared menu in place of the popup being shown here.
    if (m_main.showMenu)
        m_main.showMenu(*menu);
    else
        menu->ShowPopupMenu(qRound(x), qRound(y));
}

// Dispatch goes by key and not by number, so rows of kLetterMenu can be moved without touching
// this. Separators and the "cp" parent match no branch and do nothing.
void frmList::mnPop_Click(int number)
{
    const QString key = mnPop->ItemKey(number);
    if (key == u"AVP")
        mnuPopAVP_Click();
    else if (key == u"cpWIN")
        RecodeListTexts(int(Code::Win));
    else if (key == u"cpKOI")
        RecodeListTexts(int(Code::Koi));
    else if (key == u"cpISO")
        RecodeListTexts(int(Code::Iso));
    else if (key == u"cpDOS")
        RecodeListTexts(int(Code::Dos));
    else if (key == u"cpUTF8")
        RecodeListTexts(int(Code::UTF8));
    else if (key == u"SelectFolder")
        mnuPopSelectFolder_Click();
    else if (key == u"SelectPack")
        mnuPopSelectPack_Click();
    else if (key == u"AddAddrBook")
        mnuPopAddAddrBook_Click();
    else if (key == u"NoSort")
        mnuPopNoSort_Click();
    else if (key == u"NoPack")
        mnuPopNoPack_Click();
    else if (key == u"Arc")
        mnuPopArc_Click();
}

// Works by key like mnPop_Click; each key here must match one in kPackMenu.
void frmList::mnPopPack_Click(int number)
{
    const QString key = mnPopPack->ItemKey(number);
    if (key == u"Prop")
        mnuPopPackProp_Click();
    else if (key == u"Arc")
        mnuPopPackArc_Click();
    else if (key == u"Remove")
        mnuPopPackRemove_Click();
}

void frmList::mnuPopAVP_Click()
{
    if (ListView1->ListItems().Count() == 0)
        return;
    // Every part of the letter on view is checked; afterwards only the current part stays selected.
    Forms::ListView &parts = *m_text.ListView1;
    // May be null, for a list that was filled but never clicked; the last step then falls back to
    // the first part.
    Forms::ListItem *current = parts.SelectedItem();
    for (int i = 1; i <= parts.ListItems().Count(); ++i)
        parts.ListItems().Item(i)->setSelected(true);
    m_text.mnuPopAttAVP_Click();
    for (int i = 1; i <= parts.ListItems().Count(); ++i)
        parts.ListItems().Item(i)->setSelected(false);
    // The list's own selected item: the current one, else (as a list filled anew has) its first.
    if (parts.ListItems().Count() > 0)
        (current ? current : parts.ListItems().Item(1))->setSelected(true);
}

// Changes only three cells on screen and writes nothing to the database. Each pick starts again
// from the stored fields, so trying several code pages in turn does not add one conversion to
// another; a refresh of the list brings the stored texts back.
void frmList::RecodeListTexts(int code)
{
    Forms::ListItem *sel = ListView1->SelectedItem();
    if (ListView1->ListItems().Count() == 0 || !sel || !letterKey(sel))
        return;
    Perivo &p = m_main.perivo();
    Dao::Recordset &rs = m_text.Data1->recordset();
    // Without a current record there is no stored text to convert, and the row keeps what it
    // shows.
    if (!rs.isValid() || !rs.isOpen() || rs.AbsolutePosition() < 0)
        return;
    cQuenta &q = cQuenta::instance();
    auto recoded = [&](const char *field) {
        return q.Recode(p.NullConvStr(rs.value(QLatin1String(field))), Code(code), Code::Win);
    };
    sel->setText(recoded("Subject"));
    sel->setSubItems(2, recoded("From"));
    sel->setSubItems(6, recoded("To"));
}

// Asks for a project folder, starting at path or, when that is empty, at the current project taken
// relative to the folder above the projects root. cancelled is written in either case and must not
// be null; callers test it rather than the returned string.
QString frmList::browseProject(const QString &path, bool *cancelled)
{
    cQuenta &q = cQuenta::instance();
    q.setAppPath(m_main.perivo().AppPath());
    OpenFolderDlg dlg;
    dlg.AppPath = m_main.perivo().AppPath();
    dlg.Root = q.GetProjectsRoot();
    dlg.Path = !path.isEmpty() ? path : q.Rel_Path(q.GetCurrentProjectFolder(), Fso::GetParentFolderName(dlg.Root));
    dlg.Show();
    *cancelled = dlg.Cancel;
    return dlg.Cancel ? QString() : dlg.Path;
}

// The second button, Cancel, is the default, so pressing the default key declines.
bool frmList::confirmed(const QString &question)
{
    return Boxes::MsgBox(question, Boxes::vbOKCancel | Boxes::vbExclamation | Boxes::vbDefaultButton2) == Boxes::vbOK;
}

// Frame of the menu commands: with no row selected body is not run, a true result lists the folder
// anew, and false leaves the list as it is. An error from body or from the refresh ends in the
// error box under the name in context.
void frmList::command(const char *context, const std::function<bool()> &body)
{
    Forms::ListItem *sel = ListView1->SelectedItem();
    if (ListView1->ListItems().Count() == 0 || !sel)
        return;
    // Taken before body runs, because the refresh destroys sel. LvwRefresh uses the number to
    // select the row now standing at that place.
    const int index = sel->Index();
    try {
        if (body())
            LvwRefresh(index);
    } catch (const Vb::VbError &e) {
        m_main.perivo().msgError(e, QLatin1String(context));
    }
}

void frmList::mnuPopSelectFolder_Click()
{
    command("frmList.mnuPopSelectFolder", [this] {
        Perivo &p = m_main.perivo();
        // command has already checked that a row is selected, so sel is not null here.
        Forms::ListItem *sel = ListView1->SelectedItem();
        bool cancelled = false;
        const QString path = browseProject(sel->SubItems(1), &cancelled);
        if (cancelled)
            return false;
        const qint32 key = letterKey(sel);
        // Stays false for a pack row, whose key is 0, and for a letter that has gone from the
        // database since it was listed. The check is made on a read-only connection, closed before
        // the change below.
        bool found = false;
        if (key) {
            Dao::Database db = Dao::DBEngine::OpenDatabase(p.GetDatabaseName(), false, true);
            Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Letters"), Dao::dbOpenDynaset);
            found = EmailLogic::FindLetterInRecordset(key, rs);
            rs.Close();
            db.Close();
        }
        if (!found) {
            Boxes::MsgBox(QStringLiteral("Письмо №") + QString::number(key) + QStringLiteral(" не найдено в базе!"),
                          Boxes::vbCritical);
            return false;
        }
        LetterList::setCompositeProject(p, key, m_main.txtPrj->Text(), m_main.IsInsArc(), path);
        m_main.closeSortReview();
        return true;
    });
}

void frmList::mnuPopSelectPack_Click()
{
    const qint32 key = letterKey(ListView1->SelectedItem());
    if (!key)
        return;
    command("frmList.mnuPopSelectPack", [this, key] {
        Perivo &p = m_main.perivo();
        // State 0 asks first, with Cancel as the default answer; state 2 refuses outright; any
        // other state goes on without a question.
        switch (LetterList::htmlPartVirusState(p, key)) {
        case 0:
            if (!confirmed(QStringLiteral("Письмо не проверено на наличие вирусов. Добавить ли его в пачку сейчас?")))
                return false;
            break;
        case 2:
            Boxes::MsgBox(QStringLiteral("Письмо содержит вирусы и не может быть добавлено в пачку!"), Boxes::vbCritical);
            return false;
        default:
            break;
        }
        // Only the pack dialog gets the widened filter: with NoPrj in force it is offered Allmsg,
        // while the main window keeps its own setting.
        const int filter = m_main.prjfiltr == NoPrj ? int(Allmsg) : m_main.prjfiltr;
        // Goes in as the pack now open, 0 for none, and comes back as the one picked. PackNumber
        // itself does not change, so the call below can name both the old pack and the new one.
        qint32 chosen = PackNumber;
        if (!p.SelectPack(chosen, m_main.txtPrj->Text(), m_main.IsInsArc(), filter, true,
                          [this](const QString &text) { m_main.setStatus(text); }))
            return false;
        Data2->Refresh();
        p.RemoveLetter(key, m_main.txtPrj->Text().trimmed(), m_main.IsInsArc(), PackNumber, {}, m_main.IsInsArc(),
                       chosen);
        m_main.closeSortReview();
        return true;
    });
}

// Works from the cells of the row, project and sender, and not from the database: a sender
// converted on screen by RecodeListTexts is passed on as it is shown.
void frmList::mnuPopAddAddrBook_Click()
{
    cAddressbook book;
    book.setAppPath(m_main.perivo().AppPath());
    Forms::ListItem *sel = ListView1->SelectedItem();
    if (ListView1->ListItems().Count() == 0 || !sel)
        return;
    // Working data controls for this one call; they go away with the function.
    Dao::DataControl persons, projects, email;
    book.setRProject(sel->SubItems(1));
    book.setInsArcPrj(m_main.IsInsArc());
    book.AddPersonbyStrMail(sel->SubItems(2), persons, projects, email);
}

void frmList::mnuPopNoSort_Click()
{
    Forms::ListItem *sel = ListView1->SelectedItem();
    const qint32 key = letterKey(sel);
    static const QStringList folders = {QStringLiteral("Inbox"), QStringLiteral("Outbox"), QStringLiteral("Sent"),
                                        QStringLiteral("Rough copies")};
    // Pack rows fall out through the zero key, and letter rows with an icon other than these four
    // are passed over silently.
    if (!key || !folders.contains(sel->Icon()))
        return;
    command("frmList.mnuPopNoSort", [this, key] {
        LetterList::markUnsorted(m_main.perivo(), key);
        return true;
    });
}

void frmList::mnuPopNoPack_Click()
{
    Forms::ListItem *sel = ListView1->SelectedItem();
    if (!letterKey(sel) || PackNumber == 0)
        return;
    // Noted first, since sel does not survive the refresh at the end.
    const int index = sel->Index();
    // The view on the chosen letter, its delete command "out of the pack", then the folder
    // tree's click lists what the folder holds now.
    ListView1_ItemClick(sel);
    m_text.cmdDel_Click(3);
    LvwRefresh(index);
}

// Lists the open pack again without going through the folder tree, so the list stays inside the
// pack where LvwRefresh would show the folder.
void frmList::relistPack(int index)
{
    Perivo &p = m_main.perivo();
    const qint32 pack = PackNumber;
    const QString project = PackProject;
    clearList();
    m_text.Data1->setRecordSource(p.GetPacksItemRecordSource(pack, m_folders.folderKind() == kRecycle, m_main.IsInsArc()));
    m_text.Data1->Refresh();
    // Set again from the copies taken at the start, so that RereadData works with the same pack
    // whatever the clearing and the refresh did to the members.
    PackNumber = pack;
    PackProject = project;
    RereadData();
    const int n = ListView1->ListItems().Count();
    if (n > 0) {
        Forms::ListItem *it = ListView1->ListItems().Item(qBound(1, index, n));
        ListView1->setSelectedItem(it);
        ListView1_ItemClick(it);
    }
}

// Needs a letter row and a project in the main window's box; without either it does nothing.
void frmList::mnuPopArc_Click()
{
    const qint32 key = letterKey(ListView1->SelectedItem());
    const QString project = m_main.txtPrj->Text().trimmed();
    if (!key || project.isEmpty())
        return;
    command("frmList.mnuPopArc", [this, key, project] {
        // Only a move that took place lists the folder anew. A letter without links ends quietly,
        // and any other outcome is reported as a path not found.
        const LetterList::LinkMove moved = LetterList::moveLinkToOtherRoot(m_main.perivo(), key, project, m_main.IsInsArc());
        if (moved == LetterList::LinkMove::Moved)
            return true;
        if (moved == LetterList::LinkMove::NoLinks)
            return false;  // a letter in no project: nothing to send
        Boxes::MsgBox(QStringLiteral("Ошибка! Не найден путь \r\n") + project, Boxes::vbOKOnly);
        return false;
    });
}

// Goes through the main window's handler for the "NewPack" button menu, so the properties have a
// single way in.
void frmList::mnuPopPackProp_Click()
{
    m_main.Toolbar1_ButtonMenuClick(QStringLiteral("NewPack"), QStringLiteral("PackProp"), 0);
}

void frmList::mnuPopPackArc_Click()
{
    Forms::ListItem *sel = ListView1->SelectedItem();
    if (!sel || sel->Icon() != u"Pack")
        return;
    command("frmList.mnuPopPackArc", [this, sel] {
        // The project is passed as two parts, the text of sub-item 1 and the flag in that cell's
        // tag; both have to come from the same row. sel is still good here because command
        // refreshes only after this returns.
        m_main.perivo().ArcPrjOp2(sel->Tag().toInt(), objPack, sel->SubItems(1), sel->SubItemTag(1).toBool(), 0);
        Data2->Refresh();
        return true;
    });
}

// The dialog starts at the pack's present project. Cancelling it returns false, so neither the
// pack nor the list is touched.
void frmList::mnuPopPackRemove_Click()
{
    Forms::ListItem *sel = ListView1->SelectedItem();
    if (!sel || sel->Icon() != u"Pack")
        return;
    command("frmList.mnuPopPackRemove", [this, sel] {
        bool cancelled = false;
        const QString path = browseProject(sel->SubItems(1), &cancelled);
        if (cancelled)
            return false;
        m_main.perivo().RemovePack2(sel->Tag().toInt(), sel->SubItems(1), sel->SubItemTag(1).toBool(), path, false);
        return true;
    });
}

} // namespace Email
