// What a connection keeps between two opens of the same text (translation, layouts, prepared
// statements) never outlives a change of the schema, here or through another connection, nor
// mixes the rows of two recordsets of the same text.

#include "Platform/Jet/tests/JetFixture.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/VbError.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Dao;

namespace {

const QString kPacks = QStringLiteral("Select * From Packs Order By N");

void addField(Database &db, const QString &table, const QString &field, int type = dbLong)
{
    TableDef td = db.TableDefs()(table);
    td.Fields().Append(td.CreateField(field, type));
}

TEST(OpenCache, SchemaChangesBetweenTwoOpensOfTheSameText)
{
    Database db = JetFixture::create();
    Database other = DBEngine::OpenDatabase(JetFixture::path());
    const QStringList before = {"N", "Name", "Deleted", "Comments"};
    EXPECT_EQ(db.OpenRecordset(kPacks).fieldNames(), before);
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("Packs")).fieldNames(), before);
    EXPECT_EQ(other.OpenRecordset(kPacks).fieldNames(), before);

    // Here: a new field through the layer.
    addField(db, QStringLiteral("Packs"), QStringLiteral("Shelf"));
    db.Execute(QStringLiteral("Update Packs Set Shelf = N * 10"));
    EXPECT_EQ(JetFixture::render(db.OpenRecordset(kPacks), {"Name", "Shelf"}),
              QStringLiteral("Отчёты|10;Archive|20;Free|30"));
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("Packs")).fieldNames(), before + QStringList{"Shelf"});

    // The other connection sees the layout it did not make; its writes show through too.
    EXPECT_EQ(JetFixture::render(other.OpenRecordset(kPacks), {"Name", "Shelf"}),
              QStringLiteral("Отчёты|10;Archive|20;Free|30"));
    other.Execute(R"(Update Packs Set Name = "Renamed" Where N = 2)");
    EXPECT_EQ(JetFixture::render(db.OpenRecordset(kPacks), {"Name"}), QStringLiteral("Отчёты;Renamed;Free"));

    // The other connection drops the table and makes it again with other fields and types.
    sqlite3_exec(other.handle(), "DROP TABLE Packs; CREATE TABLE Packs (N LONG INTEGER, Label TEXT(20)); "
                                 "INSERT INTO Packs VALUES (7, 'seven');",
                 nullptr, nullptr, nullptr);
    Recordset rs = db.OpenRecordset(kPacks);
    EXPECT_EQ(rs.fieldNames(), (QStringList{"N", "Label"}));
    EXPECT_EQ(rs.field(QStringLiteral("Label")).Size(), 20);
    EXPECT_EQ(JetFixture::render(rs), QStringLiteral("7|seven"));
    EXPECT_EQ(JetFixture::render(db.OpenRecordset(QStringLiteral("Packs"))), QStringLiteral("7|seven"));
}

TEST(OpenCache, RolledBackLayoutIsForgotten)
{
    Database db = JetFixture::create();
    db.OpenRecordset(kPacks).Close();
    db.BeginTrans();
    sqlite3_exec(db.handle(), "ALTER TABLE Packs ADD COLUMN Inside LONG INTEGER", nullptr, nullptr, nullptr);
    EXPECT_TRUE(db.OpenRecordset(kPacks).fieldNames().contains(QStringLiteral("Inside")));
    db.Rollback();
    // The same number of changes again, to a different layout, with no open between: the
    // schema version is the one seen inside the transaction.
    sqlite3_exec(db.handle(), "ALTER TABLE Packs ADD COLUMN After TEXT(10)", nullptr, nullptr, nullptr);
    const QStringList names = db.OpenRecordset(kPacks).fieldNames();
    EXPECT_TRUE(names.contains(QStringLiteral("After")));
    EXPECT_FALSE(names.contains(QStringLiteral("Inside")));
}

TEST(OpenCache, TwoRecordsetsOfTheSameTextReadApart)
{
    Database db = JetFixture::create();
    const QString sql = QStringLiteral("Select Subject From Letters Order By key");
    Recordset first = db.OpenRecordset(sql);  // reads its rows as it moves
    ASSERT_FALSE(first.eof());
    EXPECT_EQ(JetFixture::render(db.OpenRecordset(sql)), QStringLiteral("Привет;Hello;Quote \"x\""));
    Recordset second = db.OpenRecordset(sql);
    second.MoveNext();
    EXPECT_EQ(JetFixture::render(first), QStringLiteral("Привет;Hello;Quote \"x\""));
    EXPECT_EQ(JetFixture::render(second), QStringLiteral("Hello;Quote \"x\""));
    // A recordset still reading when its text is opened again after an edit of its table.
    Recordset reading = db.OpenRecordset(sql);
    db.Execute(R"(Update Letters Set Subject = "Changed" Where key = 1)");
    EXPECT_EQ(JetFixture::render(db.OpenRecordset(sql)), QStringLiteral("Changed;Hello;Quote \"x\""));
    reading.Requery();
    EXPECT_EQ(JetFixture::render(reading), QStringLiteral("Changed;Hello;Quote \"x\""));
}

// Many rows and long values: the row store grows block by block and keeps every value in place.
TEST(OpenCache, LargeRecordsetsKeepEveryValue)
{
    Database db = DBEngine::CreateDatabase(JetFixture::path(QStringLiteral("big.mdb")));
    JetFixture::table(db, "T", {{"N", dbLong}, {"S", dbMemo}});
    constexpr int kRows = 3000;
    auto text = [](int i) { return QString(i % 500 == 0 ? 70000 : i % 37, QChar(u'a' + i % 26)) + QString::number(i); };
    sqlite3 *h = db.handle();
    sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *ins = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO T VALUES (?, ?)", -1, &ins, nullptr);
    for (int i = 0; i < kRows; ++i) {
        const QByteArray u = text(i).toUtf8();
        sqlite3_bind_int(ins, 1, i);
        sqlite3_bind_text(ins, 2, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);

    Recordset rs = db.OpenRecordset(QStringLiteral("Select N, S From T Order By N"));
    rs.MoveLast();
    ASSERT_EQ(rs.RecordCount(), kRows);
    int bad = 0;
    for (int i = kRows - 1; i >= 0; --i, rs.MovePrevious())
        if (rs["N"].Value().toInt() != i || rs["S"].Value().toString() != text(i))
            ++bad;
    EXPECT_EQ(bad, 0);
    // Deleting rows moves the later ones down in the store.
    rs.MoveFirst();
    rs.Move(1000);
    rs.Delete();
    rs.MoveFirst();
    rs.Move(1000);
    EXPECT_EQ(rs["N"].Value().toInt(), 1001);
    rs.MoveLast();
    EXPECT_EQ(rs["S"].Value().toString(), text(kRows - 1));
}


// A file made by another program at the native path, closed again.
void makeFile(const QString &native, const char *sql)
{
    QFile::remove(native);
    sqlite3 *h = nullptr;
    sqlite3_open(QFile::encodeName(native).constData(), &h);
    sqlite3_exec(h, sql, nullptr, nullptr, nullptr);
    sqlite3_close(h);
}

// What one connection worked out is taken by the next one only over the very same schema: not
// from a file made again at the same path with other fields (and the same schema version), nor
// after another program changed the layout between two opens; two files of one schema each
// show their own rows.
TEST(OpenCache, TheNextConnectionTakesLayoutsOfTheSameSchemaOnly)
{
    const QString path = JetFixture::path(QStringLiteral("again.mdb"));
    const QString native = WinPath::toNative(path);
    const QString sql = QStringLiteral("Select * From T");
    const struct {
        const char *made;       // a new file of this schema, or nullptr: the file as it is
        const char *changed;    // then changed by another program
        const char *rows;
    } steps[] = {
        {"CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (1);", nullptr, "1"},
        {"CREATE TABLE T (A INTEGER, B TEXT(10)); INSERT INTO T VALUES (2, 'b');", nullptr, "2|b"},
        {nullptr, "ALTER TABLE T ADD COLUMN C INTEGER; UPDATE T SET C = 3;", "2|b|3"},
        {"CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (4);", nullptr, "4"},
    };
    for (const auto &s : steps) {
        if (s.made)
            makeFile(native, s.made);
        if (s.changed) {
            sqlite3 *h = nullptr;
            sqlite3_open(QFile::encodeName(native).constData(), &h);
            sqlite3_exec(h, s.changed, nullptr, nullptr, nullptr);
            sqlite3_close(h);
        }
        Database db = DBEngine::OpenDatabase(path);
        EXPECT_EQ(JetFixture::render(db.OpenRecordset(sql)), QLatin1String(s.rows)) << s.rows;
        EXPECT_EQ(JetFixture::render(db.OpenRecordset(QStringLiteral("T"))), QLatin1String(s.rows)) << s.rows;
        db.Close();
    }
    // Another file of the last schema, open beside it.
    const QString otherPath = JetFixture::path(QStringLiteral("other.mdb"));
    makeFile(WinPath::toNative(otherPath), "CREATE TABLE T (A INTEGER); INSERT INTO T VALUES (5);");
    Database one = DBEngine::OpenDatabase(path);
    Database other = DBEngine::OpenDatabase(otherPath);
    EXPECT_EQ(JetFixture::render(one.OpenRecordset(sql)), QStringLiteral("4"));
    EXPECT_EQ(JetFixture::render(other.OpenRecordset(sql)), QStringLiteral("5"));
    other.Execute(QStringLiteral("Insert Into T (A) Values (6)"));
    EXPECT_EQ(JetFixture::render(other.OpenRecordset(sql)), QStringLiteral("5;6"));
    EXPECT_EQ(JetFixture::render(one.OpenRecordset(sql)), QStringLiteral("4"));
}

// A table's field names as a database just opened lists them, after a change of the layout by
// another program and after another file of the same schema version took the path; what is
// missing fails each time.
TEST(OpenCache, TableFieldNamesFollowTheFileAtThePath)
{
    const QString path = JetFixture::path(QStringLiteral("fields.mdb"));
    const QString native = WinPath::toNative(path);
    const QString otherNative = WinPath::toNative(JetFixture::path(QStringLiteral("fields2.mdb")));
    makeFile(native, "CREATE TABLE T (A INTEGER, B TEXT(10));");
    const auto names = [&] { return DBEngine::TableFieldNames(path, QStringLiteral("t")).join(u','); };
    const auto changeBy = [](const QString &file, const char *sql) {
        sqlite3 *h = nullptr;
        sqlite3_open(QFile::encodeName(file).constData(), &h);
        sqlite3_exec(h, sql, nullptr, nullptr, nullptr);
        sqlite3_close(h);
    };
    EXPECT_EQ(names(), QStringLiteral("A,B"));
    EXPECT_EQ(names(), QStringLiteral("A,B"));
    changeBy(native, "ALTER TABLE T ADD COLUMN C INTEGER;");
    EXPECT_EQ(names(), QStringLiteral("A,B,C"));
    // The same for a connection of this program that stays open meanwhile.
    Database open = DBEngine::OpenDatabase(path);
    addField(open, QStringLiteral("T"), QStringLiteral("D"));
    EXPECT_EQ(names(), QStringLiteral("A,B,C,D"));
    open.Close();

    // Another file whose schema went through as many changes takes the path.
    makeFile(otherNative, "CREATE TABLE T (A INTEGER, B TEXT(10)); ALTER TABLE T ADD COLUMN X INTEGER; "
                          "ALTER TABLE T ADD COLUMN Y INTEGER;");
    ASSERT_TRUE(AtomicFile::renameOver(otherNative, native));
    EXPECT_EQ(names(), QStringLiteral("A,B,X,Y"));

    for (int round = 0; round < 2; ++round) {
        try {
            DBEngine::TableFieldNames(path, QStringLiteral("Missing"));
            ADD_FAILURE() << "a missing table";
        } catch (const Vb::VbError &e) {
            EXPECT_EQ(e.number(), errItemNotFound);
        }
    }
    QFile::remove(native);
    try {
        names();
        ADD_FAILURE() << "a missing file";
    } catch (const Vb::VbError &e) {
        EXPECT_EQ(e.number(), errFileNotFound);
    }
}

// The same while one connection per file is kept for the schema's version: a layout changed by
// another program or through this layer, a compaction (which must still hold the file alone), a
// file taking the path, a file removed and made again; an exclusive open is not kept out.
TEST(OpenCache, TableFieldNamesUnderAWatchFollowEveryChangeOfTheFile)
{
    const QString path = JetFixture::path(QStringLiteral("watched.mdb"));
    const QString native = WinPath::toNative(path);
    const QString otherNative = WinPath::toNative(JetFixture::path(QStringLiteral("watched2.mdb")));
    makeFile(native, "PRAGMA journal_mode=WAL; CREATE TABLE T (A INTEGER, B TEXT(10));");
    const auto names = [&] { return DBEngine::TableFieldNames(path, QStringLiteral("t")).join(u','); };
    const auto otherProgram = [&](const QString &sql) {
        QProcess p;
        p.start(QStringLiteral("sqlite3"), {native, sql});
        ASSERT_TRUE(p.waitForFinished(10000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    };
    const auto altered = [&](const QString &field) {
        Database db = DBEngine::OpenDatabase(path);
        addField(db, QStringLiteral("T"), field);
        db.Close();
    };

    const SchemaWatch watch;
    EXPECT_EQ(names(), QStringLiteral("A,B"));
    otherProgram(QStringLiteral("ALTER TABLE T ADD COLUMN C INTEGER;"));
    EXPECT_EQ(names(), QStringLiteral("A,B,C"));
    altered(QStringLiteral("D"));
    EXPECT_EQ(names(), QStringLiteral("A,B,C,D"));

    DBEngine::CompactInPlace(path);
    EXPECT_EQ(names(), QStringLiteral("A,B,C,D"));
    // The new file's changes, not the old one's (which no one changes any more).
    otherProgram(QStringLiteral("ALTER TABLE T ADD COLUMN E INTEGER;"));
    EXPECT_EQ(names(), QStringLiteral("A,B,C,D,E"));

    {
        const SchemaWatch inner;
        Database alone = DBEngine::OpenDatabase(path, true);
        alone.Close();
    }

    // Another file of as many changes of its schema takes the path.
    makeFile(otherNative, "CREATE TABLE T (A INTEGER); ALTER TABLE T ADD COLUMN X INTEGER; ALTER TABLE T ADD "
                          "COLUMN Y INTEGER; ALTER TABLE T ADD COLUMN Z INTEGER;");
    ASSERT_EQ(names(), QStringLiteral("A,B,C,D,E"));
    ASSERT_TRUE(AtomicFile::renameOver(otherNative, native));
    EXPECT_EQ(names(), QStringLiteral("A,X,Y,Z"));
    // A change that stays in the log while another connection holds the file leaves the file as it was.
    Database holder = DBEngine::OpenDatabase(path);
    altered(QStringLiteral("W"));
    EXPECT_EQ(names(), QStringLiteral("A,X,Y,Z,W"));
    otherProgram(QStringLiteral("ALTER TABLE T ADD COLUMN S INTEGER;"));
    EXPECT_EQ(names(), QStringLiteral("A,X,Y,Z,W,S"));
    holder.Close();

    QFile::remove(native);
    try {
        names();
        ADD_FAILURE() << "a missing file";
    } catch (const Vb::VbError &e) {
        EXPECT_EQ(e.number(), errFileNotFound);
    }
    makeFile(native, "CREATE TABLE T (A INTEGER); ALTER TABLE T ADD COLUMN X INTEGER; ALTER TABLE T ADD "
                     "COLUMN Y INTEGER; ALTER TABLE T ADD COLUMN V INTEGER; ALTER TABLE T ADD COLUMN U INTEGER;");
    EXPECT_EQ(names(), QStringLiteral("A,X,Y,V,U"));
}

// Field names read through an open database follow it while it is in no transaction: a layout
// changed inside one and rolled back is never taken, nor kept; a database closed meanwhile leaves
// the names read as usual.
TEST(OpenCache, TableFieldNamesReadThroughAnOpenDatabase)
{
    const QString path = JetFixture::path(QStringLiteral("through.mdb"));
    makeFile(WinPath::toNative(path), "PRAGMA journal_mode=WAL; CREATE TABLE T (A INTEGER, B TEXT(10));");
    const auto names = [&] { return DBEngine::TableFieldNames(path, QStringLiteral("t")).join(u','); };
    SchemaWatch watch;
    Database db = DBEngine::OpenDatabase(path);
    watch.readThrough(db);
    EXPECT_EQ(names(), QStringLiteral("A,B"));
    addField(db, QStringLiteral("T"), QStringLiteral("C"));
    EXPECT_EQ(names(), QStringLiteral("A,B,C"));

    db.BeginTrans();
    addField(db, QStringLiteral("T"), QStringLiteral("D"));
    EXPECT_EQ(names(), QStringLiteral("A,B,C"));
    db.Rollback();
    EXPECT_EQ(names(), QStringLiteral("A,B,C"));
    db.Close();

    Database other = DBEngine::OpenDatabase(path);
    addField(other, QStringLiteral("T"), QStringLiteral("E"));
    other.Close();
    EXPECT_EQ(names(), QStringLiteral("A,B,C,E"));
}

} // namespace
