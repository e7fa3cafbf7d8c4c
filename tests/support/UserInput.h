#pragma once
// A user's hands for the window tests: mouse and key events delivered through the window
// system's queue (the path a real click or key press takes: popups, grabs, shortcuts, focus),
// never a handler called or a signal emitted. Each call waits until its events are handled.
//
// Menus are found by caption: '&' and the key text after a tab are ignored, so "&Вид" and
// "Вид" name the same title and "Почта\tAlt+E" matches "Почта".

#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>

class QAbstractItemView;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace UserInput {

// A caption as a user reads it: without '&' markers and the key text after a tab.
QString plainCaption(const QString &caption);

// Mouse at a point of a widget (its own coordinates), through the top-level window.
void click(QWidget *widget, QPoint at, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void doubleClick(QWidget *widget, QPoint at, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// The mouse moved to a point of a widget, no button held.
void move(QWidget *widget, QPoint at);
// The left button pressed at a point of a widget, the mouse moved by offset in a few steps with
// the button held, and released there: a drag, through the top-level window.
void drag(QWidget *widget, QPoint from, QPoint offset);
// In the middle of the widget (a button, a toolbar button where it is drawn).
void press(QWidget *widget, Qt::MouseButton button = Qt::LeftButton);

// Keys to the widget that has the keyboard focus (the active window when none has it).
void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Text typed character by character into the focused widget.
void type(const QString &text);

// The row of a list whose display text in column 0 (or column) is text; invalid when none.
QModelIndex rowWithText(QAbstractItemView *view, const QString &text, int column = 0);
// Rows pressed at their drawn place (scrolled into view first): left click, Ctrl+click,
// Shift+click, right-click by button and modifiers.
void clickRow(QAbstractItemView *view, const QModelIndex &row, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              Qt::MouseButton button = Qt::LeftButton);
void doubleClickRow(QAbstractItemView *view, const QModelIndex &row);

// The action of a menu by its plain caption (visible items only); nullptr when none.
QAction *actionByCaption(const QList<QAction *> &actions, const QString &caption);

// Opens the menu bar's title and chooses the items of path below it (sub-menus opened by
// hovering and clicking, as a user does). path[0] is the title; a path of one title clicks the
// title itself. Empty when chosen, else why not (not found, disabled, hidden, no popup).
QString chooseMenu(QMenuBar *bar, const QStringList &path);
// Chooses path inside the popup menu now open (a context menu shown by exec included).
QString chooseInPopup(const QStringList &path);
// Runs what (a right-click, a key) that opens a popup menu running its own loop, and chooses
// path in it once it is shown; the popup is closed when path is not found. Empty when chosen.
QString chooseInPopupOpenedBy(const std::function<void()> &what, const QStringList &path, int timeoutMs = 5000);
// The captions of the visible items of the open popup (separators as "-"); empty when none.
QStringList popupCaptions();
// Closes every open popup with Escape.
void closePopups();

// Runs what (a click, a key) and closes, as a user does, every window it shows: a modal one from
// inside its own loop, the others once it returns. eachTick runs meanwhile too, for a window
// that waits for an answer of its own (it returns true when it answered one). True when a
// window was shown.
bool closeWindowsShownBy(const std::function<void()> &what, const std::function<bool()> &eachTick = {});

// Waits (handling events) until done holds; false when timeoutMs passed first.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 5000);

} // namespace UserInput
