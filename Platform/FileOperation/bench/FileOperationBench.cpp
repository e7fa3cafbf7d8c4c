// Copies and deletes of the sizes a user waits for: a tree of many small files and one large
// file, each copied through temporary names and renamed into place; the tree copies side by
// side with "cp -a" on the same tree.

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/FileOperation/FileOperation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <vector>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

extern char **environ;

namespace {

void makeTree(const QString &root, int folders, int filesPerFolder, int bytes, bool attributes = false)
{
    const QByteArray data(bytes, 'x');
    for (int d = 0; d < folders; ++d) {
        const QString dir = root + QStringLiteral("/d%1").arg(d);
        QDir().mkpath(dir);
        for (int f = 0; f < filesPerFolder; ++f) {
            QFile file(dir + QStringLiteral("/f%1.txt").arg(f));
            file.open(QIODevice::WriteOnly);
            file.write(data);
            if (attributes)
                Files::setNativeAttributes(file.fileName(), Files::vbArchive);
        }
    }
}

// Runs a program with its arguments to its end; false when it fails.
bool runTool(std::vector<QByteArray> args)
{
    std::vector<char *> argv;
    for (QByteArray &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The tree: 20 folders of range(0)/20 files of 4 KiB, each with its Windows attributes.
QString treeOnce(QTemporaryDir &tmp, int files)
{
    const QString src = tmp.path() + "/src";
    makeTree(src, 20, files / 20, 4096, true);
    return src;
}

enum class Engine { Silent, Progress, Cp };

void copyTree(benchmark::State &state, Engine engine)
{
    QTemporaryDir tmp;
    const QString src = treeOnce(tmp, int(state.range(0)));
    int round = 0;
    qint64 reports = 0;
    for (auto _ : state) {
        const QString to = tmp.path() + QStringLiteral("/dst%1").arg(round++);
        if (engine == Engine::Cp) {
            if (!runTool({"cp", "-a", QFile::encodeName(src), QFile::encodeName(to)}))
                state.SkipWithError("cp failed");
        } else {
            FileOperation op(FileOperation::FO_COPY, {WinPath::fromNative(src)}, {WinPath::fromNative(to)},
                             FileOperation::FOF_NOCONFIRMATION | (engine == Engine::Silent ? FileOperation::FOF_SILENT : 0));
            op.setProgressHandler([&](const FileOperation::Progress &) { return ++reports > 0; });
            if (!op.run().ok())
                state.SkipWithError("copy failed");
        }
        state.PauseTiming();
        QDir(to).removeRecursively();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// What a reported copy of the tree does before its first file: the totals counted (the copy is
// stopped at its first report).
void BM_CopyTreeTotals(benchmark::State &state)
{
    QTemporaryDir tmp;
    const QString src = treeOnce(tmp, int(state.range(0)));
    for (auto _ : state) {
        FileOperation op(FileOperation::FO_COPY, {WinPath::fromNative(src)}, {WinPath::fromNative(tmp.path() + "/dst")},
                         FileOperation::FOF_NOCONFIRMATION);
        op.setProgressHandler([](const FileOperation::Progress &) { return false; });
        benchmark::DoNotOptimize(op.run());
    }
}
BENCHMARK(BM_CopyTreeTotals)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyTree(benchmark::State &state) { copyTree(state, Engine::Silent); }
void BM_CopyTreeWithProgress(benchmark::State &state) { copyTree(state, Engine::Progress); }
void BM_CopyTreeCpA(benchmark::State &state) { copyTree(state, Engine::Cp); }
BENCHMARK(BM_CopyTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyTreeWithProgress)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyTreeCpA)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void copyLargeFile(benchmark::State &state, bool withCp)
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
        if (withCp) {
            if (!runTool({"cp", "-a", QFile::encodeName(tmp.path() + "/big.bin"), QFile::encodeName(tmp.path() + "/to/")}))
                state.SkipWithError("cp failed");
            continue;
        }
        FileOperation op(FileOperation::FO_COPY, {WinPath::fromNative(tmp.path() + "/big.bin")},
                         {WinPath::fromNative(tmp.path() + "/to")}, FileOperation::FOF_NOCONFIRMATION);
        op.setProgressHandler([](const FileOperation::Progress &) { return true; });
        benchmark::DoNotOptimize(op.run());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void BM_CopyLargeFile(benchmark::State &state) { copyLargeFile(state, false); }
void BM_CopyLargeFileCpA(benchmark::State &state) { copyLargeFile(state, true); }
BENCHMARK(BM_CopyLargeFile)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyLargeFileCpA)->Arg(64)->Unit(benchmark::kMillisecond)->UseRealTime();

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
