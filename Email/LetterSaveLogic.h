#pragma once
// A stored letter written to a file the user chose: a web archive (".mht", ".eml": the letter's
// header lines and its MIME entity, every part in the letter view's order), a web page (".htm",
// ".html", ".shtml": the HTML body with its parts in the companion folder "<name>.files"), or
// the plain text (".txt"). The file is replaced whole; an unknown kind or an empty content
// writes nothing.

#include <QString>

class Perivo;

namespace LetterSave {

// The save dialog's filter and proposed name for a letter with or without an HTML body.
QString filterFor(bool hasHtml);
QString proposedName(const QString &subject, bool hasHtml);
// Whether one of the letter's parts is an HTML body.
bool hasHtmlBody(Perivo &perivo, qint32 key);

// The kind of a chosen path: its lower-case extension.
QString kindOf(const QString &path);

// The bytes that go into the file (without the closing CR LF); empty when there is nothing to
// write. htmlText: the text of the HTML body, for a ".txt" of a letter without plain text.
QByteArray content(Perivo &perivo, qint32 key, const QString &path, const QString &htmlText = {});

// Writes content and CR LF over the file at path (a Windows path). False when it cannot.
bool write(const QString &path, const QByteArray &content);

} // namespace LetterSave
