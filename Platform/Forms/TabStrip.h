/*
 * Declares a tab bar whose tabs are objects: the strip holds a TabCollection, the collection owns
 * the Tabs, and each Tab points back to the strip to have itself redrawn. The classes are friends
 * because Add fills a Tab's private fields and the collection sets the strip's private state.
 */
#pragma once
// TabStrip: tabs by key with captions, pictures and tags, SelectedItem, BeforeClick (may cancel)
// and Click.

#include "Platform/Forms/Control.h"
#include "Platform/Forms/ImageList.h"

#include <QPointer>
#include <QTabBar>
#include <memory>
#include <vector>

namespace Forms {

class TabStrip;

class Tab {
public:
    int Index() const;
    QString Key() const { return m_key; }
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QString Image() const { return m_image; }
    void setImage(const QString &keyOrIndex);
    QString ToolTipText() const { return m_toolTip; }
    void setToolTipText(const QString &text);
    QVariant Tag() const { return m_tag; }
    // The tag is not drawn, so no refresh is needed.
    void setTag(const QVariant &tag) { m_tag = tag; }
    bool Selected() const;
    void setSelected(bool on);

private:
    friend class TabCollection;
    friend class TabStrip;
    // Set by TabCollection::Add before the tab is handed out; Index, Selected and the setters rely
    // on it.
    TabStrip *m_owner = nullptr;
    QString m_key;
    QString m_caption;
    QString m_image;
    QString m_toolTip;
    QVariant m_tag;
};

class TabCollection {
public:
    explicit TabCollection(TabStrip *owner) : m_owner(owner) {}
    Tab *Add(int index = 0, const QString &key = {}, const QString &caption = {}, const QString &image = {});
    int Count() const { return int(m_items.size()); }
    Tab *Item(int index) const;
    Tab *Item(const QString &key) const;
    void Remove(int index);
    void Clear();
    int indexOf(const Tab *t) const;

private:
    TabStrip *m_owner;
    // Held by pointer, so a Tab keeps its address when others are inserted or removed.
    std::vector<std::unique_ptr<Tab>> m_items;
};

class TabStrip : public QTabBar, public Control {
    Q_OBJECT
public:
    explicit TabStrip(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    TabCollection &Tabs() { return m_tabs; }
    ImageList *imageList() const { return m_images; }
    void setImageList(ImageList *list);
    Tab *SelectedItem() const;
    void setSelectedItem(Tab *tab);

signals:
    void BeforeClick(int &Cancel);
    void Click();

private:
    friend class Tab;
    friend class TabCollection;
    void refresh(const Tab *tab);
    TabCollection m_tabs;
    // Turns null by itself when the image list is destroyed; refresh then sets empty icons.
    QPointer<ImageList> m_images;
    // Counted from 0 as in QTabBar, -1 while there is no tab.
    int m_lastIndex = -1;
    bool m_reverting = false;
};

} // namespace Forms
