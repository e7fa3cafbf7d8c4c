// An archive file named .rar: the RAR 1.5-4.x blocks, read into the table and shown.
#include "fuzz/ArcFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ArcFuzz::readDirectory(QStringLiteral("input.rar"), data, size);
    return 0;
}
