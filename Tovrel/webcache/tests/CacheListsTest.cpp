/*
 * Checks the cache lists, the rows made from them, and the delete, save and forced-write commands.
 * The list tests build CacheLists from plain addresses, so they touch no cache. The save and
 * forced-write tests store real entries, because their commands read or write cached files, and
 * they reset the cache at the start and the end so that nothing carries over between tests.
 * Questions to the user are answered by scripted boxes whose answers must be queued before the
 * call that asks.
 */
#include "Tovrel/webcache/CacheLists.h"
#include "Tovrel/webcache/CacheOps.h"
#include "Tovrel/webcache/CacheView.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Internet/UrlCache.h"
#include "Platform/Internet/WinInet.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <gtest/gtest.h>

using namespace WebCache;

namespace {

// The local paths are numbered by position, C:\cache\0 for the first, and no such files are
// created; a test that copies files has to fill the cache instead.
QList<IECacheEntry> entriesOf(const QStringList &urls)
{
    QList<IECacheEntry> out;
    for (const QString &u : urls)
        out.append({u, QStringLiteral("C:\\cache\\") + QString::number(out.size()), 10, {}});
    return out;
}

QStringList keys(const CacheLists &l)
{
    QStringList out;
    for (int n = 1; n <= l.folderCount(); ++n)
        out << l.folder(n).Key;
    return out;
}

// Names are lowered because addresses differing only in case share one folder, and the tests do
// not pin which spelling it keeps. Folders get a trailing "/", and a file's extension is left out.
QStringList rowTexts(const CacheLists &l, int folder)
{
    QStringList out;
    for (const CacheRow &r : folderRows(l, folder))
        out << r.text.toLower() + (r.icon == QLatin1String("CloseFold") ? QStringLiteral("/") : QString());
    return out;
}

} // namespace

TEST(CacheLists, AddressHelpers)
{
    EXPECT_EQ(UrlFolder(QStringLiteral("h/a/b")), QStringLiteral("h/a"));
    EXPECT_EQ(UrlFolder(QStringLiteral("h")), QString());
    // The "/" after the "?" belongs to the query and does not count as a folder level.
    EXPECT_EQ(UrlFolder(QStringLiteral("http://h/a/p.php?x=/y")), QStringLiteral("http://h/a"));
    EXPECT_EQ(UrlFolder(QString()), QString());
    EXPECT_EQ(UrlFolder(QStringLiteral("?a/b")), QString());
    // Only the part from the last "#" goes, so an address with two of them keeps the first.
    EXPECT_EQ(StripUrlFragment(QStringLiteral("http://h/p.htm#x#y")), QStringLiteral("http://h/p.htm#x"));
    EXPECT_EQ(folderKeyOfUrl(QStringLiteral("HTTPS://h/a/b.gif")), QStringLiteral("h/a"));
    // An address of another scheme has no folder key, which the empty text reports.
    EXPECT_EQ(folderKeyOfUrl(QStringLiteral("ftp://h/a/b.gif")), QString());
}

// Every folder of every address is kept, once whatever its letter case, sorted; folders that
// a punctuation sort puts between a folder and its children are kept too. A host's https
// addresses lie with its http ones, and its folders show https.
TEST(CacheLists, EveryFolderIsKeptOnceInOrder)
{
    CacheLists l;
    l.build(entriesOf({QStringLiteral("http://h/b/z.htm"), QStringLiteral("http://h/b!x/y.htm"),
                       QStringLiteral("http://H/A/p.htm"), QStringLiteral("http://h/a/q.htm"),
                       QStringLiteral("http://h/a/p.php?x=1/2"), QStringLiteral("http://g"),
                       QStringLiteral("https://s/d/e.gif"), QStringLiteral("http://t/f.htm"),
                       QStringLiteral("http://s/index.htm")}));
    EXPECT_EQ(l.entryCount(), 9);
    QStringList k = keys(l);
    for (QString &s : k)
        s = s.toLower();
    // "!" sorts before "/" in plain character order, so "h/b!x/y.htm" comes between "h/b" and
    // "h/b/z.htm". The folder h/b must still appear only once.
    EXPECT_EQ(k, (QStringList{"h", "h/a", "h/b", "h/b!x", "s", "s/d", "t"}));
    EXPECT_EQ(l.findFolder(QStringLiteral("H/A")), l.findFolder(QStringLiteral("h/a")));
    // Host s has one http and one https address, and https wins for the host and its folder alike.
    EXPECT_EQ(l.folder(l.findFolder(QStringLiteral("s/d"))).address(), QStringLiteral("https://s/d/"));
    EXPECT_EQ(folderStatusText(l, l.findFolder(QStringLiteral("s"))), QStringLiteral("https://s"));
    EXPECT_EQ(folderStatusText(l, l.findFolder(QStringLiteral("t"))), QStringLiteral("http://t"));
    EXPECT_EQ(rowTexts(l, 0), (QStringList{"h/", "s/", "t/"}));
    EXPECT_EQ(rowTexts(l, l.findFolder(QStringLiteral("h"))), (QStringList{"a/", "b/", "b!x/"}));
    // The two "p" rows are p.htm and p.php?x=1/2, whose extension takes in the query; p.htm was
    // stored under "H/A".
    EXPECT_EQ(rowTexts(l, l.findFolder(QStringLiteral("h/a"))), (QStringList{"p", "p", "q"}));
    EXPECT_EQ(rowTexts(l, l.findFolder(QStringLiteral("s"))), (QStringList{"d/", "index"}));
    // Sorted by address, scheme and letter case aside.
    for (int n = 2; n <= l.entryCount(); ++n)
        EXPECT_LE(compareText(l.entry(n - 1).Url.section(QStringLiteral("://"), 1),
                              l.entry(n).Url.section(QStringLiteral("://"), 1)),
                  0)
            << n;
}

// Decoded names are shown without what hides or turns text round (ESC sequences, CR LF, the
// right-to-left override), and a folder that decodes to ".." is not shown as the way up.
TEST(CacheLists, RowsShowCleanedNames)
{
    CacheLists l;
    l.build(entriesOf({QStringLiteral("http://h/%2e%2e/x.htm"), QStringLiteral("http://h/a%E2%80%AEgnp.exe"),
                       QStringLiteral("http://h/e%1B%5B31mred.htm"), QStringLiteral("http://h/c%0D%0Ad/y.htm"),
                       QStringLiteral("http://%2E/z.htm")}));
    QStringList shown;
    for (const CacheRow &r : folderRows(l, 0))
        shown << r.text;
    // The host "%2E" would decode to ".", so its row keeps the encoded form.
    EXPECT_EQ(shown, (QStringList{"%2E", "h"}));
    shown.clear();
    for (const CacheRow &r : folderRows(l, l.findFolder(QStringLiteral("h"))))
        shown << r.text + (r.ext.isEmpty() ? QString() : u'.' + r.ext);
    // Folders come first, then files. Only the ESC character of the colour sequence is dropped,
    // which leaves "[31m" as harmless text, and the dropped override leaves "agnp.exe" in its
    // stored order.
    EXPECT_EQ(shown, (QStringList{"%2e%2e", "cd", "agnp.exe", "e[31mred.htm"}));
    EXPECT_EQ(folderStatusText(l, l.findFolder(QStringLiteral("h/c%0D%0Ad"))), QStringLiteral("http://h/cd"));
    EXPECT_EQ(shownAddress(QStringLiteral("http://h/a%E2%80%AEgnp.exe")), QStringLiteral("http://h/agnp.exe"));
    // A "/" or "\\" decoded inside a file's name stays encoded: the row never reads as a path.
    CacheLists paths;
    paths.build(entriesOf({QStringLiteral("http://h/..%2F..%2Fesc2"), QStringLiteral("http://h/a%5C..%5C..%5Cesc3"),
                           QStringLiteral("http://h/%2F")}));
    shown.clear();
    for (const CacheRow &r : folderRows(paths, paths.findFolder(QStringLiteral("h"))))
        shown << r.text + (r.ext.isEmpty() ? QString() : u'.' + r.ext);
    // The name is split at its last dot before decoding: "..%2F..%2Fesc2" gives text "..%2F." and
    // extension "%2Fesc2", and each part gets its decoded slash encoded again, so joining them
    // restores the stored name.
    EXPECT_EQ(shown, (QStringList{"%2F", "..%2F..%2Fesc2", "a%5C..%5C..%5Cesc3"}));
    // An address of no scheme the cache knows gives its folders none: the status line is not
    // the whole raw address.
    CacheLists other;
    other.build(entriesOf({QStringLiteral("htt://h/$%0D%0Ad")}));
    for (int f = 1; f <= other.folderCount(); ++f)
        EXPECT_TRUE(folderStatusText(other, f).startsWith(QLatin1String("http://"))) << folderStatusText(other, f).toStdString();
}

// The search takes the first and last folder number. A key that is absent gives a neighbour: "bb"
// falls between b and c and gives 3, and "d" lies past the end and gives the last number, also 3.
// So a caller who needs an exact hit must compare the key.
TEST(CacheLists, FolderLookUpGivesTheFolderOrItsNeighbour)
{
    CacheLists l;
    l.build(entriesOf({QStringLiteral("http://a/x"), QStringLiteral("http://b/x"), QStringLiteral("http://c/x")}));
    struct Case {
        const char *key;
        int n;
    } cases[] = {{"b", 2}, {"a", 1}, {"c", 3}, {"bb", 3}, {"d", 3}, {"B", 2}};
    for (const Case &c : cases)
        EXPECT_EQ(l.FindIECacheFolder(QString::fromLatin1(c.key), 1, 3), c.n) << c.key;
}

// A large cache, in order and in reverse, sorts without deep recursion and keeps every folder.
TEST(CacheLists, ALargeOrderedCacheSortsAndKeepsItsFolders)
{
    QStringList urls;
    // The numbers are padded with zeros so that text order equals numeric order.
    for (int i = 0; i < 60000; ++i)
        urls << QStringLiteral("http://host%1/d%2/f%3.gif").arg(i % 50, 2, 10, QLatin1Char('0')).arg(i % 7).arg(i, 6, 10, QLatin1Char('0'));
    std::sort(urls.begin(), urls.end());
    // Ordered and reversed input are the classic worst cases for a quicksort with a badly chosen
    // pivot.
    for (bool reversed : {false, true}) {
        if (reversed)
            std::reverse(urls.begin(), urls.end());
        CacheLists l;
        l.build(entriesOf(urls));
        // 50 and 7 share no factor, so all 350 pairs of host and folder occur, which with the 50
        // hosts makes 400 folders.
        EXPECT_EQ(l.folderCount(), 50 + 50 * 7);
        // Each host gets every fiftieth address, 1,200 in all, spread over its seven folders.
        EXPECT_EQ(l.entriesBelow(l.findFolder(QStringLiteral("host07"))).size(), 60000 / 50);
        EXPECT_EQ(l.entry(1).Url, QStringLiteral("http://host00/d0/f000000.gif"));
    }
}

TEST(CacheOps, DeletingAFolderTakesWhatLiesBelowItAndNothingOfItsNeighbour)
{
    CacheLists l;
    l.build(entriesOf({QStringLiteral("http://h/docs/a.htm"), QStringLiteral("http://h/docs/img/p.gif"),
                       QStringLiteral("http://h/docsx/b.htm"), QStringLiteral("http://h/c.htm")}));
    const int docs = l.findFolder(QStringLiteral("h/docs"));
    // "h/docsx" starts with the same letters as "h/docs" but lies beside it, so a bare prefix
    // comparison would delete too much here. The Root row adds nothing.
    QStringList urls = addressesToDelete(l, {{QStringLiteral("Root"), 0}, {QStringLiteral("CloseFold"), docs}});
    // Sorted because the test fixes which addresses are taken, not their order.
    urls.sort();
    EXPECT_EQ(urls, (QStringList{"http://h/docs/a.htm", "http://h/docs/img/p.gif"}));
    EXPECT_TRUE(addressesToDelete(l, {{QStringLiteral("Root"), 0}, {QStringLiteral("DirUp"), 0}}).isEmpty());
}

// A folder is saved with the layout of its addresses below it, a single file directly in the
// folder; an address whose path would climb out has no place and nothing is written for it.
TEST(CacheOps, SavePlanStaysInsideTheFolder)
{
    WinPath::reset();
    WinInet::resetForTests();
    const QString base = TestEnv::makeDir(QStringLiteral("target"));
    const QStringList urls{QStringLiteral("http://h/docs/"), QStringLiteral("http://h/docs/a.htm"),
                           QStringLiteral("http://h/docs/img/p.gif"), QStringLiteral("http://h/docs/%2e%2e/%2e%2e/evil.htm"),
                           QStringLiteral("http://h/docs/a%5c..%5c..%5cevil2.htm"), QStringLiteral("http://h/page.php?id=1"),
                           QStringLiteral("http://h/P.HTM")};
    // a.htm holds the same path once as a link and once as plain text, so that a conversion
    // touching the text would be noticed; each other entry holds its own address.
    for (const QString &u : urls)
        ASSERT_TRUE(WinInet::StoreUrlCacheEntry(u, u == urls[1] ? QByteArray("<a href=\"img/p.gif\">p</a> img/p.gif")
                                                                 : u.toUtf8()));
    CacheLists l;
    l.LoadIECache();
    ASSERT_EQ(l.entryCount(), urls.size());
    // Gives 0 for an unknown address, a number no entry has and which savePlan skips.
    auto entryOf = [&](const QString &u) {
        for (int n = 1; n <= l.entryCount(); ++n)
            if (l.entry(n).Url == u)
                return n;
        return 0;
    };
    const SavePlan plan = savePlan(l, {{QStringLiteral("CloseFold"), l.findFolder(QStringLiteral("h/docs"))},
                                       {QStringLiteral("Any_File"), entryOf(QStringLiteral("http://h/page.php?id=1"))},
                                       {QStringLiteral("Any_File"), entryOf(QStringLiteral("http://h/P.HTM"))}},
                                 base);
    QStringList targets, pages;
    for (const SaveStep &s : plan.steps) {
        targets << QDir(base).relativeFilePath(s.target);
        if (s.page)
            pages << QDir(base).relativeFilePath(s.target);
    }
    targets.sort();
    pages.sort();
    EXPECT_EQ(targets, (QStringList{"P.HTM", "docs/a.htm", "docs/img/p.gif", "docs/index.htm", "page.php&id=1"}));
    // P.HTM is missing because suffixes are matched in lower case, and page.php&id=1 because its
    // suffix reads "php&id=1".
    EXPECT_EQ(pages, (QStringList{"docs/a.htm", "docs/index.htm"}));
    // One address climbs with encoded ".." segments, the other hides backslashes inside a single
    // name.
    EXPECT_EQ(plan.refused.size(), 2);
    EXPECT_EQ(runSavePlan(plan), 5);
    QFile a(base + QStringLiteral("/docs/a.htm"));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    // The link already leads from docs/a.htm to the saved docs/img/p.gif, so conversion leaves the
    // page's bytes unchanged.
    EXPECT_EQ(a.readAll(), QByteArray("<a href=\"img/p.gif\">p</a> img/p.gif"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(base).absolutePath() + QStringLiteral("/evil.htm")));
    // Counts only files directly in the base: P.HTM and page.php&id=1.
    EXPECT_EQ(QDir(base).entryList(QDir::Files).size(), 2);
    // Both shares are ties, 37.5 and 12.5, and each goes to the even neighbour.
    EXPECT_EQ(roundedPercent(3, 8), 38);
    EXPECT_EQ(roundedPercent(1, 8), 12);

    // Deleting goes through the cache itself; an address it does not hold is reported.
    const QStringList failed = deleteAddresses({urls[1], urls[2], QStringLiteral("http://h/none.htm")});
    EXPECT_EQ(failed, QStringList{QStringLiteral("http://h/none.htm")});
    l.LoadIECache();
    // The lists are a snapshot, so they are loaded again before the two deletions show.
    EXPECT_EQ(l.entryCount(), urls.size() - 2);
    WinInet::resetForTests();
}

// The page and its frames go into the cache only after the question, and only those it lacks.
TEST(CacheOps, ForcedWriteAsksAndWritesOnlyWhatTheCacheLacks)
{
    WinPath::reset();
    WinInet::resetForTests();
    auto frame = std::make_shared<WebSave::StaticDocument>();
    frame->pageUrl = QStringLiteral("http://h/f.htm");
    frame->pageMarkup = QStringLiteral("<html>frame</html>");
    // A frame that cannot be read is neither named in the question nor written.
    auto foreign = std::make_shared<WebSave::StaticDocument>();
    foreign->pageUrl = QStringLiteral("http://other/x.htm");
    foreign->canRead = false;
    WebSave::StaticDocument top;
    top.pageUrl = QStringLiteral("http://h/top.htm#part");
    top.pageMarkup = QStringLiteral("<html>top</html>");
    top.pageFrames = {frame, foreign};
    // The stored bytes differ from the frame's markup, so an overwrite would show in the
    // comparison below.
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(frame->pageUrl, "as sent"));

    TestEnv::boxes().answerMsg(Boxes::vbNo, QStringLiteral("http://h/top.htm"));
    // After the answer No the cache must still lack the page, or the second call would have
    // nothing to ask.
    EXPECT_TRUE(ForceWriteToIECacheAsked(top).isEmpty());
    EXPECT_TRUE(GetCacheEntryLocalFile(QStringLiteral("http://h/top.htm")).isEmpty());
    TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("http://h/top.htm"));
    // The page is stored without its "#part", and the frame is not reported because the cache
    // already held it.
    EXPECT_EQ(ForceWriteToIECacheAsked(top), QStringList{QStringLiteral("http://h/top.htm")});
    QFile f(WinPath::toNative(GetCacheEntryLocalFile(frame->pageUrl)));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("as sent"));
    // Nothing lacking: no question at all.
    EXPECT_TRUE(ForceWriteToIECacheAsked(top).isEmpty());
    // A page outside http and https ends the walk at once, before the cache is consulted.
    WebSave::StaticDocument local;
    local.pageUrl = QStringLiteral("file:///tmp/x.htm");
    EXPECT_TRUE(ForceWriteToIECache(local).isEmpty());
    // No queued answer is left and no unplanned box appeared, so exactly two questions were asked.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join('\n').toStdString();
    WinInet::resetForTests();
}
