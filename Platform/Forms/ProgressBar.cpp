/*
 * Maps a Min..Max range of doubles onto the fixed integer range 0..10000 of QProgressBar, with
 * apply run after each change of the three values.
 */
#include "Platform/Forms/ProgressBar.h"

#include "Platform/Core/VbError.h"

namespace Forms {

ProgressBar::ProgressBar(QWidget *parent, const QString &name, int index)
    : QProgressBar(containerOf(parent))
    , Control(this, name, index)
{
    setTextVisible(false);
    QProgressBar::setRange(0, 10000);
    apply();
}

void ProgressBar::setMin(double min)
{
    // Min stays strictly below Max, so the division in apply never has a zero divisor.
    if (min >= m_max)
        Vb::raise(Vb::errInvalidPropertyValue, {}, QStringLiteral("ProgressBar.Min"));
    m_min = min;
    m_value = std::max(m_value, min);
    apply();
}

void ProgressBar::setMax(double max)
{
    if (max <= m_min)
        Vb::raise(Vb::errInvalidPropertyValue, {}, QStringLiteral("ProgressBar.Max"));
    m_max = max;
    m_value = std::min(m_value, max);
    apply();
}

void ProgressBar::setValue(double value)
{
    if (value < m_min || value > m_max)
        Vb::raise(Vb::errInvalidPropertyValue, {}, QStringLiteral("ProgressBar.Value"));
    m_value = value;
    apply();
}

void ProgressBar::apply()
{
    // With Min 20, Max 120 and Value 45 this gives 2500; adding 0.5 rounds, as int() truncates.
    QProgressBar::setValue(int((m_value - m_min) / (m_max - m_min) * 10000.0 + 0.5));
}

} // namespace Forms
