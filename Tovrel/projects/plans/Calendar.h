#pragma once
// Calendar: the month calendar control of the plans with VB's names: Day, Month, Year (a day
// that the month lacks is refused with error 380), Value, the Click event on a day and
// NewMonth / NewYear when another month or year is shown.

#include "Platform/Forms/Control.h"

#include <QCalendarWidget>
#include <QTextCharFormat>

class Calendar : public QCalendarWidget, public Forms::Control {
    Q_OBJECT
public:
    explicit Calendar(QWidget *parent = nullptr, const QString &name = {}, int index = -1);

    int Day() const { return m_day; }
    void setDay(int day);
    int Month() const { return monthShown(); }
    void setMonth(int month);
    int Year() const { return yearShown(); }
    void setYear(int year);
    QDate Value() const;
    // The fonts of the day numbers, of the day names and of the title (month and year).
    void setDayFont(const QFont &font);
    void setDayNameFont(const QFont &font);
    void setTitleFont(const QFont &font);
    QFont DayFont() const;
    QFont DayNameFont() const { return weekdayTextFormat(Qt::Monday).font(); }
    QFont TitleFont() const;
    // Display settings set at load (kept; the Qt calendar draws its own way).
    int DayLength = 1;
    int MonthLength = 0;
    int FirstDay = 1;

    // A user's click on a day of the shown month.
    void clickDay(int day);
    // A user's move to another month.
    void showMonth(int year, int month);

signals:
    void Click();
    void NewMonth();
    void NewYear();

private:
    int m_day = 0;
    bool m_quiet = false;
};
