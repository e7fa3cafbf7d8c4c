#pragma once
// ProgressBar: Min, Max and Value as VB has them (a Value outside Min..Max raises 380).

#include "Platform/Forms/Control.h"

#include <QProgressBar>

namespace Forms {

class ProgressBar : public QProgressBar, public Control {
    Q_OBJECT
public:
    explicit ProgressBar(QWidget *parent = nullptr, const QString &name = {}, int index = -1);

    double Min() const { return m_min; }
    void setMin(double min);
    double Max() const { return m_max; }
    void setMax(double max);
    double Value() const { return m_value; }
    void setValue(double value);
    // 0 standard (blocks), 1 smooth.
    int Scrolling() const { return m_scrolling; }
    void setScrolling(int mode) { m_scrolling = mode; }

private:
    void apply();
    double m_min = 0;
    double m_max = 100;
    double m_value = 0;
    int m_scrolling = 0;
};

} // namespace Forms
