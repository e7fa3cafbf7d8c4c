/*
 * Gives DAO-style recordsets over SQLite statements. openRecordset turns a table name or a SELECT
 * into a RecordsetData, taking the finished plan from the connection's cache where it can, and
 * start() begins the read. Rows are stepped only as far as a move, a count or a search needs, and
 * are packed into arena records that cell() decodes on demand. Recordset moves pos over those
 * rows, while Field reads the current record or, during an edit, the buffer. Writes go to the base
 * tables by the rowids that trail the visible columns, and beforeWrite() must settle running reads
 * first.
 */
#include "Platform/Jet/Dao.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/VbNull.h"
#include "Platform/Jet/JetConnection.h"
#include "Platform/Jet/JetSql.h"
#include "Platform/Jet/RecordsetData.h"

#include <QRegularExpression>

#include <bit>
#include <cmath>
#include <limits>
#include <sqlite3.h>

namespace Dao {

// --- Values --------------------------------------------------------------------------------

QVariant toDao(const RsColumn &c, const QVariant &v)
{
    // Null comes back as an invalid QVariant whatever the column type, so the cases below see only
    // real values.
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (c.type) {
    case dbBoolean:
        if (v.typeId() == QMetaType::Bool)
            return v;
        // Any nonzero number counts as True, so both -1 and 1 read as True.
        return QVariant(v.toLongLong() != 0);
    case dbByte:
    case dbInteger:
    case dbLong:
        if (v.typeId() == QMetaType::LongLong) {
            const qlonglong n = v.toLongLong();
            // SQLite hands out 64-bit integers. One that fits is narrowed to int; 3000000000 does
            // not fit and is returned as the 64-bit value rather than cut.
            if (n >= INT_MIN && n <= INT_MAX)
                return QVariant(static_cast<int>(n));
        }
        return v;
    case dbDate: {
        double d = 0;
        if (v.typeId() == QMetaType::QString) {
            // Text that does not parse as a date is returned as the text itself, so reading such a
            // row does not raise. toStorage is stricter and raises for the same text.
            if (!JetSql::parseDate(v.toString(), d))
                return v;
        } else {
            d = v.toDouble();
        }
        return QVariant(Vb::FromVbDate(d));
    }
    case dbCurrency:
    case dbSingle:
    case dbDouble:
        // SQLite may hold a whole number as an integer even in these columns; widening it gives
        // the caller a Double either way.
        if (v.typeId() == QMetaType::LongLong)
            return QVariant(double(v.toLongLong()));
        return v;
    case dbText:
    case dbMemo:
        if (v.typeId() == QMetaType::QString)
            return v;
        // A number found in a text column is turned into its string form, so callers of a text
        // field get a string for it.
        if (v.typeId() == QMetaType::Double)
            return QVariant(Vb::CStr(v.toDouble()));
        if (v.typeId() == QMetaType::LongLong)
            return QVariant(Vb::CStr(static_cast<qint64>(v.toLongLong())));
        return v;
    default: return v;
    }
}

// The way in, opposite to toDao: gives the form in which a value is bound to a statement. Null
// passes for every type. A value that cannot be converted raises here, before Field::setValue has
// touched the edit buffer.
QVariant toStorage(const RsColumn &c, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    bool ok = true;
    switch (c.type) {
    case dbBoolean:
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString().trimmed();
            if (s.compare(u"true", Qt::CaseInsensitive) == 0)
                return QVariant(qlonglong(-1));
            if (s.compare(u"false", Qt::CaseInsensitive) == 0)
                return QVariant(qlonglong(0));
            // Text other than true or false must be a number: "2" is stored as -1, "0" as 0, and
            // "abc" raises a conversion error.
            const double d = s.toDouble(&ok);
            if (!ok)
                Dao::raise(errConversion);
            return QVariant(qlonglong(d != 0 ? -1 : 0));
        }
        return QVariant(qlonglong(v.toDouble() != 0 || v.toBool() ? -1 : 0));
    case dbByte:
    case dbInteger:
    case dbLong: {
        if (v.typeId() == QMetaType::Bool)
            return QVariant(qlonglong(v.toBool() ? -1 : 0));
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (!ok)
            Dao::raise(errConversion);
        // Rounding comes before the range test, so for a byte 255.4 becomes 255 and passes, while
        // 255.6 becomes 256 and overflows.
        const qlonglong n = static_cast<qlonglong>(Vb::RoundHalfEven(d));
        const bool inRange = c.type == dbByte ? (n >= 0 && n <= 255)
                             : c.type == dbInteger ? (n >= -32768 && n <= 32767)
                                                   : (n >= INT_MIN && n <= INT_MAX);
        // A number that is too large raises the Vb overflow error; text that is no number has
        // already raised the Dao conversion error above.
        if (!inRange)
            Vb::raise(Vb::errOverflow);
        return QVariant(n);
    }
    case dbDate: {
        if (v.typeId() == QMetaType::QDateTime)
            return QVariant(Vb::ToVbDate(v.toDateTime()));
        // A date without a time is stored as midnight of that day.
        if (v.typeId() == QMetaType::QDate)
            return QVariant(Vb::ToVbDate(QDateTime(v.toDate(), QTime(0, 0))));
        if (v.typeId() == QMetaType::QString) {
            double d = 0;
            if (!JetSql::parseDate(v.toString(), d))
                Dao::raise(errConversion);
            return QVariant(d);
        }
        const double d = v.toDouble(&ok);
        if (!ok)
            Dao::raise(errConversion);
        return QVariant(d);
    }
    case dbCurrency:
    case dbSingle:
    case dbDouble: {
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (!ok)
            Dao::raise(errConversion);
        return QVariant(d);
    }
    case dbLongBinary:
        // Text put into a binary column is stored as its UTF-8 bytes.
        if (v.typeId() == QMetaType::QString)
            return QVariant(v.toString().toUtf8());
        return QVariant(v.toByteArray());
    case dbText:
    case dbMemo:
    default: {
        QString s;
        if (v.typeId() == QMetaType::Bool)
            s = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        else if (v.typeId() == QMetaType::Double)
            s = Vb::CStr(v.toDouble());
        else if (v.typeId() == QMetaType::QDateTime)
            s = Vb::FormatDate(v.toDateTime(), QStringLiteral("General Date"));
        else
            s = v.toString();
        // The limit applies to text columns with a declared size, and counts the UTF-16 units of
        // the QString, not the UTF-8 bytes that are stored. Size 0 means no limit, and a memo is
        // not checked.
        if (c.type == dbText && c.size > 0 && s.size() > c.size)
            Dao::raise(errFieldTooSmall);
        return QVariant(s);
    }
    }
}

// --- Row records -----------------------------------------------------------------------------

namespace RowRecord {

namespace {

// The fewest bytes out of 0, 1, 2, 4 and 8 that hold v with its sign. 127 takes one byte but 128
// takes two, because readSigned would extend a lone 0x80 to -128. Zero takes none: the tag alone
// says it.
int intWidth(qint64 v)
{
    if (v == 0)
        return 0;
    if (v >= INT8_MIN && v <= INT8_MAX)
        return 1;
    if (v >= INT16_MIN && v <= INT16_MAX)
        return 2;
    if (v >= INT32_MIN && v <= INT32_MAX)
        return 4;
    return 8;
}

// Lengths are unsigned, so one byte reaches 255; 256 takes two bytes and 65536 takes four. An
// empty value stores no length at all.
int lengthWidth(quint32 len) { return len == 0 ? 0 : len <= 0xff ? 1 : len <= 0xffff ? 2 : 4; }

quint64 readUnsigned(const char *p, int width)
{
    // Must start as zero: the copy fills just the low bytes, and the remaining ones have to be
    // zero for the number to be right. Width 0 gives 0.
    quint64 v = 0;
    std::memcpy(&v, p, size_t(width));  // little-endian
    return v;
}

qint64 readSigned(const char *p, int width)
{
    // Without this return the shift below would be by 64 bits, which C++ leaves undefined.
    if (width == 0)
        return 0;
    const quint64 u = readUnsigned(p, width);
    const int shift = 64 - 8 * width;
    // Moves the top stored bit into the sign bit and back, which copies the sign down. For the
    // single byte 0xFF, u is 255 and the shift 56, and the result is -1.
    return qint64(u << shift) >> shift;
}

// Bytes of a value after its tag.
size_t payload(quint8 tag, const char *p)
{
    // A tag holds the kind in its upper four bits and, in the lower four, the width of the integer
    // or of the length prefix. A text of 300 bytes has width 2, so its payload is 2 + 300 = 302
    // bytes.
    const int width = tag & 0x0f;
    switch (tag >> 4) {
    case Cell::Int: return size_t(width);
    case Cell::Real: return 8;
    case Cell::Text:
    case Cell::Blob: return size_t(width) + size_t(readUnsigned(p, width));
    default: return 0;
    }
}

} // namespace

static_assert(std::endian::native == std::endian::little, "records are written little-endian");

// Must count exactly the bytes write() puts out, because keep() reserves this many and no more.
// The cells 5, Null and "abc" take 3 tags + 1 + 0 + (1 + 3) = 8 bytes.
size_t size(const Cell *cells, int n)
{
    size_t total = size_t(n);
    for (int i = 0; i < n; ++i) {
        const Cell &c = cells[i];
        switch (c.kind) {
        case Cell::Int: total += size_t(intWidth(c.i)); break;
        case Cell::Real: total += 8; break;
        case Cell::Text:
        case Cell::Blob: total += size_t(lengthWidth(c.len)) + c.len; break;
        default: break;
        }
    }
    return total;
}

// Lays out a record as n tag bytes followed by the payloads in column order. Keeping the tags
// together lets a reader find any column by adding up payload sizes. The caller provides size()
// bytes for the same cells.
void write(char *out, const Cell *cells, int n)
{
    char *p = out + n;
    for (int i = 0; i < n; ++i) {
        const Cell &c = cells[i];
        int width = 0;
        switch (c.kind) {
        case Cell::Int:
            width = intWidth(c.i);
            // Copies the low bytes of the 64-bit value, which come first in memory on a
            // little-endian machine.
            std::memcpy(p, &c.i, size_t(width));
            p += width;
            break;
        case Cell::Real:
            // A real has a fixed payload of 8 bytes, so the width in its tag stays 0.
            std::memcpy(p, &c.d, 8);
            p += 8;
            break;
        case Cell::Text:
        case Cell::Blob:
            width = lengthWidth(c.len);
            std::memcpy(p, &c.len, size_t(width));
            p += width;
            // An empty value may carry a null pointer, which memcpy must not be given even for
            // zero bytes. Its tag still says Text or Blob, so empty text stays distinct from Null.
            if (c.len)
                std::memcpy(p, c.p, c.len);
            p += c.len;
            break;
        default: break;
        }
        // Written after the payload, since the width is known only then.
        out[i] = char(quint8(c.kind << 4 | width));
    }
}

namespace {

// The value of a tag whose bytes start at p.
Cell valueAt(quint8 tag, const char *p)
{
    const int width = tag & 0x0f;
    Cell c;
    c.kind = Cell::Kind(tag >> 4);
    switch (c.kind) {
    case Cell::Int: c.i = readSigned(p, width); break;
    case Cell::Real: std::memcpy(&c.d, p, 8); break;
    case Cell::Text:
    case Cell::Blob:
        c.len = quint32(readUnsigned(p, width));
        // Points into the record itself, without a copy, so the cell is good only as long as the
        // record's bytes are.
        c.p = p + width;
        break;
    default: break;
    }
    return c;
}

} // namespace

// Adds up the payloads before col from the start of the record on each call. RecordsetData::cell
// does the same job but remembers where the columns start. col must lie in 0 to n - 1.
Cell read(const char *record, int n, int col)
{
    const char *p = record + n;
    for (int i = 0; i < col; ++i)
        p += payload(quint8(record[i]), p);
    return valueAt(quint8(record[col]), p);
}

} // namespace RowRecord

// Decodes one column and keeps the payload starts of the record last used, so that reading a row
// field by field does not walk it from the front each time. row and col are not checked; callers
// make sure that the row has been fetched.
Cell RecordsetData::cell(int row, int col) const
{
    const char *record = records[size_t(row)];
    if (record != walked) {
        walked = record;
        // The first payload follows the stride tags. Assigning one entry also drops the starts of
        // the previous record.
        starts.assign(1, record + stride);
    }
    // Extends the starts only as far as col. After column 3 the list has four entries, so column 5
    // adds just two more.
    while (int(starts.size()) <= col) {
        const size_t i = starts.size() - 1;
        starts.push_back(starts[i] + RowRecord::payload(quint8(record[i]), starts[i]));
    }
    return RowRecord::valueAt(quint8(record[col]), starts[size_t(col)]);
}

// --- RecordsetData -------------------------------------------------------------------------------

const char *RecordsetData::keep(const std::vector<Cell> &row)
{
    // Packs the row into the arena. The arena frees its bytes only as a whole, in clearRows(), so
    // the returned record stays put until then.
    const int n = int(row.size());
    char *out = arena.reserve(RowRecord::size(row.data(), n));
    RowRecord::write(out, row.data(), n);
    return out;
}

// Ids must be appended in rising order, because indexOfId() searches them by halves. Both callers
// take them from nextId.
void RecordsetData::appendRow(qint64 id, const std::vector<Cell> &row)
{
    // cell() uses stride to find the payloads of whichever row it reads, so all rows of one
    // recordset must have the same number of cells: the visible columns and then the rowids.
    stride = int(row.size());
    records.push_back(keep(row));
    ids.push_back(id);
}

void RecordsetData::clearRows()
{
    ids.clear();
    records.clear();
    arena.clear();
    walked = nullptr;  // the arena may give its bytes out again
    ids.shrink_to_fit();
    records.shrink_to_fit();
}

RecordsetData::~RecordsetData()
{
    // The connection's pending list holds a plain pointer to this object, which has to be gone
    // from it before the memory is freed.
    stopFetching();
}

void RecordsetData::unregister()
{
    if (!conn)
        return;
    auto &p = conn->pending;
    p.erase(std::remove(p.begin(), p.end(), this), p.end());
}

// Ends the read and hands the statement back to the connection under its SQL text. Rows already
// fetched stay usable. A second call finds no statement and changes nothing more.
void RecordsetData::stopFetching()
{
    if (stmt) {
        conn->release(stmt, sql);
        stmt = nullptr;
    }
    complete = true;
    unregister();
}

// Appends the next row of the statement and returns true, or returns false once the read is
// complete.
bool RecordsetData::fetchOne()
{
    // A suspended statement has been reset and would start over with its old bound value. Binding
    // the last rowid makes it go on after that row: with 40 read last, it selects rowid > 40.
    // SQLite takes a new binding only while the statement is reset.
    if (suspended && !complete) {
        sqlite3_bind_int64(stmt, 1, lastRowid);
        suspended = false;
    }
    while (!complete) {
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW) {
            const int n = sqlite3_column_count(stmt);
            // The first rowid sits right behind the visible columns. It is noted before the row
            // can be skipped below, so that a resumed read does not return to it.
            if (resumable())
                lastRowid = sqlite3_column_int64(stmt, visible);
            if (!added.isEmpty() && !tables.isEmpty()) {
                const qint64 rid = sqlite3_column_int64(stmt, visible);
                if (added.contains(rid))
                    continue;
            }
            scratch.resize(size_t(n));
            const bool utf8 = conn->textIsUtf8();
            for (int i = 0; i < n; ++i) {
                Cell &c = scratch[size_t(i)];
                // scratch is reused from row to row. Clearing the cell makes it Null, which the
                // default case below relies on.
                c = Cell();
                // The column's value once; its kind and bytes are read from it (each column call
                // would look the column up again).
                sqlite3_value *v = sqlite3_column_value(stmt, i);
                const int kind = sqlite3_value_type(v);
                switch (kind) {
                case SQLITE_INTEGER:
                    c.kind = Cell::Int;
                    c.i = sqlite3_value_int64(v);
                    break;
                case SQLITE_FLOAT:
                    c.kind = Cell::Real;
                    c.d = sqlite3_value_double(v);
                    break;
                case SQLITE_TEXT:
                case SQLITE_BLOB: {
                    const bool text = kind == SQLITE_TEXT;
                    // A UTF-8 text's bytes as they are: asking for the text would copy it to end
                    // it with a zero.
                    const char *p = text && !utf8 ? reinterpret_cast<const char *>(sqlite3_value_text(v))
                                                  : static_cast<const char *>(sqlite3_value_blob(v));
                    c.kind = text ? Cell::Text : Cell::Blob;
                    // Asked after the pointer: fetching the text may convert it to UTF-8, and the
                    // length has to be that of the converted bytes.
                    c.len = quint32(sqlite3_value_bytes(v));
                    c.p = p;
                    break;
                }
                default: break;
                }
            }
            // The cells point into SQLite's memory, which is valid only until the next step or
            // reset. appendRow copies the bytes into the arena before either happens.
            appendRow(nextId++, scratch);
            return true;
        }
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(stmt);  // not kept: its error stays the connection's message
            stmt = nullptr;
            // With stmt already cleared, this only marks the recordset complete and takes it off
            // the pending list, so its state is settled before fail() reports the error.
            stopFetching();
            conn->fail(rc, Op::Read, sql);
        }
        stopFetching();
    }
    return false;
}

void RecordsetData::fetchAll()
{
    while (fetchOne()) {
    }
}

// Fetches until row index exists and tells whether it does. A negative index fetches nothing and
// gives false.
bool RecordsetData::ensure(int index)
{
    while (count() <= index && fetchOne()) {
    }
    const bool there = index >= 0 && index < count();
    // reached is how far the user has come, which RecordCount reports for anything but a table.
    // Rows fetched on the side, as by endRead(), do not count until they are visited. Asking for
    // row 10 of 10 finds the end and sets reached to 10.
    if (there)
        reached = std::max(reached, index + 1);
    else if (index >= 0)
        reached = count();
    return there;
}

// Unlike a bare fetchAll(), this also counts the rows as reached.
void RecordsetData::readAll()
{
    fetchAll();
    reached = count();
}

void RecordsetData::beforeWrite()
{
    // This recordset's own read is settled first, then the connection sees to the others, so that
    // the write does not change tables under a running SELECT.
    endRead();
    conn->finishPendingBeforeWrite();
}

// A read that can be resumed is only suspended, which spares loading the rest of a large table.
// Other queries have no point to continue from, so their remaining rows are fetched now.
void RecordsetData::endRead()
{
    if (resumable())
        suspend();
    else
        fetchAll();
}

void RecordsetData::suspend()
{
    if (!stmt || complete || suspended)
        return;
    // Resetting ends the read but keeps the prepared statement; fetchOne() picks it up again from
    // lastRowid.
    sqlite3_reset(stmt);
    suspended = true;
}

qint64 RecordsetData::exactTableCount()
{
    // A negative count means not yet known. Once read it is kept, and Update and Delete adjust it
    // by one, so the table is not counted again before the next start().
    if (tableCount < 0)
        tableCount = conn->scalar(QStringLiteral("SELECT count(*) FROM ") + quoteId(tables[0])).toLongLong();
    return tableCount;
}

// Gives the present position of a row id, or -1 if the row was erased. Positions shift when rows
// are deleted, ids do not.
int RecordsetData::indexOfId(qint64 id) const
{
    auto it = std::lower_bound(ids.begin(), ids.end(), id);
    return it != ids.end() && *it == id ? int(it - ids.begin()) : -1;
}

void RecordsetData::eraseRow(int row)
{
    ids.erase(ids.begin() + row);
    records.erase(records.begin() + row);
    // With 5 rows reached, erasing row 2 leaves 4. A row beyond reached was never counted. The
    // record's bytes stay in the arena until clearRows().
    if (row < reached)
        --reached;
}

// Runs the query from the beginning, for a first open as well as for Requery. A prepared statement
// handed in is used as it is; otherwise one is acquired for sql.
void RecordsetData::start(Stmt prepared)
{
    // Gives back the old statement and leaves the pending list first; otherwise a Requery would
    // lose the one and enter the other twice.
    stopFetching();
    // nextId is not set back, so a bookmark taken before a Requery finds no row afterwards instead
    // of pointing at a different one.
    clearRows();
    complete = false;
    suspended = false;
    Stmt st = prepared.s ? std::move(prepared) : conn->acquire(sql, Op::Read);
    stmt = st.release();
    if (resumable()) {
        // The lowest possible value lets the condition rowid > ?1 begin ahead of the table's rows,
        // negative rowids included.
        lastRowid = std::numeric_limits<qint64>::min();
        sqlite3_bind_int64(stmt, 1, lastRowid);
    }
    // From here on the connection can find this unfinished read when something is about to be
    // written; stopFetching() takes the entry out.
    conn->pending.push_back(this);
    pos = -1;
    reached = 0;
    deletedCurrent = false;
    editMode = dbEditNone;
    // An append-only recordset shows no existing rows. With the read stopped, ensure(0) fails and
    // both BOF and EOF become true.
    if (appendOnly)
        stopFetching();
    if (ensure(0)) {
        pos = 0;
        bof = eof = false;
    } else {
        bof = eof = true;
    }
    tableCount = -1;
}

void RecordsetData::requireCurrent() const
{
    if (!open || !conn->db)
        Dao::raise(errObjectInvalid);
    // Tested before hasCurrent(), because after a delete pos already indexes the following row and
    // would pass for a current one.
    if (deletedCurrent)
        Dao::raise(errRecordDeleted);
    if (!hasCurrent())
        Dao::raise(errNoCurrentRecord);
}

// Every change of position ends here. An edit in progress is dropped without being saved, and the
// handler runs last so that it sees the new position. Callers must have set pos, bof and eof
// already.
void RecordsetData::moved()
{
    editMode = dbEditNone;
    deletedCurrent = false;
    if (reposition)
        reposition();
}

QVariant RecordsetData::stored(int col) const
{
    // During an edit the buffer stands in for the row. The value is in storage form; Field::Value
    // is what converts it for the caller.
    if (editMode != dbEditNone)
        return buffer[col];
    requireCurrent();
    return value(pos, col);
}

QVariant RecordsetData::value(int row, int col) const
{
    const Cell c = cell(row, col);
    switch (c.kind) {
    case Cell::Int: return QVariant(qlonglong(c.i));
    case Cell::Real: return QVariant(c.d);
    // Copies the bytes, so the value outlives the arena, unlike the cell it comes from.
    case Cell::Text: return QVariant(QString::fromUtf8(c.p, c.len));
    case Cell::Blob: return QVariant(QByteArray(c.p, c.len));
    default: return QVariant();
    }
}

// Builds a cell from a value in storage form. For text and blobs the cell points into bytes, so
// the caller must keep bytes alive and unchanged while the cell is in use.
Cell RecordsetData::makeCell(const QVariant &v, QByteArray &bytes)
{
    Cell c;
    if (!v.isValid() || v.isNull())
        return c;
    switch (v.typeId()) {
    case QMetaType::Bool:
        c.kind = Cell::Int;
        c.i = v.toBool() ? -1 : 0;
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        c.kind = Cell::Int;
        c.i = v.toLongLong();
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        c.kind = Cell::Real;
        c.d = v.toDouble();
        break;
    case QMetaType::QByteArray:
        bytes = v.toByteArray();
        c.kind = Cell::Blob;
        c.len = quint32(bytes.size());
        c.p = bytes.constData();
        break;
    default:
        bytes = v.toString().toUtf8();
        c.kind = Cell::Text;
        c.len = quint32(bytes.size());
        c.p = bytes.constData();
    }
    return c;
}

void RecordsetData::bindCell(sqlite3_stmt *s, int i, const Cell &c) const
{
    switch (c.kind) {
    case Cell::Int: sqlite3_bind_int64(s, i, c.i); break;
    case Cell::Real: sqlite3_bind_double(s, i, c.d); break;
    // SQLITE_STATIC means that SQLite does not copy the bytes; they must stay in place until the
    // statement has been stepped and is reset, rebound or finalized.
    case Cell::Text: sqlite3_bind_text(s, i, c.p, int(c.len), SQLITE_STATIC); break;
    case Cell::Blob: sqlite3_bind_blob(s, i, c.p, int(c.len), SQLITE_STATIC); break;
    default: sqlite3_bind_null(s, i); break;
    }
}

namespace {

// Fills cols, visible and byName from the prepared statement. It needs tables, schemas and
// rowidKnown to be set. The statement is returned so that start() can run it without preparing
// again.
Stmt describe(const std::shared_ptr<RecordsetData> &d)
{
    Stmt probe = d->conn->acquire(d->sql, Op::Read);
    const int n = sqlite3_column_count(probe.s);
    QList<QString> names;
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(probe.s, i));
        // The rowid columns close the select list, so the first of them ends the visible fields.
        if (name.startsWith(u"__rowid"))
            break;
        RsColumn c;
        c.name = name;
        const char *decl = sqlite3_column_decltype(probe.s, i);
        const char *table = sqlite3_column_table_name(probe.s, i);
        const char *origin = sqlite3_column_origin_name(probe.s, i);
        if (decl) {
            ColumnSchema cs;
            parseDecl(QString::fromUtf8(decl), cs);
            c.type = cs.type;
            c.size = cs.size;
        } else {
            // An expression has no declared type. It counts as text until openRecordset finds it
            // to be a literal or a Boolean.
            c.type = dbText;
        }
        if (table && origin) {
            const QString t = QString::fromUtf8(table);
            // A field is tied to its base table only if that table occurs once in the query. In a
            // self-join there are two hits, it cannot be told which occurrence is meant, and the
            // field stays read-only.
            int found = -1, hits = 0;
            for (int k = 0; k < d->tables.size(); ++k)
                if (d->tables[k].compare(t, Qt::CaseInsensitive) == 0)
                    found = k, ++hits;
            c.baseName = QString::fromUtf8(origin);
            if (hits == 1 && d->rowidKnown[found]) {
                c.table = found;
                const TableSchema &s = d->schemas[found];
                const int ci = s.columnIndex(c.baseName);
                if (ci >= 0) {
                    // The table schema overrides what the declaration gave, and adds the
                    // attributes and the default that AddNew needs.
                    c.attributes = s.columns[ci].attributes;
                    c.defaultSql = s.columns[ci].defaultSql;
                    c.type = s.columns[ci].type;
                    c.size = s.columns[ci].size;
                }
            }
        }
        d->cols.push_back(c);
        names << name;
    }
    d->visible = int(d->cols.size());
    // Fields of the same name from two tables are named "Table.Field", as the engine does.
    for (int i = 0; i < d->visible; ++i) {
        const QString f = Vb::FoldCase(names[i]);
        // If A and B both have a field ID, the fields become A.ID and B.ID.
        if (names.count(names[i]) > 1 && d->cols[i].table >= 0)
            d->cols[i].name = d->tables[d->cols[i].table] + u'.' + d->cols[i].baseName;
        const QString key = Vb::FoldCase(d->cols[i].name);
        if (!d->byName.contains(key))
            d->byName.insert(key, i);
        // The plain name stays usable too, and the first column that has it wins: with A.ID and
        // B.ID, looking up ID gives A.ID.
        if (!d->byName.contains(f))
            d->byName.insert(f, i);
    }
    return probe;
}

} // namespace

std::shared_ptr<RecordsetData> openRecordset(const std::shared_ptr<Connection> &conn, const QString &source, int type,
                                             int options)
{
    conn->check();
    auto d = std::make_shared<RecordsetData>();
    d->conn = conn;
    d->source = source;
    d->appendOnly = options & dbAppendOnly;
    // Plans hold copies of table schemas, so the schema version is checked before a plan is looked
    // up.
    conn->checkSchemaVersion();
    // The type is part of the key because the same source gives different SQL and rights for each
    // type. The options are not: appendOnly is set anew on each open.
    const QString key = QString::number(type) + u'\n' + source;
    if (auto it = conn->cachedPlans.constFind(key); it != conn->cachedPlans.constEnd()) {
        const RecordsetPlan &p = **it;
        d->type = p.type;
        d->sql = p.sql;
        d->updatable = p.updatable;
        d->tables = p.tables;
        d->schemas = p.schemas;
        d->rowidKnown = p.rowidKnown;
        d->visible = p.visible;
        d->cols = p.cols;
        d->byName = p.byName;
        if (d->appendOnly && d->type != dbOpenDynaset)
            Dao::raise(errInvalidArgument);
        d->start();
        return d;
    }
    // A bracketed name such as [Order Details] is unwrapped, with ]] standing for one ], before it
    // is tried as a table name.
    QString name = source.trimmed();
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2).replace(QStringLiteral("]]"), QStringLiteral("]"));
    // Computed items that give a Boolean, and the tables their fields are looked up in; items
    // that are one literal.
    QList<JetSql::SelectInfo::BooleanItem> booleanItems;
    QList<JetSql::SelectInfo::LiteralItem> literalItems;
    QStringList booleanTables, booleanAliases;
    const QString table = conn->findTable(name);
    if (!table.isEmpty()) {
        // Without a given type, a table opens as table-type, and a SELECT, further down, as a
        // dynaset.
        d->type = type == dbOpenDefault ? dbOpenTable : type;
        d->tables << table;
        d->rowidKnown.push_back(true);
        d->schemas << conn->loadSchema(table);
        QStringList cols;
        // Columns are listed by name and the rowid goes last, where describe() stops. The order by
        // rowid is what makes resuming work: rows above the last rowid are then exactly the unread
        // ones.
        for (const auto &c : d->schemas[0].columns)
            cols << quoteId(c.name);
        // A table-type recordset reads on from its last rowid (RecordsetData::suspend).
        d->sql = QStringLiteral("SELECT %1, rowid AS __rowid0 FROM %2%3 ORDER BY rowid")
                     .arg(cols.join(u','), quoteId(table),
                          d->type == dbOpenTable ? QStringLiteral(" WHERE rowid > ?1") : QString());
        d->updatable = d->type != dbOpenSnapshot && d->type != dbOpenForwardOnly;
    } else {
        if (type == dbOpenTable)
            Dao::raise(errInvalidOperation);
        const QString src = source.trimmed();
        // Text with neither a blank nor a parenthesis cannot be a query, so a mistyped table name
        // is reported as a missing table instead of a syntax error.
        if (!src.contains(u' ') && !src.contains(u'('))
            Dao::raise(errInputTableNotFound, src);
        d->type = type == dbOpenDefault ? dbOpenDynaset : type;
        // A table whose rowid cannot be named is left read-only.
        QStringList noRowid;
        JetSql::SelectInfo info;
        // Translates with a rowid for each table and lets SQLite try it. If it answers "no such
        // column: v.rowid", as for a view, v is added to noRowid and the query is translated
        // again. Any other error, or a name already listed, ends the loop; a remaining error then
        // shows up when describe() prepares the SQL.
        for (;;) {
            info = JetSql::translateSelect(source, noRowid);
            if (!info.updatable)
                break;
            sqlite3_stmt *probe = nullptr;
            const QByteArray u = info.sql.toUtf8();
            const int rc = sqlite3_prepare_v2(conn->db, u.constData(), int(u.size()), &probe, nullptr);
            sqlite3_finalize(probe);
            static const QRegularExpression bad(QStringLiteral("no such column: (.+)\\.rowid"));
            const auto m = bad.match(QString::fromUtf8(sqlite3_errmsg(conn->db)));
            if (rc == SQLITE_OK || !m.hasMatch() || noRowid.contains(m.captured(1).toLower()))
                break;
            noRowid << m.captured(1).toLower();
        }
        d->sql = info.sql;
        booleanItems = info.booleanItems;
        literalItems = info.literalItems;
        booleanTables = info.tables;
        booleanAliases = info.aliases;
        // A snapshot of an updatable query still gets its tables and schemas below, since
        // describe() takes field types from them; only the right to write is withheld.
        d->updatable = info.updatable && d->type == dbOpenDynaset;
        if (info.updatable) {
            for (bool has : info.hasRowid)
                d->rowidKnown.push_back(has);
            for (const QString &t : info.tables) {
                // The query may spell the name differently from the database; tables holds the
                // name findTable gives.
                const QString real = conn->findTable(t);
                if (real.isEmpty())
                    Dao::raise(errInputTableNotFound, t);
                d->tables << real;
                d->schemas << conn->loadSchema(real);
            }
        }
    }
    Stmt probe = describe(d);
    // The computed column an item of the select list gives, -1 for none.
    const auto computed = [&](int column, bool fromEnd) {
        // Counting from the end, item 1 of 5 visible columns is column 4, the last. A column that
        // belongs to a table is refused, so a type taken from the select list never replaces a
        // type from the schema.
        const int c = fromEnd ? d->visible - column : column;
        return c >= 0 && c < d->visible && d->cols[c].table < 0 ? c : -1;
    };
    for (const auto &item : literalItems)
        if (const int c = computed(item.column, item.fromEnd); c >= 0)
            d->cols[c].type = item.type;
    for (const auto &item : booleanItems) {
        const int column = computed(item.column, item.fromEnd);
        if (column < 0)
            continue;
        // The column becomes Boolean only if every field the item names is found exactly once and
        // is Boolean. An item that names no fields passes.
        bool boolean = true;
        for (const auto &[qualifier, field] : item.fields) {
            int hits = 0, type = -1;
            for (int k = 0; k < booleanTables.size(); ++k) {
                // A field without a qualifier is looked for in all tables; if two of them have it,
                // hits is 2 and the item is not taken as Boolean.
                if (!qualifier.isEmpty() && !Vb::TextEquals(booleanAliases[k], qualifier))
                    continue;
                const QString real = conn->findTable(booleanTables[k]);
                if (real.isEmpty())
                    continue;
                const TableSchema s = conn->loadSchema(real);
                if (const int ci = s.columnIndex(field); ci >= 0)
                    ++hits, type = s.columns[ci].type;
            }
            boolean = boolean && hits == 1 && type == dbBoolean;
        }
        if (boolean)
            d->cols[column].type = dbBoolean;
    }
    // Saved after the types have been refined, so an open from the cache can skip translating,
    // describing and refining.
    auto plan = std::make_shared<RecordsetPlan>();
    plan->type = d->type;
    plan->sql = d->sql;
    plan->updatable = d->updatable;
    plan->tables = d->tables;
    plan->schemas = d->schemas;
    plan->rowidKnown = d->rowidKnown;
    plan->visible = d->visible;
    plan->cols = d->cols;
    plan->byName = d->byName;
    constexpr qsizetype kPlanLimit = 256;
    // A full cache is emptied as a whole. Open recordsets are not affected, because they copied
    // what they needed from the plan.
    if (conn->cachedPlans.size() >= kPlanLimit)
        conn->cachedPlans.clear();
    conn->cachedPlans.insert(key, std::move(plan));
    if (d->appendOnly && d->type != dbOpenDynaset)
        Dao::raise(errInvalidArgument);
    d->start(std::move(probe));
    return d;
}

// --- Recordset -------------------------------------------------------------------------------

Recordset::Recordset() = default;
Recordset::Recordset(std::shared_ptr<RecordsetData> d) : m_d(std::move(d)) {}

// Nearly all public calls pass through here, so using a recordset after Close(), or after its
// connection has closed, raises instead of reading freed rows. The reference is not const because
// even a query such as LastModified may have to fetch.
RecordsetData &Recordset::data() const
{
    if (!m_d || !m_d->open || !m_d->conn->db)
        Dao::raise(errObjectInvalid);
    return *m_d;
}

int Recordset::Type() const { return data().type; }
QString Recordset::Name() const { return data().source; }
bool Recordset::Updatable() const { return data().updatable; }
bool Recordset::isOpen() const { return m_d && m_d->open && m_d->conn->db; }

void Recordset::Close()
{
    // Does not go through data(), so closing a recordset twice, or one that was never opened,
    // raises nothing.
    if (!m_d)
        return;
    m_d->stopFetching();
    m_d->open = false;
    m_d->clearRows();
}

bool Recordset::EOF_() const { return data().eof; }
bool Recordset::BOF() const { return data().bof; }

void Recordset::MoveFirst()
{
    RecordsetData &d = data();
    if (!d.ensure(0))
        Dao::raise(errNoCurrentRecord);
    d.pos = 0;
    d.bof = d.eof = false;
    d.moved();
}

void Recordset::MoveLast()
{
    RecordsetData &d = data();
    // The last row is known only once all have been read, so this can be slow on a large result.
    // RecordCount is exact afterwards.
    d.readAll();
    if ((d.count() == 0))
        Dao::raise(errNoCurrentRecord);
    d.pos = d.count() - 1;
    d.bof = d.eof = false;
    d.moved();
}

void Recordset::MoveNext()
{
    RecordsetData &d = data();
    if (d.eof)
        Dao::raise(errNoCurrentRecord);
    // After a delete the next row has slid into pos. With B removed from A, B, C at position 1, C
    // is now at 1, so staying put is the step forward. From BOF the first row comes next.
    const int next = d.bof ? 0 : d.deletedCurrent ? d.pos : d.pos + 1;
    if (d.ensure(next)) {
        d.pos = next;
        d.bof = false;
    } else {
        // Past the end pos equals the row count. BOF joins EOF only when there are no rows at all.
        d.pos = d.count();
        d.eof = true;
        d.bof = (d.count() == 0);
    }
    d.moved();
}

void Recordset::MovePrevious()
{
    RecordsetData &d = data();
    if (d.bof)
        Dao::raise(errNoCurrentRecord);
    // EOF is set only after the read has reached the end, so count() is then the full number and
    // its last row is the one before EOF.
    const int prev = d.eof ? d.count() - 1 : d.pos - 1;
    if (prev >= 0) {
        d.pos = prev;
        d.eof = false;
    } else {
        d.pos = -1;
        d.bof = true;
        d.eof = (d.count() == 0);
    }
    d.moved();
}

void Recordset::Move(int n)
{
    RecordsetData &d = data();
    d.requireCurrent();
    // The target may lie outside the rows: Move(-5) from position 3 gives -2 and ends at BOF, and
    // a target beyond the last row ends at EOF. Neither raises.
    const int target = d.pos + n;
    if (target < 0) {
        d.pos = -1;
        d.bof = true;
    } else if (d.ensure(target)) {
        d.pos = target;
        d.bof = d.eof = false;
    } else {
        d.pos = d.count();
        d.eof = true;
    }
    d.moved();
}

qint64 Recordset::RecordCount() const
{
    RecordsetData &d = data();
    // A table reports its true number of rows. Other types report the rows reached so far: usually
    // 1 right after opening, and the full number after MoveLast.
    if (d.type == dbOpenTable)
        return d.exactTableCount();
    return qint64(d.reached);
}

int Recordset::AbsolutePosition() const
{
    const RecordsetData &d = data();
    return d.hasCurrent() ? d.pos : -1;
}

void Recordset::setAbsolutePosition(int p)
{
    RecordsetData &d = data();
    // Positions count from 0. A negative one, or one past the end, raises and leaves the current
    // row as it was.
    if (!d.ensure(p))
        Dao::raise(errInvalidArgument);
    d.pos = p;
    d.bof = d.eof = false;
    d.moved();
}

QByteArray Recordset::Bookmark() const
{
    const RecordsetData &d = data();
    d.requireCurrent();
    // A bookmark is the row's id within this recordset, not a rowid, so two rows of a join that
    // show the same record have different bookmarks.
    return QByteArray::number(d.ids[d.pos]);
}

void Recordset::setBookmark(const QByteArray &bookmark)
{
    RecordsetData &d = data();
    bool ok = false;
    const qint64 id = bookmark.toLongLong(&ok);
    const int at = ok ? d.indexOfId(id) : -1;
    if (at < 0)
        Dao::raise(errInvalidBookmark);
    // The bookmark may lead to a row that was fetched but never visited; it counts as reached from
    // now on.
    d.reached = std::max(d.reached, at + 1);
    d.pos = at;
    d.bof = d.eof = false;
    d.moved();
}

QByteArray Recordset::LastModified() const
{
    RecordsetData &d = data();
    // A row added to a partly read table was not put into memory. Its id is found only now, by
    // reading on until modifiedRowid comes by. If it never does, lastModified stays -1 and the
    // call raises.
    if (d.modifiedUnread) {
        d.lastModified = -1;
        while (d.modifiedUnread && d.fetchOne())
            if (d.cell(d.count() - 1, d.visible).i == d.modifiedRowid) {
                d.lastModified = d.ids.back();
                d.modifiedUnread = false;
            }
        d.modifiedUnread = false;
    }
    if (d.lastModified < 0)
        Dao::raise(errNoCurrentRecord);
    return QByteArray::number(d.lastModified);
}

void Recordset::Requery()
{
    RecordsetData &d = data();
    d.added.clear();
    d.start();
    // Drops an edit in progress and tells the handler about the new first row.
    d.moved();
}

// --- Find ------------------------------------------------------------------------------------

namespace {

// Turns the criteria into a SQL expression whose fields are parameters, and evaluates it against
// the rows in memory one at a time, from the given row in the given direction. A start outside the
// rows, such as -1, simply finds nothing. Without a match the position stays where it was.
void find(RecordsetData &d, const QString &criteria, int from, int step)
{
    d.readAll();
    std::vector<int> used;
    const QString expr = JetSql::translateExpression(criteria, [&](const QString &table, const QString &field) {
        int idx = -1;
        if (!table.isEmpty()) {
            for (int i = 0; i < d.visible && idx < 0; ++i) {
                const RsColumn &c = d.cols[i];
                if (c.table >= 0 && Vb::TextEquals(d.tables[c.table], table) && Vb::TextEquals(c.baseName, field))
                    idx = i;
            }
            // A qualified name is tried by base table and field first, then as a name like
            // Table.Field, and at last by the field name alone.
            if (idx < 0)
                idx = d.byName.value(Vb::FoldCase(table + u'.' + field), -1);
        }
        if (idx < 0)
            idx = d.byName.value(Vb::FoldCase(field), -1);
        if (idx < 0)
            return QString();
        // Each mention of a field gets its own parameter, numbered from 1: ID > 3 And ID < 9 uses
        // ?1 and ?2, both bound from the same column.
        used.push_back(idx);
        const QString p = QStringLiteral("?%1").arg(used.size());
        // A parameter has no collation of its own, so text has to name the one it is to be
        // compared with.
        return d.cols[idx].text() ? QStringLiteral("(%1 COLLATE %2)").arg(p, QLatin1String(JetSql::kTextCollation)) : p;
    });
    Stmt st = d.conn->prepare(QStringLiteral("SELECT (") + expr + u')', Op::Read);
    d.noMatch = true;
    for (int i = from; i >= 0 && i < d.count(); i += step) {
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        sqlite3_reset(st.s);
        for (size_t k = 0; k < used.size(); ++k)
            d.bindCell(st.s, int(k) + 1, d.cell(i, used[k]));
        const int rc = sqlite3_step(st.s);
        if (rc != SQLITE_ROW)
            d.conn->fail(rc, Op::Read, criteria);
        // A criterion that comes out Null counts as not met.
        if (sqlite3_column_type(st.s, 0) != SQLITE_NULL && sqlite3_column_double(st.s, 0) != 0) {
            d.noMatch = false;
            d.pos = i;
            d.bof = d.eof = false;
            d.moved();
            return;
        }
    }
}

} // namespace

void Recordset::FindFirst(const QString &c) { find(data(), c, 0, 1); }
void Recordset::FindLast(const QString &c)
{
    RecordsetData &d = data();
    // The search starts from the last row, whose position is not known before all rows are read.
    // The arguments of find() are worked out before it reads them itself.
    d.readAll();
    find(d, c, d.count() - 1, -1);
}
void Recordset::FindNext(const QString &c)
{
    RecordsetData &d = data();
    // Starts where MoveNext would go, so after a delete the row that moved up is not skipped.
    find(d, c, d.bof ? 0 : d.deletedCurrent ? d.pos : d.pos + 1, 1);
}
void Recordset::FindPrevious(const QString &c)
{
    RecordsetData &d = data();
    d.readAll();
    find(d, c, d.eof ? d.count() - 1 : d.pos - 1, -1);
}
bool Recordset::NoMatch() const { return data().noMatch; }

// --- Editing -------------------------------------------------------------------------------

void Recordset::Edit()
{
    RecordsetData &d = data();
    if (!d.updatable)
        Dao::raise(errReadOnly);
    d.requireCurrent();
    d.buffer.clear();
    // Copies the whole record, the trailing rowids included, in storage form.
    for (int i = 0; i < d.stride; ++i)
        d.buffer.push_back(d.value(d.pos, i));
    // Update writes only the fields marked here, so columns that were not set are left alone in
    // the table.
    d.dirty.assign(d.buffer.size(), false);
    // The id is kept rather than the position, because Update looks the row up again.
    d.editRow = d.ids[d.pos];
    d.editMode = dbEditInProgress;
}

void Recordset::AddNew()
{
    RecordsetData &d = data();
    if (!d.updatable)
        Dao::raise(errReadOnly);
    d.beforeWrite();  // reserving the AutoNumber writes
    // Same layout as a fetched row: the visible fields, then one rowid for each table.
    d.buffer.assign(d.visible + d.tables.size(), QVariant());
    d.dirty.assign(d.buffer.size(), false);
    d.reserved.assign(d.tables.size(), 0);
    for (int i = 0; i < d.visible; ++i) {
        const RsColumn &c = d.cols[i];
        if (c.table < 0)
            continue;
        if (c.attributes & dbAutoIncrField) {
            // One number is reserved for each table, at the first AutoNumber field met; 0 means
            // that none was reserved.
            if (!d.reserved[c.table])
                d.reserved[c.table] = d.conn->reserveAutoNumber(d.tables[c.table]);
            d.buffer[i] = QVariant(static_cast<qlonglong>(d.reserved[c.table]));
        } else if (c.type == dbBoolean && c.defaultSql.isEmpty()) {
            d.buffer[i] = QVariant(false);
        } else if (!c.defaultSql.isEmpty()) {
            try {
                // The default is evaluated so that the new record shows it before it is saved. It
                // is not marked dirty, so the INSERT leaves the column out and the table applies
                // its own default. A default that fails to evaluate shows as Null.
                d.buffer[i] = d.conn->scalar(QStringLiteral("SELECT ") + c.defaultSql);
            } catch (const Vb::VbError &) {
            }
        }
    }
    d.editMode = dbEditAdd;
}

void Recordset::CancelUpdate()
{
    RecordsetData &d = data();
    if (d.editMode == dbEditNone)
        Dao::raise(errUpdateWithoutEdit);
    // Only the mode changes. The buffer keeps its contents, but nothing reads it until Edit or
    // AddNew fills it again.
    d.editMode = dbEditNone;
}

void Recordset::Update()
{
    RecordsetData &d = data();
    if (d.editMode == dbEditNone)
        Dao::raise(errUpdateWithoutEdit);
    d.beforeWrite();
    Connection &c = *d.conn;
    if (d.editMode == dbEditInProgress) {
        const int at = d.indexOfId(d.editRow);
        if (at < 0)
            Dao::raise(errRecordDeleted);
        // A joined row may need one UPDATE for each of several tables; they run as one unit.
        c.atomically([&] {
            for (int t = 0; t < d.tables.size(); ++t) {
                QStringList sets;
                std::vector<int> idx;
                for (int i = 0; i < d.visible; ++i)
                    if (d.dirty[i] && d.cols[i].table == t) {
                        // The statement names the column of the base table; the field's own name
                        // may be an alias or have the form Table.Field.
                        sets << quoteId(d.cols[i].baseName) + QStringLiteral("=?");
                        idx.push_back(i);
                    }
                if (idx.empty())
                    continue;
                Stmt st = c.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE rowid=?")
                                        .arg(quoteId(d.tables[t]), sets.join(u',')),
                                    Op::Write);
                int k = 1;
                for (int i : idx)
                    Connection::bind(st.s, k++, d.buffer[i]);
                // k has moved past the set fields, so the rowid takes the last mark. With two
                // fields set, they are 1 and 2 and the rowid is 3.
                d.bindCell(st.s, k, d.cell(at, d.visible + t));
                const int rc = sqlite3_step(st.s);
                if (rc != SQLITE_DONE)
                    c.fail(rc, Op::Write, d.tables[t]);
            }
        }, Op::Write);
        // Every row of the same base record shows the change.
        std::vector<QByteArray> bytes(size_t(d.visible));
        // The new cells point into bytes, which therefore has to live until the last row has been
        // rewritten.
        std::vector<Cell> fresh(size_t(d.visible));
        std::vector<qint64> rids(d.tables.size());
        for (int t = 0; t < d.tables.size(); ++t)
            rids[size_t(t)] = d.cell(at, d.visible + t).i;
        for (int i = 0; i < d.visible; ++i)
            if (d.dirty[i])
                fresh[size_t(i)] = RecordsetData::makeCell(d.buffer[i], bytes[size_t(i)]);
        std::vector<Cell> row(size_t(d.stride));
        for (int r = 0; r < d.count(); ++r) {
            bool changed = false;
            for (int k = 0; k < d.stride; ++k)
                row[size_t(k)] = d.cell(r, k);
            for (int i = 0; i < d.visible; ++i) {
                if (!d.dirty[i])
                    continue;
                const int t = d.cols[i].table;
                // In a join other rows may show the same record: a changed customer name has to
                // appear on each of that customer's orders. A Null rowid, as an outer join gives,
                // stands for no record and is skipped.
                if (row[size_t(d.visible + t)].i != rids[size_t(t)] || row[size_t(d.visible + t)].kind != Cell::Int)
                    continue;
                // The query may select the same base field more than once; each copy gets the new
                // value.
                for (int j = 0; j < d.visible; ++j)
                    if (d.cols[j].table == t && Vb::TextEquals(d.cols[j].baseName, d.cols[i].baseName)) {
                        row[size_t(j)] = fresh[size_t(i)];
                        changed = true;
                    }
            }
            if (changed)
                d.setRow(r, row);
        }
        d.lastModified = d.editRow;
        d.modifiedUnread = false;
        d.editMode = dbEditNone;
        return;
    }
    // AddNew. A table-type recordset with rows still unread reads the new one in its place.
    const bool keep = !(d.resumable() && !d.complete);
    // Laid out like a fetched row, visible fields and then rowids, so that it can be appended to
    // the others as it stands.
    std::vector<QVariant> row(d.visible + d.tables.size());
    c.atomically([&] {
        for (int t = 0; t < d.tables.size(); ++t) {
            QStringList names, marks;
            std::vector<QVariant> vals;
            for (int i = 0; i < d.visible; ++i) {
                const RsColumn &col = d.cols[i];
                if (col.table != t)
                    continue;
                // Only fields that were set, and reserved AutoNumbers, are named in the INSERT;
                // the table supplies the rest.
                if (d.dirty[i] || ((col.attributes & dbAutoIncrField) && d.reserved[t])) {
                    names << quoteId(col.baseName);
                    marks << QStringLiteral("?");
                    vals.push_back(d.buffer[i]);
                }
            }
            // The first table gets a row even when no field was set, through DEFAULT VALUES. A
            // further table of a join gets one only if it has something to store.
            if (names.isEmpty() && t > 0)
                continue;
            const QString sql = names.isEmpty()
                                    ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteId(d.tables[t]))
                                    : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(quoteId(d.tables[t]), names.join(u','), marks.join(u','));
            Stmt st = c.prepare(sql, Op::Write);
            for (size_t k = 0; k < vals.size(); ++k)
                Connection::bind(st.s, int(k) + 1, vals[k]);
            const int rc = sqlite3_step(st.s);
            if (rc != SQLITE_DONE)
                c.fail(rc, Op::Write, d.tables[t]);
            // Has to be read before the next table's INSERT replaces it.
            const qint64 rid = sqlite3_last_insert_rowid(c.db);
            row[d.visible + t] = QVariant(static_cast<qlonglong>(rid));
            if (!keep) {
                d.modifiedRowid = rid;
                continue;
            }
            // Read the stored row back: defaults and conversions as the table keeps them.
            QStringList cols;
            std::vector<int> idx;
            for (int i = 0; i < d.visible; ++i)
                if (d.cols[i].table == t) {
                    cols << quoteId(d.cols[i].baseName);
                    idx.push_back(i);
                }
            if (!cols.isEmpty()) {
                Stmt back = c.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid=?")
                                          .arg(cols.join(u','), quoteId(d.tables[t])),
                                      Op::Write);
                sqlite3_bind_int64(back.s, 1, rid);
                if (sqlite3_step(back.s) == SQLITE_ROW)
                    for (size_t k = 0; k < idx.size(); ++k)
                        row[idx[k]] = Connection::column(back.s, int(k));
            }
        }
    }, Op::Write);
    // Adjusts the count only if it is known; an unknown one is left to be queried later.
    if (d.tableCount >= 0)
        ++d.tableCount;
    d.editMode = dbEditNone;
    if (!keep) {
        // The new row is not in memory. Reading on will come to it, and LastModified looks for it
        // only when asked.
        d.modifiedUnread = true;
        return;
    }
    // A computed field cannot be set and AddNew leaves it empty, so it stays Null in the new row
    // until a Requery.
    for (int i = 0; i < d.visible; ++i)
        if (d.cols[i].table < 0)
            row[i] = d.buffer[i];
    // Every row was read before the write, so the new one goes after them.
    const qint64 newId = d.nextId++;
    d.lastModified = newId;
    d.modifiedUnread = false;
    // Sized up front, because the cells point to the data these arrays hold.
    std::vector<QByteArray> bytes(row.size());
    std::vector<Cell> cells(row.size());
    for (size_t k = 0; k < row.size(); ++k)
        cells[k] = RecordsetData::makeCell(row[k], bytes[k]);
    d.appendRow(newId, cells);
    ++d.reached;
    // Keeps EOF past the end. With 5 rows pos was 5, which would now be the index of the new row,
    // so it moves to 6.
    if (d.eof)
        d.pos = d.count();
}

void Recordset::Delete()
{
    RecordsetData &d = data();
    // Only the record of the first table is deleted, even in a join, so it is that table's rowid
    // that must be known.
    if (!d.updatable || d.tables.isEmpty() || !d.rowidKnown[0])
        Dao::raise(errReadOnly);
    d.requireCurrent();
    d.beforeWrite();
    Connection &c = *d.conn;
    Stmt st = c.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid=?").arg(quoteId(d.tables[0])), Op::Write);
    d.bindCell(st.s, 1, d.cell(d.pos, d.visible));
    const int rc = sqlite3_step(st.s);
    if (rc != SQLITE_DONE)
        c.fail(rc, Op::Write, d.tables[0]);
    // Done only after SQLite has deleted the record, so a failure leaves the row in place. pos is
    // not changed and now indexes the following row; deletedCurrent bars reading it until the user
    // moves.
    d.eraseRow(d.pos);
    d.deletedCurrent = true;
    d.editMode = dbEditNone;
    if (d.tableCount >= 0)
        --d.tableCount;
}

int Recordset::EditMode() const { return data().editMode; }

// --- Fields ------------------------------------------------------------------------------------

int Recordset::fieldCount() const { return data().visible; }

// A Field holds a plain pointer to the data and a column number. It must not outlive the
// recordset's data, and it follows the current row, because the position is looked up at each
// read.
Field Recordset::field(int index) const
{
    RecordsetData &d = data();
    if (index < 0 || index >= d.visible)
        Dao::raise(errItemNotFound);
    return Field(&d, index);
}

Field Recordset::field(const QString &name) const
{
    RecordsetData &d = data();
    const int i = d.byName.value(Vb::FoldCase(name), -1);
    if (i < 0)
        Dao::raise(errItemNotFound);
    return Field(&d, i);
}

int Recordset::fieldIndex(const QString &name) const
{
    // Gives -1 for an unknown name, where field() raises.
    return data().byName.value(Vb::FoldCase(name), -1);
}

QStringList Recordset::fieldNames() const
{
    const RecordsetData &d = data();
    QStringList n;
    for (int i = 0; i < d.visible; ++i)
        n << d.cols[i].name;
    return n;
}

void Recordset::setRepositionHandler(std::function<void()> handler)
{
    // The handler runs on every move, successful find and Requery, but not on opening, AddNew or
    // Delete.
    if (m_d)
        m_d->reposition = std::move(handler);
}

QString Field::Name() const { return m_d->cols[m_index].name; }
int Field::Type() const { return m_d->cols[m_index].type; }
int Field::Size() const
{
    const RsColumn &c = m_d->cols[m_index];
    // A text field without a declared size reports 255, though toStorage does not hold it to that.
    if (c.type == dbText)
        return c.size > 0 ? c.size : 255;
    return fixedTypeSize(c.type);
}
qint64 Field::FieldSize() const
{
    const QVariant v = m_d->stored(m_index);
    // Blobs are measured in bytes and everything else in characters of its stored form. Null gives
    // 0.
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().size();
    return v.isValid() ? v.toString().size() : 0;
}
int Field::Attributes() const { return m_d->cols[m_index].attributes; }

QVariant Field::Value() const
{
    const RecordsetData &d = *m_d;
    const RsColumn &c = d.cols[m_index];
    if (d.editMode != dbEditNone)
        return toDao(c, d.buffer[m_index]);
    d.requireCurrent();
    const Cell x = d.cell(d.pos, m_index);
    // The common pairs of cell kind and field type are answered straight from the record. What is
    // left goes through toDao, and both ways must give the same result, so a change to toDao may
    // be needed here as well.
    switch (x.kind) {
    case Cell::Null: return QVariant();
    case Cell::Int:
        if (c.type == dbBoolean)
            return QVariant(x.i != 0);
        if ((c.type == dbLong || c.type == dbInteger || c.type == dbByte) && x.i >= INT_MIN && x.i <= INT_MAX)
            return QVariant(int(x.i));
        break;
    case Cell::Real:
        if (c.type == dbDate)
            return QVariant(Vb::FromVbDate(x.d));
        break;
    case Cell::Text:
        if (c.text())
            return QVariant(QString::fromUtf8(x.p, x.len));
        break;
    default: break;
    }
    return toDao(c, d.value(d.pos, m_index));
}

bool Field::isNull() const
{
    const RecordsetData &d = *m_d;
    // Outside an edit the tag tells the answer, so no text or blob is copied just to test it.
    if (d.editMode == dbEditNone) {
        d.requireCurrent();
        return d.cell(d.pos, m_index).kind == Cell::Null;
    }
    const QVariant v = m_d->stored(m_index);
    return !v.isValid() || v.isNull();
}

QString Field::textOrEmpty() const
{
    const RecordsetData &d = *m_d;
    // Decodes text directly from the record. During an edit, or when the cell is not text, the
    // general conversion at the end is used.
    if (d.editMode == dbEditNone && d.cols[m_index].text()) {
        d.requireCurrent();
        const Cell x = d.cell(d.pos, m_index);
        if (x.kind == Cell::Null)
            return {};
        if (x.kind == Cell::Text)
            return QString::fromUtf8(x.p, x.len);
    }
    return VbNull::NullConvStr(Value());
}

// Gives the UTF-8 bytes without a copy. The view points into the arena, so it must be used before
// the recordset is closed or requeried. False means that no such bytes are at hand, as for Null or
// during an edit, and that the caller has to read the value another way.
bool Field::storedText(QByteArrayView &bytes) const
{
    const RecordsetData &d = *m_d;
    if (d.editMode != dbEditNone || !d.cols[m_index].text())
        return false;
    d.requireCurrent();
    const Cell x = d.cell(d.pos, m_index);
    if (x.kind != Cell::Text)
        return false;
    bytes = QByteArrayView(x.p, qsizetype(x.len));
    return true;
}

qint32 Field::longOrZero() const
{
    const RecordsetData &d = *m_d;
    const int type = d.cols[m_index].type;
    if (d.editMode == dbEditNone && (type == dbLong || type == dbInteger || type == dbByte)) {
        d.requireCurrent();
        const Cell x = d.cell(d.pos, m_index);
        if (x.kind == Cell::Null)
            return 0;
        // A number beyond 32 bits is left to the general conversion rather than cut to fit.
        if (x.kind == Cell::Int && x.i >= INT_MIN && x.i <= INT_MAX)
            return qint32(x.i);
    }
    return VbNull::NullConvLng(Value());
}

void Field::setValue(const QVariant &value)
{
    RecordsetData &d = *m_d;
    if (d.editMode == dbEditNone)
        Dao::raise(errUpdateWithoutEdit);
    const RsColumn &c = d.cols[m_index];
    // Computed fields have no column to write to, and AutoNumbers are given out by AddNew.
    if (c.table < 0 || (c.attributes & dbAutoIncrField))
        Dao::raise(errFieldCannotBeUpdated);
    // Converted before anything is marked: if toStorage raises, the buffer and the dirty flag stay
    // as they were.
    d.buffer[m_index] = toStorage(c, value);
    d.dirty[m_index] = true;
}

namespace {
// The typed getters below cannot express Null, so they raise for it. textOrEmpty and longOrZero
// are the ones that put a default in its place.
QVariant notNull(const Field &f)
{
    const QVariant v = f.Value();
    if (!v.isValid() || v.isNull())
        Dao::raise(errInvalidUseOfNull);
    return v;
}
} // namespace

QString Field::toString() const
{
    const QVariant v = notNull(*this);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (v.typeId() == QMetaType::Double)
        return Vb::CStr(v.toDouble());
    if (v.typeId() == QMetaType::QDateTime)
        return Vb::FormatDate(v.toDateTime(), QStringLiteral("General Date"));
    return v.toString();
}
qint64 Field::toLong() const
{
    const QVariant v = notNull(*this);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    // A date becomes its day number, converted by CLng, so the time of day can affect which whole
    // number comes out.
    if (v.typeId() == QMetaType::QDateTime)
        return static_cast<qint64>(Vb::CLng(Vb::ToVbDate(v.toDateTime())));
    bool ok = false;
    const double dv = v.toDouble(&ok);
    if (!ok)
        Vb::raise(Vb::errTypeMismatch);
    return Vb::CLng(dv);
}
double Field::toDouble() const
{
    // A stored date is its day number already, to its last digit: no date value on the way.
    const RecordsetData &d = *m_d;
    if (d.editMode == dbEditNone && d.cols[m_index].type == dbDate) {
        d.requireCurrent();
        const Cell x = d.cell(d.pos, m_index);
        // A Null matches neither kind and falls through to notNull, which raises.
        if (x.kind == Cell::Real)
            return x.d;
        if (x.kind == Cell::Int)
            return double(x.i);
    }
    const QVariant v = notNull(*this);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1 : 0;
    if (v.typeId() == QMetaType::QDateTime)
        return Vb::ToVbDate(v.toDateTime());
    bool ok = false;
    const double dv = v.toDouble(&ok);
    if (!ok)
        Vb::raise(Vb::errTypeMismatch);
    return dv;
}
bool Field::toBool() const
{
    const QVariant v = notNull(*this);
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
    }
    return toDouble() != 0;
}
QDateTime Field::toDate() const
{
    const QVariant v = notNull(*this);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QString) {
        double d = 0;
        if (!JetSql::parseDate(v.toString(), d))
            Vb::raise(Vb::errTypeMismatch);
        return Vb::FromVbDate(d);
    }
    // Anything that is neither a date nor text is taken as a day number.
    return Vb::FromVbDate(toDouble());
}

} // namespace Dao
