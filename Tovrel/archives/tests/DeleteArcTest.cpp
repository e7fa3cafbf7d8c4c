// Deleting members of real archives: zip by its own delete switch, a cabinet by the rebuild;
// names that would leave the archive refused, and a failed archiver leaves the archive whole.

#include "Druve/ArcFileTable.h"
#include "Druve/ArcListModel.h"
#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "Tovrel/archives/ArchiverTable.h"
#include "Tovrel/archives/PanelDeleteArc.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace PanelDeleteArc;

namespace {

QString win(const QString &native)
{
    return WinPath::fromNative(native);
}

// Runs a peer archiver in a folder; its standard output.
QString peer(const QString &folder, const QString &program, const QStringList &args)
{
    // A non-zero exit code marks the test as failed but does not stop it; the output is returned
    // all the same.
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(program, args);
    p.waitForFinished(30000);
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << " " << args.join(u' ').toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QStringList zipNames(const QString &zip)
{
    // The switch -Z1 prints bare member names, one per line. Sorting makes the comparisons
    // independent of the order inside the archive.
    QStringList names = peer(QFileInfo(zip).absolutePath(), QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip})
                            .split(u'\n', Qt::SkipEmptyParts);
    names.sort();
    return names;
}

QStringList cabNames(const QString &cab)
{
    QStringList names = peer(QFileInfo(cab).absolutePath(), QStringLiteral("gcab"), {QStringLiteral("-t"), cab})
                            .split(u'\n', Qt::SkipEmptyParts);
    // Cabinets may hold backslashes between folders; with slashes the names compare like those of
    // a zip.
    for (QString &n : names)
        n = n.trimmed().replace(u'\\', u'/');
    names.sort();
    return names;
}

// The extension goes in without its dot, as Member::type expects: file("a", "txt") stands for
// a.txt.
Member file(const QString &name, const QString &ext)
{
    return {QStringLiteral("Any_File"), name, ext};
}
Member folder(const QString &name)
{
    return {QStringLiteral("CloseFold"), name, {}};
}

// Gives each test a source folder and a filled archiver table. zip and cab build a real archive
// from chosen entries, replacing one left by an earlier call, and members turns rows into stored
// paths the way a command would get them.
class DeleteArc : public testing::Test {
protected:
    void SetUp() override
    {
        app = TestEnv::makeDir(QStringLiteral("app"));
        table.InitArchivers(win(app + QStringLiteral("/Temp")));
        src = TestEnv::makeDir(QStringLiteral("src"));
        // The names are picked to collide: "a*.txt" read as a pattern also matches a.txt and
        // ab.txt, "-x.txt" looks like a switch, and "d" is the beginning of "dd". Each file
        // contains its own name.
        for (const char *f : {"a.txt", "ab.txt", "a*.txt", "-x.txt", "d/x.txt", "dd/y.txt", "keep.txt"})
            TestEnv::writeFile(QStringLiteral("src/") + QString::fromUtf8(f), f);
    }
    QString zip(const QStringList &entries)
    {
        const QString z = TestEnv::home() + QStringLiteral("/t.zip");
        // zip adds to an archive that already exists, so an old one would leave its members in the
        // new test data.
        QFile::remove(z);
        // Running in src keeps the stored names relative. With -nw zip takes "a*.txt" literally,
        // and after "--" it takes "-x.txt" as a name.
        peer(src, QStringLiteral("zip"), QStringList{QStringLiteral("-q"), QStringLiteral("-nw"), z, QStringLiteral("--")} + entries);
        return z;
    }
    QString cab(const QStringList &entries)
    {
        const QString c = TestEnv::home() + QStringLiteral("/t.cab");
        QFile::remove(c);
        peer(src, QStringLiteral("gcab"), QStringList{QStringLiteral("-c"), c} + entries);
        return c;
    }
    QStringList members(const QString &archive, const QList<Member> &rows, const QString &inner = {})
    {
        // The reader must have read the archive first, because memberPaths finds the files below a
        // folder row through it.
        ArcFileTable reader;
        ArcListModel list;
        reader.ReadList(win(archive), &list);
        return memberPaths(rows, inner, reader);
    }

    QString app, src;
    ArchiverTable table;
};

TEST_F(DeleteArc, ZipLosesExactlyTheSelectedMembers)
{
    const QString z = zip({QStringLiteral("a.txt"), QStringLiteral("ab.txt"), QStringLiteral("a*.txt"),
                           QStringLiteral("-x.txt"), QStringLiteral("d/x.txt"), QStringLiteral("dd/y.txt")});
    // The DirUp row is selected along with the rest and must add nothing to the paths, not even an
    // error for its "..".
    const QList<Member> rows{file(QStringLiteral("a*"), QStringLiteral("txt")), file(QStringLiteral("-x"), QStringLiteral("txt")),
                             folder(QStringLiteral("d")), {QStringLiteral("DirUp"), QStringLiteral(".."), {}}};
    const QStringList names = members(z, rows);
    // The folder row gives d/x.txt and then "d/" itself, although zip was handed no entry for the
    // folder. The deletion must still end as Done with that extra name in the list.
    EXPECT_EQ(names, (QStringList{QStringLiteral("a*.txt"), QStringLiteral("-x.txt"), QStringLiteral("d/x.txt"), QStringLiteral("d/")}))
        << "the folder by what is below it, not by a folder whose name begins alike";
    EXPECT_EQ(deleteMembers(table.record(0), 0, win(z), names), Result::Done);
    // a.txt and ab.txt survive, so "a*.txt" was not used as a pattern; dd/y.txt survives, so "d"
    // was matched as a whole component.
    EXPECT_EQ(zipNames(z), (QStringList{QStringLiteral("a.txt"), QStringLiteral("ab.txt"), QStringLiteral("dd/y.txt")}));
}

TEST_F(DeleteArc, AnEmptyFolderOfAZipNamesNoMemberAndTheArchiveStays)
{
    TestEnv::makeDir(QStringLiteral("src/empty"));
    const QString z = zip({QStringLiteral("empty"), QStringLiteral("keep.txt")});
    const QStringList before = zipNames(z);
    // The test needs the folder stored as an entry of its own; without "empty/" in the archive the
    // result below would prove nothing.
    ASSERT_EQ(before, (QStringList{QStringLiteral("empty/"), QStringLiteral("keep.txt")}));
    const QStringList names = members(z, {folder(QStringLiteral("empty"))});
    EXPECT_TRUE(names.isEmpty()) << names.join(u',').toStdString();
    // An empty member list is reported as Nothing, distinct from Done and from Failed.
    EXPECT_EQ(deleteMembers(table.record(0), 0, win(z), names), Result::Nothing);
    EXPECT_EQ(zipNames(z), before);
}

TEST_F(DeleteArc, NamesThatLeaveTheArchiveAreRefusedBeforeAnyArchiverRuns)
{
    const QString z = zip({QStringLiteral("a.txt"), QStringLiteral("d/x.txt")});
    // The first three cases carry the bad name in the row. In the last one the row a.txt is
    // harmless and the inner folder is what leads out.
    struct Case {
        const char *what;
        QList<Member> rows;
        QString inner;
    } cases[] = {
        {"a member named ..", {file(QStringLiteral(".."), {})}, {}},
        {"a folder row named ..", {folder(QStringLiteral(".."))}, {}},
        {"a separator in a name", {file(QStringLiteral("..\\..\\x"), QStringLiteral("txt"))}, {}},
        {"an inner folder with ..", {file(QStringLiteral("a"), QStringLiteral("txt"))}, QStringLiteral("d\\..\\..")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THROW(members(z, c.rows, c.inner), Vb::VbError);
        // The same rows that make memberPaths throw come back from rebuildCab as a result, not as
        // an exception. Refused, unlike Failed, tells that the names were the reason.
        EXPECT_EQ(rebuildCab(table.record(3), win(z), c.inner, c.rows, win(app + QStringLiteral("/Temp"))), Result::Refused);
    }
    EXPECT_EQ(zipNames(z), (QStringList{QStringLiteral("a.txt"), QStringLiteral("d/x.txt")}));
    // Archivers that read patterns and switches in names get no such name.
    EXPECT_THROW(deleteCommand(table.record(2), 2, win(z), {QStringLiteral("-x.txt")}), Vb::VbError);
    // Kind 2 is arj. For kind 0 the same two names are accepted, as the zip test above shows,
    // because zip takes them literally.
    EXPECT_THROW(deleteCommand(table.record(2), 2, win(z), {QStringLiteral("a*.txt")}), Vb::VbError);
}

TEST_F(DeleteArc, CabinetRebuildInAScratchFolderOfItsOwn)
{
    const QString c = cab({QStringLiteral("a.txt"), QStringLiteral("d/x.txt"), QStringLiteral("dd/y.txt"), QStringLiteral("keep.txt")});
    // The rest of the test makes sense only if the cabinet record has a blank DelKey, so it stops
    // here otherwise.
    ASSERT_TRUE(rebuilds(table.record(3), 3));
    // Something of another run lies in Temp; it is neither used nor removed.
    TestEnv::writeFile(QStringLiteral("app/Temp/a.txt"), "other");
    QStringList steps;
    EXPECT_EQ(rebuildCab(table.record(3), win(c), {}, {file(QStringLiteral("a"), QStringLiteral("txt")), folder(QStringLiteral("d"))},
                         win(app + QStringLiteral("/Temp")), [&](const QString &s) { steps << s; }),
              Result::Done);
    EXPECT_EQ(cabNames(c), (QStringList{QStringLiteral("dd/y.txt"), QStringLiteral("keep.txt")}));
    // The texts arrive in the order of the steps, so the last one must be the message that packing
    // has ended.
    EXPECT_EQ(steps.last(), QStringLiteral("Упаковка архива завершена!"));
    // The stray file shares its name with a member that is both unpacked and deleted. Had the run
    // worked directly in Temp, a.txt would have been overwritten or removed; that it is the sole
    // entry also shows the scratch folder is gone.
    EXPECT_EQ(QDir(app + QStringLiteral("/Temp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("a.txt")});
    EXPECT_EQ(TestEnv::readFile(app + QStringLiteral("/Temp/a.txt")), QByteArray("other"));
    // Inside a folder of the cabinet.
    EXPECT_EQ(rebuildCab(table.record(3), win(c), QStringLiteral("dd"), {file(QStringLiteral("y"), QStringLiteral("txt"))}, win(app + QStringLiteral("/Temp"))),
              Result::Done);
    // This second rebuild starts from the file the first one put in place. The row "y" together
    // with the inner folder "dd" names dd/y.txt, which leaves keep.txt.
    EXPECT_EQ(cabNames(c), QStringList{QStringLiteral("keep.txt")});
}

TEST_F(DeleteArc, AFailedArchiverLeavesTheArchiveAsItWas)
{
    const QString c = cab({QStringLiteral("a.txt"), QStringLiteral("keep.txt")});
    // The whole file is compared byte for byte, which would also notice a repacked archive with
    // the same members.
    const QByteArray before = TestEnv::readFile(c);
    struct Case {
        const char *what;
        bool packer;  // else the unpacker fails
    } cases[] = {{"the unpacker fails", false}, {"the packer fails", true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        // A new copy for each case, so just one of the two programs is replaced. /bin/false
        // ignores its arguments and ends with code 1, which is not a success code.
        ArchiverRecord r = table.record(3);
        (k.packer ? r.PackPath : r.UnPackPath) = win(QStringLiteral("/bin/false"));
        QString error;
        EXPECT_EQ(rebuildCab(r, win(c), {}, {file(QStringLiteral("a"), QStringLiteral("txt"))}, win(app + QStringLiteral("/Temp")), {}, &error), Result::Failed);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(TestEnv::readFile(c), before);
        // No partly written file may stay beside the archive. The pattern begins with a dot, so
        // QDir::Hidden is needed for such a file to be listed at all.
        EXPECT_EQ(QDir(TestEnv::home()).entryList({QStringLiteral(".t.cab*")}, QDir::Files | QDir::Hidden), QStringList{});
    }
    const QString z = zip({QStringLiteral("a.txt")});
    ArchiverRecord r = table.record(0);
    r.PackPath = win(QStringLiteral("/bin/false"));
    // The zip path has no rebuild: the record's PackPath is the program that deletes, so replacing
    // it is enough to make the command fail.
    EXPECT_EQ(deleteMembers(r, 0, win(z), {QStringLiteral("a.txt")}), Result::Failed);
    EXPECT_EQ(zipNames(z), QStringList{QStringLiteral("a.txt")});
}

} // namespace
