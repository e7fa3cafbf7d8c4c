#include "tests/windows/CaptionFit.h"

#include "Platform/Forms/Control.h"
#include "Platform/Forms/StatusBar.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QLayout>
#include <QToolButton>

namespace CaptionFit {

namespace {

// A window manager's title bar: its caption in a bold 10-point face, beside the window's icon,
// three buttons and margins.
constexpr int kTitleBarChrome = 120;
constexpr double kTitlePointSize = 10;

// Shown with the window: no hidden widget on the way up, except the pages a tab control keeps
// hidden behind the open one. Status bar panels hold the program's messages, not captions.
bool shownWith(const QWidget *w, const QWidget *root)
{
    for (const QWidget *a = w; a && a != root; a = a->parentWidget()) {
        if (a->isHidden() && !qobject_cast<const QStackedWidget *>(a->parentWidget()))
            return false;
        if (qobject_cast<const Forms::StatusBar *>(a))
            return false;
    }
    return true;
}

QRect inRoot(const QWidget *w, const QRect &r, const QWidget *root)
{
    return QRect(w->mapTo(root, r.topLeft()), r.size());
}

// What of w's rectangle r the window shows: r cut by every container on the way up.
QRect visiblePart(const QWidget *w, const QRect &r, const QWidget *root)
{
    QRect clip = inRoot(w, r, root);
    for (const QWidget *a = w->parentWidget(); a; a = a->parentWidget()) {
        clip &= inRoot(a, a->rect(), root);
        if (a == root)
            break;
    }
    return clip;
}

QString nameOf(const QWidget *w)
{
    if (const auto *c = dynamic_cast<const Forms::Control *>(w)) {
        if (!c->Name().isEmpty())
            return c->Index() >= 0 ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name();
    }
    if (!w->objectName().isEmpty())
        return w->objectName();
    return QString::fromLatin1(w->metaObject()->className());
}

QString windowName(const QWidget *root)
{
    if (const auto *c = dynamic_cast<const Forms::Control *>(root); c && !c->Name().isEmpty())
        return c->Name();
    return nameOf(root);
}

// A control that paints its whole rectangle (an edit box, a list, a button...).
bool opaque(const QWidget *w)
{
    return w->autoFillBackground() || qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractScrollArea *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const Forms::StatusBar *>(w);
}

// A control stacked above w (a later sibling of w or of a container of w) that hides part of
// w's rectangle r.
const QWidget *coveringSibling(const QWidget *w, const QRect &r, const QWidget *root)
{
    QRect inParent = r.translated(w->pos());
    for (const QWidget *a = w; a != root && !a->isWindow(); a = a->parentWidget()) {
        const QWidget *parent = a->parentWidget();
        if (!parent)
            return nullptr;
        bool above = false;
        for (const QObject *o : parent->children()) {
            if (o == a) {
                above = true;
                continue;
            }
            const auto *s = qobject_cast<const QWidget *>(o);
            if (!above || !s || s->isWindow() || s->isHidden() || !opaque(s))
                continue;
            if (s->geometry().intersects(inParent))
                return s;
        }
        inParent.translate(parent->pos());
    }
    return nullptr;
}

// A control whose frame draws its edges (a button, an edit box, a list, a frame...): cut by
// its container, it shows cut.
bool framed(const QWidget *w)
{
    return qobject_cast<const QPushButton *>(w) || qobject_cast<const QToolButton *>(w) || qobject_cast<const QComboBox *>(w)
           || qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractScrollArea *>(w)
           || qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QGroupBox *>(w)
           || qobject_cast<const QTabWidget *>(w);
}

struct Checker {
    const QWidget *root;
    QStringList out;

    // text needs `need` pixels, drawn aligned in `box` of w; it fits when the window shows all of it
    // within `area` (the box itself unless the control paints past its box, as a label does).
    void check(const QWidget *w, const QString &what, const QString &text, QSize need, const QRect &box, Qt::Alignment align,
               const QRect &area = {})
    {
        QRect drawn = QStyle::alignedRect(w->layoutDirection(), align, need, box);
        const QRect shown = visiblePart(w, area.isNull() ? box : area, root);
        // A control wholly out of view is one the window keeps out of sight, not a cut caption.
        if (shown.isEmpty())
            return;
        // One line: what must show down the control is the ink, not the blank cell below it.
        const QFontMetrics fm = w->fontMetrics();
        if (!text.contains(u'\n') && need.height() <= fm.height()) {
            const QRect ink = fm.tightBoundingRect(QString(text).remove(u'&'));
            if (!ink.isEmpty()) {
                const int baseline = drawn.top() + fm.ascent();
                drawn.setTop(baseline + ink.top());
                drawn.setBottom(baseline + ink.bottom());
            }
        }
        if (shown.contains(inRoot(w, drawn, root))) {
            if (const QWidget *over = coveringSibling(w, drawn, root))
                out << QStringLiteral("%1.%2 \"%3\": covered by %4").arg(windowName(root), what, text, nameOf(over));
            return;
        }
        out << QStringLiteral("%1.%2 \"%3\": needs %4×%5 px, has %6×%7")
                   .arg(windowName(root), what, text)
                   .arg(need.width())
                   .arg(need.height())
                   .arg(shown.width())
                   .arg(shown.height());
    }

    static QSize textSize(const QWidget *w, const QString &text, int flags = Qt::TextShowMnemonic)
    {
        return w->fontMetrics().size(flags, text);
    }

    void pushButton(const QPushButton *b)
    {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        if (b->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        const QRect box = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        QSize need = textSize(b, b->text());
        if (!b->icon().isNull())
            need = QSize(need.width() + b->iconSize().width() + 4, std::max(need.height(), b->iconSize().height()));
        check(b, nameOf(b), b->text(), need, box, Qt::AlignCenter);
    }

    void indicatorButton(const QAbstractButton *b, QStyle::SubElement contents)
    {
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        const QRect box = b->style()->subElementRect(contents, &opt, b);
        check(b, nameOf(b), b->text(), textSize(b, b->text()), box, Qt::AlignLeft | Qt::AlignVCenter);
    }

    void toolButton(const QToolButton *b)
    {
        // The style draws the label inside the button's frame, beside or under the icon.
        const int fw = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
        QRect box = b->rect().adjusted(fw, fw, -fw, -fw);
        if (b->popupMode() == QToolButton::MenuButtonPopup)
            box.setRight(box.right() - b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, b));
        if (b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly) {
            if (!b->icon().isNull())
                picture(b, box);
            else if (b->text().isEmpty() && b->arrowType() == Qt::NoArrow && !visiblePart(b, b->rect(), root).isEmpty())
                out << QStringLiteral("%1.%2 \"%3\": a button with neither picture nor caption")
                           .arg(windowName(root), nameOf(b), b->toolTip());
            return;
        }
        QSize need = textSize(b, b->text());
        if (!b->icon().isNull()) {
            if (b->toolButtonStyle() == Qt::ToolButtonTextUnderIcon)
                need = QSize(std::max(need.width(), b->iconSize().width()), need.height() + 4 + b->iconSize().height());
            else if (b->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
                need = QSize(need.width() + 4 + b->iconSize().width(), std::max(need.height(), b->iconSize().height()));
        }
        check(b, nameOf(b), b->text(), need, box, Qt::AlignCenter);
    }

    void label(const QLabel *l)
    {
        if (l->text().isEmpty())
            return;
        QRect box = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        int indent = l->indent();
        if (indent < 0 && l->frameWidth() > 0)
            indent = l->fontMetrics().horizontalAdvance(u'x') / 2;
        if (indent > 0) {
            const Qt::Alignment a = l->alignment();
            if (a & Qt::AlignLeft) box.setLeft(box.left() + indent);
            if (a & Qt::AlignRight) box.setRight(box.right() - indent);
            if (a & Qt::AlignTop) box.setTop(box.top() + indent);
            if (a & Qt::AlignBottom) box.setBottom(box.bottom() - indent);
        }
        const bool rich = l->textFormat() == Qt::RichText
                          || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        QSize need;
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            doc.setDocumentMargin(0);
            doc.setHtml(l->text());
            if (l->wordWrap())
                doc.setTextWidth(box.width());
            need = QSize(int(std::ceil(l->wordWrap() ? doc.idealWidth() : doc.size().width())),
                         int(std::ceil(doc.size().height())));
        } else {
            const int mnemonic = l->buddy() ? int(Qt::TextShowMnemonic) : 0;
            if (l->wordWrap())
                need = l->fontMetrics()
                           .boundingRect(QRect(0, 0, box.width(), 1 << 20), Qt::TextWordWrap | mnemonic, l->text())
                           .size();
            else
                need = textSize(l, l->text(), mnemonic);
        }
        // A label paints its text unclipped by its margins: what cuts it is its own edge.
        check(l, nameOf(l), l->text(), need, box, l->alignment(), l->rect());
    }

    void frame(const QGroupBox *g)
    {
        if (g->title().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (g->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        const QSize need = textSize(g, g->title());
        // The label rectangle is laid out for the text; what cuts it is the frame's own edge.
        const QRect shown = visiblePart(g, g->rect(), root);
        const QRect drawn = inRoot(g, QStyle::alignedRect(g->layoutDirection(), Qt::AlignCenter, need, label), root);
        if (!shown.isEmpty() && !shown.contains(drawn))
            out << QStringLiteral("%1.%2 \"%3\": needs %4×%5 px, has %6×%7")
                       .arg(windowName(root), nameOf(g), g->title())
                       .arg(need.width())
                       .arg(need.height())
                       .arg(shown.right() - drawn.left() + 1)
                       .arg(shown.height());
    }

    void tabs(const QTabBar *bar)
    {
        const QWidget *owner = qobject_cast<const QTabWidget *>(bar->parentWidget()) ? bar->parentWidget() : bar;
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i) || bar->tabText(i).isEmpty())
                continue;
            QStyleOptionTab opt;
            opt.initFrom(bar);
            opt.rect = bar->tabRect(i);
            opt.text = bar->tabText(i);
            opt.shape = bar->shape();
            opt.icon = bar->tabIcon(i);
            opt.iconSize = bar->iconSize();
            opt.documentMode = bar->documentMode();
            const QRect box = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar);
            check(bar, QStringLiteral("%1 tab %2").arg(nameOf(owner)).arg(i), bar->tabText(i), textSize(bar, bar->tabText(i)),
                  box, Qt::AlignCenter);
        }
    }

    // The picture of an icon-only button, as large as the picture it holds, centred in its frame.
    void picture(const QToolButton *b, const QRect &box)
    {
        const QList<QSize> sizes = b->icon().availableSizes();
        QSize need = b->iconSize();
        if (!sizes.isEmpty())
            need = need.boundedTo(sizes.constFirst());
        const QRect drawn = inRoot(b, QStyle::alignedRect(b->layoutDirection(), Qt::AlignCenter, need, box), root);
        const QRect shown = visiblePart(b, b->rect(), root);
        const QRect local = QStyle::alignedRect(b->layoutDirection(), Qt::AlignCenter, need, box);
        if (const QWidget *over = shown.contains(drawn) ? coveringSibling(b, local, root) : nullptr)
            out << QStringLiteral("%1.%2 picture: covered by %3").arg(windowName(root), nameOf(b), nameOf(over));
        if (!shown.isEmpty() && !shown.contains(drawn))
            out << QStringLiteral("%1.%2 picture: needs %3×%4 px, shows %5×%6")
                       .arg(windowName(root), nameOf(b))
                       .arg(need.width())
                       .arg(need.height())
                       .arg((shown & drawn).width())
                       .arg((shown & drawn).height());
    }

    // A toolbar that moved buttons into its overflow menu. A band on a page behind the open tab
    // is laid out when its page opens.
    void toolbar(const QToolBar *bar)
    {
        if (!bar->isVisible())
            return;
        const auto *more = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
        if (!more || more->isHidden())
            return;
        QStringList gone;
        for (QAction *a : bar->actions()) {
            const QWidget *w = bar->widgetForAction(a);
            if (a->isVisible() && !a->isSeparator() && w && w->isHidden())
                gone << (!a->text().isEmpty() ? a->text() : !a->toolTip().isEmpty() ? a->toolTip() : nameOf(w));
        }
        const QSize need = bar->layout()->sizeHint();
        out << QStringLiteral("%1.%2: buttons past the band's end (%3), needs %4×%5 px, has %6×%7")
                   .arg(windowName(root), nameOf(bar), gone.join(u','))
                   .arg(need.width())
                   .arg(need.height())
                   .arg(bar->width())
                   .arg(bar->height())
;
    }

    // A button, box, list, frame or tab control the window shows only in part (one on a page
    // behind the open tab is laid out when its page opens).
    void whole(const QWidget *w)
    {
        if (!w->isVisible())
            return;
        for (const QWidget *a = w->parentWidget(); a && a != root; a = a->parentWidget())
            if (qobject_cast<const QAbstractScrollArea *>(a) || qobject_cast<const QToolBar *>(a))
                return; // scrolled content, or a band that arranges its own buttons
        const QRect full = inRoot(w, w->rect(), root);
        const QRect shown = visiblePart(w, w->rect(), root);
        if (!shown.isEmpty() && shown != full)
            out << QStringLiteral("%1.%2: shows %3×%4 px of %5×%6")
                       .arg(windowName(root), nameOf(w))
                       .arg(shown.width())
                       .arg(shown.height())
                       .arg(full.width())
                       .arg(full.height());
    }

    // Column headers: each shown column's title (and the sort mark on the sorted column) within
    // the width the column has.
    void header(const QHeaderView *h)
    {
        if (h->orientation() != Qt::Horizontal || !h->isVisible() || !h->model())
            return;
        const QWidget *owner = h->parentWidget() ? h->parentWidget() : h;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        const int mark = h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h);
        const QFontMetrics fm(h->font());
        for (int logical = 0; logical < h->count(); ++logical) {
            const int has = h->sectionSize(logical);
            if (h->isSectionHidden(logical) || has <= 0)
                continue;
            // The last column stretched to the edge shows what the view has left.
            if (h->stretchLastSection() && h->visualIndex(logical) == h->count() - 1 - h->hiddenSectionCount())
                continue;
            const QString text = h->model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            int need = fm.horizontalAdvance(text) + 2 * margin;
            if (h->isSortIndicatorShown() && h->sortIndicatorSection() == logical)
                need += mark + margin;
            if (need > has)
                out << QStringLiteral("%1.%2 column %3 \"%4\": needs %5 px, has %6")
                           .arg(windowName(root), nameOf(owner))
                           .arg(logical)
                           .arg(text)
                           .arg(need)
                           .arg(has);
        }
    }

    // A grid that draws its column titles in its first rows (the property "titleRows" says how
    // many): each title, wrapped at word ends, within its cell.
    void titleRows(const QTableView *t)
    {
        const int rows = t->property("titleRows").toInt();
        if (rows <= 0 || !t->model() || !t->isVisible())
            return;
        const QFontMetrics fm(t->font());
        // The item's text margins (QCommonStyle: the focus frame margin plus one, each side).
        const int margin = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
        for (int r = 0; r < rows && r < t->model()->rowCount(); ++r)
            for (int c = 0; c < t->model()->columnCount(); ++c) {
                if (t->isColumnHidden(c) || t->columnWidth(c) <= 0)
                    continue;
                const QString text = t->model()->index(r, c).data(Qt::DisplayRole).toString();
                if (text.isEmpty())
                    continue;
                const int width = t->columnWidth(c) - margin;
                const QRect need = fm.boundingRect(QRect(0, 0, std::max(width, 1), 1 << 20), Qt::TextWordWrap, text);
                if (need.width() > width || need.height() > t->rowHeight(r))
                    out << QStringLiteral("%1.%2 title (%3,%4) \"%5\": needs %6×%7 px, has %8×%9")
                               .arg(windowName(root), nameOf(t))
                               .arg(r)
                               .arg(c)
                               .arg(text)
                               .arg(need.width())
                               .arg(need.height())
                               .arg(width)
                               .arg(t->rowHeight(r));
            }
    }

    void visit(const QWidget *w)
    {
        if (!shownWith(w, root))
            return;
        if (framed(w))
            whole(w);
        if (const auto *bar = qobject_cast<const QToolBar *>(w))
            toolbar(bar);
        if (const auto *b = qobject_cast<const QPushButton *>(w)) {
            if (!b->text().isEmpty())
                pushButton(b);
        } else if (const auto *c = qobject_cast<const QCheckBox *>(w)) {
            if (!c->text().isEmpty())
                indicatorButton(c, QStyle::SE_CheckBoxContents);
        } else if (const auto *r = qobject_cast<const QRadioButton *>(w)) {
            if (!r->text().isEmpty())
                indicatorButton(r, QStyle::SE_RadioButtonContents);
        } else if (const auto *t = qobject_cast<const QToolButton *>(w)) {
            toolButton(t);
        } else if (const auto *l = qobject_cast<const QLabel *>(w)) {
            label(l);
        } else if (const auto *g = qobject_cast<const QGroupBox *>(w)) {
            frame(g);
        } else if (const auto *bar = qobject_cast<const QTabBar *>(w)) {
            tabs(bar);
        } else if (const auto *h = qobject_cast<const QHeaderView *>(w)) {
            header(h);
        } else if (const auto *table = qobject_cast<const QTableView *>(w)) {
            titleRows(table);
        }
    }
};

} // namespace

QStringList misfits(QWidget *window)
{
    window->ensurePolished();
    Checker c{window, {}};
    // The title bar (the window manager elides what does not fit).
    if (window->isWindow() && !window->windowTitle().isEmpty()) {
        QFont bold = window->font();
        bold.setBold(true);
        bold.setPointSizeF(kTitlePointSize);
        const int need = QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + kTitleBarChrome;
        if (window->width() < need)
            c.out << QStringLiteral("%1 title \"%2\": needs %3 px, has %4")
                         .arg(windowName(window), window->windowTitle())
                         .arg(need)
                         .arg(window->width());
    }
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Only the window's own controls: a window owned by this one is a window of its own.
        if (w->window() != window)
            continue;
        w->ensurePolished();
        c.visit(w);
    }
    return c.out;
}

QStringList englishButtons(QWidget *window)
{
    static const QStringList words = {QStringLiteral("Cancel"), QStringLiteral("Close"), QStringLiteral("Yes"),
                                      QStringLiteral("No"),     QStringLiteral("Help"),  QStringLiteral("Apply"),
                                      QStringLiteral("Browse"), QStringLiteral("System Info")};
    QStringList out;
    for (const QPushButton *b : window->findChildren<QPushButton *>()) {
        if (b->window() != window || !shownWith(b, window))
            continue;
        QString text = b->text();
        text.remove(u'&');
        while (text.endsWith(u'.'))
            text.chop(1);
        if (words.contains(text.trimmed(), Qt::CaseInsensitive))
            out << QStringLiteral("%1.%2 \"%3\"").arg(windowName(window), nameOf(b), b->text());
    }
    return out;
}

} // namespace CaptionFit
