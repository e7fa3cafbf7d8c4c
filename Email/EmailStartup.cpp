#include "Email/EmailStartup.h"

#include "Email/MDIForm1.h"
#include "Email/core/frmHeaderList.h"
#include "Email/frmHTMLReport.h"

#include "Lomdex/LomdexDb.h"
#include "Lomdex/ShellService.h"
#include "Lomdex/windows/LomdexWindows.h"
#include "Perivo/Perivo.h"
#include "Perivo/mmDialog/mmDialog.h"
#include "Perivo/windows/LibraryHooks.h"
#include "Perivo/windows/PerivoWindows.h"
#include "Platform/Core/Boxes.h"
#include "Platform/Forms/Application.h"
#include "Quenta/windows/QuentaDialogs.h"

#include <QApplication>
#include <QIcon>

namespace Email {

void installStartup(const QString &appPath)
{
    // An error no handler caught is shown in a box, and the program goes on.
    Forms::installFailureReport();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/email.png")));
    registerQuentaDialogs();
    PerivoWindows::registerWindows();
    // A new pack is shown in the letter manager beside its project.
    Perivo::setLetterManager(showPackInLetterManager);
    // A project folder moved here (the settings dialog's roots) is followed by the letter manager.
    Perivo::setFolderMoveListener(announceFolderMoved);
    LomdexWindows::registerWindows();
    PerivoWindows::installLibraryHooks(appPath);
    // Web pages of the address book go to the running shell.
    Lomdex::setShellRequest(&Lomdex::ShellService::request);
    // A letter's web links too, when the settings name the shell's own browser.
    Perivo::setWebLinkOpener(&Lomdex::ShellService::openInShellBrowser);
    // "О программе" of the help button's menu.
    Boxes::registerDialog(QStringLiteral("frmAbout"), [](const QVariantMap &) {
        QWidget *owner = QApplication::activeWindow();
        frmAbout about(owner);
        about.Show(Forms::vbModal, owner);
        return QVariantMap();
    });
    // The POP3 window of an account, over the session its opener lends it.
    frmHeaderList::registerDialog();
    // The sort report of the "Sort" button's menu, modeless over the main window.
    frmHTMLReport::registerDialog();
}

} // namespace Email
