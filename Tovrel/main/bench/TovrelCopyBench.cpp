// F5 between the panels of the running shell: a folder of 10,000 files of 4 KiB (20 folders of
// 500) selected in the view window and copied into the right panel's folder, beside "cp -a" of
// the same folder in the same run, one after the other in each round. The shell is the real
// program on a virtual X server, driven by xdotool as a user drives it; its time runs from the
// key to the last file in place (the user's wait), and its processor time and peak memory are
// those of the whole process. Each round also copies an empty folder both ways: what is left
// of each time without it (ratio_less_start) is the copying itself, without the key, the start
// of the operation and cp's own start. The source tree is made once under the temporary folder
// and kept.

#include "Platform/Settings/CodePage.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/main/bench/BenchDesktop.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <sys/resource.h>

namespace {

using namespace BenchDesktop;

constexpr int kFolders = 20;
constexpr int kFilesPerFolder = 500;
constexpr int kFiles = kFolders * kFilesPerFolder;

Desktop *g_desktop = nullptr;

// The projects' root with the project Дом holding the folder Пачка and the empty folder Пусто
// (made once).
QString projectsRoot()
{
    const QString root = QDir::tempPath() + QStringLiteral("/tovrel-copy-bench/Проекты");
    const QString tree = root + QStringLiteral("/Дом/Пачка");
    const QString empty = root + QStringLiteral("/Дом/Пусто");
    if (QFile::exists(root + QStringLiteral("/.complete")) && QDir().mkpath(empty))
        return root;
    QDir(root).removeRecursively();
    QDir().mkpath(empty);
    const QByteArray data(4096, 'x');
    for (int d = 0; d < kFolders; ++d) {
        const QString dir = tree + QStringLiteral("/d%1").arg(d);
        QDir().mkpath(dir);
        for (int f = 0; f < kFilesPerFolder; ++f) {
            QFile file(dir + QStringLiteral("/f%1.txt").arg(f));
            if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
                return {};
        }
    }
    QFile marker(root + QStringLiteral("/.complete"));
    marker.open(QIODevice::WriteOnly);
    return root;
}

QString winPath(const QString &native) { return QStringLiteral("C:") + QString(native).replace(u'/', u'\\'); }

// Regular files named f*.txt in the folders of the copy (temporary names do not count).
int filesIn(const QString &copy)
{
    int count = 0;
    for (int d = 0; d < kFolders; ++d) {
        DIR *dir = ::opendir(QFile::encodeName(copy + QStringLiteral("/d%1").arg(d)).constData());
        if (!dir)
            continue;
        while (const dirent *e = ::readdir(dir))
            count += e->d_name[0] == 'f' && e->d_type == DT_REG;
        ::closedir(dir);
    }
    return count;
}

bool onDisplay(const QStringList &args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(g_desktop->display));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

template <typename F>
bool waitFor(F condition, int timeoutMs, int stepMs = 20)
{
    QElapsedTimer t;
    t.start();
    while (!condition()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(stepMs);
    }
    return true;
}

struct Round {
    double seconds = 0;
    double cpuSeconds = 0;
    long peakKiB = 0;
};

double cpuOf(const rusage &u)
{
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// cp -a of the folder into a new one; false when it fails.
bool cpRound(const QString &from, const QString &to, Round &r)
{
    std::vector<QByteArray> args{"cp", "-a", QFile::encodeName(from), QFile::encodeName(to)};
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    QElapsedTimer t;
    t.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    rusage u{};
    if (::wait4(pid, &status, 0, &u) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    r.seconds = double(t.nsecsElapsed()) / 1e9;
    r.cpuSeconds = cpuOf(u);
    r.peakKiB = u.ru_maxrss;
    return true;
}

// The copy of a folder is complete: every file of Пачка, or the folder itself for Пусто. The
// file copied last (by name) is looked for first, so that the copy is not slowed by reading its
// folders while it writes them.
bool complete(const QString &copy, bool empty)
{
    if (empty)
        return QFileInfo(copy).isDir();
    static const QString last = [] {
        QStringList folders, files;
        for (int d = 0; d < kFolders; ++d)
            folders << QStringLiteral("d%1").arg(d);
        for (int f = 0; f < kFilesPerFolder; ++f)
            files << QStringLiteral("f%1.txt").arg(f);
        return u'/' + *std::max_element(folders.begin(), folders.end()) + u'/' + *std::max_element(files.begin(), files.end());
    }();
    return QFile::exists(copy + last) && filesIn(copy) == kFiles;
}

// One start of the shell on a fresh home whose right panel shows target: F5 on the folder, then
// the end of the program. The error text, empty on success.
std::string shellRound(const QString &root, const QString &folder, const QString &target, Round &r)
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tovrel-copy-XXXXXX"));
    const QString home = dir.path() + QStringLiteral("/home");
    const QString run = home + QStringLiteral("/.run");
    QDir().mkpath(run);
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeFile(home + QStringLiteral("/.config/Tovrel/Tovrel.ini"),
              CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + winPath(root) + QStringLiteral("\r\nCurrentProject=") +
                               winPath(root) + QStringLiteral("\\Дом\r\nWork=") + winPath(target) +
                               QStringLiteral("\r\n[View]\r\nAuto_s=0\r\nSrv=1\r\nApp=0\r\nWork=1\r\n[MainWindow]\r\nView=3\r\n")));
    const QString ready = home + QStringLiteral("/ready");
    const pid_t pid = spawn(*g_desktop, QStringLiteral(TOVREL_PROGRAM), {}, home,
                            {"TOVREL_TEST_PROBE=1", "TOVREL_READY_FILE=" + QFile::encodeName(ready).toStdString()});
    if (pid <= 0)
        return "the program did not start";
    // The probe's service lies in the program's runtime folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
    std::string error;
    QString point;
    const QString copy = target + u'/' + folder;
    const bool empty = folder == QStringLiteral("Пусто");
    if (!waitFor([&] { return QFile::exists(ready); }, 60000))
        error = "no main window within 60 s";
    else if (!waitFor([&] { return ShellInstance::ask(QStringLiteral("rect 1 ") + folder, point, 5000) && !point.isEmpty(); }, 30000))
        error = "the view window does not list the folder";
    else if (!onDisplay({QStringLiteral("mousemove"), point.section(u' ', 0, 0), point.section(u' ', 1, 1)}) ||
             !onDisplay({QStringLiteral("click"), QStringLiteral("1")}))
        error = "xdotool failed";
    if (error.empty()) {
        // The click selects the row and gives the view window the keyboard.
        QThread::msleep(300);
        // TOVREL_BENCH_PERF: a perf.data file that the shell's copy of Пачка is recorded into;
        // TOVREL_BENCH_STRACE: a file that receives the count of its system calls.
        QProcess perf;
        const QString perfFile = empty ? QString() : qEnvironmentVariable("TOVREL_BENCH_PERF");
        const QString straceFile = empty ? QString() : qEnvironmentVariable("TOVREL_BENCH_STRACE");
        if (!perfFile.isEmpty())
            perf.start(QStringLiteral("perf"), {QStringLiteral("record"), QStringLiteral("-g"), QStringLiteral("-o"), perfFile,
                                                QStringLiteral("-p"), QString::number(pid)});
        else if (!straceFile.isEmpty())
            perf.start(QStringLiteral("strace"), {QStringLiteral("-c"), QStringLiteral("-f"), QStringLiteral("-o"), straceFile,
                                                  QStringLiteral("-p"), QString::number(pid)});
        if (perf.state() != QProcess::NotRunning) {
            perf.waitForStarted(10000);
            QThread::msleep(500);
        }
        QElapsedTimer t;
        t.start();
        if (!onDisplay({QStringLiteral("key"), QStringLiteral("F5")}))
            error = "xdotool failed";
        else if (!waitFor([&] { return complete(copy, empty); }, 120000, 1))
            error = "the copy did not complete within 120 s";
        r.seconds = double(t.nsecsElapsed()) / 1e9;
        if (perf.state() == QProcess::Running) {
            ::kill(pid_t(perf.processId()), SIGINT);
            perf.waitForFinished(60000);
        }
    }
    ShellInstance::send(QStringLiteral("quit"), 10000);
    int status = 0;
    rusage u{};
    bool ended = false;
    for (int i = 0; i < 3000 && !ended; ++i) {
        ended = ::wait4(pid, &status, WNOHANG, &u) == pid;
        if (!ended)
            QThread::msleep(10);
    }
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::wait4(pid, &status, 0, &u);
    }
    r.cpuSeconds = cpuOf(u);
    r.peakKiB = u.ru_maxrss;
    return error;
}


// Each round copies with cp -a and then with the shell; the counters are the medians.
void BM_F5Copy10000Files(benchmark::State &state)
{
    if (!g_desktop) {
        state.SkipWithError("no virtual X server");
        return;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        state.SkipWithError("no xdotool");
        return;
    }
    const QString root = projectsRoot();
    if (root.isEmpty()) {
        state.SkipWithError("the source tree could not be made");
        return;
    }
    QTemporaryDir targets(QDir::tempPath() + QStringLiteral("/tovrel-copy-target-XXXXXX"));
    std::vector<double> shellMs, cpMs, shellCpuMs, cpCpuMs, ratio, shellEmptyMs, cpEmptyMs, netRatio;
    long shellPeak = 0, cpPeak = 0;
    int round = 0;
    for (auto _ : state) {
        const QString cpTarget = targets.path() + QStringLiteral("/cp%1").arg(round);
        const QString shellTarget = targets.path() + QStringLiteral("/Приёмка%1").arg(round);
        ++round;
        QDir().mkpath(shellTarget);
        Round cp, shell;
        if (!cpRound(root + QStringLiteral("/Дом/Пачка"), cpTarget, cp)) {
            state.SkipWithError("cp -a failed");
            return;
        }
        std::string error = shellRound(root, QStringLiteral("Пачка"), shellTarget, shell);
        Round cpEmpty, shellEmpty;
        const QString emptyTarget = targets.path() + QStringLiteral("/Пустая%1").arg(round);
        QDir().mkpath(emptyTarget);
        if (error.empty() && !cpRound(root + QStringLiteral("/Дом/Пусто"), cpTarget + QStringLiteral("-empty"), cpEmpty))
            error = "cp -a of the empty folder failed";
        if (error.empty())
            error = shellRound(root, QStringLiteral("Пусто"), emptyTarget, shellEmpty);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.SetIterationTime(shell.seconds);
        shellMs.push_back(shell.seconds * 1e3);
        cpMs.push_back(cp.seconds * 1e3);
        shellCpuMs.push_back(shell.cpuSeconds * 1e3);
        cpCpuMs.push_back(cp.cpuSeconds * 1e3);
        ratio.push_back(shell.seconds / cp.seconds);
        shellEmptyMs.push_back(shellEmpty.seconds * 1e3);
        cpEmptyMs.push_back(cpEmpty.seconds * 1e3);
        netRatio.push_back((shell.seconds - shellEmpty.seconds) / (cp.seconds - cpEmpty.seconds));
        shellPeak = std::max(shellPeak, shell.peakKiB);
        cpPeak = std::max(cpPeak, cp.peakKiB);
        state.PauseTiming();
        QDir(cpTarget).removeRecursively();
        QDir(shellTarget).removeRecursively();
        QDir(emptyTarget).removeRecursively();
        QDir(cpTarget + QStringLiteral("-empty")).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["f5_ms"] = median(shellMs);
    state.counters["cp_a_ms"] = median(cpMs);
    state.counters["ratio"] = median(ratio);
    state.counters["f5_empty_ms"] = median(shellEmptyMs);
    state.counters["cp_a_empty_ms"] = median(cpEmptyMs);
    state.counters["ratio_less_start"] = median(netRatio);
    state.counters["shell_cpu_ms"] = median(shellCpuMs);
    state.counters["cp_cpu_ms"] = median(cpCpuMs);
    state.counters["shell_peak_MiB"] = double(shellPeak) / 1024.0;
    state.counters["cp_peak_MiB"] = double(cpPeak) / 1024.0;
}

BENCHMARK(BM_F5Copy10000Files)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return BenchDesktop::runOnDesktop(argc, argv, "TovrelCopyBench", g_desktop);
}
