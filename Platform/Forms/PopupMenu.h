#pragma once
// PopupMenu: a popup menu with pictures built item by item (the panels' context menu and the
// toolbar drop-downs): items numbered from 1 in the order they stand, each with a caption ("-"
// makes a separator), a key, a picture as a 0-based position in the image list (-1 none), a
// parent item (0 top level), check and radio marks, enabled and visible flags, a help text and
// an item value. Shown at a point in twips of the owner's client area; the chosen item comes
// back as its number and through Click.

#include "Platform/Forms/ImageList.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace Forms {

class PopupMenu : public QObject {
    Q_OBJECT
public:
    explicit PopupMenu(QObject *parent = nullptr);
    ~PopupMenu() override;

    void setOwner(QWidget *owner) { m_owner = owner; }
    QWidget *owner() const { return m_owner; }
    void setImageList(ImageList *list) { m_images = list; }
    ImageList *imageList() const { return m_images; }
    // The component's one style switch (kept; it changes nothing in the drawing here).
    void setStyleSwitch(bool on) { m_style = on; }
    bool styleSwitch() const { return m_style; }

    // Adds an item after all others; returns its number.
    int AddItem(const QString &caption, const QString &helpText = {}, qint64 itemData = 0, int parentIndex = 0,
                int picture = -1, bool checked = false, bool enabled = true, const QString &key = {});
    // Inserts an item before the item with beforeKey (at the end when there is none).
    int InsertItem(const QString &caption, const QString &beforeKey, const QString &helpText = {}, qint64 itemData = 0,
                   int picture = -1, bool checked = false, bool enabled = true, const QString &key = {});
    void Remove(int index);
    void Remove(const QString &key);
    void Clear();
    int Count() const { return int(m_items.size()); }
    // The number of the item with a key, 0 when none.
    int IndexForKey(const QString &key) const;
    QString ItemKey(int index) const;
    QString Caption(int index) const;
    void setCaption(int index, const QString &caption);
    bool Enabled(int index) const;
    void setEnabled(int index, bool on);
    bool Visible(int index) const;
    void setVisible(int index, bool on);
    bool Checked(int index) const;
    void setChecked(int index, bool on);
    bool RadioCheck(int index) const;
    void setRadioCheck(int index, bool on);
    int ItemIcon(int index) const;
    void setItemIcon(int index, int picture);
    qint64 ItemData(int index) const;
    QString HelpText(int index) const;
    // Number of the parent item, 0 at the top level.
    int ParentIndex(int index) const;

    // Shows the menu at x, y (twips of the owner's client area; the cursor when negative) and
    // waits; returns the chosen item's number, 0 when none was chosen.
    int ShowPopupMenu(double x = -1, double y = -1);
    // The menu as it would show now (for drawing and tests); owned by the caller.
    std::unique_ptr<QMenu> buildMenu(std::vector<std::pair<QAction *, int>> *actions = nullptr) const;
    // Carries out item index as if chosen.
    void Choose(int index);

signals:
    void Click(int ItemNumber);
    // The pointer is over an item of the shown menu.
    void ItemHighlight(int ItemNumber, bool Enabled, bool Separator);

private:
    struct Item {
        QString caption;
        QString key;
        QString help;
        qint64 data = 0;
        Item *parent = nullptr;
        int picture = -1;
        bool checked = false;
        bool radio = false;
        bool enabled = true;
        bool visible = true;
    };
    Item &at(int index) const;
    int numberOf(const Item *item) const;

    std::vector<std::unique_ptr<Item>> m_items;
    QPointer<QWidget> m_owner;
    QPointer<ImageList> m_images;
    bool m_style = false;
};

} // namespace Forms
