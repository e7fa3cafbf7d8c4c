#pragma once
// The service tools of the main window behind their menu items: find, quick search, history,
// selection inversion, folder comparison, disk format, address entry, file download, new
// shortcuts and the exit item. Each command is a MenuCommands entry of the panels.

class Form1;

namespace ToolCommands {

void install(Form1 &form);

// The single commands (install puts them behind their items; tests reach them there).
void Find(Form1 &form);
void QuickSearch(Form1 &form);
void History(Form1 &form);
void InvertSelection(Form1 &form);
void CompareFolders(Form1 &form);
void FormatDisk(Form1 &form);
void EnterAddress(Form1 &form);
void DownloadFile(Form1 &form);
void AddShortcut(Form1 &form);

} // namespace ToolCommands
