/*
 * Checks how deleted files end up in trash folders, both through FileOperation's delete with undo
 * and by calling Trash directly. The tests put real files on disk, run the deletion, then read
 * back the two halves of an entry: the content under files/ and the record under info/. The info()
 * helper parses such a record so that its Path and DeletionDate can be compared. Where a trash
 * folder sits on the same device as the file's top folder, Path is relative to that folder; in the
 * home trash it is absolute.
 */
#include "Platform/FileOperation/FileOperation.h"
#include "Platform/FileOperation/Trash.h"

#include "Platform/Core/WinPath.h"
#include "tests/support/TestEnv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString homeTrash()
{
    return TestEnv::home() + QStringLiteral("/.local/share/Trash");
}

// The fields of a .trashinfo file.
QMap<QString, QString> info(const QString &path)
{
    // A wrong first line is recorded as a failure but parsing goes on, because an ASSERT cannot be
    // used in a function that returns a value.
    QMap<QString, QString> out;
    const QList<QByteArray> lines = TestEnv::readFile(path).split('\n');
    EXPECT_EQ(lines.value(0), "[Trash Info]");
    for (const QByteArray &l : lines) {
        const int eq = l.indexOf('=');
        // Skips lines without "=" (-1) and lines with an empty key (0). Only the first "=" splits,
        // so "Path=a=b" gives the value "a=b", and percent-encoding is left in place.
        if (eq > 0)
            out.insert(QString::fromUtf8(l.left(eq)), QString::fromUtf8(l.mid(eq + 1)));
    }
    return out;
}

} // namespace

TEST(Trash, DeleteWithUndoGoesToTheHomeTrash)
{
    const QString name = QStringLiteral("мой файл.txt");
    const QString file = TestEnv::writeFile("docs/" + name, "first");
    TestEnv::writeFile("docs/F/inner.txt", "inner");
    // DeletionDate holds whole seconds. A deletion at 12:00:05.700 reads back as 12:00:05.000,
    // which would seem earlier than a start taken at 12:00:05.600; one second of slack avoids
    // that.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const FileOperation::Result r =
        FileOperation(FileOperation::FO_DELETE, {WinPath::fromNative(file), WinPath::fromNative(TestEnv::home() + "/docs/F")},
                      {}, FileOperation::FOF_ALLOWUNDO | FileOperation::FOF_NOCONFIRMATION)
            .run();
    ASSERT_TRUE(r.ok()) << r.items.value(0).message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(TestEnv::readFile(homeTrash() + "/files/" + name), "first");
    EXPECT_EQ(TestEnv::readFile(homeTrash() + "/files/F/inner.txt"), "inner");

    const auto fields = info(homeTrash() + "/info/" + name + ".trashinfo");
    // Absolute path, percent-encoded UTF-8, "/" kept.
    EXPECT_EQ(fields.value("Path"), QString::fromLatin1(QUrl::toPercentEncoding(QDir(TestEnv::home()).canonicalPath() + "/docs/" + name, "/")));
    EXPECT_TRUE(fields.value("Path").startsWith(u'/'));
    EXPECT_FALSE(fields.value("Path").contains(u' '));
    // The text carries no zone, so it is parsed as local time, which matches currentDateTime()
    // above.
    const QDateTime when = QDateTime::fromString(fields.value("DeletionDate"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    ASSERT_TRUE(when.isValid());
    EXPECT_GE(when, before);
    EXPECT_TRUE(QFileInfo::exists(homeTrash() + "/info/F.trashinfo"));

    // A second object of the same name gets a free name in files/ and info/.
    TestEnv::writeFile("docs/" + name, "second");
    // The first deletion moved the file away, so the same path could be written again. The number
    // goes before the extension, and the record's name is the whole new name plus ".trashinfo".
    const Trash::Entry e = Trash::put(file);
    ASSERT_TRUE(e.ok) << e.error.toStdString();
    EXPECT_EQ(e.filesPath, homeTrash() + QStringLiteral("/files/мой файл.2.txt"));
    EXPECT_EQ(TestEnv::readFile(e.filesPath), "second");
    EXPECT_EQ(e.infoPath, homeTrash() + QStringLiteral("/info/мой файл.2.txt.trashinfo"));
    EXPECT_EQ(TestEnv::readFile(homeTrash() + "/files/" + name), "first");
}

TEST(Trash, DeleteWithUndoAsksFirst)
{
    const QString file = TestEnv::writeFile("a.txt", "a");
    // The answer has to be in place before run(), since the question comes up while it runs.
    // Leaving out FOF_NOCONFIRMATION is what brings the question up.
    TestEnv::boxes().answerMsg(Boxes::vbNo, "в корзину");
    const FileOperation::Result r =
        FileOperation(FileOperation::FO_DELETE, {WinPath::fromNative(file)}, {}, FileOperation::FOF_ALLOWUNDO).run();
    EXPECT_TRUE(r.aborted);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(QFileInfo::exists(homeTrash() + "/files/a.txt"));
}

TEST(Trash, TopdirTrashFolders)
{
    // Plain folders in the test home stand in for mount points, as topdirTrash() takes the top
    // folder from its caller.
    const QString top = TestEnv::makeDir("mnt");
    const QString uid = QString::number(::getuid());
    // No shared .Trash: the private .Trash-$uid is made.
    EXPECT_EQ(Trash::topdirTrash(top), top + "/.Trash-" + uid);
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(top + "/.Trash-" + uid).constData(), &st), 0);
    // The mask leaves out the file type bits, so only the owner's full access may remain.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A shared .Trash without the sticky bit is not used; with it, .Trash/$uid is.
    const QString top2 = TestEnv::makeDir("mnt2");
    // The modes are set by chmod because the mode mkpath gives is subject to the umask. Between
    // the two calls below only the sticky bit changes, so it alone decides the answer.
    QDir().mkpath(top2 + "/.Trash");
    ::chmod(QFile::encodeName(top2 + "/.Trash").constData(), 0777);
    EXPECT_EQ(Trash::topdirTrash(top2), top2 + "/.Trash-" + uid);
    ::chmod(QFile::encodeName(top2 + "/.Trash").constData(), 01777);
    EXPECT_EQ(Trash::topdirTrash(top2), top2 + "/.Trash/" + uid);

    // A .Trash that is a link is never used.
    const QString top3 = TestEnv::makeDir("mnt3");
    ::symlink(QFile::encodeName(top2 + "/.Trash").constData(), QFile::encodeName(top3 + "/.Trash").constData());
    // The link's target was accepted just above as a real folder, so only its being a link can
    // rule it out here.
    EXPECT_EQ(Trash::topdirTrash(top3), top3 + "/.Trash-" + uid);

    // Path= is relative to the top folder there.
    const QString f = TestEnv::writeFile("mnt/sub/x y.txt", "x");
    const Trash::Entry e = Trash::putInto(f, Trash::topdirTrash(top), top);
    ASSERT_TRUE(e.ok) << e.error.toStdString();
    EXPECT_EQ(info(e.infoPath).value("Path"), "sub/x%20y.txt");
    EXPECT_EQ(TestEnv::readFile(top + "/.Trash-" + uid + "/files/x y.txt"), "x");
}

TEST(Trash, AnotherDeviceUsesItsOwnTrash)
{
    struct stat a, b;
    // The order matters: both stat calls must succeed before the device numbers are compared. A
    // skip also leaves the test at once.
    if (::stat("/dev/shm", &b) != 0 || ::stat(QFile::encodeName(TestEnv::home()).constData(), &a) != 0
        || a.st_dev == b.st_dev || ::access("/dev/shm", W_OK) != 0)
        GTEST_SKIP() << "no second device";
    QTemporaryDir dir(QStringLiteral("/dev/shm/tovrel-trash-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString f = dir.path() + "/gone.txt";
    TestEnv::writeFile(f, "g");
    EXPECT_EQ(Trash::mountTop(f), QStringLiteral("/dev/shm"));
    const Trash::Entry e = Trash::put(f);
    ASSERT_TRUE(e.ok) << e.error.toStdString();
    // This prefix fits both "/dev/shm/.Trash/<uid>" and "/dev/shm/.Trash-<uid>", as which one is
    // used depends on the machine.
    EXPECT_TRUE(e.filesPath.startsWith(QStringLiteral("/dev/shm/.Trash")));
    EXPECT_EQ(TestEnv::readFile(e.filesPath), "g");
    EXPECT_EQ(info(e.infoPath).value("Path"), QDir(dir.path()).dirName() + "/gone.txt");
    EXPECT_FALSE(QFileInfo::exists(f));
    // The temporary folder removes itself, but the trashed file and its record now lie outside it.
    QFile::remove(e.filesPath);
    QFile::remove(e.infoPath);
}
