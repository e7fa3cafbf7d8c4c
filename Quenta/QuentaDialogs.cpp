/*
 * Ties dialog names to the functions that run their windows, so that calls by name, like the one
 * in OpenFolderDlg::Show, reach a window; it has to run before those names are used.
 */
#include "Quenta/QuentaDialogs.h"

#include "Platform/Core/Boxes.h"
#include "Quenta/OpenFolderDlg.h"
#include "Quenta/frmArcProp.h"
#include "Quenta/frmBrowse.h"
#include "Quenta/frmInputFileName.h"
#include "Quenta/frmLogin.h"
#include "Quenta/frmOptions.h"
#include "Quenta/frmSelectOption.h"

void registerQuentaDialogs()
{
    Boxes::registerDialog(Quenta::frmOptions::kName, &Quenta::frmOptions::run);
    Boxes::registerDialog(Quenta::frmArcProp::kName, &Quenta::frmArcProp::run);
    Boxes::registerDialog(OpenFolderDlg::kDialogName, &Quenta::frmBrowse::run);
    frmInputFileName::registerWindow();
    frmSelectOption::registerWindow();
    Quenta::registerLoginDialog();
}
