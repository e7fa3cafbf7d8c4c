#include "Glimra/GlimraPainters.h"

#include "Glimra/GlimraDraw.h"
#include "Glimra/GlimraTabs.h"
#include "Glimra/MakeGlimra.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ProgressBar.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/Toolbar.h"
#include "Platform/Forms/Twips.h"

#include <optional>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTime>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <cmath>

using namespace GlimraDraw;

namespace {

// Nearest integer, halves to the even neighbour.
int rnd(double v) { return int(std::nearbyint(v)); }

QString kindOf(const QObject *o) { return o->property("Glimra").toString(); }
bool flag(const QObject *o, const char *name) { return o->property(name).toInt() != 0; }

void face(QPainter &p, const QRect &r, const QColor &line, const QColor &top, const QColor &bottom, double radius = 3)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.setPen(line);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

// BP_PUSHBUTTON in states 1 normal, 2 hot, 3 pressed, 4 disabled, 5 defaulted.
void pushButtonFace(QPainter &p, const QRect &r, int state)
{
    switch (state) {
    case 3: face(p, r, Look::border, Look::pressedTop, Look::pressedBottom); break;
    case 4: face(p, r, Look::disabledBorder, Look::disabledFace, Look::disabledFace); break;
    default: face(p, r, Look::border, Look::faceTop, Look::faceBottom); break;
    }
    if (state == 2 || state == 5) {
        p.save();
        p.setPen(QPen(state == 2 ? Look::hot : Look::defaulted, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(QRectF(r).adjusted(2, 2, -2, -2), 2, 2);
        p.restore();
    }
}

// ---- Buttons ----

struct TextPlace {
    QRect rect;
    int flags;
};

// measured: the wrapped caption's size in the caption area (its width w, its height h).
TextPlace captionPlace(int align, int L, int R, int B, const QSize &measured, int S, bool hasPicture)
{
    const int wrap = Qt::TextWordWrap | Qt::TextShowMnemonic;
    const int h = measured.height();
    switch (align) {
    case 0:
        return hasPicture ? TextPlace{QRect(QPoint(L, B - h - 5), QPoint(R, B)), wrap | Qt::AlignHCenter}
                          : TextPlace{QRect(L, rnd((B - h) / 2.0), R - L, h), wrap | Qt::AlignHCenter};
    case MakeGlimra::TopLeft: return {QRect(QPoint(L + 5, 5), QPoint(R, B)), wrap};
    case MakeGlimra::TopCenter: return {QRect(QPoint(L, 5), QPoint(R, B)), wrap | Qt::AlignHCenter};
    case MakeGlimra::TopRight: return {QRect(QPoint(L, 5), QPoint(R - 5, B)), wrap | Qt::AlignRight};
    case MakeGlimra::MiddleLeft: return {QRect(QPoint(L + 5, rnd(B / 2.0 - S)), QPoint(R, B)), wrap};
    case MakeGlimra::MiddleCenter: return {QRect(QPoint(L, rnd(B / 2.0 - S)), QPoint(R, B)), wrap | Qt::AlignHCenter};
    case MakeGlimra::MiddleRight: return {QRect(QPoint(L, rnd(B / 2.0 - S)), QPoint(R - 5, B)), wrap | Qt::AlignRight};
    case MakeGlimra::BottomLeft: return {QRect(QPoint(L + 5, rnd(B - S - 10.0)), QPoint(R, B)), wrap};
    case MakeGlimra::BottomCenter: return {QRect(QPoint(L, rnd(B - S - 10.0)), QPoint(R, B)), wrap | Qt::AlignHCenter};
    case MakeGlimra::BottomRight: return {QRect(QPoint(L, rnd(B - S - 10.0)), QPoint(R - 5, B)), wrap | Qt::AlignRight};
    default: return {QRect(QPoint(L, 0), measured), Qt::TextShowMnemonic};
    }
}

// Left edge x and bottom edge y of a picture w by h; plain: a check box or option button that is
// not graphical (its caption area starts at L).
QPoint picturePlace(int align, int L, int R, int B, int w, int h, bool plain)
{
    switch (align) {
    case 0: return {rnd((R - w) / 2.0), rnd((B - h) / 2.0 + h)};
    case MakeGlimra::TopLeft: return {plain ? L : 5, h + 5};
    case MakeGlimra::TopCenter: return {rnd((R - w) / 2.0), h + 5};
    case MakeGlimra::TopRight: return {R - w - 5, h + 5};
    case MakeGlimra::MiddleLeft: return {plain ? L + 5 : 5, rnd(B / 2.0 + h / 2.0)};
    case MakeGlimra::MiddleCenter: return {rnd((R - w) / 2.0), rnd(B / 2.0 + h / 2.0)};
    case MakeGlimra::MiddleRight: return {R - w - 5, rnd(B / 2.0 + h / 2.0)};
    case MakeGlimra::BottomLeft: return {plain ? L + 5 : 5, B - 5};
    case MakeGlimra::BottomCenter: return {rnd((R - w) / 2.0), B - 5};
    case MakeGlimra::BottomRight: return {R - w - 5, B - 5};
    default: return {0, 0};
    }
}

void paintButton(QAbstractButton *b)
{
    QPainter p(b);
    const bool check = qobject_cast<QCheckBox *>(b) != nullptr;
    const bool radio = qobject_cast<QRadioButton *>(b) != nullptr;
    const bool command = !check && !radio;
    const int value = check ? int(static_cast<QCheckBox *>(b)->checkState()) : (b->isChecked() ? 1 : 0);
    const bool mixed = check && value == Qt::PartiallyChecked;
    const bool checked = value != 0;
    const bool pushed = b->isDown();
    const bool focused = b->hasFocus();
    const bool hot = flag(b, "Hot");
    const int imageAlign = b->property("ImageAlign").toInt();
    const int textAlign = command ? b->property("TextAlign").toInt() : int(MakeGlimra::MiddleLeft);
    const int R = b->width(), B = b->height();

    p.fillRect(b->rect(), containerColor(b->parentWidget()));
    FillParentBackground(p, b);

    int state;
    if (!b->isEnabled())
        state = command ? 4 : mixed ? 12 : checked ? 8 : 4;
    else if (hot && !pushed)
        state = command ? 2 : mixed ? 10 : checked ? 6 : 2;
    else if (checked)
        state = command ? 3 : pushed ? (mixed ? 11 : 7) : (mixed ? 9 : 5);
    else if (pushed)
        state = 3;
    else if (focused)
        state = command ? 5 : 1;
    else
        state = 1;

    int L = 0, right = R;
    const bool rightGlyph = b->layoutDirection() == Qt::RightToLeft;
    if (command) {
        pushButtonFace(p, b->rect(), state);
    } else {
        const QRect column = rightGlyph ? QRect(R - 13, 0, 13, B) : QRect(0, 0, 13, B);
        DrawCheckGlyph(p, column, radio, state);
        if (rightGlyph)
            right = R - 13;
        else
            L = check ? 11 : 10;
    }

    if (focused && !check) {
        p.save();
        p.setPen(QPen(Look::text, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        const QRect area(QPoint(L, 0), QPoint(right - 1, B - 1));
        p.drawRect(command ? area.adjusted(3, 3, -3, -3) : area.adjusted(3, 0, -3, 0));
        p.restore();
    }

    QPixmap picture = b->property("GlimraPicture").value<QPixmap>();
    if (picture.isNull() && !b->icon().isNull())
        picture = b->icon().pixmap(b->iconSize());
    const QString caption = b->text();
    // A button too low for its picture above its caption (both in the default place) shows them
    // side by side, centred together, as an unthemed button does.
    std::optional<QPoint> besideAt;
    if (!caption.isEmpty()) {
        p.setFont(b->font());
        const int S = rnd(b->font().pointSizeF() > 0 ? b->font().pointSizeF() : 8);
        const QSize measured = p.fontMetrics().boundingRect(QRect(L, 0, right - L, B), Qt::TextWordWrap | Qt::AlignHCenter, caption).size();
        TextPlace place = captionPlace(textAlign, L, right, B, measured, S, !picture.isNull());
        if (command && !picture.isNull() && imageAlign == 0 && textAlign == 0 && B < picture.height() + measured.height() + 10) {
            const int gap = 4, line = p.fontMetrics().horizontalAdvance(caption);
            const int left = std::max(L + 3, L + (right - L - picture.width() - gap - line) / 2);
            besideAt = QPoint(left, rnd((B - picture.height()) / 2.0 + picture.height()));
            const int textLeft = left + picture.width() + gap;
            place = {QRect(textLeft, 0, std::max(1, right - textLeft), B), int(Qt::AlignVCenter | Qt::TextShowMnemonic)};
        }
        // Disabled captions are greyed (the desktop colour would be unreadable on the face).
        p.setPen(b->isEnabled() ? Look::text : Look::disabledText);
        p.drawText(place.rect, place.flags, caption);
    }
    if (!picture.isNull()) {
        const int w = picture.width(), h = picture.height();
        const QPoint at = besideAt ? *besideAt : picturePlace(imageAlign, L, right, B, w, h, !command);
        if (b->isEnabled())
            p.drawPixmap(at.x(), at.y() - h, picture);
        else
            DrawDisabledPicture(p, picture, at.x(), at.y() - h);
    }
}

// ---- Frames ----

void paintFrame(QGroupBox *frame)
{
    QPainter p(frame);
    p.fillRect(frame->rect(), containerColor(frame->parentWidget()));
    FillParentBackground(p, frame);
    p.setFont(frame->font());
    const double size = frame->font().pointSizeF() > 0 ? frame->font().pointSizeF() : 8;
    QRect box = frame->rect();
    box.setTop(rnd(size * 0.5 * 2540 / 1440));
    QRegion clip(frame->rect());
    const QString caption = frame->title();
    if (!caption.isEmpty()) {
        QRect text = p.fontMetrics().boundingRect(QRect(box.left() + 10, 0, box.width(), box.height()), Qt::TextShowMnemonic, caption);
        text.setRight(text.right() + 2);
        p.setPen(frame->isEnabled() ? Look::groupText : Look::disabledText);
        p.drawText(text, Qt::TextShowMnemonic, caption);
        text.setBottom(rnd(2540 * size / 1440 + text.top()));
        text.setLeft(text.left() - 2);
        clip -= QRegion(text);
    }
    p.setClipRegion(clip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Look::groupLine);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
}

// ---- Progress bars and status bars ----

void paintProgress(QProgressBar *bar)
{
    QPainter p(bar);
    p.fillRect(bar->rect(), containerColor(bar->parentWidget()));
    const bool vertical = bar->orientation() == Qt::Vertical;
    // The trough belongs to a flat bar ("Appearance" 0, also when unset) only.
    if (bar->property("Appearance").toInt() == 0)
        face(p, bar->rect(), Look::trough, QColor(Qt::white), QColor(0xEC, 0xEC, 0xEC), 2);
    double value = bar->value(), min = bar->minimum(), max = bar->maximum();
    bool smooth = false;
    if (auto *f = qobject_cast<Forms::ProgressBar *>(bar)) {
        value = f->Value();
        min = f->Min();
        max = f->Max();
        smooth = f->Scrolling() == 1;
    }
    // Max equal to Min fills nothing (no division by zero).
    const double fraction = max > min ? std::clamp((value - min) / (max - min), 0.0, 1.0) : 0.0;
    QRect fill = bar->rect().adjusted(3, 3, -3, -3);
    if (fill.isEmpty())
        return;
    if (!vertical)
        fill.setRight(rnd(fill.width() * fraction + fill.left()) - 1);
    else
        fill.setTop(rnd(-fill.height() * fraction + fill.bottom() + 1));
    if (fill.isEmpty())
        return;
    p.setClipRect(fill);
    if (smooth) {
        p.fillRect(fill, Look::chunk);
        return;
    }
    const int step = 10, chunk = 8;
    if (!vertical)
        for (int x = fill.left(); x <= fill.right(); x += step)
            p.fillRect(QRect(x, fill.top(), chunk, fill.height()), Look::chunk);
    else
        for (int y = fill.bottom(); y >= fill.top(); y -= step)
            p.fillRect(QRect(fill.left(), y - chunk + 1, fill.width(), chunk), Look::chunk);
}

void paintStatus(Forms::StatusBar *bar)
{
    for (QLabel *label : bar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        GlimraPainters::instance().watch(label, "StatusText");
    QPainter p(bar);
    const QRect client = bar->rect();
    p.fillRect(client, containerColor(bar->parentWidget()));
    p.fillRect(client, Look::status);
    p.setPen(Look::statusLine);
    p.drawLine(client.topLeft(), client.topRight());
    p.setFont(bar->font());
    p.setPen(Look::text);
    QRect text = client;
    text.setLeft(2);
    auto draw = [&](const QRect &r, const QString &s) {
        p.setPen(Look::text);
        p.drawText(r, Qt::AlignVCenter | Qt::TextSingleLine, p.fontMetrics().elidedText(s, Qt::ElideRight, r.width()));
    };
    if (bar->Style() == Forms::StatusBar::sbrNormal) {
        const double width = bar->Width() > 0 ? bar->Width() : 1;
        double offset = 0;
        double fraction = 0;
        const int count = bar->Panels().Count();
        for (int i = 1; i <= count; ++i) {
            Forms::Panel *panel = bar->Panels().Item(i);
            int picture = 0;
            if (!panel->Picture().isNull()) {
                picture = client.height();
                p.drawPixmap(QRect(rnd(client.right() * fraction + 2), 2, picture - 4, picture - 4), panel->Picture().pixmap());
            }
            offset += panel->Width();
            fraction = offset / width;
            const int edge = rnd(client.right() * fraction);
            text.setRight(edge);
            QString s = panel->Text();
            if (panel->Style() == Forms::Panel::sbrDate)
                s = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
            else if (panel->Style() == Forms::Panel::sbrTime)
                s = QLocale().toString(QTime::currentTime(), QLocale::ShortFormat);
            text.setLeft(text.left() + picture + 1);
            draw(text, s);
            text.setLeft(edge);
            if (i < count) {
                p.setPen(Look::statusLine);
                p.drawLine(edge - 1, client.top() + 3, edge - 1, client.bottom() - 2);
                p.setPen(Qt::white);
                p.drawLine(edge, client.top() + 3, edge, client.bottom() - 2);
            }
        }
    } else {
        draw(text, bar->SimpleText());
    }
    // Size gripper in the bottom right corner.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col <= row; ++col) {
            const QPoint dot(client.right() - 3 - 4 * col, client.bottom() - 3 - 4 * (2 - row));
            p.fillRect(QRect(dot, QSize(2, 2)), Look::statusLine);
        }
}

// ---- Up-down controls ----

void paintArrow(QToolButton *arrow)
{
    QWidget *upDown = arrow->parentWidget();
    QPainter p(arrow);
    p.fillRect(arrow->rect(), containerColor(upDown ? upDown->parentWidget() : nullptr));
    const bool up = arrow->arrowType() == Qt::UpArrow || arrow->arrowType() == Qt::RightArrow;
    const bool pushed = upDown && flag(upDown, up ? "UPushed" : "DPushed");
    // The control's halves, parted by row (column) m in the container's colour:
    // m = S / 2 - 1 of an even size S, (S + 1) / 2 - 1 of an odd one.
    QRect half = arrow->rect();
    bool hot = false;
    if (upDown) {
        const bool horizontal = arrow->arrowType() == Qt::LeftArrow || arrow->arrowType() == Qt::RightArrow;
        const bool first = arrow->arrowType() == Qt::UpArrow || arrow->arrowType() == Qt::LeftArrow;
        const int W = upDown->width(), H = upDown->height();
        const int m = rnd((horizontal ? W : H) + 0.5) / 2 - 1;
        const QRect inControl = horizontal ? (first ? QRect(0, 0, m, H) : QRect(QPoint(m + 1, 0), QPoint(W - 1, H - 1)))
                                           : (first ? QRect(0, 0, W, m) : QRect(QPoint(0, m + 1), QPoint(W - 1, H - 1)));
        half = inControl.translated(-arrow->pos()).intersected(arrow->rect());
        // Hot where the pointer was at the last move, when the control was tracked before it:
        // the point strictly between the half's edges along the control's direction.
        const QPoint at = upDown->property("HotAt").toPoint();
        const int a = horizontal ? at.x() : at.y();
        const int from = horizontal ? inControl.left() : inControl.top();
        const int to = horizontal ? inControl.right() + 1 : inControl.bottom() + 1;
        hot = flag(upDown, "HotShown") && a > from && a < to;
    }
    if (half.isEmpty())
        return;
    // Pressed, disabled, then hot over both.
    if (hot)
        face(p, half, Look::hot, Look::hotLight, Look::faceBottom, 2);
    else if (!arrow->isEnabled())
        face(p, half, Look::disabledBorder, Look::disabledFace, Look::disabledFace, 2);
    else if (pushed)
        face(p, half, Look::border, Look::pressedTop, Look::pressedBottom, 2);
    else
        face(p, half, Look::listBorder, QColor(0xE1, 0xEA, 0xFE), QColor(0xB4, 0xC8, 0xF6), 2);
    const QPointF c = QRectF(half).center();
    QPolygonF tri;
    switch (arrow->arrowType()) {
    case Qt::UpArrow: tri << c + QPointF(-3.5, 2) << c + QPointF(3.5, 2) << c + QPointF(0, -2); break;
    case Qt::DownArrow: tri << c + QPointF(-3.5, -2) << c + QPointF(3.5, -2) << c + QPointF(0, 2); break;
    case Qt::LeftArrow: tri << c + QPointF(2, -3.5) << c + QPointF(2, 3.5) << c + QPointF(-2, 0); break;
    default: tri << c + QPointF(-2, -3.5) << c + QPointF(-2, 3.5) << c + QPointF(2, 0); break;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(arrow->isEnabled() ? QColor(0x4D, 0x61, 0x85) : Look::disabledBorder);
    p.drawPolygon(tri);
}

// ---- Tabbed dialogs ----

int hotTab(const QObject *tabs)
{
    const QVariant v = tabs->property("TabHot");
    return v.isValid() ? v.toInt() : -1;
}

// The tab under the pointer becomes hot; the strip is drawn again when that changes.
void trackTab(QTabWidget *tabs, QPoint at)
{
    const GlimraTabs::Layout l = GlimraTabs::layout(tabs);
    const int hot = GlimraTabs::hotAt(l, at);
    if (hot != hotTab(tabs)) {
        tabs->setProperty("TabHot", hot);
        tabs->update(l.strip);
    }
}

void forgetHotTab(QTabWidget *tabs, bool repaint)
{
    const bool was = hotTab(tabs) != -1;
    tabs->setProperty("TabHot", -1);
    if (repaint && was)
        tabs->update(GlimraTabs::layout(tabs).strip);
}

// The tab a key steps to from tab from: the next visible and enabled one in the drawn order,
// around the row when wrap is set; -1 when there is none.
int stepTab(const QTabWidget *tabs, int from, int dx, bool wrap)
{
    const int n = tabs->count();
    int i = from;
    for (int pass = 0; pass < n; ++pass) {
        i += dx;
        if (i < 0 || i >= n) {
            if (!wrap)
                return -1;
            i = (i + n) % n;
        }
        if (tabs->isTabVisible(i) && tabs->isTabEnabled(i))
            return i;
    }
    return -1;
}

// Left and Right on the strip, Ctrl+Tab and Ctrl+Shift+Tab anywhere in the dialog step over
// hidden tabs. Returns whether the key was taken.
bool keyTab(QTabWidget *tabs, const QKeyEvent *k, bool onBar)
{
    int dx = 0;
    bool wrap = false;
    if (onBar && (k->key() == Qt::Key_Left || k->key() == Qt::Key_Right)) {
        dx = k->key() == Qt::Key_Right ? 1 : -1;
        if (tabs->layoutDirection() == Qt::RightToLeft)
            dx = -dx;
    } else if (!onBar && (k->modifiers() & Qt::ControlModifier) && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)) {
        dx = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier) ? -1 : 1;
        wrap = true;
    } else {
        return false;
    }
    if (const int to = stepTab(tabs, tabs->currentIndex(), dx, wrap); to >= 0)
        tabs->setCurrentIndex(to);
    return true;
}

// A left click on a tab where it is drawn makes it current. Returns whether a tab was hit.
bool clickTab(QTabWidget *tabs, const QMouseEvent *e, QPoint at)
{
    forgetHotTab(tabs, false);
    if (e->button() != Qt::LeftButton)
        return false;
    const int tab = GlimraTabs::tabAt(GlimraTabs::layout(tabs), at);
    if (tab < 0)
        return false;
    if (tabs->isTabEnabled(tab))
        tabs->setCurrentIndex(tab);
    return true;
}

// ---- List views ----

// The border a list view asks for by its properties "BorderStyle" (0 none, 1 fixed single;
// 1 when unset) and "Appearance" (0 flat, 1 three-dimensional; 0 when unset): nothing for a
// flat list without a border, a one-pixel outline for a flat one with it, a bump edge for a
// three-dimensional one with a border and a sunken edge without one.
void paintListFrame(QWidget *view)
{
    QPainter p(view);
    auto *list = qobject_cast<Forms::ListView *>(view->parentWidget());
    const QVariant borderValue = list ? list->property("BorderStyle") : QVariant();
    const QVariant appearanceValue = list ? list->property("Appearance") : QVariant();
    const int border = borderValue.isValid() ? borderValue.toInt() : 1;
    const int appearance = appearanceValue.isValid() ? appearanceValue.toInt() : 0;
    const QColor back = list ? TranslateColor(list->BackColor()) : view->palette().color(QPalette::Base);
    const QRect r = view->rect();
    if (appearance == 0) {
        if (border == 0)
            return;
        p.setPen(Look::listBorder);
        DrawRectOutline(p, r);
        p.setPen(back);
        DrawRectOutline(p, r.adjusted(1, 1, -1, -1));
        return;
    }
    // Two one-pixel rings, each lit at its top left or at its bottom right.
    const auto ring = [&p](const QRect &q, const QColor &topLeft, const QColor &bottomRight) {
        p.setPen(topLeft);
        p.drawLine(q.topLeft(), q.topRight());
        p.drawLine(q.topLeft(), q.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(q.bottomLeft(), q.bottomRight());
        p.drawLine(q.topRight(), q.bottomRight());
    };
    const QColor light(Qt::white), dark = Look::listBorder;
    if (border == 1) {
        ring(r, light, dark);                          // raised outer ring
        ring(r.adjusted(1, 1, -1, -1), dark, light);   // sunken inner ring
    } else {
        ring(r, dark, light);
        ring(r.adjusted(1, 1, -1, -1), dark.darker(130), back);
    }
}

// A column counts as under the pointer only strictly between its edges.
bool onColumnEdge(const QHeaderView *header, int x)
{
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const int left = header->sectionViewportPosition(logical);
        if (x == left || x == left + header->sectionSize(logical))
            return true;
    }
    return false;
}

void paintHeader(QHeaderView *header)
{
    QWidget *port = header->viewport();
    QPainter p(port);
    const QRect all = port->rect();
    p.fillRect(all, Look::header);
    const int hot = header->property("hHotNumber").toInt();
    const int pressed = header->property("hPressed").toInt();
    QAbstractItemModel *model = header->model();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const QRect r(header->sectionViewportPosition(logical), 0, header->sectionSize(logical), all.height());
        if (visual + 1 == pressed)
            p.fillRect(r, Look::headerLine);
        p.fillRect(QRect(r.left(), r.bottom() - 2, r.width(), 3), visual + 1 == hot ? Look::hot : Look::headerLine);
        p.setPen(Look::headerLine);
        p.drawLine(r.right(), r.top() + 3, r.right(), r.bottom() - 4);
        if (!model)
            continue;
        const QIcon icon = model->headerData(logical, Qt::Horizontal, Qt::DecorationRole).value<QIcon>();
        const int align = model->headerData(logical, Qt::Horizontal, Qt::TextAlignmentRole).toInt();
        const QString caption = model->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
        p.setFont(header->font());
        // The icon stands where the alignment puts the caption: at the left, just before a
        // right-aligned caption, or centred with a centred one.
        const int horizontal = align & Qt::AlignHorizontal_Mask;
        const int tw = p.fontMetrics().horizontalAdvance(caption);
        const QSize is = icon.isNull() ? QSize() : QSize(16, 16);
        const int iw = is.width();
        int offset = 3;
        if (horizontal & Qt::AlignRight)
            offset = r.width() - 6 - tw - iw;
        else if (horizontal & Qt::AlignHCenter)
            offset = (r.width() - 6 - iw - tw) / 2;
        int inset = 3;
        if (!icon.isNull()) {
            inset = iw + 6;
            p.drawPixmap(r.left() + offset, r.top() + (r.height() - 3 - is.height()) / 2, icon.pixmap(is));
        }
        const QRect text(QPoint(r.left() + inset, r.top()), QPoint(r.right() - 3, r.bottom() - 3));
        p.setPen(Look::text);
        p.drawText(text, (horizontal ? horizontal : int(Qt::AlignLeft)) | Qt::AlignVCenter,
                   p.fontMetrics().elidedText(caption, Qt::ElideRight, text.width()));
    }
}

// ---- Toolbars ----

void paintToolbar(QToolBar *bar)
{
    QPainter p(bar);
    p.fillRect(bar->rect(), containerColor(bar->parentWidget()));
    QLinearGradient g(0, 0, 0, bar->height());
    g.setColorAt(0, QColor(0xFA, 0xF9, 0xF5));
    g.setColorAt(1, Look::toolbar);
    p.fillRect(bar->rect(), g);
    // A flat band asks for a single line around it.
    if (auto *band = qobject_cast<Forms::Toolbar *>(bar); band && band->BorderStyle() == 1) {
        p.setPen(Look::statusLine);
        DrawRectOutline(p, bar->rect());
    }
}

void paintToolButton(QToolButton *b)
{
    QPainter p(b);
    const bool menuOpen = flag(b, "PopupMenu");
    const bool hot = flag(b, "Hot") && !menuOpen && b->isEnabled();
    const bool pressed = b->isDown();
    const bool checked = b->isCheckable() && b->isChecked();
    const bool split = b->popupMode() == QToolButton::MenuButtonPopup;
    QRect area = b->rect();
    const QRect arrow = split ? QRect(area.right() - 13, area.top(), 14, area.height()) : QRect();
    if (split)
        area.setRight(arrow.left() - 1);
    auto part = [&](const QRect &r, bool isHot, bool isPressed) {
        if (isPressed)
            face(p, r, Look::toolBorder, Look::toolPressed, Look::toolPressed, 2);
        else if (checked && isHot)
            face(p, r, Look::toolBorder, Look::toolPressed, Look::toolHot, 2);
        else if (checked)
            face(p, r, Look::toolBorder, QColor(0xE1, 0xE6, 0xF0), QColor(0xE1, 0xE6, 0xF0), 2);
        else if (isHot)
            face(p, r, Look::toolBorder, Look::toolHot, Look::toolHot, 2);
        else if (!b->autoRaise())
            face(p, r, Look::disabledBorder, Look::faceTop, Look::faceBottom, 2);  // a standard band's raised button
    };
    // A button looks pressed by its value alone, not while it is held; a drop-down button held
    // shows both parts pressed, and while its menu is open its arrow pressed and the button
    // part hot.
    part(area, hot || menuOpen, split && pressed && !menuOpen);
    if (split) {
        part(arrow, hot || menuOpen, menuOpen || pressed);
        const QPointF c = QRectF(arrow).center();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(b->isEnabled() ? Look::text : Look::disabledText);
        p.drawPolygon(QPolygonF({c + QPointF(-3, -1.5), c + QPointF(3, -1.5), c + QPointF(0, 1.5)}));
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    const QSize is = b->iconSize();
    const bool hasIcon = !b->icon().isNull() && b->toolButtonStyle() != Qt::ToolButtonTextOnly;
    const QString caption = b->toolButtonStyle() == Qt::ToolButtonIconOnly ? QString() : b->text();
    const int t = caption.isEmpty() ? 0 : p.fontMetrics().height();
    QRect text = area;
    if (b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon) {
        // The image at the left, the caption at the right of the button.
        const int ix = area.left() + 5, iy = area.top() + (area.height() - is.height()) / 2;
        if (hasIcon)
            p.drawPixmap(ix, iy, b->icon().pixmap(is, QIcon::Normal));
        text = split ? QRect(QPoint(ix, iy), QPoint(area.right() - 5, area.bottom()))
                     : QRect(area.topLeft(), QPoint(area.right() - 5, area.bottom()));
        p.setPen(b->isEnabled() ? Look::text : Look::disabledText);
        p.drawText(text, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine, caption);
        return;
    }
    const int ix = rnd(area.left() + area.width() / 2.0 - is.width() / 2.0);
    const int iy = rnd(area.top() + area.height() / 2.0 - is.height() / 2.0 - t / 2.0);
    if (hasIcon)
        p.drawPixmap(ix, iy, b->icon().pixmap(is, QIcon::Normal));
    if (!caption.isEmpty()) {
        text.setTop(hasIcon ? iy + is.height() : area.top() + 2);
        p.setPen(b->isEnabled() ? Look::text : Look::disabledText);
        p.drawText(text, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, caption);
    }
}

// Kinds whose painting follows the visual style message by message.
bool followsStyle(const QString &kind)
{
    return kind == QLatin1String("Status") || kind == QLatin1String("StatusText") || kind == QLatin1String("Progress")
           || kind == QLatin1String("SStab") || kind == QLatin1String("TabBar") || kind == QLatin1String("Button")
           || kind == QLatin1String("ButtonEx");
}

void setHot(QObject *o, bool on)
{
    if (on == flag(o, "Hot"))
        return;
    o->setProperty("Hot", on ? QVariant(1) : QVariant());
    if (auto *w = qobject_cast<QWidget *>(o))
        w->update();
}

} // namespace

GlimraPainters &GlimraPainters::instance()
{
    static GlimraPainters painters;
    return painters;
}

void GlimraPainters::watch(QWidget *w, const char *kind)
{
    if (!w || !kindOf(w).isEmpty())
        return;
    w->setProperty("Glimra", QString::fromLatin1(kind));
    w->installEventFilter(this);
    w->update();
}

namespace {

// The events some kind of watched widget acts on; the rest pass without a look at the widget.
bool actsOn(QEvent::Type type)
{
    switch (type) {
    case QEvent::Paint:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::EnabledChange:
    case QEvent::LayoutRequest:
    case QEvent::ChildAdded:
    case QEvent::ChildPolished:
        return true;
    default:
        return false;
    }
}

} // namespace

namespace {

// An arrow of an up-down control: pressed and hot halves, painted at once.
bool upDownArrowEvent(QWidget *w, QEvent *event)
{
    const QEvent::Type type = event->type();
    auto *arrow = qobject_cast<QToolButton *>(w);
    if (!arrow)
        return false;
    QWidget *upDown = w->parentWidget();
    const bool up = arrow->arrowType() == Qt::UpArrow || arrow->arrowType() == Qt::RightArrow;
    // The mouse's own paint, at once and with the pointer's place: a later paint (the
    // control's value stepped, a part uncovered) has no place and shows no half hot.
    const auto repaint = [upDown] {
        for (QToolButton *a : upDown->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
            a->repaint();
        upDown->setProperty("HotShown", false);
    };
    if (upDown && type == QEvent::MouseMove) {
        // Each move paints with the tracking as it stood before it, then tracks: the hot
        // look shows from the second move on, over a pressed arrow too.
        const bool tracked = flag(upDown, "Hot");
        upDown->setProperty("HotShown", tracked);
        upDown->setProperty("HotAt", arrow->mapTo(upDown, static_cast<QMouseEvent *>(event)->position().toPoint()));
        upDown->setProperty("Hot", 1);
        repaint();
    } else if (upDown && type == QEvent::MouseButtonPress) {
        upDown->setProperty("Hot", QVariant());
        upDown->setProperty("HotShown", false);
        upDown->setProperty(up ? "UPushed" : "DPushed", 1);
        upDown->setProperty(up ? "DPushed" : "UPushed", 0);
        repaint();
    } else if (upDown && type == QEvent::MouseButtonRelease) {
        upDown->setProperty("Hot", QVariant());
        upDown->setProperty("HotShown", false);
        upDown->setProperty("UPushed", 0);
        upDown->setProperty("DPushed", 0);
        repaint();
    } else if (type == QEvent::Paint) {
        paintArrow(arrow);
        return true;
    }
    return false;
}

// The up-down control itself.
bool upDownEvent(QWidget *w, QEvent::Type type)
{
    // The pointer has left the control: no half is hot.
    if (type == QEvent::Leave) {
        w->setProperty("Hot", QVariant());
        w->setProperty("HotShown", false);
        for (QToolButton *a : w->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
            a->update();
    }
    return false;
}

// A tab dialog (or its tab bar): the drawn strip, its hot tab, clicks and keys.
bool tabEvent(const QString &kind, QWidget *w, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The dialog draws and hit-tests its strip itself; Qt's tab bar keeps the keyboard and
    // the place of the pages, and is left transparent.
    QTabWidget *tabs = qobject_cast<QTabWidget *>(kind == QLatin1String("SStab") ? w : w->parentWidget());
    if (!tabs || (kind == QLatin1String("TabBar") && (!qobject_cast<QTabBar *>(w) || tabs->tabBar() != w)))
        return false;
    const QPoint offset = w == tabs ? QPoint() : w->pos();
    switch (type) {
    case QEvent::Paint:
        if (w == tabs) {
            QPainter p(tabs);
            GlimraTabs::paint(tabs, p, hotTab(tabs));
        }
        return true;
    case QEvent::MouseMove:
        trackTab(tabs, static_cast<QMouseEvent *>(event)->position().toPoint() + offset);
        return false;
    case QEvent::Leave:
        forgetHotTab(tabs, true);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *e = static_cast<QMouseEvent *>(event);
        const bool hit = clickTab(tabs, e, e->position().toPoint() + offset);
        // On Qt's bar every left press is ours: its own tab places are not the drawn ones.
        return w == tabs ? hit : e->button() == Qt::LeftButton;
    }
    case QEvent::KeyPress:
        forgetHotTab(tabs, false);
        return keyTab(tabs, static_cast<QKeyEvent *>(event), w != tabs);
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::EnabledChange:
        forgetHotTab(tabs, false);
        return false;
    case QEvent::LayoutRequest:
        if (w == tabs)
            tabs->update();
        return false;
    default:
        return false;
    }
}

// A list view's column header: hot and pressed columns.
bool headerEvent(QWidget *w, QEvent *event)
{
    const QEvent::Type type = event->type();
    auto *header = qobject_cast<QHeaderView *>(w->parentWidget());
    if (!header)
        return false;
    switch (type) {
    case QEvent::Paint:
        paintHeader(header);
        return true;
    case QEvent::MouseMove: {
        const int x = static_cast<QMouseEvent *>(event)->position().toPoint().x();
        if (onColumnEdge(header, x))
            return false;
        const int logical = header->logicalIndexAt(x);
        const int hot = logical < 0 ? 0 : header->visualIndex(logical) + 1;
        if (hot != header->property("hHotNumber").toInt()) {
            header->setProperty("hHotNumber", hot);
            w->update();
        }
        return false;
    }
    case QEvent::MouseButtonPress: {
        const int logical = header->logicalIndexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        header->setProperty("hPressed", logical < 0 ? 0 : header->visualIndex(logical) + 1);
        w->update();
        return false;
    }
    case QEvent::MouseButtonRelease:
        header->setProperty("hPressed", QVariant());
        w->update();
        return false;
    case QEvent::Leave:
        header->setProperty("hHotNumber", QVariant());
        header->setProperty("hPressed", QVariant());
        w->update();
        return false;
    default:
        return false;
    }
}

// A toolbar: its buttons watched as they come, the bar painted.
bool toolbarEvent(GlimraPainters &painters, QWidget *w, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::ChildAdded || type == QEvent::ChildPolished) {
        if (auto *b = qobject_cast<QToolButton *>(static_cast<QChildEvent *>(event)->child()))
            painters.watch(b, "ToolbarButton");
    } else if (type == QEvent::Paint) {
        for (QToolButton *b : w->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
            painters.watch(b, "ToolbarButton");
        if (auto *bar = qobject_cast<QToolBar *>(w)) {
            paintToolbar(bar);
            return true;
        }
    }
    return false;
}

// A toolbar button, with the drop-down state of its menu.
bool toolbarButtonEvent(QWidget *w, QEvent *event)
{
    const QEvent::Type type = event->type();
    auto *b = qobject_cast<QToolButton *>(w);
    if (!b)
        return false;
    if (type == QEvent::Paint) {
        // The toolbar opens a drop-down button's menu during the press on its arrow: a popup
        // showing since that press is the button's menu.
        bool menuOpen = b->menu() && b->menu()->isVisible();
        auto *popup = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menuOpen && popup && flag(b, "DrNumber") && b->popupMode() == QToolButton::MenuButtonPopup) {
            menuOpen = true;
            if (!popup->property("GlimraOpenedBy").isValid()) {
                popup->setProperty("GlimraOpenedBy", true);
                QPointer<QToolButton> button(b);
                QObject::connect(popup, &QMenu::aboutToHide, b, [button] {
                    if (!button)
                        return;
                    button->setProperty("DrNumber", QVariant());
                    button->update();
                });
            }
        }
        b->setProperty("PopupMenu", menuOpen ? QVariant(1) : QVariant());
        paintToolButton(b);
        return true;
    }
    if (type == QEvent::MouseButtonPress) {
        setHot(w, false);
        b->setProperty("DrNumber", 1);
        b->update();
    } else if (type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
        b->setProperty("DrNumber", QVariant());
    }
    return false;
}

} // namespace

bool GlimraPainters::eventFilter(QObject *watched, QEvent *event)
{
    if (!actsOn(event->type()))
        return false;
    const QString kind = kindOf(watched);
    if (kind.isEmpty() || (followsStyle(kind) && !MakeGlimra::themeActive()))
        return false;
    // Each kind is checked against the widget's class before it is drawn: a widget being
    // destroyed is no longer of its class (its own destructor has run) and gets no drawing.
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return false;
    const QEvent::Type type = event->type();

    // Hot tracking, shared by the kinds that show it (an up-down control follows its moves).
    const bool upDownKind = kind == QLatin1String("UpDown") || kind == QLatin1String("UpDownArrow");
    if (!upDownKind && (type == QEvent::Enter || type == QEvent::HoverEnter))
        setHot(watched, true);
    else if (!upDownKind && (type == QEvent::Leave || type == QEvent::HoverLeave))
        setHot(watched, false);

    if (kind == QLatin1String("Button") || kind == QLatin1String("ButtonEx")) {
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && type == QEvent::Paint) {
            paintButton(b);
            return true;
        }
        return false;
    }
    if (kind == QLatin1String("Frame")) {
        if (auto *frame = qobject_cast<QGroupBox *>(w); frame && type == QEvent::Paint) {
            paintFrame(frame);
            return true;
        }
        return false;
    }
    if (kind == QLatin1String("Progress")) {
        if (auto *bar = qobject_cast<QProgressBar *>(w); bar && type == QEvent::Paint) {
            paintProgress(bar);
            return true;
        }
        return false;
    }
    if (kind == QLatin1String("Status")) {
        if (type == QEvent::Paint) {
            if (auto *bar = qobject_cast<Forms::StatusBar *>(w)) {
                paintStatus(bar);
                return true;
            }
        }
        return false;
    }
    if (kind == QLatin1String("StatusText"))
        return type == QEvent::Paint;  // the status bar draws the texts itself
    if (kind == QLatin1String("UpDownArrow"))
        return upDownArrowEvent(w, event);
    if (kind == QLatin1String("UpDown"))
        return upDownEvent(w, type);
    if (kind == QLatin1String("SStab") || kind == QLatin1String("TabBar"))
        return tabEvent(kind, w, event);
    if (kind == QLatin1String("ListviewFrame")) {
        if (type == QEvent::Paint) {
            paintListFrame(w);
            return true;
        }
        return false;
    }
    if (kind == QLatin1String("Header"))
        return headerEvent(w, event);
    if (kind == QLatin1String("Toolbar"))
        return toolbarEvent(*this, w, event);
    if (kind == QLatin1String("ToolbarButton"))
        return toolbarButtonEvent(w, event);
    return false;
}
