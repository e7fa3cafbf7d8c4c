#include "Platform/FileOperation/FileOperation.h"

#include "Platform/Core/AtomicFile.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using FO = FileOperation;

QString W(const QString &native)
{
    return WinPath::fromNative(native);
}

QString put(const QString &rel, const QByteArray &bytes)
{
    return TestEnv::writeFile(rel, bytes);
}

QByteArray get(const QString &rel)
{
    return TestEnv::readFile(TestEnv::home() + u'/' + rel);
}

bool there(const QString &rel)
{
    struct stat st;
    return ::lstat(QFile::encodeName(TestEnv::home() + u'/' + rel).constData(), &st) == 0;
}

QString H(const QString &rel)
{
    return W(TestEnv::home() + u'/' + rel);
}

// Names of a folder, hidden ones included.
QStringList names(const QString &rel)
{
    return QDir(TestEnv::home() + u'/' + rel).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(FileOperationCopy, TargetsFollowTheShellRules)
{
    put("src/a.txt", "A");
    put("src/b.txt", "B");
    TestEnv::makeDir("dst");

    // One source into an existing folder; its attributes go with it.
    Files::SetAttr(H("src/a.txt"), Files::vbHidden | Files::vbArchive);
    FO::Result r = FO(FO::FO_COPY, {H("src/a.txt")}, {H("dst")}).run();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(get("dst/a.txt"), "A");
    EXPECT_EQ(Files::GetAttr(H("dst/a.txt")), Files::vbHidden | Files::vbArchive);
    ASSERT_EQ(r.items.size(), 1);
    EXPECT_EQ(r.items[0].outcome, FO::Outcome::Done);

    // One source onto a name that does not exist: the copy takes that name.
    r = FO(FO::FO_COPY, {H("src/a.txt")}, {H("dst/renamed.txt")}).run();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(get("dst/renamed.txt"), "A");

    // Several sources into a missing folder, made without asking.
    r = FO(FO::FO_COPY, {H("src/a.txt"), H("src/b.txt")}, {H("new/sub")}, FO::FOF_NOCONFIRMMKDIR).run();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(get("new/sub/a.txt"), "A");
    EXPECT_EQ(get("new/sub/b.txt"), "B");

    // Without the flag the folder is asked for; "no" cancels and copies nothing.
    TestEnv::boxes().answerMsg(Boxes::vbNo, "не существует");
    r = FO(FO::FO_COPY, {H("src/a.txt"), H("src/b.txt")}, {H("asked")}).run();
    EXPECT_TRUE(r.aborted);
    EXPECT_EQ(r.code, 1223);
    EXPECT_FALSE(there("asked"));

    // A mask source takes every matching name of its folder.
    r = FO(FO::FO_COPY, {H("src") + QStringLiteral("\\*.*")}, {H("masked")}, FO::FOF_NOCONFIRMMKDIR).run();
    EXPECT_TRUE(r.ok()) << r.items.value(0).message.toStdString() << r.items.value(0).source.toStdString() << r.items.size();
    EXPECT_EQ(names("masked"), (QStringList{"a.txt", "b.txt"}));
    EXPECT_EQ(get("src/a.txt"), "A");
}

TEST(FileOperationCopy, MultiDestPairsAndTheNulListFrontDoor)
{
    put("s/one.txt", "1");
    put("s/two.txt", "2");
    TestEnv::makeDir("t");
    SHFILEOPSTRUCT req;
    req.wFunc = FO::FO_COPY;
    req.pFrom = FO::joinList({H("s/one.txt"), H("s/two.txt")});
    req.pTo = FO::joinList({H("t/uno.txt"), H("t/x/dos.txt")});
    req.fFlags = FO::FOF_MULTIDESTFILES | FO::FOF_NOCONFIRMMKDIR;
    EXPECT_EQ(SHFileOperation(req), 0);
    EXPECT_FALSE(req.fAnyOperationsAborted);
    EXPECT_EQ(get("t/uno.txt"), "1");
    EXPECT_EQ(get("t/x/dos.txt"), "2");
    EXPECT_EQ(FO::splitList(QStringLiteral("a") + QChar(0) + "b" + QChar(0) + QChar(0)), (QStringList{"a", "b"}));
}

TEST(FileOperationCopy, FolderMergesIntoExistingFolder)
{
    put("src/A/f.txt", "new f");
    put("src/A/S/g.txt", "g");
    put("dst/A/f.txt", "old f");
    put("dst/A/h.txt", "h");
    FO::Result r = FO(FO::FO_COPY, {H("src/A")}, {H("dst")}, FO::FOF_NOCONFIRMATION).run();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(get("dst/A/f.txt"), "new f");
    EXPECT_EQ(get("dst/A/h.txt"), "h");
    EXPECT_EQ(get("dst/A/S/g.txt"), "g");
    EXPECT_EQ(get("src/A/S/g.txt"), "g");
    // No temporary names are left beside the targets.
    EXPECT_EQ(names("dst/A"), (QStringList{"S", "f.txt", "h.txt"}));
}

// A copied tree keeps every byte (empty files, files larger than one block of the copy), the
// permissions, the times and every user attribute, long values and long lists of names too.
TEST(FileOperationCopy, TreeKeepsBytesModesTimesAndAttributes)
{
    QByteArray big(2 * 1024 * 1024 + 3, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7 + i / 4096);
    ASSERT_EQ(::chmod(QFile::encodeName(put("t/T/big.bin", big)).constData(), 0604), 0);
    // More than the creation mask lets a new file have.
    ASSERT_EQ(::chmod(QFile::encodeName(put("t/T/empty", {})).constData(), 0666), 0);
    const QString small = put("t/T/S/small.txt", "s");
    // The totals count the files of every folder, deeper ones too, and no link.
    put("t/T/R/Q/deep.txt", "deep");
    ASSERT_EQ(::symlink("../big.bin", QFile::encodeName(TestEnv::home() + "/t/T/R/link").constData()), 0);
    const QByteArray f = QFile::encodeName(small);
    ASSERT_EQ(::chmod(f.constData(), 0640), 0);
    const QByteArray longValue(600, 'v');
    ASSERT_EQ(::setxattr(f.constData(), "user.long", longValue.constData(), size_t(longValue.size()), 0), 0);
    for (int i = 0; i < 25; ++i) {
        const QByteArray name = "user.a-rather-long-attribute-name-number-" + QByteArray::number(i);
        ASSERT_EQ(::setxattr(f.constData(), name.constData(), "x", 1, 0), 0);
    }
    Files::SetAttr(H("t/T/S/small.txt"), Files::vbReadOnly | Files::vbSystem);
    const struct timespec times[2] = {{1000000000, 5}, {1200000000, 123456789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, f.constData(), times, 0), 0);

    FO op(FO::FO_COPY, {H("t/T")}, {H("u")}, FO::FOF_NOCONFIRMATION | FO::FOF_NOCONFIRMMKDIR);
    qint64 total = -1, done = 0;
    op.setProgressHandler([&](const FO::Progress &p) {
        total = p.bytesTotal;
        done = p.bytesDone;
        return true;
    });
    ASSERT_TRUE(op.run().ok());
    EXPECT_EQ(total, big.size() + 1 + 4);
    EXPECT_EQ(done, total);
    EXPECT_EQ(get("u/big.bin"), big);
    EXPECT_TRUE(there("u/empty"));
    EXPECT_EQ(get("u/empty"), QByteArray());
    for (const auto &[name, mode] : {std::pair{"u/big.bin", 0604u}, std::pair{"u/empty", 0666u}}) {
        struct stat copied;
        ASSERT_EQ(::stat(QFile::encodeName(TestEnv::home() + u'/' + name).constData(), &copied), 0);
        EXPECT_EQ(copied.st_mode & 07777, mode) << name;
    }
    const QByteArray g = QFile::encodeName(TestEnv::home() + "/u/S/small.txt");
    struct stat st;
    ASSERT_EQ(::stat(g.constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0440u);   // read-only follows the Windows attribute
    EXPECT_EQ(st.st_mtim.tv_sec, 1200000000);
    EXPECT_EQ(st.st_mtim.tv_nsec, 123456789);
    EXPECT_EQ(Files::GetAttr(H("u/S/small.txt")), Files::vbReadOnly | Files::vbSystem);
    QByteArray value(1000, '\0');
    EXPECT_EQ(::getxattr(g.constData(), "user.long", value.data(), size_t(value.size())), longValue.size());
    EXPECT_EQ(value.left(longValue.size()), longValue);
    EXPECT_EQ(::getxattr(g.constData(), "user.a-rather-long-attribute-name-number-24", value.data(), 4), 1);
    EXPECT_EQ(names("u"), (QStringList{"R", "S", "big.bin", "empty"}));
    EXPECT_EQ(get("u/R/Q/deep.txt"), "deep");
}

// A read-only file refuses its owner new extended attributes, so they go onto a copy before its
// final permissions; likewise for a folder that its owner may not write. Root is never refused:
// as root the case runs again in a child under the ids of the user nobody.
TEST(FileOperationCopy, ReadOnlyFilesAndFoldersKeepTheirAttributesForAnOrdinaryUser)
{
    QString why;
    switch (OrdinaryUser::asNobody(&why)) {
    case OrdinaryUser::Run::RanInChild: return;
    case OrdinaryUser::Run::Impossible: GTEST_SKIP() << why.toStdString();
    case OrdinaryUser::Run::Here: break;
    }
    auto mode = [](const QString &rel) {
        struct stat st;
        return ::stat(QFile::encodeName(TestEnv::home() + u'/' + rel).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    auto setMode = [](const QString &rel, mode_t m) {
        return ::chmod(QFile::encodeName(TestEnv::home() + u'/' + rel).constData(), m) == 0;
    };
    // The temporary home is removed by its owner, who may not empty a folder without write.
    const auto writable = qScopeGuard([&] {
        for (const char *rel : {"s/D", "u"})
            setMode(QString::fromLatin1(rel), 0750);
    });
    put("s/D/ro.txt", "r");
    put("s/one.txt", "1");
    for (const char *rel : {"s/D/ro.txt", "s/one.txt"})
        ASSERT_TRUE(setMode(QString::fromLatin1(rel), 0640));
    put("t/one.txt", "old");
    Files::SetAttr(H("s/D/ro.txt"), Files::vbReadOnly | Files::vbHidden);
    Files::SetAttr(H("s/one.txt"), Files::vbReadOnly | Files::vbSystem);
    Files::SetAttr(H("s/D"), Files::vbSystem);
    ASSERT_TRUE(setMode("s/D", 0550));
    ASSERT_EQ(mode("s/D/ro.txt"), 0440u);

    // A tree into a folder the copy makes, and one file over an older one.
    EXPECT_TRUE(FO(FO::FO_COPY, {H("s/D")}, {H("u")}, FO::FOF_NOCONFIRMATION | FO::FOF_NOCONFIRMMKDIR).run().ok());
    EXPECT_TRUE(FO(FO::FO_COPY, {H("s/one.txt")}, {H("t")}, FO::FOF_NOCONFIRMATION).run().ok());
    struct Case {
        const char *rel;
        int attributes;
        mode_t mode;
    };
    const Case cases[] = {
        {"u/ro.txt", Files::vbReadOnly | Files::vbHidden, 0440},
        {"t/one.txt", Files::vbReadOnly | Files::vbSystem, 0440},
        {"u", Files::vbDirectory | Files::vbSystem, 0550},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Files::GetAttr(H(c.rel)), c.attributes) << c.rel;
        EXPECT_EQ(mode(c.rel), c.mode) << c.rel;
    }
    EXPECT_EQ(get("t/one.txt"), "1");
}

TEST(FileOperationCopy, ConflictAnswers)
{
    struct Case {
        FO::Answer answer;
        bool forAll;
        QByteArray expectF;
        QByteArray expectG;
        int asked;
        bool extraCopy;
    };
    const Case cases[] = {
        {FO::Answer::Replace, false, "new f", "new g", 2, false},
        {FO::Answer::Skip, false, "old f", "old g", 2, false},
        {FO::Answer::Replace, true, "new f", "new g", 1, false},
        {FO::Answer::Cancel, false, "old f", "old g", 1, false},
        {FO::Answer::Rename, true, "old f", "old g", 1, true},
    };
    int n = 0;
    for (const Case &c : cases) {
        const QString base = QStringLiteral("case%1/").arg(n++);
        put(base + "src/f.txt", "new f");
        put(base + "src/g.txt", "new g");
        put(base + "dst/f.txt", "old f");
        put(base + "dst/g.txt", "old g");
        FO op(FO::FO_COPY, {H(base + "src/f.txt"), H(base + "src/g.txt")}, {H(base + "dst")});
        int asked = 0;
        op.setConflictHandler([&](const FO::Conflict &q) {
            ++asked;
            EXPECT_FALSE(q.targetIsFolder);
            EXPECT_TRUE(q.target.endsWith(u"f.txt") || q.target.endsWith(u"g.txt"));
            return FO::Reply{c.answer, c.forAll, {}};
        });
        const FO::Result r = op.run();
        EXPECT_EQ(get(base + "dst/f.txt"), c.expectF) << base.toStdString();
        EXPECT_EQ(get(base + "dst/g.txt"), c.expectG) << base.toStdString();
        EXPECT_EQ(asked, c.asked) << base.toStdString();
        if (c.extraCopy) {
            EXPECT_EQ(get(base + "dst/f (2).txt"), "new f");
            EXPECT_EQ(get(base + "dst/g (2).txt"), "new g");
            EXPECT_EQ(r.items[0].target, H(base + "dst/f (2).txt"));
        }
        if (c.answer == FO::Answer::Cancel) {
            EXPECT_EQ(r.code, 1223);
            EXPECT_EQ(r.items[1].outcome, FO::Outcome::Cancelled);
        }
        if (c.answer == FO::Answer::Skip) {
            EXPECT_TRUE(r.aborted);
            EXPECT_EQ(r.items[0].outcome, FO::Outcome::Skipped);
        }
    }
}

TEST(FileOperationCopy, ConflictThroughTheBoxLayerAndCopyOntoItself)
{
    put("d/f.txt", "old");
    put("s/f.txt", "new");
    TestEnv::boxes().answerMsg(Boxes::vbNo, "f.txt");
    FO::Result r = FO(FO::FO_COPY, {H("s/f.txt")}, {H("d")}).run();
    EXPECT_EQ(get("d/f.txt"), "old");
    EXPECT_EQ(r.items[0].outcome, FO::Outcome::Skipped);

    r = FO(FO::FO_COPY, {H("d/f.txt")}, {H("d")}).run();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(get(QStringLiteral("d/Копия f.txt")), "old");

    put("loop/in/x.txt", "x");
    r = FO(FO::FO_COPY, {H("loop")}, {H("loop/in")}).run();
    EXPECT_EQ(r.items[0].outcome, FO::Outcome::Failed);
    EXPECT_FALSE(there("loop/in/loop"));
}

TEST(FileOperationCopy, CancelKeepsTheOldTargetWhole)
{
    QByteArray big(3 * 1024 * 1024 + 17, 'z');
    put("s/big.bin", big);
    put("d/big.bin", "old content");
    FO op(FO::FO_COPY, {H("s/big.bin")}, {H("d")}, FO::FOF_NOCONFIRMATION);
    int reports = 0;
    op.setProgressHandler([&](const FO::Progress &p) {
        EXPECT_EQ(p.bytesTotal, big.size());
        return ++reports < 2;   // stop in the middle of the file
    });
    const FO::Result r = op.run();
    EXPECT_EQ(r.code, 1223);
    EXPECT_EQ(get("d/big.bin"), "old content");
    EXPECT_EQ(names("d"), QStringList{"big.bin"});
    EXPECT_EQ(get("s/big.bin"), big);

    // Silent: no reports at all, and the copy is whole.
    FO silent(FO::FO_COPY, {H("s/big.bin")}, {H("d")}, FO::FOF_NOCONFIRMATION | FO::FOF_SILENT);
    silent.setProgressHandler([&](const FO::Progress &) {
        ADD_FAILURE() << "progress while silent";
        return true;
    });
    EXPECT_TRUE(silent.run().ok());
    EXPECT_EQ(get("d/big.bin"), big);
}

// The installed progress window is made for every run that does not ask for silence, is told
// where each object comes from and goes to, and stops the operation once the user cancels it:
// the objects done stay whole, the one in work leaves nothing, the rest are not begun.
TEST(FileOperationCopy, TheProgressWindowShowsWhereAndItsCancelStopsAfterTheObjectInWork)
{
    struct Window : FO::ProgressWindow {
        QList<FO::Progress> *seen;
        int stopAt;
        explicit Window(QList<FO::Progress> *s, int at) : seen(s), stopAt(at) {}
        bool update(const FO::Progress &p) override
        {
            seen->append(p);
            return p.bytesDone < stopAt;
        }
    };
    QList<FO::Progress> seen;
    QList<FO::Function> made;
    int stopAt = 1;
    const FO::ProgressWindowFactory previous = FO::setProgressWindowFactory([&](FO::Function f, const QString &) {
        made << f;
        return std::unique_ptr<FO::ProgressWindow>(new Window(&seen, stopAt));
    });
    auto restore = qScopeGuard([&] { FO::setProgressWindowFactory(previous); });

    const QByteArray big(3 * 1024 * 1024 + 17, 'z');
    put("s/a.txt", "a");
    put("s/big.bin", big);
    put("s/c.txt", "c");
    stopAt = 1024 * 1024 + 2;   // stops within big.bin, after a.txt
    FO op(FO::FO_COPY, {H("s/a.txt"), H("s/big.bin"), H("s/c.txt")}, {H("d")}, FO::FOF_NOCONFIRMATION | FO::FOF_NOCONFIRMMKDIR);
    const FO::Result r = op.run();
    EXPECT_EQ(r.code, 1223);
    EXPECT_EQ(made, QList<FO::Function>{FO::FO_COPY});
    EXPECT_EQ(names("d"), QStringList{"a.txt"});
    EXPECT_EQ(get("d/a.txt"), "a");
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.last().current, H("s/big.bin"));
    EXPECT_EQ(seen.last().from, W(TestEnv::home() + QStringLiteral("/s")));
    EXPECT_EQ(seen.last().to, W(TestEnv::home() + QStringLiteral("/d")));

    // Silent runs make no window; a run without one goes to its end.
    stopAt = 0;
    FO silent(FO::FO_COPY, {H("s/big.bin")}, {H("d")}, FO::FOF_NOCONFIRMATION | FO::FOF_SILENT);
    EXPECT_TRUE(silent.run().ok());
    EXPECT_EQ(made.size(), 1);
    EXPECT_EQ(get("d/big.bin"), big);
}

// A folder the copy makes gets its files under their own names: a file stopped in the middle
// leaves nothing behind, neither under its name nor under a temporary one.
TEST(FileOperationCopy, CancelInAFolderTheCopyMadeLeavesNoPartOfTheFile)
{
    put("s/T/a.txt", "a");
    put("s/T/big.bin", QByteArray(3 * 1024 * 1024 + 17, 'z'));
    FO op(FO::FO_COPY, {H("s/T")}, {H("d")}, FO::FOF_NOCONFIRMATION | FO::FOF_NOCONFIRMMKDIR);
    op.setProgressHandler([&](const FO::Progress &p) { return p.bytesDone < 1024 * 1024; });
    EXPECT_EQ(op.run().code, 1223);
    // a.txt is there when it came first.
    QStringList left = names("d/T");
    left.removeAll("a.txt");
    EXPECT_EQ(left, QStringList());
}

// A full disk stops the copy of a tree into the folder the copy makes: the operation fails, and
// what it leaves there is whole files of the source only (no part of one, under its name or a
// temporary one); the source stays as it was.
TEST(FileOperationCopy, FullDiskLeavesOnlyWholeFiles)
{
    SmallDisk disk(TestEnv::home() + QStringLiteral("/small"), 64);
    if (!disk.available())
        GTEST_SKIP() << "no small disk (needs root)";
    const QByteArray data(9000, 'q');
    for (int i = 0; i < 12; ++i)
        put(QStringLiteral("s/T/f%1.bin").arg(i), data + QByteArray::number(i));
    FO op(FO::FO_COPY, {H("s/T")}, {H("small")}, FO::FOF_NOCONFIRMATION | FO::FOF_NOCONFIRMMKDIR);
    EXPECT_FALSE(op.run().ok());
    const QStringList left = names("small/T");
    EXPECT_LT(left.size(), 12);
    for (const QString &n : left) {
        EXPECT_TRUE(there("s/T/" + n)) << n.toStdString();
        EXPECT_EQ(get("small/T/" + n), get("s/T/" + n)) << n.toStdString();
    }
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(get(QStringLiteral("s/T/f%1.bin").arg(i)), data + QByteArray::number(i));
}

TEST(FileOperationLinks, LinksAreCopiedAndDeletedAsLinks)
{
    put("real/keep.txt", "keep");
    const QString h = TestEnv::home();
    TestEnv::makeDir("links");
    ASSERT_EQ(::symlink("../real", QFile::encodeName(h + "/links/toreal").constData()), 0);

    TestEnv::makeDir("copy");
    FO::Result r = FO(FO::FO_COPY, {H("links/toreal")}, {H("copy")}).run();
    EXPECT_TRUE(r.ok()) << r.items.value(0).message.toStdString() << r.items.value(0).target.toStdString();
    EXPECT_EQ(QFileInfo(h + "/copy/toreal").symLinkTarget(), QFileInfo(h + "/real").absoluteFilePath());
    EXPECT_TRUE(QFileInfo(h + "/copy/toreal").isSymLink());

    r = FO(FO::FO_DELETE, {H("links/toreal"), H("copy")}, {}, FO::FOF_NOCONFIRMATION).run();
    EXPECT_TRUE(r.ok());
    EXPECT_FALSE(there("links/toreal"));
    EXPECT_FALSE(there("copy"));
    EXPECT_EQ(get("real/keep.txt"), "keep");
}

TEST(FileOperationMove, SameDeviceAndMerge)
{
    put("s/f.txt", "f");
    put("s/D/g.txt", "g");
    put("t/D/old.txt", "old");
    FO::Result r = FO(FO::FO_MOVE, {H("s") + QStringLiteral("\\*.*")}, {H("t")}, FO::FOF_NOCONFIRMATION | FO::FOF_ALLOWUNDO).run();
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(get("t/f.txt"), "f");
    EXPECT_EQ(get("t/D/g.txt"), "g");
    EXPECT_EQ(get("t/D/old.txt"), "old");
    EXPECT_TRUE(names("s").isEmpty());

    // A skipped file keeps its source folder in place.
    put("s2/D/a.txt", "a");
    put("s2/D/b.txt", "b");
    put("t/D/a.txt", "other");
    FO op(FO::FO_MOVE, {H("s2/D")}, {H("t")});
    op.setConflictHandler([](const FO::Conflict &c) {
        return FO::Reply{c.targetIsFolder ? FO::Answer::Replace : FO::Answer::Skip, false, {}};
    });
    r = op.run();
    EXPECT_EQ(get("t/D/b.txt"), "b");
    EXPECT_EQ(get("t/D/a.txt"), "other");
    EXPECT_EQ(get("s2/D/a.txt"), "a");
    EXPECT_FALSE(there("s2/D/b.txt"));
    EXPECT_EQ(r.items[0].outcome, FO::Outcome::Skipped);
}

TEST(FileOperationMove, AcrossDevicesCopiesBeforeTheSourceGoes)
{
    struct stat a, b;
    if (::stat("/dev/shm", &b) != 0 || ::stat(QFile::encodeName(TestEnv::home()).constData(), &a) != 0
        || a.st_dev == b.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second device";
    QTemporaryDir other(QStringLiteral("/dev/shm/tovrel-fo-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    put("s/P/x.txt", "x");
    put("s/P/Q/y.txt", "y");
    ASSERT_EQ(::symlink("x.txt", QFile::encodeName(TestEnv::home() + "/s/P/lnk").constData()), 0);
    const quint64 syncs = AtomicFile::folderSyncCount();
    const FO::Result r = FO(FO::FO_MOVE, {H("s/P")}, {W(other.path())}).run();
    EXPECT_TRUE(r.ok()) << r.items.value(0).message.toStdString();
    EXPECT_GE(AtomicFile::folderSyncCount(), syncs + 2);   // each moved file's new name is on the disk before its source goes
    EXPECT_EQ(TestEnv::readFile(other.path() + "/P/x.txt"), "x");
    EXPECT_EQ(TestEnv::readFile(other.path() + "/P/Q/y.txt"), "y");
    EXPECT_TRUE(QFileInfo(other.path() + "/P/lnk").isSymLink());
    EXPECT_FALSE(there("s/P"));
}

TEST(FileOperationDelete, ConfirmationAndPermanentDelete)
{
    put("d/a.txt", "a");
    put("d/F/b.txt", "b");
    TestEnv::boxes().answerMsg(Boxes::vbNo, "(2)");
    FO::Result r = FO(FO::FO_DELETE, {H("d/a.txt"), H("d/F")}).run();
    EXPECT_TRUE(r.aborted);
    EXPECT_TRUE(there("d/a.txt"));
    EXPECT_TRUE(there("d/F/b.txt"));

    TestEnv::boxes().answerMsg(Boxes::vbYes, "удалить папку \"F\"");
    r = FO(FO::FO_DELETE, {H("d/F")}).run();
    EXPECT_TRUE(r.ok());
    EXPECT_FALSE(there("d/F"));

    r = FO(FO::FO_DELETE, {H("d/a.txt"), H("d/gone.txt")}, {}, FO::FOF_NOCONFIRMATION).run();
    EXPECT_FALSE(there("d/a.txt"));
    ASSERT_EQ(r.items.size(), 2);
    EXPECT_EQ(r.items[0].outcome, FO::Outcome::Done);
    EXPECT_EQ(r.items[1].outcome, FO::Outcome::SourceMissing);
    EXPECT_EQ(r.code, 2);
}

TEST(FileOperationRename, PairsCaseAndClash)
{
    put("r/a.txt", "a");
    put("r/b.txt", "b");
    put("r/c.txt", "c");
    FO::Result r = FO(FO::FO_RENAME, {H("r/a.txt"), H("r/b.txt"), H("r/c.txt")},
                      {H("r/x.txt"), QStringLiteral("B.TXT"), H("r/x.txt")})
                       .run();
    ASSERT_EQ(r.items.size(), 3);
    EXPECT_EQ(r.items[0].outcome, FO::Outcome::Done);
    EXPECT_EQ(r.items[1].outcome, FO::Outcome::Done);
    EXPECT_EQ(r.items[2].outcome, FO::Outcome::Failed);   // x.txt is taken now
    EXPECT_EQ(names("r"), (QStringList{"B.TXT", "c.txt", "x.txt"}));
    EXPECT_EQ(get("r/x.txt"), "a");
    EXPECT_NE(r.code, 0);
}
