/*
 * Keeps a list of Tab objects in step with the tabs of a QTabBar: item n of the collection,
 * counted from 1, is tab n - 1 of the bar. Add and Remove change both, and refresh copies what is
 * drawn from a Tab to the bar. A change of the current tab goes through one handler, where
 * BeforeClick can cancel it before Click is sent. Changes that come from adding, removing or going
 * back are hidden from that handler by m_reverting.
 */
#include "Platform/Forms/TabStrip.h"

#include "Platform/Forms/CollectionKeys.h"

namespace Forms {

int Tab::Index() const { return m_owner->m_tabs.indexOf(this); }
void Tab::setCaption(const QString &c) { m_caption = c; m_owner->refresh(this); }
void Tab::setImage(const QString &k) { m_image = k; m_owner->refresh(this); }
void Tab::setToolTipText(const QString &t) { m_toolTip = t; m_owner->refresh(this); }
bool Tab::Selected() const { return m_owner->currentIndex() == Index() - 1; }
void Tab::setSelected(bool on) { if (on) m_owner->setSelectedItem(this); }

Tab *TabCollection::Add(int index, const QString &key, const QString &caption, const QString &image)
{
    checkKey(key, "Tabs.Add");
    if (!key.isEmpty())
        for (const auto &t : m_items)
            if (t->m_key == key)
                raiseCollection(errKeyNotUnique, "Tabs.Add");
    if (index < 0 || index > Count() + 1)
        raiseCollection(errIndexOutOfBounds, "Tabs.Add");
    auto t = std::unique_ptr<Tab>(new Tab);
    t->m_owner = m_owner;
    t->m_key = key;
    t->m_caption = caption;
    t->m_image = image;
    Tab *raw = t.get();
    // Index 0 appends, others insert before that position: index 2 gives slot 1. It is worked out
    // before the insert, while Count() is still the old count.
    const int at = index == 0 ? Count() : index - 1;
    m_items.insert(m_items.begin() + at, std::move(t));
    // The first tab inserted becomes the current one, which would raise BeforeClick and Click with
    // nobody having chosen it.
    m_owner->m_reverting = true;
    m_owner->insertTab(at, caption);
    m_owner->m_reverting = false;
    // A tab inserted before the current one moves it up by one, so the index to go back to is read
    // again.
    m_owner->m_lastIndex = m_owner->currentIndex();
    m_owner->refresh(raw);
    return raw;
}

Tab *TabCollection::Item(int index) const
{
    if (index < 1 || index > Count())
        raiseCollection(errIndexOutOfBounds, "Tabs.Item");
    return m_items[size_t(index - 1)].get();
}

Tab *TabCollection::Item(const QString &key) const
{
    checkKey(key, "Tabs.Item");
    for (const auto &t : m_items)
        if (t->m_key == key)
            return t.get();
    raiseCollection(errElementNotFound, "Tabs.Item");
}

void TabCollection::Remove(int index)
{
    // Called for its range check, which must come before the erase.
    Item(index);
    // Destroys the Tab: pointers to it from Add or Item end here.
    m_items.erase(m_items.begin() + (index - 1));
    m_owner->m_reverting = true;
    m_owner->removeTab(index - 1);
    m_owner->m_reverting = false;
    m_owner->m_lastIndex = m_owner->currentIndex();
}

void TabCollection::Clear()
{
    while (Count() > 0)
        Remove(Count());
}

int TabCollection::indexOf(const Tab *t) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == t)
            return int(i) + 1;
    return 0;
}

TabStrip::TabStrip(QWidget *parent, const QString &name, int index)
    : QTabBar(containerOf(parent))
    , Control(this, name, index)
    , m_tabs(this)
{
    // The bar has already switched when this signal comes, so a cancel means switching back to
    // m_lastIndex.
    connect(this, &QTabBar::currentChanged, this, [this](int i) {
        if (m_reverting)
            return;
        int cancel = 0;
        emit BeforeClick(cancel);
        if (cancel) {
            m_reverting = true;
            setCurrentIndex(m_lastIndex);
            m_reverting = false;
            return;
        }
        m_lastIndex = i;
        emit Click();
    });
}

void TabStrip::setImageList(ImageList *list)
{
    m_images = list;
    for (int i = 1; i <= m_tabs.Count(); ++i)
        refresh(m_tabs.Item(i));
}

void TabStrip::refresh(const Tab *tab)
{
    // A tab not in the collection has index 0, so i is -1 and nothing is drawn.
    const int i = m_tabs.indexOf(tab) - 1;
    if (i < 0)
        return;
    setTabText(i, tab->m_caption);
    setTabToolTip(i, tab->m_toolTip);
    setTabIcon(i, m_images ? m_images->iconOf(tab->m_image) : QIcon());
}

Tab *TabStrip::SelectedItem() const
{
    const int i = currentIndex();
    return i >= 0 && i < m_tabs.Count() ? m_tabs.Item(i + 1) : nullptr;
}

// Goes the same way as a user's click, so BeforeClick may cancel it.
void TabStrip::setSelectedItem(Tab *tab) { setCurrentIndex(tab ? tab->Index() - 1 : -1); }

} // namespace Forms
