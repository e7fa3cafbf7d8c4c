#pragma once
// The end of the program asked from outside: SIGTERM, SIGINT or SIGHUP, or the desktop session
// ending. One flag for the whole process. Once it is set, the yielding waits (Vb::WaitUntil)
// give up, the box layer shows no more boxes (each answers as if cancelled and the text goes to
// stderr), and the hooks end what the program has open: the window layer ends its modal loops
// (Forms::installProgramEnd), the program closes its main window. A process that has not ended
// a grace period after the request ends at once.

#include <functional>

namespace ProgramEnd {

enum class Reason { None, Signal, Session };

// Takes SIGTERM, SIGINT and SIGHUP as requests, read by the event loop through a pipe (the
// application object must exist). graceMs: the time an ordered end may take before the
// process ends at once with status 128 + SIGTERM; 0 for no such bound.
void installSignalHandlers(int graceMs = 10000);

// Asks for the end; the first request runs the hooks in the order they were added, later ones
// do nothing.
void request(Reason reason);
bool requested();
// True as soon as a signal has arrived, before the event loop has taken it, or once the end is
// asked: a long loop that does not yield checks it to stop early.
bool stopping();
Reason reason();

// A hook run at the request (on the thread that asked, normally the window thread).
void addHook(std::function<void()> hook);

// Tests: forgets the request, the hooks and the grace period; the signals get their default
// action back.
void reset();

} // namespace ProgramEnd
