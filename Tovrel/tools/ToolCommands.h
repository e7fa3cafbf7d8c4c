#pragma once
// The service tools of the main window behind their menu items: find, quick search, history,
// selection inversion, folder comparison, disk format, address entry, file download, new
// shortcuts and the exit item. Each command is a menu command of the main window, reached
// through its host.

class PanelCommandHost;

namespace ToolCommands {

void install(PanelCommandHost &host);

// The single commands (install puts them behind their items; tests reach them there).
void Find(PanelCommandHost &host);
void QuickSearch(PanelCommandHost &host);
void History(PanelCommandHost &host);
void InvertSelection(PanelCommandHost &host);
void CompareFolders(PanelCommandHost &host);
void FormatDisk(PanelCommandHost &host);
void EnterAddress(PanelCommandHost &host);
void DownloadFile(PanelCommandHost &host);
void AddShortcut(PanelCommandHost &host);

} // namespace ToolCommands
