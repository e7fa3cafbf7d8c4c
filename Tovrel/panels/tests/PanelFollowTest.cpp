// Where a panel goes after folders were renamed or deleted elsewhere, and which listings are
// out of date: whole path components, letter case ignored.

#include "Tovrel/panels/PanelFollow.h"

#include <gtest/gtest.h>

namespace {

TEST(PanelFollow, PanelsFollowRenamedAndDeletedFoldersOnWholeComponents)
{
    PanelFollow::Changes c;
    c.move(QStringLiteral("C:\\P\\Proj"), QStringLiteral("C:\\P\\Дом"));
    c.move(QStringLiteral("C:\\P\\Old"), QString());
    struct Case {
        const char *shown, *after;
        bool stale;
    };
    const Case cases[] = {
        {"C:\\P\\Proj", "C:\\P\\Дом", true},
        {"C:\\P\\proj\\Sub\\", "C:\\P\\Дом\\Sub", true},
        {"C:\\P\\Project2", "C:\\P\\Project2", false},   // a name that only begins the same
        {"C:\\P\\Old\\Deep", "C:\\P", true},
        {"C:\\P", "C:\\P", true},                        // the parent lists the renamed folder
        {"C:\\Q", "C:\\Q", false},
        {"", "", false},
    };
    for (const Case &k : cases) {
        const QString shown = QString::fromUtf8(k.shown);
        EXPECT_EQ(c.follow(shown), QString::fromUtf8(k.after)) << k.shown;
        EXPECT_EQ(c.affects(shown), k.stale) << k.shown;
    }
    // Through the answer map of a window and back.
    QVariantMap map;
    c.addTo(map);
    const PanelFollow::Changes back = PanelFollow::Changes::fromMap(map);
    EXPECT_EQ(back.moved, c.moved);
    EXPECT_EQ(back.touched, c.touched);
    EXPECT_TRUE(PanelFollow::Changes::fromMap({}).empty());
}

} // namespace
