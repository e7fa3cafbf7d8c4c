/*
 * Runs one side of a two-panel mail browser: a list of folders, relatives, packs and letters whose
 * selected item fills the preview shared by both sides. The place shown is held in tRoot, rProject
 * and PackNumber; a double click changes them, and Navigate rebuilds the list from them. Rows
 * carry their meaning in two values: the small icon's key tells the kind, and the Tag holds a
 * database number, a table index or a root kind. The free List functions append rows in a fixed
 * order, starting with ListRoot, which clears the list. The Find functions move the record sets'
 * current row, on which the captions and status texts then rely.
 */
#include "Sorvik/Form1.h"
#include "Sorvik/MDIForm1.h"
#include "Sorvik/SorvikParts.h"
#include "Sorvik/frmView.h"

#include "Glimra/MakeGlimra.h"
#include "Perivo/Perivo.h"
#include "NewNameTable/NewNameTable.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Jet/DataControl.h"
#include "Perivo/formats/DateTime.h"
#include "Perivo/windows/CodePageMenus.h"
#include "Perivo/windows/LetterProjects.h"
#include "Platform/Core/Vb.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Html/HtmlView.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/OpenFolderDlg.h"
#include "Quenta/Relatives.h"
#include "Quenta/cQuenta.h"

#include <QCoreApplication>
#include <QAbstractItemView>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include <functional>

namespace Sorvik {

namespace {

// One object per side is made on first use and kept for the life of the process, so it outlives
// the panel. A side other than 1 shares slot 0.
Relatives &sideRelatives(int side)
{
    static std::unique_ptr<Relatives> objects[2];
    std::unique_ptr<Relatives> &r = objects[side == 1 ? 1 : 0];
    if (!r)
        r = std::make_unique<Relatives>();
    return *r;
}

// Walks a record set from its last row to its first: the packs' source sorts by number
// descending and the letters' by date ascending, so packs come out ascending, letters newest
// first.
template <class Row>
void backwards(Dao::Recordset &rs, Row row)
{
    // In DAO the record count is complete only after the last row has been visited, so the move
    // comes before the count. The set must have rows; the callers test this with empty() first.
    rs.MoveLast();
    const qint64 count = rs.RecordCount();
    for (qint64 i = 1; i <= count; ++i) {
        row(rs);
        // No step is taken after the final row, so three rows mean three calls and two moves. The
        // callback must leave the current row where it is.
        if (i < count)
            rs.MovePrevious();
    }
}

// A sizable edge of the left panel: dragging it with the left button resizes the panel.
class PanelEdge : public QWidget {
public:
    PanelEdge(QWidget *panel, QWidget *parent, Qt::Orientation orientation, std::function<void(QSize)> resized)
        : QWidget(parent), m_panel(panel), m_horizontal(orientation == Qt::Horizontal), m_resized(std::move(resized))
    {
        setObjectName(m_horizontal ? QStringLiteral("rightEdge") : QStringLiteral("bottomEdge"));
        setCursor(m_horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton) {
            // Global coordinates are used because the edge itself moves along with the panel while
            // it is dragged.
            m_start = e->globalPosition().toPoint();
            m_size = m_panel->size();
        }
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        // An empty start size means that no drag is under way.
        if (!(e->buttons() & Qt::LeftButton) || m_size.isEmpty())
            return;
        // The size is worked out from the start of the drag, not from the last event: a panel 300
        // wide, dragged 25 to the right, asks for 325. Limits applied by the receiver thus add up
        // to no drift.
        const QPoint moved = e->globalPosition().toPoint() - m_start;
        QSize size = m_size;
        if (m_horizontal)
            size.setWidth(m_size.width() + moved.x());
        else
            size.setHeight(m_size.height() + moved.y());
        m_resized(size);
    }
    // Clearing the start size ends the drag.
    void mouseReleaseEvent(QMouseEvent *) override { m_size = {}; }

private:
    QWidget *m_panel;
    bool m_horizontal;
    std::function<void(QSize)> m_resized;
    QPoint m_start;
    QSize m_size;
};

bool empty(Dao::Recordset &rs)
{
    // A closed set counts as empty; in an open one, both ends are true together when there are no
    // rows.
    return !rs.isOpen() || (rs.bof() && rs.eof());
}

} // namespace

Form1::Form1(MDIForm1 &main, int side, QWidget *parent)
    : Forms::Form(QStringLiteral("Form1"), parent), mySide(side), m_main(main)
{
    // The form is embedded in a parent's area, so the flags of a window of its own are replaced.
    setWindowFlags(Qt::Widget);
    Image1 = AddControl<Forms::Image>(QStringLiteral("Image1"));
    lblTitle = AddControl<Forms::Label>(QStringLiteral("lblTitle"));
    ListView1 = AddControl<Forms::ListView>(QStringLiteral("ListView1"));
    ListView1->setView(Forms::ListView::lvwReport);
    ListView1->setIcons(main.ImageList1);
    ListView1->setSmallIcons(main.ImageList1);
    ListView1->setMultiSelect(true);
    // Items are not renamed in place: nothing would store the name.
    ListView1->setLabelEdit(Forms::ListView::lvwManual);
    // The single column must exist before resizePanel and ListView1_ItemClick, which address it as
    // column 1.
    ListView1->ColumnHeaders().Add();
    if (main.themed) {
        MakeGlimra::instance().MakeXPListview(ListView1);
    }
    // The array holds the addresses of the members, so the loop fills the members themselves. The
    // panel is the parent and deletes the controls.
    for (Dao::DataControl **d : {&DataLetters, &DataPacks, &DataAttach, &DataRules})
        *d = new Dao::DataControl(this);
    connect(ListView1, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *item) { ListView1_ItemClick(item); });
    connect(ListView1, &Forms::ListView::DblClick, this, [this] { ListView1_DblClick(); });
    connect(ListView1, &Forms::ListView::KeyDown, this, [this](int &KeyCode, int Shift) { ListView1_KeyDown(KeyCode, Shift); });
    connect(ListView1, &Forms::ListView::MouseMove, this,
            [this](int Button, int Shift, double x, double y) { ListView1_MouseMove(Button, Shift, x, y); });
    connect(ListView1, &Forms::ListView::GotFocus, this, [this] { ListView1_GotFocus(); });
    connect(this, &Forms::Form::Resize, this, [this] { resizePanel(); });
    // The filter sits on the inner item views, which receive the key presses; it catches Tab
    // before Qt uses it to move the focus.
    for (QAbstractItemView *view : ListView1->findChildren<QAbstractItemView *>())
        view->installEventFilter(this);
    // The left panel has a sizable border; the right one a fixed one.
    if (mySide == 0) {
        // Just the left panel gets edges. resizePanel tests m_rightEdge to lay out both kinds of
        // panel with the same code.
        m_rightEdge = new PanelEdge(this, client(), Qt::Horizontal, [this](QSize s) { resizedByUser(s); });
        m_bottomEdge = new PanelEdge(this, client(), Qt::Vertical, [this](QSize s) { resizedByUser(s); });
    }
}

// Applies a size the user dragged and fits the neighbour and the preview around it. Without an
// area, another panel or a preview nothing changes.
void Form1::resizedByUser(QSize size)
{
    QWidget *area = parentWidget();
    Form1 *other = m_main.GetPanel(mySide, false);
    frmView *view = m_main.View;
    if (!area || !other || other == this || !view)
        return;
    // QRect::bottom() is the last row inside the rectangle, hence the added 1.
    const int bottom = view->geometry().bottom() + 1;  // the preview keeps its lower edge
    const int minimum = 40;
    // At least 40 pixels stay for this panel and, when it starts at x 0, for the neighbour: an
    // area 800 wide allows 40 to 760. The inner qMax keeps the upper bound from falling below the
    // lower one, as qBound requires, when the area is very narrow.
    size.setWidth(qBound(minimum, size.width(), qMax(minimum, area->width() - minimum)));
    // The same limit downwards leaves the preview 40 pixels: with y 30 and a lower edge at 630,
    // the height may reach 560.
    size.setHeight(qBound(minimum, size.height(), qMax(minimum, bottom - y() - minimum)));
    setGeometry(x(), y(), size.width(), size.height());
    // Set before the geometry changes, because the neighbour's resizePanel clears the flag again.
    other->fNoResize = true;
    other->setGeometry(x() + width(), y(), area->width() - x() - width(), height());
    // The preview starts where the panels end and gives up or gains the height they changed by.
    view->setGeometry(view->x(), y() + height(), view->width(), bottom - y() - height());
}

bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Qt reports Shift+Tab as a key of its own, so both are tested; they lead to the same
        // panel switch.
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            int code = Forms::vbKeyTab, shift = Forms::shiftState(key->modifiers());
            ListView1_KeyDown(code, shift);
            // Returning true consumes the key, otherwise Qt would move the focus as well.
            return true;
        }
    }
    return Forms::Form::eventFilter(watched, event);
}

// Defined here, where NewNameTable is a complete type, so that the object held in m_names can be
// deleted.
Form1::~Form1() = default;

Relatives &Form1::relatives()
{
    return sideRelatives(mySide);
}

// The table is made on first use and then kept. Navigate refills it, and the tags of renamed
// folder rows are indexes into it.
NewNameTable &Form1::names()
{
    if (!m_names)
        m_names = std::make_unique<NewNameTable>();
    return *m_names;
}

// Lays out the title row, the list below it and, on the left panel, the two drag edges. It works
// in pixels, while the column width is set in twips.
void Form1::resizePanel()
{
    const QSize s = client()->size();
    const int title = 20;
    Image1->setGeometry(2, 2, 16, 16);
    lblTitle->setGeometry(20, 0, qMax(0, s.width() - 22), title);
    const int edge = m_rightEdge ? 4 : 0;
    // A left panel of 300 by 400 gives the list 296 by 376: 4 pixels go to the edge on either axis
    // and 20 to the title. The qMax calls keep a tiny panel from producing negative sizes.
    ListView1->setGeometry(0, title, qMax(0, s.width() - edge), qMax(0, s.height() - title - edge));
    if (m_rightEdge) {
        m_rightEdge->setGeometry(s.width() - edge, 0, edge, s.height());
        m_bottomEdge->setGeometry(0, s.height() - edge, s.width(), edge);
        // The title label reaches two pixels under the right edge, so the edges must lie on top to
        // get the mouse. The bottom edge is raised last and owns the shared corner.
        m_rightEdge->raise();
        m_bottomEdge->raise();
    }
    ListView1->ColumnHeaders().Item(1)->setWidth(Forms::Twips::fromPixelsX(qMax(40, s.width() - 24)));
    fNoResize = false;
}

void Form1::SelectItem(const QString &iconKey, const QString &text)
{
    // Multiple selection is off during the search, so that an earlier selection does not stay
    // beside the found item, and is restored for the user afterwards.
    ListView1->setMultiSelect(false);
    Lvwscroll::instance().FindListitem(ListView1, iconKey, text);
    ListView1->setMultiSelect(true);
}

// Rebuilds the list from tRoot, rProject and PackNumber, then refreshes the preview and the
// captions. Code that changes one of these fields calls it to make the change visible.
void Form1::Navigate()
{
    Perivo &perivo = m_main.perivo();
    const QString db = perivo.GetDatabaseName();
    for (Dao::DataControl *d : {DataPacks, DataLetters, DataAttach})
        d->setDatabaseName(db);
    // Undeleting is offered just while deleted items are listed, that is, when the "Del" filter is
    // 1.
    if (m_main.Toolbar1->Buttons().Exists(QStringLiteral("UnDelete")))
        m_main.Toolbar1->Buttons().Item(QStringLiteral("UnDelete"))->setVisible(m_main.filterOf(QStringLiteral("Del")) == 1);
    // As wide as its visible buttons, and never narrower than they draw.
    m_main.Toolbar1->setWidth(qMax<double>(m_main.GetTb1Width(), Forms::Twips::fromPixelsX(m_main.Toolbar1->sizeHint().width())));

    // A pack number other than 0 means the panel is inside a pack: the list then holds the way
    // back and the pack's letters, without folders.
    if (PackNumber != 0) {
        DataPacks->setRecordSource(perivo.GetPacksRecordSource(rProject, CurPrj, true, IsArcRoot(tRoot)));
        DataPacks->Refresh();
        FindPack(*DataPacks, PackNumber);
        ListView1->ListItems().Clear();
        ListView1->ListItems().Add(0, {}, QStringLiteral(".."), QStringLiteral("ReturnFolder"), QStringLiteral("ReturnFolder"));
        ListLetters(m_main, rProject, tRoot, ListView1, *DataLetters, PackNumber);
    } else {
        // This comes first because it clears the list; the steps after it append rows.
        ListRoot(m_main, rProject, tRoot, ListView1);
        if (m_main.filterOf(QStringLiteral("Folder")) == 1) {
            NewNameTable &t = names();
            t.Clear();
            // The table gives folders a display name besides the name on disk. A row found by its
            // disk name gets the new text and the entry's index as Tag: a folder "a1" shown as
            // "Почта" from entry 3 keeps Tag 3, by which GetWinNamefromListitem gets "a1" back.
            if (t.AddPath(GetAbsPath(rProject, tRoot)) > 0) {
                for (qint32 i = 1; i <= t.ListCount(); ++i) {
                    const NewNames e = t.Listitems(i);
                    if (e.IconType != каталог)
                        continue;
                    // The result is the row's 1-based position; 0 means the folder has no row, and
                    // the entry is skipped.
                    if (const qint32 n = Lvwscroll::instance().FindListitem(ListView1, QStringLiteral("CloseFold"), e.WinName)) {
                        Forms::ListItem *item = ListView1->ListItems().Item(n);
                        item->setText(e.NewName);
                        item->setTag(i);
                    }
                }
            }
        }
        if (m_main.filterOf(QStringLiteral("Relative")) == 1 && tRoot != InsRoot)
            ListRelatives(relatives(), rProject, tRoot, ListView1);
        if (m_main.filterOf(QStringLiteral("Pack")) == 1)
            ListPacks(m_main, rProject, tRoot, ListView1, *DataPacks);
        // Number 0 asks for the letters of the place itself, with those belonging to packs left
        // out.
        ListLetters(m_main, rProject, tRoot, ListView1, *DataLetters, 0);
    }
    // Measured after the last row is in, since a later one could be wider.
    Lvwscroll::instance().SetMaxColWidth(ListView1);
    if (ListView1->ListItems().Count() > 0) {
        // A filled list always has a selected item, the first one unless one was selected.
        if (!ListView1->SelectedItem()) {
            ListView1->ListItems().Item(1)->setSelected(true);
            ListView1->setSelectedItem(ListView1->ListItems().Item(1));
        }
        // The handler is called directly so that the preview matches the rebuilt list even when
        // the user clicked nothing. It also takes the focus to this list.
        ListView1_ItemClick(ListView1->SelectedItem());
    }
    // Comes after the record sets are refreshed, because the title of a pack is read from
    // DataPacks.
    SetCaption();
}

// Writes the main window's caption and this panel's title row. Both panels write the same main
// caption, so the one that got the focus last determines it.
void Form1::SetCaption()
{
    QString caption = QStringLiteral("Сорвик");
    if (tRoot != InsRoot) {
        if (!rProject.isEmpty())
            caption += QStringLiteral(" [") + rProject + QLatin1Char(']');
    } else {
        caption += QStringLiteral(" [Неотсортированные сообщения]");
    }
    m_main.setCaption(caption);

    if (PackNumber != 0) {
        // FindPack makes the pack the current row, from which the name is read next. When the pack
        // is not there, it tells the user and the title is emptied.
        if (FindPack(*DataPacks, PackNumber)) {
            Image1->setPicture(m_main.ImageList1->Item(QStringLiteral("Pack"))->Picture());
            lblTitle->setCaption(m_main.perivo().NullConvStr(DataPacks->recordset().value(QStringLiteral("Name"))));
        } else {
            Image1->setPicture({});
            lblTitle->setCaption(QString());
        }
    } else if (tRoot != InsRoot) {
        Image1->setPicture(m_main.ImageList1->Item(QStringLiteral("OpenFold"))->Picture());
        QString path = GetAbsPath(rProject, tRoot);
        lblTitle->setCaption(names().GetFolderName(path));
    } else {
        Image1->setPicture({});
        lblTitle->setCaption(QStringLiteral("Неотсортированные сообщения"));
    }
}

namespace {

// Tells the rows that lead to another place from letters and packs. The icon key doubles as the
// row's kind, so renaming a key in the image list means changing it here too.
bool isFolderKind(const QString &k)
{
    static const QStringList kinds = {"Root", "PTree", "DirUp", "CloseFold", "Relative", "ReturnFolder"};
    return kinds.contains(k);
}

} // namespace

// Used when no item is left to show. The tab's click handler is called by hand, after the tab is
// set.
void Form1::clearPreview()
{
    frmView *v = m_main.View;
    v->Text1->clear();
    v->SSTab1->setTab(0);
    v->SSTab1_Click(1);
}

// Fills the shared preview for a row. It first puts the preview back to a neutral state, then
// fills it by the row's kind. It is both the list's event handler and a plain call from Navigate,
// showSelection and the key handling; a null item gets just the neutral state.
void Form1::ListView1_ItemClick(Forms::ListItem *item)
{
    frmView *v = m_main.View;
    Perivo &perivo = m_main.perivo();
    // Cleared first and set again for letters and packs, so a folder row leaves no current panel
    // behind.
    m_main.CurFrm = nullptr;
    // The preview belongs to both panels; its Tag records the side whose item it shows.
    v->setTag(QString::number(mySide));
    v->CP = QStringLiteral("Windows-1251");
    PerivoWindows::CodePageMenus::checkOnly(*v->mnuPopText, QStringLiteral("win"));
    // An earlier letter without plain text may have hidden this tab, so it is made visible before
    // it is selected.
    v->SSTab1->setTabVisible(0, true);
    v->SSTab1->setTab(0);
    perivo.ClearMailFiles();
    auto textLook = [v](int points, const QColor &colour) {
        QFont f = v->Text1->font();
        f.setPointSize(points);
        v->Text1->setFont(f);
        QPalette p = v->Text1->palette();
        p.setColor(QPalette::Text, colour);
        v->Text1->setPalette(p);
    };
    // Undoes the 24-point coloured notice that an earlier letter may have left in the text box.
    textLook(8, v->palette().color(QPalette::WindowText));
    auto header = [this](const QString &text) { ListView1->ColumnHeaders().Item(1)->setText(text); };

    const QString kind = item ? item->SmallIcon() : QString();
    if (isFolderKind(kind)) {
        v->Text1->clear();
        v->lvwAttach->ListItems().Clear();
        v->DHTMLEdit1->setDocumentHTML(QString());
        v->DHTMLEdit1->hide();
        v->SSTab1->setTab(0);
        header(QStringLiteral("Папка"));
    } else if (IsLetterKind(kind)) {
        header(QStringLiteral("Тема"));
        m_main.CurFrm = this;
        Dao::Recordset &rs = DataLetters->recordset();
        bool found = false;
        // The search is done here without FindLetter, whose message box would appear during a mere
        // selection. A letter not found just empties the text.
        if (rs.isValid() && rs.isOpen() && !(rs.bof() && rs.eof())) {
            rs.MoveFirst();
            rs.FindFirst(QStringLiteral("[key]=") + QString::number(item->Tag().toInt()));
            found = !rs.NoMatch();
        }
        if (!found) {
            v->Text1->clear();
            v->SSTab1->setTab(0);
        } else {
            const qint32 k = perivo.NullConvLng(rs.value(QStringLiteral("key")));
            v->Projects->showLetter(k);
            v->Text1->setPlainText(perivo.NullConvStr(rs.value(QStringLiteral("Message"))));
            // The row's Tag is the letter's key, so the attachments are fetched for the same
            // letter as the text.
            DataAttach->setRecordSource(perivo.GetAttachRecordSource(item->Tag().toInt()));
            DataAttach->Refresh();
            ListAttachments(*v, *DataAttach);
            if (HasHTMLPart(*DataAttach)) {
                // The mark is read from the row on which HasHTMLPart leaves DataAttach, so nothing
                // may move the set in between. 0 stands for not checked, 2 for a virus found; with
                // 1 the HTML is shown.
                const qint32 a = perivo.NullConvLng(DataAttach->recordset().value(QStringLiteral("AVPchecked")));
                if (a == 0 || a == 2) {
                    v->SSTab1->setTabVisible(0, true);
                    v->SSTab1->setTab(0);
                    v->DHTMLEdit1->setDocumentHTML(QString());
                    // The notice appears just when the letter has no plain text; otherwise that
                    // text is shown and the HTML is left out.
                    if (v->Text1->toPlainText().isEmpty()) {
                        v->Text1->setPlainText(a == 0 ? QStringLiteral("Письмо не проверено на на наличие вирусов")
                                                      : QStringLiteral("Письмо содержит вирус!!!"));
                        textLook(24, a == 0 ? QColor(0, 0, 255) : QColor(255, 0, 0));
                    }
                } else if (a == 1) {
                    v->SSTab1->setTabVisible(1, true);
                    v->SSTab1->setTab(1);
                    QString cp;
                    cQuenta &q = cQuenta::instance();
                    // CreateHTML also reports the code page, which replaces the Windows-1251 set
                    // at the start.
                    const QString html = perivo.CreateHTML(*DataAttach, q.PathAndSlash(q.GetIniPath()) + QStringLiteral("mFiles"), &cp);
                    v->CP = cp;
                    v->DHTMLEdit1->setDocumentHTML(html);
                }
            } else {
                // Without an HTML part its tab is hidden and the old document emptied, so nothing
                // of the previous letter stays.
                v->SSTab1->setTabVisible(1, false);
                v->DHTMLEdit1->setDocumentHTML(QString());
                v->DHTMLEdit1->waitIdle();
                v->SSTab1->setTabVisible(0, true);
                v->SSTab1->setTab(0);
            }
        }
        // Decided last, because the notice above counts as text too. A letter with HTML alone thus
        // shows just its HTML tab.
        v->SSTab1->setTabVisible(0, !v->Text1->toPlainText().isEmpty());
    } else if (kind == QLatin1String("Pack")) {
        m_main.CurFrm = this;
        header(QStringLiteral("Имя пачки"));
        v->Text1->clear();
        v->lvwAttach->ListItems().Clear();
        v->DHTMLEdit1->setDocumentHTML(QString());
        v->SSTab1->setTab(0);
    }
    v->SSTab1_Click(1);
    // Filling the preview must not cost the list its focus. The Tab key relies on this as well: it
    // calls this handler on the other panel, which thereby becomes the active one.
    ListView1->setFocus();
}

// Returns a folder's name on disk for a row that may show another one. A Tag from 1 to ListCount
// selects the table entry; with no number or one outside that range, the row's text is taken as
// the name.
QString Form1::GetWinNamefromListitem(const Forms::ListItem *item)
{
    bool ok = false;
    const qint32 n = item->Tag().toInt(&ok);
    if (ok && n > 0 && n <= names().ListCount())
        return names().Listitems(n).WinName;
    return item->Text();
}

// The selection follows the rebuild, since Navigate replaces the rows.
void Form1::relist(const QString &iconKey, const QString &text)
{
    Navigate();
    SelectItem(iconKey, text);
}

// Brings the preview in line with the selected row and scrolls it into view; an empty list clears
// the preview.
void Form1::showSelection()
{
    if (ListView1->ListItems().Count() == 0) {
        clearPreview();
        return;
    }
    if (Forms::ListItem *item = ListView1->SelectedItem()) {
        ListView1_ItemClick(item);
        item->EnsureVisible();
    }
}

// Opens the selected row according to its kind. The folder and pack branches change the panel's
// place, rebuild the list and select a fitting row; the shared end then updates the preview.
void Form1::ListView1_DblClick()
{
    Forms::ListItem *item = ListView1->SelectedItem();
    if (!item)
        return;
    cQuenta &q = cQuenta::instance();
    const QString kind = item->SmallIcon();
    if (kind == QLatin1String("Root")) {
        PackNumber = 0;
        // The root folder is read before tRoot is reset, because it is the row to select in the
        // top list. If it no longer exists there is no such row, and the list is just rebuilt.
        const QString root = GetRootFolder(tRoot);
        const QString name = q.FileTitle(root);
        rProject.clear();
        tRoot = InsRoot;
        if (Fso::FolderExists(root))
            relist(QStringLiteral("CloseFold"), name);
        else
            Navigate();
    } else if (kind == QLatin1String("DirUp")) {
        // The name of the folder being left is taken before rProject changes, so that it can be
        // selected in the parent's list.
        QString path = GetAbsPath(rProject, tRoot);
        const QString name = names().GetFolderName(path);
        PackNumber = 0;
        // rProject begins with the root folder's own name. From the root "Work" no parent remains,
        // so tRoot goes back to the top list; from a folder "A" in it, "Work" remains and tRoot is
        // kept.
        rProject = q.Dir_parent(rProject);
        if (rProject.isEmpty())
            tRoot = InsRoot;
        relist(QStringLiteral("CloseFold"), name);
    } else if (kind == QLatin1String("PTree")) {
        OpenFolderDlg dlg;
        dlg.Root = GetRootFolder(tRoot);
        dlg.Path = rProject;
        dlg.ShowPanelFiltr = false;
        dlg.Title = QStringLiteral("Выбор Составного проекта");
        // A dialog that fails or is cancelled leaves the place and the list as they were.
        try {
            dlg.Show();
        } catch (const Vb::VbError &) {
            return;
        }
        if (dlg.Cancel)
            return;
        rProject = dlg.Path;
        relist(QStringLiteral("DirUp"), QStringLiteral(".."));
    } else if (kind == QLatin1String("CloseFold")) {
        PackNumber = 0;
        // At the top, the row's text is the root folder's name and starts the path. Deeper down,
        // the name on disk is appended, since the row may show a replacement name that no folder
        // has.
        rProject = rProject.isEmpty() ? item->Text() : q.PathAndSlash(rProject) + GetWinNamefromListitem(item);
        // In the top list the Tag holds the root kind that ListRoot stored, so opening the row
        // also picks the root.
        if (tRoot == InsRoot)
            tRoot = item->Tag().toInt();
        relist(QStringLiteral("DirUp"), QStringLiteral(".."));
    } else if (kind == QLatin1String("Relative")) {
        PackNumber = 0;
        // The Tag is an index into the relatives read for the current place. It must be resolved
        // before relist, which reads them anew for the new place.
        rProject = q.PathAndSlash(GetRootName(tRoot)) + relatives().Listitems(item->Tag().toInt()).Path;
        relist(QStringLiteral("DirUp"), QStringLiteral(".."));
    } else if (kind == QLatin1String("Pack") || kind == QLatin1String("PackDel")) {
        PackNumber = item->Tag().toInt();
        relist(QStringLiteral("ReturnFolder"), QStringLiteral(".."));
    } else if (kind == QLatin1String("ReturnFolder")) {
        // The number is kept aside because PackNumber must be 0 for Navigate to list the folder,
        // while the pack just left is to be selected there.
        const qint32 n = PackNumber;
        FindPack(*DataPacks, n);
        PackNumber = 0;
        Navigate();
        // Navigate may already have selected a first row; with single selection the pack replaces
        // it.
        ListView1->setMultiSelect(false);
        // Letters and packs may share a number: the kind decides.
        for (int i = 1; i <= ListView1->ListItems().Count(); ++i) {
            Forms::ListItem *it = ListView1->ListItems().Item(i);
            if (it->Tag().toInt() == n && (it->SmallIcon() == u"Pack" || it->SmallIcon() == u"PackDel")) {
                it->setSelected(true);
                ListView1->setSelectedItem(it);
                it->EnsureVisible();
                break;
            }
        }
        ListView1->setMultiSelect(true);
    } else {
        // Letters and other kinds have no place to open, so the list and the preview stay
        // untouched.
        return;
    }
    showSelection();
}

// Maps keys to commands by their Windows key codes: 13 is Enter, 9 Tab, 27 Esc, 36 Home, 46
// Delete, and 116 to 119 are F5 to F8. In Shift, 1 stands for Shift and 2 for Ctrl, and 0 demands
// that no modifier is held.
void Form1::ListView1_KeyDown(int &KeyCode, int &Shift)
{
    m_main.perivo().setAppPath(WinPath::fromNative(QCoreApplication::applicationDirPath()));
    if (KeyCode == 13 && Shift == 0) {
        ListView1_DblClick();
    } else if (KeyCode == 117 && Shift == 1) {
    } else if (KeyCode == 117 && Shift == 2) {
        ListView1->setMultiSelect(false);
        // The text must match the ". .." row that ListRoot adds. Inside a pack or in the top list
        // that row is missing, and the key does nothing.
        const qint32 found = Lvwscroll::instance().FindListitem(ListView1, QStringLiteral("PTree"), QStringLiteral(". .."));
        ListView1->setMultiSelect(true);
        if (found > 0)
            ListView1_DblClick();
    } else if (KeyCode == 118 && Shift == 1) {
        Toolbar1_ButtonClick(QStringLiteral("NewDir"));
    } else if (KeyCode == 122 && Shift == 0) {
        m_main.toggleMaximized();
    } else if (KeyCode == 9) {
        // Tab activates the other panel by handling its selected item, which also moves the focus.
        // An empty panel has nothing to show, so just the preview is cleared.
        Form1 *other = m_main.GetPanel(mySide, false);
        if (other && other->ListView1->ListItems().Count() > 0) {
            if (Forms::ListItem *sel = other->ListView1->SelectedItem())
                other->ListView1_ItemClick(sel);
        } else {
            clearPreview();
        }
    } else if (KeyCode == 27) {
        // The unload waits for the event loop, because the list is still inside its own key
        // handler and would be destroyed under it. With the main window as context, the call is
        // dropped if that window is gone first.
        QTimer::singleShot(0, &m_main, [main = &m_main] { Forms::Unload(main); });
    } else if (KeyCode == 36 && Shift == 0) {
        if (PackNumber != 0) {
            // Home goes to the way-back row instead of the first one. A zero key code marks the
            // key as handled, which keeps the list's own Home from moving the selection
            // afterwards.
            KeyCode = 0;
            SelectItem(QStringLiteral("ReturnFolder"), QStringLiteral(".."));
        } else if (tRoot != InsRoot) {
            KeyCode = 0;
            SelectItem(QStringLiteral("DirUp"), QStringLiteral(".."));
        }
        if (Forms::ListItem *sel = ListView1->SelectedItem())
            ListView1_ItemClick(sel);
    } else if (KeyCode == 116 && Shift == 0) {
        copySelected();
    } else if (KeyCode == 117 && Shift == 0) {
        moveSelected();
    } else if ((KeyCode == 119 || KeyCode == 46) && (Shift == 0 || Shift == 1)) {
        // Delete and F8 do the same; the modifier is passed on so that the deletion can tell Shift
        // from the plain key.
        deleteSelected(Shift);
    }
}

// Shows a description of the row under the mouse in the status line, while no button or modifier
// is down. Looking up a letter or pack moves the current row of its record set, so other code must
// search again before reading from it.
void Form1::ListView1_MouseMove(int Button, int Shift, double x, double y)
{
    if (Button != 0 || Shift != 0)
        return;
    Forms::ListItem *item = ListView1->HitTest(x, y);
    if (!item)
        return;
    Perivo &perivo = m_main.perivo();
    const QString kind = item->SmallIcon();
    // Keyed by the icon that ListLetters gave the row; a deleted letter has the folder's name with
    // "Del" appended.
    static const QHash<QString, QString> letters = {
        {"Inbox", "Входящее "}, {"Outbox", "Исходящее "}, {"Sent", "Отправленное "}, {"Rough copies", "Черновик "},
        {"InboxDel", "Входящее удалённое "}, {"OutboxDel", "Исходящее удалённое "},
        {"SentDel", "Отправленное удалённое "}, {"Rough copiesDel", "Черновик удалённый "}};
    QString text;
    if (letters.contains(kind)) {
        // A row whose letter cannot be found gets "?" after FindLetter has told the user.
        if (!FindLetter(*DataLetters, item->Tag().toInt())) {
            text = QStringLiteral("?");
        } else {
            Dao::Recordset &rs = DataLetters->recordset();
            const QVariant wrote = rs.value(QStringLiteral("DateWrote"));
            const QString from = QStringLiteral(" [Отправитель: ") + perivo.NullConvStr(rs.value(QStringLiteral("From"))) +
                                 QLatin1Char(']');
            // The stored date is GMT and is converted to local time for display; a missing date is
            // stated in words, with the sender still following.
            text = letters.value(kind) +
                   (wrote.isNull() || !wrote.isValid()
                        ? QStringLiteral(" (Дата написания не указана)") + from
                        : QStringLiteral("от ") + Vb::FormatDate(DateTime::GMTtoLocalTZ(wrote.toDateTime()), QStringLiteral("General Date")) + from);
        }
    } else if (kind == QLatin1String("Pack") || kind == QLatin1String("PackDel")) {
        if (!FindPack(*DataPacks, item->Tag().toInt()))
            text = QStringLiteral("?");
        else
            text = QStringLiteral("Пачка ") + (kind == QLatin1String("PackDel") ? QStringLiteral("удалённая ") : QString()) +
                   QLatin1Char('"') + perivo.NullConvStr(DataPacks->recordset().value(QStringLiteral("Name"))) +
                   QLatin1Char('"');
    } else if (kind == QLatin1String("PTree")) {
        text = QStringLiteral("Выбор Составного проекта");
    }
    // Kinds without a description arrive here with an empty text, which wipes the one of the row
    // before.
    m_main.setStatus(text);
}

void Form1::ListView1_GotFocus()
{
    // With the focus the preview's side and the main caption change over, while the preview's
    // content is left alone.
    m_main.View->setTag(QString::number(mySide));
    SetCaption();
}


// Starts a new list: the two root folders at the top, or the navigation rows and subfolders inside
// a root. Relatives, packs and letters are appended later by the other functions.
void ListRoot(const MDIForm1 &main, const QString &rProject, int tRoot, Forms::ListView *ListView1)
{
    ListView1->ListItems().Clear();
    // Sorting is off while rows are added, so they stay in the order of the calls until the pass
    // at the end.
    ListView1->setSorted(false);
    auto add = [ListView1](const QString &text, const QString &icon) {
        return ListView1->ListItems().Add(0, {}, text, icon, icon);
    };
    cQuenta &q = cQuenta::instance();
    if (tRoot == InsRoot) {
        for (int kind : {InsPrj, InsArc}) {
            const QString root = GetRootFolder(kind);
            // The root kind goes into the Tag, from which a double click takes tRoot. A root that
            // is not set or does not exist gets no row.
            if (!root.isEmpty() && Fso::FolderExists(root))
                add(q.FileTitle(root), QStringLiteral("CloseFold"))->setTag(kind);
        }
    } else if (tRoot == InsPrj || tRoot == InsArc) {
        // These rows are added before the folder is tested, so a place whose folder has vanished
        // still offers a way out.
        add(QStringLiteral("."), QStringLiteral("Root"));
        add(QStringLiteral(". .."), QStringLiteral("PTree"));
        add(QStringLiteral(".."), QStringLiteral("DirUp"));
        const QString root = GetRootFolder(tRoot);
        if (root.isEmpty() || !Fso::FolderExists(root))
            return;
        const QString folder = GetAbsPath(rProject, tRoot);
        if (!Fso::FolderExists(folder))
            return;
        if (main.filterOf(QStringLiteral("Folder")) == 1) {
            for (const Fso::Folder &sub : Fso::GetFolder(folder).SubFolders())
                if (!(sub.Attributes() & Files::vbHidden))
                    add(sub.Name(), QStringLiteral("CloseFold"));
        }
    } else {
        return;
    }
    // Sorting is switched on for one pass and off again. The folders are ordered, while the rows
    // appended afterwards keep the order in which they come, such as letters by date.
    ListView1->setSorted(true);
    ListView1->Refresh();
    ListView1->setSorted(false);
    ListView1->Refresh();
}

// Lists the relatives of the current folder. The Tag is the 1-based index in the same object, so
// it holds until the next Read.
void ListRelatives(Relatives &relatives, const QString &rProject, int tRoot, Forms::ListView *ListView1)
{
    if (tRoot == InsRoot)
        return;
    relatives.setAppPath(WinPath::fromNative(QCoreApplication::applicationDirPath()));
    relatives.Read(GetAbsPath(rProject, tRoot));
    for (qint32 i = 1; i <= relatives.ListCount(); ++i)
        ListView1->ListItems().Add(0, {}, relatives.Listitems(i).Name, QStringLiteral("Relative"), QStringLiteral("Relative"))
            ->setTag(i);
}

// Appends the packs of the place and leaves DataPacks open for FindPack, which the captions and
// status texts use later.
void ListPacks(const MDIForm1 &main, const QString &rProject, int tRoot, Forms::ListView *ListView1, Dao::DataControl &data)
{
    // perivo() is not const, while the window is passed as const; the cast is there for this call.
    Perivo &perivo = const_cast<MDIForm1 &>(main).perivo();
    data.setRecordSource(perivo.GetPacksRecordSource(rProject, CurPrj, true, IsArcRoot(tRoot)));
    data.Refresh();
    Dao::Recordset &rs = data.recordset();
    if (empty(rs))
        return;
    const bool showDeleted = main.filterOf(QStringLiteral("Del")) == 1;
    backwards(rs, [&](Dao::Recordset &r) {
        const bool deleted = r.value(QStringLiteral("Deleted")).toBool();
        // Returning skips just this row; backwards goes on with the next.
        if (deleted && !showDeleted)
            return;
        const QString icon = deleted ? QStringLiteral("PackDel") : QStringLiteral("Pack");
        // The Tag is the pack's number, by which a double click opens it and FindPack finds it.
        ListView1->ListItems().Add(0, {}, perivo.NullConvStr(r.value(QStringLiteral("Name"))), icon, icon)
            ->setTag(perivo.NullConvLng(r.value(QStringLiteral("N"))));
    });
}

void ListLetters(const MDIForm1 &main, const QString &rProject, int tRoot, Forms::ListView *ListView1,
                 Dao::DataControl &data, qint32 packNumber)
{
    Perivo &perivo = const_cast<MDIForm1 &>(main).perivo();
    // A pack lists its own letters. Otherwise the letters of the current project are asked for, or
    // those without a project when rProject is empty, and letters kept in packs are hidden because
    // their pack has a row.
    if (packNumber != 0)
        data.setRecordSource(perivo.GetPackMsgRecordSource(packNumber, ShowAll, IsArcRoot(tRoot)));
    else
        data.setRecordSource(perivo.GetRecordSource(QString(), rProject,
                                                    (rProject.isEmpty() ? NoPrj : CurPrj) | AllmFolders | HidePackItems,
                                                    QStringLiteral("DateReceived"), IsArcRoot(tRoot)));
    // The set stays open after the listing: selecting a row or pointing at it searches this same
    // set by key.
    data.Refresh();
    Dao::Recordset &rs = data.recordset();
    if (empty(rs))
        return;
    static const QStringList folders = {QStringLiteral("Inbox"), QStringLiteral("Outbox"), QStringLiteral("Sent"),
                                        QStringLiteral("Rough copies")};
    backwards(rs, [&](Dao::Recordset &r) {
        const QString folder = perivo.NullConvStr(r.value(QStringLiteral("MailFolder")));
        QString icon;
        bool listed = true;
        // The four folder names serve at once as icon keys and as filter names, so one value
        // decides both the picture and whether the row is shown.
        if (folders.contains(folder)) {
            icon = folder;
            listed = main.filterOf(folder) == 1;
        } else if (folder == QLatin1String("Recycle")) {
            // A deleted letter keeps the look of its old folder: "Sent" becomes the icon
            // "SentDel". Whether it is listed depends on the "Del" filter alone.
            icon = perivo.NullConvStr(r.value(QStringLiteral("OldMailFolder"))) + QStringLiteral("Del");
            listed = main.filterOf(QStringLiteral("Del")) == 1;
        } else {
            // A folder the database does not know: listed with the inbox's picture.
            icon = QStringLiteral("Inbox");
        }
        if (!listed)
            return;
        ListView1->ListItems().Add(0, {}, perivo.NullConvStr(r.value(QStringLiteral("Subject"))), icon, icon)
            ->setTag(perivo.NullConvLng(r.value(QStringLiteral("key"))));
    });
}

// Makes the letter with this key the current row and returns true, or tells the user and returns
// false. The set must be open and have rows, since nothing here catches an error of MoveFirst.
bool FindLetter(Dao::DataControl &data, qint32 key)
{
    Dao::Recordset &rs = data.recordset();
    rs.MoveFirst();
    rs.FindFirst(QStringLiteral("[key]=") + QString::number(key));
    if (rs.NoMatch()) {
        Boxes::MsgBox(QStringLiteral("Письмо №") + QString::number(key) + QStringLiteral("\r\nне найдено"), Boxes::vbCritical);
        return false;
    }
    return true;
}

// Works like FindLetter for packs, but a set without a first row gives false without a message;
// the box appears when the set has rows and none carries the number.
bool FindPack(Dao::DataControl &data, qint32 packNumber)
{
    Dao::Recordset &rs = data.recordset();
    try {
        rs.MoveFirst();
    } catch (const Vb::VbError &) {
        return false;
    }
    rs.FindFirst(QStringLiteral("[N]=") + QString::number(packNumber));
    if (rs.NoMatch()) {
        Boxes::MsgBox(QStringLiteral("Пачка №") + QString::number(packNumber) + QStringLiteral("\r\nне найдена"), Boxes::vbCritical);
        return false;
    }
    return true;
}

} // namespace Sorvik
