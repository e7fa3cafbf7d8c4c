/*
 * Runs a QTimer only while it is enabled with an interval above 0; both setters end in apply, so
 * they may be called in either order.
 */
#include "Platform/Forms/Timer.h"

namespace Forms {

Timer::Timer(QObject *parent, const QString &name)
    : QObject(parent)
{
    setObjectName(name);
    connect(&m_timer, &QTimer::timeout, this, &Timer::Tick);
}

void Timer::setInterval(int ms)
{
    m_interval = std::max(0, ms);
    apply();
}

void Timer::setEnabled(bool on)
{
    m_enabled = on;
    apply();
}

void Timer::apply()
{
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
    else
        m_timer.stop();
}

} // namespace Forms
