// Person and office-object lists, contact and position lists of a person.

#include "Lomdex/LomdexDb.h"
#include "Lomdex/NullConv.h"
#include "Lomdex/dbPhoto.h"

#include "Platform/Jet/JetSql.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace Lomdex {

using namespace Dao;
using NullConv::NullConvLng;
using NullConv::NullConvStr;

namespace {
// Decimal text of a number for splicing into SQL; numbers need no JetSql::quote.
QString n(qint64 v) { return QString::number(v); }
// Asks for the path and the field list on each call, so code that builds one query per row should
// fetch the text once and reuse it, or run inside a LookupBatch.
QString fl(const char *table) { return TableFieldList(QString::fromUtf8(table), GetDatabasePath()); }
} // namespace

// Needs a current row and the four name fields in the query. The two joining blanks stay even when
// a part is empty: "Ivan", "" and "Petrov" give "Ivan", two blanks, "Petrov".
QString PersonShownName(Recordset &rs)
{
    const QString full = NullConvStr(rs.value(QStringLiteral("FullName")));
    if (!full.isEmpty())
        return full;
    return NullConvStr(rs.value(QStringLiteral("FirstName"))) + u' ' + NullConvStr(rs.value(QStringLiteral("MiddleName")))
        + u' ' + NullConvStr(rs.value(QStringLiteral("Surname")));
}

// The folder must equal the stored key exactly; rows of deeper folders are not matched. OwnerType
// 0 restricts the links to persons, because Owner ID alone may also be the number of an
// organisation or a job. The name fields selected are the ones PersonShownName reads.
QString PersonsOfProjectSql(const QString &folder, bool inArchive)
{
    return QStringLiteral("SELECT PersonalData.[Personal ID] as [Personal ID],PersonalData.[FirstName],"
                          "PersonalData.MiddleName,PersonalData.Surname,PersonalData.FullName,Projects.Project,"
                          "Projects.InsArcPrj,Projects.[Owner ID] ,Projects.[OwnerType]  From Projects,PersonalData "
                          "WHERE (( (Projects.Project)=")
        + JetSql::quote(folder) + QStringLiteral(") AND ((Projects.InsArcPrj)=") + BoolText(inArchive)
        + QStringLiteral(") AND ((Projects.[Owner ID])=[PersonalData].[Personal ID]) and (Projects.[OwnerType]= 0) );");
}

// Project is deliberately absent from the selected fields: with it, distinct would keep one row
// per link. As it stands, a person linked to three projects under the same root comes back once.
QString PersonsInProjectsSql(bool inArchive)
{
    return QStringLiteral("Select distinct ") + fl("PersonalData")
        + QStringLiteral(", Projects.[Owner ID], Projects.[OwnerType], Projects.InsArcPrj  From [PersonalData],Projects "
                         " Where [Projects].InsArcPrj=")
        + BoolText(inArchive)
        + QStringLiteral(" and [Projects].[OwnerType]=0 and Projects.[Owner ID]=PersonalData.[Personal ID] ;");
}

// The join keeps every person and the Is Null test then leaves those without a match. The
// OwnerType condition has to sit in the ON part; in WHERE it would reject the unmatched rows,
// whose OwnerType is Null, and the result would be empty.
QString UnsortedPersonsSql()
{
    // Only person links count: an organisation with the same number is another object.
    return QStringLiteral("SELECT PersonalData.[Personal ID] ,PersonalData.[FirstName] ,PersonalData.MiddleName ,"
                          "PersonalData.Surname,PersonalData.FullName FROM PersonalData LEFT JOIN Projects ON "
                          "(PersonalData.[Personal ID] = Projects.[Owner ID] AND Projects.[OwnerType] = 0) "
                          "WHERE (((Projects.[Owner ID]) Is Null) );");
}

// Two different questions share this function: with a folder it returns the organisations linked
// to it, without one the top organisations that belong to no project.
QString OrganizationsOfProjectSql(const QString &folder, bool inArchive)
{
    // Project is Null both for an organisation without any link and for a link stored with an
    // empty key, so both kinds are listed. Parent ID marks a top organisation by either Null or 0.
    // inArchive plays no part in this branch.
    if (folder.isEmpty())
        return QStringLiteral("SELECT ") + fl("Organizations") + u',' + fl("Projects")
            + QStringLiteral(" FROM Organizations left JOIN  Projects ON (Projects.[Owner ID] = "
                             "Organizations.[Organization ID] AND Projects.[OwnerType] = 1) "
                             " WHERE (((Projects.Project) Is Null) and (Organizations.[Parent ID] is null  or  "
                             "Organizations.[Parent ID]=0)  ); ");
    // Subdivisions are returned as well here; FillOfficeObjectList decides by its flags whether
    // they are shown.
    return QStringLiteral("SELECT ") + fl("Organizations") + u',' + fl("Projects")
        + QStringLiteral(" From Projects, Organizations WHERE (((Organizations.[Organization ID])=[Projects].[Owner ID]) "
                         "AND ((Projects.OwnerType)=1) and Projects.Project=")
        + JetSql::quote(folder) + QStringLiteral(" and Projects.InsArcPrj=") + BoolText(inArchive) + QStringLiteral(");");
}

QString JobTitlesOfProjectSql(const QString &folder, bool inArchive)
{
    return QStringLiteral("SELECT ") + fl("Projects") + u',' + fl("JobTitles")
        + QStringLiteral(" From Projects, JobTitles WHERE (((JobTitles.[Job ID])=[Projects].[Owner ID]) AND "
                         "((Projects.OwnerType)=2) and Projects.Project=")
        + JetSql::quote(folder) + QStringLiteral(" and Projects.InsArcPrj=") + BoolText(inArchive) + QStringLiteral(");");
}

// All joins are inner, so an employee whose person or job title row is missing drops out.
// Employees and PersonalData both contain Personal ID, so readers must use the name qualified by
// its table. JobTitles adds only Organization ID, which tells where the position belongs.
QString EmployeesOfProjectSql(const QString &folder, bool inArchive)
{
    return QStringLiteral("SELECT ") + fl("Projects") + u',' + fl("Employees") + u',' + fl("PersonalData")
        + QStringLiteral(", JobTitles.[Organization ID] From Projects, Employees, PersonalData, JobTitles "
                         "WHERE (((Employees.[Employee ID])=[Projects].[Owner ID]) AND ((Projects.OwnerType)=4) and "
                         "Projects.Project=")
        + JetSql::quote(folder) + QStringLiteral(" and Projects.InsArcPrj=") + BoolText(inArchive)
        + QStringLiteral(" and (PersonalData.[Personal ID]=Employees.[Personal ID]) and (JobTitles.[Job ID]=Employees.[Job ID]) );");
}

namespace {
// The e-mail query over a field list of Resources read once for a whole fill.
QString emailsOfOwnerSql(qint32 owner, qint32 kind, const QString &resourceFields)
{
    // Owner and kind are tested together because numbers repeat between kinds of owner.
    // ResourceType 2 keeps the e-mail addresses and leaves out other contacts of the same owner.
    return QStringLiteral("Select ") + resourceFields
        + QStringLiteral(", ResourcesOwners.[Owner ID], ResourcesOwners.[OwnerType]  From ResourcesOwners INNER JOIN "
                         "[Resources] ON ResourcesOwners.[Resource ID] = [Resources].[Resource ID]  Where [Owner ID]=")
        + n(owner) + QStringLiteral(" and [OwnerType]=") + n(kind) + QStringLiteral(" and [ResourceType]=2;");
}
} // namespace

QString EmailsOfOwnerSql(qint32 owner, qint32 kind) { return emailsOfOwnerSql(owner, kind, fl("Resources")); }

// Appends to the list without clearing it, so the caller empties it first if needed. Rows are
// walked from the last to the first and appended, which shows them in the reverse of the query's
// order. With photos set, boxes and both of its images are required, otherwise nothing is added.
void FillPersonList(AbList &list, DataControl &persons, DataControl *emails, int emailSubItem, const QString &icon,
                    bool photos, PhotoBoxes *boxes, double thumbWidth, double thumbHeight)
{
    qint64 count = 0;
    try {
        // A DAO recordset counts only the rows it has visited, so RecordCount is right only after
        // MoveLast. On an empty recordset the move raises an error, which becomes a count of 0 and
        // an empty fill.
        persons.recordset().MoveLast();
        count = persons.recordset().RecordCount();
    } catch (const Vb::VbError &) {
        count = 0;
    }
    dbPhoto photo;
    if (photos) {
        if (!boxes || !boxes->picPhoto || !boxes->scaledPhoto)
            return;
        photo.setPicPhoto(boxes->picPhoto);
        photo.setScaledPhoto(boxes->scaledPhoto);
        if (list.view() == 0 && list.icons()) {
            AbList::ImageList *il = list.icons();
            // Thumbnails from an earlier fill are dropped from the end until only the first
            // picture is left. keys and images are parallel lists and must shrink together, or
            // keys would point at the wrong pictures.
            while (il->keys.size() > 1) {
                il->keys.removeLast();
                il->images.removeLast();
            }
        }
    }
    QSize remembered;
    if (photos) {
        // The caller's box is resized to the thumbnail for the run and gets this size back at the
        // end. A width of 1510 twips gives 1510 / 15 = 100 pixels, the fraction cut off; the lower
        // bound of 1 prevents an image without area.
        remembered = boxes->scaledPhoto->size();
        // Twips to pixels at 96 dpi.
        QImage thumb(std::max(1, int(thumbWidth / 15)), std::max(1, int(thumbHeight / 15)), QImage::Format_ARGB32);
        thumb.fill(list.icons() ? list.icons()->maskColor : 0xC0C0C0);
        *boxes->scaledPhoto = thumb;
    }
    Recordset &rs = persons.recordset();
    // Unset means the addresses have not been queried yet, which differs from a query that found
    // none. It is filled at the first row that needs it, so a list without an e-mail column costs
    // no query.
    std::optional<QHash<qint32, QString>> firstEmails;
    for (qint64 i = 1; i <= count; ++i) {
        const QVariant idValue = rs.value(QStringLiteral("Personal ID"));
        const qint32 id = NullConvLng(idValue);
        AbList::Item &item = list.append();
        // Item indexes count from 1, so the count right after the append is the new item's index.
        const int index = list.count();
        const QString name = PersonShownName(rs);
        bool thumbnail = false;
        if (photos) {
            // The photo must be loaded before ScalingPhoto runs, since the scaler was given
            // picPhoto as its picture and would otherwise work on the previous person's.
            if (boxes->loadCurrent)
                boxes->loadCurrent();
            // The box is cleared to its back colour (the mask colour) before each photo.
            boxes->scaledPhoto->fill(list.icons() ? list.icons()->maskColor : 0xC0C0C0);
            if (photo.ScalingPhoto() && list.icons()) {
                // The key is built from the person's number, for example "ID_17", so each person
                // refers to his own thumbnail. The small icon remains the common one.
                const QString key = QStringLiteral("ID_") + QString::number(id);
                list.icons()->add(key, *boxes->scaledPhoto);
                item.icon = key;
                item.smallIcon = icon;
                thumbnail = true;
            }
        }
        // Reached without photos, without an icon list, or when scaling yields nothing; the common
        // icon then serves both sizes.
        if (!thumbnail) {
            item.icon = icon;
            item.smallIcon = icon;
        }
        item.text = name;
        // The tag carries the Personal ID, which identifies the person when shown names coincide.
        item.tag = id;
        if (emails && list.columnHeaders() > 1) {
            if (!firstEmails) {
                // One query for the whole list: the first address of each person, in the
                // order the database returns them.
                firstEmails.emplace();
                // Only the record source is replaced; the database must already be set on the
                // control by the caller. The control keeps this query afterwards.
                emails->setRecordSource(QStringLiteral("Select ") + fl("Resources")
                                        + QStringLiteral(", ResourcesOwners.[Owner ID], ResourcesOwners.[OwnerType]  From "
                                                         "ResourcesOwners INNER JOIN [Resources] ON ResourcesOwners.[Resource ID] = "
                                                         "[Resources].[Resource ID]  Where [OwnerType]=0 and [ResourceType]=2;"));
                emails->Refresh();
                Recordset &er = emails->recordset();
                while (er.isValid() && !er.eof()) {
                    const qint32 owner = NullConvLng(er.value(QStringLiteral("Owner ID")));
                    // The first row of an owner wins: with addresses a, b for person 5 the map
                    // keeps a, and b is skipped.
                    if (!firstEmails->contains(owner))
                        firstEmails->insert(owner, NullConvStr(er.value(QStringLiteral("ResourceString"))));
                    er.MoveNext();
                }
            }
            if (auto it = firstEmails->constFind(id); it != firstEmails->constEnd())
                list.setSubItem(index, emailSubItem, *it);
            // Column 1 takes the kind of object only when the address goes to a later column; with
            // emailSubItem 1 this text would overwrite the address.
            if (emailSubItem > 1)
                list.setSubItem(index, 1, QStringLiteral(" Человек"));
        }
        // The step is left out on the last pass, so the recordset ends on its first row and not
        // before it.
        if (i < count)
            rs.MovePrevious();
    }
    // Restores the box's former size only; its former picture is not kept, and it is left blank.
    if (photos) {
        QImage back(remembered, QImage::Format_ARGB32);
        back.fill(list.icons() ? list.icons()->maskColor : 0xC0C0C0);
        *boxes->scaledPhoto = back;
    }
}

// Adds organisations, jobs or employees of a folder, again in reverse query order and without
// clearing the list. data is rebound to the query chosen by ownerKind. An unknown kind or a
// missing picture ends the call before the database is touched.
void FillOfficeObjectList(int ownerKind, DataControl &data, AbList &list, const QString &folder, bool inArchive,
                          DataControl *emails, int flags2)
{
    // View 0 shows the large icons, the other views the small ones; only the set in use is checked
    // for the needed keys.
    AbList::ImageList *images = list.view() == 0 ? list.icons() : list.smallIcons();
    if (!images)
        return;
    QStringList keys;
    if (ownerKind == oOrganization_ID)
        keys = {QStringLiteral("Org"), QStringLiteral("SubDiv")};
    else if (ownerKind == oJob_ID)
        keys = {QStringLiteral("JobTitle")};
    else if (ownerKind == oEmployees_ID)
        keys = {QStringLiteral("Employee")};
    else
        return;
    for (const QString &k : keys)
        if (!images->contains(k))
            return;
    QString sql;
    if (ownerKind == oOrganization_ID)
        sql = OrganizationsOfProjectSql(folder, inArchive);
    else if (ownerKind == oJob_ID)
        sql = JobTitlesOfProjectSql(folder, inArchive);
    else
        sql = EmployeesOfProjectSql(folder, inArchive);
    bind(data, sql);
    if (!hasRow(data))
        return;
    Recordset &rs = data.recordset();
    rs.MoveLast();
    const qint64 count = rs.RecordCount();
    // Field list of Resources, read at the first row that needs addresses and reused for the rest;
    // empty means not read yet.
    QString resourceFields;
    for (qint64 i = 1; i <= count; ++i) {
        QString text, key;
        qint32 number = 0;
        bool skipRow = false;
        if (ownerKind == oOrganization_ID) {
            // A Parent ID other than 0 means a subdivision, which is listed only when flags2
            // contains ShowSubDiv. A skipped row must still reach the MovePrevious below, so it is
            // flagged instead of leaving the loop pass.
            if (NullConvLng(rs.value(QStringLiteral("Parent ID"))) != 0) {
                if (!(flags2 & ShowSubDiv))
                    skipRow = true;
                key = QStringLiteral("SubDiv");
            } else {
                key = QStringLiteral("Org");
            }
            text = NullConvStr(rs.value(QStringLiteral("Organization")));
            number = NullConvLng(rs.value(QStringLiteral("Organization ID")));
        } else if (ownerKind == oJob_ID) {
            key = QStringLiteral("JobTitle");
            text = NullConvStr(rs.value(QStringLiteral("JobTitle")));
            number = NullConvLng(rs.value(QStringLiteral("Job ID")));
        } else {
            key = QStringLiteral("Employee");
            text = PersonShownName(rs);
            number = NullConvLng(rs.value(QStringLiteral("Employee ID")));
        }
        if (!skipRow) {
            AbList::Item &item = list.append();
            const int index = list.count();
            item.text = text;
            item.icon = key;
            item.smallIcon = key;
            item.tag = number;
            if (ownerKind == oOrganization_ID) {
                list.setSubItem(index, 1, QStringLiteral(" Организация"));
            } else if (ownerKind == oJob_ID) {
                list.setSubItem(index, 1, QStringLiteral(" Организация - Должность"));
                // Sub-item tags carry the numbers of related objects, here the organisation the
                // job belongs to, so they can be reached without another query.
                list.setSubItemTag(index, 1, NullConvLng(rs.value(QStringLiteral("Organization ID"))));
            } else {
                list.setSubItem(index, 1, QStringLiteral(" Организация - Работник"));
                // The qualified field name is needed because the query returns Personal ID from
                // two tables. Sub-items 2 and 3 start with empty text and exist to hold the job
                // and organisation numbers; column 2 may receive the e-mail address below.
                list.setSubItemTag(index, 1, NullConvLng(rs.value(QStringLiteral("PersonalData.Personal ID"))));
                list.setSubItem(index, 2, QString());
                list.setSubItemTag(index, 2, NullConvLng(rs.value(QStringLiteral("Job ID"))));
                list.setSubItem(index, 3, QString());
                list.setSubItemTag(index, 3, NullConvLng(rs.value(QStringLiteral("Organization ID"))));
            }
            if (emails && list.columnHeaders() > 1) {
                if (resourceFields.isEmpty())
                    resourceFields = fl("Resources");
                // One query per item, of which only the first row is used. ownerKind serves here
                // as the OwnerType of the resource links too, so both numberings must stay equal.
                bind(*emails, emailsOfOwnerSql(number, ownerKind, resourceFields));
                if (hasRow(*emails))
                    list.setSubItem(index, 2, fieldStr(*emails, QStringLiteral("ResourceString")));
            }
        }
        if (i < count)
            rs.MovePrevious();
    }
}

// --- Contacts and positions ----------------------------------------------------------------

void FillEmailList(DataControl &data, AbList &list)
{
    qint64 count = 0;
    try {
        data.recordset().MoveLast();
        count = data.recordset().RecordCount();
    } catch (const Vb::VbError &) {
        count = 0;
    }
    // Cleared after the count is taken, so a failed or empty query still leaves an empty list.
    list.clear();
    for (qint64 i = 1; i <= count; ++i) {
        // Walking backwards while inserting at position 1 preserves the query's order: rows A, B,
        // C are inserted as C, B, A and read A, B, C.
        AbList::Item &item = list.insert(1);
        item.text = fieldStr(data, QStringLiteral("ResourceString"));
        item.icon = item.smallIcon = QStringLiteral("Mail");
        if (i < count)
            data.recordset().MovePrevious();
    }
    list.fitFirstColumn();
}

void FillPhoneList(DataControl &data, AbList &list)
{
    // Clearing comes before the row test, so a person without phones does not keep the previous
    // person's entries.
    list.clear();
    if (!hasRow(data))
        return;
    Recordset &rs = data.recordset();
    rs.MoveLast();
    const qint64 count = rs.RecordCount();
    for (qint64 i = 1; i <= count; ++i) {
        AbList::Item &item = list.insert(1);
        item.text = fieldStr(data, QStringLiteral("ResourceString"));
        item.icon = item.smallIcon = QStringLiteral("Phone");
        // The tag is the Resource ID, the number by which the record itself can be found again.
        item.tag = fieldLng(data, QStringLiteral("Resource ID"));
        if (list.columnHeaders() > 1)
            list.setSubItem(1, 1, QStringLiteral("Телефон"));
        if (i < count)
            rs.MovePrevious();
    }
}

void FillWebPageList(DataControl &data, AbList &list)
{
    list.clear();
    if (!hasRow(data))
        return;
    Recordset &rs = data.recordset();
    rs.MoveLast();
    const qint64 count = rs.RecordCount();
    for (qint64 i = 1; i <= count; ++i) {
        QString text = fieldStr(data, QStringLiteral("ResourceString")).trimmed();
        // An address of blanks only is shown as a placeholder, so the record stays visible and can
        // still be selected; the stored value is not changed.
        if (text.isEmpty())
            text = QStringLiteral("<Адрес не указан>");
        AbList::Item &item = list.insert(1);
        item.text = text;
        item.icon = item.smallIcon = QStringLiteral("IE");
        item.tag = fieldLng(data, QStringLiteral("Resource ID"));
        if (i < count)
            rs.MovePrevious();
    }
    list.fitFirstColumn();
}

// The outer joins keep a position whose job title or organisation row is missing; those fields
// then come back Null.
QString JobsOfPersonSql(qint32 person)
{
    QString s = QStringLiteral(
        "SELECT PersonalData.[Personal ID], PersonalData.FullName, Organizations.Organization, JobTitles.JobTitle, "
        "Organizations.[Organization ID], Organizations.[Parent ID], Employees.[Job ID], Employees.[Employee ID]   "
        "FROM ((Employees RIGHT JOIN PersonalData ON Employees.[Personal ID] = PersonalData.[Personal ID]) LEFT JOIN "
        "JobTitles ON Employees.[Job ID] = JobTitles.[Job ID]) LEFT JOIN Organizations ON JobTitles.[Organization ID] = "
        "Organizations.[Organization ID] ");
    // Both branches leave one bracket open on purpose; the common ending adds the Job ID condition
    // and closes it. Changing either text means recounting the brackets.
    if (person > 0)
        s += QStringLiteral(" WHERE (((PersonalData.[Personal ID])=") + n(person) + u')';
    else
        s += QStringLiteral(" WHERE ( (PersonalData.[Personal ID]=0) or (PersonalData.[Personal ID] Is Null) ");
    return s + QStringLiteral(" and (Employees.[Job ID]>0));");
}

void FillPersonJobsList(DataControl &jobs, DataControl &orgs, AbList &list)
{
    list.clear();
    // Sorting stays off during the fill because the code addresses the new item as number 1; a
    // sorted list could move it, and the job title would land on another row.
    list.setSorted(false);
    if (!hasRow(jobs))
        return;
    Recordset &rs = jobs.recordset();
    rs.MoveLast();
    const qint64 count = rs.RecordCount();
    for (qint64 i = 1; i <= count; ++i) {
        QString subdivisions, top;
        qint32 topNumber = 0;
        // Only the top organisation's name is used here. The outputs are fresh for each row, since
        // the chain walk leaves them untouched when it finds no top.
        ResolveOrganizationChain(fieldLng(jobs, QStringLiteral("Organization ID")), orgs, subdivisions, top, topNumber);
        // The number is the row's place in the query: of 3 rows, the first pass (i = 1) handles
        // the last and gives 3 - 1 + 1 = 3.
        if (top.isEmpty())
            top = QStringLiteral("<Организация ") + n(count - i + 1) + u'>';
        AbList::Item &item = list.insert(1);
        item.text = top;
        item.icon = item.smallIcon = QStringLiteral("Job");
        item.tag = fieldLng(jobs, QStringLiteral("Employee ID"));
        list.setSubItem(1, 1, fieldStr(jobs, QStringLiteral("JobTitle")).trimmed());
        if (i < count)
            rs.MovePrevious();
    }
    list.fitFirstColumn();
    list.setSorted(true);
}

// The caller initialises the outputs: names are added in front of whatever subdivisions holds, and
// topName and topNumber are set only when a top organisation is reached. A break in the chain can
// therefore leave subdivisions partly filled with no top name.
void ResolveOrganizationChain(qint32 number, DataControl &orgs, QString &subdivisions, QString &topName,
                              qint32 &topNumber)
{
    if (!hasRow(orgs) || number == 0)
        return;
    // Numbers already visited. Without them, two organisations naming each other as parent would
    // keep the loop running for ever.
    QSet<qint32> seen;
    Recordset &rs = orgs.recordset();
    while (!seen.contains(number)) {
        seen.insert(number);
        rs.MoveFirst();
        rs.FindFirst(QStringLiteral("[Organization ID]=") + n(number));
        if (rs.NoMatch())
            return;
        const QString name = fieldStr(orgs, QStringLiteral("Organization")).trimmed();
        const qint32 parent = fieldLng(orgs, QStringLiteral("Parent ID"));
        if (parent <= 0) {
            topName = name;
            topNumber = fieldLng(orgs, QStringLiteral("Organization ID"));
            return;
        }
        // Each parent goes in front, so the outermost comes first: starting from "Group" inside
        // "Department", the text grows from "Group" to "Department, Group". Nameless levels are
        // skipped to avoid stray commas.
        if (!name.isEmpty())
            subdivisions = subdivisions.isEmpty() ? name : name + QStringLiteral(", ") + subdivisions;
        number = parent;
    }
}

QString EmployeesOfPersonSql(qint32 person)
{
    return SelectAllFieldsSql(QStringLiteral("Employees"), GetDatabasePath()) + QStringLiteral(" where [Personal ID]=")
        + n(person) + QStringLiteral(" ;");
}

QString AppendSpaceIfAny(const QString &text) { return text.isEmpty() ? text : text + u' '; }
QString AppendDotIfAny(const QString &text) { return text.isEmpty() ? text : text + u'.'; }

// The fixed forms come first, then extra, then current. "Petrov", "Ivan", "Ilyich" give "Petrov
// Ivan Ilyich", "Ivan Ilyich Petrov", "Petrov I. I." and "I. I. Petrov".
QStringList FillDisplayNameVariants(const QString &family, const QString &given, const QString &patronymic,
                                    const QString &current, const QString &extra)
{
    auto S = AppendSpaceIfAny;
    auto D = AppendDotIfAny;
    // An empty name has an empty first letter, and AppendDotIfAny then adds nothing, so no lone
    // dot appears in the short forms.
    const QString gi = D(given.left(1));
    const QString pi = D(patronymic.left(1));
    QStringList entries = {
        Vb::Trim(S(family) + S(given) + S(patronymic)),
        Vb::Trim(S(given) + S(patronymic) + S(family)),
        Vb::Trim(S(family) + S(gi) + S(pi)),
        S(gi) + S(pi) + family,
    };
    if (!Vb::Trim(extra).isEmpty())
        entries << extra;
    // The name in use must remain among the choices. It is compared trimmed but added as given, so
    // only a form that differs by more than outer blanks makes a new entry.
    if (!entries.contains(Vb::Trim(current)))
        entries << current;
    return entries;
}

} // namespace Lomdex
