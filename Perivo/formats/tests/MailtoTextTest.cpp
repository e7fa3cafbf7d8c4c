// The subject of a mail link: UTF-8 escapes, the Windows code page's, and what is written as it is.

#include "Perivo/formats/MailtoText.h"

#include <gtest/gtest.h>

namespace {

TEST(MailtoText, EscapesAreUtf8WhereTheyAreElseTheCodePagesAndWrittenTextStays)
{
    const struct {
        const char *name, *field, *text;
    } cases[] = {
        {"UTF-8 escapes", "%D0%9F%D1%80%D0%B8%D0%B2%D0%B5%D1%82", "Привет"},
        {"windows-1251 escapes", "%CF%F0%E8%E2%E5%F2", "Привет"},
        {"written Cyrillic with UTF-8 escapes", "Счёт %E2%84%96 5", "Счёт № 5"},
        {"written Cyrillic beside a code-page escape", "Счёт %B9 5", "Счёт № 5"},
        {"a % without two digits stays", "100% %4 %zz", "100% %4 %zz"},
        {"lower-case digits", "%d0%b0", "а"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MailtoText::decoded(QString::fromUtf8(c.field)), QString::fromUtf8(c.text)) << c.name;
}

// Each escape gives at most one character and written text stays one for one, so the text is
// never longer than its field, whatever the bytes.
TEST(MailtoText, TheTextIsNeverLongerThanItsField)
{
    const QString field = QString::fromUtf8("\xEF\xBF\xBD\xEF\xBF\xBDOCT=%AE") + QChar(0) + QStringLiteral("TJ%FF%FE");
    EXPECT_LE(MailtoText::decoded(field).size(), field.size());
    EXPECT_TRUE(MailtoText::decoded(field).startsWith(QString::fromUtf8("\xEF\xBF\xBD\xEF\xBF\xBDOCT=")));
}

} // namespace
