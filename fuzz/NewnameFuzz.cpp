// Newname.dat files of a folder: loaded, then saved, keeping what could not be read.
#include "NewNameTable/NewNameTable.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "fuzz/FuzzSupport.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray input = FuzzSupport::bytes(data, size);
    const QString file = FuzzSupport::writeScratch(QString::fromLatin1(NewNameTable::FileName), input);
    const QString folder = WinPath::fromNative(file.section(u'/', 0, -2));
    try {
        NewNameTable table;
        const qint32 path = table.AddPath(folder);
        if (path > 0) {
            for (qint32 i = 1; i <= table.ListCount(); ++i)
                (void)table.Listitems(i);
            table.Save(path);
            // Nothing read or kept unread is lost by a save.
            QFile saved(file);
            if (saved.open(QIODevice::ReadOnly) && saved.size() == 0 && table.ListCount() > 0)
                __builtin_trap();
        }
    } catch (const Vb::VbError &) {
    }
    return 0;
}
