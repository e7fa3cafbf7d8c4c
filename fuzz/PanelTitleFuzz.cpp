// The headers the panels read for their rows: a package file's title and comments and a plan
// file's title, from the same bytes.
#include "Platform/Core/WinPath.h"
#include "Tovrel/panels/PanelListing.h"
#include "fuzz/FuzzSupport.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QString file = WinPath::fromNative(FuzzSupport::writeScratch(QStringLiteral("package.dat"),
                                                                       FuzzSupport::bytes(data, size)));
    QString title, comments;
    PanelListing::ReadPackageTitle(file, title, comments);
    // What is not a package file gives neither title nor comments.
    const bool package = size >= 8 && std::memcmp(data, "SPKG\1\0\0\0", 8) == 0;
    if (!package && (!title.isEmpty() || !comments.isEmpty()))
        __builtin_trap();
    PanelListing::ReadPlanTitle(file);
    PanelListing::ReadUrlFile(file);
    return 0;
}
