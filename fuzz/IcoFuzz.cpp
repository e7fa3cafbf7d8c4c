// Icon files (.ico) and the icon library (Tovrel.icl) as a foreign program writes them.
#include "Quenta/IconExtract.h"
#include "Platform/Core/VbError.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    try {
        if (bytes.startsWith("TICL")) {
            for (const IconExtract::LibraryIcon &icon : IconExtract::readLibrary(bytes))
                (void)IconExtract::icoImage(icon.ico, 16);
        } else {
            const QList<IconExtract::Entry> entries = IconExtract::readIco(bytes);
            // What is read writes again and reads back as many pictures.
            QList<QImage> pictures;
            for (const IconExtract::Entry &e : entries)
                pictures << e.image;
            if (IconExtract::readIco(IconExtract::writeIco(pictures)).size() != entries.size())
                __builtin_trap();
        }
    } catch (const Vb::VbError &) {
    }
    // The size choice and scaling of every size a caller asks for.
    for (int px : {16, 32})
        (void)IconExtract::icoImage(bytes, px);
    return 0;
}
