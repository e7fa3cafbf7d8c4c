/*
 * Gets a program out of its nested event loops so that its main window can close.
 * installProgramEnd routes signals, the session's end and the application's quitting into
 * ProgramEnd and adds the hook that does the work. The hook ends what is open now through
 * EndModalWindows, leaves an event filter for modal windows that come up later, and starts a timer
 * that waits for the outer loop before it calls closeMain.
 */
#include "Platform/Forms/ProgramEndWindows.h"

#include "Platform/Core/ProgramEnd.h"
#include "Platform/Forms/Form.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QSessionManager>
#include <QThread>
#include <QTimer>

namespace Forms {

namespace {

void endModal(QWidget *w, int unloadMode)
{
    if (!w->isVisible() || !w->isWindow() || !w->isModal())
        return;
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->done(QDialog::Rejected);
        return;
    }
    // Unload may delete the form, so the guard is checked before the window is touched again.
    QPointer<QWidget> guard(w);
    if (auto *form = qobject_cast<Form *>(w))
        Unload(form, unloadMode);
    // A form whose QueryUnload keeps it open still leaves its modal loop.
    if (guard && guard->isVisible())
        guard->hide();
}

// After the request a modal window that comes up ends as soon as its loop runs.
class LateModalEnder : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && ProgramEnd::requested()) {
            auto *w = static_cast<QWidget *>(watched);
            if (w->isWindow() && w->isModal()) {
                // Show arrives before the window's own loop has started, so the call is queued to
                // run inside that loop; the window may be gone by then.
                QPointer<QWidget> guard(w);
                QMetaObject::invokeMethod(
                    this, [guard] { if (guard) endModal(guard, programEndUnloadMode()); }, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

} // namespace

void EndModalWindows(int unloadMode)
{
    // Nested menus close one at a time; the bound stops a popup that stays open from looping here
    // for ever.
    for (int n = 0; n < 32; ++n) {
        QWidget *popup = QApplication::activePopupWidget();
        if (!popup)
            break;
        popup->close();
    }
    // Ending one window can delete others, hence guarded pointers.
    QList<QPointer<QWidget>> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        windows.append(w);
    for (const QPointer<QWidget> &w : windows) {
        if (w)
            endModal(w, unloadMode);
    }
}

int programEndUnloadMode()
{
    return ProgramEnd::reason() == ProgramEnd::Reason::Session ? vbAppWindows : vbAppTaskManager;
}

void installProgramEnd(std::function<void(int unloadMode)> closeMain, int graceMs)
{
    ProgramEnd::installSignalHandlers(graceMs);
    auto *app = qApp;
    QObject::connect(app, &QGuiApplication::commitDataRequest, app,
                     [](QSessionManager &) { ProgramEnd::request(ProgramEnd::Reason::Session); });
    QObject::connect(app, &QCoreApplication::aboutToQuit, app,
                     [] { ProgramEnd::request(ProgramEnd::Reason::Session); });
    ProgramEnd::addHook([app, closeMain = std::move(closeMain)] {
        // Static, so a second run of the hook installs no second filter.
        static LateModalEnder *ender = nullptr;
        if (!ender) {
            ender = new LateModalEnder(app);
            app->installEventFilter(ender);
        }
        EndModalWindows(programEndUnloadMode());
        // The main window closes from the outermost loop, never under a modal window's code.
        auto *timer = new QTimer(app);
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, closeMain] {
            // The main loop alone is level 1; a modal loop inside it makes 2, and the timer looks
            // again 10 ms later.
            if (ProgramEnd::requested() && QThread::currentThread()->loopLevel() > 1)
                return;
            // Stopped first, because closeMain may run a loop in which the timer would fire again.
            timer->stop();
            timer->deleteLater();
            // A request withdrawn (tests reset it) closes nothing.
            if (closeMain && ProgramEnd::requested())
                closeMain(programEndUnloadMode());
        });
        timer->start();
    });
}

} // namespace Forms
