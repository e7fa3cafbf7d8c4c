#pragma once
// Code page 1251, the ANSI code page of the system's data files: one byte a character.
// A character the code page cannot hold is written as "?", as the platform's converter does.

#include <QByteArray>
#include <QString>

namespace Ansi1251 {

QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);

} // namespace Ansi1251
