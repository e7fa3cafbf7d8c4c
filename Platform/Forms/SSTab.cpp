/*
 * Wraps QTabWidget so that a tab change reports the tab that was left, remembered in m_previous.
 */
#include "Platform/Forms/SSTab.h"

namespace Forms {

SSTab::SSTab(QWidget *parent, const QString &name, int index, int tabs)
    : QTabWidget(containerOf(parent))
    , Control(this, name, index)
{
    setTabs(tabs);
    connect(this, &QTabWidget::currentChanged, this, [this](int i) {
        const int previous = m_previous;
        m_previous = i;
        emit Click(previous);
    });
}

void SSTab::setTabs(int n)
{
    // Adding or removing tabs must not emit Click, so the handler stays silent and m_previous is
    // set by hand below.
    const QSignalBlocker block(this);
    while (count() < n)
        addTab(new QWidget, QStringLiteral("Tab %1").arg(count()));
    while (count() > n && count() > 0)
        delete QTabWidget::widget(count() - 1);
    m_previous = currentIndex();
}

} // namespace Forms
