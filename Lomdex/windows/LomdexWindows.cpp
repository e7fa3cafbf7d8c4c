/*
 * Connects the address book's windows to the layers that open them, so it must run before any of
 * these dialogs is requested.
 */
#include "Lomdex/windows/LomdexWindows.h"

#include "Lomdex/LomdexDb.h"
#include "Lomdex/windows/frmAddress.h"
#include "Lomdex/windows/frmCompress.h"
#include "Lomdex/windows/frmMain.h"
#include "Lomdex/windows/frmResProp.h"
#include "Lomdex/windows/frmSelectOrg.h"
#include "Lomdex/windows/frmSelectUsers.h"

namespace LomdexWindows {

void registerWindows()
{
    frmAddress::registerDialog();
    frmSelectUsers::registerDialog();
    frmSelectOrg::registerDialog();
    frmMain::registerDialog();
    frmResProp::registerDialog();
    // The compacting window is not registered as a dialog; the library reports progress through
    // this callback instead.
    Lomdex::setCompactProgress(&frmCompress::step);
}

} // namespace LomdexWindows
