#pragma once
// The archive reader of the folder browsers (Quenta/BrowseArchives.h) over Druve's
// ArcFileTable. The shell installs it at start, before any browser opens.

namespace Dialogs {

void installBrowseArchives();

} // namespace Dialogs
