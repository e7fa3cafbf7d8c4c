// Transfers and listings of the FTP site against pyftpdlib on loopback, each beside curl on the
// same server: one large file down and up, and the listing of a folder of 100,000 names.

#include "Platform/Core/WinPath.h"
#include "Tovrel/ftp/FtpNames.h"
#include "Tovrel/ftp/FtpSite.h"
#include "Tovrel/ftp/tests/FtpPeers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qint64 kBigFile = 512LL * 1024 * 1024;
constexpr int kNames = 100000;

struct Setup {
    QTemporaryDir dir;
    FtpPeer peer;
    PanelFtpState site;
    QString root;

    Setup()
    {
        root = dir.path() + QStringLiteral("/srv");
        QDir().mkpath(root + QStringLiteral("/many"));
        QFile big(root + QStringLiteral("/big.bin"));
        big.open(QIODevice::WriteOnly);
        const QByteArray block(1024 * 1024, 'x');
        for (qint64 i = 0; i < kBigFile / block.size(); ++i)
            big.write(block);
        big.close();
        for (int i = 0; i < kNames; ++i) {
            QFile f(root + QStringLiteral("/many/file%1.txt").arg(i, 6, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
        }
        peer.startPyftpdlib(root);
        site.Server = QStringLiteral("127.0.0.1");
        site.Port = QString::number(peer.port());
        site.User = peer.user;
        site.Password = peer.password;
        site.PassiveMode = true;
        site.Template = QStringLiteral("*");
        FtpSite::Connect1(site, QStringLiteral("Товрель"), nullptr);
    }
    QString url(const QString &path) const
    {
        return QStringLiteral("ftp://user:pass@127.0.0.1:%1/%2").arg(peer.port()).arg(path);
    }
};

Setup &setup()
{
    static auto s = std::make_unique<Setup>();
    return *s;
}

void curl(const QStringList &args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(QStringLiteral("curl"), QStringList{QStringLiteral("-s")} + args);
    p.waitForFinished(-1);
}

void BM_Download(benchmark::State &state)
{
    Setup &s = setup();
    const QString target = WinPath::fromNative(s.dir.path() + QStringLiteral("/down.bin"));
    for (auto _ : state) {
        QFile::remove(WinPath::toNative(target));
        TransferBatch batch;
        FtpSite::download(s.site.hConnect, QStringLiteral("/big.bin"), target, kBigFile, batch, {}, nullptr);
    }
    state.SetBytesProcessed(state.iterations() * kBigFile);
}

void BM_DownloadCurl(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state)
        curl({s.url(QStringLiteral("big.bin")), QStringLiteral("-o"), s.dir.path() + QStringLiteral("/curl.bin")});
    state.SetBytesProcessed(state.iterations() * kBigFile);
}

void BM_Upload(benchmark::State &state)
{
    Setup &s = setup();
    const QString source = WinPath::fromNative(s.root + QStringLiteral("/big.bin"));
    for (auto _ : state) {
        TransferBatch batch;
        FtpSite::upload(s.site.hConnect, source, QStringLiteral("/up.bin"), -1, batch, {}, nullptr);
    }
    state.SetBytesProcessed(state.iterations() * kBigFile);
}

void BM_UploadCurl(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state)
        curl({QStringLiteral("-T"), s.root + QStringLiteral("/big.bin"), s.url(QStringLiteral("upcurl.bin"))});
    state.SetBytesProcessed(state.iterations() * kBigFile);
}

void BM_List100k(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        QList<FtpEntry> entries;
        s.site.CurrentDir = QStringLiteral("many");
        FtpSite::listFolder(s.site, QStringLiteral("many"), &entries, nullptr);
        benchmark::DoNotOptimize(entries.size());
    }
}

void BM_List100kCurl(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state)
        curl({QStringLiteral("--list-only"), s.url(QStringLiteral("many/"))});
}

BENCHMARK(BM_Download)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DownloadCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Upload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_UploadCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_List100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_List100kCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
