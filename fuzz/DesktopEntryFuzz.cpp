// A ".desktop" file as the launcher reads it: the [Desktop Entry] group, then its Exec line
// split into a program and arguments. A split that succeeds always names a program.
#include "Tovrel/panels/PanelLaunch.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const PanelLaunch::DesktopEntry e = PanelLaunch::parseDesktopEntry(bytes);
    QString program;
    QStringList arguments;
    if (PanelLaunch::splitExec(e.exec, e, QStringLiteral("/x.desktop"), program, arguments) && program.isEmpty())
        __builtin_trap();
    if (PanelLaunch::splitExec(QString::fromUtf8(bytes), e, QString(), program, arguments) && program.isEmpty())
        __builtin_trap();
    return 0;
}
