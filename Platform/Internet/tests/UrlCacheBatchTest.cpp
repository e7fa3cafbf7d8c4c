#include "Platform/Core/WinPath.h"
#include "Platform/Internet/UrlCache.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace WinInet;

namespace {

// A forked child armed here kills itself at its n-th link of a file into a folder.
std::atomic<int> g_linksLeft{0};

} // namespace

// The test program's linkat: the C library's, with the child's kill point before it.
extern "C" int linkat(int fromFd, const char *from, int toFd, const char *to, int flags)
{
    using Linkat = int (*)(int, const char *, int, const char *, int);
    static const Linkat real = reinterpret_cast<Linkat>(::dlsym(RTLD_NEXT, "linkat"));
    if (g_linksLeft.load() > 0 && g_linksLeft.fetch_sub(1) == 1)
        ::kill(::getpid(), SIGKILL);
    return real(fromFd, from, toFd, to, flags);
}

namespace {

class UrlCacheBatch : public ::testing::Test {
protected:
    void SetUp() override
    {
        WinPath::reset();
        folder = WinPath::toNative(UrlCacheFolder());
        QDir(folder).removeRecursively();
    }
    // Each listed entry against its file: the file is there and has the size the index gives.
    void expectListedFilesWhole()
    {
        for (const INTERNET_CACHE_ENTRY_INFO &e : urlCacheEntries()) {
            const QFileInfo file(WinPath::toNative(e.lpszLocalFileName));
            EXPECT_EQ(file.size(), qint64(e.dwSizeLow)) << e.lpszSourceUrlName.toStdString();
        }
        for (const auto [url, file] : urlCacheFiles().asKeyValueRange())
            EXPECT_TRUE(QFileInfo(file).isFile()) << url.toStdString();
    }
    static QByteArray cached(const QString &url)
    {
        INTERNET_CACHE_ENTRY_INFO info;
        DWORD size = 1u << 30;
        return GetUrlCacheEntryInfo(url, &info, &size) ? TestEnv::readFile(WinPath::toNative(info.lpszLocalFileName))
                                                         : QByteArray();
    }
    QString folder;
};

} // namespace

// A batch stores every good entry, written again in place or new; a bad address fails alone,
// and an address given twice holds its later bytes.
TEST_F(UrlCacheBatch, StoresEachEntryAndReportsTheOnesThatFailed)
{
    ASSERT_TRUE(StoreUrlCacheEntry(QStringLiteral("http://h/old.css"), "old"));
    const QStringList files = StoreUrlCacheEntries({
        {QStringLiteral("http://h/a.png"), "picture a", {}},
        {QString(), "no address", {}},
        {QStringLiteral("http://h/old.css"), "new sheet", QStringLiteral("HTTP/1.1 200 OK\r\n")},
        {QStringLiteral("http://h/twice.js"), "first", {}},
        {QStringLiteral("http://h/twice.js#x"), "second", {}},
    });
    ASSERT_EQ(files.size(), 5);
    EXPECT_TRUE(files[1].isEmpty());
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    for (int i : {0, 2, 3, 4})
        EXPECT_FALSE(files[i].isEmpty()) << i;
    EXPECT_EQ(files[3], files[4]);
    EXPECT_EQ(cached(QStringLiteral("http://h/a.png")), "picture a");
    EXPECT_EQ(cached(QStringLiteral("http://h/old.css")), "new sheet");
    EXPECT_EQ(cached(QStringLiteral("http://h/twice.js")), "second");
    EXPECT_EQ(urlCacheEntries().size(), 3);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 5);  // three entries, the index and its lock
    expectListedFilesWhole();
}

// On a full disk the entries the refusal hit fail and leave no file; what was stored stays, and
// the others of the batch are stored.
TEST_F(UrlCacheBatch, AFullDiskFailsOnlyTheEntriesItHit)
{
    SmallDisk disk(folder, 64);
    if (!disk.available())
        GTEST_SKIP() << "no small disk (needs root)";
    ASSERT_TRUE(StoreUrlCacheEntry(QStringLiteral("http://h/kept.txt"), "kept"));
    const QStringList files = StoreUrlCacheEntries({
        {QStringLiteral("http://h/small.txt"), "small", {}},
        {QStringLiteral("http://h/kept.txt"), QByteArray(200000, 'k'), {}},
        {QStringLiteral("http://h/huge.bin"), QByteArray(200000, 'h'), {}},
        {QStringLiteral("http://h/last.txt"), "last", {}},
    });
    EXPECT_EQ(files.size(), 4);
    EXPECT_FALSE(files.value(0).isEmpty());
    EXPECT_TRUE(files.value(1).isEmpty());
    EXPECT_TRUE(files.value(2).isEmpty());
    EXPECT_FALSE(files.value(3).isEmpty());
    EXPECT_EQ(GetLastError(), DWORD(112));
    EXPECT_EQ(cached(QStringLiteral("http://h/kept.txt")), "kept");
    EXPECT_EQ(cached(QStringLiteral("http://h/small.txt")), "small");
    EXPECT_EQ(cached(QStringLiteral("http://h/last.txt")), "last");
    EXPECT_EQ(cached(QStringLiteral("http://h/huge.bin")), QByteArray());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 5);
    expectListedFilesWhole();
}

// A program killed while it names a batch's files leaves the index as it was: no line names a
// file that is missing or not whole, the earlier entries stay, and the next batch stores all.
TEST_F(UrlCacheBatch, AKillWhileTheFilesAreNamedListsNoneOfThem)
{
    ASSERT_TRUE(StoreUrlCacheEntry(QStringLiteral("http://h/before.txt"), "before"));
    QList<UrlCacheWrite> batch;
    for (int i = 0; i < 8; ++i)
        batch.append({QStringLiteral("http://h/f%1.png").arg(i), QByteArray(5000 + i, char('a' + i)), {}});
    batch.append({QStringLiteral("http://h/before.txt"), "rewritten", {}});
    for (const int killAt : {1, 5, 9}) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            g_linksLeft = killAt;
            StoreUrlCacheEntries(batch);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << killAt;
        const QList<INTERNET_CACHE_ENTRY_INFO> listed = urlCacheEntries();
        ASSERT_EQ(listed.size(), 1) << killAt;
        EXPECT_EQ(listed[0].lpszSourceUrlName, QStringLiteral("http://h/before.txt"));
        EXPECT_EQ(cached(QStringLiteral("http://h/before.txt")), "before") << killAt;
        expectListedFilesWhole();
    }
    const QStringList files = StoreUrlCacheEntries(batch);
    EXPECT_EQ(files.count(QString()), 0);
    EXPECT_EQ(urlCacheEntries().size(), 9);
    for (const UrlCacheWrite &w : batch)
        EXPECT_EQ(cached(w.url), w.bytes) << w.url.toStdString();
    expectListedFilesWhole();
}
