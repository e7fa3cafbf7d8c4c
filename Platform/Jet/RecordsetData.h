#pragma once
// Inside the DAO layer: the state of one recordset. Rows are read from the statement as the
// position reaches them and kept, so moves backwards, bookmarks and edits work on them. A
// table-type recordset reads its table in rowid order from the last rowid read, so it can stop
// its statement before a write and go on after it without reading ahead.

#include "Platform/Jet/JetConnection.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace Dao {

// One value of a row as it is read or written: texts and binaries point at their bytes.
struct Cell {
    enum Kind : quint8 { Null, Int, Real, Text, Blob };
    Kind kind = Null;
    quint32 len = 0;
    union {
        qint64 i = 0;
        double d;
        const char *p;
    };
};

// Bytes that never move once given out, in blocks that double from a small first one up to
// kMaxBlock (a larger request gets a block of its own).
struct Arena {
    static constexpr size_t kFirstBlock = 2048, kMaxBlock = 65536;
    std::vector<std::unique_ptr<char[]>> blocks;
    size_t used = 0, capacity = 0;
    char *reserve(size_t n)
    {
        if (blocks.empty() || n > capacity - used) {
            const size_t next = blocks.empty() ? kFirstBlock : std::min(capacity * 2, kMaxBlock);
            capacity = std::max(n, next);
            blocks.emplace_back(new char[capacity]);
            used = 0;
        }
        char *d = blocks.back().get() + used;
        used += n;
        return d;
    }
    void clear() { blocks.clear(); used = capacity = 0; }
};

// A row kept as one record in the arena: a tag byte per column, then the values. The tag holds
// the kind in its high nibble and a width in its low one: an integer takes 0 (the value 0), 1,
// 2, 4 or 8 bytes (little-endian, sign-extended), a double 8, a text or binary a length of 0
// (empty), 1, 2 or 4 bytes followed by its bytes. A row of a letter list takes about a third of
// what fixed cells would.
namespace RowRecord {
size_t size(const Cell *cells, int n);
void write(char *out, const Cell *cells, int n);
Cell read(const char *record, int n, int col);
} // namespace RowRecord

struct RsColumn {
    QString name;
    int type = dbText;
    int size = 0;
    int attributes = 0;
    int table = -1;         // index into RecordsetData::tables, -1 for a computed column
    QString baseName;       // column of that table
    QString defaultSql;
    bool text() const { return type == dbText || type == dbMemo; }
};

// What opening a recordset of one source works out, kept by the connection for the next open.
struct RecordsetPlan {
    int type = dbOpenDynaset;
    QString sql;
    bool updatable = false;
    QStringList tables;
    QList<TableSchema> schemas;
    std::vector<bool> rowidKnown;
    int visible = 0;
    std::vector<RsColumn> cols;
    QHash<QString, int> byName;
};

struct RecordsetData {
    std::shared_ptr<Connection> conn;
    int type = dbOpenDynaset;
    QString source;
    QString sql;
    bool updatable = false;
    bool appendOnly = false;            // dbAppendOnly: no stored row is read
    bool open = true;
    QStringList tables;                 // base tables
    QList<TableSchema> schemas;         // their layouts
    std::vector<bool> rowidKnown;       // per base table: its rowid is in the row
    int visible = 0;
    std::vector<RsColumn> cols;
    QHash<QString, int> byName;         // folded name -> column

    sqlite3_stmt *stmt = nullptr;
    bool complete = false;
    // Table-type: the statement was reset (it holds no read snapshot); the next read goes on
    // after lastRowid.
    bool suspended = false;
    qint64 lastRowid = 0;
    bool resumable() const { return type == dbOpenTable; }
    // Rows read so far: ids (bookmarks) and their records, stride values each (visible columns
    // then one rowid per base table). Records live in the arena, so a row costs no allocation
    // of its own.
    std::vector<qint64> ids;
    std::vector<const char *> records;
    Arena arena;
    int stride = 0;
    std::vector<Cell> scratch;          // the values of the row being read
    int count() const { return int(ids.size()); }
    // The value of a kept row; the starts of the values of the record read last are kept, so
    // reading a row field by field walks its record once.
    Cell cell(int row, int col) const;
    mutable const char *walked = nullptr;
    mutable std::vector<const char *> starts;
    const char *keep(const std::vector<Cell> &row);
    void setRow(int row, const std::vector<Cell> &cells) { records[size_t(row)] = keep(cells); }
    void appendRow(qint64 id, const std::vector<Cell> &cells);
    QVariant value(int row, int col) const;            // as stored: qlonglong, double, QString, QByteArray
    // A value as a cell; the bytes of a text or binary go to bytes, which must outlive the cell.
    static Cell makeCell(const QVariant &stored, QByteArray &bytes);
    void bindCell(sqlite3_stmt *s, int index, const Cell &c) const;
    void clearRows();
    int indexOfId(qint64 id) const;
    void eraseRow(int row);
    qint64 nextId = 1;
    QSet<qint64> added;                 // rowids (first table) added through this recordset

    int pos = -1;
    // Rows reached by moves and finds: a dynaset's RecordCount. Rows read ahead (before a write)
    // are kept but not counted until a move reaches them.
    int reached = 0;
    bool bof = true, eof = true;
    bool deletedCurrent = false;
    qint64 tableCount = -1;             // table-type: the exact count, counted when first asked

    int editMode = dbEditNone;
    std::vector<QVariant> buffer;
    std::vector<bool> dirty;
    std::vector<qint64> reserved;       // AddNew: the AutoNumber reserved per base table (0 none)
    qint64 editRow = -1;

    bool noMatch = false;
    qint64 lastModified = -1;
    // Table-type: a record added while rows before it were unread is not kept; LastModified
    // reads on to it.
    qint64 modifiedRowid = 0;
    bool modifiedUnread = false;
    std::function<void()> reposition;

    ~RecordsetData();
    void start(Stmt prepared = Stmt()); // runs the statement and reads the first row
    bool fetchOne();
    void fetchAll();
    bool ensure(int index);             // true when rows[index] exists; counts it as reached
    void readAll();                     // fetchAll, every row counted as reached
    // Before a write through the recordset: its statement and, outside a transaction, that of
    // every other recordset still reading end their read, so the write starts on a fresh
    // snapshot. A table-type recordset only stops its statement; a dynaset reads its rest.
    void beforeWrite();
    void endRead();
    void suspend();
    qint64 exactTableCount();
    void stopFetching();
    void unregister();
    bool hasCurrent() const { return !bof && !eof && !deletedCurrent && pos >= 0 && pos < count(); }
    void requireCurrent() const;
    void moved();
    QVariant stored(int col) const;     // value of the current row or the edit buffer, as stored
};

QVariant toDao(const RsColumn &c, const QVariant &stored);
QVariant toStorage(const RsColumn &c, const QVariant &value);

} // namespace Dao
