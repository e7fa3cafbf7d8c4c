// Saving a page of 200 pictures and 20 style sheets with its files, beside wget -p -k fetching the
// same page from python's http.server on loopback in the same run: from the URL cache (as the
// browser left it), and as a user does it, the page shown by the browser window from the server
// and saved with the window's command. The engine fetches six at a time from one host, so that
// path is measured beside wget one at a time and beside six wget at a time (the page's files
// shared out between them).

#include "Platform/Core/WinPath.h"
#include "Platform/Internet/UrlCache.h"
#include "Platform/Internet/WinInet.h"
#include "Tovrel/web/WebCommands.h"
#include "Tovrel/web/frmWebBrowser.h"
#include "Tovrel/websave/PageSaver.h"
#include "Tovrel/websave/RefConv.h"
#include "tests/support/BesideTool.h"
#include "tests/support/Peers.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kPictures = 200;
constexpr int kSheets = 20;

// python's http.server with room for many connections waiting at once (six clients at a time
// overflow its default of five, and a connection refused waits for the next SYN); quiet.
const char kServer[] = R"(
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
class Server(http.server.ThreadingHTTPServer):
    request_queue_size = 128
server = Server(('127.0.0.1', int(sys.argv[1])), functools.partial(Handler, directory=sys.argv[2]))
print('READY', flush=True)
server.serve_forever()
)";

struct HttpServer {
    QProcess process;
    int m_port = 0;
    bool start(const QString &script, const QString &root)
    {
        m_port = Peers::freePort();
        process.setStandardErrorFile(QProcess::nullDevice());
        return Peers::startPythonServer(process, script, {QString::number(m_port), root});
    }
    int port() const { return m_port; }
    ~HttpServer()
    {
        process.kill();
        process.waitForFinished(5000);
    }
};

struct Setup {
    QTemporaryDir dir;
    HttpServer server;
    QString root, url;
    WebSave::StaticDocument doc;

    Setup()
    {
        root = dir.path() + QStringLiteral("/www");
        QDir().mkpath(root + QStringLiteral("/img"));
        QDir().mkpath(root + QStringLiteral("/css"));
        QByteArray html = "<html><head><meta charset=\"utf-8\"><title>Bench</title>\n";
        for (int i = 0; i < kSheets; ++i) {
            html += "<link rel=\"stylesheet\" href=\"css/s" + QByteArray::number(i) + ".css\">\n";
            write(QStringLiteral("/css/s%1.css").arg(i), "body { margin: " + QByteArray::number(i) + "px }\n");
        }
        html += "</head><body>\n";
        for (int i = 0; i < kPictures; ++i) {
            html += "<img src=\"img/p" + QByteArray::number(i) + ".png\">\n";
            write(QStringLiteral("/img/p%1.png").arg(i), noise());
        }
        html += "</body></html>\n";
        write(QStringLiteral("/page.html"), html);
        QFile script(dir.path() + QStringLiteral("/server.py"));
        script.open(QIODevice::WriteOnly);
        script.write(kServer);
        script.close();
        if (!server.start(script.fileName(), root))
            std::fprintf(stderr, "the web server did not start\n");
        cacheAll();
        url = QStringLiteral("http://127.0.0.1:%1/page.html").arg(server.port());
        doc.pageUrl = url;
        doc.pageMarkup = QString::fromUtf8(html);
        WebSave::forEachTag(doc.pageMarkup, [&](const QString &tag, const QList<WebSave::TagAttribute> &attrs) {
            WebSave::PageElement e;
            e.tag = tag;
            for (const WebSave::TagAttribute &a : attrs)
                e.attributes.insert(a.name, a.name == QLatin1String("src") || a.name == QLatin1String("href")
                                                ? WebSave::resolveUrl(a.value, url)
                                                : a.value);
            doc.pageElements << e;
        });
    }
    // A picture of noise, about 20 KB as PNG.
    static QByteArray noise()
    {
        QImage img(80, 80, QImage::Format_RGB32);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                img.setPixel(x, y, QRandomGenerator::global()->generate());
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        img.save(&buffer, "PNG");
        return bytes;
    }
    void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(root + path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        cached.append({path, bytes});
    }
    // The site's files into the URL cache, once the server's port is known.
    void cacheAll()
    {
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(server.port());
        QElapsedTimer t;
        t.start();
        for (const auto &[path, bytes] : cached)
            WinInet::StoreUrlCacheEntry(base + path, bytes);
        std::fprintf(stderr, "  the site's %d files into the URL cache: %.0f ms\n", int(cached.size()), double(t.nsecsElapsed()) / 1e6);
    }
    QList<QPair<QString, QByteArray>> cached;
    QString freshFolder()
    {
        static int n = 0;
        const QString f = dir.path() + QStringLiteral("/out%1").arg(++n);
        QDir().mkpath(f);
        return f;
    }
};

Setup &setup()
{
    static auto s = std::make_unique<Setup>();
    return *s;
}

// Rounds of the save beside wget -p -k on the same server.
void BM_SavePageBesideWget(benchmark::State &state)
{
    Setup &s = setup();
    BesideTool rounds("save from the cache / wget -p -k");
    for (auto _ : state) {
        bool ok = false;
        rounds.round(
            state,
            [&] {
                const QString folder = s.freshFolder();
                WebSave::SaveOutcome out;
                const BesideTool::Sample taken = BesideTool::ours([&] {
                    WebSave::PageSaver saver;
                    out = saver.save(s.doc, folder);
                });
                if (out.filesSaved != 1 + kPictures + kSheets)
                    state.SkipWithError("not every file was saved");
                return taken;
            },
            [&] {
                return BesideTool::tool(QStringLiteral("wget"), {QStringLiteral("-q"), QStringLiteral("-p"), QStringLiteral("-k"),
                                                                 QStringLiteral("-P"), s.freshFolder(), s.url},
                                        &ok);
            });
        if (!ok)
            state.SkipWithError("wget failed");
    }
    rounds.report(state);
}

BENCHMARK(BM_SavePageBesideWget)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// Six wget at a time, the page and its files shared out between them, each converting links.
BesideTool::Sample sixWget(const QStringList &urls, const QString &folder, const QString &lists, bool *ok)
{
    constexpr int kAtOnce = 6;
    QStringList shares[kAtOnce];
    for (int i = 0; i < urls.size(); ++i)
        shares[i % kAtOnce] << urls[i];
    QStringList files;
    for (int k = 0; k < kAtOnce; ++k) {
        files << lists + QStringLiteral("/list%1.txt").arg(k);
        QFile f(files.back());
        f.open(QIODevice::WriteOnly);
        f.write(shares[k].join(u'\n').toUtf8() + '\n');
    }
    std::vector<std::unique_ptr<QProcess>> runs;
    const double cpu = BesideTool::cpuMs(RUSAGE_CHILDREN);
    QElapsedTimer clock;
    clock.start();
    for (const QString &list : files) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->setStandardOutputFile(QProcess::nullDevice());
        runs.back()->setStandardErrorFile(QProcess::nullDevice());
        runs.back()->start(QStringLiteral("wget"), {QStringLiteral("-q"), QStringLiteral("-x"), QStringLiteral("-k"),
                                                    QStringLiteral("--no-http-keep-alive"),
                                                    QStringLiteral("-P"), folder, QStringLiteral("-i"), list});
    }
    *ok = true;
    for (auto &p : runs)
        *ok = p->waitForFinished(-1) && p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0 && *ok;
    return {double(clock.nsecsElapsed()) / 1e6, BesideTool::cpuMs(RUSAGE_CHILDREN) - cpu};
}

bool waitFor(const std::function<bool()> &done, int ms = 60000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.hasExpired(ms))
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The page shown in the browser window from the server (each round under an address of its own,
// so neither the engine nor the URL cache has any of it; the cache grows as a user's does), then
// saved with its files by the window's command: from the address given to the folder written
// ("whole"), and from the page loaded to the folder written ("save"). Beside wget -p -k and six
// wget at a time; also a page the user has looked at first saved, and the engine alone showing
// the page. The CPU of ours is this process's alone (the engine's own processes are not counted).
void BM_ShownPageSavedBesideWget(benchmark::State &state)
{
    Setup &s = setup();
    Web::frmWebBrowser *w = Web::frmWebBrowser::open();
    if (!Web::frmWebBrowser::engineError().isEmpty()) {
        state.SkipWithError(qPrintable(Web::frmWebBrowser::engineError()));
        return;
    }
    bool loaded = false;
    QObject::connect(w, &Web::frmWebBrowser::documentComplete, w, [&loaded] { loaded = true; });
    const QString base = QStringLiteral("http://127.0.0.1:%1/").arg(s.server.port());
    int round = 0;
    std::vector<double> whole1, whole6, save1, save6, settled1, engine1;
    // The engine alone showing the page in a view of the same size, with a profile of its own.
    QWebEngineProfile bareProfile;
    QWebEngineView bare;
    auto *barePage = new QWebEnginePage(&bareProfile, &bare);
    bare.setPage(barePage);
    bare.resize(w->size());
    bare.show();
    bool bareLoaded = false;
    QObject::connect(barePage, &QWebEnginePage::loadFinished, &bare, [&bareLoaded] { bareLoaded = true; });
    for (auto _ : state) {
        ++round;
        const QByteArray load = BesideTool::loadAverage();
        // A fresh address for the window and for each tool: a link to the site's own folder.
        const QString mine = QStringLiteral("r%1").arg(round), one = QStringLiteral("w%1").arg(round),
                      six = QStringLiteral("x%1").arg(round), later = QStringLiteral("s%1").arg(round),
                      engine = QStringLiteral("e%1").arg(round);
        for (const QString &l : {mine, one, six, later, engine})
            QFile::link(QStringLiteral("."), s.root + u'/' + l);
        QStringList sixUrls{base + six + QStringLiteral("/page.html")};
        for (const auto &[path, bytes] : s.cached)
            if (path != QLatin1String("/page.html"))
                sixUrls << base + six + path;

        BesideTool::Sample ours, shown, tool1, tool6, settled, engineOnly;
        bool ok1 = false, ok6 = false, saved = false, savedLater = false;
        auto runOurs = [&] {
            const QString folder = s.freshFolder();
            loaded = false;
            const double cpu = BesideTool::cpuMs(RUSAGE_SELF);
            QElapsedTimer clock;
            clock.start();
            w->Navigate(base + mine + QStringLiteral("/page.html"));
            waitFor([&] { return loaded && !w->busy(); });
            shown = {double(clock.nsecsElapsed()) / 1e6, BesideTool::cpuMs(RUSAGE_SELF) - cpu};
            const WebSave::SaveOutcome out = WebCommands::SavePage(*w, WinPath::fromNative(folder));
            ours = {double(clock.nsecsElapsed()) / 1e6, BesideTool::cpuMs(RUSAGE_SELF) - cpu};
            saved = out.filesSaved == 1 + kPictures + kSheets && out.failed.isEmpty();
            if (!saved)
                std::fprintf(stderr, "  saved %d, not saved %d (%s); cache %d\n", out.filesSaved, int(out.failed.size()),
                             qPrintable(out.failed.value(0)), int(WinInet::urlCacheEntries().size()));
        };
        auto runOne = [&] {
            tool1 = BesideTool::tool(QStringLiteral("wget"), {QStringLiteral("-q"), QStringLiteral("-p"), QStringLiteral("-k"),
                                                              QStringLiteral("-P"), s.freshFolder(),
                                                              base + one + QStringLiteral("/page.html")},
                                     &ok1);
        };
        auto runSix = [&] { tool6 = sixWget(sixUrls, s.freshFolder(), s.dir.path(), &ok6); };
        // The save of a page the user has looked at first: its files are in the URL cache.
        auto runSettled = [&] {
            const QString folder = s.freshFolder();
            loaded = false;
            w->Navigate(base + later + QStringLiteral("/page.html"));
            waitFor([&] { return loaded && !w->busy(); });
            w->finishKeeping();
            settled = BesideTool::ours([&] {
                const WebSave::SaveOutcome out = WebCommands::SavePage(*w, WinPath::fromNative(folder));
                savedLater = out.filesSaved == 1 + kPictures + kSheets && out.failed.isEmpty();
            });
        };
        auto runEngine = [&] {
            bareLoaded = false;
            engineOnly = BesideTool::ours([&] {
                barePage->load(QUrl(base + engine + QStringLiteral("/page.html")));
                waitFor([&] { return bareLoaded; });
            });
        };
        // Each goes first in turn.
        const std::function<void()> order[5] = {runOurs, runOne, runSix, runSettled, runEngine};
        for (int i = 0; i < 5; ++i)
            order[(i + round) % 5]();
        if (!saved || !savedLater)
            state.SkipWithError("not every file was saved");
        if (!ok1 || !ok6)
            state.SkipWithError("wget failed");
        const double save = ours.wallMs - shown.wallMs;
        whole1.push_back(ours.wallMs / tool1.wallMs);
        whole6.push_back(ours.wallMs / tool6.wallMs);
        save1.push_back(save / tool1.wallMs);
        save6.push_back(save / tool6.wallMs);
        settled1.push_back(settled.wallMs / tool1.wallMs);
        engine1.push_back(engineOnly.wallMs / tool1.wallMs);
        std::fprintf(stderr,
                     "  shown and saved round %d: whole %.0f ms (CPU %.0f ms), of it the save %.0f ms (CPU %.0f ms); "
                     "wget -p -k %.0f ms (CPU %.0f ms), six wget %.0f ms (CPU %.0f ms): whole %.2fx / %.2fx, save "
                     "%.2fx / %.2fx; a looked-at page saved %.0f ms (CPU %.0f ms, %.2fx wget -p -k); the engine alone "
                     "shows it in %.0f ms; load %s\n",
                     round, ours.wallMs, ours.cpuMs, save, ours.cpuMs - shown.cpuMs, tool1.wallMs, tool1.cpuMs,
                     tool6.wallMs, tool6.cpuMs, whole1.back(), whole6.back(), save1.back(), save6.back(), settled.wallMs,
                     settled.cpuMs, settled1.back(), engineOnly.wallMs, load.constData());
        state.SetIterationTime(ours.wallMs / 1e3);
    }
    auto spread = [&state](const char *name, const std::vector<double> &v) {
        state.counters[std::string(name) + "_med"] = median(v);
        state.counters[std::string(name) + "_min"] = *std::min_element(v.begin(), v.end());
        state.counters[std::string(name) + "_max"] = *std::max_element(v.begin(), v.end());
    };
    if (!whole1.empty()) {
        spread("whole_x1", whole1);
        spread("whole_x6", whole6);
        spread("save_x1", save1);
        spread("save_x6", save6);
        spread("looked_at_save_x1", settled1);
        spread("engine_alone_x1", engine1);
    }
    delete w;
}

BENCHMARK(BM_ShownPageSavedBesideWget)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);  // for the browser's engine
    QApplication app(argc, argv);
    WinPath::reset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
