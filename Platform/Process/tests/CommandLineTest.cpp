#include "Platform/Process/CommandLine.h"

#include <gtest/gtest.h>

using namespace Proc;

TEST(CommandLine, SplitsByTheWindowsRules)
{
    struct Case {
        const char *line;
        QStringList args;
    } cases[] = {
        {"prog a b", {"prog", "a", "b"}},
        {"  prog   a\tb  ", {"prog", "a", "b"}},
        {"\"C:\\Program Files\\x.exe\" -a \"b c\"", {"C:\\Program Files\\x.exe", "-a", "b c"}},
        {"\"C:\\dir\\\"x", {"C:\\dir\\", "x"}},             // backslashes are plain in the program name
        {"p a\\\\\\\"b", {"p", "a\\\"b"}},                   // 2n+1 backslashes: n and a literal quote
        {"p \"a\\\\\" b", {"p", "a\\", "b"}},                // 2n backslashes: n, the quote closes
        {"p a\\b\\\\c", {"p", "a\\b\\\\c"}},                 // backslashes not before a quote stay
        {"p \"a\"\"b\"", {"p", "a\"b"}},                     // two quotes inside quotes
        {"p \"a\"\" b\"", {"p", "a\"", "b"}},                // ... end the quotes
        {"p \"\"", {"p", ""}},                              // an empty argument
        {"p \"\"\"\"", {"p", "\""}},
        {"p a\"b c\"d", {"p", "ab cd"}},
        {"zip.exe -u \"C:\\Архив\\a.zip\" @list", {"zip.exe", "-u", "C:\\Архив\\a.zip", "@list"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CommandLineToArgv(QString::fromUtf8(c.line)), c.args) << c.line;
    EXPECT_EQ(SplitParameters("-a \"b c\" d"), QStringList({"-a", "b c", "d"}));
}

TEST(CommandLine, QuotingRoundTrips)
{
    const QStringList args = {"plain", "with blank", "", "quote\"inside", "trail\\", "trail blank\\",
                              "\\\\server\\share", "a\\\"b", "tab\there"};
    const QString line = JoinCommandLine("C:\\Program Files\\p.exe", args);
    QStringList expected = {"C:\\Program Files\\p.exe"};
    expected += args;
    EXPECT_EQ(CommandLineToArgv(line), expected) << line.toStdString();
}
