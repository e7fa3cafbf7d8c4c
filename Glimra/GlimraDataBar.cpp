/*
 * Gives data bars their themed look through one event filter that they share. Mouse and hover
 * events go to track, which works out the hot and pressed indexes and stores them on the bar; when
 * either changes, a repaint is requested, and paint reads them back through buttonState to pick
 * each button's face. The filter holds no state of its own, so whatever differs between bars must
 * live in their properties.
 */
#include "Glimra/GlimraDataBar.h"

#include "Glimra/GlimraDraw.h"
#include "Glimra/MakeGlimra.h"
#include "Platform/Forms/DataBar.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QObject>
#include <QPainter>

#include <cmath>

namespace GlimraDataBar {

namespace Look = GlimraDraw::Look;

namespace {

int prop(const QWidget *w, const char *name)
{
    return w->property(name).toInt();
}

void setIndex(QWidget *w, const char *name, int value)
{
    // An invalid QVariant removes the dynamic property, so 0 is stored as absence and prop reads
    // it back as 0.
    w->setProperty(name, value > 0 ? QVariant(value) : QVariant());
}

class Filter : public QObject {
public:
    static Filter &instance()
    {
        static Filter *f = new Filter;
        return *f;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *bar = qobject_cast<Forms::DataBar *>(watched);
        if (!bar || !MakeGlimra::themeActive())
            return false;
        switch (event->type()) {
        case QEvent::Paint: {
            QPainter p(bar);
            paint(p, bar);
            // Taking the event keeps the bar's own painting from running after this one; the mouse
            // cases return false so that the bar still gets its clicks.
            return true;
        }
        case QEvent::MouseMove:
        case QEvent::HoverMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease: {
            int x = 0;
            if (auto *m = dynamic_cast<QMouseEvent *>(event))
                x = int(m->position().x());
            else if (auto *h = dynamic_cast<QHoverEvent *>(event))
                x = int(h->position().x());
            if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove)
                bar->setProperty("Hot", 1);
            // track knows pointer moves only as MouseMove, so a HoverMove, which WA_Hover brings
            // even with no button down, is passed under that type.
            if (track(bar, event->type() == QEvent::HoverMove ? QEvent::MouseMove : event->type(), x))
                bar->update();
            return false;
        }
        case QEvent::Leave:
        case QEvent::HoverLeave:
            bar->setProperty("Hot", QVariant());
            if (track(bar, QEvent::Leave, -1))
                bar->update();
            return false;
        default:
            return false;
        }
    }
};

void face(QPainter &p, const QRect &r, int state)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, state == 3 ? Look::pressedTop : Look::faceTop);
    g.setColorAt(1, state == 3 ? Look::pressedBottom : Look::faceBottom);
    p.setPen(Look::border);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    if (state == 2) {
        p.setPen(QPen(Look::hot, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(r).adjusted(2, 2, -2, -2), 2, 2);
    }
    p.restore();
}

} // namespace

void install(Forms::DataBar *bar)
{
    if (!bar || bar->property("Glimra").toString() == u"Data")
        return;
    bar->setProperty("Glimra", QStringLiteral("Data"));
    bar->setAttribute(Qt::WA_Hover);
    bar->installEventFilter(&Filter::instance());
    bar->update();
}

int hotIndex(const QWidget *bar)
{
    return prop(bar, "hNumber");
}

int pressedIndex(const QWidget *bar)
{
    return prop(bar, "pNumber");
}

int buttonState(const QWidget *bar, int button)
{
    // Hot is tested first, so a pressed button under a moving pointer shows hot. button must be 1
    // to 4: with nothing hot, hotIndex is 0 and a button of 0 would match it.
    if (button == hotIndex(bar))
        return 2;
    return button == pressedIndex(bar) ? 3 : 1;
}

bool track(Forms::DataBar *bar, QEvent::Type type, int x)
{
    const int oldHot = hotIndex(bar), oldPressed = pressedIndex(bar);
    int hot = oldHot, pressed = oldPressed;
    const bool move = type == QEvent::MouseMove;
    if (type == QEvent::MouseButtonRelease)
        hot = pressed = 0;
    const QRect R = bar->partsRect();
    const QRect K = Forms::DataBar::captionRect(R);
    // Both bounds are strict: a box with left 40 and width 100 clears the indexes for x from 41 to
    // 139, but not at 40.
    if (move && K.left() < x && x < K.left() + K.width())
        hot = pressed = 0;
    const int over = type == QEvent::Leave ? 0 : bar->buttonAt(x);
    // Meeting no button changes nothing here. A press on 2 stores hot 0 and pressed 2 (state 3); a
    // move on it makes hot 2 and keeps pressed 2 (state 2); a move on to 3 makes hot 3, and 2
    // shows pressed again.
    if (over) {
        if (move) {
            hot = over;
            if (over == Forms::DataBar::First)
                pressed = 0;
        } else if (type == QEvent::MouseButtonPress) {
            pressed = over;
            hot = 0;
        }
    }
    if (type == QEvent::Leave)
        hot = 0;
    setIndex(bar, "hNumber", hot);
    setIndex(bar, "pNumber", pressed);
    return hot != oldHot || pressed != oldPressed;
}

void paint(QPainter &p, Forms::DataBar *bar)
{
    const QRect W = bar->rect();
    if (bar->Appearance() == 1) {
        p.fillRect(W, GlimraDraw::TranslateColor(bar->BackColor()));
        p.setPen(Look::border);
        GlimraDraw::DrawRectOutline(p, W);
    } else {
        GlimraDraw::FillParentBackground(p, bar);
    }
    const QRect R = bar->partsRect();
    for (int i = Forms::DataBar::First; i <= Forms::DataBar::Last; ++i) {
        const QRect b = Forms::DataBar::buttonRect(R, i);
        p.save();
        p.setClipRect(b);
        face(p, b, buttonState(bar, i));
        // Halves go to the even neighbour.
        const int ix = int(std::nearbyint(b.left() + b.width() / 2.0 - 8));
        // With top 0, a height of 25 gives 4.5 and rounds to 4, while a height of 27 gives 5.5 and
        // rounds to 6.
        const int iy = int(std::nearbyint(b.top() + b.height() / 2.0 - 8));
        p.drawImage(ix, iy, Forms::DataBar::arrowImage(i));
        p.restore();
    }
    QRect K = Forms::DataBar::captionRect(R);
    p.save();
    p.setClipRect(K);
    p.fillRect(K, Qt::white);
    p.setPen(Look::border);
    GlimraDraw::DrawRectOutline(p, K);
    p.restore();
    p.setFont(bar->font());
    p.setPen(Look::text);
    p.drawText(Forms::DataBar::captionTextRect(R, bar->CaptionAlignment()),
               bar->CaptionAlignment() | Qt::AlignVCenter | Qt::TextSingleLine, bar->Caption());
}

} // namespace GlimraDataBar
