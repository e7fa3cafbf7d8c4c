#pragma once
// The window layer's part of the program's end (ProgramEnd): every modal loop is ended, and so
// is every modal window shown after the request, so that the program's own close can run.

#include <functional>

namespace Forms {

// Ends every modal loop of the window layer: popup menus close, modal dialogs (message boxes
// and the standard dialogs) end as rejected, modal forms unload with the given mode and are
// hidden when their QueryUnload keeps them.
void EndModalWindows(int unloadMode);

// The unload mode that goes with the request: vbAppWindows for the session's end,
// vbAppTaskManager for a signal.
int programEndUnloadMode();

// What every program calls once in main, after the application object exists: SIGTERM, SIGINT,
// SIGHUP and the desktop session's end (commitDataRequest, aboutToQuit) end the modal loops,
// then closeMain runs once, with the unload mode, as soon as only one event loop runs: the main
// loop, or during the start-up the loop of one of its modal windows (the start-up then stops on
// ProgramEnd::requested() and closeMain has nothing to close yet).
void installProgramEnd(std::function<void(int unloadMode)> closeMain, int graceMs = 10000);

} // namespace Forms
