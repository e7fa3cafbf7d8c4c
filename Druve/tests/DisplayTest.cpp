// Showing an archive folder in a list view and in a tree view.

#include "ArchiveFixtures.h"
#include "RarWriter.h"

#include "Platform/Core/VbError.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

using namespace Fixtures;

namespace {

struct Reader {
    ArcFileTable table;
    ArcListModel list;
    Reader() { preparePanel(list); table.setPreDefinedIconsCount(5); }
    bool read(const QString &native) { return table.ReadList(win(native), &list); }
};

// Members are pairs of name and size, and a negative size makes a folder without data. The default
// time 0x5A8B6000 is 11.04.2025 12:00:00: 0x5A8B is year 45 after 1980, month 4 and day 11, and
// 0x6000 is hour 12.
QString makeRar(const QList<QPair<QByteArray, int>> &members, quint32 dosTime = 0x5A8B6000)
{
    RarWriter w;
    for (const auto &m : members) {
        RarWriter::Member r;
        r.name = m.first;
        r.data = QByteArray(m.second, 'x');
        r.dosTime = dosTime;
        r.folder = m.second < 0;
        if (r.folder) {
            r.data.clear();
            r.attributes = 0x10;
        }
        w.add(r);
    }
    // Counts over all calls, so each archive gets its own file name and a second one in a test
    // does not replace the first.
    static int n = 0;
    return TestEnv::writeFile(QStringLiteral("show%1.rar").arg(++n), w.build());
}

QStringList texts(const ArcListModel &list)
{
    QStringList out;
    for (const auto &it : list.items())
        out << it.text;
    return out;
}

} // namespace

TEST(ListDisplay, ItemsOfAFolder)
{
    Reader r;
    ASSERT_TRUE(r.read(makeRar({{"docs\\sub\\a.bin", 1000}, {"docs\\sub\\b.bin", 2500}, {"docs\\Readme", 7},
                                {"docs\\setup.exe", 5}, {"docs\\SETUP2.EXE", 5}, {"docs\\.profile", 1}, {"top.txt", 12}})));
    QString folder = QStringLiteral("docs\\");
    // CurrentDir cuts the trailing backslash in the caller's own string.
    r.table.CurrentDir(folder);
    EXPECT_EQ(folder, "docs");
    EXPECT_EQ(r.table.aPath(), "docs");
    // The two navigation items, the folder sub, and the files Readme, setup, SETUP2 and .profile.
    // The files in sub and top.txt stay out.
    ASSERT_EQ(r.list.itemCount(), 7);
    ASSERT_NE(r.list.find(QStringLiteral(".")), nullptr);
    EXPECT_EQ(r.list.find(QStringLiteral("."))->icon, "Root");
    const auto *up = r.list.find(QStringLiteral(".."));
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->smallIcon, "DirUp");

    const auto *readme = r.list.find(QStringLiteral("Readme"));
    ASSERT_NE(readme, nullptr);
    EXPECT_EQ(readme->subItems[0], QStringLiteral(" ?файл без расширения"));
    EXPECT_EQ(readme->icon, "Any_File");
    EXPECT_EQ(readme->subItems[1], "7");
    EXPECT_EQ(readme->subItems[2], "11.04.2025 12:00:00");
    EXPECT_EQ(readme->subItems[3], "a   ");
    for (const char *exe : {"setup", "SETUP2"}) {
        const auto *it = r.list.find(QString::fromLatin1(exe));
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->icon, "ComExe");
        EXPECT_EQ(it->smallIcon, "ComExe");
    }
    // For .profile the part before the dot is empty, so the item has an empty text and the first
    // column after it says profile.
    const auto *dot = r.list.find(QString());
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->subItems[0], "profile");

    const auto *sub = r.list.find(QStringLiteral("sub"));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->icon, "CloseFold");
    EXPECT_EQ(sub->subItems[0], "");
    // The folder's size is the sum of what lies below it, 1000 + 2500.
    EXPECT_EQ(sub->subItems[1], "3 500");
    EXPECT_EQ(sub->subItems[2], "11.04.2025 12:00:00");
    EXPECT_EQ(r.list.find(QStringLiteral("a")), nullptr);
    EXPECT_TRUE(r.list.sorted());
    EXPECT_GT(r.list.firstColumnWidth(), 48);

    // The handler sees the filled list before the column is fitted.
    int filled = -1;
    r.table.setListFilledHandler([&](ArcListView *view) {
        filled = view->itemCount();
        EXPECT_FALSE(r.list.waitPointer());
    });
    r.table.CurrentDir(QStringLiteral("docs\\sub"));
    // The four are . and .. with a and b; -1 would mean that the handler was not called.
    EXPECT_EQ(filled, 4);
}

TEST(ListDisplay, ExtensionImagesByViewMode)
{
    Reader r;
    r.list.ownIcons().add(QStringLiteral("txt"));
    r.table.setPreDefinedIconsCount(6);
    r.list.setViewMode(ArcListView::LargeIcons);
    ASSERT_TRUE(r.read(makeRar({{"a.txt", 1}})));
    EXPECT_EQ(r.list.firstColumnWidth(), 0);  // no column fit in icon view
    const auto *a = r.list.find(QStringLiteral("a"));
    ASSERT_NE(a, nullptr);
    // The extension's image is used for the size the current view shows; the other size falls back
    // to Any_File.
    EXPECT_EQ(a->icon, "txt");
    EXPECT_EQ(a->smallIcon, "Any_File");

    // The extra image puts txt at place 7 of the small list, against 6 in the large one, so the
    // declared count has to rise to 7 to cover it.
    r.list.ownSmallIcons().add(QStringLiteral("pad"));
    r.list.ownSmallIcons().add(QStringLiteral("txt"));
    r.list.setViewMode(ArcListView::Report);
    r.table.setPreDefinedIconsCount(7);
    r.table.CurrentDir(QString());
    // Looked up again because the list has been filled anew, and the old pointer may no longer
    // hold.
    a = r.list.find(QStringLiteral("a"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->icon, "Any_File");
    EXPECT_EQ(a->smallIcon, "txt");

    // Images after the caller's own go before the next listing.
    r.table.setPreDefinedIconsCount(5);
    r.table.CurrentDir(QString());
    EXPECT_EQ(r.list.ownIcons().count(), 5);
    EXPECT_EQ(r.list.ownSmallIcons().count(), 5);
    EXPECT_EQ(r.list.find(QStringLiteral("a"))->smallIcon, "Any_File");
}

TEST(ListDisplay, MovingBackAndForthThroughFolders)
{
    Reader r;
    ASSERT_TRUE(r.read(makeRar({{"apps\\x.exe", 1}, {"Docs\\d.txt", 1}, {"Docs\\more\\m.txt", 1}, {"zed\\z.txt", 1}})));
    // The moves go forwards and backwards through the sorted table, and docs\more and APPS differ
    // in case from the stored paths.
    for (const char *folder : {"Docs", "apps", "zed", "Docs", "docs\\more", "APPS"}) {
        r.table.CurrentDir(QString::fromLatin1(folder));
        // Docs shows ., .., more and d; each of the others has one item besides . and ..
        EXPECT_EQ(r.list.itemCount(), QByteArray(folder) == "Docs" ? 4 : 3) << folder;
        // The kept start must match a search over the whole table after each move, or a jump
        // backwards could start scanning past its folder.
        EXPECT_EQ(ArcFileTableProbe::scanStart(r.table), ArcFileTableProbe::FindPathIndex(r.table, QString::fromLatin1(folder)));
    }
    EventLog log(r.table);
    r.table.setFtitle(QStringLiteral("arc.rar"));
    r.table.CurrentDir(QStringLiteral("nowhere"));
    EXPECT_EQ(texts(r.list), QStringList({".", ".."}));
    EXPECT_EQ(log.lines.first(), "Busy:1");
    EXPECT_TRUE(log.lines.contains(QStringLiteral("Tip:Папок: 0   Файлов: 0")));
    // The double backslash is one character, followed by the word nowhere; the text has no line
    // break.
    EXPECT_EQ(log.lines.back(), QStringLiteral("Status:arc.rar\\nowhere"));
}

TEST(ListDisplay, SlashSeparatorsSiblingsAndZeroDates)
{
    const QString src = tree(QStringLiteral("src"), {{"photos/a.jpg", "a"}, {"photos/sub/s.jpg", "s"}, {"photos2/x.jpg", "x"},
                                                    {"photos.txt", "t"}, {"zzz", "z"}});
    const QString zip = TestEnv::home() + QStringLiteral("/p.zip");
    // The option -D keeps folder entries out of the zip, so the folders listed below can come only
    // from the member paths.
    ASSERT_TRUE(run(QStringLiteral("zip"), {QStringLiteral("-D"), zip, "photos/a.jpg", "photos/sub/s.jpg", "photos2/x.jpg", "photos.txt", "zzz"}, src));
    Reader r;
    ASSERT_TRUE(r.read(zip));
    QStringList root = texts(r.list);
    root.sort();
    // The name photos appears twice: the folder, and photos.txt without its extension. Sorting
    // makes the comparison independent of the list's order.
    EXPECT_EQ(root, QStringList({".", "..", "photos", "photos", "photos2", "zzz"}));
    r.table.CurrentDir(QStringLiteral("photos\\sub"));
    EXPECT_EQ(texts(r.list).size(), 3);
    EXPECT_NE(r.list.find(QStringLiteral("s")), nullptr);

    Reader z;
    ASSERT_TRUE(z.read(makeRar({{"f\\a.txt", 1}}, 0)));
    z.table.CurrentDir(QString());
    // A DOS date of 0 has month 0 and day 0 of 1980. Month 0 counts as December 1979 and day 0 as
    // the day before its first, which gives 30 November.
    EXPECT_EQ(z.list.find(QStringLiteral("f"))->subItems[2], "30.11.1979");
    z.table.CurrentDir(QStringLiteral("f"));
    EXPECT_EQ(z.list.find(QStringLiteral("a"))->subItems[2], "30.11.1979");
}

TEST(ListDisplay, ErrorsReachTheCaller)
{
    Reader r;
    ASSERT_TRUE(r.read(makeRar({{"a.txt", 1}})));
    r.list.setColumnCount(4);
    EXPECT_THROW(r.table.CurrentDir(QString()), Vb::VbError);
    // The column count is put right before the icons are taken away, so each error has a single
    // cause.
    r.list.setColumnCount(5);
    r.list.setIcons(nullptr);
    EXPECT_THROW(r.table.CurrentDir(QString()), Vb::VbError);
    r.list.setIcons(&r.list.ownIcons());
    // With no image declared as the caller's own, all are removed before the listing, and Root
    // cannot be found.
    r.table.setPreDefinedIconsCount(0);
    try {
        r.table.CurrentDir(QString());
        ADD_FAILURE() << "no error without the Root image";
    } catch (const Vb::VbError &e) {
        EXPECT_EQ(e.number(), Vb::errElementNotFound);
    }

    // Without a bound control the display fails before any event.
    ArcFileTable unbound;
    EventLog log(unbound);
    try {
        unbound.CurrentDir(QString());
        ADD_FAILURE() << "no error without a control";
    } catch (const Vb::VbError &e) {
        EXPECT_EQ(e.number(), Vb::errObjectNotSet);
    }
    EXPECT_TRUE(log.lines.isEmpty());

    // A read whose display fails returns False.
    Reader broken;
    // ReadList turns the display error into False, where CurrentDir above lets it through.
    broken.list.setColumnCount(3);
    EXPECT_FALSE(broken.read(makeRar({{"a.txt", 1}})));
}

TEST(TreeDisplay, SubFoldersUnderTheSelectedNode)
{
    const QString src = tree(QStringLiteral("src"), {{"a/b/c1/f.txt", "1"}, {"a/b/c1/deep/g.txt", "2"}, {"a/b/c2/h.txt", "3"},
                                                    {"a/b/file.txt", "4"}, {"a/b2/x.txt", "5"}, {"z.txt", "6"}});
    const QString zip = TestEnv::home() + QStringLiteral("/t.zip");
    ASSERT_TRUE(run(QStringLiteral("zip"), {QStringLiteral("-r"), zip, "a", "z.txt"}, src));
    ArcFileTable table;
    ArcTreeModel view;
    const int top = view.addNode(0, QStringLiteral("t.zip"));
    // Folders are added under the selected node, so one has to be selected before the read.
    view.select(top);
    ASSERT_TRUE(table.ReadList(win(zip), &view));
    EXPECT_EQ(view.childTexts(top), QStringList({"a"}));

    const int b = view.addNode(top, QStringLiteral("b"));
    view.select(b);
    EventLog log(table);
    table.CurrentDir(QStringLiteral("a\\b"));
    // Only direct subfolders come: not deep, not file.txt, and nothing of b2, whose name merely
    // begins with b.
    EXPECT_EQ(view.childTexts(b), QStringList({"c1", "c2"}));
    EXPECT_EQ(view.node(view.nodeCount()).image, "CloseFold");
    EXPECT_EQ(view.node(view.nodeCount()).selectedImage, "CloseFold");
    EXPECT_EQ(log.lines.first(), "Busy:1");
    EXPECT_FALSE(log.lines.contains(QStringLiteral("Busy:0")));
    table.CurrentDir(QStringLiteral("a\\b"));
    // The node's children are not cleared first, so a second call adds the same folders again.
    EXPECT_EQ(view.childTexts(b), QStringList({"c1", "c2", "c1", "c2"}));

    view.select(0);
    EXPECT_THROW(table.CurrentDir(QStringLiteral("a")), Vb::VbError);
}
