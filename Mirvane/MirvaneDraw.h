#pragma once
// MirvaneDraw: drawing of the items of a registered list view, cell by cell: check box, icon
// (32-bit icons keep their alpha; a selected item's icon is blended with the highlight colour),
// label with the system's selection colours and an ellipsis when it is too long, the sub-items of
// the report view with their icons, and the focus rectangle.

#include <QFontMetrics>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;
class QStyleOptionViewItem;

namespace Forms {
class ListItem;
class ListView;
} // namespace Forms

namespace MirvaneDraw {

// Draws one cell (column 0: the item; 1..: its sub-items) and returns true: the list view's own
// drawing of it is skipped. A failure shows the module's error box (once at a time) and the
// cell stays as far as it was drawn.
bool plTovrelDraw(QPainter *p, const QStyleOptionViewItem &option, Forms::ListItem *item, int column,
                  Forms::ListView *list);

// Where the item's label text is drawn in its cell (option.rect) in the list and report views;
// empty in the icon view, whose label the view places itself.
QRect LabelTextRect(const QStyleOptionViewItem &option, Forms::ListItem *item, Forms::ListView *list);

// The text as it is shown wrapped (Forms::ListView::wrapLabel) and centred in bounds: whole, or
// shortened to whole characters followed by "..." so that it fits; "..." alone when nothing fits.
QString FitTextWithEllipsis(const QFontMetrics &metrics, const QString &text, const QRect &bounds);
// Draws an icon at (x, y), width by height, blended 50% with the highlight colour.
void DrawIconBlended(QPainter &p, const QPixmap &icon, int x, int y, int width, int height);

} // namespace MirvaneDraw
