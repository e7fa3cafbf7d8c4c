/*
 * Ties dialog names to the functions that run them: two windows and the folder browser hand a
 * static run to Boxes here, while the others register through functions of their own.
 */
#include "Quenta/windows/QuentaDialogs.h"

#include "Platform/Core/Boxes.h"
#include "Quenta/OpenFolderDlg.h"
#include "Quenta/windows/HelpWindows.h"
#include "Quenta/windows/frmArcProp.h"
#include "Quenta/windows/frmBrowse.h"
#include "Quenta/windows/frmInputFileName.h"
#include "Quenta/windows/frmLogin.h"
#include "Quenta/windows/frmOptions.h"
#include "Quenta/windows/frmSelectOption.h"

void registerQuentaDialogs()
{
    Boxes::registerDialog(Quenta::frmOptions::kName, &Quenta::frmOptions::run);
    Boxes::registerDialog(Quenta::frmArcProp::kName, &Quenta::frmArcProp::run);
    // The key is OpenFolderDlg's own name, not one taken from the window class.
    Boxes::registerDialog(OpenFolderDlg::kDialogName, &Quenta::frmBrowse::run);
    frmInputFileName::registerWindow();
    frmSelectOption::registerWindow();
    Quenta::registerLoginDialog();
    HelpPages::installModalPage();
}
