#include "Platform/Core/WinPath.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(WinPath, DriveAndProfileMapping)
{
    const QString home = TestEnv::home();
    const QString profile = WinPath::profileFolder();
    EXPECT_TRUE(profile.startsWith("C:\\"));
    EXPECT_EQ(WinPath::toNative(profile), home);
    EXPECT_EQ(WinPath::toNative("C:\\"), "/");
    EXPECT_EQ(WinPath::toNative(profile + "\\Application Data\\Tovrel\\Tovrel.ini"),
              home + "/.config/Tovrel/Tovrel.ini");
    EXPECT_EQ(WinPath::fromNative(home + "/.config/Tovrel"), profile + "\\Application Data\\Tovrel");
    EXPECT_EQ(WinPath::fromNative(home + "/Проекты/a b"), profile + "\\Проекты\\a b");
    EXPECT_EQ(WinPath::fromNative("/"), "C:\\");
}

TEST(WinPath, FindsNamesInAnotherCase)
{
    TestEnv::makeDir("Проекты/Дом");
    const QString win = WinPath::profileFolder() + "\\проекты\\ДОМ\\new.txt";
    EXPECT_EQ(WinPath::toNative(win), TestEnv::home() + "/Проекты/Дом/new.txt");
}

TEST(WinPath, NativeNamesThatAreNotWindowsNamesMapReversibly)
{
    const QString odd = QString("a\\b:c?");
    const QString win = WinPath::nameFromNative(odd);
    EXPECT_FALSE(win.contains('\\'));
    EXPECT_FALSE(win.contains(':'));
    EXPECT_EQ(WinPath::nameToNative(win), odd);
    const QString native = TestEnv::home() + "/" + odd;
    EXPECT_EQ(WinPath::toNative(WinPath::fromNative(native)), native);
}

TEST(WinPath, StoredMappingsAreUsed)
{
    const QString media = TestEnv::makeDir("media/disk");
    WinPath::setMapping("D:", media);
    WinPath::reset();
    EXPECT_EQ(WinPath::toNative("D:\\x\\y"), media + "/x/y");
    EXPECT_EQ(WinPath::fromNative(media + "/x"), "D:\\x");
}

TEST(WinPath, ComponentPrefixTests)
{
    EXPECT_TRUE(WinPath::isAtOrUnder("C:\\Proj\\A", "c:\\proj"));
    EXPECT_TRUE(WinPath::isAtOrUnder("C:\\Proj", "C:\\Proj\\"));
    EXPECT_FALSE(WinPath::isAtOrUnder("C:\\Project2", "C:\\Proj"));
    EXPECT_TRUE(WinPath::samePath("C:\\A\\", "c:/a"));
}
