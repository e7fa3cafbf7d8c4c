#pragma once
// Code-page conversions as the Windows API does them: MultiByteToWideChar and
// WideCharToMultiByte for the ANSI code page (Windows-1251 here), UTF-8 and a few Cyrillic
// code pages. Code page 1251 is a fixed table: every byte maps to one character and back
// (the undefined byte 0x98 to U+0098), so 1251 text survives any round trip.

#include <QByteArray>
#include <QString>

namespace CodePage {

constexpr unsigned CP_ACP = 0;       // the ANSI code page: 1251
constexpr unsigned CP_OEMCP = 1;     // the OEM code page: 866
constexpr unsigned CP_UTF8 = 65001;
constexpr unsigned kAnsi = 1251;
constexpr unsigned kOem = 866;

// True for the code pages these functions know: 0, 1, 1251, 65001, 866, 20866 (KOI8-R),
// 21866 (KOI8-U), 28595 (ISO-8859-5), 1252, 28591, 20127 (ASCII).
bool isSupported(unsigned codePage);

// Bytes -> text. Invalid UTF-8 sequences become U+FFFD (as Windows does without flags);
// an unknown code page gives an empty text.
QString MultiByteToWideChar(unsigned codePage, const QByteArray &bytes);
// Text -> bytes. A character the code page lacks becomes defaultChar ('?' as Windows) and
// sets *usedDefaultChar; an unknown code page gives empty bytes.
QByteArray WideCharToMultiByte(unsigned codePage, const QString &text, bool *usedDefaultChar = nullptr,
                               char defaultChar = '?');

// Shorthands for the ANSI code page.
QString fromAnsi(const QByteArray &bytes);
QByteArray toAnsi(const QString &text, bool *usedDefaultChar = nullptr);
// One 1251 byte <-> its character.
QChar ansiChar(unsigned char byte);
// The 1251 byte of a character, or -1 when 1251 has none.
int ansiByte(QChar c);

} // namespace CodePage
