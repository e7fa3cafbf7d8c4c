// The mail client's command line, as a desktop's "mailto:" link hands it over: the address and
// the subject are pieces of the line, and an empty line asks for no letter.
#include "Email/EmailLogic.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QString line = QString::fromUtf8(FuzzSupport::bytes(data, size));
    const EmailLogic::CommandLine c = EmailLogic::parseCommandLine(line);
    if (!line.contains(c.address) || !line.contains(c.subject))
        __builtin_trap();
    if (!c.composer && (!c.address.isEmpty() || !c.subject.isEmpty()))
        __builtin_trap();
    return 0;
}
