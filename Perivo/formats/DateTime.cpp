#include "Perivo/formats/DateTime.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"

#include <QElapsedTimer>
#include <QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {

std::optional<DateTime::ZoneRecord> &zoneRecord()
{
    static std::optional<DateTime::ZoneRecord> r;
    return r;
}

// The system's zone, looked up again only when TZ changes or a few seconds have passed (Qt reads
// /etc/localtime on every lookup), and the spans between two of its transitions already asked:
// the offset is the same all through a span, so a letter list asks the zone once a span.
class SystemZone {
public:
    int held = 0;  // DateTime::ZoneHold objects alive on this thread

    // Seconds east of GMT at a moment (milliseconds since the epoch); nullopt without a zone.
    std::optional<int> offsetAt(qint64 ms)
    {
        refresh();
        if (!m_zone.isValid())
            return std::nullopt;
        auto next = std::upper_bound(m_spans.begin(), m_spans.end(), ms,
                                     [](qint64 v, const Span &s) { return v < s.from; });
        if (next != m_spans.begin() && ms < std::prev(next)->to)
            return std::prev(next)->offset;
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        const int offset = m_zone.offsetFromUtc(at);
        if (!m_zone.hasTransitions())
            return offset;
        const QTimeZone::OffsetData before = m_zone.previousTransition(at.addMSecs(1));
        const QTimeZone::OffsetData after = m_zone.nextTransition(at);
        Span s{before.atUtc.isValid() ? before.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(),
               after.atUtc.isValid() ? after.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max(), offset};
        // A span that would overlap one kept (transitions read differently) is not kept.
        if (s.from <= ms && ms < s.to && (next == m_spans.end() || s.to <= next->from)
            && (next == m_spans.begin() || std::prev(next)->to <= s.from))
            m_spans.insert(next, s);
        return offset;
    }

    // Looks the zone up again when TZ changed or a few seconds have passed, unless held.
    void refresh()
    {
        if (held > 0 && m_age.isValid())
            return;
        const char *tz = std::getenv("TZ");
        const QByteArrayView now = tz ? QByteArrayView(tz) : QByteArrayView();
        if (m_age.isValid() && m_age.elapsed() <= 5000 && now == QByteArrayView(m_tz))
            return;
        m_tz = now.toByteArray();
        m_zone = QTimeZone::systemTimeZone();
        m_spans.clear();
        m_age.start();
    }

private:
    struct Span {
        qint64 from, to;  // [from, to) in milliseconds since the epoch
        int offset;
    };

    QByteArray m_tz;
    QTimeZone m_zone;
    QElapsedTimer m_age;
    std::vector<Span> m_spans;  // sorted, disjoint
};

SystemZone &systemZone()
{
    thread_local SystemZone z;
    return z;
}

QDateTime wall(const QDate &d, const QTime &t = QTime(0, 0))
{
    return QDateTime(d, t, Qt::UTC);
}

// The number a text begins with: leading blanks, an optional sign, digits.
double leadingNumber(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        neg = s[i] == u'-';
        ++i;
    }
    double v = 0;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        v = v * 10 + (s[i].unicode() - '0');
        ++i;
    }
    return neg ? -v : v;
}

int int16(double v)
{
    return Vb::CInt(v);  // error 6 outside -32768..32767
}

} // namespace

DateTime::ZoneHold::ZoneHold()
{
    SystemZone &z = systemZone();
    z.refresh();
    ++z.held;
}

DateTime::ZoneHold::~ZoneHold()
{
    --systemZone().held;
}

void DateTime::setZoneRecord(std::optional<ZoneRecord> record)
{
    zoneRecord() = record;
}

QDate DateTime::DateSerial(int year, int month, int day)
{
    if (year >= 0 && year < 100)
        year += year < 30 ? 2000 : 1900;
    int m0 = month - 1;
    int y = year + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    int m = ((m0 % 12) + 12) % 12 + 1;
    return QDate(y, m, 1).addDays(day - 1);
}

int DateTime::Days(int xMonth, int xYear)
{
    const QDate first = xMonth > 11 ? DateSerial(xYear + 1, 1, 1) : DateSerial(xYear, xMonth + 1, 1);
    return first.addDays(-1).day();
}

QDateTime DateTime::DateByWeekDay(int xWeekDay, int xWeek, int xMonth, int xYear)
{
    const QDate first = DateSerial(xYear, xMonth, 1);
    for (int d = 1; d <= 7; ++d) {
        const QDate day = first.addDays(d - 1);
        if (day.dayOfWeek() % 7 + 1 == xWeekDay) {
            int n = d + 7 * (xWeek - 1);
            const int days = Days(first.month(), first.year());
            while (n > days)
                n -= 7;
            return wall(first.addDays(n - 1));
        }
    }
    return wall(QDate(1899, 12, 30));
}

int DateTime::GetBiasByGMTDate(const QDateTime &GMTDate)
{
    if (const auto &rec = zoneRecord()) {
        const int year = GMTDate.date().year();
        const QDateTime start = DateByWeekDay(1, rec->daylightWeek, rec->daylightMonth, year)
                                    .addSecs(qint64(rec->daylightHour * 60 + rec->standardBias) * 60);
        const QDateTime end = DateByWeekDay(1, rec->standardWeek, rec->standardMonth, year)
                                  .addSecs(qint64(rec->standardHour * 60 + rec->standardBias) * 60);
        if (rec->daylightMonth != 0 && start <= GMTDate && GMTDate < end)
            return rec->standardBias + rec->daylightBias;
        return rec->standardBias;
    }
    // The date is a wall-clock value: its fields read as GMT.
    return GetBiasByGMTDate(QDateTime(GMTDate.date(), GMTDate.time(), Qt::UTC).toMSecsSinceEpoch());
}

int DateTime::GetBiasByGMTDate(qint64 gmtMSecs)
{
    if (zoneRecord())
        return GetBiasByGMTDate(QDateTime::fromMSecsSinceEpoch(gmtMSecs, Qt::UTC));
    return -systemZone().offsetAt(gmtMSecs).value_or(0) / 60;
}

QDateTime DateTime::GMTtoLocalTZ(const QDateTime &GMTDate)
{
    return GMTDate.addSecs(-qint64(GetBiasByGMTDate(GMTDate)) * 60);
}

QDateTime DateTime::LocalTZtoGMT(const QDateTime &Localdate)
{
    if (const auto &rec = zoneRecord()) {
        QDateTime g = Localdate.addSecs(qint64(rec->standardBias) * 60);
        if (GMTtoLocalTZ(g) != Localdate)
            g = g.addSecs(qint64(rec->daylightBias) * 60);
        return g;
    }
    QDateTime g = Localdate.addSecs(qint64(GetBiasByGMTDate(Localdate)) * 60);
    if (GMTtoLocalTZ(g) != Localdate)
        g = Localdate.addSecs(qint64(GetBiasByGMTDate(g)) * 60);
    return g;
}

int DateTime::GetMonthNumber(const QString &strMonth)
{
    static const char *names[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                  "jul", "aug", "sep", "oct", "nov", "dec"};
    const QString m = Vb::Trim(strMonth).toLower();
    for (int i = 0; i < 12; ++i)
        if (m == QLatin1String(names[i]))
            return i + 1;
    return 0;
}

qint32 DateTime::FindSpace(const QString &String1, qint32 spcNumber)
{
    if (spcNumber < 1)
        return 0;
    qint32 pos = 0;
    for (qint32 k = 0; k < spcNumber; ++k) {
        const qsizetype p = String1.indexOf(u' ', pos);
        if (p < 0)
            break;
        pos = qint32(p + 1);
    }
    return pos;
}

QString DateTime::GetMonthName(const QString &strDate)
{
    const qsizetype p = strDate.indexOf(u' ');
    return Vb::Trim(strDate.mid(p + 1)).left(3);
}

int DateTime::GetYear(const QString &strDate)
{
    const qsizetype p = strDate.indexOf(u' ', 5);
    if (p < 0)
        Vb::raise(Vb::errInvalidProcedureCall);
    const QString rest = Vb::Trim(strDate.mid(p + 1));
    const qsizetype b = rest.indexOf(u' ');
    if (b < 0)
        Vb::raise(Vb::errInvalidProcedureCall);
    return int16(leadingNumber(rest.left(b)));
}

namespace {

// Minutes east of GMT of a zone word: a name, a military letter or a signed "hhmm".
int zoneOffset(const QString &word)
{
    if (word.isEmpty())
        return 0;
    const QString up = word.toUpper();
    static const struct {
        const char *name;
        int offset;
    } zones[] = {{"GMT", 0},     {"UT", 0},     {"UTC", 0},     {"ADT", -180},  {"EDT", -240},
                 {"AST", -240},  {"EST", -300}, {"CDT", -300},  {"CST", -360},  {"MDT", -360},
                 {"MST", -420},  {"PDT", -420}, {"PST", -480},  {"ALA", -540},  {"HAW", -600},
                 {"NOME", -660}, {"CET", 60},   {"FWT", 60},    {"MET", 60},    {"MEWT", 60},
                 {"SWT", 60},    {"EET", 120},  {"BT", 180},    {"ZP4", 240},   {"ZP5", 300},
                 {"ZP6", 360},   {"WAST", 420}, {"CCT", 480},   {"JST", 540},   {"EAST", 600},
                 {"IDLE", 720},  {"NZST", 720}, {"NZT", 720}};
    for (const auto &z : zones)
        if (up == QLatin1String(z.name))
            return z.offset;
    if (word.size() == 1 && word[0] >= u'A' && word[0] <= u'Z' && word[0] != u'J') {
        const char c = char(word[0].unicode());
        if (c <= 'I')
            return -60 * (c - 'A' + 1);
        if (c <= 'M')
            return -60 * (c - 'K' + 10);
        if (c <= 'Y')
            return 60 * (c - 'N' + 1);
        return 0;
    }
    const QString last4 = word.right(4);
    const int hours = int16(leadingNumber(last4.left(2)));
    const int minutes = int16(leadingNumber(last4.mid(2, 2)));
    const int offset = hours * 60 + minutes;
    return word.startsWith(u'+') ? offset : -offset;
}

bool isNumber(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!c.isDigit() || c.unicode() >= 128)
            return false;
    return true;
}

bool isWord(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!(c.isLetter() && c.unicode() < 128))
            return false;
    return true;
}

bool isWeekday(const QString &s)
{
    static const char *names[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    const QString w = s.left(3).toLower();
    for (const char *n : names)
        if (w == QLatin1String(n))
            return isWord(s);
    return false;
}

// The words of a date with its comments and commas taken out, a zone glued to the time split off.
QStringList dateWords(const QString &strDate)
{
    QString s;
    int depth = 0;
    for (QChar c : strDate) {
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth > 0)
            --depth;
        else if (depth == 0)
            s += c == u',' ? QChar(u' ') : c;
    }
    QStringList out;
    for (const QString &w : s.simplified().split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype colon = w.indexOf(u':');
        qsizetype sign = colon < 0 ? -1 : w.indexOf(u'+', colon);
        if (colon >= 0 && sign < 0)
            sign = w.indexOf(u'-', colon);
        if (sign > 0) {
            out << w.left(sign) << w.mid(sign);
        } else
            out << w;
    }
    return out;
}

} // namespace

int DateTime::GetHourOffset(const QString &strDateIn)
{
    const QString s = Vb::Trim(strDateIn);
    const qint32 p = FindSpace(s, 4);
    if (p == 0 || s.count(u' ') < 4)
        return 0;
    // The zone is the word after the time; a comment may follow it, with or without a blank
    // ("+0300 (MSK)", "EST(Eastern Standard Time)").
    qsizetype end = p;
    while (end < s.size() && s[end] != u' ' && s[end] != u'\t' && s[end] != u'(')
        ++end;
    return zoneOffset(s.mid(p, qMin<qsizetype>(end - p, 5)));
}

// The words are told apart by their form, not their place: a leading weekday (with or without
// its comma) goes, the month is the word that names one, the time the word with colons, the zone
// a signed number or a name after the time, and of the two numbers left the day comes first
// unless it has four digits ("Jan 2 2006", "Mon Jan  2 10:11:12 2006", "2006 Jan 2"). A missing
// time is midnight, a missing month month 0 (December of the year before).
QDateTime DateTime::ParseMailDate(const QString &strDate)
{
    QStringList words = dateWords(strDate);
    if (!words.isEmpty() && isWeekday(words.first()) && GetMonthNumber(words.first()) == 0)
        words.removeFirst();
    int month = 0;
    QString timeWord, zone;
    QStringList numbers;
    for (const QString &w : std::as_const(words)) {
        if (month == 0 && isWord(w) && GetMonthNumber(w.left(3)) > 0)
            month = GetMonthNumber(w.left(3));
        else if (timeWord.isEmpty() && w.contains(u':'))
            timeWord = w;
        else if (isNumber(w) && numbers.size() < 2 && (timeWord.isEmpty() || numbers.size() == 1))
            numbers << w;
        else if (zone.isEmpty() && !timeWord.isEmpty()
                 && (isWord(w) || ((w.startsWith(u'+') || w.startsWith(u'-')) && isNumber(w.mid(1)))))
            zone = w;
    }
    if (numbers.size() < 2)
        Vb::raise(Vb::errInvalidProcedureCall);
    if (numbers[0].size() == 4)
        numbers.swapItemsAt(0, 1);
    // No time: midnight, but a year that ends the text cannot be read ("2 Jan 2006"). No month
    // word: month 0, which carries over to December of the year before.
    if (timeWord.isEmpty() && Vb::Trim(strDate).endsWith(numbers[1]))
        Vb::raise(Vb::errInvalidProcedureCall);
    const int day = int16(leadingNumber(numbers[0]));
    const int year = int16(leadingNumber(numbers[1]));
    const QStringList hms = timeWord.split(u':');
    const int h = int16(leadingNumber(hms.value(0)));
    const int mi = int16(leadingNumber(hms.value(1)));
    const int se = int16(leadingNumber(hms.value(2)));
    const QDate date = DateSerial(year, month, day);
    if (!date.isValid() || day < 1 || day > 31)
        Vb::raise(Vb::errInvalidProcedureCall);
    return wall(date).addSecs(qint64(h) * 3600 + qint64(mi) * 60 + se - qint64(zoneOffset(zone)) * 60);
}

QString DateTime::CovertDateTime(const QString &strDate)
{
    return Vb::FormatDate(ParseMailDate(strDate), QStringLiteral("General Date"));
}

QString DateTime::usMonthName(const QDateTime &value)
{
    static const char *names[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return QLatin1String(names[value.date().month() - 1]);
}

QString DateTime::usWeekdayName(const QDateTime &value)
{
    static const char *names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return QLatin1String(names[value.date().dayOfWeek() - 1]);
}

namespace {

QString offsetText(int bias, bool serial)
{
    const int hours = qAbs(bias / 60);
    const int minutes = qAbs(bias) - hours * 60;
    if (bias == 0)
        return {};
    const QString sign = bias < 0 ? QStringLiteral("+") : QStringLiteral("-");
    if (serial)
        return QStringLiteral("GMT ") + sign + QString::asprintf("%d:%02d:00", hours, minutes);
    return u' ' + sign + QString::asprintf("%02d%02d", hours, minutes);
}

} // namespace

QString DateTime::GetTimeDiffStr()
{
    return offsetText(GetBiasByGMTDate(NowGMT()), false);
}

QString DateTime::GetTimeDiffStrSerial(const QDateTime &GMTDate)
{
    return offsetText(GetBiasByGMTDate(GMTDate), true);
}

QString DateTime::GetMailDateFormat(const QDateTime &value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    const int bias = GetBiasByGMTDate(LocalTZtoGMT(value));
    QString zone = offsetText(bias, false);
    if (zone.isEmpty())
        zone = QStringLiteral(" +0000");
    return usWeekdayName(value) + QStringLiteral(", ") + QString::number(d.day()) + u' '
           + usMonthName(value) + u' ' + QString::number(d.year()) + u' '
           + QString::asprintf("%02d:%02d:%02d", t.hour(), t.minute(), t.second()) + zone;
}

QDateTime DateTime::NowGMT()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    return wall(now.date(), QTime(now.time().hour(), now.time().minute(), now.time().second()));
}
