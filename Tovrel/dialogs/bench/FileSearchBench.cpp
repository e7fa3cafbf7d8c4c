// The file search over a tree of 200 folders with 100 files each (20,000 files), with one
// pattern that matches a file in every folder, side by side with "find -name" on the same tree;
// and the same over names in Cyrillic.

#include "Platform/Core/WinPath.h"
#include "Tovrel/dialogs/FileSearch.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// Must agree with makeTree(): 200 folders of 100 files give 20000 files, and one .doc in each
// folder gives 200 hits.
constexpr int kFiles = 20000;
constexpr int kHits = 200;

// Folders are grouped by twenties: d = 45 gives p2/sub45, since 45 / 20 is 2. In each folder the
// file numbered 7 is the .doc and the other 99 are .txt.
QString makeTree(QTemporaryDir &dir, const QString &stem)
{
    for (int d = 0; d < 200; ++d) {
        const QString folder = dir.path() + QStringLiteral("/p%1/sub%2").arg(d / 20).arg(d);
        QDir().mkpath(folder);
        for (int f = 0; f < 100; ++f) {
            QFile file(folder + QStringLiteral("/%1%2.%3").arg(stem).arg(f).arg(f == 7 ? QStringLiteral("doc")
                                                                                     : QStringLiteral("txt")));
            // Opening for writing creates an empty file; the destructor closes it at the end of
            // the pass.
            file.open(QIODevice::WriteOnly);
        }
    }
    return dir.path();
}

// Lines that "find <folder> -name <pattern>" prints; -1 when it fails.
int findCount(const QString &folder, const char *pattern)
{
    int out[2];
    // Both ends close on exec, so the child keeps just the copy that dup2 makes as its standard
    // output.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    QByteArray f = QFile::encodeName(folder);
    std::vector<char *> argv{const_cast<char *>("find"), f.data(), const_cast<char *>("-name"),
                             const_cast<char *>(pattern), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "find", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    int lines = 0;
    char buf[65536];
    // Reads until end of file, which comes because the parent has already closed its own write
    // end; otherwise read() would block for good.
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        for (ssize_t i = 0; i < n; ++i)
            lines += buf[i] == '\n';
    ::close(out[0]);
    int status = 0;
    // rc is tested first: after a failed spawn there is no child, so waitpid() must not run.
    if (rc != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return lines;
}

void search(benchmark::State &state, const QString &stem, bool withFind)
{
    QTemporaryDir dir;
    // The tree is built before the timed loop, so creating 20000 files is not measured.
    const QString start = makeTree(dir, stem);
    for (auto _ : state) {
        int hits = 0;
        if (withFind) {
            hits = findCount(start, "*.doc");
        } else {
            Dialogs::FileSearch s;
            s.onHit = [&](const Dialogs::FindHit &) { ++hits; };
            s.run(QStringLiteral("*.doc"), WinPath::fromNative(start));
        }
        // A run that misses files would look fast, so a wrong count is reported as an error.
        if (hits != kHits)
            state.SkipWithError("wrong hit count");
    }
    state.SetItemsProcessed(state.iterations() * kFiles);
}

void BM_SearchBigTree(benchmark::State &state) { search(state, QStringLiteral("file"), false); }
void BM_FindNameBigTree(benchmark::State &state) { search(state, QStringLiteral("file"), true); }
void BM_SearchCyrillicTree(benchmark::State &state) { search(state, QStringLiteral("Отчёт"), false); }
void BM_FindNameCyrillicTree(benchmark::State &state) { search(state, QStringLiteral("Отчёт"), true); }
// Real time is measured because find works in a child process, whose CPU time would not show in
// this one's.
BENCHMARK(BM_SearchBigTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindNameBigTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchCyrillicTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FindNameCyrillicTree)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QApplication is constructed, which is when Qt picks its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
