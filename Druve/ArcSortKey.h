#pragma once
// Sort keys of archive paths (internal to Druve): the text comparison of the system (case
// folded, "ё" right after "е") applied name by name: "/" and "\" are one separator that sorts
// before every other character, so every folder is directly followed by all its members.

#include <QString>

namespace ArcSortKey {

QString make(const QString &path);
// -1, 0 or 1.
int compare(const QString &a, const QString &b);

} // namespace ArcSortKey
