/*
 * Pins down the Visual Basic behaviour of the runtime functions: conversions, one-based strings,
 * case-insensitive comparison, masks, date numbers and formats. Most tests compare a call with a
 * literal result, many of them from tables. Sort keys are instead checked against TextCompare, so
 * their test means something only while the comparison tests pass.
 */
#include "Platform/Core/TextSortKey.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"

#include <gtest/gtest.h>

using namespace Vb;

TEST(VbConversions, ValReadsTheLeadingNumber)
{
    // Blanks are skipped even between digits, so " 1 2 3" gives 123. D works as an exponent letter
    // (2D1 is 20), an exponent without digits is dropped, and &HFFFF is read as a signed 16-bit
    // number, hence -1. A second point ends the number: "1.2.3" gives 1.2.
    const struct { const char *text; double value; } cases[] = {
        {"", 0}, {"abc", 0}, {"12abc", 12}, {" 1 2 3", 123}, {"-3.5x", -3.5}, {".5", 0.5},
        {"1.5e2", 150}, {"2D1", 20}, {"1e", 1}, {"&H1F", 31}, {"&HFFFF", -1}, {"&O17", 15},
        {"+7", 7}, {"1.2.3", 1.2}, {"\t\n42", 42},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(VbConversions, CIntRoundsHalfToEvenAndChecksRange)
{
    // A tie goes to the even neighbour: 2.5 falls to 2 while 3.5 rises to 4.
    EXPECT_EQ(CInt(2.5), 2);
    EXPECT_EQ(CInt(3.5), 4);
    EXPECT_EQ(CInt(-2.5), -2);
    EXPECT_EQ(CLng(1e9 + 0.5), 1000000000);
    // 32767.6 would round to 32768, one past the largest 16-bit value.
    EXPECT_THROW(CInt(32767.6), VbError);
    try {
        CLng(3e9);
        // Reached only if CLng returns, so a missing exception fails the test too.
        FAIL();
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), errOverflow);
    }
}

TEST(VbConversions, CStrPrintsAsVb)
{
    EXPECT_EQ(CStr(0.0), "0");
    EXPECT_EQ(CStr(1.5), "1.5");
    // The exponent carries a sign and at least two digits, as in 1E+16 and 1E-05.
    EXPECT_EQ(CStr(1e16), "1E+16");
    EXPECT_EQ(CStr(0.00001), "1E-05");
    EXPECT_EQ(CStr(qint64(-12)), "-12");
}

TEST(VbStrings, OneBasedFunctions)
{
    // Positions count from 1. A start past the end yields an empty string, but a start of 0 is an
    // error.
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abc", 5), "");
    EXPECT_THROW(Mid("abc", 0), VbError);
    EXPECT_EQ(InStr(1, "abcabc", "c"), 3);
    // The result counts from the beginning of the text, not from the start position: searching
    // from 4 finds the second "c" at 6.
    EXPECT_EQ(InStr(4, "abcabc", "c"), 6);
    EXPECT_EQ(InStr(1, "abc", ""), 1);
    EXPECT_EQ(InStr(1, "", "a"), 0);
    EXPECT_EQ(InStr(1, "Проекты", "ПРО", vbTextCompare), 1);
    EXPECT_EQ(InStr(1, "Проекты", "ПРО", vbBinaryCompare), 0);
    // The text is a\b\c, five characters with backslashes at 2 and 4; starting at 3 and going
    // backwards leaves only the one at 2.
    EXPECT_EQ(InStrRev("a\\b\\c", "\\"), 4);
    EXPECT_EQ(InStrRev("a\\b\\c", "\\", 3), 2);
    // Empty text splits into no parts at all, while an empty field between two commas counts as a
    // part.
    EXPECT_TRUE(Split("", ",").isEmpty());
    EXPECT_EQ(Split("a,,b", ",").size(), 3);
    // Only spaces are cut, so the tab stops the trimming on the right.
    EXPECT_EQ(Trim("  a b \t "), "a b \t");
}

TEST(VbCompare, RussianCaseFolding)
{
    EXPECT_EQ(TextCompare("проекты\\а", "Проекты\\А"), 0);
    EXPECT_EQ(TextCompare("ёлка", "ЁЛКА"), 0);
    // ё must sort between е and ж, although its code point lies after я; comparing bare code
    // points would break this line and the next.
    EXPECT_LT(TextCompare("ель", "ёлка"), 0);
    EXPECT_LT(TextCompare("ёлка", "жук"), 0);
    EXPECT_LT(TextCompare("abc", "ABD"), 0);
    EXPECT_GT(TextCompare("b", "A"), 0);
    EXPECT_LT(StrComp("B", "a", vbBinaryCompare), 0);
    EXPECT_TRUE(TextStartsWith("C:\\ПРОЕКТЫ\\x", "c:\\проекты"));
}

// Letters outside ASCII that fold to ASCII ones, and the order around the letters' block.
TEST(VbCompare, FoldingAcrossAsciiAndOther)
{
    // The order column holds exactly -1, 0 or 1, and TextCompare must return those values, not
    // just the sign. "Z" against "[" shows why the folding direction matters: z (0x7A) is above [
    // (0x5B), but Z (0x5A) is below it.
    const struct { const char *a, *b; int order; } cases[] = {
        {"\u212A", "k", 0},      // Kelvin sign
        {"x\u212Ay", "XKY", 0},
        {"\u017F", "S", 0},      // long s
        {"Z", "[", 1}, {"[", "z", -1}, {"@", "a", -1}, {"_", "A", -1},  // folded to lower case first
        {"Ab", "aB", 0}, {"ab", "abc", -1}, {"abc", "ab", 1}, {"", "", 0},
        {"я", "z", 1}, {"A", "я", -1},
    };
    for (const auto &c : cases) {
        const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
        EXPECT_EQ(TextCompare(a, b), c.order) << c.a << " " << c.b;
        EXPECT_EQ(TextCompare(b, a), -c.order) << c.a << " " << c.b;
        EXPECT_EQ(FoldCase(a) == FoldCase(b), c.order == 0) << c.a << " " << c.b;
        // The bar after b makes the whole of a count: "abc" starts with "ab", but "abc|tail" does
        // not start with "ab|".
        EXPECT_EQ(TextStartsWith(a + QStringLiteral("|tail"), b + u'|'), c.order == 0) << c.a << " " << c.b;
    }
    EXPECT_TRUE(TextStartsWith("C:\\Users", ""));
    EXPECT_FALSE(TextStartsWith("ab", "abc"));
}

// Sort keys order every pair as TextCompare does, prefixes and equal texts included.
TEST(VbCompare, SortKeysOrderAsTextCompare)
{
    const char *texts[] = {"", "a", "A", "ab", "abc", "ABD", "b", "ель", "ёлка", "ЁЛКА", "жук", "Проект 2", "проект 10", "z1"};
    for (const char *a : texts)
        for (const char *b : texts) {
            const int c = TextCompare(QString::fromUtf8(a), QString::fromUtf8(b));
            // The keys are compared as plain u32string values, element by element with a shorter
            // prefix first, so all folding and the place of ё must already be in the key.
            const std::u32string ka = TextSortKey(QString::fromUtf8(a)), kb = TextSortKey(QString::fromUtf8(b));
            EXPECT_EQ(c < 0, ka < kb) << a << " " << b;
            EXPECT_EQ(c == 0, ka == kb) << a << " " << b;
        }
}

TEST(VbCompare, LikeAndMasks)
{
    // Here ф matches Ф, * takes "айл" and # takes the single digit 1.
    EXPECT_TRUE(Like("Файл1.txt", "ф*#.TXT"));
    EXPECT_TRUE(Like("b", "[a-c]"));
    EXPECT_FALSE(Like("b", "[!a-c]"));
    EXPECT_FALSE(Like("abc", "a?"));
    // File masks differ from Like at the dot: "*.*" and "abc.*" also accept names without an
    // extension, and "*." accepts only names without one.
    const struct { const char *name, *mask; bool match; } cases[] = {
        {"readme", "*.*", true}, {"a.txt", "*.TXT", true}, {"a.txt", "*.doc", false},
        {"README", "*.", true}, {"a.b", "*.", false}, {"abc", "a?c", true}, {"abc", "abc.*", true},
        {"abc.d", "abc.*", true}, {"package12.dat", "package*.dat", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MaskMatch(QString::fromUtf8(c.name), QString::fromUtf8(c.mask)), c.match) << c.name << " " << c.mask;
}

TEST(VbDates, OleDateNumbers)
{
    // Day 0 is 30 December 1899, so noon on 1 January 1900 is 2.5.
    EXPECT_DOUBLE_EQ(ToVbDate(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(ToVbDate(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    // Before day 0 the fraction still counts the time forward from midnight but is written with
    // the minus sign: day -1 at 6:00 is -1.25, not -0.75.
    EXPECT_DOUBLE_EQ(ToVbDate(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(FromVbDate(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    const QDateTime t(QDate(2026, 12, 21), QTime(13, 35, 7));
    // 13:35:07 is 48907/86400 of a day, which a double cannot hold exactly, so the way back has to
    // round to recover the same second.
    EXPECT_EQ(FromVbDate(ToVbDate(t)), t);
}

// The named formats and the patterns they stand for, over the edges of each field: one-digit
// and two-digit parts, midnight, the day 0 of the date numbers, years of fewer than four digits
// and the last year, in any letter case of the name.
TEST(VbFormat, NamedFormatsAndTheirPatterns)
{
    // The 999 milliseconds must be cut, not rounded up into the next year. The last entry repeats
    // the first in UTC and expects the same text, so no zone conversion may happen.
    const QDateTime dates[] = {
        QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3)),
        QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59, 999)),
        QDateTime(QDate(2026, 11, 20), QTime(0, 0)),
        QDateTime(QDate(1899, 12, 30), QTime(0, 0)),
        QDateTime(QDate(1899, 12, 30), QTime(14, 5, 0)),
        QDateTime(QDate(1, 1, 1), QTime(0, 0, 1)),
        QDateTime(QDate(987, 6, 7), QTime(10, 0)),
        QDateTime(QDate(9999, 12, 31), QTime(12, 30)),
        QDateTime(QDate(2026, 3, 5), QTime(9, 7, 3), Qt::UTC),
    };
    const char *formats[] = {"General Date", "", "GENERAL DATE", "Short Date", "short date", "Long Time",
                             "Short Time", "dd.mm.yyyy", "DD.MM.YYYY", "dd.mm.yyyy h:nn:ss", "h:nn:ss",
                             "hh:nn", "HH:NN", "dd/mm/yyyy"};
    // One row per date and one column per format, in the order of the two arrays above. The loops
    // run by the sizes of those arrays, so a new date needs a row here and a new format a column
    // in each row. General Date drops the time at midnight and the date on day 0; when both apply,
    // 0:00:00 remains.
    const char *expected[][std::size(formats)] = {
        {"05.03.2026 9:07:03", "05.03.2026 9:07:03", "05.03.2026 9:07:03", "05.03.2026", "05.03.2026", "9:07:03",
         "09:07", "05.03.2026", "05.03.2026", "05.03.2026 9:07:03", "9:07:03", "09:07", "09:07", "05.03.2026"},
        {"31.12.1999 23:59:59", "31.12.1999 23:59:59", "31.12.1999 23:59:59", "31.12.1999", "31.12.1999",
         "23:59:59", "23:59", "31.12.1999", "31.12.1999", "31.12.1999 23:59:59", "23:59:59", "23:59", "23:59",
         "31.12.1999"},
        {"20.11.2026", "20.11.2026", "20.11.2026", "20.11.2026", "20.11.2026", "0:00:00", "00:00", "20.11.2026",
         "20.11.2026", "20.11.2026 0:00:00", "0:00:00", "00:00", "00:00", "20.11.2026"},
        {"0:00:00", "0:00:00", "0:00:00", "30.12.1899", "30.12.1899", "0:00:00", "00:00", "30.12.1899",
         "30.12.1899", "30.12.1899 0:00:00", "0:00:00", "00:00", "00:00", "30.12.1899"},
        {"14:05:00", "14:05:00", "14:05:00", "30.12.1899", "30.12.1899", "14:05:00", "14:05", "30.12.1899",
         "30.12.1899", "30.12.1899 14:05:00", "14:05:00", "14:05", "14:05", "30.12.1899"},
        {"01.01.1 0:00:01", "01.01.1 0:00:01", "01.01.1 0:00:01", "01.01.1", "01.01.1", "0:00:01", "00:00",
         "01.01.1", "01.01.1", "01.01.1 0:00:01", "0:00:01", "00:00", "00:00", "01.01.1"},
        {"07.06.987 10:00:00", "07.06.987 10:00:00", "07.06.987 10:00:00", "07.06.987", "07.06.987", "10:00:00",
         "10:00", "07.06.987", "07.06.987", "07.06.987 10:00:00", "10:00:00", "10:00", "10:00", "07.06.987"},
        {"31.12.9999 12:30:00", "31.12.9999 12:30:00", "31.12.9999 12:30:00", "31.12.9999", "31.12.9999",
         "12:30:00", "12:30", "31.12.9999", "31.12.9999", "31.12.9999 12:30:00", "12:30:00", "12:30", "12:30",
         "31.12.9999"},
        {"05.03.2026 9:07:03", "05.03.2026 9:07:03", "05.03.2026 9:07:03", "05.03.2026", "05.03.2026", "9:07:03",
         "09:07", "05.03.2026", "05.03.2026", "05.03.2026 9:07:03", "9:07:03", "09:07", "09:07", "05.03.2026"},
    };
    for (size_t d = 0; d < std::size(dates); ++d)
        for (size_t f = 0; f < std::size(formats); ++f)
            EXPECT_EQ(FormatDate(dates[d], formats[f]), expected[d][f]) << qPrintable(dates[d].toString()) << " " << formats[f];
    // What is no date in this range keeps its own text.
    EXPECT_EQ(FormatDate(QDateTime(QDate(-44, 3, 15), QTime(8, 0)), "General Date"), "15.03.-44 8:00:00");
    // An invalid QDateTime reports 0 for day, month and year and -1 for hour and minute, and these
    // numbers are printed as they are.
    EXPECT_EQ(FormatDate(QDateTime(), "General Date"), "00.00.0");
    EXPECT_EQ(FormatDate(QDateTime(), "hh:nn"), "-1:-1");
}

TEST(VbFormat, DatesAndNumbers)
{
    const QDateTime t(QDate(2026, 3, 5), QTime(9, 7, 3));
    EXPECT_EQ(FormatDate(t, "dd.mm.yyyy"), "05.03.2026");
    // After hours mm means minutes (07), while in dd.mm.yyyy it is the month (03); nn is always
    // minutes.
    EXPECT_EQ(FormatDate(t, "hh:mm:ss"), "09:07:03");
    EXPECT_EQ(FormatDate(t, "hh:nn"), "09:07");
    EXPECT_EQ(FormatDate(t, "dddd"), "четверг");
    EXPECT_EQ(FormatDate(t, "General Date"), "05.03.2026 9:07:03");
    EXPECT_EQ(FormatDate(FromVbDate(0), "General Date"), "0:00:00");
    EXPECT_EQ(FormatDate(FromVbDate(45000), "General Date"), "15.03.2023");
    EXPECT_EQ(FormatNumber(1234567.456, "#,##0.00"), "1 234 567,46");
    EXPECT_EQ(FormatNumber(5, "00"), "05");
    // Ties here go away from zero, unlike in CInt: 0.5 becomes 1 and -2.25, which a double holds
    // exactly, becomes -2,3.
    EXPECT_EQ(FormatNumber(0.5, "0"), "1");
    EXPECT_EQ(FormatNumber(-2.25, "0.0"), "-2,3");
}
