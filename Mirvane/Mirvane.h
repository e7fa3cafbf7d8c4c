#pragma once
// Mirvane: a window's registration of its list views for drawing item by item with 32-bit icons
// (MirvaneDraw). AddListview registers a list view and hooks its container (the widget that holds
// it) once; SetLvwStandard gives one list view its own drawing back; UnSubClassContainer releases
// a container and every list view registered in it (windows call it when they unload). The
// registry is shared by all objects of one thread; an object's end changes nothing. A list view
// or container that is destroyed drops out of the registry by itself.

#include <QList>
#include <QPointer>

class QWidget;

namespace Forms {
class ListView;
}

class Mirvane {
public:
    // Registers a list view (anything else is ignored; a second registration does nothing).
    void AddListview(QWidget *control);
    // Removes one list view's registration; its container stays hooked.
    void SetLvwStandard(QWidget *listView);
    // Releases a hooked container and the list views registered in it; nothing when it is none.
    void UnSubClassContainer(QWidget *container);

    bool isRegistered(const QWidget *listView) const;
    bool isHooked(const QWidget *container) const;
    int containerCount() const;

private:
    struct Registry {
        QList<QPointer<Forms::ListView>> lists;
        QList<QPointer<QWidget>> containers;
        void prune();
    };
    static Registry &registry();
    static bool drawsItems(const Forms::ListView *list);
};
