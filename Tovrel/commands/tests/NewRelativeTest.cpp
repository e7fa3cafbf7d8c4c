// "Родственный проект" on the real disk: the link dialog's start, both projects' links, this
// project linked with itself, and the paths and names that write nothing.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/commands/projects/NewRelative.h"
#include "Tovrel/navigator/RelFolders.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

class NewRelativeTest : public testing::Test {
protected:
    void SetUp() override
    {
        root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        garden = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Сад")));
        house = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Стройка/Дом")));
        TestEnv::writeFile(QStringLiteral("Проекты/Стройка/Дом/dirinfo"), CodePage::toAnsi(QStringLiteral("Кирпичный\r\n")));
    }
    RelLinks links(const QString &folder) const { return RelFolders(root).Relatives_Read(folder); }
    QString root, garden, house;
};

TEST_F(NewRelativeTest, BothProjectsGetTheirLinkUnderTheProjectsRoot)
{
    const QVariantMap a = NewRelative::dialogArguments(garden, house, root);
    EXPECT_EQ(a.value(QStringLiteral("txtPath")).toString(), QStringLiteral("Стройка\\Дом"));
    EXPECT_EQ(a.value(QStringLiteral("txtPath2")).toString(), QStringLiteral("Сад"));
    EXPECT_EQ(a.value(QStringLiteral("txtName")).toString(), QStringLiteral("Дом"));
    EXPECT_EQ(a.value(QStringLiteral("txtName2")).toString(), QStringLiteral("Сад"));
    EXPECT_TRUE(a.value(QStringLiteral("txtDirinfo")).toString().startsWith(QStringLiteral("Кирпичный")));

    ASSERT_TRUE(NewRelative::link(garden, root, {}, QStringLiteral("Наш дом"), QStringLiteral("Стройка\\Дом"), QStringLiteral("Сад"),
                                  QStringLiteral("Сад")));
    EXPECT_EQ(links(garden), (RelLinks{{QStringLiteral("Наш дом"), QStringLiteral("Стройка\\Дом")}}));
    EXPECT_EQ(links(house), (RelLinks{{QStringLiteral("Сад"), QStringLiteral("Сад")}}));
    // A second link is appended to what is there.
    ASSERT_TRUE(NewRelative::link(house, root, {}, QStringLiteral("Сад 2"), QStringLiteral("Сад"), QStringLiteral("Дом"),
                                  QStringLiteral("Стройка\\Дом")));
    EXPECT_EQ(links(garden).size(), 2);
    EXPECT_EQ(links(house).size(), 2);
}

TEST_F(NewRelativeTest, ThisProjectChosenGetsBothLinksInItsOwnFile)
{
    ASSERT_TRUE(NewRelative::link(garden, root, {}, QStringLiteral("Я"), QStringLiteral("Сад"), QStringLiteral("Тоже я"),
                                  QStringLiteral("Сад")));
    EXPECT_EQ(links(garden), (RelLinks{{QStringLiteral("Я"), QStringLiteral("Сад")}, {QStringLiteral("Тоже я"), QStringLiteral("Сад")}}));
}

TEST_F(NewRelativeTest, APathOutOfTheRootOrAnEmptyNameWritesNothing)
{
    const QString outside = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Чужое")));
    Q_UNUSED(outside);
    struct Case {
        const char *name, *path, *name2, *path2;
    };
    for (const Case &c : {Case{"Дом", "..\\Чужое", "Сад", "Сад"}, Case{"Дом", "C:\\Windows", "Сад", "Сад"},
                          Case{"Дом", "Стройка\\Дом", "Сад", "..\\..\\Сад"}, Case{"Дом", "Нет такого", "Сад", "Сад"},
                          Case{"  ", "Стройка\\Дом", "Сад", "Сад"}, Case{"Дом", "Стройка\\Дом", "", "Сад"}}) {
        EXPECT_FALSE(NewRelative::link(garden, root, {}, QString::fromUtf8(c.name), QString::fromUtf8(c.path), QString::fromUtf8(c.name2),
                                       QString::fromUtf8(c.path2)))
            << c.path << " " << c.path2;
    }
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(garden + QStringLiteral("\\Relatives.dat"))));
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(house + QStringLiteral("\\Relatives.dat"))));
}

} // namespace
