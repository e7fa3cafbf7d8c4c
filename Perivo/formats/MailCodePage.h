#pragma once
// The Cyrillic code pages of mail: windows-1251 (the system's ANSI page), DOS 866, KOI8-R,
// ISO-8859-5 and UTF-8, each way between bytes and text. The single-byte pages are one-to-one
// (undefined bytes keep their value as C1 controls), so bytes -> text -> bytes is exact.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace MailCodePage {

// The code page numbers of the system (Win 1 ... UTF8 5); 0 for none.
enum Code { NoCode = 0, Win = 1, Dos = 2, Koi = 3, Iso = 4, UTF8 = 5 };

QString decode(QByteArrayView bytes, Code code);
// Characters the page lacks become "?".
QByteArray encode(QStringView text, Code code);

// windows-1251, one character per byte: the form letter texts travel in.
inline QString fromAnsi(QByteArrayView bytes) { return decode(bytes, Win); }
inline QByteArray toAnsi(QStringView text) { return encode(text, Win); }

// A charset label as mail carries it (any case, blanks trimmed): "koi8-r", "iso-8859-5",
// "utf-8", "windows-1251"/"cp1251", and the DOS page under "dos-866", "dos-861", "ibm866",
// "ibm-866", "cp866", "866", "ibm-866/dos". Any other label gives NoCode.
Code fromCharset(QStringView label);

} // namespace MailCodePage
