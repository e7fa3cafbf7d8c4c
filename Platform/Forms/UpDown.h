#pragma once
// UpDown: a pair of arrows stepping Value between Min and Max by Increment (Wrap goes round),
// optionally keeping a buddy text box in step; Change, UpClick and DownClick.

#include "Platform/Forms/Control.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace Forms {

class UpDown : public QWidget, public Control {
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    int Min() const { return m_min; }
    void setMin(int v) { m_min = v; }
    int Max() const { return m_max; }
    void setMax(int v) { m_max = v; }
    int Value() const { return m_value; }
    // Outside Min..Max raises 380.
    void setValue(int v);
    int Increment() const { return m_increment; }
    void setIncrement(int v) { m_increment = std::max(1, v); }
    bool Wrap() const { return m_wrap; }
    void setWrap(bool on) { m_wrap = on; }
    // The buddy box shows Value when SyncBuddy is on.
    void setBuddyControl(QLineEdit *buddy);
    QLineEdit *BuddyControl() const { return m_buddy; }
    bool SyncBuddy() const { return m_sync; }
    void setSyncBuddy(bool on) { m_sync = on; }
    // As the arrows do.
    void StepUp();
    void StepDown();

signals:
    void Change();
    void UpClick();
    void DownClick();

private:
    void step(int delta);
    QToolButton *m_up;
    QToolButton *m_down;
    QPointer<QLineEdit> m_buddy;
    int m_min = 0;
    int m_max = 10;
    int m_value = 0;
    int m_increment = 1;
    bool m_wrap = false;
    bool m_sync = true;
};

} // namespace Forms
