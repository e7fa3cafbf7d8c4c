#pragma once
// The archive table's views over the real controls: a Forms::ListView with its two image
// lists, and a Forms::TreeView. The table sees the image lists as key lists; images it drops
// from the end are dropped from the real image lists when it attaches them again.

#include "Tovrel/archives/ArcPanelObjects.h"

#include <functional>
#include <vector>

namespace Forms {
class ListView;
class ImageList;
class TreeView;
}

class FormsArcListView : public ArcPanelList {
public:
    explicit FormsArcListView(Forms::ListView *list);

    Forms::ListView *list() const { return m_list; }
    // The wait pointer of the parent window (the shell sets the main window's pointer).
    void setPointerHandler(std::function<void(bool)> handler) { m_pointer = std::move(handler); }

    ArcImageList *icons() override;
    ArcImageList *smallIcons() override;
    void setIcons(ArcImageList *list) override;
    void setSmallIcons(ArcImageList *list) override;
    int viewMode() const override;
    void clearItems() override;
    int itemCount() const override;
    void setSorted(bool sorted) override;
    void addItem(const QString &text, const QString &icon, const QString &smallIcon) override;
    void insertItem(int position, const QString &text, const QString &icon, const QString &smallIcon) override;
    void setSubItem(int position, int column, const QString &text) override;
    void refresh() override;
    void fitFirstColumn() override;
    void setWaitPointer(bool wait) override;
    bool selectedItem(QString &text, QString &type) const override;

private:
    static void mirror(Forms::ImageList *real, ArcImageList &keys);
    static void trim(Forms::ImageList *real, const ArcImageList &keys);
    void checkKeys(const QString &icon, const QString &smallIcon) const;

    Forms::ListView *m_list;
    ArcImageList m_largeKeys;
    ArcImageList m_smallKeys;
    bool m_largeAttached = true;
    bool m_smallAttached = true;
    std::function<void(bool)> m_pointer;
};

class FormsArcTreeView : public ArcTreeView {
public:
    explicit FormsArcTreeView(Forms::TreeView *tree);
    void setPointerHandler(std::function<void(bool)> handler) { m_pointer = std::move(handler); }

    int selectedNode() const override;
    int addChild(int parent, const QString &text, const QString &image, const QString &selectedImage) override;
    void setWaitPointer(bool wait) override;

private:
    Forms::TreeView *m_tree;
    std::function<void(bool)> m_pointer;
};
