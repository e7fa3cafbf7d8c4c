/*
 * Draws a status bar as a row of labels, one for each panel, or as a single label in simple mode.
 * Panel setters store their value, pass it to the label and call relayout when widths may change;
 * relayout turns twips into the pixel positions that panelAt later uses to find the panel under
 * the mouse. A one-second timer rewrites the time and date panels. The collection owns the panels,
 * while their labels are children of the bar.
 */
#include "Platform/Forms/StatusBar.h"

#include "Platform/Core/Vb.h"
#include "Platform/Forms/CollectionKeys.h"
#include "Platform/Forms/Twips.h"

#include <algorithm>

#include <QDateTime>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>

namespace Forms {

namespace {

// A panel's face: its picture at the left edge, the text after it, as a Windows status bar
// draws a panel with a picture.
class PanelLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setPicture(const QPixmap &picture)
    {
        m_picture = picture;
        indentText();
        update();
    }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QLabel::resizeEvent(e);
        // The picture's side depends on the height, so the indent is worked out again.
        indentText();
    }
    void paintEvent(QPaintEvent *e) override
    {
        // The base class draws frame and text first; the picture goes on top, in the room the
        // indent leaves.
        QLabel::paintEvent(e);
        if (m_picture.isNull())
            return;
        QPainter p(this);
        const int s = side();
        p.drawPixmap(QRect(frameWidth() + 1, (height() - s) / 2, s, s), m_picture);
    }

private:
    // The text starts after the picture (left aligned; otherwise it keeps its place).
    void indentText() { setIndent(m_picture.isNull() ? -1 : side() + 4); }
    // Square, at most the picture's own size, within the panel's height.
    int side() const
    {
        // At height 18 with a frame of 1 the room is 14, so a 16 by 16 picture is drawn at 14 and
        // the text indent becomes 18.
        const int room = std::max(0, height() - 2 * frameWidth() - 2);
        return std::min(std::max(m_picture.width(), m_picture.height()), room);
    }
    QPixmap m_picture;
};

} // namespace

// Searched for on each call, so the number follows insertions and removals.
int Panel::Index() const { return m_owner->m_panels.indexOf(this); }

void Panel::setText(const QString &text)
{
    m_text = text;
    m_label->setText(text);
    // Only a contents-sized panel has a width that depends on its text.
    if (m_autoSize == sbrContents)
        m_owner->relayout();
}

void Panel::setToolTipText(const QString &text) { m_toolTip = text; m_label->setToolTip(text); }
// Before the first layout there is no pixel width, so the requested one is returned.
double Panel::Width() const { return m_actualWidth > 0 ? Twips::fromPixelsX(m_actualWidth) : m_width; }
void Panel::setWidth(double twips) { m_width = std::max(0.0, twips); m_owner->relayout(); }
void Panel::setMinWidth(double twips) { m_minWidth = std::max(0.0, twips); m_owner->relayout(); }
double Panel::Left() const { return Twips::fromPixelsX(m_left); }
void Panel::setAutoSize(int mode) { m_autoSize = mode; m_owner->relayout(); }
void Panel::setStyle(int style) { m_style = style; m_owner->refreshClock(); }

void Panel::setAlignment(int a)
{
    m_alignment = a;
    m_label->setAlignment((a == sbrCenter ? Qt::AlignHCenter : a == sbrRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

void Panel::setBevel(int bevel)
{
    m_bevel = bevel;
    m_label->setFrameShadow(bevel == 2 ? QFrame::Raised : QFrame::Sunken);
    m_label->setFrameShape(bevel == 0 ? QFrame::NoFrame : QFrame::Panel);
}

void Panel::setPicture(const Forms::Picture &picture)
{
    m_picture = picture;
    // The cast holds because Add creates the label of each panel as a PanelLabel.
    static_cast<PanelLabel *>(m_label)->setPicture(picture.isNull() ? QPixmap() : picture.pixmap());
    m_owner->update();
}
void Panel::setVisible(bool on) { m_visible = on; m_owner->relayout(); }

Panel *PanelCollection::Add(int index, const QString &key, const QString &text, int style, const Forms::Picture &picture)
{
    checkKey(key, "Panels.Add");
    // Only non-empty keys must be unique; several panels may have none.
    if (!key.isEmpty())
        for (const auto &p : m_items)
            if (p->m_key == key)
                raiseCollection(errKeyNotUnique, "Panels.Add");
    // 0 appends and 1 to Count() + 1 gives the new panel's number: with three panels, 2 inserts
    // before the second and 4 appends.
    if (index < 0 || index > Count() + 1)
        raiseCollection(errIndexOutOfBounds, "Panels.Add");
    auto p = std::unique_ptr<Panel>(new Panel);
    p->m_owner = m_owner;
    p->m_key = key;
    p->m_text = text;
    p->m_style = style;
    p->m_picture = picture;
    p->m_label = new PanelLabel(text, m_owner);
    static_cast<PanelLabel *>(p->m_label)->setPicture(picture.isNull() ? QPixmap() : picture.pixmap());
    p->m_label->setFrameShape(QFrame::Panel);
    p->m_label->setFrameShadow(QFrame::Sunken);
    p->m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Mouse events pass through the label to the bar, whose handlers emit the panel events.
    p->m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    p->m_label->show();
    Panel *raw = p.get();
    m_items.insert(m_items.begin() + (index == 0 ? Count() : index - 1), std::move(p));
    // The clock text is set before the layout, so that a contents-sized time or date panel is
    // measured with it.
    m_owner->refreshClock();
    m_owner->relayout();
    return raw;
}

Panel *PanelCollection::Item(int index) const
{
    if (index < 1 || index > Count())
        raiseCollection(errIndexOutOfBounds, "Panels.Item");
    return m_items[size_t(index - 1)].get();
}

Panel *PanelCollection::Item(const QString &key) const
{
    checkKey(key, "Panels.Item");
    for (const auto &p : m_items)
        if (p->m_key == key)
            return p.get();
    raiseCollection(errElementNotFound, "Panels.Item");
}

void PanelCollection::Remove(int index)
{
    // Item also does the range check, before anything is deleted.
    Panel *p = Item(index);
    // The panel does not own its label, which would otherwise stay on the bar after the panel is
    // gone.
    delete p->m_label;
    m_items.erase(m_items.begin() + (index - 1));
    m_owner->relayout();
}

void PanelCollection::Clear()
{
    while (Count() > 0)
        Remove(Count());
}

int PanelCollection::indexOf(const Panel *p) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == p)
            return int(i) + 1;
    return 0;
}

StatusBar::StatusBar(QWidget *parent, const QString &name, int index)
    : QWidget(containerOf(parent))
    , Control(this, name, index)
    , m_panels(this)
    , m_simple(new QLabel(this))
{
    m_simple->hide();
    m_simple->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &StatusBar::refreshClock);
    clock->start(1000);
    resize(width(), Twips::toPixelsY(270));
    if (parentWidget()) {
        // The parent's resizes are watched because the bar has to move with its bottom edge.
        parentWidget()->installEventFilter(this);
        dock();
    }
}

void StatusBar::dock()
{
    // The parent is used unchecked, so callers make sure there is one.
    const QWidget *area = parentWidget();
    setGeometry(0, area->height() - height(), area->width(), height());
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        dock();
    return QWidget::eventFilter(watched, event);
}

StatusBar::~StatusBar() = default;

void StatusBar::setStyle(int style)
{
    m_style = style;
    relayout();
}

void StatusBar::setSimpleText(const QString &text)
{
    m_simpleText = text;
    m_simple->setText(text);
}

void StatusBar::refreshClock()
{
    const QDateTime now = QDateTime::currentDateTime();
    for (int i = 1; i <= m_panels.Count(); ++i) {
        Panel *p = m_panels.Item(i);
        // Only the label is written; Text() still returns what was set.
        if (p->m_style == Panel::sbrTime)
            p->m_label->setText(Vb::FormatDate(now, QStringLiteral("hh:nn")));
        else if (p->m_style == Panel::sbrDate)
            p->m_label->setText(Vb::FormatDate(now, QStringLiteral("dd.mm.yyyy")));
    }
}

// Works in two passes: the first gives each panel its own or minimum width and sums the visible
// ones, the second shares what is left among the springs and places the labels from left to right.
// In a bar 600 pixels wide, panels of 100 and 200 and two springs with a minimum of 10 sum to 320;
// the remaining 280 adds 140 to each spring, making 150.
void StatusBar::relayout()
{
    const bool simple = m_style == sbrSimple;
    m_simple->setVisible(simple);
    m_simple->setGeometry(rect());
    int fixed = 0;
    int springs = 0;
    for (int i = 1; i <= m_panels.Count(); ++i) {
        Panel *p = m_panels.Item(i);
        int w = Twips::toPixelsX(p->m_width);
        // A text 50 pixels wide with an indent of 18 needs 50 + 12 + 18 = 80; an indent of -1,
        // meaning no picture, counts as 0.
        if (p->m_autoSize == Panel::sbrContents)
            w = std::max(Twips::toPixelsX(p->m_minWidth), p->m_label->fontMetrics().horizontalAdvance(p->m_label->text()) + 12
                                                                      + std::max(0, p->m_label->indent()));
        if (p->m_autoSize == Panel::sbrSpring) {
            ++springs;
            w = Twips::toPixelsX(p->m_minWidth);
        }
        p->m_actualWidth = w;
        if (p->m_visible)
            fixed += w;
    }
    // When the panels already overfill the bar, the springs stay at their minimum.
    const int extra = springs > 0 ? std::max(0, width() - fixed) / springs : 0;
    int x = 0;
    for (int i = 1; i <= m_panels.Count(); ++i) {
        Panel *p = m_panels.Item(i);
        if (p->m_autoSize == Panel::sbrSpring)
            p->m_actualWidth += extra;
        p->m_left = x;
        p->m_label->setGeometry(x, 0, p->m_actualWidth, height());
        p->m_label->setVisible(p->m_visible && !simple);
        // A hidden panel takes no room, so the next one starts at the same x.
        if (p->m_visible)
            x += p->m_actualWidth;
    }
}

void StatusBar::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // A new height moves the top edge. dock keeps the height, so the resize it may cause does not
    // dock again.
    if (parentWidget() && e->size().height() != e->oldSize().height())
        dock();
    relayout();
}

Panel *StatusBar::panelAt(const QPoint &pos) const
{
    // The panels are hidden in simple mode but keep their positions, so they must not be hit.
    if (m_style == sbrSimple)
        return nullptr;
    for (int i = 1; i <= m_panels.Count(); ++i) {
        Panel *p = m_panels.Item(i);
        // The right edge belongs to the next panel: with panels at 0 to 100 and 100 to 200, x =
        // 100 finds the second.
        if (p->m_visible && pos.x() >= p->m_left && pos.x() < p->m_left + p->m_actualWidth)
            return p;
    }
    return nullptr;
}

void StatusBar::mouseReleaseEvent(QMouseEvent *e)
{
    if (Panel *p = panelAt(e->position().toPoint()))
        emit PanelClick(p);
    QWidget::mouseReleaseEvent(e);
}

void StatusBar::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (Panel *p = panelAt(e->position().toPoint()))
        emit PanelDblClick(p);
    QWidget::mouseDoubleClickEvent(e);
}

} // namespace Forms
