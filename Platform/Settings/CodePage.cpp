/*
 * Converts between bytes in a code page and Qt text along three routes. A code page number is
 * first normalised, so that 0 and 1 stand for real pages; 1251 then goes through a fixed table and
 * a hash built from it, UTF-8 goes through Qt, and the rest goes through iconv under the name
 * found for the number. A number with no name gives an empty result. The 1251 hash is the one
 * piece of state kept between calls.
 */
#include "Platform/Settings/CodePage.h"

#include "Platform/Settings/CyrillicTables.h"

#include <QHash>
#include <array>
#include <cerrno>
#include <iconv.h>

namespace CodePage {

namespace {

// Windows-1251, bytes 0x80..0xFF.
constexpr const std::uint16_t (&kHigh1251)[128] = CyrillicTables::kWin;

// Built on the first call from the forward table, so the two directions cannot drift apart. Index
// i stands for byte 0x80 + i: index 0x40 is byte 0xC0.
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

// A page added here is at once supported, encoded and decoded. It must be single-byte and agree
// with ASCII below 0x80, because the iconv loops copy that range unconverted and decode one byte
// at a time.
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
        // Puts the descriptor back in its initial state, so a failed character cannot affect the
        // next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // No output counts as a failure too, so a character is never dropped silently.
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

// A high byte that iconv rejects becomes the character of the same number, so under 20127 byte
// 0xC0 gives U+00C0 and the text keeps its length.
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

// Returned as int so that -1 stays distinct from byte 0xFF.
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
    // The cast matters where char is signed: a negative value would otherwise convert wrongly.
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
    // Cleared before any route is chosen, since the encoders below just set it to true.
    if (usedDefaultChar)
        *usedDefaultChar = false;
    const unsigned cp = normalised(codePage);
    if (cp == CP_UTF8)
        return text.toUtf8();
    if (cp == kAnsi) {
        QByteArray out;
        out.reserve(text.size());
        // Walks UTF-16 units: "Ж" followed by an emoji is three units and gives two bytes, 0xC6
        // and defaultChar.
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
