/*
 * Shows organisations, subdivisions, job titles and employees in one list and rooms in another,
 * and returns the resulting IDs. ask is the way in: it creates the window, copies the arguments
 * into members, runs loadWindow and activateWindow, shows the window and reads the same members
 * once it has closed. ListLevel says what the left list shows; Parent_ID, Job_ID, rParent_ID and
 * Employee_ID say where. DataOrg serves both the level on view and lookups in the whole
 * Organizations table, so code that rebinds it has to put the level's source back.
 */
#include "Lomdex/windows/frmSelectOrg.h"

#include "Lomdex/NullConv.h"
#include "Lomdex/cAddressbook.h"
#include "Lomdex/windows/AbWindow.h"
#include "Glimra/MakeGlimra.h"
#include "Mirvane/Mirvane.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/DoEvents.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/PopupMenu.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>

using namespace Lomdex;

namespace {

struct PictureName {
    const char *key, *names;
};
// The pictures of both image lists (ImageList1 also holds the toolbar's).
constexpr PictureName kListPictures[] = {
    {"Org", "system-users folder-publicshare"},
    {"SubDiv", "folder-publicshare folder"},
    {"JobTitle", "applications-office x-office-document"},
    {"DirUp", "go-up"},
    {"Phone", "phone call-start"},
    {"IE", "applications-internet web-browser"},
    {"Email", "mail-message mail-send"},
    {"Room", "go-home user-home"},
    {"Rooms", "folder-open document-open"},
    {"Person", "avatar-default contact-new system-users"},
};
constexpr PictureName kToolPictures[] = {
    {"Delete", "edit-delete user-trash"},
    {"NewSubDiv", "folder-new list-add"},
    {"NewOrg", "contact-new list-add"},
    {"NewJobTitle", "document-new list-add"},
    {"Edit", "document-edit edit-rename accessories-text-editor"},
    {"NewRoom", "list-add go-home"},
    {"NewRoomS", "folder-new list-add"},
    {"Property", "document-properties"},
};
constexpr PictureName kProjectPictures[] = {
    {"Add", "list-add"},
    {"Del", "list-remove edit-delete"},
    {"Prj", "folder-documents folder"},
    {"ArcPrj", "folder-tar package-x-generic"},
    {"CloseFold", "folder"},
};

// Theme: pictures of the shell's icon library in place of the drawn ones.
struct LibraryIcon {
    int number;
    bool large;
    const char *key;
};
constexpr LibraryIcon kLibraryIcons[] = {
    {5, true, "Person"}, {5, false, "Person"}, {1, false, "IE"},       {1, true, "IE"},   {6, false, "Email"},
    {6, true, "Email"},  {8, true, "JobTitle"}, {8, false, "JobTitle"}, {9, true, "Phone"},
};

// Swaps the picture behind an existing key. A null image or an unknown key changes nothing, so a
// failed extraction leaves the drawn picture in place.
void replacePicture(Forms::ImageList *list, const QString &key, const QImage &image)
{
    if (image.isNull() || !list->Exists(key))
        return;
    list->Remove(key);
    list->Add(key, Forms::Picture(QPixmap::fromImage(image)));
}

template <size_t N>
void fill(Forms::ImageList *list, const PictureName (&pictures)[N], int size)
{
    for (const PictureName &p : pictures)
        list->Add(QString::fromLatin1(p.key), AbWindow::picture(p.names, QString::fromLatin1(p.key), size));
}

// The left edge of the tabs' text boxes.
constexpr double kBoxLeft = 2040;

// For steps the window can do without, such as theme pictures. Only VbError is swallowed; other
// exceptions pass through.
void ignoringErrors(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Vb::VbError &) {
    }
}

} // namespace

// Creates and connects the controls but reads no table; loadWindow does that once ask has set the
// IDs. buildControls comes first because the code below uses the objects it creates.
frmSelectOrg::frmSelectOrg(QWidget *owner) : Forms::Form(QStringLiteral("frmSelectOrg"), owner)
{
    setCaption(QStringLiteral("Выбор Организации"));
    setClientSize(8985, 7530 - 400);
    setKeyPreview(true);
    buildControls();
    connectCommands();
    connectRooms();
    connect(this, &Forms::Form::Activate, this, [this] {
        // Until loadWindow has bound the tables, an activation does nothing. Later ones run
        // activateWindow again, on top of the direct call in ask, so that method has to bear
        // repetition.
        if (m_loaded)
            guarded(QStringLiteral("Form_Activate"), [this] { activateWindow(); });
    });
    connect(this, &Forms::Form::Resize, this, [this] { layout(); });
    AbWindow::connectFrame(this, m_mirvane);
    connect(this, &Forms::Form::QueryUnload, this, [this](int &, int) {
        // ask reads these members after the window has closed, so leaving through QueryUnload
        // returns dlgCancel true and zero IDs, whatever was selected.
        Parent_ID = ListLevel = Job_ID = rParent_ID = Employee_ID = Organization_ID = 0;
        dlgCancel = true;
        EmployeeName.clear();
        txtRoom->clear();
    });
}

frmSelectOrg::~frmSelectOrg() = default;

// The order matters: image lists exist before the toolbars and lists that take them, buildTabs
// runs before AddressView borrows the text boxes, and the data controls are created before
// DataPhoto is connected.
void frmSelectOrg::buildControls()
{
    ImageList1 = new Forms::ImageList(QStringLiteral("ImageList1"), this);
    ImageList2 = new Forms::ImageList(QStringLiteral("ImageList2"), this);
    ImlPrj = new Forms::ImageList(QStringLiteral("ImlPrj"), this);
    fill(ImageList1, kToolPictures, 16);
    // The same keys go into ImageList1 at 16 and ImageList2 at 32, so an item's picture key is
    // valid with either list.
    fill(ImageList1, kListPictures, 16);
    fill(ImageList2, kListPictures, 32);
    fill(ImlPrj, kProjectPictures, 16);

    buildToolbars();

    auto list = [this](const char *name, const char *tip, double left, double width) {
        auto *l = AddControl<Forms::ListView>(QLatin1String(name));
        l->Move(left, 420, width, 4305);
        l->setToolTipText(QString::fromUtf8(tip));
        l->setView(Forms::ListView::lvwList);
        // Both icon slots get the same image list, so the size of the pictures depends on the list
        // set here and not on the view. ImageList2 matches the second menu entry, which starts out
        // checked.
        l->setIcons(ImageList2);
        l->setSmallIcons(ImageList2);
        l->setHideSelection(false);
        return l;
    };
    LvwJobs = list("LvwJobs", "Организации, подразделения, должности, сотрудники", 30, 6315);
    LvwJobs->ColumnHeaders().Add(0, {}, QStringLiteral("Name"), 4000);
    LvwJobs->ColumnHeaders().Add(0, {}, QStringLiteral("Type"), 1800);
    LvwRooms = list("LvwRooms", "Служебные помещения", 6390, 2535);
    LvwRooms->ColumnHeaders().Add(0, {}, QStringLiteral("Имя"), 2400);
    LvwRooms->ColumnHeaders().Add(0, {}, QStringLiteral("Тип"), 0);

    connect(LvwJobs, &Forms::ListView::DblClick, this, [this] {
        guarded(QStringLiteral("LvwJobs_DblClick"), [this] { LvwJobs_DblClick(); });
    });
    connect(LvwJobs, &Forms::ListView::KeyDown, this, [this](int &KeyCode, int Shift) {
        // A plain Enter acts as a double click, provided the list has items. KeyCode is passed by
        // reference, and setting it to 0 marks the key as used up, after the Visual Basic
        // convention.
        if (KeyCode == 13 && Shift == 0 && LvwJobs->ListItems().Count() > 0) {
            KeyCode = 0;
            guarded(QStringLiteral("LvwJobs_KeyDown"), [this] { LvwJobs_DblClick(); });
        }
    });
    connect(LvwJobs, &Forms::ListView::MouseUp, this, [this](int Button, int Shift, double x, double y) {
        // x and y count from the list's corner while the menu is placed in window coordinates,
        // hence the added offsets: a click at 100, 200 in a list at 30, 420 opens the menu at 130,
        // 620.
        if (Button == 2 && Shift == 0)
            PopupMenu(mnuPopJob, LvwJobs->Left() + x, LvwJobs->Top() + y);
    });

    // The context menus: hidden top entries whose "Вид" holds the two icon sizes.
    mnuPopJob = AddMenu(QStringLiteral("mnuPopJob"), QStringLiteral("Контекстное меню 1"));
    mnuPopJobView = AddMenu(QStringLiteral("mnuPopJobView"), QStringLiteral("Вид"), mnuPopJob);
    mnuPopJobViewList = AddMenu(QStringLiteral("mnuPopJobViewList"), QStringLiteral("Список"), mnuPopJobView);
    mnuPopJobViewList2 = AddMenu(QStringLiteral("mnuPopJobViewList2"), QStringLiteral("Список 2"), mnuPopJobView);
    mnuPopRoom = AddMenu(QStringLiteral("mnuPopRoom"), QStringLiteral("Контекстное меню 2"));
    mnuPopRoomView = AddMenu(QStringLiteral("mnuPopRoomView"), QStringLiteral("Вид"), mnuPopRoom);
    mnuPopRoomViewList = AddMenu(QStringLiteral("mnuPopRoomViewList"), QStringLiteral("Список"), mnuPopRoomView);
    mnuPopRoomViewList2 = AddMenu(QStringLiteral("mnuPopRoomViewList2"), QStringLiteral("Список 2"), mnuPopRoomView);
    mnuPopJobViewList2->setChecked(true);
    mnuPopRoomViewList2->setChecked(true);
    mnuPopJob->setVisible(false);
    mnuPopRoom->setVisible(false);
    connect(mnuPopJobViewList, &Forms::Menu::Click, this, [this] {
        guarded(QStringLiteral("mnuPopJobViewList_Click"), [this] { setJobsIconSize(false); });
    });
    connect(mnuPopJobViewList2, &Forms::Menu::Click, this, [this] {
        guarded(QStringLiteral("mnuPopJobViewList2_Click"), [this] { setJobsIconSize(true); });
    });

    buildTabs();

    AbWindow::okCancel(this, cmdOK, cmdCancel, {7620, 6270, 1335, 375}, {7620, 6750, 1335, 375}, &dlgCancel);

    StatusBar1 = AddControl<Forms::StatusBar>(QStringLiteral("StatusBar1"));
    StatusBar1->setStyle(Forms::StatusBar::sbrSimple);
    StatusBar1->Move(0, 7530 - 400 - 315, 8985, 315);

    for (Dao::DataControl **c : {&DataOrg, &DataRooms, &DataPostAddresses, &DataOrgAddresses, &DataResources,
                                 &DataResourcesOwners, &DataPrj, &DataPhoto, &DataEmp, &DataPersonal, &DataJobTitles,
                                 &DataEmpJ, &DataEmpR, &DataResourcesJ, &DataResourcesR})
        *c = new Dao::DataControl(this);
    connect(DataPhoto, &Dao::DataControl::reposition, this, [this] { showPhoto(); });
    AddressView.DataAddress = DataPostAddresses;
    AddressView.txtAddress = txtAddrHome;
    AddressView.txtCountry = txtCountry;
    AddressView.txtPostIndex = txtPostIndex;
    AddressView.txtRegion = txtRegion;
    AddressView.txtCity = txtCity;
}

void frmSelectOrg::buildToolbars()
{
    struct ToolButton {
        const char *key, *tip;
        int style;
    };
    static constexpr ToolButton jobs[] = {
        {"NewOrg", "Новая организация", 0},
        {"NewSubDiv", "Новое подразделение", 0},
        {"NewJobTitle", "Новая должность", 0},
        {"NewEmployee", "Новый работник", Forms::Button::tbrDropdown},
        {"NewPhone", "Новый телефон", 0},
        {"NewWeb", "Новая Web-страница", 0},
        {"NewEmail", "Новый адрес электронной почты", 0},
        {"Property", "Свойства ресурса", 0},
        {"Rename", "Переименовать", 0},
        {"Delete", "Удалить", 0},
    };
    static constexpr ToolButton rooms[] = {
        {"NewRoomS", "Новый контейнер для комнат (корпус, этаж)", 0},
        {"NewRoom", "Новая комната", 0},
        {"NewPhone", "Новый телефон", 0},
        {"Property", "", 0},
        {"Rename", "Переименовать комнату/контейнер", 0},
        {"Delete", "Удалить комнату/контейнер", 0},
    };
    // Matched with rooms by position: rooms[2], NewPhone, takes Phone and rooms[4], Rename, takes
    // Edit. Adding or moving a button means the same change in both arrays.
    static constexpr const char *roomPictures[] = {"NewRoomS", "NewRoom", "Phone", "Property", "Edit", "Delete"};

    Picture1 = AddControl<Forms::PictureBox>(QStringLiteral("Picture1"));
    Picture1->setBorderStyle(0);
    Picture1->Move(0, 0, 6315, 405);
    Toolbar1 = AddControl<Forms::Toolbar>(QStringLiteral("Toolbar1"), Picture1);
    Toolbar1->Move(0, 0, 6315, 405);
    for (const ToolButton &b : jobs)
        Toolbar1->Buttons().Add(0, QString::fromLatin1(b.key), {}, b.style)->setToolTipText(QString::fromUtf8(b.tip));
    SetToolbar1Images();
    // Only the job-title level offers new employees.
    Toolbar1->Buttons().Item(QStringLiteral("NewEmployee"))->setVisible(false);

    Picture2 = AddControl<Forms::PictureBox>(QStringLiteral("Picture2"));
    Picture2->setBorderStyle(0);
    Picture2->Move(6390, 0, 2535, 405);
    Toolbar2 = AddControl<Forms::Toolbar>(QStringLiteral("Toolbar2"), Picture2);
    Toolbar2->Move(0, 0, 2535, 405);
    Toolbar2->setImageList(ImageList1);
    for (size_t i = 0; i < std::size(rooms); ++i) {
        Forms::Button *b = Toolbar2->Buttons().Add(0, QString::fromLatin1(rooms[i].key));
        b->setToolTipText(QString::fromUtf8(rooms[i].tip));
        b->setImage(QString::fromLatin1(roomPictures[i]));
    }

    mnEmp = new Forms::PopupMenu(this);
    mnEmp->setOwner(Toolbar1);
    mnEmp->AddItem(QStringLiteral("Выбрать работника"), {}, 0, 0, -1, false, true, QStringLiteral("BrowsePerson"));
    mnEmp->setStyleSwitch(true);
    connect(mnEmp, &Forms::PopupMenu::Click, this, [this](int item) {
        guarded(QStringLiteral("mnEmp_Click"), [this, item] { mnEmp_Click(item); });
    });
}

// loadWindow calls this a second time, after pictures in ImageList1 may have been exchanged. The
// pairing is by key, not by position, so the button order is free; NewWeb, for instance, takes the
// picture IE.
void frmSelectOrg::SetToolbar1Images()
{
    static constexpr std::pair<const char *, const char *> pictures[] = {
        {"NewOrg", "NewOrg"},     {"NewSubDiv", "NewSubDiv"}, {"NewJobTitle", "NewJobTitle"}, {"NewEmployee", "Person"},
        {"NewPhone", "Phone"},    {"NewWeb", "IE"},           {"NewEmail", "Email"},          {"Rename", "Edit"},
        {"Delete", "Delete"},     {"Property", "Property"},
    };
    Toolbar1->setImageList(ImageList1);
    for (const auto &[key, picture] : pictures)
        Toolbar1->Buttons().Item(QLatin1String(key))->setImage(QString::fromLatin1(picture));
}

void frmSelectOrg::buildTabs()
{
    SSTab1 = AddControl<Forms::SSTab>(QStringLiteral("SSTab1"));
    SSTab1->Move(0, 4770, 7545, 2475);
    SSTab1->setProperty("TabsPerRow", 3);
    SSTab1->setTabCaption(0, QStringLiteral("Рабочее место"));
    SSTab1->setTabCaption(1, QStringLiteral("Адрес Организации"));
    SSTab1->setTabCaption(2, QStringLiteral("Проекты"));
    // placeTabButtons lays out just the tab in front, so a change of tab has to call it for the
    // newly shown page.
    connect(SSTab1, &Forms::SSTab::Click, this, [this](int) { placeTabButtons(); });

    // Positions within a tab are measured from the tab control's top (its captions included).
    // The label column is wide enough for the labels in this face; a label longer than it
    // takes two lines.
    const double captions = 360;
    struct Row {
        Forms::TextBox **box;
        const char *name, *label;
        double top;
    };
    // Turns each Row into a label and a locked text box. With top 870 the box lands at 510 on the
    // page and its label at 540; a label too wide for its column starts at 465 and gets height
    // 480. The box width comes to 3915, which puts the right edge at 5955 until layout resizes it.
    auto rows = [&](QWidget *page, std::initializer_list<Row> list, double height) {
        for (const Row &r : list) {
            auto *label = AddControl<Forms::Label>(QLatin1String(r.name) + QStringLiteral("Label"), page);
            label->setCaption(QString::fromUtf8(r.label));
            label->Move(150, r.top - captions + 30, kBoxLeft - 180, 255);
            if (label->fontMetrics().horizontalAdvance(label->Caption()) > label->width()) {
                label->setWordWrap(true);
                label->Move(150, r.top - captions - 45, kBoxLeft - 180, 480);
            }
            *r.box = AddControl<Forms::TextBox>(QLatin1String(r.name), page);
            (*r.box)->Move(kBoxLeft, r.top - captions, 4275 - (kBoxLeft - 1680), height);
            (*r.box)->setLocked(true);
        }
    };
    QWidget *work = SSTab1->page(0);
    rows(work,
         {{&txtOrg, "txtOrg", "Организация :", 510},
          {&txtSubDivision, "txtSubDivision", "Подразделение:", 870},
          {&txtJobTitle, "txtJobTitle", "Должность:", 1230},
          {&txtEmployee, "txtEmployee", "Фамилия И.О.", 1590},
          {&txtRoom, "txtRoom", "Корпус, этаж, комната:", 1950}},
         315);
    // Fetches the label that rows created for txtEmployee; its name is the row's name plus Label,
    // so renaming the row breaks this lookup.
    lblFullName = Controls<Forms::Label>(QStringLiteral("txtEmployeeLabel"));
    ScaledPicture = AddControl<Forms::PictureBox>(QStringLiteral("ScaledPicture"), work);
    ScaledPicture->setBorderStyle(0);
    ScaledPicture->Move(6120, 510 - captions, 1320, 1760);
    ScaledPicture->setVisible(false);
    cmdPersProp = AddControl<Forms::CommandButton>(QStringLiteral("cmdPersProp"), work);
    cmdPersProp->setIcon(QIcon(AbWindow::picture("avatar-default contact-new", QStringLiteral("P")).pixmap()));
    cmdPersProp->setToolTipText(QStringLiteral("Свойства персоны"));
    cmdPersProp->Move(7545 - 405 - 60, 60, 405, 375);
    cmdPersProp->setVisible(false);
    connect(cmdPersProp, &Forms::CommandButton::Click, this, [this] {
        guarded(QStringLiteral("cmdPersProp_Click"), [this] {
            // Passes the person of the current DataEmpJ row, or 0 when there is no row or the set
            // stands past its end. The field is read under its table-qualified name, so the query
            // behind DataEmpJ has to supply it that way.
            ShowPersProp(AbWindow::anyRow(*DataEmpJ) && !DataEmpJ->recordset().eof()
                             ? NullConv::NullConvLng(DataEmpJ->recordset().value(QStringLiteral("PersonalData.Personal ID")))
                             : 0);
        });
    });

    QWidget *address = SSTab1->page(1);
    rows(address,
         {{&txtAddrHome, "txtAddrHome", "Адрес :", 510},
          {&txtCity, "txtCity", "Населённый пункт:", 960},
          {&txtRegion, "txtRegion", "Область, край:", 1320},
          {&txtCountry, "txtCountry", "Страна:", 1680},
          {&txtPostIndex, "txtPostIndex", "Индекс:", 2040}},
         315);
    // The address box is taller than the others, 405 instead of 315, and the next row begins 450
    // further down instead of 360 to make room: this box runs from 150 to 555 and txtCity starts
    // at 600.
    txtAddrHome->setHeight(405);
    cmdEditAddress = AddControl<Forms::CommandButton>(QStringLiteral("cmdEditAddress"), address);
    cmdEditAddress->setIcon(QIcon(AbWindow::picture("document-edit edit-rename accessories-text-editor", QStringLiteral("E")).pixmap()));
    cmdEditAddress->setToolTipText(QStringLiteral("Изменить адрес"));
    cmdEditAddress->Move(6600, 60, 405, 375);
    cmdDeleteAddress = AddControl<Forms::CommandButton>(QStringLiteral("cmdDeleteAddress"), address);
    cmdDeleteAddress->setCaption(QStringLiteral("x"));
    cmdDeleteAddress->setToolTipText(QStringLiteral("Отвязать адрес от организации"));
    cmdDeleteAddress->Move(7035, 60, 405, 375);
    connect(cmdEditAddress, &Forms::CommandButton::Click, this, [this] {
        guarded(QStringLiteral("cmdEditAddress_Click"), [this] { cmdEditAddress_Click(); });
    });
    connect(cmdDeleteAddress, &Forms::CommandButton::Click, this, [this] {
        guarded(QStringLiteral("cmdDeleteAddress_Click"), [this] { cmdDeleteAddress_Click(); });
    });

    QWidget *projects = SSTab1->page(2);
    lvwPrj = AddControl<Forms::ListView>(QStringLiteral("lvwPrj"), projects);
    lvwPrj->Move(30, 450 - captions, 5835, 1995);
    lvwPrj->setView(Forms::ListView::lvwReport);
    lvwPrj->setIcons(ImlPrj);
    lvwPrj->setSmallIcons(ImlPrj);
    lvwPrj->setHideSelection(false);
    lvwPrj->setFullRowSelect(true);
    lvwPrj->ColumnHeaders().Add(0, {}, QStringLiteral("Проект"), 5500);
    tbPrj = AddControl<Forms::Toolbar>(QStringLiteral("tbPrj"), projects);
    tbPrj->setOrientation(Qt::Vertical);
    tbPrj->Move(5880, 450 - captions, 405, 1350);
    tbPrj->setImageList(ImlPrj);
    for (const auto &[key, tip] : {std::pair{"Add", "Добавить проект"}, std::pair{"Del", "Удалить проект"},
                                   std::pair{"PrjArcPrj", "Отправить в Архив"}}) {
        Forms::Button *b = tbPrj->Buttons().Add(0, QLatin1String(key));
        b->setToolTipText(QString::fromUtf8(tip));
        b->setImage(QLatin1String(key) == QLatin1String("PrjArcPrj") ? QStringLiteral("Prj") : QLatin1String(key));
    }
    connect(lvwPrj, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *item) { lvwPrj_ItemClick(item); });
    connect(tbPrj, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *b) {
        guarded(QStringLiteral("tbPrj_ButtonClick"), [this, key = b->Key()] { tbPrj_ButtonClick(key); });
    });

}

// Called by ask after the constructor and before the first activateWindow. Appearance comes first,
// then the tables, then the flags; a VbError from a bind leaves m_loaded false and reaches ask,
// which reports a cancelled dialog.
void frmSelectOrg::loadWindow()
{
    PhotoView.setDataPhoto(DataPhoto);
    PhotoView.setPicPhoto(&picPhoto);
    MakeGlimra &glimra = MakeGlimra::instance();
    glimra.MakeXPButton(cmdEditAddress);
    m_mirvane = std::make_unique<Mirvane>();
    m_mirvane->AddListview(LvwJobs);
    m_mirvane->AddListview(LvwRooms);
    glimra.MakeXPSStab(SSTab1);
    glimra.MakeXPListview(LvwJobs);
    glimra.MakeXPListview(LvwRooms);
    glimra.MakeXPToolbar(Toolbar2);
    glimra.MakeXPStatusBar(StatusBar1);
    glimra.MakeXPToolbar(tbPrj);
    glimra.MakeXPListview(lvwPrj);
    glimra.MakeXPButton(cmdPersProp);
    // Each icon has its own ignoringErrors, so one that fails leaves its drawn picture and the
    // loop goes on with the next.
    if (MakeGlimra::themeActive())
        for (const LibraryIcon &icon : kLibraryIcons)
            ignoringErrors([&] {
                QImage picture;
                if (ExtractLibraryIcon(icon.number, int(icon.large ? IconSize::Icon32 : IconSize::Icon16), picture))
                    replacePicture(icon.large ? ImageList2 : ImageList1, QString::fromLatin1(icon.key), picture);
            });
    // Toolbar1 gets its pictures again because the loop above may have removed and re-added them
    // in ImageList1; MakeXPToolbar follows so that it works on the final ones.
    ignoringErrors([&] {
        SetToolbar1Images();
        glimra.MakeXPToolbar(Toolbar1);
    });
    for (Forms::ListView *l : {LvwJobs, LvwRooms}) {
        l->setIcons(ImageList2);
        l->setSmallIcons(ImageList2);
    }

    const QString db = GetDatabasePath();
    // These two get a database but no record source here. activateWindow therefore tests whether
    // DataOrg has a source before it restores one.
    for (Dao::DataControl *c : {DataOrg, DataOrgAddresses}) {
        c->setDatabaseName(db);
        c->setConnect(QStringLiteral("Access"));
    }
    bind(*DataRooms, QStringLiteral("Rooms"));
    bind(*DataPostAddresses, QStringLiteral("PostAddresses"));
    bind(*DataResources, QStringLiteral("Resources"));
    bind(*DataResourcesOwners, QStringLiteral("ResourcesOwners"));
    bind(*DataPrj, QStringLiteral("Projects"));
    bind(*DataPhoto, QString());
    bind(*DataEmp, QStringLiteral("Employees"));
    bind(*DataPersonal, QStringLiteral("PersonalData"));
    dlgCancel = false;
    m_loaded = true;
    layout();
}

// Puts the window at its starting place in up to three steps: the job title in Job_ID if it
// belongs to Parent_ID, otherwise the organisation level, and on top of either the employee in
// Employee_ID. Errors are left to the caller, guarded or ask.
void frmSelectOrg::activateWindow()
{
    cmdEditAddress->update();
    cmdPersProp->update();
    if (Job_ID != 0) {
        txtJobTitle->setTag(QString::number(Job_ID));
        if (IsJobTitleOfOrganization(Job_ID, Parent_ID)) {
            txtJobTitle->setText(fieldStr(*DataJobTitles, QStringLiteral("JobTitle")));
            QString chain, top;
            qint32 topId = 0;
            // DataOrg is about to be bound to the whole table for the lookup of names, so its
            // current source is saved here and restored at the end of the branch.
            const QString level = DataOrg->RecordSource();
            bind(*DataOrg, QStringLiteral("Organizations"));
            ResolveOrganizationChain(Parent_ID, *DataOrg, chain, top, topId);
            txtSubDivision->setText(chain);
            txtOrg->setText(top);
            ShowOrganizationAddress();
            ListLevel = 2;
            ShowJobTitleLevel();
            if (LvwJobs->ListItems().Count() > 0) {
                LvwJobs->ListItems().Item(1)->EnsureVisible();
                Lvwscroll::instance().SetMaxColWidth(LvwJobs);
                Lvwscroll::instance().FindListitem(LvwJobs, QStringLiteral("DirUp"), QStringLiteral(".."));
            }
            // The path is looked up in the whole table: after the first activation DataRooms
            // holds only the level the rooms list shows.
            Dao::DataControl rooms;
            bind(rooms, QStringLiteral("Rooms"));
            RoomPath = RoomPathRecords(rooms, rParent_ID);
            rooms.close();
            FillRoomsList(Parent_ID);
            txtRoom->setText(JoinRoomPathNames(RoomPath));
            // Empty at a first activation, when there is nothing to go back to; DataOrg then stays
            // on Organizations.
            if (!level.isEmpty())
                bind(*DataOrg, level);
        } else {
            // A job title that does not belong to Parent_ID is dropped. Clearing the ID sends
            // control into the next block, which is why that one tests Job_ID again instead of
            // being an else.
            Job_ID = 0;
        }
    }
    if (Job_ID == 0) {
        // Levels other than 0 and 2 fall back to 0 here: a window left at level 4 is refilled at
        // level 0, and the employee block below raises it to 4 again if Employee_ID is set.
        if (ListLevel != 0 && ListLevel != 2)
            ListLevel = 0;
        // Has to run before RecordSource is read, because the source to be restored is the one of
        // the level just filled.
        FillOrganizationLevel();
        // The names of the organisation on view; the level's binding comes back afterwards.
        const QString level = DataOrg->RecordSource();
        QString chain, top;
        qint32 topId = 0;
        bind(*DataOrg, QStringLiteral("Organizations"));
        ResolveOrganizationChain(Parent_ID, *DataOrg, chain, top, topId);
        txtSubDivision->setText(chain);
        txtOrg->setText(top);
        StatusBar1->setSimpleText(top);
        bind(*DataOrg, level);
    }
    // Runs after the job or organisation part, so the employee level has the last word on
    // ListLevel.
    if (Employee_ID != 0) {
        LoadEmployeeName(Employee_ID);
        ListLevel = 4;
        ShowEmployeeLevel();
    }
    // ask calls this method before Show, when the window is not yet visible and the focus is left
    // alone.
    if (isVisible())
        LvwJobs->setFocus();
    if (Forms::ListItem *selected = LvwJobs->SelectedItem())
        selected->EnsureVisible();
}

// Recomputes positions from the client size. Later lines read values set by earlier ones, so the
// order counts.
void frmSelectOrg::layout()
{
    if (WindowState() == Forms::vbMinimized)
        return;
    // A size that would come out negative in a small window is left as it was.
    auto set = [](const std::function<void(double)> &setter, double value) {
        if (value >= 0)
            setter(value);
    };
    // For w 8985 and a rooms list 2535 wide, LvwJobs becomes 6330 wide and LvwRooms starts at
    // 6390. As LvwJobs starts at 30, this leaves 30 between them and 60 at the right edge.
    const double w = ScaleWidth(), h = ScaleHeight();
    const double status = StatusBar1->Height();
    StatusBar1->Move(0, qMax(0.0, h - status), w, status);
    set([this](double v) { LvwJobs->setWidth(v); }, w - LvwRooms->Width() - 120);
    set([this](double v) { LvwRooms->setLeft(v); }, w - LvwRooms->Width() - 60);
    Picture2->setLeft(LvwRooms->Left());
    set([this](double v) { Picture1->setWidth(v); }, LvwRooms->Left() - 60);
    set([this](double v) { LvwJobs->setHeight(v); }, h - SSTab1->Height() - status - LvwJobs->Top());
    LvwRooms->setTop(LvwJobs->Top());
    LvwRooms->setHeight(LvwJobs->Height());
    set([this](double v) { SSTab1->setTop(v); }, h - status - SSTab1->Height());
    // Continuing the example, with a picture 1320 wide the tabs get 6390 + 660 + 60 = 7110. The
    // buttons, 1335 wide, are then centred in the 1875 left over and start at 7380.
    SSTab1->setWidth(LvwRooms->Left() + ScaledPicture->Width() / 2 + 60);
    set([this](double v) { cmdOK->setLeft(v); cmdCancel->setLeft(v); },
        SSTab1->Left() + SSTab1->Width() + (w - cmdOK->Width() - SSTab1->Width()) / 2);
    // txtOrg's top counts from its tab page, so 360 for the captions is added back before the 60
    // is taken off: with txtOrg at 150 the button lies 450 below the top of the tabs.
    cmdOK->setTop(SSTab1->Top() + txtOrg->Top() + 360 - 60);
    cmdCancel->setTop(cmdOK->Top() + cmdOK->Height() + 60);
    // Room for the text boxes once the photo is set aside: 7110 - 2040 - 150 - 1320 - 30 = 3570,
    // and the photo then starts at 5670. A negative result leaves boxes and photo as they were.
    const double boxes = SSTab1->Width() - kBoxLeft - 150 - ScaledPicture->Width() - 30;
    if (boxes >= 0) {
        for (Forms::TextBox *b : {txtOrg, txtSubDivision, txtJobTitle, txtEmployee, txtRoom})
            b->setWidth(boxes);
        ScaledPicture->setLeft(txtOrg->Left() + boxes + 60);
    }
    const double address = SSTab1->Width() - kBoxLeft - 150;
    if (address >= 0)
        for (Forms::TextBox *b : {txtAddrHome, txtCity, txtCountry, txtPostIndex, txtRegion})
            b->setWidth(address);
    // Must come last: the loop above gives txtAddrHome the full width, and this call shortens it
    // again when the address tab is in front.
    placeTabButtons();
}

void frmSelectOrg::placeTabButtons()
{
    const double width = SSTab1->Width();
    switch (SSTab1->Tab()) {
    case 0: cmdPersProp->setLeft(qMax(0.0, width - cmdPersProp->Width() - 60)); break;
    case 1:
        // The buttons are placed from the right: for width 7110 the delete button starts at 6645,
        // the edit button at 6210, and txtAddrHome ends 60 before it with width 4110.
        cmdDeleteAddress->setLeft(qMax(0.0, width - cmdDeleteAddress->Width() - 60));
        cmdEditAddress->setLeft(qMax(0.0, cmdDeleteAddress->Left() - cmdEditAddress->Width() - 30));
        // The address box ends before the buttons beside it.
        if (cmdEditAddress->Left() - txtAddrHome->Left() - 60 > 0)
            txtAddrHome->setWidth(cmdEditAddress->Left() - txtAddrHome->Left() - 60);
        break;
    case 2:
        tbPrj->setLeft(qMax(0.0, width - tbPrj->Width() - 60));
        if (tbPrj->Left() - lvwPrj->Left() - 30 >= 0)
            lvwPrj->setWidth(tbPrj->Left() - lvwPrj->Left() - 30);
        break;
    default: break;
    }
}

// Runs on DataPhoto's reposition. Reads the Photo field into picPhoto, has PhotoView scale it into
// a local image and shows that; with no current row or a null image the control is emptied and
// hidden.
void frmSelectOrg::showPhoto()
{
    const bool row = AbWindow::anyRow(*DataPhoto) && !DataPhoto->recordset().eof() && !DataPhoto->recordset().bof();
    picPhoto = row ? dbPhoto::fromField(DataPhoto->recordset().value(QStringLiteral("Photo"))) : QImage();
    if (picPhoto.isNull()) {
        ScaledPicture->Cls();
        ScaledPicture->setPicture(Forms::Picture());
        ScaledPicture->setVisible(false);
        return;
    }
    // The target is sized in device pixels: a control 88 by 117 at ratio 1.5 gets an image of 132
    // by 175. The lower bound of 1 matters because a QImage with a zero side is null.
    const double scale = ScaledPicture->widget()->devicePixelRatioF();
    QImage box(qMax(1, int(ScaledPicture->widget()->width() * scale)), qMax(1, int(ScaledPicture->widget()->height() * scale)),
               QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::transparent);
    PhotoView.setScaledPhoto(&box);
    ScaledPicture->setVisible(true);
    if (PhotoView.ScalingPhoto())
        ScaledPicture->setPicture(Forms::Picture(QPixmap::fromImage(box)));
    // box is local, so PhotoView must let go of its address before the method returns.
    PhotoView.setScaledPhoto(nullptr);
    if (MakeGlimra::themeActive())
        ignoringErrors([this] { MakeGlimra::instance().MakeTransparentPicture(ScaledPicture); });
}

// Offers the present address for selection and stores the answer in the organisation's link row.
// address goes in as the current ID, or 0 without one, and comes back through the pointer; a
// refusal or 0 writes nothing.
void frmSelectOrg::cmdEditAddress_Click()
{
    // An address belongs to the organisation on view; without one there is no owner to link.
    if (Parent_ID == 0)
        return;
    Dao::Recordset &links = DataOrgAddresses->recordset();
    const bool current = AbWindow::anyRow(*DataOrgAddresses) && !links.eof() && !links.bof();
    qint32 address = current ? NullConv::NullConvLng(links.value(QStringLiteral("Address ID"))) : 0;
    cAddressbook book;
    book.setAppPath(LibraryAppPath());
    if (!book.SelectAddress(&address, 1) || address == 0)
        return;
    // The directory may have changed the tables meanwhile.
    DataOrgAddresses->Refresh();
    Dao::Recordset &rs = DataOrgAddresses->recordset();
    // An existing link is overwritten and a new one added just when there is none, so changing the
    // address does not pile up links for the organisation.
    if (AbWindow::anyRow(*DataOrgAddresses)) {
        rs.MoveFirst();
        rs.Edit();
    } else {
        rs.AddNew();
    }
    rs.setValue(QStringLiteral("Address ID"), address);
    rs.setValue(QStringLiteral("Owner ID"), Parent_ID);
    rs.setValue(QStringLiteral("OwnerType"), int(oOrganization_ID));
    rs.Update();
    DataOrgAddresses->Refresh();
    DataPostAddresses->Refresh();
    ShowOrganizationAddress();
}

// Deletes the link row alone; the address itself stays in PostAddresses.
void frmSelectOrg::cmdDeleteAddress_Click()
{
    if (Parent_ID == 0 || !AbWindow::anyRow(*DataOrgAddresses))
        return;
    Dao::Recordset &rs = DataOrgAddresses->recordset();
    // Delete works on the current record, so the set is first brought back onto a row if it stands
    // before the first or past the last.
    if (rs.eof() || rs.bof())
        rs.MoveFirst();
    rs.Delete();
    DataOrgAddresses->Refresh();
    ShowOrganizationAddress();
}

void frmSelectOrg::ShowPersProp(qint32 personId)
{
    // Modeless, waited for; modal while a modal window is open.
    try {
        Boxes::Dialog(QStringLiteral("frmMain"), {{QStringLiteral("ShowMode"), 1},
                                                  {QStringLiteral("Personal_ID"), personId},
                                                  {QStringLiteral("rProject"), QString()},
                                                  {QStringLiteral("AppPath"), LibraryAppPath()},
                                                  {QStringLiteral("AllPersons"), true},
                                                  {QStringLiteral("Tab"), 1}});
    } catch (const Vb::VbError &e) {
        NullConv::msgError(e, QStringLiteral("LOMDEX.Dll: frmSelectOrg.ShowPersProp"));
    }
}

void frmSelectOrg::guarded(const QString &where, const std::function<void()> &command)
{
    AbWindow::guarded(QStringLiteral("LOMDEX.Dll: frmSelectOrg.") + where, command);
}

// Reads the arguments by key, an absent ID counting as 0, and blocks until the window has closed.
// A failure in loading returns dlgCancel alone, so a caller must look at that before it reads the
// IDs.
QVariantMap frmSelectOrg::ask(const QVariantMap &arguments)
{
    const QString appPath = arguments.value(QStringLiteral("AppPath")).toString();
    if (!appPath.isEmpty())
        LibraryAppPath() = appPath;
    frmSelectOrg window(QApplication::activeWindow());
    window.Employee_ID = arguments.value(QStringLiteral("Employee_ID")).toInt();
    window.Job_ID = arguments.value(QStringLiteral("Job_ID")).toInt();
    window.rParent_ID = arguments.value(QStringLiteral("rParent_ID")).toInt();
    window.Parent_ID = arguments.value(QStringLiteral("Parent_ID")).toInt();
    window.Organization_ID = arguments.value(QStringLiteral("Organization_ID")).toInt();
    try {
        window.loadWindow();
        // The first activation; offscreen and under some window managers none comes.
        window.activateWindow();
    } catch (const Vb::VbError &e) {
        NullConv::msgError(e, QStringLiteral("LOMDEX.Dll: frmSelectOrg.Form_Load"));
        return {{QStringLiteral("dlgCancel"), true}};
    }
    // Modeless unless asked for modal, or while a modal window would block a modeless one.
    if (arguments.value(QStringLiteral("Modality"), 1).toInt() == 1 || QApplication::activeModalWidget()) {
        window.Show(Forms::vbModal);
    } else {
        window.Show(Forms::vbModeless);
        // window is a local object, so the call has to wait until it is hidden before the results
        // are read and it is destroyed.
        Vb::WaitUntil([&window] { return !window.isVisible(); }, -1);
    }
    return {{QStringLiteral("dlgCancel"), window.dlgCancel},
            {QStringLiteral("Job_ID"), window.Job_ID},
            {QStringLiteral("rParent_ID"), window.rParent_ID},
            {QStringLiteral("Parent_ID"), window.Parent_ID}};
}

void frmSelectOrg::registerDialog()
{
    Boxes::registerDialog(QStringLiteral("frmSelectOrg"), &frmSelectOrg::ask);
}
