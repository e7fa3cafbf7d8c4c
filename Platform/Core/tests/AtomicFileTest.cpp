#include "Platform/Core/AtomicFile.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The content is replaced whole, the folder is synced after the rename, and no temporary file
// is left behind; links planted under the names other writers once used are never followed.
TEST(AtomicFile, ReplacesWholeAndSyncsTheFolder)
{
    const QString dir = TestEnv::makeDir("a");
    const QString file = TestEnv::writeFile("a/data.dat", "old");
    const QString victim = TestEnv::writeFile("victim.txt", "keep");
    for (const char *suffix : {".tmp~", ".new", ".~"})
        ASSERT_TRUE(QFile::link(victim, file + QLatin1String(suffix)));
    const QStringList before = entries(dir);

    const quint64 syncs = AtomicFile::folderSyncCount();
    QString error;
    ASSERT_TRUE(AtomicFile::writeFile(file, "new content", &error)) << error.toStdString();
    EXPECT_EQ(TestEnv::readFile(file), "new content");
    EXPECT_EQ(AtomicFile::folderSyncCount(), syncs + 1);
    EXPECT_EQ(TestEnv::readFile(victim), "keep");
    EXPECT_EQ(entries(dir), before);

    // A streamed write that is cancelled leaves the old file.
    {
        AtomicFile::SaveFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("partial");
        f.cancelWriting();
        EXPECT_FALSE(f.commit());
    }
    EXPECT_EQ(TestEnv::readFile(file), "new content");
    EXPECT_EQ(entries(dir), before);
}

TEST(AtomicFile, FailuresLeaveEverythingAsItWas)
{
    const quint64 syncs = AtomicFile::folderSyncCount();
    QString error;
    EXPECT_FALSE(AtomicFile::writeFile(TestEnv::home() + "/missing/x.dat", "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(TestEnv::home() + "/missing"));

    const QString from = TestEnv::writeFile("b/part", "1");
    const QString to = TestEnv::writeFile("b/whole", "2");
    EXPECT_FALSE(AtomicFile::renameOver(from + "-none", to));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(AtomicFile::syncFolderOf(TestEnv::home() + "/missing/x.dat"));
    EXPECT_EQ(AtomicFile::folderSyncCount(), syncs);

    ASSERT_TRUE(AtomicFile::renameOver(from, to));
    EXPECT_EQ(TestEnv::readFile(to), "1");
    EXPECT_FALSE(QFileInfo::exists(from));
    EXPECT_EQ(AtomicFile::folderSyncCount(), syncs + 1);
}

// On a full disk the bytes still in the write buffer fail only when the file is closed: the
// save fails with the system's reason and the old file keeps its content.
TEST(AtomicFile, AFullDiskFailsTheSaveAndKeepsTheOldFile)
{
    const QString dir = TestEnv::home() + QStringLiteral("/small");
    SmallDisk disk(dir);
    if (!disk.available())
        GTEST_SKIP() << "no small disk (needs root)";
    const QString file = dir + QStringLiteral("/data.dat");
    ASSERT_TRUE(AtomicFile::writeFile(file, "old content"));
    ASSERT_TRUE(disk.fill());
    const QStringList before = entries(dir);

    QString error;
    EXPECT_FALSE(AtomicFile::writeFile(file, QByteArray(2000, 'n'), &error));
    EXPECT_FALSE(error.isEmpty());
    {
        AtomicFile::SaveFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 100; ++i)
            f.write("a line of the file\r\n");
        EXPECT_FALSE(f.commit());
        EXPECT_FALSE(f.errorString().isEmpty());
    }
    EXPECT_EQ(TestEnv::readFile(file), "old content");
    EXPECT_EQ(entries(dir), before);

    disk.release();
    ASSERT_TRUE(AtomicFile::writeFile(file, "new content"));
    EXPECT_EQ(TestEnv::readFile(file), "new content");
}

// A group replaces each file whole, new or old (keeping an old one's permissions), and a link at
// a name is replaced, not written through; a file a full disk refused keeps its old content and
// leaves nothing, while the others of the group are written.
TEST(AtomicFile, AGroupReplacesEachWholeAndAFullDiskFailsOnlyWhatItHit)
{
    const QString dir = TestEnv::home() + QStringLiteral("/group");
    SmallDisk disk(dir, 64);
    if (!disk.available())
        GTEST_SKIP() << "no small disk (needs root)";
    const QString old = TestEnv::writeFile("group/old.dat", "old");
    ASSERT_TRUE(QFile::setPermissions(old, QFile::ReadOwner | QFile::WriteOwner));
    const QString victim = TestEnv::writeFile("victim.txt", "keep");
    ASSERT_TRUE(QFile::link(victim, dir + QStringLiteral("/link.dat")));
    const QString big = TestEnv::writeFile("group/big.dat", "big before");

    AtomicFile::Group group;
    const int added = group.add(dir + QStringLiteral("/new.dat"), "new");
    const int replaced = group.add(old, "old replaced");
    const int linked = group.add(dir + QStringLiteral("/link.dat"), "not through the link");
    const int refused = group.add(big, QByteArray(200000, 'b'));
    EXPECT_FALSE(group.ok(refused));
    EXPECT_FALSE(group.commit());
    for (int i : {added, replaced, linked})
        EXPECT_TRUE(group.ok(i)) << group.errorString(i).toStdString();
    EXPECT_FALSE(group.errorString(refused).isEmpty());

    EXPECT_EQ(TestEnv::readFile(dir + QStringLiteral("/new.dat")), "new");
    EXPECT_EQ(TestEnv::readFile(old), "old replaced");
    EXPECT_FALSE(QFile::permissions(old) & (QFile::ReadGroup | QFile::ReadOther));
    EXPECT_FALSE(QFileInfo(dir + QStringLiteral("/link.dat")).isSymLink());
    EXPECT_EQ(TestEnv::readFile(dir + QStringLiteral("/link.dat")), "not through the link");
    EXPECT_EQ(TestEnv::readFile(victim), "keep");
    EXPECT_EQ(TestEnv::readFile(big), "big before");
    EXPECT_EQ(entries(dir), (QStringList{"big.dat", "link.dat", "new.dat", "old.dat"}));
}
