/*
 * Adds a context-menu command that opens the look settings of the active panel's folder. The
 * values read for that folder fill the dialog before it runs, and its Stored flag decides both the
 * result and whether SelectNavigate is called.
 */
#include "Tovrel/panels/ShellPanels.h"

#include "Platform/Forms/PictureBox.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/panels/FolderViewSettings.h"
#include "Tovrel/panels/ShellPanelsFolderProp.h"

void ShellPanels::connectFolderView()
{
    PopMenu2Commands.insert(QStringLiteral("mnuPopFoldView"), [this] { FolderView(); });
}

bool ShellPanels::FolderView()
{
    const int n = m_form.Ind_listview;
    Forms::ListView *lv = list(n);
    const QString folder = Get_Path2(n);
    if (!lv || folder.isEmpty())
        return false;
    const FolderViewSettings::Look look = FolderViewSettings::read(folder);
    // The target carries pointers to the panel's own background picture and method, so the dialog
    // works on the form's data and not on copies.
    frmFolderProp::Target target{lv, m_form.Controls<Forms::PictureBox>(QStringLiteral("Picture3")),
                                 &m_form.PanelBackground[n].picture, &m_form.PanelBackground[n].method};
    frmFolderProp dlg(target, &m_form);
    dlg.folderPath->setText(folder);
    dlg.setColour(1, look.textColour);
    dlg.txtColor = look.textColour;
    dlg.setColour(2, look.backColour);
    dlg.BackGrndCol = look.backColour;
    dlg.f0 = look.picture;
    dlg.VMeth0 = dlg.ViewMethod = look.method;
    dlg.setNoPicture(look.picture.isEmpty());
    dlg.run(&m_form);
    if (dlg.Stored)
        SelectNavigate(n);
    return dlg.Stored;
}
