// work.lst: the line grammar both ways, the edge cases of the reader, a damaged file, and the
// writers (hidden file, deletion of one work among others, of the only one).

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/panels/Works.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace Works;

namespace {

WorkEntry work(const QString &name, QStringList paths, const QString &tmpl, QStringList add = {},
               const QString &addTmpl = {}, qint16 sort = 0, bool sub = false, bool inSub = false, bool transparent = false)
{
    WorkEntry w;
    w.Name = name;
    w.Paths = paths;
    w.Template = tmpl;
    w.AddPaths = add;
    w.AddTemplate = addTmpl;
    w.Sort = sort;
    w.ShowSubFolders = sub;
    w.TemplateInSubFolders = inSub;
    w.Transparent = transparent;
    return w;
}

QString folder(const QString &relative)
{
    return WinPath::fromNative(TestEnv::makeDir(relative));
}

QByteArray fileBytes(const QString &winFolder)
{
    return TestEnv::readFile(WinPath::toNative(fileOf(winFolder)));
}

TEST(ListingWorksTest, LinesReadAndWriteBothWays)
{
    struct Case {
        const char *line;
        WorkEntry entry;
    } cases[] = {
        {"Reports,C:\\Data\\Alpha\\Reports*D:\\Old\\Reports?C:\\Data\\Alpha\\Forms*C:\\Data\\Beta\\Forms,*.doc/*.xls|*.dot,0,True,False",
         work("Reports", {"C:\\Data\\Alpha\\Reports", "D:\\Old\\Reports"}, "*.doc,*.xls",
              {"C:\\Data\\Alpha\\Forms", "C:\\Data\\Beta\\Forms"}, "*.dot", 0, true, false)},
        {"Отчёты,C:\\Проекты\\А,*.*,259,False,True",
         work("Отчёты", {"C:\\Проекты\\А"}, "*.*", {}, {}, 3, false, true, true)},
        {"W,A*,*.txt,256,True,True", work("W", {"A", ""}, "*.txt", {}, {}, 0, true, true, true)},
        {"W,?B,*.txt,0,False,False", work("W", {""}, "*.txt", {"B"})},
        {"W,A?,*.txt,0,False,False", work("W", {"A"}, "*.txt", {""})},
        {",,*.*,0,True,True", work("", {""}, "*.*", {}, {}, 0, true, true)},
    };
    for (const Case &c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(ParseWorkLine(line), c.entry) << c.line;
        EXPECT_EQ(BuildWorkLine(c.entry), line) << c.line;
    }
    // The ANSI bytes and CR LF of a written line.
    EXPECT_EQ(WriteWorkLine(cases[1].entry), CodePage::toAnsi(QString::fromUtf8(cases[1].line)) + "\r\n");
}

TEST(ListingWorksTest, TheReaderTakesWhatTheFormatCannotCarry)
{
    struct Case {
        const char *line;
        WorkEntry entry;
    } cases[] = {
        // A blank line: an unnamed work with "*.*" and both switches on.
        {"   ", work("", {""}, "*.*", {}, {}, 0, true, true)},
        // No "," at all: the whole text is the sixth field.
        {"True", work("", {""}, "", {}, {}, 0, false, true)},
        // A "," in the name shifts the fields; the sixth is cut at the next ",".
        {"A,B,C:\\x,*.*,0,True,1,rest", work("A", {"B"}, "C:\\x", {}, {}, 0, false, true)},
        // Words in another case read as False; "1" and the Russian words as True.
        {"W,P,*.*,0,true,ИСТИНА", work("W", {"P"}, "*.*")},
        {"W,P,*.*,0,Истина,Правильно", work("W", {"P"}, "*.*", {}, {}, 0, true, true)},
        {"W,P,*.*,0,Ложь,Неправильно", work("W", {"P"}, "*.*")},
        // Blanks around fields go; a flags field without a number reads 0.
        {" W , P , *.doc , x , 1 , 0 ", work("W", {"P"}, "*.doc", {}, {}, 0, true, false)},
        // Only blanks go: a tab at a field's edge stays in it.
        {"\tW\t, \tP ,*.doc\t| *.dot\t,0,True,True", work("\tW\t", {"\tP"}, "*.doc\t", {}, " *.dot\t", 0, true, true)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ParseWorkLine(QString::fromUtf8(c.line)), c.entry) << c.line;

    // The blanks around the field go, those beside its "|" stay in the two templates and are
    // written back as they were read.
    const WorkEntry blanks = ParseWorkLine(QStringLiteral("n,p, a | b ,0,True,True"));
    EXPECT_EQ(blanks.Template, QStringLiteral("a "));
    EXPECT_EQ(blanks.AddTemplate, QStringLiteral(" b"));
    EXPECT_EQ(BuildWorkLine(blanks), QStringLiteral("n,p,a | b,0,True,True"));
    EXPECT_EQ(ParseWorkLine(QStringLiteral("n,p,a |,0,False,False")).Template, QStringLiteral("a "));

    // An additional template equal to the main one, the very same or in another case, is left
    // out and reads back empty ("the same as the main one"); one that differs is written.
    for (const char *right : {"*.doc", "*.DOC"}) {
        const WorkEntry same = work("W", {"P"}, "*.DOC", {"Q"}, right);
        EXPECT_EQ(BuildWorkLine(same), QStringLiteral("W,P?Q,*.DOC,0,False,False")) << right;
        EXPECT_TRUE(ParseWorkLine(BuildWorkLine(same)).AddTemplate.isEmpty()) << right;
    }
    EXPECT_EQ(BuildWorkLine(work("W", {"P"}, "*.DOC", {"Q"}, "*.DOT")), QStringLiteral("W,P?Q,*.DOC|*.DOT,0,False,False"));
}

TEST(ListingWorksTest, StarListsSplitAndJoin)
{
    struct Case {
        const char *list;
        const char *sep;
        bool all;
        const char *first;
        QStringList coll;
    } cases[] = {
        {"a*b*c", "", false, "a", {"b", "c"}},
        {"a*b*c", "*", true, "untouched", {"a", "b", "c"}},
        {"", "*", false, "", {}},
        {"", "*", true, "untouched", {""}},
        {"a*", "*", false, "a", {""}},
        {"aXbxc", "x", false, "a", {"b", "c"}},  // the search ignores case
        {"C:\\A,D:\\B", ",", true, "untouched", {"C:\\A", "D:\\B"}},
    };
    for (const Case &c : cases) {
        QString first = QStringLiteral("untouched");
        QStringList coll{QStringLiteral("old")};
        QString sep = QString::fromUtf8(c.sep);
        SplitStarList(QString::fromUtf8(c.list), first, coll, sep, c.all);
        EXPECT_EQ(first, QString::fromUtf8(c.first)) << c.list;
        EXPECT_EQ(coll, c.coll) << c.list;
        EXPECT_FALSE(sep.isEmpty());
    }
    QString result, sep;
    JoinStarList(result, QString(), {QStringLiteral("b"), QStringLiteral("c")}, sep);
    EXPECT_EQ(result, QStringLiteral("*b*c"));
    EXPECT_EQ(sep, QStringLiteral("*"));
}

TEST(ListingWorksTest, ReadingAFolder)
{
    WorkList works{work("stale", {"x"}, "*.*")};
    EXPECT_FALSE(Works_read(QString(), works));
    EXPECT_TRUE(works.isEmpty());

    const QString f = folder(QStringLiteral("p"));
    works = {work("stale", {"x"}, "*.*")};
    EXPECT_TRUE(Works_read(f, works));
    EXPECT_TRUE(works.isEmpty());

    TestEnv::writeFile(QStringLiteral("p/work.lst"), QByteArray());
    EXPECT_TRUE(Works_read(f, works));
    EXPECT_TRUE(works.isEmpty());

    // CR LF, a lone CR, a lone LF and a last line without an end; ANSI text.
    TestEnv::writeFile(QStringLiteral("p/work.lst"),
                       CodePage::toAnsi(QStringLiteral("Один,C:\\a,*.*,0,True,True\r\nДва,C:\\b,*.doc,0,False,False\rТри,C:\\c,*.*,0,0,0\n"
                                                       "Четыре,C:\\d,*.*,0,0,0")));
    Files::SetAttr(fileOf(f), Files::vbHidden);
    EXPECT_TRUE(Works_read(f, works));
    ASSERT_EQ(works.size(), 4);
    EXPECT_EQ(works[3].Name, QStringLiteral("Четыре"));
    EXPECT_EQ(works[0].Name, QStringLiteral("Один"));
    EXPECT_EQ(works[1].Template, QStringLiteral("*.doc"));
    EXPECT_EQ(works[2].Path(), QStringLiteral("C:\\c"));
}

// A line that cannot be read is listed with its box and the reading goes on; every writer keeps
// it as it stands, so a delete rewrites the whole file less the one work, and a work changed by
// its caller is written as it now is.
TEST(ListingWorksTest, ADamagedLineIsKeptAsItStandsByEveryWriter)
{
    const QString f = folder(QStringLiteral("p"));
    const QByteArray bad = "B,C:\\b,*.*,99999999999999999999,True,True";
    TestEnv::writeFile(QStringLiteral("p/work.lst"), "A,C:\\a,*.*,0,True,True\r\n" + bad + "\r\nC,C:\\c,*.*,0,True,True\r\n");
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле Works_read \n6 Overflow"));
    WorkList works;
    EXPECT_TRUE(Works_read(f, works));
    ASSERT_EQ(works.size(), 3);
    WorkEntry unread = work("B", {"C:\\b"}, "*.*", {}, {}, 0, true, true);
    unread.Unread = bad;
    EXPECT_EQ(works[1], unread);
    EXPECT_EQ(works[2].Name, QStringLiteral("C"));

    WorksDeleteAt(f, works, 1);
    EXPECT_EQ(fileBytes(f), bad + "\r\nC,C:\\c,*.*,0,True,True\r\n");

    // The damaged line and one other: deleting the other leaves the damaged one in the file.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле Works_read "));
    ASSERT_TRUE(Works_read(f, works));
    ASSERT_EQ(works.size(), 2);
    WorksDeleteAt(f, works, 2);
    EXPECT_EQ(fileBytes(f), bad + "\r\n");

    // The damaged line first: deleting it keeps the work after it (the list is never one long).
    TestEnv::writeFile(QStringLiteral("p/work.lst"), bad + "\r\nC,C:\\c,*.*,0,True,True\r\n");
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле Works_read "));
    ASSERT_TRUE(Works_read(f, works));
    ASSERT_EQ(works.size(), 2);
    WorksDeleteAt(f, works, 1);
    EXPECT_EQ(fileBytes(f), "C,C:\\c,*.*,0,True,True\r\n");
    TestEnv::writeFile(QStringLiteral("p/work.lst"), bad + "\r\n");

    // Renamed, the work is written with its new name and flags 0.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле Works_read "));
    ASSERT_TRUE(Works_read(f, works));
    ASSERT_EQ(works.size(), 1);
    works[0].Name = QStringLiteral("B2");
    WorksWrite(f, works);
    EXPECT_EQ(fileBytes(f), "B2,C:\\b,*.*,0,True,True\r\n");
}

TEST(ListingWorksTest, WritersLeaveAHiddenFileAndDeleteByNumber)
{
    const QString f = folder(QStringLiteral("p"));
    const WorkList three{work("A", {"C:\\a"}, "*.*"), work("", {"C:\\u"}, "*.*"), work("C", {"C:\\c"}, "*.txt")};

    // No file: WorksWrite writes nothing, an empty list or works; WorksAppend makes the file
    // and adds to it.
    WorksWrite(f, {});
    WorksWrite(f, {three[0]});
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(fileOf(f))));
    WorksAppend(f, {three[0]});
    WorksAppend(f, {three[1], three[2]});
    EXPECT_EQ(Files::GetAttr(fileOf(f)) & Files::kStoredBits, Files::vbHidden);
    WorkList works;
    ASSERT_TRUE(Works_read(f, works));
    EXPECT_EQ(works, three);

    // Deleting the first of three keeps the unnamed one; the list keeps its length.
    WorksDeleteAt(f, works, 1);
    EXPECT_EQ(works.size(), 3);
    EXPECT_TRUE(works[0].Name.isEmpty());
    EXPECT_EQ(fileBytes(f), WriteWorkLine(three[1]) + WriteWorkLine(three[2]));
    EXPECT_EQ(Files::GetAttr(fileOf(f)) & Files::kStoredBits, Files::vbHidden);

    ASSERT_TRUE(Works_read(f, works));
    EXPECT_EQ(FindWork(works, QStringLiteral("c"), QStringLiteral("c:\\C")), 2);
    WorksWrite(f, {works[1]});
    ASSERT_TRUE(Works_read(f, works));
    ASSERT_EQ(works.size(), 1);
    // The only work: the file goes and the list empties.
    WorksDeleteAt(f, works, 1);
    EXPECT_TRUE(works.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(fileOf(f))));

    // An empty list deletes an existing file.
    WorksAppend(f, three);
    WorksWrite(f, {});
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(fileOf(f))));
}

TEST(ListingWorksTest, WorksTheLineCannotCarryAreRefusedAndTheFileKept)
{
    const QString f = folder(QStringLiteral("refuse"));
    const WorkEntry good = work("A", {"C:\\a"}, "*.txt");
    WorksAppend(f, {good});
    const QByteArray before = fileBytes(f);
    struct Case {
        const char *what;
        WorkEntry entry;
    } cases[] = {
        {"comma in the name", work("A,B", {"C:\\a"}, "*.*")},
        {"comma in a path", work("A", {"C:\\a,b"}, "*.*")},
        {"star in a further path", work("A", {"C:\\a", "C:\\b*c"}, "*.*")},
        {"question mark in a right-panel path", work("A", {"C:\\a"}, "*.*", {"C:\\b?"})},
        {"comma in a right-panel path", work("A", {"C:\\a"}, "*.*", {"C:\\b,c"})},
        {"slash in the template", work("A", {"C:\\a"}, "a/b")},
        {"bar in the template", work("A", {"C:\\a"}, "*.a|*.b")},
        {"line break in the name", work("A\nB", {"C:\\a"}, "*.*")},
        {"letter outside the code page", work("A\u4e2d", {"C:\\a"}, "*.*")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(UnwritableField(c.entry).isEmpty());
        for (auto write : {&WorksWrite, &WorksAppend}) {
            try {
                write(f, {good, c.entry});
                ADD_FAILURE() << "written";
            } catch (const Vb::VbError &e) {
                EXPECT_EQ(e.number(), 5);
            }
            EXPECT_EQ(fileBytes(f), before);
        }
    }
    // What the line does carry: a right-panel template holding "|", Russian letters, blanks.
    const WorkEntry odd = work("Отчёт за год", {"C:\\Проекты\\а б"}, "*.doc,*.xls", {"D:\\x"}, "*.a|*.b");
    EXPECT_TRUE(UnwritableField(odd).isEmpty());
    WorksWrite(f, {good, odd});
    WorkList back;
    ASSERT_TRUE(Works_read(f, back));
    EXPECT_EQ(back, (WorkList{good, odd}));
}

// On a full disk every writer fails with the system's reason and leaves the old file whole.
TEST(ListingWorksTest, AFullDiskFailsTheWriteAndKeepsTheOldFile)
{
    const QString f = folder(QStringLiteral("small"));
    SmallDisk disk(WinPath::toNative(f));
    if (!disk.available())
        GTEST_SKIP() << "no small disk (needs root)";
    WorkList works{work("A", {"C:\\a"}, "*.*"), work("B", {"C:\\b"}, "*.*"), work("C", {"C:\\c"}, "*.*")};
    WorksAppend(f, works);
    const QByteArray before = fileBytes(f);
    ASSERT_TRUE(disk.fill());
    const auto fails = [&](const char *what, const std::function<void()> &write) {
        SCOPED_TRACE(what);
        try {
            write();
            ADD_FAILURE() << "written";
        } catch (const Vb::VbError &e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("No space left on device"))) << e.description().toStdString();
        }
        EXPECT_EQ(fileBytes(f), before);
    };
    fails("rewrite", [&] { WorksWrite(f, works + works + works); });
    fails("delete one", [&] { WorksDeleteAt(f, works, 2); });
    fails("append", [&] { WorksAppend(f, works + works + works); });
}

} // namespace
