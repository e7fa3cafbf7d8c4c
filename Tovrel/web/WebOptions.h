#pragma once
// The two system-wide switches of the browser: offline work (the internet layer's one connected
// state, which every browser window and the main window show) and the picture option.

#include <QString>

namespace WebOptions {

// The picture option ("Display Inline Images" of the browser's settings; on only for "yes",
// letter case and blanks around it aside, which a new registry holds).
bool IsInlineImagesOn();
// Switches the picture option; the new state.
bool TogglePictureMode();
// Offline work as the internet layer keeps it.
bool IsOffline();
// Switches between offline and online work; false when the layer refused (the state stays).
bool ToggleOfflineMode();

} // namespace WebOptions
