// Relatives.dat images.
#include "Quenta/Relatives.h"
#include "Platform/Core/VbError.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    QList<Relative> partial;
    try {
        const QList<Relative> list = Relatives::Decode(FuzzSupport::bytes(data, size), &partial);
        // A list read whole encodes and reads back the same.
        if (Relatives::Decode(Relatives::Encode(list)).size() != list.size())
            __builtin_trap();
    } catch (const Vb::VbError &) {
    }
    return 0;
}
