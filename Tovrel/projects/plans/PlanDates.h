#pragma once
// Date-and-time texts of the plans: VB dates shown in the general date format and read back.

#include <QString>

namespace PlanDates {

// The general date text of a VB date; "" for 0 (no date).
QString text(double vbDate);
// Reads "d.m.yyyy", "d.m.yyyy h:nn[:ss]", "h:nn[:ss]" or "yyyy-mm-dd[ hh:nn[:ss]]"; false
// when the text is no date (an empty text included).
bool parse(const QString &text, double &vbDate);
// A VB date of a date and a time of day.
double make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

} // namespace PlanDates
