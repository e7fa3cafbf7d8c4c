// Deleting selected objects on real folders: what the disk loses, and that relatives, work.lst,
// display names and the database links follow only what is really gone.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/Relatives.h"
#include "Quenta/cShell.h"
#include "Tovrel/services/ShellNames.h"
#include "Tovrel/panels/PanelDelete.h"
#include "Tovrel/panels/Works.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace PanelDelete;

namespace {

QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + u'/' + relative);
}

bool there(const QString &relative)
{
    const QFileInfo info(TestEnv::home() + u'/' + relative);
    return info.exists() || info.isSymLink();
}

// Builds a row as the panel would hand it over. alt is the number of the alternative folder the
// row comes from, 0 for the panel's own; tableIndex is its place in the display-name table counted
// from 1, with 0 for no entry.
Selected rowOf(int number, const QString &kind, const QString &text, const QString &type = {}, const QVariant &tag = {},
               int alt = 0, int tableIndex = 0)
{
    Selected s;
    s.number = number;
    s.row.kind = s.row.smallKind = kind;
    s.row.text = text;
    s.row.type = type;
    s.row.tag = tag;
    s.row.altNumber = alt;
    s.row.tableIndex = tableIndex;
    return s;
}

// The database calls of one run.
struct RecordingDatabases : Databases {
    // Each call becomes one line in the order it was made, so a test can compare order and
    // arguments at once.
    QStringList calls;
    bool officeLinked = true;
    void folderDeleted(const QString &key, bool arc, int shift) override
    {
        // The flags are written as 0 or 1: "folder prj\A 0 1" is the key prj\A, not in the
        // archive, deleted with shift 1.
        calls << QStringLiteral("folder %1 %2 %3").arg(key).arg(arc).arg(shift);
    }
    void deletePack(qint32 pack, const QString &key, bool arc, int shift) override
    {
        calls << QStringLiteral("pack %1 %2 %3 %4").arg(pack).arg(key).arg(arc).arg(shift);
    }
    void deleteLetter(qint32 letter, const QString &key, bool, qint32 pack, int shift) override
    {
        calls << QStringLiteral("letter %1 %2 %3 %4").arg(letter).arg(key).arg(pack).arg(shift);
    }
    void deletePerson(qint32 person) override { calls << QStringLiteral("person %1").arg(person); }
    // The answer comes from officeLinked, so a test can play an object that had no link to remove.
    bool unlinkOffice(qint32 object, const QString &kind, const QString &key, bool) override
    {
        calls << QStringLiteral("office %1 %2 %3").arg(object).arg(kind, key);
        return officeLinked;
    }
};

// Relatives are numbered from 1 to ListCount inclusive, so the loop must not start at 0.
QList<Relative> linksOf(const QString &relative)
{
    Relatives r;
    r.Read(win(relative));
    QList<Relative> out;
    for (int i = 1; i <= r.ListCount(); ++i)
        out << r.Listitems(i);
    return out;
}

// Reading before adding keeps the links the folder already has; saving a fresh object would
// replace them with this one.
void link(const QString &folder, const QString &name, const QString &path)
{
    Relatives r;
    r.Read(win(folder));
    r.AddItem({name, path});
    r.Save();
}

// A projects root with project A (a sub-project below it) linked both ways to project B, a
// work of the root, and a display name for A.
class DeleteRun : public testing::Test {
protected:
    void SetUp() override { build(QStringLiteral("t0/")); }
    // The disk deletion is replaced for the whole process, so it is reset even after a test that
    // never set it.
    void TearDown() override { setDiskDelete({}); }

    // The tree under its own folder, so every case of a table starts afresh.
    void build(const QString &at)
    {
        // p() puts this prefix before each path, so it has to be set before anything below is
        // written.
        base = at;
        table.clear();
        works.clear();
        relatives.clear();
        TestEnv::writeFile(p("prj/A/sub/x.txt"), "x");
        TestEnv::writeFile(p("prj/A/y.txt"), "y");
        TestEnv::makeDir(p("prj/B"));
        TestEnv::makeDir(p("arc"));
        // The projects root moves along with the tree; without this the setting would still point
        // to the folder of an earlier case.
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("Projects"), win(p("prj")));
        // Four links in all: A and A\sub each point to B, and B points back to both. Deleting A
        // must therefore take two links out of B.
        link(p("prj/A"), QStringLiteral("to B"), QStringLiteral("B"));
        link(p("prj/A/sub"), QStringLiteral("sub to B"), QStringLiteral("B"));
        link(p("prj/B"), QStringLiteral("to A"), QStringLiteral("A"));
        link(p("prj/B"), QStringLiteral("to sub"), QStringLiteral("A\\sub"));
        WorkEntry w;
        w.Name = QStringLiteral("Сборка");
        w.Paths = QStringList{win(p("prj/B"))};
        Works::WorksAppend(win(p("prj")), {w});
        ASSERT_TRUE(Works::Works_read(win(p("prj")), works));
        NameTable t;
        // The table is saved and read back rather than kept as built, so the rows refer to it as
        // loaded from disk. It holds one entry, A shown as "Проект А", hence table index 1 in
        // request().
        ShellNames::nnAddItemTo(t, QStringLiteral("A"), {}, QStringLiteral("Проект А"), {}, 1, 0);
        ShellNames::nnSaveTable(t, 0, win(p("prj")));
        ShellNames::nnReadTable(win(p("prj")) + QStringLiteral("\\Newname.dat"), table, 0);
        ASSERT_EQ(table.size(), 1);
    }
    QString p(const char *relative) const { return base + QString::fromUtf8(relative); }

    // The request points at the fixture's own table, works and relatives, so a run can change them
    // in place. The default rows are project A under number 3 and the work under number 5; a test
    // replaces or extends them as needed.
    Request request(int shift)
    {
        Request r;
        r.rows = {rowOf(3, QStringLiteral("CloseFold"), QStringLiteral("Проект А"), {}, {}, 0, 1),
                  rowOf(5, QStringLiteral("Work"), QStringLiteral("Сборка"), QStringLiteral(" Рабочий каталог"), 1)};
        r.shift = shift;
        r.inProjectTree = true;
        r.place = {win(p("prj")), {}};
        r.table = &table;
        r.works = &works;
        r.relatives = &relatives;
        r.projectsRoot = win(p("prj"));
        r.archiveRoot = win(p("arc"));
        return r;
    }

    QString base;
    NameTable table;
    WorkList works;
    QList<Relative> relatives;
};

// Runs the same deletion with different answers and disk results and compares each place that
// refers to A: files, back links, work.lst, display name and database calls. Those tied to the
// folder must change together or not at all.
TEST_F(DeleteRun, LinksFollowOnlyWhatIsReallyGone)
{
    enum class Disk { Engine, Fails };
    struct Case {
        const char *what;
        int shift;
        QList<int> answers;  // the program's question (the engine asks nothing more)
        Disk disk;
        bool gone;
        bool workGone;       // the work row names no object on disk: only No and Cancel keep it
        const char *dbCall;  // "" none
    } cases[] = {
        {"No to the question", 0, {Boxes::vbNo}, Disk::Engine, false, false, ""},
        {"a delete for good that failed", 1, {}, Disk::Fails, false, true, ""},
        {"a plain Delete whose move into the Trash failed", 0, {Boxes::vbYes}, Disk::Fails, false, true, ""},
        {"into the Trash after the one question", 0, {Boxes::vbYes}, Disk::Engine, true, true, "folder prj\\A 0 0"},
        {"for good", 1, {}, Disk::Engine, true, true, "folder prj\\A 0 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The position in the table names the folder, c0/ for the first case and c4/ for the last,
        // so no case sees what another one left.
        build(QStringLiteral("c%1/").arg(&c - cases));
        setDiskDelete({});
        // The failing disk leaves the files in place but reports an error for each path. The run
        // has to keep A's links then, while the work's entry still goes.
        if (c.disk == Disk::Fails)
            setDiskDelete([](const QStringList &paths, bool) {
                FileOperation::Result res;
                for (const QString &p : paths)
                    res.items << FileOperation::ItemResult{p, {}, FileOperation::Outcome::Failed, QStringLiteral("EIO")};
                return res;
            });
        // The answers are queued before the run, which asks while it works. A leftover answer
        // means that a question was never asked.
        for (int a : c.answers)
            TestEnv::boxes().answerMsg(a);
        RecordingDatabases db;
        const Outcome out = run(request(c.shift), db);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_EQ(there(p("prj/A/sub/x.txt")), !c.gone);
        const QList<Relative> backLinks = linksOf(p("prj/B"));
        // B starts with links to A and to A\sub. Both disappear with the folder, because the
        // sub-project is deleted along with it.
        EXPECT_EQ(backLinks.size(), c.gone ? 0 : 2);
        WorkList now;
        Works::Works_read(win(p("prj")), now);
        EXPECT_EQ(now.size(), c.workGone ? 0 : 1) << "work.lst";
        QString shown, ext;
        qint32 type = -1;
        EXPECT_EQ(ShellNames::nnLookupInFolder(win(p("prj")), QStringLiteral("A"), {}, shown, ext, type), !c.gone);
        // An empty dbCall stands for no call at all, so it is compared with an empty list and not
        // with one empty line.
        EXPECT_EQ(db.calls, c.dbCall[0] ? QStringList{QString::fromUtf8(c.dbCall)} : QStringList{});
        QList<int> gone;
        // Numbers are reported from the highest down, so the work's 5 comes before the folder's 3.
        // Removing rows in that order keeps the lower numbers valid.
        if (c.workGone)
            gone << 5;
        if (c.gone)
            gone << 3;
        EXPECT_EQ(out.gone, gone);

        // Only one case of the table gets here: the plain Delete that was confirmed and worked.
        // The whole folder must lie in the Trash, with its sub-project inside.
        if (c.gone && c.shift == 0) {
            const QString trash = TestEnv::home() + QStringLiteral("/.local/share/Trash/files/A/sub/x.txt");
            EXPECT_TRUE(QFileInfo::exists(trash)) << "undoable from the Trash";
        }
    }
}

// Shift value 4 asks for the shortcut's document as well, but only a document below the projects
// or archive root may be offered. The shortcut itself goes in all the cases, also when the answer
// about the document is No.
TEST_F(DeleteRun, AltDeleteTakesTheShortcutAndItsDocumentOnlyWhenAskedInsideTheRoots)
{
    TestEnv::writeFile(p("prj/B/doc.txt"), "d");
    TestEnv::writeFile(p("prj/B/tool.exe"), "t");
    TestEnv::writeFile(p("outside/doc.txt"), "o");
    const QString outsideUrl = QStringLiteral("[InternetShortcut]\r\nURL=file://") + TestEnv::home() + u'/' + p("outside/doc.txt") + QStringLiteral("\r\n");
    struct Case {
        const char *what;
        int shift;
        const char *shortcut;  // under prj/B
        const char *target;    // relative to the home, "" for a .url to outside/doc.txt
        QList<int> answers;
        const char *lost;      // the file that must be gone besides the shortcut, "" none
    } cases[] = {
        {"document inside the roots, Yes", 4, "l1.lnk", "prj/B/doc.txt", {Boxes::vbYes}, "prj/B/doc.txt"},
        {"document inside the roots, No", 4, "l2.lnk", "prj/B/doc.txt", {Boxes::vbNo}, ""},
        {"program inside the roots", 4, "l3.lnk", "prj/B/tool.exe", {}, ""},
        {"a way out of the roots by ..", 4, "l4.lnk", "prj/B/../../outside/doc.txt", {}, ""},
        {"file:/// outside the roots", 4, "l5.url", "", {}, ""},
        {"Shift alone", 1, "l6.lnk", "prj/B/doc.txt", {}, ""},
    };
    // In the fourth case prj/B/../../outside/doc.txt starts with the root's path but resolves to
    // outside/doc.txt. A plain comparison of the beginning would take it for an inside file.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString shortcut = p("prj/B/") + QString::fromUtf8(c.shortcut);
        if (QString::fromUtf8(c.shortcut).endsWith(QLatin1String(".url"))) {
            TestEnv::writeFile(shortcut, outsideUrl.toUtf8());
        } else {
            cShell shell;
            // CreateShellLink reports success as -1, the Basic value for True.
            ASSERT_EQ(shell.CreateShellLink(win(shortcut), win(p(c.target)), {}, {}, {}, 0, cShell::SHOWNORMAL), -1);
        }
        for (int a : c.answers)
            TestEnv::boxes().answerMsg(a, QStringLiteral("ярлык"));
        Request r = request(c.shift);
        const QString file = QString::fromUtf8(c.shortcut);
        // The name is split as a panel row shows it: l1.lnk becomes the text "l1" and the type
        // "lnk".
        r.rows = {rowOf(1, QStringLiteral("Any_File"), file.section(u'.', 0, 0), file.section(u'.', 1))};
        r.place = {win(p("prj/B")), {}};
        r.inProjectTree = false;
        RecordingDatabases db;
        run(r, db);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_FALSE(there(shortcut));
        for (const char *f : {"prj/B/doc.txt", "prj/B/tool.exe", "outside/doc.txt"})
            EXPECT_EQ(there(p(f)), qstrcmp(f, c.lost) != 0) << f;
        // The lost document is written again, because the following cases link to the same file.
        if (c.lost[0])
            TestEnv::writeFile(p(c.lost), "d");
    }
}

// The panel shows its own folder with alt1 and alt2 laid over it. Deleting D from alt1 also takes
// D in alt2, the later place, but not D in the earlier own folder. For the file only the copy in
// the row's own place goes.
TEST_F(DeleteRun, FolderNamesakesOfLaterAlternativeFoldersAndTheCompanionGoTogether)
{
    for (const char *f : {"own/D/1", "alt1/D/2", "alt2/D/3", "alt2/f.txt", "own/f.txt"})
        TestEnv::writeFile(QString::fromUtf8(f), "1");
    Request r = request(1);
    r.inProjectTree = false;
    r.place = {win(QStringLiteral("own")), {win(QStringLiteral("alt1")), win(QStringLiteral("alt2"))}};
    // D carries alternative number 1, which is alt1, and f carries 0, the panel's own folder. The
    // ".." row can't be deleted and must not appear among the gone numbers.
    r.rows = {rowOf(1, QStringLiteral("CloseFold"), QStringLiteral("D"), {}, {}, 1),
              rowOf(2, QStringLiteral("Any_File"), QStringLiteral("f"), QStringLiteral("txt")),
              rowOf(3, QStringLiteral("DirUp"), QStringLiteral(".."))};
    RecordingDatabases db;
    const Outcome out = run(r, db);
    EXPECT_TRUE(there(QStringLiteral("own/D/1"))) << "a folder of an earlier place stays";
    EXPECT_FALSE(there(QStringLiteral("alt1/D")));
    EXPECT_FALSE(there(QStringLiteral("alt2/D")));
    EXPECT_FALSE(there(QStringLiteral("own/f.txt")));
    EXPECT_TRUE(there(QStringLiteral("alt2/f.txt"))) << "a file's namesake stays";
    EXPECT_EQ(out.gone, QList<int>({2, 1}));
    EXPECT_TRUE(db.calls.isEmpty()) << "outside the project tree no link is touched";
}

TEST_F(DeleteRun, AProtectedPlanStopsTheRunBeforeTheDiskIsTouched)
{
    const QString plan = TestEnv::writeFile(p("prj/subprj1.dat"), "SPRJ");
    // Without write permission the plan counts as protected, and the run must refuse before it
    // deletes its other rows.
    QFile::setPermissions(plan, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Снимите защиту"));
    Request r = request(1);
    r.rows << rowOf(7, QStringLiteral("Plans"), QStringLiteral("План"), {}, QStringLiteral("subprj1.dat"));
    RecordingDatabases db;
    const Outcome out = run(r, db);
    // The stop has to leave everything as it was: A is still there, B keeps both links and no
    // database was called, although those rows could have been deleted.
    EXPECT_EQ(out.code, 75);
    EXPECT_TRUE(there(p("prj/subprj1.dat")));
    EXPECT_TRUE(there(p("prj/A/y.txt")));
    EXPECT_EQ(linksOf(p("prj/B")).size(), 2);
    EXPECT_TRUE(db.calls.isEmpty());
    // Writable again: it goes for good with the rest.
    QFile::setPermissions(plan, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The same request is used again, which works because the stopped run changed none of its
    // rows.
    run(r, db);
    EXPECT_FALSE(there(p("prj/subprj1.dat")));
}

// These rows live in databases, so the calls and the reported numbers are the only results to
// compare. Rows are handled from the highest number down: the office object of row 4 comes first,
// the pack of row 1 last.
TEST_F(DeleteRun, DatabaseObjectsGoAfterTheQuestionWithTheCurrentProjectsKey)
{
    struct Case {
        const char *what;
        int shift;
        QList<int> answers;
        bool officeLinked;
        QStringList calls;
        QList<int> gone;
    } cases[] = {
        {"No", 0, {Boxes::vbNo}, true, {}, {}},
        {"recycled", 0, {Boxes::vbYes}, true,
         {QStringLiteral("office 5 Org prj\\B"), QStringLiteral("person 3"), QStringLiteral("letter 9 prj\\B 2 0"),
          QStringLiteral("pack 7 prj\\B 0 0")},
         {4, 3, 2, 1}},
        {"for good, office object not linked", 1, {}, false,
         {QStringLiteral("office 5 Org prj\\B"), QStringLiteral("person 3"), QStringLiteral("letter 9 prj\\B 2 1"),
          QStringLiteral("pack 7 prj\\B 0 1")},
         {3, 2, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int a : c.answers)
            TestEnv::boxes().answerMsg(a);
        Request r = request(c.shift);
        // The key and the pack number come from the request and not from the rows. In "letter 9
        // prj\B 2 0" the 9 is the row's Tag, 2 the current pack and 0 the shift.
        r.currentKey = QStringLiteral("prj\\B");
        r.packNumber = 2;
        r.rows = {rowOf(1, QStringLiteral("Pack"), QStringLiteral("Стопка"), {}, 7),
                  rowOf(2, QStringLiteral("Inbox"), QStringLiteral("Письмо"), {}, 9),
                  rowOf(3, QStringLiteral("User"), QStringLiteral("Иванов"), {}, 3),
                  rowOf(4, QStringLiteral("Org"), QStringLiteral("Фирма"), {}, 5)};
        RecordingDatabases db;
        // When the office object wasn't linked, the call is still made, but row 4 is missing from
        // the gone numbers and stays in the panel.
        db.officeLinked = c.officeLinked;
        const Outcome out = run(r, db);
        EXPECT_EQ(db.calls, c.calls);
        EXPECT_EQ(out.gone, c.gone);
    }
}

// Deleting a relative removes the link from the open project and its mirror from the other one,
// with no folder deleted.
TEST_F(DeleteRun, ARelativeLeavesBothSidesAfterTheDisk)
{
    Relatives a;
    a.Read(win(p("prj/A")));
    // The row's Tag 1 refers to the first entry of this list, so it has to hold the link that A
    // has on disk.
    relatives = {a.Listitems(1)};
    Request r = request(1);
    r.place = {win(p("prj/A")), {}};
    r.rows = {rowOf(2, QStringLiteral("Relative"), QStringLiteral("to B"), QStringLiteral(" Родственный Проект"), 1)};
    RecordingDatabases db;
    const Outcome out = run(r, db);
    EXPECT_TRUE(out.relativesChanged);
    EXPECT_TRUE(relatives.isEmpty());
    EXPECT_TRUE(linksOf(p("prj/A")).isEmpty());
    const QList<Relative> b = linksOf(p("prj/B"));
    // B pointed to both A and A\sub. Only an exact match of the path may go; a comparison by
    // beginning would take the sub-project's link too.
    ASSERT_EQ(b.size(), 1) << "the mirror link of A goes, the one of A\\sub stays";
    EXPECT_EQ(b.at(0).Path, QStringLiteral("A\\sub"));
}

TEST_F(DeleteRun, TheArchiveRootGoesWholeWithItsLinksAlsoOutsideTheProjectTree)
{
    TestEnv::writeFile(p("arc/Old/done.txt"), "d");
    // The top of the tree lists the roots; the archive root's display name lies beside it.
    NameTable top;
    // The archive root is added first, so the row below refers to it with table index 1.
    ShellNames::nnAddItemTo(top, QStringLiteral("arc"), {}, QStringLiteral("Архив законченных проектов"), {}, 1, 0);
    ShellNames::nnAddItemTo(top, QStringLiteral("prj"), {}, QStringLiteral("Проекты"), {}, 1, 0);
    // The base ends in a slash; chopping it off turns "t0/" into the folder t0, where both roots
    // lie.
    ShellNames::nnSaveTable(top, 0, win(base.chopped(1)));
    Request r = request(1);
    r.inProjectTree = false;
    r.place = {QString(), {}};
    r.table = &top;
    r.rows = {rowOf(1, QStringLiteral("ArcPrj"), QStringLiteral("Архив законченных проектов"), {}, {}, 0, 1)};
    RecordingDatabases db;
    const Outcome out = run(r, db);
    EXPECT_FALSE(there(p("arc")));
    QString shown, ext;
    qint32 type = -1;
    // Only the deleted root loses its display name. The entry of prj in the same table must
    // survive the rewriting.
    EXPECT_FALSE(ShellNames::nnLookupInFolder(win(base.chopped(1)), QStringLiteral("arc"), {}, shown, ext, type));
    EXPECT_TRUE(ShellNames::nnLookupInFolder(win(base.chopped(1)), QStringLiteral("prj"), {}, shown, ext, type));
    // The call names the root's own key, arc, with the archive flag 1 and shift 1, although the
    // request says it is outside the project tree.
    EXPECT_EQ(db.calls, QStringList{QStringLiteral("folder arc 1 1")});
    EXPECT_EQ(out.gone, QList<int>{1});
}

// The status bar follows the run's stages once the user said Yes, each shown before its work:
// the disk deletion, the relatives, the check of what is gone and the display-name tables.
TEST_F(DeleteRun, TheStatusNamesEachStageAfterTheQuestion)
{
    const QString prepare = QStringLiteral("Подготовка списка удаляемых файлов, удаление объектов из баз писем и адресной книги ...");
    const QString disk = QStringLiteral("Удаление файлов и папок ...");
    // The trailing underscore keeps this name apart from the fixture's relatives, which the loop
    // below still fills.
    const QString relatives_ = QStringLiteral("Удаление Родственных проектов ...");
    const QString check = QStringLiteral("Проверка успешности удаления, корректировка данных ...");
    const QString names = QStringLiteral("Корректировка таблицы Новых имён ...");
    struct Case {
        const char *what;
        int shift;
        QList<int> answers;
        bool withFolder, withRelative;
        QStringList stages;
    } cases[] = {
        {"No shows nothing", 0, {Boxes::vbNo}, true, true, {}},
        {"a folder, a work and a relative", 1, {}, true, true, {prepare, disk, relatives_, check, names}},
        {"a person only: nothing for the disk", 0, {Boxes::vbYes}, false, false, {prepare, check, names}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        build(QStringLiteral("s%1/").arg(&c - cases));
        // The relative row belongs to the folder the panel shows, here the projects root itself,
        // so the link is stored there and loaded into relatives before the request is made.
        link(p("prj"), QStringLiteral("to B"), QStringLiteral("B"));
        Relatives own;
        own.Read(win(p("prj")));
        relatives = {own.Listitems(1)};
        Request r = request(c.shift);
        // With a person as the only row there is nothing on disk and no relative, so both of those
        // stages have to be left out of the texts.
        if (!c.withFolder)
            r.rows = {rowOf(1, QStringLiteral("User"), QStringLiteral("Иванов"), {}, 3)};
        if (c.withRelative)
            r.rows << rowOf(7, QStringLiteral("Relative"), QStringLiteral("to B"), QStringLiteral(" Родственный Проект"), 1);
        QStringList seen;
        QString atDisk;
        r.status = [&seen](const QString &text) { seen << text; };
        // Notes the last text shown at the moment the deletion is called and then really deletes.
        // value() gives an empty text when nothing was shown yet, so a missing status fails the
        // comparison instead of reading outside the list.
        setDiskDelete([&](const QStringList &paths, bool toTrash) {
            atDisk = seen.value(seen.size() - 1);
            return engineDelete(paths, toTrash);
        });
        for (int a : c.answers)
            TestEnv::boxes().answerMsg(a);
        RecordingDatabases db;
        run(r, db);
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
        EXPECT_EQ(seen, c.stages);
        // The check is limited to cases with a disk stage; in the others the deletion isn't
        // expected to run, and atDisk stays empty.
        if (c.stages.contains(disk))
            EXPECT_EQ(atDisk, disk) << "the text is up while the disk deletion runs";
    }
}

// A step that fails shows "Ошибка в модуле DelSelectedItems " with its number and description
// and the run goes on with the next object.
TEST_F(DeleteRun, AFailingStepShowsItsErrorAndTheNextGoesOn)
{
    // The override throws before anything is recorded, so the failed person leaves no line in the
    // calls.
    struct FailingPerson : RecordingDatabases {
        void deletePerson(qint32) override { throw Vb::VbError(3021, QStringLiteral("No current record")); }
    } db;
    Request r = request(1);
    r.currentKey = QStringLiteral("prj\\B");
    // Row 2 is handled before row 1, so the person fails first and the letter shows whether the
    // run goes on.
    r.rows = {rowOf(1, QStringLiteral("Inbox"), QStringLiteral("Письмо"), {}, 9),
              rowOf(2, QStringLiteral("User"), QStringLiteral("Иванов"), {}, 3)};
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Ошибка в модуле DelSelectedItems"));
    const Outcome out = run(r, db);
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    // back() needs at least one box, so the test ends here if none was shown.
    ASSERT_FALSE(TestEnv::boxes().shown().empty());
    EXPECT_EQ(TestEnv::boxes().shown().back().prompt,
              QStringLiteral("Ошибка в модуле DelSelectedItems \r\n3021 No current record"));
    // The mask leaves the bits that choose the icon and drops those for the buttons.
    EXPECT_EQ(TestEnv::boxes().shown().back().style & 0xF0, Boxes::vbCritical);
    // No pack number was set in the request, so the letter's call carries 0 for it, followed by
    // shift 1.
    EXPECT_EQ(db.calls, QStringList{QStringLiteral("letter 9 prj\\B 0 1")});
    EXPECT_EQ(out.gone, QList<int>{1}) << "the person stays, the letter after it goes";
}

} // namespace
