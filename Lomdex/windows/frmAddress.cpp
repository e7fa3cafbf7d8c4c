/*
 * Lets the user walk a tree of address rows one level at a time in a list and change what is found
 * there. aParent_ID is the shared state: it names the element whose children are shown, and the
 * adding, linking and deleting steps all work relative to it. Moves set aParent_ID and then call
 * FillAddressList, which binds Data1 to the new level and rebuilds the list; most changes write
 * through a data control, refresh it and rebuild the same way. The constructor creates the
 * controls, loadWindow must then bind the tables, and only after that does ask show the window and
 * return the current element.
 */
#include "Lomdex/windows/frmAddress.h"
#include "Lomdex/LomdexBoxes.h"

#include "Lomdex/AbList.h"
#include "Lomdex/LomdexDb.h"
#include "Lomdex/NullConv.h"
#include "Lomdex/windows/AbWindow.h"
#include "Glimra/MakeGlimra.h"
#include "Mirvane/Mirvane.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/IconExtract.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"

#include <QApplication>

using namespace Lomdex;

namespace {

constexpr qint32 kAddressOwner = 8;  // OwnerType of an address element's phone link
// Minus one, because 0 is already the code of a country.
constexpr qint32 kTopLevel = -1;     // the level of "no element": the top of the tree

// key does three jobs: it names the picture, it is the icon of the list row, and activateSelected
// turns it back into aType. It therefore has to stay unique and differ from Person, Org, Phone and
// DirUp.
struct Level {
    qint32 aType;
    const char *key;
    const char *typeText;
};
// The leading spaces in typeText matter, because the list is sorted on that column. Compared
// character by character, the four spaces of ".." come first, then the two of Country and Region,
// then the one of the other levels, persons and organisations, and last the phones, which have
// none.
constexpr Level kLevels[] = {{0, "Country", "  Country"}, {1, "Region", "  Region"}, {2, "City", " City"},
                             {3, "Street", " Street"},    {4, "Home", " Home"},      {5, "Room", " Room"},
                             {10, "Index", " Index"}};

// Searches by code instead of indexing, since the codes jump from 5 to 10. An unknown code gives
// nullptr, and the callers then fall back to the Country key.
const Level *levelOf(qint32 aType)
{
    for (const Level &l : kLevels)
        if (l.aType == aType)
            return &l;
    return nullptr;
}

struct AddCommand {
    const char *key;
    qint32 aType;
    const char *prompt, *title, *defaultText;
};
// key must match a key in kButtons, and aType is the value written to the new row. Postal codes
// have no entry, so they can be shown and renamed here but not added.
constexpr AddCommand kAdds[] = {
    {"NewCountry", 0, "Введите страну", "Добавление Страны", ""},
    {"NewRegion", 1, "Введите область, край, штат, республику ...", "Добавление области", ""},
    {"NewCity", 2, "Введите город, село ...", "Добавление населённого пункта", "г."},
    {"NewStreet", 3, "Введите улицу, квартал ...", "Добавление улицы", "ул."},
    {"NewHome", 4, "Введите дом", "Добавление дома", "д."},
    {"NewRoom", 5, "Введите квартиру", "Добавление квартиры", "кв."},
};

struct ToolButton {
    const char *key, *tip, *image;
};
// A row with an empty key stands for a separator. The keys of the first five buttons are also
// looked up by setLevelButtons, so renaming one means changing it there and in kAdds too.
constexpr ToolButton kButtons[] = {
    {"NewCountry", "Добавить Страну", "Country"},
    {"NewRegion", "Добавить область, край, республику, штат ...", "Region"},
    {"NewCity", "Добавить населённый пункт (город, село ...)", "City"},
    {"NewStreet", "Добавить улицу, проспект, квартал...", "Street"},
    {"NewHome", "Добавить дом", "Home"},
    {"NewRoom", "Добавить квартиру", "Room"},
    {"NewPhone", "Добавить телефон", "Phone"},
    {"", "", ""},
    {"Edit", "Переименовать", "Edit"},
    {"", "", ""},
    {"Delete", "Удалить выделенное", "Delete"},
};

// Pictures of the keys: theme names and the letter of a drawn stand-in.
struct PictureName {
    const char *key, *names;
};
// Every icon key used by the list rows and the toolbar buttons has to appear here, as both image
// lists are filled from this table.
constexpr PictureName kPictures[] = {
    {"CloseFold", "folder"},
    {"Delete", "edit-delete user-trash"},
    {"Edit", "document-edit edit-rename accessories-text-editor"},
    {"Country", "applications-internet network-workgroup"},
    {"Region", "folder-remote network-server"},
    {"City", "go-home user-home"},
    {"Street", "go-next media-playlist-repeat"},
    {"Home", "user-home go-home"},
    {"Room", "folder-open document-open"},
    {"Index", "mail-message mail-send"},
    {"Person", "avatar-default contact-new system-users"},
    {"Phone", "phone call-start"},
    {"DirUp", "go-up"},
    {"Org", "system-users folder-publicshare"},
    {"lt", "go-previous"},
};

QString n(qint32 v)
{
    return QString::number(v);
}

void fill(Forms::ImageList *list, int size)
{
    for (const PictureName &p : kPictures)
        list->Add(QString::fromLatin1(p.key), AbWindow::picture(p.names, QString::fromLatin1(p.key), size));
}

// Swaps the picture under an existing key. A null image or an unknown key changes nothing, so the
// drawn picture stays in use; the old entry is removed first so that the key is held once.
void replacePicture(Forms::ImageList *list, const QString &key, const QImage &image)
{
    if (image.isNull() || !list->Exists(key))
        return;
    list->Remove(key);
    list->Add(key, Forms::Picture(QPixmap::fromImage(image)));
}

} // namespace

frmAddress::frmAddress(QWidget *owner) : Forms::Form(QStringLiteral("frmAddress"), owner)
{
    setCaption(QStringLiteral("Редактирование Адресов"));
    setClientSize(8985, 7530 - 400);
    setKeyPreview(true);
    buildControls();
    connect(this, &Forms::Form::Activate, this, [this] {
        setToolbarImages();
        ListView1->setFocus();
    });
    connect(this, &Forms::Form::Resize, this, [this] { layout(); });
    // m_mirvane is still empty at this point; loadWindow fills it later, and only when a theme is
    // active.
    AbWindow::connectFrame(this, m_mirvane);
    connect(this, &Forms::Form::QueryUnload, this, [this](int &, int UnloadMode) {
        dlgCancel = UnloadMode == Forms::vbFormControlMenu;
        aParent_ID = 0;
    });
}

frmAddress::~frmAddress() = default;

// Builds the controls in order of dependence: the image lists before the toolbar and list that use
// them, the text boxes before address receives their pointers. No table is bound here.
void frmAddress::buildControls()
{
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    ImageList2 = new Forms::ImageList(QStringLiteral("ImageList2"), this);
    fill(ImageList1, 16);
    fill(ImageList2, 16);

    Picture1 = AddControl<Forms::PictureBox>(QStringLiteral("Picture1"));
    Picture1->setBorderStyle(0);
    Picture1->Move(0, 0, 8985, 420);
    Toolbar1 = AddControl<Forms::Toolbar>(QStringLiteral("Toolbar1"), Picture1);
    Toolbar1->Move(0, 0, 8925, 420);
    Toolbar1->setImageList(ImageList1);
    Toolbar1->Buttons().Add(0, QStringLiteral("Add1"))->setVisible(false);
    for (const ToolButton &b : kButtons) {
        // Separators get no key, so later lookups by key pass them by.
        if (!*b.key) {
            Toolbar1->Buttons().Add(0, {}, {}, Forms::Button::tbrSeparator);
            continue;
        }
        Forms::Button *button = Toolbar1->Buttons().Add(0, QString::fromLatin1(b.key));
        button->setToolTipText(QString::fromUtf8(b.tip));
    }
    setToolbarImages();
    // The key is copied into the command, so the command does not depend on the button pointer.
    connect(Toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) {
        guarded(QStringLiteral("Toolbar1_ButtonClick"), [this, key = b->Key()] { Toolbar1_ButtonClick(key); });
    });

    ListView1 = AddControl<Forms::ListView>(QStringLiteral("ListView1"));
    ListView1->Move(0, 450, 8985, 4200);
    ListView1->setView(Forms::ListView::lvwReport);
    ListView1->setIcons(ImageList2);
    ListView1->setSmallIcons(ImageList2);
    ListView1->setHideSelection(false);
    ListView1->setFullRowSelect(true);
    ListView1->ColumnHeaders().Add(0, {}, QStringLiteral("Name"), 5000);
    ListView1->ColumnHeaders().Add(0, {}, QStringLiteral("type"), 1800);
    // Sort key 1 is the first subitem, the type column, so rows are grouped by kind rather than by
    // name.
    ListView1->setSortKey(1);
    connect(ListView1, &Forms::ListView::DblClick, this, [this] {
        guarded(QStringLiteral("ListView1_DblClick"), [this] { activateSelected(); });
    });
    connect(ListView1, &Forms::ListView::KeyDown, this, [this](int &KeyCode, int Shift) {
        if (KeyCode == Forms::vbKeyReturn && Shift == 0) {
            // Zeroing the code marks Enter as used up, in the Visual Basic manner, so that it is
            // not handled a second time.
            KeyCode = 0;
            guarded(QStringLiteral("ListView1_KeyDown"), [this] { activateSelected(); });
        }
    });

    Frame1 = AddControl<Forms::Frame>(QStringLiteral("Frame1"));
    Frame1->Move(60, 4680, 7590, 2200);
    struct Box {
        Forms::TextBox **box;
        const char *name, *label;
    };
    // Pointers to the members let one loop create all five boxes and store each in its own field.
    const Box boxes[] = {{&txtAddrHome, "txtAddrHome", "Адрес :"},
                         {&txtCity, "txtCity", "Населённый пункт:"},
                         {&txtRegion, "txtRegion", "Область, край:"},
                         {&txtCountry, "txtCountry", "Страна:"},
                         {&txtPostIndex, "txtPostIndex", "Индекс:"}};
    // The boxes start at 240 and step by 380, which gives 240, 620, 1000, 1380 and 1760. The last
    // one ends at 1760 + 315 = 2075, inside the frame's height of 2200; a sixth row would need a
    // taller frame.
    double top = 240;
    for (const Box &b : boxes) {
        auto *label = AddControl<Forms::Label>(QLatin1String(b.name) + QStringLiteral("Label"), Frame1);
        label->setCaption(QString::fromUtf8(b.label));
        label->Move(120, top + 30, 1700, 255);
        *b.box = AddControl<Forms::TextBox>(QLatin1String(b.name), Frame1);
        (*b.box)->Move(1860, top, 5580, 315);
        top += 380;
    }

    AbWindow::okCancel(this, cmdOK, cmdCancel, {7770, 4800, 1095, 375}, {7770, 5300, 1095, 375}, &dlgCancel);

    StatusBar1 = AddControl<Forms::StatusBar>(QStringLiteral("StatusBar1"));
    StatusBar1->Panels().Add();

    // The header gives these pointers no initial value, so nothing may use them before this loop
    // has run. The window is the parent of each control and destroys them with itself.
    for (Dao::DataControl **c : {&Data1, &DataAddressFull, &DataPersonsFull, &DataPersons, &DataOrganizations,
                                 &DataPhonesFull, &DataPhonesOwners, &DataPhones, &DataAddressesOwners}) {
        *c = new Dao::DataControl(this);
        m_data << *c;
    }
    // address reads through DataAddressFull, so it can show something only after loadWindow has
    // bound that control to PostAddresses.
    address.DataAddress = DataAddressFull;
    address.txtAddress = txtAddrHome;
    address.txtCountry = txtCountry;
    address.txtPostIndex = txtPostIndex;
    address.txtRegion = txtRegion;
    address.txtCity = txtCity;
}

// Called while the controls are built and again on each activation. It assigns the images by key,
// so it can be repeated without adding buttons.
void frmAddress::setToolbarImages()
{
    Toolbar1->setImageList(ImageList1);
    for (const ToolButton &b : kButtons)
        if (*b.key && Toolbar1->Buttons().Exists(QString::fromLatin1(b.key)))
            Toolbar1->Buttons().Item(QString::fromLatin1(b.key))->setImage(QString::fromLatin1(b.image));
}

// Has to run once before the window is shown. The whole-table controls are bound before
// FillAddressList, because that call already reads the full address through DataAddressFull. A
// VbError from the binding goes up to ask, which then gives up on the window.
void frmAddress::loadWindow()
{
    if (MakeGlimra::themeActive()) {
        MakeGlimra::instance().MakeXPListview(ListView1);
        m_mirvane = std::make_unique<Mirvane>();
        m_mirvane->AddListview(ListView1);
        for (QWidget *w : std::initializer_list<QWidget *>{Toolbar1, Frame1}) {
            if (w == Toolbar1)
                MakeGlimra::instance().MakeXPToolbar(w);
            else
                MakeGlimra::instance().MakeXPFrame(w);
        }
        MakeGlimra::instance().MakeXPStatusBar(StatusBar1);
        // The shell's icon library gives the person and phone pictures when it is there.
        try {
            // A VbError from the icon library is swallowed, since the pictures drawn by fill are
            // already in both lists and serve as the fallback.
            QImage picture;
            if (ExtractLibraryIcon(0, int(IconSize::Icon32), picture))
                replacePicture(ImageList2, QStringLiteral("Person"), picture);
            if (ExtractLibraryIcon(0, int(IconSize::Icon16), picture))
                replacePicture(ImageList1, QStringLiteral("Person"), picture);
            if (ExtractLibraryIcon(9, int(IconSize::Icon32), picture))
                replacePicture(ImageList2, QStringLiteral("Phone"), picture);
        } catch (const Vb::VbError &) {
        }
    }
    bind(*DataAddressFull, QStringLiteral("PostAddresses"));
    bind(*DataPersonsFull, QStringLiteral("PersonalData"));
    bind(*DataPhonesFull, QStringLiteral("Resources"));
    bind(*DataPhonesOwners, QStringLiteral("ResourcesOwners"));
    bind(*DataAddressesOwners, QStringLiteral("AddressesOwners"));
    // Only the database is set here; the record source depends on the current element and is bound
    // in FillAddressList. Data1, DataPersons and DataPhones also get their queries there.
    DataOrganizations->setDatabaseName(GetDatabasePath());
    DataOrganizations->setConnect(QStringLiteral("Access"));
    FillAddressList();
    layout();
}

// Places the parts from the window's edges inwards. The order counts: the list's height decides
// where Frame1 starts, Frame1's top places the buttons, and its width decides how wide the text
// boxes are.
void frmAddress::layout()
{
    if (WindowState() == Forms::vbMinimized)
        return;
    const double w = ScaleWidth(), h = ScaleHeight();
    const double status = StatusBar1->Height();
    Picture1->setWidth(qMax(0.0, w - Picture1->Left() - 60));
    Toolbar1->setWidth(qMax(0.0, Picture1->Width() - Toolbar1->Left()));
    StatusBar1->Move(0, h - status, w, status);
    ListView1->setWidth(qMax(0.0, w - ListView1->Left()));
    // The list takes what the fixed-height parts leave. With a height of 7130, a frame of 2200, a
    // status bar of 300 and a list top of 450 it gets 4180. In a very low window the result would
    // be negative, hence the limit at 0.
    ListView1->setHeight(qMax(0.0, h - Frame1->Height() - status - ListView1->Top()));
    Frame1->setTop(ListView1->Top() + ListView1->Height());
    Frame1->setWidth(qMax(0.0, w - 60 - cmdOK->Width() - 120));
    cmdOK->Move(w - 60 - cmdOK->Width(), Frame1->Top() + 120, cmdOK->Width(), cmdOK->Height());
    cmdCancel->Move(cmdOK->Left(), cmdOK->Top() + 500, cmdCancel->Width(), cmdCancel->Height());
    const double boxWidth = qMax(0.0, Frame1->Width() - txtAddrHome->Left() - 150);
    for (Forms::TextBox *box : {txtAddrHome, txtCity, txtCountry, txtPostIndex, txtRegion})
        box->setWidth(boxWidth);
}

// Rebuilds the list for aParent_ID from the database: phones, child elements, the ".." row, then
// persons and organisations. It destroys all present list items, so callers must copy text, key
// and tag out of an item before they call it. Selection is not restored here; callers do that with
// selectItem.
void frmAddress::FillAddressList()
{
    ListView1->ListItems().Clear();
    // Sorting stays off while rows are added and is turned on once at the end.
    ListView1->setSorted(false);
    // Data1 holds just the children of the current element from here on. addElement and
    // editSelected rely on that binding.
    bind(*Data1, ChildRowsSql(QStringLiteral("PostAddresses"), QStringLiteral("aParent ID"), aParent_ID, true));
    const QString db = GetDatabasePath();
    // The top level has no phones. DataPhones then keeps whatever query it had, which is why
    // addPhone, its other user at this level, leaves early for an aParent_ID of 0.
    if (aParent_ID > 0) {
        bind(*DataPhones, QStringLiteral("SELECT ") + TableFieldList(QStringLiteral("Resources"), db)
                              + QStringLiteral(", [ResourcesOwners].[Owner ID], [ResourcesOwners].[OwnerType] "
                                               "FROM [ResourcesOwners] INNER JOIN [Resources] ON "
                                               "[ResourcesOwners].[Resource ID] = [Resources].[Resource ID] "
                                               "WHERE [ResourcesOwners].[Owner ID]=")
                              + n(aParent_ID) + QStringLiteral(" AND [ResourcesOwners].[OwnerType]=") + n(kAddressOwner)
                              + QStringLiteral(" AND [Resources].[ResourceType]=0;"));
        AbList phones;
        phones.setColumnHeaders(2);
        FillPhoneList(*DataPhones, phones);
        // AbList counts its items from 1.
        for (int i = 1; i <= phones.count(); ++i) {
            const AbList::Item &p = phones.item(i);
            Forms::ListItem *item = ListView1->ListItems().Add(0, {}, p.text, QStringLiteral("Phone"), QStringLiteral("Phone"));
            item->setTag(p.tag);
            item->setSubItems(1, QStringLiteral("Телефон"));
        }
    }
    Dao::Recordset &rs = Data1->recordset();
    if (AbWindow::anyRow(*Data1)) {
        rs.MoveFirst();
        while (!rs.eof()) {
            const Level *level = levelOf(NullConv::NullConvLng(rs.value(QStringLiteral("aType"))));
            // A row whose level code is not in kLevels is shown as a country instead of being
            // dropped, so it can still be opened, renamed or deleted.
            const QString key = QString::fromLatin1(level ? level->key : "Country");
            Forms::ListItem *item = ListView1->ListItems().Add(
                0, {}, NullConv::NullConvStr(rs.value(QStringLiteral("Address"))).trimmed(), key, key);
            // The tag is an id in a table that only the icon key identifies: Address ID here,
            // Resource ID for a phone, Personal ID or Organization ID for an owner. Key and tag
            // must be read together.
            item->setTag(NullConv::NullConvLng(rs.value(QStringLiteral("Address ID"))));
            item->setSubItems(1, QString::fromLatin1(level ? level->typeText : "  Country"));
            rs.MoveNext();
        }
    }
    // Only below the top level is there a way up. The row carries no tag, so edit and delete have
    // to skip it by its key.
    if (aParent_ID != 0) {
        Forms::ListItem *up = ListView1->ListItems().Add(0, {}, QStringLiteral(".."), QStringLiteral("DirUp"),
                                                         QStringLiteral("DirUp"));
        up->setSubItems(1, QStringLiteral("    "));
    }
    // The refresh comes before the lookup, so that the address boxes reflect rows just added,
    // renamed or deleted.
    DataAddressFull->Refresh();
    address.setAddress_ID(aParent_ID);
    // Lists the owners of one kind linked to the current element. AddressesOwners joins the
    // address to the owner's table, and ownerType keeps persons (0) apart from organisations (1),
    // whose ids may coincide.
    auto owners = [&](Dao::DataControl &data, const char *table, const char *idField, const char *nameField,
                      qint32 ownerType, const char *key, const char *typeText) {
        const QString t = QLatin1String(table), id = QLatin1String(idField), name = QLatin1String(nameField);
        bind(data, QStringLiteral("SELECT [%1].[%2], [%1].[%3] FROM ([PostAddresses] INNER JOIN [AddressesOwners] ON "
                                  "[PostAddresses].[Address ID] = [AddressesOwners].[Address ID]) INNER JOIN [%1] ON "
                                  "[AddressesOwners].[Owner ID] = [%1].[%3] WHERE [PostAddresses].[Address ID]=%4 AND "
                                  "[AddressesOwners].[OwnerType]=%5;")
                           .arg(t, name, id, n(aParent_ID), n(ownerType)));
        if (!AbWindow::anyRow(data))
            return;
        Dao::Recordset &r = data.recordset();
        r.MoveFirst();
        while (!r.eof()) {
            Forms::ListItem *item = ListView1->ListItems().Add(0, {}, NullConv::NullConvStr(r.value(name)).trimmed(),
                                                               QLatin1String(key), QLatin1String(key));
            item->setTag(NullConv::NullConvLng(r.value(id)));
            item->setSubItems(1, QString::fromUtf8(typeText));
            r.MoveNext();
        }
    };
    owners(*DataPersons, "PersonalData", "Personal ID", "FullName", 0, "Person", " Сотрудники");
    owners(*DataOrganizations, "Organizations", "Organization ID", "Organization", 1, "Org", " Организации");
    // Order 0 is ascending, which puts the ".." row with its four spaces at the top.
    ListView1->setSortOrder(0);
    ListView1->setSorted(true);
    Lvwscroll::instance().SetMaxColWidth(ListView1);
}

// Moves the current record of DataAddressFull to the element. Each output may be nullptr when it
// is not wanted, and all are left untouched when the element is not found, so callers set their
// defaults first.
bool frmAddress::lookUp(qint32 id, qint32 *parent, qint32 *aType, QString *text)
{
    if (!AbWindow::anyRow(*DataAddressFull))
        return false;
    Dao::Recordset &rs = DataAddressFull->recordset();
    rs.MoveFirst();
    rs.FindFirst(QStringLiteral("[Address ID]=") + n(id));
    if (rs.NoMatch())
        return false;
    if (parent)
        *parent = NullConv::NullConvLng(rs.value(QStringLiteral("aParent ID")));
    if (aType)
        *aType = NullConv::NullConvLng(rs.value(QStringLiteral("aType")));
    if (text)
        *text = NullConv::NullConvStr(rs.value(QStringLiteral("Address"))).trimmed();
    return true;
}

// Moving down only hides buttons, and moving up can show them again. NewRoom and NewPhone are not
// touched. Entering a city (2) hides Country, Region and City; coming back up to it from a street
// also makes Street and Home visible.
void frmAddress::setLevelButtons(qint32 aType, bool movedUp)
{
    // Per level: which of the five add buttons stay possible (1) or go (0).
    static const char *const keys[] = {"NewCountry", "NewRegion", "NewCity", "NewStreet", "NewHome"};
    int allowed[5];
    switch (aType) {
    // At the top everything becomes visible again, whatever direction the caller gave.
    case kTopLevel: std::fill(std::begin(allowed), std::end(allowed), 1); movedUp = true; break;
    case 0:
    case 1: allowed[0] = 0; allowed[1] = allowed[2] = allowed[3] = allowed[4] = 1; break;
    case 2:
    case 3: allowed[0] = allowed[1] = allowed[2] = 0; allowed[3] = allowed[4] = 1; break;
    case 4: allowed[0] = allowed[1] = allowed[2] = allowed[3] = 0; allowed[4] = 1; break;
    case 5: std::fill(std::begin(allowed), std::end(allowed), 0); break;
    default: return;  // a postal code leaves the buttons as they are
    }
    for (int i = 0; i < 5; ++i) {
        Forms::Button *b = Toolbar1->Buttons().Item(QLatin1String(keys[i]));
        if (!allowed[i])
            b->setVisible(false);
        else if (movedUp)
            b->setVisible(true);
    }
    Toolbar1->update();
}

// Steps to the parent and selects the element just left. Leaving street 30 in city 12 reads parent
// 12 and level 3, sets aParent_ID to 12, adjusts the buttons for level 2, fills the list with the
// children of 12 and looks for street 30 in it.
void frmAddress::moveUp()
{
    const qint32 left = aParent_ID;
    qint32 parent = 0, leftType = 0;
    QString leftText;
    // The element is read before aParent_ID changes, as its name and level are needed later to
    // find its row. If it no longer exists, the walk goes to the top level and nothing is
    // selected.
    const bool found = lookUp(left, &parent, &leftType, &leftText);
    aParent_ID = found ? parent : 0;
    qint32 newType = kTopLevel;
    // A parent of 0 matches no element, which leaves newType at kTopLevel and brings all five
    // buttons back.
    if (!lookUp(aParent_ID, nullptr, &newType, nullptr))
        newType = kTopLevel;
    setLevelButtons(newType, true);
    FillAddressList();
    if (found) {
        const Level *level = levelOf(leftType);
        selectItem(QString::fromLatin1(level ? level->key : "Country"), leftText, left);
    }
}

// aType is the level of the element being entered, not that of the rows that will be listed.
void frmAddress::moveDown(qint32 id, qint32 aType)
{
    setLevelButtons(aType, false);
    aParent_ID = id;
    FillAddressList();
    Lvwscroll::instance().FindListitem(ListView1, QStringLiteral("DirUp"), QStringLiteral(".."));
}

void frmAddress::selectItem(const QString &key, const QString &text, qint32 id)
{
    // The id goes along with icon and text, because two rows of a level can have the same name and
    // kind.
    const QVariant tag(id);
    Lvwscroll::instance().FindListitem(ListView1, key, text, &tag);
}

// The icon key decides what happens: ".." goes up, persons, organisations and phones have nothing
// below them, and any other row is an element to enter.
void frmAddress::activateSelected()
{
    if (ListView1->ListItems().Count() == 0)
        return;
    Forms::ListItem *item = ListView1->SelectedItem();
    if (!item)
        return;
    const QString key = item->Icon();
    if (key == QLatin1String("DirUp")) {
        moveUp();
    } else if (key == QLatin1String("Person") || key == QLatin1String("Org") || key == QLatin1String("Phone")) {
        return;
    } else {
        qint32 aType = 0;
        for (const Level &l : kLevels)
            if (key == QLatin1String(l.key))
                aType = l.aType;
        // The id is passed by value, so it outlives the item, which FillAddressList destroys
        // during the move.
        moveDown(item->Tag().toInt(), aType);
    }
}

// Keys from kAdds go to addElement and the rest are matched one by one; a key known to neither
// does nothing.
void frmAddress::Toolbar1_ButtonClick(const QString &key)
{
    for (const AddCommand &a : kAdds)
        if (key == QLatin1String(a.key)) {
            addElement(key);
            return;
        }
    if (key == QLatin1String("NewPhone"))
        addPhone();
    else if (key == QLatin1String("Edit"))
        editSelected();
    else if (key == QLatin1String("Delete"))
        deleteSelected();
}

void frmAddress::addElement(const QString &key)
{
    for (const AddCommand &a : kAdds) {
        if (key != QLatin1String(a.key))
            continue;
        const QString text = Lomdex::InputBox(QString::fromUtf8(a.prompt), QString::fromUtf8(a.title),
                                              QString::fromUtf8(a.defaultText))
                                 .trimmed();
        // A cancelled box and an answer of blanks both end here, and nothing is written.
        if (text.isEmpty())
            return;
        Dao::Recordset &rs = Data1->recordset();
        rs.AddNew();
        rs.setValue(QStringLiteral("Address"), text);
        rs.setValue(QStringLiteral("aType"), a.aType);
        // This is what puts the row into the tree: it becomes a child of the element shown, or a
        // top-level row when aParent_ID is 0.
        rs.setValue(QStringLiteral("aParent ID"), aParent_ID);
        rs.Update();
        Data1->Refresh();
        DataAddressFull->Refresh();
        FillAddressList();
        return;
    }
}

void frmAddress::addPhone()
{
    // A phone belongs to an element; at the top level it would be linked to nothing and
    // never listed again.
    if (aParent_ID <= 0)
        return;
    const QString text = Lomdex::InputBox(QStringLiteral("Введите номер телефона"), QStringLiteral("Добавление телефона")).trimmed();
    if (text.isEmpty())
        return;
    Dao::Recordset &res = DataPhonesFull->recordset();
    res.AddNew();
    res.setValue(QStringLiteral("ResourceString"), text);
    res.setValue(QStringLiteral("ResourceType"), 0);
    // The id is taken between AddNew and Update, while the new record is still the one being
    // edited; afterwards the recordset need not stand on it.
    const qint32 id = res.value(QStringLiteral("Resource ID")).toInt();
    res.Update();
    DataPhonesFull->Refresh();
    // The phone itself knows no owner; this second row ties it to the element. Phone 40 of element
    // 12 gives Owner ID 12, OwnerType 8 and Resource ID 40, which is what the query in
    // FillAddressList looks for.
    Dao::Recordset &link = DataPhonesOwners->recordset();
    link.AddNew();
    link.setValue(QStringLiteral("Owner ID"), aParent_ID);
    link.setValue(QStringLiteral("OwnerType"), kAddressOwner);
    link.setValue(QStringLiteral("Resource ID"), id);
    link.Update();
    DataPhonesOwners->Refresh();
    DataPhones->Refresh();
    FillAddressList();
}

// Renames the selected row in the table its icon key points to, then rebuilds the list and selects
// the row under its new text. An empty answer leaves the record as it was.
void frmAddress::editSelected()
{
    Forms::ListItem *item = ListView1->SelectedItem();
    if (!item)
        return;
    // Key and id are copied now, since the item is gone once FillAddressList has run and both are
    // still needed for selectItem.
    const QString key = item->Icon();
    const qint32 id = item->Tag().toInt();
    if (key == QLatin1String("DirUp") || key == QLatin1String("Org"))
        return;
    if (key == QLatin1String("Person")) {
        // Keeps the old text for the selection in case the person is no longer found; the list is
        // then simply rebuilt.
        QString text = item->Text();
        if (AbWindow::anyRow(*DataPersonsFull)) {
            Dao::Recordset &rs = DataPersonsFull->recordset();
            rs.MoveFirst();
            rs.FindFirst(QStringLiteral("[Personal ID]=") + n(id));
            if (!rs.NoMatch()) {
                const QString answer = Lomdex::InputBox(QStringLiteral("Введите имя"), QStringLiteral("Изменение полного имени"),
                                                        item->Text())
                                           .trimmed();
                if (answer.isEmpty())
                    return;
                rs.Edit();
                rs.setValue(QStringLiteral("FullName"), answer);
                rs.Update();
                DataPersonsFull->Refresh();
                text = answer;
            }
        }
        DataPersons->Refresh();
        FillAddressList();
        selectItem(key, text, id);
        return;
    }
    const bool phone = key == QLatin1String("Phone");
    const QString answer = Lomdex::InputBox(phone ? QStringLiteral("Введите номер телефона")
                                                 : QStringLiteral("Введите область, край, штат, республику ..."),
                                            phone ? QStringLiteral("Изменение номера телефона") : QStringLiteral("Редактирование"),
                                            item->Text())
                               .trimmed();
    if (answer.isEmpty())
        return;
    // Phones are looked up in the whole Resources table, while an element is always among the
    // children that Data1 holds. The search condition, the field written and the control refreshed
    // follow the same choice.
    Dao::DataControl &data = phone ? *DataPhonesFull : *Data1;
    Dao::Recordset &rs = data.recordset();
    bool found = false;
    if (AbWindow::anyRow(data)) {
        rs.MoveFirst();
        rs.FindFirst(phone ? QStringLiteral("[Resource ID]=") + n(id) + QStringLiteral(" and [ResourceType]=0")
                           : QStringLiteral("[Address ID]=") + n(id));
        found = !rs.NoMatch();
    }
    // The row was in the list but not in the data, for instance because it was deleted elsewhere
    // after the list was filled.
    if (!found) {
        Lomdex::MsgBox(QStringLiteral("Запись не найдена в базе!"), Boxes::vbExclamation);
        return;
    }
    rs.Edit();
    rs.setValue(phone ? QStringLiteral("ResourceString") : QStringLiteral("Address"), answer);
    rs.Update();
    data.Refresh();
    (phone ? DataPhones : DataAddressFull)->Refresh();
    FillAddressList();
    selectItem(key, answer, id);
}

// What goes depends on the kind of row: a phone through its link to this element, a person or
// organisation only as a link, an address element with its whole subtree.
void frmAddress::deleteSelected()
{
    Forms::ListItem *item = ListView1->SelectedItem();
    if (!item)
        return;
    const QString key = item->Icon();
    const qint32 id = item->Tag().toInt();
    if (key == QLatin1String("Phone")) {
        DeleteResourceLink(*DataPhonesFull, *DataPhonesOwners, id, aParent_ID, kAddressOwner);
        DataAddressFull->Refresh();
        FillAddressList();
        return;
    }
    if (key == QLatin1String("Person") || key == QLatin1String("Org")) {
        if (!AbWindow::anyRow(*DataAddressesOwners))
            return;
        Dao::Recordset &rs = DataAddressesOwners->recordset();
        rs.MoveFirst();
        // All three conditions are needed: an owner can have several addresses, and a person and
        // an organisation can share the same number.
        rs.FindFirst(QStringLiteral("[Owner ID]=") + n(id) + QStringLiteral(" and [OwnerType]=")
                     + n(key == QLatin1String("Person") ? 0 : 1) + QStringLiteral(" and [Address ID]=") + n(aParent_ID));
        if (rs.NoMatch())
            return;
        // Only the link is deleted; the person or organisation keeps its own record.
        rs.Delete();
        DataAddressesOwners->Refresh();
        // The list has not been rebuilt, so the item is still valid and can be taken out alone.
        ListView1->ListItems().Remove(item->Index());
        return;
    }
    if (key == QLatin1String("DirUp"))
        return;
    // An element goes with everything below it.
    Data1->setRecordSource(QStringLiteral("PostAddresses"));
    // DeleteAddressTree starts from the current record of Data1, so Data1 is opened on the whole
    // table and moved to the element first. FillAddressList below binds it back to the level on
    // display.
    Data1->Refresh();
    if (AbWindow::anyRow(*Data1)) {
        Dao::Recordset &rs = Data1->recordset();
        rs.MoveFirst();
        rs.FindFirst(QStringLiteral("[Address ID]=") + n(id));
        if (!rs.NoMatch())
            DeleteAddressTree();
    }
    DataAddressFull->Refresh();
    FillAddressList();
}

// Deletes the element on which Data1 stands, then its descendants, by calling itself on each
// child. Data1 is shared by all depths, so each call puts back the record source it found. For
// city 12 with streets 30 and 31: 12 goes, the query finds 30 and 31, 30 is deleted with its
// houses, the restored query finds only 31, and then nothing.
void frmAddress::DeleteAddressTree()
{
    // The id is read first, because the record can no longer be read after Delete and the child
    // query needs it.
    const qint32 id = NullConv::NullConvLng(Data1->recordset().value(QStringLiteral("Address ID")));
    DeleteAddressOwnerLinks(id);
    DeleteResourceLinksOfOwner(id, kAddressOwner, *DataPhonesFull, *DataPhonesOwners);
    Data1->recordset().Delete();
    const QString remembered = Data1->RecordSource();
    Data1->setRecordSource(SelectAllFieldsSql(QStringLiteral("PostAddresses"), GetDatabasePath())
                           + QStringLiteral(" Where [aParent ID]=") + n(id) + u';');
    Data1->Refresh();
    // The loop ends because each nested call deletes the first child and then refreshes this
    // level's query. Without that restore the condition would test the rows of a deeper level.
    while (AbWindow::anyRow(*Data1)) {
        Data1->recordset().MoveFirst();
        DeleteAddressTree();
    }
    Data1->setRecordSource(remembered);
    Data1->Refresh();
}

// Removes the links of every person and organisation to this address. The record source is
// narrowed for the work and put back at the end, as deleteSelected searches the whole table
// through the same control.
void frmAddress::DeleteAddressOwnerLinks(qint32 id)
{
    const QString remembered = DataAddressesOwners->RecordSource();
    DataAddressesOwners->setRecordSource(SelectAllFieldsSql(QStringLiteral("AddressesOwners"), GetDatabasePath())
                                         + QStringLiteral(" Where [Address ID]=") + n(id) + u';');
    DataAddressesOwners->Refresh();
    // Moving in an empty recordset is an error in DAO, so an address without owners skips the
    // loop.
    if (AbWindow::anyRow(*DataAddressesOwners)) {
        Dao::Recordset &rs = DataAddressesOwners->recordset();
        // Runs from the last row to the first: each deleted row is left with MovePrevious, and
        // stepping before the first row sets bof and ends the loop.
        rs.MoveLast();
        while (!rs.bof() && !rs.eof()) {
            rs.Delete();
            rs.MovePrevious();
        }
    }
    DataAddressesOwners->setRecordSource(remembered);
    DataAddressesOwners->Refresh();
}

// Adds the window's name to the given place, so an error message can tell which command failed.
void frmAddress::guarded(const QString &where, const std::function<void()> &command)
{
    AbWindow::guarded(QStringLiteral("LOMDEX.DLL\\frmAddress.") + where, command);
}

// Runs one selection from start to end with a window that lives on the stack, so every path must
// be finished with it before returning. An absent or empty AppPath keeps the path already set.
QVariantMap frmAddress::ask(const QVariantMap &arguments)
{
    const QString appPath = arguments.value(QStringLiteral("AppPath")).toString();
    if (!appPath.isEmpty())
        LibraryAppPath() = appPath;
    frmAddress window(QApplication::activeWindow());
    // An absent aParent_ID converts to 0 and opens the top level.
    window.aParent_ID = arguments.value(QStringLiteral("aParent_ID")).toInt();
    window.dlgCancel = true;
    try {
        window.loadWindow();
    } catch (const Vb::VbError &e) {
        // When loading fails the message is shown here and the caller gets a cancelled answer
        // without aParent_ID; the window does not appear.
        NullConv::msgError(e, QStringLiteral("LOMDEX.DLL\\frmAddress.Form_Load"));
        return {{QStringLiteral("dlgCancel"), true}};
    }
    // Modeless unless asked for modal, or while a modal window would block a modeless one.
    if (arguments.value(QStringLiteral("Modality"), 1).toInt() == 1 || QApplication::activeModalWidget()) {
        window.Show(Forms::vbModal);
    } else {
        window.Show(Forms::vbModeless);
        // Show returns at once for a modeless window, so the function waits until it is hidden.
        // Returning earlier would destroy the window while it is in use and give back values not
        // yet chosen.
        Vb::WaitUntil([&window] { return !window.isVisible(); }, -1);
    }
    return {{QStringLiteral("dlgCancel"), window.dlgCancel}, {QStringLiteral("aParent_ID"), window.aParent_ID}};
}

// Makes ask reachable by the name "frmAddress", so callers can open the dialog without knowing
// this class.
void frmAddress::registerDialog()
{
    Boxes::registerDialog(QStringLiteral("frmAddress"), &frmAddress::ask);
}
