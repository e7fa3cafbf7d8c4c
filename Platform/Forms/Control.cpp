/*
 * Implements what the controls share on top of a Qt widget that the Control object points to but
 * does not own. Geometry, visibility and enabled state are read from that widget, with positions
 * and sizes converted between twips and pixels on the way. The mouse pointer number is stored here
 * as well, which lets Hourglass put back the earlier one.
 */
#include "Platform/Forms/Control.h"

#include "Platform/Forms/Form.h"
#include "Platform/Forms/Twips.h"

#include <QWidget>

namespace Forms {

QWidget *containerOf(QWidget *parent)
{
    if (auto *form = qobject_cast<Form *>(parent))
        return form->client();
    return parent;
}

// self must already be constructed, because its name and property are written here; Animation and
// DataBar ensure this by listing their Qt base before Control.
Control::Control(QWidget *self, const QString &name, int index)
    : m_self(self)
    , m_index(index)
{
    m_self->setObjectName(name);
    m_self->setProperty("vbIndex", index);
}

Control::~Control() = default;

QString Control::Name() const { return m_self->objectName(); }

Form *Control::Parent() const
{
    // The walk starts above the control itself, so a form is not reported as its own parent.
    for (QWidget *w = m_self->parentWidget(); w; w = w->parentWidget())
        if (auto *f = qobject_cast<Form *>(w))
            return f;
    return nullptr;
}

QWidget *Control::Container() const { return m_self->parentWidget(); }

double Control::Left() const { return Twips::fromPixelsX(m_self->x()); }
double Control::Top() const { return Twips::fromPixelsY(m_self->y()); }
double Control::Width() const { return Twips::fromPixelsX(m_self->width()); }
double Control::Height() const { return Twips::fromPixelsY(m_self->height()); }
void Control::setLeft(double t) { m_self->move(Twips::toPixelsX(t), m_self->y()); }
void Control::setTop(double t) { m_self->move(m_self->x(), Twips::toPixelsY(t)); }
// Negative sizes become 0.
void Control::setWidth(double t) { m_self->resize(std::max(0, Twips::toPixelsX(t)), m_self->height()); }
void Control::setHeight(double t) { m_self->resize(m_self->width(), std::max(0, Twips::toPixelsY(t))); }

// left is applied even when negative, unlike the other three. The setters are virtual, so a
// control's own overrides take effect here too.
void Control::Move(double left, double top, double width, double height)
{
    setLeft(left);
    if (top >= 0) setTop(top);
    if (width >= 0) setWidth(width);
    if (height >= 0) setHeight(height);
}

// Looks at the widget's own hidden state: a control inside a hidden container still counts as
// visible unless it is hidden itself.
bool Control::Visible() const { return !m_self->isHidden(); }
// True also when only a container is disabled, since this attribute marks a widget disabled
// explicitly.
bool Control::Enabled() const { return !m_self->testAttribute(Qt::WA_ForceDisabled); }
QString Control::ToolTipText() const { return m_self->toolTip(); }
void Control::setToolTipText(const QString &text) { m_self->setToolTip(text); }
void Control::SetFocus() { m_self->setFocus(Qt::OtherFocusReason); }

int cursorShapeOf(int p)
{
    switch (p) {
    case 1: return Qt::ArrowCursor;
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    case 99: return Qt::PointingHandCursor;
    // Values without a shape, such as 0, give -1, which makes setMousePointer fall back to the
    // inherited cursor.
    default: return -1;
    }
}

// The old pointer is read before 11 is set. Nested hourglasses work: the inner one saves 11 and
// restores 11, the outer one restores the first pointer.
Hourglass::Hourglass(Control &control)
    : m_control(&control), m_widget(control.widget()), m_before(control.MousePointer())
{
    control.setMousePointer(11);
}

Hourglass::Hourglass(QWidget *widget)
    : m_control(widget ? dynamic_cast<Control *>(widget->window()) : nullptr)
{
    // With m_control null the destructor does nothing either.
    if (!m_control)
        return;
    m_widget = m_control->widget();
    m_before = m_control->MousePointer();
    m_control->setMousePointer(11);
}

void Control::setMousePointer(int pointer)
{
    m_mousePointer = pointer;
    const int shape = cursorShapeOf(pointer);
    if (shape < 0)
        m_self->unsetCursor();
    else
        m_self->setCursor(QCursor(Qt::CursorShape(shape)));
}

} // namespace Forms
