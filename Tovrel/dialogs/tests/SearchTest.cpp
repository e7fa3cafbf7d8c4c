// The wildcard test, the search run over a real folder tree and the search window with its
// hits brought into view and launched in the main window's panels.

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Process/Process.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cQuenta.h"
#include "tests/support/TestEnv.h"
#include "tests/support/UserInput.h"
#include "Tovrel/dialogs/FileSearch.h"
#include "Tovrel/services/NameMask.h"
#include "Tovrel/dialogs/ShellLink.h"
#include "Tovrel/dialogs/frmBrowse.h"
#include "Tovrel/dialogs/frmFind.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>

using namespace Dialogs;

TEST(NameMask, MatchesAsTheShellDoes)
{
    struct Case {
        const char *name;
        const char *mask;
        bool match;
    } cases[] = {
        {"report.doc", "*.doc", true},       {"Report.DOC", "REPORT.*", true}, {"report.doc", "r?port.doc", true},
        {"projects", "*.*", false},          {"projects", "*", true},          {"report.doc", "report.doc", true},
        {"report.doc", "report", false},     {"a.b.c", "*.c", true},           {"abcabd", "*abd", true},
        {"xaxb", "*a*b", true},              {"aab", "*ab", true},             {"abab", "*ab", false},
        {"", "*", true},                     {"", "?", false},                 {" name ", " name", true},
        {"Отчёт.txt", "отчёт.*", true},      {"xaxbxc", "*a*b*c", true},     {"ab", "*?", false},     {"a", "*?", true},
        {"", "*?", false},                   {"a.b", "?.?", true},             {"AB", "a?", true},
        {"ab ", " *B", true},                {"abc", "a*c*", true},            {"acb", "a*c", false},
        {"KELVIN", "\u212Aelvin", true},    {"a", "a?*", true},               {"", "?*", true},
    };
    for (const Case &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        const NameMask::Mask mask(QString::fromUtf8(c.mask));
        EXPECT_EQ(NameMask::IsMask(name, QString::fromUtf8(c.mask)), c.match) << c.name << " " << c.mask;
        EXPECT_EQ(mask.matches(name), c.match) << c.name << " " << c.mask;
        if (name.toLatin1() == c.name)   // plain ASCII: the byte form answers the same
            EXPECT_EQ(mask.matchesAscii(c.name, std::strlen(c.name)), c.match) << c.name << " " << c.mask;
    }
}

namespace {

QString win(const QString &native)
{
    return WinPath::fromNative(native);
}

// A tree: Start/Report.DOC, Start/notes.txt, Start/Projects/a.txt, Start/Projects/Cache (hidden)/
// b.doc, Start/work.lst with two works.
QString makeTree()
{
    const QString root = TestEnv::makeDir(QStringLiteral("Start"));
    TestEnv::writeFile(QStringLiteral("Start/Report.DOC"), "x");
    TestEnv::writeFile(QStringLiteral("Start/notes.txt"), "x");
    TestEnv::writeFile(QStringLiteral("Start/Projects/a.txt"), "x");
    TestEnv::writeFile(QStringLiteral("Start/Projects/Cache/b.doc"), "x");
    Files::SetAttr(win(root + QStringLiteral("/Projects/Cache")), Files::vbHidden);
    TestEnv::writeFile(QStringLiteral("Start/work.lst"), "Alpha docs,C:\\x,*.*\r\nBeta,C:\\y,*.*\r\n");
    return win(root);
}

struct SearchRun {
    QList<FindHit> hits;
    QString status1, status2;
};

SearchRun search(const QString &start, const QString &mask, const FindOptions &opt = {}, int stopAfter = -1)
{
    SearchRun r;
    FileSearch s;
    s.options = [opt] { return opt; };
    s.onHit = [&](const FindHit &h) {
        r.hits << h;
        if (r.hits.size() == stopAfter)
            s.stop();
    };
    s.onStatus = [&](int panel, const QString &t) { (panel == 1 ? r.status1 : r.status2) = t; };
    s.run(mask, start);
    return r;
}

QStringList names(const SearchRun &r)
{
    QStringList out;
    for (const FindHit &h : r.hits)
        out << h.kind + u':' + h.name;
    return out;
}

} // namespace

TEST(FileSearch, FindsFilesFoldersAndWorksInPreOrder)
{
    const QString start = makeTree();
    SearchRun r = search(start, QStringLiteral("*.doc"));
    QStringList n = names(r);
    n.sort();
    EXPECT_EQ(n, QStringList({QStringLiteral("File:Report"), QStringLiteral("File:b")}));
    EXPECT_EQ(r.status2, QStringLiteral("Завершено. Найдено 2"));
    EXPECT_EQ(r.status1, QString());

    // The hidden Cache folder is searched and listed; its own hit comes right before its content.
    r = search(start, QStringLiteral("*"));
    n = names(r);
    const int cache = n.indexOf(QStringLiteral("CloseFold:Cache"));
    ASSERT_GE(cache, 0);
    EXPECT_EQ(n.value(cache + 1), QStringLiteral("File:b"));
    EXPECT_LT(n.indexOf(QStringLiteral("CloseFold:Projects")), cache);
    EXPECT_TRUE(n.contains(QStringLiteral("File:work")));  // the folder's own data file
    const int alpha = n.indexOf(QStringLiteral("Work:Alpha docs"));
    ASSERT_GE(alpha, 0);
    EXPECT_EQ(r.hits.at(alpha).tag, QStringLiteral("1"));
    EXPECT_EQ(r.hits.at(alpha).path, start);
    EXPECT_EQ(r.hits.at(n.indexOf(QStringLiteral("Work:Beta"))).tag, QStringLiteral("2"));

    // "*.*" needs a dot: no folder is found; a plain text finds the whole name only.
    n = names(search(start, QStringLiteral("*.*")));
    EXPECT_FALSE(n.contains(QStringLiteral("CloseFold:Projects")));
    EXPECT_EQ(names(search(start, QStringLiteral("NOTES.TXT"))), QStringList({QStringLiteral("File:notes")}));
    EXPECT_TRUE(search(start, QStringLiteral("notes")).hits.isEmpty());
    const FindHit report = search(start, QStringLiteral("report.doc")).hits.value(0);
    EXPECT_EQ(report.type, QStringLiteral("DOC"));
    EXPECT_TRUE(WinPath::samePath(report.path, start + QStringLiteral("\\Report.DOC")));
}

// Works are named as the works list's reader reads them: blanks around the name go, a line
// without "," names no work (its text is the last field), a lone CR ends a line.
TEST(FileSearch, WorksAreNamedAsTheWorksListReadsThem)
{
    const QString root = TestEnv::makeDir(QStringLiteral("W"));
    TestEnv::writeFile(QStringLiteral("W/work.lst"), "  Alpha  ,C:\\x,*.*,0,True,True\r\nAlphabet\rAlpha2,C:\\y,*.*\r\n");
    FindOptions only;
    only.files = only.folders = only.relatives = only.plans = only.packages = false;
    const SearchRun r = search(win(root), QStringLiteral("alpha*"), only);
    EXPECT_EQ(names(r), QStringList({QStringLiteral("Work:Alpha"), QStringLiteral("Work:Alpha2")}));
    ASSERT_EQ(r.hits.size(), 2);
    EXPECT_EQ(r.hits.at(1).tag, QStringLiteral("3"));
}

TEST(FileSearch, CheckBoxesChooseTheKindsButTheWalkGoesOn)
{
    const QString start = makeTree();
    FindOptions folders;
    folders.files = folders.works = folders.relatives = folders.plans = folders.packages = false;
    EXPECT_EQ(names(search(start, QStringLiteral("c*"), folders)), QStringList({QStringLiteral("CloseFold:Cache")}));
    FindOptions none = folders;
    none.folders = false;
    const SearchRun r = search(start, QStringLiteral("*"), none);
    EXPECT_TRUE(r.hits.isEmpty());
    EXPECT_EQ(r.status2, QStringLiteral("Завершено. Найдено 0"));
}

TEST(FileSearch, StopUnwindsAndMissingStartFindsNothing)
{
    const QString start = makeTree();
    const SearchRun stopped = search(start, QStringLiteral("*"), {}, 1);
    EXPECT_EQ(stopped.hits.size(), 1);
    EXPECT_EQ(stopped.status2, QStringLiteral("Прервано. Найдено 1"));
    EXPECT_EQ(stopped.status1, QString());

    const SearchRun missing = search(start + QStringLiteral("\\nothing"), QStringLiteral("*"));
    EXPECT_TRUE(missing.hits.isEmpty());
    EXPECT_EQ(missing.status2, QStringLiteral("Завершено. Найдено 0"));
}

TEST(FileSearch, PackageFileWithoutHeaderHasAnEmptyName)
{
    const QString root = TestEnv::makeDir(QStringLiteral("P"));
    QByteArray header("SPKG\x01\x00\x00\x00", 8);
    header += "Build";
    header += '\0';
    header += "notes";
    header += '\0';
    TestEnv::writeFile(QStringLiteral("P/package.dat"), header);
    TestEnv::writeFile(QStringLiteral("P/package1.dat"), "garbage");
    FindOptions only;
    only.files = only.folders = only.works = only.relatives = only.plans = false;
    const SearchRun r = search(win(root), QStringLiteral("*"), only);
    QStringList got;
    for (const FindHit &h : r.hits)
        got << h.tag + u'=' + h.name;
    got.sort();
    EXPECT_EQ(got, QStringList({QStringLiteral("package.dat=Build"), QStringLiteral("package1.dat=")}));
}

// A plan is found by the title its file holds; a file of another version or kind has none.
TEST(FileSearch, PlansAreFoundByTheirTitles)
{
    const QString root = TestEnv::makeDir(QStringLiteral("Pl"));
    auto plan = [](qint32 version, const QString &title) {
        const QByteArray t = CodePage::toAnsi(title);
        QByteArray b("SPRJ");
        auto i32 = [&](qint32 v) { b.append(reinterpret_cast<const char *>(&v), 4); };
        auto i16 = [&](qint16 v) { b.append(reinterpret_cast<const char *>(&v), 2); };
        i32(version);
        i16(qint16(t.size() + 2));
        i32(1000); i32(960); i32(1); i32(3);
        b.append("\x21\x21\x22", 3);
        i32(0); i32(1);
        i16(qint16(t.size()));
        return b + t + QByteArray(20, '\0');
    };
    TestEnv::writeFile(QStringLiteral("Pl/subprj.dat"), plan(2, QStringLiteral("Ремонт дома")));
    TestEnv::writeFile(QStringLiteral("Pl/SubPrj7.DAT"), plan(2, QStringLiteral("ремонт машины")));
    TestEnv::writeFile(QStringLiteral("Pl/subprj2.dat"), plan(1, QStringLiteral("Ремонт")));
    FindOptions only;
    only.files = only.folders = only.works = only.relatives = only.packages = false;
    QStringList got;
    for (const FindHit &h : search(win(root), QStringLiteral("РЕМОНТ*"), only).hits)
        got << h.tag + u'=' + h.name;
    got.sort();
    EXPECT_EQ(got, QStringList({QStringLiteral("SubPrj7.DAT=ремонт машины"), QStringLiteral("subprj.dat=Ремонт дома")}));
    EXPECT_EQ(FileSearch::planTitle(win(root) + QStringLiteral("\\subprj2.dat")), QString());
}

// Names as the folder lists them: Cyrillic names, names with characters Windows forbids (shown
// in their Windows form), links to files as files; a link to a folder is neither listed nor
// searched.
TEST(FileSearch, NamesAndLinksAsTheFolderListsThem)
{
    const QString root = TestEnv::makeDir(QStringLiteral("N"));
    TestEnv::writeFile(QStringLiteral("N/Отчёт.DOC"), "x");
    TestEnv::writeFile(QStringLiteral("N/a:b.doc"), "x");
    TestEnv::writeFile(QStringLiteral("N/sub/deep.doc"), "x");
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/sub"), root + QStringLiteral("/linkdir")));
    ASSERT_TRUE(QFile::link(root + QStringLiteral("/sub/deep.doc"), root + QStringLiteral("/linkfile.doc")));
    QStringList n = names(search(win(root), QStringLiteral("*.DOC")));
    n.sort();
    EXPECT_EQ(n, QStringList({QStringLiteral("File:a\uF03Ab"), QStringLiteral("File:deep"), QStringLiteral("File:linkfile"),
                              QStringLiteral("File:Отчёт")}));
    FindOptions folders;
    folders.files = folders.works = folders.relatives = folders.plans = folders.packages = false;
    EXPECT_EQ(names(search(win(root), QStringLiteral("*"), folders)), QStringList({QStringLiteral("CloseFold:sub")}));
    EXPECT_EQ(search(win(root), QStringLiteral("отчёт.doc")).hits.value(0).path, win(root) + QStringLiteral("\\Отчёт.DOC"));
}

// Work lists and links are read only in the folders that hold them (in any letter case).
TEST(FileSearch, WorkAndLinkReadersOnlyWhereTheirFilesAre)
{
    const QString root = makeTree();
    TestEnv::writeFile(QStringLiteral("Start/Projects/RELATIVES.DAT"), "x");
    FileSearch s;
    QStringList works, links;
    s.readWorkNames = [&](const QString &folder) {
        works << folder;
        return QStringList{QStringLiteral("W")};
    };
    s.readRelativeNames = [&](const QString &folder) {
        links << folder;
        return QStringList{QStringLiteral("R")};
    };
    int hits = 0;
    s.onHit = [&](const FindHit &) { ++hits; };
    s.run(QStringLiteral("?"), root);
    EXPECT_EQ(works, QStringList({root}));
    EXPECT_EQ(links, QStringList({root + QStringLiteral("\\Projects")}));
    EXPECT_EQ(hits, 2);
}

// The event loop runs while the walk goes on, so a stop pressed meanwhile ends the run.
TEST(FileSearch, TheWindowStaysLiveDuringTheWalk)
{
    const QString root = TestEnv::makeDir(QStringLiteral("Many"));
    for (int i = 0; i < 200; ++i)
        TestEnv::writeFile(QStringLiteral("Many/f%1.txt").arg(i), "x");
    FileSearch s;
    int hits = 0;
    s.onHit = [&](const FindHit &) { ++hits; };
    QString state;
    s.onStatus = [&](int panel, const QString &t) {
        if (panel == 2)
            state = t;
    };
    QTimer::singleShot(0, [&] { s.stop(); });
    s.run(QStringLiteral("*"), win(root));
    EXPECT_LT(hits, 200);
    EXPECT_EQ(state, QStringLiteral("Прервано. Найдено ") + QString::number(hits));
}

namespace {

// The main window as the search sees it: panel 1 lists a folder's files and folders.
class FakeShell : public ShellLink {
public:
    FakeShell()
    {
        for (auto &p : m_panels) {
            p = std::make_unique<Forms::ListView>();
            p->ColumnHeaders().Add(0, {}, QStringLiteral("Имя"));
            p->ColumnHeaders().Add(0, {}, QStringLiteral("Тип"));
        }
    }
    ShellVars &vars() override { return v; }
    QString Dir1Root() override { return root; }
    void setDir1Root(const QString &r) override { root = r; }
    QString Dir1Path() override { return path; }
    void setDir1Path(const QString &p) override
    {
        path = p;
        list(1, p);
    }
    void Navigate(const QString &folder, const QString &, int panel, int) override { list(panel, folder); }
    Forms::ListView *panel(int n) override { return m_panels[size_t(n - 1)].get(); }
    bool panelVisible(int) override { return true; }
    void ListView1_KeyDown(int n, int key, int) override
    {
        if (key == 109)
            for (int i = 1; i <= panel(n)->ListItems().Count(); ++i)
                panel(n)->ListItems().Item(i)->setSelected(false);
    }
    void ListView1_DblClick(int n) override
    {
        for (int i = 1; i <= panel(n)->ListItems().Count(); ++i) {
            Forms::ListItem *it = panel(n)->ListItems().Item(i);
            if (it->Selected())
                Proc::ShellOpen(it->Tag().toString());
        }
    }
    Forms::ImageList *ImageListFiltr() override { return nullptr; }
    QWidget *mainWindow() override { return nullptr; }
    bool themed() override { return themedLook; }
    bool themedLook = false;

    void list(int n, const QString &folder)
    {
        if (n == 1)
            v.Path1 = folder;
        Forms::ListView *lv = panel(n);
        lv->ListItems().Clear();
        QDir dir(WinPath::toNative(folder));
        cQuenta &q = cQuenta::instance();
        for (const QFileInfo &fi : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
            const QString full = q.PathAndSlash(folder) + fi.fileName();
            Forms::ListItem *it = lv->ListItems().Add(0, {}, fi.isDir() ? fi.fileName() : q.file_name(fi.fileName()));
            it->setIcon(fi.isDir() ? QStringLiteral("CloseFold") : QStringLiteral("Any_File"));
            it->setSubItems(1, fi.isDir() ? QString() : q.Ext_file(fi.fileName()));
            it->setTag(full);
        }
    }

    ShellVars v;
    QString root, path;
    std::array<std::unique_ptr<Forms::ListView>, 4> m_panels;
};

} // namespace

TEST(frmFind, SearchesFromThePanelAndLaunchesAHit)
{
    const QString start = makeTree();
    auto *runner = new Proc::RecordingRunner;
    auto previous = Proc::setRunner(std::unique_ptr<Proc::Runner>(runner));
    QDir().mkpath(WinPath::toNative(cQuenta::instance().GetIniPath()));
    FakeShell fake;
    fake.v.Path1 = start;
    fake.v.Par_dir = QStringLiteral("C:\\work");  // a work on view: the start shows in full
    fake.root = start;
    setShellLink(&fake);
    {
        frmFind f;
        Forms::Load(&f);
        EXPECT_EQ(f.txtStartPath->Text(), start);
        EXPECT_EQ(f.ListView1->View(), 2);  // no setting: the list view
        EXPECT_TRUE(f.mnuViewList->Checked());
        f.txtTemplate->setText(QStringLiteral("a.txt"));
        f.cmdGoSearch_Click();
        ASSERT_EQ(f.ListView1->ListItems().Count(), 1);
        EXPECT_EQ(f.StatusBar1->Panels().Item(2)->Text(), QStringLiteral("Завершено. Найдено 1"));
        EXPECT_EQ(f.txtRezPath->Text(), start);
        Forms::ListItem *hit = f.ListView1->ListItems().Item(1);
        f.ListView1->setSelectedItem(hit);
        f.cmdOpenPrj_Click();
        // The hit's folder lies under neither root: it is listed in panel 1 and the item launched.
        EXPECT_TRUE(WinPath::samePath(fake.v.Path1, start + QStringLiteral("\\Projects")));
        ASSERT_EQ(runner->requests.size(), 1u);
        EXPECT_TRUE(runner->requests.front().arguments.join(u' ').endsWith(QStringLiteral("Projects/a.txt")))
            << runner->requests.front().arguments.join(u' ').toStdString();

        f.setViewMode(3, false);
    }
    // The view mode is kept in Tovrel.ini and read at the next load.
    cQuenta &q = cQuenta::instance();
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("Find"), QStringLiteral("View"), {}, 255,
                                               q.PathAndSlash(q.GetIniPath()) + QStringLiteral("Tovrel.ini")),
              QStringLiteral("3"));
    {
        frmFind f;
        Forms::Load(&f);
        EXPECT_EQ(f.ListView1->View(), 3);
        EXPECT_TRUE(f.mnuViewRep->Checked());
        EXPECT_FALSE(f.mnuViewList->Checked());
    }
    setShellLink(nullptr);
    Proc::setRunner(std::move(previous));
}

TEST(frmFind, CancelStopsTheRunAndASecondRunDropsTheOldIcons)
{
    const QString start = makeTree();
    FakeShell fake;
    fake.v.Path1 = start;
    fake.v.Par_dir = QStringLiteral("C:\\w");
    setShellLink(&fake);
    frmFind f;
    Forms::Load(&f);
    f.txtTemplate->setText(QStringLiteral("*"));
    // "Прервать поиск" pressed while the first hit is shown.
    auto hitHandler = f.search().onHit;
    f.search().onHit = [&](const FindHit &h) {
        hitHandler(h);
        f.cmdCancelSearch->click();
    };
    f.cmdGoSearch_Click();
    EXPECT_EQ(f.ListView1->ListItems().Count(), 1);
    EXPECT_EQ(f.StatusBar1->Panels().Item(2)->Text(), QStringLiteral("Прервано. Найдено 1"));
    EXPECT_EQ(f.RezPlace.Path, start);
    f.search().onHit = hitHandler;
    f.cmdGoSearch_Click();
    EXPECT_GT(f.ListView1->ListItems().Count(), 5);
    const int images = f.ImageList1->Count();
    f.cmdGoSearch_Click();
    EXPECT_EQ(f.ImageList1->Count(), images);  // the first run's icons were removed
    for (const char *k : {"Any_File", "CloseFold", "Work", "Relative", "Package", "Plans"})
        EXPECT_TRUE(f.ImageList1->Exists(QString::fromLatin1(k)));
    setShellLink(nullptr);
}

TEST(frmFind, StartFolderChosenInTheFolderBrowser)
{
    const QString start = makeTree();
    FakeShell fake;
    fake.v.Path1 = start;
    fake.v.Par_dir = QStringLiteral("C:\\w");
    fake.v.prj = start + QStringLiteral("\\Projects");
    fake.root = QStringLiteral("C:\\view");
    setShellLink(&fake);
    frmFind f;
    Forms::Load(&f);
    // The folder browser (the box layer's "frmBrowse", hidden folders shown) answers a folder
    // under the projects root.
    auto choose = [](const QString &path) {
        TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), true}, {QStringLiteral("Path"), path}});
    };
    choose(start + QStringLiteral("\\Projects\\Cache"));
    f.cmdBrowse_Click();
    const QVariantMap asked = TestEnv::shownDialog(QStringLiteral("frmBrowse"));
    EXPECT_EQ(asked.value(QStringLiteral("title")).toString(), QStringLiteral("Выбор Составного проекта, в котором начать поиск"));
    EXPECT_TRUE(asked.value(QStringLiteral("showHidden")).toBool());
    EXPECT_EQ(f.StartPlace.Path, start + QStringLiteral("\\Projects\\Cache"));
    EXPECT_EQ(f.txtStartPath->Text(), QStringLiteral("Projects\\Cache"));
    EXPECT_EQ(f.StartPlace.Root, fake.v.prj);
    EXPECT_EQ(f.StartPlace.WN, -1);
    // Cancelled: the start stays.
    TestEnv::boxes().answerDialog(QStringLiteral("frmBrowse"), {{QStringLiteral("OKFlag"), false}});
    f.cmdBrowse_Click();
    EXPECT_EQ(f.StartPlace.Path, start + QStringLiteral("\\Projects\\Cache"));
    EXPECT_EQ(TestEnv::shownDialog(QStringLiteral("frmBrowse")).value(QStringLiteral("Path")).toString(),
              start + QStringLiteral("\\Projects\\Cache"));

    // A start under neither root becomes a place shaped like a work.
    choose(start);
    f.cmdBrowse_Click();
    EXPECT_EQ(f.StartPlace.Root_dir, start);
    EXPECT_EQ(f.StartPlace.Par_dir, fake.path);
    EXPECT_EQ(f.StartPlace.Root, QStringLiteral("C:\\view"));
    EXPECT_EQ(f.txtStartPath->Text(), start);
    setShellLink(nullptr);
}

TEST(frmFind, CloseDuringASearchWaitsForTheRunToUnwind)
{
    const QString start = makeTree();
    FakeShell fake;
    fake.v.Path1 = start + QStringLiteral("\\Projects");
    fake.root = start;  // no work on view: the start shows from the root folder's own name on
    setShellLink(&fake);
    frmFind f;
    f.Show();
    EXPECT_EQ(f.txtStartPath->Text(), QStringLiteral("Start\\Projects"));
    f.txtTemplate->setText(QStringLiteral("*"));
    bool refused = false;
    auto hitHandler = f.search().onHit;
    f.search().onHit = [&](const FindHit &h) {
        hitHandler(h);
        if (!refused) {
            refused = !f.close();  // the user's close box
        }
    };
    f.cmdGoSearch_Click();
    EXPECT_TRUE(refused);
    EXPECT_EQ(f.ListView1->ListItems().Count(), 1);
    EXPECT_EQ(f.StatusBar1->Panels().Item(2)->Text(), QStringLiteral("Прервано. Найдено 1"));
    EXPECT_FALSE(f.Loaded());  // unloaded once the run had unwound
    EXPECT_FALSE(f.UnloadAfterSearch);
    setShellLink(nullptr);
}

TEST(frmFind, LaunchActivatesTheHitInThePanelThatShowsIt)
{
    // The right panel is active and the view window shows another folder: a work found under
    // neither root is listed in the right panel, and that panel's item is the one activated.
    const QString start = makeTree();
    struct WorkShell : FakeShell {
        void Navigate(const QString &folder, const QString &t, int n, int w) override
        {
            FakeShell::Navigate(folder, t, n, w);
            Forms::ListItem *work = panel(n)->ListItems().Add(0, {}, QStringLiteral("Alpha docs"));
            work->setIcon(QStringLiteral("Work"));
            work->setTag(QStringLiteral("1"));
        }
        void ListView1_DblClick(int n) override
        {
            activated.clear();
            for (int i = 1; i <= panel(n)->ListItems().Count(); ++i)
                if (panel(n)->ListItems().Item(i)->Selected())
                    activated << QString::number(n) + u':' + panel(n)->ListItems().Item(i)->Text();
        }
        QStringList activated;
    } fake;
    fake.v.Path1 = start + QStringLiteral("\\Projects");
    fake.v.Path4 = start;
    fake.v.Par_dir4 = QStringLiteral("C:\\w");
    fake.v.Ind_listview = 4;
    fake.root = start;
    setShellLink(&fake);
    frmFind f;
    f.Show();
    f.activateWindow();
    UserInput::waitUntil([&] { return f.txtTemplate->hasFocus(); });
    UserInput::type(QStringLiteral("alpha*"));
    UserInput::key(Qt::Key_Return);
    ASSERT_EQ(f.ListView1->ListItems().Count(), 1);
    QAbstractItemView *hits = f.ListView1->currentView();
    UserInput::clickRow(hits, UserInput::rowWithText(hits, QStringLiteral("Alpha docs")));
    UserInput::press(f.cmdOpenPrj);
    EXPECT_EQ(fake.activated, QStringList{QStringLiteral("4:Alpha docs")});
    setShellLink(nullptr);
}

// As a user sees the window: the check boxes stand below the caption of "Искать среди:", and a
// long name found shows whole in the list view.
TEST(frmFind, TheCheckBoxesStandBelowTheFramesCaptionAndLongNamesShowWhole)
{
    const QString start = win(TestEnv::makeDir(QStringLiteral("Long")));
    const QString name = QStringLiteral("Addressbook of the whole building, third floor");
    for (int i = 1; i <= 30; ++i)
        TestEnv::writeFile(QStringLiteral("Long/addr%1.txt").arg(i), "x");
    TestEnv::writeFile(QStringLiteral("Long/") + name + QStringLiteral(".txt"), "x");
    FakeShell fake;
    fake.v.Path1 = start;
    fake.v.Par_dir = QStringLiteral("C:\\w");
    fake.themedLook = true;
    setShellLink(&fake);
    {
        frmFind f;
        Forms::Load(&f);
        f.show();
        QApplication::processEvents();
        auto *frame = f.findChild<QGroupBox *>(QStringLiteral("Frame1"));
        ASSERT_NE(frame, nullptr);
        for (Forms::CheckBox *c : {f.chkSimplePrj, f.chkRelatives}) {
            const QPoint top = c->mapTo(frame, QPoint(0, 0));
            EXPECT_GE(top.y(), frame->contentsRect().top()) << c->objectName().toStdString();
        }
        f.txtTemplate->setText(QStringLiteral("addr*"));
        f.cmdGoSearch_Click();
        ASSERT_EQ(f.ListView1->ListItems().Count(), 31);
        ASSERT_EQ(f.ListView1->View(), 2);
        QApplication::processEvents();
        for (Forms::ListItem *hit : f.ListView1->ListItems()) {
            if (hit->Text() != name)
                continue;
            const QRect label = f.ListView1->ItemRect(hit, Forms::ListView::lvirLabel);
            const QRect whole = f.ListView1->ItemRect(hit, Forms::ListView::lvirBounds);
            EXPECT_GE(label.width(), f.ListView1->fontMetrics().horizontalAdvance(hit->Text()))
                << label.width() << " of " << whole.width();
        }
    }
    setShellLink(nullptr);
}
