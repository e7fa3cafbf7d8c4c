// Jet SQL texts of the kinds the libraries build, and the rows they must return.

#include "Platform/Jet/JetSql.h"
#include "Platform/Jet/tests/JetFixture.h"

#include "Platform/Core/VbError.h"

#include <gtest/gtest.h>

namespace {

// One query and its expected result. A null sql selects the text built by allmsg(), and rows is
// written in the format of JetFixture::render().
struct Case {
    const char *name;
    const char *sql;
    const char *fields;  // "|"-separated fields to show; empty: all
    const char *rows;
};

// Field lists as the record-source builders write them.
const char *const kPacksFL = "[Packs].[N], [Packs].[Name], [Packs].[Deleted], [Packs].[Comments] ";
const char *const kProjectsFL = "[Projects].[Obj ID], [Projects].[ObjType], [Projects].[Project], [Projects].[InsArcPrj] ";

// Builds a union whose first member lists live packs with an ObjType 1 project and whose second
// adds live packs without one, filling the project columns with literals. In the fixture pack 1
// comes from the first member, pack 3 from the second, and pack 2 is dropped as deleted.
// Descending N then gives 3 before 1. The first member carries an ORDER BY of its own, which the
// translation has to cope with ahead of UNION.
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

// The number in the StrComp cases is the length of the compared path with its closing backslash.
// "c:\проекты\а\" has 13 characters, so both the project and its Sub folder match. With 8
// characters "C:\Projects2\" is cut to "C:\Proje", which differs from "C:\Proj\", so just project
// 3 is found. In PackLettersByDate letter 2 has no DateWrote and sorts by DateReceived in 2021,
// after letter 1 from 2020. GroupByIgnoresCase counts "Inbox" and "inbox" as one group of 2 beside
// Recycle with 1.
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
     "N|Name|Project|InsArcPrj", "3|Free||False;2|Archive||False"},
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

// Holds no state; the database is built in the test body, so a case does not rely on rows another
// case added.
class JetSqlRows : public ::testing::TestWithParam<Case> {};

TEST_P(JetSqlRows, ReturnsRows)
{
    const Case &c = GetParam();
    Dao::Database db = JetFixture::create();
    // allmsg() is called here because its text is assembled at run time and cannot sit in the
    // constant table.
    const QString sql = c.sql ? QString::fromUtf8(c.sql) : allmsg();
    const QString fields = QString::fromUtf8(c.fields);
    Dao::Recordset rs = db.OpenRecordset(sql);
    // Splitting an empty string would give a list with one empty name, and render() would look for
    // a field with that name. An empty list makes it show all fields instead. The translated SQL
    // is printed when the comparison fails, to show whether the translation or the data is at
    // fault.
    EXPECT_EQ(JetFixture::render(rs, fields.isEmpty() ? QStringList() : fields.split(u'|')), QString::fromUtf8(c.rows))
        << JetSql::translate(sql).toStdString();
}

// The case name becomes part of the test name, so names in kCases must be unique and use just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Dialect, JetSqlRows, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A column that is one literal has the type Jet gives it, before, between and behind stars, in
// a union (the first member's) and in an aggregate.
TEST(JetSql, LiteralColumnsHaveJetTypes)
{
    Dao::Database db = JetFixture::create();
    // type is what the field reports and value is the type of the QVariant read from it. Both are
    // checked, since a right column type does not prove that the value was converted to match.
    // 3000000000 is above the Long limit of 2147483647, so it is expected as a Double.
    const struct {
        const char *sql;
        const char *field;
        int type;
        QMetaType::Type value;
        const char *text;
    } cases[] = {
        {"Select False as f, N From Packs Where N = 1", "f", Dao::dbBoolean, QMetaType::Bool, "false"},
        {"Select *, True as f From Packs Where N = 1", "f", Dao::dbBoolean, QMetaType::Bool, "true"},
        {"Select Packs.*, 1 as ObjType, Null as Project From Packs Where N = 1", "ObjType", Dao::dbLong, QMetaType::Int, "1"},
        {"Select N, -2 as f, Packs.* From Packs Where N = 1", "f", Dao::dbLong, QMetaType::Int, "-2"},
        {"Select 3000000000 as f From Packs Where N = 1", "f", Dao::dbDouble, QMetaType::Double, "3e+09"},
        {"Select 1.5 as f From Packs Where N = 1", "f", Dao::dbDouble, QMetaType::Double, "1.5"},
        {"Select \"x\" as f From Packs Where N = 1", "f", Dao::dbText, QMetaType::QString, "x"},
        {"Select #1/2/2020# as f From Packs Where N = 1", "f", Dao::dbDate, QMetaType::QDateTime, "2020-01-02T00:00:00"},
        {"Select distinctrow top 1 Packs.*, False as f From Packs", "f", Dao::dbBoolean, QMetaType::Bool, "false"},
        {"Select N, False as f From Packs Where N = 1 Union Select N, True From Packs Where N = 2 Order By N", "f",
         Dao::dbBoolean, QMetaType::Bool, "false"},
        {"Select Count(*) as n, 0 as f From Packs", "f", Dao::dbLong, QMetaType::Int, "0"},
    };
    for (const auto &c : cases) {
        Dao::Recordset rs = db.OpenRecordset(QString::fromUtf8(c.sql));
        // Reads from the first record, so every query must return a row. In the union, ordering by
        // N puts the False of pack 1 ahead of the True of pack 2.
        const Dao::Field f = rs.field(QString::fromUtf8(c.field));
        EXPECT_EQ(f.Type(), c.type) << c.sql;
        const QVariant v = f.Value();
        EXPECT_EQ(v.typeId(), int(c.value)) << c.sql;
        // Dates are formatted explicitly because QVariant::toString() would add milliseconds to
        // the ISO text.
        const QString text = v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODate) : v.toString();
        EXPECT_EQ(text, QString::fromUtf8(c.text)) << c.sql;
    }
    // The other columns keep the table's types.
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("Select Packs.*, 1 as ObjType From Packs Where N = 1"));
    EXPECT_EQ(rs.field(QStringLiteral("Deleted")).Type(), Dao::dbBoolean);
    EXPECT_EQ(rs.field(QStringLiteral("Name")).Type(), Dao::dbText);
}

// Checks the exact output text, spacing included, so a change in how tokens are joined also fails
// here. Brackets become double quotes, "!" becomes a dot, True becomes -1 and the final semicolon
// goes. The Jet literal "a""b" holds one quote and comes out as 'a"b'.
TEST(JetSql, TranslatesNamesLiteralsAndOperators)
{
    EXPECT_EQ(JetSql::translate(R"(Select [T].[Obj ID], [T]![f] From [T] Where x = "a""b" And y = True;)"),
              QStringLiteral(R"(SELECT "T"."Obj ID" , "T"."f" FROM "T" WHERE "x" = 'a"b' AND "y" = -1)"));
    // Jet allows a star after Delete; the translated statement has none.
    EXPECT_EQ(JetSql::translate("Delete * From Letters Where key=1"),
              QStringLiteral(R"(DELETE FROM "Letters" WHERE "key" = 1)"));
    // An unclosed string or bracket must raise an error instead of being taken to run to the end
    // of the text.
    EXPECT_THROW(JetSql::translate(R"(Select "open)"), Vb::VbError);
    EXPECT_THROW(JetSql::translate("Select [open"), Vb::VbError);
}

TEST(JetSql, QuotedValuesCannotChangeTheStatement)
{
    Dao::Database db = JetFixture::create();
    // A folder name holding quotes and a Like wildcard stays one value.
    const QString hostile = QStringLiteral(R"(Quote "x")");
    // Letter 3 was stored with doubled quotes, so its subject is Quote "x". Finding it shows that
    // quote() and the INSERT text agree on the same value.
    Dao::Recordset rs = db.OpenRecordset("Select key From Letters Where Subject = " + JetSql::quote(hostile));
    EXPECT_EQ(JetFixture::render(rs), QStringLiteral("3"));
    // If the inner quote ended the literal, the condition would become Subject = "x" Or "1"="1"
    // and return all three letters. As one value it equals no subject, so the result is empty.
    const QString injection = QStringLiteral(R"(x" Or "1"="1)");
    rs = db.OpenRecordset("Select key From Letters Where Subject = " + JetSql::quote(injection));
    EXPECT_EQ(JetFixture::render(rs), QString());

    // Adds a fourth letter whose subject holds "%", "[" and "*", characters that mean something in
    // Like patterns of one dialect or another.
    db.Execute(R"(INSERT INTO Letters (Subject, MailFolder) VALUES ("50% [*] off", "Inbox"))");
    rs = db.OpenRecordset("Select Subject From Letters Where Subject Like " + JetSql::quoteLikeContains(QStringLiteral("[*]")));
    EXPECT_EQ(JetFixture::render(rs), QStringLiteral("50% [*] off"));
    // Left as a wildcard, the star would match all four subjects. A count of 1 shows that it is
    // searched for as a plain character.
    rs = db.OpenRecordset("Select count(*) as n From Letters Where Subject Like " + JetSql::quoteLikeContains(QStringLiteral("*")));
    EXPECT_EQ(JetFixture::render(rs), QStringLiteral("1"));
}

// A name holding "]" is written with it doubled and read back as one name: in queries, in the
// DDL the layer runs, and as a table to open; one that is not doubled cannot end its brackets
// early and add to the statement.
TEST(JetSql, BracketedNamesHoldClosingBrackets)
{
    EXPECT_EQ(JetSql::bracket(QStringLiteral("a]b")), QStringLiteral("[a]]b]"));
    Dao::Database db = JetFixture::create();
    // Both names are kept here in their plain form and pass through bracket() wherever they enter
    // SQL. The field becomes [Name]] Or [Subject], where the doubled bracket keeps the rest inside
    // the name.
    const QString table = QStringLiteral("Odd]Table"), field = QStringLiteral("Name] Or [Subject");
    db.Execute("CREATE TABLE " + JetSql::bracket(table) + " (" + JetSql::bracket(field) + " TEXT(20), n LONG)");
    // Collections are looked up by the plain name, so this fails if the DDL stored the doubled
    // bracket as it was written.
    EXPECT_TRUE(db.TableDefs().contains(table));
    EXPECT_TRUE(db.TableDefs()(table).Fields().contains(field));
    // "b" goes in before "a", so the expected "a;b" can come from the sort but not from the stored
    // order.
    db.Execute("INSERT INTO " + JetSql::bracket(table) + " (" + JetSql::bracket(field) + ", n) VALUES (\"b\", 2)");
    db.Execute("INSERT INTO " + JetSql::bracket(table) + " (" + JetSql::bracket(field) + ", n) VALUES (\"a\", 1)");
    const QString qualified = JetSql::bracket(table) + u'.' + JetSql::bracket(field);
    EXPECT_EQ(JetFixture::render(db.OpenRecordset("Select " + qualified + " From " + JetSql::bracket(table) + " Order By "
                                                  + JetSql::bracket(field))),
              QStringLiteral("a;b"));
    // A bracketed name alone, without Select, must open the table itself, hence the check for
    // dbOpenTable.
    Dao::Recordset rs = db.OpenRecordset(JetSql::bracket(table));
    EXPECT_EQ(rs.Type(), Dao::dbOpenTable);
    EXPECT_EQ(rs.fieldNames(), (QStringList{field, QStringLiteral("n")}));
    // An order name meant to break out stays a name, and there is no such field.
    EXPECT_THROW(db.OpenRecordset("Select key From Letters Order By Letters." + JetSql::bracket(QStringLiteral("key] Desc, [Subject"))),
                 Vb::VbError);
}

// Day 0 is 30 December 1899, which makes 1 January 1900 day 2. The fraction is the time of day, so
// noon on day 43905 is 43905.5.
TEST(JetSql, DatesAreDaysSince1899)
{
    double d = 0;
    // ASSERT ends the test on failure, because d would not hold a parsed date for the next check.
    ASSERT_TRUE(JetSql::parseDate(QStringLiteral("1/1/1900"), d));
    EXPECT_DOUBLE_EQ(d, 2.0);
    // Dotted dates are read day first.
    ASSERT_TRUE(JetSql::parseDate(QStringLiteral("15.03.2020 12:00"), d));
    EXPECT_DOUBLE_EQ(d, 43905.5);
    // 13 cannot be a month and 45 can be neither day nor month, so no order of the parts gives a
    // date.
    EXPECT_FALSE(JetSql::parseDate(QStringLiteral("13/45/2020"), d));

    Dao::Database db = JetFixture::create();
    // Runs the conversion inside a query, where CDate must give the same day number as
    // parseDate().
    Dao::Recordset rs = db.OpenRecordset(
        R"(Select CDate("15.03.2020") as a, Year(DateWrote) as y From Letters Where key = 1)");
    EXPECT_DOUBLE_EQ(rs["a"].toDouble(), 43905.0);
    EXPECT_EQ(rs["y"].toLong(), 2020);
    rs = db.OpenRecordset("Select DateWrote From Letters Where key = 1");
    // toDate() keeps the time of day, so the comparison covers 10:30 as well as the date.
    EXPECT_EQ(rs["DateWrote"].toDate(), QDateTime(QDate(2020, 3, 15), QTime(10, 30)));
    EXPECT_EQ(rs["DateWrote"].Type(), Dao::dbDate);
}

} // namespace
