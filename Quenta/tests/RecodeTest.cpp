// Code-page conversion of byte texts through code page 1251.

#include "Quenta/cQuenta.h"

#include "Platform/Settings/CodePage.h"

#include <gtest/gtest.h>

namespace {

// A byte text of the given bytes (one code-page-1251 character per byte).
QString bytes(std::initializer_list<int> list)
{
    // The result is a QString of the characters that 1251 gives to these bytes, not of the byte
    // values: 0xE1 becomes "б". Expected values in other code pages are written this way too,
    // whatever letter they stand for there.
    QByteArray b;
    for (int v : list)
        b.append(char(v));
    return CodePage::fromAnsi(b);
}

QString allHighBytes()
{
    // The character at index i stands for the byte 0x80 + i; the round-trip test relies on this
    // when it looks up b - 0x80.
    QByteArray b;
    for (int v = 0x80; v <= 0xFF; ++v)
        b.append(char(v));
    return CodePage::fromAnsi(b);
}

int byteAt(const QString &s, int i)
{
    return CodePage::ansiByte(s.at(i));
}

// Two nested loops over this list try all 25 pairs, including equal source and destination.
const Code kAll[] = {Code::Win, Code::Dos, Code::Koi, Code::Iso, Code::UTF8};

TEST(Recode, EmptyAndAsciiTextsStayAsTheyAre)
{
    cQuenta qu;
    const QString ascii = QStringLiteral("Hello, world! 0123 ~\x7f");
    for (Code s : kAll) {
        for (Code d : kAll) {
            EXPECT_EQ(qu.Recode(QString(), s, d), QString()) << int(s) << "->" << int(d);
            EXPECT_EQ(qu.Recode(ascii, s, d), ascii) << int(s) << "->" << int(d);
        }
    }
}

TEST(Recode, WinToDosOfTheAlphabet)
{
    cQuenta qu;
    QString win;
    for (int b = 0xC0; b <= 0xFF; ++b)
        win += CodePage::ansiChar(uchar(b));
    const QString dos = qu.Recode(win, Code::Win, Code::Dos);
    // The 64 letters А to я are one run in 1251 but two in Dos: А to п at 0x80 to 0xAF, then р to
    // я from 0xE0. So index 47 gives 0xAF and index 48 jumps to 0xE0.
    for (int i = 0; i < 48; ++i)
        EXPECT_EQ(byteAt(dos, i), 0x80 + i);
    for (int i = 48; i < 64; ++i)
        EXPECT_EQ(byteAt(dos, i), 0xE0 + (i - 48));
    // Ё and ё lie outside the run 0xC0 to 0xFF in 1251 (0xA8 and 0xB8), so the loops above do not
    // cover them.
    EXPECT_EQ(qu.Recode(QStringLiteral("Ёё"), Code::Win, Code::Dos), bytes({0xF0, 0xF1}));
}

TEST(Recode, KoiToWinLetters)
{
    cQuenta qu;
    EXPECT_EQ(qu.Recode(bytes({0xE1, 0xC1, 0xA3, 0xB3}), Code::Koi, Code::Win), QStringLiteral("АаёЁ"));
    // The table pairs KOI 0xA8/0xB8 with 1251 0xA3/0xB8's partners, so Ё and ё round-trip.
    EXPECT_EQ(qu.Recode(bytes({0xA8, 0xB8}), Code::Koi, Code::Win), bytes({0xA3, 0xB3}));
    for (int b = 0x80; b <= 0xBF; ++b) {
        // These four bytes trade places: 0xA3 to 0xB8, 0xB3 to 0xA8, 0xA8 to 0xA3 and 0xB8 to
        // 0xB3. No two share a target, which keeps the way back unique.
        if (b == 0xA3 || b == 0xB3 || b == 0xA8 || b == 0xB8)
            continue;
        EXPECT_EQ(byteAt(qu.Recode(bytes({b}), Code::Koi, Code::Win), 0), b) << std::hex << b;
    }
}

TEST(Recode, RoundTripsKeepEveryByteBarTheIsoSubstitutes)
{
    cQuenta qu;
    const QString high = allHighBytes();
    EXPECT_EQ(qu.Recode(qu.Recode(high, Code::Win, Code::Dos), Code::Dos, Code::Win), high);
    EXPECT_EQ(qu.Recode(qu.Recode(high, Code::Win, Code::Koi), Code::Koi, Code::Win), high);
    EXPECT_EQ(qu.Recode(qu.Recode(high, Code::Dos, Code::Win), Code::Win, Code::Dos), high);

    const QString winIso = qu.Recode(qu.Recode(high, Code::Win, Code::Iso), Code::Iso, Code::Win);
    const QString isoWin = qu.Recode(qu.Recode(high, Code::Iso, Code::Win), Code::Win, Code::Iso);
    for (int b = 0x80; b <= 0xFF; ++b) {
        // Win 0xAE goes to Iso 0x8F, which comes back as 0xAF. In the other direction Iso 0x8F
        // becomes Win 0xAF, whose Iso code is 0xA7. Each remaining high byte must return
        // unchanged.
        EXPECT_EQ(byteAt(winIso, b - 0x80), b == 0xAE ? 0xAF : b) << std::hex << b;
        EXPECT_EQ(byteAt(isoWin, b - 0x80), b == 0x8F ? 0xA7 : b) << std::hex << b;
    }
    // The registered sign leaves as ISO 0x8F.
    EXPECT_EQ(qu.Recode(bytes({0xAE}), Code::Win, Code::Iso), bytes({0x8F}));
}

TEST(Recode, DosToKoiGoesThroughWin)
{
    cQuenta qu;
    // Dos 0x80 is А; KOI8-R has А at 0xE1.
    EXPECT_EQ(qu.Recode(bytes({0x80, 0xA0}), Code::Dos, Code::Koi), bytes({0xE1, 0xC1}));
}

TEST(Recode, Utf8BothWays)
{
    cQuenta qu;
    // UTF-8 output is again a byte text, one 1251 character per byte, so a single letter turns
    // into two characters.
    EXPECT_EQ(qu.Recode(QStringLiteral("А"), Code::Win, Code::UTF8), bytes({0xD0, 0x90}));
    EXPECT_EQ(qu.Recode(bytes({0xD0, 0x90}), Code::UTF8, Code::Win), QStringLiteral("А"));
    // "И" is D0 98: the byte 0x98, unassigned in 1251, still travels.
    const QString text = QStringLiteral("Изделие №5 — «ёлка» €");
    EXPECT_EQ(qu.Recode(qu.Recode(text, Code::Win, Code::UTF8), Code::UTF8, Code::Win), text);
    // A UTF8 source always yields Win text.
    EXPECT_EQ(qu.Recode(bytes({0xD0, 0x90}), Code::UTF8, Code::Dos), QStringLiteral("А"));
    // Koi to UTF8 converts the source first.
    EXPECT_EQ(qu.Recode(bytes({0xE1}), Code::Koi, Code::UTF8), bytes({0xD0, 0x90}));
}

TEST(Recode, SameSourceAndDestinationReturnTheTextUnchanged)
{
    cQuenta qu;
    // 0xFF and 0xFE cannot occur in UTF-8, so decoding would not give this text back; it survives
    // because equal codes skip the conversion.
    const QString invalid = bytes({0xFF, 0xFE, 0xC0});
    EXPECT_EQ(qu.Recode(invalid, Code::UTF8, Code::UTF8), invalid);
    EXPECT_EQ(qu.Recode(invalid, Code(9), Code(9)), invalid);
    // An unknown code counts as Win.
    EXPECT_EQ(qu.Recode(invalid, Code(9), Code::Win), invalid);
    EXPECT_EQ(qu.Recode(QStringLiteral("А"), Code(0), Code::Dos), bytes({0x80}));
}

TEST(Recode, CharactersWithoutA1251CodeStay)
{
    cQuenta qu;
    const QString s = QStringLiteral("日А");
    // The character with no 1251 code passes through in its place while its neighbour is still
    // converted.
    EXPECT_EQ(qu.Recode(s, Code::Win, Code::Dos), QStringLiteral("日") + bytes({0x80}));
}

} // namespace
