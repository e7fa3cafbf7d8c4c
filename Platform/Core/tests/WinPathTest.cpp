/*
 * Checks the mapping between Windows paths and native ones in both directions, on folders and
 * files made under the test home. The tests compare exact strings, so the spelling of each name on
 * disk decides the result. A lookup ignores case: a name that exists comes back as the disk spells
 * it, a name that does not comes back as asked.
 */
#include "Platform/Core/WinPath.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QThread>
#include <gtest/gtest.h>

TEST(WinPath, DriveAndProfileMapping)
{
    const QString home = TestEnv::home();
    const QString profile = WinPath::profileFolder();
    EXPECT_TRUE(profile.startsWith("C:\\"));
    EXPECT_EQ(WinPath::toNative(profile), home);
    EXPECT_EQ(WinPath::toNative("C:\\"), "/");
    // The profile's "Application Data" becomes ".config" in the home folder, and fromNative below
    // turns it back.
    EXPECT_EQ(WinPath::toNative(profile + "\\Application Data\\Tovrel\\Tovrel.ini"),
              home + "/.config/Tovrel/Tovrel.ini");
    EXPECT_EQ(WinPath::fromNative(home + "/.config/Tovrel"), profile + "\\Application Data\\Tovrel");
    EXPECT_EQ(WinPath::fromNative(home + "/Проекты/a b"), profile + "\\Проекты\\a b");
    EXPECT_EQ(WinPath::fromNative("/"), "C:\\");
}

TEST(WinPath, FindsNamesInAnotherCase)
{
    TestEnv::makeDir("Проекты/Дом/Сад");
    TestEnv::writeFile("Проекты/Дом/Plan.txt", "p");
    const QString home = TestEnv::home();
    // The folder in another case or as written; the last name missing, as written, or in another case.
    const struct {
        const char *win, *native;
    } cases[] = {
        {"\\проекты\\ДОМ\\new.txt", "/Проекты/Дом/new.txt"},
        {"\\Проекты\\Дом\\new.txt", "/Проекты/Дом/new.txt"},
        {"\\Проекты\\Дом\\PLAN.TXT", "/Проекты/Дом/Plan.txt"},
        {"\\Проекты\\Дом\\сАД", "/Проекты/Дом/Сад"},
        {"\\проекты\\дом\\plan.txt", "/Проекты/Дом/Plan.txt"},
        {"\\Проекты\\Нет\\plan.txt", "/Проекты/Нет/plan.txt"},
        {"\\ПРОЕКТЫ", "/Проекты"},
    };
    // In the first case both folders take the spelling on disk and new.txt stays as asked. Under
    // the missing "Нет" the name plan.txt also stays as asked, though "Дом" holds a Plan.txt.
    for (const auto &c : cases)
        EXPECT_EQ(WinPath::toNative(WinPath::profileFolder() + QString::fromUtf8(c.win)), home + QString::fromUtf8(c.native)) << c.win;
}

TEST(WinPath, NamesInALargeFolderFollowTheFolderAsItChanges)
{
    // A folder of many entries is read once for names it lacks; a change to it is seen.
    const QString big = TestEnv::makeDir("big");
    for (int i = 0; i < 1000; ++i)
        TestEnv::writeFile(QString("big/f%1.txt").arg(i), "");
    const QString win = WinPath::profileFolder() + "\\big\\";
    EXPECT_EQ(WinPath::toNative(win + "WORK.LST"), big + "/WORK.LST");
    QThread::msleep(300);  // a settled folder is kept
    EXPECT_EQ(WinPath::toNative(win + "WORK.LST"), big + "/WORK.LST");
    // The new file differs from the name asked for only in case, so a remembered "not there" would
    // show up as WORK.LST.
    TestEnv::writeFile("big/work.lst", "");
    EXPECT_EQ(WinPath::toNative(win + "WORK.LST"), big + "/work.lst");
    // A rename leaves the number of entries as it was, so counting them would not reveal this
    // change.
    QFile::rename(big + "/work.lst", big + "/Work.lst");
    EXPECT_EQ(WinPath::toNative(win + "WORK.LST"), big + "/Work.lst");
    QFile::remove(big + "/Work.lst");
    EXPECT_EQ(WinPath::toNative(win + "work.LST"), big + "/work.LST");
    EXPECT_EQ(WinPath::toNative(win + "F7.TXT"), big + "/f7.txt");
    // Names beyond ASCII fold as well; of names alike but for case the least stands for them.
    TestEnv::writeFile("big/Ёлка.txt", "");
    TestEnv::writeFile("big/ab.txt", "");
    TestEnv::writeFile("big/AB.txt", "");
    QThread::msleep(300);
    for (int round = 0; round < 2; ++round) {  // read, then from the kept folder
        EXPECT_EQ(WinPath::toNative(win + "ёЛКА.TXT"), big + "/Ёлка.txt");
        // "Ab.txt" matches neither file exactly. "AB.txt" is the lesser, as capital letters come
        // before small ones in code order.
        EXPECT_EQ(WinPath::toNative(win + "Ab.txt"), big + "/AB.txt");
        // Folding covers case only: "Е" and "Ё" are different letters, so this name finds nothing
        // and comes back as asked.
        EXPECT_EQ(WinPath::toNative(win + "Елка.txt"), big + "/Елка.txt");
    }
}

TEST(WinPath, NativeNamesThatAreNotWindowsNamesMapReversibly)
{
    // A native name may hold a backslash or a colon, which in a Windows path would read as a
    // separator or a drive mark.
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
    // The reset stands between storing and looking up, so the mapping has to outlast it.
    WinPath::reset();
    EXPECT_EQ(WinPath::toNative("D:\\x\\y"), media + "/x/y");
    EXPECT_EQ(WinPath::fromNative(media + "/x"), "D:\\x");
}

TEST(WinPath, ComponentPrefixTests)
{
    EXPECT_TRUE(WinPath::isAtOrUnder("C:\\Proj\\A", "c:\\proj"));
    EXPECT_TRUE(WinPath::isAtOrUnder("C:\\Proj", "C:\\Proj\\"));
    // A plain text prefix would match here; the prefix has to end where a path component ends.
    EXPECT_FALSE(WinPath::isAtOrUnder("C:\\Project2", "C:\\Proj"));
    EXPECT_TRUE(WinPath::samePath("C:\\A\\", "c:/a"));
}
