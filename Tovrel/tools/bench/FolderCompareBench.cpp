// Folder comparison of two folders of 100,000 files each (same names, every 100th file newer on
// the left, every 100th other one newer on the right), against diff -rq --brief over the same
// two folders in the same run.

#include "Platform/Core/WinPath.h"
#include "Tovrel/tools/FolderCompare.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <utime.h>

namespace {

constexpr int kFiles = 100000;

// Holds the two folders on disk and the matching rows in memory. The temporary folder is removed
// with the object.
struct Trees {
    QTemporaryDir dir;
    QString left, right;
    std::vector<FolderCompare::LeftRow> leftRows;
    std::vector<FolderCompare::RightRow> rightRows;

    Trees()
    {
        left = dir.path() + QStringLiteral("/left");
        right = dir.path() + QStringLiteral("/right");
        QDir().mkpath(left);
        QDir().mkpath(right);
        const QString leftWin = WinPath::fromNative(left), rightWin = WinPath::fromNative(right);
        for (int i = 0; i < kFiles; ++i) {
            // Padded to six digits, so 42 gives "file000042".
            const QString name = QStringLiteral("file%1").arg(i, 6, 10, QChar(u'0'));
            for (const QString &side : {left, right}) {
                const QByteArray path = QFile::encodeName(side + u'/' + name + QStringLiteral(".txt"));
                const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
                (void)!::write(fd, "data\n", 5);
                ::close(fd);
                struct utimbuf t {};
                // File 100 is 60 seconds newer on the left, file 150 on the right, and file 101 is
                // equal on both sides. The times are set after writing, which would otherwise
                // stamp the current time.
                t.actime = t.modtime = 1700000000 + ((i % 100 == 0 && side == left) || (i % 100 == 50 && side == right) ? 60 : 0);
                ::utime(path.constData(), &t);
            }
            leftRows.push_back({QStringLiteral("Any_File"), name, QStringLiteral("txt"), leftWin, name, QStringLiteral("txt")});
            rightRows.push_back({name, QStringLiteral("Any_File"), QStringLiteral("txt")});
        }
        rightFolder = rightWin;
    }
    QString rightFolder;
};

// Built on first use and shared by both benchmarks, so the 200,000 files are written once.
Trees &trees()
{
    static Trees t;
    return t;
}

void BM_FolderCompare(benchmark::State &state)
{
    // Fetched before the loop, which keeps the building of the files out of the measured time.
    Trees &t = trees();
    for (auto _ : state) {
        const FolderCompare::Result r = FolderCompare::compare(t.leftRows, t.rightRows, {t.rightFolder});
        // 100,000 / 100 makes 1,000 expected rows; another count would mean that a wrong
        // comparison was timed.
        if (r.leftCount != kFiles / 100)
            state.SkipWithError("wrong left count");
        benchmark::DoNotOptimize(r.rightCount);
    }
}
BENCHMARK(BM_FolderCompare)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DiffBrief(benchmark::State &state)
{
    Trees &t = trees();
    for (auto _ : state) {
        QProcess diff;
        diff.start(QStringLiteral("diff"), {QStringLiteral("-rq"), QStringLiteral("--brief"), t.left, t.right});
        // -1 waits without a time limit. Starting the process is part of the measured time.
        diff.waitForFinished(-1);
        benchmark::DoNotOptimize(diff.exitCode());
    }
}
BENCHMARK(BM_DiffBrief)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
