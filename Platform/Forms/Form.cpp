/*
 * Implements a VB form on a QWidget whose layout stacks an optional menu bar over a client widget
 * that holds the controls. Show runs the load once, then shows the window, and for a modal form
 * waits in a local event loop until the hidden signal; runUnload asks the handlers, hides the form
 * and so ends that wait. Sizes asked for while the form is hidden are kept as pending values, with
 * -1 for none, and applied again in showEvent, when menu bar and frame are known. With key preview
 * on, an application-wide event filter offers keys to the form before its controls get them. Menu
 * bars share one style that caches drawn titles.
 */
#include "Platform/Forms/Form.h"

#include <QAbstractItemView>

#include "Platform/Forms/KeyCodes.h"
#include "Platform/Forms/Menu.h"
#include "Platform/Forms/Twips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>

namespace Forms {

namespace {

// The colours of a palette, each group's and role's, as one number: palettes of equal colours
// made apart (each window's own copy) give the same.
size_t paletteDigest(const QPalette &palette)
{
    size_t digest = size_t(palette.currentColorGroup());
    for (int g = 0; g < QPalette::NColorGroups; ++g)
        for (int r = 0; r < QPalette::NColorRoles; ++r) {
            const QBrush &b = palette.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r));
            // Multiplying before each xor makes the position count: two roles that swap colours
            // give another number.
            digest = digest * 1000003u ^ size_t(b.color().rgba64()) ^ (size_t(b.style()) << 56);
        }
    return digest;
}

// What a menu bar's title looks like: all its style draws it from.
struct TitleLook {
    QString text;
    uint state = 0;
    QSize size;
    size_t palette = 0;
    QFont font, titleFont;
    qint64 icon = 0;
    int kind = 0;
    qreal ratio = 1;
    bool operator==(const TitleLook &o) const
    {
        return text == o.text && state == o.state && size == o.size && palette == o.palette && font == o.font &&
               titleFont == o.titleFont && icon == o.icon && kind == o.kind && ratio == o.ratio;
    }
};

// The title font and the ratio are left out, which is allowed: looks that differ only there share
// a hash and operator== tells them apart. A field added here must also be compared there, or equal
// looks could hash differently.
size_t qHash(const TitleLook &l, size_t seed = 0)
{
    return qHashMulti(seed, l.text, l.state, l.size.width(), l.size.height(), l.palette, l.font, l.icon, l.kind);
}

// The style of the forms' menu bars: each title is drawn once per look and copied from then on.
// A menu bar paints all its titles whenever one changes (a menu opened or closed, a title
// hovered), and shaping a caption costs more than its copy.
class MenuBarStyle : public QProxyStyle {
public:
    // Built from the style's name, so the proxy gets a base style of its own; given the
    // application's style object it would take ownership of it.
    MenuBarStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *title = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        // Only a plain, opaque, unscaled title can be replaced by a copied pixmap. Anything else,
        // and an empty rectangle that would give a null pixmap, is drawn directly.
        if (element != CE_MenuBarItem || !title || title->rect.isEmpty() ||
            painter->worldTransform().type() > QTransform::TxTranslate || painter->opacity() != 1.0 ||
            painter->compositionMode() != QPainter::CompositionMode_SourceOver) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        TitleLook look;
        look.text = title->text;
        look.state = uint(title->state);
        look.size = title->rect.size();
        // The cache key is cheap but differs between equal palettes made apart, so it only finds
        // the digest, and the digest goes into the look. This saves walking all the brushes on
        // each paint.
        auto digest = m_palettes.constFind(title->palette.cacheKey());
        if (digest == m_palettes.cend()) {
            // Emptied before the insert, so the iterator taken from the insert stays valid.
            if (m_palettes.size() >= 64)
                m_palettes.clear();
            digest = m_palettes.insert(title->palette.cacheKey(), paletteDigest(title->palette));
        }
        look.palette = *digest;
        look.font = painter->font();
        look.titleFont = title->font;
        look.icon = title->icon.cacheKey();
        // Packs two small enums into one number: right to left (1) with a separator (2) gives 18.
        look.kind = int(title->direction) * 16 + int(title->menuItemType);
        look.ratio = painter->device()->devicePixelRatio();
        auto found = m_titles.constFind(look);
        if (found == m_titles.cend()) {
            // Sized in device pixels: a 60 by 20 title at ratio 1.5 gets a 90 by 30 pixmap, which
            // the ratio set next makes count as 60 by 20 again.
            QPixmap pixmap(look.size * look.ratio);
            pixmap.setDevicePixelRatio(look.ratio);
            // A new pixmap's contents are undefined, so it gets the bar's ground colour before the
            // title is drawn.
            pixmap.fill(title->palette.window().color());
            QPainter p(&pixmap);
            // The new painter starts with defaults; the caller's settings are carried over so the
            // copy looks like a direct draw.
            p.setFont(painter->font());
            p.setPen(painter->pen());
            p.setBrush(painter->brush());
            p.setRenderHints(painter->renderHints());
            p.setLayoutDirection(painter->layoutDirection());
            QStyleOptionMenuItem at(*title);
            // The pixmap holds the title alone, so the title is drawn at its origin. Its place in
            // the bar is no part of the look, and a title that moves still finds its pixmap.
            at.rect.moveTo(0, 0);
            QProxyStyle::drawControl(element, &at, &p, widget);
            p.end();
            // Looks come and go with captions and palettes; a few hundred is more than a window has.
            if (m_titles.size() >= 512)
                m_titles.clear();
            found = m_titles.insert(look, pixmap);
        }
        painter->drawPixmap(title->rect.topLeft(), *found);
    }

private:
    // Both caches are mutable because drawControl is const.
    mutable QHash<TitleLook, QPixmap> m_titles;
    mutable QHash<qint64, size_t> m_palettes;
};

// One style for the menu bars of all forms, over the application's style.
QStyle *menuBarStyle()
{
    // Made at the first call, which needs the application to exist. QWidget::setStyle takes no
    // ownership, so the application is made the parent.
    static MenuBarStyle *style = [] {
        auto *s = new MenuBarStyle;
        s->setParent(qApp);
        return s;
    }();
    return style;
}

} // namespace

// Qt::Window keeps a form with an owner a window of its own; without it the form would be embedded
// in the owner as a child.
Form::Form(const QString &name, QWidget *owner)
    : QWidget(owner, owner ? Qt::Window : Qt::WindowFlags())
    , Control(this, name)
    , m_layout(new QVBoxLayout(this))
    , m_client(new QWidget(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_layout->addWidget(m_client, 1);
    m_client->setObjectName(QStringLiteral("__client"));
    // VB's size of a new form.
    resize(Twips::toPixelsX(4800), Twips::toPixelsY(3600));
}

Form::~Form()
{
    if (m_keyPreview)
        qApp->removeEventFilter(this);
    // Controls go while the form's members still stand.
    delete m_client;
    // Cleared so that findControl, which tests it, finds nothing instead of reading a deleted
    // widget.
    m_client = nullptr;
}

double Form::Left() const { return Twips::fromPixelsX(frameGeometry().x()); }
double Form::Top() const { return Twips::fromPixelsY(frameGeometry().y()); }
double Form::Width() const { return Twips::fromPixelsX(frameGeometry().width()); }
double Form::Height() const { return Twips::fromPixelsY(frameGeometry().height()); }
// move() also sets WA_Moved, the mark by which centreOnOwner sees that code placed the form.
void Form::setLeft(double t) { move(Twips::toPixelsX(t), frameGeometry().y()); }
void Form::setTop(double t) { move(frameGeometry().x(), Twips::toPixelsY(t)); }

// Drops any pending outer size, so the last size asked for wins. On a hidden form the client size
// stays pending, since a menu bar added later changes the height needed; on a visible one it is
// settled at once.
void Form::setClientSize(double widthTwips, double heightTwips)
{
    m_outerWidth = m_outerHeight = -1;
    m_clientWidth = widthTwips;
    m_clientHeight = heightTwips;
    applyClientSize();
    if (isVisible())
        m_clientWidth = m_clientHeight = -1;
}

void Form::applyClientSize()
{
    // isVisibleTo also holds before the form is shown, so the menu bar counts while hidden. A
    // client height of 240 pixels under a bar of 22 resizes the form to 262.
    const int menu = m_menuBar && m_menuBar->isVisibleTo(this) ? m_menuBar->sizeHint().height() : 0;
    resizeFixed(Twips::toPixelsX(m_clientWidth), Twips::toPixelsY(m_clientHeight) + menu);
}

void Form::resizeFixed(int w, int h)
{
    if (!m_fixed) {
        resize(w, h);
        return;
    }
    // A fixed size is a minimum equal to the maximum and would clamp the resize, so both limits
    // are lifted first and the size reached is pinned afterwards.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(w, h);
    setFixedSize(size());
}

// setWindowFlags hides a window that is showing, so this belongs before Show. m_fixed is set
// before resizeFixed, which otherwise would not pin the current size.
void Form::setFixedDialog(bool controlBox)
{
    Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (controlBox)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    setWindowFlags(flags);
    m_fixed = true;
    resizeFixed(width(), height());
}

void Form::setFixedToolWindow()
{
    setWindowFlags(Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    m_fixed = true;
    resizeFixed(width(), height());
}

// Takes an outer width, while Qt resizes the inner one: 330 pixels with a frame of 10 gives 320,
// and never less than 0. While the form is hidden the frame may still read as 0, so the width is
// also kept for showEvent to apply again. A pending client size is dropped, as the later call
// overrides it.
void Form::setWidth(double t)
{
    m_clientWidth = m_clientHeight = -1;
    const int frame = frameGeometry().width() - width();
    resizeFixed(std::max(0, Twips::toPixelsX(t) - frame), height());
    if (!isVisible())
        m_outerWidth = t;
}

// Works as setWidth does, on the height; each keeps its own pending value, so one can be set
// without the other.
void Form::setHeight(double t)
{
    m_clientWidth = m_clientHeight = -1;
    const int frame = frameGeometry().height() - height();
    resizeFixed(width(), std::max(0, Twips::toPixelsY(t) - frame));
    if (!isVisible())
        m_outerHeight = t;
}

void Form::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // A client size and an outer size are never pending together, as setting one kind clears the
    // other.
    if (m_clientWidth >= 0 && m_clientHeight >= 0) {
        applyClientSize();
        m_clientWidth = m_clientHeight = -1;
    }
    // The frame is known only once the window is shown: an outer size set before applies now.
    if (m_outerWidth >= 0 || m_outerHeight >= 0) {
        // Copied and cleared first, so the pending values are used for one showing only; -1 leaves
        // that side as it is.
        const double w = m_outerWidth, h = m_outerHeight;
        m_outerWidth = m_outerHeight = -1;
        if (w >= 0)
            setWidth(w);
        if (h >= 0)
            setHeight(h);
    }
    // Comes last because centring needs the final outer size.
    centreOnOwner();
}

void Form::centreOnOwner()
{
    // A form whose code placed it (Left / Top, Move) keeps that place; the centred place counts as
    // placed too, so a form shown again stays where it was left.
    QWidget *owner = parentWidget() ? parentWidget()->window() : m_modalOwner.data();
    if (!isWindow() || !owner || testAttribute(Qt::WA_Moved))
        return;
    const QRect around = owner->frameGeometry();
    const QSize size = frameGeometry().size();
    // An owner at x 100, 800 wide, and a form 300 wide give 100 + 250 = 350.
    QPoint at(around.x() + (around.width() - size.width()) / 2, around.y() + (around.height() - size.height()) / 2);
    if (QScreen *screen = owner->screen()) {
        const QRect area = screen->availableGeometry();
        // right() is the last pixel inside, hence the + 1: on an area from 0 to 1919 a form 300
        // wide may start at 1620 at most. The inner max keeps the upper bound from falling below
        // the lower, which std::clamp requires; a form larger than the screen then starts at its
        // left or top edge.
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - size.width())));
        at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - size.height())));
    }
    move(at);
}

double Form::ScaleWidth() const { return Twips::fromPixelsX(m_client->width()); }
double Form::ScaleHeight() const { return Twips::fromPixelsY(m_client->height()); }

int Form::WindowState() const
{
    // Tested first because a window can be minimised and maximised at once, and then counts as
    // minimised.
    if (isMinimized())
        return vbMinimized;
    if (isMaximized())
        return vbMaximized;
    return vbNormal;
}

// Any value other than minimised or maximised gives the normal state.
void Form::setWindowStateValue(int state)
{
    setWindowState(state == vbMinimized ? Qt::WindowMinimized : state == vbMaximized ? Qt::WindowMaximized : Qt::WindowNoState);
}

// The filter sits on the application because a key goes straight to the focused control, not
// through the form. It therefore sees the events of other windows too, and eventFilter has to sort
// them out.
void Form::setKeyPreview(bool on)
{
    if (on == m_keyPreview)
        return;
    m_keyPreview = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

void Form::runLoad()
{
    if (m_loaded)
        return;
    // Set before the signal, so a Load handler that calls Show or runLoad does not start the load
    // again.
    m_loaded = true;
    // The menus are in place by now: a client size asked for before counts the menu bar, and
    // with the native window made the outer size the load reads counts the frame where the
    // platform knows it already.
    if (m_clientWidth >= 0 && m_clientHeight >= 0) {
        if (isWindow())
            (void)winId();
        // The pending size is not cleared here, so showEvent applies it once more with the final
        // menu bar.
        applyClientSize();
    }
    emit Load();
}

void Form::Show(int modal, QWidget *owner)
{
    // Changing the parent would drop the window flag, so it is passed again. Without an owner
    // argument the form keeps the parent it has.
    if (owner && owner != parentWidget())
        setParent(owner, windowFlags() | Qt::Window);
    runLoad();
    if (modal == vbModal) {
        // A modal form given no owner belongs to the window active when it opens.
        QWidget *active = QApplication::activeWindow();
        // Asked after the load, so windows that a Load handler opened or closed are accounted for.
        // As a QPointer it turns null if that window is destroyed during the wait.
        m_modalOwner = !parentWidget() && active != this ? active : nullptr;
        setWindowModality(Qt::ApplicationModal);
        QEventLoop loop;
        // Connected before show(), so that no hide can go unnoticed.
        connect(this, &Form::hidden, &loop, &QEventLoop::quit);
        show();
        // A form closed while it was being shown (its load served events) ends the wait at once.
        if (isVisible())
            loop.exec();
        // The window it was shown over is active again, its keys and shortcuts with it.
        QWidget *owner = parentWidget() ? parentWidget()->window() : m_modalOwner.data();
        m_modalOwner = nullptr;
        setWindowModality(Qt::NonModal);
        // The owner is activated only when this form is really hidden.
        if (owner && owner->isVisible() && !isVisible())
            owner->activateWindow();
        return;
    }
    show();
}

// Emits QueryUnload, then Unload; a handler that sets Cancel to anything but 0 stops the sequence
// and the form stays loaded and as it was. The form object is not deleted: with m_loaded cleared,
// the next Show emits Load again.
bool Form::runUnload(int mode)
{
    if (m_unloading)
        return true;
    int cancel = 0;
    emit QueryUnload(cancel, mode);
    if (cancel)
        return false;
    emit Unload(cancel);
    if (cancel)
        return false;
    // hide() emits hidden, which ends a modal Show; an unload or a close arriving meanwhile is
    // answered with true, without asking the handlers again.
    m_unloading = true;
    hide();
    m_unloading = false;
    m_loaded = false;
    return true;
}

// A cancelled unload ignores the event, which keeps the window open.
void Form::closeEvent(QCloseEvent *e)
{
    if (m_unloading || runUnload(vbFormControlMenu))
        e->accept();
    else
        e->ignore();
}

void Form::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    emit Resize();
}

void Form::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    // The event does not say which way the activation went, so the window is asked.
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            emit Activate();
        else
            emit Deactivate();
    }
}

void Form::hideEvent(QHideEvent *e)
{
    QWidget::hideEvent(e);
    // The modal loop in Show waits for this signal, so it ends whether the form was hidden,
    // unloaded or closed.
    emit hidden();
}

void Form::mousePressEvent(QMouseEvent *e)
{
    QWidget::mousePressEvent(e);
    // Fractions of a pixel are cut off before the conversion to twips.
    const QPointF at = e->position();
    emit MouseDown(vbButton(e->button()), shiftState(e->modifiers()), Twips::fromPixelsX(int(at.x())),
                   Twips::fromPixelsY(int(at.y())));
}

void Form::mouseReleaseEvent(QMouseEvent *e)
{
    QWidget::mouseReleaseEvent(e);
    const QPointF at = e->position();
    emit MouseUp(vbButton(e->button()), shiftState(e->modifiers()), Twips::fromPixelsX(int(at.x())),
                 Twips::fromPixelsY(int(at.y())));
}

namespace {

// An editor a list opens over one of its items (a label being renamed): it is no control of the
// form, and its keys reach no form's preview.
bool isItemEditor(const QWidget *w)
{
    // child trails one step behind parent, so at the nearest item view it tells by which branch w
    // hangs there. An editor comes up through the viewport and gives true; a scroll bar does not,
    // and the viewport itself is excluded.
    for (const QWidget *child = w, *parent = w ? w->parentWidget() : nullptr; parent;
         child = parent, parent = parent->parentWidget()) {
        if (const auto *view = qobject_cast<const QAbstractItemView *>(parent))
            return child == view->viewport() && w != child;
    }
    return false;
}

} // namespace

bool Form::eventFilter(QObject *watched, QEvent *event)
{
    if (m_keyPreview && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && !isItemEditor(qobject_cast<QWidget *>(watched))) {
        auto *w = qobject_cast<QWidget *>(watched);
        // A key the receiver passes on reaches its parents as the same event: preview it once.
        const bool propagated = event == m_lastPreviewed && m_lastTarget && w && w != m_lastTarget
            && w->isAncestorOf(m_lastTarget);
        // isAncestorOf stops at window borders, so keys typed in a dialog owned by this form are
        // not previewed here. Watched objects that are not widgets give a null w and pass through.
        if (w && !propagated && (w == this || isAncestorOf(w))) {
            // The event pointer is only compared, never read. A later event may reuse the address,
            // which is why the test above also wants w to be a parent of the last target.
            m_lastPreviewed = event;
            m_lastTarget = w;
            auto *k = static_cast<QKeyEvent *>(event);
            // Not const: the handlers get it by reference, and setting it to 0 swallows the key.
            int code = vbKeyCode(k->key(), k->modifiers());
            const int shift = shiftState(k->modifiers());
            bool consumed = false;
            if (event->type() == QEvent::KeyPress) {
                // A code of 0 means the key has none, so no KeyDown is sent and the 0 is not
                // mistaken for a swallowed key.
                if (code) {
                    emit KeyDown(code, shift);
                    consumed = code == 0;
                }
                // Only keys that produce text give a KeyPress: "a" sends 97, an arrow key nothing,
                // and neither do combinations with Ctrl or Alt. It is sent even when KeyDown has
                // swallowed the key.
                if (!k->text().isEmpty() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                    int ascii = k->text().at(0).unicode();
                    emit KeyPress(ascii);
                    consumed = consumed || ascii == 0;
                }
            } else if (code) {
                emit KeyUp(code, shift);
                consumed = code == 0;
            }
            // Returning true keeps the event from the control it was meant for.
            if (consumed)
                return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Searches the client area at all depths, so controls inside containers are found too. The vbIndex
// property marks the widgets that are controls; inner parts of a control without it are skipped. A
// negative index takes the first match, while index 2 takes only the element numbered 2.
QWidget *Form::findControl(const QString &name, int index) const
{
    if (!m_client)
        return nullptr;
    const auto all = m_client->findChildren<QWidget *>(name);
    for (QWidget *w : all) {
        const QVariant i = w->property("vbIndex");
        if (!i.isValid())
            continue;
        if (index < 0 || i.toInt() == index)
            if (dynamic_cast<Control *>(w))
                return w;
    }
    return nullptr;
}

QList<Control *> Form::ControlList() const
{
    QList<Control *> out;
    for (QWidget *w : m_client->findChildren<QWidget *>())
        if (w->property("vbIndex").isValid())
            if (auto *c = dynamic_cast<Control *>(w))
                out << c;
    return out;
}

// Controls with a negative index are no array elements and are left out. LoadElement relies on the
// sorting, as it copies the first element.
QList<Control *> Form::ControlArray(const QString &name) const
{
    QList<Control *> out;
    for (QWidget *w : m_client->findChildren<QWidget *>(name))
        if (auto *c = dynamic_cast<Control *>(w); c && c->Index() >= 0)
            out << c;
    std::sort(out.begin(), out.end(), [](Control *a, Control *b) { return a->Index() < b->Index(); });
    return out;
}

void Form::RemoveControl(const QString &name, int index)
{
    QWidget *w = findControl(name, index);
    if (!w)
        Vb::raise(errControlNotFound, QStringLiteral("Control '%1' not found").arg(name));
    // Destroyed at once, so pointers to the control are invalid after this call; the parent drops
    // it from its children by itself.
    delete w;
}

// Created on first use, so a form without menus has no bar and applyClientSize adds no height for
// one.
QMenuBar *Form::menuBar()
{
    if (!m_menuBar) {
        m_menuBar = new QMenuBar(this);
        m_menuBar->setStyle(menuBarStyle());
        m_layout->setMenuBar(m_menuBar);
    }
    return m_menuBar;
}

Menu *Form::AddMenu(const QString &name, const QString &caption, Menu *parent, int index)
{
    auto *m = new Menu(this, name, caption, parent, index);
    m_menus << m;
    // Only top-level menus go on the bar; for the others the parent is given to the Menu
    // constructor above.
    if (!parent)
        menuBar()->addAction(m->action());
    return m;
}

// Ignores case in the name, unlike findControl, and searches in the order the menus were added. A
// missing menu raises an error and never returns null.
Menu *Form::Menus(const QString &name, int index) const
{
    for (Menu *m : m_menus)
        if (m->Name().compare(name, Qt::CaseInsensitive) == 0 && (index < 0 || m->Index() == index))
            return m;
    Vb::raise(errControlNotFound, QStringLiteral("Control '%1' not found").arg(name));
}

QList<Menu *> Form::MenuList() const { return m_menus; }

void Form::PopupMenu(Menu *menu, double x, double y)
{
    QPoint at = QCursor::pos();
    // Both coordinates must be given: with x 300 and y left at -1 the menu opens at the mouse
    // pointer.
    if (x >= 0 && y >= 0)
        at = m_client->mapToGlobal(QPoint(Twips::toPixelsX(x), Twips::toPixelsY(y)));
    // exec returns only when the menu has closed.
    menu->subMenu()->exec(at);
}

} // namespace Forms
