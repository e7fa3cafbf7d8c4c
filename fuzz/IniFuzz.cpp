// INI files read by the profile functions, then changed in place.
#include "Platform/Settings/Profile.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "fuzz/FuzzSupport.h"

// Looks up every section and key the parser itself lists, then adds one known value and traps
// unless it reads back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QString file = WinPath::fromNative(FuzzSupport::writeScratch(QStringLiteral("Fuzz.ini"),
                                                                       FuzzSupport::bytes(data, size)));
    // A VbError from any profile call ends this input as a normal refusal, skipping the steps
    // after it.
    try {
        const QStringList sections = Profile::GetPrivateProfileSectionNames(file);
        for (const QString &section : sections) {
            for (const QString &key : Profile::GetPrivateProfileKeys(section, file))
                (void)Profile::GetPrivateProfileString(section, key, QString(), file);
            (void)Profile::GetPrivateProfileSection(section, file);
        }
        // The Cyrillic value also makes the round trip depend on text encoding.
        Profile::WritePrivateProfileString(QStringLiteral("Fuzz"), QStringLiteral("Key"), QStringLiteral("Значение"), file);
        // The default is empty, so a lost key fails the comparison too.
        if (Profile::GetPrivateProfileString(QStringLiteral("Fuzz"), QStringLiteral("Key"), QString(), file)
            != QStringLiteral("Значение"))
            __builtin_trap();
    } catch (const Vb::VbError &) {
    }
    return 0;
}
