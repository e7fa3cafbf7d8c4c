// The browsers' navigation filter on real folders: mail links by the mail choice, folders with
// and without pages, local files with anchors, downloads from web and FTP servers, and pages
// from the network that point at this machine.

#include "Platform/Core/WinPath.h"
#include "Tovrel/works/NavigationFilter.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

using NavigationFilter::Action;

// Feeds addresses to NavigationFilter::Filter with an Environment and compares the Decision that
// comes back: the action in every test, and the url, address or subject where the action carries
// one. Environment is the only other input shown: internalMail answers who handles mail, and
// fromPage is the page the navigation starts on. An empty Environment has neither. Local targets
// are judged by what lies on disk, so those tests write their files through TestEnv before they
// call the filter.
TEST(NavigationFilterTest, MailLinksGoToTheComposerOrTheDesktopsMailProgram)
{
    // The first and third rows escape the same word in two encodings, one byte a letter and UTF-8,
    // and both must decode to it. In "50%" no hex digits follow the percent sign, so it stays as
    // typed.
    struct Case {
        const char *url;
        bool internal;
        Action action;
        const char *address, *subject;
    } cases[] = {
        {"MAILTO:ivan@example.org?subject=%CE%F2%F7%B8%F2", true, Action::Compose, "ivan@example.org", "Отчёт"},
        {"mailto:ivan@example.org", true, Action::Compose, "ivan@example.org", ""},
        {"mailto:ivan@example.org?subject=%D0%9E%D1%82%D1%87%D1%91%D1%82", true, Action::Compose, "ivan@example.org", "Отчёт"},
        // "?subject=" counts case: the whole rest is the address.
        {"mailto:ivan@example.org?Subject=x", true, Action::Compose, "ivan@example.org?Subject=x", ""},
        {"mailto:a@b?subject=50%", true, Action::Compose, "a@b", "50%"},
        {"mailto:ivan@example.org?subject=x", false, Action::MailDesktop, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        NavigationFilter::Environment env;
        env.internalMail = [&] { return c.internal; };
        const NavigationFilter::Decision d = NavigationFilter::Filter(QString::fromUtf8(c.url), env);
        EXPECT_EQ(d.action, c.action);
        EXPECT_EQ(d.address, QString::fromUtf8(c.address));
        EXPECT_EQ(d.subject, QString::fromUtf8(c.subject));
        // The desktop's program gets the address whole, with nothing split off: the url must equal
        // the input, while address and subject stay empty.
        if (c.action == Action::MailDesktop)
            EXPECT_EQ(d.url, QString::fromUtf8(c.url));
    }
    // No mail choice at all: the desktop's program.
    EXPECT_EQ(NavigationFilter::Filter(QStringLiteral("mailto:a@b"), {}).action, Action::MailDesktop);
}

TEST(NavigationFilterTest, LocalFoldersAndFilesOpenTheirPagesOrNothing)
{
    auto dir = [](const char *rel) { return WinPath::fromNative(TestEnv::makeDir(QString::fromUtf8(rel))); };
    auto file = [](const char *rel) { TestEnv::writeFile(QString::fromUtf8(rel), "x"); };
    const QString index = dir("site");
    // Ten text files lie beside index.html and the folder still opens that page, so an index page
    // wins whatever else is there.
    file("site/index.html");
    for (int i = 0; i < 10; ++i)
        file(QStringLiteral("site/f%1.txt").arg(i).toUtf8().constData());
    // Without an index page, a page opens by itself only when it is alone: "single" leads to its
    // one .htm, while "mixed", with a .txt beside the page, is shown as a folder.
    const QString single = dir("single");
    file("single/страница.htm");
    const QString mixed = dir("mixed");
    file("mixed/a.htm");
    file("mixed/b.txt");
    const QString empty = dir("empty");
    // A subfolder is enough to count as content: "subs" holds no file and still gets Go, where
    // "empty" gets Cancel.
    const QString subs = dir("subs");
    dir("subs/inner");
    file("docs/page.html");
    file("docs/notes.txt");
    const QString docs = WinPath::fromNative(TestEnv::home() + QStringLiteral("/docs"));

    // An anchor stays on a page and is cut from other files: "page.html#part" comes back
    // unchanged, "notes.txt#part" as "notes.txt", and the file URL in the last row behaves the
    // same. A cancelled target keeps its url as given.
    struct Case {
        QString url;
        Action action;
        QString to;
    } cases[] = {
        {index, Action::Navigate, index + QStringLiteral("\\index.html")},
        {single, Action::Navigate, single + QStringLiteral("\\страница.htm")},
        {mixed, Action::Go, mixed},
        {empty, Action::Cancel, empty},
        {subs, Action::Go, subs},
        {docs + QStringLiteral("\\page.html#part"), Action::Go, docs + QStringLiteral("\\page.html#part")},
        {docs + QStringLiteral("\\notes.txt#part"), Action::Go, docs + QStringLiteral("\\notes.txt")},
        {docs + QStringLiteral("\\gone.html"), Action::Cancel, docs + QStringLiteral("\\gone.html")},
        {QUrl::fromLocalFile(TestEnv::home() + QStringLiteral("/docs/notes.txt")).toString() + QStringLiteral("#part"), Action::Go,
         QUrl::fromLocalFile(TestEnv::home() + QStringLiteral("/docs/notes.txt")).toString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        const NavigationFilter::Decision d = NavigationFilter::Filter(c.url, {});
        EXPECT_EQ(d.action, c.action);
        EXPECT_EQ(d.url, c.to);
    }
}

TEST(NavigationFilterTest, ArchivesAndProgramsOnServersGoToTheDownloadWindow)
{
    // Letter case of the ending is ignored, as "setup.EXE" shows. A query after the name hides the
    // ending, so "data.zip?x=1" is an ordinary page, and https addresses are not taken for
    // download at all, even with the same file name.
    struct Case {
        const char *url;
        Action action;
    } cases[] = {
        {"http://example.org/setup.EXE", Action::Download},
        {"ftp://example.org/pub/data.zip", Action::Download},
        {"http://example.org/data.zip?x=1", Action::Go},
        {"http://example.org/index.html", Action::Go},
        {"https://example.org/data.zip", Action::Go},
        {"ftp://example.org/pub/", Action::Go},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NavigationFilter::Filter(QString::fromLatin1(c.url), {}).action, c.action) << c.url;
}

TEST(NavigationFilterTest, APageFromTheNetworkNeverOpensALocalPath)
{
    // The page has to exist: a missing local file is cancelled anyway, and the Cancel checks below
    // would then pass without fromPage having any part in it.
    TestEnv::writeFile(QStringLiteral("docs/page.html"), "x");
    const QString native = TestEnv::home() + QStringLiteral("/docs/page.html");
    const QString page = WinPath::fromNative(native);
    const QString folder = WinPath::fromNative(TestEnv::home() + QStringLiteral("/docs"));
    // The same place is tried in each spelling a link can use: a file path, a folder path, a file
    // URL and a share path. The schemes of the source pages vary too, one of them in capitals.
    for (const QString &target : {page, folder, QUrl::fromLocalFile(native).toString(), QStringLiteral("\\\\server\\share\\x")}) {
        for (const char *from : {"http://evil.example/", "HTTPS://evil.example/a", "ftp://evil.example/"}) {
            NavigationFilter::Environment env;
            env.fromPage = QString::fromLatin1(from);
            EXPECT_EQ(NavigationFilter::Filter(target, env).action, Action::Cancel) << target.toStdString() << " from " << from;
        }
        // Nothing in this test creates that share, so there is no known answer for it when the
        // source is local.
        if (target.startsWith(QLatin1String("\\\\")))
            continue;
        // A local page, or an address the user gave, may open it.
        NavigationFilter::Environment local;
        local.fromPage = QUrl::fromLocalFile(native).toString();
        // Only "not cancelled" is asked, because the action may differ by target: a page gets Go,
        // while a folder with a single page gets Navigate.
        EXPECT_NE(NavigationFilter::Filter(target, local).action, Action::Cancel) << target.toStdString();
    }
}

} // namespace
