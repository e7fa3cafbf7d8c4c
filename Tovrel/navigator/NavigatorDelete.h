#pragma once
// NavigatorDelete: the navigator's delete command in the plan tasks, without its window. After
// one question the selected plans and folders go to the Trash and the selected relatives lose
// their link on both sides. An item leaves the list only when its object is gone; a folder's
// display name and the mirrors of the links in its tree are dropped once it went.

#include "Tovrel/navigator/Navigator.h"

#include <QList>

class NavigatorDelete {
public:
    explicit NavigatorDelete(Navigator &navigator) : m_nav(navigator) {}

    // Deletes the items (1-based indexes of the folder list) after the question; the folder is
    // listed again. Returns the number of objects deleted; failures are said in one message.
    int remove(const QList<int> &indexes);

private:
    Navigator &m_nav;
};
