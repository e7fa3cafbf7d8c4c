// Library state, the database path, the field-list builders, creation and upgrade.

#include "Lomdex/LomdexDb.h"
#include "Lomdex/LomdexBoxes.h"
#include "Lomdex/NullConv.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Jet/JetSql.h"
#include "Quenta/cQuenta.h"

#include <QHash>

namespace Lomdex {

using namespace Dao;

QString &LibraryAppPath()
{
    static QString path;
    return path;
}

namespace {

struct BatchAnswers {
    Dao::SchemaWatch watch;
    QString appPath, dbPath;  // dbPath null until asked
    QHash<QString, QString> fieldLists;  // by path and table
};

thread_local BatchAnswers *t_batch = nullptr;

}  // namespace

LookupBatch::LookupBatch() : m_outer(t_batch == nullptr)
{
    if (m_outer)
        t_batch = new BatchAnswers;
}

LookupBatch::~LookupBatch()
{
    if (m_outer) {
        delete t_batch;
        t_batch = nullptr;
    }
}

QString GetDatabasePath()
{
    if (t_batch && !t_batch->dbPath.isNull() && t_batch->appPath == LibraryAppPath())
        return t_batch->dbPath;
    cQuenta &q = cQuenta::instance();
    q.setAppPath(LibraryAppPath());
    QString path = q.PathAndSlash(q.GetProjectsRoot()) + QStringLiteral("AddressBook.mdb");
    if (t_batch) {
        t_batch->appPath = LibraryAppPath();
        t_batch->dbPath = path;
    }
    return path;
}

QString TableFieldList(const QString &table, const QString &dbPath)
{
    const QString key = dbPath + u'\n' + table;
    if (t_batch) {
        const auto it = t_batch->fieldLists.constFind(key);
        if (it != t_batch->fieldLists.constEnd())
            return *it;
    }
    // The layer keeps the names for the file while its schema stays the same.
    const QString out = DBEngine::QualifiedFieldList(dbPath, table);
    if (t_batch)
        t_batch->fieldLists.insert(key, out);
    return out;
}

QString SelectAllFieldsSql(const QString &table, const QString &dbPath)
{
    return QStringLiteral("SELECT ") + TableFieldList(table, dbPath) + QStringLiteral(" from [") + table
        + QStringLiteral("] ");
}

QString BoolText(bool flag) { return flag ? QStringLiteral("True") : QStringLiteral("False"); }

QString ReservePath(const QString &path) { return cQuenta::instance().GetdbResPath(path); }

// --- Data-control helpers ------------------------------------------------------------------

void bind(DataControl &c, const QString &source, bool access)
{
    c.setDatabaseName(GetDatabasePath());
    if (access)
        c.setConnect(QStringLiteral("Access"));
    c.setRecordSource(source);
    c.Refresh();
}

void unbind(DataControl &c)
{
    c.setDatabaseName(QString());
    c.Refresh();
}

void settle(Recordset &rs)
{
    if (!rs.isValid() || !rs.isOpen())
        return;
    QByteArray mark;
    try {
        if (rs.AbsolutePosition() >= 0)
            mark = rs.Bookmark();
        if (rs.RecordCount() > 0 || rs.AbsolutePosition() >= 0 || !rs.eof())
            rs.MoveLast();
        if (!mark.isEmpty())
            rs.setBookmark(mark);
    } catch (const Vb::VbError &) {
    }
}

void addProjectLink(Recordset &rs, qint32 owner, int ownerType, const QString &project, bool inArchive)
{
    settle(rs);
    rs.AddNew();
    rs.setValue(QStringLiteral("Owner ID"), owner);
    rs.setValue(QStringLiteral("OwnerType"), ownerType);
    rs.setValue(QStringLiteral("Project"), project.isEmpty() ? QVariant() : QVariant(project));
    rs.setValue(QStringLiteral("InsArcPrj"), inArchive);
    rs.Update();
}

bool hasRow(DataControl &c)
{
    Recordset &rs = c.recordset();
    return rs.isValid() && rs.isOpen() && rs.AbsolutePosition() >= 0;
}

QString fieldStr(DataControl &c, const QString &name) { return NullConv::NullConvStr(c.recordset().value(name)); }
qint32 fieldLng(DataControl &c, const QString &name) { return NullConv::NullConvLng(c.recordset().value(name)); }

// --- Upgrade -------------------------------------------------------------------------------

namespace {

// Runs one step of the upgrade; a failing step is skipped.
template <typename F>
void skip(F &&f)
{
    try {
        f();
    } catch (const Vb::VbError &) {
    }
}

TableDef lookUp(Database &db, const QString &name)
{
    try {
        return db.TableDefs().Item(name);
    } catch (const Vb::VbError &e) {
        if (e.number() != errItemNotFound)
            throw;
        return db.CreateTableDef(name);
    }
}

struct FieldSpec {
    const char *name;
    int type;
    int size;
};

void addFields(TableDef &td, std::initializer_list<FieldSpec> fields)
{
    for (const FieldSpec &f : fields)
        skip([&] { td.Fields().Append(td.CreateField(QString::fromUtf8(f.name), f.type, f.size)); });
}

void setDefaultZero(TableDef &td, const QString &field)
{
    skip([&] { td.Fields().Item(field).setDefaultValue(QStringLiteral("0")); });
}

void appendTable(Database &db, TableDef &td)
{
    skip([&] {
        if (!td.isStored())
            db.TableDefs().Append(td);
    });
}

void execute(Database &db, const QString &sql)
{
    skip([&] { db.Execute(sql); });
}

void UpgradeResourcesTable(TableDef &td, Database &db)
{
    addFields(td, {{"ResourceString", dbText, 255}, {"ResourceType", dbLong, 0}, {"ResourceSubType", dbLong, 0}});
    setDefaultZero(td, QStringLiteral("ResourceType"));
    setDefaultZero(td, QStringLiteral("ResourceSubType"));
    appendTable(db, td);
    execute(db, QStringLiteral("Alter Table [Resources] Add Column [Resource ID] Counter"));
}

void UpgradeResourcesOwnersTable(TableDef &td, Database &db)
{
    addFields(td, {{"Resource ID", dbLong, 0}, {"Owner ID", dbLong, 0}, {"OwnerType", dbLong, 0}});
    appendTable(db, td);
}

// A stored definition again after its table was appended (new definitions become stored).
TableDef stored(Database &db, TableDef td)
{
    try {
        return db.TableDefs().Item(td.Name());
    } catch (const Vb::VbError &) {
        return td;
    }
}

void convertEmailLayout(Database &db, TableDef &emails, TableDef &owners)
{
    skip([&] { emails.setName(QStringLiteral("Resources")); });
    skip([&] { emails.Fields().Item(QStringLiteral("E-mailAdress")).setName(QStringLiteral("ResourceString")); });
    UpgradeResourcesTable(emails, db);
    UpgradeResourcesOwnersTable(owners, db);
    owners = stored(db, owners);
    skip([&] {
        Recordset res = db.OpenRecordset(QStringLiteral("Resources"));
        Recordset links = db.OpenRecordset(QStringLiteral("ResourcesOwners"));
        if (res.AbsolutePosition() >= 0) {
            res.MoveLast();
            const qint64 n = res.RecordCount();
            for (qint64 i = 1; i <= n; ++i) {
                skip([&] {
                    res.Edit();
                    res.setValue(QStringLiteral("ResourceType"), rsEmail);
                    res.setValue(QStringLiteral("ResourceSubType"), 0);
                    res.Update();
                });
                skip([&] {
                    links.AddNew();
                    links.setValue(QStringLiteral("Owner ID"),
                                   NullConv::NullConvLng(res.value(QStringLiteral("Personal ID"))));
                    links.setValue(QStringLiteral("OwnerType"), oPersonal_ID);
                    links.setValue(QStringLiteral("Resource ID"),
                                   NullConv::NullConvLng(res.value(QStringLiteral("Resource ID"))));
                    links.Update();
                });
                if (i < n)
                    res.MovePrevious();
            }
        }
        res.Close();
        links.Close();
    });
    skip([&] { emails.Fields().Delete(QStringLiteral("Personal ID")); });
}

void upgradeProjects(Database &db, TableDef &td)
{
    skip([&] { td.Fields().Item(QStringLiteral("Personal ID")).setName(QStringLiteral("Owner ID")); });
    addFields(td, {{"Owner ID", dbLong, 0}, {"OwnerType", dbLong, 0}});
    setDefaultZero(td, QStringLiteral("OwnerType"));
    addFields(td, {{"Project", dbText, 255}, {"InsArcPrj", dbBoolean, 0}});
    if (td.isStored()) {
        skip([&] {
            // A Null kind names a person.
            db.Execute(QStringLiteral("UPDATE Projects SET OwnerType = 0 WHERE OwnerType Is Null"));
        });
    }
    appendTable(db, td);
}

void upgradeOrganizations(Database &db, TableDef &td)
{
    skip([&] { td.Fields().Item(QStringLiteral("Personal ID")).setRequired(false); });
    addFields(td, {{"Organization", dbText, 255}, {"Parent ID", dbLong, 0}});
    skip([&] { td.Fields().Item(QStringLiteral("Parent ID")).setRequired(false); });
    appendTable(db, td);
    execute(db, QStringLiteral("Alter Table [Organizations] Add Column [Organization ID] Counter"));
    td = stored(db, td);
    bool oldLayout = false;
    skip([&] { oldLayout = td.Fields().contains(QStringLiteral("Personal ID")); });
    if (!oldLayout)
        return;
    skip([&] {
        Recordset orgs = db.OpenRecordset(QStringLiteral("Organizations"));
        Recordset jobs = db.OpenRecordset(QStringLiteral("JobTitles"));
        Recordset emps = db.OpenRecordset(QStringLiteral("Employees"));
        if (orgs.AbsolutePosition() >= 0) {
            orgs.MoveLast();
            const qint64 n = orgs.RecordCount();
            for (qint64 i = 1; i <= n; ++i) {
                skip([&] {
                    if (NullConv::NullConvStr(orgs.value(QStringLiteral("Organization"))).trimmed().isEmpty()) {
                        orgs.Delete();
                        return;
                    }
                    orgs.Edit();
                    orgs.setValue(QStringLiteral("Parent ID"),
                                  NullConv::NullConvLng(orgs.value(QStringLiteral("Parent ID"))));
                    jobs.AddNew();
                    jobs.setValue(QStringLiteral("Organization ID"),
                                  NullConv::NullConvLng(orgs.value(QStringLiteral("Organization ID"))));
                    const qint32 job = NullConv::NullConvLng(jobs.value(QStringLiteral("Job ID")));
                    jobs.Update();
                    emps.AddNew();
                    emps.setValue(QStringLiteral("Job ID"), job);
                    emps.setValue(QStringLiteral("Personal ID"),
                                  NullConv::NullConvLng(orgs.value(QStringLiteral("Personal ID"))));
                    emps.Update();
                    orgs.Update();
                });
                if (i < n)
                    skip([&] { orgs.MovePrevious(); });
            }
        }
        orgs.Close();
        jobs.Close();
        emps.Close();
    });
    skip([&] { td.Fields().Delete(QStringLiteral("Personal ID")); });
}


bool ignorableCloseError(int n) { return n == 3191 || n == 3219 || n == 3283 || n == 3367; }

} // namespace

void UpgradeDatabase(const QString &path)
{
    const QString resPath = ReservePath(path);
    Database db;
    if (Fso::FileExists(path)) {
        db = DBEngine::OpenDatabase(path);
    } else if (!resPath.isEmpty() && !WinPath::samePath(resPath, path) && Fso::FileExists(resPath)) {
        Fso::CopyFile(resPath, path, false);
        db = DBEngine::OpenDatabase(path);
    } else {
        db = DBEngine::CreateDatabase(path, dbLangGeneral, dbVersion30 | dbEncrypt);
    }

    TableDef personal, photo, projects, owners;
    skip([&] { personal = lookUp(db, QStringLiteral("PersonalData")); });
    skip([&] { photo = lookUp(db, QStringLiteral("Photo")); });
    skip([&] { projects = lookUp(db, QStringLiteral("Projects")); });
    skip([&] { owners = lookUp(db, QStringLiteral("ResourcesOwners")); });

    TableDef resources;
    bool converted = false;
    skip([&] {
        if (db.TableDefs().contains(QStringLiteral("E-MailAdresses"))) {
            resources = db.TableDefs().Item(QStringLiteral("E-MailAdresses"));
            convertEmailLayout(db, resources, owners);
            converted = true;
        }
    });
    if (!converted)
        skip([&] { resources = lookUp(db, QStringLiteral("Resources")); });
    resources = stored(db, resources);
    skip([&] { UpgradeResourcesTable(resources, db); });
    owners = stored(db, owners);
    skip([&] { UpgradeResourcesOwnersTable(owners, db); });

    TableDef orgs, employees, jobs, phoneTypes, rooms, addresses, addrOwners;
    skip([&] { orgs = lookUp(db, QStringLiteral("Organizations")); });
    skip([&] { employees = lookUp(db, QStringLiteral("Employees")); });
    skip([&] { jobs = lookUp(db, QStringLiteral("JobTitles")); });
    skip([&] { phoneTypes = lookUp(db, QStringLiteral("PhoneTypes")); });
    skip([&] { rooms = lookUp(db, QStringLiteral("Rooms")); });
    skip([&] { addresses = lookUp(db, QStringLiteral("PostAddresses")); });
    skip([&] { addrOwners = lookUp(db, QStringLiteral("AddressesOwners")); });

    skip([&] {
        addFields(addresses, {{"PostIndex", dbText, 50}, {"Address", dbText, 50}, {"aParent ID", dbLong, 0},
                              {"aType", dbLong, 0}});
        appendTable(db, addresses);
        execute(db, QStringLiteral("Alter Table PostAddresses Add Column [Address ID] Counter"));
    });
    skip([&] {
        addFields(addrOwners, {{"Address ID", dbLong, 0}, {"Owner ID", dbLong, 0}, {"OwnerType", dbLong, 0}});
        setDefaultZero(addrOwners, QStringLiteral("OwnerType"));
        appendTable(db, addrOwners);
    });
    skip([&] {
        addFields(rooms, {{"Organization ID", dbLong, 0}, {"RoomName", dbText, 255}, {"IsContainer", dbBoolean, 0},
                          {"rParent ID", dbLong, 0}});
        appendTable(db, rooms);
        execute(db, QStringLiteral("Alter Table Rooms Add Column [Room ID] Counter"));
    });
    skip([&] {
        addFields(phoneTypes, {{"typeName", dbText, 50}});
        appendTable(db, phoneTypes);
        execute(db, QStringLiteral("Alter Table PhoneTypes Add Column [type ID] Counter"));
    });
    skip([&] {
        addFields(jobs, {{"Organization ID", dbLong, 0}, {"JobTitle", dbText, 255}});
        appendTable(db, jobs);
        execute(db, QStringLiteral("Alter Table JobTitles Add Column [Job ID] Counter"));
    });
    skip([&] {
        addFields(employees, {{"Job ID", dbLong, 0}, {"Personal ID", dbLong, 0}, {"Room ID", dbLong, 0}});
        appendTable(db, employees);
        execute(db, QStringLiteral("Alter Table Employees Add Column [Employee ID] Counter"));
    });
    skip([&] {
        addFields(personal, {{"FirstName", dbText, 50}, {"MiddleName", dbText, 50}, {"SurName", dbText, 50},
                             {"FullName", dbText, 255}});
        for (const char *f : {"FirstName", "MiddleName", "SurName", "FullName"})
            skip([&] { personal.Fields().Item(QString::fromUtf8(f)).setAllowZeroLength(true); });
        skip([&] { personal.Fields().Delete(QStringLiteral("InsArcPrj")); });
        appendTable(db, personal);
        execute(db, QStringLiteral("Alter Table PersonalData Add Column [Personal ID] Counter"));
    });
    skip([&] {
        addFields(photo, {{"Personal ID", dbLong, 0}, {"Photo", dbLongBinary, 0}});
        appendTable(db, photo);
        execute(db, QStringLiteral("Alter Table Photo Add Column [Photo ID] Counter"));
    });
    skip([&] { upgradeProjects(db, projects); });
    skip([&] { upgradeOrganizations(db, orgs); });

    auto failed = [&](const Vb::VbError &e) {
        Lomdex::MsgBox(QStringLiteral("Ошибка № ") + QString::number(e.number()) + QStringLiteral("\r\n")
                           + e.description(),
                       Boxes::vbOKOnly);
    };
    try {
        db.Close();
    } catch (const Vb::VbError &e) {
        if (!ignorableCloseError(e.number())) {
            failed(e);
            db.Close();
            return;
        }
    }
    try {
        Files::SetAttr(path, Files::vbHidden);
    } catch (const Vb::VbError &e) {
        if (!ignorableCloseError(e.number()))
            failed(e);
    }
}

} // namespace Lomdex
