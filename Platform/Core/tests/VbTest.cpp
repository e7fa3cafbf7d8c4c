#include "Platform/Core/TextSortKey.h"
#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"

#include <gtest/gtest.h>

using namespace Vb;

TEST(VbConversions, ValReadsTheLeadingNumber)
{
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
    EXPECT_EQ(CInt(2.5), 2);
    EXPECT_EQ(CInt(3.5), 4);
    EXPECT_EQ(CInt(-2.5), -2);
    EXPECT_EQ(CLng(1e9 + 0.5), 1000000000);
    EXPECT_THROW(CInt(32767.6), VbError);
    try {
        CLng(3e9);
        FAIL();
    } catch (const VbError &e) {
        EXPECT_EQ(e.number(), errOverflow);
    }
}

TEST(VbConversions, CStrPrintsAsVb)
{
    EXPECT_EQ(CStr(0.0), "0");
    EXPECT_EQ(CStr(1.5), "1.5");
    EXPECT_EQ(CStr(1e16), "1E+16");
    EXPECT_EQ(CStr(0.00001), "1E-05");
    EXPECT_EQ(CStr(qint64(-12)), "-12");
}

TEST(VbStrings, OneBasedFunctions)
{
    EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
    EXPECT_EQ(Mid("abc", 5), "");
    EXPECT_THROW(Mid("abc", 0), VbError);
    EXPECT_EQ(InStr(1, "abcabc", "c"), 3);
    EXPECT_EQ(InStr(4, "abcabc", "c"), 6);
    EXPECT_EQ(InStr(1, "abc", ""), 1);
    EXPECT_EQ(InStr(1, "", "a"), 0);
    EXPECT_EQ(InStr(1, "Проекты", "ПРО", vbTextCompare), 1);
    EXPECT_EQ(InStr(1, "Проекты", "ПРО", vbBinaryCompare), 0);
    EXPECT_EQ(InStrRev("a\\b\\c", "\\"), 4);
    EXPECT_EQ(InStrRev("a\\b\\c", "\\", 3), 2);
    EXPECT_TRUE(Split("", ",").isEmpty());
    EXPECT_EQ(Split("a,,b", ",").size(), 3);
    EXPECT_EQ(Trim("  a b \t "), "a b \t");
}

TEST(VbCompare, RussianCaseFolding)
{
    EXPECT_EQ(TextCompare("проекты\\а", "Проекты\\А"), 0);
    EXPECT_EQ(TextCompare("ёлка", "ЁЛКА"), 0);
    EXPECT_LT(TextCompare("ель", "ёлка"), 0);
    EXPECT_LT(TextCompare("ёлка", "жук"), 0);
    EXPECT_LT(TextCompare("abc", "ABD"), 0);
    EXPECT_GT(TextCompare("b", "A"), 0);
    EXPECT_LT(StrComp("B", "a", vbBinaryCompare), 0);
    EXPECT_TRUE(TextStartsWith("C:\\ПРОЕКТЫ\\x", "c:\\проекты"));
}

// Sort keys order every pair as TextCompare does, prefixes and equal texts included.
TEST(VbCompare, SortKeysOrderAsTextCompare)
{
    const char *texts[] = {"", "a", "A", "ab", "abc", "ABD", "b", "ель", "ёлка", "ЁЛКА", "жук", "Проект 2", "проект 10", "z1"};
    for (const char *a : texts)
        for (const char *b : texts) {
            const int c = TextCompare(QString::fromUtf8(a), QString::fromUtf8(b));
            const std::u32string ka = TextSortKey(QString::fromUtf8(a)), kb = TextSortKey(QString::fromUtf8(b));
            EXPECT_EQ(c < 0, ka < kb) << a << " " << b;
            EXPECT_EQ(c == 0, ka == kb) << a << " " << b;
        }
}

TEST(VbCompare, LikeAndMasks)
{
    EXPECT_TRUE(Like("Файл1.txt", "ф*#.TXT"));
    EXPECT_TRUE(Like("b", "[a-c]"));
    EXPECT_FALSE(Like("b", "[!a-c]"));
    EXPECT_FALSE(Like("abc", "a?"));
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
    EXPECT_DOUBLE_EQ(ToVbDate(QDateTime(QDate(1899, 12, 30), QTime(0, 0))), 0.0);
    EXPECT_DOUBLE_EQ(ToVbDate(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2.5);
    EXPECT_DOUBLE_EQ(ToVbDate(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(FromVbDate(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    const QDateTime t(QDate(2026, 12, 21), QTime(13, 35, 7));
    EXPECT_EQ(FromVbDate(ToVbDate(t)), t);
}

TEST(VbFormat, DatesAndNumbers)
{
    const QDateTime t(QDate(2026, 3, 5), QTime(9, 7, 3));
    EXPECT_EQ(FormatDate(t, "dd.mm.yyyy"), "05.03.2026");
    EXPECT_EQ(FormatDate(t, "hh:mm:ss"), "09:07:03");
    EXPECT_EQ(FormatDate(t, "hh:nn"), "09:07");
    EXPECT_EQ(FormatDate(t, "dddd"), "четверг");
    EXPECT_EQ(FormatDate(t, "General Date"), "05.03.2026 9:07:03");
    EXPECT_EQ(FormatDate(FromVbDate(0), "General Date"), "0:00:00");
    EXPECT_EQ(FormatDate(FromVbDate(45000), "General Date"), "15.03.2023");
    EXPECT_EQ(FormatNumber(1234567.456, "#,##0.00"), "1 234 567,46");
    EXPECT_EQ(FormatNumber(5, "00"), "05");
    EXPECT_EQ(FormatNumber(0.5, "0"), "1");
    EXPECT_EQ(FormatNumber(-2.25, "0.0"), "-2,3");
}
