/*
 * Checks each control handed over, stores what its painter needs in dynamic properties, and gives
 * it to the GlimraPainters filter under a kind name, or to GlimraDataBar for a navigator bar.
 * These registrations do nothing unless themeActive() holds and the control has the expected
 * class; a null control is ignored. The object has no fields: kindOf() reads the registration back
 * from the widget, and several methods use it to leave a registered control alone.
 * MakeTransparentPicture stands apart, changing its picture box directly and raising errors.
 */
#include "Glimra/MakeGlimra.h"

#include "Glimra/GlimraDataBar.h"
#include "Glimra/GlimraDraw.h"
#include "Glimra/GlimraPainters.h"
#include "Glimra/GlimraTabs.h"
#include "Platform/Core/VbError.h"
#include "Platform/Forms/DataBar.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PictureBox.h"
#include "Platform/Forms/PlainControls.h"
#include "Platform/Forms/StatusBar.h"
#include "Platform/Forms/UpDown.h"

#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

MakeGlimra &MakeGlimra::instance()
{
    static MakeGlimra glimra;
    return glimra;
}

// The environment is read on each call, trimmed and in lower case, so " Off " counts as off. A
// value such as "on" forces nothing, because the Qt style is still tested. That test compares the
// whole name, so "windowsvista" is not taken for the classic style. Without an application object
// the answer is false.
bool MakeGlimra::themeActive()
{
    const QByteArray setting = qgetenv("TOVREL_VISUAL_STYLE").trimmed().toLower();
    if (setting == "0" || setting == "off" || setting == "classic")
        return false;
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()); app && app->style())
        if (app->style()->name().compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0)
            return false;
    return QCoreApplication::instance() != nullptr;
}

void MakeGlimra::MakeXPProgressbar(QWidget *c)
{
    if (themeActive() && qobject_cast<QProgressBar *>(c))
        GlimraPainters::instance().watch(c, "Progress");
}

void MakeGlimra::MakeXPStatusBar(QWidget *c)
{
    if (themeActive() && qobject_cast<Forms::StatusBar *>(c))
        GlimraPainters::instance().watch(c, "Status");
}

void MakeGlimra::MakeXPSStab(QWidget *c)
{
    auto *tabs = qobject_cast<QTabWidget *>(c);
    if (!themeActive() || !tabs)
        return;
    QTabBar *bar = tabs->tabBar();
    // A second call must stop here, or the lambda below would be connected again and run twice for
    // each tab change.
    if (!kindOf(c).isEmpty())
        return;
    tabs->setProperty("TabHot", -1);
    tabs->setMouseTracking(true);
    bar->setMouseTracking(true);
    // The dialog draws the whole strip; Qt's bar must not add scroll arrows of its own.
    bar->setUsesScrollButtons(false);
    QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [tabs] { tabs->update(); });
    GlimraPainters::instance().watch(c, "SStab");
    GlimraPainters::instance().watch(bar, "TabBar");
}

void MakeGlimra::MakeXPButton(QWidget *c) { MakeXPButtonEx(c, vbDefaultAlign, vbDefaultAlign, nullptr); }

void MakeGlimra::MakeXPButtonEx(QWidget *c, int imageAlignment, int textAlignment, QWidget *pictureBox)
{
    // A button that is already registered keeps its first placement; after that only its picture
    // can change, through SetButtonPicture.
    if (!themeActive() || !c || !kindOf(c).isEmpty())
        return;
    if (!qobject_cast<Forms::CommandButton *>(c) && !qobject_cast<Forms::CheckBox *>(c) && !qobject_cast<Forms::OptionButton *>(c))
        return;
    c->setProperty("ImageAlign", imageAlignment);
    c->setProperty("TextAlign", textAlignment);
    if (auto *box = qobject_cast<Forms::PictureBox *>(pictureBox)) {
        // The themed button draws the picture itself; the stand-in box goes out of sight.
        const Forms::Picture picture = box->Picture().isNull() ? box->Image() : box->Picture();
        c->setProperty("GlimraPicture", picture.pixmap());
        box->hide();
    }
    GlimraPainters::instance().watch(c, "Button");
}

void MakeGlimra::SetButtonPicture(QWidget *c, const QPixmap &picture)
{
    // The style is not tested here, so a registered button takes the new picture even while the
    // style is off. The explicit update() is needed because setting a dynamic property does not
    // repaint a widget by itself.
    if (c && kindOf(c) == QLatin1String("Button")) {
        c->setProperty("GlimraPicture", picture);
        c->update();
    }
}

void MakeGlimra::MakeXPUpDown(QWidget *c)
{
    auto *upDown = qobject_cast<Forms::UpDown *>(c);
    if (!themeActive() || !upDown)
        return;
    for (QToolButton *arrow : upDown->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        arrow->setMouseTracking(true);  // the moves without a button, for the hot half
        GlimraPainters::instance().watch(arrow, "UpDownArrow");
    }
    GlimraPainters::instance().watch(c, "UpDown");
}

void MakeGlimra::MakeXPListview(QWidget *c)
{
    auto *list = qobject_cast<Forms::ListView *>(c);
    if (!themeActive() || !list || !kindOf(c).isEmpty())
        return;
    // The list view itself is not given to the filter. Its property is set by hand so that
    // isRegistered() knows it and a second call stops above; the filter gets the two views and the
    // header instead.
    c->setProperty("Glimra", QStringLiteral("Listview"));
    GlimraPainters::instance().watch(list->iconView(), "ListviewFrame");
    GlimraPainters::instance().watch(list->reportView(), "ListviewFrame");
    QHeaderView *header = list->reportView()->header();
    // A QHeaderView is a scroll area, so its painting and mouse moves arrive at the viewport and
    // not at the header widget.
    header->viewport()->setMouseTracking(true);
    GlimraPainters::instance().watch(header->viewport(), "Header");
}

void MakeGlimra::MakeXPToolbar(QWidget *c)
{
    auto *bar = qobject_cast<QToolBar *>(c);
    if (!themeActive() || !bar || !kindOf(c).isEmpty())
        return;
    GlimraPainters::instance().watch(c, "Toolbar");
    // Only the buttons present now are found, and a second call returns early, so a toolbar needs
    // its buttons before it is registered.
    for (QToolButton *b : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        GlimraPainters::instance().watch(b, "ToolbarButton");
}

void MakeGlimra::MakeXPFrame(QWidget *c)
{
    if (themeActive() && qobject_cast<QGroupBox *>(c))
        GlimraPainters::instance().watch(c, "Frame");
}

void MakeGlimra::MakeXPData(QObject *data, QWidget *)
{
    // A data control shown through its navigator bar is painted by the library.
    if (auto *bar = qobject_cast<Forms::DataBar *>(data); bar && themeActive())
        GlimraDataBar::install(bar);
}

void MakeGlimra::MakeTransparentPicture(QWidget *c)
{
    // No errors are trapped: what is no picture box fails, and the caller gets the error.
    if (!c)
        Vb::raise(Vb::errObjectNotSet);
    auto *box = qobject_cast<Forms::PictureBox *>(c);
    if (!box)
        Vb::raise(Vb::errObjectDoesntSupport);
    // A box without extent still counts as one pixel, since QPainter cannot draw on a null image.
    const QSize size = box->size().expandedTo(QSize(1, 1));
    // A picture that is already an icon is kept, so calling again only renews the ground under it.
    if (box->Picture().type() != Forms::Picture::vbPicTypeIcon) {
        // What the box shows now, with its BackColor left out, becomes its icon picture.
        QImage shown(size, QImage::Format_ARGB32);
        // Starting from BackColor gives whatever the picture leaves uncovered the colour that is
        // masked out below.
        shown.fill(GlimraDraw::TranslateColor(box->BackColor()));
        {
            QPainter p(&shown);
            p.drawPixmap(0, 0, box->Image().pixmap());
        }
        const QImage masked = GlimraDraw::MaskedImage(shown, GlimraDraw::TranslateColor(box->BackColor()));
        box->setPicture(Forms::Picture(QPixmap::fromImage(masked), Forms::Picture::vbPicTypeIcon));
        box->Cls();
    }
    // The box's persistent image: what the container shows under it, the icon over that.
    QPixmap ground(size);
    ground.fill(GlimraDraw::TranslateColor(box->BackColor()));
    {
        QPainter p(&ground);
        GlimraDraw::FillParentBackground(p, box);
        p.drawPixmap(0, 0, box->Picture().pixmap());
    }
    box->Cls();
    box->PaintPicture(Forms::Picture(ground), 0, 0);
}

bool MakeGlimra::isRegistered(const QWidget *control) const { return !kindOf(control).isEmpty(); }

QString MakeGlimra::kindOf(const QWidget *control) const
{
    return control ? control->property("Glimra").toString() : QString();
}

QRect MakeGlimra::drawnTabRect(const QTabWidget *tabs, int tab) const
{
    if (!tabs || tab < 0 || tab >= tabs->count())
        return {};
    if (kindOf(tabs) == QLatin1String("SStab") && themeActive())
        return GlimraTabs::layout(tabs).tabs.value(tab);
    const QTabBar *bar = tabs->tabBar();
    // tabRect() is in the bar's own coordinates: a tab at 60, 0 in a bar at 0, 176 lies at 60, 176
    // in the dialog.
    return bar->tabRect(tab).translated(bar->pos());
}
