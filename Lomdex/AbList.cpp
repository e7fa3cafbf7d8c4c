#include "Lomdex/AbList.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>

void AbList::setSubItem(int index, int j, const QString &text)
{
    Item &it = item(index);
    while (it.subItems.size() < j)
        it.subItems.append(SubItem{});
    it.subItems[j - 1].text = text;
}

void AbList::setSubItemTag(int index, int j, const QVariant &tag)
{
    Item &it = item(index);
    while (it.subItems.size() < j)
        it.subItems.append(SubItem{});
    it.subItems[j - 1].tag = tag;
}

int AbList::selectedIndex() const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].selected)
            return int(i) + 1;
    return 0;
}

void AbList::fitFirstColumn()
{
    if (m_view != 2 && m_view != 3)
        return;
    int w = 0;
    if (QGuiApplication::instance()) {
        const QFontMetrics fm{QFont()};
        for (const Item &it : m_items)
            w = std::max(w, fm.horizontalAdvance(it.text));
    } else {
        for (const Item &it : m_items)
            w = std::max(w, int(it.text.size()) * 7);
    }
    m_firstWidth = w + 48;
}
