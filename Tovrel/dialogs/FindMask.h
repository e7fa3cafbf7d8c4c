#pragma once
// The shell's wildcard test of one name against one mask, as the file search uses it.

#include <QString>

namespace Dialogs {

// Both are trimmed; "*" skips any run of characters, "?" takes one; a run of plain characters
// after "*" is taken at its first occurrence from the current place (no later one is tried);
// letters compare without regard to case. True only when mask and name end together.
bool IsMask(const QString &name, const QString &mask);

} // namespace Dialogs
