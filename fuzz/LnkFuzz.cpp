// Shell links (.lnk) as a foreign program writes them.
#include "Quenta/ShellLink.h"
#include "Platform/Core/VbError.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    try {
        const ShellLink link = ShellLink::parse(FuzzSupport::bytes(data, size));
        // What is read must write again.
        (void)link.build();
    } catch (const Vb::VbError &) {
    }
    return 0;
}
