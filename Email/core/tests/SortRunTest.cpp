// The sort run over a real Email.mdb: which rule marks which letter, the report it writes, and
// the links made when the run is accepted.

#include "Email/core/SortRun.h"
#include "Perivo/tests/MailDbFixture.h"
#include "Perivo/formats/MailCodePage.h"

#include "Platform/Core/Boxes.h"
#include "tests/support/SmallDisk.h"

#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace {

// Runs SortRun over six letters and seven rules, each made to pass or fail for one reason. SetUp
// stores them, this query and GetRulesQuery open them, and listOf builds the list that
// SortMessages reads and marks. SortMessages returns the marks and writes the report, while
// AcceptMarks turns the marks into Projects and PackItems rows. The left joins keep letters that
// have no project or pack, and ObjType=0 stands in the join condition because in a WHERE it would
// drop them. The other two tests check that an earlier report survives a run without matches and a
// failed write.
const QString kLetters = QStringLiteral(
    "SELECT Letters.key, Letters.Subject, Letters.[From], Letters.[To], Letters.MailFolder, Letters.DateWrote, "
    "Projects.Project, PackItems.Pack_N FROM (Letters LEFT JOIN Projects ON (Letters.key = Projects.[Obj ID] "
    "and Projects.ObjType=0)) LEFT JOIN PackItems ON Letters.key = PackItems.Msg_N ORDER BY Letters.key");

}  // namespace

class SortRun_ : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        // The letters get their keys from the order of insertion, and the Projects and PackItems
        // rows name key 4, so a letter added in between would shift what the tests expect. Rule 3
        // holds a subject that letter 3 has, but with Flags 0 the subject is not compared. Rule 7
        // is tried first and marks nothing, although "org" is in every address: Org1 is not looked
        // for there.
        exec({R"(INSERT INTO Packs (N, Name) VALUES (1, "‹Срочно>"))",
              R"(INSERT INTO Packs (N, Name, Deleted) VALUES (2, "Старая", True))",
              // letters 1..6
              R"(INSERT INTO Letters (Subject, [From], [To], MailFolder, DateWrote) VALUES ("AB", "x@x.org", "me@h.org", "Inbox", #1/10/2026#))",
              R"(INSERT INTO Letters (Subject, [From], [To], MailFolder, DateWrote) VALUES ("Cabin <draft>", "Boss <boss@x.org>", "me@h.org", "Inbox", #1/10/2026#))",
              R"(INSERT INTO Letters (Subject, [From], [To], MailFolder, DateWrote) VALUES ("zzz", "y@x.org", "me@h.org", "Inbox", #1/10/2026#))",
              R"(INSERT INTO Letters (Subject, [From], [To], MailFolder, DateWrote) VALUES ("ab both", "y@x.org", "me@h.org", "Inbox", #1/10/2026#))",
              R"(INSERT INTO Letters (Subject, [From], [To], MailFolder, DateWrote) VALUES ("dated", "y@x.org", "me@h.org", "Sent", #1/1/2026#))",
              R"(INSERT INTO Letters (Subject, [From], [To], MailFolder, DateWrote) VALUES ("dated", "y@x.org", "me@h.org", "Inbox", #1/1/2026#))",
              R"(INSERT INTO Projects ([Obj ID], ObjType, Project) VALUES (4, 0, "Проекты\B"))",
              R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 4))",
              // rules, tried from the highest N down
              R"(INSERT INTO Rules (N, Subject, Flags, Action, Folder) VALUES (1, "ab", 2, 2, "Проекты\Alpha"))",
              R"(INSERT INTO Rules (N, Sender2, Flags, Action, Pack_N) VALUES (2, "boss@x.org", 8, 1, 1))",
              R"(INSERT INTO Rules (N, Subject, Flags, Action, Folder) VALUES (3, "zzz", 0, 2, "Проекты\Zero"))",
              R"(INSERT INTO Rules (N, Subject, Flags, Action, Folder, Enable) VALUES (4, "zzz", 2, 2, "Проекты\Off", False))",
              R"(INSERT INTO Rules (N, Subject, Flags, Action, Pack_N) VALUES (5, "zzz", 2, 1, 2))",
              R"(INSERT INTO Rules (N, DateFrom1, Flags, Action, Folder) VALUES (6, #1/1/2026#, 256, 2, "Проекты\Sent"))",
              R"(INSERT INTO Rules (N, Org1, Flags, Action, Folder) VALUES (7, "Org", 32, 2, "Проекты\Org"))"});
    }

    // The letter list: newest record first, as the list window fills it.
    QList<SortListItem> listOf(Dao::Recordset &letters)
    {
        // Walking backwards over a query sorted by key puts the highest key first, so with six
        // letters list[i] is the letter with key 6 - i. MoveLast needs at least one record.
        QList<SortListItem> list;
        letters.MoveLast();
        while (!letters.bof()) {
            SortListItem item;
            item.text = p.NullConvStr(letters.value("Subject"));
            item.sub[2] = p.NullConvStr(letters.value("From"));
            item.sub[6] = p.NullConvStr(letters.value("To"));
            item.sub[5] = QStringLiteral("1 024");
            list << item;
            letters.MovePrevious();
        }
        // The walk ends before the first record, so the cursor is put back on a record for
        // SortMessages.
        letters.MoveFirst();
        return list;
    }
};

TEST_F(SortRun_, LastMatchingRuleMarksEachLetterOnceAndAcceptanceLinksThem)
{
    Dao::Database db = open();
    Dao::Recordset letters = db.OpenRecordset(kLetters, Dao::dbOpenDynaset);
    Dao::Recordset rules = db.OpenRecordset(SortRun::GetRulesQuery(), Dao::dbOpenDynaset);
    QList<SortListItem> list = listOf(letters);
    ASSERT_EQ(list.size(), 6);

    SortRun run(p);
    // The marks come in list order, newest letter first, hence 5, 2, 1 below.
    const QList<SortMark> marks = run.SortMessages(letters, rules, list);
    QStringList got;
    for (const SortMark &m : marks)
        got << QStringLiteral("%1:%2:%3").arg(m.letterKey).arg(m.ruleN).arg(m.action);
    // Letter 6 is in Inbox (DateFrom1 not for it), 5 is written on rule 6's bound, 4 has a
    // project and a pack, 3 only meets a rule without criteria, a disabled one and one of a
    // deleted pack, 2 meets rules 1 and 2 (2 decides), 1 meets rule 1 ("ab" in "AB").
    EXPECT_EQ(got, (QStringList{"5:6:2", "2:2:1", "1:1:2"}));
    // list[1] is letter 5. Action 2 fills the project column, sub[1].
    EXPECT_EQ(list[1].sub[1], QStringLiteral("Проекты\\Sent"));
    EXPECT_TRUE(list[1].bold);
    // list[4] is letter 2. Its rule has action 1, so the pack's name goes to sub[8] and the
    // project column stays empty.
    EXPECT_EQ(list[4].sub[8], QStringLiteral("‹Срочно>"));
    EXPECT_EQ(list[4].sub[1], QString());
    EXPECT_EQ(list[4].tag, 2);
    // Letter 4, which no rule may mark since it is already linked.
    EXPECT_FALSE(list[2].bold);

    const QByteArray report = TestEnv::readFile(WinPath::toNative(SortRun::ReportPath()));
    // Splitting at LF leaves the CR at the end of each line, which is why the expected lines below
    // end in \r.
    const QList<QByteArray> lines = report.split('\n');
    ASSERT_EQ(lines.size(), 6);  // head, three rows, closing line, nothing after the last CR LF
    EXPECT_TRUE(lines[0].contains("charset=windows-1251"));
    // The title's time as the system writes its long time, with no zone name after it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Результаты сортировки от \\d\\d\\.\\d\\d\\.\\d{4} \\d{1,2}:\\d\\d:\\d\\d ("
                                                  "GMT [+-][0-9:]+)?</FONT>"))
                    .match(MailCodePage::fromAnsi(lines[0]))
                    .hasMatch())
        << MailCodePage::fromAnsi(lines[0]).toStdString();
    EXPECT_EQ(MailCodePage::fromAnsi(lines[2]),
              QStringLiteral("<tr><td>2</td><TD>Cabin &#60;draft&#62;</TD><TD></TD><TD>‹Срочно&#62;</TD>"
                             "<TD>Boss &#60;boss@x.org&#62;</TD><TD>me@h.org</TD><TD></TD><TD>1 024</TD></TR>\r"));
    EXPECT_EQ(lines[4], "</table></body></html>\r");

    run.AcceptMarks(db, marks);
    db.Close();
    // Letters 1 and 5 gain a project, and letter 4 keeps its old one without a second row.
    EXPECT_EQ(rows("SELECT [Obj ID], Project FROM Projects WHERE ObjType=0 ORDER BY [Obj ID]", {"Obj ID", "Project"}),
              QStringLiteral("1|Проекты\\Alpha;4|Проекты\\B;5|Проекты\\Sent"));
    EXPECT_EQ(rows("SELECT Msg_N, Pack_N FROM PackItems ORDER BY Msg_N", {"Msg_N", "Pack_N"}),
              QStringLiteral("2|1;4|1"));
    // A rule's Folder becomes a project link; the letter stays in its mail folder.
    EXPECT_EQ(rows("SELECT MailFolder FROM Letters ORDER BY key", {"MailFolder"}),
              QStringLiteral("Inbox;Inbox;Inbox;Inbox;Sent;Inbox"));
}

TEST_F(SortRun_, RunMatchingNothingLeavesTheEarlierReport)
{
    TestEnv::writeFile(WinPath::toNative(SortRun::ReportPath()), "earlier");
    // Only rule 3 is left, the one with Flags 0, so no letter can be marked.
    exec({"DELETE FROM Rules WHERE N <> 3"});
    Dao::Database db = open();
    Dao::Recordset letters = db.OpenRecordset(kLetters, Dao::dbOpenDynaset);
    Dao::Recordset rules = db.OpenRecordset(SortRun::GetRulesQuery(), Dao::dbOpenDynaset);
    QList<SortListItem> list = listOf(letters);
    EXPECT_TRUE(SortRun(p).SortMessages(letters, rules, list).isEmpty());
    // The file must not be opened for writing before there is a mark to report.
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(SortRun::ReportPath())), "earlier");
}

// A report that cannot be written (a full disk): the user is told, and the earlier report stays.
TEST_F(SortRun_, AReportThatCannotBeWrittenIsTold)
{
    const QString report = WinPath::toNative(SortRun::ReportPath());
    const QString folder = QFileInfo(report).absolutePath();
    TestEnv::writeFile(QDir(TestEnv::home()).relativeFilePath(report), "earlier");
    // The settings folder's files, put on the small disk mounted over it.
    QMap<QString, QByteArray> kept;
    // Read before the mount, which hides the folder's own files. Hidden has to be asked for, as
    // QDir leaves such files out by default.
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
        kept.insert(f.fileName(), TestEnv::readFile(f.filePath()));
    SmallDisk disk(folder, 256);
    if (!disk.available())
        GTEST_SKIP() << "no tmpfs";
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        // f closes at the end of each turn, so its buffered bytes are on the disk before the room
        // is taken away.
        QFile f(folder + u'/' + it.key());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(it.value());
    }
    // Comes after the copying, which needs the room itself.
    ASSERT_TRUE(disk.leaveRoom(0));
    Dao::Database db = open();
    Dao::Recordset letters = db.OpenRecordset(kLetters, Dao::dbOpenDynaset);
    Dao::Recordset rules = db.OpenRecordset(SortRun::GetRulesQuery(), Dao::dbOpenDynaset);
    QList<SortListItem> list = listOf(letters);
    // Queued before the run, because the box comes up inside SortMessages.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Не удалось записать отчёт"));
    // With the full set of rules three letters are marked, so a report is due and its writing
    // fails.
    SortRun(p).SortMessages(letters, rules, list);
    db.Close();
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
    // The old text can only survive if the failed write did not empty the report first.
    EXPECT_EQ(TestEnv::readFile(report), "earlier");
}
