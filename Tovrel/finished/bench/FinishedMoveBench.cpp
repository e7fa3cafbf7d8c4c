// A project of 1,000 and 10,000 files (100 files a folder) sent to the archive of finished
// projects and back, beside `mv` there and back in the same run; the same with the archive on
// tmpfs (/dev/shm), beside `cp -a` and `rm -r` each way; a backup copy beside `cp -a`.

#include "Platform/Core/WinPath.h"
#include "Tovrel/finished/FinishedMove.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Trees {
    QString projects, archive;  // native
};

QString diskBase()
{
    static QTemporaryDir dir(QDir::homePath() + QStringLiteral("/finished-bench-XXXXXX"));
    return dir.path();
}

QString shmBase()
{
    static QTemporaryDir dir(QStringLiteral("/dev/shm/finished-bench-XXXXXX"));
    return dir.path();
}

// The projects root with project "Big" of n files; the archive root beside it or on tmpfs.
Trees make(int n, bool crossDevice)
{
    const QString tag = QString::number(n) + (crossDevice ? QStringLiteral("x") : QStringLiteral("s"));
    Trees t{diskBase() + QStringLiteral("/Проекты") + tag,
            (crossDevice ? shmBase() : diskBase()) + QStringLiteral("/Архив") + tag};
    QDir().mkpath(t.archive);
    const QString big = t.projects + QStringLiteral("/Big");
    if (!QDir(big).exists() && !QDir(t.archive + QStringLiteral("/Big")).exists()) {
        const QByteArray body(512, 'x');
        for (int i = 0; i < n; ++i) {
            const QString folder = big + QStringLiteral("/d%1").arg(i / 100);
            if (i % 100 == 0)
                QDir().mkpath(folder);
            QFile f(folder + QStringLiteral("/f%1.txt").arg(i));
            f.open(QIODevice::WriteOnly);
            f.write(body);
        }
    }
    return t;
}

bool run(const QString &program, const QStringList &args)
{
    return QProcess::execute(program, args) == 0;
}

Finished::Context context(const Finished::Roots &roots, const QString &base)
{
    Finished::Context c;
    c.roots = roots;
    c.base = base;
    return c;
}

void sendAndBack(benchmark::State &state, bool crossDevice)
{
    const Trees t = make(int(state.range(0)), crossDevice);
    const Finished::Roots roots{WinPath::fromNative(t.projects), WinPath::fromNative(t.archive)};
    PanelFileOp::Row row;
    row.kind = QStringLiteral("CloseFold");
    row.text = QStringLiteral("Big");
    const NameTable table;
    for (auto _ : state) {
        for (Finished::Direction d : {Finished::Direction::Send, Finished::Direction::Restore}) {
            const QString base = d == Finished::Direction::Send ? roots.projects : roots.archive;
            const Finished::Outcome out = Finished::move(Finished::plan({row}, base, roots, d, table), context(roots, base), d);
            if (out.moved.size() != 1)
                state.SkipWithError("the project did not move");
        }
    }
}

void BM_ArchiveAndBack(benchmark::State &state)
{
    sendAndBack(state, false);
}

void BM_MvAndBack(benchmark::State &state)
{
    const Trees t = make(int(state.range(0)), false);
    for (auto _ : state)
        if (!run(QStringLiteral("mv"), {t.projects + QStringLiteral("/Big"), t.archive + QStringLiteral("/Big")}) ||
            !run(QStringLiteral("mv"), {t.archive + QStringLiteral("/Big"), t.projects + QStringLiteral("/Big")}))
            state.SkipWithError("mv failed");
}

void BM_ArchiveAndBackTmpfs(benchmark::State &state)
{
    sendAndBack(state, true);
}

void BM_CpRmAndBackTmpfs(benchmark::State &state)
{
    const Trees t = make(int(state.range(0)), true);
    const QString here = t.projects + QStringLiteral("/Big"), there = t.archive + QStringLiteral("/Big");
    for (auto _ : state)
        if (!run(QStringLiteral("cp"), {QStringLiteral("-a"), here, there}) || !run(QStringLiteral("rm"), {QStringLiteral("-r"), here}) ||
            !run(QStringLiteral("cp"), {QStringLiteral("-a"), there, here}) || !run(QStringLiteral("rm"), {QStringLiteral("-r"), there}))
            state.SkipWithError("cp or rm failed");
}

void BM_Backup(benchmark::State &state)
{
    const Trees t = make(int(state.range(0)), false);
    const Finished::Roots roots{WinPath::fromNative(t.projects), WinPath::fromNative(t.archive)};
    PanelFileOp::Row row;
    row.kind = QStringLiteral("CloseFold");
    row.text = QStringLiteral("Big");
    const NameTable table;
    const Finished::Plan plan = Finished::plan({row}, roots.projects, roots, Finished::Direction::Send, table);
    for (auto _ : state) {
        state.PauseTiming();
        QDir(t.archive + QStringLiteral("/Big")).removeRecursively();
        state.ResumeTiming();
        Finished::backup(plan, context(roots, roots.projects));
    }
}

void BM_CpA(benchmark::State &state)
{
    const Trees t = make(int(state.range(0)), false);
    for (auto _ : state) {
        state.PauseTiming();
        QDir(t.archive + QStringLiteral("/Big")).removeRecursively();
        state.ResumeTiming();
        if (!run(QStringLiteral("cp"), {QStringLiteral("-a"), t.projects + QStringLiteral("/Big"), t.archive + QStringLiteral("/Big")}))
            state.SkipWithError("cp failed");
    }
}

BENCHMARK(BM_ArchiveAndBack)->ArgName("files")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MvAndBack)->ArgName("files")->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArchiveAndBackTmpfs)->ArgName("files")->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CpRmAndBackTmpfs)->ArgName("files")->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Backup)->ArgName("files")->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CpA)->ArgName("files")->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The settings (and the journal) in a home of the run's own.
    static QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
