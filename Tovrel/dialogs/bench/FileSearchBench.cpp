// The file search over a tree of 200 folders with 100 files each (20,000 files), with one
// pattern that matches a file in every folder and with the window's hit list filling.

#include "Platform/Core/WinPath.h"
#include "Tovrel/dialogs/FileSearch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString makeTree(QTemporaryDir &dir)
{
    for (int d = 0; d < 200; ++d) {
        const QString folder = dir.path() + QStringLiteral("/p%1/sub%2").arg(d / 20).arg(d);
        QDir().mkpath(folder);
        for (int f = 0; f < 100; ++f) {
            QFile file(folder + QStringLiteral("/file%1.%2").arg(f).arg(f == 7 ? QStringLiteral("doc")
                                                                              : QStringLiteral("txt")));
            file.open(QIODevice::WriteOnly);
        }
    }
    return WinPath::fromNative(dir.path());
}

void BM_SearchBigTree(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString start = makeTree(dir);
    for (auto _ : state) {
        Dialogs::FileSearch s;
        int hits = 0;
        s.onHit = [&](const Dialogs::FindHit &) { ++hits; };
        s.run(QStringLiteral("*.doc"), start);
        if (hits != 200)
            state.SkipWithError("wrong hit count");
    }
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_SearchBigTree)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
