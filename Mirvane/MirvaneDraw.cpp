#include "Mirvane/MirvaneDraw.h"

#include "Glimra/GlimraDraw.h"
#include "Glimra/MakeGlimra.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ListViewModel.h"
#include "Platform/Forms/OleColor.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QTreeView>
#include <cmath>

namespace MirvaneDraw {

namespace {

int rnd(double v) { return int(std::nearbyint(v)); }

QColor ole(qint64 value) { return Forms::oleColor(value & 0xFFFFFFFFLL); }

// What one cell needs of its list view and item, read anew at every call.
struct Cell {
    Forms::ListView *list;
    Forms::ListItem *item;
    Forms::ImageList *images = nullptr;
    int view = 0;
    int W = 0, H = 0;
    bool selected = false, focused = false, editing = false, report = false, fullRow = false;
    bool hasPicture = false;
    QColor back, fore, fill, selText;
    bool noFill = false;
};

Cell cellOf(Forms::ListView *list, Forms::ListItem *item)
{
    Cell c{list, item};
    c.view = list->View();
    c.report = c.view == Forms::ListView::lvwReport;
    c.images = c.view == Forms::ListView::lvwIcon ? list->Icons() : list->SmallIcons();
    if (c.images) {
        c.W = c.images->ImageWidth();
        c.H = c.images->ImageHeight();
    }
    c.selected = item->Selected();
    c.focused = list->HasFocus();
    // A label is being edited while the view holds a visible line editor.
    if (QAbstractItemView *v = list->currentView())
        for (const QLineEdit *editor : v->viewport()->findChildren<QLineEdit *>())
            c.editing = c.editing || editor->isVisible();
    c.fullRow = list->FullRowSelect();
    c.hasPicture = !list->Picture().isNull();
    c.back = ole(list->BackColor());
    c.fore = ole(item->ForeColor() == -1 ? list->ForeColor() : item->ForeColor());
    c.fill = c.focused ? ole(Forms::vbHighlight) : ole(0x8000000B);
    c.selText = c.focused ? ole(Forms::vbWindowBackground) : ole(Forms::vbWindowText);
    c.noFill = !c.focused && list->HideSelection();
    return c;
}

QPixmap iconPixmap(const QIcon &icon, int W, int H)
{
    if (icon.isNull() || W <= 0 || H <= 0)
        return {};
    return icon.pixmap(QSize(W, H));
}

void drawIcon(QPainter &p, const QPixmap &icon, int x, int y, int W, int H, bool blended)
{
    if (icon.isNull())
        return;
    if (blended)
        DrawIconBlended(p, icon, x, y, W, H);
    else
        p.drawPixmap(QRect(x, y, W, H), icon);
}

void drawCheck(QPainter &p, const QRect &r, bool checked)
{
    if (MakeGlimra::themeActive()) {
        GlimraDraw::DrawCheckGlyph(p, QRect(r.left() + (r.width() - 13) / 2, r.top(), 13, r.height()), false, checked ? 5 : 1);
        return;
    }
    // Flat check box.
    const QRect box(r.left() + (r.width() - 13) / 2, r.top() + (r.height() - 13) / 2, 13, 13);
    p.save();
    p.setPen(QColor(0x80, 0x80, 0x80));
    p.setBrush(Qt::white);
    p.drawRect(box.adjusted(0, 0, -1, -1));
    if (checked) {
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(QPolygon({box.topLeft() + QPoint(3, 6), box.topLeft() + QPoint(5, 9), box.topLeft() + QPoint(10, 3)}));
    }
    p.restore();
}

// The focus rectangle r drawn as far as it lies in the cell being painted: a rectangle that
// spans a row is drawn piece by piece by its cells.
void focusRect(QPainter &p, const QRect &r, const QColor &back, const QRect &cell)
{
    p.save();
    p.setClipRect(cell, Qt::IntersectClip);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(back, 1));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(QPen(ole(Forms::vbWindowText), 1, Qt::DotLine));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.restore();
}

// Whether the column of the given 0-based number is shown first (it was not moved, for 0).
bool shownFirst(const Forms::ListView *list, int column)
{
    const QHeaderView *header = list->reportView() ? list->reportView()->header() : nullptr;
    return header && header->count() > column && header->visualIndex(column) == 0;
}

QRect rowRect(const Cell &c)
{
    QRect r;
    if (const QTreeView *v = c.list->reportView())
        for (int column = 0; column < c.list->model()->columnCount(); ++column)
            if (!v->isColumnHidden(column))
                r = r.united(v->visualRect(c.list->model()->indexOf(c.item, column)));
    return r;
}

// The item's icon left edge in the report view, from the cell of the column shown first.
int iconLeftOf(const Cell &c, const QRect &anyCell)
{
    const QTreeView *v = c.list->reportView();
    const QRect first = v ? v->visualRect(c.list->model()->indexOf(c.item, 0)) : anyCell;
    int left = first.left() + (c.list->Checkboxes() ? 18 : 0);
    if (c.fullRow && !shownFirst(c.list, 0))
        left -= 2;
    return left;
}

// The report view's focus area: the item's selection bounds (the whole row with FullRowSelect,
// else the name column) beginning after the icon, 2 pixels further with FullRowSelect when the
// list has more than one column.
QRect focusArea(const Cell &c, int iconLeft)
{
    QRect area = c.fullRow ? rowRect(c) : c.list->reportView()->visualRect(c.list->model()->indexOf(c.item, 0));
    if (!c.fullRow || shownFirst(c.list, 0))
        area.setLeft(iconLeft + c.W);
    if (c.fullRow && c.list->ColumnHeaders().Count() >= 2)
        area.setLeft(area.left() + 2);
    return area;
}

// The icon's left edge in an item's cell of the list and report views.
int iconLeftInCell(const Cell &c, const QRect &cell)
{
    const bool columnsMoved = c.report && c.list->ColumnHeaders().Count() > 0 && !shownFirst(c.list, 0);
    return cell.left() + (c.list->Checkboxes() ? 18 : 0) - (columnsMoved && c.fullRow ? 2 : 0);
}

// The label text begins 3 pixels after the icon's place.
constexpr int kTextGap = 3;

void drawItem(QPainter &p, const QStyleOptionViewItem &option, const Cell &c)
{
    Forms::ListItem *item = c.item;
    const QRect cell = option.rect;
    const bool iconView = c.view == Forms::ListView::lvwIcon;
    const bool checkboxes = c.list->Checkboxes();

    // A selected item keeps its weight only where its whole row shows the selection.
    QFont font = c.list->font();
    font.setBold(item->Bold() && !c.editing && (!c.selected || (c.report && c.fullRow)));
    p.setFont(font);
    const QFontMetrics fm(font);

    // Icon and label rectangles.
    QRect iconRect, label;
    if (iconView) {
        // The view makes a cell as high as the icon and the label's lines: the label takes all
        // that lies below the icon.
        iconRect = QRect(cell.left(), cell.top(), cell.width(), c.H);
        label = QRect(QPoint(cell.left(), iconRect.bottom() + 1), cell.bottomRight());
    } else {
        iconRect = QRect(iconLeftInCell(c, cell), cell.top(), c.W, cell.height());
        label = QRect(QPoint(iconRect.left() + c.W, cell.top()), cell.bottomRight());
    }

    const QPixmap icon = iconPixmap(c.images ? c.images->iconAt(c.list->ShownImage(item)) : QIcon(), c.W, c.H);
    if (!icon.isNull()) {
        if (!c.selected && !c.hasPicture)
            p.fillRect(iconRect, c.back);
        // Centred across its rectangle, at the rectangle's top in every view.
        const int left = iconView ? rnd(iconRect.left() + (iconRect.width() - c.W) / 2.0) : iconRect.left();
        iconRect.setLeft(left);
        // A selected item's icon is blended while the selection shows: with the focus, or with
        // HideSelection off.
        drawIcon(p, icon, left, iconRect.top(), c.W, c.H, c.selected && !c.editing && (c.focused || !c.list->HideSelection()));
    }

    if (checkboxes) {
        QRect check = iconView ? QRect(QPoint(cell.left() + rnd((label.left() - cell.left()) / 4.0), iconRect.top()),
                                       QPoint(iconRect.left() - 1, iconRect.bottom()))
                               : QRect(QPoint(iconRect.left() - 18, cell.top()), QPoint(iconRect.left() - 1, cell.bottom()));
        // Beside a name column in its place the box stands 2 pixels in, and is drawn 1 further.
        const bool nameFirst = shownFirst(c.list, 0);
        if (nameFirst)
            check.setLeft(check.left() + 2);
        if (!c.selected && !c.hasPicture)
            p.fillRect(check, c.back);
        if (c.list->SelectedItem() == item)
            check.adjust(0, 1, 0, -1);
        if (nameFirst)
            check.setLeft(check.left() + 1);
        drawCheck(p, check, item->Checked());
    }

    const QString text = item->Text();
    QRect highlight = label;
    if (!iconView)
        label.setLeft(label.left() + kTextGap);
    if (!iconView && !(c.report && c.fullRow)) {
        const int width = fm.horizontalAdvance(text) + 8;
        highlight.setRight(std::min(highlight.left() + width - 1, label.right()));
    }
    if (c.report && c.fullRow)
        highlight.setRight(cell.right());
    // The selection hugs the label's text as the list control draws it: the box of its lines
    // with a margin, not the whole cell, so that a short name such as ".." shows in a small box
    // round its text.
    if (iconView) {
        const QRect lines = fm.boundingRect(label, Qt::AlignHCenter | Qt::AlignTop,
                                            Forms::ListView::wrapLabel(fm, FitTextWithEllipsis(fm, text, label), label.width()));
        highlight = lines.adjusted(-2, 0, 2, 1).intersected(label);
    } else if (!(c.report && c.fullRow)) {
        const int h = std::min(cell.height(), fm.height() + 2);
        highlight.setTop(cell.top() + (cell.height() - h) / 2);
        highlight.setHeight(h);
    }
    if (c.selected && !c.editing) {
        if (!c.noFill)
            p.fillRect(highlight, c.fill);
        p.setPen(c.selText);
    } else {
        if (!c.hasPicture || c.list->TextBackground() == 1)
            p.fillRect(highlight, c.back);
        p.setPen(c.fore);
    }
    QRect textRect = label;
    if (c.selected && c.report && !c.fullRow)
        textRect = highlight.adjusted(kTextGap, 0, 0, 0);
    if (iconView)
        p.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop,
                   Forms::ListView::wrapLabel(fm, FitTextWithEllipsis(fm, text, textRect), textRect.width()));
    else
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   fm.elidedText(text, Qt::ElideRight, std::max(0, textRect.width())));

    if (c.list->SelectedItem() == item && c.focused)
        focusRect(p, c.report ? focusArea(c, iconRect.left()) : highlight, c.back, cell);
}

void drawSubItem(QPainter &p, const QStyleOptionViewItem &option, const Cell &c, int column)
{
    QRect rect = option.rect;
    QRect fill = rect;
    const QPixmap icon = iconPixmap(c.list->subItemImageOf(c.item, column), c.W, c.H);
    QRect iconRect = rect;
    if (shownFirst(c.list, column)) {
        if (!icon.isNull() && c.fullRow)
            iconRect.setLeft(iconRect.left() + 2);
        fill.setLeft(fill.left() + 2);
    }
    if (c.selected && c.fullRow) {
        if (!c.noFill && !c.editing)
            p.fillRect(fill, c.fill);
    } else if (!c.hasPicture) {
        p.fillRect(fill, c.back);
    }
    if (!icon.isNull()) {
        drawIcon(p, icon, iconRect.left(), iconRect.top(), c.W, c.H, c.selected && !c.editing);
        rect.setLeft(rect.left() + c.W);
    }
    rect.setLeft(rect.left() + 3);
    QFont font = c.list->font();
    font.setBold(c.item->Bold() && !c.editing && !(c.selected && !c.fullRow));
    p.setFont(font);
    p.setPen(c.fullRow && c.selected && !c.editing ? c.selText : c.fore);
    const QString text = c.item->SubItems(column);
    p.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QFontMetrics(font).elidedText(text, Qt::ElideRight, std::max(0, rect.width())));
    if (c.list->SelectedItem() == c.item && c.focused && c.fullRow)
        focusRect(p, focusArea(c, iconLeftOf(c, option.rect)), c.back, option.rect);
}

bool g_boxOpen = false;

} // namespace

QString FitTextWithEllipsis(const QFontMetrics &metrics, const QString &text, const QRect &bounds)
{
    if (text.isEmpty())
        return text;
    QString candidate = text;
    for (int n = int(text.size()); n >= 1; --n) {
        const QString lines = Forms::ListView::wrapLabel(metrics, candidate, bounds.width());
        if (metrics.boundingRect(QRect(0, 0, bounds.width(), 1 << 20), Qt::AlignHCenter, lines).height() <= bounds.height())
            return candidate;
        candidate = text.left(n - 1) + QStringLiteral("...");
    }
    return QStringLiteral("...");
}

void DrawIconBlended(QPainter &p, const QPixmap &icon, int x, int y, int width, int height)
{
    if (icon.isNull() || width <= 0 || height <= 0)
        return;
    QImage blended = icon.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied).scaled(width, height);
    {
        QPainter bp(&blended);
        bp.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        QColor highlight = ole(Forms::vbHighlight);
        highlight.setAlpha(128);
        bp.fillRect(blended.rect(), highlight);
    }
    p.drawImage(x, y, blended);
}

QRect LabelTextRect(const QStyleOptionViewItem &option, Forms::ListItem *item, Forms::ListView *list)
{
    if (!item || !list || list->View() == Forms::ListView::lvwIcon)
        return {};
    try {
        const Cell c = cellOf(list, item);
        const QRect cell = option.rect;
        return QRect(QPoint(iconLeftInCell(c, cell) + c.W + kTextGap, cell.top()), cell.bottomRight());
    } catch (const Vb::VbError &) {
        return {};
    }
}

bool plTovrelDraw(QPainter *p, const QStyleOptionViewItem &option, Forms::ListItem *item, int column, Forms::ListView *list)
{
    if (!p || !item || !list)
        return false;
    p->save();
    try {
        const Cell c = cellOf(list, item);
        if (column == 0 || !c.report)
            drawItem(*p, option, c);
        else
            drawSubItem(*p, option, c, column);
    } catch (const Vb::VbError &e) {
        // Repaints while the box is open draw without asking again.
        if (!g_boxOpen) {
            g_boxOpen = true;
            Boxes::MsgBox(QStringLiteral("Ошибка №") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description(),
                          Boxes::vbCritical | Boxes::vbOKOnly, QStringLiteral("Ошибка в модуле modMirvane\\plTovrelDraw"));
            g_boxOpen = false;
        }
    }
    p->restore();
    return true;
}

} // namespace MirvaneDraw
