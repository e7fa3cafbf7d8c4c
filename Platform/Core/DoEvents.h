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

} // namespace Vb
