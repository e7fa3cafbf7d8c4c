// DAO semantics over the fixture database: counts, moves, finds, edits, errors, schema changes,
// compaction and several connections.

#include "Platform/Jet/DataControl.h"
#include "Platform/Jet/JetSql.h"
#include "Platform/Jet/tests/JetFixture.h"

#include "Platform/Core/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <csignal>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Dao;

namespace {

// Checks Dao through its public calls, nearly every test starting from a new fixture database that
// SetUp creates and keeps open in db. errorOf runs a call and gives the number of the Vb::VbError
// it throws, or 0 when it throws nothing, so an expected error also fails the test when the call
// succeeds. JetFixture::render turns a recordset into text, with a semicolon between records and a
// bar between fields. Tests about compaction, exclusive opening or a killed process close db at
// the point where the file must be free.
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Vb::VbError &e) {
        return e.number();
    }
    return 0;
}

class DaoTest : public ::testing::Test {
protected:
    void SetUp() override { db = JetFixture::create(); }
    // The busy timeout is static in DBEngine, so the 100 and 200 that the lock tests set would
    // otherwise stay in force for the tests after them.
    void TearDown() override { DBEngine::setBusyTimeout(5000); }
    Database db;
};

// A query counts the records reached so far: 1 after opening, 2 after a move, and all 5 only when
// the last one has been visited.
TEST_F(DaoTest, RecordCountIsCompleteOnlyAfterMoveLast)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("Select * From Projects Order By Project"));
    EXPECT_EQ(rs.RecordCount(), 1);
    rs.MoveNext();
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 5);
    // Positions start at 0, so the last of five records is at 4.
    EXPECT_EQ(rs.AbsolutePosition(), 4);
    rs.MoveFirst();
    // Going back does not lower the count; it stays at the furthest record reached.
    EXPECT_EQ(rs.RecordCount(), 5);

    // A table-type recordset knows its count at once.
    Recordset table = db.OpenRecordset(QStringLiteral("Projects"));
    EXPECT_EQ(table.Type(), dbOpenTable);
    EXPECT_EQ(table.RecordCount(), 5);

    // No letter has the key 0, which gives a recordset without records: both ends are true at once
    // and there is no position.
    Recordset empty = db.OpenRecordset(QStringLiteral("Select * From Letters Where key = 0"));
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_TRUE(empty.eof());
    EXPECT_TRUE(empty.bof());
    EXPECT_EQ(empty.AbsolutePosition(), -1);
}

// Walks the three packs past both ends. The first step beyond an end is allowed and leaves no
// current record; a second step the same way is an error.
TEST_F(DaoTest, MovesAndPositions)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("Select N From Packs Order By N"));
    EXPECT_FALSE(rs.bof());
    rs.MovePrevious();
    EXPECT_TRUE(rs.bof());
    EXPECT_EQ(rs.AbsolutePosition(), -1);
    EXPECT_EQ(errorOf([&] { rs.MovePrevious(); }), errNoCurrentRecord);
    // Standing before the first record, a field can be named but its value cannot be read.
    EXPECT_EQ(errorOf([&] { rs["N"].Value(); }), errNoCurrentRecord);
    // From before the beginning, one step forward is the first record again.
    rs.MoveNext();
    EXPECT_EQ(rs["N"].toLong(), 1);
    // Position 2 is the third record, whose N is 3.
    rs.setAbsolutePosition(2);
    EXPECT_EQ(rs["N"].toLong(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.eof());
    EXPECT_EQ(errorOf([&] { rs.MoveNext(); }), errNoCurrentRecord);
    // There are only positions 0 to 2. The refused call leaves the recordset at its end, which is
    // why MovePrevious below lands on the last record.
    EXPECT_EQ(errorOf([&] { rs.setAbsolutePosition(7); }), errInvalidArgument);
    rs.MovePrevious();
    EXPECT_EQ(rs["N"].toLong(), 3);

    Recordset empty = db.OpenRecordset(QStringLiteral("Select N From Packs Where N > 100"));
    // With no records, even the moves to the first and last one are errors, unlike MoveNext on a
    // filled recordset.
    EXPECT_EQ(errorOf([&] { empty.MoveFirst(); }), errNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { empty.MoveLast(); }), errNoCurrentRecord);
}

// A bookmark taken on the second record brings the recordset back to it from the last one.
TEST_F(DaoTest, BookmarksReturnToTheRecord)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("Projects"));
    rs.MoveNext();
    const QByteArray mark = rs.Bookmark();
    const QString project = rs["Project"].toString();
    rs.MoveLast();
    rs.setBookmark(mark);
    EXPECT_EQ(rs["Project"].toString(), project);
    // A bookmark that no record of the table has is refused with an error and not taken as the end
    // of the recordset.
    EXPECT_EQ(errorOf([&] { rs.setBookmark("999"); }), errInvalidBookmark);
}

// Find criteria are Jet expressions over the fields of the recordset, and text in them is compared
// without regard to case, Cyrillic letters included.
TEST_F(DaoTest, FindUsesJetCriteriaAndTextComparison)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("Select Projects.[Obj ID], Projects.ObjType, Projects.Project From Projects"));
    // The criterion is in small letters while the stored path has capitals.
    rs.FindFirst(QStringLiteral(R"(Project = "c:\проекты\а")"));
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs["Obj ID"].toLong(), 1);
    EXPECT_EQ(rs["ObjType"].toLong(), 1);

    rs.FindFirst(QStringLiteral("[Obj ID]=1"));
    EXPECT_EQ(rs.AbsolutePosition(), 0);
    // FindNext starts after the current record. Obj ID 1 stands at positions 0 and 1, so the
    // search from 0 stops at 1, and the next one finds nothing. The field may carry its table
    // name.
    rs.FindNext(QStringLiteral("[Projects].[Obj ID]=1"));
    EXPECT_EQ(rs.AbsolutePosition(), 1);
    EXPECT_EQ(rs["Project"].toString(), QStringLiteral("C:\\Проекты\\А\\Sub"));
    rs.FindNext(QStringLiteral("[Obj ID]=1"));
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs.AbsolutePosition(), 1);  // a failed find keeps the record

    // The asterisk is Jet's wildcard. FindLast searches from the end and stops at Obj ID 3;
    // FindPrevious goes on backwards from there to 2.
    rs.FindLast(QStringLiteral(R"(Project Like "C:\PROJ*")"));
    EXPECT_EQ(rs["Obj ID"].toLong(), 3);
    rs.FindPrevious(QStringLiteral(R"(Project Like "C:\PROJ*")"));
    EXPECT_EQ(rs["Obj ID"].toLong(), 2);

    // The text contains double quotes. Put into the criterion as it is, it would close the literal
    // early and add a condition true for every record; quoted, it is one value that no project
    // equals.
    rs.FindFirst(QStringLiteral("Project = ") + JetSql::quote(QStringLiteral(R"(a" or "1"="1)")));
    EXPECT_TRUE(rs.NoMatch());
}

// The number is given out by AddNew itself, so a caller can use the key of a record, for instance
// in a related table, before saving it.
TEST_F(DaoTest, AddNewShowsTheAutoNumberBeforeUpdate)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("Packs"));
    EXPECT_EQ(rs.EditMode(), dbEditNone);
    rs.AddNew();
    EXPECT_EQ(rs.EditMode(), dbEditAdd);
    const qint64 n = rs["N"].toLong();
    // The fixture has packs 1 to 3.
    EXPECT_EQ(n, 4);
    EXPECT_EQ(rs["Deleted"].Value(), QVariant(false));  // a Yes/No field starts as False
    rs["Name"] = QStringLiteral("Новая");
    rs.Update();
    EXPECT_EQ(rs.EditMode(), dbEditNone);
    // A table-type recordset counts the new record at once, without a MoveLast.
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.MoveLast();
    EXPECT_EQ(rs["N"].toLong(), 4);
    EXPECT_EQ(rs["Name"].toString(), QStringLiteral("Новая"));

    // A cancelled AddNew uses its number up, and a deleted key never comes back.
    rs.AddNew();
    EXPECT_EQ(rs["N"].toLong(), 5);
    rs.CancelUpdate();
    rs.MoveLast();
    rs.Delete();
    // The deleted record stays the current one until the next move, but its fields can no longer
    // be read.
    EXPECT_EQ(errorOf([&] { rs["N"].Value(); }), errRecordDeleted);
    rs.AddNew();
    // Number 5 went with the cancelled record and 4 with the deleted one, so the counter goes on
    // to 6.
    EXPECT_EQ(rs["N"].toLong(), 6);
    rs.Update();
    // An INSERT statement draws on the same counter as AddNew, hence 7.
    db.Execute(R"(INSERT INTO Packs (Name) VALUES ("SQL"))");
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("Select max(N) as m From Packs"))["m"].toLong(), 7);
}

// A join can be edited when its rows lead back to stored records; the change goes to the Letters
// table and shows in the recordset too.
TEST_F(DaoTest, EditUpdatesTheTableAndEveryRowOfTheRecord)
{
    Recordset rs = db.OpenRecordset(QStringLiteral(
        "Select Letters.key, Letters.Subject, PackItems.Pack_N From Letters INNER JOIN PackItems ON Letters.key = PackItems.Msg_N "
        "Where PackItems.Pack_N = 1 Order By Letters.key"));
    ASSERT_TRUE(rs.Updatable());
    // Assigning to a field needs Edit or AddNew first, and so does Update.
    EXPECT_EQ(errorOf([&] { rs["Subject"] = QStringLiteral("x"); }), errUpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs.Update(); }), errUpdateWithoutEdit);
    rs.Edit();
    EXPECT_EQ(rs.EditMode(), dbEditInProgress);
    rs["Subject"] = QStringLiteral("Изменено");
    // The AutoNumber key refuses a value even during an edit. The refusal does not end the edit:
    // the Subject set before it is still saved by Update.
    EXPECT_EQ(errorOf([&] { rs["key"] = 5; }), errFieldCannotBeUpdated);
    rs.Update();
    EXPECT_EQ(rs["Subject"].toString(), QStringLiteral("Изменено"));
    // Read through a second recordset, so that the value comes from the table and not from the row
    // held by rs.
    Recordset check = db.OpenRecordset(QStringLiteral("Select Subject From Letters Where key = 1"));
    EXPECT_EQ(check["Subject"].toString(), QStringLiteral("Изменено"));

    // Moving away drops an edit that was not saved.
    rs.Edit();
    rs["Subject"] = QStringLiteral("lost");
    rs.MoveNext();
    rs.MovePrevious();
    EXPECT_EQ(rs["Subject"].toString(), QStringLiteral("Изменено"));

    // A grouped row stands for several letters, so there is no single record an edit could go to.
    Recordset grouped = db.OpenRecordset(QStringLiteral("Select MailFolder, count(*) as n From Letters Group By MailFolder"));
    EXPECT_FALSE(grouped.Updatable());
    EXPECT_EQ(errorOf([&] { grouped.Edit(); }), errReadOnly);
}

// Rules of the stored fields hold for recordsets and for SQL statements alike. Some are checked
// when a value is assigned, others only when the record is saved.
TEST_F(DaoTest, FieldRulesOfTheSchema)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("Letters"));
    rs.AddNew();
    rs["Subject"] = QString();  // "" into a field that refuses zero-length text
    rs["MailFolder"] = QStringLiteral("Inbox");
    // The failed Update leaves the new record open, so the field can be corrected and Update
    // called again.
    EXPECT_EQ(errorOf([&] { rs.Update(); }), errZeroLength);
    // An empty QVariant is Null, which this field accepts although it refuses "".
    rs["Subject"] = QVariant();
    rs.Update();
    EXPECT_EQ(errorOf([&] { db.Execute(R"(Update Letters Set Subject = "" Where key = 1)"); }), errZeroLength);

    rs.AddNew();
    // Length is checked on assignment, before any Update: 300 characters do not fit.
    EXPECT_EQ(errorOf([&] { rs["Subject"] = QString(300, u'a'); }), errFieldTooSmall);
    rs.CancelUpdate();
    // The first CancelUpdate ended the new record, so there is nothing left to cancel.
    EXPECT_EQ(errorOf([&] { rs.CancelUpdate(); }), errUpdateWithoutEdit);

    // Packs.Comments allows "", a Null read as text is error 94.
    Recordset packs = db.OpenRecordset(QStringLiteral("Select * From Packs Order By N"));
    // Pack 1 has "" in Comments and pack 2 has Null; reading as text accepts the first and raises
    // an error for the second.
    EXPECT_EQ(packs["Comments"].toString(), QString());
    packs.MoveNext();
    EXPECT_TRUE(packs["Comments"].isNull());
    EXPECT_EQ(errorOf([&] { packs["Comments"].toString(); }), errInvalidUseOfNull);
    EXPECT_EQ(packs["Name"].Size(), 255);
    EXPECT_EQ(packs["Deleted"].Value(), QVariant(true));
    // The name is looked up by the index operator itself, so the error comes without reading a
    // value.
    EXPECT_EQ(errorOf([&] { packs["Nope"]; }), errItemNotFound);
}

// Runs the schema steps a program repeats on a database that may already have them; each clash
// must give its own error number, since callers tell the cases apart by it.
TEST_F(DaoTest, SchemaStepsRaiseTheEngineErrors)
{
    EXPECT_EQ(errorOf([&] { db.TableDefs()(QStringLiteral("Rules")); }), errItemNotFound);

    // Table names are found without regard to case: the table is stored as Packs.
    TableDef packs = db.TableDefs()(QStringLiteral("packs"));
    EXPECT_TRUE(packs.isStored());
    EXPECT_EQ(packs.Fields().Count(), 4);
    FieldDef again = packs.CreateField(QStringLiteral("Name"), dbText, 50);
    // The clash is found by name alone; the new size of 50 is not applied to the stored field.
    EXPECT_EQ(errorOf([&] { packs.Fields().Append(again); }), errFieldExists);
    EXPECT_EQ(packs.Fields()(QStringLiteral("Name")).Size(), 255);  // stays as stored
    // A stored field cannot be turned into a counter afterwards.
    EXPECT_EQ(errorOf([&] { packs.Fields()(QStringLiteral("N")).setAttributes(dbAutoIncrField); }), errInvalidOperation);
    IndexDef idx = packs.CreateIndex(QStringLiteral("N"));
    idx.Fields().Append(idx.CreateField(QStringLiteral("N")));
    idx.setPrimary(true);
    // Packs already has a primary key, and a table can have only one.
    EXPECT_EQ(errorOf([&] { packs.Indexes().Append(idx); }), errPrimaryKeyExists);
    // The definition came from the stored table, so appending it would create that table a second
    // time.
    EXPECT_EQ(errorOf([&] { db.TableDefs().Append(packs); }), errObjectExists);
    EXPECT_EQ(errorOf([&] { packs.Fields()(QStringLiteral("Nope")); }), errItemNotFound);

    // Settings set again on a stored field take effect, and setting the same again is a no-op.
    FieldDef comments = packs.Fields()(QStringLiteral("Comments"));
    // On a stored field the setter changes the table at once; the INSERT below is already judged
    // by the new rule.
    comments.setAllowZeroLength(false);
    EXPECT_EQ(errorOf([&] { db.Execute(R"(INSERT INTO Packs (Name, Comments) VALUES ("a", ""))"); }), errZeroLength);
    comments.setAllowZeroLength(true);
    packs.Fields()(QStringLiteral("Deleted")).setDefaultValue(QStringLiteral("True"));
    db.Execute(R"(INSERT INTO Packs (Name, Comments) VALUES ("b", ""))");
    Recordset rs = db.OpenRecordset(QStringLiteral(R"(Select N, Deleted From Packs Where Name = "b")"));
    EXPECT_TRUE(rs["Deleted"].toBool());
    // The refused insert of "a" did not use up a number, so "b" gets 4, right after the fixture's
    // three packs.
    EXPECT_EQ(rs["N"].toLong(), 4);  // the rebuild kept the counter
    // The default was given as True and reads back as -1, the stored form of a Yes/No value.
    EXPECT_EQ(db.TableDefs()(QStringLiteral("Packs")).Fields()(QStringLiteral("Deleted")).DefaultValue(), QStringLiteral("-1"));

    // Name is left out of the INSERT and would be Null, which the field now refuses.
    packs.Fields()(QStringLiteral("Name")).setRequired(true);
    EXPECT_EQ(errorOf([&] { db.Execute(QStringLiteral("INSERT INTO Packs (Deleted) VALUES (False)")); }), errRequired);

    TableDef empty = db.CreateTableDef(QStringLiteral("Empty"));
    // A table needs at least one field before it can be appended.
    EXPECT_EQ(errorOf([&] { db.TableDefs().Append(empty); }), errNoFields);
}

// Takes an old table through a typical upgrade: rename a field, add one with a default, add a
// counter, drop a field. The two existing records must come through each step.
TEST_F(DaoTest, UpgradeAddsFieldsCountersAndDropsOldOnes)
{
    db.Execute(QStringLiteral("Create Table Resources ([Personal ID] Long, [E-mailAdress] Text(255))"));
    db.Execute(R"(INSERT INTO Resources ([Personal ID], [E-mailAdress]) VALUES (7, "a@b.c"))");
    db.Execute(R"(INSERT INTO Resources ([Personal ID], [E-mailAdress]) VALUES (8, "d@e.f"))");
    TableDef res = db.TableDefs()(QStringLiteral("Resources"));
    res.Fields()(QStringLiteral("E-mailAdress")).setName(QStringLiteral("ResourceString"));
    FieldDef type = res.CreateField(QStringLiteral("ResourceType"), dbLong);
    res.Fields().Append(type);
    // The default is set after the field is in the table, so it holds for records added later; the
    // two old ones keep Null in ResourceType.
    type.setDefaultValue(QStringLiteral("0"));
    // A counter added to a filled table numbers the records already there, here 1 and 2.
    db.Execute(QStringLiteral("Alter Table [Resources] Add Column [Resource ID] Counter"));
    // Running the same statement again reports the existing field, so a repeated upgrade can
    // recognise a step already done.
    EXPECT_EQ(errorOf([&] { db.Execute(QStringLiteral("Alter Table [Resources] Add Column [Resource ID] Counter")); }),
              errFieldExists);
    res.Fields().Delete(QStringLiteral("Personal ID"));

    // The names follow the stored layout, also through a definition taken before the changes and
    // after a change made over another connection.
    const QStringList upgraded{"ResourceString", "ResourceType", "Resource ID"};
    EXPECT_EQ(res.Fields().Names(), upgraded);
    {
        // The definition res was taken over the first connection, yet it must list the field this
        // second one adds.
        Database other = DBEngine::OpenDatabase(db.Name());
        other.Execute(QStringLiteral("Alter Table [Resources] Add Column [Note] Text(20)"));
        other.Close();
    }
    EXPECT_EQ(res.Fields().Names(), upgraded + QStringList{"Note"});
    res.Fields().Delete(QStringLiteral("Note"));
    TableDef fresh = db.CreateTableDef(QStringLiteral("Fresh"));
    EXPECT_EQ(fresh.Fields().Names(), QStringList());
    fresh.Fields().Append(fresh.CreateField(QStringLiteral("B"), dbLong));
    fresh.Fields().Append(fresh.CreateField(QStringLiteral("a")));
    // A definition not yet stored lists its fields in the order they were appended, neither sorted
    // nor changed in case.
    EXPECT_EQ(fresh.Fields().Names(), QStringList({"B", "a"}));

    TableDef after = db.TableDefs()(QStringLiteral("Resources"));
    ASSERT_EQ(after.Fields().Count(), 3);
    EXPECT_EQ(after.Fields().Item(2).Name(), QStringLiteral("Resource ID"));  // the counter is the last field
    // Attributes is a set of flags, so the counter flag is masked out before it is compared.
    EXPECT_EQ(after.Fields().Item(2).Attributes() & dbAutoIncrField, dbAutoIncrField);
    Recordset rs = db.OpenRecordset(QStringLiteral("Resources"));
    EXPECT_EQ(JetFixture::render(rs), QStringLiteral("a@b.c||1;d@e.f||2"));  // old rows: Null, not the default
    // The counter goes on after the two numbered records, and the new record, unlike the old ones,
    // starts with the default 0.
    rs.AddNew();
    EXPECT_EQ(rs["Resource ID"].toLong(), 3);
    EXPECT_EQ(rs["ResourceType"].toLong(), 0);
    rs.Update();
}

// Fields go into the definition first and get their properties afterwards, so a FieldDef must
// still act on the table definition after Append.
TEST_F(DaoTest, NewTableWithPropertiesAndPrimaryKey)
{
    TableDef td = db.CreateTableDef(QStringLiteral("Accounts"));
    FieldDef user = td.CreateField(QStringLiteral("User"), dbText, 255);
    td.Fields().Append(user);
    user.setRequired(true);
    FieldDef port = td.CreateField(QStringLiteral("POPport"), dbLong);
    td.Fields().Append(port);
    port.setDefaultValue(QStringLiteral("110"));
    FieldDef at = td.CreateField(QStringLiteral("@after"), dbText, 255);
    td.Fields().Append(at);
    db.TableDefs().Append(td);
    // The definition now stands for the stored table.
    EXPECT_TRUE(td.isStored());
    // Looked up afresh, the stored field has the setting made through user after it was appended.
    EXPECT_TRUE(db.TableDefs()(QStringLiteral("Accounts")).Fields()(QStringLiteral("User")).Required());

    Recordset rs = db.OpenRecordset(QStringLiteral("Accounts"), dbOpenDynaset);
    rs.AddNew();
    // The default was given as text but is a number in the new record, and it shows before Update.
    EXPECT_EQ(rs["POPport"].toLong(), 110);
    // User is still Null, so saving fails. The new record stays open, and the same Update succeeds
    // once the field is filled.
    EXPECT_EQ(errorOf([&] { rs.Update(); }), errRequired);
    rs["User"] = QStringLiteral("ivan");
    rs["@after"] = QStringLiteral("x.ru");
    rs.Update();
    // A name that begins with @ must stand in brackets in SQL.
    EXPECT_EQ(JetFixture::render(db.OpenRecordset(QStringLiteral("Select [@after], POPport From Accounts"))),
              QStringLiteral("x.ru|110"));
}

// Without an Order By, records come in the order they were added, both from a query and from a
// table-type recordset.
TEST_F(DaoTest, StoredOrderIsInsertionOrder)
{
    db.Execute(QStringLiteral("Delete * From PackItems"));
    // The numbers are out of order on purpose: sorting by value would give 1;2;5;9.
    for (int n : {5, 2, 9, 1})
        db.Execute(QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (%1, %1)").arg(n));
    EXPECT_EQ(JetFixture::render(db.OpenRecordset(QStringLiteral("Select Pack_N From PackItems"))), QStringLiteral("5;2;9;1"));
    EXPECT_EQ(JetFixture::render(db.OpenRecordset(QStringLiteral("PackItems")), {QStringLiteral("Msg_N")}),
              QStringLiteral("5;2;9;1"));
    // The count is that of the last INSERT; the recordsets opened since have not changed it.
    EXPECT_EQ(db.RecordsAffected(), 1);
}

// Each way an open or create can fail has its own number: a missing file in an existing folder, a
// missing folder, a file already there, and a file that is no database.
TEST_F(DaoTest, OpenAndCreateErrors)
{
    EXPECT_EQ(errorOf([] { DBEngine::OpenDatabase(JetFixture::path(QStringLiteral("none.mdb"))); }), errFileNotFound);
    EXPECT_EQ(errorOf([] { DBEngine::OpenDatabase(WinPath::fromNative(TestEnv::home()) + QStringLiteral("\\no\\such\\x.mdb")); }), errNotValidPath);
    EXPECT_EQ(errorOf([] { DBEngine::CreateDatabase(JetFixture::path()); }), errDatabaseExists);
    // 4096 bytes of x are long enough to be read as a file header but do not form one.
    TestEnv::writeFile(QStringLiteral("junk.mdb"), QByteArray(4096, 'x'));
    EXPECT_EQ(errorOf([] { DBEngine::OpenDatabase(JetFixture::path(QStringLiteral("junk.mdb"))); }), errNotADatabase);
    db.Close();
    EXPECT_EQ(errorOf([&] { db.OpenRecordset(QStringLiteral("Packs")); }), errObjectInvalid);
    // The closed database is noticed before the SQL is looked at; otherwise the unknown table
    // would decide the error.
    EXPECT_EQ(errorOf([&] { db.Execute(QStringLiteral("Select * From Nowhere")); }), errObjectInvalid);
}

// Errors that SQLite reports as text must reach the caller as the numbers Jet uses.
TEST_F(DaoTest, SqlErrorsGetEngineNumbers)
{
    EXPECT_EQ(errorOf([&] { db.OpenRecordset(QStringLiteral("Select * From Nowhere")); }), errInputTableNotFound);
    EXPECT_EQ(errorOf([&] { db.OpenRecordset(QStringLiteral("Nowhere")); }), errInputTableNotFound);
    // Jet takes an unknown name in a query for a parameter without a value, so a missing column is
    // reported as too few parameters.
    EXPECT_EQ(errorOf([&] { db.OpenRecordset(QStringLiteral("Select Nocolumn From Packs")); }), errTooFewParameters);
    // The conversion fails only when a row is computed. MoveLast goes through all rows, so the
    // error must come from one of the two calls.
    EXPECT_EQ(errorOf([&] { db.OpenRecordset(QStringLiteral(R"(Select CDate("soon") From Packs)")).MoveLast(); }),
              errTypeMismatch);
}

// A rollback brings back all three letters, while a commit makes the single deletion last.
TEST_F(DaoTest, TransactionsRollBack)
{
    db.BeginTrans();
    db.Execute(QStringLiteral("Delete From Letters"));
    db.Rollback();
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("Letters")).RecordCount(), 3);
    db.BeginTrans();
    db.Execute(QStringLiteral("Delete From Letters Where key = 3"));
    db.CommitTrans();
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("Letters")).RecordCount(), 2);
    // The transaction has already ended, so a second commit has nothing to work on and raises
    // 3034.
    EXPECT_EQ(errorOf([&] { db.CommitTrans(); }), 3034);
}

// While another connection holds the write lock, TryBeginTrans answers at once and begins
// nothing; once the lock is free it begins a transaction as BeginTrans does.
TEST_F(DaoTest, TryBeginTransDoesNotWaitForAnotherConnectionsLock)
{
    Database other = DBEngine::OpenDatabase(JetFixture::path());
    other.BeginTrans();
    // The deletion makes sure the other connection really holds the write lock, and not just an
    // open transaction.
    other.Execute(QStringLiteral("Delete From Letters Where key = 3"));
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(db.TryBeginTrans());
    // Half the busy timeout is a generous limit that a call which waits for the lock would still
    // exceed.
    EXPECT_LT(t.elapsed(), DBEngine::busyTimeout() / 2);
    // The refused attempt must not leave a transaction behind, so there is nothing to commit.
    EXPECT_EQ(errorOf([&] { db.CommitTrans(); }), 3034);
    other.CommitTrans();
    ASSERT_TRUE(db.TryBeginTrans());
    db.Execute(QStringLiteral("Delete From Letters Where key = 2"));
    // The same holds the other way round, now that db has the transaction.
    EXPECT_FALSE(other.TryBeginTrans());
    db.Rollback();
    // Two letters are left: the other connection committed its deletion of key 3, and the deletion
    // of key 2 was rolled back.
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("Letters")).RecordCount(), 2);
    other.Close();
}

// Compacting copies the counters along with the records. With key 3 deleted, a counter worked out
// from the highest remaining key would give 3 again, while the kept one gives 4.
TEST_F(DaoTest, CompactionKeepsDataAndAutoNumbers)
{
    db.Execute(QStringLiteral("Delete From Letters Where key = 3"));  // the highest key
    const QString src = JetFixture::path();
    const QString dst = JetFixture::path(QStringLiteral("Email_.mdb"));
    // Held by this connection: refused.
    EXPECT_EQ(errorOf([&] { DBEngine::CompactDatabase(src, dst); }), errExclusive);
    // A refused compaction must not leave a destination file, or the next attempt would fail
    // because it exists.
    EXPECT_FALSE(QFile::exists(TestEnv::home() + QStringLiteral("/Email_.mdb")));
    db.Close();

    DBEngine::CompactDatabase(src, dst);
    // An existing destination is not overwritten.
    EXPECT_EQ(errorOf([&] { DBEngine::CompactDatabase(src, dst); }), errDatabaseExists);
    Database copy = DBEngine::OpenDatabase(dst);
    Recordset rs = copy.OpenRecordset(QStringLiteral("Letters"));
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.AddNew();
    EXPECT_EQ(rs["key"].toLong(), 4);
    rs.CancelUpdate();
    copy.Close();

    const QByteArray native = QFile::encodeName(TestEnv::home() + QStringLiteral("/Email.mdb"));
    // Not every file system takes user attributes, so the check below is made only where setting
    // one worked.
    const bool xattrs = ::setxattr(native.constData(), "user.test", "h", 1, 0) == 0;
    DBEngine::CompactInPlace(src);
    if (xattrs) {
        char value[4] = {};
        // The attribute has to survive the compaction in place; getxattr returns its length, which
        // is one byte.
        EXPECT_EQ(::getxattr(native.constData(), "user.test", value, sizeof value), 1);
    }
    Database again = DBEngine::OpenDatabase(src);
    again.Execute(R"(INSERT INTO Letters (Subject, MailFolder) VALUES ("after", "Inbox"))");
    // The AddNew above was cancelled in the copy, not in this file, so the source also goes on
    // with 4.
    EXPECT_EQ(JetFixture::render(again.OpenRecordset(QStringLiteral(R"(Select key From Letters Where Subject = "after")"))),
              QStringLiteral("4"));
    EXPECT_EQ(JetFixture::render(again.OpenRecordset(QStringLiteral("Select Subject From Letters Where key = 1"))),
              QStringLiteral("Привет"));
}

// The log and the shared memory stay beside the file after its last close, the log written into
// the file and empty; a process killed after its commit loses nothing and leaves a sound file; a
// compaction, which leaves the log, takes it away.
TEST_F(DaoTest, TheLogStaysEmptyAfterTheLastCloseAndAKillLosesNoCommit)
{
    const QString path = JetFixture::path();
    const QString wal = WinPath::toNative(path) + QStringLiteral("-wal");
    const QString shm = WinPath::toNative(path) + QStringLiteral("-shm");
    const QString names = QStringLiteral("Select Name From Packs Where N <= 2 Order By N");
    db.Execute(QStringLiteral("Update Packs Set Name = 'closed' Where N = 1"));
    // Besides emptying the log, this close is needed before the fork: an open SQLite connection
    // must not be carried into a child process.
    db.Close();
    EXPECT_TRUE(QFile::exists(wal));
    EXPECT_EQ(QFileInfo(wal).size(), 0);
    EXPECT_TRUE(QFile::exists(shm));

    const pid_t child = ::fork();
    if (child == 0) {
        Database d = DBEngine::OpenDatabase(path);
        // Outside a transaction the statement commits by itself, so the change is permanent before
        // the signal ends the child without any closing work.
        d.Execute(QStringLiteral("Update Packs Set Name = 'killed' Where N = 2"));
        ::raise(SIGKILL);
        ::_exit(1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must have been ended by a signal; a normal exit would mean that it was not killed.
    ASSERT_TRUE(WIFSIGNALED(status));
    // Nobody closed the database after the child's commit, so the change still sits in the log.
    EXPECT_GT(QFileInfo(wal).size(), 0);

    Database again = DBEngine::OpenDatabase(path);
    // Opening the file takes in what the log holds: pack 1 has the name written before the close
    // and pack 2 the one from the killed process.
    EXPECT_EQ(JetFixture::render(again.OpenRecordset(names)), QStringLiteral("closed;killed"));
    sqlite3_stmt *check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(again.handle(), "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(check, 0)), "ok");
    // The statement must be finalized before the close, since an unfinished one would keep the
    // SQLite connection alive and the log from being emptied.
    sqlite3_finalize(check);
    again.Close();
    EXPECT_EQ(QFileInfo(wal).size(), 0);

    DBEngine::CompactInPlace(path);
    EXPECT_FALSE(QFile::exists(wal));
    Database compacted = DBEngine::OpenDatabase(path);
    EXPECT_EQ(JetFixture::render(compacted.OpenRecordset(names)), QStringLiteral("closed;killed"));
}

// Two connections in one process share the file: readers see what is committed, and only one can
// write at a time.
TEST_F(DaoTest, TwoConnectionsAndLocks)
{
    // Each refused write below first waits for this long, so a short timeout keeps the test quick.
    DBEngine::setBusyTimeout(100);
    Database other = DBEngine::OpenDatabase(JetFixture::path());
    // Readers see committed rows of the other connection.
    db.Execute(R"(INSERT INTO Packs (Name) VALUES ("shared"))");
    EXPECT_EQ(other.OpenRecordset(QStringLiteral("Packs")).RecordCount(), 4);

    db.BeginTrans();
    db.Execute(R"(Update Packs Set Name = "mine" Where N = 1)");
    // The other connection changes pack 2 while the transaction changed pack 1. It is refused all
    // the same, because SQLite locks the whole file for writing and not a single record.
    EXPECT_EQ(errorOf([&] { other.Execute(R"(Update Packs Set Name = "theirs" Where N = 2)"); }), errRecordLocked);
    // The same lock gives another number when the statement changes the table itself and not its
    // records.
    EXPECT_EQ(errorOf([&] { other.TableDefs()(QStringLiteral("Packs")).Fields().Append(
                                other.TableDefs()(QStringLiteral("Packs")).CreateField(QStringLiteral("X"), dbLong)); }),
              errTableLocked);
    db.CommitTrans();
    other.Execute(R"(Update Packs Set Name = "theirs" Where N = 2)");

    // An exclusive open keeps everyone else out.
    db.Close();
    other.Close();
    // The second argument asks for exclusive use, which is why both connections were closed first.
    Database alone = DBEngine::OpenDatabase(JetFixture::path(), true);
    EXPECT_EQ(errorOf([] { DBEngine::OpenDatabase(JetFixture::path()); }), errExclusive);
    alone.Close();
    // After the exclusive connection is closed, the file opens normally again.
    EXPECT_NO_THROW(DBEngine::OpenDatabase(JetFixture::path()).Close());
}

// The control signals each change of the current record: one for Refresh, one for MoveNext and one
// for FindFirst make three.
TEST_F(DaoTest, DataControlRepositions)
{
    DataControl data;
    int repositions = 0;
    QObject::connect(&data, &DataControl::reposition, [&] { ++repositions; });
    data.setDatabaseName(JetFixture::path());
    data.setRecordSource(QStringLiteral("Select * From Packs Order By N"));
    data.Refresh();
    EXPECT_EQ(repositions, 1);
    EXPECT_EQ(data.recordset()["N"].toLong(), 1);
    data.recordset().MoveNext();
    data.recordset().FindFirst(QStringLiteral("N=3"));
    EXPECT_EQ(repositions, 3);
    data.recordset().Edit();
    data.recordset()["Name"] = QStringLiteral("через элемент");
    data.recordset().Update();
    // Read through db, a separate connection, which shows that the edit made through the control
    // has reached the file.
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("Select Name From Packs Where N=3"))["Name"].toString(),
              QStringLiteral("через элемент"));

    // The new source and type are set first and take effect with Refresh.
    data.setRecordSource(QStringLiteral("Packs"));
    data.setRecordsetType(dbOpenTable);
    data.Refresh();
    EXPECT_EQ(data.recordset().Type(), dbOpenTable);
    EXPECT_EQ(data.recordset().RecordCount(), 3);

    // Refreshing without a database name lets go of both the recordset and the database.
    data.setDatabaseName(QString());
    data.Refresh();
    EXPECT_FALSE(data.recordset().isValid());
    EXPECT_FALSE(data.database().isOpen());
}

} // namespace

namespace {

// Another process (the sqlite3 shell) holds a write lock; this process is told as DAO tells it.
TEST_F(DaoTest, LockHeldByAnotherProcess)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        GTEST_SKIP() << "sqlite3 shell not installed";
    DBEngine::setBusyTimeout(200);
    QProcess p;
    p.start(shell, {WinPath::toNative(JetFixture::path())});
    ASSERT_TRUE(p.waitForStarted());
    // BEGIN IMMEDIATE takes the write lock at once. The SELECT prints its word only after the
    // update has run, which tells the test that the lock is held.
    p.write("BEGIN IMMEDIATE; UPDATE PackItems SET Msg_N = 7 WHERE Pack_N = 3; SELECT 'held';\n");
    QByteArray out;
    // Output may come in pieces, so it is gathered until the word appears; five seconds without
    // any output end the wait, and the assertion after the loop then fails.
    while (!out.contains("held") && p.waitForReadyRead(5000))
        out += p.readAllStandardOutput();
    ASSERT_TRUE(out.contains("held"));

    EXPECT_EQ(errorOf([&] { db.Execute(QStringLiteral("Update PackItems Set Msg_N = 8 Where Pack_N = 1")); }),
              errRecordLocked);
    EXPECT_EQ(errorOf([&] { db.Execute(QStringLiteral("Alter Table PackItems Add Column Extra Long")); }), errTableLocked);
    // Reading is not blocked.
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("PackItems")).RecordCount(), 3);

    p.write("COMMIT;\n.quit\n");
    // The shell has committed and ended before the write is tried again, so the lock is certainly
    // free.
    ASSERT_TRUE(p.waitForFinished(5000));
    db.Execute(QStringLiteral("Update PackItems Set Msg_N = 8 Where Pack_N = 1"));
    // Both items of pack 1 got 8 from this process, and the item of pack 3 has the 7 written by
    // the shell.
    EXPECT_EQ(JetFixture::render(db.OpenRecordset(QStringLiteral("Select Msg_N From PackItems"))), QStringLiteral("8;8;7"));
}

} // namespace

namespace {

// Follows a query recordset through its own additions and deletions, then compares it with the
// result of running the query anew.
TEST_F(DaoTest, DynasetAddDeleteAndRequery)
{
    Recordset rs = db.OpenRecordset(QStringLiteral("Select * From Packs Where Deleted = False Order By N"));
    rs.MoveLast();
    // Pack 2 is marked as deleted, so the query gives packs 1 and 3.
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.AddNew();
    rs["Name"] = QStringLiteral("added");
    rs.Update();
    EXPECT_EQ(rs["N"].toLong(), 3);  // the record current before AddNew stays current
    EXPECT_EQ(rs.RecordCount(), 3);
    // Adding did not move to the new record; LastModified is the way to reach it.
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs["Name"].toString(), QStringLiteral("added"));
    EXPECT_FALSE(rs["Deleted"].toBool());  // Yes/No fields are never Null

    rs.MoveFirst();
    rs.Delete();
    // The deleted record was current, and one step from it leads to the next remaining one, pack
    // 3, without skipping a record.
    rs.MoveNext();
    EXPECT_EQ(rs["N"].toLong(), 3);
    EXPECT_EQ(rs.RecordCount(), 2);
    rs.Requery();
    // Run again, the query gives the same two records: pack 1 is gone and the added one belongs to
    // the result, its Deleted being False.
    EXPECT_EQ(JetFixture::render(rs, {QStringLiteral("Name")}), QStringLiteral("Free;added"));
}

// When two fields of a query have the same name, both are listed with their table in front, while
// a name that occurs once stays short.
TEST_F(DaoTest, SameFieldNameFromTwoTables)
{
    Recordset rs = db.OpenRecordset(QStringLiteral(
        "Select Employees.[Personal ID], PersonalData.[Personal ID], FullName From Employees, PersonalData "
        "Where Employees.[Personal ID] = PersonalData.[Personal ID]"));
    EXPECT_EQ(rs.fieldNames(), (QStringList{QStringLiteral("Employees.Personal ID"), QStringLiteral("PersonalData.Personal ID"),
                                            QStringLiteral("FullName")}));
    // The prefixed name is also the one to look the field up by.
    EXPECT_EQ(rs["PersonalData.Personal ID"].toLong(), 1);
    EXPECT_EQ(rs["FullName"].toString(), QStringLiteral("Иванов"));
}

} // namespace

namespace {

// Settings set again on every start must not rewrite a table that already has them.
TEST_F(DaoTest, SameSettingsAgainChangeNothing)
{
    TableDef packs = db.TableDefs()(QStringLiteral("Packs"));
    // This first round brings the table to the wanted settings, whatever it had before, so that
    // only the repetition is measured.
    packs.Fields()(QStringLiteral("Deleted")).setDefaultValue(QStringLiteral("False"));
    packs.Fields()(QStringLiteral("Comments")).setAllowZeroLength(true);
    packs.Fields()(QStringLiteral("Comments")).setRequired(false);
    sqlite3_stmt *st = nullptr;
    // SQLite raises this number with every change of the schema, so an equal value before and
    // after shows that no table was rebuilt.
    auto schemaVersion = [&] {
        sqlite3_prepare_v2(db.handle(), "PRAGMA schema_version", -1, &st, nullptr);
        sqlite3_step(st);
        const qint64 v = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return v;
    };
    const qint64 before = schemaVersion();
    packs.Fields()(QStringLiteral("Deleted")).setDefaultValue(QStringLiteral("False"));
    packs.Fields()(QStringLiteral("Comments")).setAllowZeroLength(true);
    packs.Fields()(QStringLiteral("Comments")).setRequired(false);
    // Name was not part of the first round; its field refuses "" already, so this call too must
    // leave the schema alone.
    packs.Fields()(QStringLiteral("Name")).setAllowZeroLength(false);
    EXPECT_EQ(schemaVersion(), before);
}

} // namespace

namespace {

// A file another process has open is never replaced by its compacted copy.
TEST_F(DaoTest, CompactionWaitsForOtherProcesses)
{
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (shell.isEmpty())
        GTEST_SKIP() << "sqlite3 shell not installed";
    // This process lets go of the file first, so that the shell is the only one that can stand in
    // the way.
    db.Close();
    QProcess p;
    p.start(shell, {WinPath::toNative(JetFixture::path())});
    ASSERT_TRUE(p.waitForStarted());
    // The shell opens its database only when a statement needs it, so a query has to run before
    // the file counts as open.
    p.write("SELECT 'open', count(*) FROM PackItems;\n");
    QByteArray out;
    while (!out.contains("open") && p.waitForReadyRead(5000))
        out += p.readAllStandardOutput();
    ASSERT_TRUE(out.contains("open"));
    // No transaction is open in the shell; having the file open is enough to refuse the
    // compaction.
    EXPECT_EQ(errorOf([] { DBEngine::CompactInPlace(JetFixture::path()); }), errExclusive);
    p.write(".quit\n");
    ASSERT_TRUE(p.waitForFinished(5000));
    DBEngine::CompactInPlace(JetFixture::path());
    // Once the shell has ended, the compaction goes through and the three letters are all there.
    EXPECT_EQ(DBEngine::OpenDatabase(JetFixture::path()).OpenRecordset(QStringLiteral("Letters")).RecordCount(), 3);
}

} // namespace

// Uses a new database of its own, without the fixture's tables, so that nothing has been read from
// it before the empty text.
TEST(DaoRows, AnEmptyTextAsTheFirstValueRead)
{
    Database db = DBEngine::CreateDatabase(JetFixture::path(QStringLiteral("empty.mdb")));
    // Without a From the query gives one row made of the two literals. The empty text comes first
    // and must not disturb the reading of the "x" after it.
    Recordset rs = db.OpenRecordset(QStringLiteral("Select \"\" As a, \"x\" As b"));
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.field(QStringLiteral("a")).Value().toString(), QString());
    EXPECT_EQ(rs.field(QStringLiteral("b")).Value().toString(), QStringLiteral("x"));
}
