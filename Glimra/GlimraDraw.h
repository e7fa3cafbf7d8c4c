#pragma once
// GlimraDraw: the helpers that all painters of the themed-drawing library share, and the colours
// of the themed look.

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QRect>

class QPainter;
class QWidget;

namespace GlimraDraw {

// A colour property value (0x00BBGGRR, or the top bit and a system colour index) as a colour.
QColor TranslateColor(qint64 value);
// The x (low word) and y (high word) of a packed mouse position.
int LoWord(qint32 lParam);
int HiWord(qint32 lParam);

// The image with every pixel of the transparent colour made fully transparent (the mask colour
// of a bitmap). Pixels are compared on their RGB values.
QImage MaskedImage(const QImage &image, const QColor &transparent);
// Draws a bitmap with one colour left out at (x, y); a width or height of 0 takes the source's.
void DrawTransparentBitmap(QPainter &p, const QPixmap &picture, int x, int y, int width, int height,
                           const QColor &transparent);
// Draws a picture in the disabled (embossed grey) look at (x, y).
void DrawDisabledPicture(QPainter &p, const QPixmap &picture, int x, int y);
// The one-pixel outline of a rectangle in the painter's pen.
void DrawRectOutline(QPainter &p, const QRect &r);

// A themed check box or option button glyph, 13 by 13, centred down the left of column; states
// 1..4 unchecked, 5..8 checked, 9..12 mixed, each normal, hot, pressed, disabled.
void DrawCheckGlyph(QPainter &p, const QRect &column, bool radio, int state);

// The colour a container shows: its BackColor where it has one, else its window colour.
QColor containerColor(const QWidget *container);
// Paints into p, in the coordinates of control, what the control's container shows under it: the
// body of a tab page, through a frame to what lies under the frame, or the container's colour
// and the piece of its picture under the control.
void FillParentBackground(QPainter &p, const QWidget *control);

// Colours of the themed look.
namespace Look {
inline const QColor border(0x00, 0x3C, 0x74);
inline const QColor faceTop(0xFF, 0xFF, 0xFF);
inline const QColor faceBottom(0xE3, 0xE3, 0xDB);
inline const QColor pressedTop(0xD1, 0xD0, 0xC7);
inline const QColor pressedBottom(0xEE, 0xED, 0xE5);
inline const QColor hot(0xF8, 0xB3, 0x30);
inline const QColor hotLight(0xFF, 0xF0, 0xCF);
inline const QColor defaulted(0x69, 0x82, 0xEE);
inline const QColor disabledBorder(0xC9, 0xC7, 0xBA);
inline const QColor disabledFace(0xF5, 0xF4, 0xEA);
inline const QColor disabledText(0xA1, 0xA1, 0x92);
inline const QColor text(0x00, 0x00, 0x00);
inline const QColor groupLine(0xD0, 0xD0, 0xBF);
inline const QColor groupText(0x00, 0x46, 0xD5);
inline const QColor check(0x21, 0xA1, 0x21);
inline const QColor glyphBorder(0x1C, 0x51, 0x80);
inline const QColor trough(0x68, 0x68, 0x68);
inline const QColor chunk(0x2F, 0xBE, 0x2F);
inline const QColor status(0xEC, 0xE9, 0xD8);
inline const QColor statusLine(0xAE, 0xA5, 0x92);
inline const QColor tabBorder(0x91, 0x9B, 0x9C);
inline const QColor tabBody(0xFC, 0xFC, 0xFE);
inline const QColor tabSelected(0xFF, 0xC8, 0x3C);
inline const QColor tabHot(0xE6, 0x8B, 0x2C);
inline const QColor header(0xEB, 0xEA, 0xDB);
inline const QColor headerLine(0xD6, 0xD2, 0xC2);
inline const QColor listBorder(0x7F, 0x9D, 0xB9);
inline const QColor toolbar(0xEF, 0xED, 0xDE);
inline const QColor toolHot(0xC1, 0xD2, 0xEE);
inline const QColor toolPressed(0x98, 0xB5, 0xE2);
inline const QColor toolBorder(0x31, 0x6A, 0xC5);
} // namespace Look

} // namespace GlimraDraw
