// Sending projects to the archive of finished projects, restoring them and backup copies, on
// real project trees with their work.lst, Newname.dat and Relatives.dat and links in real
// Email.mdb and AddressBook.mdb.

#include "Lomdex/cAddressbook.h"
#include "Perivo/Perivo.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/Jet/Dao.h"
#include "Quenta/QuentaSettings.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/finished/FinishedMove.h"
#include "Platform/FileOperation/Trash.h"
#include "Tovrel/finished/DiskMove.h"
#include "Tovrel/finished/TreeCopy.h"
#include "Tovrel/projects/PackageFile.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/panels/Works.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/panels/PanelState.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/finished/tests/FinishedFixture.h"
#include "tests/support/TestEnv.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <utility>
#include <vector>
#include <thread>

namespace {

using Finished::Direction;

// The mirror keeps the tail of a path and exchanges the root it leaves for the other root. Send
// leaves the projects root, Restore the archive root, and a path outside the root being left gives
// an empty string.
TEST_F(FinishedMove, MirrorAndDirectionFollowTheRoots)
{
    // Neither root ends in a backslash, so the tail brings its own. For the first case the 12
    // characters of the projects root are taken off "C:\h\Проекты\A\b", and the rest, "\A\b", is
    // put behind "C:\h\Архив".
    const Finished::Roots r{QStringLiteral("C:\\h\\Проекты"), QStringLiteral("C:\\h\\Архив")};
    struct Case {
        // The second case differs from the root in letter case, Cyrillic letters included, and
        // still matches. Its mirror carries the spelling of the root in r, not that of the path.
        const char *path;
        Direction d;
        const char *mirror;
    } const cases[] = {
        {"C:\\h\\Проекты\\A\\b", Direction::Send, "C:\\h\\Архив\\A\\b"},
        {"c:\\H\\проекты\\A", Direction::Send, "C:\\h\\Архив\\A"},
        {"C:\\h\\Проекты", Direction::Send, "C:\\h\\Архив"},
        {"C:\\h\\Архив\\A", Direction::Restore, "C:\\h\\Проекты\\A"},
        // Not under the root it leaves, a name only sharing its start, or no direction: nowhere.
        {"C:\\h\\Архив\\A", Direction::Send, ""},
        {"C:\\h\\ПроектыX\\A", Direction::Send, ""},
        {"C:\\h\\Проекты\\A", Direction::Neither, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Finished::mirrorOf(QString::fromUtf8(c.path), r, c.d), QString::fromUtf8(c.mirror)) << c.path;
    // A root alone gives no direction: with an empty folder the answer is Neither, even though the
    // second argument is the projects root itself.
    EXPECT_EQ(Finished::directionOf(QString(), r.projects, r), Direction::Neither);
    // The root is matched without regard to letter case, so the lower-case archive root still
    // means Restore.
    EXPECT_EQ(Finished::directionOf(QStringLiteral("C:\\h\\Архив\\A"), QStringLiteral("c:\\h\\архив"), r), Direction::Restore);
    EXPECT_EQ(Finished::directionOf(QStringLiteral("C:\\h\\Проекты\\A"), r.projects, r), Direction::Send);
}

// Disk, database links and work.lst have to agree after either direction. The Restore is also the
// check on the Send, since whatever the first leg failed to record would keep the second from
// reaching the starting state.
TEST_F(FinishedMove, ProjectGoesToTheArchiveAndBackWithItsLinks)
{
    makeProject(QStringLiteral("Alpha"));
    makeProject(QStringLiteral("Beta"));
    // This snapshot is compared whole after the Restore, so a lost or doubled link fails the test
    // as surely as a wrong path.
    const QStringList before = links();

    // Two projects selected at once; the links of the other one stay.
    const Finished::Outcome sent =
        run({folderRow(QStringLiteral("Alpha")), folderRow(QStringLiteral("Beta"))}, roots.projects, Direction::Send);
    EXPECT_EQ(sent.moved.size(), 2);
    // Both sides are checked for each file: one found in the archive but still present in the
    // projects tree would mean a copy, not a move.
    for (const QString &rel : {QStringLiteral("Alpha\\doc.txt"), QStringLiteral("Alpha\\Sub\\deep.txt"), QStringLiteral("Alpha\\work.lst"),
                               QStringLiteral("Alpha\\Newname.dat"), QStringLiteral("Alpha\\Relatives.dat"), QStringLiteral("Beta\\doc.txt")}) {
        EXPECT_TRUE(there(arc(rel))) << rel.toStdString();
        EXPECT_FALSE(there(prj(rel))) << rel.toStdString();
    }
    // An entry reads as an object number, the path from the root's own name onwards, and a letter,
    // P for projects or A for the archive. The path and the letter must change together. Other is
    // listed twice because each of the two makeProject calls brought a link to it.
    EXPECT_EQ(links(), (QStringList{QStringLiteral("1:Архив законченных проектов\\Alpha:A"),
                                    QStringLiteral("1:Архив законченных проектов\\Beta:A"),
                                    QStringLiteral("2:Архив законченных проектов\\Alpha\\Sub:A"),
                                    QStringLiteral("2:Архив законченных проектов\\Beta\\Sub:A"),
                                    QStringLiteral("3:Проекты\\Other:P"), QStringLiteral("3:Проекты\\Other:P")}));
    // The Work of the moved project names its folder in the archive now.
    WorkList works;
    Works::Works_read(arc(QStringLiteral("Alpha")), works);
    // ASSERT and not EXPECT, because the next line indexes the first element, which must not be
    // done on an empty list.
    ASSERT_EQ(works.size(), 1);
    EXPECT_EQ(works[0].Path(), arc(QStringLiteral("Alpha\\Sub")));
    // A journal stands only while a move is unfinished. One left here would be taken up by
    // repairPending at the next start.
    EXPECT_FALSE(QFileInfo::exists(Finished::journalFile()));

    // The rows are the same as for the Send. The folder they are shown in, here the archive root,
    // decides where Alpha and Beta are looked for.
    run({folderRow(QStringLiteral("Alpha")), folderRow(QStringLiteral("Beta"))}, roots.archive, Direction::Restore);
    EXPECT_TRUE(there(prj(QStringLiteral("Alpha\\Sub\\deep.txt"))));
    EXPECT_FALSE(there(arc(QStringLiteral("Alpha"))));
    EXPECT_EQ(links(), before);
    // The list still held the archive entry from the first read. The check below looks at element
    // 0 again, so reading has to replace the old content and not add to it.
    Works::Works_read(prj(QStringLiteral("Alpha")), works);
    EXPECT_EQ(works.value(0).Path(), prj(QStringLiteral("Alpha\\Sub")));
}

// A lone project has its links made ready while its journal is written and committed after its
// rename; a database whose write lock another program holds meanwhile has them written once the
// lock is free, and the move neither fails nor stops for it.
TEST_F(FinishedMove, ALoneProjectsLinksFollowItWhenADatabaseIsHeldBusyOrNot)
{
    // With Alpha alone in the run there is one link to Other in the expected lists below, not two
    // as with a pair of projects.
    makeProject(QStringLiteral("Alpha"));
    const QStringList before = links();
    const QStringList sent{QStringLiteral("1:Архив законченных проектов\\Alpha:A"),
                           QStringLiteral("2:Архив законченных проектов\\Alpha\\Sub:A"), QStringLiteral("3:Проекты\\Other:P")};
    // The empty string stands for the round in which no database is held. Each round sends and
    // then restores, so the next one finds Alpha in the projects tree again; the order of the two
    // directions matters for that.
    for (const QString &busy : {QString(), mailFile, bookFile}) {
        for (const Direction d : {Direction::Send, Direction::Restore}) {
            // A promise can be fulfilled only once, so each pass needs a new one.
            std::promise<void> locked;
            std::thread other;
            if (!busy.isEmpty()) {
                // The thread works on busy and locked by reference. Both must outlive it, which
                // the join before the end of the pass ensures.
                other = std::thread([&] {
                    // The thread opens a connection of its own, so to the move it looks like
                    // another program and not like a part of itself.
                    Dao::Database db = Dao::DBEngine::OpenDatabase(busy);
                    db.BeginTrans();
                    // The statement is a write, so it takes the write lock, yet no row matches
                    // "nowhere", so the lists compared afterwards are not affected by it.
                    db.Execute(QStringLiteral("DELETE FROM Projects WHERE Project = \"nowhere\""));
                    // Signalled only once the delete has run. Any earlier, the move could start
                    // and finish before the lock was taken, and the pass would show nothing.
                    locked.set_value();
                    // The lock outlasts the start of the move by 300 ms, so the move meets a busy
                    // database and has to wait or try again.
                    QThread::msleep(300);
                    db.CommitTrans();
                    db.Close();
                });
                locked.get_future().wait();
            }
            const Finished::Outcome out =
                run({folderRow(QStringLiteral("Alpha"))}, d == Direction::Send ? roots.projects : roots.archive, d);
            // In the round without a busy database no thread was started and there is nothing to
            // join. A thread that was started must be joined, since destroying a joinable
            // std::thread ends the program.
            if (other.joinable())
                other.join();
            const std::string what = (busy.isEmpty() ? QStringLiteral("none busy") : busy).toStdString();
            EXPECT_EQ(out.moved.size(), 1) << what;
            EXPECT_TRUE(there((d == Direction::Send ? arc(QStringLiteral("Alpha")) : prj(QStringLiteral("Alpha"))) +
                              QStringLiteral("\\doc.txt")))
                << what;
            // The links are read after the join, when the other connection has committed and
            // closed and can no longer hold anything up.
            EXPECT_EQ(links(), d == Direction::Send ? sent : before) << what;
            EXPECT_FALSE(QFileInfo::exists(Finished::journalFile())) << what;
        }
    }
}

// The connections the moves keep between them see what other programs did meanwhile: a database
// whose layout another program changed, or whose write lock another program holds, still gets
// the links of each move.
TEST_F(FinishedMove, KeptConnectionsFollowWhatOtherProgramsDidToTheDatabasesBetweenMoves)
{
    makeProject(QStringLiteral("Alpha"));
    const QStringList before = links();
    const QStringList sent{QStringLiteral("1:Архив законченных проектов\\Alpha:A"),
                           QStringLiteral("2:Архив законченных проектов\\Alpha\\Sub:A"), QStringLiteral("3:Проекты\\Other:P")};
    // The name table and the context are made anew for each move. With keepDatabases set, the
    // database connections are what lives on from one call to the next, and that is the state
    // under test.
    const auto send = [&](Direction d) {
        NameTable table;
        // The base folder has to go with the direction, because the row is looked up under the
        // root that the move leaves.
        const QString base = d == Direction::Send ? roots.projects : roots.archive;
        Finished::Context c = context(base);
        c.keepDatabases = true;
        return Finished::move(Finished::plan({folderRow(QStringLiteral("Alpha"))}, base, roots, d, table), c, d);
    };
    // What another program does to a database file between two moves.
    const std::vector<std::pair<const char *, std::function<void(const QString &)>>> others{
        {"nothing", [](const QString &) {}},
        {"a column added",
         [](const QString &file) {
             Dao::Database db = Dao::DBEngine::OpenDatabase(file);
             // A changed table layout makes statements prepared earlier on another connection out
             // of date, so the kept connection has to notice it. The loop below hands each file to
             // this function once, as adding the same column a second time would be an error.
             db.Execute(QStringLiteral("ALTER TABLE Projects ADD COLUMN Note TEXT(50)"));
             db.Close();
         }},
    };
    for (const auto &[what, other] : others) {
        for (const QString &file : {mailFile, bookFile}) {
            // An ASSERT, since the Restore further down makes sense only if Alpha has really
            // reached the archive.
            ASSERT_EQ(send(Direction::Send).moved.size(), 1) << what;
            EXPECT_EQ(links(), sent) << what;
            // The other program acts between the two moves. By then the Send has used the
            // connections, so it is the Restore that meets the change on connections already open.
            other(file);
            ASSERT_EQ(send(Direction::Restore).moved.size(), 1) << what;
            EXPECT_EQ(links(), before) << what;
        }
    }
    // Another program holding the write lock: the links are written once it lets go.
    for (const QString &file : {mailFile, bookFile}) {
        for (const Direction d : {Direction::Send, Direction::Restore}) {
            std::promise<void> locked;
            // Here a thread is started on each pass, so the join below needs no joinable() test.
            // It captures by reference and must end within the pass.
            std::thread other([&] {
                Dao::Database db = Dao::DBEngine::OpenDatabase(file);
                db.BeginTrans();
                db.Execute(QStringLiteral("DELETE FROM Projects WHERE Project = \"nowhere\""));
                // The move below must not begin before the write lock is really held, hence the
                // signal comes after the delete and not after BeginTrans.
                locked.set_value();
                QThread::msleep(200);
                db.CommitTrans();
                db.Close();
            });
            locked.get_future().wait();
            // An EXPECT on purpose of order: an ASSERT would leave the function here with the
            // thread still joinable, and its destructor would end the whole test program.
            EXPECT_EQ(send(d).moved.size(), 1);
            other.join();
            EXPECT_EQ(links(), d == Direction::Send ? sent : before);
        }
    }
    // Kept connections outlive the contexts that asked for them, so no destructor in this test
    // closes them and it takes an explicit call.
    Finished::closeKeptDatabases();
    EXPECT_FALSE(QFileInfo::exists(Finished::journalFile()));
}

// A database that cannot be opened is reported in a box naming it, the mail database's first;
// the other one's links follow all the same.
TEST_F(FinishedMove, ADamagedDatabaseIsReportedAndTheOtherOnesLinksFollow)
{
    const auto damage = [](const QString &file) {
        // The -wal and -shm files are the ones SQLite keeps beside a database. They go first, so
        // that no pages left in the log can stand in for the content overwritten below.
        for (const char *side : {"", "-wal", "-shm"})
            QFile::remove(native(file) + QLatin1String(side));
        QFile f(native(file));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Filler and not an empty file: SQLite takes a file of zero length for a new, empty
        // database and opens it, while 8192 bytes without its header are refused as no database.
        f.write(QByteArray(8192, 'x'));
    };
    // Looks at the mail database by itself, because the address book is unreadable at the point
    // where this is called. It gives the path stored for object 1.
    const auto mailLinks = [&] {
        Dao::Database db = Dao::DBEngine::OpenDatabase(mailFile);
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Project FROM Projects WHERE [Obj ID] = 1"), Dao::dbOpenSnapshot);
        // The end of the recordset is tested before the field is read, as an empty result has no
        // current row. No row comes out as an empty string, which fails the comparison below.
        const QString project = rs.EOF_() ? QString() : rs.value(QStringLiteral("Project")).toString();
        rs.Close();
        db.Close();
        return project;
    };
    makeProject(QStringLiteral("Alpha"));
    damage(bookFile);
    // Answers are queued before the run that asks for them. The text names the routine that the
    // box has to mention.
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("cAddressbook.FolderMoved"));
    run({folderRow(QStringLiteral("Alpha"))}, roots.projects, Direction::Send);
    // The files have moved although one database could not be written: the disk step does not
    // depend on the links.
    EXPECT_TRUE(there(arc(QStringLiteral("Alpha\\doc.txt"))));
    EXPECT_EQ(mailLinks(), QStringLiteral("Архив законченных проектов\\Alpha"));
    // An answer still waiting would mean that the box was never shown.
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);

    // Now both databases are unreadable, so the way back has to show two boxes, and the answers
    // are queued in the order in which they are expected.
    damage(mailFile);
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("FolderMoved"));
    TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("cAddressbook.FolderMoved"));
    run({folderRow(QStringLiteral("Alpha"))}, roots.archive, Direction::Restore);
    // Even with neither database to write to, the project returns to its place on disk.
    EXPECT_TRUE(there(prj(QStringLiteral("Alpha\\doc.txt"))));
    QStringList shown;
    // The name is cut out of the prompt: what follows the first " в пп ", up to the first carriage
    // return. From "… в пп FolderMoved" and a line end this leaves "FolderMoved". The filter also
    // lets through cAddressbook.FolderMoved, which contains the same word.
    for (const Boxes::ScriptedBoxes::Shown &b : TestEnv::boxes().shown())
        if (b.prompt.contains(QStringLiteral("FolderMoved")))
            shown << b.prompt.section(QStringLiteral(" в пп "), 1).section(u'\r', 0, 0);
    // The list of shown boxes also holds the one from the first run, so only the last two are
    // compared. Their order is part of the check.
    EXPECT_EQ(shown.mid(shown.size() - 2), (QStringList{QStringLiteral("FolderMoved"), QStringLiteral("cAddressbook.FolderMoved")}));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

TEST_F(FinishedMove, NothingMovesWithoutADirectionAndADeclinedReplacementKeepsOnlyThatFileBehind)
{
    makeProject(QStringLiteral("Alpha"));
    const QStringList before = links();
    // The row is a valid one and its folder exists, so it is the missing direction alone that
    // keeps it from moving.
    run({folderRow(QStringLiteral("Alpha"))}, roots.projects, Direction::Neither);
    EXPECT_TRUE(there(prj(QStringLiteral("Alpha\\doc.txt"))));
    EXPECT_EQ(links(), before);

    // A file of the same name already in the archive, the user declines to replace it: every
    // other file goes to the archive, that one stays in the projects tree (each in one place).
    write(arc(QStringLiteral("Alpha\\doc.txt")), "older");
    // One answer is enough, because doc.txt is the only name present on both sides; the other
    // files of Alpha meet nothing in the archive.
    TestEnv::boxes().answerMsg(Boxes::vbNo, QString());
    const Finished::Outcome out = run({folderRow(QStringLiteral("Alpha"))}, roots.projects, Direction::Send);
    // The project counts as moved although one of its files stayed behind, and a declined
    // replacement is not listed among the refusals.
    EXPECT_EQ(out.moved.size(), 1);
    EXPECT_TRUE(out.refused.isEmpty());
    // Contents are compared and not mere presence, as a doc.txt exists on both sides whichever way
    // the question is handled. "doc" and "older" tell which one is where.
    EXPECT_EQ(TestEnv::readFile(native(prj(QStringLiteral("Alpha\\doc.txt")))), QByteArray("doc"));
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Alpha\\doc.txt")))), QByteArray("older"));
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Alpha\\Sub\\deep.txt")))), QByteArray("deep"));
    EXPECT_FALSE(there(prj(QStringLiteral("Alpha\\Sub\\deep.txt"))));
    EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0);
}

TEST_F(FinishedMove, AMoveCutShortIsFinishedAtTheNextStart)
{
    makeProject(QStringLiteral("Alpha"));
    makeProject(QStringLiteral("Beta"));
    // The journal of a run killed after the disk step of Alpha, before Beta moved and before
    // any link was written.
    QDir().mkpath(QFileInfo(Finished::journalFile()).absolutePath());
    // The folder was made first, since opening a file for writing does not create it. A line of
    // this journal is the source, a tab and the target, in UTF-8, with no third field here.
    QFile j(Finished::journalFile());
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    for (const QString &name : {QStringLiteral("Alpha"), QStringLiteral("Beta")})
        j.write((prj(name) + u'\t' + arc(name) + u'\n').toUtf8());
    // Closed before the repair reads it, so that no line is still sitting in the write buffer.
    j.close();
    // After this Alpha exists only at its target and Beta only at its source. That difference is
    // what the repair has to go by, as the two journal lines look alike.
    ASSERT_TRUE(QDir().rename(native(prj(QStringLiteral("Alpha"))), native(arc(QStringLiteral("Alpha")))));

    // Two lines are pending and one is counted: Alpha's disk step was done and needs its links,
    // while Beta has nothing to finish.
    EXPECT_EQ(Finished::repairPending(app), 1);
    const QStringList now = links();
    EXPECT_TRUE(now.contains(QStringLiteral("1:Архив законченных проектов\\Alpha:A")));
    EXPECT_TRUE(now.contains(QStringLiteral("2:Архив законченных проектов\\Alpha\\Sub:A")));
    // Beta was never moved, and the repair does not move it now. Its link has to go on naming the
    // projects tree.
    EXPECT_TRUE(now.contains(QStringLiteral("1:Проекты\\Beta:P")));
    EXPECT_FALSE(QFileInfo::exists(Finished::journalFile()));
    // Nothing pending: nothing to do.
    EXPECT_EQ(Finished::repairPending(app), 0);
}

TEST_F(FinishedMove, AcrossDevicesTheProjectArrivesWholeWithItsLinks)
{
    // A second file system is needed, and on Linux /dev/shm is one held in memory. A rename cannot
    // cross from one file system to another, so the move has to copy the tree and then remove the
    // source.
    if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        GTEST_SKIP() << "no tmpfs";
    makeProject(QStringLiteral("Alpha"));
    // The link holds the relative name "doc.txt", so once copied as a link it leads to the file
    // beside it in the new place.
    ASSERT_TRUE(QFile::link(QStringLiteral("doc.txt"), native(prj(QStringLiteral("Alpha\\link.txt")))));
    QFile::setPermissions(native(prj(QStringLiteral("Alpha\\doc.txt"))), QFile::ReadOwner | QFile::WriteOwner);
    // The mode is read back and not built from the two flags set above, because Qt also reports
    // the rights of the current user as flags of their own.
    const QFile::Permissions mode = QFileInfo(native(prj(QStringLiteral("Alpha\\doc.txt")))).permissions();
    QTemporaryDir shm(QStringLiteral("/dev/shm/finished-test-XXXXXX"));
    // The projects root stays and only the archive goes to the other device. Roots are kept in
    // Windows form, so the native path is converted first.
    Finished::Roots far{roots.projects, WinPath::fromNative(shm.path() + QStringLiteral("/Архив"))};
    NameTable table;
    Finished::Context c = context(roots.projects);
    // The plan and the context must speak of the same roots. The context was made with those of
    // the fixture, so the far ones are put in before the move.
    c.roots = far;
    const Finished::Outcome out = Finished::move(
        Finished::plan({folderRow(QStringLiteral("Alpha"))}, roots.projects, far, Direction::Send, table), c, Direction::Send);
    EXPECT_EQ(out.moved.size(), 1);
    // From here on this variable hides the there() function used elsewhere, which is why the
    // checks below ask QFileInfo directly.
    const QString there = shm.path() + QStringLiteral("/Архив/Alpha");
    EXPECT_FALSE(QFileInfo::exists(native(prj(QStringLiteral("Alpha")))));
    EXPECT_EQ(TestEnv::readFile(there + QStringLiteral("/Sub/deep.txt")), QByteArray("deep"));
    // Were the link followed while copying, link.txt would be a plain file here and its link
    // target empty.
    EXPECT_EQ(QFileInfo(there + QStringLiteral("/link.txt")).symLinkTarget(), there + QStringLiteral("/doc.txt"));
    EXPECT_EQ(QFileInfo(there + QStringLiteral("/doc.txt")).permissions(), mode);
    // The copy is built under a temporary name and takes the final one when complete, so nothing
    // may remain under the temporary name.
    EXPECT_FALSE(QFileInfo::exists(TreeCopy::partOf(there)));
    // The archive root now lies in a folder with a random name, so the key that the database
    // should hold is worked out from the roots instead of being written as a literal.
    const QString key = Finished::projectKey(WinPath::fromNative(there), far);
    EXPECT_TRUE(links().contains(QStringLiteral("1:") + key + QStringLiteral(":A"))) << key.toStdString();
}

TEST_F(FinishedMove, ACopyAcrossDevicesCutShortIsUndoneOrCompletedAtTheNextStart)
{
    makeProject(QStringLiteral("Alpha"));
    makeProject(QStringLiteral("Beta"));
    makeProject(QStringLiteral("Gamma"));
    // Alpha: killed while copying (only the temporary copy is there); Beta: killed while its
    // source was going after the complete copy took its name; Gamma: killed while merging into
    // an archived Gamma, its staged copy beside it.
    // The journal is written before the disk moves.
    write(arc(QStringLiteral("Gamma\\old.txt")), "old");
    QDir().mkpath(QFileInfo(Finished::journalFile()).absolutePath());
    QFile j(Finished::journalFile());
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    // The third field tells the kinds of move apart: "whole" for Alpha and Beta, which had no
    // folder waiting in the archive, and "merge" for Gamma, which already had one there.
    for (const QString &name : {QStringLiteral("Alpha"), QStringLiteral("Beta")})
        j.write((prj(name) + u'\t' + arc(name) + QStringLiteral("\twhole\n")).toUtf8());
    j.write((prj(QStringLiteral("Gamma")) + u'\t' + arc(QStringLiteral("Gamma")) + QStringLiteral("\tmerge\n")).toUtf8());
    j.close();
    // The pause gives what is copied below a later time than the journal, in keeping with the
    // order of a real run.
    QThread::msleep(30);
    const QString part = TreeCopy::partOf(native(arc(QStringLiteral("Alpha"))));
    // The temporary copy holds an empty Sub and no doc.txt, so it is plainly incomplete and can
    // only be thrown away.
    QDir().mkpath(part + QStringLiteral("/Sub"));
    ASSERT_TRUE(TreeCopy::copyTree(native(prj(QStringLiteral("Beta"))), native(arc(QStringLiteral("Beta")))));
    // Beta now has a complete copy in the archive and a source already missing a file. Going back
    // would lose doc.txt, so the only right way is forward, removing the rest of the source.
    QFile::remove(native(prj(QStringLiteral("Beta\\doc.txt"))));
    const QString stage = DiskMove::stageOf(native(arc(QStringLiteral("Gamma"))));
    ASSERT_TRUE(TreeCopy::copyTree(native(prj(QStringLiteral("Gamma"))), stage));

    // Only Beta is counted. Alpha and Gamma are undone: their sources are still whole, and nothing
    // but their temporary copies has to go.
    EXPECT_EQ(Finished::repairPending(app), 1);
    EXPECT_FALSE(QFileInfo::exists(part));
    EXPECT_FALSE(QFileInfo::exists(stage));
    EXPECT_EQ(TestEnv::readFile(native(prj(QStringLiteral("Gamma\\doc.txt")))), QByteArray("doc"));
    // The file that was in the archived Gamma before the merge must survive when the staged copy
    // beside it is removed.
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Gamma\\old.txt")))), QByteArray("old"));
    EXPECT_EQ(TestEnv::readFile(native(prj(QStringLiteral("Alpha\\doc.txt")))), QByteArray("doc"));
    EXPECT_FALSE(there(prj(QStringLiteral("Beta"))));
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Beta\\doc.txt")))), QByteArray("doc"));
    const QStringList now = links();
    EXPECT_TRUE(now.contains(QStringLiteral("1:Проекты\\Alpha:P")));
    EXPECT_TRUE(now.contains(QStringLiteral("2:Архив законченных проектов\\Beta\\Sub:A")));
    // An undone merge leaves the links as they were, so Gamma is still named in the projects tree.
    EXPECT_TRUE(now.contains(QStringLiteral("1:Проекты\\Gamma:P")));
}

TEST_F(FinishedMove, AMergeCutShortGoesBackToItsSourceOrIsFinishedWhenItWasPlacedWhole)
{
    makeProject(QStringLiteral("Alpha"));
    // doc.txt exists on both sides with different contents and old.txt only in the archive. After
    // the repair these contents show which file went where.
    write(arc(QStringLiteral("Alpha\\doc.txt")), "older");
    write(arc(QStringLiteral("Alpha\\old.txt")), "old");
    const QString from = native(prj(QStringLiteral("Alpha"))), to = native(arc(QStringLiteral("Alpha")));
    // Beta was placed whole, the run killed before its emptied folder went.
    makeProject(QStringLiteral("Beta"));
    ASSERT_TRUE(QDir().rename(native(prj(QStringLiteral("Beta"))), native(arc(QStringLiteral("Beta")))));
    // Only folders are made and no file, as a merge leaves its source once everything in it has
    // been placed.
    QDir().mkpath(native(prj(QStringLiteral("Beta\\Sub"))));
    // Alpha: killed after Sub went over and the older doc.txt went to the Trash, before the new
    // doc.txt took its place; its steps were written down before each was taken.
    ASSERT_TRUE(QDir().rename(from + QStringLiteral("/Sub"), to + QStringLiteral("/Sub")));
    // Put into the Trash for real, because the entry returned tells where the file and its info
    // file lie, and the steps written below need both paths.
    const Trash::Entry older = Trash::put(to + QStringLiteral("/doc.txt"));
    ASSERT_TRUE(older.ok) << older.error.toStdString();
    // Percent encoding keeps a tab or a line end within a path from being taken for a field or
    // line separator, and turns Cyrillic letters into plain ASCII.
    const auto field = [](const QString &s) { return s.toUtf8().toPercentEncoding(); };
    QDir().mkpath(QFileInfo(Finished::journalFile()).absolutePath());
    QFile steps(Finished::journalFile() + QStringLiteral(".steps"));
    ASSERT_TRUE(steps.open(QIODevice::WriteOnly));
    // A step line has four fields: a letter, where the item went from, where it went to, and a
    // last one that stays empty for an R step. This step was really taken by the rename above.
    steps.write("R\t" + field(from + QStringLiteral("/Sub")) + '\t' + field(to + QStringLiteral("/Sub")) + "\t\n");
    // In a T step the first path is the file's place in the Trash, the second the place it was
    // taken from, and the last field names its info file, so the step can be undone in full.
    steps.write("T\t" + field(older.filesPath) + '\t' + field(to + QStringLiteral("/doc.txt")) + '\t' + field(older.infoPath) + '\n');
    // This step was written down but never taken: doc.txt is still in the source. The undo has to
    // cope with a last line that has nothing to take back.
    steps.write("R\t" + field(from + QStringLiteral("/doc.txt")) + '\t' + field(to + QStringLiteral("/doc.txt")) + "\t\n");
    steps.close();
    QFile j(Finished::journalFile());
    ASSERT_TRUE(j.open(QIODevice::WriteOnly));
    for (const QString &name : {QStringLiteral("Alpha"), QStringLiteral("Beta")})
        j.write((prj(name) + u'\t' + arc(name) + QStringLiteral("\tmerge\n")).toUtf8());
    j.close();

    // One project is finished, Beta, with its links. Alpha goes back to its source and is not
    // counted.
    EXPECT_EQ(Finished::repairPending(app), 1);
    EXPECT_FALSE(there(prj(QStringLiteral("Beta"))));
    EXPECT_TRUE(links().contains(QStringLiteral("2:Архив законченных проектов\\Beta\\Sub:A")));
    // Sub had already gone over, so it is the repair that brought it back, by undoing the first of
    // the steps.
    EXPECT_EQ(TestEnv::readFile(from + QStringLiteral("/Sub/deep.txt")), QByteArray("deep"));
    EXPECT_EQ(TestEnv::readFile(from + QStringLiteral("/doc.txt")), QByteArray("doc"));
    // The archive has its own older doc.txt again, fetched out of the Trash; the new one never
    // left the source.
    EXPECT_EQ(TestEnv::readFile(to + QStringLiteral("/doc.txt")), QByteArray("older"));
    EXPECT_EQ(TestEnv::readFile(to + QStringLiteral("/old.txt")), QByteArray("old"));
    EXPECT_FALSE(QFileInfo::exists(to + QStringLiteral("/Sub")));
    // With the file restored its info file must go too, or the Trash would list an item that is no
    // longer there.
    EXPECT_FALSE(QFileInfo::exists(older.infoPath));
    EXPECT_FALSE(QFileInfo::exists(steps.fileName()));
    EXPECT_TRUE(links().contains(QStringLiteral("1:Проекты\\Alpha:P")));
}

TEST_F(FinishedMove, AnArchiveRootSetInsideTheProjectsRootStaysWhereItIsWhenTheWholeTreeMoves)
{
    makeProject(QStringLiteral("Alpha"));
    // The archive root of the fixture itself is changed, so arc() gives paths inside the projects
    // tree from here on.
    roots.archive = prj(QStringLiteral("Архив"));
    write(arc(QStringLiteral("Old\\a.txt")), "a");
    PanelFileOp::Row whole;
    // A row of this kind has no name of its own and stands for the whole projects tree.
    whole.kind = QStringLiteral("Prj");
    // The direction passed is Neither, yet the tree moves: for a whole-tree row the kind settles
    // where it goes, unlike for a folder row, which stays put without a direction.
    Finished::Outcome out = run({whole}, roots.projects, Direction::Neither);
    EXPECT_TRUE(out.refused.isEmpty()) << out.refused.value(0).why.toStdString();
    EXPECT_TRUE(there(arc(QStringLiteral("Alpha\\Sub\\deep.txt"))));
    EXPECT_FALSE(there(prj(QStringLiteral("Alpha"))));
    EXPECT_TRUE(there(arc(QStringLiteral("Old\\a.txt"))));
    // The archive is itself an item of the tree being moved. Taking it along would mean moving a
    // folder into itself.
    EXPECT_FALSE(there(arc(QStringLiteral("Архив"))));

    // The opposite kind empties the archive into the projects tree. The folder shown and the
    // direction passed are the same as before, so again the kind decides.
    whole.kind = QStringLiteral("ArcPrj");
    out = run({whole}, roots.projects, Direction::Neither);
    EXPECT_TRUE(out.refused.isEmpty()) << out.refused.value(0).why.toStdString();
    EXPECT_TRUE(there(prj(QStringLiteral("Alpha\\Sub\\deep.txt"))));
    // Old was never in the projects tree before. It comes along because the row takes whatever the
    // archive holds.
    EXPECT_TRUE(there(prj(QStringLiteral("Old\\a.txt"))));
    // Only the contents leave; the root folder itself must still be there for the next Send.
    EXPECT_TRUE(QFileInfo(native(roots.archive)).isDir());
}

TEST_F(FinishedMove, WorksMoveIntoTheMirrorList)
{
    const QString base = prj(QStringLiteral("Alpha"));
    QDir().mkpath(native(base));
    WorkList works;
    for (const char *name : {"Один", "Два", "Три"}) {
        WorkEntry w;
        w.Name = QString::fromUtf8(name);
        // The folders named here are never created. A Work is an entry in a list, and moving it
        // moves the entry and not a folder on disk.
        w.Paths = {base + u'\\' + w.Name};
        w.Template = QStringLiteral("*.*");
        works << w;
    }
    Works::WorksAppend(base, works);
    // The mirror already holds "Два": lines there are not compared, it is written again.
    QDir().mkpath(native(arc(QStringLiteral("Alpha"))));
    // Puts "Два" into the mirror list beforehand, so one of the two entries sent below meets its
    // equal there.
    Works::WorksAppend(arc(QStringLiteral("Alpha")), {works[1]});
    QList<PanelFileOp::Row> rows;
    // Entries 0 and 1, "Один" and "Два", get the tags 1 and 2. "Три" is not selected and has to
    // stay.
    for (int i : {0, 1}) {
        PanelFileOp::Row r;
        r.kind = QStringLiteral("Work");
        r.text = works[i].Name;
        r.tag = i + 1;  // the panel numbers its Work rows from 1
        rows << r;
    }
    const Finished::Outcome out = run(rows, base, Direction::Send);
    // Both entries count as written, including the one whose equal was already in the mirror list.
    EXPECT_EQ(out.worksWritten, 2);
    WorkList left, mirror;
    Works::Works_read(base, left);
    Works::Works_read(arc(QStringLiteral("Alpha")), mirror);
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].Name, QStringLiteral("Три"));
    QStringList names;
    for (const WorkEntry &w : mirror)
        names << w.Name;
    // New entries go to the end in the order of the rows: the "Два" that was there, then "Один"
    // and the second "Два".
    EXPECT_EQ(names, (QStringList{QStringLiteral("Два"), QStringLiteral("Один"), QStringLiteral("Два")}));
    // The list is hidden; the project folder that holds it is not.
    const auto hidden = [](const QString &path) { return (Files::GetAttr(path) & Files::vbHidden) != 0; };
    EXPECT_TRUE(hidden(arc(QStringLiteral("Alpha\\work.lst"))));
    EXPECT_FALSE(hidden(arc(QStringLiteral("Alpha"))));

    // And back: "Один" returns to the project, which stays a plain folder.
    PanelFileOp::Row back;
    back.kind = QStringLiteral("Work");
    back.text = QStringLiteral("Один");
    // The tag is the place in the mirror list, counted from 1. With "Два", "Один", "Два" there,
    // "Один" is number 2, although it was number 1 in the project's own list.
    back.tag = 2;
    run({back}, arc(QStringLiteral("Alpha")), Direction::Restore);
    Works::Works_read(base, left);
    names.clear();
    for (const WorkEntry &w : left)
        names << w.Name;
    // The returning entry is put at the end and does not get its old place before "Три" back.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Три"), QStringLiteral("Один")}));
    EXPECT_TRUE(hidden(base + QStringLiteral("\\work.lst")));
    EXPECT_FALSE(hidden(base));
    EXPECT_FALSE(hidden(roots.projects));
}

// Values of package steps as read back.
QStringList packageValues(const QString &file)
{
    Pkg::PackageData d;
    // A failed read is recorded against the calling test, with the file's name, and the function
    // still returns, so callers check the size or use value() before relying on an entry.
    EXPECT_EQ(Pkg::PackageFile::read(file, d), Pkg::PackageFile::Ok) << file.toStdString();
    QStringList out;
    // Each record becomes keyword, colon, first value, bar, second value. A step without a second
    // value ends in the bar, as in "zzzbox:…\Alpha|".
    for (const Pkg::FileRecord &r : d.records)
        out << r.keyword + u':' + r.step.v(1) + u'|' + r.step.v(2);
    return out;
}

TEST_F(FinishedMove, PlansPackagesAndWorksNamingAMovedFolderFollowItThereAndBack)
{
    makeProject(QStringLiteral("Alpha"));
    // Its name begins with "Alpha", so a comparison that ignored where a folder name ends would
    // wrongly turn AlphaBeta\doc.txt into a path in the archive.
    makeProject(QStringLiteral("AlphaBeta"));
    // In the project itself: a plan and a package naming places inside it, beside names that
    // stay (a relative name, a folder whose name only begins the same, another project).
    const QStringList ownTargets{prj(QStringLiteral("Alpha\\Sub\\deep.txt")), QStringLiteral("doc"),
                                 prj(QStringLiteral("AlphaBeta\\doc.txt"))};
    writePlan(prj(QStringLiteral("Alpha\\subprj.dat")), ownTargets);
    Pkg::PackageStep step, note;
    step.name = QStringLiteral("Сборка");
    // Written with a small "a" to show that stored paths are matched without regard to letter
    // case. Once rewritten, the path takes the spelling of the folder, "Alpha".
    step.v(1) = prj(QStringLiteral("alpha\\Sub\\build.sh"));
    // The second value names another project, so within one step one value has to change and the
    // other to stay.
    step.v(2) = prj(QStringLiteral("Other"));
    note.name = QStringLiteral("Своё");
    note.kind = Pkg::kMsgbox;
    note.v(1) = prj(QStringLiteral("Alpha"));
    QByteArray image = Pkg::PackageFile::build(QStringLiteral("Пакет"), QString(), 1, {step, note});
    // A record under a keyword of another version keeps it.
    image.replace(QByteArray("msg\0", 4), QByteArray("zzzbox\0", 7));
    // The exchanged keyword is longer than the one it replaced, so the file written here differs
    // in length from what the builder made.
    ASSERT_TRUE(Pkg::PackageFile::write(prj(QStringLiteral("Alpha\\package.dat")), image));
    const QStringList ownValues = packageValues(prj(QStringLiteral("Alpha\\package.dat")));
    // Both records must be readable before the move, the one with the unfamiliar keyword too, or
    // the comparisons after it would say nothing about the move.
    ASSERT_EQ(ownValues.size(), 2);
    // A damaged package is left byte for byte.
    const QByteArray damaged = QByteArray("SPKG\x01\0\0\0", 8) + prj(QStringLiteral("Alpha")).toUtf8();
    write(prj(QStringLiteral("Alpha\\package2.dat")), damaged);
    // In the folder above it: a plan and a Work naming it.
    const QStringList aboveTargets{prj(QStringLiteral("Alpha")), prj(QStringLiteral("AlphaBeta"))};
    // This plan lies in the projects root, which does not move itself, so the run has to look into
    // the lists above the folder as well as those inside it.
    writePlan(prj(QStringLiteral("subprj1.dat")), aboveTargets);
    WorkEntry w;
    w.Name = QStringLiteral("Глубже");
    w.Paths = {prj(QStringLiteral("Alpha\\Sub"))};
    w.Template = QStringLiteral("*.*");
    Works::WorksAppend(roots.projects, {w});

    run({folderRow(QStringLiteral("Alpha"))}, roots.projects, Direction::Send);
    ASSERT_TRUE(there(arc(QStringLiteral("Alpha\\subprj.dat"))));
    // Of the three targets only the first lies in Alpha and follows it. The relative name and the
    // path into AlphaBeta come through unchanged.
    EXPECT_EQ(planTargets(arc(QStringLiteral("Alpha\\subprj.dat"))),
              (QStringList{arc(QStringLiteral("Alpha\\Sub\\deep.txt")), QStringLiteral("doc"), prj(QStringLiteral("AlphaBeta\\doc.txt"))}));
    // The rewritten package keeps the unfamiliar keyword as it stood, while the path in that
    // record is still updated.
    EXPECT_EQ(packageValues(arc(QStringLiteral("Alpha\\package.dat"))),
              (QStringList{QStringLiteral("exe:") + arc(QStringLiteral("Alpha\\Sub\\build.sh")) + u'|' + prj(QStringLiteral("Other")),
                           QStringLiteral("zzzbox:") + arc(QStringLiteral("Alpha")) + u'|'}));
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Alpha\\package2.dat")))), damaged);
    EXPECT_EQ(planTargets(prj(QStringLiteral("subprj1.dat"))), (QStringList{arc(QStringLiteral("Alpha")), prj(QStringLiteral("AlphaBeta"))}));
    WorkList above;
    Works::Works_read(roots.projects, above);
    ASSERT_EQ(above.size(), 1);
    EXPECT_EQ(above[0].Path(), arc(QStringLiteral("Alpha\\Sub")));

    run({folderRow(QStringLiteral("Alpha"))}, roots.archive, Direction::Restore);
    EXPECT_EQ(planTargets(prj(QStringLiteral("Alpha\\subprj.dat"))), ownTargets);
    EXPECT_EQ(planTargets(prj(QStringLiteral("subprj1.dat"))), aboveTargets);
    const QStringList back = packageValues(prj(QStringLiteral("Alpha\\package.dat")));
    // Spelled out and not compared with the values read before the Send, because the path began as
    // "alpha" and comes back as "Alpha".
    EXPECT_EQ(back.value(0), QStringLiteral("exe:") + prj(QStringLiteral("Alpha\\Sub\\build.sh")) + u'|' + prj(QStringLiteral("Other")));
    EXPECT_EQ(back.value(1), QStringLiteral("zzzbox:") + prj(QStringLiteral("Alpha")) + u'|');
    Works::Works_read(roots.projects, above);
    EXPECT_EQ(above.value(0).Path(), prj(QStringLiteral("Alpha\\Sub")));
}

TEST_F(FinishedMove, EachFolderOfARunHasTheListsDeepInsideItPointedAtItsOwnNewPlace)
{
    // Three projects in one run, each with a plan at a place of its own inside it, the middle
    // one merged into a mirror that is there already.
    const QStringList names{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
    // For "Alpha" this gives "Alpha\Sub\AlphaDeeper". The last part differs from project to
    // project, so the places of the lists found in one cannot serve for the next.
    const auto deep = [](const QString &name) { return name + QStringLiteral("\\Sub\\") + name + QStringLiteral("Deeper"); };
    for (const QString &name : names) {
        makeProject(name);
        write(prj(deep(name) + QStringLiteral("\\x.txt")), "x");
        writePlan(prj(deep(name) + QStringLiteral("\\subprj.dat")), {prj(deep(name) + QStringLiteral("\\x.txt"))});
    }
    // The file makes Beta's mirror exist before the run, so Beta has to be merged while Alpha and
    // Gamma can go over whole.
    write(arc(QStringLiteral("Beta\\old.txt")), "old");
    QList<PanelFileOp::Row> rows;
    for (const QString &name : names)
        rows << folderRow(name);

    const Finished::Outcome sent = run(rows, roots.projects, Direction::Send);
    // The folders moved are listed by their source paths, in the order of the rows; on the way
    // back those are the archive paths.
    EXPECT_EQ(sent.moved, (QStringList{prj(names[0]), prj(names[1]), prj(names[2])}));
    EXPECT_TRUE(there(arc(QStringLiteral("Beta\\old.txt"))));
    for (const QString &name : names) {
        // The plan's target has to name the same project that the plan lies in. Mixing up the old
        // and new places of two folders of the run would show here.
        EXPECT_EQ(planTargets(arc(deep(name) + QStringLiteral("\\subprj.dat"))),
                  QStringList{arc(deep(name) + QStringLiteral("\\x.txt"))}) << name.toStdString();
        WorkList works;
        Works::Works_read(arc(name), works);
        EXPECT_EQ(works.value(0).Path(), arc(name + QStringLiteral("\\Sub"))) << name.toStdString();
    }

    const Finished::Outcome back = run(rows, roots.archive, Direction::Restore);
    EXPECT_EQ(back.moved, (QStringList{arc(names[0]), arc(names[1]), arc(names[2])}));
    for (const QString &name : names)
        EXPECT_EQ(planTargets(prj(deep(name) + QStringLiteral("\\subprj.dat"))),
                  QStringList{prj(deep(name) + QStringLiteral("\\x.txt"))}) << name.toStdString();
}

TEST_F(FinishedMove, RelativeLinksLeadToAProjectInTheArchiveAndBackToItsOldPlace)
{
    // Alpha and Other are relatives; Alpha also links its own sub-folder, which links it back.
    const QString alpha = prj(QStringLiteral("Alpha")), sub = prj(QStringLiteral("Alpha\\Sub")), other = prj(QStringLiteral("Other"));
    // Link paths are stored relative to the projects root, "Alpha\Sub" and not a full path, and
    // the folder is the one whose Relatives.dat holds them.
    const struct {
        QString folder;
        QStringList paths;
    } links[] = {{alpha, {QStringLiteral("Other"), QStringLiteral("Alpha\\Sub")}},
                 {sub, {QStringLiteral("Alpha")}},
                 {other, {QStringLiteral("Alpha")}}};
    for (const auto &l : links) {
        QDir().mkpath(native(l.folder));
        Relatives r;
        // The folder is read first even though it has no links yet: Save takes no path, so the
        // object has to know its folder by then.
        r.Read(l.folder);
        for (const QString &p : l.paths)
            r.AddItem({QStringLiteral("Связь"), p});
        r.Save();
    }
    // The stored paths of a folder's links.
    const auto stored = [](const QString &folder) {
        // Reads the paths as they are stored, without resolving them, which lets the end of the
        // test compare them letter for letter with what was written.
        Relatives r;
        r.Read(folder);
        QStringList out;
        // List items are numbered from 1, so the last one is ListCount itself.
        for (int i = 1; i <= r.ListCount(); ++i)
            out << r.Listitems(i).Path;
        return out;
    };

    run({folderRow(QStringLiteral("Alpha"))}, roots.projects, Direction::Send);
    // Resolved to full paths, the link to Other still leads to the projects tree, since Other did
    // not move, while the one to Alpha's own sub-folder leads to the archive.
    EXPECT_EQ(relativeTargets(arc(QStringLiteral("Alpha")), roots), (QStringList{other, arc(QStringLiteral("Alpha\\Sub"))}));
    EXPECT_EQ(relativeTargets(arc(QStringLiteral("Alpha\\Sub")), roots), QStringList{arc(QStringLiteral("Alpha"))});
    // Other stays where it is, yet its link has to find Alpha in the archive.
    EXPECT_EQ(relativeTargets(other, roots), QStringList{arc(QStringLiteral("Alpha"))});

    run({folderRow(QStringLiteral("Alpha"))}, roots.archive, Direction::Restore);
    // After the way back the stored text is the original one again, so no trace of the archive may
    // remain in any of the three folders.
    for (const auto &l : links)
        EXPECT_EQ(stored(l.folder), l.paths) << l.folder.toStdString();
}

// Relatives sent together: each one's link to the other leads to its new place, there and back,
// also when the whole projects tree goes.
TEST_F(FinishedMove, RelativesSentTogetherLeadToEachOther)
{
    // Beta's link lies in a sub-folder while the row sent is Beta, so the link has to be found
    // below the folder that moves.
    const QString alpha = prj(QStringLiteral("Alpha")), beta = prj(QStringLiteral("Beta\\Sub"));
    const struct {
        QString folder;
        QString path;
    } links[] = {{alpha, QStringLiteral("Beta\\Sub")}, {beta, QStringLiteral("Alpha")}};
    for (const auto &l : links) {
        QDir().mkpath(native(l.folder));
        Relatives r;
        r.Read(l.folder);
        r.AddItem({QStringLiteral("Связь"), l.path});
        r.Save();
    }
    // Both go in one run, so whichever moves first has a link to a folder that is still on its
    // way. The result must not depend on their order.
    run({folderRow(QStringLiteral("Alpha")), folderRow(QStringLiteral("Beta"))}, roots.projects, Direction::Send);
    EXPECT_EQ(relativeTargets(arc(QStringLiteral("Alpha")), roots), QStringList{arc(QStringLiteral("Beta\\Sub"))});
    EXPECT_EQ(relativeTargets(arc(QStringLiteral("Beta\\Sub")), roots), QStringList{arc(QStringLiteral("Alpha"))});

    run({folderRow(QStringLiteral("Alpha")), folderRow(QStringLiteral("Beta"))}, roots.archive, Direction::Restore);
    EXPECT_EQ(relativeTargets(alpha, roots), QStringList{beta});
    EXPECT_EQ(relativeTargets(beta, roots), QStringList{alpha});

    // The same pair is sent a third time as part of the whole tree, where no row names Alpha or
    // Beta.
    PanelFileOp::Row whole;
    whole.kind = QStringLiteral("Prj");
    run({whole}, roots.projects, Direction::Send);
    EXPECT_EQ(relativeTargets(arc(QStringLiteral("Alpha")), roots), QStringList{arc(QStringLiteral("Beta\\Sub"))});
    EXPECT_EQ(relativeTargets(arc(QStringLiteral("Beta\\Sub")), roots), QStringList{arc(QStringLiteral("Alpha"))});
}

TEST_F(FinishedMove, BackupCopiesAndTwinsLinksOnceAndKeepsTheOriginal)
{
    makeProject(QStringLiteral("Alpha"));
    NameTable table;
    // The plan is made once and is constant, so the second backup below starts from exactly the
    // same list of work.
    const Finished::Plan plan =
        Finished::plan({folderRow(QStringLiteral("Alpha"))}, roots.projects, roots, Direction::Send, table);
    Finished::backup(plan, context(roots.projects));
    // Each file is now on both sides, unlike after a Send.
    EXPECT_TRUE(there(prj(QStringLiteral("Alpha\\Sub\\deep.txt"))));
    EXPECT_TRUE(there(arc(QStringLiteral("Alpha\\Sub\\deep.txt"))));
    EXPECT_TRUE(there(arc(QStringLiteral("Alpha\\work.lst"))));
    const QStringList once = links();
    // Objects 1 and 2 each have a link to the project and a twin to the copy. Other is not in the
    // selection and gets no twin.
    EXPECT_EQ(once, (QStringList{QStringLiteral("1:Архив законченных проектов\\Alpha:A"), QStringLiteral("1:Проекты\\Alpha:P"),
                                 QStringLiteral("2:Архив законченных проектов\\Alpha\\Sub:A"),
                                 QStringLiteral("2:Проекты\\Alpha\\Sub:P"), QStringLiteral("3:Проекты\\Other:P")}));
    // A second backup: the files are replaced on the user's word, no link doubles.
    for (int file = 0; file < 5; ++file)
        TestEnv::boxes().answerMsg(Boxes::vbYes, QStringLiteral("уже содержит файл"));
    // Five answers were queued for the five files of the project: doc.txt, Sub\deep.txt, work.lst,
    // Newname.dat and Relatives.dat. Each exists in the copy by now, so each is asked about.
    Finished::backup(plan, context(roots.projects));
    EXPECT_EQ(links(), once);
}

// The commands as the running shell has them: its start-up puts them behind the menus.
class FinishedWindow : public FinishedMove {
protected:
    void SetUp() override
    {
        // The fixture comes first, since the application folder and the roots used below are its
        // members.
        FinishedMove::SetUp();
        form = std::make_unique<Form1>();
        form->setAppPath(app);
        form->show();
        ShellStartup::install(*form);
        QApplication::processEvents();
        ShellState &s = form->state();
        // The roots are set after the start-up has run, so the test's own folders are in force
        // whatever the start-up put there.
        s.prj = roots.projects;
        s.ArcPrj = roots.archive;
    }
    void TearDown() override
    {
        // The form goes before the fixture is torn down, in the reverse of the order in which they
        // were set up.
        form.reset();
        FinishedMove::TearDown();
    }
    // The view window in folder (within root) with these rows, the selected ones marked.
    void view(const QString &folder, const QString &root, const QList<std::pair<QString, bool>> &rows)
    {
        // The current folder is written to the settings as well as to the shell state, so code
        // reading either of them finds the same place.
        QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"), folder);
        ShellState &s = form->state();
        s.DirPath = folder;
        s.DirRoot = root;
        s.Path1 = folder;
        // Cleared, because a value here marks a view entered from a project, and the commands
        // treat such a view differently.
        s.Par_dir.clear();
        Forms::ListView *lv = form->ListView1(1);
        lv->ListItems().Clear();
        // Columns are added only up to the number needed, so calling this again on the same list
        // does not pile them up.
        while (lv->ColumnHeaders().Count() < Panels::ColumnCount)
            lv->ColumnHeaders().Add(0, {}, QStringLiteral("c"), 100);
        for (const auto &[text, selected] : rows) {
            // The row that leads up gets a kind of its own, which lets a command tell it from a
            // folder even when it is selected.
            const QString kind = text == QLatin1String("..") ? QStringLiteral("DirUp") : QStringLiteral("CloseFold");
            Forms::ListItem *item = lv->ListItems().Add(0, {}, text, kind, kind);
            item->setSelected(selected);
        }
    }
    void command(const char *menu, const char *key)
    {
        ShellPanels &p = form->panels();
        // "main" picks the commands of the main menu, any other word those of the context menu. An
        // unknown key gives an empty entry and not an error, hence the check before the call.
        const auto run = QLatin1String(menu) == QLatin1String("main") ? p.MenuCommands.value(QLatin1String(key))
                                                                       : p.PopMenu2Commands.value(QLatin1String(key));
        ASSERT_TRUE(run) << key;
        run();
    }
    std::unique_ptr<Form1> form;
};

TEST_F(FinishedWindow, TheMenusSendSeveralSelectedProjectsAndRestoreThem)
{
    for (const char *name : {"Alpha", "Beta", "Gamma"})
        makeProject(QString::fromLatin1(name));
    const QStringList before = links();
    // "..", Alpha and Beta taken; Gamma not; the right panel active when the main menu is used.
    view(roots.projects, roots.projects, {{QStringLiteral(".."), true}, {QStringLiteral("Alpha"), true},
                                          {QStringLiteral("Beta"), true}, {QStringLiteral("Gamma"), false}});
    // Set to a panel other than the view window, to show that the main menu command goes to panel
    // 1 by itself. The check after the command expects that number.
    form->Ind_listview = 4;
    command("main", "mnuProjSendRepostry");
    EXPECT_EQ(form->Ind_listview, 1);
    for (const char *name : {"Alpha", "Beta"}) {
        EXPECT_TRUE(there(arc(QString::fromLatin1(name) + QStringLiteral("\\Sub\\deep.txt")))) << name;
        EXPECT_FALSE(there(prj(QString::fromLatin1(name)))) << name;
    }
    EXPECT_TRUE(there(prj(QStringLiteral("Gamma\\doc.txt"))));
    // Kept for the next step, which must leave the links exactly like this.
    const QStringList sent = links();
    EXPECT_TRUE(sent.contains(QStringLiteral("2:Архив законченных проектов\\Beta\\Sub:A")));
    EXPECT_TRUE(sent.contains(QStringLiteral("1:Проекты\\Gamma:P")));
    // The archive root is hidden after a Send from the menu.
    EXPECT_TRUE(Files::GetAttr(roots.archive) & Files::vbHidden);

    // The context menu in the right panel acts on nothing there.
    form->Ind_listview = 2;
    // This command, unlike the one of the main menu, acts on the panel that is active, and panel 2
    // shows no projects to send.
    command("pop", "mnuPopArc");
    EXPECT_EQ(links(), sent);

    // From the archive the context menu restores.
    view(roots.archive, roots.archive, {{QStringLiteral("Alpha"), true}, {QStringLiteral("Beta"), true}});
    form->Ind_listview = 1;
    // The same command that sends from the projects tree restores here: the root of the view
    // decides the direction.
    command("pop", "mnuPopArc");
    EXPECT_TRUE(there(prj(QStringLiteral("Alpha\\Sub\\deep.txt"))));
    EXPECT_TRUE(there(prj(QStringLiteral("Beta\\work.lst"))));
    // Gamma never left and the other two came back, so the whole list equals the first one.
    EXPECT_EQ(links(), before);
}

TEST_F(FinishedWindow, BackupFromTheMenuCopiesTheSelectionAndLeavesNothingSelected)
{
    makeProject(QStringLiteral("Alpha"));
    makeProject(QStringLiteral("Beta"));
    view(roots.projects, roots.projects, {{QStringLiteral("Alpha"), true}, {QStringLiteral("Beta"), false}});
    command("main", "mnuProjRez");
    EXPECT_TRUE(there(prj(QStringLiteral("Alpha\\doc.txt"))));
    EXPECT_TRUE(there(arc(QStringLiteral("Alpha\\doc.txt"))));
    // Beta was shown but not selected, so it must not be copied.
    EXPECT_FALSE(there(arc(QStringLiteral("Beta"))));
    EXPECT_TRUE(links().contains(QStringLiteral("2:Архив законченных проектов\\Alpha\\Sub:A")));
    // A view entered from the project (a Work shown) copies nothing.
    view(roots.projects, roots.projects, {{QStringLiteral("Beta"), true}});
    // Beta is selected and lies in the projects root, so the parent folder set here is the only
    // thing that differs from the backup above.
    form->state().Par_dir = prj(QStringLiteral("Alpha"));
    command("pop", "mnuPopRez");
    EXPECT_FALSE(there(arc(QStringLiteral("Beta"))));
}

TEST_F(FinishedWindow, TheApplicationCacheGoesToTheHiddenCacheOfTheMirrorProject)
{
    makeProject(QStringLiteral("Alpha"));
    write(prj(QStringLiteral("Alpha\\Cache\\Writer.lnk")), "lnk");
    write(prj(QStringLiteral("Alpha\\Cache\\Calc.lnk")), "lnk");
    ShellState &s = form->state();
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("CurrentProject"), prj(QStringLiteral("Alpha")));
    s.DirPath = prj(QStringLiteral("Alpha"));
    s.DirRoot = roots.projects;
    // Panel 3 lists the application cache of the current project, so the rows filled in below
    // stand for files of Alpha\Cache.
    Forms::ListView *lv = form->ListView1(3);
    ASSERT_TRUE(lv);
    lv->ListItems().Clear();
    while (lv->ColumnHeaders().Count() < Panels::ColumnCount)
        lv->ColumnHeaders().Add(0, {}, QStringLiteral("c"), 100);
    for (const char *name : {"Writer", "Calc"}) {
        Forms::ListItem *item = lv->ListItems().Add(0, {}, QString::fromLatin1(name), QStringLiteral("Any_File"), QStringLiteral("Any_File"));
        // The row's text is the name without its ending. The type column supplies "lnk", and the
        // two together give the file Writer.lnk.
        item->setSubItems(Panels::ColType, QStringLiteral("lnk"));
        item->setSelected(QLatin1String(name) == QLatin1String("Writer"));
    }
    form->Ind_listview = 3;
    // The same menu entry as for projects. With panel 3 active it moves the selected cache files
    // and not the project they belong to.
    command("pop", "mnuPopArc");
    EXPECT_TRUE(there(arc(QStringLiteral("Alpha\\Cache\\Writer.lnk"))));
    EXPECT_FALSE(there(prj(QStringLiteral("Alpha\\Cache\\Writer.lnk"))));
    EXPECT_TRUE(there(prj(QStringLiteral("Alpha\\Cache\\Calc.lnk"))));
    // The Cache folder did not exist in the mirror before this command, and it has to be hidden
    // once made.
    EXPECT_TRUE(Files::GetAttr(arc(QStringLiteral("Alpha\\Cache"))) & Files::vbHidden);
}

} // namespace
