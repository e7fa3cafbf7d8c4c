#pragma once
// What a program's linked code asks for: the names of the box layer's named windows (each
// Boxes::Dialog call with a literal name or a name constant), read from the sources; and the
// seams declared by the linked code that a start-up left on their fallbacks. And what a user
// sees of an error that escapes a handler once a start-up ran.

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

namespace Wiring {

// The window names asked in the sources (paths, one a line, in listFile); unresolved: every
// call whose name is neither a literal nor a name constant (a variable, a parameter, an
// expression), as "file: first argument". A program's check fails on any.
QSet<QString> askedDialogNames(const QString &listFile, QStringList *unresolved = nullptr);
// The same for source texts given directly (file name -> text), for the scan's own test.
QSet<QString> askedDialogNames(const QList<QPair<QString, QString>> &sources, QStringList *unresolved = nullptr);
// The asked names that the box layer has no window for.
QStringList unregistered(const QSet<QString> &names);
// The declared seams still on their fallbacks.
QStringList seamsOnFallback();
// A button of a window whose click handler runs fail, clicked twice as a user clicks it: the
// prompts of the boxes shown, each after its title and a tab ("critical" before them when the box
// has the critical icon).
QStringList boxesOfAFailingClick(const std::function<void()> &fail);

} // namespace Wiring
