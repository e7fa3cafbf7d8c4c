// The rows a place gives, without a window: the unsorted-objects root, a composite project in
// its order with each kind gated by the filter, a work (template, sub-folder switch, hidden files,
// alternative folders), display names, a missing folder, file names and kinds, 64-bit sizes.

#include "Platform/Core/Vb.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/panels/PanelNames.h"
#include "Tovrel/panels/Works.h"
#include "Tovrel/panels/tests/ListingFixture.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace PanelListing;

namespace {

// Switches on the kinds that a plain project listing is tested with. Hidden objects, mail and the
// sub-folder template keep their defaults; the tests that need them set them themselves.
panelFiltr everything()
{
    panelFiltr f;
    f.ShowFolders = f.ShowWorks = f.ShowRelatives = f.ShowPlans = f.ShowPackages = f.ShowFiles = true;
    return f;
}

// One field of every row, in the rows' order.
QStringList column(const Listing &l, QString PanelRow::*field)
{
    // The field is passed as a pointer to member, so kinds and texts share this one loop.
    QStringList out;
    for (const PanelRow &r : l.rows)
        out << r.*field;
    return out;
}

QStringList kinds(const Listing &l)
{
    return column(l, &PanelRow::kind);
}

QStringList texts(const Listing &l)
{
    return column(l, &PanelRow::text);
}

// Used where rows follow the order in which the directory is read, which the file system does not
// fix. The list is taken by value, so the caller's copy keeps its order.
QStringList sorted(QStringList l)
{
    l.sort();
    return l;
}

// Finds the first row with the text, or null. The pointer leads into l.rows, so it holds only
// while that Listing lives and its rows are not changed; callers therefore keep the Listing in a
// variable.
const PanelRow *row(const Listing &l, const QString &text)
{
    for (const PanelRow &r : l.rows)
        if (r.text == text)
            return &r;
    return nullptr;
}

// Googletest makes a new object for each test, so every test gets its own freshly built fx and may
// delete or add files in it.
class ListingPlaceTest : public testing::Test {
protected:
    // A request with both roots set and the usual kinds switched on. Panel 1 is the default; tests
    // pass 4 to get a listing without the tree row and without works, relatives, packages and
    // plans.
    Request request(const QString &path, int panel = 1)
    {
        Request r;
        r.panel = panel;
        r.path = path;
        r.prj = fx.prj;
        r.arcPrj = fx.arcPrj;
        r.filter = everything();
        return r;
    }
    ListingFixture fx;
};

TEST_F(ListingPlaceTest, TheUnsortedObjectsRootHasTheTreeAndTheRoots)
{
    Listing l = List(request(QString()));
    // An empty path is what selects this place.
    EXPECT_EQ(l.place, Place::Root);
    EXPECT_EQ(kinds(l), (QStringList{"PTree", "Prj", "ArcPrj"}));
    EXPECT_EQ(texts(l), (QStringList{". ..", "Проекты", "Архив"}));
    EXPECT_EQ(l.rows[0].key, QStringLiteral("PTree"));
    EXPECT_TRUE(l.rows[1].key.isEmpty());
    EXPECT_EQ(l.fileCount, 0);

    QFile::remove(WinPath::toNative(fx.arcPrj + QStringLiteral("\\Newname.dat")));
    // The row of the archive depends on its folder being on disk, not on the setting, which
    // request still fills in.
    QDir(WinPath::toNative(fx.arcPrj)).removeRecursively();
    EXPECT_EQ(kinds(List(request(QString()))), (QStringList{"PTree", "Prj"}));
}

TEST_F(ListingPlaceTest, ACompositeProjectListsItsKindsInOrder)
{
    Listing l = List(request(fx.alpha));
    EXPECT_EQ(l.place, Place::Folder);
    // The first ten rows have a fixed order. There is one CloseFold because "old" is hidden, one
    // Package because the second has no title, and two Plans although subprj2.dat is hidden.
    EXPECT_EQ(kinds(l).mid(0, 10), (QStringList{"PTree", "Root", "DirUp", "CloseFold", "Work", "Work", "Relative",
                                                "Package", "Plans", "Plans"}))
        << texts(l).join(QLatin1Char('|')).toStdString();
    // Files come in directory order, so they are compared sorted. Three are plain, and Site.URL is
    // an FTP work that still stands among the files.
    EXPECT_EQ(sorted(kinds(l).mid(10)), (QStringList{"Any_File", "Any_File", "Any_File", "FTP_CloseFold"}));
    // Folders, works, relatives, packages and plans as the Part gives them; hidden ones left out.
    EXPECT_EQ(l.rows[3].text, QStringLiteral("docs"));
    EXPECT_EQ(l.rows[3].toolTip, fx.docs);
    // The own folder's sub-folders leave the folder-number column empty.
    EXPECT_EQ(l.rows[3].sub[Panels::ColAlt], QString());
    // Equals the index of the first Work row: three navigation rows and one folder come before it.
    EXPECT_EQ(l.Iw0, 4);
    EXPECT_EQ(l.rows[4].text, QStringLiteral("Отчёты"));
    // The tag of a work is its number in the list, counted from 1.
    EXPECT_EQ(l.rows[5].tag.toInt(), 2);
    EXPECT_EQ(l.rows[4].toolTip, fx.docs);
    EXPECT_EQ(l.rows[4].sub[Panels::ColType], QStringLiteral(" Рабочий каталог"));
    EXPECT_EQ(l.rows[6].text, QStringLiteral("Бета"));
    EXPECT_EQ(l.rows[7].text, QStringLiteral("Сборка"));
    EXPECT_EQ(l.rows[7].tag.toString(), QStringLiteral("package.dat"));
    EXPECT_EQ(l.rows[7].toolTip, QStringLiteral("Запуск по порядку"));
    // Title and file name are joined and compared as a set, so the order of the two plans does not
    // matter. The plan of format version 1 shows the general title "План работы".
    const QSet<QString> plans{l.rows[8].text + "=" + l.rows[8].tag.toString(), l.rows[9].text + "=" + l.rows[9].tag.toString()};
    EXPECT_EQ(plans, (QSet<QString>{"План А=subprj.dat", "План работы=subprj2.dat"}));
    // The index of the first file row, right behind the ten rows checked above.
    EXPECT_EQ(l.startIndex, 10);
    EXPECT_EQ(l.folderCount, 1);
    EXPECT_EQ(l.workCount, 2);
    EXPECT_EQ(l.fileCount, 4);
    EXPECT_TRUE(l.worksListed);
    EXPECT_EQ(l.works.size(), 2);
    EXPECT_EQ(l.relatives.size(), 1);

    // Each kind goes with its switch.
    struct Gate {
        bool panelFiltr::*flag;
        const char *kind;
    } gates[] = {{&panelFiltr::ShowFolders, "CloseFold"}, {&panelFiltr::ShowWorks, "Work"},
                 {&panelFiltr::ShowRelatives, "Relative"}, {&panelFiltr::ShowPackages, "Package"},
                 {&panelFiltr::ShowPlans, "Plans"}, {&panelFiltr::ShowFiles, "Any_File"}};
    for (const Gate &g : gates) {
        Request r = request(fx.alpha);
        r.filter.*g.flag = false;
        const QStringList k = kinds(List(r));
        EXPECT_FALSE(k.contains(QString::fromUtf8(g.kind))) << g.kind;
        // The listing must shrink by exactly the rows of the switched-off kind. All 14 rows less 2
        // works leave 12. ShowFiles also takes away the one FTP_CloseFold row, hence the extra 1:
        // 14 - 3 - 1 = 10.
        EXPECT_EQ(k.size(), kinds(l).size() - kinds(l).count(QString::fromUtf8(g.kind)) - (g.flag == &panelFiltr::ShowFiles ? 1 : 0))
            << g.kind;
    }
    // Hidden folders with the switch; a project shows hidden files never.
    Request hidden = request(fx.alpha);
    hidden.filter.ShowHidden = true;
    const Listing h = List(hidden);
    EXPECT_TRUE(kinds(h).contains(QStringLiteral("CloseFoldHidden")));
    // "old" has appeared, but secret.txt is still left out of the count.
    EXPECT_EQ(h.fileCount, 4);
}

TEST_F(ListingPlaceTest, NavigationRowsFollowThePanelAndThePlace)
{
    // The projects root in panel 1: ". .." alone.
    EXPECT_EQ(kinds(List(request(fx.prj))).mid(0, 2), (QStringList{"PTree", "CloseFold"}));
    // Panel 4 and a work: no tree row; works, relatives, packages and plans left out.
    Request right = request(fx.alpha, 4);
    const Listing r = List(right);
    EXPECT_EQ(kinds(r).mid(0, 3), (QStringList{"Root", "DirUp", "CloseFold"}));
    EXPECT_EQ(sorted(kinds(r).mid(3)), (QStringList{"Any_File", "Any_File", "Any_File", "FTP_CloseFold"}));
    // The flag tells a list that was not asked for from one that was read and found empty.
    EXPECT_FALSE(r.worksListed);
    // A trailing "\" goes.
    EXPECT_EQ(List(request(fx.alpha + QLatin1Char('\\'))).path, fx.alpha);
}

TEST_F(ListingPlaceTest, AWorkListsItsTemplateAtItsRootAndEverythingBelowUnlessAskedOtherwise)
{
    Request w = request(fx.docs);
    w.tmpl = QStringLiteral("*.doc");
    // These directory fields make the request a work; the plain request further down is for the
    // same folder and leaves them unset.
    w.ParDir = fx.alpha;
    w.RootDir = fx.docs;
    w.Par_dir = fx.alpha;
    // Takes the file name from the end of the tool tip, which holds the full path, because the
    // row's text lacks the extension.
    auto files = [](const Listing &l) {
        QStringList out;
        for (const PanelRow &r : l.rows)
            if (r.isFile)
                out << r.toolTip.section(QLatin1Char('\\'), -1);
        out.sort();
        return out;
    };
    Listing l = List(w);
    EXPECT_EQ(kinds(l).mid(0, 3), (QStringList{"Root", "DirUp", "CloseFold"}));
    // r2.txt does not fit the template and r3.doc is hidden.
    EXPECT_EQ(files(l), (QStringList{"r1.doc"}));
    EXPECT_EQ(l.templateUsed, QStringLiteral("*.doc"));
    w.filter.ShowHidden = true;
    EXPECT_EQ(files(List(w)), (QStringList{"r1.doc", "r3.doc"}));
    // filter looks for a plain substring here, so "?" is the character itself and no wildcard. The
    // suffix marks the hidden r3.doc.
    EXPECT_EQ(kinds(List(w)).filter(QStringLiteral("?h")), (QStringList{"Any_File?h"}));

    // Below the root: every file, or the template with the sub-folder switch.
    w.filter.ShowHidden = false;
    // RootDir stays at docs while the path moves below it; that difference decides whether the
    // template is used.
    w.path = fx.docs + QStringLiteral("\\sub");
    l = List(w);
    EXPECT_EQ(files(l), (QStringList{"s1.doc", "s2.txt"}));
    EXPECT_EQ(l.templateUsed, QStringLiteral("*.*"));
    w.filter.UseTemplateForSubfolders = true;
    EXPECT_EQ(files(List(w)), (QStringList{"s1.doc"}));

    // A plain folder ignores the template and hidden files.
    Request plain = request(fx.docs);
    plain.tmpl = QStringLiteral("*.doc");
    plain.filter.ShowHidden = true;
    // With ShowHidden on, r3.doc is still missing, and r2.txt is there despite the template.
    EXPECT_EQ(files(List(plain)), (QStringList{"r1.doc", "r2.txt"}));

    // Folders hidden by the work: navigation rows, then the files.
    w.path = fx.docs;
    // The path is back at the work's root, so "*.doc" applies again and r1.doc is the one file
    // left; "sub" gives no row.
    w.filter.ShowFolders = false;
    l = List(w);
    EXPECT_EQ(l.place, Place::HiddenWork);
    EXPECT_EQ(kinds(l), (QStringList{"Root", "DirUp", "Any_File"}));
    // A template of two masks gives a name matching both twice.
    w.tmpl = QStringLiteral("r1.*, *.doc");
    // r1.doc fits "r1.*" as well as "*.doc" and is not merged into one row. The blank after the
    // comma does not count as part of the second mask.
    EXPECT_EQ(files(List(w)), (QStringList{"r1.doc", "r1.doc"}));
}

TEST_F(ListingPlaceTest, AlternativeFoldersJoinWithTheirNumbers)
{
    Request r = request(fx.alpha, 4);
    // Alternative folders are numbered from 1 in the order of this list; the request's own folder
    // is number 0.
    r.altpathCol = QStringList{fx.other};
    const Listing l = List(r);
    QStringList folders, alt;
    for (const PanelRow &row : l.rows) {
        if (row.isFolder)
            folders << row.text + "/" + row.sub[Panels::ColAlt];
        if (row.isFile)
            alt << row.text + "/" + row.sub[Panels::ColAlt];
    }
    // "docs" exists in both folders and is listed once, for the own folder, with an empty number.
    // Only "extra" comes from the alternative one. Files of the own folder do carry their 0, as
    // the check for "a/0" shows.
    EXPECT_EQ(folders, (QStringList{"docs/", "extra/1"}));
    EXPECT_TRUE(alt.contains(QStringLiteral("x/1")));
    EXPECT_TRUE(alt.contains(QStringLiteral("a/0")));

    // A missing path with an alternative folder still lists it.
    r.path = fx.home + QStringLiteral("\\gone");
    const Listing m = List(r);
    // The place counts as a folder and not as missing, and its single file is x.txt.
    EXPECT_EQ(m.place, Place::Folder);
    EXPECT_EQ(m.fileCount, 1);
}

TEST_F(ListingPlaceTest, AMissingFolderSaysSoAndKeepsTheNavigationRows)
{
    const QString gone = fx.home + QStringLiteral("\\gone");
    // The answer is set before List is called, because the box comes up inside that call.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Папка ") + gone + QStringLiteral(" Не найдена"));
    const Listing l = List(request(gone));
    EXPECT_EQ(l.place, Place::Missing);
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    // The style is masked, so other bits set along with the icon do not matter.
    EXPECT_EQ(TestEnv::boxes().shown()[0].style & Boxes::vbCritical, Boxes::vbCritical);
    // The tree row comes last here, whereas in an existing folder it comes first.
    EXPECT_EQ(kinds(l), (QStringList{"Root", "DirUp", "PTree"}));
}

TEST_F(ListingPlaceTest, AMissingFolderOnARemovableDriveListsItsMediumOrSaysTheDriveIsNotReady)
{
    const QString medium = TestEnv::makeDir(QStringLiteral("medium"));
    TestEnv::writeFile(QStringLiteral("medium/on-disk.txt"), "x");
    // Lets the drive letter lead to a test folder. The mapping is shared state, so it has to be
    // reset before the test ends.
    WinPath::setMapping(QStringLiteral("A:"), medium);
    Request r = request(QStringLiteral("A:\\gone"), 4);
    // Answers 2 for the drive under test and 3 for any other. It compares with "A:\", so the
    // listing has to ask with the trailing "\".
    r.driveType = [](const QString &root) { return root == u"A:\\" ? 2 : 3; };
    Listing l = List(r);
    // A:\gone does not exist but the drive can be read, so the listing falls back to the drive
    // itself and its path becomes "A:", without a box.
    EXPECT_TRUE(l.driveRoot);
    EXPECT_EQ(l.path, QStringLiteral("A:"));
    EXPECT_EQ(l.place, Place::Folder);
    EXPECT_TRUE(row(l, QStringLiteral("on-disk")));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());

    // No medium: the navigation rows, then the box without an icon.
    WinPath::setMapping(QStringLiteral("A:"), medium + QStringLiteral("/absent"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Устройство A: не готово. Вставьте сменный диск и повторите операцию"));
    l = List(r);
    // Reset right after the call, because the ASSERT below may leave the test early and the
    // mapping would then stay for later tests.
    WinPath::reset();
    EXPECT_EQ(l.place, Place::Missing);
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(TestEnv::boxes().shown()[0].style, 0);
    EXPECT_EQ(kinds(l), (QStringList{"Root", "DirUp"}));
    // The panel is handed its navigation rows before the box comes up.
    WinPath::setMapping(QStringLiteral("A:"), medium + QStringLiteral("/absent"));
    QStringList handed;
    // Starts as true, so the test also fails if the callback is never called.
    bool boxBefore = true;
    r.notReady = [&](std::vector<PanelRow> &rows) {
        // The box from the listing before is still in the record, so a size above 1 would mean
        // that the new one has already come up.
        boxBefore = TestEnv::boxes().shown().size() > 1;
        for (const PanelRow &x : rows)
            handed << x.kind;
        rows.clear();
    };
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("не готово"));
    l = List(r);
    WinPath::reset();
    EXPECT_FALSE(boxBefore);
    EXPECT_EQ(handed, (QStringList{"Root", "DirUp"}));
    // The callback has emptied the rows it was handed, and the returned listing does not fill them
    // again.
    EXPECT_TRUE(l.rows.empty());
}

TEST_F(ListingPlaceTest, FileNamesKindsAndKeys)
{
    const QString f = ListingFixture::folder(fx.home, QStringLiteral("names"));
    // The name is split at its last dot: "report.final.doc" gives "report.final" and "doc". A dot
    // at the end leaves nothing behind it and counts as no extension. ".profile" has an empty text
    // and is hidden without any attribute being set. The two shortcuts share an extension and
    // differ in kind by their contents.
    struct Case {
        const char *name;
        const char *text;
        const char *type;
        const char *kind;
    } cases[] = {
        {"report.final.doc", "report.final", "doc", "Any_File"},
        {"README", "README", " ?файл без расширения", "Any_File"},
        {"notes.", "notes", " ?файл без расширения", "Any_File"},
        {".profile", "", "profile", "Any_File?h"},
        {"plain.url", "plain", "url", "Any_File"},
        {"Site.URL", "Site", " Рабочий каталог удалённый", "FTP_CloseFold"},
    };
    for (const Case &c : cases)
        ListingFixture::file(f, QString::fromUtf8(c.name));
    // Replaces the single byte written by the loop. With an http address the shortcut stays a
    // plain file; the ftp one below becomes a work.
    ListingFixture::file(f, QStringLiteral("plain.url"), "[InternetShortcut]\r\nURL=http://example.org/\r\n");
    ListingFixture::file(f, QStringLiteral("Site.URL"), "[InternetShortcut]\r\nURL=ftp://example.org/\r\n");
    Request r = request(f, 4);
    r.filter.ShowHidden = true;
    r.ParDir = f;  // a work shows hidden files
    r.RootDir = f;
    const Listing l = List(r);
    for (const Case &c : cases) {
        const PanelRow *p = nullptr;
        // Rows are found by full path, since the text can be empty, as it is for ".profile".
        for (const PanelRow &x : l.rows)
            if (x.toolTip == f + QLatin1Char('\\') + QString::fromUtf8(c.name))
                p = &x;
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->text, QString::fromUtf8(c.text)) << c.name;
        EXPECT_EQ(p->sub[Panels::ColType], QString::fromUtf8(c.type)) << c.name;
        EXPECT_EQ(p->kind, QString::fromUtf8(c.kind)) << c.name;
        // The list the panel does not show carries the plain kind (an FTP work its own).
        EXPECT_EQ(p->otherKind, p->kind == Kind::FtpFolder ? QString() : Kind::AnyFile) << c.name;
    }
    const PanelRow *ftp = row(l, QStringLiteral("Site"));
    ASSERT_TRUE(ftp);
    // An FTP work keeps its file name in the tag, because the text has lost the extension.
    EXPECT_EQ(ftp->tag.toString(), QStringLiteral("Site.URL"));
    // Both keys the kind when both lists show it.
    r.showLarge = r.showSmall = true;
    const PanelRow *hidden = nullptr;
    // Kept in a variable because the pointer found below leads into its rows.
    const Listing both = List(r);
    for (const PanelRow &x : both.rows)
        if (x.kind == Kind::AnyFileHidden)
            hidden = &x;
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(hidden->otherKind.isEmpty());
}

// The table view's date is the file's time in the local zone on either side of a change of
// offset (one on the hour, one on the half hour), and its attributes are the stored bits with
// ReadOnly from the file's write permission.
TEST_F(ListingPlaceTest, TheTableViewShowsLocalTimesAcrossOffsetChangesAndTheFilesAttributes)
{
    const QString f = ListingFixture::folder(fx.home, QStringLiteral("times"));
    const QString native = WinPath::toNative(f);
    // Times 0 and 1 are the last second before the change of offset and the first one after it;
    // times 2 and 3 lie further off on either side. For Berlin they read 1:59:59, 3:00:00, 1:30:00
    // and 4:00:00, and for St. John's 1:59:59, 3:00:00, 1:40:00 and 3:29:59. Using one offset for
    // all the files would put some of them an hour out.
    const struct {
        const char *zone;
        qint64 utc[4];  // seconds since the epoch
    } zones[] = {
        // Berlin: +1 to +2 at 2026-03-29 01:00 UTC.
        {"Europe/Berlin", {1774745999, 1774746000, 1774744200, 1774749600}},
        // St. John's: -3:30 to -2:30 at 2026-03-08 05:30 UTC, inside an hour of UTC.
        {"America/St_Johns", {1772947799, 1772947800, 1772946600, 1772949599}},
    };
    const QByteArray oldTz = qgetenv("TZ");
    // qgetenv gives an empty value both for an empty TZ and for none, so this remembers which of
    // the two to restore at the end.
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    for (const auto &z : zones) {
        // A zone that the system has no data for is passed over, as its local times could not be
        // worked out.
        if (!QFile::exists(QStringLiteral("/usr/share/zoneinfo/") + QLatin1String(z.zone)))
            continue;
        // The C library keeps the zone it has already read, so tzset must follow each change of
        // TZ.
        qputenv("TZ", z.zone);
        ::tzset();
        // The second zone starts with new files, without the attributes set in the first round.
        QDir(native).removeRecursively();
        QDir().mkpath(native);
        for (int i = 0; i < 4; ++i) {
            const QString path = native + QStringLiteral("/t%1.txt").arg(i);
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            // setFileTime needs an open file. Nothing is written afterwards, so closing it does
            // not move the time.
            ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(z.utc[i], Qt::UTC), QFileDevice::FileModificationTime));
            file.close();
        }
        ASSERT_TRUE(Files::setNativeAttributes(native + QStringLiteral("/t1.txt"), Files::vbReadOnly | Files::vbArchive));
        ASSERT_TRUE(Files::setNativeAttributes(native + QStringLiteral("/t2.txt"), 0));
        Request r = request(f, 4);
        r.view = 3;
        const Listing l = List(r);
        // Each letter has its own place in a text four characters wide. t1 has both bits and t2
        // none; t0 and t3, whose attributes nobody set, show as archive.
        const char *attrs[] = {"a   ", "ar  ", "    ", "a   "};
        for (int i = 0; i < 4; ++i) {
            const PanelRow *p = row(l, QStringLiteral("t%1").arg(i));
            ASSERT_TRUE(p);
            // Without a time spec the result is in local time, so it follows the zone set for this
            // round.
            const QDateTime local = QDateTime::fromSecsSinceEpoch(z.utc[i]);
            EXPECT_EQ(p->sub[Panels::ColDate], Vb::FormatDate(local, QStringLiteral("dd.MM.yyyy H:mm:ss")))
                << z.zone << ' ' << i;
            EXPECT_EQ(p->date, local) << z.zone << ' ' << i;
            EXPECT_EQ(p->sub[Panels::ColAttr], QLatin1String(attrs[i])) << z.zone << ' ' << i;
        }
        QFile::setPermissions(native + QStringLiteral("/t1.txt"), QFile::ReadOwner | QFile::WriteOwner);
    }
    if (hadTz)
        qputenv("TZ", oldTz);
    else
        qunsetenv("TZ");
    ::tzset();
}

// A file time at midnight shows as its date alone, as the system's default text gives it; any
// other time to the second, without its fraction.
TEST_F(ListingPlaceTest, TheTableViewShowsAMidnightFileTimeAsItsDateAlone)
{
    const QString f = ListingFixture::folder(fx.home, QStringLiteral("midnight"));
    const QString native = WinPath::toNative(f);
    // The fraction is cut before the test for midnight: 0:00:00.400 counts as midnight and shows
    // no time. It is cut and not rounded, since 7:08:09.900 stays at 09.
    const std::pair<QDateTime, const char *> times[] = {
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0, 0, 400)), "05.03.2024"},
        {QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9, 900)), "05.03.2024 7:08:09"}};
    int i = 0;
    for (const auto &[time, text] : times) {
        QFile file(native + QStringLiteral("/m%1.txt").arg(i++));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
        file.close();
    }
    Request r = request(f, 4);
    r.view = 3;
    const Listing l = List(r);
    for (int n = 0; n < 2; ++n) {
        const PanelRow *p = row(l, QStringLiteral("m%1").arg(n));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->sub[Panels::ColDate], QLatin1String(times[n].second)) << n;
    }
}

TEST_F(ListingPlaceTest, TheTableViewShowsSizesOfTwoGigabytesAndMore)
{
    const QString f = ListingFixture::folder(fx.home, QStringLiteral("big"));
    // 2147483647 is the largest signed 32-bit number and 2147483648 the first that overflows it;
    // 5000000000 goes past the unsigned range of 4294967295 as well.
    const qint64 sizes[] = {0, 2147483647LL, 2147483648LL, 5000000000LL};
    for (qint64 s : sizes) {
        // The size is also the file's name, and without an extension the row's text is the whole
        // name, so each row can be looked up by its size.
        QFile file(WinPath::toNative(f + QStringLiteral("\\f") + QString::number(s)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(s));  // sparse
    }
    Request r = request(f, 4);
    r.view = 3;
    const Listing l = List(r);
    ASSERT_EQ(l.fileCount, 4);
    for (qint64 s : sizes) {
        const PanelRow *p = row(l, QStringLiteral("f") + QString::number(s));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->size, s);
        EXPECT_EQ(p->sub[Panels::ColSize], SizeText(s));
        EXPECT_EQ(p->sub[Panels::ColAttr], QStringLiteral("a   "));
        EXPECT_TRUE(p->date.isValid());
    }
    // Everything but the digits is dropped, so the check does not depend on how the text is
    // grouped or on its unit.
    EXPECT_EQ(SizeText(5000000000LL).remove(QRegularExpression(QStringLiteral("\\D"))), QStringLiteral("5000000000"));
    // Other views leave the columns for later.
    r.view = 2;
    // Rows 0 and 1 are Root and DirUp; with no folders here, row 2 is the first file.
    EXPECT_TRUE(List(r).rows[2].sub[Panels::ColSize].isEmpty());
}

// A folder larger than one pass of file questions, asked on several threads: each row has the
// size, date and write access of its own file, on both sides of every pass and share.
TEST_F(ListingPlaceTest, TheTableViewOfALargeFolderGivesEachRowItsOwnFilesFacts)
{
    const QString f = ListingFixture::folder(fx.home, QStringLiteral("large"));
    const QByteArray native = QFile::encodeName(WinPath::toNative(f));
    constexpr int kFiles = 70000;
    // Picks the files that get a size, a time and no write bit: every 4099th, the neighbours 65535
    // and 65536, and the last. The rest stay empty and writable, so facts given to the wrong row
    // would show.
    const auto special = [](int i) { return i % 4099 == 0 || i == 65535 || i == 65536 || i == kFiles - 1; };
    for (int i = 0; i < kFiles; ++i) {
        const QByteArray path = native + "/n" + QByteArray::number(i) + ".dat";
        // The mode applies to later opens, so this descriptor can write even to a file created as
        // 0444.
        const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, special(i) ? 0444 : 0644);
        ASSERT_GE(fd, 0);
        if (special(i)) {
            // The size is i + 1, so that file 0 also differs from the empty ones. The time is set
            // after this step, because changing the size would renew it.
            ASSERT_EQ(::ftruncate(fd, i + 1), 0);
            // UTIME_OMIT leaves the access time as it is; the modification time differs for each
            // file.
            const timespec times[2] = {{0, UTIME_OMIT}, {1700000000 + i, 0}};
            ASSERT_EQ(::futimens(fd, times), 0);
        }
        ::close(fd);
    }
    // Shortcuts to FTP places are works wherever they fall among the rows.
    constexpr int kShortcuts = 9;
    for (int k = 0; k < kShortcuts; ++k)
        ListingFixture::file(f, QStringLiteral("place%1.url").arg(k),
                             k % 3 ? "[InternetShortcut]\r\nURL=ftp://example.org/\r\n" : "[InternetShortcut]\r\nURL=http://example.org/\r\n");
    Request r = request(f, 4);
    r.view = 3;
    const Listing l = List(r);
    ASSERT_EQ(l.fileCount, kFiles + kShortcuts);
    // The rows come in the order of the folder's read.
    QStringList read;
    // The folder has not changed since the listing, so a second scan gives the order to compare
    // with.
    for (const DirEntry &e : ScanFolder(f).entries)
        if (!e.folder)
            read << e.name;
    QStringList listed;
    for (const PanelRow &p : l.rows)
        if (p.isFile)
            listed << p.toolTip.section(u'\\', -1);
    EXPECT_EQ(listed, read);
    int checked = 0, places = 0;
    for (const PanelRow &p : l.rows) {
        if (!p.isFile)
            continue;
        if (p.text.startsWith(u"place")) {
            // Follows the rule of the loop that wrote the shortcuts: numbers divisible by 3 are
            // http, the others ftp.
            const bool ftp = p.text.mid(5).toInt() % 3 != 0;
            EXPECT_EQ(p.kind, ftp ? Kind::FtpFolder : Kind::AnyFile) << p.text.toStdString();
            EXPECT_EQ(p.tag, ftp ? QVariant(p.text + QStringLiteral(".url")) : QVariant());
            places += ftp;
            continue;
        }
        const int i = p.text.mid(1).toInt();
        SCOPED_TRACE(p.text.toStdString());
        if (!special(i)) {
            // ASSERT stops at the first wrong row; a general error would otherwise be reported for
            // nearly 70000 of them.
            ASSERT_EQ(p.size, 0);
            ASSERT_EQ(p.sub[Panels::ColAttr], QStringLiteral("a   "));
            continue;
        }
        ++checked;
        EXPECT_EQ(p.size, i + 1);
        EXPECT_EQ(p.sub[Panels::ColSize], SizeText(i + 1));
        EXPECT_EQ(p.sub[Panels::ColDate],
                  Vb::FormatDate(QDateTime::fromSecsSinceEpoch(1700000000 + i), QStringLiteral("dd.MM.yyyy H:mm:ss")));
        // No write bit: read-only, for root too.
        EXPECT_EQ(p.sub[Panels::ColAttr], QStringLiteral("ar  "));
    }
    // The multiples of 4099 from 0 to 69683 are 18 files; 65535, 65536 and 69999 bring them to 21.
    EXPECT_EQ(checked, 21);
    // Of the numbers 0 to 8, the three divisible by 3 are http, which leaves six.
    EXPECT_EQ(places, 6);
}

// The works list of a folder is read in any letter case of its name, and none is listed for a
// folder without one.
TEST_F(ListingPlaceTest, ALargeFolderIsTakenInBatchesWithoutTheDatabasesSideFiles)
{
    // A projects root: its databases' side files are no rows, wherever they fall in a batch.
    const QString root = ListingFixture::folder(fx.home, QStringLiteral("root"));
    const QByteArray native = QFile::encodeName(WinPath::toNative(root));
    // Enough for two full batches and a rest smaller than a batch, even after the side files are
    // left out.
    constexpr int kFiles = 2 * int(Request::kRowsTaken) + 100;
    for (int i = 0; i < kFiles; ++i) {
        // Numbers 7, 1507, 3007 and so on become side files, so gaps fall at different points of
        // the batches.
        const QByteArray name = i % 1500 == 7 ? "Email" + QByteArray::number(i) + ".mdb-wal" : "n" + QByteArray::number(i) + ".dat";
        const int fd = ::open((native + '/' + name).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    QStringList read;
    for (const DirEntry &e : ScanFolder(root).entries)
        if (!e.folder && !isDatabaseSideFile(e.name))
            read << e.name;
    // View 3 fills the table columns and view 2 does not; the batches must come out alike in both.
    for (const int view : {2, 3}) {
        SCOPED_TRACE(view);
        Request r = request(root, 4);
        // Makes this folder the projects root, the place where the side files are left out.
        r.prj = root;
        r.view = view;
        QStringList taken;
        std::vector<size_t> batches, remaining;
        // The callback copies the names and leaves the rows alone. The checks below then show that
        // no row is handed over twice and that the number still to come goes down.
        r.takeRows = [&](std::vector<PanelRow> &rows, size_t left) {
            batches.push_back(rows.size());
            remaining.push_back(left);
            for (const PanelRow &p : rows)
                if (p.isFile)
                    taken << p.text + u'.' + p.sub[Panels::ColType];
        };
        const Listing l = List(r);
        // The rest that did not fill a batch is returned in the listing, so it is added after the
        // batches to complete the order.
        for (const PanelRow &p : l.rows)
            if (p.isFile)
                taken << p.text + u'.' + p.sub[Panels::ColType];
        // Every file once, in the order of the folder's read, each with its own name.
        EXPECT_TRUE(taken == read) << taken.size() << " rows of " << read.size() << " files";
        // The count covers all the files, including those whose rows were already handed over and
        // are no longer in l.rows.
        EXPECT_EQ(l.fileCount, read.size());
        ASSERT_EQ(batches.size(), 2u);
        EXPECT_EQ(batches[0], Request::kRowsTaken);
        EXPECT_EQ(batches[1], Request::kRowsTaken);
        EXPECT_GT(remaining[0], remaining[1]);
        // The rest must be smaller than a batch, or it would have been handed over too.
        EXPECT_LT(l.rows.size(), Request::kRowsTaken);
    }
}

TEST_F(ListingPlaceTest, TheWorksListIsFoundInAnyLetterCase)
{
    const QString f = ListingFixture::folder(fx.home, QStringLiteral("cased"));
    const QString list = WinPath::toNative(f) + QStringLiteral("/WORK.LST");
    // The copy puts alpha's two works under a name in capitals, in a folder that has no other
    // list.
    ASSERT_TRUE(QFile::copy(WinPath::toNative(Works::fileOf(fx.alpha)), list));
    Listing l = List(request(f));
    EXPECT_TRUE(l.worksListed);
    EXPECT_EQ(l.workCount, 2);
    ASSERT_TRUE(QFile::remove(list));
    l = List(request(f));
    // The count of works comes from the file on disk at each listing; nothing is kept from the one
    // before.
    EXPECT_EQ(l.workCount, 0);
}

TEST_F(ListingPlaceTest, TheLinksFileIsFoundInAnyLetterCase)
{
    const QString f = ListingFixture::folder(fx.home, QStringLiteral("linked"));
    const QString links = WinPath::toNative(f) + QStringLiteral("/RELATIVES.DAT");
    ASSERT_TRUE(QFile::copy(WinPath::toNative(fx.alpha) + QStringLiteral("/Relatives.dat"), links));
    Listing l = List(request(f));
    EXPECT_TRUE(l.relativesListed);
    EXPECT_EQ(l.relatives.size(), 1);
    ASSERT_TRUE(QFile::remove(links));
    l = List(request(f));
    // Still true without the file: the flag says that the links were looked for, not that there
    // were any.
    EXPECT_TRUE(l.relativesListed);
    EXPECT_TRUE(l.relatives.isEmpty());
}

TEST_F(ListingPlaceTest, DisplayNamesComeFromTheFoldersTables)
{
    Listing l = List(request(fx.alpha));
    NameTable table;
    // Reads the four records the fixture wrote into alpha: one for a folder, two for files and one
    // for a work.
    PanelNames::LoadTable(table, {1, fx.alpha, std::nullopt, {}, fx.prj, fx.arcPrj});
    ASSERT_EQ(table.size(), 4);
    // Changes the rows in place, so from here on they are looked up by their display names.
    PanelNames::ReplaceNames(l.rows, table);
    const PanelRow *docs = row(l, QStringLiteral("Документы"));
    ASSERT_TRUE(docs);
    // The number of the record that named the row, counted from 1; the record for docs was written
    // first.
    EXPECT_EQ(docs->sub[Panels::ColNewName], QStringLiteral("1"));
    const PanelRow *note = row(l, QStringLiteral("Записка"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->sub[Panels::ColType], QStringLiteral("текст"));
    EXPECT_TRUE(row(l, QStringLiteral("Прочти")));
    // The record gives no type, so README keeps the text for a missing extension, while "a" took
    // "текст" from its record.
    EXPECT_EQ(row(l, QStringLiteral("Прочти"))->sub[Panels::ColType], PanelListing::kNoExtension);
    EXPECT_TRUE(row(l, QStringLiteral("Отчёты за год")));

    // The top of the view window without a current project: the roots' parent.
    NameTable top;
    PanelNames::LoadTable(top, {1, QString(), std::nullopt, QString(), fx.prj, fx.arcPrj});
    // Row 0 is the tree row and row 1 the projects root, whose name was recorded in home.
    Listing root = List(request(QString()));
    PanelNames::ReplaceNames(root.rows, top);
    EXPECT_EQ(root.rows[1].text, QStringLiteral("Мои проекты"));
}

TEST_F(ListingPlaceTest, ARecordGoesToTheFirstRowThatFitsIt)
{
    // Builds just the fields that the matching looks at: text, kind, type and folder number.
    auto fileRow = [](const QString &text, const QString &type, const QString &kind = Kind::AnyFile, int alt = 0) {
        PanelRow r;
        r.text = text;
        r.kind = kind;
        r.sub[Panels::ColType] = type;
        r.sub[Panels::ColAlt] = QString::number(alt);
        return r;
    };
    std::vector<PanelRow> rows{fileRow("report", "txt"), fileRow("report", "doc"), fileRow("report", kNoExtension),
                               fileRow("Report", "", Kind::CloseFold), fileRow("x", "txt", Kind::AnyFile, 2),
                               fileRow("chain", "txt")};
    // Records are applied in order, each to one row at most. Row 0 keeps its name because no
    // record has "report" with the type "txt". The fifth record turns "chain" into "step", and the
    // sixth finds that new name and makes it "end", so the order of the last two matters.
    const NameTable t{
        {"REPORT", "doc", "Док", "doc", 0, 0, false},      // case ignored, the type picks the row
        {"report", "", "Без", "", 0, 0, false},            // no extension
        {"report", "", "Папка", "", 1, 0, false},          // the folder, not a file
        {"x", "txt", "Икс", "txt", 0, 1, false},           // another path number: no row
        {"chain", "txt", "step", "txt", 0, 0, false},
        {"step", "txt", "end", "txt", 0, 0, true},         // skipped records count, and follow a rename
    };
    PanelNames::ReplaceNames(rows, t);
    const QStringList expected{"report", "Док", "Без", "Папка", "x", "end"};
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].text, expected[qsizetype(i)]) << i;
    EXPECT_EQ(rows[1].sub[Panels::ColNewName], QStringLiteral("1"));
    // The row was renamed twice, and the number of the later record stays.
    EXPECT_EQ(rows[5].sub[Panels::ColNewName], QStringLiteral("6"));
    EXPECT_TRUE(rows[0].sub[Panels::ColNewName].isEmpty());

    // In a long list (read in slices) too: each record takes the first fitting row, in row order.
    std::vector<PanelRow> many;
    // The names repeat every 40000 rows, so each occurs three times: f39999 stands at 39999, 79999
    // and 119999.
    for (int i = 0; i < 120000; ++i)
        many.push_back(fileRow(QStringLiteral("f%1").arg(i % 40000), "txt"));
    // After the first record row 39999 is no longer called f39999, so the second one goes on to
    // row 79999, and row 119999 is left alone. Row 5 is renamed from f5 to "пять" and by the last
    // record to "5", while row 40005 keeps f5.
    const NameTable named{
        {"F39999", "txt", "первый", "txt", 0, 0, false},
        {"f39999", "txt", "второй", "txt", 0, 0, false},
        {"f5", "txt", "пять", "txt", 0, 0, false},
        {"пять", "txt", "5", "txt", 0, 0, false},
    };
    PanelNames::ReplaceNames(many, named);
    for (const auto &[row, text] : {std::pair{39999, "первый"}, std::pair{79999, "второй"}, std::pair{119999, "f39999"},
                                    std::pair{5, "5"}, std::pair{40005, "f5"}})
        EXPECT_EQ(many[size_t(row)].text, QString::fromUtf8(text)) << row;
}

} // namespace
