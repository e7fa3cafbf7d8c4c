/*
 * Runs SQL on one SQLite database and reports failures as DAO errors, reads table layouts back
 * from the stored declarations, and changes them in place or by copying a table. Layouts
 * round-trip through SQL text: columnSql and tableSql write types, rules and index names that
 * parseDecl and loadSchema read back, so both sides must change together. Table lookups pass
 * through checkSchemaVersion, which drops stale layouts. Layout changes first finish recordsets
 * still reading, and run in atomically when they take several statements. Closing hands the cached
 * layouts to a process-wide store for later connections. executeDdl turns Jet DDL into these same
 * calls.
 */
#include "Platform/Jet/JetConnection.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Jet/JetSql.h"
#include "Platform/Jet/RecordsetData.h"

#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>
#include <sqlite3.h>

namespace Dao {

// --- Small helpers -----------------------------------------------------------------------------

Stmt &Stmt::operator=(Stmt &&o) noexcept
{
    // On self-move the statement would be finalized and then kept as a dangling pointer, hence the
    // test.
    if (this != &o) {
        sqlite3_finalize(s);
        s = o.s;
        // The source gives up ownership; otherwise both destructors would finalize the same
        // statement.
        o.s = nullptr;
    }
    return *this;
}

Stmt::~Stmt()
{
    // A moved-from Stmt holds null, which sqlite3_finalize accepts as a no-op.
    sqlite3_finalize(s);
}

// Quotes a name as an SQL identifier by doubling the quotes inside it: A"B becomes "A""B". Names
// from the schema or from DDL go through here before they are put into SQL text.
QString quoteId(const QString &name)
{
    QString q = name;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// Position of the column, compared without regard to case, or -1 when there is none. Callers use
// the result as an index, so they test it first.
int TableSchema::columnIndex(const QString &n) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Position of the first AutoNumber column, or -1. addColumn refuses a second one, since SQLite
// allows one INTEGER PRIMARY KEY for a table.
int TableSchema::autoColumn() const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].autoIncrement())
            return i;
    return -1;
}

bool TableSchema::hasPrimary() const
{
    for (const auto &i : indexes)
        if (i.primary)
            return true;
    return false;
}

// Declared types carry the DAO type: "TEXT(255)", "TEXT NOZLS(50)", "MEMO TEXT", "LONG INTEGER",
// "BIT INTEGER", "BYTE INTEGER", "SHORT INTEGER", "DATETIME REAL", "DOUBLE REAL", "SINGLE REAL",
// "CURRENCY REAL", "LONGBINARY BLOB"; an AutoNumber is "INTEGER PRIMARY KEY AUTOINCREMENT".
QString columnDecl(const ColumnSchema &c)
{
    // NOZLS ("no zero-length strings") travels inside the declared type, because that text is what
    // parseDecl gets back from SQLite. The words after the DAO type, such as INTEGER or REAL, give
    // the column its SQLite affinity.
    const QString zls = c.allowZeroLength ? QString() : QStringLiteral(" NOZLS");
    switch (c.type) {
    case dbBoolean: return QStringLiteral("BIT INTEGER");
    case dbByte: return QStringLiteral("BYTE INTEGER");
    case dbInteger: return QStringLiteral("SHORT INTEGER");
    // An AutoNumber has to be declared exactly INTEGER, as SQLite accepts AUTOINCREMENT on no
    // other type. A plain Long therefore says LONG INTEGER, and loadSchema can tell the two apart.
    case dbLong: return c.autoIncrement() ? QStringLiteral("INTEGER") : QStringLiteral("LONG INTEGER");
    case dbCurrency: return QStringLiteral("CURRENCY REAL");
    case dbSingle: return QStringLiteral("SINGLE REAL");
    case dbDouble: return QStringLiteral("DOUBLE REAL");
    case dbDate: return QStringLiteral("DATETIME REAL");
    case dbLongBinary: return QStringLiteral("LONGBINARY BLOB");
    case dbMemo: return QStringLiteral("MEMO TEXT") + zls;
    case dbText:
    // A text size of 0 or less is written as 255, so size 0 comes back from parseDecl as 255. A
    // size of 50 without zero-length strings gives TEXT NOZLS(50).
    default: return QStringLiteral("TEXT%1(%2)").arg(zls).arg(c.size > 0 ? c.size : 255);
    }
}

// Reads a declared type back into type, size and the zero-length rule, leaving the other fields of
// c alone. The first word decides when it is known: "LONG INTEGER" is dbLong and "LONGBINARY BLOB"
// is dbLongBinary, as whole words are compared. Other declarations fall through to the substring
// tests below.
void parseDecl(const QString &declIn, ColumnSchema &c)
{
    const QString decl = declIn.toUpper();
    static const QRegularExpression word(QStringLiteral("[^\\s(]+"));
    const QString first = word.match(decl).captured(0);
    c.allowZeroLength = !decl.contains(QStringLiteral("NOZLS"));
    c.size = 0;
    if (first == u"TEXT" || first == u"VARCHAR" || first == u"CHAR" || first == u"NVARCHAR") {
        c.type = dbText;
        // Takes the first number after an opening bracket: TEXT NOZLS(50) gives 50, and a bare
        // TEXT gives 255.
        static const QRegularExpression num(QStringLiteral("\\((\\d+)"));
        const auto m = num.match(decl);
        c.size = m.hasMatch() ? m.captured(1).toInt() : 255;
    } else if (first == u"MEMO" || first == u"LONGTEXT" || first == u"CLOB") {
        c.type = dbMemo;
    } else if (first == u"BIT") {
        c.type = dbBoolean;
    } else if (first == u"BYTE") {
        c.type = dbByte;
    } else if (first == u"SHORT" || first == u"SMALLINT") {
        c.type = dbInteger;
    } else if (first == u"LONGBINARY" || first == u"BLOB") {
        c.type = dbLongBinary;
    } else if (first == u"LONG" || first == u"INTEGER" || first == u"INT") {
        c.type = dbLong;
    } else if (first == u"CURRENCY") {
        c.type = dbCurrency;
    } else if (first == u"SINGLE") {
        c.type = dbSingle;
    } else if (first == u"DATETIME") {
        c.type = dbDate;
    } else if (decl.contains(u"INT")) {
        c.type = dbLong;
    } else if (decl.contains(u"CHAR") || decl.contains(u"CLOB") || decl.contains(u"TEXT")) {
        c.type = dbText;
        c.size = 255;
    } else if (decl.isEmpty() || decl.contains(u"BLOB")) {
        c.type = dbLongBinary;
    } else {
        c.type = dbDouble;
    }
    if (c.type == dbText || c.type == dbMemo) {
        if (c.type == dbMemo)
            c.size = 0;
    }
}

namespace {

// Builds the column's full definition for CREATE TABLE and ALTER TABLE ADD COLUMN. alterColumn
// also compares two of these strings to see whether a change needs a rebuild, so a property left
// out of this text counts as no change there.
QString columnSql(const ColumnSchema &c)
{
    QString s = quoteId(c.name) + u' ' + columnDecl(c);
    // An AutoNumber returns early: SQLite fills it in itself, so it carries no NOT NULL, default,
    // collation or check.
    if (c.autoIncrement())
        return s + QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    // A Yes/No field is never Null: a Null stored becomes its default (False unless set).
    if (c.type == dbBoolean)
        return s + QStringLiteral(" NOT NULL ON CONFLICT REPLACE DEFAULT (%1)")
                       .arg(c.defaultSql.isEmpty() ? QStringLiteral("0") : c.defaultSql);
    if (c.required)
        s += QStringLiteral(" NOT NULL");
    if (!c.defaultSql.isEmpty())
        s += QStringLiteral(" DEFAULT (") + c.defaultSql + u')';
    if (c.type == dbText || c.type == dbMemo) {
        s += QStringLiteral(" COLLATE ") + QLatin1String(JetSql::kTextCollation);
        // This is the one CHECK on a column that can fail, which is why fail() can report a failed
        // CHECK as errZeroLength.
        if (!c.allowZeroLength)
            s += QStringLiteral(" CHECK (") + quoteId(c.name) + QStringLiteral(" <> '')");
    }
    return s;
}

QString tableSql(const TableSchema &t, const QString &name)
{
    QStringList parts;
    for (const auto &c : t.columns)
        parts << columnSql(c);
    // A primary key on the AutoNumber is the rowid itself, so SQLite has no separate index that
    // could hold its name. The name is kept in a constraint that is true for every row: an index
    // PrimaryKey becomes CONSTRAINT "jet_primary:PrimaryKey" CHECK (1), and loadSchema finds it
    // again by that prefix.
    const int autoCol = t.autoColumn();
    for (const auto &i : t.indexes) {
        if (i.primary && autoCol >= 0 && i.fields.size() == 1
            && i.fields[0].compare(t.columns[autoCol].name, Qt::CaseInsensitive) == 0)
            parts << QStringLiteral("CONSTRAINT %1 CHECK (1)").arg(quoteId(QStringLiteral("jet_primary:") + i.name));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteId(name), parts.join(QStringLiteral(", ")));
}

// SQLite index names are shared by the whole database, while the names in a TableSchema belong to
// their table, so the table name goes in front. The letter keeps the kind: a unique index ByCode
// on Orders is stored as Orders|U|ByCode. loadSchema takes this apart again.
QString indexSqlName(const QString &table, const IndexSchema &i)
{
    return table + (i.primary ? QStringLiteral("|P|") : i.unique ? QStringLiteral("|U|") : QStringLiteral("|I|"))
           + i.name;
}

// True for a primary key whose single field is the AutoNumber column. Such an index lives in the
// CREATE TABLE text, so createIndexSql skips it and addIndex has to rebuild the table to add it.
bool isPrimaryOnAuto(const TableSchema &t, const IndexSchema &i)
{
    const int a = t.autoColumn();
    return i.primary && a >= 0 && i.fields.size() == 1
           && i.fields[0].compare(t.columns[a].name, Qt::CaseInsensitive) == 0;
}

} // namespace

// --- Connection ------------------------------------------------------------------------------

Connection::Connection(sqlite3 *d, QString p) : db(d), path(std::move(p)) {}

bool Connection::textIsUtf8()
{
    if (textEncoding == 0)
        textEncoding = scalar(QStringLiteral("PRAGMA encoding")).toString() == u"UTF-8" ? 1 : 2;
    return textEncoding == 1;
}

// Tells whether this connection still has the file at the given path open. Equal paths are not
// enough, as the file may have been renamed or replaced since, so SQLite is also asked whether its
// open file has moved.
bool Connection::isFileAt(const QString &native) const
{
    if (!db)
        return false;
    const char *opened = sqlite3_db_filename(db, "main");
    if (!opened || QFile::decodeName(opened) != QFileInfo(native).absoluteFilePath())
        return false;
    // Starts as moved, so an answer that is not filled in counts as "not this file".
    int moved = 1;
    return sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved == 0;
}

Connection::~Connection()
{
    close();
}

// Closes once; later calls, such as the one from the destructor, find db null and return. The
// order matters: recordsets stop reading first, the schema is handed on while db can still be
// queried, and the idle statements are finalized before the handle goes.
void Connection::close()
{
    if (!db)
        return;
    finishPending(true);
    keepSchemaForOthers();
    forgetSchema();
    // The v2 call accepts statements that are still open and puts off the real close until the
    // last one is finalized.
    sqlite3_close_v2(db);
    db = nullptr;
}

void Connection::check() const
{
    if (!db)
        Dao::raise(errObjectInvalid);
}

// Turns an SQLite result code into a DAO error and does not return. The message and extended code
// are read first, because they describe the latest call on the connection and another call would
// replace them.
void Connection::fail(int rc, Op op, const QString &what)
{
    const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString();
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    // The low byte is the primary code: 1299 (a NOT NULL failure) & 0xff is 19, SQLITE_CONSTRAINT.
    // The cases below have no break and rely on Dao::raise not returning.
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        if (op == Op::Open)
            Dao::raise(errExclusive);
        Dao::raise(op == Op::Write ? errRecordLocked : errTableLocked, what);
    case SQLITE_CONSTRAINT: {
        // Picks the column out of the message: "NOT NULL constraint failed: Orders.City" gives
        // City. Without a match, the caller's text stands in for the name.
        static const QRegularExpression col(QStringLiteral("failed: (?:[^.\\s]+\\.)?\"?([^\"]+?)\"?(?:\\s|$)"));
        const auto m = col.match(msg);
        const QString name = m.hasMatch() ? m.captured(1) : what;
        if (ext == SQLITE_CONSTRAINT_NOTNULL)
            Dao::raise(errRequired, name);
        if (ext == SQLITE_CONSTRAINT_CHECK)
            Dao::raise(errZeroLength, name);
        // What is left of the constraint failures, unique and primary keys among them, is reported
        // as a duplicate key.
        Dao::raise(errDuplicateKey);
    }
    case SQLITE_NOTADB: Dao::raise(errNotADatabase, path);
    case SQLITE_CANTOPEN: Dao::raise(errCannotOpen, path);
    case SQLITE_READONLY: Dao::raise(errReadOnly);
    case SQLITE_FULL: Dao::raise(errDiskFull);
    case SQLITE_CORRUPT: Dao::raise(errNotADatabase, path);
    default: break;
    }
    // General SQL errors share one result code, so from here on the message text decides.
    static const QRegularExpression noTable(QStringLiteral("no such table: (?:main\\.)?(.+)"));
    static const QRegularExpression noColumn(QStringLiteral("no such column: (.+)"));
    static const QRegularExpression noFunction(QStringLiteral("no such function: (.+)"));
    if (auto m = noTable.match(msg); m.hasMatch())
        Dao::raise(errInputTableNotFound, m.captured(1));
    // Jet takes an unknown name in a query for a parameter without a value, so a missing column is
    // reported in Jet's words for that.
    if (auto m = noColumn.match(msg); m.hasMatch())
        throw Vb::VbError(errTooFewParameters,
                          QStringLiteral("Too few parameters. Expected 1. (%1)").arg(m.captured(1)),
                          QStringLiteral("DAO.Database"));
    if (auto m = noFunction.match(msg); m.hasMatch())
        Dao::raise(errUndefinedFunction, m.captured(1));
    if (msg.contains(u"Type mismatch", Qt::CaseInsensitive))
        Dao::raise(errTypeMismatch);
    throw Vb::VbError(errSyntax, msg + (what.isEmpty() ? QString() : QStringLiteral(" (") + what + u')'),
                      QStringLiteral("DAO.Database"));
}

void Connection::exec(const QString &sql, Op op)
{
    check();
    char *err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    // The separate message copy is not used, as fail() reads the text from the connection, but it
    // still has to be freed. Freeing null is harmless.
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        fail(rc, op, sql);
}

Stmt Connection::prepare(const QString &sql, Op op)
{
    check();
    sqlite3_stmt *s = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, u.constData(), static_cast<int>(u.size()), &s, nullptr);
    if (rc != SQLITE_OK)
        fail(rc, op, sql);
    return Stmt(s);
}

// Binds a value to parameter i, counted from 1. Invalid and null values become SQL Null; types
// without a case of their own go in as their text.
void Connection::bind(sqlite3_stmt *s, int i, const QVariant &v)
{
    if (!v.isValid() || v.isNull()) {
        sqlite3_bind_null(s, i);
        return;
    }
    switch (v.typeId()) {
    // True is stored as -1, as in Visual Basic and Jet, so SQL that compares a Yes/No field with
    // -1 finds it.
    case QMetaType::Bool: sqlite3_bind_int(s, i, v.toBool() ? -1 : 0); break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::Char: sqlite3_bind_int64(s, i, v.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: sqlite3_bind_double(s, i, v.toDouble()); break;
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once; the local array is gone before the
        // statement is stepped.
        sqlite3_bind_blob64(s, i, b.constData(), static_cast<sqlite3_uint64>(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: {
        const QByteArray t = v.toString().toUtf8();
        sqlite3_bind_text64(s, i, t.constData(), static_cast<sqlite3_uint64>(t.size()), SQLITE_TRANSIENT,
                            SQLITE_UTF8);
    }
    }
}

// Reads column i, counted from 0, by the type of the stored value and not the declared one. A
// Yes/No field therefore comes back as the number -1 or 0, and Null as an invalid QVariant.
QVariant Connection::column(sqlite3_stmt *s, int i)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(s, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(s, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, i)),
                                          sqlite3_column_bytes(s, i)));
    case SQLITE_BLOB: {
        const void *p = sqlite3_column_blob(s, i);
        return QVariant(QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(s, i)));
    }
    default: return QVariant();
    }
}

// Gives the first column of the first row. No row gives an invalid QVariant, just as a Null does,
// and toLongLong() turns both into 0, which rebuild counts on for empty tables.
QVariant Connection::scalar(const QString &sql, Op op)
{
    Stmt st = prepare(sql, op);
    const int rc = sqlite3_step(st.s);
    if (rc == SQLITE_ROW)
        return column(st.s, 0);
    if (rc != SQLITE_DONE)
        fail(rc, op, sql);
    return QVariant();
}

namespace {

// What connections worked out over one schema text, for the next connection to a file of that
// schema: a program opens its database again for each look, and the layouts depend on nothing
// but the schema's text.
struct KnownSchema {
    // The full schema text from readSchemaText is the key. It is compared whole, so databases with
    // equal schemas share one entry whatever their paths.
    QByteArray text;
    QStringList names;
    QHash<QString, TableSchema> schemas;
    QHash<QString, std::shared_ptr<const RecordsetPlan>> plans;
};

// Number of schemas kept in the store; beyond it the entry kept longest ago is dropped.
constexpr size_t kKnownSchemas = 8;
// Upper bound on the merged plans of one schema; keepSchemaForOthers starts afresh when the sum
// would pass it.
constexpr qsizetype kPlanLimit = 256;

// Both live to the process's end: a connection may close during the exit.
QMutex &knownMutex()
{
    static auto *m = new QMutex;
    return *m;
}

// The most recently kept first.
std::vector<KnownSchema> &knownSchemas()
{
    static auto *k = new std::vector<KnownSchema>;
    return *k;
}

} // namespace

// Compares SQLite's schema counter with the one the caches were filled under and drops them when
// it differs. The counter also moves when another connection changes the schema, so such changes
// are noticed too. tableNames calls this first, and through it findTable and loadSchema.
void Connection::checkSchemaVersion()
{
    static const QString pragma = QStringLiteral("PRAGMA schema_version");
    Stmt st = acquire(pragma, Op::Read);
    const int rc = sqlite3_step(st.s);
    if (rc != SQLITE_ROW)
        fail(rc, Op::Read);
    const qint64 v = sqlite3_column_int64(st.s, 0);
    // Given back before the comparison, so that no read stays open and forgetSchema can finalize
    // it with the other idle statements.
    release(st.release(), pragma);
    if (v == cachedSchemaVersion)
        return;
    // What was worked out since the last look may mix two schemas: it is not handed on.
    const bool first = !schemaChecked;
    schemaChecked = true;
    forgetSchema();
    cachedSchemaVersion = v;
    // A connection just opened takes what others worked out over the same schema.
    if (!first)
        return;
    schemaText = readSchemaText();
    // The store is shared by the connections of the process, so it is searched and copied from
    // under the lock. The schema text was read before this, which keeps database work out of the
    // locked part.
    QMutexLocker lock(&knownMutex());
    for (const KnownSchema &k : knownSchemas()) {
        if (k.text == schemaText) {
            cachedNames = k.names;
            cachedSchemas = k.schemas;
            cachedPlans = k.plans;
            break;
        }
    }
}

// Joins the four columns of each schema entry into one byte string, in rowid order. The separators
// 0x1f between columns and 0x1e after each row keep neighbouring values apart: "ab" and "c" cannot
// read the same as "a" and "bc".
QByteArray Connection::readSchemaText()
{
    static const QString entries = QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid");
    Stmt all = acquire(entries, Op::Read);
    QByteArray text;
    int step;
    while ((step = sqlite3_step(all.s)) == SQLITE_ROW) {
        for (int i = 0; i < 4; ++i)
            text.append(static_cast<const char *>(sqlite3_column_blob(all.s, i)), sqlite3_column_bytes(all.s, i))
                .append(i < 3 ? '\x1f' : '\x1e');
    }
    if (step != SQLITE_DONE)
        fail(step, Op::Read);
    release(all.release(), entries);
    return text;
}

// Merges this connection's caches into the shared store. It runs from close(), and so from the
// destructor, where an error must not escape; hence the plain SQLite calls that return quietly,
// and the catch further down. With nothing cached there is nothing to hand on.
void Connection::keepSchemaForOthers()
{
    if (cachedSchemaVersion < 0 || (cachedNames.isEmpty() && cachedSchemas.isEmpty() && cachedPlans.isEmpty()))
        return;
    // Only while the schema is still the one its text was read with: the version only grows
    // (a rollback, which can take it back, forgets everything first).
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return;
    }
    const bool same = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int64(st, 0) == cachedSchemaVersion;
    sqlite3_finalize(st);
    if (!same)
        return;
    // The text is read at the connection's first look alone. If the schema changed or was
    // forgotten after that, it is empty here and has to be read again.
    if (schemaText.isEmpty()) {
        try {
            schemaText = readSchemaText();
        } catch (const Vb::VbError &) {
            return;
        }
    }
    QMutexLocker lock(&knownMutex());
    std::vector<KnownSchema> &known = knownSchemas();
    // An entry with the same text is taken out, merged and put back at the front, so a schema
    // appears once and the list stays ordered by when it was last kept.
    auto it = std::find_if(known.begin(), known.end(), [&](const KnownSchema &k) { return k.text == schemaText; });
    KnownSchema k;
    if (it != known.end()) {
        k = std::move(*it);
        known.erase(it);
    }
    k.text = schemaText;
    if (!cachedNames.isEmpty())
        k.names = cachedNames;
    k.schemas.insert(cachedSchemas);
    // With 200 plans stored and 100 new ones the sum is 300, over 256, so the old ones are cleared
    // and the 100 new ones remain.
    if (k.plans.size() + cachedPlans.size() > kPlanLimit)
        k.plans.clear();
    k.plans.insert(cachedPlans);
    known.insert(known.begin(), std::move(k));
    if (known.size() > kKnownSchemas)
        known.pop_back();
}

// Drops everything that depends on the schema, idle statements included. Version -1 makes the next
// checkSchemaVersion load afresh. schemaChecked stays set, so the shared store is not consulted a
// second time.
void Connection::forgetSchema()
{
    cachedSchemaVersion = -1;
    schemaText.clear();
    cachedNames.clear();
    cachedSchemas.clear();
    cachedPlans.clear();
    for (sqlite3_stmt *s : std::as_const(idleStmts))
        sqlite3_finalize(s);
    idleStmts.clear();
}

// Hands out a prepared statement, reusing an idle one with the same SQL text. It leaves the idle
// list while in use, so two users of the same SQL at once get separate statements. Return it with
// release() and the same text; a Stmt that is merely destroyed finalizes it.
Stmt Connection::acquire(const QString &sql, Op op)
{
    check();
    if (auto it = idleStmts.find(sql); it != idleStmts.end()) {
        sqlite3_stmt *s = *it;
        idleStmts.erase(it);
        return Stmt(s);
    }
    sqlite3_stmt *s = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v3(db, u.constData(), static_cast<int>(u.size()), SQLITE_PREPARE_PERSISTENT, &s,
                                      nullptr);
    if (rc != SQLITE_OK)
        fail(rc, op, sql);
    return Stmt(s);
}

// Takes over the statement and keeps it for the next acquire() of this SQL. If the connection is
// closed, or an idle statement with that text is there already, it is finalized instead.
void Connection::release(sqlite3_stmt *s, const QString &sql)
{
    if (!s)
        return;
    if (!db || idleStmts.contains(sql)) {
        sqlite3_finalize(s);
        return;
    }
    // The reset ends the read that the statement may still hold open, and clearing the bindings
    // keeps old values from showing up in its next use.
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    constexpr qsizetype kIdleLimit = 32;
    // At 32 idle statements the whole list is emptied, and the new one then starts it again.
    if (idleStmts.size() >= kIdleLimit) {
        for (sqlite3_stmt *o : std::as_const(idleStmts))
            sqlite3_finalize(o);
        idleStmts.clear();
    }
    idleStmts.insert(sql, s);
}

QStringList Connection::tableNames()
{
    checkSchemaVersion();
    if (!cachedNames.isEmpty())
        return cachedNames;
    QStringList names;
    // The "!" escapes make the underscores literal. SQLite's own tables are left out, as are names
    // starting with "__jet_", among them the temporary table of rebuild.
    Stmt st = prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE "
                                     "'sqlite!_%' ESCAPE '!' AND name NOT LIKE '!_!_jet!_%' ESCAPE '!' "
                                     "ORDER BY rowid"),
                      Op::Read);
    int rc;
    while ((rc = sqlite3_step(st.s)) == SQLITE_ROW)
        names << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.s, 0)));
    if (rc != SQLITE_DONE)
        fail(rc, Op::Read);
    cachedNames = names;
    return names;
}

// Returns the name as it is stored, or an empty string when no table matches. Use the stored
// spelling from here on: the caches and the lookups in sqlite_master compare names exactly.
QString Connection::findTable(const QString &name)
{
    for (const QString &n : tableNames())
        if (Vb::TextEquals(n, name))
            return n;
    return {};
}

// Puts the layout together from three sources: table_info for the columns, the CREATE TABLE text
// for AutoNumber and its primary key, and index_list for the other indexes. findTable has to come
// before the cache lookup, since it may empty a stale cache.
TableSchema Connection::loadSchema(const QString &nameIn)
{
    const QString name = findTable(nameIn);
    if (name.isEmpty())
        Dao::raise(errItemNotFound);
    if (auto it = cachedSchemas.constFind(name); it != cachedSchemas.constEnd())
        return *it;
    TableSchema t;
    t.name = name;
    Stmt sqlSt = prepare(QStringLiteral("SELECT sql FROM sqlite_master WHERE type='table' AND name=?"), Op::Read);
    bind(sqlSt.s, 1, name);
    QString createSql;
    if (sqlite3_step(sqlSt.s) == SQLITE_ROW)
        createSql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(sqlSt.s, 0)));
    const bool autoInc = createSql.contains(QStringLiteral("AUTOINCREMENT"), Qt::CaseInsensitive);

    Stmt info = prepare(QStringLiteral("PRAGMA table_info(%1)").arg(quoteId(name)), Op::Read);
    while (sqlite3_step(info.s) == SQLITE_ROW) {
        ColumnSchema c;
        c.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.s, 1)));
        const QString decl = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.s, 2)));
        parseDecl(decl, c);
        c.required = sqlite3_column_int(info.s, 3) != 0;
        if (sqlite3_column_type(info.s, 4) != SQLITE_NULL)
            c.defaultSql = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(info.s, 4)));
        // A Yes/No column's NOT NULL and its default of 0 come from columnSql, not from the user,
        // so they are taken off again. columnSql then writes the same text from the result.
        if (c.type == dbBoolean) {
            c.required = false;
            if (c.defaultSql == u"0")
                c.defaultSql.clear();
        }
        const int pk = sqlite3_column_int(info.s, 5);
        // An AutoNumber needs all three signs: first key column, declared exactly INTEGER, and
        // AUTOINCREMENT in the table's SQL. A "LONG INTEGER" key stays a plain Long.
        if (pk == 1 && decl.compare(u"INTEGER", Qt::CaseInsensitive) == 0 && autoInc) {
            c.attributes |= dbAutoIncrField;
            c.type = dbLong;
            c.required = false;
        }
        t.columns << c;
    }
    static const QRegularExpression marker(QStringLiteral("CONSTRAINT \"jet_primary:((?:[^\"]|\"\")*)\""));
    // Restores the primary key that tableSql stored as a constraint name. Quotes in the name were
    // doubled by quoteId, so they are made single again.
    if (const auto m = marker.match(createSql); m.hasMatch() && t.autoColumn() >= 0) {
        IndexSchema i;
        i.name = m.captured(1).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        i.fields << t.columns[t.autoColumn()].name;
        i.primary = i.unique = true;
        t.indexes << i;
    }
    Stmt list = prepare(QStringLiteral("PRAGMA index_list(%1)").arg(quoteId(name)), Op::Read);
    while (sqlite3_step(list.s) == SQLITE_ROW) {
        const QString iname = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list.s, 1)));
        const QString origin = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list.s, 3)));
        // Origin "c" marks indexes made by CREATE INDEX. Those SQLite makes by itself for UNIQUE
        // or PRIMARY KEY constraints are passed over.
        if (origin != u"c")
            continue;
        IndexSchema i;
        // Undoes indexSqlName, reading from the end so that a "|" in the table name does no harm:
        // A|B|U|ByCode gives kind U and name ByCode. Kind P sets both primary and unique. A name
        // with fewer than three parts is kept whole, and SQLite says whether it is unique.
        const QStringList parts = iname.split(u'|');
        if (parts.size() >= 3) {
            const QString kind = parts[parts.size() - 2];
            i.name = parts.last();
            i.primary = kind == u"P";
            i.unique = kind != u"I";
        } else {
            i.name = iname;
            i.unique = sqlite3_column_int(list.s, 2) != 0;
        }
        Stmt cols = prepare(QStringLiteral("PRAGMA index_info(%1)").arg(quoteId(iname)), Op::Read);
        while (sqlite3_step(cols.s) == SQLITE_ROW)
            i.fields << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(cols.s, 2)));
        t.indexes << i;
    }
    cachedSchemas.insert(name, t);
    return t;
}

// Creates the index under its stored name, as UNIQUE for primary keys too. If existing rows break
// that, SQLite reports a constraint failure, which fail() turns into errDuplicateKey.
void Connection::createIndexSql(const TableSchema &table, const IndexSchema &i)
{
    if (isPrimaryOnAuto(table, i))
        return;
    QStringList cols;
    for (const QString &f : i.fields)
        cols << quoteId(f);
    exec(QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
             .arg(i.unique || i.primary ? QStringLiteral("UNIQUE ") : QString(),
                  quoteId(indexSqlName(table.name, i)), quoteId(table.name), cols.join(u',')),
         Op::Ddl);
}

void Connection::createTable(const TableSchema &t)
{
    if (t.columns.isEmpty())
        Dao::raise(errNoFields);
    finishPending();
    // Table and indexes stand or fall together: if one index cannot be made, the table is gone
    // again too.
    atomically([&] {
        exec(tableSql(t, t.name), Op::Ddl);
        for (const auto &i : t.indexes)
            createIndexSql(t, i);
    }, Op::Ddl);
}

// Runs f as one unit, undoing all its changes if it throws and passing the error on. Calls may be
// nested: the outermost opens a transaction, and one made while a transaction is open uses a
// savepoint, so a failure inside undoes just its own part.
void Connection::atomically(const std::function<void()> &f, Op op)
{
    check();
    static int counter = 0;
    const QString sp = QStringLiteral("jet_sp%1").arg(++counter);
    // Autocommit is on when no transaction is open. BEGIN IMMEDIATE takes the write lock right
    // away, so a busy database shows up before f has done any work.
    const bool outer = sqlite3_get_autocommit(db) != 0;
    exec(outer ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT ") + sp, op);
    try {
        f();
    } catch (...) {
        if (outer) {
            // Called directly and without looking at the result, so that a failing rollback cannot
            // replace the error being passed on.
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        } else {
            // ROLLBACK TO undoes the changes but leaves the savepoint open; RELEASE then removes
            // it.
            const QByteArray s = (QStringLiteral("ROLLBACK TO ") + sp + QStringLiteral("; RELEASE ") + sp).toUtf8();
            sqlite3_exec(db, s.constData(), nullptr, nullptr, nullptr);
        }
        // A rollback can set the schema counter back to a number already seen, so comparing
        // versions would not show that the caches are stale.
        forgetSchema();
        throw;
    }
    exec(outer ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE ") + sp, op);
}

// Changes a table by building a new one, copying the rows, dropping the old one and renaming.
// sources runs parallel to neu.columns: the old column to copy from, "rowid" to number a new
// AutoNumber, or an empty string to leave the column to its default.
void Connection::rebuild(const TableSchema &old, const TableSchema &neu, const QStringList &sources)
{
    finishPending();
    atomically([&] {
        const QString tmp = QStringLiteral("__jet_rebuild");
        exec(QStringLiteral("DROP TABLE IF EXISTS ") + quoteId(tmp), Op::Ddl);
        exec(tableSql(neu, tmp), Op::Ddl);
        QStringList targets, values;
        bool rowidFilled = false;
        for (int i = 0; i < neu.columns.size(); ++i) {
            if (sources[i].isEmpty())
                continue;
            targets << quoteId(neu.columns[i].name);
            values << (sources[i] == u"rowid" ? QStringLiteral("rowid") : quoteId(sources[i]));
            if (neu.columns[i].autoIncrement())
                rowidFilled = true;
        }
        // When no AutoNumber takes the row number, the rowid is copied explicitly, so rows keep
        // their numbers and order even where there are gaps.
        if (!rowidFilled) {
            targets.prepend(QStringLiteral("rowid"));
            values.prepend(QStringLiteral("rowid"));
        }
        // Stored values stay as they are when a rule is tightened: the rule holds for new ones.
        exec(QStringLiteral("PRAGMA ignore_check_constraints=ON"), Op::Ddl);
        try {
            exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 ORDER BY rowid")
                     .arg(quoteId(tmp), targets.join(u','), values.join(u','), quoteId(old.name)),
                 Op::Ddl);
        } catch (...) {
            exec(QStringLiteral("PRAGMA ignore_check_constraints=OFF"), Op::Ddl);
            throw;
        }
        exec(QStringLiteral("PRAGMA ignore_check_constraints=OFF"), Op::Ddl);
        // Carries the AutoNumber counter over, read before DROP TABLE removes its row. With rows 8
        // to 10 deleted, the counter is 10 and the highest rowid 7; 10 is kept and the next record
        // gets 11, where the copy alone would give 8. sqlite_sequence is read only for a table
        // with an AutoNumber, as it may not exist otherwise.
        qint64 seq = 0;
        if (old.autoColumn() >= 0)
            seq = scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name=") + u'\''
                             + QString(old.name).replace(u'\'', QStringLiteral("''")) + u'\'',
                         Op::Ddl)
                      .toLongLong();
        seq = std::max(seq, scalar(QStringLiteral("SELECT max(rowid) FROM ") + quoteId(old.name), Op::Ddl).toLongLong());
        exec(QStringLiteral("DROP TABLE ") + quoteId(old.name), Op::Ddl);
        exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(quoteId(tmp), quoteId(neu.name)), Op::Ddl);
        if (neu.autoColumn() >= 0) {
            Stmt up = prepare(QStringLiteral("UPDATE sqlite_sequence SET seq=max(seq, ?) WHERE name=?"), Op::Ddl);
            bind(up.s, 1, seq);
            bind(up.s, 2, neu.name);
            if (sqlite3_step(up.s) != SQLITE_DONE)
                fail(sqlite3_errcode(db), Op::Ddl);
            // The table has no counter row yet, so there was nothing to update and one is added.
            if (sqlite3_changes(db) == 0) {
                Stmt ins = prepare(QStringLiteral("INSERT INTO sqlite_sequence(name, seq) VALUES (?, ?)"), Op::Ddl);
                bind(ins.s, 1, neu.name);
                bind(ins.s, 2, seq);
                if (sqlite3_step(ins.s) != SQLITE_DONE)
                    fail(sqlite3_errcode(db), Op::Ddl);
            }
        }
        // The old indexes went with the old table, which also freed their names. They are made
        // again after the rename, because createIndexSql uses the final table name. An index with
        // a field that is no longer there is left out.
        for (const auto &i : neu.indexes) {
            bool ok = true;
            for (const QString &f : i.fields)
                ok = ok && neu.columnIndex(f) >= 0;
            if (ok)
                createIndexSql(neu, i);
        }
    }, Op::Ddl);
}

// Lets the callback edit a copy of the column, then compares old and new to choose the cheapest
// way: rename in place, nothing, or a full rebuild.
void Connection::alterColumn(const QString &table, const QString &column,
                             const std::function<void(ColumnSchema &)> &change)
{
    const TableSchema old = loadSchema(table);
    const int i = old.columnIndex(column);
    if (i < 0)
        Dao::raise(errItemNotFound);
    TableSchema neu = old;
    change(neu.columns[i]);
    const ColumnSchema &a = old.columns[i], &b = neu.columns[i];
    // The comparison is exact, so a change of case alone is a rename too. SQLite adjusts the
    // table's indexes and checks that mention the column, and no rows are copied.
    if (a.name != b.name) {
        finishPending();
        exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO %3")
                 .arg(quoteId(old.name), quoteId(a.name), quoteId(b.name)),
             Op::Ddl);
        return;
    }
    // Equal definitions need no work. A text size going from 0 to 255, for example, gives
    // TEXT(255) both times.
    if (columnSql(a) == columnSql(b))
        return;
    QStringList sources;
    for (const auto &c : old.columns)
        sources << c.name;
    rebuild(old, neu, sources);
}

// Adds the column in place where SQLite can do that and rebuilds the table otherwise: for an
// AutoNumber, which ALTER TABLE cannot add, and for a required column or one with a default.
void Connection::addColumn(const QString &table, const ColumnSchema &col)
{
    const TableSchema old = loadSchema(table);
    if (old.columnIndex(col.name) >= 0)
        Dao::raise(errFieldExists, col.name);
    TableSchema neu = old;
    neu.columns << col;
    if (col.autoIncrement() && old.autoColumn() >= 0)
        Dao::raise(errInvalidOperation);
    if (!col.autoIncrement() && !col.required && col.defaultSql.isEmpty()
        && (col.allowZeroLength || (col.type != dbText && col.type != dbMemo))) {
        finishPending();
        exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteId(old.name), columnSql(col)), Op::Ddl);
        return;
    }
    if (!col.autoIncrement() && (col.type == dbText || col.type == dbMemo) && !col.required
        && col.defaultSql.isEmpty()) {
        // A CHECK column can be added in place: existing rows hold Null, which passes.
        finishPending();
        exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteId(old.name), columnSql(col)), Op::Ddl);
        return;
    }
    QStringList sources;
    for (const auto &c : old.columns)
        sources << c.name;
    // Existing rows get their rowid as the number of a new AutoNumber. For another column the
    // empty source leaves it out of the copy, so its default applies.
    sources << (col.autoIncrement() ? QStringLiteral("rowid") : QString());
    rebuild(old, neu, sources);
}

// Drops the column by a rebuild without it. Every index that uses the column goes too, even one
// with further fields, and a table's last column cannot be dropped.
void Connection::dropColumn(const QString &table, const QString &column)
{
    const TableSchema old = loadSchema(table);
    const int i = old.columnIndex(column);
    if (i < 0)
        Dao::raise(errItemNotFound);
    TableSchema neu = old;
    neu.columns.removeAt(i);
    if (neu.columns.isEmpty())
        Dao::raise(errInvalidOperation);
    QList<IndexSchema> kept;
    for (const auto &idx : neu.indexes)
        if (!idx.fields.contains(column, Qt::CaseInsensitive))
            kept << idx;
    neu.indexes = kept;
    QStringList sources;
    for (const auto &c : neu.columns)
        sources << c.name;
    rebuild(old, neu, sources);
}

// Checks the fields, a second primary key and the name before touching the table. Names are
// compared without regard to case and across kinds, which SQLite would not do, as the stored names
// differ by their letter.
void Connection::addIndex(const QString &table, const IndexSchema &index)
{
    const TableSchema old = loadSchema(table);
    if (index.fields.isEmpty())
        Dao::raise(errNoFields);
    if (index.primary && old.hasPrimary())
        Dao::raise(errPrimaryKeyExists);
    for (const auto &i : old.indexes)
        if (i.name.compare(index.name, Qt::CaseInsensitive) == 0)
            Dao::raise(errObjectExists);
    for (const QString &f : index.fields)
        if (old.columnIndex(f) < 0)
            Dao::raise(errItemNotFound);
    TableSchema neu = old;
    neu.indexes << index;
    // This key exists as a marker in the CREATE TABLE text, so the table has to be written anew;
    // CREATE INDEX serves the rest.
    if (isPrimaryOnAuto(neu, index)) {
        QStringList sources;
        for (const auto &c : old.columns)
            sources << c.name;
        rebuild(old, neu, sources);
        return;
    }
    finishPending();
    createIndexSql(neu, index);
}

// Brings every recordset still reading to an end: with discard the unread rows are given up,
// otherwise they are fetched now. Layout changes need this, since SQLite refuses to drop a table
// while a statement is still reading. The loop runs over a copy, so pending may change meanwhile.
void Connection::finishPending(bool discard)
{
    const auto list = pending;
    for (RecordsetData *r : list) {
        if (discard)
            r->stopFetching();
        else
            r->fetchAll();
    }
}

// A rollback ends open reads, so each recordset is suspended if it can resume later, and stopped
// if it cannot.
void Connection::endPendingBeforeRollback()
{
    const auto list = pending;
    for (RecordsetData *r : list) {
        if (r->resumable())
            r->suspend();
        else
            r->stopFetching();
    }
}

// Ends open reads before a write, though not inside an explicit transaction, where autocommit is
// off and the recordsets are left as they are.
void Connection::finishPendingBeforeWrite()
{
    if (!db || pending.empty() || !sqlite3_get_autocommit(db))
        return;
    const auto list = pending;
    for (RecordsetData *r : list)
        r->endRead();
}

// Gives out the next AutoNumber before its record is saved, and stores it as used. With the
// counter at 10 and the highest rowid at 7 it returns 11, and a later reservation gets 12; an
// empty new table starts at 1. The table name must have its stored spelling, because
// sqlite_sequence is matched exactly. Rolling back an enclosing transaction takes the reservation
// back.
qint64 Connection::reserveAutoNumber(const QString &table)
{
    qint64 next = 0;
    atomically([&] {
        Stmt q = prepare(QStringLiteral("SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name=?1), 0), "
                                        "coalesce((SELECT max(rowid) FROM %1), 0))")
                             .arg(quoteId(table)),
                         Op::Write);
        bind(q.s, 1, table);
        if (sqlite3_step(q.s) != SQLITE_ROW)
            fail(sqlite3_errcode(db), Op::Write);
        next = sqlite3_column_int64(q.s, 0) + 1;
        Stmt up = prepare(QStringLiteral("UPDATE sqlite_sequence SET seq=?1 WHERE name=?2"), Op::Write);
        bind(up.s, 1, next);
        bind(up.s, 2, table);
        if (sqlite3_step(up.s) != SQLITE_DONE)
            fail(sqlite3_errcode(db), Op::Write);
        if (sqlite3_changes(db) == 0) {
            // The numbered parameters keep the meaning they have in the UPDATE: ?1 is the number
            // and ?2 the table.
            Stmt ins = prepare(QStringLiteral("INSERT INTO sqlite_sequence(name, seq) VALUES (?2, ?1)"), Op::Write);
            bind(ins.s, 1, next);
            bind(ins.s, 2, table);
            if (sqlite3_step(ins.s) != SQLITE_DONE)
                fail(sqlite3_errcode(db), Op::Write);
        }
    }, Op::Write);
    return next;
}

// --- Jet DDL -----------------------------------------------------------------------------------

namespace {

// A name: bracketed ("]]" inside is a "]"), double-quoted or plain.
const QString kName = QStringLiteral(R"((\[(?:[^\]]|\]\])+\]|"(?:[^"]|"")+"|[\w@$]+))");

// Strips the delimiters and makes doubled ones single: [a]]b] gives a]b. A plain name is returned
// as it is.
QString unName(const QString &n)
{
    if (n.startsWith(u'['))
        return n.mid(1, n.size() - 2).replace(QStringLiteral("]]"), QStringLiteral("]"));
    if (n.startsWith(u'"'))
        return n.mid(1, n.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return n;
}

// "TEXT(50)", "Counter", "LONG", "NOT NULL"... -> a column.
bool parseColumnType(const QString &name, const QString &typeText, ColumnSchema &c)
{
    c = ColumnSchema();
    c.name = name;
    // Allows one type word, an optional size and an optional NOT NULL: "TEXT(50) NOT NULL" gives
    // TEXT, 50 and required. Anything else after the type makes the match fail.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\w+)\s*(?:\(\s*(\d+)\s*\))?\s*(NOT\s+NULL)?\s*$)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(typeText);
    if (!m.hasMatch())
        return false;
    const QString t = m.captured(1).toUpper();
    c.required = !m.captured(3).isEmpty();
    c.allowZeroLength = false;
    if (t == u"COUNTER" || t == u"AUTOINCREMENT" || t == u"IDENTITY") {
        c.type = dbLong;
        c.attributes = dbAutoIncrField | dbFixedField;
        // SQLite supplies the number, so NOT NULL has no meaning here and is dropped.
        c.required = false;
    } else if (t == u"TEXT" || t == u"VARCHAR" || t == u"CHAR" || t == u"STRING") {
        c.type = dbText;
        c.size = m.captured(2).isEmpty() ? 255 : m.captured(2).toInt();
    } else if (t == u"MEMO" || t == u"LONGTEXT" || t == u"NOTE") {
        c.type = dbMemo;
    } else if (t == u"LONG" || t == u"INTEGER" || t == u"INT" || t == u"INTEGER4") {
        c.type = dbLong;
    } else if (t == u"SHORT" || t == u"SMALLINT" || t == u"INTEGER2") {
        c.type = dbInteger;
    } else if (t == u"BYTE" || t == u"TINYINT") {
        c.type = dbByte;
    } else if (t == u"BIT" || t == u"YESNO" || t == u"LOGICAL" || t == u"BOOLEAN") {
        c.type = dbBoolean;
    } else if (t == u"DATETIME" || t == u"DATE" || t == u"TIME") {
        c.type = dbDate;
    } else if (t == u"DOUBLE" || t == u"FLOAT" || t == u"NUMBER") {
        c.type = dbDouble;
    } else if (t == u"SINGLE" || t == u"REAL") {
        c.type = dbSingle;
    } else if (t == u"CURRENCY" || t == u"MONEY") {
        c.type = dbCurrency;
    } else if (t == u"LONGBINARY" || t == u"OLEOBJECT" || t == u"IMAGE" || t == u"BINARY") {
        c.type = dbLongBinary;
    } else {
        return false;
    }
    return true;
}

// Splits at commas outside round and square brackets: "ID COUNTER, [Last, First] TEXT(50)" gives
// two parts, not three. Parts keep their spaces. A blank part at the end is dropped, while one in
// the middle is kept and fails later as a syntax error.
QList<QString> splitTopLevel(const QString &s)
{
    QList<QString> out;
    int depth = 0;
    QString cur;
    bool inBracket = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar ch = s.at(i);
        if (ch == u'[' && !inBracket) {
            inBracket = true;
        } else if (ch == u']' && inBracket) {
            // A "]]" is a bracket inside the name, not its end, so both characters are taken at
            // once and the name goes on.
            if (i + 1 < s.size() && s.at(i + 1) == u']') {
                cur += QStringLiteral("]]");
                ++i;
                continue;
            }
            inBracket = false;
        }
        if (!inBracket) {
            if (ch == u'(')
                ++depth;
            else if (ch == u')')
                --depth;
            else if (ch == u',' && depth == 0) {
                out << cur;
                cur.clear();
                continue;
            }
        }
        cur += ch;
    }
    if (!cur.trimmed().isEmpty())
        out << cur;
    return out;
}

} // namespace

// Carries out the Jet DDL statements it knows and returns true; any other SQL returns false with
// nothing done. A statement that matches but names a missing table or an unknown type raises an
// error instead.
bool executeDdl(Connection &c, const QString &sqlIn)
{
    QString sql = sqlIn.trimmed();
    while (sql.endsWith(u';'))
        sql.chop(1);
    const auto opt = QRegularExpression::CaseInsensitiveOption;

    static const QRegularExpression alterAdd(
        QStringLiteral(R"(^ALTER\s+TABLE\s+%1\s+ADD\s+(?:COLUMN\s+)?%1\s+(.+)$)").arg(kName), opt);
    // kName brings its own capture group, so every %1 counts as one: here 1 is the table, 2 the
    // column and 3 the type.
    if (auto m = alterAdd.match(sql); m.hasMatch()) {
        const QString table = c.findTable(unName(m.captured(1)));
        if (table.isEmpty())
            Dao::raise(errInputTableNotFound, unName(m.captured(1)));
        ColumnSchema col;
        if (!parseColumnType(unName(m.captured(2)), m.captured(3), col))
            Dao::raise(errSyntax, sql);
        // parseColumnType sets this to false, but columns made by DDL accept zero-length strings,
        // so it is turned on before the column is stored.
        col.allowZeroLength = true;
        c.addColumn(table, col);
        return true;
    }
    static const QRegularExpression alterDrop(
        QStringLiteral(R"(^ALTER\s+TABLE\s+%1\s+DROP\s+(?:COLUMN\s+)?%1$)").arg(kName), opt);
    if (auto m = alterDrop.match(sql); m.hasMatch()) {
        const QString table = c.findTable(unName(m.captured(1)));
        if (table.isEmpty())
            Dao::raise(errInputTableNotFound, unName(m.captured(1)));
        c.dropColumn(table, unName(m.captured(2)));
        return true;
    }
    static const QRegularExpression create(
        QStringLiteral(R"(^CREATE\s+TABLE\s+%1\s*\((.*)\)$)").arg(kName),
        opt | QRegularExpression::DotMatchesEverythingOption);
    if (auto m = create.match(sql); m.hasMatch()) {
        TableSchema t;
        t.name = unName(m.captured(1));
        if (!c.findTable(t.name).isEmpty())
            Dao::raise(errObjectExists);
        static const QRegularExpression colRe(QStringLiteral(R"(^\s*%1\s+(.+?)\s*$)").arg(kName),
                                              QRegularExpression::DotMatchesEverythingOption);
        // Each part has to be a column. A table-level clause such as PRIMARY KEY (ID) does not
        // parse as a name and type, and raises errSyntax before anything is created.
        for (const QString &part : splitTopLevel(m.captured(2))) {
            const auto cm = colRe.match(part);
            ColumnSchema col;
            if (!cm.hasMatch() || !parseColumnType(unName(cm.captured(1)), cm.captured(2), col))
                Dao::raise(errSyntax, part.trimmed());
            col.allowZeroLength = true;
            t.columns << col;
        }
        c.createTable(t);
        return true;
    }
    static const QRegularExpression drop(QStringLiteral(R"(^DROP\s+TABLE\s+%1$)").arg(kName), opt);
    if (auto m = drop.match(sql); m.hasMatch()) {
        const QString table = c.findTable(unName(m.captured(1)));
        if (table.isEmpty())
            Dao::raise(errInputTableNotFound, unName(m.captured(1)));
        // The drop would be refused while a recordset is still reading.
        c.finishPending();
        c.exec(QStringLiteral("DROP TABLE ") + quoteId(table), Op::Ddl);
        return true;
    }
    static const QRegularExpression createIndex(
        QStringLiteral(R"(^CREATE\s+(UNIQUE\s+)?INDEX\s+%1\s+ON\s+%1\s*\(([^)]*)\)\s*(WITH\s+PRIMARY)?$)").arg(kName),
        opt);
    // Groups: 1 is UNIQUE, 2 the index, 3 the table, 4 the field list and 5 WITH PRIMARY.
    if (auto m = createIndex.match(sql); m.hasMatch()) {
        const QString table = c.findTable(unName(m.captured(3)));
        if (table.isEmpty())
            Dao::raise(errInputTableNotFound, unName(m.captured(3)));
        IndexSchema i;
        i.name = unName(m.captured(2));
        i.unique = !m.captured(1).isEmpty();
        i.primary = !m.captured(5).isEmpty();
        // ASC and DESC are accepted but not kept, as IndexSchema gets just the field names. They
        // go before unName runs, because it cuts off the last character as the closing bracket:
        // [Date] DESC has to become [Date] first.
        static const QRegularExpression dir(QStringLiteral(R"(\s+(ASC|DESC)\s*$)"), QRegularExpression::CaseInsensitiveOption);
        for (QString f : splitTopLevel(m.captured(4)))
            i.fields << unName(f.remove(dir).trimmed());
        c.addIndex(table, i);
        return true;
    }
    return false;
}

} // namespace Dao
