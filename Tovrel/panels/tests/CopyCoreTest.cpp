// The copy decisions without a window: the way F5 goes, the members an archive selection
// stands for, the objects packed and their inner paths, and the names of a copy in its own
// folder on a real folder.

#include "Platform/Core/WinPath.h"
#include "Tovrel/panels/PanelCopy.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

using PanelCopy::F5;

TEST(CopyCore, F5GoesByTheModesOfBothPanels)
{
    // A case sets the mode of up to two panels. Panel number 0 means that no mode is set, which is
    // why the modes array below has five slots for panels 1 to 4.
    struct Case {
        int active, target;
        int modePanel;  // the panel whose mode is set (0 none)
        PanelCopy::Mode mode;
        int secondPanel;
        PanelCopy::Mode second;
        F5 expected;
    };
    // The fields go by position: the first flag gives the cache case, a number other than 0 the
    // pack case, the third field the FTP case and the last one the archive case.
    const PanelCopy::Mode pack{false, 3, false, false}, arc{false, 0, false, true}, ftp{false, 0, true, false},
        cache{true, 0, false, false}, none{};
    // The result depends on which side has the mode, not just on the mode. An archive in the
    // active panel gives OutOfArchive, in the target IntoArchive, and in both BothArchives. The
    // pack mode gives Nothing on either side. Without modes, 2 to 3 is an ordinary copy while 3 to
    // 4 does nothing.
    const Case cases[] = {
        {1, 4, 0, none, 0, none, F5::Ordinary},
        {2, 3, 0, none, 0, none, F5::Ordinary},
        {3, 4, 0, none, 0, none, F5::Nothing},
        {1, 4, 1, cache, 0, none, F5::SaveIECache},
        {1, 4, 1, pack, 0, none, F5::Nothing},
        {1, 4, 4, pack, 0, none, F5::Nothing},
        {4, 1, 1, pack, 0, none, F5::Nothing},
        {1, 4, 4, ftp, 0, none, F5::FtpUpload},
        {1, 4, 1, arc, 0, none, F5::OutOfArchive},
        {1, 4, 4, arc, 0, none, F5::IntoArchive},
        {4, 1, 1, arc, 4, arc, F5::BothArchives},
        // An FTP site as the target wins over an archive shown in the active panel.
        {1, 4, 1, arc, 4, ftp, F5::FtpUpload},
    };
    for (const Case &c : cases) {
        // The braces set every slot to the empty mode, so a panel the case does not name has none.
        std::array<PanelCopy::Mode, 5> modes{};
        if (c.modePanel)
            modes[size_t(c.modePanel)] = c.mode;
        if (c.secondPanel)
            modes[size_t(c.secondPanel)] = c.second;
        EXPECT_EQ(PanelCopy::f5Case(c.active, c.target, modes), c.expected) << c.active << " to " << c.target;
    }
}

TEST(CopyCore, PathsThatStayInsideTheirFolder)
{
    // The check goes by the parts of the path and does not resolve them: "a\..\b" would end up
    // inside, yet it is refused for its ".." part. "..a" is a plain name and passes. In "a/ . /b"
    // the middle part counts as "." despite the spaces around it. Both separators are recognised,
    // and an empty path or one with a root or a drive is refused.
    const std::pair<const char *, bool> cases[] = {
        {"a\\b.txt", true}, {"a/b", true},     {"..a", true},   {"", false},        {"\\abs", false},
        {"/abs", false},     {"C:\\x", false}, {"a\\..\\b", false}, {"a/ . /b", false}, {"..", false},
    };
    for (const auto &[path, inside] : cases)
        EXPECT_EQ(PanelCopy::staysInside(QString::fromLatin1(path)), inside) << path;
}

TEST(CopyCore, MembersOutOfAnArchiveStayInsideTheTarget)
{
    // The second list goes in step with the paths and marks the folders, here the first entry
    // docs/ and the last entry empty/. Paths come out with backslashes, as the expectations below
    // show.
    const QList<PanelCopy::Member> dir = PanelCopy::membersOf(
        {QStringLiteral("docs/"), QStringLiteral("docs/a.txt"), QStringLiteral("docs/sub/b.txt"), QStringLiteral("docsx/c.txt"),
         QStringLiteral("docs/../../evil.txt"), QStringLiteral("top"), QStringLiteral("empty/")},
        {true, false, false, false, false, false, true});
    // The rows are what a panel would show. DirUp must lead to nothing, and kNoExtension marks a
    // file whose full name is just "top".
    const QList<PanelCopy::ArcRow> rows{{QStringLiteral("DirUp"), QStringLiteral(".."), {}},
                                        {QStringLiteral("CloseFold"), QStringLiteral("docs"), {}},
                                        {QStringLiteral("Any_File"), QStringLiteral("top"), Panels::kNoExtension},
                                        {QStringLiteral("CloseFold"), QStringLiteral("empty"), {}}};
    const PanelCopy::OutPlan plan = PanelCopy::planOut(rows, {}, dir, false);
    // The folder empty is no top because no file lies under it, so extracting it would bring
    // nothing.
    EXPECT_EQ(plan.tops, (QStringList{QStringLiteral("docs"), QStringLiteral("top")}));
    // docsx is no member of docs; the path that climbs out is refused, never extracted.
    EXPECT_EQ(plan.members, (QStringList{QStringLiteral("docs\\a.txt"), QStringLiteral("docs\\sub\\b.txt"), QStringLiteral("top")}));
    EXPECT_EQ(plan.refused, QStringList{QStringLiteral("docs\\..\\..\\evil.txt")});
    // The members are taken one by one here, since nothing in the selection calls for extracting
    // the whole archive.
    EXPECT_FALSE(plan.whole);

    // Inside a folder of the archive the rows are under its path.
    const PanelCopy::OutPlan inner =
        PanelCopy::planOut({{QStringLiteral("Any_File"), QStringLiteral("a"), QStringLiteral("txt")}}, QStringLiteral("docs"), dir, false);
    // The row a with the type txt is looked up as docs\a.txt; without the inner path it would
    // match no member.
    EXPECT_EQ(inner.members, QStringList{QStringLiteral("docs\\a.txt")});
}

TEST(CopyCore, NamesTheExtractorWouldTakeForSwitchesAreNeverPassedToIt)
{
    // With no flags given, each path counts as a file.
    const QList<PanelCopy::Member> safe = PanelCopy::membersOf({QStringLiteral("-rf.txt"), QStringLiteral("b.txt")}, {});
    const QList<PanelCopy::ArcRow> rows{{QStringLiteral("Any_File"), QStringLiteral("-rf"), QStringLiteral("txt")}};
    PanelCopy::OutPlan plan = PanelCopy::planOut(rows, {}, safe, false);
    // The dashed name cannot be handed to the extractor, but all members stay inside, so the whole
    // archive is extracted and only the tops are taken from it.
    EXPECT_TRUE(plan.whole);
    EXPECT_EQ(plan.tops, QStringList{QStringLiteral("-rf.txt")});

    // With a member that climbs out, the whole archive is not extracted; the dashed name is refused.
    const QList<PanelCopy::Member> unsafe = PanelCopy::membersOf({QStringLiteral("-rf.txt"), QStringLiteral("../x")}, {});
    plan = PanelCopy::planOut(rows, {}, unsafe, false);
    EXPECT_FALSE(plan.whole);
    EXPECT_TRUE(plan.tops.isEmpty());
    // Neither way is open now: naming the member is ruled out by the dash, extracting everything
    // by "../x". What is refused is the picked file, not the member that climbs out.
    EXPECT_EQ(plan.refused, QStringList{QStringLiteral("-rf.txt")});

    // A cabinet is extracted whole, so one bad member refuses the copy.
    plan = PanelCopy::planOut({{QStringLiteral("Any_File"), QStringLiteral("b"), QStringLiteral("txt")}}, {}, unsafe, true);
    EXPECT_TRUE(plan.tops.isEmpty());
    EXPECT_EQ(plan.refused, QStringList{QStringLiteral("b.txt")});
}

TEST(CopyCore, ObjectsPackedUnderTheirNamesOnDisk)
{
    // The one record ties the name on disk, "a b", to the name shown, "a:b", which holds a
    // character Windows does not allow in file names.
    NameTable table;
    table << NameRecord{QStringLiteral("a b"), QStringLiteral("txt"), QStringLiteral("a:b"), QStringLiteral("txt"), 0, 0, false};
    // Fills in the fields that matter here and leaves the rest empty, so each row below shows only
    // what sets it apart.
    auto row = [](const QString &kind, const QString &text, const QString &type, int alt = 0, int index = 0,
                  const QString &tag = {}) {
        return PanelFileOp::Row{kind, {}, text, type, alt, index, {}, tag};
    };
    // Only this folder is made on disk. Paths such as C:\p\a b.txt are plain text here, and the
    // plan still lists them as sources.
    TestEnv::makeDir(QStringLiteral("alt/docs"));
    const QString alt = WinPath::fromNative(TestEnv::home() + QStringLiteral("/alt"));
    // C:\q must not turn up in any source below: with the alternative path given, the plan takes
    // that one.
    const PanelFileOp::Place place{QStringLiteral("C:\\p"), {QStringLiteral("C:\\q")}};
    const QList<PanelFileOp::Row> rows{
        row(QStringLiteral("Work"), QStringLiteral("w"), {}),
        row(QStringLiteral("Relative"), QStringLiteral("r"), {}),
        row(QStringLiteral("Any_File"), QStringLiteral("a:b"), QStringLiteral("txt"), 0, 1),
        row(QStringLiteral("Any_File"), QStringLiteral("plain"), Panels::kNoExtension, 1),
        row(QStringLiteral("FTP_CloseFold"), QStringLiteral("site"), {}),
        row(QStringLiteral("Package"), QStringLiteral("Сборка"), {}, 0, 0, QStringLiteral("package2.dat")),
        row(QStringLiteral("CloseFold"), QStringLiteral("docs"), {}),
    };
    const PanelCopy::PackPlan plan = PanelCopy::planIn(rows, place, alt, table, QStringLiteral("in"));
    // Seven rows give five items, as the Work and Relative rows are left out. items[0] is
    // therefore the third row, and the assertion keeps the indexing below within the list.
    ASSERT_EQ(plan.items.size(), 5);
    // The row shows "a:b", but both the inner path and the source use the disk name from its
    // record.
    EXPECT_EQ(plan.items[0].entry, QStringLiteral("in\\a b.txt"));
    EXPECT_EQ(plan.items[0].sources, QStringList{QStringLiteral("C:\\p\\a b.txt")});
    // A row of an alternative folder comes from the panel's alternative path when it has one.
    EXPECT_EQ(plan.items[1].sources, QStringList{alt + QStringLiteral("\\plain")});
    // An FTP row is packed as its .url file, although its kind speaks of a folder.
    EXPECT_EQ(plan.items[2].entry, QStringLiteral("in\\site.url"));
    // A package goes by the file name in its tag; the text in the row is only for show.
    EXPECT_EQ(plan.items[3].entry, QStringLiteral("in\\package2.dat"));
    // The folder takes in the same-named folder of the alternative path.
    EXPECT_TRUE(plan.items[4].folder);
    // The panel's own folder comes first and the alternative one second.
    EXPECT_EQ(plan.items[4].sources, (QStringList{QStringLiteral("C:\\p\\docs"), alt + QStringLiteral("\\docs")}));
}

TEST(CopyCore, MissingEntriesOfAnUpdatedArchive)
{
    // Names are compared without regard to case, so In/A.TXT answers for in\a.txt. The folder in\d
    // has no entry of its own, but in/d/e.txt lies under it and proves that it arrived. Only
    // in\b.txt is missing.
    const QList<PanelCopy::Member> dir = PanelCopy::membersOf({QStringLiteral("In/A.TXT"), QStringLiteral("in/d/e.txt")}, {});
    EXPECT_EQ(PanelCopy::missingEntries({QStringLiteral("in\\a.txt"), QStringLiteral("in\\d"), QStringLiteral("in\\b.txt")}, dir),
              QStringList{QStringLiteral("in\\b.txt")});
}

// The name window and the clash window answered in turn; what they were asked is kept.
struct Script {
    QList<std::pair<QString, QString>> names;  // typed name and extension; an empty name cancels
    // Answers of the clash window, as the cases below use them: 0 cancels, 1 replaces, 2 asks for
    // another name, 4 makes a duplicate.
    QList<int> clashes;
    QStringList clashPaths;
    int namesAsked = 0;

    // Both callbacks keep a pointer to this Script, so it has to live, and stay in its place, for
    // as long as the returned object is used.
    PanelCopy::InFolderAsk ask()
    {
        PanelCopy::InFolderAsk a;
        a.name = [this](QString &name, QString &ext) {
            // A cancelled window is not counted, which is why the "cancelled name" case expects 0.
            // Running out of names works as a cancel too, so a planner that asks too often ends
            // instead of looping.
            if (namesAsked >= names.size() || names[namesAsked].first.isEmpty())
                return false;
            name = names[namesAsked].first;
            ext = names[namesAsked].second;
            ++namesAsked;
            return true;
        };
        a.exists = [this](const QString &path, const QString &, const QString &) {
            // The path is noted before the answer, so the tests can also see which object was
            // asked about.
            clashPaths << path;
            // A question the test did not foresee gets 0, a cancel, and then shows up as a plan
            // that does nothing.
            return clashes.isEmpty() ? 0 : clashes.takeFirst();
        };
        return a;
    }
};

TEST(CopyCore, NamesOfACopyInItsOwnFolder)
{
    // These are real files because the planner looks on disk for taken names. "a b.txt" is there
    // to be hit by the cleaned form of "a:b".
    TestEnv::writeFile(QStringLiteral("f/report.txt"), "r");
    TestEnv::writeFile(QStringLiteral("f/a b.txt"), "x");
    TestEnv::makeDir(QStringLiteral("f/docs"));
    const QString f = WinPath::fromNative(TestEnv::home() + QStringLiteral("/f"));
    using A = PanelCopy::InFolderPlan::Action;
    struct Case {
        const char *what;
        // 0 is a file, 1 a folder and 2 an FTP work; a record made by the plan carries the same
        // number as its IconType.
        int type;
        QString source, offered, offeredExt;
        QList<std::pair<QString, QString>> names;
        QList<int> clashes;
        A action;
        QString target;         // under f
        // A record is expected only when the name on disk differs from the typed one, so
        // report2.txt needs none, while _report.txt has to remember that it is shown as report.
        QString recordWin;      // "" no record
        QString recordWinExt, recordNew;
        int namesAsked;
    };
    const QString report = f + QStringLiteral("\\report.txt");
    const QString docs = f + QStringLiteral("\\docs");
    // No such file is made, and "a b.url" is free as well, since the "a b.txt" on disk has another
    // extension.
    const QString site = f + QStringLiteral("\\site.url");
    const Case cases[] = {
        {"a free name", 0, report, "report", "txt", {{"report2", "txt"}}, {}, A::Copy, "report2.txt", {}, {}, {}, 1},
        {"own name duplicated", 0, report, "report", "txt", {{"report", "txt"}}, {4}, A::Copy, "_report.txt",
         "_report", "txt", "report", 1},
        {"own name renamed", 0, report, "report", "txt", {{"report", "txt"}, {"r3", ""}}, {2}, A::Copy, "r3", {}, {}, {}, 2},
        {"own name cancelled", 0, report, "report", "txt", {{"report", "txt"}}, {0}, A::Nothing, {}, {}, {}, {}, 1},
        {"own name replaced", 0, report, "report", "txt", {{"report", "txt"}}, {1}, A::Replace, "report.txt", {}, {}, {}, 1},
        {"forbidden characters", 0, report, "report", "txt", {{"a:b", "txt"}}, {}, A::Copy, "_a b.txt", "_a b", "txt", "a:b", 1},
        {"only forbidden characters", 0, report, "report", "txt", {{"*/: ", ""}}, {}, A::Nothing, {}, {}, {}, {}, 1},
        {"a folder is never replaced", 1, docs, "docs", "", {{"docs", ""}}, {1}, A::Nothing, {}, {}, {}, {}, 1},
        {"a folder duplicated", 1, docs, "docs", "", {{"docs", ""}}, {4}, A::Copy, "_docs", "_docs", "", "docs", 1},
        {"an FTP work", 2, site, "site", "", {{"a|b", ""}}, {}, A::Copy, "a b.url", "a b", "url", "a|b", 1},
        {"quotes become apostrophes", 0, report, "report", "txt", {{"say \"hi\"", "txt"}}, {}, A::Copy,
         "say ''hi''.txt", "say ''hi''", "txt", "say \"hi\"", 1},
        {"cancelled name", 0, report, "report", "txt", {}, {}, A::Nothing, {}, {}, {}, {}, 0},
    };
    for (const Case &c : cases) {
        // Each case gets a fresh Script, so no answers or counts carry over.
        Script s{c.names, c.clashes, {}, 0};
        const PanelCopy::InFolderRequest r{c.type, f, 0, c.source, c.offered, c.offeredExt};
        // The name table is empty, so here only the disk decides which names are taken.
        const PanelCopy::InFolderPlan plan = PanelCopy::planInFolder(r, NameTable{}, s.ask());
        EXPECT_EQ(plan.action, c.action) << c.what;
        EXPECT_EQ(s.namesAsked, c.namesAsked) << c.what;
        // A plan that does nothing has no target or record worth checking.
        if (c.action == A::Nothing)
            continue;
        EXPECT_EQ(plan.target, f + u'\\' + c.target) << c.what;
        // This is an assertion because the checks below read through the record. It compares
        // presence both ways, so a needless record fails as well.
        ASSERT_EQ(plan.record.has_value(), !c.recordWin.isEmpty()) << c.what;
        if (plan.record) {
            EXPECT_EQ(plan.record->WinName, c.recordWin) << c.what;
            EXPECT_EQ(plan.record->WinExtension, c.recordWinExt) << c.what;
            EXPECT_EQ(plan.record->NewName, c.recordNew) << c.what;
            EXPECT_EQ(plan.record->IconType, c.type) << c.what;
        }
    }
}

TEST(CopyCore, ADisplayNameTakenByAnotherObjectIsAskedAboutThatObject)
{
    TestEnv::writeFile(QStringLiteral("g/x.txt"), "x");
    TestEnv::writeFile(QStringLiteral("g/q b.txt"), "q");
    const QString g = WinPath::fromNative(TestEnv::home() + QStringLiteral("/g"));
    NameTable table;
    // The file "q b.txt" is shown as "q:b", so its name on disk and its display name can be hit
    // separately.
    table << NameRecord{QStringLiteral("q b"), QStringLiteral("txt"), QStringLiteral("q:b"), QStringLiteral("txt"), 0, 0, false};
    Script s{{{QStringLiteral("q:b"), QStringLiteral("txt")}}, {4}, {}, 0};
    const PanelCopy::InFolderPlan plan = PanelCopy::planInFolder(
        {0, g, 0, g + QStringLiteral("\\x.txt"), QStringLiteral("x"), QStringLiteral("txt")}, table, s.ask());
    // The typed "q:b" is cleaned to "q b" on disk, but the question is about the object shown
    // under that name, and its path is the one passed on.
    EXPECT_EQ(s.clashPaths, QStringList{g + QStringLiteral("\\q b.txt")});
    ASSERT_EQ(plan.action, PanelCopy::InFolderPlan::Action::Copy);
    // Answer 4 keeps both objects: "q b.txt" is taken, so the copy gets the underscore while its
    // record still shows "q:b".
    EXPECT_EQ(plan.target, g + QStringLiteral("\\_q b.txt"));
    ASSERT_TRUE(plan.record);
    EXPECT_EQ(plan.record->NewName, QStringLiteral("q:b"));

    // A name on disk already shown under another name leaves the typed one free as a display name.
    Script t{{{QStringLiteral("q b"), QStringLiteral("txt")}}, {}, {}, 0};
    const PanelCopy::InFolderPlan free = PanelCopy::planInFolder(
        {0, g, 0, g + QStringLiteral("\\x.txt"), QStringLiteral("x"), QStringLiteral("txt")}, table, t.ask());
    EXPECT_TRUE(t.clashPaths.isEmpty());
    // "q b" is free for display but taken on disk, so the copy is renamed without a question and
    // the record brings back the typed name.
    EXPECT_EQ(free.target, g + QStringLiteral("\\_q b.txt"));
    ASSERT_TRUE(free.record);
    EXPECT_EQ(free.record->NewName, QStringLiteral("q b"));
}

} // namespace
