// Transfers and listings of the FTP site against pyftpdlib on loopback, each beside an outside
// client on the same server: one large file down and up beside curl, the listing of a folder of
// 100,000 names (whole, until its first rows, and into a panel) beside curl's name list and its MLSD (the
// facts the panel shows), and a tree of 10,000 small files down beside wget -m.

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Tovrel/ftp/FtpNames.h"
#include "Tovrel/ftp/FtpPanels.h"
#include "Tovrel/ftp/FtpSite.h"
#include "Tovrel/ftp/tests/FtpPeers.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr qint64 kBigFile = 512LL * 1024 * 1024;
constexpr int kNames = 100000;
constexpr int kTreeFolders = 100, kTreeFiles = 100;  // 10,000 files of 100 bytes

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
        const QByteArray small(100, 's');
        for (int d = 0; d < kTreeFolders; ++d) {
            const QString folder = root + QStringLiteral("/tree/d%1").arg(d, 3, 10, QLatin1Char('0'));
            QDir().mkpath(folder);
            for (int i = 0; i < kTreeFiles; ++i) {
                QFile f(folder + QStringLiteral("/f%1.txt").arg(i, 3, 10, QLatin1Char('0')));
                f.open(QIODevice::WriteOnly);
                f.write(small);
            }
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

void run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(program, args);
    p.waitForFinished(-1);
}

void curl(const QStringList &args)
{
    run(QStringLiteral("curl"), QStringList{QStringLiteral("-s")} + args);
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

// The time until the panel gets its first rows of the same listing (the listing then runs on).
void BM_List100kFirstRows(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        QList<FtpEntry> entries;
        s.site.CurrentDir = QStringLiteral("many");
        QElapsedTimer clock;
        clock.start();
        qint64 first = -1;
        FtpSite::listFolder(s.site, QStringLiteral("many"), &entries, nullptr, nullptr, [&](const QList<FtpEntry> &) {
            if (first < 0)
                first = clock.nsecsElapsed();
            return true;
        });
        if (entries.size() != kNames)
            state.SkipWithError("the listing did not come whole");
        state.SetIterationTime(double(first) / 1e9);
    }
}

// A panel that opens the folder: the time until its first rows are in the list and the event
// loop has turned (they are painted), and the time until the whole folder stands in order.
class PanelHost : public FtpPanelHost {
public:
    PanelHost()
    {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::gray);
        for (const char *k : {"Root", "DirUp", "CloseFold", "Any_File", "ComExe", "url", "pif", "lnk"})
            images.Add(QString::fromLatin1(k), Forms::Picture(pixmap, Forms::Picture::vbPicTypeIcon));
        list.setIcons(&images);
        list.setSmallIcons(&images);
        for (int c = 0; c < 7; ++c)
            list.ColumnHeaders().Add(0, {}, QString::number(c), 1000);
    }
    Forms::ListView *panelList(int panel) const override { return panel == 1 ? &list : nullptr; }
    QString localFolder(int) const override { return {}; }
    void relistLocal(int) override {}
    void setFtpShown(int, bool) override {}
    void statusText(const QString &) override {}
    void setCaption(const QString &) override {}

    Forms::ImageList images;
    mutable Forms::ListView list;
};

void BM_PanelList100k(benchmark::State &state)
{
    Setup &s = setup();
    PanelHost host;
    FtpPanels view(host);
    double firstMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        qint64 first = -1;
        QTimer::singleShot(0, [&] { first = clock.nsecsElapsed(); });
        view.openAddress(1, s.url(QStringLiteral("many")));
        if (host.list.ListItems().Count() != kNames + 2)
            state.SkipWithError("the listing did not come whole");
        firstMs += double(first) / 1e6;
        view.DisConnect1(1);
    }
    state.counters["first_rows_ms"] = firstMs / double(state.iterations());
}

void BM_List100kCurl(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state)
        curl({QStringLiteral("--list-only"), s.url(QStringLiteral("many/"))});
}

void BM_List100kCurlMlsd(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state)
        curl({QStringLiteral("-X"), QStringLiteral("MLSD"), s.url(QStringLiteral("many/"))});
}

// The tree as F5 takes it: collected folder by folder, then each file into its local folder.
void BM_Tree10k(benchmark::State &state)
{
    Setup &s = setup();
    int round = 0;
    for (auto _ : state) {
        const QString target = s.dir.path() + QStringLiteral("/treedown%1").arg(round++);
        FtpSite::RemoteTree tree;
        FtpSite::FilesRemoteCollection(s.site.hConnect, QString(), QStringLiteral("tree"), tree, nullptr);
        QDir(target).mkpath(QStringLiteral("tree"));
        for (const QString &f : tree.folders)
            QDir(target).mkpath(f);
        TransferBatch batch;
        batch.answer = 1;
        for (qsizetype i = 0; i < tree.files.size(); ++i)
            FtpSite::download(s.site.hConnect, u'/' + tree.files[i], WinPath::fromNative(target + u'/' + tree.files[i]),
                              qint64(tree.sizes[i]), batch, {}, nullptr);
        if (tree.files.size() != kTreeFolders * kTreeFiles)
            state.SkipWithError("the tree did not come whole");
    }
}

void BM_Tree10kWget(benchmark::State &state)
{
    Setup &s = setup();
    int round = 0;
    for (auto _ : state)
        run(QStringLiteral("wget"), {QStringLiteral("-m"), QStringLiteral("-q"), QStringLiteral("-nH"), QStringLiteral("-P"),
                                     s.dir.path() + QStringLiteral("/wget%1").arg(round++), s.url(QStringLiteral("tree/"))});
}

BENCHMARK(BM_Download)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_DownloadCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Upload)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_UploadCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_List100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_List100kFirstRows)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(BM_PanelList100k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_List100kCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_List100kCurlMlsd)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Tree10k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Tree10kWget)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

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
