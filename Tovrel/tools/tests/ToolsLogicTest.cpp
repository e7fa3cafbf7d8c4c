// The tools' logic on the real disk: folder comparison by names and dates, the kinds of typed
// addresses and shortcut names, the removable devices lsblk reports, and downloads from a
// loopback HTTP server.

#include "Platform/Core/WinPath.h"
#include "Platform/Internet/tests/PeerServer.h"
#include "Tovrel/tools/AddressEntry.h"
#include "Tovrel/tools/DiskFormat.h"
#include "Tovrel/tools/FileDownload.h"
#include "Tovrel/tools/FolderCompare.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <utime.h>

namespace {

// Sets both the access and the modification time, in whole seconds, on a freshly written one-byte
// file, so the date comparisons below don't depend on when the test runs. ASSERT_EQ needs a void
// function and leaves only this helper when it fails; the calling test runs on.
void touch(const QString &relative, qint64 mtime)
{
    const QByteArray path = QFile::encodeName(TestEnv::writeFile(relative, "x"));
    struct utimbuf t {};
    t.actime = t.modtime = time_t(mtime);
    ASSERT_EQ(::utime(path.constData(), &t), 0);
}

// Makes the folder on disk but returns its path in the Windows form, which is what the compared
// rows and the list of right folders carry.
QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::makeDir(relative));
}

// Name and extension are given twice: first as the file is called on disk, then as the panel shows
// it. Here both are alike; the test with several right folders sets them apart.
FolderCompare::LeftRow file(const QString &name, const QString &ext, const QString &folder)
{
    return {QStringLiteral("Any_File"), name, ext, folder, name, ext};
}

} // namespace

TEST(FolderCompare, FilesByDateFoldersByNameAndRowsOfNoObjectNever)
{
    // The files on disk give the dates, while the rows below give the names and kinds. A file that
    // appears in only one of the two still matters: L/Other.doc is never made, though a left row
    // bears that name.
    const QString L = win(QStringLiteral("L")), R = win(QStringLiteral("R"));
    touch(QStringLiteral("L/same.txt"), 1000);
    touch(QStringLiteral("R/same.txt"), 1000);
    touch(QStringLiteral("L/newer.txt"), 2000);
    touch(QStringLiteral("R/newer.txt"), 1000);
    touch(QStringLiteral("L/older.txt"), 1000);
    touch(QStringLiteral("R/older.txt"), 2000);
    touch(QStringLiteral("L/only.txt"), 1000);
    touch(QStringLiteral("R/Other.doc"), 1000);
    touch(QStringLiteral("L/README"), 1000);
    touch(QStringLiteral("R/readme"), 1000);  // another letter case is the same name
    TestEnv::makeDir(QStringLiteral("L/Дом"));
    TestEnv::makeDir(QStringLiteral("R/Дом"));
    TestEnv::makeDir(QStringLiteral("L/Сад"));
    touch(QStringLiteral("L/site.url"), 1000);
    touch(QStringLiteral("R/site.url"), 1000);

    // The position of a row here is its index in leftSelected, so a row added in the middle shifts
    // the expected vector and firstLeft. The last two rows share their names with files on the
    // right, but their kinds are neither a plain file nor a plain folder.
    const std::vector<FolderCompare::LeftRow> left{
        {QStringLiteral("DirUp"), QStringLiteral(".."), {}, L, QStringLiteral(".."), {}},
        file(QStringLiteral("same"), QStringLiteral("txt"), L),
        file(QStringLiteral("newer"), QStringLiteral("txt"), L),
        file(QStringLiteral("older"), QStringLiteral("txt"), L),
        file(QStringLiteral("only"), QStringLiteral("txt"), L),
        file(QStringLiteral("README"), {}, L),
        {QStringLiteral("CloseFold"), QStringLiteral("Дом"), {}, L, QStringLiteral("Дом"), {}},
        {QStringLiteral("CloseFold"), QStringLiteral("Сад"), {}, L, QStringLiteral("Сад"), {}},
        {QStringLiteral("Package"), QStringLiteral("Other"), QStringLiteral("doc"), L, QStringLiteral("Other"), QStringLiteral("doc")},
        {QStringLiteral("FTP_CloseFold"), QStringLiteral("site"), {}, L, QStringLiteral("site"), {}},
    };
    // Extensions differ in case too: "TXT" here has to match the left row's "txt", or the older
    // right copy of "newer" would stay selected.
    const std::vector<FolderCompare::RightRow> right{
        {QStringLiteral(".."), QStringLiteral("DirUp"), {}},
        {QStringLiteral("same"), QStringLiteral("Any_File"), QStringLiteral("txt")},
        {QStringLiteral("newer"), QStringLiteral("Any_File"), QStringLiteral("TXT")},
        {QStringLiteral("older"), QStringLiteral("Any_File"), QStringLiteral("txt")},
        {QStringLiteral("Other"), QStringLiteral("Any_File"), QStringLiteral("doc")},
        {QStringLiteral("readme"), QStringLiteral("Any_File"), {}},
        {QStringLiteral("Дом"), QStringLiteral("CloseFold"), {}},
        {QStringLiteral("site"), QStringLiteral("Any_File"), QStringLiteral("url")},
    };
    // Progress counts left rows only: done runs 1, 2, 3 and so on without gaps, and total stays
    // 10, whatever the number of right rows.
    int calls = 0;
    const FolderCompare::Result r = FolderCompare::compare(left, right, {R}, [&](int done, int total) {
        EXPECT_EQ(done, ++calls);
        EXPECT_EQ(total, int(left.size()));
    });
    // Selected on the left are index 2 (2000 against 1000), index 4 (no namesake) and index 7 (a
    // folder missing on the right). "Дом" is on both sides and drops out by name alone, its date
    // never set here. The package and the FTP row stay out although nothing was compared as newer.
    EXPECT_EQ(r.leftSelected, (std::vector<char>{0, 0, 1, 0, 1, 0, 0, 1, 0, 0}));
    // Newer on the right and the package's namesake stay selected on the right.
    EXPECT_EQ(r.rightSelected, (std::vector<char>{0, 0, 0, 1, 1, 0, 0, 0}));
    // The counts equal the number of ones in the vectors above, and firstLeft is the zero-based
    // index of the first of them, "newer".
    EXPECT_EQ(r.leftCount, 3);
    EXPECT_EQ(r.rightCount, 2);
    EXPECT_EQ(r.firstLeft, 2);
    EXPECT_TRUE(r.unreadable.isEmpty());
}

// Guards the rule for a left file whose date can't be read: both it and its namesake stay
// selected, and its path is reported.
TEST(FolderCompare, AFileWithoutADateIsADifferenceAndNoEarlierDateStandsInForIt)
{
    const QString L = win(QStringLiteral("L")), R = win(QStringLiteral("R"));
    // The first pair has dates; the second left file is gone by the time it is compared.
    touch(QStringLiteral("L/a.txt"), 5000);
    touch(QStringLiteral("R/a.txt"), 1000);
    // The value 9000 lies above the 5000 of L/a.txt on purpose. If the date of "a" were carried
    // over to "b", 5000 against 9000 would make the left file the older one and leftSelected would
    // come out as {1, 0}.
    touch(QStringLiteral("R/b.txt"), 9000);
    const std::vector<FolderCompare::LeftRow> left{file(QStringLiteral("a"), QStringLiteral("txt"), L),
                                                   file(QStringLiteral("b"), QStringLiteral("txt"), L)};
    const std::vector<FolderCompare::RightRow> right{{QStringLiteral("a"), QStringLiteral("Any_File"), QStringLiteral("txt")},
                                                     {QStringLiteral("b"), QStringLiteral("Any_File"), QStringLiteral("txt")}};
    const FolderCompare::Result r = FolderCompare::compare(left, right, {R});
    EXPECT_EQ(r.leftSelected, (std::vector<char>{1, 1}));
    EXPECT_EQ(r.rightSelected, (std::vector<char>{0, 1}));
    // The path is reported in the Windows form, the row's folder joined to name and extension by a
    // backslash.
    EXPECT_EQ(r.unreadable, QStringList{L + QStringLiteral("\\b.txt")});
}

TEST(FolderCompare, SeveralRightFoldersAreTriedInOrderAndEveryNamesakeCountsOut)
{
    // For each left file the first right folder that holds the name supplies the date; later
    // folders are asked only when the earlier ones lack it.
    const QString L = win(QStringLiteral("L")), R1 = win(QStringLiteral("R1")), R2 = win(QStringLiteral("R2"));
    touch(QStringLiteral("L/a.txt"), 1000);
    touch(QStringLiteral("R2/a.txt"), 1000);  // only in the second folder
    touch(QStringLiteral("R1/b.txt"), 3000);  // the first folder's copy decides
    // Were this copy used for "b", 2000 against 100 would select the left file. With the 3000 from
    // R1 the right one wins instead.
    touch(QStringLiteral("R2/b.txt"), 100);
    touch(QStringLiteral("L/b.txt"), 2000);
    // The right panel lists "a" under the display name its table gives.
    const std::vector<FolderCompare::LeftRow> left{{QStringLiteral("Any_File"), QStringLiteral("a"), QStringLiteral("txt"), L,
                                                    QStringLiteral("Отчёт: итог"), QStringLiteral("txt")},
                                                   file(QStringLiteral("b"), QStringLiteral("txt"), L)};
    // Two rows show the same label, and both must be dropped once the dates of a.txt prove equal.
    // Stopping at the first match would give {0, 1, 1}. The match goes by the displayed name,
    // while the date is looked up under the name on disk.
    const std::vector<FolderCompare::RightRow> right{
        {QStringLiteral("Отчёт: итог"), QStringLiteral("Any_File"), QStringLiteral("txt")},
        {QStringLiteral("Отчёт: итог"), QStringLiteral("Any_File"), QStringLiteral("txt")},
        {QStringLiteral("b"), QStringLiteral("Any_File"), QStringLiteral("txt")},
    };
    const FolderCompare::Result r = FolderCompare::compare(left, right, {R1, R2});
    EXPECT_EQ(r.leftSelected, (std::vector<char>{0, 0}));
    EXPECT_EQ(r.rightSelected, (std::vector<char>{0, 0, 1}));
}

TEST(AddressEntry, KindsNamesAndShortcutFiles)
{
    using K = AddressEntry::Kind;
    // The pairs pin down which rule wins. An archive extension means a download behind http but an
    // archive on a local or network path, and x.rar on a share is an archive before it is a
    // network place. Schemes and extensions match in any letter case, and an address with no
    // scheme or path form falls to Web.
    const struct {
        const char *address;
        K kind;
    } kinds[] = {
        {"FTP://host/pub/", K::Ftp},          {"http://h/setup.EXE", K::Download}, {"http://h/a.zip", K::Download},
        {"C:\\Data\\a.zip", K::Archive},      {"\\\\srv\\share\\x.rar", K::Archive}, {"\\\\srv\\share", K::Network},
        {"C:\\Data", K::Local},               {"http://h/index.htm", K::Web},      {"mailto:a@b.c", K::Web},
        {"example.org", K::Web},              {"about:blank", K::Web},
    };
    for (const auto &c : kinds)
        EXPECT_EQ(AddressEntry::kindOf(QString::fromUtf8(c.address)), c.kind) << c.address;

    // A trailing slash doesn't count as an empty last segment, and text with no slash is returned
    // whole.
    EXPECT_EQ(AddressEntry::lastSegment(QStringLiteral("ftp://h/pub/")), QStringLiteral("pub"));
    EXPECT_EQ(AddressEntry::lastSegment(QStringLiteral("http://h/a/b.zip")), QStringLiteral("b.zip"));
    EXPECT_EQ(AddressEntry::lastSegment(QStringLiteral("plain")), QStringLiteral("plain"));
    EXPECT_EQ(AddressEntry::webAddress(QStringLiteral(" example.org/путь ")), QStringLiteral("http://example.org/путь"));
    EXPECT_EQ(AddressEntry::webAddress(QStringLiteral("mailto:a@b.c")), QStringLiteral("mailto:a@b.c"));

    EXPECT_EQ(AddressEntry::shortcutFile(QStringLiteral("C:\\P"), QStringLiteral("Блокнот")), QStringLiteral("C:\\P\\Блокнот.lnk"));
    // The typed name must be a single file name inside the given folder: separators, a drive
    // prefix, "..", blanks and wildcard characters are all refused. QString() compares equal to an
    // empty string, so either one counts as the refusal.
    for (const char *bad : {"..\\..\\evil", "../evil", "a\\b", "C:x", "", "  ", "..", "a*b", "a|b"})
        EXPECT_EQ(AddressEntry::shortcutFile(QStringLiteral("C:\\P"), QString::fromUtf8(bad)), QString()) << bad;
}

TEST(DiskFormat, OnlyWritableRemovableMediaAwayFromTheProtectedFoldersAreOffered)
{
    // Each disk covers one case: sda is fixed, sdb offers its partition instead of itself, sdc
    // holds a protected folder, sde is read-only and sr0 is a rom. The sdd entry has no partitions
    // and writes its flags and size as strings, with a single "mountpoint" in place of the list;
    // both spellings must be understood.
    const QByteArray lsblk = R"({"blockdevices": [
      {"path":"/dev/sda","type":"disk","rm":false,"hotplug":false,"ro":false,"size":500107862016,"label":null,"model":"SSD",
       "mountpoints":[null],"children":[{"path":"/dev/sda1","type":"part","rm":false,"hotplug":false,"ro":false,
       "size":500000000000,"label":"root","model":null,"mountpoints":["/"]}]},
      {"path":"/dev/sdb","type":"disk","rm":true,"hotplug":true,"ro":false,"size":8004304896,"label":null,"model":"Flash Disk",
       "mountpoints":[null],"children":[{"path":"/dev/sdb1","type":"part","rm":true,"hotplug":true,"ro":false,"size":8003256320,
       "label":"ФЛЕШКА","model":null,"mountpoints":["/media/u/ФЛЕШКА"]}]},
      {"path":"/dev/sdc","type":"disk","rm":true,"hotplug":true,"ro":false,"size":16000000000,"label":null,"model":"Stick",
       "mountpoints":[null],"children":[{"path":"/dev/sdc1","type":"part","rm":true,"hotplug":true,"ro":false,"size":16000000000,
       "label":"WORK","model":null,"mountpoints":["/media/u/WORK"]}]},
      {"path":"/dev/sdd","type":"disk","rm":"1","hotplug":"1","ro":"0","size":"2000000000","label":null,"model":"Card",
       "mountpoint":null},
      {"path":"/dev/sde","type":"disk","rm":true,"hotplug":true,"ro":true,"size":1000000,"label":null,"model":"Locked",
       "mountpoints":[null]},
      {"path":"/dev/sr0","type":"rom","rm":true,"hotplug":true,"ro":false,"size":1000000,"label":"CD","model":"DVD",
       "mountpoints":[null]}
    ]})";
    // Protection works from the mount point down: /media/u/WORK is the start of
    // /media/u/WORK/Проекты, so sdc1 is guarded.
    const QList<DiskFormat::Device> devices =
        DiskFormat::removableDevices(lsblk, {QStringLiteral("/home/u/Tovrel"), QStringLiteral("/media/u/WORK/Проекты")});
    // The stick that holds the projects root is listed, guarded.
    ASSERT_EQ(devices.size(), 3);
    EXPECT_EQ(devices[0].path, QStringLiteral("/dev/sdb1"));
    EXPECT_EQ(devices[0].mountpoints, QStringList{QStringLiteral("/media/u/ФЛЕШКА")});
    EXPECT_EQ(devices[1].path, QStringLiteral("/dev/sdc1"));
    EXPECT_EQ(devices[2].path, QStringLiteral("/dev/sdd"));
    EXPECT_EQ((QList<bool>{devices[0].guarded, devices[1].guarded, devices[2].guarded}), (QList<bool>{false, true, false}));
    // The size is in binary units, rounded to one decimal and written with a comma: 8003256320 /
    // 1073741824 is about 7.45, shown as 7,5. Decimal units would give 8,0.
    EXPECT_TRUE(DiskFormat::caption(devices[0]).startsWith(QStringLiteral("/dev/sdb1 «ФЛЕШКА» 7,5 ГБ"))) << DiskFormat::caption(devices[0]).toStdString();
    EXPECT_TRUE(DiskFormat::confirmation(devices[0]).contains(QStringLiteral("/dev/sdb1")));

    // Unmounting has to come before mkfs, which must not write to a file system in use. Arguments
    // are separate list items, with no shell quoting to think of.
    const QList<DiskFormat::Step> steps = DiskFormat::formatSteps(devices[0]);
    ASSERT_EQ(steps.size(), 2);
    EXPECT_EQ(steps[0].program, QStringLiteral("udisksctl"));
    EXPECT_EQ(steps[0].arguments, (QStringList{"unmount", "--block-device", "/dev/sdb1"}));
    EXPECT_EQ(steps[1].program, QStringLiteral("mkfs"));
    EXPECT_EQ(steps[1].arguments, (QStringList{"-t", "vfat", "/dev/sdb1"}));
    EXPECT_EQ(DiskFormat::formatSteps(devices[2]).size(), 1);  // nothing mounted to unmount
    // Output that doesn't parse gives an empty list, not an error.
    EXPECT_TRUE(DiskFormat::removableDevices("not json", {}).isEmpty());
}

TEST(FileDownload, FetchesWholeFilesAndLeavesNothingHalfDone)
{
    const QString served = TestEnv::makeDir(QStringLiteral("served"));
    QByteArray big(3 * 1024 * 1024, 'z');
    TestEnv::writeFile(QStringLiteral("served/big.bin"), big);
    TestEnv::writeFile(QStringLiteral("served/файл.txt"), "привет");
    PeerServer http;
    ASSERT_TRUE(http.startHttp(served));
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(http.port());
    const QString out = TestEnv::makeDir(QStringLiteral("out"));

    qint64 lastTotal = 0;
    // Returning true from the progress callback lets the transfer go on; the last total seen must
    // be the full 3145728 bytes.
    EXPECT_EQ(FileDownload::fetch(base + QStringLiteral("big.bin"), out + QStringLiteral("/big.bin"),
                                  [&](qint64, qint64 total) {
                                      lastTotal = total;
                                      return true;
                                  }),
              FileDownload::Result::Done);
    EXPECT_EQ(TestEnv::readFile(out + QStringLiteral("/big.bin")), big);
    EXPECT_EQ(lastTotal, big.size());
    // The percent-encoded UTF-8 name reaches the served файл.txt, and the target name is
    // independent of it. An empty callback is allowed.
    EXPECT_EQ(FileDownload::fetch(base + QStringLiteral("%D1%84%D0%B0%D0%B9%D0%BB.txt"), out + QStringLiteral("/ф.txt"), {}),
              FileDownload::Result::Done);
    EXPECT_EQ(TestEnv::readFile(out + QStringLiteral("/ф.txt")), QByteArray("привет"));

    // A missing file and a cancelled transfer keep the file already there and add nothing.
    TestEnv::writeFile(QStringLiteral("out/keep.bin"), "old");
    QString error;
    EXPECT_EQ(FileDownload::fetch(base + QStringLiteral("none.bin"), out + QStringLiteral("/keep.bin"), {}, &error),
              FileDownload::Result::Failed);
    EXPECT_TRUE(error.contains(QStringLiteral("404"))) << error.toStdString();
    // Goes on while nothing has arrived and cancels at the first report with got above zero, so
    // the transfer is stopped after it has really begun.
    EXPECT_EQ(FileDownload::fetch(base + QStringLiteral("big.bin"), out + QStringLiteral("/keep.bin"),
                                  [](qint64 got, qint64) { return got == 0; }),
              FileDownload::Result::Cancelled);
    EXPECT_EQ(TestEnv::readFile(out + QStringLiteral("/keep.bin")), QByteArray("old"));
    // A file: address is refused even though it names a local path, and no "p" may appear in the
    // listing below.
    EXPECT_EQ(FileDownload::fetch(QStringLiteral("file:///etc/passwd"), out + QStringLiteral("/p"), {}),
              FileDownload::Result::Failed);
    // Hidden files are listed as well, so a leftover partial file under a dot name would show up
    // here.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), (QStringList{"big.bin", "keep.bin", "ф.txt"}));
}

// A full disk (a small tmpfs) under a file the download replaces: the write that fails is
// one the file layer meets only at its last flush; the download fails and the old file stays.
TEST(FileDownload, FullDiskKeepsTheFileItReplaces)
{
    const QString folder = TestEnv::home() + QStringLiteral("/small");
    SmallDisk disk(folder, 256);
    // Without the small disk the test can't create the condition it checks, so it is skipped, not
    // failed.
    if (!disk.available())
        GTEST_SKIP() << "no tmpfs (not root)";
    const QString served = TestEnv::makeDir(QStringLiteral("served"));
    // The 12 KiB body is three times the 4096 bytes left free below, yet exactly what would fit if
    // the 8 KiB old file were given up first. The failure therefore also shows that the old file
    // is kept while the new one is written.
    TestEnv::writeFile(QStringLiteral("served/doc.bin"), QByteArray(12 * 1024, 'n'));
    PeerServer http;
    ASSERT_TRUE(http.startHttp(served));
    const QString old = folder + QStringLiteral("/doc.bin");
    const QByteArray before(8 * 1024, 'o');
    {
        // The inner scope closes the file, which flushes it, before the free room is set;
        // otherwise the old content could still be waiting in the buffer.
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(before);
    }
    ASSERT_TRUE(disk.leaveRoom(4096));
    QString error;
    EXPECT_EQ(FileDownload::fetch(QStringLiteral("http://127.0.0.1:%1/doc.bin").arg(http.port()), old, {}, &error),
              FileDownload::Result::Failed);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(TestEnv::readFile(old), before);
    // Only the file that takes up the room and the old document remain: no partial download is
    // left beside them.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), (QStringList{".filler", "doc.bin"}));
}
