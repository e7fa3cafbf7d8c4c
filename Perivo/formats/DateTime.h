#pragma once
// Mail dates: every date of the mail database is kept in GMT and shown in local time. Dates
// are wall-clock values (QDateTime with Qt::UTC spec, read as plain date and time); the local
// zone comes from the system's time-zone rules (TZ honoured), read afresh at every call.
// A Windows-style zone record can be set instead (tests, or a fixed rule set).

#include <QDateTime>
#include <QString>
#include <optional>

class DateTime {
public:
    // The zone record of the Windows rule form: biases in minutes (GMT minus local time).
    struct ZoneRecord {
        int standardBias = 0;
        int standardMonth = 0, standardWeek = 0, standardHour = 0;  // back to standard time
        int daylightMonth = 0, daylightWeek = 0, daylightHour = 0;  // to daylight time
        int daylightBias = 0;
    };
    // Process-wide: a record to use in place of the system rules; nullopt returns to them.
    static void setZoneRecord(std::optional<ZoneRecord> record);
    // While one lives, this thread's conversions keep the system zone they last looked up
    // rather than checking TZ again at every call (a list converts all its dates in one zone).
    class ZoneHold {
    public:
        ZoneHold();
        ~ZoneHold();
        ZoneHold(const ZoneHold &) = delete;
        ZoneHold &operator=(const ZoneHold &) = delete;
    };

    static QDateTime GMTtoLocalTZ(const QDateTime &GMTDate);
    static QDateTime LocalTZtoGMT(const QDateTime &Localdate);
    static int GetMonthNumber(const QString &strMonth);
    // Zone offset in minutes east of GMT of a header date without its weekday part.
    static int GetHourOffset(const QString &strDate);
    // A header date ("Mon, 2 Jan 2006 10:11:12 +0300") as GMT in the system's general date
    // form ("02.01.2006 7:11:12"; no time at midnight). Raises error 5 or 6 on an unreadable date.
    static QString CovertDateTime(const QString &strDate);
    // The same moment as a value; raises as CovertDateTime.
    static QDateTime ParseMailDate(const QString &strDate);
    static QString GetMonthName(const QString &strDate);
    static int GetYear(const QString &strDate);
    // "Mon, 2 Jan 2006 09:05:03 +0300" for a local time, with the offset in force at it.
    static QString GetMailDateFormat(const QDateTime &value);
    static QString usMonthName(const QDateTime &value);
    static QString usWeekdayName(const QDateTime &value);
    // " +0300" / " -0330" of the local zone now; "" at GMT.
    static QString GetTimeDiffStr();
    // "GMT +3:00:00" of the offset in force at GMTDate; "" at GMT.
    static QString GetTimeDiffStrSerial(const QDateTime &GMTDate);
    static int GetBiasByGMTDate(const QDateTime &GMTDate);
    // The same of a GMT moment in milliseconds since the epoch (a list asks it for every row).
    static int GetBiasByGMTDate(qint64 gmtMSecs);
    // The xWeek-th xWeekDay (Sunday = 1) of the month at midnight; week 5 is the last.
    static QDateTime DateByWeekDay(int xWeekDay, int xWeek, int xMonth, int xYear);
    static int Days(int xMonth, int xYear);
    static QDateTime NowGMT();
    static qint32 FindSpace(const QString &String1, qint32 spcNumber = 1);

    // Date from parts with VB's carry-over (month 0 is December of the year before; a year
    // below 100 widened through the 1930-2029 window).
    static QDate DateSerial(int year, int month, int day);
};
