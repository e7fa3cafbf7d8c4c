#include "Platform/Settings/Profile.h"

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Settings/CodePage.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>

using namespace Profile;

namespace {

// A file under the test's home, by Windows path.
QString winFile(const QString &name)
{
    return WinPath::fromNative(TestEnv::home() + u'/' + name);
}

QByteArray ansi(const char *utf8)
{
    return CodePage::toAnsi(QString::fromUtf8(utf8));
}

} // namespace

TEST(Profile, ReadsValuesAsWindowsDoes)
{
    TestEnv::writeFile("a.ini", ansi("; comment\r\n[Path]\r\n  Projects = C:\\Проекты  \r\nQuoted=\"  x \"\r\n"
                                     "Empty=\r\nNoEquals\r\n[path]\r\nProjects=second\r\n[View]\r\nNum=12abc\r\n"));
    const QString f = winFile("a.ini");
    struct Case {
        const char *section, *key, *def;
        int size;
        const char *expected;
    } cases[] = {
        {"Path", "Projects", "d", 1024, "C:\\Проекты"},
        {"PATH", "projects", "d", 1024, "C:\\Проекты"},  // first section of the name wins
        {"Path", "Projects", "d", 4, "C:\\"},              // cut at size - 1
        {"Path", "Projects", "d", 1, ""},
        {"Path", "Quoted", "d", 1024, "  x "},             // one pair of quotes removed
        {"Path", "Empty", "d", 1024, ""},
        {"Path", "NoEquals", "def", 1024, "def"},
        {"Path", "Missing", "def  ", 1024, "def"},         // the default loses trailing blanks
        {"Path", "Missing", "  def  ", 3, "  "},
        {"Nope", "Projects", "x", 1024, "x"},
        {"View", "Num", "", 1024, "12abc"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, QString::fromUtf8(c.def), c.size, f),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key << "/" << c.size;
    }
    EXPECT_EQ(GetPrivateProfileString("Path", "Projects", "Нет ", winFile("missing.ini")), QString::fromUtf8("Нет"));
    EXPECT_FALSE(GetPrivateProfileString("Path", "Empty", "", f).isNull());
}

TEST(Profile, ValueLongerThanBufferIsCut)
{
    const QByteArray longValue(1500, 'x');
    TestEnv::writeFile("long.ini", "[S]\r\nK=" + longValue + "\r\n");
    EXPECT_EQ(GetPrivateProfileString("S", "K", "", winFile("long.ini")).size(), 1023);
}

TEST(Profile, ReadsIntegers)
{
    TestEnv::writeFile("i.ini", "[S]\r\nA=42\r\nB= -7x\r\nC=abc\r\nD=\r\nE=+3\r\n");
    const QString f = winFile("i.ini");
    EXPECT_EQ(GetPrivateProfileInt("S", "A", 5, f), 42);
    EXPECT_EQ(GetPrivateProfileInt("S", "B", 5, f), -7);
    EXPECT_EQ(GetPrivateProfileInt("S", "C", 5, f), 0);
    EXPECT_EQ(GetPrivateProfileInt("S", "D", 5, f), 5);
    EXPECT_EQ(GetPrivateProfileInt("S", "E", 5, f), 3);
    EXPECT_EQ(GetPrivateProfileInt("S", "Missing", 5, f), 5);
    EXPECT_EQ(GetPrivateProfileInt("S", "A", 5, winFile("none.ini")), 5);
}

TEST(Profile, WritingCreatesFileAndSectionsInAnsiWithCrlf)
{
    const QString f = winFile("new.ini");
    EXPECT_TRUE(WritePrivateProfileString("Path", "Projects", QString::fromUtf8("C:\\Проекты"), f));
    EXPECT_TRUE(WritePrivateProfileString("Path", "Work", "", f));
    EXPECT_TRUE(WritePrivateProfileString("View", "Auto_s", "1", f));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "/new.ini"),
              ansi("[Path]\r\nProjects=C:\\Проекты\r\nWork=\r\n[View]\r\nAuto_s=1\r\n"));
    EXPECT_EQ(GetPrivateProfileString("path", "WORK", "d", f), "");
}

TEST(Profile, WritingKeepsEveryOtherByte)
{
    // A file as another program left it: LF-only lines, a comment, odd spacing, no final line end.
    const QByteArray original = ansi("; старый файл\n[Path]\nProjects = C:\\Старые\n\n[Arc]\nRarUnpackKeysFullPath=x -u\r\n"
                                     "ZipPackPath=zip.exe\n\n[Last]\nK=v");
    const QString native = TestEnv::writeFile("keep.ini", original);
    const QString f = WinPath::fromNative(native);

    struct Step {
        const char *section, *key, *value;
        const char *expected;
    } steps[] = {
        // A key in another letter case is the same key: its line is replaced, its name kept.
        {"ARC", "RarUnPackKeysFullPath", "x -u -y",
         "; старый файл\n[Path]\nProjects = C:\\Старые\n\n[Arc]\nRarUnpackKeysFullPath=x -u -y\r\n"
         "ZipPackPath=zip.exe\n\n[Last]\nK=v"},
        // A new key goes after the section's last key line, before its blank lines.
        {"Path", "Work", "C:\\Работа",
         "; старый файл\n[Path]\nProjects = C:\\Старые\nWork=C:\\Работа\r\n\n[Arc]\nRarUnpackKeysFullPath=x -u -y\r\n"
         "ZipPackPath=zip.exe\n\n[Last]\nK=v"},
        // Into the last section, whose last line had no line end.
        {"Last", "N", "1",
         "; старый файл\n[Path]\nProjects = C:\\Старые\nWork=C:\\Работа\r\n\n[Arc]\nRarUnpackKeysFullPath=x -u -y\r\n"
         "ZipPackPath=zip.exe\n\n[Last]\nK=v\r\nN=1\r\n"},
    };
    for (const Step &s : steps) {
        ASSERT_TRUE(WritePrivateProfileString(s.section, s.key, QString::fromUtf8(s.value), f));
        EXPECT_EQ(TestEnv::readFile(native), ansi(s.expected)) << s.key;
    }
    // Writing the value a key already holds leaves the file as it is.
    const QByteArray before = TestEnv::readFile(native);
    EXPECT_TRUE(WritePrivateProfileString("last", "n", "1", f));
    EXPECT_EQ(TestEnv::readFile(native), before);
}

TEST(Profile, DeletesKeysAndSections)
{
    const QString native = TestEnv::writeFile("del.ini", "[A]\r\nx=1\r\ny=2\r\n[B]\r\nz=3\r\n\r\n[C]\r\nw=4\r\n");
    const QString f = WinPath::fromNative(native);
    EXPECT_TRUE(DeletePrivateProfileKey("a", "X", f));
    EXPECT_EQ(TestEnv::readFile(native), QByteArray("[A]\r\ny=2\r\n[B]\r\nz=3\r\n\r\n[C]\r\nw=4\r\n"));
    EXPECT_TRUE(DeletePrivateProfileSection("b", f));
    EXPECT_EQ(TestEnv::readFile(native), QByteArray("[A]\r\ny=2\r\n[C]\r\nw=4\r\n"));
    EXPECT_TRUE(DeletePrivateProfileKey("Nope", "x", f));
    EXPECT_TRUE(DeletePrivateProfileSection("Nope", f));
    EXPECT_EQ(GetPrivateProfileString("A", "x", "gone", f), "gone");
}

TEST(Profile, ListsSectionsKeysAndLines)
{
    const QString native = TestEnv::writeFile("list.ini", "[UserCommand1]\r\nCaption=a\r\n;c=1\r\nCommand = b\r\n[Find]\r\nView=1\r\n");
    const QString f = WinPath::fromNative(native);
    EXPECT_EQ(GetPrivateProfileSectionNames(f), QStringList({"UserCommand1", "Find"}));
    EXPECT_EQ(GetPrivateProfileKeys("usercommand1", f), QStringList({"Caption", "Command"}));
    EXPECT_EQ(GetPrivateProfileSection("UserCommand1", f), QStringList({"Caption=a", "Command = b"}));
    EXPECT_TRUE(WritePrivateProfileSection("Find", {"View=2", "Mode=x"}, f));
    EXPECT_EQ(TestEnv::readFile(native), QByteArray("[UserCommand1]\r\nCaption=a\r\n;c=1\r\nCommand = b\r\n[Find]\r\nView=2\r\nMode=x\r\n"));
}

TEST(Profile, WriteKeepsAttributesAndRefusesReadOnlyFiles)
{
    const QString native = TestEnv::writeFile("Tovrel.ini", "[Path]\r\n");
    const QString f = WinPath::fromNative(native);
    ASSERT_TRUE(Files::setNativeAttributes(native, Files::vbHidden));
    EXPECT_TRUE(WritePrivateProfileString("Path", "Projects", "x", f));
    EXPECT_EQ(Files::nativeAttributes(native), int(Files::vbHidden));

    ASSERT_TRUE(Files::setNativeAttributes(native, Files::vbReadOnly));
    EXPECT_FALSE(WritePrivateProfileString("Path", "Projects", "y", f));
    EXPECT_EQ(GetPrivateProfileString("Path", "Projects", "", f), "x");
    Files::setNativeAttributes(native, Files::vbNormal);
}

// Another program's change is read at once, even one of the same size within the same
// modification time.
TEST(Profile, ReadsAnotherWritersChangeOfTheSameSizeAndTime)
{
    const QString native = TestEnv::writeFile("same.ini", "[S]\r\nK=1\r\n");
    const QString f = WinPath::fromNative(native);
    const QDateTime stamp = QFileInfo(native).lastModified();
    for (const char *value : {"1", "2", "3"}) {
        QFile file(native);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.write(QByteArray("[S]\r\nK=") + value + "\r\n");
        file.setFileTime(stamp, QFileDevice::FileModificationTime);
        file.close();
        EXPECT_EQ(GetPrivateProfileString("S", "K", "", f), QLatin1String(value));
        EXPECT_EQ(GetPrivateProfileInt("S", "K", 0, f), QByteArray(value).toInt());
    }
}

// A file read long enough after its last change is answered again without reading it: a later
// change by another program, in place or by a replacement, of the same size and time, is read.
TEST(Profile, ReadsAnotherWritersLaterChangeOfAFileReadBefore)
{
    struct Case {
        const char *name;
        bool replace;
    } cases[] = {{"in place", false}, {"replaced", true}};
    for (const Case &c : cases) {
        const QString native = TestEnv::writeFile("later.ini", "[S]\r\nK=1\r\n");
        const QString f = WinPath::fromNative(native);
        struct stat before{};
        ASSERT_EQ(::stat(QFile::encodeName(native).constData(), &before), 0);
        // Past the file system's clock tick: the identity of the file now tells its content.
        QThread::msleep(60);
        EXPECT_EQ(GetPrivateProfileString("S", "K", "", f), QLatin1String("1")) << c.name;
        EXPECT_EQ(GetPrivateProfileString("S", "K", "", f), QLatin1String("1")) << c.name;
        const QString written = c.replace ? native + ".new" : native;
        QFile file(written);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << c.name;
        file.write("[S]\r\nK=2\r\n");
        file.close();
        // The very same modification time, to the nanosecond.
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(written).constData(), times, 0), 0);
        if (c.replace)
            ASSERT_EQ(::rename(QFile::encodeName(written).constData(), QFile::encodeName(native).constData()), 0);
        EXPECT_EQ(GetPrivateProfileString("S", "K", "", f), QLatin1String("2")) << c.name;
        EXPECT_EQ(GetPrivateProfileInt("S", "K", 0, f), 2) << c.name;
    }
}

TEST(Profile, WriteIntoMissingFolderFails)
{
    EXPECT_FALSE(WritePrivateProfileString("S", "K", "v", winFile("no/such/folder/x.ini")));
}

TEST(Profile, CharactersOutsideAnsiAreWrittenAsQuestionMarks)
{
    const QString native = TestEnv::home() + "/u.ini";
    EXPECT_TRUE(WritePrivateProfileString("S", "K", QString::fromUtf8("a€ёé"), WinPath::fromNative(native)));
    EXPECT_EQ(TestEnv::readFile(native), QByteArray("[S]\r\nK=a\x88\xb8?\r\n"));
}

// A write scope: the file is written once, as the scope ends; reads meanwhile see the scope's
// changes, and what another writer put into the file meanwhile stays.
TEST(ProfileWriteScope, WritesEachFileOnceKeepingOtherWritersLines)
{
    const QString native = TestEnv::writeFile("scope.ini", "[A]\r\nx=1\r\n[B]\r\nz=3\r\n");
    const QString f = WinPath::fromNative(native);
    const QString created = winFile("scope-new.ini");
    {
        WriteScope scope;
        EXPECT_TRUE(WritePrivateProfileString("A", "x", "2", f));
        EXPECT_TRUE(WritePrivateProfileString("A", "y", "новое", f));
        EXPECT_TRUE(DeletePrivateProfileSection("B", f));
        EXPECT_TRUE(WritePrivateProfileString("C", "k", "v", created));
        {
            WriteScope inner;
            EXPECT_TRUE(DeletePrivateProfileKey("C", "k", created));
            EXPECT_TRUE(WritePrivateProfileString("C", "m", "w", created));
        }
        EXPECT_EQ(TestEnv::readFile(native), QByteArray("[A]\r\nx=1\r\n[B]\r\nz=3\r\n")) << "not yet written";
        EXPECT_FALSE(QFile::exists(WinPath::toNative(created)));
        EXPECT_EQ(GetPrivateProfileString("A", "x", "", f), "2");
        EXPECT_EQ(GetPrivateProfileKeys("A", f), QStringList({"x", "y"}));
        EXPECT_EQ(GetPrivateProfileSectionNames(f), QStringList({"A"}));
        EXPECT_EQ(GetPrivateProfileString("C", "m", "", created), "w");
        EXPECT_EQ(GetPrivateProfileString("C", "k", "none", created), "none");
        // Another program adds a section meanwhile.
        TestEnv::writeFile("scope.ini", "[A]\r\nx=1\r\n[B]\r\nz=3\r\n[Other]\r\nq=9\r\n");
    }
    EXPECT_EQ(TestEnv::readFile(native), ansi("[A]\r\nx=2\r\ny=новое\r\n[Other]\r\nq=9\r\n"));
    EXPECT_EQ(TestEnv::readFile(WinPath::toNative(created)), QByteArray("[C]\r\nm=w\r\n"));
}

// A file the scope cannot write: commit says so and keeps the edits for the next one.
TEST(ProfileWriteScope, ARefusedFileKeepsItsEditsForTheNextCommit)
{
    const QString native = TestEnv::writeFile("locked.ini", "[Path]\r\n");
    const QString f = WinPath::fromNative(native);
    WriteScope scope;
    EXPECT_TRUE(WritePrivateProfileString("Path", "Projects", "x", f));
    ASSERT_TRUE(Files::setNativeAttributes(native, Files::vbReadOnly));
    EXPECT_FALSE(scope.commit());
    EXPECT_EQ(TestEnv::readFile(native), QByteArray("[Path]\r\n"));
    Files::setNativeAttributes(native, Files::vbNormal);
    EXPECT_TRUE(scope.commit());
    EXPECT_EQ(TestEnv::readFile(native), QByteArray("[Path]\r\nProjects=x\r\n"));
    // A missing folder shows when the scope writes.
    EXPECT_TRUE(WritePrivateProfileString("S", "K", "v", winFile("no/such/folder/x.ini")));
    EXPECT_FALSE(scope.commit());
}

// A full disk, out of blocks or out of inodes: the save fails and the old file stays as it was.
TEST(Profile, AWriteOnAFullDiskFailsAndKeepsTheOldFile)
{
    struct Case {
        const char *name;
        bool inodes;
    } cases[] = {{"no block left", false}, {"no inode left", true}};
    for (const Case &c : cases) {
        const QString folder = TestEnv::home() + QStringLiteral("/disk-") + QString::number(c.inodes);
        SmallDisk disk(folder, 64, 16);
        if (!disk.available())
            GTEST_SKIP() << "no tmpfs";
        const QByteArray old("[Path]\r\nProjects=C:\\P\r\n");
        const QString native = folder + QStringLiteral("/Tovrel.ini");
        {
            QFile f(native);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(old);
        }
        ASSERT_TRUE(disk.fill() && (!c.inodes || disk.fillInodes())) << c.name;
        EXPECT_FALSE(WritePrivateProfileString("Path", "Archive", QString(3000, u'a'), WinPath::fromNative(native))) << c.name;
        EXPECT_EQ(TestEnv::readFile(native), old) << c.name;
        EXPECT_EQ(QDir(folder).entryList({QStringLiteral(".Tovrel.ini.*")}, QDir::Files | QDir::Hidden), QStringList()) << c.name;
    }
}
