#pragma once
// The filter of the program pickers. Its one entry, "Программы", lists the files the user may
// run: its mask is no name pattern, the Qt provider shows the executable files under it (and
// the folders to walk through). Header only, for the windows that ask for a program.

#include <QString>

namespace Boxes {

// The mask of a filter entry ("Name|<executable>") that lists executable files.
inline const QString kExecutableMask = QStringLiteral("<executable>");

// "Программы|<executable>"
inline QString programFilter()
{
    return QStringLiteral("Программы|") + kExecutableMask;
}

} // namespace Boxes
