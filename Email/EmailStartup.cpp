#include "Email/EmailStartup.h"

#include "Lomdex/LomdexDb.h"
#include "Lomdex/windows/LomdexWindows.h"
#include "Perivo/Perivo.h"
#include "Perivo/mmDialog/mmDialog.h"
#include "Perivo/windows/PerivoWindows.h"
#include "Lomdex/ShellService.h"
#include "Perivo/windows/frmMailOptions.h"
#include "Quenta/QuentaDialogs.h"
#include "Quenta/QuentaHooks.h"

namespace Email {

void installStartup()
{
    registerQuentaDialogs();
    PerivoWindows::registerWindows();
    // A new pack is shown in the letter manager beside its project.
    Perivo::setLetterManager(showPackInLetterManager);
    LomdexWindows::registerWindows();
    // The common library's settings dialog opens the mail settings through its hooks.
    RootMoveHandlers hooks = rootMoveHandlers();
    hooks.mailChangeOptions = &Email::frmMailOptions::ChangeOptionsOf;
    setRootMoveHandlers(hooks);
    // Web pages of the address book go to the running shell.
    Lomdex::setShellRequest(&Lomdex::ShellService::request);
}

} // namespace Email
