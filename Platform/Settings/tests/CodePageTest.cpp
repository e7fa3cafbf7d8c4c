/*
 * Checks the code page conversions in both directions: a round trip of all single bytes, UTF-8
 * with invalid input, and the default character for text a code page cannot hold.
 */
#include "Platform/Settings/CodePage.h"

#include <gtest/gtest.h>

using namespace CodePage;

TEST(CodePage, AnsiIsAFullRoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = MultiByteToWideChar(CP_ACP, all);
    // Stops the test on a wrong length, since the at() calls below need an index inside the text.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(WideCharToMultiByte(1251, text), all);
    EXPECT_EQ(text.at(0xC0), QChar(0x0410));  // А
    EXPECT_EQ(text.at(0xB8), QChar(0x0451));  // ё
    EXPECT_EQ(text.at(0x88), QChar(0x20AC));  // €
    EXPECT_EQ(text.at(0x98), QChar(0x0098));  // undefined byte
}

TEST(CodePage, Utf8)
{
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, QString::fromUtf8("А")), QByteArray("\xD0\x90"));
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, QByteArray("\xD0\x90")), QString::fromUtf8("А"));
    // Invalid input becomes the replacement character, valid parts stay.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, QByteArray("a\xFF" "b")), QString::fromUtf8("a\uFFFDb"));
    // QString compares null and empty texts as equal, so this checks only that nothing comes out.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, QByteArray()), QString());
}

TEST(CodePage, DefaultCharacterForMissingCharacters)
{
    struct Case {
        unsigned cp;
        const char *utf8;
        QByteArray expected;
        bool usedDefault;
    } cases[] = {
        {1251, "Привет", QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"), false},
        {1251, "a中b", QByteArray("a?b"), true},
        {1251, "😀", QByteArray("?"), true},  // one character, one default byte
        {866, "А", QByteArray("\x80"), false},
        {20866, "А", QByteArray("\xE1"), false},
        {28595, "А", QByteArray("\xB0"), false},
        {866, "€", QByteArray("?"), true},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of what is expected, so a call that leaves the flag untouched
        // fails the check below.
        bool used = !c.usedDefault;
        EXPECT_EQ(WideCharToMultiByte(c.cp, QString::fromUtf8(c.utf8), &used), c.expected) << c.cp << c.utf8;
        EXPECT_EQ(used, c.usedDefault) << c.cp << c.utf8;
    }
    EXPECT_EQ(MultiByteToWideChar(20866, QByteArray("\xE1\xC1")), QString::fromUtf8("Аа"));
    EXPECT_FALSE(isSupported(12345));
    // An unsupported code page gives an empty text, not a guess at the bytes.
    EXPECT_TRUE(MultiByteToWideChar(12345, "abc").isEmpty());
}
