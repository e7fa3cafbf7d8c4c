/*
 * Works out where the tabs, pictures and captions of a tabbed dialog lie, draws them, and finds
 * the tab under a point. layout() gathers the dialog's state and properties into a Layout; paint()
 * makes a fresh one on each call, while tabAt() and hotAt() take one from their caller, so drawing
 * and hit-testing follow the same rectangles. paint() draws into an image of its own, since bottom
 * tabs are finished by moving rows of pixels, and then hands that image to the caller's painter.
 */
#include "Glimra/GlimraTabs.h"

#include "Glimra/GlimraDraw.h"
#include "Platform/Forms/Twips.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QVariant>
#include <cmath>
#include <cstring>

using namespace GlimraDraw;

namespace GlimraTabs {

namespace {

// Under the default rounding mode a half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
int rnd(double v) { return int(std::nearbyint(v)); }

// Rectangles are worked out as left, top, right and bottom with the right and bottom edges
// outside the rectangle; these turn them into QRect and back.
QRect fromEdges(int left, int top, int right, int bottom) { return QRect(left, top, right - left, bottom - top); }
int rightOf(const QRect &r) { return r.left() + r.width(); }
int bottomOf(const QRect &r) { return r.top() + r.height(); }

int orientationOf(const QTabWidget *tabs)
{
    if (const QVariant v = tabs->property("TabOrientation"); v.isValid())
        return v.toInt();
    switch (tabs->tabPosition()) {
    case QTabWidget::South: return 1;
    case QTabWidget::West: return 2;
    case QTabWidget::East: return 3;
    default: return 0;
    }
}

// TabHeight / Height: the share of the dialog's height that the tab strip takes.
double stripShare(const QTabWidget *tabs, int orientation)
{
    // Both values are in twips and only their ratio counts: 375 over 3000 is 0.125, or 25 rows of
    // a dialog 200 pixels high.
    if (const QVariant tabHeight = tabs->property("TabHeight"); tabHeight.isValid()) {
        const QVariant height = tabs->property("Height");
        const double h = height.isValid() ? height.toDouble() : Forms::Twips::fromPixelsY(tabs->height());
        return h > 0 ? tabHeight.toDouble() / h : 0.0;
    }
    if (tabs->height() <= 0)
        return 0.0;
    const QRect bar = tabs->tabBar()->geometry();
    const int strip = orientation == 1 ? tabs->height() - bar.top() : bar.top() + bar.height();
    return double(qBound(0, strip, tabs->height())) / tabs->height();
}

int tabsPerRow(const QTabWidget *tabs)
{
    const int n = tabs->property("TabsPerRow").toInt();
    return n > 0 ? n : qMax(1, tabs->count());
}

// A picture's size as the strip draws it: its HIMETRIC size times 0.55 in twips.
QSize pictureSize(const QTabWidget *tabs, int i)
{
    const QIcon icon = tabs->tabIcon(i);
    if (icon.isNull())
        return {0, 0};
    // Width and height each take the largest value on offer. At a factor of about 0.97, 16 pixels
    // stay 16 (15.52) and 32 become 31 (31.04).
    QSize natural = tabs->tabBar()->iconSize();
    for (const QSize &s : icon.availableSizes())
        natural = natural.expandedTo(s);
    constexpr double scale = 2540.0 / 1440.0 * 0.55;
    return {rnd(natural.width() * scale), rnd(natural.height() * scale)};
}

double pointSize(const QTabWidget *tabs)
{
    const QFont f = tabs->font();
    if (f.pointSizeF() > 0)
        return f.pointSizeF();
    return f.pixelSize() * 72.0 / qMax(1, tabs->logicalDpiY());
}

// A tab item: raised two rows unless current, open towards the page, its top edge coloured when
// it is current or hot.
void drawTabItem(QPainter &p, const QRect &tab, bool current, bool hot)
{
    QRect r = tab;
    if (!current)
        r.setTop(r.top() + 2);
    if (r.width() < 2 || r.height() < 1)
        return;
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, current ? QColor(Qt::white) : Look::faceTop);
    g.setColorAt(1, current ? Look::tabBody : QColor(0xEC, 0xEB, 0xE6));
    p.fillRect(r, g);
    p.setPen(Look::tabBorder);
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    p.drawLine(r.topRight(), r.bottomRight());
    if (current || hot)
        p.fillRect(QRect(r.left() + 1, r.top(), r.width() - 2, qMin(3, r.height())), current ? Look::tabSelected : Look::tabHot);
}

void drawPane(QPainter &p, const Layout &l)
{
    p.setPen(Look::tabBorder);
    p.setBrush(Qt::NoBrush);
    DrawRectOutline(p, l.page);
    QLinearGradient g(0, l.content.top(), 0, l.content.bottom());
    g.setColorAt(0, Look::tabBody);
    g.setColorAt(1, QColor(0xF4, 0xF3, 0xEE));
    p.fillRect(l.content, g);
}

// Copies count rows of width pixels from row from to row to, left at x, as a block copy does;
// all in the dialog's pixels, each covering scale rows and columns of the image.
void copyRows(QImage &img, double scale, int x, int width, int from, int to, int count)
{
    // Rounding the left edge down and the right one up takes in partly covered pixels: at scale
    // 1.5, x 3 and width 4 give columns 4 to 10.
    const int left = qMax(0, int(std::floor(x * scale)));
    const int pixels = qMin(int(std::ceil((x + width) * scale)), img.width()) - left;
    if (pixels <= 0)
        return;
    const int rows = int(std::lround(count * scale));
    const int src0 = int(std::lround(from * scale)), dst0 = int(std::lround(to * scale));
    // Rows are copied from top to bottom, so an overlapping copy comes out right only when it
    // moves up. paint() moves rows 5 to 9 of a tab to rows 2 to 6, and row 5 has been read before
    // row 8 is written over it.
    for (int k = 0; k < rows; ++k) {
        const int src = src0 + k, dst = dst0 + k;
        if (src < 0 || dst < 0 || src >= img.height() || dst >= img.height())
            continue;
        std::memmove(img.scanLine(dst) + left * 4, img.constScanLine(src) + left * 4, size_t(pixels) * 4);
    }
}

// The lower half of a tab shows its upper half mirrored: each row from the top to the bottom
// edge, in that order and in place, goes to the row as far above the bottom edge.
void mirrorTab(QImage &img, double scale, const QRect &tab)
{
    const int left = qMax(0, int(std::floor(tab.left() * scale)));
    const int pixels = qMin(int(std::ceil(rightOf(tab) * scale)), img.width()) - left;
    if (pixels <= 0)
        return;
    const int top = int(std::lround(tab.top() * scale)), bottom = int(std::lround(bottomOf(tab) * scale));
    // For top 0 and bottom 20, row 0 goes to 19 and row 9 to 10; from row 10 on, rows already
    // mirrored go back onto identical ones, so the upper half stays as it was. Bottom tabs end at
    // the dialog's lower edge, so y == bottom falls outside the image and is skipped.
    for (int y = top; y <= bottom; ++y) {
        const int dst = top + bottom - 1 - y;
        if (y < 0 || dst < 0 || y >= img.height() || dst >= img.height())
            continue;
        std::memmove(img.scanLine(dst) + left * 4, img.constScanLine(y) + left * 4, size_t(pixels) * 4);
    }
}

} // namespace

Layout layout(const QTabWidget *tabs)
{
    Layout l;
    const int n = tabs->count();
    l.orientation = orientationOf(tabs);
    l.style = tabs->property("Style").toInt();
    l.current = tabs->currentIndex();
    l.client = tabs->rect();
    l.tabs.resize(n);
    l.pictures.resize(n);
    l.captions.resize(n);
    const int cr = l.client.width(), cb = l.client.height();

    // The page below or above the strip, and the inside of its pane.
    const double share = stripShare(tabs, l.orientation);
    int pageTop = 0, pageBottom = cb;
    if (l.orientation == 0)
        pageTop = rnd(cb * share);
    else if (l.orientation == 1)
        pageBottom = rnd((1 - share) * cb);
    l.page = fromEdges(0, pageTop, cr, pageBottom);
    const bool laidOut = l.orientation == 0 || l.orientation == 1;
    l.content = laidOut ? l.page.adjusted(1, 1, -1, -1) : l.page;
    // With the tabs at a side the strip gets no height, so hotAt() finds no tab there.
    if (l.orientation == 0)
        l.strip = fromEdges(0, 0, cr, l.content.top());
    else if (l.orientation == 1)
        l.strip = fromEdges(0, pageBottom - 5, cr, cb);
    else
        l.strip = fromEdges(0, 0, cr, 0);

    const int perRow = tabsPerRow(tabs);
    const QFontMetrics fm(tabs->font());
    const double size = pointSize(tabs);
    int runningLeft = 0;
    for (int i = 0; i < n; ++i) {
        if (!tabs->isTabVisible(i))
            continue;
        const bool current = i == l.current;
        int top = 0, bottom = cb;
        if (l.orientation == 0) {
            // The current tab reaches one row further down and so covers the pane's top border;
            // the others stop above it.
            bottom = current ? l.content.top() : pageTop;
        } else if (l.orientation == 1) {
            // paint() draws the pane over the first five rows of a bottom tab. That hides the
            // coloured band at the tab's own top, which takes rows 0 to 2 on the current tab and 2
            // to 4 on a hot one; its mirrored copy near the lower edge stays visible.
            top = pageBottom - 5;
        }
        const QSize picture = pictureSize(tabs, i);
        // In style 1, a first tab without a picture and with a caption 40 pixels wide gets
        // textRight 0 + 10 + 0 + 2 + 40 = 52, spans 0 to 57, and the next visible tab starts at
        // 58.
        const int textRight = runningLeft + 10 + picture.width() + (i == 0 ? 2 : 0)
                              + fm.size(Qt::TextShowMnemonic, tabs->tabText(i)).width();

        int left = runningLeft, right = textRight + 5;
        if (l.style != 1) {
            // Neighbours round the same product, so their edges meet without a gap: 200 pixels and
            // three tabs a row give 0, 67, 133 and 200. The index counts hidden tabs too, which
            // leave their slots empty.
            left = rnd(double(cr) * i / perRow);
            right = rnd(double(cr) * (i + 1) / perRow);
        }
        l.tabs[i] = fromEdges(left, top, right, bottom);
        l.lastRight = right;

        int textLeft = left + 10;
        if (!picture.isEmpty()) {
            int pictureTop = 0, pictureBottom = cb;
            if (l.orientation == 0) {
                pictureTop = top + rnd((bottom - picture.height()) / 2.0) + (current ? 0 : 2);
                pictureBottom = pictureTop + picture.height();
            } else if (l.orientation == 1) {
                pictureTop = top + rnd(picture.height() / 2.0) - (current ? 4 : 2);
                pictureBottom = pictureTop + picture.height();
            }
            l.pictures[i] = fromEdges(left + 10, pictureTop, left + 10 + picture.width(), pictureBottom);
            textLeft += picture.width();
        }
        const int textTop = top + rnd((bottom - top - size) / 2.0) - (current ? 2 : 0);
        l.captions[i] = l.style == 1 ? fromEdges(textLeft, textTop, textRight, bottom) : l.tabs[i];
        runningLeft = textRight + 6;
    }
    return l;
}

int tabAt(const Layout &l, QPoint at)
{
    int found = -1;
    for (int i = 0; i < l.tabs.size(); ++i) {
        const QRect &r = l.tabs[i];
        // Without the null test a hidden tab would match the point 0, 0. The loop goes on after a
        // hit, so the later tab wins.
        if (!r.isNull() && at.x() >= r.left() && at.x() <= rightOf(r) && at.y() >= r.top() && at.y() <= bottomOf(r))
            found = i;
    }
    return found;
}

int hotAt(const Layout &l, QPoint at)
{
    // Both strip bounds are exclusive, so row 0 of a top strip makes nothing hot. lastRight stays
    // 0 when no tab is visible; the limit then falls away and tabAt() finds nothing.
    const bool inStrip = l.strip.top() < at.y() && at.y() < bottomOf(l.strip) && (l.lastRight <= 0 || at.x() < l.lastRight);
    if (!inStrip)
        return -1;
    const int tab = tabAt(l, at);
    return tab == l.current ? -1 : tab;
}

void paint(const QTabWidget *tabs, QPainter &p, int hot)
{
    const Layout l = layout(tabs);
    if (l.client.isEmpty())
        return;
    const double scale = qMax(1.0, tabs->devicePixelRatioF());
    QImage canvas((QSizeF(l.client.size()) * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(scale);
    QPainter c(&canvas);
    c.fillRect(l.client, containerColor(tabs->parentWidget()));
    FillParentBackground(c, tabs);
    // A top pane must lie under the tabs, so that the current one can cover its border; a bottom
    // pane is drawn after them.
    if (l.orientation == 0)
        drawPane(c, l);
    const int n = int(l.tabs.size());
    QRect current;
    for (int i = 0; i < n; ++i) {
        const QRect &tab = l.tabs[i];
        if (tab.isNull())
            continue;
        c.save();
        c.setClipRect(tab);
        drawTabItem(c, tab, i == l.current, i == hot && i != l.current);
        c.restore();
        if (i == l.current)
            current = tab;
        if (l.orientation == 1) {
            // The lower half of the tab shows its upper half mirrored.
            c.end();
            // The painter is ended while the rows are written directly, then begun again. begin()
            // resets font, pen and clip, which is why the font and pen for the captions are set
            // only after the last restart.
            mirrorTab(canvas, scale, tab);
            c.begin(&canvas);
        }
    }
    if (l.orientation == 1) {
        drawPane(c, l);
        if (!current.isNull()) {
            // The current tab joins the page.
            c.end();
            // The page's last row is row 4 of the tab. Rows 5 to 9, which the pane has not
            // covered, go to rows 2 to 6 and so replace the border there.
            copyRows(canvas, scale, current.left(), current.width(), current.top() + 5, current.top() + 2, 5);
            c.begin(&canvas);
        }
    }
    c.setFont(tabs->font());
    c.setPen(Look::text);
    for (int i = 0; i < n; ++i) {
        if (l.tabs[i].isNull())
            continue;
        if (!l.pictures[i].isNull())
            c.drawPixmap(l.pictures[i], tabs->tabIcon(i).pixmap(l.pictures[i].size()));
        if (l.style == 1)
            c.drawText(l.captions[i], Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, tabs->tabText(i));
        else
            c.drawText(l.captions[i].adjusted(0, 3, -2, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                       tabs->tabText(i));
    }
    c.end();
    p.drawImage(0, 0, canvas);
}

} // namespace GlimraTabs
