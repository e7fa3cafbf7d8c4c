#pragma once
// The seams of the libraries that a program fills at start-up (a host, a link, a handler) and
// that otherwise answer with a fallback. Each seam declares itself here, in the file that holds
// it, with a query whether a program installed its own; a program's wiring check lists the
// seams of the code it links and finds those left on their fallbacks.

#include <QString>

#include <functional>
#include <vector>

namespace Seams {

struct Seam {
    QString name;                      // the seam's setter, e.g. "Dialogs::setShellLink"
    std::function<bool()> installed;   // true once a program installed its own
};

// Declares a seam (meant for a namespace-scope initialiser in the seam's own file); returns
// true so that the call can initialise a constant.
bool declare(const QString &name, std::function<bool()> installed);
// Every seam declared by the code linked into the program, in the order of declaration.
const std::vector<Seam> &all();

} // namespace Seams
