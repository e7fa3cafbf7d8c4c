// The whole shell started on a folder of 100,000 and on one of 1,000,000 files in its view
// window, beside "ls -l" of the same folder (output to /dev/null), each a process of its own in
// the same round. The shell is the real program on a virtual X server with a fresh home whose
// settings name the folder; its times run from the spawn to the main window mapped with rows in
// the panel (first rows) and to the panel holding every row of the folder (listed), seen through
// the program's test probe. Each round also runs both programs on an empty folder: the figures
// "less start" are a run less that empty run of the same program in the same round. Peak
// memory of each process through GNU time, with the shell's anonymous memory once listed; beside
// them the toolkit's own file view in a bare window, on the empty folder (the floor of any window
// of the toolkit) and, at 100,000 files, on the folder. The folders are those of PanelListingBench.

#include "Platform/Settings/CodePage.h"
#include "Tovrel/services/ShellInstance.h"
#include "Tovrel/main/bench/BenchDesktop.h"
#include "Tovrel/panels/bench/BenchFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <dirent.h>
#include <thread>

namespace {

using namespace BenchDesktop;

Desktop *g_desktop = nullptr;

struct Run {
    double firstMs = 0;   // to the first rows shown (the shell) or to the end (ls)
    double listedMs = 0;  // to every row listed (the shell) or to the end (ls)
    double peakMiB = 0;
    double anonMiB = 0;   // the shell's anonymous memory once listed (its heaps and stacks)
};

double msSince(Clock::time_point t0, Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - t0).count(); }

QString winPath(const QString &native) { return QStringLiteral("C:") + QString(native).replace(u'/', u'\\'); }

// The entries of a folder but its dot entries.
int entriesIn(const QString &folder)
{
    int count = 0;
    if (DIR *dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent *e = ::readdir(dir))
            count += e->d_name[0] != '.';
        ::closedir(dir);
    }
    return count;
}

// Peak memory that GNU time wrote (KiB) in MiB; 0 when there is none. The figure is its last
// line: a program ended by a signal has "Command terminated by signal N" before it.
double peakFrom(const QString &report)
{
    QFile f(report);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().split('\n').last().trimmed().toDouble() / 1024.0 : 0;
}

bool waitChild(pid_t pid, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) != pid) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::msleep(5);
    }
    return true;
}

// The anonymous memory of a process now (RssAnon) in MiB; 0 when it cannot be read.
double anonOf(pid_t pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// A program run to its end through GNU time, its time and peak into r; false when it fails.
bool timedRun(const QString &program, const QStringList &arguments, const QString &report, int timeoutMs, Run &r)
{
    const pid_t pid = spawn(*g_desktop, QStringLiteral("/usr/bin/time"),
                            QStringList{QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), report, program} + arguments,
                            QDir::homePath());
    const auto t0 = Clock::now();
    if (pid <= 0 || !waitChild(pid, timeoutMs))
        return false;
    r.firstMs = r.listedMs = msSince(t0, Clock::now());
    r.peakMiB = peakFrom(report);
    return r.peakMiB > 0;
}

// The toolkit's own file view in a bare window on folder: the floor any window of the toolkit
// pays (on an empty folder) and what its stock view takes for the folder.
bool floorRound(const QString &folder, int entries, const QString &report, Run &r)
{
    return timedRun(QStringLiteral(TOVREL_FLOOR_PROGRAM), {folder, QString::number(entries)}, report, 300000, r);
}

// "ls -l folder"; false when it fails.
bool lsRound(const QString &folder, const QString &report, Run &r)
{
    return timedRun(QStringLiteral("ls"), {QStringLiteral("-l"), folder}, report, 120000, r);
}

// One start of the shell on a fresh home whose view window shows folder (of entries files) in
// view (2 the list, 3 the table with sizes, dates and attributes), then its end. The error
// text, empty on success.
std::string shellRound(const QString &folder, int entries, int view, Run &r)
{
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tovrel-list-XXXXXX"));
    const QString home = dir.path() + QStringLiteral("/home");
    const QString run = home + QStringLiteral("/.run");
    const QString projects = home + QStringLiteral("/Проекты");
    QDir().mkpath(run);
    QFile::setPermissions(run, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QDir().mkpath(projects + QStringLiteral("/Дом"));
    writeFile(home + QStringLiteral("/.config/Tovrel/Tovrel.ini"),
              CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + winPath(projects) + QStringLiteral("\r\nCurrentProject=") +
                               winPath(projects) + QStringLiteral("\\Дом\r\nPath1=") + winPath(folder) +
                               QStringLiteral("\r\n[MainWindow]\r\nView=") + QString::number(view) + QStringLiteral("\r\n")));
    const QString ready = home + QStringLiteral("/ready");
    const QString report = home + QStringLiteral("/peak");
    const auto t0 = Clock::now();
    const pid_t pid = spawn(*g_desktop, QStringLiteral("/usr/bin/time"),
                            {QStringLiteral("-f"), QStringLiteral("%M"), QStringLiteral("-o"), report,
                             qEnvironmentVariable("TOVREL_BENCH_PROGRAM", QStringLiteral(TOVREL_PROGRAM))},
                            home, {"TOVREL_TEST_PROBE=1", "TOVREL_READY_FILE=" + QFile::encodeName(ready).toStdString()});
    if (pid <= 0)
        return "the program did not start";
    // The probe's service lies in the program's runtime folder.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(run));
    std::string error;
    // The map is watched on a thread of its own: the probe's answers wait while the shell lists.
    std::atomic<bool> mapped = false;
    Clock::time_point shownAt;
    std::thread watch([&] { mapped = g_desktop->waitForWindow(QStringLiteral("Товрель"), 120000, shownAt); });
    bool first = false;
    const auto deadline = t0 + std::chrono::seconds(120);
    for (;;) {
        QString answer;
        const bool answered = ShellInstance::ask(QStringLiteral("count 1"), answer, 200);
        const auto at = Clock::now();
        if (answered && mapped && !first && (answer.toInt() > 0 || entries == 0)) {
            first = true;  // rows were in the panel when it was mapped, or came since
            r.firstMs = msSince(t0, shownAt);
        }
        if (first && answer.toInt() >= entries) {
            r.listedMs = msSince(t0, at);
            // The shell is GNU time's child.
            QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
            if (children.open(QIODevice::ReadOnly))
                r.anonMiB = anonOf(pid_t(children.readAll().trimmed().toInt()));
            break;
        }
        if (at > deadline) {
            error = mapped ? "the panel did not list the folder within 120 s" : "no main window within 120 s";
            break;
        }
        if (!answered)
            QThread::msleep(1);
    }
    // The program's end: asked through its service, else SIGTERM to the shell (GNU time waits for it).
    ShellInstance::send(QStringLiteral("quit"), 10000);
    if (!waitChild(pid, 30000)) {
        QFile f(ready);
        const pid_t shell = f.open(QIODevice::ReadOnly) ? pid_t(f.readAll().trimmed().toInt()) : 0;
        if (shell > 0)
            ::kill(shell, SIGTERM);
        if (!waitChild(pid, 30000)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            return error.empty() ? "the program did not end" : error;
        }
    }
    watch.join();
    r.peakMiB = peakFrom(report);
    return error;
}


// Each round: ls -l of the empty folder and of the large one, then the shell on each; the
// counters are the medians of the rounds, with their least and greatest for the ratios.
void BM_ShellListing(benchmark::State &state)
{
    if (!g_desktop) {
        state.SkipWithError("no virtual X server");
        return;
    }
    const int n = int(state.range(0));
    const int view = int(state.range(1));
    const QString folder = BenchFolders::folderOf(n);
    const int entries = entriesIn(folder);
    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/tovrel-list-bench-XXXXXX"));
    const QString empty = scratch.path() + QStringLiteral("/Пусто");
    QDir().mkpath(empty);
    const QString lsReport = scratch.path() + QStringLiteral("/ls-peak");
    std::vector<double> shellFirst, shellListed, lsMs, firstLess, listedLess, lsLess, ratio, ratioLess, shellPeak, lsPeak,
        shellGrown, lsGrown, shellAnon, bare, stock;
    // The toolkit's stock view is run beside the smaller folder only: it takes seconds a 100,000.
    const bool withStock = entries <= 200000;
    for (auto _ : state) {
        Run lsEmpty, lsFull, shellEmpty, shellFull;
        if (!lsRound(empty, lsReport, lsEmpty) || !lsRound(folder, lsReport, lsFull)) {
            state.SkipWithError("ls -l failed");
            return;
        }
        std::string error = shellRound(empty, 0, view, shellEmpty);
        if (error.empty())
            error = shellRound(folder, entries, view, shellFull);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
        Run bareEmpty, stockFull;
        if (!floorRound(empty, 0, lsReport, bareEmpty) || (withStock && !floorRound(folder, entries, lsReport, stockFull))) {
            state.SkipWithError("the toolkit's file view failed");
            return;
        }
        state.SetIterationTime(shellFull.listedMs / 1e3);
        shellFirst.push_back(shellFull.firstMs);
        shellListed.push_back(shellFull.listedMs);
        lsMs.push_back(lsFull.listedMs);
        firstLess.push_back(shellFull.firstMs - shellEmpty.listedMs);
        listedLess.push_back(shellFull.listedMs - shellEmpty.listedMs);
        lsLess.push_back(lsFull.listedMs - lsEmpty.listedMs);
        ratio.push_back(shellFull.listedMs / lsFull.listedMs);
        ratioLess.push_back(listedLess.back() / lsLess.back());
        shellPeak.push_back(shellFull.peakMiB);
        lsPeak.push_back(lsFull.peakMiB);
        shellGrown.push_back(shellFull.peakMiB - shellEmpty.peakMiB);
        lsGrown.push_back(lsFull.peakMiB - lsEmpty.peakMiB);
        shellAnon.push_back(shellFull.anonMiB);
        bare.push_back(bareEmpty.peakMiB);
        stock.push_back(stockFull.peakMiB);
        std::fprintf(stderr, "  round %zu: shell first %.0f listed %.0f (empty %.0f) ms, ls -l %.0f (empty %.1f) ms, peak %.0f/%.0f MiB\n",
                     shellListed.size(), shellFull.firstMs, shellFull.listedMs, shellEmpty.listedMs, lsFull.listedMs,
                     lsEmpty.listedMs, shellFull.peakMiB, lsFull.peakMiB);
    }
    state.counters["first_ms"] = median(shellFirst);
    state.counters["listed_ms"] = median(shellListed);
    state.counters["ls_ms"] = median(lsMs);
    state.counters["first_less_start_ms"] = median(firstLess);
    state.counters["listed_less_start_ms"] = median(listedLess);
    state.counters["ls_less_start_ms"] = median(lsLess);
    state.counters["ratio"] = median(ratio);
    state.counters["ratio_less_start"] = median(ratioLess);
    state.counters["ratio_less_start_min"] = *std::min_element(ratioLess.begin(), ratioLess.end());
    state.counters["ratio_less_start_max"] = *std::max_element(ratioLess.begin(), ratioLess.end());
    state.counters["shell_peak_MiB"] = median(shellPeak);
    state.counters["shell_grown_MiB"] = median(shellGrown);
    state.counters["ls_peak_MiB"] = median(lsPeak);
    // What the folder adds to each, the shell's own allocations, and the toolkit's floor.
    state.counters["ls_grown_MiB"] = median(lsGrown);
    state.counters["shell_anon_MiB"] = median(shellAnon);
    state.counters["qt_bare_peak_MiB"] = median(bare);
    if (withStock)
        state.counters["qt_fileview_peak_MiB"] = median(stock);
}

// Arguments: the folder's files, the view (2 the list, 3 the table).
BENCHMARK(BM_ShellListing)
    ->ArgNames({"files", "view"})
    ->Args({100000, 2})
    ->Args({100000, 3})
    ->Args({1000000, 2})
    ->Args({1000000, 3})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return BenchDesktop::runOnDesktop(argc, argv, "TovrelListBench", g_desktop);
}
