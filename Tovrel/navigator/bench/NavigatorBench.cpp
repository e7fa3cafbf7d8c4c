// The navigator's listings of a projects root of 10,000 projects, each with a Relatives.dat, a
// plan and a package: the plan listing of the root (its first level, as the plan window's
// "Открыть..." shows it), the object listing of the root, and the plan listing of one project,
// beside "ls -l" of the root in the same run, with the memory the items take.
// The tree is made once under /tmp/tovrel-nav-bench and kept for later runs.

#include "Platform/Core/WinPath.h"
#include "Tovrel/navigator/Navigator.h"
#include "Tovrel/projects/PackageFile.h"
#include "Tovrel/projects/plans/PlanFile.h"
#include "Tovrel/projects/plans/PlanModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kProjects = 10000;

QString rootOf()
{
    const QString native = QStringLiteral("/tmp/tovrel-nav-bench/Проекты");
    if (QFile::exists(native + QStringLiteral("/.complete")))
        return native;
    QDir(native).removeRecursively();
    QDir().mkpath(native);
    const QString root = WinPath::fromNative(native);
    RelFolders rel(root);
    PlanModel plan;
    const QByteArray package = Pkg::PackageFile::build(QStringLiteral("Сборка"), QStringLiteral("комментарий"), 0, {});
    for (int i = 0; i < kProjects; ++i) {
        const QString name = QStringLiteral("Проект %1").arg(i, 5, 10, QLatin1Char('0'));
        const QString folder = root + u'\\' + name;
        QDir().mkpath(WinPath::toNative(folder));
        rel.Relatives_write(folder, {{QStringLiteral("Сосед"), QStringLiteral("Проект %1").arg((i + 1) % kProjects, 5, 10, QLatin1Char('0'))}});
        PlanFile::write(folder + QStringLiteral("\\subprj.dat"), plan, QStringLiteral("План ") + name);
        Pkg::PackageFile::write(WinPath::toNative(folder + QStringLiteral("\\package.dat")), package);
    }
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

// kind 0: the plan listing of the root; 1: the object listing of the root; 2: one project's plans.
void BM_Navigator(benchmark::State &state)
{
    const QString root = WinPath::fromNative(rootOf());
    const int kind = int(state.range(0));
    double mb = 0;
    size_t items = 0;
    for (auto _ : state) {
        const double before = residentMb();
        Navigator n({root, {}, root, root});
        QString path = kind == 2 ? root + QStringLiteral("\\Проект 00042") : root;
        n.action = kind == 1 ? Navigator::ChooseObject : Navigator::OpenPlan;
        QElapsedTimer t;
        t.start();
        if (kind == 1)
            n.navigate(path, QStringLiteral("*.*"), 1);
        else
            n.navigatePlansPackages(path, false);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        items = n.items(1).size();
        mb = residentMb() - before;
        benchmark::DoNotOptimize(n.items(1).data());
    }
    state.counters["items"] = double(items);
    state.counters["items_mb"] = mb;
}

void BM_LsL(benchmark::State &state)
{
    QByteArray folder = QFile::encodeName(rootOf());
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        char *argv[] = {const_cast<char *>("ls"), const_cast<char *>("-l"), folder.data(), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "ls", &actions, nullptr, argv, environ) == 0)
            ::waitpid(pid, nullptr, 0);
        posix_spawn_file_actions_destroy(&actions);
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
    }
}

} // namespace

BENCHMARK(BM_Navigator)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LsL)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
