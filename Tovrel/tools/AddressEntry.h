#pragma once
// "Ввод Адреса" without windows: the kind of a typed address and the names taken from it.

#include <QString>

namespace AddressEntry {

enum class Kind {
    Ftp,       // "ftp://" at the start, any letter case
    Download,  // a file on the internet whose extension is zip, rar, arj, cab or exe
    Archive,   // such a file on a drive or a network path: neither downloaded nor opened
    Network,   // "\\server\share...": connected, then opened as a local path
    Local,     // "C:..." (":" the second character)
    Web,       // anything else
};
Kind kindOf(const QString &address);

// The last component of an address: one trailing "/" or "\" ignored, then the text after the
// last "/" or "\"; the whole text when it has none.
QString lastSegment(const QString &address);

// The last component with its %-escapes decoded (it may then hold any character: clean it
// before it names a file).
QString decodedLastSegment(const QString &address);

// An address that ends with "/" (or "\\") names a folder, not a file.
bool namesFolder(const QString &address);

// What the web-open path is given for a web address: the address itself, with "http://" before
// a bare host name ("example.org/a", "localhost:8080") that names no scheme.
QString webAddress(const QString &address);

// A web address as the one argument of another browser program: blanks, quotes and control
// characters percent-encoded, a leading "-" too, so that it never reads as a switch.
QString browserArgument(const QString &address);

// An "ftp://user:password@host..." address with its password left out ("ftp://user@host...");
// any other address as it stands. The address dialog remembers only this form.
QString withoutPassword(const QString &address);

// The shortcut file for a typed name in a folder (Windows paths): folder\name.lnk, or "" when
// the name is empty or names anything but one file in that folder (separators, "..", a drive,
// characters no file name may hold).
QString shortcutFile(const QString &folder, const QString &typedName);

} // namespace AddressEntry
