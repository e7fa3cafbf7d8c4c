/*
 * Converts lengths by dividing 1440 twips per inch by the primary screen's logical DPI, read
 * afresh on each call.
 */
#include "Platform/Forms/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace Forms::Twips {

namespace {
double dpi(bool horizontal)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double d = screen ? (horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY()) : 96.0;
    // Without a screen or a usable DPI, 96 keeps the divisor above zero.
    return d > 0 ? d : 96.0;
}
} // namespace

double perPixelX() { return 1440.0 / dpi(true); }
double perPixelY() { return 1440.0 / dpi(false); }

// Rounds to the nearest pixel: at 96 DPI, 100 twips / 15 = 6.67 gives 7.
int toPixelsX(double twips) { return int(std::lround(twips / perPixelX())); }
int toPixelsY(double twips) { return int(std::lround(twips / perPixelY())); }
double fromPixelsX(int pixels) { return pixels * perPixelX(); }
double fromPixelsY(int pixels) { return pixels * perPixelY(); }

} // namespace Forms::Twips
