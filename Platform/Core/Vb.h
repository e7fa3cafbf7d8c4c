#pragma once
// VB runtime rules the whole system leans on, written once: conversions, 1-based string
// functions, text comparison as a Russian Windows locale does it, Like and Dir masks, dates.

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace Vb {

constexpr int True = -1;   // VB's True where a number is asked
constexpr int False = 0;

enum CompareMethod { vbBinaryCompare = 0, vbTextCompare = 1 };

// --- Conversions ---------------------------------------------------------------------------

// The number a text begins with: blanks, tabs and line feeds are skipped, "&H" and "&O" prefixes
// are read, a decimal point is always ".", an exponent "E" or "D" is read; no number gives 0.
double Val(const QString &text);
// Rounding half to even with VB's range checks (error 6 Overflow outside the range).
qint16 CInt(double value);
qint32 CLng(double value);
// Rounding half to even without a range check.
double RoundHalfEven(double value);
// Number as VB prints it: up to 15 significant digits, "." decimal point, "1E+16" forms.
QString CStr(double value);
QString CStr(qint64 value);
// Booleans as the system stores them in settings files.
inline QString BoolStr(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
inline int BoolNum(bool value) { return value ? True : False; }

// --- Strings, 1-based ----------------------------------------------------------------------

// Mid(text, start[, length]); start < 1 raises error 5 as VB does.
QString Mid(const QString &text, int start, int length = -1);
QString Left(const QString &text, int length);
QString Right(const QString &text, int length);
// InStr(start, text, find, compare): 1-based position or 0; an empty find gives start
// (when start <= Len + 1).
int InStr(int start, const QString &text, const QString &find, CompareMethod compare = vbBinaryCompare);
inline int InStr(const QString &text, const QString &find, CompareMethod compare = vbBinaryCompare)
{
    return InStr(1, text, find, compare);
}
// InStrRev(text, find, start = -1): 1-based position of the last match at or before start.
int InStrRev(const QString &text, const QString &find, int start = -1,
             CompareMethod compare = vbBinaryCompare);
QString Replace(const QString &text, const QString &find, const QString &with,
                CompareMethod compare = vbBinaryCompare);
// Split as VB does: an empty text gives an empty list.
QStringList Split(const QString &text, const QString &delimiter);
// Trim, LTrim and RTrim remove blanks (code 32) only.
QString Trim(const QString &text);
QString LTrim(const QString &text);
QString RTrim(const QString &text);
QString UCase(const QString &text);
QString LCase(const QString &text);

// --- Comparison ----------------------------------------------------------------------------

// Text comparison of a Russian Windows locale: case folded (Cyrillic included, "ё" sorts right
// after "е"); result -1, 0 or 1.
int TextCompare(const QString &a, const QString &b);
inline bool TextEquals(const QString &a, const QString &b) { return TextCompare(a, b) == 0; }
// StrComp(a, b, compare): -1, 0, 1.
int StrComp(const QString &a, const QString &b, CompareMethod compare = vbBinaryCompare);
// A text folded for case-insensitive keys (hash keys, equality).
QString FoldCase(const QString &text);
// True when text starts with prefix, compared as text.
bool TextStartsWith(const QString &text, const QString &prefix);

// VB's Like operator: *, ?, #, [list], [!list], ranges; compare as text or binary.
bool Like(const QString &text, const QString &pattern, CompareMethod compare = vbTextCompare);
// A Dir/file mask ("*.*", "*.txt", "a?c", "*.") tested as Windows tests it: case-insensitive,
// "*.*" also matches names without a dot, "*." matches names without an extension.
bool MaskMatch(const QString &name, const QString &mask);

// --- Dates ---------------------------------------------------------------------------------

// VB/Jet dates: days since 30 December 1899 (midnight), the time as the fraction of a day.
// Negative values count the days backwards with a positive fraction, as OLE dates do.
double ToVbDate(const QDateTime &dateTime);
QDateTime FromVbDate(double value);
// Now as VB gives it (local time).
double Now();

// Format(value, pattern) for the patterns the system uses: dates ("dd.mm.yyyy", "hh:nn:ss",
// "dddd", "mmmm", "General Date", "Short Date", "Long Time"...) and numbers ("0", "0.00",
// "#,##0", "00", "Fixed", "Standard").
QString FormatDate(const QDateTime &dateTime, const QString &pattern);
// The same of a date and a time given apart (a list writes them without a date value).
QString FormatDate(const QDate &date, const QTime &time, const QString &pattern);
QString FormatNumber(double value, const QString &pattern);

} // namespace Vb
