// work.lst files: read whole through the reader, and each line's work written and read again
// gives the same line; the list written back and read again is the same list, lines that could
// not be read included, so a rewrite never loses a line.
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Tovrel/panels/Works.h"
#include "fuzz/FuzzSupport.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray input = FuzzSupport::bytes(data, size);
    // The folder of the file written (asking for the scratch folder again would empty it).
    const QString scratch = WinPath::fromNative(QFileInfo(FuzzSupport::writeScratch(QStringLiteral("work.lst"), input)).path());
    WorkList works;
    Works::Works_read(scratch, works);
    // One work a line (CR LF, a lone CR or a lone LF ends one; a last line without an end counts).
    qsizetype lines = 0;
    for (qsizetype i = 0; i < input.size(); ++i) {
        if (input[i] == '\r' && i + 1 < input.size() && input[i + 1] == '\n')
            ++i;
        if (input[i] == '\r' || input[i] == '\n' || i + 1 == input.size())
            ++lines;
    }
    if (works.size() != lines)
        __builtin_trap();
    try {
        Works::WorksWrite(scratch, works);
        WorkList again;
        Works::Works_read(scratch, again);
        if (again != works)
            __builtin_trap();
    } catch (const Vb::VbError &) {
        // A work the line cannot carry (a letter outside the code page).
    }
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
