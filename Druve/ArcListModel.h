#pragma once
// An in-memory list view: items with four sub-items, two image lists, a view mode, a sort
// column and order. The shell's list control takes its place; tests and tools read it.

#include "Druve/ArcViewControl.h"

#include <QList>

class ArcListModel : public ArcListView {
public:
    struct Item {
        QString text;
        QString icon;
        QString smallIcon;
        QStringList subItems;  // columns 1 .. columns - 1
    };

    ArcListModel();

    // Image lists the model owns; both are attached at the start.
    ArcImageList &ownIcons() { return m_ownIcons; }
    ArcImageList &ownSmallIcons() { return m_ownSmallIcons; }

    void setViewMode(int mode) { m_viewMode = mode; }
    void setColumnCount(int columns) { m_columns = columns; }
    int columnCount() const { return m_columns; }
    // The column and order the list sorts by when its sorting is on.
    void setSortKey(int column, bool descending = false);
    bool sorted() const { return m_sorted; }

    const QList<Item> &items() const { return m_items; }
    const Item &item(int position) const { return m_items.at(position - 1); }
    // The item whose text is text, or null.
    const Item *find(const QString &text) const;
    int firstColumnWidth() const { return m_firstColumnWidth; }
    int refreshCount() const { return m_refreshCount; }
    bool waitPointer() const { return m_wait; }
    // Average character width used for the column fit (no fonts in the logic).
    void setCharWidth(int pixels) { m_charWidth = pixels; }
    void setHeaderText(const QString &text) { m_header = text; }

    ArcImageList *icons() override { return m_icons; }
    ArcImageList *smallIcons() override { return m_smallIcons; }
    void setIcons(ArcImageList *list) override { m_icons = list; }
    void setSmallIcons(ArcImageList *list) override { m_smallIcons = list; }
    int viewMode() const override { return m_viewMode; }
    void clearItems() override { m_items.clear(); }
    int itemCount() const override { return int(m_items.size()); }
    void setSorted(bool sorted) override;
    void addItem(const QString &text, const QString &icon, const QString &smallIcon) override;
    void insertItem(int position, const QString &text, const QString &icon,
                    const QString &smallIcon) override;
    void setSubItem(int position, int column, const QString &text) override;
    void refresh() override { ++m_refreshCount; }
    void fitFirstColumn() override;
    void setWaitPointer(bool wait) override { m_wait = wait; }

private:
    void checkKeys(const QString &icon, const QString &smallIcon) const;
    void sortItems();

    QList<Item> m_items;
    ArcImageList m_ownIcons;
    ArcImageList m_ownSmallIcons;
    ArcImageList *m_icons = nullptr;
    ArcImageList *m_smallIcons = nullptr;
    int m_viewMode = Report;
    int m_columns = 5;
    int m_sortColumn = 0;
    bool m_sortDescending = false;
    bool m_sorted = false;
    bool m_wait = false;
    int m_refreshCount = 0;
    int m_firstColumnWidth = 0;
    int m_charWidth = 7;
    QString m_header;
};
