#pragma once
// The shortcut name window "frmCreateLnkMode" of F11, answered through the box layer.

// Registers the window's answer under its name (the programs' box layer shows it).
void registerCreateLinkDialog();
