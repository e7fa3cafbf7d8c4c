#pragma once
// OLE colours: 0x00BBGGRR, or 0x80000000 + a system colour index (window text 0x80000008,
// window background 0x80000005).

#include <QColor>

namespace Forms {

constexpr qint64 vbWindowBackground = 0x80000005;
constexpr qint64 vbWindowText = 0x80000008;
constexpr qint64 vbButtonFace = 0x8000000F;
constexpr qint64 vbHighlight = 0x8000000D;
constexpr qint64 vbHighlightText = 0x8000000E;

QColor oleColor(qint64 value);
qint64 toOleColor(const QColor &color);
inline qint64 RGB(int r, int g, int b) { return qint64(r & 255) | qint64(g & 255) << 8 | qint64(b & 255) << 16; }

} // namespace Forms
