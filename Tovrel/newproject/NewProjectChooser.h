#pragma once
// The new-project chooser without its window: which kinds need a current project, which one
// the window starts with, and what OK does with the chosen kind. The window is the box
// layer's dialog "frmTypPrj" (arguments projectSet; answer kind, 0 for Отмена).

#include "Tovrel/newproject/NewProjectHost.h"

#include <QString>

namespace NewProject {

// The option's caption, "" for None or an unknown number.
QString kindCaption(Kind kind);
// Kinds 7 to 10 (mail and address-book objects) need no current project.
bool needsProject(Kind kind);
bool kindEnabled(Kind kind, bool projectSet);
// Kind 1 with a current project, else kind 7.
Kind initialKind(bool projectSet);

// Shows the chooser and makes what the user chose.
void choose(Host &host);
// OK of the chooser with that kind (a kind that needs a project is refused without one).
void make(Kind kind, Host &host);

} // namespace NewProject
