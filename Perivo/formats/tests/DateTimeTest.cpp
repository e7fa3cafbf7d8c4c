// Mail dates: header dates read into GMT, zone rules (system TZ and the Windows record form).

#include "Perivo/formats/DateTime.h"
#include "Platform/Core/VbError.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <optional>
#include <random>
#include <vector>

namespace {

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// The TZ variable for one test.
class Tz {
public:
    explicit Tz(const char *zone) : m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        tzset();
    }
    ~Tz()
    {
        if (m_old.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", m_old);
        tzset();
    }

private:
    QByteArray m_old;
};

const DateTime::ZoneRecord kMoscow{-180, 10, 5, 3, 3, 5, 2, -60};

} // namespace

TEST(MailDate, HeaderDatesIntoGmt)
{
    struct Row {
        const char *in, *out;
    } rows[] = {
        {"Mon, 2 Jan 2006 10:11:12 +0300", "02.01.2006 7:11:12"},
        {"2 Jan 2006 10:11:12 +0300", "02.01.2006 7:11:12"},
        {"Mon, 2 Jan 2006 10:11:12 -0500", "02.01.2006 15:11:12"},
        {"2 Jan 2006 10:11:12", "02.01.2006 10:11:12"},
        {"2 Jan 2006 10:11:12 +0300 (MSK)", "02.01.2006 7:11:12"},
        {"2 Jan 2006 03:00:00 +0300", "02.01.2006"},
        {"2 Jan 06 10:00:00 GMT", "02.01.2006 10:00:00"},
        {"2 Jan 99 10:00:00 EST", "02.01.1999 15:00:00"},
        {"Tue,  3 Jan 2006 10:00:00 +0000", "03.01.2006 10:00:00"},  // a padded day
        {"2 jan 2006 9:05:03 +0000", "02.01.2006 9:05:03"},
        {"Mon, 2 Jan 2006 10:11:12 EST (Eastern Standard Time)", "02.01.2006 15:11:12"},
        // Other mailers' orders and zones, read as Python's email.utils reads them.
        {"Mon 2 Jan 2006 10:11:12 +0300", "02.01.2006 7:11:12"},    // a weekday without its comma
        {"Mon, Jan 2 2006 10:11:12 +0300", "02.01.2006 7:11:12"},   // the month before the day
        {"Mon Jan  2 10:11:12 2006", "02.01.2006 10:11:12"},        // the C library's order
        {"Mon, 2 Jan 10:11:12 2006 +0300", "02.01.2006 7:11:12"},   // the year after the time
        {"Mon, 2 Jan 2006 10:11:12+0300", "02.01.2006 7:11:12"},    // the zone glued to the time
        {"Mon, 2 Jan 2006 10:11:12 utc", "02.01.2006 10:11:12"},
        {"Mon, 2 Jan 2006 10:11:12 -0130 (odd zone)", "02.01.2006 11:41:12"},
        // What is missing carries over: no time is midnight, and no zone is read without it; a
        // month word that names no month is month 0, December of the year before.
        {"2 Jan 2006 +0300", "02.01.2006"},
        {"Mon, 2 Jan 2006 (no time)", "02.01.2006"},
        {"2 Foo 2006 10:11:12 +0300", "02.12.2005 7:11:12"},
        {"Mon, 2 2006 10:00:00", "02.12.2005 10:00:00"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(DateTime::CovertDateTime(r.in), QString::fromUtf8(r.out)) << r.in;
    // A year that ends the text without a time, and numbers out of range, are errors.
    EXPECT_THROW(DateTime::CovertDateTime("2 Jan 2006"), Vb::VbError);
    EXPECT_THROW(DateTime::CovertDateTime("2 Jan 99999 10:00:00"), Vb::VbError);
}

TEST(MailDate, ZoneWords)
{
    struct Row {
        const char *zone;
        int offset;
    } rows[] = {{"EST", -300}, {"est", -300}, {"GMT", 0}, {"Z", 0},   {"A", -60},  {"M", -720}, {"N", 60},
                {"Y", 720},    {"a", 0},      {"MSK", 0}, {"UTC", 0}, {"+0330", 210}, {"-0930", -570},
                // A comment after the zone, with or without a blank before it.
                {"EST (Eastern Standard Time)", -300}, {"PDT (", -420}, {"CET(MEZ)", 60}, {"+0300(MSK)", 180},
                {"Z (Zulu)", 0}, {"(no zone)", 0}};
    for (const Row &r : rows)
        EXPECT_EQ(DateTime::GetHourOffset(QStringLiteral("2 Jan 2006 10:11:12 ") + QLatin1String(r.zone)), r.offset) << r.zone;
    EXPECT_EQ(DateTime::GetMonthNumber(" MAR "), 3);
    EXPECT_EQ(DateTime::GetMonthNumber("March"), 0);
    EXPECT_EQ(DateTime::FindSpace("a b c", 2), 4);
    EXPECT_EQ(DateTime::FindSpace("abc"), 0);
    EXPECT_EQ(DateTime::FindSpace("a b", 0), 0);
}

TEST(MailDate, CalendarHelpers)
{
    EXPECT_EQ(DateTime::DateByWeekDay(1, 5, 3, 2006), at(2006, 3, 26));
    EXPECT_EQ(DateTime::DateByWeekDay(1, 5, 10, 2006), at(2006, 10, 29));
    EXPECT_EQ(DateTime::DateByWeekDay(1, 1, 4, 2006), at(2006, 4, 2));
    EXPECT_EQ(DateTime::Days(2, 2008), 29);
    EXPECT_EQ(DateTime::Days(2, 2100), 28);
    EXPECT_EQ(DateTime::Days(12, 2006), 31);
    EXPECT_EQ(DateTime::DateSerial(2006, 0, 1), QDate(2005, 12, 1));
}

TEST(MailDate, WindowsZoneRecord)
{
    DateTime::setZoneRecord(kMoscow);
    EXPECT_EQ(DateTime::GMTtoLocalTZ(at(2006, 3, 25, 22, 59)), at(2006, 3, 26, 1, 59));
    EXPECT_EQ(DateTime::GMTtoLocalTZ(at(2006, 3, 26, 0, 0)), at(2006, 3, 26, 4, 0));
    EXPECT_EQ(DateTime::GMTtoLocalTZ(at(2006, 10, 28, 23, 30)), at(2006, 10, 29, 3, 30));
    EXPECT_EQ(DateTime::LocalTZtoGMT(at(2006, 7, 1, 12)), at(2006, 7, 1, 8));
    EXPECT_EQ(DateTime::LocalTZtoGMT(at(2006, 1, 1, 12)), at(2006, 1, 1, 9));
    EXPECT_EQ(DateTime::GetTimeDiffStrSerial(at(2006, 1, 1)), "GMT +3:00:00");
    EXPECT_EQ(DateTime::GetMailDateFormat(at(2006, 1, 2, 9, 5, 3)), "Mon, 2 Jan 2006 09:05:03 +0300");
    EXPECT_EQ(DateTime::GetMailDateFormat(at(2006, 7, 3, 23, 59, 59)), "Mon, 3 Jul 2006 23:59:59 +0400");
    DateTime::setZoneRecord(DateTime::ZoneRecord{});
    EXPECT_EQ(DateTime::GetTimeDiffStr(), "");
    EXPECT_EQ(DateTime::GetTimeDiffStrSerial(at(2006, 1, 1)), "");
    DateTime::setZoneRecord(std::nullopt);
}

TEST(MailDate, SystemRulesHonourTz)
{
    {
        Tz tz("Europe/Moscow");
        EXPECT_EQ(DateTime::GMTtoLocalTZ(at(2006, 3, 25, 22, 59)), at(2006, 3, 26, 1, 59));
        EXPECT_EQ(DateTime::GMTtoLocalTZ(at(2006, 3, 26, 0, 0)), at(2006, 3, 26, 4, 0));
        EXPECT_EQ(DateTime::LocalTZtoGMT(at(2006, 7, 1, 12)), at(2006, 7, 1, 8));
        EXPECT_EQ(DateTime::GetBiasByGMTDate(at(2020, 1, 1)), -180);
    }
    {
        Tz tz("America/St_Johns");
        EXPECT_EQ(DateTime::GetBiasByGMTDate(at(2020, 1, 1)), 210);
        EXPECT_EQ(DateTime::GetTimeDiffStrSerial(at(2020, 1, 1)), "GMT -3:30:00");
        EXPECT_TRUE(DateTime::GetMailDateFormat(at(2020, 1, 1, 12)).endsWith(" -0330"));
    }
    {
        Tz tz("UTC");
        EXPECT_EQ(DateTime::GetTimeDiffStr(), "");
        EXPECT_TRUE(DateTime::GetMailDateFormat(at(2020, 1, 1, 12)).endsWith("12:00:00 +0000"));
        const QDateTime now = DateTime::NowGMT();
        EXPECT_EQ(now.time().msec(), 0);
    }
}

// The system zone's offsets are kept a span between two transitions: the bias of every moment,
// asked in an order that jumps back and forth, is the zone's own, across DST changes, a
// southern zone's summer, Moscow's permanent summer time of 2011 and its return in 2014, a
// negative DST, a half-hour zone and Samoa's skipped day.
TEST(MailDate, SystemBiasKeptBetweenTransitionsMatchesZone)
{
    struct Known {
        QDateTime gmt;
        int bias;
    };
    struct Row {
        const char *zone;
        std::vector<Known> known;
    } rows[] = {
        {"Europe/Moscow",
         {{at(2011, 3, 26, 22, 59, 59), -180}, {at(2011, 3, 26, 23), -240}, {at(2012, 1, 1), -240},
          {at(2014, 10, 25, 21, 59, 59), -240}, {at(2014, 10, 25, 22), -180}, {at(2015, 7, 1), -180}}},
        {"Australia/Sydney", {{at(2020, 1, 1), -660}, {at(2020, 7, 1), -600}, {at(2020, 4, 4, 15, 59, 59), -660},
                              {at(2020, 4, 4, 16), -600}}},
        {"Europe/Dublin", {{at(2020, 1, 1), 0}, {at(2020, 7, 1), -60}}},
        {"America/St_Johns", {{at(2020, 1, 1), 210}, {at(2020, 7, 1), 150}}},
        {"Pacific/Apia", {{at(2011, 12, 30, 9, 59, 59), 600}, {at(2011, 12, 30, 10), -840}}},
        {"UTC", {{at(2020, 1, 1), 0}}},
    };
    std::mt19937_64 random(41);
    const qint64 first = at(1880, 1, 1).toMSecsSinceEpoch(), last = at(2060, 1, 1).toMSecsSinceEpoch();
    for (const Row &r : rows) {
        Tz tz(r.zone);
        const QTimeZone zone(r.zone);
        ASSERT_TRUE(zone.isValid()) << r.zone;
        std::vector<qint64> moments;
        for (const QTimeZone::OffsetData &t : zone.transitions(at(1880, 1, 1), at(2060, 1, 1)))
            for (const qint64 d : {-1000, 0, 1000})
                moments.push_back(t.atUtc.toMSecsSinceEpoch() + d);
        std::uniform_int_distribution<qint64> anywhere(first, last);
        for (int i = 0; i < 5000; ++i)
            moments.push_back(anywhere(random) / 1000 * 1000);
        std::shuffle(moments.begin(), moments.end(), random);
        for (const qint64 ms : moments) {
            const QDateTime gmt = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
            ASSERT_EQ(DateTime::GetBiasByGMTDate(gmt), -zone.offsetFromUtc(gmt) / 60) << r.zone << ' ' << gmt.toString(Qt::ISODate).toStdString();
        }
        for (const Known &k : r.known)
            EXPECT_EQ(DateTime::GetBiasByGMTDate(k.gmt), k.bias) << r.zone << ' ' << k.gmt.toString(Qt::ISODate).toStdString();
    }
}

// A hold keeps the zone found when it began; a TZ change shows once it ends, and a hold begun
// after the change takes the new zone.
TEST(MailDate, ZoneHoldKeepsTheZoneItBeganWith)
{
    Tz moscow("Europe/Moscow");
    EXPECT_EQ(DateTime::GetBiasByGMTDate(at(2020, 1, 1)), -180);
    std::optional<Tz> sydney;
    {
        const DateTime::ZoneHold hold;
        sydney.emplace("Australia/Sydney");
        EXPECT_EQ(DateTime::GetBiasByGMTDate(at(2020, 1, 1)), -180);
        {
            const DateTime::ZoneHold inner;
            EXPECT_EQ(DateTime::GetBiasByGMTDate(at(2020, 1, 1)), -180);
        }
        EXPECT_EQ(DateTime::GetBiasByGMTDate(at(2020, 1, 1)), -180) << "still held by the outer hold";
    }
    EXPECT_EQ(DateTime::GetBiasByGMTDate(at(2020, 1, 1)), -660) << "the change shows once the hold ends";
    sydney.reset();
    const DateTime::ZoneHold hold;
    EXPECT_EQ(DateTime::GetBiasByGMTDate(at(2020, 1, 1)), -180) << "a hold begun after a change takes the zone then";
}
