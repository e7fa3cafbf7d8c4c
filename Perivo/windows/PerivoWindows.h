#pragma once
// The mail library's windows, registered under the names Perivo asks the box layer for.

#include <QString>

class Perivo;
class QWidget;
namespace Html {
struct ViewEvent;
}

namespace PerivoWindows {

// Registers every window of this library with the box layer (once per program).
void registerWindows();

// The status text for a mouse move over a letter view (Perivo::DHTMLEdit_GetStatusText); the
// view's window shows the busy pointer while the view loads and the default one otherwise.
QString DHTMLEdit_GetStatusText(const Perivo &perivo, QWidget &view, bool busy, const Html::ViewEvent &DHTMLEdit1);

} // namespace PerivoWindows
