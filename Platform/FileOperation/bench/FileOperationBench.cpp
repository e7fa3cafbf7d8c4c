// Copies and deletes of the sizes a user waits for: a tree of many small files and one large
// file, each copied through temporary names and renamed into place.

#include "Platform/Core/WinPath.h"
#include "Platform/FileOperation/FileOperation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void makeTree(const QString &root, int folders, int filesPerFolder, int bytes)
{
    const QByteArray data(bytes, 'x');
    for (int d = 0; d < folders; ++d) {
        const QString dir = root + QStringLiteral("/d%1").arg(d);
        QDir().mkpath(dir);
        for (int f = 0; f < filesPerFolder; ++f) {
            QFile file(dir + QStringLiteral("/f%1.txt").arg(f));
            file.open(QIODevice::WriteOnly);
            file.write(data);
        }
    }
}

void BM_CopyTree(benchmark::State &state)
{
    QTemporaryDir tmp;
    makeTree(tmp.path() + "/src", 20, int(state.range(0)) / 20, 4096);
    int round = 0;
    for (auto _ : state) {
        const QString to = tmp.path() + QStringLiteral("/dst%1").arg(round++);
        FileOperation op(FileOperation::FO_COPY, {WinPath::fromNative(tmp.path() + "/src")},
                         {WinPath::fromNative(to)}, FileOperation::FOF_NOCONFIRMATION | FileOperation::FOF_SILENT);
        benchmark::DoNotOptimize(op.run());
        state.PauseTiming();
        QDir(to).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CopyTree)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_CopyLargeFile(benchmark::State &state)
{
    QTemporaryDir tmp;
    const qint64 size = state.range(0) << 20;
    {
        QFile f(tmp.path() + "/big.bin");
        f.open(QIODevice::WriteOnly);
        const QByteArray block(1 << 20, 'b');
        for (qint64 i = 0; i < state.range(0); ++i)
            f.write(block);
    }
    QDir().mkpath(tmp.path() + "/to");
    for (auto _ : state) {
        FileOperation op(FileOperation::FO_COPY, {WinPath::fromNative(tmp.path() + "/big.bin")},
                         {WinPath::fromNative(tmp.path() + "/to")}, FileOperation::FOF_NOCONFIRMATION);
        op.setProgressHandler([](const FileOperation::Progress &) { return true; });
        benchmark::DoNotOptimize(op.run());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_CopyLargeFile)->Arg(64)->Unit(benchmark::kMillisecond);

void BM_DeleteToTrash(benchmark::State &state)
{
    QTemporaryDir tmp;
    qputenv("XDG_DATA_HOME", (tmp.path() + "/share").toLocal8Bit());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString src = tmp.path() + QStringLiteral("/t%1").arg(round++);
        makeTree(src, 10, 10, 128);
        state.ResumeTiming();
        FileOperation op(FileOperation::FO_DELETE, {WinPath::fromNative(src)}, {},
                         FileOperation::FOF_ALLOWUNDO | FileOperation::FOF_NOCONFIRMATION);
        benchmark::DoNotOptimize(op.run());
    }
}
BENCHMARK(BM_DeleteToTrash)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
