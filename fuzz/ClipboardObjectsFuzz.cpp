// The private clipboard form of the shell's copied objects: whatever bytes another program put
// under that format are read as a whole, valid form or refused; a form read back is written and
// read to the same lists.
#include "Tovrel/panels/PanelClipboard.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const std::optional<PanelClipboard::CopiedObjects> o = PanelClipboard::decode(FuzzSupport::bytes(data, size));
    if (!o)
        return 0;
    const std::optional<PanelClipboard::CopiedObjects> again = PanelClipboard::decode(PanelClipboard::encode(*o));
    if (!again || again->CopiedPlans != o->CopiedPlans || again->CopiedPackages != o->CopiedPackages ||
        again->CopiedMailObjects != o->CopiedMailObjects || again->CopiedABObjects != o->CopiedABObjects ||
        again->CopiedWorks.size() != o->CopiedWorks.size())
        __builtin_trap();
    return 0;
}
