#pragma once
// The service tools over the main window: find, quick search, history, selection, folder
// comparison, disk format, address entry, file download, new shortcuts and the exit item.

class Form1;

namespace ShellStartup {

void installTools(Form1 &form);

} // namespace ShellStartup
