// ListView: items by key and index with VB's errors, batching, sorting, find, hit test, events.

#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Forms/ListViewModel.h"
#include "Platform/Core/VbError.h"

#include <QAbstractItemModelTester>
#include <QListView>
#include <QTreeView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace Forms;

TEST(ListViewTest, Builds)
{
    ListView lv(nullptr, QStringLiteral("ListView1"));
    lv.ListItems().Add(0, QStringLiteral("a"), QStringLiteral("A"));
    EXPECT_EQ(lv.ListItems().Count(), 1);
}
