/*
 * Converts between VB date numbers and the texts that plan cells and date fields show. make and
 * parse both build a QDateTime and hand it to Vb::ToVbDate, while text goes the other way. Zero
 * stands for no date throughout.
 */
#include "Tovrel/projects/plans/PlanDates.h"

#include "Platform/Core/Vb.h"

#include <QDateTime>
#include <QRegularExpression>

namespace PlanDates {

QString text(double vbDate)
{
    // A parsed "0:00" also yields 0, so midnight without a date shows as an empty text.
    if (vbDate == 0)
        return {};
    return Vb::FormatDate(Vb::FromVbDate(vbDate), QStringLiteral("General Date"));
}

double make(int year, int month, int day, int hour, int minute, int second)
{
    return Vb::ToVbDate(QDateTime(QDate(year, month, day), QTime(hour, minute, second)));
}

namespace {

bool timeOf(const QString &h, const QString &n, const QString &s, QTime &t)
{
    // Missing seconds count as 0; hour 24 or minute 60 makes the QTime invalid and the text is
    // refused.
    t = QTime(h.toInt(), n.toInt(), s.isEmpty() ? 0 : s.toInt());
    return t.isValid();
}

} // namespace

bool parse(const QString &input, double &vbDate)
{
    const QString t = input.trimmed();
    static const QRegularExpression dotted(
        QStringLiteral("^(\\d{1,2})\\.(\\d{1,2})\\.(\\d{2}|\\d{4})(?:\\s+(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    static const QRegularExpression iso(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    static const QRegularExpression timeOnly(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    QRegularExpressionMatch m = dotted.match(t);
    int y = 0, mo = 0, d = 0;
    if (m.hasMatch()) {
        d = m.captured(1).toInt();
        mo = m.captured(2).toInt();
        y = m.captured(3).toInt();
        // Two-digit years split at 30: "1.2.29" gives 2029 and "1.2.30" gives 1930.
        if (m.captured(3).size() == 2)
            y += y < 30 ? 2000 : 1900;
    } else if ((m = iso.match(t)).hasMatch()) {
        y = m.captured(1).toInt();
        mo = m.captured(2).toInt();
        d = m.captured(3).toInt();
    } else if ((m = timeOnly.match(t)).hasMatch()) {
        QTime tm;
        if (!timeOf(m.captured(1), m.captured(2), m.captured(3), tm))
            return false;
        // A time alone becomes a fraction of a day: "6:00" gives 0.25.
        vbDate = tm.msecsSinceStartOfDay() / 86400000.0;
        return true;
    } else {
        return false;
    }
    // The patterns check only digit counts, so 31.2.2024 gets this far and is refused here, with
    // vbDate left untouched.
    const QDate date(y, mo, d);
    if (!date.isValid())
        return false;
    QTime tm(0, 0);
    if (!m.captured(4).isEmpty() && !timeOf(m.captured(4), m.captured(5), m.captured(6), tm))
        return false;
    vbDate = Vb::ToVbDate(QDateTime(date, tm));
    return true;
}

} // namespace PlanDates
