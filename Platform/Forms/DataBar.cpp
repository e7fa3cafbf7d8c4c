/*
 * Draws a record navigator and turns clicks on its arrows into moves of a recordset. Painting and
 * hit testing both take their rectangles from partsRect and buttonRect, so what is drawn and what
 * reacts stay aligned. A mouse press records the button in m_down, and the release calls press
 * only if it falls on the same button. press then emits Validate, moves the recordset and emits
 * Click, in that order.
 */
#include "Platform/Forms/DataBar.h"

#include "Platform/Forms/OleColor.h"
#include "Platform/Jet/DataControl.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace Forms {

DataBar::DataBar(QWidget *parent, const QString &name, int index)
    : QWidget(containerOf(parent))
    , Control(this, name, index)
{
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
    resize(200, 23);
}

// Held through a QPointer and not owned: if the data control is deleted, m_data becomes null and
// press does nothing.
void DataBar::setDataControl(Dao::DataControl *data)
{
    m_data = data;
}

void DataBar::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void DataBar::setCaptionAlignment(Qt::Alignment alignment)
{
    // Vertical flags are dropped, because paintEvent adds its own vertical centring.
    m_captionAlignment = alignment & Qt::AlignHorizontal_Mask;
    update();
}

QRect DataBar::captionTextRect(const QRect &R, Qt::Alignment alignment)
{
    const QRect K = captionRect(R);
    return alignment & Qt::AlignHCenter ? K : K.adjusted(3, 0, 0, 0);
}

void DataBar::setAppearance(int appearance)
{
    m_appearance = appearance;
    update();
}

void DataBar::setBackColor(qint64 color)
{
    m_backColor = color;
    update();
}

QRect DataBar::partsRect() const
{
    return m_appearance == 0 ? rect() : rect().adjusted(1, 1, -1, -1);
}

QRect DataBar::buttonRect(const QRect &R, int button)
{
    // One past the last pixel, where QRect::right() would be one less. For a framed bar 200 wide,
    // R starts at 1 and is 198 wide, so right is 199 and the buttons start at 1, 20, 161 and 180.
    const int right = R.left() + R.width();
    switch (button) {
    case First: return QRect(R.left(), R.top(), ButtonWidth, R.height());
    case Previous: return QRect(R.left() + ButtonWidth, R.top(), ButtonWidth, R.height());
    case Next: return QRect(right - 2 * ButtonWidth, R.top(), ButtonWidth, R.height());
    case Last: return QRect(right - ButtonWidth, R.top(), ButtonWidth, R.height());
    default: return {};
    }
}

QRect DataBar::captionRect(const QRect &R)
{
    const int left = R.left() + 2 * ButtonWidth;
    // In the same bar the box starts at 39 and is 122 wide; qMax keeps a bar narrower than four
    // buttons from giving a negative width.
    return QRect(left, R.top(), qMax(0, R.left() + R.width() - 2 * ButtonWidth - left), R.height());
}

int DataBar::buttonAt(int x) const
{
    const QRect R = partsRect();
    for (int i = First; i <= Last; ++i) {
        const QRect b = buttonRect(R, i);
        // Both comparisons are strict: with buttons starting at 1 and 20, x = 20 belongs to
        // neither.
        if (b.left() < x && x < b.left() + b.width())
            return i;
    }
    return None;
}

QImage DataBar::arrowImage(int button)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // Triangles 5 wide and 9 high about row 7, bars 2 wide; left and right mirror each other.
    auto left = [&](int tip) {
        // Column k is 2k + 1 high, growing from one pixel at the tip to 9 at the base.
        for (int k = 0; k < 5; ++k)
            p.fillRect(tip + k, 7 - k, 1, 2 * k + 1, Qt::black);
    };
    auto right = [&](int base) {
        for (int k = 0; k < 5; ++k)
            p.fillRect(base + k, 3 + k, 1, 9 - 2 * k, Qt::black);
    };
    switch (button) {
    case First:
        p.fillRect(4, 3, 2, 9, Qt::black);
        left(6);
        break;
    case Previous: left(5); break;
    case Next: right(6); break;
    case Last:
        right(5);
        p.fillRect(10, 3, 2, 9, Qt::black);
        break;
    default: break;
    }
    return img;
}

void DataBar::press(int button)
{
    if (!m_data)
        return;
    Dao::Recordset &rs = m_data->recordset();
    // eof and bof together mean an empty recordset, where no move is possible.
    if (!rs.isValid() || !rs.isOpen() || (rs.eof() && rs.bof()) || button < First || button > Last)
        return;
    emit Validate(button);
    switch (button) {
    case First: rs.MoveFirst(); break;
    case Previous:
        rs.MovePrevious();
        // Stepping before the first record sets bof; MoveFirst returns to a real record, so the
        // bar never rests outside the data. Next does the same with eof and MoveLast.
        if (rs.bof())
            rs.MoveFirst();
        break;
    case Next:
        rs.MoveNext();
        if (rs.eof())
            rs.MoveLast();
        break;
    case Last: rs.MoveLast(); break;
    default: return;
    }
    emit Click(button);
}

void DataBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect R = partsRect();
    p.fillRect(rect(), oleColor(m_backColor));
    if (m_appearance != 0) {
        p.setPen(palette().color(QPalette::Mid));
        // A one-pixel pen draws an outline one pixel wider and higher than its rectangle, hence
        // the -1 to keep the frame inside the bar.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    for (int i = First; i <= Last; ++i) {
        QStyleOptionButton o;
        o.initFrom(this);
        o.rect = buttonRect(R, i);
        o.state |= m_down == i && underMouse() ? QStyle::State_Sunken : QStyle::State_Raised;
        style()->drawControl(QStyle::CE_PushButtonBevel, &o, &p, this);
        // Puts row 7 of the image, the arrow's middle, on the button's centre row.
        p.drawImage(o.rect.center() - QPoint(7, 7), arrowImage(i));
    }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(captionTextRect(R, m_captionAlignment), m_captionAlignment | Qt::AlignVCenter | Qt::TextSingleLine, m_caption);
}

void DataBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_down = buttonAt(int(event->position().x()));
        update();
    }
}

void DataBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // m_down is cleared before press runs, so handlers of Validate and Click find the button
    // already released. A press on the caption left None, which fails the test below.
    const int down = m_down;
    m_down = None;
    update();
    if (down && buttonAt(int(event->position().x())) == down)
        press(down);
}

} // namespace Forms
