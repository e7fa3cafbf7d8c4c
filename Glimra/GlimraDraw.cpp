/*
 * Supplies the colour, image and background helpers that the themed painters draw with. Functions
 * that change the pen, brush or transform of the caller's painter do so between save and restore,
 * so the caller's settings survive. FillParentBackground looks up the control's container, passes
 * through frames by calling itself, and paints either a tab body gradient or the fill from
 * containerColor with a picture box's picture over it.
 */
#include "Glimra/GlimraDraw.h"

#include "Glimra/MakeGlimra.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/OleColor.h"
#include "Platform/Forms/PictureBox.h"

#include <QGroupBox>
#include <QPainter>
#include <QStackedWidget>
#include <QTabWidget>

namespace GlimraDraw {

// Keeping the low 32 bits turns a sign-extended system colour such as -2147483633 into 2147483663
// (0x8000000F) before the conversion.
QColor TranslateColor(qint64 value) { return Forms::oleColor(value & 0xFFFFFFFFLL); }

int HiWord(qint32 lParam) { return lParam / 65536; }
int LoWord(qint32 lParam) { return lParam - 65536 * (lParam / 65536); }

QImage MaskedImage(const QImage &image, const QColor &transparent)
{
    // ARGB32 holds one unpremultiplied QRgb per pixel, which the cast and the RGB comparison below
    // rely on. The non-const scanLine detaches out, so the caller's image keeps its pixels.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = transparent.rgb() & 0xFFFFFF;
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            if ((line[x] & 0xFFFFFF) == key)
                line[x] = 0;
    }
    return out;
}

void DrawTransparentBitmap(QPainter &p, const QPixmap &picture, int x, int y, int width, int height,
                           const QColor &transparent)
{
    if (picture.isNull())
        return;
    const QImage masked = MaskedImage(picture.toImage(), transparent);
    // Each side falls back alone: a 16 by 16 picture with width 32 and height 0 is stretched to 32
    // by 16. Masking comes before scaling, so the colour is matched on source pixels.
    const QSize size(width > 0 ? width : masked.width(), height > 0 ? height : masked.height());
    p.drawImage(QRect(QPoint(x, y), size), masked);
}

void DrawDisabledPicture(QPainter &p, const QPixmap &picture, int x, int y)
{
    if (picture.isNull())
        return;
    // Embossed: a white copy one pixel down and right, a grey copy over it, each in the
    // picture's own shape.
    QImage shape = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    // SourceIn keeps the alpha already in the copy and replaces its colour, so the picture's
    // transparency alone shapes the result.
    auto tinted = [&](const QColor &c) {
        QImage t = shape;
        QPainter tp(&t);
        tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tp.fillRect(t.rect(), c);
        return t;
    };
    p.drawImage(x + 1, y + 1, tinted(Qt::white));
    p.drawImage(x, y, tinted(QColor(0x80, 0x80, 0x80)));
}

void DrawRectOutline(QPainter &p, const QRect &r)
{
    p.save();
    p.setBrush(Qt::NoBrush);
    // With a one-pixel pen drawRect covers one pixel more than the given size each way, so a 10 by
    // 10 outline must be passed as 9 by 9 to stay inside r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

void DrawCheckGlyph(QPainter &p, const QRect &column, bool radio, int state)
{
    const QRect box(column.left(), column.top() + (column.height() - 13) / 2, 13, 13);
    // The states run in fours: 7 is checked and pressed, 10 mixed and hot, 12 mixed and disabled.
    const bool disabled = state == 4 || state == 8 || state == 12;
    const bool hot = state == 2 || state == 6 || state == 10;
    const bool pressed = state == 3 || state == 7 || state == 11;
    const bool checked = state >= 5 && state <= 8;
    const bool mixed = state >= 9;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, radio);
    p.setPen(disabled ? Look::disabledBorder : Look::glyphBorder);
    p.setBrush(pressed ? Look::pressedTop : disabled ? Look::disabledFace : QColor(Qt::white));
    if (radio)
        p.drawEllipse(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    else
        p.drawRect(box.adjusted(0, 0, -1, -1));
    if (hot) {
        p.setPen(QPen(Look::hot, 1));
        p.setBrush(Qt::NoBrush);
        if (radio)
            p.drawEllipse(QRectF(box).adjusted(1.5, 1.5, -1.5, -1.5));
        else
            p.drawRect(box.adjusted(1, 1, -2, -2));
    }
    const QColor mark = disabled ? Look::disabledBorder : Look::check;
    if (checked && radio) {
        p.setPen(Qt::NoPen);
        p.setBrush(mark);
        p.drawEllipse(QRectF(box).adjusted(4, 4, -4, -4));
    } else if (checked) {
        p.setPen(QPen(mark, 2));
        p.drawPolyline(QPolygon({box.topLeft() + QPoint(3, 6), box.topLeft() + QPoint(5, 9), box.topLeft() + QPoint(10, 3)}));
    } else if (mixed) {
        p.fillRect(box.adjusted(3, 3, -4, -4), mark);
    }
    p.restore();
}

QColor containerColor(const QWidget *container)
{
    if (!container)
        return {};
    if (auto *box = qobject_cast<const Forms::PictureBox *>(container))
        return TranslateColor(box->BackColor());
    if (auto *list = qobject_cast<const Forms::ListView *>(container))
        return TranslateColor(list->BackColor());
    return container->palette().color(container->backgroundRole());
}

namespace {

// The tabbed dialog whose page is w, or nullptr.
const QTabWidget *tabsOfPage(const QWidget *w)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page's grandparent is the
    // dialog; a stack outside a tab widget yields nullptr.
    const QWidget *stack = w ? w->parentWidget() : nullptr;
    if (!qobject_cast<const QStackedWidget *>(stack))
        return nullptr;
    return qobject_cast<const QTabWidget *>(stack->parentWidget());
}

} // namespace

void FillParentBackground(QPainter &p, const QWidget *control)
{
    const QWidget *container = control ? control->parentWidget() : nullptr;
    if (!container)
        return;
    if (const QTabWidget *tabs = tabsOfPage(container); tabs || qobject_cast<const QTabWidget *>(container)) {
        // The page body, exactly as the dialog draws it around the control; nothing without a
        // visual style (there is no body to draw then).
        if (!MakeGlimra::themeActive())
            return;
        const QWidget *dialog = tabs ? tabs : container;
        const QRect page = tabs ? QRect(container->mapTo(dialog, QPoint(0, 0)), container->size()) : dialog->rect();
        QLinearGradient g(0, page.top(), 0, page.bottom());
        g.setColorAt(0, Look::tabBody);
        g.setColorAt(1, QColor(0xF4, 0xF3, 0xEE));
        // The painter starts at the control's corner. With the page at (2, 24) and the control at
        // (30, 60) on it, origin is (32, 84); shifting by its negative lets the page be filled in
        // dialog coordinates, so neighbouring controls show one unbroken gradient.
        const QPoint origin = control->mapTo(dialog, QPoint(0, 0));
        p.save();
        p.translate(-origin);
        p.fillRect(page, g);
        p.restore();
        return;
    }
    if (qobject_cast<const QGroupBox *>(container)) {
        // A frame is transparent: what lies under it lies under its controls.
        p.save();
        p.translate(-control->pos());
        // The frame now takes the control's place, and the offsets add up: for a control at (10,
        // 20) in a frame at (5, 5), a picture box's picture starts at (-15, -25).
        FillParentBackground(p, container);
        p.restore();
        return;
    }
    p.fillRect(QRect(QPoint(0, 0), control->size()), containerColor(container));
    if (auto *box = qobject_cast<const Forms::PictureBox *>(container); box && !box->Picture().isNull())
        p.drawPixmap(-control->pos(), box->Picture().pixmap());
}

} // namespace GlimraDraw
