#include "Mirvane/Mirvane.h"

#include <QWidget>

void Mirvane::AddListview(QWidget *control)
{
    if (!control || !control->inherits("Forms::ListView"))
        return;
    QWidget *container = control->parentWidget();
    for (Entry &e : m_entries)
        if (e.container == container) {
            if (!e.lists.contains(control))
                e.lists << control;
            return;
        }
    Entry e;
    e.container = container;
    e.lists << control;
    m_entries.append(e);
}

void Mirvane::UnSubClassContainer(QWidget *container)
{
    m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                   [&](const Entry &e) { return e.container.isNull() || e.container == container; }),
                    m_entries.end());
}

bool Mirvane::isRegistered(const QWidget *listView) const
{
    for (const Entry &e : m_entries)
        for (const auto &l : e.lists)
            if (l && l == listView)
                return true;
    return false;
}

int Mirvane::containerCount() const { return int(m_entries.size()); }
