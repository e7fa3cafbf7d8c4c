/*
 * Keeps a row of strings and a current position for each of four panels, numbered from 1 for
 * callers while steps are stored from 0. A panel or step out of range reads as empty or 0 and
 * writes nothing.
 */
#include "Tovrel/main/NavigationHistory.h"

#include <algorithm>

void NavigationHistory::Create(int steps)
{
    m_steps = std::max(1, steps);
    for (int p = 1; p <= 4; ++p) {
        m_entries[p] = QVector<QString>(m_steps);
        m_pos[p] = 0;
    }
}

void NavigationHistory::Resize(int L)
{
    const int U = m_steps;
    if (L <= 0) {
        // A history made anew holds nothing, so no panel stands on a step.
        Create(1);
        return;
    }
    if (L >= U) {
        m_steps = L;
        for (int p = 1; p <= 4; ++p)
            m_entries[p].resize(L);
        return;
    }
    for (int p = 1; p <= 4; ++p) {
        if (m_pos[p] > 0) {
            // The kept stretch starts at the current step, or earlier when fewer than L steps
            // follow it. Shrinking 5 to 3 at position 2 keeps steps 2 to 4 and the position
            // becomes 1; at position 5 it keeps 3 to 5 and becomes 3.
            const int first = m_pos[p] < U - L + 1 ? m_pos[p] : U - L + 1;
            for (int s = 0; s < L; ++s)
                m_entries[p][s] = m_entries[p][first - 1 + s];
            m_pos[p] = qint16(std::clamp(m_pos[p] - first + 1, 0, L));
        }
        m_entries[p].resize(L);
    }
    m_steps = L;
}

QString NavigationHistory::Entry(int panel, int step) const
{
    if (panel < 1 || panel > 4 || step < 1 || step > m_steps)
        return {};
    return m_entries[panel][step - 1];
}

void NavigationHistory::setEntry(int panel, int step, const QString &value)
{
    if (panel < 1 || panel > 4 || step < 1 || step > m_steps)
        return;
    m_entries[panel][step - 1] = value;
}

qint16 NavigationHistory::HistoryPos(int panel) const
{
    if (panel < 1 || panel > 4)
        return 0;
    return m_pos[panel];
}

void NavigationHistory::setHistoryPos(int panel, int pos)
{
    if (panel < 1 || panel > 4)
        return;
    m_pos[panel] = qint16(std::clamp(pos, 0, m_steps));
}
