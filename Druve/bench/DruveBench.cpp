// Reading archive directories: a ZIP of 100 000 members, a 1 GiB ZIP of a few members, and the
// directory of a ZIP of 1 000 000 members against "unzip -Z1" (time and peak memory, each in a
// process of its own). The archives are written once into bench-data beside the program and
// kept for later runs.

#include "Druve/ArcFileTable.h"
#include "Druve/ArcInput.h"
#include "Druve/ArcListModel.h"

#include "Platform/Core/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

void put16(QByteArray &b, quint32 v)
{
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void put32(QByteArray &b, quint32 v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

void put64(QByteArray &b, quint64 v)
{
    put32(b, quint32(v));
    put32(b, quint32(v >> 32));
}

struct ZipMember {
    QByteArray name;
    quint64 size;
    quint32 crc;
    quint64 offset;
};

QByteArray localHeader(const ZipMember &m)
{
    QByteArray h;
    put32(h, 0x04034B50);
    put16(h, 10);
    put16(h, 0);
    put16(h, 0);             // stored
    put32(h, 0x5A8B6000);    // 11.04.2025 12:00
    put32(h, m.crc);
    put32(h, quint32(m.size));
    put32(h, quint32(m.size));
    put16(h, quint32(m.name.size()));
    put16(h, 0);
    return h + m.name;
}

void appendCentralHeader(QByteArray &cd, const ZipMember &m)
{
    put32(cd, 0x02014B50);
    put16(cd, (3 << 8) | 30);
    put16(cd, 10);
    put16(cd, 0);
    put16(cd, 0);
    put32(cd, 0x5A8B6000);
    put32(cd, m.crc);
    put32(cd, quint32(m.size));
    put32(cd, quint32(m.size));
    put16(cd, quint32(m.name.size()));
    put16(cd, 0);
    put16(cd, 0);
    put16(cd, 0);
    put16(cd, 0);
    put32(cd, 0x81A40000);
    put32(cd, quint32(m.offset));
    cd += m.name;
}

// The records after the central directory (ZIP64 ones too when the count needs them).
QByteArray directoryEnd(quint64 count, quint64 cdSize, quint64 cdOffset)
{
    QByteArray out;
    const bool z64 = count > 0xFFFF || cdOffset + cdSize > 0xFFFFFFFFull;
    if (z64) {
        put32(out, 0x06064B50);
        put64(out, 44);
        put16(out, (3 << 8) | 45);
        put16(out, 45);
        put32(out, 0);
        put32(out, 0);
        put64(out, count);
        put64(out, count);
        put64(out, cdSize);
        put64(out, cdOffset);
        put32(out, 0x07064B50);
        put32(out, 0);
        put64(out, cdOffset + cdSize);
        put32(out, 1);
    }
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    put16(out, z64 ? 0xFFFF : quint32(count));
    put16(out, z64 ? 0xFFFF : quint32(count));
    put32(out, z64 ? 0xFFFFFFFF : quint32(cdSize));
    put32(out, z64 ? 0xFFFFFFFF : quint32(cdOffset));
    put16(out, 0);
    return out;
}

QByteArray centralDirectory(const QList<ZipMember> &members, quint64 cdOffset)
{
    QByteArray cd;
    for (const ZipMember &m : members)
        appendCentralHeader(cd, m);
    return cd + directoryEnd(quint64(members.size()), quint64(cd.size()), cdOffset);
}

QString benchFolder()
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-data");
    QDir().mkpath(dir);
    return dir;
}

// 100 folders of 1000 one-byte members.
QString manyMembersZip()
{
    const QString path = benchFolder() + QStringLiteral("/members100k.zip");
    if (QFileInfo::exists(path))
        return path;
    QFile f(path + QStringLiteral(".part"));
    f.open(QIODevice::WriteOnly);
    QList<ZipMember> members;
    QByteArray data;
    const quint32 crc = arcCrc32("x", 1);
    quint64 offset = 0;
    for (int d = 0; d < 100; ++d)
        for (int i = 0; i < 1000; ++i) {
            ZipMember m{QStringLiteral("folder%1/document-%2.txt").arg(d, 3, 10, QChar(u'0')).arg(i, 6, 10, QChar(u'0')).toLatin1(),
                        1, crc, offset};
            const QByteArray h = localHeader(m) + "x";
            data += h;
            offset += h.size();
            members << m;
        }
    f.write(data);
    f.write(centralDirectory(members, offset));
    f.close();
    QFile::rename(f.fileName(), path);
    return path;
}

// 1000 folders of 1000 stored empty members, written in a scattered order (as a packer that
// walks the disk in its own order does), not sorted.
QString millionMembersZip()
{
    const QString path = benchFolder() + QStringLiteral("/members1m.zip");
    if (QFileInfo::exists(path))
        return path;
    constexpr quint32 kCount = 1000000;
    QByteArray local, central;
    local.reserve(qsizetype(kCount) * 60);
    central.reserve(qsizetype(kCount) * 76);
    char name[64];
    for (quint32 k = 0; k < kCount; ++k) {
        const quint32 i = quint32((quint64(k) * 7919) % kCount);
        const int n = std::snprintf(name, sizeof name, "folder%03u/document-%06u.txt", i / 1000, i);
        ZipMember m{QByteArray(name, n), 0, 0, quint64(local.size())};
        local += localHeader(m);
        appendCentralHeader(central, m);
    }
    QFile f(path + QStringLiteral(".part"));
    f.open(QIODevice::WriteOnly);
    f.write(local);
    f.write(central);
    f.write(directoryEnd(kCount, quint64(central.size()), quint64(local.size())));
    f.close();
    QFile::rename(f.fileName(), path);
    return path;
}

// Four stored members of 256 MiB of zeros (the data are holes of a sparse file).
QString bigZip()
{
    const QString path = benchFolder() + QStringLiteral("/big1g.zip");
    if (QFileInfo::exists(path))
        return path;
    constexpr quint64 kMember = 256ull << 20;
    const QByteArray zeros(1 << 20, '\0');
    quint32 crc = 0;
    for (quint64 done = 0; done < kMember; done += zeros.size())
        crc = arcCrc32(zeros.constData(), zeros.size(), crc);
    QFile f(path + QStringLiteral(".part"));
    f.open(QIODevice::WriteOnly);
    QList<ZipMember> members;
    quint64 offset = 0;
    for (int i = 0; i < 4; ++i) {
        ZipMember m{QByteArray("disk/image") + QByteArray::number(i) + ".bin", kMember, crc, offset};
        const QByteArray h = localHeader(m);
        f.seek(qint64(offset));
        f.write(h);
        offset += h.size() + kMember;
        members << m;
    }
    f.seek(qint64(offset));
    f.write(centralDirectory(members, offset));
    f.close();
    QFile::rename(f.fileName(), path);
    return path;
}

void preparePanel(ArcListModel &list)
{
    for (ArcImageList *images : {&list.ownIcons(), &list.ownSmallIcons()})
        for (const char *key : {"Root", "DirUp", "CloseFold", "ComExe", "Any_File"})
            images->add(QString::fromLatin1(key));
}

// One ReadList of the file as the panels do it; the number of entries, -1 on failure.
int readOnce(const QString &native)
{
    ArcFileTable table;
    ArcListModel list;
    preparePanel(list);
    table.setPreDefinedIconsCount(5);
    if (!table.ReadList(WinPath::fromNative(native), &list))
        return -1;
    benchmark::DoNotOptimize(list.itemCount());
    return table.EntryCount();
}

void readDirectory(benchmark::State &state, const QString &native)
{
    int members = 0;
    for (auto _ : state) {
        members = readOnce(native);
        if (members < 0)
            state.SkipWithError("ReadList failed");
    }
    state.counters["entries"] = double(members);
}

void BM_Zip100kMembers(benchmark::State &state) { readDirectory(state, manyMembersZip()); }
void BM_Zip1GiBFewMembers(benchmark::State &state) { readDirectory(state, bigZip()); }
void BM_Zip1MMembers(benchmark::State &state) { readDirectory(state, millionMembersZip()); }

// Moving into folders one after another once the directory is read.
void BM_Zip100kFolderDisplays(benchmark::State &state)
{
    ArcFileTable table;
    ArcListModel list;
    preparePanel(list);
    table.setPreDefinedIconsCount(5);
    table.ReadList(WinPath::fromNative(manyMembersZip()), &list);
    int d = 0;
    for (auto _ : state) {
        table.CurrentDir(QStringLiteral("folder%1").arg(d, 3, 10, QChar(u'0')));
        d = (d + 1) % 100;
        benchmark::DoNotOptimize(list.itemCount());
    }
}

// Runs a program through DruveBenchMeasure (a started process counts the resident size of the
// one that started it as its own, so the starter is a small program): its wall seconds and peak
// resident size (KiB) and processor seconds.
bool measure(const std::vector<std::string> &args, double &seconds, long &peakKiB, double &cpuSeconds)
{
    int fds[2];
    if (pipe(fds) != 0)
        return false;
    std::vector<std::string> full = {(QCoreApplication::applicationDirPath() + QStringLiteral("/DruveBenchMeasure")).toStdString()};
    full.insert(full.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (const std::string &a : full)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    char line[128] = {};
    const ssize_t n = rc == 0 ? read(fds[0], line, sizeof line - 1) : -1;
    close(fds[0]);
    int status = 0;
    if (rc != 0 || waitpid(pid, &status, 0) != pid || n <= 0)
        return false;
    return std::sscanf(line, "%lf %ld %lf", &seconds, &peakKiB, &cpuSeconds) == 3 && WIFEXITED(status)
           && WEXITSTATUS(status) == 0;
}

void measureProcess(benchmark::State &state, const std::vector<std::string> &args)
{
    long peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        double seconds = 0, cpuSeconds = 0;
        if (!measure(args, seconds, peak, cpuSeconds)) {
            state.SkipWithError("the program failed");
            return;
        }
        state.SetIterationTime(seconds);
        cpu += cpuSeconds;
    }
    state.counters["peak_MiB"] = double(peak) / 1024.0;
    // Processor time per run, which a busy machine disturbs less than the wall time.
    state.counters["cpu_ms"] = benchmark::Counter(cpu * 1000.0, benchmark::Counter::kAvgIterations);
}

// The directory of the 1 000 000-member ZIP: ReadList in a process of its own, and unzip -Z1.
void BM_Zip1MDirectory_Druve(benchmark::State &state)
{
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    measureProcess(state, {self, "--read-directory", millionMembersZip().toStdString()});
}

void BM_Zip1MDirectory_unzip(benchmark::State &state)
{
    measureProcess(state, {"unzip", "-Z1", millionMembersZip().toStdString()});
}

// What the measuring process itself gives a program that does nothing.
void BM_ProcessFloor_true(benchmark::State &state)
{
    measureProcess(state, {"true"});
}

BENCHMARK(BM_Zip100kMembers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zip1GiBFewMembers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zip100kFolderDisplays)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zip1MMembers)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Zip1MDirectory_Druve)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_Zip1MDirectory_unzip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_ProcessFloor_true)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The path layer keeps its drive map under the config home: keep it out of the user's.
    if (qEnvironmentVariableIsEmpty("TOVREL_BENCH_CONFIG")) {
        const QByteArray config = QFileInfo(QString::fromLocal8Bit(argv[0])).absolutePath().toLocal8Bit() + "/bench-data/config";
        qputenv("TOVREL_BENCH_CONFIG", config);
        qputenv("XDG_CONFIG_HOME", config);
    }
    QCoreApplication app(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--read-directory") == 0)
        return readOnce(QString::fromLocal8Bit(argv[2])) >= 0 ? 0 : 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
