#pragma once
// The database module of the address book: where AddressBook.mdb lies, its creation and
// upgrade, the field-list SQL builders, the SQL texts and list fillers of persons, office
// objects and contacts, project links, resources and their owners, room and organisation
// walks, compaction, list-view settings, icons, temporary files and the web-page request.
//
// Routines take the caller's data controls and rebind them; database failures travel as
// Vb::VbError unless a routine says otherwise. Values put into SQL texts go through
// JetSql::quote.

#include "Lomdex/AbList.h"
#include "Lomdex/LomdexTypes.h"

#include "Platform/Jet/DataControl.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>

namespace Lomdex {

// --- Library state and paths ---------------------------------------------------------------

// The program folder last handed in by an object or a window.
QString &LibraryAppPath();
// <projects root>\AddressBook.mdb, from LibraryAppPath at the time of the call.
QString GetDatabasePath();
// [T].[f], [T].[g] ... of every field of a table in its field order, one blank at the end.
QString TableFieldList(const QString &table, const QString &dbPath);
// "SELECT " + TableFieldList + " from [T] ".
QString SelectAllFieldsSql(const QString &table, const QString &dbPath);
// "True" / "False".
QString BoolText(bool flag);

// While one lives (on this thread), GetDatabasePath and TableFieldList answer each question
// once: a run of look-ups that neither moves the projects root nor changes the database's
// layout (such as the sender cards of a letter list) reads the settings and the layout once,
// and each database is opened once for its schema's version (Dao::SchemaWatch).
class LookupBatch {
public:
    LookupBatch();
    ~LookupBatch();
    LookupBatch(const LookupBatch &) = delete;
    LookupBatch &operator=(const LookupBatch &) = delete;

private:
    bool m_outer;
};

// --- Creation and upgrade ------------------------------------------------------------------

// Creates the database at path when missing (from its reserve copy when that exists) and
// brings any earlier layout up to the current one; leaves the file Hidden.
void UpgradeDatabase(const QString &path);
// The one reserve name of the database: "~" before the last "." (AddressBook~.mdb).
QString ReservePath(const QString &path);

// --- Persons and office objects ------------------------------------------------------------

QString PersonsOfProjectSql(const QString &folder, bool inArchive);
QString PersonsInProjectsSql(bool inArchive);
QString UnsortedPersonsSql();
QString OrganizationsOfProjectSql(const QString &folder, bool inArchive);
QString JobTitlesOfProjectSql(const QString &folder, bool inArchive);
QString EmployeesOfProjectSql(const QString &folder, bool inArchive);
QString EmailsOfOwnerSql(qint32 owner, qint32 kind);

// Photo painting used by the person filler (a dbPhoto of the caller's pictures).
struct PhotoBoxes {
    QImage *picPhoto = nullptr;     // the full picture of the current row
    QImage *scaledPhoto = nullptr;  // receives the thumbnail
    // Loads the current row's photo into picPhoto (the window reloads it on every move).
    std::function<void()> loadCurrent;
};

// The name a person is shown under, from the current row of a query over PersonalData: FullName,
// or when that is empty FirstName, MiddleName and Surname joined by single blanks.
QString PersonShownName(Dao::Recordset &rs);

void FillPersonList(AbList &list, Dao::DataControl &persons, Dao::DataControl *emails, int emailSubItem,
                    const QString &icon, bool photos, PhotoBoxes *boxes, double thumbWidth,
                    double thumbHeight);
void FillOfficeObjectList(int ownerKind, Dao::DataControl &data, AbList &list, const QString &folder,
                          bool inArchive, Dao::DataControl *emails, int flags2);

// --- Contacts and positions of a person ----------------------------------------------------

void FillEmailList(Dao::DataControl &data, AbList &list);
void FillPhoneList(Dao::DataControl &data, AbList &list);
void FillWebPageList(Dao::DataControl &data, AbList &list);
QString JobsOfPersonSql(qint32 person);
void FillPersonJobsList(Dao::DataControl &jobs, Dao::DataControl &orgs, AbList &list);
// Walks up to the top organisation; stops on a missing row or on a row met before.
void ResolveOrganizationChain(qint32 number, Dao::DataControl &orgs, QString &subdivisions,
                              QString &topName, qint32 &topNumber);
QString EmployeesOfPersonSql(qint32 person);
QString AppendSpaceIfAny(const QString &text);
QString AppendDotIfAny(const QString &text);
// The display-name choices of the person card.
QStringList FillDisplayNameVariants(const QString &family, const QString &given, const QString &patronymic,
                                    const QString &current, const QString &extra);

// --- Project links -------------------------------------------------------------------------

// The two roots (absolute Windows folders) from the common library.
QString RootPath(bool inArchive);
QString RootFolderName(bool inArchive);
QString PrjRelPath(const QString &stored);
QString AbsPrjPath(const QString &stored, bool inArchive);
QString ConvertPath(const QString &stored, bool inArchive);

// The address book's current project folder (absolute; empty: the shell's current project).
QString &AbCurrentProject();
// The person-list filter shared with the window.
int &AbFilterMode();
QString &AbFilterProject();

QString AbCurrentProjectRelPath();
bool IsInArchiveRoot(const QString &path);
QString ProjectsOfOwnerSql(qint32 ownerId, qint32 ownerType);
QString ProjectsOfPersonSql(qint32 personId);
QString ProjectListOfOwnerSql(qint32 ownerId, qint32 ownerType);
bool FindObjectProjectRow(Dao::DataControl &projects, const QString &project, bool inArchive, qint32 ownerId,
                          qint32 ownerType);
bool DeleteObjectProjectRow(Dao::DataControl &projects, const QString &project, bool inArchive, qint32 ownerId,
                            qint32 ownerType);
void MoveObjectProjectRowArchive(Dao::DataControl &projects, const QString &project, bool &inArchive,
                                 qint32 ownerId, qint32 ownerType);
void MoveProjectRowArchive(Dao::DataControl &projects, const QString &project, bool &inArchive);
void MovePersonProjectsArchive(Dao::DataControl &owner, Dao::DataControl &projects, bool &inArchive);
void FillPersonProjectsList(AbList &list, Dao::DataControl &projects, qint32 personId);
// The toolbar of a person's project list: "Add", "Del", "InsArcPrj". archiveState is what the
// toolbar's "InsArcPrj" button shows (True: "ArcProjects"). The folder picker is the named
// window "OpenFolderDlg" (arguments AppPath, Root, ShowPanelFiltr, Title, Path; answer Cancel,
// Path).
void PersonProjectsCommand(const QString &key, bool archiveState, Dao::DataControl &personalFull,
                           Dao::DataControl &projects, AbList &list);

// Rows at or under a stored folder (mode 4) or exactly it (mode 2).
QString ProjectRowsUnderPathSql(const QString &path, bool inArchive, int mode);
bool ProjectRowExists(qint32 ownerId, qint32 ownerType, const QString &project, bool inArchive,
                      Dao::Recordset &rs);
// The stored path with its leading folder from replaced by to (compared without case);
// the path unchanged when it does not lie at or under from.
QString ReplaceLeadingFolder(const QString &path, const QString &from, const QString &to);

// --- Resources and their owners ------------------------------------------------------------

int DeleteResourceLink(Dao::DataControl &resources, Dao::DataControl &links, qint32 resourceId, qint32 ownerId,
                       qint32 ownerKind);
int DeleteResourceRecord(qint32 id, Dao::DataControl &resources);
bool DeleteResourceLinksOfOwner(qint32 owner, qint32 kind, Dao::DataControl &resources, Dao::DataControl &links);
void DeletePersonResourceLinks(Dao::DataControl &links, Dao::DataControl &resources, qint32 person);
void DeleteBoundRecords(Dao::DataControl &data);
// Deletes the person on the current row of personData with his links, resources nobody
// else owns, project rows, photos and postal-address links; his positions become vacant.
void DeletePersonRecord(qint32 person, Dao::DataControl &personData, Dao::DataControl &work,
                        Dao::DataControl &projects, Dao::DataControl &photo);
bool FindResourceRecord(qint32 id, Dao::DataControl &data);
void BindPersonPhones(Dao::DataControl &data, qint32 person, qint32 address, AbList &list);
void BindOfficePhones(Dao::DataControl &data, qint32 employee, qint32 room, qint32 job, AbList &list);
QString PersonResourceLinksSql(qint32 person);
QString ResourceByIdSql(qint32 id);
QString PersonPhonesSql(qint32 person, qint32 address);
QString PersonWebPagesSql(qint32 person);
QString OfficePhonesSql(qint32 employee, qint32 room, qint32 job);
QString OfficeEmailsSql(qint32 employee, qint32 room, qint32 job);
QString OfficeWebPagesSql(qint32 employee, qint32 room, qint32 job);

// --- Organisations, rooms, addresses -------------------------------------------------------

struct RoomPathEntry {
    qint32 RoomID = 0;
    QString RoomName;
};
QString ChildRowsSql(const QString &table, const QString &field, qint32 parent, bool topLevel);
QString RoomsOfOrganizationSql(qint32 organisation, qint32 parentRoom);
QString AddressOwnersSql(qint32 owner, qint32 kind);
bool FindRoomRecord(Dao::DataControl &rooms, qint32 id);
QString RoomPathText(Dao::DataControl &rooms, qint32 id);
QList<RoomPathEntry> RoomPathRecords(Dao::DataControl &rooms, qint32 id);
QList<RoomPathEntry> ReverseRoomPath(const QList<RoomPathEntry> &entries);
QString JoinRoomPathNames(const QList<RoomPathEntry> &entries);
qint32 ParentOrganizationId(qint32 organisation, Dao::DataControl &data);
// The sum of the widths, rounded half to even after each addition.
double FitToolbarWidth(const QList<double> &buttonWidths);
QString TextUpToSecondSeparator(const QString &text, const QString &separator);
QString TextIfFlag(const QString &text, bool flag);

// --- Compaction ----------------------------------------------------------------------------

// Compacts AddressBook.mdb with its reserve copy; the database file is replaced atomically.
void CompactAddressDatabase();
// The compaction window's caption of each step ("Сжатие базы ..."); empty text: the window
// closes. Nothing is shown when no hook is installed.
void setCompactProgress(std::function<void(const QString &step)> hook);

// --- Settings, icons, temporary files, web pages -------------------------------------------

QString GetIniFilePath();
void SaveListViewMode(qint32 list, qint32 mode);
qint32 LoadListViewMode(qint32 list, qint32 defaultMode);
bool ExtractLibraryIcon(qint32 number, int size, QImage &picture);
QString GetTempFilePath();
QByteArray PictureToJpegBytes(const QImage &picture);
// Asks the running shell to open the address in its browser; nothing when it does not answer.
void SendWebPageToShell(const QString &address);
// The shell's local request service: takes the service, the topic and the data block (the
// address in the ANSI code page with its closing zero byte); false when no shell answers.
using ShellRequest = std::function<bool(const QString &service, const QString &topic, const QByteArray &data)>;
void setShellRequest(ShellRequest request);
bool shellRequestInstalled();

// --- Shared helpers ------------------------------------------------------------------------

// Binds a data control: DatabaseName, optionally Connect "Access", RecordSource; Refresh.
void bind(Dao::DataControl &c, const QString &source, bool access = true);
void unbind(Dao::DataControl &c);
// Reads the rest of a recordset before it writes, keeping its current row, so its write
// starts from the data other connections have stored meanwhile.
void settle(Dao::Recordset &rs);
inline void settle(Dao::DataControl &c) { settle(c.recordset()); }
// Appends a row of Projects to rs (settled first): the owner and its kind, the project key (an
// empty key stored as Null) and the root it lies under.
void addProjectLink(Dao::Recordset &rs, qint32 owner, int ownerType, const QString &project, bool inArchive);
// The recordset has a current row.
bool hasRow(Dao::DataControl &c);
QString fieldStr(Dao::DataControl &c, const QString &name);
qint32 fieldLng(Dao::DataControl &c, const QString &name);

} // namespace Lomdex
