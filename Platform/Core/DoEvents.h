#pragma once
// VB's DoEvents and the yielding waits built on it.

#include <QElapsedTimer>
#include <functional>

namespace Vb {

// Lets the event loop run once (window messages, socket events, timers).
void DoEvents();

// Yields to the event loop until done() is true or timeoutMs passes (a negative time-out waits
// without bound), or until the program is asked to end (ProgramEnd). Returns done() at the end.
bool WaitUntil(const std::function<bool()> &done, int timeoutMs);

// While one is alive, DoEvents leaves the user's keys and mouse queued (the rest runs as before):
// the handlers of the focus that a mouse press gives run before that press reaches its widget,
// and input handled in them would overtake the press (its own release first, the press after
// it). WaitUntil is not held: what it waits for may be a window the user must answer.
class UserInputHeld {
public:
    UserInputHeld();
    ~UserInputHeld();
    UserInputHeld(const UserInputHeld &) = delete;
    UserInputHeld &operator=(const UserInputHeld &) = delete;
};

} // namespace Vb
