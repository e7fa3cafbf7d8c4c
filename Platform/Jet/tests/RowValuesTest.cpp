// Rows keep every value as it was stored, at the edges of how they are kept: whole numbers of
// each width, texts and binaries of each length width, empty ones, Nulls; also after an edit
// that makes a row longer or shorter.

#include "Platform/Jet/tests/JetFixture.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/VbNull.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <limits>

using namespace Dao;

namespace {

struct Row {
    QVariant whole;
    QVariant real;
    QVariant text;
    QVariant data;
};

QList<Row> edgeRows()
{
    QList<Row> rows;
    const qint64 wholes[] = {0, 1, -1, 127, -128, 128, -129, 32767, -32768, 32768, -32769, INT_MAX, INT_MIN,
                             qint64(INT_MAX) + 1, qint64(INT_MIN) - 1, std::numeric_limits<qint64>::max(),
                             std::numeric_limits<qint64>::min()};
    const int lengths[] = {0, 1, 255, 256, 65535, 65536, 70000};
    int k = 0;
    for (const qint64 w : wholes) {
        const int len = lengths[k++ % std::size(lengths)];
        QString text;
        for (int i = 0; i < len; ++i)
            text += QChar(i % 3 ? u'я' : u'a');
        QByteArray data(len, '\0');
        for (int i = 0; i < len; ++i)
            data[i] = char(i * 7);
        rows << Row{QVariant(qlonglong(w)), QVariant(double(w) / 3.0), QVariant(text), QVariant(data)};
    }
    rows << Row{QVariant(), QVariant(), QVariant(), QVariant()};
    return rows;
}

// The stored values as the layer reads them (whole numbers as 64-bit, texts, bytes).
QList<Row> readBack(Recordset rs)
{
    QList<Row> out;
    for (; !rs.eof(); rs.MoveNext()) {
        const QVariant w = rs[QStringLiteral("w")].Value();
        out << Row{w.isValid() ? QVariant(w.toLongLong()) : QVariant(), rs[QStringLiteral("r")].Value(),
                   rs[QStringLiteral("t")].Value(), rs[QStringLiteral("b")].Value()};
    }
    return out;
}

void expectSame(const QList<Row> &got, const QList<Row> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].whole, want[i].whole) << i;
        EXPECT_EQ(got[i].real, want[i].real) << i;
        EXPECT_EQ(got[i].text.toString(), want[i].text.toString()) << i;
        EXPECT_EQ(got[i].text.isValid(), want[i].text.isValid()) << i;
        EXPECT_EQ(got[i].data.toByteArray(), want[i].data.toByteArray()) << i;
        EXPECT_EQ(got[i].data.isValid(), want[i].data.isValid()) << i;
    }
}

TEST(RowValues, EdgesOfEveryKindReadBackAsStored)
{
    Database db = JetFixture::create();
    // The whole numbers in a column without a declared range, as another writer may store them.
    sqlite3_exec(db.handle(),
                 "CREATE TABLE Edges (w INTEGER, r DOUBLE REAL, t MEMO TEXT COLLATE JETTEXT, b LONGBINARY BLOB)",
                 nullptr, nullptr, nullptr);
    const QList<Row> rows = edgeRows();
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db.handle(), "INSERT INTO Edges VALUES (?,?,?,?)", -1, &st, nullptr);
    for (const Row &r : rows) {
        for (int i = 0; i < 4; ++i) {
            const QVariant &v = i == 0 ? r.whole : i == 1 ? r.real : i == 2 ? r.text : r.data;
            if (!v.isValid())
                sqlite3_bind_null(st, i + 1);
            else if (i == 0)
                sqlite3_bind_int64(st, 1, v.toLongLong());
            else if (i == 1)
                sqlite3_bind_double(st, 2, v.toDouble());
            else if (i == 2)
                sqlite3_bind_text(st, 3, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
            else
                sqlite3_bind_blob(st, 4, v.toByteArray().constData(), int(v.toByteArray().size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(st);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);

    expectSame(readBack(db.OpenRecordset(QStringLiteral("Edges"))), rows);
    expectSame(readBack(db.OpenRecordset(QStringLiteral("Select * From Edges"))), rows);

    // An edit makes the first row long and the longest one short; the rows around stay.
    Recordset rs = db.OpenRecordset(QStringLiteral("Select * From Edges"));
    QList<Row> want = rows;
    rs.Edit();
    rs[QStringLiteral("t")] = QString(70000, QChar(u'ж'));
    rs[QStringLiteral("b")] = QByteArray(3, 'z');
    rs.Update();
    want[0].text = QString(70000, QChar(u'ж'));
    want[0].data = QByteArray(3, 'z');
    rs.Move(6);
    rs.Edit();
    rs[QStringLiteral("t")] = QString();
    rs[QStringLiteral("b")] = QVariant();
    rs.Update();
    want[6].text = QString();
    want[6].data = QVariant();
    rs.MoveFirst();
    expectSame(readBack(rs), want);
}


// A date's day number reads back as stored, to its last digit.
TEST(RowValues, DateDayNumbersReadBackAsStored)
{
    Database db = DBEngine::CreateDatabase(JetFixture::path(QStringLiteral("dates.mdb")));
    JetFixture::table(db, "D", {{"N", dbLong}, {"At", dbDate}});
    const double days[] = {45382.0 + 2.5 / 24, 45000.25, 45000.0 + 1e-10, 0.0, -1.25, 2.0 / 86400000};
    for (int i = 0; i < int(std::size(days)); ++i)
        db.Execute(QStringLiteral("INSERT INTO D (N, At) VALUES (%1, %2)").arg(i).arg(days[i], 0, 'g', 17));
    Recordset rs = db.OpenRecordset(QStringLiteral("Select N, At From D Order By N"), dbOpenSnapshot);
    for (int i = 0; i < int(std::size(days)); ++i, rs.MoveNext()) {
        ASSERT_FALSE(rs.eof());
        EXPECT_EQ(rs.field(QStringLiteral("At")).toDouble(), days[i]) << i;
    }
    db.Close();
}

// A row read again after a requery gives its new values, whatever layout the old one had.
TEST(RowValues, RequeryReadsTheRowsAsTheyAreNow)
{
    Database db = DBEngine::CreateDatabase(JetFixture::path(QStringLiteral("requery.mdb")));
    JetFixture::table(db, "R", {{"A", dbText, 50}, {"B", dbLong}, {"C", dbText, 50}});
    db.Execute(QStringLiteral("INSERT INTO R (A, B, C) VALUES ('a long first text', 5, 'c')"));
    Recordset rs = db.OpenRecordset(QStringLiteral("Select * From R"), dbOpenDynaset);
    EXPECT_EQ(rs.field(2).textOrEmpty(), QStringLiteral("c"));
    db.Execute(QStringLiteral("UPDATE R SET A = 'x', B = 70000, C = 'другой'"));
    rs.Requery();
    EXPECT_EQ(rs.field(2).textOrEmpty(), QStringLiteral("другой"));
    EXPECT_EQ(rs.field(1).longOrZero(), 70000);
    EXPECT_EQ(rs.field(0).textOrEmpty(), QStringLiteral("x"));
    db.Close();
}

// The bytes of a stored text come without a copy for texts of text columns only: not for a Null,
// a binary kept in a text column, a text kept in a number column, or an edited row (a number
// written to a text column is kept as its text).
TEST(RowValues, StoredTextGivesTheBytesOfStoredTextsOnly)
{
    Database db = DBEngine::CreateDatabase(JetFixture::path(QStringLiteral("stored.mdb")));
    JetFixture::table(db, "S", {{"N", dbLong}, {"T", dbText, 50}, {"M", dbMemo}, {"L", dbLong}});
    for (const char *r : {"1, 'тест', '', 5", "2, NULL, NULL, NULL", "3, 12, X'41', 'abc'"})
        ASSERT_EQ(sqlite3_exec(db.handle(), (QByteArray("INSERT INTO S VALUES (") + r + ")").constData(), nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
    const struct {
        int column;
        const char *text;  // nullptr: no stored text
    } want[3][3] = {{{1, "тест"}, {2, ""}, {3, nullptr}},
                    {{1, nullptr}, {2, nullptr}, {3, nullptr}},
                    {{1, "12"}, {2, nullptr}, {3, nullptr}}};
    Recordset rs = db.OpenRecordset(QStringLiteral("Select * From S Order By N"), dbOpenDynaset);
    for (int row = 0; row < 3; ++row, rs.MoveNext()) {
        for (const auto &w : want[row]) {
            QByteArrayView bytes("untouched");
            const bool stored = rs.field(w.column).storedText(bytes);
            EXPECT_EQ(stored, w.text != nullptr) << row << " " << w.column;
            if (stored && w.text)
                EXPECT_EQ(QString::fromUtf8(bytes), QString::fromUtf8(w.text)) << row << " " << w.column;
        }
    }
    rs.MoveFirst();
    rs.Edit();
    QByteArrayView bytes;
    EXPECT_FALSE(rs.field(1).storedText(bytes)) << "an edited row reads from its buffer";
    rs.CancelUpdate();
    db.Close();
}

// The list reads of a field (text or "", number or 0) give what the variant read gives through
// VbNull's conversions, errors included, for every kind a column may hold, in an edit too.
TEST(RowValues, ListReadsAgreeWithTheVariantRead)
{
    Database db = DBEngine::CreateDatabase(JetFixture::path(QStringLiteral("reads.mdb")));
    JetFixture::table(db, "V", {{"N", dbLong}, {"L", dbLong}, {"T", dbText, 50}, {"M", dbMemo}, {"B", dbBoolean},
                                {"D", dbDate}, {"Y", dbByte}, {"F", dbDouble}});
    const char *rows[] = {
        "1, NULL, NULL, NULL, NULL, NULL, NULL, NULL",
        "2, 7, 'тест', 'memo', -1, 45000.5, 200, 2.5",
        "3, -2147483648, '', '', 0, 0, 0, -3.5",
        "4, 2147483648, '12', X'41', 1, -1.25, 300, 1e300",   // out of range, a number as text, bytes
        "5, 12.5, X'4142', 7, 5, 'x', 'abc', 'abc'",           // kinds the columns were not made for
        "6, 'abc', 3.5, NULL, NULL, NULL, -1, NULL",
    };
    for (const char *r : rows)
        ASSERT_EQ(sqlite3_exec(db.handle(), (QByteArray("INSERT INTO V VALUES (") + r + ")").constData(), nullptr, nullptr,
                               nullptr),
                  SQLITE_OK)
            << r;
    const auto outcome = [](auto read) -> std::string {
        try {
            return "value " + QVariant(read()).toString().toStdString();
        } catch (const Vb::VbError &e) {
            return "error " + std::to_string(e.number());
        }
    };
    const auto compare = [&](Recordset &rs, const char *where) {
        for (int c = 1; c < 8; ++c) {
            const Field f = rs.field(c);
            const QString at = QStringLiteral("%1 %2 %3").arg(QLatin1String(where)).arg(rs.field(0).Value().toInt()).arg(c);
            EXPECT_EQ(outcome([&] { return f.textOrEmpty(); }), outcome([&] { return VbNull::NullConvStr(f.Value()); }))
                << at.toStdString();
            EXPECT_EQ(outcome([&] { return f.longOrZero(); }), outcome([&] { return VbNull::NullConvLng(f.Value()); }))
                << at.toStdString();
            EXPECT_EQ(f.isNull(), !f.Value().isValid()) << at.toStdString();
        }
    };
    Recordset rs = db.OpenRecordset(QStringLiteral("Select * From V Order By N"), dbOpenDynaset);
    for (; !rs.eof(); rs.MoveNext())
        compare(rs, "stored");
    rs.MoveFirst();
    rs.Edit();
    rs.field(1).setValue(41);
    rs.field(2).setValue(QStringLiteral("правка"));
    compare(rs, "edited");
    rs.field(1).setValue(QVariant());
    rs.field(2).setValue(QVariant());
    compare(rs, "edited to Null");
    rs.CancelUpdate();
    db.Close();
}

} // namespace
