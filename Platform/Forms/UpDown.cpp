/*
 * Builds a pair of auto-repeating arrow buttons that move a bounded value and can mirror it in a
 * line edit. Both arrows go through step, which limits or wraps the result, and then setValue,
 * which stores it, updates the buddy and raises Change. UpClick or DownClick follows last, even if
 * the value stayed put.
 */
#include "Platform/Forms/UpDown.h"

#include "Platform/Core/VbError.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace Forms {

UpDown::UpDown(QWidget *parent, const QString &name, int index)
    : QWidget(containerOf(parent))
    , Control(this, name, index)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    m_up->setAutoRepeat(true);
    m_down->setAutoRepeat(true);
    layout->addWidget(m_up);
    layout->addWidget(m_down);
    connect(m_up, &QToolButton::clicked, this, &UpDown::StepUp);
    connect(m_down, &QToolButton::clicked, this, &UpDown::StepDown);
}

void UpDown::setValue(int v)
{
    const int lo = std::min(m_min, m_max);
    const int hi = std::max(m_min, m_max);
    if (v < lo || v > hi)
        Vb::raise(Vb::errInvalidPropertyValue, {}, QStringLiteral("UpDown.Value"));
    const bool changed = v != m_value;
    m_value = v;
    // The buddy is updated before Change, so handlers see matching text.
    if (m_buddy && m_sync)
        m_buddy->setText(QString::number(v));
    if (changed)
        emit Change();
}

void UpDown::setBuddyControl(QLineEdit *buddy)
{
    m_buddy = buddy;
    if (buddy && m_sync)
        buddy->setText(QString::number(m_value));
}

void UpDown::step(int delta)
{
    // Min may be above Max: then the up arrow counts towards Max all the same.
    const int dir = m_max >= m_min ? 1 : -1;
    const int lo = std::min(m_min, m_max);
    const int hi = std::max(m_min, m_max);
    // With Min 10, Max 0, increment 1 and value 5, dir is -1 and the up arrow gives 4.
    int v = m_value + delta * dir * m_increment;
    if (v > hi)
        v = m_wrap ? lo : hi;
    else if (v < lo)
        v = m_wrap ? hi : lo;
    setValue(v);
}

void UpDown::StepUp()
{
    step(1);
    emit UpClick();
}

void UpDown::StepDown()
{
    step(-1);
    emit DownClick();
}

} // namespace Forms
