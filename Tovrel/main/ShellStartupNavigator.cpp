#include "Tovrel/main/ShellStartupNavigator.h"

#include "Tovrel/main/Form1.h"
#include "Tovrel/navigator/frmSelectPrj.h"
#include "Tovrel/main/panels/ShellPanels.h"

#include <QPointer>

namespace ShellStartup {

void installNavigator(Form1 &form)
{
    frmSelectPrj::registerWindow();
    QPointer<Form1> window(&form);
    frmSelectPrj::setNewItemCommand([window](int list) -> QString {
        if (!window)
            return {};
        if (list == 2) {
            // A shortcut into the application cache of the main window's folder.
            if (const auto add = window->panels().MenuCommands.value(QStringLiteral("mnuAppAdd"))) {
                window->Ind_listview = 3;
                add();
            }
        } else if (window->mnuProjNewSample_Click) {
            window->mnuProjNewSample_Click();
        }
        return window ? window->state().DirPath : QString();
    });
    QObject::connect(&form, &QObject::destroyed, [] { frmSelectPrj::setNewItemCommand({}); });
}

} // namespace ShellStartup
