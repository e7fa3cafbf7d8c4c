// Record sources of packs, pack letters and letter lists on a small mailbox, the link-row
// texts, and the field converters.

#include "MailDbFixture.h"

#include "Platform/Jet/DataControl.h"

namespace {

// Runs the SELECT texts that the library builds for packs, letters, links and rules against a
// small mailbox, and compares the rows they return with hand-worked keys. Most tests share one set
// of rows whose paths differ in letter case, share a prefix or hold a quote, so a careless
// comparison brings in a wrong row. A few tests compare the SQL text itself, where its exact form
// is what counts. The converter tests at the end of the chain need no database and work on a bare
// Perivo object and the queued answers of the test boxes.
const QString kFix = QStringLiteral("fixture");

} // namespace

class RecordSourceTest : public MailDb {
protected:
    void SetUp() override
    {
        MailDb::SetUp();
        // Expected results name rows by their automatic numbers, so a new letter or pack belongs
        // after the existing ones or every number behind it shifts. Letter 3 is the one in the bin
        // and letter 5 the one with no holder. "проекты\a\b" is in lower case to test the
        // comparison of paths, and A\BC is there because it begins like A\B without lying under
        // it.
        exec({
            // Letters 1..6.
            R"(INSERT INTO Letters (Subject, MailFolder, DateWrote, DateReceived) VALUES ("l1", "Inbox", #3/1/2020#, Null))",
            R"(INSERT INTO Letters (Subject, MailFolder, DateWrote, DateReceived) VALUES ("l2", "Inbox", Null, #2/1/2020#))",
            R"(INSERT INTO Letters (Subject, MailFolder) VALUES ("l3", "Recycle"))",
            R"(INSERT INTO Letters (Subject, MailFolder, DateReceived) VALUES ("l4", "Outbox", #1/5/2020#))",
            R"(INSERT INTO Letters (Subject, MailFolder, DateReceived) VALUES ("l5", "Ящик ""А""", #1/6/2020#))",
            R"(INSERT INTO Letters (Subject, MailFolder, DateReceived) VALUES ("l6", "Inbox", #1/7/2020#))",
            // Packs 1..4: 1 in A, 2 in A\B and A\BC, 3 in no project, 4 deleted and in A.
            R"(INSERT INTO Packs (Name, Deleted) VALUES ("p1", False))",
            R"(INSERT INTO Packs (Name, Deleted) VALUES ("p2", False))",
            R"(INSERT INTO Packs (Name, Deleted) VALUES ("p3", False))",
            R"(INSERT INTO Packs (Name, Deleted) VALUES ("p4", True))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 1, "Проекты\A", False))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (2, 1, "проекты\a\b", False))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (2, 1, "Проекты\A\BC", False))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (4, 1, "Проекты\A", False))",
            // Pack 1 holds letters 1, 2, 3; pack 2 holds letter 4.
            R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 1))",
            R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 2))",
            R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (1, 3))",
            R"(INSERT INTO PackItems (Pack_N, Msg_N) VALUES (2, 4))",
            // Letter 1 directly in A\B; letter 6 in A (archive); letter 2 in project "A""q".
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (1, 0, "Проекты\A\B", False))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (6, 0, "Архив\A", True))",
            R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (2, 0, "Проекты\A""q", False))",
        });
    }
};

TEST_F(RecordSourceTest, PackLists)
{
    const QString A = prj(QStringLiteral("A"));
    // A pack comes once for each matching project row, so pack 2 is listed twice from the top of
    // A. From A\B it is listed once: A\BC begins with the same letters but is another folder.
    // NoPrj pays no heed to the project passed and finds pack 3, and the archive flag empties the
    // list for A because the pack links there have InsArcPrj False.
    const struct {
        const char *name;
        QString project;
        int flags;
        bool deleted;
        bool arcFlag;
        const char *expected;
    } cases[] = {
        {"CurPrj", A, CurPrj, false, false, "1|Проекты\\A"},
        {"CurPrj with HidePackItems", A, CurPrj + HidePackItems, false, false, "1|Проекты\\A"},
        {"CurPrj with deleted", A, CurPrj, true, false, "4|Проекты\\A;1|Проекты\\A"},
        {"CurPrj other tree", A, CurPrj, false, true, ""},
        {"InsCurPrj on whole components", prj(QStringLiteral("A\\B")), InsCurPrj, false, false, "2|проекты\\a\\b"},
        {"InsCurPrj from the top", A, InsCurPrj, false, false, "2|Проекты\\A\\BC;2|проекты\\a\\b;1|Проекты\\A"},
        {"NoPrj", A, NoPrj, false, false, "3|~"},
        {"Allmsg", {}, Allmsg, false, false, "3|~;2|Проекты\\A\\BC;2|проекты\\a\\b;1|Проекты\\A"},
        {"Allmsg with deleted", {}, Allmsg, true, false, "1|Проекты\\A;2|проекты\\a\\b;2|Проекты\\A\\BC;4|Проекты\\A;3|~"},
        {"quote in the project", QStringLiteral("Проекты\\A\"q"), CurPrj, false, false, ""},
    };
    for (const auto &c : cases) {
        const QString sql = p.GetPacksRecordSource(c.project, c.flags, c.deleted, c.arcFlag);
        // Rows of one pack number come in no set order: compare as sets.
        QStringList got = rows(sql, {"N", "Project"}).split(u';'), want = QString::fromUtf8(c.expected).split(u';');
        // An empty result splits into a single empty string on both sides, so cases that expect no
        // rows still compare equal.
        got.sort();
        want.sort();
        EXPECT_EQ(got, want) << c.name;
    }
    // Newest pack first.
    EXPECT_EQ(rows(p.GetPacksRecordSource(A, CurPrj, true), {"N"}), QStringLiteral("4;1"));
    // Two modes at once give an empty text and not a query, which a caller can test for.
    EXPECT_TRUE(p.GetPacksRecordSource(A, NoPrj + CurPrj).isEmpty());
    EXPECT_EQ(rows(p.GetPacksRecordSource(A, CurPrj), {"InsArcPrj", "Deleted", "Name"}), QStringLiteral("F|F|p1"));
}

// The columns a packs source writes as constants for a pack of no project read as the fields
// they stand for: ObjType a Long, InsArcPrj a Boolean, Project and Obj ID Null.
TEST_F(RecordSourceTest, ConstantColumnsOfPackListsHaveTheFieldTypes)
{
    // These are the two modes that list a pack without a project; both are run with and without
    // deleted packs.
    for (const int mode : {int(NoPrj), int(Allmsg)}) {
        for (const bool deleted : {false, true}) {
            Dao::Database db = open();
            Dao::Recordset rs = db.OpenRecordset(p.GetPacksRecordSource({}, mode, deleted), Dao::dbOpenDynaset);
            // Pack 3 has no Projects row, so its link columns can come from nothing but the
            // constants in the query.
            rs.FindFirst(QStringLiteral("N = 3"));
            ASSERT_FALSE(rs.NoMatch()) << mode;
            const QVariant arc = rs.field(QStringLiteral("InsArcPrj")).Value();
            EXPECT_EQ(rs.field(QStringLiteral("InsArcPrj")).Type(), Dao::dbBoolean) << mode;
            // The type of the value matters beside the type of the field: rows() writes T or F for
            // a Bool variant, and a numeric constant would come out as a digit.
            EXPECT_EQ(arc.typeId(), int(QMetaType::Bool)) << mode;
            EXPECT_FALSE(arc.toBool()) << mode;
            EXPECT_TRUE(rs.field(QStringLiteral("Project")).isNull()) << mode;
            if (mode == Allmsg) {
                EXPECT_EQ(rs.field(QStringLiteral("ObjType")).Type(), Dao::dbLong);
                EXPECT_EQ(rs.field(QStringLiteral("ObjType")).Value(), QVariant(1));
                EXPECT_TRUE(rs.field(QStringLiteral("Obj ID")).isNull());
            }
            rs.Close();
            db.Close();
        }
    }
}

TEST_F(RecordSourceTest, LettersOfAPack)
{
    // Pack 1 holds letters 1, 2 and 3, and letter 3 lies in Recycle. ShowAll lists all three, the
    // default drops letter 3, and the source asked for deleted letters gives letter 3 alone.
    EXPECT_EQ(rows(p.GetPackMsgRecordSource(1, ShowAll), {"key", "Msg_N"}), QStringLiteral("3|3;2|2;1|1"));
    EXPECT_EQ(rows(p.GetPackMsgRecordSource(1), {"key"}), QStringLiteral("2;1"));
    EXPECT_EQ(rows(p.GetPacksItemRecordSource(1, true), {"key"}), QStringLiteral("3"));
    EXPECT_EQ(p.DeletedMsgCount(1), 1);
    EXPECT_EQ(p.DeletedMsgCount(2), 0);
    // A pack that does not exist counts as zero and raises no error.
    EXPECT_EQ(p.DeletedMsgCount(99), 0);
    // The query is not run here, so pack 7 need not exist; what is checked is the text of the
    // condition.
    EXPECT_TRUE(p.GetPackMsgRecordSource(7, ShowAll).contains(QStringLiteral("Where (((PackItems.[Pack_N]) = 7) and")));
}

TEST_F(RecordSourceTest, LetterLists)
{
    const QString A = prj(QStringLiteral("A"));
    const QString AB = prj(QStringLiteral("A\\B"));
    // Hiding pack letters leaves 6 of the Inbox letters 1, 2 and 6, since pack 1 holds the first
    // two. Outbox is exempt from hiding, but by exact spelling: "outbox" loses letter 4. With
    // AllmFolders the folder name is not used, hence the "x". CurPrj on A reaches letters 1 and 2
    // through pack 1, whereas InsCurPrj goes by the letters' own links and finds letter 1 in A\B
    // but none of the packs' letters. An empty project with CurPrj does not filter by project.
    const struct {
        const char *name;
        QString folder;
        QString project;
        int flags;
        bool arc;
        const char *expected;
    } cases[] = {
        {"Allmsg of Inbox", "Inbox", {}, Allmsg, false, "1;2;6"},
        {"Allmsg hiding pack letters", "Inbox", {}, Allmsg + HidePackItems, false, "6"},
        {"Outbox keeps pack letters", "Outbox", {}, Allmsg + HidePackItems, false, "4"},
        {"outbox in other case does not", "outbox", {}, Allmsg + HidePackItems, false, ""},
        {"every folder but the bin", "x", {}, Allmsg + AllmFolders + NotDeleted, false, "1;2;4;5;6"},
        {"NoPrj", "Inbox", {}, NoPrj, false, ""},
        {"NoPrj in every folder", "x", {}, NoPrj + AllmFolders, false, "5"},
        {"CurPrj through a pack and directly", "Inbox", A, CurPrj, false, "1;2"},
        {"CurPrj directly", "Inbox", AB, CurPrj + HidePackItems, false, "1"},
        {"CurPrj in the archive", "Inbox", arc(QStringLiteral("A")), CurPrj, true, "6"},
        {"CurPrj with an empty project", "x", {}, CurPrj + AllmFolders, false, "1;2;3;4;5;6"},
        {"InsCurPrj on whole components", "x", A, InsCurPrj + AllmFolders, false, "1"},
        {"InsCurPrj not a sibling", "x", prj(QStringLiteral("A\\BC")), InsCurPrj + AllmFolders, false, ""},
        {"quoted folder name", "Ящик \"А\"", {}, Allmsg, false, "5"},
        {"quoted project name", "Inbox", QStringLiteral("Проекты\\A\"q"), CurPrj, false, "2"},
    };
    // The query sorts by key itself, so the order is compared too, unlike in the pack lists.
    for (const auto &c : cases) {
        const QString sql = p.GetRecordSource(c.folder, c.project, c.flags, QStringLiteral("key"), c.arc);
        EXPECT_EQ(rows(sql, {"key"}), QString::fromUtf8(c.expected)) << c.name << "\n" << sql.toStdString();
    }
    // A letter without a project row reads False, not Null.
    EXPECT_EQ(rows(p.GetRecordSource(QStringLiteral("x"), {}, NoPrj + AllmFolders), {"key", "InsArcPrj"}),
              QStringLiteral("5|F"));  // False, not Null
    // The sort column is a name: text that is not one fails and changes nothing.
    EXPECT_THROW(rows(p.GetRecordSource(QStringLiteral("Inbox"), {}, Allmsg, QStringLiteral("key; DELETE FROM Letters")),
                      {"key"}),
                 Vb::VbError);
    // The count shows that the text after the semicolon was not carried out: all six letters are
    // still there.
    EXPECT_EQ(count(QStringLiteral("SELECT * FROM Letters")), 6);
    // A flags value of 3 gives an empty text here, just as an unusable mode does for the pack
    // lists.
    EXPECT_TRUE(p.GetRecordSource(QStringLiteral("Inbox"), {}, 3).isEmpty());
    // A pack's project row whose number equals an unsorted letter's key holds no letter.
    exec({R"(INSERT INTO Projects ([Obj ID], ObjType, Project, InsArcPrj) VALUES (5, 1, "Проекты\X", False))"});
    EXPECT_EQ(rows(p.GetRecordSource(QStringLiteral("x"), {}, NoPrj + AllmFolders), {"key"}), QStringLiteral("5"));
}

TEST_F(RecordSourceTest, LinkRowTexts)
{
    // The text is compared to the letter, with its double spaces and closing semicolon, so a
    // change of layout in the builder fails here even if the rows stay the same.
    EXPECT_EQ(p.GetDataPrjRS(12, objPack),
              QStringLiteral("Select [Projects].[Obj ID], [Projects].[ObjType], [Projects].[Project], [Projects].[InsArcPrj]  "
                             "From Projects  Where [Obj ID]=12 and ObjType=1;"));
    EXPECT_EQ(p.EnumRecordsetFields(QStringLiteral("MailFolders")),
              QStringLiteral("SELECT [MailFolders].[MailFolder] from MailFolders "));
    // The expected tail is 24 characters long; a key of two digits would need right(25).
    EXPECT_EQ(p.GetAttachRecordSource(5).right(24), QStringLiteral("WHERE (((Files.[N])=5));"));
    EXPECT_EQ(rows(p.GetPackItemsRSbyLetter(1), {"Pack_N"}), QStringLiteral("1"));
    // The path covers the whole tree below it in any letter case: packs 1, 2, 2 and 4, then letter
    // 1 in A\B. The row of A"q is no part of that tree, and the archive row of letter 6 is kept
    // out by the flag.
    EXPECT_EQ(rows(p.GetProjectsRSbyProject(prj(QStringLiteral("a")), false), {"Obj ID"}), QStringLiteral("1;2;2;4;1"));
    Dao::Database db = open();
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Projects"), Dao::dbOpenDynaset);
    // The search works on a recordset that the caller has opened. Letter case is ignored, but the
    // archive flag must agree with the row, and a blank path finds nothing.
    EXPECT_TRUE(p.FindProjectRow(2, objPack, QStringLiteral("ПРОЕКТЫ\\A\\B"), false, rs));
    EXPECT_FALSE(p.FindProjectRow(2, objPack, QStringLiteral("  "), false, rs));
    EXPECT_FALSE(p.FindProjectRow(2, objPack, prj(QStringLiteral("A\\B")), true, rs));
    Dao::Recordset pi = db.OpenRecordset(QStringLiteral("PackItems"), Dao::dbOpenDynaset);
    // The letter comes first and the pack second, the reverse of the column order in the INSERTs
    // above: letter 4 is in pack 2.
    EXPECT_TRUE(p.FindPackItemRow(4, 2, pi));
    EXPECT_FALSE(p.FindPackItemRow(4, 0, pi));
}

TEST(PerivoConverters, NullAndEmptyConversions)
{
    // The converters need no open database, so these tests use a plain Perivo without the fixture.
    Perivo p;
    EXPECT_EQ(p.NullConvStr(QVariant()), QString());
    EXPECT_EQ(p.NullConvStr(12), QStringLiteral("12"));
    EXPECT_EQ(p.NullConvStr(QString()), QString());
    EXPECT_EQ(p.NullConvLng(QVariant()), 0);
    EXPECT_EQ(p.NullConvLng(QStringLiteral("12")), 12);
    // Null reads as 0, but text that is not a number raises an error and does not turn into 0.
    EXPECT_THROW(p.NullConvLng(QStringLiteral("x")), Vb::VbError);
    EXPECT_FALSE(p.NullConvBool(QVariant()));
    EXPECT_TRUE(p.NullConvBool(5));
    // This is the way back to a field: an empty string, Null and Empty all become Null, so an
    // empty text and a missing one cannot be told apart once stored.
    EXPECT_FALSE(p.strConvNull(QString()).isValid());
    EXPECT_FALSE(p.strConvNull(QVariant()).isValid());
    EXPECT_FALSE(p.strConvNull(Perivo::Empty()).isValid());
    EXPECT_EQ(p.strConvNull(QStringLiteral("a")).toString(), QStringLiteral("a"));
    // Zero becomes Null as well; NullConvLng turns it into 0 again on reading.
    EXPECT_FALSE(p.lngConvNull(0).isValid());
    EXPECT_FALSE(p.lngConvNull(QVariant()).isValid());
    EXPECT_EQ(p.lngConvNull(7).toInt(), 7);
    // The flag has three outcomes: -1 is True as in Basic, 0 is False, and 1 gives an empty text
    // and not True.
    EXPECT_EQ(p.strBoolean(-1), QStringLiteral("True"));
    EXPECT_EQ(p.strBoolean(0), QStringLiteral("False"));
    EXPECT_EQ(p.strBoolean(1), QString());
}

TEST(PerivoConverters, ErrorBoxText)
{
    Perivo p;
    // The OK is queued first because msgError shows its box during the call.
    TestEnv::boxes().answerMsg(Boxes::vbOK);
    EXPECT_TRUE(Perivo::isEmpty(p.msgError(Vb::VbError(3021, QStringLiteral("Нет записи")), QString())));
    // An ASSERT, since the lines below index the first box and must not run on an empty list.
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].prompt, Boxes::msgErrorText(3021, QString(), QStringLiteral("Нет записи")));
    EXPECT_TRUE(TestEnv::boxes().shown()[0].prompt.startsWith(QStringLiteral("Ошибка № 3021 в пп ")));
    EXPECT_TRUE(TestEnv::boxes().shown()[0].style & Boxes::vbCritical);
}

TEST(PerivoConverters, LongTextWindowHandsBackAnEditOnlyWhenAsked)
{
    Perivo p;
    QString msg = QStringLiteral("old");
    // The queued answer plays the user's part: OK pressed and the text changed to "new". The
    // argument is both input and output, so the edit comes back in msg.
    TestEnv::boxes().answerDialog(QStringLiteral("frmMsg"), {{QStringLiteral("OK"), true}, {QStringLiteral("Msg"), QStringLiteral("new")}});
    p.msgbox1(msg, true);
    EXPECT_EQ(msg, QStringLiteral("new"));
    // No title was passed, so the window falls back to "Msgbox".
    EXPECT_EQ(TestEnv::boxes().shown()[0].arguments.value(QStringLiteral("Title")).toString(), QStringLiteral("Msgbox"));
    // Without OK the text "x" typed in the window is dropped and msg keeps "new" from the first
    // call.
    TestEnv::boxes().answerDialog(QStringLiteral("frmMsg"), {{QStringLiteral("OK"), false}, {QStringLiteral("Msg"), QStringLiteral("x")}});
    p.msgbox1(msg, true, QStringLiteral("T"));
    EXPECT_EQ(msg, QStringLiteral("new"));
}

TEST_F(RecordSourceTest, RulesOfAFolderTreeAndOfOneFolder)
{
    // The folders are chosen to be near misses of Проекты\Alfa: a subfolder in other letter case,
    // a longer name with the same start, and the same path in the archive. The rule "pack" has
    // that folder too, but its Action is 1, so it must stay out of the folder lists.
    exec({
        R"(INSERT INTO Rules (RuleName, Action, Folder, InsArcPrj) VALUES ("alfa", 2, "Проекты\Alfa", False))",
        R"(INSERT INTO Rules (RuleName, Action, Folder, InsArcPrj) VALUES ("beta", 2, "Проекты\ALFA\Beta", False))",
        R"(INSERT INTO Rules (RuleName, Action, Folder, InsArcPrj) VALUES ("alfabet", 2, "Проекты\Alfabet", False))",
        R"(INSERT INTO Rules (RuleName, Action, Folder, InsArcPrj) VALUES ("archive", 2, "Проекты\Alfa", True))",
        R"(INSERT INTO Rules (RuleName, Action, Folder, InsArcPrj) VALUES ("quoted", 2, "Проекты\A""q", False))",
        R"(INSERT INTO Rules (RuleName, Action, Pack_N, Folder) VALUES ("pack", 1, 1, "Проекты\Alfa"))",
    });
    const QString alfa = QStringLiteral("Проекты\\Alfa");
    // The meaning of param depends on the action: a folder path for InsCurPrj1 and intoFolder, a
    // pack number written as text for intoPack.
    struct Case {
        int action;
        QString param;
        bool arc;
        const char *names;
    } cases[] = {
        {InsCurPrj1, alfa, false, "alfa;beta"},
        {InsCurPrj1, alfa, true, "archive"},
        {intoFolder, alfa, false, "alfa"},
        {intoFolder, QStringLiteral("Проекты\\A\"q"), false, "quoted"},
        {InsCurPrj1, QStringLiteral("Проекты\\A\"q"), false, "quoted"},
        {intoPack, QStringLiteral("1"), false, "pack"},
    };
    // chopped(1) takes off the closing semicolon so that ORDER BY can follow; without a set order
    // the joined names could not be compared.
    for (const Case &c : cases)
        EXPECT_EQ(rows(p.GetRulesRecordsource2(c.action, c.param, c.arc).chopped(1) + QStringLiteral(" ORDER BY RuleName"),
                       {"RuleName"}),
                  QString::fromUtf8(c.names))
            << c.action << ' ' << c.param.toStdString();
    // Actions that have no rule list give an empty text.
    EXPECT_TRUE(p.GetRulesRecordsource2(3, alfa).isEmpty());
    EXPECT_TRUE(p.GetRulesRecordsource2(0, alfa).isEmpty());
    // The 13 is the length of "Проекты\Alfa\" with its closing backslash. That backslash keeps
    // whole names apart: the first 13 characters of "Проекты\Alfabet\" are "Проекты\Alfab", which
    // differs, while "Проекты\ALFA\Beta\" gives "Проекты\ALFA\", equal in a text comparison.
    EXPECT_EQ(p.GetRulesRecordsource2(InsCurPrj1, alfa, true),
              p.EnumRecordsetFields(QStringLiteral("Rules"))
                  + QStringLiteral("WHERE ( ([Rules].[Action]=2) AND ( StrComp(left([Rules].[Folder] & \"\\\",13),"
                                   "\"Проекты\\Alfa\\\",1)=0 )AND[Rules].[InsArcPrj]=True);"));
}
