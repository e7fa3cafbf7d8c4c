// A program that may hold an archive: the search for it (both for an ".exe" and for a file of
// another name), then the directory of what was found.
#include "fuzz/ArcFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray input = FuzzSupport::bytes(data, size);
    for (const char *name : {"input.exe", "input.bin"}) {
        // The search only reads the file: the directory is read from the same one.
        const QString path = WinPath::fromNative(FuzzSupport::writeScratch(QString::fromLatin1(name), input));
        ArcFileTable table;
        qint32 offset = 0;
        Archive kind = Archive::zip;
        table.FindHeader(path, offset, kind);
        if (offset < 0 || offset > qint32(size))
            __builtin_trap();
        ArcFuzz::readWritten(path);
    }
    return 0;
}
