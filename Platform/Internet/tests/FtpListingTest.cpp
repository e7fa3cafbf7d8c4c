#include "Platform/Internet/FtpListing.h"

#include <gtest/gtest.h>

using namespace WinInet;

TEST(FtpListing, MlsdFacts)
{
    const QByteArray listing =
        "type=cdir;modify=20240101000000; /pub\r\n"
        "type=dir;modify=20240102030405;perm=flcdmpe; docs\r\n"
        "type=file;size=5000000000;modify=20240301120000.123;perm=r; big file.iso\r\n"
        "type=file;size=12;modify=20240301120000; \xd0\xbf\xd0\xbb\xd0\xb0\xd0\xbd.txt\r\n"
        "garbage\r\n";
    const auto e = FtpListing::parse(listing, true, 65001);
    ASSERT_EQ(e.size(), 4);
    EXPECT_EQ(e[0].cFileName, QStringLiteral("."));
    EXPECT_EQ(e[1].cFileName, QStringLiteral("docs"));
    EXPECT_EQ(e[1].dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(e[2].cFileName, QStringLiteral("big file.iso"));
    EXPECT_EQ((quint64(e[2].nFileSizeHigh) << 32) | e[2].nFileSizeLow, 5000000000ULL);
    EXPECT_NE(e[2].dwFileAttributes & FILE_ATTRIBUTE_READONLY, 0u);
    EXPECT_NE(e[2].dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(e[3].cFileName, QStringLiteral("план.txt"));
    EXPECT_EQ(FtpListing::fromFileTime(e[1].ftLastWriteTime),
              QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC));
    EXPECT_EQ(FtpListing::fromFileTime(e[3].ftLastWriteTime), QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC));
}

TEST(FtpListing, ListLinesUnixAndDos)
{
    const QDateTime now(QDate(2024, 3, 10), QTime(12, 0), Qt::UTC);
    struct Case {
        const char *line;
        bool ok;
        const char *name;
        quint64 size;
        DWORD attrs;
        QDateTime when;
    } cases[] = {
        {"drwxr-xr-x    2 ftp      ftp          4096 Jan 05  2023 docs", true, "docs", 0,
         FILE_ATTRIBUTE_DIRECTORY, QDateTime(QDate(2023, 1, 5), QTime(0, 0), Qt::UTC)},
        {"-rw-r--r--    1 ftp      ftp    3000000000 Mar 09 10:15 a b.txt", true, "a b.txt", 3000000000ULL,
         FILE_ATTRIBUTE_NORMAL, QDateTime(QDate(2024, 3, 9), QTime(10, 15), Qt::UTC)},
        // A time in a month after today's belongs to last year.
        {"-r--r--r--    1 ftp      ftp            10 Dec 24 23:59 old", true, "old", 10,
         FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_READONLY, QDateTime(QDate(2023, 12, 24), QTime(23, 59), Qt::UTC)},
        {"lrwxrwxrwx    1 ftp      ftp             4 Feb 01  2024 link -> docs", true, "link", 4,
         FILE_ATTRIBUTE_NORMAL, QDateTime(QDate(2024, 2, 1), QTime(0, 0), Qt::UTC)},
        {"01-31-24  10:15PM       <DIR>          Old Stuff", true, "Old Stuff", 0, FILE_ATTRIBUTE_DIRECTORY,
         QDateTime(QDate(2024, 1, 31), QTime(22, 15), Qt::UTC)},
        {"02-01-24  09:00AM                 1234 readme", true, "readme", 1234, FILE_ATTRIBUTE_NORMAL,
         QDateTime(QDate(2024, 2, 1), QTime(9, 0), Qt::UTC)},
        {"total 12", false, "", 0, 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        WIN32_FIND_DATA e;
        ASSERT_EQ(FtpListing::parseListLine(c.line, 65001, now, &e), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(e.cFileName, QString::fromUtf8(c.name));
        EXPECT_EQ((quint64(e.nFileSizeHigh) << 32) | e.nFileSizeLow, c.size);
        EXPECT_EQ(e.dwFileAttributes, c.attrs);
        EXPECT_EQ(FtpListing::fromFileTime(e.ftLastWriteTime), c.when);
    }
}

TEST(FtpListing, NamesInAnotherCodePage)
{
    WIN32_FIND_DATA e;
    ASSERT_TRUE(FtpListing::parseMlsdLine("type=file;size=1; \xcf\xeb\xe0\xed.doc", 1251, &e));
    EXPECT_EQ(e.cFileName, QStringLiteral("План.doc"));
}

TEST(FtpListing, Wildcards)
{
    struct Case {
        const char *pattern, *name;
        bool match;
    } cases[] = {
        {"*", "anything", true},        {"*.*", "README", true},    {"*.txt", "A.TXT", true},
        {"*.txt", "a.txt.bak", false},  {"a?c", "abc", true},       {"a?c", "ac", false},
        {"*a*b", "xxaxxb", true},       {"report?.*", "Report1.doc", true}, {"a*", "ba", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FtpListing::wildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}
