/*
 * Converts between colour numbers and QColor: with bit 31 set, the low byte picks an application
 * palette colour; otherwise the bytes from the lowest up are red, green and blue.
 */
#include "Platform/Forms/OleColor.h"

#include <QApplication>
#include <QPalette>

namespace Forms {

QColor oleColor(qint64 value)
{
    // A negative 32-bit value widened to qint64 passes too: -2147483643 has low byte 5 and gives
    // Base.
    if (value & 0x80000000LL) {
        const QPalette p = QApplication::palette();
        switch (int(value & 0xFF)) {
        case 5: return p.color(QPalette::Base);
        case 8: return p.color(QPalette::Text);
        case 13: return p.color(QPalette::Highlight);
        case 14: return p.color(QPalette::HighlightedText);
        case 15: return p.color(QPalette::Button);
        case 18: return p.color(QPalette::ButtonText);
        case 17: return p.color(QPalette::Disabled, QPalette::Text);
        case 11: case 10: return p.color(QPalette::Mid);
        case 24: return p.color(QPalette::ToolTipBase);
        case 23: return p.color(QPalette::ToolTipText);
        default: return p.color(QPalette::Window);
        }
    }
    // 0xFF8040 gives red 64, green 128, blue 255.
    return QColor(int(value & 255), int(value >> 8 & 255), int(value >> 16 & 255));
}

qint64 toOleColor(const QColor &c)
{
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace Forms
