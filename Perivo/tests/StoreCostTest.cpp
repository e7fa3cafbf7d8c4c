// Storing a received letter into a full mailbox reads none of the letters and parts already
// stored; the database the store keeps open between letters follows the file at its path.

#include "MailDbFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <atomic>
#include <sqlite3.h>

namespace {

// Rows stepped by every statement of every connection opened while it lives.
std::atomic<qint64> g_rows{0};

int countRow(unsigned, void *, void *, void *)
{
    ++g_rows;
    return 0;
}

int watchConnection(sqlite3 *db, const char **, const sqlite3_api_routines *)
{
    sqlite3_trace_v2(db, SQLITE_TRACE_ROW, countRow, nullptr);
    return SQLITE_OK;
}

class RowsOfAllConnections {
public:
    RowsOfAllConnections() { sqlite3_auto_extension(reinterpret_cast<void (*)()>(watchConnection)); }
    ~RowsOfAllConnections() { sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(watchConnection)); }
    qint64 during(const std::function<void()> &f) const
    {
        const qint64 before = g_rows;
        f();
        return g_rows - before;
    }
};

mailHeader letter(const QString &subject)
{
    mailHeader h;
    h.from = QStringLiteral("ivan@example.ru");
    h.to = QStringLiteral("petr@example.ru");
    h.subject = subject;
    h.Content_Type = QStringLiteral("multipart");
    h.Message = QStringLiteral("Текст");
    AttachFile a;
    a.ftype = QStringLiteral("application");
    a.fsubtype = QStringLiteral("pdf");
    a.fname = QStringLiteral("a.pdf");
    a.fData = QByteArray(3000, 'p');
    h.attFiles << a << a;
    return h;
}

} // namespace

class StoreCost : public MailDb {
protected:
    // kLetters letters with two parts of 1000 bytes each.
    static constexpr int kLetters = 2000;
    void fillMailbox() const
    {
        Dao::Database db = open();
        sqlite3_exec(db.handle(),
                     "BEGIN; WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 2000) "
                     "INSERT INTO Letters (Subject, MailFolder, Message, Read, Size) "
                     "SELECT 'letter ' || i, 'Inbox', printf('%.300c', 't'), 0, 100 FROM c; "
                     "INSERT INTO Files (N, type, subtype, Data, AVPchecked) "
                     "SELECT key, 'text', 'plain', zeroblob(1000), 0 FROM Letters UNION ALL "
                     "SELECT key, 'application', 'pdf', zeroblob(1000), 0 FROM Letters; COMMIT;",
                     nullptr, nullptr, nullptr);
        db.Close();
    }
};

TEST_F(StoreCost, StoringReadsNoStoredLetter)
{
    fillMailbox();
    RowsOfAllConnections watch;
    mailHeader h = letter(QStringLiteral("first"));
    const qint64 first = watch.during([&] { p.StoreLetter(h, QStringLiteral("Inbox"), 10, prj(QStringLiteral("A")), false, 1); });
    h = letter(QStringLiteral("second"));
    const qint64 second = watch.during([&] { p.StoreLetter(h, QStringLiteral("Inbox"), 10); });
    // Layouts and settings are read, the stored rows are not.
    EXPECT_LT(first, kLetters / 10);
    EXPECT_LT(second, kLetters / 10);
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters")), kLetters + 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT Subject, [To] FROM Letters WHERE [key] > 2000 ORDER BY [key]"), {"Subject", "To"}),
              QStringLiteral("first|petr@example.ru;second|petr@example.ru"));
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Files WHERE N > 2000")), 4);
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM Projects WHERE [Obj ID] = 2001"), {"ObjType", "Project"}),
              QStringLiteral("0|") + prj(QStringLiteral("A")));
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM PackItems WHERE Msg_N = 2001"), {"Pack_N"}), QStringLiteral("1"));
}

// Between two letters the mailbox is made anew at its path, then the projects root moves: each
// letter goes into the file at the path of its time.
TEST_F(StoreCost, TheNextLetterGoesToTheFileNowAtThePath)
{
    mailHeader h = letter(QStringLiteral("old file"));
    EXPECT_EQ(p.StoreLetter(h, QStringLiteral("Inbox"), 10), 1);
    const QString native = WinPath::toNative(m_path);
    for (const char *suffix : {"", "-wal", "-shm"})
        QFile::remove(native + QLatin1String(suffix));
    p.CorrectDB(m_path);
    h = letter(QStringLiteral("new file"));
    EXPECT_EQ(p.StoreLetter(h, QStringLiteral("Inbox"), 10), 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT Subject FROM Letters"), {"Subject"}), QStringLiteral("new file"));

    const QString other = TestEnv::makeDir(QStringLiteral("Другие проекты"));
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), WinPath::fromNative(other));
    const QString moved = p.GetDatabaseName();
    p.CorrectDB(moved);
    h = letter(QStringLiteral("other root"));
    EXPECT_EQ(p.StoreLetter(h, QStringLiteral("Inbox"), 10), 1);
    Dao::Database db = Dao::DBEngine::OpenDatabase(moved);
    EXPECT_EQ(db.OpenRecordset(QStringLiteral("SELECT Subject FROM Letters")).field(0).toString(), QStringLiteral("other root"));
    db.Close();
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters")), 1);
}

// Once letters stop coming the database is closed: its log is written into the file.
TEST_F(StoreCost, TheDatabaseClosesWhenLettersStopComing)
{
    // The log file may stay beside the database, empty.
    const QString wal = WinPath::toNative(m_path) + QStringLiteral("-wal");
    const auto logHolds = [&] { return QFileInfo(wal).size() > 0; };
    mailHeader h = letter(QStringLiteral("one"));
    p.StoreLetter(h, QStringLiteral("Inbox"), 10);
    EXPECT_TRUE(logHolds());
    QElapsedTimer t;
    t.start();
    while (logHolds() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    EXPECT_FALSE(logHolds());
    EXPECT_GE(t.elapsed(), 2000);
    EXPECT_EQ(rows(QStringLiteral("SELECT Subject FROM Letters"), {"Subject"}), QStringLiteral("one"));
}
