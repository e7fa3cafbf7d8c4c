#pragma once
// PlanModel: the whole plan in memory: the task grid (14 columns, row 0 the headers, column 0
// the task number), the cell tags CellTags (column by row, rows 0..Rows) and the column type
// codes ColumnTypes (1-based), with the row operations that keep grid and tags in step.

#include "Tovrel/projects/plans/FlexGridModel.h"

#include <QByteArray>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace Plan {

// Type codes of the columns.
enum TypeCode : int {
    tcByte0 = 0, tcByte = 1, tcInt16 = 2, tcInt32 = 3, tcSingle = 4, tcDouble = 5, tcNumber = 10,
    tcDate = 23, tcText = 50, tcTarget = 90, tcText92 = 92, tcKind = 100, tcExt = 110,
    tcLaunchType = 120, tcPriority = 130, tcState = 150,
};
bool isTextCode(int code);

// Columns of the standard layout.
enum Column : int {
    colNumber = 0, colPriority = 1, colLaunchType = 2, colState = 3, colName = 4, colStart = 5, colEnd = 6,
    colLastStart = 7, colSpare8 = 8, colKind = 9, colSpare10 = 10, colTarget = 11, colTargetExt = 12,
    colNameIndex = 13, kStandardCols = 14,
};

// Target kinds (tag of column 9).
enum Kind : int { kindFolder = 0, kindWork = 1, kindFile = 2, kindApp = 3, kindRelative = 4, kindPackage = 5,
                  kindWeb = 20, kindFile21 = 21, kindFolder22 = 22 };

// Image lists of the cell pictures.
inline const QString kPriorList = QStringLiteral("ImageListPrior");
inline const QString kTypeList = QStringLiteral("ImageListTypeSprj");

const QVector<qint32> &standardTypes();   // 10, 130, 120, 150, 50, 23, 23, 23, 3, 100, 1, 90, 110
const QStringList &priorityItems();       // "1".."7"
const QStringList &launchTypeItems();     // "вручную" ...
// State text of a plan read from a file: 0..3, "" for others.
QString stateText(int state);
inline const QString kWaiting = QStringLiteral("ожидание запуска");
inline const QString kDoneMark = QStringLiteral("выполнено");
inline const QString kDefaultTitle = QStringLiteral("План работы");
// The number a tag holds: empty 0, texts by Val.
double tagNumber(const QVariant &tag);
// A tag that is empty, an empty text or the number 0.
bool tagIsEmpty(const QVariant &tag);

} // namespace Plan

class PlanModel {
public:
    PlanModel();

    FlexGridModel &grid() { return m_grid; }
    const FlexGridModel &grid() const { return m_grid; }

    // CellTags(col, row): empty outside the array.
    QVariant tag(int col, int row) const;
    // Sets a tag; ignored outside the array.
    void setTag(int col, int row, const QVariant &value);
    int tagCols() const { return int(m_tags.size()); }
    int tagRows() const { return m_tags.isEmpty() ? 0 : int(m_tags[0].size()); }
    // ReDim Preserve CellTags(0 To cols-1, 0 To rows).
    void redimTags(int cols, int rowsUpper);
    // ReDim CellTags(0): a single empty tag; the plan file's layout is forgotten with them.
    void clearTags();

    // ColumnTypes(index), 1-based; 0 outside.
    qint32 columnType(int index) const;
    const QVector<qint32> &columnTypes() const { return m_types; }
    void setColumnTypes(const QVector<qint32> &types) { m_types = types; }
    void setStandardTypes() { m_types = Plan::standardTypes(); }

    // Row operations.
    void Renum(int startRow);
    void ColAlignment(int col, int alignment);
    void CellTagAdd(int row);
    void CellTagRemove(int row);
    void RemoveAllRows();
    // The priority and launch-type setters: index to the current row's picture and tag
    // (-1 does nothing); they leave the current column at 1 or 2.
    void setPriority(int index);
    void setLaunchType(int index);

    // The sizes a plan file gave: its total, its percentages and the twips they made. While the
    // grid keeps those twips the writer stores the file's own numbers again, so the sizes do not
    // drift and a plan read and saved unchanged is written byte for byte.
    struct StoredSizes {
        qint32 total = 0;
        QByteArray percents;
        QVector<double> twips;
    };
    StoredSizes fileWidths;   // all grid columns; percentages of the stored ones
    StoredSizes fileHeights;  // all grid rows
    QByteArray columnFlags;   // the flag byte of each column block as read

    // Identity of the plan.
    QString Path;
    QString sFileName;
    QString sTitle;
    qint32 Ver = 2;
    bool lFlag = false;

private:
    FlexGridModel m_grid;
    QVector<QVector<QVariant>> m_tags;  // [col][row]
    QVector<qint32> m_types;            // m_types[i - 1] = ColumnTypes(i)
};
