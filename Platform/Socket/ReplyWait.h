#pragma once
// A protocol reply wait that yields to the event loop: it ends when the reply is judged, when
// the time-out passes, or when it is released; a second wait started from an event handled
// during the first one is refused instead of nesting.

#include <functional>

class ReplyWait {
public:
    enum Outcome { Done, TimedOut, Refused };

    // Waits until done() is true or timeoutMs passes (negative: no limit).
    Outcome wait(const std::function<bool()> &done, int timeoutMs);
    // True while a wait runs (the guard against re-entering the same session).
    bool busy() const { return m_busy; }

private:
    bool m_busy = false;
};
