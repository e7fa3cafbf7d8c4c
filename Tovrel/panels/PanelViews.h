#pragma once
// View modes of a panel: the pair (list view View, LargeIconOnly), what a mode command does to
// a panel in a given state, the mode the menus mark, and the view keys of a panel's settings
// section (View, LargeIconOnly, SortKey, SortOrder, textBackground, Width1..Width4).

#include "Tovrel/services/ShellState.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace PanelViews {

enum class Mode { LargeIcons, SmallIcons, List, List2, Table, Table2 };
constexpr int ModeCount = 6;

// The View a mode sets, and whether it shows large icons in list or table view.
int viewOf(Mode mode);
bool largeOnlyOf(Mode mode);
// The status-bar text of a mode ("LargeIcon", "SmallIcon", "Список", "Список 2", "Таблица",
// "Таблица 2").
QString statusText(Mode mode);
// The main-menu item and context-menu key of a mode ("mnuViewLarge", "mnuPopViewLarge"...).
QString menuName(Mode mode);
QString popKey(Mode mode);
// The mode the menus mark for a panel's View and LargeIconOnly; false when none (a View out of
// 0..3).
bool markedMode(int view, int largeIconOnly, Mode &mode);

// What a mode command does to a panel.
enum class Equalize { None, IconsFromSmall, SmallFromIcons };
struct Step {
    int largeIconOnly = 0;   // the panel's flag after the command
    bool relist = false;     // list the panel again
    // IconsFromSmall: the list's Icons becomes its SmallIcons list and every row's large key its
    // small key; SmallFromIcons: SmallIcons becomes Icons and every small key the large key.
    Equalize equalize = Equalize::None;
    bool fillInfo = false;   // fill the size, date and attribute columns before the view changes
    int view = 0;            // the View set
};
// needsListing(oldView, newView): whether the panel's listing must change (IsNavigateNeeded).
Step decide(Mode mode, int view, int largeIconOnly, const std::function<bool(int, int)> &needsListing);

// The view keys of one panel section, as the shell's state keeps them.
using Keys = PanelView;
// A width in twips as a single-precision number is written: whole numbers without fraction.
QString widthText(double twips);
// The nine key names and values in the order they are written.
std::array<std::pair<QString, QString>, 9> keyValues(const Keys &keys);
// Writes the nine keys of a section, in their order, through write(section, key, value).
void writeKeys(const QString &section, const Keys &keys,
               const std::function<void(const QString &, const QString &, const QString &)> &write);

} // namespace PanelViews
