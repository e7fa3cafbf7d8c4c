#pragma once
// NavigatorDelete: the navigator's delete command without its window. No question is asked and
// every object goes for good. In the plan tasks the selected plans and folders are deleted (the
// links of a deleted folder's tree leaving the linked projects, its display-name record marked
// gone) and the selected relatives lose their link on both sides. In the other tasks the
// selected objects of either list go through the shell's general deletion of a panel's
// selection, the links (display names, works, relatives, the databases) kept in step for what is
// gone from disk. An item leaves the list only when its object is gone.

#include "Tovrel/navigator/Navigator.h"

#include <QList>

class NavigatorDelete {
public:
    explicit NavigatorDelete(Navigator &navigator) : m_nav(navigator) {}

    // Deletes the items (1-based indexes of the folder list); the folder is listed again. Returns the number of objects deleted; failures are said in one message.
    int remove(const QList<int> &indexes);
    // The object tasks: deletes the items (1-based indexes) of list 1 (folder) or 2 (cache);
    // both lists are listed again. Returns the number of objects gone.
    int removeObjects(int list, const QList<int> &indexes);

private:
    Navigator &m_nav;
};
