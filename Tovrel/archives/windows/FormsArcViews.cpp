/*
 * Puts a list view and a tree view behind the interfaces the archive table works with. The list
 * adapter gives out its image lists as lists of keys, copied afresh from the control at each
 * request; a key list handed back to the matching setter cuts the real image list to the same
 * length. New rows have their image keys and positions checked first, so a bad one raises a
 * run-time error instead of reaching the control. Rows, nodes and images count from 1.
 */
#include "Tovrel/archives/windows/FormsArcViews.h"

#include "Platform/Core/VbError.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/TreeView.h"
#include "Quenta/windows/Lvwscroll.h"

namespace {
constexpr int errIndexOutOfBounds = 35600;
constexpr int errElementNotFound = 35601;
}

FormsArcListView::FormsArcListView(Forms::ListView *list) : m_list(list) {}

// With nothing selected, text and type keep what the caller had in them.
bool FormsArcListView::selectedItem(QString &text, QString &type) const
{
    Forms::ListItem *item = m_list->SelectedItem();
    if (!item)
        return false;
    text = item->Text();
    type = item->SubItems(1);
    return true;
}

void FormsArcListView::mirror(Forms::ImageList *real, ArcImageList &keys)
{
    keys = ArcImageList();
    if (!real)
        return;
    // Keys keep the order of the images, so key n stands for image n; trim relies on this.
    for (int i = 1; i <= real->Count(); ++i)
        keys.add(real->Item(i)->Key());
}

void FormsArcListView::trim(Forms::ImageList *real, const ArcImageList &keys)
{
    if (!real)
        return;
    // Only lengths are compared: with 5 images and 3 keys, images 5 and 4 go. Keys may therefore
    // be dropped from the end only.
    while (real->Count() > keys.count())
        real->Remove(real->Count());
}

ArcImageList *FormsArcListView::icons()
{
    // After setIcons(nullptr) this answers null although the control still has its images, until a
    // list is set again.
    if (!m_largeAttached || !m_list->Icons())
        return nullptr;
    // Each call overwrites m_largeKeys, so a caller's changes to the returned list last only until
    // the next call and must reach setIcons before it.
    mirror(m_list->Icons(), m_largeKeys);
    return &m_largeKeys;
}

ArcImageList *FormsArcListView::smallIcons()
{
    if (!m_smallAttached || !m_list->SmallIcons())
        return nullptr;
    mirror(m_list->SmallIcons(), m_smallKeys);
    return &m_smallKeys;
}

void FormsArcListView::setIcons(ArcImageList *list)
{
    m_largeAttached = list != nullptr;
    // A list other than the adapter's own only marks the icons as attached; the real images stay
    // as they are.
    if (list == &m_largeKeys)
        trim(m_list->Icons(), m_largeKeys);
}

void FormsArcListView::setSmallIcons(ArcImageList *list)
{
    m_smallAttached = list != nullptr;
    if (list == &m_smallKeys)
        trim(m_list->SmallIcons(), m_smallKeys);
}

int FormsArcListView::viewMode() const
{
    return m_list->View();
}

void FormsArcListView::clearItems()
{
    m_list->ListItems().Clear();
}

int FormsArcListView::itemCount() const
{
    return m_list->ListItems().Count();
}

void FormsArcListView::setSorted(bool sorted)
{
    m_list->setSorted(sorted);
}

void FormsArcListView::checkKeys(const QString &icon, const QString &smallIcon) const
{
    // An empty key means no image and passes; a key given while the control has no image list
    // fails.
    auto known = [](Forms::ImageList *images, const QString &key) {
        return key.isEmpty() || (images && images->Exists(key));
    };
    if (!known(m_list->Icons(), icon) || !known(m_list->SmallIcons(), smallIcon))
        Vb::raise(errElementNotFound, QStringLiteral("Element not found"), QStringLiteral("ListItems.Add"));
}

void FormsArcListView::addItem(const QString &text, const QString &icon, const QString &smallIcon)
{
    checkKeys(icon, smallIcon);
    m_list->ListItems().Add(0, {}, text, icon, smallIcon);
}

void FormsArcListView::insertItem(int position, const QString &text, const QString &icon, const QString &smallIcon)
{
    checkKeys(icon, smallIcon);
    const int count = m_list->ListItems().Count();
    // With 3 rows, positions 1 to 4 are accepted, and 4 is passed on as 0, which appends as in
    // addItem.
    if (position < 1 || position > count + 1)
        Vb::raise(errIndexOutOfBounds, QStringLiteral("Index out of bounds"), QStringLiteral("ListItems.Add"));
    m_list->ListItems().Add(position > count ? 0 : position, {}, text, icon, smallIcon);
}

void FormsArcListView::setSubItem(int position, int column, const QString &text)
{
    // Column 0 is the item's own text, so with 4 headers the valid columns are 1 to 3.
    if (position < 1 || position > m_list->ListItems().Count()
        || column < 1 || column >= m_list->ColumnHeaders().Count())
        Vb::raise(errIndexOutOfBounds, QStringLiteral("Index out of bounds"), QStringLiteral("ListItem.SubItems"));
    m_list->ListItems().Item(position)->setSubItems(column, text);
}

void FormsArcListView::refresh()
{
    m_list->Refresh();
}

void FormsArcListView::fitFirstColumn()
{
    Lvwscroll::instance().SetMaxColWidth(m_list);
}

void FormsArcListView::setWaitPointer(bool wait)
{
    // The handler is optional; until one is set the call does nothing.
    if (m_pointer)
        m_pointer(wait);
}

FormsArcTreeView::FormsArcTreeView(Forms::TreeView *tree) : m_tree(tree) {}

int FormsArcTreeView::selectedNode() const
{
    Forms::Node *n = m_tree->SelectedItem();
    // 0 stands for no node, and addChild takes 0 as no parent, so a result can be passed on as it
    // is.
    return n ? n->Index() : 0;
}

int FormsArcTreeView::addChild(int parent, const QString &text, const QString &image, const QString &selectedImage)
{
    // Without a parent the node goes last at the top level.
    Forms::Node *p = parent > 0 ? m_tree->Nodes().Item(parent) : nullptr;
    Forms::Node *n = p ? m_tree->Nodes().Add(p, Forms::NodeCollection::tvwChild, {}, text, image, selectedImage)
                       : m_tree->Nodes().Add(nullptr, Forms::NodeCollection::tvwLast, {}, text, image, selectedImage);
    return n ? n->Index() : 0;
}

void FormsArcTreeView::setWaitPointer(bool wait)
{
    if (m_pointer)
        m_pointer(wait);
}
