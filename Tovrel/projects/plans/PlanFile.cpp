/*
 * Turns a plan into the bytes of its binary file and back, and reads or replaces that file on
 * disk. decode fills a scratch model through the bounds-checked Reader and copies it to the
 * caller's model only after the last cell has been read, so damaged bytes raise an error while the
 * caller's plan is still whole. encode writes version 2 in the very order decode reads: header,
 * row heights, current cell, title, column blocks, then cells row by row. The tags and size
 * percentages that decode stores in the model let encode give back the file's own numbers for
 * whatever was not edited.
 */
#include "Tovrel/projects/plans/PlanFile.h"

#include "Tovrel/projects/plans/PlanDates.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Files/Fso.h"
#include "Platform/Settings/CodePage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace PlanFile {

namespace {

// Exclusive limit: 1023 columns pass readHeader, 1024 do not.
constexpr int kMaxCols = 1024;
// Counted with the grid's extra column, so 400000 rows of 9 file columns are exactly at the limit
// and still pass.
constexpr qint64 kMaxCells = 4000000;
// VB's dates: 1 January 100 to 31 December 9999, times of day included.
constexpr double kFirstDate = -657435.0;
// Both date bounds are exclusive. Times on negative VB dates run away from zero, so 1 January 100
// at 18:00 is -657434.75 and the lower bound has to lie a full day below that date.
constexpr double kAfterLastDate = 2958466.0;  // far beyond any plan; bounds the memory a damaged file can ask for

[[noreturn]] void damaged(const QString &what)
{
    Vb::raise(errDamagedPlan, QStringLiteral("Файл плана повреждён: ") + what);
}

// A cursor over the file's bytes. It keeps a reference, so the byte array must outlive it. The
// position advances only through take, which makes need the one bounds check for numbers, texts
// and skips alike.
class Reader {
public:
    explicit Reader(const QByteArray &b) : m_b(b) {}
    qint64 left() const { return m_b.size() - m_pos; }
    void need(qint64 n) const
    {
        // Compares with what is left instead of adding n to the position, so a huge n cannot
        // overflow the sum.
        if (n < 0 || n > left())
            damaged(QStringLiteral("файл кончается раньше времени"));
    }
    // The pointer leads into the buffer itself and may be unaligned, which is why the numeric
    // readers go through qFromLittleEndian or memcpy instead of a cast.
    const char *take(qint64 n)
    {
        need(n);
        const char *p = m_b.constData() + m_pos;
        m_pos += n;
        return p;
    }
    quint8 u8() { return quint8(*take(1)); }
    qint16 i16() { return qFromLittleEndian<qint16>(take(2)); }
    qint32 i32() { return qFromLittleEndian<qint32>(take(4)); }
    float f32() { float f; std::memcpy(&f, take(4), 4); return f; }
    double f64() { double d; std::memcpy(&d, take(8), 8); return d; }
    void skip(qint64 n) { take(n); }
    // Version 2: int16 length + bytes; version 1 (and below): bytes up to a NUL.
    QString text(qint32 version, qint64 *consumed = nullptr)
    {
        if (version >= 2) {
            const qint16 n = i16();
            if (n < 0)
                damaged(QStringLiteral("отрицательная длина текста"));
            // consumed includes the length field or the closing NUL, because decode subtracts it
            // from the room kept for the title: "abc" takes 5 bytes in version 2 and 4 in version
            // 1.
            if (consumed)
                *consumed = 2 + n;
            return CodePage::fromAnsi(QByteArray(take(n), n));
        }
        const qint64 end = m_b.indexOf('\0', m_pos);
        if (end < 0)
            damaged(QStringLiteral("текст без завершающего нуля"));
        const qint64 n = end - m_pos;
        if (consumed)
            *consumed = n + 1;
        QByteArray bytes(take(n), n);
        skip(1);
        return CodePage::fromAnsi(bytes);
    }

private:
    const QByteArray &m_b;
    qint64 m_pos = 0;
};

class Writer {
public:
    QByteArray b;
    void u8(int v) { b.append(char(quint8(v))); }
    void i16(qint16 v) { char x[2]; qToLittleEndian(v, x); b.append(x, 2); }
    void i32(qint32 v) { char x[4]; qToLittleEndian(v, x); b.append(x, 4); }
    void f32(float v) { char x[4]; std::memcpy(x, &v, 4); b.append(x, 4); }
    void f64(double v) { char x[8]; std::memcpy(x, &v, 8); b.append(x, 8); }
    void text(const QString &t, int *overflows)
    {
        // The limit applies to the converted bytes, not to characters, since the int16 length
        // field counts bytes. A longer text is cut to 32767 bytes and counted; a null overflows
        // only turns the counting off.
        QByteArray bytes = CodePage::toAnsi(t);
        if (bytes.size() > 32767) {
            bytes.truncate(32767);
            if (overflows)
                ++*overflows;
        }
        i16(qint16(bytes.size()));
        b.append(bytes);
    }
};

double percentOf(double part, double total)
{
    // An empty total gives 0 instead of a division by zero. Halves round to the even number, so 1
    // of 8 (12.5) becomes 12, and the percentages of a plan need not add up to 100.
    return total == 0 ? 0 : Vb::RoundHalfEven(part * 100.0 / total);
}

// A whole number that fits [lo, hi]; out-of-range values are clamped and counted.
qint64 fit(double v, qint64 lo, qint64 hi, int *overflows)
{
    // Rounding comes before the range check: for 0 to 255, 255.4 is stored as 255 without a count,
    // while 300 is stored as 255 and counted. NaN and infinities become 0 and are counted.
    const double r = Vb::RoundHalfEven(v);
    if (!std::isfinite(r) || r < double(lo) || r > double(hi)) {
        if (overflows)
            ++*overflows;
        return !std::isfinite(r) ? 0 : (r < double(lo) ? lo : hi);
    }
    return qint64(r);
}

bool isIntegerCode(int code)
{
    return code == Plan::tcByte0 || code == Plan::tcByte || code == Plan::tcInt16 || code == Plan::tcInt32
           || code == Plan::tcNumber;
}

// The text a number or date cell shows for its value.
QString valueText(int code, double v)
{
    if (isIntegerCode(code))
        return QString::number(qint64(v));
    if (code == Plan::tcDate)
        return PlanDates::text(v);
    // A single is narrowed to float first, so a value gives the same text after a trip through the
    // file's four bytes.
    return Vb::CStr(code == Plan::tcSingle ? double(float(v)) : v);
}

// The value of a number or date cell: its tag while the cell still shows that tag (the text
// alone loses fractions of a second, digits beyond the fifteenth, NaN, dates the text form
// cannot read back), else the value of the text as typed.
double cellValue(const PlanModel &m, int c, int r, int code, const QString &text)
{
    const QVariant t = m.tag(c, r);
    if (t.isValid() && !t.isNull() && t.typeId() != QMetaType::QString) {
        bool ok = false;
        const double v = t.toDouble(&ok);
        // The bound keeps the value well inside qint64 before valueText casts it. A tag of 2.5 in
        // a whole-number column is not taken, and the cell's text decides.
        const bool whole = std::isfinite(v) && std::abs(v) < 9.0e15 && v == std::trunc(v);
        if (ok && (whole || !isIntegerCode(code)) && valueText(code, v) == text)
            return v;
    }
    // Reached when the text was edited or the tag does not fit the column. Val takes the leading
    // number, so "12 abc" gives 12 and an empty cell 0.
    if (code != Plan::tcDate)
        return Vb::Val(text);
    double d = 0;
    // An empty or unreadable date is stored as 0, no date; this is not counted as an overflow.
    if (text.isEmpty() || !PlanDates::parse(text, d))
        d = 0;
    return d;
}

// Total and percentages of sizes: the file's own numbers while the sizes are those they gave,
// else worked out afresh from the sizes.
void sizesOf(const QVector<double> &now, const PlanModel::StoredSizes &stored, int count, qint32 &total,
             QByteArray &percents, int *overflows)
{
    // Percentages are whole numbers, so working them out again would drift. With a total of 1000
    // and three columns of 33, the widths are 330 each; a fresh sum would store 990. Any changed
    // size, or a different number of columns or rows, breaks the match and leads to the
    // recalculation.
    if (stored.twips == now && stored.percents.size() == count) {
        total = stored.total;
        percents = stored.percents;
        return;
    }
    double sum = 0;
    for (double v : now)
        sum += v;
    total = qint32(fit(sum, INT32_MIN, INT32_MAX, overflows));
    percents.clear();
    for (int i = 0; i < count; ++i)
        percents.append(char(quint8(fit(percentOf(now.value(i), sum), 0, 255, overflows))));
}

// Covers the grid's extra last column too. commitInto and encode both use this list, so the two
// can be compared element by element in sizesOf.
QVector<double> colWidths(const FlexGridModel &g)
{
    QVector<double> w(g.Cols());
    for (int c = 0; c < g.Cols(); ++c)
        w[c] = g.ColWidth(c);
    return w;
}

QVector<double> rowHeights(const FlexGridModel &g)
{
    QVector<double> h(g.Rows());
    for (int r = 0; r < g.Rows(); ++r)
        h[r] = g.RowHeight(r);
    return h;
}

} // namespace

namespace {

// The plan's sizes as the file's header gives them.
struct Header {
    qint64 titleRoom = 0;  // bytes kept for the title
    qint32 width = 0, height = 0;
    qint32 cols = 0, rows = 0;
};

// Reads the fixed part of the file and refuses impossible dimensions before the grid and tags are
// sized from them.
Header readHeader(Reader &in, ReadResult &res)
{
    Header h;
    in.skip(4);  // magic, not checked
    res.version = in.i32();
    h.titleRoom = in.i16();
    h.width = in.i32();
    h.height = in.i32();
    h.cols = in.i32();
    h.rows = in.i32();
    // Every column block takes at least ten bytes.
    if (h.cols < 1 || h.cols >= kMaxCols || qint64(h.cols) * 10 > in.left())
        damaged(QStringLiteral("неверное число столбцов"));
    // A plan has the heading row and at least one task row. Each row owns one height byte, so more
    // rows than bytes left cannot be genuine.
    if (h.rows < 2 || h.rows > in.left())
        damaged(QStringLiteral("неверное число строк"));
    // Widened to 64 bits before multiplying, as the product of two int32 values could overflow.
    if (qint64(h.rows) * (h.cols + 1) > kMaxCells)
        damaged(QStringLiteral("слишком много ячеек"));
    return h;
}

// The grid sized for the plan, with the rows' heights.
void readRowHeights(Reader &in, const Header &h, PlanModel &m)
{
    FlexGridModel &g = m.grid();
    // The grid gets one column more than the file has; encode leaves that last one out again.
    g.setCols(h.cols + 1);
    g.setRows(h.rows);
    m.setColumnTypes(QVector<qint32>(h.cols, 0));
    m.redimTags(h.cols + 1, h.rows);
    m.fileHeights.total = h.height;
    for (int r = 0; r < h.rows; ++r) {
        const quint8 p = in.u8();
        m.fileHeights.percents.append(char(p));
        // Heights are stored as a percentage of the total: 25 with a total of 4000 gives 1000
        // twips. The raw byte is kept as well, for sizesOf.
        g.setRowHeight(r, Vb::RoundHalfEven(p * double(h.height) / 100.0));
    }
}

// The column blocks: caption, flags, width and type of each column.
QVector<qint32> readColumns(Reader &in, const Header &h, qint32 version, PlanModel &m)
{
    FlexGridModel &g = m.grid();
    QVector<qint32> types(h.cols);
    m.fileWidths.total = h.width;
    for (int c = 0; c < h.cols; ++c) {
        in.skip(4);  // "CLMN", not checked
        g.setTextMatrix(0, c, in.text(version));
        // Kept as read, so that encode can write the same byte back.
        m.columnFlags.append(char(in.u8()));
        const quint8 p = in.u8();
        m.fileWidths.percents.append(char(p));
        g.setColWidth(c, Vb::RoundHalfEven(p * double(h.width) / 100.0));
        types[c] = in.u8();
        // encode fills these two bytes with zero.
        in.skip(2);
    }
    m.setColumnTypes(types);
    return types;
}

// A number or date cell: its value as the tag, its text as the cell shows it.
template <class T>
void showValue(PlanModel &m, int c, int r, int code, T v)
{
    // The text comes from the same valueText that cellValue compares with, so an unedited cell
    // returns its exact tag on saving.
    m.setTag(c, r, v);
    m.grid().setTextMatrix(r, c, valueText(code, double(v)));
}

// One cell by its column's type: its tag, and the text or picture it shows.
void readCell(Reader &in, qint32 version, int c, int r, int code, PlanModel &m, QVector<bool> &leftAligned)
{
    FlexGridModel &g = m.grid();
    switch (code) {
    case Plan::tcByte0:
    case Plan::tcByte:
        showValue(m, c, r, code, int(in.u8()));
        break;
    case Plan::tcInt16:
        showValue(m, c, r, code, int(in.i16()));
        break;
    case Plan::tcInt32:
    case Plan::tcNumber:
        showValue(m, c, r, code, in.i32());
        break;
    case Plan::tcSingle:
        showValue(m, c, r, code, double(in.f32()));
        break;
    case Plan::tcDouble:
        showValue(m, c, r, code, in.f64());
        break;
    case Plan::tcDate: {
        const double v = in.f64();
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well.
        if (!(v > kFirstDate && v < kAfterLastDate))
            damaged(QStringLiteral("неверная дата"));
        showValue(m, c, r, code, v);
        break;
    }
    case Plan::tcText:
    case Plan::tcTarget:
    case Plan::tcText92:
    case Plan::tcExt: {
        const QString t = in.text(version);
        m.setTag(c, r, t);
        g.setTextMatrix(r, c, t);
        // Only noted here; decode aligns the column once, after all rows are read.
        leftAligned[c] = true;
        break;
    }
    case Plan::tcKind:
        // The kind lives in the tag alone; no text is set for it here.
        m.setTag(c, r, int(in.u8()));
        leftAligned[c] = true;
        break;
    case Plan::tcLaunchType:
    case Plan::tcPriority: {
        const int v = in.u8();
        const int count = int((code == Plan::tcPriority ? Plan::priorityItems() : Plan::launchTypeItems()).size());
        // The value picks an entry of the item list and picture v + 1, since pictures count from
        // 1: value 0 shows picture 1. A value past the list is refused before it is used.
        if (v >= count)
            damaged(code == Plan::tcPriority ? QStringLiteral("неверный приоритет")
                                             : QStringLiteral("неверный тип запуска"));
        m.setTag(c, r, v);
        // The picture setters act on the current cell, so it has to be moved here first. This
        // disturbs the grid's position, which decode sets only after the cells.
        g.setRow(r);
        g.setCol(c);
        g.setCellPictureAlignment(4);
        g.setCellPicture(code == Plan::tcPriority ? Plan::kPriorList : Plan::kTypeList, v + 1);
        break;
    }
    case Plan::tcState: {
        const int v = in.u8();
        m.setTag(c, r, v);
        g.setTextMatrix(r, c, Plan::stateText(v));
        break;
    }
    default:
        // An unknown type takes no bytes, and encode writes none for it, so the columns after it
        // stay in step.
        break;
    }
}

// The plan read whole goes into the caller's model.
void commitInto(const PlanModel &m, const Header &h, qint32 version, PlanModel &target)
{
    const FlexGridModel &g = m.grid();
    const qint32 C = h.cols, R = h.rows;
    FlexGridModel &t = target.grid();
    t.setCols(g.Cols());
    t.setRows(g.Rows());
    t.Clear();
    for (int r = 0; r < g.Rows(); ++r) {
        t.setRowHeight(r, g.RowHeight(r));
        for (int c = 0; c < g.Cols(); ++c) {
            const auto &cell = g.cell(r, c);
            t.setTextMatrix(r, c, cell.text);
            t.setRow(r);
            t.setCol(c);
            t.setCellAlignment(cell.alignment);
            t.setCellPictureAlignment(cell.pictureAlignment);
            t.setCellPicture(cell.pictureList, cell.picture);
        }
    }
    // The extra column gets width 0.
    for (int c = 0; c < g.Cols(); ++c)
        t.setColWidth(c, c < C ? g.ColWidth(c) : 0);
    // The copying above moved the target's current cell, so the position is set only now.
    t.setRow(g.Row());
    t.setCol(g.Col());
    target.setColumnTypes(m.columnTypes());
    target.redimTags(C + 1, R);
    // Both bounds are inclusive, matching the sizes passed to redimTags, so tags reach one row
    // past the grid's last.
    for (int c = 0; c <= C; ++c)
        for (int r = 0; r <= R; ++r)
            target.setTag(c, r, m.tag(c, r));
    target.Ver = version;
    target.fileWidths = m.fileWidths;
    // Taken from the target after its widths are set, so encode compares with what that grid
    // itself reports and notices only later changes.
    target.fileWidths.twips = colWidths(t);
    target.fileHeights = m.fileHeights;
    target.fileHeights.twips = rowHeights(t);
    target.columnFlags = m.columnFlags;
}

} // namespace

ReadResult decode(const QByteArray &bytes, PlanModel &target)
{
    Reader in(bytes);
    PlanModel m;
    ReadResult res;
    const Header h = readHeader(in, res);
    readRowHeights(in, h, m);
    const qint32 curCol = in.i32();
    const qint32 curRow = in.i32();
    // T is what remains of the title's room. With room 10, a version 2 title of 4 bytes uses 6 and
    // the other 4 are skipped. Versions below 1 have no title, so the whole room is skipped.
    qint64 T = h.titleRoom;
    if (res.version >= 1) {
        qint64 used = 0;
        res.title = in.text(res.version, &used);
        res.hasTitle = true;
        T -= used;
    }
    if (T > 0)
        in.skip(T);
    const QVector<qint32> types = readColumns(in, h, res.version, m);
    m.ColAlignment(0, 0);
    // Two file columns suffice for index 2, because the grid has one more column than the file.
    if (h.cols >= 2)
        m.ColAlignment(2, 0);
    QVector<bool> leftAligned(h.cols, false);
    for (int r = 1; r < h.rows; ++r)
        for (int c = 0; c < h.cols; ++c)
            readCell(in, res.version, c, r, types[c], m, leftAligned);
    for (int c = 0; c < h.cols; ++c)
        if (leftAligned[c])
            m.ColAlignment(c, 0);
    FlexGridModel &g = m.grid();
    // A stored position outside the grid is ignored rather than treated as damage.
    if (curRow >= 0 && curRow < g.Rows())
        g.setRow(curRow);
    if (curCol >= 0 && curCol < g.Cols())
        g.setCol(curCol);
    // Must stay the last step: every check on the file's bytes lies above it, and the target is
    // changed only here.
    commitInto(m, h, res.version, target);
    return res;
}

QByteArray encode(const PlanModel &m, const QString &title, int *overflows)
{
    const FlexGridModel &g = m.grid();
    // Leaves out the extra column that decode added.
    const int C = g.Cols() - 1;
    qint32 W = 0, H = 0;
    QByteArray widthPercents, heightPercents;
    sizesOf(colWidths(g), m.fileWidths, C, W, widthPercents, overflows);
    sizesOf(rowHeights(g), m.fileHeights, g.Rows(), H, heightPercents, overflows);
    Writer w;
    const QByteArray titleBytes = CodePage::toAnsi(title);
    w.b.append("SPRJ", 4);
    w.i32(2);
    // The title's room is its bytes plus the 2 of the length field, so decode finds nothing left
    // to skip: 4 bytes of title give 6.
    w.i16(qint16(fit(titleBytes.size() + 2, 0, 32767, overflows)));
    w.i32(W);
    w.i32(H);
    w.i32(C);
    w.i32(g.Rows());
    w.b.append(heightPercents);
    w.i32(g.Col());
    w.i32(g.Row());
    w.text(title, overflows);
    for (int c = 0; c < C; ++c) {
        w.b.append("CLMN", 4);
        w.text(g.TextMatrix(0, c), overflows);
        // A column without a stored flag gets 255 when it has a width and 0 when it has none.
        w.u8(c < m.columnFlags.size() ? quint8(m.columnFlags[c]) : (g.ColWidth(c) > 0 ? 255 : 0));
        w.u8(quint8(widthPercents[c]));
        // columnType counts from 1, the grid's columns from 0.
        w.u8(int(fit(m.columnType(c + 1), 0, 255, overflows)));
        w.i16(0);
    }
    for (int r = 1; r < g.Rows(); ++r) {
        for (int c = 0; c < C; ++c) {
            const QString text = g.TextMatrix(r, c);
            const int code = m.columnType(c + 1);
            switch (code) {
            case Plan::tcByte0:
            case Plan::tcByte: w.u8(int(fit(cellValue(m, c, r, code, text), 0, 255, overflows))); break;
            case Plan::tcInt16: w.i16(qint16(fit(cellValue(m, c, r, code, text), INT16_MIN, INT16_MAX, overflows))); break;
            case Plan::tcInt32:
            case Plan::tcNumber: w.i32(qint32(fit(cellValue(m, c, r, code, text), INT32_MIN, INT32_MAX, overflows))); break;
            case Plan::tcSingle: w.f32(float(cellValue(m, c, r, code, text))); break;
            case Plan::tcDouble:
            case Plan::tcDate: w.f64(cellValue(m, c, r, code, text)); break;
            case Plan::tcText:
            case Plan::tcTarget:
            case Plan::tcText92:
            case Plan::tcExt: w.text(text, overflows); break;
            case Plan::tcKind: {
                const QVariant t = m.tag(c, r);
                // Goes through text because the tag may be a number or a string; a missing tag is
                // written as 0.
                w.u8(int(fit(Vb::Val(t.isValid() ? t.toString() : QString()), 0, 255, overflows)));
                break;
            }
            case Plan::tcLaunchType:
            case Plan::tcPriority:
            // These cells show a picture or a fixed wording, so the number comes from the tag, not
            // from the text.
            case Plan::tcState: w.u8(int(fit(Plan::tagNumber(m.tag(c, r)), 0, 255, overflows))); break;
            default: break;
            }
        }
    }
    return w.b;
}

ReadResult read(const QString &path, PlanModel &model)
{
    QFile f(WinPath::toNative(path));
    if (!f.exists())
        Vb::raise(Vb::errFileNotFound);
    if (!f.open(QIODevice::ReadOnly))
        Vb::raise(Vb::errPermissionDenied);
    // The whole file is loaded before decoding; the temporary array lives until decode returns, as
    // its Reader needs.
    return decode(f.readAll(), model);
}

void writeAtomically(const QString &path, const QByteArray &bytes)
{
    const QString native = WinPath::toNative(path);
    // Clears the attributes of the existing file, among them the hidden one set below by an
    // earlier save, before it is replaced.
    if (QFileInfo::exists(native))
        Files::SetAttr(path, 0);
    AtomicFile::SaveFile f(native);
    if (!f.open(QIODevice::WriteOnly))
        Vb::raise(Vb::errPermissionDenied);
    if (f.write(bytes) != bytes.size())
        Vb::raise(Vb::errDiskFull);
    if (!f.commit())
        Vb::raise(Vb::errPathFileAccess);
    // Set after the commit, so that it lands on the finished file under its final name.
    Files::SetAttr(path, Files::vbHidden);
}

bool write(const QString &path, const PlanModel &model, const QString &title, int *overflows)
{
    const QString native = WinPath::toNative(path);
    // Has to be asked before writing, since the file exists afterwards. The caller learns from it
    // whether the save created the plan.
    const bool isNew = !QFileInfo::exists(native);
    QDir().mkpath(QFileInfo(native).absolutePath());
    // encode finishes before writeAtomically starts, so an error while encoding leaves the
    // existing file untouched.
    writeAtomically(path, encode(model, title, overflows));
    return isNew;
}

} // namespace PlanFile
