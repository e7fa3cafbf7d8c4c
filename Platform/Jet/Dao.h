#pragma once
// The DAO objects the system uses, over an SQLite file: the engine, databases, table and field
// definitions, indexes and recordsets. Objects are handles (copies share one object, as VB
// object references do). Failures raise Vb::VbError with the engine's numbers (DaoErrors.h).
//
// Storage rules: every text column carries the Jet text collation (case folded, Cyrillic
// included); dates are doubles (days since 1899-12-30); Booleans are -1/0; an AutoNumber field
// is an AUTOINCREMENT key, so a number is never handed out twice, also after compaction.

#include "Platform/Jet/DaoErrors.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

struct sqlite3;

namespace Dao {

enum DataType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

enum FieldAttribute : int {
    dbFixedField = 1,
    dbVariableField = 2,
    dbAutoIncrField = 16,
    dbUpdatableField = 32,
};

enum RecordsetType : int {
    dbOpenDefault = 0,  // table-type for a table name, dynaset for SQL
    dbOpenTable = 1,
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
    dbOpenForwardOnly = 8,
};

enum EditModeValue : int { dbEditNone = 0, dbEditInProgress = 1, dbEditAdd = 2 };

// Options of OpenRecordset.
enum RecordsetOption : int {
    dbAppendOnly = 8,  // a dynaset that shows only the records added through it; reads no row
};

enum Option : int {
    dbEncrypt = 2,
    dbVersion30 = 32,
    dbFailOnError = 128,
};

// The locale text of a new database with the general sort order.
inline const QString dbLangGeneral = QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0");

class Connection;
struct TableData;
struct FieldData;
struct IndexData;
struct RecordsetData;
class Database;

// A field of a table definition or of an index (Name, Type, Size, Attributes, DefaultValue,
// Required, AllowZeroLength). On a stored table a change takes effect at once.
class FieldDef {
public:
    FieldDef();
    QString Name() const;
    void setName(const QString &name);
    int Type() const;
    int Size() const;
    void setSize(int size);
    int Attributes() const;
    void setAttributes(int attributes);
    // The default as Jet text ("0", "False", "\"x\""); empty for none.
    QString DefaultValue() const;
    void setDefaultValue(const QString &value);
    void setDefaultValue(const QVariant &value);
    bool Required() const;
    void setRequired(bool required);
    bool AllowZeroLength() const;
    void setAllowZeroLength(bool allow);
    int OrdinalPosition() const;

    // Inside the layer: a handle on field data.
    explicit FieldDef(std::shared_ptr<FieldData> d);

private:
    friend class TableDef;
    friend class IndexDef;
    friend class Connection;
    std::shared_ptr<FieldData> m_d;
};

// An index of a table definition.
class IndexDef {
public:
    IndexDef();
    QString Name() const;
    bool Primary() const;
    void setPrimary(bool primary);
    bool Unique() const;
    void setUnique(bool unique);
    FieldDef CreateField(const QString &name);
    QStringList fieldNames() const;

    // idx.Fields().Append(idx.CreateField("N"))
    class Fields_ {
    public:
        void Append(const FieldDef &field);
        int Count() const;
    private:
        friend class IndexDef;
        explicit Fields_(IndexData *d) : m_d(d) {}
        IndexData *m_d;
    };
    Fields_ Fields() { return Fields_(m_d.get()); }

private:
    friend class TableDef;
    friend class Connection;
    explicit IndexDef(std::shared_ptr<IndexData> d);
    std::shared_ptr<IndexData> m_d;
};

// A table definition: new (from CreateTableDef, appended with TableDefs().Append) or stored
// (from TableDefs().Item; changes go to the table at once).
class TableDef {
public:
    TableDef();
    QString Name() const;
    // Renames a stored table at once.
    void setName(const QString &name);
    bool isStored() const;
    FieldDef CreateField(const QString &name, int type = dbText, int size = 0);
    IndexDef CreateIndex(const QString &name);
    // Rows of a stored table.
    qint64 RecordCount() const;

    class Fields_ {
    public:
        int Count() const;
        FieldDef Item(int index) const;
        FieldDef Item(const QString &name) const;    // 3265 when missing
        // Every field's name in order, from one look at the layout.
        QStringList Names() const;
        FieldDef operator()(const QString &name) const { return Item(name); }
        bool contains(const QString &name) const;
        void Append(FieldDef field);                  // 3191 when the name exists
        void Delete(const QString &name);             // 3265 when missing
    private:
        friend class TableDef;
        explicit Fields_(TableDef *t) : m_t(t) {}
        TableDef *m_t;
    };
    class Indexes_ {
    public:
        int Count() const;
        IndexDef Item(const QString &name) const;
        void Append(IndexDef index);                  // 3283 for a second primary key
    private:
        friend class TableDef;
        explicit Indexes_(TableDef *t) : m_t(t) {}
        TableDef *m_t;
    };
    Fields_ Fields() { return Fields_(this); }
    Indexes_ Indexes() { return Indexes_(this); }

private:
    friend class Database;
    friend class Connection;
    explicit TableDef(std::shared_ptr<TableData> d);
    std::shared_ptr<TableData> m_d;
};

// One field of the current record of a recordset; valid while its recordset lives.
class Field {
public:
    QString Name() const;
    int Type() const;
    // Defined size of a text field; 0 for other types. FieldSize gives a memo's or binary's length.
    int Size() const;
    qint64 FieldSize() const;
    int Attributes() const;
    // Value as DAO gives it: Null as an invalid QVariant, Booleans as bool, dates as QDateTime,
    // whole numbers as int or qlonglong, texts as QString, binaries as QByteArray.
    QVariant Value() const;
    void setValue(const QVariant &value);
    Field &operator=(const QVariant &value) { setValue(value); return *this; }
    bool isNull() const;
    // Typed reads of a VB assignment: a Null raises 94 (Invalid use of Null).
    QString toString() const;
    qint64 toLong() const;
    double toDouble() const;
    bool toBool() const;
    QDateTime toDate() const;
    // What VbNull's NullConvStr and NullConvLng make of Value() ("" and 0 for a Null), read from
    // the stored value without a QVariant on the way (a list reads thousands of rows).
    QString textOrEmpty() const;
    qint32 longOrZero() const;
    // The UTF-8 bytes of a stored text of the current row, without a copy (they stay while the
    // recordset keeps its rows); false for a Null, a value of another kind and an edited row.
    bool storedText(QByteArrayView &bytes) const;

private:
    friend class Recordset;
    Field(RecordsetData *d, int index) : m_d(d), m_index(index) {}
    RecordsetData *m_d;
    int m_index;
};

// A recordset of table, dynaset or snapshot type. Rows come in the stored order unless the SQL
// orders them; a dynaset's RecordCount counts the rows reached so far (complete after MoveLast).
class Recordset {
public:
    Recordset();
    bool isValid() const { return static_cast<bool>(m_d); }
    int Type() const;
    QString Name() const;
    bool Updatable() const;
    bool isOpen() const;
    void Close();

    bool EOF_() const;
    bool BOF() const;
    bool eof() const { return EOF_(); }
    bool bof() const { return BOF(); }
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    void Move(int rows);
    qint64 RecordCount() const;
    // 0-based position of the current record, -1 without one; set moves there (3001 outside).
    int AbsolutePosition() const;
    void setAbsolutePosition(int position);
    QByteArray Bookmark() const;
    void setBookmark(const QByteArray &bookmark);
    QByteArray LastModified() const;
    // Runs the query again and moves to the first record.
    void Requery();

    // Criteria are Jet expressions over the fields ("[Organization ID]=5", "Name = \"x\"").
    void FindFirst(const QString &criteria);
    void FindNext(const QString &criteria);
    void FindLast(const QString &criteria);
    void FindPrevious(const QString &criteria);
    bool NoMatch() const;

    void Edit();
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const;

    int fieldCount() const;
    Field field(int index) const;
    Field field(const QString &name) const;   // 3265 when missing
    Field operator[](const QString &name) const { return field(name); }
    Field operator[](int index) const { return field(index); }
    int fieldIndex(const QString &name) const; // -1 when missing
    QStringList fieldNames() const;
    QVariant value(const QString &name) const { return field(name).Value(); }
    void setValue(const QString &name, const QVariant &v) { field(name).setValue(v); }

    // Called after each change of the current record (moves, finds, bookmarks, requery).
    void setRepositionHandler(std::function<void()> handler);

private:
    friend class Database;
    friend class Connection;
    explicit Recordset(std::shared_ptr<RecordsetData> d);
    RecordsetData &data() const;
    std::shared_ptr<RecordsetData> m_d;
};

// An open database.
class Database {
public:
    Database();
    bool isOpen() const;
    // The Windows path it was opened with.
    QString Name() const;
    // Whether the file at path is the file this database has open (not only one of its name:
    // a file moved away or replaced since the open is not).
    bool holdsFile(const QString &path) const;
    // The transactions committed so far flushed to disk: a commit is kept in the database's log,
    // which reaches the disk only at a checkpoint (the last close makes one). For a write that
    // something outside the database counts on (a journal removed once it is done). False when the
    // flush failed.
    [[nodiscard]] bool SyncLog() const;
    void Close();

    TableDef CreateTableDef(const QString &name);
    class TableDefs_ {
    public:
        int Count() const;
        TableDef Item(const QString &name) const;   // 3265 when missing
        TableDef Item(int index) const;
        TableDef operator()(const QString &name) const { return Item(name); }
        bool contains(const QString &name) const;
        void Append(TableDef table);                 // 3367 when the name exists
        void Delete(const QString &name);
        void Refresh() {}
        QStringList names() const;
    private:
        friend class Database;
        explicit TableDefs_(std::shared_ptr<Connection> c) : m_c(std::move(c)) {}
        std::shared_ptr<Connection> m_c;
    };
    TableDefs_ TableDefs() const;

    // Runs an action query or DDL statement in Jet SQL.
    void Execute(const QString &sql, int options = 0);
    qint64 RecordsAffected() const;
    // A table name gives a table-type recordset by default, SQL a dynaset. dbAppendOnly is taken
    // by a dynaset only (3001 otherwise).
    Recordset OpenRecordset(const QString &source, int type = dbOpenDefault, int options = 0);
    // Whether the query (Jet SQL) finds any row.
    bool FindsRows(const QString &sql);

    void BeginTrans();
    // BeginTrans when the write lock can be had now, without the wait for another connection's
    // lock: false, and no transaction begun, while another connection holds it.
    [[nodiscard]] bool TryBeginTrans();
    void CommitTrans();
    void Rollback();

    // The underlying connection, for the benchmark and tests.
    ::sqlite3 *handle() const;

private:
    friend class DBEngine;
    friend class DataControl;
    friend class SchemaWatch;
    explicit Database(std::shared_ptr<Connection> c);
    Connection &conn() const;
    std::shared_ptr<Connection> m_c;
};

// A transaction of db that rolls back unless committed: begun when made, rolled back when it
// goes out of scope without commit() (an exception on the way), a failed roll-back ignored.
class Transaction {
public:
    explicit Transaction(Database &db) : m_db(db) { m_db.BeginTrans(); }
    ~Transaction()
    {
        if (!m_done) {
            try {
                m_db.Rollback();
            } catch (...) {
            }
        }
    }
    void commit()
    {
        m_db.CommitTrans();
        m_done = true;
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &m_db;
    bool m_done = false;
};

// The engine: one set of functions for the process.
class DBEngine {
public:
    // Opens shared and read-write unless told otherwise. 3024 missing file, 3044 bad folder,
    // 3343 not a database, 3356 opened exclusively elsewhere.
    static Database OpenDatabase(const QString &path, bool exclusive = false, bool readOnly = false,
                                 const QString &connect = {});
    // 3204 when the file exists. Locale and options are accepted as DAO takes them.
    static Database CreateDatabase(const QString &path, const QString &locale = dbLangGeneral,
                                   int options = 0);
    // Writes a compacted copy of source to target (VACUUM INTO a new file, renamed into place).
    // 3356 when another connection holds the source, 3204 when target exists.
    static void CompactDatabase(const QString &source, const QString &target,
                                const QString &locale = {}, int options = 0);
    // Compacts a file in place: the compacted copy replaces it atomically, only while no other
    // connection holds it (3356 otherwise).
    static void CompactInPlace(const QString &path);
    // The names of a table's fields in their order, as TableDefs()(table).Fields().Names() of the
    // database just opened gives them (errors as OpenDatabase and Item). What the schema gave is
    // kept for the file while its schema stays the same: a later call reads only the schema's
    // version, not the schema.
    static QStringList TableFieldNames(const QString &path, const QString &table);
    // Those names qualified for a select list: "[table].[field], …, [table].[last] ".
    static QString QualifiedFieldList(const QString &path, const QString &table);
    // How long a connection waits for another's lock, in milliseconds (default 5000).
    static void setBusyTimeout(int ms);
    static int busyTimeout();
};

// While one lives on this thread, TableFieldNames reads the schema's version of each file through
// one connection kept open for it, instead of opening the file for every call: a run of record
// sources (a panel listed again) opens each database once. The version is still read from the file
// on every call, and the connection is dropped when another file takes the path. Opening a file
// exclusively or compacting it on this thread closes its kept connection first; the rest close
// with the outermost scope.
class SchemaWatch {
public:
    SchemaWatch();
    ~SchemaWatch();
    SchemaWatch(const SchemaWatch &) = delete;
    SchemaWatch &operator=(const SchemaWatch &) = delete;
    // While db stays open (and in no transaction), the version of its file is read through db's
    // own connection, and field names not known yet are read there too: record sources worked
    // out beside an open database open the file no second time. db must be used on this thread.
    void readThrough(const Database &db);

private:
    bool m_outer;
};

} // namespace Dao
