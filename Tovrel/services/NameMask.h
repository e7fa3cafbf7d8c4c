#pragma once
// The shell's wildcard test of one name against one mask, shared by the FTP listing, the file
// search and the launcher's test for web pages.

#include <QString>
#include <QStringView>
#include <string>

namespace NameMask {

// Blanks around both are cut; the mask is read from left to right: "*" skips any run of
// characters (a mask ending in "*" takes the rest of the name at once), "?" takes one character
// and at the name's end steps past it unless it is the mask's last character ("a?*" is "a"), a
// run of other characters stands at the current place of the name when it begins the mask or
// follows "?", and after "*" is taken at its first occurrence from the current place on (no
// later one is tried, so "a.txt.txt" is no "*.txt"); letters compare without regard to case.
// True when the mask is used up with the name, or ends in "*"; an empty mask matches nothing.
bool IsMask(const QString &name, const QString &mask);

// One mask made ready for many names: matches(name) is IsMask(name, mask), the mask trimmed and
// case-folded once.
class Mask {
public:
    explicit Mask(const QString &mask);
    bool matches(QStringView name) const;
    // The same for a name of plain ASCII bytes (letters of any case, no control characters).
    bool matchesAscii(const char *name, size_t length) const;

private:
    std::u16string m_mask;
};

} // namespace NameMask
