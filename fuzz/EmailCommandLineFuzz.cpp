// The mail client's command line, as a desktop's "mailto:" link hands it over: the address and
// the subject are pieces of the line (the subject decoded), and an empty line asks for no letter.
#include "Email/EmailLogic.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QString line = QString::fromUtf8(FuzzSupport::bytes(data, size));
    const EmailLogic::CommandLine c = EmailLogic::parseCommandLine(line);
    // The subject is decoded from its piece (its %-escapes), so it is never longer.
    if (!line.contains(c.address) || c.subject.size() > line.size())
        __builtin_trap();
    if (!c.composer && (!c.address.isEmpty() || !c.subject.isEmpty()))
        __builtin_trap();
    return 0;
}
