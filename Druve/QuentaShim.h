#pragma once
// The path, file-name and code-page helpers the archive reader takes from the common library and
// the platform's code pages, under the names the readers use. Paths are Windows paths.

#include <QByteArray>
#include <QString>

namespace QuentaShim {

// Code pages of name conversion.
enum Code { Win = 1, Dos = 2, Koi = 3, Iso = 4, UTF8 = 5 };

// Decodes a stored name: Win = code page 1251, Dos = 866, UTF8 = UTF-8 (other values as 1251).
QString DecodeName(const QByteArray &bytes, Code source);
// True when bytes are well-formed UTF-8 that holds at least one non-ASCII character.
bool IsUtf8NonAscii(const QByteArray &bytes);

// Text after the last "." of the name ("" when there is none; a "\" does not stop the search).
QString Ext_file(const QString &name);
// Text before the last "." ("" for a name whose only "." is its first character).
QString file_name(const QString &name);
// Text after the last "\" (a trailing "\" ignored); a path without "\" comes back whole.
QString FileTitle(const QString &path);
// Parent: one trailing "\" or "/" removed, then the text before the last "\" (or, with no
// "\", before the last "/"); "" when there is neither.
QString ParDir(const QString &path);
// Case-insensitive comparison of two paths, "/" as "\", one trailing separator ignored.
int ComparePath(const QString &a, const QString &b);
// Copy with "/" turned into "\" (toSlash false) or "\" into "/" (toSlash true).
QString SlashReverse(const QString &path, bool toSlash);
// Size of the file in bytes; 0 when it is missing (Windows path).
qint64 FileSize(const QString &windowsPath);

} // namespace QuentaShim
