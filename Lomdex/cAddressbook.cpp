/*
 * Serves the address book kept in a Jet database: dialogs, renames, project links and look-ups by
 * ID or e-mail. An object is identified by a number plus an owner type, and rows in Projects and
 * ResourcesOwners tie that pair to project folders and e-mail addresses. Callers lend the data
 * controls; a method binds them, and the row a search stops on is what the next step reads or
 * edits. The library's application path is shared state, so methods copy m_AppPath into it before
 * they ask for the database path or open a dialog.
 */
#include "Lomdex/cAddressbook.h"
#include "Lomdex/LomdexBoxes.h"
#include "Lomdex/LomdexDb.h"
#include "Lomdex/NullConv.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Files/Fso.h"
#include "Platform/Jet/JetSql.h"

#include <QSet>

using namespace Lomdex;
using Dao::DataControl;
using NullConv::NullConvLng;
using NullConv::NullConvStr;

namespace {
// Numbers go into SQL and search criteria through this as plain digits. Free text such as a
// project path needs JetSql::quote instead.
QString n(qint64 v) { return QString::number(v); }

// Describes how one owner type is stored: its table, key column, name column and the title of the
// rename box. The strings are UTF-8, so they are read with QString::fromUtf8. A null table marks a
// type that cannot be opened or renamed through this description.
struct Kind {
    const char *table;
    const char *key;
    const char *name;
    const char *title;
};

// The result points at function statics and stays valid for the whole run. An unknown type gives
// nullptr, which callers must test before they look at the fields.
const Kind *kindOf(int type)
{
    static const Kind person{"PersonalData", "Personal ID", "FullName", "Переименование персоны в Адресной книге"};
    static const Kind org{"Organizations", "Organization ID", "Organization", "Переименование организации"};
    static const Kind job{"JobTitles", "Job ID", "JobTitle", "Переименование должности"};
    // An employee has a key but no table or name here. FindObjectRecord can therefore still search
    // for one in a control that is already open, while RenameABObject refuses the type.
    static const Kind emp{nullptr, "Employee ID", nullptr, nullptr};
    static const Kind addr{"PostAddresses", "Address ID", "Address", "Переименование части адреса"};
    static const Kind room{"Rooms", "Room ID", "RoomName", "Переименование комнаты"};
    switch (type) {
    case oPersonal_ID: return &person;
    case oOrganization_ID: return &org;
    case oJob_ID: return &job;
    case oEmployees_ID: return &emp;
    case oAddress_ID: return &addr;
    case oRoom_ID: return &room;
    default: return nullptr;
    }
}
} // namespace

cAddressbook &cAddressbook::instance()
{
    static cAddressbook a;
    return a;
}

// Returns an empty string when the dialog is cancelled, when nothing was chosen and when a VbError
// is raised, so the caller cannot tell these apart.
QString cAddressbook::GetEMails(bool ShowNames, bool ShowDelim)
{
    try {
        LibraryAppPath() = m_AppPath;
        const QVariantMap answer = Boxes::Dialog(QStringLiteral("frmSelectUsers"),
                                                 {{QStringLiteral("AppPath"), m_AppPath},
                                                  {QStringLiteral("rProject"), m_rProject},
                                                  {QStringLiteral("InsArcPrj"), m_InsArcPrj},
                                                  {QStringLiteral("ShowNames"), ShowNames},
                                                  {QStringLiteral("ShowDelim"), ShowDelim}});
        // An answer without the Cancel key counts as cancelled, so a dialog that returns nothing
        // yields no addresses.
        if (answer.value(QStringLiteral("Cancel"), true).toBool())
            return {};
        return Vb::Trim(answer.value(QStringLiteral("txtEmail")).toString());
    } catch (const Vb::VbError &) {
        return {};
    }
}

void cAddressbook::CorrectDB(const QString &Path)
{
    LibraryAppPath() = m_AppPath;
    UpgradeDatabase(Path);
}

// Opens the main form on one person. With no project set, AllPersons is true. A VbError from the
// dialog is swallowed, so the caller gets no sign that the window failed to appear.
void cAddressbook::ShowPersProp(qint32 Personal_ID)
{
    LibraryAppPath() = m_AppPath;
    try {
        Boxes::Dialog(QStringLiteral("frmMain"), {{QStringLiteral("ShowMode"), 1},
                                                  {QStringLiteral("Personal_ID"), Personal_ID},
                                                  {QStringLiteral("rProject"), m_rProject},
                                                  {QStringLiteral("InsArcPrj"), m_InsArcPrj},
                                                  {QStringLiteral("AppPath"), LibraryAppPath()},
                                                  {QStringLiteral("AllPersons"), m_rProject.isEmpty()},
                                                  {QStringLiteral("Tab"), 1}});
    } catch (const Vb::VbError &) {
    }
}

// Fills the list in a fixed order: persons, organizations, job titles, employees, as m_Flags2
// asks. DataPersonal is rebound for each group, so afterwards it reflects the last group loaded
// and not necessarily the persons.
void cAddressbook::Navigate(AbList &ListView1, DataControl &DataPersonal, DataControl *DataEmail, const QString &Icon)
{
    // The record sources below open the database once for the layout of its tables.
    const Dao::SchemaWatch watch;
    if (m_Flags2 & ShowPersons) {
        LibraryAppPath() = m_AppPath;
        DataPersonal.setDatabaseName(GetDatabasename());
        // Without a project filter the whole book is listed; otherwise the project path and
        // archive flag together choose the persons.
        DataPersonal.setRecordSource(m_Flags == AddrFiltr::NoPrj ? UnsortedPersonsSql() : PersonsOfProjectSql(m_rProject, m_InsArcPrj));
        DataPersonal.Refresh();
        FillPersonList(ListView1, DataPersonal, DataEmail, 2, Icon, false, nullptr, 1395, 1860);
    }
    if (m_Flags2 & (ShowOrg | ShowSubDiv))
        FillOfficeObjectList(oOrganization_ID, DataPersonal, ListView1, m_rProject, m_InsArcPrj, DataEmail, m_Flags2);
    // Job titles and employees are listed under a project filter only. With NoPrj and flags for
    // persons and job titles, the list gets persons alone.
    if (m_Flags == AddrFiltr::NoPrj)
        return;
    if (m_Flags2 & ShowJobTitles)
        FillOfficeObjectList(oJob_ID, DataPersonal, ListView1, m_rProject, m_InsArcPrj, DataEmail, m_Flags2);
    if (m_Flags2 & ShowEmployees)
        FillOfficeObjectList(oEmployees_ID, DataPersonal, ListView1, m_rProject, m_InsArcPrj, DataEmail, m_Flags2);
}

// Rewrites the project links after a folder has moved: the path is rebuilt from the old one and
// the archive flag is set to that of the target. With no database file, or no link under the old
// path, nothing is written.
void cAddressbook::FolderMoved(DataControl &DataProjects, const QString &fromPrj, bool fromInsArcPrj,
                               const QString &toPrj, bool toInsArcPrj)
{
    LibraryAppPath() = m_AppPath;
    const QString db = GetDatabasename();
    if (!Fso::FileExists(db))
        return;
    DataProjects.setDatabaseName(db);
    DataProjects.setRecordSource(ProjectRowsUnderPathSql(fromPrj, fromInsArcPrj, 4));
    DataProjects.Refresh();
    if (!hasRow(DataProjects))
        return;
    Dao::Recordset &rs = DataProjects.recordset();
    // A DAO dynaset counts only the rows visited so far, so RecordCount is complete only after
    // MoveLast.
    rs.MoveLast();
    const qint64 count = rs.RecordCount();
    // The number of rows is fixed before the first edit and the walk runs from last to first. With
    // 3 rows, MovePrevious follows the first and second pass but not the third, so the cursor
    // never leaves the set.
    for (qint64 i = 1; i <= count; ++i) {
        // In this file settle comes before Edit, AddNew and Delete on a recordset; keep that order
        // when adding another write.
        Lomdex::settle(rs);
        rs.Edit();
        const QString path = NullConvStr(rs.value(QStringLiteral("Project")));
        rs.setValue(QStringLiteral("Project"), NullConv::strConvNull(ReplaceLeadingFolder(path, fromPrj, toPrj)));
        rs.setValue(QStringLiteral("InsArcPrj"), toInsArcPrj);
        rs.Update();
        if (i < count)
            rs.MovePrevious();
    }
    unbind(DataProjects);
}

void cAddressbook::FolderDeleted(DataControl &, DataControl &, DataControl &, int) {}

// Creates a person from a mail sender such as "Name <address>", then the e-mail resource, the link
// between them and the link to the current project, and finally shows the new person. The order is
// forced by the IDs: a link can be written only once both of its ends have numbers. A blank sender
// changes no data.
void cAddressbook::AddPersonbyStrMail(const QString &strMail, DataControl &DataPersonalFull, DataControl &DataProjects,
                                      DataControl &DataEmail)
{
    LibraryAppPath() = m_AppPath;
    // DataEmail is pointed at two tables in turn below, so the record source the caller gave it is
    // noted first.
    const QString remembered = DataEmail.RecordSource();
    if (Vb::Trim(strMail).isEmpty())
        return;
    const QString db = GetDatabasename();
    for (DataControl *c : {&DataPersonalFull, &DataProjects, &DataEmail})
        c->setDatabaseName(db);
    DataPersonalFull.setRecordSource(QStringLiteral("PersonalData"));
    DataProjects.setRecordSource(QStringLiteral("Projects"));
    DataEmail.setRecordSource(QStringLiteral("Resources"));
    DataPersonalFull.Refresh();
    DataProjects.Refresh();
    DataEmail.Refresh();
    QString name = NullConv::GetName(strMail);
    const QString address = NullConv::GetEmail(strMail);
    // A sender without a display name is filed under the address itself, so the person still has
    // something to show in lists.
    if (name.isEmpty())
        name = address;
    Dao::Recordset &pr = DataPersonalFull.recordset();
    Lomdex::settle(pr);
    pr.AddNew();
    pr.setValue(QStringLiteral("FullName"), NullConv::strConvNull(name));
    // Jet assigns the AutoNumber at AddNew, and after Update the new row is no longer the current
    // one. The ID has to be read between the two.
    const qint32 person = NullConvLng(pr.value(QStringLiteral("Personal ID")));
    pr.Update();
    DataPersonalFull.Refresh();
    if (!address.isEmpty()) {
        Dao::Recordset &res = DataEmail.recordset();
        Lomdex::settle(res);
        res.AddNew();
        res.setValue(QStringLiteral("ResourceString"), address);
        res.setValue(QStringLiteral("ResourceType"), rsEmail);
        // As with the person, the new ID must be taken before Update, since the link row below
        // needs it.
        const qint32 resource = NullConvLng(res.value(QStringLiteral("Resource ID")));
        res.Update();
        DataEmail.Refresh();
        // The same control now turns to the link table. The resource has been saved by this point,
        // so the link refers to an existing row.
        DataEmail.setRecordSource(QStringLiteral("ResourcesOwners"));
        DataEmail.Refresh();
        Dao::Recordset &links = DataEmail.recordset();
        Lomdex::settle(links);
        links.AddNew();
        // For person 12 and resource 40 the row holds owner 12, the person type and resource 40.
        // The type is needed because other kinds of object number their rows independently.
        links.setValue(QStringLiteral("Owner ID"), person);
        links.setValue(QStringLiteral("OwnerType"), oPersonal_ID);
        links.setValue(QStringLiteral("Resource ID"), resource);
        links.Update();
        DataEmail.Refresh();
        DataEmail.setRecordSource(remembered);
        DataEmail.Refresh();
    }
    // With no current project the person is still created, but belongs to no project.
    if (!m_rProject.isEmpty()) {
        Lomdex::addProjectLink(DataProjects.recordset(), person, oPersonal_ID, m_rProject, m_InsArcPrj);
        DataProjects.Refresh();
    }
    // The controls are released before the dialog opens, so they hold no tables while the user
    // works in it.
    for (DataControl *c : {&DataPersonalFull, &DataProjects, &DataEmail})
        unbind(*c);
    ShowPersProp(person);
}

void cAddressbook::AddNewPerson()
{
    LibraryAppPath() = m_AppPath;
    AddPersonDialog(m_rProject, m_InsArcPrj);
}

// Mode 0 opens the window with Modal false, and the person ID it may return is not used.
void cAddressbook::ShowAddressBook()
{
    LibraryAppPath() = m_AppPath;
    ShowAddressBookWindow(m_rProject, m_InsArcPrj, 0, 1);
}

// GetDatabasePath takes no argument, so the application path is put into the shared setting first.
// Methods that call GetDatabasePath directly do the same beforehand.
QString cAddressbook::GetDatabasename()
{
    LibraryAppPath() = m_AppPath;
    return GetDatabasePath();
}

QString cAddressbook::RenamePerson(qint32 Personal_ID, DataControl &DataPersonal)
{
    return RenameABObject(Personal_ID, oPersonal_ID, DataPersonal);
}

// Opens the table of persons, puts the cursor on the requested one and deletes from there. A
// missing person is reported by FindPersonRecord and nothing is deleted.
void cAddressbook::DeletePerson(qint32 Personal_ID, DataControl &DataPersonal, DataControl &DataEmail,
                                DataControl &DataProjects)
{
    LibraryAppPath() = m_AppPath;
    DataPersonal.setDatabaseName(GetDatabasePath());
    DataPersonal.setRecordSource(QStringLiteral("PersonalData"));
    DataPersonal.Refresh();
    // The search is more than a check: it leaves DataPersonal on the row that DeletePersonRecord
    // is to work on. DataEmail fills two of that function's parameters.
    if (FindPersonRecord(Personal_ID, DataPersonal))
        DeletePersonRecord(Personal_ID, DataPersonal, DataEmail, DataProjects, DataEmail);
}

// The person is taken out of the current project, m_rProject, which MoveABObject uses as the
// source.
void cAddressbook::MovePerson(qint32 Personal_ID, const QString &rProjectTo, DataControl &DataProjects)
{
    MoveABObject(Personal_ID, oPersonal_ID, rProjectTo, DataProjects);
}

void cAddressbook::PrjArcPrj(qint32 Personal_ID, DataControl &DataPersonal, DataControl &DataProjects, bool &InsArcPrj)
{
    PrjArcPrj2(Personal_ID, oPersonal_ID, DataPersonal, DataProjects, InsArcPrj);
}

// Removes the project links found for a deleted folder, on the archive side chosen by m_InsArcPrj.
// The persons themselves stay in the book. A Shift of 0 means no work at all.
void cAddressbook::FolderDeleted2(DataControl &DataProjects, DataControl &, DataControl &DataPersonalFull,
                                  DataControl &, const QString &rProject, int Shift)
{
    if (Shift == 0)
        return;
    LibraryAppPath() = m_AppPath;
    const QString db = GetDatabasename();
    if (!Fso::FileExists(db))
        return;
    DataPersonalFull.setConnect(QStringLiteral("Access"));
    DataPersonalFull.setDatabaseName(db);
    DataPersonalFull.setRecordSource(QStringLiteral("PersonalData"));
    DataPersonalFull.Refresh();
    DataProjects.setDatabaseName(db);
    DataProjects.setRecordSource(ProjectRowsUnderPathSql(rProject, m_InsArcPrj, 4));
    DataProjects.Refresh();
    if (!hasRow(DataProjects))
        return;
    DataProjects.recordset().MoveLast();
    // The query is run again after each deletion, which gives a valid current row instead of a
    // cursor on a deleted one. Three links take three deletions, and the loop ends when the
    // refreshed set is empty.
    while (hasRow(DataProjects)) {
        Lomdex::settle(DataProjects.recordset());
        DataProjects.recordset().Delete();
        DataProjects.Refresh();
    }
    unbind(DataProjects);
    unbind(DataPersonalFull);
}

// Gives the owners linked to the source folder matching links at the target and leaves the source
// links alone. A VbError ends the copy with a message and is not passed on, so the caller cannot
// learn of it from a return value.
void cAddressbook::FolderCopy(DataControl &DataProjectsSrc, DataControl &DataProjects, const QString &rProjectFrom,
                              const QString &rProjectTo, bool InsArcPrjFrom, bool InsArcPrjTo)
{
    try {
        LibraryAppPath() = m_AppPath;
        const QString db = GetDatabasename();
        if (!Fso::FileExists(db))
            return;
        Dao::Database base = Dao::DBEngine::OpenDatabase(db, false, false, QStringLiteral("Access"));
        // This recordset serves the duplicate check alone; the new rows are added through
        // DataProjects. DAO reports an AbsolutePosition of -1 when there is no current record, so
        // MoveLast is skipped for an empty target.
        Dao::Recordset existing = base.OpenRecordset(ProjectRowsUnderPathSql(rProjectTo, InsArcPrjTo, 4), Dao::dbOpenDynaset);
        // Read the links at the target once, before anything is copied.
        if (existing.AbsolutePosition() >= 0)
            existing.MoveLast();
        DataProjects.setDatabaseName(db);
        DataProjects.setRecordSource(QStringLiteral("Projects"));
        DataProjects.Refresh();
        DataProjectsSrc.setDatabaseName(db);
        DataProjectsSrc.setRecordSource(ProjectRowsUnderPathSql(rProjectFrom, InsArcPrjFrom, 4));
        DataProjectsSrc.Refresh();
        if (hasRow(DataProjectsSrc)) {
            Dao::Recordset &src = DataProjectsSrc.recordset();
            // The same backward walk as in FolderMoved: MoveLast makes the count complete, and
            // there is no move after the last pass.
            src.MoveLast();
            const qint64 count = src.RecordCount();
            for (qint64 i = 1; i <= count; ++i) {
                const QString path = ReplaceLeadingFolder(NullConvStr(src.value(QStringLiteral("Project"))),
                                                          rProjectFrom, rProjectTo);
                const qint32 owner = NullConvLng(src.value(QStringLiteral("Owner ID")));
                const qint32 type = NullConvLng(src.value(QStringLiteral("OwnerType")));
                // A link is a duplicate when owner, type, target path and archive flag all agree.
                // Copying a folder twice therefore adds nothing the second time for links the
                // first copy has made.
                if (!ProjectRowExists(owner, type, path, InsArcPrjTo, existing)) {
                    Dao::Recordset &dst = DataProjects.recordset();
                    Lomdex::settle(dst);
                    dst.AddNew();
                    // Owner and type are written as stored in the source row; the converted
                    // numbers above serve the comparison.
                    dst.setValue(QStringLiteral("Owner ID"), src.value(QStringLiteral("Owner ID")));
                    dst.setValue(QStringLiteral("OwnerType"), src.value(QStringLiteral("OwnerType")));
                    dst.setValue(QStringLiteral("Project"), NullConv::strConvNull(path));
                    dst.setValue(QStringLiteral("InsArcPrj"), InsArcPrjTo);
                    dst.Update();
                }
                if (i < count)
                    src.MovePrevious();
            }
            DataProjects.Refresh();
        }
        existing.Close();
        base.Close();
        unbind(DataProjects);
        unbind(DataProjectsSrc);
    } catch (const Vb::VbError &e) {
        NullConv::msgError(e, QStringLiteral("LOMDEX.DLL\\cAddressbook.FolderCopy"));
    }
}

void cAddressbook::CompressDB()
{
    LibraryAppPath() = m_AppPath;
    CompactAddressDatabase();
}

// Address_ID is both the starting point and the result. A null pointer is allowed: the dialog then
// starts from 0 and the caller learns only whether a choice was made.
bool cAddressbook::SelectAddress(qint32 *Address_ID, int Modality)
{
    LibraryAppPath() = m_AppPath;
    const QVariantMap a = Boxes::Dialog(QStringLiteral("frmAddress"),
                                        {{QStringLiteral("aParent_ID"), Address_ID ? *Address_ID : 0},
                                         {QStringLiteral("Modality"), Modality},
                                         {QStringLiteral("AppPath"), LibraryAppPath()}});
    // A cancelled dialog, or an answer without this key, leaves the caller's number as it was.
    if (a.value(QStringLiteral("dlgCancel"), true).toBool())
        return false;
    if (Address_ID)
        *Address_ID = a.value(QStringLiteral("aParent_ID")).toInt();
    return true;
}

namespace {
// Shared by both organization pickers. Null pointers are allowed: the dialog gets 0 for them and
// the matching part of the answer is dropped. LibraryAppPath must be set by the caller, because it
// is passed on from here.
bool selectOrg(qint32 *emp, qint32 *job, qint32 *org, qint32 *room, int modality)
{
    QVariantMap args{{QStringLiteral("Job_ID"), job ? *job : 0},
                     {QStringLiteral("rParent_ID"), room ? *room : 0},
                     {QStringLiteral("Parent_ID"), org ? *org : 0},
                     {QStringLiteral("Organization_ID"), org ? *org : 0},
                     {QStringLiteral("Modality"), modality},
                     {QStringLiteral("AppPath"), LibraryAppPath()}};
    // The key is left out altogether when no employee is involved, so the form can tell this case
    // from an employee number of 0.
    if (emp)
        args.insert(QStringLiteral("Employee_ID"), *emp);
    const QVariantMap a = Boxes::Dialog(QStringLiteral("frmSelectOrg"), args);
    if (a.value(QStringLiteral("dlgCancel"), true).toBool())
        return false;
    // The results are written after the cancel check, so a cancelled dialog changes none of them.
    // The organization goes out under two keys but comes back under Parent_ID.
    if (job)
        *job = a.value(QStringLiteral("Job_ID")).toInt();
    if (room)
        *room = a.value(QStringLiteral("rParent_ID")).toInt();
    if (org)
        *org = a.value(QStringLiteral("Parent_ID")).toInt();
    return true;
}
} // namespace

bool cAddressbook::SelectJobRoomOrg(qint32 *Job_ID, qint32 *Organization_ID, qint32 *Room_ID, int Modality)
{
    LibraryAppPath() = m_AppPath;
    return selectOrg(nullptr, Job_ID, Organization_ID, Room_ID, Modality);
}

// Returns the new name once it is stored, and an empty string if the table is empty, the object is
// not found or the user enters nothing. A type without a table raises an error before any control
// is touched.
QString cAddressbook::RenameABObject(qint32 Object_ID, PhoneOwnerType ObjectType, DataControl &DataPersonal)
{
    const Kind *k = kindOf(ObjectType);
    if (!k || !k->table)
        Vb::raise(Vb::errInvalidProcedureCall);
    LibraryAppPath() = m_AppPath;
    DataPersonal.setConnect(QStringLiteral("Access"));
    DataPersonal.setDatabaseName(GetDatabasePath());
    DataPersonal.setRecordSource(QString::fromUtf8(k->table));
    DataPersonal.Refresh();
    // An empty table is caught ahead of the search, so the user gets this message and not the one
    // about a missing number.
    if (!hasRow(DataPersonal)) {
        Lomdex::MsgBox(QStringLiteral("Таблица пуста"), Boxes::vbCritical);
        return {};
    }
    QString result;
    if (FindObjectRecord(Object_ID, ObjectType, DataPersonal)) {
        const QString field = QString::fromUtf8(k->name);
        const QString answer = Lomdex::InputBox(QStringLiteral("Введите новое имя"), QString::fromUtf8(k->title),
                                                fieldStr(DataPersonal, field));
        // An empty answer stands for Cancel as well, so a name cannot be cleared this way. The box
        // is preset with the current name; confirming it unchanged writes the same name again and
        // returns it.
        if (!answer.isEmpty()) {
            Dao::Recordset &rs = DataPersonal.recordset();
            Lomdex::settle(rs);
            rs.Edit();
            rs.setValue(field, NullConv::strConvNull(answer));
            rs.Update();
            result = answer;
        }
    }
    unbind(DataPersonal);
    return result;
}

// Moves one link from the current project to another path. The query does not select the archive
// flag, so the row keeps its value; MoveABObject2 is the variant that sets it.
void cAddressbook::MoveABObject(qint32 Object_ID, PhoneOwnerType ObjectType, const QString &rProjectTo,
                                DataControl &DataProjects)
{
    LibraryAppPath() = m_AppPath;
    DataProjects.setDatabaseName(GetDatabasePath());
    // The path is free text and goes through JetSql::quote, or a quotation mark in it would break
    // the statement. Owner number and type are both needed, since person 5 and organization 5 may
    // share a project.
    DataProjects.setRecordSource(QStringLiteral("Select Projects.Project,Projects.[Owner ID] ,Projects.[OwnerType] from Projects "
                                                "Where Projects.[Project]=")
                                 + JetSql::quote(m_rProject) + QStringLiteral(" and Projects.[Owner ID]=") + n(Object_ID)
                                 + QStringLiteral(" and Projects.[OwnerType]=") + n(ObjectType) + u';');
    DataProjects.Refresh();
    if (!hasRow(DataProjects)) {
        Lomdex::MsgBox(QStringLiteral("Объект №") + n(Object_ID) + QStringLiteral(" не найден в проекте\r\n") + m_rProject,
                       Boxes::vbCritical);
        return;
    }
    Dao::Recordset &rs = DataProjects.recordset();
    rs.MoveFirst();
    Lomdex::settle(rs);
    rs.Edit();
    rs.setValue(QStringLiteral("Project"), NullConv::strConvNull(rProjectTo));
    rs.Update();
    unbind(DataProjects);
}

// Loads the object and its project rows, then hands both to MovePersonProjectsArchive, which gets
// InsArcPrj by reference. If the object is not found, the user has been told by then and the flag
// stays as it was.
void cAddressbook::PrjArcPrj2(qint32 Object_ID, PhoneOwnerType ObjectType, DataControl &DataPersonal,
                              DataControl &DataProjects, bool &InsArcPrj)
{
    LibraryAppPath() = m_AppPath;
    const Kind *k = kindOf(ObjectType);
    DataPersonal.setDatabaseName(GetDatabasePath());
    // For a type without a table the record source is left as the caller set it, and the search
    // below runs on that.
    if (k && k->table)
        DataPersonal.setRecordSource(QString::fromUtf8(k->table));
    DataProjects.setDatabaseName(GetDatabasePath());
    DataProjects.setRecordSource(ProjectsOfOwnerSql(Object_ID, ObjectType));
    DataPersonal.Refresh();
    DataProjects.Refresh();
    // Both searches would look for a person by [Personal ID]; the separate call gives the message
    // its own wording for persons.
    const bool found = ObjectType == oPersonal_ID ? FindPersonRecord(Object_ID, DataPersonal)
                                                  : FindObjectRecord(Object_ID, ObjectType, DataPersonal);
    if (found)
        MovePersonProjectsArchive(DataPersonal, DataProjects, InsArcPrj);
    unbind(DataPersonal);
    unbind(DataProjects);
}

// Creates an organization or a subdivision, optionally linked to a project, and returns the name
// entered. The pointer arguments may be null: locals take their place for the call, and results
// nobody asked for are dropped.
QString cAddressbook::AddNewOfficeObject(DataControl &DataOrg, OfficeObject ObjType, qint32 *Parent_ID, QString *Icon,
                                         qint32 *Organization_ID, DataControl *DataProjects, const QString &rProject,
                                         bool InsArcPrj)
{
    LibraryAppPath() = m_AppPath;
    // The local control is used when the caller lends none, so the creation code can always write
    // the project link.
    DataControl own;
    DataControl &projects = DataProjects ? *DataProjects : own;
    bind(DataOrg, QStringLiteral("Organizations"));
    bind(projects, QStringLiteral("Projects"));
    qint32 parent = Parent_ID ? *Parent_ID : 0;
    QString icon = Icon ? *Icon : QString();
    qint32 id = Organization_ID ? *Organization_ID : 0;
    const QString result = CreateOrganizationRecord(DataOrg, ObjType, parent, icon, id, &projects, rProject, InsArcPrj);
    // The values are copied back whatever the outcome. For a new organization the parent therefore
    // becomes 0 and the icon "Org" even if the user cancels, while the ID keeps its old value.
    if (Parent_ID)
        *Parent_ID = parent;
    if (Icon)
        *Icon = icon;
    if (Organization_ID)
        *Organization_ID = id;
    for (DataControl *c : {&DataOrg, &projects}) {
        c->setDatabaseName(QString());
        c->setConnect(QStringLiteral("Access"));
        c->setRecordSource(QString());
        c->Refresh();
    }
    return result;
}

// Expects dataOrgs, and dataProjects if given, to be open already. The return value is the name as
// typed; an empty one means an unknown kind or a blank answer, with no record added.
QString cAddressbook::CreateOrganizationRecord(DataControl &dataOrgs, int kind, qint32 &parentId, QString &iconKey,
                                               qint32 &newId, DataControl *dataProjects, const QString &project,
                                               bool InsArcPrj)
{
    QString answer;
    // An organization is the top of a tree, so any parent passed in is overridden with 0. A
    // subdivision keeps the caller's parent.
    if (kind == Org) {
        iconKey = QStringLiteral("Org");
        parentId = 0;
        answer = Lomdex::InputBox(QStringLiteral("Введите имя организации"), QStringLiteral("Создание новой организации"),
                                  QStringLiteral("?"));
    } else if (kind == SubDiv) {
        iconKey = QStringLiteral("SubDiv");
        answer = Lomdex::InputBox(QStringLiteral("Введите имя подразделения"),
                                  QStringLiteral("Создание нового подразделения"), QStringLiteral("?"));
    } else {
        return {};
    }
    // A cancelled box and an answer of spaces both stop here, before AddNew, so no half-made
    // record is left behind.
    if (Vb::Trim(answer).isEmpty())
        return {};
    Dao::Recordset &rs = dataOrgs.recordset();
    Lomdex::settle(rs);
    rs.AddNew();
    // The preset "?" counts as an answer: the record is created, but its name field is not set.
    if (answer != u"?")
        rs.setValue(QStringLiteral("Organization"), NullConv::strConvNull(answer));
    rs.setValue(QStringLiteral("Parent ID"), NullConv::lngConvNull(parentId));
    // The number has to be read while the new row is still being edited, as after Update the
    // cursor is elsewhere.
    newId = NullConvLng(rs.value(QStringLiteral("Organization ID")));
    rs.Update();
    dataOrgs.Refresh();
    // A project is optional. With a null control or a blank path the organization exists without a
    // project link, and this is still a success.
    if (!dataProjects || Vb::Trim(project).isEmpty())
        return answer;
    Lomdex::addProjectLink(dataProjects->recordset(), newId, oOrganization_ID, project, InsArcPrj);
    dataProjects->Refresh();
    return answer;
}

// Works on the link to the one project given, whereas PrjArcPrj2 loads the project rows of the
// owner without naming a project.
void cAddressbook::PrjArcPrjSingleProject(qint32 Object_ID, PhoneOwnerType ObjectType, DataControl &DataProjects,
                                          const QString &rProject, bool &InsArcPrj)
{
    MoveObjectProjectRowArchive(DataProjects, rProject, InsArcPrj, Object_ID, ObjectType);
}

// Changes an existing link, or adds one when no source project is given. Both branches leave the
// recordset in the middle of an edit, and the shared lines at the end fill in the target and save.
// Moving object 7 from an empty source to "B" thus adds a row with owner 7, its type, project "B"
// and the target's archive flag.
void cAddressbook::MoveABObject2(qint32 Object_ID, PhoneOwnerType ObjectType, const QString &rProjectFrom,
                                 bool InsArcPrjFrom, const QString &rProjectTo, bool InsArcPrjTo,
                                 DataControl &DataProjects)
{
    LibraryAppPath() = m_AppPath;
    if (!Vb::Trim(rProjectFrom).isEmpty()) {
        // Besides answering, this search leaves DataProjects on the row to be edited, so nothing
        // may move the cursor before Edit.
        if (!FindObjectProjectRow(DataProjects, rProjectFrom, InsArcPrjFrom, Object_ID, ObjectType)) {
            Lomdex::MsgBox(QStringLiteral("Объект №") + n(Object_ID) + QStringLiteral(" не найден в проекте\r\n")
                               + rProjectFrom,
                           Boxes::vbCritical);
            return;
        }
        Lomdex::settle(DataProjects.recordset());
        DataProjects.recordset().Edit();
    } else {
        // No search has run in this branch, so the control has to be bound here before a row can
        // be added.
        bind(DataProjects, ProjectListOfOwnerSql(Object_ID, ObjectType));
        Dao::Recordset &rs = DataProjects.recordset();
        Lomdex::settle(rs);
        rs.AddNew();
        // Owner and type are set for a new row only; an existing link already carries them.
        rs.setValue(QStringLiteral("Owner ID"), Object_ID);
        rs.setValue(QStringLiteral("OwnerType"), ObjectType);
    }
    Dao::Recordset &rs = DataProjects.recordset();
    rs.setValue(QStringLiteral("Project"), NullConv::strConvNull(rProjectTo));
    rs.setValue(QStringLiteral("InsArcPrj"), InsArcPrjTo);
    rs.Update();
    DataProjects.Refresh();
    DataProjects.setRecordSource(QString());
    unbind(DataProjects);
}

bool cAddressbook::DeleteObjfromPrj(DataControl &DataProjects, const QString &rProject, bool InsArcPrj,
                                    qint32 Object_ID, PhoneOwnerType ObjectType)
{
    return DeleteObjectProjectRow(DataProjects, rProject, InsArcPrj, Object_ID, ObjectType);
}

// Unlike SelectJobRoomOrg, this one sends an employee number to the form in any case, 0 if the
// pointer is null.
bool cAddressbook::SelectEmpJobRoomOrg(qint32 *Employee_ID, qint32 *Job_ID, qint32 *Organization_ID, qint32 *Room_ID,
                                       int Modality)
{
    LibraryAppPath() = m_AppPath;
    qint32 emp = Employee_ID ? *Employee_ID : 0;
    return selectOrg(&emp, Job_ID, Organization_ID, Room_ID, Modality);
}

// Opens the table and puts the cursor on the first row that meets the criteria. Callers read their
// fields from that row, so the position is part of the result. No message is shown; false covers
// both an empty table and no match.
bool cAddressbook::lookUp(DataControl &data, const QString &table, const QString &criteria)
{
    bind(data, table);
    // Moving within an empty recordset is an error in DAO, so the empty case leaves before
    // MoveFirst.
    if (!hasRow(data))
        return false;
    Dao::Recordset &rs = data.recordset();
    rs.MoveFirst();
    rs.FindFirst(criteria);
    return !rs.NoMatch();
}

// Climbs the Parent ID chain from a subdivision to its top organization. If 12 has parent 5 and 5
// has parent 0, the name of 5 is returned and DataOrg rests on 5. An ID that is itself at the top
// gives its own name.
bool cAddressbook::FindOrgBySubDiv(DataControl &DataOrg, qint32 SubDiv_ID, QString *Organization)
{
    LibraryAppPath() = m_AppPath;
    if (!lookUp(DataOrg, QStringLiteral("Organizations"), QStringLiteral("[Organization ID]=") + n(SubDiv_ID)))
        return false;
    Dao::Recordset &rs = DataOrg.recordset();
    // Guards against a ring of parents. If 12 points to 5 and 5 back to 12, the second step meets
    // 12 again and ends with the message instead of looping for ever.
    QSet<qint32> seen{SubDiv_ID};
    for (;;) {
        const qint32 parent = fieldLng(DataOrg, QStringLiteral("Parent ID"));
        if (parent == 0) {
            if (Organization)
                *Organization = fieldStr(DataOrg, QStringLiteral("Organization"));
            return true;
        }
        rs.MoveFirst();
        rs.FindFirst(QStringLiteral("[Organization ID]=") + n(parent));
        // A parent that does not exist and one already visited end alike: a message, false, and
        // Organization left unset.
        if (rs.NoMatch() || seen.contains(parent)) {
            Lomdex::MsgBox(QStringLiteral("Не найдена организация или подразделение №") + n(parent), Boxes::vbExclamation);
            return false;
        }
        seen.insert(parent);
    }
}

// Leaves DataResOwners on the owner rows of one address. An address shared by several owners gives
// several rows, and the caller has to pick. The resource type keeps an equal string of another
// type from matching, and the unnamed last argument has no effect.
bool cAddressbook::FindResOwnersByStr(DataControl &DataResOwners, const QString &ResourceString, ResourceType resType,
                                      qint32)
{
    LibraryAppPath() = m_AppPath;
    bind(DataResOwners, QStringLiteral("SELECT ResourcesOwners.[Owner ID], ResourcesOwners.[OwnerType] FROM ResourcesOwners "
                                       "INNER JOIN Resources ON ResourcesOwners.[Resource ID] = Resources.[Resource ID] "
                                       "WHERE Resources.ResourceString=")
                            + JetSql::quote(ResourceString) + QStringLiteral(" AND Resources.ResourceType=") + n(resType)
                            + u';');
    return hasRow(DataResOwners);
}

// Job_ID is written on success only, and DataEmployees stays on the employee's row, from which
// FindInfoByStrEmail then reads the person.
bool cAddressbook::FindJobByEmployee(DataControl &DataEmployees, qint32 Employee_ID, qint32 &Job_ID)
{
    LibraryAppPath() = m_AppPath;
    if (!lookUp(DataEmployees, QStringLiteral("Employees"), QStringLiteral("[Employee ID]=") + n(Employee_ID)))
        return false;
    Job_ID = fieldLng(DataEmployees, QStringLiteral("Job ID"));
    return true;
}

// Leaves DataJobTitles on the job's row, so the title can be read afterwards without another
// search.
bool cAddressbook::FindOrgByJob(DataControl &DataJobTitles, qint32 Job_ID, qint32 &Organization_ID)
{
    LibraryAppPath() = m_AppPath;
    if (!lookUp(DataJobTitles, QStringLiteral("JobTitles"), QStringLiteral("[Job ID]=") + n(Job_ID)))
        return false;
    Organization_ID = fieldLng(DataJobTitles, QStringLiteral("Organization ID"));
    return true;
}

bool cAddressbook::SelectPersonByID(DataControl &DataPersonal, qint32 Personal_ID, QString *FullName)
{
    LibraryAppPath() = m_AppPath;
    if (!lookUp(DataPersonal, QStringLiteral("PersonalData"), QStringLiteral("[Personal ID]=") + n(Personal_ID)))
        return false;
    if (FullName)
        *FullName = fieldStr(DataPersonal, QStringLiteral("FullName"));
    return true;
}

bool cAddressbook::SelectJobTitleByID(DataControl &DataJobTitles, qint32 Job_ID, QString *JobTitle)
{
    LibraryAppPath() = m_AppPath;
    if (!lookUp(DataJobTitles, QStringLiteral("JobTitles"), QStringLiteral("[Job ID]=") + n(Job_ID)))
        return false;
    if (JobTitle)
        *JobTitle = fieldStr(DataJobTitles, QStringLiteral("JobTitle"));
    return true;
}

bool cAddressbook::FindInfoByStrEmail(const QString &strEmail, DataControl &DataResOwners, DataControl &DataPersonal,
                                      DataControl &DataOrg, DataControl &DataJobTitle, DataControl &DataEmployee,
                                      QString *FullName, QString *OrgName, QString *JobTitle, QString *strFullInfo,
                                      int *oType)
{
    QString fullName, orgName, jobTitle, info, dummy;
    // The references point to the caller's strings or to locals, so the code below can write
    // results without testing for null.
    QString &fn = FullName ? *FullName : fullName;
    QString &on = OrgName ? *OrgName : orgName;
    QString &jt = JobTitle ? *JobTitle : jobTitle;
    QString &fi = strFullInfo ? *strFullInfo : info;
    int typeStore = 0;
    int &ot = oType ? *oType : typeStore;
    const QString address = Vb::Trim(NullConv::GetEmail(strEmail));
    const QString name = NullConv::GetName(strEmail);
    if (!FindResOwnersByStr(DataResOwners, address, rsEmail)) {
        // An unknown sender returns false, yet the name and full info are filled from the letter
        // itself, so the caller still has something to display. A blank input leaves them
        // untouched.
        if (Vb::Trim(strEmail).isEmpty())
            return false;
        fn = name;
        fi = name + QStringLiteral(" (") + address + u')';
        return false;
    }
    Dao::Recordset &owners = DataResOwners.recordset();
    owners.MoveFirst();
    bool success = false;
    // Owners are tried in turn, because a link may lead to a record that can no longer be found.
    // If the first names a missing person, the second gets its chance. The type output follows the
    // row being tried.
    while (!success && !owners.eof()) {
        ot = NullConvLng(owners.value(QStringLiteral("OwnerType")));
        const qint32 id = NullConvLng(owners.value(QStringLiteral("Owner ID")));
        switch (ot) {
        case oPersonal_ID:
            if (SelectPersonByID(DataPersonal, id, &fn)) {
                fi = fn;
                // A person found directly has no job here, so the job control is emptied and shows
                // no row from an earlier look-up.
                DataJobTitle.setRecordSource(QString());
                DataJobTitle.Refresh();
                success = true;
            }
            break;
        case oOrganization_ID:
            if (FindOrgBySubDiv(DataOrg, id, &on)) {
                fi = on;
                success = true;
            }
            break;
        case oJob_ID: {
            qint32 org = 0;
            // The order counts: the first call supplies the organization number for the second and
            // also leaves DataJobTitle on the row whose title is read next.
            if (FindOrgByJob(DataJobTitle, id, org) && FindOrgBySubDiv(DataOrg, org, &on)) {
                jt = fieldStr(DataJobTitle, QStringLiteral("JobTitle"));
                fi = jt;
                success = true;
            }
            break;
        }
        case oEmployees_ID: {
            qint32 job = 0, org = 0;
            // Follows the chain from employee to job to organization, stopping at the first link
            // that fails. Both job calls search the same table for the same ID, so DataJobTitle
            // still rests on that job afterwards.
            if (FindJobByEmployee(DataEmployee, id, job) && SelectJobTitleByID(DataJobTitle, job, &jt)
                && FindOrgByJob(DataJobTitle, job, org) && FindOrgBySubDiv(DataOrg, org, &on)) {
                jt = fieldStr(DataJobTitle, QStringLiteral("JobTitle"));
                // DataEmployee has not moved since FindJobByEmployee, so this is the person who
                // holds the job.
                const qint32 person = fieldLng(DataEmployee, QStringLiteral("Personal ID"));
                if (SelectPersonByID(DataPersonal, person, &fn)) {
                    fi = fn;
                    success = true;
                }
            }
            break;
        }
        default:
            success = true;
        }
        if (!success)
            owners.MoveNext();
    }
    if (!success)
        return false;
    // The address is appended once, after the search, so the branches above put a bare name into
    // the info.
    fi += QStringLiteral(" (") + address + u')';
    return true;
}

// Returns the chosen person's ID, or 0 if the window was cancelled or gave no answer. Mode 1 makes
// it modal. LibraryAppPath must be set beforehand, as it is passed to the form from here.
qint32 cAddressbook::ShowAddressBookWindow(const QString &project, bool InsArcPrj, int mode, int tab)
{
    const QVariantMap a = Boxes::Dialog(QStringLiteral("frmMain"), {{QStringLiteral("ShowMode"), 0},
                                                                   {QStringLiteral("Personal_ID"), 0},
                                                                   {QStringLiteral("rProject"), project},
                                                                   {QStringLiteral("InsArcPrj"), InsArcPrj},
                                                                   {QStringLiteral("AppPath"), LibraryAppPath()},
                                                                   {QStringLiteral("Modal"), mode == 1},
                                                                   {QStringLiteral("Tab"), tab}});
    if (a.value(QStringLiteral("CancelSelect"), true).toBool())
        return 0;
    return a.value(QStringLiteral("Personal_ID")).toInt();
}

// Opens the main form modally to add a record. An answer without a Personal_ID converts to 0,
// which is how a caller can see that no person came back.
qint32 cAddressbook::AddPersonDialog(const QString &project, bool InsArcPrj)
{
    const QVariantMap a = Boxes::Dialog(QStringLiteral("frmMain"), {{QStringLiteral("ShowMode"), 1},
                                                                   {QStringLiteral("Personal_ID"), 0},
                                                                   {QStringLiteral("Employee_ID"), 0},
                                                                   {QStringLiteral("rProject"), project},
                                                                   {QStringLiteral("InsArcPrj"), InsArcPrj},
                                                                   {QStringLiteral("AppPath"), LibraryAppPath()},
                                                                   {QStringLiteral("AddRecord"), true},
                                                                   {QStringLiteral("Modal"), true}});
    return a.value(QStringLiteral("Personal_ID")).toInt();
}

// Unlike lookUp, this does not bind the control: DataPersonal must already be open on the persons.
// On success the cursor rests on the person; otherwise the user gets a message, for an empty table
// too.
bool cAddressbook::FindPersonRecord(qint32 Personal_ID, DataControl &DataPersonal)
{
    if (hasRow(DataPersonal)) {
        Dao::Recordset &rs = DataPersonal.recordset();
        rs.MoveFirst();
        rs.FindFirst(QStringLiteral("[Personal ID]=") + n(Personal_ID));
        if (!rs.NoMatch())
            return true;
    }
    Lomdex::MsgBox(QStringLiteral("Персона с номером ") + n(Personal_ID) + QStringLiteral(" не найдена"), Boxes::vbCritical);
    return false;
}

// The general form of FindPersonRecord, with the key column taken from kindOf. The control must
// already be open on a table that has this column. An unknown type raises an error, while a
// missing row gives a message and false.
bool cAddressbook::FindObjectRecord(qint32 Object_ID, PhoneOwnerType ObjectType, DataControl &data)
{
    const Kind *k = kindOf(ObjectType);
    if (!k)
        Vb::raise(Vb::errInvalidProcedureCall);
    if (hasRow(data)) {
        Dao::Recordset &rs = data.recordset();
        rs.MoveFirst();
        // The key names contain a space, so the brackets are required: job 12 is sought as [Job
        // ID]=12.
        rs.FindFirst(u'[' + QString::fromUtf8(k->key) + QStringLiteral("]=") + n(Object_ID));
        if (!rs.NoMatch())
            return true;
    }
    Lomdex::MsgBox(QStringLiteral("Объект с номером ") + n(Object_ID) + QStringLiteral(" не найден"), Boxes::vbCritical);
    return false;
}
