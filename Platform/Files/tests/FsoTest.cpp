/*
 * Exercises the file-system object, mostly on real files under the test's home that are addressed
 * by the Windows paths win makes. Effects are then looked at from the native side through Qt and
 * TestEnv, and failures are compared by VB error number through errorOf. Some numbers differ from
 * those of the Vb statements for the same situation, such as 70 for a ReadOnly file where those
 * give 75.
 */
#include "Platform/Files/Fso.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

namespace {

QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + (relative.isEmpty() ? QString() : u'/' + relative));
}

// 0 stands for no error, so an expected number also fails when nothing was raised; exceptions of
// other types pass through.
int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Vb::VbError &e) {
        return e.number();
    }
    return 0;
}

// Sorted so that a test doesn't depend on the listing order.
QStringList names(const QList<Fso::File> &files)
{
    QStringList out;
    for (const Fso::File &f : files)
        out << f.Name();
    out.sort();
    return out;
}

} // namespace

TEST(Fso, NameHelpers)
{
    // A trailing separator is ignored, a drive root has neither parent nor name, only the last dot
    // starts an extension, and a network share counts as the drive. Forward slashes are accepted
    // and kept: C:/x/y.z has the parent C:/x.
    struct Case {
        const char *path, *parent, *file, *base, *ext, *drive;
    } cases[] = {
        {"C:\\a\\b.txt", "C:\\a", "b.txt", "b", "txt", "C:"},
        {"C:\\a\\", "C:\\", "a", "a", "", "C:"},
        {"C:\\a", "C:\\", "a", "a", "", "C:"},
        {"C:\\", "", "", "", "", "C:"},
        {"C:", "", "", "", "", "C:"},
        {"a.tar.gz", "", "a.tar.gz", "a.tar", "gz", ""},
        {"\\\\srv\\share\\d\\f", "\\\\srv\\share\\d", "f", "f", "", "\\\\srv\\share"},
        {"C:/x/y.z", "C:/x", "y.z", "y", "z", "C:"},
        {"", "", "", "", "", ""},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Fso::GetParentFolderName(c.path), QString::fromUtf8(c.parent)) << c.path;
        EXPECT_EQ(Fso::GetFileName(c.path), QString::fromUtf8(c.file)) << c.path;
        EXPECT_EQ(Fso::GetBaseName(c.path), QString::fromUtf8(c.base)) << c.path;
        EXPECT_EQ(Fso::GetExtensionName(c.path), QString::fromUtf8(c.ext)) << c.path;
        EXPECT_EQ(Fso::GetDriveName(c.path), QString::fromUtf8(c.drive)) << c.path;
    }
    EXPECT_EQ(Fso::BuildPath("C:\\a", "b"), "C:\\a\\b");
    EXPECT_EQ(Fso::BuildPath("C:\\a\\", "\\b"), "C:\\a\\b");
    // No separator is added after a bare drive: C:b is relative to the drive's current folder,
    // C:\b would be in its root.
    EXPECT_EQ(Fso::BuildPath("C:", "b"), "C:b");
    EXPECT_EQ(Fso::BuildPath("", "b"), "b");
}

TEST(Fso, ExistenceAndObjects)
{
    const QString f = TestEnv::writeFile("Проект/file.txt", "12345");
    TestEnv::writeFile("Проект/.hidden", "1");
    TestEnv::makeDir("Проект/Sub/Deep");
    TestEnv::writeFile("Проект/Sub/Deep/x", "123");
    EXPECT_TRUE(Fso::FileExists(win("Проект/file.txt")));
    EXPECT_TRUE(Fso::FileExists(win("проект/FILE.TXT")));
    EXPECT_FALSE(Fso::FileExists(win("Проект")));
    EXPECT_TRUE(Fso::FolderExists(win("Проект")));
    EXPECT_FALSE(Fso::FolderExists(win("Проект/file.txt")));
    // The mask would match file.txt, but it is no name of a file.
    EXPECT_FALSE(Fso::FileExists(win("Проект") + "\\*.txt"));

    const Fso::File file = Fso::GetFile(win("Проект/file.txt"));
    EXPECT_EQ(file.Name(), "file.txt");
    EXPECT_EQ(file.Size(), 5);
    EXPECT_EQ(file.DateLastModified(), QFileInfo(f).lastModified());
    EXPECT_TRUE(file.DateCreated().isValid());

    const Fso::Folder folder = Fso::GetFolder(win("Проект"));
    EXPECT_EQ(folder.Name(), QString::fromUtf8("Проект"));
    EXPECT_EQ(names(folder.Files()), QStringList({".hidden", "file.txt"}));
    ASSERT_EQ(folder.SubFolders().size(), 1);
    EXPECT_EQ(folder.SubFolders().first().Path(), win("Проект") + "\\Sub");
    // The whole tree counts, hidden files included: 5 bytes in file.txt, 1 in .hidden and 3 in
    // Sub/Deep/x.
    EXPECT_EQ(folder.Size(), 9);
    EXPECT_FALSE(folder.IsRootFolder());
    EXPECT_TRUE(Fso::Folder("C:\\").IsRootFolder());

    EXPECT_EQ(errorOf([] { Fso::GetFile(win("none")); }), 53);
    EXPECT_EQ(errorOf([] { Fso::GetFolder(win("none")); }), 76);
}

TEST(Fso, WalksDoNotFollowFolderLinks)
{
    TestEnv::writeFile("outside/keep.txt", "precious");
    TestEnv::writeFile("tree/a.txt", "1");
    QFile::link(TestEnv::home() + "/outside", TestEnv::home() + "/tree/link");
    const Fso::Folder tree = Fso::GetFolder(win("tree"));
    // a.txt alone has 1 byte; following the link would add the 8 bytes of keep.txt.
    EXPECT_EQ(tree.Size(), 1);
    ASSERT_EQ(tree.SubFolders().size(), 1);
    EXPECT_TRUE(tree.SubFolders().first().IsSymLink());
    // The link itself goes with the tree, its target stays.
    Fso::DeleteFolder(win("tree"));
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "/tree"));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "/outside/keep.txt"), QByteArray("precious"));
}

TEST(Fso, CopyFileKeepsTimeAndAttributesAndHonoursOverwrite)
{
    const QString src = TestEnv::writeFile("src/a.dat", "new");
    Files::setNativeAttributes(src, Files::vbHidden);
    QFile sf(src);
    sf.open(QIODevice::ReadWrite);
    // An old time, since a copy stamped with the present moment would otherwise pass.
    const QDateTime old = QDateTime::currentDateTime().addDays(-3);
    sf.setFileTime(old, QFileDevice::FileModificationTime);
    sf.close();
    TestEnv::makeDir("dst");
    // The trailing separator marks dst as a folder, so the copy keeps the name a.dat.
    Fso::CopyFile(win("src/a.dat"), win("dst") + "\\");
    const QString copy = TestEnv::home() + "/dst/a.dat";
    EXPECT_EQ(TestEnv::readFile(copy), QByteArray("new"));
    EXPECT_EQ(Files::nativeAttributes(copy), int(Files::vbHidden));
    // Whole seconds are compared, which leaves out finer differences between the two time stamps.
    EXPECT_EQ(QFileInfo(copy).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());

    TestEnv::writeFile("dst/b.dat", "old");
    EXPECT_EQ(errorOf([] { Fso::CopyFile(win("src/a.dat"), win("dst/b.dat"), false); }), 58);
    // The refused copy must leave the old content.
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "/dst/b.dat"), QByteArray("old"));
    Fso::CopyFile(win("src/a.dat"), win("dst/b.dat"), true);
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "/dst/b.dat"), QByteArray("new"));

    Files::setNativeAttributes(TestEnv::home() + "/dst/b.dat", Files::vbReadOnly);
    EXPECT_EQ(errorOf([] { Fso::CopyFile(win("src/a.dat"), win("dst/b.dat")); }), 70);
    EXPECT_EQ(errorOf([] { Fso::CopyFile(win("src/none"), win("dst/c")); }), 53);
    EXPECT_EQ(errorOf([] { Fso::CopyFile(win("src/a.dat"), win("nodir") + "\\"); }), 76);
    Files::setNativeAttributes(TestEnv::home() + "/dst/b.dat", 0);
}

TEST(Fso, WildcardCopyAndDelete)
{
    TestEnv::writeFile("w/a.txt", "a");
    TestEnv::writeFile("w/b.TXT", "b");
    TestEnv::writeFile("w/c.doc", "c");
    TestEnv::makeDir("out");
    // An existing folder is taken as the destination without a trailing separator too. The mask
    // ignores letter case, and b.TXT keeps its spelling.
    Fso::CopyFile(win("w") + "\\*.txt", win("out"));
    QStringList copied = QDir(TestEnv::home() + "/out").entryList(QDir::Files);
    copied.sort();
    EXPECT_EQ(copied, QStringList({"a.txt", "b.TXT"}));
    Fso::DeleteFile(win("out") + "\\*.*");
    EXPECT_TRUE(QDir(TestEnv::home() + "/out").isEmpty());
    // The folder is empty by now, and a mask that matches nothing raises 53.
    EXPECT_EQ(errorOf([] { Fso::DeleteFile(win("out") + "\\*.*"); }), 53);
}

TEST(Fso, DeleteRespectsReadOnlyUnlessForced)
{
    const QString f = TestEnv::writeFile("d/ro.txt", "x");
    Files::setNativeAttributes(f, Files::vbReadOnly);
    EXPECT_EQ(errorOf([] { Fso::DeleteFile(win("d/ro.txt")); }), 70);
    // The folder itself is not ReadOnly; the file inside is enough to refuse it.
    EXPECT_EQ(errorOf([] { Fso::DeleteFolder(win("d")); }), 70);
    EXPECT_TRUE(QFile::exists(f));
    Fso::DeleteFolder(win("d"), true);
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "/d"));
    EXPECT_EQ(errorOf([] { Fso::DeleteFolder(win("d")); }), 76);
    EXPECT_EQ(errorOf([] { Fso::DeleteFile(win("d.txt")); }), 53);
}

TEST(Fso, MovesAndCreation)
{
    TestEnv::writeFile("m/a.txt", "a");
    TestEnv::writeFile("m/b.txt", "b");
    Fso::MoveFile(win("m/a.txt"), win("m/c.txt"));
    EXPECT_FALSE(QFile::exists(TestEnv::home() + "/m/a.txt"));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "/m/c.txt"), QByteArray("a"));
    // The refused move leaves b.txt in place, which MoveFileEx needs further down.
    EXPECT_EQ(errorOf([] { Fso::MoveFile(win("m/b.txt"), win("m/c.txt")); }), 58);
    EXPECT_EQ(errorOf([] { Fso::MoveFile(win("m/none"), win("m/x")); }), 53);

    EXPECT_EQ(Fso::CreateFolder(win("m/New")).Name(), "New");
    EXPECT_EQ(errorOf([] { Fso::CreateFolder(win("m/New")); }), 58);
    // One level is made at a time: m/x doesn't exist, so y can't be created in it.
    EXPECT_EQ(errorOf([] { Fso::CreateFolder(win("m/x/y")); }), 76);
    Fso::MoveFolder(win("m/New"), win("m/Renamed"));
    EXPECT_TRUE(Fso::FolderExists(win("m/Renamed")));
    EXPECT_EQ(errorOf([] { Fso::MoveFolder(win("m/New"), win("m/R2")); }), 76);

    // MoveFileEx answers with true or false where MoveFile raises. With the replace flag c.txt
    // changes from "a" to "b"; without it, an existing target gives false.
    EXPECT_TRUE(Fso::MoveFileEx(win("m/b.txt"), win("m/c.txt"), Fso::MOVEFILE_REPLACE_EXISTING | Fso::MOVEFILE_COPY_ALLOWED));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "/m/c.txt"), QByteArray("b"));
    TestEnv::writeFile("m/d.txt", "d");
    EXPECT_FALSE(Fso::MoveFileEx(win("m/d.txt"), win("m/c.txt"), 0));
}

TEST(Fso, CopyFolderMergesAndRefusesItself)
{
    TestEnv::writeFile("cf/a.txt", "a");
    TestEnv::writeFile("cf/s/b.txt", "b");
    TestEnv::writeFile("target/old.txt", "o");
    Fso::CopyFolder(win("cf"), win("target"));
    EXPECT_EQ(TestEnv::readFile(TestEnv::home() + "/target/s/b.txt"), QByteArray("b"));
    EXPECT_TRUE(QFile::exists(TestEnv::home() + "/target/old.txt"));
    // The first copy already put a.txt and s/b.txt there, so without overwrite the second one
    // meets them.
    EXPECT_EQ(errorOf([] { Fso::CopyFolder(win("cf"), win("target"), false); }), 58);
    // A copy into its own subfolder would keep finding what it has just made.
    EXPECT_EQ(errorOf([] { Fso::CopyFolder(win("cf"), win("cf/s/inner")); }), 70);
    EXPECT_EQ(errorOf([] { Fso::CopyFolder(win("none"), win("x")); }), 76);
}

TEST(Fso, DrivesOfTheDriveMap)
{
    const QList<Fso::Drive> drives = Fso::Drives();
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(drives.first().DriveLetter, "C");
    EXPECT_EQ(drives.first().RootFolder, "C:\\");
    EXPECT_TRUE(drives.first().IsReady);
    EXPECT_GT(drives.first().TotalSize, 0);
    EXPECT_TRUE(Fso::DriveExists("c:"));
    EXPECT_FALSE(Fso::DriveExists("Q:"));
    // 68 is VB's number for an unavailable device.
    EXPECT_EQ(errorOf([] { Fso::GetDrive("Q"); }), 68);
}

TEST(Fso, ReadAllBytes)
{
    // These bytes are not valid UTF-8, so a detour through text decoding would change them.
    TestEnv::writeFile("t.txt", "\xCF\xF0\xE8");
    EXPECT_EQ(Fso::ReadAllBytes(win("t.txt")), QByteArray("\xCF\xF0\xE8"));
    EXPECT_EQ(errorOf([] { Fso::ReadAllBytes(win("none.txt")); }), 53);
}

TEST(Fso, DriveRootsAreNeverDeleted)
{
    // A drive of its own in the test's home, so a failure could only harm that folder.
    const QString q = TestEnv::makeDir("drive-q");
    TestEnv::writeFile("drive-q/keep.txt", "x");
    WinPath::setMapping("Q:", q);
    EXPECT_EQ(errorOf([] { Fso::DeleteFolder("Q:\\", true); }), 70);
    EXPECT_EQ(errorOf([] { Fso::DeleteFolder("Q:", true); }), 70);
    EXPECT_TRUE(QFile::exists(q + "/keep.txt"));
}

TEST(Fso, DriveTypesAndShortPaths)
{
    // The numbers are those of the Windows API: 3 for a fixed drive, 1 for a root path that
    // doesn't exist.
    EXPECT_EQ(Fso::GetDriveType("C:\\"), 3);
    EXPECT_EQ(Fso::GetDriveType("Q:\\"), 1);
    TestEnv::writeFile("a b/c.txt", "");
    // No 8.3 name is made up: an existing path comes back unchanged, a missing one as an empty
    // string.
    EXPECT_EQ(Fso::GetShortPathName(win("a b/c.txt")), win("a b/c.txt"));
    EXPECT_EQ(Fso::GetShortPathName(win("a b/none.txt")), "");
}
