// The archive of finished projects when a run is killed, when its journal cannot be written,
// and when the journal found at the next start holds lines no move of its own wrote.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/Trash.h"
#include "Quenta/cQuenta.h"
#include "Tovrel/finished/DiskMove.h"
#include "Tovrel/finished/FinishedMove.h"
#include "Tovrel/finished/TreeCopy.h"
#include "Tovrel/finished/tests/FinishedFixture.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A forked child armed here kills itself at the n-th removal of a file below a folder.
std::atomic<int> g_unlinksLeft{0};
char g_unlinkUnder[4096];

// The rename of one path armed here fails, or (in a forked child) is the child's last step.
enum class RenameFault { None, Fail, KillAfter };
std::atomic<RenameFault> g_renameFault{RenameFault::None};
char g_renameFrom[4096];

} // namespace

extern "C" int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    using Rename = int (*)(int, const char *, int, const char *, unsigned int);
    static const Rename real = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "renameat2"));
    const RenameFault fault = std::strcmp(from, g_renameFrom) == 0 ? g_renameFault.load() : RenameFault::None;
    if (fault == RenameFault::Fail) {
        errno = EIO;
        return -1;
    }
    const int rc = real(fromDir, from, toDir, to, flags);
    if (fault == RenameFault::KillAfter && rc == 0)
        ::raise(SIGKILL);
    return rc;
}

// The test program's unlink: the C library's, with the child's kill point before it.
extern "C" int unlink(const char *path)
{
    using Unlink = int (*)(const char *);
    static const Unlink real = reinterpret_cast<Unlink>(::dlsym(RTLD_NEXT, "unlink"));
    if (g_unlinksLeft.load() > 0 && std::strncmp(path, g_unlinkUnder, std::strlen(g_unlinkUnder)) == 0 &&
        g_unlinksLeft.fetch_sub(1) == 1)
        ::raise(SIGKILL);
    return real(path);
}

namespace {

using Finished::Direction;

// Files below a native folder.
int filesBelow(const QString &folder)
{
    int n = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++n;
    return n;
}

class FinishedRepair : public FinishedMove {
protected:
    // A project of many files (beside the fixture's lists), so that a kill lands inside its copy
    // or its removal.
    void makeBigProject(const QString &name, int files)
    {
        makeProject(name);
        for (int i = 0; i < files; ++i)
            write(prj(name + QStringLiteral("\\Many\\f%1.txt").arg(i, 3, 10, QLatin1Char('0'))), "x");
    }

    // Runs the send of name in a forked child, which arm() sets up to be killed at its chosen
    // point; true when the child was killed.
    bool sendKilled(const QString &name, const Finished::Roots &r, const std::function<void(Finished::Context &)> &arm)
    {
        NameTable table;
        const Finished::Plan p = Finished::plan({folderRow(name)}, roots.projects, r, Direction::Send, table);
        Finished::Context c = context(roots.projects);
        c.roots = r;
        const pid_t pid = ::fork();
        if (pid == 0) {
            arm(c);
            Finished::move(p, c, Direction::Send);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    void writeJournal(const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(Finished::journalFile()).absolutePath());
        QFile j(Finished::journalFile());
        ASSERT_TRUE(j.open(QIODevice::WriteOnly));
        j.write(text);
    }
};

// Killed while a merge from another device removes its source: the next start finishes the
// removal and the links follow. Killed while the project is copied to the merge's stage: the
// part copied goes and the project stays whole where it was.
TEST_F(FinishedRepair, AMergeAcrossDevicesKilledIsFinishedOrUndoneWholeAtTheNextStart)
{
    if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
        GTEST_SKIP() << "no tmpfs";
    QTemporaryDir shm(QStringLiteral("/dev/shm/finished-kill-XXXXXX"));
    const Finished::Roots far{roots.projects, WinPath::fromNative(shm.path() + QStringLiteral("/Архив"))};
    QuentaSettings::IniWrite(QStringLiteral("Path"), QStringLiteral("ArcProjects"), far.archive);
    const QString archived = shm.path() + QStringLiteral("/Архив/Alpha");
    const QString source = native(prj(QStringLiteral("Alpha")));
    makeBigProject(QStringLiteral("Alpha"), 60);
    QDir().mkpath(archived);
    write(WinPath::fromNative(archived + QStringLiteral("/old.txt")), "old");
    const int files = filesBelow(source);
    // The copy to the stage is killed first: the project is whole in its source again for the
    // second run.
    struct Case {
        const char *name;
        bool duringRemoval;
    } const cases[] = {{"killed while the stage is copied", false}, {"killed while the source goes", true}};
    for (const Case &k : cases) {
        const bool killed = sendKilled(QStringLiteral("Alpha"), far, [&](Finished::Context &c) {
            if (k.duringRemoval) {
                std::strncpy(g_unlinkUnder, QFile::encodeName(source + u'/').constData(), sizeof g_unlinkUnder - 1);
                g_unlinksLeft = files / 2;
            } else {
                auto left = std::make_shared<int>(files / 2);
                c.stillGoing = [left] {
                    if (--*left == 0)
                        ::raise(SIGKILL);
                    return true;
                };
            }
        });
        ASSERT_TRUE(killed) << k.name;
        ASSERT_TRUE(QFileInfo::exists(Finished::journalFile())) << k.name;
        if (k.duringRemoval)
            ASSERT_LT(filesBelow(source), files) << k.name;
        else
            ASSERT_TRUE(QFileInfo::exists(TreeCopy::partOf(DiskMove::stageOf(archived)))) << k.name;

        Finished::repairPending(app);
        const QString key = Finished::projectKey(WinPath::fromNative(archived), far);
        if (k.duringRemoval) {
            EXPECT_FALSE(QFileInfo::exists(source)) << k.name;
            EXPECT_EQ(filesBelow(archived), files + 1) << k.name;
            EXPECT_TRUE(links().contains(QStringLiteral("1:") + key + QStringLiteral(":A"))) << k.name;
        } else {
            EXPECT_EQ(filesBelow(source), files) << k.name;
            EXPECT_EQ(QDir(archived).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("old.txt")})
                << k.name;
            EXPECT_EQ(QDir(shm.path() + QStringLiteral("/Архив")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{QStringLiteral("Alpha")})
                << k.name;
            EXPECT_TRUE(links().contains(QStringLiteral("1:Проекты\\Alpha:P"))) << k.name;
        }
        EXPECT_FALSE(QFileInfo::exists(Finished::journalFile())) << k.name;
        EXPECT_FALSE(QFileInfo::exists(Finished::journalFile() + QStringLiteral(".steps"))) << k.name;
    }
}

// A full settings folder: the journal, or the merge's steps log, cannot be written. The move does
// not start (the merge takes back what it placed) and the user learns why.
// A lone project renamed has the links of both databases made ready before its rename and
// committed after it: killed right after the rename, the databases are as before and the next
// start has them follow; a rename that fails leaves them as they were and holds neither
// database.
TEST_F(FinishedRepair, ALoneProjectsLinksFollowOnlyARenameThatHappened)
{
    makeProject(QStringLiteral("Alpha"));
    const QStringList before = links();
    const QString source = native(prj(QStringLiteral("Alpha")));
    std::strncpy(g_renameFrom, QFile::encodeName(source).constData(), sizeof g_renameFrom - 1);
    const auto databasesFree = [&] {
        for (const QString &file : {mailFile, bookFile}) {
            Dao::Database db = Dao::DBEngine::OpenDatabase(file);
            const bool free = db.TryBeginTrans();
            if (free)
                db.Rollback();
            db.Close();
            EXPECT_TRUE(free) << file.toStdString();
        }
    };

    g_renameFault = RenameFault::Fail;
    const Finished::Outcome failed = run({folderRow(QStringLiteral("Alpha"))}, roots.projects, Direction::Send);
    g_renameFault = RenameFault::None;
    EXPECT_TRUE(failed.moved.isEmpty());
    ASSERT_EQ(failed.refused.size(), 1);
    EXPECT_TRUE(there(prj(QStringLiteral("Alpha\\doc.txt"))));
    EXPECT_FALSE(there(arc(QStringLiteral("Alpha"))));
    EXPECT_EQ(links(), before);
    databasesFree();

    ASSERT_TRUE(sendKilled(QStringLiteral("Alpha"), roots, [](Finished::Context &) { g_renameFault = RenameFault::KillAfter; }));
    EXPECT_TRUE(there(arc(QStringLiteral("Alpha\\Sub\\deep.txt"))));
    EXPECT_FALSE(there(prj(QStringLiteral("Alpha"))));
    EXPECT_EQ(links(), before);
    ASSERT_TRUE(QFileInfo::exists(Finished::journalFile()));
    EXPECT_EQ(Finished::repairPending(app), 1);
    EXPECT_EQ(links(), (QStringList{QStringLiteral("1:Архив законченных проектов\\Alpha:A"),
                                    QStringLiteral("2:Архив законченных проектов\\Alpha\\Sub:A"),
                                    QStringLiteral("3:Проекты\\Other:P")}));
    EXPECT_FALSE(QFileInfo::exists(Finished::journalFile()));
    databasesFree();
}

TEST_F(FinishedRepair, AMoveWhoseJournalCannotBeWrittenDoesNotStart)
{
    SmallDisk disk(WinPath::toNative(cQuenta::instance().GetIniPath()));
    if (!disk.available())
        GTEST_SKIP() << "no tmpfs";
    makeProject(QStringLiteral("Alpha"));
    ASSERT_TRUE(disk.fill());
    const Finished::Outcome out = run({folderRow(QStringLiteral("Alpha"))}, roots.projects, Direction::Send);
    EXPECT_TRUE(out.moved.isEmpty());
    ASSERT_EQ(out.refused.size(), 1);
    EXPECT_TRUE(out.refused[0].why.contains(QStringLiteral("журнал перемещения"))) << out.refused[0].why.toStdString();
    EXPECT_TRUE(there(prj(QStringLiteral("Alpha\\Sub\\deep.txt"))));
    EXPECT_FALSE(there(arc(QStringLiteral("Alpha"))));
    EXPECT_TRUE(links().contains(QStringLiteral("1:Проекты\\Alpha:P")));

    // The steps of a merge, with the journal written: no step is taken without its line.
    write(arc(QStringLiteral("Alpha\\old.txt")), "old");
    const QString log = Finished::journalFile() + QStringLiteral(".steps");
    const DiskMove::Result r =
        DiskMove::transfer(prj(QStringLiteral("Alpha")), arc(QStringLiteral("Alpha")), DiskMove::Mode::Move, DiskMove::Clash::Ask, {}, log);
    EXPECT_FALSE(r.done);
    EXPECT_FALSE(r.undoFailed);
    EXPECT_TRUE(r.why.contains(QStringLiteral("журнал перемещения"))) << r.why.toStdString();
    EXPECT_EQ(TestEnv::readFile(native(prj(QStringLiteral("Alpha\\Sub\\deep.txt")))), QByteArray("deep"));
    EXPECT_EQ(QDir(native(arc(QStringLiteral("Alpha")))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("old.txt")});

    // A file the merge replaces is in the Trash before its line is written: refused, it comes back.
    write(arc(QStringLiteral("Alpha\\doc.txt")), "older");
    const DiskMove::Result replaced = DiskMove::transfer(prj(QStringLiteral("Alpha")), arc(QStringLiteral("Alpha")),
                                                         DiskMove::Mode::Move, DiskMove::Clash::Replace, {}, log);
    EXPECT_FALSE(replaced.done);
    EXPECT_FALSE(replaced.undoFailed);
    EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Alpha\\doc.txt")))), QByteArray("older"));
    EXPECT_EQ(TestEnv::readFile(native(prj(QStringLiteral("Alpha\\doc.txt")))), QByteArray("doc"));
}

// Lines of the journal or of the steps log that no move between the two roots writes: each is
// dropped and reported, and nothing outside the roots, nor a tree the move did not make, is
// touched.
// A merge placed whole from another device, cut short while its source went, in which the user
// kept one file from replacing its copy in the archive: the next start removes the rest of the
// source and leaves that file.
TEST_F(FinishedRepair, AFileKeptInAPlacedMergeStaysWhenTheSourceIsFinished)
{
    write(prj(QStringLiteral("Alpha\\kept.txt")), "mine");
    write(prj(QStringLiteral("Alpha\\moved.txt")), "moved");
    write(arc(QStringLiteral("Alpha\\kept.txt")), "theirs");
    write(arc(QStringLiteral("Alpha\\moved.txt")), "moved");
    const auto field = [](const QString &s) { return s.toUtf8().toPercentEncoding(); };
    const QString source = native(prj(QStringLiteral("Alpha"))), target = native(arc(QStringLiteral("Alpha")));
    writeJournal(prj(QStringLiteral("Alpha")).toUtf8() + '\t' + arc(QStringLiteral("Alpha")).toUtf8() + "\tmerge\n");
    QFile steps(Finished::journalFile() + QStringLiteral(".steps"));
    ASSERT_TRUE(steps.open(QIODevice::WriteOnly));
    steps.write("K\t" + field(source + QStringLiteral("/kept.txt")) + '\t' + field(target + QStringLiteral("/kept.txt")) + "\t\n");
    steps.write("P\t" + field(source) + '\t' + field(target) + '\t' + field(DiskMove::stageOf(target)) + '\n');
    steps.close();
    Finished::repairPending(app);
    EXPECT_EQ(TestEnv::readFile(source + QStringLiteral("/kept.txt")), QByteArray("mine"));
    EXPECT_FALSE(QFileInfo::exists(source + QStringLiteral("/moved.txt")));
    EXPECT_EQ(TestEnv::readFile(target + QStringLiteral("/kept.txt")), QByteArray("theirs"));
    EXPECT_FALSE(QFileInfo::exists(Finished::journalFile() + QStringLiteral(".steps")));
    EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << TestEnv::boxes().unexpected().join(u'|').toStdString();
}

TEST_F(FinishedRepair, TheRepairActsOnlyOnWhatItsOwnMoveWrote)
{
    makeProject(QStringLiteral("Alpha"));
    const QString outside = TestEnv::makeDir(QStringLiteral("elsewhere"));
    const QString outsideWin = WinPath::fromNative(outside);
    write(outsideWin + QStringLiteral("\\Keep\\file.txt"), "keep");
    QDir().mkpath(outside + QStringLiteral("/Empty"));
    WorkEntry w;
    w.Name = QStringLiteral("Чужая");
    w.Paths = {outsideWin + QStringLiteral("\\Gone")};
    Works::WorksAppend(outsideWin, {w});
    const QByteArray workList = TestEnv::readFile(outside + QStringLiteral("/work.lst"));
    // A backup of Alpha in the archive, made before the journal.
    write(arc(QStringLiteral("Alpha\\doc.txt")), "backup");
    QThread::msleep(30);
    const auto field = [](const QString &s) { return s.toUtf8().toPercentEncoding(); };
    const QByteArray alpha = prj(QStringLiteral("Alpha")).toUtf8(), alphaArc = arc(QStringLiteral("Alpha")).toUtf8();
    const QString keepFile = outside + QStringLiteral("/Keep/file.txt");
    // From a root up to the test's home and down to the folder outside.
    const auto climb = [](const QString &root) {
        const int up = int(QDir(TestEnv::home()).relativeFilePath(native(root)).split(u'/').size());
        return (root + QStringLiteral("\\..").repeated(up) + QStringLiteral("\\elsewhere\\Keep")).toUtf8();
    };
    struct Case {
        const char *name;
        QByteArray journal, steps;
        bool reported;
    } const cases[] = {
        {"the projects root whole", roots.projects.toUtf8() + '\t' + alphaArc + "\twhole\n", {}, true},
        {"a folder outside the roots", alpha + '\t' + outsideWin.toUtf8() + "\\Keep\twhole\n", {}, true},
        {"the archive root itself", roots.archive.toUtf8() + '\t' + roots.projects.toUtf8() + "\twhole\n", {}, true},
        {"a climb out of the root", climb(roots.projects) + '\t' + climb(roots.archive) + "\twhole\n", {}, true},
        {"an emptied folder outside", outsideWin.toUtf8() + "\\Empty\t" + alphaArc + "\tmerge\n", {}, true},
        {"a Works list outside", outsideWin.toUtf8() + "\\Gone\t" + outsideWin.toUtf8() + "\\Keep\n", {}, true},
        {"an unknown mode", alpha + '\t' + alphaArc + "\tdelete\n", {}, true},
        {"a tree that stood before the journal", alpha + '\t' + alphaArc + "\twhole\n", {}, false},
        {"a renamed step outside",
         alpha + '\t' + alphaArc + "\tmerge\n",
         "R\t" + field(outside + QStringLiteral("/Moved")) + '\t' + field(keepFile) + "\t\n", true},
        {"a trashed step deleting any file",
         alpha + '\t' + alphaArc + "\tmerge\n",
         "T\t" + field(outside + QStringLiteral("/x")) + '\t' + field(native(alphaArc) + QStringLiteral("/doc.txt")) + '\t' +
             field(keepFile) + '\n',
         true},
        {"a made folder above the target", alpha + '\t' + alphaArc + "\tmerge\n", "M\t\t" + field(outside + QStringLiteral("/Empty")) + "\t\n",
         true},
        {"a placed merge of another pair",
         alpha + '\t' + alphaArc + "\tmerge\n",
         "P\t" + field(outside + QStringLiteral("/Keep")) + '\t' + field(native(alphaArc)) + '\t' +
             field(DiskMove::stageOf(native(alphaArc))) + '\n',
         true},
    };
    for (const Case &c : cases) {
        writeJournal(c.journal);
        if (!c.steps.isEmpty()) {
            QFile steps(Finished::journalFile() + QStringLiteral(".steps"));
            ASSERT_TRUE(steps.open(QIODevice::WriteOnly));
            steps.write(c.steps);
        }
        if (c.reported)
            TestEnv::boxes().answerMsg(Boxes::vbOK, QStringLiteral("Строки журнала перемещения"));
        EXPECT_EQ(Finished::repairPending(app), 0) << c.name;
        EXPECT_EQ(TestEnv::boxes().pendingAnswers(), 0) << c.name;
        EXPECT_TRUE(TestEnv::boxes().unexpected().isEmpty()) << c.name;
        TestEnv::boxes().clear();
        EXPECT_EQ(TestEnv::readFile(native(prj(QStringLiteral("Alpha\\doc.txt")))), QByteArray("doc")) << c.name;
        EXPECT_EQ(TestEnv::readFile(native(arc(QStringLiteral("Alpha\\doc.txt")))), QByteArray("backup")) << c.name;
        EXPECT_TRUE(QFileInfo::exists(native(mailFile)) && QFileInfo::exists(native(bookFile))) << c.name;
        EXPECT_EQ(TestEnv::readFile(keepFile), QByteArray("keep")) << c.name;
        EXPECT_TRUE(QFileInfo(outside + QStringLiteral("/Empty")).isDir()) << c.name;
        EXPECT_EQ(TestEnv::readFile(outside + QStringLiteral("/work.lst")), workList) << c.name;
        EXPECT_TRUE(links().contains(QStringLiteral("1:Проекты\\Alpha:P"))) << c.name;
        EXPECT_FALSE(QFileInfo::exists(Finished::journalFile())) << c.name;
    }
}

} // namespace
