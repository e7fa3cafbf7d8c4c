// The mail database's record sources on a generated mailbox of 100,000 letters (two parts
// each, 2,000 packs of 20 letters, project links of letters and packs), through the Jet layer
// against the same queries written directly in SQLite on the same connection.

#include "Mail/MailDll/Perivo.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Jet/JetSql.h"
#include "Quenta/QuentaSettings.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Builds one large mailbox in a temporary directory and times the same reads through the record
// layer and through plain SQLite calls. The mailbox is a function-local static, filled on first
// use and shared by the benchmarks, which only read it. Each benchmark prepares its query text
// before the timed loop, then runs it through readLayer, countLayer or readDirect, except for one
// that times the translation alone. The row count goes out as the counter "rows", so two variants
// of one query can be checked for returning the same number of rows before their times are
// compared.
constexpr int kLetters = 100000;
constexpr int kFolders = 10;     // 10,000 letters a folder
constexpr int kPacks = 2000;     // 20 letters a pack
constexpr int kProjects = 500;

// Member order matters. dir is constructed first and destroyed last, so the database object is
// gone before the temporary tree is removed.
struct MailBox {
    QTemporaryDir dir;
    Perivo p;
    QString path;
    Dao::Database db;

    MailBox()
    {
        // The environment is redirected before the settings are written and the database path is
        // asked for, so that whatever those calls derive from the home directory lands in the
        // temporary one. p is already constructed at this point, being a member.
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/.config")).toUtf8());
        QDir(dir.path()).mkpath(QStringLiteral("Проекты"));
        QDir(dir.path()).mkpath(QStringLiteral(".config/Tovrel"));
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"),
                                 WinPath::fromNative(dir.path() + QStringLiteral("/Проекты")));
        path = p.GetDatabaseName();
        p.CorrectDB(path);
        db = Dao::DBEngine::OpenDatabase(path);
        sqlite3 *h = db.handle();
        // One transaction around all the inserts. Outside it SQLite would commit each of the
        // several hundred thousand rows on its own, and the set-up would take far longer.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt *letter = nullptr, *file = nullptr, *item = nullptr, *link = nullptr, *pack = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO Letters(Subject, \"From\", \"To\", MailFolder, DateReceived, DateWrote, Message, Read, Size) "
                              "VALUES (?,?,?,?,?,?,?,?,?)", -1, &letter, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO Files(N, type, subtype, filename, AVPchecked) VALUES (?,?,?,?,0)", -1, &file, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO PackItems(Pack_N, Msg_N) VALUES (?,?)", -1, &item, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO Projects(\"Obj ID\", ObjType, Project, InsArcPrj) VALUES (?,?,?,0)", -1, &link, nullptr);
        sqlite3_prepare_v2(h, "INSERT INTO Packs(Name, Deleted, Comments) VALUES (?,0,'')", -1, &pack, nullptr);
        // i doubles as the pack's number in the link row below. It is not read back from the
        // database, so this relies on an empty Packs table that numbers its rows from 1.
        for (int i = 1; i <= kPacks; ++i) {
            const QByteArray name = QStringLiteral("Пачка %1").arg(i).toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text. Bindings survive sqlite3_reset, while
            // the byte array dies at the end of the pass. The string literals further down live
            // for the whole program and are bound with SQLITE_STATIC, without a copy.
            sqlite3_bind_text(pack, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_step(pack);
            sqlite3_reset(pack);
            const QByteArray prj = QStringLiteral("Проекты\\P%1").arg(i % kProjects).toUtf8();
            sqlite3_bind_int(link, 1, i);
            // ObjType 1 marks a pack's link and 0 a letter's. Pack 7 and letter 7 share the same
            // "Obj ID", so a join must test the type as well.
            sqlite3_bind_int(link, 2, 1);
            sqlite3_bind_text(link, 3, prj.constData(), int(prj.size()), SQLITE_TRANSIENT);
            sqlite3_step(link);
            sqlite3_reset(link);
        }
        // As with the packs, i stands for the letter's key in Files, PackItems and Projects. The
        // fill must start from an empty Letters table and insert in this order.
        for (int i = 1; i <= kLetters; ++i) {
            const QByteArray subject = QStringLiteral("Письмо номер %1 о проекте").arg(i).toUtf8();
            const QByteArray folder = QStringLiteral("Folder%1").arg(i % kFolders).toUtf8();
            sqlite3_bind_text(letter, 1, subject.constData(), int(subject.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(letter, 2, "ivan@example.ru", -1, SQLITE_STATIC);
            sqlite3_bind_text(letter, 3, "petr@example.ru", -1, SQLITE_STATIC);
            sqlite3_bind_text(letter, 4, folder.constData(), int(folder.size()), SQLITE_TRANSIENT);
            // Fifty letters a day: letter 1 gets 43000.02 and letter 100,000 gets 45000.0. The
            // dates rise with i, so rows inserted in order are already in order of receipt.
            sqlite3_bind_double(letter, 5, 43000.0 + i / 50.0);
            // Every fourth letter has no written date, which gives the coalesce in the pack query
            // something to do. The null has to be bound explicitly, since after a reset the
            // previous letter's date would still be in place. The other letters were written 0.1
            // day, or 2.4 hours, before receipt.
            if (i % 4)
                sqlite3_bind_double(letter, 6, 43000.0 + i / 50.0 - 0.1);
            else
                sqlite3_bind_null(letter, 6);
            sqlite3_bind_text(letter, 7, "Текст письма", -1, SQLITE_STATIC);
            // Odd letters are read, even ones unread. True is stored as -1, as Jet does.
            sqlite3_bind_int(letter, 8, i % 2 ? -1 : 0);
            sqlite3_bind_int(letter, 9, 2000 + i);
            sqlite3_step(letter);
            sqlite3_reset(letter);
            for (int k = 0; k < 2; ++k) {
                sqlite3_bind_int(file, 1, i);
                sqlite3_bind_text(file, 2, k ? "application" : "text", -1, SQLITE_STATIC);
                sqlite3_bind_text(file, 3, k ? "pdf" : "plain", -1, SQLITE_STATIC);
                sqlite3_bind_text(file, 4, k ? "a.pdf" : "body.txt", -1, SQLITE_STATIC);
                sqlite3_step(file);
                sqlite3_reset(file);
            }
            // Two in five letters are in a pack; one in three has a project of its own.
            if (i % 5 < 2) {
                // i / 5 * 2 + i % 5 numbers the packed letters without gaps: letters 1, 5, 6, 10
                // give 1, 2, 3, 4, up to 40,000 for the last. Taken modulo 2,000 that puts exactly
                // 20 letters in each pack. Pack 77 gets letters 190, 5190, 10190 and so on to
                // 95190.
                sqlite3_bind_int(item, 1, 1 + (i / 5 * 2 + i % 5) % kPacks);
                sqlite3_bind_int(item, 2, i);
                sqlite3_step(item);
                sqlite3_reset(item);
            }
            if (i % 3 == 0) {
                const QByteArray prj = QStringLiteral("Проекты\\P%1").arg(i % kProjects).toUtf8();
                sqlite3_bind_int(link, 1, i);
                sqlite3_bind_int(link, 2, 0);
                sqlite3_bind_text(link, 3, prj.constData(), int(prj.size()), SQLITE_TRANSIENT);
                sqlite3_step(link);
                sqlite3_reset(link);
            }
        }
        for (sqlite3_stmt *s : {letter, file, item, link, pack})
            sqlite3_finalize(s);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        // Run after the commit, over the full tables, so that the query planner has statistics on
        // them. Both sides use this connection and so plan with the same figures.
        sqlite3_exec(h, "ANALYZE", nullptr, nullptr, nullptr);
    }
};

// The first caller pays for the whole fill. Benchmarks therefore reach this before their timed
// loop, and later ones find the mailbox ready.
MailBox &box()
{
    static MailBox b;
    return b;
}

// Reads every row through the layer, touching two fields; returns the row count.
qint64 readLayer(const QString &sql, int type = Dao::dbOpenDynaset)
{
    Dao::Recordset rs = box().db.OpenRecordset(sql, type);
    qint64 n = 0;
    while (!rs.eof()) {
        // DoNotOptimize keeps the compiler from dropping a value nobody uses; without it the field
        // reads might not be measured.
        benchmark::DoNotOptimize(rs.field(0).Value());
        benchmark::DoNotOptimize(rs.field(1).Value());
        rs.MoveNext();
        ++n;
    }
    rs.Close();
    return n;
}

// Counts as a data control does. eof and bof together mean an empty recordset, where there is no
// last row to move to and the count stays 0. Otherwise RecordCount is asked for only after
// MoveLast, when the rows have been visited.
qint64 countLayer(const QString &sql)
{
    Dao::Recordset rs = box().db.OpenRecordset(sql, Dao::dbOpenDynaset);
    qint64 n = 0;
    if (!(rs.eof() && rs.bof())) {
        rs.MoveLast();
        n = rs.RecordCount();
    }
    rs.Close();
    return n;
}

// How much of each row readDirect fetches: two columns to match readLayer, none to match
// countLayer, or the single number of a count(*) query.
enum class Read { TwoColumns, RowsOnly, FirstValue };

// Returns the number of rows, or with FirstValue the first column of the last row. If the text
// does not prepare, st stays null, the loop ends at once and the result is 0, which shows in the
// counter.
qint64 readDirect(const char *sql, Read read = Read::TwoColumns)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(box().db.handle(), sql, -1, &st, nullptr);
    qint64 n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (read == Read::FirstValue) {
            n = sqlite3_column_int64(st, 0);
            continue;
        }
        if (read == Read::RowsOnly) {
            ++n;
            continue;
        }
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
        ++n;
    }
    sqlite3_finalize(st);
    return n;
}

// The letter list of one folder: letters with their packs' and their own project rows.
const char *kFolderDirect =
    "SELECT L.\"key\", L.Subject, L.\"From\", L.DateReceived, L.DateWrote, L.\"To\", L.MailFolder, L.OldMailFolder, "
    "L.Message, L.Read, L.Size, P1.\"Obj ID\", P1.ObjType, P1.Project, ifnull(P1.InsArcPrj, 0) AS InsArcPrj, "
    "I.Pack_N, I.Msg_N FROM ((Letters L LEFT JOIN PackItems I ON L.\"key\" = I.Msg_N) "
    "LEFT JOIN Projects P ON (I.Pack_N = P.\"Obj ID\" AND P.ObjType = 1)) "
    "LEFT JOIN Projects P1 ON (L.\"key\" = P1.\"Obj ID\" AND P1.ObjType = 0) "
    "WHERE L.MailFolder = 'Folder3' GROUP BY L.rowid, I.rowid, P1.rowid ORDER BY L.DateReceived";

// Pack 77 holds 20 letters, all with a written date, so the coalesce falls through to neither
// DateReceived nor the constant.
const char *kPackDirect =
    "SELECT L.\"key\", L.Subject, L.\"From\", L.DateReceived, L.DateWrote, L.\"To\", L.MailFolder, L.OldMailFolder, "
    "L.Message, L.Read, L.Size, I.Pack_N, I.Msg_N FROM Letters L, PackItems I "
    "WHERE I.Pack_N = 77 AND L.MailFolder <> 'Recycle' AND I.Msg_N = L.\"key\" "
    "ORDER BY coalesce(L.DateWrote, L.DateReceived, 29221.0)";

// The record count as a data control gives it (after a move to the last row) is the number of
// rows of the folder's list: the same query, stepped to its end; and, for comparison, what
// count(*) over it costs in SQLite.
const char *kCountStar =
    "SELECT count(*) FROM (SELECT L.rowid FROM ((Letters L LEFT JOIN PackItems I ON L.\"key\" = I.Msg_N) "
    "LEFT JOIN Projects P ON (I.Pack_N = P.\"Obj ID\" AND P.ObjType = 1)) "
    "LEFT JOIN Projects P1 ON (L.\"key\" = P1.\"Obj ID\" AND P1.ObjType = 0) "
    "WHERE L.MailFolder = 'Folder3' GROUP BY L.rowid, I.rowid, P1.rowid)";

QString folderSource()
{
    static const QString s = box().p.GetRecordSource(QStringLiteral("Folder3"), {}, Allmsg);
    return s;
}

// Folder3 holds the letters with i % 10 == 3. For them i % 5 is 3 as well, so none is in a pack
// and the joins add no rows: the direct query gives 10,000.
void BM_FolderList_Layer(benchmark::State &state)
{
    const QString sql = folderSource();
    qint64 n = 0;
    for (auto _ : state)
        n = readLayer(sql);
    state.counters["rows"] = double(n);
}
BENCHMARK(BM_FolderList_Layer)->Unit(benchmark::kMillisecond);

void BM_FolderList_Direct(benchmark::State &state)
{
    // Called only to have the mailbox built before the timed loop; the first readDirect would
    // otherwise include the fill in its time.
    box();
    qint64 n = 0;
    for (auto _ : state)
        n = readDirect(kFolderDirect);
    state.counters["rows"] = double(n);
}
BENCHMARK(BM_FolderList_Direct)->Unit(benchmark::kMillisecond);

void BM_PackLetters_Layer(benchmark::State &state)
{
    const QString sql = box().p.GetPackMsgRecordSource(77);
    qint64 n = 0;
    for (auto _ : state)
        n = readLayer(sql);
    state.counters["rows"] = double(n);
}
BENCHMARK(BM_PackLetters_Layer)->Unit(benchmark::kMicrosecond);

// The layer's own translation run directly: the cost of the query as translated.
void BM_PackLetters_TranslatedDirect(benchmark::State &state)
{
    // Translated once, outside the loop. The byte array has to stay alive, because the loop reads
    // its data by pointer.
    const QByteArray sql = JetSql::translateSelect(box().p.GetPackMsgRecordSource(77)).sql.toUtf8();
    qint64 n = 0;
    for (auto _ : state)
        n = readDirect(sql.constData());
    state.counters["rows"] = double(n);
}
BENCHMARK(BM_PackLetters_TranslatedDirect)->Unit(benchmark::kMicrosecond);

void BM_Translate(benchmark::State &state)
{
    const QString sql = box().p.GetPackMsgRecordSource(77);
    for (auto _ : state)
        benchmark::DoNotOptimize(JetSql::translateSelect(sql));
}
BENCHMARK(BM_Translate)->Unit(benchmark::kMicrosecond);

// The same as a snapshot: what the fixed cost of an updatable recordset's set-up is.
void BM_PackLetters_LayerSnapshot(benchmark::State &state)
{
    const QString sql = box().p.GetPackMsgRecordSource(77);
    qint64 n = 0;
    for (auto _ : state)
        n = readLayer(sql, Dao::dbOpenSnapshot);
    state.counters["rows"] = double(n);
}
BENCHMARK(BM_PackLetters_LayerSnapshot)->Unit(benchmark::kMicrosecond);

void BM_PackLetters_Direct(benchmark::State &state)
{
    box();
    qint64 n = 0;
    for (auto _ : state)
        n = readDirect(kPackDirect);
    state.counters["rows"] = double(n);
}
BENCHMARK(BM_PackLetters_Direct)->Unit(benchmark::kMicrosecond);

void BM_FolderCount_Layer(benchmark::State &state)
{
    const QString sql = folderSource();
    qint64 n = 0;
    for (auto _ : state)
        n = countLayer(sql);
    state.counters["rows"] = double(n);
}
BENCHMARK(BM_FolderCount_Layer)->Unit(benchmark::kMillisecond);

void BM_FolderCount_Direct(benchmark::State &state)
{
    box();
    qint64 n = 0;
    for (auto _ : state)
        n = readDirect(kFolderDirect, Read::RowsOnly);
    state.counters["rows"] = double(n);
}
BENCHMARK(BM_FolderCount_Direct)->Unit(benchmark::kMillisecond);

void BM_FolderCount_DirectCountStar(benchmark::State &state)
{
    box();
    qint64 n = 0;
    for (auto _ : state)
        n = readDirect(kCountStar, Read::FirstValue);
    state.counters["rows"] = double(n);
}
BENCHMARK(BM_FolderCount_DirectCountStar)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies main, which runs the registered benchmarks. Each reaches the mailbox itself, so any of
// them can be run alone.
BENCHMARK_MAIN();
