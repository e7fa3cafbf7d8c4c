#include "Platform/Internet/UrlCache.h"
#include "Platform/Internet/WinInet.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Internet/tests/PeerServer.h"
#include "Platform/Settings/Registry.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace WinInet;

namespace {

bool setState(DWORD state, DWORD flags)
{
    INTERNET_CONNECTED_INFO info{state, flags};
    return InternetSetOption(0, INTERNET_OPTION_CONNECTED_STATE, &info, sizeof info);
}

QByteArray readAll(HINTERNET h)
{
    QByteArray out;
    for (QByteArray b; !(b = InternetReadFile(h, 2048)).isEmpty();)
        out += b;
    return out;
}

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WinPath::reset();
        resetForTests();
        m_root = TestEnv::makeDir(QStringLiteral("www"));
        TestEnv::writeFile(QStringLiteral("www/page.html"), "<html>страница</html>");
        m_big = QByteArray(100000, 'z');
        TestEnv::writeFile(QStringLiteral("www/dir/big.bin"), m_big);
        ASSERT_TRUE(m_server.startHttp(m_root));
        m_open = InternetOpen(QStringLiteral("Товрель"), INTERNET_OPEN_TYPE_PRECONFIG);
        ASSERT_NE(m_open, 0u);
    }

    void TearDown() override
    {
        resetForTests();
        m_server.stop();
    }

    QString url(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.port()).arg(path);
    }

    PeerServer m_server;
    QString m_root;
    QByteArray m_big;
    HINTERNET m_open = 0;
};

} // namespace

TEST_F(HttpTest, OpenUrlReadsTheBodyAndAnswersHeaders)
{
    const HINTERNET h = InternetOpenUrl(m_open, url(QStringLiteral("dir/big.bin")), {},
                                        INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 1);
    ASSERT_NE(h, 0u) << GetLastError();
    DWORD length = 0;
    DWORD size = sizeof length;
    ASSERT_TRUE(HttpQueryInfo(h, HTTP_QUERY_CONTENT_LENGTH | HTTP_QUERY_FLAG_NUMBER, &length, &size));
    EXPECT_EQ(length, DWORD(m_big.size()));
    EXPECT_EQ(HttpQueryInfo(h, HTTP_QUERY_STATUS_CODE), QStringLiteral("200"));
    bool ok = true;
    HttpQueryInfo(h, HTTP_QUERY_LOCATION, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), ERROR_HTTP_HEADER_NOT_FOUND);
    EXPECT_EQ(readAll(h), m_big);
    EXPECT_TRUE(InternetCloseHandle(h));
    // Nothing went into the cache.
    DWORD need = 0;
    EXPECT_FALSE(GetUrlCacheEntryInfo(url(QStringLiteral("dir/big.bin")), nullptr, &need));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // A missing page still opens; its status tells.
    const HINTERNET missing = InternetOpenUrl(m_open, url(QStringLiteral("none.html")));
    ASSERT_NE(missing, 0u);
    EXPECT_EQ(HttpQueryInfo(missing, HTTP_QUERY_STATUS_CODE), QStringLiteral("404"));
    InternetCloseHandle(missing);

    const QString dead = QStringLiteral("http://127.0.0.1:%1/x").arg(PeerServer::freePort());
    EXPECT_EQ(InternetOpenUrl(m_open, dead), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_CANNOT_CONNECT);
    EXPECT_EQ(InternetOpenUrl(m_open, QStringLiteral("gopher://127.0.0.1/")), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_UNRECOGNIZED_SCHEME);
}

TEST_F(HttpTest, DownloadToCacheAndEntryInfo)
{
    const QString address = url(QStringLiteral("page.html"));
    QString file;
    ASSERT_EQ(URLDownloadToCacheFile(nullptr, address, &file), S_OK);
    EXPECT_TRUE(WinPath::isAtOrUnder(file, UrlCacheFolder())) << file.toStdString();
    EXPECT_TRUE(file.endsWith(QStringLiteral("page[1].html"))) << file.toStdString();
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(file)), QByteArray("<html>страница</html>"));

    // Size first, then the entry.
    DWORD size = 0;
    EXPECT_FALSE(GetUrlCacheEntryInfo(address, nullptr, &size));
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_GT(size, 0u);
    INTERNET_CACHE_ENTRY_INFO info;
    ASSERT_TRUE(GetUrlCacheEntryInfo(address, &info, &size));
    EXPECT_EQ(info.lpszLocalFileName, file);
    EXPECT_EQ(info.lpszSourceUrlName, address);
    EXPECT_EQ(info.dwSizeLow, DWORD(QByteArray("<html>страница</html>").size()));
    EXPECT_EQ(info.lpszFileExtension, QStringLiteral("html"));

    // A second download replaces the entry in place.
    TestEnv::writeFile(QStringLiteral("www/page.html"), "v2");
    ASSERT_EQ(URLDownloadToCacheFile(nullptr, address, &file), S_OK);
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(file)), QByteArray("v2"));
    EXPECT_EQ(urlCacheEntries().size(), 1);

    // An error answer is not cached.
    EXPECT_NE(URLDownloadToCacheFile(nullptr, url(QStringLiteral("none.html")), &file), S_OK);
    size = 100;
    EXPECT_FALSE(GetUrlCacheEntryInfo(url(QStringLiteral("none.html")), nullptr, &size));
    EXPECT_EQ(size, 0u);

    // Reading an address to its end caches it.
    const HINTERNET h = InternetOpenUrl(m_open, url(QStringLiteral("dir/big.bin")));
    ASSERT_NE(h, 0u);
    EXPECT_EQ(readAll(h), m_big);
    InternetCloseHandle(h);
    size = 1u << 20;
    ASSERT_TRUE(GetUrlCacheEntryInfo(url(QStringLiteral("dir/big.bin")), &info, &size));
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(info.lpszLocalFileName)), m_big);

    // Enumeration and deletion.
    QStringList seen;
    size = 1u << 20;
    HINTERNET f = FindFirstUrlCacheEntry({}, &info, &size);
    ASSERT_NE(f, 0u);
    do {
        seen << info.lpszSourceUrlName;
        size = 1u << 20;
    } while (FindNextUrlCacheEntry(f, &info, &size));
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_ITEMS);
    FindCloseUrlCache(f);
    EXPECT_EQ(seen.size(), 2);
    ASSERT_TRUE(DeleteUrlCacheEntry(address));
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(file)));
    EXPECT_EQ(urlCacheEntries().size(), 1);
}

TEST_F(HttpTest, PagesWrittenIntoTheCache)
{
    // Reserve a file, write it, commit it: the page becomes the address's entry.
    const QString address = QStringLiteral("http://example.invalid/news/today.php?id=1");
    QString file;
    ASSERT_TRUE(CreateUrlCacheEntry(address, 0, QStringLiteral("html"), &file));
    EXPECT_TRUE(file.endsWith(QStringLiteral(".html"))) << file.toStdString();
    TestEnv::writeFile(WinPath::toNative(file).mid(TestEnv::home().size() + 1), "<p>saved</p>");
    ASSERT_TRUE(CommitUrlCacheEntry(address, file, {}, {}, NORMAL_CACHE_ENTRY, {}, {}, address));
    INTERNET_CACHE_ENTRY_INFO info;
    DWORD size = 1u << 20;
    ASSERT_TRUE(GetUrlCacheEntryInfo(address, &info, &size));
    EXPECT_TRUE(WinPath::samePath(info.lpszLocalFileName, file));
    EXPECT_EQ(info.dwSizeLow, 12u);
    // A file from elsewhere is copied in over the entry.
    TestEnv::writeFile(QStringLiteral("page2.htm"), "second");
    ASSERT_TRUE(CommitUrlCacheEntry(address, WinPath::fromNative(TestEnv::home() + QStringLiteral("/page2.htm"))));
    size = 1u << 20;
    ASSERT_TRUE(GetUrlCacheEntryInfo(address, &info, &size));
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(info.lpszLocalFileName)), QByteArray("second"));
    EXPECT_TRUE(WinPath::isAtOrUnder(info.lpszLocalFileName, UrlCacheFolder()));
    EXPECT_EQ(urlCacheEntries().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(TestEnv::home() + QStringLiteral("/page2.htm")));
}

TEST_F(HttpTest, DamagedIndexLinesAreSkipped)
{
    QString file;
    ASSERT_EQ(URLDownloadToCacheFile(nullptr, url(QStringLiteral("page.html")), &file), S_OK);
    const QString index = WinPath::toNative(UrlCacheFolder() + QStringLiteral("\\index.txt"));
    QFile f(index);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("http://x/\t../../escape\t1\t0\t0\t0\t\nhalf a line\n\xff\xfe\n");
    f.close();
    const auto entries = urlCacheEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].lpszLocalFileName, file);
    // The next change writes a clean index.
    ASSERT_EQ(URLDownloadToCacheFile(nullptr, url(QStringLiteral("dir/big.bin")), &file), S_OK);
    EXPECT_EQ(TestEnv::readFile(index).count('\n'), 2);
}

// Entries written again: the last content holds, in the last place, under the same file; the
// index stays short however often one entry changes, and a damaged index is written clean.
TEST_F(HttpTest, EntriesWrittenAgainKeepTheLastContentAndAShortIndex)
{
    const QString a = QStringLiteral("http://example.invalid/a.png"), b = QStringLiteral("http://example.invalid/b.png");
    ASSERT_TRUE(StoreUrlCacheEntry(a, "first"));
    ASSERT_TRUE(StoreUrlCacheEntry(b, "other"));
    ASSERT_TRUE(StoreUrlCacheEntry(a, "second", QStringLiteral("HTTP/1.1 200 OK\r\n")));
    auto entries = urlCacheEntries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].lpszSourceUrlName, b);
    EXPECT_EQ(entries[1].lpszSourceUrlName, a);
    EXPECT_EQ(entries[1].dwSizeLow, 6u);
    EXPECT_EQ(entries[1].lpHeaderInfo, QStringLiteral("HTTP/1.1 200 OK\r\n"));
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(entries[1].lpszLocalFileName)), QByteArray("second"));
    const QString index = WinPath::toNative(UrlCacheFolder() + QStringLiteral("\\index.txt"));
    for (int i = 0; i < 300; ++i)
        ASSERT_TRUE(StoreUrlCacheEntry(a, QByteArray::number(i)));
    EXPECT_LT(TestEnv::readFile(index).count('\n'), 80);
    entries = urlCacheEntries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(entries[1].lpszLocalFileName)), QByteArray("299"));
    EXPECT_EQ(QDir(WinPath::toNative(UrlCacheFolder())).entryList(QDir::Files).size(), 3);  // the index and two files

    // A last line cut short is skipped, and the next entry comes with a clean index.
    QFile f(index);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("http://example.invalid/c.png\tc[1].png\t1");
    f.close();
    ASSERT_TRUE(StoreUrlCacheEntry(QStringLiteral("http://example.invalid/d.png"), "d"));
    EXPECT_EQ(urlCacheEntries().size(), 3);
    EXPECT_EQ(TestEnv::readFile(index).count('\n'), 3);
    EXPECT_TRUE(TestEnv::readFile(index).endsWith('\n'));
}

// An address is kept as it was visited; its scheme and host are compared without regard to
// case, its path with it.
TEST_F(HttpTest, AnAddressIsKeptAsVisited)
{
    const QString visited = QStringLiteral("http://Site.Test/Docs/Page.htm#top");
    ASSERT_TRUE(StoreUrlCacheEntry(visited, "page"));
    auto entries = urlCacheEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].lpszSourceUrlName, QStringLiteral("http://Site.Test/Docs/Page.htm"));
    INTERNET_CACHE_ENTRY_INFO info;
    DWORD size = 1u << 20;
    EXPECT_TRUE(GetUrlCacheEntryInfo(QStringLiteral("HTTP://site.test/Docs/Page.htm"), &info, &size));
    size = 1u << 20;
    EXPECT_FALSE(GetUrlCacheEntryInfo(QStringLiteral("http://site.test/docs/page.htm"), &info, &size));
    EXPECT_FALSE(urlCacheFiles().value(QStringLiteral("http://site.test/Docs/Page.htm")).isEmpty());
    // Visited again in other letters: one entry, as last visited.
    ASSERT_TRUE(StoreUrlCacheEntry(QStringLiteral("http://SITE.test/Docs/Page.htm"), "again"));
    entries = urlCacheEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].lpszSourceUrlName, QStringLiteral("http://SITE.test/Docs/Page.htm"));
    EXPECT_TRUE(DeleteUrlCacheEntries({QStringLiteral("http://site.TEST/Docs/Page.htm")}).isEmpty());
    EXPECT_TRUE(urlCacheEntries().isEmpty());
}

TEST_F(HttpTest, OfflineModeIsSharedAndServesTheCache)
{
    QString file;
    ASSERT_EQ(URLDownloadToCacheFile(nullptr, url(QStringLiteral("page.html")), &file), S_OK);

    EXPECT_EQ(InetIsOffline(0), 0);
    ASSERT_TRUE(setState(INTERNET_STATE_DISCONNECTED_BY_USER, ISO_FORCE_DISCONNECTED));
    EXPECT_EQ(InetIsOffline(0), 1);
    DWORD flags = 0;
    EXPECT_FALSE(InternetGetConnectedState(&flags));
    EXPECT_NE(flags & INTERNET_CONNECTION_OFFLINE, 0u);
    // Kept where every program of the user sees it.
    const auto v = Registry::queryValue(Registry::HKEY_CURRENT_USER,
                                        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings"),
                                        QStringLiteral("GlobalUserOffline"));
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->dword, 1u);

    // Offline: cached addresses come from the cache, others fail, FTP does not connect.
    m_server.stop();
    QString again;
    ASSERT_EQ(URLDownloadToCacheFile(nullptr, url(QStringLiteral("page.html")), &again), S_OK);
    EXPECT_EQ(again, file);
    EXPECT_EQ(URLDownloadToCacheFile(nullptr, url(QStringLiteral("dir/big.bin")), &again),
              INET_E_RESOURCE_NOT_FOUND);
    const HINTERNET h = InternetOpenUrl(m_open, url(QStringLiteral("page.html")));
    ASSERT_NE(h, 0u);
    EXPECT_EQ(readAll(h), QByteArray("<html>страница</html>"));
    InternetCloseHandle(h);
    EXPECT_EQ(InternetConnect(m_open, QStringLiteral("127.0.0.1"), 21, {}, {}, INTERNET_SERVICE_FTP, 0, 0), 0u);
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_DISCONNECTED);

    ASSERT_TRUE(setState(INTERNET_STATE_CONNECTED, 0));
    EXPECT_EQ(InetIsOffline(0), 0);
    EXPECT_TRUE(InternetGetConnectedState(&flags));
    EXPECT_EQ(flags & INTERNET_CONNECTION_OFFLINE, 0u);

    // Refusals.
    INTERNET_CONNECTED_INFO info{INTERNET_STATE_CONNECTED, 0};
    EXPECT_FALSE(InternetSetOption(0, INTERNET_OPTION_CONNECTED_STATE, &info, 4));
    EXPECT_EQ(GetLastError(), ERROR_INTERNET_BAD_OPTION_LENGTH);
    EXPECT_FALSE(InternetSetOption(m_open, INTERNET_OPTION_CONNECTED_STATE, &info, sizeof info));
    EXPECT_FALSE(setState(7, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(InetIsOffline(0), 0);
}

TEST(InternetErrors, MessageTexts)
{
    EXPECT_FALSE(InternetErrorText(ERROR_INTERNET_TIMEOUT).isEmpty());
    EXPECT_FALSE(InternetErrorText(ERROR_FTP_DROPPED).isEmpty());
    EXPECT_TRUE(InternetErrorText(12199).isEmpty());
    EXPECT_TRUE(SystemErrorText(87).endsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(SystemErrorText(6199).isEmpty());
}
