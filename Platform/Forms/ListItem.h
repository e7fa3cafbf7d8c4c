#pragma once
// Items and column headers of a ListView, and their collections (ListItems, ColumnHeaders).
// The items live in the list's model; a ListItem pointer stays valid until the item is removed.

#include <QHash>
#include <QString>
#include <QtGlobal>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace Forms {

class ListView;
class ListViewModel;

// One row: text, key, tag, the two picture keys, sub-items with their tags, and its look.
class ListItem {
public:
    ListItem() = default;
    ~ListItem()
    {
        if (m_subCount > kLocalSubs)
            delete[] m_subs.heap;
        if (m_shortText < 0)
            m_text.full.~QString();
    }
    ListItem(const ListItem &) = delete;
    ListItem &operator=(const ListItem &) = delete;
    // 1-based position in the list.
    int Index() const;
    QString Key() const { return m_extra ? m_extra->key : QString(); }
    QString Text() const
    {
        if (m_shortText < 0)
            return m_text.full;
        return m_shortText ? QString::fromLatin1(m_text.latin, m_shortText) : QString();
    }
    void setText(const QString &text);
    QVariant Tag() const { return m_extra ? m_extra->tag : QVariant(); }
    void setTag(const QVariant &tag)
    {
        if (tag.isValid() || m_extra)
            extra().tag = tag;
    }
    // Picture keys (or 1-based indexes written as numbers) of the large and the small image list.
    QString Icon() const;
    void setIcon(const QString &keyOrIndex);
    void setIcon(int index) { setIcon(QString::number(index)); }
    QString SmallIcon() const;
    void setSmallIcon(const QString &keyOrIndex);
    void setSmallIcon(int index) { setSmallIcon(QString::number(index)); }
    // The picture shown, as a 1-based position in the image list that serves the current view;
    // 0 shows the picture of the keys. The icon pass sets it without touching the kind keys.
    int DisplayedImage() const { return m_displayed; }
    void setDisplayedImage(int position);

    // SubItems(j), 1 <= j < ColumnHeaders.Count; other j raise 380 as VB does.
    QString SubItems(int j) const;
    void setSubItems(int j, const QString &text);
    QVariant SubItemTag(int j) const;
    void setSubItemTag(int j, const QVariant &tag);
    QString SubItemReportIcon(int j) const;
    void setSubItemReportIcon(int j, const QString &keyOrIndex);

    bool Bold() const { return m_bold; }
    // The row's text and every sub-item without a type of its own.
    void setBold(bool bold);
    // A sub-item given its own type keeps it whatever the row's becomes.
    bool SubItemBold(int j) const;
    void setSubItemBold(int j, bool bold);
    // OLE colour; -1 takes the list's ForeColor.
    qint64 ForeColor() const { return m_foreColor; }
    void setForeColor(qint64 color);
    bool Checked() const { return m_checked; }
    void setChecked(bool checked);
    bool Selected() const { return m_selected; }
    void setSelected(bool selected);
    bool Ghosted() const { return m_ghosted; }
    void setGhosted(bool ghosted);
    // Kept as a shared head (the folder, say), the item's text and a shared tail.
    QString ToolTipText() const;
    void setToolTipText(const QString &text);
    void EnsureVisible();
    ListView *owner() const;

    // Geometry of the row in twips of the list's client area.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;

private:
    friend class ListViewModel;
    friend class ListItemCollection;
    // What most rows of a long list lack, kept apart so that they do not carry it.
    struct Extra {
        QString key;
        QVariant tag;
        QHash<int, QVariant> tags;  // of the sub-items
        QHash<int, QString> icons;
        // Sub-items with a type of their own: below kOwnBolds as bits (bit j: sub-item j has
        // one, and it is bold), so that a list setting a column's type on every row keeps no
        // table a row; past it in the table.
        quint64 ownBold = 0, subBold = 0;
        QHash<int, bool> bolds;
    };
    static constexpr int kOwnBolds = 64;
    bool subItemBoldAt(int j) const
    {
        if (!m_extra)
            return m_bold;
        if (j < kOwnBolds)
            return m_extra->ownBold >> j & 1 ? bool(m_extra->subBold >> j & 1) : m_bold;
        return m_extra->bolds.value(j, m_bold);
    }
    void changed();
    void checkSub(int j) const;
    Extra &extra()
    {
        if (!m_extra)
            m_extra = std::make_unique<Extra>();
        return *m_extra;
    }
    const QString &pooled(quint32 id) const;
    quint32 *subIds() { return m_subCount > kLocalSubs ? m_subs.heap : m_subs.local; }
    const quint32 *subIds() const { return m_subCount > kLocalSubs ? m_subs.heap : m_subs.local; }
    // Gives back the pooled texts the item holds (before it is removed).
    void dropTexts();
    void keepText(const QString &text);

    // Texts of the row are ids in the model's pool of shared texts (0 = empty): a long list of
    // files holds a handful of icon keys, types, sizes and dates, and one folder.
    ListViewModel *m_model = nullptr;
    // The item's own text: a short one of Latin-1 characters in the item itself (most names of
    // files), any other as a string.
    static constexpr int kShortText = 24;
    union TextStore {
        TextStore() {}
        ~TextStore() {}
        char latin[kShortText];
        QString full;
    } m_text;
    // subIds()[j - 1] is SubItems(j), for j <= m_subCount: in the item for a table of a few
    // columns, else in a block of their own.
    static constexpr int kLocalSubs = 6;
    union {
        quint32 local[kLocalSubs];
        quint32 *heap;
    } m_subs{};
    std::unique_ptr<Extra> m_extra;
    qint64 m_foreColor = -1;
    int m_row = 0;
    int m_displayed = 0;
    quint32 m_icon = 0;
    quint32 m_smallIcon = 0;
    quint32 m_tipHead = 0;
    quint32 m_tipTail = 0;
    quint16 m_subCount = 0;
    qint8 m_shortText = 0;  // the length of a short text; -1: the text is m_text.full
    bool m_tipHasText = false;  // the tooltip is head + text + tail
    bool m_bold = false;
    bool m_checked = false;
    bool m_selected = false;
    bool m_ghosted = false;
};

// ListItems: 1-based, by index or key. Errors: 35600 index out of bounds, 35601 key not found,
// 35602 key not unique, 35603 number-like key.
class ListItemCollection {
public:
    explicit ListItemCollection(ListViewModel *model) : m_model(model) {}
    // Add([Index], [Key], [Text], [Icon], [SmallIcon]); index 0 appends. Appends are published
    // to the view in one batch when control returns to the event loop (or when the view is asked).
    ListItem *Add(int index = 0, const QString &key = {}, const QString &text = {},
                  const QString &icon = {}, const QString &smallIcon = {});
    int Count() const;
    ListItem *Item(int index) const;
    ListItem *Item(const QString &key) const;
    ListItem *operator[](int index) const { return Item(index); }
    // The item of a key, nullptr when none (no error).
    ListItem *Find(const QString &key) const;
    bool Exists(const QString &key) const { return Find(key) != nullptr; }
    void Remove(int index);
    void Remove(const QString &key);
    void Clear();
    // An item made for the list but not in it: no view shows it, Count and the keys leave it
    // out, and its texts and tag are set as any item's. A long listing makes its rows while it
    // arrives and puts them in at its end by ReplaceAll. One dropped unplaced keeps its texts
    // in the list's pool of shared texts until the list is cleared.
    std::unique_ptr<ListItem> Make(const QString &text = {}, const QString &icon = {}, const QString &smallIcon = {});
    // Puts items made by Make in place of every item of the list, in their order: one reset of
    // the views. False, the list left as it was, when an item is not one made for this list
    // since it was last cleared.
    bool ReplaceAll(std::vector<std::unique_ptr<ListItem>> &&items);

    // Iteration over the items in list order.
    struct iterator {
        const ListItemCollection *c;
        int i;
        ListItem *operator*() const;
        iterator &operator++() { ++i; return *this; }
        bool operator!=(const iterator &o) const { return i != o.i; }
    };
    iterator begin() const { return {this, 1}; }
    iterator end() const { return {this, Count() + 1}; }

private:
    ListViewModel *m_model;
};

class ColumnHeader {
public:
    enum Alignment { lvwColumnLeft = 0, lvwColumnRight = 1, lvwColumnCenter = 2 };
    int Index() const { return m_index; }
    QString Key() const { return m_key; }
    QString Text() const { return m_text; }
    void setText(const QString &text);
    // Width in twips.
    double Width() const { return m_width; }
    void setWidth(double twips);
    int Alignment() const { return m_alignment; }
    void setAlignment(int alignment);
    // Picture key or index in ColumnHeaderIcons; empty (or "0") for none.
    QString Icon() const { return m_icon; }
    bool HasIcon() const { return !m_icon.isEmpty(); }
    void setIcon(const QString &keyOrIndex);
    void setIcon(int index) { setIcon(index == 0 ? QString() : QString::number(index)); }
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }
    // 0-based number of the item text (0) or of the sub-item the column shows.
    int SubItemIndex() const { return m_index - 1; }

private:
    friend class ListViewModel;
    ListViewModel *m_model = nullptr;
    int m_index = 0;
    QString m_key;
    QString m_text;
    double m_width = 1440;
    int m_alignment = lvwColumnLeft;
    QString m_icon;
    QVariant m_tag;
};

class ColumnHeaderCollection {
public:
    explicit ColumnHeaderCollection(ListViewModel *model) : m_model(model) {}
    // Add([Index], [Key], [Text], [Width twips], [Alignment], [Icon]).
    ColumnHeader *Add(int index = 0, const QString &key = {}, const QString &text = {},
                      double width = -1, int alignment = 0, const QString &icon = {});
    int Count() const;
    ColumnHeader *Item(int index) const;
    ColumnHeader *Item(const QString &key) const;
    void Remove(int index);
    void Clear();

private:
    ListViewModel *m_model;
};

} // namespace Forms
