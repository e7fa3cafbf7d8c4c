/*
 * Keeps one set of archive functions for the whole process, empty until setBrowseArchives fills
 * it; declared tells Seams whether open is set.
 */
#include "Quenta/BrowseArchives.h"

#include "Platform/Core/Seams.h"

namespace {

BrowseArchives &installed()
{
    static BrowseArchives a;
    return a;
}

const bool declared = Seams::declare(QStringLiteral("setBrowseArchives"), [] { return bool(installed().open); });

} // namespace

void setBrowseArchives(BrowseArchives archives)
{
    installed() = std::move(archives);
}

const BrowseArchives &browseArchives()
{
    return installed();
}
