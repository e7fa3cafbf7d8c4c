/*
 * Keeps a chosen day while the shown month changes: m_day belongs to the shown page, whose year
 * and month come from Qt. Clicks and page moves arrive in the two handlers connected in the
 * constructor, which update m_day and emit Click or NewMonth. The setters raise m_quiet around
 * their Qt calls, so they emit no NewMonth.
 */
#include "Tovrel/projects/plans/Calendar.h"

#include <QTableView>
#include <QTextCharFormat>

#include "Platform/Core/VbError.h"

Calendar::Calendar(QWidget *parent, const QString &name, int index)
    : QCalendarWidget(Forms::containerOf(parent)), Forms::Control(this, name, index)
{
    setFirstDayOfWeek(Qt::Monday);
    setGridVisible(true);
    m_day = selectedDate().day();
    connect(this, &QCalendarWidget::clicked, this, [this](const QDate &d) {
        // The grid also shows days of neighbouring months; a click on one leaves m_day alone.
        if (d.month() != monthShown() || d.year() != yearShown())
            return;
        m_day = d.day();
        emit Click();
    });
    connect(this, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        if (m_quiet)
            return;
        // A day the new month lacks becomes its last day.
        if (m_day > 0) {
            // The shortened day is kept: 31 in January becomes 28 in February 2023 and stays 28 in
            // March.
            m_day = std::min(m_day, QDate(year, month, 1).daysInMonth());
            m_quiet = true;
            setSelectedDate(QDate(year, month, m_day));
            m_quiet = false;
        }
        emit NewMonth();
    });
}

void Calendar::setDay(int day)
{
    const QDate first(yearShown(), monthShown(), 1);
    if (day < 1 || day > first.daysInMonth())
        Vb::raise(Vb::errInvalidPropertyValue);
    m_day = day;
    m_quiet = true;
    setSelectedDate(QDate(yearShown(), monthShown(), day));
    m_quiet = false;
}

void Calendar::setMonth(int month)
{
    if (month < 1 || month > 12)
        Vb::raise(Vb::errInvalidPropertyValue);
    const int y = yearShown();
    const int d = m_day > 0 ? std::min(m_day, QDate(y, month, 1).daysInMonth()) : 1;
    m_quiet = true;
    setCurrentPage(y, month);
    if (m_day > 0) {
        m_day = d;
        setSelectedDate(QDate(y, month, d));
    }
    m_quiet = false;
}

void Calendar::setYear(int year)
{
    if (year < 100 || year > 9999)
        Vb::raise(Vb::errInvalidPropertyValue);
    const int m = monthShown();
    // For example, 29 February 2024 moved to 2023 becomes 28.
    const int d = m_day > 0 ? std::min(m_day, QDate(year, m, 1).daysInMonth()) : 1;
    m_quiet = true;
    setCurrentPage(year, m);
    if (m_day > 0) {
        m_day = d;
        setSelectedDate(QDate(year, m, d));
    }
    m_quiet = false;
}

QDate Calendar::Value() const
{
    // An invalid date stands for no chosen day.
    return m_day > 0 ? QDate(yearShown(), monthShown(), m_day) : QDate();
}

void Calendar::clickDay(int day)
{
    const QDate d(yearShown(), monthShown(), day);
    if (!d.isValid())
        return;
    setSelectedDate(d);
    // Selecting a date does not emit clicked, so it is sent here to run the handler that sets
    // m_day and emits Click.
    emit clicked(d);
}

void Calendar::showMonth(int year, int month)
{
    // Read before the page turns. From December 2023 to January 2024, NewMonth comes first and
    // NewYear after it.
    const int oldYear = yearShown();
    setCurrentPage(year, month);
    if (year != oldYear)
        emit NewYear();
}

void Calendar::setDayFont(const QFont &font)
{
    // Found by Qt's internal object name; without such a child nothing is set.
    if (auto *days = findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview")))
        days->setFont(font);
}

QFont Calendar::DayFont() const
{
    auto *days = findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
    return days ? days->font() : font();
}

void Calendar::setDayNameFont(const QFont &font)
{
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d) {
        // Starting from the present format keeps its other settings, such as colours.
        QTextCharFormat f = weekdayTextFormat(Qt::DayOfWeek(d));
        f.setFont(font);
        setWeekdayTextFormat(Qt::DayOfWeek(d), f);
    }
}

void Calendar::setTitleFont(const QFont &font)
{
    if (auto *bar = findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar")))
        for (QWidget *w : bar->findChildren<QWidget *>())
            w->setFont(font);
}

QFont Calendar::TitleFont() const
{
    auto *month = findChild<QWidget *>(QStringLiteral("qt_calendar_monthbutton"));
    return month ? month->font() : font();
}
