// Adding records to a large table: a table-type recordset reads its rows only as the position
// reaches them, also around its own writes and those of another connection, and an append-only
// dynaset reads none; what a table-type recordset gives (counts, bookmarks, LastModified, the
// order of its rows) stays as it was.

#include "Platform/Jet/tests/JetFixture.h"

#include "Platform/Core/VbError.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace Dao;

namespace {

constexpr int kRows = 3000;

// Rows the statements of a connection step through while it is watched.
class RowCounter {
public:
    explicit RowCounter(Database &db) : m_db(db.handle())
    {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_ROW, &RowCounter::row, this);
    }
    ~RowCounter() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    qint64 rows() const { return m_rows; }

private:
    static int row(unsigned, void *self, void *, void *)
    {
        ++static_cast<RowCounter *>(self)->m_rows;
        return 0;
    }
    sqlite3 *m_db;
    qint64 m_rows = 0;
};

// The fixture with kRows packs, each with a text worth reading.
Database bigPacks()
{
    Database db = JetFixture::create();
    sqlite3_exec(db.handle(),
                 "WITH RECURSIVE c(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM c WHERE i < 3000) "
                 "INSERT INTO Packs (Name, Deleted, Comments) SELECT 'pack ' || i, 0, printf('%.500c', 'x') FROM c",
                 nullptr, nullptr, nullptr);
    return db;
}

void addPack(Recordset &rs, const QString &name)
{
    rs.AddNew();
    rs["Name"] = name;
    rs.Update();
}

TEST(Append, TableTypeAddsWithoutReadingTheTable)
{
    Database db = bigPacks();
    Recordset rs = db.OpenRecordset(QStringLiteral("Packs"));
    ASSERT_EQ(rs.Type(), dbOpenTable);
    rs.MoveNext();  // on the second record, the rest unread
    qint64 read = 0;
    {
        RowCounter counter(db);
        addPack(rs, QStringLiteral("first added"));
        addPack(rs, QStringLiteral("second added"));
        read = counter.rows();
    }
    EXPECT_LT(read, 20);
    EXPECT_EQ(rs["N"].toLong(), 2);  // the record current before AddNew stays current
    EXPECT_EQ(rs.RecordCount(), kRows + 2);

    // The record added last is reached by its bookmark, and it comes once, in its place.
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs["Name"].toString(), QStringLiteral("second added"));
    EXPECT_EQ(rs["N"].toLong(), kRows + 2);
    rs.MovePrevious();
    EXPECT_EQ(rs["Name"].toString(), QStringLiteral("first added"));
    rs.MoveLast();
    EXPECT_EQ(rs.AbsolutePosition(), kRows + 1);
    rs.MoveFirst();
    QStringList names;
    for (; !rs.eof(); rs.MoveNext())
        names << rs["Name"].toString();
    EXPECT_EQ(names.size(), kRows + 2);
    EXPECT_EQ(names.count(QStringLiteral("first added")), 1);
    EXPECT_EQ(names.last(), QStringLiteral("second added"));

    // Once every row is read, an added record is kept at the end at once.
    addPack(rs, QStringLiteral("third added"));
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs["Name"].toString(), QStringLiteral("third added"));
    EXPECT_EQ(rs.RecordCount(), kRows + 3);
}

TEST(Append, TableTypeGoesOnAfterWritesOfItsOwnAndOfAnotherConnection)
{
    Database db = bigPacks();
    Recordset rs = db.OpenRecordset(QStringLiteral("Packs"));
    Recordset other = db.OpenRecordset(QStringLiteral("Letters"));  // another table-type one still reading
    const QByteArray second = [&] {
        rs.MoveNext();
        return rs.Bookmark();
    }();
    Database elsewhere = DBEngine::OpenDatabase(JetFixture::path());
    elsewhere.Execute(R"(INSERT INTO Packs (Name) VALUES ("theirs"))");
    elsewhere.Execute(R"(INSERT INTO Letters (Subject, MailFolder) VALUES ("theirs", "Inbox"))");

    rs.Edit();
    rs["Comments"] = QStringLiteral("changed");
    rs.Update();
    addPack(rs, QStringLiteral("mine"));
    rs.MoveNext();
    EXPECT_EQ(rs["N"].toLong(), 3);
    rs.Delete();
    rs.MoveNext();
    EXPECT_EQ(rs["N"].toLong(), 4);

    rs.setBookmark(second);
    EXPECT_EQ(rs["Comments"].toString(), QStringLiteral("changed"));
    QStringList tail;
    for (rs.MoveLast(); tail.size() < 2; rs.MovePrevious())
        tail.prepend(rs["Name"].toString());
    EXPECT_EQ(tail, (QStringList{QStringLiteral("theirs"), QStringLiteral("mine")}));
    EXPECT_EQ(rs.RecordCount(), kRows + 1);
    EXPECT_EQ(JetFixture::render(other, {"Subject"}), QStringLiteral("Привет;Hello;Quote \"x\";theirs"));
}

// A transaction rolled back while a table-type recordset is partly read: it reads on to its end,
// without the records the transaction added.
TEST(Append, TableTypeReadsOnAfterARollback)
{
    Database db = bigPacks();
    Recordset rs = db.OpenRecordset(QStringLiteral("Packs"));
    db.BeginTrans();
    addPack(rs, QStringLiteral("rolled back"));
    rs.MoveNext();
    db.Rollback();
    rs.MoveNext();
    EXPECT_EQ(rs["N"].toLong(), 3);
    rs.MoveLast();
    EXPECT_EQ(rs["N"].toLong(), kRows);
    EXPECT_EQ(rs.AbsolutePosition(), kRows - 1);
}

TEST(Append, AppendOnlyDynasetReadsNoRow)
{
    Database db = bigPacks();
    RowCounter counter(db);
    Recordset rs = db.OpenRecordset(QStringLiteral("Packs"), dbOpenDynaset, dbAppendOnly);
    EXPECT_TRUE(rs.eof() && rs.bof());
    EXPECT_EQ(rs.RecordCount(), 0);
    addPack(rs, QStringLiteral("new"));
    EXPECT_LT(counter.rows(), 20);
    // The records added are the ones it shows.
    rs.setBookmark(rs.LastModified());
    EXPECT_EQ(rs["N"].toLong(), kRows + 1);
    EXPECT_EQ(rs["Deleted"].Value(), QVariant(false));
    EXPECT_EQ(rs.RecordCount(), 1);
    rs.Close();
    EXPECT_EQ(JetFixture::render(db.OpenRecordset(QStringLiteral("Select Name From Packs Where N > 2999 Order By N"))),
              QStringLiteral("pack 3000;new"));

    try {
        db.OpenRecordset(QStringLiteral("Packs"), dbOpenTable, dbAppendOnly);
        ADD_FAILURE() << "an append-only table-type recordset";
    } catch (const Vb::VbError &e) {
        EXPECT_EQ(e.number(), errInvalidArgument);
    }
}

// The file a database holds is told from another one put at its path.
TEST(Append, HoldsFileTellsAReplacedFile)
{
    Database db = JetFixture::create();
    EXPECT_TRUE(db.holdsFile(JetFixture::path()));
    EXPECT_FALSE(db.holdsFile(JetFixture::path(QStringLiteral("Other.mdb"))));
    const QString native = WinPath::toNative(JetFixture::path());
    ASSERT_TRUE(QFile::rename(native, native + QStringLiteral(".old")));
    EXPECT_FALSE(db.holdsFile(JetFixture::path()));
    JetFixture::create().Close();
    EXPECT_FALSE(db.holdsFile(JetFixture::path()));
    db.Close();
    EXPECT_FALSE(db.holdsFile(JetFixture::path()));
}

} // namespace
