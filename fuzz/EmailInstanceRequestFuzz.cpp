// A line a second Email hands to the running one over the local socket: only "mailto " lines
// carry a command line, which is a piece of the line and then reads as the program's own.
#include "Email/EmailInstance.h"
#include "Email/EmailLogic.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray line = FuzzSupport::bytes(data, size);
    QString commandLine;
    const bool taken = EmailInstance::parseRequest(line, commandLine);
    if (taken != line.startsWith("mailto "))
        __builtin_trap();
    if (!taken && !commandLine.isEmpty())
        __builtin_trap();
    if (taken) {
        const EmailLogic::CommandLine c = EmailLogic::parseCommandLine(commandLine);
        // The subject is decoded from its piece (its %-escapes), so it is never longer.
        if (!commandLine.contains(c.address) || c.subject.size() > commandLine.size())
            __builtin_trap();
    }
    return 0;
}
