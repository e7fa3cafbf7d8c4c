/*
 * Single-byte Cyrillic pages are turned into text through 128-entry tables, and text into bytes
 * through reverse maps derived from the same tables, so both directions agree. Bytes below 128
 * pass unchanged, so the tables cover only the upper half. UTF-8 bypasses them and is left to Qt.
 * fromCharset turns a label into the code that decode and encode take.
 */
#include "Perivo/formats/MailCodePage.h"

#include "Platform/Settings/CyrillicTables.h"

#include <array>

namespace MailCodePage {
namespace {

const std::uint16_t *table(Code code)
{
    switch (code) {
    case Win: return CyrillicTables::kWin;
    case Dos: return CyrillicTables::kDos;
    case Koi: return CyrillicTables::kKoi;
    case Iso: return CyrillicTables::kIso;
    default: return nullptr;
    }
}

// Reverse map of one page: Unicode code point -> byte, built once.
struct Reverse {
    std::array<std::uint8_t, 0x2600> map{};  // every code point of the pages is below U+2600
    explicit Reverse(const std::uint16_t *t)
    {
        // Stored bytes run from 128 to 255, so a zero left in the map can only mean that the page
        // lacks the character; encode relies on this.
        for (int i = 0; i < 128; ++i)
            map[t[i]] = std::uint8_t(128 + i);
    }
};

const Reverse &reverse(Code code)
{
    static const Reverse win(CyrillicTables::kWin), dos(CyrillicTables::kDos),
        koi(CyrillicTables::kKoi), iso(CyrillicTables::kIso);
    switch (code) {
    case Dos: return dos;
    case Koi: return koi;
    case Iso: return iso;
    default: return win;
    }
}

} // namespace

QString decode(QByteArrayView bytes, Code code)
{
    if (code == UTF8)
        return QString::fromUtf8(bytes);
    const std::uint16_t *t = table(code);
    // NoCode has no table and is read as windows-1251, the same choice encode makes.
    if (!t)
        t = CyrillicTables::kWin;
    QString out(bytes.size(), Qt::Uninitialized);
    QChar *d = out.data();
    const auto *s = reinterpret_cast<const unsigned char *>(bytes.data());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
        const unsigned char b = s[i];
        d[i] = QChar(b < 128 ? char16_t(b) : char16_t(t[b - 128]));
    }
    return out;
}

QByteArray encode(QStringView text, Code code)
{
    if (code == UTF8)
        return text.toUtf8();
    const Reverse &r = reverse(code == NoCode ? Win : code);
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    const QChar *s = text.data();
    // One byte is written per UTF-16 unit, so a character outside the basic plane becomes two
    // question marks.
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < 128)
            d[i] = char(c);
        else if (c < r.map.size() && r.map[c])
            d[i] = char(r.map[c]);
        else
            d[i] = '?';
    }
    return out;
}

Code fromCharset(QStringView label)
{
    const QString l = label.trimmed().toString().toLower();
    if (l == u"koi8-r" || l == u"koi8r")
        return Koi;
    if (l == u"iso-8859-5" || l == u"iso8859-5")
        return Iso;
    if (l == u"utf-8" || l == u"utf8")
        return UTF8;
    if (l == u"windows-1251" || l == u"windiws-1251" || l == u"cp1251" || l == u"cp-1251")
        return Win;
    if (l == u"dos-866" || l == u"dos-861" || l == u"ibm866" || l == u"ibm-866" || l == u"cp866"
        || l == u"866" || l == u"ibm-866/dos" || l == u"x-cp866")
        return Dos;
    return NoCode;
}

} // namespace MailCodePage
