/*
 * Switches list views to custom cell drawing by giving each one two callbacks that forward to
 * MirvaneDraw. The state sits in a per-thread registry, reached through registry(), which first
 * drops entries whose widget is gone. The callbacks consult that registry again on each call, so
 * membership there decides who draws.
 */
#include "Mirvane/Mirvane.h"

#include "Mirvane/MirvaneDraw.h"
#include "Platform/Forms/ListView.h"

#include <QWidget>

void Mirvane::Registry::prune()
{
    lists.removeIf([](const QPointer<Forms::ListView> &l) { return l.isNull(); });
    containers.removeIf([](const QPointer<QWidget> &c) { return c.isNull(); });
}

Mirvane::Registry &Mirvane::registry()
{
    thread_local Registry r;
    r.prune();
    return r;
}

bool Mirvane::drawsItems(const Forms::ListView *list)
{
    // Pruning has just removed null entries, so a null list matches nothing and gives false.
    for (const auto &l : registry().lists)
        if (l.data() == list)
            return true;
    return false;
}

void Mirvane::AddListview(QWidget *control)
{
    auto *list = qobject_cast<Forms::ListView *>(control);
    if (!list || drawsItems(list))
        return;
    Registry &r = registry();
    r.lists.append(list);
    // The container's hook answers the draw requests of the list views registered in it; the
    // others keep their own drawing.
    QPointer<Forms::ListView> guard(list);
    // The callback holds a QPointer, which turns null when the list view is destroyed, where a raw
    // pointer would dangle. Returning false leaves the cell to the list view.
    list->setItemPainter([guard](QPainter *p, const QStyleOptionViewItem &option, Forms::ListItem *item, int column) {
        if (!guard || !drawsItems(guard))
            return false;
        return MirvaneDraw::plTovrelDraw(p, option, item, column, guard);
    });
    list->setLabelPlacer([guard](const QStyleOptionViewItem &option, Forms::ListItem *item) {
        if (!guard || !drawsItems(guard))
            return QRect();
        return MirvaneDraw::LabelTextRect(option, item, guard);
    });
    QWidget *container = list->parentWidget();
    // Two list views under one parent add a single container entry.
    if (container && !r.containers.contains(container))
        r.containers.append(container);
}

void Mirvane::SetLvwStandard(QWidget *control)
{
    auto *list = qobject_cast<Forms::ListView *>(control);
    if (!list || !drawsItems(list))
        return;
    // The entry goes first, so a callback running before the resets below already declines.
    registry().lists.removeAll(list);
    list->setItemPainter({});
    list->setLabelPlacer({});
}

void Mirvane::UnSubClassContainer(QWidget *container)
{
    Registry &r = registry();
    if (!container || !r.containers.contains(container))
        return;
    r.containers.removeAll(container);
    // Iterates over a copy, because the body removes entries from r.lists. Lists are matched by
    // their present parent.
    for (const auto &l : QList<QPointer<Forms::ListView>>(r.lists))
        if (l && l->parentWidget() == container) {
            r.lists.removeAll(l);
            l->setItemPainter({});
            l->setLabelPlacer({});
        }
}

bool Mirvane::isRegistered(const QWidget *listView) const
{
    return drawsItems(qobject_cast<const Forms::ListView *>(listView));
}

bool Mirvane::isHooked(const QWidget *container) const
{
    for (const auto &c : registry().containers)
        if (c && c == container)
            return true;
    return false;
}

int Mirvane::containerCount() const { return int(registry().containers.size()); }
