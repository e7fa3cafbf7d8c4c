#include "Platform/Core/DoEvents.h"

#include "Platform/Core/ProgramEnd.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace Vb {

namespace {

// How often a wait looks at a condition that no event announces (a file that appears, a
// flag another thread sets). Conditions changed by events are seen as soon as those events
// have been handled.
constexpr int kPollMs = 10;

// The live UserInputHeld objects (the windows' thread only).
int inputHeld = 0;

QEventLoop::ProcessEventsFlags loopFlags()
{
    return inputHeld > 0 ? QEventLoop::ExcludeUserInputEvents : QEventLoop::AllEvents;
}

} // namespace

UserInputHeld::UserInputHeld() { ++inputHeld; }

UserInputHeld::~UserInputHeld() { --inputHeld; }

void DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(loopFlags());
}

bool WaitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // The program's end gives every wait up, as its time-out would.
    auto giveUp = [&] { return ProgramEnd::requested() || (timeoutMs >= 0 && timer.elapsed() >= timeoutMs); };
    if (done())
        return true;
    if (giveUp())
        return done();
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (!QCoreApplication::instance() || !dispatcher) {
        while (!done()) {
            if (giveUp())
                return done();
            QThread::msleep(1);
        }
        return true;
    }
    // The loop runs until the condition holds: it is looked at whenever the loop has handled
    // what arrived and is about to sleep, so the event that ends the wait (a reply, an error, a
    // close, the program's end) ends it at once; the time-out and a slow poll wake the loop
    // otherwise.
    QEventLoop loop;
    bool ended = false;
    auto check = [&] {
        if (ended)
            return;
        if (done() || giveUp()) {
            ended = true;
            loop.quit();
        }
    };
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop, check);
    QTimer poll;
    poll.setInterval(kPollMs);
    QObject::connect(&poll, &QTimer::timeout, &loop, check);
    poll.start();
    QTimer deadline;
    if (timeoutMs >= 0) {
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, check);
        deadline.start(int(qMax<qint64>(0, timeoutMs - timer.elapsed())));
    }
    loop.exec();
    return done();
}

} // namespace Vb
