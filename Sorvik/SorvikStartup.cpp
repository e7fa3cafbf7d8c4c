#include "Sorvik/SorvikStartup.h"

#include "Lomdex/LomdexDb.h"
#include "Lomdex/windows/LomdexWindows.h"
#include "Perivo/windows/PerivoWindows.h"
#include "Lomdex/ShellService.h"
#include "Quenta/QuentaDialogs.h"

namespace Sorvik {

void installStartup()
{
    registerQuentaDialogs();
    // The mail library's windows (pack properties, the composer, the viewer, long texts, the
    // mail settings) and the address book's, which the library opens by name.
    PerivoWindows::registerWindows();
    LomdexWindows::registerWindows();
    // Web pages of the address book go to the running shell.
    Lomdex::setShellRequest(&Lomdex::ShellService::request);
}

} // namespace Sorvik
