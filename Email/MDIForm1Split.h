#pragma once
// The main window's split of its three children: the folder tree at the top left, the letter
// list to its right as high, the letter view below both across the whole width. The tree's width
// and the height of the upper row are set once when the window loads and then only by the user,
// who drags the bar between tree and list or the bar above the view; a resize of the window
// keeps both and gives the change to the list's width and the view's height.

#include <QObject>
#include <QRect>

class QWidget;

namespace Email {

class MDIForm1Split : public QObject {
    Q_OBJECT
public:
    // The bars are made in the children's container; the children stay where they are.
    MDIForm1Split(QWidget *container, QWidget *tree, QWidget *list, QWidget *view);

    // Pixels: the tree's width, the upper row's height (the tree's and the list's).
    int treeWidth() const { return m_treeWidth; }
    int upperHeight() const { return m_upper; }
    void setSizes(int treeWidth, int upperHeight);
    // Places the children and the bars in area (the container's pixels); an empty area or a
    // size that would come out negative leaves that placement out.
    void place(const QRect &area);

    QWidget *treeBar() const { return m_treeBar; }  // between tree and list
    QWidget *viewBar() const { return m_viewBar; }  // above the view

private:
    void dragTo(QWidget *bar, const QPoint &at);

    QWidget *m_tree, *m_list, *m_view;
    QWidget *m_treeBar = nullptr, *m_viewBar = nullptr;
    QRect m_area;
    int m_treeWidth = 0, m_upper = 0;
};

} // namespace Email
