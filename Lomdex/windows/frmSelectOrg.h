#pragma once
// "Выбор Организации": the office side of the address book and the picker of a job title, an
// organisation and a room. The left list walks organisations, subdivisions, job titles and
// employees one level at a time with their phones, web pages and e-mail addresses; the right
// list shows the rooms of the organisation entered; the tabs below show the employee card,
// the organisation's postal address and the projects of the object on view.
//
// The caller sets the ids to start from, shows the window, and once it is hidden reads
// dlgCancel and, unless it is true, Job_ID, rParent_ID and Parent_ID. OK and Cancel only hide
// the window; unloading it (also by its close box) clears the ids and sets dlgCancel.
//
// frmSelectOrg.cpp: the window, its fields, loading, positioning, layout, the employee card,
// the address tab; frmSelectOrgList.cpp: the organisation list, its levels and the fills of
// job titles, resources, employees and rooms; frmSelectOrgProjects.cpp: the projects tab;
// frmSelectOrgCommands.cpp: the commands of Toolbar1; frmSelectOrgRooms.cpp: the rooms list's
// walk, menu and Toolbar2.

#include "Lomdex/LomdexDb.h"
#include "Lomdex/dbPhoto.h"
#include "Lomdex/windows/StandardAddress.h"
#include "Platform/Forms/Form.h"

#include <QImage>
#include <QList>
#include <QVariantMap>

#include <functional>
#include <memory>

class Mirvane;
namespace Dao {
class DataControl;
}
namespace Forms {
class Button;
class CommandButton;
class ImageList;
class Label;
class ListItem;
class ListView;
class Menu;
class PictureBox;
class PopupMenu;
class SSTab;
class StatusBar;
class TextBox;
class Toolbar;
}

class frmSelectOrg : public Forms::Form {
    Q_OBJECT
public:
    explicit frmSelectOrg(QWidget *owner = nullptr);
    ~frmSelectOrg() override;

    // --- The selection (set before showing, read after hiding) ---------------------------
    // True after Cancel, Esc, the close box and every unload; false after OK.
    bool dlgCancel = false;
    // The organisation or subdivision on view at level 0 (0: the list of organisations).
    qint32 Parent_ID = 0;
    // The top organisation entered last: the owner of the rooms list.
    qint32 Organization_ID = 0;
    // The job title entered (levels 2 and 4), the employee entered (level 4).
    qint32 Job_ID = 0;
    qint32 Employee_ID = 0;
    // The room or container the rooms list shows (0: the top of the premises).
    qint32 rParent_ID = 0;

    // --- Window state ------------------------------------------------------------------------
    // 0 organisation level, 2 job-title level, 4 employee level.
    qint32 ListLevel = 0;
    QString EmployeeName;
    // The rooms from the top container down to rParent_ID.
    QList<Lomdex::RoomPathEntry> RoomPath;
    StandardAddress AddressView;
    dbPhoto PhotoView;
    QImage picPhoto;  // the full picture of DataPhoto's current row

    // --- The window ----------------------------------------------------------------------
    // The load: themed drawing, pictures, data controls, the address view.
    void loadWindow();
    // What each activation does: positions the window on Parent_ID, Job_ID and Employee_ID.
    void activateWindow();
    void layout();
    void placeTabButtons();
    // Shows the photo of DataPhoto's current row, or hides the box.
    void showPhoto();
    // The person card of a person (the address book window in its card mode).
    void ShowPersProp(qint32 personId);
    // "Изменить адрес": links the organisation on view to an address of the directory.
    void cmdEditAddress_Click();
    // "Отвязать адрес от организации": removes the organisation's address link.
    void cmdDeleteAddress_Click();

    // --- The organisation list ---------------------------------------------------------------
    void FillOrganizationLevel();
    void ShowJobTitleLevel();
    void ShowEmployeeLevel();
    void RefreshListLevel();
    bool LoadEmployeeName(qint32 employeeId);
    void ShowOrganizationAddress();
    static QString ChildOrganizationsSql(qint32 parentId);
    static QString JobTitlesOfOrganizationSql(qint32 organisationId);
    void AddEmployeeToJobTitle(qint32 personId);
    // Double-click or Enter on the selected item of LvwJobs.
    void LvwJobs_DblClick();
    // "Список" (16x16 small icons) or "Список 2" (32x32).
    void setJobsIconSize(bool large);
    // An item of the "NewEmployee" drop-down.
    void mnEmp_Click(int item);

    // --- Fills shared with the commands and the rooms list ---------------------------------
    void SetToolbar1Images();
    static QString ResourcesOfOwnerSql(qint32 ownerId, qint32 ownerType);
    // 0: the resources of the list's owner into LvwJobs; 1: those of rParent_ID into LvwRooms.
    void FillResourceItems(int list);
    void FillJobTitles();
    bool IsJobTitleOfOrganization(qint32 jobId, qint32 organisationId);
    static QString EmployeesOfJobTitleSql(qint32 jobId);
    static QString EmployeesOfRoomSql(qint32 roomId);
    void FillEmployeeItems(Dao::DataControl &data, Forms::ListView *list);
    // The rooms of Organization_ID under rParent_ID; empty when organisationLevel is 0.
    void FillRoomsList(qint32 organisationLevel);

    // --- The projects tab ------------------------------------------------------------------
    void FillProjectsList();
    void lvwPrj_ItemClick(Forms::ListItem *item);
    void tbPrj_ButtonClick(const QString &key);
    // The owner of the projects tab by ListLevel, and its owner type.
    qint32 projectOwner(qint32 *ownerType) const;

    // --- (commands) Toolbar1 on the organisation list --------------------------------------
    void Toolbar1_ButtonClick(const QString &key);
    // "NewOrg" (Org) or "NewSubDiv" (SubDiv).
    void NewOrganization(int kind);
    void NewJobTitle();
    void NewEmployee();
    // "NewPhone", "NewWeb", "NewEmail" for the current owner.
    void NewResource(const QString &key);
    // A new Resources row and its link to the owner; the new Resource ID.
    qint32 AddResource(const QString &text, qint32 type, qint32 owner, qint32 ownerType);
    void RenameSelectedItem();
    // Asks first; a delete that cascades goes only after "Да".
    void DeleteSelectedItem();
    // The owner of new and deleted resource links: the employee, else the job title, else
    // the organisation on view.
    qint32 currentOwner(qint32 *ownerType) const;
    static qint32 ResourceTypeOfKind(const QString &kind);
    QString RenameSelectedObject(Dao::DataControl &data, const QString &keyField, const QString &nameField);
    // 0: the selected item of LvwJobs, 1: of LvwRooms.
    QString RenameSelectedResource(int list);
    QString RenameSelectedPerson(Dao::DataControl &employees, Forms::ListView *list);
    // Deletes an organisation of DataOrg's rows with its links, job titles, employees and
    // subdivisions; nothing when its row is not there.
    bool DeleteOrganization(qint32 organisationId);
    bool DeleteJobTitle(qint32 jobId);
    bool DeleteCurrentJobTitle();
    // The position of that Employee ID among the employees of Job_ID, and nothing else.
    bool DeleteEmployee(qint32 employeeId);
    bool DeleteCurrentEmployee();
    // The rows of a control (after a move to its last row).
    static qint64 rowCount(Dao::DataControl &data);
    // Binds a control to source for walk, then gives its record source back, re-read.
    static void withSource(Dao::DataControl &data, const QString &source, const std::function<void()> &walk);
    // Whether the user answers "Да" to a delete.
    void connectCommands();

    // --- (rooms) LvwRooms and Toolbar2 ------------------------------------------------------
    void Toolbar2_ButtonClick(const QString &key);
    // Double-click or Enter on the selected item of LvwRooms.
    void LvwRooms_DblClick();
    // "Список" (16x16 small icons) or "Список 2" (32x32).
    void setRoomsIconSize(bool large);
    // Deletes a room or container of DataRooms' rows with everything below it; nothing when
    // its row is not there.
    bool DeleteRoom(qint32 roomId);
    bool DeleteChildRooms(qint32 roomId);
    bool DetachRoomEmployees(qint32 roomId);
    void FindParentOrgRooms(qint32 organisationId);
    void connectRooms();

    // --- Controls ----------------------------------------------------------------------------
    Forms::PictureBox *Picture1 = nullptr, *Picture2 = nullptr;
    // Toolbar1: NewOrg, NewSubDiv, NewJobTitle, NewEmployee (drop-down), NewPhone, NewWeb,
    // NewEmail, Property, Rename, Delete. Toolbar2: NewRoomS, NewRoom, NewPhone, Property,
    // Rename, Delete.
    Forms::Toolbar *Toolbar1 = nullptr, *Toolbar2 = nullptr;
    Forms::ListView *LvwJobs = nullptr, *LvwRooms = nullptr;
    Forms::SSTab *SSTab1 = nullptr;
    Forms::TextBox *txtOrg = nullptr, *txtSubDivision = nullptr, *txtJobTitle = nullptr, *txtEmployee = nullptr,
                   *txtRoom = nullptr;
    Forms::Label *lblFullName = nullptr;
    Forms::PictureBox *ScaledPicture = nullptr;
    Forms::CommandButton *cmdPersProp = nullptr;
    Forms::TextBox *txtAddrHome = nullptr, *txtCity = nullptr, *txtRegion = nullptr, *txtCountry = nullptr,
                   *txtPostIndex = nullptr;
    Forms::CommandButton *cmdEditAddress = nullptr, *cmdDeleteAddress = nullptr;
    Forms::ListView *lvwPrj = nullptr;
    Forms::Toolbar *tbPrj = nullptr;
    Forms::CommandButton *cmdOK = nullptr, *cmdCancel = nullptr;
    Forms::StatusBar *StatusBar1 = nullptr;
    Forms::ImageList *ImageList1 = nullptr, *ImageList2 = nullptr, *ImlPrj = nullptr;
    // The context menus of the two lists ("Вид": "Список", "Список 2").
    Forms::Menu *mnuPopJob = nullptr, *mnuPopJobView = nullptr, *mnuPopJobViewList = nullptr,
                *mnuPopJobViewList2 = nullptr;
    Forms::Menu *mnuPopRoom = nullptr, *mnuPopRoomView = nullptr, *mnuPopRoomViewList = nullptr,
                *mnuPopRoomViewList2 = nullptr;
    // The drop-down of "NewEmployee": "Выбрать работника" (key "BrowsePerson").
    Forms::PopupMenu *mnEmp = nullptr;

    Dao::DataControl *DataOrg, *DataRooms, *DataPostAddresses, *DataOrgAddresses, *DataResources,
        *DataResourcesOwners, *DataPrj, *DataPhoto, *DataEmp, *DataPersonal, *DataJobTitles, *DataEmpJ, *DataEmpR,
        *DataResourcesJ, *DataResourcesR;

    // Shows the window for the arguments of cAddressbook::SelectJobRoomOrg and
    // SelectEmpJobRoomOrg (Employee_ID, Job_ID, rParent_ID, Parent_ID, Organization_ID,
    // Modality, AppPath) and answers dlgCancel, Job_ID, rParent_ID and Parent_ID.
    static QVariantMap ask(const QVariantMap &arguments);
    static void registerDialog();

private:
    void buildControls();
    void buildToolbars();
    void buildTabs();
    void guarded(const QString &where, const std::function<void()> &command);
    // Sorts a filled list by name, then by kind text, and shows its first item.
    void finishFill(Forms::ListView *list);
    void goUp();
    void clearEmployeeDisplay();
    void newLetter(const QString &address);
    void setButtonVisible(const char *key, bool on);
    std::unique_ptr<Mirvane> m_mirvane;
    // (commands), (rooms): the rows a cascading delete is inside, so a damaged tree whose
    // parents loop ends the walk.
    QList<qint32> m_orgWalk, m_roomWalk;
    bool m_loaded = false;
};
