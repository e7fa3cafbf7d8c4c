// Reading a 100,000-row table through a Recordset against raw sqlite3 on the same file.

#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Jet/JetSql.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstring>
#include <sqlite3.h>

namespace {

// Times reading one table of kRows rows through Dao::Recordset and through bare sqlite3 statements
// on the same file. The table is built once, on the first call of fixture(), and each benchmark
// then opens a connection of its own to it. The benchmark argument picks an entry of kQueries,
// which holds the same question in both SQL dialects and the row count both sides must reach.
// columnValue has the raw side build QVariants of the same kinds, so the difference between the
// two times is what the layer itself costs.
constexpr int kRows = 100000;

struct Fixture {
    QTemporaryDir dir;
    QString winPath;
    QString native;

    Fixture()
    {
        native = dir.filePath(QStringLiteral("bench.mdb"));
        winPath = WinPath::fromNative(native);
        Dao::Database db = Dao::DBEngine::CreateDatabase(winPath);
        Dao::TableDef td = db.CreateTableDef(QStringLiteral("Letters"));
        Dao::FieldDef key = td.CreateField(QStringLiteral("key"), Dao::dbLong);
        key.setAttributes(Dao::dbAutoIncrField);
        td.Fields().Append(key);
        td.Fields().Append(td.CreateField(QStringLiteral("Subject"), Dao::dbText, 255));
        td.Fields().Append(td.CreateField(QStringLiteral("MailFolder"), Dao::dbText, 255));
        td.Fields().Append(td.CreateField(QStringLiteral("DateWrote"), Dao::dbDate));
        td.Fields().Append(td.CreateField(QStringLiteral("Read"), Dao::dbBoolean));
        td.Fields().Append(td.CreateField(QStringLiteral("Size"), Dao::dbLong));
        // The table is created here from the fields gathered in td, so they must be appended
        // before this call.
        db.TableDefs().Append(td);
        sqlite3 *h = db.handle();
        // One transaction around the inserts spares a commit for each of the 100,000 rows.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Letters(Subject, MailFolder, DateWrote, Read, Size) VALUES (?,?,?,?,?)",
                           -1, &st, nullptr);
        for (int i = 0; i < kRows; ++i) {
            const QByteArray subject = QStringLiteral("Письмо номер %1 о проекте").arg(i).toUtf8();
            // The bytes belong to this pass of the loop only, so SQLite must take a copy; the
            // folder names below are literals and need none.
            sqlite3_bind_text(st, 1, subject.constData(), int(subject.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, i % 3 ? "Inbox" : "Sent", -1, SQLITE_STATIC);  // two in three
            // A hundred rows share a day, and dates rise with the insertion order, so the
            // descending query has to turn the whole order round.
            sqlite3_bind_double(st, 3, 45000.0 + i / 100.0);
            // True is -1, as Basic stores it.
            sqlite3_bind_int(st, 4, i % 2 ? -1 : 0);
            sqlite3_bind_int(st, 5, 1000 + i);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        db.Close();
    }
};

Fixture &fixture()
{
    // Built on the first call, which both benchmarks make before their timed loop, and kept until
    // the process ends.
    static Fixture f;
    return f;
}

// The whole row, and the row without its date (whose local-time conversion costs the same on
// both sides and hides the layer's own overhead).
// The last one is a letter list: a folder compared as text, in date order.
struct Query {
    const char *jet;
    const char *sqlite;
    // Rows the query must give. For the folder query 100000 * 2 / 3 is 66666: the 33334 values of
    // i divisible by 3 went to "Sent".
    int rows;
};
const Query kQueries[] = {
    {"SELECT * FROM Letters", "SELECT * FROM Letters", kRows},
    {"SELECT key, Subject, MailFolder, Read, Size FROM Letters", "SELECT key, Subject, MailFolder, Read, Size FROM Letters", kRows},
    {"Select * From Letters Where [Letters].[MailFolder] = \"inbox\" Order By Letters.DateWrote Desc;",
     "SELECT * FROM Letters WHERE MailFolder = 'inbox' ORDER BY DateWrote DESC", kRows * 2 / 3},
};

void BM_RecordsetRead(benchmark::State &state)
{
    Fixture &f = fixture();
    const Query &q = kQueries[state.range(0)];
    const QString sql = QString::fromLatin1(q.jet);
    Dao::Database db = Dao::DBEngine::OpenDatabase(f.winPath);
    for (auto _ : state) {
        // Opening the recordset is part of the measured time, as preparing the statement is on the
        // raw side; opening the database is not.
        Dao::Recordset rs = db.OpenRecordset(sql);
        const int n = rs.fieldCount();
        qint64 rows = 0;
        while (!rs.eof()) {
            for (int i = 0; i < n; ++i)
                benchmark::DoNotOptimize(rs.field(i).Value());
            ++rows;
            rs.MoveNext();
        }
        if (rows != q.rows)
            state.SkipWithError("wrong row count");
        rs.Close();
    }
    db.Close();
}
BENCHMARK(BM_RecordsetRead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same values a caller gets from the layer: Booleans as bool, dates as QDateTime.
QVariant columnValue(sqlite3_stmt *s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER:
        // Booleans and Longs are both stored as integers, so only the declared type tells them
        // apart. SQLite gives no declared type for an expression, so the queries must select plain
        // table columns.
        if (std::strncmp(sqlite3_column_decltype(s, i), "BIT", 3) == 0)
            return QVariant(sqlite3_column_int(s, i) != 0);
        return QVariant(static_cast<int>(sqlite3_column_int64(s, i)));
    // DateWrote is the only column filled with floating-point values, so a float here is a date.
    case SQLITE_FLOAT: return QVariant(Vb::FromVbDate(sqlite3_column_double(s, i)));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)),
                                          sqlite3_column_bytes(s, i)));
    default: return QVariant();
    }
}

void BM_RawSqliteRead(benchmark::State &state)
{
    Fixture &f = fixture();
    const Query &q = kQueries[state.range(0)];
    sqlite3 *h = nullptr;
    sqlite3_open_v2(QFile::encodeName(f.native).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
    // The third query asks for 'inbox' while the rows hold "Inbox", so it finds its 66666 rows
    // only with this collation in place.
    JetSql::registerFunctions(h);  // the text collation of the columns
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, q.sqlite, -1, &st, nullptr);
        const int n = sqlite3_column_count(st);
        qint64 rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int i = 0; i < n; ++i)
                benchmark::DoNotOptimize(columnValue(st, i));
            ++rows;
        }
        sqlite3_finalize(st);
        if (rows != q.rows)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(h);
}
BENCHMARK(BM_RawSqliteRead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
