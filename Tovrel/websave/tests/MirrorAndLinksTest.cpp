#include "Tovrel/websave/MirrorPath.h"
#include "Tovrel/websave/PageRebuild.h"
#include "Tovrel/websave/PageSaver.h"
#include "Tovrel/websave/RefConv.h"

#include "Platform/Core/Boxes.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace WebSave;

TEST(MirrorPath, AddressesLandInsideTheirHostFolderOrAreRefused)
{
    struct Case {
        const char *url;
        const char *rel;  // "" = refused
    } cases[] = {
        {"http://host/", "host/index.htm"},
        // A host alone is a file named after it.
        {"http://host", "host"},
        {"http://Host:8080", "host 8080"},
        {"http://Host:8080/a/b.htm", "host 8080/a/b.htm"},
        {"http://host/dir/page.php?id=5", "host/dir/page.php&id=5"},
        {"http://host/a%20b/c.htm#top", "host/a b/c.htm"},
        {"https://host/x.gif", "host/x.gif"},
        {"http://user:pw@host/x.gif", "host/x.gif"},
        {"http://host/a/./b/../c.gif", "host/a/c.gif"},
        {"http://host/a/", "host/a/index.htm"},
        {"http://host/C:/Windows/x.dll", "host/C_/Windows/x.dll"},
        // A last segment that decodes to "." or ".." names a folder.
        {"http://host/a/%2e%2e", "host/index.htm"},
        {"http://host/a/%2E%2e?x=1", "host/index.htm&x=1"},
        {"http://host/%2e", "host/index.htm"},
        {"http://host/a/%2e", "host/a/index.htm"},
        // Direction overrides and other invisible characters are dropped from the names.
        {"http://host/a%E2%80%AEtxt.exe", "host/atxt.exe"},
        {"http://ho%E2%80%AEst/d%E2%80%8B/x.gif?q=%E2%80%AE1", "host/d/x.gif&q=1"},
        // Out of the folder, or no file at all.
        {"http://host/../x", ""},
        {"http://host/%2e%2e/%2E%2E/etc/passwd", ""},
        {"http://host/a/%2e%2e/%2e%2e/x", ""},
        {"http://host/a%2f..%2f..%2fx", ""},
        {"http://host/a%5c..%5cx", ""},
        {"http://%2e%2e/x", ""},
        {"http://../x", ""},
        {"http://host/a%00b", ""},
        {"file:///etc/passwd", ""},
        {"data:image/png;base64,AAAA", ""},
        {"javascript:alert(1)", ""},
        {"ftp://host/x", ""},
        {"C:\\Windows\\x.dll", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mirrorRelativePath(QString::fromUtf8(c.url)), QString::fromUtf8(c.rel)) << c.url;
}

TEST(MirrorPath, AFolderInTheWayIsSteppedRoundAndEveryPathStaysInside)
{
    const QString t = TestEnv::makeDir(QStringLiteral("save"));
    QDir().mkpath(t + QStringLiteral("/host/dir/page"));
    QDir().mkpath(t + QStringLiteral("/host/dir/_page"));
    EXPECT_EQ(mirrorFilePath(t, QStringLiteral("http://host/dir/page")), t + QStringLiteral("/host/dir/__page"));
    EXPECT_TRUE(insideFolder(t, mirrorFilePath(t, QStringLiteral("http://host/a/b/c.gif"))));
    EXPECT_FALSE(insideFolder(t, t + QStringLiteral("/../x")));
    EXPECT_TRUE(mirrorFilePath(t, QStringLiteral("http://host/%2e%2e/%2e%2e/x")).isEmpty());
}

TEST(RefConv, AddressHelpers)
{
    EXPECT_EQ(siteRootOfUrl(QStringLiteral("http://h/a/b.htm")), QStringLiteral("http://h/"));
    EXPECT_EQ(siteRootOfUrl(QStringLiteral("http://h")), QStringLiteral("http://h/"));
    EXPECT_EQ(siteRootOfUrl(QStringLiteral("ftp://h/")), QString());
    EXPECT_EQ(upPathToSiteRoot(QStringLiteral("http://h/a/b/p.htm")), QStringLiteral("../../"));
    EXPECT_EQ(upPathToSiteRoot(QStringLiteral("http://h/")), QString());
    EXPECT_EQ(upPathToSiteRoot(QStringLiteral("http://h")), QString());
    EXPECT_EQ(upPathToSiteRoot(QStringLiteral("http://h/p.php?x=/y")), QStringLiteral("../"));
    EXPECT_EQ(upPathToSiteRoot(QStringLiteral("no scheme")), QString());
    EXPECT_EQ(upPathOfSavedFile(QStringLiteral("/t/h/a/b/p.htm"), QStringLiteral("/t")), QStringLiteral("../../"));
    EXPECT_EQ(upPathOfSavedFile(QStringLiteral("/t/h/p.htm"), QStringLiteral("/t/")), QString());
    struct Case {
        const char *link, *abs;
    } cases[] = {
        {"//other/b.htm", "http://other/b.htm"}, {"/img/a.gif", "http://h/img/a.gif"},
        // "./" leads from the site root, not from the page's folder.
        {"./x.gif", "http://h/x.gif"},          {"../x.gif", "http://h/a/x.gif"},
        {"../../x.gif", "http://h/x.gif"},      {"../../../../x.gif", "http://h/x.gif"},
        {"y.gif", "http://h/a/b/y.gif"},        {"HTTP://z/q", "HTTP://z/q"},
        {"https://z/q", "https://z/q"},         {"", "http://h/a/b/"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolveUrl(QString::fromUtf8(c.link), QStringLiteral("http://h/a/b/p.htm")), QString::fromUtf8(c.abs))
            << c.link;
    EXPECT_EQ(resolveUrl(QStringLiteral("/x"), QStringLiteral("file:///d/p.htm")), QStringLiteral("x"));
    EXPECT_EQ(resolveUrl(QStringLiteral("//s/x"), QStringLiteral("https://h/p.htm")), QStringLiteral("https://s/x"));
}

// The rules on the markup: " = " between an attribute's name and its value, the nine attribute
// rules (case ignored, written in lower case), then every "http://" and "https://" address of an
// attribute into the host's folder beside the site's; style sheets' references alike. Scripts,
// event attributes and text stay as they are.
TEST(RefConv, RewritingFollowsTheRulesInTheMarkupOnly)
{
    struct Case {
        const char *prefix, *in, *out;
        int flags;
    } cases[] = {
        {"../../", "<img src=/img/a.gif>", "<img src=../../img/a.gif>", 1},
        {"../../", "<img SRC='/img/a.gif'>", "<img src='../../img/a.gif'>", 1},
        {"../../", "<a HREF=\"//SITE/b.htm\">", "<a href=\"../../../site/b.htm\">", 1},
        {"../../", "<td background=./c.gif>", "<td background=../../c.gif>", 1},
        {"../../", "<a href=img/d.htm><a href=../e.htm>", "<a href=img/d.htm><a href=../e.htm>", 5},
        {"../../", "<a href=\"http://SITE/f.htm\">", "<a href=\"../../../site/f.htm\">", 5},
        {"../../", "<a href=\"HTTP://SITE/f.htm\">", "<a href=\"HTTP://SITE/f.htm\">", 5},
        {"../../", "<a href=\"https://s:8443/x\">", "<a href=\"../../../s%208443/x\">", 5},
        {"", "<img src=/a.gif><img src=//SITE/a.gif>", "<img src=a.gif><img src=../site/a.gif>", 1},
        // Only "=" with one blank on each side is normalised, and only in a tag.
        {"", "<img src =/a.gif>", "<img src =/a.gif>", 1},
        {"", "<img src = /a.gif alt=\"x = 1\">", "<img src=a.gif alt=\"x = 1\">", 1},
        {"", "<img lowsrc=/l.gif>", "<img lowsrc=l.gif>", 1},
        // Without the attribute bit only the absolute addresses change.
        {"../", "<img src=/a.gif><meta content=\"0; url=http://h/x\">", "<img src=/a.gif><meta content=\"0; url=../../h/x\">", 4},
        {"", "<img src=/a.gif>", "<img src=/a.gif>", 0},
        // A host with no folder in the mirror leads nowhere rather than out of the folder.
        {"", "<img src=\"http://%2e%2e/e.png\"><img src=//../x>", "<img src=\"about:blank\"><img src=about:blank>", 5},
        // Text, scripts and event attributes are kept as they are.
        {"", "<p>a = b http://h/x src=/y</p><script>var u = \"http://h/x\"; if (a = /x/) {}</script>"
             "<a onclick=\"go('http://h/y')\" href=/z><!-- <img src=/c.gif> -->",
         "<p>a = b http://h/x src=/y</p><script>var u = \"http://h/x\"; if (a = /x/) {}</script>"
         "<a onclick=\"go('http://h/y')\" href=z><!-- <img src=/c.gif> -->", 5},
        // Style sheets of the page: their url() and @import references.
        {"../", "<style>b{background:url(/i.gif)} i{background:url('http://h/j.gif')}</style>"
                "<div style=\"background:url(http://h/k.gif)\">",
         "<style>b{background:url(../i.gif)} i{background:url('../../h/j.gif')}</style>"
         "<div style=\"background:url(../../h/k.gif)\">", 5},
        // A converted reference never leads out: ".." (also "%2e%2e", also with "\") is read
        // from the site's root, as the server reads it.
        {"../", "<a href=\"/../../etc/passwd\"><a href=\"http://h/%2e%2e/%2E%2E/etc/passwd\">"
                "<img src=\"../../../etc/passwd\"><img src=\"..\\..\\..\\x\"><a href=\"./a/../../../b\"><a href=\"%2e%2e/%2e%2e/q\">",
         "<a href=\"../etc/passwd\"><a href=\"../../h/etc/passwd\">"
         "<img src=\"../../h/etc/passwd\"><img src=\"../../h/x\"><a href=\"../b\"><a href=\"../../h/q\">", 5},
    };
    for (const Case &c : cases) {
        const QString prefix = QString::fromUtf8(c.prefix);
        const int levels = int(prefix.count(QLatin1String("../")));
        QString page = QStringLiteral("http://h/");
        for (int i = 0; i < levels; ++i)
            page += QStringLiteral("d%1/").arg(i);
        const LinkPlace place{page + QStringLiteral("p.htm"), levels + 1, 1};
        EXPECT_EQ(RewriteLinks(QString::fromUtf8(c.in), place, c.flags).toStdString(), c.out) << c.in;
    }
}

// A page saved from the cache view lies in a folder that stands for its address's folder: its
// site-relative and same-site links lead inside the save folder where the site's root lies in
// it, and to the web where it does not; never above the save folder.
TEST(RefConv, APageSavedFromTheCacheLinksInsideItsSaveFolder)
{
    const QString in = QStringLiteral("<img src=/i.gif><a href=\"http://h/docs/b.htm\"><a href=\"//o/c.htm\">"
                                      "<a href=\"../x.htm\"><a href=q.htm>");
    struct Case {
        int depth, hostRoot;
        const char *out;
    } cases[] = {
        // A file of h/a saved into the folder itself: the site's root lies above it.
        {0, -1, "<img src=http://h/i.gif><a href=\"http://h/docs/b.htm\"><a href=\"http://o/c.htm\">"
                "<a href=\"http://h/x.htm\"><a href=q.htm>"},
        // The folder h/docs saved as "docs": the save folder stands for the site's root.
        {1, 0, "<img src=../i.gif><a href=\"../docs/b.htm\"><a href=\"http://o/c.htm\"><a href=\"../x.htm\"><a href=q.htm>"},
        // The host's folder saved: as in the mirror.
        {1, 1, "<img src=i.gif><a href=\"../h/docs/b.htm\"><a href=\"../o/c.htm\"><a href=\"../h/x.htm\"><a href=q.htm>"},
    };
    for (const Case &c : cases) {
        const LinkPlace place{QStringLiteral("http://h/docs/p.htm"), c.depth, c.hostRoot};
        EXPECT_EQ(RewriteLinks(in, place, 5).toStdString(), c.out) << c.depth << " " << c.hostRoot;
    }
}

// A saved page converts in place by its place below the folder; flags 0, an empty file and a
// cached copy into an unwritable target change nothing.
TEST(RefConv, ConvertingSavedAndCachedFiles)
{
    const QString t = TestEnv::makeDir(QStringLiteral("conv"));
    QDir().mkpath(t + QStringLiteral("/h/a"));
    TestEnv::writeFile(QStringLiteral("conv/h/a/p.htm"), "<img src=\"/i.gif\"><a href=http://h/a/q.htm>");
    TestEnv::writeFile(QStringLiteral("conv/h/a/empty.htm"), "");
    const QString page = QStringLiteral("http://h/a/p.htm");
    EXPECT_TRUE(ConvRef(t + QStringLiteral("/h/a/p.htm"), t, 0, page));
    EXPECT_EQ(TestEnv::readFile(t + QStringLiteral("/h/a/p.htm")), QByteArray("<img src=\"/i.gif\"><a href=http://h/a/q.htm>"));
    EXPECT_TRUE(ConvRef(t + QStringLiteral("/h/a/p.htm"), t, 7, page));
    EXPECT_EQ(TestEnv::readFile(t + QStringLiteral("/h/a/p.htm")), QByteArray("<img src=\"../i.gif\"><a href=../../h/a/q.htm>"));
    EXPECT_TRUE(ConvRef(t + QStringLiteral("/h/a/empty.htm"), t, 5, page));
    EXPECT_EQ(QFileInfo(t + QStringLiteral("/h/a/empty.htm")).size(), 0);

    TestEnv::writeFile(QStringLiteral("conv/cached"), "<a href=\"/x.htm\">\xe0\xe1</a>");
    const LinkPlace inFolder{QStringLiteral("http://h/d/p.htm"), 1, 0};
    EXPECT_TRUE(convertCachedPageFile(t + QStringLiteral("/cached"), t + QStringLiteral("/out.htm"), inFolder, 5));
    EXPECT_EQ(TestEnv::readFile(t + QStringLiteral("/out.htm")), QByteArray("<a href=\"../x.htm\">\xe0\xe1</a>"));
    EXPECT_FALSE(convertCachedPageFile(t + QStringLiteral("/cached"), t + QStringLiteral("/no/such/dir/x.htm"), inFolder, 5));
    EXPECT_FALSE(convertCachedPageFile(t + QStringLiteral("/cached"), t + QStringLiteral("/zero.htm"), inFolder, 0));
    EXPECT_FALSE(QFileInfo::exists(t + QStringLiteral("/zero.htm")));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty());
}

TEST(RefConv, StyleSheetReferencesAndLinkTagsAreFound)
{
    const QString css = QStringLiteral("@import \"more.css\";\nbody { background: url('../img/bg.png') }\n"
                                       "i { background: url(data:image/png;base64,AA) }");
    EXPECT_EQ(cssLinks(css, QStringLiteral("http://h/css/s.css")),
              (QStringList{QStringLiteral("http://h/css/more.css"), QStringLiteral("http://h/img/bg.png")}));
    // The first match of the attribute in each tag; only a repeat of the last one is dropped;
    // a value with no closing quote gives nothing, an empty one the page's folder; an unquoted
    // one runs up to the tag's ">", the attributes after it included.
    const QString html = QStringLiteral("<link rel=stylesheet href=\"/s.css\"><LINK REL=icon HREF='fav.ico'>"
                                        "<link href = \"fav.ico\"><link href=/s.css type=text/css><link href=\"open>"
                                        "<link href=\"\"><linkx href=z.css><a href=\"z.htm\">");
    EXPECT_EQ(collectLinks(html, QStringLiteral("http://h/d/p.htm"), QStringLiteral("link"), QStringLiteral("href=")),
              (QStringList{QStringLiteral("http://h/s.css"), QStringLiteral("http://h/d/fav.ico"),
                           QStringLiteral("http://h/s.css type=text/css"), QStringLiteral("http://h/d/"),
                           QStringLiteral("http://h/d/z.css")}));
}

// The search of a saved page's link tags tells its share done as " Выполнено N %".
TEST(RefConv, TheLinkSearchTellsItsShareDone)
{
    struct Shown : SaveProgress {
        QStringList statuses, texts;
        void status(const QString &s) override { statuses << s; }
        void shown(const QString &text, int) override { texts << text; }
    } progress;
    const QString file = TestEnv::writeFile(QStringLiteral("p.htm"), "<link href=a.css><p>text</p><link href=\"b.css\">");
    EXPECT_EQ(refDocLink(file, QStringLiteral("http://h/p.htm"), QStringLiteral("link"), QStringLiteral("href="), &progress),
              (QStringList{QStringLiteral("http://h/a.css"), QStringLiteral("http://h/b.css")}));
    EXPECT_EQ(progress.statuses, QStringList{QStringLiteral("Поиск атрибута href= в тэгах link")});
    ASSERT_EQ(progress.texts.size(), 2);
    EXPECT_EQ(progress.texts.last(), QStringLiteral(" Выполнено 100 %"));
}

TEST(PageRebuild, FramesetFromItsElements)
{
    StaticDocument d;
    d.pageTitle = QStringLiteral("Рамки");
    d.pageElements = {{QStringLiteral("frameset"), {{QStringLiteral("cols"), QStringLiteral("20%,*")},
                                                     {QStringLiteral("rows"), QStringLiteral("50,*")}}},
                      {QStringLiteral("frame"), {{QStringLiteral("name"), QStringLiteral("left")},
                                                  {QStringLiteral("src"), QStringLiteral("http://h/l.htm")}}},
                      {QStringLiteral("frame"), {{QStringLiteral("name"), QStringLiteral("main")},
                                                  {QStringLiteral("src"), QStringLiteral("http://h/m.htm")}}}};
    EXPECT_EQ(rebuiltHtml(d), QStringLiteral("<head><title>Рамки</title></head><frameset cols=\"20%,*\">\r\n"
                                             "<frameset rows=\"50,*\">\r\n"
                                             "<frame name=\"left\" src=\"http://h/l.htm\">\r\n"
                                             "<frame name=\"main\" src=\"http://h/m.htm\">\r\n</frameset>\r\n"));
    d.pageMarkup = QStringLiteral("<html><body>x</body></html>");
    EXPECT_EQ(rebuiltHtml(d), d.pageMarkup);
}

// The rebuilt file is UTF-8 and says so: a charset its meta tags name becomes utf-8, and a page
// that names none gets the declaration at the start of its head (or of the file).
TEST(PageRebuild, TheFileSaysItIsUtf8)
{
    const struct {
        const char *markup, *file;
    } rows[] = {
        {"<html><head><meta charset=\"windows-1251\"><title>Дом</title></head><body>Дом</body></html>",
         "<html><head><meta charset=\"utf-8\"><title>Дом</title></head><body>Дом</body></html>"},
        {"<html><head><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=windows-1251\"></head><body>я</body></html>",
         "<html><head><META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\"></head><body>я</body></html>"},
        {"<html><head><title>т</title></head><body>т</body></html>",
         "<html><head><meta charset=\"utf-8\"><title>т</title></head><body>т</body></html>"},
        {"<body>ж</body>", "<meta charset=\"utf-8\"><body>ж</body>"},
    };
    for (const auto &r : rows) {
        StaticDocument d;
        d.pageMarkup = QString::fromUtf8(r.markup);
        EXPECT_EQ(rebuiltHtmlFile(d), QByteArray(r.file)) << r.markup;
        const QString file = TestEnv::home() + QStringLiteral("/rebuilt.htm");
        ASSERT_TRUE(RebuildHtmlFromDom(d, file));
        EXPECT_EQ(TestEnv::readFile(file), QByteArray(r.file));
    }
}
