#pragma once
// Sort keys of archive paths (internal to Druve): the text comparison of the system (case
// folded, "ё" right after "е") with "/" and "\" as one separator, computed once per path.

#include <QString>

namespace ArcSortKey {

QString make(const QString &path);
// -1, 0 or 1; keys of two paths compare as Vb::TextCompare compares the paths with "/" as "\".
int compare(const QString &a, const QString &b);

} // namespace ArcSortKey
