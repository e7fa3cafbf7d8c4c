// A folder's desktop.ini as the panels read it: the picture, the two colours and the picture
// method, then written back and read again to the same values.
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Tovrel/services/DesktopIni.h"
#include "fuzz/FuzzSupport.h"

#include <QFileInfo>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QString file = FuzzSupport::writeScratch(QStringLiteral("desktop.ini"), FuzzSupport::bytes(data, size));
    const QString folder = WinPath::fromNative(QFileInfo(file).path());
    try {
        QString picture;
        qint32 text = 0, back = 0, method = 0;
        DesktopIni::Read_desktop_ini(folder, picture, text, back, method);
        DesktopIni::Write_desktop_ini(folder, picture, text, back, method);
        QString picture2;
        qint32 text2 = 0, back2 = 0, method2 = 0;
        DesktopIni::Read_desktop_ini(folder, picture2, text2, back2, method2);
        if (picture2 != picture || text2 != text || back2 != back || method2 != method)
            __builtin_trap();
        (void)DesktopIni::colourValue(QString::fromUtf8(FuzzSupport::bytes(data, size)), 0);
    } catch (const Vb::VbError &) {
    }
    return 0;
}
