#pragma once
// The project list of the pack windows: the list view LvwPrj of the projects that hold a pack
// (item icons "Projects" and "ArcProjects") and its vertical toolbar tbPrj ("Add", "Del",
// "InsArcPrj") on one page of the window.

#include "Perivo/windows/FormsPackList.h"

class QObject;
class QWidget;

namespace Forms {
class ImageList;
class ListView;
class Toolbar;
} // namespace Forms

namespace PerivoWindows {

class PackProjectList {
public:
    // The list and the toolbar made in page; their pictures in an image list owned by owner.
    PackProjectList(QWidget *page, QObject *owner);

    Forms::ImageList *ImlPrj = nullptr;
    Forms::ListView *LvwPrj = nullptr;
    Forms::Toolbar *tbPrj = nullptr;
    FormsPackList &items() { return m_items; }
    const FormsPackList &items() const { return m_items; }

    // The "InsArcPrj" button's picture and tooltip for the selected item.
    void selectedClicked();
    // The toolbar at the right of a page of that size, the list beside it (pixels).
    void layout(int width, int height);

private:
    FormsPackList m_items;
};

} // namespace PerivoWindows
