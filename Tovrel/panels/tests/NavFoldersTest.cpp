// The folder rows of a panel that merges alternative folders into its own folder.

#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/panels/tests/ListingFixture.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

namespace {

using namespace PanelListing;

TEST(NavFoldersTest, ASubFolderNameIsListedOnceFromTheFirstFolderThatHasIt)
{
    ListingFixture fx;
    // "extra" is in both alternative folders, "Docs" (another case) in the own one already.
    const QString second = ListingFixture::folder(fx.home, QStringLiteral("second"));
    ListingFixture::folder(second, QStringLiteral("extra"));
    ListingFixture::folder(second, QStringLiteral("Docs"));
    ListingFixture::folder(second, QStringLiteral("more"));
    Request r;
    r.panel = 4;
    r.path = fx.alpha;
    r.prj = fx.prj;
    r.arcPrj = fx.arcPrj;
    r.filter.ShowFolders = true;
    r.altpathCol = QStringList{fx.other, second};
    QStringList folders;
    for (const PanelRow &row : List(r).rows)
        if (row.isFolder)
            folders << row.text + QLatin1Char('/') + row.sub[Panels::ColAlt];
    EXPECT_EQ(folders, (QStringList{"docs/", "extra/1", "more/2"}));
}

} // namespace
