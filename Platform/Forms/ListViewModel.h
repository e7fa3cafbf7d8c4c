#pragma once
// The model behind a ListView: the items in list order, a key -> item hash, the column headers.
// Appended items are published to the views in one insert when the event loop runs (or when
// something asks the views), so filling a folder of 100,000 files costs one notification.

#include "Platform/Forms/ListItem.h"

#include <QAbstractTableModel>

#include <array>
#include <limits>

namespace Forms {

// Texts shared by the rows of a list, counted by use: id 0 is the empty text. A string taken
// again shares its entry; an entry no row uses is freed.
class ListTextPool {
public:
    ListTextPool() : m_entries(1) {}
    // Shares the entry of the same string (one copy given to many rows).
    quint32 take(const QString &text);
    // Shares the entry of an equal text too (a text made anew for each row).
    quint32 takeEqual(const QString &text);
    quint32 share(quint32 id)
    {
        if (id)
            ++m_entries[id].uses;
        return id;
    }
    void drop(quint32 id);
    const QString &at(quint32 id) const { return m_entries[id].text; }
    // Texts in use.
    int size() const { return m_live; }
    void clear();

private:
    struct Entry {
        QString text;
        quint32 uses = 0;
    };
    quint32 add(const QString &text);
    std::vector<Entry> m_entries;
    std::vector<quint32> m_free;
    QHash<QString, quint32> m_ids;  // of the texts taken by takeEqual
    // Ids of strings taken lately, by where their characters lie, two a place.
    std::array<quint32, 1024> m_recent{};
    int m_live = 0;
};

class ListViewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role { ItemRole = Qt::UserRole + 1 };

    explicit ListViewModel(ListView *view, QObject *parent = nullptr);
    ~ListViewModel() override;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override { return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction; }
    QStringList mimeTypes() const override;

    ListView *view() const { return m_view; }
    // The list is going away: the model answers nothing more and takes no edits.
    void detach() { m_view = nullptr; }
    ListItem *itemAt(int row) const { return m_items[size_t(row)].get(); }
    ListItem *itemOf(const QModelIndex &index) const;
    QModelIndex indexOf(const ListItem *item, int column = 0);
    int count() const { return int(m_items.size()); }

    ListItem *add(int index, const QString &key, const QString &text, const QString &icon, const QString &smallIcon);
    ListItem *find(const QString &key) const { return m_byKey.value(key); }
    void removeAt(int row);
    void clear();
    // ListItems.Make and ListItems.ReplaceAll.
    std::unique_ptr<ListItem> make(const QString &text, const QString &icon, const QString &smallIcon);
    bool replaceAll(std::vector<std::unique_ptr<ListItem>> &&items);
    // Publishes pending appends (and sorts them in when the list is sorted).
    void flush();
    bool hasPending() const { return m_published < int(m_items.size()); }

    // Sorts by the text of column key (0 = item text) as text, ascending or descending.
    void sortByColumn(int key, bool descending);
    // Sorts by a caller's order (stable).
    void sortWith(const std::function<bool(const ListItem *, const ListItem *)> &less);
    // Puts the items in a caller's order (oldRowAt[i] - first: the 0-based row before of the
    // new row i).
    void reorder(const std::vector<int> &oldRowAt, int first = 0);

    std::vector<std::unique_ptr<ColumnHeader>> &columns() { return m_columns; }
    ColumnHeader *addColumn(int index, const QString &key, const QString &text, double width, int alignment, const QString &icon);
    ColumnHeader *column(const QString &key) const { return m_columnByKey.value(key); }
    void removeColumn(int index);
    void clearColumns();

    // Change notices from items and headers.
    void itemChanged(const ListItem *item, int column = -1);
    // While held (the calls nest), the notices of changed items reach the views as one notice
    // over the rows changed, given when the last hold is released.
    void holdChanges() { ++m_holds; }
    void releaseChanges();
    void columnChanged(const ColumnHeader *column);
    void setSelectedFlag(ListItem *item, bool selected) { item->m_selected = selected; }
    ListTextPool &texts() { return m_texts; }
    // The head of the tooltip set last (rows of one folder share it).
    quint32 &lastTipHead() { return m_lastTipHead; }
    void refreshAll();
    // A width the user dragged in the header (no notice back to the header).
    void setColumnWidthQuiet(int section, double twips);

private:
    void renumber(int from);
    void queueFlush();
    void applyOrder(const std::function<void()> &reorder);

    ListView *m_view;
    ListTextPool m_texts;
    quint32 m_lastTipHead = 0;
    std::vector<std::unique_ptr<ListItem>> m_items;
    QHash<QString, ListItem *> m_byKey;
    std::vector<std::unique_ptr<ColumnHeader>> m_columns;
    QHash<QString, ColumnHeader *> m_columnByKey;
    int m_published = 0;
    // Made items stand at this row until they are placed; it moves at each clear, so an item
    // made before one is told from those made after it. Below the largest int, so that an
    // unplaced item's Index() stays one.
    static constexpr int kMadeTop = std::numeric_limits<int>::max() - 1;
    int m_madeRow = kMadeTop;
    bool m_flushQueued = false;
    int m_holds = 0;
    int m_heldFirst = -1, m_heldLast = -1;  // rows changed while held (-1: none)
};

} // namespace Forms
