#pragma once
// The main toolbar's buttons from left to right (separators included, as the toolbar indexes
// them): key, style, description, tool tip, the menu command a button runs and whether a click
// records the button's pressed state.

#include <QString>
#include <span>

namespace MainToolbar {

enum class Kept {
    No,
    Yes,
    // "Work": only when the right panel showed works before the click.
    WhenWorks,
    // "Folders": unless the chooser's first question was cancelled.
    UnlessCancelled,
};

struct Entry {
    const char *key;         // "" for a separator
    int style;               // Forms::Button style (0 plain, 1 check, 3 separator, 5 drop-down)
    const char *description;
    const char *tip;         // "" none
    const char *command;     // the main-menu command run by the click ("" the button's own logic)
    Kept kept;
};

// The 39 entries: 30 buttons and 9 separators.
std::span<const Entry> entries();
// The entry of a key, nullptr for a key not in the table.
const Entry *find(const QString &key);

} // namespace MainToolbar
