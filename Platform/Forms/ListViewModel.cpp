/*
 * Holds the rows and columns of a list view and serves them to its Qt views, together with the
 * items, headers and collections through which a program changes them. An item keeps its icon
 * keys, sub-item texts and tooltip parts as counted ids of a shared text pool. Appended items wait
 * unpublished until flush() announces them in one notice and, in a sorted list, sorts; methods
 * that need a settled order or a view index flush first. Item setters end in itemChanged(), which
 * tells the views or, during a hold, widens a row range that releaseChanges() reports later. Each
 * listed item stores its own row, so whatever moves items must renumber them.
 */
#include "Platform/Forms/ListViewModel.h"

#include <QHeaderView>
#include <QListView>
#include <QTreeView>

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/CollectionKeys.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/OleColor.h"
#include "Platform/Forms/Twips.h"

#include <QAbstractItemView>
#include <QFont>
#include <QItemSelectionModel>
#include <QMetaObject>
#include <algorithm>
#include <utility>

namespace Forms {

// --- ListTextPool --------------------------------------------------------------------------

namespace {

// A text with spare room (a name cut to its stem, say) copied without it: a long list holds each
// row's text for as long as the row.
QString withoutSpareRoom(const QString &text)
{
    return text.capacity() > text.size() ? QString(text.constData(), text.size()) : text;
}

// The first of the two slots a string's characters may be remembered in.
inline size_t recentPair(const QString &text)
{
    // The shift leaves the top ten bits of the product, 0 to 1023, and clearing the lowest bit
    // makes the slot even, so the slot and the one after it form a pair: a value of 517 gives
    // slots 516 and 517.
    return size_t((quint64(quintptr(text.constData())) * 0x9E3779B97F4A7C15ull) >> 54) & ~size_t(1);
}

} // namespace

// Stores the text under a freed id if there is one, else under a new one at the end. The entry
// starts with one use, which belongs to the caller and is given back by drop().
quint32 ListTextPool::add(const QString &text)
{
    quint32 id;
    if (m_free.empty()) {
        id = quint32(m_entries.size());
        m_entries.emplace_back();
    } else {
        id = m_free.back();
        m_free.pop_back();
    }
    m_entries[id] = {text, 1};
    ++m_live;
    return id;
}

// Gives an id for the text and counts one use, to be matched by one drop(). A text is recognised
// by the address of its characters, not by comparing them, so equal texts in separate buffers get
// separate ids. Empty text is id 0, which is not counted.
quint32 ListTextPool::take(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const size_t pair = recentPair(text);
    for (size_t slot = pair; slot < pair + 2; ++slot) {
        if (const quint32 id = m_recent[slot]) {
            Entry &e = m_entries[id];
            // A remembered id can be out of date: its entry may have been freed, or freed and
            // filled with another text. A live entry shares the characters it holds, so the same
            // address and length mean the same text.
            if (e.uses && e.text.constData() == text.constData() && e.text.size() == text.size()) {
                ++e.uses;
                return id;
            }
        }
    }
    // The newest string takes the first slot, the one it held the second: strings given to
    // rows in turn stay known though they meet in a slot.
    m_recent[pair + 1] = m_recent[pair];
    m_recent[pair] = add(text);
    return m_recent[pair];
}

// Like take(), but finds equal text by its content, at the price of hashing it. Only texts added
// here are in m_ids; an equal one added by take() is not found and gets a second entry.
quint32 ListTextPool::takeEqual(const QString &text)
{
    if (text.isEmpty())
        return 0;
    auto found = m_ids.constFind(text);
    if (found != m_ids.constEnd()) {
        ++m_entries[*found].uses;
        return *found;
    }
    const quint32 id = add(text);
    m_ids.insert(text, id);
    return id;
}

// Gives back one use; the last one releases the characters and frees the id for add(). Slots of
// m_recent may still name the id, which take() notices by the use count of 0.
void ListTextPool::drop(quint32 id)
{
    if (!id)
        return;
    Entry &e = m_entries[id];
    if (--e.uses)
        return;
    if (!m_ids.isEmpty()) {
        auto found = m_ids.constFind(e.text);
        // An equal text may be listed under another id: if take() gave "abc" id 5 and takeEqual()
        // gave it id 7, dropping 5 must leave the listing of 7 alone.
        if (found != m_ids.constEnd() && *found == id)
            m_ids.erase(found);
    }
    e.text = QString();
    m_free.push_back(id);
    --m_live;
}

// Makes every id handed out so far meaningless, so whoever still holds one must not use or drop
// it. One blank entry stays at position 0, so that add() starts at 1 and 0 keeps meaning empty
// text.
void ListTextPool::clear()
{
    m_entries.assign(1, Entry());
    m_free.clear();
    m_ids.clear();
    m_recent.fill(0);
    m_live = 0;
}

// --- ListItem ------------------------------------------------------------------------------

int ListItem::Index() const
{
    // In a sorted list the place of an appended item is known only after the flush has sorted it
    // in. Without sorting, m_row is already final when the item is appended, so nothing needs to
    // be published.
    if (m_model && m_model->hasPending() && m_model->view() && m_model->view()->Sorted())
        m_model->flush();
    return m_row + 1;
}

void ListItem::changed()
{
    if (m_model)
        m_model->itemChanged(this);
}

const QString &ListItem::pooled(quint32 id) const
{
    static const QString empty;
    return id && m_model ? m_model->texts().at(id) : empty;
}

// Gives back the pool uses of the icons, tooltip parts and sub-items; the item must still belong
// to its model, whose pool counted them. All ids end as 0, so a second call drops nothing.
void ListItem::dropTexts()
{
    ListTextPool &pool = m_model->texts();
    for (quint32 id : {m_icon, m_smallIcon, m_tipHead, m_tipTail})
        pool.drop(id);
    const quint32 *ids = subIds();
    for (quint16 i = 0; i < m_subCount; ++i)
        pool.drop(ids[i]);
    m_icon = m_smallIcon = m_tipHead = m_tipTail = 0;
    // The count tells whether the ids lie in a heap array or in the item itself, so it is reset
    // only after the array is deleted.
    if (m_subCount > kLocalSubs)
        delete[] m_subs.heap;
    m_subs = {};
    m_subCount = 0;
}

QString ListItem::Icon() const { return pooled(m_icon); }
QString ListItem::SmallIcon() const { return pooled(m_smallIcon); }

// Stores the label in one of two forms that share memory: up to kShortText characters, all below
// 0x100, as single bytes with m_shortText as their number, anything else as a QString with
// m_shortText at -1. Constructing and destroying that QString is done by hand here.
void ListItem::keepText(const QString &text)
{
    const qsizetype n = text.size();
    bool latin = n <= kShortText;
    for (qsizetype i = 0; latin && i < n; ++i)
        latin = text.at(i).unicode() < 0x100;
    if (m_shortText < 0) {
        if (!latin) {
            m_text.full = withoutSpareRoom(text);
            return;
        }
        // The bytes are about to overwrite the QString, so it must be destroyed first or its
        // characters would never be released.
        m_text.full.~QString();
    }
    if (latin) {
        for (qsizetype i = 0; i < n; ++i)
            m_text.latin[i] = char(text.at(i).unicode());
        m_shortText = qint8(n);
        return;
    }
    // The memory holds bytes at this point, not a QString, so one is constructed in place; a plain
    // assignment would treat the bytes as a living string.
    new (&m_text.full) QString(withoutSpareRoom(text));
    m_shortText = -1;
}

// A tooltip that contains the label is put together from head, label and tail on each call; any
// other tooltip lies whole in the head.
QString ListItem::ToolTipText() const
{
    if (!m_tipHasText)
        return pooled(m_tipHead);
    return pooled(m_tipHead) + Text() + pooled(m_tipTail);
}

// Splits the tooltip around the label so that rows can share the rest. With the label "a.txt" and
// the tip "/docs/a.txt" the head is "/docs/" and the tail empty; a following row "b.txt" with
// "/docs/b.txt" uses the same head without another lookup.
void ListItem::setToolTipText(const QString &text)
{
    ListTextPool &pool = m_model->texts();
    pool.drop(m_tipHead);
    pool.drop(m_tipTail);
    m_tipHead = m_tipTail = 0;
    m_tipHasText = false;
    if (text.isEmpty())
        return;
    qsizetype at = -1;
    quint32 &last = m_model->lastTipHead();
    // The remembered head may have been dropped since, and its id given to another text. That does
    // no harm: a freed entry is empty and is passed over, and another text is used only if the tip
    // really begins with it and the label follows.
    const QString &lastHead = pool.at(last);
    const QString own = Text();
    if (!own.isEmpty() && !lastHead.isEmpty() && text.startsWith(lastHead)
        && QStringView(text).mid(lastHead.size()).startsWith(own)) {
        at = lastHead.size();
        m_tipHead = pool.share(last);
    } else if (!own.isEmpty()) {
        // The last occurrence is taken, so that a label that also occurs earlier stays in the
        // shared head: "/a/a" with the label "a" splits into "/a/" and an empty tail.
        at = text.lastIndexOf(own);
        if (at >= 0)
            m_tipHead = last = pool.takeEqual(text.left(at));
    }
    if (at < 0) {
        // Without the label in it the whole tip becomes the head, and m_tipHasText stays false so
        // that ToolTipText() adds nothing to it.
        m_tipHead = pool.take(text);
        return;
    }
    m_tipHasText = true;
    m_tipTail = pool.takeEqual(text.mid(at + own.size()));
}

void ListItem::setText(const QString &text)
{
    if (m_tipHasText) {
        // The stored tip takes its middle part from the label, so it is read whole before the
        // label changes and split anew afterwards; otherwise the tooltip would change along with
        // the label.
        const QString tip = ToolTipText();
        keepText(text);
        setToolTipText(tip);
    } else {
        keepText(text);
    }
    changed();
}

void ListItem::setIcon(const QString &k)
{
    ListTextPool &pool = m_model->texts();
    // The new key is taken before the old one is dropped. If both are the same string, its uses go
    // from 1 to 2 and back, and the entry is not freed and added again.
    const quint32 id = pool.take(k);
    pool.drop(m_icon);
    m_icon = id;
    changed();
}

void ListItem::setSmallIcon(const QString &k)
{
    ListTextPool &pool = m_model->texts();
    const quint32 id = pool.take(k);
    pool.drop(m_smallIcon);
    m_smallIcon = id;
    changed();
}

void ListItem::setDisplayedImage(int position) { m_displayed = std::max(0, position); changed(); }
void ListItem::setBold(bool bold) { m_bold = bold; changed(); }
void ListItem::setForeColor(qint64 color) { m_foreColor = color; changed(); }
void ListItem::setGhosted(bool on) { m_ghosted = on; changed(); }

void ListItem::setChecked(bool checked)
{
    m_checked = checked;
    changed();
}

// Valid sub-items run from 1 to the number of columns less one, as column 0 is the label. With
// four headers 1 to 3 pass; an item outside a model has no columns, so any number raises the
// error.
void ListItem::checkSub(int j) const
{
    const int columns = m_model ? int(m_model->columns().size()) : 0;
    if (j < 1 || j >= columns)
        Vb::raise(Vb::errInvalidPropertyValue, {}, QStringLiteral("ListItem.SubItems"));
}

QString ListItem::SubItems(int j) const
{
    checkSub(j);
    // Slots exist only up to the highest size needed so far; a column beyond them reads as empty.
    return j <= m_subCount ? pooled(subIds()[j - 1]) : QString();
}

void ListItem::setSubItems(int j, const QString &text)
{
    checkSub(j);
    if (j > m_subCount) {
        // A missing slot already reads as empty, so storing empty text there needs no room.
        if (text.isEmpty()) {
            changed();
            return;
        }
        // Room for every column at once.
        const int n = std::max(j, int(m_model->columns().size()) - 1);
        if (n > kLocalSubs) {
            auto *grown = new quint32[size_t(n)];
            // The old ids are copied while the pointer and the count still describe the old
            // storage. Writing the pointer or the count earlier would make subIds() look in the
            // wrong place.
            std::copy_n(subIds(), m_subCount, grown);
            std::fill(grown + m_subCount, grown + n, 0u);
            if (m_subCount > kLocalSubs)
                delete[] m_subs.heap;
            m_subs.heap = grown;
        }
        m_subCount = quint16(n);
    }
    ListTextPool &pool = m_model->texts();
    quint32 &slot = subIds()[j - 1];
    const quint32 id = pool.take(text);
    pool.drop(slot);
    slot = id;
    changed();
}

QVariant ListItem::SubItemTag(int j) const
{
    checkSub(j);
    return m_extra ? m_extra->tags.value(j) : QVariant();
}

void ListItem::setSubItemTag(int j, const QVariant &tag)
{
    checkSub(j);
    // Tags are not among the values data() gives to the views, so no change is reported.
    extra().tags[j] = tag;
}

bool ListItem::SubItemBold(int j) const
{
    checkSub(j);
    return subItemBoldAt(j);
}

// For the columns below kOwnBolds one bit records that the column was set at all and another its
// value, so "set to not bold" differs from "never set". Column 3 uses bit 8 in both masks;
// clearing it leaves ownBold at 8 and takes 8 out of subBold.
void ListItem::setSubItemBold(int j, bool bold)
{
    checkSub(j);
    Extra &e = extra();
    if (j < kOwnBolds) {
        const quint64 bit = quint64(1) << j;
        e.ownBold |= bit;
        e.subBold = bold ? e.subBold | bit : e.subBold & ~bit;
    } else {
        e.bolds[j] = bold;
    }
    changed();
}

QString ListItem::SubItemReportIcon(int j) const
{
    checkSub(j);
    return m_extra ? m_extra->icons.value(j) : QString();
}

void ListItem::setSubItemReportIcon(int j, const QString &keyOrIndex)
{
    checkSub(j);
    extra().icons[j] = keyOrIndex;
    changed();
}

// The selection is kept by the selection model of the view now shown; without a view only the
// item's own flag changes. Asking for the index publishes pending rows first, so an item just
// added can be selected.
void ListItem::setSelected(bool selected)
{
    if (!m_model || !m_model->view()) {
        m_selected = selected;
        return;
    }
    ListView *view = m_model->view();
    const QModelIndex index = m_model->indexOf(this);
    QItemSelectionModel *sel = view->currentView()->selectionModel();
    if (selected) {
        // With MultiSelect the row joins those already selected; otherwise selecting it clears the
        // others in the same step.
        const auto flags = view->MultiSelect() ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect;
        sel->select(index, flags | QItemSelectionModel::Rows);
    } else {
        sel->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
    m_selected = selected;
}

void ListItem::EnsureVisible()
{
    if (!m_model || !m_model->view())
        return;
    m_model->view()->currentView()->scrollTo(m_model->indexOf(this));
    // Scroll is reported on each call, also when the item was in sight and nothing moved.
    emit m_model->view()->Scroll();
}

ListView *ListItem::owner() const { return m_model ? m_model->view() : nullptr; }

double ListItem::Left() const { return owner() ? Twips::fromPixelsX(owner()->ItemRect(this).left()) : 0; }
double ListItem::Top() const { return owner() ? Twips::fromPixelsY(owner()->ItemRect(this).top()) : 0; }
double ListItem::Width() const { return owner() ? Twips::fromPixelsX(owner()->ItemRect(this).width()) : 0; }
double ListItem::Height() const { return owner() ? Twips::fromPixelsY(owner()->ItemRect(this).height()) : 0; }

// --- ListItemCollection --------------------------------------------------------------------

ListItem *ListItemCollection::Add(int index, const QString &key, const QString &text, const QString &icon,
                                  const QString &smallIcon)
{
    return m_model->add(index, key, text, icon, smallIcon);
}

int ListItemCollection::Count() const { return m_model->count(); }

ListItem *ListItemCollection::Item(int index) const
{
    if (index < 1 || index > m_model->count())
        raiseCollection(errIndexOutOfBounds, "ListItems.Item");
    // Publishing a sorted list can put another item at this index, so it is done before the
    // lookup. In an unsorted list appended items already stand at their final place and can be
    // read unpublished.
    if (m_model->hasPending() && m_model->view()->Sorted())
        m_model->flush();
    return m_model->itemAt(index - 1);
}

ListItem *ListItemCollection::Item(const QString &key) const
{
    checkKey(key, "ListItems.Item");
    ListItem *item = m_model->find(key);
    if (!item)
        raiseCollection(errElementNotFound, "ListItems.Item");
    return item;
}

// Unlike Item(key), an unknown or empty key gives nullptr here and raises no error.
ListItem *ListItemCollection::Find(const QString &key) const { return key.isEmpty() ? nullptr : m_model->find(key); }

void ListItemCollection::Remove(int index)
{
    // Called for its range check and for the flush that settles the order of a sorted list; the
    // row removed is then the one the caller would read at this index.
    Item(index);
    m_model->removeAt(index - 1);
}

// Item() raises for an unknown key, and Index() settles a sorted list before the row number is
// used.
void ListItemCollection::Remove(const QString &key) { m_model->removeAt(Item(key)->Index() - 1); }
void ListItemCollection::Clear() { m_model->clear(); }

std::unique_ptr<ListItem> ListItemCollection::Make(const QString &text, const QString &icon, const QString &smallIcon)
{
    return m_model->make(text, icon, smallIcon);
}

bool ListItemCollection::ReplaceAll(std::vector<std::unique_ptr<ListItem>> &&items)
{
    return m_model->replaceAll(std::move(items));
}

// Each step goes through Item(), with its range check and, in a sorted list with pending rows, its
// flush; items added while looping over a sorted list can therefore change what later positions
// hold.
ListItem *ListItemCollection::iterator::operator*() const { return c->Item(i); }

// --- ColumnHeader --------------------------------------------------------------------------

void ColumnHeader::setText(const QString &text) { m_text = text; if (m_model) m_model->columnChanged(this); }
void ColumnHeader::setWidth(double twips) { m_width = std::max(0.0, twips); if (m_model) m_model->columnChanged(this); }
void ColumnHeader::setAlignment(int a) { m_alignment = a; if (m_model) m_model->columnChanged(this); }
void ColumnHeader::setIcon(const QString &k)
{
    // The key "0" stands for no icon, as in addColumn().
    m_icon = (k == QLatin1String("0")) ? QString() : k;
    if (m_model)
        m_model->columnChanged(this);
}

ColumnHeader *ColumnHeaderCollection::Add(int index, const QString &key, const QString &text, double width,
                                          int alignment, const QString &icon)
{
    return m_model->addColumn(index, key, text, width, alignment, icon);
}

int ColumnHeaderCollection::Count() const { return int(m_model->columns().size()); }

ColumnHeader *ColumnHeaderCollection::Item(int index) const
{
    if (index < 1 || index > Count())
        raiseCollection(errIndexOutOfBounds, "ColumnHeaders.Item");
    return m_model->columns()[size_t(index - 1)].get();
}

ColumnHeader *ColumnHeaderCollection::Item(const QString &key) const
{
    checkKey(key, "ColumnHeaders.Item");
    ColumnHeader *c = m_model->column(key);
    if (!c)
        raiseCollection(errElementNotFound, "ColumnHeaders.Item");
    return c;
}

void ColumnHeaderCollection::Remove(int index)
{
    // Called only for its range check: removeColumn() uses the index unchecked.
    Item(index);
    m_model->removeColumn(index);
}

void ColumnHeaderCollection::Clear() { m_model->clearColumns(); }

// --- ListViewModel -------------------------------------------------------------------------

ListViewModel::ListViewModel(ListView *view, QObject *parent)
    : QAbstractTableModel(parent)
    , m_view(view)
{
}

ListViewModel::~ListViewModel() = default;

// The views are told of published rows only. Between an append and the flush this is smaller than
// the number of items, and it must change only between the begin and end notices of the model.
int ListViewModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_published; }

// Column 0 exists even without headers, so that the labels of the items can be shown. Adding the
// first header or removing the last one therefore does not change the count.
int ListViewModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(1, int(m_columns.size()));
}

ListItem *ListViewModel::itemOf(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != this || index.row() >= m_published)
        return nullptr;
    return m_items[size_t(index.row())].get();
}

// Publishes pending rows when the item is among them, as an unpublished row has no index. The row
// is read after the flush, which may have sorted the item elsewhere. An item from make() that is
// not yet listed gets an invalid index.
QModelIndex ListViewModel::indexOf(const ListItem *item, int column)
{
    if (!item || item->m_model != this)
        return {};
    if (item->m_row >= m_published)
        flush();
    return index(item->m_row, column);
}

QVariant ListViewModel::data(const QModelIndex &index, int role) const
{
    const ListItem *item = itemOf(index);
    if (!item || !m_view)
        return {};
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (c == 0)
            return item->Text();
        return c <= item->m_subCount ? m_texts.at(item->subIds()[c - 1]) : QString();
    case Qt::DecorationRole:
        return c == 0 ? QVariant(m_view->imageOf(item)) : QVariant(m_view->subItemImageOf(item, c));
    case Qt::SizeHintRole:
        // In the icon view an item fills its cell: the label wraps within it.
        if (c == 0 && m_view->View() == ListView::lvwIcon && m_view->iconView()->gridSize().isValid())
            return m_view->iconView()->gridSize() - QSize(2, 2);
        return {};
    case Qt::ToolTipRole:
    {
        const QString tip = item->ToolTipText();
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::FontRole:
        if (c == 0 ? item->m_bold : item->subItemBoldAt(c)) {
            QFont f = m_view->font();
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::ForegroundRole:
        // A negative colour means that the item has none of its own; the list's colour is then
        // used, and if that is the default window text the choice is left to the view.
        if (item->m_foreColor >= 0)
            return oleColor(item->m_foreColor);
        if (m_view->ForeColor() != vbWindowText)
            return oleColor(m_view->ForeColor());
        return {};
    case Qt::CheckStateRole:
        if (c == 0 && m_view->Checkboxes())
            return item->m_checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::TextAlignmentRole:
        if (c < int(m_columns.size())) {
            const int a = m_columns[size_t(c)]->m_alignment;
            return int((a == ColumnHeader::lvwColumnRight ? Qt::AlignRight : a == ColumnHeader::lvwColumnCenter ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        return {};
    case ItemRole:
        // A bare pointer to the item, which the receiver must not keep beyond the item's life.
        return QVariant::fromValue(static_cast<void *>(const_cast<ListItem *>(item)));
    default:
        return {};
    }
}

// Takes what the user did in a view. An edited label is handed to the list view and not stored
// here. A check mark is stored and announced before itemCheckedByUser(), so code called from there
// reads the new state; ListItem::setChecked() does not take this path.
bool ListViewModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    ListItem *item = itemOf(index);
    if (!item || !m_view)
        return false;
    if (role == Qt::EditRole && index.column() == 0) {
        m_view->viewCommitLabel(item, value.toString());
        return true;
    }
    if (role == Qt::CheckStateRole && index.column() == 0) {
        item->m_checked = value.toInt() == Qt::Checked;
        emit dataChanged(index, index, {Qt::CheckStateRole});
        m_view->itemCheckedByUser(item);
        return true;
    }
    return false;
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_view || orientation != Qt::Horizontal || section < 0 || section >= int(m_columns.size()))
        return QAbstractTableModel::headerData(section, orientation, role);
    const ColumnHeader *h = m_columns[size_t(section)].get();
    switch (role) {
    case Qt::DisplayRole:
        return h->m_text;
    case Qt::DecorationRole: {
        if (h->m_icon.isEmpty() || !m_view->ColumnHeaderIcons())
            return {};
        // A column too narrow for its picture (one the program set to width 0) shows none: the
        // picture would be drawn over the next column's header.
        const int width = m_view->reportView()->header()->sectionSize(section);
        // For pictures 16 pixels wide the section must have at least 20 pixels, for 32 pixels at
        // least 36.
        if (width < std::max(16, m_view->ColumnHeaderIcons()->ImageWidth()) + 4)
            return {};
        return m_view->ColumnHeaderIcons()->iconOf(h->m_icon);
    }
    case Qt::TextAlignmentRole:
        return int((h->m_alignment == ColumnHeader::lvwColumnRight ? Qt::AlignRight
                    : h->m_alignment == ColumnHeader::lvwColumnCenter ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex &index) const
{
    // An index without an item, such as the empty area below the rows, still accepts drops.
    if (!itemOf(index) || !m_view)
        return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled
        | Qt::ItemNeverHasChildren;
    if (index.column() == 0) {
        f |= Qt::ItemIsEditable;
        if (m_view->Checkboxes())
            f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

QStringList ListViewModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list"), QStringLiteral("x-special/gnome-copied-files")};
}

// All checks come before the first change, so a refused call leaves the list as it was. Index 0
// and count + 1 append; anything between inserts before the item now there. With three items, 0
// and 4 append and 2 inserts at row 1.
ListItem *ListViewModel::add(int index, const QString &key, const QString &text, const QString &icon,
                             const QString &smallIcon)
{
    checkKey(key, "ListItems.Add");
    if (!key.isEmpty() && m_byKey.contains(key))
        raiseCollection(errKeyNotUnique, "ListItems.Add");
    if (index < 0 || index > count() + 1)
        raiseCollection(errIndexOutOfBounds, "ListItems.Add");
    auto item = std::make_unique<ListItem>();
    item->m_model = this;
    if (!key.isEmpty())
        item->extra().key = key;
    item->keepText(text);
    item->m_icon = m_texts.take(icon);
    item->m_smallIcon = m_texts.take(smallIcon);
    ListItem *raw = item.get();
    if (index == 0 || index == count() + 1) {
        raw->m_row = count();
        m_items.push_back(std::move(item));
        // An append is only queued: a loop adding thousands of items costs the views one notice.
        // The item has its row and its key at once and can be used before that.
        queueFlush();
    } else {
        // An insertion between rows is announced at once, and the views can place it only if they
        // know all the rows before it.
        flush();
        const int row = index - 1;
        beginInsertRows({}, row, row);
        m_items.insert(m_items.begin() + row, std::move(item));
        ++m_published;
        renumber(row);
        // Rows changed during a hold keep their numbers in step: a held range 5 to 8 becomes 6 to
        // 9 after an insertion at row 5, and 5 to 9 after one at row 7. With nothing held both
        // ends are -1 and stay so.
        if (m_heldFirst >= row)
            ++m_heldFirst;
        if (m_heldLast >= row)
            ++m_heldLast;
        endInsertRows();
    }
    if (!key.isEmpty())
        m_byKey.insert(key, raw);
    return raw;
}

// The queued call runs once control returns to the event loop, and Qt drops it if the model is
// destroyed before. The flag keeps one call waiting however many items are added.
void ListViewModel::queueFlush()
{
    if (m_flushQueued)
        return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(this, [this] { flush(); }, Qt::QueuedConnection);
}

// Announces the items from m_published to the end as one insertion. It may be called at any time;
// with nothing pending it returns at once, as when a queued call comes after a direct one.
void ListViewModel::flush()
{
    m_flushQueued = false;
    if (!m_view)
        return;
    const int total = count();
    if (m_published >= total)
        return;
    beginInsertRows({}, m_published, total - 1);
    m_published = total;
    endInsertRows();
    // Sorting comes after publication because applyOrder() calls flush() again; with m_published
    // already at the total, that inner call returns at once.
    if (m_view->Sorted())
        sortByColumn(m_view->SortKey(), m_view->SortOrder() == ListView::lvwDescending);
}

// Expects a valid row, counted in the order after a flush. The text uses go back to the pool here,
// since the pool lives on with the other items.
void ListViewModel::removeAt(int row)
{
    flush();
    ListItem *item = m_items[size_t(row)].get();
    beginRemoveRows({}, row, row);
    if (!item->Key().isEmpty())
        m_byKey.remove(item->Key());
    item->dropTexts();
    // The item is kept until the method returns, so it is destroyed only after the views have
    // heard that its row is gone.
    std::unique_ptr<ListItem> gone = std::move(m_items[size_t(row)]);
    m_items.erase(m_items.begin() + row);
    --m_published;
    renumber(row);
    // A held range 5 to 8 becomes 4 to 7 when row 3 goes and 5 to 7 when row 5 goes. If its only
    // row goes, the end falls below the start and the range is emptied.
    if (m_heldFirst > row)
        --m_heldFirst;
    if (m_heldLast >= row)
        --m_heldLast;
    if (m_heldLast < m_heldFirst)
        m_heldFirst = m_heldLast = -1;
    endRemoveRows();
}

void ListViewModel::clear()
{
    beginResetModel();
    m_items.clear();
    m_byKey.clear();
    m_texts.clear();
    m_lastTipHead = 0;
    m_published = 0;
    m_heldFirst = m_heldLast = -1;
    // Items made before hold ids of the pool just emptied.
    m_madeRow = m_madeRow > kMadeTop - 0xFFFF ? m_madeRow - 1 : kMadeTop;
    endResetModel();
}

// Makes an item outside the list whose texts are already in this model's pool, so a caller can
// fill in sub-items and tooltips before handing all items to replaceAll(). It has no key.
std::unique_ptr<ListItem> ListViewModel::make(const QString &text, const QString &icon, const QString &smallIcon)
{
    auto item = std::make_unique<ListItem>();
    item->m_model = this;
    item->m_row = m_madeRow;  // past the published rows: its changes are told to no view
    item->keepText(text);
    item->m_icon = m_texts.take(icon);
    item->m_smallIcon = m_texts.take(smallIcon);
    return item;
}

// Puts the given items in place of all present ones with a single reset, in the order given and
// without sorting. It takes all or none: on false the vector still belongs to the caller.
bool ListViewModel::replaceAll(std::vector<std::unique_ptr<ListItem>> &&items)
{
    // Each item is numbered as it is checked; a refusal takes the numbers back.
    for (size_t i = 0; i < items.size(); ++i) {
        ListItem *item = items[i].get();
        // An unlisted item carries the current m_madeRow. clear() changes that number, so items
        // made before a clear() are refused, as their ids point into a pool that has been emptied.
        if (!item || item->m_model != this || item->m_row != m_madeRow) {
            for (size_t j = 0; j < i; ++j)
                items[j]->m_row = m_madeRow;
            return false;
        }
        item->m_row = int(i);
    }
    beginResetModel();
    // The old items give their uses back one by one; emptying the pool as clear() does would
    // destroy the texts of the new items too.
    for (const auto &item : m_items)
        item->dropTexts();
    // The old items stay alive in this variable until the method returns, past the end of the
    // reset.
    std::vector<std::unique_ptr<ListItem>> old = std::exchange(m_items, std::move(items));
    m_byKey.clear();
    m_published = count();
    m_heldFirst = m_heldLast = -1;
    endResetModel();
    return true;
}

void ListViewModel::renumber(int from)
{
    for (size_t i = size_t(from); i < m_items.size(); ++i)
        m_items[i]->m_row = int(i);
}

// Runs a change of order and keeps the indexes held by the views, such as selection and current
// row, on the same items. The callback may only permute m_items: it must leave neither gaps nor a
// different number of items.
void ListViewModel::applyOrder(const std::function<void()> &reorder)
{
    flush();
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::pair<ListItem *, int>> held;
    held.reserve(size_t(before.size()));
    // Rows are about to lose their meaning, so each index is remembered as item and column. The
    // item objects stay at their addresses while their owning pointers move, and after renumbering
    // their m_row gives the new index.
    for (const QModelIndex &i : before)
        held.emplace_back(itemOf(i), i.column());
    reorder();
    renumber(0);
    // Changed rows may now lie anywhere, so a held range grows to the whole list.
    if (m_heldFirst >= 0) {
        m_heldFirst = 0;
        m_heldLast = int(m_items.size()) - 1;
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (const auto &[item, column] : held)
        after << (item ? index(item->m_row, column) : QModelIndex());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

namespace {

// Sort weight of a folded character, as the text comparison orders them ("ё" right after "е").
inline quint32 weightOf(char16_t u)
{
    // Doubling leaves an odd number free after each letter: "е" (1077) weighs 2154, "ё" 2155 and
    // "ж" (1078) 2156. By its own code 1105 "ё" would come after "я".
    return u == u'ё' ? (quint32(u'е') << 1) | 1 : quint32(u) << 1;
}

// Folded texts compared as the system compares text; each text is folded once per sort.
int compareFolded(const QString &a, const QString &b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t *pa = reinterpret_cast<const char16_t *>(a.constData());
    const char16_t *pb = reinterpret_cast<const char16_t *>(b.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] == pb[i])
            continue;
        const quint32 wa = weightOf(pa[i]), wb = weightOf(pb[i]);
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // When one text begins with the other, the shorter comes first.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

} // namespace

// Key 0 or less sorts by the label, key k by sub-item k. An item without that sub-item counts as
// empty and comes first in ascending order.
void ListViewModel::sortByColumn(int key, bool descending)
{
    auto textOf = [key](const ListItem *i) -> QString {
        if (key <= 0)
            return i->Text();
        return key <= i->m_subCount ? i->pooled(i->subIds()[key - 1]) : QString();
    };
    applyOrder([&] {
        std::vector<std::pair<QString, std::unique_ptr<ListItem>>> keyed;
        keyed.reserve(m_items.size());
        for (auto &item : m_items) {
            QString folded = Vb::FoldCase(textOf(item.get()));
            keyed.emplace_back(std::move(folded), std::move(item));
        }
        // Descending order turns the comparison round rather than the result, so items with equal
        // texts keep their present order in both directions.
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto &a, const auto &b) {
            const int c = compareFolded(a.first, b.first);
            return descending ? c > 0 : c < 0;
        });
        for (size_t i = 0; i < keyed.size(); ++i)
            m_items[i] = std::move(keyed[i].second);
    });
}

// The function must be a strict ordering, false for equal items, as std::stable_sort needs. If
// Sorted is on, the next flush with pending rows sorts by column again.
void ListViewModel::sortWith(const std::function<bool(const ListItem *, const ListItem *)> &less)
{
    applyOrder([&] {
        std::stable_sort(m_items.begin(), m_items.end(),
                         [&](const auto &a, const auto &b) { return less(a.get(), b.get()); });
    });
}

// The value at a position is the old number of the item that comes there, counted from first (1
// for 1-based numbers). A list of the wrong length, with a number out of range or with one named
// twice changes no order.
void ListViewModel::reorder(const std::vector<int> &oldRowAt, int first)
{
    flush();
    if (oldRowAt.size() != m_items.size())
        return;
    std::vector<bool> seen(m_items.size());
    for (const int index : oldRowAt) {
        // The subtraction is done in 64 bits, so an extreme value cannot overflow before the range
        // check.
        const qint64 row = qint64(index) - first;
        if (row < 0 || size_t(row) >= m_items.size() || seen[size_t(row)])
            return;  // not a permutation of the rows
        seen[size_t(row)] = true;
    }
    // The items move in place, a cycle of the permutation at a time.
    applyOrder([&] {
        std::vector<bool> placed(m_items.size());
        for (size_t start = 0; start < m_items.size(); ++start) {
            if (placed[start])
                continue;
            // Lifting out one item opens a gap that the cycle fills step by step. With items A B
            // C, numbers 3 1 2 and first 1: A is lifted, C goes to row 0, B to row 2, and A closes
            // the cycle at row 1, giving C A B. An item that stays is put straight back.
            std::unique_ptr<ListItem> held = std::move(m_items[start]);
            size_t at = start;
            for (;;) {
                placed[at] = true;
                const size_t from = size_t(oldRowAt[at] - first);
                if (from == start) {
                    m_items[at] = std::move(held);
                    break;
                }
                m_items[at] = std::move(m_items[from]);
                at = from;
            }
        }
    });
}

// Index 0 appends, otherwise the header goes before the one now at that 1-based index. A negative
// width leaves the header at its default width. Key and index are checked before anything changes.
ColumnHeader *ListViewModel::addColumn(int index, const QString &key, const QString &text, double width,
                                       int alignment, const QString &icon)
{
    checkKey(key, "ColumnHeaders.Add");
    if (!key.isEmpty() && m_columnByKey.contains(key))
        raiseCollection(errKeyNotUnique, "ColumnHeaders.Add");
    const int n = int(m_columns.size());
    if (index < 0 || index > n + 1)
        raiseCollection(errIndexOutOfBounds, "ColumnHeaders.Add");
    auto c = std::make_unique<ColumnHeader>();
    c->m_model = this;
    c->m_key = key;
    c->m_text = text;
    if (width >= 0)
        c->m_width = width;
    c->m_alignment = alignment;
    c->m_icon = icon == QLatin1String("0") ? QString() : icon;
    ColumnHeader *raw = c.get();
    const int at = index == 0 ? n : index - 1;
    // The model always shows one column; the first header takes it over.
    const bool grows = n > 0;
    if (grows)
        beginInsertColumns({}, at, at);
    m_columns.insert(m_columns.begin() + at, std::move(c));
    // Headers keep their own 1-based position, which columnChanged() uses to name the section, so
    // all are renumbered after each insertion.
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i]->m_index = int(i) + 1;
    if (!key.isEmpty())
        m_columnByKey.insert(key, raw);
    if (grows)
        endInsertColumns();
    else
        emit headerDataChanged(Qt::Horizontal, 0, 0);
    if (m_view)
        m_view->applyHeaderWidths();
    return raw;
}

// Expects a valid 1-based index. Removing the only header changes just the header data, because
// the model goes on showing one column.
void ListViewModel::removeColumn(int index)
{
    const int at = index - 1;
    const bool shrinks = m_columns.size() > 1;
    if (shrinks)
        beginRemoveColumns({}, at, at);
    if (!m_columns[size_t(at)]->m_key.isEmpty())
        m_columnByKey.remove(m_columns[size_t(at)]->m_key);
    m_columns.erase(m_columns.begin() + at);
    for (size_t i = 0; i < m_columns.size(); ++i)
        m_columns[i]->m_index = int(i) + 1;
    if (shrinks)
        endRemoveColumns();
    else
        emit headerDataChanged(Qt::Horizontal, 0, 0);
}

void ListViewModel::clearColumns()
{
    // With five headers, columns 1 to 4 are announced as removed; the first then goes without a
    // removal notice, as the model keeps one column.
    if (m_columns.size() > 1) {
        beginRemoveColumns({}, 1, int(m_columns.size()) - 1);
        m_columns.erase(m_columns.begin() + 1, m_columns.end());
        endRemoveColumns();
    }
    m_columns.clear();
    m_columnByKey.clear();
    emit headerDataChanged(Qt::Horizontal, 0, 0);
}

// Reports one cell, or the whole row for a negative column. Items not yet published are skipped,
// as the views read them fresh when they are inserted.
void ListViewModel::itemChanged(const ListItem *item, int column)
{
    if (item->m_row >= m_published)
        return;
    if (m_holds > 0) {
        // During a hold only the outer rows are kept: changes in rows 3 and 9 are held as 3 to 9,
        // whatever the column.
        m_heldFirst = m_heldFirst < 0 ? item->m_row : std::min(m_heldFirst, item->m_row);
        m_heldLast = std::max(m_heldLast, item->m_row);
        return;
    }
    const int last = columnCount() - 1;
    emit dataChanged(index(item->m_row, column < 0 ? 0 : column), index(item->m_row, column < 0 ? last : column));
}

void ListViewModel::releaseChanges()
{
    // Holds can be nested, and only the end of the outermost one reports. A release without a hold
    // does nothing.
    if (m_holds == 0 || --m_holds > 0)
        return;
    int first = m_heldFirst, last = std::min(m_heldLast, m_published - 1);
    m_heldFirst = m_heldLast = -1;
    if (first < 0 || first > last || !m_view)
        return;
    const int lastColumn = columnCount() - 1;
    // The report view is told of the changed rows it shows (a notice over a long range has it
    // walk every row of the range); the first row gives the height of all rows. The other
    // view is hidden and is refreshed whole when it is shown.
    int shownFirst = 0, shownLast = -1;
    // If rows 0 to 9999 changed and the report view shows 200 to 230, row 0 is announced by itself
    // and then 200 to 230. Ranges of up to 257 rows are announced in full.
    if (last - first > 256 && m_view->shownReportRows(shownFirst, shownLast)) {
        if (first == 0 && shownFirst > 0)
            emit dataChanged(index(0, 0), index(0, lastColumn));
        first = std::max(first, shownFirst);
        last = std::min(last, shownLast);
        if (first > last)
            return;
    }
    emit dataChanged(index(first, 0), index(last, lastColumn));
}

void ListViewModel::columnChanged(const ColumnHeader *column)
{
    emit headerDataChanged(Qt::Horizontal, column->m_index - 1, column->m_index - 1);
    if (m_view)
        m_view->applyHeaderWidths();
}

// Stores the width without the header notice and without applyHeaderWidths(), both of which
// ColumnHeader::setWidth() sets off.
void ListViewModel::setColumnWidthQuiet(int section, double twips)
{
    m_columns[size_t(section)]->m_width = twips;
}

void ListViewModel::refreshAll()
{
    // A hold delays only notices about rows: all rows are marked as changed for its end, while the
    // headers are announced at once.
    if (m_holds > 0) {
        if (m_published > 0) {
            m_heldFirst = 0;
            m_heldLast = m_published - 1;
        }
        if (!m_columns.empty())
            emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
        return;
    }
    if (m_published > 0)
        emit dataChanged(index(0, 0), index(m_published - 1, columnCount() - 1));
    if (!m_columns.empty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

} // namespace Forms
