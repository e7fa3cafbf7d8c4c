#pragma once

class Form1;

namespace ShellStartup {

// The browser cache in the panels: Ctrl+E in the view window and the right panel, the cache
// panels' keys, double-click, refresh and item menu, and its properties window.
void installWebCache(Form1 &form);

} // namespace ShellStartup
