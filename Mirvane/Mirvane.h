#pragma once
// Mirvane: a window's registration of its list views for owner drawing with 32-bit icons.
// AddListview registers a list view under its container; UnSubClassContainer releases the
// container and every list view registered in it (windows call it when they unload). The
// drawing itself is not done yet: the list views draw themselves.

#include <QList>
#include <QPointer>

class QWidget;

class Mirvane {
public:
    // Registers a list view (controls that are not list views are ignored).
    void AddListview(QWidget *control);
    // Releases a registered container; nothing when it is not one.
    void UnSubClassContainer(QWidget *container);

    bool isRegistered(const QWidget *listView) const;
    int containerCount() const;

private:
    struct Entry {
        QPointer<QWidget> container;
        QList<QPointer<QWidget>> lists;
    };
    QList<Entry> m_entries;
};
