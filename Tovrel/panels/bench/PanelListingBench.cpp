// The listing of a folder of 100,000 files and of one of 1,000,000 names, with a Newname.dat of
// 3,000 records: the time to the first rows, to the complete rows with display names, and the
// memory the rows take, beside "ls -l" of the same folder (output to /dev/null) in the same run.
// The folders are made once under /tmp/tovrel-panel-bench and kept for later runs.

#include "Platform/Core/WinPath.h"
#include "Tovrel/main/ShellNames.h"
#include "Tovrel/panels/PanelListing.h"
#include "Tovrel/panels/PanelNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kRecords = 3000;

QString nameOf(int i)
{
    static const char *const ext[] = {"txt", "doc", "pdf", "xls", "jpg"};
    return QStringLiteral("file%1.%2").arg(i, 7, 10, QLatin1Char('0')).arg(QLatin1String(ext[i % 5]));
}

// The folder of n entries (made when missing; a marker file says it is complete).
QString folderOf(int n)
{
    const QString native = QStringLiteral("/tmp/tovrel-panel-bench/names-%1").arg(n);
    if (QFile::exists(native + QStringLiteral("/.complete")))
        return native;
    QDir(native).removeRecursively();
    QDir().mkpath(native);
    const int dfd = ::open(QFile::encodeName(native).constData(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < n; ++i) {
        const int fd = ::openat(dfd, QFile::encodeName(nameOf(i)).constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
        if (fd >= 0)
            ::close(fd);
    }
    ::close(dfd);
    // Display names for every n / kRecords-th file, written by the shell's own writer.
    NameTable t;
    const int step = std::max(1, n / kRecords);
    for (int i = 0; i < n && t.size() < kRecords; i += step) {
        const QString name = nameOf(i);
        ShellNames::nnAddItemTo(t, name.section(QLatin1Char('.'), 0, 0), name.section(QLatin1Char('.'), 1),
                                QStringLiteral("Документ %1").arg(i), QStringLiteral("док"), 0, 0);
    }
    ShellNames::nnSaveTable(t, 0, WinPath::fromNative(native));
    QFile marker(native + QStringLiteral("/.complete"));
    marker.open(QIODevice::WriteOnly);
    return native;
}

double residentMb()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

double peakMb(int who)
{
    rusage u{};
    ::getrusage(who, &u);
    return double(u.ru_maxrss) / 1024.0;
}

void BM_Listing(benchmark::State &state)
{
    const int n = int(state.range(0));
    const QString folder = WinPath::fromNative(folderOf(n));
    PanelListing::Request r;
    r.panel = 4;
    r.path = folder;
    r.filter.ShowFolders = r.filter.ShowFiles = true;
    double firstMs = 0, listMs = 0, namesMs = 0, rowsMb = 0;
    qint64 rows = 0, named = 0;
    for (auto _ : state) {
        const double before = residentMb();
        QElapsedTimer timer;
        timer.start();
        r.firstRows = [&](const std::vector<PanelRow> &, bool) { firstMs += double(timer.nsecsElapsed()) / 1e6; };
        PanelListing::Listing l = PanelListing::List(r);
        const double thisList = double(timer.nsecsElapsed()) / 1e6;
        listMs += thisList;
        NameTable table;
        PanelNames::LoadTable(table, {4, folder, std::nullopt, {}, {}, {}});
        PanelNames::ReplaceNames(l.rows, table);
        const double total = double(timer.nsecsElapsed()) / 1e9;
        namesMs += total * 1e3 - thisList;
        state.SetIterationTime(total);
        rows = qint64(l.rows.size());
        named = 0;
        for (const PanelRow &row : l.rows)
            named += !row.sub[Panels::ColNewName].isEmpty();
        rowsMb = residentMb() - before;
        benchmark::DoNotOptimize(l.rows.data());
    }
    const double it = double(state.iterations());
    state.counters["first_rows_ms"] = firstMs / it;
    state.counters["rows_ms"] = listMs / it;
    state.counters["rows"] = double(rows);
    state.counters["named"] = double(named);
    state.counters["names_ms"] = namesMs / it;
    state.counters["rows_mb"] = rowsMb;
    state.counters["peak_rss_mb"] = peakMb(RUSAGE_SELF);
}

void BM_LsL(benchmark::State &state)
{
    const int n = int(state.range(0));
    QByteArray folder = QFile::encodeName(folderOf(n));
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        std::vector<char *> argv{const_cast<char *>("ls"), const_cast<char *>("-l"), folder.data(), nullptr};
        pid_t pid = 0;
        const int rc = posix_spawnp(&pid, "ls", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        if (rc != 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("ls -l failed");
            break;
        }
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
    }
    state.counters["peak_rss_mb"] = peakMb(RUSAGE_CHILDREN);
}

BENCHMARK(BM_Listing)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LsL)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
