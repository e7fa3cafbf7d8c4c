/*
 * Holds a flat list of menu items, numbered from 1, and shows them as a popup menu. Each item
 * points to its parent item, null at the top level, and a parent stands before its children in the
 * list: AddItem, InsertItem and Remove keep that order and buildMenu depends on it. ShowPopupMenu
 * builds a fresh QMenu for each call, so changes to the items take effect at the next showing. The
 * choice is reported both by the Click signal and by the return value.
 */
#include "Platform/Forms/PopupMenu.h"

#include "Platform/Forms/CollectionKeys.h"
#include "Platform/Forms/Twips.h"

#include <QActionGroup>
#include <QCursor>
#include <QMenu>
#include <QWidget>

namespace Forms {

PopupMenu::PopupMenu(QObject *parent)
    : QObject(parent)
{
}

PopupMenu::~PopupMenu() = default;

PopupMenu::Item &PopupMenu::at(int index) const
{
    if (index < 1 || index > Count())
        raiseCollection(errIndexOutOfBounds, "PopupMenu");
    // Items are held by pointer, so inserting or removing others leaves an item's address, and the
    // parent pointers to it, unchanged.
    return *m_items[size_t(index - 1)];
}

int PopupMenu::numberOf(const Item *item) const
{
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].get() == item)
            return int(i) + 1;
    return 0;
}

int PopupMenu::AddItem(const QString &caption, const QString &helpText, qint64 itemData, int parentIndex, int picture,
                       bool checked, bool enabled, const QString &key)
{
    auto item = std::make_unique<Item>();
    item->caption = caption;
    item->key = key;
    item->help = helpText;
    item->data = itemData;
    // Resolved before the new item joins the list, so it can only name an item already there. 0 or
    // less means the top level; a number past the end raises.
    item->parent = parentIndex > 0 ? &at(parentIndex) : nullptr;
    item->picture = picture;
    item->checked = checked;
    item->enabled = enabled;
    m_items.push_back(std::move(item));
    return Count();
}

int PopupMenu::InsertItem(const QString &caption, const QString &beforeKey, const QString &helpText, qint64 itemData,
                          int picture, bool checked, bool enabled, const QString &key)
{
    const int before = IndexForKey(beforeKey);
    // An empty or unknown key appends at the top level.
    if (before == 0)
        return AddItem(caption, helpText, itemData, 0, picture, checked, enabled, key);
    auto item = std::make_unique<Item>();
    item->caption = caption;
    item->key = key;
    item->help = helpText;
    item->data = itemData;
    item->parent = at(before).parent;
    item->picture = picture;
    item->checked = checked;
    item->enabled = enabled;
    // With beforeKey at number 2, the new item becomes 2 and the old one 3, under the same parent.
    m_items.insert(m_items.begin() + (before - 1), std::move(item));
    return before;
}

void PopupMenu::Remove(int index)
{
    Item *gone = &at(index);
    // Children move up to the removed item's parent before it is destroyed; otherwise their parent
    // pointers would dangle.
    for (auto &i : m_items)
        if (i->parent == gone)
            i->parent = gone->parent;
    m_items.erase(m_items.begin() + (index - 1));
}

void PopupMenu::Remove(const QString &key)
{
    const int i = IndexForKey(key);
    if (i == 0)
        raiseCollection(errElementNotFound, "PopupMenu.Remove");
    Remove(i);
}

void PopupMenu::Clear() { m_items.clear(); }

int PopupMenu::IndexForKey(const QString &key) const
{
    // Items added without a key have an empty one, so an empty key must match nothing.
    if (key.isEmpty())
        return 0;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i]->key == key)
            return int(i) + 1;
    return 0;
}

QString PopupMenu::ItemKey(int index) const { return at(index).key; }
QString PopupMenu::Caption(int index) const { return at(index).caption; }
void PopupMenu::setCaption(int index, const QString &c) { at(index).caption = c; }
bool PopupMenu::Enabled(int index) const { return at(index).enabled; }
void PopupMenu::setEnabled(int index, bool on) { at(index).enabled = on; }
bool PopupMenu::Visible(int index) const { return at(index).visible; }
void PopupMenu::setVisible(int index, bool on) { at(index).visible = on; }
bool PopupMenu::Checked(int index) const { return at(index).checked; }
void PopupMenu::setChecked(int index, bool on) { at(index).checked = on; }
bool PopupMenu::RadioCheck(int index) const { return at(index).radio; }
void PopupMenu::setRadioCheck(int index, bool on) { at(index).radio = on; }
int PopupMenu::ItemIcon(int index) const { return at(index).picture; }
void PopupMenu::setItemIcon(int index, int picture) { at(index).picture = picture; }
qint64 PopupMenu::ItemData(int index) const { return at(index).data; }
QString PopupMenu::HelpText(int index) const { return at(index).help; }
int PopupMenu::ParentIndex(int index) const { return numberOf(at(index).parent); }

std::unique_ptr<QMenu> PopupMenu::buildMenu(std::vector<std::pair<QAction *, int>> *actions) const
{
    auto root = std::make_unique<QMenu>();
    QHash<const Item *, QMenu *> menus;
    menus.insert(nullptr, root.get());
    // Radio-marked items between two separators of a menu form one group drawn with radio marks.
    QHash<QMenu *, QActionGroup *> radioGroups;
    for (size_t i = 0; i < m_items.size(); ++i) {
        const Item *item = m_items[i].get();
        QMenu *into = menus.value(item->parent, nullptr);
        // The parent has no menu here when it was left out itself or is a separator. This item is
        // then left out too, and so are those below it.
        if (!into || !item->visible)
            continue;
        const bool hasChildren = std::any_of(m_items.begin(), m_items.end(), [&](const auto &o) { return o->parent == item; });
        QAction *a = nullptr;
        if (item->caption == QLatin1String("-")) {
            a = into->addSeparator();
            // Forgetting the group makes the next radio item in this menu start a new one.
            radioGroups.remove(into);
        } else if (hasChildren) {
            QMenu *sub = into->addMenu(item->caption);
            menus.insert(item, sub);
            a = sub->menuAction();
        } else {
            a = into->addAction(item->caption);
            if (item->radio) {
                QActionGroup *&group = radioGroups[into];
                if (!group) {
                    group = new QActionGroup(into);
                    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
                }
                a->setCheckable(true);
                // Checked before it joins the group, while the group does not yet react to it and
                // uncheck the others.
                a->setChecked(true);
                group->addAction(a);
            } else if (item->checked) {
                a->setCheckable(true);
                a->setChecked(true);
            }
        }
        a->setEnabled(item->enabled);
        // Pictures count from 0 and iconAt from 1, so picture 4 is iconAt(5); a negative number
        // means no icon.
        if (item->picture >= 0 && m_images)
            a->setIcon(m_images->iconAt(item->picture + 1));
        a->setStatusTip(item->help);
        // The item's number travels with the action, so that a hover or a choice can be turned
        // back into an index.
        a->setData(int(i) + 1);
        if (actions)
            actions->emplace_back(a, int(i) + 1);
    }
    return root;
}

int PopupMenu::ShowPopupMenu(double x, double y)
{
    std::unique_ptr<QMenu> menu = buildMenu();
    QPoint at = QCursor::pos();
    // Without an owner, or with a negative coordinate, the menu opens at the mouse pointer.
    if (m_owner && x >= 0 && y >= 0)
        at = m_owner->mapToGlobal(QPoint(Twips::toPixelsX(x), Twips::toPixelsY(y)));
    connect(menu.get(), &QMenu::hovered, this, [this](QAction *a) {
        if (a && a->data().isValid())
            emit ItemHighlight(a->data().toInt(), a->isEnabled(), a->isSeparator());
    });
    // exec waits until the menu closes and gives null when it is dismissed, which the caller sees
    // as 0.
    QAction *chosen = menu->exec(at);
    if (!chosen || !chosen->data().isValid())
        return 0;
    const int index = chosen->data().toInt();
    emit Click(index);
    return index;
}

void PopupMenu::Choose(int index)
{
    // Called only for its range check, so that a bad index raises before Click goes out.
    at(index);
    emit Click(index);
}

} // namespace Forms
