// A program that may hold an archive: the search for it (both for an ".exe" and for a file of
// another name), then the directory of what was found.
#include "fuzz/ArcFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    for (const char *name : {"input.exe", "input.bin"}) {
        ArcFileTable table;
        qint32 offset = 0;
        Archive kind = Archive::zip;
        table.FindHeader(WinPath::fromNative(FuzzSupport::writeScratch(QString::fromLatin1(name), FuzzSupport::bytes(data, size))),
                         offset, kind);
        if (offset < 0 || offset > qint32(size))
            __builtin_trap();
        ArcFuzz::readDirectory(QString::fromLatin1(name), data, size);
    }
    return 0;
}
