#pragma once
// ListView: the common-controls list view over a model and two views sharing it (a QListView
// for the icon, small-icon and list views, a QTreeView for the report view). VB names for
// properties, methods and events; geometry in twips; key codes and shift states as VB has them.

#include "Platform/Forms/Control.h"
#include "Platform/Forms/DataObject.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/Picture.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

class QAbstractItemView;
class QDragMoveEvent;
class QDropEvent;
class QKeyEvent;
class QMouseEvent;
class QListView;
class QStackedLayout;
class QStyleOptionViewItem;
class QTreeView;
class QPainter;

namespace Forms {

class ListViewModel;

class ListView : public QWidget, public Control {
    Q_OBJECT
public:
    enum { lvwIcon = 0, lvwSmallIcon = 1, lvwList = 2, lvwReport = 3 };
    enum { lvwNone = 0, lvwAutoLeft = 1, lvwAutoTop = 2 };
    enum { lvwAscending = 0, lvwDescending = 1 };
    enum { lvwAutomatic = 0, lvwManual = 1 };
    enum { lvwText = 0, lvwSubItem = 1, lvwTag = 2 };
    enum { lvwWholeWord = 0, lvwPartial = 1 };
    enum { lvirBounds = 0, lvirIcon = 1, lvirLabel = 2, lvirSelectBounds = 3 };
    enum { lvwTopLeft = 0, lvwTopRight = 1, lvwBottomLeft = 2, lvwBottomRight = 3, lvwCenter = 4, lvwTile = 5 };

    explicit ListView(QWidget *parent = nullptr, const QString &name = {}, int index = -1);
    ~ListView() override;

    ListItemCollection &ListItems() { return m_items; }
    ColumnHeaderCollection &ColumnHeaders() { return m_columns; }

    int View() const { return m_view; }
    void setView(int view);
    int Arrange() const { return m_arrange; }
    void setArrange(int arrange);
    ImageList *Icons() const { return m_icons; }
    void setIcons(ImageList *list);
    ImageList *SmallIcons() const { return m_smallIcons; }
    void setSmallIcons(ImageList *list);
    ImageList *ColumnHeaderIcons() const { return m_headerIcons; }
    void setColumnHeaderIcons(ImageList *list);

    bool Sorted() const { return m_sorted; }
    void setSorted(bool sorted);
    int SortKey() const { return m_sortKey; }
    void setSortKey(int key);
    int SortOrder() const { return m_sortOrder; }
    void setSortOrder(int order);
    // Sorts now by a caller's order (the list view's own sorting stays as it is).
    void SortItems(const std::function<bool(const ListItem *, const ListItem *)> &less);
    // Puts the items in a caller's order: oldIndexAt[i] is the 1-based index, before the call,
    // of the item that comes to index i + 1; it names every item once.
    void ReorderItems(const std::vector<int> &oldIndexAt);

    bool GridLines() const { return m_gridLines; }
    void setGridLines(bool on);
    bool FullRowSelect() const { return m_fullRowSelect; }
    void setFullRowSelect(bool on);
    bool HideSelection() const { return m_hideSelection; }
    void setHideSelection(bool on);
    bool MultiSelect() const { return m_multiSelect; }
    void setMultiSelect(bool on);
    bool Checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool on);
    bool HideColumnHeaders() const { return m_hideHeaders; }
    void setHideColumnHeaders(bool on);
    int LabelEdit() const { return m_labelEdit; }
    void setLabelEdit(int mode);
    // A full row: a label edit also begins by a click on a sub-item of the selected row (asking
    // BeforeLabelEdit as on the name); off by default.
    bool FullRowLabelEdit() const { return m_fullRowLabelEdit; }
    void setFullRowLabelEdit(bool on) { m_fullRowLabelEdit = on; }
    bool LabelWrap() const { return m_labelWrap; }
    void setLabelWrap(bool on);
    // A label wrapped under its icon, its lines joined by line feeds: broken at its blanks, and
    // within a word that is wider than the width by itself, each line within width.
    static QString wrapLabel(const QFontMetrics &metrics, const QString &text, int width);
    // 0 transparent labels, 1 opaque.
    int TextBackground() const { return m_textBackground; }
    void setTextBackground(int mode);
    qint64 ForeColor() const { return m_foreColor; }
    void setForeColor(qint64 color);
    qint64 BackColor() const { return m_backColor; }
    void setBackColor(qint64 color);
    const Forms::Picture &Picture() const { return m_picture; }
    void setPicture(const Forms::Picture &picture);
    int PictureAlignment() const { return m_pictureAlignment; }
    void setPictureAlignment(int alignment);
    // 0 manual, 1 automatic drags started by the list.
    int OLEDragMode() const { return m_oleDragMode; }
    void setOLEDragMode(int mode);
    // 0 none, 1 manual drops (OLEDragOver / OLEDragDrop).
    int OLEDropMode() const { return m_oleDropMode; }
    void setOLEDropMode(int mode);

    ListItem *SelectedItem() const;
    void setSelectedItem(ListItem *item);
    // FindItem(text, where, start index, match): the first item from the start index on whose
    // text (sub-item texts too for lvwSubItem, the tag for lvwTag) begins with text, case
    // ignored; lvwWholeWord needs the match to end a word. No wrap; nullptr when none.
    ListItem *FindItem(const QString &text, int where = lvwText, int index = 1, int match = lvwWholeWord) const;
    // The item under a point in twips of the list's client area, nullptr when none.
    ListItem *HitTest(double x, double y) const;
    ListItem *GetFirstVisible() const;
    void StartLabelEdit();
    void Refresh();
    // While one lives, the changes of items reach the views as one notice at its end: a pass
    // that changes many rows of a long list does not have each row looked up in the views.
    class ChangeBatch {
    public:
        explicit ChangeBatch(ListView *list);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch &) = delete;
        ChangeBatch &operator=(const ChangeBatch &) = delete;

    private:
        QPointer<ListViewModel> m_model;
    };

    // Pixel services standing in for the list-view messages.
    int StringWidth(const QString &text) const;                 // LVM_GETSTRINGWIDTH
    // StringWidth of each text; a long list is measured on several threads.
    std::vector<int> StringWidths(const QStringList &texts) const;
    void SetColumnWidthPixels(int column0, int pixels);         // LVM_SETCOLUMNWIDTH
    int ColumnWidthPixels(int column0) const;                   // LVM_GETCOLUMNWIDTH
    QRect ItemRect(const ListItem *item, int portion = lvirBounds) const;   // LVM_GETITEMRECT
    QRect SubItemRect(const ListItem *item, int subItem, int portion = lvirBounds) const;
    // LVM_GETITEM image: the 1-based position of the picture an item shows in the image list of
    // the current view (its displayed image, else its key's position); 0 for none.
    int ShownImage(const ListItem *item) const;
    // LVM_SCROLL: scrolls by pixels and always reports Scroll, also for 0, 0.
    void ScrollBy(int dx, int dy);
    // Pixel size of the client area of the items.
    QSize ClientSizePixels() const;
    bool HasFocus() const;

    // Owner drawing: the painter draws a cell and returns true, or false to leave it to the list.
    using ItemPainter = std::function<bool(QPainter *, const QStyleOptionViewItem &, ListItem *, int column)>;
    void setItemPainter(ItemPainter painter);
    const ItemPainter &itemPainter() const { return m_painter; }
    // Where such a painter draws an item's label text in the cell (viewport coordinates); the
    // label editor is placed so that its text begins there. Empty: the view's own place.
    using LabelPlacer = std::function<QRect(const QStyleOptionViewItem &, ListItem *)>;
    void setLabelPlacer(LabelPlacer placer) { m_labelPlacer = std::move(placer); }
    const LabelPlacer &labelPlacer() const { return m_labelPlacer; }

    // The drag the list would start now: fires OLEStartDrag and gives the data and the allowed
    // effects (0: no drag). The list calls it when the user drags; tests call it directly.
    DataObject prepareDrag(int *allowedEffects);
    // The end of a drag with the effect the target reported (fires OLECompleteDrag).
    void completeDrag(int effect);

    ListViewModel *model() const { return m_model; }
    QAbstractItemView *currentView() const;
    QListView *iconView() const;
    QTreeView *reportView() const;

    // Called by the views (not for callers).
    void viewMousePress(QMouseEvent *e, QWidget *from);
    void viewMouseRelease(QMouseEvent *e, QWidget *from);
    void viewMouseMove(QMouseEvent *e, QWidget *from);
    void viewDoubleClick(QMouseEvent *e, QWidget *from);
    bool viewKeyPress(QKeyEvent *e);
    // After a key the view handled: ItemClick when it made another row the selected one.
    void viewKeyMoved(const QPersistentModelIndex &before);
    bool viewKeyRelease(QKeyEvent *e);
    void viewDragMove(QDragMoveEvent *e, QWidget *from, int state);
    void viewDragLeave();
    void viewDrop(QDropEvent *e, QWidget *from);
    void viewStartDrag();
    bool viewBeforeEdit();
    void viewCommitLabel(ListItem *item, const QString &text);
    void viewPaintBackground(QPainter &painter, const QRect &viewportRect);
    QIcon imageOf(const ListItem *item) const;
    QIcon subItemImageOf(const ListItem *item, int column) const;
    void itemCheckedByUser(ListItem *item);

signals:
    void Click();
    void DblClick();
    void ItemClick(Forms::ListItem *Item);
    void ItemCheck(Forms::ListItem *Item);
    void ColumnClick(Forms::ColumnHeader *ColumnHeader);
    void KeyDown(int &KeyCode, int Shift);
    void KeyUp(int &KeyCode, int Shift);
    // KeyAscii is the character's code (Unicode); set it to 0 to consume the character.
    void KeyPress(int &KeyAscii);
    void MouseDown(int Button, int Shift, double x, double y);
    void MouseUp(int Button, int Shift, double x, double y);
    void MouseMove(int Button, int Shift, double x, double y);
    void BeforeLabelEdit(int &Cancel);
    void AfterLabelEdit(int &Cancel, QString &NewString);
    void GotFocus();
    void LostFocus();
    // After any scroll of the items (scroll bars, keys, ScrollBy).
    void Scroll();
    void OLEStartDrag(Forms::DataObject *Data, int &AllowedEffects);
    void OLEDragOver(Forms::DataObject *Data, int &Effect, int Button, int Shift, double x, double y, int State);
    void OLEDragDrop(Forms::DataObject *Data, int &Effect, int Button, int Shift, double x, double y);
    void OLECompleteDrag(int &Effect);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyView();
    // The rows the report view shows now (0-based, first > last for none), when it is the
    // view shown; false for another view or when they cannot be told.
    bool shownReportRows(int &first, int &last) const;
    void applyIconSizes();
    void applyHeaderWidths();
    void updateListGrid();
    QPointF twipsOf(const QPoint &pos, QWidget *from) const;

    ListViewModel *m_model;
    ListItemCollection m_items;
    ColumnHeaderCollection m_columns;
    QStackedLayout *m_stack;
    QListView *m_iconView;
    QTreeView *m_reportView;
    QPointer<ImageList> m_icons;
    QPointer<ImageList> m_smallIcons;
    QPointer<ImageList> m_headerIcons;
    ItemPainter m_painter;
    LabelPlacer m_labelPlacer;
    Forms::Picture m_picture;
    int m_view = lvwIcon;
    int m_arrange = lvwNone;
    int m_sortKey = 0;
    int m_sortOrder = lvwAscending;
    int m_labelEdit = lvwAutomatic;
    bool m_fullRowLabelEdit = false;
    int m_textBackground = 0;
    int m_pictureAlignment = lvwTopLeft;
    int m_oleDragMode = 0;
    int m_oleDropMode = 0;
    int m_listColumnWidth = 0;
    qint64 m_foreColor = 0x80000008;
    qint64 m_backColor = 0x80000005;
    bool m_sorted = false;
    bool m_gridLines = false;
    bool m_fullRowSelect = false;
    bool m_hideSelection = true;
    bool m_multiSelect = false;
    bool m_checkboxes = false;
    bool m_hideHeaders = false;
    bool m_labelWrap = true;
    bool m_syncingSelection = false;
    QPersistentModelIndex m_pressIndex;
    QPoint m_pressPos;
    bool m_afterDoubleClick = false;  // the release that ends a double-click is no click
    int m_dragEffect = 0;
    friend class ListViewModel;
};

} // namespace Forms
