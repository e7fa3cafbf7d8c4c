#include "Tovrel/websave/MirrorPath.h"
#include "Tovrel/websave/PageRebuild.h"
#include "Tovrel/websave/RefConv.h"

#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace WebSave;

TEST(MirrorPath, AddressesLandInsideTheirHostFolderOrAreRefused)
{
    struct Case {
        const char *url;
        const char *rel;  // "" = refused
    } cases[] = {
        {"http://host/", "host/index.htm"},
        {"http://host", "host/index.htm"},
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
    EXPECT_EQ(upPathToSiteRoot(QStringLiteral("no scheme")), QString());
    struct Case {
        const char *link, *abs;
    } cases[] = {
        {"//other/b.htm", "http://other/b.htm"}, {"/img/a.gif", "http://h/img/a.gif"},
        {"./x.gif", "http://h/a/b/x.gif"},       {"../x.gif", "http://h/a/x.gif"},
        {"../../x.gif", "http://h/x.gif"},      {"y.gif", "http://h/a/b/y.gif"},
        {"http://z/q", "http://z/q"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(resolveUrl(QString::fromUtf8(c.link), QStringLiteral("http://h/a/b/p.htm")), QString::fromUtf8(c.abs))
            << c.link;
}

// Only attribute values of elements change: visible text, comments, scripts and style blocks
// that hold the same addresses keep them. Page links lead into the mirror (another host's
// folder included) whether saved or not; a picture not saved points out; an address with no
// place in the mirror leads nowhere.
TEST(RefConv, RewritingTouchesAttributesOnly)
{
    const QString t = TestEnv::makeDir(QStringLiteral("save"));
    QDir().mkpath(t + QStringLiteral("/h/img"));
    QDir().mkpath(t + QStringLiteral("/h/a"));
    for (const char *f : {"/h/img/a.gif", "/h/a/b.htm", "/h/a/c d.gif"})
        TestEnv::writeFile(QStringLiteral("save") + QString::fromLatin1(f), "x");
    const QString page = t + QStringLiteral("/h/a/p.htm");
    const QString html = QStringLiteral(
        "<html><body background=\"/img/a.gif\">\n"
        "<p>See http://h/img/a.gif and src=/img/a.gif here; a = b</p>\n"
        "<!-- <img src=\"/img/a.gif\"> -->\n"
        "<script>var u = \"http://h/img/a.gif\"; var s = '<img src=/img/a.gif>';</script>\n"
        "<style>.x { background: url(/img/a.gif) }</style>\n"
        "<IMG SRC='/img/a.gif'><img src = //h/img/a.gif><a href=b.htm#top>b</a>\n"
        "<a href=\"http://h/a/b.htm\">abs</a><a href=\"missing.htm\">gone</a>\n"
        "<img src=\"gone.gif\"><a href=\"http://Other:8080/x/y.htm#z\">far</a><a href=\"//far/\">far</a>"
        "<a href=\"/a%2f..%2f..%2fx\">out</a><img src=\"http://%2e%2e/e.png\">\n"
        "<img src=\"c%20d.gif\"><a href=\"#frag\">f</a><a href=\"javascript:go()\">j</a>"
        "<img src=\"data:image/gif;base64,R0lG\"><a href=\"mailto:a@h\">m</a></body></html>");
    const QString out = rewriteLinks(html, QStringLiteral("http://h/a/p.htm"), page, t);
    const QString expected = QStringLiteral(
        "<html><body background=\"../img/a.gif\">\n"
        "<p>See http://h/img/a.gif and src=/img/a.gif here; a = b</p>\n"
        "<!-- <img src=\"/img/a.gif\"> -->\n"
        "<script>var u = \"http://h/img/a.gif\"; var s = '<img src=/img/a.gif>';</script>\n"
        "<style>.x { background: url(/img/a.gif) }</style>\n"
        "<IMG SRC='../img/a.gif'><img src = ../img/a.gif><a href=b.htm#top>b</a>\n"
        "<a href=\"b.htm\">abs</a><a href=\"missing.htm\">gone</a>\n"
        "<img src=\"http://h/a/gone.gif\"><a href=\"../../other%208080/x/y.htm#z\">far</a><a href=\"../../far/index.htm\">far</a>"
        "<a href=\"about:blank\">out</a><img src=\"about:blank\">\n"
        "<img src=\"c%20d.gif\"><a href=\"#frag\">f</a><a href=\"javascript:go()\">j</a>"
        "<img src=\"data:image/gif;base64,R0lG\"><a href=\"mailto:a@h\">m</a></body></html>");
    EXPECT_EQ(out.toStdString(), expected.toStdString());
}

TEST(RefConv, StyleSheetReferencesAndLinkTagsAreFound)
{
    const QString css = QStringLiteral("@import \"more.css\";\nbody { background: url('../img/bg.png') }\n"
                                       "i { background: url(data:image/png;base64,AA) }");
    EXPECT_EQ(cssLinks(css, QStringLiteral("http://h/css/s.css")),
              (QStringList{QStringLiteral("http://h/css/more.css"), QStringLiteral("http://h/img/bg.png")}));
    const QString html = QStringLiteral("<link rel=stylesheet href=\"/s.css\"><LINK REL=icon HREF='fav.ico'>"
                                        "<script>'<link href=x.css>'</script><a href=\"z.htm\">");
    EXPECT_EQ(collectLinks(html, QStringLiteral("http://h/d/p.htm"), QStringLiteral("link"), QStringLiteral("href=")),
              (QStringList{QStringLiteral("http://h/s.css"), QStringLiteral("http://h/d/fav.ico")}));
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
