#include "Tovrel/main/ShellStartupFtp.h"

#include "Quenta/cQuenta.h"
#include "Tovrel/ftp/FtpPanelSource.h"
#include "Tovrel/ftp/FtpWorkWindows.h"
#include "Tovrel/ftp/frmFTPprop.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/panels/ShellPanels.h"

#include <QPointer>

namespace ShellStartup {

void installFtp(Form1 &form)
{
    frmFTPprop::registerWindow();
    form.panels().installSource([](PanelSourceHost &host) { return std::make_unique<FtpPanelSource>(host); });
    QPointer<Form1> window(&form);
    form.panels().MenuCommands.insert(QStringLiteral("mnuProjNewFTPWork"), [window] {
        if (!window || cQuenta::instance().GetCurrentProjectFolder().isEmpty())
            return;
        ShellPanels &p = window->panels();
        // Not while the view window shows a work or a special folder of the project, or letters.
        if (!p.state().Par_dir.isEmpty() || p.panel[1].packNumber > 0)
            return;
        if (FtpWorkWindows::newWork(p.state().DirPath).isEmpty())
            return;
        if (!FtpPanelSource::of(p).isFtpPanel(1))
            p.SelectNavigate(1);
    });
}

} // namespace ShellStartup
