/*
 * Ties three types together by back pointers: the combo holds the collection, the collection owns
 * the items, and both point back to the combo. Callers add through ComboItems() and get a raw
 * pointer, whose text and image setters call the combo's private refresh by way of the friend
 * declarations. An item holds no picture, just a key or index as text, which the combo looks up in
 * its image list at each refresh.
 */
#pragma once
// ImageCombo: a drop-down list whose items (ComboItems, by key) carry pictures of an image list
// and an indentation.

#include "Platform/Forms/Control.h"
#include "Platform/Forms/ImageList.h"

#include <QComboBox>
#include <QPointer>
#include <memory>
#include <vector>

namespace Forms {

class ImageCombo;

// Usable once Add has set m_owner, since Index, Selected and the text and image setters all go
// through it.
class ComboItem {
public:
    int Index() const;
    QString Key() const { return m_key; }
    QString Text() const { return m_text; }
    void setText(const QString &text);
    QString Image() const { return m_image; }
    void setImage(const QString &keyOrIndex);
    int Indentation() const { return m_indent; }
    QVariant Tag() const { return m_tag; }
    void setTag(const QVariant &tag) { m_tag = tag; }
    bool Selected() const;

private:
    friend class ComboItemCollection;
    friend class ImageCombo;
    ImageCombo *m_owner = nullptr;
    QString m_key;
    QString m_text;
    QString m_image;
    QVariant m_tag;
    int m_indent = 0;
};

class ComboItemCollection {
public:
    explicit ComboItemCollection(ImageCombo *owner) : m_owner(owner) {}
    // Add([Index], [Key], [Text], [Image], [SelImage], [Indentation]).
    ComboItem *Add(int index = 0, const QString &key = {}, const QString &text = {}, const QString &image = {},
                   const QString &selImage = {}, int indentation = 0);
    int Count() const { return int(m_items.size()); }
    ComboItem *Item(int index) const;
    ComboItem *Item(const QString &key) const;
    void Remove(int index);
    void Clear();
    int indexOf(const ComboItem *item) const;

private:
    ImageCombo *m_owner;
    // Each item is allocated on its own, so a pointer given out stays valid while the vector grows
    // or shifts, until Remove or Clear destroys the item.
    std::vector<std::unique_ptr<ComboItem>> m_items;
};

class ImageCombo : public QComboBox, public Control {
    Q_OBJECT
public:
    explicit ImageCombo(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    ComboItemCollection &ComboItems() { return m_items; }
    ImageList *imageList() const { return m_images; }
    void setImageList(ImageList *list);
    ComboItem *SelectedItem() const;
    void setSelectedItem(ComboItem *item);
    QString Text() const { return currentText(); }
    bool Locked() const { return m_locked; }
    // Locking disables the whole widget, so the user cannot open the list either.
    void setLocked(bool on) { m_locked = on; setEnabled(!on); }

signals:
    void Click();
    void Change();
    void Dropdown();

protected:
    void showPopup() override;

private:
    friend class ComboItem;
    friend class ComboItemCollection;
    void refresh(const ComboItem *item);
    ComboItemCollection m_items;
    // Turns null by itself when the image list is destroyed; refresh then gives a row an empty
    // icon.
    QPointer<ImageList> m_images;
    bool m_locked = false;
};

} // namespace Forms
