/*
 * Hands each conversion to the matching CodePage ANSI function, so both directions follow the
 * mapping that CodePage uses.
 */
#include "Quenta/ByteText.h"

#include "Platform/Settings/CodePage.h"

namespace ByteText {

QChar fromByte(unsigned char byte)
{
    return CodePage::ansiChar(byte);
}

int toByte(QChar c)
{
    return CodePage::ansiByte(c);
}

QString fromBytes(const QByteArray &bytes)
{
    return CodePage::fromAnsi(bytes);
}

QByteArray toBytes(const QString &text)
{
    return CodePage::toAnsi(text);
}

} // namespace ByteText
