#pragma once
// MSFlexGrid: the grid control of the plans: a table view over a FlexGridModel, with VB's
// names: Rows, Cols, TextMatrix, ColWidth and RowHeight in twips, Row/Col/RowSel/ColSel,
// the current cell's place and size (CellLeft, CellTop, CellWidth, CellHeight in twips),
// cell pictures from named image lists, and the events EnterCell, LeaveCell, DblClick,
// KeyUp and Scroll. Row 0 and column 0 are drawn as the fixed row and column.

#include "Tovrel/projects/plans/FlexGridModel.h"

#include "Platform/Forms/Control.h"

#include <QHash>
#include <QTableView>

namespace Forms {
class ImageList;
}

class MSFlexGrid : public QTableView, public Forms::Control {
    Q_OBJECT
public:
    explicit MSFlexGrid(QWidget *parent = nullptr, const QString &name = {}, int index = -1);

    // The cells shown; the grid does not own them.
    void setGridModel(FlexGridModel *model);
    FlexGridModel *gridModel() const { return m_model; }
    // An image list whose pictures the cells name by list name.
    void addImageList(const QString &name, Forms::ImageList *list);

    int Rows() const { return m_model->Rows(); }
    int Cols() const { return m_model->Cols(); }
    int Row() const { return m_model->Row(); }
    int Col() const { return m_model->Col(); }
    void setRow(int row) { m_model->setRow(row); }
    void setCol(int col) { m_model->setCol(col); }
    QString TextMatrix(int row, int col) const { return m_model->TextMatrix(row, col); }
    void setTextMatrix(int row, int col, const QString &t) { m_model->setTextMatrix(row, col, t); }
    double ColWidth(int col) const { return m_model->ColWidth(col); }
    void setColWidth(int col, double twips) { m_model->setColWidth(col, twips); }
    double CellLeft() const;
    double CellTop() const;
    double CellWidth() const;
    double CellHeight() const;

    // Applies the model's widths and heights to the view.
    void syncGeometry();
    // Makes the view's current cell the model's.
    void syncCurrent();

signals:
    void EnterCell();
    void LeaveCell();
    void DblClick();
    void KeyUp(int &KeyCode, int Shift);
    void Scroll();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyReleaseEvent(QKeyEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    FlexGridModel *m_model = nullptr;
    QHash<QString, Forms::ImageList *> m_lists;
    bool m_syncing = false;
    // A Shift+click, Shift+arrow or drag under way: it extends the selection (RowSel, ColSel)
    // from the current cell, which stays where it is.
    bool m_extending = false;
};
