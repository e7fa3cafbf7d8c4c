/*
 * Shows a FlexGridModel in a Qt table view and keeps the current cells of both in step. A user's
 * move arrives from the selection model and is passed to the grid model; a program's move arrives
 * as currentCellChanged and is passed to the view, and m_syncing keeps one from echoing the other.
 * The event handlers set m_extending around the base class call, so a move made during it changes
 * the selection's end instead of the current cell. setGridModel must come before the row, column
 * and cell accessors, which use m_model directly.
 */
#include "Tovrel/projects/plans/MSFlexGrid.h"

#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/Twips.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Draws the fixed row and column in the button face colour and pictures centred.
class FlexDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (index.row() == 0 || index.column() == 0)
            p->fillRect(option.rect, option.palette.button());
        const QVariant deco = index.data(Qt::DecorationRole);
        if (deco.canConvert<QPixmap>() && !deco.value<QPixmap>().isNull()) {
            // The base paint is skipped for a picture cell, so the selection colour has to be
            // filled in here.
            if (option.state & QStyle::State_Selected)
                p->fillRect(option.rect, option.palette.highlight());
            // The picture fits both the cell and 32 by 32: in a cell of 100 by 20 a square picture
            // becomes 20 by 20.
            const QPixmap pm = deco.value<QPixmap>().scaled(option.rect.size().boundedTo(QSize(32, 32)),
                                                            Qt::KeepAspectRatio, Qt::SmoothTransformation);
            p->drawPixmap(option.rect.center() - QPoint(pm.width() / 2, pm.height() / 2), pm);
            return;
        }
        QStyleOptionViewItem o(option);
        o.decorationSize = QSize();
        QStyledItemDelegate::paint(p, o, index);
    }
};

} // namespace

MSFlexGrid::MSFlexGrid(QWidget *parent, const QString &name, int index)
    : QTableView(Forms::containerOf(parent)), Forms::Control(this, name, index)
{
    // Row 0 and column 0 of the model serve as headers, so Qt's own are hidden.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setItemDelegate(new FlexDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setWordWrap(true);
    // Row 0 holds the column titles (the fixed row).
    setProperty("titleRows", 1);
}

void MSFlexGrid::setGridModel(FlexGridModel *model)
{
    m_model = model;
    setModel(model);
    // The model keeps this function, which uses the grid's m_lists, so the grid must live as long
    // as the model asks for pictures. Numbers run from 1 to Count(); an unknown list or number
    // gives an empty value.
    model->setPictureResolver([this](const QString &list, int image) -> QVariant {
        Forms::ImageList *l = m_lists.value(list);
        if (!l || image < 1 || image > l->Count())
            return {};
        return l->Item(image)->Picture().pixmap();
    });
    connect(model, &FlexGridModel::geometryChanged, this, &MSFlexGrid::syncGeometry);
    connect(model, &QAbstractItemModel::modelReset, this, &MSFlexGrid::syncGeometry);
    connect(model, &FlexGridModel::currentCellChanged, this, &MSFlexGrid::syncCurrent);
    // setModel installs a new selection model, so this connection has to follow it.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &now, const QModelIndex &) {
                // A move onto the fixed row or column leaves the model's current cell as it was.
                if (m_syncing || !now.isValid() || now.row() < 1 || now.column() < 1)
                    return;
                if (m_extending) {
                    m_model->setRowSel(now.row());
                    m_model->setColSel(now.column());
                    return;
                }
                // LeaveCell goes out while the model still has the old cell, EnterCell once it has
                // the new one.
                emit LeaveCell();
                // setRow and setCol each emit currentCellChanged; without the flag syncCurrent
                // would jump to the new row in the old column between them.
                m_syncing = true;
                m_model->setRow(now.row());
                m_model->setCol(now.column());
                m_syncing = false;
                emit EnterCell();
            });
    syncGeometry();
}

void MSFlexGrid::addImageList(const QString &name, Forms::ImageList *list)
{
    m_lists.insert(name, list);
}

void MSFlexGrid::syncGeometry()
{
    if (!m_model)
        return;
    for (int c = 0; c < m_model->Cols(); ++c) {
        const int px = Forms::Twips::toPixelsX(m_model->ColWidth(c));
        // Width 0 is shown by hiding the column, while a row keeps at least one pixel below.
        setColumnHidden(c, px == 0);
        if (px > 0)
            setColumnWidth(c, px);
    }
    for (int r = 0; r < m_model->Rows(); ++r)
        setRowHeight(r, std::max(1, Forms::Twips::toPixelsY(m_model->RowHeight(r))));
}

void MSFlexGrid::syncCurrent()
{
    if (m_syncing || !m_model)
        return;
    // A selection the user extended from the current cell stays as it is shown.
    const QModelIndex anchor = m_model->index(m_model->Row(), m_model->Col());
    // Example: the current row is 2 and Shift+Down led to row 5. The view's current cell is then
    // (RowSel, ColSel) and the row 2 cell is still selected, so moving the view back would destroy
    // the selection.
    if (currentIndex().isValid() && currentIndex() == m_model->index(m_model->RowSel(), m_model->ColSel())
        && currentIndex() != anchor && selectionModel()->isSelected(anchor))
        return;
    m_syncing = true;
    setCurrentIndex(anchor);
    m_syncing = false;
}

double MSFlexGrid::CellLeft() const
{
    // Measured from the visible area's left edge, so the value changes with scrolling.
    return Forms::Twips::fromPixelsX(columnViewportPosition(m_model->Col()));
}

double MSFlexGrid::CellTop() const
{
    return Forms::Twips::fromPixelsY(rowViewportPosition(m_model->Row()));
}

double MSFlexGrid::CellWidth() const
{
    return Forms::Twips::fromPixelsX(columnWidth(m_model->Col()));
}

double MSFlexGrid::CellHeight() const
{
    return Forms::Twips::fromPixelsY(rowHeight(m_model->Row()));
}

void MSFlexGrid::keyPressEvent(QKeyEvent *e)
{
    // The base class moves the current cell within this call, so the flag has to cover just that
    // span.
    m_extending = e->modifiers() & Qt::ShiftModifier;
    QTableView::keyPressEvent(e);
    m_extending = false;
}

void MSFlexGrid::mousePressEvent(QMouseEvent *e)
{
    // Without a current cell there is nothing to extend from, and Shift+click counts as a plain
    // click.
    m_extending = (e->modifiers() & Qt::ShiftModifier) && currentIndex().isValid();
    QTableView::mousePressEvent(e);
    m_extending = false;
}

void MSFlexGrid::mouseMoveEvent(QMouseEvent *e)
{
    m_extending = e->buttons() & Qt::LeftButton;
    QTableView::mouseMoveEvent(e);
    m_extending = false;
}

void MSFlexGrid::keyReleaseEvent(QKeyEvent *e)
{
    // A handler may change code, but the base class gets the event unchanged.
    int code = Forms::vbKeyCode(e->key(), e->modifiers());
    emit KeyUp(code, Forms::shiftState(e->modifiers()));
    QTableView::keyReleaseEvent(e);
}

void MSFlexGrid::mouseDoubleClickEvent(QMouseEvent *e)
{
    QTableView::mouseDoubleClickEvent(e);
    emit DblClick();
}

void MSFlexGrid::scrollContentsBy(int dx, int dy)
{
    // The contents move first, so a Scroll handler reads CellLeft and CellTop at their new values.
    QTableView::scrollContentsBy(dx, dy);
    emit Scroll();
}
