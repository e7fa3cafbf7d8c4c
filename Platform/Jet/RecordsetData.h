#pragma once
// Inside the DAO layer: the state of one recordset. Rows are read from the statement as the
// position reaches them and kept, so moves backwards, bookmarks and edits work on them.

#include "Platform/Jet/JetConnection.h"

#include <QHash>
#include <QSet>

#include <deque>
#include <vector>

namespace Dao {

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


struct RecordsetData {
    std::shared_ptr<Connection> conn;
    int type = dbOpenDynaset;
    QString source;
    QString sql;
    bool updatable = false;
    bool open = true;
    QStringList tables;                 // base tables
    QList<TableSchema> schemas;         // their layouts
    std::vector<bool> rowidKnown;       // per base table: its rowid is in the row
    int visible = 0;
    std::vector<RsColumn> cols;
    QHash<QString, int> byName;         // folded name -> column

    sqlite3_stmt *stmt = nullptr;
    bool complete = false;
    // Rows read so far: ids (bookmarks) and their cells, visible columns then one rowid per
    // base table, stride cells per row.
    std::vector<qint64> ids;
    std::deque<QVariant> cells;
    int stride = 0;
    int count() const { return int(ids.size()); }
    QVariant &cell(int row, int col) { return cells[size_t(row) * stride + col]; }
    const QVariant &cell(int row, int col) const { return cells[size_t(row) * stride + col]; }
    int indexOfId(qint64 id) const;
    void eraseRow(int row);
    qint64 nextId = 1;
    QSet<qint64> added;                 // rowids (first table) added through this recordset

    int pos = -1;
    bool bof = true, eof = true;
    bool deletedCurrent = false;
    qint64 tableCount = -1;             // table-type: the exact count

    int editMode = dbEditNone;
    std::vector<QVariant> buffer;
    std::vector<bool> dirty;
    std::vector<qint64> reserved;       // AddNew: the AutoNumber reserved per base table (0 none)
    qint64 editRow = -1;

    bool noMatch = false;
    qint64 lastModified = -1;
    std::function<void()> reposition;

    ~RecordsetData();
    void start(Stmt prepared = Stmt()); // runs the statement and reads the first row
    bool fetchOne();
    void fetchAll();
    bool ensure(int index);             // true when rows[index] exists
    void stopFetching();
    void unregister();
    bool hasCurrent() const { return !bof && !eof && !deletedCurrent && pos >= 0 && pos < count(); }
    void requireCurrent() const;
    void moved();
    const QVariant &stored(int col) const;  // value of the current row or the edit buffer
};

QVariant toDao(const RsColumn &c, const QVariant &stored);
QVariant toStorage(const RsColumn &c, const QVariant &value);

} // namespace Dao
