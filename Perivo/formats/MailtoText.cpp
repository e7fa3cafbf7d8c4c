/*
 * A link field is decoded in at most two passes. The first gathers the whole field as UTF-8 bytes
 * and accepts them if they decode without error; otherwise the second starts again from the field
 * and reads each escaped byte through the Windows code page. So "%D0%9F" gives "П" in the first
 * pass, and "%CF" gives it in the second.
 */
#include "Perivo/formats/MailtoText.h"

#include "Platform/Settings/CodePage.h"

#include <QByteArray>
#include <QStringDecoder>

namespace MailtoText {

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The byte the escape at i gives, -1 when there is none.
int escapeAt(const QString &field, qsizetype i)
{
    // Both digits must exist: in a field of five characters a "%" at index 3 is plain text.
    if (field.at(i) != u'%' || i + 2 >= field.size())
        return -1;
    const int high = hexDigit(field.at(i + 1)), low = hexDigit(field.at(i + 2));
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

} // namespace

QString decoded(const QString &field)
{
    QByteArray utf8Bytes;
    utf8Bytes.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const int b = escapeAt(field, i);
        if (b >= 0) {
            utf8Bytes += char(b);
            // Skips the two digits; the loop's own step passes the "%".
            i += 2;
        } else {
            utf8Bytes += QString(field.at(i)).toUtf8();
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString asUtf8 = utf8(utf8Bytes);
    if (!utf8.hasError())
        return asUtf8;
    QString out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const int b = escapeAt(field, i);
        if (b >= 0) {
            out += CodePage::fromAnsi(QByteArray(1, char(b)));
            i += 2;
        } else {
            out += field.at(i);
        }
    }
    return out;
}

} // namespace MailtoText
