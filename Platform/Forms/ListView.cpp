/*
 * Puts two Qt views, an icon and list view and a report tree, behind one control, and shows one of
 * them at a time over a shared model and a shared selection. The views hand their mouse, key, drag
 * and paint events to the ListView, which turns positions into twips and raises the control's
 * signals; handlers answer through arguments passed by reference, such as a cancel flag or a key
 * code. Most setters store their value and then push it to the views or the model, and applyView
 * sets again whatever depends on the current View. Methods that find an item by position or
 * selection flush the model's pending changes first.
 */
#include "Platform/Forms/ListView.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/CollectionKeys.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/ListViewModel.h"
#include "Platform/Forms/OleColor.h"
#include "Platform/Forms/Twips.h"

#include <utility>

#include <QApplication>
#include <QDrag>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyleOptionFrame>
#include <QStyledItemDelegate>
#include <QThread>
#include <QTreeView>

#include <algorithm>
#include <thread>
#include <type_traits>

namespace Forms {

namespace {

// Shared behaviour of the two views: events go to the ListView after the view's own handling,
// label edits ask BeforeLabelEdit first, drags and drops become OLE events.
template <class Base>
class LvView : public Base {
public:
    explicit LvView(ListView *owner)
        : Base(owner)
        , m_owner(owner)
    {
    }

protected:
    // Asks BeforeLabelEdit only when an editor would really open, because the base class also
    // calls this for clicks and moves that start no edit. A request on another column is either
    // refused or, with FullRowLabelEdit, sent on to column 0, the one that holds the label.
    bool edit(const QModelIndex &index, QAbstractItemView::EditTrigger trigger, QEvent *event) override
    {
        if (!index.isValid())
            return false;
        // An edit asked for in code, as StartLabelEdit does, arrives as AllEditTriggers. It has to
        // count even when the view's own triggers are switched off.
        const bool wouldEdit = (trigger & this->editTriggers()) || trigger == QAbstractItemView::AllEditTriggers;
        if (index.column() != 0) {
            if (!m_owner->FullRowLabelEdit() || !wouldEdit || this->state() == QAbstractItemView::EditingState
                || !m_owner->viewBeforeEdit())
                return false;
            return Base::edit(index.siblingAtColumn(0), trigger, event);
        }
        // With no editor due, or one already open, the base class decides alone and the program is
        // not asked.
        if (!wouldEdit || this->state() == QAbstractItemView::EditingState)
            return Base::edit(index, trigger, event);
        if (!m_owner->viewBeforeEdit())
            return false;
        return Base::edit(index, trigger, event);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        // The view goes first, so selection and current row are already up to date when a
        // MouseDown handler reads them.
        Base::mousePressEvent(e);
        m_owner->viewMousePress(e, this->viewport());
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        Base::mouseReleaseEvent(e);
        m_owner->viewMouseRelease(e, this->viewport());
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        Base::mouseMoveEvent(e);
        m_owner->viewMouseMove(e, this->viewport());
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        Base::mouseDoubleClickEvent(e);
        m_owner->viewDoubleClick(e, this->viewport());
    }
    // A key the name editor passed on (the Enter that ends an edit) is not a key of the list.
    void keyPressEvent(QKeyEvent *e) override
    {
        // True means a handler set the code to 0: the key is used up and the view never sees it.
        if (this->state() != QAbstractItemView::EditingState && m_owner->viewKeyPress(e))
            return;
        // The list control has no clipboard of its own: Ctrl+C leaves the clipboard to the
        // program's handler of the key instead of copying the row's text over what it put there.
        if (e->matches(QKeySequence::Copy))
            return;
        // A persistent index follows its row if a handler run during the key's handling moves rows
        // about, so the comparison in viewKeyMoved still holds.
        const QPersistentModelIndex before = this->currentIndex();
        Base::keyPressEvent(e);
        m_owner->viewKeyMoved(before);
    }
    void keyReleaseEvent(QKeyEvent *e) override
    {
        if (this->state() != QAbstractItemView::EditingState && m_owner->viewKeyRelease(e))
            return;
        Base::keyReleaseEvent(e);
    }
    // A row of the report view comes into view by scrolling up or down only, as in the system's
    // list view: the columns stay where they are (a column moved before the first keeps showing).
    void scrollTo(const QModelIndex &index, QAbstractItemView::ScrollHint hint) override
    {
        // Only the tree needs this: the base scroll may shift the columns to show the cell, and
        // putting the old value back undoes just the horizontal part.
        if constexpr (std::is_same_v<Base, QTreeView>) {
            QScrollBar *bar = this->horizontalScrollBar();
            const int x = bar->value();
            Base::scrollTo(index, hint);
            bar->setValue(x);
        } else {
            Base::scrollTo(index, hint);
        }
    }
    // The actions the view offers are ignored. What a drag allows comes from the OLEStartDrag
    // handler.
    void startDrag(Qt::DropActions) override { m_owner->viewStartDrag(); }
    // Enter and over share one handler and differ only in the state passed on. The base class is
    // not called for any of these four events, so Qt's own drop handling does not touch the model.
    void dragEnterEvent(QDragEnterEvent *e) override { m_owner->viewDragMove(e, this->viewport(), vbEnter); }
    void dragMoveEvent(QDragMoveEvent *e) override { m_owner->viewDragMove(e, this->viewport(), vbOver); }
    void dragLeaveEvent(QDragLeaveEvent *) override { m_owner->viewDragLeave(); }
    void dropEvent(QDropEvent *e) override { m_owner->viewDrop(e, this->viewport()); }
    void paintEvent(QPaintEvent *e) override
    {
        {
            // The inner block ends this painter before the base class opens its own: Qt allows one
            // active painter per widget at a time. The picture goes first so that the items are
            // drawn over it.
            QPainter p(this->viewport());
            m_owner->viewPaintBackground(p, this->viewport()->rect());
        }
        Base::paintEvent(e);
    }

    ListView *m_owner;
};

// Draws the cells, places the label editor and hands its text to the model. Each view has its own
// instance, both pointing to the same owner, so the owner's settings are read afresh at each
// paint.
class Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(ListView *owner)
        : QStyledItemDelegate(owner)
        , m_owner(owner)
    {
    }
    // An item painter that returns true has drawn the cell itself; false, or no painter, leaves it
    // to the standard drawing with the owner's options applied.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast is unchecked: the views must show the ListViewModel directly, and a proxy model
        // in between would break it.
        const auto *model = static_cast<const ListViewModel *>(index.model());
        ListItem *item = model->itemOf(index);
        // Rows drawn by their owner get the grid lines too.
        if (!item || !m_owner->itemPainter() || !m_owner->itemPainter()(p, option, item, index.column())) {
            QStyleOptionViewItem opt(option);
            // The flag is removed from a copy of the option, so the row only looks unselected
            // while the list is without focus; the selection itself stays.
            if (m_owner->HideSelection() && !m_owner->HasFocus())
                opt.state &= ~QStyle::State_Selected;
            // Filled before the standard drawing, which would otherwise be covered by it.
            if (m_owner->TextBackground() == 1)
                p->fillRect(opt.rect, oleColor(m_owner->BackColor()));
            QStyledItemDelegate::paint(p, opt, index);
        }
        if (m_owner->GridLines() && m_owner->View() == ListView::lvwReport) {
            p->save();
            p->setPen(QColor(192, 192, 192));
            // Each cell draws only its bottom and right edges, so neighbouring cells share one
            // line instead of doubling it.
            p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
            p->drawLine(option.rect.topRight(), option.rect.bottomRight());
            p->restore();
        }
    }
    // The editor over the label as the owner draws it: its text begins where the label's did.
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *model = static_cast<const ListViewModel *>(index.model());
        ListItem *item = model->itemOf(index);
        auto *line = qobject_cast<QLineEdit *>(editor);
        const QRect label = item && line && m_owner->labelPlacer() ? m_owner->labelPlacer()(option, item) : QRect();
        // Without a label placer, with an editor that is no QLineEdit, or with an empty label
        // rectangle, Qt's standard placement is used.
        if (label.isEmpty()) {
            QStyledItemDelegate::updateEditorGeometry(editor, option, index);
            return;
        }
        // Where a line editor's text begins inside it: its contents, its margins and the two
        // pixels the editor keeps before the text.
        QStyleOptionFrame frame;
        frame.initFrom(line);
        // The style is asked about a frame at the origin, so the contents rectangle it returns
        // gives the distance from the editor's left edge directly.
        frame.rect = QRect(QPoint(0, 0), QSize(std::max(line->width(), label.width()), label.height()));
        frame.lineWidth = line->hasFrame() ? line->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, line) : 0;
        const QRect contents = line->style()->subElementRect(QStyle::SE_LineEditContents, &frame, line);
        const int inset = contents.left() + line->textMargins().left() + 2;
        const int width = std::max(label.width() + inset, line->sizeHint().width());
        // The editor starts left of the label by the inset. With contents beginning at 3 and no
        // text margin the inset is 5, so a label at x 40 puts the editor at 35 and its text at 40
        // again.
        editor->setGeometry(label.left() - inset, option.rect.top(), width, option.rect.height());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *line = qobject_cast<QLineEdit *>(editor))
            model->setData(index, line->text(), Qt::EditRole);
    }

protected:
    // A wrapped label under its icon breaks within a word wider than its cell too: the style
    // breaks at word boundaries only, so the lines are made here and handed to it as forced breaks.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base class must run first: it fills in the text, the font and the icon position
        // tested and measured below.
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->features & QStyleOptionViewItem::WrapText) || option->decorationPosition != QStyleOptionViewItem::Top
            || option->text.isEmpty() || !option->rect.isValid())
            return;
        const QStyle *style = option->widget ? option->widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option->widget) + 1;
        // The text has the cell's width less a margin on both sides: a cell of 75 with a margin of
        // 3 leaves 69 pixels.
        const int width = option->rect.width() - 2 * margin;
        if (width > 0)
            option->text = ListView::wrapLabel(QFontMetrics(option->font), option->text, width).replace(u'\n', QChar::LineSeparator);
    }

private:
    ListView *m_owner;
};

} // namespace

// Fills lines greedily, word by word, and starts a new line when the next word no longer fits.
// With every character 10 pixels wide and a width of 50, "ab cdefghij k" becomes "ab", "cdefg" and
// "hij k": the long word is cut at five characters and its rest shares a line with the next word.
// Line breaks already in the text are kept, and an empty paragraph gives an empty line.
QString ListView::wrapLabel(const QFontMetrics &metrics, const QString &text, int width)
{
    QStringList lines;
    for (const QString &paragraph : text.split(u'\n')) {
        QString line;
        for (QString word : paragraph.split(u' ')) {
            if (!line.isEmpty() && metrics.horizontalAdvance(line + u' ' + word) <= width) {
                line += u' ' + word;
                continue;
            }
            if (!line.isEmpty())
                lines << line;
            // A word too wide by itself is cut at the last character that fits (one at least).
            while (word.size() > 1 && metrics.horizontalAdvance(word) > width) {
                // The whole word is known to be too wide, so the search starts one character
                // shorter. It stops at one character, which makes the word shrink on each pass and
                // ends the loop even when the width is less than a single character.
                qsizetype n = word.size() - 1;
                while (n > 1 && metrics.horizontalAdvance(word.left(n)) > width)
                    --n;
                lines << word.left(n);
                word.remove(0, n);
            }
            // What is left of the word opens the next line, and later words may still join it.
            line = word;
        }
        lines << line;
    }
    return lines.join(u'\n');
}

ListView::ListView(QWidget *parent, const QString &name, int index)
    : QWidget(containerOf(parent))
    , Control(this, name, index)
    , m_model(new ListViewModel(this, this))
    , m_items(m_model)
    , m_columns(m_model)
    , m_stack(new QStackedLayout(this))
    , m_iconView(new LvView<QListView>(this))
    , m_reportView(new LvView<QTreeView>(this))
{
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->addWidget(m_iconView);
    m_stack->addWidget(m_reportView);
    m_iconView->setModel(m_model);
    m_reportView->setModel(m_model);
    // Must follow both setModel calls, because setModel gives a view a new selection model of its
    // own. With one selection shared, the selected and current rows survive a change of View, and
    // the code below can use the icon view's selection model for both.
    m_reportView->setSelectionModel(m_iconView->selectionModel());
    // One delegate per view: a delegate's editor signals reach every view that shares it.
    m_iconView->setItemDelegate(new Delegate(this));
    m_reportView->setItemDelegate(new Delegate(this));

    m_iconView->setUniformItemSizes(true);
    // A long list is laid out 2000 items at a time, with events handled in between, so the window
    // stays responsive.
    m_iconView->setLayoutMode(QListView::Batched);
    m_iconView->setBatchSize(2000);
    m_iconView->setMovement(QListView::Static);
    m_iconView->setResizeMode(QListView::Adjust);
    m_reportView->setRootIsDecorated(false);
    m_reportView->setUniformRowHeights(true);
    m_reportView->setItemsExpandable(false);
    // A click on a header only raises ColumnClick; sorting is left to the program, through SortKey
    // and Sorted.
    m_reportView->setSortingEnabled(false);
    m_reportView->header()->setSectionsClickable(true);
    // A stretched last section would get its width from the window, and the resize handler below
    // would then record that as the column's width.
    m_reportView->header()->setStretchLastSection(false);
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(m_iconView), static_cast<QAbstractItemView *>(m_reportView)}) {
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
        // Dragging and dropping start switched off; setOLEDragMode and setOLEDropMode turn them
        // on.
        v->setDragDropMode(QAbstractItemView::NoDragDrop);
        // Lets eventFilter see the views' focus changes and raise GotFocus and LostFocus for the
        // control.
        v->installEventFilter(this);
        connect(v->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
        connect(v->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { emit Scroll(); });
    }
    connect(m_reportView->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Header sections count from 0 and the columns collection from 1: section 0 is Item(1).
        if (section >= 0 && section < m_columns.Count())
            emit ColumnClick(m_columns.Item(section + 1));
    });
    connect(m_reportView->header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Passes a width dragged by the user to the model in twips. applyHeaderWidths works the
        // other way, from the columns to the header.
        if (section >= 0 && section < m_columns.Count())
            m_model->setColumnWidthQuiet(section, Twips::fromPixelsX(size));
    });
    // Keeps the items' own selected flags in step with Qt's selection. One connection serves both
    // views because they share the selection model. The row test skips ranges that reach past the
    // rows the model now has.
    connect(m_iconView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection &selected, const QItemSelection &deselected) {
                for (const QItemSelectionRange &r : deselected)
                    for (int row = r.top(); row <= r.bottom(); ++row)
                        if (row < m_model->rowCount())
                            m_model->setSelectedFlag(m_model->itemAt(row), false);
                for (const QItemSelectionRange &r : selected)
                    for (int row = r.top(); row <= r.bottom(); ++row)
                        if (row < m_model->rowCount())
                            m_model->setSelectedFlag(m_model->itemAt(row), true);
            });
    // A reset empties the selection model without a selectionChanged signal, so the flags are
    // cleared here, while the rows can still be reached.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        for (int row = 0; row < m_model->count(); ++row)
            m_model->setSelectedFlag(m_model->itemAt(row), false);
    });
    // Comes last, since it needs both views, the stack and the model in place.
    applyView();
}

ListView::~ListView()
{
    // Views (and any open label editor) go while the list is whole, and commit nothing.
    m_model->detach();
    // The report view goes first: the selection model it uses belongs to the icon view.
    delete m_reportView;
    delete m_iconView;
    m_iconView = nullptr;
    m_reportView = nullptr;
}

QAbstractItemView *ListView::currentView() const
{
    return m_view == lvwReport ? static_cast<QAbstractItemView *>(m_reportView) : m_iconView;
}

QListView *ListView::iconView() const { return m_iconView; }
QTreeView *ListView::reportView() const { return m_reportView; }

// Switches the visible view. A value outside the four views raises an error before anything has
// changed.
void ListView::setView(int view)
{
    if (view < lvwIcon || view > lvwReport)
        Vb::raise(Vb::errInvalidPropertyValue, {}, QStringLiteral("ListView.View"));
    // Read before the switch, because hiding a view takes the focus from it. The new view gets the
    // focus back only if the list had it.
    const bool hadFocus = HasFocus();
    m_view = view;
    applyView();
    if (hadFocus)
        currentView()->setFocus();
}

void ListView::setArrange(int arrange)
{
    m_arrange = arrange;
    applyView();
}

// Brings the visible view in line with View, Arrange and LabelWrap, and can be called again at any
// time. Icon, small icon and list view are one QListView in different settings; the report has its
// own widget.
void ListView::applyView()
{
    setFocusProxy(currentView());
    if (m_view == lvwReport) {
        m_stack->setCurrentWidget(m_reportView);
    } else {
        m_stack->setCurrentWidget(m_iconView);
        if (m_view == lvwIcon) {
            // setViewMode may change flow, movement and wrapping as a side effect, so it comes
            // before the calls that set them.
            m_iconView->setViewMode(QListView::IconMode);
            m_iconView->setFlow(m_arrange == lvwAutoLeft ? QListView::TopToBottom : QListView::LeftToRight);
            m_iconView->setWordWrap(m_labelWrap);
        } else {
            m_iconView->setViewMode(QListView::ListMode);
            // List and small icon view differ here only in direction: a list fills columns
            // downwards, small icons fill rows across.
            m_iconView->setFlow(m_view == lvwList ? QListView::TopToBottom : QListView::LeftToRight);
            m_iconView->setWordWrap(false);
        }
        m_iconView->setMovement(QListView::Static);
        m_iconView->setWrapping(true);
        m_iconView->setResizeMode(QListView::Adjust);
        updateListGrid();
        // QListView turns dragging and drops off with a static movement: the OLE modes hold.
        setOLEDragMode(m_oleDragMode);
        setOLEDropMode(m_oleDropMode);
    }
    // The icon size depends on the view. In icon view this call also works out the grid again,
    // since the cells are built around the icon.
    applyIconSizes();
    // An item's picture depends on the view too (see imageOf), so the views have to read their
    // data again.
    m_model->refreshAll();
}

void ListView::updateListGrid()
{
    // List view without a column width set: each item is as wide as its label, as the system's
    // list control sizes its columns to the names; otherwise the first item's size serves all.
    const bool ownWidths = m_view == lvwList && m_listColumnWidth <= 0;
    // The two flags are opposites, so finding them equal means the setting is wrong for this view.
    if (m_iconView->uniformItemSizes() == ownWidths)
        m_iconView->setUniformItemSizes(!ownWidths);
    QSize grid = m_iconView->gridSize();
    if (m_view == lvwList && m_listColumnWidth > 0) {
        // A row is as high as the text or the icon needs, whichever is more: a font height of 16
        // and an icon of 16 give max(20, 18), so 20 pixels.
        grid = QSize(m_listColumnWidth, std::max(fontMetrics().height() + 4, m_iconView->iconSize().height() + 2));
    } else if (m_view == lvwIcon) {
        // Every item in a cell of the system's icon spacing (75 pixels at 96 dots per inch, wider
        // for a wider icon), its label below the icon in up to two lines; every item is as large
        // as its cell (the model's size hint), so a long label is not cut to a short one's size.
        const QSize icon = m_iconView->iconSize();
        const int spacing = std::max(icon.width() + 16, 75 * logicalDpiX() / 96);
        // With 32 pixel icons at 96 dots per inch the cell is max(48, 75) = 75 wide; with a line
        // spacing of 15 and wrapped labels it is 32 + 30 + 12 = 74 high. At 144 dots per inch the
        // width becomes 112.
        grid = QSize(spacing, icon.height() + (m_labelWrap ? 2 : 1) * fontMetrics().lineSpacing() + 12);
    } else {
        // An invalid size turns the grid off, and items are placed by their own size.
        grid = QSize();
    }
    // The view lays out all its items again and repaints them whenever the grid is set, even to
    // the size it has (the columns' width is set again at each scroll of the list).
    if (grid != m_iconView->gridSize())
        m_iconView->setGridSize(grid);
}

// Takes the icon sizes from the image lists, or 32 and 16 pixels where there is no list or its
// size is not set. To be called when a list or the view changes.
void ListView::applyIconSizes()
{
    auto sizeOf = [](const ImageList *list, int fallback) {
        if (list && list->ImageWidth() > 0 && list->ImageHeight() > 0)
            return QSize(list->ImageWidth(), list->ImageHeight());
        return QSize(fallback, fallback);
    };
    m_iconView->setIconSize(m_view == lvwIcon ? sizeOf(m_icons, 32) : sizeOf(m_smallIcons, 16));
    m_reportView->setIconSize(sizeOf(m_smallIcons, 16));
    if (m_view == lvwIcon)
        updateListGrid();
}

void ListView::applyHeaderWidths()
{
    QHeaderView *h = m_reportView->header();
    const auto &cols = m_model->columns();
    for (size_t i = 0; i < cols.size(); ++i) {
        const int px = Twips::toPixelsX(cols[i]->Width());
        // Compared in pixels on purpose. Resizing a section also runs the sectionResized handler,
        // which would replace the column's width in twips with one rounded to whole pixels.
        if (h->sectionSize(int(i)) != px)
            h->resizeSection(int(i), px);
    }
}

// Repaints the items when the image list changes. The earlier connection is dropped first, so a
// list used for both large and small icons causes one refresh per change, not two.
static void watchImages(ListView *self, ImageList *list, ListViewModel *model)
{
    if (!list)
        return;
    // One connection per list: a lambda cannot be made unique by Qt itself.
    QObject::disconnect(list, &ImageList::Changed, self, nullptr);
    QObject::connect(list, &ImageList::Changed, self, [model] { model->refreshAll(); });
}

void ListView::setIcons(ImageList *list) { m_icons = list; watchImages(this, list, m_model); applyIconSizes(); m_model->refreshAll(); }
void ListView::setSmallIcons(ImageList *list) { m_smallIcons = list; watchImages(this, list, m_model); applyIconSizes(); m_model->refreshAll(); }
// Header icons do not affect the icon size of the views, so applyIconSizes is not needed here.
void ListView::setColumnHeaderIcons(ImageList *list) { m_headerIcons = list; watchImages(this, list, m_model); m_model->refreshAll(); }

// Large icons serve icon view alone; the other three views use the small ones. A displayed image
// number above 0 takes precedence over the item's icon key.
QIcon ListView::imageOf(const ListItem *item) const
{
    ImageList *list = m_view == lvwIcon ? m_icons.data() : m_smallIcons.data();
    if (!list)
        return {};
    if (item->DisplayedImage() > 0)
        return list->iconAt(item->DisplayedImage());
    return list->iconOf(m_view == lvwIcon ? item->Icon() : item->SmallIcon());
}

// Gives the number, from 1, of the image imageOf picks, or 0 for none. A key that looks like a
// number is taken as a position: "3" gives 3 in a list of five images and 0 in a list of two.
// Other keys are looked up by name.
int ListView::ShownImage(const ListItem *item) const
{
    if (item->DisplayedImage() > 0)
        return item->DisplayedImage();
    ImageList *list = m_view == lvwIcon ? m_icons.data() : m_smallIcons.data();
    if (!list)
        return 0;
    const QString key = m_view == lvwIcon ? item->Icon() : item->SmallIcon();
    if (isNumberLike(key)) {
        const int i = key.trimmed().toInt();
        return i >= 1 && i <= list->Count() ? i : 0;
    }
    return list->IndexOf(key);
}

QIcon ListView::subItemImageOf(const ListItem *item, int column) const
{
    // Column 0 is the label and gets its picture from imageOf, so only columns from 1 up are
    // served here.
    if (!m_smallIcons || column < 1 || column >= m_columns.Count())
        return {};
    const QString key = item->SubItemReportIcon(column);
    return key.isEmpty() ? QIcon() : m_smallIcons->iconOf(key);
}

// Turning sorting on sorts at once; turning it off leaves the rows in the order they have.
void ListView::setSorted(bool sorted)
{
    m_sorted = sorted;
    if (sorted)
        m_model->sortByColumn(m_sortKey, m_sortOrder == lvwDescending);
}

// While the list is unsorted the key is only remembered, and it takes effect when Sorted is turned
// on.
void ListView::setSortKey(int key)
{
    m_sortKey = key;
    if (m_sorted)
        m_model->sortByColumn(m_sortKey, m_sortOrder == lvwDescending);
}

void ListView::setSortOrder(int order)
{
    m_sortOrder = order;
    if (m_sorted)
        m_model->sortByColumn(m_sortKey, m_sortOrder == lvwDescending);
}

// Sorts once with the caller's comparison, whether or not Sorted is on, and leaves SortKey and
// SortOrder as they were.
void ListView::SortItems(const std::function<bool(const ListItem *, const ListItem *)> &less)
{
    m_model->sortWith(less);
}

void ListView::ReorderItems(const std::vector<int> &oldIndexAt)
{
    m_model->reorder(oldIndexAt, 1);
}

void ListView::setGridLines(bool on) { m_gridLines = on; m_reportView->viewport()->update(); }
void ListView::setFullRowSelect(bool on) { m_fullRowSelect = on; m_reportView->setAllColumnsShowFocus(on); }
void ListView::setHideSelection(bool on) { m_hideSelection = on; currentView()->viewport()->update(); }

void ListView::setMultiSelect(bool on)
{
    m_multiSelect = on;
    // The selection is shared but the mode belongs to each view, so both must get it or a change
    // of View would change how clicks select.
    const auto mode = on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    m_iconView->setSelectionMode(mode);
    m_reportView->setSelectionMode(mode);
}

void ListView::setCheckboxes(bool on) { m_checkboxes = on; m_model->refreshAll(); }
void ListView::setHideColumnHeaders(bool on) { m_hideHeaders = on; m_reportView->header()->setVisible(!on); }

// Without triggers no click or key opens an editor, but StartLabelEdit still works, because an
// edit asked for in code gets past the trigger test.
void ListView::setLabelEdit(int mode)
{
    m_labelEdit = mode;
    const auto triggers = mode == lvwAutomatic ? (QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed)
                                               : QAbstractItemView::NoEditTriggers;
    m_iconView->setEditTriggers(triggers);
    m_reportView->setEditTriggers(triggers);
}

// Wrapping changes the height of the icon cells, so the whole view setup is run again rather than
// a plain repaint.
void ListView::setLabelWrap(bool on) { m_labelWrap = on; applyView(); }
void ListView::setTextBackground(int mode) { m_textBackground = mode; currentView()->viewport()->update(); }
void ListView::setForeColor(qint64 color) { m_foreColor = color; m_model->refreshAll(); }

void ListView::setBackColor(qint64 color)
{
    m_backColor = color;
    // Both views get the colour, so the one now hidden shows it as soon as View changes.
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(m_iconView), static_cast<QAbstractItemView *>(m_reportView)}) {
        QPalette p = v->viewport()->palette();
        p.setColor(QPalette::Base, oleColor(color));
        v->viewport()->setPalette(p);
        v->setPalette(p);
    }
}

void ListView::setPicture(const Forms::Picture &picture) { m_picture = picture; currentView()->viewport()->update(); }
void ListView::setPictureAlignment(int a) { m_pictureAlignment = a; currentView()->viewport()->update(); }

void ListView::viewPaintBackground(QPainter &p, const QRect &r)
{
    if (m_picture.isNull())
        return;
    const QPixmap &pm = m_picture.pixmap();
    switch (m_pictureAlignment) {
    case lvwTile: p.drawTiledPixmap(r, pm); return;
    // A QRect's right() is its last pixel, hence the + 1: in an area 100 wide starting at 0, a
    // picture of 20 begins at 99 - 20 + 1 = 80 and ends on pixel 99.
    case lvwTopRight: p.drawPixmap(r.right() - pm.width() + 1, r.top(), pm); return;
    case lvwBottomLeft: p.drawPixmap(r.left(), r.bottom() - pm.height() + 1, pm); return;
    case lvwBottomRight: p.drawPixmap(r.right() - pm.width() + 1, r.bottom() - pm.height() + 1, pm); return;
    case lvwCenter: p.drawPixmap(r.center().x() - pm.width() / 2, r.center().y() - pm.height() / 2, pm); return;
    // Any other alignment value puts the picture at the top left.
    default: p.drawPixmap(r.topLeft(), pm); return;
    }
}

void ListView::setOLEDragMode(int mode)
{
    m_oleDragMode = mode;
    m_iconView->setDragEnabled(mode == 1);
    m_reportView->setDragEnabled(mode == 1);
}

// Any mode other than 0 accepts drops, and viewDragMove and viewDrop refuse them again at 0. Qt's
// drop mark stays off because the program decides what a drop does.
void ListView::setOLEDropMode(int mode)
{
    m_oleDropMode = mode;
    for (QAbstractItemView *v : {static_cast<QAbstractItemView *>(m_iconView), static_cast<QAbstractItemView *>(m_reportView)}) {
        v->setAcceptDrops(mode != 0);
        v->viewport()->setAcceptDrops(mode != 0);
        v->setDropIndicatorShown(false);
    }
}

// Prefers the current row, but only if it is selected: with multiple selection the focus can rest
// on an unselected row. Otherwise the topmost selected row is returned, so ranges starting at rows
// 7 and 3 give row 3. Null means nothing is selected.
ListItem *ListView::SelectedItem() const
{
    m_model->flush();
    QItemSelectionModel *sel = m_iconView->selectionModel();
    const QModelIndex cur = sel->currentIndex();
    if (ListItem *item = m_model->itemOf(cur); item && item->Selected())
        return item;
    const QItemSelection s = sel->selection();
    int best = -1;
    for (const QItemSelectionRange &r : s)
        if (best < 0 || r.top() < best)
            best = r.top();
    return best >= 0 && best < m_model->rowCount() ? m_model->itemAt(best) : nullptr;
}

void ListView::setSelectedItem(ListItem *item)
{
    QItemSelectionModel *sel = m_iconView->selectionModel();
    if (!item) {
        // Only the selection goes; the current index stays. SelectedItem still returns null
        // afterwards because it also checks the item's selected flag.
        sel->clearSelection();
        return;
    }
    const QModelIndex index = m_model->indexOf(item);
    // With MultiSelect the item is added to the selection; otherwise it replaces it.
    const auto mode = m_multiSelect ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect;
    sel->setCurrentIndex(index, mode | QItemSelectionModel::Rows);
}

// Returns the first match from the given position on, counted from 1, with values below 1 meaning
// the first row. A tag search looks at the tags alone; the others try the label first and then,
// for lvwSubItem, the remaining columns of the same row.
ListItem *ListView::FindItem(const QString &text, int where, int index, int match) const
{
    const int n = m_model->count();
    auto matches = [&](const QString &candidate) {
        if (!Vb::TextStartsWith(candidate, text))
            return false;
        if (match == lvwPartial || candidate.size() == text.size())
            return true;
        // A match must end at a word's end unless partial matches are asked for: "Item" finds
        // "Item 2" but not "Items". The position exists, since the candidate begins with the text
        // and differs from it in length.
        const QChar next = candidate.at(text.size());
        return !next.isLetterOrNumber();
    };
    // Which match comes first depends on the order of the rows, so a sorted list puts its pending
    // changes in place before the search.
    if (m_model->hasPending() && m_sorted)
        m_model->flush();
    for (int row = std::max(1, index) - 1; row < n; ++row) {
        ListItem *item = m_model->itemAt(row);
        if (where == lvwTag) {
            if (matches(item->Tag().toString()))
                return item;
            continue;
        }
        if (matches(item->Text()))
            return item;
        if (where == lvwSubItem)
            for (int j = 1; j < m_columns.Count(); ++j)
                if (matches(item->SubItems(j)))
                    return item;
    }
    return nullptr;
}

ListItem *ListView::HitTest(double x, double y) const
{
    m_model->flush();
    QAbstractItemView *v = currentView();
    // The caller's point is in twips from the control's corner, while indexAt wants pixels from
    // the viewport's corner, below any column header.
    const QPoint inView = v->viewport()->mapFrom(this, QPoint(Twips::toPixelsX(x), Twips::toPixelsY(y)));
    return m_model->itemOf(v->indexAt(inView));
}

// Finds the rows on screen, counted from 0, by probing the top and bottom pixel of the viewport.
// With rows 20 high, row 5 at the top and a height of 200, the result is 5 to 14. On false the two
// arguments are left untouched.
bool ListView::shownReportRows(int &first, int &last) const
{
    if (m_view != lvwReport)
        return false;
    const QHeaderView *header = m_reportView->header();
    const int section = header->logicalIndexAt(0);
    if (section < 0)
        return false;
    // The probe needs an x inside a real column. A leftmost section that is partly scrolled out
    // has a negative position, so 0 is used then.
    const int x = std::max(0, header->sectionViewportPosition(section));
    const QModelIndex top = m_reportView->indexAt(QPoint(x, 0));
    if (!top.isValid())
        return false;
    const QModelIndex bottom = m_reportView->indexAt(QPoint(x, m_reportView->viewport()->height() - 1));
    first = top.row();
    // No row at the bottom pixel means the rows end above it, so the last row of the list is in
    // view.
    last = bottom.isValid() ? bottom.row() : m_model->rowCount() - 1;
    return true;
}

ListItem *ListView::GetFirstVisible() const
{
    m_model->flush();
    return m_model->itemOf(currentView()->indexAt(QPoint(2, 2)));
}

void ListView::StartLabelEdit()
{
    ListItem *item = SelectedItem();
    if (!item)
        return;
    QAbstractItemView *v = currentView();
    const QModelIndex index = m_model->indexOf(item);
    // The item becomes current first, as the editor belongs to the current row. The edit call then
    // passes through the view's own check, where a BeforeLabelEdit handler can still stop it.
    v->setCurrentIndex(index);
    v->edit(index);
}

// Holds the model's changes for as long as the object lives and releases them in the destructor,
// so an early return or an exception cannot leave them held. With a null list it does nothing.
ListView::ChangeBatch::ChangeBatch(ListView *list) : m_model(list ? list->model() : nullptr)
{
    if (m_model)
        m_model->holdChanges();
}

ListView::ChangeBatch::~ChangeBatch()
{
    if (m_model)
        m_model->releaseChanges();
}

void ListView::Refresh()
{
    m_model->flush();
    m_model->refreshAll();
    currentView()->viewport()->update();
}

int ListView::StringWidth(const QString &text) const
{
    return currentView()->fontMetrics().horizontalAdvance(text);
}

std::vector<int> ListView::StringWidths(const QStringList &texts) const
{
    // Shaping a text is the cost. A font caches its engines per thread without a lock, so each
    // thread measures with a font of its own made from the list's font (when that makes it
    // whole; else one thread measures everything).
    constexpr qsizetype kPerThread = 4096;
    const QFont font = currentView()->font();
    const QString fontText = font.toString();
    const auto ownFont = [&fontText] {
        QFont f;
        f.fromString(fontText);
        return f;
    };
    // Sized before any thread starts. Each index is written by one thread only, so the results
    // need no lock.
    std::vector<int> widths(size_t(texts.size()));
    const auto measure = [&](qsizetype from, qsizetype to, const QFont &f) {
        const QFontMetrics metrics(f);
        for (qsizetype i = from; i < to; ++i)
            widths[size_t(i)] = metrics.horizontalAdvance(texts.at(i));
    };
    // Fewer than 8192 texts stay on the calling thread, and at most eight threads are used: 10000
    // texts give two, with 5000 each.
    qsizetype threads = std::clamp<qsizetype>(texts.size() / kPerThread, 1, std::clamp(QThread::idealThreadCount(), 1, 8));
    // A font that does not come back equal from its text form would measure differently in the
    // workers.
    if (threads > 1 && ownFont() != font)
        threads = 1;
    if (threads == 1) {
        measure(0, texts.size(), font);
        return widths;
    }
    std::vector<std::thread> workers;
    // Rounded up, so that the steps cover all the texts; the last part may be shorter.
    const qsizetype step = (texts.size() + threads - 1) / threads;
    // The start is captured by value because the loop changes it; the other captures refer to
    // locals of this method. The calling thread takes the first part itself.
    for (qsizetype from = step; from < texts.size(); from += step)
        workers.emplace_back([&, from] { measure(from, std::min(texts.size(), from + step), ownFont()); });
    measure(0, std::min(texts.size(), step), font);
    // The workers use this method's locals, so all of them must have ended before it returns.
    for (std::thread &w : workers)
        w.join();
    return widths;
}

void ListView::SetColumnWidthPixels(int column0, int pixels)
{
    // In list view column 0 stands for the common width of the item columns, kept in pixels apart
    // from the report's columns. A width of 0 or less lets each item be as wide as its label.
    if (m_view == lvwList && column0 == 0) {
        m_listColumnWidth = pixels;
        updateListGrid();
        return;
    }
    if (column0 >= 0 && column0 < m_columns.Count())
        m_columns.Item(column0 + 1)->setWidth(Twips::fromPixelsX(pixels));
}

int ListView::ColumnWidthPixels(int column0) const
{
    if (m_view == lvwList && column0 == 0)
        return m_listColumnWidth;
    if (column0 >= 0 && column0 < m_columns.Count())
        return Twips::toPixelsX(m_columns.Item(column0 + 1)->Width());
    return 0;
}

// Gives the rectangle in pixels relative to the control, or an empty one for an item without a
// row. In the report the bounds span all columns, while the icon and label parts come from the
// first column only.
QRect ListView::ItemRect(const ListItem *item, int portion) const
{
    QAbstractItemView *v = currentView();
    const QModelIndex index = m_model->indexOf(item);
    if (!index.isValid())
        return {};
    QRect r = v->visualRect(index);
    if (m_view == lvwReport && portion == lvirBounds) {
        for (int c = 1; c < m_model->columnCount(); ++c)
            r = r.united(v->visualRect(index.siblingAtColumn(c)));
    }
    const QSize icon = v->iconSize();
    if (portion == lvirIcon) {
        if (m_view == lvwIcon)
            r = QRect(r.center().x() - icon.width() / 2, r.top(), icon.width(), icon.height());
        else
            r = QRect(r.left(), r.top(), icon.width() + 4, r.height());
    } else if (portion == lvirLabel) {
        if (m_view == lvwIcon)
            r.setTop(r.top() + icon.height());
        else
            r.setLeft(r.left() + icon.width() + 4);
    }
    // visualRect counts from the viewport, which in the report lies below the header; the shift
    // makes the result fit the control's own coordinates.
    return r.translated(v->viewport()->mapTo(this, QPoint(0, 0)));
}

// Only the report has cells for sub-items; the other views answer for the whole item. For sub-item
// 0 the bounds are the first cell alone, not the full row as in ItemRect.
QRect ListView::SubItemRect(const ListItem *item, int subItem, int portion) const
{
    if (m_view != lvwReport)
        return ItemRect(item, portion);
    const QModelIndex index = m_model->indexOf(item, std::clamp(subItem, 0, m_model->columnCount() - 1));
    QRect r = m_reportView->visualRect(index);
    if (portion == lvirIcon)
        r.setWidth(m_reportView->iconSize().width());
    return r.translated(m_reportView->viewport()->mapTo(this, QPoint(0, 0)));
}

void ListView::ScrollBy(int dx, int dy)
{
    QAbstractItemView *v = currentView();
    const QSignalBlocker bx(v->horizontalScrollBar());
    const QSignalBlocker by(v->verticalScrollBar());
    v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->value() + dx);
    v->verticalScrollBar()->setValue(v->verticalScrollBar()->value() + dy);
    emit Scroll();
}

QSize ListView::ClientSizePixels() const { return currentView()->viewport()->size(); }

bool ListView::HasFocus() const { return m_iconView->hasFocus() || m_reportView->hasFocus(); }

void ListView::setItemPainter(ItemPainter painter)
{
    m_painter = std::move(painter);
    currentView()->viewport()->update();
}

// Mouse and drag positions arrive relative to a view's viewport, while the signals report them in
// twips from the control's corner.
QPointF ListView::twipsOf(const QPoint &pos, QWidget *from) const
{
    const QPoint p = from->mapTo(const_cast<ListView *>(this), pos);
    return {Twips::fromPixelsX(p.x()), Twips::fromPixelsY(p.y())};
}

void ListView::viewMousePress(QMouseEvent *e, QWidget *from)
{
    const QPointF t = twipsOf(e->position().toPoint(), from);
    // Kept for later: viewMouseRelease compares rows with it, and viewStartDrag takes the dragged
    // row's picture from it.
    m_pressIndex = currentView()->indexAt(e->position().toPoint());
    m_pressPos = e->position().toPoint();
    m_afterDoubleClick = false;
    emit MouseDown(vbButton(e->button()), shiftState(e->modifiers()), t.x(), t.y());
}

// Raises ItemClick, then Click, then MouseUp. ItemClick needs press and release on the same row,
// so a press on row 3 released on row 5, or a click on the empty area, raises Click without it.
void ListView::viewMouseRelease(QMouseEvent *e, QWidget *from)
{
    const QPointF t = twipsOf(e->position().toPoint(), from);
    const QModelIndex at = currentView()->indexAt(e->position().toPoint());
    // Reads the flag and clears it in one step: the release that ends a double click raises only
    // MouseUp, and the next click counts again.
    const bool afterDoubleClick = std::exchange(m_afterDoubleClick, false);
    if (e->button() == Qt::LeftButton && !afterDoubleClick) {
        if (at.isValid() && at.row() == m_pressIndex.row())
            if (ListItem *item = m_model->itemOf(at))
                emit ItemClick(item);
        emit Click();
    }
    emit MouseUp(vbButton(e->button()), shiftState(e->modifiers()), t.x(), t.y());
}

void ListView::viewMouseMove(QMouseEvent *e, QWidget *from)
{
    const QPointF t = twipsOf(e->position().toPoint(), from);
    // A move has no button of its own, so the buttons held down are reported.
    emit MouseMove(vbButton(e->buttons()), shiftState(e->modifiers()), t.x(), t.y());
}

void ListView::viewDoubleClick(QMouseEvent *e, QWidget *)
{
    m_afterDoubleClick = e->button() == Qt::LeftButton;
    if (e->button() == Qt::LeftButton)
        emit DblClick();
}

// Raises KeyDown and then KeyPress, and returns true if a handler of either set its value to 0.
// KeyPress follows even when KeyDown was cancelled. A code changed to something other than 0 has
// no effect on the view, which still handles the original event.
bool ListView::viewKeyPress(QKeyEvent *e)
{
    int code = vbKeyCode(e->key(), e->modifiers());
    const int shift = shiftState(e->modifiers());
    bool consumed = false;
    if (code != 0) {
        emit KeyDown(code, shift);
        consumed = code == 0;
    }
    const QString text = e->text();
    // KeyPress is for characters only: printable ones, Enter, Backspace and Escape. Tab, Delete
    // and anything typed with Ctrl or Alt raise just KeyDown.
    if (!text.isEmpty() && ((text.at(0).unicode() >= 32 && text.at(0).unicode() != 0x7f) || text.at(0) == u'\r' || text.at(0) == u'\b' || text.at(0) == u'\x1b')
        && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        int ascii = text.at(0).unicode();
        emit KeyPress(ascii);
        if (ascii == 0)
            consumed = true;
    }
    return consumed;
}

void ListView::viewKeyMoved(const QPersistentModelIndex &before)
{
    // A key that makes another row the selected one clicks it, as the system's list view does.
    const QModelIndex now = currentView()->currentIndex();
    // Rows are compared, not cells, so a move to another column of the same row is no click.
    if (!now.isValid() || (before.isValid() && before.row() == now.row()))
        return;
    // Ctrl with an arrow key can move the focus without selecting the row, and that is no click
    // either.
    if (!currentView()->selectionModel()->isRowSelected(now.row(), now.parent()))
        return;
    if (ListItem *item = m_model->itemOf(now))
        emit ItemClick(item);
}

bool ListView::viewKeyRelease(QKeyEvent *e)
{
    int code = vbKeyCode(e->key(), e->modifiers());
    if (code == 0)
        return false;
    emit KeyUp(code, shiftState(e->modifiers()));
    return code == 0;
}

bool ListView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_iconView || watched == m_reportView) {
        if (event->type() == QEvent::FocusIn)
            emit GotFocus();
        else if (event->type() == QEvent::FocusOut)
            emit LostFocus();
    }
    // The event is only observed here; the view still handles its focus change itself.
    return QWidget::eventFilter(watched, event);
}

// Lets the OLEStartDrag handler fill the data and narrow the allowed effects, which start as copy
// and move. The effects are handed back only if the caller asks for them.
DataObject ListView::prepareDrag(int *allowedEffects)
{
    DataObject data;
    int allowed = vbDropEffectCopy | vbDropEffectMove;
    emit OLEStartDrag(&data, allowed);
    if (allowedEffects)
        *allowedEffects = allowed;
    return data;
}

void ListView::completeDrag(int effect)
{
    int e = effect;
    emit OLECompleteDrag(e);
}

// An effect value of 0 gives an empty set, which equals Qt::IgnoreAction; viewDragMove and
// viewDrop use this to detect a refusal.
static Qt::DropActions actionsOf(int effects)
{
    Qt::DropActions a;
    if (effects & vbDropEffectCopy) a |= Qt::CopyAction;
    if (effects & vbDropEffectMove) a |= Qt::MoveAction;
    if (effects & vbDropEffectLink) a |= Qt::LinkAction;
    return a;
}

static int effectOf(Qt::DropAction a)
{
    switch (a) {
    case Qt::CopyAction: return vbDropEffectCopy;
    case Qt::MoveAction: return vbDropEffectMove;
    case Qt::LinkAction: return vbDropEffectLink;
    default: return vbDropEffectNone;
    }
}

static int effectsOf(Qt::DropActions a)
{
    return (a & Qt::CopyAction ? vbDropEffectCopy : 0) | (a & Qt::MoveAction ? vbDropEffectMove : 0)
        | (a & Qt::LinkAction ? vbDropEffectLink : 0);
}

void ListView::viewStartDrag()
{
    if (m_oleDragMode != 1)
        return;
    int allowed = 0;
    DataObject data = prepareDrag(&allowed);
    // The handler can call the drag off by allowing no effect or by supplying neither files nor
    // text; no OLECompleteDrag follows then.
    if (allowed == 0 || (!data.GetFormat(vbCFFiles) && !data.GetFormat(vbCFText)))
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(data.toMimeData());
    // The picture under the pointer: the icon of the row the drag began on.
    const QModelIndex at = m_pressIndex.isValid() ? m_pressIndex.sibling(m_pressIndex.row(), 0) : currentView()->currentIndex();
    const QVariant picture = at.data(Qt::DecorationRole);
    const QPixmap pm = picture.canConvert<QIcon>() ? qvariant_cast<QIcon>(picture).pixmap(32) : qvariant_cast<QPixmap>(picture);
    if (!pm.isNull()) {
        drag->setPixmap(pm);
        drag->setHotSpot(QPoint(pm.width() / 2, pm.height() / 2));
    }
    // Returns only when the drag has ended. A cancelled drag comes back as no effect, and
    // completeDrag reports that too.
    const Qt::DropAction done = drag->exec(actionsOf(allowed), Qt::CopyAction);
    completeDrag(effectOf(done));
}

// The handler gets the effects the source offers and leaves those it accepts. Anything the source
// did not offer is masked out again, and an empty result refuses the drop at this point.
void ListView::viewDragMove(QDragMoveEvent *e, QWidget *from, int state)
{
    if (m_oleDropMode == 0) {
        e->ignore();
        return;
    }
    DataObject data = DataObject::fromMimeData(e->mimeData());
    int effect = effectsOf(e->possibleActions());
    const QPointF t = twipsOf(e->position().toPoint(), from);
    emit OLEDragOver(&data, effect, vbButton(e->buttons()), shiftState(e->modifiers()), t.x(), t.y(), state);
    m_dragEffect = effect;
    const Qt::DropActions allowed = actionsOf(effect) & e->possibleActions();
    if (allowed == Qt::IgnoreAction) {
        e->ignore();
        return;
    }
    // One action must be named; of several accepted ones copy comes first, then move, then link.
    e->setDropAction(allowed & Qt::CopyAction ? Qt::CopyAction : allowed & Qt::MoveAction ? Qt::MoveAction : Qt::LinkAction);
    e->accept();
}

void ListView::viewDragLeave()
{
    m_dragEffect = 0;
}

void ListView::viewDrop(QDropEvent *e, QWidget *from)
{
    if (m_oleDropMode == 0) {
        e->ignore();
        return;
    }
    DataObject data = DataObject::fromMimeData(e->mimeData());
    int effect = effectsOf(e->possibleActions());
    const QPointF t = twipsOf(e->position().toPoint(), from);
    // The program does the actual work of the drop in this handler. The effect it leaves is
    // reported to the drag source as the result, so a handler that only copied should leave just
    // the copy bit.
    emit OLEDragDrop(&data, effect, vbButton(e->buttons()), shiftState(e->modifiers()), t.x(), t.y());
    const Qt::DropActions done = actionsOf(effect) & e->possibleActions();
    if (done == Qt::IgnoreAction) {
        e->ignore();
        return;
    }
    // If several effects are left, move is reported ahead of copy and link.
    e->setDropAction(done & Qt::MoveAction ? Qt::MoveAction : done & Qt::CopyAction ? Qt::CopyAction : Qt::LinkAction);
    e->accept();
}

// Any value other than 0 set by a handler stops the edit before an editor opens.
bool ListView::viewBeforeEdit()
{
    int cancel = 0;
    emit BeforeLabelEdit(cancel);
    return cancel == 0;
}

// The handler may replace the text as well as refuse it: what ends up in the item is newText as
// the handler left it. On a cancel the item keeps its old label.
void ListView::viewCommitLabel(ListItem *item, const QString &text)
{
    int cancel = 0;
    QString newText = text;
    emit AfterLabelEdit(cancel, newText);
    if (cancel == 0)
        item->setText(newText);
}

void ListView::itemCheckedByUser(ListItem *item) { emit ItemCheck(item); }

} // namespace Forms
