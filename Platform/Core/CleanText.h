#pragma once
// Names that come from outside (mail part names, decoded web addresses) shown and written
// without the characters that show nothing or change how the text around them shows.

#include <QString>

namespace CleanText {

// Controls (ESC, CR and LF among them), format characters (direction overrides such as U+202E,
// zero-width characters), lone surrogates, line and paragraph separators, non-characters.
bool isHidden(char32_t c);
// The text without them; a surrogate pair counts as one character.
QString withoutHidden(const QString &text);

} // namespace CleanText
