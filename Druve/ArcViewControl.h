#pragma once
// The views an archive table shows a folder in: a list (items with sub-items and two image
// lists) or a tree (nodes under a selected node). The shell binds them to its controls; the
// models of this library (ArcListModel, ArcTreeModel) keep everything in memory.

#include <QString>
#include <QStringList>

class ArcImageList;

// A view control; its parent window shows the wait pointer while the table works.
class ArcViewControl {
public:
    virtual ~ArcViewControl() = default;
    virtual void setWaitPointer(bool wait) = 0;
};

// Image list of a list view: images known by key, numbered from 1.
class ArcImageList {
public:
    int count() const { return int(m_keys.size()); }
    QString key(int index) const { return m_keys.value(index - 1); }
    bool contains(const QString &key) const { return m_keys.contains(key); }
    void add(const QString &key) { m_keys.append(key); }
    // Removes image number index (1-based).
    void remove(int index);
    const QStringList &keys() const { return m_keys; }

private:
    QStringList m_keys;
};

// A list view. Positions are 1-based. Members that a real control would refuse raise
// Vb::VbError: an image key the image list does not hold (35601), a sub-item column beyond
// the columns (35600), a position with no item (35600).
class ArcListView : public ArcViewControl {
public:
    enum ViewMode { LargeIcons = 0, SmallIcons = 1, List = 2, Report = 3 };

    // Attached image lists (null when none); the table detaches and attaches them.
    virtual ArcImageList *icons() = 0;
    virtual ArcImageList *smallIcons() = 0;
    virtual void setIcons(ArcImageList *list) = 0;
    virtual void setSmallIcons(ArcImageList *list) = 0;

    virtual int viewMode() const = 0;
    virtual void clearItems() = 0;
    virtual int itemCount() const = 0;
    // The list's own sorting (by the column and order the caller chose).
    virtual void setSorted(bool sorted) = 0;
    // Adds an item at the end, or inserts it at position (the items from there move down).
    virtual void addItem(const QString &text, const QString &icon, const QString &smallIcon) = 0;
    virtual void insertItem(int position, const QString &text, const QString &icon,
                            const QString &smallIcon) = 0;
    // Sub-item column (1 to columns - 1) of the item at position.
    virtual void setSubItem(int position, int column, const QString &text) = 0;
    virtual void refresh() = 0;
    // Fits the first column to its widest text (header included) plus 48 pixels.
    virtual void fitFirstColumn() = 0;
};

// A tree view. Nodes are numbered from 1; 0 is "no node".
class ArcTreeView : public ArcViewControl {
public:
    virtual int selectedNode() const = 0;
    // Adds a node as the last child of parent; returns its number.
    virtual int addChild(int parent, const QString &text, const QString &image,
                         const QString &selectedImage) = 0;
};
