#pragma once
// The list view the address-book fillers write into, without a window: items with text,
// picture keys, a tag and sub-items with tags, the column count, the view mode, the two image
// lists and the selection. A window shows it in its own list view.

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

class AbList {
public:
    struct SubItem {
        QString text;
        QVariant tag;
    };
    struct Item {
        QString text;
        QString icon;
        QString smallIcon;
        QVariant tag;
        bool selected = false;
        QList<SubItem> subItems;  // index 0 is sub-item 1
        QString subItem(int j) const { return j >= 1 && j <= subItems.size() ? subItems[j - 1].text : QString(); }
        QVariant subItemTag(int j) const { return j >= 1 && j <= subItems.size() ? subItems[j - 1].tag : QVariant(); }
    };
    // An image list: keyed pictures in order; the mask colour serves the thumbnails.
    struct ImageList {
        QStringList keys;
        QList<QImage> images;
        quint32 maskColor = 0xC0C0C0;
        bool contains(const QString &key) const { return keys.contains(key); }
        void add(const QString &key, const QImage &image) { keys << key; images << image; }
    };

    int count() const { return int(m_items.size()); }
    // 1-based, as the list view's ListItems are.
    Item &item(int index) { return m_items[size_t(index - 1)]; }
    const Item &item(int index) const { return m_items[size_t(index - 1)]; }
    Item &append() { m_items.emplace_back(); return m_items.back(); }
    // Inserts before the 1-based position.
    Item &insert(int index) { return *m_items.insert(m_items.begin() + (index - 1), Item{}); }
    void clear() { m_items.clear(); }
    void setSubItem(int index, int j, const QString &text);
    void setSubItemTag(int index, int j, const QVariant &tag);
    // The first selected item (1-based), 0 when none.
    int selectedIndex() const;

    int columnHeaders() const { return m_columns; }
    void setColumnHeaders(int count) { m_columns = count; }
    // 0 large icons, 1 small icons, 2 list, 3 report.
    int view() const { return m_view; }
    void setView(int view) { m_view = view; }
    bool sorted() const { return m_sorted; }
    void setSorted(bool sorted) { m_sorted = sorted; }
    // Width of the first column in pixels, as the column fit leaves it (0 until fitted).
    int firstColumnWidth() const { return m_firstWidth; }
    // Fits the first column to its widest text (list and report views only).
    void fitFirstColumn();

    // The image lists; null when the list has none attached.
    ImageList *icons() { return m_hasIcons ? &m_icons : nullptr; }
    ImageList *smallIcons() { return m_hasSmall ? &m_small : nullptr; }
    void attachImageLists(bool icons, bool small) { m_hasIcons = icons; m_hasSmall = small; }

private:
    std::vector<Item> m_items;
    ImageList m_icons;
    ImageList m_small;
    bool m_hasIcons = true;
    bool m_hasSmall = true;
    int m_columns = 1;
    int m_view = 3;
    bool m_sorted = false;
    int m_firstWidth = 0;
};
