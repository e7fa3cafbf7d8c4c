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
// OK of the chooser with that kind (a kind that needs a project is refused without one); an
// error of a step is told in the chooser's box.
void make(Kind kind, Host &host);
// The chooser's error box: "Ошибка в модуле fmTypPrj ", a line break, the number, a blank and
// the description, with no icon.
void chooserError(int number, const QString &description);

} // namespace NewProject
