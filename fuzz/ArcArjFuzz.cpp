// An archive file named .arj: the ARJ headers, read into the table and shown.
#include "fuzz/ArcFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ArcFuzz::readDirectory(QStringLiteral("input.arj"), data, size);
    return 0;
}
