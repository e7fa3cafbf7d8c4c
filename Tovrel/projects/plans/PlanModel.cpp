/*
 * Keeps a plan's grid, cell tags and column types together in memory. The tags live in an array
 * beside the grid, so inserting or removing a grid row needs the matching CellTagAdd or
 * CellTagRemove call. Tag access outside the array is harmless but silent: reads give an empty
 * value and writes are lost. The priority and launch-type setters act on the grid's current row.
 */
#include "Tovrel/projects/plans/PlanModel.h"

#include "Platform/Core/Vb.h"
#include "Platform/Core/VbError.h"

namespace Plan {

bool isTextCode(int code)
{
    return code == tcText || code == tcTarget || code == tcText92 || code == tcExt;
}

const QVector<qint32> &standardTypes()
{
    // Entry 0 belongs to grid column 0, so columnType(col + 1) gives a column's code:
    // columnType(2) is 130 for column 1. Column 13 has no entry and yields 0.
    static const QVector<qint32> t{10, 130, 120, 150, 50, 23, 23, 23, 3, 100, 1, 90, 110};
    return t;
}

const QStringList &priorityItems()
{
    static const QStringList l{"1", "2", "3", "4", "5", "6", "7"};
    return l;
}

const QStringList &launchTypeItems()
{
    static const QStringList l{QStringLiteral("вручную"), QStringLiteral("автоматически"),
                               QStringLiteral("периодически"), QStringLiteral("в заданное время")};
    return l;
}

QString stateText(int state)
{
    switch (state) {
    case 0: return kWaiting;
    case 1: return QStringLiteral("выполняется");
    case 2: return QStringLiteral("выполнена");
    case 3: return QStringLiteral("просрочена");
    default: return {};
    }
}

double tagNumber(const QVariant &tag)
{
    if (!tag.isValid() || tag.isNull())
        return 0;
    if (tag.typeId() == QMetaType::QString)
        return Vb::Val(tag.toString());
    return tag.toDouble();
}

bool tagIsEmpty(const QVariant &tag)
{
    if (!tag.isValid() || tag.isNull())
        return true;
    if (tag.typeId() == QMetaType::QString)
        return tag.toString().isEmpty();
    // Only a numeric 0 counts as empty here; the text "0" was already judged by its length and is
    // not empty.
    return tag.toDouble() == 0;
}

} // namespace Plan

PlanModel::PlanModel()
{
    m_grid.setCols(Plan::kStandardCols);
    m_grid.setRows(2);
    redimTags(Plan::kStandardCols, 1);
    setStandardTypes();
}

QVariant PlanModel::tag(int col, int row) const
{
    if (col < 0 || col >= tagCols() || row < 0 || row >= tagRows())
        return {};
    return m_tags[col][row];
}

void PlanModel::setTag(int col, int row, const QVariant &value)
{
    if (col < 0 || col >= tagCols() || row < 0 || row >= tagRows())
        return;
    m_tags[col][row] = value;
}

void PlanModel::redimTags(int cols, int rowsUpper)
{
    m_tags.resize(std::max(1, cols));
    for (auto &c : m_tags)
        c.resize(std::max(1, rowsUpper + 1));
}

void PlanModel::clearTags()
{
    // One cell remains, so redimTags must run before tags can be stored again.
    m_tags = {{QVariant()}};
    fileWidths = {};
    fileHeights = {};
    columnFlags.clear();
}

qint32 PlanModel::columnType(int index) const
{
    return index >= 1 && index <= m_types.size() ? m_types[index - 1] : 0;
}

void PlanModel::Renum(int startRow)
{
    for (int r = startRow == 0 ? 1 : std::max(1, startRow); r < m_grid.Rows(); ++r)
        m_grid.setTextMatrix(r, 0, QString::number(r));
}

void PlanModel::ColAlignment(int col, int alignment)
{
    for (int r = 0; r < m_grid.Rows(); ++r) {
        // This moves the grid's current cell, which ends on the last row of col.
        m_grid.setRow(r);
        m_grid.setCol(col);
        m_grid.setCellAlignment(alignment);
    }
}

void PlanModel::CellTagAdd(int row)
{
    const int rows = m_grid.Rows();
    redimTags(m_grid.Cols(), rows);
    // Copying runs from the bottom up so no tag is overwritten before it moves. With 4 rows and
    // row 2, 3 goes to 4, then 2 to 3; row 2 keeps its old tags until the caller replaces them.
    for (int r = rows; r >= row + 1; --r)
        for (int c = 1; c < m_grid.Cols(); ++c)
            setTag(c, r, tag(c, r - 1));
}

void PlanModel::CellTagRemove(int row)
{
    const int rows = m_grid.Rows();
    for (int r = row; r <= rows; ++r)
        for (int c = 1; c < m_grid.Cols(); ++c)
            setTag(c, r, tag(c, r + 1));
    redimTags(m_grid.Cols(), rows);
}

void PlanModel::RemoveAllRows()
{
    // Going backwards keeps the remaining indexes valid; rows 0 and 1 stay and are only cleared.
    for (int r = m_grid.Rows() - 1; r >= 2; --r)
        m_grid.RemoveItem(r);
    m_grid.Clear();
    clearTags();
}

void PlanModel::setPriority(int index)
{
    if (index < 0)
        return;
    if (index >= Plan::priorityItems().size())
        Vb::raise(Vb::errInvalidPropertyValue);
    m_grid.setCol(Plan::colPriority);
    m_grid.setCellPictureAlignment(4);
    // Pictures count from 1 but the tag stores the index from 0, so index 6 shows picture 7, and 7
    // raises before the grid is touched.
    m_grid.setCellPicture(Plan::kPriorList, index + 1);
    setTag(Plan::colPriority, m_grid.Row(), index);
}

void PlanModel::setLaunchType(int index)
{
    if (index < 0)
        return;
    if (index >= Plan::launchTypeItems().size())
        Vb::raise(Vb::errInvalidPropertyValue);
    m_grid.setCol(Plan::colLaunchType);
    m_grid.setCellPictureAlignment(4);
    m_grid.setCellPicture(Plan::kTypeList, index + 1);
    setTag(Plan::colLaunchType, m_grid.Row(), index);
}
