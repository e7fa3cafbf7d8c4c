#pragma once
// Byte texts of the common library: one character per byte, each the byte's character in
// code page 1251 (the ANSI code page of the systems the product serves).

#include <QByteArray>
#include <QChar>
#include <QString>

namespace ByteText {

// The code-page-1251 character of a byte (0x98, unassigned there, keeps its own code).
QChar fromByte(unsigned char byte);
// The byte of a character, or -1 when code page 1251 has none.
int toByte(QChar c);
// Whole texts; toBytes writes "?" for a character without a byte.
QString fromBytes(const QByteArray &bytes);
QByteArray toBytes(const QString &text);

} // namespace ByteText
