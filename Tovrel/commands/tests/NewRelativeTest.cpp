// "Родственный проект" on the real disk: the link dialog's start, both projects' links, this
// project refused as its own relative, a link already there not added twice, a failed mirror
// leaving no one-sided link, and the paths and names that write nothing.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/CodePage.h"
#include "Tovrel/commands/projects/NewRelative.h"
#include "Tovrel/navigator/RelFolders.h"
#include "tests/support/TestEnv.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// Exercises the linking of two project folders through real folders and files. Each test starts
// from two projects under one root, calls NewRelative::link with a name and path for each side,
// then reads both link files back and compares them with the expected lists. Link paths are
// relative to the projects' root, and the message boxes that were shown are checked along with the
// returned outcome. Answers to expected boxes are set before the call that raises them.
class NewRelativeTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The house sits one level deeper than the garden, so its relative path holds a separator
        // ("Стройка\Дом") while the garden's is a bare name.
        root = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты")));
        garden = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Сад")));
        house = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Стройка/Дом")));
        TestEnv::writeFile(QStringLiteral("Проекты/Стройка/Дом/dirinfo"), CodePage::toAnsi(QStringLiteral("Кирпичный\r\n")));
    }
    // Reads through a new RelFolders each time, so no state held in an earlier object can stand in
    // for what was written.
    RelLinks links(const QString &folder) const { return RelFolders(root).Relatives_Read(folder); }
    bool write(const QString &folder, const RelLinks &l) const { return RelFolders(root).Relatives_write(folder, l); }
    // Only the garden's name for the house varies; the mirror entry is fixed, so toGarden() is
    // what the house should receive.
    NewRelative::Outcome gardenToHouse(const char *name = "Дом") const
    {
        return NewRelative::link(garden, root, {}, QString::fromUtf8(name), QStringLiteral("Стройка\\Дом"), QStringLiteral("Сад"),
                                 QStringLiteral("Сад"));
    }
    static RelLinks toHouse() { return {{QStringLiteral("Дом"), QStringLiteral("Стройка\\Дом")}}; }
    static RelLinks toGarden() { return {{QStringLiteral("Сад"), QStringLiteral("Сад")}}; }
    // Kept in WinPath form; convert with WinPath::toNative before handing them to QDir or
    // QFileInfo.
    QString root, garden, house;
};

TEST_F(NewRelativeTest, BothProjectsGetTheirLinkUnderTheProjectsRoot)
{
    // Proposed names are the last part of each relative path: "Стройка\Дом" gives "Дом".
    const QVariantMap a = NewRelative::dialogArguments(garden, house, root);
    EXPECT_EQ(a.value(QStringLiteral("txtPath")).toString(), QStringLiteral("Стройка\\Дом"));
    EXPECT_EQ(a.value(QStringLiteral("txtPath2")).toString(), QStringLiteral("Сад"));
    EXPECT_EQ(a.value(QStringLiteral("txtName")).toString(), QStringLiteral("Дом"));
    EXPECT_EQ(a.value(QStringLiteral("txtName2")).toString(), QStringLiteral("Сад"));
    EXPECT_TRUE(a.value(QStringLiteral("txtDirinfo")).toString().startsWith(QStringLiteral("Кирпичный")));

    // The first name and path go into the garden's file, the second pair into the file of the
    // folder which the first path names.
    ASSERT_EQ(NewRelative::link(garden, root, {}, QStringLiteral("Наш дом"), QStringLiteral("Стройка\\Дом"), QStringLiteral("Сад"),
                                QStringLiteral("Сад")),
              NewRelative::Outcome::Linked);
    EXPECT_EQ(links(garden), (RelLinks{{QStringLiteral("Наш дом"), QStringLiteral("Стройка\\Дом")}}));
    EXPECT_EQ(links(house), (RelLinks{{QStringLiteral("Сад"), QStringLiteral("Сад")}}));
    // A second link is appended to what is there.
    const QString other = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Проекты/Поле")));
    // The house is now the starting side and already holds the garden's link, so it ends with two
    // while the new folder gets one.
    ASSERT_EQ(NewRelative::link(house, root, {}, QStringLiteral("Поле"), QStringLiteral("Поле"), QStringLiteral("Дом"),
                                QStringLiteral("Стройка\\Дом")),
              NewRelative::Outcome::Linked);
    EXPECT_EQ(links(house).size(), 2);
    EXPECT_EQ(links(other), (RelLinks{{QStringLiteral("Дом"), QStringLiteral("Стройка\\Дом")}}));
    EXPECT_TRUE(TestEnv::boxes().shown().empty());
}

TEST_F(NewRelativeTest, ThisProjectChosenItselfGetsBothLinksInItsOwnFile)
{
    // Trailing separators still name the garden itself, yet the path is stored exactly as typed.
    for (const char *path : {"Сад", "Сад\\", "Сад\\\\"}) {
        ASSERT_TRUE(write(garden, toHouse()));
        TestEnv::boxes().clear();
        EXPECT_EQ(NewRelative::link(garden, root, {}, QStringLiteral("Я"), QString::fromUtf8(path), QStringLiteral("Тоже я"),
                                    QStringLiteral("Сад")),
                  NewRelative::Outcome::Linked)
            << path;
        EXPECT_TRUE(TestEnv::boxes().shown().empty()) << path;
        const RelLinks both{{QStringLiteral("Я"), QString::fromUtf8(path)}, {QStringLiteral("Тоже я"), QStringLiteral("Сад")}};
        // One earlier link plus two new ones makes three. A second write built from a list read
        // before the first would lose "Я" and fail here.
        EXPECT_EQ(links(garden), toHouse() + both) << path;
    }
}

// A link already there on one side is kept as it is and only the missing side is added; with
// both there the user is told and nothing is written.
TEST_F(NewRelativeTest, ALinkAlreadyThereIsNotAddedTwice)
{
    struct Case {
        RelLinks garden, house;
    };
    // Differs from the requested link in name and letter case, so a match has to come from the
    // path, compared without regard to case.
    const RelLinks upper{{QStringLiteral("Старый"), QStringLiteral("СТРОЙКА\\ДОМ")}};
    for (const Case &c : {Case{toHouse(), {}}, Case{{}, toGarden()}, Case{upper, {}}}) {
        ASSERT_TRUE(write(garden, c.garden));
        ASSERT_TRUE(write(house, c.house));
        EXPECT_EQ(gardenToHouse("Новое имя"), NewRelative::Outcome::Linked);
        EXPECT_EQ(links(garden), c.garden.isEmpty() ? (RelLinks{{QStringLiteral("Новое имя"), QStringLiteral("Стройка\\Дом")}}) : c.garden);
        EXPECT_EQ(links(house), c.house.isEmpty() ? toGarden() : c.house);
        EXPECT_TRUE(TestEnv::boxes().shown().empty());
    }
    // Relies on what the last loop pass left: the upper-case link in the garden and the mirror
    // added to the house. Changing the last case changes this check.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("уже связаны"));
    EXPECT_EQ(gardenToHouse(), NewRelative::Outcome::AlreadyLinked);
    ASSERT_EQ(TestEnv::boxes().shown().size(), 1u);
    EXPECT_EQ(links(garden), upper);
    EXPECT_EQ(links(house), toGarden());
}

// The other project's file cannot be written (a folder stands at its name): this project's
// file is as it was before, with or without links of its own.
TEST_F(NewRelativeTest, AFailedMirrorLeavesNoOneSidedLink)
{
    // A folder at the file's name blocks writing even for a user whom file permissions would not
    // stop.
    ASSERT_TRUE(QDir().mkpath(WinPath::toNative(house + QStringLiteral("\\Relatives.dat"))));
    const RelLinks before{{QStringLiteral("Поле"), QStringLiteral("Поле")}};
    for (const RelLinks &own : {RelLinks{}, before}) {
        ASSERT_TRUE(write(garden, own));
        TestEnv::boxes().clear();
        TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Relatives_write"));
        EXPECT_EQ(gardenToHouse(), NewRelative::Outcome::Failed);
        EXPECT_EQ(TestEnv::boxes().shown().size(), 1u);
        EXPECT_EQ(links(garden), own);
        // An empty list reads the same whether the file is empty or absent, so existence is
        // checked too: with no links of its own, the garden must end without a file.
        EXPECT_EQ(QFileInfo::exists(WinPath::toNative(garden + QStringLiteral("\\Relatives.dat"))), !own.isEmpty());
    }
}

TEST_F(NewRelativeTest, APathOutOfTheRootOrAnEmptyNameWritesNothing)
{
    // The folder really exists, so "..\Чужое" is refused for leaving the root and not for being
    // missing.
    const QString outside = WinPath::fromNative(TestEnv::makeDir(QStringLiteral("Чужое")));
    Q_UNUSED(outside);
    struct Case {
        const char *name, *path, *name2, *path2;
    };
    // Each case spoils one value and keeps the other three valid: the first path outside the root,
    // absolute or missing, the second path outside, a name of spaces only, an empty second name.
    for (const Case &c : {Case{"Дом", "..\\Чужое", "Сад", "Сад"}, Case{"Дом", "C:\\Windows", "Сад", "Сад"},
                          Case{"Дом", "Стройка\\Дом", "Сад", "..\\..\\Сад"}, Case{"Дом", "Нет такого", "Сад", "Сад"},
                          Case{"  ", "Стройка\\Дом", "Сад", "Сад"}, Case{"Дом", "Стройка\\Дом", "", "Сад"}}) {
        EXPECT_EQ(NewRelative::link(garden, root, {}, QString::fromUtf8(c.name), QString::fromUtf8(c.path), QString::fromUtf8(c.name2),
                                    QString::fromUtf8(c.path2)),
                  NewRelative::Outcome::Invalid)
            << c.path << " " << c.path2;
    }
    // Neither file exists at the start, so a write to either side left by one of the six cases
    // would show here.
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(garden + QStringLiteral("\\Relatives.dat"))));
    EXPECT_FALSE(QFileInfo::exists(WinPath::toNative(house + QStringLiteral("\\Relatives.dat"))));
}

} // namespace
