#include "Tovrel/ftp/FtpNames.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/services/NameMask.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Profile.h"
#include "Quenta/cQuenta.h"
#include "tests/support/TestEnv.h"

#include <QDateTime>
#include <QDir>

#include <gtest/gtest.h>

#include <ctime>

using namespace FtpNames;

// The listing takes the shell's one wildcard rule: a run after "*" is its first occurrence only,
// and a "?" before the mask's end steps past the end of the name.
TEST(FtpNames, MaskMatchesWholeNames)
{
    struct Row {
        const char *name, *mask;
        bool match;
    } rows[] = {
        {"Report1.doc", "report?.*", true}, {"a.txt", "*.TXT", true},     {"a.txt.txt", "*.txt", false},
        {"a.txt.doc", "*.txt", false},      {"abc", "a?", false},         {"anything", "*", true},
        {"  a.txt ", "*.txt  ", true},      {"README", "*.*", false},     {"ab.ab.abc", "*ab.abc", true},
        {"x", "?", true},                   {"", "?", false},             {"archive.tar.gz", "*.tar.*", true},
        {"abab", "*ab", false},             {"abcbd", "*b?", false},      {"a.txt", "a.txt", true},
        {"a", "a?*", true},                 {"", "?*", true},             {"a", "a??", false},
        {"a", "a?b", false},                {"a", "", false},
    };
    for (const Row &r : rows)
        EXPECT_EQ(NameMask::IsMask(QString::fromUtf8(r.name), QString::fromUtf8(r.mask)), r.match) << r.name << " " << r.mask;
    EXPECT_TRUE(matchesTemplate(QStringLiteral("b.txt"), QStringLiteral("*.htm, *.txt")));
    EXPECT_FALSE(matchesTemplate(QStringLiteral("c.doc"), QStringLiteral("*.htm,*.txt")));
    EXPECT_TRUE(matchesTemplate(QStringLiteral("c.doc"), QString()));
}

TEST(FtpNames, PathHelpers)
{
    EXPECT_EQ(LastPathSegment(QStringLiteral("ftp://server/pub/")), QStringLiteral("pub"));
    EXPECT_EQ(LastPathSegment(QStringLiteral("C:\\Works\\site.url")), QStringLiteral("site.url"));
    EXPECT_EQ(LastPathSegment(QStringLiteral("/")), QString());
    EXPECT_EQ(FtpParentPath(QStringLiteral("/a/b/")), QStringLiteral("/a"));
    EXPECT_EQ(FtpParentPath(QStringLiteral("/pub")), QString());
    EXPECT_EQ(FtpParentPath(QStringLiteral("C:\\")), QStringLiteral("C:\\"));
    EXPECT_EQ(FtpParentPath(QStringLiteral("/")), QStringLiteral("/"));
    EXPECT_EQ(StripLeadingSlash(QStringLiteral("/pub")), QStringLiteral("pub"));
    EXPECT_EQ(joinRemote(QString(), QStringLiteral("docs")), QStringLiteral("/docs"));
    EXPECT_EQ(joinRemote(QStringLiteral("pub/"), QStringLiteral("docs")), QStringLiteral("/pub/docs"));
    EXPECT_FALSE(IsURlFTP(QStringLiteral(" ftp://x")));
    EXPECT_TRUE(IsURlFTP(QStringLiteral("FTP://x")));
}

TEST(FtpNames, ServerNamesThatWouldLeaveTheFolderAreRefused)
{
    for (const char *bad : {"..", ".", "", "../x", "a/b", "a\\b", "c\x01d", "tab\tname", "nl\nname"})
        EXPECT_FALSE(isSafeName(QString::fromUtf8(bad))) << bad;
    // Names that show as another: direction overrides, zero-width and line separators.
    for (const char *bad : {"bidi\u202Etxt.exe", "zero\u200Bwidth.txt", "\u2066iso.txt", "line\u2028break", "bom\uFEFF.txt"})
        EXPECT_FALSE(isSafeName(QString::fromUtf8(bad))) << bad;
    for (const char *good : {"a.txt", "Отчёт 2024.doc", "..hidden", "x..y", "«Итог» — 2024.txt", "a:b*c.txt", "日本語.txt", "\U0001F600.png"})
        EXPECT_TRUE(isSafeName(QString::fromUtf8(good))) << good;
    EXPECT_TRUE(isSafeRelativePath(QStringLiteral("docs/a.txt")));
    EXPECT_FALSE(isSafeRelativePath(QStringLiteral("docs/../../x")));
}

// Listed times read as the system's own local time would, across summer-time changes and in
// zones off the hour; one object reused for all of a zone's times, as a listing does.
TEST(FtpNames, ListedTimesAsLocalTime)
{
    const QByteArray oldZone = qgetenv("TZ");
    const QList<QDateTime> instants = {
        QDateTime(QDate(2021, 3, 28), QTime(0, 59, 59), Qt::UTC), QDateTime(QDate(2021, 3, 28), QTime(1, 0, 0), Qt::UTC),
        QDateTime(QDate(2021, 10, 31), QTime(0, 30, 0), Qt::UTC), QDateTime(QDate(2021, 10, 31), QTime(1, 0, 1), Qt::UTC),
        QDateTime(QDate(2021, 3, 14), QTime(6, 59, 0), Qt::UTC),  QDateTime(QDate(2021, 3, 14), QTime(7, 0, 0), Qt::UTC),
        QDateTime(QDate(1965, 7, 1), QTime(12, 0, 0), Qt::UTC),   QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::UTC),
        QDateTime(QDate(2099, 12, 31), QTime(23, 45, 0), Qt::UTC)};
    for (const char *zone : {"UTC", "Europe/Moscow", "Europe/Berlin", "America/New_York", "Asia/Kathmandu",
                             "Australia/Lord_Howe"}) {
        qputenv("TZ", zone);
        tzset();
        LocalTimes times;
        for (int round = 0; round < 2; ++round)
            for (const QDateTime &utc : instants) {
                const quint64 ticks = quint64(utc.toMSecsSinceEpoch() + 11644473600000LL) * 10000;
                EXPECT_EQ(times.text(ticks), utc.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")))
                    << zone << ' ' << utc.toString(Qt::ISODate).toStdString();
            }
        EXPECT_EQ(times.text(0), QString());
    }
    if (oldZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldZone);
    tzset();
}

// An address without a user logs in as "anonymous" with the setting [FTP] AnonymousPassword.
TEST(FtpWork, ParsesAddresses)
{
    const QString folder = cQuenta::instance().GetIniPath();
    QDir().mkpath(WinPath::toNative(folder));
    const QString ini = cQuenta::instance().PathAndSlash(folder) + QStringLiteral("Tovrel.ini");
    EXPECT_EQ(FtpWork::anonymousPassword(), QStringLiteral("plomb"));
    ASSERT_TRUE(Profile::WritePrivateProfileString(QStringLiteral("FTP"), QStringLiteral("AnonymousPassword"), QStringLiteral("guest@"), ini));
    struct Row {
        const char *url, *server, *port, *user, *password, *folder;
    } rows[] = {
        {"ftp://S", "S", "21", "anonymous", "guest@", ""},
        {"ftp://S:2121/pub/x", "S", "2121", "anonymous", "guest@", "/pub/x"},
        {"ftp://U:P@S/pub", "S", "21", "U", "P", "/pub"},
        {"ftp://U:P@S:2121", "S", "2121", "U", "P", ""},
        {"ftp://S/a:b", "S/a", "b", "anonymous", "guest@", ""},
    };
    for (const Row &r : rows) {
        const FtpWork::UrlParts p = FtpWork::ParseFtpUrl(QString::fromUtf8(r.url));
        EXPECT_EQ(p.server, QString::fromUtf8(r.server)) << r.url;
        EXPECT_EQ(p.port, QString::fromUtf8(r.port)) << r.url;
        EXPECT_EQ(p.user, QString::fromUtf8(r.user)) << r.url;
        EXPECT_EQ(p.password, QString::fromUtf8(r.password)) << r.url;
        EXPECT_EQ(p.folder, QString::fromUtf8(r.folder)) << r.url;
    }
    Profile::DeletePrivateProfileKey(QStringLiteral("FTP"), QStringLiteral("AnonymousPassword"), ini);
}

TEST(FtpWork, WorkFileRoundTripKeepsOtherKeys)
{
    const QString file = WinPath::fromNative(
        TestEnv::writeFile(QStringLiteral("w/site.url"), "[InternetShortcut]\r\nURL=ftp://old/\r\nIconFile=x.ico\r\nIconIndex=3\r\n"));
    FtpWork::WorkProps p;
    p.user = QStringLiteral("иван");
    p.password = QStringLiteral("Пароль1");
    p.showFolders = false;
    p.templ = QStringLiteral("*.htm,*.txt");
    p.comments = QStringLiteral("сайт");
    ASSERT_TRUE(FtpWork::WriteFtpWorkProps(file, QStringLiteral("ftp://srv:21/pub"), p));
    const QString stored = Profile::GetPrivateProfileString(QStringLiteral("Tovrel"), QStringLiteral("Password"), {}, 1024, file);
    EXPECT_EQ(stored.size(), 2 * p.password.size());
    EXPECT_FALSE(stored.contains(QStringLiteral("Пароль")));

    FtpWork::WorkProps back;
    FtpWork::ReadFtpWorkProps(file, back);
    EXPECT_EQ(back.user, p.user);
    EXPECT_EQ(back.password, p.password);
    EXPECT_FALSE(back.showFolders);
    EXPECT_TRUE(back.useTemplForSubFolders);
    EXPECT_EQ(back.templ, p.templ);
    EXPECT_EQ(back.comments, p.comments);
    // The method is the number the text begins with, as the other tools read it.
    ASSERT_TRUE(Profile::WritePrivateProfileString(QStringLiteral("Tovrel"), QStringLiteral("Method"), QStringLiteral(" 1 (обычный)"), file));
    FtpWork::WorkProps again;
    FtpWork::ReadFtpWorkProps(file, again);
    EXPECT_EQ(again.password, p.password);
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("IconFile"), {}, 1024, file),
              QStringLiteral("x.ico"));
    EXPECT_EQ(Profile::GetPrivateProfileString(QStringLiteral("InternetShortcut"), QStringLiteral("URL"), {}, 1024, file),
              QStringLiteral("ftp://srv:21/pub"));
    EXPECT_EQ(FtpWork::buildAddress(QStringLiteral("srv"), QStringLiteral("21"), QString()), QStringLiteral("ftp://srv:21/"));
    EXPECT_EQ(FtpWork::buildAddress(QStringLiteral("srv"), QStringLiteral("0"), QStringLiteral("pub")), QStringLiteral("ftp://srv/pub"));
}
