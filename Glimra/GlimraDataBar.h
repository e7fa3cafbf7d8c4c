#pragma once
// The themed look of the data control's navigator bar: the four arrows as themed push buttons
// with a hot look that follows the pointer and a pressed look for the button the left button
// went down on, the caption box as a themed edit field. The bar keeps its clicks; what the
// painter knows lives in the bar's dynamic properties "Hot" (pointer over the bar), "hNumber"
// (hot button 1..4) and "pNumber" (pressed button 1..4), an absent one reading 0.

#include <QEvent>

class QPainter;
class QWidget;

namespace Forms {
class DataBar;
}

namespace GlimraDataBar {

// Paints bar from now on while a visual style is active (once, however often it is called).
void install(Forms::DataBar *bar);

// The hot and pressed indexes after an event of type at x (bar coordinates): a press sets the
// pressed button and clears the hot one, a release anywhere clears both, a move sets the hot
// button (over the first it also clears the pressed one), over the caption box both clear,
// leaving clears the hot one. True when either index changed.
bool track(Forms::DataBar *bar, QEvent::Type type, int x);
int hotIndex(const QWidget *bar);
int pressedIndex(const QWidget *bar);
// A button's state: 1 normal, 2 hot, 3 pressed (hot wins).
int buttonState(const QWidget *bar, int button);

// The themed drawing of the whole bar.
void paint(QPainter &p, Forms::DataBar *bar);

} // namespace GlimraDataBar
