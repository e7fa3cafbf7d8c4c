// The close's backup and compaction of a real Email.mdb: compacted in place with a backup when
// the database is free; left as it is (same file, same rows), with the backup still made and
// nothing said, while another connection holds it open.

#include "Email/EmailClose.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Platform/Files/FileAttributes.h"

#include <QFileInfo>

#include <sys/stat.h>

namespace {
// Runs the close's backup and compaction against a database file in four states: free, open
// through a second connection, held exclusively, and overwritten with junk. Each test pairs the
// returned outcome with what is left on disk and with the boxes shown. The first two start from
// fill(), which leaves a few rows in a file full of freed space. inodeOf tells a file kept in
// place from another put under the same name, and gives 0 when stat fails.
ino_t inodeOf(const QString &native)
{
    struct stat st {};
    return ::stat(QFile::encodeName(native).constData(), &st) == 0 ? st.st_ino : 0;
}
} // namespace

class EmailCloseTest : public MailDb {
protected:
    QString native(const char *name) const { return m_projects + u'/' + QLatin1String(name); }
    QString db() const { return WinPath::toNative(m_path); }
    // Inserts 60 letters of 4000 characters each, then deletes those with a key above 5: five rows
    // stay, and the space of the other 55 is what compaction can win back. The filler letter
    // cycles through the alphabet, so i = 27 gives 27 % 26 = 1, a body of "b". The count of five
    // relies on keys numbered from 1 in an empty table.
    void fill()
    {
        QStringList sql;
        for (int i = 0; i < 60; ++i)
            sql << QStringLiteral("INSERT INTO Letters (Subject, MailFolder, Message) VALUES (\"s\", \"Inbox\", \"%1\")")
                       .arg(QString(4000, QChar(char16_t(u'a' + i % 26))));
        sql << QStringLiteral("DELETE FROM Letters WHERE key > 5");
        exec(sql);
    }
};

TEST_F(EmailCloseTest, FreeDatabaseIsBackedUpAndCompactedInPlace)
{
    fill();
    // Both names are occupied beforehand: the run must remove the first file and replace the
    // second with a fresh backup.
    TestEnv::writeFile(native("Email_.mdb"), "left over");
    TestEnv::writeFile(native("Email~.mdb"), "older backup");
    // Measured after the deletion, so the drop checked below comes from compaction, not from
    // removing rows.
    const qint64 before = QFileInfo(db()).size();
    QStringList captions;
    EXPECT_EQ(EmailClose::backupAndCompact(p, [&](const QString &c) { captions << c; }),
              EmailClose::Outcome::Compacted);
    EXPECT_LT(QFileInfo(db()).size(), before);
    EXPECT_FALSE(QFileInfo::exists(native("Email_.mdb")));
    EXPECT_TRUE(Files::GetAttr(m_path) & Files::vbHidden);
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 5);
    Dao::Database backup = Dao::DBEngine::OpenDatabase(WinPath::fromNative(native("Email~.mdb")));
    Dao::Recordset rs = backup.OpenRecordset(QStringLiteral("SELECT key FROM Letters"), Dao::dbOpenDynaset);
    // A dynaset's RecordCount covers just the records visited so far, so the last one is reached
    // before counting.
    rs.MoveLast();
    EXPECT_EQ(rs.RecordCount(), 5) << "the backup is the database, not the older file";
    rs.Close();
    backup.Close();
    // Compared as a whole list, so a missing, extra or reordered step fails.
    EXPECT_EQ(captions, QStringList({QStringLiteral("Отключение от базы..."), QStringLiteral("Создание резервной копии базы..."),
                                     QStringLiteral("Сжатие базы..."), QStringLiteral("Удаление старых версий ...")}));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(EmailCloseTest, DatabaseHeldOpenElsewhereStaysAsItIs)
{
    fill();
    Dao::Database other = open();
    Dao::Recordset held = other.OpenRecordset(QStringLiteral("SELECT key FROM Letters"), Dao::dbOpenDynaset);
    const ino_t inode = inodeOf(db());
    EXPECT_EQ(EmailClose::backupAndCompact(p), EmailClose::Outcome::Unchanged);
    EXPECT_EQ(inodeOf(db()), inode) << "the file the other program holds is not replaced or unlinked";
    EXPECT_TRUE(QFileInfo::exists(native("Email~.mdb")));
    EXPECT_FALSE(QFileInfo::exists(native("Email_.mdb")));
    EXPECT_TRUE(TestEnv::boxes().shown().empty()) << "a refused compaction says nothing";
    // The other program goes on writing into the same database.
    other.Execute(QStringLiteral("INSERT INTO Letters (Subject, MailFolder) VALUES (\"later\", \"Inbox\")"));
    held.Close();
    other.Close();
    // Five rows from fill() plus the one inserted through the other connection. Had the file been
    // swapped, that insert would have gone into the unlinked one and be missing here.
    EXPECT_EQ(count(QStringLiteral("SELECT key FROM Letters")), 6);
}

TEST_F(EmailCloseTest, ExclusiveHolderEndsTheCloseSilently)
{
    // The second argument asks for exclusive access.
    Dao::Database other = Dao::DBEngine::OpenDatabase(m_path, true);
    const int wait = Dao::DBEngine::busyTimeout();
    // The timeout is shared by the whole engine, so it is shortened for this call and put back
    // afterwards; EXPECT_EQ carries on after a mismatch, so the restore is still reached.
    Dao::DBEngine::setBusyTimeout(100);
    EXPECT_EQ(EmailClose::backupAndCompact(p), EmailClose::Outcome::InUse);
    Dao::DBEngine::setBusyTimeout(wait);
    // Unlike with a shared holder, the close stops before any backup is made.
    EXPECT_FALSE(QFileInfo::exists(native("Email~.mdb")));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
    other.Close();
}

TEST_F(EmailCloseTest, DamagedDatabaseShowsTheErrorAndKeepsTheFile)
{
    TestEnv::writeFile(db(), QByteArray(4096, 'x'));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("MDIForm1.QueryUnload"));
    EXPECT_EQ(EmailClose::backupAndCompact(p), EmailClose::Outcome::Failed);
    EXPECT_EQ(TestEnv::readFile(db()), QByteArray(4096, 'x'));
    // No answer left over means the error box appeared and used the one queued above.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}
