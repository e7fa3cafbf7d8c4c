// Lines a local peer sends to the shell's request service, and the log text made of them: the
// log text never holds a control, format or separator character, and an address is passed on
// as it was sent.
#include "Tovrel/services/ShellInstance.h"
#include "fuzz/FuzzSupport.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray line = FuzzSupport::bytes(data, size);
    const ShellInstance::Request request = ShellInstance::parseRequest(line);
    if (request.kind == ShellInstance::Request::WebNavigate
        && !QString::fromUtf8(line).contains(request.address))
        __builtin_trap();
    const QString logged = ShellInstance::logText(request.kind == ShellInstance::Request::Unknown
                                                      ? QString::fromUtf8(line)
                                                      : request.address);
    static const QRegularExpression unsafe(QStringLiteral("[\\p{Cc}\\p{Cf}\\p{Zl}\\p{Zp}]"));
    if (logged.contains(unsafe))
        __builtin_trap();
    return 0;
}
