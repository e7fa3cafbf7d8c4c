// Resources and their owners, the deletion of a person, organisation, room and address routines.

#include "Lomdex/LomdexDb.h"
#include "Lomdex/LomdexBoxes.h"
#include "Lomdex/NullConv.h"
#include "Lomdex/dbPhoto.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/Vb.h"

#include <QSet>

namespace Lomdex {

using namespace Dao;

namespace {
QString n(qint64 v) { return QString::number(v); }
QString fl(const char *table) { return TableFieldList(QString::fromUtf8(table), GetDatabasePath()); }
// Gives the select without a condition; callers append their own WHERE text and the closing
// semicolon.
QString all(const char *table) { return SelectAllFieldsSql(QString::fromUtf8(table), GetDatabasePath()); }

void notFound() { Lomdex::MsgBox(QStringLiteral("Ресурс не найден в базе!"), Boxes::vbExclamation); }

// Binds the control with the database path and a source, keeping its Connect.
void rebind(DataControl &c, const QString &source)
{
    c.setDatabaseName(GetDatabasePath());
    c.setRecordSource(source);
    c.Refresh();
}
} // namespace

// Links with an empty OwnerType count as a person's links here. The brackets around the Or are
// needed: And binds tighter, so without them links with no type would be taken from every owner.
QString PersonResourceLinksSql(qint32 person)
{
    return all("ResourcesOwners") + QStringLiteral(" where [Owner ID]=") + n(person)
        + QStringLiteral(" And ([OwnerType]=0  or [OwnerType] Is Null) ;");
}

// For id 0 the result is an empty string and not a query, which DeletePersonResourceLinks checks
// before binding.
QString ResourceByIdSql(qint32 id) { return ChildRowsSql(QStringLiteral("Resources"), QStringLiteral("Resource ID"), id, false); }

// Joins two sets of links in one result: the person's own, limited to ResourceType 0, and those of
// the address with OwnerType 8, where ResourceType is not tested. Owner ID and OwnerType are
// selected too, so a reader can tell which owner a row came from.
QString PersonPhonesSql(qint32 person, qint32 address)
{
    return QStringLiteral(" Select ") + fl("Resources")
        + QStringLiteral(" , ResourcesOwners.[Owner ID],ResourcesOwners.[OwnerType]  FROM ResourcesOwners INNER JOIN "
                         "Resources ON ResourcesOwners.[Resource ID] = Resources.[Resource ID]  WHERE  ( ([Owner ID]=")
        + n(person) + QStringLiteral(") AND ([OwnerType]=0  and [ResourceType]=0) ) or ([Owner ID]=") + n(address)
        + QStringLiteral(" AND ([OwnerType]=8 ));");
}

// Unlike PersonResourceLinksSql, this leaves out links whose OwnerType is Null, since a comparison
// of Null with 0 is not true in SQL.
QString PersonWebPagesSql(qint32 person)
{
    return QStringLiteral("Select ") + fl("Resources")
        + QStringLiteral(", ResourcesOwners.[Owner ID], ResourcesOwners.[OwnerType]  From ResourcesOwners INNER JOIN "
                         "Resources ON ResourcesOwners.[Resource ID] = Resources.[Resource ID]  Where [Owner ID]=")
        + n(person) + QStringLiteral(" and [OwnerType]=0 and [ResourceType]=1;");
}

namespace {
// Three ID and type pairs joined by or. A caller must put brackets around the clause before adding
// another condition, or that condition would apply to the first pair alone.
QString ownerClause(qint32 employee, qint32 room, qint32 job)
{
    return QStringLiteral(" ( [Owner ID]=") + n(employee) + QStringLiteral(" and [OwnerType]=4) or  ([Owner ID]=")
        + n(room) + QStringLiteral(" and [OwnerType]=16) or  ([Owner ID]=") + n(job) + QStringLiteral(" and [OwnerType]=2)");
}
} // namespace

// The office queries for phones, e-mails and web pages share one shape and the same owner clause;
// they differ in the ResourceType asked for: 0 here, 2 for e-mails and 1 for web pages.
QString OfficePhonesSql(qint32 employee, qint32 room, qint32 job)
{
    return QStringLiteral("Select ") + fl("Resources")
        + QStringLiteral(" ,  ResourcesOwners.[Owner ID],ResourcesOwners.[OwnerType] FROM Resources INNER JOIN "
                         "ResourcesOwners ON Resources.[Resource ID] = ResourcesOwners.[Resource ID] Where ([ResourceType]=0) and (")
        + ownerClause(employee, room, job) + QStringLiteral(");");
}

QString OfficeEmailsSql(qint32 employee, qint32 room, qint32 job)
{
    return QStringLiteral("Select ") + fl("Resources")
        + QStringLiteral(" ,  ResourcesOwners.[Owner ID],ResourcesOwners.[OwnerType] FROM [Resources] INNER JOIN "
                         "ResourcesOwners ON [Resources].[Resource ID] = ResourcesOwners.[Resource ID] Where [ResourceType]=2 and (")
        + ownerClause(employee, room, job) + QStringLiteral(");");
}

QString OfficeWebPagesSql(qint32 employee, qint32 room, qint32 job)
{
    return QStringLiteral("Select ") + fl("Resources")
        + QStringLiteral(" ,  ResourcesOwners.[Owner ID],ResourcesOwners.[OwnerType] FROM Resources INNER JOIN "
                         "ResourcesOwners ON Resources.[Resource ID] = ResourcesOwners.[Resource ID] Where [ResourceType]=1 and (")
        + ownerClause(employee, room, job) + QStringLiteral(");");
}

// Removes one link and, if no other owner uses the resource, the resource too. Returns 1 when just
// the link went and 2 when the resource went with it. 0 means a record was not found: either the
// link, with nothing deleted, or the resource after its link was already removed.
int DeleteResourceLink(DataControl &resources, DataControl &links, qint32 resourceId, qint32 ownerId, qint32 ownerKind)
{
    // An empty link set fails its first move: the database's error goes to the caller.
    Recordset &rs = links.recordset();
    rs.MoveFirst();
    // The search covers the rows now bound to links, so the wanted link must be within its current
    // source.
    rs.FindFirst(QStringLiteral("[Resource ID]=") + n(resourceId) + QStringLiteral(" and [Owner ID]=") + n(ownerId)
                 + QStringLiteral(" and [OwnerType]=") + n(ownerKind));
    if (rs.NoMatch()) {
        notFound();
        return 0;
    }
    Lomdex::settle(rs);
    rs.Delete();
    links.Refresh();
    const QString remembered = links.RecordSource();
    // The control is borrowed to look for links to this resource from any owner. An empty result
    // means the deleted link was the last one. The earlier source is put back below.
    rebind(links, all("ResourcesOwners") + QStringLiteral(" Where [Resource ID]=") + n(resourceId) + u';');
    int result = 1;
    if (!hasRow(links))
        result = DeleteResourceRecord(resourceId, resources);
    links.setRecordSource(remembered);
    links.Refresh();
    return result;
}

// Looks in the rows bound to resources, which must include the wanted record. The return value 2
// is passed on by DeleteResourceLink as its own result.
int DeleteResourceRecord(qint32 id, DataControl &resources)
{
    Recordset &rs = resources.recordset();
    rs.MoveFirst();
    rs.FindFirst(QStringLiteral("[Resource ID]=") + n(id));
    if (rs.NoMatch()) {
        notFound();
        return 0;
    }
    Lomdex::settle(rs);
    rs.Delete();
    resources.Refresh();
    return 2;
}

bool DeleteResourceLinksOfOwner(qint32 owner, qint32 kind, DataControl &resources, DataControl &links)
{
    // Owner 0 stands for no owner, so nothing is bound or deleted and the call still succeeds.
    if (owner == 0)
        return true;
    const QString remembered = links.RecordSource();
    const QString mine = all("ResourcesOwners") + QStringLiteral(" Where [Owner ID]=") + n(owner)
        + QStringLiteral(" and [OwnerType]=") + n(kind) + u';';
    links.setRecordSource(mine);
    links.Refresh();
    // Remembers the resource numbers already handled so that the loop must end. The set is reread
    // after each step and its first row taken; a number that turns up a second time is deleted
    // directly, so each pass either handles a new number or removes a row.
    QSet<qint32> tried;
    while (hasRow(links)) {
        const qint32 id = fieldLng(links, QStringLiteral("Resource ID"));
        if (tried.contains(id)) {
            // A link that cannot be removed (no resource number): take it away directly.
            Lomdex::settle(links.recordset());
            links.recordset().Delete();
            links.Refresh();
            continue;
        }
        tried.insert(id);
        const QString before = links.RecordSource();
        DeleteResourceLink(resources, links, id, owner, kind);
        links.setRecordSource(before);
        links.Refresh();
    }
    links.setRecordSource(remembered);
    links.Refresh();
    return true;
}

// Empties whatever set the control is bound to, so the caller must first narrow the source to the
// rows meant to go. An empty set is left alone.
void DeleteBoundRecords(DataControl &data)
{
    if (!hasRow(data))
        return;
    Recordset &rs = data.recordset();
    rs.MoveLast();
    const qint64 count = rs.RecordCount();
    for (qint64 i = 1; i <= count; ++i) {
        Lomdex::settle(rs);
        rs.Delete();
        if (i < count)
            rs.MovePrevious();
    }
    data.Refresh();
}

// Works in two passes: first the person's links are deleted and their resource numbers collected,
// then each resource is checked for other users. The order matters, because the person's own links
// would otherwise make every resource look in use. The links recordset is not needed after the
// first pass, so one control may serve as both arguments, as in DeletePersonRecord.
void DeletePersonResourceLinks(DataControl &links, DataControl &resources, qint32 person)
{
    rebind(links, PersonResourceLinksSql(person));
    if (!hasRow(links))
        return;
    Recordset &rs = links.recordset();
    rs.MoveLast();
    const qint64 count = rs.RecordCount();
    QList<qint32> ids;
    for (qint64 i = 1; i <= count; ++i) {
        ids << fieldLng(links, QStringLiteral("Resource ID"));
        Lomdex::settle(rs);
        rs.Delete();
        if (i < count)
            rs.MovePrevious();
    }
    for (qint32 id : ids) {
        // The resources control first holds the remaining links to this resource and, if there are
        // none, is bound again to the resource itself for deletion.
        rebind(resources, all("ResourcesOwners") + QStringLiteral(" Where [Resource ID]=") + n(id) + u';');
        if (hasRow(resources))
            continue;
        // A link with resource number 0 gives an empty query and is skipped. A number collected
        // twice does no harm, as the second round finds no record to delete.
        const QString sql = ResourceByIdSql(id);
        if (sql.isEmpty())
            continue;
        rebind(resources, sql);
        DeleteBoundRecords(resources);
    }
}

namespace {
// Only the record source is put back afterwards; the database name stays the one set by rebind.
void deleteAllOf(DataControl &c, const QString &sql)
{
    const QString remembered = c.RecordSource();
    rebind(c, sql);
    DeleteBoundRecords(c);
    c.setRecordSource(remembered);
    c.Refresh();
}
} // namespace

// Dependent rows in the work control are dealt with before the person's own record, and project
// links and photos after it. personData must already stand on the record of this person, because
// its current row is deleted without comparing it with the number passed in.
void DeletePersonRecord(qint32 person, DataControl &personData, DataControl &work, DataControl &projects,
                        DataControl &photo)
{
    // The source must be saved before the first helper runs, since the work control is bound in
    // turn to links, employees and addresses.
    const QString remembered = work.RecordSource();
    DeletePersonResourceLinks(work, work, person);
    rebind(work, EmployeesOfPersonSql(person));
    if (hasRow(work)) {
        Recordset &rs = work.recordset();
        rs.MoveLast();
        const qint64 count = rs.RecordCount();
        for (qint64 i = 1; i <= count; ++i) {
            Lomdex::settle(rs);
            rs.Edit();
            // Employee records are kept and merely detached from the person by setting the number
            // to 0.
            rs.setValue(QStringLiteral("Personal ID"), 0);
            rs.Update();
            if (i < count)
                rs.MovePrevious();
        }
    }
    // His postal-address links go with him; the addresses stay in the directory.
    rebind(work, AddressOwnersSql(person, oPersonal_ID));
    DeleteBoundRecords(work);
    work.setRecordSource(remembered);
    work.Refresh();
    Lomdex::settle(personData.recordset());
    personData.recordset().Delete();
    deleteAllOf(projects, ProjectsOfPersonSql(person));
    deleteAllOf(photo, dbPhoto::PhotoOfPersonSql(person));
}

// Returns false for an empty set instead of failing on the first move, and shows no message. On
// success the control stands on the record found.
bool FindResourceRecord(qint32 id, DataControl &data)
{
    if (!hasRow(data))
        return false;
    Recordset &rs = data.recordset();
    rs.MoveFirst();
    rs.FindFirst(QStringLiteral("[Resource ID]=") + n(id));
    return !rs.NoMatch();
}

void BindPersonPhones(DataControl &data, qint32 person, qint32 address, AbList &list)
{
    bind(data, PersonPhonesSql(person, address));
    FillPhoneList(data, list);
}

void BindOfficePhones(DataControl &data, qint32 employee, qint32 room, qint32 job, AbList &list)
{
    bind(data, OfficePhonesSql(employee, room, job));
    FillPhoneList(data, list);
}

// --- Organisations, rooms, addresses -------------------------------------------------------

QString ChildRowsSql(const QString &table, const QString &field, qint32 parent, bool topLevel)
{
    const QString base = SelectAllFieldsSql(table, GetDatabasePath());
    // A parent other than 0 selects its direct children. For Rooms-like tables with parent 7 and
    // field "Parent ID" the condition reads [Parent ID]=7.
    if (parent != 0)
        return base + QStringLiteral(" Where [") + field + QStringLiteral("]=") + n(parent) + u';';
    // With parent 0 the flag decides: either the top-level rows are wanted, whose parent is 0 or
    // Null, or there is nothing to select and the result is an empty string. Callers must test for
    // that before binding it.
    if (!topLevel)
        return {};
    return base + QStringLiteral(" Where [") + field + QStringLiteral("]=0 or [") + field + QStringLiteral("] Is Null ;");
}

// A parentRoom of 0 asks for the rooms directly under the organisation, stored with either 0 or
// Null as parent. The brackets hold the organisation condition over both cases.
QString RoomsOfOrganizationSql(qint32 organisation, qint32 parentRoom)
{
    QString s = all("Rooms") + QStringLiteral(" Where [Organization ID]=") + n(organisation);
    if (parentRoom == 0)
        return s + QStringLiteral(" And ([rParent ID]=0 or [rParent ID] Is Null); ");
    return s + QStringLiteral(" And ([rParent ID]=") + n(parentRoom) + QStringLiteral(");");
}

QString AddressOwnersSql(qint32 owner, qint32 kind)
{
    return all("AddressesOwners") + QStringLiteral(" Where AddressesOwners.[Owner ID]=") + n(owner)
        + QStringLiteral(" And AddressesOwners.[OwnerType]=") + n(kind) + QStringLiteral(" ;");
}

// The search starts from the end, so if a number occurred twice the last record would win. The
// control is left on the room found, and RoomPathRecords reads the name and parent from there.
bool FindRoomRecord(DataControl &rooms, qint32 id)
{
    if (!hasRow(rooms))
        return false;
    Recordset &rs = rooms.recordset();
    rs.MoveLast();
    rs.FindLast(QStringLiteral("[Room ID]=") + n(id));
    return !rs.NoMatch();
}

// Climbs from a room to its topmost parent and then reverses the result. If room 12 lies in room 5
// and room 5 has parent 0, the entries are gathered as 12, 5 and returned as 5, 12. A parent that
// cannot be found ends the path with what has been gathered. The current record of rooms is moved.
QList<RoomPathEntry> RoomPathRecords(DataControl &rooms, qint32 id)
{
    QList<RoomPathEntry> entries;
    QSet<qint32> seen;
    // The set of visited numbers stops the climb if rooms refer to each other in a circle.
    while (!seen.contains(id) && FindRoomRecord(rooms, id)) {
        seen.insert(id);
        entries.append({id, fieldStr(rooms, QStringLiteral("RoomName"))});
        id = fieldLng(rooms, QStringLiteral("rParent ID"));
        if (id == 0)
            break;
    }
    return ReverseRoomPath(entries);
}

QString RoomPathText(DataControl &rooms, qint32 id) { return JoinRoomPathNames(RoomPathRecords(rooms, id)); }

QList<RoomPathEntry> ReverseRoomPath(const QList<RoomPathEntry> &entries)
{
    QList<RoomPathEntry> out;
    for (auto it = entries.crbegin(); it != entries.crend(); ++it)
        out.append(*it);
    return out;
}

QString JoinRoomPathNames(const QList<RoomPathEntry> &entries)
{
    QStringList names;
    for (const RoomPathEntry &e : entries)
        names << e.RoomName;
    return names.join(QStringLiteral(", "));
}

// Returns 0 when the organisation is not found, as well as when its parent number is 0, so the two
// cases look the same to the caller.
qint32 ParentOrganizationId(qint32 organisation, DataControl &data)
{
    const QString remembered = data.RecordSource();
    qint32 result = 0;
    try {
        bind(data, QStringLiteral("Organizations"));
        if (hasRow(data)) {
            Recordset &rs = data.recordset();
            rs.MoveFirst();
            rs.FindFirst(QStringLiteral("[Organization ID]=") + n(organisation));
            if (!rs.NoMatch())
                result = fieldLng(data, QStringLiteral("Parent ID"));
        }
    } catch (...) {
        // The control belongs to the caller, so its source is restored on failure too before the
        // error is passed on.
        data.setRecordSource(remembered);
        data.Refresh();
        throw;
    }
    data.setRecordSource(remembered);
    data.Refresh();
    return result;
}

double FitToolbarWidth(const QList<double> &buttonWidths)
{
    double sum = 0;
    // The sum is rounded after each button, not once at the end, which changes the result: 10.4
    // three times gives 10, 20 and 30, while the plain total 31.2 would round to 31.
    for (double w : buttonWidths)
        sum = Vb::RoundHalfEven(sum + w);
    return sum;
}

QString TextUpToSecondSeparator(const QString &text, const QString &separator)
{
    QString s = text;
    // Line breaks become spaces before the search, so a separator containing one would never be
    // found.
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    const int first = Vb::InStr(1, s, separator, Vb::vbTextCompare);
    // With no separator the text is returned with its outer spaces; trimming applies from the
    // first separator on.
    if (first == 0)
        return s;
    // Positions count from 1 and 0 means not found. For "a, b, c" and "," the first is 2, the
    // second 5, and the left four characters give "a, b". With just one separator the whole text
    // is kept.
    const int second = Vb::InStr(first + int(separator.size()), s, separator, Vb::vbTextCompare);
    const QString cut = second == 0 ? s : s.left(second - 1);
    return Vb::Trim(cut);
}

QString TextIfFlag(const QString &text, bool flag) { return flag ? text : QString(); }

} // namespace Lomdex
