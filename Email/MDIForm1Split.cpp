#include "Email/MDIForm1Split.h"

#include <QMouseEvent>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace Email {

namespace {

constexpr int kBar = 5;      // pixels the mouse takes a bar in, over the edges of both sides
constexpr int kLeast = 24;   // pixels a dragged bar leaves to either side

// A bar the user drags; it draws nothing of its own over the children's edges.
class SplitBar : public QWidget {
public:
    SplitBar(QWidget *parent, Qt::Orientation orientation, std::function<void(const QPoint &)> moved)
        : QWidget(parent), m_moved(std::move(moved))
    {
        setCursor(orientation == Qt::Vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton) {
            m_grab = e->position().toPoint();
            m_dragging = true;
        }
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (m_dragging && (e->buttons() & Qt::LeftButton))
            m_moved(mapToParent(e->position().toPoint() - m_grab) + QPoint(width() / 2, height() / 2));
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_dragging = false;
    }

private:
    std::function<void(const QPoint &)> m_moved;
    QPoint m_grab;
    bool m_dragging = false;
};

} // namespace

MDIForm1Split::MDIForm1Split(QWidget *container, QWidget *tree, QWidget *list, QWidget *view)
    : QObject(container), m_tree(tree), m_list(list), m_view(view)
{
    m_treeBar = new SplitBar(container, Qt::Vertical, [this](const QPoint &at) { dragTo(m_treeBar, at); });
    m_treeBar->setObjectName(QStringLiteral("treeBar"));
    m_viewBar = new SplitBar(container, Qt::Horizontal, [this](const QPoint &at) { dragTo(m_viewBar, at); });
    m_viewBar->setObjectName(QStringLiteral("viewBar"));
}

void MDIForm1Split::setSizes(int treeWidth, int upperHeight)
{
    m_treeWidth = treeWidth;
    m_upper = upperHeight;
    if (m_area.isValid())
        place(m_area);
}

void MDIForm1Split::dragTo(QWidget *bar, const QPoint &at)
{
    if (!m_area.isValid())
        return;
    if (bar == m_treeBar) {
        if (m_area.width() > 2 * kLeast)
            m_treeWidth = std::clamp(at.x() - m_area.left(), kLeast, m_area.width() - kLeast);
    } else if (m_area.height() > 2 * kLeast) {
        m_upper = std::clamp(at.y() - m_area.top(), kLeast, m_area.height() - kLeast);
    }
    place(m_area);
}

void MDIForm1Split::place(const QRect &area)
{
    if (area.width() <= 0 || area.height() <= 0)
        return;
    m_area = area;
    const int x = area.left(), y = area.top(), w = area.width(), h = area.height();
    // The tree and the list keep their height; the list takes the width the tree leaves.
    m_tree->setGeometry(x, y, m_treeWidth, m_upper);
    if (w - m_treeWidth > 0)
        m_list->setGeometry(x + m_treeWidth, y, w - m_treeWidth, m_upper);
    // The view below them, across the whole width, down to the area's bottom.
    if (h - m_upper > 0)
        m_view->setGeometry(x, y + m_upper, w, h - m_upper);
    m_treeBar->setGeometry(x + m_treeWidth - kBar / 2, y, kBar, m_upper);
    m_viewBar->setGeometry(x, y + m_upper - kBar / 2, w, kBar);
    m_treeBar->raise();
    m_viewBar->raise();
}

} // namespace Email
