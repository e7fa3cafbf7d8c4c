// Saving a page of 200 pictures and 20 style sheets with its files from the URL cache (as the
// browser left them there), beside wget -p -k fetching the same page from python's http.server
// on loopback in the same run.

#include "Platform/Core/WinPath.h"
#include "Platform/Internet/UrlCache.h"
#include "Platform/Internet/WinInet.h"
#include "Platform/Internet/tests/PeerServer.h"
#include "Tovrel/websave/PageSaver.h"
#include "Tovrel/websave/RefConv.h"
#include "tests/support/BesideTool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kPictures = 200;
constexpr int kSheets = 20;

struct Setup {
    QTemporaryDir dir;
    PeerServer server;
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
            QByteArray bytes(20000, '\0');
            for (char &c : bytes)
                c = char(QRandomGenerator::global()->bounded(256));
            write(QStringLiteral("/img/p%1.png").arg(i), bytes);
        }
        html += "</body></html>\n";
        write(QStringLiteral("/page.html"), html);
        server.startHttp(root);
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
        for (const auto &[path, bytes] : cached)
            WinInet::StoreUrlCacheEntry(base + path, bytes);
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

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    WinPath::reset();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
