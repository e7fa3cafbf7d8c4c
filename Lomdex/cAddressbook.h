#pragma once
// cAddressbook: the public class through which the shell, the mail programs and the common
// library reach the address book. Members in interface order; keep that order.
//
// Members take the caller's data controls and rebind them to AddressBook.mdb. Database
// failures reach the caller as Vb::VbError, except where a member says it traps them.
// Members that open a window ask for it through the box layer by the window's name
// (Boxes::Dialog), so the windows can be wired in by whoever builds them:
//   "frmSelectUsers"  in: AppPath, rProject, InsArcPrj, ShowNames, ShowDelim;
//                     out: Cancel, txtEmail
//   "frmMain"         in: ShowMode, Personal_ID, rProject, InsArcPrj, AppPath, AllPersons, Tab,
//                     Modal, AddRecord; out: CancelSelect, Personal_ID
//   "frmAddress"      in: aParent_ID, Modality; out: dlgCancel, aParent_ID
//   "frmSelectOrg"    in: Employee_ID, Job_ID, rParent_ID, Parent_ID, Organization_ID, Modality;
//                     out: dlgCancel, Job_ID, rParent_ID, Parent_ID

#include "Lomdex/AbList.h"
#include "Lomdex/LomdexTypes.h"

#include "Platform/Jet/DataControl.h"

#include <QString>

class cAddressbook {
public:
    cAddressbook() = default;
    // The process-wide implicit instance.
    static cAddressbook &instance();

    QString rProject() const { return m_rProject; }
    void setRProject(const QString &v) { m_rProject = v; }
    bool InsArcPrj() const { return m_InsArcPrj; }
    void setInsArcPrj(bool v) { m_InsArcPrj = v; }
    int Flags() const { return m_Flags; }
    void setFlags(int v) { m_Flags = v; }
    // The recipient picker; the recipients text, or "" when cancelled. Failures give "".
    QString GetEMails(bool ShowNames = false, bool ShowDelim = true);
    // Creates the database at Path when missing and brings it to the current layout.
    void CorrectDB(const QString &Path);
    // The person card of one person (failures after it is shown are ignored).
    void ShowPersProp(qint32 Personal_ID);
    // The address-book objects of rProject in a panel's list.
    void Navigate(AbList &ListView1, Dao::DataControl &DataPersonal, Dao::DataControl *DataEmail = nullptr,
                  const QString &Icon = QStringLiteral("User"));
    // Links at or under fromPrj follow the folder to toPrj.
    void FolderMoved(Dao::DataControl &DataProjects, const QString &fromPrj, bool fromInsArcPrj, const QString &toPrj,
                     bool toInsArcPrj);
    // Does nothing (kept for older callers).
    void FolderDeleted(Dao::DataControl &DataProjects, Dao::DataControl &DataPersProjects,
                       Dao::DataControl &DataPersonalFull, int Shift = 0);
    // A new person from a sender text, with his e-mail address and a link to rProject, then
    // his card.
    void AddPersonbyStrMail(const QString &strMail, Dao::DataControl &DataPersonalFull, Dao::DataControl &DataProjects,
                            Dao::DataControl &DataEmail);
    void AddNewPerson();
    void ShowAddressBook();
    QString GetDatabasename();
    QString RenamePerson(qint32 Personal_ID, Dao::DataControl &DataPersonal);
    // Deletes a person with everything that hangs on him.
    void DeletePerson(qint32 Personal_ID, Dao::DataControl &DataPersonal, Dao::DataControl &DataEmail,
                      Dao::DataControl &DataProjects);
    void MovePerson(qint32 Personal_ID, const QString &rProjectTo, Dao::DataControl &DataProjects);
    void PrjArcPrj(qint32 Personal_ID, Dao::DataControl &DataPersonal, Dao::DataControl &DataProjects, bool &InsArcPrj);
    // With Shift non-zero, removes every link at or under rProject in the root InsArcPrj names.
    void FolderDeleted2(Dao::DataControl &DataProjects, Dao::DataControl &DataPersProjects,
                        Dao::DataControl &DataPersonalFull, Dao::DataControl &DataEmail, const QString &rProject,
                        int Shift = 0);
    // Copies the links at or under rProjectFrom to rProjectTo (errors shown and trapped).
    void FolderCopy(Dao::DataControl &DataProjectsSrc, Dao::DataControl &DataProjects, const QString &rProjectFrom,
                    const QString &rProjectTo, bool InsArcPrjFrom = false, bool InsArcPrjTo = false);
    void CompressDB();
    QString AppPath() const { return m_AppPath; }
    void setAppPath(const QString &v) { m_AppPath = v; }
    bool SelectAddress(qint32 *Address_ID = nullptr, int Modality = 1);
    bool SelectJobRoomOrg(qint32 *Job_ID = nullptr, qint32 *Organization_ID = nullptr, qint32 *Room_ID = nullptr,
                          int Modality = 1);
    QString RenameABObject(qint32 Object_ID, PhoneOwnerType ObjectType, Dao::DataControl &DataPersonal);
    void MoveABObject(qint32 Object_ID, PhoneOwnerType ObjectType, const QString &rProjectTo,
                      Dao::DataControl &DataProjects);
    void PrjArcPrj2(qint32 Object_ID, PhoneOwnerType ObjectType, Dao::DataControl &DataPersonal,
                    Dao::DataControl &DataProjects, bool &InsArcPrj);
    int Flags2() const { return m_Flags2; }
    void setFlags2(int v) { m_Flags2 = v; }
    QString AddNewOfficeObject(Dao::DataControl &DataOrg, OfficeObject ObjType = Org, qint32 *Parent_ID = nullptr,
                               QString *Icon = nullptr, qint32 *Organization_ID = nullptr,
                               Dao::DataControl *DataProjects = nullptr, const QString &rProject = {},
                               bool InsArcPrj = false);
    void PrjArcPrjSingleProject(qint32 Object_ID, PhoneOwnerType ObjectType, Dao::DataControl &DataProjects,
                                const QString &rProject, bool &InsArcPrj);
    void MoveABObject2(qint32 Object_ID, PhoneOwnerType ObjectType, const QString &rProjectFrom, bool InsArcPrjFrom,
                       const QString &rProjectTo, bool InsArcPrjTo, Dao::DataControl &DataProjects);
    bool DeleteObjfromPrj(Dao::DataControl &DataProjects, const QString &rProject, bool InsArcPrj, qint32 Object_ID,
                          PhoneOwnerType ObjectType);
    bool SelectEmpJobRoomOrg(qint32 *Employee_ID = nullptr, qint32 *Job_ID = nullptr, qint32 *Organization_ID = nullptr,
                             qint32 *Room_ID = nullptr, int Modality = 1);
    // The top organisation above an organisation or subdivision; a chain that breaks or
    // comes back to itself gives False.
    bool FindOrgBySubDiv(Dao::DataControl &DataOrg, qint32 SubDiv_ID, QString *Organization = nullptr);
    bool FindResOwnersByStr(Dao::DataControl &DataResOwners, const QString &ResourceString, ResourceType resType,
                            qint32 ResourceSubtype = 0);
    bool FindJobByEmployee(Dao::DataControl &DataEmployees, qint32 Employee_ID, qint32 &Job_ID);
    bool FindOrgByJob(Dao::DataControl &DataJobTitles, qint32 Job_ID, qint32 &Organization_ID);
    bool SelectPersonByID(Dao::DataControl &DataPersonal, qint32 Personal_ID, QString *FullName = nullptr);
    bool SelectJobTitleByID(Dao::DataControl &DataJobTitles, qint32 Job_ID, QString *JobTitle = nullptr);
    bool FindInfoByStrEmail(const QString &strEmail, Dao::DataControl &DataResOwners, Dao::DataControl &DataPersonal,
                            Dao::DataControl &DataOrg, Dao::DataControl &DataJobTitle, Dao::DataControl &DataEmployee,
                            QString *FullName = nullptr, QString *OrgName = nullptr, QString *JobTitle = nullptr,
                            QString *strFullInfo = nullptr, int *oType = nullptr);

    // Module routine shared with the organisation window.
    static QString CreateOrganizationRecord(Dao::DataControl &dataOrgs, int kind, qint32 &parentId, QString &iconKey,
                                            qint32 &newId, Dao::DataControl *dataProjects, const QString &project,
                                            bool InsArcPrj);
    // The address book window in its two modes (named window "frmMain").
    static qint32 ShowAddressBookWindow(const QString &project, bool InsArcPrj, int mode, int tab);
    static qint32 AddPersonDialog(const QString &project, bool InsArcPrj);

private:
    bool FindPersonRecord(qint32 Personal_ID, Dao::DataControl &DataPersonal);
    bool FindObjectRecord(qint32 Object_ID, PhoneOwnerType ObjectType, Dao::DataControl &data);
    bool lookUp(Dao::DataControl &data, const QString &table, const QString &criteria);

    QString m_rProject;
    bool m_InsArcPrj = false;
    int m_Flags = AddrFiltr::AllPersons;
    QString m_AppPath;
    int m_Flags2 = ShowPersons | ShowOrg | ShowSubDiv | ShowJobTitles | ShowEmployees;
};
