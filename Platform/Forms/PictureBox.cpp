/*
 * Paints two picture widgets and turns their mouse input into signals. PictureBox works in layers:
 * the background colour, the picture, a transparent canvas that holds what PaintPicture draws, and
 * the border. The canvas is made on demand by ensureCanvas and dropped by Cls or a new picture,
 * and PictureBox::Image flattens the layers below the border into a new picture. PictureBox takes
 * and reports coordinates in twips, while it paints in pixels.
 */
#include "Platform/Forms/PictureBox.h"

#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/OleColor.h"
#include "Platform/Forms/Twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace Forms {

PictureBox::PictureBox(QWidget *parent, const QString &name, int index)
    : QWidget(containerOf(parent))
    , Control(this, name, index)
{
}

void PictureBox::setPicture(const Forms::Picture &picture)
{
    m_picture = picture;
    if (m_autoSize && !picture.isNull())
        resize(picture.size());
    // Dropped after the resize, because a resize with AutoRedraw on can make a canvas from the old
    // drawing.
    m_canvas = QPixmap();
    update();
}

void PictureBox::setAutoSize(bool on)
{
    m_autoSize = on;
    if (on && !m_picture.isNull())
        resize(m_picture.size());
}

void PictureBox::setBackColor(qint64 color)
{
    m_backColor = color;
    update();
}

void PictureBox::ensureCanvas()
{
    if (m_canvas.size() == size())
        return;
    // A side of 0 pixels becomes 1, since QPainter cannot draw on a null pixmap. The old drawing
    // is copied to the top left, so shrinking from 100 to 60 pixels cuts off the right 40 for
    // good.
    QPixmap canvas(size().expandedTo(QSize(1, 1)));
    canvas.fill(Qt::transparent);
    if (!m_canvas.isNull()) {
        QPainter p(&canvas);
        p.drawPixmap(0, 0, m_canvas);
    }
    m_canvas = canvas;
}

void PictureBox::Cls()
{
    m_canvas = QPixmap();
    update();
}

void PictureBox::PaintPicture(const Forms::Picture &picture, double x, double y, double width, double height)
{
    ensureCanvas();
    QPainter p(&m_canvas);
    const QPoint at(Twips::toPixelsX(x), Twips::toPixelsY(y));
    // Both sizes must be positive to scale; the default of -1 draws the picture at its own pixel
    // size.
    if (width > 0 && height > 0)
        p.drawPixmap(QRect(at, QSize(Twips::toPixelsX(width), Twips::toPixelsY(height))), picture.pixmap());
    else
        p.drawPixmap(at, picture.pixmap());
    p.end();
    update();
}

Forms::Picture PictureBox::Image() const
{
    QPixmap out(size().expandedTo(QSize(1, 1)));
    out.fill(oleColor(m_backColor));
    QPainter p(&out);
    if (!m_picture.isNull())
        p.drawPixmap(0, 0, m_picture.pixmap());
    if (!m_canvas.isNull())
        p.drawPixmap(0, 0, m_canvas);
    p.end();
    return Forms::Picture(out);
}

double PictureBox::ScaleWidth() const { return Twips::fromPixelsX(width()); }
double PictureBox::ScaleHeight() const { return Twips::fromPixelsY(height()); }

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), oleColor(m_backColor));
    if (!m_picture.isNull())
        p.drawPixmap(0, 0, m_picture.pixmap());
    if (!m_canvas.isNull())
        p.drawPixmap(0, 0, m_canvas);
    if (m_border == 1) {
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBox::mousePressEvent(QMouseEvent *e)
{
    emit MouseDown(vbButton(e->button()), shiftState(e->modifiers()), Twips::fromPixelsX(int(e->position().x())),
                   Twips::fromPixelsY(int(e->position().y())));
}

void PictureBox::mouseReleaseEvent(QMouseEvent *e)
{
    // Click comes before MouseUp, and only when the left button is released inside the box.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit Click();
    emit MouseUp(vbButton(e->button()), shiftState(e->modifiers()), Twips::fromPixelsX(int(e->position().x())),
                 Twips::fromPixelsY(int(e->position().y())));
}

// QWidget's own handler would call mousePressEvent, so leaving it out keeps the second press from
// firing MouseDown.
void PictureBox::mouseDoubleClickEvent(QMouseEvent *) { emit DblClick(); }

void PictureBox::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    if (m_autoRedraw)
        ensureCanvas();
}

Image::Image(QWidget *parent, const QString &name, int index)
    : QWidget(containerOf(parent))
    , Control(this, name, index)
{
}

void Image::setPicture(const Forms::Picture &picture)
{
    m_picture = picture;
    // Without Stretch the widget takes the picture's size; a null picture leaves the size as it
    // was.
    if (!m_stretch && !picture.isNull())
        resize(picture.size());
    update();
}

void Image::paintEvent(QPaintEvent *)
{
    if (m_picture.isNull())
        return;
    QPainter p(this);
    if (m_stretch)
        p.drawPixmap(rect(), m_picture.pixmap());
    else
        p.drawPixmap(0, 0, m_picture.pixmap());
}

void Image::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        emit Click();
}

} // namespace Forms
