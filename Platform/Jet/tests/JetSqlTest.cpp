// Jet SQL texts of the kinds the libraries build, and the rows they must return.

#include "Platform/Jet/JetSql.h"
#include "Platform/Jet/tests/JetFixture.h"

#include "Platform/Core/VbError.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *name;
    const char *sql;
    const char *fields;  // "|"-separated fields to show; empty: all
    const char *rows;
};

// Field lists as the record-source builders write them.
const char *const kPacksFL = "[Packs].[N], [Packs].[Name], [Packs].[Deleted], [Packs].[Comments] ";
const char *const kProjectsFL = "[Projects].[Obj ID], [Projects].[ObjType], [Projects].[Project], [Projects].[InsArcPrj] ";

QString allmsg()
{
    const QString fp = QString::fromLatin1(kPacksFL), fj = QString::fromLatin1(kProjectsFL);
    return "select " + fp + "," + fj + " from Packs,Projects " +
           " Where Packs.N = Projects.[Obj ID] And Projects.ObjType = 1 And Projects.InsArcPrj = False"
           " And Packs.Deleted = False order by Packs.[N] desc" + " Union " + " Select  " + fp + "," +
           " Null as [Obj ID], 1 as ObjType,Null as Project, False as InsArcPrj from Packs " +
           " where (N not in ( Select N from Packs,Projects where Packs.N=Projects.[Obj ID] and "
           "Projects.ObjType=1)) and Packs.Deleted=false order by Packs.[N] desc;";
}

const Case kCases[] = {
    {"TextEqualsIgnoresCase",
     R"(SELECT [Letters].[key], [Letters].[Subject] from Letters Where Letters.[MailFolder] = "INBOX" ORDER BY Letters.key;)",
     "", "1|Привет;2|Hello"},
    {"KeywordColumns", R"(Select [From], Letters.To, Letters.Read, Letters.Size From Letters Where key=1)", "",
     "ivan@x.ru|petr@y.ru|True|100"},
    {"PackLettersByDate",
     "Select [Letters].[key], [PackItems].[Pack_N] From Letters, PackItems Where (((PackItems.[Pack_N]) = 1 and "
     "Letters.[MailFolder]<>\"Recycle\" ) and PackItems.Msg_N=Letters.key) ORDER BY CDate(IIf(IsNull([Letters]!"
     "[DateWrote]),IIf(IsNull([Letters]![DateReceived]),#01/01/1980#,[Letters]![DateReceived]),[Letters]![DateWrote]));",
     "", "1|1;2|1"},
    {"StrCompPathUnderProject",
     R"(Select [Projects].[Obj ID], [Projects].[ObjType] From Projects Where ( StrComp(left([Projects].[Project] & "\",13),"c:\проекты\а\",1)=0 ) order by [Obj ID], ObjType)",
     "", "1|0;1|1"},
    {"StrCompSiblingDoesNotMatch",
     R"(Select [Obj ID] From Projects Where ( StrComp(left([Projects].[Project] & "\",8),"C:\Proj\",1)=0 ))", "", "3"},
    {"InstrFromOneAsText",
     R"(Select [Obj ID] From Projects Where Instr(1,[Projects].[Project] & "\","C:\PROJ\",1)=1)", "", "3"},
    {"UnionWithOrderInFirstMember", nullptr, "N|Project|InsArcPrj", "3||False;1|C:\\Проекты\\А|False"},
    {"SelectStarWithNulls",
     "Select *, Null as Project,False as InsArcPrj From Packs  WHERE (Packs.N NOT IN  (SELECT N FROM Packs INNER JOIN "
     "Projects ON Packs.N=Projects.[Obj ID] WHERE Projects.ObjType=1)) order by Packs.[N] desc ;",
     "N|Name|Project|InsArcPrj", "3|Free||0;2|Archive||0"},
    {"IIfOfBooleansIsBoolean",
     "Select Letters.key, IIf([Read], False, True) As Unread, iif( IsNull([Projects].[InsArcPrj]) ,False,"
     "[Projects].[InsArcPrj]) as InsArcPrj, IIf([Read], 1, 0) As n From Letters LEFT JOIN Projects ON "
     "(Letters.key = Projects.[Obj ID] and Projects.ObjType=0) Order By Letters.key",
     "", "1|False|False|1;2|True|False|0;3|True|True|0"},
    {"DistinctRowLeftJoin",
     "Select distinctrow Letters.key, Projects.Project From Letters LEFT JOIN Projects ON (Letters.key = "
     "Projects.[Obj ID] and Projects.ObjType=0   ) Where   (Letters.[MailFolder] = \"inbox\")  ORDER BY Letters.key;",
     "", "1|C:\\Проекты\\А\\Sub;2|C:\\Projects2"},
    {"DistinctRowThreeTableJoin",
     "Select distinctrow Letters.key, Projects_1.Project FROM (Letters LEFT JOIN (PackItems LEFT JOIN Projects ON "
     "(PackItems.Pack_N = Projects.[Obj ID])  )ON Letters.key = PackItems.Msg_N) LEFT JOIN Projects AS Projects_1 ON "
     "Letters.key = Projects_1.[Obj ID] Where   (Letters.[MailFolder] = \"Inbox\")  ORDER BY Letters.key, Projects_1.Project;",
     "", "1|C:\\Проекты\\А;1|C:\\Проекты\\А\\Sub;2|C:\\Projects2"},
    {"ConcatWithNull", R"(Select Letters.Subject & "-" & Letters.DateWrote & "-" as T From Letters Where key=3)", "",
     "Quote \"x\"--"},
    {"TrueFalse", "Select N From Packs Where Deleted=false Order By N", "", "1;3"},
    {"BooleanTrueIsMinusOne", "Select key From Letters Where Read = True", "", "1"},
    {"DateLiteral", "Select key From Letters Where DateWrote > #1/1/2020# and DateWrote < #3/15/2020 11:00:00#", "", "1"},
    {"LikeCyrillicIgnoresCase", R"(Select key From Letters Where Subject Like "прив*")", "", "1"},
    {"LikeJetWildcards", R"(Select key From Letters Where [From] Like "?nn@*.org")", "", "2"},
    {"NestedParenthesisedJoins",
     "SELECT PersonalData.[Personal ID], PersonalData.FullName, Organizations.Organization, JobTitles.JobTitle  "
     " FROM ((Employees RIGHT JOIN PersonalData ON Employees.[Personal ID] = PersonalData.[Personal ID]) LEFT JOIN "
     "JobTitles ON Employees.[Job ID] = JobTitles.[Job ID]) LEFT JOIN Organizations ON JobTitles.[Organization ID] = "
     "Organizations.[Organization ID]  WHERE (((PersonalData.[Personal ID])=1) and (Employees.[Job ID]>0));",
     "", "1|Иванов|Рога|Директор"},
    {"UnmatchedLeftJoinIsNull",
     "SELECT PersonalData.[Personal ID] FROM PersonalData LEFT JOIN Employees ON PersonalData.[Personal ID] = "
     "Employees.[Personal ID] WHERE (((Employees.[Personal ID]) Is Null) );",
     "", "2"},
    {"OrderByTextIgnoresCase", "Select Project From Projects Order By Project", "",
     "c:\\alpha;C:\\Proj;C:\\Projects2;C:\\Проекты\\А;C:\\Проекты\\А\\Sub"},
    {"GroupByIgnoresCase", "Select Count(*) as n From Letters Group By MailFolder Order By 1", "", "1;2"},
    {"Top", "Select TOP 2 N From Packs Order By N", "", "1;2"},
    {"StoredOrderWithoutOrderBy", "Select Msg_N From PackItems", "", "1;2;3"},
};

class JetSqlRows : public ::testing::TestWithParam<Case> {};

TEST_P(JetSqlRows, ReturnsRows)
{
    const Case &c = GetParam();
    Dao::Database db = JetFixture::create();
    const QString sql = c.sql ? QString::fromUtf8(c.sql) : allmsg();
    const QString fields = QString::fromUtf8(c.fields);
    Dao::Recordset rs = db.OpenRecordset(sql);
    EXPECT_EQ(JetFixture::render(rs, fields.isEmpty() ? QStringList() : fields.split(u'|')), QString::fromUtf8(c.rows))
        << JetSql::translate(sql).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Dialect, JetSqlRows, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(JetSql, TranslatesNamesLiteralsAndOperators)
{
    EXPECT_EQ(JetSql::translate(R"(Select [T].[Obj ID], [T]![f] From [T] Where x = "a""b" And y = True;)"),
              QStringLiteral(R"(SELECT "T"."Obj ID" , "T"."f" FROM "T" WHERE "x" = 'a"b' AND "y" = -1)"));
    EXPECT_EQ(JetSql::translate("Delete * From Letters Where key=1"),
              QStringLiteral(R"(DELETE FROM "Letters" WHERE "key" = 1)"));
    EXPECT_THROW(JetSql::translate(R"(Select "open)"), Vb::VbError);
    EXPECT_THROW(JetSql::translate("Select [open"), Vb::VbError);
}

TEST(JetSql, QuotedValuesCannotChangeTheStatement)
{
    Dao::Database db = JetFixture::create();
    // A folder name holding quotes and a Like wildcard stays one value.
    const QString hostile = QStringLiteral(R"(Quote "x")");
    Dao::Recordset rs = db.OpenRecordset("Select key From Letters Where Subject = " + JetSql::quote(hostile));
    EXPECT_EQ(JetFixture::render(rs), QStringLiteral("3"));
    const QString injection = QStringLiteral(R"(x" Or "1"="1)");
    rs = db.OpenRecordset("Select key From Letters Where Subject = " + JetSql::quote(injection));
    EXPECT_EQ(JetFixture::render(rs), QString());

    db.Execute(R"(INSERT INTO Letters (Subject, MailFolder) VALUES ("50% [*] off", "Inbox"))");
    rs = db.OpenRecordset("Select Subject From Letters Where Subject Like " + JetSql::quoteLikeContains(QStringLiteral("[*]")));
    EXPECT_EQ(JetFixture::render(rs), QStringLiteral("50% [*] off"));
    rs = db.OpenRecordset("Select count(*) as n From Letters Where Subject Like " + JetSql::quoteLikeContains(QStringLiteral("*")));
    EXPECT_EQ(JetFixture::render(rs), QStringLiteral("1"));
}

TEST(JetSql, DatesAreDaysSince1899)
{
    double d = 0;
    ASSERT_TRUE(JetSql::parseDate(QStringLiteral("1/1/1900"), d));
    EXPECT_DOUBLE_EQ(d, 2.0);
    ASSERT_TRUE(JetSql::parseDate(QStringLiteral("15.03.2020 12:00"), d));
    EXPECT_DOUBLE_EQ(d, 43905.5);
    EXPECT_FALSE(JetSql::parseDate(QStringLiteral("13/45/2020"), d));

    Dao::Database db = JetFixture::create();
    Dao::Recordset rs = db.OpenRecordset(
        R"(Select CDate("15.03.2020") as a, Year(DateWrote) as y From Letters Where key = 1)");
    EXPECT_DOUBLE_EQ(rs["a"].toDouble(), 43905.0);
    EXPECT_EQ(rs["y"].toLong(), 2020);
    rs = db.OpenRecordset("Select DateWrote From Letters Where key = 1");
    EXPECT_EQ(rs["DateWrote"].toDate(), QDateTime(QDate(2020, 3, 15), QTime(10, 30)));
    EXPECT_EQ(rs["DateWrote"].Type(), Dao::dbDate);
}

} // namespace
