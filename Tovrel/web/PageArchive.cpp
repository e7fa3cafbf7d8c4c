/*
 * Splits a multipart text in one forward pass: the top headers give the boundary, and each stretch
 * between two delimiters is read as its own headers and body. The same header reader serves both
 * levels, and its end position marks where a body begins. A text without a boundary gives an empty
 * list.
 */
#include "Tovrel/web/PageArchive.h"

#include <QHash>

#include <cctype>

namespace Web {

namespace {

// Header lines up to the first empty line, folded lines joined; names in lower case. end gets
// the position after the empty line (the size when there is none).
QHash<QByteArray, QByteArray> readHeaders(const QByteArray &text, qsizetype from, qsizetype *end)
{
    QHash<QByteArray, QByteArray> headers;
    QByteArray name;
    qsizetype at = from;
    while (at < text.size()) {
        qsizetype eol = text.indexOf('\n', at);
        if (eol < 0)
            eol = text.size();
        QByteArray line = text.mid(at, eol - at);
        // A last line without a line break puts this one past the size, which the clamp at the end
        // brings back.
        at = eol + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            break;
        if ((line.startsWith(' ') || line.startsWith('\t')) && !name.isEmpty()) {
            headers[name] += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        // The name outlives the iteration so that a folded line can be added to its value. A
        // header that occurs twice keeps the later value.
        name = line.left(colon).trimmed().toLower();
        headers[name] = line.mid(colon + 1).trimmed();
    }
    *end = std::min(at, text.size());
    return headers;
}

// A parameter of a header value: boundary="..." or boundary=...
QByteArray parameter(const QByteArray &value, const QByteArray &name)
{
    const QByteArray lower = value.toLower();
    qsizetype at = lower.indexOf(name + '=');
    // Skips a match inside a longer word, such as "xboundary=". The name must be passed in lower
    // case, since it is sought in the lowered value; the result is cut from the original, as a
    // boundary is case-sensitive.
    while (at > 0 && lower.at(at - 1) != ';' && lower.at(at - 1) != ' ' && lower.at(at - 1) != '\t')
        at = lower.indexOf(name + '=', at + 1);
    if (at < 0)
        return {};
    qsizetype start = at + name.size() + 1;
    if (start < value.size() && value.at(start) == '"') {
        const qsizetype close = value.indexOf('"', start + 1);
        return close < 0 ? QByteArray() : value.mid(start + 1, close - start - 1);
    }
    qsizetype stop = value.indexOf(';', start);
    return value.mid(start, stop < 0 ? -1 : stop - start).trimmed();
}

// "=D0=9F" becomes the two bytes D0 9F, and "a=", a line break, "b" becomes "ab". An "=" followed
// by neither a line break nor two hex digits stays as it is, so damaged input loses nothing here.
QByteArray quotedPrintable(const QByteArray &in)
{
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) != '=') {
            out += in.at(i);
        } else if (in.mid(i + 1, 2) == "\r\n") {
            i += 2;  // a soft line break
        } else if (in.mid(i + 1, 1) == "\n") {
            i += 1;
        } else if (i + 2 < in.size() && std::isxdigit(uchar(in.at(i + 1))) && std::isxdigit(uchar(in.at(i + 2)))) {
            out += QByteArray::fromHex(in.mid(i + 1, 2));
            i += 2;
        } else {
            out += '=';
        }
    }
    return out;
}

} // namespace

QList<ArchivePart> archiveParts(const QByteArray &archive)
{
    QList<ArchivePart> parts;
    qsizetype body = 0;
    const QHash<QByteArray, QByteArray> top = readHeaders(archive, 0, &body);
    const QByteArray boundary = parameter(top.value("content-type"), "boundary");
    if (boundary.isEmpty())
        return parts;
    // With the boundary "abc" the parts start at "--abc" and the archive closes with "--abc--".
    const QByteArray delimiter = "--" + boundary;
    qsizetype at = archive.indexOf(delimiter, body);
    while (at >= 0) {
        qsizetype start = at + delimiter.size();
        if (archive.mid(start, 2) == "--")
            break;  // the closing delimiter
        const qsizetype next = archive.indexOf(delimiter, start);
        // Without a further delimiter the part runs to the end of the data, so a cut-off archive
        // still yields its last part.
        const qsizetype stop = next < 0 ? archive.size() : next;
        qsizetype content = 0;
        const QByteArray section = archive.mid(start, stop - start);
        // The section begins with the rest of the delimiter's line, which is skipped before the
        // headers are read.
        const QHash<QByteArray, QByteArray> headers = readHeaders(section, section.indexOf('\n') + 1, &content);
        QByteArray bytes = section.mid(content);
        // The line break before the next delimiter belongs to it.
        if (bytes.endsWith("\r\n"))
            bytes.chop(2);
        else if (bytes.endsWith('\n'))
            bytes.chop(1);
        const QByteArray encoding = headers.value("content-transfer-encoding").toLower();
        // The decoder skips the line breaks inside the base64 text. Under any other encoding name,
        // or none, the bytes stay as they are.
        if (encoding == "base64")
            bytes = QByteArray::fromBase64(bytes);
        else if (encoding == "quoted-printable")
            bytes = quotedPrintable(bytes);
        const QString location = QString::fromUtf8(headers.value("content-location"));
        // A part without an address is left out, as nothing could match it to a file of the page.
        if (!location.isEmpty())
            parts.append({location, headers.value("content-type"), bytes});
        if (next < 0)
            break;
        at = next;
    }
    return parts;
}

} // namespace Web
