// The mail client's logic over a real Email.mdb: the command line, the filter texts, the letter
// list rows, read marking, the rough copy of a "mailto:" link and the connection button.

#include "Email/EmailLogic.h"
#include "Perivo/formats/DateTime.h"
#include "Platform/Core/Vb.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Quenta/cQuenta.h"

#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <sqlite3.h>

using EmailLogic::CommandLine;

// Exercises EmailLogic in two ways. Plain tests pass tables of input to functions such as
// parseCommandLine and sizeText and compare the results with fixed texts. The database tests
// insert rows by SQL, open the folder's letters as a recordset and compare what readLetterRows
// returns with what was inserted. Those rows come last record first, so expectations are indexed
// from the end of the insert order. The time zone in the environment and the online state in the
// cQuenta instance are process-wide, so tests that touch them set them before use.
TEST(EmailCommandLine, MailtoAddressAndSubject)
{
    const struct {
        const char *line;
        bool composer;
        const char *address;
        const char *subject;
    } cases[] = {
        {"", false, "", ""},
        {"   ", false, "", ""},
        {"mailto:a@b.org", true, "a@b.org", ""},
        {"  MailTo:a@b.org  ", true, "a@b.org", ""},
        {"MAILTO:a@b.org?SUBJECT=Hi there", true, "a@b.org", "Hi there"},
        {"mailto:a@b.org?subject=x?subject=y", true, "a@b.org", "x?subject=y"},
        {"mailto:?subject=only", true, "", "only"},
        {"mailto:  a@b.org?subject= s", true, "  a@b.org", " s"},
        // Escapes stay as written, in the address and in the subject.
        {"mailto:a%40b.org?subject=%20", true, "a%40b.org", "%20"},
        {"mailto:a@b.org?subject=Hi%20there%2C%20%D0%9F", true, "a@b.org", "Hi%20there%2C%20%D0%9F"},
        {"mailto:a@b.org?subject=100%", true, "a@b.org", "100%"},
        {"mailto:a@b.org?cc=c@d.org&subject=s", true, "a@b.org?cc=c@d.org&subject=s", ""},
        {"a@b.org", true, "", ""},
        {"\"mailto:a@b.org?subject=q\"", true, "", "q\""},
    };
    for (const auto &c : cases) {
        const CommandLine l = EmailLogic::parseCommandLine(QString::fromUtf8(c.line));
        EXPECT_EQ(l.composer, c.composer) << c.line;
        EXPECT_EQ(l.address, QString::fromUtf8(c.address)) << c.line;
        EXPECT_EQ(l.subject, QString::fromUtf8(c.subject)) << c.line;
    }
}

TEST(EmailFilter, CountTextsPerMode)
{
    // The mode picks the filter name shown in brackets after the count. Mode 2 adds no brackets at
    // all, and a number without a name, such as 7, gives an empty string.
    EXPECT_EQ(EmailLogic::countText(12, 1), QStringLiteral("Всего сообщений: 12 (Неотсортированные)"));
    EXPECT_EQ(EmailLogic::countText(0, 0), QStringLiteral("Всего сообщений: 0 (Все сообщения)"));
    EXPECT_EQ(EmailLogic::countText(3, 2), QStringLiteral("Всего сообщений: 3"));
    EXPECT_EQ(EmailLogic::GetFiltrText(7), QString());
}

// Adds to the mail database fixture the recordset that readLetterRows walks, so the tests differ
// in the rows they insert and not in how they query them.
class EmailRows : public MailDb {
protected:
    // The query text comes from the program's own GetRecordSource, sorted by DateReceived, so rows
    // inserted with rising dates keep their insert order. The database has to stay open until the
    // recordset has been read.
    Dao::Recordset letters(Dao::Database &db, const QString &folder = QStringLiteral("Inbox"))
    {
        return db.OpenRecordset(p.GetRecordSource(folder, {}, Allmsg, QStringLiteral("DateReceived")),
                                Dao::dbOpenDynaset);
    }
};

TEST_F(EmailRows, LastRecordFirstWithFolderIconsNullsAndMarks)
{
    // The letters get the keys 1 to 3 in insert order, and N in Files and Msg_N in PackItems refer
    // to those keys. Letter 2 names just its folder and date, which leaves its subject, sender and
    // size to be shown from unset columns.
    exec({R"(INSERT INTO Letters (Subject, [From], MailFolder, DateReceived, [Size], [Read]) VALUES ("  first ", "a@x.org", "Inbox", #1/1/2020#, 1234567, True))",
          R"(INSERT INTO Letters (MailFolder, DateReceived) VALUES ("Inbox", #1/2/2020#))",
          R"(INSERT INTO Letters (Subject, MailFolder, DateReceived, [Read]) VALUES ("third", "Inbox", #1/3/2020#, False))",
          R"(INSERT INTO Files (N, filename, [Content-Disposition]) VALUES (1, "a.txt", "ATTACHMENT; filename=a.txt"))",
          R"(INSERT INTO Files (N, filename, [Content-Disposition]) VALUES (3, "p.png", "inline"))",
          R"(INSERT INTO Packs (N, Name) VALUES (5, "Счета"))",
          R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (5, 3))"});
    Dao::Database db = open();
    Dao::Recordset rs = letters(db);
    // The last argument asks for pack names; the second read below passes false and loses the name
    // but not the number.
    const EmailLogic::RowsResult r = EmailLogic::readLetterRows(p, rs, true);
    ASSERT_EQ(r.error, 0) << r.description.toStdString();
    ASSERT_EQ(r.rows.size(), 3);
    // The newest letter, key 3, is at index 0 and the oldest, key 1, at index 2.
    EXPECT_EQ(r.rows[0].subject, QStringLiteral("third"));
    EXPECT_EQ(r.rows[0].packN, 5);
    EXPECT_EQ(r.rows[0].packName, QStringLiteral("Счета"));
    EXPECT_FALSE(r.rows[0].attachment) << "an inline part is no attachment";
    EXPECT_TRUE(r.rows[0].unread);
    EXPECT_EQ(r.rows[1].subject, QString());
    // An unset size is shown as "0", whereas unset texts are shown empty.
    EXPECT_EQ(r.rows[1].size, QStringLiteral("0"));
    EXPECT_EQ(r.rows[1].from, QString());
    EXPECT_EQ(r.rows[2].subject, QStringLiteral("first"));
    EXPECT_TRUE(r.rows[2].attachment);
    EXPECT_FALSE(r.rows[2].unread);
    // The expected text is taken from sizeText, whose own format is fixed in EmailListSizes; the
    // next check makes sure grouping took place.
    EXPECT_EQ(r.rows[2].size, EmailLogic::sizeText(1234567));
    EXPECT_NE(r.rows[2].size, QStringLiteral("1234567")) << "digits grouped";
    EXPECT_FALSE(r.rows[2].received.isEmpty());
    EXPECT_TRUE(r.rows[2].wrote.isEmpty());

    // A fresh recordset keeps the second read independent of where the first one left its
    // position.
    Dao::Recordset again = letters(db);
    const EmailLogic::RowsResult hidden = EmailLogic::readLetterRows(p, again, false);
    EXPECT_EQ(hidden.rows[0].packN, 5) << "the pack number stays the row's tag";
    EXPECT_EQ(hidden.rows[0].packName, QString());
    db.Close();
}

TEST_F(EmailRows, RecycledLettersShowTheirFormerFolder)
{
    // The first letter remembers "Outbox" as its former folder and shows that icon. The second has
    // no former folder and falls back to "Inbox".
    exec({R"(INSERT INTO Letters (Subject, MailFolder, OldMailFolder, DateWrote) VALUES ("o", "Recycle", "Outbox", #1/1/2020#))",
          R"(INSERT INTO Letters (Subject, MailFolder, DateWrote) VALUES ("n", "Recycle", #1/2/2020#))"});
    Dao::Database db = open();
    Dao::Recordset rs = letters(db, QStringLiteral("Recycle"));
    const EmailLogic::RowsResult r = EmailLogic::readLetterRows(p, rs, false);
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0].icon, QStringLiteral("Inbox"));
    EXPECT_EQ(r.rows[1].icon, QStringLiteral("Outbox"));
    // A folder without letters gives an empty list.
    Dao::Recordset empty = letters(db, QStringLiteral("Sent"));
    EXPECT_TRUE(EmailLogic::readLetterRows(p, empty, false).rows.isEmpty());
    db.Close();
}

// Letters in runs of one sender, addressee and former folder, with texts of one length and
// Nulls between them: every row shows its own texts.
TEST_F(EmailRows, RunsOfRepeatedTextsShowEachRowsOwn)
{
    const struct {
        const char *from, *to, *oldFolder, *icon;
    } rows[] = {
        {"ivan@x.ru", "a@b.ru", "Outbox", "Outbox"}, {"ivan@x.ru", "a@b.ru", "Outbox", "Outbox"},
        {"petr@x.ru", nullptr, "Sent", "Sent"},      {nullptr, "a@b.ru", nullptr, "Inbox"},
        {"ivan@x.ru", nullptr, "Outbox", "Outbox"},  {"ivan@x.ru", "a@b.ru", nullptr, "Inbox"},
        {"Иван", "a@b.ru", "Sent", "Sent"},          {"Иван", "c@d.ru", "Sent", "Sent"},
    };
    // A null pointer becomes the bare word Null, anything else a quoted text. Quotes inside the
    // text are not escaped, so the table must not contain any.
    const auto literal = [](const char *t) {
        return t ? QStringLiteral("\"%1\"").arg(QString::fromUtf8(t)) : QStringLiteral("Null");
    };
    QStringList sql;
    // The received date is 43000 + i, so the sort by date keeps the table's order and row i can be
    // found again by its index.
    for (int i = 0; i < int(std::size(rows)); ++i)
        sql << QStringLiteral("INSERT INTO Letters (Subject, [From], [To], MailFolder, OldMailFolder, DateReceived) "
                              "VALUES (\"s%1\", %2, %3, \"Recycle\", %4, %5)")
                   .arg(i).arg(literal(rows[i].from), literal(rows[i].to), literal(rows[i].oldFolder)).arg(43000 + i);
    exec(sql);
    Dao::Database db = open();
    Dao::Recordset rs = letters(db, QStringLiteral("Recycle"));
    const EmailLogic::RowsResult r = EmailLogic::readLetterRows(p, rs, false);
    // The rows hold their own texts, so they can be compared after the database is closed.
    db.Close();
    ASSERT_EQ(r.error, 0) << r.description.toStdString();
    ASSERT_EQ(r.rows.size(), qsizetype(std::size(rows)));
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const EmailLogic::LetterRow &row = r.rows[r.rows.size() - 1 - i];  // last record first
        SCOPED_TRACE(i);
        EXPECT_EQ(row.subject, QStringLiteral("s%1").arg(i));
        // fromUtf8 of a null pointer gives a null string, which compares equal to an empty one, so
        // Null columns are expected to show as empty text.
        EXPECT_EQ(row.from, QString::fromUtf8(rows[i].from));
        EXPECT_EQ(row.to, QString::fromUtf8(rows[i].to));
        EXPECT_EQ(row.icon, QString::fromUtf8(rows[i].icon));
    }
}

// The dates of the list are the stored GMT moments in local time in the general date form,
// row after row over days, their midnights, the day of time-only values and the years' ends.
TEST_F(EmailRows, ListDatesAreLocalGeneralDates)
{
    // Values are day numbers with the time as the fraction: 0.25 is 6:00 on day 0, and
    // 43000.999988 is about one second before midnight. The received values must rise down the
    // table, because the list is sorted by them and the check below finds rows by position. As 0
    // stands for Null in the second column, day 0 at midnight cannot be tested there.
    const struct {
        double received;
        double wrote;  // 0: Null
    } rows[] = {
        {-1.5, 0},           {0.25, 0.75},       {1.25, 0.5},       {43000.0, 43000.0},
        {43000.5, 43000.5},  {43000.999988, 0},  {43001.0000001, 43000.99}, {43001.75, 43001.0},
        {45382.0 + 2.5 / 24, 45382.1}, {45382.125, 0}, {2958465.5, 2958465.999988},
    };
    QStringList sql;
    // Seventeen significant digits carry a double through the SQL text unchanged; fewer could move
    // a value such as 43001.0000001 across midnight.
    for (int i = 0; i < int(std::size(rows)); ++i)
        sql << QStringLiteral("INSERT INTO Letters (Subject, MailFolder, DateReceived, DateWrote) VALUES (\"s%1\", "
                              "\"Inbox\", %2, %3)")
                   .arg(i)
                   .arg(rows[i].received, 0, 'g', 17)
                   .arg(rows[i].wrote ? QString::number(rows[i].wrote, 'g', 17) : QStringLiteral("Null"));
    exec(sql);
    Dao::Database db = open();
    Dao::Recordset rs = letters(db);
    const EmailLogic::RowsResult r = EmailLogic::readLetterRows(p, rs, false);
    db.Close();
    ASSERT_EQ(r.error, 0) << r.description.toStdString();
    ASSERT_EQ(r.rows.size(), qsizetype(std::size(rows)));
    // The expectation uses the same conversion and format functions directly, so this test proves
    // that the list agrees with them for each stored value. The literal texts are pinned down in
    // DatesInTheSystemZone.
    const auto local = [](double stored) {
        return Vb::FormatDate(DateTime::GMTtoLocalTZ(Vb::FromVbDate(stored)), QStringLiteral("General Date"));
    };
    for (int i = 0; i < int(std::size(rows)); ++i) {
        const EmailLogic::LetterRow &row = r.rows[r.rows.size() - 1 - i];  // last record first
        SCOPED_TRACE(i);
        EXPECT_EQ(row.received, local(rows[i].received));
        EXPECT_EQ(row.wrote, rows[i].wrote ? local(rows[i].wrote) : QString());
    }
}

// A folder longer than one block of the attachment query: each letter is marked by its own
// parts, whichever block its key falls in; letters of one pack share its name.
TEST_F(EmailRows, AttachmentMarksAndPackNamesOverALongFolder)
{
    constexpr int kLetters = 1100;
    {
        Dao::Database db = open();
        sqlite3 *h = db.handle();
        // One transaction around the inserts spares SQLite a separate commit for each of the 1100
        // rows.
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 1; i <= kLetters; ++i) {
            const QByteArray sql = QStringLiteral("INSERT INTO Letters (Subject, MailFolder, DateReceived) "
                                                  "VALUES ('s%1', 'Inbox', %2)").arg(i).arg(43000 + i).toUtf8();
            sqlite3_exec(h, sql.constData(), nullptr, nullptr, nullptr);
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        db.Close();
    }
    // Parts sit on the neighbouring keys 500 and 501, 1000 and 1001, and on the last key, so a
    // mark lost or shifted between blocks shows up. The disposition is matched in any case and
    // with parameters after it. Letter 777 has an inline part and an attachment, and one
    // attachment is enough; letter 900 has just an inline part and stays unmarked.
    const struct {
        int key;
        const char *disposition;
    } parts[] = {{1, "attachment"}, {500, "Attachment; filename=a.pdf"}, {501, "ATTACHMENT"},
                 {777, "inline"},   {777, "attachment"},                 {900, "inline"},
                 {1000, "attachment"}, {1001, "attachment"},             {1100, "attachment"}};
    QStringList sql;
    for (const auto &part : parts)
        sql << QStringLiteral("INSERT INTO Files (N, filename, [Content-Disposition]) VALUES (%1, \"f\", \"%2\")")
                   .arg(part.key)
                   .arg(QLatin1String(part.disposition));
    // Letter 2 has a part with no disposition, which must not count as an attachment.
    sql << QStringLiteral("INSERT INTO Files (N, filename) VALUES (2, \"body.txt\")")
        << QStringLiteral("INSERT INTO Packs (N, Name) VALUES (7, \"Счета\")")
        << QStringLiteral("INSERT INTO Packs (N, Name) VALUES (8, \"Акты\")")
        << QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (7, 2)")
        << QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (8, 3)")
        << QStringLiteral("INSERT INTO PackItems (Pack_N, Msg_N) VALUES (7, 1099)");
    exec(sql);
    Dao::Database db = open();
    Dao::Recordset rs = letters(db);
    const EmailLogic::RowsResult r = EmailLogic::readLetterRows(p, rs, true);
    db.Close();
    ASSERT_EQ(r.error, 0) << r.description.toStdString();
    // The count also confirms that the bulk inserts above went in.
    ASSERT_EQ(r.rows.size(), kLetters);
    const QSet<int> attached = {1, 500, 501, 777, 1000, 1001, 1100};
    const QHash<int, QString> packs = {{2, QStringLiteral("Счета")}, {3, QStringLiteral("Акты")},
                                       {1099, QStringLiteral("Счета")}};
    for (const EmailLogic::LetterRow &row : r.rows) {
        EXPECT_EQ(row.attachment, attached.contains(row.key)) << row.key;
        // For a key outside the table, value() returns an empty string, so letters without a pack
        // are checked to show no name.
        EXPECT_EQ(row.packName, packs.value(row.key)) << row.key;
    }
}

// Parts the marks cannot be read from are reported with the rows read, not shown as letters
// without attachments.
TEST_F(EmailRows, UnreadableAttachmentMarksAreReported)
{
    exec({R"(INSERT INTO Letters (Subject, MailFolder, DateReceived) VALUES ("s", "Inbox", #1/1/2020#))"});
    {
        Dao::Database db = open();
        // The table is dropped after the letter is stored, so the letters can still be read while
        // the query for their parts fails. The result is asserted, since with the table still
        // there the test would prove nothing.
        ASSERT_EQ(sqlite3_exec(db.handle(), "DROP TABLE Files", nullptr, nullptr, nullptr), SQLITE_OK);
        db.Close();
    }
    Dao::Database db = open();
    Dao::Recordset rs = letters(db);
    const EmailLogic::RowsResult r = EmailLogic::readLetterRows(p, rs, false);
    db.Close();
    EXPECT_NE(r.error, 0);
    EXPECT_FALSE(r.description.isEmpty());
    ASSERT_EQ(r.rows.size(), 1) << "the rows read are kept";
    EXPECT_EQ(r.rows[0].subject, QStringLiteral("s"));
}

// The received date in the system's zone, summer and winter, as the list shows it.
TEST_F(EmailRows, DatesInTheSystemZone)
{
    // The stored time is GMT. Berlin in January is one hour ahead, so 23:30 on the 15th shows as
    // 0:30 on the 16th, with no leading zero in the hour. New York is five hours behind, so 3:00
    // on 1 March 2024 falls back to 29 February. For -1.25 the whole part counts back one day from
    // 30.12.1899 and the fraction still counts forward, giving 6:00.
    const struct {
        const char *zone;
        const char *stored;
        const char *shown;
    } cases[] = {
        {"UTC", "#7/1/2024 10:00:00#", "01.07.2024 10:00:00"},
        {"Europe/Berlin", "#7/1/2024 10:00:00#", "01.07.2024 12:00:00"},
        {"Europe/Berlin", "#1/15/2024 23:30:00#", "16.01.2024 0:30:00"},
        {"America/New_York", "#3/1/2024 3:00:00#", "29.02.2024 22:00:00"},
        // A GMT time at the hour the local clock skips that night.
        {"Europe/Berlin", "#3/31/2024 2:30:00#", "31.03.2024 4:30:00"},
        // Moscow's winter at +4 from 2011 to 2014 and at +3 after; a southern summer.
        {"Europe/Moscow", "#1/15/2012 20:30:00#", "16.01.2012 0:30:00"},
        {"Europe/Moscow", "#1/15/2015 20:30:00#", "15.01.2015 23:30:00"},
        {"Australia/Sydney", "#1/15/2024 13:30:00#", "16.01.2024 0:30:00"},
        {"America/New_York", "#1/1/1900 3:00:00#", "31.12.1899 22:00:00"},
        // Midnight shows the date alone, day 0 the time alone; a day before day 0 keeps its
        // positive time.
        {"UTC", "#7/1/2024#", "01.07.2024"},
        {"Europe/Berlin", "#6/30/2024 22:00:00#", "01.07.2024"},
        {"UTC", "0.5", "12:00:00"},
        {"UTC", "-1.25", "29.12.1899 6:00:00"},
    };
    const QByteArray old = qgetenv("TZ");
    for (const auto &c : cases) {
        // The zone has to be set before the read, as the rows come back with the local time
        // already written out as text.
        qputenv("TZ", c.zone);
        // Emptying the table first leaves one letter per round, so index 0 is the case under test.
        exec({QStringLiteral("DELETE FROM Letters"),
              QStringLiteral("INSERT INTO Letters (Subject, MailFolder, DateReceived) VALUES (\"d\", \"Inbox\", %1)")
                  .arg(QLatin1String(c.stored))});
        Dao::Database db = open();
        Dao::Recordset rs = letters(db);
        const EmailLogic::RowsResult r = EmailLogic::readLetterRows(p, rs, false);
        db.Close();
        ASSERT_EQ(r.rows.size(), 1) << c.zone;
        EXPECT_EQ(r.rows[0].received, QLatin1String(c.shown)) << c.zone << " " << c.stored;
    }
    // qgetenv gives an empty result for an unset variable, so an empty value is put back by
    // unsetting it.
    if (old.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", old);
}

TEST(EmailListSizes, DigitsInGroupsOfThree)
{
    // The sign is not counted as a digit of a group, so -1234 becomes "-1 234". The last two cases
    // are the ends of the 32-bit range; the lower one has no positive counterpart in 32 bits.
    const struct {
        qint64 size;
        const char *shown;
    } cases[] = {{0, "0"},          {7, "7"},           {999, "999"},
                 {1000, "1 000"},   {1234567, "1 234 567"}, {-1234, "-1 234"},
                 {2147483647, "2 147 483 647"}, {-2147483648LL, "-2 147 483 648"}};
    for (const auto &c : cases)
        EXPECT_EQ(EmailLogic::sizeText(c.size), QLatin1String(c.shown)) << c.size;
}

TEST_F(EmailRows, ReadMarkingWaitsThreeSecondsOnView)
{
    addLetters(2);
    exec({R"(UPDATE Letters SET [Read]=True WHERE key=2)"});
    // The moments are passed in, so the three seconds are tested without waiting for them.
    const QDateTime t0 = QDateTime(QDate(2024, 5, 1), QTime(10, 0), QTimeZone::utc());
    EmailLogic::ReadMarker m;
    // The arguments are the letter's key, whether it is already read, whether marking is allowed,
    // and the moment it came into view.
    m.shown(1, false, true, t0);
    EXPECT_TRUE(m.waiting());
    // At 2900 ms nothing is written. At exactly 3000 ms tick stores the mark in the database,
    // returns true and stops waiting.
    EXPECT_FALSE(m.tick(m_path, t0.addMSecs(2900)));
    EXPECT_EQ(rows("SELECT [Read] FROM Letters WHERE key=1", {"Read"}), QStringLiteral("F"));
    EXPECT_TRUE(m.tick(m_path, t0.addMSecs(3000)));
    EXPECT_FALSE(m.waiting());
    EXPECT_EQ(rows("SELECT [Read] FROM Letters WHERE key=1", {"Read"}), QStringLiteral("T"));

    m.shown(2, true, true, t0);
    EXPECT_FALSE(m.waiting()) << "a read letter stops the timer";
    m.shown(1, false, false, t0);
    EXPECT_FALSE(m.waiting()) << "marking suspended";

    // No letter has the key 99, so after ten seconds there is nothing to mark: tick returns false
    // and the marker goes on waiting.
    m.shown(99, false, true, t0);
    EXPECT_FALSE(m.tick(m_path, t0.addSecs(10)));
    EXPECT_TRUE(m.waiting()) << "a letter no longer stored keeps the timer running";
}

TEST_F(EmailRows, ProjectKeysBelowTheFolderAboveTheRoot)
{
    QString cur;
    // An empty path is an in-out argument: the call fills it with the projects root and returns
    // the root's key. Below the root, the root part is replaced by that key, so root\Дом\Крыша
    // becomes Проекты\Дом\Крыша; projectPathOfKey goes the other way.
    EXPECT_EQ(EmailLogic::CurrentProjectRelPath(cur), QStringLiteral("Проекты"));
    EXPECT_EQ(cur, cQuenta::instance().GetProjectsRoot());
    cur = cQuenta::instance().PathAndSlash(cur) + QStringLiteral("Дом\\Крыша");
    EXPECT_EQ(EmailLogic::CurrentProjectRelPath(cur), QStringLiteral("Проекты\\Дом\\Крыша"));
    EXPECT_EQ(EmailLogic::projectPathOfKey(QStringLiteral("Проекты\\Дом")),
              cQuenta::instance().PathAndSlash(cQuenta::instance().GetProjectsRoot()) + QStringLiteral("Дом"));
}

TEST_F(EmailRows, FindersNeedACurrentRecord)
{
    addLetters(3);
    Dao::Database db = open();
    // With three letters stored, no key exceeds 100. The recordset is empty and has no current
    // record, so the search must return false.
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Letters WHERE key > 100"), Dao::dbOpenDynaset);
    EXPECT_FALSE(EmailLogic::FindLetterInRecordset(1, rs));
    Dao::Recordset all = db.OpenRecordset(QStringLiteral("SELECT * FROM Letters"), Dao::dbOpenDynaset);
    // A successful search leaves the recordset standing on the letter found, which the next line
    // reads.
    EXPECT_TRUE(EmailLogic::FindLetterInRecordset(2, all));
    EXPECT_EQ(all.value(QStringLiteral("key")).toInt(), 2);
    EXPECT_FALSE(EmailLogic::FindLetterInRecordset(9, all));
    // The expected tail is 34 characters long, so the number in right() has to change along with
    // the text. A pack is stored as object type 1.
    EXPECT_EQ(EmailLogic::ProjectLinksQuery(p, 7, objPack).right(34), QStringLiteral(" Where [Obj ID]=7 and [ObjType]=1;"));
    db.Close();
}

TEST(EmailConnection, ButtonFollowsTheSystemState)
{
    cQuenta &q = cQuenta::instance();
    // The state lives in the shared cQuenta instance, so the test first puts it online. "Connect"
    // is the picture of the online state, and switchConnection takes the picture shown and returns
    // the one for the new state.
    ASSERT_TRUE(q.SetGlobalOnline());
    EXPECT_EQ(EmailLogic::connectionImage(), QStringLiteral("Connect"));
    EXPECT_EQ(EmailLogic::switchConnection(QStringLiteral("Connect")), QStringLiteral("Disconnect"));
    EXPECT_EQ(EmailLogic::connectionImage(), QStringLiteral("Disconnect"));
    EXPECT_EQ(EmailLogic::switchConnection(QStringLiteral("Disconnect")), QStringLiteral("Connect"));
    EXPECT_EQ(EmailLogic::switchConnection(QStringLiteral("other")), QStringLiteral("Connect"))
        << "any other picture asks to go online";
    // The test ends with the shared state online, as it began.
    EXPECT_EQ(EmailLogic::connectionImage(), QStringLiteral("Connect"));
}
