#include "Quenta/BrowseArchives.h"

namespace {

BrowseArchives &installed()
{
    static BrowseArchives a;
    return a;
}

} // namespace

void setBrowseArchives(BrowseArchives archives)
{
    installed() = std::move(archives);
}

const BrowseArchives &browseArchives()
{
    return installed();
}
