// Start-up to the main window on a fresh home: the shell beside a Qt file manager (pcmanfm-qt)
// in the same run, each started as a process of its own on one virtual X server and timed from
// the spawn to the map of its main window (seen as the server's MapNotify on the root window).
// Every start gets a new home folder; the shell's home holds only a settings file naming an
// existing projects root, so the first-start settings window does not come up.

#include "Platform/Settings/CodePage.h"
#include "Tovrel/main/bench/BenchDesktop.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

using namespace BenchDesktop;

Desktop *g_desktop = nullptr;

// One program start on a fresh home.
struct Start {
    QString program;
    QStringList arguments;
    QString title;  // what the main window's name contains
};

void runStarts(benchmark::State &state, const std::function<Start(const QString &home)> &prepare)
{
    if (!g_desktop) {
        state.SkipWithError("no virtual X server");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/tovrel-start-XXXXXX"));
        const QString home = dir.path() + QStringLiteral("/home");
        QDir().mkpath(home + QStringLiteral("/.run"));
        QFile::setPermissions(home + QStringLiteral("/.run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const Start start = prepare(home);
        const auto t0 = Clock::now();
        const pid_t pid = spawn(*g_desktop, start.program, start.arguments, home);
        if (pid <= 0) {
            state.SkipWithError("the program did not start");
            return;
        }
        Clock::time_point shown;
        const bool ok = g_desktop->waitForWindow(start.title, 30000, shown);
        end(pid);
        if (!ok) {
            state.SkipWithError("no main window within 30 s");
            return;
        }
        const double seconds = std::chrono::duration<double>(shown - t0).count();
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000);
    }
    // The time column is the mean, which one slow start under load pulls up.
    state.counters["median_ms"] = median(ms);
}

void BM_TovrelStart(benchmark::State &state)
{
    runStarts(state, [](const QString &home) {
        QDir().mkpath(home + QStringLiteral("/Проекты"));
        const QString projects = QStringLiteral("C:") + QString(home + QStringLiteral("/Проекты")).replace(u'/', u'\\');
        writeFile(home + QStringLiteral("/.config/Tovrel/Tovrel.ini"),
                  CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + projects + QStringLiteral("\r\n")));
        // TOVREL_BENCH_PROGRAM: another build of the shell to time (an older one, say).
        const QString program = qEnvironmentVariable("TOVREL_BENCH_PROGRAM", QStringLiteral(TOVREL_PROGRAM));
        return Start{program, {}, QStringLiteral("Товрель")};
    });
}

void BM_PcmanfmQtStart(benchmark::State &state)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pcmanfm-qt"));
    if (program.isEmpty()) {
        state.SkipWithError("no pcmanfm-qt");
        return;
    }
    runStarts(state, [program](const QString &home) {
        // The window is named after the folder it shows.
        QDir().mkpath(home + QStringLiteral("/Документы"));
        return Start{program, {home}, QStringLiteral("home")};
    });
}

BENCHMARK(BM_TovrelStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_PcmanfmQtStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    return BenchDesktop::runOnDesktop(argc, argv, "TovrelStartBench", g_desktop);
}
