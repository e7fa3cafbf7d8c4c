/*
 * Reproduces VB's conversion, string, comparison, date and formatting functions over Qt types.
 * String positions are 1-based at the interface and turned into 0-based indexes inside, with 0
 * meaning not found; arguments out of range go to raise(). Text ordering rests on one folding and
 * weighting scheme, shared by TextCompare, TextStartsWith and TextSortKey, so their results agree.
 * Dates travel as doubles counted in days from 30 December 1899. FormatDate tries a fast writer
 * for the common forms and falls back to reading the pattern, while FormatNumber takes digit
 * counts from its pattern and writes a decimal comma.
 */
#include "Platform/Core/Vb.h"
#include "Platform/Core/TextSortKey.h"

#include "Platform/Core/VbError.h"

#include <QLocale>
#include <QTimeZone>
#include <cfenv>
#include <cmath>
#include <limits>

namespace Vb {

// --- Conversions ---------------------------------------------------------------------------

namespace {

bool isValBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

} // namespace

// Reads the longest leading number and ignores what follows: "1 234abc" gives 1234, "1.5D3" gives
// 1500, and text with no leading digits gives 0.
double Val(const QString &text)
{
    // Collect the characters that form the number, skipping blanks as VB does.
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (!isValBlank(c))
            s.append(c);
    }
    if (s.startsWith(u'&') && s.size() > 1) {
        const QChar kind = s.at(1).toUpper();
        const int base = kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
        if (base != 0) {
            qint64 v = 0;
            int digits = 0;
            for (int i = 2; i < s.size(); ++i) {
                const int d = s.at(i).isDigit() ? s.at(i).digitValue()
                              : (base == 16 && s.at(i).toUpper() >= u'A' && s.at(i).toUpper() <= u'F')
                                  ? s.at(i).toUpper().unicode() - 'A' + 10
                                  : -1;
                if (d < 0 || d >= base)
                    break;
                v = v * base + d;
                ++digits;
                if (v > 0xFFFFFFFFLL)
                    break;
            }
            if (digits == 0)
                return 0;
            // VB reads &H and &O values as 16- or 32-bit signed integers.
            if (v <= 0xFFFF && digits <= (base == 16 ? 4 : 6))
                return static_cast<qint16>(static_cast<quint16>(v));
            // The digit count matters as well as the value: "&HFFFF" has four digits and gives -1
            // through qint16, while "&H0FFFF" has five and arrives here as 65535.
            return static_cast<qint32>(static_cast<quint32>(v));
        }
    }
    int i = 0;
    QString num;
    if (i < s.size() && (s.at(i) == u'+' || s.at(i) == u'-'))
        num.append(s.at(i++));
    bool digits = false;
    while (i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9') {
        num.append(s.at(i++));
        digits = true;
    }
    if (i < s.size() && s.at(i) == u'.') {
        num.append(s.at(i++));
        while (i < s.size() && s.at(i) >= u'0' && s.at(i) <= u'9') {
            num.append(s.at(i++));
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s.at(i).toUpper() == u'E' || s.at(i).toUpper() == u'D')) {
        int j = i + 1;
        QString exp = QStringLiteral("e");
        if (j < s.size() && (s.at(j) == u'+' || s.at(j) == u'-'))
            exp.append(s.at(j++));
        bool expDigits = false;
        while (j < s.size() && s.at(j) >= u'0' && s.at(j) <= u'9') {
            exp.append(s.at(j++));
            expDigits = true;
        }
        // A bare exponent letter is left out, so "12E" still reads as 12.
        if (expDigits)
            num.append(exp);
    }
    bool ok = false;
    const double v = num.toDouble(&ok);
    return ok ? v : 0;
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. nearbyint() follows the thread's
// rounding mode, so that is set for the call and put back afterwards.
double RoundHalfEven(double value)
{
    const int old = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(old);
    return r;
}

qint16 CInt(double value)
{
    const double r = RoundHalfEven(value);
    // The range is tested after rounding: 32767.4 passes, 32767.5 becomes 32768 and overflows,
    // while -32768.5 becomes -32768 and passes. Written as a negation, the test also catches NaN,
    // for which both comparisons are false.
    if (!(r >= -32768.0 && r <= 32767.0))
        raise(errOverflow);
    return static_cast<qint16>(r);
}

qint32 CLng(double value)
{
    const double r = RoundHalfEven(value);
    if (!(r >= -2147483648.0 && r <= 2147483647.0))
        raise(errOverflow);
    return static_cast<qint32>(r);
}

QString CStr(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 gives 0.3.
    QString s = QString::number(value, 'g', 15);
    const int e = s.indexOf(u'e');
    if (e >= 0) {
        // 1e+16 -> 1E+16, 1e-05 -> 1E-05
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        const QChar sign = exp.at(0) == u'-' ? u'-' : u'+';
        if (exp.at(0) == u'-' || exp.at(0) == u'+')
            exp.remove(0, 1);
        while (exp.size() < 2)
            exp.prepend(u'0');
        s = mant + u'E' + sign + exp;
    }
    return s;
}

QString CStr(qint64 value)
{
    return QString::number(value);
}

// --- Strings -------------------------------------------------------------------------------

QString Mid(const QString &text, int start, int length)
{
    // Positions count from 1, so Mid("abcdef", 3, 2) reads from index 2 and gives "cd". A start
    // past the end gives an empty text; a negative length means the rest of the text.
    if (start < 1)
        raise(errInvalidProcedureCall);
    if (start > text.size())
        return {};
    return length < 0 ? text.mid(start - 1) : text.mid(start - 1, length);
}

QString Left(const QString &text, int length)
{
    // A length beyond the text is allowed and gives the whole text; without this check
    // QString::left would take a negative length as the whole text too.
    if (length < 0)
        raise(errInvalidProcedureCall);
    return text.left(length);
}

QString Right(const QString &text, int length)
{
    if (length < 0)
        raise(errInvalidProcedureCall);
    return text.right(length);
}

// Gives the 1-based position of the first match at or after start, or 0: InStr(3, "abcabc", "bc")
// searches from index 2, finds index 4 and returns 5.
int InStr(int start, const QString &text, const QString &find, CompareMethod compare)
{
    if (start < 1)
        raise(errInvalidProcedureCall);
    if (text.isEmpty())
        return 0;
    if (find.isEmpty())
        return start <= text.size() ? start : 0;
    if (start > text.size())
        return 0;
    const int i = compare == vbTextCompare ? FoldCase(text).indexOf(FoldCase(find), start - 1)
                                           : text.indexOf(find, start - 1);
    return i + 1;
}

int InStrRev(const QString &text, const QString &find, int start, CompareMethod compare)
{
    if (start == 0 || start < -1)
        raise(errInvalidProcedureCall);
    if (text.isEmpty())
        return 0;
    if (start == -1)
        start = text.size();
    if (find.isEmpty())
        return start <= text.size() ? start : 0;
    if (start > text.size())
        return 0;
    // The match must end at or before position start.
    const int from = start - find.size();
    // With "abcabc", "bc" and start 5, from is 3, so the match at index 4 is passed over and the
    // one at index 1 gives 2. A negative from must stop here, since lastIndexOf counts it from the
    // end of the text.
    if (from < 0)
        return 0;
    const int i = compare == vbTextCompare ? FoldCase(text).lastIndexOf(FoldCase(find), from)
                                           : text.lastIndexOf(find, from);
    return i + 1;
}

QString Replace(const QString &text, const QString &find, const QString &with, CompareMethod compare)
{
    // QString::replace would insert the new text around every character for an empty find.
    if (find.isEmpty())
        return text;
    QString out = text;
    return out.replace(find, with, compare == vbTextCompare ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

QStringList Split(const QString &text, const QString &delimiter)
{
    // Splitting an empty text gives an empty list, where QString::split would give one empty
    // element. Inner empties are kept: "a,,b" gives three elements.
    if (text.isEmpty())
        return {};
    if (delimiter.isEmpty())
        return {text};
    return text.split(delimiter, Qt::KeepEmptyParts);
}

// Only blanks are cut, here and in RTrim, so tabs and line breaks stay; QString::trimmed would
// take them too.
QString LTrim(const QString &text)
{
    int i = 0;
    while (i < text.size() && text.at(i) == u' ')
        ++i;
    return text.mid(i);
}

QString RTrim(const QString &text)
{
    int n = text.size();
    while (n > 0 && text.at(n - 1) == u' ')
        --n;
    return text.left(n);
}

QString Trim(const QString &text)
{
    return LTrim(RTrim(text));
}

QString UCase(const QString &text)
{
    return text.toUpper();
}

QString LCase(const QString &text)
{
    return text.toLower();
}

// --- Comparison ----------------------------------------------------------------------------

QString FoldCase(const QString &text)
{
    // Uninitialised storage is enough since the loop writes every unit. Each unit folds to exactly
    // one, which lets InStr and InStrRev use positions in the folded text for the original.
    QString out(text.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        d[i] = u < 0x80 ? QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u) : text.at(i).toCaseFolded();
    }
    return out;
}

namespace {

// Sort weight of one folded character: "ё" right after "е", everything else by code point.
inline quint32 weight(QChar c)
{
    const char16_t u = c.unicode();
    // Doubling the code leaves a free odd slot after each letter: "е" (1077) weighs 2154, "ё" 2155
    // and "ж" (1078) 2156, although the code of "ё" is 1105.
    if (u == u'ё')
        return (static_cast<quint32>(u'е') << 1) | 1;
    return static_cast<quint32>(u) << 1;
}

} // namespace

namespace {

// Compares the first n characters of a and b as text: -1, 0 or 1. ASCII pairs (the common case
// of settings keys and paths) fold without the Unicode tables.
int textCompareN(const QChar *a, const QChar *b, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        char16_t ua = a[i].unicode(), ub = b[i].unicode();
        if (ua == ub)
            continue;
        if (ua < 0x80 && ub < 0x80) {
            if (ua >= u'A' && ua <= u'Z')
                ua += 32;
            if (ub >= u'A' && ub <= u'Z')
                ub += 32;
            if (ua != ub)
                return ua < ub ? -1 : 1;
            continue;
        }
        const quint32 wa = weight(a[i].toCaseFolded());
        const quint32 wb = weight(b[i].toCaseFolded());
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    return 0;
}

} // namespace

// The first differing character decides; when the shorter text is a prefix of the longer, the
// shorter comes first, so "ab" precedes "ABC".
int TextCompare(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    if (const int c = textCompareN(a.constData(), b.constData(), n))
        return c;
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// One weight per character, the same ones textCompareN uses, so comparing keys unit by unit, with
// a prefix first, repeats TextCompare. Weights reach 131070 and need 32-bit units.
std::u32string TextSortKey(const QString &text)
{
    std::u32string key;
    key.reserve(size_t(text.size()));
    for (const QChar c : text)
        key.push_back(char32_t(weight(c.toCaseFolded())));
    return key;
}

int StrComp(const QString &a, const QString &b, CompareMethod compare)
{
    if (compare == vbTextCompare)
        return TextCompare(a, b);
    const int c = QString::compare(a, b, Qt::CaseSensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool TextStartsWith(const QString &text, const QString &prefix)
{
    // textCompareN reads prefix.size() characters from both texts, so the length must be checked
    // first.
    if (prefix.size() > text.size())
        return false;
    return textCompareN(text.constData(), prefix.constData(), prefix.size()) == 0;
}

namespace {

// Matches s from si against the pattern p from pi, walking both until one fails or the pattern
// ends. Only "*" needs recursion, as it has to try several lengths.
bool likeAt(const QString &s, int si, const QString &p, int pi, bool text)
{
    auto eq = [text](QChar a, QChar b) {
        return text ? a.toCaseFolded() == b.toCaseFolded() : a == b;
    };
    while (pi < p.size()) {
        const QChar pc = p.at(pi);
        if (pc == u'*') {
            while (pi < p.size() && p.at(pi) == u'*')
                ++pi;
            if (pi == p.size())
                return true;
            // Each k is a possible end of what the star takes, from nothing to the whole rest. For
            // "abcc" like "a*c", k = 2 leaves a "c" over and fails, k = 3 fits.
            for (int k = si; k <= s.size(); ++k) {
                if (likeAt(s, k, p, pi, text))
                    return true;
            }
            return false;
        }
        if (si >= s.size())
            return false;
        const QChar sc = s.at(si);
        if (pc == u'?') {
            ++si;
            ++pi;
        } else if (pc == u'#') {
            if (!sc.isDigit())
                return false;
            ++si;
            ++pi;
        } else if (pc == u'[') {
            const int close = p.indexOf(u']', pi + 1);
            if (close < 0)
                raise(errInvalidProcedureCall);
            QString list = p.mid(pi + 1, close - pi - 1);
            bool negate = false;
            if (list.startsWith(u'!')) {
                negate = true;
                list.remove(0, 1);
            }
            bool found = false;
            const QChar c = text ? sc.toCaseFolded() : sc;
            for (int k = 0; k < list.size() && !found; ++k) {
                QChar lo = text ? list.at(k).toCaseFolded() : list.at(k);
                // A range needs a character on both sides of the hyphen; in "[a-]" the hyphen is
                // an ordinary member. Skipping two, plus the loop's own step, lands after the
                // range's end.
                if (k + 2 < list.size() && list.at(k + 1) == u'-') {
                    QChar hi = text ? list.at(k + 2).toCaseFolded() : list.at(k + 2);
                    found = c >= lo && c <= hi;
                    k += 2;
                } else {
                    found = c == lo;
                }
            }
            // Against "5", the list "[!0-9]" gives found and negate both true, so the match fails;
            // "x" gives false and true and goes on.
            if (found == negate)
                return false;
            ++si;
            pi = close + 1;
        } else {
            if (!eq(sc, pc))
                return false;
            ++si;
            ++pi;
        }
    }
    return si == s.size();
}

} // namespace

bool Like(const QString &text, const QString &pattern, CompareMethod compare)
{
    return likeAt(text, 0, pattern, 0, compare == vbTextCompare);
}

namespace {

// A smaller sibling of likeAt for file masks: "*" and "?" are the only codes, so "#" and "[" stand
// for themselves, and case is always ignored.
bool maskAt(const QString &s, int si, const QString &m, int mi)
{
    while (mi < m.size()) {
        const QChar mc = m.at(mi);
        if (mc == u'*') {
            while (mi < m.size() && m.at(mi) == u'*')
                ++mi;
            if (mi == m.size())
                return true;
            for (int k = si; k <= s.size(); ++k) {
                if (maskAt(s, k, m, mi))
                    return true;
            }
            return false;
        }
        if (si >= s.size())
            return false;
        if (mc != u'?' && s.at(si).toCaseFolded() != mc.toCaseFolded())
            return false;
        ++si;
        ++mi;
    }
    return si == s.size();
}

} // namespace

bool MaskMatch(const QString &name, const QString &mask)
{
    if (mask.isEmpty() || mask == u"*" || mask == u"*.*")
        return true;
    if (mask.endsWith(u'.') && !mask.endsWith(u"..")) {
        // "*." and "abc." match names without an extension.
        if (name.contains(u'.'))
            return false;
        return maskAt(name, 0, mask.left(mask.size() - 1), 0);
    }
    if (mask.endsWith(u".*")) {
        // "abc.*" also matches "abc" without a dot.
        const QString stem = mask.left(mask.size() - 2);
        // So "readme.*" matches "readme" through its stem here, and "readme.txt" through the full
        // mask below.
        if (!name.contains(u'.') && maskAt(name, 0, stem, 0))
            return true;
    }
    return maskAt(name, 0, mask, 0);
}

// --- Dates ---------------------------------------------------------------------------------

namespace {

const qint64 kEpochJulian = QDate(1899, 12, 30).toJulianDay();
constexpr double kMsPerDay = 86400000.0;

} // namespace

// Before day 0 the time is subtracted, since VB reads the fraction as a time of day regardless of
// sign: 29 December 1899 06:00 is day -1 and a quarter, giving -1.25.
double ToVbDate(const QDateTime &dateTime)
{
    const qint64 days = dateTime.date().toJulianDay() - kEpochJulian;
    const double frac = dateTime.time().msecsSinceStartOfDay() / kMsPerDay;
    return days >= 0 ? days + frac : days - frac;
}

QDateTime FromVbDate(double value)
{
    // trunc and fabs undo that: -1.25 gives day -1 and 0.25 of a day, 06:00.
    const double whole = std::trunc(value);
    double frac = std::fabs(value - whole);
    qint64 ms = std::llround(frac * kMsPerDay);
    qint64 days = static_cast<qint64>(whole);
    // Rounding to milliseconds can fill up the day: 1.9999999999 comes to 86400000 ms and becomes
    // midnight of day 2. For negative values the next whole number away from zero is the earlier
    // day, hence -1.
    if (ms >= 86400000) {
        ms -= 86400000;
        days += value < 0 ? -1 : 1;
    }
    const QDate date = QDate::fromJulianDay(kEpochJulian + days);
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

double Now()
{
    return ToVbDate(QDateTime::currentDateTime());
}

namespace {

const QLocale &russian()
{
    static const QLocale loc(QLocale::Russian, QLocale::Russia);
    return loc;
}

QString pad2(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

} // namespace

namespace {

// The forms the named formats come to, written without reading a pattern (a list shows
// thousands of dates).
enum class FixedForm { None, General, Date, DateTime, LongTime, ShortTime };

// Compares without making a lowered copy; only the text is folded, so lower must already be
// lower-case ASCII.
bool asciiEqualsLower(const QString &text, const char *lower)
{
    qsizetype i = 0;
    for (; lower[i]; ++i) {
        if (i >= text.size())
            return false;
        char16_t u = text.at(i).unicode();
        if (u >= u'A' && u <= u'Z')
            u += 32;
        if (u != char16_t(lower[i]))
            return false;
    }
    return i == text.size();
}

// Patterns absent from the table, "long date" among them, give None and are read by FormatDate.
FixedForm fixedForm(const QString &pattern)
{
    if (pattern.isEmpty())
        return FixedForm::General;
    static constexpr struct {
        const char *name;
        FixedForm form;
    } kForms[] = {
        {"general date", FixedForm::General}, {"short date", FixedForm::Date},
        {"dd.mm.yyyy", FixedForm::Date},      {"dd.mm.yyyy h:nn:ss", FixedForm::DateTime},
        {"long time", FixedForm::LongTime},   {"h:nn:ss", FixedForm::LongTime},
        {"short time", FixedForm::ShortTime}, {"hh:nn", FixedForm::ShortTime},
    };
    for (const auto &f : kForms) {
        if (asciiEqualsLower(pattern, f.name))
            return f.form;
    }
    return FixedForm::None;
}

void put2(char16_t *&out, int v)
{
    *out++ = char16_t(u'0' + v / 10);
    *out++ = char16_t(u'0' + v % 10);
}

// v from 0 to 9999, without leading zeros.
void putNumber(char16_t *&out, int v)
{
    char16_t digits[4];
    int n = 0;
    do {
        digits[n++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n > 0)
        *out++ = digits[--n];
}

// The text of a fixed form, or a null text for a date the patterns must write (outside the
// years 1 to 9999, or no valid date and time).
QString fixedText(const QDate &d, const QTime &t, FixedForm form)
{
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    if (!d.isValid() || !t.isValid() || year < 1 || year > 9999)
        return {};
    const int ms = t.msecsSinceStartOfDay();
    // Day 0 means no date, so only the time is written, even at midnight ("0:00:00"); any other
    // day at midnight shows the date alone.
    if (form == FixedForm::General) {
        if (d.toJulianDay() == kEpochJulian)
            form = FixedForm::LongTime;
        else if (ms == 0)
            form = FixedForm::Date;
        else
            form = FixedForm::DateTime;
    }
    char16_t buffer[24];
    char16_t *out = buffer;
    if (form == FixedForm::Date || form == FixedForm::DateTime) {
        put2(out, day);
        *out++ = u'.';
        put2(out, month);
        *out++ = u'.';
        putNumber(out, year);
        if (form == FixedForm::DateTime)
            *out++ = u' ';
    }
    // For 45296000 ms these give 12, 754 % 60 = 34 and 45296 % 60 = 56: 12:34:56.
    const int hour = ms / 3600000, minute = ms / 60000 % 60, second = ms / 1000 % 60;
    if (form == FixedForm::DateTime || form == FixedForm::LongTime) {
        putNumber(out, hour);
        *out++ = u':';
        put2(out, minute);
        *out++ = u':';
        put2(out, second);
    } else if (form == FixedForm::ShortTime) {
        put2(out, hour);
        *out++ = u':';
        put2(out, minute);
    }
    return QString(reinterpret_cast<const QChar *>(buffer), out - buffer);
}

} // namespace

QString FormatDate(const QDateTime &dt, const QString &pattern)
{
    return FormatDate(dt.date(), dt.time(), pattern);
}

QString FormatDate(const QDate &d, const QTime &t, const QString &pattern)
{
    // A null text means the date is outside what fixedText writes, so the pattern code below takes
    // over.
    if (const FixedForm form = fixedForm(pattern); form != FixedForm::None) {
        QString text = fixedText(d, t, form);
        if (!text.isNull())
            return text;
    }
    const QString p = pattern.toLower();
    if (p.isEmpty() || p == u"general date") {
        const bool noTime = t.msecsSinceStartOfDay() == 0;
        const bool noDate = d == QDate(1899, 12, 30);
        if (noDate)
            return FormatDate(d, t, QStringLiteral("h:nn:ss"));
        if (noTime)
            return FormatDate(d, t, QStringLiteral("dd.mm.yyyy"));
        return FormatDate(d, t, QStringLiteral("dd.mm.yyyy h:nn:ss"));
    }
    if (p == u"short date")
        return FormatDate(d, t, QStringLiteral("dd.mm.yyyy"));
    // monthName gives the form used beside a day number ("5 марта 2024 г."); the "mmmm" code below
    // uses the standalone form ("март").
    if (p == u"long date")
        return QString::number(d.day()) + u' ' + russian().monthName(d.month(), QLocale::LongFormat)
               + u' ' + QString::number(d.year()) + QStringLiteral(" г.");
    if (p == u"short time")
        return FormatDate(d, t, QStringLiteral("hh:nn"));
    if (p == u"long time")
        return FormatDate(d, t, QStringLiteral("h:nn:ss"));

    QString out;
    bool lastWasHour = false;
    int i = 0;
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < p.size() && p.at(i + n) == c)
            ++n;
        return n;
    };
    while (i < p.size()) {
        const QChar c = p.at(i);
        if (c == u'"') {
            const int close = p.indexOf(u'"', i + 1);
            const int end = close < 0 ? p.size() : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < p.size()) {
            out += pattern.at(i + 1);
            i += 2;
            continue;
        }
        const int n = run(c);
        if (c == u'd') {
            if (n == 1)
                out += QString::number(d.day());
            else if (n == 2)
                out += pad2(d.day());
            else if (n == 3)
                out += russian().dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += russian().dayName(d.dayOfWeek(), QLocale::LongFormat);
            lastWasHour = false;
        } else if (c == u'm') {
            // An "m" after an hour means minutes, and separators leave the flag standing: at 14:05
            // on 7 March, "hh:mm dd.mm" gives "14:05 07.03". Three or more letters stay a month
            // name.
            if (lastWasHour && n <= 2)
                out += n == 1 ? QString::number(t.minute()) : pad2(t.minute());
            else if (n == 1)
                out += QString::number(d.month());
            else if (n == 2)
                out += pad2(d.month());
            else if (n == 3)
                out += russian().standaloneMonthName(d.month(), QLocale::ShortFormat);
            else
                out += russian().standaloneMonthName(d.month(), QLocale::LongFormat);
            lastWasHour = false;
        } else if (c == u'y') {
            out += n <= 2 ? pad2(d.year() % 100) : QString::number(d.year());
            lastWasHour = false;
        } else if (c == u'h') {
            out += n == 1 ? QString::number(t.hour()) : pad2(t.hour());
            lastWasHour = true;
        } else if (c == u'n') {
            out += n == 1 ? QString::number(t.minute()) : pad2(t.minute());
            lastWasHour = false;
        } else if (c == u's') {
            out += n == 1 ? QString::number(t.second()) : pad2(t.second());
            lastWasHour = false;
        } else if (c == u'/') {
            out += u'.';
        } else {
            out += pattern.mid(i, n);
        }
        i += n;
    }
    return out;
}

// Named formats are turned into patterns and formatted by a second call. A pattern then yields
// only digit counts and a grouping flag: 1234567.891 with "#,##0.00" gives "1 234 567,89".
QString FormatNumber(double value, const QString &pattern)
{
    const QString p = pattern.toLower();
    if (p == u"fixed")
        return FormatNumber(value, QStringLiteral("0.00"));
    if (p == u"standard")
        return FormatNumber(value, QStringLiteral("#,##0.00"));
    if (p == u"percent")
        return FormatNumber(value * 100, QStringLiteral("0.00")) + u'%';
    if (p.isEmpty() || p == u"general number")
        return CStr(value);

    const int dot = pattern.indexOf(u'.');
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString fracPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const bool group = intPart.contains(u',');
    // Zeros set the digits that must appear, "#" after the dot those that may: "0.0#" asks for one
    // to two decimals, so 2.5 gives "2,5" and 2 gives "2,0".
    const int minInt = int(intPart.count(u'0'));
    const int minFrac = int(fracPart.count(u'0'));
    const int maxFrac = minFrac + int(fracPart.count(u'#'));

    // Round half away from zero, as Format does.
    const double scale = std::pow(10.0, maxFrac);
    // The sign is set aside and put back at the end, so halves go the same way on both sides: with
    // "0", 2.5 gives 3 and -2.5 gives -3, unlike RoundHalfEven.
    const double rounded = std::round(std::fabs(value) * scale) / scale;
    QString digits = QString::number(rounded, 'f', maxFrac);
    QString ip = digits;
    QString fp;
    const int d = digits.indexOf(u'.');
    if (d >= 0) {
        ip = digits.left(d);
        fp = digits.mid(d + 1);
    }
    while (fp.size() > minFrac && fp.endsWith(u'0'))
        fp.chop(1);
    // Without a "0" before the dot a lone zero is dropped: 0.5 with "#.00" gives ",50".
    if (ip == u"0" && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(u'0');
    if (group) {
        // Going from the right keeps the remaining insert positions valid: "1234567" gets blanks
        // at 4, then at 1.
        for (int k = int(ip.size()) - 3; k > 0; k -= 3)
            ip.insert(k, u' ');
    }
    QString out = ip;
    if (!fp.isEmpty())
        out += u',' + fp;
    // Tested on the rounded value, so -0.001 with "0.00" gives "0,00" without a minus.
    if (value < 0 && rounded != 0)
        out.prepend(u'-');
    return out;
}

} // namespace Vb
