#include "Platform/Settings/CodePage.h"

#include <QHash>
#include <array>
#include <cerrno>
#include <iconv.h>

namespace CodePage {

namespace {

// Windows-1251, bytes 0x80..0xFF.
constexpr std::array<char16_t, 128> kHigh1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

const QHash<char16_t, unsigned char> &reverse1251()
{
    static const QHash<char16_t, unsigned char> table = [] {
        QHash<char16_t, unsigned char> t;
        for (int i = 0; i < 128; ++i)
            t.insert(kHigh1251[size_t(i)], static_cast<unsigned char>(0x80 + i));
        return t;
    }();
    return table;
}

unsigned normalised(unsigned codePage)
{
    if (codePage == CP_ACP)
        return kAnsi;
    if (codePage == CP_OEMCP)
        return kOem;
    return codePage;
}

const char *iconvName(unsigned codePage)
{
    switch (codePage) {
    case 866: return "CP866";
    case 20866: return "KOI8-R";
    case 21866: return "KOI8-U";
    case 28595: return "ISO-8859-5";
    case 1252: return "CP1252";
    case 28591: return "ISO-8859-1";
    case 20127: return "ASCII";
    default: return nullptr;
    }
}

// One character at a time through iconv, so a character the code page lacks is known.
QByteArray iconvEncode(const char *name, const QString &text, bool *usedDefault, char defaultChar)
{
    QByteArray out;
    iconv_t cd = iconv_open(name, "UTF-8");
    if (cd == iconv_t(-1))
        return out;
    const QList<uint> codes = text.toUcs4();
    for (uint code : codes) {
        if (code < 0x80) {
            out.append(char(code));
            continue;
        }
        QByteArray in = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1).toUtf8();
        char buf[8];
        char *inp = in.data();
        size_t inLeft = size_t(in.size());
        char *outp = buf;
        size_t outLeft = sizeof buf;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1) || outp == buf) {
            out.append(defaultChar);
            if (usedDefault)
                *usedDefault = true;
        } else {
            out.append(buf, int(outp - buf));
        }
    }
    iconv_close(cd);
    return out;
}

QString iconvDecode(const char *name, const QByteArray &bytes)
{
    iconv_t cd = iconv_open("UTF-8", name);
    if (cd == iconv_t(-1))
        return {};
    QByteArray out;
    for (char b : bytes) {
        if (static_cast<unsigned char>(b) < 0x80) {
            out.append(b);
            continue;
        }
        char in[1] = {b};
        char buf[8];
        char *inp = in;
        size_t inLeft = 1;
        char *outp = buf;
        size_t outLeft = sizeof buf;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == size_t(-1))
            out.append(QString(QChar(char16_t(static_cast<unsigned char>(b)))).toUtf8());
        else
            out.append(buf, int(outp - buf));
    }
    iconv_close(cd);
    return QString::fromUtf8(out);
}

} // namespace

bool isSupported(unsigned codePage)
{
    const unsigned cp = normalised(codePage);
    return cp == kAnsi || cp == CP_UTF8 || iconvName(cp) != nullptr;
}

QChar ansiChar(unsigned char byte)
{
    return byte < 0x80 ? QChar(char16_t(byte)) : QChar(kHigh1251[byte - 0x80]);
}

int ansiByte(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u;
    const auto &rev = reverse1251();
    const auto it = rev.constFind(u);
    return it == rev.constEnd() ? -1 : int(*it);
}

QString fromAnsi(const QByteArray &bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    for (char b : bytes)
        *d++ = ansiChar(static_cast<unsigned char>(b));
    return out;
}

QByteArray toAnsi(const QString &text, bool *usedDefaultChar)
{
    return WideCharToMultiByte(kAnsi, text, usedDefaultChar);
}

QString MultiByteToWideChar(unsigned codePage, const QByteArray &bytes)
{
    const unsigned cp = normalised(codePage);
    if (cp == kAnsi)
        return fromAnsi(bytes);
    if (cp == CP_UTF8)
        return QString::fromUtf8(bytes);
    if (const char *name = iconvName(cp))
        return iconvDecode(name, bytes);
    return {};
}

QByteArray WideCharToMultiByte(unsigned codePage, const QString &text, bool *usedDefaultChar, char defaultChar)
{
    if (usedDefaultChar)
        *usedDefaultChar = false;
    const unsigned cp = normalised(codePage);
    if (cp == CP_UTF8)
        return text.toUtf8();
    if (cp == kAnsi) {
        QByteArray out;
        out.reserve(text.size());
        for (int i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            const int b = ansiByte(c);
            if (b >= 0) {
                out.append(char(b));
                continue;
            }
            // A surrogate pair is one character: one default byte.
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            out.append(defaultChar);
            if (usedDefaultChar)
                *usedDefaultChar = true;
        }
        return out;
    }
    if (const char *name = iconvName(cp))
        return iconvEncode(name, text, usedDefaultChar, defaultChar);
    return {};
}

} // namespace CodePage
