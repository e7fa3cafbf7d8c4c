/*
 * Answers screen questions from Qt's primary screen and keeps two pieces of program-wide state:
 * the mouse pointer in force and the one window whose drawing is suspended.
 */
#include "Platform/Forms/Screen.h"

#include "Platform/Forms/Control.h"
#include "Platform/Forms/Twips.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace Forms::Screen {

namespace {
int g_pointer = 0;
}

double Width()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? Twips::fromPixelsX(s->geometry().width()) : 0;
}

double Height()
{
    const QScreen *s = QGuiApplication::primaryScreen();
    return s ? Twips::fromPixelsY(s->geometry().height()) : 0;
}

double TwipsPerPixelX() { return Twips::perPixelX(); }
double TwipsPerPixelY() { return Twips::perPixelY(); }
int MousePointer() { return g_pointer; }

void setMousePointer(int pointer)
{
    // Qt stacks override cursors, so the former one is taken off before another is pushed; at most
    // one of ours is there.
    if (g_pointer != 0)
        QApplication::restoreOverrideCursor();
    g_pointer = 0;
    const int shape = cursorShapeOf(pointer);
    // A negative shape pushes nothing, and MousePointer then reads 0.
    if (shape >= 0) {
        QApplication::setOverrideCursor(QCursor(Qt::CursorShape(shape)));
        g_pointer = pointer;
    }
}

} // namespace Forms::Screen

namespace Forms {

bool LockWindowUpdate(QWidget *window)
{
    static QPointer<QWidget> locked;
    // A window locked earlier draws again first; the QPointer is null if it was deleted meanwhile.
    if (locked)
        locked->setUpdatesEnabled(true);
    locked = window;
    if (window)
        window->setUpdatesEnabled(false);
    return true;
}

} // namespace Forms
