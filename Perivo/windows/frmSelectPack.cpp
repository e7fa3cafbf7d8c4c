/*
 * Builds the modal pack chooser, fills its list from a query and runs the toolbar commands on the
 * selected pack. An opening runs open(), the modal Show and answer() in that order; Request
 * carries the user's decision from the buttons or keys to answer(). The item at index i in m_list
 * stands for record i - 1 of DataPacks, so the code that drops packs has to bring both into step
 * before a row is read by position. ListView1_ItemClick makes that link, and the commands go
 * through it before they read a pack's fields.
 */
#include "Perivo/windows/frmSelectPack.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/Toolbar.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <cmath>

namespace PerivoWindows {

namespace {

// The key is both the button's key and the text Toolbar1_ButtonClick compares, and image has to be
// a key already added to ImageList1.
struct Command {
    const char *key;
    const char *tip;
    const char *image;
};

// The order here is the order of the buttons. The texts are plain UTF-8 so that the table can be
// constexpr; they become QString where the buttons are made.
constexpr Command kCommands[] = {
    {"PackProp", "Свойства Пачки", "Prop"},
    {"NewPack", "Новая Пачка", "NewPack"},
    {"ReDistr", "Расформировать Пачку", "ReDistr"},
    {"Recycle", "Отправить Пачку в Корзину", "Recycle"},
    {"Del", "Удалить Пачку", "Del"},
};

} // namespace

// The list view is created in the initialiser list because m_list takes it by reference; ListView1
// is pointed at the same control further down.
frmSelectPack::frmSelectPack(QWidget *owner)
    : Forms::Form(QStringLiteral("frmSelectPack"), owner), m_list(*new Forms::ListView(client(), QStringLiteral("ListView1")))
{
    setCaption(QStringLiteral("Выбор Пачки"));
    setClientSize(7020, 3060);
    // Lets the form see keys while the list has the focus, which Form_KeyUp needs for Enter, Esc
    // and F11.
    setKeyPreview(true);

    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    addPictures(*ImageList1, {{QStringLiteral("CloseFold"), QStringLiteral("folder")},
                              {QStringLiteral("Prop"), QStringLiteral("document-properties")},
                              {QStringLiteral("NewPack"), QStringLiteral("document-new folder-new")},
                              {QStringLiteral("Del"), QStringLiteral("edit-delete")},
                              {QStringLiteral("Recycle"), QStringLiteral("user-trash")},
                              {QStringLiteral("ReDistr"), QStringLiteral("edit-cut view-refresh")}});

    ListView1 = &m_list.listView();
    ListView1->setView(Forms::ListView::lvwReport);
    ListView1->setFullRowSelect(true);
    ListView1->setHideSelection(false);
    ListView1->setColumnHeaderIcons(ImageList1);
    ListView1->Move(0, 0, 6975, 2595);
    ListView1->ColumnHeaders().Add(0, {}, QStringLiteral("Имя Пачки"), 1440);
    ListView1->ColumnHeaders().Add(0, {}, QStringLiteral("№"), 400);
    ListView1->ColumnHeaders().Add(0, QStringLiteral("Folder"), QStringLiteral("Проект"), 6000, 0, QStringLiteral("CloseFold"));
    connect(ListView1, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *) { ListView1_ItemClick(); });

    Picture1 = AddControl<Forms::PictureBox>(QStringLiteral("Picture1"));
    Picture1->Move(7020 - 1815, 2655, 1815, 345);
    Toolbar1 = new Forms::Toolbar(Picture1, QStringLiteral("Toolbar1"));
    Toolbar1->setImageList(ImageList1);
    for (const Command &c : kCommands) {
        Forms::Button *b = Toolbar1->Buttons().Add(0, QString::fromUtf8(c.key), {}, Forms::Button::tbrDefault,
                                                   QString::fromUtf8(c.image));
        b->setToolTipText(QString::fromUtf8(c.tip));
    }
    Toolbar1->Move(0, 0, 1815, 345);
    connect(Toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) { Toolbar1_ButtonClick(b->Key()); });

    cmdOK = AddControl<Forms::CommandButton>(QStringLiteral("cmdOK"));
    cmdOK->setCaption(QStringLiteral("OK"));
    cmdOK->Move(60, 2655, 1245, 345);
    connect(cmdOK, &Forms::CommandButton::Click, this, [this] {
        Request = true;
        Hide();
    });
    cmdCancel = AddControl<Forms::CommandButton>(QStringLiteral("cmdCancel"));
    cmdCancel->setCaption(QStringLiteral("Отмена"));
    cmdCancel->Move(1410, 2655, 1245, 345);
    connect(cmdCancel, &Forms::CommandButton::Click, this, [this] {
        Request = false;
        Hide();
    });

    connect(this, &Forms::Form::KeyUp, this, [this](int &KeyCode, int Shift) { Form_KeyUp(KeyCode, Shift); });
    connect(this, &Forms::Form::Resize, this, [this] { Form_Resize(); });
    // Activation loads the selected pack's letters. That also covers an opening for a given
    // PackNumber, where open() only selects the item.
    connect(this, &Forms::Form::Activate, this, [this] {
        if (ListView1->ListItems().Count() > 0)
            ListView1_ItemClick();
    });
    // Runs from runLoad() in open(), before the first query, because the data controls need their
    // connection and database name by then. Moving the header section changes only what is
    // displayed; Qt keeps the logical column numbers in the order of creation.
    connect(this, &Forms::Form::Load, this, [this] {
        // "№" shows first.
        ListView1->reportView()->header()->moveSection(1, 0);
        const QString db = m_perivo.GetDatabaseName();
        for (Dao::DataControl *d : {&DataTb1, &DataRules, &DataAttach, &DataPacks}) {
            d->setConnect(QStringLiteral("Access"));
            d->setDatabaseName(db);
        }
        MakeGlimra::instance().MakeXPListview(ListView1);
        MakeGlimra::instance().MakeXPToolbar(Toolbar1);
    });
}

frmSelectPack::~frmSelectPack() = default;

// Errors pass through to the caller. The selection fields have to be set before the record source
// is built from them, and DataPacks refreshed before the list is filled from it.
void frmSelectPack::open(const QVariantMap &arguments)
{
    if (!Loaded())
        runLoad();
    // Reset on opening, so closing the window without a choice answers as a cancel.
    Request = false;
    rProject = arguments.value(QStringLiteral("rProject")).toString();
    InsArcPrj = arguments.value(QStringLiteral("InsArcPrj")).toBool();
    prjFiltr = arguments.value(QStringLiteral("prjFiltr"), int(CurPrj)).toInt();
    const qint32 PackNumber = arguments.value(QStringLiteral("PackNumber")).toInt();
    DataPacks.setRecordSource(m_perivo.GetPacksRecordSource(rProject, prjFiltr, false, InsArcPrj));
    DataPacks.Refresh();
    cmdCancel->setVisible(arguments.value(QStringLiteral("ShowCancelButton"), true).toBool());
    ListView1->ListItems().Clear();
    // The opener's status bar counts the packs as the list fills, before the window shows.
    m_offered = m_perivo.RereadPacksData(DataPacks, m_list, false,
                                         arguments.value(QStringLiteral("StatusBar1")).value<Perivo::StatusText>());
    // A missing PackNumber argument reads as 0 and lands here, which selects the first pack.
    if (PackNumber < 1) {
        if (m_list.count() > 0) {
            m_list.select(1);
            ListView1_ItemClick();
        }
    } else {
        // Tags are compared as text, so pack 17 matches the tag "17". If no item matches, the
        // selection stays as the filling left it.
        const QString wanted = QString::number(PackNumber);
        for (int i = 1; i <= m_list.count(); ++i) {
            if (m_list.tag(i).toString() == wanted) {
                m_list.select(i);
                break;
            }
        }
    }
    m_list.fitFirstColumn();
    renumber();
}

// Without OK, with an empty list or with nothing selected, the answer holds only Request = false
// and Count. Count is the number taken at opening; packs made or deleted in the window do not
// change it.
QVariantMap frmSelectPack::answer()
{
    QVariantMap a{{QStringLiteral("Request"), false}, {QStringLiteral("Count"), m_offered}};
    const int i = m_list.selected();
    if (!Request || m_list.count() == 0 || i < 1)
        return a;
    Dao::Recordset &rs = DataPacks.recordset();
    // A DAO recordset knows its full extent only after MoveLast, so this comes before the jump.
    // AbsolutePosition counts from 0: item 3 is position 2.
    rs.MoveLast();
    rs.setAbsolutePosition(i - 1);
    a.insert(QStringLiteral("Request"), true);
    // The number comes from the item's tag and the name from the record, so both describe one pack
    // only while list and recordset are in step.
    a.insert(QStringLiteral("PackNumber"), qint32(Vb::Val(m_list.tag(i).toString())));
    a.insert(QStringLiteral("PackName"), m_perivo.NullConvStr(rs.value(QStringLiteral("Name"))));
    return a;
}

// Moves DataPacks to the selected item's record and reloads DataTb1 with that pack's letters. The
// commands call it directly too, as they need the current record and not just a highlighted row.
void frmSelectPack::ListView1_ItemClick()
{
    if (m_list.count() == 0)
        return;
    const int index = m_list.selected();
    if (index < 1)
        return;
    // Database errors in here end the click without a message.
    try {
        Dao::Recordset &rs = DataPacks.recordset();
        try {
            rs.MoveLast();
        } catch (const Vb::VbError &e) {
            // 3021 is DAO's "no current record": the query is empty now, so the items on show
            // stand for nothing and are cleared.
            if (e.number() == 3021)
                ListView1->ListItems().Clear();
            return;
        }
        rs.setAbsolutePosition(index - 1);
        const qint32 N = m_perivo.NullConvLng(rs.value(QStringLiteral("N")));
        DataTb1.setDatabaseName(m_perivo.GetDatabaseName());
        DataTb1.setRecordSource(m_perivo.GetPacksItemRecordSource(N, false, InsArcPrj));
        DataTb1.Refresh();
    } catch (const Vb::VbError &) {
    }
}

// Rebuilds the list from the query. No status text is passed and m_offered stays as it was;
// choosing a selection is left to the caller.
void frmSelectPack::refill()
{
    DataPacks.Refresh();
    ListView1->ListItems().Clear();
    m_perivo.RereadPacksData(DataPacks, m_list, false);
}

void frmSelectPack::renumber()
{
    m_perivo.RenumLvwItems(m_list, 2);
}

// The disband, recycle and delete commands refresh DataPacks before calling this, so positions
// match again once the item is gone.
void frmSelectPack::removeSelected()
{
    const int i = m_list.selected();
    if (i >= 1)
        m_list.remove(i);
    // Has to come before qBound, whose upper limit would otherwise be 0, below its lower limit of
    // 1. Removing item 3 of 5 then selects the new item 3, and removing item 5 of 5 selects item
    // 4.
    if (m_list.count() == 0)
        return;
    // The item that took the removed one's place takes the selection.
    m_list.select(qBound(1, i, m_list.count()));
    ListView1_ItemClick();
}

void frmSelectPack::Toolbar1_ButtonClick(const QString &key)
{
    // A new pack can be made from an empty list; the other commands need a pack to work on.
    if (key != u"NewPack" && m_list.count() == 0)
        return;
    try {
        Dao::Recordset &rs = DataPacks.recordset();
        // The command's pack is the selected item's row.
        auto current = [&](qint32 &N, QString &project, bool &arc) {
            if (m_list.selected() < 1)
                return false;
            // Brings the recordset to the selected row first; the three fields below are read from
            // whichever record is current.
            ListView1_ItemClick();
            N = m_perivo.NullConvLng(rs.value(QStringLiteral("N")));
            project = m_perivo.NullConvStr(rs.value(QStringLiteral("Project")));
            arc = m_perivo.NullConvBool(rs.value(QStringLiteral("InsArcPrj")));
            return true;
        };
        qint32 N = 0;
        QString project;
        bool arc = false;
        if (key == u"PackProp") {
            if (!current(N, project, arc))
                return;
            bool changed = false;
            // A false result leaves the list as it is and skips the renumbering.
            if (!m_perivo.ChangePackProperty(DataPacks, &DataTb1, &changed))
                return;
            if (changed) {
                // The pack has left the selection.
                removeSelected();
            } else {
                // The pack is still in the selection, so its row is updated in place from the
                // current record instead of refilling the list.
                const int i = m_list.selected();
                m_list.setText(i, m_perivo.NullConvStr(rs.value(QStringLiteral("Name"))));
                m_list.setSubItem(i, 2, m_perivo.NullConvStr(rs.value(QStringLiteral("Project"))));
            }
        } else if (key == u"NewPack") {
            m_perivo.NewPack(&DataPacks, rProject, InsArcPrj, false, nullptr);
            // The list is rebuilt whatever NewPack did, and the selection goes to item 1.
            refill();
            if (m_list.count() > 0) {
                m_list.select(1);
                ListView1_ItemClick();
            }
        } else if (key == u"ReDistr") {
            if (!current(N, project, arc))
                return;
            m_perivo.ReDistrPack(DataPacks, &DataTb1, &DataRules);
            DataPacks.Refresh();
            removeSelected();
        } else if (key == u"Recycle") {
            if (!current(N, project, arc))
                return;
            // The last argument is what separates this command from "Del": 0 here, 1 there.
            m_perivo.DeletePack2(N, project, arc, 0);
            DataPacks.Refresh();
            removeSelected();
        } else if (key == u"Del") {
            if (!current(N, project, arc))
                return;
            m_perivo.DeletePack2(N, project, arc, 1);
            DataPacks.Refresh();
            removeSelected();
        } else {
            return;
        }
        renumber();
    } catch (const Vb::VbError &e) {
        m_perivo.msgError(e, QStringLiteral("frmSelectPack.Toolbar1_ButtonClick"));
    }
}

void frmSelectPack::Form_KeyUp(int KeyCode, int Shift)
{
    // vbKeyF1 + 10 is F11, which toggles between maximised and normal size.
    if (KeyCode == Forms::vbKeyF1 + 10 && Shift == 0) {
        setWindowStateValue(WindowState() == Forms::vbMaximized ? Forms::vbNormal : Forms::vbMaximized);
    } else if (KeyCode == Forms::vbKeyReturn || KeyCode == Forms::vbKeyEscape) {
        // Also when the cancel button is hidden.
        Request = KeyCode == Forms::vbKeyReturn;
        Hide();
    }
}

void frmSelectPack::Form_Resize()
{
    if (WindowState() == Forms::vbMinimized)
        return;
    ListView1->setWidth(qMax(0.0, ScaleWidth() - ListView1->Left()));
    auto &cols = ListView1->ColumnHeaders();
    // The third column takes what the first two leave and is only widened. With columns at 1440
    // and 400, a list 7020 wide leaves 5180, so 6000 stays; one 9000 wide stretches it to 7160.
    const double available = std::round(ListView1->Width() - cols.Item(1)->Width() - cols.Item(2)->Width());
    if (cols.Item(3)->Width() < available)
        cols.Item(3)->setWidth(available);
    // The bottom row is placed first and the list gets the height above it. At a height of 3060
    // the buttons sit at 2655 and the list is 2595 high, as in the constructor. The qMax calls
    // keep a very small window from giving negative sizes.
    const double top = qMax(0.0, ScaleHeight() - cmdOK->Height() - 60);
    cmdOK->setTop(top);
    cmdCancel->setTop(top);
    Picture1->setTop(top);
    Picture1->setLeft(qMax(0.0, ScaleWidth() - Picture1->Width()));
    ListView1->setHeight(qMax(0.0, top - 60 - ListView1->Top()));
}

void frmSelectPack::registerWindow()
{
    Boxes::registerDialog(QStringLiteral("frmSelectPack"), [](const QVariantMap &arguments) {
        // Each opening gets its own window, which lives until the lambda returns.
        frmSelectPack w;
        w.open(arguments);
        if (const QScreen *s = QGuiApplication::primaryScreen())
            w.move(s->availableGeometry().center() - w.rect().center());
        w.Show(Forms::vbModal);
        // Read before the unload, since answer() still needs the list and DataPacks. OK and Cancel
        // only hide the window, so it is usually still loaded here.
        const QVariantMap a = w.answer();
        if (w.Loaded())
            w.runUnload(Forms::vbFormCode);
        return a;
    });
}

} // namespace PerivoWindows
