/*
 * Checks how programs are found, started, waited for and opened through the desktop, first against
 * recorded requests and then against real processes. The Recording tests install a runner that
 * starts nothing, create scripts and documents under the test home, and compare the noted program,
 * arguments and folder with what the call should produce. The RealRunner tests use no fixture, so
 * they reach the real runner and judge it by exit codes, marker files and /proc. Paths mostly go
 * in as Windows paths and are expected back in native form.
 */
#include "Platform/Process/Process.h"

#include "Platform/Core/VbError.h"
#include "Platform/Core/WinPath.h"
#include "tests/support/TestEnv.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

using namespace Proc;

namespace {

QString win(const QString &relative)
{
    return WinPath::fromNative(TestEnv::home() + u'/' + relative);
}

// The default body has an interpreter line, so the file counts as a program; another body gives a
// document that merely has the execute bit. The bit is added to the existing permissions, so the
// file stays readable.
QString script(const QString &relative, const QByteArray &body = "#!/bin/sh\nexit 0\n")
{
    const QString p = TestEnv::writeFile(relative, body);
    QFile::setPermissions(p, QFile::permissions(p) | QFile::ExeOwner);
    return p;
}

// Installs a recording runner for one test.
class Recording : public testing::Test {
protected:
    void SetUp() override
    {
        auto r = std::make_unique<RecordingRunner>();
        // Taken before the move, which leaves r empty; the pointer stays good while the recording
        // runner is installed.
        m_runner = r.get();
        m_previous = setRunner(std::move(r));
    }
    // The returned recording runner is dropped and so destroyed here; rec() must not be used
    // afterwards.
    void TearDown() override { setRunner(std::move(m_previous)); }
    RecordingRunner &rec() { return *m_runner; }

private:
    RecordingRunner *m_runner = nullptr;
    std::unique_ptr<Runner> m_previous;
};

} // namespace

TEST_F(Recording, ResolvesProgramsAsWindowsWould)
{
    const QString tool = script("bin/tool");
    EXPECT_EQ(resolveProgram(win("bin/tool")), tool);
    EXPECT_EQ(resolveProgram(win("bin/TOOL.EXE")), tool);  // case and ".exe" as Windows finds them
    EXPECT_EQ(resolveProgram("sh.exe"), QFileInfo("/bin/sh").exists() ? resolveProgram("sh") : QString());
    EXPECT_FALSE(resolveProgram("sh").isEmpty());
    // Answered from the recording runner's onPath list, so the machine needs no xdg-email of its
    // own.
    EXPECT_EQ(resolveProgram("xdg-email"), "/usr/bin/xdg-email");
    EXPECT_EQ(resolveProgram(win("bin/none.exe")), "");
    TestEnv::writeFile("bin/doc.txt", "x");
    EXPECT_EQ(resolveProgram(win("bin/doc.txt")), "");  // not executable
}

TEST_F(Recording, SplitsUnquotedProgramPathsWithBlanks)
{
    const QString tool = script("Program Files/My Tool/run.exe");
    QString program;
    QStringList args;
    // The unquoted path has blanks after "Program" and after "My", so the prefixes ending there
    // name no program and the one ending in run.exe wins. The script must exist before the split,
    // since the choice depends on what is on disk.
    ASSERT_TRUE(SplitCommandLine(win("Program Files/My Tool/run.exe") + " -x \"a b\"", program, args));
    EXPECT_EQ(resolveProgram(program), tool);
    EXPECT_EQ(args, QStringList({"-x", "a b"}));
    EXPECT_FALSE(SplitCommandLine("   ", program, args));
}

TEST_F(Recording, StartsWithArgumentListAndWorkingFolder)
{
    const QString tool = script("bin/tool");
    const QString work = TestEnv::makeDir("Рабочая папка");
    EXPECT_GT(StartProgram(win("bin/tool"), {"a; rm -rf x", "$(HOME)"}, win("Рабочая папка"), SW_SHOWMAXIMIZED), 0);
    ASSERT_EQ(rec().requests.size(), 1u);
    // A reference into the vector: the next recorded request may move the elements, so r is not
    // used after the later start.
    const StartRequest &r = rec().requests.front();
    EXPECT_EQ(r.program, tool);
    EXPECT_EQ(r.arguments, QStringList({"a; rm -rf x", "$(HOME)"}));  // never through a shell
    EXPECT_EQ(r.workingFolder, work);
    EXPECT_EQ(r.show, int(SW_SHOWMAXIMIZED));
    EXPECT_TRUE(r.detached);

    EXPECT_EQ(StartProgram(win("bin/tool"), {}, win("no such folder")), 0);
    EXPECT_EQ(StartProgram(win("bin/none"), {}), 0);
    // The count is still 1: a missing folder or program is turned down before the runner is asked.
    EXPECT_EQ(rec().requests.size(), 1u);

    EXPECT_GT(StartCommandLine(win("bin/tool") + " \"x y\" z"), 0);
    EXPECT_EQ(rec().requests.back().arguments, QStringList({"x y", "z"}));
}

TEST_F(Recording, ShellRaisesForMissingPrograms)
{
    script("bin/tool");
    EXPECT_GT(Shell(win("bin/tool") + " a", vbNormalFocus), 0);
    try {
        Shell(win("bin/none.exe"));
        FAIL() << "no error";
    } catch (const Vb::VbError &e) {
        EXPECT_EQ(e.number(), 53);
    }
    // Here the program is found but the runner fails to start it, which must raise as well. The
    // list holds file names, not paths.
    rec().failing = QStringList{"tool"};
    EXPECT_THROW(Shell(win("bin/tool")), Vb::VbError);
}

TEST_F(Recording, RunAndWaitWaitsAndStops)
{
    script("bin/tool");
    rec().pollsUntilFinished = 3;
    rec().exitCodeValue = 7;
    int code = -1;
    EXPECT_TRUE(RunAndWait(win("bin/tool"), {"x"}, {}, SW_HIDE, {}, 5000, &code));
    EXPECT_EQ(code, 7);
    EXPECT_FALSE(rec().requests.back().detached);
    EXPECT_EQ(rec().released.size(), 1);

    // Far more polls than the test could wait for, and no timeout is given, so it is stop() that
    // ends the wait, on its third call.
    rec().pollsUntilFinished = 1000000;
    int polls = 0;
    EXPECT_FALSE(RunAndWaitCommandLine(win("bin/tool"), {}, SW_SHOWNORMAL, [&] { return ++polls >= 3; }));
    // The handle is released after a cut-short wait too, not just after a normal end.
    EXPECT_EQ(rec().released.size(), 2);
    EXPECT_FALSE(RunAndWait(win("bin/none"), {}));
}

TEST_F(Recording, ShellExecuteOpensThroughTheDesktop)
{
    const QString doc = TestEnv::writeFile("Проект/Отчёт.odt", "x");
    const QString folder = TestEnv::home() + "/Проект";
    const QString tool = script("bin/tool");
    // An empty program means that nothing may be started. A document is opened from its own folder
    // and its parameters are dropped, while the other rows pass no folder. The last two rows
    // differ in the parent: "Проект" exists, so the file is missing (2); "Нет" does not, so the
    // folder is (3).
    struct Case {
        QString verb, file, params;
        int result;
        QString program;
        QStringList args;
        QString wd;
    } cases[] = {
        {"open", "http://example.org/a b", "", SE_OK, "/usr/bin/xdg-open", {"http://example.org/a b"}, ""},
        {"", "mailto:a@b.c", "", SE_OK, "/usr/bin/xdg-open", {"mailto:a@b.c"}, ""},
        {"open", win("Проект/Отчёт.odt"), "ignored", SE_OK, "/usr/bin/xdg-open", {doc}, folder},
        {"explore", win("Проект"), "", SE_OK, "/usr/bin/xdg-open", {folder}, ""},
        {"open", win("bin/tool"), "-a \"b c\"", SE_OK, tool, {"-a", "b c"}, ""},
        {"print", win("Проект/Отчёт.odt"), "", SE_ERR_NOASSOC, {}, {}, {}},
        {"explore", win("Проект/Отчёт.odt"), "", SE_ERR_NOASSOC, {}, {}, {}},
        {"open", win("Проект/none.odt"), "", SE_ERR_FNF, {}, {}, {}},
        {"open", win("Нет/none.odt"), "", SE_ERR_PNF, {}, {}, {}},
    };
    for (const Case &c : cases) {
        const size_t before = rec().requests.size();
        EXPECT_EQ(ShellExecute(c.verb, c.file, c.params), c.result) << c.file.toStdString();
        if (c.program.isEmpty()) {
            EXPECT_EQ(rec().requests.size(), before) << c.file.toStdString();
            continue;
        }
        ASSERT_EQ(rec().requests.size(), before + 1) << c.file.toStdString();
        const StartRequest &r = rec().requests.back();
        EXPECT_EQ(r.program, c.program);
        EXPECT_EQ(r.arguments, c.args);
        EXPECT_EQ(r.workingFolder, c.wd) << c.file.toStdString();
        // The desktop's opener is our child, watched for its failure; a program runs on its own.
        EXPECT_EQ(r.detached, c.program != QLatin1String("/usr/bin/xdg-open")) << c.file.toStdString();
    }
    // The document exists; the missing working directory alone decides the result.
    EXPECT_EQ(ShellExecute("open", win("Проект/Отчёт.odt"), {}, win("missing dir")), int(SE_ERR_PNF));
    EXPECT_TRUE(ShellOpen(win("Проект")));
}

TEST_F(Recording, ADocumentWithTheExecuteBitIsOpenedNotRun)
{
    // No "#!" line, so the execute bit alone must not make it a program.
    const QString doc = script("disk/readme.txt", "just text\n");
    ShellExecute("open", win("disk/readme.txt"));
    ASSERT_FALSE(rec().requests.empty());
    EXPECT_EQ(rec().requests.back().program, "/usr/bin/xdg-open");
    EXPECT_EQ(rec().requests.back().arguments, QStringList({doc}));
}

TEST(RealRunner, RunsAndWaitsForARealProcess)
{
    int code = -1;
    EXPECT_TRUE(RunAndWait("sh", {"-c", "exit 3"}, {}, SW_HIDE, {}, 10000, &code));
    EXPECT_EQ(code, 3);
    const QString marker = TestEnv::home() + "/marker";
    // With sh -c, the first argument after the script becomes $0, so the marker's path needs no
    // quoting into the script text.
    EXPECT_TRUE(RunAndWait("sh", {"-c", "pwd > \"$0\"", marker}, WinPath::fromNative(TestEnv::home())));
    EXPECT_EQ(TestEnv::readFile(marker).trimmed(), QFile::encodeName(TestEnv::home()));
    // A stop condition ends the wait; the process goes on by itself.
    int polls = 0;
    EXPECT_FALSE(RunAndWait("sleep", {"1"}, {}, SW_HIDE, [&] { return ++polls > 2; }));
}

TEST(RealRunner, AProcessLeftByACutShortWaitRunsOnByItselfAndNothingOfItIsKept)
{
    // The child notes its id once it has been left, and ends.
    const QString marker = TestEnv::home() + "/left";
    int polls = 0;
    // The 0.3 second sleep keeps the child running while the third poll ends the wait; $$ is the
    // shell's own process id.
    EXPECT_FALSE(RunAndWait("sh", {"-c", "sleep 0.3; echo $$ > \"$0\"", marker}, {}, SW_HIDE, [&] { return ++polls > 2; }));
    // The runner that started it goes: the process is its own, not the runner's.
    setRunner(nullptr);
    QElapsedTimer t;
    t.start();
    while (TestEnv::readFile(marker).isEmpty() && t.elapsed() < 10000)
        QThread::msleep(20);
    const qint64 pid = TestEnv::readFile(marker).trimmed().toLongLong();
    // Zero means that the marker never got an id within the ten seconds.
    ASSERT_GT(pid, 0);
    // Once it has ended, the next call of a runner reaps it, with no event loop running.
    t.restart();
    bool gone = false;
    while (!gone && t.elapsed() < 10000) {
        // Handles given out are above 0, so -1 matches none; the call is made for the reaping it
        // does on the way.
        runner().finished(-1);
        // An ended child keeps its /proc entry until its parent reaps it, so the entry's
        // disappearance is the proof.
        gone = !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
        QThread::msleep(20);
    }
    EXPECT_TRUE(gone) << "a zombie is left";
    // An ended process still reports its exit code; a handle never given reports none.
    int code = -1;
    // The shell ends itself by a signal, which still counts as ended, so the wait answers true.
    EXPECT_TRUE(RunAndWait("sh", {"-c", "kill -TERM $$"}, {}, SW_HIDE, {}, 10000, &code));
    EXPECT_EQ(code, -1);
    EXPECT_EQ(runner().exitCode(12345), -1);
}

TEST(RealRunner, HeadlessRunsNeverOpenTheDesktop)
{
    // Both ways of starting must refuse with 0. This relies on the headless setting
    // (QT_QPA_PLATFORM=offscreen); keep it, since the second request asks for a power-off.
    EXPECT_EQ(runner().startDetached(StartRequest{"/usr/bin/xdg-open", {"http://example.org"}, {}, SW_SHOWNORMAL, true}), 0);
    EXPECT_EQ(runner().start(StartRequest{"/usr/bin/systemctl", {"poweroff"}, {}, SW_HIDE, false}), 0);
}
