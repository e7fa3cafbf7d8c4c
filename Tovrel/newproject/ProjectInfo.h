#pragma once
// Where the comments of a project live, by kind of object: a folder project's or a relative's
// hidden dirinfo (0, 2), a shortcut's description (4, shown only), a ".url" project's key
// Comments of section "Tovrel" (6). Packages (5) keep theirs in the package header, which the
// window reads and writes itself.

#include <QString>

namespace ProjectInfo {

enum Type : int { Folder = 0, Relative = 2, Shortcut = 4, Package = 5, UrlProject = 6 };

// frmAboutPrj.ReadCommentsFromLnk: the shortcut's description, "" when it cannot be read.
QString ReadCommentsFromLnk(const QString &path);
QString ReadUrlComments(const QString &file);
// Written on one line: line breaks become blanks.
void WriteUrlComments(const QString &text, const QString &file);
// The text with its line breaks made blanks (a settings-file value holds one line).
QString oneLine(const QString &text);

// The text the window shows for kinds 0, 2, 4 and 6.
QString readComments(const QString &fPath, int typeObject);
// OK of the window for kinds 0, 2 and 6 (an emptied dirinfo is deleted); a shortcut's
// comments are not stored. True when the kind stores its comments here.
bool storeComments(const QString &fPath, int typeObject, const QString &text);

} // namespace ProjectInfo
