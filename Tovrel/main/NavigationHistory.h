#pragma once
// The panels' navigation history: entries by panel 1..4 and step 1..n, and each panel's
// current step HistoryPos (0 when its history is empty). A position never points past the
// steps there are.

#include <QString>
#include <QVector>
#include <array>

class NavigationHistory {
public:
    // Number of steps; 0 before the history is made.
    int Steps() const { return m_steps; }
    bool Created() const { return m_steps > 0; }
    // Made anew and empty with the steps (at least one); every position 0.
    void Create(int steps);
    // Resized to L steps, keeping the newest entries of each panel when it shrinks.
    void Resize(int L);
    QString Entry(int panel, int step) const;
    void setEntry(int panel, int step, const QString &value);
    qint16 HistoryPos(int panel) const;
    // Clamped to 0..Steps().
    void setHistoryPos(int panel, int pos);

private:
    int m_steps = 0;
    std::array<QVector<QString>, 5> m_entries{};
    std::array<qint16, 5> m_pos{};
};
