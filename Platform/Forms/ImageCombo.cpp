/*
 * Keeps the combo's items in step with the rows of the QComboBox under it: the item with 1-based
 * index n stands for row n - 1. A change to an item reaches the screen through refresh, which
 * finds the row and writes its text and icon again. Adding, removing and clearing change m_items
 * first and the Qt rows second, so a slot called by Qt during the row change already sees the new
 * items.
 */
#include "Platform/Forms/ImageCombo.h"

#include "Platform/Forms/CollectionKeys.h"

namespace Forms {

int ComboItem::Index() const { return m_owner->m_items.indexOf(this); }
void ComboItem::setText(const QString &text) { m_text = text; m_owner->refresh(this); }
void ComboItem::setImage(const QString &k) { m_image = k; m_owner->refresh(this); }
bool ComboItem::Selected() const { return m_owner->currentIndex() == Index() - 1; }

ComboItem *ComboItemCollection::Add(int index, const QString &key, const QString &text, const QString &image,
                                    const QString &, int indentation)
{
    checkKey(key, "ComboItems.Add");
    if (!key.isEmpty())
        for (const auto &i : m_items)
            if (i->m_key == key)
                raiseCollection(errKeyNotUnique, "ComboItems.Add");
    if (index < 0 || index > Count() + 1)
        raiseCollection(errIndexOutOfBounds, "ComboItems.Add");
    auto item = std::unique_ptr<ComboItem>(new ComboItem);
    item->m_owner = m_owner;
    item->m_key = key;
    item->m_text = text;
    item->m_image = image;
    item->m_indent = indentation;
    ComboItem *raw = item.get();
    // Index 0 appends, the others are 1-based: with three items, 2 gives position 1, while 0 and 4
    // both give 3.
    const int at = index == 0 ? Count() : index - 1;
    // The first row put into an empty QComboBox becomes current at once, and a Change handler may
    // then ask for SelectedItem, so the item must be in place before its row.
    m_items.insert(m_items.begin() + at, std::move(item));
    m_owner->insertItem(at, QString(indentation * 2, QLatin1Char(' ')) + text);
    m_owner->refresh(raw);
    return raw;
}

ComboItem *ComboItemCollection::Item(int index) const
{
    if (index < 1 || index > Count())
        raiseCollection(errIndexOutOfBounds, "ComboItems.Item");
    return m_items[size_t(index - 1)].get();
}

ComboItem *ComboItemCollection::Item(const QString &key) const
{
    checkKey(key, "ComboItems.Item");
    for (const auto &i : m_items)
        if (i->m_key == key)
            return i.get();
    raiseCollection(errElementNotFound, "ComboItems.Item");
}

void ComboItemCollection::Remove(int index)
{
    // Called for its range check alone: a bad index raises before anything is erased.
    Item(index);
    m_items.erase(m_items.begin() + (index - 1));
    m_owner->removeItem(index - 1);
}

void ComboItemCollection::Clear()
{
    m_items.clear();
    m_owner->clear();
}

int ComboItemCollection::indexOf(const ComboItem *item) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return int(i) + 1;
    return 0;
}

ImageCombo::ImageCombo(QWidget *parent, const QString &name, int index)
    : QComboBox(containerOf(parent))
    , Control(this, name, index)
    , m_items(this)
{
    // activated follows a choice by the user, even of the row already current; currentIndexChanged
    // also follows a change made in code.
    connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int) { emit Click(); });
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) { emit Change(); });
}

void ImageCombo::setImageList(ImageList *list)
{
    m_images = list;
    if (list && list->ImageWidth() > 0)
        setIconSize(QSize(list->ImageWidth(), list->ImageHeight()));
    for (int i = 1; i <= m_items.Count(); ++i)
        refresh(m_items.Item(i));
}

void ImageCombo::refresh(const ComboItem *item)
{
    // An item not in the list has index 0, which gives row -1 and leaves the rows alone.
    const int row = m_items.indexOf(item) - 1;
    if (row < 0)
        return;
    setItemText(row, QString(item->m_indent * 2, QLatin1Char(' ')) + item->m_text);
    setItemIcon(row, m_images ? m_images->iconOf(item->m_image) : QIcon());
}

ComboItem *ImageCombo::SelectedItem() const
{
    const int i = currentIndex();
    // Remove and Clear shorten m_items before the rows go, so currentIndex can be past its end for
    // a moment; the upper bound then gives nullptr where Item would raise.
    return i >= 0 && i < m_items.Count() ? m_items.Item(i + 1) : nullptr;
}

void ImageCombo::setSelectedItem(ComboItem *item) { setCurrentIndex(item ? item->Index() - 1 : -1); }

void ImageCombo::showPopup()
{
    // Emitted before the list opens, so a handler can still change the items it will show.
    emit Dropdown();
    QComboBox::showPopup();
}

} // namespace Forms
