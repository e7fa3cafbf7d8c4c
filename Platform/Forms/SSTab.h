#pragma once
// SSTab: a tabbed dialog control whose tabs are containers; Tab is the 0-based current tab,
// TabCaption/TabVisible/TabEnabled per tab, Click(PreviousTab).

#include "Platform/Forms/Control.h"

#include <QTabWidget>

namespace Forms {

class SSTab : public QTabWidget, public Control {
    Q_OBJECT
public:
    explicit SSTab(QWidget *parent = nullptr, const QString &name = {}, int index = -1, int tabs = 3);
    int Tabs() const { return count(); }
    void setTabs(int n);
    int Tab() const { return currentIndex(); }
    void setTab(int tab) { setCurrentIndex(tab); }
    QString TabCaption(int tab) const { return tabText(tab); }
    void setTabCaption(int tab, const QString &caption) { setTabText(tab, caption); }
    bool TabVisible(int tab) const { return isTabVisible(tab); }
    void setTabVisible(int tab, bool on) { QTabWidget::setTabVisible(tab, on); }
    bool TabEnabled(int tab) const { return isTabEnabled(tab); }
    void setTabEnabled(int tab, bool on) { QTabWidget::setTabEnabled(tab, on); }
    // The container of a tab's controls.
    QWidget *page(int tab) const { return QTabWidget::widget(tab); }

signals:
    void Click(int PreviousTab);

private:
    int m_previous = 0;
};

} // namespace Forms
