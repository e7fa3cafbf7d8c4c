/*
 * Puts the folder-look dialog behind the panel menu's command. FolderView sends the active panel's
 * number and path through the named-dialog registry; the handler registered below reads the
 * folder's stored look, fills frmFolderProp with it and runs it modally. The "Stored" answer comes
 * back the same way, and when it is true the panel goes through SelectNavigate.
 */
#include "Tovrel/main/panels/ShellPanels.h"

#include "Platform/Core/Boxes.h"
#include "Platform/Forms/PictureBox.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/panels/FolderViewSettings.h"
#include "Tovrel/main/panels/ShellPanelsFolderProp.h"

#include <QPointer>

void ShellPanels::connectFolderView()
{
    PopMenu2Commands.insert(QStringLiteral("mnuPopFoldView"), [this] { FolderView(); });
}

bool ShellPanels::FolderView()
{
    const int n = m_form.Ind_listview;
    const QString folder = Get_Path2(n);
    if (!list(n) || folder.isEmpty())
        return false;
    const QVariantMap answer =
        Boxes::Dialog(QStringLiteral("frmFolderProp"), {{QStringLiteral("panel"), n}, {QStringLiteral("Path"), folder}});
    const bool stored = answer.value(QStringLiteral("Stored")).toBool();
    if (stored)
        SelectNavigate(n);
    return stored;
}

void registerFolderPropWindow(Form1 &form)
{
    // The registered handler may outlive the window; the guarded pointer is null by then and the
    // answer is Stored = false.
    QPointer<Form1> window(&form);
    Boxes::registerDialog(QStringLiteral("frmFolderProp"), [window](const QVariantMap &arguments) {
        const int n = arguments.value(QStringLiteral("panel")).toInt();
        // A missing "panel" argument converts to 0, which the range test turns away.
        Forms::ListView *lv = window && n >= 1 && n <= 4 ? window->panels().list(n) : nullptr;
        if (!lv)
            return QVariantMap{{QStringLiteral("Stored"), false}};
        const QString folder = arguments.value(QStringLiteral("Path")).toString();
        const FolderViewSettings::Look look = FolderViewSettings::read(folder);
        frmFolderProp::Target target{lv, window->Controls<Forms::PictureBox>(QStringLiteral("Picture3")),
                                     &window->PanelBackground[n].picture, &window->PanelBackground[n].method, n};
        frmFolderProp dlg(target, window);
        dlg.folderPath->setText(folder);
        dlg.setColour(1, look.textColour);
        dlg.txtColor = look.textColour;
        dlg.setColour(2, look.backColour);
        dlg.BackGrndCol = look.backColour;
        dlg.f0 = look.picture;
        dlg.VMeth0 = dlg.ViewMethod = look.method;
        dlg.setNoPicture(look.picture.isEmpty());
        dlg.run(window);
        return QVariantMap{{QStringLiteral("Stored"), dlg.Stored}};
    });
}
