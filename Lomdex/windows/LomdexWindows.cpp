#include "Lomdex/windows/LomdexWindows.h"

#include "Lomdex/windows/frmAddress.h"
#include "Lomdex/windows/frmSelectUsers.h"

namespace LomdexWindows {

void registerWindows()
{
    frmAddress::registerDialog();
    frmSelectUsers::registerDialog();
}

} // namespace LomdexWindows
