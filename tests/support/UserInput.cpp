/*
 * Turns test steps into mouse and key events for the QWindow behind a widget. Mouse calls map a
 * widget point to its top-level window, move there first, send the button events and then process
 * what is pending; keys go to the window keyWindow picks at that moment. The menu functions build
 * on this: plainCaption finds the action, its drawn rectangle is clicked, and a failure comes back
 * as text, empty meaning success. Actions that may block in a loop of their own are watched by a
 * QTimer started beforehand. No state is kept between calls beyond Qt's own popup, focus and
 * active window.
 */
#include "tests/support/UserInput.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace UserInput {

namespace {

// The top-level window of a widget and the point in its coordinates; the window is made
// native when it has none yet (a widget shown once has one).
QWindow *windowOf(QWidget *widget, QPoint &at)
{
    QWidget *top = widget->window();
    // Rewrites the caller's point in place, so callers must use it only after this call. For a
    // widget that is itself a window, such as an open menu, the point stays as it was.
    at = widget->mapTo(top, at);
    if (!top->windowHandle())
        top->winId();
    return top->windowHandle();
}

// Handles what is pending and returns without waiting for more; an effect that comes later, from a
// timer for instance, needs waitUntil.
void settle()
{
    QApplication::processEvents();
}

} // namespace

QString plainCaption(const QString &caption)
{
    QString text = caption.section(u'\t', 0, 0);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A '&' at the very end marks nothing and is kept: "A&&B" gives "A&B", "E&xit" gives
        // "Exit", "R&" stays "R&".
        if (text.at(i) == u'&' && i + 1 < text.size()) {
            ++i;  // "&&" is one '&', "&X" is X
        }
        out += text.at(i);
    }
    return out.trimmed();
}

void click(QWidget *widget, QPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    QPointer<QWidget> guard(widget);
    QWindow *window = windowOf(widget, at);
    // The pointer arrives before the button goes down, so hover and enter handling has its turn
    // first, as with a real mouse.
    QTest::mouseMove(window, at);
    QTest::mouseClick(window, button, modifiers, at);
    settle();
}

void move(QWidget *widget, QPoint at)
{
    QWindow *window = windowOf(widget, at);
    QTest::mouseMove(window, at);
    settle();
}

void doubleClick(QWidget *widget, QPoint at, Qt::KeyboardModifiers modifiers)
{
    QWindow *window = windowOf(widget, at);
    QTest::mouseMove(window, at);
    QTest::mouseDClick(window, Qt::LeftButton, modifiers, at);
    settle();
}

void drag(QWidget *widget, QPoint from, QPoint offset)
{
    QWindow *window = windowOf(widget, from);
    QTest::mouseMove(window, from);
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    constexpr int steps = 4;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing makes the last step land exactly on from + offset: an offset
        // of 40 goes 10, 20, 30, 40. Settling at each step lets the widget see separate moves, not
        // one jump.
        QTest::mouseMove(window, from + offset * i / steps);
        settle();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + offset);
    settle();
}

void press(QWidget *widget, Qt::MouseButton button)
{
    // A check box or an option takes clicks on its mark and caption only: aim at the mark.
    QPoint at = widget->rect().center();
    const bool radio = qobject_cast<QRadioButton *>(widget) != nullptr;
    if (radio || qobject_cast<QCheckBox *>(widget)) {
        QStyleOptionButton option;
        // Copies the widget's rectangle and layout direction into the option; the style places the
        // mark from these, so it is also found in a right-to-left layout.
        option.initFrom(widget);
        at = widget->style()
                 ->subElementRect(radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, widget)
                 .center();
    }
    click(widget, at, button);
}

namespace {

// The order matters: an open popup takes the keys even while another window has the focus, so it
// is asked first. Null when no window qualifies, and then key sends nothing.
QWindow *keyWindow()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->window()->windowHandle();
    if (QWindow *w = QGuiApplication::focusWindow())
        return w;
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal->window()->windowHandle();
    if (QWidget *active = QApplication::activeWindow())
        return active->windowHandle();
    return nullptr;
}

} // namespace

void key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (QWindow *w = keyWindow())
        QTest::keyClick(w, key, modifiers);
    settle();
}

void type(const QString &text)
{
    for (const QChar ch : text) {
        // Looked up anew for each character, since the one before may have moved the focus or
        // opened a popup.
        QWindow *w = keyWindow();
        if (!w)
            return;
        // Qt's codes for Latin letters are those of the capitals, so 'a' is sent as Key_A; the
        // typed case survives in the text passed along with the event.
        const Qt::Key code = ch.isLetterOrNumber() ? Qt::Key(ch.toUpper().unicode())
                             : ch == u' '          ? Qt::Key_Space
                                                   : Qt::Key(ch.unicode());
        QTest::sendKeyEvent(QTest::Click, w, code, QString(ch), Qt::NoModifier);
    }
    settle();
}

QModelIndex rowWithText(QAbstractItemView *view, const QString &text, int column)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return {};
    // Starts at the view's own root and descends into child rows, stopping at the first hit; of
    // several rows with the same text the first one found is returned.
    const QModelIndexList found =
        model->match(model->index(0, column, view->rootIndex()), Qt::DisplayRole, text, 1,
                     Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

namespace {

// The result is in viewport coordinates, so callers must click the viewport and not the view.
// Scrolling is settled first because visualRect depends on the scroll position. The centre is that
// of the index's own cell, in its column.
QPoint drawnPlace(QAbstractItemView *view, const QModelIndex &row)
{
    view->scrollTo(row);
    settle();
    return view->visualRect(row).center();
}

} // namespace

void clickRow(QAbstractItemView *view, const QModelIndex &row, Qt::KeyboardModifiers modifiers, Qt::MouseButton button)
{
    click(view->viewport(), drawnPlace(view, row), button, modifiers);
}

void doubleClickRow(QAbstractItemView *view, const QModelIndex &row)
{
    doubleClick(view->viewport(), drawnPlace(view, row));
}

// Both sides go through plainCaption, so the caller may pass the caption with or without markers.
// The first match wins, and a disabled action is returned too: the callers test that themselves to
// report it apart from a missing one.
QAction *actionByCaption(const QList<QAction *> &actions, const QString &caption)
{
    const QString wanted = plainCaption(caption);
    for (QAction *a : actions)
        if (!a->isSeparator() && a->isVisible() && plainCaption(a->text()) == wanted)
            return a;
    return nullptr;
}

namespace {

// Chooses path[from...] in the open menu.
QString chooseIn(QMenu *menu, const QStringList &path, int from)
{
    for (int i = from; i < path.size(); ++i) {
        // A sub-menu may open some time after its item was clicked, so each level is waited for
        // before its items are looked up and measured.
        if (!waitUntil([menu] { return menu->isVisible(); }, 3000))
            return QStringLiteral("the menu of \"%1\" is not shown").arg(path.value(i - 1));
        QAction *a = actionByCaption(menu->actions(), path.at(i));
        if (!a)
            return QStringLiteral("no item \"%1\" in the menu (%2)").arg(path.at(i), popupCaptions().join(u'|'));
        if (!a->isEnabled())
            return QStringLiteral("\"%1\" is disabled").arg(path.at(i));
        const QRect r = menu->actionGeometry(a);
        click(menu, r.center());
        if (i + 1 < path.size()) {
            if (!a->menu())
                return QStringLiteral("\"%1\" has no sub-menu").arg(path.at(i));
            menu = a->menu();
        }
    }
    return {};
}

} // namespace

QString chooseMenu(QMenuBar *bar, const QStringList &path)
{
    if (!bar || path.isEmpty())
        return QStringLiteral("no menu bar");
    if (!waitUntil([bar] { return bar->isVisible(); }, 3000))
        return QStringLiteral("the menu bar is not shown");
    QAction *title = actionByCaption(bar->actions(), path.first());
    if (!title)
        return QStringLiteral("no title \"%1\" on the menu bar").arg(path.first());
    if (!title->isEnabled())
        return QStringLiteral("the title \"%1\" is disabled").arg(path.first());
    click(bar, bar->actionGeometry(title).center());
    if (path.size() == 1)
        return {};
    if (!title->menu())
        return QStringLiteral("the title \"%1\" has no menu").arg(path.first());
    const QString why = chooseIn(title->menu(), path, 1);
    if (!why.isEmpty())
        closePopups();
    return why;
}

QString chooseInPopup(const QStringList &path)
{
    if (!waitUntil([] { return qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr; }, 3000))
        return QStringLiteral("no popup menu is open");
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    // The empty first entry stands where chooseMenu has the title, so that chooseIn can start at 1
    // in both cases.
    const QString why = chooseIn(menu, QStringList{QString()} + path, 1);
    if (!why.isEmpty())
        closePopups();
    return why;
}

QString chooseInPopupOpenedBy(const std::function<void()> &what, const QStringList &path, int timeoutMs)
{
    QString why = QStringLiteral("no popup menu was opened");
    bool done = false;
    QTimer poll;
    poll.setInterval(20);
    QElapsedTimer clock;
    clock.start();
    // When what() blocks in the menu's own loop, this callback still runs inside that loop and
    // makes the choice there, which lets what() return.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done)
            return;
        if (qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            // Set, and the timer stopped, before choosing: chooseInPopup handles events itself,
            // and a further tick would otherwise start a second choice.
            done = true;
            poll.stop();
            why = chooseInPopup(path);
        } else if (clock.elapsed() > timeoutMs) {
            done = true;
            poll.stop();
        }
    });
    poll.start();
    what();
    // For a menu that does not block, what() returns at once and the polling happens here; if the
    // choice was already made, this returns immediately.
    waitUntil([&] { return done; }, timeoutMs);
    poll.stop();
    return why;
}

QStringList popupCaptions()
{
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QStringList out;
    if (!menu)
        return out;
    // Items "Open", a separator and "E&xit" give "Open", "-", "Exit".
    for (QAction *a : menu->actions())
        if (a->isVisible())
            out << (a->isSeparator() ? QStringLiteral("-") : plainCaption(a->text()));
    return out;
}

void closePopups()
{
    // Escape goes to the active popup, so nested menus close one after another. The limit of 10
    // ends the loop if a popup ignores the key.
    for (int i = 0; i < 10 && QApplication::activePopupWidget(); ++i)
        key(Qt::Key_Escape);
}

namespace {

// The windows shown (menus aside).
QSet<QWidget *> shownWindows()
{
    QSet<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->inherits("QMenu"))
            out << w;
    return out;
}

} // namespace

bool closeWindowsShownBy(const std::function<void()> &what, const std::function<bool()> &eachTick)
{
    // Taken before what() runs, so windows already open are left alone: with A and B before and B
    // and C after, only C is closed.
    const QSet<QWidget *> before = shownWindows();
    bool shown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Runs within a modal window's loop while what() is still blocked there; closing the
        // window is what lets what() go on.
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
        if (eachTick && eachTick())
            shown = true;
    });
    watch.start(50);
    what();
    // Gives windows whose showing is still pending a chance to appear, and the watch a chance to
    // tick, before the final comparison.
    QApplication::processEvents();
    watch.stop();
    for (QWidget *w : shownWindows() - before) {
        shown = true;
        w->close();
    }
    QApplication::processEvents();
    return shown;
}

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds succeeds without
    // handling any event, and one met during the last pass still counts. It is called repeatedly
    // and must bear that.
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(5);
    }
    return true;
}

} // namespace UserInput
