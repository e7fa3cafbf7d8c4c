// The person card's tabs: positions and office contacts, home contacts, projects of the person,
// and the vCard buttons.

#include "Lomdex/windows/frmMain.h"
#include "Lomdex/LomdexBoxes.h"

#include "Lomdex/AbList.h"
#include "Lomdex/LomdexDb.h"
#include "Lomdex/LomdexTypes.h"
#include "Lomdex/NullConv.h"
#include "Lomdex/VcardOperation.h"
#include "Lomdex/cAddressbook.h"
#include "Lomdex/windows/AbLetter.h"
#include "Lomdex/windows/AbWindow.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/SSTab.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/windows/cSelectOption.h"

using namespace Lomdex;

namespace {

const QString kNotFound = QStringLiteral("Должность не найдена в базе!");
const QString kNoAddress = QStringLiteral("<Адрес не указан>");

void showList(Forms::ListView *view, Dao::DataControl &data, void (*filler)(Dao::DataControl &, AbList &))
{
    AbList list;
    if (AbWindow::anyRow(data))
        filler(data, list);
    AbWindow::show(list, view);
}

using AbWindow::findRow;

// The position of the selected item of a list whose items stand in the order of its rows.
bool moveToSelected(Dao::DataControl &data, Forms::ListView *list)
{
    Forms::ListItem *item = list->SelectedItem();
    if (!item || !AbWindow::anyRow(data))
        return false;
    Dao::Recordset &rs = data.recordset();
    rs.MoveLast();
    if (item->Index() > rs.RecordCount())
        return false;
    rs.setAbsolutePosition(item->Index() - 1);
    return true;
}

qint32 addResource(Dao::DataControl &resources, Dao::DataControl &links, const QString &text, int kind,
                   qint32 owner, int ownerType)
{
    Dao::Recordset &rs = resources.recordset();
    settle(rs);
    rs.AddNew();
    rs.setValue(QStringLiteral("ResourceString"), text);
    rs.setValue(QStringLiteral("ResourceType"), kind);
    const qint32 id = NullConv::NullConvLng(rs.field(QStringLiteral("Resource ID")).Value());
    rs.Update();
    resources.Refresh();
    Dao::Recordset &l = links.recordset();
    settle(l);
    l.AddNew();
    l.setValue(QStringLiteral("Resource ID"), id);
    l.setValue(QStringLiteral("Owner ID"), owner);
    l.setValue(QStringLiteral("OwnerType"), ownerType);
    l.Update();
    links.Refresh();
    return id;
}

} // namespace

void frmMain::buildCardTabs()
{
    for (Dao::DataControl **c : {&DataEmailOrg, &DataOrgPhones, &DataOrgWeb, &DataHomePhones, &DataHomeAddresses})
        *c = new Dao::DataControl(this);
    lvwEmailOrg = Controls<Forms::ListView>(QStringLiteral("lvwEmailOrg"));
    lvwOrgPhones = Controls<Forms::ListView>(QStringLiteral("lvwOrgPhones"));
    LvwOrgWeb = Controls<Forms::ListView>(QStringLiteral("LvwOrgWeb"));
    lvwHomePhones = Controls<Forms::ListView>(QStringLiteral("lvwHomePhones"));
    lvwHome = Controls<Forms::ListView>(QStringLiteral("lvwHome"));

    // The positions list leaves room for the details of the position below it.
    LvwOrg->setHeight(1260);
    auto *frame2 = Controls<Forms::Frame>(QStringLiteral("Frame2"));
    frame2->Move(60, 1380, 4080, 1260);
    const struct {
        const char *name, *caption;
        Forms::TextBox **box;
    } details[] = {{"txtSubDivision", "Подразделение:", &txtSubDivision},
                   {"txtTitle", "Должность:", &txtTitle},
                   {"txtRoom", "Корпус, этаж, комната:", &txtRoom}};
    double y = 180;
    for (const auto &d : details) {
        auto *l = AddControl<Forms::Label>(QLatin1String(d.name) + QStringLiteral("Label"), frame2);
        l->setCaption(QString::fromUtf8(d.caption));
        l->Move(90, y + 30, 2340, 255);
        *d.box = AddControl<Forms::TextBox>(QLatin1String(d.name), frame2);
        (*d.box)->Move(2460, y, 1560, 285);
        (*d.box)->setLocked(true);
        y += 345;
    }
    txtOrg->setTag(QStringLiteral("0"));
    txtRoom->setTag(QStringLiteral("0"));

    auto click = [this](const char *name, const char *where, std::function<void()> command) {
        connect(Controls<Forms::CommandButton>(QLatin1String(name)), &Forms::CommandButton::Click, this,
                [this, where, command] { guarded(QLatin1String(where), command); });
    };
    click("cmdAddJobTitle", "cmdAddJobTitle_Click", [this] { cmdAddJobTitle_Click(); });
    click("cmdEditJobTitle", "cmdEditJobTitle_Click", [this] { cmdEditJobTitle_Click(); });
    click("cmdDeleteJobTitle", "cmdDeleteJobTitle_Click", [this] { cmdDeleteJobTitle_Click(); });
    click("cmdAddOrgEmail", "cmdAddOrgEmail_Click", [this] { AddOfficeContact(rsEmail); });
    click("cmdAddOrgPhone", "cmdAddOrgPhone_Click", [this] { AddOfficeContact(rsPhone); });
    click("cmdAddOrgWeb", "cmdAddOrgWeb_Click", [this] { AddOfficeContact(rsWebPage); });
    click("cmdDeleteOrgEmail", "cmdDeleteOrgEmail_Click", [this] { cmdDeleteOrgEmail_Click(); });
    click("cmdDeleteOrgWeb", "cmdDeleteOrgWeb_Click", [this] { DeleteWebPage(*DataOrgWeb, LvwOrgWeb); });
    click("cmdAdd", "cmdAdd_Click", [this] { AddHomeEmail(); });
    click("cmdDelete", "cmdDelete_Click", [this] { cmdDelete_Click(); });
    click("cmdAddHomePhone", "cmdAddHomePhone_Click", [this] { cmdAddHomePhone_Click(); });
    click("cmdAddHomeWeb", "cmdAddHomeWeb_Click", [this] { cmdAddHomeWeb_Click(); });
    click("cmdDeleteHomeWeb", "cmdDeleteHomeWeb_Click", [this] { DeleteWebPage(*DataHomeWeb, lvwHomeWeb); });
    click("cmdDeleteHomePhone", "cmdDeleteHomePhone_Click", [this] { cmdDeleteHomePhone_Click(); });
    click("cmdDeleteOrgPhone", "cmdDeleteOrgPhone_Click", [this] { cmdDeleteOrgPhone_Click(); });
    click("cmdGoHomeWeb", "cmdGoHomeWeb_Click", [this] { visitWebPage(lvwHomeWeb); });
    click("cmdLetter", "cmdLetter_Click", [this] { writeLetter(LvwEmail); });
    click("cmdOrgLetter", "cmdOrgLetter_Click", [this] { writeLetter(lvwEmailOrg); });
    click("cmdGoOrgWeb", "cmdGoOrgWeb_Click", [this] { visitWebPage(LvwOrgWeb); });
    click("cmdBrowseAddress", "cmdBrowseAddress_Click", [this] { chooseHomeAddress(false); });
    click("cmdEditHomeAddress", "cmdEditHomeAddress_Click", [this] { chooseHomeAddress(true); });
    click("cmdDeleteHomeAddress", "cmdDeleteHomeAddress_Click", [this] { cmdDeleteHomeAddress_Click(); });
    Controls<Forms::CommandButton>(QStringLiteral("cmdCallHome"))->setVisible(false);
    connect(lvwHome, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *item) {
        guarded(QStringLiteral("lvwHome_ItemClick"), [this, item] { lvwHome_ItemClick(item); });
    });
    connect(LvwEmail, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *) {
        guarded(QStringLiteral("LvwEmail_ItemClick"), [this] { LvwEmail_ItemClick(); });
    });
    connect(lvwEmailOrg, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *) {
        guarded(QStringLiteral("lvwEmailOrg_ItemClick"), [this] { moveToSelected(*DataEmailOrg, lvwEmailOrg); });
    });
    // In-place edits: e-mails are found by their row, phones and web pages by their tag.
    const std::pair<Forms::ListView *, Dao::DataControl *> editable[] = {
        {LvwEmail, DataHomeEmail}, {lvwEmailOrg, DataEmailOrg}, {lvwHomePhones, nullptr},
        {lvwOrgPhones, nullptr},   {lvwHomeWeb, nullptr},       {LvwOrgWeb, nullptr}};
    for (const auto &entry : editable) {
        Forms::ListView *list = entry.first;
        Dao::DataControl *rows = entry.second;
        list->setLabelEdit(0);
        connect(list, &Forms::ListView::AfterLabelEdit, this, [this, list, rows](int &cancel, QString &text) {
            guarded(QStringLiteral("AfterLabelEdit"), [&] { storeLabelEdit(list, rows, cancel, text); });
        });
    }
    connect(DataHomeAddresses, &Dao::DataControl::reposition, this,
            [this] { guarded(QStringLiteral("DataHomeAddresses_Reposition"), [this] { DataHomeAddresses_Reposition(); }); });
    connect(cmdAddFromVCF, &Forms::CommandButton::Click, this,
            [this] { guarded(QStringLiteral("cmdAddFromVCF_Click"), [this] { cmdAddFromVCF_Click(); }); });
    connect(cmdExportToVCF, &Forms::CommandButton::Click, this,
            [this] { guarded(QStringLiteral("cmdExportToVCF_Click"), [this] { cmdExportToVCF_Click(); }); });
    connect(LvwOrg, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *item) {
        guarded(QStringLiteral("LvwOrg_ItemClick"), [this, item] { LvwOrg_ItemClick(item); });
    });
    connect(LvwProjects, &Forms::ListView::ItemClick, this, [this](Forms::ListItem *item) {
        guarded(QStringLiteral("LvwProjects_ItemClick"), [this, item] { LvwProjects_ItemClick(item); });
    });
    connect(Toolbar1, &Forms::Toolbar::ButtonClick, this, [this](Forms::Button *button) {
        const QString key = button->Key();
        guarded(QStringLiteral("Toolbar1_ButtonClick"), [this, key] { Toolbar1_ButtonClick(key); });
    });
    const std::pair<const char *, void (frmMain::*)()> menus[] = {{"mnuPopAddPrj", &frmMain::mnuPopAddPrj_Click},
                                                                  {"mnuPopArc", &frmMain::mnuPopArc_Click},
                                                                  {"mnuPopNoSort", &frmMain::mnuPopNoSort_Click}};
    for (const auto &entry : menus) {
        const char *name = entry.first;
        void (frmMain::*member)() = entry.second;
        const QString where = QLatin1String(name) + QStringLiteral("_Click");
        connect(Menus(QLatin1String(name)), &Forms::Menu::Click, this,
                [this, where, member] { guarded(where, [this, member] { (this->*member)(); }); });
    }
    // The position panel follows every move of the positions' data control.
    connect(DataOrganizations, &Dao::DataControl::reposition, this,
            [this] { guarded(QStringLiteral("DataOrganizations_Reposition"), [this] { DataOrganizations_Reposition(); }); });
}

cSelectOption &frmMain::picker()
{
    if (!m_picker)
        m_picker = std::make_shared<cSelectOption>();
    return *m_picker;
}

// The questions of the card open at the left of the card's tabs, level with their details.
void frmMain::placePicker(float &left, float &top)
{
    left = float(Left() + FrameProp->Left() + SSTab1->Left() + 120);
    top = float(Top() + FrameProp->Top() + SSTab1->Top() + Controls<Forms::Frame>(QStringLiteral("Frame2"))->Top());
}

QString frmMain::askAtCard(const QString &prompt, const QString &title)
{
    float left = 0, top = 0;
    placePicker(left, top);
    return Lomdex::InputBox(prompt, title, {}, QPoint(Forms::Twips::toPixelsX(left), Forms::Twips::toPixelsY(top)));
}

// --- Positions ------------------------------------------------------------------------------

void frmMain::LvwOrg_ItemClick(Forms::ListItem *item)
{
    if (!item || !hasRow(*DataOrganizations))
        return;
    if (!findRow(*DataOrganizations, QStringLiteral("[Employee ID]=") + QString::number(item->Tag().toInt())))
        Lomdex::MsgBox(kNotFound, Boxes::vbExclamation);
    LvwOrg->setSelectedItem(item);
}

void frmMain::DataOrganizations_Reposition()
{
    if (!hasRow(*DataOrganizations)) {
        for (Forms::TextBox *box : {txtSubDivision, txtOrg, txtRoom, txtTitle})
            box->setText(QString());
        txtOrg->setTag(QStringLiteral("0"));
        for (Forms::ListView *l : {lvwEmailOrg, lvwOrgPhones, LvwOrgWeb})
            l->ListItems().Clear();
        return;
    }
    QString subdivisions, top;
    qint32 topId = 0;
    ResolveOrganizationChain(fieldLng(*DataOrganizations, QStringLiteral("Organization ID")), *DataOrgFull,
                             subdivisions, top, topId);
    txtSubDivision->setText(subdivisions);
    txtOrg->setText(top);
    txtOrg->setTag(QString::number(topId));
    txtTitle->setText(fieldStr(*DataOrganizations, QStringLiteral("JobTitle")));
    // The employee rows read with the position are those of the person it belongs to.
    const QString employees = EmployeesOfPersonSql(fieldLng(*DataOrganizations, QStringLiteral("Personal ID")));
    if (DataEmployee->RecordSource() != employees)
        bind(*DataEmployee, employees);
    refillOfficeLists();
}

void frmMain::refillOfficeLists()
{
    qint32 job = 0, employee = 0, room = 0;
    GetPositionIds(job, employee, room);
    bind(*DataEmailOrg, OfficeEmailsSql(employee, room, job));
    showList(lvwEmailOrg, *DataEmailOrg, &FillEmailList);
    AbList phones;
    BindOfficePhones(*DataOrgPhones, employee, room, job, phones);
    AbWindow::show(phones, lvwOrgPhones);
    bind(*DataOrgWeb, OfficeWebPagesSql(employee, room, job));
    showList(LvwOrgWeb, *DataOrgWeb, &FillWebPageList);
}

void frmMain::GetPositionIds(qint32 &job, qint32 &employee, qint32 &room)
{
    employee = hasRow(*DataOrganizations) ? fieldLng(*DataOrganizations, QStringLiteral("Employee ID")) : 0;
    if (employee == 0) {
        txtRoom->setText(QString());
        return;
    }
    if (!findRow(*DataEmployee, QStringLiteral("[Employee ID]=") + QString::number(employee))) {
        Lomdex::MsgBox(kNotFound, Boxes::vbExclamation);
        return;
    }
    room = fieldLng(*DataEmployee, QStringLiteral("Room ID"));
    job = fieldLng(*DataEmployee, QStringLiteral("Job ID"));
    DataEmployee_Reposition();
}

void frmMain::DataEmployee_Reposition()
{
    const qint32 room = hasRow(*DataEmployee) ? fieldLng(*DataEmployee, QStringLiteral("Room ID")) : 0;
    txtRoom->setTag(QString::number(room));
    txtRoom->setText(room != 0 ? RoomPathText(*DataRooms, room) : QString());
}

void frmMain::cmdAddJobTitle_Click()
{
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmSelectOrg"), {});
    const qint32 job = answer.value(QStringLiteral("Job_ID")).toInt();
    if (answer.value(QStringLiteral("dlgCancel"), true).toBool() || job == 0)
        return;
    const qint32 person = FrameProp->Tag().toInt();
    if (person < 1)
        return;
    Dao::Recordset &rs = DataEmployee->recordset();
    settle(rs);
    rs.AddNew();
    rs.setValue(QStringLiteral("Job ID"), job);
    rs.setValue(QStringLiteral("Personal ID"), person);
    rs.setValue(QStringLiteral("Room ID"), answer.value(QStringLiteral("rParent_ID")).toInt());
    rs.Update();
    for (Dao::DataControl *c : {DataEmployee, DataOrgFull})
        c->Refresh();
    DataPersonal_Reposition();
}

void frmMain::cmdEditJobTitle_Click()
{
    if (LvwOrg->ListItems().Count() == 0 || !LvwOrg->SelectedItem())
        return;
    const QVariantMap answer = Boxes::Dialog(
        QStringLiteral("frmSelectOrg"),
        {{QStringLiteral("Job_ID"), hasRow(*DataEmployee) ? fieldLng(*DataEmployee, QStringLiteral("Job ID")) : 0},
         {QStringLiteral("rParent_ID"), txtRoom->Tag().toInt()},
         {QStringLiteral("Parent_ID"),
          hasRow(*DataOrganizations) ? fieldLng(*DataOrganizations, QStringLiteral("Organization ID")) : 0},
         {QStringLiteral("Organization_ID"), txtOrg->Tag().toInt()}});
    if (answer.value(QStringLiteral("dlgCancel"), true).toBool())
        return;
    if (!findRow(*DataEmployee, QStringLiteral("[Employee ID]=") + QString::number(LvwOrg->SelectedItem()->Tag().toInt()))) {
        Lomdex::MsgBox(kNotFound, Boxes::vbExclamation);
    } else {
        Dao::Recordset &rs = DataEmployee->recordset();
        rs.Edit();
        rs.setValue(QStringLiteral("Job ID"), answer.value(QStringLiteral("Job_ID")).toInt());
        rs.setValue(QStringLiteral("Room ID"), answer.value(QStringLiteral("rParent_ID")).toInt());
        rs.Update();
        DataEmployee->Refresh();
        DataRooms->Refresh();
    }
    DataOrgFull->Refresh();
    DataPersonal_Reposition();
}

void frmMain::cmdDeleteJobTitle_Click()
{
    Forms::ListItem *item = LvwOrg->SelectedItem();
    if (LvwOrg->ListItems().Count() == 0 || !item)
        return;
    // The row of the selected position itself: a person may hold one job title twice.
    if (!findRow(*DataEmployee, QStringLiteral("[Employee ID]=") + QString::number(item->Tag().toInt()))) {
        Lomdex::MsgBox(kNotFound, Boxes::vbExclamation);
        return;
    }
    Dao::Recordset &rs = DataEmployee->recordset();
    rs.Edit();
    rs.setValue(QStringLiteral("Personal ID"), 0);
    rs.Update();
    DataEmployee->Refresh();
    DataPersonal_Reposition();
}

void frmMain::AddOfficeContact(int kind)
{
    if (LvwOrg->ListItems().Count() == 0)
        return;
    qint32 job = 0, employee = 0, room = 0;
    GetPositionIds(job, employee, room);
    const qint32 organisation =
        hasRow(*DataOrganizations) ? fieldLng(*DataOrganizations, QStringLiteral("Organization ID")) : 0;
    struct Option {
        QString caption, picture;
        int ownerType;
        qint32 owner;
    };
    const char *captions[4][3] = {{"Телефон работника", "Страница работника", "Ящик работника"},
                                  {"Телефон должностного лица", "Страница должностного лица", "Ящик должностного лица"},
                                  {"Телефон организации", "Страница организации", "Ящик организации"},
                                  {"Телефон в комнате", "Страница комнаты", "Ящик комнаты"}};
    QList<Option> options;
    auto offer = [&](bool when, int row, const char *picture, int ownerType, qint32 owner) {
        if (when)
            options.append({QString::fromUtf8(captions[row][kind]), QLatin1String(picture), ownerType, owner});
    };
    offer(employee >= 1, 0, "Employee", oEmployees_ID, employee);
    offer(job >= 1, 1, "JobTitle", oJob_ID, job);
    offer(organisation > 0 && job == 0, 2, "Org", oOrganization_ID, organisation);
    offer(room > 0, 3, "Room", oRoom_ID, room);
    if (options.isEmpty())
        return;
    const char *texts[3][3] = {{"Введите номер телефона", "Выбор владельца телефона", "Чей это телефон?"},
                               {"Введите адрес Web-страницы", "Выбор владельца Web", "Чья это страница?"},
                               {"Введите Email", "Выбор владельца E-mail", "Чей это E-mail?"}};
    const QString text = askAtCard(QString::fromUtf8(texts[kind][0]));
    if (text.trimmed().isEmpty())
        return;
    cSelectOption &owners = picker();
    owners.StartUpPosition = 0;
    owners.Title = QString::fromUtf8(texts[kind][1]);
    owners.Prompt = QString::fromUtf8(texts[kind][2]);
    owners.Imagelist = ImlSelect;
    for (const Option &o : options)
        owners.AddOption(o.caption, o.picture);
    float left = 0, top = 0;
    placePicker(left, top);
    owners.Show(1, this, left, top);
    if (owners.Cancel || owners.Value < 1 || owners.Value > options.size())
        return;
    const Option &chosen = options.at(owners.Value - 1);
    addResource(*DataResources, *DataResourcesOwners, text, kind, chosen.owner, chosen.ownerType);
    if (kind == rsEmail && !DataHomeEmail->RecordSource().isEmpty())
        DataHomeEmail->Refresh();
    refillOfficeLists();
}

void frmMain::cmdDeleteOrgEmail_Click()
{
    if (lvwEmailOrg->ListItems().Count() == 0 || !moveToSelected(*DataEmailOrg, lvwEmailOrg))
        return;
    DeleteResourceLink(*DataResources, *DataResourcesOwners, fieldLng(*DataEmailOrg, QStringLiteral("Resource ID")),
                       fieldLng(*DataEmailOrg, QStringLiteral("Owner ID")),
                       fieldLng(*DataEmailOrg, QStringLiteral("OwnerType")));
    DataEmailOrg->Refresh();
    showList(lvwEmailOrg, *DataEmailOrg, &FillEmailList);
}

// --- Home contacts --------------------------------------------------------------------------

void frmMain::AddHomeEmail()
{
    const QString text = askAtCard(QStringLiteral("Введите E-mail"), QStringLiteral("Добавление E-Mail"));
    if (text.isEmpty())
        return;
    if (!text.contains(u'@')) {
        Lomdex::MsgBox(QStringLiteral("Введенная строка не является адресом электронной почты!\r\n"
                                     "Введите адрес в формате: <имя пользователя@имя сервера>"),
                       Boxes::vbInformation, QStringLiteral("Ошибка ввода"));
        return;
    }
    if ((ShowMode == 0 && LvwUser->ListItems().Count() == 0) || !hasRow(*DataPersonal))
        return;
    addResource(*DataResources, *DataResourcesOwners, text, rsEmail,
                fieldLng(*DataPersonal, QStringLiteral("Personal ID")), oPersonal_ID);
    DataHomeEmail->Refresh();
    if (!DataEmailOrg->RecordSource().isEmpty())
        DataEmailOrg->Refresh();
    showList(LvwEmail, *DataHomeEmail, &FillEmailList);
    LvwEmail->setFocus();
}

void frmMain::LvwEmail_ItemClick() { moveToSelected(*DataHomeEmail, LvwEmail); }

void frmMain::cmdDelete_Click()
{
    if (LvwEmail->ListItems().Count() == 0 || !moveToSelected(*DataHomeEmail, LvwEmail))
        return;
    DeleteResourceLink(*DataResources, *DataResourcesOwners, fieldLng(*DataHomeEmail, QStringLiteral("Resource ID")),
                       fieldLng(*DataHomeEmail, QStringLiteral("Owner ID")),
                       fieldLng(*DataHomeEmail, QStringLiteral("OwnerType")));
    DataHomeEmail->Refresh();
    showList(LvwEmail, *DataHomeEmail, &FillEmailList);
}

void frmMain::FillHomeAddresses()
{
    const qint32 person = FrameProp->Tag().toInt();
    m_fillingAddresses = true;
    lvwHome->ListItems().Clear();
    for (Forms::TextBox *box : {txtAddrHome, txtCity, txtRegion, txtCountry, txtPostIndex})
        box->setText(QString());
    bind(*DataHomeAddresses, AddressOwnersSql(person, oPersonal_ID));
    if (hasRow(*DataHomeAddresses)) {
        Dao::Recordset &rs = DataHomeAddresses->recordset();
        rs.MoveLast();
        const qint64 n = rs.RecordCount();
        for (qint64 i = 1; i <= n; ++i) {
            sAddress.setAddress_ID(fieldLng(*DataHomeAddresses, QStringLiteral("Address ID")));
            const QString street = txtAddrHome->Text().trimmed();
            lvwHome->ListItems().Add(1, {}, street.isEmpty() ? QStringLiteral("<Адрес %1 >").arg(n - i + 1) : street,
                                     QStringLiteral("Home"), QStringLiteral("Home"));
            if (i < n)
                rs.MovePrevious();
        }
        lvwHome->setSelectedItem(lvwHome->ListItems().Item(1));
    }
    Lvwscroll::instance().SetMaxColWidth(lvwHome);
    m_fillingAddresses = false;
    DataHomeAddresses_Reposition();
}

void frmMain::lvwHome_ItemClick(Forms::ListItem *item)
{
    if (!item || !hasRow(*DataHomeAddresses))
        return;
    DataHomeAddresses->recordset().setAbsolutePosition(item->Index() - 1);
    sAddress.setAddress_ID(fieldLng(*DataHomeAddresses, QStringLiteral("Address ID")));
    if (!m_fillingAddresses) {
        const QString street = txtAddrHome->Text();
        item->setText(street.isEmpty() ? QStringLiteral("<Адрес %1 >").arg(item->Index())
                                       : TextUpToSecondSeparator(street, QStringLiteral(",")));
        Lvwscroll::instance().SetMaxColWidth(lvwHome);
    }
}

void frmMain::DataHomeAddresses_Reposition()
{
    if (m_fillingAddresses)
        return;
    const qint32 address = hasRow(*DataHomeAddresses) ? fieldLng(*DataHomeAddresses, QStringLiteral("Address ID")) : 0;
    AbList phones;
    BindPersonPhones(*DataHomePhones, FrameProp->Tag().toInt(), address, phones);
    AbWindow::show(phones, lvwHomePhones);
}

void frmMain::chooseHomeAddress(bool change)
{
    if (change ? lvwHome->ListItems().Count() == 0 || !hasRow(*DataHomeAddresses) : !hasRow(*DataPersonal))
        return;
    qint32 address = change ? fieldLng(*DataHomeAddresses, QStringLiteral("Address ID")) : 0;
    cAddressbook book;
    book.setAppPath(LibraryAppPath());
    if (!book.SelectAddress(&address, 1) || address == 0)
        return;
    Dao::Recordset &rs = DataHomeAddresses->recordset();
    settle(rs);
    if (change)
        rs.Edit();
    else
        rs.AddNew();
    rs.setValue(QStringLiteral("Address ID"), address);
    rs.setValue(QStringLiteral("Owner ID"), FrameProp->Tag().toInt());
    rs.setValue(QStringLiteral("OwnerType"), int(oPersonal_ID));
    rs.Update();
    DataPostAddresses->Refresh();
    FillHomeAddresses();
}

void frmMain::cmdDeleteHomeAddress_Click()
{
    if (!hasRow(*DataHomeAddresses))
        return;
    DataHomeAddresses->recordset().Delete();
    FillHomeAddresses();
}

void frmMain::cmdDeleteHomePhone_Click()
{
    if (lvwHomePhones->ListItems().Count() == 0 || !moveToSelected(*DataHomePhones, lvwHomePhones))
        return;
    DeleteResourceLink(*DataResources, *DataResourcesOwners, fieldLng(*DataHomePhones, QStringLiteral("Resource ID")),
                       fieldLng(*DataHomePhones, QStringLiteral("Owner ID")),
                       fieldLng(*DataHomePhones, QStringLiteral("OwnerType")));
    DataHomeAddresses_Reposition();
}

void frmMain::cmdDeleteOrgPhone_Click()
{
    if (lvwOrgPhones->ListItems().Count() == 0 || !moveToSelected(*DataOrgPhones, lvwOrgPhones))
        return;
    DeleteResourceLink(*DataResources, *DataResourcesOwners, fieldLng(*DataOrgPhones, QStringLiteral("Resource ID")),
                       fieldLng(*DataOrgPhones, QStringLiteral("Owner ID")),
                       fieldLng(*DataOrgPhones, QStringLiteral("OwnerType")));
    refillOfficeLists();
}

void frmMain::visitWebPage(Forms::ListView *list)
{
    Forms::ListItem *item = list->ListItems().Count() > 0 ? list->SelectedItem() : nullptr;
    if (!item || item->Text().trimmed().isEmpty() || item->Text() == kNoAddress)
        return;
    SendWebPageToShell(item->Text());
}

// The mail composer on a new html letter to the selected address, without a subject.
void frmMain::writeLetter(Forms::ListView *list)
{
    Forms::ListItem *item = list->ListItems().Count() > 0 ? list->SelectedItem() : nullptr;
    if (!item)
        return;
    LomdexWindows::writeLetter(item->Text(), rProject, InsArcPrj, 1, 0);
}

void frmMain::storeLabelEdit(Forms::ListView *list, Dao::DataControl *rows, int &cancel, QString &text)
{
    if (text.trimmed().isEmpty()) {
        cancel = 1;
        return;
    }
    Forms::ListItem *item = list->SelectedItem();
    qint32 id = 0;
    if (rows) {
        if (!moveToSelected(*rows, list))
            return;
        id = fieldLng(*rows, QStringLiteral("Resource ID"));
    } else if (item) {
        id = item->Tag().toInt();
    }
    if (id == 0 || !FindResourceRecord(id, *DataResources))
        return;
    Dao::Recordset &rs = DataResources->recordset();
    rs.Edit();
    rs.setValue(QStringLiteral("ResourceString"), text);
    rs.Update();
}

void frmMain::cmdAddHomePhone_Click()
{
    const qint32 person = FrameProp->Tag().toInt();
    if (person < 1)
        return;
    const QString text = askAtCard(QStringLiteral("Введите номер телефона"));
    if (text.trimmed().isEmpty())
        return;
    qint32 owner = person, ownerType = oPersonal_ID;
    const qint32 address = hasRow(*DataHomeAddresses) ? fieldLng(*DataHomeAddresses, QStringLiteral("Address ID")) : 0;
    if (lvwHome->ListItems().Count() > 0) {
        cSelectOption &kind = picker();
        kind.StartUpPosition = 0;
        kind.Title = QStringLiteral("Выбор типа телефона");
        kind.Prompt = QStringLiteral("Какой это телефон?");
        kind.Imagelist = ImlSelect;
        kind.AddOption(QStringLiteral("Стационарный"), QStringLiteral("Room"));
        kind.AddOption(QStringLiteral("Переносной или Личный"), QStringLiteral("Person"));
        float left = 0, top = 0;
        placePicker(left, top);
        kind.Show(1, this, left, top);
        if (kind.Cancel)
            return;
        if (kind.Value == 1) {
            owner = address;
            ownerType = oAddress_ID;
        }
    }
    addResource(*DataResources, *DataResourcesOwners, text, rsPhone, owner, ownerType);
    AbList phones;
    BindPersonPhones(*DataHomePhones, person, address, phones);
    AbWindow::show(phones, lvwHomePhones);
}

void frmMain::cmdAddHomeWeb_Click()
{
    const qint32 person = FrameProp->Tag().toInt();
    if (person < 1)
        return;
    const QString text = askAtCard(QStringLiteral("Введите адрес страницы"));
    if (text.trimmed().isEmpty())
        return;
    addResource(*DataResources, *DataResourcesOwners, text, rsWebPage, person, oPersonal_ID);
    bind(*DataHomeWeb, PersonWebPagesSql(person));
    showList(lvwHomeWeb, *DataHomeWeb, &FillWebPageList);
}

void frmMain::DeleteWebPage(Dao::DataControl &data, Forms::ListView *list)
{
    if (list->ListItems().Count() == 0 || !moveToSelected(data, list))
        return;
    const qint32 ownerType = fieldLng(data, QStringLiteral("OwnerType"));
    if (ownerType == oOrganization_ID || ownerType == oRoom_ID) {
        Lomdex::MsgBox(QStringLiteral("Эта страница является собственностью организации, подразделения или комнаты"),
                       Boxes::vbExclamation);
        return;
    }
    DeleteResourceLink(*DataResources, *DataResourcesOwners, fieldLng(data, QStringLiteral("Resource ID")),
                       fieldLng(data, QStringLiteral("Owner ID")), ownerType);
    data.Refresh();
    showList(list, data, &FillWebPageList);
}

// --- vCard ----------------------------------------------------------------------------------

void frmMain::cmdAddFromVCF_Click()
{
    setMousePointer(11);
    VcardOperation op;
    op.DataAddresses = DataPostAddresses;
    op.DataAddressesOwners = DataAddressesOwners;
    op.DataEmployee = DataEmployee;
    op.DataJobTitle = DataJobTitles;
    op.DataOrg = DataOrgFull;
    op.DataPersonal = DataPersonalFull;
    op.DataPhoto = DataPhoto;
    op.DataProjects = DataProjects;
    op.DataRes = DataResources;
    op.DataResOwners = DataResourcesOwners;
    op.DataRooms = DataRooms;
    op.picPhoto = &picPhoto;
    // Rows stored before a failure stay; the failure has its own box.
    if (op.ImportForWindow(txtPrj->Text(), IsInsArcPrj()))
        lblPhoto->setVisible(false);
    for (Dao::DataControl *c : {DataPersonalFull, DataPersonal, DataPhoto})
        if (!c->RecordSource().isEmpty())
            c->Refresh();
    dlg.ReFill();
    setMousePointer(0);
}

void frmMain::cmdExportToVCF_Click()
{
    if (!hasRow(*DataPersonal))
        return;
    setMousePointer(11);
    VcardExport card;
    card.FormattedName = Combo1->Text();
    card.FamilyName = txtFamily->Text();
    card.GivenName = txtName->Text();
    card.AdditionalName = txtMiddleName->Text();
    card.HasHomeAddress = lvwHome->ListItems().Count() > 0;
    if (card.HasHomeAddress) {
        card.Street = txtAddrHome->Text();
        card.City = txtCity->Text();
        card.Region = txtRegion->Text();
        card.PostIndex = txtPostIndex->Text();
        card.Country = txtCountry->Text();
    }
    auto texts = [](Forms::ListView *l) {
        QStringList out;
        for (int i = 1; i <= l->ListItems().Count(); ++i)
            out << l->ListItems().Item(i)->Text();
        return out;
    };
    card.Emails = texts(LvwEmail);
    card.OfficeEmails = texts(lvwEmailOrg);
    card.HomePhones = texts(lvwHomePhones);
    card.OfficePhones = texts(lvwOrgPhones);
    card.HasPosition = LvwOrg->ListItems().Count() > 0;
    if (card.HasPosition) {
        card.Organization = txtOrg->Text();
        card.SubDivision = txtSubDivision->Text();
        card.Title = txtTitle->Text();
    }
    auto selected = [](Forms::ListView *l) {
        Forms::ListItem *item = l->ListItems().Count() > 0 ? l->SelectedItem() : nullptr;
        return item ? item->Text() : QString();
    };
    card.HomeWeb = selected(lvwHomeWeb);
    card.OfficeWeb = selected(LvwOrgWeb);
    if (hasRow(*DataPhoto))
        card.Photo = picPhoto;
    if (!card.ExportToVCF() && !card.errorText().isEmpty())
        Lomdex::MsgBox(card.errorText(), Boxes::vbExclamation);
    setMousePointer(0);
}

// --- Projects of the person -----------------------------------------------------------------

void frmMain::LvwProjects_ItemClick(Forms::ListItem *item)
{
    if (!item || !AbWindow::anyRow(*DataProjects))
        return;
    Dao::Recordset &rs = DataProjects->recordset();
    rs.MoveLast();
    if (item->Index() > rs.RecordCount())
        return;
    rs.setAbsolutePosition(item->Index() - 1);
    InsArcPrj = rs.field(QStringLiteral("InsArcPrj")).Value().toBool();
    Forms::Button *b = Toolbar1->Buttons().Item(QStringLiteral("InsArcPrj"));
    b->setImage(InsArcPrj ? QStringLiteral("ArcProjects") : QStringLiteral("Projects"));
    b->setToolTipText(InsArcPrj ? QStringLiteral("Восстановить из Архива") : QStringLiteral("Отправить в Архив"));
}

void frmMain::Toolbar1_ButtonClick(const QString &key)
{
    LibraryAppPath() = AppPath;
    // The command works on the links the list shows, with the user's selection.
    AbList list;
    AbWindow::take(LvwProjects, list);
    PersonProjectsCommand(key, InsArcPrj, *DataPersonalFull, *DataProjects, list);
    AbWindow::show(list, LvwProjects);
    if (LvwProjects->ListItems().Count() > 0)
        LvwProjects_ItemClick(LvwProjects->SelectedItem());
    LvwProjects->setFocus();
}

void frmMain::mnuPopAddPrj_Click()
{
    const bool archive = IsInsArcPrj();
    const QVariantMap answer = Boxes::Dialog(QStringLiteral("OpenFolderDlg"),
                                             {{QStringLiteral("AppPath"), AppPath},
                                              {QStringLiteral("Root"), RootPath(archive)},
                                              {QStringLiteral("ShowPanelFiltr"), false},
                                              {QStringLiteral("Title"), QStringLiteral("Выбор Составного проекта")},
                                              {QStringLiteral("Path"), AbCurrentProjectRelPath()}});
    if (answer.value(QStringLiteral("Cancel"), true).toBool()) {
        ShowFilterButtons();
        return;
    }
    const QString path = answer.value(QStringLiteral("Path")).toString();
    if (path == txtPrj->Text())
        return;
    if (ShowMode != 0) {
        ShowPersonCard();
        return;
    }
    QList<qint32> persons;
    for (int i = 1; i <= LvwUser->ListItems().Count(); ++i)
        if (LvwUser->ListItems().Item(i)->Selected())
            persons << LvwUser->ListItems().Item(i)->Tag().toInt();
    Dao::Database db = Dao::DBEngine::OpenDatabase(GetDatabasePath());
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Projects"), Dao::dbOpenDynaset, Dao::dbAppendOnly);
    for (qint32 person : persons) {
        // The link names the root the folder was picked in.
        Lomdex::addProjectLink(rs, person, oPersonal_ID, path, archive);
    }
    rs.Close();
    db.Close();
    if (!DataProjects->RecordSource().isEmpty())
        DataProjects->Refresh();
    dlg.ReFill();
}

void frmMain::mnuPopArc_Click()
{
    const bool shown = IsInsArcPrj();
    for (int i = 1; i <= LvwUser->ListItems().Count(); ++i) {
        Forms::ListItem *item = LvwUser->ListItems().Item(i);
        if (!item->Selected())
            continue;
        dlg.LvwUser_ItemClick(item);
        if (!hasRow(*DataPersonalFull))
            continue;
        bind(*DataProjects, ProjectsOfPersonSql(fieldLng(*DataPersonalFull, QStringLiteral("Personal ID"))));
        if (!hasRow(*DataProjects))
            continue;
        // Only the links of the root on view change sides.
        const qint32 person = fieldLng(*DataPersonalFull, QStringLiteral("Personal ID"));
        QStringList paths;
        Dao::Recordset &rs = DataProjects->recordset();
        for (rs.MoveFirst(); !rs.eof(); rs.MoveNext())
            if (rs.field(QStringLiteral("InsArcPrj")).Value().toBool() == shown)
                paths << NullConv::NullConvStr(rs.field(QStringLiteral("Project")).Value());
        for (const QString &path : paths) {
            if (!FindObjectProjectRow(*DataProjects, path, shown, person, oPersonal_ID))
                continue;
            bool state = shown;
            MoveProjectRowArchive(*DataProjects, path, state);
        }
    }
    for (Dao::DataControl *c : {DataPersonalFull, DataPersonal, DataProjects})
        if (!c->RecordSource().isEmpty())
            c->Refresh();
    dlg.ReFill();
    dlg.FillLvwProjects();
}

void frmMain::mnuPopNoSort_Click()
{
    if (!hasRow(*DataPersonal))
        return;
    Dao::Database db = Dao::DBEngine::OpenDatabase(GetDatabasePath());
    db.Execute(QStringLiteral("DELETE FROM Projects WHERE [Owner ID]=%1 AND OwnerType=%2")
                   .arg(fieldLng(*DataPersonal, QStringLiteral("Personal ID")))
                   .arg(int(oPersonal_ID)));
    db.Close();
    if (!DataProjects->RecordSource().isEmpty())
        DataProjects->Refresh();
    DataPersonal->Refresh();
    dlg.ReFill();
}
