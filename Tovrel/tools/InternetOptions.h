#pragma once
// The internet options the address dialog's toolbar switches: working offline, and whether
// web pages show their pictures (the one browser option the shell writes).

#include <QString>

namespace InternetOptions {

bool isOffline();
// Goes offline (or online); true when the state took.
bool setOffline(bool offline);

// "Display Inline Images" of the browser settings is "yes" (blanks and letter case ignored).
bool inlineImagesOn();
// Writes "yes" or "no"; true when reading it back gives the wanted state.
bool setInlineImages(bool on);

} // namespace InternetOptions
