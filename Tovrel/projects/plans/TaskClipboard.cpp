/*
 * Keeps copied task rows in one static table and inserts them into a plan whose columns match.
 * copy() stores the column types and headings beside the tags, and paste() compares them with the
 * receiving plan before it changes anything. For each pasted cell the tag is written first and the
 * text is then derived from it by column type. The table stays filled after a paste, so the same
 * rows can go in again.
 */
#include "Tovrel/projects/plans/TaskClipboard.h"

#include "Tovrel/projects/plans/PlanDates.h"
#include "Tovrel/projects/plans/PlanModel.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"

namespace TaskClipboard {

namespace {
// table[row + 1][col]
QVector<QVector<QVariant>> g_table;
// paste() reads g_table[0] only behind this flag, for a cleared table has no such row.
bool g_filled = false;
} // namespace

bool isEmpty() { return !g_filled; }

void clear()
{
    g_table.clear();
    g_filled = false;
}

void copy(const PlanModel &plan)
{
    const FlexGridModel &g = plan.grid();
    const int a = g.Row(), b = g.RowSel();
    const int n = std::abs(b - a) + 1;
    // Rows are stored in the order walked: Row 5 with RowSel 3 gives n = 3 and puts rows 5, 4, 3
    // at indexes 2, 3, 4.
    const int dir = b > a ? 1 : -1;
    const int C = g.Cols();
    g_table = QVector<QVector<QVariant>>(n + 2, QVector<QVariant>(C));
    for (int c = 0; c < C; ++c) {
        if (c < C - 1)
            g_table[0][c] = plan.columnType(c + 1);
        g_table[1][c] = g.TextMatrix(0, c);
        for (int r = a;; r += dir) {
            const int k = std::abs(r - a) + 1;
            // The last column lies outside the typed columns, so its cell text is stored instead
            // of a tag.
            g_table[k + 1][c] = c < C - 1 ? plan.tag(c, r) : QVariant(g.TextMatrix(r, c));
            if (r == b)
                break;
        }
    }
    g_filled = true;
}

bool paste(PlanModel &plan)
{
    if (!g_filled)
        return false;
    FlexGridModel &g = plan.grid();
    const int C = int(g_table[0].size());
    const QVector<qint32> &types = plan.columnTypes();
    if (C != types.size() + 1)
        return false;
    for (int c = 1; c <= types.size(); ++c)
        if (Plan::tagNumber(g_table[0][c - 1]) != types[c - 1])
            return false;
    for (int c = 1; c < g.Cols(); ++c)
        if (c >= C || g_table[1][c].toString() != g.TextMatrix(0, c))
            return false;
    const int n = int(g_table.size()) - 2;
    int ins = g.Row() + 1;
    bool fillEmpty = false;
    // When the plan's single task row is current and has no tags, it is a placeholder: the first
    // copied row fills row 1 instead of going below it, and later ones go in at 2, 3 and on.
    if (ins == 2 && g.Rows() == 2) {
        fillEmpty = true;
        for (int c = 1; c < g.Cols(); ++c)
            if (!Plan::tagIsEmpty(plan.tag(c, 1)))
                fillEmpty = false;
        if (fillEmpty)
            ins = 1;
    }
    for (int r = 1; r <= n; ++r) {
        const int row = ins + r - 1;
        // An error in one row is reported and the loop goes on with the next one.
        try {
            if (!(fillEmpty && r == 1)) {
                g.AddItem(QString(), row);
                plan.CellTagAdd(row);
            }
            for (int k = 1; k < g.Cols(); ++k) {
                const QVariant v = g_table[r + 1][k];
                plan.setTag(k, row, v);
                const int type = k < C - 1 ? int(Plan::tagNumber(g_table[0][k])) : -1;
                if (type == Plan::tcDate) {
                    if (v.typeId() == QMetaType::QString) {
                        // A date typed into a task's field is its text: read as a date, or kept as typed.
                        const QString typed = v.toString();
                        if (typed.isEmpty())
                            continue;
                        double d = 0;
                        g.setTextMatrix(row, k, PlanDates::parse(typed, d) ? PlanDates::text(d) : typed);
                        continue;
                    }
                    const double d = Plan::tagNumber(v);
                    g.setTextMatrix(row, k, d == 0 ? QString() : PlanDates::text(d));
                } else if (type == Plan::tcKind || type == Plan::tcLaunchType || type == Plan::tcPriority) {
                    // These columns carry no text; priority and launch type are set by the two
                    // calls after the loop.
                    g.setTextMatrix(row, k, QString());
                } else if (type == Plan::tcState) {
                    const QString t = Plan::stateText(int(Plan::tagNumber(v)));
                    const double s = Plan::tagNumber(v);
                    if (s >= 0 && s <= 3)
                        g.setTextMatrix(row, k, t);
                } else {
                    g.setTextMatrix(row, k, v.isValid() ? v.toString() : QString());
                }
            }
            // Neither setPriority nor setLaunchType takes a row, so the pasted row is made current
            // first.
            g.setRow(row);
            plan.setPriority(int(Plan::tagNumber(plan.tag(Plan::colPriority, row))));
            plan.setLaunchType(int(Plan::tagNumber(plan.tag(Plan::colLaunchType, row))));
            g.setCol(0);
            g.setCellAlignment(0);
        } catch (const Vb::VbError &e) {
            Boxes::MsgBox(QStringLiteral("Ошибка №%1 в модуле frmSprj.mnuSprjEditPaste \r\n%2").arg(e.number()).arg(e.description()),
                          Boxes::vbOKOnly);
        }
    }
    plan.Renum(ins - 1);
    return true;
}

} // namespace TaskClipboard
