#pragma once
// FlexGridModel: the cells of a flex grid as VB's MSFlexGrid holds them: Rows, Cols, one fixed
// row and one fixed column, TextMatrix, ColWidth and RowHeight in twips, the current cell
// (Row, Col) with the selection's other end (RowSel, ColSel), and per cell an alignment and a
// picture (an image number of a named image list, 0 for none). The grid control shows it.

#include <QAbstractTableModel>
#include <QString>
#include <QVector>
#include <functional>

class FlexGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Cell {
        QString text;
        int alignment = 9;        // flexAlignGeneral
        QString pictureList;      // image list of the picture
        int picture = 0;          // 1-based image number; 0: none
        int pictureAlignment = 4; // centred
    };

    explicit FlexGridModel(QObject *parent = nullptr);

    int Rows() const { return m_rows; }
    void setRows(int rows);
    int Cols() const { return m_cols; }
    void setCols(int cols);
    int FixedRows() const { return 1; }
    int FixedCols() const { return 1; }

    QString TextMatrix(int row, int col) const;
    void setTextMatrix(int row, int col, const QString &text);
    double ColWidth(int col) const;
    void setColWidth(int col, double twips);
    double RowHeight(int row) const;
    void setRowHeight(int row, double twips);

    int Row() const { return m_row; }
    void setRow(int row);
    int Col() const { return m_col; }
    void setCol(int col);
    int RowSel() const { return m_rowSel; }
    void setRowSel(int row);
    int ColSel() const { return m_colSel; }
    void setColSel(int col);

    // Properties of the current cell.
    int CellAlignment() const { return cell(m_row, m_col).alignment; }
    void setCellAlignment(int alignment);
    void setCellPicture(const QString &list, int image);
    int CellPicture() const { return cell(m_row, m_col).picture; }
    void setCellPictureAlignment(int alignment);
    const Cell &cell(int row, int col) const;

    // AddItem: a row with the given tab-separated texts at index (-1: at the end).
    void AddItem(const QString &item, int index = -1);
    // RemoveItem: removes a non-fixed row; raises 30015 for the last non-fixed row.
    void RemoveItem(int index);
    // Clear: texts, pictures and formats of every cell; sizes stay.
    void Clear();

    // Gives pictures to the view: list name and image number to a decoration.
    void setPictureResolver(std::function<QVariant(const QString &, int)> resolver) { m_resolver = std::move(resolver); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

signals:
    // The current cell moved (Row or Col changed).
    void currentCellChanged();
    void geometryChanged();

private:
    void checkRow(int row) const;
    void checkCol(int col) const;
    void touch(int row, int col);

    int m_rows = 2;
    int m_cols = 2;
    int m_row = 1;
    int m_col = 1;
    int m_rowSel = 1;
    int m_colSel = 1;
    QVector<QVector<Cell>> m_cells;  // [row][col]
    QVector<double> m_colWidths;
    QVector<double> m_rowHeights;
    std::function<QVariant(const QString &, int)> m_resolver;
};
