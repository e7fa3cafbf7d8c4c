/*
 * Keeps the list's rows in memory in their current order and re-sorts them in place. Callers count
 * positions from 1, and the code subtracts 1 to index its lists. While sorting is on, an insertion
 * or a new sort key reorders the rows at once, so a position holds only until the next such call.
 */
#include "Druve/ArcListModel.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"

#include <algorithm>

void ArcImageList::remove(int index)
{
    if (index < 1 || index > m_keys.size())
        Vb::raise(35600, QStringLiteral("Index out of bounds"));
    m_keys.removeAt(index - 1);
}

ArcListModel::ArcListModel()
    : m_icons(&m_ownIcons), m_smallIcons(&m_ownSmallIcons)
{
}

void ArcListModel::setSortKey(int column, bool descending)
{
    m_sortColumn = column;
    m_sortDescending = descending;
    if (m_sorted)
        sortItems();
}

// The match is exact, case included, and the first in the current order wins. The pointer goes
// into the item list, so changing the list can invalidate it.
const ArcListModel::Item *ArcListModel::find(const QString &text) const
{
    for (const Item &it : m_items)
        if (it.text == text)
            return &it;
    return nullptr;
}

void ArcListModel::setSorted(bool sorted)
{
    // Turning sorting off leaves the rows in the order they have.
    m_sorted = sorted;
    if (sorted)
        sortItems();
}

void ArcListModel::checkKeys(const QString &icon, const QString &smallIcon) const
{
    // An empty key means no image and passes; any other key fails when no list is attached.
    if (!icon.isEmpty() && (!m_icons || !m_icons->contains(icon)))
        Vb::raise(Vb::errElementNotFound);
    if (!smallIcon.isEmpty() && (!m_smallIcons || !m_smallIcons->contains(smallIcon)))
        Vb::raise(Vb::errElementNotFound);
}

void ArcListModel::addItem(const QString &text, const QString &icon, const QString &smallIcon)
{
    insertItem(itemCount() + 1, text, icon, smallIcon);
}

void ArcListModel::insertItem(int position, const QString &text, const QString &icon,
                              const QString &smallIcon)
{
    if (position < 1 || position > itemCount() + 1)
        Vb::raise(35600, QStringLiteral("Index out of bounds"));
    checkKeys(icon, smallIcon);
    Item it{text, icon, smallIcon, QStringList()};
    // One empty text per further column, four for five columns, gives setSubItem a slot to
    // overwrite.
    for (int c = 1; c < m_columns; ++c)
        it.subItems.append(QString());
    m_items.insert(position - 1, std::move(it));
    // With sorting on, the requested position only decides the order among rows with equal keys.
    if (m_sorted)
        sortItems();
}

void ArcListModel::setSubItem(int position, int column, const QString &text)
{
    if (position < 1 || position > itemCount() || column < 1 || column >= m_columns)
        Vb::raise(35600, QStringLiteral("Index out of bounds"));
    m_items[position - 1].subItems[column - 1] = text;
}

void ArcListModel::fitFirstColumn()
{
    qsizetype widest = m_header.size();
    for (const Item &it : m_items)
        widest = std::max(widest, it.text.size());
    // At 7 pixels a character, a longest text of 10 gives 10 * 7 + 48 = 118.
    m_firstColumnWidth = int(widest) * m_charWidth + 48;
}

void ArcListModel::sortItems()
{
    const int col = m_sortColumn;
    const bool desc = m_sortDescending;
    auto text = [col](const Item &it) {
        return col == 0 ? it.text : it.subItems.value(col - 1);
    };
    std::stable_sort(m_items.begin(), m_items.end(), [&](const Item &a, const Item &b) {
        const int c = Vb::TextCompare(text(a), text(b));
        // Descending flips the test instead of reversing the result, so equal rows keep their
        // order both ways.
        return desc ? c > 0 : c < 0;
    });
}
