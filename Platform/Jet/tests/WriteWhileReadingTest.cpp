// Writes through recordsets whose rows are not all read yet: the record just added or changed,
// and writes after another connection has written.

#include "Platform/Jet/tests/JetFixture.h"

#include "Platform/Core/VbError.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace Dao;

namespace {

int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Vb::VbError &e) {
        return e.number();
    }
    return 0;
}

QString names(Recordset rs, const QString &field = QStringLiteral("Name"))
{
    rs.MoveFirst();
    return JetFixture::render(rs, {field});
}

TEST(WriteWhileReading, LastModifiedOnAPartlyReadTable)
{
    Database db = JetFixture::create();
    Recordset rs = db.OpenRecordset(QStringLiteral("Packs"));
    ASSERT_EQ(rs.Type(), dbOpenTable);

    rs.AddNew();
    rs["Name"] = QStringLiteral("added");
    rs.Update();
    EXPECT_EQ(rs["N"].toLong(), 1);  // the record current before AddNew stays current
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs["N"].toLong(), 4);
    EXPECT_EQ(rs["Name"].toString(), QStringLiteral("added"));

    rs.MoveFirst();
    rs.MoveNext();
    rs.Edit();
    rs["Comments"] = QStringLiteral("changed");
    rs.Update();
    rs.MoveFirst();
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs["N"].toLong(), 2);
    EXPECT_EQ(rs["Comments"].toString(), QStringLiteral("changed"));

    // The added record comes once, after the stored ones.
    EXPECT_EQ(names(rs), QStringLiteral("Отчёты;Archive;Free;added"));
}

// A write through a recordset (or the database) while recordsets of the connection are still
// reading, after another connection has written.
struct WriteCase {
    const char *name;
    std::function<void(Database &, Recordset &)> write;
    qint64 count;      // the dynaset's RecordCount after the write
    const char *rows;  // its rows after the write
};

void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.name; }

class WriteAfterOtherConnection : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteAfterOtherConnection, RunsOnAFreshSnapshot)
{
    Database db = JetFixture::create();
    Recordset rs = db.OpenRecordset(QStringLiteral("Select * From Packs Order By N"));
    Recordset reading = db.OpenRecordset(QStringLiteral("Letters"));  // another one still reading
    ASSERT_EQ(rs.RecordCount(), 1);
    const QByteArray first = rs.Bookmark();

    Database other = DBEngine::OpenDatabase(JetFixture::path());
    other.Execute(R"(INSERT INTO Packs (Name) VALUES ("theirs"))");

    ASSERT_EQ(errorOf([&] { GetParam().write(db, rs); }), 0);
    // Position, bookmarks and the count of rows reached are as before the write.
    EXPECT_EQ(rs.RecordCount(), GetParam().count);
    if (GetParam().count > 0 && QByteArray(GetParam().name) != "Delete") {
        EXPECT_EQ(rs.AbsolutePosition(), 0);
        EXPECT_EQ(rs.Bookmark(), first);
    }
    EXPECT_EQ(names(rs), QString::fromUtf8(GetParam().rows));
    EXPECT_EQ(reading.RecordCount(), 3);
    EXPECT_EQ(names(reading, QStringLiteral("Subject")), QStringLiteral("Привет;Hello;Quote \"x\""));

    // What was written is stored, next to the other connection's row.
    rs.Requery();
    const QString stored = names(rs);
    EXPECT_TRUE(stored.endsWith(u"theirs") || stored.endsWith(u"theirs;mine")) << qPrintable(stored);
    EXPECT_EQ(names(other.OpenRecordset(QStringLiteral("Select Name From Packs Order By N"))), stored);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, WriteAfterOtherConnection,
    ::testing::Values(
        WriteCase{"AddNew",
                  [](Database &, Recordset &rs) {
                      rs.AddNew();
                      rs["Name"] = QStringLiteral("mine");
                      rs.Update();
                  },
                  2, "Отчёты;Archive;Free;mine"},
        WriteCase{"Edit",
                  [](Database &, Recordset &rs) {
                      rs.Edit();
                      rs["Name"] = QStringLiteral("mine");
                      rs.Update();
                  },
                  1, "mine;Archive;Free"},
        WriteCase{"Delete", [](Database &, Recordset &rs) { rs.Delete(); }, 0, "Archive;Free"},
        WriteCase{"Execute",
                  [](Database &db, Recordset &) { db.Execute(R"(Update Packs Set Comments = "mine" Where N = 2)"); },
                  1, "Отчёты;Archive;Free"},
        WriteCase{"Transaction",
                  [](Database &db, Recordset &rs) {
                      db.BeginTrans();
                      rs.Edit();
                      rs["Name"] = QStringLiteral("mine");
                      rs.Update();
                      db.CommitTrans();
                  },
                  1, "mine;Archive;Free"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
