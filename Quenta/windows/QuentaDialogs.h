#pragma once
// Registers the windows of the common library with the box layer: "frmOptions" (the settings
// dialog cOptions.ChangeDlg opens), "frmArcProp" (the archiver settings) and "OpenFolderDlg"
// (the folder browser behind OpenFolderDlg.Show), "frmInputFileName", "frmSelectOption" and the
// network password request "frmLogin"; and installs the help page above a modal window
// (HelpPages::installModalPage). Programs call it once at start, after
// installing the Qt box provider and the handlers of QuentaHooks.h.

void registerQuentaDialogs();
