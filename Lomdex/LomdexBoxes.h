#pragma once
// The address book's message and input boxes: a box that gives no title of its own carries the
// library's title, whichever program shows it.

#include "Platform/Core/Boxes.h"

#include <QPoint>
#include <QString>

namespace Lomdex {

// "Адресная книга Tovrel".
QString LibraryTitle();

int MsgBox(const QString &prompt, int style = Boxes::vbOKOnly, const QString &title = {});
QString InputBox(const QString &prompt, const QString &title = {}, const QString &defaultText = {});
// The input box with its top-left corner at a point of the screen (pixels).
QString InputBox(const QString &prompt, const QString &title, const QString &defaultText, QPoint at);

} // namespace Lomdex
