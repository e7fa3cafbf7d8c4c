#pragma once
// The comments file "dirinfo" of a folder project: the comments in the ANSI code page with CR LF
// line breaks, followed by one CR LF more; hidden; no file when there are no comments. Every
// writer of it goes through here, so that all write the same bytes.

#include <QString>

namespace ProjectComments {

// What the file holds for these comments (line breaks made CR LF, one CR LF after them); an
// empty text for none.
QString fileText(const QString &comments);
// The comments a file's text holds: without the final CR LF, so that a text shown and stored
// again gives the same file.
QString commentsOf(const QString &fileText);
// Writes the comments into the dirinfo at path through cQuenta::SaveTextFile (attributes
// cleared first, made hidden after); empty comments delete the file.
void write(const QString &path, const QString &comments);

} // namespace ProjectComments
