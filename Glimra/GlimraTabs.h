#pragma once
// GlimraTabs: the tab strip of a themed tabbed dialog, laid out, drawn and hit-tested by the
// library itself rather than by Qt's tab bar. Everything is in the dialog's own pixels.
//
// Read from the dialog by property name: "TabsPerRow" (0 or absent: as many as there are tabs),
// "Style" (1 property-page style, each tab as wide as its caption; other values equal slots),
// "TabOrientation" (0 top, 1 bottom, 2 and 3 left and right, not laid out; absent: from the
// dialog's tab position), "TabHeight" and "Height" (twips; absent: the height of Qt's tab strip,
// whose place keeps the pages where Qt lays them out).

#include <QList>
#include <QRect>

class QPainter;
class QPoint;
class QTabWidget;

namespace GlimraTabs {

struct Layout {
    int orientation = 0;
    int style = 0;
    int current = -1;
    QRect client, page, content;
    QRect strip;               // where the pointer counts as over the tabs
    QList<QRect> tabs;         // one per tab index; null for a hidden tab
    QList<QRect> pictures;     // where each tab's picture is drawn; null without one
    QList<QRect> captions;     // where each tab's caption is drawn
    int lastRight = 0;         // right of the last visible tab
};

Layout layout(const QTabWidget *tabs);
// The visible tab at a point (edges included; on an edge shared by two tabs, the later one), or -1.
int tabAt(const Layout &l, QPoint at);
// The tab that the pointer at a point makes hot: never the current tab, none off the strip or
// right of the last tab.
int hotAt(const Layout &l, QPoint at);
// Paints the whole dialog: background, pane, tabs (hot one given), pictures and captions.
void paint(const QTabWidget *tabs, QPainter &p, int hot);

} // namespace GlimraTabs
