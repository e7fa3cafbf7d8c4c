// A folder-menu level without its window: its rows from the level's folder, its further
// folders and its work.lst, what a row stands for and opens, and what activating it does.

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Tovrel/startmenu/MenuActivation.h"
#include "Tovrel/startmenu/MenuLevel.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace StartMenu;

namespace {

QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + u'/' + relative);
}

// A trailing slash makes an empty folder. Other entries become files with a dummy content, since
// these tests compare names and not contents.
void files(std::initializer_list<const char *> paths)
{
    for (const char *p : paths) {
        const QString s = QString::fromUtf8(p);
        if (s.endsWith(u'/'))
            TestEnv::makeDir(s.chopped(1));
        else
            TestEnv::writeFile(s, "x");
    }
}

WorkEntry work(const QString &name, const QString &path, const QString &templ = QStringLiteral("*.txt"))
{
    WorkEntry w;
    w.Name = name;
    w.Paths = {path};
    w.Template = templ;
    w.ShowSubFolders = true;
    return w;
}

// The rows are returned by value, so they outlive the temporary level they come from.
QList<Row> rowsOf(const LevelSpec &spec)
{
    return MenuLevel(spec).rows();
}

} // namespace

// Folders of the same name become one row with the number of the first source that has it: Games
// is in m and c and gets 0, Net is in c and d and gets 1. Files are not merged, so b.TXT appears
// twice, with 0 and 1.
TEST(MenuLevelTest, RowsMergeFurtherFoldersThenWorksThenFiles)
{
    files({"m/Games/", "m/office/", "m/.hid/", "m/Zeta.desktop", "m/b.TXT", "m/noext", "m/a.b.c",
           "c/Games/", "c/Net/", "c/b.TXT", "d/Net/", "d/Audio/"});
    // The hidden folder is missing from the expected rows, while the one with the system attribute
    // below is listed.
    Files::SetAttr(win(QStringLiteral("m/.hid")), Files::vbHidden);
    TestEnv::makeDir(QStringLiteral("m/Sys"));
    Files::SetAttr(win(QStringLiteral("m/Sys")), Files::vbSystem);
    Works::WorksAppend(win(QStringLiteral("m")), {work(QStringLiteral("Отчёты"), win(QStringLiteral("w1"))),
                                                  work(QString(), win(QStringLiteral("w2")))});
    // The path is given with a trailing backslash, but path() returns it without one. The joined
    // list starts with m itself, so c is number 1 and d is number 2.
    LevelSpec spec{win(QStringLiteral("m")) + u'\\', win(QStringLiteral("m")) + u'*' + win(QStringLiteral("c")) + u'*' +
                                                         win(QStringLiteral("d"))};
    const MenuLevel level(spec);
    // The third value is "dir", "Work" or the extension, split off at the last dot, so a.b.c gives
    // "a.b" and "c". Folders and files are sorted without regard to case. Works keep the order of
    // their list, even one without a name.
    const QList<Row> expected = {
        {QStringLiteral("Audio"), 2, QStringLiteral("dir")},   {QStringLiteral("Games"), 0, QStringLiteral("dir")},
        {QStringLiteral("Net"), 1, QStringLiteral("dir")},     {QStringLiteral("office"), 0, QStringLiteral("dir")},
        {QStringLiteral("Sys"), 0, QStringLiteral("dir")},     {QStringLiteral("Отчёты"), 0, QStringLiteral("Work")},
        {QString(), 0, QStringLiteral("Work")},                {QStringLiteral("a.b"), 0, QStringLiteral("c")},
        {QStringLiteral("b"), 0, QStringLiteral("TXT")},       {QStringLiteral("b"), 1, QStringLiteral("TXT")},
        {QStringLiteral("noext"), 0, QString()},               {QStringLiteral("Zeta"), 0, QStringLiteral("desktop")},
    };
    EXPECT_EQ(level.rows(), expected);
    EXPECT_EQ(level.folderRowCount(), 5);
    // Subtracting this from a work's row gives its number counted from 1: row 5 is work 1 and row
    // 6 is work 2.
    EXPECT_EQ(level.iw0(), 4);
    EXPECT_EQ(level.path(), win(QStringLiteral("m")));
    ASSERT_NE(level.workOf(6), nullptr);
    EXPECT_EQ(level.workOf(6)->Path(), win(QStringLiteral("w2")));
    // Row 2 is Net with folder number 1, so its path is taken from c and not from the level's own
    // folder.
    EXPECT_EQ(level.rowPath(2), win(QStringLiteral("c")) + QStringLiteral("\\Net"));
    EXPECT_EQ(level.objectPath(9), win(QStringLiteral("c")) + QStringLiteral("\\b.TXT"));
    EXPECT_EQ(level.objectPath(10), win(QStringLiteral("m")) + QStringLiteral("\\noext"));
    // A merged row shows the folders it stands for, in the order of the sources.
    EXPECT_EQ(level.statusText(1), win(QStringLiteral("m/Games")) + QStringLiteral(" , ") + win(QStringLiteral("c/Games")));
    EXPECT_EQ(level.statusText(10), win(QStringLiteral("m")) + QStringLiteral("\\noext")) << "no trailing dot";
    // A work shows its folder followed by its mask.
    EXPECT_EQ(level.statusText(5), win(QStringLiteral("w1")) + QStringLiteral("\\*.txt"));
    // A shortcut to a web page in capitals shows its address.
    TestEnv::writeFile(QStringLiteral("u/Site.URL"), "[InternetShortcut]\r\nURL=http://localhost/x\r\n");
    const MenuLevel urls({win(QStringLiteral("u"))});
    EXPECT_EQ(urls.statusText(0), QStringLiteral("http://localhost/x"));
}

TEST(MenuLevelTest, MissingFoldersFilesOnlyAndMasks)
{
    files({"only/Sub/", "only/x.txt", "p/w/Deep/", "p/w/Deep/a.txt", "p/w/Deep/b.doc"});
    // The level's folder is missing: the further folder alone is listed, with its number.
    EXPECT_EQ(rowsOf({win(QStringLiteral("gone")), win(QStringLiteral("gone")) + u'*' + win(QStringLiteral("only"))}),
              (QList<Row>{{QStringLiteral("Sub"), 1, QStringLiteral("dir")}, {QStringLiteral("x"), 1, QStringLiteral("txt")}}));
    // With no further folder to list, a missing folder makes the level gone. A level that lists
    // files only is not reported so, as the next check shows.
    EXPECT_TRUE(MenuLevel({win(QStringLiteral("gone"))}).gone());
    LevelSpec filesOnly{win(QStringLiteral("gone"))};
    filesOnly.filesOnly = true;
    EXPECT_FALSE(MenuLevel(filesOnly).gone());
    filesOnly.path = win(QStringLiteral("only"));
    EXPECT_EQ(rowsOf(filesOnly), (QList<Row>{{QStringLiteral("x"), 0, QStringLiteral("txt")}}));

    // Below a work's own folder the masks hold only when the work says so.
    for (bool inSub : {false, true}) {
        WorkEntry w = work(QStringLiteral("W"), win(QStringLiteral("p/w")), QStringLiteral("*.txt"));
        w.TemplateInSubFolders = inSub;
        // WorksAppend adds to an existing list. Without this, the second pass would find the work
        // of the first pass still at number 1.
        QDir(TestEnv::home() + QStringLiteral("/p")).remove(QStringLiteral("work.lst"));
        Works::WorksAppend(win(QStringLiteral("p")), {w});
        // The level refers to its work by the folder of the list, here p, and by the work's number
        // counted from 1. The work's own folder p/w stands between them.
        LevelSpec deep{win(QStringLiteral("p/w/Deep")), {}, QStringLiteral("*.txt"), false, win(QStringLiteral("p")),
                       win(QStringLiteral("p/w")), 1};
        // Deep holds a.txt and b.doc. With the masks in force only a.txt is left, otherwise both
        // are listed.
        EXPECT_EQ(rowsOf(deep).size(), inSub ? 1 : 2) << inSub;
        deep.path = win(QStringLiteral("p/w"));
        // The one row is the sub-folder Deep, as p/w has no files directly in it.
        EXPECT_EQ(rowsOf(deep).size(), 1) << "the work's own folder lists by its masks";
    }
}

TEST(MenuLevelTest, ChildLevelsOfFolderWorkAndOtherRows)
{
    files({"m/A/", "c/A/", "m/f.txt", "w/"});
    WorkEntry w = work(QStringLiteral("W"), win(QStringLiteral("w")));
    w.Paths << win(QStringLiteral("w2"));
    w.Transparent = true;
    Works::WorksAppend(win(QStringLiteral("m")), {w});
    const MenuLevel level({win(QStringLiteral("m")), win(QStringLiteral("m")) + u'*' + win(QStringLiteral("c"))});
    // The two A folders share a row, so the rows are A, the work and the file, and the indexes
    // below rely on that.
    ASSERT_EQ(level.rows().size(), 3);

    const auto folder = level.childSpec(0);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->path, win(QStringLiteral("m/A")));
    // The child gets the same kind of joined list, its own folder first, so its folder numbers
    // work as in the parent.
    EXPECT_EQ(folder->altPath, win(QStringLiteral("m/A")) + u'*' + win(QStringLiteral("c/A")));
    EXPECT_TRUE(folder->parPath.isEmpty());

    const auto ofWork = level.childSpec(1);
    ASSERT_TRUE(ofWork);
    EXPECT_EQ(ofWork->path, win(QStringLiteral("w")));
    // The joined list ends with a backslash after the work's second path, and the comparison is
    // exact.
    EXPECT_EQ(ofWork->altPath, win(QStringLiteral("w")) + u'*' + win(QStringLiteral("w2")) + u'\\');
    // This is the folder whose work.lst holds the work, not a folder that the work shows.
    EXPECT_EQ(ofWork->parPath, win(QStringLiteral("m")));
    EXPECT_EQ(ofWork->templ, QStringLiteral("*.txt"));
    EXPECT_TRUE(ofWork->filesOnly) << "a transparent work lists no sub-folders";
    EXPECT_EQ(ofWork->indParW, 1);
    EXPECT_EQ(ofWork->rootDir, win(QStringLiteral("w")));

    // A file row has no level to open, so no spec comes back.
    EXPECT_FALSE(level.childSpec(2));
}

TEST(MenuLevelTest, ActivationByRowKind)
{
    files({"m/Dir/", "m/run.desktop", "m/noext"});
    Works::WorksAppend(win(QStringLiteral("m")), {work(QStringLiteral("W"), win(QStringLiteral("w")))});
    MenuLevel level({win(QStringLiteral("m"))});
    // The title becomes the row after the four others, number 4. Activating it opens the level's
    // own folder.
    level.addTitle(QStringLiteral("Главное меню"));
    struct Case {
        int row;
        Activation::What what;
        QString folder, file;
    } cases[] = {
        {0, Activation::What::Folder, win(QStringLiteral("m/Dir")), {}},
        {1, Activation::What::Work, win(QStringLiteral("w")), {}},
        // A file without an extension only closes the menu.
        {2, Activation::What::Close, {}, {}},
        {3, Activation::What::File, win(QStringLiteral("m")), win(QStringLiteral("m")) + QStringLiteral("\\run.desktop")},
        {4, Activation::What::Folder, win(QStringLiteral("m")), {}},
    };
    for (const Case &c : cases) {
        const Activation a = ActivateRow(level, c.row);
        EXPECT_EQ(a.what, c.what) << c.row;
        EXPECT_EQ(a.folder, c.folder) << c.row;
        EXPECT_EQ(a.file, c.file) << c.row;
    }
    // Works are counted from 1 here, while rows are counted from 0. The row number is also 1 only
    // because a single folder comes first.
    EXPECT_EQ(ActivateRow(level, 1).workNumber, 1);
    // A folder of a project that is gone stops with the message.
    LevelSpec inProject{win(QStringLiteral("m")), {}, {}, false, win(QStringLiteral("nowhere"))};
    const Activation gone = ActivateRow(MenuLevel(inProject), 0);
    EXPECT_EQ(gone.what, Activation::What::Message);
    EXPECT_EQ(gone.message, kMissingProject);
    // A file removed since the level was built closes the menu and launches nothing.
    QDir(TestEnv::home() + QStringLiteral("/m")).remove(QStringLiteral("run.desktop"));
    // The level still has its row 3 for the deleted file, so activation has to look at the disk
    // and not just at the row.
    EXPECT_EQ(ActivateRow(level, 3).what, Activation::What::Close);
}

TEST(MenuLevelTest, SortIgnoresCaseAndStaysShallowOnSortedInput)
{
    QList<MenuEntry> entries;
    // Padding to six digits makes name order equal to number order, so these entries arrive fully
    // sorted. A sort that went one call deeper for each entry would be about 200000 calls deep
    // here.
    for (int i = 0; i < 200000; ++i)
        entries << MenuEntry{QStringLiteral("n%1").arg(i, 6, 10, QChar(u'0')), 0};
    entries << MenuEntry{QStringLiteral("B"), 1} << MenuEntry{QStringLiteral("a"), 2};
    SortMenuEntries(entries);
    // By character code "B" would come before "a". With case ignored the order is a, B and then
    // the names with n.
    EXPECT_EQ(entries.first().Name, QStringLiteral("a"));
    EXPECT_EQ(entries.at(1).Name, QStringLiteral("B"));
    EXPECT_EQ(entries.last().Name, QStringLiteral("n199999"));
}
