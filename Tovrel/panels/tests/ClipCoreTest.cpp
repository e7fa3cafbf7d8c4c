// The clipboard's copy, private form and checked paste, and the special folders, without windows.

#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"
#include "Tovrel/services/ShellHelpers.h"
#include "Tovrel/panels/PanelClipboard.h"
#include "Tovrel/panels/PanelSpecial.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

using PanelClipboard::Row;

// Turns a path relative to the test's home into the Windows form that the clipboard and special
// folder functions take and return. With "src" the result ends in "\src", so the tests add further
// parts with backslashes.
QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + QLatin1Char('/') + relative);
}

// Builds a panel row with the same kind in both of its kind fields. A tableIndex of 0 means the
// row has no record in the name table; records count from 1, so index 1 is the first element of
// the list.
Row row(const QString &kind, const QString &text, const QString &type = {}, int alt = 0, int tableIndex = 0,
        const QVariant &tag = {})
{
    Row r;
    r.kind = r.smallKind = kind;
    r.text = text;
    r.type = type;
    r.altNumber = alt;
    r.tableIndex = tableIndex;
    r.tag = tag;
    return r;
}

} // namespace

// Each row kind lands where it belongs: files and folders as paths on disk, the shell's own
// objects in their lists, the navigation rows nowhere.
TEST(ClipCore, CopyPutsEachKindInItsPlace)
{
    // The same folder name exists in both places on purpose: one "Same" row of a merged view must
    // give two paths, one from the panel's folder and one from its alternative folder.
    TestEnv::makeDir(QStringLiteral("desk/Same"));
    TestEnv::makeDir(QStringLiteral("common/Same"));
    const PanelFileOp::Place place{win(QStringLiteral("desk")), {win(QStringLiteral("common"))}};
    NameTable table;
    // On disk the file is report.txt while the panel shows it as "Отчёт". The copy has to carry
    // the disk name, since the shown one does not exist as a file.
    NameRecord shown;
    shown.WinName = QStringLiteral("report");
    shown.WinExtension = QStringLiteral("txt");
    shown.NewName = QStringLiteral("Отчёт");
    table << shown;
    WorkList works{WorkEntry{QStringLiteral("w1"), {win(QStringLiteral("desk"))}}, WorkEntry{QStringLiteral("w2"), {}}};
    // The order matters twice: the expected lists below follow it, and the later check takes the
    // Work row as rows.at(10), so a row added above that one must move the index too. A type
    // starting with " ?" is a description and not an extension, which is why README gets no
    // suffix.
    const QList<Row> rows{
        row(QStringLiteral("Any_File"), QStringLiteral("a"), QStringLiteral("doc")),
        row(QStringLiteral("Any_File"), QStringLiteral("README"), QStringLiteral(" ?файл без расширения")),
        row(QStringLiteral("Any_File"), QStringLiteral("Отчёт"), QStringLiteral("txt"), 0, 1),
        row(QStringLiteral("FTP_CloseFold"), QStringLiteral("site")),
        row(QStringLiteral("CloseFold"), QStringLiteral("Same")),
        row(QStringLiteral("CloseFold"), QStringLiteral("..")),
        row(QStringLiteral("DirUp"), QStringLiteral("..")),
        row(QStringLiteral("Root"), QStringLiteral("r")),
        row(QStringLiteral("PTree"), QStringLiteral("p")),
        row(QStringLiteral("Relative"), QStringLiteral("rel")),
        row(QStringLiteral("Work"), QStringLiteral("w2"), {}, 0, 0, 2),
        row(QStringLiteral("Plans"), QStringLiteral("plan"), {}, 0, 0, QStringLiteral("subprj3.dat")),
        row(QStringLiteral("Package"), QStringLiteral("p0"), {}, 0, 0, QStringLiteral("package.dat")),
        row(QStringLiteral("Package"), QStringLiteral("p12"), {}, 0, 0, QStringLiteral("package12.dat")),
        row(QStringLiteral("Pack"), QStringLiteral("pack"), {}, 0, 0, 7),
        row(QStringLiteral("Sent"), QStringLiteral("letter"), {}, 0, 0, 9),
        row(QStringLiteral("User"), QStringLiteral("u"), {}, 0, 0, 3),
        row(QStringLiteral("SubDiv"), QStringLiteral("s"), {}, 0, 0, 4),
        row(QStringLiteral("JobTitle"), QStringLiteral("j"), {}, 0, 0, 5),
        row(QStringLiteral("Employee"), QStringLiteral("e"), {}, 0, 0, 6),
    };
    const QString d = win(QStringLiteral("desk")) + QLatin1Char('\\');
    const PanelClipboard::Copy c = PanelClipboard::collect(1, rows, place, QStringLiteral("C:\\prj"), table, works);
    // Six paths come out of the first six rows: the FTP row becomes a .url file, "Same" counts
    // twice, and the CloseFold row named ".." gives nothing although its kind is that of a folder.
    EXPECT_EQ(c.files, (QStringList{d + QStringLiteral("a.doc"), d + QStringLiteral("README"), d + QStringLiteral("report.txt"),
                                    d + QStringLiteral("site.url"), d + QStringLiteral("Same"),
                                    win(QStringLiteral("common")) + QStringLiteral("\\Same")}));
    EXPECT_TRUE(c.workCopied);
    // The row's tag is the work's number counted from 1, so tag 2 picks works.at(1).
    EXPECT_EQ(c.objects.CopiedWorks, WorkList{works.at(1)});
    // A plan is remembered by the project folder passed to collect and the file name in the row's
    // tag, while a package below is remembered by the panel's own folder.
    EXPECT_EQ(c.objects.CopiedPlans, (QList<PanelClipboard::CopiedPlan>{{QStringLiteral("C:\\prj"), QStringLiteral("subprj3.dat")}}));
    // Only the number between "package" and ".dat" is kept: package.dat gives an empty string and
    // package12.dat gives "12".
    EXPECT_EQ(c.objects.CopiedPackages,
              (QList<PanelClipboard::CopiedPackage>{{place.folder, QString()}, {place.folder, QStringLiteral("12")}}));
    // The second number tells the kinds apart, because the tag alone could be equal for both: 1
    // for a Pack row, 0 for a Sent row.
    EXPECT_EQ(c.objects.CopiedMailObjects, (QList<PanelClipboard::CopiedMailObject>{{7, 1}, {9, 0}}));
    // The kind codes are 0 for User, 1 for SubDiv, 2 for JobTitle and 4 for Employee. They are not
    // consecutive, so a code cannot be worked out from the order of the rows.
    EXPECT_EQ(c.objects.CopiedABObjects, (QList<PanelClipboard::CopiedABObject>{{3, 0}, {4, 1}, {5, 2}, {6, 4}}));

    // A work of the right panel is no object to copy.
    const PanelClipboard::Copy right = PanelClipboard::collect(4, {rows.at(10)}, place, {}, table, works);
    // The row is the one that gave a work for panel 1; only the panel number differs, so the
    // refusal comes from the panel and not from the row.
    EXPECT_FALSE(right.workCopied);
    EXPECT_TRUE(right.objects.isEmpty());
}

// The private form passes through the clipboard, where other bytes may turn up, so decode returns
// an empty optional for input it cannot read in full instead of keeping the part that was good.
TEST(ClipCore, PrivateFormReadsBackAndRefusesBrokenBytes)
{
    PanelClipboard::CopiedObjects o;
    o.CopiedWorks << WorkEntry{QStringLiteral("Сборка"), {QStringLiteral("C:\\a"), QStringLiteral("C:\\b")}, QStringLiteral("*.cpp")};
    o.CopiedPlans << PanelClipboard::CopiedPlan{QStringLiteral("C:\\p"), QStringLiteral("subprj.dat")};
    o.CopiedPackages << PanelClipboard::CopiedPackage{QStringLiteral("C:\\p"), QStringLiteral("2")};
    // A negative number and, in the next line, the largest signed 32-bit number must both come
    // back unchanged. They mark the accepted side of the range whose refused side is tested below.
    o.CopiedMailObjects << PanelClipboard::CopiedMailObject{-5, 1};
    o.CopiedABObjects << PanelClipboard::CopiedABObject{2147483647, 4};
    const std::optional<PanelClipboard::CopiedObjects> back = PanelClipboard::decode(PanelClipboard::encode(o));
    ASSERT_TRUE(back);
    // The work is compared by name and folders, the other lists as a whole. value(0) yields a
    // default entry if the list came back empty, so the test then fails on the comparison and does
    // not run past the end.
    EXPECT_EQ(back->CopiedWorks.value(0).Name, o.CopiedWorks.at(0).Name);
    EXPECT_EQ(back->CopiedWorks.value(0).Paths, o.CopiedWorks.at(0).Paths);
    EXPECT_EQ(back->CopiedPlans, o.CopiedPlans);
    EXPECT_EQ(back->CopiedPackages, o.CopiedPackages);
    EXPECT_EQ(back->CopiedMailObjects, o.CopiedMailObjects);
    EXPECT_EQ(back->CopiedABObjects, o.CopiedABObjects);

    // Each input breaks one rule: the top level is an object, each list is an array, pairs have
    // exactly two members of the right type, and numbers are whole and fit 32 bits. Cut to 32
    // bits, 4294967296 would turn into 0 and -2147483649 into 2147483647, both valid looking, so
    // the range has to be checked before narrowing. The work with twenty sevens shows that numbers
    // inside its comma-separated text are checked as well.
    for (const char *bytes : {"", "[]", "{\"mail\":{}}", "{\"mail\":[[1]]}", "{\"mail\":[[1,2,3]]}", "{\"mail\":[[1.5,0]]}",
                              "{\"mail\":[[4294967296,0]]}", "{\"addressBook\":[[\"1\",0]]}", "{\"plans\":[[1,2]]}",
                              "{\"works\":[5]}", "{\"works\":\"x\"}", "{\"plans\":[[\"a\",\"b\"]",
                              "{\"works\":[\"w,C:\\\\a,*.*,77777777777777777777,1,0,0\"]}",
                              "{\"mail\":[[7,14444444444444444444444444444]]}", "{\"mail\":[[-2147483649,0]]}"})
        EXPECT_FALSE(PanelClipboard::decode(QByteArray(bytes))) << bytes;
}

// The destination and the refusals of a paste, as the listed paths and the panel's folders give
// them; a path deleted since the copy leaves out itself alone.
TEST(ClipCore, PastePlanTakesEveryPathThatExists)
{
    TestEnv::writeFile(QStringLiteral("src/one.txt"), "1");
    TestEnv::writeFile(QStringLiteral("src/three.txt"), "3");
    TestEnv::makeDir(QStringLiteral("src/dir/inner"));
    TestEnv::makeDir(QStringLiteral("dst"));
    TestEnv::makeDir(QStringLiteral("alt2"));
    const QString src = win(QStringLiteral("src")), dst = win(QStringLiteral("dst"));
    // two.txt is listed but never written, so it plays the path deleted after the copy. It sits in
    // the middle to show that the entries after it are still taken.
    const QStringList listed{src + QStringLiteral("\\one.txt"), src + QStringLiteral("\\two.txt"), src + QStringLiteral("\\three.txt")};

    const PanelClipboard::PastePlan p = PanelClipboard::planPaste(listed, dst, {});
    EXPECT_FALSE(p.refused);
    // Sources and targets are parallel lists: the entry left out is dropped from both, so index 1
    // is three.txt in each.
    EXPECT_EQ(p.sources, (QStringList{listed.at(0), listed.at(2)}));
    EXPECT_EQ(p.targets, (QStringList{dst + QStringLiteral("\\one.txt"), dst + QStringLiteral("\\three.txt")}));
    EXPECT_EQ(p.missing, QStringList{listed.at(1)});
    EXPECT_TRUE(PanelClipboard::leftOutMessage(p).contains(listed.at(1)));

    // The panel's own folder is gone: the first existing alternative folder takes the paste.
    const PanelClipboard::PastePlan alt =
        PanelClipboard::planPaste(listed, win(QStringLiteral("gone")), {win(QStringLiteral("nope")), win(QStringLiteral("alt2"))});
    // The plan reports the folder it really chose, and pathNumber counts the alternative folders
    // from 1: "nope" is 1 and does not exist, "alt2" is 2.
    EXPECT_EQ(alt.destination, win(QStringLiteral("alt2")));
    EXPECT_EQ(alt.pathNumber, 2);

    // One refused paste: what is listed, the panel's folder, its alternative folders and the exact
    // message. With no alternative folders the message names the lost path; with some, none of
    // them existing, it is the general one.
    struct Refusal {
        QStringList files;
        QString target;
        QStringList alt;
        QString message;
    } refusals[] = {
        {listed, win(QStringLiteral("gone")), {}, QStringLiteral("Путь \r\n") + win(QStringLiteral("gone")) + QStringLiteral("\r\nне найден!")},
        {listed, win(QStringLiteral("gone")), {win(QStringLiteral("nope"))}, QStringLiteral("Не найдена папка, в которую нужно скопировать файлы!")},
        {{listed.at(0), src + QStringLiteral("\\dir\\")}, dst, {}, QStringLiteral("Буфер обмена не содержит файлов")},
        {{src + QStringLiteral("\\dir\\..")}, dst, {}, QStringLiteral("Буфер обмена не содержит файлов")},
        // Each entry in its turn: the first one's name before the place it would go to.
        {{src + QStringLiteral("\\dir\\"), listed.at(0)}, win(QStringLiteral("gone")), {}, QStringLiteral("Буфер обмена не содержит файлов")},
        {{listed.at(0), src + QStringLiteral("\\dir\\")}, win(QStringLiteral("gone")), {},
         QStringLiteral("Путь \r\n") + win(QStringLiteral("gone")) + QStringLiteral("\r\nне найден!")},
    };
    // A refusal covers the whole paste: one.txt before a nameless "dir\" entry is good by itself,
    // yet sources must stay empty so that nothing is copied in part. An entry ending in a
    // backslash or in ".." has no name to give its target.
    for (const Refusal &r : refusals) {
        const PanelClipboard::PastePlan q = PanelClipboard::planPaste(r.files, r.target, r.alt);
        EXPECT_TRUE(q.refused) << r.message.toStdString();
        EXPECT_EQ(q.message, r.message);
        EXPECT_TRUE(q.sources.isEmpty());
    }

    // A folder never goes into itself or onto itself.
    const PanelClipboard::PastePlan self =
        PanelClipboard::planPaste({src + QStringLiteral("\\dir"), listed.at(0)}, src + QStringLiteral("\\dir\\inner"), {});
    // The folder would have landed in src\dir\inner\dir, inside the tree being copied. Only that
    // entry is set aside; one.txt is still planned.
    EXPECT_EQ(self.intoItself, QStringList{src + QStringLiteral("\\dir")});
    EXPECT_EQ(self.sources, QStringList{listed.at(0)});
    const PanelClipboard::PastePlan same = PanelClipboard::planPaste({src + QStringLiteral("\\dir"), listed.at(0)}, src, {});
    // Pasting into src would put src\dir onto itself. The same holds for one.txt, but it stays
    // among the sources: the rule is for folders, and the file goes on to the copy engine.
    EXPECT_EQ(same.samePlace, QStringList{src + QStringLiteral("\\dir")});
    EXPECT_EQ(same.sources, QStringList{listed.at(0)});
}

// The links of a pasted project folder follow only a copy the engine really made; a copy the
// user cancelled in the conflict window and folders outside the roots carry none.
TEST(ClipCore, LinksFollowOnlyFoldersTheEngineCopied)
{
    // Held already has an Alpha with its own notes.txt, so a paste there clashes, while Beta is
    // empty and a paste there does not. Gamma lies outside both roots and is pasted along each
    // time to show that it never yields a link.
    TestEnv::writeFile(QStringLiteral("prj/Alpha/notes.txt"), "new");
    TestEnv::writeFile(QStringLiteral("prj/Alpha/more.txt"), "m");
    TestEnv::makeDir(QStringLiteral("prj/Beta"));
    TestEnv::writeFile(QStringLiteral("prj/Held/Alpha/notes.txt"), "old");
    TestEnv::writeFile(QStringLiteral("outside/Gamma/g.txt"), "g");
    const QString prj = win(QStringLiteral("prj")), arc = win(QStringLiteral("arc"));
    const QString alpha = prj + QStringLiteral("\\Alpha"), gamma = win(QStringLiteral("outside/Gamma"));
    // Runs the whole path of a paste: plan, joined lists, engine, then the links worked out from
    // the plan and the engine's result. The answer given is used for every clash of that run.
    auto paste = [&](const QString &target, FileOperation::Answer onClash) {
        const PanelClipboard::PastePlan plan = PanelClipboard::planPaste({alpha, gamma}, target, {});
        // Both lists start with an empty entry before they go to Concat. It has to be added to
        // both, or sources and targets would no longer match by position.
        QStringList sources{QString()}, targets{QString()};
        sources << plan.sources;
        targets << plan.targets;
        QString from, to;
        ShellHelpers::Concat(sources, targets, from, to);
        // FOF_MULTIDESTFILES pairs each source with the target at the same position; without it
        // the targets would not be read as one per source.
        FileOperation fo(FileOperation::FO_COPY, FileOperation::splitList(from), FileOperation::splitList(to),
                         FileOperation::FOF_MULTIDESTFILES | FileOperation::FOF_NOCONFIRMMKDIR | FileOperation::FOF_SILENT);
        fo.setConflictHandler([onClash](const FileOperation::Conflict &) { return FileOperation::Reply{onClash, true, {}}; });
        return PanelClipboard::linkCopies(plan, fo.run(), prj, arc);
    };
    const QString prjName = QDir(TestEnv::home() + QStringLiteral("/prj")).dirName();
    // Cancel is only the answer to a clash, and Beta has none, so the copy completes. The one link
    // pairs the full paths with names that start at the project folder's own name: prj\Alpha and
    // prj\Beta\Alpha.
    EXPECT_EQ(paste(prj + QStringLiteral("\\Beta"), FileOperation::Answer::Cancel),
              (QList<PanelClipboard::LinkCopy>{
                  {alpha, prj + QStringLiteral("\\Beta\\Alpha"), prjName + QStringLiteral("\\Alpha"),
                   prjName + QStringLiteral("\\Beta\\Alpha"), false, false}}));
    EXPECT_TRUE(paste(prj + QStringLiteral("\\Held"), FileOperation::Answer::Cancel).isEmpty());
    // Must be read before the Replace run below, which overwrites this file.
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + QStringLiteral("/prj/Held/Alpha/notes.txt")), QByteArray("old"));
    // A clash the user skips leaves the folder's copy incomplete: no links either.
    EXPECT_TRUE(paste(prj + QStringLiteral("\\Held"), FileOperation::Answer::Skip).isEmpty());
    // The size is 1 although two folders were pasted: Alpha gets its link, Gamma does not.
    EXPECT_EQ(paste(prj + QStringLiteral("\\Held"), FileOperation::Answer::Replace).size(), 1);

    // The code is 0 under the project root, 1 under the archive root and 2 elsewhere. Neither "x"
    // is created on disk, so the answer rests on the path text alone.
    EXPECT_EQ(PanelClipboard::rootCode(prj + QStringLiteral("\\x"), prj, arc), 0);
    EXPECT_EQ(PanelClipboard::rootCode(arc + QStringLiteral("\\x"), prj, arc), 1);
    EXPECT_EQ(PanelClipboard::rootCode(gamma, prj, arc), 2);
}

TEST(ClipCore, SpecialFoldersAndTheChosenFolder)
{
    // Takes the place of the registry: the leading digit is 0 for the user's values and 1 for
    // those common to all users, followed by the value's name.
    const QHash<QString, QString> table{{QStringLiteral("0Desktop"), QStringLiteral("C:\\u\\Desk")},
                                        {QStringLiteral("1Common Desktop"), QStringLiteral("C:\\all\\Desk")},
                                        {QStringLiteral("0Personal"), QStringLiteral("C:\\u\\Docs\\..\\..\\etc")},
                                        {QStringLiteral("0AppData"), QStringLiteral("C:\\u\\AD")}};
    // Asking for the common value "Common Desktop" looks up "1Common Desktop". A name not in the
    // table gives an empty string, which is how a folder that is not set looks to foldersOf.
    const PanelSpecial::Reader read = [&](bool common, const QString &v) {
        return table.value(QString::number(common ? 1 : 0) + v);
    };
    struct Case {
        const char *menu;
        QString folder;
        QStringList alt;
    } cases[] = {
        {"mnuRightDesktop", QStringLiteral("C:\\u\\Desk"), {QStringLiteral("C:\\all\\Desk")}},
        {"mnuViewDeskTop", QStringLiteral("C:\\u\\Desk"), {QStringLiteral("C:\\all\\Desk")}},
        // A folder that climbs out with ".." is refused; a missing twin gives no alternative folder.
        {"mnuRightMyDoc", QString(), {}},
        {"mnuRightStart", QString(), {}},
        {"mnuRightQuickLaunch", QStringLiteral("C:\\u\\AD\\Microsoft\\Internet Explorer\\Quick Launch"), {}},
    };
    for (const Case &c : cases) {
        const PanelSpecial::Item *item = PanelSpecial::itemOf(QString::fromLatin1(c.menu));
        ASSERT_TRUE(item) << c.menu;
        const PanelSpecial::Folders f = PanelSpecial::foldersOf(*item, read);
        EXPECT_EQ(f.folder, c.folder) << c.menu;
        EXPECT_EQ(f.alt, c.alt) << c.menu;
    }

    TestEnv::makeDir(QStringLiteral("pick/sub"));
    // Two bytes are enough, as the test below decides by extension and nothing here unpacks the
    // file.
    TestEnv::writeFile(QStringLiteral("pick/box.zip"), "PK");
    TestEnv::writeFile(QStringLiteral("pick/plain.txt"), "t");
    const QString pick = win(QStringLiteral("pick"));
    auto zip = [](const QString &file) { return file.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive); };
    // A chosen path and the three parts it splits into. For box.zip\docs\old these are the folder
    // holding the archive, the archive file itself and "docs\old" inside it; an ordinary folder
    // fills only the first.
    struct Choice {
        QString path;
        QString folder, archive, inner;
    } choices[] = {
        {pick + QStringLiteral("\\sub"), pick + QStringLiteral("\\sub"), {}, {}},
        {pick + QStringLiteral("\\box.zip"), pick, pick + QStringLiteral("\\box.zip"), {}},
        {pick + QStringLiteral("\\box.zip\\docs\\old"), pick, pick + QStringLiteral("\\box.zip"), QStringLiteral("docs\\old")},
        {pick + QStringLiteral("\\plain.txt\\x"), {}, {}, {}},
        {pick + QStringLiteral("\\sub\\..\\..\\.."), {}, {}, {}},
    };
    // A refused choice leaves all three parts empty. That happens when the path goes on past a
    // file that is no archive, as in plain.txt\x, and when it climbs with "..", here from sub to
    // above the test's home.
    for (const Choice &c : choices) {
        const PanelSpecial::Chosen ch = PanelSpecial::choose(c.path, zip);
        EXPECT_EQ(ch.folder, c.folder) << c.path.toStdString();
        EXPECT_EQ(ch.archiveFile, c.archive) << c.path.toStdString();
        EXPECT_EQ(ch.inner, c.inner) << c.path.toStdString();
    }
}
