// The start menu over 2,000 items in 100 folders (20 program files each, plus the folders in
// the first level): the time from the click to the first level built, laid out and painted, and
// from the end of the rest on a folder row to its level painted. The tree is made once under
// /tmp/tovrel-startmenu-bench and kept for later runs.

#include "Platform/Core/WinPath.h"
#include "Platform/Settings/Registry.h"
#include "Tovrel/startmenu/frmMenu.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kRoot = QStringLiteral("/tmp/tovrel-startmenu-bench");

void makeTree()
{
    if (QFileInfo::exists(kRoot + QStringLiteral("/done")))
        return;
    for (int f = 0; f < 100; ++f) {
        const QString folder = kRoot + QStringLiteral("/Программа %1").arg(f, 3, 10, QChar(u'0'));
        QDir().mkpath(folder);
        for (int i = 0; i < 20; ++i) {
            QFile file(folder + QStringLiteral("/Приложение %1.desktop").arg(i, 2, 10, QChar(u'0')));
            file.open(QIODevice::WriteOnly);
            file.write("[Desktop Entry]\nType=Application\nName=x\nExec=true\n");
        }
    }
    QFile(kRoot + QStringLiteral("/done")).open(QIODevice::WriteOnly);
}

class Host : public StartMenu::StartMenuHost {
public:
    QRect area() const override { return {0, 0, 1600, 1000}; }
    void showStatus(const QString &) override {}
    void showFolder(const QString &) override {}
    void showWork(const QString &, const WorkEntry &, int) override {}
    void launch(const QString &) override {}
    StartMenu::Roots roots() const override { return {}; }
};

void BM_FirstLevel(benchmark::State &state)
{
    makeTree();
    Host host;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        StartMenu::frmMenu *level = StartMenu::StartMenuWindow::open(host, QRect(10, 990, 80, 10));
        level->repaint();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        state.counters["rows"] = double(level->level().rows().size());
        level->close();
        QCoreApplication::processEvents();
    }
}

void BM_CascadeLevel(benchmark::State &state)
{
    makeTree();
    Host host;
    StartMenu::frmMenu::cascadeDelayMs() = 0;
    StartMenu::frmMenu *level = StartMenu::StartMenuWindow::open(host, QRect(10, 990, 80, 10));
    int row = 0;
    for (auto _ : state) {
        QSignalSpy opened(level, &StartMenu::frmMenu::levelOpened);
        QElapsedTimer t;
        level->hover(row);
        t.start();  // the rest on the row has ended once the event loop runs the zero wait
        opened.wait(5000);
        if (StartMenu::frmMenu *child = level->frm()) {
            child->repaint();
            state.counters["rows"] = double(child->level().rows().size());
        }
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        row = (row + 1) % 100;
    }
    level->close();
}

} // namespace

BENCHMARK(BM_FirstLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_CascadeLevel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(100);

int main(int argc, char **argv)
{
    // A home of its own, so that the registry and the drive map of the user stay untouched.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/.config")).toUtf8());
    WinPath::reset();
    QApplication app(argc, argv);
    QDir().mkpath(kRoot);
    WinPath::setMapping(QStringLiteral("S:"), kRoot);
    Registry::setString(Registry::HKEY_CURRENT_USER,
                        QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"),
                        QStringLiteral("Start Menu"), QStringLiteral("S:\\"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
