// The organisation list of frmSelectOrg: its three levels, walking down and up, the letter and
// web-page actions, the icon sizes, adding a person as an employee; and the fills of job
// titles, resources, employees and rooms that the lists share.

#include "Lomdex/windows/frmSelectOrg.h"
#include "Lomdex/LomdexBoxes.h"

#include "Lomdex/NullConv.h"
#include "Lomdex/cAddressbook.h"
#include "Lomdex/windows/AbLetter.h"
#include "Lomdex/windows/AbWindow.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"
#include "Platform/Jet/DataControl.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"

using namespace Lomdex;

namespace {

QString n(qint32 v) { return QString::number(v); }

// The icon name is more than a picture: addItem stores it on the row, and LvwJobs_DblClick reads
// it back to decide what the row is. The text goes to the second column, which finishFill sorts
// by. It holds Cyrillic as UTF-8 bytes, so it has to be read with fromUtf8, while the ASCII icon
// name may go through QLatin1String.
struct ResourceKind {
    const char *icon, *typeText;
};
// By ResourceType 0, 1, 2.
constexpr ResourceKind kResources[] = {{"Phone", " Телефон"}, {"IE", " Интернет"}, {"Email", " Почта"}};

// The one place where rows of both lists are built. The icon key serves as the row's kind:
// double-clicking branches on it, and goUp uses it with the tag to find the row just left.
// Renaming an icon therefore means changing those comparisons too.
Forms::ListItem *addItem(Forms::ListView *list, const QString &text, const QString &icon, const QVariant &tag,
                         const QString &typeText)
{
    Forms::ListItem *item = list->ListItems().Add(0, {}, text, icon, icon);
    // A row without an id keeps an invalid tag instead of 0. goUp tests for that, because an
    // invalid QVariant also converts to 0 and could pass for a real id.
    if (tag.isValid())
        item->setTag(tag);
    item->setSubItems(1, typeText);
    return item;
}

// The ".." row has no tag and an empty kind text. Child organisations have no kind text either, so
// the pass by kind in finishFill keeps the two together.
void addUp(Forms::ListView *list) { addItem(list, QStringLiteral(".."), QStringLiteral("DirUp"), {}, QString()); }

void clearList(Forms::ListView *list)
{
    list->ListItems().Clear();
    // Sorting stays off while rows are added and is switched on again by finishFill, so every fill
    // that starts here has to end there.
    list->setSorted(false);
}

// Having rows is not enough to read a field: the cursor may still stand before the first row or
// past the last one, where there is no current record.
bool onRow(Dao::DataControl &c)
{
    return AbWindow::anyRow(c) && !c.recordset().eof() && !c.recordset().bof();
}

using AbWindow::findRow;

// Calls row() for every row of the control in recordset order.
void forEachRow(Dao::DataControl &c, const std::function<void(Dao::Recordset &)> &row)
{
    if (!AbWindow::anyRow(c))
        return;
    Dao::Recordset &rs = c.recordset();
    // The cursor may have been left anywhere by an earlier search, so the walk starts by
    // rewinding. It ends past the last row, so a caller that needs a current record afterwards has
    // to find one again.
    rs.MoveFirst();
    while (!rs.eof()) {
        row(rs);
        rs.MoveNext();
    }
}

QString str(Dao::Recordset &rs, const char *field) { return NullConv::NullConvStr(rs.value(QLatin1String(field))); }
qint32 lng(Dao::Recordset &rs, const char *field) { return NullConv::NullConvLng(rs.value(QLatin1String(field))); }

} // namespace

// --- SQL ---------------------------------------------------------------------------------------

// The rows directly below an id; for 0 also those whose field is Null.
QString frmSelectOrg::ChildOrganizationsSql(qint32 parentId)
{
    return ChildRowsSql(QStringLiteral("Organizations"), QStringLiteral("Parent ID"), parentId, true);
}

QString frmSelectOrg::JobTitlesOfOrganizationSql(qint32 organisationId)
{
    return ChildRowsSql(QStringLiteral("JobTitles"), QStringLiteral("Organization ID"), organisationId, true);
}

// Ids are unique only within their own table: organisation 7 and job title 7 can both exist. The
// link table therefore stores the owner's type beside the id, and both have to match, or one owner
// would show the other's phones and addresses.
QString frmSelectOrg::ResourcesOfOwnerSql(qint32 ownerId, qint32 ownerType)
{
    return QStringLiteral("SELECT ") + TableFieldList(QStringLiteral("Resources"), GetDatabasePath())
        + QStringLiteral(", [ResourcesOwners].[Owner ID], [ResourcesOwners].[OwnerType] FROM [ResourcesOwners] INNER JOIN "
                         "[Resources] ON [ResourcesOwners].[Resource ID] = [Resources].[Resource ID] WHERE "
                         "[ResourcesOwners].[Owner ID]=")
        + n(ownerId) + QStringLiteral(" AND [ResourcesOwners].[OwnerType]=") + n(ownerType) + u';';
}

namespace {
// Joins each employee to the personal data through the Where clause, so an employee whose Personal
// ID has no match there is not returned. The field name is pasted into the SQL unchecked; both
// callers pass a literal.
QString employeesSql(const char *field, qint32 id)
{
    const QString db = GetDatabasePath();
    return QStringLiteral("Select ") + TableFieldList(QStringLiteral("Employees"), db) + u','
        + TableFieldList(QStringLiteral("PersonalData"), db) + QStringLiteral(" from [Employees], [PersonalData] Where [Employees].[")
        + QLatin1String(field) + QStringLiteral("]=") + n(id)
        + QStringLiteral(" and [PersonalData].[Personal ID]=[Employees].[Personal ID] ;");
}
} // namespace

QString frmSelectOrg::EmployeesOfJobTitleSql(qint32 jobId) { return employeesSql("Job ID", jobId); }
QString frmSelectOrg::EmployeesOfRoomSql(qint32 roomId) { return employeesSql("Room ID", roomId); }

// --- Fills -------------------------------------------------------------------------------------

void frmSelectOrg::finishFill(Forms::ListView *list)
{
    // Two stable passes: by name, then by kind text, so each kind stands in name order.
    list->setSortKey(0);
    list->setSorted(true);
    list->setSortKey(1);
    // List items count from 1, and an empty list has no first item to scroll to.
    if (list->ListItems().Count() > 0) {
        list->ListItems().Item(1)->EnsureVisible();
        Lvwscroll::instance().SetMaxColWidth(list);
    }
}

void frmSelectOrg::setButtonVisible(const char *key, bool on)
{
    Toolbar1->Buttons().Item(QLatin1String(key))->setVisible(on);
}

// Uses Parent_ID, the organisation or subdivision being viewed, and not Organization_ID, so a
// subdivision lists its own job titles.
void frmSelectOrg::FillJobTitles()
{
    bind(*DataJobTitles, JobTitlesOfOrganizationSql(Parent_ID));
    forEachRow(*DataJobTitles, [this](Dao::Recordset &rs) {
        addItem(LvwJobs, str(rs, "JobTitle"), QStringLiteral("JobTitle"), lng(rs, "Job ID"), QStringLiteral(" Должность"));
    });
}

// List 0 is the jobs list and list 1 the rooms list; other values do nothing. For the jobs list
// the owner follows from ListLevel, so the level and the matching id have to be set before this is
// called. The rooms list always uses the room in rParent_ID.
void frmSelectOrg::FillResourceItems(int list)
{
    if (list != 0 && list != 1)
        return;
    Dao::DataControl &data = list == 0 ? *DataResourcesJ : *DataResourcesR;
    Forms::ListView *view = list == 0 ? LvwJobs : LvwRooms;
    // Starting from the present record source means that a level with no branch below simply loads
    // the same rows again.
    QString source = data.RecordSource();
    if (list == 1)
        source = ResourcesOfOwnerSql(rParent_ID, oRoom_ID);
    else if (ListLevel == 0)
        source = ResourcesOfOwnerSql(Parent_ID, oOrganization_ID);
    else if (ListLevel == 2)
        source = ResourcesOfOwnerSql(Job_ID, oJob_ID);
    else if (ListLevel == 4)
        source = ResourcesOfOwnerSql(Employee_ID, oEmployees_ID);
    bind(data, source);
    forEachRow(data, [view](Dao::Recordset &rs) {
        const qint32 type = lng(rs, "ResourceType");
        // Guards the table index. Type 1 gives the icon "IE" and its text; type 5 gives a null
        // pointer, so the row still appears but with no icon or kind text, and double-clicking it
        // matches no branch.
        const ResourceKind *kind = type >= 0 && type <= 2 ? &kResources[type] : nullptr;
        addItem(view, str(rs, "ResourceString").trimmed(), QLatin1String(kind ? kind->icon : ""), lng(rs, "Resource ID"),
                QString::fromUtf8(kind ? kind->typeText : ""));
    });
}

// Answers by searching, which has a side effect: DataJobTitles stays bound to the given
// organisation, whichever one is on view.
bool frmSelectOrg::IsJobTitleOfOrganization(qint32 jobId, qint32 organisationId)
{
    bind(*DataJobTitles, JobTitlesOfOrganizationSql(organisationId));
    return findRow(*DataJobTitles, QStringLiteral("[Job ID]=") + n(jobId));
}

// Expects the control to be bound already, and leaves its cursor past the last row. That is why
// ShowEmployeeLevel searches DataEmpJ again before reading from it.
void frmSelectOrg::FillEmployeeItems(Dao::DataControl &data, Forms::ListView *list)
{
    forEachRow(data, [list](Dao::Recordset &rs) {
        addItem(list, PersonShownName(rs).trimmed(), QStringLiteral("Person"), lng(rs, "Employee ID"),
                QStringLiteral(" Сотрудники"));
    });
}

// The argument only decides whether anything is listed: 0 leaves the list empty. The query itself
// goes by Organization_ID, which double-clicking changes on an "Org" row only, so walking into a
// subdivision keeps the rooms of the organisation above it.
void frmSelectOrg::FillRoomsList(qint32 organisationLevel)
{
    clearList(LvwRooms);
    if (organisationLevel == 0)
        return;
    bind(*DataRooms, RoomsOfOrganizationSql(Organization_ID, rParent_ID));
    forEachRow(*DataRooms, [this](Dao::Recordset &rs) {
        const bool container = rs.value(QStringLiteral("IsContainer")).toBool();
        addItem(LvwRooms, str(rs, "RoomName"), container ? QStringLiteral("Rooms") : QStringLiteral("Room"),
                lng(rs, "Room ID"), container ? QStringLiteral(" Контейнер") : QStringLiteral("_Комната"));
    });
    if (rParent_ID != 0)
        addUp(LvwRooms);
    FillResourceItems(1);
    // At the top of the room tree no room is open, so there is nobody to list; employees appear
    // only inside a room or container.
    if (rParent_ID != 0) {
        bind(*DataEmpR, EmployeesOfRoomSql(rParent_ID));
        FillEmployeeItems(*DataEmpR, LvwRooms);
    }
    finishFill(LvwRooms);
}

// --- Levels ------------------------------------------------------------------------------------

void frmSelectOrg::ShowOrganizationAddress()
{
    bind(*DataOrgAddresses, AddressOwnersSql(Parent_ID, oOrganization_ID));
    StatusBar1->setSimpleText(txtOrg->text());
    if (!AbWindow::anyRow(*DataOrgAddresses)) {
        AddressView.ClearTxtFields();
        return;
    }
    // An owner may have several addresses linked; the first row of the query is the one shown.
    DataOrgAddresses->recordset().MoveFirst();
    AddressView.setAddress_ID(fieldLng(*DataOrgAddresses, QStringLiteral("Address ID")));
}

// Rebuilds everything that depends on Parent_ID: buttons, projects, children, job titles,
// resources, address and rooms. Parent_ID 0 is the root, where only organisations are listed, with
// no ".." row. Callers set Parent_ID and ListLevel first, since the fills called here take their
// owner from them.
void frmSelectOrg::FillOrganizationLevel()
{
    clearList(LvwJobs);
    if (ListLevel != 0 && ListLevel != 2)
        return;
    bind(*DataOrg, ChildOrganizationsSql(Parent_ID));
    const bool inside = Parent_ID != 0;
    // A new organisation can be started only at the root, the other entries only inside one, where
    // there is an owner to attach them to.
    setButtonVisible("NewOrg", !inside);
    for (const char *key : {"NewSubDiv", "NewJobTitle", "NewPhone", "NewWeb", "NewEmail"})
        setButtonVisible(key, inside);
    FillProjectsList();
    // As wide as all its buttons, shown or not, so that no level's buttons are cut off.
    QList<double> widths;
    for (int i = 1; i <= Toolbar1->Buttons().Count(); ++i)
        if (QWidget *b = Toolbar1->Buttons().Item(i)->widget())
            widths << Forms::Twips::fromPixelsX(b->sizeHint().width());
    Toolbar1->setWidth(FitToolbarWidth(widths));
    // The same table supplies both kinds of row. The icon tells them apart, and double-clicking
    // relies on it: only an "Org" row sets Organization_ID.
    forEachRow(*DataOrg, [this, inside](Dao::Recordset &rs) {
        addItem(LvwJobs, str(rs, "Organization").trimmed(), inside ? QStringLiteral("SubDiv") : QStringLiteral("Org"),
                lng(rs, "Organization ID"), QString());
    });
    if (inside) {
        addUp(LvwJobs);
        FillJobTitles();
        FillResourceItems(0);
    }
    ShowOrganizationAddress();
    // The rooms side goes back to an empty path whenever the organisation level is rebuilt, before
    // its list is filled again.
    txtRoom->clear();
    RoomPath.clear();
    if (Organization_ID == 0)
        rParent_ID = 0;
    FillRoomsList(Parent_ID);
    finishFill(LvwJobs);
    Lvwscroll::instance().FindListitem(LvwJobs, QStringLiteral("DirUp"), QStringLiteral(".."));
}

// Needs Job_ID and ListLevel 2 in place beforehand: the resource and project fills pick their
// owner by level and would otherwise load those of the organisation.
void frmSelectOrg::ShowJobTitleLevel()
{
    setButtonVisible("NewSubDiv", false);
    setButtonVisible("NewJobTitle", false);
    for (const char *key : {"NewPhone", "NewWeb", "NewEmail", "NewEmployee"})
        setButtonVisible(key, true);
    Toolbar1->update();
    clearList(LvwJobs);
    FillResourceItems(0);
    // DataEmpJ stays bound to this job title's employees after the fill. ShowEmployeeLevel,
    // LoadEmployeeName and goUp all look for their row in it.
    bind(*DataEmpJ, EmployeesOfJobTitleSql(Job_ID));
    FillEmployeeItems(*DataEmpJ, LvwJobs);
    FillProjectsList();
    addUp(LvwJobs);
    finishFill(LvwJobs);
}

// Needs ListLevel 4, Employee_ID and EmployeeName set by the caller, and DataEmpJ still bound to
// the employees of the job title, as ShowJobTitleLevel leaves it.
void frmSelectOrg::ShowEmployeeLevel()
{
    for (const char *key : {"NewOrg", "NewSubDiv", "NewJobTitle", "NewEmployee"})
        setButtonVisible(key, false);
    for (const char *key : {"NewPhone", "NewWeb", "NewEmail"})
        setButtonVisible(key, true);
    Toolbar1->update();
    cmdPersProp->setVisible(true);
    DataPhoto->setDatabaseName(GetDatabasePath());
    DataPhoto->setConnect(QStringLiteral("Access"));
    if (findRow(*DataEmpJ, QStringLiteral("[Employee ID]=") + n(Employee_ID))) {
        // Employees and PersonalData both have a Personal ID, so the joined query's column is
        // named with its table.
        DataPhoto->setRecordSource(
            dbPhoto::PhotoOfPersonSql(fieldLng(*DataEmpJ, QStringLiteral("PersonalData.Personal ID"))));
    } else {
        DataPhoto->setRecordSource(QString());
    }
    DataPhoto->Refresh();
    showPhoto();
    clearList(LvwJobs);
    addUp(LvwJobs);
    FillResourceItems(0);
    FillProjectsList();
    finishFill(LvwJobs);
    Lvwscroll::instance().FindListitem(LvwJobs, QStringLiteral("DirUp"), QStringLiteral(".."));
    txtEmployee->setText(EmployeeName);
}

// Reloads the current level without moving. Levels 0 and 2 show no person, so the photo is unbound
// first; level 4 loads its own. With any other level only the projects are refilled.
void frmSelectOrg::RefreshListLevel()
{
    if (ListLevel == 0 || ListLevel == 2) {
        bind(*DataPhoto, QString());
        showPhoto();
        if (ListLevel == 0)
            FillOrganizationLevel();
        else
            ShowJobTitleLevel();
    } else if (ListLevel == 4) {
        ShowEmployeeLevel();
    }
    FillProjectsList();
}

// Searches only the employees DataEmpJ holds at the moment. When the id is not among them the
// result is false and EmployeeName keeps its former value.
bool frmSelectOrg::LoadEmployeeName(qint32 employeeId)
{
    if (!findRow(*DataEmpJ, QStringLiteral("[Employee ID]=") + n(employeeId)))
        return false;
    EmployeeName = PersonShownName(DataEmpJ->recordset());
    return true;
}

void frmSelectOrg::AddEmployeeToJobTitle(qint32 personId)
{
    if (personId == 0)
        return;
    // A position needs its job title; without one the row would belong to nothing.
    if (Job_ID == 0)
        return;
    Dao::Recordset &rs = DataEmp->recordset();
    settle(rs);
    // AddNew only opens a blank record; nothing is stored until Update. The level is then rebuilt,
    // which queries the employees again and so brings in the new one.
    rs.AddNew();
    rs.setValue(QStringLiteral("Job ID"), Job_ID);
    rs.setValue(QStringLiteral("Personal ID"), personId);
    rs.Update();
    DataEmp->Refresh();
    ShowJobTitleLevel();
}

void frmSelectOrg::mnEmp_Click(int item)
{
    if (item != 1)
        return;
    setCursor(Qt::WaitCursor);
    const qint32 person = cAddressbook::ShowAddressBookWindow(QString(), false, 1, 1);
    unsetCursor();
    AddEmployeeToJobTitle(person);
}

// --- Walking the list --------------------------------------------------------------------------

void frmSelectOrg::clearEmployeeDisplay()
{
    bind(*DataPhoto, QString());
    showPhoto();
    txtEmployee->clear();
}

// Dispatches on the row's icon. Rows that lead to another level first clear the photo and the
// employee name; e-mail and web rows start an action and leave the level as it is; a phone row
// matches no branch.
void frmSelectOrg::LvwJobs_DblClick()
{
    if (LvwJobs->ListItems().Count() == 0)
        return;
    Forms::ListItem *item = LvwJobs->SelectedItem();
    if (!item)
        return;
    const QString kind = item->Icon();
    cmdPersProp->setVisible(false);
    const bool walks = kind == u"DirUp" || kind == u"Org" || kind == u"SubDiv" || kind == u"JobTitle" || kind == u"Person";
    if (walks) {
        clearEmployeeDisplay();
        if (kind != u"JobTitle")
            setButtonVisible("NewEmployee", false);
    }
    // The tag is read before any fill, since the fills clear the list this row belongs to. The
    // branches below likewise take the row's text first. For ".." the invalid tag gives 0, which
    // goUp does not use.
    const qint32 tag = item->Tag().toInt();
    if (kind == u"DirUp") {
        goUp();
    } else if (kind == u"Org" || kind == u"SubDiv") {
        if (kind == u"Org")
            Organization_ID = tag;
        if (ListLevel == 0) {
            // Tests the old Parent_ID, so it must come before the assignment below. From the root,
            // "Alpha" (id 5) goes to txtOrg and Parent_ID becomes 5. Then "Sales" (12) makes the
            // chain "Sales", and "North" below it makes "Sales, North".
            if (Parent_ID != 0) {
                const QString chain = txtSubDivision->text().trimmed();
                txtSubDivision->setText(chain.isEmpty() ? item->Text() : chain + QStringLiteral(", ") + item->Text());
            } else {
                txtOrg->setText(item->Text());
                txtSubDivision->clear();
            }
            Parent_ID = tag;
        }
        FillOrganizationLevel();
    } else if (kind == u"JobTitle") {
        txtJobTitle->setText(item->Text());
        // The id is kept in the tag of the text box because goUp still needs it after clearing the
        // visible text, to find this job title in the list again.
        txtJobTitle->setTag(QString::number(tag));
        Job_ID = tag;
        ListLevel = 2;
        ShowJobTitleLevel();
        Lvwscroll::instance().FindListitem(LvwJobs, QStringLiteral("DirUp"), QStringLiteral(".."));
    } else if (kind == u"Person") {
        ListLevel = 4;
        Employee_ID = tag;
        EmployeeName = item->Text();
        ShowEmployeeLevel();
    } else if (kind == u"Email") {
        newLetter(item->Text());
    } else if (kind == u"IE") {
        if (!item->Text().trimmed().isEmpty())
            SendWebPageToShell(item->Text());
    }
}

// Moves one level up, 4 to 2, 2 to 0, or from an organisation to its parent, refills the list,
// then looks for the row that was left. The fills overwrite both the bound rows and the ids, so
// what identifies that row is saved before they run.
void frmSelectOrg::goUp()
{
    qint32 left = 0;
    QString kindLeft;
    // Leaving an employee or a job title needs no organisation row: a job title without an
    // organisation (or whose organisation is gone) still leads back up.
    if (ListLevel == 4) {
        // The level changes before the fill, because the resources and projects are chosen by it.
        // Job and employee ids are read from DataEmpJ first, as ShowJobTitleLevel binds that
        // control anew; with no current row, Job_ID stays as it was.
        ListLevel = 2;
        Employee_ID = 0;
        const bool row = onRow(*DataEmpJ);
        Job_ID = row ? fieldLng(*DataEmpJ, QStringLiteral("Job ID")) : Job_ID;
        left = row ? fieldLng(*DataEmpJ, QStringLiteral("Employee ID")) : 0;
        ShowJobTitleLevel();
        const QVariant tag(left);
        Lvwscroll::instance().FindListitem(LvwJobs, QStringLiteral("Person"), EmployeeName, &tag);
        return;
    }
    if (ListLevel == 2) {
        txtJobTitle->clear();
        ListLevel = 0;
        left = txtJobTitle->Tag().toInt();
        Job_ID = 0;
        kindLeft = QStringLiteral("JobTitle");
    } else {
        // DataOrg holds the children of Parent_ID, not its own row, so the whole table is bound to
        // look up the parent. The former source is kept to be restored if the table turns out
        // empty.
        const QString level = DataOrg->RecordSource();
        bind(*DataOrg, QStringLiteral("Organizations"));
        if (!AbWindow::anyRow(*DataOrg)) {
            bind(*DataOrg, level);
            Lomdex::MsgBox(QStringLiteral("Список Организаций пуст!"), Boxes::vbExclamation);
            return;
        }
        if (Parent_ID == 0)
            Organization_ID = 0;
        // Example: in subdivision 12 of organisation 5, left becomes 12 and Parent_ID 5, and a
        // SubDiv row is sought. From organisation 5, whose parent is 0, the names are cleared and
        // an Org row is sought. If the id is not found, kindLeft stays empty and the same level is
        // refilled with no search.
        if (findRow(*DataOrg, QStringLiteral("[Organization ID]=") + n(Parent_ID))) {
            left = Parent_ID;
            Parent_ID = fieldLng(*DataOrg, QStringLiteral("Parent ID"));
            if (Parent_ID != 0) {
                const QString chain = txtSubDivision->text().trimmed();
                // Undoes the step made by LvwJobs_DblClick: "Sales, North" is cut at the last
                // comma to "Sales", and a chain with no comma becomes empty.
                const int comma = chain.lastIndexOf(u',');
                txtSubDivision->setText(comma < 0 ? QString() : chain.left(comma).trimmed());
                kindLeft = QStringLiteral("SubDiv");
            } else {
                txtOrg->clear();
                txtSubDivision->clear();
                rParent_ID = 0;
                kindLeft = QStringLiteral("Org");
            }
        }
    }
    FillOrganizationLevel();
    if (LvwJobs->ListItems().Count() == 0 || kindLeft.isEmpty())
        return;
    // The object just left, found by its tag and kind.
    for (int i = 1; i <= LvwJobs->ListItems().Count(); ++i) {
        Forms::ListItem *item = LvwJobs->ListItems().Item(i);
        // The id alone would not do: inside an organisation, subdivisions, job titles and
        // resources share the list, and their ids come from different tables.
        if (item->Icon() == kindLeft && item->Tag().isValid() && item->Tag().toInt() == left) {
            LvwJobs->setSelectedItem(item);
            item->EnsureVisible();
            break;
        }
    }
}

void frmSelectOrg::newLetter(const QString &address)
{
    // The composer, when the program has one, opens on the shell's current project.
    cQuenta &q = cQuenta::instance();
    q.setAppPath(LibraryAppPath());
    const QString folder = q.GetCurrentProjectFolder();
    const bool archived = q.IsInsArcPrjbyPath(folder);
    const QString project = q.GetPrjRelPath(folder);
    try {
        LomdexWindows::writeLetter(address, project, archived, -1, isModal() ? 1 : 0);
    } catch (const Vb::VbError &) {
    }
}

// Changing the image list is followed by a full reload of the level. The selection is saved as
// text, icon and tag, not as a pointer, because the reload clears the list and builds new rows.
void frmSelectOrg::setJobsIconSize(bool large)
{
    mnuPopJobViewList->setChecked(!large);
    mnuPopJobViewList2->setChecked(large);
    LvwJobs->setSmallIcons(large ? ImageList2 : ImageList1);
    if (LvwJobs->ListItems().Count() == 0) {
        RefreshListLevel();
        return;
    }
    Forms::ListItem *selected = LvwJobs->SelectedItem();
    const QString text = selected ? selected->Text() : QString();
    const QString icon = selected ? selected->Icon() : QString();
    const QVariant tag = selected ? selected->Tag() : QVariant();
    const bool hadSelection = selected != nullptr;
    RefreshListLevel();
    // A ".." row carries no tag, so a null pointer is passed and the search goes by icon and text
    // alone.
    if (hadSelection)
        Lvwscroll::instance().FindListitem(LvwJobs, icon, text, tag.isValid() ? &tag : nullptr);
}
