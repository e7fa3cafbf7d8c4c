/*
 * Turns a list of works into checkable menu actions and reports a pick by its index in that list.
 * fill() first drops the actions of the fill before it, and gives the new ones the picture set by
 * then, so a later setIcon() shows only after another fill().
 */
#include "Tovrel/works/WorksMenuView.h"

#include <QAction>
#include <QMenu>

WorksMenuView::WorksMenuView(QMenu *menu, std::function<void(int)> chosen, QObject *parent)
    : QObject(parent)
    , m_menu(menu)
    , m_chosen(std::move(chosen))
{
}

void WorksMenuView::fill(const QList<WorksMenu::Item> &items)
{
    clear();
    if (!m_menu)
        return;
    m_actions.reserve(items.size());
    for (int i = 0; i < items.size(); ++i) {
        // Menu texts take "&" as a mnemonic mark; a work's name shows it as written.
        auto *a = new QAction(m_icon, QString(items.at(i).caption).replace(QLatin1Char('&'), QLatin1String("&&")), m_menu);
        a->setObjectName(items.at(i).key);
        a->setCheckable(true);
        connect(a, &QAction::triggered, this, [this, i] {
            if (m_chosen)
                m_chosen(i);
        });
        m_actions.append(a);
    }
    m_menu->addActions(m_actions);
}

void WorksMenuView::clear()
{
    if (m_menu)
        for (QAction *a : std::as_const(m_actions))
            m_menu->removeAction(a);
    qDeleteAll(m_actions);
    m_actions.clear();
}

// Picking a checkable action toggles its own mark, so the marks are set afresh here. setChecked()
// does not emit triggered, so m_chosen is not called.
void WorksMenuView::checkOnly(int index)
{
    for (int i = 0; i < m_actions.size(); ++i)
        m_actions.at(i)->setChecked(i == index);
}
