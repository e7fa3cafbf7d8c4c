#pragma once
// The navigator of the pack windows over a data control: First, Previous, Next and Last arrows
// around a caption, as the data control of the forms draws them. Each step first runs the
// window's hook (bound boxes are stored there), then moves the recordset.

#include "Platform/Jet/DataControl.h"

#include <QWidget>

#include <functional>

class QLabel;
class QToolButton;

namespace PerivoWindows {

class PackNavigator : public QWidget {
    Q_OBJECT
public:
    PackNavigator(Dao::DataControl &data, QWidget *parent, const QString &name);

    QString Caption() const;
    void setCaption(const QString &caption);
    // Runs before each step.
    void setBeforeMove(std::function<void()> hook) { m_before = std::move(hook); }

    // The steps, as the arrows take them; nothing without rows, none past either end.
    void First();
    void Previous();
    void Next();
    void Last();

private:
    bool ready();
    Dao::DataControl &m_data;
    QLabel *m_caption = nullptr;
    std::function<void()> m_before;
};

} // namespace PerivoWindows
