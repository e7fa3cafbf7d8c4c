// Transfers and listings of the FTP site against pyftpdlib on loopback, each beside an outside
// client on the same server: one large file down and up beside curl, the listing of a folder of
// 100,000 names (whole, until its first rows, and into a panel) beside curl's name list and its MLSD (the
// facts the panel shows; also in rounds beside it), and a tree of 10,000 small files down
// (the site's calls, and the panels' F5 in rounds beside wget -m, each copy compared byte for
// byte with the server's files; and the commands each sends the server, counted once).

#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ImageList.h"
#include "Platform/Forms/ListItem.h"
#include "Platform/Forms/ListView.h"
#include "Tovrel/ftp/FtpNames.h"
#include "Tovrel/ftp/FtpPanels.h"
#include "Tovrel/ftp/FtpSite.h"
#include "Tovrel/ftp/FtpWorkFile.h"
#include "Tovrel/ftp/tests/FtpPeers.h"
#include "tests/support/BesideTool.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPixmap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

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
        QDir().mkpath(root);
        peer.startPyftpdlib(root);
        site.Server = QStringLiteral("127.0.0.1");
        site.Port = QString::number(peer.port());
        site.User = peer.user;
        site.Password = peer.password;
        site.PassiveMode = true;
        site.Template = QStringLiteral("*");
        FtpSite::Connect1(site, QStringLiteral("Товрель"), nullptr);
    }
    // Each benchmark makes the files it needs, once.
    void needBig()
    {
        if (QFileInfo::exists(root + QStringLiteral("/big.bin")))
            return;
        QFile big(root + QStringLiteral("/big.bin"));
        big.open(QIODevice::WriteOnly);
        const QByteArray block(1024 * 1024, 'x');
        for (qint64 i = 0; i < kBigFile / block.size(); ++i)
            big.write(block);
    }
    void needMany()
    {
        if (QFileInfo::exists(root + QStringLiteral("/many")))
            return;
        QDir().mkpath(root + QStringLiteral("/many"));
        for (int i = 0; i < kNames; ++i) {
            QFile f(root + QStringLiteral("/many/file%1.txt").arg(i, 6, 10, QLatin1Char('0')));
            f.open(QIODevice::WriteOnly);
        }
    }
    void needTree()
    {
        if (QFileInfo::exists(root + QStringLiteral("/tree")))
            return;
        // Each file's 100 bytes name it, so a file put under another's name shows.
        for (int d = 0; d < kTreeFolders; ++d) {
            const QString folder = root + QStringLiteral("/tree/d%1").arg(d, 3, 10, QLatin1Char('0'));
            QDir().mkpath(folder);
            for (int i = 0; i < kTreeFiles; ++i) {
                QFile f(folder + QStringLiteral("/f%1.txt").arg(i, 3, 10, QLatin1Char('0')));
                f.open(QIODevice::WriteOnly);
                f.write(QStringLiteral("d%1/f%2 ").arg(d, 3, 10, QLatin1Char('0')).arg(i, 3, 10, QLatin1Char('0')).toLatin1().repeated(9).leftJustified(100, '.'));
            }
        }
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
    s.needBig();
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
    s.needBig();
    for (auto _ : state)
        curl({s.url(QStringLiteral("big.bin")), QStringLiteral("-o"), s.dir.path() + QStringLiteral("/curl.bin")});
    state.SetBytesProcessed(state.iterations() * kBigFile);
}

void BM_Upload(benchmark::State &state)
{
    Setup &s = setup();
    s.needBig();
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
    s.needBig();
    for (auto _ : state)
        curl({QStringLiteral("-T"), s.root + QStringLiteral("/big.bin"), s.url(QStringLiteral("upcurl.bin"))});
    state.SetBytesProcessed(state.iterations() * kBigFile);
}

void BM_List100k(benchmark::State &state)
{
    Setup &s = setup();
    s.needMany();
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
    s.needMany();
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
    QString localFolder(int panel) const override { return panel == 4 ? folder4 : QString(); }
    void relistLocal(int) override {}
    void setFtpShown(int, bool) override {}
    void statusText(const QString &) override {}
    void setCaption(const QString &) override {}

    Forms::ImageList images;
    mutable Forms::ListView list;
    QString folder4;  // the other panel's local folder (Windows path)
};

void BM_PanelList100k(benchmark::State &state)
{
    Setup &s = setup();
    s.needMany();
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
    s.needMany();
    for (auto _ : state)
        curl({QStringLiteral("--list-only"), s.url(QStringLiteral("many/"))});
}

void BM_List100kCurlMlsd(benchmark::State &state)
{
    Setup &s = setup();
    s.needMany();
    for (auto _ : state)
        curl({QStringLiteral("-X"), QStringLiteral("MLSD"), s.url(QStringLiteral("many/"))});
}

// The same listing in rounds beside curl's MLSD on the same server: whole, and into a panel.
void BM_List100kBesideCurlMlsd(benchmark::State &state)
{
    Setup &s = setup();
    s.needMany();
    const bool panel = state.range(0) != 0;
    PanelHost host;
    FtpPanels view(host);
    BesideTool rounds(panel ? "panel listing / curl -X MLSD" : "listing / curl -X MLSD");
    bool curlOk = false;
    for (auto _ : state) {
        qsizetype got = 0;
        rounds.round(
            state,
            [&] {
                return BesideTool::ours([&] {
                    if (panel) {
                        view.openAddress(1, s.url(QStringLiteral("many")));
                        got = host.list.ListItems().Count() - 2;
                        view.DisConnect1(1);
                        return;
                    }
                    QList<FtpEntry> entries;
                    s.site.CurrentDir = QStringLiteral("many");
                    FtpSite::listFolder(s.site, QStringLiteral("many"), &entries, nullptr);
                    got = entries.size();
                });
            },
            [&] {
                return BesideTool::tool(QStringLiteral("curl"), {QStringLiteral("-s"), QStringLiteral("-X"), QStringLiteral("MLSD"),
                                                                s.url(QStringLiteral("many/"))},
                                        &curlOk);
            });
        if (got != kNames)
            state.SkipWithError("the listing did not come whole");
        if (!curlOk)
            state.SkipWithError("curl failed");
    }
    rounds.report(state);
}

// The tree as F5 takes it: collected folder by folder, then each file into its local folder.
void BM_Tree10k(benchmark::State &state)
{
    Setup &s = setup();
    s.needTree();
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

int countFiles(const QString &folder)
{
    int n = 0;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
        ++n;
    return n;
}

// Whether `copy` holds the same files as `source`, each under the same relative name with the
// same bytes, and nothing else (but files named `extra`: wget's listings).
bool sameTree(const QString &source, const QString &copy, const QString &extra = {})
{
    int extras = 0;
    if (!extra.isEmpty())
        for (QDirIterator it(copy, {extra}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext(); it.next())
            ++extras;
    if (countFiles(copy) - extras != countFiles(source))
        return false;
    for (QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        QFile a(path), b(copy + path.mid(source.size()));
        if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
            return false;
    }
    return true;
}

// The tree as a user takes it: the site opened in a panel, the tree's row selected and F5
// pressed, the files going into the other panel's folder; in the same round wget -m mirrors it,
// and curl, over the library the site uses, fetches the same files over one connection (one
// process given every address and file through its config file, with the options the site's
// downloads use: EPSV, one CWD a folder, no SIZE); ours over curl's are curl_x (wall) and
// curl_cpu_x (CPU), medians of the rounds. curl's tool keeps each passive address in its name
// cache for a minute and slows as the tree grows; a bare loop over the library making the F5's
// requests (libcurl_x, libcurl_cpu_x) shows what the library alone takes.
// Every data connection leaves a socket waiting on the server's side for a minute, and the next
// passive port costs the server more the more of them wait on its address: so each run gets a
// pyftpdlib of its own on the same files on a fresh loopback address, as the first run did. An
// address that still holds a socket (of an earlier run of this program, or of another one
// running beside it) is passed over.
bool addressInUse(const QString &address)
{
    const QStringList parts = address.split(u'.');
    quint32 host = 0;
    for (qsizetype i = parts.size(); i-- > 0;)
        host = host << 8 | parts[i].toUInt();
    const QByteArray local = QByteArray::number(host, 16).toUpper().rightJustified(8, '0') + ':';
    QFile tcp(QStringLiteral("/proc/net/tcp"));
    if (!tcp.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : tcp.readAll().split('\n')) {
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() > 2 && (f[1].startsWith(local) || f[2].startsWith(local)))
            return true;
    }
    return false;
}

// The requests of the panels' F5 made by a bare loop over libcurl, each file written: MLSD of
// each folder, then EPSV and RETR of each file over the one connection, with the options of the
// site's downloads. What the library alone takes for the tree.
BesideTool::Sample bareLibcurl(const QString &base, const QStringList &folders, const QStringList &files,
                               const QString &into, bool &ok)
{
    const auto sink = +[](char *data, size_t size, size_t n, void *fd) -> size_t {
        const int out = *static_cast<int *>(fd);
        return out < 0 || ::write(out, data, size * n) == ssize_t(size * n) ? size * n : 0;
    };
    return BesideTool::ours([&] {
        ok = true;
        CURL *e = curl_easy_init();
        int fd = -1;
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, sink);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &fd);
        curl_easy_setopt(e, CURLOPT_FTP_SKIP_PASV_IP, 1L);
        curl_easy_setopt(e, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
        curl_easy_setopt(e, CURLOPT_DNS_CACHE_TIMEOUT, 0L);
        curl_easy_setopt(e, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, "MLSD");
        for (const QString &folder : folders) {
            curl_easy_setopt(e, CURLOPT_URL, (base + folder + u'/').toUtf8().constData());
            ok = curl_easy_perform(e) == CURLE_OK && ok;
            QDir().mkpath(into + u'/' + folder);
        }
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, nullptr);
        for (const QString &file : files) {
            fd = ::open(QFile::encodeName(into + u'/' + file).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            curl_easy_setopt(e, CURLOPT_URL, (base + file).toUtf8().constData());
            ok = fd >= 0 && curl_easy_perform(e) == CURLE_OK && ::close(fd) == 0 && ok;
        }
        curl_easy_cleanup(e);
    });
}

// A pyftpdlib of its own on a loopback address that holds no socket; `log`, when given, gets
// every command it receives.
bool startFresh(FtpPeer &peer, const QString &root, const QString &log = {})
{
    static int run = 0;
    do {
        peer.address = QStringLiteral("127.0.%1.%2").arg(1 + run / 200 % 250).arg(2 + run % 200);
        ++run;
    } while (addressInUse(peer.address) && run < 50000);
    return log.isEmpty() ? peer.startPyftpdlib(root) : peer.startPyftpdlibLogged(root, log);
}

// A work of the site in passive mode (as wget connects), and the other panel's folder `into`.
void prepareF5(PanelHost &host, const FtpPeer &peer, const QString &work, const QString &into)
{
    QDir().mkpath(into);
    host.folder4 = WinPath::fromNative(into);
    FtpWork::WorkProps props;
    props.user = peer.user;
    props.password = peer.password;
    props.passiveMode = true;
    FtpWork::WriteFtpWorkProps(work, QStringLiteral("ftp://%1:%2/").arg(peer.address).arg(peer.port()), props);
}

// The panels' F5 of the tree, the work opened in panel 1.
void pressF5OnTree(FtpPanels &view, PanelHost &host, const QString &work)
{
    view.openWork(1, work);
    for (Forms::ListItem *it : host.list.ListItems())
        it->setSelected(it->Text() == QLatin1String("tree"));
    int key = 116;
    view.FTP_KeyDown(1, key, 0);
}

// The commands each client sends the server for the tree, counted from the server's log in one
// untimed run of each: per file, and by verb.
void BM_Tree10kCommandsBesideWget(benchmark::State &state)
{
    Setup &s = setup();
    s.needTree();
    PanelHost host;
    FtpPanels view(host);
    const QString work = WinPath::fromNative(s.dir.path() + QStringLiteral("/counted.url"));
    const auto count = [&](const char *who, const std::function<void(const FtpPeer &)> &client) {
        const QString log = s.dir.path() + QStringLiteral("/commands.log");
        QFile::remove(log);
        FtpPeer peer;
        if (!startFresh(peer, s.root, log))
            state.SkipWithError("pyftpdlib did not start");
        client(peer);
        view.DisConnect1(1);
        peer.stop();
        QMap<QString, int> verbs;
        const QStringList commands = peer.commands();
        for (const QString &c : commands)
            ++verbs[c.section(u' ', 0, 0)];
        QString byVerb;
        for (auto it = verbs.cbegin(); it != verbs.cend(); ++it)
            byVerb += QStringLiteral(" %1 %2").arg(it.key()).arg(it.value());
        const double perFile = double(commands.size()) / (kTreeFolders * kTreeFiles);
        std::fprintf(stderr, "  %s: %lld commands, %.3f a file;%s\n", who, qlonglong(commands.size()), perFile,
                     byVerb.toUtf8().constData());
        return perFile;
    };
    for (auto _ : state) {
        const QString ours = s.dir.path() + QStringLiteral("/counted-panel"), theirs = s.dir.path() + QStringLiteral("/counted-wget");
        state.counters["ours_per_file"] = count("panels F5", [&](const FtpPeer &peer) {
            prepareF5(host, peer, work, ours);
            pressF5OnTree(view, host, work);
        });
        state.counters["wget_per_file"] = count("wget -m", [&](const FtpPeer &peer) {
            BesideTool::tool(QStringLiteral("wget"), {QStringLiteral("-m"), QStringLiteral("-q"), QStringLiteral("-nH"), QStringLiteral("-P"), theirs,
                                                      QStringLiteral("ftp://%1:%2@%3:%4/tree/").arg(peer.user, peer.password, peer.address).arg(peer.port())});
        });
        if (!sameTree(s.root + QStringLiteral("/tree"), ours + QStringLiteral("/tree")))
            state.SkipWithError("the tree did not come whole and the same");
        QDir(ours).removeRecursively();
        QDir(theirs).removeRecursively();
    }
}

void BM_Tree10kPanelsBesideWget(benchmark::State &state)
{
    Setup &s = setup();
    s.needTree();
    PanelHost host;
    FtpPanels view(host);
    BesideTool rounds("panels F5 / wget -m");
    const auto freshPeer = [&](FtpPeer &peer) { return startFresh(peer, s.root); };
    // The server's own CPU for each side: it ends after the side's work, and is reaped then.
    std::pair<double, double> serverCpu;
    const auto stoppedCpu = [](FtpPeer &peer) {
        const double before = BesideTool::cpuMs(RUSAGE_CHILDREN);
        peer.stop();
        return BesideTool::cpuMs(RUSAGE_CHILDREN) - before;
    };
    // curl's files of the tree, as its config file names them.
    QStringList treeFiles, treeFolders{QStringLiteral("tree")};
    for (int d = 0; d < kTreeFolders; ++d) {
        treeFolders << QStringLiteral("tree/d%1").arg(d, 3, 10, QLatin1Char('0'));
        for (int i = 0; i < kTreeFiles; ++i)
            treeFiles << QStringLiteral("tree/d%1/f%2.txt").arg(d, 3, 10, QLatin1Char('0')).arg(i, 3, 10, QLatin1Char('0'));
    }
    std::vector<double> curlX, curlCpuX, bareX, bareCpuX;
    double curlMs = 0;
    int round = 0;
    for (auto _ : state) {
        const QString ours = s.dir.path() + QStringLiteral("/panel%1").arg(round);
        const QString theirs = s.dir.path() + QStringLiteral("/wget%1").arg(round);
        const QString curls = s.dir.path() + QStringLiteral("/curl%1").arg(round);
        const QString bare = s.dir.path() + QStringLiteral("/bare%1").arg(round);
        ++round;
        bool wgetOk = false;
        BesideTool::Sample oursTaken;
        rounds.round(
            state,
            [&] {
                FtpPeer peer;
                if (!freshPeer(peer))
                    state.SkipWithError("pyftpdlib did not start");
                const QString work = WinPath::fromNative(s.dir.path() + QStringLiteral("/site.url"));
                prepareF5(host, peer, work, ours);
                const BesideTool::Sample taken = BesideTool::ours([&] { pressF5OnTree(view, host, work); });
                view.DisConnect1(1);
                serverCpu.first += stoppedCpu(peer);
                oursTaken = taken;
                return taken;
            },
            [&] {
                FtpPeer peer;
                if (!freshPeer(peer))
                    state.SkipWithError("pyftpdlib did not start");
                const BesideTool::Sample taken =
                    BesideTool::tool(QStringLiteral("wget"),
                                     {QStringLiteral("-m"), QStringLiteral("-q"), QStringLiteral("-nH"), QStringLiteral("-P"), theirs,
                                      QStringLiteral("ftp://%1:%2@%3:%4/tree/").arg(peer.user, peer.password, peer.address).arg(peer.port())},
                                     &wgetOk);
                serverCpu.second += stoppedCpu(peer);
                return taken;
            });
        {
            FtpPeer peer;
            if (!freshPeer(peer))
                state.SkipWithError("pyftpdlib did not start");
            const QString config = s.dir.path() + QStringLiteral("/curl.conf");
            QFile f(config);
            f.open(QIODevice::WriteOnly);
            const QString base = QStringLiteral("ftp://%1:%2@%3:%4/").arg(peer.user, peer.password, peer.address).arg(peer.port());
            for (const QString &file : treeFiles)
                f.write(QStringLiteral("url = \"%1%2\"\noutput = \"%3/%2\"\n").arg(base, file, curls).toUtf8());
            f.close();
            const QByteArray load = BesideTool::loadAverage();
            bool curlOk = false;
            const BesideTool::Sample taken =
                BesideTool::tool(QStringLiteral("curl"),
                                 {QStringLiteral("-s"), QStringLiteral("--create-dirs"), QStringLiteral("--ftp-method"),
                                  QStringLiteral("singlecwd"), QStringLiteral("--ignore-content-length"), QStringLiteral("-K"), config},
                                 &curlOk);
            if (!curlOk || countFiles(curls) != kTreeFolders * kTreeFiles)
                state.SkipWithError("curl failed");
            curlX.push_back(oursTaken.wallMs / taken.wallMs);
            curlCpuX.push_back(oursTaken.cpuMs / qMax(taken.cpuMs, 1.0));
            curlMs += taken.wallMs;
            std::fprintf(stderr, "  curl -K round %d: %.0f ms (CPU %.0f ms): ours/curl wall %.2fx, CPU %.2fx; load %s\n", round,
                         taken.wallMs, taken.cpuMs, curlX.back(), curlCpuX.back(), load.constData());
        }
        {
            FtpPeer peer;
            if (!freshPeer(peer))
                state.SkipWithError("pyftpdlib did not start");
            const QString base = QStringLiteral("ftp://%1:%2@%3:%4/").arg(peer.user, peer.password, peer.address).arg(peer.port());
            bool bareOk = false;
            const BesideTool::Sample taken = bareLibcurl(base, treeFolders, treeFiles, bare, bareOk);
            peer.stop();
            if (!bareOk || countFiles(bare) != kTreeFolders * kTreeFiles)
                state.SkipWithError("the bare libcurl loop failed");
            bareX.push_back(oursTaken.wallMs / taken.wallMs);
            bareCpuX.push_back(oursTaken.cpuMs / qMax(taken.cpuMs, 1.0));
            std::fprintf(stderr, "  bare libcurl round %d: %.0f ms (CPU %.0f ms): ours/bare wall %.2fx, CPU %.2fx\n", round,
                         taken.wallMs, taken.cpuMs, bareX.back(), bareCpuX.back());
        }
        if (!sameTree(s.root + QStringLiteral("/tree"), ours + QStringLiteral("/tree")))
            state.SkipWithError("the tree did not come whole and the same");
        if (!wgetOk || !sameTree(s.root + QStringLiteral("/tree"), theirs + QStringLiteral("/tree"), QStringLiteral(".listing")))
            state.SkipWithError("wget failed");
        QDir(ours).removeRecursively();
        QDir(theirs).removeRecursively();
        QDir(curls).removeRecursively();
        QDir(bare).removeRecursively();
    }
    rounds.report(state);
    std::sort(curlX.begin(), curlX.end());
    std::sort(curlCpuX.begin(), curlCpuX.end());
    if (!curlX.empty()) {
        state.counters["curl_x"] = curlX[curlX.size() / 2];
        state.counters["curl_cpu_x"] = curlCpuX[curlCpuX.size() / 2];
        state.counters["curl_ms"] = curlMs / double(curlX.size());
    }
    std::sort(bareX.begin(), bareX.end());
    std::sort(bareCpuX.begin(), bareCpuX.end());
    if (!bareX.empty()) {
        state.counters["libcurl_x"] = bareX[bareX.size() / 2];
        state.counters["libcurl_cpu_x"] = bareCpuX[bareCpuX.size() / 2];
    }
    state.counters["server_cpu_x"] = serverCpu.first / qMax(serverCpu.second, 1.0);
    std::fprintf(stderr, "  server CPU per round: beside ours %.0f ms, beside wget %.0f ms\n", serverCpu.first / double(round),
                 serverCpu.second / double(round));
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
BENCHMARK(BM_List100kBesideCurlMlsd)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(7);
BENCHMARK(BM_Tree10k)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_Tree10kCommandsBesideWget)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_Tree10kPanelsBesideWget)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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
