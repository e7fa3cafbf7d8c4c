// The MIME writer of PerivoMime: the Content-Type of a letter and, for a multipart letter, its
// preamble and its parts.
//
// The letter's own text goes in windows-1251, or in UTF-8 where that page lacks one of its
// characters, as 8bit text; as quoted-printable where a line of it is longer than SMTP carries
// (998 octets) or where 8-bit text may not travel. Every other part goes as its bytes, in base64.
// A file name stands in the Content-Type as the quoted name older readers look for, and in the
// Content-Disposition as an RFC 2231 parameter.

#include "Perivo/formats/PerivoMime.h"

#include <QRandomGenerator>

namespace {

constexpr qsizetype kMaxLine = 998;  // RFC 5321 4.5.3.1.6, without the line end
constexpr int kQpLine = 76;          // RFC 2045 6.7, the soft break's "=" included
constexpr int kParamChunk = 60;      // characters of one RFC 2231 section

// What one part is to the writer: the letter's text, another body part (an HTML page, a
// picture of the page) or a file.
enum class Role { Text, Body, File };

struct PartSpec {
    QString type, subtype, fileName, disposition, contentId, location;
    QString charset;  // of a text given as bytes; windows-1251 when empty
};

QString typeText(const QString &type, const QString &subtype)
{
    return subtype.trimmed().isEmpty() ? type : type + u'/' + subtype;
}

bool isText(const QString &type)
{
    return type.compare(u"text", Qt::CaseInsensitive) == 0;
}

bool isAscii(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() < 32 || c.unicode() >= 127)
            return false;
    return true;
}

// A charset name that can stand in a Content-Type as it is (a received part's may be anything).
bool charsetName(const QString &name)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || n.size() > 40)
        return false;
    for (QChar c : n)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && !QStringView(u"-_.:+").contains(c))
            return false;
    return true;
}

// The bytes of a text and the charset they are in: windows-1251 where it holds every character.
QByteArray textBytes(const QString &text, QString &charset)
{
    QByteArray ansi = MailCodePage::toAnsi(text);
    if (MailCodePage::fromAnsi(ansi) == text) {
        charset = QStringLiteral("windows-1251");
        return ansi;
    }
    charset = QStringLiteral("utf-8");
    return text.toUtf8();
}

qsizetype longestLine(QByteArrayView data)
{
    qsizetype longest = 0, start = 0;
    for (qsizetype i = 0; i <= data.size(); ++i) {
        if (i == data.size() || data[i] == '\n') {
            qsizetype len = i - start;
            if (len > 0 && data[i - 1] == '\r')
                --len;
            longest = qMax(longest, len);
            start = i + 1;
        }
    }
    return longest;
}

bool hasEightBit(QByteArrayView data)
{
    for (char c : data)
        if (static_cast<unsigned char>(c) >= 128)
            return true;
    return false;
}

// Lines of text with "." doubled at line starts and CR LF turned into LF.
QByteArray toLfStuffed(QByteArrayView body)
{
    QByteArray out;
    out.reserve(body.size() + body.size() / 64 + 1);
    bool lineStart = true;
    for (qsizetype i = 0, n = body.size(); i < n; ++i) {
        const char c = body[i];
        if (c == '\r' && i + 1 < n && body[i + 1] == '\n')
            continue;
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = c == '\n';
    }
    return out;
}

// Quoted-printable of a text (RFC 2045 6.7): its line breaks (CR LF or LF) become D, lines are
// cut by soft breaks at 76 characters, and a "." that would begin a line is escaped, so the
// result needs no dot-stuffing.
QByteArray quotedPrintable(QByteArrayView data, const QByteArray &D)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(data.size() * 3 / 2 + 16);
    int lineLen = 0;
    const qsizetype n = data.size();
    const auto breakAt = [&](qsizetype i) {
        return i >= n || data[i] == '\n' || (data[i] == '\r' && i + 1 < n && data[i + 1] == '\n');
    };
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (c == '\n' || (c == '\r' && i + 1 < n && data[i + 1] == '\n')) {
            if (c == '\r')
                ++i;
            out += D;
            lineLen = 0;
            continue;
        }
        bool escape = c == '=' || c >= 127 || (c < 32 && c != '\t')
                      || ((c == ' ' || c == '\t') && breakAt(i + 1));
        if (lineLen + (escape ? 3 : 1) > kQpLine - 1) {
            out += '=';
            out += D;
            lineLen = 0;
        }
        if (lineLen == 0 && c == '.')
            escape = true;
        if (escape) {
            out += '=';
            out += hex[c >> 4];
            out += hex[c & 15];
            lineLen += 3;
        } else {
            out += char(c);
            ++lineLen;
        }
    }
    return out;
}

// A quoted string of ASCII text.
QString quoted(const QString &s)
{
    QString q = s;
    q.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + q + u'"';
}

// The value of an RFC 2231 parameter: UTF-8, each byte outside the attribute characters as %XX.
QString percentEncoded(const QString &value)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (char ch : value.toUtf8()) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || QByteArrayView("!#$&+-.^_`|~").contains(char(c)))
            out += QLatin1Char(char(c));
        else {
            out += u'%';
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 15]);
        }
    }
    return out;
}

// The file name parameters of a Content-Disposition: a quoted name when it is short ASCII,
// else RFC 2231 sections in UTF-8, each on a line of its own.
QString fileNameParams(const QString &name, const QString &d)
{
    if (isAscii(name) && name.size() <= kParamChunk)
        return u';' + d + u'\t' + QStringLiteral("filename=") + quoted(name);
    const QString value = QStringLiteral("utf-8''") + percentEncoded(name);
    if (value.size() <= kParamChunk)
        return u';' + d + u'\t' + QStringLiteral("filename*=") + value;
    QString out;
    int section = 0;
    for (qsizetype i = 0; i < value.size(); ++section) {
        qsizetype len = qMin<qsizetype>(kParamChunk, value.size() - i);
        // A section ends on a whole %XX.
        if (i + len < value.size()) {
            if (value[i + len - 1] == u'%')
                len -= 1;
            else if (len >= 2 && value[i + len - 2] == u'%')
                len -= 2;
        }
        out += u';' + d + u'\t' + QStringLiteral("filename*") + QString::number(section) + QStringLiteral("*=")
               + value.mid(i, len);
        i += len;
    }
    return out;
}

// One single part: its header lines, an empty line, the body and D. The letter's text comes
// as text (text set), every other part as bytes (data); convertedPlain receives the text as
// the LF delimiter turns it.
void writeSinglePart(QByteArray &out, const PartSpec &spec, Role role, const QString *text, QByteArrayView data,
                     const QByteArray &D, bool eightBit, QByteArray *convertedPlain)
{
    // Every value of the part's header stays on its own line (a file name may hold a line break);
    // the id keeps its own 7-bit form below.
    PartSpec p = spec;
    for (QString *value : {&p.type, &p.subtype, &p.fileName, &p.disposition, &p.location, &p.charset})
        *value = PerivoMime::OneLine(*value);
    const QString d = QString::fromLatin1(D);
    QString charset = charsetName(p.charset) ? p.charset.trimmed() : QStringLiteral("windows-1251");
    QByteArray bytes;
    if (text) {
        bytes = isText(p.type) ? textBytes(*text, charset) : MailCodePage::toAnsi(*text);
        data = bytes;
    }
    // Every part of type text, a file too, says which charset its bytes are in.
    QString params;
    if (isText(p.type))
        params += QStringLiteral("; charset=\"") + charset + u'"';
    if (!p.fileName.isEmpty()) {
        const QString name = isAscii(p.fileName)
                                 ? quoted(p.fileName)
                                 : u'"' + PerivoMime::EncodeWords(p.fileName, d + u'\t').replace(d + u'\t' + u' ', d + u'\t') + u'"';
        params += QStringLiteral("; ") + d + u'\t' + QStringLiteral("name=") + name;
    }
    out += MailCodePage::toAnsi(QStringLiteral("Content-Type: ") + typeText(p.type, p.subtype) + params);
    out += D;
    if (!p.disposition.isEmpty()) {
        QString disposition = QStringLiteral("Content-Disposition: ") + p.disposition;
        if (!p.fileName.isEmpty() && !p.disposition.contains(u';'))
            disposition += fileNameParams(p.fileName, d);
        out += MailCodePage::toAnsi(disposition) + D;
    }
    if (!p.contentId.isEmpty()) {
        // Never 8-bit bytes in a header: an id that is not ASCII goes in its cid URL form.
        QString id = p.contentId;
        if (!isAscii(id)) {
            id = id.trimmed();
            const bool bracketed = id.startsWith(u'<') && id.endsWith(u'>') && id.size() >= 2;
            id = PerivoMime::ContentIdText(bracketed ? id.mid(1, id.size() - 2) : id);
            if (bracketed)
                id = u'<' + id + u'>';
        }
        out += (QStringLiteral("Content-Id: ") + id).toLatin1() + D;
    }
    enum { EightBit, SevenBit, QuotedPrintable, Base64 } encoding = Base64;
    if (role == Role::Text && p.subtype.compare(u"plain", Qt::CaseInsensitive) == 0) {
        const bool eight = hasEightBit(data);
        if (longestLine(data) > kMaxLine || (eight && !eightBit))
            encoding = QuotedPrintable;
        else
            encoding = eight || eightBit ? EightBit : SevenBit;
    }
    static const char *const names[] = {"8bit", "7bit", "quoted-printable", "base64"};
    out += QByteArray("Content-Transfer-Encoding: ") + names[encoding];
    out += D;
    if (!p.location.isEmpty())
        out += MailCodePage::toAnsi(QStringLiteral("Content-Location: ") + p.location) + D;
    out += D;
    if (encoding == Base64) {
        out += PerivoMime::SplitMsg(QByteArrayView(PerivoMime::base64Encode(data)), QByteArrayView(D), 72, 72);
    } else {
        QByteArray converted;
        if (D == "\n") {
            converted = toLfStuffed(data);
            if (convertedPlain)
                *convertedPlain = converted;
        }
        if (encoding == QuotedPrintable)
            out += quotedPrintable(data, D);
        else
            out += D == "\n" ? converted : QByteArray(data.data(), data.size());
    }
    out += D;
}

// A multipart this writer wrote before (a nested part of the letter, with the same D), its
// 8-bit text parts turned into quoted-printable, for a letter that may carry no 8-bit text.
QByteArray sevenBitMultipart(const QByteArray &written, const QByteArray &D)
{
    if (!hasEightBit(written))
        return written;
    const QByteArray blank = D + D;
    const qsizetype headEnd = written.indexOf(blank);
    if (headEnd < 0)
        return written;
    const QString head = MailCodePage::fromAnsi(written.first(headEnd));
    const QString boundary = PerivoMime::GetHeaderParam(head, QStringLiteral("boundary"));
    if (boundary.isEmpty())
        return written;
    const QByteArray delimiter = D + "--" + MailCodePage::toAnsi(boundary);
    QByteArray out;
    qsizetype pos = written.indexOf(delimiter);
    if (pos < 0)
        return written;
    out += written.first(pos);
    while (pos >= 0) {
        const qsizetype lineEnd = written.indexOf(D, pos + delimiter.size());
        const qsizetype next = lineEnd < 0 ? -1 : written.indexOf(delimiter, lineEnd);
        if (lineEnd < 0 || next < 0) {
            out += written.sliced(pos);  // the closing delimiter and what follows it
            break;
        }
        out += written.sliced(pos, lineEnd + D.size() - pos);
        QByteArray part = written.sliced(lineEnd + D.size(), next - lineEnd - D.size());
        const qsizetype partHead = part.indexOf(blank);
        if (partHead >= 0) {
            const QByteArray headers = part.first(partHead);
            if (headers.contains("Content-Type: multipart/")) {
                part = sevenBitMultipart(part, D);
            } else if (headers.contains("Content-Transfer-Encoding: 8bit")) {
                QByteArray body = part.sliced(partHead + blank.size());
                if (body.endsWith(D))
                    body.chop(D.size());
                if (hasEightBit(body))
                    part = QByteArray(headers).replace("Content-Transfer-Encoding: 8bit",
                                                       "Content-Transfer-Encoding: quoted-printable")
                           + blank + quotedPrintable(body, D) + D;
            }
        }
        out += part;
        pos = next;
    }
    return out;
}

bool isFile(const AttachFile &a)
{
    return !a.fname.isEmpty() || a.ContentDisposition.contains(u"attachment", Qt::CaseInsensitive);
}

} // namespace

QString PerivoMime::ContentIdText(const QString &id)
{
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    for (const char c : id.toUtf8()) {
        const auto b = static_cast<unsigned char>(c);
        if (b > 0x20 && b < 0x7f && b != '%' && b != '<' && b != '>' && b != '"' && b != '\\')
            out += QLatin1Char(c);
        else
            out += QStringLiteral("%") + QLatin1Char(hex[b >> 4]) + QLatin1Char(hex[b & 15]);
    }
    return out;
}

QString PerivoMime::NewBoundary()
{
    static const char chars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString token;
    for (int i = 0; i < 12; ++i)
        token += QLatin1Char(chars[QRandomGenerator::global()->bounded(62)]);
    return QStringLiteral("-----NextPart--") + token + QStringLiteral("--");
}

QByteArray PerivoMime::CreateMessageBody(mailHeader &mHeader, const QByteArray &Delim)
{
    return CreateMessageBody(mHeader, Delim, true);
}

QByteArray PerivoMime::CreateMessageBody(mailHeader &mHeader, const QByteArray &Delim, bool eightBit)
{
    const QByteArray &D = Delim;
    QByteArray out;
    if (mHeader.Content_Type.compare(u"multipart", Qt::CaseInsensitive) != 0) {
        PartSpec p{mHeader.Content_Type, mHeader.Content_subtype, mHeader.FileName,
                   mHeader.Content_Disposition, mHeader.Content_ID, mHeader.ContentLocation};
        QByteArray converted;
        const bool plain = p.subtype.compare(u"plain", Qt::CaseInsensitive) == 0;
        writeSinglePart(out, p, Role::Text, &mHeader.Message, {}, D, eightBit, plain ? &converted : nullptr);
        if (plain && D == "\n") {
            QString charset;
            textBytes(mHeader.Message, charset);
            mHeader.Message = charset == u"utf-8" ? QString::fromUtf8(converted) : MailCodePage::fromAnsi(converted);
        }
        return out;
    }

    const QByteArray text = mHeader.Message.toUtf8();
    // A boundary that occurs in no text of the letter (base64 never holds "-").
    QString boundary;
    for (int tries = 0; tries < 100; ++tries) {
        boundary = NewBoundary();
        const QByteArray b = boundary.toLatin1();
        bool clash = text.contains(b);
        for (const AttachFile &a : mHeader.attFiles)
            if (!clash && a.ftype.compare(u"multipart", Qt::CaseInsensitive) == 0 && a.fData.contains(b))
                clash = true;
        if (!clash)
            break;
    }
    mHeader.boundary = boundary;
    const QByteArray b = boundary.toLatin1();
    qsizetype estimate = text.size() + 1024;
    for (const AttachFile &a : mHeader.attFiles)
        estimate += a.fData.size() * 4 / 3 + a.fData.size() / 36 + 512;
    out.reserve(estimate);
    out += MailCodePage::toAnsi(QStringLiteral("Content-Type: ")
                                + typeText(mHeader.Content_Type, mHeader.Content_subtype)
                                + QStringLiteral("; boundary=\"") + boundary + u'"');
    out += D;
    out += D;
    out += "This is a multi-part message in MIME format.";
    out += D;
    out += D;
    if (!mHeader.Message.isEmpty()) {
        out += "--" + b + D;
        writeSinglePart(out, PartSpec{QStringLiteral("text"), QStringLiteral("plain")}, Role::Text, &mHeader.Message,
                        {}, D, eightBit, nullptr);
        out += D;
    }
    for (const AttachFile &a : mHeader.attFiles) {
        out += "--" + b + D;
        if (a.ftype.compare(u"multipart", Qt::CaseInsensitive) == 0) {
            // A nested multipart, written whole by this writer with the same line ends.
            out += eightBit ? a.fData : sevenBitMultipart(a.fData, D);
            out += D;
            continue;
        }
        writeSinglePart(out,
                        PartSpec{a.ftype, a.fsubtype, a.fname, a.ContentDisposition, a.Content_ID,
                                 a.ContentLocation, a.charset},
                        isFile(a) ? Role::File : Role::Body, nullptr, a.fData, D, eightBit, nullptr);
        out += D;
    }
    out += "--" + b + "--" + D;
    return out;
}
