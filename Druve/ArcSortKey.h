#pragma once
// Sort keys of archive paths (internal to Druve), computed on the fly from a path's UTF-8
// bytes: the text comparison of the system (case folded, "ё" right after "е") applied name by
// name: "/" and "\" are one separator that sorts before every other character, so every folder
// is directly followed by all its members.
//
// The key of a path is a byte string without zero bytes in which bytes compare as the
// characters do: the separator (and the characters 0 and 1) give 1, ASCII gives its lower-case
// byte, any other character its folded code point ("ё" moved between "е" and "ж") in the
// UTF-8 form, which keeps the order of code points.

#include <QByteArray>
#include <QtGlobal>

namespace ArcSortKey {

// -1, 0 or 1: the keys of two UTF-8 paths compared.
int compare(const char *a, qsizetype aLength, const char *b, qsizetype bLength);
inline int compare(const QByteArray &a, const QByteArray &b)
{
    return compare(a.constData(), a.size(), b.constData(), b.size());
}
// The number of bytes of path whose key equals the key of prefix, or -1 when the key of path
// does not begin with it.
qsizetype prefixLength(const char *path, qsizetype pathLength, const char *prefix, qsizetype prefixLength);
// count (1 to 8) key bytes from position depth of the key, big-endian, zeros past its end;
// ascii tells that the path is ASCII, whose key has one byte per byte.
quint64 digit(const char *path, qsizetype length, qsizetype depth, int count, bool ascii);
// How many leading bytes of two ASCII paths have the same key bytes.
qsizetype commonLength(const char *a, qsizetype aLength, const char *b, qsizetype bLength);
// True when every byte is below 0x80.
bool isAscii(const char *bytes, qsizetype length);

} // namespace ArcSortKey
