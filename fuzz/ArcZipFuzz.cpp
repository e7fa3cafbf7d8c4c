// An archive file named .zip: the ZIP directory (central directory or local headers), read into the table and shown.
#include "fuzz/ArcFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ArcFuzz::readDirectory(QStringLiteral("input.zip"), data, size);
    return 0;
}
