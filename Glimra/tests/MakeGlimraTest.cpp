#include "Glimra/MakeGlimra.h"

#include <QWidget>
#include <gtest/gtest.h>

TEST(MakeGlimraTest, RemembersEachControlOnceUntilItIsDestroyed)
{
    MakeGlimra &g = MakeGlimra::instance();
    const int before = g.registeredCount();
    auto *list = new QWidget;
    g.MakeXPListview(list);
    g.MakeXPListview(list);
    EXPECT_EQ(g.registeredCount(), before + 1);
    EXPECT_EQ(g.kindOf(list), QStringLiteral("Listview"));
    delete list;
    EXPECT_EQ(g.registeredCount(), before);
    g.MakeXPButton(nullptr);  // nothing handed, nothing kept
    EXPECT_EQ(g.registeredCount(), before);
}
