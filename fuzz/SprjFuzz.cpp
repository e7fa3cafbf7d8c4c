// Plan files (SPRJ): the reader refuses a damaged file or reads it; a plan it read is written,
// and what was written reads back and is written again byte for byte. The title readers of the
// plan helpers and of the file search give the same title for the same file.
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Tovrel/dialogs/FileSearch.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/PlanModel.h"
#include "Tovrel/projects/plans/SubPrj.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    FuzzSupport::init();
    const QByteArray bytes = FuzzSupport::bytes(data, size);
    const QString file = WinPath::fromNative(FuzzSupport::writeScratch(QStringLiteral("subprj.dat"), bytes));
    try {
        if (SubPrj::ReadPlanTitle(file) != Dialogs::FileSearch::planTitle(file))
            __builtin_trap();
    } catch (const Vb::VbError &) {
    }
    PlanModel plan;
    try {
        PlanFile::decode(bytes, plan);
    } catch (const Vb::VbError &) {
        return 0;
    }
    const QByteArray once = PlanFile::encode(plan, QStringLiteral("План"));
    PlanModel again;
    try {
        PlanFile::decode(once, again);
    } catch (const Vb::VbError &) {
        __builtin_trap();   // the writer's own file is refused
    }
    if (PlanFile::encode(again, QStringLiteral("План")) != once)
        __builtin_trap();
    return 0;
}
