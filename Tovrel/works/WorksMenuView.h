#pragma once
// The submenu "Рабочие каталоги" of the menu "Правая": one action per work, made in one pass
// (a list of a thousand works fills it at once), each checkable, with the works' picture.

#include "Tovrel/panels/PanelWorksMenu.h"
#include "Tovrel/panels/WorksMenu.h"

#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;

class WorksMenuView : public QObject, public PanelWorksMenu {
    Q_OBJECT
public:
    // chosen gets the menu index of the work picked.
    WorksMenuView(QMenu *menu, std::function<void(int)> chosen, QObject *parent = nullptr);
    void setIcon(const QIcon &icon) override { m_icon = icon; }
    void fill(const QList<WorksMenu::Item> &items) override;
    void clear() override;
    int count() const override { return int(m_actions.size()); }
    QAction *action(int index) const { return m_actions.value(index); }
    // Only item index keeps its check mark; -1 clears them all.
    void checkOnly(int index) override;

private:
    QPointer<QMenu> m_menu;
    std::function<void(int)> m_chosen;
    QIcon m_icon;
    QList<QAction *> m_actions;
};
