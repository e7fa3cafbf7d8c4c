/*
 * Holds a grid's cell contents, sizes, current cell and selection end, and serves the cells to Qt
 * views as a table model. m_cells and m_rowHeights have one entry per row and m_colWidths one per
 * column, so a change of the counts moves counters and vectors together between Qt's begin and end
 * calls. Listeners learn of cell contents through dataChanged or a reset, of sizes and counts
 * through geometryChanged, and of a move by setRow or setCol through currentCellChanged.
 */
#include "Tovrel/projects/plans/FlexGridModel.h"

#include "Platform/Core/VbError.h"

namespace {
constexpr double kDefaultColWidth = 960;
constexpr double kDefaultRowHeight = 240;
constexpr int errSubscript = 381;        // Subscript out of range (grid)
constexpr int errLastRow = 30015;        // Cannot remove last non-fixed row
} // namespace

FlexGridModel::FlexGridModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_cells = QVector<QVector<Cell>>(m_rows, QVector<Cell>(m_cols));
    m_colWidths = QVector<double>(m_cols, kDefaultColWidth);
    m_rowHeights = QVector<double>(m_rows, kDefaultRowHeight);
}

void FlexGridModel::setRows(int rows)
{
    // Two rows are the least: the fixed row 0 and one task row, which keeps a valid place for
    // m_row.
    if (rows < 2)
        Vb::raise(Vb::errInvalidPropertyValue);
    if (rows == m_rows)
        return;
    beginResetModel();
    m_cells.resize(rows, QVector<Cell>(m_cols));
    m_rowHeights.resize(rows, kDefaultRowHeight);
    m_rows = rows;
    // A current row beyond the new end moves to the last row: from row 7, setRows(5) gives row 4.
    // currentCellChanged is not emitted; the reset tells the views.
    m_row = std::min(m_row, rows - 1);
    m_rowSel = std::min(m_rowSel, rows - 1);
    endResetModel();
    emit geometryChanged();
}

void FlexGridModel::setCols(int cols)
{
    if (cols < 2)
        Vb::raise(Vb::errInvalidPropertyValue);
    if (cols == m_cols)
        return;
    beginResetModel();
    // Each row is widened or cut on its own, as a row owns its cells; new cells start with the
    // defaults of Cell.
    for (auto &r : m_cells)
        r.resize(cols);
    m_colWidths.resize(cols, kDefaultColWidth);
    m_cols = cols;
    m_col = std::min(m_col, cols - 1);
    m_colSel = std::min(m_colSel, cols - 1);
    endResetModel();
    emit geometryChanged();
}

void FlexGridModel::checkRow(int row) const
{
    if (row < 0 || row >= m_rows)
        Vb::raise(errSubscript, QStringLiteral("Subscript out of range"));
}

void FlexGridModel::checkCol(int col) const
{
    if (col < 0 || col >= m_cols)
        Vb::raise(errSubscript, QStringLiteral("Subscript out of range"));
}

void FlexGridModel::touch(int row, int col)
{
    const QModelIndex i = index(row, col);
    emit dataChanged(i, i);
}

QString FlexGridModel::TextMatrix(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return m_cells[row][col].text;
}

void FlexGridModel::setTextMatrix(int row, int col, const QString &text)
{
    checkRow(row);
    checkCol(col);
    m_cells[row][col].text = text;
    touch(row, col);
}

double FlexGridModel::ColWidth(int col) const
{
    checkCol(col);
    return m_colWidths[col];
}

void FlexGridModel::setColWidth(int col, double twips)
{
    checkCol(col);
    // A negative width is stored as 0, and MSFlexGrid::syncGeometry hides a column of 0 pixels.
    m_colWidths[col] = std::max(0.0, twips);
    emit geometryChanged();
}

double FlexGridModel::RowHeight(int row) const
{
    checkRow(row);
    return m_rowHeights[row];
}

void FlexGridModel::setRowHeight(int row, double twips)
{
    checkRow(row);
    m_rowHeights[row] = std::max(0.0, twips);
    emit geometryChanged();
}

void FlexGridModel::setRow(int row)
{
    checkRow(row);
    // The selection collapses to the row even when the current row stays: with Row 2 and RowSel 5,
    // setRow(2) makes RowSel 2 and emits nothing.
    m_rowSel = row;
    if (row == m_row)
        return;
    m_row = row;
    emit currentCellChanged();
}

void FlexGridModel::setCol(int col)
{
    checkCol(col);
    m_colSel = col;
    if (col == m_col)
        return;
    m_col = col;
    emit currentCellChanged();
}

void FlexGridModel::setRowSel(int row)
{
    checkRow(row);
    m_rowSel = row;
}

void FlexGridModel::setColSel(int col)
{
    checkCol(col);
    m_colSel = col;
}

void FlexGridModel::setCellAlignment(int alignment)
{
    // No range check is needed: setRow and setCol check the current cell, and shrinking the grid
    // clamps it.
    m_cells[m_row][m_col].alignment = alignment;
    touch(m_row, m_col);
}

void FlexGridModel::setCellPicture(const QString &list, int image)
{
    m_cells[m_row][m_col].pictureList = list;
    m_cells[m_row][m_col].picture = image;
    touch(m_row, m_col);
}

void FlexGridModel::setCellPictureAlignment(int alignment)
{
    // data() does not read this value, so no dataChanged follows.
    m_cells[m_row][m_col].pictureAlignment = alignment;
}

// The reference points into m_cells and is valid until rows or columns change.
const FlexGridModel::Cell &FlexGridModel::cell(int row, int col) const
{
    checkRow(row);
    checkCol(col);
    return m_cells[row][col];
}

void FlexGridModel::AddItem(const QString &item, int index)
{
    if (index < 0)
        index = m_rows;
    // index == m_rows appends; 0 is refused because the fixed row stays on top.
    if (index < 1 || index > m_rows)
        Vb::raise(errSubscript, QStringLiteral("Subscript out of range"));
    beginInsertRows({}, index, index);
    QVector<Cell> row(m_cols);
    const QStringList parts = item.split(u'\t');
    // Surplus texts are dropped and missing ones stay empty: "a", "b", "c" in a grid of two
    // columns keeps "a" and "b".
    for (int c = 0; c < m_cols && c < parts.size(); ++c)
        row[c].text = parts[c];
    m_cells.insert(index, row);
    m_rowHeights.insert(index, kDefaultRowHeight);
    // m_row is not shifted, so after an insertion at or above it the same number names another
    // row.
    ++m_rows;
    endInsertRows();
    emit geometryChanged();
}

void FlexGridModel::RemoveItem(int index)
{
    if (index < 1 || index >= m_rows)
        Vb::raise(errSubscript, QStringLiteral("Subscript out of range"));
    // The range is checked first: with two rows, RemoveItem(5) raises 381 and RemoveItem(1) raises
    // 30015.
    if (m_rows <= 2)
        Vb::raise(errLastRow, QStringLiteral("Cannot remove last non-fixed row"));
    beginRemoveRows({}, index, index);
    m_cells.remove(index);
    m_rowHeights.remove(index);
    --m_rows;
    m_row = std::min(m_row, m_rows - 1);
    m_rowSel = std::min(m_rowSel, m_rows - 1);
    endRemoveRows();
    emit geometryChanged();
}

void FlexGridModel::Clear()
{
    beginResetModel();
    // The titles in row 0 go too; the counts and the current cell stay.
    for (auto &r : m_cells)
        for (auto &c : r)
            c = Cell();
    endResetModel();
}

int FlexGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int FlexGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cols;
}

QVariant FlexGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_cols)
        return {};
    const Cell &c = m_cells[index.row()][index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return c.text;
    case Qt::DecorationRole:
        // Without a resolver a picture number yields no decoration, and the view shows the text.
        return c.picture > 0 && m_resolver ? m_resolver(c.pictureList, c.picture) : QVariant();
    case Qt::TextAlignmentRole:
        // Alignment 0 alone means top left; other values, the default 9 included, are centred
        // vertically at the left.
        return c.alignment == 0 ? int(Qt::AlignLeft | Qt::AlignTop) : int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}
