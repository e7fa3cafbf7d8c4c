// The cache view of 10,000 entries in the running main window: Ctrl+E to the first rows (the
// cache read, sorted and its root listed) and a folder of all 10,000 files listed whole.

#include "Platform/Core/Boxes.h"
#include "Platform/Core/WinPath.h"
#include "Platform/Forms/ListView.h"
#include "Platform/Internet/UrlCache.h"
#include "Platform/Settings/CodePage.h"
#include "Platform/Settings/Registry.h"
#include "Quenta/QuentaSettings.h"
#include "Tovrel/main/Form1.h"
#include "Tovrel/services/ShellSettings.h"
#include "Tovrel/main/ShellStartup.h"
#include "Tovrel/main/panels/ShellPanels.h"
#include "Tovrel/webcache/CacheLists.h"
#include "Tovrel/webcache/windows/CachePanels.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kEntries = 10000;

// The view is built on the form's command host, so it is declared after the form and destroyed
// before it.
struct Setup {
    std::unique_ptr<Form1> form;
    std::unique_ptr<WebCache::CachePanels> view;

    Setup()
    {
        // The index and the files as the cache keeps them.
        const QString folder = WinPath::toNative(WinInet::UrlCacheFolder());
        QDir().mkpath(folder);
        QFile index(folder + QStringLiteral("/index.txt"));
        index.open(QIODevice::WriteOnly);
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (int i = 0; i < kEntries; ++i) {
            const QString name = QStringLiteral("f%1[1].gif").arg(i);
            QFile f(folder + u'/' + name);
            f.open(QIODevice::WriteOnly);
            f.write("GIF89a");
            // The 6 in each row equals the length of the "GIF89a" written to the file, and the
            // second field repeats the file's name.
            index.write(QStringLiteral("http://site.test/big/f%1.gif\t%2\t6\t%3\t%3\t1\t\n").arg(i).arg(name).arg(now).toUtf8());
        }
        // Closed here so that buffered rows are on disk before the form starts and the cache is
        // read.
        index.close();
        const QString app = WinPath::fromNative(QDir::homePath() + QStringLiteral("/app"));
        QDir().mkpath(WinPath::toNative(app));
        QuentaSettings::setAppPath(app);
        // A settings file of a projects folder, as after the first start.
        const QString projects = QDir::homePath() + QStringLiteral("/Projects");
        QDir().mkpath(projects + QStringLiteral("/Home"));
        const QString ini = WinPath::toNative(ShellSettings::IniPath());
        QDir().mkpath(QFileInfo(ini).path());
        QFile settings(ini);
        settings.open(QIODevice::WriteOnly);
        settings.write(CodePage::toAnsi(QStringLiteral("[Path]\r\nProjects=") + WinPath::fromNative(projects)
                                        + QStringLiteral("\r\nCurrentProject=") + WinPath::fromNative(projects + QStringLiteral("/Home"))
                                        + QStringLiteral("\r\n")));
        // The form's load follows, so the settings must have left the buffer by now.
        settings.close();
        form = std::make_unique<Form1>();
        form->setAppPath(app);
        form->quickLaunchNoticeMs = 0;
        ShellStartup::install(*form);
        form->runLoad();
        form->show();
        QApplication::processEvents();
        view = std::make_unique<WebCache::CachePanels>(form->commandHost());
    }
};

// Made by the first benchmark, ended by main() while the application object still lives.
std::unique_ptr<Setup> theSetup;

// Built on the first call. The benchmarks call it ahead of their timed loops, so writing 10,000
// files and starting the form is not measured.
Setup &setup()
{
    if (!theSetup)
        theSetup = std::make_unique<Setup>();
    return *theSetup;
}

void BM_CacheViewFirstRows(benchmark::State &state)
{
    Setup &s = setup();
    for (auto _ : state) {
        // Without this, later passes would find the shared lists already filled and would not
        // measure the read.
        WebCache::CacheLists::shared().clear();
        s.view->show(1);
        QApplication::processEvents();
        // All addresses share the host site.test, so the root holds one folder row; the check
        // expects two further rows, as does kEntries + 2 below.
        if (s.form->panels().list(1)->ListItems().Count() != 3)
            state.SkipWithError("the root is not listed");
    }
}

void BM_CacheViewFolderOf10000(benchmark::State &state)
{
    Setup &s = setup();
    // Looked up once outside the timing, in the shared lists that the first-rows benchmark has
    // left filled.
    const int folder = WebCache::CacheLists::shared().findFolder(QStringLiteral("site.test/big"));
    for (auto _ : state) {
        s.view->ShowIECacheFolder(1, folder);
        QApplication::processEvents();
        if (s.form->panels().list(1)->ListItems().Count() != kEntries + 2)
            state.SkipWithError("not every file is listed");
    }
}

void BM_CacheRead(benchmark::State &state)
{
    setup();
    for (auto _ : state)
        benchmark::DoNotOptimize(WinInet::urlCacheEntries().size());
}

void BM_CacheListsBuild(benchmark::State &state)
{
    setup();
    QList<WebCache::IECacheEntry> entries;
    // The entries are copied out of the shared lists beforehand, so only build() is timed; they
    // arrive in the order those lists keep.
    for (int n = 1; n <= WebCache::CacheLists::shared().entryCount(); ++n)
        entries << WebCache::CacheLists::shared().entry(n);
    for (auto _ : state) {
        // A fresh object in each pass, so the timing includes its construction and destruction.
        WebCache::CacheLists l;
        l.build(entries);
        benchmark::DoNotOptimize(l.folderCount());
    }
}

// The order of registration matters: this benchmark fills the shared lists that the folder and
// build benchmarks read. Five fixed passes keep the run short, and wall-clock time is reported.
BENCHMARK(BM_CacheViewFirstRows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CacheViewFolderOf10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CacheRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CacheListsBuild)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

// The environment has to be complete before QApplication is constructed, since Qt picks its
// platform plugin there, and the path and registry resets come after HOME has changed.
int main(int argc, char **argv)
{
    // A home of its own, as the tests have.
    QTemporaryDir home;
    // The temporary home is declared before the application object, so it is removed only after
    // that object and the form are gone.
    const QString h = home.path();
    qputenv("HOME", h.toUtf8());
    // With these unset, the XDG folders fall back to their defaults below the new HOME.
    for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qunsetenv(v);
    QDir().mkpath(h + QStringLiteral("/.run"));
    // A runtime folder must be accessible to its owner only; Qt warns about other permissions.
    QFile::setPermissions(h + QStringLiteral("/.run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(h + QStringLiteral("/.run")));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    WinPath::reset();
    Registry::reset();
    // No box waits for an answer: each is answered as nobody's click would.
    Boxes::setProvider(std::make_unique<Boxes::ScriptedBoxes>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Left to static destruction, the form's widgets would outlive the local QApplication.
    theSetup.reset();
    return 0;
}
