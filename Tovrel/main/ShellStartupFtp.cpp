#include "Tovrel/main/ShellStartupFtp.h"

#include "Platform/Forms/ListView.h"
#include "Quenta/windows/Lvwscroll.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/ftp/FtpPanelSource.h"
#include "Tovrel/ftp/FtpWorkWindows.h"
#include "Tovrel/ftp/frmFTPprop.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/Form1Browse.h"
#include "Tovrel/main/panels/ShellPanels.h"

#include <QPointer>

namespace ShellStartup {

void installFtp(Form1 &form)
{
    // "+" of the local folders asks the shell's folder browser.
    frmFTPprop::registerWindow([](const QString &caption) {
        QString title = caption;
        return BrowseForFolder(0, title, 0, QString(), 0, false);
    });
    form.panels().installSource([](PanelSourceHost &host) { return std::make_unique<FtpPanelSource>(host); });
    QPointer<Form1> window(&form);
    form.panels().MenuCommands.insert(QStringLiteral("mnuProjNewFTPWork"), [window] {
        if (!window || cQuenta::instance().GetCurrentProjectFolder().isEmpty())
            return;
        ShellPanels &p = window->panels();
        // Not while the view window shows a work or a special folder of the project, or letters.
        if (!p.state().Par_dir.isEmpty() || p.panel[1].packNumber > 0)
            return;
        QString shown;
        const QString file = FtpWorkWindows::newWork(p.state().DirPath, &shown);
        if (file.isEmpty() || FtpPanelSource::of(p).isFtpPanel(1))
            return;
        // The view window listed again, with the new work's row selected.
        p.SelectNavigate(1);
        Forms::ListView *view = window->ListView1(1);
        Lvwscroll &lvs = Lvwscroll::instance();
        lvs.SetMaxColWidth(view);
        const QVariant tag = file.mid(file.lastIndexOf(u'\\') + 1);
        lvs.FindListitem(view, QStringLiteral("FTP_CloseFold"), shown, &tag);
    });
}

} // namespace ShellStartup
