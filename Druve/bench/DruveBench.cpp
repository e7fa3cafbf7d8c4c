// Reading archive directories: a ZIP of 100 000 members and a 1 GiB ZIP of a few members.
// The archives are written once into the temporary folder and kept for later runs.

#include "Druve/ArcFileTable.h"
#include "Druve/ArcInput.h"
#include "Druve/ArcListModel.h"

#include "Platform/Core/WinPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>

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

QByteArray centralDirectory(const QList<ZipMember> &members, quint64 cdOffset)
{
    QByteArray cd;
    for (const ZipMember &m : members) {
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
    QByteArray end;
    put32(end, 0x06054B50);
    put16(end, 0);
    put16(end, 0);
    const quint32 count = members.size() > 0xFFFF ? 0xFFFF : quint32(members.size());
    put16(end, count);
    put16(end, count);
    put32(end, quint32(cd.size()));
    put32(end, quint32(cdOffset));
    put16(end, 0);
    if (members.size() > 0xFFFF) {
        // ZIP64 end record and locator ahead of the end record.
        QByteArray z;
        put32(z, 0x06064B50);
        put32(z, 44);
        put32(z, 0);
        put16(z, (3 << 8) | 45);
        put16(z, 45);
        put32(z, 0);
        put32(z, 0);
        put32(z, quint32(members.size()));
        put32(z, 0);
        put32(z, quint32(members.size()));
        put32(z, 0);
        put32(z, quint32(cd.size()));
        put32(z, 0);
        put32(z, quint32(cdOffset));
        put32(z, 0);
        QByteArray loc;
        put32(loc, 0x07064B50);
        put32(loc, 0);
        put32(loc, quint32(cdOffset + cd.size()));
        put32(loc, 0);
        put32(loc, 1);
        return cd + z + loc + end;
    }
    return cd + end;
}

QString benchFolder()
{
    const QString dir = QDir::tempPath() + QStringLiteral("/druve-bench");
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

void readDirectory(benchmark::State &state, const QString &native)
{
    const QString path = WinPath::fromNative(native);
    qint64 members = 0;
    for (auto _ : state) {
        ArcFileTable table;
        ArcListModel list;
        for (ArcImageList *images : {&list.ownIcons(), &list.ownSmallIcons()})
            for (const char *key : {"Root", "DirUp", "CloseFold", "ComExe", "Any_File"})
                images->add(QString::fromLatin1(key));
        table.setPreDefinedIconsCount(5);
        if (!table.ReadList(path, &list))
            state.SkipWithError("ReadList failed");
        members = table.EntryCount();
        benchmark::DoNotOptimize(list.itemCount());
    }
    state.counters["entries"] = double(members);
}

void BM_Zip100kMembers(benchmark::State &state) { readDirectory(state, manyMembersZip()); }
void BM_Zip1GiBFewMembers(benchmark::State &state) { readDirectory(state, bigZip()); }

// Moving into folders one after another once the directory is read.
void BM_Zip100kFolderDisplays(benchmark::State &state)
{
    ArcFileTable table;
    ArcListModel list;
    for (ArcImageList *images : {&list.ownIcons(), &list.ownSmallIcons()})
        for (const char *key : {"Root", "DirUp", "CloseFold", "ComExe", "Any_File"})
            images->add(QString::fromLatin1(key));
    table.setPreDefinedIconsCount(5);
    table.ReadList(WinPath::fromNative(manyMembersZip()), &list);
    int d = 0;
    for (auto _ : state) {
        table.CurrentDir(QStringLiteral("folder%1").arg(d, 3, 10, QChar(u'0')));
        d = (d + 1) % 100;
        benchmark::DoNotOptimize(list.itemCount());
    }
}

BENCHMARK(BM_Zip100kMembers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Zip1GiBFewMembers)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Zip100kFolderDisplays)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The path layer keeps its drive map under the config home: keep it out of the user's.
    qputenv("XDG_CONFIG_HOME", (benchFolder() + QStringLiteral("/config")).toLocal8Bit());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
