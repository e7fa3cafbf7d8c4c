#include "Lomdex/LomdexBoxes.h"

namespace Lomdex {

namespace {
QString titled(const QString &title) { return title.isEmpty() ? LibraryTitle() : title; }
} // namespace

QString LibraryTitle() { return QStringLiteral("Адресная книга Tovrel"); }

int MsgBox(const QString &prompt, int style, const QString &title) { return Boxes::MsgBox(prompt, style, titled(title)); }

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    return Boxes::InputBox(prompt, titled(title), defaultText);
}

QString InputBox(const QString &prompt, const QString &title, const QString &defaultText, QPoint at)
{
    return Boxes::InputBox(prompt, titled(title), defaultText, at);
}

} // namespace Lomdex
