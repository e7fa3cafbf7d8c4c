#pragma once
// Parsing of FTP folder listings into find records: MLSD facts, and LIST lines in the Unix
// ("drwxr-xr-x 2 user group 4096 Jan 01 12:00 name") and DOS ("01-31-24 10:15AM <DIR> name")
// forms. Names are decoded with the connection's code page.

#include "Platform/Internet/WinInet.h"

#include <QDateTime>
#include <QList>

namespace FtpListing {

// One MLSD line ("fact=value;fact=value; name"); false for a line that is not one.
bool parseMlsdLine(const QByteArray &line, unsigned codePage, WinInet::WIN32_FIND_DATA *entry);
// One LIST line; false for "total 12" and other lines that name no entry.
bool parseListLine(const QByteArray &line, unsigned codePage, const QDateTime &nowUtc,
                   WinInet::WIN32_FIND_DATA *entry);
// A whole listing (CR LF or LF lines).
QList<WinInet::WIN32_FIND_DATA> parse(const QByteArray &listing, bool mlsd, unsigned codePage);

// UTC date and time <-> file time.
WinInet::FILETIME toFileTime(const QDateTime &utc);
QDateTime fromFileTime(const WinInet::FILETIME &ft);

// Wildcard match of a listed name: "*" any run, "?" one character, letters without case.
bool wildcardMatch(const QString &pattern, const QString &name);

} // namespace FtpListing
