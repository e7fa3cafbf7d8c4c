// work.lst files: read whole through the reader, and each line's work written and read again
// gives the same line.
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Tovrel/panels/Works.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray input = FuzzSupport::bytes(data, size);
    FuzzSupport::writeScratch(QStringLiteral("work.lst"), input);
    WorkList works;
    Works::Works_read(WinPath::fromNative(FuzzSupport::scratchFolder()), works);
    for (const QByteArray &line : input.split('\n')) {
        try {
            const QString once = Works::BuildWorkLine(Works::ParseWorkLine(QString::fromUtf8(line)));
            if (Works::BuildWorkLine(Works::ParseWorkLine(once)) != once)
                __builtin_trap();
        } catch (const Vb::VbError &) {
            // A flags field outside the 32-bit range.
        }
    }
    return 0;
}
