#pragma once
// Timer: Interval in milliseconds (0 stops it), Enabled, and the Timer event (Tick).

#include <QObject>
#include <QTimer>

namespace Forms {

class Timer : public QObject {
    Q_OBJECT
public:
    explicit Timer(QObject *parent = nullptr, const QString &name = {});
    int Interval() const { return m_interval; }
    void setInterval(int ms);
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);

signals:
    // The Timer event.
    void Tick();

private:
    void apply();
    QTimer m_timer;
    int m_interval = 0;
    bool m_enabled = true;
};

} // namespace Forms
