/*
 * Turns bytes into UTF-16 text and back, one byte for each 16-bit unit. Both directions rest on
 * toUnicode: encode looks characters up in a map made by running it over the upper half of the
 * bytes, so the two cannot drift apart.
 */
#include "NewNameTable/Ansi1251.h"

#include <QHash>

namespace Ansi1251 {

namespace {

// 0x80..0xBF; 0x98 is not assigned and reads as U+0098.
constexpr char16_t kHigh[64] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
};

// Upper bytes from 0xC0 on follow Unicode in one run: 0xC0 gives U+0410 and 0xFF gives U+044F.
char16_t toUnicode(quint8 b)
{
    if (b < 0x80)
        return b;
    if (b >= 0xC0)
        return char16_t(0x0410 + (b - 0xC0));
    return kHigh[b - 0x80];
}

const QHash<char16_t, char> &reverse()
{
    // Built once, on first use.
    static const QHash<char16_t, char> map = [] {
        QHash<char16_t, char> m;
        for (int b = 0x80; b < 0x100; ++b)
            m.insert(toUnicode(quint8(b)), char(b));
        return m;
    }();
    return map;
}

} // namespace

QString decode(const QByteArray &bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes)
        out.append(QChar(toUnicode(quint8(c))));
    return out;
}

QByteArray encode(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    // A character beyond U+FFFF is two units here and so becomes two question marks.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            out.append(char(u));
        else
            out.append(reverse().value(u, '?'));
    }
    return out;
}

} // namespace Ansi1251
