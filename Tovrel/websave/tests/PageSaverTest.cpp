#include "Tovrel/websave/PageSaver.h"
#include "Tovrel/websave/tests/SiteSaveTest.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Internet/UrlCache.h"
#include "Platform/Internet/WinInet.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

using namespace WebSave;
using SiteFixture::filesBelow;
using SiteFixture::missingReferences;

namespace {

class PageSaverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WinPath::reset();
        WinInet::resetForTests();
        ASSERT_TRUE(site.start());
        folder = TestEnv::makeDir(QStringLiteral("saved"));
        host = QStringLiteral("127.0.0.1 %1").arg(site.server.port());
    }
    void TearDown() override { WinInet::resetForTests(); }

    SiteFixture::Site site;
    QString folder;
    QString host;
};

struct Recorder : SaveProgress {
    QStringList statuses;
    int lastPercent = -1;
    void status(const QString &s) override { statuses << s; }
    void percent(int p) override { lastPercent = p; }
};

} // namespace

// The frameset, its frames and every file they name land in the site's mirror from the cache;
// every reference of the saved pages leads to a saved file, so the copy opens offline. Scripts
// and the pages' text are kept as they came.
TEST_F(PageSaverTest, FramesetWithItsFilesOpensFromTheFolder)
{
    ASSERT_TRUE(site.cacheAll());
    site.server.stop();  // nothing is asked of the network
    Recorder progress;
    PageSaver saver(&progress);
    const SaveOutcome out = saver.save(*site.frameset(true), folder);

    EXPECT_EQ(out.savedPath, folder + u'/' + host + QStringLiteral("/index.html"));
    const QStringList expected{host + QStringLiteral("/css/site.css"), host + QStringLiteral("/favicon.ico"),
                               host + QStringLiteral("/img/a.png"),    host + QStringLiteral("/img/b.png"),
                               host + QStringLiteral("/img/bg.png"),   host + QStringLiteral("/index.html"),
                               host + QStringLiteral("/js/app.js"),    host + QStringLiteral("/left.html"),
                               host + QStringLiteral("/sub/main.html")};
    EXPECT_EQ(filesBelow(folder), expected);
    for (const QString &f : {QStringLiteral("index.html"), QStringLiteral("left.html"), QStringLiteral("sub/main.html"),
                             QStringLiteral("css/site.css")}) {
        QStringList missing = missingReferences(folder + u'/' + host + u'/' + f);
        missing.removeAll(QStringLiteral("about:blank"));
        EXPECT_TRUE(missing.isEmpty()) << f.toStdString() << ": " << missing.join(u' ').toStdString();
    }
    EXPECT_EQ(SiteFixture::Site::read(folder + u'/' + host + QStringLiteral("/img/b.png")), SiteFixture::png() + "b");
    // A script and the page's text are kept as they came: only the markup's links change.
    EXPECT_EQ(SiteFixture::Site::read(folder + u'/' + host + QStringLiteral("/js/app.js")),
              "var u = \"/img/a.png\"; var t = '<img src=/img/a.png>';\n");
    const QByteArray main = SiteFixture::Site::read(folder + u'/' + host + QStringLiteral("/sub/main.html"));
    EXPECT_TRUE(main.contains("Text that names http://127.0.0.1/img/a.png stays.")) << main.constData();
    EXPECT_TRUE(main.contains("href=\"../css/site.css\"")) << main.constData();
    EXPECT_EQ(out.frameLinks, QStringList{QStringLiteral("http://localhost:%1/left.html").arg(site.server.port())});
    // The address that climbs out of the site is refused and nothing lands beside the folder;
    // its reference leads nowhere.
    EXPECT_TRUE(out.refused.join(u' ').contains(QLatin1String("escape.png"))) << out.refused.join(u' ').toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/escape.png")));
    EXPECT_FALSE(main.contains("escape.png")) << main.constData();
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(folder).absolutePath() + QStringLiteral("/escape.png")));
    EXPECT_TRUE(out.failed.isEmpty()) << out.failed.join(u' ').toStdString();
    for (const char *status : {"Идёт сохранение файла", "Поиск ссылок в", "Сохранение сопутствующих файлов",
                               "Поиск ссылок типа link в файле", "Преобразование ссылок в файле"})
        EXPECT_TRUE(progress.statuses.contains(QString::fromUtf8(status))) << status;
}

// No reference of a saved page leads out of the save folder, however its ".." is written; the
// page's script block and its text keep their bytes.
TEST_F(PageSaverTest, NoSavedReferenceLeadsOutOfTheFolder)
{
    const QByteArray body = "<html><body><a href=\"../../../../../etc/passwd\">1</a><a href=\"/%2e%2e/%2E%2E/etc/passwd\">2</a>"
                            "<img src=\"" + site.url(QStringLiteral("%2e%2e/%2e%2e/x.png")).toUtf8() + "\">"
                            "<a href=\"..\\..\\..\\..\\y\">3</a><a href=\"./a/../../../../z\">4</a>"
                            "<script>var a = 1; var u = \"http://127.0.0.1/q\";</script><p>x = http://127.0.0.1/t</p>"
                            "</body></html>";
    TestEnv::writeFile(QStringLiteral("www/deep/er/trap.html"), body);
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(site.url(QStringLiteral("deep/er/trap.html")), body));
    const SaveOutcome out = PageSaver().save(*site.document(QStringLiteral("deep/er/trap.html")), folder);
    ASSERT_FALSE(out.savedPath.isEmpty());
    const QByteArray saved = SiteFixture::Site::read(out.savedPath);
    EXPECT_TRUE(saved.contains("<script>var a = 1; var u = \"http://127.0.0.1/q\";</script><p>x = http://127.0.0.1/t</p>"))
        << saved.constData();
    const QRegularExpression ref(QStringLiteral("(?:href|src)=\"([^\"]*)\""));
    int refs = 0;
    for (auto it = ref.globalMatch(QString::fromLatin1(saved)); it.hasNext(); ++refs) {
        // As a browser opens the saved file: "%" escapes decoded, "\\" read as "/".
        const QString value = QUrl::fromPercentEncoding(it.next().captured(1).toLatin1()).replace(u'\\', u'/');
        const QString at = QDir::cleanPath(QFileInfo(out.savedPath).absolutePath() + u'/' + value);
        EXPECT_TRUE(at.startsWith(folder + u'/' + host + u'/')) << value.toStdString() << " " << saved.constData();
    }
    EXPECT_EQ(refs, 5);
}

// Only the cache serves, also with the server there: the page as the browser received it and
// its cached pictures; what the cache lacks is reported and not fetched, and its link leads to
// its place in the mirror all the same.
TEST_F(PageSaverTest, OnlyTheCacheServes)
{
    const QString page = site.url(QStringLiteral("left.html"));
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(page, "<html><body><img src=\"img/a.png\"><img src=\"img/zz.png\">"
                                                  "<img src=\"" + site.url(QStringLiteral("img/b.png")).toUtf8() + "\">"
                                                  "</body></html>"));
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(site.url(QStringLiteral("img/a.png")), "cached-a"));
    auto doc = site.document(QStringLiteral("left.html"));
    doc->pageMarkup = QStringLiteral("<html>rebuilt</html>");
    doc->pageElements.append({QStringLiteral("img"), {{QStringLiteral("src"), site.url(QStringLiteral("img/b.png"))}}});

    const SaveOutcome out = PageSaver().save(*doc, folder);
    EXPECT_EQ(filesBelow(folder), (QStringList{host + QStringLiteral("/img/a.png"), host + QStringLiteral("/left.html")}));
    EXPECT_EQ(SiteFixture::Site::read(folder + u'/' + host + QStringLiteral("/img/a.png")), "cached-a");
    const QByteArray saved = SiteFixture::Site::read(out.savedPath);
    EXPECT_TRUE(saved.contains("<img src=\"img/a.png\"><img src=\"img/zz.png\">")) << saved.constData();
    EXPECT_TRUE(saved.contains("<img src=\"../" + host.toUtf8().replace(" ", "%20") + "/img/b.png\">")) << saved.constData();
    EXPECT_EQ(out.failed, QStringList{site.url(QStringLiteral("img/b.png"))});
}

// Links found in the folder, at a file's name or at the name of its copy under way, are
// replaced, never written through; a cache entry whose file went away is reported; no copy
// under way is left behind.
TEST_F(PageSaverTest, LinksInTheFolderAreReplacedAndAVanishedCacheFileIsReported)
{
    const QString page = site.url(QStringLiteral("left.html"));
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(page, "<html><body><img src=\"img/a.png\"><img src=\"img/b.png\">"
                                                  "<img src=\"img/c.png\"></body></html>"));
    for (const char *name : {"a", "b", "c"})
        ASSERT_TRUE(WinInet::StoreUrlCacheEntry(site.url(QStringLiteral("img/%1.png").arg(QLatin1String(name))),
                                                QByteArray("cached-") + name));
    const QString pics = TestEnv::makeDir(QStringLiteral("saved/") + host + QStringLiteral("/img"));
    const QString outside = TestEnv::makeDir(QStringLiteral("outside"));
    TestEnv::writeFile(QStringLiteral("outside/a"), "keep a");
    TestEnv::writeFile(QStringLiteral("outside/b"), "keep b");
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/a"), pics + QStringLiteral("/a.png")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/b"), pics + QStringLiteral("/b.png.part")));
    for (const WinInet::INTERNET_CACHE_ENTRY_INFO &e : WinInet::urlCacheEntries())
        if (e.lpszSourceUrlName.endsWith(QLatin1String("/img/c.png")))
            ASSERT_TRUE(QFile::remove(WinPath::toNative(e.lpszLocalFileName)));

    StaticDocument doc;
    doc.pageUrl = page;
    for (const char *name : {"a", "b", "c"})
        doc.pageElements.append(
            {QStringLiteral("img"), {{QStringLiteral("src"), site.url(QStringLiteral("img/%1.png").arg(QLatin1String(name)))}}});
    const SaveOutcome out = PageSaver().save(doc, folder);
    EXPECT_EQ(out.failed, QStringList{site.url(QStringLiteral("img/c.png"))});
    EXPECT_EQ(filesBelow(folder), (QStringList{host + QStringLiteral("/img/a.png"), host + QStringLiteral("/img/b.png"),
                                               host + QStringLiteral("/left.html")}));
    for (const char *name : {"a", "b"}) {
        const QString saved = pics + u'/' + QLatin1String(name) + QStringLiteral(".png");
        EXPECT_FALSE(QFileInfo(saved).isSymLink()) << name;
        EXPECT_EQ(SiteFixture::Site::read(saved), QByteArray("cached-") + name);
        EXPECT_EQ(SiteFixture::Site::read(outside + u'/' + QLatin1String(name)), QByteArray("keep ") + name);
    }
}

// On a full disk a copy that does not fit is not saved and leaves nothing, its part included;
// the page and the files that fit are saved whole, and a style sheet is read back from its name.
TEST_F(PageSaverTest, AFullDiskLeavesNoCopyCutShort)
{
    SmallDisk disk(folder, 96);
    if (!disk.available())
        GTEST_SKIP() << "no small disk (needs root)";
    const QString page = site.url(QStringLiteral("left.html"));
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(page, "<html><head><link rel=\"stylesheet\" href=\"s.css\"></head>"
                                                  "<body><img src=\"img/big.png\"><img src=\"img/a.png\"></body></html>"));
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(site.url(QStringLiteral("s.css")), "body { background: url(img/bg.png) }"));
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(site.url(QStringLiteral("img/bg.png")), "cached-bg"));
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(site.url(QStringLiteral("img/a.png")), "cached-a"));
    ASSERT_TRUE(WinInet::StoreUrlCacheEntry(site.url(QStringLiteral("img/big.png")), QByteArray(200000, 'b')));
    StaticDocument doc;
    doc.pageUrl = page;
    for (const char *name : {"big", "a"})
        doc.pageElements.append(
            {QStringLiteral("img"), {{QStringLiteral("src"), site.url(QStringLiteral("img/%1.png").arg(QLatin1String(name)))}}});

    const SaveOutcome out = PageSaver().save(doc, folder);
    EXPECT_EQ(filesBelow(folder), (QStringList{host + QStringLiteral("/img/a.png"), host + QStringLiteral("/img/bg.png"),
                                               host + QStringLiteral("/left.html"), host + QStringLiteral("/s.css")}));
    EXPECT_EQ(out.filesSaved, 4);
    EXPECT_EQ(SiteFixture::Site::read(folder + u'/' + host + QStringLiteral("/img/bg.png")), "cached-bg");
    EXPECT_TRUE(SiteFixture::Site::read(out.savedPath).contains("href=\"s.css\""));
}

// A page of a host alone is a file named after the host ("_" in front when a folder has it).
TEST_F(PageSaverTest, AHostAloneIsAFileOfItsName)
{
    StaticDocument d;
    d.pageUrl = QStringLiteral("http://solo");
    d.pageMarkup = QStringLiteral("<html><body>x</body></html>");
    EXPECT_EQ(PageSaver().save(d, folder).savedPath, folder + QStringLiteral("/solo"));
    QFile::remove(folder + QStringLiteral("/solo"));
    QDir().mkpath(folder + QStringLiteral("/solo"));
    EXPECT_EQ(PageSaver().save(d, folder).savedPath, folder + QStringLiteral("/_solo"));
    // Rebuilt from the document, in UTF-8 and saying so.
    EXPECT_EQ(SiteFixture::Site::read(folder + QStringLiteral("/_solo")), "<meta charset=\"utf-8\"><html><body>x</body></html>");
}

// A page address with no place inside the folder writes nothing at all.
TEST_F(PageSaverTest, APageAddressOutsideTheFolderWritesNothing)
{
    for (const char *url : {"http://127.0.0.1/%2e%2e/%2e%2e/x.htm", "file:///etc/passwd", "javascript:alert(1)"}) {
        StaticDocument d;
        d.pageUrl = QString::fromLatin1(url);
        d.pageMarkup = QStringLiteral("<html></html>");
        const SaveOutcome out = PageSaver().save(d, folder);
        EXPECT_TRUE(out.savedPath.isEmpty()) << url;
        EXPECT_EQ(out.refused, QStringList{d.pageUrl});
    }
    EXPECT_TRUE(filesBelow(folder).isEmpty());
    EXPECT_TRUE(filesBelow(QFileInfo(folder).absolutePath()).filter(QRegularExpression(QStringLiteral("(^|/)x\\.htm$"))).isEmpty());
}

// A page whose address ends in an encoded "." or ".." is saved as the index of that folder, and
// a direction override in its address does not reach the file's name.
TEST_F(PageSaverTest, EncodedDotsAndDirectionOverridesInThePageAddress)
{
    struct Case {
        const char *path, *saved;
    } cases[] = {
        {"a/%2e%2e", "index.htm"},
        {"a/%2E", "a/index.htm"},
        {"%2e", "index.htm"},
        {"b/x%E2%80%AEmth.exe", "b/xmth.exe"},
    };
    for (const Case &c : cases) {
        StaticDocument d;
        d.pageUrl = site.url(QString::fromLatin1(c.path));
        d.pageMarkup = QStringLiteral("<html><body>page</body></html>");
        const SaveOutcome out = PageSaver().save(d, folder);
        EXPECT_EQ(out.savedPath, folder + u'/' + host + u'/' + QString::fromLatin1(c.saved)) << c.path;
        EXPECT_TRUE(QFileInfo::exists(out.savedPath)) << c.path;
    }
}
