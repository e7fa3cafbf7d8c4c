#pragma once
// Inside the DAO layer: one SQLite connection with the schema kept in Jet terms.

#include "Platform/Jet/Dao.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Dao {

struct ColumnSchema {
    QString name;
    int type = dbText;
    int size = 0;
    int attributes = 0;
    bool required = false;
    bool allowZeroLength = false;
    QString defaultSql;  // SQLite expression text, empty for none
    bool autoIncrement() const { return attributes & dbAutoIncrField; }
};

// The bytes a field of a fixed-size type takes, as DAO's Size gives it; 0 for memo and binary
// (a text field's size is its own).
inline int fixedTypeSize(int type)
{
    switch (type) {
    case dbBoolean:
    case dbByte: return 1;
    case dbInteger: return 2;
    case dbLong:
    case dbSingle: return 4;
    case dbDouble:
    case dbDate:
    case dbCurrency: return 8;
    default: return 0;
    }
}

struct IndexSchema {
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;
};

struct TableSchema {
    QString name;
    QList<ColumnSchema> columns;
    QList<IndexSchema> indexes;
    int columnIndex(const QString &name) const;
    int autoColumn() const;
    bool hasPrimary() const;
};

struct FieldData {
    ColumnSchema col;
    std::shared_ptr<Connection> conn;  // set when the field is a stored table's
    QString table;
};

struct IndexData {
    IndexSchema idx;
};

struct RecordsetPlan;

struct TableData {
    QString name;
    std::shared_ptr<Connection> conn;  // the database it was made by or read from
    bool stored = false;
    QList<std::shared_ptr<FieldData>> fields;  // a new definition's fields
    QList<std::shared_ptr<IndexData>> indexes;
};

// A prepared statement, finalized at the end of its scope.
struct Stmt {
    sqlite3_stmt *s = nullptr;
    Stmt() = default;
    explicit Stmt(sqlite3_stmt *st) : s(st) {}
    Stmt(Stmt &&o) noexcept : s(o.s) { o.s = nullptr; }
    Stmt &operator=(Stmt &&o) noexcept;
    Stmt(const Stmt &) = delete;
    Stmt &operator=(const Stmt &) = delete;
    ~Stmt();
    sqlite3_stmt *release() { auto *p = s; s = nullptr; return p; }
};

enum class Op { Open, Read, Write, Ddl };

class Connection {
public:
    Connection(sqlite3 *db, QString path);
    ~Connection();
    void close();
    sqlite3 *db = nullptr;
    QString path;  // Windows path
    // Whether the file open is the one at native (opened there, neither moved nor deleted since).
    bool isFileAt(const QString &native) const;
    // Whether the file keeps its texts in UTF-8 (asked once).
    bool textIsUtf8();
    int textEncoding = 0;  // 0 not asked yet, 1 UTF-8, 2 another
    int transDepth = 0;
    qint64 affected = 0;
    std::vector<RecordsetData *> pending;  // recordsets whose statement has not reached its end

    [[noreturn]] void fail(int rc, Op op, const QString &what = {});
    void check() const;  // 3420 when closed
    void exec(const QString &sql, Op op);
    Stmt prepare(const QString &sql, Op op);
    static void bind(sqlite3_stmt *s, int index, const QVariant &value);
    static QVariant column(sqlite3_stmt *s, int index);
    QVariant scalar(const QString &sql, Op op = Op::Read);

    QStringList tableNames();
    // Table names and layouts are kept until the schema version changes (here or elsewhere).
    qint64 cachedSchemaVersion = -1;
    QStringList cachedNames;
    QHash<QString, TableSchema> cachedSchemas;
    // What opening a recordset works out (translation, base tables, fields), by requested
    // type and source text; kept with the table layouts.
    QHash<QString, std::shared_ptr<const RecordsetPlan>> cachedPlans;
    void checkSchemaVersion();
    // Drops every cached layout, plan and idle statement (after a rollback, which can take the
    // schema version back to a value seen before).
    void forgetSchema();
    // The text of every schema entry, as read with the version above: the names, layouts and
    // plans worked out over it are handed to the next connection that finds the same text.
    QByteArray schemaText;      // empty until asked for (on the first look, or when kept)
    bool schemaChecked = false;
    QByteArray readSchemaText();
    void keepSchemaForOthers();

    // Idle prepared statements by SQL text: a recordset takes one to run and gives it back when
    // it has read its rows.
    QHash<QString, sqlite3_stmt *> idleStmts;
    Stmt acquire(const QString &sql, Op op);
    void release(sqlite3_stmt *s, const QString &sql);
    // The stored name of a table (case-insensitive), empty when missing.
    QString findTable(const QString &name);
    TableSchema loadSchema(const QString &name);  // 3265 when missing
    void createTable(const TableSchema &schema);
    // Writes the table again with a new layout; sources[i] names the old column (or "rowid")
    // that fills new column i, empty for Null.
    void rebuild(const TableSchema &old, const TableSchema &neu, const QStringList &sources);
    // Applies a change to one stored column; rebuilds only when the layout differs.
    void alterColumn(const QString &table, const QString &column, const std::function<void(ColumnSchema &)> &change);
    void addColumn(const QString &table, const ColumnSchema &col);
    void dropColumn(const QString &table, const QString &column);
    void addIndex(const QString &table, const IndexSchema &index);
    void createIndexSql(const TableSchema &table, const IndexSchema &index);
    // Lets every pending recordset read its remaining rows (before DDL), or stops them all.
    void finishPending(bool discard = false);
    // Before a rollback, which ends every statement still stepping: a table-type recordset stops
    // its statement and reads on after its last rowid later; the others keep the rows they read.
    void endPendingBeforeRollback();
    // Before a write outside a transaction: a statement still stepping holds the read snapshot it
    // began with, and a write on that snapshot fails once another connection has written. The
    // pending recordsets end their read: table-type ones stop their statement (and go on after
    // their last rowid later), the others read their remaining rows.
    void finishPendingBeforeWrite();
    // Runs f inside a savepoint (rolled back on an exception).
    void atomically(const std::function<void()> &f, Op op);
    // The next AutoNumber of a table, reserved at once.
    qint64 reserveAutoNumber(const QString &table);
};

// Parses a Jet DDL statement and runs it; false when the text is not DDL the layer handles.
bool executeDdl(Connection &c, const QString &sql);

QString columnDecl(const ColumnSchema &c);
void parseDecl(const QString &decl, ColumnSchema &c);
QString quoteId(const QString &name);

} // namespace Dao
