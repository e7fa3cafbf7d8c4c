#pragma once
// Twips (1440 per inch) against pixels, through the screen's logical DPI.

#include <QPoint>
#include <QRect>
#include <QSize>

namespace Forms::Twips {

// Twips per pixel across and down (15 at 96 DPI).
double perPixelX();
double perPixelY();

int toPixelsX(double twips);
int toPixelsY(double twips);
double fromPixelsX(int pixels);
double fromPixelsY(int pixels);

} // namespace Forms::Twips
