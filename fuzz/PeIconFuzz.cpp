// Windows programs and libraries (PE files) and the icon groups of their resources.
#include "Quenta/IconExtract.h"
#include "Platform/Core/VbError.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    try {
        for (const IconExtract::ProgramIcon &icon : IconExtract::readProgramIcons(FuzzSupport::bytes(data, size)))
            (void)IconExtract::icoImage(icon.ico, 32);
    } catch (const Vb::VbError &) {
    }
    return 0;
}
