#include "Platform/Jet/Dao.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/FileIdentity.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Jet/JetConnection.h"
#include "Platform/Jet/JetSql.h"
#include "Platform/Jet/RecordsetData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <atomic>
#include <cstdio>
#include <optional>
#include <sqlite3.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Dao {

std::shared_ptr<RecordsetData> openRecordset(const std::shared_ptr<Connection> &conn, const QString &source, int type,
                                             int options);

namespace {

std::atomic<int> g_busyTimeout{5000};

// Connections kept open by the SchemaWatch scopes of this thread, by absolute native path.
thread_local QHash<QString, sqlite3 *> *t_watched = nullptr;
// The open databases those scopes read through instead (SchemaWatch::readThrough).
thread_local QHash<QString, std::weak_ptr<Connection>> *t_through = nullptr;

QString watchKey(const QString &native) { return QFileInfo(native).absoluteFilePath(); }

void closeWatched(const QString &native)
{
    if (t_watched)
        if (sqlite3 *db = t_watched->take(watchKey(native)))
            sqlite3_close_v2(db);
}

constexpr int kApplicationId = 0x4A455431;  // "JET1"

// The log and the shared memory stay beside the file when its last connection closes: that close
// writes the log into the file and empties it, and the next open finds both files there instead
// of making them again. A kill leaves them as it always did; the next open reads the log.
void keepSideFiles(sqlite3 *db, bool keep = true)
{
    int persist = keep ? 1 : 0;
    sqlite3_file_control(db, "main", SQLITE_FCNTL_PERSIST_WAL, &persist);
    // A log kept after the last close is cut to nothing; while open, its unused tail beyond this.
    sqlite3_exec(db, "PRAGMA journal_size_limit=4194304", nullptr, nullptr, nullptr);
}

enum class Mode { Shared, Exclusive, ReadOnly, Create };

// Opens a native file and sets a connection up as every database of the layer is.
std::shared_ptr<Connection> openConnection(const QString &winPath, const QString &native, Mode mode)
{
    // A connection kept to read the schema's version would hold the file too.
    if (mode == Mode::Exclusive)
        closeWatched(native);
    sqlite3 *db = nullptr;
    // One connection serves one thread: no mutex on every call.
    int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::Create)
        flags |= SQLITE_OPEN_CREATE;
    const int rc = sqlite3_open_v2(QFile::encodeName(native).constData(), &db, flags, nullptr);
    auto c = std::make_shared<Connection>(db, winPath);
    if (rc != SQLITE_OK)
        c->fail(rc, Op::Open, winPath);
    sqlite3_extended_result_codes(db, 1);
    keepSideFiles(db);
    // A double-quoted name that is no column must not turn into a text.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // Holding a file alone is asked once, without a long wait (the engine answers 3356 at once).
    sqlite3_busy_timeout(db, mode == Mode::Exclusive ? std::min(g_busyTimeout.load(), 250) : g_busyTimeout.load());
    JetSql::registerFunctions(db);
    if (mode == Mode::Exclusive)
        c->exec(QStringLiteral("PRAGMA locking_mode=EXCLUSIVE"), Op::Open);
    // The first read: a file that is no database, or one held exclusively, fails here.
    c->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"), Op::Open);
    // A write-protected file opens read-only and keeps its journal mode.
    if (mode != Mode::ReadOnly && sqlite3_db_readonly(db, "main") != 1) {
        c->scalar(QStringLiteral("PRAGMA journal_mode=WAL"), Op::Open);
        c->exec(QStringLiteral("PRAGMA synchronous=NORMAL"), Op::Open);
    }
    if (mode == Mode::Create)
        c->exec(QStringLiteral("PRAGMA application_id=%1").arg(kApplicationId), Op::Open);
    if (mode == Mode::Exclusive) {
        c->exec(QStringLiteral("BEGIN EXCLUSIVE"), Op::Open);
        c->exec(QStringLiteral("COMMIT"), Op::Open);
        sqlite3_busy_timeout(db, g_busyTimeout.load());
    }
    return c;
}

// As openConnection; an open that fails (a full disk, a damaged file) removes the journal files
// it made itself beside the file, which the engine leaves behind.
std::shared_ptr<Connection> connect(const QString &winPath, const QString &native, Mode mode)
{
    const QString wal = native + QStringLiteral("-wal"), shm = native + QStringLiteral("-shm");
    const bool walBefore = QFileInfo::exists(wal), shmBefore = QFileInfo::exists(shm);
    try {
        return openConnection(winPath, native, mode);
    } catch (...) {
        // The connection is closed by now. A log that holds something is never thrown away.
        if (!walBefore && QFileInfo::exists(wal) && QFileInfo(wal).size() == 0) {
            QFile::remove(wal);
            if (!shmBefore)
                QFile::remove(shm);
        } else if (!walBefore && !shmBefore && !QFileInfo::exists(wal)) {
            QFile::remove(shm);
        }
        throw;
    }
}

QString nativeExisting(const QString &winPath)
{
    const QString native = WinPath::toNative(winPath);
    const QFileInfo fi(native);
    if (winPath.trimmed().isEmpty() || !fi.absoluteDir().exists())
        Dao::raise(errNotValidPath, winPath);
    if (!fi.exists() || fi.isDir())
        Dao::raise(errFileNotFound, winPath);
    return native;
}

// A connection that alone holds the file, or 3356.
std::shared_ptr<Connection> holdAlone(const QString &winPath, const QString &native)
{
    std::shared_ptr<Connection> c;
    try {
        c = connect(winPath, native, Mode::Exclusive);
        // Leave WAL so no other connection's files are involved while the copy is taken; the log
        // and the shared memory go with it.
        keepSideFiles(c->db, false);
        c->scalar(QStringLiteral("PRAGMA journal_mode=DELETE"), Op::Open);
    } catch (const Vb::VbError &e) {
        if (e.number() == errTableLocked || e.number() == errRecordLocked)
            Dao::raise(errExclusive);
        throw;
    }
    return c;
}

QString tempBeside(const QString &native)
{
    const QFileInfo fi(native);
    return fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".compact~");
}

void vacuumInto(Connection &c, const QString &tmp)
{
    QFile::remove(tmp);
    Stmt st = c.prepare(QStringLiteral("VACUUM INTO ?"), Op::Ddl);
    Connection::bind(st.s, 1, tmp);
    const int rc = sqlite3_step(st.s);
    if (rc != SQLITE_DONE) {
        QFile::remove(tmp);
        c.fail(rc, Op::Ddl);
    }
    // The copy must be complete on disk before it takes the old file's name.
    QFile f(tmp);
    if (f.open(QIODevice::ReadWrite)) {
        f.flush();
        ::fsync(f.handle());
    }
}

// The compacted copy keeps what the file system kept for the old file: permissions and
// extended attributes (the file attributes of the system live there).
void copyFileMetadata(const QString &from, const QString &to)
{
    QFile::setPermissions(to, QFile::permissions(from));
    const QByteArray f = QFile::encodeName(from), t = QFile::encodeName(to);
    const ssize_t n = ::listxattr(f.constData(), nullptr, 0);
    if (n <= 0)
        return;
    QByteArray names(n, '\0');
    const ssize_t got = ::listxattr(f.constData(), names.data(), size_t(n));
    for (const QByteArray &name : names.left(got > 0 ? got : 0).split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t len = ::getxattr(f.constData(), name.constData(), nullptr, 0);
        if (len < 0)
            continue;
        QByteArray value(len, '\0');
        if (::getxattr(f.constData(), name.constData(), value.data(), size_t(len)) == len)
            ::setxattr(t.constData(), name.constData(), value.constData(), size_t(len), 0);
    }
}

// Which file a path holds (its last change included: a file made again in the place of another
// may get its inode) and the version of its schema, read without loading the schema.
struct SchemaStamp {
    FileIdentity file;
    qint64 version = -1;
    bool operator==(const SchemaStamp &) const = default;
};

// The stamp of the file an open connection has, if it is still the file at the path.
std::optional<SchemaStamp> stampThrough(sqlite3 *db, const QString &native)
{
    std::optional<SchemaStamp> stamp;
    sqlite3_stmt *st = nullptr;
    // The pragma reads the version from the file (and its log) and loads no schema.
    if (sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
        const qint64 version = sqlite3_column_int64(st, 0);
        int moved = 1;
        // The file at the path now is the one the version was read from.
        if (sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved == 0)
            if (const std::optional<FileIdentity> file = FileIdentity::of(native))
                stamp = SchemaStamp{*file, version};
    }
    sqlite3_finalize(st);
    return stamp;
}

// The open database a SchemaWatch reads the file at native through, while it is open and in no
// transaction (its version there could still be rolled back).
std::shared_ptr<Connection> readThrough(const QString &native)
{
    if (!t_through)
        return nullptr;
    const auto it = t_through->constFind(watchKey(native));
    if (it == t_through->constEnd())
        return nullptr;
    std::shared_ptr<Connection> c = it->lock();
    if (!c || !c->db) {
        t_through->remove(watchKey(native));
        return nullptr;
    }
    if (c->transDepth > 0 || !sqlite3_get_autocommit(c->db) || !c->isFileAt(native))
        return nullptr;
    return c;
}

// Nullopt when the file cannot be read so (missing, no database, locked): the caller then opens
// it as usual, which gives the error.
std::optional<SchemaStamp> schemaStamp(const QString &native)
{
    if (const std::shared_ptr<Connection> c = readThrough(native))
        if (std::optional<SchemaStamp> stamp = stampThrough(c->db, native))
            return stamp;
    if (t_watched) {
        if (sqlite3 *kept = t_watched->value(watchKey(native))) {
            if (std::optional<SchemaStamp> stamp = stampThrough(kept, native))
                return stamp;
            // Another file took the path, or the file is gone: asked again below.
            closeWatched(native);
        }
    }
    sqlite3 *db = nullptr;
    const QByteArray name = QFile::encodeName(native);
    std::optional<SchemaStamp> stamp;
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        // No wait for a lock: the open after it waits as usual.
        sqlite3_busy_timeout(db, 0);
        keepSideFiles(db);
        stamp = stampThrough(db, native);
        if (stamp && t_watched) {
            t_watched->insert(watchKey(native), db);
            return stamp;
        }
    }
    sqlite3_close_v2(db);
    return stamp;
}

// The field names TableFieldNames worked out, by native path, for the schema of one stamp.
struct KnownFields {
    SchemaStamp stamp;
    QHash<QString, QStringList> tables;
};

QMutex &knownFieldsMutex()
{
    static auto *m = new QMutex;
    return *m;
}

QHash<QString, KnownFields> &knownFields()
{
    static auto *k = new QHash<QString, KnownFields>;
    return *k;
}

} // namespace

// --- SchemaWatch ---------------------------------------------------------------------------

SchemaWatch::SchemaWatch() : m_outer(t_watched == nullptr)
{
    if (m_outer) {
        t_watched = new QHash<QString, sqlite3 *>;
        t_through = new QHash<QString, std::weak_ptr<Connection>>;
    }
}

SchemaWatch::~SchemaWatch()
{
    if (!m_outer)
        return;
    for (sqlite3 *db : std::as_const(*t_watched))
        sqlite3_close_v2(db);
    delete t_watched;
    t_watched = nullptr;
    delete t_through;
    t_through = nullptr;
}

void SchemaWatch::readThrough(const Database &db)
{
    const std::shared_ptr<Connection> &c = db.m_c;
    if (!t_through || !c || !c->db)
        return;
    const QString native = WinPath::toNative(c->path);
    t_through->insert(watchKey(native), c);
    // Its own connection is no longer needed for the file.
    closeWatched(native);
}

// --- Database ------------------------------------------------------------------------------

Database::Database() = default;
Database::Database(std::shared_ptr<Connection> c) : m_c(std::move(c)) {}

Connection &Database::conn() const
{
    if (!m_c || !m_c->db)
        Dao::raise(errObjectInvalid);
    return *m_c;
}

bool Database::isOpen() const { return m_c && m_c->db; }
QString Database::Name() const { return conn().path; }
sqlite3 *Database::handle() const { return conn().db; }

void Database::Close()
{
    if (m_c) {
        while (m_c->transDepth > 0 && m_c->db) {
            sqlite3_exec(m_c->db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_c->transDepth = 0;
        }
        m_c->close();
    }
}

TableDef Database::CreateTableDef(const QString &name)
{
    auto t = std::make_shared<TableData>();
    t->name = name;
    t->conn = m_c;
    conn();
    return TableDef(t);
}

Database::TableDefs_ Database::TableDefs() const
{
    conn();
    return TableDefs_(m_c);
}

int Database::TableDefs_::Count() const { return int(m_c->tableNames().size()); }
QStringList Database::TableDefs_::names() const { return m_c->tableNames(); }
bool Database::TableDefs_::contains(const QString &name) const { return !m_c->findTable(name).isEmpty(); }

TableDef Database::TableDefs_::Item(const QString &name) const
{
    const QString real = m_c->findTable(name);
    if (real.isEmpty())
        Dao::raise(errItemNotFound);
    auto t = std::make_shared<TableData>();
    t->name = real;
    t->stored = true;
    t->conn = m_c;
    return TableDef(t);
}

TableDef Database::TableDefs_::Item(int index) const
{
    const QStringList n = m_c->tableNames();
    if (index < 0 || index >= n.size())
        Dao::raise(errItemNotFound);
    return Item(n[index]);
}

void Database::TableDefs_::Append(TableDef table)
{
    TableData &t = *table.m_d;
    if (t.stored || !m_c->findTable(t.name).isEmpty())
        Dao::raise(errObjectExists);
    TableSchema s;
    s.name = t.name;
    for (const auto &f : t.fields)
        s.columns << f->col;
    for (const auto &i : t.indexes) {
        for (const QString &f : i->idx.fields)
            if (s.columnIndex(f) < 0)
                Dao::raise(errItemNotFound);
        s.indexes << i->idx;
    }
    m_c->createTable(s);
    t.stored = true;
    t.conn = m_c;
    for (const auto &f : t.fields) {
        f->conn = t.conn;
        f->table = t.name;
    }
    t.fields.clear();
    t.indexes.clear();
}

void Database::TableDefs_::Delete(const QString &name)
{
    const QString real = m_c->findTable(name);
    if (real.isEmpty())
        Dao::raise(errItemNotFound);
    m_c->finishPending();
    m_c->exec(QStringLiteral("DROP TABLE ") + quoteId(real), Op::Ddl);
}

void Database::Execute(const QString &sql, int options)
{
    Connection &c = conn();
    if (executeDdl(c, sql)) {
        c.affected = 0;
        return;
    }
    const QString s = JetSql::translate(sql);
    if (s.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive))
        throw Vb::VbError(3065, QStringLiteral("Cannot execute a select query."), QStringLiteral("DAO.Database"));
    const bool ddl = s.startsWith(QStringLiteral("CREATE"), Qt::CaseInsensitive)
                     || s.startsWith(QStringLiteral("DROP"), Qt::CaseInsensitive)
                     || s.startsWith(QStringLiteral("ALTER"), Qt::CaseInsensitive);
    if (ddl)
        c.finishPending();
    else
        c.finishPendingBeforeWrite();
    Stmt st = c.prepare(s, ddl ? Op::Ddl : Op::Write);
    const int rc = sqlite3_step(st.s);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        c.fail(rc, ddl ? Op::Ddl : Op::Write, sql);
    c.affected = sqlite3_changes64(c.db);
}

qint64 Database::RecordsAffected() const { return conn().affected; }

bool Database::FindsRows(const QString &sql)
{
    Recordset rs = OpenRecordset(sql, dbOpenDynaset);
    const bool found = !rs.EOF_();
    rs.Close();
    return found;
}

Recordset Database::OpenRecordset(const QString &source, int type, int options)
{
    conn();
    return Recordset(openRecordset(m_c, source, type, options));
}

bool Database::holdsFile(const QString &path) const
{
    return m_c && m_c->isFileAt(WinPath::toNative(path));
}

bool Database::SyncLog() const
{
    if (!m_c || !m_c->db)
        return true;
    sqlite3_file *log = nullptr;
    if (sqlite3_file_control(m_c->db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) != SQLITE_OK || !log || !log->pMethods)
        return true;  // no log open: what was committed is in the file
    return log->pMethods->xSync(log, SQLITE_SYNC_NORMAL) == SQLITE_OK;
}

void Database::BeginTrans()
{
    Connection &c = conn();
    if (c.transDepth == 0) {
        c.finishPendingBeforeWrite();
        c.exec(QStringLiteral("BEGIN IMMEDIATE"), Op::Write);
    } else {
        c.exec(QStringLiteral("SAVEPOINT jet_trans%1").arg(c.transDepth), Op::Write);
    }
    ++c.transDepth;
}

bool Database::TryBeginTrans()
{
    Connection &c = conn();
    if (c.transDepth > 0) {
        BeginTrans();
        return true;
    }
    c.finishPendingBeforeWrite();
    sqlite3_busy_timeout(c.db, 0);
    const int rc = sqlite3_exec(c.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(c.db, g_busyTimeout.load());
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return false;
    if (rc != SQLITE_OK)
        c.fail(rc, Op::Write, QStringLiteral("BEGIN IMMEDIATE"));
    ++c.transDepth;
    return true;
}

void Database::CommitTrans()
{
    Connection &c = conn();
    if (c.transDepth == 0)
        throw Vb::VbError(3034, QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction."),
                          QStringLiteral("DAO.Database"));
    --c.transDepth;
    if (c.transDepth == 0)
        c.exec(QStringLiteral("COMMIT"), Op::Write);
    else
        c.exec(QStringLiteral("RELEASE jet_trans%1").arg(c.transDepth), Op::Write);
}

void Database::Rollback()
{
    Connection &c = conn();
    if (c.transDepth == 0)
        throw Vb::VbError(3034, QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction."),
                          QStringLiteral("DAO.Database"));
    --c.transDepth;
    if (c.transDepth == 0) {
        c.endPendingBeforeRollback();
        c.exec(QStringLiteral("ROLLBACK"), Op::Write);
    } else {
        c.exec(QStringLiteral("ROLLBACK TO jet_trans%1; RELEASE jet_trans%1").arg(c.transDepth), Op::Write);
    }
    c.forgetSchema();
}

// --- DBEngine ------------------------------------------------------------------------------

Database DBEngine::OpenDatabase(const QString &path, bool exclusive, bool readOnly, const QString &)
{
    const QString native = nativeExisting(path);
    return Database(connect(path, native, exclusive ? Mode::Exclusive : readOnly ? Mode::ReadOnly : Mode::Shared));
}

QString DBEngine::QualifiedFieldList(const QString &path, const QString &table)
{
    const QStringList names = TableFieldNames(path, table);
    QString out;
    for (qsizetype i = 0; i < names.size(); ++i) {
        out += u'[' + table + QStringLiteral("].[") + names.at(i) + u']';
        out += i + 1 < names.size() ? QStringLiteral(", ") : QStringLiteral(" ");
    }
    return out;
}

QStringList DBEngine::TableFieldNames(const QString &path, const QString &table)
{
    const QString native = WinPath::toNative(path);
    const QString key = QFileInfo(native).absoluteFilePath();
    const std::optional<SchemaStamp> stamp = schemaStamp(native);
    if (stamp) {
        QMutexLocker lock(&knownFieldsMutex());
        const auto file = knownFields().constFind(key);
        if (file != knownFields().constEnd() && file->stamp == *stamp) {
            const auto names = file->tables.constFind(table);
            if (names != file->tables.constEnd())
                return *names;
        }
    }
    QStringList names;
    if (const std::shared_ptr<Connection> c = readThrough(native)) {
        names = Database(c).TableDefs().Item(table).Fields().Names();
    } else {
        Database db = OpenDatabase(path);
        try {
            names = db.TableDefs().Item(table).Fields().Names();
        } catch (...) {
            db.Close();
            throw;
        }
        db.Close();
    }
    // Kept only when the schema did not change between the stamp and the open.
    if (stamp && schemaStamp(native) == stamp) {
        QMutexLocker lock(&knownFieldsMutex());
        KnownFields &file = knownFields()[key];
        if (!(file.stamp == *stamp))
            file = KnownFields{*stamp, {}};
        file.tables.insert(table, names);
    }
    return names;
}

Database DBEngine::CreateDatabase(const QString &path, const QString &, int)
{
    const QString native = WinPath::toNative(path);
    const QFileInfo fi(native);
    if (path.trimmed().isEmpty() || !fi.absoluteDir().exists())
        Dao::raise(errNotValidPath, path);
    if (fi.exists())
        Dao::raise(errDatabaseExists);
    return Database(connect(path, native, Mode::Create));
}

void DBEngine::CompactDatabase(const QString &source, const QString &target, const QString &, int)
{
    const QString src = nativeExisting(source);
    const QString dst = WinPath::toNative(target);
    const QFileInfo dfi(dst);
    if (target.trimmed().isEmpty() || !dfi.absoluteDir().exists())
        Dao::raise(errNotValidPath, target);
    if (dfi.exists())
        Dao::raise(errDatabaseExists);
    auto c = holdAlone(source, src);
    const QString tmp = tempBeside(dst);
    vacuumInto(*c, tmp);
    c->scalar(QStringLiteral("PRAGMA journal_mode=WAL"), Op::Ddl);
    c->close();
    if (QFileInfo::exists(dst) || !AtomicFile::renameOver(tmp, dst)) {
        QFile::remove(tmp);
        Dao::raise(errDatabaseExists);
    }
}

void DBEngine::CompactInPlace(const QString &path)
{
    const QString native = nativeExisting(path);
    auto c = holdAlone(path, native);
    const QString tmp = tempBeside(native);
    vacuumInto(*c, tmp);
    copyFileMetadata(native, tmp);
    // Still holding the old file alone, the compacted copy takes its name.
    if (!AtomicFile::renameOver(tmp, native)) {
        QFile::remove(tmp);
        c->scalar(QStringLiteral("PRAGMA journal_mode=WAL"), Op::Ddl);
        Vb::raise(Vb::errPermissionDenied);
    }
    c->close();
}

void DBEngine::setBusyTimeout(int ms) { g_busyTimeout = ms; }
int DBEngine::busyTimeout() { return g_busyTimeout.load(); }

} // namespace Dao
