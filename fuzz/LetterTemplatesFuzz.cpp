// Page templates read back for a new letter: whatever the page says, the pictures a template
// brings along lie inside its own picture folder.
#include "Perivo/LetterTemplates.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray page = FuzzSupport::bytes(data, size);
    const QString file = FuzzSupport::writeScratch(QStringLiteral("T.htm"), page);
    const QString folder = WinPath::fromNative(QFileInfo(file).absolutePath() + QStringLiteral("/T.files"));
    QDir().mkpath(WinPath::toNative(folder));
    QFile own(WinPath::toNative(folder) + QStringLiteral("/own.png"));
    if (own.open(QIODevice::WriteOnly))
        own.close();
    (void)LetterTemplates::PictureReferences(QString::fromUtf8(page));
    try {
        const LetterTemplates::Applied a = LetterTemplates::Apply(WinPath::fromNative(file));
        for (const QString &p : a.pictures)
            if (!LetterTemplates::IsInside(p, folder))
                __builtin_trap();
    } catch (const Vb::VbError &) {
    }
    return 0;
}
