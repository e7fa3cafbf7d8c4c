#include "Mirvane/Mirvane.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/PlainControls.h"

#include <gtest/gtest.h>

TEST(MirvaneTest, RegistersListViewsByContainerAndReleasesThem)
{
    QWidget window;
    auto *a = new Forms::ListView(&window, QStringLiteral("ListView1"));
    auto *b = new Forms::ListView(&window, QStringLiteral("ListView2"));
    auto *label = new Forms::Label(&window, QStringLiteral("Label1"));
    Mirvane m;
    m.AddListview(a);
    m.AddListview(b);
    m.AddListview(label);
    EXPECT_TRUE(m.isRegistered(a));
    EXPECT_TRUE(m.isRegistered(b));
    EXPECT_FALSE(m.isRegistered(label));
    EXPECT_EQ(m.containerCount(), 1);
    m.UnSubClassContainer(&window);
    EXPECT_FALSE(m.isRegistered(a));
    m.UnSubClassContainer(&window);  // the second call finds nothing left
    EXPECT_EQ(m.containerCount(), 0);
}
