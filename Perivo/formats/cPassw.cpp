/*
 * Codes a password in up to three steps followed by base64, and decodes by taking base64 off first
 * and undoing the steps in the opposite order. That works because each step is its own inverse. A
 * step added to one switch needs its counterpart in the other, or stored passwords no longer read
 * back.
 */
#include "Perivo/formats/cPassw.h"

#include "Perivo/formats/MailCodePage.h"
#include "Perivo/formats/PerivoMime.h"

#include <algorithm>

QString cPassw::strReverse(const QString &text)
{
    QString s = text;
    std::reverse(s.begin(), s.end());
    return s;
}

QString cPassw::strMirror(const QString &text)
{
    QByteArray b = MailCodePage::toAnsi(text);
    for (char &c : b)
        c = char(255 - static_cast<unsigned char>(c));
    return MailCodePage::fromAnsi(b);
}

QString cPassw::strM2(const QString &text)
{
    QString s = text;
    for (qsizetype i = 0; i + 1 < s.size(); i += 2)
        std::swap(s[i], s[i + 1]);
    return s;
}

QString cPassw::CodePassword(const QString &Passw, qint32 Method)
{
    if (Method == 0)
        return Passw;
    QString s = Passw;
    switch (Method) {
    case 1: s = strReverse(s); break;
    // Mirroring comes first here and last in decoding; case 6 adds the pair swap between the
    // mirror and the reversal.
    case 2: s = strReverse(strM2(s)); break;
    case 4: s = strReverse(strMirror(s)); break;
    case 6: s = strReverse(strM2(strMirror(s))); break;
    default: break;
    }
    return PerivoMime::AsciiToBase64(s);
}

QString cPassw::DecodePassword(const QString &Passw, qint32 Method)
{
    if (Method == 0)
        return Passw;
    QString s = PerivoMime::Base64ToAscii(Passw);
    switch (Method) {
    case 1: s = strReverse(s); break;
    case 2: s = strM2(strReverse(s)); break;
    case 4: s = strMirror(strReverse(s)); break;
    case 6: s = strMirror(strM2(strReverse(s))); break;
    default: break;
    }
    return s;
}
