#pragma once
// The archive reader of the folder browsers (Quenta/BrowseArchives.h) over Druve's
// ArcFileTable. Each program installs it at start, before any browser opens.

namespace Druve {

void installBrowseArchives();

} // namespace Druve
