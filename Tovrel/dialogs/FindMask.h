#pragma once
// The shell's wildcard test of one name against one mask, as the file search uses it.

#include <QString>
#include <QStringView>
#include <string>

namespace Dialogs {

// Both are trimmed; "*" skips any run of characters, "?" takes one; a run of plain characters
// after "*" is taken at its first occurrence from the current place (no later one is tried);
// letters compare without regard to case. True only when mask and name end together.
bool IsMask(const QString &name, const QString &mask);

// One mask made ready for many names: matches(name) is IsMask(name, mask), the mask trimmed
// and case-folded once.
class FindMask {
public:
    explicit FindMask(const QString &mask);
    bool matches(QStringView name) const;
    // The same for a name of plain ASCII bytes (letters of any case, no control characters).
    bool matchesAscii(const char *name, size_t length) const;

private:
    std::u16string m_mask;
};

} // namespace Dialogs
