#include "Lomdex/windows/LomdexWindows.h"

#include "Lomdex/windows/frmAddress.h"

namespace LomdexWindows {

void registerWindows()
{
    frmAddress::registerDialog();
}

} // namespace LomdexWindows
