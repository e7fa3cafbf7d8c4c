#include "Perivo/formats/PerivoMime.h"

#include "Perivo/formats/DateTime.h"
#include "Platform/Core/VbError.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QStringDecoder>

#include <array>
#include <cctype>
#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const QString kWordStart = QStringLiteral("=?windows-1251?B?");
const QString kWordEnd = QStringLiteral("?=");
constexpr int kMaxWord = 75;
constexpr int kMaxDepth = 64;

// The 64 digits of base64 (-1 for "=" and every other character).
const std::array<signed char, 256> &digits()
{
    static const std::array<signed char, 256> t = [] {
        std::array<signed char, 256> a{};
        a.fill(-1);
        for (int i = 0; i < 64; ++i)
            a[static_cast<unsigned char>(kAlphabet[i])] = static_cast<signed char>(i);
        return a;
    }();
    return t;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Whether windows-1251 holds every character of a text.
bool fitsAnsi(QStringView s)
{
    return MailCodePage::fromAnsi(MailCodePage::toAnsi(s)) == s;
}

bool isAscii(const QString &s)
{
    for (QChar c : s)
        if (c.unicode() >= 128 || c.unicode() < 32)
            return false;
    return true;
}

QString trimBlanks(const QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

// Header bytes as text: UTF-8 when they are valid UTF-8 with 8-bit characters, else windows-1251.
QString headerText(QByteArrayView bytes)
{
    bool eight = false;
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 128) {
            eight = true;
            break;
        }
    if (!eight)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    return MailCodePage::fromAnsi(bytes);
}

// Text of bytes in a charset: the Cyrillic pages by the mail suite's own tables, any other
// charset by the system's converters, and the bytes one character each (windows-1251) where no
// converter knows the charset, none is named, or the bytes are not of it.
QString decodeText(QByteArrayView bytes, const QString &charset)
{
    const MailCodePage::Code c = MailCodePage::fromCharset(charset);
    if (c != MailCodePage::NoCode)
        return MailCodePage::decode(bytes, c);
    const QByteArray label = charset.trimmed().toLatin1();
    if (!label.isEmpty() && !bytes.isEmpty()) {
        QStringDecoder decoder(label.constData(), QStringDecoder::Flag::Stateless);
        if (decoder.isValid()) {
            QString s = decoder.decode(bytes);
            if (!decoder.hasError())
                return s;
        }
    }
    return MailCodePage::fromAnsi(bytes);
}

QByteArray decodeTransfer(QByteArrayView body, const QString &encoding)
{
    const QString e = encoding.trimmed().toLower();
    if (e == u"quoted-printable")
        return PerivoMime::Decode_quoted_printable(body);
    if (e == u"base64")
        return PerivoMime::base64Decode(body);
    return body.toByteArray();
}

// "Name <addr>" pieces of an address list, split at commas outside quotes and angle brackets.
QStringList splitAddresses(const QString &list)
{
    QStringList out;
    QString cur;
    bool quoted = false;
    int angle = 0;
    for (QChar c : list) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u'<')
            ++angle;
        else if (!quoted && c == u'>' && angle > 0)
            --angle;
        if (c == u',' && !quoted && angle == 0) {
            out << cur;
            cur.clear();
        } else
            cur += c;
    }
    out << cur;
    return out;
}

// Raw parameters of a header value: name (lower case) -> value, quotes removed.
QList<QPair<QString, QString>> parseParams(const QString &value, bool &any)
{
    QList<QPair<QString, QString>> out;
    any = false;
    qsizetype i = 0;
    const qsizetype n = value.size();
    // Skip the leading token (the type) up to the first ";" outside quotes.
    bool quoted = false;
    for (; i < n; ++i) {
        if (value[i] == u'"')
            quoted = !quoted;
        else if (value[i] == u';' && !quoted)
            break;
    }
    while (i < n) {
        ++i;  // past ";"
        qsizetype nameStart = i;
        while (i < n && value[i] != u'=' && value[i] != u';')
            ++i;
        const QString name = value.mid(nameStart, i - nameStart).trimmed().toLower();
        if (i >= n || value[i] == u';') {
            continue;
        }
        ++i;  // past "="
        while (i < n && (value[i] == u' ' || value[i] == u'\t'))
            ++i;
        QString v;
        if (i < n && value[i] == u'"') {
            ++i;
            while (i < n && value[i] != u'"') {
                if (value[i] == u'\\' && i + 1 < n)
                    ++i;
                v += value[i];
                ++i;
            }
            if (i < n)
                ++i;  // closing quote
            while (i < n && value[i] != u';')
                ++i;
        } else {
            qsizetype s = i;
            while (i < n && value[i] != u';')
                ++i;
            v = value.mid(s, i - s).trimmed();
        }
        if (!name.isEmpty()) {
            out.append({name, v});
            any = true;
        }
    }
    return out;
}

QByteArray percentDecode(const QString &s)
{
    QByteArray out;
    const QByteArray a = MailCodePage::toAnsi(s);
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == '%' && i + 2 < a.size() && hexValue(a[i + 1]) >= 0
            && hexValue(a[i + 2]) >= 0) {
            out += char(hexValue(a[i + 1]) * 16 + hexValue(a[i + 2]));
            i += 2;
        } else
            out += a[i];
    }
    return out;
}

struct EntityContext {
    QString rawContentType;
    QString rawDisposition;
    bool hasContentType = false;
    bool anyField = false;
};

// What an entity is when its header says nothing: a whole message (nothing assumed), a body
// part (text/plain, RFC 2046) or a part of a digest (message/rfc822).
enum class EntityKind { Message, Part, DigestPart };

} // namespace

// --- base64, encoded words, mailer ----------------------------------------------------------

QString PerivoMime::GetMailer()
{
    return QStringLiteral("Email для Товрель v.") + QString::number(PERIVO_VERSION_MAJOR) + u'.'
           + QString::number(PERIVO_VERSION_MINOR) + u'.' + QString::number(PERIVO_VERSION_PATCH);
}

QString PerivoMime::CodeMailer(const QString &Mailer)
{
    return CreateStrField(QStringLiteral("X-Mailer"), Mailer);
}

QString PerivoMime::EncodeWords(const QString &value, const QString &Delim)
{
    if (value.isEmpty())
        return {};
    // windows-1251 where that page holds the whole value; UTF-8 where it lacks a character,
    // each word then ending on a whole character.
    const bool ansi = fitsAnsi(value);
    const QString start = ansi ? kWordStart : QStringLiteral("=?utf-8?B?");
    // The frame leaves the rest of 75 characters for base64: whole groups of three bytes.
    const int perWord = (kMaxWord - int(start.size()) - 2) / 4 * 3;
    QList<QByteArray> words;
    if (ansi) {
        const QByteArray bytes = MailCodePage::toAnsi(value);
        for (qsizetype i = 0; i < bytes.size(); i += perWord)
            words << bytes.mid(i, perWord);
    } else {
        QByteArray word;
        for (qsizetype i = 0; i < value.size();) {
            const qsizetype n = value[i].isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate() ? 2 : 1;
            const QByteArray ch = value.mid(i, n).toUtf8();
            if (word.size() + ch.size() > perWord) {
                words << word;
                word.clear();
            }
            word += ch;
            i += n;
        }
        words << word;
    }
    QString out;
    for (const QByteArray &w : words) {
        if (!out.isEmpty())
            out += Delim + u' ';
        out += start + QString::fromLatin1(base64Encode(w)) + kWordEnd;
    }
    return out;
}

bool PerivoMime::HasLineBreak(QStringView value)
{
    return value.contains(u'\r') || value.contains(u'\n');
}

QString PerivoMime::OneLine(const QString &value)
{
    if (!HasLineBreak(value))
        return value;
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] != u'\r' && value[i] != u'\n') {
            out += value[i];
            continue;
        }
        while (i + 1 < value.size() && (value[i + 1] == u'\r' || value[i + 1] == u'\n'))
            ++i;
        out += u' ';
    }
    return out;
}

QString PerivoMime::CreateStrField(const QString &FieldName, const QString &value, const QString &Delim)
{
    if (value.isEmpty())
        return FieldName + QStringLiteral(": ") + kWordStart + kWordEnd;
    return FieldName + QStringLiteral(": ") + EncodeWords(OneLine(value), Delim);
}

QString PerivoMime::EncodePhrase(const QString &name, const QString &Delim)
{
    QString n = OneLine(name);
    n.remove(u'"');
    n = trimBlanks(n);
    if (n.isEmpty())
        return {};
    if (isAscii(n)) {
        n.remove(u'\\');
        return u'"' + n + u'"';
    }
    return EncodeWords(n, Delim);
}

QString PerivoMime::EncodeAddressList(const QString &list, const QString &Delim)
{
    QStringList out;
    for (const QString &piece : splitAddresses(OneLine(list))) {
        const QString p = trimBlanks(piece);
        if (p.isEmpty())
            continue;
        const int lt = p.indexOf(u'<');
        const int gt = p.lastIndexOf(u'>');
        if (lt < 0 || gt < lt) {
            out << p;
            continue;
        }
        const QString name = EncodePhrase(p.left(lt), Delim);
        const QString addr = u'<' + p.mid(lt + 1, gt - lt - 1).trimmed() + u'>';
        out << (name.isEmpty() ? addr : name + u' ' + addr);
    }
    return out.join(u',' + Delim + u' ');
}

QStringList PerivoMime::SplitAddressList(const QString &list)
{
    return splitAddresses(list);
}

QByteArray PerivoMime::base64Encode(QByteArrayView src)
{
    const qsizetype n = src.size();
    QByteArray out(4 * (n / 3) + (n % 3 ? 4 : 0), Qt::Uninitialized);
    const auto *s = reinterpret_cast<const unsigned char *>(src.data());
    char *d = out.data();
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const unsigned v = (unsigned(s[i]) << 16) | (unsigned(s[i + 1]) << 8) | s[i + 2];
        *d++ = kAlphabet[v >> 18];
        *d++ = kAlphabet[(v >> 12) & 63];
        *d++ = kAlphabet[(v >> 6) & 63];
        *d++ = kAlphabet[v & 63];
    }
    if (n - i == 2) {
        const unsigned v = ((unsigned(s[i]) << 8) | s[i + 1]) << 2;
        *d++ = kAlphabet[v >> 12];
        *d++ = kAlphabet[(v >> 6) & 63];
        *d++ = kAlphabet[v & 63];
        *d++ = '=';
    } else if (n - i == 1) {
        const unsigned v = unsigned(s[i]) << 4;
        *d++ = kAlphabet[v >> 6];
        *d++ = kAlphabet[v & 63];
        *d++ = '=';
        *d++ = '=';
    }
    return out;
}

QByteArray PerivoMime::base64Decode(QByteArrayView text)
{
    const auto *s = reinterpret_cast<const unsigned char *>(text.data());
    const qsizetype len = text.size();
    // CR LF pairs, LF, tabs and blanks do not count (a lone CR does); fewer than four
    // characters come back as they are.
    qsizetype counted = 0;
    for (qsizetype i = 0; i < len && counted < 4; ++i) {
        const unsigned char c = s[i];
        if (c == '\n' || c == '\t' || c == ' ')
            continue;
        if (c == '\r' && i + 1 < len && s[i + 1] == '\n') {
            ++i;
            continue;
        }
        ++counted;
    }
    if (counted < 4) {
        QByteArray clean;
        for (qsizetype i = 0; i < len; ++i) {
            const char c = text[i];
            if (c == '\n' || c == '\t' || c == ' ')
                continue;
            if (c == '\r' && i + 1 < len && text[i + 1] == '\n') {
                ++i;
                continue;
            }
            clean += c;
        }
        return clean;
    }
    // RFC 2045 6.8: characters outside the alphabet are ignored, the padding that completes a
    // group ends the data, and every whole byte is kept, also of a last group left unpadded.
    QByteArray out(3 * (len / 4) + 3, Qt::Uninitialized);
    char *d = out.data();
    const auto &fast = digits();
    unsigned acc = 0;
    int quad = 0, pads = 0;
    for (qsizetype i = 0; i < len; ++i) {
        // Four alphabet characters at a group's start decode at once.
        while (quad == 0 && i + 4 <= len) {
            const int a = fast[s[i]], b = fast[s[i + 1]], c = fast[s[i + 2]], e = fast[s[i + 3]];
            if ((a | b | c | e) < 0)
                break;
            const unsigned u = (unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c) << 6) | unsigned(e);
            *d++ = char(u >> 16);
            *d++ = char(u >> 8);
            *d++ = char(u);
            i += 4;
        }
        if (i >= len)
            break;
        const unsigned char c = s[i];
        if (c == '=') {
            if (quad >= 2 && quad + ++pads >= 4)
                break;
            continue;
        }
        const int v = fast[c];
        if (v < 0)
            continue;
        pads = 0;
        switch (quad) {
        case 0: acc = unsigned(v); quad = 1; break;
        case 1: *d++ = char((acc << 2) | (unsigned(v) >> 4)); acc = unsigned(v) & 15; quad = 2; break;
        case 2: *d++ = char((acc << 4) | (unsigned(v) >> 2)); acc = unsigned(v) & 3; quad = 3; break;
        default: *d++ = char((acc << 6) | unsigned(v)); quad = 0; break;
        }
    }
    out.truncate(d - out.data());
    return out;
}

QString PerivoMime::AsciiToBase64(const QString &sSource)
{
    return QString::fromLatin1(base64Encode(MailCodePage::toAnsi(sSource)));
}

QString PerivoMime::Base64ToAscii(const QString &sSource)
{
    return MailCodePage::fromAnsi(base64Decode(MailCodePage::toAnsi(sSource)));
}

qint32 PerivoMime::CalcBase64strSize(qint32 lngStr)
{
    return 4 * (lngStr / 3) + (lngStr % 3 ? 4 : 0);
}

template <typename S, typename V>
static S splitLines(V msg, V delim, qint32 maxLen, qint32 len1)
{
    const qsizetype n = msg.size();
    if (n == 0)
        return S();
    if (len1 < 0)
        len1 = 0;
    if (maxLen < 1)
        maxLen = 1;
    if (n < len1)
        return S(msg.data(), n);
    S out;
    out.reserve(n + (n / maxLen + 2) * delim.size());
    out.append(msg.first(len1));
    out.append(delim);
    for (qsizetype i = len1; i < n; i += maxLen) {
        const qsizetype len = qMin<qsizetype>(maxLen, n - i);
        out.append(msg.sliced(i, len));
        if (len == maxLen)
            out.append(delim);
    }
    return out;
}

QString PerivoMime::SplitMsg(const QString &strMsg, const QString &Delim, qint32 MaxLen, qint32 Len1)
{
    return splitLines<QString, QStringView>(QStringView(strMsg), QStringView(Delim), MaxLen, Len1);
}

QByteArray PerivoMime::SplitMsg(QByteArrayView strMsg, QByteArrayView Delim, qint32 MaxLen, qint32 Len1)
{
    return splitLines<QByteArray, QByteArrayView>(strMsg, Delim, MaxLen, Len1);
}

namespace {

// The bounds of a whole encoded word "=?charset?B|Q?text?=" that begins at p, if one does.
struct EncodedWord {
    qsizetype charsetEnd = -1;  // the "?" after the charset
    qsizetype textEnd = -1;     // the "?=" that closes the word
};

// close caches the next "?=" found, so that a text of many "=?" and no "?=" reads in one pass.
bool wordAt(const QString &t, qsizetype p, EncodedWord &w, qsizetype &close)
{
    const qsizetype n = t.size();
    qsizetype q = p + 2;
    while (q < n && t[q] != u'?') {
        const char16_t c = t[q].unicode();
        if (c <= u' ' || c == 127)
            return false;  // a charset is one token
        ++q;
    }
    if (q == p + 2 || q + 2 >= n || t[q + 2] != u'?')
        return false;
    const QChar method = t[q + 1].toUpper();
    if (method != u'B' && method != u'Q')
        return false;
    if (close >= 0 && close < q + 3)
        close = t.indexOf(QLatin1String("?="), q + 3);
    if (close < 0)
        return false;
    w.charsetEnd = q;
    w.textEnd = close;
    return true;
}

} // namespace

namespace {
QString decodeWordsOnce(const QString &Text);
} // namespace

// A quoted-printable word whose text is itself a word (a subject that a mailer was handed
// encoded and quoted once more, its "=?" written "=3D=3F") is decoded a second time; a base64
// word's text and deeper nesting stay as they stand.
QString PerivoMime::DecodeEncodedWords(const QString &Text)
{
    if (!Text.contains(QLatin1String("=?")))
        return Text;
    const QString once = decodeWordsOnce(Text);
    if (once == Text || !once.contains(QLatin1String("=?")) || !Text.contains(QLatin1String("?Q?"), Qt::CaseInsensitive))
        return once;
    return decodeWordsOnce(once);
}

namespace {

QString decodeWordsOnce(const QString &Text)
{
    QString out;
    QByteArray pending;
    QString pendingCharset;
    bool havePending = false;
    auto flush = [&] {
        if (havePending)
            out += decodeText(pending, pendingCharset);
        pending.clear();
        havePending = false;
    };
    auto blank = [](QStringView s) {
        for (QChar c : s)
            if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
                return false;
        return true;
    };
    // Text that is no whole encoded word stays as written; the scan goes on after its "=?".
    qsizetype i = 0, from = 0, close = 0;
    const qsizetype n = Text.size();
    while (true) {
        const qsizetype p = Text.indexOf(QLatin1String("=?"), from);
        if (p < 0)
            break;
        EncodedWord w;
        if (!wordAt(Text, p, w, close)) {
            from = p + 2;
            continue;
        }
        const QStringView literal = QStringView(Text).sliced(i, p - i);
        QString charset = Text.mid(p + 2, w.charsetEnd - p - 2);
        const qsizetype star = charset.indexOf(u'*');  // RFC 2231 language suffix
        if (star >= 0)
            charset.truncate(star);
        const QString encoded = Text.mid(w.charsetEnd + 3, w.textEnd - w.charsetEnd - 3);
        QByteArray bytes;
        if (Text[w.charsetEnd + 1].toUpper() == u'B')
            bytes = PerivoMime::base64Decode(encoded.toLatin1());
        else {
            QString t = encoded;
            t.replace(u'_', u' ');
            bytes = PerivoMime::Decode_quoted_printable(QByteArrayView(t.toLatin1()));
        }
        charset = charset.trimmed().toLower();
        if (havePending && blank(literal)) {
            // Adjacent words: the blanks between them go; one charset joins its bytes first.
            if (charset != pendingCharset)
                flush();
        } else {
            flush();
            out += literal;
        }
        pending += bytes;
        pendingCharset = charset;
        havePending = true;
        i = from = w.textEnd + 2;
    }
    flush();
    out += QStringView(Text).sliced(i, n - i);
    return out;
}

} // namespace

// --- quoted-printable and charset names -----------------------------------------------------

QByteArray PerivoMime::Decode_quoted_printable(QByteArrayView t)
{
    QByteArray out(t.size(), Qt::Uninitialized);
    char *d = out.data();
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = t[i];
        if (c != '=') {
            *d++ = c;
            continue;
        }
        if (i + 1 < n && t[i + 1] == '\n') {  // soft line break
            i += 1;
            continue;
        }
        if (i + 2 < n && t[i + 1] == '\r' && t[i + 2] == '\n') {
            i += 2;
            continue;
        }
        if (i + 2 >= n) {  // fewer than two characters follow: the "=" stays
            *d++ = c;
            continue;
        }
        const int hi = hexValue(t[i + 1]), lo = hexValue(t[i + 2]);
        if (hi < 0 || lo < 0) {  // not an escape: kept as written
            *d++ = c;
            continue;
        }
        *d++ = char(hi * 16 + lo);
        i += 2;
    }
    out.truncate(d - out.data());
    return out;
}

QString PerivoMime::Decode_quoted_printable(const QString &Text)
{
    return MailCodePage::fromAnsi(Decode_quoted_printable(QByteArrayView(MailCodePage::toAnsi(Text))));
}

QString PerivoMime::Code_quoted_printable(const QString &Text)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray bytes = MailCodePage::toAnsi(Text);
    QString out;
    out.reserve(bytes.size() * 3);
    for (char ch : bytes) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b <= 32 || b == 61 || b >= 128) {
            out += u'=';
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 15]);
        } else
            out += QLatin1Char(char(b));
    }
    return out;
}

MailCodePage::Code PerivoMime::GetCPfromStr(const QString &str)
{
    return MailCodePage::fromCharset(str);
}

QString PerivoMime::GetStrFromCPcode(int CP)
{
    switch (CP) {
    case MailCodePage::Win: return QStringLiteral("Windows-1251");
    case MailCodePage::Dos: return QStringLiteral("DOS-866");
    case MailCodePage::Koi: return QStringLiteral("KOI8-r");
    case MailCodePage::Iso: return QStringLiteral("ISO-8859-5");
    case MailCodePage::UTF8: return QStringLiteral("UTF-8");
    default: return {};
    }
}

void PerivoMime::GetCP_CM(const QString &str, QString &CodePage, QString &Method, QString &Rest,
                          QString *strStart)
{
    Rest = str;
    const qsizetype p = str.indexOf(QLatin1String("=?"));
    if (p < 0)
        return;
    if (strStart)
        *strStart = str.left(p);
    const qsizetype q = str.indexOf(u'?', p + 2);
    if (q < 0)
        Vb::raise(Vb::errInvalidProcedureCall);
    CodePage = str.mid(p + 2, q - p - 2);
    const qsizetype r = str.indexOf(u'?', q + 1);
    const qsizetype e = str.lastIndexOf(QLatin1String("?="));
    if (r >= 0 && e > r)
        Method = str.mid(q + 1, 1);
    if (!Method.isEmpty() && r >= 0)
        Rest = str.mid(r + 1);
    else
        Rest = str.mid(q + 1);
}

// --- parser ---------------------------------------------------------------------------------

QString PerivoMime::ParseContentType(const QString &valueIn, QString &mediaType, QString &subtype)
{
    const QString value = trimBlanks(valueIn);
    const qsizetype s = value.indexOf(u'/');
    if (s >= 0)
        mediaType = trimBlanks(value.left(s));
    const qsizetype semi = value.indexOf(u';', s >= 0 ? s + 1 : 0);
    if (semi >= 0 && s < 0) {
        subtype.clear();
        mediaType = trimBlanks(value.left(semi));
        return mediaType;
    }
    if (semi >= 0)
        subtype = value.mid(s + 1, semi - s - 1).trimmed();
    else if (s < 0) {
        subtype.clear();
        mediaType = value;
        return mediaType;
    } else
        subtype = value.mid(s + 1).trimmed();
    return mediaType + u'/' + subtype;
}

QString PerivoMime::GetHeaderParam(const QString &value, const QString &nameIn)
{
    const QString name = nameIn.toLower();
    bool any = false;
    const auto params = parseParams(value, any);
    for (const auto &p : params)
        if (p.first == name)
            return trimBlanks(DecodeEncodedWords(p.second));
    // RFC 2231: name*=charset'lang'value, name*0=..., name*1*=...
    QString charset;
    QByteArray joined;
    bool found = false;
    QHash<QString, qsizetype> first;  // each parameter name at its first place
    for (qsizetype k = 0; k < params.size(); ++k)
        if (!first.contains(params[k].first))
            first.insert(params[k].first, k);
    auto place = [&](const QString &key) { return key.isEmpty() ? -1 : first.value(key, -1); };
    for (int index = -1; index < 1000; ++index) {
        const QString plainKey = index < 0 ? QString() : name + u'*' + QString::number(index);
        const QString starKey = index < 0 ? name + u'*' : name + u'*' + QString::number(index) + u'*';
        const qsizetype s = place(starKey), p = place(plainKey);
        if (s < 0 && p < 0) {
            if (index < 0)
                continue;
            break;
        }
        const bool star = s >= 0 && (p < 0 || s < p);
        found = true;
        QString v = params[star ? s : p].second;
        if (star) {
            if (joined.isEmpty()) {
                const qsizetype q1 = v.indexOf(u'\'');
                const qsizetype q2 = q1 >= 0 ? v.indexOf(u'\'', q1 + 1) : -1;
                if (q1 >= 0 && q2 >= 0 && charset.isEmpty()) {
                    charset = v.left(q1);
                    v = v.mid(q2 + 1);
                }
            }
            joined += percentDecode(v);
        } else
            joined += MailCodePage::toAnsi(v);
        if (index < 0)
            break;  // name* stands alone
    }
    if (found)
        return trimBlanks(decodeText(joined, charset));
    if (any)
        return {};
    // No parameter list at all (a broken header): the name anywhere, followed by "=".
    const QString lower = value.toLower();
    qsizetype p = 0;
    while ((p = lower.indexOf(name, p)) >= 0) {
        const bool startOk = p == 0 || !lower[p - 1].isLetterOrNumber();
        qsizetype e = p + name.size();
        while (e < lower.size() && lower[e] == u' ')
            ++e;
        if (startOk && e < lower.size() && lower[e] == u'=') {
            QString raw = value.mid(e + 1);
            const qsizetype semi = raw.indexOf(u';');
            if (semi >= 0)
                raw.truncate(semi);
            raw = trimBlanks(raw);
            if (raw.contains(u'"')) {
                raw = raw.mid(raw.indexOf(u'"') + 1);
                const qsizetype last = raw.lastIndexOf(u'"');
                if (last >= 0)
                    raw.truncate(last);
            }
            return trimBlanks(DecodeEncodedWords(raw));
        }
        p += name.size();
    }
    return {};
}

QStringList PerivoMime::mSplit(const QString &str, const QString &Delim)
{
    if (Delim.isEmpty())
        return {str};
    QStringList out;
    qsizetype start = 0, p;
    while ((p = str.indexOf(Delim, start, Qt::CaseInsensitive)) >= 0) {
        out << str.mid(start, p + Delim.size() - start);
        start = p + Delim.size();
    }
    out << str.mid(start);
    return out;
}

namespace {

// One header field: name and its unfolded value text (raw: encoded words not yet decoded).
struct RawField {
    QString name;
    QString value;
};

bool isWsp(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString trimWsp(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isWsp(s[b]))
        ++b;
    while (e > b && isWsp(s[e - 1]))
        --e;
    return s.sliced(b, e - b).toString();
}

// Fields in header order. Unfolding takes out the line breaks only: the blank or tab that
// begins a continuation line stays in the value.
QList<RawField> readFields(const QString &block)
{
    QList<RawField> fields;
    qsizetype pos = 0;
    const qsizetype n = block.size();
    while (pos <= n) {
        qsizetype end = block.indexOf(u'\n', pos);
        if (end < 0)
            end = n;
        QStringView line = QStringView(block).sliced(pos, end - pos);
        pos = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty()) {
            if (end >= n)
                break;
            continue;
        }
        const bool continuation = isWsp(line.front());
        const qsizetype colon = line.indexOf(u':');
        if (continuation) {
            if (!fields.isEmpty())
                fields.last().value += line;
        } else if (colon < 0) {
            // No field: an mbox "From " line, or what stands before the first field.
        } else
            fields.append({trimBlanks(line.first(colon).toString()), line.sliced(colon + 1).toString()});
        if (end >= n)
            break;
    }
    return fields;
}

QString cleanValue(const QString &raw)
{
    QString v = trimWsp(raw);
    v.remove(u'\r');
    v = PerivoMime::DecodeEncodedWords(v);
    v.remove(QChar(0));
    return v;
}

// A parameterised value (Content-Type, Content-Disposition) with its tabs read as blanks.
QString paramValue(const QString &raw)
{
    QString v = raw;
    v.replace(u'\t', u' ');
    v.remove(u'\r');
    return trimBlanks(v);
}

void storeField(mailHeader &h, EntityContext &ctx, const QString &name, const QString &raw,
                QSet<QString> &seen)
{
    const QString key = name.toLower();
    if (key == u"received")
        return;
    if (seen.contains(key))
        return;  // the uppermost field stays
    static const QHash<QString, QString mailHeader::*> simple = {
        {QStringLiteral("return-path"), &mailHeader::return_path},
        {QStringLiteral("from"), &mailHeader::from},
        {QStringLiteral("sender"), &mailHeader::Sender},
        {QStringLiteral("reply-to"), &mailHeader::reply_to},
        {QStringLiteral("to"), &mailHeader::to},
        {QStringLiteral("cc"), &mailHeader::cc},
        {QStringLiteral("bcc"), &mailHeader::bcc},
        {QStringLiteral("message-id"), &mailHeader::message_id},
        {QStringLiteral("in-reply-to"), &mailHeader::in_reply_to},
        {QStringLiteral("references"), &mailHeader::references},
        {QStringLiteral("keywords"), &mailHeader::keywords},
        {QStringLiteral("comments"), &mailHeader::comments},
        {QStringLiteral("encrypted"), &mailHeader::encrypted},
        {QStringLiteral("subject"), &mailHeader::subject},
        {QStringLiteral("content-transfer-encoding"), &mailHeader::Content_Transfer_Encoding},
        {QStringLiteral("x-mailer"), &mailHeader::X_Mailer},
        {QStringLiteral("x-spam"), &mailHeader::X_Spam},
        {QStringLiteral("content-id"), &mailHeader::Content_ID},
        {QStringLiteral("content-location"), &mailHeader::ContentLocation},
    };
    auto it = simple.constFind(key);
    if (it != simple.constEnd()) {
        seen.insert(key);
        h.*(it.value()) = cleanValue(raw);
        return;
    }
    if (key == u"date") {
        seen.insert(key);
        try {
            h.strDate = DateTime::CovertDateTime(cleanValue(raw));
        } catch (const Vb::VbError &) {
            h.strDate.clear();  // an unreadable date: the letter has none
        }
    } else if (key == u"content-type") {
        seen.insert(key);
        ctx.hasContentType = true;
        ctx.rawContentType = paramValue(raw);
    } else if (key == u"content-disposition") {
        seen.insert(key);
        const QString v = paramValue(raw);
        ctx.rawDisposition = v;
        const qsizetype semi = v.indexOf(u';');
        h.Content_Disposition = trimBlanks(semi >= 0 ? v.left(semi) : v);
    }
}

// Header and body of an entity, split at its first empty line (CR LF or LF alone); without
// one the whole text is header.
void splitEntity(QByteArrayView text, QByteArrayView &header, QByteArrayView &body)
{
    const char *s = text.data();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const void *hit = std::memchr(s + i, '\n', size_t(n - i));
        if (!hit)
            break;
        const qsizetype k = static_cast<const char *>(hit) - s;
        if (k + 1 < n && s[k + 1] == '\n') {
            header = text.first(k);
            body = text.sliced(k + 2);
            return;
        }
        if (k + 2 < n && s[k + 1] == '\r' && s[k + 2] == '\n') {
            header = text.first(k > 0 && s[k - 1] == '\r' ? k - 1 : k);
            body = text.sliced(k + 3);
            return;
        }
        i = k + 1;
    }
    header = text;
    body = {};
}

// A line of a header block: a field ("name:" with a name of printable characters other than
// the colon), a continuation (begins with a blank or a tab) or an mbox "From " line.
bool isHeaderLine(QByteArrayView line)
{
    if (line.isEmpty() || line[0] == ' ' || line[0] == '\t' || line.startsWith("From "))
        return true;
    for (char c : line) {
        if (c == ':')
            return true;
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7e)
            return false;
    }
    return false;
}

// Where a blank line is missing, the header ends before its first line that is no header line
// once a field has been read; that line and all after it are the body.
void cutHeaderAtBody(QByteArrayView text, QByteArrayView &header, QByteArrayView &body)
{
    bool field = false;
    qsizetype pos = 0;
    const qsizetype n = header.size();
    while (pos < n) {
        qsizetype end = header.indexOf('\n', pos);
        if (end < 0)
            end = n;
        QByteArrayView line = header.sliced(pos, end - pos);
        if (line.endsWith('\r'))
            line.chop(1);
        if (!isHeaderLine(line)) {
            if (field) {
                const qsizetype at = header.data() - text.data() + pos;
                qsizetype stop = pos;
                if (stop > 0 && header[stop - 1] == '\n')
                    --stop;
                if (stop > 0 && header[stop - 1] == '\r')
                    --stop;
                header = header.first(stop);
                body = text.sliced(at);
                return;
            }
        } else if (!line.isEmpty() && line[0] != ' ' && line[0] != '\t' && !line.startsWith("From ")) {
            field = true;
        }
        pos = end + 1;
    }
}

// Whether a Content-Type names a type and a subtype (RFC 2045 5.1): one "/" between two names
// before the parameters. RFC 2045 5.2 reads any other as text/plain.
bool validContentType(const QString &value)
{
    QString t = value;
    const qsizetype semi = t.indexOf(u';');
    if (semi >= 0)
        t.truncate(semi);
    t = t.trimmed();
    const qsizetype slash = t.indexOf(u'/');
    if (slash <= 0 || slash != t.lastIndexOf(u'/'))
        return false;
    const QString type = t.left(slash).trimmed(), subtype = t.mid(slash + 1).trimmed();
    if (type.isEmpty() || subtype.isEmpty())
        return false;
    for (QChar c : type)
        if (c.unicode() <= 32 || c.unicode() >= 127 || QStringView(u"()<>@,;:\\\"[]?=").contains(c))
            return false;
    return true;
}

bool isBlankBytes(QByteArrayView b)
{
    for (char c : b)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    return true;
}

bool isBlankText(const QString &s)
{
    for (QChar c : s)
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            return false;
    return true;
}

void keepAsPart(mailHeader &h, QByteArray data, const QString &name)
{
    AttachFile a;
    a.charset = h.msgCodePage;
    a.fData = std::move(data);
    a.fname = name.isEmpty() ? h.Content_ID : name;
    a.ftype = h.Content_Type;
    a.fsubtype = h.Content_subtype;
    a.Content_ID = h.Content_ID;
    a.ContentDisposition = h.Content_Disposition;
    a.ContentLocation = h.ContentLocation;
    h.attFiles.append(std::move(a));
}

// Whether a text begins with a "Content-...:" field, as a part's header does.
bool startsWithPartField(QByteArrayView text)
{
    if (!text.startsWith("Content-") && !text.startsWith("content-") && !text.startsWith("CONTENT-"))
        return false;
    for (char c : text.sliced(8)) {
        if (c == ':')
            return true;
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-'))
            return false;
    }
    return false;
}

// Depth of the running parse, so that ExtractParts called from parseEntity nests boundedly.
thread_local int g_depth = 0;

// The bytes of view, a part of whole that runs to its end, as a byte array sharing whole's
// storage (no copy of a large body); a copy where it cannot share.
QByteArray sharedTail(QByteArrayView view, const QByteArray *whole)
{
    if (!whole || view.isEmpty() || view.data() + view.size() != whole->constData() + whole->size())
        return view.toByteArray();
    // Reading the pointer does not detach; copying it takes one more reference to the storage.
    QByteArray::DataPointer d = const_cast<QByteArray *>(whole)->data_ptr();
    if (!d.d_ptr())
        return view.toByteArray();  // raw data: its owner decides how long it lives
    d.ptr = const_cast<char *>(view.data());
    d.size = view.size();
    return QByteArray(std::move(d));
}

void parseEntity(QByteArrayView text, mailHeader &h, EntityKind kind, const QByteArray *whole = nullptr)
{
    EntityContext ctx;
    QByteArrayView header, body;
    const bool part = kind != EntityKind::Message;
    if (part && (text.startsWith('\n') || text.startsWith("\r\n"))) {
        body = text.sliced(text.indexOf('\n') + 1);  // a part without header lines
    } else {
        splitEntity(text, header, body);
        cutHeaderAtBody(text, header, body);
        if (kind == EntityKind::Message && body.endsWith(QByteArrayView("\r\n.\r\n")))
            body.chop(3);  // the POP3 end-of-data line
    }
    if (kind == EntityKind::Message)
        h.msgBody = sharedTail(body, whole);

    const QList<RawField> fields = readFields(headerText(header));
    QSet<QString> seen;
    for (const RawField &f : fields) {
        ctx.anyField = true;
        storeField(h, ctx, f.name, f.value, seen);
    }
    if (part && !ctx.anyField && !header.isEmpty())
        body = text;  // no field at all: what stands there is the part's text
    if (!ctx.anyField && !part)
        return;
    if (!ctx.hasContentType && part) {
        ctx.hasContentType = true;
        ctx.rawContentType = kind == EntityKind::DigestPart ? QStringLiteral("message/rfc822")
                                                            : QStringLiteral("text/plain");
    }

    if (!ctx.hasContentType) {
        h.Message = MailCodePage::fromAnsi(decodeTransfer(body, h.Content_Transfer_Encoding));
        return;
    }
    const QString ctValue = PerivoMime::DecodeEncodedWords(ctx.rawContentType);
    QString joined = PerivoMime::ParseContentType(ctValue, h.Content_Type, h.Content_subtype);
    if (!validContentType(ctValue)) {
        h.Content_Type = QStringLiteral("text");
        h.Content_subtype = QStringLiteral("plain");
        joined = QStringLiteral("text/plain");
    }
    const QString type = h.Content_Type.toLower();
    h.msgCodePage = PerivoMime::GetHeaderParam(ctx.rawContentType, QStringLiteral("charset"));
    // The disposition's filename names the file (RFC 2183); the type's older name parameter
    // only where there is none: some mailers put more than the name into it ("clock.bmp,69c").
    QString name;
    if (!ctx.rawDisposition.isEmpty())
        name = PerivoMime::GetHeaderParam(ctx.rawDisposition, QStringLiteral("filename"));
    if (name.isEmpty())
        name = PerivoMime::GetHeaderParam(ctx.rawContentType, QStringLiteral("name"));

    if (type == u"multipart") {
        h.boundary = PerivoMime::GetHeaderParam(ctx.rawContentType, QStringLiteral("boundary"));
        if (g_depth < kMaxDepth) {
            PerivoMime::ExtractParts(body, h);
            return;
        }
        // Too deep to take apart here: the whole entity is kept as a message of its own.
        h.Content_Type = QStringLiteral("message");
        h.Content_subtype = QStringLiteral("rfc822");
        keepAsPart(h, text.toByteArray(), name);
        return;
    }
    QByteArray decoded = decodeTransfer(body, h.Content_Transfer_Encoding);
    if (joined.toLower() == u"text/plain") {
        h.Message = decodeText(decoded, h.msgCodePage);
        h.FileName = name;
        return;
    }
    keepAsPart(h, std::move(decoded), name);
}

// A plain text kept as a part: its windows-1251 bytes, or UTF-8 when the page lacks some of
// its characters.
QByteArray textPartBytes(const QString &text)
{
    QByteArray ansi = MailCodePage::toAnsi(text);
    if (MailCodePage::fromAnsi(ansi) == text)
        return ansi;
    return text.toUtf8();
}

} // namespace

void PerivoMime::GetSubItems(QByteArrayView Text, mailHeader &mHeader)
{
    parseEntity(Text, mHeader, EntityKind::Message);
}

void PerivoMime::GetSubItems(const QByteArray &Text, mailHeader &mHeader)
{
    parseEntity(Text, mHeader, EntityKind::Message, &Text);
}

void PerivoMime::ExtractParts(QByteArrayView body, mailHeader &mHeader)
{
    if (mHeader.boundary.isEmpty()) {
        if (mHeader.Message.isEmpty())
            mHeader.Message = MailCodePage::fromAnsi(body);
        return;
    }
    const QByteArray delim = "--" + MailCodePage::toAnsi(mHeader.boundary);
    // Delimiter lines: "--" + boundary at the start of a line, then "--" for the closing one,
    // else nothing but blanks up to the line end (a longer boundary is not this one).
    struct Cut {
        qsizetype lineStart;  // where the delimiter begins
        qsizetype next;       // first character after its line
        bool closing;
    };
    QList<Cut> cuts;
    qsizetype from = 0;
    while (true) {
        const qsizetype p = body.indexOf(QByteArrayView(delim), from);
        if (p < 0)
            break;
        from = p + delim.size();
        if (p > 0 && body[p - 1] != '\n')
            continue;
        const qsizetype after = p + delim.size();
        const bool closing = body.sliced(after).startsWith("--");
        qsizetype k = closing ? after + 2 : after;
        while (k < body.size() && (body[k] == ' ' || body[k] == '\t'))
            ++k;
        if (k < body.size() && body[k] == '\r' && k + 1 < body.size())
            ++k;
        if (k < body.size() && body[k] != '\n')
            continue;
        const qsizetype eol = body.indexOf('\n', after);
        cuts.append({p, eol < 0 ? body.size() : eol + 1, closing});
        if (closing)
            break;
    }
    if (cuts.isEmpty()) {
        if (mHeader.Message.isEmpty())
            mHeader.Message = MailCodePage::fromAnsi(body);
        return;
    }
    QList<QByteArrayView> parts;
    // A first part whose delimiter line is missing: what stands before the first delimiter is a
    // part when it begins with a field of a part's header, else it is the preamble.
    if (cuts[0].lineStart > 0 && startsWithPartField(body)) {
        qsizetype end = cuts[0].lineStart;
        if (end > 0 && body[end - 1] == '\n')
            --end;
        if (end > 0 && body[end - 1] == '\r')
            --end;
        parts.append(body.first(end));
    }
    for (qsizetype k = 0; k < cuts.size(); ++k) {
        if (cuts[k].closing)
            break;
        const qsizetype start = cuts[k].next;
        qsizetype end = k + 1 < cuts.size() ? cuts[k + 1].lineStart : body.size();
        if (k + 1 < cuts.size()) {  // the line break before the next delimiter is not the part's
            if (end > start && body[end - 1] == '\n')
                --end;
            if (end > start && body[end - 1] == '\r')
                --end;
        }
        parts.append(start < end ? body.sliced(start, end - start) : QByteArrayView());
    }
    const EntityKind kind = mHeader.Content_subtype.trimmed().compare(u"digest", Qt::CaseInsensitive) == 0
                                ? EntityKind::DigestPart
                                : EntityKind::Part;
    ++g_depth;
    struct DepthGuard {
        ~DepthGuard() { --g_depth; }
    } guard;
    QList<mailHeader> read(parts.size());
    // A part of blanks and line ends alone (such as what follows a last delimiter that does
    // not close the body) holds nothing.
    for (qsizetype k = 0; k < parts.size(); ++k)
        if (!isBlankBytes(parts[k]))
            parseEntity(parts[k], read[k], kind);
    // The first unnamed text in the letter's order is its text; every further one is kept as
    // a part, so nothing the letter holds is lost.
    qsizetype textPart = -1;
    for (qsizetype k = 0; k < read.size() && textPart < 0; ++k)
        if (!read[k].Message.isEmpty() && read[k].FileName.isEmpty())
            textPart = k;
    if (textPart >= 0)
        mHeader.Message = read[textPart].Message;
    // Parts from the last to the first.
    for (qsizetype k = read.size() - 1; k >= 0; --k) {
        mailHeader &P = read[k];
        if (!P.FileName.isEmpty() || (k != textPart && !isBlankText(P.Message))) {
            AttachFile a;
            a.fData = textPartBytes(P.Message);
            a.ftype = QStringLiteral("text");
            a.fsubtype = QStringLiteral("plain");
            a.fname = P.FileName;
            a.Content_ID = P.Content_ID;
            a.ContentDisposition = P.Content_Disposition;
            mHeader.attFiles.append(std::move(a));
        }
        for (AttachFile &a : P.attFiles)
            mHeader.attFiles.append(std::move(a));
        P = mailHeader();
    }
}
