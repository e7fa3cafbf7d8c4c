#pragma once
// Captions that do not fit their controls: labels, buttons, check boxes, option buttons,
// frame titles, tabs, column headers and the window's title, measured with each control's own
// font against the rectangle its style draws the caption into.

#include <QString>
#include <QStringList>

class QWidget;

namespace CaptionFit {

// Also cut: pictures of toolbar buttons, buttons a toolbar moved past its end, and buttons,
// edit boxes, lists, frames and tab controls the window shows only in part.
//
// One line per caption that is cut: "<window>.<control>(<index>) \"caption\": needs W×H px,
// has w×h". Controls count when they show with the window (a page of a tab control counts
// whichever tab is open); hidden controls do not.
QStringList misfits(QWidget *window);

// The shown buttons of the window whose caption is one of the usual English button words
// ("Cancel", "Close", "Yes", "No", "Help", "Apply", "Browse", "System Info"): one line each.
QStringList englishButtons(QWidget *window);

} // namespace CaptionFit
