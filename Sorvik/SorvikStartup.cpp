#include "Sorvik/SorvikStartup.h"

#include "Lomdex/LomdexDb.h"
#include "Lomdex/ShellService.h"
#include "Lomdex/windows/LomdexWindows.h"
#include "Perivo/Perivo.h"
#include "Perivo/mmDialog/mmDialog.h"
#include "Perivo/windows/LibraryHooks.h"
#include "Perivo/windows/PerivoWindows.h"
#include "Platform/Forms/Application.h"
#include "Quenta/windows/QuentaDialogs.h"
#include "Sorvik/mmDialogServer.h"

#include <QApplication>
#include <QIcon>

namespace Sorvik {

void installStartup(const QString &appPath, mmDialogServer &server)
{
    // An error no handler caught is shown in a box, and the program goes on.
    Forms::installFailureReport();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/sorvik.png")));
    registerQuentaDialogs();
    // The mail library's windows (pack properties, the composer, the viewer, long texts, the
    // mail settings) and the address book's, which the library opens by name.
    PerivoWindows::registerWindows();
    LomdexWindows::registerWindows();
    PerivoWindows::installLibraryHooks(appPath);
    // A new pack made here is shown in this program's own window, the project beside it.
    Perivo::setLetterManager([&server](const QString &project, int rootKind, qint32 pack) {
        const int root = rootKind == 2 ? 2 : rootKind == 1 ? 1 : 0;
        server.FromCurPrjtoPack(project, root, pack);
    });
    // A project folder moved here (the settings dialog's roots) is followed by the panels, as
    // one moved by the shell is.
    Perivo::setFolderMoveListener(announceFolderMoved);
    // Web pages of the address book go to the running shell.
    Lomdex::setShellRequest(&Lomdex::ShellService::request);
    // A letter's web links too, when the settings name the shell's own browser.
    Perivo::setWebLinkOpener(&Lomdex::ShellService::openInShellBrowser);
}

} // namespace Sorvik
