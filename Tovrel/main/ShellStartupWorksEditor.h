#pragma once
// The works list editor "frmWork" behind the box layer: the panels ask for it by name with the
// edited folder ("Path"; nothing is answered); the window registered here edits that folder's
// work.lst over the main window and acts on the panels of that window.

class Form1;

namespace ShellStartup {

// Registers the editor over this main window (a later main window takes it over).
void registerWorksEditor(Form1 &form);

} // namespace ShellStartup
