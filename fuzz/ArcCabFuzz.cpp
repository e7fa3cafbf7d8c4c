// An archive file named .cab: the cabinet header and file records, read into the table and shown.
#include "fuzz/ArcFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ArcFuzz::readDirectory(QStringLiteral("input.cab"), data, size);
    return 0;
}
