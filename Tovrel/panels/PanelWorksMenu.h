#pragma once
// The submenu "Рабочие каталоги" of the menu "Правая" as the panels fill it: one checkable item
// per work of the view window's folder. The program's start-up installs it over the menu.

#include "Tovrel/panels/WorksMenu.h"

#include <QList>

class QIcon;

class PanelWorksMenu {
public:
    virtual ~PanelWorksMenu() = default;
    virtual void setIcon(const QIcon &icon) = 0;
    virtual void fill(const QList<WorksMenu::Item> &items) = 0;
    virtual void clear() = 0;
    virtual int count() const = 0;
    // Only item index keeps its check mark; -1 clears them all.
    virtual void checkOnly(int index) = 0;
};
