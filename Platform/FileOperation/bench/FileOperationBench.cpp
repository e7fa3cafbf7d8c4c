// Copies and deletes of the sizes a user waits for: a tree of many small files and one large
// file, each copied through temporary names and renamed into place; the tree copies side by
// side with "cp -a" on the same tree, and with a bare loop on one thread making the system
// calls such a copy cannot do without (the floor of a copy file by file).

#include "Platform/Core/WinPath.h"
#include "Platform/Files/FileAttributes.h"
#include "Platform/FileOperation/FileOperation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstring>
#include <vector>
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; posix_spawnp below hands the environment on to the
// child.
extern char **environ;

namespace {

// Makes root/d0, root/d1 and so on, each with files f0.txt upwards of the given size. Errors are
// not reported.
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
            // The attributes give the copies extended attributes to carry over, as bareCopy does
            // with its fgetxattr and fsetxattr calls.
            if (attributes)
                Files::setNativeAttributes(file.fileName(), Files::vbArchive);
        }
    }
}

// Runs a program with its arguments to its end; false when it fails.
bool runTool(std::vector<QByteArray> args)
{
    // argv holds pointers into the byte arrays of args, which is taken by value and so outlives
    // the spawn; the closing null is what the call needs to find the end.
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
    // 1000 files make 50 in each of the 20 folders. The division drops a remainder, so the count
    // should be a multiple of 20 for the items reported by copyTree to be right.
    makeTree(src, 20, files / 20, 4096, true);
    return src;
}

// What copyTree times: FileOperation without or with progress reports, the cp program, or
// bareCopy.
enum class Engine { Silent, Progress, Cp, Bare };

// Folder from (in fromParent) copied as to (in toParent) by the calls alone: each file stated,
// opened, made under its name, its bytes copied in the kernel to the end, its extended
// attributes and times written; each folder made, its mode and times written after its files.
// False on any failure.
bool bareCopy(int fromParent, const char *from, int toParent, const char *to)
{
    struct stat st;
    if (::fstatat(fromParent, from, &st, AT_SYMLINK_NOFOLLOW) != 0 || ::mkdirat(toParent, to, 0700) != 0)
        return false;
    const int src = ::openat(fromParent, from, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    const int dst = ::openat(toParent, to, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // fdopendir takes over the descriptor it is given and closedir closes it; the duplicate leaves
    // src usable for the fstatat and openat calls and for its own close.
    DIR *dir = src < 0 ? nullptr : ::fdopendir(::dup(src));
    bool ok = dir && dst >= 0;
    while (ok) {
        const dirent *e = ::readdir(dir);
        if (!e)
            break;
        // Skips "." and ".." alone; other names that begin with a dot are copied.
        if (e->d_name[0] == '.' && (!e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2])))
            continue;
        struct stat fs;
        if (::fstatat(src, e->d_name, &fs, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            break;
        }
        if (S_ISDIR(fs.st_mode)) {
            ok = bareCopy(src, e->d_name, dst, e->d_name);
            continue;
        }
        // O_NONBLOCK keeps the open from waiting for a writer should the entry be a FIFO.
        const int in = ::openat(src, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        const int out = ::openat(dst, e->d_name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, fs.st_mode & 0777);
        ok = in >= 0 && out >= 0;
        // n starts at 1 just to enter the loop. The null offsets make the call advance both file
        // positions, and 0 means the end: a 4096-byte file usually takes one call that returns
        // 4096 and one that returns 0.
        for (ssize_t n = 1; ok && n > 0;)
            ok = (n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 20, 0)) >= 0;
        char names[256];
        const ssize_t len = ok ? ::flistxattr(in, names, sizeof names) : -1;
        // The list is names one after another, each closed by a NUL. For "user.a" and "user.b" len
        // is 14 and i goes 0, 7, 14. A failed listing gives -1 and the loop does not run.
        for (ssize_t i = 0; i < len; i += ssize_t(std::strlen(names + i)) + 1) {
            char value[256];
            const ssize_t v = ::fgetxattr(in, names + i, value, sizeof value);
            if (v >= 0)
                ::fsetxattr(out, names + i, value, size_t(v), 0);
        }
        // Set after the bytes, whose writing would change the modification time again. fs was read
        // before the source was opened, so it holds the access time from before this copy.
        const struct timespec times[2] = {fs.st_atim, fs.st_mtim};
        ok = ok && ::futimens(out, times) == 0;
        // close stands before "&& ok" so that it runs even after an earlier failure.
        ok = ::close(in) == 0 && ok;
        ok = ::close(out) == 0 && ok;
    }
    const struct timespec times[2] = {st.st_atim, st.st_mtim};
    // The folder was made 0700 so that files can be created in it whatever the source's mode; the
    // real mode comes now. The times follow last, since each new entry changes the folder's
    // modification time.
    ok = ok && ::fchmod(dst, st.st_mode & 07777) == 0 && ::futimens(dst, times) == 0;
    if (dir)
        ::closedir(dir);
    ::close(src);
    ::close(dst);
    return ok;
}

void copyTree(benchmark::State &state, Engine engine)
{
    QTemporaryDir tmp;
    const QString src = treeOnce(tmp, int(state.range(0)));
    int round = 0;
    qint64 reports = 0;
    for (auto _ : state) {
        // A new name for each round: onto an existing folder FileOperation would merge and cp
        // would put the tree inside it as dst/src.
        const QString to = tmp.path() + QStringLiteral("/dst%1").arg(round++);
        if (engine == Engine::Cp) {
            if (!runTool({"cp", "-a", QFile::encodeName(src), QFile::encodeName(to)}))
                state.SkipWithError("cp failed");
        } else if (engine == Engine::Bare) {
            // bareCopy works relative to an open folder; "src" is the name treeOnce gives the tree
            // in tmp.
            const int at = ::open(QFile::encodeName(tmp.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (!bareCopy(at, "src", at, QFile::encodeName(QFileInfo(to).fileName()).constData()))
                state.SkipWithError("the bare copy failed");
            ::close(at);
        } else {
            FileOperation op(FileOperation::FO_COPY, {WinPath::fromNative(src)}, {WinPath::fromNative(to)},
                             FileOperation::FOF_NOCONFIRMATION | (engine == Engine::Silent ? FileOperation::FOF_SILENT : 0));
            // The handler is set for the silent engine too, where FOF_SILENT keeps it from being
            // called. It returns true, so the copy goes on.
            op.setProgressHandler([&](const FileOperation::Progress &) { return ++reports > 0; });
            if (!op.run().ok())
                state.SkipWithError("copy failed");
        }
        // Removing the copy is left out of the time, and it keeps the disk use at one copy however
        // many rounds run.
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
        // Returning false cancels the run, so its result is not ok by design and is not checked;
        // the same target name can serve for each round.
        op.setProgressHandler([](const FileOperation::Progress &) { return false; });
        benchmark::DoNotOptimize(op.run());
    }
}
BENCHMARK(BM_CopyTreeTotals)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyTree(benchmark::State &state) { copyTree(state, Engine::Silent); }
void BM_CopyTreeWithProgress(benchmark::State &state) { copyTree(state, Engine::Progress); }
void BM_CopyTreeCpA(benchmark::State &state) { copyTree(state, Engine::Cp); }
void BM_CopyTreeBareCalls(benchmark::State &state) { copyTree(state, Engine::Bare); }
// Real time is needed for the comparison: the work of cp happens in a child process, which the
// benchmark's own CPU time does not include.
BENCHMARK(BM_CopyTree)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyTreeWithProgress)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyTreeCpA)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CopyTreeBareCalls)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void copyLargeFile(benchmark::State &state, bool withCp)
{
    QTemporaryDir tmp;
    // The argument counts MiB: 64 gives 67108864 bytes.
    const qint64 size = state.range(0) << 20;
    {
        // The inner block closes the file, and so writes out its buffer, before the first copy
        // reads it.
        QFile f(tmp.path() + "/big.bin");
        f.open(QIODevice::WriteOnly);
        const QByteArray block(1 << 20, 'b');
        for (qint64 i = 0; i < state.range(0); ++i)
            f.write(block);
    }
    QDir().mkpath(tmp.path() + "/to");
    for (auto _ : state) {
        // Both ways write to the same to/big.bin in each round, so from the second round on they
        // replace an existing file.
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
    // Puts the home trash inside tmp, on the device of the trees, so the deletes stay out of the
    // user's own Trash and vanish with tmp at the end. The variable stays set for the rest of the
    // process.
    qputenv("XDG_DATA_HOME", (tmp.path() + "/share").toLocal8Bit());
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The delete takes the source away, so each round builds a new tree, untimed. Its new name
        // (t0, t1, ...) also avoids a search for a free name in the Trash.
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
    // Takes the flags it knows, such as --benchmark_filter, out of argv before the runs begin.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
