#pragma once
// VB's Screen object (size in twips, twips per pixel, the application-wide mouse pointer) and
// LockWindowUpdate, which suspends the drawing of one window while a list is filled.

class QWidget;

namespace Forms::Screen {

double Width();
double Height();
double TwipsPerPixelX();
double TwipsPerPixelY();
// Screen.MousePointer: 0 default, 11 hourglass...; applies to every window of the program.
int MousePointer();
void setMousePointer(int pointer);

} // namespace Forms::Screen

namespace Forms {

// Suspends the drawing of window until LockWindowUpdate(nullptr); one window at a time.
// Returns true as the platform call does.
bool LockWindowUpdate(QWidget *window);

} // namespace Forms
