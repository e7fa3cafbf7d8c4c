// The mail database on generated mailboxes: the letter list of one folder and the letters of a
// pack through the Jet layer against the same queries written directly in SQLite on the same
// connection (100,000 and 1,000,000 letters), and storing one received letter into mailboxes
// of 1,000, 10,000 and 100,000 letters (a run copies the generated mailbox it writes into).

#include "Perivo/Perivo.h"
#include "Perivo/tests/BenchMailbox.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/Dao.h"
#include "Platform/Jet/JetSql.h"
#include "Quenta/QuentaSettings.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <map>
#include <memory>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace BenchMailbox;

// A mailbox opened for reading, in the cache itself.
struct ReadBox {
    QString folder;
    Perivo p;
    Dao::Database db;
    explicit ReadBox(int letters) : folder(cachedMailbox(letters, 0))
    {
        useProjectsRoot(folder);
        db = Dao::DBEngine::OpenDatabase(p.GetDatabaseName());
    }
    void use() const { useProjectsRoot(folder); }
};

ReadBox &readBox(int letters)
{
    static std::map<int, std::unique_ptr<ReadBox>> boxes;
    auto &b = boxes[letters];
    if (!b)
        b = std::make_unique<ReadBox>(letters);
    b->use();
    return *b;
}

// Reads every row through the layer, touching two fields; returns the row count.
qint64 readLayer(ReadBox &box, const QString &sql, int type = Dao::dbOpenDynaset)
{
    Dao::Recordset rs = box.db.OpenRecordset(sql, type);
    qint64 n = 0;
    while (!rs.eof()) {
        benchmark::DoNotOptimize(rs.field(0).Value());
        benchmark::DoNotOptimize(rs.field(1).Value());
        rs.MoveNext();
        ++n;
    }
    rs.Close();
    return n;
}

qint64 countLayer(ReadBox &box, const QString &sql)
{
    Dao::Recordset rs = box.db.OpenRecordset(sql, Dao::dbOpenDynaset);
    qint64 n = 0;
    if (!(rs.eof() && rs.bof())) {
        rs.MoveLast();
        n = rs.RecordCount();
    }
    rs.Close();
    return n;
}

enum class Read { TwoColumns, RowsOnly, FirstValue };

qint64 readDirect(ReadBox &box, const char *sql, Read read = Read::TwoColumns)
{
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(box.db.handle(), sql, -1, &st, nullptr);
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
    "WHERE L.MailFolder = 'Inbox' GROUP BY L.rowid, I.rowid, P1.rowid ORDER BY L.DateReceived";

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
    "WHERE L.MailFolder = 'Inbox' GROUP BY L.rowid, I.rowid, P1.rowid)";

QString folderSource(ReadBox &box)
{
    return box.p.GetRecordSource(QString::fromLatin1(kListedFolder), {}, Allmsg);
}

int letters(const benchmark::State &state) { return int(state.range(0)); }

void BM_FolderList_Layer(benchmark::State &state)
{
    ReadBox &box = readBox(letters(state));
    const QString sql = folderSource(box);
    qint64 n = 0;
    for (auto _ : state)
        n = readLayer(box, sql);
    state.counters["rows"] = double(n);
}

void BM_FolderList_Direct(benchmark::State &state)
{
    ReadBox &box = readBox(letters(state));
    qint64 n = 0;
    for (auto _ : state)
        n = readDirect(box, kFolderDirect);
    state.counters["rows"] = double(n);
}

// The layer's own translation of the folder list run directly: the cost of the query itself.
void BM_FolderList_TranslatedDirect(benchmark::State &state)
{
    ReadBox &box = readBox(letters(state));
    const QByteArray sql = JetSql::translateSelect(folderSource(box)).sql.toUtf8();
    qint64 n = 0;
    for (auto _ : state)
        n = readDirect(box, sql.constData());
    state.counters["rows"] = double(n);
}

// Heap in use, the blocks mapped on their own included.
size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

// What a window does for its list: the record source built (its field lists read from the
// database), the database opened, every row read, all closed again; and the heap that the
// read recordset holds, per row.
void BM_FolderList_LayerWhole(benchmark::State &state)
{
    ReadBox &box = readBox(letters(state));
    qint64 n = 0;
    double heapPerRow = 0;
    for (auto _ : state) {
        const QString sql = folderSource(box);
        Dao::Database db = Dao::DBEngine::OpenDatabase(box.p.GetDatabaseName());
        const size_t before = heapInUse();
        Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenDynaset);
        n = 0;
        while (!rs.eof()) {
            benchmark::DoNotOptimize(rs.field(0).Value());
            benchmark::DoNotOptimize(rs.field(1).Value());
            rs.MoveNext();
            ++n;
        }
        heapPerRow = n ? double(heapInUse() - before) / double(n) : 0;
        rs.Close();
        db.Close();
    }
    state.counters["rows"] = double(n);
    state.counters["heap/row"] = heapPerRow;
}

void BM_FolderList_DirectWhole(benchmark::State &state)
{
    ReadBox &box = readBox(letters(state));
    const QByteArray native = QFile::encodeName(WinPath::toNative(box.p.GetDatabaseName()));
    qint64 n = 0;
    for (auto _ : state) {
        sqlite3 *h = nullptr;
        sqlite3_open_v2(native.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        JetSql::registerFunctions(h);  // the text columns' collation
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, kFolderDirect, -1, &st, nullptr);
        n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
            ++n;
        }
        sqlite3_finalize(st);
        sqlite3_close_v2(h);
    }
    state.counters["rows"] = double(n);
}

// Every column of every row, as the values a caller gets: through the layer, and straight from
// SQLite converted the same way (Booleans as bool, dates as QDateTime, texts as QString).
void BM_FolderList_EveryColumn_Layer(benchmark::State &state)
{
    ReadBox &box = readBox(letters(state));
    const QString sql = folderSource(box);
    qint64 n = 0;
    for (auto _ : state) {
        Dao::Recordset rs = box.db.OpenRecordset(sql, Dao::dbOpenDynaset);
        const int columns = rs.fieldCount();
        for (n = 0; !rs.eof(); rs.MoveNext(), ++n)
            for (int i = 0; i < columns; ++i)
                benchmark::DoNotOptimize(rs.field(i).Value());
        rs.Close();
    }
    state.counters["rows"] = double(n);
}

QVariant columnValue(sqlite3_stmt *s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: {
        const char *type = sqlite3_column_decltype(s, i);
        if (type && std::strncmp(type, "BIT", 3) == 0)
            return QVariant(sqlite3_column_int(s, i) != 0);
        return QVariant(int(sqlite3_column_int64(s, i)));
    }
    case SQLITE_FLOAT: return QVariant(Vb::FromVbDate(sqlite3_column_double(s, i)));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)),
                                          sqlite3_column_bytes(s, i)));
    default: return QVariant();
    }
}

// The layer's translation of the same source, so both sides run the same SQL.
void BM_FolderList_EveryColumn_Direct(benchmark::State &state)
{
    ReadBox &box = readBox(letters(state));
    const QByteArray sql = JetSql::translateSelect(folderSource(box)).sql.toUtf8();
    qint64 n = 0;
    for (auto _ : state) {
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(box.db.handle(), sql.constData(), -1, &st, nullptr);
        const int columns = sqlite3_column_count(st);
        for (n = 0; sqlite3_step(st) == SQLITE_ROW; ++n)
            for (int i = 0; i < columns; ++i)
                benchmark::DoNotOptimize(columnValue(st, i));
        sqlite3_finalize(st);
    }
    state.counters["rows"] = double(n);
}

void BM_FolderCount_Layer(benchmark::State &state)
{
    ReadBox &box = readBox(letters(state));
    const QString sql = folderSource(box);
    qint64 n = 0;
    for (auto _ : state)
        n = countLayer(box, sql);
    state.counters["rows"] = double(n);
}

void BM_FolderCount_Direct(benchmark::State &state)
{
    ReadBox &box = readBox(letters(state));
    qint64 n = 0;
    for (auto _ : state)
        n = readDirect(box, kFolderDirect, Read::RowsOnly);
    state.counters["rows"] = double(n);
}

void BM_FolderCount_DirectCountStar(benchmark::State &state)
{
    ReadBox &box = readBox(letters(state));
    qint64 n = 0;
    for (auto _ : state)
        n = readDirect(box, kCountStar, Read::FirstValue);
    state.counters["rows"] = double(n);
}

// The same as whole processes: this program started again to list the folder once, through the
// layer or straight in SQLite (with the text collation the columns are declared with).
int listFolderChild(const char *how)
{
    Perivo p;
    const QString path = p.GetDatabaseName();
    qint64 n = 0;
    if (std::strcmp(how, "layer") == 0) {
        const QString sql = p.GetRecordSource(QString::fromLatin1(kListedFolder), {}, Allmsg);
        Dao::Database db = Dao::DBEngine::OpenDatabase(path);
        Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenDynaset);
        for (; !rs.eof(); rs.MoveNext(), ++n) {
            benchmark::DoNotOptimize(rs.field(0).Value());
            benchmark::DoNotOptimize(rs.field(1).Value());
        }
        rs.Close();
        db.Close();
    } else {
        sqlite3 *h = nullptr;
        sqlite3_open_v2(QFile::encodeName(WinPath::toNative(path)).constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        JetSql::registerFunctions(h);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(h, kFolderDirect, -1, &st, nullptr);
        for (; sqlite3_step(st) == SQLITE_ROW; ++n) {
            benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(st, 1));
        }
        sqlite3_finalize(st);
        sqlite3_close_v2(h);
    }
    return n > 0 ? 0 : 1;
}

constexpr const char *kChildSwitch = "--list-folder-child";

void runChild(benchmark::State &state, const char *how)
{
    readBox(letters(state));  // the mailbox made and named in Tovrel.ini, which the child reads
    const QByteArray self = QFile::encodeName(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    for (auto _ : state) {
        char *argv[] = {const_cast<char *>(self.constData()), const_cast<char *>(kChildSwitch),
                        const_cast<char *>(how), nullptr};
        posix_spawn_file_actions_t io;
        posix_spawn_file_actions_init(&io);
        posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        int status = -1;
        if (posix_spawn(&pid, self.constData(), &io, nullptr, argv, environ) == 0)
            waitpid(pid, &status, 0);
        posix_spawn_file_actions_destroy(&io);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the listing process failed");
            return;
        }
    }
}

void BM_FolderList_LayerProcess(benchmark::State &state) { runChild(state, "layer"); }
void BM_FolderList_DirectProcess(benchmark::State &state) { runChild(state, "direct"); }

#define MAILBOX_SIZES ->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(BM_FolderList_Layer) MAILBOX_SIZES;
BENCHMARK(BM_FolderList_Direct) MAILBOX_SIZES;
BENCHMARK(BM_FolderList_TranslatedDirect) MAILBOX_SIZES;
BENCHMARK(BM_FolderList_LayerWhole) MAILBOX_SIZES;
BENCHMARK(BM_FolderList_DirectWhole) MAILBOX_SIZES;
BENCHMARK(BM_FolderList_LayerProcess) MAILBOX_SIZES;
BENCHMARK(BM_FolderList_DirectProcess) MAILBOX_SIZES;
BENCHMARK(BM_FolderList_EveryColumn_Layer) MAILBOX_SIZES;
BENCHMARK(BM_FolderList_EveryColumn_Direct) MAILBOX_SIZES;
BENCHMARK(BM_FolderCount_Layer) MAILBOX_SIZES;
BENCHMARK(BM_FolderCount_Direct) MAILBOX_SIZES;
BENCHMARK(BM_FolderCount_DirectCountStar) MAILBOX_SIZES;

void BM_PackLetters_Layer(benchmark::State &state)
{
    ReadBox &box = readBox(letters(state));
    const QString sql = box.p.GetPackMsgRecordSource(77);
    qint64 n = 0;
    for (auto _ : state)
        n = readLayer(box, sql);
    state.counters["rows"] = double(n);
}

// The layer's own translation run directly: the cost of the query as translated.
void BM_PackLetters_TranslatedDirect(benchmark::State &state)
{
    ReadBox &box = readBox(letters(state));
    const QByteArray sql = JetSql::translateSelect(box.p.GetPackMsgRecordSource(77)).sql.toUtf8();
    qint64 n = 0;
    for (auto _ : state)
        n = readDirect(box, sql.constData());
    state.counters["rows"] = double(n);
}

void BM_Translate(benchmark::State &state)
{
    ReadBox &box = readBox(letters(state));
    const QString sql = box.p.GetPackMsgRecordSource(77);
    for (auto _ : state)
        benchmark::DoNotOptimize(JetSql::translateSelect(sql));
}

// The same as a snapshot: what the fixed cost of an updatable recordset's set-up is.
void BM_PackLetters_LayerSnapshot(benchmark::State &state)
{
    ReadBox &box = readBox(letters(state));
    const QString sql = box.p.GetPackMsgRecordSource(77);
    qint64 n = 0;
    for (auto _ : state)
        n = readLayer(box, sql, Dao::dbOpenSnapshot);
    state.counters["rows"] = double(n);
}

void BM_PackLetters_Direct(benchmark::State &state)
{
    ReadBox &box = readBox(letters(state));
    qint64 n = 0;
    for (auto _ : state)
        n = readDirect(box, kPackDirect);
    state.counters["rows"] = double(n);
}

#define PACK_MAILBOX ->Arg(100000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_PackLetters_Layer) PACK_MAILBOX;
BENCHMARK(BM_PackLetters_TranslatedDirect) PACK_MAILBOX;
BENCHMARK(BM_Translate) PACK_MAILBOX;
BENCHMARK(BM_PackLetters_LayerSnapshot) PACK_MAILBOX;
BENCHMARK(BM_PackLetters_Direct) PACK_MAILBOX;

// --- storing received letters ------------------------------------------------------------------

constexpr int kPartBytes = 2048;  // each stored part of a generated letter

// A copy of a generated mailbox (parts with data) to store into.
struct StoreBox {
    QTemporaryDir dir;
    QString folder;
    explicit StoreBox(int letters)
    {
        folder = dir.path() + QStringLiteral("/Проекты");
        QDir().mkpath(folder);
        QFile::copy(cachedMailbox(letters, kPartBytes) + QStringLiteral("/Email.mdb"), folder + QStringLiteral("/Email.mdb"));
        useProjectsRoot(folder);
    }
};

// A letter as the POP3 session hands it over: parsed, a text body and an attachment.
mailHeader receivedLetter()
{
    mailHeader h;
    h.from = QStringLiteral("Иван Петров <ivan@example.ru>");
    h.to = QStringLiteral("petr@example.ru");
    h.subject = QStringLiteral("Отчёт за квартал");
    h.strDate = QStringLiteral("02.01.2006 7:11:12");
    h.Content_Type = QStringLiteral("multipart");
    h.Message = QString(2000, QChar(u'т'));
    AttachFile body;
    body.ftype = QStringLiteral("text");
    body.fsubtype = QStringLiteral("plain");
    body.fData = QByteArray(2000, 'a');
    AttachFile file;
    file.ftype = QStringLiteral("application");
    file.fsubtype = QStringLiteral("pdf");
    file.fname = QStringLiteral("report.pdf");
    file.ContentDisposition = QStringLiteral("attachment");
    file.fData = QByteArray(kPartBytes, 'p');
    h.attFiles << body << file;
    return h;
}

// One received letter into Inbox, as the POP3 session stores it (the mailbox grows by one
// letter an iteration, so the count of iterations is fixed); with held=1 another connection
// holds the file meanwhile, as the mail client's windows do.
void BM_StoreLetter(benchmark::State &state)
{
    StoreBox box(letters(state));
    Perivo p;
    Dao::Database held;
    if (state.range(1))
        held = Dao::DBEngine::OpenDatabase(p.GetDatabaseName());
    const mailHeader letter = receivedLetter();
    for (auto _ : state) {
        mailHeader h = letter;
        benchmark::DoNotOptimize(p.StoreLetter(h, QStringLiteral("Inbox"), 8000, {}, false, 0,
                                               QStringLiteral("petr@example.ru")));
    }
}
BENCHMARK(BM_StoreLetter)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"letters", "held"})
    ->Iterations(200)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// What every member that opens the mail database for one look pays: the open, the layout of
// Letters and a field's size, the close (another connection holds the file, as the windows do).
void BM_OpenForOneLook(benchmark::State &state)
{
    StoreBox box(1000);
    Perivo p;
    Dao::Database held = Dao::DBEngine::OpenDatabase(p.GetDatabaseName());
    for (auto _ : state) {
        Dao::Database db = Dao::DBEngine::OpenDatabase(p.GetDatabaseName());
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT [To] FROM Letters WHERE False"), Dao::dbOpenDynaset);
        benchmark::DoNotOptimize(rs.field(0).Size());
        rs.Close();
        db.Close();
    }
}
BENCHMARK(BM_OpenForOneLook)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (argc == 3 && std::strcmp(argv[1], kChildSwitch) == 0)
        return listFolderChild(argv[2]);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
